#!/usr/bin/env python3
"""The hourvane command as a modder runs it: exit statuses, and the session
picture being well-formed SVG holding the expected glides and key marks."""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_checks import Checks  # noqa: E402

tool = os.path.abspath(sys.argv[1])
check = Checks()


def run(*args, cwd=None):
    return subprocess.run([tool, *args], capture_output=True, text=True, cwd=cwd)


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
        check(glides == [("12:00", "6:00", "20000", "22100"), ("6:00", "12:00", "50004", "52104"),
                         ("12:00", "18:00", "82120", "84220"), ("18:00", "0:00", "95004", "97104")],
              f"the glides are drawn where they happen: {glides}")
        keys = [(g.get("data-key"), g.get("data-at-ms"), g.get("data-accepted"))
                for g in root.iterfind(".//s:g[@class='key']", ns)]
        check(sorted(keys) == sorted([("F1", "20000", "true"), ("F2", "90000", "true"), ("F2", "90400", "false"),
                                      ("F2", "91000", "true"), ("F1", "95000", "true")]),
              f"key presses are marked, dropped ones apart: {keys}")
        notices = [g.get("data-text") for g in root.iterfind(".//s:g[@class='notice']", ns)]
        check(notices[0].startswith("Hourvane v1.3 loaded!") and "Time paused!" in notices, f"notices are marked: {notices}")
        paused = [(g.get("data-from-ms"), g.get("data-until-ms")) for g in root.iterfind(".//s:g[@class='paused']", ns)]
        check(paused == [("90012", "91004")], f"the paused span is shaded: {paused}")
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
