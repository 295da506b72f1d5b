// The welcome page: brand header, the connect button that starts the free trial (or restores the
// device's earlier account), the sign-in entrance, the invite offer and the panel's notes.
import QtQuick
import QtQuick.Controls
import Tirvex

Item {
    id: page
    objectName: "welcomePage"
    // Try the silent restore on opening (not after a manual sign-out or erase).
    property bool autoRestore: false
    // A message to show at once; when given, no silent restore is tried.
    property string notice: ""

    WelcomeController {
        id: controller
        objectName: "welcomeController"
        autoRestore: page.autoRestore
        notice: page.notice
    }

    Rectangle { anchors.fill: parent; color: Theme.nc.bg }
    // Soft glow behind the button.
    GradientBox {
        width: 560
        height: 560
        anchors.horizontalCenter: parent.horizontalCenter
        y: 40
        direction: "radial"
        circle: true
        colors: [UiKit.withOpacity(Theme.nc.info, 0.16), UiKit.withOpacity(Theme.nc.info, 0)]
    }

    // Header: brand, title, sign-in and settings.
    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        height: 44
        BrandMark {
            id: brand
            size: 40
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "welcomeTitle"
            anchors.left: brand.right
            anchors.right: headerButtons.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            text: controller.title
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(19 * Theme.textScale)
            font.weight: Font.Black
            color: Theme.nc.text
        }
        Row {
            id: headerButtons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            IconTap {
                objectName: "headerLogin"
                icon: "login"
                tip: I18n.tr("ورود با کد اشتراک")
                onTapped: controller.openLogin()
            }
            // The settings page is not part of the program yet.
            IconTap {
                objectName: "headerSettings"
                icon: "settings"
                tip: I18n.tr("تنظیمات")
                enabled: false
                opacity: 0.4
            }
        }
    }

    Flickable {
        id: flick
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: body.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            x: 20
            width: flick.width - 40
            spacing: 14

            // A pending invoice; the payment page is not part of the program yet.
            Panel {
                objectName: "pendingOrder"
                visible: controller.pendingOrder !== ""
                enabled: false
                opacity: 0.5
                width: parent.width
                highlighted: true
                padding: 14
                Item {
                    width: parent.width
                    height: Math.max(pendingText.implicitHeight, 24)
                    Text {
                        id: receiptIcon
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: "receipt_long"
                        font.family: Theme.iconFamily
                        font.pixelSize: 22
                        color: Theme.nc.accent
                    }
                    Text {
                        id: pendingText
                        anchors.left: receiptIcon.right
                        anchors.right: chevron.left
                        anchors.leftMargin: 10
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        text: I18n.tr("یک فاکتور در انتظار پرداخت دارید؛ برای ادامه بزنید.")
                        font.family: Theme.fontFamily
                        font.pixelSize: Math.round(13.5 * Theme.textScale)
                        color: Theme.nc.text
                    }
                    Text {
                        id: chevron
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        // Points to the end of the reading direction.
                        text: page.LayoutMirroring.enabled ? "chevron_left" : "chevron_right"
                        font.family: Theme.iconFamily
                        font.pixelSize: 22
                        color: Theme.nc.textMuted
                    }
                }
            }

            Item { width: 1; height: 10 }

            ConnectButton {
                objectName: "connectButton"
                anchors.horizontalCenter: parent.horizontalCenter
                status: controller.busy ? "connecting" : "disconnected"
                onActivated: controller.connectPressed()
            }

            Text {
                objectName: "statusLine"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: controller.loading ? I18n.tr("در حال آمادهسازی…")
                    : controller.trialOffered ? I18n.tr("برای اتصال تستی رایگان، دکمه را بزنید")
                    : I18n.tr("اشتراک فعالی ندارید")
                font.family: Theme.fontFamily
                font.pixelSize: Math.round(15 * Theme.textScale)
                font.weight: Font.DemiBold
                color: Theme.nc.textMuted
            }

            Panel {
                objectName: "trialPanel"
                visible: !controller.loading && controller.trialOffered
                width: parent.width
                highlighted: true
                padding: 14
                Item {
                    width: parent.width
                    height: Math.max(trialText.implicitHeight, 24)
                    Text {
                        id: trialIcon
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: "redeem"
                        font.family: Theme.iconFamily
                        font.pixelSize: 22
                        color: Theme.nc.accent
                    }
                    Text {
                        id: trialText
                        anchors.left: trialIcon.right
                        anchors.right: parent.right
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        text: I18n.tr("تست رایگان برای این گوشی فعال است؛ بدون ثبتنام همین الان امتحان کنید.")
                        font.family: Theme.fontFamily
                        font.pixelSize: Math.round(13.5 * Theme.textScale)
                        color: Theme.nc.text
                    }
                }
            }

            Banner2 {
                objectName: "shopBanner"
                visible: !controller.loading && !controller.trialOffered && controller.shopOffered
                width: parent.width
                color: Theme.nc.warning
                icon: "shopping_bag"
                title: I18n.tr("خرید اشتراک")
                text: I18n.tr("تست رایگان این گوشی استفاده شده یا فعال نیست. برای اتصال، یک اشتراک بخرید؛ بعد از پرداخت خودکار فعال میشود.")
            }

            // The shop is not part of the program yet: the button is shown without an action.
            AppButton {
                objectName: "shopButton"
                visible: !controller.loading && controller.shopOffered
                width: parent.width
                label: I18n.tr("خرید اشتراک")
                icon: "shopping_bag"
                kind: BtnKind.Primary
            }

            AppButton {
                objectName: "loginButton"
                visible: !controller.loading
                width: parent.width
                label: I18n.tr("ورود با کد اشتراک")
                icon: "key"
                kind: BtnKind.Secondary
                action: function() { controller.openLogin() }
            }

            // The invite offer.
            Panel {
                objectName: "refTile"
                visible: controller.showRef && !controller.loading
                width: parent.width
                padding: 14
                action: function() { controller.enterRef() }
                Item {
                    width: parent.width
                    height: Math.max(refColumn.implicitHeight, 36)
                    Text {
                        id: refIcon
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: "card_giftcard"
                        font.family: Theme.iconFamily
                        font.pixelSize: 24
                        color: Theme.nc.success
                    }
                    Column {
                        id: refColumn
                        anchors.left: refIcon.right
                        anchors.right: refClose.left
                        anchors.leftMargin: 12
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            text: I18n.tr("کد دعوت از دوستتان دارید؟")
                            font.family: Theme.fontFamily
                            font.pixelSize: Math.round(14 * Theme.textScale)
                            font.weight: Font.Bold
                            color: Theme.nc.text
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: I18n.tr("وارد کنید")
                            font.family: Theme.fontFamily
                            font.pixelSize: Math.round(12.5 * Theme.textScale)
                            color: Theme.nc.accent
                        }
                    }
                    IconTap {
                        id: refClose
                        objectName: "refClose"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        icon: "close"
                        tip: I18n.tr("بستن")
                        color: Theme.nc.textFaint
                        onTapped: controller.hideRef()
                    }
                }
            }

            Banner2 {
                objectName: "messageBanner"
                visible: controller.message !== ""
                width: parent.width
                color: Theme.nc.danger
                icon: "error_outline"
                text: controller.message
                AppButton {
                    objectName: "retryButton"
                    visible: !controller.hasInfo
                    height: 38
                    width: implicitWidth
                    label: I18n.tr("تلاش دوباره")
                    icon: "refresh"
                    kind: BtnKind.Secondary
                    busy: controller.loading
                    action: function() { controller.reload() }
                }
            }

            Banner2 {
                objectName: "walletBanner"
                visible: controller.wallet > 0
                width: parent.width
                color: Theme.nc.success
                icon: "account_balance_wallet"
                text: I18n.tr("اعتبار کیف پول این گوشی: " + Fmt.money(controller.wallet)
                              + " تومان — موقع خرید از مبلغ کم میشود.")
            }

            // Consent line; the legal page is not part of the program yet, so the links are shown
            // as plain faint words.
            Text {
                objectName: "consentLine"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.StyledText
                text: I18n.tr("با استفاده از اپ،") + " <font color=\"" + Theme.nc.textFaint + "\"><u>"
                      + I18n.tr("شرایط استفاده") + "</u></font> " + I18n.tr("و") + " <font color=\""
                      + Theme.nc.textFaint + "\"><u>" + I18n.tr("حریم خصوصی") + "</u></font> "
                      + I18n.tr("را میپذیرید.")
                font.family: Theme.fontFamily
                font.pixelSize: Math.round(12 * Theme.textScale)
                color: Theme.nc.textMuted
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
}
