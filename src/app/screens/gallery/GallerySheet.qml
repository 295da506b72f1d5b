// A sample bottom-sheet content for the gallery: three rows, tapping one closes the sheet with it.
import QtQuick
import Tirvex

Item {
    id: sheet
    signal done(var result)
    implicitHeight: column.implicitHeight + 16

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        spacing: 10
        Text {
            text: I18n.tr("انتخاب زبان")
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(17 * Theme.textScale)
            font.weight: Font.Bold
            color: Theme.nc.text
        }
        Repeater {
            model: [{ code: "fa", name: I18n.tr("فارسی") }, { code: "en", name: "English" }]
            Panel {
                width: column.width
                implicitHeight: 56
                highlighted: modelData.code === (TirvexApp.english ? "en" : "fa")
                action: function() { sheet.done(modelData.code) }
                Row {
                    spacing: 12
                    LangFlag { lang: modelData.code; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: modelData.name
                        font.family: Theme.fontFamily
                        font.pixelSize: Math.round(15 * Theme.textScale)
                        color: Theme.nc.text
                    }
                }
            }
        }
    }
}
