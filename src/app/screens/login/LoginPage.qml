// The login page: one field for the subscription's username or password, the sign-in button,
// hints, and the entrances to recovering a lost code.
import QtQuick
import QtQuick.Controls
import Tirvex

Item {
    id: page
    objectName: "loginPage"
    // A code from a login link: put in the field and signed in with at once.
    property string prefill: ""
    // The opener already knows that e-mail recovery is offered.
    property bool emailOffered: false

    LoginController {
        id: controller
        objectName: "loginController"
        prefill: page.prefill
        emailOffered: page.emailOffered
    }

    Rectangle { anchors.fill: parent; color: Theme.nc.bg }
    GradientBox {
        width: 560
        height: 560
        anchors.horizontalCenter: parent.horizontalCenter
        y: -60
        direction: "radial"
        circle: true
        colors: [UiKit.withOpacity(Theme.nc.info, 0.16), UiKit.withOpacity(Theme.nc.info, 0)]
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: body.implicitHeight + 64
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            width: Math.min(420, flick.width - 40)
            x: (flick.width - width) / 2
            y: 40
            spacing: 14

            BrandMark {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 84
            }
            Text {
                objectName: "loginTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: controller.title
                font.family: Theme.fontFamily
                font.pixelSize: Math.round(22 * Theme.textScale)
                font.weight: Font.Black
                color: Theme.nc.text
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: I18n.tr("اتصال امن و مستقیم به سرویس شما")
                font.family: Theme.fontFamily
                font.pixelSize: Math.round(13.5 * Theme.textScale)
                color: Theme.nc.textMuted
            }
            Item { width: 1; height: 4 }

            Panel {
                width: parent.width
                padding: 16
                Column {
                    width: parent.width
                    spacing: 12
                    FilledField {
                        id: codeField
                        objectName: "codeField"
                        width: parent.width
                        label: I18n.tr(controller.fieldLabel)
                        icon: controller.passwordMode ? "key" : "person"
                        hint: controller.passwordMode ? "xxxxx-xxxxx" : ""
                        leftToRight: true
                        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhSensitiveData
                        text: controller.code
                        onEdited: controller.code = text
                        onSubmitted: controller.submit()
                    }
                    Banner2 {
                        objectName: "loginMessage"
                        visible: controller.message !== ""
                        width: parent.width
                        color: Theme.nc.danger
                        icon: "error_outline"
                        text: controller.message
                    }
                    AppButton {
                        objectName: "signInButton"
                        width: parent.width
                        label: I18n.tr("ورود")
                        kind: BtnKind.Primary
                        busy: controller.busy
                        action: function() { controller.submit() }
                    }
                }
            }

            Text {
                objectName: "loginHint"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                lineHeight: 1.4
                text: controller.passwordMode ? I18n.tr("رمز اشتراک را از پشتیبانی یا ربات فروش دریافت کنید.")
                    : I18n.tr("نام کاربری اشتراک همان نامی است که هنگام خرید دریافت کردهاید.")
                font.family: Theme.fontFamily
                font.pixelSize: Math.round(12.5 * Theme.textScale)
                color: Theme.nc.textMuted
            }

            Panel {
                width: parent.width
                padding: 14
                Item {
                    width: parent.width
                    height: Math.max(qrText.implicitHeight, 24)
                    Text {
                        id: qrIcon
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: "qr_code_scanner"
                        font.family: Theme.iconFamily
                        font.pixelSize: 24
                        color: Theme.nc.accent
                    }
                    Text {
                        id: qrText
                        anchors.left: qrIcon.right
                        anchors.right: parent.right
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        lineHeight: 1.4
                        text: I18n.tr("ورود بدون تایپ: در ربات دکمهی «ورود یکلمسی به اپ» را بزنید، یا QR ورود را با دوربین گوشی اسکن کنید.")
                        font.family: Theme.fontFamily
                        font.pixelSize: Math.round(12.5 * Theme.textScale)
                        color: Theme.nc.text
                    }
                }
            }

            // Recovering a lost code; the recovery sheet is not part of the program yet, so both
            // entrances are shown disabled.
            TextLink {
                objectName: "recoverByPhone"
                visible: controller.smsRecover
                anchors.horizontalCenter: parent.horizontalCenter
                icon: "sms"
                label: I18n.tr("کد را گم کردهام — بازیابی با شماره موبایل")
                enabled: false
            }
            TextLink {
                objectName: "recoverByEmail"
                visible: controller.emailRecover
                anchors.horizontalCenter: parent.horizontalCenter
                icon: "mail"
                label: I18n.tr("کد را گم کردهام — بازیابی با ایمیل")
                enabled: false
            }

            Text {
                objectName: "supportLine"
                visible: controller.support !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: I18n.tr("پشتیبانی:") + " " + controller.support
                font.family: Theme.fontFamily
                font.pixelSize: Math.round(12.5 * Theme.textScale)
                color: Theme.nc.textFaint
            }
        }
    }

    // Back to the page this one was opened from (the first page has nowhere to go back to).
    IconTap {
        objectName: "backButton"
        visible: page.StackView.index > 0
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 12
        icon: page.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
        tip: I18n.tr("بازگشت")
        color: Theme.nc.text
        onTapped: Ui.popPage()
    }
}
