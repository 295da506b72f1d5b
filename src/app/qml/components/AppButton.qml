// The shared button: a rounded box filled by its kind, with an optional icon and a one-line label.
// Without an action it is drawn faded and ignores taps; while busy it shows a spinner and ignores taps.
import QtQuick
import Tirvex

Item {
    id: btn
    property string label
    // A function run on tap; null leaves the button disabled.
    property var action: null
    property int kind: BtnKind.Primary
    property string icon
    property bool busy: false

    readonly property bool hasAction: typeof action === "function"
    readonly property bool tappable: hasAction && !busy
    readonly property color fillColor: UiKit.btnFill(kind)
    readonly property color contentColor: UiKit.btnText(kind)
    readonly property color outlineColor: UiKit.btnOutline(kind)

    implicitHeight: Theme.buttonHeight
    implicitWidth: content.implicitWidth + 40

    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        id: fill
        objectName: "buttonFill"
        anchors.fill: parent
        radius: Theme.buttonRadius
        color: btn.fillColor
        border.color: btn.outlineColor
        border.width: btn.outlineColor.a > 0 ? 1 : 0
        opacity: !btn.hasAction && !btn.busy ? 0.4 : 1
    }

    Spinner {
        objectName: "buttonSpinner"
        anchors.centerIn: parent
        visible: btn.busy
        size: 20
        color: btn.contentColor
    }

    TextMetrics {
        id: labelMetrics
        font: labelText.font
        text: btn.label
    }

    Row {
        id: content
        anchors.centerIn: parent
        visible: !btn.busy
        spacing: 8
        readonly property real room: btn.width - 32 - (iconText.visible ? iconText.width + spacing : 0)
        Text {
            id: iconText
            visible: btn.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: btn.icon
            font.family: Theme.iconFamily
            font.pixelSize: 19
            color: btn.contentColor
        }
        Text {
            id: labelText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(labelMetrics.advanceWidth + 1, content.room))
            text: btn.label
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            horizontalAlignment: Text.AlignHCenter
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(14.5 * Theme.textScale)
            font.weight: Font.Bold
            color: btn.contentColor
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: btn.tappable
        cursorShape: btn.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: btn.action()
    }
}
