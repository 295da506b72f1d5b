// Helpers for the UI tests: a warning catcher, and an offscreen window with the real UI host.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <memory>

namespace tirvex::test {

// Collects every warning, critical and fatal message while it lives (debug and info pass).
class WarningCatcher {
public:
    WarningCatcher();
    ~WarningCatcher();
    QStringList messages() const;
    void clear();
};

// A window like the program's (460 by 880) holding `qml` as its root item.
class QmlWindow {
public:
    explicit QmlWindow(const QByteArray& qml);
    ~QmlWindow();
    QQuickWindow* window() const { return _window.get(); }
    QQuickItem* root() const { return _root; }
    QQmlEngine* engine() const { return _engine.get(); }
    bool ok() const { return _root != nullptr; }
    QString errors() const { return _errors; }
    // The first item below the root with this objectName.
    QQuickItem* find(const QString& objectName) const;
    // Every item below `under` in the visual tree.
    static QList<QQuickItem*> visualTree(QQuickItem* under);
    // Clicks at a point of the window (scene coordinates).
    void click(QPointF at);
    // Clicks the centre of an item.
    void click(QQuickItem* item);
    // Runs the event loop for a while (animations, transitions).
    void settle(int ms);

private:
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;
    QPointer<QQuickItem> _root;
    QString _errors;
};

// The root a test uses to drive the real UI host: navigator, overlay, snack bar, host.
QByteArray uiHostRootQml();

} // namespace tirvex::test
