// Signing in with a subscription code: the panel's service action in login mode, the saved
// credential, then the home page.
#include "screens/login/login_controller.h"
#include "i18n/tr.h"
#include "panel/panel_api.h"
#include "store/store.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPointer>
#include <QTimer>

namespace tirvex {

namespace {
// Texts are made here, outside the coroutines (GCC 12 cannot compile QStringLiteral there).
QString addressMissingText() { return QStringLiteral("آدرس سرور را وارد کنید."); }
QString enterSuffix() { return QStringLiteral(" را وارد کنید."); }
QString unexpectedPrefix() { return QStringLiteral("خطای غیرمنتظره: "); }

void hideKeyboard() {
    if (QInputMethod* im = QGuiApplication::inputMethod())
        im->hide();
}
} // namespace

LoginController::LoginController(QObject* parent) : QObject(parent) {}

void LoginController::setDeps(const PageDeps& deps) {
    _deps = deps;
    _depsSet = true;
}

void LoginController::setPrefill(const QString& value) {
    if (_prefill == value)
        return;
    _prefill = value;
    emit prefillChanged();
}

void LoginController::setEmailOffered(bool value) {
    if (_emailOffered == value)
        return;
    _emailOffered = value;
    emit emailOfferedChanged();
    emit infoChanged(); // emailRecover follows it
}

void LoginController::setCode(const QString& value) {
    if (_code == value)
        return;
    _code = value;
    emit codeChanged();
}

QString LoginController::title() const {
    if (_info && !_info->title.isEmpty())
        return _info->title;
    return QStringLiteral("Tirvex VPN");
}

QString LoginController::fieldLabel() const {
    if (_info && !_info->loginLabel.isEmpty())
        return _info->loginLabel;
    return QStringLiteral("نام کاربری یا رمز اشتراک");
}

void LoginController::componentComplete() {
    if (!_depsSet)
        setDeps(PageDeps::standard());
    setMessage({});
    _loadInfo();
    if (!_prefill.isEmpty()) {
        setCode(_prefill);
        // Submitted once the page is up, from the event loop rather than from inside its creation.
        QTimer::singleShot(0, this, [this] { _submit(); });
    }
}

void LoginController::setBusy(bool value) {
    if (_busy == value)
        return;
    _busy = value;
    emit busyChanged();
}

void LoginController::setMessage(const QString& value) {
    if (_message == value)
        return;
    _message = value;
    emit messageChanged();
}

QCoro::Task<> LoginController::_loadInfo() {
    QPointer<LoginController> self(this);
    const PanelApi panel = _deps.store ? PanelApi::forStore(*_deps.store) : PanelApi(PanelApi::defaultBase());
    try {
        const LoginInfo info = co_await panel.info();
        if (!self)
            co_return;
        _info = info;
        emit infoChanged();
    } catch (const std::exception&) {
        // Without the information the page keeps its default label, title and hint.
    }
}

QCoro::Task<> LoginController::_submit() {
    // One sign-in at a time: the button is disabled meanwhile, the keyboard's submit is ignored.
    if (_busy)
        co_return;
    QPointer<LoginController> self(this);
    const PanelApi panel = _deps.store ? PanelApi::forStore(*_deps.store) : PanelApi(PanelApi::defaultBase());
    const QString code = _code.trimmed();
    if (panel.base().isEmpty()) {
        setMessage(tirvex::tr(addressMissingText()));
        co_return;
    }
    if (code.isEmpty()) {
        setMessage(tirvex::tr(fieldLabel() + enterSuffix()));
        co_return;
    }
    hideKeyboard();
    setBusy(true);
    setMessage({});
    Store* store = _deps.store;
    NavigatorPort* navigator = _deps.ports.navigator;
    try {
        const Payload payload = co_await panel.service(code, true);
        // The panel's own spelling of the code is the one to keep, when it sends one.
        const QString credential = payload.app.code.isEmpty() ? code : payload.app.code;
        if (!store)
            throw StoreError("no store to keep the sign-in");
        store->saveLogin(credential, payload);
        // Leaving the page meanwhile keeps the sign-in but goes nowhere.
        if (self && navigator)
            navigator->replaceAll(homePageRequest(false));
    } catch (const ApiException& e) {
        if (self)
            setMessage(e.message());
    } catch (const std::exception& e) {
        if (self)
            setMessage(tirvex::tr(unexpectedPrefix() + QString::fromUtf8(e.what())));
    }
    if (self)
        setBusy(false);
}

} // namespace tirvex
