#pragma once

#include "ui/page.hpp"
#include "ui/view/dispatch.hpp"
#include "ui/view/page_view.hpp"

namespace velk {

// The body that a framed page shows under its header.
PageView* page_body(Page page, const Dispatch& dispatch);

}  // namespace velk
