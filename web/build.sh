#!/bin/sh
# Builds the web page into BUILD_DIR/site: the engine with emscripten (its
# own configure, apart from the native build), and the page's files with the
# editor bundled by esbuild (npm's, from the lock file: npm ci at the top of
# the source tree). Builds too the three programs for Node.js,
# packed by npm into BUILD_DIR/npm/ordalint-VERSION.tgz, and the VS Code
# extension carrying the language server, BUILD_DIR/vscode/ordalint-VERSION.vsix
# (vsce: npm ci in editors/vscode). Exit status 77 when emscripten is missing.
#   web/build.sh BUILD_DIR
set -eu
web=$(cd "$(dirname "$0")" && pwd)
build=$1
if ! command -v emcmake >/dev/null || ! command -v emcc >/dev/null; then
  echo "skipped: emscripten is not installed (Debian package emscripten)"
  exit 77
fi
# Debian's emscripten runs its tools with the system node, which finds
# Debian's JavaScript packages (acorn for the optimizer) only there.
if [ -z "${NODE_PATH:-}" ] && [ -d /usr/share/nodejs ]; then
  export NODE_PATH=/usr/share/nodejs
fi
generator=
command -v ninja >/dev/null && generator="-G Ninja"
if [ ! -f "$build/CMakeCache.txt" ]; then
  # shellcheck disable=SC2086
  emcmake cmake -S "$web" -B "$build" $generator -DCMAKE_BUILD_TYPE=Release >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
fi
cmake --build "$build" -j "${WEB_JOBS:-4}"
