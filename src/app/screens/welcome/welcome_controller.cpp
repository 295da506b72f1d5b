// The welcome page's work: silent restore, sign-in information, trial and restore behind the
// connect button, the invite offer and where each of them leads.
#include "screens/welcome/welcome_controller.h"
#include "i18n/tr.h"
#include "panel/panel_api.h"
#include "shell/theme.h"
#include "store/store.h"
#include "tunnel/vpn.h"
#include "ui/dialogs.h"

#include <QPointer>
#include <QVariantMap>

namespace tirvex {

namespace {

// Texts and requests are made here, outside the coroutines (GCC 12 cannot compile QStringLiteral
// in a coroutine body, nor temporaries that live across a suspension).
QString permissionText() { return QStringLiteral("برای اتصال باید اجازهی ساخت VPN را بدهید."); }
// Shown as a snack when there is no trial, no earlier account could be used and the panel offers a
// shop.
QString noSubscriptionText() { return QStringLiteral("اشتراک فعالی ندارید"); }
QString refDoneTitle() { return QStringLiteral("ثبت شد"); }
QString celebrationIcon() { return QStringLiteral("celebration"); }

// _enterRef treats the sheet's result as the text to show; an invalid or empty result means the
// sheet closed without a code.
ModalRequest refSheetRequest() {
    ModalRequest r;
    r.content = qmlUrl(QStringLiteral("screens/welcome/RefCodeSheet.qml"));
    return r;
}

} // namespace

WelcomeController::WelcomeController(QObject* parent) : QObject(parent) {}

void WelcomeController::setDeps(const PageDeps& deps) {
    _deps = deps;
    _depsSet = true;
}

void WelcomeController::setAutoRestore(bool value) {
    if (_autoRestore == value)
        return;
    _autoRestore = value;
    emit autoRestoreChanged();
}

void WelcomeController::setNotice(const QString& value) {
    if (_notice == value)
        return;
    _notice = value;
    emit noticeChanged();
}

QString WelcomeController::title() const {
    if (_info && !_info->title.isEmpty())
        return _info->title;
    return QStringLiteral("Tirvex VPN");
}

// Empty both when there is no store and when the store holds no order.
QString WelcomeController::pendingOrder() const {
    if (!_deps.store)
        return {};
    return _deps.store->pendingOrder().value_or(QString());
}

// Dependencies come first, so the store connection and api() use the chosen store; the notice is
// set before _load, which skips the silent restore when a notice is present.
void WelcomeController::componentComplete() {
    if (!_depsSet)
        setDeps(PageDeps::standard());
    if (_deps.store) {
        // valueChanged fires for any key; only the pending-order key re-notifies the property, and
        // the lambda's connection ends with this controller.
        connect(_deps.store, &Store::valueChanged, this, [this](const QString& key) {
            if (key == QLatin1String(Store::Key::pendingOrder))
                emit pendingOrderChanged();
        });
    }
    // An empty notice clears the message; a non-empty one is translated before it is shown.
    setMessage(_notice.isEmpty() ? QString() : tirvex::tr(_notice));
    _load();
}

// Built fresh on each call: the store's panel address, else the default base.
PanelApi WelcomeController::api() const {
    return _deps.store ? PanelApi::forStore(*_deps.store) : PanelApi(PanelApi::defaultBase());
}

void WelcomeController::setLoading(bool value) {
    if (_loading == value)
        return;
    _loading = value;
    emit loadingChanged();
}

void WelcomeController::setBusy(bool value) {
    if (_busy == value)
        return;
    _busy = value;
    emit busyChanged();
}

void WelcomeController::setMessage(const QString& value) {
    if (_message == value)
        return;
    _message = value;
    emit messageChanged();
}

void WelcomeController::setInfo(const LoginInfo& info) {
    _info = info;
    emit infoChanged();
}

// Exceptions from saveLogin are not caught here; the try blocks of _load and _connect catch them
// as std::exception.
bool WelcomeController::saveSignIn(const QString& credential, const Payload& payload) {
    if (!_deps.store) {
        qWarning("welcome page: no store to keep the sign-in");
        return false;
    }
    _deps.store->saveLogin(credential, payload);
    return true;
}

// Runs restore (optional), then info, then background configuration, then the invite check;
// _loading starts true, so the page shows loading before this first runs.
QCoro::Task<> WelcomeController::_load() {
    QPointer<WelcomeController> self(this);
    setLoading(true);
    const PanelApi panel = api();
    try {
        // For example, welcomePageRequest(true) restores silently, while welcomePageRequest(true,
        // "text") goes straight to the sign-in information.
        if (_notice.isEmpty() && _autoRestore) {
            // A device the panel knows goes straight home; a failed restore is silent.
            std::optional<SignIn> restored;
            try {
                // Only panel errors are swallowed; any other exception reaches the outer catch and
                // ends the load without information.
                restored = co_await panel.restore();
            } catch (const ApiException&) {
            }
            if (!self)
                co_return;
            // When the restore worked but the store refused it, the page stays here with loading
            // off and no sign-in information.
            if (restored) {
                if (saveSignIn(restored->credential, restored->payload))
                    _goHome(false);
                // _goHome may have replaced the page and destroyed this controller, so self is
                // checked again.
                if (self)
                    setLoading(false);
                co_return;
            }
        }
        // Reached after no restore was tried or the restore found nothing.
        const LoginInfo info = co_await panel.info();
        const QVariant apiUrl = panel.apiUrl();
        const QVariant device = panelDeviceRecord();
        // The background service gets the panel address and device record with an empty
        // credential, since no sign-in exists yet.
        Vpn::bgConfigure(apiUrl, QVariant(), device);
        if (!self)
            co_return;
        setInfo(info);
        // The update offer of the sign-in information is left to the update prompt.
        _checkRef();
    } catch (const ApiException& e) {
        // A panel error becomes the banner message; reload() runs this whole load again.
        if (self)
            setMessage(e.message());
    } catch (const std::exception& e) {
        // Not a panel answer (the store could not be written, ...): the load ends, nothing is shown.
        qWarning("welcome page: loading failed: %s", e.what());
    }
    if (self)
        setLoading(false);
}

// The tile appears at most until _hideRef marks the prompt done in the store; it needs referral
// enabled in the information and a store.
QCoro::Task<> WelcomeController::_checkRef() {
    QPointer<WelcomeController> self(this);
    if (!_info || !_info->referral || !_deps.store || _deps.store->refPromptDone())
        co_return;
    const PanelApi panel = api();
    const QString hw = Vpn::hw();
    try {
        const RefInfo ref = co_await panel.refInfo(hw);
        // The panel must both enable invites and accept a code from this device; _showRef avoids a
        // repeated signal.
        if (self && ref.enabled && ref.canApply && !_showRef) {
            _showRef = true;
            emit showRefChanged();
        }
    } catch (const ApiException&) {
        // The offer is optional: without an answer it is simply not shown.
    }
}

// With a trial offered: permission, then the trial. Without one, or with no information loaded:
// restore an earlier account, else the login page or a snack.
QCoro::Task<> WelcomeController::_connect() {
    if (_busy)
        co_return;
    QPointer<WelcomeController> self(this);
    const PanelApi panel = api();
    // Absent information, as after a failed load, takes the no-trial path.
    if (!_info || !_info->trial) {
        // No trial: an earlier account of this device, else the sign-in page.
        setBusy(true);
        try {
            const std::optional<SignIn> restored = co_await panel.restore();
            if (!self)
                co_return;
            // A restored account is used only when the VPN permission is granted; a refusal falls
            // through to the login page or the snack below.
            if (restored && Vpn::prepare()) {
                if (saveSignIn(restored->credential, restored->payload))
                    _goHome(true);
                if (self)
                    setBusy(false);
                co_return;
            }
        } catch (const ApiException&) {
        } catch (const std::exception& e) {
            qWarning("welcome page: restore failed: %s", e.what());
        }
        if (!self)
            co_return;
        setBusy(false);
        // No information, or no shop: the login page is pushed; with a shop, only a snack is
        // shown, and only if that port exists.
        if (!_info || !_info->shop) {
            _openLogin();
        } else if (_deps.ports.snacks) {
            // Buying is the way on from here; until the shop is part of the program the page says
            // why nothing connects.
            _deps.ports.snacks->showSnack(SnackRequest::of(tirvex::tr(noSubscriptionText()), true));
        }
        co_return;
    }

    // Permission is asked before busy is set, so a refusal shows the text without any panel call.
    if (!Vpn::prepare()) {
        setMessage(tirvex::tr(permissionText()));
        co_return;
    }
    setBusy(true);
    setMessage({});
    try {
        const SignIn signIn = co_await panel.trial();
        if (!self)
            co_return;
        if (saveSignIn(signIn.credential, signIn.payload))
            _goHome(true);
    } catch (const ApiException& e) {
        // The new _load refreshes trialOffered; it also tries a silent restore again when
        // autoRestore is set and there is no notice.
        if (self) {
            setMessage(e.message());
            // The trial may be gone now: show what the panel offers instead.
            _load();
        }
    } catch (const std::exception& e) {
        // Other failures are only logged; the message stays cleared.
        qWarning("welcome page: trial failed: %s", e.what());
    }
    if (self)
        setBusy(false);
}

// The offer is closed first, so a visible tile is marked done in the store before the page is
// replaced.
void WelcomeController::_goHome(bool autoConnect) {
    _hideRef();
    if (_deps.ports.navigator)
        _deps.ports.navigator->replaceAll(homePageRequest(autoConnect));
}

// Does nothing while the tile is hidden, so the store is marked only once the offer has been
// shown.
void WelcomeController::_hideRef() {
    if (!_showRef)
        return;
    _showRef = false;
    emit showRefChanged();
    if (_deps.store)
        _deps.store->setRefPromptDone();
}

// Awaits the sheet, then shows its text in a success dialog; without a modal port nothing opens.
QCoro::Task<> WelcomeController::_enterRef() {
    QPointer<WelcomeController> self(this);
    ModalPort* modals = _deps.ports.modals;
    Dialogs* dialogs = _deps.dialogs;
    if (!modals)
        co_return;
    ModalRequest request = refSheetRequest();
    const QVariant result = co_await modals->showCenterModal(request);
    const QString text = result.isValid() ? result.toString() : QString();
    // A closed sheet or a destroyed controller ends here and leaves the offer visible.
    if (!self || text.isEmpty())
        co_return;
    _hideRef();
    if (!dialogs)
        co_return;
    // The dialog is awaited, so this task finishes only once the dialog closes.
    const QString icon = celebrationIcon();
    const QString title = refDoneTitle();
    const QColor tone = nc().success;
    co_await dialogs->infoDialog(icon, text, title, tone);
}

// The login page is pushed on top rather than replacing the stack as _goHome does, and it carries
// the information's email offer.
QCoro::Task<> WelcomeController::_openLogin() {
    NavigatorPort* navigator = _deps.ports.navigator;
    if (!navigator)
        co_return;
    PageRequest page = loginPageRequest(QString(), emailOffered());
    co_await navigator->push(page);
}

} // namespace tirvex
