// The component gallery (development only): every shared building block on the real theme,
// in sections, with buttons that open the awaited dialogs, sheets, pages and bars.
import QtQuick
import QtQuick.Controls
import Tirvex

Item {
    id: gallery
    property int section: GallerySwitch.section
    readonly property var sections: [I18n.tr("دکمهها"), I18n.tr("نشانها"), I18n.tr("کارتها"), I18n.tr("پنجرهها")]

    GalleryController { id: controller }

    Component.onCompleted: if (GallerySwitch.demo !== "") demoTimer.start()
    // Opens the requested demonstration once the page is on screen.
    Timer { id: demoTimer; interval: 50; onTriggered: controller.run(GallerySwitch.demo) }

    Rectangle { anchors.fill: parent; color: Theme.nc.bg }

    Column {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 10
        Row {
            spacing: 10
            BrandMark { size: 36; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Tirvex VPN · " + I18n.tr("گالری اجزا")
                font.family: Theme.fontFamily
                font.pixelSize: Math.round(20 * Theme.textScale)
                font.weight: Font.Black
                color: Theme.nc.text
            }
        }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: gallery.sections
                Panel {
                    width: tabText.implicitWidth + 28
                    height: 34
                    padding: 0
                    highlighted: index === gallery.section
                    action: function() { gallery.section = index }
                    Text {
                        id: tabText
                        anchors.centerIn: parent
                        text: modelData
                        font.family: Theme.fontFamily
                        font.pixelSize: Math.round(13 * Theme.textScale)
                        color: Theme.nc.text
                    }
                }
            }
        }
    }

    Flickable {
        id: flick
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: body.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Loader {
            id: body
            x: 16
            width: flick.width - 32
            sourceComponent: [buttonsSection, badgesSection, cardsSection, dialogsSection][gallery.section] || buttonsSection
        }
    }

    component Caption: Text {
        width: parent ? parent.width : 0
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(12 * Theme.textScale)
        font.weight: Font.Bold
        color: Theme.nc.textFaint
        topPadding: 6
    }

    Component {
        id: buttonsSection
        Column {
            spacing: 10
            Caption { text: "AppButton" }
            AppButton { width: parent.width; label: I18n.tr("اتصال"); icon: "power_settings_new"; action: function() {} }
            Row {
                width: parent.width
                spacing: 10
                AppButton { width: (parent.width - 20) / 3; label: I18n.tr("بستن"); kind: BtnKind.Secondary; action: function() {} }
                AppButton { width: (parent.width - 20) / 3; label: I18n.tr("حذف"); kind: BtnKind.Danger; icon: "delete"; action: function() {} }
                AppButton { width: (parent.width - 20) / 3; label: I18n.tr("تأیید"); kind: BtnKind.Success; action: function() {} }
            }
            Row {
                width: parent.width
                spacing: 10
                AppButton { width: (parent.width - 10) / 2; label: I18n.tr("غیرفعال") }
                AppButton { width: (parent.width - 10) / 2; label: I18n.tr("در حال ارسال"); busy: true; action: function() {} }
            }
            Caption { text: "Chip2" }
            Flow {
                width: parent.width
                spacing: 8
                Chip2 { label: I18n.tr("فعال"); color: Theme.nc.success; icon: "check_circle" }
                Chip2 { label: I18n.tr("رو به پایان"); color: Theme.nc.warning; icon: "schedule" }
                Chip2 { label: I18n.tr("قطع"); color: Theme.nc.danger }
                Chip2 { label: "50 GB"; color: Theme.nc.info; icon: "data_usage" }
            }
            Caption { text: "Banner2" }
            Banner2 {
                width: parent.width
                title: I18n.tr("نسخه جدید")
                text: I18n.tr("نسخه تازهای از برنامه آماده است؛ برای بهترین تجربه بهروزرسانی کنید.")
                color: Theme.nc.info
                icon: "system_update"
                AppButton { width: 140; height: 38; label: I18n.tr("بهروزرسانی"); action: function() {} }
            }
            Banner2 {
                width: parent.width
                text: I18n.tr("حجم اشتراک شما رو به پایان است")
                color: Theme.nc.warning
                icon: "warning"
                closeAction: function() {}
            }
            Banner2 {
                width: parent.width
                text: I18n.tr("ارتباط با سرور برقرار نشد.")
                color: Theme.nc.danger
                icon: "error"
            }
            Caption { text: "Panel" }
            Panel {
                width: parent.width
                action: function() {}
                Text { width: parent.width; text: I18n.tr("پنل ساده"); font.family: Theme.fontFamily; font.pixelSize: Math.round(14 * Theme.textScale); color: Theme.nc.text }
            }
            Panel {
                width: parent.width
                highlighted: true
                Text { width: parent.width; text: I18n.tr("پنل برجسته"); font.family: Theme.fontFamily; font.pixelSize: Math.round(14 * Theme.textScale); color: Theme.nc.text }
            }
        }
    }

    Component {
        id: badgesSection
        Column {
            spacing: 10
            Caption { text: "CoinIcon" }
            Flow {
                width: parent.width
                spacing: 10
                Repeater {
                    model: ["usdt", "TRX", "ton", "gram", "btc", "eth", "ltc", "bnb", "doge", "xmr", ""]
                    CoinIcon { code: modelData; size: 40 }
                }
            }
            Caption { text: "LangFlag · StarPicker" }
            Row {
                spacing: 16
                LangFlag { lang: "fa" }
                LangFlag { lang: "en" }
                LangFlag { lang: "en"; size: 52 }
                LangFlag { lang: "fa"; size: 52 }
            }
            StarPicker {
                id: stars
                value: 3
                changeAction: function(n) { stars.value = n }
            }
            StarPicker { value: 5; enabled: false; starSize: 22 }
            Caption { text: "SuccessBurst · RingPainter · Spinner" }
            Row {
                spacing: 20
                SuccessBurst { size: 76 }
                RingPainter { width: 64; height: 64; color: Theme.nc.accent; fraction: 1; strokeWidth: 6 }
                RingPainter { width: 64; height: 64; color: Theme.nc.accent; fraction: 0.62; strokeWidth: 6 }
                Spinner { size: 28; color: Theme.nc.accent; anchors.verticalCenter: parent.verticalCenter }
            }
            Caption { text: "DialogIcon · BrandMark" }
            Row {
                spacing: 22
                DialogIcon { icon: "help"; color: Theme.nc.accent }
                DialogIcon { icon: "delete"; color: Theme.nc.danger }
                DialogIcon { icon: "celebration"; color: Theme.nc.success }
                BrandMark { size: 64 }
            }
        }
    }

    Component {
        id: cardsSection
        Column {
            spacing: 12
            Caption { text: "BankCard" }
            BankCard {
                width: parent.width
                cardNumber: "6037-9975 1234 5678"
                holderName: I18n.tr("علی رضایی")
                bankName: I18n.tr("ملی")
                copyAction: function() { UiKit.copyText("6037997512345678"); Ui.snack(I18n.tr("کپی شد.")) }
            }
            Caption { text: "SummaryBox · InfoRow" }
            SummaryBox {
                width: parent.width
                rows: [
                    { label: I18n.tr("اشتراک"), value: I18n.tr("پلن یک ماهه") },
                    { label: I18n.tr("حجم"), value: "50 GB" },
                    { label: I18n.tr("وضعیت"), value: I18n.tr("فعال"), color: Theme.nc.success },
                    { label: I18n.tr("مبلغ"), value: "250,000", emphasised: true }
                ]
            }
            Caption { text: "ImageAttach" }
            ImageAttach {
                id: attachEmpty
                width: parent.width
                changeAction: function(bytes) { attachEmpty.imageBytes = bytes }
            }
            ImageAttach {
                id: attachFull
                width: parent.width
                imageBytes: controller.sampleImage
                changeAction: function(bytes) { attachFull.imageBytes = bytes }
            }
        }
    }

    Component {
        id: dialogsSection
        Column {
            spacing: 10
            Caption { text: I18n.tr("نتیجه") + ": " + (controller.lastResult || "—") }
            Repeater {
                model: [
                    { demo: "confirm", label: "confirmDialog" },
                    { demo: "confirmDanger", label: "confirmDialog (danger)" },
                    { demo: "info", label: "infoDialog" },
                    { demo: "error", label: "errorDialog" },
                    { demo: "three", label: "showAppDialog · 3" },
                    { demo: "fixed", label: "showCenterModal · fixed" },
                    { demo: "subs", label: "subscriptions modal" },
                    { demo: "saveCode", label: "SaveCodeDialog" },
                    { demo: "sheet", label: "bottom sheet" },
                    { demo: "fitSheet", label: "bottom sheet · fit" },
                    { demo: "page", label: "push page" },
                    { demo: "snack", label: "snack bar" },
                    { demo: "snackError", label: "snack bar · error" }
                ]
                AppButton {
                    width: parent.width
                    height: 42
                    kind: BtnKind.Secondary
                    label: modelData.label
                    action: function() { controller.run(modelData.demo) }
                }
            }
        }
    }
}
