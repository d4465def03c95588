# Native (Linux) build: the plug-in's portable code against the simulated
# hook, the tests, the benchmarks and the hourvane tool.
include(cmake/common_flags.cmake)
include(cmake/sanitizers.cmake)

add_library(hourvane_core STATIC ${HOURVANE_PORTABLE_SOURCES})
target_include_directories(hourvane_core PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(hourvane_core PUBLIC HOURVANE_VERSION="${HOURVANE_VERSION}")
hourvane_warnings(hourvane_core)

add_library(hourvane_sim STATIC ${HOURVANE_SIM_SOURCES})
target_include_directories(hourvane_sim PUBLIC ${PROJECT_SOURCE_DIR})
hourvane_warnings(hourvane_sim)
# The core calls the hook and the tick counter, which the sim defines.
target_link_libraries(hourvane_core INTERFACE hourvane_sim)

# The thread build makes only its own test program.
if(NOT HOURVANE_SANITIZE STREQUAL "thread")
  add_subdirectory(tools)
endif()

option(HOURVANE_TESTS "Build the tests" ON)
if(HOURVANE_TESTS)
  enable_testing()
  add_subdirectory(tests)
endif()

find_package(benchmark QUIET)
if(benchmark_FOUND AND HOURVANE_SANITIZE STREQUAL "")
  add_subdirectory(bench)
endif()
