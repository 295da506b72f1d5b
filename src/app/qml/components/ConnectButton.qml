// The big connect button: a halo, a ring that turns while the tunnel is changing state, a disc
// (filled in the accent colours when connected) with the power icon and the status label.
// status: "disconnected", "connecting", "connected", "disconnecting" or "error".
import QtQuick
import Tirvex

Item {
    id: button
    property string status: "disconnected"
    // Tapped (never while disconnecting; while connecting a tap means cancel).
    signal activated()

    readonly property bool connected: status === "connected"
    readonly property bool busy: status === "connecting" || status === "disconnecting"
    readonly property bool tappable: status !== "disconnecting"
    readonly property color stateColor: connected ? Theme.nc.accent
                                      : busy ? Theme.nc.warning : Theme.nc.textFaint
    readonly property string label: connected ? I18n.tr("قطع اتصال")
                                  : status === "connecting" ? I18n.tr("در حال اتصال…")
                                  : status === "disconnecting" ? I18n.tr("در حال قطع…")
                                  : I18n.tr("اتصال")
    // The ring turns only while busy and while the button is on screen.
    readonly property bool spinning: spin.running

    implicitWidth: 216
    implicitHeight: 216

    Accessible.role: Accessible.Button
    Accessible.name: label

    // Halo.
    Rectangle {
        objectName: "connectHalo"
        anchors.centerIn: parent
        width: 216
        height: 216
        radius: width / 2
        color: button.stateColor
        opacity: button.connected ? 0.10 : 0.05
        Behavior on color { ColorAnimation { duration: 500 } }
        Behavior on opacity { NumberAnimation { duration: 500 } }
    }

    // Ring: a turning arc while busy, else a faint whole ring.
    RingPainter {
        id: ring
        objectName: "connectRing"
        anchors.centerIn: parent
        width: 190
        height: 190
        color: button.stateColor
        fraction: button.busy ? 0.28 : 1
        strokeWidth: button.busy ? 4 : 2
    }
    RotationAnimator {
        id: spin
        target: ring
        from: 0
        to: 360
        duration: 1400
        loops: Animation.Infinite
        running: button.busy && button.visible
        onRunningChanged: if (!running) ring.rotation = 0
    }

    // Disc shadows: an accent glow when connected, a dark drop shadow otherwise; they cross-fade.
    SoftShadow {
        anchors.centerIn: disc
        width: disc.width + 2 * (blur + 2)
        height: disc.height + 2 * (blur + 2)
        circle: true
        blur: 40
        color: UiKit.withOpacity(Theme.nc.accent, 0.45)
        opacity: button.connected ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 400 } }
    }
    SoftShadow {
        anchors.horizontalCenter: disc.horizontalCenter
        anchors.verticalCenter: disc.verticalCenter
        anchors.verticalCenterOffset: 12
        width: disc.width + 2 * blur
        height: disc.height + 2 * blur
        circle: true
        blur: 24
        color: Qt.rgba(0, 0, 0, 0.25)
        opacity: button.connected ? 0 : 1
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 400 } }
    }

    Item {
        id: disc
        anchors.centerIn: parent
        width: 176
        height: 176
        // Gradients run from the top start to the bottom end, so they mirror with the layout.
        transform: Scale {
            origin.x: disc.width / 2
            xScale: button.LayoutMirroring.enabled ? -1 : 1
        }

        GradientBox {
            anchors.fill: parent
            circle: true
            direction: "diagonal"
            colors: [Theme.nc.field, Theme.nc.raised]
            borderColor: Theme.nc.border
            borderWidth: 1.5
            opacity: button.connected ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: 400 } }
        }
        GradientBox {
            objectName: "connectedDisc"
            anchors.fill: parent
            circle: true
            direction: "diagonal"
            colors: [Theme.nc.accent, Theme.nc.accentDeep]
            opacity: button.connected ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 400 } }
        }
    }

    Column {
        anchors.centerIn: disc
        spacing: 2
        Text {
            objectName: "connectIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "power_settings_new"
            font.family: Theme.iconFamily
            font.pixelSize: 64
            color: button.connected ? Theme.nc.onAccent : button.stateColor
            Behavior on color { ColorAnimation { duration: 400 } }
        }
        Text {
            objectName: "connectLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, disc.width - 32)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: button.label
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(16 * Theme.textScale)
            font.weight: Font.Bold
            color: button.connected ? Theme.nc.onAccent : Theme.nc.text
        }
    }

    // Only the disc reacts, and only inside its circle.
    MouseArea {
        id: tap
        objectName: "connectTap"
        anchors.fill: disc
        enabled: button.tappable
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        containmentMask: QtObject {
            function contains(point: point) : bool {
                var dx = point.x - tap.width / 2, dy = point.y - tap.height / 2
                return dx * dx + dy * dy <= (tap.width / 2) * (tap.height / 2)
            }
        }
        onClicked: button.activated()
    }
    Rectangle {
        anchors.fill: disc
        radius: width / 2
        color: Theme.nc.text
        opacity: tap.pressed ? 0.06 : 0
    }
}
