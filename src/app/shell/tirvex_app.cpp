// The root object: first-screen choice and the language-keyed rebuild.
#include "shell/tirvex_app.h"
#include "i18n/i18n.h"
#include "shell/app_version.h"
#include "store/store.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>

namespace tirvex {

// The locale is applied before any view reads the properties. On a language change it is applied
// again before generation grows and rebuilt fires, so the rebuilt views read the new locale and
// direction.
TirvexApp::TirvexApp() {
    applyLocale();
    connect(&I18n::instance(), &I18n::changed, this, [this] {
        applyLocale();
        ++_generation;
        emit rebuilt();
    });
}

TirvexApp& TirvexApp::instance() {
    static TirvexApp* self = new TirvexApp;
    return *self;
}

TirvexApp* TirvexApp::create(QQmlEngine*, QJSEngine*) {
    // Same ownership rule as the theme singleton: QML must not delete the shared instance.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void TirvexApp::applyLocale() {
    QLocale::setDefault(QLocale(localeName()));
    // When no QGuiApplication exists yet, only the default locale is set, and the layout direction
    // waits for the next language change.
    if (qGuiApp)
        QGuiApplication::setLayoutDirection(rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

QString TirvexApp::firstPage() const {
    // Also gives "welcome" before setStore is called, while the store is still null.
    if (!_store || !_store->loggedIn() || !_store->payload())
        return QStringLiteral("welcome");
    return QStringLiteral("home");
}

bool TirvexApp::english() const { return I18n::instance().english(); }

QString TirvexApp::title() const { return QString::fromLatin1(kAppTitle); }

QString TirvexApp::version() const { return QString::fromLatin1(kAppVersion); }

} // namespace tirvex
