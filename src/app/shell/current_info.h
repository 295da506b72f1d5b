// currentInfo: the panel's sign-in information in force for this process (cache first, then the panel's answer).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

namespace tirvex {

// The raw `data` object of the panel's `info` answer, or absent until known.
std::optional<nlohmann::ordered_json>& currentInfoRaw();

} // namespace tirvex
