// Text readers shared by the share-link parsers: percent escapes, queries, host and port, base64.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace tirvex::xray_detail {

// Link parameters by key; values are read trimmed, a missing key reads as empty.
class LinkParams {
public:
    QString get(const QString& key) const { return _values.value(key).trimmed(); }
    void set(const QString& key, const QString& value) { _values.insert(key, value); }

private:
    QHash<QString, QString> _values;
};

// Bytes as strict UTF-8; none when they are not valid UTF-8.
std::optional<QString> strictUtf8(const QByteArray& bytes);

// Decodes %XX escapes (a plus sign stays a plus sign); none for a broken escape or bytes that
// are not UTF-8.
std::optional<QString> percentDecode(const QString& text);

// "a=1&b=2": items split at their first "="; undecodable keys or values kept raw; later wins.
LinkParams parseQuery(const QString& query);

struct HostPort {
    QString host;
    int port = 0;
};

// "host:port" or "[v6]:port". Throws XrayConfigException with the port or address message.
HostPort splitHostPort(const QString& text);

// Base64 read leniently: URL-safe alphabet, white space and missing padding accepted; the
// result must be UTF-8. None when it cannot be decoded.
std::optional<QString> lenientBase64(const QString& text);

// An address written as digits and dots, or holding a ":" (IPv6).
bool isIpLiteral(const QString& host);

// An optional sign and decimal digits, nothing else; none otherwise or when out of range.
std::optional<qint64> parseDecimal(const QString& text);

// A URL-shaped link (vless://, trojan://) cut into its user part, host, port and query.
struct ParsedUrl {
    QString user;
    QString host;
    int port = 0;
    LinkParams query;

    // Throws XrayConfigException.
    static ParsedUrl parse(const QString& link);
};

// Removes trailing "/" characters.
QString chopSlashes(QString text);

} // namespace tirvex::xray_detail
