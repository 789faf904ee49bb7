#!/usr/bin/python3
"""The browser figures of bench/README.md: the size of dist/web, the time
from opening the page to a core ready to calculate, and the page's calculate
call (the job with the best layouts of all 16 blocks) in Debian's headless
Chromium, for the jobs of native_speed.cpp.

usage: browser_speed.py DIST_DIR [RUNS] [sweep]
("sweep": the piece sizes from 10 mm up of native_speed.cpp instead)
"""
import functools
import gzip
import http.server
import os
import statistics
import sys
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

JOBS = [  # kept in step with native_speed.cpp
    "width=210\nheight=297\nquantity=3000\ntrim=two\nseries=1,2,3,4\ngrain=none\nbest=1",
    "width=91\nheight=55\nquantity=20000\ntrim=one\nseries=1,2,3,4\ngrain=none\nbest=1",
    "width=100\nheight=148\nquantity=5000\ntrim=two\nseries=1,2,3,4\ngrain=none\nbest=1",
    "width=23\nheight=37\nquantity=100000\ntrim=two\nseries=1,2,3,4\ngrain=none\nbest=1",
]

# Kept in step with kSweep in native_speed.cpp.
SWEEP = [(10, 13), (13, 17), (15, 21), (20, 21), (22, 23), (23, 37), (30, 42), (40, 55), (55, 91), (100, 148),
         (210, 297)]

# A second instance of the core in the page, timed around pel_call alone.
TIMING = """
const [jobs, runs, done] = arguments;
PelminarCore().then((m) => {
  const enc = new TextEncoder();
  const call = (command, input) => {
    const c = enc.encode(command + '\\0'), b = enc.encode(input);
    const cp = m._malloc(c.length), ip = m._malloc(b.length + 1);
    m.HEAPU8.set(c, cp); m.HEAPU8.set(b, ip);
    const out = m._pel_call(cp, ip, b.length);
    const text = new TextDecoder().decode(m.HEAPU8.slice(out, out + m._pel_output_length()));
    m._free(cp); m._free(ip);
    return text;
  };
  call('load', '');
  const result = [];
  for (const job of jobs) {
    const ms = [];
    for (let i = 0; i < runs; ++i) {
      const t = performance.now();
      call('calculate', job);
      ms.push(performance.now() - t);
    }
    result.push(ms);
  }
  done(result);
});
"""


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    dist = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    jobs = JOBS
    if len(sys.argv) > 3 and sys.argv[3] == "sweep":
        jobs = ["width=%d\nheight=%d\nquantity=10000\ntrim=two\nseries=1,2,3,4\ngrain=none\nbest=1" % size
                for size in SWEEP]
    total = 0
    for name in sorted(os.listdir(dist)):
        with open(os.path.join(dist, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        total += packed
        print("size    %-22s %7d bytes, gzip -9 %7d" % (name, len(data), packed))
    print("size    all of dist/web gzip -9: %d bytes" % total)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=dist))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"):
        options.add_argument(arg)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(600)
    try:
        ready = []
        for _ in range(7):
            driver.get(url)
            WebDriverWait(driver, 20).until(lambda d: d.execute_script("return window.pelminarReadyMs"))
            ready.append(driver.execute_script("return window.pelminarReadyMs"))
        print("load    navigation start to ready: median %.0f ms (of %s)" %
              (statistics.median(ready), ", ".join("%.0f" % r for r in ready)))
        for job, ms in zip(jobs, driver.execute_async_script(TIMING, jobs, runs)):
            print("browser %-70s min %8.2f ms  median %8.2f ms" % (job.replace("\n", " "), min(ms), statistics.median(ms)))
    finally:
        driver.quit()
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
