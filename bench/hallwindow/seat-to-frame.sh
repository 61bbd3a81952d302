#!/usr/bin/env bash
# How long a player waits from the hall window's click on an empty seat to
# the table's first frame: the lobby grants the seat on a table server, the
# hall hands the table to the program it brings up, and both the table
# window and the desk have painted (read from the program's table trace).
# Runs a lobby, a table server and the hall window under an Xvfb of its own
# (software GL) and a bus of its own, signs up with real key presses, then
# clicks the seat; RUNS times (default 5) at each size (default 1280x1024).
# usage: bench/hallwindow/seat-to-frame.sh [BUILD_DIR]
set -euo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../../build}" && pwd)
RUNS=${RUNS:-5}
SIZES=${SIZES:-"1280x1024"}
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

now_ms() { python3 -c 'import time; print(int(time.monotonic() * 1000))'; }

# The centre of the control named $2 in the hall's newest trace block $1.
# Of several with the name (a page and its button), the smallest; a check
# box ($3 = left) near its left end, where its box takes the click.
control() {
  awk -v name="$2" -v left="${3:-}" '
    /^--- / { best = ""; area = -1 }
    /^control / { line = $0; sub(/^control [0-9-]+ [0-9-]+ [0-9]+ [0-9]+ /, "", line)
                  if (line == name && (area < 0 || $4 * $5 < area)) {
                    area = $4 * $5
                    best = (left ? $2 + 8 : $2 + int($4 / 2)) " " ($3 + int($5 / 2)) } }
    /^end$/ { found = best }
    END { print found }' "$1"
}
wait_for() { # FILE PATTERN
  local _
  for _ in $(seq 300); do grep -q -- "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  echo "seat-to-frame: no \"$2\" in $1" >&2
  return 1
}
click() { # TRACE NAME [left]
  local at _
  for _ in $(seq 100); do
    at=$(control "$1" "$2" "${3:-}")
    [ -n "$at" ] && break
    sleep 0.1
  done
  [ -n "$at" ] || { echo "seat-to-frame: no control \"$2\"" >&2; return 1; }
  # shellcheck disable=SC2086
  xdotool mousemove $at click 1
}
type_into() { # TRACE NAME TEXT
  click "$1" "$2"
  xdotool key ctrl+a BackSpace type --delay 10 "$3"
}

# First "window paint" or desk "paint", whichever comes later.
first_frame() {
  awk '$2 == "window" && $3 == "paint" && !w { w = $1 }
       $2 == "paint" && !d { d = $1 }
       END { if (w && d) print (w > d ? w : d); else print "" }' "$1"
}

for size in $SIZES; do
  for run in $(seq "$RUNS"); do
    dir=$WORK/$size-$run
    mkdir -p "$dir/run" && chmod 700 "$dir/run"
    mkfifo "$dir/fd"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp +extension GLX +render -noreset \
      3>"$dir/fd" >"$dir/xvfb.log" 2>&1 &
    PIDS+=($!)
    read -r num <"$dir/fd"
    echo "secret of the bench" >"$dir/secret" && chmod 600 "$dir/secret"
    cat >"$dir/lobby.json" <<JSON
{"address": "127.0.0.1", "port": 0, "secretFile": "secret", "database": {"path": "lobby.db"}}
JSON
    "$BUILD/bin/billiards-lobby" --config "$dir/lobby.json" >"$dir/lobby.out" 2>"$dir/lobby.log" &
    PIDS+=($!)
    wait_for "$dir/lobby.out" listening
    lobby=$(sed -n 's/^listening //p' "$dir/lobby.out" | head -1)
    "$BUILD/bin/billiards-server" --port 0 --lobby "ws://$lobby/control" \
      --secret-file "$dir/secret" --name bench >"$dir/server.out" 2>"$dir/server.log" &
    PIDS+=($!)
    wait_for "$dir/lobby.log" "registered from"
    (
      export DISPLAY=:$num XDG_DATA_HOME=$dir XDG_CONFIG_HOME=$dir XDG_RUNTIME_DIR=$dir/run
      export BILLIARDS_TABLE_TRACE=$dir/trace.txt BILLIARDS_HALL_TRACE=$dir/hall.txt
      unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
      exec dbus-run-session -- "$BUILD/bin/billiards-hall-window" --lobby "$lobby" \
        --res "$BUILD/res" --program "$BUILD/bin/Billiards"
    ) >"$dir/hall.log" 2>&1 &
    hall=$!
    PIDS+=($hall)
    export DISPLAY=:$num
    wait_for "$dir/hall.txt" "phase signedout"
    click "$dir/hall.txt" "注册新账号" left
    type_into "$dir/hall.txt" "用户名" "bench$run"
    type_into "$dir/hall.txt" "密码" "bench password $run"
    type_into "$dir/hall.txt" "昵称" "Bench"
    click "$dir/hall.txt" "注册"
    wait_for "$dir/hall.txt" "phase lobby"
    # Let the lobby page settle, as a player looks before he clicks.
    sleep 1
    at=$(control "$dir/hall.txt" "1 号桌 1 号座位 空")
    start=$(now_ms)
    # shellcheck disable=SC2086
    xdotool mousemove $at click 1
    for _ in $(seq 300); do
      [ -n "$(first_frame "$dir/trace.txt" 2>/dev/null)" ] && break
      sleep 0.05
    done
    frame=$(first_frame "$dir/trace.txt")
    if [ -n "$frame" ]; then
      echo "$size run $run: $((frame - start)) ms"
    else
      echo "$size run $run: none (see $dir)"
    fi
    pkill -TERM -P "$hall" 2>/dev/null || true
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    PIDS=()
    unset DISPLAY
    sleep 1
  done
done
