#!/usr/bin/env python3
"""The hourvane command as a modder runs it: exit statuses, files it must
never harm, output it cannot write, arguments it turns down, and the session
picture being well-formed SVG holding the expected glides and key marks."""
import os
import re
import resource
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_checks import Checks  # noqa: E402

tool = os.path.abspath(sys.argv[1])
check = Checks()


def run(*args, cwd=None):
    return subprocess.run([tool, *args], capture_output=True, text=True, cwd=cwd)


def session_under_way(ini, tmp, *args):
    """A long session with a save, returned once the tool has run its own
    code a while (simulate makes nothing before its picture): the session is
    running, its --svg looked at before it."""
    proc = subprocess.Popen([tool, "simulate", "--ini", ini, "--save", "11s=" + ini, *args], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, env=dict(os.environ, TMPDIR=tmp))
    deadline = time.time() + 20
    while proc.poll() is None and time.time() < deadline and cpu_seconds(proc.pid) < 0.3:
        time.sleep(0.01)
    return proc


def hours_of_a_second():
    """How many hours of 1 ms frames this build of the tool simulates in about
    a second of processor time (at least one): a session that runs on well
    past session_under_way's wait, in every build, and no longer."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    run("simulate", "--for", "1h", "--frame", "1ms")
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    hour = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)
    return max(1, round(1.0 / max(hour, 0.01)))


def cpu_seconds(pid):
    """The processor time a process has used, in seconds."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return 0
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


with tempfile.TemporaryDirectory() as work:
    ini = os.path.join(work, "Hourvane.ini")
    with open(ini, "w") as f:
        f.write("Time1=6,0\nTime2=18,30\n")
    check(run("check", cwd=work).returncode == 0, "check of a clean Hourvane.ini in the folder exits 0")
    with open(ini, "a") as f:
        f.write("Time3=24,0\n")
    check(run("check", ini).returncode == 1, "check of a file with a skipped line exits 1")
    check(run("check", os.path.join(work, "none.ini")).returncode == 2, "check of a missing file exits 2")
    check(run().returncode == 2 and "usage" in run().stderr, "no command prints the usage and exits 2")
    folder = run("check", work)
    check(folder.returncode == 2 and "is a folder" in folder.stderr and folder.stdout == "",
          f"check of a folder exits 2 with 'is a folder' on standard error: {folder}")
    folder = run("simulate", "--ini", work)
    check(folder.returncode == 2 and "is a folder" in folder.stderr, "simulate --ini FOLDER exits 2: is a folder")
    missing = run("check", os.path.join(work, "none.ini"))
    check("cannot be read" in missing.stderr and missing.stdout == "", "a missing file is told on standard error")
    for args in (["--help"], ["check", "--help"], ["simulate", "--help"]):
        helped = run(*args)
        check(helped.returncode == 0 and "usage" in helped.stdout, f"{' '.join(args)} prints the usage and exits 0")
    dashed = os.path.join(work, "-odd.ini")
    with open(dashed, "w") as f:
        f.write("Time1=6,0\n")
    check(run("check", "--", "-odd.ini", cwd=work).returncode == 0, "-- ends the options: a file named -odd.ini")
    with open(dashed, "w") as f:
        f.write("TextX=2\n")
    quiet = run("check", "--quiet", "--", "-odd.ini", cwd=work)
    check(quiet.returncode == 1 and quiet.stdout == "", "--quiet with only warnings prints nothing and still exits 1")
    os.remove(dashed)
    bad = run("simulate", "--keys", "F25@1s")
    check(bad.returncode == 2 and "unknown key 'F25'" in bad.stderr, "bad simulate arguments exit 2 with a message")

    # Never harm a file: --svg naming the settings file, by any path to it,
    # is refused and writes nothing; a failed write leaves an older picture.
    with open(ini, "rb") as f:
        settings_bytes = f.read()
    os.symlink(ini, os.path.join(work, "link.svg"))
    for svg in (ini, os.path.join(work, ".", "Hourvane.ini"), os.path.join(work, "link.svg")):
        refused = run("simulate", "--ini", "Hourvane.ini", "--svg", svg, cwd=work)
        check(refused.returncode == 2 and "refused" in refused.stderr and refused.stdout == "",
              f"--svg {svg} that is the settings file is refused with exit 2: {refused}")
    check(open(ini, "rb").read() == settings_bytes, "the settings file is left as it was")
    os.remove(os.path.join(work, "link.svg"))
    nowhere = run("simulate", "--for", "1s", "--svg", os.path.join(work, "no such folder", "a.svg"))
    check(nowhere.returncode == 2 and "cannot write" in nowhere.stderr and "no such file or folder" in nowhere.stderr
          and nowhere.stdout == "",
          f"a picture that cannot be written says why and exits 2, before the session runs: {nowhere.stderr!r}")
    os.mkdir(os.path.join(work, "taken.svg"))
    taken = run("simulate", "--for", "1s", "--svg", "taken.svg", cwd=work)
    check(taken.returncode == 2 and "cannot write taken.svg" in taken.stderr and os.path.isdir(os.path.join(work, "taken.svg"))
          and not any(n.endswith("partial") for n in os.listdir(work)),
          f"a failed write leaves what was there and no partial file: {taken.stderr!r} {os.listdir(work)}")
    os.rmdir(os.path.join(work, "taken.svg"))

    # The picture replaces only a regular file, or makes a new one: a pipe, a
    # device, a link and a --save file (by any path) are refused and left as
    # they were; a link planted at a work file's name aims the write nowhere.
    victim = os.path.join(work, "victim.txt")
    with open(victim, "w") as f:
        f.write("keep")
    os.mkfifo(os.path.join(work, "pipe.svg"))
    os.symlink(victim, os.path.join(work, "link.svg"))
    for svg, extra, message in (("pipe.svg", [], "is not a regular file"), ("/dev/full", [], "is not a regular file"),
                                ("link.svg", [], "is a symbolic link: refused"),
                                (os.path.join(".", "victim.txt"), ["--save", "11s=victim.txt"], "a file of --save")):
        refused = run("simulate", "--for", "1s", *extra, "--svg", svg, cwd=work)
        check(refused.returncode == 2 and message in refused.stderr and "Picture written" not in refused.stdout,
              f"--svg {svg} is refused with exit 2: {refused.stderr!r}")
    check(stat.S_ISFIFO(os.lstat(os.path.join(work, "pipe.svg")).st_mode) and os.path.islink(os.path.join(work, "link.svg"))
          and stat.S_ISCHR(os.stat("/dev/full").st_mode) and open(victim).read() == "keep",
          "the pipe, the link, the device and the --save file are left as they were")
    planted = os.path.join(work, "pic.svg.hourvane-partial")
    os.symlink(victim, planted)
    written = run("simulate", "--for", "1s", "--svg", "pic.svg", cwd=work)
    check(written.returncode == 0 and open(victim).read() == "keep" and os.path.islink(planted)
          and open(os.path.join(work, "pic.svg")).read().startswith("<?xml"),
          f"a link planted beside the picture is neither followed nor replaced: {written.stderr!r}")
    for name in ("pipe.svg", "link.svg", "pic.svg.hourvane-partial", "pic.svg", "victim.txt"):
        os.remove(os.path.join(work, name))

    # A name Windows could not make as named is refused on both builds before
    # the session runs, with its cause; a drive letter's colon and the
    # folders "." and ".." are names Windows holds.
    for svg, message in (("a?.svg", "holds '?'"), ("a*.svg", "holds '*'"), ("a<b.svg", "holds '<'"),
                         ("a>b.svg", "holds '>'"), ("a|b.svg", "holds '|'"), ('a".svg', "holds '\"'"),
                         ("a:b.svg", "holds ':'"), ("a\x01.svg", "control character (byte 0x01)"),
                         ("a\tb.svg", "control character (byte 0x09)"), ("pic.svg.", "ending in a dot or a space"),
                         ("pic.svg ", "ending in a dot or a space"), ("folder. /pic.svg", "ending in a dot or a space")):
        refused = run("simulate", "--for", "1s", "--svg", svg, cwd=work)
        check(refused.returncode == 2 and message in refused.stderr and "refused" in refused.stderr
              and refused.stdout == "",
              f"--svg {svg!r} is refused before the session: {refused.stderr!r}")
    check(not any(n.startswith(("a", "pic")) for n in os.listdir(work)), f"nothing written: {os.listdir(work)}")
    written = run("simulate", "--for", "1s", "--svg", os.path.join(".", "..", os.path.basename(work), "dots.svg"), cwd=work)
    check(written.returncode == 0 and os.path.isfile(os.path.join(work, "dots.svg")), f"'.' and '..' are folders: {written.stderr!r}")
    os.remove(os.path.join(work, "dots.svg"))

    # A name as long as a file's may be is written: the work file beside it,
    # which adds a random part and an ending, is cut to fit.
    for length in (222, 255):
        name = "p" * (length - 4) + ".svg"
        written = run("simulate", "--for", "1s", "--svg", name, cwd=work)
        check(written.returncode == 0 and os.path.isfile(os.path.join(work, name))
              and not any(n.endswith("partial") for n in os.listdir(work)),
              f"a picture name of {length} bytes is written, no work file left: {written.stderr!r}")
        if os.path.exists(os.path.join(work, name)):
            os.remove(os.path.join(work, name))

    # What stands at --svg is looked at again as the picture replaces it: a
    # pipe, a link or a socket made there while the session ran is refused in
    # the words of the look before the session, and left as it was.
    with open(victim, "w") as f:
        f.write("keep")

    def make_socket(path):
        with socket.socket(socket.AF_UNIX) as s:
            s.bind(path)

    late = os.path.join(work, "late.svg")
    long_enough = hours_of_a_second()
    with tempfile.TemporaryDirectory() as tmp:
        for plant, is_kept, message in (
                (os.mkfifo, lambda p: stat.S_ISFIFO(os.lstat(p).st_mode), "is not a regular file (a device or a pipe)"),
                (lambda p: os.symlink(victim, p), os.path.islink, "is a symbolic link: refused"),
                (make_socket, lambda p: stat.S_ISSOCK(os.lstat(p).st_mode), "is not a regular file (a device or a pipe)")):
            proc = session_under_way(ini, tmp, "--for", f"{long_enough}h", "--frame", "1ms", "--svg", late)
            plant(late)
            out, err = proc.communicate(timeout=120)
            check(proc.returncode == 2 and out.startswith("Session from") and "Picture written" not in out
                  and f"cannot write {late}: {message}" in err and err.endswith("(nothing written)\n")
                  and is_kept(late) and open(victim).read() == "keep"
                  and not any(n.endswith("partial") for n in os.listdir(work)),
                  f"{message}, made during the session, is refused as the picture replaces it: "
                  f"{proc.returncode} {err!r} {os.listdir(work)}")
            os.remove(late)
    os.remove(victim)

    # --save reads the saved files where they are: it makes nothing in the
    # temporary folder (nor needs one), and a signal ends it by the signal.
    with tempfile.TemporaryDirectory() as tmp:
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            proc = session_under_way(ini, tmp, "--for", "24h", "--frame", "1ms")
            made = os.listdir(tmp)
            proc.send_signal(sig)
            proc.communicate(timeout=60)
            check(proc.returncode == -sig and made == [] and os.listdir(tmp) == [],
                  f"{signal.Signals(sig).name} ends simulate --save by the signal (a shell's 128 + its number), "
                  f"which made nothing in the temporary folder: {proc.returncode} {made} {os.listdir(tmp)}")
        unmakeable = subprocess.run(
            [tool, "simulate", "--save", "11s=" + ini, "--for", "20s"], capture_output=True, text=True,
            env=dict(os.environ, TMPDIR=ini))
        check(unmakeable.returncode == 0 and "settings file saved: it now holds " + ini in unmakeable.stdout,
              f"simulate --save runs with a temporary folder that cannot be: {unmakeable.stderr!r}")

    # Output that cannot be written is a failure, not a success.
    if os.path.exists("/dev/full"):
        with open("/dev/full", "w") as full:
            written = subprocess.run([tool, "check", ini], stdout=full, stderr=subprocess.PIPE, text=True)
        check(written.returncode == 2 and "cannot write the output" in written.stderr,
              f"a full disk is reported with exit 2: {written.returncode} {written.stderr!r}")
    with open(os.path.join(work, "fast.ini"), "w") as f:
        f.write("CycleInterval=1\n")
    reader = subprocess.Popen([tool, "simulate", "--keys", "F1@11s", "--for", "2h", "--frame", "16ms",
                               "--ini", os.path.join(work, "fast.ini")],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=work)
    reader.stdout.close()  # closed before the tool writes its timeline
    _, errors = reader.communicate()
    check(reader.returncode == 2 and b"cannot write the output: the reader closed the pipe" in errors,
          f"a closed pipe is reported with exit 2, in the same words on both builds: {reader.returncode} {errors!r}")
    os.remove(os.path.join(work, "fast.ini"))

    # Inputs that never end: a pipe or a device is refused; a line without
    # end is read up to the limit.
    fifo = os.path.join(work, "pipe.ini")
    os.mkfifo(fifo)
    for args in (["check", fifo], ["simulate", "--ini", fifo], ["check", "/dev/zero"]):
        refused = run(*args)
        check(refused.returncode == 2 and "not a regular file" in refused.stderr, f"{args} is refused: {refused.stderr!r}")
    os.remove(fifo)
    endless = os.path.join(work, "endless.ini")
    with open(endless, "wb") as f:
        f.write(b"Time1=6,0 " + b"x" * (3 << 20) + b"\nTime2=7,0\n")
    cut = run("check", endless)
    check(cut.returncode == 1 and ":1: warning: this line is longer than 65536 bytes" in cut.stdout
          and "presets:         6:00, 7:00" in cut.stdout, f"a line past the limit is cut and the next read: {cut.stdout[:300]!r}")
    os.remove(endless)

    # Many bad lines: each kind of diagnostic stops at 100, then a count.
    many = os.path.join(work, "many.ini")
    with open(many, "w") as f:
        f.write("TextX=bad\n" * 1000 + "Time1=6,0\n" * 150)
    told = run("check", many)
    errors = [l for l in told.stdout.splitlines() if ": error: " in l]
    check(len(errors) == 100 and "many.ini: note: 900 more error(s) like the one at line 1 not shown" in told.stdout
          and "1000 error(s)" in told.stdout and "... and 50 more (150 in all)" in told.stdout,
          f"diagnostics and presets are capped: {len(errors)} errors shown")
    shown = run("simulate", "--ini", many, "--for", "1s")
    logged = [l for l in shown.stdout.splitlines() if "time.log: Invalid setting skipped" in l]
    check(len(logged) == 100 and "time.log: 900 more lines of skipped settings" in shown.stdout,
          f"simulate keeps 100 load lines and counts the rest: {len(logged)}")
    with open(os.path.join(work, "reload.ini"), "w") as f:
        f.write("ReloadOnSave=1\n")
    with open(many, "a") as f:
        f.write("ReloadOnSave=1\n")
    shown = run("simulate", "--ini", "reload.ini", "--save", "11s=" + many, "--for", "20s", cwd=work)
    logged = [l for l in shown.stdout.splitlines() if "time.log: Invalid setting skipped" in l]
    check(shown.returncode == 0 and len(logged) == 100 and "time.log: 900 more lines of skipped settings" in shown.stdout
          and len(shown.stdout) < 20000, f"a reload's lines are capped alike: {len(logged)}, {len(shown.stdout)} bytes")
    os.remove(os.path.join(work, "reload.ini"))
    os.remove(many)

    # Arguments: a length needs its unit, --clock numbers cannot overflow,
    # an option once, -- ends the options, --svg help is a file name.
    for args, message in ((["--for", "120"], "a length takes a unit, ms, s, min (or m) or h"),
                          (["--keys", "F1@20"], "a time takes a unit"),
                          (["--clock", "99999999999:00"], "--clock takes a time of day"),
                          (["--clock", "12:5"], "--clock takes a time of day"),
                          (["--for", "10s", "--for", "20s"], "--for is given twice"),
                          (["--", "x.ini"], "simulate takes no file or other argument after --"),
                          (["--for", "1e9h"], "--for takes a length from 1 ms to 24 hours"),
                          (["--keys", "F1@20s,"], "--keys has an empty item (item 2 of 2): items are separated by "
                                                  "commas"),
                          (["--save", "20s=a,b.ini"], "a file name cannot hold a comma")):
        bad = run("simulate", *args)
        check(bad.returncode == 2 and message in bad.stderr, f"simulate {args} is refused: {bad.stderr[:200]!r}")
    check(run("simulate", "--for", "1s", "--").returncode == 0, "simulate -- ends the options")
    helped = run("simulate", "--for", "1s", "--svg", "help", cwd=work)
    check(helped.returncode == 0 and os.path.exists(os.path.join(work, "help")), "--svg help writes a file named help")
    os.remove(os.path.join(work, "help"))
    # The sample Hourvane.ini, and every example block of the player's
    # README.txt pasted into a settings file as it stands, are clean.
    package = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "package")
    guide = open(os.path.join(package, "README.txt")).read()
    # A block is an example when a line of it starts with a setting, or when
    # every line of it is a comment or a setting, however indented.
    setting_or_comment = re.compile(r"\s*([A-Z][A-Za-z]+\d*=|;)")
    blocks = [b for b in guide.split("\n\n") if re.search(r"^[A-Z][A-Za-z]+\d*=", b, re.M) or
              (b.strip() and all(setting_or_comment.match(line) for line in b.strip("\n").split("\n")))]
    for i, block in enumerate([open(os.path.join(package, "Hourvane.ini")).read()] + blocks):
        pasted = os.path.join(work, "pasted.ini")
        with open(pasted, "w") as f:
            f.write(block + "\n")
        told = run("check", pasted)
        check(told.returncode == 0, f"example {i} checks clean: {block[:60]!r}: {told.stdout[:400]!r}")
    check(len(blocks) >= 6, f"README.txt's example blocks are found: {len(blocks)}")
    os.remove(os.path.join(work, "pasted.ini"))

    # Every option the tools' manual gives simulate is in its --help.
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    readme = open(os.path.join(root, "docs", "tools.md")).read()
    synopsis = readme[readme.index("`hourvane simulate [--ini"):readme.index("prints the timeline")]
    documented = set(re.findall(r"--[a-z]+", synopsis))
    helped = run("simulate", "--help").stdout
    check(documented and all(f"[{o} " in helped for o in documented),
          f"--help names every option of docs/tools.md's synopsis: {sorted(o for o in documented if o not in helped)}")
    # The manual's worked examples, each with the files it names, are what
    # the tool prints today.
    inis = re.findall(r"For this\s+`(\w+\.ini)`:\n\n```ini\n(.*?)```\n\n", readme, re.S)
    for name, content in inis:
        with open(os.path.join(work, name), "w") as f:
            f.write(content)
    commands = re.findall(r"^\$ (hourvane .*)$", readme, re.M)
    check(len(inis) >= 2 and len(commands) >= 3, f"docs/tools.md's worked examples are found: {commands}")
    for command in commands:
        shown = readme[readme.index("$ " + command + "\n") + len(command) + 3:]
        shown = shown[:shown.index("```")]
        printed = run(*command.split()[1:], cwd=work).stdout
        check(printed == shown, f"docs/tools.md's `{command}` is what it prints: {printed!r}")
    for name, _ in inis:
        os.remove(os.path.join(work, name))
    # The picture at the top of README.md is what its command draws today.
    front = open(os.path.join(root, "README.md")).read()
    drawn = re.search(r"^(?:build/native/tools/)?hourvane (simulate .*) --svg (docs/\S+\.svg)$", front, re.M)
    check(drawn is not None, "README.md shows the command that draws its picture")
    if drawn:
        fresh = os.path.join(work, "picture.svg")
        made = run(*drawn.group(1).split(), "--svg", fresh, cwd=root)
        committed = open(os.path.join(root, drawn.group(2)), "rb").read()
        now = open(fresh, "rb").read() if os.path.exists(fresh) else b""
        check(made.returncode == 0 and now == committed,
              f"{drawn.group(2)} is what `hourvane {drawn.group(1)}` draws today (make it again with that "
              f"command and commit it): exit {made.returncode}, {len(now)} bytes against {len(committed)}")
        if os.path.exists(fresh):
            os.remove(fresh)
    stdin = run("check", "-")
    check(stdin.returncode == 2 and "standard input is not read" in stdin.stderr, "check - says it does not read stdin")

    svg_path = os.path.join(work, "session.svg")
    ok = run("simulate", "--keys", "F1@20s,F2@90s,F2@90.4s,F2@91s,F1@95s", "--for", "90s", "--svg", svg_path, cwd=work)
    check(ok.returncode == 0, "simulate exits 0")
    check(sorted(os.listdir(work)) == ["Hourvane.ini", "session.svg"], f"simulate writes only the picture: {os.listdir(work)}")
    try:
        root = ET.parse(svg_path).getroot()
    except ET.ParseError as e:
        root = None
        check(False, f"the picture is well-formed XML: {e}")
    if root is not None:
        ns = {"s": "http://www.w3.org/2000/svg"}
        check(root.tag == "{http://www.w3.org/2000/svg}svg", "the picture is SVG")
        glides = [(g.get("data-from"), g.get("data-to"), g.get("data-start-ms"), g.get("data-end-ms"))
                  for g in root.iterfind(".//s:g[@class='glide']", ns)]
        # The game clock runs between glides: a game minute each two seconds.
        check(glides == [("12:05", "6:00", "20000", "22352"), ("6:13", "12:00", "50016", "52368"),
                         ("12:15", "18:00", "82384", "84736"), ("18:04", "0:00", "95008", "97360")],
              f"the glides are drawn where they happen: {glides}")
        keys = [(g.get("data-key"), g.get("data-at-ms"), g.get("data-accepted"))
                for g in root.iterfind(".//s:g[@class='key']", ns)]
        check(sorted(keys) == sorted([("F1", "20000", "true"), ("F2", "90000", "true"), ("F2", "90400", "false"),
                                      ("F2", "91000", "true"), ("F1", "95000", "true")]),
              f"key presses are marked, dropped ones apart: {keys}")
        notices = [g.get("data-text") for g in root.iterfind(".//s:g[@class='notice']", ns)]
        check(notices[0].startswith("Hourvane v1.3 loaded!") and "Time paused!" in notices, f"notices are marked: {notices}")
        paused = [(g.get("data-from-ms"), g.get("data-until-ms")) for g in root.iterfind(".//s:g[@class='paused']", ns)]
        check(paused == [("90000", "91008")], f"the paused span is shaded: {paused}")
        lines = list(root.iterfind(".//s:g[@class='clock']/s:polyline", ns))
        check(len(lines) >= 2, "the clock line breaks at midnight instead of crossing the picture")

    # A long session: the foot has a dozen labels or so, and key labels that
    # fall together stack instead of overlapping.
    long_svg = os.path.join(work, "long.svg")
    ok = run("simulate", "--keys", "F1@20s,F2@90s,F2@90.4s,F2@91s,F1@95s", "--for", "6h", "--svg", long_svg)
    check(ok.returncode == 0, "a six-hour session is drawn")
    root = ET.parse(long_svg).getroot()
    ns = {"s": "http://www.w3.org/2000/svg"}
    ticks = [t.text for t in root.iterfind(".//s:text[@class='tick']", ns)]
    check(3 <= len(ticks) <= 13 and ticks[0].endswith(" min"), f"time labels spaced for the length: {ticks}")
    labels = [(float(t.get("x")), float(t.get("y"))) for t in root.iterfind(".//s:g[@class='key']/s:text", ns)]
    check(len(labels) == 5, f"every key label is drawn: {labels}")
    clashes = [(a, b) for i, a in enumerate(labels) for b in labels[i + 1:] if abs(a[0] - b[0]) < 14 and a[1] == b[1]]
    check(not clashes, f"no two key labels overlap: {clashes}")

check.finish()
