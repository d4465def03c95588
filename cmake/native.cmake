# Native (Linux) build: the plug-in's portable code against the simulated
# hook, the tests, the benchmarks and the hourvane tool.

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
