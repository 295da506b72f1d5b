// The sing-box core's local control port: the per-process secrets and a minimal HTTP/1.1 client.
#pragma once

#include "tunnel/tunnel_secrets.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tirvex {

// The control port's bearer secret: 32 hexadecimal digits, made once per process.
QString controlSecret();
// User name and password of the SOCKS hop between the two cores, made once per process.
const SocksCredentials& socksCredentials();

// A parsed HTTP response.
struct HttpResponse {
    int status = 0;
    QByteArray body; // de-chunked
};
enum class HttpParse { Incomplete, Complete, Bad };
// Parses the bytes received so far. `closed` says the peer has closed the connection, which ends
// a body that has neither a length nor chunks.
HttpParse parseHttpResponse(const QByteArray& raw, bool closed, HttpResponse& out);
// The JSON object of a control-port answer: status 200, strict UTF-8, JSON; a JSON value that is
// not an object counts as an empty object. None otherwise.
std::optional<nlohmann::ordered_json> controlAnswer(const HttpResponse& response);

// Time limits of one control-port request.
struct ControlLimits {
    std::chrono::milliseconds connect{1000};
    std::chrono::milliseconds firstByte{2000};
    // A silent peer in the middle of a body is given up after this long.
    std::chrono::milliseconds stall{10000};
};

// One GET of `path` on 127.0.0.1:port with "authorization: Bearer <secret>"; the answer's object
// or none on any failure. The connection is closed afterwards.
QCoro::Task<std::optional<nlohmann::ordered_json>> controlGet(quint16 port, QString path, QString secret,
                                                              ControlLimits limits = {});

} // namespace tirvex
