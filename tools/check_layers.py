#!/usr/bin/env python3
"""Checks every #include in src/ against the layer list src/layers.txt, and
that what only the Windows build defines is declared in a Windows-only header.

A file may include its own layer and the layers its line names; <windows.h>
and win/ only from a Windows-only layer or a file named *_win.cpp, and never
from a header; a header named *_win.hpp only from a Windows-only layer or a
file named *_win.cpp or *_win.hpp. A function (or member function) that is
defined only in a file the Windows build alone compiles (a Windows-only
layer, *_win.cpp) is declared only in a header of a Windows-only layer or
one named *_win.hpp: a header of the portable core that declared it would
let a portable file call it past the include rule. Functions are told apart
by their qualified names and counts of parameters. Prints one line per
breach (file:line: what: the rule) and exits with 1 when there is any.
Usage: check_layers.py [source root]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".cpp", ".hpp", ".h", ".c")

# What a file declares and defines, read well enough for this tree:
# comments, literals and preprocessor lines are blanked, then the braces are
# followed from namespace to class to function body.
PP_NUMBER = re.compile(r"\.?\d(?:[eEpP][+-]|['\w.])*")
WORD = re.compile(r"\w+")
TOKEN = re.compile(r"[A-Za-z_]\w*|::|>>|\.\.\.|\S")
NAME = re.compile(r"[A-Za-z_]\w*$")
CLASS_KEYS = {"class", "struct", "union"}
ACCESS = {"public", "private", "protected"}
NOT_FUNCTIONS = {"using", "typedef", "friend", "static_assert"}
NOT_NAMES = {"decltype", "alignas", "sizeof", "noexcept", "requires", "__attribute__",
             "__declspec"}


def blank_code(text):
    """The text with comments, string and character literals and preprocessor
    lines turned into spaces; line ends stay, so line numbers do too."""
    out, i, n = [], 0, len(text)
    line_start = True

    def after(found, length):
        return n if found < 0 else found + length

    while i < n:
        c, end, keep = text[i], i + 1, True
        if c == "\n":
            line_start = True
        elif c not in " \t\r\f\v":
            keep = False
            if line_start and c == "#":
                while end < n and (text[end] != "\n" or text[end - 1] == "\\"):
                    end += 1
            elif text.startswith("//", i):
                end = after(text.find("\n", i), 0)
            elif text.startswith("/*", i):
                end = after(text.find("*/", i + 2), 2)
            elif text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
                close = ")" + text[i + 2:text.find("(", i + 2)] + '"'
                end = after(text.find(close, i), len(close))
            elif c in "\"'":
                while end < n and text[end] != c:
                    end += 2 if text[end] == "\\" else 1
                end += 1
            else:
                keep = True
                m = (PP_NUMBER if c.isdigit() else WORD).match(text, i)
                end = m.end() if m else end
            line_start = False
        piece = text[i:end]
        out.append(piece if keep else re.sub(r"[^\n]", " ", piece))
        i = min(end, n)
    return "".join(out)


def top_level(stmt):
    """Indexes of the tokens of a statement that stand outside every bracket
    and template argument list (an opening bracket there counts as outside)."""
    depth, angles, kept = 0, 0, []
    for k, t in enumerate(stmt):
        if t in ")]}":
            depth -= 1
        elif t in (">", ">>") and depth == 0 and angles:
            angles = max(0, angles - len(t))
            continue
        if depth == 0 and angles == 0:
            kept.append(k)
        if t in "([{":
            depth += 1
        elif t == "<" and depth == 0 and k > 0 and NAME.match(stmt[k - 1]) and \
                stmt[k - 1] != "operator":
            angles += 1
    return kept


def without_heads(stmt):
    """The statement without its template heads and attributes."""
    while stmt[:2] in (["template", "<"], ["[", "["]):
        opening, closing = ("<", ">") if stmt[0] == "template" else ("[", "]")
        depth = 0
        for k, t in enumerate(stmt):
            depth += (t == opening) - (t == closing) - 2 * (t == ">>" and opening == "<")
            if k > 0 and depth <= 0:
                break
        stmt = stmt[k + 1:]
    return stmt


def declarator(stmt):
    """The name a statement declares or defines a function by (qualified as
    written) and its count of parameters; nothing for any other statement."""
    outer = top_level(stmt)
    opens = [k for k in outer if stmt[k] == "("]
    if not opens or stmt[0] in NOT_FUNCTIONS:
        return None
    at = opens[0]
    if any(stmt[k] == "=" for k in outer if k < at) or at == 0:
        return None
    if stmt[at - 1] == "operator" and stmt[at + 1:at + 2] == [")"]:
        name, end, at = "operator()", at - 2, at + 2
    elif at >= 2 and stmt[at - 2] == "operator":
        name, end = "operator" + stmt[at - 1], at - 3
    elif NAME.match(stmt[at - 1]) and stmt[at - 1] not in NOT_NAMES:
        name, end = stmt[at - 1], at - 2
        if end >= 0 and stmt[end] == "~":
            name, end = "~" + name, end - 1
    else:
        return None
    while end >= 1 and stmt[end] == "::" and NAME.match(stmt[end - 1]):
        name, end = stmt[end - 1] + "::" + name, end - 2
    depth, k = 0, at + 1
    while k < len(stmt) and not (depth == 0 and stmt[k] == ")"):
        depth += (stmt[k] in "([{") - (stmt[k] in ")]}")
        k += 1
    inside = stmt[at + 1:k]
    count = 0 if inside in ([], ["void"]) else \
        1 + sum(inside[j] == "," for j in top_level(inside))
    if stmt[k + 1:k + 2] == ["="] and stmt[k + 2:k + 3] in (["0"], ["delete"], ["default"]):
        return None
    return name, count


def functions(text):
    """Yields (what, qualified name, count of parameters, line) for every
    function the text declares or defines outside function bodies, `what`
    being "declares" or "defines". Those of an anonymous namespace, and those
    declared static at namespace scope, are the file's own and left out."""
    scopes, stmt, lines = [], [], []
    for number, line in enumerate(blank_code(text).split("\n"), 1):
        for token in TOKEN.findall(line):
            if scopes and scopes[-1][0] == "body":
                if token == "{":
                    scopes.append(("body", ""))
                elif token == "}":
                    scopes.pop()
                continue
            if token == ":" and len(stmt) == 1 and stmt[0] in ACCESS:
                stmt, lines = [], []
                continue
            if token not in (";", "{", "}"):
                stmt.append(token)
                lines.append(number)
                continue
            stmt = without_heads(stmt)
            if token == "}":
                if scopes:
                    scopes.pop()
            elif token == "{" and stmt[:1] == ["namespace"]:
                name = "".join(t for t in stmt[1:] if t != "inline")
                scopes.append(("namespace", name) if name else ("anonymous", ""))
            elif token == "{" and stmt[:1] == ["extern"] and len(stmt) == 1:
                scopes.append(("namespace", ""))  # extern "C" { ... }
            elif stmt:
                found = declarator(stmt)
                outer = [stmt[k] for k in top_level(stmt)]
                own = any(kind == "anonymous" for kind, _ in scopes) or (
                    "static" in outer and (not scopes or scopes[-1][0] != "class"))
                if found and not own:
                    qualified = "::".join([n for _, n in scopes if n] + [found[0]])
                    yield ("defines" if token == "{" else "declares"), qualified, found[1], \
                        lines[0]
                if token == "{":
                    keys = [k for k, t in enumerate(outer) if t in CLASS_KEYS]
                    if not found and keys and "enum" not in outer:
                        names = [t for t in outer[keys[0] + 1:] if NAME.match(t)
                                 and t not in ("final", "alignas")]
                        scopes.append(("class", names[0] if names else ""))
                    else:
                        scopes.append(("body", ""))
            elif token == "{":
                scopes.append(("body", ""))
            stmt, lines = [], []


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
    return errors + windows_only_declarations(root, sorted(files), windows_only)


def windows_only_declarations(root, files, windows_only):
    """A breach for each declaration, in a header of the portable core, of a
    function that only the files the Windows build alone compiles define."""
    top = os.path.dirname(root)
    defined, declared = {}, []
    for path in files:
        name = os.path.relpath(path, top)
        windows_only_file = layer_of(root, path) in windows_only or path.endswith("_win.cpp")
        portable_header = path.endswith((".hpp", ".h")) and not (
            layer_of(root, path) in windows_only or path.endswith("_win.hpp"))
        with open(path, encoding="utf-8") as f:
            for what, function, count, line in functions(f.read()):
                key = (function, count)
                if what == "defines" and path.endswith(".cpp"):
                    defined.setdefault(key, set()).add((name, windows_only_file))
                elif what == "declares" and portable_header:
                    declared.append((key, f"{name}:{line}"))
    errors = []
    for key, where in declared:
        places = defined.get(key, set())
        if places and all(windows_only_file for _, windows_only_file in places):
            errors.append(f"{where}: declares {key[0]}, which only "
                          f"{', '.join(sorted(n for n, _ in places))} defines, built for "
                          "Windows alone: such a declaration goes into a Windows-only layer "
                          "or a header named *_win.hpp")
    return errors


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src")
    errors = check(os.path.abspath(root))
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print(f"{len(errors)} breach(es) of the layer rules", file=sys.stderr)
        return 1
    print("every #include in src/ keeps to the layers, and only Windows-only headers declare "
          "what only the Windows build defines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
