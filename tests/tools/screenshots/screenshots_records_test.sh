#!/usr/bin/env bash
# The games make-screenshots plays are not the user's: their records must not
# land in the user's records folder, where `./run.sh review` takes the newest.
# The script runs from a tree of its own whose billiards-play plays no game:
# it keeps a record where the real one would (BILLIARDS_RECORDS, else the
# user's data folder) and writes the trace lines the script waits for.
# usage: screenshots_records_test.sh <make-screenshots>
set -euo pipefail
script=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT

mkdir -p "$t/tree/tools/screenshots" "$t/tree/tools/play" "$t/stubs" "$t/build/bin" "$t/home" "$t/out"
cp "$script" "$t/tree/tools/screenshots/make-screenshots"
cat >"$t/tree/tools/play/billiards-play" <<'SH'
#!/usr/bin/env bash
records=${BILLIARDS_RECORDS:-${XDG_DATA_HOME:-$HOME/.local/share}/billiards/records}
mkdir -p "$records"
echo record >"$records/game-20240101-000000-table0-1.bgrec"
printf '1 rack drawn\n2 verdict 1\n3 verdict 2\n4 recv 631\n' >>"$BILLIARDS_TABLE_TRACE"
exec sleep 600
SH
# The picture tools: the last argument of import is the picture.
printf '#!/bin/sh\n' >"$t/stubs/xdotool"
printf '#!/bin/sh\nfor a; do :; done\n: >"$a"\n' >"$t/stubs/import"
chmod +x "$t/tree/tools/screenshots/make-screenshots" "$t/tree/tools/play/billiards-play" \
  "$t/stubs/xdotool" "$t/stubs/import"

failures=0
check() {
  if ! eval "$2"; then
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
  fi
}

user_records=$t/home/.local/share/billiards/records
for keep in 0 1; do
  args=(--build "$t/build" --out "$t/out")
  if [ "$keep" = 1 ]; then args+=(--keep-logs); fi
  # One round on the caller's side of xvfb-run: the small screen's.
  status=0
  env -u XDG_DATA_HOME -u BILLIARDS_RECORDS HOME="$t/home" PATH="$t/stubs:$PATH" \
    BILLIARDS_SHOTS_ROUND=800x600 "$t/tree/tools/screenshots/make-screenshots" "${args[@]}" \
    >"$t/out.txt" 2>&1 || status=$?
  check "keep=$keep: make-screenshots ends well ($status): $(cat "$t/out.txt")" '[ "$status" = 0 ]'
  check "keep=$keep: the pictures are made" '[ -f "$t/out/5-screen-800x600.png" ] && [ -f "$t/out/7-game-end-800x600.png" ]'
  check "keep=$keep: a record landed in the user's records folder" '[ ! -e "$user_records" ]'
  logs=$(sed -n 's/^make-screenshots: logs in //p' "$t/out.txt")
  if [ "$keep" = 1 ]; then
    check "the kept logs hold the game's record" \
      '[ -n "$logs" ] && ls "$logs"/records/*.bgrec >/dev/null 2>&1'
    rm -rf "$logs"
  fi
done
exit "$failures"
