// What start-up and the exit hook need from the tunnel engine, behind one interface.
#pragma once

#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tirvex {

class TunnelHooks {
public:
    virtual ~TunnelHooks() = default;
    // Ends tunnel cores left by an earlier run and frees the adapter addresses; never fails.
    virtual QCoro::Task<> cleanup() = 0;
    // The device identity: keys id, model, os, app_id.
    virtual QCoro::Task<QMap<QString, QString>> device() = 0;
    // Login links delivered while running (none on desktop platforms).
    virtual void onLink(std::function<void(const QString&)> callback) = 0;
    // The login link that started the program, if any.
    virtual QCoro::Task<std::optional<QString>> takeLink() = 0;
    // Takes the tunnel down; completes when the cores are stopped.
    virtual QCoro::Task<> disconnect() = 0;
};

// The hooks in force; the tunnel engine installs its own at load time.
TunnelHooks& tunnelHooks();
void setTunnelHooks(std::unique_ptr<TunnelHooks> hooks);

} // namespace tirvex
