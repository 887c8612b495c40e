#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/x509.h>

#include <memory>

#include "dev_certificate.hpp"

namespace velk::dev {
namespace {

bool both_integers_full_length(const X509* certificate) {
    const ASN1_BIT_STRING* signature = nullptr;
    X509_get0_signature(&signature, nullptr, certificate);
    const unsigned char* der = signature->data;
    const std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> pair(
        d2i_ECDSA_SIG(nullptr, &der, signature->length), ECDSA_SIG_free);
    return pair && BN_num_bytes(ECDSA_SIG_get0_r(pair.get())) == 32 &&
           BN_num_bytes(ECDSA_SIG_get0_s(pair.get())) == 32;
}

// velk.exe reaches the demo's services under Wine, whose crypt32 refuses a valid ECDSA signature
// with an integer shorter than 32 bytes. About one signature in 128 has one, so among these 600
// an unchecked signer would almost surely make one.
TEST(DevCertificate, NoSignatureHasAnIntegerShorterThanTheCurve) {
    const Certificate authority = Certificate::authority("velk test CA");
    ASSERT_TRUE(both_integers_full_length(authority.certificate()));
    for (int made = 0; made < 600; ++made) {
        const Certificate leaf = authority.issue("127.0.0.1");
        ASSERT_TRUE(both_integers_full_length(leaf.certificate())) << "certificate " << made;
    }
}

}  // namespace
}  // namespace velk::dev
