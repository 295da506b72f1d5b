// The shared building blocks, loaded offscreen: every one without a QML warning, and the
// behaviour the screens rely on (button states, button row widths, star order, painters).
#include "qml_fixture.h"

#include "support/test_util.h"

#include <QQuickWindow>
#include <gtest/gtest.h>

namespace tirvex {
namespace {

using test::QmlWindow;
using test::waitUntil;

// The root Item holds the taps counter that button actions bump. With rtl, LayoutMirroring is
// switched on and inherited by every child, which is how these tests get a right-to-left layout.
QByteArray wrap(const QByteArray& body, bool rtl = false) {
    return "import QtQuick\nimport Tirvex\nItem {\n" +
           QByteArray(rtl ? "LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true\n" : "") +
           "property int taps: 0\n" + body + "\n}\n";
}

TEST(Components, EveryBuildingBlockLoadsWithoutWarnings) {
    struct Case {
        const char* name;
        const char* qml;
    };
    const Case cases[] = {
        {"AppButton", "AppButton { width: 300; label: 'x'; icon: 'check'; action: function() {} }"},
        {"AppButton busy", "AppButton { width: 300; label: 'x'; busy: true; kind: BtnKind.Danger }"},
        {"DialogIcon", "DialogIcon { icon: 'help' }"},
        {"ModalCard", "ModalCard { width: 460; height: 880; Text { text: 'body' } }"},
        {"DialogButtons", "DialogButtons { width: 300; AppButton { label: 'a' } AppButton { label: 'b' } }"},
        {"InfoRow", "InfoRow { width: 300; label: 'a'; value: 'b'; emphasised: true }"},
        {"SummaryBox", "SummaryBox { width: 300; rows: [{label: 'a', value: 'b'}, {label: 'c', value: 'd', color: 'red'}] }"},
        {"CoinIcon", "Row { CoinIcon { code: 'usdt' } CoinIcon { code: 'btc' } CoinIcon { code: '' } }"},
        {"BankCard", "BankCard { width: 340; cardNumber: '6037997512345678'; holderName: 'x'; bankName: 'y' }"},
        {"ImageAttach", "ImageAttach { width: 300 }"},
        {"BrandMark", "BrandMark { size: 64 }"},
        {"Panel", "Panel { width: 300; highlighted: true; Text { text: 'x' } }"},
        {"Banner2", "Banner2 { width: 300; title: 't'; text: 'x'; closeAction: function() {} }"},
        {"Chip2", "Chip2 { label: 'x'; icon: 'check' }"},
        {"LangFlag", "Row { LangFlag { lang: 'fa' } LangFlag { lang: 'en' } }"},
        {"StarPicker", "StarPicker { value: 3 }"},
        {"SuccessBurst", "SuccessBurst { size: 76 }"},
        {"RingPainter", "RingPainter { width: 60; height: 60; fraction: 0.5 }"},
        {"Spinner", "Spinner {}"},
        {"SaveCodeDialog", "SaveCodeDialog { width: 460; height: 880; code: 'ABC'; service: ({name: 'n', quota_bytes: 1073741824, days_left: 30}) }"},
        {"AppDialog", "AppDialog { width: 460; height: 880; title: 't'; message: 'm'; actions: [{label: 'a', value: 1, kind: 0}] }"},
        {"GalleryPage", "GalleryPage { width: 460; height: 880 }"},
    };
    // Each component gets a fresh WarningCatcher. Its window lives in the inner scope, so warnings
    // raised while the window is torn down are caught before the messages are read. ASSERT stops
    // the whole test at the first component that fails to load.
    for (const Case& c : cases) {
        test::WarningCatcher catcher;
        {
            QmlWindow win(wrap(c.qml));
            ASSERT_TRUE(win.ok()) << c.name << ": " << win.errors().toStdString();
            win.settle(150);
        }
        EXPECT_TRUE(catcher.messages().isEmpty()) << c.name << ":\n" << catcher.messages().join('\n').toStdString();
    }
}

TEST(Components, GallerySectionsLoadWithoutWarnings) {
    // Sections 0 to 3 each load in a window of their own, so a warning names the one section that
    // raised it.
    for (int section = 0; section < 4; ++section) {
        test::WarningCatcher catcher;
        {
            QmlWindow win(wrap("GalleryPage { width: 460; height: 880; section: " + QByteArray::number(section) + " }"));
            ASSERT_TRUE(win.ok()) << win.errors().toStdString();
            win.settle(200);
        }
        EXPECT_TRUE(catcher.messages().isEmpty()) << section << ":\n" << catcher.messages().join('\n').toStdString();
    }
}

TEST(AppButton, DisabledAndBusyButtonsIgnoreTaps) {
    // Actions reach taps through parent.parent: a button's parent is the Column, and the Column's
    // parent is the wrapping Item. Live adds 1 and busy adds 100, so the total shows which buttons
    // fired: 1 after live, still 1 after the none and busy taps, and 101 once busy is cleared.
    QmlWindow win(wrap(R"(
        Column {
            width: 300
            AppButton { objectName: "live"; width: 300; label: "a"; action: function() { parent.parent.taps += 1 } }
            AppButton { objectName: "none"; width: 300; label: "b" }
            AppButton { objectName: "busy"; width: 300; label: "c"; busy: true; action: function() { parent.parent.taps += 100 } }
        })"));
    ASSERT_TRUE(win.ok()) << win.errors().toStdString();
    QQuickItem* live = win.find("live");
    QQuickItem* none = win.find("none");
    QQuickItem* busy = win.find("busy");
    // The checks reach AppButton's inner children by objectName, "buttonFill" and "buttonSpinner",
    // and rely on both existing.
    auto fillOpacity = [](QQuickItem* b) { return b->findChild<QQuickItem*>("buttonFill")->opacity(); };
    auto spinnerShown = [](QQuickItem* b) { return b->findChild<QQuickItem*>("buttonSpinner")->isVisible(); };

    win.click(live);
    EXPECT_EQ(win.root()->property("taps").toInt(), 1);
    EXPECT_DOUBLE_EQ(fillOpacity(live), 1.0);

    // No action: faded to 40 %, a tap does nothing.
    win.click(none);
    EXPECT_EQ(win.root()->property("taps").toInt(), 1);
    // A button with no action counts as disabled and is drawn at 0.4 opacity. Its spinner stays
    // hidden, because only busy shows one.
    EXPECT_DOUBLE_EQ(fillOpacity(none), 0.4);
    EXPECT_FALSE(spinnerShown(none));

    // Busy: full colour, spinner, a tap does nothing.
    win.click(busy);
    EXPECT_EQ(win.root()->property("taps").toInt(), 1);
    EXPECT_DOUBLE_EQ(fillOpacity(busy), 1.0);
    EXPECT_TRUE(spinnerShown(busy));
    EXPECT_EQ(win.root()->property("taps").toInt(), 1);

    // Busy ends: taps count again.
    busy->setProperty("busy", false);
    win.click(busy);
    EXPECT_EQ(win.root()->property("taps").toInt(), 101);
}

TEST(DialogButtons, OneButtonTakesTheWholeWidthSeveralShareIt) {
    struct Case {
        int count;
        bool rtl;
    };
    // The widths imply a 10 px gap between buttons: w = (300 − 10·(n − 1)) / n gives 300 for one
    // button, 145 for two and about 93.33 for three.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{3, true}}) {
        QByteArray buttons;
        for (int i = 0; i < c.count; ++i)
            buttons += "AppButton { objectName: 'b" + QByteArray::number(i) + "'; label: 'x'; height: 48 }\n";
        QmlWindow win(wrap("DialogButtons { objectName: 'row'; width: 300\n" + buttons + "}", c.rtl));
        ASSERT_TRUE(win.ok()) << win.errors().toStdString();
        const double w = (300.0 - 10 * (c.count - 1)) / c.count;
        for (int i = 0; i < c.count; ++i) {
            QQuickItem* b = win.find("b" + QString::number(i));
            EXPECT_DOUBLE_EQ(b->width(), w) << c.count << " buttons, #" << i;
            // In reading order: from the left in English, from the right in Persian.
            const double x = c.rtl ? 300 - (i + 1) * w - i * 10 : i * (w + 10);
            EXPECT_DOUBLE_EQ(b->x(), x) << c.count << " buttons, #" << i << (c.rtl ? " rtl" : "");
        }
        // The row is exactly as tall as its 48 px buttons, with no padding.
        EXPECT_DOUBLE_EQ(win.find("row")->height(), 48);
    }
}

TEST(StarPicker, StaysLeftToRightUnderPersianAndReportsTheTappedStar) {
    // The layout is mirrored here. changeAction writes the tapped number back into value, so value
    // shows which star was reported.
    QmlWindow win(wrap(R"(
        StarPicker { id: stars; objectName: "stars"; value: 2; changeAction: function(n) { stars.value = n } })", true));
    ASSERT_TRUE(win.ok()) << win.errors().toStdString();
    QQuickItem* first = win.find("star1");
    QQuickItem* fifth = win.find("star5");
    ASSERT_TRUE(first && fifth);
    // Scene coordinates compare where the stars are drawn, so mirroring cannot swap them
    // unnoticed: star1 must still sit left of star5.
    EXPECT_LT(first->mapToScene({0, 0}).x(), fifth->mapToScene({0, 0}).x());
    win.click(win.find("star4"));
    EXPECT_EQ(win.find("stars")->property("value").toInt(), 4);
    // Disabled: taps change nothing.
    win.find("stars")->setEnabled(false);
    win.click(win.find("star1"));
    EXPECT_EQ(win.find("stars")->property("value").toInt(), 4);
}

TEST(BankCard, WithoutBankOrHolderName) {
    QmlWindow win(wrap("BankCard { objectName: 'card'; width: 340; cardNumber: '6037997512345678' }"));
    ASSERT_TRUE(win.ok()) << win.errors().toStdString();
    // With no bankName the title falls back to a fixed Persian text.
    EXPECT_EQ(win.find("bankTitle")->property("text").toString(), QStringLiteral("کارت مقصد"));
    // The holder line keeps its height when there is no name.
    EXPECT_GT(win.find("holderName")->height(), 5);
    // The card keeps a fixed aspect ratio: 340 / 1.62 ≈ 209.88 px tall.
    EXPECT_NEAR(win.find("card")->height(), 340 / 1.62, 0.01);
}

TEST(Spinner, AHiddenSpinnerStopsAndTheWindowStopsDrawing) {
    QmlWindow win(wrap("Spinner { objectName: 'spinner'; size: 40 }"));
    ASSERT_TRUE(win.ok()) << win.errors().toStdString();
    QQuickItem* spinner = win.find("spinner");
    EXPECT_TRUE(spinner->property("spinning").toBool());
    int frames = 0;
    // frameSwapped counts the frames actually presented. Using the window as context ties the
    // connection to the window's lifetime.
    QObject::connect(win.window(), &QQuickWindow::frameSwapped, win.window(), [&] { ++frames; });
    win.settle(400);
    EXPECT_GT(frames, 3) << "a visible spinner animates";

    spinner->setVisible(false);
    EXPECT_FALSE(spinner->property("spinning").toBool());
    // The first settle lets frames already scheduled drain; only then is the counter reset and the
    // idle window measured.
    win.settle(100);
    frames = 0;
    win.settle(400);
    EXPECT_LE(frames, 1) << "nothing left to animate, so nothing is drawn";
}

// The burst starts animating on creation with t still below 0.5. waitUntil polls for up to 3 s for
// animating to turn false, and t and checkDrawn must then land on exactly 1.0.
TEST(SuccessBurst, RunsOnceFor900Milliseconds) {
    QmlWindow win(wrap("SuccessBurst { objectName: 'burst' }"));
    ASSERT_TRUE(win.ok()) << win.errors().toStdString();
    QQuickItem* burst = win.find("burst");
    EXPECT_TRUE(burst->property("animating").toBool());
    EXPECT_LT(burst->property("t").toDouble(), 0.5);
    ASSERT_TRUE(waitUntil([&] { return !burst->property("animating").toBool(); }, std::chrono::seconds(3)));
    EXPECT_DOUBLE_EQ(burst->property("t").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(burst->property("checkDrawn").toDouble(), 1.0);
}

// These are the coinStyleFor table's expectations for TRX, gram and the empty code, read back from
// CoinIcon's glyph, coinColor and mark properties.
TEST(CoinIcon, PicksGlyphOrMarkOnScreen) {
    QmlWindow win(wrap(R"(Row {
        CoinIcon { objectName: "trx"; code: "TRX" }
        CoinIcon { objectName: "gram"; code: "gram" }
        CoinIcon { objectName: "empty"; code: "" } })"));
    ASSERT_TRUE(win.ok()) << win.errors().toStdString();
    EXPECT_EQ(win.find("trx")->property("glyph").toString(), QStringLiteral("trx"));
    EXPECT_EQ(win.find("trx")->property("coinColor").value<QColor>(), QColor::fromRgba(0xFFEB0029));
    EXPECT_EQ(win.find("gram")->property("glyph").toString(), QStringLiteral("ton"));
    EXPECT_EQ(win.find("empty")->property("mark").toString(), QStringLiteral("?"));
    EXPECT_EQ(win.find("empty")->property("coinColor").value<QColor>(), QColor::fromRgba(0xFF5B6B8C));
}

} // namespace
} // namespace tirvex
