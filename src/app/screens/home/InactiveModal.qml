// Tells the user the service is inactive, why, and what can be done. Closes with "renew", "buy"
// or nothing. The shop buttons stay disabled until the shop is part of the program.
import QtQuick
import Tirvex

ModalCard {
    id: dialog
    signal done(var result)
    property string icon: "block"
    property string message
    property bool offerRenew: false
    property bool offerBuy: false
    property bool shopReady: false
    property string support
    maxWidth: 400

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: dialog.icon
        font.family: Theme.iconFamily; font.pixelSize: 64; color: Theme.nc.danger
    }
    Item { width: 1; height: 8 }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: I18n.tr("سرویس غیرفعال است")
        font.family: Theme.fontFamily; font.pixelSize: Math.round(18 * Theme.textScale)
        font.weight: Font.Bold; color: Theme.nc.text
    }
    Item { width: 1; height: 8 }
    Text {
        objectName: "inactiveMessage"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: dialog.message
        font.family: Theme.fontFamily; font.pixelSize: Math.round(13.5 * Theme.textScale); color: Theme.nc.textMuted
    }
    Item { width: 1; height: 14 }
    Column {
        width: parent.width
        spacing: 8
        AppButton {
            visible: dialog.offerRenew
            width: parent.width
            icon: "autorenew"
            label: I18n.tr("تمدید همین اشتراک")
            action: dialog.shopReady ? function() { dialog.done("renew") } : null
        }
        AppButton {
            visible: dialog.offerBuy
            width: parent.width
            kind: BtnKind.Secondary
            icon: "shopping_bag"
            label: I18n.tr("خرید اشتراک تازه")
            action: dialog.shopReady ? function() { dialog.done("buy") } : null
        }
        AppButton {
            objectName: "closeButton"
            width: parent.width
            kind: BtnKind.Secondary
            label: I18n.tr("بستن")
            action: function() { dialog.done(undefined) }
        }
    }
    Item { width: 1; height: 10; visible: dialog.support !== "" }
    Text {
        visible: dialog.support !== ""
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: I18n.tr("پشتیبانی: ") + dialog.support
        font.family: Theme.fontFamily; font.pixelSize: Math.round(13 * Theme.textScale); color: Theme.nc.textFaint
    }
}
