#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace velk::demo {

// A certificate with its private key, made in memory at every start so no
// key of the demo ever lies in the source tree.
class Certificate {
public:
    // A self-signed certificate authority.
    static Certificate authority(const std::string& name);

    // A server certificate for 127.0.0.1 and localhost, signed by this authority.
    Certificate issue_loopback_server() const;

    X509* certificate() const { return certificate_.get(); }
    EVP_PKEY* key() const { return key_.get(); }
    std::string pem() const;

private:
    Certificate(std::shared_ptr<X509> certificate, std::shared_ptr<EVP_PKEY> key)
        : certificate_(std::move(certificate)), key_(std::move(key)) {}

    std::shared_ptr<X509> certificate_;
    std::shared_ptr<EVP_PKEY> key_;
};

}  // namespace velk::demo
