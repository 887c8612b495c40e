// config.json as the client reads it.
#include <nlohmann/json.hpp>

#include "property.hpp"
#include "tunnel/exit_config_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velk::fuzz::require;
    const std::filesystem::path path = "config.json";
    const auto config = velk::parse_exit_config(velk::fuzz::as_text(data, size), path);
    // Every refusal, whatever the bytes, must start with the file name and the fixed phrase and
    // end with a position.
    if (!config) {
        require(config.error().starts_with("config.json is not valid: ") &&
                    velk::fuzz::ends_with_position(config.error()),
                "a refusal names the file and the position");
        return 0;
    }
    // Only api_url and api_cert are written back. A reread that compares equal shows the parsed
    // config carries nothing else taken from the input.
    const std::string written =
        nlohmann::json{{"api_url", config->api_url}, {"api_cert", config->api_cert}}.dump();
    require(velk::parse_exit_config(written, path) == config,
            "what was read is all there is: written again it reads the same");
    return 0;
}
