#pragma once

#include <QWidget>
#include <vector>

namespace velk {

// A full-width rule, 1 high.
QWidget* divider();

// The rows in a column with a divider above, between and below them: n rows,
// n + 1 dividers.
QWidget* divided_list(const std::vector<QWidget*>& rows);

}  // namespace velk
