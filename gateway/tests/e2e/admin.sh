#!/bin/sh
# The administration templates end to end: lighttpd runs mdkcgi22, which hands the requests to
# the supervisor; an administrator and a guest log in, every page is requested, and the guest
# is refused each change. Runs in its own IPC namespace and MDK_HOME.
# Usage: admin.sh BIN_DIR DATA_DIR E2E_DIR
set -u

BIN=$1
DATA=$2
HERE=$3

. "$HERE/home.sh"
e2e_in_namespace FE_E2E_IN_NS "$0" "$@"

e2e_checks 60
expect_out() {  # expect_out FILE TEXT WHAT
    grep -F -q -- "$2" "$1" && fail "$3: '$2' in the page"
}

H=$(mktemp -d /tmp/adm-e2e.XXXXXX)
cleanup() {
    [ -n "${LPID:-}" ] && kill "$LPID" 2>/dev/null
    family_kill "$H"
    rm -rf "$H"
}
trap cleanup EXIT

fe_home "$H" "$BIN" "$DATA" 20 || { echo "FAIL: cannot lay out MDK_HOME"; exit 1; }
e2e_web "$H"

MDK_HOME=$H "$H/bin/mdkadmin" start >"$H/admin.out" 2>&1 || fail "mdkadmin start"
fe_wait_gateway "$H" sample 30 >/dev/null || { fail "the gateway did not come up"; cat "$H/admin.out"; exit 1; }

# login USER PASSWORD FILE: the first page of a new context; prints its p_ctx.
login() {
    curl -s -d "p_application=mdkadmin&p_tmpl=admin/index.html&usr_name=$1&usr_passwd=$2" "$BASE" >"$3"
    sed -n 's/.*p_ctx=\([0-9a-f]\{24\}\).*/\1/p' "$3" | head -n 1
}
# req CTX FILE ARGS: one request in a context.
req() {
    curl -s -d "p_ctx=$1&$3" "$BASE" >"$2"
}

login admin wrong "$H/bad" >/dev/null
expect_in "$H/bad" "ACCESS DENIED" "wrong password"
login admin mdkadmin "$H/bad2" >/dev/null
expect_in "$H/bad2" "ACCESS DENIED" "no built-in administrator password"

# The shipped login page posts to the front end under its real name.
curl -s "http://127.0.0.1:$PORT/mdkadmin.html" >"$H/page"
ACTION=$(sed -n 's/.*ACTION="\([^"]*\)".*/\1/p' "$H/page")
[ "$ACTION" = "/cgi-bin/mdkcgi22" ] || fail "the login page posts to '$ACTION'"
curl -s -d "p_application=mdkadmin&p_tmpl=admin/index.html&usr_name=admin&usr_passwd=mdk-e2e-admin" \
    "http://127.0.0.1:$PORT$ACTION" >"$H/a0"
expect_in "$H/a0" "Registered processes:" "login through the shipped page"

A=$(login Admin mdk-e2e-admin "$H/a1")
[ -n "$A" ] || { fail "no administrator context"; cat "$H/a1"; }
expect_in "$H/a1" "Registered processes: <SPAN ID=\"count\">3</SPAN>" "process count"
expect_in "$H/a1" "<TD>G</TD><TD>WAIT</TD><TD>sample</TD>" "gateway row"
expect_in "$H/a1" "<TD>T</TD>" "timer row"
expect_in "$H/a1" "Request sequence: <SPAN ID=\"seq\">" "global statistics"
# The statistics start is a date, and every figure stands in its own column.
grep -q '<TD CLASS="since">20[0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]</TD>' "$H/a1" ||
    fail "the statistics start is not shown as a date"
ROW=$(tr -d '\n' <"$H/a1" | sed -n 's/.*\(<TR CLASS="process"><TD>G<\/TD><TD>WAIT<\/TD><TD>sample<\/TD>.*\)/\1/p' |
      sed 's/<\/TR>.*//')
[ "$(printf '%s' "$ROW" | grep -o '<TD' | wc -l)" = 18 ] || fail "a process row has not 18 cells: $ROW"
HEAD=$(tr -d '\n' <"$H/a1" | grep -o '<TH>[^<]*</TH>' | wc -l)
[ "$HEAD" = 18 ] || fail "the process table has $HEAD headings"

# A context is tied to the address it was made from.
curl -s --interface 127.0.0.2 -d "p_ctx=$A&p_tmpl=admin/index.html" "$BASE" >"$H/other"
expect_out "$H/other" "Registered processes:" "a context used from another address"
grep -q "Bad IP Adress (127.0.0.2)" "$H/ravelqy.log" || fail "the other address is not named in the log"

G=$(login guest "" "$H/g1")
[ -n "$G" ] || { fail "no guest context"; cat "$H/g1"; }
expect_in "$H/g1" "<TD>sample</TD>" "the guest sees the processes"

# The guest is refused every change; the files stay as they were.
cp "$H/conf/mdkadmin.cnf" "$H/before.cnf"
cp "$H/conf/mime.types" "$H/before.types"
i=0
for args in "p_tmpl=admin/index.html&act=stop&mode=abort" \
            "p_tmpl=admin/index.html&act=restart" \
            "p_tmpl=admin/index.html&act=reset_stats" \
            "p_tmpl=admin/index.html&act=stop_process&mode=abort" \
            "p_tmpl=admin/index.html&act=start_process&kind=timer" \
            "p_tmpl=admin/appli.html&act=add&name=evil" \
            "p_tmpl=admin/appli.html&act=rem&name=sample&program=mdkgate&cnf=sample.cnf" \
            "p_tmpl=admin/params.html&act=update&app=-superv-&cnf=mdkadmin.cnf&u_admin_password=x" \
            "p_tmpl=admin/lists.html&app=-superv-&cnf=mdkadmin.cnf&list=login&act=ADD&level=0&user=eve&password=x" \
            "p_tmpl=admin/lists.html&app=sample&cnf=sample.cnf&list=variable&act=ADD&vname=a&value=b" \
            "p_tmpl=admin/lists.html&app=sample&cnf=sample.cnf&list=template&act=ADD&tname=x.html" \
            "p_tmpl=admin/mime.html&act=ADD&type=x/evil&exts=evil" \
            "p_tmpl=admin/log.html&lines=5"; do
    i=$((i + 1))
    req "$G" "$H/g$i" "$args"
    expect_in "$H/g$i" "needs the administrator" "guest refused ($args)"
done
# A refused action says so and never what it would have done.
for i in 1 2 3 4 5; do
    expect_out "$H/g$i" "CLASS=\"done\"" "a refused action reported as done"
done
expect_in "$H/g3" "The statistics were not reset" "refused reset"
cmp -s "$H/conf/mdkadmin.cnf" "$H/before.cnf" || fail "the guest changed mdkadmin.cnf"
cmp -s "$H/conf/mime.types" "$H/before.types" || fail "the guest changed mime.types"
[ -e "$H/conf/evil.cnf" ] && fail "the guest added an application"
[ "$(fe_family_pids "$H" | wc -l)" -ge 3 ] || fail "the guest stopped processes"

# The administrator: every page and its procedures.
req "$A" "$H/a2" "p_tmpl=admin/index.html&order=entry"
expect_in "$H/a2" "<TD>S</TD><TD>BUSY</TD><TD>mdkadmin</TD>" "the supervisor first in entry order"
req "$A" "$H/a3" "p_tmpl=admin/index.html&act=reset_stats"
expect_in "$H/a3" "Statistics reset." "reset"

req "$A" "$H/a4" "p_tmpl=admin/appli.html&act=add&name=shop&db=NONE&count=0"
expect_in "$H/a4" "Application added." "add application"
expect_in "$H/a4" "<TD>shop</TD><TD>shop.cnf</TD><TD>mdkgate</TD><TD>0</TD>" "listed application"
[ -f "$H/conf/shop.cnf" ] || fail "no shop.cnf"
req "$A" "$H/a5" "p_tmpl=admin/appli.html&act=add&name=-superv-"
expect_in "$H/a5" "<SPAN ID=\"status\">RESERVED</SPAN>" "reserved name"

req "$A" "$H/a6" "p_tmpl=admin/params.html&app=shop&cnf=shop.cnf"
expect_in "$H/a6" "NAME=\"u_max_context\" SIZE=\"40\" VALUE=\"32\"" "settings form"
req "$A" "$H/a7" "p_tmpl=admin/params.html&act=update&app=shop&cnf=shop.cnf&u_inst=2&u_max_context=12&u_end_user=TRUE"
expect_in "$H/a7" "Settings saved." "update application"
grep -q "^max_context.*12" "$H/conf/shop.cnf" || fail "max_context not saved"
grep -q "shop/shop.cnf/mdkgate/2" "$H/conf/mdkadmin.cnf" || fail "processes count not saved"
req "$A" "$H/a6x" "p_tmpl=admin/lists.html&app=%22%3E%3Cscript%3Ex%3C/script%3E&cnf=x%22onfocus%3D%22y"
expect_out "$H/a6x" "<script>" "a request value echoed in an administration page"
expect_out "$H/a6x" "\"onfocus" "a request value closing an attribute"
req "$A" "$H/a8" "p_tmpl=admin/params.html&app=../etc&cnf=../../etc/passwd"
expect_out "$H/a8" "root:" "file outside conf"

req "$A" "$H/a9" "p_tmpl=admin/params.html&app=-superv-&cnf=mdkadmin.cnf"
expect_out "$H/a9" "VALUE=\"mdk-e2e-admin\"" "the administrator password in a page"
req "$A" "$H/a10" "p_tmpl=admin/params.html&act=update&app=-superv-&cnf=mdkadmin.cnf&u_cgi_name=/cgi-bin/mdkcgi22&u_admin_password=********&u_guest_password=********"
expect_in "$H/a10" "Settings saved." "supervisor settings"
grep -q "^login.*0/admin/mdk-e2e-admin" "$H/conf/mdkadmin.cnf" || fail "the stored administrator password was lost"

req "$A" "$H/a11" "p_tmpl=admin/lists.html&app=shop&cnf=shop.cnf&list=variable&act=ADD&vname=colour&value=red"
expect_in "$H/a11" "<TD>colour</TD><TD>red</TD>" "variable added"
req "$A" "$H/a12" "p_tmpl=admin/lists.html&app=shop&cnf=shop.cnf&list=login&act=ADD&level=1&user=Bob&password=pw"
expect_in "$H/a12" "<TD>1</TD><TD>bob</TD><TD>********</TD>" "login added"
req "$A" "$H/a13" "p_tmpl=admin/lists.html&app=shop&cnf=shop.cnf&list=login&act=REM&level=1&user=bob&password=********"
expect_out "$H/a13" "<TD>bob</TD>" "login removed"
req "$A" "$H/a14" "p_tmpl=admin/lists.html&app=shop&cnf=shop.cnf&list=template&act=ADD&dir=shop&tname=home.html"
expect_in "$H/a14" "<TD>shop</TD><TD>home.html</TD>" "template added"
req "$A" "$H/a15" "p_tmpl=admin/lists.html&app=shop&cnf=shop.cnf&list=variable&act=ADD&vname=x%0Ay&value=1"
expect_in "$H/a15" "<SPAN ID=\"status\">ADMINPB</SPAN>" "a line end refused"

req "$A" "$H/a16" "p_tmpl=admin/mime.html&act=ADD&type=image/webp&exts=webp"
expect_in "$H/a16" "MIME types saved." "mime added"
expect_in "$H/a16" "<TD>image/webp</TD><TD>webp</TD>" "mime listed"
req "$A" "$H/a17" "p_tmpl=admin/mime.html&act=ADD&type=x/y&exts=webp"
expect_in "$H/a17" "<SPAN ID=\"status\">EXIST</SPAN>" "mime duplicate"

req "$A" "$H/a18" "p_tmpl=admin/log.html&lines=200"
expect_in "$H/a18" "Supervisor : Ready" "log display"

req "$A" "$H/a19" "p_tmpl=admin/appli.html&act=rem&name=shop&program=mdkgate&cnf=shop.cnf"
expect_in "$H/a19" "Application removed." "remove application"
[ -e "$H/conf/shop.cnf" ] && fail "shop.cnf left"

# Stop one gateway by pid, then every gateway.
GPID=$(sed -n 's/.*-sample(\([0-9]*\)): *---- Gateway : Ready.*/\1/p' "$H/ravelqy.log" | tail -n 1)
req "$A" "$H/a20" "p_tmpl=admin/index.html&act=stop_process&mode=abort&pid=$GPID"
expect_in "$H/a20" "Stop sent." "stop process"
i=0
while fe_alive "$GPID" && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
fe_alive "$GPID" && fail "the gateway did not stop"

e2e_stop "$H"

if grep -q -E "ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:" "$H/admin.out" 2>/dev/null; then
    fail "sanitizer report"
    cat "$H/admin.out"
fi
ls "$H"/cgi-asan* >/dev/null 2>&1 && { fail "sanitizer report of mdkcgi22"; cat "$H"/cgi-asan*; }

if [ "$FAILS" -ne 0 ]; then
    echo "---- log"; tail -n 40 "$H/ravelqy.log"
    echo "$FAILS failure(s)"
    exit 1
fi
echo "administration end to end: all passed"
