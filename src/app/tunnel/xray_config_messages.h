// The user-facing failure texts of link and WireGuard reading, in Persian (translated when raised).
#pragma once

#include <QString>

namespace tirvex::xray_detail {

// Raised by parseOutbound when the link has no "://" or the separator is at the very start.
inline const QString kInvalidLink = QStringLiteral("لینک کانفیگ نامعتبر است.");
inline const QString kNoPort = QStringLiteral("پورت سرور در لینک نیست.");
inline const QString kBadAddress = QStringLiteral("آدرس یا پورت سرور در لینک نامعتبر است.");
// Raised when the vmess body is not base64 or does not decode to a JSON object.
inline const QString kInvalidVmess = QStringLiteral("لینک vmess نامعتبر است.");
// Raised when the vmess object lacks an address or an id, or has a port that is not positive.
inline const QString kIncompleteVmess = QStringLiteral("لینک vmess ناقص است.");
// Raised for any Shadowsocks link whose query has a non-empty plugin.
inline const QString kSsPlugin = QStringLiteral("کانفیگ Shadowsocks با پلاگین پشتیبانی نمیشود.");
inline const QString kInvalidSs = QStringLiteral("لینک Shadowsocks نامعتبر است.");
// Raised by addTransport when a kcp link has a header other than "none" or a seed.
inline const QString kKcpHeader = QStringLiteral("mKCP با هدر یا seed در این نسخهی هسته پشتیبانی نمیشود.");
// Raised by realitySettings when the link has no pbk.
inline const QString kNoRealityKey = QStringLiteral("کلید عمومی Reality (pbk) در لینک نیست.");
// Raised by wireguardEndpoint when the endpoint, the private key or the peer's public key is
// missing.
inline const QString kIncompleteWireGuard = QStringLiteral("کانفیگ وایرگارد ناقص است.");

// The scheme arrives lower-cased from parseOutbound.
inline QString unsupportedProtocol(const QString& scheme) {
    return QStringLiteral("پروتکل ") + scheme + QStringLiteral(" در این نسخهی اپ پشتیبانی نمیشود.");
}
// The network is lower-cased and already mapped from raw or splithttp.
inline QString unsupportedTransport(const QString& network) {
    return QStringLiteral("نوع انتقال «") + network + QStringLiteral("» در این نسخهی اپ پشتیبانی نمیشود.");
}
// Used for any non-empty security other than none, tls, xtls and reality.
inline QString unsupportedSecurity(const QString& security) {
    return QStringLiteral("نوع امنیت «") + security + QStringLiteral("» پشتیبانی نمیشود.");
}

// Raises XrayConfigException with the Persian text passed through the translator.
[[noreturn]] void fail(const QString& persian);

} // namespace tirvex::xray_detail
