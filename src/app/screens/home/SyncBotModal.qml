// Offers to join the app account with the messaging bot: what it brings, three steps, and
// "Open bot" (closes with true) or "Later" (false).
import QtQuick
import Tirvex

ModalCard {
    id: dialog
    signal done(var result)
    maxWidth: 400

    GradientBox {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 72; height: 72
        circle: true
        direction: "vertical"
        colors: ["#FF2AABEE", "#FF229ED9"]
        Text {
            anchors.centerIn: parent
            text: "send"
            font.family: Theme.iconFamily; font.pixelSize: 36; color: "white"
        }
    }
    Item { width: 1; height: 10 }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: I18n.tr("همگامسازی با ربات تلگرام")
        font.family: Theme.fontFamily; font.pixelSize: Math.round(19 * Theme.textScale)
        font.weight: Font.Bold; color: Theme.nc.text
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: I18n.tr("اپ و ربات یکی میشوند؛ یک حساب، یک کیف پول.")
        font.family: Theme.fontFamily; font.pixelSize: Math.round(13 * Theme.textScale); color: Theme.nc.textMuted
    }
    Item { width: 1; height: 12 }
    Column {
        width: parent.width
        spacing: 8
        Repeater {
            model: [
                { icon: "list", role: "info", title: "همهی اشتراکها در اپ",
                  text: "اشتراکهایی که از ربات خریدهاید اینجا هم دیده میشوند و با یک لمس جابهجا میشوید." },
                { icon: "account_balance_wallet", role: "success", title: "کیف پول مشترک",
                  text: "موجودی ربات در اپ قابل استفاده است و شارژ اپ به ربات هم میرسد." },
                { icon: "manage_accounts", role: "warning", title: "مدیریت در ربات",
                  text: "همین اشتراک در ربات هم قابل تمدید و مدیریت است." }
            ]
            Row {
                width: parent.width
                spacing: 10
                readonly property color tone: Theme.nc[modelData.role]
                Rectangle {
                    width: 40; height: 40; radius: 10
                    color: Qt.rgba(parent.tone.r, parent.tone.g, parent.tone.b, 0.15)
                    Text {
                        anchors.centerIn: parent
                        text: modelData.icon
                        font.family: Theme.iconFamily; font.pixelSize: 22; color: parent.parent.tone
                    }
                }
                Column {
                    width: parent.width - 50
                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: I18n.tr(modelData.title)
                        font.family: Theme.fontFamily; font.pixelSize: Math.round(13.5 * Theme.textScale)
                        font.weight: Font.Bold; color: Theme.nc.text
                    }
                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: I18n.tr(modelData.text)
                        font.family: Theme.fontFamily; font.pixelSize: Math.round(12 * Theme.textScale); color: Theme.nc.textMuted
                    }
                }
            }
        }
    }
    Item { width: 1; height: 12 }
    Column {
        width: parent.width
        spacing: 8
        Repeater {
            model: ["ربات در تلگرام باز میشود", "در پیام ربات «✅ بله، وصل کن» را بزنید",
                    "به اپ برگردید؛ همه چیز خودکار بهروز میشود"]
            Row {
                width: parent.width
                spacing: 10
                Rectangle {
                    width: 24; height: 24; radius: 12
                    color: Theme.nc.accentSoft
                    Text {
                        anchors.centerIn: parent
                        text: Fmt.faDigits(index + 1)
                        font.family: Theme.fontFamily; font.pixelSize: 12; font.weight: Font.Bold; color: Theme.nc.accent
                    }
                }
                Text {
                    width: parent.width - 34
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.Wrap
                    text: I18n.tr(modelData)
                    font.family: Theme.fontFamily; font.pixelSize: Math.round(12.5 * Theme.textScale); color: Theme.nc.text
                }
            }
        }
    }
    Item { width: 1; height: 16 }
    DialogButtons {
        width: parent.width
        AppButton {
            kind: BtnKind.Secondary
            label: I18n.tr("بعداً")
            action: function() { dialog.done(false) }
        }
        AppButton {
            objectName: "openBotButton"
            icon: "send"
            label: I18n.tr("باز کردن ربات")
            action: function() { dialog.done(true) }
        }
    }
}
