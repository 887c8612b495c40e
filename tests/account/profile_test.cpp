#include "account/profile.hpp"

#include <gtest/gtest.h>

namespace velk {
namespace {

const std::filesystem::path file = "/cfg/account.json";
constexpr const char* digits = "12345678901234567890";

Profile with_account(Profile profile = default_profile()) {
    profile.account = parse_account_number(digits);
    return profile;
}

TEST(ProfileJson, WritesOnlyWhatDiffersFromTheDefaults) {
    EXPECT_EQ(profile_json(default_profile()), "{}");
    EXPECT_EQ(profile_json(with_account()), "{\n  \"account\": \"12345678901234567890\"\n}");

    Profile moved = with_account();
    moved.accounts_url = "https://accounts.test";
    moved.site_url = "https://site.test/\"x\"";
    EXPECT_EQ(profile_json(moved),
              "{\n  \"accounts_url\": \"https://accounts.test\",\n"
              "  \"site_url\": \"https://site.test/\\\"x\\\"\",\n"
              "  \"account\": \"12345678901234567890\"\n}");
}

TEST(ProfileJson, ReadsBackWhatItWrote) {
    Profile profile = with_account();
    profile.site_url = "https://site.test:8443/prefix";
    EXPECT_EQ(parse_profile(profile_json(profile), file), profile);
}

struct ReadCase {
    const char* text;
    std::optional<Profile> expected;  // none: the failure text below
    const char* failure = "";
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.text;
}

class ProfileReading : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileReading, GivesTheProfileOrTheExactText) {
    const auto result = parse_profile(GetParam().text, file);
    if (GetParam().expected) {
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(*result, *GetParam().expected);
    } else {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(),
                  std::string("/cfg/account.json is not valid: ") + GetParam().failure);
    }
}

Profile with_site(std::string site) {
    Profile profile = default_profile();
    profile.site_url = std::move(site);
    return profile;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileReading,
    testing::Values(ReadCase{"{}", default_profile()},
                    ReadCase{R"({"account": null})", default_profile()},
                    ReadCase{R"({"account": "1234 5678-9012 3456-7890"})", with_account()},
                    ReadCase{R"({"account": "12345678901234567890", "theme": {"dark": true}})",
                             with_account()},
                    ReadCase{R"(["https://api.velk.example"])", default_profile()},
                    ReadCase{R"([null, "https://s.test", "12345678901234567890"])", std::nullopt,
                             "invalid type: null, expected a string at line 1 column 5"},
                    ReadCase{R"({"site_url": "https://s.test"})", with_site("https://s.test")},
                    ReadCase{"", std::nullopt, "EOF while parsing a value at line 1 column 0"},
                    ReadCase{"\xEF\xBB\xBF{}", std::nullopt, "expected value at line 1 column 1"},
                    ReadCase{"{} {}", std::nullopt, "trailing characters at line 1 column 4"},
                    ReadCase{R"({"account": "1234567890123456789"})", std::nullopt,
                             "not a 20-digit account number at line 1 column 33"},
                    ReadCase{R"({"account": "1234567890123456789x"})", std::nullopt,
                             "not a 20-digit account number at line 1 column 34"},
                    ReadCase{"{\"account\": \"12345678901234567890\",\n \"account\": null}",
                             std::nullopt, "duplicate field `account` at line 2 column 10"},
                    ReadCase{R"({"accounts_url": null})", std::nullopt,
                             "invalid type: null, expected a string at line 1 column 21"},
                    ReadCase{R"({"site_url": 443})", std::nullopt,
                             "invalid type: integer `443`, expected a string at line 1 column 16"},
                    ReadCase{"42", std::nullopt,
                             "invalid type: integer `42`, expected an object at line 1 column 2"},
                    ReadCase{R"({"account": )", std::nullopt,
                             "EOF while parsing a value at line 1 column 12"}));

}  // namespace
}  // namespace velk
