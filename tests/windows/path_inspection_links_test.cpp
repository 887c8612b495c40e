/*
 * Checks that inspect_path refuses a path that is a link: symbolic links to a file, to a folder
 * and to a missing target, and a junction. make_link makes each kind through Win32, and
 * make_junction builds the mount-point reparse data by hand. Rows the system cannot make are
 * collected and reported as one skip after the rest have been checked.
 */
#include "platform/path_inspection.hpp"

#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <fstream>

#include "failure_of.hpp"
#include "platform/utf8_path.hpp"
#include "scratch_folder.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;

std::string refusal(const fs::path& link) {
    return utf8_from_path(link) + " is a link; refusing to use it.";
}

// The mount point form of a reparse point's data: a junction.
struct JunctionData {
    // The first eight bytes (tag, data_length, reserved) lie outside the part that data_length
    // counts.
    DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    WORD data_length = 0;  // from name_offset on
    WORD reserved = 0;
    WORD name_offset = 0;
    WORD name_length = 0;
    WORD print_name_offset = 0;
    WORD print_name_length = 0;
    wchar_t names[2 * MAX_PATH] = {};
};

// A junction to an existing folder, which any user may make; the error when it cannot be made.
std::expected<void, DWORD> make_junction(const fs::path& link, const fs::path& target) {
    const std::wstring name = L"\\??\\" + target.wstring();
    // The name plus its NUL and the empty print name's NUL must stay within MAX_PATH characters.
    if (name.size() + 2 > MAX_PATH) return std::unexpected(DWORD{ERROR_FILENAME_EXCED_RANGE});
    if (!CreateDirectoryW(link.c_str(), nullptr)) return std::unexpected(GetLastError());
    const HANDLE folder =
        CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return std::unexpected(GetLastError());
    // The name and then an empty print name, each ending in a NUL.
    JunctionData data;
    std::copy(name.begin(), name.end(), data.names);
    data.name_length = static_cast<WORD>(name.size() * sizeof(wchar_t));
    // For a substitute name of 10 characters, name_length is 20 bytes, the print name starts at
    // 22, and data_length is 8 + 22 + 2 = 32: the four offset and length words, the name with its
    // NUL, and the empty print name's NUL.
    data.print_name_offset = static_cast<WORD>(data.name_length + sizeof(wchar_t));
    data.data_length = static_cast<WORD>(8 + data.print_name_offset + sizeof(wchar_t));
    DWORD returned = 0;
    // The buffer size adds back the eight header bytes that data_length leaves out.
    const bool made = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, &data, 8u + data.data_length,
                                      nullptr, 0, &returned, nullptr);
    // The error is read before CloseHandle, which could replace it.
    const DWORD error = GetLastError();
    CloseHandle(folder);
    if (!made) return std::unexpected(error);
    return {};
}

enum class LinkKind { Symbolic, FolderSymbolic, Junction };

// A link made the way Windows programs make one; the error when this system refuses it.
std::expected<void, DWORD> make_link(LinkKind kind, const fs::path& link, const fs::path& target) {
    if (kind == LinkKind::Junction) return make_junction(link, target);
    // The unprivileged flag lets creation succeed without administrator rights where the system
    // permits it; a link to a folder also needs the directory flag.
    DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (kind == LinkKind::FolderSymbolic) flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
    if (!CreateSymbolicLinkW(link.c_str(), target.c_str(), flags))
        return std::unexpected(GetLastError());
    return {};
}

TEST(PathInspection, RefusesLinksMadeTheWindowsWay) {
    testing_support::ScratchFolder scratch;
    std::ofstream(scratch / "file") << "x";
    fs::create_directory(scratch / "folder");
    struct Row {
        const char* what;
        LinkKind kind;
        const char* target;
    };
    const Row rows[] = {
        {"a symbolic link to a file", LinkKind::Symbolic, "file"},
        {"a symbolic link to a folder", LinkKind::FolderSymbolic, "folder"},
        {"a symbolic link to nothing", LinkKind::Symbolic, "nothing"},
        {"a junction to a folder", LinkKind::Junction, "folder"},
    };
    std::string not_made;
    for (const Row& row : rows) {
        const fs::path link = scratch / row.what;
        const auto made = make_link(row.kind, link, scratch / row.target);
        // A call that reports success but leaves nothing at the path also counts as not made.
        if (!made || GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
            not_made += std::string("; ") + row.what +
                        (made ? " (reported success, made nothing)"
                              : " (error " + std::to_string(made.error()) + ")");
            continue;
        }
        EXPECT_EQ(testing_support::failure_of(inspect_path(link)), refusal(link)) << row.what;
    }
    // Skipping only after the loop still checks every row that could be made; substr(1) drops the
    // leading semicolon.
    if (!not_made.empty()) GTEST_SKIP() << "this system could not make" << not_made.substr(1);
}

}  // namespace
}  // namespace velk
