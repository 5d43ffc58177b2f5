#!/bin/sh
# Runs one of the language server's client tests.
#   run.sh protocol ORDALINT_LSP ORDALINT_EACH EXAMPLES_DIR E2E_DIR
#   run.sh neovim|emacs ORDALINT_LSP ORDALINT_EACH FILE   FILE: a configuration with findings
#   run.sh vsix VSIX     the .vsix that web/build.sh packages with vsce
#   run.sh readme        the README and ordalint-lsp(1) show the configurations of editors/ as they are
#   run.sh helix         the Helix configuration, read as Helix reads it
# Exit status 77 (skipped) when the client is not installed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
test=$1
shift
skip() { echo "skipped: $1"; exit 77; }
# The lines of ordalint's findings and notes (the server publishes both),
# from ordalint-each's report (whose status is 1 for a file whose read
# stopped).
lines() {
  { "$1" --format json --notes "$2" || true; } | node -e '
    let s = ""; process.stdin.on("data", (d) => (s += d)).on("end", () =>
      console.log(JSON.parse(s)[0].findings.map((f) => f.line).join(" ")));'
}
# The npm package's server is there once web.build has made it, with emscripten.
case $test in
  protocol | neovim | emacs)
    [ -x "$1" ] || command -v emcc >/dev/null || skip "emscripten is not installed, so $1 is not built" ;;
esac
case $test in
  protocol)
    command -v node >/dev/null || skip "node is not installed"
    [ -d "$root/node_modules/vscode-languageserver-protocol" ] || skip "the npm packages are not installed (npm ci)"
    exec node "$here/protocol-test.mjs" "$@"
    ;;
  neovim)
    command -v nvim >/dev/null || skip "neovim is not installed"
    command -v node >/dev/null || skip "node is not installed"
    folder=$(mktemp -d)
    trap 'rm -rf "$folder"' EXIT
    PATH=$(cd "$(dirname "$1")" && pwd):$PATH ORDALINT_CONFIGURATION=$root/editors/neovim/ordalint.lua \
    ORDALINT_FILE=$3 ORDALINT_LINES=$(lines "$2" "$3") ORDALINT_FOLDER=$folder \
      timeout 120 nvim --headless -u NONE -i NONE -n -c "luafile $here/neovim-test.lua"
    exit $?
    ;;
  emacs)
    command -v emacs >/dev/null || skip "emacs is not installed"
    command -v node >/dev/null || skip "node is not installed"
    folder=$(mktemp -d)
    trap 'rm -rf "$folder"' EXIT
    PATH=$(cd "$(dirname "$1")" && pwd):$PATH ORDALINT_CONFIGURATION=$root/editors/emacs/ordalint.el \
    ORDALINT_FILE=$3 ORDALINT_LINES=$(lines "$2" "$3") ORDALINT_FOLDER=$folder \
      timeout 120 emacs -Q --batch -l "$here/emacs-test.el"
    exit $?
    ;;
  readme)
    command -v python3 >/dev/null || skip "python3 is not installed"
    exec python3 "$here/check-readme.py" "$root"
    ;;
  helix)
    # Helix is not in Debian: its configuration is read as Helix reads it.
    python3 -c 'import tomllib' 2>/dev/null || skip "python3 has no tomllib (Python 3.11 or later)"
    exec python3 "$here/check-helix.py" "$root/editors/helix/languages.toml"
    ;;
  vsix)
    command -v python3 >/dev/null || skip "python3 is not installed"
    if [ ! -f "$1" ]; then
      command -v emcc >/dev/null || skip "emscripten is not installed, so the extension's server is not built"
      [ -x "$root/editors/vscode/node_modules/.bin/vsce" ] ||
        skip "the .vsix is not made without vsce (npm ci in editors/vscode)"
      echo "$1 is not built: see the test web.build"
      exit 1
    fi
    exec python3 "$here/check-vsix.py" "$1" "$root/editors/vscode/package.json"
    ;;
esac
echo "unknown test $test" >&2
exit 2
