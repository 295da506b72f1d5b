// A centred modal: dims the page, fades and scales its content in and out, and reports a tap on
// the dimmed area when it may be dismissed.
import QtQuick
import Tirvex

FocusScope {
    id: frame
    anchors.fill: parent
    focus: true

    property bool dismissible: true
    property real barrierOpacity: 0.55
    property string barrierLabel: "modal"
    property int durationMs: 220
    property real scaleFrom: 0.9
    readonly property alias contentHolder: holder
    property bool closing: false

    // A tap on the dimmed area (or Escape) while dismissible.
    signal dismissed()
    // The leaving animation has ended; the frame can go.
    signal closed()

    function adopt(item) {
        item.parent = holder
        item.anchors.fill = holder
    }
    function close() {
        if (closing)
            return
        closing = true
        enter.stop()
        leave.start()
    }

    Keys.onEscapePressed: if (frame.dismissible && !frame.closing) frame.dismissed()

    Rectangle {
        id: barrier
        objectName: "modalBarrier"
        anchors.fill: parent
        color: "black"
        opacity: 0
        Accessible.role: Accessible.Button
        Accessible.name: frame.barrierLabel
        MouseArea {
            anchors.fill: parent
            onClicked: if (frame.dismissible && !frame.closing) frame.dismissed()
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Item {
        id: holder
        anchors.fill: parent
        opacity: 0
        scale: frame.scaleFrom
    }

    ParallelAnimation {
        id: enter
        running: true
        NumberAnimation { target: barrier; property: "opacity"; to: frame.barrierOpacity; duration: frame.durationMs; easing.type: Easing.OutCubic }
        NumberAnimation { target: holder; property: "opacity"; to: 1; duration: frame.durationMs; easing.type: Easing.OutCubic }
        NumberAnimation { target: holder; property: "scale"; to: 1; duration: frame.durationMs; easing.type: Easing.OutBack; easing.overshoot: 1.2 }
    }
    SequentialAnimation {
        id: leave
        ParallelAnimation {
            NumberAnimation { target: barrier; property: "opacity"; to: 0; duration: frame.durationMs; easing.type: Easing.InCubic }
            NumberAnimation { target: holder; property: "opacity"; to: 0; duration: frame.durationMs; easing.type: Easing.InCubic }
            NumberAnimation { target: holder; property: "scale"; to: frame.scaleFrom; duration: frame.durationMs; easing.type: Easing.InCubic }
        }
        ScriptAction { script: frame.closed() }
    }
}
