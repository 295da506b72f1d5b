// Dialogs: the standard pop-ups every controller awaits (icon, title, message, buttons), built on
// the centred modal of a ModalPort.
#pragma once

#include "ui/btn_kind.h"
#include "ui/ui_ports.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tirvex {

// One button of a standard dialog: pressing it closes the dialog with value.
struct DialogAction {
    QString label; // translated when shown
    QVariant value;
    BtnKind kind = BtnKind::Primary;
    QString confirmIcon; // icon ligature shown in the button; empty: none
};

// The optional parts of the standard dialog.
struct DialogContent {
    QString message;
    QUrl body; // extra content under the message
    QVariantMap bodyProperties;
};

struct ConfirmOptions {
    QUrl body;
    QVariantMap bodyProperties;
    QString cancel = QStringLiteral("انصراف");
    QString confirmIcon;
    bool danger = false;
    std::optional<QColor> tone;
};

class Dialogs {
public:
    explicit Dialogs(ModalPort& modals) : _modals(&modals) {}

    QCoro::Task<QVariant> showCenterModal(ModalRequest request);

    // The standard dialog; completes with the pressed action's value, or none when dismissed.
    QCoro::Task<QVariant> showAppDialog(QList<DialogAction> actions, QString icon, QString title, QColor tone,
                                        DialogContent content = {});
    // True only for the confirm button; false for cancel and for a tap outside.
    QCoro::Task<bool> confirmDialog(QString confirmLabel, QString icon, QString message, QString title,
                                    ConfirmOptions options = {});
    // One button; completes when closed in any way.
    QCoro::Task<> infoDialog(QString icon, QString message, QString title, QColor tone,
                             QString button = QStringLiteral("باشه"));
    // The information dialog in the danger colour with the error icon and "Got it".
    QCoro::Task<> errorDialog(QString message, QString title = QStringLiteral("خطا"));

    // What showAppDialog hands to the modal port (texts translated, actions as QML-readable maps).
    static ModalRequest appDialogRequest(const QList<DialogAction>& actions, const QString& icon,
                                         const QString& title, const QColor& tone, const DialogContent& content);
    // The actions and tone confirmDialog uses.
    static QList<DialogAction> confirmActions(const QString& confirmLabel, const ConfirmOptions& options);
    static QColor confirmTone(const ConfirmOptions& options);

private:
    ModalPort* _modals;
};

} // namespace tirvex
