# Sanitizer builds of the native tree, chosen with HOURVANE_SANITIZE:
#   address  AddressSanitizer with UndefinedBehaviorSanitizer: the native tests
#   thread   ThreadSanitizer: the key table stress test
#   fuzzer   libFuzzer with UBSan (clang only): the fuzzers, fast; the inputs
#            they keep are replayed under ASan by the address build
# Every sanitizer report is fatal, so a finding fails the test that hit it.
set(HOURVANE_SANITIZE "" CACHE STRING "address, thread or fuzzer; empty for a plain build")
set_property(CACHE HOURVANE_SANITIZE PROPERTY STRINGS "" address thread fuzzer)

set(_sanitize_common -fno-omit-frame-pointer -fno-sanitize-recover=all)
# A report names the file and line of each frame: line tables are all it
# needs, and full debug information made these builds a tenth slower.
if(NOT HOURVANE_SANITIZE STREQUAL "" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -gline-tables-only -DNDEBUG")
endif()
if(HOURVANE_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined ${_sanitize_common})
  add_link_options(-fsanitize=address,undefined)
elseif(HOURVANE_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread ${_sanitize_common})
  add_link_options(-fsanitize=thread)
elseif(HOURVANE_SANITIZE STREQUAL "fuzzer")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzzer build needs clang (libFuzzer)")
  endif()
  # Coverage for everything; only the fuzz targets link libFuzzer's main.
  # No ASan here: it makes each input three times slower, and the inputs
  # that matter (every one that reached new code) are replayed under ASan by
  # the address build's replay tests.
  add_compile_options(-fsanitize=fuzzer-no-link,undefined ${_sanitize_common})
  add_link_options(-fsanitize=undefined)
elseif(NOT HOURVANE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "HOURVANE_SANITIZE must be address, thread, fuzzer or empty, not '${HOURVANE_SANITIZE}'")
endif()
