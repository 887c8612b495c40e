/*
 * Tests the list of Qt variables to drop before Qt starts: that it covers variables that load or
 * pick plugins or read files, that keeping the platform choice drops only QT_QPA_PLATFORM from it,
 * and that removal clears the listed variables while leaving a kept platform choice and unlisted
 * variables in place.
 */
#include "main/qt_environment.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "scoped_environment.hpp"

namespace velk {
namespace {

using Names = std::vector<std::string_view>;

TEST(QtEnvironment, WindowsRemovesEveryVariableThatLoadsOrPicksAPluginOrReadsAFile) {
    // false asks for the list that does not keep the platform choice.
    const Names removed = qt_variables_to_remove(false);
    for (const std::string_view name :
         {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_QPA_PLATFORM",
          "QT_QPA_GENERIC_PLUGINS", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_OPENGL_DLL",
          "QT_QPA_FONTDIR", "QT_LOGGING_CONF"}) {
        EXPECT_NE(std::ranges::find(removed, name), removed.end()) << name;
    }
    // Without the platform choice kept, the list is qt_loading_variables in the same order.
    EXPECT_EQ(removed, Names(qt_loading_variables.begin(), qt_loading_variables.end()));

    Names kept_platform = removed;
    std::erase(kept_platform, "QT_QPA_PLATFORM");
    // Keeping the platform choice removes exactly QT_QPA_PLATFORM and nothing else.
    EXPECT_EQ(qt_variables_to_remove(true), kept_platform);
}

TEST(QtEnvironment, RemovesThemFromTheProcessBeforeQtStarts) {
    testing_support::ScopedEnvironment environment;
    for (const std::string_view name : qt_loading_variables)
        environment.set(std::string(name), "/tmp/planted");
    environment.set("QT_SCALE_FACTOR", "1");

    remove_qt_loading_variables();

    // The later check that QT_QPA_PLATFORM keeps its value requires keeps_platform_choice to be
    // true in this build.
    for (const std::string_view name : qt_variables_to_remove(keeps_platform_choice))
        EXPECT_EQ(std::getenv(std::string(name).c_str()), nullptr) << name;
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "/tmp/planted") << "a test's platform choice";
    EXPECT_STREQ(std::getenv("QT_SCALE_FACTOR"), "1") << "not on the list";
}

}  // namespace
}  // namespace velk
