// The dialog service against a fake modal port: results, defaults and styling of the ready-made dialogs.
#include "fake_ports.h"

#include "shell/theme.h"
#include "ui/dialogs.h"

#include <qcoro/qcorotask.h>
#include <gtest/gtest.h>

namespace tirvex {
namespace {

using test::FakeModals;

// The actions are read from the request's properties as a list of maps. action() indexes it with
// at(), so the tests assert the list's size first.
QVariantList actionsOf(const ModalRequest& r) { return r.properties.value(QStringLiteral("actions")).toList(); }
QVariantMap action(const ModalRequest& r, int i) { return actionsOf(r).at(i).toMap(); }

struct ConfirmCase {
    const char* name;
    // The answer is queued on the fake, and the dialog's await resolves with it.
    QVariant answer; // what the modal closed with
    bool expected;
};

// Only a QVariant holding the bool true gives true. A dismissal gives an invalid QVariant, and the
// string "true" also gives false. Each case builds a fresh FakeModals, so modals[0] is that case's
// one request, and it must be dismissible.
TEST(Dialogs, ConfirmIsTrueOnlyForTheConfirmButton) {
    const ConfirmCase cases[] = {
        {"confirm pressed", true, true},
        {"cancel pressed", false, false},
        {"tap outside (none)", QVariant(), false},
        {"odd value", QStringLiteral("true"), false},
    };
    for (const ConfirmCase& c : cases) {
        FakeModals modals;
        modals.answers.push_back(c.answer);
        Dialogs dialogs(modals);
        const bool got = QCoro::waitFor(dialogs.confirmDialog(QStringLiteral("حذف"), QStringLiteral("delete"),
                                                              QStringLiteral("پیام"), QStringLiteral("عنوان")));
        EXPECT_EQ(got, c.expected) << c.name;
        ASSERT_EQ(modals.modals.size(), 1) << c.name;
        EXPECT_TRUE(modals.modals[0].dismissible) << c.name;
    }
}

TEST(Dialogs, ConfirmButtonsAndToneFollowDanger) {
    struct Case {
        const char* name;
        bool danger;
        std::optional<QColor> tone;
        int confirmKind;
        QColor expectedTone;
    };
    // An explicit tone always wins. Without one, danger picks nc().danger and plain picks
    // nc().accent. danger also sets the confirm button's kind: Danger or Primary.
    const Case cases[] = {
        {"plain", false, std::nullopt, BtnKind::Primary, nc().accent},
        {"danger", true, std::nullopt, BtnKind::Danger, nc().danger},
        {"danger with tone", true, QColor(Qt::yellow), BtnKind::Danger, QColor(Qt::yellow)},
        {"plain with tone", false, QColor(Qt::green), BtnKind::Primary, QColor(Qt::green)},
    };
    for (const Case& c : cases) {
        FakeModals modals;
        Dialogs dialogs(modals);
        ConfirmOptions o;
        o.danger = c.danger;
        o.tone = c.tone;
        o.confirmIcon = QStringLiteral("delete");
        QCoro::waitFor(dialogs.confirmDialog(QStringLiteral("حذف"), QStringLiteral("delete"), QString(),
                                             QStringLiteral("عنوان"), o));
        ASSERT_EQ(modals.modals.size(), 1);
        const ModalRequest& r = modals.modals[0];
        // The confirm button comes first, with value true and the icon from the options. The
        // cancel button comes second as Secondary, with value false and a fixed Persian label.
        ASSERT_EQ(actionsOf(r).size(), 2) << c.name;
        EXPECT_EQ(action(r, 0).value("kind").toInt(), c.confirmKind) << c.name;
        EXPECT_EQ(action(r, 0).value("value"), QVariant(true)) << c.name;
        EXPECT_EQ(action(r, 0).value("icon").toString(), QStringLiteral("delete")) << c.name;
        EXPECT_EQ(action(r, 1).value("kind").toInt(), int(BtnKind::Secondary)) << c.name;
        EXPECT_EQ(action(r, 1).value("value"), QVariant(false)) << c.name;
        EXPECT_EQ(action(r, 1).value("label").toString(), QStringLiteral("انصراف")) << c.name;
        EXPECT_EQ(r.properties.value("tone").value<QColor>(), c.expectedTone) << c.name;
        // An empty message is handed on as empty, so the dialog shows no message line.
        EXPECT_TRUE(r.properties.value("message").toString().isEmpty()) << c.name;
    }
}

// The three requests are recorded in call order. The info button carries no value, so pressing it
// resolves to an invalid QVariant.
TEST(Dialogs, InfoAndErrorHaveOneButtonWithTheirDefaults) {
    FakeModals modals;
    Dialogs dialogs(modals);
    QCoro::waitFor(dialogs.infoDialog(QStringLiteral("celebration"), QStringLiteral("پیام"), QStringLiteral("ثبت شد"),
                                      nc().success));
    QCoro::waitFor(dialogs.errorDialog(QStringLiteral("خطای شبکه")));
    QCoro::waitFor(dialogs.errorDialog(QStringLiteral("خطای شبکه"), QStringLiteral("پرداخت ناموفق")));
    ASSERT_EQ(modals.modals.size(), 3);

    const ModalRequest& info = modals.modals[0];
    ASSERT_EQ(actionsOf(info).size(), 1);
    EXPECT_EQ(action(info, 0).value("label").toString(), QStringLiteral("باشه"));
    EXPECT_EQ(action(info, 0).value("kind").toInt(), int(BtnKind::Primary));
    EXPECT_FALSE(action(info, 0).value("value").isValid());

    // errorDialog without a title fills in a default title, the "error" icon and the danger tone.
    // The third call shows that a given title replaces the default.
    const ModalRequest& error = modals.modals[1];
    EXPECT_EQ(error.properties.value("title").toString(), QStringLiteral("خطا"));
    EXPECT_EQ(error.properties.value("icon").toString(), QStringLiteral("error"));
    EXPECT_EQ(error.properties.value("tone").value<QColor>(), nc().danger);
    EXPECT_EQ(error.properties.value("message").toString(), QStringLiteral("خطای شبکه"));
    ASSERT_EQ(actionsOf(error).size(), 1);
    EXPECT_EQ(action(error, 0).value("label").toString(), QStringLiteral("متوجه شدم"));

    EXPECT_EQ(modals.modals[2].properties.value("title").toString(), QStringLiteral("پرداخت ناموفق"));
}

TEST(Dialogs, AppDialogReturnsThePressedValueAndKeepsActionOrder) {
    FakeModals modals;
    // Answers are used in call order: the first dialog returns "wallet", and the second is
    // dismissed and returns an invalid QVariant.
    modals.answers.push_back(QStringLiteral("wallet"));
    modals.answers.push_back(QVariant()); // dismissed
    Dialogs dialogs(modals);
    const QList<DialogAction> three{{QStringLiteral("کارت"), QStringLiteral("card"), BtnKind::Primary, {}},
                                    {QStringLiteral("کیف پول"), QStringLiteral("wallet"), BtnKind::Success, {}},
                                    {QStringLiteral("انصراف"), {}, BtnKind::Secondary, {}}};
    EXPECT_EQ(QCoro::waitFor(dialogs.showAppDialog(three, QStringLiteral("payments"), QStringLiteral("روش"), nc().info)),
              QVariant(QStringLiteral("wallet")));
    EXPECT_FALSE(QCoro::waitFor(dialogs.showAppDialog(three, QStringLiteral("payments"), QStringLiteral("روش"), nc().info))
                     .isValid());
    const ModalRequest& r = modals.modals[0];
    // Both calls open AppDialog.qml, and its actions keep the order they were given in: card,
    // wallet, cancel.
    EXPECT_EQ(r.content, qmlUrl(QStringLiteral("ui/AppDialog.qml")));
    ASSERT_EQ(actionsOf(r).size(), 3);
    EXPECT_EQ(action(r, 0).value("value").toString(), QStringLiteral("card"));
    EXPECT_EQ(action(r, 1).value("kind").toInt(), int(BtnKind::Success));
    EXPECT_EQ(action(r, 2).value("kind").toInt(), int(BtnKind::Secondary));
}

TEST(Dialogs, ModalStylesOfTheDialogsAndTheSubscriptionsList) {
    // Standard dialogs use a 0.55 barrier, 220 ms and a 0.9 starting scale. The subscriptions list
    // uses a lighter 0.35 barrier, 240 ms and 0.92.
    const ModalStyle standard = ModalStyle::standard();
    EXPECT_DOUBLE_EQ(standard.barrierOpacity, 0.55);
    EXPECT_EQ(standard.barrierLabel, QStringLiteral("modal"));
    EXPECT_EQ(standard.durationMs, 220);
    EXPECT_DOUBLE_EQ(standard.scaleFrom, 0.9);
    const ModalStyle subs = ModalStyle::subscriptions();
    EXPECT_DOUBLE_EQ(subs.barrierOpacity, 0.35);
    EXPECT_EQ(subs.barrierLabel, QStringLiteral("subs"));
    EXPECT_EQ(subs.durationMs, 240);
    EXPECT_DOUBLE_EQ(subs.scaleFrom, 0.92);
}

// A controller-shaped flow: push a page, await its result, then confirm, all through fakes.
// (Texts come from a plain function: GCC 12 cannot compile QStringLiteral inside a coroutine.)
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The flow suspends until the shop page is closed with a result. Any result that does not convert
// to true returns "cancelled" without opening a dialog. Otherwise the confirm answer maps to
// "connect" or "stay".
QCoro::Task<QString> buyFlow(NavigatorPort& nav, Dialogs& dialogs) {
    PageRequest shop;
    shop.page = qmlUrl(text("screens/shop/ShopPage.qml"));
    const QVariant bought = co_await nav.push(shop);
    if (!bought.toBool())
    {
        QString answer = text("cancelled");
        co_return answer;
    }
    const QString label = text("اتصال"), icon = text("power"), title = text("وصل شویم؟");
    const bool connect = co_await dialogs.confirmDialog(label, icon, QString(), title);
    QString answer = connect ? text("connect") : text("stay");
    co_return answer;
}

TEST(Dialogs, ControllersAwaitPagesAndDialogsThroughFakes) {
    test::FakeNavigator nav;
    FakeModals modals;
    modals.answers.push_back(true);
    Dialogs dialogs(modals);

    // The task runs up to its first await, so the page is already pushed, but the task is not
    // ready until nav.pop(true) delivers the page's result.
    auto task = buyFlow(nav, dialogs);
    ASSERT_EQ(nav.pushed.size(), 1);
    EXPECT_FALSE(task.isReady()); // waits for the page
    nav.pop(true);
    // The confirm dialog uses the one queued true, which gives "connect".
    EXPECT_EQ(QCoro::waitFor(std::move(task)), QStringLiteral("connect"));

    auto second = buyFlow(nav, dialogs);
    // replaceAll drops the pushed page, and its await resolves with a value that is not true. The
    // second flow therefore ends at "cancelled" and never opens a dialog.
    nav.replaceAll(PageRequest{qmlUrl(QStringLiteral("screens/home/HomePage.qml")), {}});
    EXPECT_EQ(QCoro::waitFor(std::move(second)), QStringLiteral("cancelled"));
}

} // namespace
} // namespace tirvex
