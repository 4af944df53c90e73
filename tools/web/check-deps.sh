#!/usr/bin/env bash
# Links a small program against each library in PREFIX (through PREFIX/deps.cmake, as the browser
# build does) and runs it under node: a Bullet world step, SDL's events, ImGui's frame, SQLite in
# memory, emscripten's OpenAL.
#
#   tools/web/check-deps.sh [-jN] PREFIX
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
jobs=2
if [[ ${1:-} == -j* ]]; then
  jobs=${1#-j}
  shift
fi
[[ $# -eq 1 ]] || {
  echo "usage: $0 [-jN] PREFIX" >&2
  exit 2
}
prefix=$(cd "$1" && pwd)
[[ -f $prefix/deps.cmake ]] || {
  echo "check-deps: no $prefix/deps.cmake; run build-deps.sh first" >&2
  exit 1
}
# emcc's JS optimiser needs acorn, which Debian keeps in its shared node module folder.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
b=$prefix/build/check
emcmake cmake -S "$here/check" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DGW_WEB_PREFIX=$prefix" >"$b.configure.log" 2>&1 || {
  echo "check-deps: configure failed, see $b.configure.log" >&2
  exit 1
}
cmake --build "$b" -j "$jobs" >"$b.build.log" 2>&1 || {
  echo "check-deps: build failed, see $b.build.log" >&2
  tail -n 20 "$b.build.log" >&2
  exit 1
}
# Node 18 and later have fetch(), which emscripten 3.1.6's loader then uses for the .wasm file
# path and fails on; without it the loader reads the file.
failed=0
for p in bullet_check sqlite_check openal_check sdl_imgui_check; do
  if ! (cd "$b" && node --no-experimental-fetch "$p.js"); then
    echo "check-deps: $p FAILED" >&2
    failed=1
  fi
done
# SDL's audio calls these JS functions; they are in the program only if deps.cmake asked for them.
for f in autoResumeAudioContext dynCall; do
  if ! grep -q "function $f(" "$b/sdl_imgui_check.js"; then
    echo "check-deps: sdl_imgui_check.js lacks the JS function $f that SDL's audio calls" >&2
    failed=1
  fi
done
exit $failed
