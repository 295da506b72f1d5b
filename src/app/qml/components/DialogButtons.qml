// The button row of a dialog: one button takes the whole width; two or more share it equally with
// 10 units between them, in reading order.
import QtQuick

Item {
    id: row
    property real spacing: 10
    readonly property var buttons: {
        var list = []
        for (var i = 0; i < children.length; ++i) {
            var c = children[i]
            // Repeaters sit among the children but are not buttons.
            if (c.visible && c.delegate === undefined)
                list.push(c)
        }
        return list
    }
    implicitHeight: {
        var h = 0
        for (var i = 0; i < buttons.length; ++i)
            h = Math.max(h, buttons[i].height)
        return h
    }
    implicitWidth: 300

    function relayout() {
        var n = buttons.length
        if (n === 0)
            return
        var w = (width - spacing * (n - 1)) / n
        var rtl = LayoutMirroring.enabled
        for (var i = 0; i < n; ++i) {
            var b = buttons[i]
            b.width = w
            b.x = rtl ? width - (i + 1) * w - i * spacing : i * (w + spacing)
            b.y = 0
        }
    }
    onWidthChanged: relayout()
    onButtonsChanged: relayout()
    LayoutMirroring.onEnabledChanged: relayout()
    Component.onCompleted: relayout()
}
