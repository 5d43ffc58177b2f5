#!/usr/bin/env bash
# ordalint-each over folders and lists of paths: a folder given is searched
# for config.plist in any letter case (and the names --include matches), in
# the order of the names' bytes, past hidden files and folders and links to
# folders; a folder with nothing to check, or that cannot be read, is a
# usage error; --files-from reads paths a line each, from a file or
# standard input, in UTF-8 (with or without a byte-order mark) or UTF-16.
# Usage: folders.sh ORDALINT_EACH_BINARY
each=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/testlib.sh"
cd "$tmp" || exit 2
clean=$root/tests/integration/fixtures/clean.plist

# A tree of clean files: each is one line of the text report.
mkdir -p tree/EFI/CLOVER tree/EFI/OC tree/a/deep/er tree/.git tree/._x tree/z
for f in EFI/CLOVER/config.plist EFI/OC/CONFIG.PLIST a/deep/er/Config.plist a/config.plist.bak a/deep/other.plist \
  .git/config.plist ._x/config.plist a/._config.plist z/x.plist config.plist; do
  cp "$clean" "tree/$f"
done
ln -s ../EFI tree/a/link
ln -s ../EFI/CLOVER/config.plist tree/a/config.plist
mkdir empty plain dangling
ln -s nowhere dangling/config.plist
cp "$clean" plain/other.plist

# checked ARGS...: the paths the text report names, one a line, and the
# status after them; standard input from $input.
input=/dev/null
checked() {
  "$each" "$@" <"$input" 2>err | sed 's/: Your plist looks so wonderful. Well done!$//'
  echo "status ${PIPESTATUS[0]}"
}
lines() { printf '%s\n' "$@"; }

cases=(
  "a folder|tree|tree/EFI/CLOVER/config.plist tree/EFI/OC/CONFIG.PLIST tree/a/config.plist tree/a/deep/er/Config.plist tree/config.plist|0"
  "its end written with a slash|tree/a/|tree/a/config.plist tree/a/deep/er/Config.plist|0"
  "with --include|--include *.PLIST tree/a|tree/a/config.plist tree/a/deep/er/Config.plist tree/a/deep/other.plist|0"
  "two --include|--include o*.plist --include *.bak tree/a|tree/a/config.plist tree/a/config.plist.bak tree/a/deep/er/Config.plist tree/a/deep/other.plist|0"
  "a folder among files|--include x.plist plain/other.plist tree/z|plain/other.plist tree/z/x.plist|0"
  "a link to a folder, named|tree/a/link/OC|tree/a/link/OC/CONFIG.PLIST|0"
  "a hidden folder, named|tree/.git|tree/.git/config.plist|0"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name args want rc <<<"$c"
  read -r -a words <<<"$args"
  read -r -a files <<<"$want"
  got=$(set -f; checked "${words[@]}")
  [ "$got" = "$(lines "${files[@]}" "status $rc")" ] && [ ! -s err ] && pass ||
    { fail "$name: $(echo $got)"; cat err; }
done
# A link that leads nowhere is a file of that name, which cannot be checked.
got=$(checked dangling)
[ "$got" = "status 1" ] && [ "$(cat err)" = "dangling/config.plist: Cannot stat file 'dangling/config.plist'" ] && pass ||
  fail "a link that leads nowhere: $got $(cat err)"
# From within the folder: the names below it.
got=$(cd tree/EFI && checked .)
[ "$got" = "$(lines CLOVER/config.plist OC/CONFIG.PLIST "status 0")" ] && pass || fail "the folder '.': $(echo $got)"

# Nothing to check is an error, before any file is checked.
errors=(
  "empty|empty|ordalint-each: no file named config.plist (in any letter case) in the folder 'empty' or below it (--include GLOB widens the search)"
  "nothing named so|tree/z|ordalint-each: no file named config.plist (in any letter case) in the folder 'tree/z' or below it (--include GLOB widens the search)"
  "nothing matching|--include *.bak plain tree/a|ordalint-each: no file named config.plist (in any letter case) or matching --include in the folder 'plain' or below it"
  "an --include of a path|--include a/*.plist tree|ordalint-each: --include: 'a/*.plist' holds a folder; it takes a file name pattern, such as '*.plist'"
  "an empty --include|--include= tree|ordalint-each: --include needs a file name pattern, such as '*.plist'"
)
for c in "${errors[@]}"; do
  IFS='|' read -r name args want <<<"$c"
  read -r -a words <<<"$args"
  got=$(set -f; checked "${words[@]}")
  [ "$got" = "status 2" ] && [ "$(cat err)" = "$want" ] && pass || { fail "$name: $(echo $got)"; cat err; }
done
# A folder that cannot be read (root reads any).
if [ "$(id -u)" != 0 ]; then
  mkdir -p locked/inner
  chmod 000 locked/inner
  got=$(checked locked)
  [ "$got" = "status 2" ] && grep -q "^ordalint-each: cannot read the folder 'locked/inner': Permission denied$" err &&
    pass || fail "a folder that cannot be read: $got $(cat err)"
  chmod 755 locked/inner
fi

# --include's patterns, matched against names in any ASCII letter case; the
# names in the order of their bytes (capitals first).
mkdir globs
names=(a.plist B.PLIST c.xml 'd[1].plist' e-f.plist g.PList.bak hh.plist)
for n in "${names[@]}"; do cp "$clean" "globs/$n"; done
globs=(
  "*.plist|B.PLIST a.plist d[1].plist e-f.plist hh.plist"
  "?.plist|B.PLIST a.plist"
  "[ab].plist|B.PLIST a.plist"
  "[!ab]*.plist|d[1].plist e-f.plist hh.plist"
  "[a-c]*|B.PLIST a.plist c.xml"
  "*[]]*|d[1].plist"
  "d[1*|d[1].plist"
  "*-*|e-f.plist"
  "*.plist*|B.PLIST a.plist d[1].plist e-f.plist g.PList.bak hh.plist"
  "h*h.plist|hh.plist"
)
for c in "${globs[@]}"; do
  IFS='|' read -r pattern want <<<"$c"
  read -r -a files <<<"$want"
  got=$(set -f; checked --include "$pattern" globs)
  [ "$got" = "$(lines "${files[@]/#/globs/}" "status 0")" ] && pass || fail "--include '$pattern': $(echo $got)"
done

# Lists: a path a line, the command line's paths first; empty lines and a
# carriage return before the line feed do not count; a folder in a list is
# searched; "-" in a list is a file of that name.
printf 'plain/other.plist\r\n\ntree/a/\n-\n' >list.txt
want=$(lines tree/z/x.plist plain/other.plist tree/a/config.plist tree/a/deep/er/Config.plist "status 1")
got=$(checked --include x.plist --files-from list.txt tree/z)
[ "$got" = "$want" ] && [ "$(cat err)" = "./-: Cannot stat file './-'" ] && pass || fail "a list: $(echo $got) $(cat err)"
input=list.txt
got=$(checked --include x.plist --files-from - tree/z)
input=/dev/null
[ "$got" = "$want" ] && pass || fail "a list on standard input: $(echo $got)"
got=$(cat list.txt | (input=/dev/stdin; checked --include=x.plist --files-from=/dev/stdin tree/z))
[ "$got" = "$want" ] && pass || fail "a list from a pipe: $(echo $got)"
# Windows' editors and PowerShell write UTF-8 with a byte-order mark, or UTF-16.
printf '\xef\xbb\xbfplain/other.plist\r\n' >bom.txt
printf '\xff\xfep\0l\0a\0i\0n\0/\0o\0t\0h\0e\0r\0.\0p\0l\0i\0s\0t\0\r\0\n\0' >utf16.txt
for list in bom.txt utf16.txt; do
  got=$(checked --files-from "$list")
  [ "$got" = "$(lines plain/other.plist "status 0")" ] && pass || fail "a list in $list: $(echo $got)"
done
# Many paths, more than a Windows command line holds.
for i in $(seq 1 3000); do echo "plain/other.plist"; done >many.txt
[ "$("$each" --files-from many.txt | grep -c '^plain/other.plist: Your plist')" = 3000 ] && pass || fail "3000 paths in a list"
list_errors=(
  "a missing list|--files-from missing.txt|ordalint-each: --files-from: cannot open 'missing.txt': No such file or directory"
  "standard input twice|--files-from - -|ordalint-each: standard input ('-') can be read only once"
  "a list without its name|--files-from|ordalint-each: --files-from needs a file, or '-' for standard input"
  "a list that names nothing|--files-from empty.txt|ordalint-each: no path given (see ordalint-each --help)"
)
: >empty.txt
for c in "${list_errors[@]}"; do
  IFS='|' read -r name args want <<<"$c"
  read -r -a words <<<"$args"
  got=$(checked "${words[@]}")
  [ "$got" = "status 2" ] && [ "$(cat err)" = "$want" ] && pass || { fail "$name: $(echo $got)"; cat err; }
done

# Found files are fixed like named ones.
mkdir -p fixing/EFI
cp "$root/examples/config-with-findings.plist" fixing/EFI/config.plist
"$each" --diff fixing >diff.out 2>&1
[ "$?" = 1 ] && head -1 diff.out | grep -qx -- '--- fixing/EFI/config.plist' && pass || fail "--diff of a folder: $(head -2 diff.out)"

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
