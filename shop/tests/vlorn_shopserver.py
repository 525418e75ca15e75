"""A copy of the sample shop served by lighttpd on loopback ports, for the shop's tests."""
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_until_up(url):
    """True once url answers, False after about ten seconds of trying."""
    for _ in range(100):
        try:
            urllib.request.urlopen(url, timeout=2).read()
            return True
        except OSError:
            time.sleep(0.1)
    return False


class ShopServer:
    """Shop CGI on one port, the checkout host (the merchant program as order taker) on another."""

    def __init__(self, vlornmgr, data, secret=None, keyed_merchant=None):
        """secret: the merchant's secret; keyed_merchant: the name of a second merchant, the
        same shop with a secret of its own, served by the same lighttpd."""
        self.tmp = tempfile.mkdtemp(prefix="vlorn-")
        os.chmod(self.tmp, 0o755)
        base = os.path.join(self.tmp, "base")
        shutil.copytree(data, base, symlinks=True)
        main = os.path.join(base, "acme") + "/"
        conf = os.path.join(base, "config", "acme.config")
        with open(conf) as f:
            text = f.read().replace("/srv/vlorn/acme/", main)
        if secret:
            text += f"secret: {secret}\n"
        with open(conf, "w") as f:
            f.write(text)
        if keyed_merchant:
            with open(os.path.join(base, "config", keyed_merchant + ".config"), "w") as f:
                f.write(text + "secret: key-of-" + keyed_merchant + "\n")
        self.main = main
        self.config = conf
        self.etc = os.path.join(self.tmp, "etc")
        with open(self.etc, "w") as f:
            f.write(base + "\n")
        shop_root = os.path.join(self.tmp, "www", "cgi-bin")
        order_root = os.path.join(self.tmp, "secure", "cgi-bin")
        os.makedirs(shop_root)
        os.makedirs(order_root)
        shutil.copy(vlornmgr, os.path.join(shop_root, "acme"))
        if keyed_merchant:
            shutil.copy(vlornmgr, os.path.join(shop_root, keyed_merchant))
        shutil.copy(os.path.join(main, "cgi-bin", "order"), os.path.join(order_root, "acme"))
        self.orders = os.path.join(self.tmp, "orders.log")
        self.port = free_port()
        self.secure_port = free_port()
        asan = "detect_leaks=1:halt_on_error=1:abort_on_error=1"
        conf = f"""
server.modules = ("mod_setenv", "mod_cgi")
server.bind = "127.0.0.1"
server.port = {self.port}
server.document-root = "{self.tmp}/www"
server.errorlog = "{self.tmp}/error.log"
server.pid-file = "{self.tmp}/lighttpd.pid"
server.max-request-size = 2048
$HTTP["url"] =~ "^/cgi-bin/" {{ cgi.assign = ("" => "") }}
setenv.add-environment = (
  "VLORN_ETC" => "{self.etc}",
  "VLORN_CHECKOUT" => "http://127.0.0.1:{self.secure_port}",
  "VLORN_ORDER_LOG" => "{self.orders}",
  "VLORN_MERCHANT_CONFIG" => "{self.config}",
  "ASAN_OPTIONS" => "{asan}",
  "UBSAN_OPTIONS" => "halt_on_error=1:print_stacktrace=1"
)
$SERVER["socket"] == "127.0.0.1:{self.secure_port}" {{
  server.document-root = "{self.tmp}/secure"
}}
"""
        path = os.path.join(self.tmp, "lighttpd.conf")
        with open(path, "w") as f:
            f.write(conf)
        self.proc = subprocess.Popen(["/usr/sbin/lighttpd", "-D", "-f", path],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.url = f"http://127.0.0.1:{self.port}/cgi-bin/acme"
        if not wait_until_up(self.url + "?page=/vlorn/check.gif"):
            self.stop()
            raise RuntimeError("lighttpd did not start")

    def errors(self):
        try:
            with open(os.path.join(self.tmp, "error.log")) as f:
                return f.read()
        except OSError:
            return ""

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)
        shutil.rmtree(self.tmp, ignore_errors=True)
