#!/usr/bin/env bash
# Two builds of one commit, in two folders of different depth and under two
# umasks, give the same .deb bytes: no build path in the program, and every
# archive member dated at the last commit (or at SOURCE_DATE_EPOCH when set).
# The working tree's uncommitted changes are built too, on top of its commit.
# Usage: reproducible.sh CMAKE_COMMAND CPACK_COMMAND GENERATOR
cmake=$1
cpack=$2
generator=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if ! command -v git >/dev/null || ! git -C "$root" rev-parse --git-dir >/dev/null 2>&1 ||
  ! command -v dpkg-deb >/dev/null; then
  echo "skipped: needs git, a git checkout and dpkg-deb"
  echo "0 passed, 0 failed, 1 skipped"
  exit 77
fi
. "$here/testlib.sh"
unset SOURCE_DATE_EPOCH

commit=$(git -C "$root" rev-parse HEAD)
epoch=$(git -C "$root" log -1 --format=%ct)
copy() { # DIR: the commit, then the working tree's changes over it
  git clone -q --shared --no-checkout "$root" "$1" && git -C "$1" checkout -q --detach "$commit" || return 1
  (cd "$root" && git ls-files -z -m -o --exclude-standard | xargs -0 -r cp --parents -t "$1") || return 1
  (cd "$root" && git ls-files -z -d) | (cd "$1" && xargs -0 -r rm -f)
}
build() { # DIR UMASK
  (umask "$2" && copy "$1/src" &&
    "$cmake" -S "$1/src" -B "$1/build" -G "$generator" -DCMAKE_BUILD_TYPE=Release -DORDALINT_TESTS=OFF &&
    "$cmake" --build "$1/build" -j 4 &&
    "$cpack" -G DEB --config "$1/build/CPackConfig.cmake" -B "$1/out") >"$1.log" 2>&1 ||
    { fail "build in $1"; tail -n 30 "$1.log"; return 1; }
}
one=$tmp/1
two=$tmp/a-second-and-longer-folder
build "$one" 0022 && build "$two" 0002 || { echo "$passes passed, $fails failed"; exit 1; }
debs=("$one"/out/*.deb "$two"/out/*.deb)

if cmp -s "${debs[0]}" "${debs[1]}"; then
  pass
else
  fail "the two packages differ"
  cmp "$one/build/ordalint" "$two/build/ordalint"
  diff <(dpkg-deb -c "${debs[0]}") <(dpkg-deb -c "${debs[1]}")
fi
# The unstripped program names no folder of either build.
for dir in "$one" "$two"; do
  ! grep -q -F "$tmp" "$dir/build/ordalint" && pass || fail "$dir/build/ordalint holds a build path"
done

# Member times: SOURCE_DATE_EPOCH when given, else the last commit's.
times() { dpkg-deb --fsys-tarfile "$1" | TZ=UTC tar -tv --full-time | awk '{ print $4, $5 }' | sort -u; }
want=$(TZ=UTC date -d "@$epoch" '+%F %T')
got=$(times "${debs[0]}")
[ "$got" = "$want" ] && pass || fail "member times '$got' (want the commit's, $want)"
if SOURCE_DATE_EPOCH=1000000000 "$cpack" -G DEB --config "$two/build/CPackConfig.cmake" -B "$tmp/epoch" >"$tmp/log" 2>&1; then
  got=$(times "$tmp"/epoch/*.deb)
  [ "$got" = "2001-09-09 01:46:40" ] && pass || fail "with SOURCE_DATE_EPOCH set, member times '$got'"
else
  fail "cpack with SOURCE_DATE_EPOCH"
  cat "$tmp/log"
fi

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
