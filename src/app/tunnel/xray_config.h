// Share links (vless, vmess, trojan, ss) turned into an Xray outbound and a whole Xray document.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>
#include <nlohmann/json.hpp>

namespace tirvex {

// The one error of link and WireGuard reading; its message is already translated for the user.
class XrayConfigException : public std::exception {
public:
    explicit XrayConfigException(QString message);
    const QString& message() const { return _message; }
    const char* what() const noexcept override { return _utf8.constData(); }

private:
    QString _message;
    QByteArray _utf8;
};

// The outbound object {protocol, settings, streamSettings} of a share link.
// Throws XrayConfigException for every link it cannot use.
nlohmann::ordered_json parseOutbound(const QString& link);

// The whole Xray document for a link, with the split-tunnelling IP ranges and domains sent
// around the proxy. Throws XrayConfigException.
nlohmann::ordered_json buildXrayDocument(const QString& link, const QStringList& ips,
                                         const QStringList& domains);

// buildXrayDocument written as compact JSON text.
QString buildXrayConfig(const QString& link, const QStringList& ips, const QStringList& domains);

} // namespace tirvex
