#include "platform/screen_reader_notification.hpp"

namespace velk {

bool notify_screen_readers(std::uintptr_t, std::string_view, AnnouncementKind) {
    return false;
}

}  // namespace velk
