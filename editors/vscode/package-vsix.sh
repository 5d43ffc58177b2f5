#!/bin/sh
# Packages the extension with the server it carries into VSIX, by vsce: the
# extension's files, its runtime dependencies from node_modules (npm ci in
# editors/vscode first), and the npm package's ordalint-lsp (its launcher and
# lib/) under server/. Says so, and makes nothing, when vsce is not installed.
#   package-vsix.sh NPM_PACKAGE_DIR STAGE_DIR VSIX VERSION
set -eu
here=$(cd "$(dirname "$0")" && pwd)
package=$1
stage=$2
vsix=$3
version=$4
if [ ! -x "$here/node_modules/.bin/vsce" ]; then
  echo "skipped $(basename "$vsix"): vsce is not installed (npm ci in editors/vscode)"
  exit 0
fi
rm -rf "$stage"
mkdir -p "$stage/server/bin" "$stage/server/lib" "$(dirname "$vsix")"
cp "$here/extension.js" "$here/README.md" "$here/LICENSE" "$stage/"
# The manifest as it is, less what only packaging uses; its version is the
# project's.
node -e '
  const [from, version] = process.argv.slice(1);
  const manifest = JSON.parse(require("fs").readFileSync(from, "utf8"));
  if (manifest.version !== version) {
    console.error(`editors/vscode/package.json has version ${manifest.version}, the project ${version}`);
    process.exit(1);
  }
  delete manifest.devDependencies;
  delete manifest.scripts;
  process.stdout.write(JSON.stringify(manifest, null, 2) + "\n");
' "$here/package.json" "$version" >"$stage/package.json"
cp "$package/bin/ordalint-lsp.js" "$stage/server/bin/"
cp "$package/lib/run.js" "$package/lib/worker.js" "$package/lib/ordalint-lsp.js" "$package/lib/ordalint-lsp.wasm" \
  "$stage/server/lib/"
# The runtime dependencies as npm lists them; each folder at the top of
# node_modules brings the ones nested in it.
(cd "$here" && npm ls --omit=dev --all --parseable) | while read -r dir; do
  relative=${dir#"$here"/}
  case $relative in
    node_modules/@*/*/node_modules/* | node_modules/[!@]*/node_modules/*) continue ;;
    node_modules/*) mkdir -p "$stage/$(dirname "$relative")" && cp -R "$dir" "$stage/$relative" ;;
  esac
done
# What the dependencies carry for their builders only.
printf '%s\n' '**/*.d.ts' '**/*.map' >"$stage/.vscodeignore"
# vsce's output (its advice to bundle the dependencies) shown on a failure only.
if ! (cd "$stage" && "$here/node_modules/.bin/vsce" package --allow-missing-repository --out "$vsix" </dev/null \
    >"$stage.log" 2>&1); then
  cat "$stage.log"
  exit 1
fi
