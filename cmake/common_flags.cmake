# Warnings every target of ours is built with.
function(hourvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Werror)
endfunction()

# The tools' targets: our warnings, and on the Windows build one known false
# alarm of mingw's g++ 12, a memcpy overlap inside std::string's operator+
# that cannot happen (GCC bug 105329); the native g++ 12 keeps the warning.
function(hourvane_tool_target target)
  hourvane_warnings(${target})
  if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
