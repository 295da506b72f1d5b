// One summary row: the label at the reading start, the value at the other end.
import QtQuick
import Tirvex

Item {
    id: row
    property string label
    property string value
    // Unset (undefined) draws the value in `text`.
    property var valueColor
    property bool emphasised: false
    implicitWidth: labelText.implicitWidth + valueText.implicitWidth + 12
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight)

    Text {
        id: labelText
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, row.width * 0.55)
        elide: Text.ElideRight
        text: row.label
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(13 * Theme.textScale)
        color: Theme.nc.textMuted
    }
    Text {
        id: valueText
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, row.width - labelText.width - 12)
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight
        text: row.value
        font.family: Theme.fontFamily
        font.pixelSize: Math.round((row.emphasised ? 15 : 13.5) * Theme.textScale)
        font.weight: row.emphasised ? Font.Black : Font.DemiBold
        color: row.valueColor !== undefined && row.valueColor !== null ? row.valueColor : Theme.nc.text
    }
}
