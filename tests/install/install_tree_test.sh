#!/usr/bin/env bash
# Installs the build into a temporary prefix, stripped as the package is, and
# proves that the installed tree works on its own: every program starts from
# <prefix>/bin and answers --help without a display, has its manual page,
# the bus service file of the tree starts the installed program with nobody
# registering it, and one short game is played by the installed server, bot,
# hall and Billiards (the autopilot at the player's seat), the controls
# coming from the installed plugin folder.
#
# usage: install_tree_test.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: install_tree_test.sh BUILD_DIR}
if ! command -v Xvfb >/dev/null; then
  echo "install_tree_test: needs Xvfb for a display of its own; skipped"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/billiards-install.XXXXXX")
prefix=$work/prefix
pids=()
program_pid=""
finish() {
  local p
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT

logs() {
  local f
  for f in "$work"/*.log "$work"/trace.txt; do
    [ -f "$f" ] || continue
    echo "--- $(basename "$f") (last lines)" >&2
    tail -n 30 "$f" >&2
  done
}
fail() {
  echo "install_tree_test: $*" >&2
  logs
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local limit=$1 i
  shift
  for ((i = 0; i < limit * 10; ++i)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# The package strips what it installs; --strip does the same here.
grep -qx 'set(CPACK_STRIP_FILES "ON")' "$build/CPackConfig.cmake" ||
  fail "the package does not strip its programs"
cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" 2>&1 ||
  fail "cmake --install failed"

# The game's window goes to a display of its own, where it covers no other
# test's window. Xvfb picks a free number and writes it once it takes
# connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 +extension GLX +render -nolisten tcp \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
display_ready() { [ -s "$work/display" ]; }
wait_for 10 display_ready || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

# Nothing from the build or the user's session may leak into the installed
# programs: no plugin path, no private data or settings.
unset BILLIARDS_PLUGIN_PATH BILLIARDS_AUTOPILOT BILLIARDS_TABLE_TRACE
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"

root=$prefix/lib/billiards
# --- the tree
programs=(Billiards billiards-server billiards-bot billiards-hall billiards-hall-window billiards-lobby desk-practice
  desk-sim billiards-verify billiards-play billiards-host)
for p in "${programs[@]}"; do
  [ -x "$prefix/bin/$p" ] || fail "$prefix/bin/$p is missing"
  [ -L "$prefix/bin/$p" ] || fail "$prefix/bin/$p is not a link into $root/bin"
  [ "$(readlink -f "$prefix/bin/$p")" = "$root/bin/$p" ] ||
    fail "$prefix/bin/$p leads to $(readlink -f "$prefix/bin/$p")"
done
for plugin in Bexlo CPersonList Mivora Parlo ShowBoard; do
  [ -f "$root/plugins/lib$plugin.so" ] || fail "the plugin $plugin is not installed"
done
for f in res/billiardres01.rcc res/picture11.rcc res/room/heada.rcc res/room/headb.rcc \
  res/phrases.dat res/image res/wav config/avatarconfig.ini config/actionconfig.ini kvshow \
  KvMagicAction; do
  [ -e "$root/$f" ] || fail "$root/$f is missing"
done
# The installed programs load nothing from the build tree.
for f in "$root"/bin/* "$root"/plugins/*.so "$root"/lib/*.so*; do
  [ "$(head -c 4 "$f")" = $'\x7fELF' ] || continue
  if readelf -d "$f" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "$f searches the build tree for libraries"
  fi
  if ldd "$f" | grep -q 'not found'; then
    fail "$f misses a library: $(ldd "$f" | grep 'not found')"
  fi
  # Stripped: no symbol table, no debugging information.
  if readelf -S -W "$f" | grep -qE ' \.(symtab|debug_[a-z]+) '; then
    fail "$f is not stripped"
  fi
done

# The hall window is the entry a player opens first; the bot game without a
# lobby has its own.
for entry in billiards:billiards-hall-window billiards-play:billiards-play; do
  desktop=$prefix/share/applications/${entry%%:*}.desktop
  [ -f "$desktop" ] || fail "no desktop entry ${entry%%:*}"
  grep -qx "Exec=$prefix/bin/${entry#*:}" "$desktop" ||
    fail "$desktop does not start the installed ${entry#*:}: $(grep Exec "$desktop")"
  # The icon by name, for the icon theme to find (and scale) in the prefix.
  grep -qx "Icon=billiards" "$desktop" || fail "$desktop's icon: $(grep Icon "$desktop")"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "$desktop is not a valid desktop entry"
  fi
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/billiards.svg" ] || fail "the icon is missing"
[ -s "$prefix/share/doc/billiards/copyright" ] || fail "no copyright file"

# The bus service file of the tree, for every user of it.
service=$prefix/share/dbus-1/services/Billiards.StartGame.service
[ -f "$service" ] || fail "no bus service file in $prefix/share/dbus-1/services"
expected=$(printf '[D-BUS Service]\nName=Billiards.StartGame\nExec=%s -Embedding' "$root/bin/Billiards")
[ "$(cat "$service")" = "$expected" ] ||
  fail "the service file does not start the installed program: $(cat "$service")"

# The lobby and its table servers as system services, starting the installed
# programs; systemd's own check where it is at hand.
for unit in billiards-lobby.service billiards-server@.service; do
  file=$prefix/lib/systemd/system/$unit
  [ -f "$file" ] || fail "no $unit in $prefix/lib/systemd/system"
  program=${unit%%[@.]*}
  grep -q "^ExecStart=$prefix/bin/$program " "$file" ||
    fail "$unit does not start the installed $program: $(grep ExecStart "$file")"
done
if command -v systemd-analyze >/dev/null &&
  ! systemd-analyze verify --man=no "$prefix/lib/systemd/system/billiards-lobby.service" \
    >"$work/units.log" 2>&1; then
  fail "systemd-analyze verify: $(cat "$work/units.log")"
fi
for f in lobby.json server-east.conf; do
  [ -s "$prefix/share/doc/billiards/examples/$f" ] || fail "the example $f is missing"
done

# --- every program answers --help, also without a display, and the options
# it lists are in its manual page
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
for p in "${programs[@]}"; do
  "${nodisplay[@]}" "$prefix/bin/$p" --help >"$work/help.log" 2>&1 ||
    fail "$p --help failed: $(cat "$work/help.log")"
  grep -q . "$work/help.log" || fail "$p --help said nothing"
  page=$(find "$prefix/share/man" -name "$p.[16].gz" | head -n 1)
  [ -n "$page" ] || fail "$p has no manual page"
  zcat "$page" >"$work/page.roff"
  grep -q "^\.TH $(echo "$p" | tr a-z A-Z | sed 's/-/\\\\-/g') " "$work/page.roff" ||
    fail "$page does not name $p: $(grep '^\.TH' "$work/page.roff")"
  if command -v groff >/dev/null && groff -man -Tutf8 -ww -z "$work/page.roff" 2>&1 | grep -q .; then
    fail "$page: $(groff -man -Tutf8 -ww -z "$work/page.roff" 2>&1 | head -n 3)"
  fi
  for option in $(grep -oE -- '--[a-z][a-z-]*' "$work/help.log" | sort -u); do
    sed 's/\\-/-/g' "$work/page.roff" | grep -qF -- "$option" ||
      fail "$page does not describe $option, which $p --help lists"
  done
done
# --help registers nothing in the user's folders.
[ ! -e "$XDG_DATA_HOME/dbus-1" ] ||
  fail "Billiards --help wrote $(find "$XDG_DATA_HOME/dbus-1" -type f)"
# billiards-play finds its programs beside its link in <prefix>/bin: without a
# display it gets as far as asking for one.
if "${nodisplay[@]}" "$prefix/bin/billiards-play" >"$work/play.log" 2>&1; then
  fail "billiards-play started a game without a display"
fi
grep -q 'needs a display' "$work/play.log" || fail "billiards-play: $(cat "$work/play.log")"
"$prefix/bin/desk-sim" --seed 1 --arc 0 --speed 500 --tip 0 >"$work/desk-sim.log" 2>&1 ||
  fail "desk-sim could not simulate a shot"

# --- one short game from the installed tree
echo '{"maxShotsPerGame": 3}' >"$work/server.json"
mkfifo "$work/listening"
"$prefix/bin/billiards-server" --port 0 --config "$work/server.json" \
  >"$work/listening" 2>"$work/server.log" &
pids+=($!)
read -r -t 10 line <"$work/listening" || fail "the installed server did not start"
server=127.0.0.1:${line##*:}

"$prefix/bin/billiards-bot" --server "$server" --id 2 --desk 0 --seat 1 --level 3 \
  >"$work/bot.log" 2>&1 &
pids+=($!)

# The hall finds the program over a private bus, which reads the tree's
# service file as it reads a package's from /usr/share, and the resources
# beside its own folder.
# Quick hands: the test watches the game end, not a person's pace.
BILLIARDS_AUTOPILOT=1 BILLIARDS_AUTOPILOT_THINK_MS=150 BILLIARDS_AUTOPILOT_STEP_MS=30 \
  BILLIARDS_TABLE_TRACE=$work/trace.txt \
  XDG_DATA_DIRS=$prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share} \
  dbus-run-session -- "$prefix/bin/billiards-hall" --server "$server" --desk 0 --me 1 --seat 0 \
  --other 2 >"$work/hall.log" 2>&1 &
pids+=($!)

trace_has() { [ -f "$work/trace.txt" ] && grep -q "$1" "$work/trace.txt"; }
wait_for 30 trace_has '^[0-9]* trace ' || fail "the installed program did not start"
program_pid=$(sed -n 's/^[0-9]* trace \([0-9]*\)$/\1/p' "$work/trace.txt" | head -n 1)
[ "$(readlink -f "/proc/$program_pid/exe")" = "$root/bin/Billiards" ] ||
  fail "the program at the table is not the installed one"
hall_says() { grep -q "$1" "$work/hall.log"; }
wait_for 10 hall_says 'the bus started Billiards.StartGame' ||
  fail "the bus did not start the program from the tree's service file"
wait_for 30 trace_has ' table made$' || fail "the installed program made no table"
game_over() { grep -q 'game 1 over' "$work/server.log"; }
wait_for 150 game_over || fail "the game did not end"
trace_has ' desk [0-9-]* [0-9-]* [0-9]* [0-9]*$' || fail "the installed program showed no desk"
# The controls at the table came from the installed plugin folder, found by
# their class ids; nothing was loaded from the build.
for plugin in Bexlo Mivora Parlo CPersonList; do
  grep -qF "$root/plugins/lib$plugin.so" "/proc/$program_pid/maps" ||
    fail "the installed program did not load $root/plugins/lib$plugin.so"
done
if grep -qF "$build/" "/proc/$program_pid/maps"; then
  fail "the installed program loaded from the build: $(grep -F "$build/" "/proc/$program_pid/maps" | head -n 1)"
fi
echo "install_tree_test: $(grep 'game 1 over' "$work/server.log" | head -n 1)"
