# Instrumentation for the sanitizer and fuzz presets; empty for the ordinary build.
set(VELK_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined")
option(VELK_BUILD_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(VELK_SANITIZE)
  # Any finding ends the process, so a test or a fuzz run cannot pass over it.
  add_compile_options(-fsanitize=${VELK_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VELK_SANITIZE})
endif()

if(VELK_BUILD_FUZZ)
  # Coverage feedback for the code under test; only the fuzz targets link the driver.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 17)
  # clang 16 implements what libstdc++'s <expected> needs but reports an older
  # concepts level, for which the header hides std::expected.
  add_compile_options(-D__cpp_concepts=202002L -Wno-macro-redefined)
endif()
