#pragma once

#include "account/profile.hpp"
#include "platform/result.hpp"

namespace velk {

// Reads account.json from config_dir(); a missing file or folder gives the
// default profile without a word. A temporary file an interrupted save left
// beside it is removed first.
Result<Profile> load_profile();

// Writes account.json whole: a flushed temporary file renamed over the old one,
// so neither a reader nor a crash ever sees a partial file.
Result<void> save_profile(const Profile& profile);

}  // namespace velk
