// The animated success mark: a green disc grows with a slight overshoot and a glow, then the
// check mark is drawn. One 900 ms run, started when the mark is created (paused while hidden).
import QtQuick
import Tirvex

Item {
    id: burst
    property real size: 76
    property real t: 0
    readonly property real grow: easeOutBack(Math.min(1, 1.4 * t))
    readonly property real checkDrawn: easeOutCubic(Math.max(0, Math.min(1, (t - 0.35) / 0.65)))
    readonly property bool animating: anim.running && !anim.paused
    implicitWidth: size
    implicitHeight: size

    function easeOutBack(x) {
        var c1 = 1.70158, c3 = c1 + 1
        return 1 + c3 * Math.pow(x - 1, 3) + c1 * Math.pow(x - 1, 2)
    }
    function easeOutCubic(x) {
        return 1 - Math.pow(1 - x, 3)
    }

    NumberAnimation {
        id: anim
        target: burst
        property: "t"
        from: 0
        to: 1
        duration: 900
        running: true
        paused: running && !burst.visible
    }

    Item {
        anchors.fill: parent
        scale: 0.6 + 0.4 * burst.grow
        SoftShadow {
            x: -blur
            y: -blur
            width: burst.size + 2 * blur
            height: burst.size + 2 * blur
            circle: true
            blur: burst.size * 0.3
            color: Theme.nc.success
            opacity: 0.45 * Math.min(1, 1.4 * burst.t)
        }
        GradientBox {
            anchors.fill: parent
            circle: true
            colors: [UiKit.lighten(Theme.nc.success, 0.15), Theme.nc.success]
        }
        CheckPainter {
            anchors.fill: parent
            color: "white"
            progress: burst.checkDrawn
        }
    }
}
