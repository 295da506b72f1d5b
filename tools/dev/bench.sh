#!/usr/bin/env bash
# ./dev bench: prints the project's figures, each as a ratio measured against a baseline in the same run.
set -euo pipefail
BUILD=$1; shift
BIN="$BUILD/bin"
RUNS=${TIRVEX_BENCH_RUNS:-7}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
TMP=$(mktemp -d); trap 'rm -rf "$TMP"' EXIT

# Whole-process start-up: time from process start to the first drawn frame (the program closes
# itself right after it) and peak resident memory, median of $RUNS runs, app against a minimal
# Qt Quick window built with the same flags.
measure() { # prog -> prints "<ms> <kb>"
  local start end kb
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$TMP/rss" env TIRVEX_EXIT_AFTER_FIRST_FRAME=1 XDG_CONFIG_HOME="$TMP/cfg" "$1" >/dev/null 2>&1
  end=$(date +%s%N)
  kb=$(tail -n1 "$TMP/rss")
  echo "$(( (end - start) / 1000 )) $kb"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
for i in $(seq "$RUNS"); do
  measure "$BIN/TirvexVPN" >> "$TMP/app"
  measure "$BIN/tirvex-minimal-window" >> "$TMP/min"
done
app_t=$(cut -d' ' -f1 "$TMP/app" | median); min_t=$(cut -d' ' -f1 "$TMP/min" | median)
app_m=$(cut -d' ' -f2 "$TMP/app" | median); min_m=$(cut -d' ' -f2 "$TMP/min" | median)
echo "first_frame_us: app $app_t, minimal $min_t (median of $RUNS)"
echo "peak_rss_kb: app $app_m, minimal $min_m (median of $RUNS)"
awk -v a="$app_t" -v b="$min_t" 'BEGIN { printf "ratio first_frame_vs_minimal: %.2f\n", a / b }'
awk -v a="$app_m" -v b="$min_m" 'BEGIN { printf "ratio peak_rss_vs_minimal: %.2f\n", a / b }'

# In-process figures (Google Benchmark); each registered pair prints its own ratio line.
"$BIN/tirvex-bench" --benchmark_min_time=0.2 --benchmark_color=false 2>/dev/null | grep -oE 'ratio [a-z_]+: [0-9.]+' || true

# Further figures that need a whole set-up of their own: tools/dev/bench.d/*.sh, each given the build folder.
for extra in "$(dirname "$0")"/bench.d/*.sh; do
  [ -x "$extra" ] && "$extra" "$BUILD"
done
exit 0
