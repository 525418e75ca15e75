#!/bin/sh
# End to end through a real web server: lighttpd runs mdkcgi22, mdkadmin starts the timer and
# the sample gateway, pages come back over HTTP, a stopped gateway gives the time-out page, and
# the family leaves no process and no IPC object behind. Everything runs in an IPC namespace of
# its own with its own MDK_HOME.
# Usage: e2e.sh BIN_DIR DATA_DIR E2E_DIR
set -u

BIN=$1
DATA=$2
HERE=$3

. "$HERE/home.sh"
e2e_in_namespace FE_E2E_IN_NS "$0" "$@"

e2e_checks 40

H=$(mktemp -d /tmp/fe-e2e.XXXXXX)
cleanup() {
    [ -n "${LPID:-}" ] && kill "$LPID" 2>/dev/null
    family_kill "$H"
    rm -rf "$H"
}
trap cleanup EXIT

fe_home "$H" "$BIN" "$DATA" 5 || { echo "FAIL: cannot lay out MDK_HOME"; exit 1; }
e2e_web "$H"

# Before the family runs.
curl -s "$BASE?p_application=sample&p_tmpl=sample/index.html" >"$H/p0"
expect_in "$H/p0" "Ravelquery not launched" "no supervisor"

# Start the family; every program once with lazy binding off.
MDK_HOME=$H LD_BIND_NOW=1 "$H/bin/mdkadmin" start >"$H/admin.out" 2>&1 || fail "mdkadmin start"
GPID=$(fe_wait_gateway "$H" sample 30) || { fail "the gateway did not come up"; cat "$H/admin.out" "$H/ravelqy.log"; exit 1; }

# A first page opens a context; the page carries it back and the next request finds it.
curl -s "$BASE?p_application=Sample&p_tmpl=sample/index.html" >"$H/p1"
expect_in "$H/p1" "<TITLE>Ravelquery sample</TITLE>" "first page"
expect_in "$H/p1" "first visit" "first page"
echo "first page: $(grep -c . "$H/p1") lines"
CTX=$(sed -n 's/.*p_ctx=\([0-9a-f]\{24\}\).*/\1/p' "$H/p1" | head -n 1)
[ -n "$CTX" ] || fail "no p_ctx in the first page"
curl -s -d "p_ctx=$CTX&p_tmpl=sample/index.html" "$BASE" >"$H/p2"
expect_in "$H/p2" "visit number 2" "POST in the context"
curl -s -D "$H/h3" "$BASE?p_application=sample&p_tmpl=sample/about.txt" >"$H/p3"
grep -i -q '^Content-type: text/plain' "$H/h3" || fail "the MIME type of a .txt template"

# Request text in the front end's error pages is escaped.
curl -s "$BASE?p_application=%3Cscript%3Ex" >"$H/p4"
expect_in "$H/p4" "Ravelquery application '&lt;script&gt;x' not launched" "escaped application"
grep -F -q "<script>" "$H/p4" && fail "raw request text in an error page"

# A stopped gateway: the timer answers after cgi_timeout + 2 seconds.
kill -STOP "$GPID"
T0=$(date +%s)
curl -s "$BASE?p_application=sample&p_tmpl=sample/index.html" >"$H/p5"
T1=$(date +%s)
kill -CONT "$GPID"
expect_in "$H/p5" "Timeout : No gateway answer within 5 seconds" "time-out page"
echo "time-out page after $((T1 - T0)) s"
[ $((T1 - T0)) -ge 6 ] || fail "the time-out page came after $((T1 - T0)) s"
# The late answer is thrown away with its file, and the gateway serves on.
sleep 2
ls "$H/tmp" | grep -q '^cgi' && { fail "exchange files left: $(ls "$H/tmp")"; }
curl -s "$BASE?p_application=sample&p_tmpl=sample/index.html" >"$H/p6"
expect_in "$H/p6" "first visit" "page after the time-out"

# Stop: every process and IPC object of the family is gone.
e2e_stop "$H"

e2e_finish "$H" "end to end: all passed"
