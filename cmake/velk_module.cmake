# One static library per module. Sources ending in _windows.cpp build only for
# Windows, those ending in _posix.cpp only elsewhere; the rest build everywhere.
function(velk_collect_sources out dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(velk_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  velk_collect_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  velk_warnings(${name})
endfunction()

function(velk_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8 /permissive-)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion)
  endif()
endfunction()

# One GoogleTest binary per test folder, registered with CTest.
function(velk_test_binary name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  velk_collect_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  velk_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# velk_windows_link(<target>): links a Windows program of Qt Widgets the way velk.exe is linked,
# so the benchmark's baselines are built the same way.
function(velk_windows_link target)
  # A static Qt has its platform plugin linked in; nothing is loaded from disk.
  get_target_property(qt_core_type Qt6::Core TYPE)
  if(qt_core_type STREQUAL "STATIC_LIBRARY")
    qt_import_plugins(${target} INCLUDE Qt6::QWindowsIntegrationPlugin EXCLUDE_BY_TYPE imageformats)
  endif()
  # MinGW would keep the static libraries' debug sections in the executable, half its size.
  # The link map beside it names every object it was made of. The linker's time stamp would
  # make every build differ.
  if(MINGW)
    target_link_options(${target} PRIVATE -s "-Wl,-Map=$<TARGET_FILE:${target}>.map"
                        -Wl,--no-insert-timestamp)
  endif()
endfunction()
