#!/usr/bin/env bash
# How long a player waits for the table and what the program holds while he
# plays. Runs a local server, a bot and the hall with the program under its
# own Xvfb (software GL) and bus, RUNS times (default 5) at each screen size
# given (default 1280x1024 800x600), and reports for each run, read from the
# table trace:
#   start: from the hall's start (its exec) to the first frame in which both
#          the window and the desk have painted;
#   show:  from the hall's ShowWindow (the table window is made) to that frame;
#   rss:   the program's resident memory once the rack is on the desk and the
#          game has run SETTLE seconds (default 3); DETAIL=1 also lists the
#          largest mappings.
# and the steps of the start in between (ms from the one before): the hall
# until the program's main, its application object, its name on the bus,
# the hall's ShowWindow, the table made (window, plugins, desk with its
# graphics context and pictures), and its first frame drawn and shown.
# and the medians of each at the end of each size.
# WRAP="heaptrack -o /tmp/t" (or any command) runs the program through it.
# usage: bench/tablewnd/first-frame.sh [BUILD_DIR]   (RUNS=n to change the count)
set -euo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../../build}" && pwd)
RUNS=${RUNS:-5}
SIZES=${SIZES:-"1280x1024 800x600"}
SETTLE=${SETTLE:-3}
DETAIL=${DETAIL:-0}
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# The hall's start on the monotonic clock the trace uses, written just before
# the hall replaces this helper.
EXEC_STAMPED='import os, sys, time
with open(sys.argv[1], "w") as f: f.write("%d\n" % (time.monotonic_ns() // 1000000))
os.execv(sys.argv[2], sys.argv[2:])'

# First "window paint" or desk "paint", whichever comes later, minus $2.
frame_after() {
  awk -v s="$2" '$2 == "window" && $3 == "paint" && !w { w = $1 }
       $2 == "paint" && !d { d = $1 }
       END { if (s && w && d) print (w > d ? w : d) - s; else print "none" }' "$1"
}

# The start's steps, each as the milliseconds since the step before.
steps_of() {
  awk -v s="$2" '$2 == "start" { t[$3 == "show" ? "show" : $3] = $1 }
       $2 == "table" && $3 == "made" && !m { m = $1 }
       $2 == "window" && $3 == "paint" && !w { w = $1 }
       $2 == "paint" && !d { d = $1 }
       END {
         f = w > d ? w : d
         if (!(s && t["main"] && t["application"] && t["bus"] && t["show"] && m && f)) { print "steps none"; exit }
         printf "exec+hall %d  application %d  bus %d  show %d  table %d  frame %d\n",
           t["main"] - s, t["application"] - t["main"], t["bus"] - t["application"],
           t["show"] - t["bus"], m - t["show"], f - m
       }' "$1"
}

# The median of the runs that gave a figure.
median() {
  grep -E '^[0-9]+$' | sort -n |
    awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "none" }'
}

for size in $SIZES; do
  : >"$WORK/start-$size" && : >"$WORK/show-$size" && : >"$WORK/rss-$size"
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
    program=$BUILD/bin/Billiards
    if [ -n "${WRAP:-}" ]; then
      printf '#!/bin/sh\nexec %s "%s" "$@"\n' "$WRAP" "$program" >"$dir/wrapped"
      chmod +x "$dir/wrapped"
      program=$dir/wrapped
    fi
    (
      export DISPLAY=:$num XDG_DATA_HOME=$dir XDG_CONFIG_HOME=$dir XDG_RUNTIME_DIR=$dir/run
      export BILLIARDS_TABLE_TRACE=$dir/trace.txt
      unset QT_QPA_PLATFORM
      exec dbus-run-session -- python3 -c "$EXEC_STAMPED" "$dir/hall-start" \
        "$BUILD/bin/billiards-hall" --server "127.0.0.1:$port" --me 1 \
        --other 2 --seat 0 --res "$BUILD/res" --program "$program"
    ) >"$dir/hall.log" 2>&1 &
    hall=$!
    trace=$dir/trace.txt
    for _ in $(seq 200); do
      [ -f "$trace" ] && grep -q " window paint$" "$trace" && grep -q "^[0-9]* paint$" "$trace" && break
      sleep 0.1
    done
    started=$(cat "$dir/hall-start" 2>/dev/null || echo 0)
    shown=$(awk '$2 == "trace" { print $1; exit }' "$trace" 2>/dev/null || echo 0)
    start_ms=$(frame_after "$trace" "$started")
    show_ms=$(frame_after "$trace" "$shown")
    for _ in $(seq 100); do grep -q "rack drawn" "$trace" && break; sleep 0.1; done
    sleep "$SETTLE"
    pid=$(awk '$2 == "trace" { print $3; exit }' "$trace" 2>/dev/null || echo 0)
    rss=$(awk '/^Rss:/ { print int($2 / 1024) }' "/proc/$pid/smaps_rollup" 2>/dev/null || echo none)
    echo "$size run $run: start $start_ms ms  show $show_ms ms  rss $rss MB"
    echo "  $(steps_of "$trace" "$started")"
    echo "$start_ms" >>"$WORK/start-$size"
    echo "$show_ms" >>"$WORK/show-$size"
    echo "$rss" >>"$WORK/rss-$size"
    if [ "$DETAIL" = 1 ] && [ -r "/proc/$pid/smaps" ]; then
      awk '/^[0-9a-f]+-[0-9a-f]+ / { name = $6 ? $6 : "[anon]" }
           /^Rss:/ { rss[name] += $2 }
           END { for (n in rss) if (rss[n] >= 1024) printf "  %7d kB  %s\n", rss[n], n }' \
        "/proc/$pid/smaps" | sort -rn | head -25
    fi
    # The program leaves when its hall's bus goes; the rest stop by id.
    pkill -TERM -P "$hall" 2>/dev/null || true
    kill "$hall" 2>/dev/null || true
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    PIDS=()
    sleep 1
  done
  echo "$size median: start $(median <"$WORK/start-$size") ms  show $(median <"$WORK/show-$size") ms  rss $(median <"$WORK/rss-$size") MB"
done
