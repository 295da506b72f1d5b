// ApiException: the one error of the panel client, with a machine code and a message ready to show.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace tirvex {

class ApiException : public std::exception {
public:
    // Codes produced by the transport itself; every other code is the panel's own.
    static constexpr const char* kNetwork = "network";
    static constexpr const char* kBadResponse = "bad_response";

    // `text` is stored as given (callers pass it through tr already).
    ApiException(QString code, QString text);

    const QString& code() const { return _code; }
    // The text as it was stored when the error was made.
    const QString& text() const { return _text; }
    // The stored text translated again, so it follows a language switch made since.
    QString message() const;

    bool isAuthError() const;
    bool isKicked() const;
    bool isBlocked() const;

    // The stored text in UTF-8 (what() must not depend on the language in force at the time).
    const char* what() const noexcept override { return _utf8.constData(); }

private:
    QString _code;
    QString _text;
    QByteArray _utf8;
};

} // namespace tirvex
