// The strict record reader, against shapes of every kind the client reads.
#include <nlohmann/json.hpp>

#include <variant>

#include "net/json_record.hpp"
#include "property.hpp"

namespace velk::json {
namespace {

using fuzz::require;

// Accepts text of at most 8 bytes, so "12345678" passes and a ninth byte fails; field "c" pairs it
// with the refusal text "too long".
bool at_most_eight_bytes(std::string_view text) {
    return text.size() <= 8;
}

// Each FieldType appears, required and optional, and one optional string also carries an extra
// check on its text.
constexpr FieldRule every_kind[] = {
    {"s", FieldType::String, true},
    {"n", FieldType::NullableString, false},
    {"u", FieldType::UnsignedInteger, true},
    {"c", FieldType::String, false, at_most_eight_bytes, "too long"},
};
constexpr FieldRule all_optional[] = {
    {"a", FieldType::NullableString, false},
    {"b", FieldType::UnsignedInteger, false},
};
// The first input byte picks one of these three shapes; the first two share the same rules and
// differ only in the second member of RecordShape.
constexpr RecordShape shapes[] = {{every_kind}, {every_kind, true}, {all_optional, true}};

// Whether a value read for a field matches its rule: an absent value (monostate) passes only for
// an optional field or a nullable string, an unsigned field needs a uint64, and any other field
// needs a string that its check, if it has one, accepts.
bool fits(const FieldRule& rule, const FieldValue& value) {
    const bool absent = std::holds_alternative<std::monostate>(value);
    // For example, a missing "s" (required String) fails, while a missing "n" passes because it is
    // optional and nullable.
    if (absent) return !rule.required || rule.type == FieldType::NullableString;
    if (rule.type == FieldType::UnsignedInteger)
        return std::holds_alternative<std::uint64_t>(value);
    // String and NullableString fields that hold a value both land here.
    const auto* text = std::get_if<std::string>(&value);
    return text && (!rule.accepts || rule.accepts(*text));
}

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

}  // namespace
}  // namespace velk::json

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velk::json;
    using velk::fuzz::ends_with_position;
    using velk::fuzz::require;
    // An empty input has no byte left to pick a shape.
    if (size == 0) return 0;
    // For example, a first byte of 4 gives 4 % 3 = 1 and picks shapes[1].
    const RecordShape& shape = shapes[data[0] % std::size(shapes)];
    const std::string_view text = velk::fuzz::as_text(data + 1, size - 1);

    const auto record = read_record(text, shape);
    // The single-value check runs on every input so it can be compared both with the record reader
    // and with the JSON parser.
    const auto single = check_single_value(text);
    if (record) {
        require(record->size() == shape.fields.size(), "one value per field");
        for (std::size_t i = 0; i < record->size(); ++i) {
            require(fits(shape.fields[i], (*record)[i]),
                    "an accepted record has the shape's types");
        }
        require(single.has_value(), "an accepted record is one JSON value");
    } else {
        require(ends_with_position(record.error()), "a refusal ends with its position");
    }
    if (!single) require(ends_with_position(single.error()), "a refusal ends with its position");

    // On purpose the reader refuses a byte-order mark and deep nesting; apart from
    // those it accepts exactly the single values the JSON parser accepts.
    if (text.starts_with(byte_order_mark)) {
        require(!single && !record, "a byte-order mark is refused");
    } else if (single || !single.error().starts_with("recursion limit exceeded")) {
        require(single.has_value() == nlohmann::json::accept(text),
                "a single value is accepted exactly when it is JSON");
    }
    return 0;
}
