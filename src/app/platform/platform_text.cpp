// Pure text rules of the platform layer.
#include "platform/platform_text.h"

#include <QDir>
#include <QRegularExpression>
#include <cmath>

namespace tirvex::platform_text {

QString deviceId(const QString& machineId, const QString& fallback) {
    // Only ASCII letters and digits of the source are kept, after a "w" prefix, and the result is
    // capped at 64 characters. Example: machine id "ab-12" gives "wab12". When both inputs are
    // empty the result is just "w".
    const QString source = machineId.isEmpty() ? fallback : machineId;
    QString id = QStringLiteral("w");
    for (const QChar c : source) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
            id += c;
    }
    return id.left(64);
}

QStringList winMachineGuidArgs() {
    return {QStringLiteral("query"), QStringLiteral("HKLM\\SOFTWARE\\Microsoft\\Cryptography"),
            QStringLiteral("/v"), QStringLiteral("MachineGuid")};
}

QString winMachineGuid(const QString& regOutput) {
    // This takes a run of 32 to 40 hex digits and dashes that ends a line, which is the value
    // column of reg's output. The first such line wins.
    static const QRegularExpression re(QStringLiteral("([0-9a-fA-F-]{32,40})\\s*$"),
                                       QRegularExpression::MultilineOption);
    const auto m = re.match(regOutput);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString windowsName(const QString& versionText) {
    static const QRegularExpression re(QStringLiteral("\\d+\\.\\d+\\.(\\d+)"));
    const auto m = re.match(versionText);
    const qlonglong build = m.hasMatch() ? m.captured(1).toLongLong() : 0;
    // A build below 22000 means Windows 10. An unreadable version gives build 0, which also means
    // Windows 10.
    return build < 22000 ? QStringLiteral("Windows 10") : QStringLiteral("Windows 11");
}

QString linuxMachineId(const QByteArray& fileContent) {
    static const QRegularExpression re(QStringLiteral("^[0-9a-fA-F]{32}$"));
    // Only the trimmed first line counts, and it must be exactly 32 hex digits; any other content
    // gives an empty string.
    const QString first = QString::fromLatin1(fileContent).section(QLatin1Char('\n'), 0, 0).trimmed();
    return re.match(first).hasMatch() ? first : QString();
}

QStringList winPingArgs(const QString& host) {
    // -n 1 sends one echo; -w 2000 waits up to 2000 ms for the reply.
    return {QStringLiteral("-n"), QStringLiteral("1"), QStringLiteral("-w"), QStringLiteral("2000"), host};
}

QStringList linuxPingArgs(const QString& host) {
    // -c 1 sends one echo; -W 2 waits up to 2 seconds for the reply.
    return {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"), QStringLiteral("2"), host};
}

std::optional<int> winPingMs(const QString& output) {
    // This matches "=12ms" and "<1ms", giving 12 and 1. Only the first match in the output is
    // used.
    static const QRegularExpression re(QStringLiteral("[=<](\\d+)\\s*ms"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(output);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int ms = m.captured(1).toInt(&ok);
    return ok ? std::optional<int>(ms) : std::nullopt;
}

std::optional<int> linuxPingMs(const QString& output) {
    // Example: "time=12.5 ms" rounds away from zero to 13, and "time<1 ms" gives 1.
    static const QRegularExpression re(QStringLiteral("time[=<](\\d+(?:\\.\\d+)?)\\s*ms"));
    const auto m = re.match(output);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double ms = m.captured(1).toDouble(&ok);
    // Values above 1e9 are refused, so the cast to int below stays in range.
    if (!ok || ms > 1e9)
        return std::nullopt;
    return static_cast<int>(std::lround(ms));
}

QStringList winPickImageArgs() {
    // Windows Forms dialogs need a single-threaded apartment, hence -STA. The script writes only
    // the chosen path, with no newline.
    return {QStringLiteral("-NoProfile"), QStringLiteral("-STA"), QStringLiteral("-Command"),
            QStringLiteral("Add-Type -AssemblyName System.Windows.Forms; $f = New-Object "
                           "System.Windows.Forms.OpenFileDialog; $f.Filter = "
                           "'Images|*.jpg;*.jpeg;*.png;*.webp'; if ($f.ShowDialog() -eq 'OK') { "
                           "[Console]::Out.Write($f.FileName) }")};
}

// Only absolute http or https links with a host, or tg links, are accepted. Example: "https:/x"
// parses but has no host, so it is refused, and "mailto:a" is refused by scheme.
std::optional<QUrl> openableLink(const QString& link) {
    const QString text = link.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http")) {
        if (url.host().isEmpty())
            return std::nullopt;
        return url;
    }
    if (scheme == QLatin1String("tg"))
        return url;
    return std::nullopt;
}

QStringList winOpenLinkArgs(const QString& link) {
    // FileProtocolHandler in url.dll passes the link to the handler registered for its scheme.
    return {QStringLiteral("url.dll,FileProtocolHandler"), link};
}

QStringList winTaskkillArgs(const QString& coreExe, const QString& xrayExe) {
    // /F forces the end, /T includes child processes, and each /IM names one image.
    return {QStringLiteral("/F"), QStringLiteral("/T"), QStringLiteral("/IM"), coreExe, QStringLiteral("/IM"),
            xrayExe};
}

QString winRemoveAddressesCommand(const QStringList& addresses) {
    QStringList quoted;
    for (const QString& a : addresses)
        quoted << QLatin1Char('\'') + a + QLatin1Char('\'');
    return QStringLiteral("foreach ($s in 'ActiveStore','PersistentStore') { foreach ($ip in @(") +
           quoted.join(QLatin1Char(',')) +
           QStringLiteral(")) { Remove-NetIPAddress -IPAddress $ip -PolicyStore $s -Confirm:$false "
                          "-ErrorAction SilentlyContinue } }");
}

QStringList winRemoveAddressesArgs(const QStringList& addresses) {
    return {QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"), QStringLiteral("-Command"),
            winRemoveAddressesCommand(addresses)};
}

std::vector<std::pair<QString, QString>> linuxAddressesOnDevices(const QString& ipOutput,
                                                                 const QStringList& addresses) {
    // Lines look like: "7: tun0    inet 172.29.183.1/30 brd 172.29.183.3 scope global tun0\ ..."
    static const QRegularExpression re(QStringLiteral("^\\d+:\\s+(\\S+)\\s+inet\\s+(\\d+\\.\\d+\\.\\d+\\.\\d+)/(\\d+)"));
    std::vector<std::pair<QString, QString>> found;
    for (const QString& line : ipOutput.split(QLatin1Char('\n'))) {
        const auto m = re.match(line.trimmed());
        if (!m.hasMatch() || !addresses.contains(m.captured(2)))
            continue;
        QString device = m.captured(1);
        // A name like "veth0@if3" is cut to "veth0", the form that "dev" accepts.
        if (const int at = device.indexOf(QLatin1Char('@')); at > 0)
            device.truncate(at);
        // The pair holds the device and "address/prefix", the two values that ip addr del needs.
        found.emplace_back(device, m.captured(2) + QLatin1Char('/') + m.captured(3));
    }
    return found;
}

bool linuxIsOwnCore(const QString& processName, const QStringList& arguments, const QStringList& coreNames,
                    const QString& dataFolder) {
    // An empty data folder matches nothing, so no process counts as own.
    if (!coreNames.contains(processName) || dataFolder.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(dataFolder);
    // The trailing '/' stops a sibling such as "<folder>old/x" from matching. Paths are cleaned
    // first, so "<folder>/./a" still counts.
    const QString prefix = folder + QLatin1Char('/');
    for (const QString& arg : arguments) {
        const QString clean = QDir::cleanPath(arg);
        if (clean == folder || clean.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace tirvex::platform_text
