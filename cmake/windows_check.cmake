# Compile-checks the Windows-only parts with the MinGW-w64 cross tools: the resource script and
# every src/**/*_windows.cpp. Files are found at run time, so new ones are covered without a
# re-configure. Run with:
#   cmake -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -DCXX=<g++-posix> -DWINDRES=<windres> -P this
foreach(tool CXX WINDRES)
  if(NOT ${tool} OR NOT EXISTS "${${tool}}")
    message(FATAL_ERROR "${tool} cross tool not found (${${tool}}): install "
                        "g++-mingw-w64-x86-64-posix and binutils-mingw-w64-x86-64 (scripts/setup).")
  endif()
endforeach()

file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
  COMMAND "${WINDRES}" -DVELK_VERSION_MAJOR=0 -DVELK_VERSION_MINOR=0 -DVELK_VERSION_PATCH=0
          "${SOURCE_DIR}/assets/velk.rc" -O coff -o "${WORK_DIR}/velk_rc.o"
  RESULT_VARIABLE windres_status)
if(NOT windres_status EQUAL 0)
  message(FATAL_ERROR "assets/velk.rc does not compile")
endif()

file(GLOB_RECURSE windows_sources "${SOURCE_DIR}/src/*_windows.cpp")
if(NOT windows_sources)
  message(STATUS "no *_windows.cpp sources")
  return()
endif()
execute_process(
  COMMAND "${CXX}" -std=c++23 -fsyntax-only "-I${SOURCE_DIR}/src" ${windows_sources}
  RESULT_VARIABLE cxx_status)
if(NOT cxx_status EQUAL 0)
  message(FATAL_ERROR "Windows sources do not compile")
endif()
list(LENGTH windows_sources count)
message(STATUS "resource script and ${count} Windows sources compile")
