#!/usr/bin/env python3
"""Runs hourvane.exe under Wine beside the Linux hourvane: on every fixture,
on a path with spaces and letters beyond ASCII, on a missing file and a folder,
on names Windows keeps for devices, devices, pipes, sockets and links, on what
is made at --svg during a session, and on the worked session, both must print
the same bytes and exit alike. A Ctrl-C (Wine turns SIGINT into one) ends a
session as on Linux.

usage: check_tool_exe.py HOURVANE_EXE LINUX_HOURVANE FIXTURES_DIR WINEPREFIX
"""
import glob
import os
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from test_checks import Checks  # noqa: E402

exe, linux, fixtures, prefix = (os.path.abspath(a) for a in sys.argv[1:5])
check = Checks()
# Wine reads the Unix command line in the locale's encoding.
env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=prefix, LANG="C.UTF-8", LC_ALL="C.UTF-8")


def started(proc):
    """Whether the process got as far as the tool: Wine fails a start now and
    then (while its server starts, or, rarely, under a heavy load: exit 1
    with nothing printed, which the tool never gives)."""
    return (b"could not load" not in proc.stderr and proc.returncode not in (53, 126)
            and (proc.returncode, proc.stdout, proc.stderr) != (1, b"", b""))


def run(command, cwd):
    # A start that failed is tried again; the comparison never is.
    for _ in range(3):
        proc = subprocess.run(command, cwd=cwd, env=env, capture_output=True, timeout=300)
        if started(proc):
            return proc
    return proc


def session_under_way(command, args, cwd, linux_tmp):
    """The tool on a long session with a save, returned once it has run its
    own code a while (Wine names the process after the program it runs; the
    session makes nothing before its picture): the session is running, its
    --svg looked at before it."""
    made = lambda: set(glob.glob(os.path.join(linux_tmp, "*")) +
                       glob.glob(os.path.join(prefix, "drive_c", "users", "*", "*Temp", "*")) +
                       glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Local", "Temp", "*")))
    before = made()
    proc = subprocess.Popen([*command, "simulate", *args], cwd=cwd, env=dict(env, TMPDIR=linux_tmp),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    name, started = os.path.basename(command[-1])[:15], None
    deadline = time.time() + 120
    while proc.poll() is None and time.time() < deadline:
        try:
            with open(f"/proc/{proc.pid}/comm") as f, open(f"/proc/{proc.pid}/stat") as g:
                ours, fields = f.read().strip() == name, g.read().rsplit(")", 1)[1].split()
        except OSError:
            break
        cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        started = cpu if ours and started is None else started
        if started is not None and cpu - started >= 0.3:
            break
        time.sleep(0.01)
    return proc, lambda: sorted(made() - before)


def difference(name, win, lin):
    """Where two outputs first differ, with the bytes around that place."""
    if win == lin:
        return f"{name} alike ({len(win)} bytes)"
    at = next((i for i, (a, b) in enumerate(zip(win, lin)) if a != b), min(len(win), len(lin)))
    around = slice(max(0, at - 60), at + 60)
    return (f"{name} first differs at byte {at} (of {len(win)} and {len(lin)} bytes): "
            f"{win[around]!r} vs {lin[around]!r}")


def same(args, cwd, what):
    win = run(["wine", exe, *args], cwd)
    lin = run([linux, *args], cwd)
    check((win.returncode, win.stdout, win.stderr) == (lin.returncode, lin.stdout, lin.stderr),
          f"{what}: hourvane.exe prints and exits as the Linux tool (exit {win.returncode} vs {lin.returncode}; "
          f"{difference('stdout', win.stdout, lin.stdout)}; {difference('stderr', win.stderr, lin.stderr)})")
    return win


with tempfile.TemporaryDirectory() as work:
    for name in sorted(os.listdir(fixtures)):
        shutil.copy(os.path.join(fixtures, name), work)
        same(["check", name], work, f"check {name}")
    odd = "My Settings \u00e9t\u00e9 \u65e5\u672c.ini"
    shutil.copy(os.path.join(fixtures, sorted(os.listdir(fixtures))[0]), os.path.join(work, odd))
    shown = same(["check", odd], work, "check of a path with spaces and non-ASCII letters")
    check(odd.encode() in shown.stdout or shown.returncode == 0, "the name is printed as UTF-8")
    same(["check", "missing.ini"], work, "check of a missing file")
    os.mkdir(os.path.join(work, "a folder"))
    folder = same(["check", "a folder"], work, "check of a folder")
    check(folder.returncode == 2 and b"is a folder" in folder.stderr, "a folder is refused with 'is a folder'")
    same(["simulate", "--keys", "F1@20s,F2@90s,F2@90.4s,F2@91s,F1@95s", "--for", "90s"], work,
         "simulate of the worked session")
    # The clock on screen: what check says of its lines, and a session that
    # toggles it by key and combination and draws it through a glide.
    with open(os.path.join(work, "clock.ini"), "w") as f:
        f.write("ClockKey=F3\nClockButton=LB+Up\nClock12Hour=1\nTextScale=0.7\nClockX=0.32\nClockY=0.5\n")
    same(["check", "clock.ini"], work, "check of the clock's lines")
    same(["simulate", "--ini", "clock.ini", "--keys", "F3@12s,F1@14s,F2@18s,LB+Up@18.2s,F4@19s,F3@20s",
          "--for", "11s"], work, "simulate of a session with the clock")
    same(["--help"], work, "--help")

    # The traps a new user meets, alike on both builds.
    traps = {
        "traps.ini": b"Time1=6,0\r\n\xef\xbb\xbfTime2=7,0\r\n\xe2\x80\x8bCycleInterval=5\r\nCycleIntervalMs=30000\r\n"
                     b"Timezone=5,0\r\nCycleKey=01\r\nPauseKey=03\r\nTextX=1e-50\r\nCycleInterval=-2147483648\r\n",
        "ctrlz_last.ini": b"Time1=6,0\r\n\x1a",
        "ctrlz_mid.ini": b"Time1=6,0\x1aTime2=7,0\r\nTime3=8,0\r\n",
        "utf16.ini": b"\xff\xfeT\x00i\x00m\x00e\x001\x00=\x006\x00,\x000\x00\r\x00\n\x00",
        "long_line.ini": b"Time1=6,0 " + b"x" * (200 << 10) + b"\r\nTime2=7,0\r\n",
        "many.ini": b"TextX=bad\r\n" * 300,
    }
    for name, data in traps.items():
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)
        same(["check", name], work, f"check {name}")
    same(["simulate", "--ini", "many.ini", "--for", "1s"], work, "simulate of many bad lines")
    same(["simulate", "--ini", "traps.ini", "--svg", "traps.ini"], work, "--svg naming the settings file")
    check(open(os.path.join(work, "traps.ini"), "rb").read() == traps["traps.ini"], "the settings file is intact")
    same(["simulate", "--for", "1s", "--svg", os.path.join("no folder", "a.svg")], work, "a picture that cannot be written")
    # Names as long as a file's may be: the work file beside the picture is
    # cut to fit, on a whole character.
    for name in ("p" * 251 + ".svg", "\u00e9" * 125 + ".svg"):
        long = same(["simulate", "--for", "1s", "--svg", name], work, f"a picture name of {len(name.encode())} bytes")
        check(long.returncode == 0 and os.path.isfile(os.path.join(work, name)), "the long name is written")
        if os.path.exists(os.path.join(work, name)):
            os.remove(os.path.join(work, name))
    for args in (["--for", "120"], ["--clock", "99999999999:00"], ["--for", "1s", "--for", "2s"], ["--", "x"]):
        same(["simulate", *args], work, f"simulate {' '.join(args)}")
    same(["check", "-"], work, "check -")

    # Names that are no settings file, and devices and pipes: the same cause
    # gives the same message, and nothing is read or written.
    os.symlink("loop.ini", os.path.join(work, "loop.ini"))
    os.mkfifo(os.path.join(work, "pipe.svg"))
    with socket.socket(socket.AF_UNIX) as bound:
        bound.bind(os.path.join(work, "socket"))
    # Wine shows a link to a folder as a reparse point (a link to a file it
    # shows as the file).
    os.symlink("a folder", os.path.join(work, "folder link"))
    for name in ("", "/", ".", "a folder/", "x" * 300, "loop.ini", "CON", "NUL", "nul.ini", "aux", "COM1", "Lpt9.txt",
                 os.path.join("a folder", "con.ini"), "\\\\.\\C:", "\\\\?\\GLOBALROOT\\Device\\Null",
                 "/dev/zero", "pipe.svg", "socket"):
        refused = same(["check", name], work, f"check {name[:20]!r}")
        check(refused.returncode == 2 and refused.stdout == b"", f"check {name[:20]!r} is refused with exit 2")
    for args in (["--ini", "COM1"], ["--save", "11s=AUX"], ["--save", "11s=/dev/zero"], ["--svg", "NUL"],
                 ["--svg", "pipe.svg"], ["--svg", "/dev/full"], ["--svg", "nul.svg"], ["--ini", ""], ["--ini", "socket"],
                 ["--save", "11s=socket"], ["--svg", "socket"], ["--svg", "loop.ini"], ["--svg", "folder link"],
                 ["--svg", "a?.svg"], ["--svg", "a*b.svg"], ["--svg", "a<b>.svg"], ["--svg", 'say"so".svg'],
                 ["--svg", "a|b.svg"], ["--svg", "a:b.svg"], ["--svg", "a\x01.svg"], ["--svg", "pic.svg."],
                 ["--svg", "pic.svg "], ["--svg", os.path.join("a folder.", "pic.svg")]):
        refused = same(["simulate", "--for", "1s", *args], work, f"simulate {' '.join(args)}")
        check(refused.returncode == 2 and b"Picture written" not in refused.stdout, f"simulate {args} is refused")
    check(not any(n.endswith("partial") for n in os.listdir(work)), f"no work file is left: {os.listdir(work)}")
    check(os.path.islink(os.path.join(work, "loop.ini")) and os.path.islink(os.path.join(work, "folder link"))
          and stat.S_ISSOCK(os.lstat(os.path.join(work, "socket")).st_mode), "the links and the socket are left as they were")

    # A pipe or a link made at --svg while the session runs is refused as
    # the picture would replace it, in the words of the look before.
    with open(os.path.join(work, "s.ini"), "w") as f:
        f.write("Time1=6,0\n")
    with tempfile.TemporaryDirectory() as linux_tmp:
        for plant, what in ((os.mkfifo, "a pipe"), (lambda p: os.symlink("a folder", p), "a link to a folder")):
            told, kept = [], []
            for command in (["wine", exe], [linux]):
                late = os.path.join(work, "late.svg")
                proc, _ = session_under_way(command, ["--ini", "s.ini", "--save", "11s=s.ini", "--for", "6h",
                                                      "--frame", "1ms", "--svg", "late.svg"], work, linux_tmp)
                plant(late)
                out, err = proc.communicate(timeout=300)
                told.append((proc.returncode, out, err))
                kept.append(os.path.lexists(late) and not os.path.isfile(late))
                if os.path.lexists(late):
                    os.remove(late)
            check(told[0] == told[1] and told[1][0] == 2 and told[1][1].startswith(b"Session from")
                  and b"cannot write late.svg: " in told[1][2] and all(kept)
                  and not any(n.endswith("partial") for n in os.listdir(work)),
                  f"{what} made during the session is refused alike on both builds: {told[0][0]} {told[1][0]} "
                  f"{told[0][2]!r} vs {told[1][2]!r}")

        # Ctrl-C ends a session as on Linux, where a shell reports the death
        # by SIGINT as 130; the session made nothing in the temporary folder.
        ended = []
        for command in (["wine", exe], [linux]):
            proc, made = session_under_way(command, ["--ini", "s.ini", "--save", "11s=s.ini", "--for", "24h",
                                                     "--frame", "1ms"], work, linux_tmp)
            during = made()
            proc.send_signal(signal.SIGINT)
            proc.communicate(timeout=300)
            ended.append((proc.returncode, during, made()))
        check(ended == [(130, [], []), (-signal.SIGINT, [], [])],
              f"Ctrl-C ends simulate --save with 130 (SIGINT on Linux), with nothing made in the temporary folder: "
              f"{ended}")

    # Output whose reader has gone: the same words on both builds.
    with open(os.path.join(work, "fast.ini"), "w") as f:
        f.write("CycleInterval=1\n")
    closed = []
    for command in (["wine", exe], [linux]):
        reader = subprocess.Popen([*command, "simulate", "--keys", "F1@11s", "--for", "2h", "--ini", "fast.ini"],
                                  cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        reader.stdout.close()  # closed before the tool writes its timeline
        _, errors = reader.communicate(timeout=300)
        closed.append((reader.returncode, errors))
    check(closed[0] == closed[1] and b"the reader closed the pipe" in closed[1][1],
          f"a closed pipe is told alike on both builds: {closed}")
check.finish()
