#include "demo_network.hpp"

#include <algorithm>
#include <random>

namespace velk::demo {

namespace {

constexpr std::string_view suffix_characters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t longest_suffix = 8;

}  // namespace

DemoNetwork DemoNetwork::random() {
    std::random_device source;
    std::uniform_int_distribution<size_t> pick(0, suffix_characters.size() - 1);
    std::string suffix;
    for (size_t i = 0; i < longest_suffix; ++i) suffix += suffix_characters[pick(source)];
    return {suffix};
}

std::optional<DemoNetwork> DemoNetwork::from_suffix(std::string_view suffix) {
    if (suffix.empty() || suffix.size() > longest_suffix ||
        !std::ranges::all_of(
            suffix, [](char c) { return suffix_characters.find(c) != std::string_view::npos; }))
        return std::nullopt;
    return DemoNetwork{std::string(suffix)};
}

namespace {

const std::vector<std::string> move_into_namespace = {"ip", "netns", "exec"};

}  // namespace

std::vector<std::string> inside(const std::string& name, std::vector<std::string> command) {
    command.insert(command.begin(), move_into_namespace.begin(), move_into_namespace.end());
    command.insert(command.begin() + static_cast<std::ptrdiff_t>(move_into_namespace.size()), name);
    return command;
}

std::string program_of(const std::vector<std::string>& command) {
    const size_t moved = move_into_namespace.size() + 1;
    if (command.size() > moved &&
        std::equal(move_into_namespace.begin(), move_into_namespace.end(), command.begin()))
        return command[moved];
    return command.empty() ? std::string() : command[0];
}

}  // namespace velk::demo
