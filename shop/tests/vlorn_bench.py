"""Cart and order pages per second with a merchant secret (keyed checksum, checked ids) and
without one: two merchants of one shop behind the same lighttpd, measured in alternating rounds.

Every page is checked: the cart page shows the visitor's two lines and total, the order page
(the catalogue page with the checkout tag) carries the order form; the keyed merchant's pages
carry the keyed checksum and keep the visitor's checked id. Loopback only.
VLORN_BENCH_SECONDS sets the length of one round (3 by default)."""
import os
import re
import sys
import threading
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vlorn_shopserver import ShopServer  # noqa: E402

CLIENTS = 4
ROUNDS = 3


def fetch(url):
    with urllib.request.urlopen(url, timeout=60) as r:
        return r.read().decode("latin-1")


def visitor(base):
    """A visitor id the merchant issued, with a shirt and a cap in its cart."""
    page = fetch(base + "?state=item&item=shirt")
    vid = re.search(r'NAME="id" VALUE="(\d+)"', page).group(1)
    fetch(f"{base}?state=item&item=cap&id={vid}")
    return vid


def good(page, kind, vid, keyed):
    if keyed != ('NAME="hmac"' in page) or f"id={vid}" not in page:
        return False
    if kind == "cart":
        return "<TD>shirt\n" in page and "<TD>cap\n" in page and "<B>Total:</B><TD ALIGN=RIGHT>39.76" in page
    return 'NAME="i-id-1-2" VALUE="shirt"' in page and 'NAME="checksum"' in page


def rate(base, kind, keyed, seconds):
    """Pages per second over one round, every page checked."""
    vids = [visitor(base) for _ in range(CLIENTS)]
    path = "?state=cart&id={}" if kind == "cart" else "?page=shirts.html&id={}"
    counts = [0] * CLIENTS
    bad = []
    stop = time.time() + seconds

    def client(n):
        url = base + path.format(vids[n])
        while time.time() < stop:
            page = fetch(url)
            if not good(page, kind, vids[n], keyed):
                bad.append(page[:300])
                return
            counts[n] += 1

    start = time.time()
    threads = [threading.Thread(target=client, args=(n,)) for n in range(CLIENTS)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    elapsed = time.time() - start
    if bad:
        raise AssertionError(f"{kind} page {'with' if keyed else 'without'} a secret: {bad[0]}")
    return sum(counts) / elapsed


def main():
    seconds = float(os.environ.get("VLORN_BENCH_SECONDS", "3"))
    shop = ShopServer(sys.argv[1], sys.argv[2], keyed_merchant="acmekey")
    try:
        bases = {False: shop.url, True: shop.url.replace("/acme", "/acmekey")}
        totals = {(k, s): [] for k in ("cart", "order") for s in (False, True)}
        for _ in range(ROUNDS):
            for kind in ("cart", "order"):
                for keyed in (False, True):
                    totals[(kind, keyed)].append(rate(bases[keyed], kind, keyed, seconds))
        print(f"shop pages per second, {CLIENTS} clients, {ROUNDS} rounds of {seconds:.0f} s each, "
              "same lighttpd")
        for kind in ("cart", "order"):
            plain = sum(totals[(kind, False)]) / ROUNDS
            keyed = sum(totals[(kind, True)]) / ROUNDS
            print(f"  {kind:5} page: {plain:7.1f} without a secret, {keyed:7.1f} with one "
                  f"({keyed / plain:.2f} of the rate)")
        errs = shop.errors()
        if "ERROR: AddressSanitizer" in errs or "runtime error" in errs:
            raise AssertionError(errs)
    finally:
        shop.stop()


if __name__ == "__main__":
    main()
