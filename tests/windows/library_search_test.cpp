#include "platform/library_search.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>

#include "failure_of.hpp"
#include "scoped_variable.hpp"
#include "scratch_folder.hpp"

namespace velk {
namespace {

// Loads a library by bare name; the Win32 error when it fails.
DWORD load_error(const wchar_t* name) {
    if (const HMODULE module = LoadLibraryW(name)) {
        FreeLibrary(module);
        return ERROR_SUCCESS;
    }
    return GetLastError();
}

// Something planted where a user can write: in the current folder and in a
// PATH folder. Not a real library: found, it fails to load as a bad image.
// It restricts this whole process, so it is the only test that calls it.
TEST(LibrarySearch, NeitherTheCurrentFolderNorPathIsSearched) {
    testing_support::ScratchFolder scratch;
    std::filesystem::create_directories(scratch / "current");
    std::filesystem::create_directories(scratch / "on_path");
    std::ofstream(scratch / "current" / "velk_planted_here.dll") << "not a library";
    std::ofstream(scratch / "on_path" / "velk_planted_on_path.dll") << "not a library";
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    SetCurrentDirectoryW((scratch / "current").c_str());
    const testing_support::ScopedVariable path(L"PATH", (scratch / "on_path").wstring());

    EXPECT_EQ(load_error(L"velk_planted_here.dll"), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT))
        << "the planted file was not found to begin with";
    EXPECT_EQ(load_error(L"velk_planted_on_path.dll"), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT))
        << "the planted file was not found to begin with";

    ASSERT_EQ(testing_support::failure_of(restrict_library_search()), "(no failure)");
    EXPECT_EQ(load_error(L"velk_planted_here.dll"), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(load_error(L"velk_planted_on_path.dll"), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(load_error(L"kernel32.dll"), static_cast<DWORD>(ERROR_SUCCESS));
    SetCurrentDirectoryW(previous);
}

}  // namespace
}  // namespace velk
