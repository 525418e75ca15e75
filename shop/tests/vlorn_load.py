"""Fifty visitors fill their carts at once, two requests of each at a time: no item is lost, no cart torn.

Runs for VLORN_LOAD_SECONDS (10 by default), loopback only."""
import os
import random
import sys
import threading
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vlorn_shopserver import ShopServer  # noqa: E402

VISITORS = 50
STREAMS = 2          # concurrent requests per visitor
MAX_ADDS = 150       # per stream, to keep each cart bounded


def main():
    seconds = float(os.environ.get("VLORN_LOAD_SECONDS", "10"))
    shop = ShopServer(sys.argv[1], sys.argv[2])
    try:
        ids = random.sample(range(10**12, 10**13), VISITORS)
        added = {i: 0 for i in ids}
        failures = []
        lock = threading.Lock()
        stop = time.time() + seconds

        def stream(vid):
            n = 0
            while time.time() < stop and n < MAX_ADDS:
                item = random.choice(["mug", "shirt", "cap"])
                try:
                    with urllib.request.urlopen(f"{shop.url}?state=item&item={item}&id={vid}", timeout=60) as r:
                        page = r.read().decode("latin-1")
                except OSError as e:
                    with lock:
                        failures.append(str(e))
                    continue
                if "Subtotal:" not in page:
                    with lock:
                        failures.append(page[:200])
                    continue
                n += 1
                with lock:
                    added[vid] += 1

        threads = [threading.Thread(target=stream, args=(v,)) for v in ids for _ in range(STREAMS)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        if failures:
            raise AssertionError(f"{len(failures)} failed requests, first: {failures[0]}")
        total = 0
        for vid in ids:
            with open(os.path.join(shop.main, "cache", str(vid))) as f:
                lines = f.read().split("\n")
            items = lines.count("i")
            if items != added[vid] or int(lines[0]) != added[vid] or lines[-1] != "":
                raise AssertionError(f"visitor {vid}: {added[vid]} added, file holds {items} (count {lines[0]})")
            total += items
        leftovers = [n for n in os.listdir(os.path.join(shop.main, "cache")) if ".new" in n]
        if leftovers:
            raise AssertionError(f"temporary cart files left: {leftovers[:3]}")
        errs = shop.errors()
        if "ERROR: AddressSanitizer" in errs or "runtime error" in errs:
            raise AssertionError(errs)
        print(f"load test passed: {total} items in {VISITORS} carts over {seconds:.0f} s")
    finally:
        shop.stop()


if __name__ == "__main__":
    main()
