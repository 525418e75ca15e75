"""The keyed order form of the shop, behind lighttpd with a merchant secret, posted to the sample
checkout as written and changed in ways that keep every value and the plain checksum: the checkout
takes the order as written and refuses, without recording, each changed one."""
import os
import re
import sys
import urllib.parse
import urllib.request
from html.parser import HTMLParser

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vlorn_shopserver import ShopServer  # noqa: E402

SECRET = "checkout-test-secret"


class Forms(HTMLParser):
    """Each form of a page: its action and its hidden fields in page order."""

    def __init__(self):
        super().__init__()
        self.forms = []

    def handle_starttag(self, tag, attrs):
        a = {k.lower(): v for k, v in attrs}
        if tag == "form":
            self.forms.append((a.get("action"), []))
        elif tag == "input" and self.forms and (a.get("type") or "").lower() == "hidden":
            self.forms[-1][1].append((a["name"], a.get("value") or ""))


def check(cond, what):
    if not cond:
        raise AssertionError(what)


def fetch(url, body=None):
    with urllib.request.urlopen(url, data=body.encode("latin-1") if body else None, timeout=60) as r:
        return r.read().decode("latin-1")


def order_form(shop):
    page = fetch(f"{shop.url}?state=item&item=mug")
    vid = re.search(r"id=(\d+)", page).group(1)
    fetch(f"{shop.url}?state=item&item=shirt&id={vid}")
    page = fetch(f"{shop.url}?state=cart&q1=1&q2=5&id={vid}")
    parser = Forms()
    parser.feed(page)
    orders = [f for f in parser.forms if ("state", "order") in f[1]]
    check(len(orders) == 1, f"one order form: {page}")
    action, fields = orders[0]
    names = [n for n, _ in fields]
    check("hmac" in names and "m-mtotal-1" in names and "i-id-1-2" in names, f"a keyed order form: {names}")
    return action, fields


def line_of(fields, item):
    for n, v in fields:
        if n.startswith("i-id-") and v == item:
            return n[len("i-id-"):]
    raise AssertionError(f"no line of {item}: {fields}")


def swap_names(fields):
    """The id, name and picture of the two lines trade names; every value stays where it was."""
    out = []
    for n, v in fields:
        m = re.fullmatch(r"(i-(?:id|name|graphic))-1-([12])", n)
        out.append((f"{m.group(1)}-1-{3 - int(m.group(2))}" if m else n, v))
    return out


def resplit(fields):
    """One letter of the mug's name moves into the next value, its id."""
    k = line_of(fields, "mug")
    out = list(fields)
    i = [n for n, _ in out].index(f"i-name-{k}")
    check(out[i + 1][0] == f"i-id-{k}" and out[i][1].endswith("g"), f"name then id: {out[i:i + 2]}")
    out[i] = (out[i][0], out[i][1][:-1])
    out[i + 1] = (out[i + 1][0], "g" + out[i + 1][1])
    return out


def drop_empty(fields):
    """A field whose value is empty is left out."""
    n = f"i-keygen-{line_of(fields, 'mug')}"
    check(dict(fields).get(n) == "", f"{n} is empty")
    return [(a, b) for a, b in fields if a != n]


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def main():
    shop = ShopServer(sys.argv[1], sys.argv[2], secret=SECRET)
    try:
        action, fields = order_form(shop)
        cases = [("names swapped between lines", swap_names, False),
                 ("two adjacent values re-split", resplit, False),
                 ("an empty field dropped", drop_empty, False),
                 ("as written", lambda f: f, True)]
        for what, change, taken in cases:
            posted = change(fields)
            if not taken:
                values = "".join(v for n, v in posted if n[:2] in ("m-", "i-", "o-", "c-"))
                check(values == "".join(v for n, v in fields if n[:2] in ("m-", "i-", "o-", "c-")),
                      f"{what}: the plain checksum text is kept")
            body = urllib.parse.urlencode(posted + [("order.x", "3"), ("order.y", "4")])
            before = read(shop.orders)
            page = fetch(action, body)
            after = read(shop.orders)
            if taken:
                check("Thank you for your order." in page, f"{what}: taken: {page}")
                check(after == (before or b"") + body.encode("latin-1") + b"\n", f"{what}: recorded")
            else:
                check("Order refused." in page and "keyed checksum" in page, f"{what}: refused: {page}")
                check(after == before, f"{what}: nothing recorded")
        errs = shop.errors()
        check("ERROR: AddressSanitizer" not in errs and "runtime error" not in errs, errs)
    finally:
        shop.stop()
    print("checkout test passed")


if __name__ == "__main__":
    main()
