// The control-port client and the per-process secrets.
#include "tunnel/core_control.h"

#include <QHostAddress>
#include <QStringDecoder>
#include <QTcpSocket>
#include <memory>
#include <qcoro/qcoroabstractsocket.h>

namespace tirvex {

namespace {
// Caps both the whole received answer in controlGet and the size of any single chunk.
constexpr qsizetype kMaxAnswer = 32 * 1024 * 1024;
}

QString controlSecret() {
    // A function-local static is generated on the first call and returned unchanged for the rest
    // of the process.
    static const QString secret = secureHex(16);
    return secret;
}

const SocksCredentials& socksCredentials() {
    static const SocksCredentials credentials = SocksCredentials::generate();
    return credentials;
}

// Incomplete means more bytes could still complete the response; once `closed` is true, every such
// case is reported as Bad instead.
HttpParse parseHttpResponse(const QByteArray& raw, bool closed, HttpResponse& out) {
    const qsizetype headEnd = raw.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return closed ? HttpParse::Bad : HttpParse::Incomplete;
    // Header lines split on '\n' keep their '\r', which the trimmed() calls below remove.
    const QList<QByteArray> lines = raw.left(headEnd).split('\n');
    const QList<QByteArray> statusParts = lines.first().trimmed().split(' ');
    // The status line needs a version and a code: "HTTP/1.1 200 OK" splits into three parts and
    // yields status 200.
    if (statusParts.size() < 2 || !statusParts[0].startsWith("HTTP/1."))
        return HttpParse::Bad;
    bool ok = false;
    out.status = statusParts[1].toInt(&ok);
    if (!ok || out.status < 100 || out.status > 999)
        return HttpParse::Bad;
    std::optional<qint64> length;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // A colon at position 0 or none at all (an empty name or not a header) skips the line.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            const qint64 n = value.toLongLong(&ok);
            if (!ok || n < 0)
                return HttpParse::Bad;
            length = n;
        } else if (name == "transfer-encoding" && value.toLower().contains("chunked")) {
            chunked = true;
        }
    }
    const QByteArray rest = raw.mid(headEnd + 4);
    // Chunked encoding is checked first, so it wins over any Content-Length in the same head.
    if (chunked) {
        QByteArray body;
        qsizetype pos = 0;
        for (;;) {
            const qsizetype eol = rest.indexOf("\r\n", pos);
            if (eol < 0)
                return closed ? HttpParse::Bad : HttpParse::Incomplete;
            QByteArray sizeText = rest.mid(pos, eol - pos);
            if (const qsizetype semi = sizeText.indexOf(';'); semi >= 0)
                sizeText.truncate(semi);
            // Chunk extensions after ';' are dropped and the size is read as hexadecimal: "1a;x=y"
            // gives 26.
            const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0 || size > kMaxAnswer)
                return HttpParse::Bad;
            // The zero-size chunk ends the body at once; nothing after it is read.
            if (size == 0) {
                out.body = body;
                return HttpParse::Complete;
            }
            // A chunk needs its size line, CRLF, the data and two more bytes: with eol 2 and size
            // 26 the rest must hold at least 2+2+26+2 = 32 bytes.
            if (rest.size() < eol + 2 + size + 2)
                return closed ? HttpParse::Bad : HttpParse::Incomplete;
            body += rest.mid(eol + 2, size);
            pos = eol + 2 + size + 2;
        }
    }
    if (length) {
        if (rest.size() < *length)
            return closed ? HttpParse::Bad : HttpParse::Incomplete;
        // Bytes beyond Content-Length are ignored.
        out.body = rest.left(*length);
        return HttpParse::Complete;
    }
    // With neither a length nor chunks, the body runs until the peer closes.
    if (!closed)
        return HttpParse::Incomplete;
    out.body = rest;
    return HttpParse::Complete;
}

std::optional<nlohmann::ordered_json> controlAnswer(const HttpResponse& response) {
    if (response.status != 200)
        return std::nullopt;
    // The whole body is decoded in one call, so any invalid UTF-8 sequence sets hasError.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(response.body);
    if (decoder.hasError())
        return std::nullopt;
    // With exceptions off, nlohmann returns a discarded value on a syntax error instead of
    // throwing.
    auto parsed = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    // A valid non-object such as "[1,2]" yields {} rather than none.
    if (!parsed.is_object())
        return nlohmann::ordered_json::object();
    return parsed;
}

QCoro::Task<std::optional<nlohmann::ordered_json>> controlGet(quint16 port, QString path, QString secret,
                                                              ControlLimits limits) {
    // The unique_ptr destroys the socket on every co_return, including early failures.
    auto socket = std::make_unique<QTcpSocket>();
    if (!co_await qCoro(socket.get()).connectToHost(QHostAddress(QHostAddress::LocalHost), port,
                                                    QIODevice::ReadWrite, limits.connect))
        co_return std::nullopt;
    // "Connection: close" asks the server to end the connection, which is what ends a body without
    // a length.
    const QByteArray request = "GET " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                               "\r\nauthorization: Bearer " + secret.toUtf8() +
                               "\r\nAccept: application/json\r\nConnection: close\r\n\r\n";
    socket->write(request);
    if (!co_await qCoro(socket.get()).waitForReadyRead(limits.firstByte))
        co_return std::nullopt;
    QByteArray raw;
    HttpResponse response;
    for (;;) {
        raw += socket->readAll();
        if (raw.size() > kMaxAnswer)
            co_return std::nullopt;
        // Counts as closed only when disconnected and nothing is left buffered, so the last bytes
        // are still parsed first.
        const bool closed = socket->state() != QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0;
        const HttpParse state = parseHttpResponse(raw, closed, response);
        if (state == HttpParse::Bad)
            co_return std::nullopt;
        if (state == HttpParse::Complete)
            break;
        if (closed)
            co_return std::nullopt;
        // On timeout or close, whatever arrived is collected; a socket still connected means a
        // stall and fails, otherwise the loop parses again with closed set.
        if (!co_await qCoro(socket.get()).waitForReadyRead(limits.stall)) {
            // Either the peer closed (a body that runs to the end of the connection) or it stalled.
            raw += socket->readAll();
            if (socket->state() == QAbstractSocket::ConnectedState)
                co_return std::nullopt;
        }
    }
    // The response is complete, so any unread bytes are discarded by aborting.
    socket->abort();
    co_return controlAnswer(response);
}

} // namespace tirvex
