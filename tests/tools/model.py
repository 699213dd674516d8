#!/usr/bin/env python3
"""Independent model of calcaixa, used to build the end-to-end goldens.

It emulates the program's arithmetic (32-bit stored values, double
intermediates, IEEE results for division by zero, square roots and
logarithms of negative numbers), its record layout with the 80-column break,
the whole dialogue with the design log, and the quick-design table with its
scratch-file cut of the cells.

Its answer parsing covers only what the end-to-end cases type: plain
numbers, a lone comma or slash (a null answer that leaves the variable as it
was), words without digits (malformed; at a menu the menu is shown again)
and plain driver codes. Anything else raises Unsupported, so a case can never
silently rely on a part of the answer syntax that the model does not know.

Usage as a program (for checking the end-to-end runner by hand):
    python3 model.py run      # stdin = keyboard, files in the current dir
"""

import math
import os
import re
import struct
import sys

# ---------------------------------------------------------------------------
# Arithmetic


def f32(x):
    """Rounds a double to the nearest 32-bit float (ties to even)."""
    if math.isnan(x):
        return math.copysign(math.nan, x)
    try:
        return struct.unpack('<f', struct.pack('<f', x))[0]
    except OverflowError:
        return math.copysign(math.inf, x)


NEG_NAN = -math.nan  # the default not-a-number of the arithmetic: sign bit set


def nan_sign_fix(x):
    """Every not-a-number the program's arithmetic makes has its sign bit set."""
    return NEG_NAN if math.isnan(x) else x


def div(a, b):
    if b == 0:
        if a == 0 or math.isnan(a):
            return NEG_NAN
        neg = (math.copysign(1.0, a) < 0) != (math.copysign(1.0, b) < 0)
        return -math.inf if neg else math.inf
    return nan_sign_fix(a / b)


def mul(a, b):
    return nan_sign_fix(a * b)


def add(a, b):
    return nan_sign_fix(a + b)


def sub(a, b):
    return nan_sign_fix(a - b)


def sqrt(x):
    if math.isnan(x):
        return NEG_NAN
    if x < 0:
        return NEG_NAN
    return math.sqrt(x)  # sqrt(-0.0) is -0.0, sqrt(inf) is inf


LOG10E = 0.4342944819032518


def log(x):
    if math.isnan(x) or x < 0:
        return NEG_NAN
    if x == 0:
        return -math.inf
    if math.isinf(x):
        return math.inf
    return math.log(x)


def log10(x):
    """Common logarithm of a 32-bit value: ln(x) * log10(e) in double."""
    return mul(log(x), LOG10E)


def K(decimal):
    """A constant of a formula: the 32-bit value nearest to its decimal."""
    return f32(float(decimal))


C_0_25 = K('0.25')
C_20 = K('20')
C_0_71 = K('0.71')
C_1 = K('1')
C_1_08 = K('1.08')
C_1_8 = K('1.8')
C_13_66 = K('13.66')
C_28_68 = K('28.68')
C_0_45 = K('0.45')
C_0_54 = K('0.54')
C_0_03 = K('0.03')
C_0_91 = K('0.91')
C_1_38 = K('1.38')
C_0_07 = K('0.07')
C_0_33 = K('0.33')
C_0_67 = K('0.67')
C_2 = K('2')
C_23600 = K('23600')
C_0_74 = K('0.74')
C_0_2 = K('0.2')
C_0_05 = K('0.05')
C_50 = K('50')
C_5 = K('5')

# ---------------------------------------------------------------------------
# Design calculations


def sealed_response(qtc, vas, qts, fs):
    """Returns (r, vb, fc, f3) of a sealed box."""
    q2 = f32(mul(qtc, qtc))
    d = sub(mul(qtc, qtc), C_0_25)
    s = f32(sqrt(d))
    x = f32(div(q2, s))
    l = f32(log10(x))
    r = f32(mul(l, C_20))
    q = f32(div(qtc, qts))
    vb = f32(div(vas, sub(mul(q, q), C_1)))
    fc = f32(div(mul(qtc, fs), qts))
    h = f32(div(C_1, add(q2, q2)))
    m = f32(sub(h, C_1))
    m2 = f32(mul(m, m))
    s1 = f32(sqrt(add(mul(m, m), C_1)))
    s2 = f32(sqrt(add(s1, m2)))
    f3 = f32(mul(s2, fc))
    return r, vb, fc, f3


def sealed_ideal_volume(vas, qts):
    q = f32(div(C_0_71, qts))
    return f32(div(vas, sub(mul(q, q), C_1)))


def vented_suggested_volume(vas, qts):
    return f32(mul(add(sub(C_1_8, mul(qts, C_13_66)),
                       mul(mul(qts, qts), C_28_68)), vas))


def vented_response(v, vas, qts, fs):
    """Returns (f3, rdut, fb) of a vented box of volume v."""
    a = f32(div(vas, v))
    aa = mul(a, a)
    f3 = f32(mul(sub(add(div(mul(vas, C_0_45), v), C_0_54),
                     mul(aa, C_0_03)), fs))
    t = f32(mul(sub(add(div(mul(vas, C_0_91), v), C_1_38),
                    mul(aa, C_0_07)), qts))
    l = f32(log10(t))
    rdut = f32(mul(l, C_20))
    fb = f32(mul(sub(add(div(mul(vas, C_0_33), v), C_0_67),
                     mul(aa, C_0_03)), fs))
    return f3, rdut, fb


def duct_length(dport, qt, fb, vb):
    """Returns (dport2, lport)."""
    h = f32(div(dport, C_2))
    s = f32(sqrt(mul(mul(h, h), float(qt))))
    dport2 = f32(add(s, s))
    lport = f32(sub(div(mul(mul(dport2, dport2), C_23600),
                        mul(mul(fb, fb), vb)),
                    mul(dport2, C_0_74)))
    return dport2, lport


def duct_constant(fb, v):
    return f32(div(C_23600, mul(mul(fb, fb), v)))


# ---------------------------------------------------------------------------
# Record output


def render_real(x):
    """Text of a real item: blank, sign or blank, "%.9G" of the magnitude,
    with a decimal point always present in a finite number."""
    if x < 0:
        lead, mag = ' -', -x
    else:
        lead, mag = '  ', x
    if mag == 0:
        return lead + '0.'
    if math.isnan(mag):
        # glibc spells a not-a-number with its sign bit set as "-NAN".
        t = '-NAN' if math.copysign(1.0, mag) < 0 else 'NAN'
    elif math.isinf(mag):
        t = 'INF'
    else:
        t = '%.9G' % mag
    if t[0] in 'INin':
        return lead + t
    p, e = t.find('.'), t.find('E')
    if p >= 0 and (e < 0 or p < e):
        return lead + t
    if e >= 0:
        return lead + t[:e] + '.' + t[e:]
    return lead + t + '.'


LIMIT = 80


def layout(items):
    """Lines (without line ends) of one record.

    items: list of ('t', bytes) text, ('i', int) integer, ('r', float) real.
    """
    lines = []
    buf = bytearray()

    def brk():
        nonlocal buf
        lines.append(bytes(buf))
        buf = bytearray()

    for kind, v in items:
        if kind == 't':
            if len(buf) + len(v) >= LIMIT and len(buf) > 0:
                brk()
            if len(buf) == 0:
                buf += b' '
            buf += v
        elif kind == 'i':
            digits = str(abs(v)).encode()
            if len(buf) + len(digits) >= LIMIT and len(buf) > 0:
                brk()
            buf += b' ' + (b'-' if v < 0 else b'') + digits
        elif kind == 'r':
            t = render_real(v).encode()
            if len(buf) + len(t) >= LIMIT and len(buf) > 0:
                brk()
            buf += t
        else:
            raise ValueError(kind)
    lines.append(bytes(buf))
    return lines


def T(s):
    """A text item from a code page 850 string or bytes."""
    if isinstance(s, str):
        s = s.encode('cp850')
    return ('t', s)


def I(v):
    return ('i', v)


def R(v):
    return ('r', v)


# ---------------------------------------------------------------------------
# Files


class TextFile:
    """A named file: written from its start, cut when rewound or closed
    after writing, never deleted."""

    def __init__(self, fs, name):
        self.fs = fs
        self.name = name
        if name in fs:
            self.last = 'none'
        else:
            fs[name] = bytearray()
            self.last = 'written'
        self.pos = 0

    @property
    def data(self):
        return self.fs[self.name]

    def write_record(self, items):
        out = b''.join(line + b'\r\n' for line in layout(items))
        self.data[self.pos:self.pos + len(out)] = out
        self.pos += len(out)
        self.last = 'written'

    def cut(self):
        del self.data[self.pos:]

    def rewind(self):
        if self.last == 'rewound':
            return
        if self.last == 'written':
            self.cut()
            self.last = 'rewound'
        self.pos = 0

    def read_texts(self, count, length):
        """One answer step of `count` text items of `length` characters.
        Only the plain tokens that number texts make are supported."""
        data = bytes(self.data).replace(b'\r\n', b'\n')
        # Position in the translated stream: the model only reads from the
        # start of the file.
        assert self.pos == 0
        i = 0
        out = []
        for _ in range(count):
            while i < len(data) and data[i:i + 1] in (b' ', b'\t', b'\n'):
                i += 1
            if i >= len(data):
                raise Unsupported('end of scratch file')
            j = i
            while j < len(data) and data[j:j + 1] not in b' \t\n,/':
                j += 1
            tok = data[i:j]
            if b'*' in tok or tok[:1] in (b"'", b'"') or not tok:
                raise Unsupported('scratch token %r' % tok)
            out.append(tok[:length].ljust(length))
            i = j
            while i < len(data) and data[i:i + 1] in (b' ', b'\t'):
                i += 1
            if i < len(data) and data[i:i + 1] == b',':
                i += 1
        # the rest of the line is skipped; the position after the step is
        # not needed since the file is rewound right away
        self.last = 'none'
        return out

    def close(self):
        if self.last == 'written':
            self.cut()


# ---------------------------------------------------------------------------
# Keyboard answers


class Unsupported(Exception):
    pass


class EndOfInput(Exception):
    pass


class Fault(Exception):
    """An answer without an error path that is not a number."""


REAL_RE = re.compile(rb'[+-]?(\d+\.?\d*|\.\d+)([EeDd][+-]?\d+)?')
INT_RE = re.compile(rb'[+-]?\d+')
WORD_RE = re.compile(rb'[A-Za-z]+')

MALFORMED = object()
NULL = object()


class Keyboard:
    def __init__(self, data):
        self.data = data
        self.i = 0

    def _token(self):
        """Skips blanks and line ends, returns the next token (None for a
        null answer), and discards the rest of the line."""
        d = self.data
        while self.i < len(d) and d[self.i:self.i + 1] in (b' ', b'\t', b'\n'):
            self.i += 1
        if self.i >= len(d):
            raise EndOfInput()
        eol = d.find(b'\n', self.i)
        eol = len(d) if eol < 0 else eol
        line = d[self.i:eol]
        self.i = eol + 1
        if line[:1] in (b',', b'/'):
            return None
        m = re.match(rb'[^ \t,/]*', line)
        tok = m.group(0)
        rest = line[len(tok):]
        if rest.strip(b' \t') not in (b'', b','):
            raise Unsupported('more than one value on a line: %r' % line)
        return tok

    def real(self):
        tok = self._token()
        if tok is None:
            return NULL
        if REAL_RE.fullmatch(tok):
            return f32(float(tok.replace(b'D', b'E').replace(b'd', b'e')))
        if WORD_RE.fullmatch(tok):
            return MALFORMED
        raise Unsupported('real answer %r' % tok)

    def integer(self):
        tok = self._token()
        if tok is None:
            return NULL
        if INT_RE.fullmatch(tok):
            v = int(tok)
            if not -2**31 <= v < 2**31:
                raise Unsupported('integer out of range %r' % tok)
            return v
        raise Unsupported('integer answer %r' % tok)

    def text(self, length):
        tok = self._token()
        if tok is None:
            return NULL
        if b'*' in tok or tok[:1] in (b"'", b'"') or b'\0' in tok:
            raise Unsupported('text answer %r' % tok)
        return tok[:length].ljust(length)


# ---------------------------------------------------------------------------
# The program


class Driver:
    pass


class Program:
    def __init__(self, keyboard_bytes, files, web=b'O README DO CALCAIXA',
                 notice=b'CALCAIXA: PROJETO DE CAIXAS SELADAS E DUTADAS'):
        self.kb = Keyboard(keyboard_bytes)
        self.fs = files
        self.out = bytearray()
        self.web = web
        self.notice = notice
        self.handles = []
        # values before their first answer
        self.d = Driver()
        self.d.nome = b' ' * 10
        self.d.vas = self.d.qts = self.d.fs = self.d.qes = 0.0
        self.opt = 0.0
        self.opt3 = 0.0
        self.s_qtc = 0.0
        self.v_dport = 0.0
        self.v_qt = 0
        self.icont = self.jcont = self.kcont = 1

    # console ---------------------------------------------------------------
    def con(self, *items):
        for line in layout(list(items)):
            self.out += line + b'\n'

    def open(self, name_text):
        name = name_text.rstrip(b' ')
        f = TextFile(self.fs, name)
        self.handles.append(f)
        return f

    def ask_real(self, cur, menu=False):
        v = self.kb.real()
        if v is MALFORMED:
            if menu:
                return MALFORMED
            raise Fault('invalid number in the answer')
        return cur if v is NULL else v

    # start-up, banner, driver data ------------------------------------
    def banner(self):
        rule = b'=' * 57
        self.con(T(rule))
        self.con()
        self.con(T('APOSTILA'))
        self.con(T('"QUARVELINA"'))
        self.con(T(b'VISITE ' + self.web + b' PARA'))
        self.con(T('ADIQUIRIR A SUA'))
        self.con(T(self.notice))
        self.con(T(rule))
        self.con()

    def driver_data(self):
        d = self.d
        self.con(T('Codigo do Alto falante (até 10 caracteres sem espaço)'))
        v = self.kb.text(10)
        if v is NULL:
            pass
        else:
            d.nome = v
        self.con(T('VAS'))
        d.vas = self.ask_real(d.vas)
        self.con(T('QTS'))
        d.qts = self.ask_real(d.qts)
        self.con(T('FS'))
        d.fs = self.ask_real(d.fs)
        self.con(T('QES (digite 0 se não conhecer)'))
        d.qes = self.ask_real(d.qes)
        if d.qes == 0:
            d.qes = f32(mul(d.qts, C_1_08))

    def recommend(self):
        d = self.d
        d.ebp = f32(div(d.fs, d.qes))
        self.con()
        self.con(T('Relação EBP = '), R(d.ebp))
        self.con(T('Recomenda-se'))
        if d.ebp < C_50:
            self.con(T('caixa selada'))
            d.cindic = b'   FALANTE INDICADO PARA SELADAS   '
        else:
            self.con(T('caixa dutada (bass-reflex)'))
            d.cindic = b'   FALANTE INDICADO PARA DUTADAS   '

    # design log --------------------------------------------------------
    def open_design_files(self):
        self.log = self.open(self.d.nome + b'.rtf')
        self.tab = self.open(b'tab_' + self.d.nome + b'.rtf')

    def log_header(self):
        d, w = self.d, self.log.write_record
        w([T('Se voce estiver tendo dificuldades em compreender')])
        w([T('estes resultados, ou queira conhecer mais')])
        w([T('sobre caixas acusticas, veja a apostila')])
        w([T('"QUARVELINA"')])
        w([T(self.web)])
        w([T(b'')])
        self.con()
        w([T(d.nome)])
        w([T(b'')])
        w([T('VAS = '), R(d.vas)])
        w([T('QTS = '), R(d.qts)])
        w([T('FS  = '), R(d.fs)])
        w([T('QES = '), R(d.qes)])
        w([T('EBP = '), R(d.ebp),
           T(' (se < 50, melhores resultados em selada)')])
        w([T(b'')])

    # design loop ---------------------------------------------------------
    def choose_box(self):
        while True:
            self.con()
            self.con(T('Escolha a caixa:'))
            self.con()
            self.con(T('1)-Selada'))
            self.con(T('2)-Bass-Reflex'))
            self.con()
            v = self.ask_real(self.opt, menu=True)
            if v is not MALFORMED:
                self.opt = v
                return

    def after_menu(self, end_text, repeat_text):
        while True:
            self.con()
            self.con(T(end_text))
            self.con(T(repeat_text))
            v = self.ask_real(self.opt, menu=True)
            if v is not MALFORMED:
                self.opt = v
                return

    def sealed_design(self):
        d, w = self.d, self.log.write_record
        w([T('PROJETO '), I(self.icont), T(') '), T(d.nome),
           T(' -----SELADA-'), I(self.jcont), T('----')])
        w([T(b'')])
        # dialogue
        self.con(T('QTC desejado: (0.71 para resposta plana)'))
        self.s_qtc = self.ask_real(self.s_qtc)
        r, vb, fc, f3 = sealed_response(self.s_qtc, d.vas, d.qts, d.fs)
        self.con()
        self.con(T('Vb líquido = '), R(vb))
        self.con(T('R  ='), R(r), T(' dB'))
        self.con(T('F3 = '), R(f3))
        self.con(T('FC = '), R(fc))
        self.after_menu('1)-TERMINAR', '2)-REPETIR')
        self.con()
        w([T('VB IDEAL: '), R(sealed_ideal_volume(d.vas, d.qts)),
           T('   VB ESCOLHIDO:'), R(vb)])
        w([T('QTC = '), R(self.s_qtc), T('        R = '), R(r), T(' dB')])
        w([T('F3  = '), R(f3), T(' Hz')])
        w([T(b'')])
        self.jcont += 1

    def vented_design(self):
        d, w = self.d, self.log.write_record
        w([T('PROJETO '), I(self.icont), T(') '), T(d.nome),
           T(' ----- BASS-REFLEX-'), I(self.kcont), T('----')])
        w([T(b' ')])
        vb = vented_suggested_volume(d.vas, d.qts)
        self.con(T('Escolha Vb: (melhor resposta para este A.F. c/ '), R(vb),
                 T(' L)'))
        vb = self.ask_real(vb)
        f3, rdut, fb = vented_response(vb, d.vas, d.qts, d.fs)
        while True:
            self.con()
            self.con(T('Diametro do duto (cm):'))
            self.v_dport = self.ask_real(self.v_dport)
            self.con(T('quantidade de dutos:'))
            q = self.kb.integer()
            if q is not NULL:
                self.v_qt = q
            dport2, lport = duct_length(self.v_dport, self.v_qt, fb, vb)
            self.con()
            if lport > 0 or math.isnan(lport):
                break
            self.con(T('DUTO MUITO CURTO, AUMENTE O DIÂMETRO'))
        self.con(T('Vb líquido = '), R(vb), T('      R = '), R(rdut), T(' dB'))
        self.con(T('F3 = '), R(f3))
        self.con(T('Fb = '), R(fb))
        self.con(T('DUTO:'))
        self.con(I(self.v_qt), T(' X   DIA='), R(self.v_dport),
                 T(' cm      L='), R(lport), T(' cm'))
        w([T('VB IDEAL: '), R(vented_suggested_volume(d.vas, d.qts)),
           T('   VB ESCOLHIDO:'), R(vb)])
        w([T('R = '), R(rdut), T(' dB')])
        w([T('F3  = '), R(f3), T(' Hz')])
        w([T('Fb  = '), R(fb), T(' Hz')])
        w([T('****DUTO****')])
        w([I(self.v_qt), T(' X   DIA='), R(self.v_dport), T(' cm      L='),
           R(lport), T(' cm')])
        self.con()
        self.after_menu('1)-TERMINA', '2)-REPETE')
        w([T(b'')])
        self.kcont += 1

    def design_loop(self):
        while True:
            self.choose_box()
            if self.opt == C_1:
                self.sealed_design()
            else:
                self.vented_design()
            self.icont += 1
            if self.opt != C_2:
                break

    def finish(self):
        d = self.d
        self.con(T('PARA MAIS INFORMACOES SOBRE COMO UTILIZAR ESTE MATERIAL E COMO'))
        self.con(T(b'CONSTRUIR CAIXAS DE SOM, VISITE ' + self.web))
        self.con()
        self.con(T('GERAR TABELA DE CÁLCULO RÁPIDO PARA '), T(d.nome),
                 T('? (1-sim 0-não)'))
        self.opt3 = self.ask_real(self.opt3)
        if self.opt3 == C_1:
            self.quick_table()

    # quick-design table ----------------------------------------------------
    def quick_table(self):
        d, w = self.d, self.tab.write_record
        self.con()
        self.con(T('AGUARDE, GERANDO TABELA '), T(d.nome), T('.rtf'))
        qtc, r, rdut = C_0_71, 0.0, 0.0
        vbd = vented_suggested_volume(d.vas, d.qts)
        w([T('=========TABELA PARA CALCULO RAPIDO DE CAIXAS=========')])
        w([T(b'')])
        w([T('ALTO-FALANTE: '), T(d.nome)])
        w([T('VAS: '), R(d.vas)])
        w([T('QTS: '), R(d.qts)])
        w([T('FS:  '), R(d.fs)])
        w([T('EBP: '), R(d.ebp), T(d.cindic)])
        w([T(b'')])
        w([T('==========SELADA==========||===============DUTADA============')])
        w([T(' F3  |  VB  | RdB  | QTC  ||  F3  |  VB  | RdB  |  Fb  |  K')])
        self.rows = []
        self.scratch = None
        self.scratch_history = []
        rows = 0
        more = True
        while more:
            r, vb, fc, f3 = sealed_response(qtc, d.vas, d.qts, d.fs)
            f3d, rdut, fb = vented_response(vbd, d.vas, d.qts, d.fs)
            dia = duct_constant(fb, vbd)
            cells = self.cut_cells([vb, f3, qtc, r, vbd, rdut, fb, f3d, dia])
            cvb, cf3, cqtc, cr, cvbd, crdut, cfb, cf3d, cdia = cells
            bar, dbar = T(' | '), T(' || ')
            w([T(cf3), bar, T(cvb), bar, T(cr), bar, T(cqtc), dbar,
               T(cf3d), bar, T(cvbd), bar, T(crdut), bar, T(cfb), bar,
               T(cdia)])
            self.rows.append([cf3, cvb, cr, cqtc, cf3d, cvbd, crdut, cfb,
                              cdia])
            self.last_values = [vb, f3, qtc, r, vbd, rdut, fb, f3d, dia]
            before = struct.pack('<f', vbd)
            vbd = f32(sub(vbd, mul(vbd, C_0_2)))
            qtc = f32(add(qtc, C_0_05))
            rows += 1
            # The guard of the program: after the sealed figure has reached
            # 5 dB the table also ends once the volume stops shrinking, and
            # in any case after 1000 rows.
            moved = struct.pack('<f', vbd) != before
            more = (r < C_5 or (rdut < C_5 and moved)) and rows < 1000
        w([T(b'')])
        w([T('       OBS.: comprim. duto = K*D^2 - 0,74*D (D=diam. duto em cm)')])
        w([T(b'=' * 64)])
        w([T('PARA MAIS INFORMACOES SOBRE COMO UTILIZAR ESTE MATERIAL E COMO')])
        w([T(b'CONSTRUIR CAIXAS DE SOM, VISITE ' + self.web)])

    def cut_cells(self, values):
        if self.scratch is None:
            self.scratch = self.open(b'temp.tmp')
        f = self.scratch
        f.write_record([R(v) for v in values])
        f.rewind()
        self.scratch_history.append(bytes(f.data))
        cells = f.read_texts(9, 4)
        f.rewind()
        return cells

    # the run ---------------------------------------------------------------------
    def run(self):
        self.err = b''
        self.status = 0
        try:
            self.banner()
            self.driver_data()
            self.recommend()
            self.open_design_files()
            self.log_header()
            self.design_loop()
            self.finish()
        except EndOfInput:
            self.err = b'calcaixa: end of input\n'
            self.status = 2
        except Fault as fault:
            self.err = b'calcaixa: ' + str(fault).encode() + b'\n'
            self.status = 2
        for h in self.handles:
            h.close()
        return bytes(self.out)


def simulate(keyboard, before=None):
    """Runs the model. Returns (stdout bytes, {file name: bytes}, program)."""
    files = {k: bytearray(v) for k, v in (before or {}).items()}
    p = Program(keyboard, files)
    out = p.run()
    return out, {k: bytes(v) for k, v in files.items()}, p


def cut_cell(value):
    """The four-character cell of one value, through the scratch exchange."""
    fs = {}
    f = TextFile(fs, b'temp.tmp')
    f.write_record([R(value)] * 9)
    f.rewind()
    return f.read_texts(9, 4)[0]


def main(argv):
    if len(argv) == 2 and argv[1] == 'run':
        keyboard = sys.stdin.buffer.read()
        before = {}
        for n in os.listdir('.'):
            with open(n, 'rb') as fh:
                before[os.fsencode(n)] = fh.read()
        out, files, _ = simulate(keyboard, before)
        sys.stdout.buffer.write(out)
        for n, data in files.items():
            if before.get(n) != data:
                with open(n, 'wb') as fh:
                    fh.write(data)
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
