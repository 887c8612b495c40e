#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace velk {

// Every variable through which Qt would load a plugin, pick one, or read a file
// that whoever started velk chose. The client runs elevated, started by a user
// who may have set any of them.
inline constexpr std::array<std::string_view, 13> qt_loading_variables{
    "QT_PLUGIN_PATH",               // folders searched for plugins
    "QT_QPA_PLATFORM_PLUGIN_PATH",  // a folder searched for the platform plugin
    "QT_QPA_PLATFORM",              // the platform plugin, with its options
    "QT_QPA_GENERIC_PLUGINS",       // input plugins loaded at start
    "QT_QPA_PLATFORMTHEME",         // the platform theme plugin
    "QT_STYLE_OVERRIDE",            // the widget style plugin
    "QT_IM_MODULE",                 // the input method plugin
    "QT_IM_MODULES",                // the same, as a list to try
    "QT_QPA_FONTDIR",               // a folder of font files
    "QT_OPENGL",                    // the OpenGL library: the system's or the software one
    "QT_OPENGL_DLL",                // the OpenGL library by name
    "QT_OPENGL_BUGLIST",            // a file of graphics driver quirks
    "QT_LOGGING_CONF",              // a file of logging rules
};

// The development host keeps the platform choice: tests run the client
// offscreen or on a virtual display.
#ifdef _WIN32
inline constexpr bool keeps_platform_choice = false;
#else
inline constexpr bool keeps_platform_choice = true;
#endif

// The variables removed before Qt starts: all of the list, or all but
// QT_QPA_PLATFORM when the platform choice is kept.
std::vector<std::string_view> qt_variables_to_remove(bool keep_platform_choice);

// Removes them from the process's environment; call it before Qt starts.
void remove_qt_loading_variables();

}  // namespace velk
