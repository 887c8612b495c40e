/*
 * Writes a new authority's certificate to ca.pem in the scratch folder and points the environment
 * at it; members are built in declaration order, so folder_ exists before the body writes into it.
 */
#include "system_trusted_ca.hpp"

namespace velk::testing_support {

SystemTrustedCa::SystemTrustedCa() : authority_(TestCertificate::authority("velk test CA")) {
    const auto file = folder_ / "ca.pem";
    authority_.write_pem(file);
    environment_.set("SSL_CERT_FILE", file.string());
    environment_.unset("SSL_CERT_DIR");
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
                             "NO_PROXY", "http_proxy"})
        environment_.unset(name);
}

}  // namespace velk::testing_support
