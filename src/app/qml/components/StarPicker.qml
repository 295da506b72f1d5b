// Five stars, always left to right (also under Persian); stars up to the value are filled.
// When enabled, tapping star n calls changeAction(n).
import QtQuick
import Tirvex

Row {
    id: picker
    property int value: 0
    property var changeAction: null
    property real starSize: 34
    spacing: 4
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Repeater {
        model: 5
        Item {
            id: cell
            objectName: "star" + (index + 1)
            width: picker.starSize
            height: picker.starSize
            Accessible.role: Accessible.Button
            Accessible.name: String(index + 1)
            StarShape {
                anchors.fill: parent
                anchors.margins: 2
                filled: index < picker.value
                color: filled ? "#F5B942" : Theme.nc.textFaint
            }
            MouseArea {
                anchors.fill: parent
                enabled: picker.enabled && typeof picker.changeAction === "function"
                onClicked: picker.changeAction(index + 1)
            }
        }
    }
}
