#!/usr/bin/env bash
# The npm package of web/build.sh, installed as a user installs it:
#   run.sh install WEB_BUILD ORDALINT ORDALINT_EACH VERSION
#       the tarball's size and manifest; npm install of it into an empty
#       folder; npx ordalint, npx ordalint-each --format json and --fix
#       there, against the native programs; then launchers of the installed
#       programs in WEB_BUILD/npm/bin for the tests below
#   run.sh e2e WEB_BUILD VERSION
#       every e2e case, and the front end's, ordalint-each's, --fix's and
#       the set-aside tests, on the installed programs
#   run.sh compare WEB_BUILD NATIVE_DIR COUNT
#       tests/tools/compare-builds.sh against the native programs
# Exit status 77 (skipped) when emscripten or npm is missing.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
test=$1
web=$2
case $web in /*) ;; *) web=$PWD/$web ;; esac
shift 2
skip() { echo "skipped: $1"; exit 77; }
command -v node >/dev/null || skip "node is not installed"
command -v npm >/dev/null || skip "npm is not installed"
installed=$web/npm/installed
bin=$web/npm/bin
passes=0
fails=0
pass() { passes=$((passes + 1)); }
fail() { fails=$((fails + 1)); echo "FAIL $*"; }
finish() {
  echo "$passes passed, $fails failed"
  [ "$fails" = 0 ]
  exit $?
}

case $test in
  install)
    ordalint=$1
    each=$2
    version=$3
    tarball=$web/npm/ordalint-$version.tgz
    if [ ! -f "$tarball" ]; then
      command -v emcc >/dev/null || skip "emscripten is not installed, so the package is not built"
      echo "the package is not built: see the test web.build"
      exit 1
    fi
    size=$(stat -c %s "$tarball")
    [ "$size" -le 1500000 ] && pass || fail "the tarball is $size bytes, more than 1.5 MB"
    # What npm would run or fetch at install: nothing. The programs it links.
    tar -xzOf "$tarball" package/package.json | node -e '
      const m = JSON.parse(require("fs").readFileSync(0, "utf8"));
      const problems = [];
      if (m.scripts !== undefined) problems.push("scripts: " + JSON.stringify(m.scripts));
      for (const field of ["dependencies", "optionalDependencies", "peerDependencies", "bundleDependencies"])
        if (m[field] !== undefined) problems.push(field);
      if (m.engines?.node !== ">=18") problems.push("engines: " + JSON.stringify(m.engines));
      if (m.version !== process.argv[1]) problems.push("version " + m.version);
      if (JSON.stringify(Object.keys(m.bin ?? {})) !== JSON.stringify(["ordalint", "ordalint-each", "ordalint-lsp"]))
        problems.push("bin: " + JSON.stringify(m.bin));
      if (problems.length) { console.log(problems.join("; ")); process.exit(1); }
    ' "$version" && pass || fail "the manifest"
    if tar -tzf "$tarball" | grep -q '\.node$'; then fail "a native add-on is packed"; else pass; fi

    rm -rf "$installed" "$bin"
    mkdir -p "$installed" "$bin"
    cp "$tarball" "$installed/"
    # --prefix: into this folder, not that of a package.json above it.
    (cd "$installed" && npm install --prefix . --offline --no-audit --no-fund "./$(basename "$tarball")" >npm.log 2>&1) ||
      { cat "$installed/npm.log"; fail "npm install"; finish; }
    pass
    node=$(command -v node)
    for program in ordalint ordalint-each ordalint-lsp; do
      [ -x "$installed/node_modules/.bin/$program" ] && pass || fail "npm linked no $program"
      printf '#!/bin/sh\nexec %s %s "$@"\n' "$node" "$installed/node_modules/ordalint/bin/$program.js" >"$bin/$program"
      chmod +x "$bin/$program"
    done

    # npx in that folder, on the examples and fixtures (their names as
    # given), against the native programs: standard output and error and
    # the status; with --fix, the files written too.
    work=$installed/work
    mkdir -p "$work/native" "$work/npx"
    files=()
    for f in "$root"/examples/*.plist "$root"/tests/e2e/*.plist; do
      name=$(basename "$(dirname "$f")")-$(basename "$f")
      cp "$f" "$work/native/$name"
      cp "$f" "$work/npx/$name"
      files+=("$name")
    done
    same() { # what
      if cmp -s "$work/native.out" "$work/npx.out" && cmp -s "$work/native.err" "$work/npx.err" &&
          [ "$(cat "$work/native.rc")" = "$(cat "$work/npx.rc")" ]; then
        pass
      else
        fail "$1: status $(cat "$work/native.rc") native, $(cat "$work/npx.rc") through npx"
        diff "$work/native.out" "$work/npx.out" | head -5
        diff "$work/native.err" "$work/npx.err" | head -5
      fi
    }
    both() { # native-program program arguments...
      local native=$1 program=$2
      shift 2
      (cd "$work/native" && "$native" "$@" >../native.out 2>../native.err </dev/null; echo $? >../native.rc)
      # --no: only the package installed here, never one from a registry;
      # --: the options that follow are the program's, not npm's.
      (cd "$work/npx" && npx --no -- "$program" "$@" >../npx.out 2>../npx.err </dev/null; echo $? >../npx.rc)
      same "npx $program $*"
    }
    for name in examples-config.plist examples-config-with-findings.plist e2e-reader_missing_close.plist; do
      both "$ordalint" ordalint "$name"
    done
    both "$ordalint" ordalint
    both "$each" ordalint-each --format json "${files[@]}"
    both "$each" ordalint-each --fix "${files[@]}"
    if diff -r "$work/native" "$work/npx" >/dev/null; then pass; else fail "--fix wrote other files"; fi
    grep -q "fix.* made" "$work/npx.err" && pass || fail "--fix made no fix: nothing was compared"
    finish
    ;;
  e2e)
    version=$1
    [ -x "$bin/ordalint" ] || { echo "the package is not installed: see the test npm.install"; exit 1; }
    cases=0
    for f in "$root"/tests/e2e/*.plist; do
      cases=$((cases + 1))
      out=$("$root/tests/e2e/run-case.sh" "$bin/ordalint" "$f" 2>&1) && pass || { fail "e2e $(basename "$f")"; echo "$out" | head -20; }
    done
    echo "$cases e2e cases"
    # The scripts print their own tallies; each counts here as one.
    run() { # name command...
      local name=$1
      shift
      out=$("$@" 2>&1) && pass || { fail "$name"; echo "$out" | grep -v '^ok\b' | tail -20; }
      echo "$name: $(echo "$out" | tail -n 1)"
    }
    # What Node's side could get wrong, where the native programs behave
    # alike: a closed pipe ends the run as SIGPIPE does (141); a file that the
    # user may not write, though its mode has write bits (root's, to another
    # user), is left as read-only: access() asks the system, not the bits.
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    many=()
    for i in $(seq 1 200); do many+=("$root/examples/config-with-findings.plist"); done
    "$bin/ordalint-each" "${many[@]}" 2>"$tmp/err" | head -c 1 >/dev/null
    rc=${PIPESTATUS[0]}
    [ "$rc" = 141 ] && [ ! -s "$tmp/err" ] && pass || fail "a closed pipe: status $rc, $(head -c 200 "$tmp/err")"
    if [ "$(id -u)" = 0 ] && command -v runuser >/dev/null; then
      printf '<?xml version="1.0"?>\n<plist version="1.0">\n<dict>\n<key>Boot</key><dict><key>Timeoutt</key><integer>5</integer></dict>\n</dict>\n</plist>\n' >"$tmp/config.plist"
      chmod 644 "$tmp/config.plist"
      cp "$tmp/config.plist" "$tmp/before"
      chmod 777 "$tmp"
      runuser -u nobody -- "$bin/ordalint-each" --fix "$tmp/config.plist" >"$tmp/out" 2>"$tmp/err"
      rc=$?
      [ "$rc" = 1 ] && grep -qx "ordalint-each: $tmp/config.plist: read-only: left as it is" "$tmp/err" &&
        cmp -s "$tmp/before" "$tmp/config.plist" && pass || fail "a file this user may not write: status $rc, $(cat "$tmp/err")"
    fi
    # A standard output that another process made non-blocking, read slowly:
    # waited on, so that the whole report arrives.
    if command -v python3 >/dev/null; then
      "$bin/ordalint-each" --format json "${many[@]:0:40}" >"$tmp/want" 2>&1
      python3 - "$tmp/got" "$bin/ordalint-each" --format json "${many[@]:0:40}" <<'PY'
import fcntl, os, subprocess, sys, time
r, w = os.pipe()
fcntl.fcntl(w, fcntl.F_SETFL, fcntl.fcntl(w, fcntl.F_GETFL) | os.O_NONBLOCK)
child = subprocess.Popen(sys.argv[2:], stdout=w, stderr=subprocess.STDOUT)
os.close(w)
with open(sys.argv[1], "wb") as out:
    while True:
        time.sleep(0.001)
        chunk = os.read(r, 4096)
        if not chunk:
            break
        out.write(chunk)
sys.exit(child.wait())
PY
      rc=$?
      [ "$rc" = 0 ] && cmp -s "$tmp/want" "$tmp/got" && pass || fail "a non-blocking standard output: status $rc, $(tail -c 200 "$tmp/got")"
    fi

    # No limit of the address space: Node reserves more than the limits leave.
    run frontend "$root/tests/e2e/frontend.sh" "$bin/ordalint" node
    run each "$root/tests/integration/each.sh" "$bin/ordalint" "$bin/ordalint-each" "$version"
    run fix "$root/tests/integration/fix.sh" "$bin/ordalint-each"
    run ignore "$root/tests/integration/ignore.sh" "$bin/ordalint-each" node
    finish
    ;;
  compare)
    native=$1
    count=$2
    [ -x "$bin/ordalint" ] || { echo "the package is not installed: see the test npm.install"; exit 1; }
    JOBS=${JOBS:-2} exec "$root/tests/tools/compare-builds.sh" "$native" "$bin" "$count"
    ;;
esac
echo "unknown test $test" >&2
exit 2
