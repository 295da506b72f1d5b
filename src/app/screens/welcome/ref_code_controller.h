// RefCodeController: the invite-code sheet's sending of a friend's code to the panel.
#pragma once

#include "screens/page_deps.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace tirvex {

class RefCodeController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit RefCodeController(QObject* parent = nullptr) : QObject(parent) {}

    // Replaces the program's store; call before the controller completes.
    void setDeps(const PageDeps& deps);

    bool sending() const { return _sending; }
    QString error() const { return _error; }

    void classBegin() override {}
    void componentComplete() override;

    // Sends the code (trimmed; an empty one is ignored, as is a send while one runs).
    Q_INVOKABLE void send(const QString& code) { _send(code); }
    QCoro::Task<> _send(QString code);

signals:
    void sendingChanged();
    void errorChanged();
    // The panel took the code; message is what to tell the user (untranslated).
    void applied(const QString& message);

private:
    void setSending(bool value);
    void setError(const QString& value);

    PageDeps _deps;
    bool _depsSet = false;
    bool _sending = false;
    QString _error;
};

} // namespace tirvex
