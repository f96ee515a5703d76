"""browser.py PAGE PROGRAM...: the page in Chromium and WebKit (under Xvfb), from disk and from
127.0.0.1. At each program's address, check.py's terminal dialogues (the line editing among them), a
slip mended with Backspace, the end of input's button and the longest golden case (for calendar,
30,000 days) are typed key by key: the screen must be what a Unix terminal draws, with exit status 0.
A long answer is stopped with Ctrl-C, or the Stop button, and run again from "Run it again" or the
program's own link. page_problems checks the screens and the ways in. The page asks for nothing but
itself: a fetch of its own address is refused, an injected inline script does not run, and the server
sees no other request."""

import http.server
import os
import re
import sys
import threading

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.remote.remote_connection import RemoteConnection
from selenium.webdriver.support.ui import WebDriverWait
from urllib3.exceptions import ReadTimeoutError

from check import prompts_of, table_of, terminal_dialogues

KEYS = {"\n": Keys.ENTER, "\x7f": Keys.BACKSPACE, "\t": Keys.TAB, "\x1b[D": Keys.LEFT,
        **{chr(ord(letter) - 96): Keys.CONTROL + letter for letter in "cduw"}}
# A button's name in <>; an emoji, typed as an emoji picker types it, which WebKit's send_keys does not; a
# Ctrl key, in a call of its own, which is what lets Ctrl go in WebKit; or other keys, typed in one call:
# WebKitWebDriver once hung for good in a case that typed 165 keys one a call.
TYPED = re.compile(r"<\w+>|[\U00010000-\U0010ffff]|[\x03\x04\x15\x17]|[^<\x03\x04\x15\x17\U00010000-\U0010ffff]+")
AGAIN = None  # a step's prompt: once the program was stopped, the element that typed names is clicked
STOPPED, ENDED = "was stopped by Ctrl-C: exit status 130.", "[{} has ended. Run it again, or choose another program.]"
# The screen's lines, a wrapped one joined up, with no trailing blanks.
SCREEN = """const b = terminal.buffer.active, lines = [];
for (let i = 0; i < b.length; i++) {
  const text = b.getLine(i).translateToString(!b.getLine(i + 1)?.isWrapped);
  if (b.getLine(i).isWrapped) lines[lines.length - 1] += text; else lines.push(text);
}
return lines.map(line => line.trimEnd()).join("\\n").trimEnd();"""
UNLOAD = "const e = new Event('beforeunload', { cancelable: true }); dispatchEvent(e); return e.defaultPrevented"
DRAWN = "return [...document.querySelectorAll('.xterm-rows > div')].map(row => row.textContent.trimEnd())"


def drawn(echoed):
    r"""What a terminal draws of echoed text, where each \b \b erased a character."""
    while (shorter := re.sub("[^\n\x08]\x08", "", echoed)) != echoed:
        echoed = shorter
    return "\n".join(line.rstrip() for line in echoed.expandtabs().split("\n")).rstrip()


def dialogues(table):
    """(case, each (prompt, typed) step, the screen)"""
    yield from terminal_dialogues(table)
    first, *later = [prompt for prompt, _ in table.DIALOGUE] or [""]
    name, typed, result = max(table.GOLDEN, key=lambda case: len(case[2]))
    yield f"golden {name}", [(first, typed)], first + typed + "".join(later) + result
    if table.DIALOGUE:
        (case, steps, screen), *_ = terminal_dialogues(table)
        yield "a slip mended with Backspace", [(first, steps[0][1][0] + "7\x7f" + steps[0][1][1:]), *steps[1:]], screen
        no_input = next(result for name, _, result in table.GOLDEN if name == "no-input")
        yield "the end of input's button at the first prompt", [(first, "<end>")], prompts_of(table) + no_input
    # calendar's long answer, 29 GB, outlasts any test; evensquares' 400 KB may end before Ctrl-C comes.
    if table.__name__ == "cases.calendar":
        yield "a long answer stopped with Ctrl-C, then run again", [(first, table.LONG_ANSWER + "9\n\x03"),
                                                                     (AGAIN, "#again"), *steps], screen
        yield "a long answer stopped with the button, then its link clicked", [
            (first, table.LONG_ANSWER + "<stop>"), (AGAIN, "a[href='#calendar']"), *steps], screen


def problems(driver, address, steps, screen):
    driver.get("about:blank")  # a new page, not a move within this one
    driver.get(address)
    keyboard = driver.find_element(By.CSS_SELECTOR, ".xterm-helper-textarea")
    waiting = WebDriverWait(driver, 60, 0.05)  # only to catch a hang
    status = driver.find_element(By.ID, "status")

    def shows(text, what):  # fails at once where the program failed
        return waiting.until(lambda _: "failed" in status.text or text(), what) and "failed" not in status.text

    for prompt, typed in steps:
        if prompt is AGAIN:
            if not shows(lambda: status.text.endswith(STOPPED), "not stopped"):
                break
            driver.find_element(By.CSS_SELECTOR, typed).click()
            continue
        if not shows(lambda: driver.execute_script(SCREEN).endswith(prompt.rstrip()), f"no prompt {prompt!r}"):
            break
        for part in TYPED.findall(typed):
            if part.startswith("<"):
                driver.find_element(By.ID, part[1:-1]).click()
            elif ord(part[0]) > 0xFFFF:
                driver.execute_script("arguments[0].dispatchEvent(new InputEvent('input', "
                                      "{ data: arguments[1], inputType: 'insertText' }))", keyboard, part)
            else:
                keyboard.send_keys(*(KEYS.get(key, key) for key in re.findall(r"\x1b\[D|.", part, re.S)))
    shows(lambda: "ended" in status.text, "no end")
    found = [] if status.text.endswith(" ended with exit status 0.") else [f"status {status.text!r}"]
    name = address.split("#")[1]
    expected = drawn(screen) + "\n" + ENDED.format(name)
    shown = driver.execute_script(SCREEN)
    return found + ([f"screen {shown[-400:]!r}, expected {expected[-400:]!r}"] if shown != expected else [])


def page_problems(driver, address):
    """At three common screens, the terminal, the status and the buttons are in view; at a phone's, the terminal
    is within its box, and what is drawn of calendar's dialogue is all of it, row by row. The page, and its ended
    terminal, tell what to do; Escape, then Tab leaves the terminal; Chromium's accessibility tree holds the dialogue."""
    found = []

    def soon(check):  # whether check() holds within 10 s
        try:
            return WebDriverWait(driver, 10, 0.05).until(lambda _: check())
        except TimeoutException:
            return False

    page, prompt = address.split("#")[0], table_of("lettergrade").DIALOGUE[0][0].rstrip()
    driver.get("about:blank")
    driver.get(page)
    if not soon(lambda: driver.execute_script(SCREEN) == "Choose a program above: it runs here."):
        found.append(f"the bare page shows {driver.execute_script(SCREEN)!r}")
    # WebDriver's navigation passes over beforeunload: the page's own answer to it, idle and while running.
    asks = [driver.execute_script(UNLOAD)]
    driver.get(f"{page}#lettergrade")
    if asks + [soon(lambda: driver.execute_script(SCREEN).endswith(prompt)) and driver.execute_script(UNLOAD)] != [False, True]:
        found.append("the page does not ask before it closes while a program runs, and only then")
    for width, height in ((1366, 768), (1280, 720), (1024, 768)):
        driver.set_window_size(width, height)
        out = driver.execute_script("return [...document.querySelectorAll('#terminal, #controls, button')]"
                                    ".filter(e => e.getBoundingClientRect().bottom > innerHeight).map(e => e.id)")
        found += [f"at {width}x{height}, {out} out of view"] if out else []
    driver.set_window_size(375, 667)
    (case, steps, screen), *_ = terminal_dialogues(table_of("calendar"))
    found += problems(driver, f"{page}#calendar", steps, screen)
    columns, wide = driver.execute_script("return [terminal.cols, document.querySelector('.xterm-screen')"
                                          ".clientWidth > document.getElementById('terminal').clientWidth]")
    rows = [line[at:at + columns].rstrip() for line in (drawn(screen) + "\n" + ENDED.format("calendar")).split("\n")
            for at in range(0, max(len(line), 1), columns)]
    if wide or not soon(lambda: driver.execute_script(DRAWN)[:len(rows)] == rows):
        found.append(f"at 375x667, the terminal is wider than its box ({wide}), or draws not {rows}")
    driver.set_window_size(1024, 768)
    (case, steps, screen), *_ = terminal_dialogues(table_of("lettergrade"))
    found += problems(driver, f"{page}#lettergrade", steps, screen)
    driver.find_element(By.CSS_SELECTOR, ".xterm-helper-textarea").send_keys(Keys.ESCAPE + Keys.TAB)
    if (focused := driver.switch_to.active_element.get_attribute("id")) != "end":
        found.append(f"Escape, then Tab, focused {focused!r}, not the end of input's button")
    if isinstance(driver, webdriver.Chrome):
        def unread():
            tree = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
            return set(screen.split("\n")) - {node.get("name", {}).get("value") for node in tree}
        if not soon(lambda: not unread()):
            found.append(f"the accessibility tree lacks {unread()}")
    return found


def main(page, *programs):
    chromium = webdriver.ChromeOptions()
    for flag in ("headless=new no-sandbox disable-gpu disable-dev-shm-usage no-first-run disable-sync "
                 "disable-background-networking disable-component-update").split():
        chromium.add_argument(f"--{flag}")
    webkit = webdriver.WebKitGTKOptions()
    for options in (chromium, webkit):  # the page asks before it closes on a running program, as after a failed case
        options.set_capability("unhandledPromptBehavior", "accept")
    folder, name = os.path.split(os.path.abspath(page))
    os.chdir(folder)  # which the server serves
    requested = []

    class Handler(http.server.SimpleHTTPRequestHandler):
        def log_request(self, *_):
            requested.append(self.path)

    RemoteConnection.set_timeout(120)  # a driver's hung command fails, not only the test's timeout
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    failed = run = 0
    for browser, start in (("Chromium", lambda: webdriver.Chrome(options=chromium)),
                           ("WebKit", lambda: webdriver.WebKitGTK(options=webkit))):
        for address in (f"file://{folder}/{name}", f"http://127.0.0.1:{server.server_port}/{name}"):
            driver = start()  # one for each address: WebKit once hung, under load, on the move from file: to http:
            for program in programs:
                for case, steps, screen in dialogues(table_of(program)):
                    run += 1
                    for again in (False, True):
                        try:
                            found = problems(driver, f"{address}#{program}", steps, screen)
                            break
                        except ReadTimeoutError:  # the driver's own hang, not the page's: once more, in a new browser
                            if again:
                                raise
                            print(f"note: {browser}'s driver stopped answering in {case}; a new browser runs it again")
                            driver.service.process.kill()
                            driver = start()
                        except TimeoutException as error:  # every later case would likely hang too
                            print(f"FAIL {browser} {address}#{program} {case}: {error.msg}; the later cases not run")
                            driver.quit()
                            return 1
                    if found:
                        failed += 1
                        print(f"FAIL {browser} {address}#{program} {case}: " + "; ".join(found))
            run += 2
            if found := page_problems(driver, address):
                failed += 1
                print(f"FAIL {browser} {address}: " + "; ".join(found))
            fetched = driver.execute_async_script(
                "fetch(location.href).then(() => arguments[0]('fetched'), () => arguments[0]('refused'))")
            injected = driver.execute_script("const s = document.createElement('script'); s.textContent = "
                                             "'window.injected = 1'; document.body.append(s); return window.injected")
            if fetched != "refused" or injected:
                failed += 1
                print(f"FAIL {browser} {address}: the page fetched its own address, or ran an injected script")
            driver.quit()
    if set(requested) != {f"/{name}"}:
        failed += 1
        print(f"FAIL the server was asked for {sorted(set(requested))}, not only /{name}")
    print(f"page: {run - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
