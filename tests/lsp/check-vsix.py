"""The VS Code extension's package, as vsce made it: the manifest names the
extension of editors/vscode/package.json, and the package holds the client,
its runtime dependency, the language server it carries and nothing of the
build's own tools.
Usage: check-vsix.py VSIX PACKAGE_JSON"""
import json
import re
import sys
import zipfile

vsix, manifest_path = sys.argv[1:3]
want = json.load(open(manifest_path))
passes = fails = 0


def check(ok, what):
    global passes, fails
    if ok:
        passes += 1
    else:
        fails += 1
        print("FAIL " + what)


with zipfile.ZipFile(vsix) as z:
    names = set(z.namelist())
    packaged = json.loads(z.read("extension/package.json"))
    vsixmanifest = z.read("extension.vsixmanifest").decode()

identity = re.search(r"<Identity [^>]*>", vsixmanifest)
check(identity is not None, "extension.vsixmanifest has no Identity")
identity = identity.group(0) if identity else ""
for attribute, value in (("Id", want["name"]), ("Version", want["version"]), ("Publisher", want["publisher"])):
    check(f'{attribute}="{value}"' in identity, f"Identity lacks {attribute}={value}: {identity}")
check(re.search(r'<Property Id="Microsoft.VisualStudio.Code.Engine" Value="\^1\.\d+\.\d+"', vsixmanifest) is not None,
      "the manifest names no VS Code engine")
check(packaged["main"] == "./extension.js" and "extension/extension.js" in names, "the entry point is not packaged")
check(packaged["activationEvents"] == want["activationEvents"], f"activation: {packaged['activationEvents']}")
check(packaged["contributes"] == want["contributes"], "the settings or languages differ")
check(packaged["dependencies"] == want["dependencies"], "the packaged dependencies differ")
check("devDependencies" not in packaged and "scripts" not in packaged, "the packaging tools are named in the manifest")
for server in ("bin/ordalint-lsp.js", "lib/run.js", "lib/worker.js", "lib/ordalint-lsp.js", "lib/ordalint-lsp.wasm"):
    check(f"extension/server/{server}" in names, f"the server's {server} is not packaged")
check("extension/node_modules/vscode-languageclient/lib/node/main.js" in names, "vscode-languageclient is not packaged")
check("extension/node_modules/vscode-languageserver-protocol/package.json" in names,
      "the client's own dependencies are not packaged")
check(not any(n.startswith("extension/node_modules/@vscode/vsce") for n in names), "the packager is packaged")
check(not any(n.endswith(".vsix") or n.endswith(".sh") for n in names), "a .vsix or a script is packaged")
check("extension/LICENSE.txt" in names and "extension/readme.md" in names, "licence or readme missing")
print(f"{passes} passed, {fails} failed")
sys.exit(1 if fails else 0)
