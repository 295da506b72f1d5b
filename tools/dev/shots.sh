#!/usr/bin/env bash
# ./dev shots: pictures of the gallery and of every page, in Persian and English, offscreen, into
# <build>/shots/. Fails when any run printed a QML warning or error.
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
    fields+=('"credential": "demo-credential"' '"payload": "{\"service\":{\"name\":\"demo\"}}"')
  fi
  local IFS=,
  printf '{%s}\n' "${fields[*]}" > "$dir/TirvexVPN/preferences.json"
  echo "$dir"
}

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
  shot home "$lang" home
  for s in 0 1 2 3; do
    shot "gallery-$s" "$lang" welcome TIRVEX_ROOT=gallery TIRVEX_GALLERY_SECTION="$s"
  done
  for demo in confirmDanger three error saveCode sheet snackError; do
    shot "gallery-$demo" "$lang" welcome TIRVEX_ROOT=gallery TIRVEX_GALLERY_SECTION=3 TIRVEX_GALLERY_DEMO="$demo"
  done
done
[ "$failed" = 0 ] || { echo "some pictures failed (warnings above)" >&2; exit 1; }
echo "pictures in $OUT"
