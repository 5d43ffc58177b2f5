#!/usr/bin/env bash
# CMakePresets.json: this cmake reads it, it offers release, sanitizer and
# fuzzing presets of every kind and the workflows the scripts call, its build
# and test presets run in parallel, and its test presets fail when no test ran
# and show a failing test's output.
# Usage: presets.sh CMAKE_COMMAND
cmake=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
passes=0
fails=0
pass() { passes=$((passes + 1)); }
fail() { fails=$((fails + 1)); echo "FAIL $*"; }

list=$(cd "$root" && "$cmake" --list-presets=all 2>&1) && pass || fail "cmake --list-presets: $list"
kinds=(configure build test)
for kind in "${kinds[@]}"; do
  names=$(sed -n "/^Available $kind presets:/,/^Available /p" <<<"$list")
  for preset in release sanitize fuzz windows; do
    grep -q "^ *\"$preset\"" <<<"$names" && pass || fail "no $kind preset $preset"
  done
done
grep -A3 '^Available package presets:' <<<"$list" | grep -q '"deb"' && pass || fail "no package preset deb"
grep -A3 '^Available package presets:' <<<"$list" | grep -q '"zip"' && pass || fail "no package preset zip"
workflows=$(sed -n '/^Available workflow presets:/,$p' <<<"$list")
for preset in release sanitize program fuzz windows; do
  grep -q "^ *\"$preset\"" <<<"$workflows" && pass || fail "no workflow preset $preset"
done

if command -v python3 >/dev/null; then
  python3 - "$root/CMakePresets.json" <<'EOF' && pass || fail "test presets or binary folders"
import json, sys
presets = json.load(open(sys.argv[1]))
tests = {p["name"]: p for p in presets["testPresets"]}
builds = {p["name"]: p for p in presets["buildPresets"]}
def resolved(p, key, sub, kind=tests):
    while p is not None:
        if sub in (p.get(key, {}) if key else p):
            return p[key][sub] if key else p[sub]
        p = kind.get(p.get("inherits"))
    return None
bad = [n for n, p in tests.items() if not p.get("hidden")
       and (resolved(p, "execution", "noTestsAction") != "error"
            or resolved(p, "output", "outputOnFailure") is not True
            or (resolved(p, "execution", "jobs") or 1) < 2)]
bad += [n for n, p in builds.items() if not p.get("hidden") and (resolved(p, None, "jobs", builds) or 1) < 2]
bad += [p["name"] for p in presets["configurePresets"]
        if "binaryDir" in p and not p["binaryDir"].startswith("${sourceDir}/")]
for name in bad:
    print("  " + name)
sys.exit(bool(bad))
EOF
fi

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
