#!/usr/bin/env bash
# The Debian package from `cpack -G DEB`: its control fields and its files
# (dpkg-deb -I, dpkg-deb -c), and the packaged programs run once unpacked.
# Usage: deb.sh CPACK_COMMAND CPACK_CONFIG PROJECT_VERSION
cpack=$1
config=$2
version=$3
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v dpkg-deb >/dev/null; then
  echo "skipped: dpkg-deb is not installed (Debian package dpkg)"
  echo "0 passed, 0 failed, 1 skipped"
  exit 77
fi
. "$here/testlib.sh"

if ! "$cpack" -G DEB --config "$config" -B "$tmp/out" >"$tmp/log" 2>&1; then
  echo "FAIL cpack -G DEB"
  cat "$tmp/log"
  echo "0 passed, 1 failed"
  exit 1
fi
arch=$(dpkg --print-architecture 2>/dev/null || dpkg-deb --print-architecture 2>/dev/null)
deb=$tmp/out/ordalint_${version}_$arch.deb
[ -f "$deb" ] && pass || { fail "no $(basename "$deb") among: $(ls "$tmp/out")"; deb=$(ls "$tmp"/out/*.deb | head -1); }

field() { dpkg-deb -f "$deb" "$1"; }
checks=(
  "Package|ordalint"
  "Version|$version"
  "Architecture|$arch"
  "Maintainer|ordalint maintainers <ordalint@users.noreply.invalid>"
  "Section|utils"
  "Description|validator for UEFI boot loader configuration files"
)
for entry in "${checks[@]}"; do
  name=${entry%%|*} want=${entry#*|}
  got=$(field "$name" | head -1)
  [ "$got" = "$want" ] && pass || fail "$name: '$got' (want '$want')"
done
# The long description follows the summary.
[ "$(field Description | wc -l)" -gt 2 ] && pass || fail "Description has no long text"
# Someone who tries ordalint --help learns where the options are.
description=$(field Description | tr -s ' \n' '  ')
grep -q 'ordalint takes one path and no options\. ordalint-each is the command for options, folders and fixes (ordalint-each --help' <<<"$description" &&
  pass || fail "Description does not lead to ordalint-each and its --help: $description"
# The programs decode Base64 themselves: libb64 is a dependency of the tests,
# not of the package.
depends=$(field Depends)
! grep -q 'libb64' <<<"$depends" && pass || fail "Depends names libb64: $depends"
grep -Eq '(^|, )libc6( |,|$)' <<<"$depends" && pass || fail "Depends lacks libc6: $depends"
dpkg-deb -I "$deb" >"$tmp/info" 2>&1 && grep -q ' control ' "$tmp/info" && pass || fail "dpkg-deb -I"

# Files and their modes: "MODE OWNER PATH" for everything but directories.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort -k3 >"$tmp/files"
sort -k3 >"$tmp/want" <<'EOF'
-rwxr-xr-x root/root ./usr/bin/ordalint
-rwxr-xr-x root/root ./usr/bin/ordalint-each
-rwxr-xr-x root/root ./usr/bin/ordalint-lsp
-rw-r--r-- root/root ./usr/share/doc/ordalint/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/ordalint/copyright
-rw-r--r-- root/root ./usr/share/man/man1/ordalint.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/ordalint-each.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/ordalint-lsp.1.gz
-rw-r--r-- root/root ./usr/share/ordalint/ordalint-problem-matcher.json
EOF
diff -u "$tmp/want" "$tmp/files" >/dev/null && pass || { fail "package files"; diff -u "$tmp/want" "$tmp/files"; }

# Unpacked, the (stripped) programs still work and the man page is readable.
dpkg-deb -x "$deb" "$tmp/root"
out=$("$tmp/root/usr/bin/ordalint" "$here/fixtures/clean.plist" 2>&1)
[ "$out" = "Your plist looks so wonderful. Well done!" ] && pass || fail "packaged ordalint: $out"
out=$(cd "$here/fixtures" && env -u ORDALINT "$tmp/root/usr/bin/ordalint-each" findings.plist 2>&1 | head -1)
[ "$out" = "findings.plist: Error: Expecting an integer between 0 and 255 for tag '/ACPI/ResetValue:7'." ] &&
  pass || fail "packaged ordalint-each: $out"
out=$("$tmp/root/usr/bin/ordalint-lsp" --version 2>&1)
[ "$out" = "ordalint-lsp $version" ] && pass || fail "packaged ordalint-lsp: $out"
gzip -dc "$tmp/root/usr/share/man/man1/ordalint.1.gz" | grep -q '^\.SH EXIT STATUS' && pass || fail "packaged man page"
# The changelog's latest entry is this version; the copyright file gives
# ordalint's licence for all its files.
top=$(gzip -dc "$tmp/root/usr/share/doc/ordalint/changelog.gz" | head -1)
[[ $top == "ordalint ($version) "* ]] && pass || fail "changelog starts with: $top"
doc=$tmp/root/usr/share/doc/ordalint/copyright
grep -qx 'Files: \*' "$doc" && grep -qx 'License: Expat' "$doc" && pass || fail "copyright file lacks the licence"

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
