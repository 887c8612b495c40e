#include "ui/view/theme/svg_numbers.hpp"

#include <charconv>
#include <cmath>

namespace velk {

void skip_separators(std::string_view& text) {
    const auto start = text.find_first_not_of(" \t\r\n,");
    text.remove_prefix(start == std::string_view::npos ? text.size() : start);
}

bool number_follows(std::string_view text) {
    skip_separators(text);
    return !text.empty() &&
           std::string_view("0123456789-.").find(text.front()) != std::string_view::npos;
}

std::optional<double> take_number(std::string_view& text) {
    if (!number_follows(text)) return std::nullopt;
    skip_separators(text);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // After a minus, from_chars also takes "inf" and "nan", which no drawing can use.
    if (error != std::errc() || !std::isfinite(number)) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return number;
}

std::optional<std::vector<double>> numbers_in(std::string_view text) {
    std::vector<double> numbers;
    while (const auto number = take_number(text)) numbers.push_back(*number);
    skip_separators(text);
    if (!text.empty()) return std::nullopt;
    return numbers;
}

}  // namespace velk
