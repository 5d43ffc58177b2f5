#!/bin/sh
# Runs one of the language server's client tests.
#   run.sh protocol ORDALINT_LSP ORDALINT_EACH EXAMPLES_DIR E2E_DIR
#   run.sh neovim|emacs ORDALINT_LSP ORDALINT_EACH FILE
#   run.sh vsix VSIX     the .vsix that web/build.sh packages with vsce
#   run.sh readme        the README shows the configurations of editors/ as they are
# Exit status 77 (skipped) when the client is not installed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
test=$1
shift
skip() { echo "skipped: $1"; exit 77; }
# The lines of ordalint's findings, from ordalint-each's report (whose
# status is 1 for a file whose read stopped).
lines() {
  { "$1" --format json "$2" || true; } | node -e '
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
    PATH=$(dirname "$1"):$PATH ORDALINT_CONFIGURATION=$root/editors/neovim/ordalint.lua \
    ORDALINT_FILE=$3 ORDALINT_LINES=$(lines "$2" "$3") \
      exec timeout 60 nvim --headless -u NONE -i NONE -n -c "luafile $here/neovim-test.lua"
    ;;
  emacs)
    command -v emacs >/dev/null || skip "emacs is not installed"
    command -v node >/dev/null || skip "node is not installed"
    PATH=$(dirname "$1"):$PATH ORDALINT_CONFIGURATION=$root/editors/emacs/ordalint.el \
    ORDALINT_FILE=$3 ORDALINT_LINES=$(lines "$2" "$3") \
      exec timeout 60 emacs -Q --batch -l "$here/emacs-test.el"
    ;;
  readme)
    # The editor tests load these files: the README must give them unchanged.
    fails=0
    for file in editors/neovim/ordalint.lua editors/emacs/ordalint.el editors/helix/languages.toml; do
      if python3 -c 'import sys; sys.exit(open(sys.argv[2]).read() not in open(sys.argv[1]).read())' \
          "$root/README.md" "$root/$file"; then
        echo "ok: README shows $file"
      else
        echo "FAIL README does not show $file as it is"
        fails=$((fails + 1))
      fi
    done
    echo "$((3 - fails)) passed, $fails failed"
    [ "$fails" = 0 ]
    exit $?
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
