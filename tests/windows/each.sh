#!/usr/bin/env bash
# The Windows programs against the Linux ones, byte for byte: ordalint-each's
# cases of tests/integration/each.sh that apply on Windows (odd paths, every
# format, the same report whatever -j, version and usage, Ctrl-C), with paths
# whose names are not ASCII, for ordalint too; folders, lists of paths, the
# rules explained, --fix - and SARIF's URIs of Windows paths.
# Usage: each.sh ORDALINT ORDALINT_EACH LINUX_ORDALINT LINUX_ORDALINT_EACH
#   (the Windows programs as commands that run them, e.g. through wine)
bin=$(realpath "$1")
each=$(realpath "$2")
linux_bin=$(realpath "$3")
linux_each=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$root/tests/integration/testlib.sh"
for program in "$linux_bin" "$linux_each"; do
  [ -x "$program" ] || { echo "FAIL no Linux program $program to compare with: build the release preset first"; exit 1; }
done

# same NAME ARGS...: both ordalint-each programs, same stdout, stderr, status;
# standard input from $input. The Windows output is first passed through
# the sed script $windows_paths, if any (a folder's files are named with
# '\' there).
input=/dev/null
windows_paths=
same() {
  local name=$1
  shift
  "$each" "$@" >win.out 2>win.err <"$input"
  local rc=$?
  # wine's own connection to its server can drop (seen once on a loaded
  # machine): that run says nothing of the program, and is made again.
  if grep -q '^wine client error' win.err; then
    "$each" "$@" >win.out 2>win.err <"$input"
    rc=$?
  fi
  if [ -n "$windows_paths" ]; then
    sed -i "$windows_paths" win.out
    sed -i "$windows_paths" win.err
  fi
  "$linux_each" "$@" >linux.out 2>linux.err <"$input"
  local want=$?
  if [ "$rc" = "$want" ] && cmp -s win.out linux.out && cmp -s win.err linux.err; then
    pass
  else
    fail "$name: status $rc (Linux $want)"
    diff linux.out win.out | head -5
    diff linux.err win.err | head -5
  fi
}

cd "$tmp" || exit 2
cp "$root/tests/integration/fixtures/findings.plist" 'a b.plist'
cp "$root/tests/integration/fixtures/broken.plist" '100%.plist'
printf '<dict>\n<key>K\xff\n"\\</key><true/>\n<key>a,b:c%%\r</key><true/>\n</dict>\n' >odd-keys.plist
mkdir dir Größe
cp "$root/tests/integration/fixtures/findings.plist" Größe/конфиг.plist
cp "$root/tests/integration/fixtures/clean.plist" 'Größe/日本語 ✓.plist'
# Beyond the first 65536 code points: two UTF-16 units.
cp "$root/tests/integration/fixtures/broken.plist" 'Größe/𝄞🙂.plist'
paths=('a b.plist' '100%.plist' odd-keys.plist missing - Größe/конфиг.plist 'Größe/日本語 ✓.plist' 'Größe/𝄞🙂.plist'
  Größe/нет.plist "$root/examples/config-with-findings.plist")

# ordalint on each path; the names that are not ASCII reach the file system
# as themselves.
for p in "${paths[@]}"; do
  "$bin" "$p" >win.out 2>win.err </dev/null
  rc=$?
  if grep -q '^wine client error' win.err; then # as in same
    "$bin" "$p" >win.out 2>win.err </dev/null
    rc=$?
  fi
  "$linux_bin" "$p" >linux.out 2>linux.err </dev/null
  want=$?
  [ "$rc" = "$want" ] && cmp -s win.out linux.out && cmp -s win.err linux.err && pass ||
    { fail "ordalint '$p': status $rc (Linux $want)"; diff linux.out win.out | head -5; diff linux.err win.err | head -5; }
done
grep -q '^Warning: ' linux.out 2>/dev/null || "$linux_bin" Größe/конфиг.plist | grep -q '^Warning: ' && pass ||
  fail "the fixture behind a name that is not ASCII has no finding to show"

for format in text json sarif github; do
  # An absolute path of Linux is from the root of wine's drive Z:.
  [ "$format" = sarif ] && windows_paths='s|"file:///Z:/|"file:///|g'
  same "$format over odd paths" --format "$format" "${paths[@]}"
  same "$format with hints" --format "$format" --hints "${paths[@]}"
  windows_paths=
done
same "strict" --strict "${paths[@]}"

# The same report whatever the number of jobs, in argument order, and the
# Linux one.
many=("$root"/tests/e2e/*.plist "$root"/fuzz/corpus/* "${paths[@]}")
for format in text json; do
  same "$format of the e2e cases and the fuzz corpus, -j 1" -j 1 --format "$format" "${many[@]}"
  same "$format of the e2e cases and the fuzz corpus, -j 8" -j 8 --format "$format" "${many[@]}"
done

same version --version
same -V -V
same help --help
same schema --schema
same "--list-rules" --list-rules
same "--explain" --explain unknown-key
same "--summary and --statistics" --summary --statistics "${paths[@]}"

# Folders and lists: the same files, named with '\' below a folder; a list
# of more paths than a Windows command line holds (32,767 characters).
windows_paths='s|\\|/|g'
ln -s . Größe/loop
same "a folder" --include '*.plist' Größe
printf 'Größe\r\na b.plist\r\n' >folders.txt
same "a folder in a list" --files-from folders.txt --include '*.plist'
windows_paths=
for i in $(seq 1 600); do echo "Größe/конфиг.plist"; echo "$root/examples/config-with-findings.plist"; done >list.txt
same "a list of 1200 paths" --format gnu --files-from list.txt
[ "$(grep -c '^Größe/конфиг.plist:8:' win.out)" = 600 ] && pass || fail "a list of 1200 paths: $(wc -l <win.out) lines"
input=list.txt
same "a list on standard input" --files-from -
input=/dev/null

# --fix - and --diff -: the fixed text on standard output, as on Linux.
input=$root/examples/config-with-findings.plist
same "--fix -" --fix -
same "--diff -" --diff --stdin-filename x.plist -
input=/dev/null

# SARIF's URIs of Windows paths: relative with '/', or from the drive.
here_win=Z:$(pwd | tr / '\\')
"$each" --format sarif 'Größe\конфиг.plist' "$here_win\a b.plist" "Z:$(echo "$root" | tr / '\\')\examples\config-with-findings.plist" \
  >win.out 2>/dev/null
python3 - win.out "$root" <<'EOF' && pass || fail "SARIF URIs of Windows paths"
import json, sys, urllib.parse
log = json.load(open(sys.argv[1], encoding="utf-8"))
uris = [r["locations"][0]["physicalLocation"]["artifactLocation"]["uri"] for r in log["runs"][0]["results"]]
want = [urllib.parse.quote("Größe/конфиг.plist"), "a%20b.plist", "file:///Z:" + urllib.parse.quote(sys.argv[2]) + "/examples/config-with-findings.plist"]
got = list(dict.fromkeys(uris))
assert got == want, (got, want)
EOF
for args in "-j 0 x.plist" "-j x x.plist" "-j" "--format" "--format xml x.plist" "--format=yaml x.plist" "" dir \
  "--strict --strict-warnings x.plist" "--explain nope"; do
  read -r -a words <<<"$args"
  same "usage '$args'" "${words[@]}"
done

# --fix as on Linux: the same lines, the same bytes written, no temporary
# file left; a read-only file and a hard-linked one are left as they are.
mkdir fix-win fix-linux
for dir in fix-win fix-linux; do
  cp "$root/examples/config-with-findings.plist" "$dir/findings.plist"
  cp "$root/examples/config-with-findings.plist" "$dir/Größe ✓.plist"
  cp "$root/examples/config-with-findings.plist" "$dir/readonly.plist"
  chmod 444 "$dir/readonly.plist"
  cp "$root/examples/config-with-findings.plist" "$dir/linked.plist"
  ln "$dir/linked.plist" "$dir/other.plist"
done
fix_args=(--fix findings.plist 'Größe ✓.plist' readonly.plist linked.plist)
(cd fix-win && "$each" "${fix_args[@]}" >../win.out 2>../win.err </dev/null)
rc=$?
(cd fix-linux && "$linux_each" "${fix_args[@]}" >../linux.out 2>../linux.err </dev/null)
want=$?
[ "$rc" = "$want" ] && cmp -s win.out linux.out && cmp -s win.err linux.err ||
  { fail "--fix: status $rc (Linux $want)"; diff linux.out win.out | head -5; diff linux.err win.err | head -5; }
for name in findings.plist 'Größe ✓.plist' readonly.plist linked.plist other.plist; do
  cmp -s "fix-win/$name" "fix-linux/$name" || fail "--fix wrote '$name' otherwise than on Linux"
done
cmp -s fix-win/findings.plist "$root/examples/config-with-findings.plist" && fail "--fix changed nothing"
[ "$(ls -A fix-win | grep -c ordalint-)" = 0 ] || fail "--fix left a temporary file: $(ls -A fix-win)"
pass

# Ctrl-C while blocked on a full pipe. wine turns SIGINT into the console's
# Ctrl-C event, which only the program's handler ends it on (ordalint, which
# has none, goes on): 130. SIGTERM ends any program under wine with 143.
# The signal is sent once the report has begun, when the handler is set.
mkfifo pipe
exec 4<>pipe
list=()
for i in $(seq 1 300); do list+=("$root/examples/config-with-findings.plist"); done
for signal in INT TERM; do
  "$each" -j 2 "${list[@]}" >pipe 2>/dev/null &
  pid=$!
  timeout 30 head -c 1 <&4 >/dev/null
  kill -s "$signal" "$pid"
  for i in $(seq 1 40); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  kill -0 "$pid" 2>/dev/null && { kill -s KILL "$pid"; echo "SIG$signal left it running"; }
  wait "$pid"
  rc=$?
  want=130
  [ "$signal" = TERM ] && want=143
  [ "$rc" = "$want" ] && pass || fail "SIG$signal: status $rc (want $want)"
done
exec 4>&-

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
