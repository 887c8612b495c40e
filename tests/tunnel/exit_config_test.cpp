/*
 * Tests load_exit_config against a file written below a scratch folder that APPDATA points to, so
 * the config is read from VelkVPN/config.json there. Each case removes the file, writes it again
 * when the case has content, and compares the whole Result.
 */
#include "tunnel/exit_config_file.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "failure_of.hpp"
#include "platform/file_io.hpp"
#include "scoped_environment.hpp"
#include "scratch_folder.hpp"

namespace velk {
namespace {

TEST(ExitConfigFile, ReadsConfigJsonStrictly) {
    const testing_support::ScratchFolder scratch;
    testing_support::ScopedEnvironment environment;
    environment.set("APPDATA", scratch.path().string());
    const auto path = scratch / "VelkVPN" / "config.json";
    std::filesystem::create_directories(path.parent_path());
    const std::string no_config =
        "No config at " + path.string() + ". Copy the one Ansible wrote there.";
    const std::string not_valid = path.string() + " is not valid: ";

    struct Case {
        std::optional<std::string> content;  // none: no file
        Result<Config> expected;
    };
    // A file that is not valid UTF-8 gives the same message as no file. Unknown fields and any key
    // order are accepted. A duplicate key fails at the closing quote of its second occurrence,
    // column 39. A leading byte order mark is not skipped, so it fails at column 1.
    const Case cases[] = {
        {std::nullopt, failure(no_config)},
        {"{\"api_url\":\"https://exit\",\"api_cert\":\"\xff\"}", failure(no_config)},
        {R"({"api_cert":"PEM","other":[1,{"x":null}],"api_url":"https://exit/"})",
         Config{"https://exit/", "PEM"}},
        {R"({"api_url":"https://exit"})",
         failure(not_valid + "missing field `api_cert` at line 1 column 26")},
        {R"({"api_url":"a","api_cert":"b","api_url":"c"})",
         failure(not_valid + "duplicate field `api_url` at line 1 column 39")},
        {R"({"api_url":1,"api_cert":"b"})",
         failure(not_valid + "invalid type: integer `1`, expected a string at line 1 column 12")},
        {"{\"api_url\":\"a\",\"api_cert\":\"b\"}\n{}",
         failure(not_valid + "trailing characters at line 2 column 1")},
        {"\xEF\xBB\xBF{\"api_url\":\"a\",\"api_cert\":\"b\"}",
         failure(not_valid + "expected value at line 1 column 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.value_or("(no file)"));
        // Removing first lets each case start without a file, so a case with no content tests the
        // missing-file message.
        std::filesystem::remove(path);
        if (c.content) {
            ASSERT_TRUE(write_file_flushed(path, *c.content));
        }
        EXPECT_EQ(load_exit_config(), c.expected);
    }
}

}  // namespace
}  // namespace velk
