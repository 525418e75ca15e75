#!/bin/sh
# The benchmark's server side: lighttpd with a static page, a minimal CGI program and mdkcgi22
# in front of a running family, in an IPC namespace of its own. Prints "PORT=<n>" when ready,
# then serves until its standard input closes, and takes everything down.
# Usage: bench_env.sh BIN_DIR DATA_DIR E2E_DIR HELLO_CGI
set -u
BIN=$1 DATA=$2 HERE=$3 HELLO=$4
if [ -z "${FE_E2E_IN_NS:-}" ]; then
    export FE_E2E_IN_NS=1
    if [ "$(id -u)" = 0 ]; then exec unshare --ipc sh "$0" "$@"; else exec unshare --user --ipc sh "$0" "$@"; fi
fi
. "$HERE/home.sh"
H=$(mktemp -d /tmp/fe-bench.XXXXXX)
down() {
    MDK_HOME=$H "$H/bin/mdkadmin" stop >/dev/null 2>&1
    [ -n "${LPID:-}" ] && kill "$LPID" 2>/dev/null
    family_kill "$H"
    rm -rf "$H"
}
trap down EXIT
fe_home "$H" "$BIN" "$DATA" 60 >&2 || exit 1
ln -s "$HELLO" "$H/cgi-bin/hello"
mkdir -p "$H/tmpl/bench"
# Each request leaves its context at once, so the load never fills the context table.
printf '<QX-EXPR ($(disconnect) = 1)><P>pong</P>\n' >"$H/tmpl/bench/ping.html"
PORT=$(fe_free_port)
fe_lighttpd "$H" "$PORT" || { echo "lighttpd did not start" >&2; exit 1; }
MDK_HOME=$H "$H/bin/mdkadmin" start >"$H/admin.out" 2>&1
fe_wait_gateway "$H" sample 30 >/dev/null || { echo "the gateway did not come up" >&2; exit 1; }
echo "PORT=$PORT"
cat >/dev/null
