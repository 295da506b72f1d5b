// One HTTP(S) exchange with the panel: a fresh connection, a time-out, a size cap, and every
// transport failure turned into ApiException "network".
#pragma once

#include <QByteArray>
#include <QUrl>
#include <chrono>
#include <qcoro/qcorotask.h>

namespace tirvex {

enum class HttpMethod { Get, Post };

// What came back: the HTTP status and the whole body (whatever the status).
struct HttpAnswer {
    int status = 0;
    QByteArray body;
};

// Bodies larger than this are refused ("bad_response"): no panel answer comes near it.
inline constexpr qint64 kPanelAnswerCap = 32 * 1024 * 1024;

// Sends one request on a connection of its own and waits at most `timeout` for the answer.
// A time-out does not cancel the request; its late answer is dropped unread.
// Raises ApiException "network" for the time-out and for transport failures, and
// "bad_response" when the body passes kPanelAnswerCap.
QCoro::Task<HttpAnswer> panelExchange(HttpMethod method, QUrl url, QByteArray body,
                                      std::chrono::milliseconds timeout);

// The "bad_response" error for a body that is no JSON object, by HTTP status.
[[noreturn]] void throwBadResponse(int status);

} // namespace tirvex
