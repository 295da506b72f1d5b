// A tunnel that records what the home page asked for and answers as the test scripts it.
#pragma once

#include "screens/home/tunnel_port.h"
#include "tunnel/xray_config.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace tirvex::test {

// Implements TunnelPort for the home page tests: the test sets the public fields that steer the
// answers (allow, failConfig, connectSucceeds, pingAnswers, pingDelayMs, counters, openAnswer,
// gone) and reads back the fields that record the calls (connects, disconnects, pinged, opened,
// processed and the ping counters).
class FakeTunnel : public TunnelPort {
public:
    // Answered by current(); publish() overwrites it, so it follows the last published state.
    VpnState state;
    bool allow = true;
    std::optional<Traffic> counters;
    // An id with an entry holding nullopt answers the same as a missing id.
    QHash<QString, std::optional<int>> pingAnswers; // missing: no answer
    int pingDelayMs = 20;
    QStringList pinged;
    int pingsRunning = 0;
    // The peak of pingsRunning over all pings, used to check how many measurements the page runs
    // at once.
    int maxPingsRunning = 0;
    QList<int> runningAtStart; // pings already running when each one started
    QStringList connects;
    int disconnects = 0;
    bool failConfig = false;
    bool connectSucceeds = true;
    bool openAnswer = true;
    QStringList opened;
    QList<QVariantMap> processed;
    bool gone = false;

    bool prepare() override { return allow; }
    // The server id is recorded before the failConfig check, so a connect that throws still
    // appears in connects.
    QCoro::Task<> connect(VpnServer server, std::optional<BypassData>, QString) override {
        connects.append(server.id);
        if (failConfig)
            throw XrayConfigException(QStringLiteral("bad link"));
        // With connectSucceeds false nothing is published, so the page keeps whatever state it set
        // itself, such as connecting.
        if (connectSucceeds) {
            VpnState s;
            s.status = VpnStatus::connected;
            s.serverId = server.id;
            s.since = QDateTime::currentDateTimeUtc();
            publish(s);
        }
        co_return;
    }
    QCoro::Task<> disconnect() override {
        ++disconnects;
        publish(VpnState{});
        co_return;
    }
    VpnState current() override { return state; }
    QCoro::Task<std::optional<Traffic>> traffic() override { co_return counters; }
    QCoro::Task<std::optional<int>> ping(VpnServer server) override {
        pinged.append(server.id);
        // Recorded before the increment, so the first ping of a batch sees 0 and the fourth sees
        // 3.
        runningAtStart.append(pingsRunning);
        ++pingsRunning;
        maxPingsRunning = std::max(maxPingsRunning, pingsRunning);
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(pingDelayMs);
        // The wait returns control to the event loop, which lets pings started meanwhile overlap
        // with this one.
        co_await timer;
        --pingsRunning;
        co_return pingAnswers.value(server.id, std::nullopt);
    }
    QCoro::Task<bool> openUrl(QString link) override {
        opened.append(link);
        co_return openAnswer;
    }
    void bgConfigure(const QVariant&, const QVariant&, const QVariant&) override {}
    bool bgProcess(const QVariantMap& answer) override {
        processed.append(answer);
        return gone;
    }

    // The state is stored before the signal goes out, so a handler that calls current() already
    // sees the new state.
    void publish(const VpnState& s) {
        state = s;
        emit stateChanged(s);
    }
};

} // namespace tirvex::test
