// Argument, document and behaviour reading shared by the stand-in cores.
#include "fake_core.h"

#include <charconv>
#include <sstream>

namespace tirvex::fake_core {

namespace {

// True only when the whole string is a decimal int: from_chars must consume every character and
// not overflow, so "12x", "" and "99999999999" fail; a leading minus is accepted, and callers
// reject negatives.
bool toInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

} // namespace

// Splits on commas and skips empty items, so "fatal,,exit=3," sets fatal and an exit code of 3; an
// empty text gives the default behaviour, and a key given twice keeps its last value.
std::optional<Behaviour> parseBehaviour(const std::string& text, std::string& error) {
    Behaviour b;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item.empty())
            continue;
        const auto eq = item.find('=');
        const std::string key = item.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        int n = 0;
        // False when '=' is missing, when the value is empty or not a whole int, or when it is
        // negative.
        const bool hasNumber = eq != std::string::npos && toInt(value, n) && n >= 0;
        // Flags count only when written without '='; "fatal=1" falls through to the unknown-item
        // error.
        if (key == "never-ready" && eq == std::string::npos)
            b.neverReady = true;
        else if (key == "fatal" && eq == std::string::npos)
            b.fatal = true;
        else if (key == "ignore-sigint" && eq == std::string::npos)
            b.ignoreSigint = true;
        else if (key == "ready-after" && hasNumber)
            b.readyAfterMs = n;
        else if (key == "exit" && hasNumber && n <= 255)
            b.exitCode = n;
        else if (key == "exit-after" && hasNumber)
            b.exitAfterMs = n;
        else if (key == "version-status" && hasNumber && n >= 100 && n <= 599)
            b.versionStatus = n;
        else {
            error = "unknown stand-in behaviour: " + item;
            return std::nullopt;
        }
    }
    return b;
}

std::optional<CoreArgs> parseCoreArgs(const std::vector<std::string>& args) {
    // Exactly five arguments with the fixed words in place; a missing or empty path rejects the
    // whole line.
    if (args.size() != 5 || args[0] != "run" || args[1] != "-c" || args[3] != "-D" || args[2].empty() ||
        args[4].empty())
        return std::nullopt;
    return CoreArgs{args[2], args[4]};
}

std::optional<std::string> parseXrayArgs(const std::vector<std::string>& args) {
    if (args.size() != 3 || args[0] != "run" || args[1] != "-c" || args[2].empty())
        return std::nullopt;
    return args[2];
}

std::optional<Controller> controllerOf(const nlohmann::ordered_json& doc) {
    if (!doc.is_object())
        return std::nullopt;
    const auto exp = doc.find("experimental");
    if (exp == doc.end() || !exp->is_object())
        return std::nullopt;
    const auto api = exp->find("clash_api");
    if (api == exp->end() || !api->is_object())
        return std::nullopt;
    const auto controller = api->find("external_controller");
    if (controller == api->end() || !controller->is_string())
        return std::nullopt;
    const std::string address = controller->get<std::string>();
    // rfind takes the last colon, so "[::1]:9090" gives host "[::1]" and port 9090; a colon in
    // first place (empty host), a non-number or a port outside 1 to 65535 rejects it.
    const auto colon = address.rfind(':');
    int port = 0;
    if (colon == std::string::npos || colon == 0 || !toInt(address.substr(colon + 1), port) || port <= 0 ||
        port > 65535)
        return std::nullopt;
    Controller c{address.substr(0, colon), port, std::string()};
    // The secret is optional; a missing or non-string value leaves it empty.
    if (const auto secret = api->find("secret"); secret != api->end() && secret->is_string())
        c.secret = secret->get<std::string>();
    return c;
}

nlohmann::ordered_json countersAt(long long elapsedMs) {
    // A negative time counts as 0; at 1000 ms this gives 1536 × 1000 + 4096 = 1,540,096 bytes down
    // and 256 × 1000 + 1024 = 257,024 bytes up.
    const long long ms = elapsedMs < 0 ? 0 : elapsedMs;
    return {{"downloadTotal", ms * 1536 + 4096}, {"uploadTotal", ms * 256 + 1024}, {"connections", nlohmann::ordered_json::array()}};
}

} // namespace tirvex::fake_core
