/*
 * Tests that account_page_url turns only plain https site addresses into the account page address,
 * and that open_account_page runs the xdg-open it finds on PATH with that page. The first test
 * works through a table of inputs. The fixture points PATH at a scratch folder, so the only opener
 * that can be found is the script the test installs, or none at all.
 */
#include "account/account_page_url.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "scoped_environment.hpp"
#include "scratch_folder.hpp"

namespace velk {
namespace {

TEST(AccountPageUrlTest, AcceptsOnlyPlainHttpsAddresses) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"https://velk.example", "https://velk.example/account.html"},
        {"https://velk.example///", "https://velk.example/account.html"},
        {"https://velk.example:8443/shop/", "https://velk.example:8443/shop/account.html"},
        {"https://10.0.0.1:443/a_b/c-d", "https://10.0.0.1:443/a_b/c-d/account.html"},
        {"HTTPS://velk.example", std::nullopt},
        {"http://velk.example", std::nullopt},
        {"https://velk.example/?page=1", std::nullopt},
        {"https://velk.example/#top", std::nullopt},
        {"https://user@velk.example", std::nullopt},
        {"https://velk.example/a%20b", std::nullopt},
        {"https://velk example", std::nullopt},
        {"https://vélk.example", std::nullopt},
        {"https://-velk.example", std::nullopt},
        {"https://", std::nullopt},
        {"https:////", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [site_url, page] : cases) {
        SCOPED_TRACE(site_url);
        EXPECT_EQ(account_page_url(site_url), page);
    }
}

class OpenAccountPageTest : public ::testing::Test {
protected:
    // PATH holds only the scratch folder, so no system opener can be found; in ReportsEachFailure
    // this is what makes the launch fail.
    void SetUp() override { environment_.set("PATH", folder_.path().string()); }

    // An xdg-open stand-in that writes its arguments into a pipe, so the test
    // can block on reading them instead of waiting for a file to appear.
    std::filesystem::path install_opener() {
        const auto pipe = folder_ / "arguments";
        EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        const auto opener = folder_ / "xdg-open";
        // The script prints its argument count and then each argument on its own line, so a page
        // split into several arguments would show a count other than 1.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << pipe.string()
                              << "'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        return pipe;
    }

    testing_support::ScratchFolder folder_;
    testing_support::ScopedEnvironment environment_;
};

TEST_F(OpenAccountPageTest, StartsTheOpenerWithThePageAsItsOnlyArgument) {
    const auto pipe = install_opener();
    // The doubled trailing slash checks that the page opened is normalised the same way as
    // account_page_url normalises it.
    Profile profile{"https://api.velk.example", "https://velk.example:8443/shop//", std::nullopt};

    ASSERT_TRUE(open_account_page(profile).has_value());

    std::ifstream arguments(pipe);  // blocks until the opener has it open
    const std::string received((std::istreambuf_iterator<char>(arguments)), {});
    EXPECT_EQ(received, "1\nhttps://velk.example:8443/shop/account.html\n");
}

TEST_F(OpenAccountPageTest, ReportsEachFailure) {
    // No opener is installed here, so the first call fails at launch; the second fails earlier, on
    // the address check, with its own message.
    Profile profile{"https://api.velk.example", "https://velk.example", std::nullopt};
    EXPECT_EQ(open_account_page(profile).error(), "Could not open the browser.");

    profile.site_url = "http://velk.example";
    EXPECT_EQ(open_account_page(profile).error(),
              "site_url in account.json is not a plain https:// address.");
}

}  // namespace
}  // namespace velk
