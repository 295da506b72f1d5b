// LoginController: signs the device in with a subscription code (typed, or from a login link) and
// opens the home page.
#pragma once

#include "records/login_info.h"
#include "screens/page_deps.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tirvex {

class LoginController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Page parameters, set before the page completes.
    Q_PROPERTY(QString prefill READ prefill WRITE setPrefill NOTIFY prefillChanged)
    Q_PROPERTY(bool emailOffered READ emailOffered WRITE setEmailOffered NOTIFY emailOfferedChanged)
    // Page state.
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    // What the sign-in information says (defaults while it is absent).
    Q_PROPERTY(bool hasInfo READ hasInfo NOTIFY infoChanged)
    Q_PROPERTY(QString title READ title NOTIFY infoChanged)
    Q_PROPERTY(QString support READ support NOTIFY infoChanged)
    Q_PROPERTY(QString fieldLabel READ fieldLabel NOTIFY infoChanged)
    Q_PROPERTY(bool passwordMode READ passwordMode NOTIFY infoChanged)
    Q_PROPERTY(bool smsRecover READ smsRecover NOTIFY infoChanged)
    Q_PROPERTY(bool emailRecover READ emailRecover NOTIFY infoChanged)

public:
    explicit LoginController(QObject* parent = nullptr);

    // Replaces the program's store and UI ports; call before the controller completes.
    void setDeps(const PageDeps& deps);

    QString prefill() const { return _prefill; }
    void setPrefill(const QString& value);
    bool emailOffered() const { return _emailOffered; }
    void setEmailOffered(bool value);

    QString code() const { return _code; }
    void setCode(const QString& value);
    bool busy() const { return _busy; }
    QString message() const { return _message; }
    const std::optional<LoginInfo>& info() const { return _info; }
    bool hasInfo() const { return _info.has_value(); }
    QString title() const;
    QString support() const { return _info ? _info->support : QString(); }
    // The panel's name for the field (untranslated), or the default.
    QString fieldLabel() const;
    bool passwordMode() const { return _info && _info->loginMode == QLatin1String("password"); }
    bool smsRecover() const { return _info && _info->smsRecover; }
    bool emailRecover() const { return _emailOffered || (_info && _info->email); }

    // The page opens: load the sign-in information; a pre-filled code is submitted right after.
    void classBegin() override {}
    void componentComplete() override;

    // The sign-in button and the field's submit key.
    Q_INVOKABLE void submit() { _submit(); }

    QCoro::Task<> _loadInfo();
    QCoro::Task<> _submit();

signals:
    void prefillChanged();
    void emailOfferedChanged();
    void codeChanged();
    void busyChanged();
    void messageChanged();
    void infoChanged();

private:
    void setBusy(bool value);
    void setMessage(const QString& value);

    PageDeps _deps;
    bool _depsSet = false;
    QString _prefill;
    bool _emailOffered = false;
    QString _code;
    bool _busy = false;
    QString _message;
    std::optional<LoginInfo> _info;
};

} // namespace tirvex
