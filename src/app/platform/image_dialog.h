// The image file dialog of the desktop platforms that have no system picker tool: a Qt Quick
// file dialog shown over the program's window.
#pragma once

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

namespace tirvex {

// Asks for a .jpg, .jpeg, .png or .webp file; its local path, or empty when the user cancelled or
// no window is shown to put the dialog over.
QCoro::Task<QString> askForImageFile();

// Relays the dialog's accepted and rejected signals as one result.
class ImageDialogWaiter : public QObject {
    Q_OBJECT

public:
    explicit ImageDialogWaiter(QObject* dialog);

public slots:
    void onAccepted();
    void onRejected();

signals:
    void finished(const QString& path);

private:
    QObject* _dialog;
};

} // namespace tirvex
