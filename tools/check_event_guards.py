#!/usr/bin/env python3
"""Fails when Qt is given a way into the program's code that bypasses the
event guard (src/catalogue/base/EventGuard.h).

Every frame where Qt calls the program is guarded: an exception that
escapes into Qt's frames skips their clean-up. The ways in it knows:

- a signal connection without `Connect`;
- a timer, a queued call, a timer's `callOnTimeout`, a `QShortcut` or a
  menu entry (`addAction`) handed a callable that is not `Guarded`;
- an event override (`paintEvent`, `keyPressEvent`, `event`,
  `eventFilter` ...) whose body does not run in `RunGuarded` (or
  `RunGuardedDeferred`);
- any other override (an item delegate's `paint`, a model's `data`) that
  fires a control's event (`OnClick(...)`) outside `RunGuarded`.

A way in that hands Qt only Qt's own slot, or whose body cannot raise, may
stay bare when the line, or the comment line above it, says `unguarded:`
and why. The platform library sits below the guard: its slots are its own
and its signals reach the program through `Connect`.
Usage:
    check_event_guards.py [root]   (default: src)
"""
import os
import re
import sys

BARE_CONNECT = re.compile(r'(?<![A-Za-z0-9_>.:])(?:QObject::)?connect\s*\(')
SINGLE_SHOT = re.compile(r'QTimer::singleShot\s*\(')
INVOKE = re.compile(r'QMetaObject::invokeMethod\s*\(')
ON_TIMEOUT = re.compile(r'\bcallOnTimeout\s*\(')
ADD_ACTION = re.compile(r'\baddAction\s*\(')
SHORTCUT = re.compile(r'\bnew\s+QShortcut\s*[({]')
# A callable among a call's arguments: a lambda or a member function.
CALLABLE = re.compile(r'\[[^\]]*\]\s*(?:\([^)]*\)\s*)?(?:mutable\s*)?(?:->\s*[\w:<>]+\s*)?\{|&\w+::\w+')
EXEMPT_FILES = {"EventGuard.h", "EventGuard.cpp"}
EXEMPT_FOLDERS = {os.path.join("src", "platform")}

# Qt's event handlers that a widget or object overrides.
EVENT_HANDLERS = {
    'event', 'eventFilter', 'viewportEvent', 'paintEvent', 'resizeEvent', 'moveEvent', 'changeEvent',
    'showEvent', 'hideEvent', 'closeEvent', 'enterEvent', 'leaveEvent', 'focusInEvent', 'focusOutEvent',
    'keyPressEvent', 'keyReleaseEvent', 'mousePressEvent', 'mouseReleaseEvent', 'mouseMoveEvent',
    'mouseDoubleClickEvent', 'wheelEvent', 'contextMenuEvent', 'dragEnterEvent', 'dragMoveEvent',
    'dragLeaveEvent', 'dropEvent', 'timerEvent', 'inputMethodEvent', 'actionEvent', 'tabletEvent',
}
GUARDS = ('RunGuarded(', 'RunGuardedDeferred(')
# A member definition in a source file: `Type Class::name(`.
MEMBER_DEFINITION = re.compile(r'^[\w:<>,*& \t]*?\b(?:[\w<>]+)::(~?\w+)\s*\(', re.M)
# A definition inside a class body: `void paintEvent(QPaintEvent *) override {`.
INLINE_OVERRIDE = re.compile(r'^\s*[\w:<>,*& \t]*?\b(\w+)\s*\(([^;{}]*?)\)\s*(?:const\s*)?(?:noexcept\s*)?override\s*\{',
    re.M | re.S)
DECLARED_OVERRIDE = re.compile(r'\b(\w+)\s*\([^;{}()]*(?:\([^;{}()]*\)[^;{}()]*)*\)\s*(?:const\s*)?(?:noexcept\s*)?override\b',
    re.S)
FIRES_EVENT = re.compile(r'(?<![\w.>:])(?:(?:this|\w+)\s*(?:->|\.)\s*)?On[A-Z]\w*\s*\(')


def statement(lines, start):
    """The text from the line to the end of its statement (the first ';')."""
    text = ""
    for line in lines[start:start + 12]:
        text += line.split("//", 1)[0] + "\n"
        if ";" in line:
            break
    return text


def arguments(text, start):
    """The argument list of the call whose opening bracket is at start."""
    end = body_end(text.replace("(", "{").replace(")", "}"), start)
    return text[start:end + 1]


def excused(lines, index):
    return "unguarded:" in lines[index] or (index > 0 and "unguarded:" in lines[index - 1])


def body_end(text, start):
    """The index of the brace that closes the one at start."""
    depth = 0
    i = start
    n = len(text)
    while i < n:
        if text.startswith("//", i):
            i = text.find("\n", i)
            if i < 0:
                return n
            continue
        if text.startswith("/*", i):
            i = text.find("*/", i)
            if i < 0:
                return n
            i += 2
            continue
        c = text[i]
        if c in "\"'":
            i += 1
            while i < n and text[i] != c:
                i += 2 if text[i] == "\\" else 1
        elif c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                return i
        i += 1
    return n


def guarded_body(body):
    """Whether the body's first statement is a guard that holds the rest."""
    code = body.strip().lstrip("{").strip()
    for guard in GUARDS:
        if code.startswith(guard) or code.startswith("return " + guard):
            return True
        if code.startswith("const DeferredReports") and guard in code:
            return True
    return False


def function_bodies(text, path, overrides):
    """(line, name, body, excused) for each member function defined."""
    found = []
    # Classes of a source file's own define their overrides inline too.
    patterns = [INLINE_OVERRIDE, MEMBER_DEFINITION]
    for pattern in patterns:
        for match in pattern.finditer(text):
            name = match.group(1)
            if name not in EVENT_HANDLERS and name not in overrides:
                continue
            brace = text.find("{", match.end() - 1 if pattern is INLINE_OVERRIDE else match.end())
            semicolon = text.find(";", match.end())
            if brace < 0 or (pattern is MEMBER_DEFINITION and 0 <= semicolon < brace):
                continue
            # A call of the base class (`QWidget::paintEvent(event);`) is no
            # definition: what stands between the name and the brace is the
            # parameter list and qualifiers only.
            between = text[match.end():brace]
            if pattern is MEMBER_DEFINITION and re.search(r'\)\s*;|=|\breturn\b', between):
                continue
            end = body_end(text, brace)
            line = text.count("\n", 0, match.start()) + 1
            before = text[max(0, text.rfind("\n", 0, max(0, match.start() - 1)) - 200):match.end()]
            found.append((line, name, text[brace:end + 1], "unguarded:" in before))
    return found


OWN_VIRTUAL = re.compile(r'\bvirtual\s+[\w:<>,*& \t]*?\b(\w+)\s*\(')
CLASS = re.compile(r'\b(?:class|struct)\s+(\w+)')


def declared_overrides(root):
    """Names of the member functions that a header declares `override` of
    a virtual it does not declare itself: Qt's, through which Qt calls in
    (a destructor is none)."""
    names = set()
    own = set()
    for folder, _, files in os.walk(root):
        for name in files:
            if name.endswith(".h"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    text = f.read()
                names.update(m.group(1) for m in DECLARED_OVERRIDE.finditer(text))
                own.update(m.group(1) for m in OWN_VIRTUAL.finditer(text))
                own.update(m.group(1) for m in CLASS.finditer(text))
    return names - own


def problems_in(path, overrides):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    lines = text.split("\n")
    found = []
    for i, line in enumerate(lines):
        code = line.split("//", 1)[0]
        if excused(lines, i):
            continue
        if BARE_CONNECT.search(code):
            found.append((i + 1, "a connection without Connect"))
        for pattern, what in ((SINGLE_SHOT, "a timer"), (INVOKE, "a queued call"),
                              (ON_TIMEOUT, "a timer's callOnTimeout")):
            if pattern.search(code) and "Guarded(" not in statement(lines, i):
                found.append((i + 1, what + " without Guarded"))
        for pattern, what in ((ADD_ACTION, "a menu entry's callable"), (SHORTCUT, "a shortcut's callable")):
            found_call = pattern.search(code)
            if found_call:
                call = arguments("\n".join(lines[i:i + 40]), found_call.end() - 1)
                if CALLABLE.search(call) and "Guarded(" not in call:
                    found.append((i + 1, what + " without Guarded"))
    for line, name, body, excuse in function_bodies(text, path, overrides):
        if excuse or guarded_body(body):
            continue
        if name in EVENT_HANDLERS:
            found.append((line, "an event override (%s) outside RunGuarded" % name))
        elif FIRES_EVENT.search(body) and not any(g in body for g in GUARDS):
            found.append((line, "an override (%s) that fires a control's event outside RunGuarded" % name))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "src"
    base = os.path.dirname(os.path.abspath(root))
    overrides = declared_overrides(root) - EVENT_HANDLERS
    failures = []
    for folder, _, names in os.walk(root):
        relative = os.path.relpath(folder, base)
        if any(relative == f or relative.startswith(f + os.sep) for f in EXEMPT_FOLDERS):
            continue
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")) or name in EXEMPT_FILES:
                continue
            path = os.path.join(folder, name)
            for line, what in problems_in(path, overrides):
                failures.append("%s:%d: %s" % (os.path.relpath(path, base), line, what))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
