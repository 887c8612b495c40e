#include "platform/os_error.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <future>
#include <set>

namespace velk {
namespace {

// Wine words its messages its own way, so only the shape is checked: some words, then the number.
void expect_system_text(const std::string& text, DWORD code) {
    const std::string suffix = " (os error " + std::to_string(code) + ")";
    ASSERT_TRUE(text.ends_with(suffix)) << text;
    const std::string words = text.substr(0, text.size() - suffix.size());
    EXPECT_FALSE(words.empty()) << text;
    EXPECT_EQ(words.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_FALSE(words.starts_with(' ') || words.ends_with(' ')) << text;
}

TEST(OsErrorText, SystemCodesReadAsTheSystemMessageAndTheNumber) {
    std::set<std::string> texts;
    for (const DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION,
                             ERROR_ALREADY_EXISTS}) {
        const std::string text = os_error_text(static_cast<int>(code));
        expect_system_text(text, code);
        EXPECT_EQ(os_error_text(std::error_code(static_cast<int>(code), std::system_category())),
                  text);
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 4u) << "each code has a message of its own";
}

TEST(OsErrorText, ACodeWithoutASystemMessageStillReadsAsWords) {
    // Codes with bit 29 set belong to applications; the system has no message for them.
    const DWORD code = (1u << 29) | 1u;
    EXPECT_EQ(os_error_text(static_cast<int>(code)), "Unknown error (os error 536870913)");
}

TEST(OsErrorText, CodesOfOtherCategoriesReadAsTheirOwnMessage) {
    // std::filesystem may report errno values, which as system codes would name unrelated
    // errors (13 is "invalid data" there, 20 "bad unit").
    for (const std::error_code error : {std::make_error_code(std::errc::permission_denied),
                                        std::make_error_code(std::errc::not_a_directory),
                                        std::make_error_code(std::future_errc::broken_promise)}) {
        EXPECT_EQ(os_error_text(error), error.message()) << error.category().name();
    }
}

}  // namespace
}  // namespace velk
