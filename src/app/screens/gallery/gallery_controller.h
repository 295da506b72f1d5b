// GalleryController: the gallery's demonstrations of the awaited dialogs, sheets, pages and bars,
// written as a page controller would write them.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace tirvex {

class GalleryController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString lastResult READ lastResult NOTIFY lastResultChanged)
    Q_PROPERTY(QByteArray sampleImage READ sampleImage CONSTANT)

public:
    explicit GalleryController(QObject* parent = nullptr) : QObject(parent) {}

    QString lastResult() const { return _lastResult; }
    // A small generated picture for the attachment row.
    QByteArray sampleImage() const;

    // Opens one demonstration by name: "confirm", "confirmDanger", "info", "error", "three",
    // "fixed" (not dismissible), "subs", "saveCode", "sheet", "fitSheet", "page", "snack", "snackError".
    Q_INVOKABLE void run(const QString& demo);

signals:
    void lastResultChanged();

private:
    QCoro::Task<> runTask(QString demo);
    void setResult(const QString& text);
    QString _lastResult;
};

} // namespace tirvex
