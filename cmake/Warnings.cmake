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

# pellimo_module(NAME DIR DEPS...) builds a static library from every source in DIR.
function(pellimo_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC pellimo_flags ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE pellimo_flags ${ARGN})
  endif()
  if(sources)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  else()
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  endif()
endfunction()
