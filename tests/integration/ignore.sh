#!/usr/bin/env bash
# ordalint-each --ignore, --ignore-key and .ordalint.json: what they set aside
# is in no format and fails no --strict; the JSON report counts it; a
# settings file is found in the file's folder or above, --no-config passes
# it over, and a broken one stops the run with its fault.
# Usage: ignore.sh ORDALINT_EACH_BINARY [node]
# (node: the npm package's build, whose system texts are emscripten's C
# library's, and which, as Node, cannot name a working folder of more than
# 4,096 bytes)
each=$(realpath "$1")
node=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/testlib.sh"
cd "$tmp" || exit 2

cp "$root/tests/integration/fixtures/warnings.plist" warnings.plist   # one unknown key: /ACPI/Foo
cp "$root/tests/integration/fixtures/findings.plist" findings.plist   # an error, /ACPI/Foo, a line-only error

# status FORMAT OPTION... -- PATH...: the exit status and a count of the
# findings in the output of that format.
run() {
  local format=$1
  shift
  "$each" --format "$format" "$@" >out 2>err
  status=$?
  case $format in
    text) count=$(grep -c ': \(Error\|Warning\): ' out) ;;
    json) count=$(python3 -c 'import json,sys; print(sum(len(f["findings"]) for f in json.load(open("out"))))') ;;
    sarif) count=$(python3 -c 'import json,sys; print(len(json.load(open("out"))["runs"][0]["results"]))') ;;
    github) count=$(grep -c '^::' out) ;;
  esac
}

for format in text json sarif github; do
  run "$format" --strict-warnings warnings.plist
  [ $status = 1 ] && [ "$count" = 1 ] || fail "$format: without --ignore: status $status, $count findings"
  run "$format" --strict-warnings --ignore unknown-key warnings.plist
  [ $status = 0 ] && [ "$count" = 0 ] || fail "$format: --ignore unknown-key: status $status, $count findings"
  run "$format" --strict-warnings --ignore-key '/ACPI/**/Foo' warnings.plist
  [ $status = 0 ] && [ "$count" = 0 ] || fail "$format: --ignore-key: status $status, $count findings"
  run "$format" --strict-warnings --ignore-key '/Boot/*' warnings.plist
  [ $status = 1 ] && [ "$count" = 1 ] || fail "$format: --ignore-key of another path: status $status, $count findings"
  # An error set aside by its rule, one by its path; the one left fails --strict.
  run "$format" --strict --ignore integer-range --ignore-key=/acpi/foo findings.plist
  [ $status = 1 ] && [ "$count" = 1 ] || fail "$format: two set aside: status $status, $count findings"
  run "$format" --strict --ignore=integer-range --ignore embedded-theme-type findings.plist
  [ $status = 0 ] && [ "$count" = 1 ] || fail "$format: errors set aside, a warning left: status $status, $count findings"
  pass
done

# The text format with findings set aside is the rest of the lines as they were.
"$each" findings.plist | grep -v "ACPI/Foo" >want
"$each" --ignore-key /ACPI/Foo findings.plist >got
cmp -s want got || fail "text without the finding set aside: $(diff want got)"
pass

# The JSON report lists what was set aside and how many findings each dropped.
"$each" --format json --ignore unknown-key --ignore-key '/**/ResetValue' --ignore-key /Nothing findings.plist >out
python3 - out <<'PY' || fail "the JSON list of what was set aside"
import json, sys
f = json.load(open(sys.argv[1]))[0]
assert f["setAside"] == [{"rule": "unknown-key", "dropped": 1}, {"key": "/**/ResetValue", "dropped": 1},
                         {"key": "/Nothing", "dropped": 0}], f["setAside"]
assert [x["rule"] for x in f["findings"]] == ["embedded-theme-type"], f["findings"]
PY
"$each" --format json findings.plist | grep -q setAside && fail "setAside in a JSON report with nothing set aside"
pass

# Usage errors.
for args in "--ignore" "--ignore unknown-keys x" "--ignore-key" "--ignore-key ACPI/Foo x" "--ignore-key /ACPI//Foo x"; do
  # shellcheck disable=SC2086
  "$each" $args >out 2>err
  [ $? = 2 ] && [ -s err ] || fail "'$args' is no usage error"
done
"$each" --ignore unknown-keys x 2>&1 | grep -qx "ordalint-each: --ignore: no rule is called 'unknown-keys' (a --format sarif log lists every rule)" ||
  fail "the unknown rule's message"
pass

# Settings files: the nearest folder's, above the file's folder too.
mkdir -p repo/EFI/BOOT repo/other
cp warnings.plist repo/EFI/BOOT/config.plist
cp findings.plist repo/other/config.plist
printf '{\n  "ignore": ["integer-range"],\n  "ignoreKeys": ["/ACPI/**/Foo"]\n}\n' >repo/.ordalint.json
"$each" --strict repo/EFI/BOOT/config.plist repo/other/config.plist >out 2>err
status=$?
[ "$(cat out)" = "repo/EFI/BOOT/config.plist: Your plist looks so wonderful. Well done!
repo/other/config.plist: Error: EmbeddedThemeType must \"Dark\" \"Light\" or \"Daytime\" at line 13." ] || fail "settings file: $(cat out err)"
[ $status = 1 ] || fail "settings file: status $status"
# A nearer one wins; the command line adds to it.
printf '{"ignoreKeys": []}' >repo/EFI/.ordalint.json
(cd repo/EFI && "$each" --format json BOOT/config.plist >../../out)
grep -q '"rule":"unknown-key"' out || fail "the nearer settings file is not the one read"
(cd repo/EFI && "$each" --format json --ignore unknown-key BOOT/config.plist >../../out)
grep -q '"findings":\[\]' out || fail "the command line does not add to the settings file"
rm repo/EFI/.ordalint.json
"$each" --no-config --strict-warnings repo/EFI/BOOT/config.plist >out
[ $? = 1 ] && grep -q "Unknown key '/ACPI/Foo:6'" out || fail "--no-config read the settings file"
pass

# A broken settings file stops the run before any file is checked.
printf '{\n  "ignore": ["unknown-key",]\n}\n' >repo/.ordalint.json
"$each" repo/EFI/BOOT/config.plist >out 2>err
status=$?
[ $status = 2 ] && [ ! -s out ] || fail "a broken settings file: status $status, $(cat out)"
grep -qx "ordalint-each: $tmp/repo/.ordalint.json:2:28: not JSON: syntax error while parsing value - unexpected ']'; expected '\[', '{', or a literal" err ||
  fail "a broken settings file: $(cat err)"
printf '{"ignore": "unknown-key"}' >repo/.ordalint.json
"$each" repo/EFI/BOOT/config.plist >out 2>err
[ $? = 2 ] && grep -qx "ordalint-each: $tmp/repo/.ordalint.json: \"ignore\" must be a list of strings" err ||
  fail "a settings file of the wrong shape: $(cat err)"
"$each" --no-config repo/EFI/BOOT/config.plist >out 2>err
[ $? = 0 ] || fail "--no-config read a broken settings file: $(cat err)"
pass

# A settings file that cannot be used is an error, never passed over: a
# link in a loop or to nowhere, a device, a FIFO (which must not hang the
# run), a folder, one over 1 MB.
mkdir -p odd/sub
cp warnings.plist odd/sub/config.plist
settings_error() { # what expected-line
  "$each" odd/sub/config.plist >out 2>err
  status=$?
  [ $status = 2 ] && [ ! -s out ] && [ "$(cat err)" = "$2" ] || fail "$1: status $status, $(cat out err)"
}
ln -s .ordalint.json odd/.ordalint.json
loop="Too many levels of symbolic links"
[ -n "$node" ] && loop="Symbolic link loop"
settings_error "a link in a loop" "ordalint-each: cannot open $tmp/odd/.ordalint.json: $loop"
rm odd/.ordalint.json
ln -s missing.json odd/.ordalint.json
settings_error "a link to nowhere" "ordalint-each: cannot open $tmp/odd/.ordalint.json: No such file or directory"
rm odd/.ordalint.json
ln -s /dev/zero odd/.ordalint.json
settings_error "a link to a device" "ordalint-each: $tmp/odd/.ordalint.json: not a regular file"
rm odd/.ordalint.json
mkfifo odd/.ordalint.json
timeout 20 "$each" odd/sub/config.plist >out 2>err
status=$?
[ $status = 2 ] && [ "$(cat err)" = "ordalint-each: $tmp/odd/.ordalint.json: not a regular file" ] || fail "a FIFO: status $status, $(cat err)"
rm odd/.ordalint.json
mkdir odd/.ordalint.json
settings_error "a folder" "ordalint-each: $tmp/odd/.ordalint.json: not a regular file"
rmdir odd/.ordalint.json
python3 -c 'import sys; sys.stdout.write("{\"ignore\": [" + " " * (1 << 20) + "]}")' >odd/.ordalint.json
settings_error "a file over 1 MB" "ordalint-each: $tmp/odd/.ordalint.json: larger than 1 MB (1048576 bytes), too large for a settings file"
printf '{"ignore": ["unknown-key"], "ignore": []}' >odd/.ordalint.json
settings_error "a member twice" "ordalint-each: $tmp/odd/.ordalint.json: the member \"ignore\" is given twice (one list holds them all)"
pass

# A working folder longer than the system takes in one path (4,096 bytes):
# the settings above it still apply.
long=$tmp/long
mkdir -p "$long"
printf '{"ignore": ["unknown-key"]}' >"$long/.ordalint.json"
deep=$(
  cd "$long" || exit 1
  for i in $(seq 1 25); do
    part=$(printf "d%.0s" $(seq 1 200))
    mkdir "$part" && cd "$part" || exit 1
  done
  cp "$tmp/warnings.plist" config.plist
  "$each" --strict-warnings config.plist >"$tmp/out" 2>"$tmp/err"
  echo "$? ${#PWD}"
)
if [ -z "$node" ]; then
  [ "${deep% *}" = 0 ] && [ "${deep#* }" -gt 4096 ] && [ "$(cat out)" = "config.plist: Your plist looks so wonderful. Well done!" ] ||
    fail "a long working folder: $deep, $(cat out err)"
else
  # Under Node the look-up fails, and says so.
  [ "${deep% *}" = 2 ] && [ ! -s out ] &&
    [ "$(cat err)" = "ordalint-each: cannot look for .ordalint.json above config.plist: the working folder is unknown: Result not representable" ] ||
    fail "a long working folder under Node: $deep, $(cat out err)"
fi
rm -rf "$long"
pass

echo "$passes passed, $fails failed"
[ $fails = 0 ]
