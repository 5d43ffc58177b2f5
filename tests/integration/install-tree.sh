#!/usr/bin/env bash
# `cmake --install` of a build tree: exactly the expected files, all below the
# prefix (also under DESTDIR), and the installed programs work from there.
# Usage: install-tree.sh CMAKE_COMMAND BUILD_DIR
cmake=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/testlib.sh"

expected_files() { # PREFIX
  printf '%s\n' "$1/bin/ordalint" "$1/bin/ordalint-each" "$1/bin/ordalint-lsp" \
    "$1/share/man/man1/ordalint-each.1$manext" "$1/share/man/man1/ordalint.1$manext" \
    "$1/share/man/man1/ordalint-lsp.1$manext" \
    "$1/share/ordalint/ordalint-problem-matcher.json" \
    "$1/share/doc/ordalint/changelog$manext" "$1/share/doc/ordalint/copyright" | sort
}
manext=.gz
command -v gzip >/dev/null || manext=

prefix=$tmp/prefix
if "$cmake" --install "$build" --prefix "$prefix" >"$tmp/log" 2>&1; then
  pass
else
  fail "cmake --install --prefix"
  cat "$tmp/log"
fi
(cd "$prefix" 2>/dev/null && find . -type f -o -type l) | sed "s|^\.|$prefix|" | sort >"$tmp/found"
expected_files "$prefix" >"$tmp/want"
diff -u "$tmp/want" "$tmp/found" >/dev/null && pass || { fail "installed files"; diff -u "$tmp/want" "$tmp/found"; }
# The manifest lists everything installed anywhere: none of it may lie outside.
sort "$build/install_manifest.txt" >"$tmp/manifest"
diff -u "$tmp/want" "$tmp/manifest" >/dev/null && pass || { fail "install manifest"; diff -u "$tmp/want" "$tmp/manifest"; }

for prog in ordalint ordalint-each ordalint-lsp; do
  [ -x "$prefix/bin/$prog" ] && pass || fail "$prog is not executable"
done
for page in ordalint.1 ordalint-each.1 ordalint-lsp.1; do
  installed=$prefix/share/man/man1/$page$manext
  if [ -n "$manext" ]; then gzip -dc "$installed" >"$tmp/page"; else cp "$installed" "$tmp/page"; fi
  cmp -s "$tmp/page" "$root/man/$page" && pass || fail "installed $page differs from man/$page"
done
cmp -s "$prefix/share/ordalint/ordalint-problem-matcher.json" "$root/.github/ordalint-problem-matcher.json" &&
  pass || fail "installed problem matcher differs"

out=$("$prefix/bin/ordalint" "$here/fixtures/clean.plist" 2>&1)
[ "$out" = "Your plist looks so wonderful. Well done!" ] && pass || fail "installed ordalint: $out"
# The installed wrapper runs the ordalint beside it, with none on PATH.
mkdir "$tmp/tools"
for tool in awk mktemp dirname rm; do ln -s "$(command -v "$tool")" "$tmp/tools/$tool"; done
out=$(cd "$here/fixtures" && env -u ORDALINT PATH="$tmp/tools" "$prefix/bin/ordalint-each" --strict clean.plist 2>&1)
[ "$out" = "clean.plist: Your plist looks so wonderful. Well done!" ] && pass || fail "installed ordalint-each: $out"
out=$("$prefix/bin/ordalint-lsp" --version 2>&1)
[[ $out == "ordalint-lsp "* ]] && pass || fail "installed ordalint-lsp: $out"
if command -v man >/dev/null; then
  MANPATH=$prefix/share/man MANWIDTH=80 man ordalint 2>/dev/null | grep -q 'EXIT STATUS' && pass ||
    fail "man cannot find the installed page"
fi

# DESTDIR staging, as distributions package it: all under DESTDIR/usr.
if DESTDIR=$tmp/stage "$cmake" --install "$build" --prefix /usr >"$tmp/log" 2>&1; then
  (cd "$tmp/stage" && find . -type f -o -type l) | sed "s|^\.||" | sort >"$tmp/found"
  expected_files /usr >"$tmp/want"
  diff -u "$tmp/want" "$tmp/found" >/dev/null && pass || { fail "DESTDIR files"; diff -u "$tmp/want" "$tmp/found"; }
else
  fail "cmake --install with DESTDIR"
  cat "$tmp/log"
fi

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
