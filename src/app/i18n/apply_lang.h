// applyLang: chooses Persian or English and the plan-name table from the stored choice and the sign-in information.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

namespace tirvex {

class Store;

// Uses the stored `lang` and the raw sign-in information (currentInfo when not given).
void applyLang(const Store& store, const std::optional<nlohmann::ordered_json>& info);
void applyLang(const Store& store);

} // namespace tirvex
