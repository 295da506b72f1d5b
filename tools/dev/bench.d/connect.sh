#!/usr/bin/env bash
# The tunnel engine's own share of connect time, with the stand-in cores: time from the published
# `connecting` to `connected`, minus the core's own time to its first /version answer (which it logs),
# median of $RUNS connects, against the floor the engine's fixed waits impose (250 ms poll + 300 ms).
set -euo pipefail
BUILD=$1
BIN="$BUILD/bin"
RUNS=${TIRVEX_BENCH_CONNECT_RUNS:-5}
FLOOR=550
[ -x "$BIN/tirvexctl" ] && [ -x "$BIN/core/tirvex-core" ] || { echo "connect bench: build first" >&2; exit 0; }
TMP=$(mktemp -d); trap 'rm -rf "$TMP"' EXIT
cat > "$TMP/server.json" <<'JSON'
{"id":"bench","title":"Bench","protocol":"vless","host":"127.0.0.1","port":443,
 "config":"vless://0b6f2a43-6f0e-4a0b-9a51-2c3b8a0a1f11@127.0.0.1:443?type=tcp&security=none#bench"}
JSON
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

for i in $(seq "$RUNS"); do
  data_home="$TMP/home$i"; mkdir -p "$data_home"
  coproc CTL { XDG_DATA_HOME="$data_home" exec "$BIN/tirvexctl" connect "$TMP/server.json" 2>"$TMP/err$i"; }
  t_connecting=""; t_connected=""
  while IFS= read -r line <&"${CTL[0]}"; do
    case "$line" in
      *'"status":"connecting"'*) t_connecting=$(now_ms) ;;
      *'"status":"connected"'*) t_connected=$(now_ms); break ;;
      *'"status":"error"'*) echo "connect bench: $line" >&2; break ;;
    esac
  done
  kill -INT "$CTL_PID" 2>/dev/null || true
  wait "$CTL_PID" 2>/dev/null || true
  [ -n "$t_connecting" ] && [ -n "$t_connected" ] || { echo "connect bench: no connection" >&2; exit 0; }
  core_ms=$(grep -ho 'first /version answered after [0-9]*' "$data_home"/TirvexVPN/core*.log | tail -n1 | grep -o '[0-9]*$')
  echo $(( t_connected - t_connecting - core_ms )) >> "$TMP/overhead"
done
overhead=$(sort -n "$TMP/overhead" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "connect_overhead_ms: $overhead"
echo "connect_overhead_floor_ms: $FLOOR"
awk -v a="$overhead" -v b="$FLOOR" 'BEGIN { printf "ratio connect_overhead_vs_floor: %.2f\n", a / b }'
