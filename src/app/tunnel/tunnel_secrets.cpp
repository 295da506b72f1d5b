// Secure random text for the core hop.
#include "tunnel/tunnel_secrets.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <vector>

namespace tirvex {

QString secureHex(int bytes) {
    // Rounds up to whole 32-bit words. For example, 16 bytes take 4 words, and 5 bytes take 2
    // words of which only the first 5 bytes are copied below.
    std::vector<quint32> words(static_cast<size_t>((bytes + 3) / 4));
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    const QByteArray raw(reinterpret_cast<const char*>(words.data()), bytes);
    // Each byte becomes two hex digits, so 16 bytes give 32 characters.
    return QString::fromLatin1(raw.toHex());
}

SocksCredentials SocksCredentials::generate() { return SocksCredentials{secureHex(16), secureHex(16)}; }

} // namespace tirvex
