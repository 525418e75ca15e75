#!/bin/sh
# The benchmark's server side: lighttpd with a static page, a minimal CGI program and mdkcgi22
# in front of a running family, in an IPC namespace of its own. Prints "PORT=<n>" when ready,
# then serves until its standard input closes, and takes everything down.
# With PG_CLUSTER, the shipped demo_o application also runs, over a private cluster, with as
# many gateways as the shipped mdkadmin.cnf gives it.
# Usage: bench_env.sh BIN_DIR DATA_DIR E2E_DIR HELLO_CGI [PG_CLUSTER]
set -u
BIN=$1 DATA=$2 HERE=$3 HELLO=$4 PGC=${5:-}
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
    [ -n "$PGC" ] && bash "$PGC" stop "$H/pg"
    rm -rf "$H"
}
trap down EXIT
fe_home "$H" "$BIN" "$DATA" 60 shipped >&2 || exit 1
if [ -n "$PGC" ]; then
    PW=bench-pw
    { bash "$PGC" start "$H/pg" "$PW" &&
        PGPASSWORD=$PW psql -X -q -h "$H/pg" -U mdk -d postgres -c "CREATE DATABASE demo" &&
        PGPASSWORD=$PW psql -X -q -v ON_ERROR_STOP=1 -h "$H/pg" -U mdk -d demo -f "$DATA/sql/demo.sql" &&
        PGPASSWORD=$PW psql -X -q -h "$H/pg" -U mdk -d demo -c "ANALYZE"; } >"$H/pg.out" 2>&1 ||
        { echo "the benchmark's database did not start" >&2; cat "$H/pg.out" >&2; exit 1; }
    ln -s "$BIN/mdkgate_o" "$H/bin/mdkgate_o"
    # The shipped line of demo_o, switched on.
    sed -i -e "s|^#[[:space:]]*\(application_item[[:space:]]*demo_o/\)|\1|" "$H/conf/mdkadmin.cnf"
    sed -i -e "s|^db_password.*|db_password $PW|" -e "s|^db_server.*|db_server $H/pg|" "$H/conf/demo_o.cnf"
    mkdir -p "$H/tmpl/bench"
    # Twenty rows by the primary key; the statistics above let the server use it.
    cat >"$H/tmpl/bench/rows.html" <<'EOF'
<HTML><BODY><TABLE>
<QX-SELECT><QX-SQL-STMT>select id, label, amount from bulk where id <= 20 order by id</QX-SQL-STMT>
<QX-INTO $(id),$(label),$(amount)><QX-FETCH-SIZE (20)>
<QX-DATA><TR><TD>$(id)</TD><TD>$(label)</TD><TD>$(amount)</TD></TR>
</QX-DATA></QX-SELECT>
</TABLE></BODY></HTML>
EOF
fi
ln -s "$HELLO" "$H/cgi-bin/hello"
mkdir -p "$H/tmpl/bench"
# Each request leaves its context at once, so the load never fills the context table.
printf '<QX-EXPR ($(disconnect) = 1)><P>pong</P>\n' >"$H/tmpl/bench/ping.html"
PORT=$(fe_free_port)
fe_lighttpd "$H" "$PORT" || { echo "lighttpd did not start" >&2; exit 1; }
MDK_HOME=$H "$H/bin/mdkadmin" start >"$H/admin.out" 2>&1
fe_wait_gateway "$H" sample 60 >/dev/null || { echo "the gateway did not come up" >&2; exit 1; }
if [ -n "$PGC" ]; then
    want=$(sed -n 's|^application_item[[:space:]]*demo_o/[^/]*/[^/]*/\([0-9]*\)$|\1|p' "$H/conf/mdkadmin.cnf")
    i=0
    while [ "$(fe_gateways "$H" demo_o | wc -l)" -lt "${want:-1}" ] && [ $i -lt 900 ]; do sleep 0.1; i=$((i + 1)); done
    echo "demo_o: $(fe_gateways "$H" demo_o | wc -l) gateways" >&2
fi
echo "PORT=$PORT"
cat >/dev/null
