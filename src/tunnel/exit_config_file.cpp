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

constexpr FieldRule config_fields[] = {{"api_url", FieldType::String, true},
                                       {"api_cert", FieldType::String, true}};

}  // namespace

Result<Config> load_exit_config() {
    const std::filesystem::path path = config_dir() / "config.json";
    const std::string path_text = utf8_from_path(path);
    const auto content = read_whole_file(path);
    if (!content || !is_valid_utf8(*content)) {
        return failure("No config at " + path_text + ". Copy the one Ansible wrote there.");
    }
    auto record = json::read_record(*content, {config_fields});
    if (!record) return failure(path_text + " is not valid: " + record.error());
    return Config{std::move(std::get<std::string>((*record)[0])),
                  std::move(std::get<std::string>((*record)[1]))};
}

}  // namespace velk
