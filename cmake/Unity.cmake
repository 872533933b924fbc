# Unity builds: every library, test binary and the benchmark binary compile their sources in
# batches of PELLIMO_UNITY_BATCH files, one translation unit each, so the headers they share
# (gtest, nlohmann/json, the scene kit) are parsed and their inline code compiled once per batch
# instead of once per file: about half the processor time of a cold build.
# -DPELLIMO_UNITY_BUILD=OFF builds file by file (a change recompiles one file, not its batch).
option(PELLIMO_UNITY_BUILD "Compile each target's sources in batches (unity build)" ON)
set(PELLIMO_UNITY_BATCH 8 CACHE STRING "Sources per unity batch (0: a whole target in one)")

# Sources that compile alone: each defines, at namespace scope or in its anonymous namespace, a
# name that another source of its target defines too; the renderer keeps an anonymous type in a
# class (a batch takes the file for a header); the benchmarks' allocation counter replaces the
# global operator new and delete, which must not be inlined into the code that calls them.
# A build error "redefinition of" in a Unity/unity_N_cxx.cxx names a clash: rename the helper,
# or list its file here.
set(PELLIMO_UNITY_ALONE
  src/engine/navigation/NavigationSystem.cpp
  src/engine/render/Renderer.cpp
  src/storage/ProgressPrint.cpp
  src/services/EditorAnalytics.cpp
  src/ui/GameScreenController.cpp
  src/ui/HandController.cpp
  src/ui/StartGameScreenController.cpp
  src/app/ContentCheck.cpp
  bench/AllocationCounter.cpp
  bench/CatchBenchRaw.cpp
  bench/CrowdBench.cpp
  bench/PhysicsFigures.cpp
  bench/WaveBench.cpp
  tests/animation/ParticleSystemTest.cpp
  tests/ladle/LadleContentTest.cpp
  tests/ui/RewardScreensTest.cpp
  tests/ui/UiAnimatableElementTest.cpp
  tests/app/SaveToolsTest.cpp
  tests/app/LaunchTest.cpp
)

# pellimo_unity(TARGET) turns the unity build on for TARGET (called in TARGET's directory).
function(pellimo_unity target)
  if(NOT PELLIMO_UNITY_BUILD)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PELLIMO_UNITY_BATCH})
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${path})
    if(rel IN_LIST PELLIMO_UNITY_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
