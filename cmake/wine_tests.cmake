# Builds the Windows test program (tests/windows) with the MinGW-w64 cross tools and runs it under
# Wine in a throw-away prefix. The build folder stays, so later runs compile only what changed;
# the prefix is made afresh for each run and removed after it. Run with:
#   cmake -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -DGENERATOR=<generator> [-DLAUNCHER=<ccache>]
#         -DJSON_INCLUDE_DIR=<dir> -DACCOUNTS_URL=<url> -DSITE_URL=<url> -P this
# Tools are looked up on each run, so installing them needs no re-configure. When one is missing
# the run prints "Skipping the Windows tests: <reason>", which CTest counts as skipped, unless
# VELK_REQUIRE_TOOLS=1 (as scripts/test sets): then it fails, as every test does that lacks a
# tool there.

set(missing)
find_program(wine wine64 PATHS /usr/lib/wine NO_CACHE)
find_program(wineserver wineserver PATHS /usr/lib/wine NO_CACHE)
find_program(cross_cxx x86_64-w64-mingw32-g++-posix NO_CACHE)
set(gtest_source /usr/src/googletest)
if(NOT wine OR NOT wineserver)
  list(APPEND missing "Wine (wine64, wine)")
endif()
if(NOT cross_cxx)
  list(APPEND missing "the MinGW-w64 cross compiler (g++-mingw-w64-x86-64-posix)")
endif()
if(NOT EXISTS "${gtest_source}/CMakeLists.txt")
  list(APPEND missing "GoogleTest's sources in ${gtest_source} (googletest)")
endif()
if(missing)
  list(JOIN missing ", " missing)
  set(reason "missing ${missing}; scripts/setup installs them")
  if("$ENV{VELK_REQUIRE_TOOLS}" STREQUAL "1")
    message(FATAL_ERROR "The Windows tests cannot run: ${reason}.")
  endif()
  message("Skipping the Windows tests: ${reason}.")
  return()
endif()

set(build "${WORK_DIR}/build")
if(NOT EXISTS "${build}/CMakeCache.txt")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/tests/windows" -B "${build}" -G "${GENERATOR}"
            "-DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/mingw_toolchain.cmake"
            "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}" "-DCMAKE_C_COMPILER_LAUNCHER=${LAUNCHER}"
            "-DVELK_GTEST_SOURCE_DIR=${gtest_source}" "-DVELK_JSON_INCLUDE_DIR=${JSON_INCLUDE_DIR}"
            "-DVELK_DEFAULT_ACCOUNTS_URL=${ACCOUNTS_URL}" "-DVELK_DEFAULT_SITE_URL=${SITE_URL}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE_RECURSE "${build}")
    message(FATAL_ERROR "The Windows test program could not be configured.")
  endif()
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The Windows test program does not build.")
endif()

# One fixed name: a run that was killed leaves its prefix to the next run to remove.
set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${prefix}")
set(ENV{WINEPREFIX} "${prefix}")
set(ENV{WINEARCH} win64)
set(ENV{WINEDEBUG} -all)
# No Mono or Gecko: nothing here needs .NET or a browser engine, and wineboot would ask for them.
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})

execute_process(COMMAND "${wine}" wineboot --init RESULT_VARIABLE status OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  execute_process(COMMAND "${wineserver}" -k)
  file(REMOVE_RECURSE "${prefix}")
  message(FATAL_ERROR "wineboot could not make a prefix (status ${status}):\n${output}")
endif()

# open_url starts the Windows folder's explorer.exe; the stand-in reports how it was started.
file(COPY_FILE "${build}/explorer.exe" "${prefix}/drive_c/windows/explorer.exe")
set(ENV{VELK_EXPLORER_STAND_IN} 1)

# Wine cannot make links itself; of links made on the host side it shows one to a folder as a
# reparse point, and refuses to create a file at a dangling one.
set(links "${prefix}/drive_c/velk-host-links")
file(MAKE_DIRECTORY "${links}/folder")
file(CREATE_LINK "${links}/folder" "${links}/to_folder" SYMBOLIC)
file(CREATE_LINK "${links}/nothing" "${links}/dangling" SYMBOLIC)
set(ENV{VELK_HOST_LINKS} "C:\\velk-host-links")

# A limit of its own, so a hung run still ends with the prefix cleaned up.
execute_process(COMMAND "${wine}" "${build}/velk_windows_tests.exe" RESULT_VARIABLE status
                TIMEOUT 600)

execute_process(COMMAND "${wineserver}" -k)
file(REMOVE_RECURSE "${prefix}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The Windows tests failed under Wine (status ${status}).")
endif()
