#!/usr/bin/env bash
# One entry point for setting up, building, testing and playing on Debian 12.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

PACKAGES=(
  cmake ninja-build g++ pkg-config clang-tidy
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-image-formats-plugins
  qt6-multimedia-dev qt6-websockets-dev libqt6sql6-sqlite libqt6sql6-psql
  libsodium-dev postgresql libsecret-1-dev
  libode-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth dbus xdotool
  at-spi2-core python3-gi gir1.2-atspi-2.0
  libgl1-mesa-dri libglx-mesa0 libgl-dev
  fonts-wqy-microhei
)

usage() {
  cat <<TXT
usage: ./run.sh <command>
  setup   install the Debian packages that are missing
  build   setup, then configure and build into ${BUILD_DIR#"$ROOT"/}
  test    build, then run every test (inside Xvfb and a session bus when needed)
  play    build, then play the bot on this display (--level 1-5, --watch)
  practice  build, then open the practice table on this display
  screenshots  build, then save pictures of the table window into ${BUILD_DIR#"$ROOT"/}/screenshots
  review [FILE]  build, then show a recorded game again (default: the newest kept)
  host    build, then run a lobby with two table servers on this machine (--address,
          --port, --public-host, --data) and print how players connect
  hall    build, then open the hall window against ./run.sh host's lobby
          (--lobby HOST:PORT for another)
TXT
}

# Only the screenshots need them.
SCREENSHOT_PACKAGES=(imagemagick)

missing_packages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$p"
    fi
  done
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing
  missing=$(missing_packages "$@")
  if [ -z "$missing" ]; then
    return 0
  fi
  echo "run.sh: installing:" $missing
  as_root apt-get update -q
  # shellcheck disable=SC2086
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
}

cmd_setup() {
  install_missing "${PACKAGES[@]}"
}

cmd_build() {
  cmd_setup
  local werror=OFF
  if [ -n "${CI:-}" ] && [ "${CI}" != "false" ]; then werror=ON; fi
  # A configured tree reconfigures itself when a CMake file changes: the
  # explicit step is needed only for a new tree or another warning mode.
  if ! grep -qx "BILLIARDS_WERROR:BOOL=$werror" "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DBILLIARDS_WERROR=$werror >/dev/null
  fi
  cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}"
}

# Starts a private X server and exports its DISPLAY. The server picks a free
# display number itself (-displayfd), so parallel runs never race for one.
start_xvfb() {
  local dir fifo num
  dir=$(mktemp -d)
  fifo=$dir/displayfd
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp +extension GLX +render -noreset \
    3>"$fifo" >"$dir/xvfb.log" 2>&1 &
  XVFB_PID=$!
  if ! read -r -t 30 num <"$fifo"; then
    echo "run.sh: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
  fi
  rm -rf "$dir"
  export DISPLAY=:$num
  trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
}

# Runs "$@" with a display and a session bus, starting whichever is missing.
with_session() {
  if [ -z "${DISPLAY:-}" ]; then
    start_xvfb
  fi
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    dbus-run-session -- "$@"
  else
    "$@"
  fi
}

cmd_test() {
  cmd_build
  export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
  # The slots of "cpus" the configuration wrote (cmake/Testing.cmake): a
  # test takes a core's, one that mostly waits on the clock half of them, so
  # the end-to-end games run beside the other tests rather than each holding
  # a core while its shots play out in real time.
  local resources=$BUILD_DIR/test-resources.json slots
  slots=$(sed -n 's/.*"slots": \([0-9]*\).*/\1/p' "$resources")
  with_session ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${slots:-$(nproc)}" \
    --resource-spec-file "$resources" "$@"
}

need_display() {
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: $1 needs a display (DISPLAY is not set)" >&2
    exit 1
  fi
}

# A game against the bot (or, with --watch, two bots) in the real table
# window; closing the window ends everything it started.
cmd_play() {
  cmd_build
  need_display play
  exec "$ROOT/tools/play/billiards-play" --bin "$BUILD_DIR/bin" "$@"
}

# The practice table: the desk control alone, no server.
cmd_practice() {
  cmd_build
  need_display practice
  exec "$BUILD_DIR/bin/desk-practice" --res "$BUILD_DIR/res" "$@"
}

# Pictures of the table window in games on X servers of their own; the
# display of the caller is not used.
cmd_screenshots() {
  cmd_build
  install_missing "${SCREENSHOT_PACKAGES[@]}"
  exec "$ROOT/tools/screenshots/make-screenshots" --build "$BUILD_DIR" "$@"
}

# A recorded game shown again: FILE, or the newest record the program kept.
cmd_review() {
  cmd_build
  need_display review
  local records file work status=0
  records=${BILLIARDS_RECORDS:-${XDG_DATA_HOME:-$HOME/.local/share}/billiards/records}
  file=${1:-}
  # The hall names the newest record itself: no pipe to cut its output short.
  if [ -z "$file" ] &&
    ! file=$(BILLIARDS_RECORDS=$records "$BUILD_DIR/bin/billiards-hall" --newest-record); then
    echo "run.sh: name a file: ./run.sh review FILE" >&2
    exit 1
  fi
  # As for a game: a private bus and data folder for the program's service.
  work=$(mktemp -d)
  XDG_DATA_HOME=$work dbus-run-session -- "$BUILD_DIR/bin/billiards-hall" --review "$file" \
    --program "$BUILD_DIR/bin/Billiards" --res "$BUILD_DIR/res" || status=$?
  rm -rf "$work"
  exit "$status"
}

# A lobby with two table servers for players on this machine or the local
# network; no display is needed.
cmd_host() {
  cmd_build
  exec "$ROOT/tools/host/billiards-host" --bin "$BUILD_DIR/bin" "$@"
}

# The hall window, on a bus of its own so that the program it brings up is
# this build's; the lobby of ./run.sh host unless --lobby names another.
cmd_hall() {
  cmd_build
  need_display hall
  local lobby=()
  case " $* " in *" --lobby "*) ;; *) lobby=(--lobby 127.0.0.1:7300) ;; esac
  exec dbus-run-session -- "$BUILD_DIR/bin/billiards-hall-window" "${lobby[@]}" \
    --res "$BUILD_DIR/res" "$@"
}

case "${1:-}" in
  setup) cmd_setup ;;
  host) shift; cmd_host "$@" ;;
  hall) shift; cmd_hall "$@" ;;
  build) cmd_build ;;
  test) shift; cmd_test "$@" ;;
  play) shift; cmd_play "$@" ;;
  practice) shift; cmd_practice "$@" ;;
  screenshots) shift; cmd_screenshots "$@" ;;
  review) shift; cmd_review "$@" ;;
  *) usage; [ -z "${1:-}" ] && exit 0 || exit 2 ;;
esac
