// Self-signed certificate for the simulator's HTTPS mode, made with OpenSSL at start.
#include "sim_tls.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace tirvex::sim {

namespace {
bool addExt(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Both the subject and issuer slots get the certificate itself, as suits a self-signed one;
    // the "hash" subject key identifier below is computed from this certificate's public key.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores its own copy, so the local extension is freed whether the add succeeded
    // or not.
    X509_EXTENSION_free(ext);
    return ok;
}
} // namespace

// Frees only what was created, so a half-built identity dropped by an early return in
// makeSelfSigned is still released through its unique_ptr.
TlsIdentity::~TlsIdentity() {
    if (cert)
        X509_free(cert);
    if (key)
        EVP_PKEY_free(key);
}

std::unique_ptr<TlsIdentity> makeSelfSigned() {
    auto id = std::make_unique<TlsIdentity>();
    id->key = EVP_EC_gen("P-256");
    if (!id->key)
        return nullptr;
    id->cert = X509_new();
    if (!id->cert)
        return nullptr;
    // The value 2 means X.509 v3 (versions count from zero), which the extensions added below
    // require.
    X509_set_version(id->cert, 2);
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return nullptr;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    // Setting the lowest bit keeps the random serial from ever being zero; BN_bin2bn never yields
    // a negative number.
    BN_set_bit(bn, 0);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(id->cert));
    BN_free(bn);
    // Valid from one hour in the past, to tolerate clock skew, until 365 days from now.
    X509_gmtime_adj(X509_getm_notBefore(id->cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(id->cert), 365L * 24 * 3600);
    X509_set_pubkey(id->cert, id->key);
    X509_NAME* name = X509_get_subject_name(id->cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Tirvex panel simulator"), -1, -1, 0);
    // Issuer equal to subject makes the certificate self-signed.
    X509_set_issuer_name(id->cert, name);
    // CA:TRUE with keyCertSign lets a client install the PEM itself as a trust root. Any extension
    // that fails to build makes the whole result null.
    if (!addExt(id->cert, NID_basic_constraints, "critical,CA:TRUE") ||
        !addExt(id->cert, NID_key_usage, "critical,digitalSignature,keyCertSign") ||
        !addExt(id->cert, NID_ext_key_usage, "serverAuth") ||
        !addExt(id->cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") ||
        !addExt(id->cert, NID_subject_key_identifier, "hash"))
        return nullptr;
    // Signing comes last because the signature covers every field set above.
    if (X509_sign(id->cert, id->key, EVP_sha256()) <= 0)
        return nullptr;
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, id->cert);
    char* data = nullptr;
    // The pointer refers into the BIO's own buffer, so the text is copied before BIO_free.
    const long len = BIO_get_mem_data(bio, &data);
    id->pem.assign(data, static_cast<std::size_t>(len));
    BIO_free(bio);
    return id;
}

} // namespace tirvex::sim
