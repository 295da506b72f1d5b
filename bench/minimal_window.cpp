// The baseline of the start-up figures: a minimal Qt Quick window, built with the app's flags,
// that draws one frame with one text and then closes (or stays open without the exit switch).
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.setTitle(QStringLiteral("minimal"));
    window.setGeometry(10, 10, 460, 880);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRectangle { anchors.fill: parent; color: \"#040A1C\"\n"
                      "Text { anchors.centerIn: parent; text: \"Tirvex\"; color: \"white\" } }",
                      QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root)
        return 1;
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(460, 880));
    if (qEnvironmentVariableIsSet("TIRVEX_EXIT_AFTER_FIRST_FRAME"))
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, &QQuickWindow::close, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
