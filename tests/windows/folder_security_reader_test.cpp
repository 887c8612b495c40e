/*
 * Checks read_folder_security against folders made from known SDDL rules: the owner, the
 * protection from inheritance and the ordered entries must come back as written. A folder it
 * cannot read must be named in the failure text, and a file made by write_new_file must carry only
 * the system and administrators entries. keeps_access_rules probes whether the system stores rules
 * at all, and the tests that need them skip where it does not.
 */
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <sddl.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "failure_of.hpp"
#include "platform/create_new_file.hpp"
#include "platform/folder_security.hpp"
#include "platform/utf8_path.hpp"
#include "scratch_folder.hpp"

namespace velk {

// Readable failures: "S-1-5-18 allow 1f01ff flags 3".
void PrintTo(const AccessEntry& entry, std::ostream* out) {
    // Indexed by the AccessKind value, so the names line up only while Allow, Deny and the
    // remaining kind convert to 0, 1 and 2.
    const char* kinds[] = {"allow", "deny", "other"};
    *out << entry.sid << ' ' << kinds[static_cast<int>(entry.kind)] << ' ' << std::hex
         << entry.rights << " flags " << static_cast<int>(entry.inheritance) << std::dec;
}

namespace {

// Makes a folder with the access rules the text gives (Windows' SDDL).
void make_folder(const std::filesystem::path& folder, const wchar_t* rules) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // An ASSERT inside this void helper only returns from the helper, so the tests wrap calls in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(rules, SDDL_REVISION_1,
                                                                     &descriptor, nullptr));
    SECURITY_ATTRIBUTES security{sizeof security, descriptor, FALSE};
    const BOOL made = CreateDirectoryW(folder.c_str(), &security);
    LocalFree(descriptor);
    ASSERT_TRUE(made) << GetLastError();
}

// Wine keeps no access rules: whatever is asked for, a file reads as its default.
bool keeps_access_rules(const testing_support::ScratchFolder& scratch) {
    // The probe asks for a protected list; a system that drops the rules reads back its
    // unprotected default, so protected_from_inheritance tells the two apart.
    make_folder(scratch / "probe", L"D:P(A;OICI;FA;;;SY)");
    const Result<FolderSecurity> read = read_folder_security(scratch / "probe");
    return read && read->protected_from_inheritance;
}

constexpr const char* no_access_rules =
    "this system keeps no access rules (Wine): every file reads as its default";

std::string sid_text(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) return "(unreadable)";
    const std::string converted = utf8_from_wide(text);
    LocalFree(text);
    return converted;
}

// Windows gives a new folder the token's default owner; Wine, the token's user.
std::vector<std::string> owners_of_a_new_folder() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    // If either query needs more than these fixed buffers, read is false and an empty list is
    // returned, which fails the owner check that follows.
    alignas(8) unsigned char user[256];
    alignas(8) unsigned char owner[256];
    DWORD size = 0;
    const bool read = GetTokenInformation(token, TokenUser, user, sizeof user, &size) &&
                      GetTokenInformation(token, TokenOwner, owner, sizeof owner, &size);
    CloseHandle(token);
    if (!read) return {};
    return {sid_text(reinterpret_cast<TOKEN_USER*>(user)->User.Sid),
            sid_text(reinterpret_cast<TOKEN_OWNER*>(owner)->Owner)};
}

TEST(FolderSecurityReader, ReadsTheOwnerAndEntriesOfAFolderMadeWithDefaultRules) {
    testing_support::ScratchFolder scratch;
    ASSERT_TRUE(CreateDirectoryW((scratch / "plain").c_str(), nullptr));
    const Result<FolderSecurity> read = read_folder_security(scratch / "plain");
    ASSERT_EQ(testing_support::failure_of(read), "(no failure)");
    const std::vector<std::string> owners = owners_of_a_new_folder();
    // Either SID is accepted, so the test passes whichever one the system makes the owner.
    EXPECT_NE(std::ranges::find(owners, read->owner_sid), owners.end()) << read->owner_sid;
    EXPECT_FALSE(read->entries.empty());
    for (const AccessEntry& entry : read->entries) {
        EXPECT_TRUE(entry.sid.starts_with("S-1-")) << entry.sid;
        // Default entries differ between systems, so only their shape is checked: a textual SID
        // and some rights.
        EXPECT_NE(entry.rights, 0u) << entry.sid;
    }
}

TEST(FolderSecurityReader, DescribesTheRulesOfAFolderItMade) {
    // Full control inherited by files and folders, the form the OICI;FA rule for WD takes once
    // appended after the two hardened entries.
    const AccessEntry everyone{"S-1-1-0", AccessKind::Allow, full_control,
                               inherited_by_files_and_folders};
    FolderSecurity shared = hardened_folder_security();
    shared.entries.push_back(everyone);
    FolderSecurity inheriting = hardened_folder_security();
    inheriting.protected_from_inheritance = false;
    FolderSecurity without_list = hardened_folder_security();
    // NO_ACCESS_CONTROL reads back as a single entry giving everyone full control with no
    // inheritance flags, while protection stays as in the hardened form.
    without_list.entries = {{"S-1-1-0", AccessKind::Allow, full_control, 0}};
    // Owner BA reads as S-1-5-32-544, and the single deny rule for BU carries generic read rights
    // and no inheritance flags.
    const FolderSecurity user_denied{
        "S-1-5-32-544", true, {{"S-1-5-32-545", AccessKind::Deny, FILE_GENERIC_READ, 0}}};
    struct Row {
        const char* name;
        const wchar_t* rules;
        FolderSecurity expected;
    };
    const Row rows[] = {
        {"hardened", L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", hardened_folder_security()},
        {"shared with everyone", L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;WD)",
         shared},
        {"not protected", L"O:BAD:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", inheriting},
        {"no access list", L"O:BAD:NO_ACCESS_CONTROL", without_list},
        {"users denied reading", L"O:BAD:P(D;;FR;;;BU)", user_denied},
    };
    testing_support::ScratchFolder scratch;
    // The rows are built before the probe but checked only where rules are kept.
    if (!keeps_access_rules(scratch)) GTEST_SKIP() << no_access_rules;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path folder = scratch / row.name;
        ASSERT_NO_FATAL_FAILURE(make_folder(folder, row.rules));
        const Result<FolderSecurity> read = read_folder_security(folder);
        // failure_of yields "(no failure)" on success, so a failed read shows the reader's own
        // text in the assertion message.
        ASSERT_EQ(testing_support::failure_of(read), "(no failure)");
        EXPECT_EQ(read->owner_sid, row.expected.owner_sid);
        EXPECT_EQ(read->protected_from_inheritance, row.expected.protected_from_inheritance);
        // The entries compare in order, so the reader must keep the list's order.
        EXPECT_EQ(read->entries, row.expected.entries);
    }
}

TEST(FolderSecurityReader, NamesAFolderItCannotRead) {
    testing_support::ScratchFolder scratch;
    // The folder is never made, so the read fails and its text must name the path.
    const std::filesystem::path missing = scratch / "missing";
    const std::string text = testing_support::failure_of(read_folder_security(missing));
    EXPECT_TRUE(
        text.starts_with("Could not read the access rules of " + utf8_from_path(missing) + ": "))
        << text;
}

// The key file ignores whatever its folder would pass on.
TEST(FolderSecurityReader, ANewFileIsPrivateToSystemAndAdministrators) {
    testing_support::ScratchFolder scratch;
    if (!keeps_access_rules(scratch)) GTEST_SKIP() << no_access_rules;
    ASSERT_NO_FATAL_FAILURE(
        make_folder(scratch / "shared", L"D:P(A;OICI;FA;;;WD)(A;OICI;FA;;;BU)"));
    const std::filesystem::path file = scratch / "shared" / "velk.conf";
    ASSERT_TRUE(write_new_file(file, "[Interface]\n"));
    const Result<FolderSecurity> read = read_folder_security(file);
    ASSERT_EQ(testing_support::failure_of(read), "(no failure)");
    // Protected, with exactly the two entries and no inheritance flags, so none of the parent's
    // inheritable rules reach the file.
    EXPECT_TRUE(read->protected_from_inheritance);
    EXPECT_EQ(read->entries,
              (std::vector<AccessEntry>{{"S-1-5-18", AccessKind::Allow, full_control, 0},
                                        {"S-1-5-32-544", AccessKind::Allow, full_control, 0}}));
}

}  // namespace
}  // namespace velk
