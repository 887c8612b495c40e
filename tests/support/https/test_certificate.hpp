#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <string>

namespace velk::testing_support {

// A certificate with its private key, made in memory for one test run.
class TestCertificate {
public:
    // A self-signed certificate authority.
    static TestCertificate authority(const std::string& name);

    // A server certificate for `host` (a DNS name or an IP address) signed by
    // this authority.
    TestCertificate issue(const std::string& host) const;

    X509* certificate() const { return certificate_.get(); }
    EVP_PKEY* key() const { return key_.get(); }
    std::string pem() const;
    void write_pem(const std::filesystem::path& path) const;

private:
    TestCertificate(std::shared_ptr<X509> certificate, std::shared_ptr<EVP_PKEY> key)
        : certificate_(std::move(certificate)), key_(std::move(key)) {}

    std::shared_ptr<X509> certificate_;
    std::shared_ptr<EVP_PKEY> key_;
};

}  // namespace velk::testing_support
