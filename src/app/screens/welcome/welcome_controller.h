// WelcomeController: the first screen of a device without a saved sign-in: silent restore, the
// free trial behind the connect button, the sign-in entrance and the invite-code offer.
#pragma once

#include "records/login_info.h"
#include "records/payload.h"
#include "screens/page_deps.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tirvex {

class PanelApi;

class WelcomeController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Page parameters, set before the page completes.
    Q_PROPERTY(bool autoRestore READ autoRestore WRITE setAutoRestore NOTIFY autoRestoreChanged)
    Q_PROPERTY(QString notice READ notice WRITE setNotice NOTIFY noticeChanged)
    // Page state.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool showRef READ showRef NOTIFY showRefChanged)
    // What the sign-in information offers (defaults while it is absent).
    Q_PROPERTY(bool hasInfo READ hasInfo NOTIFY infoChanged)
    Q_PROPERTY(QString title READ title NOTIFY infoChanged)
    Q_PROPERTY(QString support READ support NOTIFY infoChanged)
    Q_PROPERTY(bool trialOffered READ trialOffered NOTIFY infoChanged)
    Q_PROPERTY(bool shopOffered READ shopOffered NOTIFY infoChanged)
    Q_PROPERTY(bool emailOffered READ emailOffered NOTIFY infoChanged)
    Q_PROPERTY(qint64 wallet READ wallet NOTIFY infoChanged)
    // The stored pending order code, empty when there is none.
    Q_PROPERTY(QString pendingOrder READ pendingOrder NOTIFY pendingOrderChanged)

public:
    explicit WelcomeController(QObject* parent = nullptr);

    // Replaces the program's store and UI ports; call before the controller completes.
    void setDeps(const PageDeps& deps);

    bool autoRestore() const { return _autoRestore; }
    void setAutoRestore(bool value);
    QString notice() const { return _notice; }
    void setNotice(const QString& value);

    bool loading() const { return _loading; }
    bool busy() const { return _busy; }
    QString message() const { return _message; }
    bool showRef() const { return _showRef; }
    const std::optional<LoginInfo>& info() const { return _info; }
    bool hasInfo() const { return _info.has_value(); }
    QString title() const;
    QString support() const { return _info ? _info->support : QString(); }
    bool trialOffered() const { return _info && _info->trial; }
    bool shopOffered() const { return _info && _info->shop; }
    bool emailOffered() const { return _info && _info->email; }
    qint64 wallet() const { return _info ? _info->wallet : 0; }
    QString pendingOrder() const;

    // The page opens: show the notice, then load.
    void classBegin() override {}
    void componentComplete() override;

    // Loads again (the retry button of the error banner).
    Q_INVOKABLE void reload() { _load(); }
    // The connect button.
    Q_INVOKABLE void connectPressed() { _connect(); }
    // Opens the login page.
    Q_INVOKABLE void openLogin() { _openLogin(); }
    // The invite tile: open the invite-code sheet, or close the offer for good.
    Q_INVOKABLE void enterRef() { _enterRef(); }
    Q_INVOKABLE void hideRef() { _hideRef(); }

    // The steps, awaitable by tests.
    QCoro::Task<> _load();
    QCoro::Task<> _connect();
    QCoro::Task<> _checkRef();
    QCoro::Task<> _enterRef();
    QCoro::Task<> _openLogin();
    void _goHome(bool autoConnect = false);
    void _hideRef();

signals:
    void autoRestoreChanged();
    void noticeChanged();
    void loadingChanged();
    void busyChanged();
    void messageChanged();
    void showRefChanged();
    void infoChanged();
    void pendingOrderChanged();

private:
    PanelApi api() const;
    void setLoading(bool value);
    void setBusy(bool value);
    void setMessage(const QString& value);
    void setInfo(const LoginInfo& info);
    // Saves a sign-in; false (with a warning) when the store could not keep it.
    bool saveSignIn(const QString& credential, const Payload& payload);

    PageDeps _deps;
    bool _depsSet = false;
    bool _autoRestore = false;
    QString _notice;
    bool _loading = true;
    bool _busy = false;
    QString _message;
    bool _showRef = false;
    std::optional<LoginInfo> _info;
};

} // namespace tirvex
