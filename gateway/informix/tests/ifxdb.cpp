/*
 * Gives tests one private PostgreSQL cluster for each process, helpers that run SQL on it, a
 * gateway configuration that reaches it and a capture of the error log. The cluster sits in a
 * function-local static, so the first call that needs its socket directory starts the server and
 * normal program exit stops it. Each SQL helper opens its own connection and closes it before
 * returning, so no session state passes from one call to the next.
 */
#include "ifxdb.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>
#include <unistd.h>

#include "systlog.h"

namespace ifxtest {

namespace {

// libpq takes a host that begins with a slash as a Unix socket directory. A failed attempt still
// yields an object, which must be finished.
PGconn* connectIn(const std::string& dir, const std::string& db) {
    const char* keys[] = {"host", "dbname", "user", "password", nullptr};
    const char* values[] = {dir.c_str(), db.c_str(), "mdk", password(), nullptr};
    return PQconnectdbParams(keys, values, 0);
}

// Takes over the connection and finishes it on both paths. The message is copied first, because
// libpq frees it with the connection.
std::string run(PGconn* c, const std::string& sql) {
    std::string err;
    if (PQstatus(c) != CONNECTION_OK) {
        err = PQerrorMessage(c);
    } else {
        PGresult* r = PQexec(c, sql.c_str());
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) err = PQerrorMessage(c);
        PQclear(r);
    }
    PQfinish(c);
    return err;
}

struct Cluster {
    std::string dir;
    Cluster() {
        // The process id keeps test programs that run at the same time in separate directories.
        dir = "/tmp/ifxbind-pg-" + std::to_string(getpid());
        std::string cmd = std::string(PG_CLUSTER_TOOL) + " start " + dir + " " + password() + " >/dev/null 2>&1";
        if (system(cmd.c_str()) != 0) {
            fprintf(stderr, "cannot start the test cluster in %s\n", dir.c_str());
            return;
        }
        run(connectIn(dir, "postgres"), "CREATE DATABASE ifxdemo");
        run(connectIn(dir, "postgres"), "CREATE ROLE webuser LOGIN PASSWORD 'webpw'");
    }
    ~Cluster() {
        std::string cmd = std::string(PG_CLUSTER_TOOL) + " stop " + dir + " >/dev/null 2>&1; rm -rf " + dir;
        if (system(cmd.c_str()) != 0) fprintf(stderr, "cannot stop the test cluster\n");
    }
};

Cluster& cluster() {
    static Cluster c;
    return c;
}

PGconn* connectAdmin(const std::string& db) { return connectIn(cluster().dir, db); }

}  // namespace

const std::string& serverDir() { return cluster().dir; }
const char* password() { return "ifx-secret"; }

std::string admin(const std::string& sql, const std::string& db) { return run(connectAdmin(db), sql); }

// A failed connection needs no test of its own: PQexec then gives a result whose status is not
// PGRES_TUPLES_OK. A command without rows, such as an INSERT, also comes back as "<error: ...>".
std::string adminValue(const std::string& sql) {
    PGconn* c = connectAdmin("ifxdemo");
    std::string out;
    PGresult* r = PQexec(c, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) out = std::string("<error: ") + PQerrorMessage(c) + ">";
    else if (PQntuples(r) < 1 || PQgetisnull(r, 0, 0)) out = "<null>";
    else out = PQgetvalue(r, 0, 0);
    PQclear(r);
    PQfinish(c);
    return out;
}

GateConfig config() {
    GateConfig cfg;
    memset(&cfg, 0, sizeof cfg);
    snprintf(cfg.db_user, sizeof cfg.db_user, "mdk");
    snprintf(cfg.db_password, sizeof cfg.db_password, "%s", password());
    snprintf(cfg.db_name, sizeof cfg.db_name, "ifxdemo");
    snprintf(cfg.db_server, sizeof cfg.db_server, "%s", serverDir().c_str());
    cfg.min_connection = 1;
    cfg.max_connection = 4;
    cfg.max_cursor = 10;
    cfg.max_cur_in_context = 2;
    cfg.row_array_size = 5;
    cfg.max_param_nb = 32;
    cfg.max_row_size = 5000;
    cfg.max_long_row_size = 100000;
    cfg.percent_select_long = 0;
    cfg.cgi_timeout = 60;
    return cfg;
}

LogCapture::LogCapture() : file_(tmpfile()), old_(gErrDesc) { gErrDesc = file_; }
LogCapture::~LogCapture() {
    gErrDesc = old_;
    if (file_) fclose(file_);
}
std::string LogCapture::text() const {
    if (!file_) return {};
    fflush(file_);
    long end = ftell(file_);
    std::string s(size_t(end > 0 ? end : 0), '\0');
    rewind(file_);
    size_t n = fread(s.data(), 1, s.size(), file_);
    s.resize(n);
    // The read moved the shared position, so it goes back to the end for later log lines to
    // append.
    fseek(file_, 0, SEEK_END);
    return s;
}

}  // namespace ifxtest
