#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with ASan+UBSan in a clang build dir of
# their own and runs each to a number of executions, several at once, then
# prints per target: executions, exec/s, wall time, coverage gained, crashes.
# Exits 1 when any target found a crash, leak, timeout or out-of-memory input.
#
#   bench/fuzz/run-fuzz.sh                       # every target, 10 000 000 runs
#   bench/fuzz/run-fuzz.sh -n 100000 frame_stream record_file
#   bench/fuzz/run-fuzz.sh --max-time 1800       # stop each target after 30 min
#
# New inputs go to BUILD/fuzz-runs/NAME/corpus (never into fuzz/corpus), the
# findings to BUILD/fuzz-runs/NAME/artifacts, libFuzzer's log to .../log.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
runs=10000000
jobs=$(nproc)
build="$root/build-fuzz"
max_time=0
nice_level=19
seed=0
build_only=0
targets=()

usage() {
    cat <<EOF
usage: $0 [options] [TARGET...]
  -n, --runs N       executions per target (default $runs)
  -j, --jobs N       targets run at once (default: cores, $jobs)
  -b, --build DIR    clang build dir (default $build)
  -t, --max-time S   also stop a target after S seconds (default: no limit)
      --nice N       niceness of the fuzzers (default $nice_level)
      --seed N       libFuzzer seed (default: random)
      --build-only   build the targets and stop
TARGET is a name without fuzz_ (frame_stream, record_file, ...); default all.
EOF
}

while (($#)); do
    case $1 in
    -n | --runs) runs=$2; shift 2 ;;
    -j | --jobs) jobs=$2; shift 2 ;;
    -b | --build) build=$2; shift 2 ;;
    -t | --max-time) max_time=$2; shift 2 ;;
    --nice) nice_level=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --build-only) build_only=1; shift ;;
    -h | --help) usage; exit 0 ;;
    -*) usage >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
    esac
done

for v in "$runs" "$jobs" "$max_time" "$nice_level" "$seed"; do
    [[ $v =~ ^[0-9]+$ ]] || { echo "not a number: $v" >&2; exit 2; }
done
((jobs > 0)) || jobs=1

# The targets are listed once, in fuzz/CMakeLists.txt.
mapfile -t all < <(grep -o '[a-z_]*:[A-Z][A-Za-z]*' "$root/fuzz/CMakeLists.txt" | cut -d: -f1)
((${#all[@]})) || { echo "no fuzz targets found in fuzz/CMakeLists.txt" >&2; exit 2; }
((${#targets[@]})) || targets=("${all[@]}")
for t in "${targets[@]}"; do
    [[ " ${all[*]} " == *" $t "* ]] || { echo "unknown target: $t (have: ${all[*]})" >&2; exit 2; }
done

cc=$(command -v clang-14 || command -v clang)
cxx=$(command -v clang++-14 || command -v clang++)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" "${launcher[@]}" \
        -DBILLIARDS_BUILD_FUZZ=ON -DBILLIARDS_BUILD_TESTS=OFF -DBILLIARDS_BUILD_BENCH=OFF >/dev/null
fi
nice -n "$nice_level" cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"
((build_only)) && exit 0

out="$build/fuzz-runs"
mkdir -p "$out"

# One target: fresh work corpus seeded from the checked-in one, so a run
# starts from the seeds and what earlier runs found.
run_one() {
    local name=$1 dir="$out/$1"
    mkdir -p "$dir/corpus" "$dir/artifacts"
    rm -f "$dir/artifacts"/* "$dir/log" "$dir/time"
    local args=(-runs="$runs" -print_final_stats=1 -artifact_prefix="$dir/artifacts/"
        -close_fd_mask=3)
    ((seed)) && args+=(-seed="$seed")
    ((max_time)) && args+=(-max_total_time="$max_time")
    local start end
    start=$(date +%s.%N)
    nice -n "$nice_level" "$build/bin/fuzz_$name" "${args[@]}" "$dir/corpus" \
        "$root/fuzz/corpus/$name" >"$dir/log" 2>&1 || true
    end=$(date +%s.%N)
    echo "$start $end" >"$dir/time"
}
export -f run_one
export out build runs seed max_time nice_level root

echo "fuzzing ${#targets[@]} target(s) to $runs runs, $jobs at once; logs in $out/NAME/log"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

stat() { sed -n "s/^stat::$2: *\([0-9]*\).*/\1/p" "$1" | tail -n1; }
# "#123 INITED cov: 456 ft: 789 ..." then "#... NEW/pulse/DONE cov: ..." lines.
cov_at() { grep -E "^#[0-9]+[[:space:]]+$2" "$1" | sed -n 's/.* cov: \([0-9]*\).*/\1/p' | "$3" -n1; }

failed=0
printf '%-16s %12s %9s %9s %15s %9s %s\n' target executions exec/s time cov 'new units' crashes
for name in "${targets[@]}"; do
    dir="$out/$name"
    log="$dir/log"
    execs=$(stat "$log" number_of_executed_units)
    rate=$(stat "$log" average_exec_per_sec)
    added=$(stat "$log" new_units_added)
    cov0=$(cov_at "$log" INITED head)
    cov1=$(grep -E '^#[0-9]+' "$log" | sed -n 's/.* cov: \([0-9]*\).*/\1/p' | tail -n1)
    read -r s e <"$dir/time"
    secs=$(awk -v s="$s" -v e="$e" 'BEGIN { printf "%.0f", e - s }')
    mapfile -t found < <(find "$dir/artifacts" -type f -printf '%f\n')
    # A crash stops libFuzzer before the final stats; its last "#N" line says how far it got.
    [[ -n $execs ]] || execs=$(grep -oE '^#[0-9]+' "$log" | tail -n1 | tr -d '#')
    if grep -qE '^==[0-9]+==ERROR|runtime error:|deadly signal' "$log" && ((${#found[@]} == 0)); then
        found=("(see log)")
    fi
    printf '%-16s %12s %9s %8ss %15s %9s %s\n' "$name" "${execs:-?}" "${rate:-?}" "$secs" \
        "${cov0:-?}->${cov1:-?}" "${added:-?}" "${#found[@]}${found:+ ${found[*]}}"
    ((${#found[@]} == 0)) || failed=1
done
exit "$failed"
