#!/bin/sh
# End to end under trouble, through lighttpd and two gateways for each of two applications: a directory named as the
# template, more visitors than contexts, a gateway killed outright under load and one killed
# while it serves a request, and a load at concurrency 64; no request is left without an answer, the family serves on and stops.
# Everything runs in an IPC namespace of its own with its own MDK_HOME.
# Usage: robust.sh BIN_DIR DATA_DIR E2E_DIR
set -u

BIN=$1
DATA=$2
HERE=$3

. "$HERE/home.sh"
e2e_in_namespace FE_ROBUST_IN_NS "$0" "$@"

e2e_checks 30

H=$(mktemp -d /tmp/fe-robust.XXXXXX)
cleanup() {
    [ -n "${LPID:-}" ] && kill "$LPID" 2>/dev/null
    family_kill "$H"
    rm -rf "$H"
}
trap cleanup EXIT

TIMEOUT=5
fe_home "$H" "$BIN" "$DATA" $TIMEOUT 2 || { echo "FAIL: cannot lay out MDK_HOME"; exit 1; }
# A second application of two gateways with three contexts each, so that the test can fill them.
sed -e "s|^application.*|application small|" -e "s|^max_context.*|max_context 3|" "$H/conf/sample.cnf" >"$H/conf/small.cnf"
sed -i -e "/^application_item.*sample/a application_item small/small.cnf/mdkgate/2" "$H/conf/mdkadmin.cnf"
printf 'hello\n' >"$H/tmpl/sample/plain.html"
mkdir "$H/tmpl/sample/dir.html"
e2e_web "$H"

# status URL: the HTTP status of one request, its page in $H/page.
status() { curl -s -o "$H/page" -w '%{http_code}' --max-time $((TIMEOUT + 10)) "$1"; }

# load N PARALLEL QUERY: N requests in PARALLEL streams (N a multiple of PARALLEL); one
# "status size" line per answer in $H/load.
load() {
    rm -f "$H"/load.*
    j=0 streams=
    while [ $j -lt "$2" ]; do
        (
            k=0
            while [ $k -lt $(($1 / $2)) ]; do
                curl -s -o /dev/null -w '%{http_code} %{size_download}\n' --max-time $((TIMEOUT + 10)) "$BASE?$3"
                k=$((k + 1))
            done >"$H/load.$j"
        ) &
        streams="$streams $!"
        j=$((j + 1))
    done
    # Only the streams: lighttpd runs in the background too.
    for p in $streams; do wait "$p"; done
    cat "$H"/load.* >"$H/load"
}

MDK_HOME=$H "$H/bin/mdkadmin" start >"$H/admin.out" 2>&1 || fail "mdkadmin start"
i=0
while [ "$(fe_gateways "$H" small | wc -l)" -lt 2 ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
[ "$(fe_gateways "$H" sample | wc -l)" -eq 2 ] && [ "$(fe_gateways "$H" small | wc -l)" -eq 2 ] ||
    { fail "the gateways did not come up"; cat "$H/admin.out"; exit 1; }
GATES=$(fe_gateways "$H" sample | tr '\n' ' ')

# A directory as the template: an error page for that request, the gateways serve on.
[ "$(status "$BASE?p_application=sample&p_tmpl=sample/dir.html")" = 500 ] || fail "status of a directory as template"
expect_in "$H/page" "Template 'sample/dir.html' cannot be read" "directory as template"
[ "$(status "$BASE?p_application=sample&p_tmpl=../conf/mdkadmin.cnf")" = 500 ] || fail "status of a refused name"
for g in $GATES; do kill -0 "$g" 2>/dev/null || fail "gateway $g ended after a directory as template"; done
[ "$(status "$BASE?p_application=sample&p_tmpl=sample/plain.html")" = 200 ] || fail "status of a page"
expect_in "$H/page" "hello" "page after a directory as template"
grep -q "input in flex scanner failed" "$H/ravelqy.log" "$H/admin.out" && fail "the scanner gave up"

# Bad requests are 400s.
[ "$(status "$BASE?x=1")" = 400 ] || fail "status without application"
[ "$(status "$BASE?p_application=sample")" = 400 ] || fail "status without template"

# Six contexts in all: twenty visitors of a page that needs none are all served.
load 20 4 "p_application=small&p_tmpl=sample/plain.html"
[ "$(grep -c '^200 ' "$H/load")" -eq 20 ] || { fail "visitors locked out: $(sort "$H/load" | uniq -c)"; }
# Pages that keep their context fill the table; the next visitor is told to come back.
n=0
CTXS=
while [ $n -lt 6 ]; do
    [ "$(status "$BASE?p_application=small&p_tmpl=sample/index.html")" = 200 ] || fail "context page $n"
    CTXS="$CTXS $(sed -n 's/.*p_ctx=\([0-9a-f]\{24\}\).*/\1/p' "$H/page" | head -n 1)"
    n=$((n + 1))
done
[ "$(status "$BASE?p_application=small&p_tmpl=sample/index.html")" = 503 ] || fail "status of a full table"
expect_in "$H/page" "No Context Available : Try again later" "full table"
# Their visitors leave, and the table is free again.
for c in $CTXS; do
    [ "$(status "$BASE?p_ctx=$c&p_tmpl=sample/plain.html&disconnect=1")" = 200 ] || fail "leaving context $c"
done
[ "$(status "$BASE?p_application=small&p_tmpl=sample/plain.html")" = 200 ] || fail "page after the visitors left"

# A gateway killed outright under load: every request is answered within the time-out, and the
# supervisor registers a replacement.
VICTIM=$(echo "$GATES" | cut -d' ' -f1)
T0=$(date +%s)
load 200 8 "p_application=sample&p_tmpl=sample/plain.html" &
LOADPID=$!
sleep 0.5
kill -9 "$VICTIM"
wait $LOADPID
T1=$(date +%s)
echo "load across the kill: $(sort "$H/load" | cut -d' ' -f1 | uniq -c | tr '\n' ' ')in $((T1 - T0)) s"
[ "$(wc -l <"$H/load")" -eq 200 ] || fail "answers missing: $(wc -l <"$H/load") of 200"
grep -q '^000 ' "$H/load" && fail "requests left without answer"
[ $((T1 - T0)) -le $((TIMEOUT + 30)) ] || fail "the load took $((T1 - T0)) s"
i=0
while ! grep -q "ended without unregistering" "$H/ravelqy.log" && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
expect_in "$H/ravelqy.log" "Gateway 'sample' (pid $VICTIM) ended without unregistering" "the loss in the log"
i=0
while [ "$(fe_gateways "$H" sample | wc -l)" -lt 2 ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
[ "$(fe_gateways "$H" sample | wc -l)" -eq 2 ] || fail "no replacement for the killed gateway"
fe_gateways "$H" sample | grep -q -x "$VICTIM" && fail "the killed gateway is still listed"
load 20 4 "p_application=sample&p_tmpl=sample/plain.html"
[ "$(grep -c '^200 ' "$H/load")" -eq 20 ] || fail "pages after the replacement: $(sort "$H/load" | uniq -c)"

# A gateway killed outright while it serves a request: that request is answered at once with
# the shutdown page, not at the time-out.
printf '<QX-COMMAND><QX-PROC-CALL "proc_system_cmd" ("sleep 30" CHAR)></QX-COMMAND>late\n' >"$H/tmpl/sample/slow.html"
curl -s -o "$H/slow" --max-time $((TIMEOUT + 10)) "$BASE?p_application=sample&p_tmpl=sample/slow.html" &
SLOWPID=$!
# The gateway that serves it is the parent of the command's shell.
SERVER= CMD= i=0
while [ -z "$SERVER" ] && [ $i -lt 100 ]; do
    for g in $(fe_gateways "$H" sample); do
        c=$(cat "/proc/$g/task/$g/children" 2>/dev/null | cut -d' ' -f1)
        [ -n "$c" ] && { SERVER=$g; CMD=$c; }
    done
    sleep 0.1
    i=$((i + 1))
done
if [ -n "$SERVER" ]; then
    T0=$(date +%s%N)
    kill -9 "$SERVER"
    wait $SLOWPID
    T1=$(date +%s%N)
    # The command runs in a process group of its own, which outlives the gateway.
    kill -9 -- "-$CMD" 2>/dev/null
    echo "the request in service on a killed gateway answered in $(((T1 - T0) / 1000000)) ms"
    expect_in "$H/slow" "Ravelquery application shutdown while processing request" "request in service on a killed gateway"
    [ $(((T1 - T0) / 1000000)) -le 2000 ] || fail "the request in service answered $(((T1 - T0) / 1000000)) ms after the kill"
else
    fail "no gateway ran the slow template"
    kill "$SLOWPID" 2>/dev/null
fi
i=0
while [ "$(fe_gateways "$H" sample | wc -l)" -lt 2 ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
[ "$(fe_gateways "$H" sample | wc -l)" -eq 2 ] || fail "no replacement for the gateway killed while serving"

# Concurrency 64: no answer lost, none dropped on a full queue.
T0=$(date +%s)
load 1280 64 "p_application=sample&p_tmpl=sample/plain.html"
T1=$(date +%s)
echo "1280 requests at concurrency 64: $(grep -c '^200 6$' "$H/load") pages in $((T1 - T0)) s"
[ "$(grep -c '^200 6$' "$H/load")" -eq 1280 ] || fail "answers at concurrency 64: $(sort "$H/load" | uniq -c)"
grep -q "Resource temporarily unavailable" "$H/ravelqy.log" && fail "a full queue in the log"
grep -q "Interrupted system call" "$H/ravelqy.log" && fail "an interrupted wait logged as an error"

# A gateway killed while nothing runs: stop still completes.
kill -9 "$(fe_gateways "$H" sample | head -n 1)"
sleep 1
fe_family_pids "$H" >"$H/before-stop"
e2e_stop "$H"

[ "$FAILS" -ne 0 ] && { cat "$H/before-stop"; ps -o pid,stat,args -p "$(fe_family_pids "$H" | tr "\n" , )0"; tail -n 30 "$H/ravelqy.log"; }
e2e_finish "$H" "end to end under trouble: all passed"
