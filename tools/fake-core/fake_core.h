// Stand-in cores: the command lines, documents and control port the supervisor relies on, and the
// misbehaviour that tests ask for through the environment.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tirvex::fake_core {

// Misbehaviour of the stand-in sing-box core, a comma-separated list in this variable:
//   never-ready        never open the control port
//   fatal              print a FATAL line on the error output after start (and work on)
//   ignore-sigint      do not stop on SIGINT (only SIGKILL ends it)
//   ready-after=MS     open the control port MS milliseconds after start
//   exit=CODE          exit with CODE (after exit-after, default at once)
//   exit-after=MS      when to exit with CODE
//   version-status=N   answer /version with status N instead of 200
inline constexpr const char* kCoreEnv = "TIRVEX_FAKE_CORE";
// The same for the stand-in Xray core (exit=CODE, exit-after=MS, ignore-sigint).
inline constexpr const char* kXrayEnv = "TIRVEX_FAKE_XRAY";

struct Behaviour {
    bool neverReady = false;
    bool fatal = false;
    bool ignoreSigint = false;
    int readyAfterMs = 0;
    std::optional<int> exitCode;
    int exitAfterMs = 0;
    int versionStatus = 200;
};

// Reads a behaviour list; none (and a reason in error) for an unknown or malformed item.
std::optional<Behaviour> parseBehaviour(const std::string& text, std::string& error);

struct CoreArgs {
    std::string config;
    std::string dataDir;
};
// "run", "-c", CONFIG, "-D", DATA_DIR (the program name excluded).
std::optional<CoreArgs> parseCoreArgs(const std::vector<std::string>& args);
// "run", "-c", CONFIG.
std::optional<std::string> parseXrayArgs(const std::vector<std::string>& args);

struct Controller {
    std::string host;
    int port = 0;
    std::string secret;
};
// experimental.clash_api of a sing-box document: "host:port" and the secret.
std::optional<Controller> controllerOf(const nlohmann::ordered_json& doc);

// The byte counters after `elapsedMs` milliseconds of running (they only grow).
nlohmann::ordered_json countersAt(long long elapsedMs);

int runCore(int argc, char** argv);
int runXray(int argc, char** argv);

} // namespace tirvex::fake_core
