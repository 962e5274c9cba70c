#!/usr/bin/env python3
"""Holds the guide's index of messages to the sources.

"Указатель сообщений" in docs/README.ru.md lists every "Error: ..." line and
every debug record by its fixed pieces ("…" where the user's line has its
own text). This check reads the texts where the sources make them:

- in src/: every ConfigLoadError and YamlWriteError (the run ends with it as
  an "Error: " line), every record LOG_DEBUG writes, main's own "Error: "
  lines, and every fixed text of an IoError (IoError::fixed);
- in libyaml's scanner, parser and reader (build/deps/libyaml/src): every
  problem text handed to the functions that set an error.

A text built from pieces is matched by its fixed pieces: each piece that is
not a string literal must be listed in HOLES below with what it stands for,
and a site this check cannot read fails it. Each message must match an index
entry or be listed in UNREACHABLE with the reason; each index entry must be
a line some message can give. A fixed IoError text must stand in an entry,
or in a quoted "message:" line of the index, as a debug description shows it.

Prints one line per fault (where the message is made, what is missing) and
exits with 1 when there is any. Usage:
    message_index_test.py <source root> [<libyaml source folder>]
    message_index_test.py --self-test
"""
import os
import re
import sys

ELLIPSIS = "…"
WILD = None  # a piece of a template whose text varies

# ---------------------------------------------------------------------------
# What the sources' pieces stand for.

VALUE = ("value",)  # a path, a number, a name, what a value holds


def param(function, index):
    """A parameter of a function that builds messages: its calls supply it."""
    return ("param", function, index)


def returns(function):
    """The texts a function of the same file returns."""
    return ("returns", function)


LIBYAML = ("libyaml",)  # the problem libyaml names
# The reason decoding gives, and the parse error of a file that holds nothing.
DECODING = ("decoding",)


def carries(what):
    """A text made elsewhere and checked there; here it can be any of its forms."""
    return ("carries", what)


def unshown(why):
    """A text that never reaches the user."""
    return ("unshown", why)


HOLES = {
    "src/config/yaml_reader.cpp": {
        "std::to_string(documents_)": VALUE,
        "*file_": VALUE,
        "std::string(problem)": param("error_at", 0),
        "std::to_string(mark.line+1)": VALUE,
        "std::to_string(mark.column+1)": VALUE,
        "parser.problem": LIBYAML,
        "nesting_problem()": returns("nesting_problem"),
        "std::to_string(MAX_NESTING)": VALUE,
        "std::string(file_name)": VALUE,
    },
    "src/config/decode.cpp": {
        "std::string(found)": param("wrong_kind", 0),
        "std::string(expected)": param("wrong_kind", 1),
        "grave(key)": VALUE,
        "std::string(value.file_name())": VALUE,
        "*unusable_kind(value)": VALUE,
        "text::quoted_escaping_quotes_only(word)": VALUE,
        "found": VALUE,
        "grave(name)": VALUE,
    },
    "src/config/read_config_file.cpp": {
        "what": param("refusal", 1),
        "path": VALUE,
        "name": VALUE,
        "files.account_name(*who)": VALUE,
        "std::to_string(object.names)": VALUE,
        "std::to_string(CONFIG_SIZE_LIMIT/(1024*1024))": VALUE,
        "std::string(CONFIG_PATH)": VALUE,
        "error_text(security.error())": carries("io"),
        "error_text(*none->opening)": carries("io"),
        "error_text(*error)": carries("io"),
    },
    "src/config/store.cpp": {
        "text.error().message": carries("writer"),
        "debug_description(folder)": carries("outcome"),
        "debug_description(written)": carries("outcome"),
        "BACKUP_FILE": VALUE,
        "NEW_FILE": VALUE,
        "own": VALUE,
        "debug_description(cleared.error())": carries("failure"),
        "debug_description(file.error())": carries("failure"),
        "debug_description(outcome.error())": carries("failure"),
        "config.error().message": DECODING,
        "error_text(removed.error())": carries("io"),
        "error_text(started.error())": carries("io"),
        "debug_description(*started)": carries("process"),
    },
    "src/win/security_info.cpp": {
        "part": param("unreadable", 0),
        "name": VALUE,  # which entry of the access list
        "std::to_string(header.AceType)": VALUE,
    },
    "src/config/store_win.cpp": {
        "name": VALUE,
        "unguarded": VALUE,  # the step that goes on without the lock: loading, resetting
        "error_text(failure)": carries("io"),
    },
    "src/config/yaml_writer.cpp": {
        "emitter_->problem": unshown(
            "the writer hands libyaml's emitter one fixed layout of events, in order, "
            "with texts it has checked; the emitter names a problem only for events "
            "out of order or malformed ones"),
    },
    "src/handoff/editor_launch.cpp": {
        "debug_description(*editor)": carries("process"),
        "error_text(editor.error())": carries("io"),
        "debug_description(*fallback)": carries("process"),
        "debug_description(fallback.error())": carries("failure"),
    },
    "src/main.cpp": {
        "loaded.error().message": carries("load"),
    },
}

# Where the sources make messages, and the head of the line each becomes: a
# load error (and the writer's, which the store passes on as one) ends the
# run as main's "Error: " line; a debug record is shown with its level.
ERROR_HEAD = "Error: "
DEBUG_HEAD = "[DEBUG varnelo] "
MADE_BY = {"ConfigLoadError": ERROR_HEAD, "YamlWriteError": ERROR_HEAD, "LOG_DEBUG": DEBUG_HEAD}

# A file of nothing but spaces, tabs, line ends and NUL bytes is deleted, not
# kept, and the parse error it gave is its debug reason: a NUL byte is a
# control character, and a tab where a token would start cannot start one.
HOLDS_NOTHING_PROBLEMS = ["control characters are not allowed",
                          "found character that cannot start any token"]

# How a text made elsewhere shows where it is carried: an IoError as
# error_text writes it (a system message and its code, or a fixed text); a
# debug description by its first line, of a step's outcome, of an IoError,
# of a started program; a load error or a writer's error as its own sites
# make it.
OS_ERROR_FORM = [WILD, " (os error ", WILD, ")"]
DESCRIPTION_FIRST_LINES = {"outcome": ["Ok(", "Err("], "failure": ["Os {", "Error {"],
                           "process": ["Child {"]}
# The slots whose every form shows at every place that carries one (a step
# succeeds or fails; a failed start is a system error or a fixed one), so
# each form there asks for its entry.
EVERY_FORM_SHOWS = {"decoding", "outcome", "failure", "process"}

# Texts that never reach the user, by the text as the sources make it ("…"
# for the pieces that vary), each with the reason.
UNREACHABLE = {
    # libyaml's reader: the text is checked to be UTF-8 and handed over as
    # UTF-8 before libyaml reads it, and it is at most 4 MiB.
    "input error": "the text is handed to libyaml as a string, which it never fails to read",
    "invalid leading UTF-8 octet": "the text is checked to be UTF-8 before it is parsed",
    "incomplete UTF-8 octet sequence": "the text is checked to be UTF-8 before it is parsed",
    "invalid trailing UTF-8 octet": "the text is checked to be UTF-8 before it is parsed",
    "invalid length of a UTF-8 sequence":
        "the text is checked to be UTF-8 (no overlong forms) before it is parsed",
    "invalid Unicode character":
        "the text is checked to be UTF-8 (no surrogates, nothing past U+10FFFF) first",
    "incomplete UTF-16 character": "the parser is told the text is UTF-8",
    "unexpected low surrogate area": "the parser is told the text is UTF-8",
    "incomplete UTF-16 surrogate pair": "the parser is told the text is UTF-8",
    "expected low surrogate area": "the parser is told the text is UTF-8",
    "input is too long": "a file over 4 MiB is refused before it is parsed",
    # libyaml's parser.
    "did not find expected <stream-start>": "the scanner's first token is always the stream start",
    # The reader's own.
    "cannot parse the YAML text at line … column … in …":
        "libyaml names the problem of every error but a memory error",
    # IoError texts whose callers show nothing of them.
    "a login name without a buffer": "a login name that cannot be read gives unknown, silently",
    "no length for the login name": "a login name that cannot be read gives unknown, silently",
    "the login name is not valid UTF-16": "a login name that cannot be read gives unknown, silently",
    "no stream": "a console write that fails has nowhere to be told",
    "WriteFile failed": "a console write that fails has nowhere to be told",
    "WriteConsoleW failed": "a console write that fails has nowhere to be told",
    "the console ignores virtual-terminal processing":
        "the log falls back to the console's own colours, silently",
    "the account's name kept growing":
        "an account whose name cannot be read is named by its SID, silently",
    "the text kept growing":
        "every caller of the growing read takes a failure as no value (no current folder, "
        "no variable, no final path) and shows nothing",
    "batch file arguments are invalid":
        "the argument is the path of a file found in output_path (or the configuration "
        "file's own), and no Windows path holds a line end: no file is found in such a folder",
}


# ---------------------------------------------------------------------------
# Reading C and C++ sources: tokens with their lines, no comments, no
# preprocessor lines.

class Fault(Exception):
    pass


STRING_PREFIX = re.compile(r'(u8|u|U|L)?(R)?"')
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "'": "'",
           "a": "\a", "b": "\b", "f": "\f", "v": "\v", "?": "?"}


class Token:
    def __init__(self, kind, text, line, value=None):
        self.kind, self.text, self.line, self.value = kind, text, line, value

    def __repr__(self):
        return f"{self.kind}:{self.text}"


def unescape(body, where):
    out, i = [], 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        nxt = body[i + 1]
        if nxt == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(chr(int(m.group(0), 16)))
            i += 2 + len(m.group(0))
        elif nxt in "01234567" and re.match(r"[0-7]{2,3}", body[i + 1:]):
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(chr(int(m.group(0), 8)))
            i += 1 + len(m.group(0))
        elif nxt in ESCAPES:
            out.append(ESCAPES[nxt])
            i += 2
        else:
            raise Fault(f"{where}: an escape this check does not know: \\{nxt}")
    return "".join(out)


def tokenize(text, shown):
    tokens, i, line, n = [], 0, 1, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
            at_line_start = True
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if at_line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    line += 1
                    i += 1
                i += 1
            continue
        at_line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                raise Fault(f"{shown}:{line}: a comment that does not end")
            line += text.count("\n", i, end)
            i = end + 2
            continue
        m = STRING_PREFIX.match(text, i)
        if m and (m.start() == i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            start_line = line
            if m.group(2):  # a raw string: R"delim( ... )delim"
                open_paren = text.index("(", m.end())
                delim = text[m.end():open_paren]
                end = text.index(")" + delim + '"', open_paren)
                value = text[open_paren + 1:end]
                line += value.count("\n")
                i = end + len(delim) + 2
            else:
                j = m.end()
                while text[j] != '"':
                    if text[j] == "\n":
                        raise Fault(f"{shown}:{line}: a string literal that does not end")
                    j += 2 if text[j] == "\\" else 1
                value = unescape(text[m.end():j], f"{shown}:{line}")
                i = j + 1
            tokens.append(Token("string", text[m.start():i], start_line, value))
            continue
        if c == "'":
            j = i + 1
            while text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            tokens.append(Token("char", text[i:j + 1], line))
            i = j + 1
            continue
        if c.isalpha() or c == "_":
            j = i
            while j < n and (text[j].isalnum() or text[j] == "_"):
                j += 1
            tokens.append(Token("word", text[i:j], line))
            i = j
            continue
        if c.isdigit():
            j = i
            while j < n and (text[j].isalnum() or text[j] in "._'"):
                j += 1
            tokens.append(Token("number", text[i:j], line))
            i = j
            continue
        for op in ("::", "->", "&&", "||", "==", "!=", "<=", ">=", "+=", "<<"):
            if text.startswith(op, i):
                tokens.append(Token("punct", op, line))
                i += len(op)
                break
        else:
            tokens.append(Token("punct", c, line))
            i += 1
    return tokens


OPENERS = {"(": ")", "[": "]", "{": "}"}


def closing(tokens, at, shown):
    """The index of the bracket that closes the one at `at`."""
    stack = []
    for k in range(at, len(tokens)):
        t = tokens[k].text if tokens[k].kind == "punct" else None
        if t in OPENERS:
            stack.append(OPENERS[t])
        elif t in (")", "]", "}"):
            if not stack or stack.pop() != t:
                raise Fault(f"{shown}:{tokens[k].line}: brackets that do not pair")
            if not stack:
                return k
    raise Fault(f"{shown}:{tokens[at].line}: a bracket that does not close")


def split_top(tokens, separator):
    """Splits a token list at a punctuation mark outside all brackets."""
    parts, depth, current = [], 0, []
    for t in tokens:
        if t.kind == "punct" and t.text in OPENERS:
            depth += 1
        elif t.kind == "punct" and t.text in (")", "]", "}"):
            depth -= 1
        if depth == 0 and t.kind == "punct" and t.text == separator:
            parts.append(current)
            current = []
        else:
            current.append(t)
    parts.append(current)
    return parts


def arguments(tokens, open_at, shown):
    close = closing(tokens, open_at, shown)
    inner = tokens[open_at + 1:close]
    return ([] if not inner else split_top(inner, ",")), close


def source_text(tokens):
    """The expression as written, without spaces but between two words."""
    out = ""
    for t in tokens:
        if out and t.kind in ("word", "number") and (out[-1].isalnum() or out[-1] == "_"):
            out += " "
        out += t.text
    return out


# ---------------------------------------------------------------------------
# Messages: a template is a list of pieces, each a text, WILD, or a Slot
# where a text made elsewhere is carried.

class Slot:
    def __init__(self, what):
        self.what = what


def plain(pieces):
    """The pieces with every slot taken as text that varies."""
    return normalised([WILD if isinstance(p, Slot) else p for p in pieces])


def normalised(pieces):
    out = []
    for p in pieces:
        if p is WILD and out and out[-1] is WILD:
            continue
        if isinstance(p, str):
            if not p:
                continue
            if out and isinstance(out[-1], str):
                out[-1] += p
                continue
        out.append(p)
    return out


def shown(pieces):
    return "".join(p if isinstance(p, str) else ELLIPSIS for p in plain(pieces))


class Message:
    def __init__(self, head, pieces, where, notes):
        self.head, self.pieces, self.where, self.notes = head, normalised(pieces), where, notes

    def key(self):
        return shown(self.pieces)

    def libyaml(self):
        """The libyaml problem the message names, and where libyaml sets it."""
        return next(((n[1], n[2]) for n in self.notes if n[0] == "libyaml"), (None, None))


class Sources:
    """The message sites of src/ and what their pieces stand for."""

    def __init__(self, root, holes, libyaml_problems):
        self.template_starts = {}  # a fixed text built from pieces -> its first literal
        self.holes, self.libyaml_problems = holes, libyaml_problems
        self.tokens = {}
        self.used_holes = set()
        for folder, _, files in sorted(os.walk(os.path.join(root, "src"))):
            for name in sorted(files):
                if name.endswith((".cpp", ".hpp", ".h")):
                    path = os.path.join(folder, name)
                    shown_path = os.path.relpath(path, root).replace(os.sep, "/")
                    with open(path, encoding="utf-8") as f:
                        self.tokens[shown_path] = tokenize(f.read(), shown_path)

    # -- reading one expression ------------------------------------------

    def alternatives(self, shown_path, tokens, call=None):
        """Every way the expression's text can come out, as (pieces, notes)."""
        where = f"{shown_path}:{tokens[0].line}" if tokens else shown_path
        if not tokens:
            raise Fault(f"{where}: an empty expression where a message was expected")
        question = split_top(tokens, "?")
        if len(question) == 2:  # a choice: c ? a : b
            branches = split_top(question[1], ":")
            if len(branches) != 2:
                raise Fault(f"{where}: a choice this check cannot read: {source_text(tokens)}")
            return (self.alternatives(shown_path, branches[0], call) +
                    self.alternatives(shown_path, branches[1], call))
        if len(question) > 2:
            raise Fault(f"{where}: choices this check cannot read: {source_text(tokens)}")
        results = [([], [])]
        for operand in split_top(tokens, "+"):
            options = self.operand(shown_path, operand, call)
            results = [(p + q, m + n) for p, m in results for q, n in options]
        return results

    def operand(self, shown_path, tokens, call):
        where = f"{shown_path}:{tokens[0].line}" if tokens else shown_path
        if not tokens:
            raise Fault(f"{where}: a message built in a way this check cannot read")
        if all(t.kind == "string" for t in tokens):
            return [(["".join(t.value for t in tokens)], [])]
        text = source_text(tokens)
        if len(tokens) == 6 and text.startswith("std::string(") and tokens[4].kind == "string":
            return [([tokens[4].value], [])]  # a literal made a std::string
        if tokens[0].text == "(" and closing(tokens, 0, shown_path) == len(tokens) - 1:
            return self.alternatives(shown_path, tokens[1:-1], call)
        known = self.holes.get(shown_path, {})
        if text not in known:
            raise Fault(f"{where}: the message piece `{text}` is not known to this check: "
                        f"say in HOLES of {THIS} what it stands for")
        self.used_holes.add((shown_path, text))
        kind = known[text]
        if kind == VALUE:
            return [([WILD], [])]
        if kind[0] == "param":
            if call is None or call[0] != kind[1]:
                raise Fault(f"{where}: `{text}` is a parameter of {kind[1]}, met outside it")
            _, args, call_path = call
            if kind[2] >= len(args):
                raise Fault(f"{where}: a call of {kind[1]} without argument {kind[2]}")
            return self.alternatives(call_path, args[kind[2]])
        if kind[0] == "returns":
            return self.returned(shown_path, kind[1])
        if kind == LIBYAML:
            return [([problem], [("libyaml", problem, at)]) for problem, at in self.libyaml_problems]
        if kind == DECODING:
            return [([Slot("decoding")], [])]
        if kind[0] == "carries":
            return [([Slot(kind[1])], [])]
        if kind[0] == "unshown":
            return [([WILD], [("unshown", kind[1])])]
        raise Fault(f"{where}: HOLES gives `{text}` a kind this check does not know")

    def returned(self, shown_path, function):
        tokens = self.tokens[shown_path]
        for k, t in enumerate(tokens):
            if t.text != function or k + 1 >= len(tokens) or tokens[k + 1].text != "(" \
                    or not is_definition(tokens, k):
                continue
            _, close = arguments(tokens, k + 1, shown_path)
            body = next(j for j in range(close, len(tokens)) if tokens[j].text in ("{", ";"))
            if tokens[body].text == ";":
                continue  # a declaration
            end = closing(tokens, body, shown_path)
            results = []
            for j in range(body, end):
                if tokens[j].text == "return":
                    stop = next(s for s in range(j, end) if tokens[s].text == ";")
                    results += self.alternatives(shown_path, tokens[j + 1:stop])
            if not results:
                raise Fault(f"{shown_path}:{t.line}: {function} returns no text this check reads")
            return results
        raise Fault(f"{shown_path}: no definition of {function}, which HOLES names")

    # -- the sites -----------------------------------------------------------

    def messages(self):
        """Every message of src/ and every fixed IoError text with where it is made."""
        made, fixed = [], []
        builders = {kind[1] for holes in self.holes.values() for kind in holes.values()
                    if kind[0] == "param"}
        for shown_path, tokens in self.tokens.items():
            for k, t in enumerate(tokens):
                where = f"{shown_path}:{t.line}"
                nxt = tokens[k + 1].text if k + 1 < len(tokens) else ""
                prev = tokens[k - 1].text if k > 0 else ""
                if t.kind == "string" and t.value.startswith(ERROR_HEAD):
                    made += self.error_line(shown_path, tokens, k)
                if t.kind != "word":
                    continue
                if t.text in ("ConfigLoadError", "YamlWriteError"):
                    if prev in ("struct", "class"):
                        continue
                    if nxt == "(":
                        raise Fault(f"{where}: a {t.text} made in a form this check does not read")
                    if nxt == "{":
                        made += self.site(shown_path, tokens, k + 1, MADE_BY[t.text], builders)
                elif t.text == "LOG_DEBUG" and nxt == "(":
                    made += self.site(shown_path, tokens, k + 1, DEBUG_HEAD, builders)
                elif t.text == "fixed" and prev == "::" and k > 1 and tokens[k - 2].text == "IoError":
                    if nxt != "(" or is_definition(tokens, k - 2):
                        continue
                    args, _ = arguments(tokens, k + 1, shown_path)
                    if len(args) != 2 or not args[1]:
                        raise Fault(f"{where}: an IoError's fixed text this check cannot read")
                    if all(a.kind == "string" for a in args[1]):
                        fixed.append(("".join(a.value for a in args[1]), where))
                        continue
                    # Built from pieces: each way it can come out, its
                    # varying parts as "…", like a message's; it stands in
                    # the index by the literal it begins with.
                    if args[1][0].kind != "string":
                        raise Fault(f"{where}: an IoError's fixed text that begins with no text")
                    for m in self.site(shown_path, tokens, k + 1, "", builders, argument=1):
                        template = tuple(plain(m.pieces))
                        self.template_starts[template] = args[1][0].value
                        fixed.append((template, m.where))
        return made, fixed

    def site(self, shown_path, tokens, open_at, head, builders, argument=0):
        args, _ = arguments(tokens, open_at, shown_path)
        where = f"{shown_path}:{tokens[open_at].line}"
        if len(args) != argument + 1:
            raise Fault(f"{where}: a message of {len(args)} parts, which this check cannot read")
        args = args[argument:]
        function = enclosing_function(tokens, open_at - 1)
        if function not in builders:
            return [Message(head, pieces, where, notes)
                    for pieces, notes in self.alternatives(shown_path, args[0])]
        # Built from its parameters: a message for each call.
        out = []
        for k, t in enumerate(tokens):
            if t.text == function and k + 1 < len(tokens) and tokens[k + 1].text == "(" \
                    and not is_definition(tokens, k):
                call_args, _ = arguments(tokens, k + 1, shown_path)
                for pieces, notes in self.alternatives(shown_path, args[0],
                                                       (function, call_args, shown_path)):
                    out.append(Message(head, pieces, f"{shown_path}:{t.line}", notes))
        if not out:
            raise Fault(f"{where}: {function} builds messages but is never called")
        return out

    def error_line(self, shown_path, tokens, k):
        """main's own "Error: " lines, written out whole."""
        where = f"{shown_path}:{tokens[k].line}"
        if k < 2 or tokens[k - 1].text != "(" or tokens[k - 2].text != "write_stderr":
            raise Fault(f"{where}: a line begun with {ERROR_HEAD!r} that this check does not read")
        args, _ = arguments(tokens, k - 1, shown_path)
        out = []
        for pieces, notes in self.alternatives(shown_path, args[0]):
            pieces = normalised(pieces)
            if not isinstance(pieces[-1], str) or not pieces[-1].endswith("\n"):
                raise Fault(f"{where}: an {ERROR_HEAD!r} line that does not end its line")
            pieces[0] = pieces[0][len(ERROR_HEAD):]
            pieces[-1] = pieces[-1][:-1]
            out.append(Message(ERROR_HEAD, pieces, where, notes))
        return out

    def unused_holes(self):
        return [(path, text) for path, holes in self.holes.items() for text in holes
                if (path, text) not in self.used_holes]


CONTROL_WORDS = ("if", "for", "while", "switch", "catch")


def is_definition(tokens, k):
    """Whether the name at k is being defined or declared, not called."""
    if k == 0:
        return True
    prev = tokens[k - 1]
    if prev.kind == "word":
        return prev.text not in ("return", "else", "case", "throw")
    return prev.text in (">", "*", "&")


def enclosing_function(tokens, at):
    """The name of the function whose body holds the token at `at`."""
    depth = 0
    for k in range(at, -1, -1):
        t = tokens[k]
        if t.kind != "punct":
            continue
        if t.text == "}":
            depth += 1
            continue
        if t.text != "{":
            continue
        if depth:
            depth -= 1
            continue
        # An enclosing block: a function's body when a parameter list closes
        # before it (after const or override, if any).
        j = k - 1
        while j >= 0 and tokens[j].kind == "word" and tokens[j].text in ("const", "override",
                                                                        "noexcept"):
            j -= 1
        if j < 0 or tokens[j].text != ")":
            continue
        nesting = 0
        for m in range(j, -1, -1):
            if tokens[m].text == ")":
                nesting += 1
            elif tokens[m].text == "(":
                nesting -= 1
                if nesting == 0:
                    name = tokens[m - 1] if m > 0 else None
                    if name is not None and name.kind == "word" and name.text not in CONTROL_WORDS:
                        return name.text
                    break
    return None


# ---------------------------------------------------------------------------
# libyaml's problem texts.

LIBYAML_FILES = ("scanner.c", "parser.c", "reader.c")
# The functions that set an error, and which argument is the problem.
LIBYAML_SETTERS = {"yaml_parser_set_scanner_error": 3, "yaml_parser_set_parser_error": 1,
                   "yaml_parser_set_parser_error_context": 3, "yaml_parser_set_reader_error": 1}


def libyaml_problems(folder, shown_root):
    problems = []
    for name in LIBYAML_FILES:
        path = os.path.join(folder, name)
        shown = os.path.relpath(path, shown_root).replace(os.sep, "/")
        with open(path, encoding="utf-8", errors="replace") as f:
            tokens = tokenize(f.read(), shown)
        for k, t in enumerate(tokens):
            where = f"{shown}:{t.line}"
            if t.kind == "word" and t.text == "problem" and tokens[k - 1].text == "->" \
                    and tokens[k + 1].text == "=":
                if tokens[k + 2].kind == "string" or tokens[k + 2].text != "problem":
                    raise Fault(f"{where}: a problem set other than through its setter")
            if t.kind != "word" or t.text not in LIBYAML_SETTERS or tokens[k + 1].text != "(":
                continue
            args, _ = arguments(tokens, k + 1, shown)
            first = source_text(args[0]) if args else ""
            if first.startswith("yaml_parser_t"):
                continue  # the setter declared or defined
            if first != "parser":
                raise Fault(f"{where}: a call of {t.text} that this check cannot read")
            problem = args[LIBYAML_SETTERS[t.text]]
            if not problem or not all(a.kind == "string" for a in problem):
                raise Fault(f"{where}: a problem that is not a string literal")
            problems.append(("".join(a.value for a in problem), where))
    if not problems:
        raise Fault(f"{folder}: no problem texts found in libyaml's sources")
    return problems


# ---------------------------------------------------------------------------
# The guide's index.

def index_of(guide_text):
    """The entries (with their lines) and the quoted "message:" lines of the index."""
    start = guide_text.find("Указатель сообщений\n-------------------\n")
    if start < 0:
        raise Fault("docs/README.ru.md: no section \"Указатель сообщений\"")
    end = guide_text.find("\n\n\n", start)
    first_line = guide_text.count("\n", 0, start) + 1
    entries, quoted = [], []
    for number, line in enumerate(guide_text[start:end].split("\n"), first_line):
        if line.endswith("\r"):
            continue
        if line.startswith("    " + ERROR_HEAD) or line.startswith("    " + DEBUG_HEAD):
            entries.append((line[4:], number))
        elif line.strip().startswith('message: "') and line.strip().endswith('",'):
            quoted.append((line.strip()[len("message: "):-1], number))
    return entries, quoted


def entry_pieces(entry):
    return normalised([p for part in entry.split(ELLIPSIS) for p in (part, WILD)][:-1])


def compatible(entry, line):
    """Whether some text matches both an entry and a line of the sources
    (each a list of texts and WILD). The entry's "…" takes anything; the
    entry's own text may stand for a part of the line that varies (a number,
    a path) only where it goes on from text the two share, as in
    "… (os error 5)" for a system message's code, never on its own after a
    "…": else a file name at a line's end would take any entry's ending."""

    def chars(pieces):
        out = []
        for p in normalised(pieces):
            out.extend([WILD] if p is WILD else list(p))
        return out

    x, y = chars(entry), chars(line)
    # can[i][j][mode]: what is left of x from i and of y from j can match one
    # text; mode says what came just before: shared text (0), the entry's
    # text in a varying part of the line (1), anything else (2).
    MODES = 3
    can = [[[False] * MODES for _ in range(len(y) + 2)] for _ in range(len(x) + 2)]
    for mode in range(MODES):
        can[len(x)][len(y)][mode] = True
    for i in range(len(x), -1, -1):
        for j in range(len(y), -1, -1):
            if i == len(x) and j == len(y):
                continue
            xi = x[i] if i < len(x) else ""
            yj = y[j] if j < len(y) else ""
            for mode in range(MODES):
                if xi is WILD:
                    ok = can[i + 1][j][2] or (j < len(y) and can[i][j + 1][2])
                elif yj is WILD:
                    ok = can[i][j + 1][mode] or (i < len(x) and mode in (0, 1) and
                                                 can[i + 1][j][1])
                else:
                    ok = i < len(x) and j < len(y) and xi == yj and can[i + 1][j + 1][0]
                can[i][j][mode] = ok
    return can[0][0][0]


def opens_with_a_value(pieces):
    """Whether the text after the line's head starts with a part that varies."""
    pieces = normalised(pieces)
    return pieces[0] in (ERROR_HEAD, DEBUG_HEAD) and len(pieces) > 1 and pieces[1] is WILD


def covers(entry, line):
    """Whether an index entry is the one for a line the sources can give. An
    entry that opens with "…" stands for texts carried from elsewhere (a
    system message), so it serves only lines that open with one, and such a
    line only entries that do."""
    pieces = entry_pieces(entry)
    if opens_with_a_value(pieces) != opens_with_a_value(line):
        return False
    line = normalised(line)
    # Two lines that start differently never meet; this spares most pairs the full match.
    a, b = pieces[0], line[0]
    if isinstance(a, str) and isinstance(b, str) and not (a.startswith(b) or b.startswith(a)):
        return False
    return compatible(pieces, line)


def quoted(text):
    """A fixed text as a debug description's message: line shows it."""
    if any(ord(c) < 0x20 or ord(c) == 0x7F for c in text):
        raise Fault(f"a fixed text with a control character: {text!r}")
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def expand(pieces, forms):
    """Every text the pieces can give with each slot filled by one of its
    forms, each with where its form is made (None: here, or nowhere read)."""
    results = [([], None)]
    for p in pieces:
        options = forms[p.what] if isinstance(p, Slot) else [([p], None)]
        results = [(r + o, w or v) for r, w in results for o, v in options]
    return [(plain(r), w) for r, w in results]


# ---------------------------------------------------------------------------
# The check.

THIS = "tests/host/message_index_test.py"


def check(root, libyaml_folder, guide_text, holes=HOLES, unreachable=UNREACHABLE):
    faults = []
    sources = Sources(root, holes, libyaml_problems(libyaml_folder, root))
    made, fixed = sources.messages()
    entries, message_lines = index_of(guide_text)
    if not entries:
        raise Fault("docs/README.ru.md: the index lists no entries")
    # A fixed text is a literal, or a template of pieces ("…" where it varies).
    fixed_texts = sorted({text for text, _ in fixed if isinstance(text, str)})
    fixed_templates = sorted({text for text, _ in fixed if not isinstance(text, str)},
                             key=shown)

    shown_messages = [m for m in made if not any(n[0] == "unshown" for n in m.notes)]

    def reachable(m):
        problem, _ = m.libyaml()
        return problem not in unreachable and m.key() not in unreachable

    def from_file(path):
        return [m for m in shown_messages if m.where.startswith(path + ":") and reachable(m)]

    carries_decoding = any(isinstance(p, Slot) and p.what == "decoding"
                           for m in shown_messages for p in m.pieces)
    holds_nothing = []
    for problem in HOLDS_NOTHING_PROBLEMS if carries_decoding else []:
        found = [m for m in shown_messages if m.libyaml()[0] == problem]
        if not found:
            raise Fault(f"{THIS}: HOLDS_NOTHING_PROBLEMS names {problem!r}, which libyaml "
                        "does not make")
        holds_nothing += found
    # What a slot can carry: an IoError as error_text writes it, a debug
    # description by its first line, a load error, a writer's error, a
    # decoding reason.
    # Each form with where it is made, when that is in the sources read here.
    def made_forms(messages):
        return [(plain(m.pieces), m.libyaml()[1] or m.where) for m in messages]

    forms = {
        "io": [(OS_ERROR_FORM, None)] + [([t], None) for t in fixed_texts] +
              [(list(t), None) for t in fixed_templates],
        "writer": made_forms(from_file("src/config/yaml_writer.cpp")),
        "decoding": made_forms(from_file("src/config/decode.cpp") + holds_nothing),
    }
    for kind, lines in DESCRIPTION_FIRST_LINES.items():
        forms[kind] = [([line, WILD], None) for line in lines]
    # A load error is any of the load errors, with what they carry filled in.
    forms["load"] = [(line, m.where) for m in shown_messages if m.head == ERROR_HEAD and
                     not any(isinstance(p, Slot) and p.what == "load" for p in m.pieces)
                     for line, _ in expand(m.pieces, forms)]
    # Where only some form shows, none is asked for: it stands for text that varies.
    shown_forms = {kind: (f if kind in EVERY_FORM_SHOWS else [([WILD], None)])
                   for kind, f in forms.items()}

    required = {}  # (head, text as shown) -> (pieces, where)
    possible = []  # every line a message can give, as [head] + pieces
    for m in shown_messages:
        if not reachable(m):
            continue
        _, libyaml_at = m.libyaml()
        for line, origin in expand(m.pieces, shown_forms):
            # A message that is only a text carried from elsewhere has nothing
            # of its own to list: what it carries is checked where it is made.
            if line != [WILD]:
                required.setdefault((m.head, shown(line)), (line, origin or libyaml_at or m.where))
        possible += [[m.head] + line for line, _ in expand(m.pieces, forms)]

    def listed(line):
        return any(covers(e, line) for e, _ in entries)

    for (head, key), (pieces, where) in required.items():
        if not listed([head] + pieces):
            faults.append(f"{where}: the index lists no entry for: {head}{key}")

    quoted_lines = {q for q, _ in message_lines}
    for text, where in fixed:
        if not isinstance(text, str):
            if shown(text) in unreachable:
                continue
            text = sources.template_starts[text]
        elif text in unreachable:
            continue
        in_entry = any(text in piece for e, _ in entries for piece in entry_pieces(e)
                       if piece is not WILD)
        if not in_entry and quoted(text) not in quoted_lines:
            faults.append(f"{where}: the index shows nowhere the fixed text: {text} "
                          f"(in an entry, or on a line message: {quoted(text)},)")

    # Every entry is a line some message gives.
    for entry, number in entries:
        if not any(covers(entry, line) for line in possible):
            faults.append(f"docs/README.ru.md:{number}: no message of the sources gives the "
                          f"index entry: {entry}")
    all_quoted = {quoted(t) for t in fixed_texts}
    for text, number in message_lines:
        if text not in all_quoted:
            faults.append(f"docs/README.ru.md:{number}: no fixed text of the sources is "
                          f"message: {text}")

    # The check's own lists stay true to the sources and the guide.
    keys = {m.key() for m in made} | set(fixed_texts) | {shown(t) for t in fixed_templates} | \
        {p for p, _ in sources.libyaml_problems}
    for text in sorted(set(unreachable) - keys):
        faults.append(f"{THIS}: UNREACHABLE lists {text!r}, which the sources do not make")
    for path, text in sources.unused_holes():
        faults.append(f"{THIS}: HOLES lists `{text}` for {path}, where no message has it")
    for text in sorted(unreachable):
        first = entry_pieces(text)[0]
        for entry, number in entries:
            body = entry.split(" ", 1)[1] if entry.startswith(ERROR_HEAD) else \
                entry[len(DEBUG_HEAD):]
            if body.startswith(first) and not body[len(first):len(first) + 1].isalpha():
                faults.append(f"docs/README.ru.md:{number}: the index explains {entry}, "
                              f"which {THIS} lists as unreachable")
        if quoted(text) in quoted_lines:
            faults.append(f"docs/README.ru.md: the index quotes {quoted(text)}, which {THIS} "
                          "lists as unreachable")
    return faults


# ---------------------------------------------------------------------------
# Checks of the check itself: the reading and matching the index rests on.

SELF_GUIDE = ("Указатель сообщений\n-------------------\n\n"
              "    Error: made … here\n  why\n\n"
              "    [DEBUG varnelo] said\n  why\n\n"
              "        message: \"fixed\",\n\n\n")
SELF_LIBYAML = ("static int yaml_parser_set_parser_error(yaml_parser_t *parser, "
                "const char *problem, yaml_mark_t m) { parser->problem = problem; return 0; }\n"
                "int f(yaml_parser_t *parser) {\n"
                "    return yaml_parser_set_parser_error(parser, \"bad\", m);\n}\n")
SELF_GOOD = ('void f() { ConfigLoadError{"made " + path + " here"}; LOG_DEBUG("said");\n'
             ' IoError::fixed(ErrorKind::Other, "fixed"); }\n')

# name: (src/x.cpp, HOLES of it, UNREACHABLE, a piece of the fault expected, or None)
SELF_CASES = {
    "all listed": (SELF_GOOD, {"path": VALUE}, {}, None),
    "a piece not known": (SELF_GOOD, {}, {}, "`path` is not known"),
    "a message without an entry": (SELF_GOOD + 'void g() { LOG_DEBUG("unsaid"); }',
                                   {"path": VALUE}, {}, "entry for: [DEBUG varnelo] unsaid"),
    "a message listed as unreachable": (SELF_GOOD + 'void g() { LOG_DEBUG("unsaid"); }',
                                        {"path": VALUE}, {"unsaid": "never"}, None),
    "an entry no message gives": (SELF_GOOD.replace('LOG_DEBUG("said");', ""), {"path": VALUE},
                                  {}, "gives the index entry: [DEBUG varnelo] said"),
    "a fixed text shown nowhere": (SELF_GOOD + 'void g() { IoError::fixed(K, "loose"); }',
                                   {"path": VALUE}, {}, "nowhere the fixed text: loose"),
    "a fixed text not begun by a literal": (SELF_GOOD + 'void g() { IoError::fixed(K, t); }',
                                            {"path": VALUE}, {}, "begins with no text"),
    "a form not read": (SELF_GOOD + 'void g() { ConfigLoadError("x"); }', {"path": VALUE}, {},
                        "form this check does not read"),
    "a builder's calls": (SELF_GOOD + 'E b(std::string_view p) { if (p.empty()) { return '
                          'ConfigLoadError{std::string(p) + " here"}; } } void g() '
                          '{ b("made x"); b("gone"); }',
                          {"path": VALUE, "std::string(p)": param("b", 0)}, {},
                          "entry for: Error: gone here"),
    "a problem of libyaml": (SELF_GOOD + 'void g() { ConfigLoadError{parser.problem}; }',
                             {"path": VALUE, "parser.problem": LIBYAML}, {}, "entry for: Error: bad"),
    "a problem listed as unreachable": (SELF_GOOD + 'void g() { ConfigLoadError{parser.problem}; }',
                                        {"path": VALUE, "parser.problem": LIBYAML},
                                        {"bad": "never"}, None),
    "both branches of a choice": (SELF_GOOD + 'void g() { LOG_DEBUG(x ? "said" : "other"); }',
                                  {"path": VALUE}, {}, "entry for: [DEBUG varnelo] other"),
    "an unreachable text gone": (SELF_GOOD, {"path": VALUE}, {"ghost": "never"},
                                 "UNREACHABLE lists 'ghost'"),
    "an unreachable text explained": (SELF_GOOD, {"path": VALUE}, {"said": "never"},
                                      "explains [DEBUG varnelo] said"),
    "a hole no message has": (SELF_GOOD, {"path": VALUE, "gone": VALUE}, {},
                              "HOLES lists `gone`"),
    "each form of a step's outcome": (
        SELF_GOOD + 'void g() { LOG_DEBUG("step: " + debug_description(o)); }',
        {"path": VALUE, "debug_description(o)": carries("outcome")}, {},
        "entry for: [DEBUG varnelo] step: Err("),
    "an entry no carried text gives": (
        SELF_GOOD.replace('LOG_DEBUG("said");', 'LOG_DEBUG(error_text(e));'),
        {"path": VALUE, "error_text(e)": carries("io")}, {},
        "gives the index entry: [DEBUG varnelo] said"),
}


def self_test():
    import tempfile
    failures = []
    rows = [  # entry, line, whether some text matches both
        ("Error: a …", ["Error: a b"], True),
        ("Error: a …", ["Error: b a"], False),
        ("Error: … (os error 5)", ["Error: ", WILD, " (os error ", WILD, ")"], True),
        ("Error: … (os error 5)", ["Error: denied. (os error 50)"], False),
        ("Error: x … z", ["Error: x y"], False),
        ("Error: x … y", ["Error: x y"], False),
        ("Error: x …", ["Error: ", WILD], True),
        ("[DEBUG varnelo] file not exists", ["[DEBUG varnelo] file not exists yet"], False),
        ("[DEBUG varnelo] file not exists", ["[DEBUG varnelo] file not ", WILD], True),
        ("Error: found … at line …", ["Error: found x at line ", WILD, " column ", WILD], True),
        ("Error: found … at line …", ["Error: lost x at line ", WILD], False),
        # The entry's own text stands for a varying part only where it goes on
        # from text the two share.
        ("[DEBUG varnelo] moved to C:\\x.bak", ["[DEBUG varnelo] moved to ", WILD], True),
        ("Error: deeper than 256 levels at …", ["Error: deeper than ", WILD, " levels at ", WILD],
         True),
        ("[DEBUG varnelo] type: …, expected a list",
         ["[DEBUG varnelo] type: ", WILD, ", expected a text for ", WILD, " in ", WILD], False),
    ]
    for entry, line, want in rows:
        if compatible(entry_pieces(entry), line) != want:
            failures.append(f"compatible({entry!r}, {line!r}) is not {want}")
    os_error = ["Error: ", WILD, " (os error ", WILD, ")"]
    rows = [  # entry, line, whether the entry is the one for the line
        ("Error: … (os error 5)", os_error, True),
        ("Error: … (os error 5)", ["Error: found x at line ", WILD], False),
        ("Error: found x at line …", os_error, False),
        ("Error: found x at line …", ["Error: found x at line ", WILD, " column ", WILD], True),
        ("Error: found y at line …", ["Error: found x at line ", WILD], False),
    ]
    for entry, line, want in rows:
        if covers(entry, line) != want:
            failures.append(f"covers({entry!r}, {line!r}) is not {want}")
    for name, (code, holes, unreachable, fault) in SELF_CASES.items():
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "src"))
            os.makedirs(os.path.join(root, "yaml"))
            with open(os.path.join(root, "src", "x.cpp"), "w", encoding="utf-8") as f:
                f.write(code)
            for file in LIBYAML_FILES:
                with open(os.path.join(root, "yaml", file), "w", encoding="utf-8") as f:
                    f.write(SELF_LIBYAML if file == "parser.c" else "")
            try:
                found = check(root, os.path.join(root, "yaml"), SELF_GUIDE,
                              {"src/x.cpp": holes}, unreachable)
            except Fault as e:
                found = [str(e)]
            if fault is None and found:
                failures.append(f"{name}: faults {found!r}")
            elif fault is not None and not any(fault in f for f in found):
                failures.append(f"{name}: no fault naming {fault!r} in {found!r}")
    for line in failures:
        print(line)
    print(f"message index self-test: {len(failures)} failure(s)")
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) not in (2, 3):
        print(__doc__)
        return 2
    root = argv[1]
    libyaml_folder = (argv[2] if len(argv) == 3 else
                      os.path.join(root, "build", "deps", "libyaml", "src"))
    with open(os.path.join(root, "docs", "README.ru.md"), encoding="utf-8", newline="") as f:
        guide_text = f.read()
    try:
        faults = check(root, libyaml_folder, guide_text)
    except Fault as e:
        faults = [str(e)]
    for line in faults:
        print(line)
    print(f"message index: {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
