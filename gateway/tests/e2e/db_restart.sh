#!/bin/sh
# A database restart under the shipped demo_o.cnf and demo_i.cnf: two gateways of each binding
# over a private PostgreSQL cluster behind lighttpd, started by the shipped lines of
# mdkadmin.cnf; the cluster stops, every request meanwhile gets an answer that says the database
# is unreachable (never that the application is not launched), the cluster comes back and the
# same gateways serve the pages again. Only the password, the server directory and the time-out
# of the shipped files, and the number of processes of their lines, are changed.
# With MODE "loss", in place of the restart: a gateway of each binding killed outright is
# replaced through the shipped line of its application, and the new one serves.
# Usage: db_restart.sh BIN_DIR DATA_DIR E2E_DIR PG_CLUSTER [MODE]
set -u

BIN=$1
DATA=$2
HERE=$3
PGC=$4
MODE=${5:-restart}

. "$HERE/home.sh"
e2e_in_namespace FE_DBRESTART_IN_NS "$0" "$@"

e2e_checks 30

PW=restart-pw
H=$(mktemp -d /tmp/fe-dbrestart.XXXXXX)
cleanup() {
    [ -n "${LPID:-}" ] && kill "$LPID" 2>/dev/null
    family_kill "$H"
    bash "$PGC" stop "$H/pg"
    rm -rf "$H"
}
trap cleanup EXIT

bash "$PGC" start "$H/pg" "$PW" || { echo "FAIL: the cluster did not start"; exit 1; }
PGPASSWORD=$PW psql -X -q -h "$H/pg" -U mdk -d postgres -c "CREATE DATABASE demo" >/dev/null ||
    { echo "FAIL: no database"; exit 1; }
PGPASSWORD=$PW psql -X -q -v ON_ERROR_STOP=1 -h "$H/pg" -U mdk -d demo -f "$DATA/sql/demo.sql" >"$H/schema.out" 2>&1 ||
    { echo "FAIL: the sample schema"; cat "$H/schema.out"; exit 1; }

fe_home "$H" "$BIN" "$DATA" 5 || { echo "FAIL: cannot lay out MDK_HOME"; exit 1; }
APPS=demo_o
ln -s "$BIN/mdkgate_o" "$H/bin/mdkgate_o"
if [ -x "$BIN/mdkgate_i" ]; then
    APPS="$APPS demo_i"
    ln -s "$BIN/mdkgate_i" "$H/bin/mdkgate_i"
fi
# The shipped lines of the applications, switched on with two processes each, and no other.
sed -i -e "/^application_item/d" "$H/conf/mdkadmin.cnf"
for a in $APPS; do
    sed -i -e "s|^#[[:space:]]*\(application_item[[:space:]]*$a/[^/]*/[^/]*/\)[0-9]*|\12|" "$H/conf/mdkadmin.cnf"
    grep -q "^application_item[[:space:]]*$a/$a.cnf/" "$H/conf/mdkadmin.cnf" || fail "no shipped line for $a"
    sed -i -e "s|^db_password.*|db_password $PW|" -e "s|^db_server.*|db_server $H/pg|" \
        -e "s|^cgi_timeout.*|cgi_timeout 5|" "$H/conf/$a.cnf"
    grep -q "^db_reconnect_delay[[:space:]]*[1-9]" "$H/conf/$a.cnf" || fail "the shipped $a.cnf does not reconnect"
done
e2e_web "$H"
list() { echo "$BASE?p_application=$1&p_tmpl=demo/list.html"; }

# get URL FILE: the HTTP status of one request, answered within the time-out.
get() { curl -s -o "$2" -w '%{http_code}' --max-time 20 "$1"; }

T0=$(date +%s)
MDK_HOME=$H "$H/bin/mdkadmin" start >"$H/admin.out" 2>&1 || fail "mdkadmin start"
for a in $APPS; do
    i=0
    while [ "$(fe_gateways "$H" $a | wc -l)" -lt 2 ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
    [ "$(fe_gateways "$H" $a | wc -l)" -eq 2 ] || { fail "two gateways of $a did not come up"; cat "$H/admin.out"; exit 1; }
    fe_gateways "$H" $a >"$H/gates.$a"
    [ "$(get "$(list $a)" "$H/l1")" = 200 ] || fail "status of the list of $a"
    expect_in "$H/l1" "<TD>Customer 03</TD>" "list of $a before the restart"
done
echo "the family served $(($(date +%s) - T0)) s after its start"

if [ "$MODE" = restart ]; then
    # The cluster goes down: requests are answered at once, and soon say the database is unreachable.
    bash "$PGC" stop "$H/pg"
    for a in $APPS; do
        n=0 unreachable=0
        while [ $n -lt 40 ] && [ $unreachable -lt 3 ]; do
            code=$(get "$(list $a)" "$H/d$n")
            [ "$code" = 000 ] && fail "$a: request $n without answer"
            grep -q "not launched" "$H/d$n" && fail "$a: request $n: the application is said not launched"
            if grep -q "cannot reach its database" "$H/d$n"; then
                [ "$code" = 503 ] || fail "$a: status $code of the unreachable page"
                unreachable=$((unreachable + 1))
            fi
            n=$((n + 1))
            sleep 0.2
        done
        echo "$a: $n requests while the database was down, the last $unreachable told it is unreachable"
        [ $unreachable -ge 3 ] || { fail "$a: never told that the database is unreachable"; sed -n 1,20p "$H/d$((n - 1))"; }
        for g in $(cat "$H/gates.$a"); do kill -0 "$g" 2>/dev/null || fail "gateway $g of $a ended while the database was down"; done
    done

    # The cluster comes back: the same gateways serve the list again.
    bash "$PGC" resume "$H/pg" || fail "the cluster did not start again"
    T0=$(date +%s)
    for a in $APPS; do
        ok=0 i=0
        while [ $ok -lt 4 ] && [ $i -lt 120 ]; do
            if [ "$(get "$(list $a)" "$H/u")" = 200 ] && grep -q "<TD>Customer 03</TD>" "$H/u"; then ok=$((ok + 1)); fi
            i=$((i + 1))
            sleep 0.5
        done
        echo "$a: pages again $(($(date +%s) - T0)) s after the database came back"
        [ $ok -ge 4 ] || { fail "$a: the list did not come back"; sed -n 1,20p "$H/u"; }
        [ "$(fe_gateways "$H" $a)" = "$(cat "$H/gates.$a")" ] || fail "the gateways of $a were replaced: $(fe_gateways "$H" $a)"
    done
fi

if [ "$MODE" = loss ]; then
    # A gateway of each binding killed outright: the shipped line of its application starts a new
    # one, which connects and serves.
    for a in $APPS; do
        victim=$(head -n 1 "$H/gates.$a")
        T0=$(date +%s)
        kill -9 "$victim"
        i=0
        while { [ "$(fe_gateways "$H" $a | wc -l)" -lt 2 ] || fe_gateways "$H" $a | grep -q -x "$victim"; } && [ $i -lt 600 ]; do
            sleep 0.1
            i=$((i + 1))
        done
        fe_gateways "$H" $a | grep -q -x "$victim" && fail "the killed gateway $victim of $a is still listed"
        [ "$(fe_gateways "$H" $a | wc -l)" -eq 2 ] || fail "no replacement for the killed gateway of $a"
        expect_in "$H/ravelqy.log" "Gateway '$a' (pid $victim) ended without unregistering" "the loss of $a in the log"
        expect_in "$H/ravelqy.log" "Gateway of application '$a' started again" "the restart of $a in the log"
        echo "$a: gateway $victim replaced in $(($(date +%s) - T0)) s"
        for n in 1 2 3 4; do
            [ "$(get "$(list $a)" "$H/k")" = 200 ] && grep -q "<TD>Customer 03</TD>" "$H/k" || fail "$a: list $n after the replacement"
        done
    done
fi

e2e_stop "$H"
e2e_finish "$H" "database $MODE: all passed"
