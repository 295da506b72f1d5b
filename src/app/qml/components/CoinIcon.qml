// A coin badge for a currency code: a gradient disc in the coin's colour with a drawn or text mark.
import QtQuick
import Tirvex

Item {
    id: coin
    property string code
    property real size: 40
    readonly property var style: UiKit.coin(code)
    readonly property color coinColor: style.color
    readonly property string glyph: style.glyph
    readonly property string mark: style.mark
    implicitWidth: size
    implicitHeight: size

    SoftShadow {
        x: -blur
        y: -blur + coin.size * 0.08
        width: coin.size + 2 * blur
        height: coin.size + 2 * blur
        circle: true
        blur: Math.max(4, coin.size * 0.25)
        color: UiKit.withOpacity(coin.coinColor, 0.35)
    }
    GradientBox {
        anchors.fill: parent
        circle: true
        colors: [UiKit.lighten(coin.coinColor, 0.18), coin.coinColor]
    }
    // The bitcoin sign is drawn: no bundled font carries it.
    readonly property bool drawnMark: glyph !== "" || mark === "\u20BF"
    CoinGlyph {
        anchors.fill: parent
        visible: coin.drawnMark
        glyph: coin.glyph !== "" ? coin.glyph : "btc"
    }
    Text {
        anchors.centerIn: parent
        visible: !coin.drawnMark
        text: coin.mark
        color: "white"
        font.family: Theme.fontFamily
        font.weight: Font.Black
        font.pixelSize: Math.max(1, Math.round(coin.size * 0.52))
    }
}
