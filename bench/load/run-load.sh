#!/bin/sh
# The standard load scenarios against a table server started for each run:
# 500, 2 000 and 5 000 tables, one watcher each, a shot every 5 s per table.
# Builds nothing: give the build directory that holds bin/billiards-load and
# bin/billiards-server.
#
#   bench/load/run-load.sh BUILD_DIR [--runs N] [--duration S] [--tables "N …"]
#                                    [--watchers W] [--pace S]
#
# Prints each run's figures (one JSON line each, kept in BUILD_DIR/load-runs/)
# and, per scenario, the median of the runs.
set -eu

usage() {
    sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
}

[ $# -ge 1 ] || usage
build=$1
shift
runs=3
duration=30
tables="500 2000 5000"
watchers=1
pace=5
while [ $# -gt 0 ]; do
    case $1 in
    --runs) runs=$2; shift 2 ;;
    --duration) duration=$2; shift 2 ;;
    --tables) tables=$2; shift 2 ;;
    --watchers) watchers=$2; shift 2 ;;
    --pace) pace=$2; shift 2 ;;
    *) usage ;;
    esac
done

load=$build/bin/billiards-load
server=$build/bin/billiards-server
for bin in "$load" "$server"; do
    [ -x "$bin" ] || { echo "run-load.sh: $bin is missing; build it first" >&2; exit 2; }
done
out=$build/load-runs
mkdir -p "$out"

# The median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One field of a JSON line from billiards-load (flat, numbers and one string).
field() {
    sed -n "s/.*\"$1\":\\([^,}]*\\).*/\\1/p" | tr -d '"'
}

status=0
for n in $tables; do
    file=$out/tables-$n.jsonl
    : >"$file"
    i=1
    while [ "$i" -le "$runs" ]; do
        if ! "$load" --spawn-server "$server" --tables "$n" --watchers "$watchers" \
            --pace "$pace" --duration "$duration" --json >>"$file"; then
            status=1
        fi
        tail -n 1 "$file"
        i=$((i + 1))
    done
    printf '\n%s tables, median of %s runs:\n' "$n" "$runs"
    for key in tablesReached loginsPerS shotsPerS verdictP50Ms verdictP99Ms verdictMaxMs \
        serverKbPerTable serverCpuPercent serverCpuMsPerShot serverWaitPercent ownCpuPercent ownWaitPercent disconnects reconnects disagreements \
        outOfStep errors; do
        printf '  %-18s %s\n' "$key" "$(field "$key" <"$file" | median)"
    done
    printf '  %-18s %s\n' "results" "$(field result <"$file" | sort | uniq -c | tr '\n' ' ')"
    echo
done
exit $status
