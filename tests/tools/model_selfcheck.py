#!/usr/bin/env python3
"""Checks the independent model against every known figure and line of the
program: its worked examples (console dialogues, the design log, the WF200
quick table and its scratch file), the figures of its sealed and vented
calculations, number texts, cells and row counts. Then checks that the
committed end-to-end goldens hold those same lines.
Run: python3 tests/tools/model_selfcheck.py
Exits 1 and lists the failures when any check fails."""

import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model  # noqa: E402
from model import (f32, render_real, layout, T, I, R, simulate,  # noqa: E402
                   sealed_response, sealed_ideal_volume,
                   vented_suggested_volume, vented_response, duct_length,
                   duct_constant, cut_cell, Program)

failures = []
passed = 0


def eq(actual, expected, what):
    global passed
    if actual == expected:
        passed += 1
    else:
        failures.append('%s: expected %r, got %r' % (what, expected, actual))


def num(value, text, what):
    """value (a 32-bit number) must be the number written `text` to nine
    significant digits; special words for infinities and not-a-numbers."""
    if text == 'plus infinity':
        ok = math.isinf(value) and value > 0
    elif text == 'not-a-number':
        ok = math.isnan(value)
    else:
        ok = value == f32(float(text.replace('−', '-')))
    eq(ok, True, '%s = %s (model %r)' % (what, text, value))


def cp(s):
    return s.encode('cp850')


def lines_of(out):
    return out.split(b'\n')


def rr(x):
    return render_real(f32(float(x)))


# ---------------------------------------------------------------------------
# Record output

for value, text in [('50', '  50.'), ('0.71', '  0.709999979'),
                    ('-1.25', ' -1.25'), ('0', '  0.'), ('-0.0', '  0.'),
                    ('0.001', '  0.00100000005'),
                    ('0.0001', '  9.99999975E-05'),
                    ('123456789', '  123456792.'),
                    ('100000000', '  100000000.'),
                    ('1000000000', '  1.E+09'),
                    ('1.5E-5', '  1.49999996E-05')]:
    eq(rr(value), text, 'render_real(%s)' % value)
eq(render_real(f32(1.0 / 3.0)), '  0.333333343', 'render_real(1/3)')
eq(render_real(-0.0), '  0.', 'negative zero')
eq(render_real(f32(-1.5e-5)), ' -1.49999996E-05', 'render_real(-1.5E-5)')
eq(len(render_real(f32(-1.5e-5))), 16, 'longest finite text')
eq(render_real(math.inf), '  INF', '+inf text')
eq(render_real(-math.inf), ' -INF', '-inf text')
eq(render_real(model.NEG_NAN), '  -NAN.', 'NaN with sign bit text')
eq(render_real(math.nan), '  NAN', 'positive NaN text')


def rec(*items):
    return layout(list(items))


eq(rec(T('VAS = '), R(f32(50.0))), [b' VAS =   50.'], 'VAS = 50 record')
eq(rec(T('R  ='), R(f32(0.000339)), T(' dB')),
   [b' R  =  0.000338999991 dB'], 'R record 0.000339')
eq(rec(T('PROJETO '), I(1), T(') '), T(b'abc       '), T(' -----SELADA-'),
       I(1), T('----')),
   [b' PROJETO  1) abc        -----SELADA- 1----'], 'PROJETO record')
eq(len(rec(T('PROJETO '), I(1), T(') '), T(b'abc       '),
           T(' -----SELADA-'), I(1), T('----'))[0]), 42, 'PROJETO length')
eq(rec(), [b''], 'empty record')
eq(rec(T(b'')), [b' '], 'record of one empty text')
nine = rec(*[R(f32(float(v))) for v in
             ['36.15', '28.3', '0.71', '-0.123', '45.6', '-1.25', '31.7',
              '27.04', '0.0037']])
eq(nine, [b'  36.1500015  28.2999992  0.709999979 -0.123000003  45.5999985 -1.25',
          b'  31.7000008  27.0400009  0.0037'], 'nine reals')
eq(len(nine[0]), 68, 'nine reals first line length')
eq(rec(T(b'x' * 80)), [b' ' + b'x' * 80], 'text of 80 at start')
eq(len(rec(T(b'x' * 80))[0]), 81, 'text of 80 at start length')
eq(rec(T(b'x' * 76), I(-12)), [b' ' + b'x' * 76 + b' -12'],
   'integer of two digits at column 77')
eq(len(rec(T(b'x' * 76), I(-12))[0]), 81, 'integer at column 77 length')
eq(rec(T(b'x' * 76), I(123)), [b' ' + b'x' * 76, b' 123'],
   'integer of three digits at column 77 breaks')
eq(rec(I(-7)), [b' -7'], 'integer -7')
eq(rec(I(0)), [b' 0'], 'integer 0')
eq(rec(I(-2147483648)), [b' -2147483648'], 'most negative integer')
# a text or real item not first on its line ends at column 79 or earlier
eq(rec(T(b'y' * 70), T(b'z' * 9)), [b' ' + b'y' * 70, b' ' + b'z' * 9],
   'text reaching 80 breaks')
eq(rec(T(b'y' * 69), T(b'z' * 9)), [b' ' + b'y' * 69 + b'z' * 9],
   'text ending at column 79 stays')

# ---------------------------------------------------------------------------
# Answers

kb = model.Keyboard(b'12\n,\nabc\n1.00000001\n\n   \n7\n1.5D2\n-.5\n+3\n1e999\n')
eq(kb.real(), 12.0, 'answer 12')
eq(kb.real(), model.NULL, 'lone comma is null')
eq(kb.real(), model.MALFORMED, 'abc is malformed')
eq(kb.real(), 1.0, '1.00000001 is the 32-bit 1')
eq(kb.real(), 7.0, 'empty lines and blank lines skipped')
eq(kb.real(), 150.0, '1.5D2')
eq(kb.real(), -0.5, '-.5')
eq(kb.real(), 3.0, '+3')
eq(kb.real(), math.inf, '1e999')
kb = model.Keyboard(b'ABCDEFGHIJKL\n12345\n2\n+2\n/\n')
eq(kb.text(10), b'ABCDEFGHIJ', '12-character code')
eq(kb.text(10), b'12345     ', 'digit code')
eq(kb.integer(), 2, 'integer 2')
eq(kb.integer(), 2, 'integer +2')
eq(kb.integer(), model.NULL, 'slash is null')
kb = model.Keyboard(b'1.5e\n')
try:
    kb.real()
    eq('accepted', 'refused', 'model refuses a syntax it does not know')
except model.Unsupported:
    eq(True, True, 'unsupported syntax refused')

# ---------------------------------------------------------------------------
# Start-up and driver data


def start(answers):
    p = Program(answers, {})
    p.banner()
    p.driver_data()
    p.recommend()
    return p


p = start(b'abc\n50\n0.25\n20\n0.5\n')
out = lines_of(bytes(p.out))
eq(out[:9], [b' ' + b'=' * 57, b'', b' APOSTILA', b' "QUARVELINA"',
             b' VISITE O README DO CALCAIXA PARA', b' ADIQUIRIR A SUA',
             b' CALCAIXA: PROJETO DE CAIXAS SELADAS E DUTADAS',
             b' ' + b'=' * 57, b''], 'banner')
eq(len(out[3]), 13, 'title line: a blank and 12 characters')
eq(out[9:-1], [cp(' Codigo do Alto falante (até 10 caracteres sem espaço)'),
               b' VAS', b' QTS', b' FS', cp(' QES (digite 0 se não conhecer)'),
               b'', cp(' Relação EBP =   40.'), b' Recomenda-se',
               b' caixa selada'], 'driver data console example')
eq(len(out[9]) - 1, 53, 'code prompt length')
eq(p.d.nome, b'abc       ', 'nome')
eq(p.d.qes, 0.5, 'qes')
eq(p.d.ebp, 40.0, 'ebp')
eq(p.d.cindic, b'   FALANTE INDICADO PARA SELADAS   ', 'sealed cindic')

p = start(b'abc\n50\n0.5\n40\n0\n')
num(p.d.qes, '0.540000021', 'default qes')
eq(render_real(p.d.qes), '  0.540000021', 'default qes text')
num(p.d.ebp, '74.0740738', 'ebp of default qes')
eq(lines_of(bytes(p.out))[-2], b' caixa dutada (bass-reflex)',
   'vented recommendation')
eq(p.d.cindic, b'   FALANTE INDICADO PARA DUTADAS   ', 'vented cindic')

p = start(b'abc\n50\n0.5\n40\n-0\n')
num(p.d.qes, '0.540000021', 'qes -0 takes default')
p = start(b'abc\n50\n0.5\n40\n1E-50\n')
num(p.d.qes, '0.540000021', 'qes 1E-50 takes default')
p = start(b'abc\n50\n0.5\n40\n0.000001\n')
eq(p.d.qes, f32(0.000001), 'qes 0.000001 used as typed')
p = start(b'abc\n50\n0.5\n50\n1\n')
eq(p.d.ebp, 50.0, 'ebp 50')
eq(p.d.cindic[3:10], b'FALANTE', 'cindic set')
eq(lines_of(bytes(p.out))[-2], b' caixa dutada (bass-reflex)', 'ebp 50 vented')
p = start(b'abc\n50\n0.5\n49.9999962\n1\n')
eq(lines_of(bytes(p.out))[-2], b' caixa selada', 'ebp just below 50 sealed')
p = start(b'abc\n50\n0\n20\n0\n')
eq(p.d.ebp, math.inf, 'qts 0 qes 0 infinite ebp')
eq(lines_of(bytes(p.out))[-2], b' caixa dutada (bass-reflex)', 'inf ebp vented')
p = start(b'abc\n50\n0\n0\n0\n')
eq(math.isnan(p.d.ebp), True, 'fs 0 gives NaN ebp')
eq(lines_of(bytes(p.out))[-2], b' caixa dutada (bass-reflex)', 'NaN ebp vented')
p = start(b'abc\n50\n0.5\n-20\n1\n')
eq(lines_of(bytes(p.out))[-2], b' caixa selada', 'negative ebp sealed')
p = start(b'ABCDEFGHIJKL\n50\n0.5\n20\n1\n')
eq(p.d.nome, b'ABCDEFGHIJ', '12-character code keeps 10')

# ---------------------------------------------------------------------------
# Sealed design

A = (f32(50.0), f32(0.35), f32(35.0))
B = (f32(42.5), f32(0.38), f32(27.0))
for qtc, r, vb, fc, f3 in [
        ('0.71', '0.000287847186', '16.0508404', '71', '71.0035248'),
        ('0.8', '0.212953612', '11.8357477', '80', '82.8105469'),
        ('1', '1.24938715', '6.98005676', '100', '116.962982'),
        ('0.5', 'plus infinity', '48.0392113', '50', '77.6886978'),
        ('0.4', 'not-a-number', '163.333267', '40', '104.798172'),
        ('0.35', 'not-a-number', 'plus infinity', '35', '124.907761')]:
    got = sealed_response(f32(float(qtc)), *A)
    for v, t, n in zip(got, (r, vb, fc, f3), ('r', 'vb', 'fc', 'f3')):
        num(v, t, 'driver A qtc %s %s' % (qtc, n))
num(sealed_ideal_volume(A[0], A[1]), '16.0508404', 'ideal volume A')
eq(sealed_ideal_volume(A[0], A[1]), sealed_response(model.C_0_71, *A)[1],
   'ideal volume equals vb at 0.71')
for vas, qts, fs in [(50.0, 0.4, 30.0), (30.0, 0.355, 40.0), (1.0, 0.2, 5.0)]:
    for qtc in (f32(0.71), f32(1.2)):
        eq(sealed_response(qtc, f32(vas), f32(qts), f32(fs))[0],
           sealed_response(qtc, *A)[0], 'r depends on qtc alone')
got = sealed_response(f32(1.0), *B)
for v, t, n in zip(got, ('1.24938715', '7.17274427', '71.0526352', '83.105278'),
                   ('r', 'vb', 'fc', 'f3')):
    num(v, t, 'driver B qtc 1 %s' % n)
neg = sealed_response(f32(-0.8), *A)
pos = sealed_response(f32(0.8), *A)
eq((neg[0], neg[1]), (pos[0], pos[1]), 'negative qtc: same r and vb')
eq((neg[2], neg[3]), (-pos[2], -pos[3]), 'negative qtc: negative fc and f3')
eq(sealed_response(f32(0.3), *A)[1] < 0, True, 'qtc below qts: negative vb')
z = sealed_response(0.0, *A)
eq((math.isnan(z[0]), z[1], z[2], math.isnan(z[3])), (True, -50.0, 0.0, True),
   'qtc 0')
eq(sealed_response(f32(0.8), A[0], 0.0, A[2])[1], 0.0, 'qts 0: vb 0')


# the rounding points decide the digits of r for qtc 0.71
def r_variant(qtc, round_x, round_others):
    """r with the rounding of x switched on or off, and with the roundings
    of q2, s and l switched on or off."""
    q2 = f32(qtc * qtc) if round_others else qtc * qtc
    s = math.sqrt(qtc * qtc - 0.25)
    if round_others:
        s = f32(s)
    x = q2 / s
    if round_x:
        x = f32(x)
    l = math.log(x) * model.LOG10E
    if round_others:
        l = f32(l)
    return f32(l * 20)


num(r_variant(model.C_0_71, True, True), '0.000287847186', 'r with rounding')
num(r_variant(model.C_0_71, False, True), '0.000287569594', 'r without x rounding')
num(r_variant(model.C_0_71, False, False), '0.000287294009',
    'r without any 32-bit rounding before r')

out = simulate(b'A\n50\n0.35\n35\n0\n1\n0.71\n1\n0\n')[0]
L = lines_of(out)
k = L.index(b' QTC desejado: (0.71 para resposta plana)')
eq(L[k:k + 6], [b' QTC desejado: (0.71 para resposta plana)', b'',
                 cp(' Vb líquido =   16.0508404'), b' R  =  0.000287847186 dB',
                 b' F3 =   71.0035248', b' FC =   71.'],
   'sealed console example')
eq(L[k + 6:], [b'', b' 1)-TERMINAR', b' 2)-REPETIR', b'',
               b' PARA MAIS INFORMACOES SOBRE COMO UTILIZAR ESTE MATERIAL E COMO',
               b' CONSTRUIR CAIXAS DE SOM, VISITE O README DO CALCAIXA', b'',
               cp(' GERAR TABELA DE CÁLCULO RÁPIDO PARA A         ? (1-sim 0-não)'),
               b''], 'end of a sealed run')

# ---------------------------------------------------------------------------
# Vented design

rows = [(A, None, '26.6149998', '44.7828255', '-0.044592578', '41.4425392', '0.516288936'),
        (A, '30', '30', '42.2333336', '-0.484217942', '39.7833366', '0.497036576'),
        (A, '60', '60', '31.2958336', '-2.71686816', '32.3458328', '0.375944793'),
        (B, None, '31.9001598', '29.3294945', '-0.556974113', '28.5229015', '0.909351408')]
for drv, vin, vb_t, f3_t, r_t, fb_t, k_t in rows:
    vb = vented_suggested_volume(drv[0], drv[1]) if vin is None else f32(float(vin))
    num(vb, vb_t, 'vented vb')
    f3, rdut, fb = vented_response(vb, *drv)
    num(f3, f3_t, 'vented f3 at %s' % vb_t)
    num(rdut, r_t, 'vented rdut at %s' % vb_t)
    num(fb, fb_t, 'vented fb at %s' % vb_t)
    num(duct_constant(fb, vb), k_t, 'K at %s' % vb_t)

ducts = [(A, '26.6149998', '5', 1, '5', '9.20722389', True),
         (A, '30', '5', 1, '5', '8.725914', True),
         (A, '30', '5', 2, '7.07106781', '19.6192379', True),
         (A, '30', '7.5', 3, '12.9903812', '74.2620392', True),
         (A, '30', '1', 1, '1', '-0.242963448', False),
         (A, '60', '5', 1, '5', '5.69861984', True),
         (B, '31.9001598', '1', 1, '1', '0.169351384', True),
         (A, '30', '5', 0, '0', '0', False),
         (A, '30', '5', -1, 'not-a-number', 'not-a-number', True)]
for drv, vb_t, d_t, qt, d2_t, l_t, accepted in ducts:
    vb = f32(float(vb_t))
    fb = vented_response(vb, *drv)[2]
    d2, lp = duct_length(f32(float(d_t)), qt, fb, vb)
    num(d2, d2_t, 'dport2 for %s x %s at %s' % (qt, d_t, vb_t))
    num(lp, l_t, 'lport for %s x %s at %s' % (qt, d_t, vb_t))
    eq(lp > 0 or math.isnan(lp), accepted, 'duct test %s x %s' % (qt, d_t))

fa = vented_response(0.0, *A)
eq(all(math.isnan(v) for v in fa), True, 'volume 0: not-a-numbers')
eq(math.isnan(duct_length(f32(5.0), 1, fa[2], 0.0)[1]), True,
   'volume 0: NaN length')
eq(vented_response(f32(3.4), *A)[1] != vented_response(f32(3.4), *A)[1], True,
   'volume below about 3.48: rdut NaN')
eq(math.isnan(vented_response(f32(3.5), *A)[1]), False,
   'volume above about 3.48: rdut a number')
eq(duct_length(f32(5.0), 1, 0.0, f32(30.0))[1], math.inf, 'fb 0: infinite length')

out = simulate(b'A\n50\n0.35\n35\n0\n2\n30\n1\n1\n5\n1\n1\n0\n')[0]
L = lines_of(out)
k = L.index(cp(' Escolha Vb: (melhor resposta para este A.F. c/   26.6149998 L)'))
eq(L[k:k + 15], [
    cp(' Escolha Vb: (melhor resposta para este A.F. c/   26.6149998 L)'),
    b'', b' Diametro do duto (cm):', b' quantidade de dutos:', b'',
    cp(' DUTO MUITO CURTO, AUMENTE O DIÂMETRO'), b'',
    b' Diametro do duto (cm):', b' quantidade de dutos:', b'',
    cp(' Vb líquido =   30.      R =  -0.484217942 dB'),
    b' F3 =   42.2333336', b' Fb =   39.7833366', b' DUTO:',
    b' 1 X   DIA=  5. cm      L=  8.725914 cm'], 'vented console example')
eq(L[k + 15:k + 20], [b'', b'', b' 1)-TERMINA', b' 2)-REPETE',
                      b' PARA MAIS INFORMACOES SOBRE COMO UTILIZAR ESTE MATERIAL E COMO'],
   'end after a vented design')
out = simulate(b'A\n50\n0.35\n35\n0\n2\n,\n5\n1\n1\n0\n')[0]
eq(cp(' Vb líquido =   26.6149998      R =  -0.044592578 dB') in lines_of(out),
   True, 'null volume designs the suggestion')

# ---------------------------------------------------------------------------
# Design log

out, files, p = simulate(
    b'abc\n30\n0.355\n40\n0.5\n1\n0.71\n2\n2\n50\n5\n1\n1\n0\n')
log = files[b'abc       .rtf'].split(b'\r\n')
eq(log[-1], b'', 'log ends with a line end')
eq(b'\n' in files[b'abc       .rtf'].replace(b'\r\n', b''), False,
   'log holds only CRLF line ends')
WORKED_LOG = [
    b' Se voce estiver tendo dificuldades em compreender',
    b' estes resultados, ou queira conhecer mais',
    b' sobre caixas acusticas, veja a apostila',
    b' "QUARVELINA"',
    b' O README DO CALCAIXA',
    b' ',
    b' abc       ',
    b' ',
    b' VAS =   30.',
    b' QTS =   0.354999989',
    b' FS  =   40.',
    b' QES =   0.5',
    b' EBP =   80. (se < 50, melhores resultados em selada)',
    b' ',
    b' PROJETO  1) abc        -----SELADA- 1----',
    b' ',
    b' VB IDEAL:   10.   VB ESCOLHIDO:  10.',
    b' QTC =   0.709999979        R =   0.000287847186 dB',
    b' F3  =   80.0039673 Hz',
    b' ',
    b' PROJETO  2) abc        ----- BASS-REFLEX- 1----',
    b'  ',
    b' VB IDEAL:   16.9529095   VB ESCOLHIDO:  50.',
    b' R =  -3.41670465 dB',
    b' F3  =   31.9680004 Hz',
    b' Fb  =   34.288002 Hz',
    b' ****DUTO****',
    b' 1 X   DIA=  5. cm      L=  6.33685493 cm',
    b' ']
eq(log[:-1], WORKED_LOG, 'design log worked example')
eq(sorted(files), [b'abc       .rtf', b'tab_abc       .rtf'], 'file names')
eq(files[b'tab_abc       .rtf'], b'', 'new table file declined: empty')
L = lines_of(out)
k = L.index(b' caixa dutada (bass-reflex)')
eq(L[k + 1:k + 4], [b'', b'', b' Escolha a caixa:'],
   'two empty lines between recommendation and design menu')
k = L.index(b' 2)-REPETIR')
eq(L[k + 1:k + 4], [b'', b'', b' Escolha a caixa:'],
   'two empty lines after a sealed repeat')

out, files, p = simulate(
    b'abc\n30\n0.355\n40\n0.5\n1\n0.71\n2\n2\n50\n5\n1\n2\n1\n0.71\n1\n0\n')
heads = [l for l in files[b'abc       .rtf'].split(b'\r\n') if b'PROJETO' in l]
eq(heads, [b' PROJETO  1) abc        -----SELADA- 1----',
           b' PROJETO  2) abc        ----- BASS-REFLEX- 1----',
           b' PROJETO  3) abc        -----SELADA- 2----'], 'three designs')
L = lines_of(out)
k = L.index(b' 2)-REPETE')
eq(L[k + 1:k + 3], [b'', b' Escolha a caixa:'], 'one empty line after a vented repeat')

for answer in (b'2', b'3', b'0', b'1.5'):
    files = simulate(b'abc\n30\n0.355\n40\n0.5\n' + answer +
                     b'\n50\n5\n1\n1\n0\n')[1]
    eq(files[b'abc       .rtf'].split(b'\r\n')[14],
       b' PROJETO  1) abc        ----- BASS-REFLEX- 1----',
       'menu answer %s starts a vented design' % answer)
files = simulate(b'abc\n30\n0.355\n40\n0.5\n1.00000001\n0.71\n1\n0\n')[1]
eq(files[b'abc       .rtf'].split(b'\r\n')[14],
   b' PROJETO  1) abc        -----SELADA- 1----', '1.00000001 is sealed')
out, files, p = simulate(b'abc\n30\n0.355\n40\n0.5\nabc\nxyz\n1\n0.71\nq\n1\n0\n')
eq(lines_of(out).count(b' Escolha a caixa:'), 3, 'letters show the menu again')
eq(lines_of(out).count(b' 1)-TERMINAR'), 2, 'letters show the after menu again')
eq((p.icont, p.jcont, p.kcont), (2, 2, 1), 'letters move no counter')
eq(files[b'abc       .rtf'].count(b'VB IDEAL'), 1, 'results logged once')
for after in (b'3', b'0'):
    p = simulate(b'abc\n30\n0.355\n40\n0.5\n1\n0.71\n' + after + b'\n0\n')[2]
    eq(p.icont, 2, 'after-design answer %s ends' % after)
p = simulate(b'abc\n30\n0.355\n40\n0.5\n1\n0.71\n,\n0\n')[2]
eq(p.icont, 2, 'null after a sealed design ends')
p = simulate(b'abc\n30\n0.355\n40\n0.5\n2\n50\n5\n1\n,\n,\n50\n5\n1\n1\n0\n')[2]
eq((p.icont, p.kcont), (3, 3), 'null after vented chosen with 2 repeats, '
   'null at the menu keeps 2')
files = simulate(b'abc\n30\n0.355\n40\n0.5\n2\n50\n1\n1\n5\n1\n1\n0\n')[1]
eq(files[b'abc       .rtf'].count(b'DIA='), 1, 'refused duct not logged')
eq(b' 1 X   DIA=  5. cm' in files[b'abc       .rtf'], True, 'accepted duct logged')
p = simulate(b'abc\n30\n0.355\n40\n0.5\n1\n0.71\n2\n1\n0.71\n2\n1\n0.71\n1\n0\n')[2]
eq((p.icont, p.jcont), (4, 4), 'answers 2, 2, 1: three designs')
out, files, p = simulate(b'abcdefghij\n30\n0.355\n40\n0.5\n1\n0.71\n1\n0\n')
eq(sorted(files), [b'abcdefghij.rtf', b'tab_abcdefghij.rtf'], '10-character names')
eq(lines_of(out)[-2],
   cp(' GERAR TABELA DE CÁLCULO RÁPIDO PARA abcdefghij? (1-sim 0-não)'),
   'table offer line')
for opt3 in (b'0', b'2', b'1.5'):
    out, files, p = simulate(b'abc\n30\n0.355\n40\n0.5\n1\n0.71\n1\n' + opt3 + b'\n')
    eq(lines_of(out)[-2:],
       [cp(' GERAR TABELA DE CÁLCULO RÁPIDO PARA abc       ? (1-sim 0-não)'), b''],
       'table offer %s: no further text' % opt3)
    eq(b'temp.tmp' in files, False, 'table offer %s: no scratch file' % opt3)

# ---------------------------------------------------------------------------
# Quick-design table

cuts = [('0.71', '0.70'), ('0.81', '0.81'), ('53.252636', '53.2'),
        ('102.51152', '102.'), ('1338.09131', '1338'), ('12345.6777', '1234'),
        ('123456789', '1234'), ('50', '50. '), ('5', '5.  '), ('0', '0.  '),
        ('-0.0', '0.  '), ('-0.791918397', '-0.7'), ('-0.0623803362', '-0.0'),
        ('-46.9583359', '-46.'), ('-1579.83154', '-157'),
        ('0.00410115719', '0.00'), ('0.0001', '9.99'), ('1.5E10', '1.50'),
        ('1E10', '1.E+'), ('-1E10', '-1.E'), ('-1.25', '-1.2')]
for value, cell in cuts:
    eq(cut_cell(f32(float(value))), cell.encode(), 'cell of %s' % value)
eq(cut_cell(math.inf), b'INF ', 'cell of +inf')
eq(cut_cell(-math.inf), b'-INF', 'cell of -inf')
eq(cut_cell(model.NEG_NAN), b'-NAN', 'cell of NaN')


def table(vas, qts, fs, code=b'T'):
    kb = b'%s\n%s\n%s\n%s\n0\n1\n0.71\n1\n1\n' % (code, vas, qts, fs)
    return simulate(kb)


out, files, p = table(b'50', b'0.40', b'30', b'WF200')
num(p.d.qes, '0.432000011', 'WF200 qes')
num(p.d.ebp, '69.4444427', 'WF200 ebp')
num(vented_suggested_volume(p.d.vas, p.d.qts), '46.2400055', 'WF200 first vbd')
eq(sorted(files), [b'WF200     .rtf', b'tab_WF200     .rtf', b'temp.tmp'],
   'WF200 file names')
eq(lines_of(out)[-3:], [b'', b' AGUARDE, GERANDO TABELA WF200     .rtf', b''],
   'WF200 wait line')
tab = files[b'tab_WF200     .rtf'].split(b'\r\n')
WF200_HEADER = [b' =========TABELA PARA CALCULO RAPIDO DE CAIXAS=========', b' ',
              b' ALTO-FALANTE: WF200     ', b' VAS:   50.',
              b' QTS:   0.400000006', b' FS:    30.',
              b' EBP:   69.4444427   FALANTE INDICADO PARA DUTADAS   ', b' ',
              b' ==========SELADA==========||===============DUTADA============',
              b'  F3  |  VB  | RdB  | QTC  ||  F3  |  VB  | RdB  |  Fb  |  K']
eq(tab[:10], WF200_HEADER, 'WF200 header')
eq(len(tab[2]), 25, 'ALTO-FALANTE record length')
eq(tab[10], b' 53.2 | 23.2 | 0.00 | 0.70 || 29.7 | 46.2 | -0.7 | 29.7 | 0.57',
   'WF200 first row')
NAN = 'not a number'
WF200 = """53.2 23.2 0.00 0.70 29.7 46.2 -0.7 29.7 0.57
57.7 19.1 0.07 0.75 32.8 36.9 -0.0 31.8 0.62
63.2 16.1 0.25 0.81 36.4 29.5 0.72 34.2 0.67
69.3 13.8 0.48 0.86 40.6 23.6 1.55 36.9 0.72
75.7 11.9 0.74 0.91 45.5 18.9 2.39 39.9 0.78
82.3 10.5 1.01 0.96 50.9 15.1 3.21 42.9 0.84
89.0 9.30 1.30 1.00 56.5 12.1 3.95 45.6 0.93
95.7 8.30 1.59 1.05 61.8 9.69 4.52 47.2 1.09
102. 7.46 1.89 1.10 65.8 7.75 4.78 46.5 1.40
109. 6.74 2.18 1.15 66.5 6.20 4.43 41.4 2.21
115. 6.13 2.46 1.20 60.8 4.96 2.78 28.5 5.84
122. 5.60 2.75 1.25 43.5 3.97 -3.1 2.10 1338
129. 5.14 3.02 1.30 5.78 3.17 NAN -46. 3.36
135. 4.73 3.30 1.35 -66. 2.54 NAN -133 0.52
142. 4.37 3.56 1.40 -195 2.03 NAN -280 0.14
148. 4.05 3.82 1.45 -418 1.62 NAN -525 0.05
155. 3.77 4.08 1.50 -793 1.30 NAN -927 0.02
161. 3.51 4.33 1.55 -141 1.04 NAN -157 0.00
168. 3.28 4.57 1.60 -241 0.83 NAN -262 0.00
174. 3.08 4.81 1.65 -403 0.66 NAN -430 0.00
180. 2.89 5.04 1.70 -663 0.53 NAN -696 0.00"""
wf200_rows = [r.split() for r in WF200.splitlines()]
eq(len(p.rows), 21, 'WF200 row count')
for i, (want, got) in enumerate(zip(wf200_rows, p.rows)):
    got = [c.decode() for c in got]
    if want[6] == 'NAN':
        eq(got[6], '-NAN', 'WF200 row %d RdB is the NaN cell' % (i + 1))
        want = want[:6] + want[7:]
        got = got[:6] + got[7:]
    eq([c.rstrip() for c in got], want, 'WF200 row %d cells' % (i + 1))
row_lines = tab[10:31]
eq(all(len(l) == 62 for l in row_lines), True, 'every row is 62 characters')
WF200_FOOTER = [b' ',
              b'        OBS.: comprim. duto = K*D^2 - 0,74*D (D=diam. duto em cm)',
              b' ' + b'=' * 64,
              b' PARA MAIS INFORMACOES SOBRE COMO UTILIZAR ESTE MATERIAL E COMO',
              b' CONSTRUIR CAIXAS DE SOM, VISITE O README DO CALCAIXA', b'']
eq(tab[31:], WF200_FOOTER, 'WF200 footer')
first = p.scratch_history[0].split(b'\r\n')
eq(first, [b'  23.2490559  53.252636  0.709999979  0.000287847186  46.2400055 -0.791918397',
           b'  29.7526989  29.7454319  0.576555848', b''],
   'scratch file after the first pass')
eq((len(first[0]), len(first[1])), (77, 37), 'scratch line lengths')
last = p.last_values
for v, t, n in zip(last, ['2.89425397', '180.745804', '1.70999932',
                          '5.04806471', '0.533111036', 'not-a-number',
                          '-6968.14258', '-6634.40186', '0.000911717478'],
                   ['vb', 'f3', 'qtc', 'r', 'vbd', 'rdut', 'fb', 'f3d', 'dia']):
    num(v, t, 'WF200 21st pass %s' % n)
eq(files[b'temp.tmp'], p.scratch_history[-1], 'temp.tmp holds the last record')
WF200_TEMP = [b'  2.89425397  180.745804  1.70999932  5.04806471  0.533111036  -NAN.',
    b' -6968.14258 -6634.40186  0.000911717478']
eq(files[b'temp.tmp'].split(b'\r\n')[:-1], WF200_TEMP,
   'temp.tmp after the run (from the nine values given)')
# QTC and sealed RdB columns do not depend on the driver
QTC = ('0.70 0.75 0.81 0.86 0.91 0.96 1.00 1.05 1.10 1.15 1.20 1.25 1.30 '
       '1.35 1.40 1.45 1.50 1.55 1.60 1.65 1.70').split()
RDB = ('0.00 0.07 0.25 0.48 0.74 1.01 1.30 1.59 1.89 2.18 2.46 2.75 3.02 '
       '3.30 3.56 3.82 4.08 4.33 4.57 4.81 5.04').split()
for drv in [(b'50', b'0.40', b'30'), (b'20', b'0.3', b'45'), (b'100', b'0.71', b'20')]:
    p = table(*drv)[2]
    eq([r[3].decode() for r in p.rows[:21]], QTC, 'QTC column %r' % (drv,))
    eq([r[2].decode() for r in p.rows[:21]], RDB, 'sealed RdB column %r' % (drv,))

# rows: 21 for QTS from 0.01 to 3, 22 for QTS from about 0.69 to 0.74
counts = {}
for i in range(1, 301):
    qts = b'%.2f' % (i / 100)
    counts[qts] = len(table(b'50', qts, b'30')[2].rows)
twenty_two = sorted(q for q, n in counts.items() if n == 22)
eq(set(counts.values()) <= {21, 22}, True, 'every table has 21 or 22 rows')
eq(twenty_two, [b'0.70', b'0.71', b'0.72', b'0.73'],
   'QTS in steps of 0.01 giving 22 rows (VAS 50, FS 30)')
for vas, fs in [(b'50', b'30'), (b'5', b'60'), (b'500', b'15')]:
    for qts, n in [(b'0.689', 21), (b'0.691', 22), (b'0.71', 22),
                   (b'0.739', 22), (b'0.741', 21), (b'0.6', 21), (b'0.8', 21),
                   (b'0.01', 21), (b'3', 21)]:
        eq(len(table(vas, qts, fs)[2].rows), n,
           'rows for QTS %s VAS %s FS %s' % (qts, vas, fs))

p = table(b'50', b'1.0', b'30')[2]
eq([r[1] for r in p.rows[:7]],
   [b'-100', b'-118', b'-145', b'-192', b'-290', b'-637', b'2487'],
   'QTS 1.0 sealed VB cells')
eq(p.rows[6][3], b'1.00', 'QTS 1.0 row 7 QTC')
p = table(b'50', b'0.76', b'30')[2]
eq(p.rows[1][1], b'INF ', 'QTS 0.76 second row VB cell')
eq(sealed_response(f32(f32(0.71) + f32(0.05)), f32(50.0), f32(0.76),
                   f32(30.0))[1], math.inf, 'QTS 0.76 second row VB infinite')
eq(len(p.scratch_history[1].split(b'\r\n')), 3,
   'scratch record of two lines for typical values')


# ---------------------------------------------------------------------------
# The committed goldens hold the worked examples' lines and figures

CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data',
                     'e2e')


def golden(case, name=None):
    path = os.path.join(CASES, case, 'expected')
    path = os.path.join(path, 'stdout') if name is None else \
        os.path.join(path, 'files', name)
    with open(path, 'rb') as f:
        return f.read()


def contains_run(lines, run, what):
    """`run` appears as consecutive lines of `lines`."""
    n = len(run)
    eq(any(lines[i:i + n] == run for i in range(len(lines) - n + 1)), True, what)


def file_lines(data):
    eq(data.endswith(b'\r\n'), True, 'file ends with CRLF')
    eq(b'\n' in data.replace(b'\r\n', b''), False, 'file has only CRLF ends')
    return data.split(b'\r\n')[:-1]


def stdout_lines(case):
    data = golden(case)
    eq(b'\r' in data, False, '%s: console lines end with LF only' % case)
    return data.split(b'\n')


BANNER = [b' ' + b'=' * 57, b'', b' APOSTILA', b' "QUARVELINA"',
          b' VISITE O README DO CALCAIXA PARA', b' ADIQUIRIR A SUA',
          b' CALCAIXA: PROJETO DE CAIXAS SELADAS E DUTADAS',
          b' ' + b'=' * 57, b'']
PROMPTS = [cp(' Codigo do Alto falante (até 10 caracteres sem espaço)'),
           b' VAS', b' QTS', b' FS', cp(' QES (digite 0 se não conhecer)')]
LOG_HINT = [b' Se voce estiver tendo dificuldades em compreender',
            b' estes resultados, ou queira conhecer mais',
            b' sobre caixas acusticas, veja a apostila', b' "QUARVELINA"',
            b' O README DO CALCAIXA', b' ']
END_TEXTS = [b' PARA MAIS INFORMACOES SOBRE COMO UTILIZAR ESTE MATERIAL E COMO',
             b' CONSTRUIR CAIXAS DE SOM, VISITE O README DO CALCAIXA', b'']


def offer(code):
    return cp(' GERAR TABELA DE CÁLCULO RÁPIDO PARA ') + code + cp('? (1-sim 0-não)')


L = stdout_lines('driver_data_sealed')
eq(L[:19], BANNER + PROMPTS + [b'', cp(' Relação EBP =   40.'), b' Recomenda-se',
                               b' caixa selada', b''],
   'driver_data_sealed: banner and driver-data example')
eq(L[-5:], END_TEXTS + [offer(b'abc       '), b''], 'driver_data_sealed: end')
eq(golden('driver_data_sealed', 'tab_abc       .rtf'), b'',
   'driver_data_sealed: new table file left empty')

L = stdout_lines('driver_data_qes_default')
eq(L[14:19], [b'', cp(' Relação EBP =   74.0740738'), b' Recomenda-se',
              b' caixa dutada (bass-reflex)', b''],
   'driver_data_qes_default: console')
eq(file_lines(golden('driver_data_qes_default', 'abc       .rtf'))[11],
   b' QES =   0.540000021', 'driver_data_qes_default: log QES')

L = stdout_lines('sealed_console_example')
eq(L[-15:], [b' QTC desejado: (0.71 para resposta plana)', b'',
             cp(' Vb líquido =   16.0508404'), b' R  =  0.000287847186 dB',
             b' F3 =   71.0035248', b' FC =   71.', b'', b' 1)-TERMINAR',
             b' 2)-REPETIR', b''] + END_TEXTS + [offer(b'A         '), b''],
   'sealed_console_example: console lines to the end of the run')

L = stdout_lines('vented_console_example')
eq(L[-24:], [
    cp(' Escolha Vb: (melhor resposta para este A.F. c/   26.6149998 L)'),
    b'', b' Diametro do duto (cm):', b' quantidade de dutos:', b'',
    cp(' DUTO MUITO CURTO, AUMENTE O DIÂMETRO'), b'',
    b' Diametro do duto (cm):', b' quantidade de dutos:', b'',
    cp(' Vb líquido =   30.      R =  -0.484217942 dB'),
    b' F3 =   42.2333336', b' Fb =   39.7833366', b' DUTO:',
    b' 1 X   DIA=  5. cm      L=  8.725914 cm', b'', b'', b' 1)-TERMINA',
    b' 2)-REPETE'] + END_TEXTS + [offer(b'A         '), b''],
   'vented_console_example: console lines to the end of the run')

eq(file_lines(golden('log_worked_example', 'abc       .rtf')), WORKED_LOG,
   'log_worked_example: design log')
contains_run(stdout_lines('log_worked_example'),
             [b' 2)-REPETIR', b'', b'', b' Escolha a caixa:'],
             'log_worked_example: two empty lines after a sealed repeat')

heads = [l for l in file_lines(golden('three_designs', 'abc       .rtf'))
         if b'PROJETO' in l]
eq(heads, [b' PROJETO  1) abc        -----SELADA- 1----',
           b' PROJETO  2) abc        ----- BASS-REFLEX- 1----',
           b' PROJETO  3) abc        -----SELADA- 2----'], 'three_designs: headers')
contains_run(stdout_lines('three_designs'), [b' 2)-REPETE', b'', b' Escolha a caixa:'],
             'three_designs: one empty line after a vented repeat')

heads = [l for l in file_lines(golden('design_menu_values', 'abc       .rtf'))
         if b'PROJETO' in l]
eq(heads, [b' PROJETO  1) abc        ----- BASS-REFLEX- 1----',
           b' PROJETO  2) abc        ----- BASS-REFLEX- 2----',
           b' PROJETO  3) abc        -----SELADA- 1----'],
   'design_menu_values: 3 and 1.5 vented, 1.00000001 sealed')

eq(sorted(os.listdir(os.path.join(CASES, 'long_code', 'expected', 'files'))),
   ['ABCDEFGHIJ.rtf', 'tab_ABCDEFGHIJ.rtf'], 'long_code: file names')

tab = file_lines(golden('table_wf200', 'tab_WF200     .rtf'))
wf200_row_lines = []
for cells in wf200_rows:
    cells = [('-NAN' if c == 'NAN' else c).ljust(4).encode() for c in cells]
    wf200_row_lines.append(b' ' + b' | '.join(cells[:4]) + b' || ' +
                          b' | '.join(cells[4:]))
eq(tab, WF200_HEADER + wf200_row_lines + WF200_FOOTER[:-1],
   'table_wf200: whole table file')
eq(file_lines(golden('table_wf200', 'temp.tmp')), WF200_TEMP, 'table_wf200: temp.tmp')
eq(stdout_lines('table_wf200')[-4:],
   [offer(b'WF200     '), b'', b' AGUARDE, GERANDO TABELA WF200     .rtf', b''],
   'table_wf200: wait line ends the console')

tab = file_lines(golden('table_qts_1', 'tab_Q1        .rtf'))
eq([l[8:12] for l in tab[10:17]],
   [b'-100', b'-118', b'-145', b'-192', b'-290', b'-637', b'2487'],
   'table_qts_1: sealed VB cells')
tab = file_lines(golden('table_qts_076', 'tab_Q076      .rtf'))
eq(tab[11][8:12], b'INF ', 'table_qts_076: infinite sealed VB cell')
tab = file_lines(golden('table_22_rows', 'tab_T71       .rtf'))
eq(len(tab), 10 + 22 + 5, 'table_22_rows: 22 rows')
eq([l[22:26] for l in tab[10:31]], [c.encode() for c in QTC],
   'table_22_rows: QTC column')
eq([l[15:19] for l in tab[10:31]], [c.encode() for c in RDB],
   'table_22_rows: sealed RdB column')

# ---------------------------------------------------------------------------

if failures:
    for f in failures:
        print('FAIL', f)
    print('%d passed, %d failed' % (passed, len(failures)))
    sys.exit(1)
print('%d passed, 0 failed' % passed)
