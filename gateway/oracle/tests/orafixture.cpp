// The private cluster of the binding's tests: pg-cluster in a temporary directory, the sample
// schema loaded from the shipped SQL file.
#include "orafixture.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "zvtest.h"

namespace orafix {
namespace {

// Keeps one PostgreSQL cluster for the whole program and gives tests superuser access to it. The
// first call of server() starts the cluster, or adopts one named in the environment, and stores
// the socket directory in gCluster, where connect() finds it. An empty socket means that there is
// no cluster. At exit the destructor calls stop() before the members go, so the server ends while
// its directory object still exists.
struct Cluster {
    std::unique_ptr<zvtest::TempDir> dir;
    std::string socket;
    bool tried = false;
    bool borrowed = false;  // started by the parent process, which stops it
    ~Cluster() { stop(); }
} gCluster;

// The caller must pass the result to PQfinish even when the connection failed. Values are joined
// unquoted, so they must not contain blanks.
PGconn* connect(const std::string& db) {
    std::string info = "host=" + gCluster.socket + " user=mdk password=" + password() + " dbname=" + db;
    return PQconnectdb(info.c_str());
}

}  // namespace

const char* password() { return "s3cret-pw"; }

const std::string& server() {
    if (gCluster.tried) return gCluster.socket;
    // Set before the attempt, so a failed start is not repeated by each later test.
    gCluster.tried = true;
    // A test run again in a namespace of its own reaches the cluster of the process that started it.
    if (const char* inherited = getenv("ORA_PG_SOCKET"); inherited && *inherited) {
        gCluster.socket = inherited;
        gCluster.borrowed = true;
        return gCluster.socket;
    }
    gCluster.dir = std::make_unique<zvtest::TempDir>();
    std::string d = (gCluster.dir->path() / "pg").string();
    auto r = zvtest::run_program({"bash", ORA_PG_CLUSTER, "start", d, password()});
    if (r.status != 0) {
        fprintf(stderr, "pg-cluster start failed: %s %s\n", r.out.c_str(), r.err.c_str());
        return gCluster.socket;
    }
    // Must be set before the admin() calls below, because connect() reads it.
    gCluster.socket = d;
    // Child processes inherit this variable and take the borrowed path above.
    setenv("ORA_PG_SOCKET", d.c_str(), 1);
    // The demo database does not exist yet, so this one command goes through "postgres".
    std::string e = admin("CREATE DATABASE demo", "postgres");
    std::string schema = zvtest::read_file(std::string(ORA_DATA_DIR) + "/sql/demo.sql");
    // Skipped after a failed creation, so the first error is the one printed.
    if (e.empty()) e = admin(schema);
    if (!e.empty()) fprintf(stderr, "sample schema: %s\n", e.c_str());
    return gCluster.socket;
}

std::string admin(const std::string& sql, const std::string& db) {
    PGconn* c = connect(db);
    std::string err;
    if (PQstatus(c) != CONNECTION_OK) {
        err = PQerrorMessage(c);
    } else {
        // PQexec accepts several statements in one string, which lets the whole schema file go
        // through here; it stops at the first that fails.
        PGresult* r = PQexec(c, sql.c_str());
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) err = PQerrorMessage(c);
        PQclear(r);
    }
    PQfinish(c);
    return err;
}

// A failed query, an empty result and an SQL NULL all come back as an empty string.
std::string adminValue(const std::string& sql) {
    PGconn* c = connect("demo");
    std::string v;
    PGresult* r = PQexec(c, sql.c_str());
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) v = PQgetvalue(r, 0, 0);
    PQclear(r);
    PQfinish(c);
    return v;
}

// Calls server(), so asking for the configuration can start the cluster. An empty pass selects the
// fixture's password.
std::string configLines(const std::string& user, const std::string& pass) {
    return "db_user " + user + "\ndb_password " + (pass.empty() ? std::string(password()) : pass) +
           "\ndb_server " + server() + "\ndb_name demo\n";
}

void stop() {
    if (gCluster.socket.empty()) return;
    // A borrowed cluster belongs to the parent process, so only its path is forgotten.
    if (gCluster.borrowed) {
        gCluster.socket.clear();
        return;
    }
    unsetenv("ORA_PG_SOCKET");
    zvtest::run_program({"bash", ORA_PG_CLUSTER, "stop", gCluster.socket});
    // Makes a second call return at once. As tried stays true, server() then gives an empty path
    // instead of starting another cluster.
    gCluster.socket.clear();
}

}  // namespace orafix
