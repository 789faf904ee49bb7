#!/usr/bin/env python3
"""The folders' layering, checked on the sources: no folder includes a
higher one, the core never includes Qt or platform/, the core's rooms only
use the rooms below them, and no face calls an engine itself (the names in
calc/job/EngineCalls.txt, which the job object calls for every face)."""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")

# A folder may include itself and the folders it names here; nothing else.
CORE = {"base", "settings", "calc"}
USES = {
    "base": set(),
    "settings": {"base"},
    "calc": {"base", "settings"},
    "batch": CORE,
    "register": CORE,
    "impose": CORE,
    "platform": {"base"},
    "dialogs": CORE | {"platform"},
    "options": CORE | {"platform"},
    "layout": CORE | {"impose", "platform"},
    "quote": CORE | {"impose", "register", "platform", "layout"},
    "details": CORE | {"platform"},
    "app": CORE | {"batch", "register", "impose", "platform", "dialogs", "options", "layout", "quote", "details"},
    "cli": CORE | {"batch", "register", "impose"},
    "web": CORE | {"batch", "register", "impose"},
}
# The core's rooms, from the ground up: each uses only the rooms before it.
ROOMS = ["grid", "drawing", "best", "press", "costing", "gang", "job"]
FACES = ["app", "details", "options", "layout", "quote", "dialogs", "cli", "web"]
QT_FREE = ["base", "settings", "calc", "batch", "register", "impose", "cli", "web"]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)


def sources(folder):
    return sorted(p for p in (ROOT / folder).rglob("*") if p.suffix in (".cpp", ".h"))


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r'"(\\.|[^"\\\n])*"', '""', text)


def main():
    faults = []
    for folder, allowed in USES.items():
        for path in sources(folder):
            rel = path.relative_to(ROOT)
            for kind, name in INCLUDE.findall(path.read_text(encoding="utf-8")):
                top = name.split("/")[0]
                if kind == "<":
                    if folder in QT_FREE and re.match(r"Q[A-Za-z]|qt", name):
                        faults.append(f"{rel}: the Qt-free {folder}/ includes <{name}>")
                    continue
                if "/" not in name or top not in USES:
                    continue
                if top != folder and top not in allowed:
                    faults.append(f"{rel}: {folder}/ includes {name}")
                if folder == "calc" and top == "calc":
                    own, used = rel.parts[1], name.split("/")[1]
                    if own in ROOMS and used in ROOMS and ROOMS.index(used) > ROOMS.index(own):
                        faults.append(f"{rel}: the room {own}/ includes the higher {name}")
                    if own not in ROOMS:
                        faults.append(f"{rel}: calc/{own} is not one of the rooms {ROOMS}")
    calls_file = ROOT / "calc/job/EngineCalls.txt"
    calls = [line.split("#")[0].strip() for line in calls_file.read_text(encoding="utf-8").splitlines()]
    calls = [c for c in calls if c]
    pattern = re.compile(r"(?<![.>\w])(" + "|".join(map(re.escape, calls)) + r")\s*\(")
    for folder in FACES:
        for path in sources(folder):
            for m in pattern.finditer(strip_comments(path.read_text(encoding="utf-8"))):
                faults.append(f"{path.relative_to(ROOT)}: the face calls the engine {m.group(1)}()")
    # What is still to move, each with its reason (known.txt): listed so the
    # check stops anything new, and fails when an entry is gone but kept.
    known_file = ROOT / "tests/layering/known.txt"
    known = set()
    if known_file.exists():
        for line in known_file.read_text(encoding="utf-8").splitlines():
            entry = line.split("  #")[0].strip()
            if entry and not entry.startswith("#"):
                known.add(entry)
    new = [f for f in faults if f not in known]
    stale = sorted(known - set(faults))
    for f in new:
        print(f)
    for f in stale:
        print(f"tests/layering/known.txt lists what no longer happens: {f}")
    print(f"{len(new)} layering fault(s), {len(stale)} stale entr(ies), {len(known)} known"
          if new or stale else f"layering: every folder keeps to its layer ({len(known)} known, still to move)")
    return 1 if new or stale else 0


if __name__ == "__main__":
    sys.exit(main())
