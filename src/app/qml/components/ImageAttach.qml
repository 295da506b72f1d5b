// Attaching one picture: a button that asks for a picture, or, once there is one, its thumbnail,
// its size and a remove button. changeAction gets the new bytes, or null when removed.
import QtQuick
import Tirvex

Item {
    id: attach
    // The attached picture's bytes (an ArrayBuffer), or null.
    property var imageBytes: null
    property var changeAction: null
    // Asks the user for a picture: a function returning the bytes, or a task/promise of them
    // (null or empty when the user picked nothing).
    property var pickImage: null
    readonly property bool hasImage: imageBytes !== null && imageBytes !== undefined && imageBytes.byteLength > 0

    implicitWidth: 320
    implicitHeight: hasImage ? 56 : emptyColumn.implicitHeight

    function deliver(bytes) {
        if (bytes && bytes.byteLength > 0 && typeof changeAction === "function")
            changeAction(bytes)
    }
    function pick() {
        if (typeof pickImage !== "function")
            return
        var r = pickImage()
        if (r && typeof r.then === "function")
            r.then(function(bytes) { attach.deliver(bytes) })
        else
            deliver(r)
    }

    Column {
        id: emptyColumn
        visible: !attach.hasImage
        width: parent.width
        spacing: 6
        Rectangle {
            objectName: "attachButton"
            width: parent.width
            height: 46
            radius: 14
            color: "transparent"
            border.color: Theme.nc.border
            border.width: 1
            Row {
                anchors.centerIn: parent
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "add_photo_alternate"
                    font.family: Theme.iconFamily
                    font.pixelSize: 20
                    color: Theme.nc.accent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: I18n.tr("پیوست عکس")
                    font.family: Theme.fontFamily
                    font.pixelSize: Math.round(14 * Theme.textScale)
                    font.weight: Font.DemiBold
                    color: Theme.nc.accent
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: attach.pick()
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: I18n.tr("اسکرینشات خطا خیلی کمک میکند")
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(12 * Theme.textScale)
            color: Theme.nc.textFaint
        }
    }

    Item {
        visible: attach.hasImage
        anchors.fill: parent
        Rectangle {
            id: thumbFrame
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 56
            height: 56
            radius: 10
            color: Theme.nc.field
            RoundedImage {
                anchors.fill: parent
                radius: 10
                bytes: attach.hasImage ? attach.imageBytes : new ArrayBuffer(0)
            }
        }
        Text {
            objectName: "attachSize"
            anchors.left: thumbFrame.right
            anchors.leftMargin: 12
            anchors.right: removeButton.left
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: attach.hasImage ? I18n.tr("عکس (") + Fmt.humanBytes(attach.imageBytes.byteLength) + ")" : ""
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(13 * Theme.textScale)
            color: Theme.nc.text
        }
        Item {
            id: removeButton
            objectName: "attachRemove"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: removeRow.implicitWidth + 16
            height: removeRow.implicitHeight + 16
            Row {
                id: removeRow
                anchors.centerIn: parent
                spacing: 4
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "close"
                    font.family: Theme.iconFamily
                    font.pixelSize: 18
                    color: Theme.nc.danger
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: I18n.tr("حذف")
                    font.family: Theme.fontFamily
                    font.pixelSize: Math.round(13.5 * Theme.textScale)
                    font.weight: Font.DemiBold
                    color: Theme.nc.danger
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: if (typeof attach.changeAction === "function") attach.changeAction(null)
            }
        }
    }
}
