# Third-party libraries from Debian's packages (scripts/setup installs them).
# Each becomes one imported target; engine modules link them, game code never does.
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

# Bullet's own CMake config names a library Debian does not ship: use pkg-config.
pkg_check_modules(BULLET REQUIRED bullet)
add_library(pellimo_bullet INTERFACE)
target_include_directories(pellimo_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(pellimo_bullet INTERFACE ${BULLET_LIBRARIES})
target_compile_options(pellimo_bullet INTERFACE ${BULLET_CFLAGS_OTHER})

# Recast/Detour ship neither CMake config nor pkg-config files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
find_library(DETOUR_TILECACHE_LIBRARY DetourTileCache REQUIRED)
add_library(pellimo_recast INTERFACE)
target_include_directories(pellimo_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(pellimo_recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_TILECACHE_LIBRARY}
  ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

if(PELLIMO_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(PELLIMO_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
