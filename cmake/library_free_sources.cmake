# velk_library_free_sources(<out> <src-root> <folder>...)
#
# The .cpp files of the given folders below <src-root> that a Windows program can link without
# Qt, libcurl, libsodium or OpenSSL: sources for Windows or for every platform, minus each that
# includes a header of one of those libraries, directly or through project headers, or that
# includes a project header whose own source (x.hpp: x.cpp, x_windows.cpp) is such a source.
# Every file read is a configure dependency, so an edited include list re-selects.
function(velk_library_free_sources out root)
  set(files)
  foreach(folder IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${root}/${folder}/*.cpp" "${root}/${folder}/*.hpp")
    list(APPEND files ${found})
  endforeach()
  list(FILTER files EXCLUDE REGEX "_posix\\.cpp$")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})

  # An edge from each file to what it needs linked or included; a library include marks it.
  set(needing)
  foreach(file IN LISTS files)
    set(needs_${file})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "<(Q[A-Za-z]*|curl/|sodium|openssl/)")
        list(APPEND needing "${file}")
      elseif(line MATCHES "\"([^\"]+)\"" AND EXISTS "${root}/${CMAKE_MATCH_1}")
        list(APPEND needs_${file} "${root}/${CMAKE_MATCH_1}")
      endif()
    endforeach()
    if(file MATCHES "^(.*)\\.hpp$")
      list(APPEND needs_${file} "${CMAKE_MATCH_1}.cpp" "${CMAKE_MATCH_1}_windows.cpp")
    endif()
  endforeach()

  # Spread the mark backwards along the edges until nothing changes; include cycles are fine.
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    foreach(file IN LISTS files)
      if(NOT file IN_LIST needing)
        foreach(needed IN LISTS needs_${file})
          if(needed IN_LIST needing)
            list(APPEND needing "${file}")
            set(changed TRUE)
            break()
          endif()
        endforeach()
      endif()
    endforeach()
  endwhile()

  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(needing)
    list(REMOVE_ITEM sources ${needing})
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
