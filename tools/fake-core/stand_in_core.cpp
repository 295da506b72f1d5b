// The stand-in sing-box core: reads its document, serves the control port with the bearer check and
// exits on SIGINT or SIGTERM, misbehaving as TIRVEX_FAKE_CORE asks.
#include "fake_core.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <csignal>
#include <pthread.h>
#include <unistd.h>

namespace tirvex::fake_core {

namespace {

// Flushes both streams, then _Exit ends the process without running destructors or atexit
// handlers, so nothing is torn down under the detached serving thread.
[[noreturn]] void leave(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

// Returns the JSON text of that key in the list's first element, so string values keep their
// quotes; empty when the list is missing, empty or its first element is not an object.
std::string field(const nlohmann::ordered_json& doc, const char* list, const char* key) {
    const auto it = doc.find(list);
    if (it == doc.end() || !it->is_array() || it->empty() || !(*it)[0].is_object())
        return {};
    const auto value = (*it)[0].find(key);
    return value != (*it)[0].end() ? value->dump() : std::string();
}

} // namespace

int runCore(int argc, char** argv) {
    // Exits with 2 for a bad command line or behaviour list, and with 1 for a bad document, data
    // directory or controller.
    const auto args = parseCoreArgs(std::vector<std::string>(argv + 1, argv + argc));
    if (!args) {
        std::fprintf(stderr, "FATAL[0000] usage: tirvex-core run -c CONFIG -D DATA_DIR\n");
        return 2;
    }
    std::string error;
    const char* env = std::getenv(kCoreEnv);
    const auto behaviour = parseBehaviour(env ? env : "", error);
    if (!behaviour) {
        std::fprintf(stderr, "FATAL[0000] %s\n", error.c_str());
        return 2;
    }
    std::ifstream file(args->config, std::ios::binary);
    // Parsing without exceptions yields a discarded value on malformed input, and an unopened file
    // also ends up in the error branch below.
    const auto doc = nlohmann::ordered_json::parse(file, nullptr, false);
    if (!file.is_open() || doc.is_discarded() || !doc.is_object()) {
        std::fprintf(stderr, "FATAL[0000] decode config at %s: not a JSON object\n", args->config.c_str());
        return 1;
    }
    if (!std::filesystem::is_directory(args->dataDir)) {
        std::fprintf(stderr, "FATAL[0000] working directory %s does not exist\n", args->dataDir.c_str());
        return 1;
    }
    const auto controller = controllerOf(doc);
    if (!controller) {
        std::fprintf(stderr, "FATAL[0000] experimental.clash_api.external_controller missing or malformed\n");
        return 1;
    }

    // SIGINT and SIGTERM are taken synchronously by the main thread; every thread inherits the mask.
    sigset_t wanted;
    sigemptyset(&wanted);
    sigaddset(&wanted, SIGTERM);
    sigaddset(&wanted, SIGINT);
    if (behaviour->ignoreSigint)
        std::signal(SIGINT, SIG_IGN);
    // The mask is set before the serving thread exists; blocked SIGTERM and SIGINT stay pending
    // for sigtimedwait instead of ending the process with their default action.
    pthread_sigmask(SIG_BLOCK, &wanted, nullptr);

    const auto started = std::chrono::steady_clock::now();
    const auto elapsedMs = [started]() -> long long {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    };
    std::printf("INFO[0000] stand-in core started: tun %s address %s, proxy %s\n",
                field(doc, "inbounds", "interface_name").c_str(), field(doc, "inbounds", "address").c_str(),
                field(doc, "outbounds", "type").c_str());
    std::fflush(stdout);
    if (behaviour->fatal) {
        std::fprintf(stderr, "FATAL[0000] start service: stand-in failure requested\n");
        std::fflush(stderr);
    }

    httplib::Server server;
    const std::string bearer = "Bearer " + controller->secret;
    // Runs before every route: with an empty secret every request passes, otherwise the
    // Authorization header must equal "Bearer " plus the secret exactly, and any other request
    // gets 401 with a JSON message.
    server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
        if (controller->secret.empty() || req.get_header_value("Authorization") == bearer)
            return httplib::Server::HandlerResponse::Unhandled;
        res.status = 401;
        res.set_content(R"({"message":"Unauthorized"})", "application/json");
        return httplib::Server::HandlerResponse::Handled;
    });
    std::atomic<bool> answered{false};
    server.Get("/version", [&](const httplib::Request&, httplib::Response& res) {
        res.status = behaviour->versionStatus;
        // exchange lets only the first 200 answer print the timing line, even when requests arrive
        // at the same time; answers with another status still carry the JSON body.
        if (res.status == 200 && !answered.exchange(true)) {
            // Benchmarks subtract this from the engine's connect time.
            std::printf("INFO[0000] control port: first /version answered after %lld ms\n", elapsedMs());
            std::fflush(stdout);
        }
        res.set_content(R"({"meta":true,"premium":false,"version":"tirvex stand-in 1.0"})", "application/json");
    });
    server.Get("/connections", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(countersAt(elapsedMs()).dump(), "application/json");
    });

    std::thread serving;
    if (!behaviour->neverReady) {
        serving = std::thread([&] {
            // readyAfterMs delays the bind, so until then connections to the port are refused.
            std::this_thread::sleep_for(std::chrono::milliseconds(behaviour->readyAfterMs));
            // A failed bind ends the whole process with code 1 from this thread.
            if (!server.bind_to_port(controller->host, controller->port)) {
                std::fprintf(stderr, "FATAL[0000] start clash api server: listen tcp %s:%d: address in use\n",
                             controller->host.c_str(), controller->port);
                leave(1);
            }
            server.listen_after_bind();
        });
        // Detached because the process only ever ends through leave and never joins it.
        serving.detach();
    }

    for (;;) {
        // The 20 ms wait bounds how late the exit time is noticed; with exit set and exit-after
        // left at 0, the process exits after the first slice.
        timespec slice{0, 20 * 1000 * 1000};
        const int sig = sigtimedwait(&wanted, nullptr, &slice);
        if (sig == SIGTERM || (sig == SIGINT && !behaviour->ignoreSigint)) {
            // The bracketed field is whole seconds since start.
            std::printf("INFO[%04lld] stand-in core: interrupted, stopping\n", elapsedMs() / 1000);
            server.stop();
            leave(0);
        }
        // exit-after is measured from just before the start line and defaults to 0.
        if (behaviour->exitCode && elapsedMs() >= behaviour->exitAfterMs) {
            std::fprintf(stderr, "ERROR[%04lld] stand-in core: exiting with code %d as asked\n", elapsedMs() / 1000,
                         *behaviour->exitCode);
            leave(*behaviour->exitCode);
        }
    }
}

} // namespace tirvex::fake_core
