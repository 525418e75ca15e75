// The embedded-SQL client of the second database binding: named connections, prepared
// statements, dynamic cursors described into a column description, and the value conversions,
// over a PostgreSQL server. Every statement call leaves its status in SQLCODE (0 success,
// 100 no row, negative error) with the details in sqlca.
#pragma once

#include <cstdint>

// Column type codes of a column description.
enum {
    ESQL_CHAR = 0, ESQL_SMALLINT = 1, ESQL_INTEGER = 2, ESQL_FLOAT = 3, ESQL_SMALLFLOAT = 4, ESQL_DECIMAL = 5,
    ESQL_SERIAL = 6, ESQL_DATE = 7, ESQL_MONEY = 8, ESQL_NULL = 9, ESQL_DATETIME = 10, ESQL_BYTE = 11,
    ESQL_TEXT = 12, ESQL_VARCHAR = 13, ESQL_INTERVAL = 14, ESQL_NCHAR = 15, ESQL_NVARCHAR = 16
};

// Statement types that DESCRIBE leaves in SQLCODE.
enum { ESQL_STMT_SELECT = 0, ESQL_STMT_OTHER = 1, ESQL_STMT_UPDATE = 4, ESQL_STMT_DELETE = 5,
       ESQL_STMT_INSERT = 6, ESQL_STMT_PROCEDURE = 56 };

// Status codes the client reports.
enum : int32_t {
    ESQL_NOTFOUND = 100,
    ESQL_E_LOCKED = -378,         // lock not granted at once
    ESQL_E_SYNTAX = -201,
    ESQL_E_NO_TABLE = -206,
    ESQL_E_NO_COLUMN = -217,
    ESQL_E_NO_TRANSACTION = -255,
    ESQL_E_DUPLICATE = -268,
    ESQL_E_PRIVILEGE = -272,
    ESQL_E_NO_DATABASE = -329,
    ESQL_E_NOT_NULL = -391,
    ESQL_E_NO_CURSOR = -400,      // unknown or unopened cursor or statement
    ESQL_E_BUSY = -439,           // the server is processing a request (sqldone)
    ESQL_E_TRANSACTION_ABORTED = -458,
    ESQL_E_IN_TRANSACTION = -535,
    ESQL_E_NO_ROUTINE = -674,
    ESQL_E_REFERENCE = -691,
    ESQL_E_SERVER_DOWN = -908,    // the server cannot be reached
    ESQL_E_LOGON = -951,          // user or password refused
    ESQL_E_CONVERSION = -1213,
    ESQL_E_DIVIDE = -1202,
    ESQL_E_DATE = -1218,
    ESQL_E_TOO_LONG = -1279,
    ESQL_E_NAME_IN_USE = -1802,
    ESQL_E_NO_CONNECTION = -1803, // no connection of that name
    ESQL_E_INTERRUPTED = -213,
    ESQL_E_CONNECTION_BROKEN = -25582,
    ESQL_E_OTHER = -999
};

struct Sqlca {
    int32_t sqlcode;
    char sqlerrm[72];      // parameter of the error message, terminated
    char sqlerrp[8];
    int32_t sqlerrd[6];    // [0] rows estimated by OPEN, [2] rows processed
};
extern Sqlca sqlca;
#define SQLCODE (sqlca.sqlcode)

struct EsqlVar {
    int16_t sqltype;
    int16_t sqllen;
    char* sqldata;
    int16_t* sqlind;
    char* sqlname;
    char* sqlformat;
    int16_t sqlitype;      // ESQL_INTEGER: sqlidata is a 32-bit indicator, else 16-bit
    int16_t sqlilen;
    char* sqlidata;
};

// One block from malloc: free it with free().
struct sqlda {
    int16_t sqld;
    EsqlVar* sqlvar;
};

// Locator of a TEXT or BYTE value.
enum { ESQL_LOC_MEMORY = 1, ESQL_LOC_FNAME = 2 };
enum { ESQL_LOC_APPEND = 4 };
struct loc_t {
    int16_t loc_loctype;
    int16_t loc_type;
    int32_t loc_size;       // bytes of the value delivered
    int32_t loc_indicator;  // -1 for NULL
    int32_t loc_status;     // -1 when a memory value was cut to the buffer
    char* loc_buffer;
    int32_t loc_bufsize;
    int32_t loc_mflags;
    int32_t loc_oflags;
    char* loc_fname;
};
static_assert(sizeof(loc_t) <= 64, "a locator takes a 64-byte slot");

// A DECIMAL or MONEY value: decimal digits (ASCII) with the point after dec_exp of them.
struct EsqlDecimal {
    int16_t dec_pos;        // 1 positive, 0 negative, -1 NULL
    int16_t dec_exp;
    int16_t dec_ndgts;
    char dec_dgts[66];
};

// Qualifier fields of DATETIME and INTERVAL values, encoded (start << 4) | end.
enum { ESQL_TU_YEAR = 0, ESQL_TU_MONTH = 2, ESQL_TU_DAY = 4, ESQL_TU_HOUR = 6, ESQL_TU_MINUTE = 8,
       ESQL_TU_SECOND = 10, ESQL_TU_F1 = 11, ESQL_TU_F5 = 15 };

struct EsqlDatetime {
    int16_t dt_qual;        // -1 NULL
    int16_t year, month, day, hour, minute, second;
    int32_t fraction;       // hundred-thousandths of a second
};

struct EsqlInterval {
    int16_t in_qual;        // -1 NULL
    int16_t negative;
    int64_t months;         // YEAR and MONTH qualifiers
    int64_t seconds;        // DAY to SECOND qualifiers
    int32_t fraction;       // hundred-thousandths of a second
};

// ---- statements ----
// CONNECT TO db AS name [USER user USING password] [WITH CONCURRENT TRANSACTION]. The database
// string is "name", "name@server" or "@server"; a server is a socket directory or a host name.
int32_t esqlConnect(const char* db, const char* name, const char* user, const char* password, int concurrent);
int32_t esqlSetConnection(const char* name);
int32_t esqlDisconnectCurrent();
// GET DIAGNOSTICS EXCEPTION 1 CONNECTION_NAME: the current connection's name, empty when none.
int32_t esqlDiagConnectionName(char* out, int size);
// SET ISOLATION TO level ("DIRTY READ", "COMMITTED READ", "CURSOR STABILITY", "REPEATABLE READ").
int32_t esqlSetIsolation(const char* level);
// SET LOCK MODE TO NOT WAIT (0), WAIT (-1) or WAIT seconds.
int32_t esqlSetLockMode(int32_t wait);
// The value the server reports for one of the current connection's settings, into out; 0, or
// -1 without a current connection or when the server reports no such setting.
int32_t esqlSessionSetting(const char* name, char* out, int size);
// Puts the current connection's session back. whole 1: as a new session would be: an open
// transaction is rolled back, then what DISCARD ALL does (settings, role, session authorization,
// temporary tables, prepared statements, cursors, listens, advisory locks, sequences' values); the
// statements this layer prepared are prepared again when next used. whole 0, for a session one
// user keeps across requests in a transaction of his own: only the settings are reset, inside that
// transaction; in a failed one nothing can run and its rollback undoes what was set in it. Either
// way the settings this layer made (date styles, isolation, lock mode) are made again, then
// settings (SET statements separated by ";", or null), and a whole session must run as the user it
// connected as.
int32_t esqlSessionReset(const char* settings, int whole);
int32_t esqlPrepare(const char* statement, const char* text);
int32_t esqlDeclare(const char* cursor, const char* statement);
// DESCRIBE statement INTO a new description; SQLCODE holds the statement type.
int32_t esqlDescribe(const char* statement, sqlda** description);
int32_t esqlOpen(const char* cursor);
int32_t esqlFetch(const char* cursor, sqlda* description);
int32_t esqlClose(const char* cursor);
// FREE a statement or a cursor.
int32_t esqlFree(const char* name);
int32_t esqlExecute(const char* statement);
int32_t esqlBeginWork();
int32_t esqlCommitWork();
int32_t esqlRollbackWork();
// Closes every connection of the process (tests, and a process that ends).
void esqlDisconnectAll();

// ---- functions ----
int sqldone();
int sqlbreak();
int rgetlmsg(int32_t code, char* text, int size, int* length);
int rtypalign(int offset, int type);
int rtypmsize(int type, int length);
int rtypwidth(int type, int length);
int dectoasc(EsqlDecimal* value, char* text, int length, int right);
int rdatestr(int32_t day, char* text);
int dttoasc(EsqlDatetime* value, char* text);
int intoasc(EsqlInterval* value, char* text);

// The row estimate OPEN leaves in sqlerrd[0] is the number of rows by default; a test may put
// another estimator in its place (null restores the default).
void esqlRowEstimateSet(int32_t (*estimate)(int32_t rows));
