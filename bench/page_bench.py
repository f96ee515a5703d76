#!/usr/bin/python3
"""Measures the page in Chromium side by side with an earlier release's, in
one run, and prints each figure and the targets.

    xvfb-run -a /usr/bin/python3 bench/page_bench.py PAGE EARLIER_PAGE

- the first prompt: from navigation start to lettergrade's prompt in the
  drawn rows, the median of LOADS loads from disk and as many served, with
  the cache off;
- calendar's DAYS days: the time from Enter to the status's "ended", and
  the longest gap between animation frames meanwhile;
- the renderers' memory once the output is drawn, over the idle page's.

Each round measures both pages, so that a change in the machine's load falls
on both alike. Only Debian's /usr/bin/python3 has python3-selenium.
"""

import functools
import http.server
import os
import statistics
import sys
import threading
import time

from selenium import webdriver

LOADS = int(os.environ.get("LOADS", 10))
ROUNDS = 3
DAYS = 1_000_000
PROMPT = "Enter the numerical grade:"
MIB = 1024 * 1024

# Runs before the page's own scripts; CDP's scripts are not bound by its CSP.
OBSERVE = """new MutationObserver((_, observer) => {
  const rows = document.querySelector(".xterm-rows");
  if (rows && rows.textContent.includes(%r)) { window.firstPrompt = performance.now(); observer.disconnect(); }
}).observe(document, { subtree: true, childList: true, characterData: true });""" % PROMPT
# Types DAYS days into calendar, then resolves with the seconds until the end
# and the longest gap between animation frames, in ms.
LISTING = """const done = arguments[0], status = document.getElementById("status"), started = performance.now();
let last = started, gap = 0;
(function frame(now) { gap = Math.max(gap, now - last); last = now; if (!status.textContent.includes("ended")) requestAnimationFrame(frame); })(started);
new MutationObserver(() => { if (status.textContent.includes("ended")) done([(performance.now() - started) / 1000, gap]); })
  .observe(status, { subtree: true, childList: true, characterData: true });
terminal.input("%d 1\\r");""" % DAYS


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *_):
        pass


def renderers_bytes():
    """The resident memory of Chromium's renderer processes."""
    total = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if b"--type=renderer" in open(f"/proc/{pid}/cmdline", "rb").read():
                status = open(f"/proc/{pid}/status").read()
                total += int(status.split("VmRSS:")[1].split()[0]) * 1024
        except (OSError, IndexError):
            pass  # a process that ended meanwhile
    return total


def wait_for(driver, script, seconds=60):
    deadline = time.monotonic() + seconds
    while (value := driver.execute_script(script)) is None:
        if time.monotonic() > deadline:
            sys.exit(f"timed out waiting for {script!r}")
        time.sleep(0.01)
    return value


def first_prompt(driver, address):
    driver.get("about:blank")
    driver.get(f"{address}#lettergrade")
    return wait_for(driver, "return window.firstPrompt ?? null") / 1000


def listing(driver, address):
    driver.get("about:blank")
    driver.get(f"{address}#calendar")
    wait_for(driver, "return document.querySelector('.xterm-rows')?.textContent.includes('How many days?') || null")
    time.sleep(1)  # the idle page, settled
    idle = renderers_bytes()
    driver.set_script_timeout(300)
    seconds, gap = driver.execute_async_script(LISTING)
    time.sleep(1)
    return seconds, gap, renderers_bytes() - idle


def main(page, earlier):
    options = webdriver.ChromeOptions()
    for flag in "headless=new no-sandbox disable-gpu disable-dev-shm-usage no-first-run".split():
        options.add_argument(f"--{flag}")
    driver = webdriver.Chrome(options=options)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": OBSERVE})
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    pages = {"page": os.path.abspath(page), "earlier": os.path.abspath(earlier)}
    addresses = {}
    for name, path in pages.items():
        folder, file = os.path.split(path)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        addresses[name] = {"disk": f"file://{path}", "served": f"http://127.0.0.1:{server.server_port}/{file}"}
    loads = {(name, way): [] for name in pages for way in ("disk", "served")}
    for _ in range(LOADS):
        for (name, way), times in loads.items():
            times.append(first_prompt(driver, addresses[name][way]))
    listings = {name: [listing(driver, addresses[name]["disk"]) for _ in range(ROUNDS)] for name in pages}
    driver.quit()

    first = {key: statistics.median(times) for key, times in loads.items()}
    best = {name: min(seconds for seconds, _, _ in runs) for name, runs in listings.items()}
    gap = max(gap for _, gap, _ in listings["page"])
    grown = max(grown for _, _, grown in listings["page"]) / MIB
    for (name, way), seconds in first.items():
        print(f"  first prompt, {name:8} {way:6} {seconds * 1000:5.0f} ms")
    for name, runs in listings.items():
        print(f"  {DAYS:,} days, {name:8} best {best[name]:6.2f} s, longest frame gap "
              f"{max(gap for _, gap, _ in runs):5.0f} ms, memory grown {max(g for _, _, g in runs) / MIB:5.0f} MiB")
    ratios = [
        ("first prompt from disk, s", first["page", "disk"], 0.3),
        ("first prompt served, s", first["page", "served"], 0.3),
        (f"{DAYS:,} days against the earlier page", best["page"] / best["earlier"], 1.5),
        ("longest frame gap, ms", gap, 100),
        ("renderers' growth, MiB", grown, 100),
    ]
    missed = 0
    print("targets:")
    for name, value, most in ratios:
        missed += value > most
        print(f"  {name:40} {value:7.2f}  target <= {most}  {'met' if value <= most else 'MISSED'}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
