#!/usr/bin/env python3
"""The layers' include graph against the build's link graph.

Every folder under src/ is one library (`calcaixa_layer(NAME deps...)` in
CMakeLists.txt, the platform library by hand). A library must link exactly
the libraries whose headers its sources include, no more and no fewer, and
no folder may include a folder that is not below it (no cycle). Within a
folder the files are layered too: a pair X.h/X.cc is one file X, which
stands on Y when either includes folder/Y.h, and no file may stand, through
others, on itself. Prints each difference and each cycle, and exits 1 when
there is one.
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SRC = os.path.join(ROOT, "src")


def include_graph():
    graph = {}
    for folder in sorted(os.listdir(SRC)):
        path = os.path.join(SRC, folder)
        if not os.path.isdir(path):
            continue
        needs = set()
        for name in sorted(os.listdir(path)):
            if not name.endswith((".h", ".cc")) or name == "main.cc":
                continue
            with open(os.path.join(path, name), encoding="utf-8", errors="replace") as f:
                for m in re.finditer(r'(?m)^\s*#\s*include\s+"([a-z0-9_]+)/', f.read()):
                    if m.group(1) != folder:
                        needs.add(m.group(1))
        graph[folder] = needs
    return graph


def file_graphs():
    """For each folder, its files' include graph: a pair X.h/X.cc is the node
    X, an include of the folder's own Y.h an edge X -> Y."""
    graphs = {}
    for folder in sorted(os.listdir(SRC)):
        path = os.path.join(SRC, folder)
        if not os.path.isdir(path):
            continue
        graph = {}
        for name in sorted(os.listdir(path)):
            if not name.endswith((".h", ".cc")):
                continue
            node = name.rsplit(".", 1)[0]
            needs = graph.setdefault(node, set())
            with open(os.path.join(path, name), encoding="utf-8", errors="replace") as f:
                for m in re.finditer(r'(?m)^\s*#\s*include\s+"([a-z0-9_]+)/([A-Za-z0-9_]+)\.h"', f.read()):
                    if m.group(1) == folder and m.group(2) != node:
                        needs.add(m.group(2))
        graphs[folder] = graph
    return graphs


def link_graph():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        text = re.sub(r"(?m)#.*$", "", f.read())
    graph = {}
    for m in re.finditer(r"calcaixa_layer\(\s*([a-z0-9_]+)([^)]*)\)", text):
        if m.group(1) == "name":  # the function's own definition
            continue
        graph[m.group(1)] = {d[len("calcaixa_"):] for d in m.group(2).split()}
    # The platform library is added by hand, once per system: the POSIX one
    # (the WIN32 one adds a system library, which is no layer).
    m = re.search(r"target_link_libraries\(calcaixa_platform PUBLIC ([^)]*)\)\s*endif", text)
    if m:
        graph["platform"] = {d[len("calcaixa_"):] for d in m.group(1).split()
                             if d.startswith("calcaixa_")}
    # The live module's library (cmake/live_module.cmake) is added by hand
    # too, from the embedded module or the static build's stand-in, and
    # links no layer.
    with open(os.path.join(ROOT, "cmake", "live_module.cmake"), encoding="utf-8") as f:
        if "add_library(calcaixa_live" in f.read():
            graph["live"] = set()
    return graph


def cycles(graph):
    found = []
    state = {}

    def visit(node, trail):
        state[node] = 1
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                found.append(trail[trail.index(nxt):] + [nxt] if nxt in trail else trail + [nxt])
            elif state.get(nxt) is None:
                visit(nxt, trail + [nxt])
        state[node] = 2

    for node in sorted(graph):
        if state.get(node) is None:
            visit(node, [node])
    return found


def main():
    includes = include_graph()
    links = link_graph()
    faults = []
    for folder in sorted(set(includes) | set(links)):
        if folder not in links:
            faults.append(f"src/{folder}: no library in CMakeLists.txt")
            continue
        if folder not in includes:
            faults.append(f"calcaixa_{folder}: no folder src/{folder}")
            continue
        missing = includes[folder] - links[folder]
        extra = links[folder] - includes[folder]
        if missing:
            faults.append(f"calcaixa_{folder} includes but does not link: {', '.join(sorted(missing))}")
        if extra:
            faults.append(f"calcaixa_{folder} links but never includes: {', '.join(sorted(extra))}")
    for c in cycles(includes):
        faults.append("include cycle: " + " -> ".join(c))
    for folder, graph in file_graphs().items():
        for c in cycles(graph):
            faults.append(f"include cycle in src/{folder}: " + " -> ".join(c))
    for line in faults:
        print(line)
    print(f"{len(includes)} layers, {sum(len(v) for v in includes.values())} edges: "
          f"{'the include graph is the link graph' if not faults else str(len(faults)) + ' differences'}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
