/*
 * Tests run_with_limit, which runs a program with exact arguments, empty standard input and a time
 * limit. It returns the exit code and both outputs, or a typed error. Also tests run_tool, which
 * turns that outcome into a failure text. FakeTool records each call's arguments and answers with
 * the behaviour set before the run; the fixture gives each test its own scratch folder and tool.
 * Signal deaths, hangs and missing programs are covered, as is trimmed_output, which decodes
 * output lossily and trims Unicode white space.
 */
#include "tunnel/tool_run.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>

#include "failure_of.hpp"
#include "fake_tool.hpp"
#include "net/peer_text.hpp"
#include "scratch_folder.hpp"
#include "test_limits.hpp"

namespace velk {
namespace {

using namespace std::string_literals;
using Calls = std::vector<std::vector<std::string>>;
using testing_support::limit_to_finish;
using testing_support::limit_to_stop;
using testing_support::return_after_limit;
using testing_support::stall;

class ToolRun : public ::testing::Test {
protected:
    testing_support::ScratchFolder scratch;
    testing_support::FakeTool tool{scratch / "tool"};
};

TEST_F(ToolRun, PassesEachArgumentAndCapturesBothOutputsWhole) {
    // CR, LF, a NUL and a non-UTF-8 byte followed by 200,000 bytes; the explicit length 7 keeps
    // the NUL, and the whole string must come back byte for byte.
    const std::string output = std::string("out\r\n\0\xff", 7) + std::string(200'000, 'o');
    tool.behave({.exit_code = 3, .standard_output = output, .standard_error = "err\n"});
    // A space, an empty argument, quotes and UTF-8 must each reach the program as one unchanged
    // argument.
    const auto outcome =
        run_with_limit(tool.program(), {"a b", "", "\"q\"", "\xc3\xbc"}, limit_to_finish);
    ASSERT_TRUE(outcome) << outcome.error().description;
    EXPECT_EQ(outcome->exit_code, 3);
    EXPECT_EQ(outcome->standard_output, output);
    EXPECT_EQ(outcome->standard_error, "err\n");
    EXPECT_EQ(tool.calls(), (Calls{{"a b", "", "\"q\"", "\xc3\xbc"}}));
}

TEST_F(ToolRun, GivesTheProgramAnEmptyStandardInput) {
    // echo_stdin copies standard input to output, so empty output shows the program read nothing
    // from its input.
    tool.behave({.echo_stdin = true});
    const auto outcome = run_with_limit(tool.program(), {}, limit_to_finish);
    ASSERT_TRUE(outcome) << outcome.error().description;
    EXPECT_EQ(outcome->exit_code, 0);
    EXPECT_EQ(outcome->standard_output, "");
}

TEST_F(ToolRun, KillsAProgramThatOutlivesTheLimit) {
    tool.behave({.delay = stall});
    const auto started = std::chrono::steady_clock::now();
    const auto outcome = run_with_limit(tool.program(), {}, limit_to_stop);
    // The run must return within limit_to_stop plus return_after_limit, long before the stalled
    // tool would finish on its own.
    EXPECT_LT(std::chrono::steady_clock::now() - started, limit_to_stop + return_after_limit);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind, ToolRunError::TimedOut);
    // Signal 0 only checks existence; ESRCH shows the process is gone, checked only when the tool
    // recorded its pid.
    if (const std::optional<long> pid = tool.last_pid()) {
        EXPECT_EQ(::kill(static_cast<pid_t>(*pid), 0), -1) << "the program still runs";
        EXPECT_EQ(errno, ESRCH);
    }
}

TEST_F(ToolRun, TellsAMissingProgramFromOneThatCannotStart) {
    const auto missing = run_with_limit(scratch / "absent", {}, limit_to_finish);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ToolRunError::NotFound);

    // Owner-read only removes execute permission: the file exists but cannot start, which gives
    // Failed with a description, unlike NotFound.
    std::filesystem::permissions(tool.program(), std::filesystem::perms::owner_read);
    const auto refused = run_with_limit(tool.program(), {}, limit_to_finish);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, ToolRunError::Failed);
    EXPECT_FALSE(refused.error().description.empty());
}

TEST_F(ToolRun, RunToolTurnsEachEndingIntoItsText) {
    struct Row {
        testing_support::FakeBehaviour behaviour;
        std::chrono::milliseconds limit;
        std::string expected;
    };
    // Success ignores both outputs. A non-zero exit reports trimmed standard error only, so an
    // error on stdout alone gives an empty detail. Invalid bytes and control characters become
    // U+FFFD and line breaks become spaces. Text over peer_text_limit is cut and ends in an
    // ellipsis.
    const Row rows[] = {
        {{.standard_output = "ignored", .standard_error = "ignored"},
         limit_to_finish,
         "(no failure)"},
        {{.exit_code = 1, .standard_error = " \t access denied \r\n"},
         limit_to_finish,
         "Tunnel failed: access denied"},
        {{.exit_code = 1, .standard_output = "error on stdout only\n"},
         limit_to_finish,
         "Tunnel failed: "},
        {{.exit_code = 2, .standard_error = "bad \xff\xfe end\n"},
         limit_to_finish,
         "Tunnel failed: bad \xef\xbf\xbd\xef\xbf\xbd end"},
        {{.exit_code = 1, .standard_error = "line1\nline2\0\u202ETXET\x1B[31m"s},
         limit_to_finish,
         "Tunnel failed: line1 line2\uFFFD\uFFFDTXET\uFFFD[31m"},
        {{.exit_code = 1, .standard_error = std::string(1000, 'E')},
         limit_to_finish,
         "Tunnel failed: " + std::string(peer_text_limit, 'E') + "\u2026"},
        {{.delay = stall}, limit_to_stop, "The command did not finish in time and was stopped."},
    };
    for (const Row& row : rows) {
        // The same tool is reused, so each row's behaviour replaces the previous one.
        tool.behave(row.behaviour);
        EXPECT_EQ(testing_support::failure_of(
                      run_tool(tool.program(), {}, "tool is not available", row.limit)),
                  row.expected);
    }
    // A missing program gives the caller's own unavailable text unchanged.
    EXPECT_EQ(testing_support::failure_of(
                  run_tool(scratch / "absent", {}, "tool is not available", limit_to_finish)),
              "tool is not available");
}

TEST(ToolRunEnding, ProgramKilledBySignalIsNoSuccess) {
    // The shell writes to stderr, then kills itself with SIGKILL; the result is still a failure
    // carrying that stderr text.
    EXPECT_EQ(testing_support::failure_of(run_tool("/bin/sh", {"-c", "echo gone >&2; kill -9 $$"},
                                                   "sh is not available", limit_to_finish)),
              "Tunnel failed: gone");
}

TEST(ToolOutput, DecodesLossilyAndTrimsUnicodeWhiteSpace) {
    // White space is trimmed at both ends, including non-ASCII spaces and line separators, while
    // the invalid byte 0xC0 inside becomes U+FFFD.
    EXPECT_EQ(trimmed_output("\xe3\x80\x80\xc2\xa0 key\xc0 \xe2\x80\xa8\r\n"), "key\xef\xbf\xbd");
    // A leading byte-order mark is kept, so it does not count as white space.
    EXPECT_EQ(trimmed_output("\xef\xbb\xbfkept\n"), "\xef\xbb\xbfkept");
    EXPECT_EQ(trimmed_output(" \r\n"), "");
}

}  // namespace
}  // namespace velk
