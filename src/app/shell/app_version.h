// The application's version, sent to the panel, compared with update offers and shown on screens.
#pragma once

namespace tirvex {
inline constexpr const char* kAppVersion = "1.7.7";
inline constexpr const char* kAppTitle = "Tirvex VPN";
} // namespace tirvex
