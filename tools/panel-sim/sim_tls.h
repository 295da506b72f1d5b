// Self-signed certificate and key for the simulator's HTTPS mode.
#pragma once

#include <memory>
#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace tirvex::sim {

struct TlsIdentity {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    std::string pem; // the certificate in PEM form, for clients that must trust it
    ~TlsIdentity();
};

// A fresh P-256 key and a certificate for 127.0.0.1 and localhost; null when OpenSSL fails.
std::unique_ptr<TlsIdentity> makeSelfSigned();

} // namespace tirvex::sim
