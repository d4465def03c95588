# Sanitizer builds of the native tree, chosen with HOURVANE_SANITIZE:
#   address  AddressSanitizer with UndefinedBehaviorSanitizer: the native tests
#   thread   ThreadSanitizer: the key table stress test
#   fuzzer   libFuzzer with ASan and UBSan (clang only): the settings fuzzer
# Every sanitizer report is fatal, so a finding fails the test that hit it.
set(HOURVANE_SANITIZE "" CACHE STRING "address, thread or fuzzer; empty for a plain build")
set_property(CACHE HOURVANE_SANITIZE PROPERTY STRINGS "" address thread fuzzer)

set(_sanitize_common -fno-omit-frame-pointer -fno-sanitize-recover=all)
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
  # Coverage for everything; only the fuzz target links libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined ${_sanitize_common})
  add_link_options(-fsanitize=address,undefined)
elseif(NOT HOURVANE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "HOURVANE_SANITIZE must be address, thread, fuzzer or empty, not '${HOURVANE_SANITIZE}'")
endif()
