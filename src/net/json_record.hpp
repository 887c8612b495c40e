#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velk::json {

enum class FieldType { String, NullableString, UnsignedInteger };

// One member of a record. A string member may carry a check on its content;
// a value that fails it is refused with `rejection` as the description.
struct FieldRule {
    std::string_view name;
    FieldType type;
    bool required;
    bool (*accepts)(std::string_view) = nullptr;
    std::string_view rejection = {};
};

struct RecordShape {
    std::span<const FieldRule> fields;
    // Also accept an array of at most fields.size() values, read by position.
    bool array_form_allowed = false;
};

// The most objects and arrays one value may nest: a record is one level and the
// members it skips may hold a few. Deeper input is refused where it gets too deep.
inline constexpr std::size_t max_nesting = 16;

// std::monostate stands for a member that is absent or null.
using FieldValue = std::variant<std::monostate, std::string, std::uint64_t>;

// Reads one JSON object strictly: members in any order, unknown members
// skipped whatever their value, a repeated member refused, integers only as
// unsigned 64-bit numbers without fraction or exponent, nothing but white space
// around the value, no byte-order mark, at most max_nesting levels. Values come
// back in field order.
// A failure is one line: a description, " at line L column C".
std::expected<std::vector<FieldValue>, std::string> read_record(std::string_view text,
                                                                const RecordShape& shape);

// Accepts any single JSON value, nested at most max_nesting levels, with only
// white space around it.
std::expected<void, std::string> check_single_value(std::string_view text);

}  // namespace velk::json
