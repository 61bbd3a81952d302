#!/usr/bin/env bash
# How long a player waits for the table: from the hall's ShowWindow (the
# table window is made) to the first frame in which both the window and the
# desk have painted, read from the table trace. Runs a local server, a bot
# and the hall with the program under its own Xvfb (software GL) and bus,
# RUNS times (default 5) at each screen size given (default 1280x1024 800x600).
# usage: bench/tablewnd/first-frame.sh [BUILD_DIR]   (RUNS=n to change the count)
set -euo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../../build}" && pwd)
RUNS=${RUNS:-5}
SIZES=${SIZES:-"1280x1024 800x600"}
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# First "window paint" or desk "paint", whichever comes later, minus "trace".
measure() {
  awk '$2 == "trace" && !s { s = $1 }
       $2 == "window" && $3 == "paint" && !w { w = $1 }
       $2 == "paint" && !d { d = $1 }
       END { if (s && w && d) print (w > d ? w : d) - s; else print "none" }' "$1"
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
    echo '{"reconnectGraceMs": 60000}' >"$dir/server.json"
    "$BUILD/bin/billiards-server" --port 0 --config "$dir/server.json" >"$dir/server.out" 2>/dev/null &
    PIDS+=($!)
    for _ in $(seq 50); do [ -s "$dir/server.out" ] && break; sleep 0.1; done
    port=$(head -1 "$dir/server.out" | sed 's/.*://')
    "$BUILD/bin/billiards-bot" --server "127.0.0.1:$port" --id 2 --desk 0 --seat 1 >/dev/null 2>&1 &
    PIDS+=($!)
    (
      export DISPLAY=:$num XDG_DATA_HOME=$dir XDG_CONFIG_HOME=$dir XDG_RUNTIME_DIR=$dir/run
      export BILLIARDS_TABLE_TRACE=$dir/trace.txt
      unset QT_QPA_PLATFORM
      exec dbus-run-session -- "$BUILD/bin/billiards-hall" --server "127.0.0.1:$port" --me 1 \
        --other 2 --seat 0 --res "$BUILD/res" --program "$BUILD/bin/Billiards"
    ) >"$dir/hall.log" 2>&1 &
    hall=$!
    for _ in $(seq 200); do
      [ -f "$dir/trace.txt" ] && grep -q "window paint" "$dir/trace.txt" &&
        grep -q " paint$" "$dir/trace.txt" && break
      sleep 0.1
    done
    echo "$size run $run: $(measure "$dir/trace.txt") ms"
    # The program leaves when its hall's bus goes; the rest stop by id.
    pkill -TERM -P "$hall" 2>/dev/null || true
    kill "$hall" 2>/dev/null || true
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    PIDS=()
    sleep 1
  done
done
