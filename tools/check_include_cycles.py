#!/usr/bin/env python3
"""Fails when units of a source tree include each other in a circle.

A unit is a header with its source (Foo.h and Foo.cpp); unit A uses unit B
when either file of A includes "B.h". Includes are flat (bare names), so a
name is looked up among every header below the root. Usage:
    check_include_cycles.py [root]   (default: src)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def units_below(root):
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            stem, ext = os.path.splitext(name)
            if ext in (".h", ".cpp"):
                files.setdefault(stem, []).append(os.path.join(folder, name))
    return files


def include_graph(files):
    headers = {stem for stem, paths in files.items() if any(p.endswith(".h") for p in paths)}
    graph = {}
    for stem, paths in files.items():
        used = set()
        for path in paths:
            with open(path, encoding="utf-8") as source:
                for line in source:
                    match = INCLUDE.match(line)
                    if match:
                        other = os.path.splitext(os.path.basename(match.group(1)))[0]
                        if other != stem and other in headers:
                            used.add(other)
        graph[stem] = used
    return graph


def strongly_connected(graph):
    """Tarjan's algorithm, iterative; returns the components of more than one unit."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "src"
    graph = include_graph(units_below(root))
    cycles = strongly_connected(graph)
    for component in cycles:
        members = set(component)
        edges = [f"{a} -> {b}" for a in component for b in sorted(graph[a]) if b in members]
        print("include cycle: " + ", ".join(component))
        for edge in edges:
            print("    " + edge)
    if cycles:
        return 1
    print(f"no include cycles among {len(graph)} units below {root}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
