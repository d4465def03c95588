# Warnings every target of ours is built with.
function(hourvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wno-format-nonliteral -Werror)
endfunction()
