// The translator and the formatting helpers as QML views reach them (I18n.tr, Fmt.*).
#include "i18n_test_util.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>
#include <memory>

namespace {

// QML reaches the translator and formatters through the I18n and Fmt singletons of the Tirvex
// module; the English scope is what makes I18n.tr translate.
TEST(I18nQml, SingletonsTranslateAndFormat) {
    tirvex::test::LanguageScope en(true);
    QQmlEngine engine;
    // The Tirvex module is looked up under the qrc:/qt/qml resource prefix.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Tirvex
        QtObject {
            property string text: I18n.tr("۳ ماهه ۵۰ گیگ")
            property string amount: Fmt.money(1234567) + " " + I18n.tr("تومان")
            property string size: Fmt.humanBytes(1536)
            property string typed: Fmt.amountText("۱۲۳۴۵")
            property string duration: Fmt.durationLabel(65)
            property bool newer: Fmt.isNewerVersion("1.8")
        })", QUrl());
    // create() returns null on failure, and the component's errors are then printed; the
    // unique_ptr deletes the object at the end of the test.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("text").toString(), QStringLiteral("3-month 50 GB"));
    EXPECT_EQ(object->property("amount").toString(), QStringLiteral("1,234,567 Toman"));
    EXPECT_EQ(object->property("size").toString(), QStringLiteral("1.5 KB"));
    EXPECT_EQ(object->property("typed").toString(), QStringLiteral("12,345"));
    // From QML the duration 65 is read as seconds and gives 01:05, whereas the C++ test passes
    // std::chrono durations.
    EXPECT_EQ(object->property("duration").toString(), QStringLiteral("01:05"));
    EXPECT_TRUE(object->property("newer").toBool());
}

} // namespace
