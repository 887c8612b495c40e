#pragma once

class QWidget;

namespace velk {

// Redoes at once every layout inside the widget that waits to be redone,
// innermost first, so the next paint shows a change of size whole. Qt itself
// redoes them one level per pass of the event loop, and under its Windows
// platform a paint may come in between, drawing a text that grew cut to the
// height it had before.
void settle_layouts(QWidget& top);

}  // namespace velk
