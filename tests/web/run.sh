#!/bin/sh
# Runs one of the web page's tests on the build of web/build.sh.
#   run.sh e2e WEB_BUILD [--each ORDALINT_EACH] CASES_DIR...
#   run.sh browser WEB_BUILD ORDALINT EXAMPLES_DIR
# Exit status 77 (skipped) when node, emscripten (and so the build) or, for
# the browser test, Chromium or playwright-core is missing.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
test=$1
build=$2
shift 2
if ! command -v node >/dev/null; then
  echo "skipped: node is not installed"
  exit 77
fi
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
  e2e) exec node --no-experimental-fetch "$here/e2e-wasm.js" "$build/site" "$@" ;;
  browser) exec node "$here/browser-test.js" "$build/site" "$1" "$2" "$build/screenshot.png" ;;
esac
echo "unknown test $test" >&2
exit 2
