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
# The browser's Bullet and Debian's native one (the desktop build's) move the same world alike.
# The native side needs g++ and libbullet-dev; without them the comparison is skipped.
if command -v g++ >/dev/null && [[ -f /usr/include/bullet/btBulletDynamicsCommon.h ]]; then
  g++ -O2 -I/usr/include/bullet "$here/check/bullet_agree.cpp" -o "$b/bullet_agree_native" \
    -lBulletDynamics -lBulletCollision -lLinearMath
  "$b/bullet_agree_native" >"$b/bullet_agree.native.txt"
  (cd "$b" && node --no-experimental-fetch bullet_agree.js) >"$b/bullet_agree.web.txt"
  # The largest distance between a body's two end positions; 0.1 mm is the most allowed.
  if ! paste "$b/bullet_agree.native.txt" "$b/bullet_agree.web.txt" | awk '
      NF != 6 { bad = 1 }
      { d = sqrt(($1 - $4) ^ 2 + ($2 - $5) ^ 2 + ($3 - $6) ^ 2); if (d > max) max = d; n++ }
      END {
        printf "bullet: %d bodies after 10 s, browser against native: at most %.3g m apart\n", n, max
        exit (bad || n != 13 || max > 1e-4)
      }'; then
    echo "check-deps: the browser's Bullet moves bodies unlike the native one" >&2
    failed=1
  fi
else
  echo "check-deps: no g++ or libbullet-dev: the browser's Bullet is not compared with the native one"
fi

# SDL's audio calls these JS functions; they are in the program only if deps.cmake asked for them.
for f in autoResumeAudioContext dynCall; do
  if ! grep -q "function $f(" "$b/sdl_imgui_check.js"; then
    echo "check-deps: sdl_imgui_check.js lacks the JS function $f that SDL's audio calls" >&2
    failed=1
  fi
done
exit $failed
