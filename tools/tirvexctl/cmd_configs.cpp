// tirvexctl configs [--en] [--slot N] SERVER.json [BYPASS.json]: prints the two core documents a
// connection attempt would write for a server record and an optional split-tunnelling record.
// The control secret and SOCKS credentials in the output are fresh random values of this run
// only; no running core uses them.
#include "commands.h"

#include "records/bypass_data.h"
#include "records/vpn_server.h"
#include "tunnel/tunnel_config.h"
#include "tunnel/wireguard.h"
#include "tunnel/xray_config.h"

#include <QFile>
#include <cstdio>
#include <qcoro/qcorotask.h>

namespace {

using json = nlohmann::ordered_json;

// The JSON object in a file; none (with a message on stderr) when it cannot be read.
std::optional<json> readObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return std::nullopt;
    }
    json doc = json::parse(file.readAll().toStdString(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        std::fprintf(stderr, "%s does not hold a JSON object\n", qPrintable(path));
        return std::nullopt;
    }
    return doc;
}

int run(const QStringList& given) {
    QStringList args = given;
    tirvex::ctl::takeEnglishSwitch(args);
    std::optional<int> slot;
    if (const qsizetype at = args.indexOf(QStringLiteral("--slot")); at >= 0) {
        bool ok = false;
        const int n = at + 1 < args.size() ? args.at(at + 1).toInt(&ok) : -1;
        if (!ok || n < 0 || n > 3) {
            std::fputs("--slot takes 0, 1, 2 or 3\n", stderr);
            return 2;
        }
        slot = n;
        args.remove(at, 2);
    }
    if (args.size() < 1 || args.size() > 2) {
        std::fputs("usage: tirvexctl configs [--en] [--slot N] SERVER.json [BYPASS.json]\n", stderr);
        return 2;
    }

    const auto serverJson = readObject(args.at(0));
    if (!serverJson)
        return 2;
    std::optional<json> bypassJson;
    if (args.size() == 2 && !(bypassJson = readObject(args.at(1))))
        return 2;

    try {
        const tirvex::VpnServer server = tirvex::VpnServer::fromJson(*serverJson);
        std::optional<tirvex::BypassData> bypass;
        if (bypassJson)
            bypass = tirvex::BypassData::fromJson(*bypassJson);
        tirvex::ConfigContext context =
            tirvex::ConfigContext::current(tirvex::secureHex(16), tirvex::SocksCredentials::generate());
        if (slot)
            context.adapter = tirvex::TunAdapter::forSlot(*slot);
        std::optional<QString> resolved;
        if (server.isWireguard())
            resolved = QCoro::waitFor(tirvex::resolveWgHost(server.config));
        const tirvex::CoreDocuments docs = tirvex::configs(server, bypass, resolved, context);
        const json out = {{"singbox", docs.singBox}, {"xray", docs.xray ? *docs.xray : json(nullptr)}};
        std::printf("%s\n", out.dump().c_str());
        return 0;
    } catch (const tirvex::XrayConfigException& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "unusable record: %s\n", e.what());
        return 2;
    }
}

const bool registered =
    tirvex::ctl::registerCommand("configs", "configs [--en] [--slot N] SERVER.json [BYPASS.json]", run);

} // namespace
