// The gallery's demonstrations: each awaits the real UI service and shows what came back.
#include "screens/gallery/gallery_controller.h"
#include "i18n/tr.h"
#include "shell/theme.h"
#include "ui/ui.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

namespace tirvex {

namespace {

// Requests are built here, outside the coroutine: GCC 12 cannot compile QStringLiteral or
// initializer lists inside a coroutine body.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// Turns a dialog result into the line shown in the gallery. Invalid or null values print "none",
// and bools print "true" or "false" explicitly. Anything else uses QVariant::toString.
QString describe(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QStringLiteral("none");
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

// Three buttons: two carry the values "card" and "wallet". The cancel button carries no value.
QList<DialogAction> paymentActions() {
    return {DialogAction{QStringLiteral("کارت"), QStringLiteral("card"), BtnKind::Primary, QStringLiteral("credit_card")},
            DialogAction{QStringLiteral("کیف پول"), QStringLiteral("wallet"), BtnKind::Success, {}},
            DialogAction{QStringLiteral("انصراف"), {}, BtnKind::Secondary, {}}};
}

// Turns off dismissal on an otherwise standard app dialog, so the demo shows a modal closed only
// by its single "ok" button.
ModalRequest fixedRequest() {
    ModalRequest r = Dialogs::appDialogRequest({DialogAction{QStringLiteral("باشه"), QStringLiteral("ok"), BtnKind::Primary, {}}},
                                               QStringLiteral("lock"), QStringLiteral("فقط با دکمه بسته میشود"),
                                               nc().warning, DialogContent{});
    r.dismissible = false;
    return r;
}

// The same dialog builder with the subscriptions modal style applied on top.
ModalRequest subsRequest() {
    ModalRequest r = Dialogs::appDialogRequest({DialogAction{QStringLiteral("بستن"), {}, BtnKind::Secondary, {}}},
                                               QStringLiteral("list"), QStringLiteral("اشتراکهای من"), nc().accent,
                                               DialogContent{});
    r.style = ModalStyle::subscriptions();
    return r;
}

// Loads a QML dialog directly with sample properties. quota_bytes is 50 << 30, which is
// 53687091200 bytes (50 GiB), and days_left is 30.
ModalRequest saveCodeRequest() {
    ModalRequest r;
    r.content = qmlUrl(QStringLiteral("qml/components/SaveCodeDialog.qml"));
    r.properties = {{QStringLiteral("code"), QStringLiteral("TX-7F3K-92QD")},
                    {QStringLiteral("subtitle"), QStringLiteral("پلن یک ماهه")},
                    {QStringLiteral("offerEmail"), true},
                    {QStringLiteral("service"), QVariantMap{{QStringLiteral("name"), QStringLiteral("پلن یک ماهه")},
                                                            {QStringLiteral("quota_bytes"), qint64(50) << 30},
                                                            {QStringLiteral("days_left"), 30}}}};
    return r;
}

// Opens at 72% of the height and is limited to between 40% and 94%. fit switches the sheet to size
// itself to its content.
SheetRequest sheetRequest(bool fit) {
    SheetRequest r;
    r.content = qmlUrl(QStringLiteral("screens/gallery/GallerySheet.qml"));
    r.fitContent = fit;
    r.initialFraction = 0.72;
    r.minFraction = 0.4;
    r.maxFraction = 0.94;
    return r;
}

} // namespace

// Paints a 160×120 gradient with a white circle of radius 18 at (110, 40), then encodes it as PNG
// into memory through a QBuffer. The painter is ended before saving so that all drawing is
// complete.
QByteArray GalleryController::sampleImage() const {
    QImage img(160, 120, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 160, 120);
    g.setColorAt(0, QColor(0x3A, 0xA0, 0xFF));
    g.setColorAt(1, QColor(0x34, 0xD3, 0x99));
    p.fillRect(img.rect(), g);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(110, 40), 18, 18);
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Stores the text and emits lastResultChanged so that bindings reread it.
void GalleryController::setResult(const QString& text) {
    _lastResult = text;
    emit lastResultChanged();
}

// Starts the coroutine and returns at once. The task is not awaited, so run never waits for the
// dialog.
void GalleryController::run(const QString& demo) { runTask(demo); }

// demo is taken by value because the coroutine outlives run's caller. self tracks the controller
// across suspensions, because the controller can be destroyed while a dialog is open.
QCoro::Task<> GalleryController::runTask(QString demo) {
    QPointer<GalleryController> self(this);
    Ui& ui = Ui::instance();
    Dialogs& dialogs = ui.dialogs();
    QString result;
    // Arguments of awaited calls are kept in named values: GCC 12 mishandles temporaries that
    // live across a suspension.
    if (demo == QLatin1String("confirm") || demo == QLatin1String("confirmDanger")) {
        ConfirmOptions o;
        // In the danger variant the confirm button gets the delete icon, the label and header icon
        // also change, and o.danger is passed through to confirmDialog.
        o.danger = demo == QLatin1String("confirmDanger");
        o.confirmIcon = o.danger ? text("delete") : QString();
        const QString label = o.danger ? text("حذف") : text("تأیید");
        const QString icon = o.danger ? text("delete") : text("help");
        const QString message = text("این کار قابل بازگشت نیست.");
        const QString title = text("مطمئن هستید؟");
        const bool yes = co_await dialogs.confirmDialog(label, icon, message, title, o);
        result = yes ? text("true") : text("false");
    } else if (demo == QLatin1String("info")) {
        const QString icon = text("celebration"), message = text("کد دعوت ثبت شد."), title = text("ثبت شد");
        const QColor tone = nc().success;
        co_await dialogs.infoDialog(icon, message, title, tone);
        result = text("closed");
    } else if (demo == QLatin1String("error")) {
        const QString message = text("ارتباط با سرور برقرار نشد.");
        co_await dialogs.errorDialog(message);
        result = text("closed");
    } else if (demo == QLatin1String("three")) {
        const QList<DialogAction> actions = paymentActions();
        const DialogContent content;
        const QString icon = text("payments"), title = text("روش پرداخت");
        const QColor tone = nc().info;
        const QVariant v = co_await dialogs.showAppDialog(actions, icon, title, tone, content);
        result = describe(v);
    } else if (demo == QLatin1String("fixed") || demo == QLatin1String("subs") || demo == QLatin1String("saveCode")) {
        // The three centre-modal demos share one awaited call and differ only in the request they
        // build.
        ModalRequest request = demo == QLatin1String("fixed") ? fixedRequest()
                               : demo == QLatin1String("subs") ? subsRequest() : saveCodeRequest();
        const QVariant v = co_await ui.showCenterModal(request);
        result = describe(v);
    } else if (demo == QLatin1String("sheet") || demo == QLatin1String("fitSheet")) {
        SheetRequest request = sheetRequest(demo == QLatin1String("fitSheet"));
        const QVariant v = co_await ui.showSheet(request);
        result = describe(v);
    } else if (demo == QLatin1String("page")) {
        PageRequest page;
        page.page = qmlUrl(text("screens/gallery/GalleryDemoPage.qml"));
        const QVariant v = co_await ui.push(page);
        result = describe(v);
    } else if (demo == QLatin1String("snack") || demo == QLatin1String("snackError")) {
        const bool error = demo == QLatin1String("snackError");
        // The snack is shown without being awaited, so the result reads "shown" immediately.
        // snackError passes true so it appears as an error.
        ui.showSnack(SnackRequest::of(tirvex::tr(error ? text("یک سرور انتخاب کنید.") : text("کد کپی شد.")), error));
        result = text("shown");
    }
    // If the controller was destroyed while awaiting, the result is dropped. An unknown demo still
    // records "demo → " followed by an empty result.
    if (self)
        self->setResult(demo + text(" → ") + result);
}

} // namespace tirvex
