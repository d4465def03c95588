# Precompiled headers: the heavy headers most files of a kind include, parsed
# once per target instead of once per file. The files still include what
# they use, so a build without them (or the static checks, which read the
# files as written) sees the same code.
set(HOURVANE_TEST_HEADERS <gtest/gtest.h> <algorithm> <cstdint> <filesystem> <functional> <optional>
    <sstream> <string> <vector>)
set(HOURVANE_TOOL_HEADERS <fmt/format.h> <algorithm> <cstdint> <functional> <optional> <string>
    <string_view> <variant> <vector>)
function(hourvane_precompile target headers)
  target_precompile_headers(${target} PRIVATE ${${headers}})
endfunction()
