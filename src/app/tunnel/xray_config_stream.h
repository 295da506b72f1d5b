// The streamSettings of an Xray outbound: transport and security read from link parameters.
#pragma once

#include "tunnel/xray_config_text.h"

#include <nlohmann/json.hpp>

namespace tirvex::xray_detail {

// Builds {network, security, <transport>Settings, tls/realitySettings} for a server address;
// defaultSecurity applies when the link names none. Throws XrayConfigException.
nlohmann::ordered_json streamSettings(const LinkParams& params, const QString& address,
                                      const QString& defaultSecurity);

} // namespace tirvex::xray_detail
