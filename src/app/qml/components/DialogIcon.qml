// The round icon at the top of a dialog: a soft radial glow of the colour with an outline and a shadow.
import QtQuick
import Tirvex

Item {
    id: root
    property string icon
    property color color: Theme.nc.accent
    property real size: 64
    implicitWidth: size
    implicitHeight: size

    SoftShadow {
        x: -blur
        y: -blur + 6
        width: root.size + 2 * blur
        height: root.size + 2 * blur
        circle: true
        blur: 22
        color: UiKit.withOpacity(root.color, 0.25)
    }
    GradientBox {
        anchors.fill: parent
        circle: true
        direction: "radial"
        colors: [UiKit.withOpacity(root.color, 0.30), UiKit.withOpacity(root.color, 0.10)]
        borderColor: UiKit.withOpacity(root.color, 0.45)
        borderWidth: 1.4
    }
    Text {
        anchors.centerIn: parent
        text: root.icon
        font.family: Theme.iconFamily
        font.pixelSize: Math.round(root.size * 0.48)
        color: root.color
    }
}
