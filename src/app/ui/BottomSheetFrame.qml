// A modal bottom sheet: slides up over a dimmed page, can be dragged between its fractions of the
// screen height (or sits at its content's height), rides above the on-screen keyboard, and is
// dismissed by a tap on the dimmed area or by dragging it down past its lowest fraction.
import QtQuick
import QtQuick.Window
import Tirvex

FocusScope {
    id: frame
    anchors.fill: parent
    focus: true

    property bool dismissible: true
    property real initialFraction: 0.5
    property real minFraction: 0.25
    property real maxFraction: 0.94
    property bool fitContent: false
    property bool closing: false
    property Item contentItem: null
    // The sheet's current height as a fraction of the space above the keyboard.
    property real fraction: initialFraction
    // 1 while hidden below the edge, 0 when shown.
    property real slide: 1

    signal dismissed()
    signal closed()

    readonly property real keyboard: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height / Screen.devicePixelRatio : 0
    readonly property real available: Math.max(0, height - keyboard)
    readonly property real handleSpace: 28
    readonly property real sheetHeight: fitContent
        ? Math.min(maxFraction * available, (contentItem ? contentItem.implicitHeight : 0) + handleSpace + 16)
        : Math.max(0, Math.min(maxFraction, fraction)) * available

    function adopt(item) {
        contentItem = item
        item.parent = body
        if (fitContent) {
            item.anchors.left = body.left
            item.anchors.right = body.right
            item.anchors.top = body.top
        } else {
            item.anchors.fill = body
        }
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
        objectName: "sheetBarrier"
        anchors.fill: parent
        color: "black"
        opacity: 0.54 * (1 - frame.slide)
        Accessible.role: Accessible.Button
        Accessible.name: "sheet"
        MouseArea {
            anchors.fill: parent
            onClicked: if (frame.dismissible && !frame.closing) frame.dismissed()
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Rectangle {
        id: sheet
        objectName: "sheetPanel"
        width: parent.width
        // Reaching past the bottom edge hides the lower corners.
        height: frame.sheetHeight + radius
        y: frame.available - frame.sheetHeight + frame.slide * (frame.sheetHeight + frame.keyboard)
        color: Theme.nc.surface
        radius: 24
        Behavior on y { enabled: !drag.active && !enter.running && !leave.running; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

        // Taps on the sheet never reach the barrier.
        MouseArea { anchors.fill: parent }

        Item {
            id: handleArea
            width: parent.width
            height: frame.handleSpace
            Rectangle {
                anchors.centerIn: parent
                width: 36; height: 4; radius: 2
                color: Theme.nc.textFaint
            }
            DragHandler {
                id: drag
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                property real startFraction: 0
                onActiveChanged: {
                    if (active) {
                        startFraction = frame.fitContent ? 1 : frame.fraction
                        return
                    }
                    frame.settle()
                }
                onTranslationChanged: {
                    if (!active || frame.available <= 0)
                        return
                    if (frame.fitContent) {
                        frame.slide = Math.max(0, translation.y / Math.max(1, frame.sheetHeight))
                    } else {
                        frame.fraction = Math.max(0, Math.min(frame.maxFraction, startFraction - translation.y / frame.available))
                    }
                }
            }
        }
        Item {
            id: body
            anchors.top: handleArea.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: frame.sheetHeight - frame.handleSpace
            clip: true
        }
    }

    // After a drag: below the lowest fraction closes the sheet, otherwise it stays within its bounds.
    function settle() {
        if (fitContent) {
            if (slide > 0.35 && dismissible)
                dismissed()
            else
                slide = 0
            return
        }
        if (fraction < minFraction * 0.75 && dismissible)
            dismissed()
        else
            fraction = Math.max(minFraction, Math.min(maxFraction, fraction))
    }

    NumberAnimation { id: enter; target: frame; property: "slide"; from: 1; to: 0; duration: 250; easing.type: Easing.OutCubic; running: true }
    SequentialAnimation {
        id: leave
        NumberAnimation { target: frame; property: "slide"; to: 1; duration: 200; easing.type: Easing.InCubic }
        ScriptAction { script: frame.closed() }
    }
}
