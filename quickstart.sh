#!/usr/bin/env bash
# Build helper: installs what is missing, then builds with the presets of
# CMakePresets.json (folders under out/build/) and
#   ./quickstart.sh example   validates the bundled example configuration
#   ./quickstart.sh test      runs every test, in a normal and in a sanitizer build,
#                             and the Windows build's under wine
#   ./quickstart.sh web       builds the web page and serves it on http://127.0.0.1:PORT/
#                             (PORT=8000 unless given: PORT=8080 ./quickstart.sh web)
set -euo pipefail
cd "$(dirname "$0")"

# What each step needs, as TOOL:PACKAGE: the Debian package is installed when
# the tool is not on PATH (a TOOL with a / is a file pattern that must match).
# The build's libraries are not listed: CMake's own search names them below.
# cmake recommends make, but recommendations are not installed.
build_tools=(cmake:cmake g++:g++ make:make)
# Every test runs: the tools the package, manual page, SARIF, quickfix (Vim),
# browser, baseline and editor tests need (Emacs's client is a package of
# its own); the JavaScript ones come from npm.
test_tools=(python3:python3 node:nodejs npm:npm emcc:emscripten chromium:chromium setfacl:acl lintian:lintian
  dpkg-shlibdeps:dpkg-dev git:git mandoc:mandoc vim:vim ninja:ninja-build nvim:neovim emacs:emacs-nox
  '/usr/share/emacs/site-lisp/elpa/eglot-*:elpa-eglot')
# The Windows build: MinGW-w64's compiler (posix threads) and a 64-bit wine
# to run its tests.
windows_tools=(x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix wine:wine)
web_tools=(emcc:emscripten python3:python3 npm:npm)

# Prints the package of each TOOL:PACKAGE whose tool is missing.
missing_packages() {
  local pair tool
  for pair; do
    tool=${pair%%:*}
    if [[ $tool == */* ]]; then
      compgen -G "$tool" >/dev/null || echo "${pair#*:}"
    else
      command -v "$tool" >/dev/null || echo "${pair#*:}"
    fi
  done
}

# Recommendations are left out: the build and the tests need none of them
# (wine's fonts and sound, chromium's desktop helpers), and they are most of
# what an install with them would bring.
install_packages() { # Debian package...
  [ $# -gt 0 ] || return 0
  if [ "$(id -u)" = 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$@"
  else
    echo "ordalint needs these Debian packages: $*" >&2
    echo "install them with: sudo apt-get install --no-install-recommends $*" >&2
    exit 1
  fi
}

# Without these CMake cannot even ask for the rest.
mapfile -t need_packages < <(missing_packages "${build_tools[@]}")
install_packages "${need_packages[@]}"
# The libraries: CMake's own search decides, as it does in the build.
cmake -S cmake/deps -B out/deps >/dev/null
mapfile -t need_packages < out/deps/missing-packages
install_packages "${need_packages[@]}"

# The presets name no generator: Ninja when there is one.
if [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then
  export CMAKE_GENERATOR=Ninja
fi

case "${1:-}" in
  example)
    cmake --workflow --preset program >/dev/null
    ./out/build/release/ordalint examples/config.plist
    ;;
  test)
    mapfile -t need_packages < <(missing_packages "${test_tools[@]}" "${windows_tools[@]}")
    install_packages "${need_packages[@]}"
    npm ci --no-audit --no-fund
    (cd editors/vscode && npm ci --no-audit --no-fund)
    cmake --workflow --preset release
    cmake --workflow --preset sanitize
    # After release: its Linux programs are what the Windows ones must match.
    cmake --workflow --preset windows
    ;;
  web)
    # The page's engine is built with Debian's emscripten; the page is then a
    # static folder, served here on this computer only.
    mapfile -t need_packages < <(missing_packages "${web_tools[@]}")
    install_packages "${need_packages[@]}"
    port=${PORT:-8000}
    case $port in
      '' | *[!0-9]*) echo "PORT must be a port number, not '$port'" >&2; exit 2 ;;
    esac
    # The editor's packages and esbuild, from the lock file.
    [ -d node_modules/esbuild ] || npm ci --no-audit --no-fund
    mkdir -p build
    web/build.sh build/web
    cd build/web/site
    # A port that is taken gets one line, not Python's traceback.
    exec python3 - "$port" <<'PY'
import http.server, sys
port = int(sys.argv[1])
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), http.server.SimpleHTTPRequestHandler)
except OSError as error:
    sys.exit(f"Cannot serve on 127.0.0.1 port {port}: {error.strerror}. Choose another port, for example: PORT={port + 1} ./quickstart.sh web")
print(f"The page is in build/web/site (and as one file, build/web/site/ordalint.html): serving it at http://127.0.0.1:{port}/ (Ctrl-C stops)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
    ;;
  *)
    echo "usage: $0 example|test|web" >&2
    exit 2
    ;;
esac
