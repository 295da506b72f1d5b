// Login-link parsing and routing.
#include "shell/login_link.h"
#include "store/store.h"

#include <QUrl>
#include <QUrlQuery>

namespace tirvex {

// Lower-casing comes before the filter, so upper-case ASCII letters survive; every other
// character, non-ASCII letters and digits included, is dropped, and a code made only of symbols
// becomes empty.
QString normalizeCode(const QString& code) {
    QString out;
    const QString lower = code.toLower();
    out.reserve(lower.size());
    for (QChar ch : lower)
        if ((ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9'))
            out.append(ch);
    return out;
}

QString loginLinkCode(const QString& link) {
    // StrictMode rejects links that contain disallowed characters, and those links then give an
    // empty code.
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    return QUrlQuery(url).queryItemValue(QStringLiteral("c"), QUrl::FullyDecoded);
}

void openLoginLink(const Store& store, const QString& link, const std::function<bool(const QString&)>& openLogin) {
    const QString code = loginLinkCode(link);
    if (code.isEmpty())
        return;
    // Both sides are normalised only for this comparison, so the signed-in account's code written
    // with other case or separators also ends the handling here.
    if (store.loggedIn() && normalizeCode(store.credential().value_or(QString())) == normalizeCode(code))
        return;
    if (openLogin)
        openLogin(code);
}

} // namespace tirvex
