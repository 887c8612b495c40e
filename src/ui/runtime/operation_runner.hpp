#pragma once

#include <functional>

#include "ui/message.hpp"
#include "ui/task.hpp"

namespace velk {

// Runs one operation to its end, blocking, and gives its one result message.
using OperationRunner = std::function<Message(const Operation&)>;

// Each operation mapped to the account or tunnel function that does it.
Message run_operation(const Operation& operation);

}  // namespace velk
