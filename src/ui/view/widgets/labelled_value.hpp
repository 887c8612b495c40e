#pragma once

#include <QWidget>
#include <string_view>

namespace velk {

// An upper-case muted caption above a value, 8 apart.
QWidget* labelled_value(std::string_view caption, QWidget* value);

}  // namespace velk
