#!/usr/bin/env bash
# ordalint-each --fix and --diff: on copies of every e2e fixture and example,
# no finding is added (where the first read reached), no byte outside the
# fixes' edits changes, and --diff is exactly what --fix does (patch applies
# it); writing keeps links, modes and owners and refuses read-only files,
# folders that cannot be written and files that changed meanwhile.
# Usage: fix.sh ORDALINT_EACH_BINARY
each=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/testlib.sh"
cd "$tmp" || exit 2

# Findings as "severity rule path" lines, and the line where the read
# stopped (0 when it got to the end), from the JSON report.
findings() {
  "$each" --format json "$1" | python3 -c '
import json, sys
f = json.load(sys.stdin)[0]
stop = 0
for x in f["findings"]:
    if x["kind"] == "markup": stop = x["line"]
print(stop)
for x in f["findings"]:
    print(x["line"], x["severity"], x["rule"], x.get("path", ""))'
}

# No finding of after that before has not, but past before's stop.
no_finding_added() { # before after
  python3 - "$1" "$2" <<'PY'
import collections, sys
def load(name):
    lines = open(name).read().splitlines()
    return int(lines[0]), [l.split(" ", 1) for l in lines[1:]]
stop, before = load(sys.argv[1])
_, after = load(sys.argv[2])
had = collections.Counter(rest for _, rest in before)
added = []
for line, rest in after:
    if had[rest] > 0: had[rest] -= 1
    elif not (stop and int(line) >= stop): added.append(rest)
if added:
    print("added:", added)
    sys.exit(1)
PY
}

# Every changed line changes inside a span the hints' fixes name (those of
# the original, or of a line the first read never reached).
only_fixed_bytes() { # original fixed
  "$each" --hints --format json "$1" >hints.json
  python3 - "$1" "$2" hints.json <<'PY'
import json, sys
old = open(sys.argv[1], "rb").read().split(b"\n")
new = open(sys.argv[2], "rb").read().split(b"\n")
report = json.load(open(sys.argv[3]))[0]
stop = max([x["line"] for x in report["findings"] if x["kind"] == "markup"] or [0])
spans, fixes_of = {}, {}
for x in report["findings"]:
    if "fix" in x:
        fix = x["fix"]
        s, e = fix["column"] - 1, fix["column"] - 1 + fix["length"]
        spans.setdefault(fix["line"], []).append((s, e))
        fixes_of.setdefault(fix["line"], []).append((s, e, fix["text"].encode("utf-8", "surrogateescape")))
if len(old) != len(new):
    sys.exit("the count of lines changed")
for number, (a, b) in enumerate(zip(old, new), 1):
    if a == b or (stop and number >= stop):
        continue
    fixes = sorted(fixes_of.get(number, []), reverse=True)
    edited = a
    for s, e, text in fixes:
        edited = edited[:s] + text + edited[e:]
    if edited == b or any(a[:s] + text + a[e:] == b for s, e, text in fixes):
        continue
    begin = 0
    while begin < min(len(a), len(b)) and a[begin] == b[begin]: begin += 1
    end = 0
    while end < min(len(a), len(b)) - begin and a[len(a) - 1 - end] == b[len(b) - 1 - end]: end += 1
    if not any(s <= begin and len(a) - end <= e for s, e in spans.get(number, [])):
        sys.exit("line %d changed outside the fixes: %r -> %r" % (number, a, b))
PY
}

fixed=0 cases=0
for case in "$root"/tests/e2e/*.plist "$root"/examples/*.plist "$root"/tests/integration/fixtures/*.plist; do
  name=$(basename "$case")
  cases=$((cases + 1))
  cp "$case" original.plist
  cp "$case" "$name"
  "$each" --diff "$name" >diff.out 2>diff.err
  diff_status=$?
  "$each" --fix "$name" >/dev/null 2>fix.err
  if cmp -s original.plist "$name"; then
    [ ! -s diff.out ] && [ $diff_status = 0 ] || fail "$name: --diff shows a change that --fix did not make"
    pass
    continue
  fi
  fixed=$((fixed + 1))
  [ $diff_status = 1 ] || fail "$name: --diff exits with $diff_status for a file it would change"
  grep -q "^ordalint-each: $name: [0-9]* fix\(es\)\? made$" fix.err || fail "$name: --fix says: $(cat fix.err)"
  findings original.plist >before.txt
  findings "$name" >after.txt
  no_finding_added before.txt after.txt || fail "$name: --fix added a finding"
  only_fixed_bytes original.plist "$name" || fail "$name: --fix changed bytes outside the fixes"
  cp original.plist patched.plist
  sed "s|^--- $name\$|--- patched.plist|; s|^+++ $name\$|+++ patched.plist|" diff.out | patch -s -p0 >/dev/null ||
    fail "$name: patch refuses the --diff output"
  cmp -s patched.plist "$name" || fail "$name: --diff and --fix differ"
  pass
done
[ $fixed -ge 5 ] || fail "only $fixed of $cases files had a fix made"
echo "fixed $fixed of $cases files"

# A file with slips on CRLF lines and tabs, through a link, mode 0640.
printf '<?xml version="1.0" encoding="UTF-8"?>\r\n<plist version="1.0">\r\n<dict>\r\n<key>Boot</key>\r\n<dict>\r\n\t<key>Timeoutt</key>\t<integer>5</integer>\r\n\t<key>Fast</key>\r\n\t<integer>1</integer>\r\n\t<key>Fsat</key><true/>\r\n</dict>\r\n</dict>\r\n</plist>\r\n' >slips.plist
want=$(printf '<?xml version="1.0" encoding="UTF-8"?>\r\n<plist version="1.0">\r\n<dict>\r\n<key>Boot</key>\r\n<dict>\r\n\t<key>Timeout</key>\t<integer>5</integer>\r\n\t<key>Fast</key>\r\n\t<true/>\r\n\t<key>Fsat</key><true/>\r\n</dict>\r\n</dict>\r\n</plist>\r\n' | od -c)
chmod 640 slips.plist
ln -s slips.plist link.plist
out=$("$each" --fix link.plist 2>&1)
status=$?
# Fsat would be Fast twice: not renamed (the second round reaches it, once
# the stop at Fast is fixed).
[ "$(od -c slips.plist)" = "$want" ] || fail "the CRLF file fixed as: $(od -c slips.plist)"
[ -L link.plist ] || fail "the link was replaced"
[ "$(stat -c %a slips.plist)" = 640 ] || fail "the mode became $(stat -c %a slips.plist)"
[ $status = 0 ] || fail "--fix exits with $status: $out"
[ "$(ls -A | grep -c ordalint-)" = 0 ] || fail "a temporary file was left: $(ls -A)"
pass

# --fix and --diff together, and --diff of a file that cannot be read.
"$each" --fix --diff slips.plist 2>/dev/null
[ $? = 2 ] || fail "--fix --diff is no usage error"
"$each" --diff missing.plist >out 2>err
[ $? = 1 ] && [ ! -s out ] && grep -q "^Cannot stat file 'missing.plist'" err || fail "--diff of a missing file: $(cat out err)"
pass

# A read-only file is reported and left whole.
printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n<key>Boot</key><dict><key>Timeoutt</key><integer>5</integer></dict>\n</dict>\n</plist>\n' >readonly.plist
cp readonly.plist readonly.orig
chmod 444 readonly.plist
"$each" --fix readonly.plist >out 2>err
status=$?
[ $status = 1 ] || fail "a read-only file: status $status"
grep -qx "ordalint-each: readonly.plist: read-only: left as it is" err || fail "a read-only file: $(cat err)"
cmp -s readonly.plist readonly.orig || fail "a read-only file was changed"
grep -q "Unknown key '/Boot/Timeoutt:4'" out || fail "a read-only file: the report is not the file's: $(cat out)"
pass

# A folder that cannot be written, and an owner that is kept: root writes
# anywhere and gives files away, so these run as another user and as root.
as_user() { if [ "$(id -u)" = 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi; }
mkdir locked
cp readonly.orig locked/config.plist
chmod 644 locked/config.plist
[ "$(id -u)" = 0 ] && chown -R 65534:65534 locked
chmod 555 locked
chmod 755 "$tmp"
as_user "$each" --fix locked/config.plist >out 2>err
status=$?
[ $status = 1 ] || fail "a folder that cannot be written: status $status"
grep -q "^ordalint-each: locked/config.plist: cannot create a file in .*locked: Permission denied: left as it is$" err ||
  fail "a folder that cannot be written: $(cat err)"
cmp -s locked/config.plist readonly.orig || fail "a file in a folder that cannot be written was changed"
pass
if [ "$(id -u)" = 0 ]; then
  chmod 755 locked
  "$each" --fix locked/config.plist >/dev/null 2>&1
  [ "$(stat -c %u:%g locked/config.plist)" = 65534:65534 ] || fail "the owner became $(stat -c %u:%g locked/config.plist)"
  grep -q "<key>Timeout</key>" locked/config.plist || fail "the file of another owner was not fixed"
  pass
fi

# A file that changes while it is checked is left as it then is: a fix of
# a large file (a long check) races a writer that appends to it, later at
# each attempt (a build that starts slowly, as under Node, reads it later).
python3 - >big.plist <<'PY'
print('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n<key>Boot</key><dict><key>Timeoutt</key><integer>5</integer></dict>')
print('<key>Devices</key><dict><key>Properties</key><dict>')
for i in range(400000):
    print('<key>PciRoot(0x%d)</key><dict><key>k</key><string>v</string></dict>' % i)
print('</dict></dict>\n</dict>\n</plist>')
PY
for pause in 0.05 0.1 0.2 0.4 0.8; do
  cp big.plist racing.plist
  "$each" --fix racing.plist >/dev/null 2>err &
  fixer=$!
  sleep "$pause"
  printf ' ' >>racing.plist
  wait $fixer
  grep -qx "ordalint-each: racing.plist: changed while it was checked: left as it is" err && break
done
grep -qx "ordalint-each: racing.plist: changed while it was checked: left as it is" err || fail "a file changed meanwhile: $(cat err)"
grep -q "<key>Timeoutt</key>" racing.plist || fail "a file changed meanwhile was fixed"
pass

# Only regular files are fixed: a FIFO is not waited on, replaced by a
# regular file or left a temporary file beside (--diff does not read it).
mkfifo pipe.plist
timeout 20 "$each" --diff pipe.plist >out 2>err
status=$?
[ $status = 1 ] && [ ! -s out ] && [ "$(cat err)" = "ordalint-each: pipe.plist: not a regular file: no diff of it is made" ] ||
  fail "--diff of a FIFO: status $status, $(cat out err)"
cat readonly.orig >pipe.plist &
writer=$!
timeout 20 "$each" --fix pipe.plist >out 2>err
status=$?
wait $writer
[ $status = 1 ] && grep -q "Unknown key '/Boot/Timeoutt:4'" out &&
  [ "$(cat err)" = "ordalint-each: pipe.plist: not a regular file: left as it is" ] ||
  fail "--fix of a FIFO: status $status, $(cat out err)"
[ -p pipe.plist ] || fail "the FIFO was replaced"
[ "$(ls -A | grep -c ordalint-)" = 0 ] || fail "a temporary file was left beside a FIFO: $(ls -A)"
rm pipe.plist
pass

# Hard links are not split without being asked to: the line says why, and
# --break-hard-links writes this name apart, the other keeping the old text.
cp readonly.orig linked.plist
chmod 644 linked.plist
ln linked.plist other-name.plist
"$each" --fix linked.plist >out 2>err
status=$?
[ $status = 1 ] &&
  [ "$(cat err)" = "ordalint-each: linked.plist: one of 2 hard links to one file (--break-hard-links writes this one apart): left as it is" ] ||
  fail "a hard-linked file: status $status, $(cat err)"
cmp -s linked.plist readonly.orig || fail "a hard-linked file was changed"
"$each" --break-hard-links linked.plist >out 2>err
[ $? = 2 ] && [ "$(cat err)" = "ordalint-each: --break-hard-links goes with --fix" ] || fail "--break-hard-links alone: $(cat err)"
"$each" --fix --break-hard-links linked.plist >out 2>err
status=$?
[ $status = 0 ] && grep -q "<key>Timeout</key>" linked.plist && cmp -s other-name.plist readonly.orig &&
  [ "$(stat -c %h linked.plist)" = 1 ] || fail "--break-hard-links: status $status, $(cat err)"
pass

# A name of 255 bytes, the longest there is: the temporary name fits too.
long=$(printf 'n%.0s' $(seq 1 249)).plist
cp readonly.orig "$long"
chmod 644 "$long"
"$each" --fix "$long" >/dev/null 2>err
status=$?
[ $status = 0 ] && grep -q "<key>Timeout</key>" "$long" || fail "a name of 255 bytes: status $status, $(cat err)"
rm "$long"
pass

# Interrupted (SIGINT or SIGTERM) while its temporary file exists, a fix
# leaves none behind, and the file is either as it was or fixed whole.
python3 - >interrupted.orig <<'PY'
print('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n<key>Boot</key><dict><key>Timeoutt</key><integer>5</integer></dict>')
print('<key>Devices</key><dict><key>Properties</key><dict>')
for i in range(200000):
    print('<key>PciRoot(0x%d)</key><dict><key>k</key><string>%s</string></dict>' % (i, 'v' * 200))
print('</dict></dict>\n</dict>\n</plist>')
PY
mkdir interrupt
caught=0
for attempt in 1 2 3 4 5 6 7 8; do
  signal=INT
  [ $((attempt % 2)) = 0 ] && signal=TERM
  cp interrupted.orig interrupt/config.plist
  "$each" --fix interrupt/config.plist >/dev/null 2>&1 &
  fixer=$!
  # The signal goes once the temporary file is there.
  for _ in $(seq 1 20000); do
    [ -n "$(ls -A interrupt | grep ordalint-)" ] && break
    kill -0 $fixer 2>/dev/null || break
  done
  [ -n "$(ls -A interrupt | grep ordalint-)" ] && caught=$((caught + 1))
  kill -$signal $fixer 2>/dev/null
  wait $fixer
  status=$?
  [ "$(ls -A interrupt)" = config.plist ] || fail "SIG$signal left: $(ls -A interrupt)"
  if ! cmp -s interrupt/config.plist interrupted.orig; then
    grep -q "<key>Timeout</key>" interrupt/config.plist && [ "$(wc -c <interrupt/config.plist)" = "$(($(wc -c <interrupted.orig) - 1))" ] ||
      fail "SIG$signal: the file is neither as it was nor fixed"
  fi
  case $status in 0 | 130 | 143) ;; *) fail "SIG$signal: status $status" ;; esac
done
[ $caught -gt 0 ] || fail "no signal came while a temporary file existed"
echo "interrupted $caught times while a temporary file existed"
pass

echo "$passes passed, $fails failed"
[ $fails = 0 ]
