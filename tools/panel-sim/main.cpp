// tirvex-panel-sim: runs the panel simulator on 127.0.0.1 until SIGINT or SIGTERM; prints its base URL.
#include "panel_sim.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {
void usage() {
    std::fputs("usage: tirvex-panel-sim [--port P] [--tls] [--cert-out FILE] [--state FILE] [--seed demo|empty]\n"
               "                        [--peer-base-port N] [--no-autopilot] [--verbose]\n"
               "Prints the base URL (http://127.0.0.1:P) on one line once it listens; control API under /_sim/.\n",
               stderr);
}
} // namespace

// Parses the flags into Options, blocks the stop signals, starts the simulator, prints its base
// URL and then sleeps in sigwait until SIGINT or SIGTERM arrives. Exit code 2 means bad usage and
// 1 means the simulator failed to start.
int main(int argc, char** argv) {
    tirvex::sim::Options opt;
    // Options defaults demo to true, but here it is false, so without "--seed demo" start seeds
    // the world without the demo data.
    opt.demo = false;
    std::string certOut;
    bool noAutopilot = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Consumes the argument after the flag. A flag given last with no value prints usage and
        // exits with 2.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        // std::stoi throws on a value such as "--port abc" or one out of int range; the catch
        // below turns that into usage and exit 2.
        try {
            if (a == "--port") opt.port = std::stoi(next());
            else if (a == "--tls") opt.tls = true;
            else if (a == "--state") opt.stateFile = next();
            else if (a == "--cert-out") certOut = next();
            else if (a == "--peer-base-port") opt.peerBasePort = std::stoi(next());
            else if (a == "--verbose") opt.verbose = true;
            else if (a == "--no-autopilot") noAutopilot = true;
            else if (a == "--seed") {
                const auto seed = next();
                if (seed != "demo" && seed != "empty") {
                    usage();
                    return 2;
                }
                opt.demo = seed == "demo";
                // The demo seed also switches the autopilot on, while the empty seed switches it
                // off.
                opt.autopilot = opt.demo;
            } else if (a == "-h" || a == "--help") {
                usage();
                return 0;
            } else {
                usage();
                return 2;
            }
        } catch (const std::exception&) {
            usage();
            return 2;
        }
    }

    // Applied after the loop so --no-autopilot wins whether it comes before or after --seed.
    if (noAutopilot)
        opt.autopilot = false;

    // Block the stop signals before any thread starts, so that only sigwait below receives them.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // With SIGPIPE ignored, a write to a peer that has gone returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    tirvex::sim::PanelSim sim(opt);
    std::string error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "tirvex-panel-sim: %s\n", error.c_str());
        return 1;
    }
    // Written only after start, because the certificate is made there. Without --tls the PEM is
    // empty, so the file is created empty.
    if (!certOut.empty()) {
        std::ofstream out(certOut, std::ios::binary | std::ios::trunc);
        out << sim.certificatePem();
    }
    std::printf("%s\n", sim.baseUrl().c_str());
    // Flushed so that a parent reading stdout through a pipe gets the URL as soon as the server
    // listens.
    std::fflush(stdout);
    int sig = 0;
    // Returns once SIGINT or SIGTERM, blocked above, is pending; sig receives which one.
    sigwait(&set, &sig);
    sim.stop();
    return 0;
}
