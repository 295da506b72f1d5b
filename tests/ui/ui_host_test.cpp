// The real QML-backed UI host, offscreen: modals, dialogs, sheets, pages and the snack bar, driven
// through the same Ui service that controllers await.
#include "qml_fixture.h"

#include "support/test_util.h"
#include "ui/ui.h"
#include "ui/ui_host.h"

#include <qcoro/qcorotask.h>
#include <gtest/gtest.h>

namespace tirvex {
namespace {

using test::QmlWindow;
using test::waitUntil;

// Every test gets a fresh window holding the real host; the warning catcher lives for the whole
// test and is declared before the window, so it still exists while the window is torn down.
class UiHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Building the window creates the UiHost, which must end up registered with
        // Ui::instance(); the third assertion checks that link before any test drives the host
        // through the service.
        win = std::make_unique<QmlWindow>(test::uiHostRootQml());
        ASSERT_TRUE(win->ok()) << win->errors().toStdString();
        host = win->root()->findChild<UiHost*>(QStringLiteral("host"));
        ASSERT_NE(host, nullptr);
        ASSERT_EQ(Ui::instance().host(), host);
    }
    void TearDown() override {
        // The window is destroyed before the messages are read, so warnings raised while tearing
        // the tree down also fail the test.
        win.reset();
        EXPECT_TRUE(catcher.messages().isEmpty()) << catcher.messages().join('\n').toStdString();
    }
    // The top-most frame's card (centred modal) or panel (sheet).
    QQuickItem* overlayChild(const QString& name) const {
        // visualTree lists parents before children and earlier siblings first, so keeping the last
        // match picks the frame added most recently.
        QQuickItem* last = nullptr;
        for (QQuickItem* item : QmlWindow::visualTree(win->find(QStringLiteral("overlay"))))
            if (item->objectName() == name)
                last = item;
        return last;
    }
    bool navigatorIdle() const {
        // Waits through waitUntil for the navigator's busy property to read false, meaning its
        // transition has ended.
        return waitUntil([&] { return !win->find(QStringLiteral("navigator"))->property("busy").toBool(); });
    }
    // The newest button with this label (an item that is leaving may still be on screen).
    QQuickItem* buttonLabelled(const QString& label) const {
        // Any item whose label matches and that has a kind property counts as a button; the last
        // match in tree order is kept.
        QQuickItem* last = nullptr;
        for (QQuickItem* item : QmlWindow::visualTree(win->root()))
            if (item->property("label").toString() == label && item->property("kind").isValid())
                last = item;
        return last;
    }

    test::WarningCatcher catcher;
    std::unique_ptr<QmlWindow> win;
    UiHost* host = nullptr;
};

// A dialog with one Primary action that answers "ok"; dismissible decides whether a tap outside
// the card closes it.
ModalRequest simpleDialog(bool dismissible) {
    ModalRequest r = Dialogs::appDialogRequest({DialogAction{QStringLiteral("باشه"), QStringLiteral("ok"), BtnKind::Primary, {}}},
                                               QStringLiteral("info"), QStringLiteral("عنوان"), QColor(Qt::blue), {});
    r.dismissible = dismissible;
    return r;
}

TEST_F(UiHostTest, TapOutsideADismissibleModalGivesNone) {
    auto task = Ui::instance().showCenterModal(simpleDialog(true));
    // The modal is shown asynchronously, so the test waits until the host counts it as open.
    ASSERT_TRUE(waitUntil([&] { return host->openModals() == 1; }));
    // Gives the opening animation time to finish so the click lands on the settled overlay.
    win->settle(300);
    win->click(QPointF(10, 10)); // the dimmed area above the card
    ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
    // A modal closed without an action completes with an invalid QVariant.
    EXPECT_FALSE(QCoro::waitFor(std::move(task)).isValid());
    EXPECT_TRUE(waitUntil([&] { return host->openModals() == 0; }));
}

TEST_F(UiHostTest, ANonDismissibleModalIgnoresTapsOutsideAndClosesWithItsButton) {
    auto task = Ui::instance().showCenterModal(simpleDialog(false));
    ASSERT_TRUE(waitUntil([&] { return host->openModals() == 1; }));
    win->settle(300);
    win->click(QPointF(10, 10));
    win->settle(400);
    // Even 400 ms after the outside tap the task is still pending and the modal still counted as
    // open.
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(host->openModals(), 1);
    // A tap on the card itself does not close it either.
    QQuickItem* card = overlayChild(QStringLiteral("modalCard"));
    ASSERT_NE(card, nullptr);
    win->click(card);
    win->settle(100);
    EXPECT_FALSE(task.isReady());

    QQuickItem* ok = buttonLabelled(QStringLiteral("باشه"));
    ASSERT_NE(ok, nullptr);
    win->click(ok);
    ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
    // Pressing the action completes the task with that action's value.
    EXPECT_EQ(QCoro::waitFor(std::move(task)), QVariant(QStringLiteral("ok")));
}

TEST_F(UiHostTest, ConfirmDialogOnScreen) {
    Dialogs& dialogs = Ui::instance().dialogs();
    ConfirmOptions danger;
    danger.danger = true;

    // Confirm pressed: true.
    auto yes = dialogs.confirmDialog(QStringLiteral("حذف"), QStringLiteral("delete"), QStringLiteral("پیام"),
                                     QStringLiteral("مطمئنید؟"), danger);
    // Waits until the confirm button exists before clicking it; danger in the options is expected
    // to give it the Danger kind.
    ASSERT_TRUE(waitUntil([&] { return buttonLabelled(QStringLiteral("حذف")) != nullptr; }));
    win->settle(300);
    QQuickItem* confirm = buttonLabelled(QStringLiteral("حذف"));
    EXPECT_EQ(confirm->property("kind").toInt(), int(BtnKind::Danger));
    win->click(confirm);
    ASSERT_TRUE(waitUntil([&] { return yes.isReady(); }));
    // confirmDialog turns the confirm action into true.
    EXPECT_TRUE(QCoro::waitFor(std::move(yes)));
    // Each case waits for the previous modal to close, so openModals and buttonLabelled see only
    // the next dialog.
    ASSERT_TRUE(waitUntil([&] { return host->openModals() == 0; }));

    // Tap outside: false.
    auto outside = dialogs.confirmDialog(QStringLiteral("حذف"), QStringLiteral("delete"), QString(),
                                         QStringLiteral("مطمئنید؟"), danger);
    ASSERT_TRUE(waitUntil([&] { return host->openModals() == 1; }));
    win->settle(300);
    win->click(QPointF(10, 10));
    ASSERT_TRUE(waitUntil([&] { return outside.isReady(); }));
    EXPECT_FALSE(QCoro::waitFor(std::move(outside)));

    // Cancel: false.
    auto cancel = dialogs.confirmDialog(QStringLiteral("حذف"), QStringLiteral("delete"), QString(),
                                        QStringLiteral("مطمئنید؟"));
    ASSERT_TRUE(waitUntil([&] { return buttonLabelled(QStringLiteral("انصراف")) != nullptr; }));
    win->settle(300);
    // This dialog has no options, and the button found by this label completes it with false.
    win->click(buttonLabelled(QStringLiteral("انصراف")));
    ASSERT_TRUE(waitUntil([&] { return cancel.isReady(); }));
    EXPECT_FALSE(QCoro::waitFor(std::move(cancel)));
}

TEST_F(UiHostTest, ThreeActionsShareTheRowEqually) {
    auto task = Ui::instance().dialogs().showAppDialog(
        {DialogAction{QStringLiteral("یک"), 1, BtnKind::Primary, {}}, DialogAction{QStringLiteral("دو"), 2, BtnKind::Success, {}},
         DialogAction{QStringLiteral("سه"), 3, BtnKind::Secondary, {}}},
        QStringLiteral("info"), QStringLiteral("سه دکمه"), QColor(Qt::blue));
    ASSERT_TRUE(waitUntil([&] { return buttonLabelled(QStringLiteral("سه")) != nullptr; }));
    win->settle(300);
    const QQuickItem* a = buttonLabelled(QStringLiteral("یک"));
    const QQuickItem* b = buttonLabelled(QStringLiteral("دو"));
    const QQuickItem* c = buttonLabelled(QStringLiteral("سه"));
    // All three actions get equal widths in the row and a height of 48.
    EXPECT_DOUBLE_EQ(a->width(), b->width());
    EXPECT_DOUBLE_EQ(b->width(), c->width());
    EXPECT_DOUBLE_EQ(a->height(), 48);
    QQuickItem* message = overlayChild(QStringLiteral("dialogMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->isVisible()); // no message given: no message line
    // The const_cast is only there because click takes a non-const item; pressing the second
    // action yields its value 2.
    win->click(const_cast<QQuickItem*>(b));
    ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
    EXPECT_EQ(QCoro::waitFor(std::move(task)).toInt(), 2);
}

TEST_F(UiHostTest, PagesCompleteWithTheirResultWhenPopped) {
    Ui& ui = Ui::instance();
    const PageRequest demo{qmlUrl(QStringLiteral("screens/gallery/GalleryDemoPage.qml")), {}};

    auto first = ui.push(demo);
    // depth counts the initial page, so one push gives 2.
    ASSERT_TRUE(waitUntil([&] { return ui.depth() == 2; }));
    ASSERT_TRUE(navigatorIdle());
    // Popping with a value completes the waiting push with exactly that value.
    ui.pop(QStringLiteral("chosen"));
    ASSERT_TRUE(waitUntil([&] { return first.isReady(); }));
    EXPECT_EQ(QCoro::waitFor(std::move(first)), QVariant(QStringLiteral("chosen")));
    ASSERT_TRUE(waitUntil([&] { return ui.depth() == 1; }));
    ASSERT_TRUE(navigatorIdle()); // the popped page leaves with its transition

    // The page closes itself with done(result).
    auto second = ui.push(demo);
    // The page's own button exists only once the pushed page has loaded.
    ASSERT_TRUE(waitUntil([&] { return ui.depth() == 2 && buttonLabelled(QStringLiteral("بازگشت با نتیجه")); }));
    // The page takes input once its transition is over.
    ASSERT_TRUE(navigatorIdle());
    win->click(buttonLabelled(QStringLiteral("بازگشت با نتیجه")));
    ASSERT_TRUE(waitUntil([&] { return second.isReady(); }));
    // The page's button closes it with the result "picked".
    EXPECT_EQ(QCoro::waitFor(std::move(second)), QVariant(QStringLiteral("picked")));

    // Replacing the stack completes the pushes that were waiting with none; the first page never pops.
    ASSERT_TRUE(waitUntil([&] { return ui.depth() == 1; }));
    // At depth 1 a pop does nothing: the initial page stays and depth is still 1 after settling.
    ui.pop(QStringLiteral("ignored"));
    win->settle(50);
    EXPECT_EQ(ui.depth(), 1);
    auto third = ui.push(demo);
    ASSERT_TRUE(waitUntil([&] { return ui.depth() == 2; }));
    // replaceAll completes the push still waiting with an invalid value and leaves a single page.
    ui.replaceAll(demo);
    ASSERT_TRUE(waitUntil([&] { return third.isReady(); }));
    EXPECT_FALSE(QCoro::waitFor(std::move(third)).isValid());
    EXPECT_TRUE(waitUntil([&] { return ui.depth() == 1; }));
}

TEST_F(UiHostTest, SheetsReturnTheirValueOrNoneWhenDismissed) {
    Ui& ui = Ui::instance();
    SheetRequest r;
    r.content = qmlUrl(QStringLiteral("screens/gallery/GallerySheet.qml"));
    // Fractions of the window height: the sheet opens at 0.72 and can be dragged between 0.4 and
    // 0.94.
    r.initialFraction = 0.72;
    r.minFraction = 0.4;
    r.maxFraction = 0.94;

    auto dismissed = ui.showSheet(r);
    ASSERT_TRUE(waitUntil([&] { return host->openModals() == 1; }));
    win->settle(350);
    QQuickItem* panel = overlayChild(QStringLiteral("sheetPanel"));
    ASSERT_NE(panel, nullptr);
    // Opens at 72 % of the height (the panel reaches one corner radius below the edge).
    EXPECT_NEAR(panel->y(), 880 * (1 - 0.72), 1.0);
    // y 40 lies well above the panel's top at about 246, so this tap lands on the dimmed area and
    // dismisses the sheet.
    win->click(QPointF(230, 40));
    ASSERT_TRUE(waitUntil([&] { return dismissed.isReady(); }));
    EXPECT_FALSE(QCoro::waitFor(std::move(dismissed)).isValid());
    ASSERT_TRUE(waitUntil([&] { return host->openModals() == 0; }));

    auto chosen = ui.showSheet(r);
    ASSERT_TRUE(waitUntil([&] { return host->openModals() == 1; }));
    win->settle(350);
    // The second row is English.
    QList<QQuickItem*> rows;
    // Rows are items that have both highlighted and action properties; the sheet content is
    // expected to show exactly two.
    for (QQuickItem* item : QmlWindow::visualTree(win->find(QStringLiteral("overlay"))))
        if (item->property("highlighted").isValid() && item->property("action").isValid())
            rows.append(item);
    ASSERT_EQ(rows.size(), 2);
    win->click(rows[1]);
    ASSERT_TRUE(waitUntil([&] { return chosen.isReady(); }));
    EXPECT_EQ(QCoro::waitFor(std::move(chosen)), QVariant(QStringLiteral("en")));
}

TEST_F(UiHostTest, TearingTheTreeDownCompletesOpenModalsWithNone) {
    auto task = Ui::instance().showCenterModal(simpleDialog(false));
    ASSERT_TRUE(waitUntil([&] { return host->openModals() == 1; }));
    win.reset(); // as a language change does
    // Destroying the window completes the pending modal with an invalid value even though it was
    // not dismissible.
    ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
    EXPECT_FALSE(QCoro::waitFor(std::move(task)).isValid());
    // The host has unregistered itself from the service.
    EXPECT_EQ(Ui::instance().host(), nullptr);
    // With no tree shown, a modal completes at once with none.
    EXPECT_FALSE(QCoro::waitFor(Ui::instance().showCenterModal(simpleDialog(true))).isValid());
}

TEST_F(UiHostTest, SnackBarShowsTheTextWithItsIcon) {
    // SnackRequest::of with only a text gives the check_circle icon; passing true as the second
    // argument gives the error icon.
    Ui::instance().showSnack(SnackRequest::of(QStringLiteral("کد کپی شد.")));
    QQuickItem* bar = win->find(QStringLiteral("snackBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible(); }));
    EXPECT_EQ(bar->property("text").toString(), QStringLiteral("کد کپی شد."));
    EXPECT_EQ(bar->property("icon").toString(), QStringLiteral("check_circle"));
    // A new snack replaces the text and icon of the one on screen at once, with no wait in
    // between.
    Ui::instance().showSnack(SnackRequest::of(QStringLiteral("خطا"), true));
    EXPECT_EQ(bar->property("text").toString(), QStringLiteral("خطا"));
    EXPECT_EQ(bar->property("icon").toString(), QStringLiteral("error"));
    Ui::instance().hideSnack();
    // hideSnack hides the bar, which the test waits to see.
    EXPECT_TRUE(waitUntil([&] { return !bar->isVisible(); }));
}

} // namespace
} // namespace tirvex
