/*
 * Checks that ToolJobStart::apply swaps in its own start-up information and adds
 * EXTENDED_STARTUPINFO_PRESENT, and that a cmd.exe started with them runs inside a job, writes to
 * an inherited pipe and hands back its exit code.
 */
#include "platform/tool_job.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace velk {
namespace {

// Starts cmd.exe the way the process runner does: output to a pipe, handles
// inherited, and the start-up information adjusted for the job.
TEST(ToolJob, ToolStartsInsideAJobWithItsOutputHandles) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, &inheritable, 0));
    // Only the write end goes to the child; the read end stays with the test.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end;
    startup.hStdError = write_end;
    STARTUPINFOW* start = &startup;
    unsigned long flags = CREATE_NO_WINDOW;
    ToolJobStart job;
    // apply may replace the pointer and the flags, so both are passed by reference, and the
    // pointer it leaves is the one given to CreateProcessW.
    job.apply(start, flags);
    EXPECT_NE(start, &startup);
    EXPECT_NE(flags & EXTENDED_STARTUPINFO_PRESENT, 0u);

    wchar_t system_folder[MAX_PATH];
    GetSystemDirectoryW(system_folder, MAX_PATH);
    const std::wstring program = std::wstring(system_folder) + L"\\cmd.exe";
    // CreateProcessW needs a writable command line, hence a mutable wstring; "& exit 7" runs after
    // the echo and sets the exit code.
    std::wstring command_line = L"cmd.exe /c echo in the job& exit 7";
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, flags,
                               nullptr, nullptr, start, &process))
        << GetLastError();
    // The child now holds the only write end, so ReadFile reports the pipe's end once cmd.exe
    // exits and the read loop stops.
    CloseHandle(write_end);

    BOOL in_job = FALSE;
    ASSERT_TRUE(IsProcessInJob(process.hProcess, nullptr, &in_job));
    EXPECT_TRUE(in_job);
    std::string output;
    char buffer[256];
    for (DWORD count = 0; ReadFile(read_end, buffer, sizeof buffer, &count, nullptr) && count > 0;)
        output.append(buffer, count);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 10'000), WAIT_OBJECT_0);
    DWORD exit_code = 0;
    GetExitCodeProcess(process.hProcess, &exit_code);
    EXPECT_EQ(exit_code, 7u);
    // echo writes "in the job" (ten characters) and then a line end, which is left out of the
    // comparison.
    EXPECT_EQ(output.substr(0, 10), "in the job");
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(read_end);
}

}  // namespace
}  // namespace velk
