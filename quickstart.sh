#!/usr/bin/env bash
# Build helper: installs what is missing, then builds and
#   ./quickstart.sh example   validates the bundled example configuration
#   ./quickstart.sh test      runs every test, in a normal and in a sanitizer build
#   ./quickstart.sh web       builds the web page and serves it on http://127.0.0.1:8000/
set -euo pipefail
cd "$(dirname "$0")"

need_packages=()
[ -f /usr/include/b64/cdecode.h ] || need_packages+=(libb64-dev)
[ -f /usr/include/gtest/gtest.h ] || need_packages+=(libgtest-dev)
command -v cmake >/dev/null || need_packages+=(cmake)
command -v g++ >/dev/null || need_packages+=(g++)
if [ ${#need_packages[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${need_packages[@]}"
  else
    echo "ordalint needs these Debian packages: ${need_packages[*]}" >&2
    echo "install them with: sudo apt-get install ${need_packages[*]}" >&2
    exit 1
  fi
fi

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
jobs=$(nproc 2>/dev/null || echo 2)

build() { # folder, extra cmake arguments...
  local dir=$1; shift
  cmake -S . -B "$dir" "${generator[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
  example)
    build build -DCMAKE_BUILD_TYPE=Release
    ./build/ordalint examples/config.plist
    ;;
  test)
    build build -DCMAKE_BUILD_TYPE=Release
    ctest --test-dir build -j "$jobs" --output-on-failure --no-tests=error
    build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DORDALINT_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-sanitize -j "$jobs" --output-on-failure --no-tests=error
    ;;
  web)
    # The page's engine is built with Debian's emscripten; the page is then a
    # static folder, served here on this computer only.
    web_packages=()
    command -v emcc >/dev/null || web_packages+=(emscripten)
    command -v python3 >/dev/null || web_packages+=(python3)
    if [ ${#web_packages[@]} -gt 0 ]; then
      if [ "$(id -u)" = 0 ]; then
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y "${web_packages[@]}"
      else
        echo "the web page needs these Debian packages: ${web_packages[*]}" >&2
        echo "install them with: sudo apt-get install ${web_packages[*]}" >&2
        exit 1
      fi
    fi
    mkdir -p build
    web/build.sh build/web
    echo "The page is in build/web/site: serving it at http://127.0.0.1:8000/ (Ctrl-C stops)"
    cd build/web/site
    exec python3 -m http.server 8000 --bind 127.0.0.1
    ;;
  *)
    echo "usage: $0 example|test|web" >&2
    exit 2
    ;;
esac
