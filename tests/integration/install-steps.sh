#!/bin/sh
# The README's install steps and quickstart.sh against the packages the build
# asks for, and the quick start's promises (install-steps.py).
# Usage: install-steps.sh CMAKE_COMMAND PROJECT_VERSION PROGRAM...
command -v python3 >/dev/null || { echo "skipped: python3 is not installed"; exit 77; }
exec python3 "$(dirname "$0")/install-steps.py" "$@"
