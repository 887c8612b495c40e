#pragma once

#include <functional>

#include "ui/message.hpp"

namespace velk {

// The one way a widget reaches the update logic.
using Dispatch = std::function<void(Message)>;

}  // namespace velk
