// Adds the certificate of a PEM file to the machine's trusted roots, as an administrator does
// on Windows: the Wine prefix of the end-to-end tests trusts the demo's account service this way.
#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: trust-root {certificate.pem}\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string pem{std::istreambuf_iterator<char>(file), {}};
    DWORD size = 0;
    std::vector<BYTE> der(pem.size());
    size = static_cast<DWORD>(der.size());
    if (!CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                              der.data(), &size, nullptr, nullptr)) {
        std::cerr << "no certificate in " << argv[1] << '\n';
        return 1;
    }
    const HCERTSTORE store =
        CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    const bool added = store != nullptr &&
                       CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), size,
                                                        CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    if (store != nullptr) CertCloseStore(store, 0);
    if (!added) {
        std::cerr << "cannot add the certificate to the machine's roots (error " << GetLastError()
                  << ")\n";
        return 1;
    }
    return 0;
}
