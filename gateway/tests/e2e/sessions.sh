# What one visitor's template leaves in a database session never reaches the next visitor:
# after templates that change the role, the session authorization, make a temporary table
# under a shared table's name, prepare a statement, keep a cursor, take an advisory lock, listen
# or read a sequence, every later request of another visitor sees a fresh session.
# Needs fail and expect_in (e2e_checks or the script's own).

# e2e_session_probes APP_URL DIR ROUNDS SQL...: APP_URL ends with p_application=...; ROUNDS is how
# many times each template is asked for, so that every gateway of the application takes it; SQL...
# is the command that prints the first value of a query on the demo database.
e2e_session_probes() {
    url=$1 d=$2 rounds=$3
    shift 3
    "$@" "DROP ROLE IF EXISTS lowpriv; CREATE ROLE lowpriv NOLOGIN" >/dev/null || fail "role without rights"
    "$@" "DROP SEQUENCE IF EXISTS e2eseq; CREATE SEQUENCE e2eseq" >/dev/null || fail "sequence"
    "$@" "CREATE OR REPLACE FUNCTION e2e_seq_seen() RETURNS int LANGUAGE plpgsql AS
          \$\$ BEGIN PERFORM currval('e2eseq'); RETURN 1; EXCEPTION WHEN others THEN RETURN 0; END \$\$" >/dev/null ||
        fail "sequence probe"
    "$@" "GRANT EXECUTE ON FUNCTION e2e_seq_seen() TO PUBLIC" >/dev/null
    customers=$("$@" "select count(*) from customer")
    owner=$("$@" "select current_user")
    fresh="$owner|$owner|0|0|0|0|0|0|on|$customers"
    # What a session keeps, readable under any role; the fresh state adds the shared table's rows.
    kept="current_user || '|' || session_user || '|' ||
        (select count(*) from pg_class where relname = 'customer' and relpersistence = 't') || '|' ||
        (select count(*) from pg_prepared_statements where name = 'e2eplan') || '|' ||
        (select count(*) from pg_cursors where name = 'e2ecur') || '|' ||
        (select count(*) from pg_locks where locktype = 'advisory' and pid = pg_backend_pid()) || '|' ||
        (select count(*) from pg_listening_channels()) || '|' || e2e_seq_seen() || '|' ||
        current_setting('standard_conforming_strings')"
    state="$kept || '|' || (select count(*) from customer)"
    cat >"$d/tmpl/demo/fresh.html" <<EOF
<QX-SELECT><QX-SQL-STMT>select $state</QX-SQL-STMT><QX-INTO \$(s)><QX-DATA>state=\$(s).</QX-DATA></QX-SELECT>
EOF
    # The same, in a transaction of the visitor's own, which takes a connection of the pool.
    cat >"$d/tmpl/demo/freshtrans.html" <<EOF
<QX-SELECT><QX-SQL-STMT>select $state</QX-SQL-STMT><QX-BEGIN-TRANS T><QX-INTO \$(s)><QX-DATA>state=\$(s).</QX-DATA></QX-SELECT>
<QX-COMMIT>
EOF
    mark() {  # mark NAME [TRANS] STATEMENT...: a template that runs each statement, then shows what
        # the session keeps (in the visitor's transaction T when TRANS is "T")
        name=$1 use=
        shift
        [ "$1" = T ] && { use='<QX-USE-TRANS T>'; shift; }
        : >"$d/tmpl/demo/$name.html"
        for s in "$@"; do
            printf '%s\n' "$s" >>"$d/tmpl/demo/$name.html"
        done
        printf '<QX-SELECT><QX-SQL-STMT>select %s</QX-SQL-STMT>%s<QX-INTO $(s)><QX-DATA>state=$(s).</QX-DATA></QX-SELECT>\n' \
            "$kept" "$use" >>"$d/tmpl/demo/$name.html"
    }
    mark role '<QX-MODIFY><QX-SQL-STMT>set role lowpriv</QX-SQL-STMT></QX-MODIFY>'
    mark auth '<QX-MODIFY><QX-SQL-STMT>set session authorization lowpriv</QX-SQL-STMT></QX-MODIFY>'
    mark temp '<QX-DDL><QX-SQL-STMT>create temp table customer (id int, name text)</QX-SQL-STMT></QX-DDL>'
    mark plan '<QX-DDL><QX-SQL-STMT>prepare e2eplan as select 1</QX-SQL-STMT></QX-DDL>'
    mark cursor '<QX-DDL><QX-SQL-STMT>declare e2ecur cursor with hold for select 1</QX-SQL-STMT></QX-DDL>'
    mark lock '<QX-SELECT><QX-SQL-STMT>select count(*) from (select pg_advisory_lock(4242)) l</QX-SQL-STMT><QX-INTO $(x)><QX-DATA>locked.</QX-DATA></QX-SELECT>'
    mark listen '<QX-MODIFY><QX-SQL-STMT>listen e2echan</QX-SQL-STMT></QX-MODIFY>'
    mark seq '<QX-SELECT><QX-SQL-STMT>select nextval('"'"'e2eseq'"'"')</QX-SQL-STMT><QX-INTO $(x)></QX-SELECT>'
    # A transaction of the visitor's own that changes its role and commits: its connection goes
    # back to the pool.
    mark transrole T '<QX-MODIFY><QX-SQL-STMT>set role lowpriv</QX-SQL-STMT><QX-BEGIN-TRANS T></QX-MODIFY>'
    printf '<QX-COMMIT>\n' >>"$d/tmpl/demo/transrole.html"

    for t in role auth temp plan cursor lock listen seq transrole; do
        i=0
        while [ $i -lt "$rounds" ]; do
            curl -s "$url&p_tmpl=demo/$t.html" >"$d/m"
            grep -q "state=" "$d/m" || { fail "$t: the template did not run"; sed -n 1,20p "$d/m"; }
            expect_out "$d/m" "state=$owner|$owner|0|0|0|0|0|0|on." "$t left the session as it was"
            i=$((i + 1))
        done
        i=0
        while [ $i -lt "$rounds" ]; do
            curl -s "$url&p_tmpl=demo/fresh.html" >"$d/f"
            expect_in "$d/f" "state=$fresh." "a fresh session for the next visitor after $t"
            curl -s "$url&p_tmpl=demo/freshtrans.html" >"$d/f"
            expect_in "$d/f" "state=$fresh." "a fresh session in the next visitor's transaction after $t"
            i=$((i + 1))
        done
    done
    [ "$("$@" "select count(*) from pg_locks where locktype = 'advisory'")" = 0 ] || fail "an advisory lock is still held"
    [ "$("$@" "select count(*) from customer")" = "$customers" ] || fail "the customers changed"
}

# e2e_copy_probes APP_URL DIR ROUNDS SQL...: a template's COPY, out to the client or in from it,
# is refused with the binding's text on every gateway of the application; each time the next
# visitor's page comes at once, the data are as they were and no process of the family keeps
# spinning. ROUNDS and SQL... as for e2e_session_probes; needs fe_family_pids.
e2e_copy_probes() {
    url=$1 d=$2 rounds=$3
    shift 3
    whole="select count(*) || '/' || string_agg(id || ':' || name || ':' || coalesce(city, '-'), ',' order by id) from customer"
    before=$("$@" "$whole")
    printf '<QX-MODIFY><QX-SQL-STMT>copy (select id from customer) to stdout</QX-SQL-STMT></QX-MODIFY>copied out.\n' \
        >"$d/tmpl/demo/copyout.html"
    printf '<QX-MODIFY><QX-SQL-STMT>copy customer from stdin</QX-SQL-STMT></QX-MODIFY>copied in.\n' \
        >"$d/tmpl/demo/copyin.html"
    # The next visitor's page keeps no cursor, so that the rounds do not use up the gateways' cursors.
    printf '<QX-SELECT><QX-SQL-STMT>select count(*) from customer</QX-SQL-STMT><QX-INTO $(n)><QX-DATA>customers=$(n).</QX-DATA></QX-SELECT>\n' \
        >"$d/tmpl/demo/copynext.html"
    customers=$("$@" "select count(*) from customer")
    for t in copyout copyin; do
        i=0
        while [ $i -lt "$rounds" ]; do
            t0=$(date +%s%N)
            curl -s -m 10 "$url&p_tmpl=demo/$t.html" >"$d/c"
            t1=$(date +%s%N)
            curl -s -m 10 "$url&p_tmpl=demo/copynext.html" >"$d/n"
            t2=$(date +%s%N)
            echo "$t: refused in $(((t1 - t0) / 1000000)) ms, the next page in $(((t2 - t1) / 1000000)) ms"
            expect_in "$d/c" "Cannot exec. &#39;copy" "$t refused"
            expect_in "$d/n" "customers=$customers." "the next visitor's page after $t"
            [ $(((t2 - t0) / 1000000)) -lt 3000 ] || fail "$t and the next page took $(((t2 - t0) / 1000000)) ms"
            i=$((i + 1))
        done
    done
    [ "$(grep -c "COPY is not supported: its data cannot pass through the gateway" "$d/ravelqy.log")" -ge $((rounds * 2)) ] ||
        fail "the binding's text of a refused COPY is not in the log"
    [ "$("$@" "$whole")" = "$before" ] || fail "the customers changed under COPY"
    # Nothing spins: over two seconds no process of the family takes 1% of a processor.
    ticks() { for p in $(fe_family_pids "$d"); do echo "$p $(cut -d' ' -f14,15 "/proc/$p/stat" 2>/dev/null)"; done | LC_ALL=C sort; }
    ticks >"$d/t0"
    sleep 2
    ticks >"$d/t1"
    hz=$(getconf CLK_TCK)
    busy=$(LC_ALL=C join "$d/t0" "$d/t1" | awk -v hz="$hz" '{ t = ($4 + $5 - $2 - $3) / hz / 2; if (t > 0.01) print $1 " " t }')
    [ -z "$busy" ] || fail "processes busy after COPY (pid, share of a processor): $busy"
}

# e2e_set_local_probe APP_URL DIR ROUNDS: a SET LOCAL as the first statement of a visitor's own
# transaction holds for the statements of that transaction after it in the same request, and
# only for them; the transaction's next request finds the settings put back. ROUNDS as for
# e2e_session_probes.
e2e_set_local_probe() {
    url=$1 d=$2 rounds=$3
    path="select current_setting('search_path')"
    cat >"$d/tmpl/demo/setlocal.html" <<EOT
<QX-MODIFY><QX-SQL-STMT>set local search_path = pg_catalog, public</QX-SQL-STMT><QX-BEGIN-TRANS T></QX-MODIFY>
<QX-SELECT><QX-SQL-STMT>$path</QX-SQL-STMT><QX-USE-TRANS T><QX-INTO \$(s)><QX-DATA>in=\$(s).</QX-DATA></QX-SELECT>
<QX-SELECT><QX-SQL-STMT>$path</QX-SQL-STMT><QX-INTO \$(s)><QX-DATA>outside=\$(s).</QX-DATA></QX-SELECT>
<QX-EXPR (\$(p_keep) = 1)>ctx=\$(p_ctx).
EOT
    cat >"$d/tmpl/demo/setlocal2.html" <<EOT
<QX-SELECT><QX-SQL-STMT>$path</QX-SQL-STMT><QX-USE-TRANS T><QX-INTO \$(s)><QX-DATA>next=\$(s).</QX-DATA></QX-SELECT>
<QX-COMMIT>
EOT
    i=0
    while [ $i -lt "$rounds" ]; do
        curl -s -m 10 "$url&p_tmpl=demo/setlocal.html" >"$d/sl"
        expect_in "$d/sl" "in=pg_catalog, public." "SET LOCAL first in the visitor's transaction"
        expect_in "$d/sl" 'outside="$user", public.' "SET LOCAL outside the visitor's transaction"
        ctx=$(sed -n 's/.*ctx=\([0-9a-f]\{24\}\).*/\1/p' "$d/sl" | head -n 1)
        curl -s -m 10 "${url%%\?*}?p_ctx=$ctx&p_tmpl=demo/setlocal2.html" >"$d/sl"
        expect_in "$d/sl" 'next="$user", public.' "SET LOCAL in the transaction's next request"
        i=$((i + 1))
    done
}
