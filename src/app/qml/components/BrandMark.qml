// The application logo at the given size (a vector drawing, sharp at any size).
import QtQuick
import Tirvex

Image {
    property real size: 64
    width: size
    height: size
    source: "qrc:/qt/qml/Tirvex/ui/resources/logo.svg"
    sourceSize.width: Math.ceil(size * 2)
    sourceSize.height: Math.ceil(size * 2)
    fillMode: Image.PreserveAspectFit
    smooth: true
}
