#!/usr/bin/env bash
# The Windows package: cpack makes ordalint-VERSION-win64.zip, which holds
# the programs, the README and the licence in one folder, and the programs
# taken out of it run.
# Usage: zip.sh CPACK CPACK_CONFIG VERSION WINE PROGRAM...
cpack=$1
config=$2
version=$3
wine=$4
shift 4
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/integration/testlib.sh"
"$cpack" --config "$config" -G ZIP -B "$tmp/package" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; exit 1; }
name=ordalint-$version-win64
zip=$tmp/package/$name.zip
[ -f "$zip" ] && pass || fail "no $name.zip: $(ls "$tmp/package")"
want=$( (for program in "$@"; do echo "$name/$program.exe"; done; echo "$name/LICENSE"; echo "$name/README.md") | sort)
got=$(cd "$tmp" && cmake -E tar tf "$zip" | grep -v '/$' | sort)
[ "$got" = "$want" ] && pass || { fail "contents"; diff <(echo "$want") <(echo "$got"); }
mkdir "$tmp/unpacked"
(cd "$tmp/unpacked" && cmake -E tar xf "$zip") || fail "unpacking"
cmp -s "$tmp/unpacked/$name/LICENSE" "$root/LICENSE" && pass || fail "LICENSE differs"
out=$(cd "$root/examples" && $wine "$tmp/unpacked/$name/ordalint.exe" config.plist)
[ "$out" = "Your plist looks so wonderful. Well done!" ] && pass || fail "the unpacked ordalint.exe: $out"
echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
