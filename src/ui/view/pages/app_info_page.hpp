#pragma once

#include "ui/view/pages/page_view.hpp"

namespace velk {

// The body of the App info page: the version in one row that cannot be
// pressed. Nothing on it depends on the state.
PageView* app_info_page();

}  // namespace velk
