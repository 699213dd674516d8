#!/usr/bin/env python3
"""Rebuilds the expected outputs of the end-to-end cases from the model.

    python3 tests/tools/make_golden.py            # every case
    python3 tests/tools/make_golden.py CASE ...   # the named cases
    python3 tests/tools/make_golden.py --out DIR [CASE ...]

For each case directory under tests/data/e2e it runs the model on the
case's `input` with the files of `before/` present, and rewrites
expected/stdout and expected/files/ (one file per file left in the
directory after the run, old entries removed). expected/stderr and
expected/status are written only when they differ from the runner's
defaults (empty, 0), that is for runs that end on a fault. With --out the
same files go to DIR/CASE/expected/ instead, and the committed goldens stay
as they are (check_golden.py compares the two).

The goldens are committed; run this only on purpose, after
model_selfcheck.py passes, and review the diff.
"""

import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import model  # noqa: E402

CASES = os.path.join(HERE, '..', 'data', 'e2e')


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def build(case, out_root=CASES):
    d = os.path.join(CASES, case)
    keyboard = read(os.path.join(d, 'input'))
    before = {}
    bdir = os.path.join(d, 'before')
    if os.path.isdir(bdir):
        for name in os.listdir(bdir):
            before[os.fsencode(name)] = read(os.path.join(bdir, name))
    out, files, program = model.simulate(keyboard, before)
    exp = os.path.join(out_root, case, 'expected')
    os.makedirs(exp, exist_ok=True)
    with open(os.path.join(exp, 'stdout'), 'wb') as f:
        f.write(out)
    for name, data, default in (('stderr', program.err, b''),
                                ('status', b'%d\n' % program.status, b'0\n')):
        path = os.path.join(exp, name)
        if data != default:
            with open(path, 'wb') as f:
                f.write(data)
        elif os.path.exists(path):
            os.remove(path)
    fdir = os.path.join(exp, 'files')
    if os.path.isdir(fdir):
        shutil.rmtree(fdir)
    os.makedirs(fdir)
    for name, data in files.items():
        with open(os.path.join(os.fsencode(fdir), name), 'wb') as f:
            f.write(data)
    print('%-32s %d bytes of console, files: %s' % (
        case, len(out), ', '.join(repr(os.fsdecode(n)) for n in sorted(files))))


def main(argv):
    ap = argparse.ArgumentParser(description='Rebuilds the end-to-end goldens from the model.')
    ap.add_argument('--out', metavar='DIR', default=CASES,
                    help='write DIR/CASE/expected/ instead of the committed goldens')
    ap.add_argument('cases', nargs='*', metavar='CASE')
    args = ap.parse_args(argv[1:])
    check = subprocess.run([sys.executable, os.path.join(HERE, 'model_selfcheck.py')],
                           capture_output=True, text=True)
    if check.returncode != 0:
        sys.stderr.write(check.stdout + check.stderr)
        sys.stderr.write('model self-check fails: goldens not written\n')
        return 1
    cases = args.cases or sorted(n for n in os.listdir(CASES)
                                 if os.path.isdir(os.path.join(CASES, n)))
    for case in cases:
        build(case, args.out)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
