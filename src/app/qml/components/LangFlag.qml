// The language badge: a small rounded flag for a language code.
import QtQuick
import Tirvex

FlagPainter {
    property string lang: "fa"
    property real size: 26
    code: lang
    radius: 4
    implicitWidth: size
    implicitHeight: size * 2 / 3
    width: implicitWidth
    height: implicitHeight
}
