# {fmt} for the tools' text: the system package's headers, on the Linux build
# and the mingw-w64 build alike, and its code compiled once per build from
# tools/common/fmt_library.cpp (the package's own library is for the host
# system only). The cross build sees only the fmt/ folder, through a folder
# of its own, and none of the system's other headers.
find_path(HOURVANE_FMT_INCLUDE fmt/format.h PATHS /usr/include /usr/local/include
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_fmt_stage ${CMAKE_BINARY_DIR}/fmt-include)
file(MAKE_DIRECTORY ${_fmt_stage})
if(NOT EXISTS ${_fmt_stage}/fmt)
  file(CREATE_LINK ${HOURVANE_FMT_INCLUDE}/fmt ${_fmt_stage}/fmt SYMBOLIC)
endif()
add_library(hourvane_fmt STATIC ${PROJECT_SOURCE_DIR}/tools/common/fmt_library.cpp)
target_include_directories(hourvane_fmt SYSTEM PUBLIC ${_fmt_stage})
