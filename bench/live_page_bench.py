#!/usr/bin/env python3
"""How fast the live report answers, in headless Chromium driven through
its DevTools protocol (tests/tools/cdp.py).

    bench/live_page_bench.py BUILD [N]

BUILD is a build directory with calcaixa and a live calcaixa-curvas. The
page: the five-design session of tests/data/curvas/five_designs.keys with
two hipóteses (--caixa), --sd 220 --xmax 5 --potencia 100.

For each control measured, N input events typed as a person types them
(Input.insertText into the focused field), each timed in the page from the
event's timeStamp to the end of the animation frame that follows the
redraw (a message posted from requestAnimationFrame, which runs after that
frame); the page's own handler redraws on every event, no debounce. The
same on a page with one input and no handler gives the floor of this way
of measuring. Also: when the controls are enabled after navigation starts
(the page opened once before, so the browser is warm), and the report's
size.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "tools"))
import cdp  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

TIMER = """
window.__latencies = [];
document.addEventListener('input', e => {
  const t0 = e.timeStamp;
  requestAnimationFrame(() => {
    const c = new MessageChannel();
    c.port1.onmessage = () => window.__latencies.push(performance.now() - t0);
    c.port2.postMessage(0);
  });
}, true);
"""


def percentile(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(round(p / 100 * (len(s) - 1))))]


def measure(page, selector, values, n):
    page.evaluate(TIMER)
    for i in range(n):
        page.type_into(selector, values[i % len(values)])
        page.evaluate(f"new Promise(r => {{ const w = () => window.__latencies.length > {i}"
                      " ? r(true) : setTimeout(w, 1); w(); })", await_promise=True)
        if hasattr(page, "split"):
            page.split.append(page.evaluate("calcaixaPagina.timing()"))
    latencies = page.evaluate("window.__latencies")
    return statistics.median(latencies), percentile(latencies, 95)


def main():
    build = os.path.abspath(sys.argv[1])
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    with tempfile.TemporaryDirectory(prefix="calcaixa-bench-") as folder:
        with open(os.path.join(ROOT, "tests/data/curvas/five_designs.keys"), "rb") as keys:
            subprocess.run([os.path.join(build, "calcaixa")], stdin=keys, cwd=folder,
                           stdout=subprocess.DEVNULL, check=True)
        subprocess.run([os.path.join(build, "calcaixa-curvas"), "WOOF8     .rtf", "--sd", "220",
                        "--xmax", "5", "--potencia", "100", "--caixa", "dutada:50:30:1x7.5",
                        "--caixa", "selada:20"], cwd=folder, stdout=subprocess.DEVNULL, check=True)
        page_path = os.path.join(folder, "WOOF8     .html")
        size = os.path.getsize(page_path)
        floor_path = os.path.join(folder, "floor.html")
        open(floor_path, "w").write("<!DOCTYPE html><input name=x>")
        url = "file://" + page_path
        with cdp.Browser() as browser:
            floor = browser.open("file://" + floor_path, 1280, 900)
            floor_median, floor_p95 = measure(floor, "input[name=x]", ["1", "2"], n)

            page = browser.open(url, 1280, 900)
            page.evaluate("calcaixaPagina.ready", await_promise=True)
            # Warm: the same page again, timed from navigation start.
            enabled = []
            for _ in range(5):
                page.navigate(url)
                enabled.append(page.evaluate(
                    "calcaixaPagina.ready.then(() => performance.now())", await_promise=True))
            rows = [("empty handler (floor)", floor_median, floor_p95)]
            page.split = []
            hip = ".editor[data-hipotese='1'] input[name=vb]"
            rows.append(("hipótese Vb", *measure(page, hip, ["45", "50", "55"], n)))
            rows.append(("potência (every design)", *measure(page, "input[name=potencia]",
                                                              ["80", "100", "120"], n)))
    print(f"report of 5 designs + 2 hipóteses: {size:,} bytes")
    print(f"controls enabled after navigation start (warm): median {statistics.median(enabled):.0f} ms,"
          f" max {max(enabled):.0f} ms")
    print(f"{n} input events each:")
    print("| control | median ms | p95 ms |\n|---|---:|---:|")
    for name, median, p95 in rows:
        print(f"| {name} | {median:.1f} | {p95:.1f} |")
    program = statistics.median(t["program"] for t in page.split)
    placing = statistics.median(t["page"] for t in page.split)
    print(f"inside the handler (median of both controls): the program {program:.1f} ms,"
          f" the page put in place {placing:.1f} ms")


if __name__ == "__main__":
    main()
