#!/bin/sh
# The sample application over the second binding, end to end: lighttpd runs mdkcgi22, mdkadmin
# starts mdkgate_i, and mdkgate_i answers from a private PostgreSQL cluster loaded with the
# sample schema. Everything runs in an IPC namespace of its own with its own MDK_HOME.
# Usage: e2e_i.sh BIN_DIR DATA_DIR E2E_DIR TMPL_DIR PG_CLUSTER
set -u

BIN=$1
DATA=$2
HERE=$3
TMPL=$4
PGC=$5

if [ -z "${IFX_E2E_IN_NS:-}" ]; then
    export IFX_E2E_IN_NS=1
    if [ "$(id -u)" = 0 ]; then
        exec unshare --ipc sh "$0" "$@"
    else
        exec unshare --user --ipc sh "$0" "$@"
    fi
fi

. "$HERE/home.sh"
. "$HERE/probes.sh"
. "$HERE/sessions.sh"

FAILS=0
fail() {
    echo "FAIL: $*"
    FAILS=$((FAILS + 1))
}
expect_in() {  # expect_in FILE TEXT WHAT
    grep -F -q -- "$2" "$1" || { fail "$3: '$2' not in the page"; sed -n 1,40p "$1"; }
}
expect_out() {  # expect_out FILE TEXT WHAT
    grep -F -q -- "$2" "$1" && { fail "$3: '$2' in the page"; sed -n 1,40p "$1"; }
}

H=$(mktemp -d /tmp/ifx-e2e.XXXXXX)
DB=$H/db
PW=ifx-e2e-secret
PSQL=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)/psql
sql() { PGPASSWORD=$PW "$PSQL" -X -q -t -A -h "$DB" -U mdk -d demo -c "$1"; }
cleanup() {
    [ -n "${LPID:-}" ] && kill "$LPID" 2>/dev/null
    [ -n "${HOLD:-}" ] && kill "$HOLD" 2>/dev/null
    family_kill "$H"
    "$PGC" stop "$DB" >/dev/null 2>&1
    rm -rf "$H"
}
trap cleanup EXIT

"$PGC" start "$DB" "$PW" >"$H/pg.out" 2>&1 || { echo "FAIL: the database cluster did not start"; cat "$H/pg.out"; exit 1; }
PGPASSWORD=$PW "$PSQL" -X -q -h "$DB" -U mdk -d postgres -c "CREATE DATABASE demo" >/dev/null || exit 1
PGPASSWORD=$PW "$PSQL" -X -q -h "$DB" -U mdk -d demo -v ON_ERROR_STOP=1 -f "$DATA/sql/demo.sql" >"$H/load.out" 2>&1 ||
    { echo "FAIL: the sample schema did not load"; cat "$H/load.out"; exit 1; }
# Sessions start with backslashes as escapes: only the binding's own setting keeps quoting sound.
sql "ALTER DATABASE demo SET standard_conforming_strings = off" >/dev/null || fail "ALTER DATABASE"

fe_home "$H" "$BIN" "$DATA" 20 || { echo "FAIL: cannot lay out MDK_HOME"; exit 1; }
[ -x "$BIN/mdkgate_i" ] || { echo "FAIL: missing program $BIN/mdkgate_i"; exit 1; }
ln -s "$BIN/mdkgate_i" "$H/bin/mdkgate_i"
cp -R "$TMPL/ifx" "$H/tmpl/"
# The sample application on the private cluster, under a name of its own.
sed -e "s|^application.*|application demo_i|" -e "s|^db_server.*|db_server $DB|" \
    -e "s|^db_password.*|db_password $PW|" -e "s|^cgi_timeout.*|cgi_timeout 20|" \
    "$DATA/conf/demo_i.cnf" >"$H/conf/demo_i.cnf"
printf 'application_item\t\tdemo_i/demo_i.cnf/mdkgate_i/2\n' >>"$H/conf/mdkadmin.cnf"

PORT=$(fe_free_port)
fe_lighttpd "$H" "$PORT" || { echo "FAIL: lighttpd did not start"; cat "$H/lighttpd.err"; exit 1; }
BASE="http://127.0.0.1:$PORT/cgi-bin/mdkcgi22"
APP="$BASE?p_application=demo_i"

MDK_HOME=$H LD_BIND_NOW=1 "$H/bin/mdkadmin" start >"$H/admin.out" 2>&1 || fail "mdkadmin start"
GPID=$(fe_wait_gateway "$H" demo_i 30) || { fail "mdkgate_i did not come up"; cat "$H/admin.out" "$H/ravelqy.log"; exit 1; }
echo "mdkgate_i ready as process $GPID"

# Paging: ten customers a page, grouped by city; the context carries the cursor to the next page.
curl -s "$APP&p_tmpl=demo/list.html" >"$H/list1"
expect_in "$H/list1" "<H2>Lyon</H2><TABLE BORDER=1><TR><TD>3</TD><TD>Customer 03</TD><TD>31.5</TD>" "first page"
expect_in "$H/list1" "<TD>8</TD><TD>Customer 08</TD><TD>84</TD></TR><P>" "first page"
expect_in "$H/list1" "Next page" "first page"
rows() { grep -o '<TR>' "$1" | wc -l; }
[ "$(rows "$H/list1")" = 10 ] || fail "first page has $(rows "$H/list1") rows"
CTX=$(sed -n 's/.*p_ctx=\([0-9a-f]\{24\}\).*/\1/p' "$H/list1" | head -n 1)
[ -n "$CTX" ] || fail "no p_ctx in the first page"
curl -s "$BASE?p_ctx=$CTX&p_tmpl=demo/list.html&fetch=down" >"$H/list2"
expect_in "$H/list2" "<H2>Nantes</H2><TABLE BORDER=1><TR><TD>11</TD>" "second page"
expect_in "$H/list2" "<TD>16</TD><TD>Customer 16</TD><TD>168</TD>" "second page"
[ "$(rows "$H/list2")" = 10 ] || fail "second page has $(rows "$H/list2") rows"
CTX=$(sed -n 's/.*p_ctx=\([0-9a-f]\{24\}\).*/\1/p' "$H/list2" | head -n 1)
curl -s "$BASE?p_ctx=$CTX&p_tmpl=demo/list.html&fetch=down" >"$H/list3"
expect_in "$H/list3" "<TD>22</TD><TD>Customer 22</TD>" "last page"
expect_in "$H/list3" "<H2>(none)</H2><TABLE BORDER=1><TR><TD>23</TD><TD>Customer 23</TD><TD>241.5</TD>" "last page"
expect_out "$H/list3" "Next page" "last page"

# Modifications, a transaction of the user's own, procedures with OUT and IN OUT values.
curl -s --data-urlencode "id=300" --data-urlencode "name=O'Brien" --data-urlencode "city=Cork" \
    "$APP&p_tmpl=demo/insert.html" >"$H/ins"
expect_in "$H/ins" "Customer 300 added: O&#39;Brien of Cork." "insert"
[ "$(sql "select name from customer where id = 300")" = "O'Brien" ] || fail "insert not committed"
curl -s -d "id=300&name=Murphy" "$APP&p_tmpl=demo/update.html" >"$H/upd"
expect_in "$H/upd" "Customer 300 is now called Murphy." "update"
[ "$(sql "select name from customer where id = 300")" = "Murphy" ] || fail "update not committed"

# Procedures: OUT values and an IN OUT value.
curl -s -d "id=300&amount=12.5&balance=0" "$APP&p_tmpl=demo/credit.html" >"$H/credit"
expect_in "$H/credit" "<H1>Murphy of Cork</H1>" "procedure with OUT values"
expect_in "$H/credit" "New balance: 12.5" "procedure with an IN OUT value"
[ "$(sql "select balance from customer where id = 300")" = "12.50" ] || fail "credit not committed"

# NULLs, decimals, dates, datetimes and intervals as texts.
curl -s "$APP&p_tmpl=ifx/types.html" >"$H/types"
expect_in "$H/types" "row 20: [Nantes] [Nantes] [210] [01/21/2020] [2024-03-04 05:06:07] [2 03:04:05] [1000]" "types"
expect_in "$H/types" "row 23: [none] [] [241.5] [01/24/2020]" "NULL"

# Long values: two text columns a row, one row a page, the cursor given back half way.
curl -s "$APP&p_tmpl=ifx/docs.html" >"$H/docs"
expect_in "$H/docs" "doc 1 Short note [A few words.]" "text columns"
expect_in "$H/docs" "more" "text columns"
# Read to the end page by page, again and again: the arrays of a finished select come back.
# Each page's link leads to the next; the fourth request goes back to the second page's link,
# whose cursor is gone: the select starts again and its cursor stays in that context.
ctx_of() { sed -n 's/.*p_ctx=\([0-9a-f]\{24\}\).*/\1/p' "$1" | head -n 1; }
for round in 1 2 3 4 5 6 7 8; do
    curl -s "$APP&p_tmpl=ifx/docs.html" >"$H/d1"
    CTX=$(ctx_of "$H/d1")
    curl -s "$BASE?p_ctx=$CTX&p_tmpl=ifx/docs.html&fetch=down" >"$H/d2"
    CTX2=$(ctx_of "$H/d2")
    curl -s "$BASE?p_ctx=$CTX2&p_tmpl=ifx/docs.html&fetch=down" >"$H/d3"
    curl -s "$BASE?p_ctx=$CTX2&p_tmpl=ifx/docs.html&fetch=down" >"$H/d4"
    expect_in "$H/d1" "doc 1 Short note" "text columns, round $round"
    expect_in "$H/d2" "doc 2 Long report [01234567890123456789" "text columns, round $round"
    expect_in "$H/d3" "doc 3 Empty []" "text columns, round $round"
    expect_out "$H/d3" "more" "text columns, last page, round $round"
    expect_in "$H/d4" "doc 1 Short note" "text columns, cursor lost, round $round"
done

# The attacks on the demo templates.
e2e_demo_probes "$APP" "$H" sql

# Each visitor finds the pooled sessions of both gateways as new ones would be.
e2e_session_probes "$APP" "$H" 4 sql

# A SET LOCAL first in a visitor's own transaction holds in it, the same on both bindings.
e2e_set_local_probe "$APP" "$H" 4

# A COPY in a template is refused on both gateways; the next visitor is served at once.
e2e_copy_probes "$APP" "$H" 4 sql

# Error classes: each one named in db_error, and the gateway serves on.
curl -s "$APP&p_tmpl=ifx/errors.html" >"$H/err"
expect_in "$H/err" "syntax: [INVALID-REQUEST]" "error class"
expect_in "$H/err" "no table: [INVALID-REQUEST]" "error class"
expect_in "$H/err" "division: [INVALID-OBJECT]" "error class"
expect_in "$H/err" "duplicate: [INVALID-OBJECT]" "error class"
expect_in "$H/err" "too wide: [CONFIG-PARAMETER]" "error class"
expect_in "$H/err" "still serving: 1" "after the errors"
grep -q "Code : -201" "$H/ravelqy.log" || fail "the client's code is not in the log"
# A row another session holds.
PGPASSWORD=$PW "$PSQL" -X -q -h "$DB" -U mdk -d demo \
    -c "BEGIN; SELECT 1 FROM customer WHERE id = 5 FOR UPDATE; SELECT pg_sleep(6); COMMIT" >/dev/null 2>&1 &
HOLD=$!
sleep 1
curl -s "$APP&p_tmpl=ifx/locked.html" >"$H/lock"
expect_in "$H/lock" "locked: [LOCKED-OBJECT]" "error class"
kill "$HOLD" 2>/dev/null
wait "$HOLD" 2>/dev/null
HOLD=
# The server drops the gateway's session: the lost connection is named.
sql "select pg_terminate_backend(pid) from pg_stat_activity where application_name = 'C0'" >/dev/null
curl -s "$APP&p_tmpl=ifx/one.html" >"$H/lost"
expect_in "$H/lost" "status: [CNX-LOST]" "error class"

# Stop: every process and IPC object of the family is gone.
MDK_HOME=$H "$H/bin/mdkadmin" stop >"$H/stop.out" 2>&1 || { fail "mdkadmin stop"; cat "$H/stop.out"; }
expect_in "$H/stop.out" "Ravelquery successfully stopped." "stop"
[ -z "$(fe_family_pids "$H")" ] || fail "processes left: $(fe_family_pids "$H")"

if grep -q -E "ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:" "$H/admin.out" "$H/ravelqy.log" 2>/dev/null; then
    fail "sanitizer report"
    grep -A30 -E "Sanitizer|runtime error" "$H/admin.out" "$H/ravelqy.log" | head -80
fi
if ls "$H"/cgi-asan* >/dev/null 2>&1; then
    fail "sanitizer report of mdkcgi22"
    cat "$H"/cgi-asan*
fi

if [ "$FAILS" -ne 0 ]; then
    echo "---- log"; grep -A2 "demo_i(" "$H/ravelqy.log" | head -n 120
    echo "$FAILS failure(s)"
    exit 1
fi
echo "end to end over the second binding: all passed"
