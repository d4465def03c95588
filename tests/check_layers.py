#!/usr/bin/env python3
"""Includes only look down the layers: host <- log <- settings <- controller
<- plugin, and only host/ (and sim/, tools/) know the platform. sim/ stands in for the hook, so it sees host/ only; tools/ (with
its folders check/, simulate/, common/ and command/) may use everything but
never the other way round.

usage: check_layers.py SOURCE_ROOT
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_checks import Checks  # noqa: E402

RANK = {"host": 0, "log": 1, "settings": 2, "controller": 3, "plugin": 4}
# What each folder may include, besides its own files.
ALLOWED = {layer: {other for other, r in RANK.items() if r < rank} for layer, rank in RANK.items()}
ALLOWED["sim"] = {"host"}
ALLOWED["tools"] = set(RANK) | {"sim"}

root = sys.argv[1]
check = Checks()
include = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"', re.M)
internal = re.compile(r'^\s*#\s*include\s+"settings/internal/', re.M)
# The platform is reached through host/ alone: above it, no system header,
# no platform branch, no hand-made declaration of a system call.
platform = re.compile(r'^\s*#\s*(include\s+<windows\.h>|if(def)?\s+.*_WIN32)|__declspec|__stdcall', re.M)
PORTABLE = ("log", "settings", "controller", "plugin")
for folder, allowed in sorted(ALLOWED.items()):
    for where, _, names in sorted(os.walk(os.path.join(root, folder))):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(where, name)
            text = open(path, encoding="utf-8").read()
            upward = [target for target in include.findall(text) if target != folder and target not in allowed]
            check(not upward, f"{os.path.relpath(path, root)} includes only lower layers: {upward}")
            if folder in PORTABLE:
                check(not platform.search(text), f"{os.path.relpath(path, root)} knows no platform")
            # The loader's loop is the settings' own, lent to check alone.
            relative = os.path.relpath(path, root)
            if internal.search(text) and not relative.startswith(("settings" + os.sep, os.path.join("tools", "check"))):
                check(False, f"{relative} includes settings/internal/, which only settings/ and tools/check/ may")
check.finish()
