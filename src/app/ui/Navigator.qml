// The root navigator: a page stack that UiHost drives (push with properties, pop, replace all).
import QtQuick
import QtQuick.Controls

StackView {
    id: nav

    function pushPage(component, properties) {
        return nav.push(component, properties)
    }
    function topPage() {
        return nav.currentItem
    }
    function popPage() {
        if (nav.depth > 1)
            nav.pop()
    }
    function replaceAllPages(component, properties) {
        return nav.replace(null, component, properties)
    }
}
