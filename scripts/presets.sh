# Sourced by build.sh and test.sh: configuring and building a CMake preset,
# each timed for the summary.

# configure PRESET [CMAKE ARGS...]: a build folder made by another generator
# (earlier versions used Makefiles) is configured afresh; its other contents
# (the Wine prefix of build/windows) stay.
configure() {
  local preset=$1
  shift
  local cache=build/$preset/CMakeCache.txt
  if [[ -f $cache ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    rm -rf "$cache" "build/$preset/CMakeFiles"
  fi
  cmake --preset "$preset" "$@" >/dev/null
}

# stage NAME COMMAND...: runs the command; how long it took is noted in
# the file $HOURVANE_TIMES names (test.sh's summary), if it names one.
stage() {
  local name=$1 started=$SECONDS
  shift
  local status=0
  "$@" || status=$?
  [[ -z ${HOURVANE_TIMES:-} ]] || echo "$name: $((SECONDS - started)) s" >>"$HOURVANE_TIMES"
  return "$status"
}

# build PRESET: builds it on every core, timed.
build() {
  stage "build $1" cmake --build --preset "$1" -j "$(nproc)"
}
