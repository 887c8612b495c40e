#include "platform/open_url.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/file_io.hpp"
#include "scoped_variable.hpp"
#include "scratch_folder.hpp"

namespace velk {
namespace {

// A deadline for the stand-in to report, not a wait: it usually reports within a second.
constexpr DWORD stand_in_deadline_ms = 20000;

// The run under Wine (tests/wine) puts a stand-in for explorer.exe into the Windows folder of
// its prefix; it writes each argument it was started with as a line and signals an event.
class OpenUrl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GetEnvironmentVariableW(L"VELK_EXPLORER_STAND_IN", nullptr, 0))
            GTEST_SKIP() << "explorer.exe is the stand-in only in the prefix tests/wine makes";
    }

    // The arguments the opener received, one line each, or a note that it never reported.
    std::string arguments_of_opening(const std::string& url) {
        const std::wstring event_name = L"velk-stand-in-" + std::to_wstring(GetCurrentProcessId());
        const HANDLE done = CreateEventW(nullptr, FALSE, FALSE, event_name.c_str());
        const testing_support::ScopedVariable record_variable(L"VELK_STAND_IN_RECORD",
                                                              record.wstring());
        const testing_support::ScopedVariable done_variable(L"VELK_STAND_IN_DONE", event_name);
        const bool started = open_url(url);
        const DWORD waited = started ? WaitForSingleObject(done, stand_in_deadline_ms) : 0;
        CloseHandle(done);
        if (!started) return "(not started)";
        if (waited != WAIT_OBJECT_0) return "(no report from the stand-in)";
        return read_whole_file(record).value_or("(no record)");
    }

    testing_support::ScratchFolder scratch;
    std::filesystem::path record = scratch / "arguments";
};

TEST_F(OpenUrl, PassesTheUrlAsExactlyOneArgument) {
    for (const std::string url : {
             "https://velk.example/account.html",
             "https://velk.example/dir\\",
             "https://velk.example/dir\\\\",
             "https://velk.example/a\\b/c d",
             "https://velk.example/Zo\xC3\xAB",
         }) {
        EXPECT_EQ(arguments_of_opening(url), url + "\n") << url;
    }
}

TEST_F(OpenUrl, RefusesAUrlWithAQuote) {
    EXPECT_FALSE(open_url("https://velk.example/\"x"));
}

}  // namespace
}  // namespace velk
