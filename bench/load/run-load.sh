#!/bin/sh
# The standard load scenarios against a table server started for each run:
# 500, 2 000 and 5 000 tables, one watcher each, a shot every 5 s per table.
# Builds nothing: give the build directory that holds bin/billiards-load and
# bin/billiards-server.
#
#   bench/load/run-load.sh BUILD_DIR [--runs N] [--duration S] [--tables "N …"]
#                                    [--watchers W] [--pace S] [--ramp-bound S]
#                                    [--lobby [--signin-rate R] [--servers "K …"]]
#
# Prints each run's figures (one JSON line each, kept in BUILD_DIR/load-runs/)
# and, per scenario, the median of the runs. With --lobby every player signs
# in and is seated through a lobby started for the run (also bin/billiards-lobby),
# and each N is run with K table servers under it (default "1 2"), K × N tables
# in all: one server alone, then two whose figures show apart (on two machines
# they would hold the sum). The accounts stay in BUILD_DIR/load-runs/lobby.db.
set -eu

usage() {
    sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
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
ramp_bound=
lobby=
signin_rate=20
servers="1 2"
while [ $# -gt 0 ]; do
    case $1 in
    --runs) runs=$2; shift 2 ;;
    --duration) duration=$2; shift 2 ;;
    --tables) tables=$2; shift 2 ;;
    --watchers) watchers=$2; shift 2 ;;
    --pace) pace=$2; shift 2 ;;
    --ramp-bound) ramp_bound="--ramp-bound $2"; shift 2 ;;
    --lobby) lobby=1; shift ;;
    --signin-rate) signin_rate=$2; shift 2 ;;
    --servers) servers=$2; shift 2 ;;
    *) usage ;;
    esac
done

load=$build/bin/billiards-load
server=$build/bin/billiards-server
bins="$load $server"
[ -z "$lobby" ] || bins="$bins $build/bin/billiards-lobby"
for bin in $bins; do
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

keys="tablesReached loginsPerS shotsPerS verdictP50Ms verdictP99Ms verdictMaxMs \
serverKbPerTable serverCpuPercent serverCpuMsPerShot serverWaitPercent ownCpuPercent ownWaitPercent \
disconnects reconnects disagreements outOfStep errors"
lobby_keys="signInsPerS signInP50Ms signInP99Ms lobbyCpuSignInPercent lobbyCpuMsPerSignIn lobbyWaitSignInPercent \
sitP50Ms sitP99Ms sitMaxMs seatToLoginP50Ms seatToLoginP99Ms seatToLoginMaxMs \
lobbyCpuPercent lobbyRssEndKb lobbyRetries failedPlayers"

# One scenario: RUNS runs of billiards-load with the given options into FILE,
# then the medians of KEYS.
scenario() {
    title=$1 file=$2 keys_here=$3
    shift 3
    : >"$file"
    i=1
    while [ "$i" -le "$runs" ]; do
        if ! "$load" --spawn-server "$server" --watchers "$watchers" --pace "$pace" \
            --duration "$duration" $ramp_bound --json "$@" >>"$file"; then
            status=1
        fi
        tail -n 1 "$file"
        i=$((i + 1))
    done
    printf '\n%s, median of %s runs (load average %s):\n' "$title" "$runs" \
        "$(cut -d' ' -f1-3 /proc/loadavg)"
    for key in $keys_here; do
        printf '  %-22s %s\n' "$key" "$(field "$key" <"$file" | median)"
    done
    printf '  %-22s %s\n' "results" "$(field result <"$file" | sort | uniq -c | tr '\n' ' ')"
    echo
}

status=0
for n in $tables; do
    if [ -z "$lobby" ]; then
        scenario "$n tables" "$out/tables-$n.jsonl" "$keys" --tables "$n"
        continue
    fi
    for k in $servers; do
        server_keys=
        s=1
        while [ "$s" -le "$k" ]; do
            server_keys="$server_keys s${s}Tables s${s}ShotsPerS s${s}VerdictP50Ms s${s}VerdictP99Ms s${s}KbPerTable s${s}CpuPercent"
            s=$((s + 1))
        done
        scenario "lobby, $k server(s) of $n tables" "$out/lobby-$k-x-$n.jsonl" \
            "$keys $lobby_keys$server_keys" --lobby --servers "$k" --tables $((k * n)) \
            --signin-rate "$signin_rate" --lobby-db "$out/lobby.db"
    done
done
exit $status
