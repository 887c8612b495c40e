/*
 * Checks read_record and check_single_value against a two-field record shape: a required unsigned
 * integer and an optional string with its own check. The parameterized suite pairs each input with
 * either "ok" or the exact error text. That text includes the line and column where reading
 * stopped, so the positions are part of what callers can rely on. Further tests cover the order of
 * the returned values, the empty alternative for absent or null fields, the positional array form
 * and the nesting limit.
 */
#include "net/json_record.hpp"

#include <gtest/gtest.h>

namespace velk::json {
namespace {

// Check for the name field; returning false makes read_record fail with the rule's message plus
// the position, as the "abcd" case shows.
bool three_letters(std::string_view text) {
    return text.size() == 3;
}

// The order here sets each value's index in the result. paid_until is marked true and so is
// required, which is why {} fails with a missing field. name may be null and must pass
// three_letters.
constexpr FieldRule status_fields[] = {
    {"paid_until", FieldType::UnsignedInteger, true},
    {"name", FieldType::NullableString, false, three_letters, "not three letters"},
};
constexpr RecordShape status_shape{status_fields};
// The same fields, but the second argument also lets an array such as [9, "abc"] fill the fields
// by position.
constexpr RecordShape status_or_array_shape{status_fields, true};

struct Case {
    const char* input;
    const char* outcome;  // "ok" or the exact failure text
};

// Lets gtest show a failing parameter by its input text.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.input;
}

class RecordReading : public testing::TestWithParam<Case> {};

TEST_P(RecordReading, GivesTheExpectedOutcome) {
    const auto result = read_record(GetParam().input, status_shape);
    // A success maps to "ok" and a failure to its error string, so one comparison covers both
    // kinds of outcome.
    EXPECT_EQ(result ? "ok" : result.error(), GetParam().outcome);
}

// Columns are 1-based and name the byte where reading stopped. In the "x" case the closing brace
// is byte 16 and x is byte 18, and empty input reports column 0. Unknown fields are skipped
// however deeply nested, even one holding -1. 18446744073709551615 fits a u64, while one more is
// reported as floating point.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordReading,
    testing::Values(
        Case{R"({"paid_until":5})", "ok"}, Case{" \t\r\n{\"paid_until\":5} \n", "ok"},
        Case{R"({"other":{"nested":[1,{"paid_until":-1}]},"paid_until":5,"more":null})", "ok"},
        Case{R"({"paid_until":18446744073709551615})", "ok"},
        Case{"", "EOF while parsing a value at line 1 column 0"},
        Case{"\xEF\xBB\xBF{\"paid_until\":5}", "expected value at line 1 column 1"},
        Case{R"({"paid_until":5} x)", "trailing characters at line 1 column 18"},
        Case{"{\"paid_until\":5}\n\n  {}", "trailing characters at line 3 column 3"},
        Case{R"({})", "missing field `paid_until` at line 1 column 2"},
        Case{R"({"paid_until":1,"paid_until":2})",
             "duplicate field `paid_until` at line 1 column 28"},
        Case{R"({"paid_until":-1})",
             "invalid type: integer `-1`, expected u64 at line 1 column 16"},
        Case{R"({"paid_until":1.0})",
             "invalid type: floating point `1.0`, expected u64 at line 1 column 17"},
        Case{R"({"paid_until":1e3})",
             "invalid type: floating point `1e3`, expected u64 at line 1 column 17"},
        Case{R"({"paid_until":18446744073709551616})",
             "invalid type: floating point `18446744073709551616`, expected u64 at line 1 column "
             "34"},
        Case{R"({"paid_until":"5"})",
             "invalid type: string \"5\", expected u64 at line 1 column 17"},
        Case{R"({"paid_until":[5]})", "invalid type: sequence, expected u64 at line 1 column 15"},
        Case{R"({"paid_until":5,"name":"abcd"})", "not three letters at line 1 column 29"},
        Case{R"({"paid_until":5,"name":true})",
             "invalid type: boolean `true`, expected a string at line 1 column 27"},
        Case{R"([5])", "invalid type: sequence, expected an object at line 1 column 1"},
        Case{R"("text")", "invalid type: string \"text\", expected an object at line 1 column 6"},
        Case{R"({"paid_until":5)", "EOF while parsing an object at line 1 column 15"},
        Case{R"({"paid_until" 5})", "expected `:` at line 1 column 16"},
        Case{R"({"paid_until":5,})", "key must be a string at line 1 column 17"}));

// The input lists name first, yet index 0 is still paid_until, because values follow the field
// rules' order.
TEST(RecordReading, ReturnsValuesInFieldOrderWithAbsentAndNullAsEmpty) {
    auto values = read_record(R"({"name":"abc","paid_until":7})", status_shape);
    ASSERT_TRUE(values);
    EXPECT_EQ(std::get<std::uint64_t>((*values)[0]), 7u);
    EXPECT_EQ(std::get<std::string>((*values)[1]), "abc");

    // A null name comes back as std::monostate.
    values = read_record(R"({"paid_until":7,"name":null})", status_shape);
    ASSERT_TRUE(values);
    EXPECT_TRUE(std::holds_alternative<std::monostate>((*values)[1]));
}

TEST(RecordReading, ArrayFormFillsFieldsByPositionWhenAllowed) {
    auto values = read_record(R"([9, "abc"])", status_or_array_shape);
    ASSERT_TRUE(values);
    EXPECT_EQ(std::get<std::uint64_t>((*values)[0]), 9u);
    EXPECT_EQ(std::get<std::string>((*values)[1]), "abc");

    // The extra element starts at column 12, just past the two fields, and is reported as trailing
    // characters.
    values = read_record(R"([9, "abc", 1])", status_or_array_shape);
    ASSERT_FALSE(values);
    EXPECT_EQ(values.error(), "trailing characters at line 1 column 12");
}

// The limit counts containers open at once, including the record's own object.
TEST(RecordReading, RefusesNestingPastTheLimitAtTheByteThatGoesTooDeep) {
    // The record's object is the first level; "x" holds the rest.
    const auto nested = [](std::size_t levels) {
        // levels - 1 brackets inside the outer object make exactly `levels` levels.
        return R"({"x":)" + std::string(levels - 1, '[') + std::string(levels - 1, ']') +
               R"(,"paid_until":5})";
    };
    EXPECT_TRUE(read_record(nested(max_nesting), status_shape));
    // With max_nesting + 1 levels the object is level one, so the max_nesting-th bracket goes too
    // deep. That bracket sits at column 5 + max_nesting, after the five bytes of {"x":.
    const std::string too_deep = "recursion limit exceeded at line 1 column " +
                                 std::to_string(std::string_view(R"({"x":)").size() + max_nesting);
    EXPECT_EQ(read_record(nested(max_nesting + 1), status_shape).error(), too_deep);
    // Hostile depth stops at the same byte, however far the input would go on.
    EXPECT_EQ(read_record(R"({"x":)" + std::string(8 << 20, '['), status_shape).error(), too_deep);

    // check_single_value has no surrounding object, so max_nesting brackets pass and the bracket
    // at column max_nesting + 1 is the one refused.
    EXPECT_TRUE(check_single_value(std::string(max_nesting, '[') + std::string(max_nesting, ']')));
    EXPECT_EQ(check_single_value(std::string(max_nesting + 1, '[')).error(),
              "recursion limit exceeded at line 1 column " + std::to_string(max_nesting + 1));
}

// Exactly one value, with any surrounding white space, is accepted. Empty input, white space
// alone, two values, an unclosed object, or the same three leading bytes that read_record refuses
// all fail.
TEST(SingleValue, AcceptsAnyOneValueAndNothingElse) {
    for (const char* accepted : {"{}", "null", " 0 ", "\"x\"", "[1,{\"a\":[]}]\n"}) {
        EXPECT_TRUE(check_single_value(accepted)) << accepted;
    }
    for (const char* refused : {"", "   ", "{} {}", "{", "\xEF\xBB\xBF{}"}) {
        EXPECT_FALSE(check_single_value(refused)) << refused;
    }
}

}  // namespace
}  // namespace velk::json
