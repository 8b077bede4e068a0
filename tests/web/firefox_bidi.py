"""Debian's Firefox ESR, headless, driven through its own WebDriver BiDi over a WebSocket
(python3-websocket): Debian has no geckodriver. Only what the browser test asks of it: open a
page, run a script in it, press keys as a player does, find elements by what the accessibility
tree names them, reload."""

import json
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import time

import websocket

FIREFOX = "/usr/bin/firefox-esr"

# A profile that starts quietly: no first-run pages, no updates, no reports.
PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "media.autoplay.default": 0,
    "remote.prefs.recommended": True,
}


class BidiError(Exception):
    pass


class Firefox:
    def __init__(self, scratch, size=(640, 480)):
        self.profile = pathlib.Path(tempfile.mkdtemp(prefix="firefox-", dir=scratch))
        (self.profile / "user.js").write_text("".join(
            f"user_pref({json.dumps(name)}, {json.dumps(value)});\n"
            for name, value in PREFERENCES.items()))
        environment = dict(os.environ, MOZ_HEADLESS="1",
                           MOZ_HEADLESS_WIDTH=str(size[0]), MOZ_HEADLESS_HEIGHT=str(size[1]))
        self.log = open(self.profile / "firefox.log", "w+")
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", str(self.profile),
             "--remote-debugging-port", "0", "about:blank"],
            stdout=self.log, stderr=subprocess.STDOUT, env=environment)
        # No Origin header: the remote agent refuses one it was not told to allow.
        self.socket = websocket.create_connection(self.address() + "/session", timeout=60,
                                                  suppress_origin=True)
        self.next_id = 0
        self.call("session.new", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": True}}})
        contexts = self.call("browsingContext.getTree", {})["contexts"]
        self.context = contexts[0]["context"]

    def address(self):
        """The WebSocket address Firefox prints once its remote agent listens."""
        deadline = time.time() + 60
        while time.time() < deadline:
            self.log.seek(0)
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", self.log.read())
            if found:
                return found.group(1)
            if self.process.poll() is not None:
                break
            time.sleep(0.1)
        self.log.seek(0)
        raise BidiError("Firefox's WebDriver BiDi did not start:\n" + self.log.read()[-2000:])

    def call(self, method, params):
        self.next_id += 1
        asked = self.next_id
        self.socket.send(json.dumps({"id": asked, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") != asked:
                continue  # an event, or nothing we wait for
            if message.get("type") == "error" or "error" in message:
                raise BidiError(f"{method}: {message.get('error')}: {message.get('message')}")
            return message["result"]

    def open(self, url):
        self.call("browsingContext.navigate", {"context": self.context, "url": url,
                                               "wait": "complete"})

    def reload(self):
        self.call("browsingContext.reload", {"context": self.context, "wait": "complete"})

    def run(self, expression):
        """The value of a script's expression in the page (a promise awaited), as JSON."""
        result = self.call("script.evaluate", {
            "expression": f"(async () => JSON.stringify(await ({expression})))()",
            "target": {"context": self.context}, "awaitPromise": True,
            "resultOwnership": "none"})
        if result.get("type") == "exception":
            raise BidiError(f"{expression}: {result['exceptionDetails'].get('text')}")
        value = result["result"].get("value")
        return None if value is None else json.loads(value)

    def press(self, *keys):
        """Each key pressed and let go, as a keyboard sends it."""
        actions = []
        for key in keys:
            actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        self.call("input.performActions", {"context": self.context, "actions": [
            {"type": "key", "id": "keyboard", "actions": actions}]})

    def type(self, text):
        self.press(*text)

    def named(self, role, name):
        """How many elements the accessibility tree gives that role and name."""
        found = self.call("browsingContext.locateNodes", {
            "context": self.context,
            "locator": {"type": "accessibility", "value": {"role": role, "name": name}}})
        return len(found["nodes"])

    def quit(self):
        try:
            self.call("browser.close", {})
        except Exception:
            pass
        try:
            self.socket.close()
        except Exception:
            pass
        try:
            self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
