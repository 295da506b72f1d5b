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

QString describe(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QStringLiteral("none");
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

QList<DialogAction> paymentActions() {
    return {DialogAction{QStringLiteral("کارت"), QStringLiteral("card"), BtnKind::Primary, QStringLiteral("credit_card")},
            DialogAction{QStringLiteral("کیف پول"), QStringLiteral("wallet"), BtnKind::Success, {}},
            DialogAction{QStringLiteral("انصراف"), {}, BtnKind::Secondary, {}}};
}

ModalRequest fixedRequest() {
    ModalRequest r = Dialogs::appDialogRequest({DialogAction{QStringLiteral("باشه"), QStringLiteral("ok"), BtnKind::Primary, {}}},
                                               QStringLiteral("lock"), QStringLiteral("فقط با دکمه بسته میشود"),
                                               nc().warning, DialogContent{});
    r.dismissible = false;
    return r;
}

ModalRequest subsRequest() {
    ModalRequest r = Dialogs::appDialogRequest({DialogAction{QStringLiteral("بستن"), {}, BtnKind::Secondary, {}}},
                                               QStringLiteral("list"), QStringLiteral("اشتراکهای من"), nc().accent,
                                               DialogContent{});
    r.style = ModalStyle::subscriptions();
    return r;
}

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

void GalleryController::setResult(const QString& text) {
    _lastResult = text;
    emit lastResultChanged();
}

void GalleryController::run(const QString& demo) { runTask(demo); }

QCoro::Task<> GalleryController::runTask(QString demo) {
    QPointer<GalleryController> self(this);
    Ui& ui = Ui::instance();
    Dialogs& dialogs = ui.dialogs();
    QString result;
    if (demo == QLatin1String("confirm") || demo == QLatin1String("confirmDanger")) {
        ConfirmOptions o;
        o.danger = demo == QLatin1String("confirmDanger");
        o.confirmIcon = o.danger ? text("delete") : QString();
        const bool yes = co_await dialogs.confirmDialog(o.danger ? text("حذف") : text("تأیید"),
                                                        o.danger ? text("delete") : text("help"),
                                                        text("این کار قابل بازگشت نیست."), text("مطمئن هستید؟"), o);
        result = yes ? text("true") : text("false");
    } else if (demo == QLatin1String("info")) {
        co_await dialogs.infoDialog(text("celebration"), text("کد دعوت ثبت شد."), text("ثبت شد"), nc().success);
        result = text("closed");
    } else if (demo == QLatin1String("error")) {
        co_await dialogs.errorDialog(text("ارتباط با سرور برقرار نشد."));
        result = text("closed");
    } else if (demo == QLatin1String("three")) {
        const QList<DialogAction> actions = paymentActions();
        const DialogContent content;
        result = describe(co_await dialogs.showAppDialog(actions, text("payments"), text("روش پرداخت"), nc().info, content));
    } else if (demo == QLatin1String("fixed")) {
        result = describe(co_await ui.showCenterModal(fixedRequest()));
    } else if (demo == QLatin1String("subs")) {
        result = describe(co_await ui.showCenterModal(subsRequest()));
    } else if (demo == QLatin1String("saveCode")) {
        result = describe(co_await ui.showCenterModal(saveCodeRequest()));
    } else if (demo == QLatin1String("sheet") || demo == QLatin1String("fitSheet")) {
        result = describe(co_await ui.showSheet(sheetRequest(demo == QLatin1String("fitSheet"))));
    } else if (demo == QLatin1String("page")) {
        PageRequest page;
        page.page = qmlUrl(text("screens/gallery/GalleryDemoPage.qml"));
        result = describe(co_await ui.push(page));
    } else if (demo == QLatin1String("snack") || demo == QLatin1String("snackError")) {
        const bool error = demo == QLatin1String("snackError");
        ui.showSnack(SnackRequest::of(tirvex::tr(error ? text("یک سرور انتخاب کنید.") : text("کد کپی شد.")), error));
        result = text("shown");
    }
    if (self)
        self->setResult(demo + text(" → ") + result);
}

} // namespace tirvex
