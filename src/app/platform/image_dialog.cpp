// A Qt Quick file dialog for picking one image, awaited as a coroutine.
#include "platform/image_dialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>
#include <qcoro/qcorosignal.h>

namespace tirvex {

namespace {

QQuickWindow* shownWindow() {
    // This is the first visible Qt Quick window in top-level order. When there is none,
    // askForImageFile returns empty without showing a dialog.
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(w); quick && quick->isVisible())
            return quick;
    }
    return nullptr;
}

QQmlEngine& dialogEngine() {
    // One engine serves the whole process. It is created on first use and owned by the application
    // object.
    static QQmlEngine* engine = new QQmlEngine(QCoreApplication::instance());
    return *engine;
}

} // namespace

// The waiter is parented to the dialog, so it is deleted along with it. The signals and slots are
// looked up by name, because the dialog's type is known only at run time.
ImageDialogWaiter::ImageDialogWaiter(QObject* dialog) : QObject(dialog), _dialog(dialog) {
    const QMetaObject* meta = dialog->metaObject();
    const QMetaMethod accepted = meta->method(meta->indexOfSignal("accepted()"));
    const QMetaMethod rejected = meta->method(meta->indexOfSignal("rejected()"));
    const QMetaObject* self = metaObject();
    connect(dialog, accepted, this, self->method(self->indexOfSlot("onAccepted()")));
    connect(dialog, rejected, this, self->method(self->indexOfSlot("onRejected()")));
}

void ImageDialogWaiter::onAccepted() {
    // The selectedFile URL is turned into a local path; a URL that is not a local file gives an
    // empty string.
    emit finished(_dialog->property("selectedFile").toUrl().toLocalFile());
}

void ImageDialogWaiter::onRejected() { emit finished(QString()); }

QCoro::Task<QString> askForImageFile() {
    QQuickWindow* window = shownWindow();
    if (!window)
        co_return QString();
    QQmlComponent component(&dialogEngine());
    component.setData("import QtQuick\nimport QtQuick.Dialogs\n"
                      "FileDialog { fileMode: FileDialog.OpenFile;"
                      " nameFilters: [\"Images (*.jpg *.jpeg *.png *.webp)\"] }\n",
                      QUrl());
    // The QPointer lets the code after the await see whether the dialog has already been
    // destroyed.
    QPointer<QObject> dialog(component.create());
    if (!dialog)
        co_return QString();
    // Setting parentWindow places the dialog over the visible window found above.
    dialog->setProperty("parentWindow", QVariant::fromValue(window));
    auto* waiter = new ImageDialogWaiter(dialog.data());
    QMetaObject::invokeMethod(dialog.data(), "open");
    // Suspends until the waiter emits finished, once, for accept or reject. deleteLater then also
    // removes the waiter as the dialog's child.
    const QString path = co_await qCoro(waiter, &ImageDialogWaiter::finished);
    if (dialog)
        dialog->deleteLater();
    co_return path;
}

} // namespace tirvex
