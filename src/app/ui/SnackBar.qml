// The floating message bar: an icon and a text on `raised`, shown for four seconds.
import QtQuick
import Tirvex

Item {
    id: bar
    objectName: "snackBar"
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.margins: 16
    height: box.height
    visible: opacity > 0
    opacity: 0

    property string text
    property string icon
    property color iconColor: Theme.nc.text
    property int durationMs: 4000

    function show(text, icon, iconColor) {
        bar.text = text
        bar.icon = icon || ""
        bar.iconColor = iconColor !== undefined && iconColor !== null ? iconColor : Theme.nc.text
        fade.stop()
        bar.opacity = 1
        timer.restart()
    }
    function hide() {
        timer.stop()
        fade.restart()
    }

    Timer { id: timer; interval: bar.durationMs; onTriggered: bar.hide() }
    NumberAnimation { id: fade; target: bar; property: "opacity"; to: 0; duration: 200 }

    Rectangle {
        id: box
        width: parent.width
        height: Math.max(48, row.implicitHeight + 24)
        radius: Theme.snackRadius
        color: Theme.nc.raised
        border.color: Theme.nc.border
        MouseArea { anchors.fill: parent; onClicked: bar.hide() }
        Row {
            id: row
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 10
            Text {
                id: iconText
                visible: bar.icon !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: bar.icon
                font.family: Theme.iconFamily
                font.pixelSize: 20
                color: bar.iconColor
            }
            Text {
                width: row.width - (iconText.visible ? iconText.width + row.spacing : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: bar.text
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: Math.round(14 * Theme.textScale)
                color: Theme.nc.text
            }
        }
    }
}
