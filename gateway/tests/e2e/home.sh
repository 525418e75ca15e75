# Shell helpers of the end-to-end test and the benchmark: an installed MDK_HOME, lighttpd in
# front of mdkcgi22, and the processes of one family (found by their MDK_HOME).

# fe_home H BIN_DIR DATA_DIR CGI_TIMEOUT: conf/, tmpl/, tmp/, bin/, www/ and cgi-bin/ under H.
fe_home() {
    h=$1 bin=$2 data=$3 timeout=$4
    mkdir -p "$h/bin" "$h/tmp" "$h/www" "$h/cgi-bin" || return 1
    cp -R "$data/conf" "$data/tmpl" "$h/" || return 1
    for p in mdkadmin mdktimer mdkgate mdkcgi22; do
        [ -x "$bin/$p" ] || { echo "missing program $bin/$p"; return 1; }
        ln -s "$bin/$p" "$h/bin/$p"
    done
    ln -s "$bin/mdkcgi22" "$h/cgi-bin/mdkcgi22"
    sed -i -e "s|^tmp_dir.*|tmp_dir $h/tmp|" -e "s|^cgi_name.*|cgi_name /cgi-bin/mdkcgi22|" \
        -e "s|^max_timer.*|max_timer 1|" "$h/conf/mdkadmin.cnf"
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
