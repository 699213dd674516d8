#!/usr/bin/env python3
"""Writes to stdout the keyboard script of one long calcaixa session.

    make_session.py N [--seed S]

The session enters one driver (VAS 30, QTS 0.355, FS 40, QES 0.5), then
makes N designs alternating sealed (even index) and vented (odd index),
then ends and asks for the quick-design table. Answers are spelled in
varied ways the answer reader accepts: plain decimals, exponents with E, e,
D or d, a leading plus, leading blanks, trailing words after the value
(dropped with the rest of the line), repeat counts such as "1*0.75", and
null answers (a lone ",") where keeping the previous value gives the
intended flow:

  * design menu of a vented design: the value left by the previous
    after-design menu is 2 (repeat), so a null answer chooses vented;
  * after-design menu of a vented design that is not the last: the value
    left by its own design menu is 2, so a null answer repeats;
  * QTC of a sealed design after the first: keeps the previous QTC;
  * volume: takes the suggested volume the program offers;
  * duct diameter and count after the first vented design: keep the
    previous duct.

Every vented design gets a duct the program accepts: the generator works
out the duct length the way the program does and only writes a duct whose
length is clearly above zero, so no duct question is asked twice. The
output is the same for the same N and seed.
"""

import argparse
import math
import random
import sys

VAS, QTS, FS, QES = 30.0, 0.355, 40.0, 0.5
CODE = "CXBENCH001"  # ten characters: file names without blanks

# Ducts tried for vented designs: (diameter in cm, count).
DUCTS = [(5.0, 1), (6.0, 1), (7.5, 2), (10.0, 1), (4.0, 2)]
# Smallest duct length (cm) the generator accepts; the program only
# refuses zero and below, the margin keeps clear of rounding differences.
MIN_DUCT_LENGTH = 0.5


def suggested_volume():
    return ((1.8 - QTS * 13.66) + (QTS * QTS) * 28.68) * VAS


def tuning_frequency(v):
    a = VAS / v
    return ((VAS * 0.33) / v + 0.67 - a * a * 0.03) * FS


def duct_length(dport, count, v):
    fb = tuning_frequency(v)
    d2 = 2.0 * math.sqrt((dport / 2.0) ** 2 * count)
    return (d2 * d2 * 23600.0) / (fb * fb * v) - d2 * 0.74


def decimal(k, scale):
    """The text of k * 10**-scale as a plain decimal."""
    if scale == 0:
        return str(k)
    s = str(k).rjust(scale + 1, "0")
    return s[:-scale] + "." + s[-scale:]


def spell_real(rng, k, scale):
    """One of several spellings of the real k * 10**-scale."""
    plain = decimal(k, scale)
    forms = [
        plain,
        plain,
        f"{k}E-{scale}" if scale else f"{k}E0",
        f"{k}D-{scale}" if scale else f"{k}d0",
        f"{decimal(k, scale + 1)}e1",
        f"+{plain}",
        f"1*{plain}",
        f"   {plain}",
        f"{plain}   valor anterior ignorado",
        f"{plain},",
    ]
    return rng.choice(forms)


def spell_menu(rng, value):
    forms = {
        1: ["1", "1", "1.0", "10E-1", "1*1", "1D0", " 1", "0.1e1"],
        2: ["2", "2", "2.0", "20D-1", "1*2", "2e0", " 2", "0.2E1"],
    }[value]
    return rng.choice(forms)


def spell_count(rng, n):
    return rng.choice([str(n), str(n), f"1*{n}", f"+{n}", f"  {n}"])


def session(n, seed):
    rng = random.Random(seed)
    lines = [CODE, "30", "3.55E-1", "4D1", "0.5"]
    qtc_known = False
    duct = None  # the duct of the previous vented design
    for i in range(n):
        last = i == n - 1
        if i % 2 == 0:
            lines.append(spell_menu(rng, 1))
            if qtc_known and rng.random() < 0.15:
                lines.append(",")
            else:
                k = rng.randint(60, 120)  # QTC 0.60 .. 1.20
                lines.append(spell_real(rng, k, 2))
                qtc_known = True
            lines.append("1" if last else spell_menu(rng, 2))
            continue

        # Vented design. The after-design menu of the sealed design before
        # left the menu value at 2, so a null answer chooses vented.
        lines.append("," if rng.random() < 0.2 else spell_menu(rng, 2))
        if rng.random() < 0.15:
            volume = suggested_volume()
            lines.append(",")
        else:
            k = rng.randint(200, 1000)  # 20.0 .. 100.0 litres
            volume = k / 10.0
            lines.append(spell_real(rng, k, 1))
        keep = duct is not None and duct_length(*duct, volume) > MIN_DUCT_LENGTH
        if keep and rng.random() < 0.2:
            lines.append(",")
            lines.append(",")
        else:
            choices = [d for d in DUCTS if duct_length(*d, volume) > MIN_DUCT_LENGTH]
            duct = rng.choice(choices)
            dport, count = duct
            lines.append(spell_real(rng, int(round(dport * 10)), 1))
            lines.append(spell_count(rng, count))
        if last:
            lines.append("1")
        else:
            lines.append("," if rng.random() < 0.3 else spell_menu(rng, 2))
    lines.append("1")  # write the quick-design table
    return "\n".join(lines) + "\n"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("designs", type=int)
    p.add_argument("--seed", type=int, default=20240601)
    args = p.parse_args()
    if args.designs < 1:
        p.error("at least one design")
    sys.stdout.write(session(args.designs, args.seed))


if __name__ == "__main__":
    main()
