// The UI test helpers.
#include "qml_fixture.h"

#include "shell/startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QTest>

namespace tirvex::test {

namespace {

QStringList g_messages;
QtMessageHandler g_previous = nullptr;
int g_catchers = 0;

// Keeps warnings, criticals and fatals except those mentioning propagateSizeHints, then passes
// every message, kept or not, on to the earlier handler so output still appears.
void collect(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (type != QtDebugMsg && type != QtInfoMsg && !msg.contains(QLatin1String("propagateSizeHints")))
        g_messages.append(msg);
    if (g_previous)
        g_previous(type, ctx, msg);
}

} // namespace

// Each catcher empties the shared list when it is created, so a test only sees messages raised
// after its own catcher began, even when an outer catcher is still alive.
WarningCatcher::WarningCatcher() {
    // Only the first live catcher installs the handler and saves the previous one; installing
    // again would save collect itself as the previous handler, and collect would then call itself
    // without end.
    if (g_catchers++ == 0)
        g_previous = qInstallMessageHandler(collect);
    g_messages.clear();
}

WarningCatcher::~WarningCatcher() {
    // The saved handler comes back only when the last catcher ends, so nested catchers share one
    // handler and one list.
    if (--g_catchers == 0)
        qInstallMessageHandler(g_previous);
}

QStringList WarningCatcher::messages() const { return g_messages; }
void WarningCatcher::clear() { g_messages.clear(); }

QmlWindow::QmlWindow(const QByteArray& qml) {
    _engine = std::make_unique<QQmlEngine>();
    initToolkit(_engine.get());
    _window = std::make_unique<QQuickWindow>();
    _window->setGeometry(0, 0, 460, 880);
    QQmlComponent component(_engine.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/tests/Root.qml")));
    // beginCreate rather than create, so the root can be given its parent item and size before
    // completeCreate runs its bindings and completion handlers; a component that is not ready
    // yields null and takes the error branch.
    QObject* obj = component.isReady() ? component.beginCreate(_engine->rootContext()) : nullptr;
    auto* item = qobject_cast<QQuickItem*>(obj);
    if (!item) {
        _errors = component.errorString();
        delete obj;
        return;
    }
    // setParentItem puts the item into the window's scene, and setParent makes the window own it
    // as a QObject.
    item->setParentItem(_window->contentItem());
    item->setParent(_window.get());
    item->setSize(QSizeF(460, 880));
    component.completeCreate();
    _root = item;
    _window->show();
    // Lets the first frames and any opening animation run before a test looks at the tree.
    settle(50);
}

QmlWindow::~QmlWindow() {
    // The root goes first, then the window, then the engine that created its items; _root is a
    // QPointer, so if the item is already gone this deletes null.
    delete _root;
    _window.reset();
    _engine.reset();
}

namespace {
// Repeater delegates are visual children only, so the visual tree is searched as well.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    if (auto* child = item->findChild<QQuickItem*>(name))
        return child;
    for (QQuickItem* c : item->childItems())
        if (QQuickItem* found = findItem(c, name))
            return found;
    return nullptr;
}
} // namespace

QQuickItem* QmlWindow::find(const QString& objectName) const { return findItem(_root, objectName); }

// Depth-first with each item followed by its own descendants, so among several matches the last
// one in the list is the most recently added or most deeply nested.
QList<QQuickItem*> QmlWindow::visualTree(QQuickItem* under) {
    QList<QQuickItem*> out;
    if (!under)
        return out;
    for (QQuickItem* c : under->childItems()) {
        out.append(c);
        out.append(visualTree(c));
    }
    return out;
}

void QmlWindow::click(QPointF at) {
    QTest::mouseClick(_window.get(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    settle(10);
}

void QmlWindow::click(QQuickItem* item) {
    click(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
}

// Blocks for ms milliseconds while handing each pass of the event loop at most 5 ms, so timers,
// animations and queued calls advance during the wait.
void QmlWindow::settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The host, overlay and navigator carry the objectNames the tests use to find them.
QByteArray uiHostRootQml() {
    return R"(
import QtQuick
import Tirvex
Item {
    Navigator {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        initialItem: Rectangle { objectName: "firstPage"; color: "black" }
    }
    Item { id: overlay; objectName: "overlay"; anchors.fill: parent }
    SnackBar { id: snackBar }
    UiHost { objectName: "host"; navigator: navigator; overlay: overlay; snackBar: snackBar }
}
)";
}

} // namespace tirvex::test
