#!/usr/bin/env python3
"""Runs the real Hourvane.asi under Wine with the stand-in hook and checks what
a player would see: registration, the glide, notices in our own text style
while another mod sets its own every frame, sounds the game has, the pause,
the log file's bytes, and unregistration at unload.

usage: check_e2e.py WINDOWS_BUILD_DIR SETTINGS_FIXTURE WINEPREFIX [SCENARIO...]

With no SCENARIO, every one runs, in order. The prefix must be made already
(prepare_prefix.py): a prefix made on the way prints Wine's set-up messages.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from test_checks import Checks  # noqa: E402

SOUND_SET = "HUD_SHOP_SOUNDSET"
# Our text style as the game renders it: scale bits twice, then r g b a.
OWN_STYLE = "3f000000 3f000000 255 255 255 255"  # 0.5, opaque white
BANNER = "Hourvane v1.3 loaded! F1: Cycle, F2: Pause"
X_BITS, Y_BITS = "3e800000", "3f4ccccd"  # 0.25 and 0.8 as floats
EARLIER = b"from an earlier run\r\n"

check = Checks()
PREFIX = None  # the Wine prefix, from the command line


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def glide_by_minutes(from_h, from_m, to_h, to_m):
    """The 22 settings of a glide along the dial: exact integer shares of the
    shorter way round the clock, truncated toward zero."""
    c, d = from_h * 60 + from_m, to_h * 60 + to_m - (from_h * 60 + from_m)
    if d > 720:
        d -= 1440
    if d < -720:
        d += 1440
    out = []
    for i in range(21):
        offset = abs(d * i) // 20 * (1 if d * i >= 0 else -1)
        t = (c + offset) % 1440
        out.append((t // 60, t % 60))
    out.append((to_h, to_m))
    return out


def glide(from_h, from_m, to_h, to_m):
    """The 22 settings of a glide, in 32-bit float steps truncated toward zero."""
    dh = to_h - from_h
    if dh > 12:
        dh -= 24
    if dh < -12:
        dh += 24
    dm = to_m - from_m
    out = []
    for i in range(21):
        f = f32(f32(i) * f32(0.05))
        h = from_h + int(f32(dh * f))
        h = h - 24 if h >= 24 else h
        h = h + 24 if h < 0 else h
        out.append((h, from_m + int(f32(dm * f))))
    out.append((to_h, to_m))
    return out


def run_host(build, fixture, args, lock=False, during=None, files=None):
    work = tempfile.mkdtemp(prefix="hourvane-wine-")
    for name, content in (files or {}).items():
        with open(os.path.join(work, name), "wb") as f:
            f.write(content)
    for path in (os.path.join(build, "Hourvane.asi"),
                 os.path.join(build, "tests/wine/ScriptHookRDR2.dll"),
                 os.path.join(build, "tests/wine/hourvane_wine_host.exe")):
        shutil.copy(path, work)
    shutil.copy(fixture, os.path.join(work, "Hourvane.ini"))
    with open(os.path.join(work, "time.log"), "wb") as f:
        f.write(EARLIER)
    env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=PREFIX)
    command = ["wine", "hourvane_wine_host.exe", "rec.txt"] + args + (["--lock-log"] if lock else [])
    rec = os.path.join(work, "rec.txt")
    # Wine now and then fails to start a process while its server starts:
    # retry the start, never the checks.
    for attempt in range(4):
        if os.path.exists(rec):
            os.remove(rec)
        timer = threading.Timer(during[0], during[1], [work]) if during else None
        if timer:
            timer.start()
        proc = subprocess.run(command, cwd=work, env=env, capture_output=True, text=True, timeout=180)
        if timer:
            timer.join()
        started = os.path.exists(rec) and " start" in open(rec, encoding="latin-1").read()
        if started:
            break
        print(f"wine did not start the host (attempt {attempt + 1}, exit {proc.returncode}): {proc.stderr.strip()[-300:]}")
        time.sleep(2)
    else:
        check(False, "the host never started under Wine")
        return None, None, work
    check(proc.returncode == 0, f"host exit code {proc.returncode}")
    lines = []
    for raw in open(rec, "rb").read().decode("latin-1").splitlines():
        tick, _, rest = raw.partition(" ")
        kind, _, data = rest.partition(" ")
        lines.append((int(tick), kind, data))
    log = open(os.path.join(work, "time.log"), "rb").read()
    return lines, log, work


def run_with_settings(build, settings, args, during=None, files=None):
    """run_host with `settings` as the bytes of Hourvane.ini."""
    with tempfile.NamedTemporaryFile("wb", suffix=".ini", delete=False) as f:
        f.write(settings)
        ini = f.name
    try:
        return run_host(build, ini, args, during=during, files=files)
    finally:
        os.remove(ini)


def of(lines, kind):
    return [(tick, data) for tick, k, data in lines if k == kind]


def pause_changes(lines):
    """The plug-in's pause calls, a held pause's repeats left out, with ticks."""
    out = []
    for tick, flag in of(lines, "pause"):
        if not out or out[-1][1] != flag or flag == "0":
            out.append((tick, flag))
    return out


def check_lifecycle(lines):
    kinds = [k for _, k, _ in lines]
    check(of(lines, "fault") == [], f"the game took every native call: {of(lines, 'fault')}")
    check(of(lines, "version") == [(of(lines, "version")[0][0], "1.3")], "version resource reads 1.3 through Windows")
    loaded = of(lines, "load")[0][1]
    check(kinds.index("scriptRegister") < kinds.index("keyboardRegister") < kinds.index("load"),
          "DllMain registers the script, then the callback, while loading")
    check(of(lines, "scriptRegister")[0][1] == loaded, "scriptRegister gets the module handle of the load")
    # The unload at the end, after the last load (a reload of scripts loads
    # the plug-in again in the middle).
    last = len(kinds) - 1 - kinds[::-1].index("load")
    tail = [(k, d) for _, k, d in lines[last:] if k in ("scriptUnregister", "keyboardUnregister", "free", "end")]
    check(tail == [("scriptUnregister", of(lines, "load")[-1][1]),
                   ("keyboardUnregister", of(lines, "keyboardRegister")[-1][1]), ("free", "1"), ("end", "")],
          f"unload unregisters the script, then the callback, with the same handles: {tail}")
    check("script-returned" not in kinds, "the script function never returns")


def check_session(build, fixture):
    # The clock stands between glides here, so every setting can be foretold.
    lines, log, work = run_host(build, fixture, ["9500", "--frame", "10", "--foreign-style", "--clock-rate", "0",
                                                 "--key", "0x70@1000", "--key", "0x71@7500", "--key", "0x71@8500"])
    if lines is None:
        return
    check_lifecycle(lines)

    draws = of(lines, "draw")
    check(bool(draws), "texts reach the game's screen")
    if not draws:
        return
    first = draws[0]
    check(first[1].endswith(f"{X_BITS} {Y_BITS} {BANNER}"), f"the banner is drawn first, at TextX/TextY: {first}")
    banner_ticks = [t for t, d in draws if d.endswith(BANNER)]
    check(banner_ticks[-1] - banner_ticks[0] < 5000, "the banner is not drawn after its five seconds")
    check(banner_ticks[-1] >= of(lines, "key")[0][0] - 100, "the banner shows until the first glide")

    # Draw natives: 10, "LITERAL_STRING", text; then handle, x bits, y bits,
    # through _BG_DISPLAY_TEXT: the old _DISPLAY_TEXT draws nothing on the
    # builds players run, so a "draw" line above means the text reached the
    # game's screen.
    styles = {" ".join(d.split()[1:7]) for _, d in draws}
    check(styles == {OWN_STYLE}, f"every text is rendered in our style, not the other mod's: {styles}")

    natives = [d for _, k, d in lines if k == "native"]
    kinds = [n.split()[0] for n in natives if n.split()[0] in
             ("a1253a3c870b6843", "16fa5ce47f184f1e", "fa925ac00eb830b9", "16794e044c9efb58")]
    check(kinds == ["a1253a3c870b6843", "16fa5ce47f184f1e", "fa925ac00eb830b9", "16794e044c9efb58"] * len(draws),
          "scale, colour, text and draw natives, in this order, for every text")
    check(all(n.split()[2:4] == ["000000003f000000"] * 2 for n in natives if n.startswith("a1253a3c870b6843 2 ")),
          "the scale native gets (0.5, 0.5) as float bit patterns")
    creates = [n for n in natives if n.startswith("fa925ac00eb830b9 3 000000000000000a ")]
    draws_raw = [n for n in natives if n.startswith("16794e044c9efb58 3 ")]
    check(not any(n.startswith("d79334a4bb99bad1 ") for n in natives), "the old display native is never called")
    check(len(creates) == len(draws) and len(draws_raw) == len(draws),
          f"each text costs one create and one draw native, and reaches the screen: "
          f"{len(creates)} creates, {len(draws_raw)} draws, {len(draws)} on screen")
    check(all(n.split()[2:5] == [creates[i].split()[-1], "00000000" + X_BITS, "00000000" + Y_BITS]
              for i, n in enumerate(draws_raw)),
          "the draw native gets the handle whole and the floats as bit patterns")

    sets = [tuple(int(x) for x in d.split()) for _, d in of(lines, "set")]
    set_ticks = [t for t, _ in of(lines, "set")]
    check(len(sets) == 44, f"two glides of 22 settings, got {len(sets)}")
    check(sets[:22] == [(h, m, 0) for h, m in glide(12, 0, 21, 45)], f"F1 glides 12:00 to 21:45 step by step: {sets[:22]}")
    check(sets[22:44] == [(h, m, 0) for h, m in glide(21, 45, 6, 30)],
          "the auto-advance glides to 6:30, the preset after the last valid line (nothing after byte 26 is read)")
    check(all(b - a >= 100 for a, b in zip(set_ticks[:21], set_ticks[1:22])), "glide steps are at least 100 ms apart")
    waits = [d for _, d in of(lines, "wait")]
    check(waits.count("100") == 42 and set(waits) == {"0", "100"}, "21 waits of 100 ms per glide, otherwise 0")

    sounds = [d for _, d in of(lines, "sound")]
    check(sounds == [f"SELECT {SOUND_SET} 1 heard"] * 2 + [f"BACK {SOUND_SET} 1 heard"] * 2,
          f"sounds the game has, each heard: {sounds}")
    check([f for _, f in pause_changes(lines)] == ["1", "0"], "F2 pauses, then resumes the clock")
    notice = [t for t, d in draws if d.endswith(f"{X_BITS} {Y_BITS} Time cycle toggled to 21:45!")]
    check(bool(notice) and notice[0] >= set_ticks[21], "the F1 notice is drawn after the glide at TextX/TextY")
    check(bool(notice) and notice[-1] - notice[0] < 700, "the notice lasts DisplayDuration=700 ms")

    pattern = (re.escape(EARLIER) +
               rb"Invalid time skipped: Time3=25,0 \(Hour: 25, Minute: 0\) at (\d+)\r\n"
               rb"Invalid time entry skipped: Time6=x\r,0 at (\d+)\r\n"
               rb"Time cycle enabled at 21:45 with F1 at (\d+)\r\n"
               rb"Time auto-cycled to 6:30 at (\d+)\r\n"
               rb"Time paused with F2 at (\d+)\r\n"
               rb"Time unpaused with F2 at (\d+)\r\n\Z")
    m = re.match(pattern, log)
    check(m is not None, f"time.log holds exactly the expected lines with CR LF: {log!r}")
    if m:
        enabled = int(m.group(3))
        check(set_ticks[21] <= enabled <= set_ticks[21] + 50, "the F1 line carries the tick after its glide")
    shutil.rmtree(work, ignore_errors=True)


def check_locked_log(build, fixture):
    lines, log, work = run_host(build, fixture, ["2000", "--frame", "10", "--key", "0x71@1000"], lock=True)
    if lines is None:
        return
    check(of(lines, "lock")[0][1] == "held", "time.log is held open without write sharing")
    check(log == EARLIER, f"a locked time.log is left as it was: {log!r}")
    check([f for _, f in pause_changes(lines)] == ["1"], "the pause still happens")
    check([d for _, d in of(lines, "sound")] == [f"BACK {SOUND_SET} 1 heard"], "its sound still plays")
    check(any(d.endswith("Time paused!") for _, d in of(lines, "draw")), "its notice is still drawn")
    check_lifecycle(lines)
    shutil.rmtree(work, ignore_errors=True)


CONFIGURED = (b"CycleKey=F5\r\nPauseKey = numpad3\r\nSoundSet=HUD_PLAYER_MENU\r\nPauseSound=\r\n"
              b"Time1=6,30\r\nTime2=21,45\r\nTextScale=0.35\r\nTextColor=255, 200, 0\r\n")


def check_configured_keys(build):
    """Keys, sounds and text style from the settings file, in the real DLL:
    F1 does nothing, F5 cycles, NumPad3 pauses without a sound, every text is
    drawn at scale 0.35 in orange while another mod sets its own style."""
    lines, log, work = run_with_settings(build, CONFIGURED, ["6500", "--frame", "10", "--foreign-style",
                                                             "--key", "0x70@1000", "--key", "0x74@1600",
                                                             "--key", "0x63@5000"])
    if lines is None:
        return
    check_lifecycle(lines)
    draws = [d for _, d in of(lines, "draw")]
    banner = "Hourvane v1.3 loaded! F5: Cycle, NumPad3: Pause"
    check(bool(draws) and draws[0].endswith(banner), f"the banner names the configured keys: {draws[:1]}")
    sounds = [d for _, d in of(lines, "sound")]
    check(sounds == ["SELECT HUD_PLAYER_MENU 1 heard"],
          f"F5 sounds from the configured set, the pause not at all: {sounds}")
    styles = {" ".join(d.split()[1:7]) for d in draws}
    check(styles == {"3eb33333 3eb33333 255 200 0 255"}, f"every text in the configured style: {styles}")
    check([f for _, f in pause_changes(lines)] == ["1"], "NumPad3 pauses the clock")
    pattern = (re.escape(EARLIER) + rb"Time cycle enabled at 21:45 with F5 at \d+\r\n"
               rb"Time paused with NumPad3 at \d+\r\n\Z")
    check(re.match(pattern, log) is not None, f"time.log names the configured keys: {log!r}")
    sets = of(lines, "set")
    check(len(sets) == 22 and sets[0][0] >= of(lines, "key")[2][0], "F1 did nothing; F5 glided once")
    shutil.rmtree(work, ignore_errors=True)


PAD = b"CycleButton=RB+Left\r\nPauseButton = rb + right\r\nTime1=6,30\r\nTime2=21,45\r\n"


def check_pad(build):
    """Pad combinations in the real DLL: RB+Left cycles and RB+Right pauses,
    named in the banner and the log; with keyboard and mouse in use a
    combination does nothing and the pad is not read for buttons."""
    lines, log, work = run_with_settings(build, PAD, ["7000", "--frame", "10", "--pad", "RB+Left@1000:1300",
                                                      "--pad", "KBM@3500:4500", "--pad", "RB+Right@4000:4200",
                                                      "--pad", "RB+Right@5500:5700"])
    if lines is None:
        return
    check_lifecycle(lines)
    draws = [d for _, d in of(lines, "draw")]
    banner = "Hourvane v1.3 loaded! F1 or RB+Left: Cycle, F2 or RB+Right: Pause"
    check(bool(draws) and draws[0].endswith(banner), f"the banner names the combinations: {draws[:1]}")
    pattern = (re.escape(EARLIER) + rb"Time cycle enabled at 21:45 with RB\+Left at (\d+)\r\n"
               rb"Time paused with RB\+Right at (\d+)\r\n\Z")
    m = re.match(pattern, log)
    check(m is not None, f"time.log names the combinations, and RB+Right under keyboard and mouse did nothing: {log!r}")
    if m:
        pressed = [t for t, d in of(lines, "pad") if d == "deb34313 1"]
        check(bool(pressed) and int(m.group(2)) >= pressed[-1], "the pause came from the second RB+Right")
    natives = [d.split()[0] for _, k, d in lines if k == "native"]
    check("a571d46727e2b718" in natives and "e2587f8cbbd87b1d" in natives, "the pad natives are called")
    check([f for _, f in pause_changes(lines)] == ["1"], "one pause")
    shutil.rmtree(work, ignore_errors=True)


RELOAD = b"ReloadOnSave=1\r\nTime1=6,30\r\nTime2=21,45\r\n"
SAVED = b"ReloadOnSave=1\r\nTime1=1,15\r\nTime2=9,30\r\nTime3=25,0\r\nCycleKey=F5\r\n"


def saver(content):
    """What saves Hourvane.ini with `content` while the game runs: Wine takes
    its time to start, so 1.5 s after the plug-in loaded."""
    def save(work):
        rec = os.path.join(work, "rec.txt")
        for _ in range(600):
            if os.path.exists(rec) and " load " in open(rec, encoding="latin-1").read():
                break
            time.sleep(0.1)
        time.sleep(1.5)
        with open(os.path.join(work, "Hourvane.ini"), "wb") as f:
            f.write(content)
    return save


def check_reload(build):
    """A save while the game runs, in the real DLL: read once settled, with its
    bad line and "Settings reloaded" logged, the new second preset and the
    new CycleKey in effect for the next press."""
    lines, log, work = run_with_settings(build, RELOAD, ["9000", "--frame", "10", "--key", "0x70@6000",
                                                         "--key", "0x74@6500"], during=(0, saver(SAVED)))
    if lines is None:
        return
    check_lifecycle(lines)
    pattern = (re.escape(EARLIER) + rb"Invalid time skipped: Time3=25,0 \(Hour: 25, Minute: 0\) at (\d+)\r\n"
               rb"Settings reloaded at (\d+)\r\n"
               rb"Time cycle enabled at 9:30 with F5 at \d+\r\n\Z")
    m = re.match(pattern, log)
    check(m is not None, f"the save is read once, its bad line first, and F5 glides to the new second preset: {log!r}")
    if m:
        check(0 <= int(m.group(2)) - int(m.group(1)) <= 20, "the bad line is logged as the reload reads the file")
    check(any(d.endswith("Settings reloaded!") for _, d in of(lines, "draw")), "the notice says so")
    check(len(of(lines, "sound")) == 1, "the reload makes no sound; F5's glide does")
    shutil.rmtree(work, ignore_errors=True)


def check_load_while_paused(build):
    """A save is loaded while the player's pause holds: the hook deletes the
    script's fiber where it waits and starts the script again on a new one.
    The new run lifts the pause once, shows its banner, and F1 and F2 work
    at once."""
    lines, log, work = run_with_settings(build, b"Time1=6,30\r\nTime2=21,45\r\n",
                                         ["7500", "--frame", "10", "--key", "0x71@1000", "--game", "load@2000+1000",
                                          "--key", "0x70@3300", "--key", "0x71@6200"])
    if lines is None:
        return
    check_lifecycle(lines)
    deleted, started = of(lines, "fiber-deleted"), of(lines, "script-start")
    check(len(deleted) == 1 and len(started) == 1, f"one fiber deleted, one new start: {deleted} {started}")
    changes = pause_changes(lines)
    check([f for _, f in changes] == ["1", "0", "1"], f"paused, lifted once at the new start, paused again: {changes}")
    if len(changes) == 3 and started:
        check(started[0][0] <= changes[1][0] <= started[0][0] + 100, "the lift comes as the new run starts")
    banners = [t for t, d in of(lines, "draw") if d.endswith(BANNER)]
    check(bool(started) and any(t >= started[0][0] for t in banners), "the new run shows its banner")
    pattern = (re.escape(EARLIER) + rb"Time paused with F2 at \d+\r\n"
               rb"Time cycle enabled at 21:45 with F1 at \d+\r\nTime paused with F2 at \d+\r\n\Z")
    check(re.match(pattern, log) is not None, f"F1 and F2 work at once after the load: {log!r}")
    shutil.rmtree(work, ignore_errors=True)


def check_retry_in_mission_while_paused(build):
    """A checkpoint retry inside a mission while the player's pause holds: the
    mission goes on and owns the clock, so the new run makes no pause call
    of its own; the mission's cleanup lifts the mission's pause."""
    lines, log, work = run_with_settings(build, b"Time1=6,30\r\n",
                                         ["7000", "--frame", "10", "--key", "0x71@1000",
                                          "--game", "mission@2000-5500", "--game", "load@3000+1000"])
    if lines is None:
        return
    check_lifecycle(lines)
    started, began = of(lines, "script-start"), of(lines, "mission")
    check(len(started) == 1 and [d for _, d in began] == ["1", "0"], f"a retry inside the mission: {started} {began}")
    if len(started) == 1 and len(began) == 2:
        ours = [(t, f) for t, f in of(lines, "pause") if t >= began[0][0] + 20]
        check(ours == [], f"no pause call of ours from the mission's start on: {ours}")
        asked = [d for t, d in of(lines, "mission-flag") if t >= started[0][0]]
        check(asked[:1] == ["1"], f"the new run asked whether a mission runs, and one did: {asked[:3]}")
    check(re.match(re.escape(EARLIER) + rb"Time paused with F2 at \d+\r\n\Z", log) is not None, f"time.log: {log!r}")
    shutil.rmtree(work, ignore_errors=True)


def check_save_held_open(build):
    """A save that another program holds open, sharing nothing: the settings
    stay and nothing is said while it is held; the save is read once the file
    is free, and F1 glides to its second preset."""
    lines, log, work = run_with_settings(build, RELOAD, ["9600", "--frame", "10", "--save-held", "1500:5000",
                                                         "--key", "0x70@7000"],
                                         files={"Hourvane.next": b"ReloadOnSave=1\r\nTime1=1,15\r\nTime2=9,30\r\n"})
    if lines is None:
        return
    check_lifecycle(lines)
    held = of(lines, "save-held")
    check([d for _, d in held] == ["held", "free"], f"the editor saved and held the file, then let it go: {held}")
    m = re.match(re.escape(EARLIER) + rb"Settings reloaded at (\d+)\r\nTime cycle enabled at 9:30 with F1 at \d+\r\n\Z", log)
    check(m is not None, f"one reload, of the saved file, then F1 glides to its second preset: {log!r}")
    if m and len(held) == 2:
        check(int(m.group(1)) >= held[1][0], f"read only once the file was free ({held[1][0]}): {int(m.group(1))}")
        shown = [t for t, d in of(lines, "draw") if d.endswith("Settings reloaded!")]
        check(bool(shown) and shown[0] >= held[1][0], "the notice comes with the reload, not before")
    shutil.rmtree(work, ignore_errors=True)


def check_day_length(build):
    """DayLength=100 in the real DLL: the first pass stretches the standard
    pace to 4167; a camp's 4000 and a mission's stopped clock are left alone,
    and the standard pace each sets at its end is stretched again at once; so
    is the one the session's start-up sets after a load."""
    lines, log, work = run_with_settings(build, b"DayLength=100\r\nTime1=6,30\r\n",
                                         ["9000", "--frame", "10", "--game", "camp@1500-3000",
                                          "--game", "mission@4000-5500", "--game", "load@6500+1000"])
    if lines is None:
        return
    check_lifecycle(lines)
    sets = of(lines, "pace-set")
    ends = [of(lines, "camp")[-1][0], of(lines, "mission")[-1][0], of(lines, "script-start")[0][0]]
    check([d for _, d in sets] == ["4167"] * 4, f"four settings of our pace, and none of another: {sets}")
    if len(sets) == 4:
        check(sets[0][0] <= of(lines, "camp")[0][0], "the first pass stretches the standard pace")
        for (at, _), end in zip(sets[1:], ends):
            check(0 <= at - end <= 100, f"the standard pace set at {end} is stretched at once: {at}")
    reads = [d for _, d in of(lines, "pace-read")]
    check("4000" in reads and "9999999" in reads, "the camp's and the mission's paces were read, and left alone")
    asked = [t for t, _ in of(lines, "mission-flag")]
    check(bool(asked), "the mission flag is asked while our pace is in effect")
    check(log == EARLIER, f"no time.log line for the pace: {log!r}")
    check(not any(k == "sound" for _, k, _ in lines), "no sound for the pace")
    shutil.rmtree(work, ignore_errors=True)


def check_mission_end_while_paused(build):
    """The player's pause holds through a mission: the plug-in stands aside
    while it runs, and pauses the clock again right after its cleanup lifts
    the pause."""
    lines, log, work = run_with_settings(build, b"Time1=6,30\r\n",
                                         ["5500", "--frame", "10", "--key", "0x71@1000",
                                          "--game", "mission@2000-4000"])
    if lines is None:
        return
    check_lifecycle(lines)
    began = of(lines, "mission")
    check([d for _, d in began] == ["1", "0"], f"the mission runs and ends: {began}")
    if len(began) == 2:
        start, end = began[0][0], began[1][0]
        during = [t for t, _ in of(lines, "pause") if start + 20 < t < end]
        check(during == [], f"no pause call of ours while the mission runs: {during}")
        after = [t for t, f in of(lines, "pause") if t >= end and f == "1"]
        check(bool(after) and after[0] - end <= 60, f"paused again on a frame right after the mission: {after[:1]}")
        check(any(d == "1" for _, d in of(lines, "mission-flag")), "the plug-in asked whether a mission runs")
    check(re.match(re.escape(EARLIER) + rb"Time paused with F2 at \d+\r\n\Z", log) is not None,
          f"no line for holding the pause: {log!r}")
    shutil.rmtree(work, ignore_errors=True)


def check_glide_by_minutes(build):
    """GlideByMinutes=1 in the real DLL: F1 glides the time of day itself,
    12:00 back six hours minute by minute to 6:00."""
    lines, log, work = run_with_settings(build, b"GlideByMinutes=1\r\nTime1=5,55\r\nTime2=6,0\r\n",
                                         ["4000", "--frame", "10", "--clock-rate", "0", "--key", "0x70@1000"])
    if lines is None:
        return
    check_lifecycle(lines)
    sets = [tuple(int(x) for x in d.split()) for _, d in of(lines, "set")]
    check(sets == [(h, m, 0) for h, m in glide_by_minutes(12, 0, 6, 0)], f"the glide runs along the dial: {sets}")
    check(re.match(re.escape(EARLIER) + rb"Time cycle enabled at 6:00 with F1 at \d+\r\n\Z", log) is not None,
          f"time.log: {log!r}")
    shutil.rmtree(work, ignore_errors=True)


def check_one_press_one_action(build):
    """F1 and RB+Down in one frame, with CycleButton=RB+Up and PauseButton=RB+Down:
    the pass acts once, for F1; the pause combination is dropped, not acted on
    after the glide."""
    lines, log, work = run_with_settings(build, b"CycleButton=RB+Up\r\nPauseButton=RB+Down\r\nTime1=6,30\r\nTime2=21,45\r\n",
                                         ["5000", "--frame", "10", "--key", "0x70@1000", "--pad", "RB+Down@1000:1300"])
    if lines is None:
        return
    check_lifecycle(lines)
    check(re.match(re.escape(EARLIER) + rb"Time cycle enabled at 21:45 with F1 at \d+\r\n\Z", log) is not None,
          f"one press, one action: {log!r}")
    check(of(lines, "pause") == [], "the pause combination did not act after the glide")
    shutil.rmtree(work, ignore_errors=True)


def check_reload_of_bad_lines(build):
    """A save of many bad lines, in the real DLL: every line reaches time.log
    with its tick, through one open that is closed when the load is done."""
    bad = b"".join(b"Time%d=25,%d\r\n" % (i, i % 60) for i in range(20000))
    saved = b"ReloadOnSave=1\r\n" + bad

    lines, log, work = run_with_settings(build, b"ReloadOnSave=1\r\n", ["7000", "--frame", "10", "--probe-log", "6500"],
                                         during=(0, saver(saved)))
    if lines is None:
        return
    check_lifecycle(lines)
    logged = log[len(EARLIER):].split(b"\r\n")
    skipped = [l for l in logged if l.startswith(b"Invalid time skipped: ")]
    check(len(skipped) == 20000 and all(re.match(rb"Invalid time skipped: Time(\d+)=25,(\d+) \(Hour: 25, Minute: \2\) at \d+\Z", l)
                                        for l in skipped),
          f"every bad line of the save is logged, whole: {len(skipped)}")
    check(any(l.startswith(b"Settings reloaded at ") for l in logged), "the reload is logged after them")
    check([d for _, d in of(lines, "probe-log")] == ["free"], "no handle on time.log is left open after the load")
    shutil.rmtree(work, ignore_errors=True)


def check_day_length_in_a_camp(build):
    """DayLength=96 in the real DLL: our pace is 4001, one more than a camp's
    4000, so a reload to DayLength=100 during a camp leaves the camp's pace
    alone, and the standard pace the camp's end sets is stretched to 4167."""
    lines, log, work = run_with_settings(build, b"ReloadOnSave=1\r\nDayLength=96\r\n",
                                         ["9000", "--frame", "10", "--game", "camp@1000-7000"],
                                         during=(0, saver(b"ReloadOnSave=1\r\nDayLength=100\r\n")))
    if lines is None:
        return
    check_lifecycle(lines)
    camp_end = of(lines, "camp")[-1][0]
    reloaded = re.search(rb"Settings reloaded at (\d+)", log)
    check(reloaded is not None and int(reloaded.group(1)) < camp_end, f"the reload came during the camp: {log!r}")
    sets = of(lines, "pace-set")
    check([d for _, d in sets] == ["4001", "4167"], f"ours before the camp, the new one after it, none within: {sets}")
    if len(sets) == 2:
        check(0 <= sets[1][0] - camp_end <= 100, f"the camp's end is stretched at once: {sets[1][0]} after {camp_end}")
    shutil.rmtree(work, ignore_errors=True)


def check_reload_keeps_what_works(build):
    """A save of a bad DayLength and a bad TextScale over good ones, in the
    real DLL: both lines are logged as skipped, and both settings keep their
    values: no pace is set again, and the reload's notice is drawn at 0.8."""
    lines, log, work = run_with_settings(build, b"ReloadOnSave=1\r\nDayLength=100\r\nTextScale=0.8\r\n",
                                         ["7000", "--frame", "10"],
                                         during=(0, saver(b"ReloadOnSave=1\r\nDayLength=5000\r\nTextScale=abc\r\n")))
    if lines is None:
        return
    check_lifecycle(lines)
    pattern = (re.escape(EARLIER) + rb"Invalid setting skipped: DayLength=5000 at \d+\r\n"
               rb"Invalid setting skipped: TextScale=abc at \d+\r\nSettings reloaded at \d+\r\n\Z")
    check(re.match(pattern, log) is not None, f"both bad lines and the reload are logged: {log!r}")
    check([d for _, d in of(lines, "pace-set")] == ["4167"], f"the pace is kept: {of(lines, 'pace-set')}")
    notices = [d for _, d in of(lines, "draw") if d.endswith("Settings reloaded!")]
    check(bool(notices) and all(d.split()[1:3] == ["3f4ccccd", "3f4ccccd"] for d in notices),
          f"the notice is drawn at the scale in effect, 0.8: {notices[:1]}")
    shutil.rmtree(work, ignore_errors=True)


def check_load_after_a_mistyped_save(build):
    """A save of a bad DayLength, TextScale and CycleKey over good ones, then
    a save loaded, in the real DLL: the reload keeps the three values, and so
    does the run after the load, which logs the bad lines again: the pace is
    stretched again after the load's start-up, the new banner is drawn at
    0.8 and names F5, and F5 cycles."""
    lines, log, work = run_with_settings(
        build, b"ReloadOnSave=1\r\nDayLength=100\r\nTextScale=0.8\r\nCycleKey=F5\r\n",
        ["10500", "--frame", "10", "--game", "load@6000+1000", "--key", "0x74@7600"],
        during=(0, saver(b"ReloadOnSave=1\r\nDayLength=5000\r\nTextScale=abc\r\nCycleKey=F99\r\n")))
    if lines is None:
        return
    check_lifecycle(lines)
    bad = (rb"Invalid setting skipped: DayLength=5000 at \d+\r\nInvalid setting skipped: TextScale=abc at \d+\r\n"
           rb"Invalid setting skipped: CycleKey=F99 at \d+\r\n")
    pattern = (re.escape(EARLIER) + bad + rb"Settings reloaded at (\d+)\r\n" + bad +
               rb"Time cycle enabled at 6:00 with F5 at \d+\r\n\Z")
    m = re.match(pattern, log)
    check(m is not None, f"the bad lines at the reload and at the run after the load, then F5 cycles: {log!r}")
    started = of(lines, "script-start")
    if m and started:
        check(int(m.group(1)) < of(lines, "fiber-deleted")[0][0], "the reload came before the load")
    sets = of(lines, "pace-set")
    check([d for _, d in sets] == ["4167", "4167"], f"our pace, and again after the load: {sets}")
    if len(sets) == 2 and started:
        check(0 <= sets[1][0] - started[0][0] <= 100, f"the start-up's pace stretched at once: {sets[1][0]}")
    banner = "Hourvane v1.3 loaded! F5: Cycle, F2: Pause"
    after = [d for t, d in of(lines, "draw") if started and t >= started[0][0] and d.endswith(banner)]
    check(bool(after) and all(d.split()[1:3] == ["3f4ccccd", "3f4ccccd"] for d in after),
          f"the new run's banner names F5 and is drawn at 0.8: {after[:1]}")
    shutil.rmtree(work, ignore_errors=True)


def check_night_length(build):
    """DayLength=96 and NightLength=24 in the real DLL, from 19:58: the day's
    pace (4001) until 20:00, then the night's (1001); a camp at night keeps
    its 4000 and its end's 2000 becomes the night's pace; so does the
    start-up's after a load at night. The hour is read at most once a pass."""
    lines, log, work = run_with_settings(build, b"DayLength=96\r\nNightLength=24\r\n",
                                         ["17000", "--frame", "10", "--clock", "19:58", "--game", "camp@10000-12000",
                                          "--game", "load@14000+1000"])
    if lines is None:
        return
    check_lifecycle(lines)
    start = of(lines, "start")[0][0]
    sets = of(lines, "pace-set")
    check([d for _, d in sets] == ["4001", "1001", "1001", "1001"],
          f"the day's pace, the night's at dusk, after the camp and after the load: {sets}")
    if len(sets) == 4:
        # Two game minutes at 4001 from the host's start; a frame or so after.
        check(7900 <= sets[1][0] - start <= 8300, f"the night's pace at 20:00: {sets[1][0] - start} ms in")
        for (at, _), end in zip(sets[2:], [of(lines, "camp")[-1][0], of(lines, "script-start")[0][0]]):
            check(0 <= at - end <= 100, f"the game's 2000 at {end} becomes the night's at once: {at}")
    reads = [d for _, d in of(lines, "pace-read")]
    check("4000" in reads, "the camp's pace was read, and left alone")
    hour_reads, most = 0, 0
    for _, kind, data in lines:
        if kind == "native" and data.startswith("c82cf208c2b19199"):
            hour_reads += 1
        elif kind == "wait" and data == "0":
            most, hour_reads = max(most, hour_reads), 0
    check(most == 1, f"the hour is read once a pass at most: {most}")
    check(log == EARLIER, f"no time.log line for the pace: {log!r}")
    shutil.rmtree(work, ignore_errors=True)


def check_reload_of_scripts(build):
    """A reload of scripts at night, in the real DLL, with DayLength=96 and
    NightLength=24 from 5:58: the hook deletes the script's fiber, unloads
    the plug-in and loads it again. The new instance finds the night's pace
    the old one set (1001), takes it for its own, and sets the day's (4001)
    at 6:00, as the old one would have."""
    lines, log, work = run_with_settings(build, b"DayLength=96\r\nNightLength=24\r\n",
                                         ["4500", "--frame", "10", "--clock", "5:58", "--game", "reload@800"])
    if lines is None:
        return
    check_lifecycle(lines)
    deleted, started = of(lines, "fiber-deleted"), of(lines, "script-start")
    check(len(deleted) == 1 and len(started) == 1, f"one reload: {deleted} {started}")
    if len(deleted) == 1 and len(started) == 1:
        between = [(k, d) for t, k, d in lines if deleted[0][0] <= t <= started[0][0]
                   and k in ("scriptUnregister", "keyboardUnregister", "unload", "scriptRegister",
                             "keyboardRegister", "load")]
        loads = of(lines, "load")
        check([k for k, _ in between] == ["scriptUnregister", "keyboardUnregister", "unload", "scriptRegister",
                                          "keyboardRegister", "load"] and ("unload", "1") in between
              and len(loads) == 2 and between[3][1] == loads[1][1],
              f"the plug-in unregisters, is unloaded, and registers again as it loads: {between}")
        reads = [d for t, d in of(lines, "pace-read") if t >= started[0][0]]
        check(reads[:1] == ["1001"], f"the new instance finds the night's pace left: {reads[:1]}")
        banners = [t for t, d in of(lines, "draw") if t >= started[0][0] and d.endswith(BANNER)]
        check(bool(banners), "the new instance shows its banner")
    start = of(lines, "start")[0][0]
    sets = of(lines, "pace-set")
    check([d for _, d in sets] == ["1001", "4001"], f"the night's pace, then the day's at dawn: {sets}")
    if len(sets) == 2 and started:
        # Two game minutes at 1001 from the host's start; a frame or so after.
        check(sets[1][0] > started[0][0] and 1900 <= sets[1][0] - start <= 2500,
              f"the new instance sets the day's pace at 6:00: {sets[1][0] - start} ms in")
    check(log == EARLIER, f"no time.log line for the pace: {log!r}")
    shutil.rmtree(work, ignore_errors=True)


MISSION, HOURS, MINUTES, SET_TIME = "b15cd1cf58771de1", "c82cf208c2b19199", "4e162231b823dbbf", "3a52c59ffb2deed8"
SOUND, TEXT_CALLS = "67c540aa08e4a6f5", ["a1253a3c870b6843", "16fa5ce47f184f1e", "fa925ac00eb830b9",
                                         "16794e044c9efb58"]
CLOCK_TEXT = re.compile(r"^\d{1,2}:\d\d( \(paused\))?$")


def passes_of(lines, since):
    """The natives of each pass from tick `since` on, by hash, and the waits
    inside it: a pass ends at its wait of 0 ms (the clock hidden, a glide's
    waits are of 100 ms)."""
    out, natives, waits = [], [], []
    for tick, kind, data in lines:
        if tick < since:
            continue
        if kind == "native":
            natives.append(data.split()[0])
        elif kind == "wait" and data == "0":
            out.append((natives, waits))
            natives, waits = [], []
        elif kind == "wait":
            waits.append(data)
    return out


def check_clock(build):
    """The clock on screen in the real DLL, shown from the start: drawn on
    every frame for 20 s, across a glide (frame by frame: no wait of 100 ms)
    and the player's pause (" (paused)"), its text the stand-in game's clock
    at that frame; the frame of a pass reads the hour and the minute once.
    F3 hides it, and from then on a pass makes the calls it makes without
    the clock: nothing when idle, a notice's four, a press's question of
    the mission, its glide's 21 waits of 100 ms."""
    settings = b"ShowClock=1\r\nClockKey=F3\r\nCycleInterval=600\r\n"
    lines, log, work = run_with_settings(build, settings,
                                         ["25000", "--frame", "16", "--note-clock", "--key", "0x70@3000",
                                          "--key", "0x71@8000", "--key", "0x71@12000", "--key", "0x72@20500",
                                          "--key", "0x70@21500"])
    if lines is None:
        return
    check_lifecycle(lines)
    start = int(of(lines, "schedule")[0][1])
    clock = {int(d.split()[0]): d.split()[1:] for _, d in of(lines, "clock")}
    shown = []  # (tick, frame, text)
    for tick, data in of(lines, "draw"):
        frame, _, _, _, _, _, _, x, y, text = data.split(" ", 9)
        if CLOCK_TEXT.match(text):
            check((x, y) == ("3f59999a", "3cf5c28f"), f"the clock at 0.85, 0.03: {data}")
            shown.append((tick, int(frame), text))
    frames = [f for _, f, _ in shown]
    check(bool(frames) and frames == list(range(frames[0], frames[-1] + 1)),
          f"the clock is drawn once on every frame from the first to the last: {len(frames)} draws, frames "
          f"{frames[:1]} to {frames[-1:]}")
    if not shown:
        return
    check(shown[0][0] - start < 500 and 20400 <= shown[-1][0] - start <= 20700,
          f"from the start until F3 at 20.5 s: {shown[0][0] - start} to {shown[-1][0] - start} ms")
    mismatched = []
    for tick, frame, text in shown:
        h, m, paused = (int(v) for v in clock.get(frame, ["-1", "0", "0"]))
        if text != f"{h}:{m:02d}" + (" (paused)" if paused else ""):
            mismatched.append((tick - start, text, h, m, paused))
    check(not mismatched, f"every text is the game's clock at its frame: {mismatched[:5]}")
    paused = [t - start for t, _, text in shown if text.endswith("(paused)")]
    check(bool(paused) and 7900 <= paused[0] <= 8200 and 11900 <= paused[-1] <= 12200,
          f"\" (paused)\" while F2 holds the clock: {paused[:1]} to {paused[-1:]}")

    sets = of(lines, "set")
    check(len(sets) == 44, f"two glides of 22 settings: {len(sets)}")
    if len(sets) == 44:
        first = [d for t, k, d in lines if k == "wait" and sets[0][0] <= t <= sets[21][0]]
        check(first and set(first) == {"0"}, f"the glide with the clock shown waits frame by frame: {set(first)}")
        glide_frames = [f for t, f, _ in shown if sets[0][0] <= t <= sets[21][0]]
        check(len(glide_frames) >= 100, f"and draws it on each of its frames: {len(glide_frames)}")
        steps = [t for t, _ in sets[:22]]
        check(all(b - a >= 100 for a, b in zip(steps[:21], steps[1:])), "its steps are at least 100 ms apart")
    # Frame by frame from a second in until the last frame with the clock:
    # the hours, the minutes read, and whether the frame set the time.
    reads = []
    for tick, kind, data in lines:
        if tick < start + 1000 or tick > shown[-1][0]:
            continue
        if kind == "wait" and data == "0":
            reads.append((0, 0, False))
        elif kind == "native" and reads:
            h, m, glide = reads[-1]
            op = data.split()[0]
            reads[-1] = (h + (op == HOURS), m + (op == MINUTES), glide or op == SET_TIME)
    reads = reads[:-1]  # the frame begun at the last wait is the one that hid it
    check(bool(reads) and all(h <= 1 and m <= 1 for h, m, _ in reads),
          f"a frame reads the hour and the minute at most once: {sorted(set(reads))}")
    check(all((h, m) == (1, 1) for h, m, glide in reads if not glide),
          f"a frame that sets no time reads each once: {sorted(set(reads))}")

    # Hidden: a pass makes today's calls.
    hidden = passes_of(lines, shown[-1][0] + 1)[1:]
    idle = [n for n, w in hidden if SET_TIME not in n]
    check(idle and all(n in ([], TEXT_CALLS) for n in idle),
          f"hidden, a pass makes no call but a notice's: {sorted({' '.join(n) for n in idle})}")
    glides = [(n, w) for n, w in hidden if SET_TIME in n]
    check(len(glides) == 1 and glides[0][0] == [MISSION, HOURS, MINUTES] + [SET_TIME] * 22 + [SOUND] + TEXT_CALLS
          and glides[0][1] == ["100"] * 21,
          f"hidden, a glide makes today's calls and its 21 waits of 100 ms: {glides}")
    check(re.fullmatch(re.escape(EARLIER) + rb"Time cycle enabled at 6:00 with F1 at \d+\r\n"
                       rb"Time paused with F2 at \d+\r\nTime unpaused with F2 at \d+\r\n"
                       rb"Time cycle enabled at 12:00 with F1 at \d+\r\n", log) is not None,
          f"the clock's key writes no time.log line: {log!r}")
    shutil.rmtree(work, ignore_errors=True)


def simulate_log(build, settings, args):
    """What hourvane.exe simulate says time.log gets: (text, ms after the
    script's start), for a session starting at its default 10 s; and the
    banner's spans on screen it tells: (first frame, last frame)."""
    work = tempfile.mkdtemp(prefix="hourvane-wine-sim-")
    shutil.copy(os.path.join(build, "hourvane.exe"), work)
    with open(os.path.join(work, "s.ini"), "wb") as f:
        f.write(settings)
    env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=PREFIX)
    for attempt in range(4):
        proc = subprocess.run(["wine", "hourvane.exe", "simulate", "--ini", "s.ini", *args], cwd=work, env=env,
                              capture_output=True, text=True, timeout=180)
        if proc.stdout.startswith("Session from"):
            break
        print(f"wine did not start hourvane.exe (attempt {attempt + 1}, exit {proc.returncode})")
        time.sleep(2)
    shutil.rmtree(work, ignore_errors=True)
    check(proc.returncode == 0, f"simulate {args}: exit {proc.returncode}: {proc.stderr[-300:]}")
    log = [(m.group(1), int(m.group(2)) - 10000)
           for m in re.finditer(r"time\.log: (.*) at (\d+)$", proc.stdout, re.M)]
    banners = [(round(float(m.group(1)) * 1000) - 10000, round(float(m.group(2)) * 1000) - 10000)
               for m in re.finditer(r"^ *([\d.]+) s +banner \".*\" on screen (?:again )?until ([\d.]+) s",
                                    proc.stdout, re.M)]
    return log, banners


def spans_drawn(ticks, frame):
    """The spans a text was drawn in, frame after frame: (first, last). The
    stand-in's frames come when the machine wakes it, now and then a few
    late; a glide (2.1 s at least) or a load leaves a gap far longer."""
    spans = []
    for tick in ticks:
        if spans and tick - spans[-1][1] <= max(4 * frame, 500):
            spans[-1][1] = tick
        else:
            spans.append([tick, tick])
    return [tuple(span) for span in spans]


def glide_waits(lines):
    """The glide's waits of 100 ms the stand-in's record shows: (tick of the
    wait, how long the script waited: until its next native call)."""
    out, waiting = [], None
    for tick, kind, data in lines:
        if kind == "wait":
            waiting = tick if data == "100" else None
        elif kind == "fiber-deleted":
            waiting = None  # a load cut the glide there
        elif kind == "native" and waiting is not None:
            out.append((waiting, tick - waiting))
            waiting = None
    return out


def check_simulate_agrees(build):
    """simulate and the real DLL under the stand-in, session by session, at
    16 ms and 250 ms frames: the same time.log lines, at times a frame or two
    apart. A release during a glide is too old by the glide's end, which comes
    at the frame after each step's wait (2.35 s at 16 ms frames, 5.25 s at
    250 ms), and a load that cuts a glide gives the script back one loading
    later. The banner's spans on screen agree too: a glide draws none of it,
    so one on screen across a glide is drawn again after it."""
    settings = b"Time1=6,0\r\nTime2=18,0\r\n"
    sessions = [
        # (frame, length, host's keys, host's game events, simulate's arguments)
        (16, 6000, ["0x70@1000", "0x71@3200", "0x71@5000"], [], ["--keys", "F1@11s,F2@13.2s,F2@15s"]),
        (250, 9500, ["0x70@1000", "0x71@5000", "0x71@8000"], [], ["--keys", "F1@11s,F2@15s,F2@18s"]),
        (16, 6000, ["0x70@1500", "0x71@3000"], ["load@1600+1000"],
         ["--keys", "F1@11.5s,F2@13s", "--game", "load@11.6s+1s"]),
        (250, 6000, ["0x70@1500", "0x71@3000"], ["load@1600+1000"],
         ["--keys", "F1@11.5s,F2@13s", "--game", "load@11.6s+1s"]),
    ]
    for frame, length, keys, game, args in sessions:
        host_args = [str(length), "--frame", str(frame), "--clock-rate", "0"]
        for key in keys:
            host_args += ["--key", key]
        for event in game:
            host_args += ["--game", event]
        lines, log, work = run_with_settings(build, settings, host_args)
        if lines is None:
            continue
        # Times from the moment the host's plan counts from, as simulate's
        # from its session's start (the DLL's load and first pass take time).
        start = int(of(lines, "schedule")[0][1])
        dll = []
        for raw in log[len(EARLIER):].decode().splitlines():
            text, _, at = raw.rpartition(" at ")
            dll.append((text, int(at) - start))
        simulated, banners = simulate_log(build, settings,
                                          [*args, "--for", f"{length}ms", "--frame", f"{frame}ms"])
        told = f"at {frame} ms frames, {' '.join(args)}: DLL {dll}, simulate {simulated}"
        check([t for t, _ in dll] == [t for t, _ in simulated], f"the same time.log lines {told}")
        # simulate's frames come exactly on time; the stand-in's come when
        # the machine wakes it, a little early or late against its grid. So
        # a line may be earlier or later than simulate's by what the glide's
        # waits before it took less or more than simulate's (the first frame
        # at or after 100 ms: 112 ms at 16 ms frames), on top of a key's
        # frame or two.
        step = -(-100 // frame) * frame
        waits = glide_waits(lines)
        def off(tick, sign):
            return sum(max(0, sign * (step - took)) for at, took in waits if at - start < tick)
        def near(a, b):
            return -frame - off(a, 1) <= a - b <= 2 * frame + 150 + off(a, -1)
        check(all(near(a, b) for (_, a), (_, b) in zip(dll, simulated)),
              f"at times a frame or two apart {told}; the glide's waits took {[t for _, t in waits]} ms")
        drawn = spans_drawn([t - start for t, d in of(lines, "draw") if d.endswith(BANNER)], frame)
        check(len(drawn) == len(banners) and all(near(a, b) and near(c, d)
                                                 for (a, c), (b, d) in zip(drawn, banners)),
              f"the banner's spans on screen at {frame} ms frames, {' '.join(args)}: "
              f"DLL {drawn}, simulate {banners}")
        shutil.rmtree(work, ignore_errors=True)


SCENARIOS = {
    "session": lambda build, fixture: check_session(build, fixture),
    "locked_log": lambda build, fixture: check_locked_log(build, fixture),
    "configured_keys": lambda build, _: check_configured_keys(build),
    "pad": lambda build, _: check_pad(build),
    "reload": lambda build, _: check_reload(build),
    "load_while_paused": lambda build, _: check_load_while_paused(build),
    "mission_end_while_paused": lambda build, _: check_mission_end_while_paused(build),
    "retry_in_mission_while_paused": lambda build, _: check_retry_in_mission_while_paused(build),
    "save_held_open": lambda build, _: check_save_held_open(build),
    "day_length": lambda build, _: check_day_length(build),
    "glide_by_minutes": lambda build, _: check_glide_by_minutes(build),
    "one_press_one_action": lambda build, _: check_one_press_one_action(build),
    "reload_of_bad_lines": lambda build, _: check_reload_of_bad_lines(build),
    "day_length_in_a_camp": lambda build, _: check_day_length_in_a_camp(build),
    "night_length": lambda build, _: check_night_length(build),
    "reload_keeps_what_works": lambda build, _: check_reload_keeps_what_works(build),
    "load_after_a_mistyped_save": lambda build, _: check_load_after_a_mistyped_save(build),
    "reload_of_scripts": lambda build, _: check_reload_of_scripts(build),
    "simulate_agrees": lambda build, _: check_simulate_agrees(build),
    "clock": lambda build, _: check_clock(build),
}


def main():
    global PREFIX
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    build, fixture, PREFIX = (os.path.abspath(a) for a in sys.argv[1:4])
    names = sys.argv[4:] or list(SCENARIOS)
    unknown = [n for n in names if n not in SCENARIOS]
    if unknown:
        sys.exit(f"FAIL: no scenario {', '.join(unknown)}; the scenarios are {', '.join(SCENARIOS)}")
    for name in ("Hourvane.asi", "tests/wine/ScriptHookRDR2.dll", "tests/wine/hourvane_wine_host.exe"):
        if not os.path.exists(os.path.join(build, name)):
            sys.exit(f"FAIL: {name} is not built; build the windows preset first")
    for name in names:
        SCENARIOS[name](build, fixture)
    check.finish()


main()
