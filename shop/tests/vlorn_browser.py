"""Headless Chromium buys in the sample shop: items with options, quantities, totals, the keyed
order post, and the transfer of the cart. Buttons are found by their ALT text.

With VLORN_SCREENSHOT set to a directory, the cart page is saved there as cart.png."""
import base64
import hashlib
import hmac
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vlorn_shopserver import ShopServer, free_port, wait_until_up  # noqa: E402


class Browser:
    """Just enough WebDriver, spoken to chromedriver over HTTP."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="vlorn-chrome-")
        self.port = free_port()
        self.driver = subprocess.Popen(["/usr/bin/chromedriver", f"--port={self.port}"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{self.port}"
        args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                f"--user-data-dir={self.profile}"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        caps = {"capabilities": {"alwaysMatch": {"browserName": "chrome", "goog:chromeOptions": {
            "binary": "/usr/bin/chromium", "args": args}}}}
        wait_until_up(self.base + "/status")
        self.session = self.call("POST", "/session", caps)["sessionId"]

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        req = urllib.request.Request(self.base + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=60) as r:
                return json.loads(r.read())["value"]
        except urllib.error.HTTPError as e:
            raise RuntimeError(f"{method} {path}: {e.read()[:500]}")

    def s(self, path, body=None, method="POST"):
        return self.call(method, f"/session/{self.session}{path}", body)

    def go(self, url):
        self.s("/url", {"url": url})

    def find(self, css):
        el = self.s("/element", {"using": "css selector", "value": css})
        return next(iter(el.values()))

    def click(self, css):
        self.s(f"/element/{self.find(css)}/click", {})

    def script(self, code, *args):
        return self.s("/execute/sync", {"script": code, "args": list(args)})

    def follow(self, css):
        """Clicks something that loads a new page and waits until the new page is there."""
        self.script("window.__vlornOld = true;")
        self.click(css)
        for _ in range(200):
            try:
                if self.script("return !window.__vlornOld && document.readyState === 'complete';"):
                    return
            except RuntimeError:
                pass  # the page went away between the two calls
            time.sleep(0.05)
        raise AssertionError(f"no new page after clicking {css}")

    def type(self, css, text):
        el = self.find(css)
        self.s(f"/element/{el}/clear", {})
        self.s(f"/element/{el}/value", {"text": text})
        got = self.script("return document.querySelector(arguments[0]).value;", css)
        check(got == text, f"{css} holds {text}, got {got}")

    def select(self, name, value):
        self.click(f'select[name="{name}"] option[value="{value}"]')
        got = self.script("return document.querySelector(arguments[0]).value;", f'select[name="{name}"]')
        check(got == value, f"{name} selected {value}, got {got}")

    def text(self):
        return self.script("return document.body.innerText;")

    def url(self):
        return self.s("/url", method="GET")

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.s("/screenshot", method="GET")))

    def quit(self):
        try:
            self.s("", method="DELETE")
        except Exception:
            pass
        self.driver.terminate()
        self.driver.wait(10)
        shutil.rmtree(self.profile, ignore_errors=True)


SECRET = "browser-test-secret"


def check(cond, what):
    if not cond:
        raise AssertionError(what)


def row_total(text, label):
    for line in text.splitlines():
        if line.strip().startswith(label):
            return line.split()[-1]
    return None


def run(shop, b):
    b.go(shop.url + "?page=shirts.html")
    check("Oxford shirt" in b.text(), "the catalogue page shows its item tags")
    b.follow('a[href*="item=shirt"]')
    check("Your cart is currently empty" not in b.text(), "the shirt is in the cart")
    b.select("o1-Size", "2")
    b.select("o1-Colour", "2")
    b.type('input[name="q1"]', "2")
    b.follow('input[alt="Refresh"]')
    t = b.text()
    check(row_total(t, "Subtotal:") == "46.98", f"shirt Large Blue x2 is 46.98: {t}")
    b.follow('img[alt="Continue shopping"]')  # the continue link leads back
    check("Gift card" in b.text(), "back on the shirts page")
    b.follow('a[href*="item=cap"]')
    b.type('input[name="q2"]', "3")
    b.follow('input[alt="Refresh"]')
    t = b.text()
    for alt in ("Refresh", "Clear", "Continue shopping", "Order"):
        check(b.script("return document.querySelector(arguments[0]) !== null;", f'[alt="{alt}"]'),
              f"a button reads {alt}")
    if os.environ.get("VLORN_SCREENSHOT"):
        b.screenshot(os.path.join(os.environ["VLORN_SCREENSHOT"], "cart.png"))
    # 46.98 + 3 x 10.00; progressive shipping over 5 units 5.00 + 4 x 3.00;
    # tax 8.875% of the taxable 46.98 = 4.169475
    expect = {"Subtotal:": "76.98", "Shipping:": "17.00", "Tax:": "4.17", "Total:": "98.15"}
    for label, value in expect.items():
        check(row_total(t, label) == value, f"{label} {value}: {t}")
    b.click('input[alt="Order"]')
    for _ in range(100):
        if "Thank you for your order" in b.text():
            break
        time.sleep(0.1)
    check("Thank you for your order" in b.text(), "the checkout host took the order")
    with open(shop.orders) as f:
        body = f.read().strip().splitlines()[-1]
    fields = urllib.parse.parse_qsl(body, keep_blank_values=True)
    got = dict(fields)
    check(got.get("state") == "order" and got.get("count") == "2", f"state and count: {got}")
    want = {"m-id-1": "acm", "m-name-1": "Acme%20Outfitters", "m-tax-1": "8.875", "m-stype-1": "progressive",
            "i-id-1-1": "cap", "i-price-1-1": "10.00", "i-qty-1-1": "3", "i-taxable-1-1": "0",
            "i-softgood-1-1": "yes", "i-id-1-2": "SH1-L", "i-price-1-2": "23.49", "i-qty-1-2": "2",
            "o-name-1-2-1": "Size", "o-choice-1-2-1": "Large", "o-name-1-2-2": "Colour",
            "o-choice-1-2-2": "Blue", "i-name-1-2": "Oxford%20shirt",
            "m-mshipping-1": "17.00", "m-mtax-1": "4.17", "m-mtotal-1": "98.15"}
    for k, v in want.items():
        check(got.get(k) == v, f"{k} = {v!r}, got {got.get(k)!r}")
    names = [n for n, _ in fields]
    first = names.index("m-id-1")
    last = names.index("checksum")
    text = "".join(v for _, v in fields[first:last]).encode()
    digest = hashlib.md5(text).hexdigest()
    check(got["checksum"] == digest, f"checksum {got['checksum']} != {digest}")
    keyed_text = b"".join(b"%d:%s," % (len(s), s) for f in fields[first:last] for s in (f[0].encode(), f[1].encode()))
    keyed = hmac.new(SECRET.encode(), keyed_text, hashlib.sha256).hexdigest()
    check(got.get("hmac") == keyed, f"hmac {got.get('hmac')} != {keyed}")


def transfer(shop, b):
    """The catalogue's transfer button hands the cart to a shop on the host and port of the page."""
    b.go(shop.url + "?page=shirts.html")
    b.follow('a[href*="item=cap"]')
    b.follow('img[alt="Continue shopping"]')
    for css in ('a img[alt="Cart"]', 'input[name="order"][alt="Order"]', 'input[name="link"][alt="Transfer cart"]'):
        check(b.script("return document.querySelector(arguments[0]) !== null;", css), f"the catalogue has {css}")
    pictures = b.script("return [...document.querySelectorAll('img[alt=\"Cart\"], input[name=\"link\"]')]"
                        ".map(e => e.src);")
    check(len(pictures) == 2, f"the cart and the transfer pictures: {pictures}")
    gifs = [urllib.request.urlopen(p, timeout=30).read() for p in pictures]
    check(all(g.startswith(b"GIF89a") for g in gifs) and gifs[0] != gifs[1],
          f"the transfer has a picture of its own: {pictures}")
    b.follow('input[alt="Transfer cart"]')
    check(b.url().startswith(shop.url), f"the transfer reached the shop: {b.url()}")
    check("Welcome" in b.text(), "the receiving shop shows its top page")
    b.follow('a[href*="item=none"]')
    t = b.text()
    check("Gift card" in t and row_total(t, "Subtotal:") == "10.00", f"the cart came along: {t}")


def main():
    shop = ShopServer(sys.argv[1], sys.argv[2], secret=SECRET)
    b = None
    try:
        b = Browser()
        run(shop, b)
        transfer(shop, b)
        errs = shop.errors()
        check("ERROR: AddressSanitizer" not in errs and "runtime error" not in errs, errs)
    finally:
        if b:
            b.quit()
        shop.stop()
    print("browser test passed")


if __name__ == "__main__":
    main()
