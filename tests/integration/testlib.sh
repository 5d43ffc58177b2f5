# Sourced by the integration tests: the pass/fail counters, a scratch folder
# removed at exit, and the closing line CTest's log and CI read.
passes=0
fails=0
pass() { passes=$((passes + 1)); }
fail() { fails=$((fails + 1)); echo "FAIL $*"; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
