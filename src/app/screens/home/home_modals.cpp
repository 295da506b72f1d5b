// HomeController: the inactive-service modal, renewing through the shop, the renewal dialog,
// a pending invoice and joining the messaging bot.
#include "screens/home/home_controller.h"

#include "i18n/tr.h"
#include "screens/home/tunnel_port.h"
#include "shell/theme.h"
#include "store/store.h"
#include "ui/dialogs.h"
#include "ui/ui_kit.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tirvex {

namespace {

// Chooses the icon name for the inactive modal from the service's status reason. "expired" and
// "quota" each get their own icon; any other reason, including an empty one, falls back to
// "block".
QString inactiveIcon(const QString& reason) {
    if (reason == QLatin1String("expired"))
        return QStringLiteral("event_busy");
    if (reason == QLatin1String("quota"))
        return QStringLiteral("data_usage");
    return QStringLiteral("block");
}

// Two flows push this same shop page: the buy path of the inactive modal and _renew. They differ
// only in the properties they pass with it.
QUrl shopPage() { return qmlUrl(QStringLiteral("screens/shop/ShopPage.qml")); }

} // namespace

// Shows the centred inactive-service modal and acts on the string it resolves with. "renew" runs
// the renewal flow and "buy" opens the shop for a new purchase. Any other result, such as a
// dismissal, ends the coroutine. Without a modal port nothing is shown at all.
QCoro::Task<> HomeController::_showInactive() {
    if (!_deps.ports.modals)
        co_return;
    // The QPointer becomes null if the controller is destroyed while the modal is open. Every
    // resume after a co_await checks it before touching members.
    QPointer<HomeController> self(this);
    // A local copy of the app metadata. The buy branch after the await uses the same wallet value
    // that decided which buttons the modal offered.
    const AppMeta app = _payload.app;
    const QString body =
        _payload.service.disabledReasonText() + QStringLiteral(".\n") +
        (app.shop ? QStringLiteral("برای اتصال دوباره، همین اشتراک را تمدید کنید یا یک اشتراک تازه بخرید.")
                  : QStringLiteral("برای تمدید با پشتیبانی تماس بگیرید."));
    ModalRequest request;
    request.content = qmlUrl(QStringLiteral("screens/home/InactiveModal.qml"));
    request.properties = {
        {QStringLiteral("icon"), inactiveIcon(_payload.service.statusReason)},
        {QStringLiteral("message"), tirvex::tr(body)},
        {QStringLiteral("offerRenew"), app.shop && app.renewBlocker.isEmpty()},
        {QStringLiteral("offerBuy"), app.shop},
        {QStringLiteral("shopReady"), UiKit::instance().hasQml(QStringLiteral("ShopPage"))},
        {QStringLiteral("support"), app.support},
    };
    const QVariant choice = co_await _deps.ports.modals->showCenterModal(request);
    if (!self)
        co_return;
    if (choice.toString() == QLatin1String("renew")) {
        co_await _renew();
    } else if (choice.toString() == QLatin1String("buy") && _deps.ports.navigator) {
        // A missing credential is passed as an invalid QVariant, so the page receives the key with
        // no value.
        const auto cred = credential();
        PageRequest shop{shopPage(),
                         {{QStringLiteral("wallet"), app.wallet},
                          {QStringLiteral("walletCredential"), cred ? QVariant(*cred) : QVariant()}}};
        co_await _deps.ports.navigator->push(shop);
    }
}

QCoro::Task<> HomeController::_renew() {
    if (!_deps.ports.navigator)
        co_return;
    QPointer<HomeController> self(this);
    // Read before the shop opens. A still-usable service means a purchase is reserved rather than
    // applied at once. The flag picks the note shown in the shop and, later, the title and icon of
    // the done dialog.
    const bool usable = _payload.service.isUsable();
    // Also read before the shop opens. When a blocker was set at the start, one more forced
    // refresh runs after the purchase is handled, whether or not anything was paid.
    const bool hadBlocker = !_payload.app.renewBlocker.isEmpty();
    const auto cred = credential();
    const QString note =
        usable ? QStringLiteral("اشتراک فعلی شما هنوز فعال است؛ پلن جدید «رزرو» میشود و بعد از تمام شدن حجم یا "
                                "زمان فعلی خودکار فعال میشود.")
               : QStringLiteral("اشتراک شما تمام شده؛ با پرداخت، همان لحظه تمدید میشود.");
    PageRequest shop{shopPage(),
                     {{QStringLiteral("renewCredential"), cred ? QVariant(*cred) : QVariant()},
                      {QStringLiteral("wallet"), _payload.app.wallet},
                      {QStringLiteral("note"), tirvex::tr(note)}}};
    const QVariant result = co_await _deps.ports.navigator->push(shop);
    if (!self)
        co_return;
    // The shop's result is read with toBool(), so an invalid result from a dismissed page counts
    // as unpaid.
    co_await afterPurchase(result.toBool(), usable);
    if (self && hadBlocker)
        co_await _refresh(true);
}

// Calls notify() first, so the view redraws even when nothing was paid. On payment it forces a
// refresh and then shows the done dialog. The dialog is skipped if the controller was destroyed
// during the refresh.
QCoro::Task<> HomeController::afterPurchase(bool paid, bool reserved) {
    QPointer<HomeController> self(this);
    notify();
    if (!paid)
        co_return;
    co_await _refresh(true);
    if (self)
        co_await _renewDone(reserved);
}

QCoro::Task<> HomeController::_renewDone(bool reserved) {
    if (!_deps.dialogs)
        co_return;
    // A single primary action. The dialog offers no second choice, and its result is not read.
    const QList<DialogAction> actions{DialogAction{QStringLiteral("عالی"), true, BtnKind::Primary, {}}};
    // reserved switches the icon, title and message together. Both variants use the success colour
    // of the palette.
    const QString icon = reserved ? QStringLiteral("bookmark_added") : QStringLiteral("check_circle");
    const QString title = reserved ? QStringLiteral("تمدید رزرو شد") : QStringLiteral("تمدید انجام شد");
    DialogContent content;
    content.message = reserved ? QStringLiteral("پلن جدید ثبت شد و بعد از تمام شدن حجم یا زمان اشتراک فعلی، خودکار "
                                                "فعال میشود.")
                               : QStringLiteral("اشتراک شما تمدید شد و آمادهی اتصال است.");
    const QColor tone = nc().success;
    co_await _deps.dialogs->showAppDialog(actions, icon, title, tone, content);
}

// The order code is taken by value because a coroutine must own its arguments across suspensions.
QCoro::Task<> HomeController::_openOrder(QString code) {
    if (!_deps.ports.navigator)
        co_return;
    QPointer<HomeController> self(this);
    PageRequest pay{qmlUrl(QStringLiteral("screens/pay/PayPage.qml")), {{QStringLiteral("code"), code}}};
    const QVariant result = co_await _deps.ports.navigator->push(pay);
    // A paid pending order is treated as applied immediately, so reserved is always false here.
    if (self)
        co_await afterPurchase(result.toBool(), false);
}

// Asks in a modal first; only a true result goes on. The bot link is then opened through the
// tunnel port. If opening fails, the link is copied to the clipboard and a snack reports it.
QCoro::Task<> HomeController::_syncBot() {
    if (!_deps.ports.modals)
        co_return;
    QPointer<HomeController> self(this);
    ModalRequest request;
    request.content = qmlUrl(QStringLiteral("screens/home/SyncBotModal.qml"));
    const QVariant choice = co_await _deps.ports.modals->showCenterModal(request);
    if (!self || !choice.toBool())
        co_return;
    const QString link = _payload.app.botLink;
    const bool opened = co_await _deps.tunnel->openUrl(link);
    if (!self || opened)
        co_return;
    // clipboard() can return null, and then only the snack is shown.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(link);
    _snack(tirvex::tr(QStringLiteral("تلگرام باز نشد؛ لینک کپی شد.")));
}

// The public entry point for renewal. When a blocker is set, its text is shown as a snack with the
// second flag true, and the shop never opens.
void HomeController::renew() {
    if (!_payload.app.renewBlocker.isEmpty()) {
        _snack(_payload.app.renewBlocker, true);
        return;
    }
    // detach starts the coroutine without the caller waiting for it.
    detach(_renew());
}

void HomeController::syncBot() { detach(_syncBot()); }

// Only a present, non-empty code opens the pay page. view() applies the same test when it sets
// "pendingOrder".
void HomeController::openPendingOrder() {
    if (const auto code = _deps.store->pendingOrder(); code && !code->isEmpty())
        detach(_openOrder(*code));
}

// Flips whether the reserve section is open. Only local state changes and notify redraws; nothing
// is stored.
void HomeController::toggleReserve() {
    _reserveOpen = !_reserveOpen;
    notify();
}

} // namespace tirvex
