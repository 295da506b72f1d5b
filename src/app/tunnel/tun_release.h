// Release of the TUN slot addresses as a chain of queued jobs: each job starts after the one
// before it has ended, and the connect flow waits for the pending one before it starts cores.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <chrono>
#include <functional>
#include <qcoro/qcorotask.h>

namespace tirvex {

namespace tun_release_detail {
// One queued release; `finished` is emitted once, when it has ended.
class ReleaseJob : public QObject {
    Q_OBJECT

public:
    bool done = false;

signals:
    void finished();
};
} // namespace tun_release_detail

class TunAddressRelease : public QObject {
    Q_OBJECT

public:
    // Removes the given addresses from the system; must not throw.
    using Releaser = std::function<QCoro::Task<>(QStringList addresses)>;

    // `limit` bounds how long one job waits for the releaser before the chain moves on.
    explicit TunAddressRelease(Releaser releaser,
                               std::chrono::milliseconds limit = std::chrono::seconds(10),
                               QObject* parent = nullptr);

    // The process-wide chain, releasing through the platform's host services.
    static TunAddressRelease& process();

    // Queues a job that removes every slot address; returns at once.
    void freeTunAddresses();
    // Completes when the job pending now (if any) has ended.
    QCoro::Task<> waitPending();
    // A job is queued or running.
    bool pending() const { return !_pending.isNull(); }

private:
    QCoro::Task<> _run(QPointer<tun_release_detail::ReleaseJob> previous,
                       QPointer<tun_release_detail::ReleaseJob> job);

    Releaser _releaser;
    std::chrono::milliseconds _limit;
    QPointer<tun_release_detail::ReleaseJob> _pending;
};

} // namespace tirvex
