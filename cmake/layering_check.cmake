# Fails when a file under src/ includes a header of a module its own module may not depend on,
# so dependencies keep pointing one way. Every folder under src/ui/view/ counts as ui/view.
# A row names the modules (or single headers) a module may include besides its own; main may
# include anything. Run with:
#   cmake -DSOURCE_DIR=<repo> -P this
cmake_minimum_required(VERSION 3.25)

set(may_include_platform "")
set(may_include_net platform)
set(may_include_account net platform)
# The tunnel flows ask the account service for tickets.
set(may_include_tunnel account net platform)
set(may_include_ui account tunnel platform)
# Pages show account numbers and paid time the way the account module words them; the icon
# reader refuses a document with a Result; the announcer hands its texts to the system's screen
# readers where Qt cannot.
set(may_include_ui/view ui account/account_number.hpp account/paid_time.hpp platform/result.hpp
                        platform/screen_reader_notification.hpp)
set(may_include_ui/runtime ui account tunnel)

# The module of a path below src/: ui/view and ui/runtime stand apart from ui.
function(module_of path out)
  if(path MATCHES "^ui/(view|runtime)/")
    set(${out} "ui/${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*" "" module "${path}")
    set(${out} "${module}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB modules RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*")
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.cpp"
     "${SOURCE_DIR}/src/*.hpp")
set(wrong_way "")
foreach(source IN LISTS sources)
  module_of("${source}" from)
  if(from STREQUAL "main")
    continue()
  endif()
  if(NOT DEFINED may_include_${from})
    list(APPEND wrong_way "src/${source}: module ${from} has no row in the layering table")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/src/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" header "${line}")
    # Only headers of our own modules matter here.
    string(REGEX REPLACE "/.*" "" top "${header}")
    if(NOT top IN_LIST modules)
      continue()
    endif()
    module_of("${header}" to)
    if(to STREQUAL from OR to IN_LIST may_include_${from} OR header IN_LIST may_include_${from})
      continue()
    endif()
    list(APPEND wrong_way "src/${source}: ${from} may not include ${header}")
  endforeach()
endforeach()

if(wrong_way)
  list(JOIN wrong_way "\n" report)
  message(FATAL_ERROR "Includes against the layering:\n${report}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources keep to the layering")
