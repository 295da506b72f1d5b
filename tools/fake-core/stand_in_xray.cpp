// The stand-in Xray core: reads its document, checks the local SOCKS inbound and runs until it is
// ended, misbehaving as TIRVEX_FAKE_XRAY asks.
#include "fake_core.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <csignal>
#include <pthread.h>

namespace tirvex::fake_core {

// Follows the same steps as runCore but has no control port, reports every start-up failure with
// code 23 and ends by returning rather than through _Exit.
int runXray(int argc, char** argv) {
    const auto config = parseXrayArgs(std::vector<std::string>(argv + 1, argv + argc));
    if (!config) {
        std::fprintf(stderr, "Failed to start: usage: tirvex-xray run -c CONFIG\n");
        return 23;
    }
    std::string error;
    const char* env = std::getenv(kXrayEnv);
    const auto behaviour = parseBehaviour(env ? env : "", error);
    if (!behaviour) {
        std::fprintf(stderr, "Failed to start: %s\n", error.c_str());
        return 23;
    }
    std::ifstream file(*config, std::ios::binary);
    const auto doc = nlohmann::ordered_json::parse(file, nullptr, false);
    // find is only used on an object; for anything else end() stands in, so the check below fails
    // instead of throwing.
    const auto inbounds = doc.is_object() ? doc.find("inbounds") : doc.end();
    if (!file.is_open() || doc.is_discarded() || !doc.is_object() || inbounds == doc.end() ||
        !inbounds->is_array() || inbounds->empty() || !(*inbounds)[0].is_object()) {
        std::fprintf(stderr, "Failed to start: failed to load config %s\n", config->c_str());
        return 23;
    }
    const auto& inbound = (*inbounds)[0];
    // auth is taken from settings.auth and falls back to "noauth" when settings is missing or not
    // an object, or has no auth key.
    const std::string auth = inbound.contains("settings") && inbound["settings"].is_object()
                                 ? inbound["settings"].value("auth", std::string("noauth"))
                                 : std::string("noauth");
    // The port is printed as JSON text, so a number shows bare and a string shows in quotes;
    // missing fields show as "?".
    std::printf("Xray stand-in started: %s inbound on %s:%s (auth %s)\n", inbound.value("protocol", std::string("?")).c_str(),
                inbound.value("listen", std::string("?")).c_str(),
                inbound.contains("port") ? inbound["port"].dump().c_str() : "?", auth.c_str());
    std::fflush(stdout);

    sigset_t wanted;
    sigemptyset(&wanted);
    sigaddset(&wanted, SIGTERM);
    sigaddset(&wanted, SIGINT);
    if (behaviour->ignoreSigint)
        std::signal(SIGINT, SIG_IGN);
    // As in runCore, the blocked signals stay pending for sigtimedwait rather than ending the
    // process.
    pthread_sigmask(SIG_BLOCK, &wanted, nullptr);
    const auto started = std::chrono::steady_clock::now();
    for (;;) {
        timespec slice{0, 20 * 1000 * 1000};
        const int sig = sigtimedwait(&wanted, nullptr, &slice);
        // SIGTERM, or SIGINT when it is not ignored, ends the run with code 0.
        if (sig == SIGTERM || (sig == SIGINT && !behaviour->ignoreSigint))
            return 0;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        // The requested exit code is returned once exit-after milliseconds have passed, checked
        // every 20 ms slice.
        if (behaviour->exitCode && ms >= behaviour->exitAfterMs) {
            std::fprintf(stderr, "Xray stand-in: exiting with code %d as asked\n", *behaviour->exitCode);
            std::fflush(stderr);
            return *behaviour->exitCode;
        }
    }
}

} // namespace tirvex::fake_core
