// One server in the picker: badge, title, second line, measurement and a radio mark.
import QtQuick
import Tirvex

Panel {
    id: tile
    property var server: ({})
    signal chosen(string id)
    highlighted: server.selected === true
    opacity: server.opacity !== undefined ? server.opacity : 1
    padding: 12
    action: function() { tile.chosen(tile.server.id) }

    Row {
        width: parent.width
        spacing: 10
        FlagBadge {
            anchors.verticalCenter: parent.verticalCenter
            flag: tile.server.flag || ""
            icon: tile.server.icon || "bolt"
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 40 - trailing.width - 20
            Row {
                spacing: 6
                width: parent.width
                Text {
                    width: Math.min(implicitWidth, parent.width - (here.visible ? here.width + 6 : 0))
                    elide: Text.ElideRight
                    text: tile.server.title || ""
                    font.family: Theme.fontFamily; font.pixelSize: Math.round(14 * Theme.textScale)
                    font.weight: Font.Bold; color: Theme.nc.text
                }
                Chip2 {
                    id: here
                    visible: tile.server.connectedHere === true
                    label: I18n.tr("متصل")
                    color: Theme.nc.success
                }
            }
            Text {
                width: parent.width
                elide: Text.ElideRight
                text: tile.server.subtitle || ""
                font.family: Theme.fontFamily; font.pixelSize: Math.round(12.5 * Theme.textScale); color: Theme.nc.textMuted
            }
        }
        Row {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            PingChip { anchors.verticalCenter: parent.verticalCenter; ping: tile.server.ping || ({}) }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: tile.server.selected ? "radio_button_checked" : "radio_button_unchecked"
                font.family: Theme.iconFamily; font.pixelSize: 22
                color: tile.server.selected ? Theme.nc.accent : Theme.nc.textFaint
            }
        }
    }
}
