// The standard dialog: icon, title, optional message and body, and a row of buttons; pressing a
// button closes the dialog with that button's value. Texts arrive already translated.
import QtQuick
import Tirvex

ModalCard {
    id: dialog
    signal done(var result)

    // [{label, value, kind, icon}]
    property var actions: []
    property string icon
    property string title
    property color tone: Theme.nc.accent
    property string message
    property url body
    property var bodyProperties: ({})

    maxWidth: 400
    leftPadding: 20
    rightPadding: 20
    topPadding: 22
    bottomPadding: 18

    DialogIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        icon: dialog.icon
        color: dialog.tone
        size: 64
    }
    Item { width: 1; height: 14 }
    Text {
        objectName: "dialogTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: dialog.title
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(17 * Theme.textScale)
        font.weight: Font.ExtraBold
        color: Theme.nc.text
    }
    Item { width: 1; height: 8; visible: dialog.message !== "" }
    Text {
        objectName: "dialogMessage"
        visible: dialog.message !== ""
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        lineHeight: 1.75
        text: dialog.message
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(13.5 * Theme.textScale)
        color: Theme.nc.textMuted
    }
    Item { width: 1; height: 14; visible: bodyLoader.active }
    Loader {
        id: bodyLoader
        width: parent.width
        active: dialog.body.toString() !== ""
        Component.onCompleted: if (active) setSource(dialog.body, dialog.bodyProperties)
    }
    Item { width: 1; height: 20 }
    DialogButtons {
        objectName: "dialogButtons"
        width: parent.width
        Repeater {
            model: dialog.actions
            AppButton {
                height: 48
                label: modelData.label
                kind: modelData.kind
                icon: modelData.icon || ""
                action: function() { dialog.done(modelData.value) }
            }
        }
    }
}
