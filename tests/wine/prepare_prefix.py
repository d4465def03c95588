#!/usr/bin/env python3
"""Makes the Wine prefix that every Wine test shares, completely, before any of
them starts, and waits until the Wine server is idle. A prefix that is made by
whichever test comes first prints Wine's set-up messages on the standard error
of whichever comes next; made here, no test sees them.

A prefix is complete when it holds the mark this script leaves after a
finished set-up, naming the Wine that made it. A prefix without the mark (a
set-up that was cut short) is made again from nothing; one made by another
Wine is updated.

usage: prepare_prefix.py WINEPREFIX
"""
import os
import shutil
import subprocess
import sys

prefix = os.path.abspath(sys.argv[1])
mark = os.path.join(prefix, ".hourvane-prefix-ready")
# No Mono or Gecko installer at set-up: nothing the tests run needs them,
# and without a display their prompts would only print errors.
env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree=;mshtml=")


def run(command, timeout=600):
    proc = subprocess.run(command, env=env, capture_output=True, text=True, timeout=timeout)
    output = (proc.stdout + proc.stderr).strip()
    if output:
        print(f"{' '.join(command)}: {output[-2000:]}")
    return proc


def wine_version():
    try:
        return subprocess.run(["wine", "--version"], capture_output=True, text=True, timeout=60).stdout.strip()
    except FileNotFoundError:
        sys.exit("FAIL: wine is not installed; run scripts/install_deps.sh --test")


version = wine_version()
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
# Whatever started a server here (this set-up, or an earlier run) has ended
# before the tests start theirs.
run(["wineserver", "-w"])
