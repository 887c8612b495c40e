#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velk::dev {

// A certificate with its private key, made in memory at every run of a test or
// of the demo, so no private key ever lies in the source tree.
class Certificate {
public:
    // A self-signed certificate authority.
    static Certificate authority(const std::string& name);

    // A server certificate for each of `hosts` (DNS names or IP addresses),
    // named after the first, signed by this authority.
    Certificate issue(const std::vector<std::string>& hosts) const;
    Certificate issue(const std::string& host) const { return issue(std::vector{host}); }

    X509* certificate() const { return certificate_.get(); }
    EVP_PKEY* key() const { return key_.get(); }
    std::string pem() const;
    void write_pem(const std::filesystem::path& path) const;

private:
    Certificate(std::shared_ptr<X509> certificate, std::shared_ptr<EVP_PKEY> key)
        : certificate_(std::move(certificate)), key_(std::move(key)) {}

    std::shared_ptr<X509> certificate_;
    std::shared_ptr<EVP_PKEY> key_;
};

}  // namespace velk::dev
