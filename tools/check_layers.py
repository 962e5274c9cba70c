#!/usr/bin/env python3
"""Checks every #include in src/ against the layer list src/layers.txt.

A file may include its own layer and the layers its line names; <windows.h>
and win/ only from a Windows-only layer or a file named *_win.cpp, and never
from a header; a header named *_win.hpp only from a Windows-only layer or a
file named *_win.cpp or *_win.hpp. Prints one line per breach (file:line: the include: the rule)
and exits with 1 when there is any. Usage: check_layers.py [source root]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".cpp", ".hpp", ".h", ".c")


def read_layers(path, shown):
    """Returns the layers top down, what each may use and the Windows-only ones."""
    order, allowed, windows_only, errors = [], {}, set(), []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            name, sep, rest = line.partition(":")
            name = name.strip()
            if not sep or not name:
                errors.append(f"{shown}:{number}: expected 'layer: layers it may use'")
            elif name == "windows-only":
                windows_only.update(rest.split())
            else:
                order.append(name)
                allowed[name] = (set(rest.split()), number)
    for name, (uses, number) in allowed.items():
        below = order[order.index(name) + 1:]
        for used in sorted(uses - set(below)):
            errors.append(f"{shown}:{number}: {name} may use only layers listed below it, "
                          f"not {used}")
    for name in sorted(windows_only - set(order)):
        errors.append(f"{shown}: windows-only names {name}, which is not a layer")
    return order, allowed, windows_only, errors


def layer_of(root, path):
    parts = os.path.relpath(path, root).split(os.sep)
    if len(parts) == 1:
        return os.path.splitext(parts[0])[0]
    return parts[0]


def check(root):
    layers_file = os.path.join(root, "layers.txt")
    top = os.path.dirname(root)
    shown = os.path.relpath(layers_file, top)
    order, allowed, windows_only, errors = read_layers(layers_file, shown)
    files = []
    for folder, _, names in os.walk(root):
        files += [os.path.join(folder, n) for n in names if n.endswith(SOURCES)]
    for path in sorted(files):
        layer = layer_of(root, path)
        name = os.path.relpath(path, top)
        if layer not in allowed:
            errors.append(f"{name}: {layer} is not a layer of {shown}")
            continue
        uses = allowed[layer][0]
        may_use_win = layer in windows_only or path.endswith("_win.cpp")
        windows_file = may_use_win or path.endswith("_win.hpp")
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, target = m.groups()
                where = f"{name}:{number}: #include {kind}{target}{'>' if kind == '<' else kind}"
                if kind == "<":
                    if target.lower() != "windows.h":
                        pass
                    elif not path.endswith(".cpp"):
                        errors.append(f"{where}: no header includes <windows.h>; "
                                      "handles cross headers as void*")
                    elif not may_use_win:
                        errors.append(f"{where}: only src/win/ and files named *_win.cpp "
                                      "may include <windows.h>")
                    continue
                if target.endswith("_win.hpp") and not windows_file:
                    errors.append(f"{where}: only the Windows-only layers "
                                  f"({', '.join(sorted(windows_only))}) and files named "
                                  "*_win.cpp or *_win.hpp may include a *_win.hpp; the "
                                  "portable core cannot call what is built only for Windows")
                if "/" not in target:
                    continue  # beside the file, or generated into the build folder
                used = target.split("/", 1)[0]
                if used == layer:
                    continue
                if used not in allowed:
                    errors.append(f"{where}: {used} is not a layer of {shown}")
                elif used not in uses:
                    climbs = order.index(used) < order.index(layer)
                    errors.append(f"{where}: {layer} may use only "
                                  f"{', '.join(o for o in order if o in uses) or 'itself'}"
                                  f" ({shown}){'; ' + used + ' is above it' if climbs else ''}")
                elif used == "win" and not may_use_win:
                    errors.append(f"{where}: only files named *_win.cpp may include win/ "
                                  f"outside the Windows-only layers ({shown})")
    return errors


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src")
    errors = check(os.path.abspath(root))
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print(f"{len(errors)} include(s) break the layer rules", file=sys.stderr)
        return 1
    print("every #include in src/ keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
