// The server picker: header with refresh and sort, protocol chips, search, ping-all and the tiles.
// It redraws with every change of the home page; tapping a tile closes the sheet with its id.
import QtQuick
import QtQuick.Controls
import Tirvex

Item {
    id: sheet
    objectName: "serverPicker"
    signal done(var result)
    property var home: null
    readonly property var p: home ? home.picker : ({})
    property string query: ""
    readonly property var tiles: home ? (p.rebuild, home.pickerTiles(query)) : []

    Column {
        id: top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        spacing: 10

        Item {
            width: parent.width
            height: 36
            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Text { text: "public"; font.family: Theme.iconFamily; font.pixelSize: 22; color: Theme.nc.accent }
                Text {
                    text: sheet.p.title || ""
                    font.family: Theme.fontFamily; font.pixelSize: Math.round(16 * Theme.textScale)
                    font.weight: Font.Black; color: Theme.nc.text
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Item {
                    width: 36; height: 36
                    Spinner { anchors.centerIn: parent; visible: sheet.p.refreshing === true; size: 18; color: Theme.nc.accent }
                    IconTap {
                        anchors.fill: parent
                        visible: sheet.p.refreshing !== true
                        icon: "refresh"
                        tip: I18n.tr("بهروزرسانی فهرست")
                        color: Theme.nc.textMuted
                        onTapped: sheet.home.refresh()
                    }
                }
                IconTap {
                    objectName: "sortButton"
                    icon: "sort"
                    tip: sheet.p.sortTip || ""
                    color: sheet.p.byPing ? Theme.nc.accent : Theme.nc.textMuted
                    onTapped: sheet.home.toggleSort()
                }
            }
        }

        Flow {
            width: parent.width
            spacing: 6
            visible: (sheet.p.chips || []).length > 0
            Repeater {
                model: sheet.p.chips || []
                Rectangle {
                    height: 32
                    width: chipText.implicitWidth + 24
                    radius: 16
                    color: modelData.selected ? Theme.nc.accentSoft : Theme.nc.surface
                    border.color: modelData.selected ? Theme.nc.accent : Theme.nc.border
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: modelData.label
                        font.family: Theme.fontFamily; font.pixelSize: Math.round(12.5 * Theme.textScale)
                        color: modelData.selected ? Theme.nc.accent : Theme.nc.textMuted
                    }
                    MouseArea { anchors.fill: parent; onClicked: sheet.home.setProtocolFilter(modelData.key) }
                }
            }
        }

        TextField {
            id: search
            visible: sheet.p.search === true
            width: parent.width
            height: 44
            placeholderText: I18n.tr("جستجوی سرور…")
            placeholderTextColor: Theme.nc.textFaint
            color: Theme.nc.text
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(14 * Theme.textScale)
            leftPadding: 38
            rightPadding: 12
            verticalAlignment: TextInput.AlignVCenter
            background: Rectangle {
                radius: 14
                color: Theme.nc.field
                border.color: search.activeFocus ? Theme.nc.accent : Theme.nc.border
            }
            onTextChanged: sheet.query = text
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: "search"; font.family: Theme.iconFamily; font.pixelSize: 18; color: Theme.nc.textMuted
            }
        }

        AppButton {
            objectName: "pingAllButton"
            width: parent.width
            height: 42
            kind: BtnKind.Secondary
            busy: sheet.p.pinging === true
            icon: "speed"
            label: sheet.p.pinging ? I18n.tr("در حال تست پینگ…") : I18n.tr("تست پینگ همهی سرورها")
            action: function() { sheet.home.pingAll() }
        }
    }

    ListView {
        id: list
        anchors.top: top.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        clip: true
        spacing: 8
        model: sheet.tiles
        delegate: ServerTile {
            width: list.width
            server: modelData
            onChosen: function(id) { sheet.done(id) }
        }
        Text {
            visible: sheet.tiles.length === 0
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: sheet.p.emptyText || ""
            font.family: Theme.fontFamily; font.pixelSize: Math.round(13 * Theme.textScale); color: Theme.nc.textMuted
        }
    }
}
