#pragma once

#include "scoped_environment.hpp"
#include "scratch_folder.hpp"
#include "test_certificate.hpp"

namespace velk::testing_support {

// A fresh certificate authority that the system verification trusts for as
// long as this lives: SSL_CERT_FILE names a file holding only its certificate.
// SSL_CERT_DIR and every proxy variable are cleared so the host's settings
// cannot change what a test sees.
class SystemTrustedCa {
public:
    SystemTrustedCa();
    SystemTrustedCa(const SystemTrustedCa&) = delete;
    SystemTrustedCa& operator=(const SystemTrustedCa&) = delete;

    const TestCertificate& authority() const { return authority_; }
    // Further changes, undone together with the ones above.
    ScopedEnvironment& environment() { return environment_; }

private:
    TestCertificate authority_;
    ScratchFolder folder_;
    ScopedEnvironment environment_;
};

}  // namespace velk::testing_support
