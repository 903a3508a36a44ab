#!/usr/bin/env bash
# Installs what is missing, builds, and starts Label Utility from the program folder build/bin.
# Arguments are passed to the tool (for example -EN for English).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Label Utility needs a graphical display, and none is set (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
  echo "Start it from a desktop session, use 'ssh -X', or run it under Xvfb: xvfb-run scripts/run.sh" >&2
  echo "The command-line front end works without a display: build/bin/labelutility-cli --help" >&2
  exit 1
fi
exec build/bin/labelutility "$@"
