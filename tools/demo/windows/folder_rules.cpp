#include "folder_rules.hpp"

#include <windows.h>
// After windows.h, which it builds on.
#include <sddl.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "utf8_text.hpp"

namespace velk::demo {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr std::uint8_t inherited_entry = INHERITED_ACE;

struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};

std::string user_sid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    alignas(8) unsigned char user[256];
    DWORD size = 0;
    const bool read = GetTokenInformation(token, TokenUser, user, sizeof user, &size);
    CloseHandle(token);
    wchar_t* text = nullptr;
    if (!read || !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user)->User.Sid, &text))
        return {};
    const std::unique_ptr<wchar_t, LocalFreeDeleter> owned(text);
    return utf8(text);
}

// Windows compares paths without regard to case.
std::string folder_key(const fs::path& folder) {
    std::wstring text = fs::absolute(folder).lexically_normal().wstring();
    while (text.size() > 3 && (text.back() == L'\\' || text.back() == L'/')) text.pop_back();
    std::ranges::replace(text, L'/', L'\\');
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return utf8(text);
}

json record_of(const FolderSecurity& rules) {
    json entries = json::array();
    for (const AccessEntry& entry : rules.entries) {
        entries.push_back({{"sid", entry.sid},
                           {"allow", entry.kind == AccessKind::Allow},
                           {"rights", entry.rights},
                           {"inheritance", entry.inheritance}});
    }
    return {{"owner", rules.owner_sid},
            {"protected", rules.protected_from_inheritance},
            {"entries", entries}};
}

FolderSecurity rules_of(const json& record) {
    FolderSecurity rules{
        record.at("owner").get<std::string>(), record.at("protected").get<bool>(), {}};
    for (const json& entry : record.at("entries")) {
        rules.entries.push_back(
            {entry.at("sid").get<std::string>(),
             entry.at("allow").get<bool>() ? AccessKind::Allow : AccessKind::Deny,
             entry.at("rights").get<std::uint32_t>(), entry.at("inheritance").get<std::uint8_t>()});
    }
    return rules;
}

std::expected<json, std::string> read_records(const DemoRoot& root) {
    std::ifstream file(root.folder_rules(), std::ios::binary);
    if (!file) return json::object();
    const json records = json::parse(std::istreambuf_iterator<char>(file), {}, nullptr, false);
    if (!records.is_object())
        return std::unexpected("The folder rules record is not a JSON object");
    return records;
}

// "*S-1-5-18:(OI)(CI)F": full control for a principal named by its SID.
std::optional<AccessEntry> granted(std::string_view grant) {
    const auto colon = grant.find(':');
    if (!grant.starts_with('*') || colon == std::string_view::npos) return std::nullopt;
    AccessEntry entry{std::string(grant.substr(1, colon - 1)), AccessKind::Allow, 0, 0};
    std::string_view rest = grant.substr(colon + 1);
    for (const auto& [flag, bit] :
         {std::pair{"(OI)", OBJECT_INHERIT_ACE}, std::pair{"(CI)", CONTAINER_INHERIT_ACE}}) {
        if (rest.starts_with(flag)) {
            entry.inheritance |= static_cast<std::uint8_t>(bit);
            rest.remove_prefix(4);
        }
    }
    if (rest != "F") return std::nullopt;
    entry.rights = full_control;
    return entry;
}

std::expected<void, std::string> apply(FolderSecurity& rules,
                                       const std::vector<std::string>& arguments) {
    const auto refused = [](const std::string& argument) {
        return std::unexpected("The icacls stand-in does not know " + argument);
    };
    if (arguments.size() == 3 && arguments[1] == "/setowner" && arguments[2].starts_with('*')) {
        rules.owner_sid = arguments[2].substr(1);
        return {};
    }
    for (std::size_t at = 1; at < arguments.size(); ++at) {
        if (arguments[at] == "/inheritance:r") {
            rules.protected_from_inheritance = true;
            std::erase_if(rules.entries, [](const AccessEntry& entry) {
                return (entry.inheritance & inherited_entry) != 0;
            });
        } else if (arguments[at] == "/grant:r") {
            for (; at + 1 < arguments.size() && !arguments[at + 1].starts_with('/'); ++at) {
                const auto entry = granted(arguments[at + 1]);
                if (!entry) return refused(arguments[at + 1]);
                // Replaces what the principal was granted, not what it is denied.
                std::erase_if(rules.entries, [&entry](const AccessEntry& held) {
                    return held.sid == entry->sid && held.kind == AccessKind::Allow &&
                           (held.inheritance & inherited_entry) == 0;
                });
                rules.entries.push_back(*entry);
            }
        } else {
            return refused(arguments[at]);
        }
    }
    return {};
}

}  // namespace

FolderSecurity unrecorded_folder_rules() {
    const std::string user = user_sid();
    return {user,
            false,
            {{user, AccessKind::Allow, full_control,
              static_cast<std::uint8_t>(inherited_by_files_and_folders | inherited_entry)}}};
}

std::expected<FolderSecurity, std::string> recorded_folder_rules(const DemoRoot& root,
                                                                 const fs::path& folder) {
    const auto records = read_records(root);
    if (!records) return std::unexpected(records.error());
    const auto found = records->find(folder_key(folder));
    if (found == records->end()) return unrecorded_folder_rules();
    try {
        return rules_of(*found);
    } catch (const json::exception& error) {
        return std::unexpected(std::string("The folder rules record is broken: ") + error.what());
    }
}

std::expected<void, std::string> record_icacls(const DemoRoot& root,
                                               const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::unexpected("icacls needs a folder");
    const fs::path folder = fs::u8path(arguments[0]);
    std::error_code error;
    if (!fs::exists(folder, error))
        return std::unexpected(arguments[0] + ": The system cannot find the file specified.");
    auto rules = recorded_folder_rules(root, folder);
    if (!rules) return std::unexpected(rules.error());
    if (const auto applied = apply(*rules, arguments); !applied) return applied;
    auto records = read_records(root);
    if (!records) return std::unexpected(records.error());
    (*records)[folder_key(folder)] = record_of(*rules);
    std::ofstream out(root.folder_rules(), std::ios::binary | std::ios::trunc);
    if (!(out << records->dump(2) << '\n'))
        return std::unexpected("Cannot write " + root.folder_rules().string());
    return {};
}

}  // namespace velk::demo
