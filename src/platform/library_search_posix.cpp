#include "platform/library_search.hpp"

namespace velk {

Result<void> restrict_library_search() {
    return {};
}

}  // namespace velk
