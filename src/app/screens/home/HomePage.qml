// The home page: header, connect section, service card, service actions and the bottom lines.
// Everything shown comes from the HomeController's view maps; the page only binds and calls.
import QtQuick
import QtQuick.Controls
import Tirvex

Item {
    id: page
    objectName: "homePage"
    property bool autoConnect: false
    readonly property alias controller: home
    readonly property var v: home.view

    HomeController {
        id: home
        autoConnect: page.autoConnect
    }

    // Auto-connect and the update offer wait for the first frame of the page.
    property bool firstFrameSeen: false
    Connections {
        target: page.Window.window
        enabled: page.Window.window !== null && !page.firstFrameSeen
        function onFrameSwapped() {
            page.firstFrameSeen = true
            home.firstFrameShown()
        }
    }
    // A minimised or hidden window counts as the program being in the background.
    Connections {
        target: page.Window.window
        enabled: page.Window.window !== null
        function onVisibilityChanged(visibility) {
            home.setWindowShown(visibility !== Window.Minimized && visibility !== Window.Hidden)
        }
    }
    Component.onCompleted: if (page.Window.window === null) Qt.callLater(home.firstFrameShown)

    function role(name) { return Theme.nc[name] }

    Rectangle { anchors.fill: parent; color: Theme.nc.bg }
    GradientBox {
        readonly property real d: 2.2 * Math.max(page.width, page.height) * 0.6
        width: d
        height: d
        x: (page.width - d) / 2
        y: page.height / 8 - d / 2
        circle: true
        direction: "radial"
        colors: [Qt.rgba(glowTint.r, glowTint.g, glowTint.b, 0.13), Qt.rgba(glowTint.r, glowTint.g, glowTint.b, 0)]
        readonly property color glowTint: page.v.connected ? Theme.nc.accent : Theme.nc.info
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.height + 32
        boundsBehavior: Flickable.DragOverBounds
        // Pull down past the top to refresh.
        onDragEnded: if (contentY < -70 && !page.v.refreshing) home.refresh()

        Spinner {
            visible: flick.contentY < -20 || (page.v.refreshing && flick.contentY < 0)
            anchors.horizontalCenter: parent.horizontalCenter
            y: -flick.contentY / 2 - 12
            size: 24
            strokeWidth: 2.5
            color: Theme.nc.accent
        }

        Column {
            id: column
            x: 16
            y: 12
            width: flick.width - 32
            spacing: 14

            // Header.
            Item {
                width: parent.width
                height: 48
                Row {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    BrandMark { size: 40; anchors.verticalCenter: parent.verticalCenter }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: page.v.title
                            font.family: Theme.fontFamily
                            font.pixelSize: Math.round(18 * Theme.textScale)
                            font.weight: Font.Bold
                            color: Theme.nc.text
                        }
                        Text {
                            visible: text !== ""
                            text: page.v.updated
                            font.family: Theme.fontFamily
                            font.pixelSize: Math.round(12 * Theme.textScale)
                            color: Theme.nc.textFaint
                        }
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    Item {
                        width: 36; height: 36
                        Spinner {
                            anchors.centerIn: parent
                            visible: page.v.refreshing
                            size: 20
                            color: Theme.nc.accent
                        }
                        IconTap {
                            objectName: "refreshButton"
                            anchors.fill: parent
                            visible: !page.v.refreshing
                            icon: "refresh"
                            tip: I18n.tr("بهروزرسانی")
                            color: Theme.nc.textMuted
                            onTapped: home.refresh()
                        }
                    }
                    Item {
                        width: 36; height: 36
                        IconTap {
                            objectName: "bellButton"
                            anchors.fill: parent
                            icon: page.v.bellIcon
                            tip: I18n.tr("هشدارها و اعلانها")
                            color: page.role(page.v.bellRole)
                            // The alerts panel comes with the inbox screens.
                            enabled: page.v.alertsReady
                            opacity: enabled ? 1 : 0.45
                        }
                        Rectangle {
                            visible: page.v.badge > 0
                            anchors.top: parent.top
                            anchors.right: parent.right
                            height: 16
                            width: Math.max(16, badgeText.implicitWidth + 8)
                            radius: 8
                            color: page.role(page.v.badgeRole)
                            Text {
                                id: badgeText
                                anchors.centerIn: parent
                                text: page.v.badgeText
                                font.family: Theme.fontFamily
                                font.pixelSize: 10
                                font.weight: Font.Bold
                                color: "white"
                            }
                        }
                    }
                    IconTap {
                        objectName: "menuButton"
                        icon: "menu"
                        tip: I18n.tr("منو")
                        color: Theme.nc.text
                        // The menu comes with the account screens.
                        enabled: page.v.menuReady
                        opacity: enabled ? 1 : 0.45
                    }
                }
            }

            // Connect section.
            ConnectButton {
                objectName: "connectButton"
                anchors.horizontalCenter: parent.horizontalCenter
                status: home.status
                onActivated: home.toggle()
            }
            Row {
                objectName: "statusLine"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                Rectangle {
                    width: 8; height: 8; radius: 4
                    anchors.verticalCenter: parent.verticalCenter
                    color: page.role(page.v.statusRole)
                }
                Text {
                    objectName: "statusLabel"
                    text: page.v.statusLabel
                    font.family: Theme.fontFamily
                    font.pixelSize: Math.round(16 * Theme.textScale)
                    font.weight: Font.Bold
                    color: page.role(page.v.statusRole)
                }
                Text {
                    visible: page.v.duration !== ""
                    text: "  ·  "
                    color: Theme.nc.textFaint
                    font.pixelSize: Math.round(16 * Theme.textScale)
                }
                Text {
                    objectName: "durationLabel"
                    visible: page.v.duration !== ""
                    text: page.v.duration
                    font.family: Theme.fontFamily
                    font.pixelSize: Math.round(16 * Theme.textScale)
                    font.weight: Font.Medium
                    color: Theme.nc.text
                }
            }
            Row {
                objectName: "trafficLine"
                visible: page.v.trafficVisible
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                Text { text: "arrow_downward"; font.family: Theme.iconFamily; font.pixelSize: 16; color: Theme.nc.accent }
                Text {
                    objectName: "downText"
                    text: page.v.down
                    font.family: Theme.fontFamily; font.pixelSize: Math.round(13 * Theme.textScale); color: Theme.nc.textMuted
                }
                Item { width: 10; height: 1 }
                Text { text: "arrow_upward"; font.family: Theme.iconFamily; font.pixelSize: 16; color: Theme.nc.info }
                Text {
                    text: page.v.up
                    font.family: Theme.fontFamily; font.pixelSize: Math.round(13 * Theme.textScale); color: Theme.nc.textMuted
                }
            }
            SelectedServerCard {
                width: parent.width
                visible: page.v.hasServers || home.serverCard.selected
                card: home.serverCard
                onTapped: home.showServerPicker()
            }
            Banner2 {
                width: parent.width
                visible: !page.v.hasServers && !home.serverCard.selected
                color: Theme.nc.warning
                icon: "dns"
                text: I18n.tr("هنوز سروری برای اشتراک شما ساخته نشده است. با پشتیبانی تماس بگیرید.")
            }

            // A pending invoice (the payment page opens it once it is part of the program).
            Panel {
                objectName: "pendingOrderPanel"
                width: parent.width
                visible: page.v.pendingOrder
                enabled: page.v.payReady
                opacity: enabled ? 1 : 0.5
                action: page.v.payReady ? function() { home.openPendingOrder() } : null
                Row {
                    width: parent.width
                    spacing: 10
                    Text { text: "receipt_long"; font.family: Theme.iconFamily; font.pixelSize: 22; color: Theme.nc.accent }
                    Text {
                        width: parent.width - 64
                        wrapMode: Text.Wrap
                        text: I18n.tr("یک فاکتور در انتظار واریز دارید؛ برای ادامه بزنید.")
                        font.family: Theme.fontFamily; font.pixelSize: Math.round(13.5 * Theme.textScale); color: Theme.nc.text
                    }
                    Text {
                        text: TirvexApp.rightToLeft ? "chevron_left" : "chevron_right"
                        font.family: Theme.iconFamily; font.pixelSize: 22; color: Theme.nc.textMuted
                    }
                }
            }

            ServiceCard {
                width: parent.width
                v: page.v
                home: home
            }

            // Service actions.
            Row {
                id: actions
                width: parent.width
                spacing: 10
                visible: page.v.shop || page.v.second !== ""
                readonly property int count: (page.v.shop ? 1 : 0) + (page.v.second !== "" ? 1 : 0)
                AppButton {
                    objectName: "renewButton"
                    visible: page.v.shop
                    width: (actions.width - (actions.count - 1) * actions.spacing) / actions.count
                    height: 48
                    icon: "autorenew"
                    label: page.v.renewText
                    action: page.v.renewReady ? function() { home.renew() } : null
                }
                AppButton {
                    objectName: "secondAction"
                    visible: page.v.second !== ""
                    width: (actions.width - (actions.count - 1) * actions.spacing) / actions.count
                    height: 48
                    kind: BtnKind.Secondary
                    icon: page.v.secondIcon || ""
                    label: page.v.secondText || ""
                    action: page.v.secondReady ? function() { home.syncBot() } : null
                }
            }

            Text {
                visible: text !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: page.v.errorLine
                font.family: Theme.fontFamily; font.pixelSize: Math.round(12 * Theme.textScale); color: Theme.nc.textFaint
            }
            Text {
                visible: text !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: page.v.supportLine
                font.family: Theme.fontFamily; font.pixelSize: Math.round(13 * Theme.textScale); color: Theme.nc.textMuted
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: page.v.versionLine
                font.family: Theme.fontFamily; font.pixelSize: Math.round(12 * Theme.textScale); color: Theme.nc.textFaint
            }
        }
    }
}
