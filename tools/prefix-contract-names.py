#!/usr/bin/env python3
"""Give the names of our own that the installed headers define a prefix.

The headers under host/ (and quarnel/quarnel_control.h) are installed into
every host's include path, so every global name they define must either be
one the host contract itself fixes (the entry points Vw..., the routines
SO..., the records and handles the contract names) or carry our prefix:
WML_ for macros and constants, Wml for types. This script finds the names
the headers define (enum constants, macros, typedefs and struct tags),
keeps those of the contract, and renames the rest everywhere in the tree's
tracked sources and documents, as whole words, and lays the changed
sources out again with clang-format. It is mechanical and can be
run again at any time: a name already prefixed is left alone, so after
other branches have added names to the headers, a second run prefixes just
those.

    tools/prefix-contract-names.py          rename, and list what it renamed
    tools/prefix-contract-names.py --check  list what it would rename; exit 1 if any
"""
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADERS = ["host", "quarnel/quarnel_control.h"]

# Names the contract fixes: a host written to it expects exactly these.
CONTRACT = {
    "ProcRecord", "InputStream", "FilterEntryTable", "HostStream", "SeekRecord", "FileTypeInfo",
    "UTGetGlobalOption",
}
# Names in the contract's own families: the entry points' types (Vw...) and
# the routines' types (SO...), named after the contract's names.
CONTRACT_PREFIXES = ("Vw", "SO")
OURS_ALREADY = ("WML_", "Wml", "WMLFILTER_")
# Names the headers use but do not define for a host: a build's switches.
NOT_NAMES = {"WML_BUILDING_QUARNEL", "WML_BUILDING_FILTER", "__cplusplus", "_WIN32"}
# What is renamed: the sources and documents git tracks.
EXTENSIONS = (".h", ".c", ".cpp", ".md", ".txt", ".sh", ".py", ".1", ".in", ".cmake")


def header_files():
    for entry in HEADERS:
        path = os.path.join(ROOT, entry)
        if os.path.isdir(path):
            for name in sorted(os.listdir(path)):
                if name.endswith(".h"):
                    yield os.path.join(path, name)
        else:
            yield path


def strip_comments(text):
    return re.sub(r"/\*.*?\*/", " ", re.sub(r"//[^\n]*", " ", text), flags=re.S)


def defined_names(text):
    text = strip_comments(text)
    names = set()
    guard = re.search(r"#ifndef\s+(\w+)\s*\n\s*#define\s+\1\b", text)
    for m in re.finditer(r"#\s*define\s+(\w+)", text):
        if guard is None or m.group(1) != guard.group(1):
            names.add(m.group(1))
    for body in re.findall(r"\benum\b[^{;]*\{([^}]*)\}", text):
        for m in re.finditer(r"(?:^|,)\s*([A-Za-z_]\w*)\s*(?:=|,|$)", body.strip()):
            names.add(m.group(1))
    for m in re.finditer(r"\benum\s+(\w+)\s*\{", text):
        names.add(m.group(1))
    for m in re.finditer(r"\bstruct\s+(\w+)\s*\{", text):
        names.add(m.group(1))
    for m in re.finditer(r"\btypedef\b[^;]*?\(\s*\*\s*(\w+)\s*\)", text):
        names.add(m.group(1))
    for m in re.finditer(r"\btypedef\s+(?:struct\s+)?\w+\s+(\w+)\s*;", text):
        names.add(m.group(1))
    return names


def new_name(name):
    if re.fullmatch(r"[A-Z0-9_]+", name):
        return "WML_" + name
    return "Wml" + name


def renames():
    found = set()
    for path in header_files():
        with open(path, encoding="utf-8") as f:
            found |= defined_names(f.read())
    out = {}
    for name in sorted(found):
        if name in CONTRACT or name in NOT_NAMES or name.startswith(CONTRACT_PREFIXES + OURS_ALREADY):
            continue
        out[name] = new_name(name)
    return out


def tracked_files():
    listing = subprocess.run(["git", "-C", ROOT, "ls-files", "-z"], check=True, capture_output=True).stdout
    for rel in listing.decode().split("\0"):
        if rel and rel.endswith(EXTENSIONS) and rel != "tools/prefix-contract-names.py":
            yield os.path.join(ROOT, rel)


def main():
    check = "--check" in sys.argv[1:]
    table = renames()
    for old, new in table.items():
        print(f"{old} -> {new}")
    if check or not table:
        return 1 if check and table else 0
    pattern = re.compile(r"\b(" + "|".join(re.escape(n) for n in sorted(table, key=len, reverse=True)) + r")\b")
    changed = []
    for path in tracked_files():
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            text = f.read()
        new = pattern.sub(lambda m: table[m.group(1)], text)
        if new != text:
            with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
                f.write(new)
            changed.append(path)
    # Longer names move line breaks: the sources are laid out again as CI
    # checks them.
    formatter = shutil.which("clang-format-14") or shutil.which("clang-format")
    sources = [p for p in changed if p.endswith((".h", ".c", ".cpp"))]
    if formatter and sources:
        subprocess.run([formatter, "-i"] + sources, check=True, cwd=ROOT)
    elif sources:
        print("no clang-format: the renamed sources are not laid out again", file=sys.stderr)
    print(f"{len(table)} names renamed in {len(changed)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
