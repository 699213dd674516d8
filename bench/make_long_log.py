#!/usr/bin/env python3
"""Writes a long design log, as calcaixa writes it, for calcaixa-curvas.

    make_long_log.py OUT [--bytes B] [--code CODE]

The log has the header of a driver (VAS 30, QTS 0.355, FS 40, QES 0.5, the
driver of bench/make_session.py) and then design blocks, alternating sealed
and vented, numbered 1, 2, 3, ... with the sealed and vented counts in
their headings, until one more block would take the file past B bytes
(default: 64 MiB). Line ends are CR LF and the text is code page 850.

The records inside the blocks are copied from a log the program wrote for
make_session.py's session of 16 designs: eight sealed and eight vented
bodies, used in turn. Only the headings are made here, the way the record
writer makes them: " PROJETO", a blank and the number, ") ", the code of
ten characters, the kind's tag, a blank and its count, "----". The last
block is complete: the file ends with the blank record of a block.

Prints the number of designs and the size of the file.
"""

import argparse
import sys

HEADER = [
    " Se voce estiver tendo dificuldades em compreender",
    " estes resultados, ou queira conhecer mais",
    " sobre caixas acusticas, veja a apostila",
    ' "QUARVELINA"',
    " O README DO CALCAIXA",
    " ",
    None,  # " " and the code
    " ",
    " VAS =   30.",
    " QTS =   0.354999989",
    " FS  =   40.",
    " QES =   0.5",
    " EBP =   80. (se < 50, melhores resultados em selada)",
    " ",
]

SEALED = [
    (" VB IDEAL:   10.   VB ESCOLHIDO:  5.67616177",
     " QTC =   0.889999986        R =   0.634806454 dB",
     " F3  =   109.936203 Hz"),
    (" VB IDEAL:   10.   VB ESCOLHIDO:  4.75222349",
     " QTC =   0.959999979        R =   1.01974285 dB",
     " F3  =   123.755219 Hz"),
    (" VB IDEAL:   10.   VB ESCOLHIDO:  6.1618371",
     " QTC =   0.860000014        R =   0.481523603 dB",
     " F3  =   104.191101 Hz"),
    (" VB IDEAL:   10.   VB ESCOLHIDO:  7.83778143",
     " QTC =   0.779999971        R =   0.140104011 dB",
     " F3  =   89.9501648 Hz"),
    (" VB IDEAL:   10.   VB ESCOLHIDO:  4.99059439",
     " QTC =   0.939999998        R =   0.906962454 dB",
     " F3  =   119.766129 Hz"),
    (" VB IDEAL:   10.   VB ESCOLHIDO:  13.3324528",
     " QTC =   0.639999986        R =   0.216870904 dB",
     " F3  =   74.6906052 Hz"),
    (" VB IDEAL:   10.   VB ESCOLHIDO:  5.38510752",
     " QTC =   0.910000026        R =   0.741626143 dB",
     " F3  =   113.837708 Hz"),
    (" VB IDEAL:   10.   VB ESCOLHIDO:  8.09799099",
     " QTC =   0.769999981        R =   0.107954226 dB",
     " F3  =   88.3404922 Hz"),
]

VENTED = [
    (" VB IDEAL:   16.9529095   VB ESCOLHIDO:  40.5999985", " R =  -2.91340733 dB",
     " F3  =   34.2452965 Hz", " Fb  =   35.8984985 Hz",
     " 2 X   DIA=  4. cm      L=  10.247817 cm"),
    (" VB IDEAL:   16.9529095   VB ESCOLHIDO:  92.1999969", " R =  -4.54794884 dB",
     " F3  =   27.3297882 Hz", " Fb  =   30.9679661 Hz",
     " 2 X   DIA=  4. cm      L=  4.35486841 cm"),
    (" VB IDEAL:   16.9529095   VB ESCOLHIDO:  40.9000015", " R =  -2.93228769 dB",
     " F3  =   34.1573143 Hz", " Fb  =   35.8365326 Hz",
     " 1 X   DIA=  6. cm      L=  11.7348108 cm"),
    (" VB IDEAL:   16.9529095   VB ESCOLHIDO:  99.", " R =  -4.64928341 dB",
     " F3  =   26.9443531 Hz", " Fb  =   30.6898079 Hz",
     " 1 X   DIA=  6. cm      L=  4.67152262 cm"),
    (" VB IDEAL:   16.9529095   VB ESCOLHIDO:  43.2999992", " R =  -3.07581401 dB",
     " F3  =   33.4950981 Hz", " Fb  =   35.3694649 Hz",
     " 2 X   DIA=  7.5 cm      L=  41.1650581 cm"),
    (" VB IDEAL:   16.9529095   VB ESCOLHIDO:  38.9000015", " R =  -2.80212259 dB",
     " F3  =   34.7680321 Hz", " Fb  =   36.2662354 Hz",
     " 1 X   DIA=  6. cm      L=  12.1658049 cm"),
    (" VB IDEAL:   16.9529095   VB ESCOLHIDO:  16.9529095", " R =  -0.142272592 dB",
     " F3  =   49.6951256 Hz", " Fb  =   46.4010086 Hz",
     " 2 X   DIA=  7.5 cm      L=  64.889801 cm"),
    (" VB IDEAL:   16.9529095   VB ESCOLHIDO:  16.9529095", " R =  -0.142272592 dB",
     " F3  =   49.6951256 Hz", " Fb  =   46.4010086 Hz",
     " 2 X   DIA=  4. cm      L=  16.5040417 cm"),
]

END = "\r\n"


def lines_text(lines):
    return "".join(line + END for line in lines)


def sealed_block(number, count, code):
    vb, qtc, f3 = SEALED[(count - 1) % len(SEALED)]
    heading = f" PROJETO  {number}) {code} -----SELADA- {count}----"
    return lines_text([heading, " ", vb, qtc, f3, " "])


def vented_block(number, count, code):
    vb, r, f3, fb, duct = VENTED[(count - 1) % len(VENTED)]
    heading = f" PROJETO  {number}) {code} ----- BASS-REFLEX- {count}----"
    return lines_text([heading, "  ", vb, r, f3, fb, " ****DUTO****", duct, " "])


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("out", help="the log file to write")
    p.add_argument("--bytes", type=int, default=64 * 1024 * 1024,
                   help="largest size of the file (default 64 MiB)")
    p.add_argument("--code", default="CXLONG0001", help="driver code, up to 10 characters")
    a = p.parse_args()
    if len(a.code) > 10:
        p.error("the code has at most 10 characters")
    code = a.code.ljust(10)
    header = lines_text(" " + code if line is None else line for line in HEADER)
    size = len(header.encode("cp850"))
    if size > a.bytes:
        p.error(f"the header alone takes {size} bytes")

    designs = sealed = vented = 0
    with open(a.out, "wb") as f:
        f.write(header.encode("cp850"))
        pending = []
        pending_size = 0
        while True:
            number = designs + 1
            if number % 2 == 1:
                block = sealed_block(number, sealed + 1, code)
            else:
                block = vented_block(number, vented + 1, code)
            data = block.encode("cp850")
            if size + len(data) > a.bytes:
                break
            if number % 2 == 1:
                sealed += 1
            else:
                vented += 1
            designs = number
            size += len(data)
            pending.append(data)
            pending_size += len(data)
            if pending_size >= 1 << 20:
                f.write(b"".join(pending))
                pending, pending_size = [], 0
        f.write(b"".join(pending))
    print(f"{designs} designs ({sealed} sealed, {vented} vented), {size} bytes")


if __name__ == "__main__":
    sys.exit(main())
