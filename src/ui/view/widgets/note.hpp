#pragma once

#include <QWidget>
#include <string_view>

namespace velk {

// A muted paragraph in the small style, 16 in from every side.
QWidget* note(std::string_view text);

}  // namespace velk
