#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page in a real browser: headless Chromium, driven through Selenium,
on the page served by `python3 -m http.server` on 127.0.0.1 (and opened
from a file).

    tests/web/page_test.py PAGE_DIR NATIVE_CLI [--screenshot PNG]

Checks the default texts and the focus on Calculate, Enter giving the
default pair's results (and prints the time from the start of loading to
the first results, Calculate pressed at the load event), the error box for a bad text with the results kept,
the tab order, a click on the distance, a phone's width, a comma language,
the page installable and reloaded without the server through the service
worker, the page opened from a file, a folder without the WebAssembly
(reported, the page still usable), and the bytes the page loads (gzipped,
at most 120,000).
Saves the page after Enter as PNG (default: docs/web.png), and beside
PAGE_DIR the error box (page-error.png) and a phone's view (page-phone.png). Needs chromium,
chromium-driver and python3-selenium; every wait polls up to a deadline,
so a busy machine only makes it slower.
"""

import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
DEADLINE_SECONDS = 60
# The window's client area, and a phone's screen.
DESKTOP = {"width": 1088, "height": 727, "deviceScaleFactor": 1, "mobile": False}
PHONE = {"width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True}
# What the page may load, gzipped, in all.
PAGE_BYTES_LIMIT = 120_000

DEFAULTS = ["140.3765", "-25.3", "151.3456", "-28.432"]
DEFAULT_RESULTS = ("1143.36112527079 km", "110.076492066559 deg")
EDITS = ["Edit1", "Edit2", "Edit3", "Edit4"]

ARGS = None
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Server:
    """python3 -m http.server on the page's folder, on a free port of 127.0.0.1."""

    def __init__(self, directory):
        self.process = subprocess.Popen(
            [sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
             "--directory", directory],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        match = re.search(r"port (\d+)", line)
        if not match:
            self.stop()
            raise RuntimeError(f"http.server did not start: {line!r}")
        self.url = f"http://127.0.0.1:{match.group(1)}/"

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=DEADLINE_SECONDS)
        self.process.stdout.close()


def start_browser(lang="en-US"):
    """Headless Chromium with a profile of its own and nothing that reaches
    beyond this machine: no background requests, updates or sync."""
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    profile = tempfile.TemporaryDirectory(prefix="distbearing-chromium-")
    for arg in ("--headless", "--disable-gpu", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run",
                "--disable-default-apps", "--disable-extensions",
                f"--user-data-dir={profile.name}", f"--lang={lang}"):
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses root
    options.add_experimental_option("prefs", {"intl.accept_languages": lang})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.profile = profile
    driver.set_script_timeout(DEADLINE_SECONDS)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", DESKTOP)
    return driver


def stop_browser(driver):
    driver.quit()
    driver.profile.cleanup()


def native(*texts):
    """The native driver's two result texts for one pair."""
    out = subprocess.run([ARGS.cli, *texts], check=True, capture_output=True, text=True).stdout
    return tuple(out.splitlines())


class PageTestCase(unittest.TestCase):
    def wait(self, condition, what):
        return WebDriverWait(self.driver, DEADLINE_SECONDS, poll_frequency=0.02).until(
            lambda d: condition(), message=what)

    def element(self, id_):
        return self.driver.find_element(By.ID, id_)

    def results(self):
        return (self.element("Label1").text, self.element("Label2").text)

    def focused(self):
        return self.driver.switch_to.active_element.get_attribute("id")

    def press(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def press_calculate(self):
        """Enter on the Calculate button, given the focus first."""
        self.driver.execute_script("document.getElementById('Button1').focus()")
        self.press(Keys.ENTER)

    def type_into(self, id_, text):
        edit = self.element(id_)
        edit.clear()
        edit.send_keys(text)

    def assert_no_console_errors(self):
        """Nothing the page did made the browser's console report an error
        (since the last look)."""
        errors = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def wait_for_results(self, expected):
        self.wait(lambda: self.results() == expected, f"results {expected}, not {self.results()}")

    def error_report(self):
        """The text of the open error box, after waiting for it to open."""
        box = self.element("ErrorBox")
        self.wait(lambda: box.get_attribute("open") is not None, "no error box")
        return self.element("ErrorText").text


class InTheBrowser(PageTestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(ARGS.page)
        cls.driver = start_browser()

    @classmethod
    def tearDownClass(cls):
        stop_browser(cls.driver)
        cls.server.stop()

    def setUp(self):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", DESKTOP)
        self.driver.get(self.server.url)

    def tearDown(self):
        self.assert_no_console_errors()

    def test_enter_right_after_loading_shows_the_default_pair(self):
        self.assertEqual([self.element(e).get_attribute("value") for e in EDITS], DEFAULTS)
        self.assertEqual(self.results(), ("", ""))
        self.assertEqual(self.focused(), "Button1")
        self.press(Keys.ENTER)
        self.wait_for_results(DEFAULT_RESULTS)
        self.assertEqual(DEFAULT_RESULTS, native(*DEFAULTS))
        self.driver.execute_script("document.activeElement.blur()")
        self.driver.save_screenshot(ARGS.screenshot)

    def test_a_bad_text_is_reported_and_the_results_kept(self):
        self.press(Keys.ENTER)
        self.wait_for_results(DEFAULT_RESULTS)
        self.type_into("Edit2", "abc")
        self.press(Keys.ENTER)  # in the box: nothing, as in the window
        self.assertIsNone(self.element("ErrorBox").get_attribute("open"))
        self.assertEqual(self.focused(), "Edit2")
        self.press_calculate()
        self.assertEqual(self.error_report(), "'abc' is not a valid floating point value.")
        self.assertEqual(self.focused(), "ErrorOk")
        self.driver.save_screenshot(beside_page("page-error.png"))
        self.assertEqual(self.results(), DEFAULT_RESULTS)
        self.press(Keys.ENTER)  # OK
        self.wait(lambda: self.element("ErrorBox").get_attribute("open") is None, "box still open")
        self.assertEqual(self.focused(), "Button1")
        self.assertEqual(self.element("Edit2").get_attribute("value"), "abc")
        self.assertEqual(self.results(), DEFAULT_RESULTS)
        # An arithmetic fault, and a box closed with Escape.
        self.type_into("Edit2", "1e400")
        self.element("Button1").click()
        self.assertEqual(self.error_report(), "Floating point overflow.")
        self.press(Keys.ESCAPE)
        self.wait(lambda: self.element("ErrorBox").get_attribute("open") is None, "box still open")
        self.assertEqual(self.results(), DEFAULT_RESULTS)

    def test_tab_goes_from_calculate_through_the_boxes(self):
        order = ["Button1", *EDITS]
        self.assertEqual(self.focused(), order[0])
        for expected in order[1:]:
            self.press(Keys.TAB)
            self.assertEqual(self.focused(), expected)
        for expected in reversed(order[:-1]):
            ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(
                Keys.SHIFT).perform()
            self.assertEqual(self.focused(), expected)
        # After the last box the focus leaves the page (for the browser's
        # own controls), and comes back to Calculate.
        self.element("Edit4").click()
        self.press(Keys.TAB)
        self.assertNotIn(self.focused(), order)
        self.press(Keys.TAB)
        self.assertEqual(self.focused(), "Button1")
        # Each box is named by its caption.
        for edit, caption in zip(EDITS, ["Home Long", "Home Lat", "Remote Long", "Remote Lat"]):
            label = self.driver.find_element(By.CSS_SELECTOR, f"label[for={edit}]")
            self.assertEqual(label.text, caption)
            self.assertEqual(self.element(edit).accessible_name, caption)

    def test_a_click_on_the_distance_calculates_again(self):
        self.element("Button1").click()
        self.wait_for_results(DEFAULT_RESULTS)
        texts = ["-0.1278", "51.5074", "2.3522", "48.8566"]
        for edit, text in zip(EDITS, texts):
            self.type_into(edit, text)
        self.element("Label1").click()
        self.wait_for_results(native(*texts))

    def test_fits_a_phone(self):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", PHONE)
        self.driver.get(self.server.url)
        width = self.driver.execute_script("return document.documentElement.clientWidth")
        self.assertEqual(width, PHONE["width"])
        self.assertLessEqual(
            self.driver.execute_script("return document.documentElement.scrollWidth"), width)
        for id_ in ["Button1", *EDITS, "Label9", "Label10"]:
            rect = self.element(id_).rect
            self.assertGreaterEqual(rect["x"], 0, id_)
            self.assertLessEqual(rect["x"] + rect["width"], width, id_)
        self.element("Button1").click()
        self.wait_for_results(DEFAULT_RESULTS)
        for id_ in ("Label1", "Label2"):
            rect = self.element(id_).rect
            self.assertLessEqual(rect["x"] + rect["width"], width, id_)
        self.driver.save_screenshot(beside_page("page-phone.png"))

    def test_loads_at_most_the_size_limit(self):
        self.press(Keys.ENTER)
        self.wait_for_results(DEFAULT_RESULTS)
        self.driver.execute_async_script(
            "navigator.serviceWorker.ready.then(() => arguments[0]())")
        loaded = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map((e) => e.name)")
        cached = re.search(r"kFiles = \[(.*)\]", read(ARGS.page, "service-worker.js"))
        files = {"index.html", "service-worker.js", *re.findall(r"'([^']+)'", cached.group(1))}
        files |= {urllib.parse.urlparse(url).path.lstrip("/") for url in loaded}
        total = report_size("served", files)
        self.assertLessEqual(total, PAGE_BYTES_LIMIT)


class FirstCalculate(PageTestCase):
    """The time from the start of loading to the first results, Calculate
    pressed as the page's load event fires, in a browser that has not seen
    the page before. Printed, not checked: it is the machine's as much as
    the page's."""

    def setUp(self):
        self.server = Server(ARGS.page)
        self.driver = start_browser()

    def tearDown(self):
        stop_browser(self.driver)
        self.server.stop()

    def test_first_results_after_loading(self):
        # Pressed by the page itself, so that no round trip of WebDriver's
        # counts.
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "addEventListener('load', () => document.getElementById('Button1').click())"})
        self.driver.get(self.server.url)
        self.wait_for_results(DEFAULT_RESULTS)
        first = self.driver.execute_script(
            "return performance.getEntriesByName('first-calculate')[0].startTime")
        print(f"\npage_test: first Calculate {first:.0f} ms after the page began loading "
              "(headless Chromium, a new profile, served from 127.0.0.1)", file=sys.stderr)


class ACommaLanguage(PageTestCase):
    def setUp(self):
        self.server = Server(ARGS.page)
        self.driver = start_browser("de-DE")

    def tearDown(self):
        stop_browser(self.driver)
        self.server.stop()

    def test_reads_and_writes_commas(self):
        self.driver.get(self.server.url)
        self.assertEqual(self.driver.execute_script("return navigator.language"), "de-DE")
        self.assertEqual([self.element(e).get_attribute("value") for e in EDITS],
                         [t.replace(".", ",") for t in DEFAULTS])
        self.press(Keys.ENTER)
        self.wait_for_results(tuple(r.replace(".", ",") for r in DEFAULT_RESULTS))
        self.type_into("Edit1", "140.3765")
        self.press_calculate()
        self.assertEqual(self.error_report(), "'140.3765' is not a valid floating point value.")
        self.assert_no_console_errors()


class Offline(PageTestCase):
    def setUp(self):
        self.server = Server(ARGS.page)
        self.driver = start_browser()

    def tearDown(self):
        stop_browser(self.driver)
        self.server.stop()

    def test_installs_and_reloads_without_the_server(self):
        self.driver.get(self.server.url)
        self.driver.execute_async_script(
            "navigator.serviceWorker.ready.then(() => arguments[0]())")
        # Chromium finds nothing that keeps the page from being installed.
        self.assertEqual(self.driver.execute_cdp_cmd("Page.getAppManifest", {})["errors"], [])
        self.assertEqual(
            self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"], [])
        self.server.stop()
        self.assertFalse(self.driver.execute_async_script(
            "fetch('never-cached').then(() => arguments[0](true), () => arguments[0](false))"))
        self.driver.get_log("browser")  # that failed fetch's report
        self.driver.refresh()
        self.assertTrue(self.driver.execute_script("return !!navigator.serviceWorker.controller"))
        self.assertEqual(self.focused(), "Button1")
        self.press(Keys.ENTER)
        self.wait_for_results(DEFAULT_RESULTS)
        self.assert_no_console_errors()


class WithoutTheModule(PageTestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="distbearing-page-")
        shutil.copytree(ARGS.page, self.folder.name, dirs_exist_ok=True,
                        ignore=shutil.ignore_patterns("distbearing.wasm", "service-worker.js"))
        self.server = Server(self.folder.name)
        self.driver = start_browser()

    def tearDown(self):
        stop_browser(self.driver)
        self.server.stop()
        self.folder.cleanup()

    def test_says_so_and_stays_usable(self):
        self.driver.get(self.server.url)
        self.assertEqual(self.error_report(), "The page cannot load distbearing.wasm.")
        self.press(Keys.ENTER)  # OK
        self.wait(lambda: self.element("ErrorBox").get_attribute("open") is None, "box still open")
        self.press(Keys.ENTER)  # Calculate
        self.assertEqual(self.error_report(), "The page cannot load distbearing.wasm.")
        self.assertEqual(self.results(), ("", ""))


class FromAFile(PageTestCase):
    def setUp(self):
        self.driver = start_browser()

    def tearDown(self):
        stop_browser(self.driver)

    def test_works_without_a_server(self):
        index = os.path.join(os.path.abspath(ARGS.page), "index.html")
        self.driver.get("file://" + urllib.parse.quote(index))
        self.press(Keys.ENTER)
        self.wait_for_results(DEFAULT_RESULTS)
        self.type_into("Edit3", "")
        self.press_calculate()
        self.assertEqual(self.error_report(), "'' is not a valid floating point value.")
        # Browsers time no file:// loads: what the page loads is its
        # scripts, style sheets and icon.
        loaded = self.driver.execute_script(
            "return [...document.querySelectorAll('script[src], link[rel=stylesheet], link[rel=icon]')]"
            ".map((e) => e.src || e.href)")
        files = {"index.html", *(os.path.basename(urllib.parse.urlparse(u).path) for u in loaded)}
        self.assertIn("distbearing-inline.js", files)
        self.assert_no_console_errors()
        self.assertLessEqual(report_size("from a file", files), PAGE_BYTES_LIMIT)


def beside_page(name):
    """A path next to the page's folder, for screenshots that are not part of it."""
    return os.path.join(os.path.dirname(os.path.abspath(ARGS.page)), name)


def read(directory, name):
    with open(os.path.join(directory, name), encoding="utf-8") as f:
        return f.read()


def report_size(how, files):
    """The page's files, gzipped, in all; printed with each file's share."""
    sizes = {}
    for name in sorted(files):
        with open(os.path.join(ARGS.page, name), "rb") as f:
            sizes[name] = len(gzip.compress(f.read(), 9))
    total = sum(sizes.values())
    shares = ", ".join(f"{name} {size}" for name, size in sizes.items())
    print(f"\npage_test: {how}, {total} bytes gzipped in all ({shares})", file=sys.stderr)
    return total


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page", help="the page's folder (build-wasm/web)")
    parser.add_argument("cli", help="the native distbearing-cli, for the expected results")
    parser.add_argument("--screenshot", default=os.path.join(SOURCE_DIR, "docs", "web.png"))
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
