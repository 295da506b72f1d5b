#!/usr/bin/env bash
# ./dev shots: pictures of the gallery and of every page, in Persian and English, offscreen, into
# <build>/shots/, with the demo panel simulator feeding the pages. Fails when any run printed a QML
# warning or error.
set -euo pipefail
BUILD=$1; shift || true
DRIVER="$BUILD/bin/tirvex-shots"
OUT="$BUILD/shots"
export QT_QPA_PLATFORM=offscreen
TMP=$(mktemp -d); trap 'rm -rf "$TMP"' EXIT
rm -rf "$OUT"; mkdir -p "$OUT"

# A fresh preference file per language; "home" also holds a signed-in account with a cached payload.
prefs() { # lang page -> config folder
  local lang=$1 page=$2 dir="$TMP/cfg-$1-$2"
  mkdir -p "$dir/TirvexVPN"
  local fields=()
  if [ "$lang" = en ]; then
    fields+=('"info_cache": "{\"langs\":[\"fa\",\"en\"]}"' '"lang": "en"')
  fi
  if [ "$page" = home ]; then
    fields+=('"credential": "demo"' "\"payload\": $(/usr/bin/python3 -c 'import json,sys; print(json.dumps(json.dumps(json.load(open(sys.argv[1])))))' "$TMP/payload.json")")
  fi
  local IFS=,
  printf '{%s}\n' "${fields[*]}" > "$dir/TirvexVPN/preferences.json"
  echo "$dir"
}

# The demo panel simulator feeds the pages (as ./dev run does); one for all pictures.
SIM_OUT="$TMP/sim-url"
"$BUILD/bin/tirvex-panel-sim" --port 0 --seed demo --no-autopilot >"$SIM_OUT" 2>"$TMP/sim.log" &
SIM_PID=$!
trap 'kill "$SIM_PID" 2>/dev/null || true; wait "$SIM_PID" 2>/dev/null || true; rm -rf "$TMP"' EXIT
PANEL=
for _ in $(seq 1 200); do
  PANEL=$(head -n 1 "$SIM_OUT" 2>/dev/null || true)
  [ -n "$PANEL" ] && break
  kill -0 "$SIM_PID" 2>/dev/null || { echo "panel simulator failed:" >&2; cat "$TMP/sim.log" >&2; exit 1; }
  sleep 0.05
done
[ -n "$PANEL" ] || { echo "panel simulator did not start" >&2; exit 1; }
export TIRVEX_PANEL_URL=$PANEL
# The demo account's payload, cached in the preferences of the "home" pictures.
"$BUILD/bin/tirvexctl" panel service credential=demo > "$TMP/payload.json"
# Nothing listens here: pages that load from it show their error state.
DEAD_PANEL=http://127.0.0.1:9

# A root like the app's that opens with one given page (for pages start-up does not choose).
page_root() { # name qml-object -> file URL
  local file="$TMP/root-$1.qml"
  cat > "$file" <<QML
import QtQuick
import Tirvex
Item {
    anchors.fill: parent
    LayoutMirroring.enabled: TirvexApp.rightToLeft
    LayoutMirroring.childrenInherit: true
    Rectangle { anchors.fill: parent; color: Theme.nc.bg }
    Navigator {
        id: navigator
        anchors.fill: parent
        locale: Qt.locale(TirvexApp.localeName)
        font.family: Theme.fontFamily
        initialItem: $2
    }
    Item { id: overlay; anchors.fill: parent }
    SnackBar { id: snackBar }
    UiHost { navigator: navigator; overlay: overlay; snackBar: snackBar }
}
QML
  echo "file://$file"
}
LOGIN_ROOT=$(page_root login 'LoginPage {}')

failed=0
shot() { # name lang page [VAR=value ...]
  local name=$1 lang=$2 page=$3; shift 3
  local cfg; cfg=$(prefs "$lang" "$page")
  local file="$OUT/$name-$lang.png"
  if env XDG_CONFIG_HOME="$cfg" "$@" "$DRIVER" "$file" > "$TMP/log" 2>&1; then
    echo "  $file"
  else
    echo "FAILED $file" >&2
    sed 's/^/    /' "$TMP/log" >&2
    failed=1
  fi
}

for lang in fa en; do
  shot welcome "$lang" welcome
  shot welcome-error "$lang" welcome TIRVEX_PANEL_URL="$DEAD_PANEL"
  shot login "$lang" welcome TIRVEX_ROOT_QML="$LOGIN_ROOT"
  shot home "$lang" home
  for stage in connecting connected error picker inactive sync; do
    shot "home-$stage" "$lang" home TIRVEX_SHOT_HOME="$stage"
  done
  for s in 0 1 2 3; do
    shot "gallery-$s" "$lang" welcome TIRVEX_ROOT=gallery TIRVEX_GALLERY_SECTION="$s"
  done
  for demo in confirmDanger three error saveCode sheet snackError; do
    shot "gallery-$demo" "$lang" welcome TIRVEX_ROOT=gallery TIRVEX_GALLERY_SECTION=3 TIRVEX_GALLERY_DEMO="$demo"
  done
done
[ "$failed" = 0 ] || { echo "some pictures failed (warnings above)" >&2; exit 1; }
echo "pictures in $OUT"
