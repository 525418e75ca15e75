#!/bin/sh
# End to end over the first database binding: lighttpd runs mdkcgi22, mdkadmin starts the
# timer and mdkgate_o, and the sample application's pages come back over HTTP from a private
# PostgreSQL cluster: a list paged across requests, an insert, an update, procedure calls, and
# a slow statement cancelled by the request time-out, after which the gateway serves on.
# Everything runs in an IPC namespace of its own with its own MDK_HOME.
# Usage: e2e_o.sh BIN_DIR DATA_DIR E2E_DIR PG_CLUSTER
set -u

BIN=$1
DATA=$2
HERE=$3
PGC=$4

. "$HERE/home.sh"
. "$HERE/probes.sh"
. "$HERE/sessions.sh"
e2e_in_namespace ORA_E2E_IN_NS "$0" "$@"

e2e_checks 40
expect_out() {  # expect_out FILE TEXT WHAT
    grep -F -q -- "$2" "$1" && { fail "$3: '$2' in the page"; sed -n 1,40p "$1"; }
}

PW=e2e-pw
H=$(mktemp -d /tmp/ora-e2e.XXXXXX)
cleanup() {
    [ -n "${LPID:-}" ] && kill "$LPID" 2>/dev/null
    family_kill "$H"
    bash "$PGC" stop "$H/pg"
    rm -rf "$H"
}
trap cleanup EXIT

sql() {  # sql DATABASE TEXT: the first value of the result
    PGPASSWORD=$PW psql -X -q -t -A -v ON_ERROR_STOP=1 -h "$H/pg" -U mdk -d "$1" -c "$2"
}

bash "$PGC" start "$H/pg" "$PW" || { echo "FAIL: the cluster did not start"; exit 1; }
sql postgres "CREATE DATABASE demo" >/dev/null || { echo "FAIL: no database"; exit 1; }
PGPASSWORD=$PW psql -X -q -v ON_ERROR_STOP=1 -h "$H/pg" -U mdk -d demo -f "$DATA/sql/demo.sql" >"$H/schema.out" 2>&1 ||
    { echo "FAIL: the sample schema"; cat "$H/schema.out"; exit 1; }
# Sessions start with backslashes as escapes: only the binding's own setting keeps quoting sound.
sql demo "ALTER DATABASE demo SET standard_conforming_strings = off" >/dev/null || fail "ALTER DATABASE"

fe_home "$H" "$BIN" "$DATA" 5 || { echo "FAIL: cannot lay out MDK_HOME"; exit 1; }
ln -s "$BIN/mdkgate_o" "$H/bin/mdkgate_o"
sed -i -e "s|^application_item.*|application_item demo_o/demo_o.cnf/mdkgate_o/2|" "$H/conf/mdkadmin.cnf"
sed -i -e "s|^db_password.*|db_password $PW|" -e "s|^db_server.*|db_server $H/pg|" \
    -e "s|^cgi_timeout.*|cgi_timeout 4|" "$H/conf/demo_o.cnf"
cat >"$H/tmpl/demo/slow.html" <<'EOF'
<QX-SELECT><QX-SQL-STMT>select pg_sleep(60)</QX-SQL-STMT><QX-INTO $(x)><QX-DATA>woke</QX-DATA></QX-SELECT>
EOF

e2e_web "$H"
APP="p_application=demo_o"

MDK_HOME=$H LD_BIND_NOW=1 "$H/bin/mdkadmin" start >"$H/admin.out" 2>&1 || fail "mdkadmin start"
fe_wait_gateway "$H" demo_o 30 >/dev/null ||
    { fail "the gateway did not come up"; cat "$H/admin.out" "$H/ravelqy.log"; exit 1; }

# The list, ten customers a page; its link continues the cursor kept in the context.
curl -s "$BASE?$APP&p_tmpl=demo/list.html" >"$H/l1"
expect_in "$H/l1" "<H2>Lyon</H2>" "first page"
expect_in "$H/l1" "<TD>Customer 03</TD>" "first page"
expect_out "$H/l1" "<TD>Customer 11</TD>" "first page"
NEXT=$(sed -n 's/.*HREF="\([^"]*fetch=down\)".*/\1/p' "$H/l1" | head -n 1)
[ -n "$NEXT" ] || fail "no link to the next page"
curl -s "$BASE$NEXT" >"$H/l2"
expect_in "$H/l2" "<TD>Customer 11</TD>" "second page"
expect_in "$H/l2" "<H2>Paris</H2>" "second page"
expect_out "$H/l2" "<H2>Lyon</H2>" "second page"
NEXT=$(sed -n 's/.*HREF="\([^"]*fetch=down\)".*/\1/p' "$H/l2" | head -n 1)
curl -s "$BASE$NEXT" >"$H/l3"
expect_in "$H/l3" "<TD>Customer 23</TD>" "last page"
expect_out "$H/l3" "Next page" "last page"

# A form posted: insert, rename in a transaction, then the procedures.
curl -s -d "id=302&name=O%27Neil&city=Cork" "$BASE?$APP&p_tmpl=demo/insert.html" >"$H/i1"
expect_in "$H/i1" "Customer 302 added: O&#39;Neil of Cork." "insert"
[ "$(sql demo "select name from customer where id = 302")" = "O'Neil" ] || fail "the inserted row"
curl -s "$BASE?$APP&p_tmpl=demo/update.html&id=302&name=Neil" >"$H/u1"
expect_in "$H/u1" "Customer 302 is now called Neil." "update"
curl -s "$BASE?$APP&p_tmpl=demo/credit.html&id=302&amount=12.5&balance=" >"$H/c1"
expect_in "$H/c1" "<H1>Neil of Cork</H1>" "procedure with OUT values"
expect_in "$H/c1" "New balance: 12.50" "procedure with IN OUT value"
[ "$(sql demo "select balance from customer where id = 302")" = "12.50" ] || fail "the credit was not committed"

# A slow statement: the time-out cancels it, the front end gets the time-out page early.
T0=$(date +%s)
curl -s "$BASE?$APP&p_tmpl=demo/slow.html" >"$H/s1"
T1=$(date +%s)
echo "time-out page after $((T1 - T0)) s"
expect_in "$H/s1" "Gateway timeout (may be a lock or a network failure)" "time-out page"
expect_out "$H/s1" "woke" "time-out page"
[ $((T1 - T0)) -ge 3 ] && [ $((T1 - T0)) -le 15 ] || fail "the time-out page came after $((T1 - T0)) s"
i=0
while [ "$(sql demo "select count(*) from pg_stat_activity where state = 'active' and query like 'select pg_sleep%'")" != 0 ]; do
    i=$((i + 1))
    [ $i -lt 50 ] || { fail "the slow statement still runs"; break; }
    sleep 0.1
done
curl -s "$BASE?$APP&p_tmpl=demo/list.html" >"$H/l4"
expect_in "$H/l4" "<TD>Customer 03</TD>" "page after the time-out"

# The attacks on the demo templates.
e2e_demo_probes "$BASE?$APP" "$H" sql demo

# Each visitor finds the pooled sessions of both gateways as new ones would be.
e2e_session_probes "$BASE?$APP" "$H" 4 sql demo

# A SET LOCAL first in a visitor's own transaction holds in it, the same on both bindings.
e2e_set_local_probe "$BASE?$APP" "$H" 4

# A COPY in a template is refused on both gateways; the next visitor is served at once.
e2e_copy_probes "$BASE?$APP" "$H" 4 sql demo

# Stop: every process and IPC object of the family is gone.
e2e_stop "$H"

e2e_finish "$H" "end to end over the database: all passed"
