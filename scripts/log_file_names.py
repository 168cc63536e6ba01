#!/usr/bin/env python3
"""Finds log lines that show a value read from a file other than one way.

Every log line quotes a text it shows one way, ceng::QuotedText (ceng::QuotedFileName for a
file name): a value holding a quote, a backslash or a line end would otherwise break the line,
and the fuzz seeds' check, which reads the names between quotes, with it. This reads the
sources' printf-style writes (a call "Write(" whose first argument is a format string) and
their string concatenations, and lists
  - each "%s" or "+ x +" between two double quotes: a text quoted by hand;
  - each "%s" or "+ x" outside quotes whose value looks like a file: its expression names a
    file, path, folder, picture and the like, or the words just before it do ("the image %s"),
    and it is not quoted by one of the two.
Exits 1 when it lists any, so that a value quoted by hand or a bare file name fails the tests.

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
PLAIN_WORDS = re.compile(r"\b(c_str|ceng|std|string|PrintableText|str|data|my|get|Get|size|empty)\b")
# Values quoted for another reader than the log (a console line the game runs, an XML file),
# which keep their own quoting: (file, the expression).
NOT_LOG_LINES = {
    ("src/quillo_full/subtaskswitch.cpp", "file"),
    ("src/quillo_full/flow/cquillomainmenutaskimpl.cpp", "file"),
    ("src/quillo_full/world/clevelconsole.cpp", "file"),
    ("src/ceng/tasks/task_sdl_mixer/task_audio_sdlmixer.cpp", "file"),
    # An attribute of an XML file the stream handler writes, XML-escaped.
    ("src/ceng/utils/xml/xmlstreamhandler.cpp", "XmlEscape( attributes[ i ].value )"),
}

STRING = r'"(?:[^"\\\n]|\\.)*"'
CONVERSION = re.compile(r"%([-+ #0]*)(\*|\d+)?(?:\.(\*|\d+))?(hh|h|ll|l|z|j|t|L)?([diouxXeEfgGaAcspn%])")
# "...\"" + expression + "\"..." : a value between two quotes, joined by hand.
JOINED = re.compile(r'"(?:[^"\\\n]|\\.)*\\""\s*\+\s*(?P<value>[^;"]+?)\s*\+\s*"\\"')
# "... the file " + expression: a value joined after the words that name it, bare. The
# expression is a name, a member or a call without arguments, perhaps with .c_str().
BARE_JOINED = re.compile(r'"(?P<text>(?:[^"\\\n]|\\.)*)"\s*\+\s*'
                         r'(?P<value>[A-Za-z_][\w:]*(?:(?:\.|->)[A-Za-z_]\w*)*(?:\(\s*\))?(?:\.c_str\(\))?)'
                         r'\s*(?=[+;),])')
# What a name that holds a file word ends in when it is no file: "fileProblem", "pathCount".
NOT_FILE_NAMES = re.compile(r"(problem|error|reason|message|fault|count|size|lock|bytes)$", re.IGNORECASE)
# Values quoted already: the two quoting calls, and a log subject's text, which quotes its file.
QUOTED = re.compile(r"\bQuoted(?:FileName|Text)\s*\(|\bText\s*\(\s*\)")
# Marks that end the words naming a value: in "the file %s: %s" the second names no file.
NAME_BREAK = re.compile(r"[:;,.()=<>\[\]]|%[-+ #0-9.*hljztL]*[diouxXeEfgGaAcspn%]")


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
    """True when the value, as its expression's last name says, or the two words just before
    it say it is a file: "the image %s", "levelFile", "DocumentsFolder()"; not "folderLock.GetProblem()"."""
    names = re.findall(r"[A-Za-z_]\w*", PLAIN_WORDS.sub(" ", re.sub(STRING, " ", expression)))
    last = names[-1] if names else ""
    named = bool(FILE_WORDS.search(last)) and not NOT_FILE_NAMES.search(last)
    context = " ".join(re.findall(r"[A-Za-z_]+", NAME_BREAK.split(before)[-1])[-2:])
    return named or bool(FILE_WORDS.search(context))


def string_conversions(text):
    """Each "%s" of a printf-style write: where its call starts, its value, whether it stands
    between two double quotes, and the format's text before it."""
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
            if conversion.group(5) != "s":
                continue
            before = form[:conversion.start()]
            quoted = before.endswith('\\"') and form[conversion.end():].startswith('\\"')
            yield call.start(), value, quoted, before[:-2] if quoted else before


def written(text):
    """Each value written otherwise than one way: (offset, value, what is wrong)."""
    for offset, value, quoted, before in string_conversions(text):
        if quoted:
            yield offset, value, "quoted by hand"
        elif not QUOTED.search(value) and not re.search(r"_prefix\b", value) and looks_like_file(value, before):
            yield offset, value, "a bare file name"


def joined(text):
    """Each value joined into a message otherwise than one way: (offset, value, what is wrong)."""
    for join in JOINED.finditer(text):
        value = join.group("value")
        # The value is one expression, not a run of joins holding other quotes.
        if '"' not in value:
            yield join.start(), value, "quoted by hand"
    for join in BARE_JOINED.finditer(text):
        words, value = join.group("text"), join.group("value")
        # A quote before it is the case above; a path is built, not shown, after a "/".
        if words.endswith('\\"') or words.endswith("/") or not words.endswith(" ") or QUOTED.search(value):
            continue
        if looks_like_file(value, words):
            yield join.start("value"), value, "a bare file name"


def findings(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        text = strip_comments(source.read())
    relative = os.path.relpath(path, ROOT)
    for offset, value, fault in sorted(list(written(text)) + list(joined(text))):
        if (relative, value) in NOT_LOG_LINES:
            continue
        yield relative, text.count("\n", 0, offset) + 1, value, fault


def source_files():
    for source_root in SOURCE_ROOTS:
        for directory, _, files in os.walk(os.path.join(ROOT, source_root)):
            for file_name in sorted(files):
                if file_name.endswith((".h", ".hpp", ".cpp", ".c", ".mm")):
                    yield os.path.join(directory, file_name)


def main(argv):
    paths = [os.path.abspath(path) for path in argv[1:]] or sorted(source_files())
    found = [finding for path in paths for finding in findings(path)]
    for relative, line, value, fault in found:
        print(f"{relative}:{line}: {fault} ({value}): quote it with ceng::QuotedFileName, "
              f"or ceng::QuotedText for a value that is no file")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
