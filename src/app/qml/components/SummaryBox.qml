// Summary rows in a box on `field`: rows is a list of {label, value, color (optional), emphasised}.
import QtQuick
import Tirvex

Rectangle {
    id: box
    property var rows: []
    color: Theme.nc.field
    border.color: Theme.nc.border
    border.width: 1
    radius: 16
    implicitWidth: 300
    implicitHeight: column.implicitHeight + 28

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 10
        Repeater {
            model: box.rows
            InfoRow {
                width: column.width
                label: modelData.label
                value: modelData.value
                valueColor: modelData.color
                emphasised: modelData.emphasised === true
            }
        }
    }
}
