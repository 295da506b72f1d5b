// Stands in for the welcome and home pages until they are built: says which first screen was chosen.
import QtQuick
import Tirvex

Item {
    id: page
    property string pageName
    property string icon

    Column {
        anchors.centerIn: parent
        spacing: 16
        width: parent.width - 48

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.icon
            font.family: Theme.iconFamily
            font.pixelSize: 72
            color: Theme.nc.accent
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: TirvexApp.title
            font.family: Theme.fontFamily
            font.pixelSize: 26 * Theme.textScale
            font.weight: Font.Bold
            color: Theme.nc.text
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.pageName
            font.family: Theme.fontFamily
            font.pixelSize: 18 * Theme.textScale
            color: Theme.nc.textMuted
        }
    }
}
