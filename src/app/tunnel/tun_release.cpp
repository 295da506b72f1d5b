// The queued address-release jobs.
#include "tunnel/tun_release.h"

#include "tunnel/tun_slot.h"

#include <qcoro/qcorosignal.h>

namespace tirvex {

using tun_release_detail::ReleaseJob;

namespace {

// Runs the releaser and then marks `relay` finished, so that a wait on it can time out.
QCoro::Task<> releaseThenSignal(TunAddressRelease::Releaser releaser, QStringList addresses,
                                QPointer<ReleaseJob> relay) {
    try {
        co_await releaser(addresses);
    } catch (...) {
        // Releasing is best effort: a failure only means the addresses stay.
    }
    if (relay) {
        relay->done = true;
        emit relay->finished();
        relay->deleteLater();
    }
}

} // namespace

TunAddressRelease::TunAddressRelease(Releaser releaser, std::chrono::milliseconds limit, QObject* parent)
    : QObject(parent), _releaser(std::move(releaser)), _limit(limit) {}

void TunAddressRelease::freeTunAddresses() {
    const QPointer<ReleaseJob> previous = _pending;
    auto* job = new ReleaseJob;
    job->setParent(this);
    _pending = job;
    _run(previous, job);
}

QCoro::Task<> TunAddressRelease::_run(QPointer<ReleaseJob> previous, QPointer<ReleaseJob> job) {
    const QPointer<TunAddressRelease> self(this);
    if (previous && !previous->done)
        co_await qCoro(previous.data(), &ReleaseJob::finished);
    if (!self || !job)
        co_return;

    // The releaser runs on its own; the chain waits for it at most `_limit`.
    const QPointer<ReleaseJob> relay(new ReleaseJob);
    releaseThenSignal(_releaser, TunAdapter::allAddresses(), relay);
    if (relay && !relay->done)
        co_await qCoro(relay.data(), &ReleaseJob::finished, _limit);

    if (!job)
        co_return;
    job->done = true;
    emit job->finished();
    if (self && _pending == job)
        _pending = nullptr;
    job->deleteLater();
}

QCoro::Task<> TunAddressRelease::waitPending() {
    const QPointer<ReleaseJob> job = _pending;
    if (job && !job->done)
        co_await qCoro(job.data(), &ReleaseJob::finished);
}

} // namespace tirvex
