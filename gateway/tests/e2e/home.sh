# Shell helpers of the end-to-end test and the benchmark: an installed MDK_HOME, lighttpd in
# front of mdkcgi22, and the processes of one family (found by their MDK_HOME).

# fe_home H BIN_DIR DATA_DIR CGI_TIMEOUT [PROCESSES]: conf/, tmpl/, tmp/, bin/, www/ and
# cgi-bin/ under H; the sample application runs PROCESSES gateways (1 unless "shipped" keeps
# the number of the shipped configuration); the administrator logs in as admin with
# $FE_ADMIN_PASSWORD (default mdk-e2e-admin).
fe_home() {
    h=$1 bin=$2 data=$3 timeout=$4 processes=${5:-1}
    mkdir -p "$h/bin" "$h/tmp" "$h/www" "$h/cgi-bin" || return 1
    # The install step lays out conf/ and tmpl/ with the administrator's password of the tests.
    cmake -DDATA="$data" -DHOME="$h" -DADMIN_PASSWORD="${FE_ADMIN_PASSWORD:-mdk-e2e-admin}" \
        -P "$data/../mdk_home.cmake" || return 1
    for p in mdkadmin mdktimer mdkgate mdkcgi22; do
        [ -x "$bin/$p" ] || { echo "missing program $bin/$p"; return 1; }
        ln -s "$bin/$p" "$h/bin/$p"
    done
    ln -s "$bin/mdkcgi22" "$h/cgi-bin/mdkcgi22"
    sed -i -e "s|^tmp_dir.*|tmp_dir $h/tmp|" -e "s|^cgi_name.*|cgi_name /cgi-bin/mdkcgi22|" \
        -e "s|^max_timer.*|max_timer 1|" "$h/conf/mdkadmin.cnf"
    [ "$processes" = shipped ] ||
        sed -i -e "s|^application_item\([[:space:]]*sample/.*/\)[0-9]*\$|application_item\1$processes|" "$h/conf/mdkadmin.cnf"
    sed -i -e "s|^cgi_timeout.*|cgi_timeout $timeout|" "$h/conf/sample.cnf"
    printf '<HTML><BODY>static page</BODY></HTML>\n' >"$h/www/static.html"
}

fe_free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' 2>/dev/null ||
        echo $((20000 + $$ % 20000))
}

# fe_lighttpd H PORT [EXTRA_CGI_DIR]: starts lighttpd on the loopback port; sets LPID.
fe_lighttpd() {
    h=$1 port=$2
    # The CGI's standard error goes nowhere: sanitizer reports go to files beside the log.
    asan=${ASAN_OPTIONS:-}
    [ -n "$asan" ] && asan="$asan:log_path=$h/cgi-asan"
    cat >"$h/lighttpd.conf" <<EOF
server.modules = ("mod_alias", "mod_cgi", "mod_setenv")
server.document-root = "$h/www"
server.bind = "127.0.0.1"
server.port = $port
server.errorlog = "$h/lighttpd.err"
server.max-worker = 0
mimetype.assign = (".html" => "text/html")
alias.url = ("/cgi-bin/" => "$h/cgi-bin/")
\$HTTP["url"] =~ "^/cgi-bin/" { cgi.assign = ("" => "") }
setenv.add-environment = ("ASAN_OPTIONS" => "$asan", "UBSAN_OPTIONS" => "${UBSAN_OPTIONS:-}",
                          "MDK_CGI_LOG" => "$h/cgi.log", "LD_BIND_NOW" => "1")
EOF
    ${LIGHTTPD:-lighttpd} -D -f "$h/lighttpd.conf" >"$h/lighttpd.out" 2>&1 &
    LPID=$!
    i=0
    while [ $i -lt 100 ]; do
        curl -s -o /dev/null "http://127.0.0.1:$port/static.html" && return 0
        kill -0 "$LPID" 2>/dev/null || return 1
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

# fe_family_pids H: the live processes started with MDK_HOME=H.
fe_family_pids() {
    for d in /proc/[0-9]*; do
        [ -r "$d/environ" ] || continue
        if { tr '\0' '\n' <"$d/environ"; } 2>/dev/null | grep -q -x -F "MDK_HOME=$1"; then
            echo "${d#/proc/}"
        fi
    done
}

# fe_alive PID: the process runs (an ended one not reaped yet does not).
fe_alive() {
    [ -r "/proc/$1/stat" ] && [ "$(sed -n 's/.*) \(.\).*/\1/p' "/proc/$1/stat" 2>/dev/null)" != Z ]
}

# fe_wait_family_gone H SECONDS: waits until no process of the family runs.
fe_wait_family_gone() {
    i=0
    while [ -n "$(fe_family_pids "$1")" ] && [ $i -lt $(($2 * 10)) ]; do sleep 0.1; i=$((i + 1)); done
    [ -z "$(fe_family_pids "$1")" ]
}

family_kill() {
    for p in $(fe_family_pids "$1"); do kill -9 "$p" 2>/dev/null; done
}

# fe_wait_gateway H APPLICATION SECONDS: waits for the gateway's ready line; prints its pid.
fe_wait_gateway() {
    i=0
    while [ $i -lt $(($3 * 10)) ]; do
        pid=$(sed -n "s/.*-$2(\([0-9]*\)): *---- Gateway : Ready.*/\1/p" "$1/ravelqy.log" 2>/dev/null | tail -n 1)
        if [ -n "$pid" ] && { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -q -x -F "MDK_HOME=$1"; then
            echo "$pid"
            return 0
        fi
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

# fe_gateways H APPLICATION: the pids of the live gateways of the application that logged their
# ready line, one a line.
fe_gateways() {
    for pid in $(sed -n "s/.*-$2(\([0-9]*\)): *---- Gateway : Ready.*/\1/p" "$1/ravelqy.log" 2>/dev/null | sort -u); do
        if [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" != Z ] &&
            { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -q -x -F "MDK_HOME=$1"; then
            echo "$pid"
        fi
    done
}

# e2e_in_namespace VAR SCRIPT ARGS...: unless VAR is set, sets it and runs SCRIPT again in an
# IPC namespace of its own (and a user namespace when not root).
e2e_in_namespace() {
    var=$1
    shift
    eval "[ -n \"\${$var:-}\" ]" && return 0
    export "$var=1"
    if [ "$(id -u)" = 0 ]; then
        exec unshare --ipc sh "$@"
    else
        exec unshare --user --ipc sh "$@"
    fi
}

# e2e_checks LINES: FAILS, fail and expect_in FILE TEXT WHAT, which shows LINES of a page it
# does not find the text in.
e2e_checks() {
    E2E_SHOW=$1
    FAILS=0
    fail() {
        echo "FAIL: $*"
        FAILS=$((FAILS + 1))
    }
    expect_in() {  # expect_in FILE TEXT WHAT
        grep -F -q -- "$2" "$1" || { fail "$3: '$2' not in the page"; sed -n "1,${E2E_SHOW}p" "$1"; }
    }
}

# e2e_web H: lighttpd on a free port in front of H's CGI; sets LPID, PORT and BASE, or ends the
# script.
e2e_web() {
    PORT=$(fe_free_port)
    fe_lighttpd "$1" "$PORT" || { echo "FAIL: lighttpd did not start"; cat "$1/lighttpd.err"; exit 1; }
    BASE="http://127.0.0.1:$PORT/cgi-bin/mdkcgi22"
}

# e2e_stop H: mdkadmin stop, after which no process and no IPC object of the family is left
# (the processes are given 30 s to end).
e2e_stop() {
    MDK_HOME=$1 "$1/bin/mdkadmin" stop >"$1/stop.out" 2>&1 || { fail "mdkadmin stop"; cat "$1/stop.out"; }
    expect_in "$1/stop.out" "Ravelquery successfully stopped." "stop"
    fe_wait_family_gone "$1" 30
    [ -z "$(fe_family_pids "$1")" ] || fail "processes left: $(fe_family_pids "$1")"
    ipcs -q -s -m | grep -q '0x00035d9[67]' && { fail "IPC objects left"; ipcs; }
}

# e2e_finish H MESSAGE: fails on a sanitizer report of the family or of mdkcgi22, then ends
# the script: on failures with the tails of the logs, else with MESSAGE.
e2e_finish() {
    if grep -q -E "ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:" "$1/admin.out" "$1/ravelqy.log" 2>/dev/null; then
        fail "sanitizer report"
        cat "$1/admin.out"
    fi
    if ls "$1"/cgi-asan* >/dev/null 2>&1; then
        fail "sanitizer report of mdkcgi22"
        cat "$1"/cgi-asan*
    fi
    if [ "$FAILS" -ne 0 ]; then
        echo "---- log"; tail -n 40 "$1/ravelqy.log"
        echo "---- lighttpd"; tail -n 20 "$1/lighttpd.err"
        echo "$FAILS failure(s)"
        exit 1
    fi
    echo "$2"
    exit 0
}
