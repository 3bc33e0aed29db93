#pragma once
// A throw-away self-signed certificate for 127.0.0.1, made in memory for one test run, so
// no private key is ever written into the tree. It is its own authority: a client that
// trusts its PEM file trusts the server that shows it.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <string>

namespace zt::test {

class TestCertificate {
public:
    TestCertificate() {
        key_ = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        cert_ = X509_new();
        if (!key_ || !cert_) return;
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 24 * 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert_, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
        bool extended = true;
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            extended = extended && ext && X509_add_ext(cert_, ext, -1) == 1;
            X509_EXTENSION_free(ext);
        }
        ok_ = extended && X509_sign(cert_, key_, EVP_sha256()) > 0;
    }
    ~TestCertificate() {
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    bool Ok() const { return ok_; }
    X509* Cert() const { return cert_; }
    EVP_PKEY* Key() const { return key_; }

    // The certificate alone (never the key), as a client's CA file.
    bool WriteCertificatePem(const std::string& path) const {
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (!f) return false;
        const bool written = PEM_write_X509(f, cert_) == 1;
        return std::fclose(f) == 0 && written;
    }

private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    bool ok_ = false;
};

}  // namespace zt::test
