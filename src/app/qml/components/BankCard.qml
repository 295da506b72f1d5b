// The destination card of a card-transfer payment, drawn like a bank card (aspect 1.62).
import QtQuick
import Tirvex

Item {
    id: card
    property string cardNumber
    property string holderName
    property string bankName
    property var copyAction: null
    implicitWidth: 340
    implicitHeight: width / 1.62
    height: width / 1.62

    SoftShadow {
        x: -blur
        y: -blur + 10
        width: card.width + 2 * blur
        height: card.height + 2 * blur
        radius: 20
        blur: 20
        color: Qt.rgba(0, 0, 0, 0.5)
    }
    GradientBox {
        id: face
        anchors.fill: parent
        radius: 20
        colors: ["#1E6BFF", "#0B3CA8", "#041855"]
    }
    // A faint circle in one corner, kept inside the rounded card.
    Rectangle {
        width: card.height * 0.62
        height: width
        radius: width / 2
        x: card.width - width - card.height * 0.06
        y: card.height * 0.06
        color: Qt.rgba(1, 1, 1, 0.06)
    }

    Item {
        anchors.fill: parent
        anchors.margins: 20

        Text {
            id: bankText
            objectName: "bankTitle"
            anchors.left: parent.left
            anchors.top: parent.top
            text: card.bankName !== "" ? I18n.tr("بانک ") + card.bankName : I18n.tr("کارت مقصد")
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(15 * Theme.textScale)
            font.weight: Font.Bold
            color: "white"
        }
        Text {
            anchors.right: parent.right
            anchors.verticalCenter: bankText.verticalCenter
            text: "contactless"
            font.family: Theme.iconFamily
            font.pixelSize: 24
            color: Qt.rgba(1, 1, 1, 0.85)
        }
        GradientBox {
            id: chip
            anchors.left: parent.left
            anchors.top: bankText.bottom
            anchors.topMargin: 12
            width: 42
            height: 31
            radius: 6
            colors: ["#E8C77B", "#B8913F"]
        }
        // The number, always left to right, each digit in a cell of one width so the groups line up.
        Row {
            id: number
            objectName: "cardNumber"
            LayoutMirroring.enabled: false
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: chip.bottom
            anchors.topMargin: 12
            spacing: 2.5
            readonly property string grouped: Fmt.cardGroups(card.cardNumber)
            readonly property real cell: Math.round(22 * Theme.textScale) * 0.62
            Repeater {
                model: number.grouped.split("")
                Text {
                    width: modelData === " " ? number.cell * 0.6 : number.cell
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    font.family: Theme.fontFamily
                    font.pixelSize: Math.round(22 * Theme.textScale)
                    font.weight: Font.Bold
                    color: "white"
                }
            }
        }
        Text {
            id: holder
            objectName: "holderName"
            anchors.left: parent.left
            anchors.right: copyPill.left
            anchors.rightMargin: 8
            anchors.verticalCenter: copyPill.verticalCenter
            // A missing name keeps its line rather than collapsing the row.
            text: card.holderName !== "" ? card.holderName : " "
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(13.5 * Theme.textScale)
            color: Qt.rgba(1, 1, 1, 0.9)
        }
        Rectangle {
            id: copyPill
            objectName: "copyNumber"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: pillRow.implicitHeight + 10
            width: pillRow.implicitWidth + 20
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.16)
            Row {
                id: pillRow
                anchors.centerIn: parent
                spacing: 4
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "content_copy"
                    font.family: Theme.iconFamily
                    font.pixelSize: 15
                    color: "white"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: I18n.tr("کپی شماره")
                    font.family: Theme.fontFamily
                    font.pixelSize: Math.round(12.5 * Theme.textScale)
                    font.weight: Font.DemiBold
                    color: "white"
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: typeof card.copyAction === "function"
                onClicked: card.copyAction()
            }
        }
    }
}
