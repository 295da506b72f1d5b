// The root of the screen tree: background, direction and locale, and the navigator keyed by the language.
import QtQuick
import QtQuick.Controls
import Tirvex

Item {
    id: root
    anchors.fill: parent

    LayoutMirroring.enabled: TirvexApp.rightToLeft
    LayoutMirroring.childrenInherit: true

    Rectangle {
        anchors.fill: parent
        color: Theme.nc.bg
    }

    // A language change throws the whole tree away and builds it again, so every text is translated anew.
    Loader {
        id: tree
        anchors.fill: parent
        sourceComponent: navigatorComponent
        Connections {
            target: TirvexApp
            function onRebuilt() {
                tree.active = false
                tree.active = true
            }
        }
    }

    Component {
        id: navigatorComponent
        StackView {
            id: navigator
            objectName: "navigator"
            locale: Qt.locale(TirvexApp.localeName)
            font.family: Theme.fontFamily
            initialItem: TirvexApp.firstPage === "home" ? homeComponent : welcomeComponent
        }
    }

    Component {
        id: welcomeComponent
        FirstScreenPlaceholder {
            objectName: "welcomePage"
            pageName: I18n.tr("خوش آمدید")
            icon: "waving_hand"
        }
    }

    Component {
        id: homeComponent
        FirstScreenPlaceholder {
            objectName: "homePage"
            pageName: I18n.tr("خانه")
            icon: "vpn_lock"
        }
    }
}
