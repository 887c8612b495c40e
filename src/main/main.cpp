#include <curl/curl.h>
#include <sodium.h>

#include <cstdio>
#include <cstdlib>

#include "main/application.hpp"

int main(int argc, char** argv) {
    // The TLS stack is set up once for the whole process before any thread exists.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fputs("fatal: could not install the TLS provider (curl_global_init failed)\n", stderr);
        std::abort();
    }
    if (sodium_init() < 0) {
        std::fputs("fatal: could not initialise libsodium\n", stderr);
        std::abort();
    }
    velk::run_application(argc, argv);
}
