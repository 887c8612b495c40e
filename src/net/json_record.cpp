/*
 * Reads JSON text with nlohmann's SAX parser through a TrackingIterator, so each failure can name
 * the line and column where it arose. RecordReader receives every parser event: directly inside
 * the top-level object or array it matches keys or positions against the RecordShape, checks each
 * scalar's type and content and stores it in field order, while anything nested deeper is only
 * counted for depth. The first failure description is kept, and returning false stops the parse.
 * read_record reads with a shape; check_single_value reads with none, so only syntax, depth and
 * trailing bytes are checked.
 */
#include "net/json_record.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "net/json_position.hpp"

namespace velk::json {
namespace {

using nlohmann::json;

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// When the last consumed byte is one of these, the parser has not yet read past the number.
bool is_number_byte(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

// Turns the parser's own wording into the short descriptions the program shows.
std::string describe_syntax_error(const std::string& what, bool value_complete, int open_kind) {
    // Once the top-level value has closed, any syntax error can only come from bytes after it.
    if (value_complete) return "trailing characters";
    const auto says = [&](std::string_view part) { return what.find(part) != std::string::npos; };
    if (says("missing closing quote")) return "EOF while parsing a string";
    if (says("unexpected end of input")) {
        if (says("while parsing value")) return "EOF while parsing a value";
        // open_kind is the innermost container still open, so input cut off inside a list nested
        // in an object reports a list.
        if (open_kind == '{') return "EOF while parsing an object";
        if (open_kind == '[') return "EOF while parsing a list";
        return "EOF while parsing a value";
    }
    if (says("control character"))
        return "control character (\\u0000-\\u001F) found while parsing a string";
    if (says("ill-formed UTF-8")) return "invalid unicode code point";
    if (says("invalid string")) return "invalid escape";
    if (says("invalid number")) return "invalid number";
    if (says("expected ':'")) return "expected `:`";
    if (says("expected string literal")) return "key must be a string";
    if (says("expected '}'") || says("or '}'")) return "expected `,` or `}`";
    if (says("expected ']'") || says("or ']'")) return "expected `,` or `]`";
    return "expected value";
}

// Reads the members of one record and refuses whatever breaks its shape.
// With no shape it accepts any single value.
class RecordReader : public nlohmann::json_sax<json> {
public:
    // A null shape leaves values_ empty and reads no member; progress must outlive the reader,
    // since every position is taken from it.
    RecordReader(const RecordShape* shape, ReadProgress* progress)
        : shape_(shape), progress_(progress) {
        // Each field starts as std::monostate, so an optional member that never appears comes back
        // as monostate.
        if (shape_) values_.resize(shape_->fields.size());
    }

    std::vector<FieldValue>& values() { return values_; }
    const std::string& error() const { return error_; }

    // Null is kept apart from monostate so that only NullableString fields accept it.
    bool null() override { return scalar(Null{}, "null", progress_->current); }
    bool boolean(bool value) override {
        // Booleans, negative integers and floats carry monostate, which no field type fits, so in
        // a known field they fail with this description.
        return scalar(std::monostate{}, std::string("boolean `") + (value ? "true" : "false") + "`",
                      progress_->current);
    }
    // The parser reports non-negative integers that fit in 64 bits through number_unsigned; larger
    // ones arrive as floats, so "18446744073709551616" is refused as floating point.
    bool number_integer(number_integer_t value) override {
        return scalar(std::monostate{}, "integer `" + std::to_string(value) + "`", number_end());
    }
    bool number_unsigned(number_unsigned_t value) override {
        return scalar(std::uint64_t{value}, "integer `" + std::to_string(value) + "`",
                      number_end());
    }
    bool number_float(number_float_t, const string_t& text) override {
        return scalar(std::monostate{}, "floating point `" + text + "`", number_end());
    }
    bool string(string_t& value) override {
        return scalar(value, "string \"" + value + "\"", progress_->current);
    }
    bool binary(binary_t&) override { return fail("expected value", progress_->current); }

    bool start_object(std::size_t) override { return open('{', "map"); }
    bool start_array(std::size_t) override { return open('[', "sequence"); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        // Keys of nested objects are ignored. An unknown key clears current_field_, so its value
        // is skipped.
        if (!reading_members()) return true;
        current_field_ = field_index(name);
        // A field counts as seen only once its scalar arrived, so repeating an unknown key passes.
        if (current_field_ && seen_[*current_field_]) {
            return fail("duplicate field `" + name + "`", progress_->current);
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        const int open_kind = open_kinds_.empty() ? 0 : open_kinds_.back();
        return fail(describe_syntax_error(ex.what(), value_complete_, open_kind),
                    progress_->current);
    }

private:
    // True while the parser stands directly inside the record's object or array.
    bool reading_members() const { return shape_ && open_kinds_.size() == 1; }

    std::optional<std::size_t> field_index(std::string_view name) const {
        const auto& fields = shape_->fields;
        const auto found = std::find_if(fields.begin(), fields.end(),
                                        [&](const FieldRule& rule) { return rule.name == name; });
        if (found == fields.end()) return std::nullopt;
        return static_cast<std::size_t>(found - fields.begin());
    }

    // In the array form each element fills the next field.
    void advance_array_position() {
        // Only elements directly inside a top-level array advance; in object form current_field_
        // comes from key.
        if (open_kinds_.size() != 1 || open_kinds_.back() != '[') return;
        current_field_ = next_element_ < shape_->fields.size()
                             ? std::optional<std::size_t>(next_element_)
                             : std::nullopt;
        // With three fields, elements 0 to 2 fill them and a fourth sets array_overflow_, which
        // open and scalar refuse as trailing characters.
        array_overflow_ = next_element_ >= shape_->fields.size();
        ++next_element_;
    }

    bool open(int kind, std::string_view unexpected) {
        // The check comes before the push, so 16 containers may be open and a 17th is refused.
        if (open_kinds_.size() == max_nesting) {
            return fail("recursion limit exceeded", progress_->current);
        }
        if (open_kinds_.empty()) {
            if (shape_ && !(kind == '{' || (kind == '[' && shape_->array_form_allowed))) {
                return fail("invalid type: " + std::string(unexpected) + ", expected an object",
                            progress_->current);
            }
            // seen_ is reset only when the top-level container opens.
            seen_.assign(values_.size(), false);
        } else if (reading_members()) {
            advance_array_position();
            if (array_overflow_) return fail("trailing characters", progress_->current);
            // A container given to a known field is a type mismatch; one inside an unknown member
            // is pushed and skipped.
            if (current_field_) {
                return fail("invalid type: " + std::string(unexpected) + ", expected " +
                                expected_text(shape_->fields[*current_field_]),
                            progress_->current);
            }
        }
        open_kinds_.push_back(kind);
        return true;
    }

    bool close() {
        open_kinds_.pop_back();
        if (!open_kinds_.empty()) return true;
        // Set so that any later syntax error is described as trailing characters.
        value_complete_ = true;
        if (!shape_) return true;
        // Required fields are checked only at the top-level close; a member present as null counts
        // as seen, and in array form "[\"a\"]" against two required fields misses the second.
        for (std::size_t i = 0; i < shape_->fields.size(); ++i) {
            if (shape_->fields[i].required && !seen_[i]) {
                return fail("missing field `" + std::string(shape_->fields[i].name) + "`",
                            progress_->current);
            }
        }
        return true;
    }

    // What a scalar brings: a null, a value a field can hold, or something no field holds.
    struct Null {};
    using Scalar = std::variant<std::monostate, Null, std::string, std::uint64_t>;

    bool scalar(Scalar value, const std::string& unexpected, TextPosition end) {
        // A scalar at the top level is the whole value: accepted without a shape, refused with
        // one.
        if (open_kinds_.empty()) {
            value_complete_ = true;
            if (shape_) return fail("invalid type: " + unexpected + ", expected an object", end);
            return true;
        }
        if (!reading_members()) return true;
        advance_array_position();
        if (array_overflow_) return fail("trailing characters", end);
        if (!current_field_) return true;
        const std::size_t index = *current_field_;
        const FieldRule& rule = shape_->fields[index];
        seen_[index] = true;
        if (!fits(rule, value)) {
            return fail("invalid type: " + unexpected + ", expected " + expected_text(rule), end);
        }
        // Content checks apply to strings only; a Null leaves the field as monostate.
        if (auto* text = std::get_if<std::string>(&value)) {
            if (rule.accepts && !rule.accepts(*text)) return fail(std::string(rule.rejection), end);
            values_[index] = std::move(*text);
        } else if (auto* number = std::get_if<std::uint64_t>(&value)) {
            values_[index] = *number;
        }
        return true;
    }

    static bool fits(const FieldRule& rule, const Scalar& value) {
        switch (rule.type) {
            case FieldType::String:
                return std::holds_alternative<std::string>(value);
            case FieldType::NullableString:
                return std::holds_alternative<std::string>(value) ||
                       std::holds_alternative<Null>(value);
            case FieldType::UnsignedInteger:
                return std::holds_alternative<std::uint64_t>(value);
        }
        return false;
    }

    static std::string expected_text(const FieldRule& rule) {
        return rule.type == FieldType::UnsignedInteger ? "u64" : "a string";
    }

    // A number is known to have ended only once the byte after it was read.
    TextPosition number_end() const {
        // For "12," the comma was consumed before the number arrived, so before_last marks the end
        // of "12"; when input ends right after "12", last is '2' and current is already the end.
        return is_number_byte(progress_->last) ? progress_->current : progress_->before_last;
    }

    bool fail(std::string description, TextPosition at) {
        // Only the first description is kept, with the position where it arose appended.
        if (error_.empty()) error_ = std::move(description) + at.describe();
        return false;
    }

    const RecordShape* shape_;
    ReadProgress* progress_;
    std::vector<FieldValue> values_;
    std::vector<bool> seen_;
    // Stack of '{' and '[' for every container still open; its size is the nesting depth.
    std::vector<int> open_kinds_;
    std::optional<std::size_t> current_field_;
    // Position of the next element in the array form.
    std::size_t next_element_ = 0;
    bool array_overflow_ = false;
    bool value_complete_ = false;
    std::string error_;
};

// The parser would skip a byte-order mark silently; it is refused instead.
std::expected<void, std::string> parse(std::string_view text, RecordReader& reader,
                                       ReadProgress& progress) {
    if (text.starts_with(byte_order_mark)) {
        // The mark is refused where it begins rather than skipped, as the parser would.
        return std::unexpected("expected value" + TextPosition{1, 1}.describe());
    }
    const TrackingIterator first(text.data(), &progress);
    const TrackingIterator last(text.data() + text.size(), &progress);
    // sax_parse is strict by default, so bytes after the value reach parse_error.
    if (!json::sax_parse(first, last, &reader)) return std::unexpected(reader.error());
    return {};
}

}  // namespace

std::expected<std::vector<FieldValue>, std::string> read_record(std::string_view text,
                                                                const RecordShape& shape) {
    ReadProgress progress;
    RecordReader reader(&shape, &progress);
    if (auto parsed = parse(text, reader, progress); !parsed) {
        return std::unexpected(std::move(parsed.error()));
    }
    // Values come back in the shape's field order, whatever order the members had.
    return std::move(reader.values());
}

std::expected<void, std::string> check_single_value(std::string_view text) {
    ReadProgress progress;
    RecordReader reader(nullptr, &progress);
    return parse(text, reader, progress);
}

}  // namespace velk::json
