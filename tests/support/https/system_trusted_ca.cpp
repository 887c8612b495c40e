#include "system_trusted_ca.hpp"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace velk::testing_support {

namespace {
std::filesystem::path new_temporary_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velk-ca-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temp folder");
    return pattern;
}
}  // namespace

SystemTrustedCa::SystemTrustedCa()
    : authority_(TestCertificate::authority("velk test CA")), folder_(new_temporary_folder()) {
    const auto file = folder_ / "ca.pem";
    authority_.write_pem(file);
    environment_.set("SSL_CERT_FILE", file.string());
    environment_.unset("SSL_CERT_DIR");
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
                             "NO_PROXY", "http_proxy"})
        environment_.unset(name);
}

SystemTrustedCa::~SystemTrustedCa() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace velk::testing_support
