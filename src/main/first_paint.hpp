#pragma once

#include <QWidget>
#include <functional>

namespace velk {

// Runs `work` once, from the event loop, after the shown top-level `window` was first exposed
// and so drawn: the toolkit paints a window while it handles its exposure.
void run_after_first_paint(QWidget& window, std::function<void()> work);

}  // namespace velk
