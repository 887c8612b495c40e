# velk_host_json(<include-dir>)
#
# nlohmann/json for a MinGW-w64 build, from the development host's header-only copy: the target
# nlohmann_json::nlohmann_json with only the library's own folder on the include path, as the
# host's /usr/include would shadow the MinGW-w64 system headers.
function(velk_host_json include_dir)
  if(NOT EXISTS "${include_dir}/nlohmann/json.hpp")
    message(FATAL_ERROR "nlohmann/json not found in '${include_dir}' (VELK_JSON_INCLUDE_DIR)")
  endif()
  set(linked "${CMAKE_BINARY_DIR}/json_include")
  file(MAKE_DIRECTORY "${linked}")
  file(CREATE_LINK "${include_dir}/nlohmann" "${linked}/nlohmann" SYMBOLIC)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${linked}")
endfunction()
