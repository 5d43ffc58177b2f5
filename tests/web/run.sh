#!/bin/sh
# Runs one of the web page's tests: on the build of web/build.sh,
#   run.sh e2e WEB_BUILD [--each ORDALINT_EACH] CASES_DIR...
#   run.sh browser WEB_BUILD ORDALINT EXAMPLES_DIR
# and on the sources alone,
#   run.sh unit      node's test runner on the page's code that needs no browser
#   run.sh lint      ESLint (npm's, pinned) on every JavaScript file
# Exit status 77 (skipped) when node, emscripten (and so the build), ESLint
# or, for the browser test, Chromium or playwright-core is missing.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
test=$1
if ! command -v node >/dev/null; then
  echo "skipped: node is not installed"
  exit 77
fi
case $test in
  unit) exec node --test "$here/unit.test.mjs" ;;
  lint)
    if [ ! -x "$root/node_modules/.bin/eslint" ]; then
      echo "skipped: ESLint is not installed (run npm ci at the top of the source tree)"
      exit 77
    fi
    cd "$root"
    exec node_modules/.bin/eslint --max-warnings 0 .
    ;;
esac
build=$2
shift 2
if [ ! -f "$build/site/ordalint.wasm" ]; then
  if ! command -v emcc >/dev/null; then
    echo "skipped: emscripten is not installed, so the page is not built"
    exit 77
  fi
  echo "the page is not built: see the test web.build"
  exit 1
fi
case $test in
  # Emscripten's loader would fetch the .wasm with node 20's fetch, which
  # cannot read files.
  e2e) exec node --no-experimental-fetch "$here/e2e-wasm.js" "$build" "$@" ;;
  browser) exec node "$here/browser-test.js" "$build/site" "$1" "$2" "$build/screenshot.png" ;;
esac
echo "unknown test $test" >&2
exit 2
