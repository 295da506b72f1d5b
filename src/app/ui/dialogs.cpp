// The standard dialog and the ready-made confirm, information and error dialogs.
#include "ui/dialogs.h"
#include "i18n/tr.h"
#include "shell/theme.h"

#include <QVariantList>

namespace tirvex {

namespace {
// Kept out of the coroutine bodies: GCC 12 cannot compile QStringLiteral inside a coroutine.
QString errorIcon() { return QStringLiteral("error"); }
QString gotIt() { return QStringLiteral("متوجه شدم"); }
// The single button carries an empty value, so pressing it completes the same way as dismissing.
QList<DialogAction> singleAction(const QString& label) { return {DialogAction{label, {}, BtnKind::Primary, {}}}; }
} // namespace

QCoro::Task<QVariant> Dialogs::showCenterModal(ModalRequest request) {
    // Whatever the port resolves with is passed through unchanged.
    QVariant value = co_await _modals->showCenterModal(std::move(request));
    co_return value;
}

ModalRequest Dialogs::appDialogRequest(const QList<DialogAction>& actions, const QString& icon, const QString& title,
                                       const QColor& tone, const DialogContent& content) {
    QVariantList list;
    for (const DialogAction& a : actions) {
        // Labels are translated when the request is built. The kind is sent as an int because QML
        // reads the enum by its number.
        list.append(QVariantMap{{QStringLiteral("label"), tr(a.label)},
                                {QStringLiteral("value"), a.value},
                                {QStringLiteral("kind"), static_cast<int>(a.kind)},
                                {QStringLiteral("icon"), a.confirmIcon}});
    }
    ModalRequest r;
    r.content = qmlUrl(QStringLiteral("ui/AppDialog.qml"));
    // Dismissible lets a tap outside close the dialog, which completes with an empty QVariant.
    r.dismissible = true;
    r.properties = {{QStringLiteral("actions"), list},
                    {QStringLiteral("icon"), icon},
                    {QStringLiteral("title"), tr(title)},
                    {QStringLiteral("tone"), tone},
                    {QStringLiteral("message"), content.message.isEmpty() ? QString() : tr(content.message)},
                    {QStringLiteral("body"), content.body},
                    {QStringLiteral("bodyProperties"), content.bodyProperties}};
    return r;
}

QCoro::Task<QVariant> Dialogs::showAppDialog(QList<DialogAction> actions, QString icon, QString title, QColor tone,
                                             DialogContent content) {
    // Arguments of an awaited call are kept in named values: GCC 12 mishandles temporaries that
    // live across a suspension.
    ModalRequest request = appDialogRequest(actions, icon, title, tone, content);
    // The request is moved into the port, so it must not be used after this line.
    QVariant value = co_await _modals->showCenterModal(std::move(request));
    co_return value;
}

QList<DialogAction> Dialogs::confirmActions(const QString& confirmLabel, const ConfirmOptions& options) {
    // The confirm button carries true and cancel carries false; confirmDialog relies on these
    // exact values.
    return {DialogAction{confirmLabel, true, options.danger ? BtnKind::Danger : BtnKind::Primary, options.confirmIcon},
            DialogAction{options.cancel, false, BtnKind::Secondary, {}}};
}

QColor Dialogs::confirmTone(const ConfirmOptions& options) {
    if (options.tone)
        return *options.tone;
    // An explicit tone wins; otherwise the danger flag chooses between the theme's danger and
    // accent colours.
    return options.danger ? nc().danger : nc().accent;
}

QCoro::Task<bool> Dialogs::confirmDialog(QString confirmLabel, QString icon, QString message, QString title,
                                         ConfirmOptions options) {
    const QList<DialogAction> actions = confirmActions(confirmLabel, options);
    const QColor tone = confirmTone(options);
    const DialogContent content{message, options.body, options.bodyProperties};
    // The dismissed case yields an invalid QVariant, which the type check below turns into false.
    const QVariant v = co_await showAppDialog(actions, icon, title, tone, content);
    // Only the confirm button carries true; cancel carries false and a tap outside carries none.
    co_return v.typeId() == QMetaType::Bool && v.toBool();
}

QCoro::Task<> Dialogs::infoDialog(QString icon, QString message, QString title, QColor tone, QString button) {
    // Built before the wait: GCC 12 miscompiles initializer lists inside a co_await expression.
    const QList<DialogAction> actions = singleAction(button);
    const DialogContent content{message, {}, {}};
    // The result is discarded, so every way of closing completes this task.
    co_await showAppDialog(actions, icon, title, tone, content);
}

QCoro::Task<> Dialogs::errorDialog(QString message, QString title) {
    const QString icon = errorIcon();
    const QString button = gotIt();
    // The tone comes from the current theme each time the dialog is shown.
    const QColor tone = nc().danger;
    co_await infoDialog(icon, message, title, tone, button);
}

} // namespace tirvex
