#include "dev_certificate.hpp"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <stdexcept>

namespace velk::dev {

namespace {

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("certificate: ") + what);
}

std::shared_ptr<EVP_PKEY> new_key() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    check(key != nullptr, "key generation");
    return {key, EVP_PKEY_free};
}

void add_extension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "extension");
    check(X509_add_ext(certificate, extension, -1) == 1, "add extension");
    X509_EXTENSION_free(extension);
}

// Subject, validity window and public key of a fresh certificate; the issuer
// and extensions are the caller's.
std::shared_ptr<X509> new_certificate(const std::string& name, EVP_PKEY* key) {
    std::shared_ptr<X509> certificate(X509_new(), X509_free);
    check(certificate != nullptr, "allocation");
    X509* const raw = certificate.get();
    check(X509_set_version(raw, 2) == 1, "version");
    unsigned char serial[16];
    check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    check(number != nullptr && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(raw)) != nullptr,
          "serial");
    BN_free(number);
    check(X509_gmtime_adj(X509_getm_notBefore(raw), -3600) != nullptr, "not before");
    check(X509_gmtime_adj(X509_getm_notAfter(raw), 24 * 3600) != nullptr, "not after");
    X509_NAME* subject = X509_get_subject_name(raw);
    check(X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1,
                                     0) == 1,
          "subject");
    check(X509_set_pubkey(raw, key) == 1, "public key");
    return certificate;
}

// Whether both integers of the certificate's ECDSA signature take their full 32 bytes.
bool has_full_length_signature(const X509* certificate) {
    const ASN1_BIT_STRING* signature = nullptr;
    X509_get0_signature(&signature, nullptr, certificate);
    const unsigned char* der = signature->data;
    std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> pair(
        d2i_ECDSA_SIG(nullptr, &der, signature->length), ECDSA_SIG_free);
    check(pair != nullptr, "signature form");
    return BN_num_bytes(ECDSA_SIG_get0_r(pair.get())) == 32 &&
           BN_num_bytes(ECDSA_SIG_get0_s(pair.get())) == 32;
}

// Wine's crypt32 takes an ECDSA signature whose r or s is shorter than the curve's 32 bytes
// (one in about 128 signatures) for an invalid one: it joins the integers as they are encoded,
// without their leading zeros. Such a certificate would fail velk.exe's connection to a demo
// service now and then, so it is signed again, which draws another signature.
void sign(X509* certificate, EVP_PKEY* key) {
    do {
        check(X509_sign(certificate, key, EVP_sha256()) > 0, "signature");
    } while (!has_full_length_signature(certificate));
}

bool is_ip_address(const std::string& host) {
    return host.find_first_not_of("0123456789.") == std::string::npos ||
           host.find(':') != std::string::npos;
}

}  // namespace

Certificate Certificate::authority(const std::string& name) {
    auto key = new_key();
    auto certificate = new_certificate(name, key.get());
    X509* const raw = certificate.get();
    check(X509_set_issuer_name(raw, X509_get_subject_name(raw)) == 1, "issuer");
    add_extension(raw, raw, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(raw, raw, NID_key_usage, "critical,keyCertSign,cRLSign");
    add_extension(raw, raw, NID_subject_key_identifier, "hash");
    sign(raw, key.get());
    return {std::move(certificate), std::move(key)};
}

Certificate Certificate::issue(const std::vector<std::string>& hosts) const {
    auto key = new_key();
    auto certificate = new_certificate(hosts.at(0), key.get());
    X509* const raw = certificate.get();
    check(X509_set_issuer_name(raw, X509_get_subject_name(certificate_.get())) == 1, "issuer");
    add_extension(raw, certificate_.get(), NID_basic_constraints, "critical,CA:FALSE");
    add_extension(raw, certificate_.get(), NID_key_usage, "critical,digitalSignature");
    add_extension(raw, certificate_.get(), NID_ext_key_usage, "serverAuth");
    add_extension(raw, certificate_.get(), NID_authority_key_identifier, "keyid:always");
    std::string alt_names;
    for (const std::string& host : hosts) {
        if (!alt_names.empty()) alt_names += ',';
        alt_names += (is_ip_address(host) ? "IP:" : "DNS:") + host;
    }
    add_extension(raw, certificate_.get(), NID_subject_alt_name, alt_names.c_str());
    sign(raw, key_.get());
    return {std::move(certificate), std::move(key)};
}

std::string Certificate::pem() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), BIO_free);
    check(out && PEM_write_bio_X509(out.get(), certificate_.get()) == 1, "PEM");
    char* data = nullptr;
    const long length = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<size_t>(length));
}

void Certificate::write_pem(const std::filesystem::path& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << pem();
    check(file.good(), "writing the PEM file");
}

}  // namespace velk::dev
