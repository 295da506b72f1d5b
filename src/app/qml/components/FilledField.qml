// The filled input field of the theme: `field` fill, radius 14, a `border` outline that turns
// `accent` (1.4 wide) with focus, an optional icon at the start, a label that floats up once the
// field has focus or text, and a hint shown while it is empty.
import QtQuick
import Tirvex

Item {
    id: field
    property string label
    property string hint
    property string icon
    property alias text: input.text
    property alias maximumLength: input.maximumLength
    property alias inputMethodHints: input.inputMethodHints
    property alias echoMode: input.echoMode
    // Latin content (codes, addresses): typed and shown left to right in either language.
    property bool leftToRight: false
    property bool centered: false
    // Every typed letter is turned into a capital.
    property bool upperCase: false
    readonly property alias input: input
    readonly property bool floating: input.activeFocus || input.text !== ""
    readonly property bool mirrored: LayoutMirroring.enabled
    // The submit key was pressed.
    signal submitted()
    // The user changed the text.
    signal edited()

    function focusInput() { input.forceActiveFocus() }

    implicitWidth: 320
    implicitHeight: label !== "" ? 62 : 54
    opacity: enabled ? 1 : 0.6

    Rectangle {
        anchors.fill: parent
        radius: Theme.fieldRadius
        color: Theme.nc.field
        border.color: input.activeFocus ? Theme.nc.accent : Theme.nc.border
        border.width: input.activeFocus ? Theme.fieldFocusWidth : 1
    }

    Text {
        id: iconText
        visible: field.icon !== ""
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: field.icon
        font.family: Theme.iconFamily
        font.pixelSize: 20
        color: input.activeFocus ? Theme.nc.accent : Theme.nc.textMuted
    }

    readonly property real startInset: iconText.visible ? 14 + 20 + 10 : Theme.fieldPadding

    Text {
        id: labelText
        visible: field.label !== ""
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: field.startInset
        anchors.rightMargin: Theme.fieldPadding
        y: field.floating ? 8 : (field.height - height) / 2
        horizontalAlignment: field.centered && field.floating ? Text.AlignHCenter : Text.AlignLeft
        elide: Text.ElideRight
        text: field.label
        font.family: Theme.fontFamily
        font.pixelSize: Math.round((field.floating ? 11.5 : 14.5) * Theme.textScale)
        color: input.activeFocus ? Theme.nc.accent : Theme.nc.textMuted
        Behavior on y { NumberAnimation { duration: 120 } }
    }

    TextInput {
        id: input
        objectName: "fieldInput"
        // A left-to-right field keeps its own text unmirrored; its margins follow the page's side.
        LayoutMirroring.enabled: field.leftToRight ? false : field.mirrored
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: field.leftToRight && field.mirrored ? Theme.fieldPadding : field.startInset
        anchors.rightMargin: field.leftToRight && field.mirrored ? field.startInset : Theme.fieldPadding
        y: field.label !== "" ? field.height - height - 10 : (field.height - height) / 2
        horizontalAlignment: field.centered ? TextInput.AlignHCenter : TextInput.AlignLeft
        clip: true
        selectByMouse: true
        enabled: field.enabled
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(15 * Theme.textScale)
        color: Theme.nc.text
        selectionColor: Theme.nc.accent
        selectedTextColor: Theme.nc.onAccent
        inputMethodHints: Qt.ImhNoPredictiveText
        onAccepted: field.submitted()
        onTextEdited: {
            if (field.upperCase) {
                var upper = text.toUpperCase()
                if (upper !== text) {
                    var at = cursorPosition
                    text = upper
                    cursorPosition = at
                }
            }
            field.edited()
        }

        Text {
            anchors.fill: parent
            visible: input.text === "" && (field.floating || field.label === "")
            horizontalAlignment: input.horizontalAlignment
            text: field.hint
            font: input.font
            color: Theme.nc.textFaint
        }
    }
}
