#pragma once

#include <QPainterPath>
#include <string_view>

#include "platform/result.hpp"

namespace velk {

// The outline a path's data describes, in the part of the path grammar line
// icons use: moves and straight lines (M, L, H, V) and closing (Z), each also
// in its relative lower-case form. A curve or any other command is refused
// with the reason.
Result<QPainterPath> read_path_data(std::string_view data);

}  // namespace velk
