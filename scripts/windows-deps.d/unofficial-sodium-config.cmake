# The static libsodium of the Windows prefix, under the package and target names vcpkg uses.
get_filename_component(_sodium_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET unofficial-sodium::sodium)
  add_library(unofficial-sodium::sodium STATIC IMPORTED)
  set_target_properties(unofficial-sodium::sodium PROPERTIES
    IMPORTED_LOCATION "${_sodium_prefix}/lib/libsodium.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_sodium_prefix}/include"
    INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC)
endif()
unset(_sodium_prefix)
