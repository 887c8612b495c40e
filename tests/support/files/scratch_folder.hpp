#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace velk::testing_support {

// A fresh folder of the test's own under the system's temporary folder, open
// to its owner only, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        namespace fs = std::filesystem;
        std::random_device random;
        // create_directory makes the folder only while the name is free, so a
        // name another run took just leads to the next one.
        do {
            path_ = fs::temp_directory_path() /
                    ("velk-test-" + std::to_string(random()) + std::to_string(random()));
        } while (!fs::create_directory(path_));
        fs::permissions(path_, fs::perms::owner_all);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

private:
    std::filesystem::path path_;
};

}  // namespace velk::testing_support
