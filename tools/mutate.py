#!/usr/bin/env python3
"""Mutation check: which small slips in a source file do the tests miss?

    python3 tools/mutate.py src/config/store.cpp [more files] [--max N] [--lines A-B]
    python3 tools/mutate.py src/win/file_handle_steps.cpp [--tests REGEX]

Each mutant is one small change to one file: a comparison flipped or moved
off its boundary, && and || swapped, one operand of && or || dropped, a !
dropped, the condition of an if dropped, a statement removed, an integer
constant off by one. Comments,
string and character literals and preprocessor lines are never changed.

The tree is copied once into a scratch folder; the work tree is never
written. A file of the portable core is checked against the core tests: the
scratch tree is configured once with the host preset (without the fuzzers),
and per mutant only the changed file is written, core_tests rebuilt (that
translation unit and the link) and run. A file that only the Windows build
compiles (src/win/, *_win.cpp, *_win.hpp, src/main.cpp) is checked against
the Windows tests under Wine: the scratch tree is configured and built once
with the windows preset, and per mutant only the programs that link the
file and that the chosen tests use are rebuilt, and those tests run in the
scratch tree's own Wine prefix. The tests chosen for a file are those whose
program links it, or that start a program that links it (varnelo.exe, the
stand-in editor, the log probe); --tests REGEX picks them instead, as
ctest -R does; a file that no program links has its mutants only built.
A failing build counts as not built, a failing or timed-out test run as
killed, a passing one (or a built mutant that no test covers) as survived.
"""

import argparse
import filecmp
import json
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

PUNCTUATORS = sorted(
    "<<= >>= <=> ->* ... :: -> ++ -- << >> <= >= == != && || += -= *= /= %= &= |= ^= .*".split(),
    key=len, reverse=True)
FLIP = {"==": "!=", "!=": "==", "<": ">=", ">=": "<", ">": "<=", "<=": ">"}
BOUNDARY = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}
LOGIC = {"&&": "||", "||": "&&"}
OPERATORS = ("flip", "boundary", "logic", "operand", "condition", "not", "statement", "constant")
DECLARING = {"auto", "const", "constexpr", "static", "bool", "char", "int", "long", "short",
             "unsigned", "signed", "double", "float", "void", "using", "typedef", "return",
             "case", "default", "goto", "throw", "delete", "new", "namespace", "template",
             "struct", "class", "enum", "if", "for", "while", "switch", "do", "else", "try",
             "catch", "public", "private", "protected", "operator", "explicit", "virtual"}


class Token:
    __slots__ = ("kind", "text", "start", "end")

    def __init__(self, kind, text, start, end):
        self.kind, self.text, self.start, self.end = kind, text, start, end


def tokenize(src):
    """Identifiers, numbers, string and character literals and punctuators
    with their offsets; comments and preprocessor lines give no tokens."""
    tokens, i, n = [], 0, len(src)
    line_start = True
    while i < n:
        c = src[i]
        if c == "\n":
            line_start, i = True, i + 1
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if line_start and c == "#":  # a preprocessor line, with its continuations
            while i < n and (src[i] != "\n" or src[i - 1] == "\\"):
                i += 1
            continue
        line_start = False
        if src.startswith("//", i):
            i = src.find("\n", i)
            i = n if i < 0 else i
        elif src.startswith("/*", i):
            i = src.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == "R" and src.startswith('R"', i):
            m = re.compile(r'R"([^(]*)\(').match(src, i)
            close = ")" + m.group(1) + '"'
            end = src.index(close, m.end()) + len(close)
            tokens.append(Token("literal", src[i:end], i, end))
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and src[j] != c:
                j += 2 if src[j] == "\\" else 1
            tokens.append(Token("literal", src[i:j + 1], i, j + 1))
            i = j + 1
        elif c.isdigit() or (c == "." and i + 1 < n and src[i + 1].isdigit()):
            m = re.compile(r"(?:0[xX][0-9a-fA-F']+|[0-9.][0-9a-zA-Z'.]*(?:[eEpP][-+][0-9]+)?)"
                           r"[a-zA-Z_0-9]*").match(src, i)
            tokens.append(Token("number", m.group(), i, m.end()))
            i = m.end()
        elif c.isalpha() or c == "_":
            m = re.compile(r"[A-Za-z_0-9]+").match(src, i)
            word = m.group()
            # An encoding prefix belongs to the literal that follows it.
            if word in ("u8", "u", "U", "L", "u8R", "uR", "UR", "LR") and m.end() < n and src[m.end()] in "\"'":
                i = m.end() - (word.endswith("R"))
                continue
            tokens.append(Token("ident", word, i, m.end()))
            i = m.end()
        else:
            p = next((p for p in PUNCTUATORS if src.startswith(p, i)), c)
            tokens.append(Token("punct", p, i, i + len(p)))
            i += len(p)
    return tokens


def spaced(src, tok):
    """Written with blanks on both sides: a binary operator in this code's
    style, not a template bracket or a reference."""
    return tok.start > 0 and src[tok.start - 1] in " \n" and tok.end < len(src) and src[tok.end] in " \n"


def matching(tokens, k):
    """Index of the bracket closing the one at k."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    depth = 0
    for j in range(k, len(tokens)):
        t = tokens[j].text
        if t in pairs:
            depth += 1
        elif t in pairs.values():
            depth -= 1
            if depth == 0:
                return j
    return len(tokens) - 1


def operand_span(tokens, k, step):
    """The operand of the && or || at k on one side: tokens up to the next
    operator of as low a precedence at the same bracket depth."""
    stops = {";", ",", "?", ":", "=", "return", "&&", "||"}
    opens, closes = ("(", "[", "{"), (")", "]", "}")
    if step < 0:
        opens, closes = closes, opens
    depth, j, last = 0, k + step, None
    while 0 <= j < len(tokens):
        t = tokens[j].text
        if t in opens:
            depth += 1
        elif t in closes:
            if depth == 0:
                break
            depth -= 1
        elif depth == 0 and t in stops:
            # From a ||, an operand runs over &&, which binds tighter.
            if not (tokens[k].text == "||" and t == "&&"):
                break
        last = j
        j += step
    return last


def statement_starts(tokens):
    """Indices where a statement may begin inside a function body."""
    starts, k = set(), 0
    while k < len(tokens):
        t = tokens[k].text
        if t in ("{", "}", ";") or t == "else":
            starts.add(k + 1)
        elif t in ("if", "while", "for", "switch") and k + 1 < len(tokens) and tokens[k + 1].text == "(":
            close = matching(tokens, k + 1)
            starts.add(close + 1)
            k = close
        k += 1
    return starts


def code_blocks(tokens):
    """Per token: whether it stands in a function or lambda body, where
    statements are, rather than in a namespace, class or initializer."""
    BODY_AFTER = {")", "]", "const", "override", "noexcept", "mutable", "else", "do", "try"}
    stack, flags = [False], []
    for k, t in enumerate(tokens):
        flags.append(stack[-1])
        if t.text == "{":
            stack.append(stack[-1] or (k > 0 and tokens[k - 1].text in BODY_AFTER))
        elif t.text == "}" and len(stack) > 1:
            stack.pop()
    return flags


def removable(tokens, a, b):
    """Tokens a..b (b the semicolon) form an expression statement: an
    assignment, a call, an increment, or continue/break. Declarations are
    left alone: without them the file would not build."""
    words = [t.text for t in tokens[a:b]]
    if words in (["continue"], ["break"]):
        return True
    if not words or words[0] in DECLARING or tokens[a].kind == "number":
        return False
    depth = 0
    for j in range(a + 1, b):
        t, prev = tokens[j], tokens[j - 1]
        if t.text in ("(", "[", "{"):
            depth += 1
        elif t.text in (")", "]", "}"):
            depth -= 1
        elif depth == 0 and t.kind == "ident":
            # "Type name", and "Type<X> name", "Type& name", "Type* name"
            # with the mark glued to the type.
            if prev.kind == "ident":
                return False
            if prev.text in (">", "&", "*", "&&") and tokens[j - 2].end == prev.start:
                return False
    return tokens[a].text in ("++", "--", "*", "(") or tokens[a].kind == "ident"


def number_plus(text, delta):
    m = re.fullmatch(r"(0[xX][0-9a-fA-F']+|[0-9']+)([uUlLzZ]*)", text)
    if not m:
        return None  # a float, or an octal or binary literal
    digits, suffix = m.group(1).replace("'", ""), m.group(2)
    hexa = digits[:2].lower() == "0x"
    value = int(digits, 16 if hexa else 10) + delta
    if value < 0 or (not hexa and len(digits) > 1 and digits[0] == "0"):
        return None
    return (f"0x{value:X}" if hexa else str(value)) + suffix


def mutants(src, ops):
    """Every mutant of one file: (offset, end, replacement, description)."""
    tokens = tokenize(src)
    found = []

    def add(op, start, end, new, what):
        if op in ops:
            what = " ".join(what.split())
            found.append((start, end, new, what if len(what) <= 100 else what[:97] + "...`"))

    for k, t in enumerate(tokens):
        if t.kind == "punct":
            if t.text in FLIP and (t.text in ("==", "!=") or spaced(src, t)):
                add("flip", t.start, t.end, FLIP[t.text], f"`{t.text}` -> `{FLIP[t.text]}`")
            if t.text in BOUNDARY and spaced(src, t):
                add("boundary", t.start, t.end, BOUNDARY[t.text], f"`{t.text}` -> `{BOUNDARY[t.text]}`")
            if t.text in LOGIC and spaced(src, t):
                add("logic", t.start, t.end, LOGIC[t.text], f"`{t.text}` -> `{LOGIC[t.text]}`")
                left, right = operand_span(tokens, k, -1), operand_span(tokens, k, +1)
                if left is not None and right is not None:
                    lhs = src[tokens[left].start:t.start].strip()
                    rhs = src[t.end:tokens[right].end].strip()
                    add("operand", tokens[left].start, t.end, "", f"dropped `{lhs} {t.text}`")
                    add("operand", t.start, tokens[right].end, "", f"dropped `{t.text} {rhs}`")
            if t.text == "(" and k > 0 and tokens[k - 1].text == "if" and (k < 2 or tokens[k - 2].text != "constexpr"):
                close = tokens[matching(tokens, k)]
                add("condition", t.start, close.end, "(true)", "dropped the condition of `if`")
            if t.text == "!" and k + 1 < len(tokens) and tokens[k + 1].start == t.end:
                add("not", t.start, t.end, "", "dropped `!`")
        elif t.kind == "number":
            for delta in (1, -1):
                new = number_plus(t.text, delta)
                if new is not None:
                    add("constant", t.start, t.end, new, f"`{t.text}` -> `{new}`")

    starts, in_code = statement_starts(tokens), code_blocks(tokens)
    for k, t in enumerate(tokens):
        if k in starts and in_code[k]:
            end, d = k, 0
            while end < len(tokens) and not (d == 0 and tokens[end].text == ";"):
                d += tokens[end].text in ("(", "[", "{")
                d -= tokens[end].text in (")", "]", "}")
                if d < 0:
                    break
                end += 1
            if end < len(tokens) and tokens[end].text == ";" and removable(tokens, k, end):
                text = " ".join(src[t.start:tokens[end].end].split())
                add("statement", t.start, tokens[end].end, "{}", f"removed `{text}`")
    found.sort()
    return found


def sync_tree(source, target):
    """Copies the repository into the scratch tree, leaving files that are
    already the same untouched so that a kept scratch build stays up to date."""
    for folder, subfolders, files in os.walk(source):
        subfolders[:] = [d for d in subfolders if d not in (".git", "build")]
        into = os.path.join(target, os.path.relpath(folder, source))
        os.makedirs(into, exist_ok=True)
        for name in files:
            a, b = os.path.join(folder, name), os.path.join(into, name)
            if not os.path.isfile(b) or not filecmp.cmp(a, b, shallow=False):
                shutil.copyfile(a, b)  # a fresh time, so that the build sees it
                shutil.copymode(a, b)  # scripts stay executable


def line_of(src, offset):
    return src.count("\n", 0, offset) + 1


def parse_lines(text):
    ranges = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        ranges.append((int(a), int(b or a)))
    return ranges


def run(cmd, cwd, timeout, log, env=None):
    """Runs a command in its own process group; (exit status or None on
    timeout, seconds)."""
    began = time.monotonic()
    with open(log, "wb") as out:
        proc = subprocess.Popen(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, start_new_session=True,
                                env=env)
        try:
            rc = proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            rc = None
        except BaseException:  # stopped by hand: take the build or test down too
            os.killpg(proc.pid, signal.SIGKILL)
            raise
        if rc is None:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
    return rc, time.monotonic() - began


def windows_only(rel):
    """A file only the Windows build compiles: the Win32 layer, a *_win file
    of a subsystem, the run driver."""
    name = os.path.basename(rel)
    return rel.startswith("src/win/") or name.endswith(("_win.cpp", "_win.hpp")) or rel == "src/main.cpp"


class WindowsTests:
    """The scratch tree's windows build, its test programs and what links
    which file."""

    def __init__(self, tree, logs, jobs, libyaml):
        self.tree, self.logs, self.jobs = tree, logs, jobs
        self.build = os.path.join(tree, "build", "windows")
        self.prefix = os.path.join(tree, "build", "wineprefix")
        # The scratch tree's own prefix, whatever the caller's environment names.
        self.env = dict(os.environ, VARNELO_WINEPREFIX=self.prefix, WINEPREFIX=self.prefix)
        # Every link writes a map of what went into the program, into this
        # folder as <program>.exe.map; the exe itself may be stripped.
        self.maps = os.path.join(self.build, "link-maps")
        os.makedirs(self.maps, exist_ok=True)
        configure_env = dict(self.env, LDFLAGS=f"-Wl,-Map={self.maps}")
        rc, _ = run(["cmake", "--preset", "windows", f"-DVARNELO_LIBYAML_DIR={libyaml}"], tree, None,
                    os.path.join(logs, "windows-configure.log"), configure_env)
        if rc != 0:
            sys.exit(f"mutate: windows configure failed, see {logs}/windows-configure.log")
        print("mutate: building the windows preset once (all programs)", flush=True)
        rc, _ = run(["cmake", "--build", self.build, "-j", str(jobs)], tree, None,
                    os.path.join(logs, "windows-build.log"))
        if rc != 0:
            sys.exit(f"mutate: the unchanged tree does not build for Windows, see {logs}/windows-build.log")
        # Each source file and the object it is compiled into (the compiler's -o).
        self.compiled = []
        with open(os.path.join(self.build, "compile_commands.json"), encoding="utf-8") as f:
            for entry in json.load(f):
                words = shlex.split(entry["command"])
                if "-o" in words:
                    obj = os.path.join(entry["directory"], words[words.index("-o") + 1])
                    self.compiled.append((os.path.normpath(entry["file"]), os.path.normpath(obj)))
        # Every program the build links, by its target name (the file name without .exe).
        self.programs = {}
        for name in os.listdir(self.maps):
            # cmTC_*: CMake's own test programs, linked while it configures.
            if name.endswith(".exe.map") and not name.startswith("cmTC_"):
                with open(os.path.join(self.maps, name), encoding="utf-8", errors="replace") as f:
                    self.programs[name[:-len(".exe.map")]] = f.read()
        if not self.programs:
            sys.exit(f"mutate: the link wrote no maps into {self.maps}; a kept --scratch tree "
                     "configured before this needs a fresh one")
        listing = subprocess.run(["ctest", "--test-dir", self.build, "--show-only=json-v1"],
                                 capture_output=True, text=True, env=self.env).stdout
        self.tests = [(t["name"], t.get("command", [])) for t in json.loads(listing)["tests"]]

    def sources_of(self, target):
        """The source files compiled into one program of the build."""
        mark = os.sep + "CMakeFiles" + os.sep + target + ".dir" + os.sep
        return [src for src, obj in self.compiled if mark in obj]

    def used_programs(self, command):
        """The programs a test runs: its own and those it starts, as named in
        its command, its program's sources or its script."""
        sources, scripts, used = [], [], set()
        for arg in command:
            stem = os.path.basename(arg)
            if stem.endswith(".exe") and stem[:-4] in self.programs:
                used.add(stem[:-4])
                sources += [open(src, encoding="utf-8", errors="replace").read() for src in self.sources_of(stem[:-4])]
            elif arg.endswith(".sh") and os.path.isfile(arg):
                scripts.append(open(arg, encoding="utf-8", errors="replace").read())
        # The tests find the programs they start beside varnelo.exe, by name:
        # L"standin_editor.exe" in a test program, $BUILD/log_probe.exe in a script.
        sources, scripts = "\n".join(sources), "\n".join(scripts)
        for target in self.programs:
            if (f'L"{target}.exe"' in sources or f"/{target}.exe" in scripts or
                    (target == "varnelo" and "varnelo_command(" in sources)):
                used.add(target)
        return used

    def linking(self, rel):
        """The programs that link the file's object, by their link maps. A
        file without an object of its own (a header) counts as linked by
        every program."""
        path = os.path.normpath(os.path.join(self.tree, rel))
        objects = [obj for src, obj in self.compiled if src == path]
        if not objects:
            return set(self.programs)
        marks = []
        for obj in objects:
            marks.append(obj)  # linked as an object of the program's own
            library = re.search(r"[/\\]CMakeFiles[/\\]([^/\\]+)\.dir[/\\]", obj)
            if library:  # or taken from a static library as a member
                marks.append(f"lib{library.group(1)}.a({os.path.basename(obj)})")
        return {t for t, text in self.programs.items() if any(m in text for m in marks)}

    def choose(self, rel, pattern):
        """The tests to run for a file and the programs to rebuild for them."""
        linked = self.linking(rel)
        names, targets = [], set()
        for name, command in self.tests:
            used = self.used_programs(command)
            if pattern is not None:
                if re.search(pattern, name):
                    names.append(name)
                    targets |= used & linked if linked else used
            elif used & linked:
                names.append(name)
                targets |= used & linked
        return names, sorted(targets)

    def libraries_of(self, rel):
        """The targets that compile the file (its static library, say)."""
        path = os.path.normpath(os.path.join(self.tree, rel))
        found = set()
        for src, obj in self.compiled:
            target = re.search(r"[/\\]CMakeFiles[/\\]([^/\\]+)\.dir[/\\]", obj)
            if src == path and target:
                found.add(target.group(1))
        return sorted(found)

    def build_cmd(self, targets):
        # The release's copy of varnelo.exe goes with it: the release tests
        # compare the two.
        if "varnelo" in targets:
            targets = [*targets, "package"]
        return ["cmake", "--build", self.build, "-j", str(self.jobs), "--target", *targets]

    def test_cmd(self, names):
        regex = "^(" + "|".join(re.escape(n) for n in names) + ")$"
        return ["ctest", "--test-dir", self.build, "-R", regex, "--stop-on-failure"]

    def stop_wine(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("files", nargs="+", help="source files, relative to the repository root")
    ap.add_argument("--max", type=int, help="at most N mutants per file")
    ap.add_argument("--lines", help="only mutants on these lines, e.g. 40-80 or 12,40-80")
    ap.add_argument("--ops", default=",".join(OPERATORS),
                    help="mutation kinds, comma-separated (default: all of %(default)s)")
    ap.add_argument("--timeout", type=float,
                    help="seconds a test run may take (default: 5 times the unchanged run, "
                         "at least 60 for the core tests and 120 under Wine)")
    ap.add_argument("--tests", help="for a Windows-only file: the Windows tests to run, a regular "
                                    "expression as for ctest -R (default: the tests that use a "
                                    "program linking the file)")
    ap.add_argument("--list", action="store_true", help="list the mutants and stop")
    ap.add_argument("--scratch", help="scratch folder to use and keep (default: a fresh temporary one)")
    ap.add_argument("--jobs", default=os.environ.get("VARNELO_JOBS", "2"), help="build jobs (default 2)")
    args = ap.parse_args()
    # Stopped from outside: still put the mutated file back.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    ops = set(args.ops.split(","))
    unknown = ops - set(OPERATORS)
    if unknown:
        ap.error("unknown mutation kinds: " + ", ".join(sorted(unknown)))

    plans = []
    for name in args.files:
        rel = os.path.relpath(os.path.abspath(name), ROOT)
        if rel.startswith("..") or not os.path.isfile(os.path.join(ROOT, rel)):
            ap.error(f"{name}: not a file of this repository")
        with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
            src = f.read()
        chosen = mutants(src, ops)
        if args.lines:
            ranges = parse_lines(args.lines)
            chosen = [m for m in chosen if any(a <= line_of(src, m[0]) <= b for a, b in ranges)]
        if args.max is not None:
            chosen = chosen[:args.max]
        plans.append((rel, src, chosen))

    if args.list:
        for rel, src, chosen in plans:
            for start, _, _, what in chosen:
                print(f"{rel}:{line_of(src, start)}: {what}")
            print(f"{rel}: {len(chosen)} mutants")
        return 0

    libyaml = os.path.join(ROOT, "build", "deps", "libyaml")
    if not os.path.isfile(os.path.join(libyaml, "src", "api.c")):
        sys.exit("mutate: libyaml sources missing in build/deps; run sh tools/setup.sh first")
    scratch = args.scratch or tempfile.mkdtemp(prefix="varnelo-mutate-")
    tree = os.path.join(scratch, "tree")
    logs = os.path.join(scratch, "logs")
    os.makedirs(logs, exist_ok=True)
    sync_tree(ROOT, tree)
    print(f"mutate: scratch tree {tree}", flush=True)

    # Per file: how a mutant is built and tested, and the test run's timeout.
    host = windows = None
    checks = {}
    if any(not windows_only(rel) for rel, _, _ in plans):
        build = os.path.join(tree, "build", "host")
        rc, _ = run(["cmake", "--preset", "host", "-DVARNELO_FUZZ=OFF", f"-DVARNELO_LIBYAML_DIR={libyaml}"],
                    tree, None, os.path.join(logs, "configure.log"))
        if rc != 0:
            sys.exit(f"mutate: configure failed, see {logs}/configure.log")
        build_cmd = ["cmake", "--build", build, "-j", str(args.jobs), "--target", "core_tests"]
        test_cmd = [os.path.join(build, "tests", "core_tests"), "--gtest_fail_fast", "--gtest_brief=1"]
        # The core tests read fixtures from the source tree they were built from.
        rc, _ = run(build_cmd, tree, None, os.path.join(logs, "build.log"))
        if rc != 0:
            sys.exit(f"mutate: the unchanged tree does not build, see {logs}/build.log")
        rc, took = run(test_cmd, tree, None, os.path.join(logs, "tests.log"))
        if rc != 0:
            sys.exit(f"mutate: the core tests fail on the unchanged tree, see {logs}/tests.log")
        timeout = args.timeout or max(60.0, 5 * took)
        print(f"mutate: unchanged core tests pass in {took:.1f} s; test timeout {timeout:.0f} s", flush=True)
        host = (build_cmd, test_cmd, timeout, None)
    try:
        for rel, _, _ in plans:
            if not windows_only(rel):
                checks[rel] = host
                continue
            if windows is None:
                windows = WindowsTests(tree, logs, args.jobs, libyaml)
            names, targets = windows.choose(rel, args.tests)
            if not names:
                # Nothing links it (checks made while it compiles, say): a
                # mutant is built, and one that builds survives.
                libraries = windows.libraries_of(rel)
                if not libraries:
                    sys.exit(f"mutate: no Windows test covers {rel}, and no target compiles it")
                print(f"mutate: {rel}: no Windows test covers it" +
                      (f" among those --tests {args.tests} picks" if args.tests else "") +
                      f"; per mutant only {', '.join(libraries)} is built", flush=True)
                checks[rel] = (windows.build_cmd(libraries), None, None, windows.env)
                continue
            test_cmd = windows.test_cmd(names)
            # The unchanged tree passes the chosen tests, in the scratch prefix.
            log = os.path.join(logs, f"{os.path.basename(rel)}.unchanged.log")
            rc, took = run(test_cmd, tree, None, log, windows.env)
            if rc != 0:
                sys.exit(f"mutate: the Windows tests for {rel} fail on the unchanged tree, see {log}")
            timeout = args.timeout or max(120.0, 5 * took)
            print(f"mutate: {rel}: tests {', '.join(names)}; rebuilt per mutant: {', '.join(targets)}; "
                  f"unchanged run {took:.0f} s, timeout {timeout:.0f} s", flush=True)
            checks[rel] = (windows.build_cmd(targets), test_cmd, timeout, windows.env)

        total = {"killed": 0, "survived": 0, "not built": 0}
        for rel, src, chosen in plans:
            build_cmd, test_cmd, timeout, env = checks[rel]
            path = os.path.join(tree, rel)
            counts = {"killed": 0, "survived": 0, "not built": 0}
            try:
                for number, (start, end, new, what) in enumerate(chosen, 1):
                    line = line_of(src, start)
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(src[:start] + new + src[end:])
                    log = os.path.join(logs, f"{os.path.basename(rel)}.{number}.log")
                    rc, _ = run(build_cmd, tree, None, log)
                    if rc != 0:
                        outcome = "not built"
                    elif test_cmd is None:
                        outcome = "survived"
                    else:
                        rc, _ = run(test_cmd, tree, timeout, log, env)
                        outcome = "survived" if rc == 0 else "killed"
                    counts[outcome] += 1
                    note = " (timed out)" if rc is None else ""
                    print(f"  [{number}/{len(chosen)}] {outcome}{note}: {rel}:{line}: {what}", flush=True)
                    if outcome == "survived":
                        print(f"SURVIVED {rel}:{line}: {what}", flush=True)
            finally:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(src)
                # The next file's programs are built from the unchanged one.
                if env is not None:
                    run(build_cmd, tree, None, os.path.join(logs, f"{os.path.basename(rel)}.restored.log"))
            print(f"{rel}: {counts['killed']} killed, {counts['survived']} survived, "
                  f"{counts['not built']} not built", flush=True)
            for key in total:
                total[key] += counts[key]
    finally:
        if windows is not None:
            windows.stop_wine()
    if not args.scratch:
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"mutants: {total['killed']} killed, {total['survived']} survived, {total['not built']} not built")
    return 0


if __name__ == "__main__":
    sys.exit(main())
