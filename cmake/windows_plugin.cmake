# Windows build: Hourvane.asi, a 64-bit DLL linked statically, importing only
# KERNEL32, the C runtime and the script hook.
include(cmake/common_flags.cmake)
enable_language(RC)

# The hook's import library, made from our own .def at build time.
set(HOOK_IMPORT_LIB ${CMAKE_CURRENT_BINARY_DIR}/libScriptHookRDR2.a)
add_custom_command(
  OUTPUT ${HOOK_IMPORT_LIB}
  COMMAND ${HOURVANE_DLLTOOL} -m i386:x86-64 -d ${PROJECT_SOURCE_DIR}/host/script_hook.def -l ${HOOK_IMPORT_LIB}
  DEPENDS ${PROJECT_SOURCE_DIR}/host/script_hook.def
  COMMENT "Import library for ScriptHookRDR2.dll")
add_custom_target(hook_import_lib DEPENDS ${HOOK_IMPORT_LIB})

configure_file(host/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/version.rc @ONLY)

add_library(Hourvane MODULE ${HOURVANE_PORTABLE_SOURCES} host/tick_counter_win.cpp
            ${CMAKE_CURRENT_BINARY_DIR}/version.rc)
add_dependencies(Hourvane hook_import_lib)
set_target_properties(Hourvane PROPERTIES PREFIX "" SUFFIX ".asi")
target_include_directories(Hourvane PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(Hourvane PRIVATE HOURVANE_VERSION="${HOURVANE_VERSION}")
hourvane_warnings(Hourvane)
target_link_options(Hourvane PRIVATE -static -static-libgcc -static-libstdc++ -s)
target_link_libraries(Hourvane PRIVATE ${HOOK_IMPORT_LIB})

if(EXISTS ${PROJECT_SOURCE_DIR}/tests/wine/CMakeLists.txt)
  add_subdirectory(tests/wine)
endif()
