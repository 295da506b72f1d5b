// Transport and security blocks of an Xray outbound.
#include "tunnel/xray_config_stream.h"

#include "tunnel/xray_config_messages.h"

#include <QStringList>

namespace tirvex::xray_detail {

namespace {

using json = nlohmann::ordered_json;

std::string s(const QString& text) { return text.toStdString(); }

// An empty path becomes "/", in both the tcp header and the ws/httpupgrade/xhttp settings.
QString orSlash(const QString& path) { return path.isEmpty() ? QStringLiteral("/") : path; }

// {path, host} shared by ws, httpupgrade and xhttp.
json pathAndHost(const LinkParams& p) {
    json settings = {{"path", s(orSlash(p.get("path")))}};
    if (const QString host = p.get("host"); !host.isEmpty())
        settings["host"] = s(host);
    return settings;
}

// network is passed by reference because kcp and mkcp are normalized to "kcp" and the stream's
// network member is rewritten to match.
void addTransport(json& stream, QString& network, const LinkParams& p) {
    if (network == QLatin1String("tcp")) {
        // Plain tcp, or tcp with any header other than http, needs no settings block.
        if (p.get("headerType") != QLatin1String("http"))
            return;
        json hosts = json::array();
        if (const QString host = p.get("host"); !host.isEmpty())
            for (const QString& piece : host.split(QLatin1Char(',')))
                hosts.push_back(s(piece.trimmed()));
        json headers = json::object();
        if (!hosts.empty())
            headers["Host"] = hosts;
        stream["tcpSettings"] = {
            {"header",
             {{"type", "http"},
              {"request", {{"path", json::array({s(orSlash(p.get("path")))})}, {"headers", headers}}}}}};
    } else if (network == QLatin1String("ws")) {
        stream["wsSettings"] = pathAndHost(p);
    } else if (network == QLatin1String("httpupgrade")) {
        stream["httpupgradeSettings"] = pathAndHost(p);
    } else if (network == QLatin1String("xhttp")) {
        json settings = pathAndHost(p);
        const QString mode = p.get("mode");
        // The mode defaults to "auto". An extra value that is not valid JSON is dropped silently
        // instead of failing the link.
        settings["mode"] = mode.isEmpty() ? std::string("auto") : s(mode);
        if (const QString extra = p.get("extra"); !extra.isEmpty()) {
            json parsed = json::parse(extra.toStdString(), nullptr, /*allow_exceptions=*/false);
            if (!parsed.is_discarded())
                settings["extra"] = std::move(parsed);
        }
        stream["xhttpSettings"] = std::move(settings);
    } else if (network == QLatin1String("grpc")) {
        const QString serviceName = p.get("serviceName");
        // serviceName falls back to path, and multiMode is true only for mode "multi".
        json settings = {{"serviceName", s(serviceName.isEmpty() ? p.get("path") : serviceName)},
                         {"multiMode", p.get("mode") == QLatin1String("multi")}};
        if (const QString authority = p.get("authority"); !authority.isEmpty())
            settings["authority"] = s(authority);
        stream["grpcSettings"] = std::move(settings);
    } else if (network == QLatin1String("kcp") || network == QLatin1String("mkcp")) {
        const QString header = p.get("headerType");
        // kcp is accepted only without a header and without a seed, so the settings block is
        // always empty.
        if ((!header.isEmpty() && header != QLatin1String("none")) || !p.get("seed").isEmpty())
            fail(kKcpHeader);
        network = QStringLiteral("kcp");
        stream["network"] = "kcp";
        stream["kcpSettings"] = json::object();
    } else {
        fail(unsupportedTransport(network));
    }
}

// The server name falls back from the caller's sni or peer, to the first host entry, to the
// address unless it is an IP literal. For example, an empty sni with host "a.example, b.example"
// gives "a.example", and an IP address with no host gives no serverName.
json tlsSettings(const LinkParams& p, QString serverName, const QString& address) {
    if (serverName.isEmpty()) {
        if (const QString host = p.get("host"); !host.isEmpty())
            serverName = host.section(QLatin1Char(','), 0, 0).trimmed();
        else if (!isIpLiteral(address))
            serverName = address;
    }
    json tls = json::object();
    if (!serverName.isEmpty())
        tls["serverName"] = s(serverName);
    const QString allow = p.get("allowInsecure");
    // Insecure mode is on for allowInsecure "1" or "true", or insecure "1". Any other value leaves
    // it off.
    tls["allowInsecure"] = allow == QLatin1String("1") || allow == QLatin1String("true") ||
                           p.get("insecure") == QLatin1String("1");
    if (const QString fp = p.get("fp"); !fp.isEmpty())
        tls["fingerprint"] = s(fp);
    if (const QString alpn = p.get("alpn"); !alpn.isEmpty()) {
        json list = json::array();
        for (const QString& entry : alpn.split(QLatin1Char(',')))
            if (const QString e = entry.trimmed(); !e.isEmpty())
                list.push_back(s(e));
        tls["alpn"] = std::move(list);
    }
    return tls;
}

// Unlike TLS, Reality gets no server-name fallback, so an empty sni and peer are written as an
// empty serverName. The fingerprint defaults to "chrome".
json realitySettings(const LinkParams& p, const QString& serverName) {
    const QString pbk = p.get("pbk");
    if (pbk.isEmpty())
        fail(kNoRealityKey);
    const QString fp = p.get("fp");
    json reality = {{"serverName", s(serverName)},
                    {"fingerprint", fp.isEmpty() ? std::string("chrome") : s(fp)},
                    {"publicKey", s(pbk)},
                    {"shortId", s(p.get("sid"))},
                    {"spiderX", s(p.get("spx"))}};
    // pqv is written as mldsa65Verify only when the link gives it.
    if (const QString pqv = p.get("pqv"); !pqv.isEmpty())
        reality["mldsa65Verify"] = s(pqv);
    return reality;
}

} // namespace

json streamSettings(const LinkParams& p, const QString& address, const QString& defaultSecurity) {
    // raw and an empty type both mean tcp, and splithttp is renamed xhttp before the transport is
    // built.
    QString network = p.get("type").toLower();
    if (network.isEmpty() || network == QLatin1String("raw"))
        network = QStringLiteral("tcp");
    else if (network == QLatin1String("splithttp"))
        network = QStringLiteral("xhttp");
    QString security = p.get("security").toLower();
    if (security.isEmpty())
        security = defaultSecurity;

    json stream = {{"network", s(network)},
                   {"security", security == QLatin1String("xtls") ? std::string("tls") : s(security)}};
    // The transport is built before security is checked, so an unsupported transport fails before
    // an unsupported security does.
    addTransport(stream, network, p);

    // sni is preferred and peer is the fallback. Both feed the TLS or Reality server name.
    QString serverName = p.get("sni");
    if (serverName.isEmpty())
        serverName = p.get("peer");
    if (security == QLatin1String("tls") || security == QLatin1String("xtls"))
        stream["tlsSettings"] = tlsSettings(p, serverName, address);
    else if (security == QLatin1String("reality"))
        stream["realitySettings"] = realitySettings(p, serverName);
    else if (!security.isEmpty() && security != QLatin1String("none"))
        fail(unsupportedSecurity(security));
    return stream;
}

} // namespace tirvex::xray_detail
