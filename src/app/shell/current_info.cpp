// Storage of the process-wide sign-in information.
#include "shell/current_info.h"

namespace tirvex {

std::optional<nlohmann::ordered_json>& currentInfoRaw() {
    static std::optional<nlohmann::ordered_json> info;
    return info;
}

} // namespace tirvex
