// tirvexctl connect SERVER.json [BYPASS.json]: runs the tunnel engine without a window, prints every
// state (and the byte counters while connected) as one JSON line, and disconnects on SIGINT/SIGTERM.
#include "commands.h"

#include "records/bypass_data.h"
#include "records/vpn_server.h"
#include "tunnel/vpn.h"
#include "tunnel/win_vpn.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <optional>
#include <qcoro/qcorotask.h>

namespace {

using tirvex::Json;

// Only the signal handler writes this flag, and a volatile sig_atomic_t is what a handler may
// write. It is polled by a timer because the handler cannot call into Qt.
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

// Gives none, without printing anything, for an unopenable file, text that does not parse, or a
// non-object; the caller reports it.
std::optional<Json> readJsonFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto doc = Json::parse(f.readAll().toStdString(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    return doc;
}

void printLine(const Json& line) {
    // The replace handler keeps invalid UTF-8 from throwing. Flushing sends each line at once to a
    // pipe reader.
    std::printf("%s\n", line.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    std::fflush(stdout);
}

QCoro::Task<> printTraffic() {
    // Nothing is printed when the counters come back empty.
    if (const auto t = co_await tirvex::Vpn::traffic())
        printLine({{"traffic", {{"downloadTotal", t->downloadTotal}, {"uploadTotal", t->uploadTotal}}}});
}

QCoro::Task<> stopAndQuit(int code) {
    // Disconnecting is awaited before the exit, so the cores are down before the event loop ends
    // with code.
    co_await tirvex::Vpn::disconnect();
    QCoreApplication::exit(code);
}

// Returns 2 for usage or record errors; otherwise the event loop's code, 0 after a signal stop or
// 1 after an error state.
int run(const QStringList& args) {
    if (args.isEmpty() || args.size() > 2) {
        std::fputs("usage: tirvexctl connect SERVER.json [BYPASS.json]\n", stderr);
        return 2;
    }
    const auto serverJson = readJsonFile(args[0]);
    if (!serverJson) {
        std::fprintf(stderr, "cannot read a JSON object from %s\n", qPrintable(args[0]));
        return 2;
    }
    std::optional<tirvex::BypassData> bypass;
    tirvex::VpnServer server;
    try {
        server = tirvex::VpnServer::fromJson(*serverJson);
        if (args.size() == 2) {
            const auto bypassJson = readJsonFile(args[1]);
            if (!bypassJson) {
                std::fprintf(stderr, "cannot read a JSON object from %s\n", qPrintable(args[1]));
                return 2;
            }
            bypass = tirvex::BypassData::fromJson(*bypassJson);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }

    // Handlers are installed only once both records have parsed.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    tirvex::WinVpn& engine = tirvex::WinVpn::instance();
    // Ensures the error path and the signal path exit only once between them.
    bool stopping = false;
    QObject::connect(engine.states(), &tirvex::WinVpn::stateChanged, [&](const tirvex::VpnState& s) {
        printLine(s.toJson());
        // A failed connect has already stopped its cores: nothing is left to take down.
        if (s.status == tirvex::VpnStatus::error && !stopping) {
            stopping = true;
            QCoreApplication::exit(1);
        }
    });
    QTimer signalWatch;
    QObject::connect(&signalWatch, &QTimer::timeout, [&] {
        if (stopRequested && !stopping) {
            stopping = true;
            stopAndQuit(0);
        }
    });
    signalWatch.start(50);
    QTimer counters;
    counters.setTimerType(Qt::CoarseTimer);
    QObject::connect(&counters, &QTimer::timeout, [] { printTraffic(); });
    counters.start(2000);

    // Deferred to the running event loop. The coroutine lambda captures nothing and takes its
    // arguments by value, so they live in its frame. cleanup() finishes before connect() starts.
    QTimer::singleShot(0, [server, bypass] {
        [](tirvex::VpnServer s, std::optional<tirvex::BypassData> b) -> QCoro::Task<> {
            co_await tirvex::WinVpn::instance().cleanup();
            co_await tirvex::Vpn::connect(std::move(s), std::move(b), QStringLiteral("Tirvex VPN"));
        }(server, bypass);
    });
    return QCoreApplication::exec();
}

const bool registered = tirvex::ctl::registerCommand("connect", "connect SERVER.json [BYPASS.json]", run);

} // namespace
