# Warnings every target of ours is built with.
function(hourvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Werror)
endfunction()

# The tools' targets: our warnings, less one known false alarm of g++ 12 (on
# both builds, and natively at -O3): a memcpy overlap inside std::string's
# operator+ that cannot happen (GCC bug 105329). Other compilers, and other
# g++ versions, keep the warning.
function(hourvane_tool_target target)
  hourvane_warnings(${target})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
