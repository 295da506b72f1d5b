// A text button: an optional icon and a label in the accent colour; faded and inert when disabled.
import QtQuick
import Tirvex

Item {
    id: link
    property string label
    property string icon
    property color color: Theme.nc.accent
    signal tapped()

    implicitWidth: row.implicitWidth + 16
    implicitHeight: Math.max(row.implicitHeight, 36)
    opacity: enabled ? 1 : 0.4
    Accessible.role: Accessible.Button
    Accessible.name: label

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Text {
            visible: link.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: link.icon
            font.family: Theme.iconFamily
            font.pixelSize: 18
            color: link.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: link.label
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(13.5 * Theme.textScale)
            font.weight: Font.DemiBold
            color: link.color
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: link.enabled
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: link.tapped()
    }
}
