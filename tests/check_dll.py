#!/usr/bin/env python3
"""Checks the built Hourvane.asi: a 64-bit DLL whose import table names only
KERNEL32, the C runtime and ScriptHookRDR2.dll, the eight hook functions under
their decorated names, and a version resource with our version."""
import re
import struct
import subprocess
import sys

EXPECTED_HOOK_IMPORTS = {
    "?scriptRegister@@YAXPEAUHINSTANCE__@@P6AXXZ@Z",
    "?scriptUnregister@@YAXPEAUHINSTANCE__@@@Z",
    "?keyboardHandlerRegister@@YAXP6AXKGEHHHH@Z@Z",
    "?keyboardHandlerUnregister@@YAXP6AXKGEHHHH@Z@Z",
    "?scriptWait@@YAXK@Z",
    "?nativeInit@@YAX_K@Z",
    "?nativePush64@@YAX_K@Z",
    "?nativeCall@@YAPEA_KXZ",
}
ALLOWED_DLLS = {"kernel32.dll", "msvcrt.dll", "scripthookrdr2.dll"}


def imports(objdump, path):
    text = subprocess.run([objdump, "-p", path], check=True, capture_output=True, text=True).stdout
    if "pei-x86-64" not in text:
        sys.exit(f"FAIL: {path} is not a 64-bit PE image")
    table = {}
    current = None
    for line in text.splitlines():
        m = re.match(r"\s*DLL Name: (\S+)", line)
        if m:
            current = m.group(1)
            table[current] = set()
            continue
        m = re.match(r"\s+[0-9a-f]+\s+\d+\s+(\S+)$", line)
        if current and m:
            table[current].add(m.group(1))
    return table


def fixed_version(path):
    data = open(path, "rb").read()
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        return None
    _sig, _struc, ms, ls = struct.unpack_from("<IIII", data, at)
    return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def main():
    objdump, dll, version = sys.argv[1], sys.argv[2], sys.argv[3]
    failures = []
    table = imports(objdump, dll)
    names = {name.lower() for name in table}
    if names != ALLOWED_DLLS:
        failures.append(f"imported DLLs are {sorted(table)}, expected {sorted(ALLOWED_DLLS)}")
    hook = next((v for k, v in table.items() if k.lower() == "scripthookrdr2.dll"), set())
    if hook != EXPECTED_HOOK_IMPORTS:
        failures.append(f"hook imports differ: missing {sorted(EXPECTED_HOOK_IMPORTS - hook)}, extra {sorted(hook - EXPECTED_HOOK_IMPORTS)}")
    major, minor = (int(x) for x in version.split("."))
    if fixed_version(dll) != (major, minor, 0, 0):
        failures.append(f"version resource says {fixed_version(dll)}, expected {major}.{minor}.0.0")
    pattern = re.escape("ProductVersion".encode("utf-16-le")) + b"(?:\0\0)+" + re.escape((version + "\0").encode("utf-16-le"))
    if not re.search(pattern, open(dll, "rb").read()):
        failures.append("no ProductVersion string " + version)
    for f in failures:
        print("FAIL:", f)
    if failures:
        sys.exit(1)
    print(f"ok: imports {sorted(table)}; 8 hook functions; version {version}")


main()
