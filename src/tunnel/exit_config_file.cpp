/*
 * Loads config.json from the configuration folder and parses it as a JSON record with the string
 * members api_url and api_cert, naming the file in each error.
 */
#include "tunnel/exit_config_file.hpp"

#include <filesystem>
#include <string>
#include <utility>
#include <variant>

#include "account/config_dir.hpp"
#include "net/json_record.hpp"
#include "platform/file_io.hpp"
#include "platform/utf8.hpp"
#include "platform/utf8_path.hpp"

namespace velk {
namespace {

using json::FieldRule;
using json::FieldType;

// parse_exit_config reads these by index: 0 for api_url, 1 for api_cert.
constexpr FieldRule config_fields[] = {{"api_url", FieldType::String, true},
                                       {"api_cert", FieldType::String, true}};

}  // namespace

Result<Config> parse_exit_config(std::string_view text, const std::filesystem::path& path) {
    auto record = json::read_record(text, {config_fields});
    if (!record) return failure(utf8_from_path(path) + " is not valid: " + record.error());
    return Config{std::move(std::get<std::string>((*record)[0])),
                  std::move(std::get<std::string>((*record)[1]))};
}

Result<Config> load_exit_config() {
    const std::filesystem::path path = config_dir() / "config.json";
    const auto content = read_whole_file(path);
    // A file that cannot be read and one that is not UTF-8 both get the same message, which points
    // at the copy to make.
    if (!content || !is_valid_utf8(*content)) {
        return failure("No config at " + utf8_from_path(path) +
                       ". Copy the one Ansible wrote there.");
    }
    return parse_exit_config(*content, path);
}

}  // namespace velk
