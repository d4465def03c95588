#!/usr/bin/env python3
"""Makes the Wine prefix that every Wine test shares, completely, before any of
them starts, and starts the one Wine server that they all use; with --stop,
ends it after them.

A prefix is complete when it holds the mark this script leaves after a
finished set-up, naming the Wine that made it. A prefix without the mark (a
set-up that was cut short) is made again from nothing; one made by another
Wine is updated. A prefix made by whichever test came first would print
Wine's set-up messages on the standard error of whichever came next.

The server is started here, with its services and desktop, kept running
between the tests' Wine processes, and given nothing of any test's output.
Otherwise the first Wine process of a quiet spell starts them, they inherit
its standard output and error, and hold them open until the server ends a
few seconds after that process: every test that reads a Wine process's output
to its end waited those seconds, and whatever those processes printed on the
way out landed in that test's output. Kept running, a start costs a tenth
of a second. The server ends by itself once no Wine process has run for ten
minutes, should --stop never come (a run cut short).

usage: prepare_prefix.py WINEPREFIX [--stop]
"""
import os
import shutil
import subprocess
import sys

prefix = os.path.abspath(sys.argv[1])
stop = sys.argv[2:] == ["--stop"]
mark = os.path.join(prefix, ".hourvane-prefix-ready")
# No Mono or Gecko installer at set-up: nothing the tests run needs them,
# and without a display their prompts would only print errors.
env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree=;mshtml=")
SERVER_IDLE_SECONDS = 600


def run(command, timeout=600):
    proc = subprocess.run(command, env=env, capture_output=True, text=True, timeout=timeout)
    output = (proc.stdout + proc.stderr).strip()
    if output:
        print(f"{' '.join(command)}: {output[-2000:]}")
    return proc


def detached(command, timeout=600):
    """Runs `command` with no output of ours: what it leaves running keeps
    nothing of this script's (or ctest's) open."""
    return subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, start_new_session=True, timeout=timeout)


def wine_version():
    try:
        return subprocess.run(["wine", "--version"], capture_output=True, text=True, timeout=60).stdout.strip()
    except FileNotFoundError:
        sys.exit("FAIL: wine is not installed; run scripts/install_deps.sh --test")


if stop:
    if os.path.isdir(prefix):
        run(["wineserver", "-k"])
        run(["wineserver", "-w"])
    print("the Wine server is ended")
    sys.exit(0)

version = wine_version()
# A server left by an earlier run (cut short before its --stop) ends first.
if os.path.isdir(prefix):
    run(["wineserver", "-k"])
    run(["wineserver", "-w"])
made_by = open(mark).read().strip() if os.path.exists(mark) else None
if made_by == version:
    print(f"the Wine prefix is ready ({version})")
else:
    if made_by is None and os.path.exists(prefix):
        print("the Wine prefix was not finished: made again")
        shutil.rmtree(prefix)
    os.makedirs(os.path.dirname(prefix), exist_ok=True)
    boot = run(["wineboot", "--init" if made_by is None else "--update"])
    # wineboot returns before its last processes are done: wait for the
    # server to find itself idle and end.
    run(["wineserver", "-w"])
    if boot.returncode != 0 or not os.path.isfile(os.path.join(prefix, "system.reg")):
        sys.exit(f"FAIL: wineboot exited {boot.returncode} and left no complete prefix at {prefix}")
    with open(mark, "w") as f:
        f.write(version + "\n")
    print(f"the Wine prefix is made ({version})")

# The tests' server, and a first process that starts its services.
detached(["wineserver", f"-p{SERVER_IDLE_SECONDS}"])
started = detached(["wine", "cmd", "/c", "exit"])
if started.returncode != 0:
    sys.exit(f"FAIL: the Wine server's first process exited {started.returncode}")
print(f"the Wine server runs for the tests ({version})")
