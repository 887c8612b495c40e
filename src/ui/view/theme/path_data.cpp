#include "ui/view/theme/path_data.hpp"

#include <array>
#include <cctype>
#include <string>

#include "ui/view/theme/svg_numbers.hpp"

namespace velk {
namespace {

constexpr std::string_view supported_commands = "MLHVZmlhvz";

bool is_relative(char command) {
    return std::islower(static_cast<unsigned char>(command)) != 0;
}

char absolute(char command) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
}

// The numbers one step of a command takes: a coordinate pair, or one
// coordinate for the horizontal and vertical lines.
int arity(char command) {
    return absolute(command) == 'H' || absolute(command) == 'V' ? 1 : 2;
}

// Where one step of a command goes from the current point.
QPointF step_end(char command, QPointF current, std::array<double, 2> numbers) {
    const QPointF origin = is_relative(command) ? current : QPointF();
    switch (absolute(command)) {
        case 'H':
            return {origin.x() + numbers[0], current.y()};
        case 'V':
            return {current.x(), origin.y() + numbers[0]};
        default:
            return origin + QPointF(numbers[0], numbers[1]);
    }
}

// A command takes as many steps as numbers follow it; the steps after a
// move's first are lines.
Result<void> draw_steps(char command, std::string_view& data, QPainterPath& path) {
    bool first_step = true;
    do {
        std::array<double, 2> numbers{};
        for (int i = 0; i < arity(command); ++i) {
            const auto number = take_number(data);
            if (!number) return failure(std::string("path command ") + command + " lacks a number");
            numbers[static_cast<std::size_t>(i)] = *number;
        }
        const QPointF end = step_end(command, path.currentPosition(), numbers);
        if (first_step && absolute(command) == 'M') {
            path.moveTo(end);
        } else {
            path.lineTo(end);
        }
        first_step = false;
    } while (number_follows(data));
    return {};
}

}  // namespace

Result<QPainterPath> read_path_data(std::string_view data) {
    QPainterPath path;
    skip_separators(data);
    if (!data.starts_with('M') && !data.starts_with('m')) {
        return failure("path data must start with M");
    }
    while (!data.empty()) {
        const char command = data.front();
        if (!std::isalpha(static_cast<unsigned char>(command))) {
            return failure("path data has \"" + std::string(data.substr(0, 8)) +
                           "\" where a command belongs");
        }
        if (supported_commands.find(command) == std::string_view::npos) {
            return failure(std::string("path command ") + command + " is not supported");
        }
        data.remove_prefix(1);
        if (absolute(command) == 'Z') {
            path.closeSubpath();
        } else if (Result<void> drawn = draw_steps(command, data, path); !drawn) {
            return failure(std::move(drawn.error()));
        }
        skip_separators(data);
    }
    return path;
}

}  // namespace velk
