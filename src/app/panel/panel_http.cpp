// One exchange with the panel over QNetworkAccessManager.
#include "panel/panel_http.h"
#include "i18n/tr.h"
#include "panel/api_exception.h"
#include "panel/panel_config.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <qcoro/qcoronetworkreply.h>

namespace tirvex {

namespace {

constexpr const char* kTooLarge = "tirvexTooLarge";
// A request whose answer is no longer awaited still ends after this much silence.
constexpr std::chrono::milliseconds kLateAnswerGrace{60'000};

// Errors Qt reports for an HTTP error status: the answer itself arrived and is read normally.
bool isHttpStatusError(QNetworkReply::NetworkError e) {
    switch (e) {
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return true;
    default:
        return false;
    }
}

// The connection could not be made, or broke.
bool isSocketError(QNetworkReply::NetworkError e) {
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

[[noreturn]] void throwNetwork(const QString& persian) {
    throw ApiException(QString::fromLatin1(ApiException::kNetwork), tirvex::tr(persian));
}

// Aborts the reply as soon as its body (announced or received) passes the cap.
void capAnswer(QNetworkReply* reply) {
    auto check = [reply] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        const bool over = (announced.isValid() && announced.toLongLong() > kPanelAnswerCap) ||
                          reply->bytesAvailable() > kPanelAnswerCap;
        if (over && !reply->property(kTooLarge).toBool()) {
            reply->setProperty(kTooLarge, true);
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, check);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, check);
}

} // namespace

void throwBadResponse(int status) {
    const QString text = status == 404
        ? QStringLiteral("آدرس سرور اشتباه است یا اپ روی این پنل فعال نیست.")
        : QStringLiteral("پاسخ نامعتبر از سرور (") + QString::number(status) + QStringLiteral(").");
    throw ApiException(QString::fromLatin1(ApiException::kBadResponse), tirvex::tr(text));
}

QCoro::Task<HttpAnswer> panelExchange(HttpMethod method, QUrl url, QByteArray body,
                                      std::chrono::milliseconds timeout) {
    // A manager of its own per call: no connection is shared with any other request.
    auto* manager = new QNetworkAccessManager;
    QNetworkRequest request(url);
    request.setSslConfiguration(panelTlsConfiguration());
    request.setTransferTimeout(static_cast<int>((timeout + kLateAnswerGrace).count()));
    // Redirects: followed for GET when they stay as safe; a redirected POST is not replayed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         method == HttpMethod::Get ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                   : QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = nullptr;
    if (method == HttpMethod::Get) {
        reply = manager->get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        reply = manager->post(request, body);
    }
    capAnswer(reply);
    QPointer<QNetworkReply> guard(reply);

    const bool finished = co_await qCoro(reply).waitForFinished(timeout);
    if (!finished) {
        // Let the request run out on its own; whatever it brings is thrown away with the manager.
        if (guard && !guard->isFinished())
            QObject::connect(guard.data(), &QNetworkReply::finished, manager, &QObject::deleteLater);
        else
            manager->deleteLater();
        throwNetwork(QStringLiteral("پاسخی از سرور نرسید؛ اینترنت را بررسی کنید."));
    }
    manager->deleteLater();
    if (!guard)
        throwNetwork(QStringLiteral("اتصال به سرور برقرار نشد."));

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    if (reply->property(kTooLarge).toBool())
        throwBadResponse(status);
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError && !(statusAttr.isValid() && isHttpStatusError(error))) {
        if (isSocketError(error))
            throwNetwork(QStringLiteral("اتصال به سرور برقرار نشد؛ اینترنت را بررسی کنید."));
        if (error == QNetworkReply::SslHandshakeFailedError)
            throwNetwork(QStringLiteral("اتصال امن به سرور برقرار نشد."));
        throwNetwork(QStringLiteral("اتصال به سرور برقرار نشد."));
    }
    HttpAnswer answer;
    answer.status = status;
    answer.body = reply->readAll();
    if (answer.body.size() > kPanelAnswerCap)
        throwBadResponse(status);
    co_return answer;
}

} // namespace tirvex
