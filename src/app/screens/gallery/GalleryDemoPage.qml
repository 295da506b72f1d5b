// A sample pushed page: it pops itself with a value, as a page that returns a result does.
import QtQuick
import Tirvex

Item {
    id: page
    signal done(var result)

    Rectangle { anchors.fill: parent; color: Theme.nc.bg }
    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 14
        BrandMark { size: 72; anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: I18n.tr("صفحه نمونه")
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(20 * Theme.textScale)
            font.weight: Font.Bold
            color: Theme.nc.text
        }
        AppButton {
            width: parent.width
            label: I18n.tr("بازگشت با نتیجه")
            icon: "check"
            action: function() { page.done("picked") }
        }
        AppButton {
            width: parent.width
            label: I18n.tr("بازگشت")
            kind: BtnKind.Secondary
            action: function() { Ui.popPage() }
        }
    }
}
