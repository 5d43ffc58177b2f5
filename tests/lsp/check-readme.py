#!/usr/bin/env python3
"""The editor tests load the configurations of editors/: the README and the
server's manual page (in roff's escapes) must show them unchanged.
Usage: check-readme.py ROOT"""
import sys

root = sys.argv[1]
FILES = ("editors/neovim/ordalint.lua", "editors/emacs/ordalint.el", "editors/helix/languages.toml")


def roff(text):
    lines = []
    for line in text.splitlines():
        line = line.replace("\\", "\\e").replace("-", "\\-").replace("'", "\\(aq").replace("`", "\\(ga")
        lines.append("\\&" + line if line[:1] in (".", "'") else line)
    return "\n".join(lines) + "\n"


# Where each is shown, and how a text is written there.
shown_in = {
    "README": (open(f"{root}/README.md").read(), lambda text: text),
    "ordalint-lsp.1": (open(f"{root}/man/ordalint-lsp.1").read(), roff),
}
fails = 0
for file in FILES:
    text = open(f"{root}/{file}").read()
    for where, (document, written) in shown_in.items():
        if written(text) in document:
            print(f"ok: {where} shows {file}")
        else:
            print(f"FAIL {where} does not show {file} as it is")
            fails += 1
print(f"{len(FILES) * len(shown_in) - fails} passed, {fails} failed")
sys.exit(bool(fails))
