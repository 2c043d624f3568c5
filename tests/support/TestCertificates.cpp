/*
 * Builds the key pairs and certificates for TLS tests in memory with OpenSSL, and writes the CA
 * certificate to a temporary file. The work happens once, on the first call to Get(): a CA is
 * made, it signs two server certificates, and a second CA, whose certificate is not kept, signs a
 * third. Any failed step passed to Check throws, so Get() throws too. The file's path lives in a
 * function-local static, so the exit handler that deletes the file can reach it.
 */
#include "support/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace diceboard::testing {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test certificate: ") + what);
    }
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation");
    return key;
}

void AddExtension(X509* cert, X509V3_CTX* ctx, int nid, const char* value) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
    Check(ext != nullptr, "extension");
    // X509_add_ext stores a copy, at the end because of -1, so the extension is still owned here
    // and must be freed.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A CA when `san` is null, else a server certificate for the names in `san`.
// Self-signed when `issuer` is null.
Cert MakeCert(EVP_PKEY* key, const char* common_name, const char* san, X509* issuer,
              EVP_PKEY* issuer_key) {
    // Counts up across calls, so the certificates of one CA differ in serial: the first made gets
    // 1001, the next 1002.
    static long serial = 1000;
    Cert cert(X509_new());
    Check(cert != nullptr, "allocation");
    X509* x = cert.get();
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), ++serial);
    // Starts an hour in the past, so a small clock difference does not make the certificate not
    // yet valid.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 7L * 24 * 3600);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("diceboard tests"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
    // `name` points into the certificate itself, and this call copies it, so the entries above
    // must be added first or a self-signed issuer would be empty.
    X509_set_issuer_name(x, issuer != nullptr ? X509_get_subject_name(issuer) : name);

    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer != nullptr ? issuer : x, x, nullptr, nullptr, 0);
    // Must follow the public key, which it hashes, and precede the authority identifier, which for
    // a self-signed certificate is read back from this extension.
    AddExtension(x, &ctx, NID_subject_key_identifier, "hash");
    AddExtension(x, &ctx, NID_authority_key_identifier, "keyid:always");
    if (san == nullptr) {
        AddExtension(x, &ctx, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(x, &ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(x, &ctx, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(x, &ctx, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExtension(x, &ctx, NID_ext_key_usage, "serverAuth");
        AddExtension(x, &ctx, NID_subject_alt_name, san);
    }
    // Comes last because the signature covers all the fields set above.
    Check(X509_sign(x, issuer_key != nullptr ? issuer_key : key, EVP_sha256()) > 0, "signing");
    return cert;
}

// Takes ownership of `bio`. The data pointer refers to the BIO's own memory, so the text is copied
// before the free.
std::string ReadBio(BIO* bio) {
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return out;
}

std::string CertPem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    return ReadBio(bio);
}

std::string KeyPem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    return ReadBio(bio);
}

TestCertificate Leaf(const char* san, X509* issuer, EVP_PKEY* issuer_key) {
    Key key = NewKey();
    Cert cert = MakeCert(key.get(), "diceboard test server", san, issuer, issuer_key);
    return {CertPem(cert.get()), KeyPem(key.get())};
}

std::filesystem::path& CaPath() {
    static std::filesystem::path path;
    return path;
}

void RemoveCaFile() {
    std::error_code ignored;
    std::filesystem::remove(CaPath(), ignored);
}

}  // namespace

TestCertificates::TestCertificates() {
    const char* local_names = "DNS:localhost,IP:127.0.0.1";
    Key ca_key = NewKey();
    Cert ca = MakeCert(ca_key.get(), "diceboard test CA", nullptr, nullptr, nullptr);
    ca_pem = CertPem(ca.get());
    server = Leaf(local_names, ca.get(), ca_key.get());
    wrong_host = Leaf("DNS:wrong-host.invalid", ca.get(), ca_key.get());

    // Has the same host names as `server`, so the issuer is what makes a client reject it.
    Key other_key = NewKey();
    Cert other = MakeCert(other_key.get(), "untrusted test CA", nullptr, nullptr, nullptr);
    untrusted = Leaf(local_names, other.get(), other_key.get());

    // The process id keeps test processes that run at the same time from overwriting or deleting
    // each other's file.
    CaPath() = std::filesystem::temp_directory_path() /
               ("diceboard-test-ca-" + std::to_string(::getpid()) + ".pem");
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is handed out.
    std::ofstream(CaPath(), std::ios::binary | std::ios::trunc) << ca_pem;
    ca_file = CaPath().string();
    // Registered after CaPath() has built its static, so at exit the handler runs before that path
    // is destroyed.
    std::atexit(RemoveCaFile);
}

const TestCertificates& TestCertificates::Get() {
    static const TestCertificates certificates;
    return certificates;
}

}  // namespace diceboard::testing
