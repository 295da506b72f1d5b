#!/usr/bin/env bash
# ./dev run: starts the demo panel simulator, then the program window (under Xvfb when there is no
# display) talking to it. Set TIRVEX_PANEL_URL yourself to use another panel instead.
set -euo pipefail
BUILD=$1; shift
APP="$BUILD/bin/TirvexVPN"

if [ -z "${TIRVEX_PANEL_URL:-}" ]; then
  SIM_OUT=$(mktemp)
  # Port 0: the simulator takes a free loopback port and prints its base URL once it listens.
  "$BUILD/bin/tirvex-panel-sim" --port 0 --seed demo --verbose >"$SIM_OUT" 2>"$BUILD/panel-sim.log" &
  SIM_PID=$!
  trap 'kill "$SIM_PID" 2>/dev/null || true; wait "$SIM_PID" 2>/dev/null || true; rm -f "$SIM_OUT"' EXIT
  URL=
  for _ in $(seq 1 200); do
    URL=$(head -n 1 "$SIM_OUT" 2>/dev/null || true)
    [ -n "$URL" ] && break
    kill -0 "$SIM_PID" 2>/dev/null || { echo "panel simulator failed; see $BUILD/panel-sim.log" >&2; exit 1; }
    sleep 0.05
  done
  [ -n "$URL" ] || { echo "panel simulator did not start; see $BUILD/panel-sim.log" >&2; exit 1; }
  export TIRVEX_PANEL_URL=$URL
  echo "Demo panel at $URL (log: $BUILD/panel-sim.log; control API: $URL/_sim/...)" >&2
fi

# Not exec: the exit trap must still stop the simulator when the program ends.
status=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: running under Xvfb (:99). Set DISPLAY to use your own." >&2
  xvfb-run -a -s "-screen 0 1280x1024x24" "$APP" "$@" || status=$?
else
  "$APP" "$@" || status=$?
fi
exit $status
