// The root of the screen tree: background, direction and locale, and, keyed by the language, the
// navigator with the overlay layer (modals, sheets), the snack bar and the host that drives them.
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
        sourceComponent: treeComponent
        Connections {
            target: TirvexApp
            function onRebuilt() {
                tree.active = false
                tree.active = true
            }
        }
    }

    Component {
        id: treeComponent
        Item {
            Navigator {
                id: navigator
                objectName: "navigator"
                anchors.fill: parent
                locale: Qt.locale(TirvexApp.localeName)
                font.family: Theme.fontFamily
                initialItem: GallerySwitch.active ? galleryComponent
                           : TirvexApp.firstPage === "home" ? homeComponent : welcomeComponent
            }
            // Centred modals and bottom sheets, above every page.
            Item {
                id: overlay
                objectName: "overlay"
                anchors.fill: parent
            }
            SnackBar {
                id: snackBar
            }
            UiHost {
                navigator: navigator
                overlay: overlay
                snackBar: snackBar
            }
        }
    }

    Component {
        id: welcomeComponent
        WelcomePage {
            objectName: "welcomePage"
            autoRestore: true
        }
    }

    Component {
        id: homeComponent
        HomePage {}
    }

    // Development only: the component gallery, chosen by TIRVEX_ROOT=gallery.
    Component {
        id: galleryComponent
        GalleryPage {
            objectName: "galleryPage"
        }
    }
}
