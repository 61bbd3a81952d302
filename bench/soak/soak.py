#!/usr/bin/env python3
"""Soak of the program: many games in one run of Billiards against the bot.

A local billiards-server (--records), billiards-bot at seat 1 and Billiards at
seat 0 started through billiards-hall on a session bus and an Xvfb of their
own, as `./run.sh play` starts them; the program's seat plays itself
(BILLIARDS_AUTOPILOT), which presses start again after each game. After every
game the program's resident memory, open descriptors and threads are read from
/proc; at the end the server's records are checked with billiards-verify and
the reports the server found to differ from its replay are counted.

Exit status: 0 all games played, no growth beyond noise, every report agreed
with the replay and every record verifies; 1 otherwise; 2 bad usage.

  bench/soak/soak.py                    # 200 games
  bench/soak/soak.py --games 5          # a short run
  bench/soak/soak.py --games 50 --keep /tmp/soak   # keep logs, records, samples
  bench/soak/soak.py --minutes 60       # as many of the 200 games as fit into an hour
"""

import argparse
import math
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

GAME_OVER = re.compile(r"\bgame (\d+) over \(([^)]*)\): (.*)$")
GAME_START = re.compile(r"\bgame (\d+): rack ")
# What the server logs when a report and its own replay part.
DISAGREEMENTS = ("report differs from the replay", "reported an impossible shot",
                 "shot judged from the replay")
SHUT_DOWN = re.compile(r"shut down: .*?(\d+) games, (\d+) shots judged, (\d+) reports differed "
                       r"from the replay, (\d+) replaced")
PROGRAM_SEAT = "seat 0 "


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--games", type=int, default=200, help="games to play (default 200)")
    p.add_argument("--build", default=os.path.join(ROOT, "build"),
                   help="build dir with bin/ and res/ (default build)")
    p.add_argument("--level", type=int, default=5, choices=range(1, 6),
                   help="the autopilot's level (BILLIARDS_AUTOPILOT_LEVEL; default 5)")
    p.add_argument("--bot-level", type=int, default=5, choices=range(1, 6),
                   help="the bot's --level (default 5)")
    p.add_argument("--minutes", type=float, default=0,
                   help="also stop after the game that ends past this many minutes "
                   "(judged on the games played; default: no limit)")
    p.add_argument("--game-timeout", type=int, default=1200,
                   help="seconds one game may take before the run fails (default 1200)")
    p.add_argument("--warmup", type=int, default=3,
                   help="first games left out of the growth judgement (default 3)")
    p.add_argument("--rss-slack-kb", type=float, default=32.0,
                   help="RSS growth per game (KiB) below which it is not called growth "
                   "(default 32)")
    p.add_argument("--fd-slack", type=float, default=0.05,
                   help="descriptor growth per game below which it is not called growth "
                   "(default 0.05)")
    p.add_argument("--keep", metavar="DIR",
                   help="keep logs, records and samples in DIR (default: a temporary folder, "
                   "kept only when the run fails)")
    p.add_argument("--wrap", metavar="CMD",
                   help="start the program under CMD, e.g. 'heaptrack -o DIR/heap' to see "
                   "what grows")
    p.add_argument("--trace", action="store_true",
                   help="write the program's table trace (BILLIARDS_TABLE_TRACE) too")
    a = p.parse_args()
    if a.games < 1:
        p.error("--games needs 1 or more")
    return a


def log(text):
    print(time.strftime("%H:%M:%S ") + text, flush=True)


# --- /proc -------------------------------------------------------------------------------------

def status_fields(pid):
    fields = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                fields[key] = value.split()[0] if value.split() else ""
    except OSError:
        return None
    return fields


def sample(pid):
    """RSS and anonymous RSS in KiB, open descriptors and threads; None once it is gone."""
    st = status_fields(pid)
    if st is None:
        return None
    try:
        fds = len(os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        return None
    return {"rss": int(st.get("VmRSS", 0)), "anon": int(st.get("RssAnon", 0)), "fds": fds,
            "threads": int(st.get("Threads", 0))}


def descendants(root):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The name is in parentheses and may hold spaces.
        rest = stat[stat.rfind(")") + 2:].split()
        name = stat[stat.find("(") + 1:stat.rfind(")")]
        children.setdefault(int(rest[1]), []).append((int(entry), name))
    found, todo = [], [root]
    while todo:
        for pid, name in children.get(todo.pop(), []):
            found.append((pid, name))
            todo.append(pid)
    return found


def running(pid):
    st = status_fields(pid)
    return st is not None and not st.get("State", "Z").startswith("Z")


# --- figures -----------------------------------------------------------------------------------

def least_squares(ys):
    """Slope per game and its standard error over games 0 … n-1."""
    n = len(ys)
    if n < 2:
        return 0.0, math.inf
    mx = (n - 1) / 2
    my = sum(ys) / n
    sxx = sum((x - mx) ** 2 for x in range(n))
    slope = sum((x - mx) * (y - my) for x, y in enumerate(ys)) / sxx
    if n < 3:
        return slope, math.inf
    resid = sum((y - my - slope * (x - mx)) ** 2 for x, y in enumerate(ys))
    return slope, math.sqrt(resid / (n - 2) / sxx)


def judge(name, ys, slack, warmup, unit):
    """A line of figures, and whether the series grows beyond its noise: a slope above
    the slack and above three standard errors, after the warm-up games."""
    judged = ys[min(warmup, max(0, len(ys) - 4)):]
    slope, se = least_squares(judged)
    grows = len(judged) >= 4 and slope > slack and slope > 3 * se
    se_text = "n/a" if math.isinf(se) else f"{se:.2f}"
    line = (f"{name:8} first {ys[0]:>8} last {ys[-1]:>8} max {max(ys):>8} {unit}; "
            f"slope {slope:+.2f} {unit}/game (±{se_text}, over {len(judged)} games)")
    if len(judged) < 4:
        line += " — too few games to judge"
    elif grows:
        line += " — GROWS"
    return line, grows


# --- processes ---------------------------------------------------------------------------------

class Soak:
    def __init__(self, args):
        self.args = args
        self.bin = os.path.join(os.path.abspath(args.build), "bin")
        self.res = os.path.join(os.path.abspath(args.build), "res")
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            self.work = os.path.abspath(args.keep)
        else:
            self.work = tempfile.mkdtemp(prefix="billiards-soak.")
        self.records = os.path.join(self.work, "server-records")
        self.procs = []  # (name, Popen), stopped last to first
        self.session = None
        self.program = 0
        self.samples = []  # (game, seconds, sample)
        self.started = None  # monotonic time of the first look at the server's log
        # Lines of the server's log read while the games ran: stopping the
        # program in the middle of a shot makes the server judge it from its
        # replay, which is no disagreement.
        self.log_lines = 0

    def path(self, name):
        return os.path.join(self.work, name)

    def start(self, name, argv, **kw):
        p = subprocess.Popen(argv, **kw)
        self.procs.append((name, p))
        return p

    def start_xvfb(self):
        read_fd, write_fd = os.pipe()
        self.start("Xvfb", ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                            "-nolisten", "tcp", "+extension", "GLX", "+render", "-noreset"],
                   pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                   stderr=open(self.path("xvfb.log"), "w"))
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start; see xvfb.log")
        return ":" + number

    def start_server(self):
        # No shot limit: a game ends with the black, as the rules say.
        argv = [os.path.join(self.bin, "billiards-server"), "--port", "0", "--records",
                self.records]
        p = self.start("server", argv, stdout=subprocess.PIPE,
                       stderr=open(self.path("server.log"), "w"), text=True)
        line = p.stdout.readline()
        port = line.strip().rsplit(":", 1)[-1]
        if not port.isdigit():
            raise RuntimeError(f"the server did not start ({line.strip()!r}); see server.log")
        return "127.0.0.1:" + port

    def start_players(self, server, display):
        self.start("bot", [os.path.join(self.bin, "billiards-bot"), "--server", server, "--id", "2",
                           "--desk", "0", "--seat", "1", "--level", str(self.args.bot_level)],
                   stdout=open(self.path("bot.out"), "w"), stderr=open(self.path("bot.err"), "w"))
        env = dict(os.environ)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY",
                     "BILLIARDS_TABLE_TRACE", "BILLIARDS_AUTOPILOT_MAGIC"):
            env.pop(name, None)
        run = self.path("run")
        os.makedirs(run, mode=0o700, exist_ok=True)
        env.update({"DISPLAY": display, "XDG_DATA_HOME": self.path("data"),
                    "XDG_CONFIG_HOME": self.path("config"), "XDG_RUNTIME_DIR": run,
                    "BILLIARDS_RECORDS": self.path("program-records"),
                    "BILLIARDS_AUTOPILOT": "1", "BILLIARDS_AUTOPILOT_LEVEL": str(self.args.level)})
        if self.args.trace:
            env["BILLIARDS_TABLE_TRACE"] = self.path("trace.txt")
        program = os.path.join(self.bin, "Billiards")
        if self.args.wrap:
            wrapper = self.path("program-wrapper")
            with open(wrapper, "w") as f:
                f.write(f'#!/bin/sh\nexec {self.args.wrap} "{program}" "$@"\n')
            os.chmod(wrapper, 0o755)
            program = wrapper
        self.session = self.start(
            "session",
            ["dbus-run-session", "--", os.path.join(self.bin, "billiards-hall"), "--server", server,
             "--desk", "0", "--me", "1", "--seat", "0", "--other", "2", "--res", self.res,
             "--program", program],
            env=env, stdout=open(self.path("hall.log"), "w"), stderr=subprocess.STDOUT)

    def find_program(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for pid, name in descendants(self.session.pid):
                if name == "Billiards":
                    return pid
            if self.session.poll() is not None:
                break
            time.sleep(0.2)
        raise RuntimeError("the program did not come up; see hall.log")

    def play(self):
        games = self.args.games
        server_log = open(self.path("server.log"))
        pending = ""
        started = self.started = time.monotonic()
        game_start = started
        played = 0
        budget = self.args.minutes * 60
        while played < games and not (budget and time.monotonic() - started > budget):
            chunk = server_log.read()
            if not chunk:
                for name, p in self.procs:
                    if p.poll() is not None:
                        raise RuntimeError(f"{name} ended (status {p.returncode}) "
                                           f"after {played} games")
                if not running(self.program):
                    raise RuntimeError(f"the program ended after {played} games")
                if time.monotonic() - game_start > self.args.game_timeout:
                    raise RuntimeError(f"game {played + 1} took more than "
                                       f"{self.args.game_timeout} s")
                time.sleep(0.5)
                continue
            pending += chunk
            *lines, pending = pending.split("\n")
            self.log_lines += len(lines)
            for line in lines:
                if GAME_START.search(line) and played == 0 and not self.samples:
                    self.record(0, started)
                m = GAME_OVER.search(line)
                if not m:
                    continue
                played = int(m.group(1))
                now = time.monotonic()
                s = self.record(played, started)
                if s is None:
                    raise RuntimeError(f"the program ended at game {played}")
                log(f"game {played}/{games} over after {now - game_start:.0f} s "
                    f"({m.group(2)}; {m.group(3)}): rss {s['rss']} KiB, anon {s['anon']} KiB, "
                    f"{s['fds']} fds, {s['threads']} threads")
                game_start = now

    def record(self, game, started):
        s = sample(self.program)
        if s is not None:
            self.samples.append((game, time.monotonic() - started, s))
        return s

    def stop(self):
        # The hall first: the program leaves once its hall has left the bus.
        if self.session and self.session.poll() is None:
            for pid, name in descendants(self.session.pid):
                if name == "billiards-hall":
                    os.kill(pid, signal.SIGTERM)
            try:
                self.session.wait(10)
            except subprocess.TimeoutExpired:
                pass
        if self.program:
            deadline = time.monotonic() + 5
            while running(self.program) and time.monotonic() < deadline:
                time.sleep(0.1)
            if running(self.program):
                os.kill(self.program, signal.SIGKILL)
        # The server tells the bot the table is over, then logs its totals.
        for name, p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()

    def run(self):
        os.makedirs(self.records, exist_ok=True)
        display = self.start_xvfb()
        server = self.start_server()
        log(f"server at {server}, display {display}, work folder {self.work}")
        self.start_players(server, display)
        self.program = self.find_program(60)
        log(f"program pid {self.program}; playing {self.args.games} game(s)")
        self.play()


# --- after the games -------------------------------------------------------------------------

def check_server(work, played_lines):
    with open(os.path.join(work, "server.log"), errors="replace") as f:
        lines = f.read().splitlines()
    disagree = [line for line in lines[:played_lines] if any(d in line for d in DISAGREEMENTS)]
    mine = [line for line in disagree if PROGRAM_SEAT in line]
    totals = None
    for line in lines:
        m = SHUT_DOWN.search(line)
        if m:
            totals = tuple(int(g) for g in m.groups())
    return disagree, mine, totals


def verify_records(bin_dir, records):
    files = sorted(os.path.join(records, f) for f in os.listdir(records))
    if not files:
        return False, "no records written"
    r = subprocess.run([os.path.join(bin_dir, "billiards-verify"), "--quiet", *files],
                       capture_output=True, text=True)
    hands = shots = mismatches = 0
    for line in r.stdout.splitlines():
        m = re.search(r": (\d+) hand\(s\), (\d+) shot\(s\), (?:all match|(\d+) mismatch)", line)
        if m:
            hands += int(m.group(1))
            shots += int(m.group(2))
            mismatches += int(m.group(3) or 0)
    text = (f"{len(files)} record file(s), {hands} hand(s), {shots} shot(s), "
            f"{mismatches} mismatch(es), billiards-verify status {r.returncode}")
    if r.returncode != 0:
        text += "\n" + (r.stdout + r.stderr).strip()[-2000:]
    return r.returncode == 0, text


def write_samples(path, samples):
    with open(path, "w") as f:
        f.write("game,seconds,rss_kib,anon_kib,fds,threads\n")
        for game, secs, s in samples:
            f.write(f"{game},{secs:.1f},{s['rss']},{s['anon']},{s['fds']},{s['threads']}\n")


def main():
    args = parse_args()
    for prog in ("Billiards", "billiards-hall", "billiards-server", "billiards-bot",
                 "billiards-verify"):
        if not os.access(os.path.join(args.build, "bin", prog), os.X_OK):
            print(f"soak: {prog} not found in {args.build}/bin (build it first)", file=sys.stderr)
            return 2
    for tool in ("Xvfb", "dbus-run-session"):
        if not shutil.which(tool):
            print(f"soak: needs {tool}", file=sys.stderr)
            return 2

    soak = Soak(args)
    failures = []
    # A TERM ends the games early but still gives the figures so far.
    def interrupt(*_):
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, interrupt)
    try:
        soak.run()
    except RuntimeError as e:
        failures.append(str(e))
    except KeyboardInterrupt:
        failures.append("interrupted")
    finally:
        elapsed = time.monotonic() - soak.started if soak.started else 0.0
        soak.stop()

    after = [(g, s) for g, _, s in soak.samples if g > 0]
    played = after[-1][0] if after else 0
    write_samples(soak.path("samples.csv"), soak.samples)
    print()
    print(f"games played: {played} of {args.games} in {elapsed:.0f} s "
          f"({elapsed / played if played else 0:.0f} s per game)")
    if soak.samples and soak.samples[0][0] == 0:
        s = soak.samples[0][2]
        print(f"at the first rack: rss {s['rss']} KiB, anon {s['anon']} KiB, {s['fds']} fds, "
              f"{s['threads']} threads")
    if after:
        for key, name, unit, slack in (("rss", "rss", "KiB", args.rss_slack_kb),
                                       ("anon", "anon rss", "KiB", args.rss_slack_kb),
                                       ("fds", "fds", "fds", args.fd_slack),
                                       ("threads", "threads", "thr", args.fd_slack)):
            line, grows = judge(name, [s[key] for _, s in after], slack, args.warmup, unit)
            print(line)
            if grows:
                failures.append(f"{name} grows")

    disagree, mine, totals = check_server(soak.work, soak.log_lines)
    print(f"server: {len(disagree)} disagreement(s) logged, {len(mine)} about the program's "
          f"reports" + (f"; totals: {totals[0]} games, {totals[1]} shots judged, "
                        f"{totals[2]} reports differed, {totals[3]} replaced" if totals else ""))
    for line in disagree[:10]:
        print("  " + line)
    if disagree or (totals and (totals[2] or totals[3])):
        failures.append("reports disagreed with the server's replay")
    ok, text = verify_records(os.path.join(args.build, "bin"), soak.records)
    print("records: " + text)
    if not ok:
        failures.append("records do not verify")
    if played < args.games and not failures and not args.minutes:
        failures.append(f"only {played} of {args.games} games played")

    if failures:
        print("FAILED: " + "; ".join(failures))
        print(f"logs, records and samples in {soak.work}")
        return 1
    print("OK")
    if args.keep:
        print(f"logs, records and samples in {soak.work}")
    else:
        shutil.rmtree(soak.work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
