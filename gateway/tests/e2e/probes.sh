# Attacks on the shipped demo templates over a database binding, as an outsider would send them:
# each is refused or harmless, and the customer table is compared whole before and after.
# Needs fail, expect_in and expect_out (e2e_checks or the script's own).

# e2e_demo_probes APP_URL DIR SQL...: APP_URL ends with p_application=...; SQL... is the command
# that prints the first value of a query on the demo database. The database's sessions must
# default to standard_conforming_strings off (ALTER DATABASE before the gateway starts), so that
# only the binding's own setting keeps quoted values inside their literals.
e2e_demo_probes() {
    url=$1 d=$2
    shift 2
    table() { "$@" "select string_agg(id || '|' || name || '|' || coalesce(city, '') || '|' || balance, ';' order by id) from customer"; }
    cat >"$d/tmpl/demo/probe.html" <<'EOF'
<QX-SELECT><QX-SQL-STMT>select count(*) from customer where name = '$(v)'</QX-SQL-STMT><QX-INTO $(n)><QX-DATA>rows=$(n).</QX-DATA></QX-SELECT>
EOF
    before=$(table "$@")

    # A quoted value stays a value, with or without backslashes.
    curl -s --data-urlencode "v=x\\' or 1=1 --" "$url&p_tmpl=demo/probe.html" >"$d/p1"
    expect_in "$d/p1" "rows=0." "a backslash before a quote"
    curl -s --data-urlencode "v=Customer 03" "$url&p_tmpl=demo/probe.html" >"$d/p2"
    expect_in "$d/p2" "rows=1." "a plain value"

    # A template that turns standard strings off has them so for its own request alone: after
    # it, on the same connection, the quoted values of every template stay values.
    cat >"$d/tmpl/demo/scsoff.html" <<'EOF'
<QX-MODIFY><QX-SQL-STMT>set standard_conforming_strings = off</QX-SQL-STMT></QX-MODIFY>
<QX-SELECT><QX-SQL-STMT>select current_setting('standard_conforming_strings')</QX-SQL-STMT><QX-INTO $(s)><QX-DATA>set=$(s).</QX-DATA></QX-SELECT>
EOF
    cat >"$d/tmpl/demo/scsfun.html" <<'EOF'
<QX-SELECT><QX-SQL-STMT>select set_config('standard_conforming_strings', 'off', false)</QX-SQL-STMT><QX-INTO $(s)><QX-DATA>set=$(s).</QX-DATA></QX-SELECT>
EOF
    for t in scsoff scsfun scsoff; do
        curl -s "$url&p_tmpl=demo/$t.html" >"$d/s1"
        expect_in "$d/s1" "set=off." "$t turns standard strings off for itself"
        curl -s --data-urlencode "v=x\\' or 1=1 --" "$url&p_tmpl=demo/probe.html" >"$d/p1"
        expect_in "$d/p1" "rows=0." "a backslash before a quote after $t"
        curl -s --data-urlencode "v=Customer 03" "$url&p_tmpl=demo/probe.html" >"$d/p2"
        expect_in "$d/p2" "rows=1." "a plain value after $t"
    done
    # Inside a transaction of the user's own as well: its next statement, a request later, finds
    # no row for the payload, and the commit keeps the setting on.
    cat >"$d/tmpl/demo/scstrans.html" <<'EOF'
<QX-MODIFY><QX-SQL-STMT>set standard_conforming_strings = off</QX-SQL-STMT><QX-BEGIN-TRANS T></QX-MODIFY>
<QX-SELECT><QX-SQL-STMT>select current_setting('standard_conforming_strings')</QX-SQL-STMT><QX-USE-TRANS T><QX-INTO $(s)><QX-DATA>set=$(s).</QX-DATA></QX-SELECT>
<A HREF="?p_ctx=$(p_ctx)&p_tmpl=demo/probetrans.html">on</A>
EOF
    cat >"$d/tmpl/demo/probetrans.html" <<'EOF'
<QX-SELECT><QX-SQL-STMT>select count(*) from customer where name = '$(v)'</QX-SQL-STMT><QX-USE-TRANS T><QX-INTO $(n)><QX-DATA>rows=$(n).</QX-DATA></QX-SELECT>
<QX-COMMIT>
EOF
    curl -s "$url&p_tmpl=demo/scstrans.html" >"$d/s1"
    expect_in "$d/s1" "set=off." "a transaction turns standard strings off for itself"
    ctx=$(sed -n 's/.*p_ctx=\([0-9a-f]\{24\}\).*/\1/p' "$d/s1" | head -n 1)
    [ -n "$ctx" ] || fail "no context for the transaction"
    curl -s --data-urlencode "v=x\\' or 1=1 --" "${url%%\?*}?p_ctx=$ctx&p_tmpl=demo/probetrans.html" >"$d/p1"
    expect_in "$d/p1" "rows=0." "a backslash before a quote in the transaction's next request"
    curl -s --data-urlencode "v=x\\' or 1=1 --" "$url&p_tmpl=demo/probe.html" >"$d/p1"
    expect_in "$d/p1" "rows=0." "a backslash before a quote after the transaction"

    # Numbers are checked before they reach the SQL text.
    curl -s --data-urlencode "id=0 or 1=1" --data-urlencode "name=owned" "$url&p_tmpl=demo/update.html" >"$d/p3"
    expect_in "$d/p3" "must be a whole number" "update with a condition for a number"
    curl -s --data-urlencode "id=1); delete from customer; --" --data-urlencode "name=x" \
        "$url&p_tmpl=demo/insert.html" >"$d/p4"
    expect_in "$d/p4" "must be a whole number" "insert with a statement for a number"
    curl -s --data-urlencode "id=7" --data-urlencode "amount=1 or 1=1" "$url&p_tmpl=demo/credit.html" >"$d/p5"
    expect_in "$d/p5" "must be a positive number" "credit with a condition for an amount"
    [ "$(table "$@")" = "$before" ] || fail "the refused requests changed the customers"

    # Markup is stored as typed and shown escaped, in the answer and in the list.
    curl -s --data-urlencode "id=401" --data-urlencode "name=<script>alert(1)</script>" \
        --data-urlencode "city=<b>x\\'y</b>" "$url&p_tmpl=demo/insert.html" >"$d/p6"
    expect_in "$d/p6" "Customer 401 added: &lt;script&gt;alert(1)&lt;/script&gt; of &lt;b&gt;x\\&#39;y&lt;/b&gt;." "insert echo"
    expect_out "$d/p6" "<script>" "insert echo"
    [ "$("$@" "select name || '#' || city from customer where id = 401")" = "<script>alert(1)</script>#<b>x\\'y</b>" ] ||
        fail "the inserted values were not kept as typed"
    curl -s "$url&p_tmpl=demo/list.html" >"$d/p7"
    expect_in "$d/p7" "<TD>401</TD><TD>&lt;script&gt;alert(1)&lt;/script&gt;</TD>" "stored markup listed"
    expect_out "$d/p7" "<script>" "stored markup listed"
    # Read to the end, so that the list's context gives its cursor back.
    i=0
    while next=$(sed -n 's/.*HREF="\([^"]*fetch=down\)".*/\1/p' "$d/p7" | head -n 1) && [ -n "$next" ] && [ $i -lt 5 ]; do
        curl -s "${url%%\?*}$next" >"$d/p7"
        i=$((i + 1))
    done

    # A failed insert says so.
    curl -s --data-urlencode "id=401" --data-urlencode "name=again" "$url&p_tmpl=demo/insert.html" >"$d/p8"
    # The reason is the binding's class of the failure (the first binding has no class of its own
    # for a duplicate key).
    grep -E -q "The customer was not added \((INVALID-OBJECT|OTHER-ERROR)\)\." "$d/p8" ||
        { fail "duplicate insert: no reason given"; sed -n 1,40p "$d/p8"; }
    expect_out "$d/p8" "added:" "duplicate insert"

    # A rename of no customer says so; the table is as before but for customer 401.
    curl -s --data-urlencode "id=999999" --data-urlencode "name=x" "$url&p_tmpl=demo/update.html" >"$d/p9"
    expect_in "$d/p9" "No customer 999999 was renamed." "update of no row"
    "$@" "delete from customer where id = 401" >/dev/null
    [ "$(table "$@")" = "$before" ] || fail "the probes changed other customers"
}
