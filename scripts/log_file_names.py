#!/usr/bin/env python3
"""Finds log lines that put double quotes around a file name by hand.

Every log line names a file one way, ceng::QuotedFileName: a name holding a quote, a backslash
or a line end would otherwise break the line, and the fuzz seeds' check, which reads the names
between quotes, with it. This reads the sources' printf-style writes (a call "Write(" whose
first argument is a format string) and their string concatenations, and lists each "%s" or
"+ x +" between two double quotes whose value looks like a file: its expression names a file,
path, folder, picture and the like, or the words just before the quote do ("the image \"%s\"").
Exits 1 when it lists any, so that a hand-quoted name fails the tests.

    scripts/log_file_names.py          # the whole tree
    scripts/log_file_names.py FILE...  # only these files
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SOURCE_ROOTS = ["src", "vo", "mq", "platform", "Direct3D", "mySDL", "hgrd", "tools/levelrun"]

# What a value that is a file is called, in its expression or in the words before it.
FILE_WORDS = re.compile(
    r"file|path|folder|director|image|icon|picture|recording|level|font|sheet|url|copy|bundle|music|sound|effect|"
    r"thumbnail|resource",
    re.IGNORECASE)
# Parts of an expression that say nothing of what it holds.
PLAIN_WORDS = re.compile(r"\b(c_str|ceng|std|string|PrintableText|str|data|my|get|Get)\b")
# Values quoted for another reader than the log (a console line the game runs), which keep
# their own quoting: (file, the expression).
NOT_LOG_LINES = {
    ("src/quillo_full/subtaskswitch.cpp", "file"),
    ("src/quillo_full/flow/cquillomainmenutaskimpl.cpp", "file"),
    ("src/quillo_full/world/clevelconsole.cpp", "file"),
    ("src/ceng/tasks/task_sdl_mixer/task_audio_sdlmixer.cpp", "file"),
}

STRING = r'"(?:[^"\\\n]|\\.)*"'
CONVERSION = re.compile(r"%([-+ #0]*)(\*|\d+)?(?:\.(\*|\d+))?(hh|h|ll|l|z|j|t|L)?([diouxXeEfgGaAcspn%])")
# "...\"" + expression + "\"..." : a value between two quotes, joined by hand.
JOINED = re.compile(STRING[:-1] + r'\s*\+\s*(?P<value>[^;]+?)\s*\+\s*"\\"')


def strip_comments(text):
    """The text with its comments blanked (strings kept), line numbers unchanged."""
    out = []
    i = 0
    while i < len(text):
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = len(text) if end < 0 else end
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = len(text) if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
        elif text[i] == '"' or text[i] == "'":
            quote = text[i]
            j = i + 1
            while j < len(text) and text[j] != quote and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def arguments(text, start):
    """The top-level arguments of the call whose "(" is at start, and where it ends."""
    args, depth, i, begin = [], 0, start, start + 1
    while i < len(text):
        c = text[i]
        if c == '"' or c == "'":
            j = i + 1
            while j < len(text) and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j
        elif c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append(text[begin:i].strip())
                return args, i
        elif c == "," and depth == 1:
            args.append(text[begin:i].strip())
            begin = i + 1
        i += 1
    return args, i


def literal_text(expression):
    """The text of a format made of string literals only, escapes kept; None otherwise."""
    pieces = re.findall(STRING, expression)
    if not pieces or re.sub(STRING, "", expression).strip():
        return None
    return "".join(piece[1:-1] for piece in pieces)


def looks_like_file(expression, before):
    words = PLAIN_WORDS.sub(" ", expression)
    # The two words before the opening quote: "the image \"%s\"", "Font file \"%s\"".
    context = " ".join(re.findall(r"[A-Za-z_]+", before)[-2:])
    return bool(FILE_WORDS.search(words) or FILE_WORDS.search(context))


def hand_quoted_writes(text):
    for call in re.finditer(r"\bWrite\s*\(", text):
        args, _ = arguments(text, call.end() - 1)
        form = literal_text(args[0]) if args else None
        if form is None:
            continue
        values = iter(args[1:])
        for conversion in CONVERSION.finditer(form):
            if conversion.group(5) == "%":
                continue
            for part in (conversion.group(2), conversion.group(3)):
                if part == "*":
                    next(values, None)
            value = next(values, "")
            quoted = form[:conversion.start()].endswith('\\"') and form[conversion.end():].startswith('\\"')
            if quoted and conversion.group(5) == "s" and looks_like_file(value, form[:conversion.start() - 2]):
                yield call.start(), value


def hand_joined(text):
    for join in JOINED.finditer(text):
        value = join.group("value")
        # The value is one expression, not a run of joins holding other quotes.
        if '"' in value:
            continue
        before = join.group(0)[:join.start("value") - join.start()]
        if looks_like_file(value, before[:before.rfind('\\"')]):
            yield join.start(), value


def findings(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        text = strip_comments(source.read())
    relative = os.path.relpath(path, ROOT)
    for offset, value in sorted(list(hand_quoted_writes(text)) + list(hand_joined(text))):
        if (relative, value) in NOT_LOG_LINES:
            continue
        yield relative, text.count("\n", 0, offset) + 1, value


def source_files():
    for source_root in SOURCE_ROOTS:
        for directory, _, files in os.walk(os.path.join(ROOT, source_root)):
            for file_name in sorted(files):
                if file_name.endswith((".h", ".hpp", ".cpp", ".c", ".mm")):
                    yield os.path.join(directory, file_name)


def main(argv):
    paths = [os.path.abspath(path) for path in argv[1:]] or sorted(source_files())
    found = [finding for path in paths for finding in findings(path)]
    for relative, line, value in found:
        print(f"{relative}:{line}: a file name quoted by hand ({value}): quote it with ceng::QuotedFileName")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
