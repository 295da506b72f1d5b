// The panel client's error.
#include "panel/api_exception.h"
#include "i18n/tr.h"

namespace tirvex {

ApiException::ApiException(QString code, QString text)
    : _code(std::move(code)), _text(std::move(text)), _utf8(_text.toUtf8()) {}

// The text is translated at each call, not when the error is made.
QString ApiException::message() const { return tirvex::tr(_text); }

bool ApiException::isAuthError() const { return _code == QLatin1String("invalid_credential"); }

bool ApiException::isKicked() const { return _code == QLatin1String("kicked"); }

// Both an app block and a device block count as blocked.
bool ApiException::isBlocked() const {
    return _code == QLatin1String("app_blocked") || _code == QLatin1String("device_blocked");
}

} // namespace tirvex
