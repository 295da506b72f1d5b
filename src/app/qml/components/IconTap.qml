// A small round icon button with a tooltip.
import QtQuick
import QtQuick.Controls
import Tirvex

Item {
    id: tap
    property string icon
    property string tip
    property color color: Theme.nc.accent
    signal tapped()
    implicitWidth: 36
    implicitHeight: 36
    Accessible.role: Accessible.Button
    Accessible.name: tip

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.nc.text
        opacity: area.pressed ? 0.1 : (area.containsMouse ? 0.05 : 0)
    }
    Text {
        anchors.centerIn: parent
        text: tap.icon
        font.family: Theme.iconFamily
        font.pixelSize: 20
        color: tap.color
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: tap.tapped()
    }
    ToolTip.visible: tip !== "" && area.containsMouse
    ToolTip.text: tip
    ToolTip.delay: 600
}
