// Per-process secrets of the core hop: random hex text and the SOCKS user name and password.
#pragma once

#include <QString>

namespace tirvex {

// `bytes` bytes from the system's cryptographically secure source, as lower-case hex digits.
QString secureHex(int bytes);

// The user name and password of the local SOCKS hop between the sing-box core and the Xray core.
// Never written to a log or shown.
struct SocksCredentials {
    QString user;
    QString pass;

    // A fresh random pair (16 secure random bytes each, as hex); made once per process.
    static SocksCredentials generate();
};

} // namespace tirvex
