// The card of every modal: centred with room around it, above the on-screen keyboard, at most
// maxWidth wide and never taller than the screen allows; its content scrolls inside.
import QtQuick
import QtQuick.Window
import Tirvex

Item {
    id: card
    property real maxWidth: 400
    property real leftPadding: 20
    property real rightPadding: 20
    property real topPadding: 22
    property real bottomPadding: 18
    default property alias content: column.data
    readonly property real contentWidth: column.width
    readonly property Item box: box

    readonly property real keyboard: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height / Screen.devicePixelRatio : 0
    implicitWidth: maxWidth + 40
    implicitHeight: column.implicitHeight + topPadding + bottomPadding + 48

    SoftShadow {
        x: box.x - blur
        y: box.y - blur + 8
        width: box.width + 2 * blur
        height: box.height + 2 * blur
        radius: box.radius
        blur: 18
        color: Qt.rgba(0, 0, 0, 0.55)
    }

    Rectangle {
        id: box
        objectName: "modalCard"
        width: Math.max(0, Math.min(card.maxWidth, card.width - 40))
        height: Math.max(0, Math.min(column.implicitHeight + card.topPadding + card.bottomPadding,
                                     card.height - card.keyboard - 64))
        x: (card.width - width) / 2
        y: Math.max(24, (card.height - card.keyboard - height) / 2)
        color: Theme.nc.surface
        radius: 26
        border.color: Theme.nc.border
        border.width: 1

        // Taps on the card never reach the dimmed area behind it.
        MouseArea { anchors.fill: parent }

        Flickable {
            id: flick
            anchors.fill: parent
            anchors.leftMargin: card.leftPadding
            anchors.rightMargin: card.rightPadding
            anchors.topMargin: card.topPadding
            anchors.bottomMargin: card.bottomPadding
            contentWidth: width
            contentHeight: column.implicitHeight
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            clip: interactive
            Column {
                id: column
                width: flick.width
            }
        }
    }
}
