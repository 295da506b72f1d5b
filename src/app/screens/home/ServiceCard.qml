// The service card: name and status, usage and time left, the usage bar and the reserved plan.
import QtQuick
import Tirvex

Panel {
    id: card
    objectName: "serviceCard"
    property var v: ({})
    property var home: null

    function stat(label, value, caption) { return { label: label, value: value, caption: caption } }

    Column {
        width: parent.width
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(info.height, statusChip.height)
            Column {
                id: info
                anchors.left: parent.left
                width: parent.width - statusChip.width - 8
                spacing: 2
                Text {
                    text: I18n.tr("اشتراک شما")
                    font.family: Theme.fontFamily; font.pixelSize: Math.round(12 * Theme.textScale); color: Theme.nc.textFaint
                }
                Text {
                    objectName: "serviceName"
                    width: parent.width
                    elide: Text.ElideRight
                    text: card.v.serviceName || ""
                    font.family: Theme.fontFamily; font.pixelSize: Math.round(17 * Theme.textScale)
                    font.weight: Font.Bold; color: Theme.nc.text
                }
                // Switching subscriptions comes with the account screens.
                Rectangle {
                    height: 26
                    width: pill.implicitWidth + 20
                    radius: 13
                    color: Theme.nc.accentSoft
                    border.color: Qt.rgba(Theme.nc.accent.r, Theme.nc.accent.g, Theme.nc.accent.b, 0.5)
                    opacity: card.v.switchReady ? 1 : 0.5
                    Row {
                        id: pill
                        anchors.centerIn: parent
                        spacing: 4
                        Text { text: "swap_horiz"; font.family: Theme.iconFamily; font.pixelSize: 14; color: Theme.nc.accent }
                        Text {
                            text: I18n.tr("ورود با اشتراک دیگر")
                            font.family: Theme.fontFamily; font.pixelSize: Math.round(11.5 * Theme.textScale); color: Theme.nc.accent
                        }
                    }
                }
            }
            Chip2 {
                id: statusChip
                anchors.right: parent.right
                label: card.v.serviceStatus || ""
                color: Theme.nc[card.v.serviceRole || "danger"]
            }
        }

        Row {
            width: parent.width
            Repeater {
                model: [card.stat(I18n.tr("مصرف"), card.v.usage, card.v.usageCaption),
                        card.stat(I18n.tr("زمان باقیمانده"), card.v.timeLeft, card.v.timeCaption)]
                Row {
                    width: parent.width / 2
                    Rectangle {
                        visible: index === 1
                        width: 1; height: 44
                        anchors.verticalCenter: parent.verticalCenter
                        color: Theme.nc.border
                    }
                    Column {
                        width: parent.width - (index === 1 ? 1 : 0)
                        spacing: 2
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: modelData.label
                            font.family: Theme.fontFamily; font.pixelSize: Math.round(12 * Theme.textScale); color: Theme.nc.textFaint
                        }
                        Text {
                            objectName: index === 0 ? "usageValue" : "timeValue"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: modelData.value || ""
                            font.family: Theme.fontFamily; font.pixelSize: Math.round(16 * Theme.textScale)
                            font.weight: Font.Bold; color: Theme.nc.text
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: modelData.caption || ""
                            font.family: Theme.fontFamily; font.pixelSize: Math.round(11.5 * Theme.textScale); color: Theme.nc.textMuted
                        }
                    }
                }
            }
        }

        Column {
            visible: card.v.bar === true
            width: parent.width
            spacing: 6
            Rectangle {
                width: parent.width
                height: 7
                radius: 3.5
                color: Theme.nc.raised
                Rectangle {
                    height: parent.height
                    radius: 3.5
                    width: parent.width * (card.v.fraction || 0)
                    anchors.left: parent.left
                    color: Theme.nc[card.v.barRole || "accent"]
                }
            }
            Text {
                text: card.v.percent || ""
                font.family: Theme.fontFamily; font.pixelSize: Math.round(12 * Theme.textScale); color: Theme.nc.textFaint
            }
        }

        // The plan bought in advance.
        Rectangle {
            visible: card.v.reserved === true
            width: parent.width
            height: reservedColumn.height + 20
            radius: 14
            color: Qt.rgba(Theme.nc.info.r, Theme.nc.info.g, Theme.nc.info.b, 0.06)
            border.color: Qt.rgba(Theme.nc.info.r, Theme.nc.info.g, Theme.nc.info.b, 0.35)
            Column {
                id: reservedColumn
                x: 10; y: 10
                width: parent.width - 20
                spacing: 8
                Item {
                    width: parent.width
                    height: 24
                    Row {
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 30
                        spacing: 6
                        Text { text: "bookmark_added"; font.family: Theme.iconFamily; font.pixelSize: 18; color: Theme.nc.info }
                        Text {
                            width: parent.width - 30
                            elide: Text.ElideRight
                            textFormat: Text.StyledText
                            text: "<font color='" + Theme.nc.textMuted + "'>" + I18n.tr("تمدید رزروشده: ") + "</font><b>"
                                  + (card.v.reservedName || "") + "</b>"
                            font.family: Theme.fontFamily; font.pixelSize: Math.round(13 * Theme.textScale); color: Theme.nc.text
                        }
                    }
                    Text {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: "expand_more"
                        font.family: Theme.iconFamily; font.pixelSize: 20; color: Theme.nc.info
                        rotation: card.home && card.home.reserveOpen ? 180 : 0
                        Behavior on rotation { NumberAnimation { duration: 200 } }
                    }
                    MouseArea { anchors.fill: parent; onClicked: card.home.toggleReserve() }
                }
                Column {
                    width: parent.width
                    spacing: 8
                    visible: opacity > 0
                    opacity: card.home && card.home.reserveOpen ? 1 : 0
                    height: opacity > 0 ? implicitHeight : 0
                    Behavior on opacity { NumberAnimation { duration: 220 } }
                    Flow {
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: card.v.reservedChips || []
                            Chip2 { label: modelData.text; icon: modelData.icon; color: Theme.nc.info }
                        }
                    }
                    Row {
                        width: parent.width
                        spacing: 6
                        Text { text: "autorenew"; font.family: Theme.iconFamily; font.pixelSize: 18; color: Theme.nc.success }
                        Text {
                            width: parent.width - 30
                            wrapMode: Text.Wrap
                            text: I18n.tr("وقتی حجم یا زمان اشتراک فعلی تمام شود، همین پلن خودکار فعال میشود؛ مصرف از صفر شروع میشود و اتصال قطع نمیشود.")
                            font.family: Theme.fontFamily; font.pixelSize: Math.round(12 * Theme.textScale); color: Theme.nc.textMuted
                        }
                    }
                }
            }
        }
    }
}
