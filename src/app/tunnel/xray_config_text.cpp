// Text readers of the share-link parsers.
#include "tunnel/xray_config_text.h"

#include "i18n/tr.h"
#include "tunnel/xray_config.h"
#include "tunnel/xray_config_messages.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <limits>

namespace tirvex {

// Keeps a UTF-8 copy of the message next to the QString; reading _message here requires _message
// to be declared before _utf8, because members are initialised in declaration order.
XrayConfigException::XrayConfigException(QString message)
    : _message(std::move(message)), _utf8(_message.toUtf8()) {}

namespace xray_detail {

// Never returns normally, so callers may use values right after a failed check, as splitHostPort
// does after its checks. The Persian message is passed through tr before it is thrown.
void fail(const QString& persian) { throw XrayConfigException(tirvex::tr(persian)); }

std::optional<QString> strictUtf8(const QByteArray& bytes) {
    // Stateless makes each call independent of earlier input. ConvertInitialBom drops a leading
    // byte-order mark instead of keeping it in the text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    // Set for malformed or truncated sequences; any such error rejects the whole input rather than
    // substituting replacement characters.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<QString> percentDecode(const QString& text) {
    // Text with no escapes is returned unchanged without a UTF-8 round trip.
    if (!text.contains(QLatin1Char('%')))
        return text;
    // Escapes are decoded at byte level so that a sequence such as "%D8%A7" becomes one multi-byte
    // character once the result is checked as UTF-8.
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out.append(in[i]);
            continue;
        }
        // A "%" needs two more bytes after it: "ab%4" fails here, while "ab%41" passes because
        // index i+2 is still inside the array.
        if (i + 2 >= in.size())
            return std::nullopt;
        const int hi = hexValue(in[i + 1]);
        const int lo = hexValue(in[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // For example "%2F" gives hi 2 and lo 15, so 2*16+15 = 47 is appended.
        out.append(static_cast<char>(hi * 16 + lo));
        // Skips the two hex digits; the loop's ++i then moves past the escape.
        i += 2;
    }
    return strictUtf8(out);
}

// Empty items such as those in "a=1&&b=2" are skipped. An item without "=" gets an empty value,
// and "a=1=2" yields key "a" with value "1=2". A repeated key overwrites the earlier one.
LinkParams parseQuery(const QString& query) {
    LinkParams params;
    for (const QString& item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const QString rawKey = eq < 0 ? item : item.left(eq);
        const QString rawValue = eq < 0 ? QString() : item.mid(eq + 1);
        // An undecodable part falls back to its raw text, so one broken escape does not reject the
        // whole query.
        params.set(percentDecode(rawKey).value_or(rawKey), percentDecode(rawValue).value_or(rawValue));
    }
    return params;
}

std::optional<qint64> parseDecimal(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    // At most one leading sign is accepted; "+7" gives 7 and "-7" gives -7.
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // An empty string or a lone sign has no digits and is rejected.
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // The limit is checked before multiplying, so the arithmetic never overflows. The negative
        // range therefore stops at -max rather than at the type's minimum.
        if (value > (std::numeric_limits<qint64>::max() - (c - u'0')) / 10)
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

HostPort splitHostPort(const QString& text) {
    QString host;
    QString portText;
    // Bracketed form: "[::1]:443" gives host "::1" and portText ":443", and the first ":" is then
    // removed, leaving "443".
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            fail(kBadAddress);
        host = text.mid(1, close - 1);
        portText = text.mid(close + 1);
        const qsizetype colon = portText.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            portText.remove(colon, 1);
    } else {
        // The last colon splits an unbracketed address, so in "a:b:80" the port is "80" and the
        // host is "a:b".
        const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
        if (colon < 0)
            fail(kNoPort);
        host = text.left(colon);
        portText = text.mid(colon + 1);
    }
    // A port that is missing or not a number becomes 0, and the range check below then rejects it
    // along with empty hosts.
    const qint64 port = parseDecimal(portText.trimmed()).value_or(0);
    if (host.isEmpty() || port < 1 || port > 65535)
        fail(kBadAddress);
    return HostPort{host, static_cast<int>(port)};
}

namespace {

int base64Value(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

// Standard base64 with complete padding; none for any other character or a misplaced "=".
std::optional<QByteArray> strictBase64(const QString& text) {
    // Only fully padded input is accepted here; lenientBase64 adds the padding before calling.
    if (text.size() % 4 != 0)
        return std::nullopt;
    qsizetype dataLen = text.size();
    while (dataLen > 0 && text[dataLen - 1] == QLatin1Char('='))
        --dataLen;
    // One or two "=" are allowed. A data length of 1 mod 4 cannot encode whole bytes: with 6 bits
    // the loop would emit nothing.
    if (text.size() - dataLen > 2 || dataLen % 4 == 1)
        return std::nullopt;
    QByteArray out;
    out.reserve(dataLen * 3 / 4);
    // Bits are collected six at a time and a byte is emitted whenever eight are ready. High bits
    // that fall off the quint32 do no harm, because only the low count+8 bits are read.
    quint32 bits = 0;
    int count = 0;
    for (qsizetype i = 0; i < dataLen; ++i) {
        const int v = base64Value(text[i].unicode());
        if (v < 0)
            return std::nullopt;
        bits = (bits << 6) | static_cast<quint32>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            // "TWE=": T=19, W=22 give 12 bits and emit (1238>>4)&0xFF = 77 ('M'). Adding E=4 gives
            // 10 bits and emits (79236>>2)&0xFF = 97 ('a').
            out.append(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return out;
}

} // namespace

std::optional<QString> lenientBase64(const QString& text) {
    QString cleaned;
    cleaned.reserve(text.size() + 3);
    // The URL-safe "-" and "_" map to "+" and "/", so both alphabets, and even a mix of them,
    // decode the same way.
    for (const QChar c : text.trimmed()) {
        if (c.isSpace())
            continue;
        if (c == QLatin1Char('-'))
            cleaned.append(QLatin1Char('+'));
        else if (c == QLatin1Char('_'))
            cleaned.append(QLatin1Char('/'));
        else
            cleaned.append(c);
    }
    // "TWE" becomes "TWE=". A length of 1 mod 4 gets three "=", which strictBase64 then rejects.
    while (cleaned.size() % 4 != 0)
        cleaned.append(QLatin1Char('='));
    const auto bytes = strictBase64(cleaned);
    if (!bytes)
        return std::nullopt;
    // The decoded bytes must also be valid UTF-8, since callers parse them as text.
    return strictUtf8(*bytes);
}

bool isIpLiteral(const QString& host) {
    static const QRegularExpression digitsAndDots(QStringLiteral("^[0-9.]+$"));
    return host.contains(QLatin1Char(':')) || digitsAndDots.match(host).hasMatch();
}

QString chopSlashes(QString text) {
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

ParsedUrl ParsedUrl::parse(const QString& link) {
    const qsizetype sep = link.indexOf(QStringLiteral("://"));
    // A link without "://" is parsed as a whole.
    QString rest = sep < 0 ? link : link.mid(sep + 3);
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    // The fragment is cut first, so any "?" or "@" inside it is ignored.
    if (hash >= 0)
        rest.truncate(hash);
    ParsedUrl url;
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    if (question >= 0) {
        url.query = parseQuery(rest.mid(question + 1));
        rest.truncate(question);
    }
    // Drops the "/" that often comes before the query, which would otherwise be read as part of
    // the port.
    rest = chopSlashes(rest);
    // The last "@" is used, so the user part may itself contain "@". An "@" at index 0 means an
    // empty user and is rejected.
    const qsizetype at = rest.lastIndexOf(QLatin1Char('@'));
    if (at <= 0)
        fail(kInvalidLink);
    const auto user = percentDecode(rest.left(at));
    if (!user)
        fail(kInvalidLink);
    url.user = *user;
    const HostPort hp = splitHostPort(rest.mid(at + 1));
    url.host = hp.host;
    url.port = hp.port;
    return url;
}

} // namespace xray_detail
} // namespace tirvex
