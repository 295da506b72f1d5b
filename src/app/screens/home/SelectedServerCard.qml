// The chosen server on the home page; tapping it opens the server picker.
import QtQuick
import Tirvex

Rectangle {
    id: box
    objectName: "serverCard"
    property var card: ({})
    signal tapped()
    readonly property color tint: Theme.nc[card.tint || "accent"]
    height: row.height + 24
    radius: 18
    color: Theme.nc.surface
    border.color: card.attention ? Qt.rgba(Theme.nc.warning.r, Theme.nc.warning.g, Theme.nc.warning.b, 0.6) : Theme.nc.border
    border.width: 1

    Row {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 24
        spacing: 10
        FlagBadge {
            visible: box.card.selected === true
            anchors.verticalCenter: parent.verticalCenter
            flag: box.card.flag || ""
            icon: box.card.icon || "bolt"
        }
        Text {
            visible: box.card.selected !== true
            anchors.verticalCenter: parent.verticalCenter
            text: "public"
            font.family: Theme.iconFamily; font.pixelSize: 34; color: Theme.nc.textMuted
        }
        Column {
            width: parent.width - 40 - trailing.width - 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                text: box.card.caption || ""
                font.family: Theme.fontFamily; font.pixelSize: Math.round(11.5 * Theme.textScale); color: Theme.nc.textFaint
            }
            Text {
                objectName: "serverTitle"
                width: parent.width
                elide: Text.ElideRight
                text: box.card.title || ""
                font.family: Theme.fontFamily; font.pixelSize: Math.round(14.5 * Theme.textScale)
                font.weight: Font.Bold; color: Theme.nc.text
            }
            Text {
                visible: box.card.selected === true
                width: parent.width
                elide: Text.ElideRight
                text: box.card.line || ""
                font.family: Theme.fontFamily; font.pixelSize: Math.round(11.5 * Theme.textScale)
                color: box.card.attention ? Theme.nc.warning : Theme.nc.textMuted
            }
        }
        Row {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            PingChip {
                visible: box.card.selected === true
                anchors.verticalCenter: parent.verticalCenter
                ping: box.card.ping || ({})
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                height: 26
                width: change.implicitWidth + 16
                radius: 13
                color: Qt.rgba(box.tint.r, box.tint.g, box.tint.b, 0.14)
                Row {
                    id: change
                    anchors.centerIn: parent
                    Text {
                        text: I18n.tr("تغییر")
                        font.family: Theme.fontFamily; font.pixelSize: Math.round(12 * Theme.textScale); color: box.tint
                    }
                    Text {
                        text: TirvexApp.rightToLeft ? "chevron_left" : "chevron_right"
                        font.family: Theme.iconFamily; font.pixelSize: 16; color: box.tint
                    }
                }
            }
        }
    }
    MouseArea { anchors.fill: parent; onClicked: box.tapped() }
}
