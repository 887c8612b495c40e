#pragma once

#include <QBoxLayout>

namespace velk {

// A column or a row on the widget from edge to edge: no margins, and the
// spacing between its items.
QVBoxLayout* flush_column(QWidget* widget, int spacing = 0);
QHBoxLayout* flush_row(QWidget* widget, int spacing = 0);

}  // namespace velk
