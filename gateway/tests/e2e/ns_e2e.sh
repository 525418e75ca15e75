#!/bin/sh
# End to end through the plug-in host: mdknshost loads mdkns22 and serves the requests of the
# CGI's end-to-end test over HTTP, from mdkadmin, the timer and the sample gateway; then many
# requests through the one server process, which must end with no sanitizer finding and no
# descriptor more than it had. Runs in an IPC namespace of its own with its own MDK_HOME.
# Usage: ns_e2e.sh BIN_DIR DATA_DIR E2E_DIR
set -u

BIN=$1
DATA=$2
HERE=$3

. "$HERE/home.sh"
e2e_in_namespace NS_E2E_IN_NS "$0" "$@"

e2e_checks 40

H=$(mktemp -d /tmp/ns-e2e.XXXXXX)
cleanup() {
    [ -n "${HPID:-}" ] && kill "$HPID" 2>/dev/null
    family_kill "$H"
    rm -rf "$H"
}
trap cleanup EXIT

fe_home "$H" "$BIN" "$DATA" 5 || { echo "FAIL: cannot lay out MDK_HOME"; exit 1; }
sed -i -e "s|^cgi_name.*|cgi_name /ns/mdk|" "$H/conf/mdkadmin.cnf"

# The plug-in sends the server's standard error to /dev/null: sanitizer reports go to files.
asan=${ASAN_OPTIONS:-}
[ -n "$asan" ] && asan="$asan:log_path=$H/host-asan"
MDK_HOME=$H MDK_CGI_LOG=$H/plugin.log ASAN_OPTIONS=$asan LD_BIND_NOW=1 \
    "$BIN/mdknshost" "$BIN/mdkns22.so" -o "$H/host.port" -n 127.0.0.1 >"$H/host.out" 2>&1 &
HPID=$!
i=0
while [ ! -s "$H/host.port" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$H/host.port" ] || { echo "FAIL: the host did not start"; cat "$H/host.out"; exit 1; }
PORT=$(cat "$H/host.port")
BASE="http://127.0.0.1:$PORT/ns/mdk"

# Before the family runs.
curl -s "$BASE?p_application=sample&p_tmpl=sample/index.html" >"$H/p0"
expect_in "$H/p0" "Ravelquery not launched" "no supervisor"
expect_in "$H/p0" "<H2>NS-API error</H2>" "no supervisor"

MDK_HOME=$H LD_BIND_NOW=1 "$H/bin/mdkadmin" start >"$H/admin.out" 2>&1 || fail "mdkadmin start"
GPID=$(fe_wait_gateway "$H" sample 30) || { fail "the gateway did not come up"; cat "$H/admin.out" "$H/ravelqy.log"; exit 1; }

# The host served a request before the supervisor existed: its first request now still gets through.
curl -s "$BASE?p_application=Sample&p_tmpl=sample/index.html" >"$H/p1"
expect_in "$H/p1" "<TITLE>Ravelquery sample</TITLE>" "first page"
expect_in "$H/p1" "first visit" "first page"
CTX=$(sed -n 's/.*p_ctx=\([0-9a-f]\{24\}\).*/\1/p' "$H/p1" | head -n 1)
[ -n "$CTX" ] || fail "no p_ctx in the first page"
curl -s -d "p_ctx=$CTX&p_tmpl=sample/index.html" "$BASE" >"$H/p2"
expect_in "$H/p2" "visit number 2" "POST in the context"
curl -s -D "$H/h3" "$BASE?p_application=sample&p_tmpl=sample/about.txt" >"$H/p3"
grep -i -q '^Content-type: text/plain' "$H/h3" || fail "the MIME type of a .txt template"

curl -s "$BASE?p_application=%3Cscript%3Ex" >"$H/p4"
expect_in "$H/p4" "Ravelquery application '&lt;script&gt;x' not launched" "escaped application"
grep -F -q "<script>" "$H/p4" && fail "raw request text in an error page"

# An administration request goes to the supervisor, with no time-out armed.
curl -s "$BASE?p_application=mdkadmin&p_tmpl=admin/index.html" >"$H/pa"
grep -F -q "NS-API error" "$H/pa" && { fail "administration request"; sed -n 1,20p "$H/pa"; }
[ -s "$H/pa" ] || fail "empty administration page"

# A stopped gateway: the timer answers after cgi_timeout + 2 seconds.
kill -STOP "$GPID"
T0=$(date +%s)
curl -s "$BASE?p_application=sample&p_tmpl=sample/index.html" >"$H/p5"
T1=$(date +%s)
kill -CONT "$GPID"
expect_in "$H/p5" "Timeout : No gateway answer within 5 seconds" "time-out page"
[ $((T1 - T0)) -ge 6 ] || fail "the time-out page came after $((T1 - T0)) s"
sleep 2
ls "$H/tmp" | grep -q '^cgi' && { fail "exchange files left: $(ls "$H/tmp")"; }

# The supervisor restarts: the host's identifiers are stale, the next request attaches afresh.
MDK_HOME=$H "$H/bin/mdkadmin" stop >"$H/stop1.out" 2>&1 || fail "mdkadmin stop before the restart"
MDK_HOME=$H "$H/bin/mdkadmin" start >"$H/admin2.out" 2>&1 || fail "mdkadmin start again"
fe_wait_gateway_new() {
    i=0
    while [ $i -lt 300 ]; do
        p=$(fe_wait_gateway "$H" sample 1) && [ "$p" != "$GPID" ] && { echo "$p"; return 0; }
        i=$((i + 1))
    done
    return 1
}
fe_wait_gateway_new >/dev/null || fail "the gateway did not come up again"
curl -s "$BASE?p_application=sample&p_tmpl=sample/index.html" >"$H/p6"
expect_in "$H/p6" "first visit" "first request after the restart"

# Many requests through the one server process, in one context: pages, POSTs and error pages.
CTX=$(sed -n 's/.*p_ctx=\([0-9a-f]\{24\}\).*/\1/p' "$H/p6" | head -n 1)
FD0=$(ls "/proc/$HPID/fd" | wc -l)
n=0
while [ $n -lt 100 ]; do
    if [ $((n % 2)) = 0 ]; then
        curl -s "$BASE?p_ctx=$CTX&p_tmpl=sample/index.html" >"$H/pm" || fail "request $n"
    else
        curl -s -d "p_ctx=$CTX&p_tmpl=sample/index.html" "$BASE" >"$H/pm" || fail "request $n"
    fi
    grep -F -q "visit number $((n + 2))" "$H/pm" || { fail "page $n"; sed -n 1,20p "$H/pm"; break; }
    curl -s "$BASE?p_ctx=0123456789abcdef0123456" | grep -F -q "User context corrupted" || { fail "error page $n"; break; }
    n=$((n + 1))
done
# A connection on its way out may still be counted: no more than before, once the count settles.
FD1=$(ls "/proc/$HPID/fd" | wc -l)
i=0
while [ "$FD1" -gt "$FD0" ] && [ $i -lt 100 ]; do
    sleep 0.02
    FD1=$(ls "/proc/$HPID/fd" | wc -l)
    i=$((i + 1))
done
[ "$FD1" -le "$FD0" ] || fail "the host holds $FD1 descriptors after the requests, $FD0 before"

MDK_HOME=$H "$H/bin/mdkadmin" stop >"$H/stop.out" 2>&1 || { fail "mdkadmin stop"; cat "$H/stop.out"; }
expect_in "$H/stop.out" "Ravelquery successfully stopped." "stop"
kill -TERM "$HPID"
wait "$HPID"
RC=$?
HPID=
[ "$RC" = 0 ] || { fail "the host ended with $RC"; cat "$H/host.out"; }
if ls "$H"/host-asan* >/dev/null 2>&1; then
    fail "sanitizer report of the host"
    cat "$H"/host-asan*
fi
if grep -q -E "ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:" "$H/admin.out" "$H/ravelqy.log" 2>/dev/null; then
    fail "sanitizer report"
fi
ls "$H/tmp" | grep -q '^cgi' && fail "exchange files left: $(ls "$H/tmp")"

if [ "$FAILS" -ne 0 ]; then
    echo "---- log"; tail -n 40 "$H/ravelqy.log"
    echo "---- plug-in log"; tail -n 20 "$H/plugin.log"
    echo "$FAILS failure(s)"
    exit 1
fi
echo "end to end through the plug-in host: all passed"
