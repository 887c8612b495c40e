#include <curl/curl.h>
#include <sodium.h>

#include <cstdio>
#include <cstdlib>

#include "main/application.hpp"
#include "main/qt_environment.hpp"
#include "platform/library_search.hpp"

// The command line is never read: the client runs elevated, and nothing its
// caller chose may steer it.
int main() {
    // Before anything can load a library on demand.
    if (const velk::Result<void> restricted = velk::restrict_library_search(); !restricted) {
        std::fprintf(stderr, "fatal: %s\n", restricted.error().c_str());
        std::abort();
    }
    // The TLS stack is set up once for the whole process before any thread exists.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fputs("fatal: could not install the TLS provider (curl_global_init failed)\n", stderr);
        std::abort();
    }
    if (sodium_init() < 0) {
        std::fputs("fatal: could not initialise libsodium\n", stderr);
        std::abort();
    }
    velk::remove_qt_loading_variables();
    velk::run_application();
}
