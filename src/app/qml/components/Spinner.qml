// A spinning progress arc; it turns only while it is visible, so a hidden one costs no frames.
import QtQuick
import Tirvex

Item {
    id: spinner
    property color color: Theme.nc.text
    property real size: 20
    property real strokeWidth: Math.max(2, size * 0.12)
    readonly property bool spinning: turn.running
    implicitWidth: size
    implicitHeight: size

    RingPainter {
        id: ring
        anchors.fill: parent
        color: spinner.color
        fraction: 0.72
        strokeWidth: spinner.strokeWidth
    }
    RotationAnimator {
        id: turn
        target: ring
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: spinner.visible
    }
}
