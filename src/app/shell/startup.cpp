// The start-up sequence: clean up, exit hook, store, device identity, language, root, background work.
#include "shell/startup.h"
#include "i18n/apply_lang.h"
#include "panel/device_fields.h"
#include "panel/panel_api.h"
#include "panel/panel_config.h"
#include "screens/page_deps.h"
#include "shell/current_info.h"
#include "shell/exit_guard.h"
#include "shell/login_link.h"
#include "shell/theme.h"
#include "shell/tirvex_app.h"
#include "shell/tunnel_hooks.h"
#include "store/store.h"
#include "ui/ui.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <qcoro/qcorosignal.h>

namespace tirvex {

namespace {

std::unique_ptr<Store>& storeSlot() {
    static std::unique_ptr<Store> store;
    return store;
}

// The system text scale: the size a 100-unit font is drawn at, divided by 100.
double systemTextScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    const double dpi = screen->logicalDotsPerInch();
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

void registerFonts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    QDirIterator it(QStringLiteral(":/fonts"), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".ttf")) || path.endsWith(QLatin1String(".woff2")))
            QFontDatabase::addApplicationFont(path);
    }
}

// Pushes the login page pre-filled with the code (e-mail recovery not known to be offered); false
// while there is no screen tree to push it on.
bool openLoginPage(const QString& code) {
    Ui& ui = Ui::instance();
    if (!ui.host())
        return false;
    ui.push(loginPageRequest(code, false));
    return true;
}

QCoro::Task<> deliverAfterFirstFrame(QPointer<QQuickWindow> window, QString link) {
    if (!window)
        co_return;
    co_await qCoro(window.data(), &QQuickWindow::frameSwapped);
    if (Store* store = appStore())
        openLoginLink(*store, link, openLoginPage);
}

// Refreshes the sign-in information from the panel; any failure leaves the cached one in force.
QCoro::Task<> refreshInfo(QString base) {
    try {
        const LoginInfo info = co_await PanelApi(PanelApi::normalizeBase(base)).info();
        Store* store = appStore();
        if (!store)
            co_return;
        currentInfoRaw() = info.raw;
        try {
            store->setInfo(info.raw);
        } catch (const StoreError& e) {
            // The cache could not be written; the fresh information still applies to this run.
            qWarning().noquote() << "info cache:" << e.what();
        }
        applyLang(*store);
    } catch (const std::exception&) {
        // No network, a panel error or an answer that cannot be read: start-up goes on without it.
    }
}

} // namespace

void initToolkit(QQmlEngine* engine) {
    registerFonts();
    QFont font(QString::fromLatin1(kFontFamily));
    QGuiApplication::setFont(font);
    const ThemeData& theme = Theme::instance().data();
    QGuiApplication::setPalette(theme.palette());
    if (QQuickStyle::name().isEmpty())
        QQuickStyle::setStyle(QStringLiteral("Basic"));
    Theme::instance().setSystemTextScale(systemTextScale());
    if (engine)
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

Store* appStore() { return storeSlot().get(); }

QCoro::Task<bool> startApp(HostContext context) {
    QPointer<QQuickWindow> window(context.window);
    QQmlEngine* engine = context.engine;

    // 1. Toolkit binding.
    initToolkit(engine);
    // 2. Cores of an earlier run.
    co_await tunnelHooks().cleanup();
    if (!window)
        co_return false;
    // 3. Exit hook: closing the window waits for the tunnel to go down.
    new ExitGuard(window.data());
    // 4. Preferences.
    storeSlot() = Store::open(context.storePath.isEmpty() ? Store::defaultPath() : context.storePath);
    Store& store = *storeSlot();
    // 5. Device identity into the panel client's fields.
    const QMap<QString, QString> id = co_await tunnelHooks().device();
    panelDevice() = deviceFieldsFrom(id.value(QStringLiteral("id")), id.value(QStringLiteral("model")),
                                     id.value(QStringLiteral("os")), id.value(QStringLiteral("app_id")));
    // 6, 7. Cached sign-in information, then the language.
    // Only information that reads as a record counts: a damaged cache gives none.
    if (const auto info = store.info())
        currentInfoRaw() = info->raw;
    else
        currentInfoRaw().reset();
    applyLang(store);
    // 8. The root.
    TirvexApp::instance().setStore(&store);
    if (!window)
        co_return false;
    window->setColor(nc().bg);
    const QUrl rootUrl =
        context.rootUrl.isEmpty() ? QUrl(QStringLiteral("qrc:/qt/qml/Tirvex/shell/AppRoot.qml")) : context.rootUrl;
    QQmlComponent component(engine, rootUrl);
    QObject* rootObject = component.isReady() ? component.beginCreate(engine->rootContext()) : nullptr;
    auto* root = qobject_cast<QQuickItem*>(rootObject);
    if (!root) {
        if (component.isError())
            qWarning().noquote() << component.errorString();
        delete rootObject;
        co_return false;
    }
    root->setParentItem(window->contentItem());
    root->setParent(window.data());
    component.completeCreate();
    // 9. Fresh sign-in information in the background.
    if (const QString base = panelBaseOverride(store.baseUrl()); !base.isEmpty())
        refreshInfo(base);
    // 10, 11. Login links (this platform delivers none, the handling serves those that do).
    tunnelHooks().onLink([](const QString& link) {
        if (Store* s = appStore())
            openLoginLink(*s, link, openLoginPage);
    });
    if (const auto link = co_await tunnelHooks().takeLink(); link && window)
        deliverAfterFirstFrame(window, *link);
    co_return true;
}

} // namespace tirvex
