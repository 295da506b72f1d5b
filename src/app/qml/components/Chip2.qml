// A small pill: the colour at 14 % behind an optional 13-unit icon and the label in the colour.
import QtQuick
import Tirvex

Item {
    id: chip
    property string label
    property color color: Theme.nc.accent
    property string icon
    implicitHeight: Math.max(labelText.implicitHeight, 13) + 8
    implicitWidth: row.implicitWidth + 20

    Rectangle {
        anchors.fill: parent
        color: UiKit.withOpacity(chip.color, 0.14)
        radius: height / 2
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Text {
            visible: chip.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: chip.icon
            font.family: Theme.iconFamily
            font.pixelSize: 13
            color: chip.color
        }
        Text {
            id: labelText
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(12 * Theme.textScale)
            font.weight: Font.DemiBold
            color: chip.color
        }
    }
}
