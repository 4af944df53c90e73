#!/usr/bin/env bash
# Builds the browser build's libraries with Debian's emscripten, from Debian's source packages.
#
#   tools/web/build-deps.sh [-jN] PREFIX
#
# Idempotent: a step whose recipe (source version, flags, our patches) is unchanged since it last
# finished is skipped, so a second run takes a second. N defaults to min(nproc, 6); the jobs
# count is not part of a recipe. Nothing is downloaded but Debian's source packages (apt-get
# source); no emscripten port is used.
#
# What PREFIX holds when this finishes (the contract the browser build's CMake relies on):
#   PREFIX/deps.cmake        include() it from a CMake project configured with emcmake (or the
#                            toolchain file /usr/share/emscripten/cmake/Modules/Platform/
#                            Emscripten.cmake). It sets
#     GW_WEB_PREFIX               PREFIX
#     GW_WEB_INCLUDE_DIR          PREFIX/include (sqlite3.h, glm/ and nlohmann/ are found here)
#     GW_WEB_BULLET_INCLUDE_DIR   PREFIX/include/bullet (btBulletDynamicsCommon.h)
#     GW_WEB_BULLET_LIBS          lib/libBulletDynamics.a lib/libBulletCollision.a
#                                 lib/libLinearMath.a (full paths, in link order)
#     GW_WEB_SDL2_INCLUDE_DIR     PREFIX/include/SDL2 (SDL.h)
#     GW_WEB_SDL2_LIBS            lib/libSDL2.a (full path)
#     GW_WEB_SDL2_JS_FUNCS        $autoResumeAudioContext;$dynCall: JS functions SDL calls, which
#                                 gw_web::sdl2 asks emcc to include
#     GW_WEB_SQLITE_INCLUDE_DIR   PREFIX/include
#     GW_WEB_SQLITE_LIB           lib/libsqlite3.a (full path)
#     GW_WEB_IMGUI_DIR            PREFIX/imgui (imgui.h, core .cpp; backends/ holds
#                                 imgui_impl_sdl.* and imgui_impl_opengl3*)
#     GW_WEB_IMGUI_SOURCES        the core and the two backends' .cpp files (full paths)
#     GW_WEB_IMGUI_INCLUDE_DIRS   GW_WEB_IMGUI_DIR and GW_WEB_IMGUI_DIR/backends
#     GW_WEB_NODE_PATH            what emcc's own JS tools need on NODE_PATH (/usr/share/nodejs)
#   and these imported targets (their include directories are SYSTEM, as imported ones are):
#     gw_web::bullet  gw_web::sdl2  gw_web::sqlite3  gw_web::openal  gw_web::headers (glm, json)
#   gw_web::openal is emscripten's built-in OpenAL (-lopenal, no port).
#   PREFIX/include/{bullet,SDL2}/, PREFIX/include/sqlite3.h, PREFIX/lib/*.a, PREFIX/imgui/
#   PREFIX/include/glm and PREFIX/include/nlohmann are links to Debian's headers in /usr/include.
#   PREFIX/src (Debian's sources), PREFIX/build (build trees), PREFIX/stamps (what is done).
#
# emcc runs acorn from Debian's node-acorn at link time (-O1 and above): NODE_PATH must hold
# /usr/share/nodejs, which this script sets for its own runs; whoever links with emcc sets it too.
set -euo pipefail
# The whole script is one function, read before it runs: editing the file during a run (a
# checkout of another branch) cannot change what the run does.
# shellcheck disable=SC2317 # (it takes the functions defined inside main for unreachable code)
main() {

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
jobs=$(nproc)
((jobs > 6)) && jobs=6
if [[ ${1:-} == -j* ]]; then
  jobs=${1#-j}
  shift
fi
if [[ $# -ne 1 || ! $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [-jN] PREFIX" >&2
  exit 2
fi
mkdir -p "$1"
prefix=$(cd "$1" && pwd)
src=$prefix/src
build=$prefix/build
stamps=$prefix/stamps
mkdir -p "$src" "$build" "$stamps" "$prefix/include" "$prefix/lib"

export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
opt=-O2
started=$SECONDS

log() { printf 'build-deps: %s\n' "$*" >&2; }
die() {
  printf 'build-deps: %s\n' "$*" >&2
  exit 1
}

# ---- the machine: deb-src entries and the tools -------------------------------------------------

# What the build runs: the toolchain, apt-get source, and the native tools that generate SQLite's
# amalgamation (a C compiler and tclsh), plus the header-only libraries.
tool_packages=(emscripten node-acorn nodejs dpkg-dev cmake ninja-build make gcc libc6-dev tcl
  patch libglm-dev nlohmann-json3-dev)
source_packages=(bullet libsdl2 sqlite3 imgui)
src_list=/etc/apt/sources.list.d/groundwork-deb-src.sources

# Writes a deb-src stanza for every deb stanza of the machine's own deb822 file (same URIs,
# suites, components and key).
write_deb_src() {
  local main=/etc/apt/sources.list.d/debian.sources
  [[ -r $main ]] || die "no $main to copy the suites from; add deb-src entries by hand"
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
    /(^|\n)Types:[^\n]*deb/ {
      out = ""
      n = split($0, lines, "\n")
      for (i = 1; i <= n; i++) {
        if (lines[i] ~ /^#/) continue
        if (lines[i] ~ /^Types:/) lines[i] = "Types: deb-src"
        out = out lines[i] "\n"
      }
      printf "%s\n", out
    }' "$main" >"$src_list.tmp"
  mv "$src_list.tmp" "$src_list"
}

missing_packages() {
  local p
  for p in "${tool_packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

# Whether apt knows a version of every source package we build (deb-src entries and their lists).
sources_known() {
  local pkg
  for pkg in "${source_packages[@]}"; do
    [[ -n $(apt-cache showsrc "$pkg" 2>/dev/null | awk '/^Version:/ { print $2; exit }') ]] ||
      return 1
  done
}

ensure_machine() {
  local missing updated=0
  mapfile -t missing < <(missing_packages)
  if ((${#missing[@]})); then
    ((EUID == 0)) ||
      die "missing packages; run: sudo apt-get install --no-install-recommends ${missing[*]}"
    log "apt-get update; installing ${missing[*]}"
    apt-get update -qq
    updated=1
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  command -v emcc >/dev/null || die "emcc not found after installing emscripten"
  sources_known && return 0
  ((EUID == 0)) || die "apt knows none of the source packages ${source_packages[*]};
as root, add $src_list (Types: deb-src, with the URIs, Suites, Components and Signed-By of
/etc/apt/sources.list.d/debian.sources) and run apt-get update"
  if [[ ! -f $src_list ]]; then
    log "adding deb-src entries for the machine's suites: $src_list"
    write_deb_src
    updated=0
  fi
  if ((!updated)); then
    log "apt-get update"
    apt-get update -qq
  fi
  sources_known || die "apt-cache showsrc finds none of ${source_packages[*]} after adding $src_list"
}

# ---- steps --------------------------------------------------------------------------------------

# A step is done when its stamp holds the same recipe string as now.
done_already() { [[ -f $stamps/$1 && $(cat "$stamps/$1") == "$2" ]]; }
mark_done() { printf '%s' "$2" >"$stamps/$1"; }

# Our patches for a source package, in order, one a line (none: nothing).
patches_of() { find "$here/patches/$1" -maxdepth 1 -name '*.patch' 2>/dev/null | sort; }
patches_hash() {
  local files
  mapfile -t files < <(patches_of "$1")
  ((${#files[@]})) || return 0
  cat "${files[@]}" | sha256sum | cut -c1-16
}

# The newest version of a source package that the lists offer.
source_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -V -r | sed -n 1p
}

# Fetches and unpacks a source package into src/NAME (Debian's patches applied by dpkg-source,
# then ours from tools/web/patches/NAME/). Prints the unpacked directory.
fetch_source() {
  local pkg=$1 version upstream dir recipe dsc p
  version=$(source_version "$pkg")
  [[ -n $version ]] || die "apt-cache showsrc $pkg found nothing (deb-src entries, apt-get update?)"
  dir=$src/$pkg
  recipe="$pkg $version $(patches_hash "$pkg")"
  if done_already "src-$pkg" "$recipe" && [[ -d $dir ]]; then
    echo "$dir"
    return
  fi
  log "apt-get source $pkg=$version"
  # As root, apt downloads as its _apt user, which cannot write into PREFIX (it warns and
  # downloads as root after all); ask for root at once.
  local sandbox=()
  ((EUID == 0)) && sandbox=(-o APT::Sandbox::User=root)
  (cd "$src" && apt-get source -qq "${sandbox[@]}" --download-only "$pkg=$version" >/dev/null)
  upstream=${version#*:}
  dsc=$src/${pkg}_${upstream}.dsc
  [[ -f $dsc ]] || die "apt-get source left no $dsc"
  rm -rf "$dir"
  # apt checked the files against the archive's signed index; dpkg-source has no keyring to
  # check the .dsc's own signature with.
  (cd "$src" && dpkg-source --no-check -x "$dsc" "$dir" >/dev/null)
  while read -r p; do
    log "patching $pkg: $(basename "$p")"
    patch -d "$dir" -p1 --quiet <"$p"
  done < <(patches_of "$pkg")
  mark_done "src-$pkg" "$recipe"
  echo "$dir"
}

build_bullet() {
  local dir b recipe flags
  dir=$(fetch_source bullet)
  b=$build/bullet
  flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=$opt -DNDEBUG"
    "-DCMAKE_CXX_FLAGS_RELEASE=$opt -DNDEBUG" -DBUILD_SHARED_LIBS=OFF
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF
    -DBUILD_UNIT_TESTS=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBULLET2_MULTITHREADING=OFF -DINSTALL_LIBS=OFF)
  recipe="$(cat "$stamps/src-bullet") ${flags[*]}"
  if done_already bullet "$recipe"; then
    log "bullet: up to date"
    return
  fi
  log "bullet: building"
  rm -rf "$b"
  emcmake cmake -S "$dir" -B "$b" -G Ninja "${flags[@]}" >"$b.configure.log" 2>&1 ||
    die "bullet: configure failed, see $b.configure.log"
  cmake --build "$b" -j "$jobs" --target BulletDynamics BulletCollision LinearMath \
    >"$b.build.log" 2>&1 || die "bullet: build failed, see $b.build.log"
  local lib inc=$prefix/include/bullet
  for lib in BulletDynamics BulletCollision LinearMath; do
    cp "$b/src/$lib/lib$lib.a" "$prefix/lib/"
  done
  rm -rf "$inc"
  mkdir -p "$inc"
  cp "$dir/src/btBulletCollisionCommon.h" "$dir/src/btBulletDynamicsCommon.h" "$inc/"
  (cd "$dir/src" && find LinearMath BulletCollision BulletDynamics -name '*.h' \
    -exec cp --parents {} "$inc/" \;)
  mark_done bullet "$recipe"
}

# SDL's configure runs some 300 checks, each an emcc compile and link: three minutes, one process
# at a time. It runs in the background (sdl2_configure &) while Bullet and SQLite build, and
# sdl2_build then waits for it.
sdl2_flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=$opt -DNDEBUG"
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_HIDAPI=OFF -DSDL_DISKAUDIO=OFF
  -DSDL_VIDEO=ON -DSDL_EVENTS=ON -DSDL_JOYSTICK=ON -DSDL_AUDIO=ON -DSDL_SENSOR=ON
  -DSDL_TIMERS=ON -DSDL_OPENGLES=ON -DSDL_HAPTIC=OFF -DSDL_POWER=OFF
  -DSDL_CCACHE=OFF "-DCMAKE_INSTALL_PREFIX=$prefix" -DCMAKE_INSTALL_LIBDIR=lib)
sdl2_recipe() { echo "$(cat "$stamps/src-libsdl2") ${sdl2_flags[*]}"; }

# The emscripten back ends for video (WebGL through EGL and GLES), events, joystick (gamepads)
# and audio; no threads (SDL's generic fallback), no HIDAPI, no shared library; and not through
# ccache, which SDL's build would use where it finds one (the other libraries do not either).
sdl2_configure() {
  local b=$build/sdl2
  rm -rf "$b" "$prefix/include/SDL2"
  emcmake cmake -S "$src/libsdl2" -B "$b" -G Ninja "${sdl2_flags[@]}" >"$b.configure.log" 2>&1 ||
    die "sdl2: configure failed, see $b.configure.log"
}

sdl2_build() {
  local b=$build/sdl2
  cmake --build "$b" -j "$jobs" >"$b.build.log" 2>&1 || die "sdl2: build failed, see $b.build.log"
  cmake --install "$b" >"$b.install.log" 2>&1 || die "sdl2: install failed, see $b.install.log"
  mark_done sdl2 "$(sdl2_recipe)"
}

build_sqlite() {
  local dir b recipe defines
  dir=$(fetch_source sqlite3)
  b=$build/sqlite3
  defines=(-DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0)
  recipe="$(cat "$stamps/src-sqlite3") $opt ${defines[*]}"
  if done_already sqlite3 "$recipe"; then
    log "sqlite3: up to date"
    return
  fi
  log "sqlite3: generating the amalgamation (native tools), compiling it with emcc"
  rm -rf "$b"
  mkdir -p "$b"
  (cd "$b" && "$dir/configure" --disable-tcl --disable-readline --disable-load-extension \
    >configure.log 2>&1 && make -j "$jobs" sqlite3.c >amalgamation.log 2>&1) ||
    die "sqlite3: generating the amalgamation failed, see $b/*.log"
  emcc "$opt" "${defines[@]}" -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"
  mark_done sqlite3 "$recipe"
}

imgui_files=(imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp
  imgui.h imgui_internal.h imconfig.h imstb_rectpack.h imstb_textedit.h imstb_truetype.h
  LICENSE.txt backends/imgui_impl_sdl.cpp backends/imgui_impl_sdl.h
  backends/imgui_impl_opengl3.cpp backends/imgui_impl_opengl3.h
  backends/imgui_impl_opengl3_loader.h)

install_imgui() {
  local dir recipe out=$prefix/imgui
  dir=$(fetch_source imgui)
  recipe="$(cat "$stamps/src-imgui") ${imgui_files[*]}"
  if done_already imgui "$recipe"; then
    log "imgui: up to date"
    return
  fi
  log "imgui: copying its sources to $out"
  rm -rf "$out"
  mkdir -p "$out/backends"
  (cd "$dir" && cp --parents "${imgui_files[@]}" "$out/")
  mark_done imgui "$recipe"
}

link_headers() {
  local h
  for h in glm nlohmann; do
    [[ -d /usr/include/$h ]] || die "/usr/include/$h missing (libglm-dev, nlohmann-json3-dev)"
    ln -sfn "/usr/include/$h" "$prefix/include/$h"
  done
}

write_cmake() {
  local f=$prefix/deps.cmake
  cat >"$f.tmp" <<EOF
# Written by tools/web/build-deps.sh: the browser build's libraries, built with emscripten.
set(GW_WEB_PREFIX "$prefix")
set(GW_WEB_INCLUDE_DIR "$prefix/include")
set(GW_WEB_NODE_PATH "/usr/share/nodejs")
set(GW_WEB_BULLET_INCLUDE_DIR "$prefix/include/bullet")
set(GW_WEB_BULLET_LIBS "$prefix/lib/libBulletDynamics.a;$prefix/lib/libBulletCollision.a;$prefix/lib/libLinearMath.a")
set(GW_WEB_SDL2_INCLUDE_DIR "$prefix/include/SDL2")
set(GW_WEB_SDL2_LIBS "$prefix/lib/libSDL2.a")
# JS library functions SDL's code calls (emscripten includes them only for its own SDL port).
set(GW_WEB_SDL2_JS_FUNCS "\$autoResumeAudioContext;\$dynCall")
set(GW_WEB_SQLITE_INCLUDE_DIR "$prefix/include")
set(GW_WEB_SQLITE_LIB "$prefix/lib/libsqlite3.a")
set(GW_WEB_IMGUI_DIR "$prefix/imgui")
set(GW_WEB_IMGUI_INCLUDE_DIRS "$prefix/imgui;$prefix/imgui/backends")
set(GW_WEB_IMGUI_SOURCES
  "$prefix/imgui/imgui.cpp"
  "$prefix/imgui/imgui_draw.cpp"
  "$prefix/imgui/imgui_tables.cpp"
  "$prefix/imgui/imgui_widgets.cpp"
  "$prefix/imgui/imgui_demo.cpp"
  "$prefix/imgui/backends/imgui_impl_sdl.cpp"
  "$prefix/imgui/backends/imgui_impl_opengl3.cpp")

if(NOT TARGET gw_web::bullet)
  foreach(lib LinearMath BulletCollision BulletDynamics)
    add_library(gw_web::\${lib} STATIC IMPORTED)
    set_target_properties(gw_web::\${lib} PROPERTIES
      IMPORTED_LOCATION "$prefix/lib/lib\${lib}.a"
      INTERFACE_INCLUDE_DIRECTORIES "$prefix/include/bullet")
  endforeach()
  set_target_properties(gw_web::BulletCollision PROPERTIES INTERFACE_LINK_LIBRARIES gw_web::LinearMath)
  set_target_properties(gw_web::BulletDynamics PROPERTIES INTERFACE_LINK_LIBRARIES gw_web::BulletCollision)
  add_library(gw_web::bullet INTERFACE IMPORTED)
  set_target_properties(gw_web::bullet PROPERTIES INTERFACE_LINK_LIBRARIES gw_web::BulletDynamics)

  add_library(gw_web::sdl2 STATIC IMPORTED)
  set_target_properties(gw_web::sdl2 PROPERTIES
    IMPORTED_LOCATION "$prefix/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "$prefix/include/SDL2"
    # SDL's audio back end calls these two JS functions; emscripten adds them for its own SDL
    # port, so an SDL of our own asks for them. (Read from a file: CMake's Ninja generator
    # mangles a '$' in a link option.)
    INTERFACE_LINK_OPTIONS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@$prefix/sdl2-js-funcs.json")

  add_library(gw_web::sqlite3 STATIC IMPORTED)
  set_target_properties(gw_web::sqlite3 PROPERTIES
    IMPORTED_LOCATION "$prefix/lib/libsqlite3.a"
    INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")

  # Emscripten's own OpenAL (its JS library), not a port: nothing is fetched.
  add_library(gw_web::openal INTERFACE IMPORTED)
  set_target_properties(gw_web::openal PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")

  # glm and nlohmann-json, header-only, from Debian's packages (linked into PREFIX/include so
  # that /usr/include itself never comes on the include path).
  add_library(gw_web::headers INTERFACE IMPORTED)
  set_target_properties(gw_web::headers PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
EOF
  # Rewritten only when it changes: a project that includes it configures again when it does.
  if cmp -s "$f.tmp" "$f"; then rm "$f.tmp"; else mv "$f.tmp" "$f"; fi
  local j=$prefix/sdl2-js-funcs.json
  # shellcheck disable=SC2016 # the names start with a '$'
  [[ -f $j ]] || printf '["$autoResumeAudioContext", "$dynCall"]\n' >"$j"
}

# Runs a step and says how long it took.
timed() {
  local t=$SECONDS
  "$@"
  log "$1: $((SECONDS - t)) s"
}

timed ensure_machine
log "emcc: $(emcc --version | head -n1); jobs: $jobs; prefix: $prefix"
for pkg in "${source_packages[@]}"; do
  fetch_source "$pkg" >/dev/null
done
# A run that stops early (a failed step, Ctrl-C) ends the background configure and its children.
kill_tree() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do kill_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
sdl2_pid=
trap '[[ -n $sdl2_pid ]] && kill_tree "$sdl2_pid"' EXIT
trap 'exit 130' INT TERM
if done_already sdl2 "$(sdl2_recipe)"; then
  log "sdl2: up to date"
else
  log "sdl2: configuring (in the background)"
  sdl2_configure &
  sdl2_pid=$!
fi
timed build_bullet
timed build_sqlite
timed install_imgui
if [[ -n $sdl2_pid ]]; then
  t=$SECONDS
  wait "$sdl2_pid" || {
    sdl2_pid=
    exit 1
  }
  sdl2_pid=
  log "sdl2: configured (waited $((SECONDS - t)) s for it); building"
  timed sdl2_build
fi
link_headers
write_cmake
# The check runs again only when a library or the check itself changed.
check_recipe="$(cat "$stamps"/bullet "$stamps"/sdl2 "$stamps"/sqlite3 "$stamps"/imgui \
  "$prefix/deps.cmake" "$here/check-deps.sh" "$here"/check/* | sha256sum | cut -c1-16)"
if done_already check "$check_recipe"; then
  log "check: up to date"
else
  log "checking: each library linked into a small program, run under node"
  timed "$here/check-deps.sh" "-j$jobs" "$prefix"
  mark_done check "$check_recipe"
fi
log "done in $((SECONDS - started)) s: $prefix/deps.cmake"
}

main "$@"
exit
