#include "scratch_folder.hpp"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace velk::testing_support {

ScratchFolder::ScratchFolder() {
    // mkdtemp picks a name nobody else has and makes the folder in one step.
    std::string pattern = (std::filesystem::temp_directory_path() / "velk-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder in " + pattern);
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace velk::testing_support
