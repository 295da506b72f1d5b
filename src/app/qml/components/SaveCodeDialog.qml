// Shown when a purchase ends: the subscription is active, what it holds, and its code to keep
// (copy, share), with Connect and Close. Closes with "connect" or "close".
import QtQuick
import Tirvex

ModalCard {
    id: dialog
    signal done(var result)

    property string code
    // The service record as its JSON object: name, quota_bytes, days_left, waiting_first_connect.
    property var service: ({})
    property string subtitle
    // Offer binding an e-mail for recovery; shown only once the e-mail sheet is part of the program.
    property bool offerEmail: false
    readonly property url emailSheet: UiKit.findQml("EmailBindSheet")
    readonly property bool emailSheetAvailable: emailSheet.toString() !== ""
    // Shares a text with other programs; the button is shown when given.
    property var shareAction: null

    maxWidth: 400

    function volumeText() {
        var q = service ? service.quota_bytes : undefined
        return q === undefined || q === null ? I18n.tr("نامحدود") : Fmt.humanBytes(q)
    }
    function durationText() {
        if (service && service.waiting_first_connect === true)
            return I18n.tr("از اولین اتصال")
        var d = service ? service.days_left : undefined
        return d === undefined || d === null ? I18n.tr("نامحدود") : I18n.tr(Fmt.faDigits(d) + " روز")
    }

    SuccessBurst {
        anchors.horizontalCenter: parent.horizontalCenter
        size: 76
    }
    Item { width: 1; height: 14 }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: I18n.tr("اشتراک شما فعال شد")
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(17 * Theme.textScale)
        font.weight: Font.ExtraBold
        color: Theme.nc.text
    }
    Item { width: 1; height: 6; visible: dialog.subtitle !== "" }
    Text {
        visible: dialog.subtitle !== ""
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: dialog.subtitle
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(13.5 * Theme.textScale)
        color: Theme.nc.accent
    }
    Item { width: 1; height: 14 }
    SummaryBox {
        width: parent.width
        rows: [
            { label: I18n.tr("اشتراک"), value: dialog.service && dialog.service.name ? dialog.service.name : "" },
            { label: I18n.tr("حجم"), value: dialog.volumeText() },
            { label: I18n.tr("مدت"), value: dialog.durationText() }
        ]
    }
    Item { width: 1; height: 14 }
    Text {
        width: parent.width
        wrapMode: Text.Wrap
        text: I18n.tr("کد اشتراک (برای ورود روی گوشی دیگر یا بعد از حذف اپ؛ حتماً ذخیره کنید)")
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(12.5 * Theme.textScale)
        color: Theme.nc.textMuted
    }
    Item { width: 1; height: 8 }
    Rectangle {
        width: parent.width
        height: codeRow.implicitHeight + 20
        radius: 14
        color: Theme.nc.accentSoft
        border.color: UiKit.withOpacity(Theme.nc.accent, 0.5)
        border.width: 1
        // The code is Latin: the row reads left to right in either language.
        Item {
            id: codeRow
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 8
            implicitHeight: Math.max(codeText.implicitHeight, 36)
            TextEdit {
                id: codeText
                objectName: "subscriptionCode"
                anchors.left: parent.left
                anchors.right: buttons.left
                anchors.verticalCenter: parent.verticalCenter
                readOnly: true
                selectByMouse: true
                text: dialog.code
                font.family: Theme.fontFamily
                font.pixelSize: Math.round(21 * Theme.textScale)
                font.weight: Font.Black
                font.letterSpacing: 2
                color: Theme.nc.accent
                selectionColor: Theme.nc.accent
                selectedTextColor: Theme.nc.onAccent
                horizontalAlignment: TextEdit.AlignLeft
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                IconTap {
                    objectName: "copyCode"
                    icon: "content_copy"
                    tip: I18n.tr("کپی")
                    onTapped: {
                        UiKit.copyText(dialog.code)
                        Ui.snack(I18n.tr("کد کپی شد."))
                    }
                }
                IconTap {
                    objectName: "shareCode"
                    visible: typeof dialog.shareAction === "function"
                    icon: "share"
                    tip: I18n.tr("ارسال/ذخیره")
                    onTapped: dialog.shareAction(I18n.tr("کد اشتراک " + "Tirvex VPN" + ": " + dialog.code))
                }
            }
        }
    }
    Item { width: 1; height: 10; visible: emailButton.visible }
    Item {
        id: emailButton
        objectName: "emailButton"
        visible: dialog.offerEmail && dialog.emailSheetAvailable
        width: parent.width
        height: 36
        Row {
            anchors.centerIn: parent
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "alternate_email"
                font.family: Theme.iconFamily
                font.pixelSize: 18
                color: Theme.nc.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: I18n.tr("وصل کردن ایمیل برای بازیابی")
                font.family: Theme.fontFamily
                font.pixelSize: Math.round(13.5 * Theme.textScale)
                font.weight: Font.DemiBold
                color: Theme.nc.accent
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: Ui.openSheet(dialog.emailSheet, {}, true)
        }
    }
    Item { width: 1; height: 18 }
    DialogButtons {
        width: parent.width
        AppButton {
            height: 48
            label: I18n.tr("اتصال")
            kind: BtnKind.Success
            icon: "power_settings_new"
            action: function() { dialog.done("connect") }
        }
        AppButton {
            height: 48
            label: I18n.tr("بستن")
            kind: BtnKind.Secondary
            action: function() { dialog.done("close") }
        }
    }
}
