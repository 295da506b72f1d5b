// TunnelPort: what the home page needs from the tunnel facade, as an object tests can replace.
#pragma once

#include "records/bypass_data.h"
#include "records/vpn_server.h"
#include "tunnel/vpn_state.h"

#include <QObject>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tirvex {

class TunnelPort : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool prepare() = 0;
    virtual QCoro::Task<> connect(VpnServer server, std::optional<BypassData> bypass, QString title) = 0;
    virtual QCoro::Task<> disconnect() = 0;
    virtual VpnState current() = 0;
    virtual QCoro::Task<std::optional<Traffic>> traffic() = 0;
    virtual QCoro::Task<std::optional<int>> ping(VpnServer server) = 0;
    virtual QCoro::Task<bool> openUrl(QString link) = 0;
    // Hands the panel address, the credential and the device to the background service.
    virtual void bgConfigure(const QVariant& apiUrl, const QVariant& credential, const QVariant& device) = 0;
    // Lets the background service see a live answer; true when it judged the service gone.
    virtual bool bgProcess(const QVariantMap& answer) = 0;

    // The facade of this process.
    static TunnelPort& real();

signals:
    // Every state the tunnel publishes.
    void stateChanged(const tirvex::VpnState& state);
};

} // namespace tirvex
