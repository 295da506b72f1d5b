#!/usr/bin/env bash
# ./dev run: starts the program window (under Xvfb when there is no display).
set -euo pipefail
BUILD=$1; shift
APP="$BUILD/bin/TirvexVPN"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: running under Xvfb (:99). Set DISPLAY to use your own." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$APP" "$@"
fi
exec "$APP" "$@"
