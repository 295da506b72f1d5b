// A message box in a colour: icon, optional bold title, the text, an optional action element
// (the banner's children go under the text) and an optional close mark at the end.
import QtQuick
import Tirvex

Item {
    id: banner
    property string text
    property string title
    property color color: Theme.nc.info
    property string icon: "info"
    property var closeAction: null
    default property alias actionElement: actionHolder.data

    implicitWidth: 320
    implicitHeight: Math.max(column.implicitHeight, 20) + 28

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: UiKit.withOpacity(banner.color, 0.12)
        border.color: UiKit.withOpacity(banner.color, 0.30)
        border.width: 1
    }
    Text {
        id: iconText
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: 14
        anchors.topMargin: 14
        text: banner.icon
        font.family: Theme.iconFamily
        font.pixelSize: 20
        color: banner.color
    }
    Text {
        id: closeMark
        objectName: "bannerClose"
        visible: typeof banner.closeAction === "function"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: 10
        anchors.topMargin: 12
        text: "close"
        font.family: Theme.iconFamily
        font.pixelSize: 18
        color: Theme.nc.textFaint
        MouseArea {
            anchors.fill: parent
            anchors.margins: -8
            onClicked: banner.closeAction()
        }
    }
    Column {
        id: column
        anchors.left: iconText.right
        anchors.right: closeMark.visible ? closeMark.left : parent.right
        anchors.top: parent.top
        anchors.leftMargin: 10
        anchors.rightMargin: closeMark.visible ? 6 : 14
        anchors.topMargin: 14
        spacing: 4
        Text {
            width: parent.width
            visible: banner.title !== ""
            text: banner.title
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(14 * Theme.textScale)
            font.weight: Font.Bold
            color: Theme.nc.text
        }
        Text {
            width: parent.width
            text: banner.text
            wrapMode: Text.Wrap
            lineHeight: 1.5
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(13.5 * Theme.textScale)
            color: Theme.nc.text
        }
        // A row, so that the element starts at the reading start in either direction.
        Row {
            id: actionHolder
            width: parent.width
            visible: children.length > 0
            topPadding: 6
        }
    }
}
