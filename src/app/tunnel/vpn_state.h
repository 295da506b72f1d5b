// The tunnel's state as the screens see it, and the core's byte counters.
#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tirvex {

enum class VpnStatus { disconnected, connecting, connected, disconnecting, error };

// "disconnected", "connecting", ...
QString vpnStatusName(VpnStatus status);

struct VpnState {
    VpnStatus status = VpnStatus::disconnected;
    std::optional<QString> serverId;
    std::optional<QString> label;
    std::optional<QString> error;
    std::optional<QDateTime> since;

    bool operator==(const VpnState& other) const = default;
    // {status, serverId, label, error, since (ISO 8601)} with null for what is absent.
    nlohmann::ordered_json toJson() const;
};

struct Traffic {
    qint64 downloadTotal = 0;
    qint64 uploadTotal = 0;
    bool operator==(const Traffic& other) const = default;
};

} // namespace tirvex

Q_DECLARE_METATYPE(tirvex::VpnState)
Q_DECLARE_METATYPE(tirvex::Traffic)
