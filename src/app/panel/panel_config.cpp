// The panel's address overrides and TLS configuration.
#include "panel/panel_config.h"

#include <QSslCertificate>
#include <QSslSocket>

namespace tirvex {

QString panelBaseOverride(const QString& builtIn) {
    const QString env = qEnvironmentVariable("TIRVEX_PANEL_URL").trimmed();
    return env.isEmpty() ? builtIn : env;
}

QSslConfiguration panelTlsConfiguration() {
    // Reading the system store is costly, so the configuration is kept until the extra
    // authority named in the environment changes.
    static QString builtFor;
    static QSslConfiguration config;
    static bool built = false;
    const QString extra = qEnvironmentVariable("TIRVEX_PANEL_CA");
    if (built && extra == builtFor)
        return config;
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    if (!extra.isEmpty()) {
        const QList<QSslCertificate> added = QSslCertificate::fromPath(extra, QSsl::Pem);
        if (added.isEmpty())
            qWarning().noquote() << "TIRVEX_PANEL_CA: no PEM certificate in" << extra;
        c.setCaCertificates(QSslConfiguration::systemCaCertificates() + added);
    }
    c.setPeerVerifyMode(QSslSocket::VerifyPeer);
    config = c;
    builtFor = extra;
    built = true;
    return config;
}

} // namespace tirvex
