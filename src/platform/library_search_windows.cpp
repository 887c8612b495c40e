#include <windows.h>

#include "platform/library_search.hpp"
#include "platform/os_error.hpp"

namespace velk {

Result<void> restrict_library_search() {
    const auto failed = [](const char* what) {
        return failure(std::string("could not restrict the library search (") + what +
                       "): " + os_error_text(last_os_error()));
    };
    if (!SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR |
                                  LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        return failed("SetDefaultDllDirectories");
    }
    // An empty string also takes the current folder out of the older search order.
    if (!SetDllDirectoryW(L"")) return failed("SetDllDirectoryW");
    if (!SetSearchPathMode(BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE | BASE_SEARCH_PATH_PERMANENT)) {
        return failed("SetSearchPathMode");
    }
    return {};
}

}  // namespace velk
