/*
 * Gives this build its machine folders and program names: ProgramData and ProgramFiles when they
 * are set, even to an empty value, otherwise /var/lib and /opt.
 */
#include "platform/environment.hpp"
#include "platform/system_paths.hpp"
#include "platform/utf8_path.hpp"

namespace velk {

std::filesystem::path program_data_dir() {
    return path_from_utf8(environment_variable("ProgramData").value_or("/var/lib"));
}

std::filesystem::path program_files_dir() {
    return path_from_utf8(environment_variable("ProgramFiles").value_or("/opt"));
}

std::filesystem::path icacls_program() {
    return "icacls";
}

std::string executable_file_name(std::string_view base_name) {
    return std::string(base_name);
}

}  // namespace velk
