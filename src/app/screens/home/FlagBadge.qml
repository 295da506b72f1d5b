// A server's badge: its country letters in a circle, or an icon when no country is known.
import QtQuick
import Tirvex

Rectangle {
    id: badge
    property string flag
    property string icon: "bolt"
    property real size: 40
    width: size
    height: size
    radius: size / 2
    color: Theme.nc.raised
    Text {
        anchors.centerIn: parent
        visible: badge.flag !== ""
        text: badge.flag
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(badge.size * 0.36)
        font.weight: Font.Black
        color: Theme.nc.text
    }
    Text {
        anchors.centerIn: parent
        visible: badge.flag === ""
        text: badge.icon
        font.family: Theme.iconFamily
        font.pixelSize: Math.round(badge.size * 0.5)
        color: Theme.nc.textMuted
    }
}
