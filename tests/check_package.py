#!/usr/bin/env python3
"""Checks the release zip: exactly the plug-in as built, the tool for
Windows, the sample settings file (no byte-order mark) and the player's guide
(CR LF line ends, and the sections a player needs)."""
import sys
import zipfile

zip_path, dll_path, package_dir = sys.argv[1:4]
failures = []
with zipfile.ZipFile(zip_path) as z:
    names = sorted(z.namelist())
    if names != ["Hourvane.asi", "Hourvane.ini", "README.txt", "hourvane.exe"]:
        failures.append(f"zip holds {names}")
    else:
        if z.read("Hourvane.asi") != open(dll_path, "rb").read():
            failures.append("the zip's Hourvane.asi is not the one built")
        ini = z.read("Hourvane.ini")
        if ini != open(f"{package_dir}/Hourvane.ini", "rb").read():
            failures.append("the zip's Hourvane.ini is not the sample")
        if ini.startswith(b"\xef\xbb\xbf") or ini.startswith(b"\xff\xfe"):
            failures.append("the sample ini starts with a byte-order mark")
        raw = z.read("README.txt")
        if raw.count(b"\n") != raw.count(b"\r\n"):
            failures.append("README.txt has line ends other than CR LF")
        readme = raw.decode("ascii")
        for needed in ("ScriptHookRDR2", "F1", "F2", "CycleInterval", "DisplayDuration", "milliseconds",
                       "seconds", "time.log", "byte-order mark", "case-sensitive", "game's own folder",
                       "Troubleshooting", "hourvane.exe", "CycleKey", "PauseKey", "SoundSet", "HUD_PLAYER_MENU",
                       "Hourvane.asi.txt", "second preset", "TextScale", "TextColor",
                       "HUD_SHOP_SOUNDSET"):
            if needed.lower() not in readme.lower():
                failures.append(f"README.txt does not mention {needed}")
for f in failures:
    print("FAIL:", f)
print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
