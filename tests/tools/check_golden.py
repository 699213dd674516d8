#!/usr/bin/env python3
"""Checks that the committed end-to-end goldens are what the model makes.

    python3 tests/tools/check_golden.py

Builds every case under tests/data/e2e into a temporary directory the way
`make_golden.py --out DIR` does and compares each case's expected/ there
with the committed one, file by file and byte for byte (git keeps no empty
directory, so only files count). Prints every file that is missing, extra
or different and exits 1 when there is one; prints the number of cases and
files compared and exits 0 when all agree.

The model refuses answer syntax it does not know (model.Unsupported). The
cases in NOT_COVERED type such answers on purpose; their goldens were
written from the program's rules for them, and each of those cases says in
its `about` what it must equal. They are named in the output, and one that
the model comes to cover must leave the list (the check fails until then).
Any other case the model cannot build fails the check.
"""

import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import make_golden  # noqa: E402
import model  # noqa: E402

CASES = make_golden.CASES

# Cases with answers the model's keyboard does not read, and what in them.
NOT_COVERED = {
    'crlf_keyboard': 'keyboard lines ending in CR LF',
    'last_line_two_values': 'two values on one line',
}


def files_under(root):
    """Relative paths of the files under root (none when it is absent)."""
    found = set()
    for top, _dirs, names in os.walk(os.fsencode(root)):
        for name in names:
            found.add(os.path.relpath(os.path.join(top, name), os.fsencode(root)))
    return found


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def first_difference(a, b):
    """The 1-based line where two byte strings part."""
    la, lb = a.split(b'\n'), b.split(b'\n')
    for i, (x, y) in enumerate(zip(la, lb)):
        if x != y:
            return i + 1
    return min(len(la), len(lb)) + 1


def main():
    cases = sorted(n for n in os.listdir(CASES) if os.path.isdir(os.path.join(CASES, n)))
    if not cases:
        print('no cases under %s' % CASES)
        return 1
    problems = []
    compared = 0
    with tempfile.TemporaryDirectory(prefix='calcaixa_golden_') as out:
        for case in cases:
            try:
                make_golden.build(case, out)
            except model.Unsupported as e:
                if case in NOT_COVERED:
                    print('not built: %s (%s: %s)' % (case, NOT_COVERED[case], e))
                else:
                    problems.append('%s: the model cannot build it: %s' % (case, e))
                continue
            if case in NOT_COVERED:
                problems.append('%s: the model builds it now; take it out of NOT_COVERED' % case)
            made_root = os.path.join(out, case, 'expected')
            kept_root = os.path.join(CASES, case, 'expected')
            made, kept = files_under(made_root), files_under(kept_root)
            for rel in sorted(made | kept):
                name = '%s/expected/%s' % (case, os.fsdecode(rel))
                if rel not in kept:
                    problems.append('%s: made by the model, not committed' % name)
                elif rel not in made:
                    problems.append('%s: committed, not made by the model' % name)
                else:
                    compared += 1
                    a = read(os.path.join(os.fsencode(kept_root), rel))
                    b = read(os.path.join(os.fsencode(made_root), rel))
                    if a != b:
                        problems.append('%s: differs from line %d (committed %d bytes, model %d)'
                                        % (name, first_difference(a, b), len(a), len(b)))
    for p in problems:
        print('FAIL', p)
    print('%d cases, %d files compared, %d problems' % (len(cases), compared, len(problems)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
