# Project-wide compile flags: strict warnings (errors by default), optional sanitizers.
add_library(pellimo_flags INTERFACE)
target_compile_options(pellimo_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual)
# GCC 12 reports -Wrestrict inside std::string concatenation at -O3 where there is no overlap
# (GCC bug 105329); the warning is off so the release build's -Werror stays meaningful.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(pellimo_flags INTERFACE -Wno-restrict)
endif()
if(PELLIMO_WERROR)
  target_compile_options(pellimo_flags INTERFACE -Werror)
endif()
if(PELLIMO_SANITIZE)
  target_compile_options(pellimo_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(pellimo_flags INTERFACE -fsanitize=address,undefined)
endif()

# pellimo_module(NAME DIR DEPS... [EXCLUDE PATHS...]) builds a static library from every source in
# DIR, leaving out the sources under each PATH (relative to DIR) that a library of its own builds.
function(pellimo_module name dir)
  cmake_parse_arguments(PARSE_ARGV 2 M "" "" "EXCLUDE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(part IN LISTS M_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${part}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC pellimo_flags ${M_UNPARSED_ARGUMENTS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE pellimo_flags ${M_UNPARSED_ARGUMENTS})
  endif()
  if(sources)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  else()
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  endif()
  pellimo_unity(${name})
endfunction()

# pellimo_sources_library(NAME DEPS... SOURCES FILES...) builds a static library of the named
# sources (paths relative to src/), for the loaders that must link without SDL, GL or Bullet.
function(pellimo_sources_library name)
  cmake_parse_arguments(PARSE_ARGV 1 M "" "" "SOURCES")
  list(TRANSFORM M_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  add_library(${name} STATIC ${M_SOURCES})
  target_link_libraries(${name} PUBLIC pellimo_flags ${M_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  pellimo_unity(${name})
endfunction()

# Fuzzing (the fuzz preset, clang): every library gets libFuzzer's coverage and the sanitizers; the
# fuzz targets link libFuzzer itself (fuzz/CMakeLists.txt).
if(PELLIMO_FUZZ)
  target_compile_options(pellimo_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
  target_link_options(pellimo_flags INTERFACE -fsanitize=address,undefined)
endif()
