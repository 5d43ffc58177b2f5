#!/usr/bin/env python3
"""Reads editors/helix/languages.toml as Helix 23.10 reads a user's
languages.toml, and checks which files it gives ordalint-lsp.

Helix is not packaged for Debian 12, so this stands in for it: the keys
Helix accepts (it refuses a language with an unknown key), the merge of a
user's [[language]] with Helix's own of the same name (which replaces that
language's servers), and the choice of a file's language by glob on its
whole path (a glob not starting with "/" or "*/" gets "*/" in front; case
counts), before its extension.
"""
import fnmatch
import os
import sys
import tomllib

LANGUAGE_KEYS = {
    "name", "language-id", "scope", "file-types", "shebangs", "roots", "comment-token",
    "block-comment-tokens", "auto-format", "formatter", "diagnostic-severity", "grammar",
    "injection-regex", "language-servers", "indent", "debugger", "auto-pairs", "rulers",
    "text-width", "soft-wrap", "workspace-lsp-roots", "persistent-diagnostic-sources",
}
SERVER_KEYS = {"command", "args", "config", "timeout", "environment", "required-root-patterns"}

# (path, whether ordalint-lsp gets it)
FILES = [
    ("/home/user/EFI/BOOT/config.plist", True),
    ("/home/user/EFI/BOOT/CONFIG.PLIST", True),
    ("/Volumes/EFI/Config.plist", True),
    ("/home/user/project/pom.xml", False),
    ("/home/user/App.app/Contents/Info.plist", False),
    ("/home/user/myconfig.plist", False),
    ("/home/user/config.plist.bak", False),
    ("/home/user/config.xml", False),
]

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def matches(file_type, path):
    if isinstance(file_type, str):
        return os.path.splitext(path)[1] == "." + file_type
    glob = file_type["glob"]
    if not glob.startswith("/") and not glob.startswith("*/"):
        glob = "*/" + glob
    return fnmatch.fnmatchcase(path, glob)


def language_of(languages, path):
    for kind in ("glob", "extension"):
        for language in languages:
            for file_type in language.get("file-types", []):
                if (kind == "glob") == isinstance(file_type, dict) and matches(file_type, path):
                    return language
    return None


with open(sys.argv[1], "rb") as file:
    try:
        toml = tomllib.load(file)
    except tomllib.TOMLDecodeError as error:
        print(f"FAIL {sys.argv[1]}: {error}")
        sys.exit(1)

check(set(toml) <= {"language", "language-server", "use-grammars"}, f"top-level keys {sorted(toml)}")
server = toml.get("language-server", {}).get("ordalint", {})
check(server.get("command") == "ordalint-lsp", f"language-server.ordalint.command is {server.get('command')!r}")
check(set(server) <= SERVER_KEYS, f"language-server.ordalint has keys {sorted(set(server) - SERVER_KEYS)}")

languages = toml.get("language", [])
for language in languages:
    name = language.get("name")
    # A user's language of a name Helix has replaces that language's servers.
    check(name != "xml", "a [[language]] named xml takes XML files' other servers away")
    check(set(language) <= LANGUAGE_KEYS, f"language {name}: unknown keys {sorted(set(language) - LANGUAGE_KEYS)}")
    for file_type in language.get("file-types", []):
        check(isinstance(file_type, str) or (isinstance(file_type, dict) and set(file_type) == {"glob"}),
              f"language {name}: file type {file_type!r}")
ours = [language for language in languages if "ordalint" in language.get("language-servers", [])]
check(len(ours) == 1, f"{len(ours)} languages use ordalint")
if len(ours) == 1:
    # A language of its own needs what Helix's own languages have; its
    # grammar and its id for the server default to its name.
    name = ours[0].get("name")
    check(all(key in ours[0] for key in ("name", "scope", "file-types")), f"language {name}: name, scope or file-types missing")
    check(ours[0].get("grammar", name) == "xml", f"language {name} is not read with XML's grammar")
    check(ours[0].get("language-id", name) == "xml", f"language {name} is not sent to the server as xml")

for path, checked in FILES:
    language = language_of(languages, path)
    got = language is not None and "ordalint" in language.get("language-servers", [])
    check(got == checked, f"{path}: ordalint-lsp {'gets' if got else 'does not get'} it")

for failure in failures:
    print("FAIL " + failure)
print(f"helix: {len(FILES)} paths, {len(failures)} failed")
sys.exit(bool(failures))
