/*
 * Checks is_private_to_administrators on the descriptor from hardened_folder_security, with one
 * change per case. The hardened form, ownership by SYSTEM and a denial given to SYSTEM all stay
 * private. Each of these makes it not private: a grant to everyone, any entry for a user, an entry
 * whose principal cannot be read, an owner that is a user, no owner, or inheritance from above.
 */
#include "platform/folder_security.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace velk {
namespace {

constexpr const char* everyone = "S-1-1-0";
constexpr const char* a_user = "S-1-5-21-1004336348-1177238915-682003330-1001";

TEST(FolderSecurity, OnlyAFolderOwnedAndReachedBySystemAndAdministratorsIsPrivate) {
    struct Case {
        const char* name;
        std::function<void(FolderSecurity&)> change;
        bool is_private;
    };
    // Captured by reference in its case's lambda, so it must outlive the loop that calls it.
    const AccessEntry user_read{a_user, AccessKind::Allow, 0x1200A9, 0};
    const Case cases[] = {
        {"hardened", [](FolderSecurity&) {}, true},
        {"owned by SYSTEM", [](FolderSecurity& s) { s.owner_sid = "S-1-5-18"; }, true},
        {"SYSTEM and Administrators denied something",
         [](FolderSecurity& s) {
             // A Deny entry for SYSTEM keeps the result true, while the same kind of entry for a
             // user makes it false.
             s.entries.push_back({"S-1-5-18", AccessKind::Deny, 0x40, 0});
         },
         true},
        {"everyone allowed everything",
         [](FolderSecurity& s) {
             s.entries.push_back(
                 {everyone, AccessKind::Allow, full_control, inherited_by_files_and_folders});
         },
         false},
        {"a user denied",
         [](FolderSecurity& s) {
             s.entries.push_back({a_user, AccessKind::Deny, full_control, 0});
         },
         false},
        {"a user allowed to read, beside the two grants",
         [&user_read](FolderSecurity& s) { s.entries.push_back(user_read); }, false},
        {"an entry whose principal cannot be read",
         [](FolderSecurity& s) {
             // An empty principal with AccessKind::Other makes the folder not private.
             s.entries.push_back({"", AccessKind::Other, full_control, 0});
         },
         false},
        {"owned by a user", [](FolderSecurity& s) { s.owner_sid = a_user; }, false},
        {"no owner", [](FolderSecurity& s) { s.owner_sid.clear(); }, false},
        {"inheriting from above", [](FolderSecurity& s) { s.protected_from_inheritance = false; },
         false},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh hardened copy, so no change carries over to the next case.
        FolderSecurity security = hardened_folder_security();
        c.change(security);
        EXPECT_EQ(is_private_to_administrators(security), c.is_private) << c.name;
    }
}

}  // namespace
}  // namespace velk
