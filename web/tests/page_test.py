#!/usr/bin/python3
"""The browser page in Debian's headless Chromium, driven as a person would,
against pelminar-calc on the same settings file.

usage: page_test.py DIST_DIR PELMINAR_CALC [SHOTS_DIR]
Exits 0 when every check holds. Runs with Debian's /usr/bin/python3, which
has python3-selenium.
"""
import base64
import functools
import html
import http.server
import json
import os
import shutil
import re
import subprocess
import sys
import tempfile
import threading
import time
import traceback

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "fixtures")

# (settings file or None for the first-start defaults, width, height,
#  quantity, trim, series, grain)
# The jobs every face answers alike: the window's test (tests/ui_faces) runs
# the same table.
with open(os.path.join(FIXTURES, "jobs.json"), encoding="utf-8") as f:
    JOBS = [(j["settings"], j["width"], j["height"], j["quantity"], j["trim"], j["series"], j["grain"])
            for j in json.load(f)]


class Quiet(http.server.SimpleHTTPRequestHandler):
    # The browser's HTTP cache may not stand in for the page's own offline cache.
    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(width, height):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--window-size=%d,%d" % (width, height), "--lang=ja"):
        options.add_argument(arg)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class PageTest:
    def __init__(self, dist, calc, shots):
        self.calc = calc
        self.dist = dist
        self.shots = shots
        self.server = serve(dist)
        self.url = "http://127.0.0.1:%d/index.html" % self.server.server_address[1]
        self.driver = start_browser(1280, 1000)
        self.failures = []
        self.tmp = tempfile.mkdtemp(prefix="pelminar-web-")

    # ---- helpers ---------------------------------------------------------------

    def check(self, ok, what):
        if not ok:
            self.failures.append(what)
            print("FAIL:", what)

    def el(self, css):
        return self.driver.find_element(By.CSS_SELECTOR, css)

    def open_page(self):
        started = time.monotonic()
        self.driver.get(self.url)
        WebDriverWait(self.driver, 20).until(
            lambda d: d.find_element(By.TAG_NAME, "html").get_attribute("data-ready") == "true")
        self.settle()
        return time.monotonic() - started

    def first_start(self):
        if not self.driver.current_url.startswith(self.url):
            self.driver.get(self.url)
        self.driver.execute_script("localStorage.clear()")
        self.open_page()

    def settle(self):
        """Waits until the page's workers have answered every call."""
        WebDriverWait(self.driver, 20).until(
            lambda d: d.find_element(By.TAG_NAME, "html").get_attribute("data-busy") == "0")

    def calculate(self):
        self.el("#calculate").click()
        self.settle()

    def import_settings(self, name):
        self.el("#settings-import").send_keys(os.path.join(FIXTURES, name))
        WebDriverWait(self.driver, 10).until(
            lambda d: name in d.find_element(By.ID, "settings-message").text)

    def type_job(self, width, height, quantity, trim, series, grain):
        for field, value in (("#width", width), ("#height", height), ("#quantity", quantity)):
            box = self.el(field)
            box.clear()
            if value:
                box.send_keys(value)
        self.el("#trim-one" if trim == "one" else "#trim-two").click()
        for n in range(1, 5):
            box = self.el("#series-%d" % n)
            if box.is_enabled() and box.is_selected() != (str(n) in series):
                box.click()
        self.driver.execute_script(
            "const s = document.getElementById('grain'); s.value = arguments[0];", grain)

    def export_bytes(self):
        href = self.el("#settings-export").get_attribute("href")
        data = self.driver.execute_async_script(
            "const done = arguments[1];"
            "fetch(arguments[0]).then(r => r.arrayBuffer()).then(b => {"
            "  let s = ''; for (const x of new Uint8Array(b)) s += String.fromCharCode(x); done(btoa(s)); });",
            href)
        return base64.b64decode(data)

    def native(self, settings, width, height, quantity, trim, series, grain):
        args = [self.calc, "--settings", settings, "--json", "--trim", trim,
                "--series", ",".join(series), "--grain", grain, width, height, quantity]
        out = subprocess.run(args, capture_output=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
        return json.loads(out.stdout.decode("utf-8"))

    def native_order(self, settings, width, height, quantity, trim, series, grain):
        """The last line of the selected block's picture as pelminar-calc draws it ("" for none)."""
        args = [self.calc, "--settings", settings, "--svg", "-", "--trim", trim,
                "--series", ",".join(series), "--grain", grain, width, height, quantity]
        svg = subprocess.run(args, capture_output=True, env=dict(os.environ, LC_ALL="C.UTF-8")).stdout
        lines = re.findall(r'<text class="figure"[^>]*>([^<]*)</text>', svg.decode("utf-8"))
        return html.unescape(lines[-1]) if lines else ""

    def page_state(self):
        blocks = self.driver.find_elements(By.CSS_SELECTOR, "[data-block]")
        return {
            "result": [self.el(c).text for c in
                       ("#result-sheet", "#result-cut", "#result-number-up", "#result-passes")],
            "message": self.el("#message").text,
            "counts": {b.get_attribute("data-block"): (b.get_attribute("data-count-a"),
                                                      b.get_attribute("data-count-b")) for b in blocks},
            "pieces": len(self.driver.find_elements(By.CSS_SELECTOR, "#layout svg rect.piece")),
            "figures": [li.text for li in self.driver.find_elements(By.CSS_SELECTOR, "#layout-figures li")],
        }

    def compare(self, label, native, page):
        if "faults" in native:
            self.check(page["message"].split("\n") == native["faults"],
                       "%s: faults %r, page %r" % (label, native["faults"], page["message"]))
            return
        r = native["result"]
        self.check(page["result"] == [r["sheet"], r["cut"], r["numberUp"], r["passes"]],
                   "%s: result %r, page %r" % (label, r, page["result"]))
        counts = {str(b["block"]): (b["CountA"], b["CountB"]) for b in native["table"]}
        self.check(page["counts"] == counts, "%s: table counts differ" % label)
        expected = native.get("message") or ""
        if native.get("error"):
            err = native["error"]
            expected = "エラー: " + (err + "." if err and ord(err[-1]) > ord(".") else err)
        self.check(page["message"] == expected, "%s: message %r, page %r" % (label, expected, page["message"]))
        pieces = len(native["layout"]["pieces"]) if "layout" in native else 0
        self.check(page["pieces"] == pieces, "%s: %d pieces, page %d" % (label, pieces, page["pieces"]))

    # ---- the checks ------------------------------------------------------------

    def jobs_equal_the_tool(self):
        current = "unset"
        for i, (settings, *job) in enumerate(JOBS):
            if settings != current:
                self.first_start()
                if settings:
                    self.import_settings(settings)
                current = settings
            path = os.path.join(FIXTURES, settings) if settings else os.path.join(self.tmp, "first.ini")
            if not settings:
                with open(path, "wb") as f:
                    f.write(self.export_bytes())
            before = self.el("#answer-download").get_attribute("href")
            self.type_job(*job)
            self.el("#quantity").send_keys(Keys.ENTER)  # Enter calculates, as the button does
            self.settle()
            state = self.page_state()
            native = self.native(path, *job)
            self.compare("job %d %s" % (i, job), native, state)
            # The whole answer, where the page offers it, is the tool's byte for byte.
            if "layout" in native:
                width, height, quantity, trim, series, grain = job
                tool = subprocess.run([self.calc, "--settings", path, "--json", "--best", "--quote", "--trim", trim,
                                       "--series", ",".join(series), "--grain", grain, width, height, quantity],
                                      capture_output=True, env=dict(os.environ, LC_ALL="C.UTF-8")).stdout
                saved = self.saved_answer(before)
                self.check(saved == tool, "job %d: JSON を保存 is not the tool's (%d and %d bytes)"
                           % (i, len(saved), len(tool)))
            order = self.native_order(path, *job)
            if order:
                self.check(state["figures"][-1:] == [order],
                           "job %d: the picture's order line %r, page %r" % (i, order, state["figures"][-1:]))

    def job_fields_take_digits_only(self):
        self.first_start()
        width = self.el("#width")
        width.send_keys("2a")
        self.check(width.get_attribute("value") == "2", "job: the size field refuses a letter")
        self.check(self.el("#message").text == "整数のみ入力できます", "job: the refusal says why")
        width.send_keys("１-0")  # a full-width digit is a digit
        self.check(width.get_attribute("value") == "210", "job: full-width digits become digits")

    def first_visit_is_the_windows_first_start(self):
        self.first_start()
        self.check(self.el("#trim-two").is_selected() and not self.el("#trim-one").is_selected(),
                   "first visit: ２度断 as the window's first start")
        self.check(all(self.el("#series-%d" % n).is_selected() for n in range(1, 5)),
                   "first visit: every series ticked")
        for field, value in (("#width", "91"), ("#height", "55"), ("#quantity", "10000")):
            self.el(field).send_keys(value)
        self.calculate()
        path = os.path.join(self.tmp, "first.ini")
        with open(path, "wb") as f:
            f.write(self.export_bytes())
        out = subprocess.run([self.calc, "--settings", path, "--json", "91", "55", "10000"],
                             capture_output=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
        self.compare("first visit 91 x 55 x 10000", json.loads(out.stdout.decode("utf-8")), self.page_state())

    def answer_shown(self):
        return (any(self.el(c).text for c in ("#result-sheet", "#result-number-up", "#order"))
                or self.driver.find_elements(By.CSS_SELECTOR, "#table [data-block], #layout svg"))

    def change_empties_the_answer(self):
        self.first_start()
        changes = [
            ("a size typed", lambda: self.el("#width").send_keys("0")),
            ("a size deleted", lambda: self.el("#quantity").send_keys(Keys.BACKSPACE)),
            ("the trim mode", lambda: self.el("#trim-one").click()),
            ("a series", lambda: self.el("#series-2").click()),
            ("the grain", lambda: self.driver.execute_script(
                "const s = document.getElementById('grain'); s.value = 'width';"
                "s.dispatchEvent(new Event('change'));")),
        ]
        for what, change in changes:
            self.type_job("210", "297", "3000", "two", "1234", "none")
            self.calculate()
            self.check(self.answer_shown(), "change: a result before %s" % what)
            change()
            self.check(not self.answer_shown(), "change: %s empties the result" % what)
        self.type_job("210", "297", "0", "two", "1234", "none")  # a fault after a result
        self.calculate()
        self.check(not self.answer_shown() and self.el("#message").text, "change: a fault shows no old result")

    def pick_and_best(self):
        self.first_start()
        self.type_job("210", "297", "3000", "two", "1234", "none")
        self.calculate()
        native = self.native(os.path.join(self.tmp, "first.ini"), "210", "297", "3000", "two", "1234", "none")
        block = self.el('[data-block="6"]')
        block.send_keys(Keys.ENTER)  # the keyboard picks a block as a click does
        self.settle()
        cells = native["table"][5]
        number_up = cells["CountA"] if int(cells["CountB"]) < int(cells["CountA"]) else cells["CountB"]
        self.check(self.el("#result-number-up").text == number_up, "pick: block 6's number-up")
        self.check(self.el('[data-block="6"]').get_attribute("aria-pressed") == "true", "pick: block 6 pressed")
        self.check(self.el("#layout-caption").text.endswith("半切"), "pick: the picture follows")
        self.el("#layout-best").click()
        figures = [li.text for li in self.driver.find_elements(By.CSS_SELECTOR, "#layout-figures li")]
        best = native["table"][5].get("best", {})
        if best.get("order"):
            self.check(figures and figures[-1].startswith("最適 %d丁で" % best["count"]),
                       "best: the picture ends with its own order, not the grid's (%r)" % figures[-1:])
        self.check(len(self.driver.find_elements(By.CSS_SELECTOR, "#layout svg rect.piece")) >= int(number_up),
                   "best: no fewer pieces than the grid")
        self.check(self.el("#layout-download").get_attribute("href").startswith("blob:"), "picture: SVG download")

    def settings_survive_reload_and_export_reads_back(self):
        self.first_start()
        self.import_settings("grain_prices.ini")
        job = ("100", "148", "5000", "two", "1234", "height")
        self.type_job(*job)
        self.calculate()
        before = self.page_state()
        self.open_page()  # a reload keeps the settings
        self.check(self.el('.series-name[data-series="3"]').text == "髙級紙", "reload: series names kept")
        self.type_job(*job)
        self.calculate()
        self.check(self.page_state() == before, "reload: the same answers")
        path = os.path.join(self.tmp, "exported.ini")
        with open(path, "wb") as f:
            f.write(self.export_bytes())
        self.compare("export", self.native(path, *job), before)
        with open(path, "rb") as f:
            self.check(b"\xfb\xfc" in f.read(), "export: CP932 as Windows writes it (髙 FB FC)")

    def options_apply(self):
        self.first_start()
        tonbo = self.el("#opt-tonbo")
        tonbo.send_keys(Keys.CONTROL, "a")
        tonbo.send_keys("5x")  # the key rule refuses the letter
        self.check(tonbo.get_attribute("value") == "5", "options: digits only")
        self.check(self.el("#settings-message").text == "数字のみ入力できます", "options: the refusal says why")
        name = self.el("#opt-name-1")
        name.clear()
        self.el("#settings-apply").click()
        self.settle()
        self.check(self.el("#settings-message").text == "この欄は入力必須項目です!", "options: name required")
        name.send_keys("四六")
        self.el("#settings-apply").click()
        self.settle()
        self.check(self.el('.series-name[data-series="1"]').text == "四六", "options: names shown after Apply")
        path = os.path.join(self.tmp, "applied.ini")
        with open(path, "wb") as f:
            f.write(self.export_bytes())
        job = ("210", "297", "3000", "two", "1234", "none")
        self.type_job(*job)
        self.calculate()
        self.compare("applied options", self.native(path, *job), self.page_state())

    def run_batch(self, csv):
        self.el("#batch-file").send_keys(csv)
        self.settle()
        return self.el("#batch-message").text

    def batch_rows(self):
        self.first_start()
        csv = os.path.join(self.tmp, "jobs.csv")
        with open(csv, "w", encoding="utf-8") as f:
            f.write("name,width,height,quantity,trim\n\"A4\nflyer\",210,297,3000,two\nbad,210,297,3000,three\n"
                    "huge,2000,2000,10,two\nzero,100,148,0,two\ncard,91,55,x,one\n")
        message = self.run_batch(csv)
        # Rows are the CSV reader's: the quoted line break is inside row 1.
        self.check(message == "5 行: 成功 1, 取れない 1, 失敗 3", "batch: the summary (%r)" % message)
        rows = [[td.text for td in tr.find_elements(By.TAG_NAME, "td")]
                for tr in self.driver.find_elements(By.CSS_SELECTOR, "#batch-rows tbody tr")]
        self.check([r[0] for r in rows] == ["2", "4", "5", "1", "3"], "batch: failed rows first (%r)" % rows)
        self.check(all(r[5] for r in rows[:3]) and rows[0][3] == "失敗", "batch: failed rows say why")
        href = self.el("#batch-download").get_attribute("href")
        page = self.driver.execute_async_script(
            "fetch(arguments[0]).then(r => r.text()).then(arguments[1]);", href)
        first = os.path.join(self.tmp, "first.ini")
        with open(first, "wb") as f:
            f.write(self.export_bytes())
        native = subprocess.run([self.calc, "--settings", first, "--batch", csv], capture_output=True)
        self.check(page == native.stdout.decode("utf-8"), "batch: the same CSV as pelminar-calc --batch")
        # A quote left open: no file, and the page says what the batch said.
        with open(csv, "w", encoding="utf-8") as f:
            f.write("width,height,quantity\n210,297,3000\n\"91,55,100\n")
        message = self.run_batch(csv)
        self.check(message and self.el("#batch-download").get_attribute("hidden") is not None,
                   "batch: an open quote gives no file and a message (%r)" % message)
        self.check(not self.driver.find_elements(By.CSS_SELECTOR, "#batch-rows tbody tr"),
                   "batch: no rows from a batch that ended")

    def a_later_job_replaces_a_running_one(self):
        self.first_start()
        first = os.path.join(self.tmp, "first.ini")
        with open(first, "wb") as f:
            f.write(self.export_bytes())
        # A tiny piece's best layouts take a while; the job typed meanwhile wins.
        self.type_job("10", "13", "1000", "two", "1234", "none")
        self.el("#calculate").click()
        job = ("210", "297", "3000", "one", "1234", "none")
        self.type_job(*job)
        self.calculate()
        self.compare("replaced job", self.native(first, *job), self.page_state())
        # A change while a job runs: its answer is stale and never shown.
        self.type_job("10", "13", "1000", "two", "1234", "none")
        self.el("#calculate").click()
        self.el("#quantity").send_keys("0")
        self.settle()
        time.sleep(0.3)
        self.check(not self.answer_shown(), "stale: a changed job's answer is not shown")
        # Cancelled: nothing shown, and the next job is answered.
        self.el("#calculate").click()
        self.driver.execute_script("document.getElementById('job-cancel').click()")
        self.settle()
        self.check(not self.answer_shown(), "cancel: the cancelled job shows nothing")
        self.type_job(*job)
        self.calculate()
        self.compare("after a cancel", self.native(first, *job), self.page_state())

    def responsive_during_a_long_batch(self):
        self.first_start()
        csv = os.path.join(self.tmp, "long.csv")
        with open(csv, "w") as f:
            f.write("width,height,quantity\n" + "210,297,3000\n91,55,20000\n" * 100000)  # 200,000 rows
        # The page's own tasks while the batch runs (none may hold it 100 ms),
        # and how long each click waited for its handler.
        self.driver.execute_script(
            "window.pelLong = []; window.pelDelays = [];"
            "new PerformanceObserver((l) => l.getEntries().forEach((e) => pelLong.push(e.duration)))"
            "  .observe({type: 'longtask'});"
            "document.addEventListener('click', (e) => pelDelays.push(performance.now() - e.timeStamp), true);")
        self.el("#batch-file").send_keys(csv)
        WebDriverWait(self.driver, 10, poll_frequency=0.05).until(
            lambda d: d.find_element(By.ID, "batch-busy").is_displayed())
        box = self.el("#series-2")
        before = box.is_selected()
        clicks = 0
        while self.el("#batch-download").get_attribute("hidden") is not None and clicks < 50:
            box.click()
            clicks += 1
        WebDriverWait(self.driver, 60).until(
            lambda d: d.find_element(By.ID, "batch-download").get_attribute("hidden") is None)
        self.check(clicks >= 2, "busy batch: the batch ran long enough to click (%d clicks)" % clicks)
        self.check(self.driver.execute_script("return pelDelays.length") == clicks
                   and box.is_selected() == (before != (clicks % 2 == 1)), "busy batch: every click answered")
        longest, delay = self.driver.execute_script(
            "return [Math.max(0, ...pelLong), Math.max(0, ...pelDelays)];")
        self.check(longest < 500, "busy batch: no task of the page froze it (longest %.0f ms; the 100 ms figure is bench/README.md's)" % longest)
        self.check(delay < 500, "busy batch: every click answered without a freeze (%.0f ms)" % delay)
        # Cancelled: no file, and the page says so.
        self.el("#batch-file").send_keys(csv)
        self.driver.execute_script("document.getElementById('batch-cancel').click()")
        self.settle()
        self.check(self.el("#batch-download").get_attribute("hidden") is not None, "batch cancel: no file")
        self.check(self.el("#batch-message").text == "一括計算を取り消しました", "batch cancel: said so")

    def shown(self, driver=None):
        """What the page shows of a job, beyond page_state: fields, pressed block, picture."""
        d = driver or self.driver
        css = lambda c: d.find_element(By.CSS_SELECTOR, c)
        pressed = d.find_elements(By.CSS_SELECTOR, '[data-block][aria-pressed="true"]')
        return {
            "fields": [css(c).get_attribute("value") for c in ("#width", "#height", "#quantity", "#grain")],
            "ticks": [css("#series-%d" % n).is_selected() for n in range(1, 5)] + [css("#trim-one").is_selected()],
            "result": [css(c).text for c in ("#result-sheet", "#result-cut", "#result-number-up", "#result-passes")],
            "pressed": pressed[0].get_attribute("data-block") if pressed else None,
            "best": css("#layout-best").is_selected(),
            "figures": [li.text for li in d.find_elements(By.CSS_SELECTOR, "#layout-figures li")],
            "message": css("#message").text,
        }

    def a_job_in_a_link(self):
        self.first_start()
        self.type_job("91", "55", "20000", "one", "124", "width")
        self.calculate()
        self.el('[data-block="6"]').click()
        self.settle()
        self.el("#layout-best").click()
        here = self.shown()
        address = self.driver.current_url
        self.check("block=6" in address and "view=best" in address, "link: the address holds the job (%s)" % address)
        other = start_browser(1280, 1000)  # a colleague: a fresh profile, settings of their own
        try:
            other.get(address)
            WebDriverWait(other, 20).until(
                lambda d: d.find_element(By.TAG_NAME, "html").get_attribute("data-ready") == "true"
                and d.find_element(By.TAG_NAME, "html").get_attribute("data-busy") == "0")
            self.check(self.shown(other) == here, "link: the same answer in a fresh profile\n%r\n%r"
                       % (here, self.shown(other)))
            # A broken link fills what it can, says what it dropped, and shows no answer.
            broken = address.split("?")[0] + "?w=210&h=２９７&q=-5&trim=three&block=99"
            other.get(broken)
            WebDriverWait(other, 20).until(
                lambda d: d.find_element(By.TAG_NAME, "html").get_attribute("data-ready") == "true"
                and d.find_element(By.TAG_NAME, "html").get_attribute("data-busy") == "0")
            lines = other.find_element(By.ID, "message").text.split("\n")
            fields = [other.find_element(By.ID, i).get_attribute("value") for i in ("width", "height")]
            self.check(fields == ["210", "297"], "broken link: the good fields filled (%r)" % fields)
            self.check(len(lines) == 4 and lines[1].startswith("印刷枚数: ") and lines[2].startswith("断裁: ")
                       and lines[3].startswith("ブロック: "), "broken link: names what it dropped (%r)" % lines)
            self.check(not other.find_elements(By.CSS_SELECTOR, "#table [data-block]")
                       and not other.find_element(By.ID, "result-sheet").text, "broken link: no answer")
        finally:
            other.quit()
        # The back button steps through the jobs calculated.
        self.type_job("210", "297", "3000", "two", "1234", "none")
        self.calculate()
        self.driver.back()
        self.settle()
        self.check(self.shown() == here, "back: the link's job again\n%r\n%r" % (here, self.shown()))

    def printed_sheet_and_saved_picture(self):
        self.first_start()
        self.type_job("100", "148", "5000", "two", "1234", "none")
        self.calculate()
        self.el("#layout-best").click()
        self.settle()
        # The answer's JSON as the page saves it: the bytes pelminar-calc
        # writes for the same job and settings file, valid by the schema.
        saved = self.saved_answer(None)
        settings = self.write("answer.ini", self.export_bytes())
        native = self.answer_file(settings)
        self.check(saved == native and len(saved) > 1000,
                   "JSON を保存: the tool's bytes (%d and %d bytes)" % (len(saved), len(native)))
        try:
            import jsonschema
            schema_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs",
                                       "answer.schema.json")
            with open(schema_path, encoding="utf-8") as f:
                jsonschema.validate(json.loads(saved.decode("utf-8")), json.load(f))
            self.check(True, "JSON を保存: valid by the schema")
        except Exception as e:  # noqa: BLE001 - the check names what failed
            self.check(False, "JSON を保存: not valid by the schema: %s" % str(e)[:300])
        figures = [li.text for li in self.driver.find_elements(By.CSS_SELECTOR, "#layout-figures li")]
        sizes = [t.text for t in self.driver.find_elements(By.CSS_SELECTOR, "#layout svg g.sizes text")]
        self.check(len(figures) > 2 and len(sizes) >= 5, "picture: figures and sizes shown (%r %r)" % (figures, sizes))
        # The saved SVG holds the sizes and the figures the page shows.
        href = self.el("#layout-download").get_attribute("href")
        saved = self.driver.execute_async_script("fetch(arguments[0]).then(r => r.text()).then(arguments[1]);", href)
        self.check(all(">%s</text>" % t for t in sizes + figures)
                   and all(">%s</text>" % t in saved for t in sizes + figures),
                   "saved SVG: the same sizes and figures as the page's picture")
        # Printed: one A4 page with the job, the answer, the picture and its figures, the date; no forms.
        pdf = base64.b64decode(self.driver.execute_cdp_cmd(
            "Page.printToPDF", {"preferCSSPageSize": True, "printBackground": True})["data"])
        path = self.write("sheet.pdf", pdf)
        info = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
        self.check(re.search(r"^Pages:\s+1$", info, re.M), "print: one page")
        self.check("(A4)" in info, "print: A4")
        text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True).stdout
        flat = " ".join(text.split())
        result = [self.el(c).text for c in ("#result-sheet", "#result-cut", "#result-number-up", "#result-passes")]
        for what in ["100 × 148 mm", "5000 枚", "年"] + result + figures + sizes:
            self.check(" ".join(what.split()) in flat, "print: the sheet shows %r" % what)
        self.check("オプション" not in flat and "一括計算" not in flat and "を保存" not in flat,
                   "print: none of the forms nor the download links")
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            subprocess.run(["pdftoppm", "-png", "-r", "60", "-singlefile", path,
                            os.path.join(self.shots, "web-print")], check=False)
        # A block picked since: the file follows it, as --block N does.
        before = self.el("#answer-download").get_attribute("href")
        self.el('[data-block="6"]').click()
        self.settle()
        saved = self.saved_answer(before)
        native = self.answer_file(settings, "--block", "6")
        self.check(saved == native and saved != self.answer_file(settings),
                   "JSON を保存: a picked block's file is the tool's with --block 6")

    def saved_answer(self, before):
        """The bytes behind 「JSON を保存」 once it offers a file other than before."""
        def offered(d):
            link = d.find_element(By.ID, "answer-download")
            href = link.get_attribute("href") or ""
            return link.get_attribute("hidden") is None and href.startswith("blob:") and href != before
        WebDriverWait(self.driver, 10, poll_frequency=0.05).until(offered)
        return base64.b64decode(self.driver.execute_async_script(
            "const done = arguments[1];"
            "fetch(arguments[0]).then(r => r.arrayBuffer()).then(b => {"
            "  let s = ''; for (const x of new Uint8Array(b)) s += String.fromCharCode(x); done(btoa(s)); });",
            self.el("#answer-download").get_attribute("href")))

    def answer_file(self, settings, *extra):
        """pelminar-calc --json --best --quote for the job of printed_sheet_and_saved_picture."""
        return subprocess.run([self.calc, "--settings", settings, "--json", "--best", "--quote", "--trim", "two",
                               "--series", "1,2,3,4", "--grain", "none", *extra, "100", "148", "5000"],
                              capture_output=True, env=dict(os.environ, LC_ALL="C.UTF-8")).stdout

    # ---- the quote ------------------------------------------------------------------

    def quote_equals_the_tool(self):
        self.first_start()
        self.import_settings("quote_prices.ini")
        keys = ["plates", "press", "paper", "cutting", "other", "subtotal", "tax", "total", "spoilageSheets",
                "perPiece", "machine"]
        yen = lambda n: "¥{:,}".format(n)
        for colours, two_sided in (((4, 1, 0, 0), "sheetwise"), ((4, 4, 1, 0), "turn")):
            for sel, value in zip(("#colours-front", "#colours-back", "#spot-front", "#spot-back"), colours):
                self.driver.execute_script("document.querySelector(arguments[0]).value = arguments[1]", sel, str(value))
            self.driver.execute_script("document.getElementById('two-sided').value = arguments[0]", two_sided)
            job = ("100", "148", "5000", "two", "1234", "none")
            self.type_job(*job)
            self.calculate()
            path = self.write("quote.ini", self.export_bytes())  # the colours and sides stored with the job
            native = json.loads(subprocess.run(
                [self.calc, "--settings", path, "--json", "--quote", "--best", "--trim", "two", "--series", "1,2,3,4",
                 "100", "148", "5000"], capture_output=True, env=dict(os.environ, LC_ALL="C.UTF-8")).stdout)
            label = "quote %s %s" % (colours, two_sided)
            totals = {b.get_attribute("data-block"): b.find_element(By.CSS_SELECTOR, ".block-total").text
                      for b in self.driver.find_elements(By.CSS_SELECTOR, "[data-block]")}
            expected = {str(b["block"]): yen(b["quote"]["total"]) if b.get("quote", {}).get("priced") else ""
                        for b in native["table"]}
            self.check(totals == expected, "%s: each block's total\n%r\n%r" % (label, expected, totals))
            cheapest = self.driver.find_elements(By.CSS_SELECTOR, "[data-block] .mark.cheapest")
            self.check([c.find_element(By.XPATH, "ancestor::button").get_attribute("data-block") for c in cheapest]
                       == ([str(native["cheapest"])] if native["cheapest"] else []), "%s: 最安 as the tool" % label)
            for block in (1, native["cheapest"]):
                if not block:
                    continue
                self.el('[data-block="%d"]' % block).click()
                self.settle()
                row = native["table"][block - 1]
                for col, q in (("#quote-grid", row.get("quote")), ("#quote-best", row.get("best", {}).get("quote"))):
                    if not q or not q.get("priced"):
                        continue
                    shown = json.loads(self.el(col).get_attribute("data-quote") or "{}")
                    self.check(shown == {k: q[k] for k in keys},
                               "%s block %d %s: the figures of pelminar-calc --json\n%r\n%r" % (label, block, col, q, shown))
                    self.check(yen(q["total"]) in self.el(col).text, "%s block %d %s: the total shown" % (label, block, col))
                sheet = self.el("#quote-sheet").text
                if row.get("quote", {}).get("priced"):
                    self.check(yen(row["quote"]["total"]) in sheet and "御見積書" in sheet and "髙橋印刷" in sheet,
                               "%s block %d: the 見積書 shows the total" % (label, block))
        # Printed: the 見積書 alone, on A4.
        self.driver.execute_script("document.body.classList.add('print-quote')")
        pdf = base64.b64decode(self.driver.execute_cdp_cmd(
            "Page.printToPDF", {"preferCSSPageSize": True, "printBackground": True})["data"])
        self.driver.execute_script("document.body.classList.remove('print-quote')")
        path = self.write("quote.pdf", pdf)
        info = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
        text = " ".join(subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True).stdout.split())
        self.check("(A4)" in info and "御見積書" in text and "詳細" not in text, "quote print: the 見積書 alone on A4")
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            subprocess.run(["pdftoppm", "-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", path,
                            os.path.join(self.shots, "web-quote")], check=False)

    # ---- the imposed sheet -------------------------------------------------------

    def artwork(self, name, pages, spot=False, spaces=""):
        """A small artwork PDF written by hand: per page (width, height, bleed, rotate) in mm, with a
        TrimBox and BleedBox where bleed > 0, vector shapes in CMYK and optionally a spot colour;
        spaces: more colour spaces after /Gold in each page's resources."""
        k = 72 / 25.4
        objs = ["<< /Type /Catalog /Pages 2 0 R >>", None]
        kids = []
        for (w, h, bleed, rotate) in pages:
            W, H = (w + 2 * bleed) * k, (h + 2 * bleed) * k
            uw, uh = (H, W) if rotate in (90, 270) else (W, H)
            body = ("0.4 0.1 0 0 k 0 0 %.3f %.3f re f 0 0 0 1 k %.3f %.3f %.3f %.3f re f\n"
                    % (uw, uh, bleed * k + 2, bleed * k + 2, 12 * k, 8 * k))
            if spot:
                body += "/Gold cs 1 scn %.3f %.3f 20 20 re f\n" % (uw / 2, uh / 2)
            objs.append("<< /Length %d >>\nstream\n%sendstream" % (len(body), body))
            content = len(objs)
            boxes = ""
            if bleed:
                b = bleed * k
                boxes = " /TrimBox [%.3f %.3f %.3f %.3f] /BleedBox [0 0 %.3f %.3f]" % (b, b, uw - b, uh - b, uw, uh)
            objs.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.3f %.3f]%s /Rotate %d /Contents %d 0 R"
                        " /Resources << /ColorSpace << /Gold [/Separation /Gold /DeviceCMYK << /FunctionType 2"
                        " /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.2 0.8 0.2] /N 1 >>]%s >> >> >>"
                        % (uw, uh, boxes, rotate, content, spaces))
            kids.append("%d 0 R" % len(objs))
        objs[1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(kids), len(kids))
        out = b"%PDF-1.7\n"
        offsets = []
        for i, o in enumerate(objs):
            offsets.append(len(out))
            out += ("%d 0 obj\n%s\nendobj\n" % (i + 1, o)).encode("latin-1")
        xref = len(out)
        out += ("xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)).encode()
        out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
        out += ("trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)).encode()
        return self.write(name, out)

    def placements(self, pdf):
        """Per sheet page, each placed artwork's clip and matrix, from the uncompressed content."""
        plain = pdf + ".qdf"
        subprocess.run(["qpdf", "--qdf", "--object-streams=disable", pdf, plain], check=True)
        with open(plain, "rb") as f:
            text = f.read().decode("latin-1")
        num = r"(-?[\d.]+)"
        pages = []
        for stream in re.findall(r"stream\n(.*?)endstream", text, re.S):
            found = re.findall(r"\s+".join([num] * 4) + r"\s+re\s+W\s+n\s+" + r"\s+".join([num] * 6)
                               + r"\s+cm\s+/\S+\s+Do", stream)
            if found:
                pages.append([tuple(round(float(v), 2) for v in f) for f in found])
        return pages

    def impose_on_page(self, path):
        self.driver.execute_script("document.getElementById('impose-message').textContent = ''")
        self.el("#impose-file").send_keys(path)
        WebDriverWait(self.driver, 30).until(
            lambda d: d.find_element(By.ID, "impose-message").text
            or d.find_element(By.ID, "impose-download").get_attribute("hidden") is None)
        self.settle()
        link = self.el("#impose-download")
        if link.get_attribute("hidden") is not None:
            return None, self.el("#impose-message").text
        data = self.driver.execute_async_script(
            "fetch(arguments[0]).then(r => r.arrayBuffer()).then(b => {"
            "  let s = ''; for (const x of new Uint8Array(b)) s += String.fromCharCode(x); arguments[1](btoa(s)); });",
            link.get_attribute("href"))
        return base64.b64decode(data), self.el("#impose-message").text

    def imposed_sheet(self):
        self.first_start()
        loaded = lambda: self.driver.execute_script(
            "return performance.getEntriesByType('resource').some(e => e.name.endsWith('pdf-lib.min.js'))")
        self.check(not loaded(), "impose: pdf-lib is not part of the first load")
        ini = os.path.join(self.tmp, "first.ini")
        with open(ini, "wb") as f:
            f.write(self.export_bytes())
        job = ("90", "55", "1000", "two", "1234", "none")
        self.type_job(*job)
        self.calculate()
        block = self.driver.find_element(By.CSS_SELECTOR, '[data-block][aria-pressed="true"]').get_attribute("data-block")
        # The job is one-sided (4/0): a back is imposed where the method is
        # chosen over the job's, on the page and in the tool alike.
        cases = [
            ("one page, bleed", [(90, 55, 3, 0)], False, ""),
            ("turned page, no boxes", [(55, 90, 0, 90)], False, ""),
            ("front and back, spot", [(90, 55, 3, 0), (90, 55, 3, 0)], True, "sheetwise"),
        ]
        for best in (False, True):
            if best:
                self.el("#layout-best").click()
            for what, pages, spot, method in cases:
                label = "impose %s%s" % (what, " (最適)" if best else "")
                self.driver.execute_script(
                    "const s = document.getElementById('impose-method'); s.value = arguments[0];"
                    "s.dispatchEvent(new Event('change'))", method)
                art = self.artwork("art.pdf", pages, spot)
                data, message = self.impose_on_page(art)
                self.check(data is not None, "%s: a PDF to save (%r)" % (label, message))
                if data is None:
                    continue
                mine = self.write("page-sheet.pdf", data)
                check = subprocess.run(["qpdf", "--check", mine], capture_output=True, text=True)
                self.check(check.returncode == 0, "%s: qpdf --check (%s)" % (label, check.stdout[-300:]))
                native = os.path.join(self.tmp, "native-sheet.pdf")
                args = [self.calc, "--settings", ini, "--trim", job[3], "--series", "1,2,3,4", "--grain", job[5],
                        "--block", block, "--impose", art, "--out", native] + (["--best"] if best else []) + \
                    (["--impose-method", method] if method else []) + list(job[:3])
                subprocess.run(args, capture_output=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
                theirs, ours = self.placements(native), self.placements(mine)
                self.check(ours and ours == theirs, "%s: the placements of pelminar-calc --impose\n%r\n%r"
                           % (label, theirs, ours))
                if self.shots and what == "front and back, spot" and best:
                    os.makedirs(self.shots, exist_ok=True)
                    subprocess.run(["pdftoppm", "-png", "-r", "30", "-f", "1", "-l", "1", "-singlefile", mine,
                                    os.path.join(self.shots, "web-imposed")], check=False)
        self.check(loaded(), "impose: pdf-lib loaded once used")
        # The artwork's spot colours as the tool finds them: its colour
        # spaces' keys out of order, process inks, All and None, a repeat
        # and an empty name among them.
        tint = " /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.3 0.9 0.1] /N 1 >>]"
        spaces = (" /Z [/Separation /Silver%s /A [/DeviceN [/Cyan /Copper /Silver]%s /M [/Separation /All%s"
                  " /N [/Indexed [/Separation /None%s 1 <00FF>] /E [/Separation /%s" % ((tint,) * 5))
        art = self.artwork("inks.pdf", [(90, 55, 3, 0)], True, spaces)
        self.el("#layout-grid").click()
        self.driver.execute_script("const s = document.getElementById('impose-method'); s.value = '';"
                                   "s.dispatchEvent(new Event('change'))")
        _, message = self.impose_on_page(art)
        tool = subprocess.run([self.calc, "--settings", ini, "--trim", job[3], "--series", "1,2,3,4",
                               "--grain", job[5], "--block", block, "--impose", art,
                               "--out", os.path.join(self.tmp, "inks-sheet.pdf")] + list(job[:3]),
                              capture_output=True, text=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
        said = lambda lines: [l for l in lines if "原稿の特色" in l]
        theirs = [l.replace("pelminar-calc: ", "", 1) for l in said(tool.stderr.splitlines())]
        self.check(said(message.splitlines()) == theirs
                   and theirs == ["注意: 原稿の特色 (Copper, Silver, Gold) が仕事の特色数 0 を超えています"],
                   "impose: the artwork's spot colours as the tool's\n%r\n%r" % (theirs, message))
        refusals = [
            ("notes.txt", b"hello", "原稿 'notes.txt' は PDF ではありません"),
            ("empty.pdf", b"", "原稿 'empty.pdf' は空のファイルです"),
            ("cut.pdf", b"%PDF-1.7\n1 0 obj\n<< /Type /Catalog", "原稿 'cut.pdf' の PDF は壊れています"),
        ]
        for name, data, text in refusals:
            _, message = self.impose_on_page(self.write(name, data))
            self.check(message == text, "impose %s: refused in Japanese (%r)" % (name, message))
            self.check(self.el("#impose-download").get_attribute("hidden") is not None, "impose %s: nothing to save" % name)
        _, message = self.impose_on_page(self.artwork("three.pdf", [(90, 55, 0, 0)] * 3))
        self.check(message and "3" in message, "impose: three pages refused (%r)" % message)
        _, message = self.impose_on_page(self.artwork("a5.pdf", [(148, 210, 0, 0)]))
        self.check(message and self.el("#impose-download").get_attribute("hidden") is not None,
                   "impose: a size that does not match refused (%r)" % message)

    def back_head_is_kept(self):
        """The back's head menu is a job input: a change is stored at once and the menu starts from it."""
        self.first_start()
        head = lambda: self.el("#impose-head").get_attribute("value")
        self.check(head() == "0", "back head: 天天 on a first visit (%r)" % head())
        self.driver.execute_script(
            "const s = document.getElementById('impose-head'); s.value = '1'; s.dispatchEvent(new Event('change'))")
        self.settle()
        self.check(b"backHead=foot" in self.export_bytes(), "back head: 天地 stored in the settings")
        self.open_page()
        self.check(head() == "1", "back head: the menu starts from the stored 天地 (%r)" % head())

    def a_large_settings_file(self):
        self.first_start()
        before = self.export_bytes()
        with open(os.path.join(FIXTURES, "grain_prices.ini"), "rb") as f:
            data = f.read()
        # 10 MB: a settings file grown by another program's notes.
        big = data + b"[Notes]\r\n" + b"".join(b"n%d=%s\r\n" % (i, b"x" * 90) for i in range(105000))
        path = self.write("big.ini", big)
        self.driver.execute_script(
            "window.pelLong = []; new PerformanceObserver((l) => l.getEntries().forEach((e) => pelLong.push(e.duration)))"
            "  .observe({type: 'longtask'});")
        message = self.choose_settings(path)
        self.settle()
        longest = self.driver.execute_script("return Math.max(0, ...pelLong)")
        self.check(longest < 500, "10 MB settings: no task of the page froze it (longest %.0f ms)" % longest)
        self.check(message == "設定をブラウザに保存できません", "10 MB settings: too large to keep, said so (%r)" % message)
        self.check(self.el('.series-name[data-series="3"]').text == "髙級紙", "10 MB settings: read")
        # Cancelled while read: the settings before it stay.
        self.first_start()
        self.el("#settings-import").send_keys(path)
        self.driver.execute_script("document.getElementById('settings-cancel').click()")
        self.settle()
        self.check(self.el("#settings-message").text == "読み込みを取り消しました", "import cancel: said so")
        self.check(self.export_bytes() == before, "import cancel: the settings before it stay")

    def write(self, name, data):
        path = os.path.join(self.tmp, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def choose_settings(self, path):
        self.driver.execute_script("document.getElementById('settings-message').textContent = ''")
        self.el("#settings-import").send_keys(path)
        WebDriverWait(self.driver, 10).until(lambda d: d.find_element(By.ID, "settings-message").text)
        return self.el("#settings-message").text

    def export_keeps_the_files_bytes(self):
        self.first_start()
        with open(os.path.join(FIXTURES, "grain_prices.ini"), "rb") as f:
            data = f.read()
        # Bytes other programs write for the same characters: EE E0 (髙), ED 40 (纊), 87 90 (≒).
        data = data.replace(b"\xfb\xfc", b"\xee\xe0") + b"[Mine]\r\nnote=\xed\x40\x87\x90\r\n"
        path = self.write("odd-bytes.ini", data)
        self.check(self.choose_settings(path) == "odd-bytes.ini を読みました", "bytes: the import is read")
        self.check(self.export_bytes() == data, "bytes: export gives the imported file back byte for byte")
        self.open_page()
        self.check(self.export_bytes() == data, "bytes: the browser keeps the bytes over a reload")
        self.type_job("100", "148", "5000", "one", "124", "width")
        self.calculate()
        # The job preferences are the keys the user changed; every other line stays.
        exported = self.export_bytes()
        self.check(exported != data, "bytes: the job's preferences are stored")
        self.check(exported.startswith(data.split(b"[Check2]")[0]) and b"note=\xed\x40\x87\x90" in exported,
                   "bytes: lines nobody touched keep their bytes after a job")

    def refused_import_keeps_the_settings(self):
        self.first_start()
        self.import_settings("grain_prices.ini")
        before = self.export_bytes()
        with open(os.path.join(HERE, "..", "..", "packaging", "icons", "pelminar.svg"), "rb") as f:
            svg = f.read()
        files = {
            "empty.ini": b"",
            "picture.png": b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x00\x10",
            "icon.svg": svg,
            "utf8.ini": "[Youshi]\r\n3=髙級紙\r\n[Ssize]\r\n3=636\r\n[Lsize]\r\n3=939\r\n".encode("utf-8"),
            "nosizes.ini": b"[Other]\r\ntonbo=3\r\n",
        }
        for name, data in files.items():
            message = self.choose_settings(self.write(name, data))
            self.check(message.startswith("'%s' は設定ファイルとして使えません: " % name),
                       "import %s: refused with a reason (%r)" % (name, message))
            self.check(self.export_bytes() == before, "import %s: the old settings stay" % name)
            self.check(self.el('.series-name[data-series="3"]').text == "髙級紙", "import %s: names stay" % name)

    def same_file_twice(self):
        self.first_start()
        with open(os.path.join(FIXTURES, "grain_prices.ini"), "rb") as f:
            data = f.read()
        path = self.write("again.ini", data)
        self.choose_settings(path)
        self.write("again.ini", data.replace(b"2=B\r\n", b"2=BB\r\n"))  # edited, chosen again
        self.choose_settings(path)
        self.check(self.el('.series-name[data-series="2"]').text == "BB", "import: the same file read again")

    def store_failure_is_reported(self):
        self.first_start()
        self.driver.execute_script(
            "Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };")
        self.el("#settings-apply").click()
        self.settle()
        self.check(self.el("#settings-message").text == "設定をブラウザに保存できません",
                   "storage: a failed store is reported, not overwritten")

    def screenshots(self):
        if not self.shots:
            return
        os.makedirs(self.shots, exist_ok=True)
        for width, height in ((1280, 1500), (390, 2400)):
            self.driver.set_window_size(width, height)
            self.first_start()
            self.import_settings("grain_prices.ini")
            self.type_job("100", "148", "5000", "two", "1234", "height")
            self.calculate()
            self.run_batch(os.path.join(FIXTURES, "jobs.csv"))
            self.driver.save_screenshot(os.path.join(self.shots, "web-%d.png" % width))
            overflow = self.driver.execute_script(
                "return document.documentElement.scrollWidth > document.documentElement.clientWidth")
            self.check(not overflow, "%d px: no sideways scrolling" % width)

    def a_new_build_replaces_the_cache(self):
        # A copy of the build, served apart, then "rebuilt": a new version and a changed page.
        folder = os.path.join(self.tmp, "build")
        shutil.copytree(self.dist, folder)
        server = serve(folder)
        url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
        caches = ("const done = arguments[0];"
                  "navigator.serviceWorker.ready.then(() => caches.keys()).then(done);")
        try:
            self.driver.get(url)
            first = self.driver.execute_async_script(caches)
            with open(os.path.join(folder, "sw.js")) as f:
                sw = f.read()
            version = re.search(r"const VERSION = '([^']*)'", sw).group(1)
            with open(os.path.join(folder, "sw.js"), "w") as f:
                f.write(sw.replace(version, "rebuilt"))
            with open(os.path.join(folder, "index.html")) as f:
                page = f.read()
            with open(os.path.join(folder, "index.html"), "w") as f:
                f.write(page.replace("<title>", "<title>rebuilt "))
            self.driver.get(url)  # finds the new service worker, which takes over
            WebDriverWait(self.driver, 20).until(
                lambda d: d.execute_async_script(caches) == ["pelminar-rebuilt"])
            self.driver.get(url)
            self.check(first == ["pelminar-" + version] and self.driver.title.startswith("rebuilt "),
                       "update: the new build's cache replaces the old one (%r, %r)" % (first, self.driver.title))
        finally:
            server.shutdown()
            server.server_close()

    def works_offline(self):
        self.first_start()
        controlled = self.driver.execute_async_script(
            "const done = arguments[0];"
            "navigator.serviceWorker.ready.then(() => {"
            "  if (navigator.serviceWorker.controller) return done(true);"
            "  navigator.serviceWorker.addEventListener('controllerchange', () => done(true));"
            "});")
        self.check(controlled, "offline: the service worker controls the page")
        errors = self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {}).get("installabilityErrors")
        self.check(not errors, "install: the browser can install the page (%r)" % errors)
        self.server.shutdown()
        self.server.server_close()
        self.open_page()  # a reload with no server behind it
        job = ("210", "297", "3000", "two", "1234", "none")
        self.type_job(*job)
        self.calculate()
        path = os.path.join(self.tmp, "offline.ini")
        with open(path, "wb") as f:
            f.write(self.export_bytes())
        self.compare("offline", self.native(path, *job), self.page_state())

    def run(self):
        checks = [self.jobs_equal_the_tool, self.first_visit_is_the_windows_first_start,
                  self.job_fields_take_digits_only, self.change_empties_the_answer, self.pick_and_best,
                  self.settings_survive_reload_and_export_reads_back, self.options_apply, self.batch_rows,
                  self.a_later_job_replaces_a_running_one, self.responsive_during_a_long_batch, self.a_job_in_a_link,
                  self.printed_sheet_and_saved_picture, self.imposed_sheet, self.back_head_is_kept, self.quote_equals_the_tool,
                  self.a_large_settings_file,
                  self.export_keeps_the_files_bytes, self.refused_import_keeps_the_settings, self.same_file_twice,
                  self.store_failure_is_reported, self.screenshots, self.a_new_build_replaces_the_cache,
                  self.works_offline]
        for check in checks:
            try:
                check()
            except Exception:
                self.failures.append(check.__name__)
                print("FAIL:", check.__name__)
                traceback.print_exc()
        self.driver.quit()
        self.server.shutdown()  # already down after the offline check: returns at once
        print("web page: %d checks failed" % len(self.failures) if self.failures else "web page: all checks passed")
        return 1 if self.failures else 0


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 64
    return PageTest(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None).run()


if __name__ == "__main__":
    sys.exit(main())
