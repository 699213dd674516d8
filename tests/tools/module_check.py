#!/usr/bin/env python3
"""The live page's module against the native companion: the same C++ built
by two compilers (g++ and emscripten's clang, with their own maths
libraries) must give the README's WF200 session the same summary, figure
for figure, and the same CSV within 1e-9 relative.

    module_check.py CALCAIXA CALCAIXA_CURVAS MODULE_JS

The module runs under node, as the page runs it: its files in memory,
main called once per command line. The pages must be the same bytes (the
module's is the static page: the native one less the live page's panel
and scripts).
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from live_page_check import same_csv  # noqa: E402

# The README's session: a sealed box for QTC 0.71, then a vented one of
# 24 L with one 5 cm duct, no quick table.
README_SESSION = b"WF200\n45\n0.35\n32\n0.40\n1\n0.71\n2\n2\n24\n5\n1\n1\n0\n"

RUNNER = r"""
const fs = require('fs');
const [moduleJs, logPath, argsJson] = process.argv.slice(2);
const out = [], err = [];
require(moduleJs)({noInitialRun: true, print: t => out.push(t), printErr: t => err.push(t)})
  .then(m => {
    m.FS.ignorePermissions = true;
    m.FS.writeFile('/' + require('path').basename(logPath), fs.readFileSync(logPath));
    const status = m.callMain(JSON.parse(argsJson));
    process.stdout.write(JSON.stringify({status, out, err,
      csv: new TextDecoder().decode(m.FS.readFile('/saida.csv')),
      html: new TextDecoder().decode(m.FS.readFile('/saida.html'))}));
  });
"""

OPTION_SETS = [
    ["--sd", "220", "--xmax", "5", "--potencia", "100"],
    ["--sd", "220", "--xmax", "5", "--potencia", "60", "--passa-altas", "18:3",
     "--caixa", "dutada:42.5:29:2x6.3", "--caixa", "selada:20"],
    ["--linkwitz", "45:0.9:25:0.7", "--re", "6", "--rs", "0.5", "--alinhamentos"],
]


def main():
    calcaixa, curvas, module_js = sys.argv[1:4]
    node = shutil.which("node") or shutil.which("nodejs")
    if not node:
        print("node is not installed: skipped")
        return 77
    failures = []
    with tempfile.TemporaryDirectory(prefix="calcaixa-module-") as folder:
        subprocess.run([calcaixa], input=README_SESSION, stdout=subprocess.DEVNULL, cwd=folder,
                       check=True)
        log = "WF200     .rtf"
        runner = os.path.join(folder, "runner.js")
        open(runner, "w").write(RUNNER)
        for options in OPTION_SETS:
            args = [log] + options
            native = subprocess.run([curvas] + args + ["-o", "nativo.html", "--csv", "nativo.csv"],
                                    cwd=folder, capture_output=True, text=True)
            wasm = subprocess.run([node, runner, os.path.abspath(module_js), os.path.join(folder, log),
                                   json.dumps(args + ["-o", "/saida.html", "--csv", "/saida.csv"])],
                                  capture_output=True, text=True)
            if native.returncode != 0 or wasm.returncode != 0:
                failures.append(f"{options}: native {native.returncode} {native.stderr}"
                                f" module {wasm.returncode} {wasm.stderr[-500:]}")
                continue
            result = json.loads(wasm.stdout)
            native_summary = native.stdout.replace("nativo.html", "saida.html").rstrip("\n").split("\n")
            # The summary names the report by its path as given.
            module_summary = [line.replace("/saida.html", "saida.html") for line in result["out"]]
            if result["status"] != 0 or native_summary != module_summary:
                failures.append(f"{options}: the summaries differ:\n  native {native_summary}\n"
                                f"  module {module_summary}")
            # The page the module writes is the static one: the native
            # live page less its panel and scripts, byte for byte.
            native_html = open(os.path.join(folder, "nativo.html"), encoding="utf-8").read()
            native_html = re.sub(r'<form id="controles".*?</form>\n', "", native_html, flags=re.S)
            native_html = re.sub(r"<script.*?</script>\n", "", native_html, flags=re.S)
            if native_html != result["html"]:
                failures.append(f"{options}: the pages differ")
            native_csv = open(os.path.join(folder, "nativo.csv"), encoding="utf-8", newline="").read()
            difference = same_csv(result["csv"], native_csv)
            if difference:
                failures.append(f"{options}: the CSVs differ: {difference}")
            print(f"{' '.join(options)}: {len(native_summary)} summary lines,"
                  f" {native_csv.count(chr(10))} CSV rows compared")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
