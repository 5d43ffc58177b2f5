#!/usr/bin/env bash
# lintian on the Debian package from `cpack -G DEB`: no error and no warning.
# Usage: lintian.sh CPACK_COMMAND CPACK_CONFIG
cpack=$1
config=$2
if ! command -v lintian >/dev/null; then
  echo "skipped: lintian is not installed (Debian package lintian)"
  echo "0 passed, 0 failed, 1 skipped"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if ! "$cpack" -G DEB --config "$config" -B "$tmp/out" >"$tmp/log" 2>&1; then
  echo "FAIL cpack -G DEB"
  cat "$tmp/log"
  echo "0 passed, 1 failed"
  exit 1
fi
# Informational tags are printed for the record; an error or a warning fails
# (status 2). lintian's complaint about running as root goes to standard error.
lintian --fail-on error,warning --display-info "$tmp"/out/*.deb 2>"$tmp/err"
status=$?
if [ "$status" != 0 ]; then
  grep -v 'running with root privileges' "$tmp/err"
  echo "FAIL lintian exited with $status"
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
