// The measurement of one server: a spinner while it runs, then the time or "No response".
import QtQuick
import Tirvex

Item {
    id: chip
    property var ping: ({})
    implicitWidth: ping.spinner ? 16 : (ping.visible ? pill.implicitWidth : 0)
    implicitHeight: 22
    Spinner {
        anchors.centerIn: parent
        visible: chip.ping.spinner === true
        size: 16
        color: Theme.nc.textFaint
    }
    Chip2 {
        id: pill
        anchors.verticalCenter: parent.verticalCenter
        visible: chip.ping.visible === true
        label: chip.ping.text || ""
        color: Theme.nc[chip.ping.role || "textMuted"]
    }
}
