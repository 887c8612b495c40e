find_package(Qt6 6.2 REQUIRED COMPONENTS Core Gui Widgets)
find_package(CURL REQUIRED)

if(MINGW)
  # nlohmann/json is header-only: the development host's copy serves the cross build.
  include(cmake/host_json.cmake)
  set(VELK_JSON_INCLUDE_DIR "/usr/include" CACHE PATH "Folder holding nlohmann/json.hpp")
  velk_host_json("${VELK_JSON_INCLUDE_DIR}")
else()
  find_package(nlohmann_json 3.11 REQUIRED)
endif()

if(WIN32)
  # vcpkg's package, or the cross-built prefix's one of the same name (scripts/windows-deps).
  find_package(unofficial-sodium CONFIG REQUIRED)
  add_library(velk_sodium ALIAS unofficial-sodium::sodium)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(sodium REQUIRED IMPORTED_TARGET libsodium)
  add_library(velk_sodium ALIAS PkgConfig::sodium)
  # Only the development host reads PEM with OpenSSL; Windows has its own reader.
  find_package(OpenSSL REQUIRED)
endif()

if(VELK_BUILD_TESTS AND MINGW)
  # No MinGW-w64 GoogleTest package: Debian's sources, built with the cross compiler.
  set(VELK_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest's sources")
  if(NOT EXISTS "${VELK_GTEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest's sources are not in ${VELK_GTEST_SOURCE_DIR}: "
                        "install googletest (scripts/setup)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory("${VELK_GTEST_SOURCE_DIR}" googletest EXCLUDE_FROM_ALL)
elseif(VELK_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # Qt SVG only checks velk's own drawing of its icons; the product never links it.
  find_package(Qt6 REQUIRED COMPONENTS Test Svg)
  include(GoogleTest)
  if(NOT WIN32)
    pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)
  endif()
endif()
