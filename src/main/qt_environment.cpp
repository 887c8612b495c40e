/*
 * Removes the Qt variables that could steer plugin or file loading, sparing QT_QPA_PLATFORM only
 * where the build keeps the platform choice.
 */
#include "main/qt_environment.hpp"

#include <string>

#include "platform/environment.hpp"

namespace velk {

std::vector<std::string_view> qt_variables_to_remove(bool keep_platform_choice) {
    std::vector<std::string_view> removed;
    for (const std::string_view name : qt_loading_variables) {
        if (!(keep_platform_choice && name == "QT_QPA_PLATFORM")) removed.push_back(name);
    }
    return removed;
}

void remove_qt_loading_variables() {
    for (const std::string_view name : qt_variables_to_remove(keeps_platform_choice)) {
        // A std::string copy supplies the terminating NUL that a string_view does not promise.
        remove_environment_variable(std::string(name).c_str());
    }
}

}  // namespace velk
