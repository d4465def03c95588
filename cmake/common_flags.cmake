# Warnings every target of ours is built with.
function(hourvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Werror)
endfunction()

# The tools' targets: our warnings, as every target.
function(hourvane_tool_target target)
  hourvane_warnings(${target})
endfunction()
