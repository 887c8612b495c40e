/*
 * Reads the first certificate from PEM text with OpenSSL and writes it back alone as PEM. Any
 * failure reports OpenSSL's first recorded reason. The memory BIOs and the certificate are held by
 * unique_ptrs with custom deleters, so every return frees them.
 */
#include "platform/trust_anchor.hpp"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <climits>
#include <memory>

namespace velk {
namespace {

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
};

// An encrypted block would otherwise make OpenSSL prompt on the terminal.
int refuse_password(char*, int, int, void*) {
    return 0;
}

// The first reason OpenSSL recorded on this thread, the root cause, e.g.
// "no start line".
std::string openssl_reason(const char* fallback) {
    const char* reason = ERR_reason_error_string(ERR_peek_error());
    ERR_clear_error();
    return reason ? reason : fallback;
}

}  // namespace

Result<std::string> read_trust_anchor(std::string_view pem_text) {
    // BIO_new_mem_buf takes an int length, so longer text cannot be passed to it.
    if (pem_text.size() > INT_MAX) return failure("certificate text too long");
    // Errors left over from earlier calls on this thread would otherwise be reported as this
    // call's reason.
    ERR_clear_error();
    const std::unique_ptr<BIO, BioFree> input(
        BIO_new_mem_buf(pem_text.data(), static_cast<int>(pem_text.size())));
    if (!input) return failure(openssl_reason("out of memory"));
    const std::unique_ptr<X509, X509Free> certificate(
        PEM_read_bio_X509(input.get(), nullptr, &refuse_password, nullptr));
    if (!certificate) return failure(openssl_reason("no certificate"));

    const std::unique_ptr<BIO, BioFree> output(BIO_new(BIO_s_mem()));
    if (!output || PEM_write_bio_X509(output.get(), certificate.get()) != 1) {
        return failure(openssl_reason("could not write the certificate"));
    }
    char* data = nullptr;
    // The data pointer stays owned by the output BIO; the string copies the bytes before the BIO
    // is freed.
    const long size = BIO_get_mem_data(output.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace velk
