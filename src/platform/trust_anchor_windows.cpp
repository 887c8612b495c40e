#include "platform/trust_anchor.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>

#include <climits>
#include <memory>
#include <vector>

#include "platform/os_error.hpp"

namespace velk {
namespace {

constexpr std::string_view begin_line = "-----BEGIN CERTIFICATE-----";

struct ContextFree {
    void operator()(const CERT_CONTEXT* context) const { CertFreeCertificateContext(context); }
};

// Decodes the block that starts at `block` up to its end line; the decoder
// itself finds that line and ignores what follows it.
Result<std::vector<BYTE>> decode_block(std::string_view block) {
    DWORD size = 0;
    const auto length = static_cast<DWORD>(block.size());
    if (!CryptStringToBinaryA(block.data(), length, CRYPT_STRING_BASE64HEADER, nullptr, &size,
                              nullptr, nullptr)) {
        return failure(os_error_text(last_os_error()));
    }
    std::vector<BYTE> der(size);
    if (!CryptStringToBinaryA(block.data(), length, CRYPT_STRING_BASE64HEADER, der.data(), &size,
                              nullptr, nullptr)) {
        return failure(os_error_text(last_os_error()));
    }
    der.resize(size);
    return der;
}

Result<std::string> encode_pem(const CERT_CONTEXT& certificate) {
    // No carriage returns: the text is the same as the development host's PEM writer makes.
    const DWORD flags = CRYPT_STRING_BASE64HEADER | CRYPT_STRING_NOCR;
    DWORD size = 0;
    if (!CryptBinaryToStringA(certificate.pbCertEncoded, certificate.cbCertEncoded, flags, nullptr,
                              &size)) {
        return failure(os_error_text(last_os_error()));
    }
    std::string pem(size, '\0');
    if (!CryptBinaryToStringA(certificate.pbCertEncoded, certificate.cbCertEncoded, flags,
                              pem.data(), &size)) {
        return failure(os_error_text(last_os_error()));
    }
    pem.resize(size);
    return pem;
}

}  // namespace

// The texts for text without a certificate block are the development host's,
// so a bad api_cert reads the same on both; what the system's decoder refuses
// reads as its own message.
Result<std::string> read_trust_anchor(std::string_view pem_text) {
    if (pem_text.size() > INT_MAX) return failure("certificate text too long");
    const auto begin = pem_text.find(begin_line);
    if (begin == std::string_view::npos) return failure("no start line");

    const auto der = decode_block(pem_text.substr(begin));
    if (!der) return failure(der.error());
    const std::unique_ptr<const CERT_CONTEXT, ContextFree> certificate(CertCreateCertificateContext(
        X509_ASN_ENCODING, der->data(), static_cast<DWORD>(der->size())));
    if (!certificate) return failure(os_error_text(last_os_error()));
    return encode_pem(*certificate);
}

}  // namespace velk
