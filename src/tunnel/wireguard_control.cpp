/*
 * Drives WireGuard for Windows through two programs, always started from the WireGuard folder
 * under the program files folder. The wireguard program installs or removes the tunnel service.
 * The wg program reports the running interface's public key. Service commands go through run_tool
 * with a fixed message for when the program cannot be started. The key query calls run_with_limit
 * directly, so a missing program or a non-zero exit can mean "no tunnel" rather than an error.
 */
#include "tunnel/wireguard_control.hpp"

#include "platform/system_paths.hpp"
#include "platform/utf8_path.hpp"
#include "tunnel/tool_run.hpp"
#include "tunnel/tunnel_name.hpp"

namespace velk {

std::filesystem::path wireguard_dir() {
    return program_files_dir() / "WireGuard";
}

Result<void> run_wireguard(const std::vector<std::string>& arguments,
                           std::chrono::milliseconds limit) {
    return run_tool(wireguard_dir() / executable_file_name("wireguard"), arguments,
                    "WireGuard for Windows is not installed", limit);
}

Result<void> install_tunnel_service(const std::filesystem::path& config_path,
                                    std::chrono::milliseconds limit) {
    // The configuration path is passed as UTF-8 text, and WireGuard names the service after the
    // file's base name.
    return run_wireguard({"/installtunnelservice", utf8_from_path(config_path)}, limit);
}

Result<void> uninstall_tunnel_service(std::chrono::milliseconds limit) {
    // Uninstalling is addressed by tunnel name, not by file path.
    return run_wireguard({"/uninstalltunnelservice", std::string(tunnel_name)}, limit);
}

Result<std::optional<std::string>> query_running_key(std::chrono::milliseconds limit) {
    const std::expected<ToolOutcome, ToolRunFailure> outcome =
        run_with_limit(wireguard_dir() / executable_file_name("wg"),
                       {"show", std::string(tunnel_name), "public-key"}, limit);
    if (!outcome) {
        // Without the program no tunnel can be running.
        if (outcome.error().kind == ToolRunError::NotFound) return std::nullopt;
        return failure("Could not ask WireGuard about the tunnel: " + outcome.error().description);
    }
    // A non-zero exit means no interface of that name exists.
    if (outcome->exit_code != 0) return std::nullopt;
    // Only a zero exit reaches this point, and the key text is trimmed before it is handed back.
    return trimmed_output(outcome->standard_output);
}

}  // namespace velk
