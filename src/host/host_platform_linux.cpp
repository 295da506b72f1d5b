// Linux side of the host: termination signals become close requests.
#include "host_args.h"
#include "host_platform.h"
#include "host_window.h"

#include <QSocketNotifier>
#include <csignal>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <unistd.h>

namespace tirvex::host {

namespace {
// Self-pipe for signals: the handler writes to end 1, and a notifier in the event loop reads end
// 0. Both stay -1 until attachPlatform succeeds.
int g_signalPipe[2] = {-1, -1};

// Only write() runs here, which is allowed inside a signal handler. The close itself happens
// later, on the event loop.
void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
}
} // namespace

QStringList processArguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
    return argumentsFromUtf8(args);
}

void prepareProcess() {}

void decorateWindow(HostWindow&) {}

void attachPlatform(HostWindow& host) {
    // If the pair cannot be made, no handlers are installed and SIGINT and SIGTERM keep their
    // default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &host);
    QObject::connect(notifier, &QSocketNotifier::activated, &host, [&host] {
        char c;
        // Drains one byte per activation so the notifier does not fire again for the same signal.
        [[maybe_unused]] auto n = ::read(g_signalPipe[0], &c, 1);
        host.requestClose();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

} // namespace tirvex::host
