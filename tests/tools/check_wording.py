#!/usr/bin/env python3
"""No Portuguese outside the places that hold the programs' words.

Scans the string literals of the C++ sources under src/ (comments
stripped, raw strings and escapes understood) and names, by file and line,
every literal that holds a Portuguese accented letter or one of the small
words a Portuguese sentence or label is made of, unless its file is one of
the places the words belong: the companion's wording, its option table, the
dialogue's texts and the quick table. Exits 1 when there is one.

With file arguments, scans those files instead (and allows none of them):
a way to see the check fail on a planted literal.
"""
import fnmatch
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SRC = os.path.join(ROOT, "src")

# Paths relative to the repository, as glob patterns.
ALLOWED = [
    "src/report/wording.h",
    "src/report/wording.cc",
    "src/curvas/option_table.cc",
    "src/dialogue/*",
    "src/logformat/log_texts.h",
    "src/table/*",
]

ACCENTED = re.compile("[áâãàçéêíóôõúÁÂÃÀÇÉÊÍÓÔÕÚ]")
# The small words of a Portuguese sentence or label, standing on their own.
# A word counts with a space on one side at least and a space or the
# literal's end on the other: " de ", "de ", " de", not "um" (micrometres)
# or "e" (an exponent) alone.
WORDS = ["de", "do", "da", "dos", "das", "não", "com", "sem", "para", "em", "e", "ou",
         "um", "uma", "pelo", "pela", "entre", "cada"]
ANY = "(?:" + "|".join(WORDS) + ")"
WORD = re.compile(r"(?:(?<= )" + ANY + r"(?= |$)|(?:^)" + ANY + r"(?= ))")

RAW_START = re.compile(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(')
PREFIX = re.compile(r"(?:u8|u|U|L)?$")


def literals(text):
    """(line, contents) of each string literal of a C++ source, comments skipped."""
    found = []
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += text.count("\n", i, j)
            i = j
        elif c in "uULR" and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")) \
                and RAW_START.match(text, i):
            m = RAW_START.match(text, i)
            end = ")" + m.group(1) + '"'
            j = text.find(end, m.end())
            j = n if j < 0 else j
            found.append((line, text[m.end():j]))
            line += text.count("\n", i, j)
            i = j + len(end)
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            # A quote after a letter or digit is a digit separator (1'000), not a character.
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            if c == '"':
                found.append((line, text[i + 1:j]))
            i = j + 1
        else:
            i += 1
    return found


def faults_in(path, shown):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    faults = []
    for line, s in literals(text):
        if ACCENTED.search(s) or WORD.search(s):
            faults.append(f"{shown}:{line}: Portuguese outside the wording: \"{s}\"")
    return faults


def allowed(shown):
    return any(fnmatch.fnmatch(shown, pattern) for pattern in ALLOWED)


def main():
    faults = []
    if len(sys.argv) > 1:
        for path in sys.argv[1:]:
            faults += faults_in(path, path)
    else:
        for folder, dirs, files in os.walk(SRC):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith((".h", ".cc")):
                    continue
                path = os.path.join(folder, name)
                shown = os.path.relpath(path, ROOT).replace(os.sep, "/")
                if not allowed(shown):
                    faults += faults_in(path, shown)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
