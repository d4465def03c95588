# Windows build: Hourvane.asi, a 64-bit DLL linked statically, importing only
# KERNEL32, the C runtime and the script hook.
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

add_library(Hourvane MODULE host/platform_win.cpp host/file_open_win.cpp ${CMAKE_CURRENT_BINARY_DIR}/version.rc)
add_dependencies(Hourvane hook_import_lib)
set_target_properties(Hourvane PROPERTIES PREFIX "" SUFFIX ".asi")
hourvane_warnings(Hourvane)
target_link_options(Hourvane PRIVATE -static -static-libgcc -static-libstdc++ -s)
# The whole core: the C runtime's entry point reaches DllMain only by name.
target_link_libraries(Hourvane PRIVATE -Wl,--whole-archive hourvane_core -Wl,--no-whole-archive ${HOOK_IMPORT_LIB})

# hourvane.exe: the modder tool for Windows, from tools/.
add_subdirectory(tools)

# The release package: the plug-in, the tool, a sample settings file, the
# player's guide.
set(HOURVANE_ZIP ${PROJECT_SOURCE_DIR}/dist/Hourvane-${HOURVANE_VERSION}.zip)
set(PACKAGE_STAGE ${CMAKE_CURRENT_BINARY_DIR}/package)
add_custom_command(
  OUTPUT ${HOURVANE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PACKAGE_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGE_STAGE} ${PROJECT_SOURCE_DIR}/dist
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Hourvane> $<TARGET_FILE:hourvane_exe> ${PROJECT_SOURCE_DIR}/package/Hourvane.ini
          ${PROJECT_SOURCE_DIR}/package/README.txt ${PACKAGE_STAGE}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${HOURVANE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${PACKAGE_STAGE}
          ${CMAKE_COMMAND} -E tar cf ${HOURVANE_ZIP} --format=zip Hourvane.asi hourvane.exe Hourvane.ini README.txt
  DEPENDS Hourvane hourvane_exe ${PROJECT_SOURCE_DIR}/package/Hourvane.ini ${PROJECT_SOURCE_DIR}/package/README.txt
  COMMENT "Release package dist/Hourvane-${HOURVANE_VERSION}.zip")
add_custom_target(release_zip ALL DEPENDS ${HOURVANE_ZIP})

if(EXISTS ${PROJECT_SOURCE_DIR}/tests/wine/CMakeLists.txt)
  add_subdirectory(tests/wine)
endif()
