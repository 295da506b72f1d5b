// Names and JSON form of the tunnel state.
#include "tunnel/vpn_state.h"

namespace tirvex {

// The return after the switch covers a value outside the enumerators, which is named
// "disconnected".
QString vpnStatusName(VpnStatus status) {
    switch (status) {
    case VpnStatus::disconnected:
        return QStringLiteral("disconnected");
    case VpnStatus::connecting:
        return QStringLiteral("connecting");
    case VpnStatus::connected:
        return QStringLiteral("connected");
    case VpnStatus::disconnecting:
        return QStringLiteral("disconnecting");
    case VpnStatus::error:
        return QStringLiteral("error");
    }
    return QStringLiteral("disconnected");
}

nlohmann::ordered_json VpnState::toJson() const {
    // An absent optional becomes JSON null, and present text is written as UTF-8.
    const auto text = [](const std::optional<QString>& v) -> nlohmann::ordered_json {
        return v ? nlohmann::ordered_json(v->toStdString()) : nlohmann::ordered_json();
    };
    // `since` is written as ISO 8601 with milliseconds, or null when unset. `==` on VpnState
    // compares all five fields.
    return {{"status", vpnStatusName(status).toStdString()},
            {"serverId", text(serverId)},
            {"label", text(label)},
            {"error", text(error)},
            {"since", since ? nlohmann::ordered_json(since->toString(Qt::ISODateWithMs).toStdString())
                            : nlohmann::ordered_json()}};
}

} // namespace tirvex
