#!/usr/bin/env python3
"""Fails when Qt is given a way into the program's code that bypasses the
event guard (src/catalogue/base/EventGuard.h).

Every signal connection goes through `Connect`, every timer's callable
through `Guarded`, every queued call through `Guarded`: an exception that
escapes into Qt's frames skips their clean-up. A call that hands Qt only
Qt's own slot may stay bare when the line, or the comment line above it,
says `unguarded:` and why. The platform library sits below the guard: its
slots are its own and its signals reach the program through `Connect`.
Usage:
    check_event_guards.py [root]   (default: src)
"""
import os
import re
import sys

BARE_CONNECT = re.compile(r'(?<![A-Za-z0-9_>.:])(?:QObject::)?connect\s*\(')
SINGLE_SHOT = re.compile(r'QTimer::singleShot\s*\(')
INVOKE = re.compile(r'QMetaObject::invokeMethod\s*\(')
EXEMPT_FILES = {"EventGuard.h"}
EXEMPT_FOLDERS = {os.path.join("src", "platform")}


def statement(lines, start):
    """The text from the line to the end of its statement (the first ';')."""
    text = ""
    for line in lines[start:start + 12]:
        text += line
        if ";" in line:
            break
    return text


def excused(lines, index):
    return "unguarded:" in lines[index] or (index > 0 and "unguarded:" in lines[index - 1])


def problems_in(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = []
    for i, line in enumerate(lines):
        code = line.split("//", 1)[0]
        if BARE_CONNECT.search(code) and not excused(lines, i):
            found.append((i + 1, "a connection without Connect"))
        for pattern, what in ((SINGLE_SHOT, "a timer"), (INVOKE, "a queued call")):
            if pattern.search(code) and "Guarded(" not in statement(lines, i) and not excused(lines, i):
                found.append((i + 1, what + " without Guarded"))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "src"
    base = os.path.dirname(os.path.abspath(root))
    failures = []
    for folder, _, names in os.walk(root):
        relative = os.path.relpath(folder, base)
        if any(relative == f or relative.startswith(f + os.sep) for f in EXEMPT_FOLDERS):
            continue
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")) or name in EXEMPT_FILES:
                continue
            path = os.path.join(folder, name)
            for line, what in problems_in(path):
                failures.append("%s:%d: %s" % (os.path.relpath(path, base), line, what))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
