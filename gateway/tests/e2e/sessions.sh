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
