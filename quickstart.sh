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

install_packages() { # [--no-install-recommends] Debian package...
  if [ "$(id -u)" = 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "$@"
  else
    echo "ordalint needs these Debian packages: $*" >&2
    echo "install them with: sudo apt-get install $*" >&2
    exit 1
  fi
}

# Without these CMake cannot even ask for the rest.
need_packages=()
command -v cmake >/dev/null || need_packages+=(cmake)
command -v g++ >/dev/null || need_packages+=(g++)
[ ${#need_packages[@]} -eq 0 ] || install_packages "${need_packages[@]}"
# The libraries: CMake's own search decides, as it does in the build.
cmake -S cmake/deps -B out/deps >/dev/null
mapfile -t need_packages < out/deps/missing-packages
[ ${#need_packages[@]} -eq 0 ] || install_packages "${need_packages[@]}"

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
    # Every test runs: the tools the package, manual page, SARIF, quickfix
    # (Vim), browser, ACL and baseline tests need are installed too, and the
    # JavaScript ones come from npm.
    test_packages=()
    for tool in python3:python3 node:nodejs npm:npm emcc:emscripten chromium:chromium setfacl:acl \
        lintian:lintian dpkg-shlibdeps:dpkg-dev git:git mandoc:mandoc vim:vim ninja:ninja-build \
        nvim:neovim emacs:emacs-nox; do
      command -v "${tool%%:*}" >/dev/null || test_packages+=("${tool#*:}")
    done
    # The language server's editor tests: Emacs's client is a package of its own.
    ls -d /usr/share/emacs/site-lisp/elpa/eglot-* >/dev/null 2>&1 || test_packages+=(elpa-eglot)
    [ ${#test_packages[@]} -eq 0 ] || install_packages "${test_packages[@]}"
    # The Windows build: MinGW-w64's compiler (posix threads) and a 64-bit
    # wine to run its tests; wine's recommendations (fonts, sound, graphics)
    # are not needed for programs of the console.
    windows_packages=()
    for tool in x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix wine:wine; do
      command -v "${tool%%:*}" >/dev/null || windows_packages+=("${tool#*:}")
    done
    [ ${#windows_packages[@]} -eq 0 ] || install_packages --no-install-recommends "${windows_packages[@]}"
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
    web_packages=()
    command -v emcc >/dev/null || web_packages+=(emscripten)
    command -v python3 >/dev/null || web_packages+=(python3)
    [ ${#web_packages[@]} -eq 0 ] || install_packages "${web_packages[@]}"
    port=${PORT:-8000}
    case $port in
      '' | *[!0-9]*) echo "PORT must be a port number, not '$port'" >&2; exit 2 ;;
    esac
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
