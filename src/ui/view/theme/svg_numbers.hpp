#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace velk {

// Numbers as icon documents write them: an optional minus, digits, a fraction,
// an exponent. In a list they are parted by whitespace or a comma, or by
// nothing where a minus or a point starts the next ("4-3", "1.5.5").

// Moves past the whitespace and commas at the front of the text.
void skip_separators(std::string_view& text);

// Whether a number starts the text once separators are skipped.
bool number_follows(std::string_view text);

// Takes the number after any separators at the front of the text.
std::optional<double> take_number(std::string_view& text);

// The numbers of a text that holds a list of numbers and nothing else.
std::optional<std::vector<double>> numbers_in(std::string_view text);

}  // namespace velk
