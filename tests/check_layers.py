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
            if internal.search(text) and not relative.startswith(("settings" + os.sep, os.path.join("tools", "common"))):
                check(False, f"{relative} includes settings/internal/, which only settings/ and tools/common/ may")

# The tools choose their platform at link time, as the plug-in does: the
# platform is named only in files of one system (*_posix.cpp, *_windows.cpp):
# elsewhere in tools/ no preprocessor branch at all, no system's macro or
# type, no windows.h; and simulate stands on the tools' common part, not on
# check.
branch = re.compile(r'^\s*#\s*(if|ifdef|ifndef|elif)\b', re.M)
platform_name = re.compile(r'\b(_WIN32|_WIN64|__linux__|__unix__|__APPLE__|_MSC_VER|__MINGW\w*|ELOOP|'
                           r'O_NOFOLLOW|O_CLOEXEC|O_EXCL|HANDLE|DWORD|WCHAR|HMODULE|errno_t)\b')
windows_header = re.compile(r'^\s*#\s*include\s+<(windows|io|direct|fcntl|unistd|shellapi)\.h>', re.M)
check_include = re.compile(r'^\s*#\s*include\s+"tools/check/', re.M)
for where, _, names in sorted(os.walk(os.path.join(root, "tools"))):
    for name in sorted(names):
        if not name.endswith((".h", ".cpp")):
            continue
        path = os.path.join(where, name)
        relative = os.path.relpath(path, root)
        text = open(path, encoding="utf-8").read()
        if name.endswith(("_posix.cpp", "_windows.cpp")):
            continue
        check(not branch.search(text), f"{relative} has no preprocessor branch (only a system's own files may)")
        found = platform_name.search(text)
        check(not found, f"{relative} names no system's macro or type ({found.group(0) if found else ''})")
        check(not windows_header.search(text), f"{relative} includes no system header of one platform")
        if relative.startswith(os.path.join("tools", "simulate")):
            check(not check_include.search(text), f"{relative} includes nothing of tools/check/")
check.finish()
