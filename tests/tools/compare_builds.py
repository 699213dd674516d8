#!/usr/bin/env python3
"""Two builds of the programs, run on the same input, must write the same bytes.

    compare_builds.py OLD_BUILD NEW_BUILD [--sessions N] [--seed S]
                      [--companion-every K] [--fixtures DIR ...]

OLD_BUILD and NEW_BUILD are build directories holding `calcaixa` and
`calcaixa-curvas` (for instance one built from an earlier commit and one
from the working tree). For a change that must not alter any output:

- N random keyboard sessions (default 10,000) go through both dialogues,
  each in an empty directory of its own: the console, the error stream, the
  exit status and every file left behind (names and bytes) must agree.
- The logs of every K-th session (default 10) then go through both
  companions with the report, the CSVs, the alignments, a filter and boxes
  to try, and the same must hold of everything they write.
- Every design log (*.rtf other than tab_*) and driver or impedance file
  under the fixture directories (default tests/data) goes through both
  companions the same way.

The sessions are mostly sensible answers with odd ones mixed in (zero,
negatives, 1e30, tiny numbers, D exponents, null answers, menu answers that
are no number, a malformed number now and then, input cut short, CR LF
line ends), so that every question, every refusal and every early end is
met. Prints one line per difference and a count; exits 1 on any.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def number_text(v):
    return "%.6g" % v


def random_session(rng, index):
    chance = lambda p: rng.random() < p
    pick = lambda xs: xs[rng.randrange(len(xs))]
    number = lambda lo, hi: number_text(rng.uniform(lo, hi))
    odd = ["0", "-1", "-37.5", "1e30", "-1E30", "1E-30", "1.5D2", "2.5-1", ",", "2*", " 7 ,",
           "\t3", "0,5"]
    malformed = ["abc", "1.2.3", "--4", "1e", "3*x"]

    def answer(lo, hi):
        if chance(0.01):
            return pick(malformed)
        if chance(0.2):
            return pick(odd)
        return number(lo, hi)

    lines = [pick(["abc", "WOOF8", "t%d" % index, "0123456789", "ABCDEFGHIJKLMN", "'a b'",
                   "x_y-z", ",", "caf\xe9", "a/b"])]
    nan_table = index % 5 == 0
    long_table = index % 5 == 1
    negative_vas = nan_table and chance(0.5)
    tiny_vas = long_table and chance(0.5)
    lines.append("-" + number(5, 300) if negative_vas else "1E-30" if tiny_vas else answer(5, 300))
    lines.append("-" + number(0.1, 1.5) if nan_table and not negative_vas
                 else "0" if long_table and not tiny_vas else answer(0.15, 1.5))
    lines.append(answer(12, 90))
    lines.append("0" if chance(0.2) else answer(0.2, 2))
    designs = rng.randint(1, 4)
    for d in range(designs):
        if chance(0.1):
            lines.append(pick(["x", "?", "um", "3"]))
        sealed = nan_table or long_table or chance(0.5)
        lines.append("1" if sealed else "2" if chance(0.9) else ",")
        if sealed:
            lines.append(answer(0.5, 1.5))
        else:
            lines.append("," if chance(0.3) else answer(5, 200))
            lines.append(answer(4, 30))
            lines.append(pick(["0", "-1", ","]) if chance(0.1) else str(rng.randint(1, 4)))
            # A duct of no length is asked for again: give one that fits.
            if chance(0.5):
                lines += ["1", "1"]
        lines.append("2" if d + 1 < designs else "1")
    lines.append("1" if nan_table or long_table or chance(0.5) else "0")
    if chance(0.1):
        del lines[rng.randint(1, len(lines)):]
    end = "\r\n" if chance(0.15) else "\n"
    keys = end.join(lines) + end
    if chance(0.05):
        keys = keys[:rng.randint(0, len(keys))]  # cut anywhere, mid-line too
    return keys.encode("latin-1")


def snapshot(directory):
    files = {}
    for path in sorted(Path(directory).rglob("*")):
        if path.is_file():
            files[str(path.relative_to(directory))] = path.read_bytes()
    return files


def run(program, args, directory, keys=b""):
    r = subprocess.run([str(program)] + args, cwd=directory, input=keys,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    return r.returncode, r.stdout, r.stderr, snapshot(directory)


def differences(what, old, new):
    out = []
    for name, a, b in (("status", old[0], new[0]), ("console", old[1], new[1]),
                       ("errors", old[2], new[2])):
        if a != b:
            out.append("%s: %s differs" % (what, name))
    if sorted(old[3]) != sorted(new[3]):
        out.append("%s: files %s / %s" % (what, sorted(old[3]), sorted(new[3])))
    else:
        for name in old[3]:
            if old[3][name] != new[3][name]:
                out.append("%s: file %r differs" % (what, name))
    return out


DRIVER_FILES = ROOT / "tests" / "data" / "driverfiles"


def companion_runs(log_name):
    runs = [[log_name],
            ["--csv", "c.csv", "--csv-degrau", "s.csv", "--alinhamentos", log_name],
            ["--sd", "200", "--xmax", "5", "--pe", "60", "--re", "6", "--le", "0.5",
             "--passa-altas", "25:2", "--caixa", "selada:20", "--caixa", "dutada:40:35:2x7",
             log_name],
            ["--sd", "220", "--xmax", "6", "--pe", "100", "--potencia", "50", "--corte", "150",
             "--tolerancia", "10", "--ql", "inf", "--parede", "15", "--profundidade", "30",
             "--duto", "fenda", "--recorte", "185", "--chapa", "2750x1830",
             "--csv-cortes", "cortes.csv", log_name]]
    for name in ("woof8.wdr", "woof8.json", "speakers.xml", "speakers.xml:Acme WOOF8",
                 "drivers.txt:Other Co SUB12"):
        runs.append(["--alto-falante", str(DRIVER_FILES / name), "--medida",
                     str(DRIVER_FILES / "caixa4_medida.txt"), "--projetos", "1", log_name])
    return runs


def compare_companion(old_bin, new_bin, inputs, label, problems):
    """Runs both companions with each argument list on copies of `inputs`."""
    log_name = next(n for n in inputs if n.endswith(".rtf"))
    for args in companion_runs(log_name):
        results = []
        for binary in (old_bin, new_bin):
            with tempfile.TemporaryDirectory() as d:
                for name, data in inputs.items():
                    (Path(d) / name).write_bytes(data)
                results.append(run(binary / "calcaixa-curvas", args, d))
        problems += differences("%s curvas %s" % (label, " ".join(args)), *results)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old", type=Path)
    ap.add_argument("new", type=Path)
    ap.add_argument("--sessions", type=int, default=10000)
    ap.add_argument("--seed", type=int, default=20261214)
    ap.add_argument("--companion-every", type=int, default=10)
    ap.add_argument("--fixtures", type=Path, nargs="*", default=[ROOT / "tests" / "data"])
    a = ap.parse_args()
    rng = random.Random(a.seed)
    problems = []
    companion_count = 0
    for i in range(a.sessions):
        keys = random_session(rng, i)
        results = []
        for binary in (a.old, a.new):
            with tempfile.TemporaryDirectory() as d:
                results.append(run(binary / "calcaixa", [], d, keys))
        problems += differences("session %d" % i, *results)
        if a.companion_every and i % a.companion_every == 0:
            logs = {n: b for n, b in results[1][3].items()
                    if n.endswith(".rtf") and not n.startswith("tab_")}
            for name, data in logs.items():
                compare_companion(a.old, a.new, {name: data}, "session %d" % i, problems)
                companion_count += 1
    fixtures = 0
    for top in a.fixtures:
        for path in sorted(top.rglob("*.rtf")):
            if path.name.startswith("tab_"):
                continue
            compare_companion(a.old, a.new, {path.name: path.read_bytes()}, str(path), problems)
            fixtures += 1
    for p in problems:
        print(p)
    print("%d sessions, %d session logs and %d fixture logs through the companion: %d differences"
          % (a.sessions, companion_count, fixtures, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
