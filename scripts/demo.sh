#!/usr/bin/env bash
# Label Utility with simulated printers: builds (incrementally, through scripts/build.sh), starts one simulated
# printer per command language found in the shipped model catalog (build/bin/files/ProtocolType.ini: the first
# model of the TSPL, CPCL, ESC and ZPL lists, plus the first key/value printer of the GDS list), lays out a
# separate program folder build/demo whose printer list names those printers, and starts build/demo/labelutility.
# The simulators stop when the tool exits. build/bin is never changed.
#
# Usage: scripts/demo.sh [--no-build] [--sims-only | --check] [-- TOOL ARGUMENTS]
#   --no-build   use build/ as it is
#   --sims-only  lay out build/demo and run the simulators until Ctrl-C, without starting the tool
#   --check      lay out build/demo, start the simulators, print the printer list and stop again
# Arguments after -- go to the tool (for example -EN). Records and states of the simulators land in
# build/demo/sim/ (one JSON-lines record and one state file per printer).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BIN="$ROOT/build/bin"
DEMO="$ROOT/build/demo"

build=1
mode=tool
tool_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build=0 ;;
    --sims-only) mode=sims ;;
    --check) mode=check ;;
    --) shift; tool_args=("$@"); break ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) tool_args+=("$1") ;;
  esac
  shift
done

if [ "$build" = 1 ]; then
  scripts/build.sh
fi
for f in "$BIN/labelprinter-sim" "$BIN/files/ProtocolType.ini"; do
  if [ ! -e "$f" ]; then
    echo "demo: $f is missing; build first (scripts/build.sh)" >&2
    exit 1
  fi
done
if [ "$mode" = tool ] && [ ! -x "$BIN/labelutility" ]; then
  echo "demo: $BIN/labelutility is missing; build first (scripts/build.sh)" >&2
  exit 1
fi
if [ "$mode" = tool ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "demo: Label Utility needs a graphical display (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
  echo "Run it from a desktop session, under Xvfb (xvfb-run scripts/demo.sh), or try scripts/demo.sh --check." >&2
  exit 1
fi

# ini_list FILE SECTION KEY: the entries of a comma-framed model list, one per line (section and key compared
# without case; a BOM, CR line ends and one pair of surrounding quotes are tolerated).
ini_list() {
  sed '1s/^\xEF\xBB\xBF//' "$1" | awk -v want_section="$2" -v want_key="$3" '
    BEGIN { in_section = 0; done = 0 }
    { sub(/\r$/, "") }
    /^[ \t]*[;#]/ { next }
    /^[ \t]*\[/ {
      name = $0; sub(/^[ \t]*\[/, "", name); sub(/\].*$/, "", name)
      in_section = (tolower(name) == tolower(want_section)); next
    }
    in_section && !done {
      eq = index($0, "="); if (eq == 0) next
      key = substr($0, 1, eq - 1); gsub(/^[ \t]+|[ \t]+$/, "", key)
      if (tolower(key) != tolower(want_key)) next
      value = substr($0, eq + 1); gsub(/^[ \t]+|[ \t]+$/, "", value)
      if (value ~ /^".*"$/) value = substr(value, 2, length(value) - 2)
      n = split(value, parts, ",")
      for (i = 1; i <= n; i++) { p = parts[i]; gsub(/^[ \t]+|[ \t]+$/, "", p); if (p != "") print p }
      done = 1
    }'
}

models=()
add_model() {
  local m="$1" existing
  [ -n "$m" ] || return 0
  for existing in "${models[@]+"${models[@]}"}"; do
    [ "$existing" = "$m" ] && return 0
  done
  models+=("$m")
}
for lang in TSPL CPCL ESC ZPL; do
  add_model "$(ini_list "$BIN/files/ProtocolType.ini" Protocol "$lang" | head -n 1)"
done
if [ -f "$BIN/files/PrinterTypeList_Label.ini" ]; then
  add_model "$(ini_list "$BIN/files/PrinterTypeList_Label.ini" ParameterSet GDS | head -n 1)"
fi
if [ ${#models[@]} -eq 0 ]; then
  echo "demo: no model names in $BIN/files/ProtocolType.ini" >&2
  exit 1
fi

# A fresh program folder: a copy of build/bin with its own printer list.
rm -rf "$DEMO"
cp -a "$BIN" "$DEMO"
mkdir -p "$DEMO/sim"

sim_args=(--catalog "$BIN")
i=0
for m in "${models[@]}"; do
  i=$((i + 1))
  sim_args+=(--printer --model "$m" --listen 127.0.0.1:0 --record "$DEMO/sim/printer$i.jsonl"
             --state "$DEMO/sim/printer$i.json")
done

SIM_OUT="$DEMO/sim/listen.txt"
"$BIN/labelprinter-sim" "${sim_args[@]}" > "$SIM_OUT" 2> "$DEMO/sim/stderr.txt" &
SIM_PID=$!
stop_sims() {
  if kill -0 "$SIM_PID" 2>/dev/null; then
    kill "$SIM_PID" 2>/dev/null || true
    wait "$SIM_PID" 2>/dev/null || true
  fi
}
trap stop_sims EXIT
trap 'exit 130' INT TERM

# Wait for one LISTEN line per printer.
for _ in $(seq 1 100); do
  [ "$(grep -c '^LISTEN ' "$SIM_OUT" 2>/dev/null || true)" -ge ${#models[@]} ] && break
  if ! kill -0 "$SIM_PID" 2>/dev/null; then
    echo "demo: the simulator stopped:" >&2
    cat "$DEMO/sim/stderr.txt" >&2
    exit 1
  fi
  sleep 0.1
done
mapfile -t addresses < <(grep '^LISTEN ' "$SIM_OUT" | sed 's/^LISTEN //')
if [ ${#addresses[@]} -lt ${#models[@]} ]; then
  echo "demo: the simulator did not report all its ports" >&2
  exit 1
fi

list="$DEMO/files/PrinterList.txt"
: > "$list"
for idx in "${!models[@]}"; do
  printf '%s|NET|NET,%s\r\n' "${models[$idx]}" "${addresses[$idx]}" >> "$list"
done

echo "Simulated printers (records and states in $DEMO/sim/):"
for idx in "${!models[@]}"; do
  echo "  ${models[$idx]}  NET,${addresses[$idx]}"
done

# ask_ppl ADDRESS: the printer's answer to getval "ppl", read up to its NUL end byte.
ask_ppl() {
  local host=${1%:*} port=${1##*:} answer=""
  exec 3<>"/dev/tcp/$host/$port" || return 1
  printf '\x1b\x1c& V1 getval "ppl"\r\n' >&3
  IFS= read -r -t 3 -d '' -u 3 answer || true
  exec 3<&- 3>&-
  printf '%s' "$answer"
}

case "$mode" in
  check)
    for idx in "${!models[@]}"; do
      answer=$(ask_ppl "${addresses[$idx]}")
      if [ -z "$answer" ]; then
        echo "demo: ${models[$idx]} at ${addresses[$idx]} does not answer" >&2
        exit 1
      fi
      echo "  ${models[$idx]} answers ppl: $answer"
    done
    ;;
  sims)
    echo "Program folder: $DEMO. Press Ctrl-C to stop the simulators."
    wait "$SIM_PID"
    ;;
  tool)
    set +e
    "$DEMO/labelutility" "${tool_args[@]+"${tool_args[@]}"}"
    status=$?
    set -e
    exit $status
    ;;
esac
