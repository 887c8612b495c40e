#pragma once

#include "ui/clock.hpp"
#include "ui/page.hpp"
#include "ui/view/pages/page_view.hpp"
#include "ui/view/widgets/dispatch.hpp"

namespace velk {

// The body that a framed page shows under its header.
PageView* page_body(Page page, const Dispatch& dispatch, const Clock& clock);

}  // namespace velk
