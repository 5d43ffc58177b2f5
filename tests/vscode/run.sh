#!/bin/sh
# The VS Code extension as web/build.sh packages it, unpacked:
#   run.sh activation VSIX    when and which server it starts (activation.test.mjs)
#   run.sh server VSIX ORDALINT_EACH EXAMPLES_DIR E2E_DIR
#                             the server it carries, under node, through the
#                             language server's protocol tests
# Exit status 77 (skipped) when node or python3 is missing, or the .vsix was
# not made (vsce not installed).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
test=$1
vsix=$2
shift 2
skip() { echo "skipped: $1"; exit 77; }
command -v node >/dev/null || skip "node is not installed"
command -v python3 >/dev/null || skip "python3 is not installed"
if [ ! -f "$vsix" ]; then
  command -v emcc >/dev/null || skip "emscripten is not installed, so the extension's server is not built"
  [ -x "$root/editors/vscode/node_modules/.bin/vsce" ] ||
    skip "the .vsix is not made without vsce (npm ci in editors/vscode)"
  echo "$vsix is not built: see the test web.build"
  exit 1
fi
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
python3 -m zipfile -e "$vsix" "$unpacked"
extension=$unpacked/extension
case $test in
  activation) node "$here/activation.test.mjs" "$extension" ;;
  server)
    [ -d "$root/node_modules/vscode-languageserver-protocol" ] || skip "the npm packages are not installed (npm ci)"
    # As the extension starts it, with node for VS Code's own.
    printf '#!/bin/sh\nELECTRON_RUN_AS_NODE=1 exec %s %s "$@"\n' "$(command -v node)" \
      "$extension/server/bin/ordalint-lsp.js" >"$unpacked/ordalint-lsp"
    chmod +x "$unpacked/ordalint-lsp"
    # More edits for the client that stops reading: Node's own memory (see there).
    ORDALINT_LSP_EDITS=500 node "$root/tests/lsp/protocol-test.mjs" "$unpacked/ordalint-lsp" "$@"
    ;;
  *) echo "unknown test $test" >&2; exit 2 ;;
esac
