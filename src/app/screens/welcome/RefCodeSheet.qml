// The invite-code sheet: one field for a friend's code; closes with the panel's message once the
// code is taken, or with nothing on cancel.
import QtQuick
import Tirvex

ModalCard {
    id: sheet
    objectName: "refCodeSheet"
    signal done(var result)

    maxWidth: 400

    RefCodeController {
        id: sender
        objectName: "refCodeController"
        onApplied: function(message) { sheet.done(message) }
    }

    Component.onCompleted: codeField.focusInput()

    DialogIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        icon: "card_giftcard"
        color: Theme.nc.success
        size: 64
    }
    Item { width: 1; height: 14 }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: I18n.tr("کد دعوت")
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(17 * Theme.textScale)
        font.weight: Font.ExtraBold
        color: Theme.nc.text
    }
    Item { width: 1; height: 8 }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        lineHeight: 1.5
        text: I18n.tr("کدی را که دوستتان فرستاده وارد کنید.")
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(13.5 * Theme.textScale)
        color: Theme.nc.textMuted
    }
    Item { width: 1; height: 16 }
    FilledField {
        id: codeField
        objectName: "refCodeField"
        width: parent.width
        hint: "ABC123"
        leftToRight: true
        centered: true
        upperCase: true
        maximumLength: 12
        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhPreferUppercase
        enabled: !sender.sending
        onSubmitted: sender.send(text)
    }
    Item { width: 1; height: 8; visible: errorLine.visible }
    Text {
        id: errorLine
        objectName: "refCodeError"
        visible: sender.error !== ""
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: sender.error
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(12.5 * Theme.textScale)
        color: Theme.nc.danger
    }
    Item { width: 1; height: 20 }
    DialogButtons {
        width: parent.width
        AppButton {
            objectName: "refCancel"
            height: 48
            label: I18n.tr("انصراف")
            kind: BtnKind.Secondary
            action: sender.sending ? null : function() { sheet.done(undefined) }
        }
        AppButton {
            objectName: "refApply"
            height: 48
            label: I18n.tr("ثبت کد")
            icon: "check"
            kind: BtnKind.Primary
            busy: sender.sending
            action: function() { sender.send(codeField.text) }
        }
    }
}
