// A card (corner radius 18) around content: `surface` with a `border` outline, or, highlighted,
// `accentSoft` with an `accent` outline at 55 %. With an action it can be tapped.
import QtQuick
import Tirvex

Item {
    id: panel
    property real padding: 16
    property var action: null
    property bool highlighted: false
    default property alias content: inner.data

    implicitWidth: 320
    implicitHeight: inner.childrenRect.height + 2 * padding

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: panel.highlighted ? Theme.nc.accentSoft : Theme.nc.surface
        border.color: panel.highlighted ? UiKit.withOpacity(Theme.nc.accent, 0.55) : Theme.nc.border
        border.width: 1
    }
    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Theme.nc.text
        opacity: tap.pressed ? 0.06 : 0
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        enabled: typeof panel.action === "function"
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: panel.action()
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: panel.padding
    }
}
