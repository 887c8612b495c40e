// account.json as the client reads and writes it.
#include "account/profile.hpp"
#include "property.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velk::fuzz::require;
    const std::filesystem::path path = "account.json";
    // The path is passed so a refusal can name the file.
    const auto profile = velk::parse_profile(velk::fuzz::as_text(data, size), path);
    if (!profile) {
        require(profile.error().starts_with("account.json is not valid: ") &&
                    velk::fuzz::ends_with_position(profile.error()),
                "a refusal names the file and the position");
        return 0;
    }
    // Writing must be a fixed point: the written text reads back to an equal profile, and writing
    // that profile again gives the same bytes.
    const std::string written = velk::profile_json(*profile);
    const auto again = velk::parse_profile(written, path);
    require(again && *again == *profile, "a profile written and read back is identical");
    require(velk::profile_json(*again) == written, "a profile is always written the same way");
    return 0;
}
