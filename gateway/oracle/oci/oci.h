// Call-level database client of the first binding: logon, cursors, parse, describe, define,
// bind, execute, fetch and transactions, over a PostgreSQL server.
//
// Every call returns 0 on success or a nonzero code, which it also leaves in the area's rc.
// Codes the binding tests for: 1403 no (more) rows, 1002 fetch out of sequence, 1007 describe
// past the select list, 1405 a NULL column value, 1406 a value longer than its buffer (never
// cut silently: the call fails), 3113 connection lost during the call, 3114 not connected,
// 1017 logon refused, 1031 privilege refused, 54 resource busy (row locked), 1013 call
// cancelled. oerhms gives the message of the last code of a connection.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>

// External (buffer) types of defines and binds.
enum { OCI_CHR = 1, OCI_NUM = 2, OCI_INT = 3, OCI_STR = 5, OCI_LNG = 8, OCI_DAT = 12, OCI_BIN = 23,
       OCI_LBI = 24, OCI_AVC = 97 };
// Column types reported by odescr and odessp.
enum { OCI_T_VARCHAR2 = 1, OCI_T_NUMBER = 2, OCI_T_LONG = 8, OCI_T_ROWID = 11, OCI_T_DATE = 12,
       OCI_T_RAW = 23, OCI_T_LONGRAW = 24, OCI_T_CHAR = 96 };

// Login data area: one connection.
struct OciLda {
    uint16_t rc;
    uint32_t rpc;
    void* conn;   // the layer's own
};

// Cursor data area: one statement on one connection.
struct OciCda {
    uint16_t rc;
    uint32_t rpc;   // rows processed: fetched so far, or changed by the last execution
    uint16_t ft;    // kind of the parsed statement
    OciLda* lda;
    void* stmt;     // the layer's own
};

// Connect string "user[/password][@server[:name]]": server is a host name or a socket
// directory, name the database. The password is never logged.
int orlon(OciLda* lda, char* hda, const char* uid, int uidl, const char* pswd, int pswdl, int audit);
int ologof(OciLda* lda);
int ocof(OciLda* lda);
int ocom(OciLda* lda);
int orol(OciLda* lda);
// Interrupts the call running on the connection; safe in a signal handler or another thread.
// The connection is usable again by its next call.
int obreak(OciLda* lda);
// A flag raised asynchronously (by a signal handler) when the caller gives up its request: a
// statement waiting for the server is then cancelled, and while it stays raised no statement is
// sent (both fail with 1013). Null: none.
void ociInterruptFlag(volatile sig_atomic_t* flag);
// Message of code rc into buf; its length, or 0 when there is none.
int oerhms(OciLda* lda, int rc, char* buf, int bufsize);
// The value the server reports for one of the session's settings, into buf; 0, or -1 when the
// connection is closed or the server reports no such setting.
int ociSessionSetting(OciLda* lda, const char* name, char* buf, int bufsize);
// Puts the session back. whole 1: as a new session would be: an open transaction is rolled back,
// then what DISCARD ALL does (settings, role, session authorization, temporary tables, prepared
// statements, cursors, listens, advisory locks, sequences' values); settings run after it, and the
// session must run as the user it logged in as. whole 0, for a session one user keeps across
// requests in a transaction of his own: only the settings are reset, inside that transaction; in a
// failed one nothing can run and its rollback undoes what was set in it. settings: SET statements
// separated by ";", or null. 0 or an error code.
int ociSessionReset(OciLda* lda, const char* settings, int whole);

int oopen(OciCda* cda, OciLda* lda, const char* dbn, int dbnl, int arsize, const char* uid, int uidl);
int oclose(OciCda* cda);
// Parses a statement. defflg 1 defers everything to the execution; 0 runs a statement that is
// not a query at once. Procedure blocks "begin [:A0 :=] name[(:A1, ...)]; end;" are run as a
// call of the server's function or procedure, their OUT values written back into the binds.
int oparse(OciCda* cda, const char* sql, int32_t sqll, int defflg, uint32_t lngflg);
// Describes column pos (from 1) of a parsed query: size, type, display size.
int odescr(OciCda* cda, int pos, int32_t* dbsize, int16_t* dbtype, char* cbuf, int32_t* cbufl, int32_t* dsize,
           int16_t* prec, int16_t* scale, int16_t* nullok);
// Defines column pos into buf: row r of an array fetch lies at buf + r * bufl, its indicator,
// length and code at indp[r], rlen[r], rcode[r]. Lengths are 32-bit.
int odefin(OciCda* cda, int pos, void* buf, int32_t bufl, int ftype, int scale, int16_t* indp, const char* fmt,
           int fmtl, int fmtt, uint32_t* rlen, uint16_t* rcode);
// Binds a placeholder by name. A value's length is alen[0] when given, else the text up to its
// terminator within progvl; indicator -1 (or an empty value) passes NULL. OUT values are written
// back terminated; one that does not fit in progvl - 1 bytes fails the execution with 1406.
int obndra(OciCda* cda, const char* sqlvar, int sqlvl, void* progv, int32_t progvl, int ftype, int scale,
           int16_t* indp, uint32_t* alen, uint16_t* arcode, uint32_t maxsiz, uint32_t* cursiz, const char* fmt,
           int fmtl, int fmtt);
int oexec(OciCda* cda);
// Executes a query and fetches its first nrows rows (1403 when fewer exist).
int oexfet(OciCda* cda, uint32_t nrows, int cancel, int exact);
// Fetches the next nrows rows into rows 0 onward; rpc grows by the rows received.
int ofen(OciCda* cda, int nrows);

// Describes a stored procedure or function: one entry per argument, a function's return value
// first with position 0. arrsiz in: room of the arrays; out: entries described. argnm holds
// 32 bytes per name.
int odessp(OciLda* lda, const char* objnam, size_t onlen, uint8_t* rsv1, size_t rsv1ln, uint8_t* rsv2,
           size_t rsv2ln, uint16_t* ovrld, uint16_t* pos, uint16_t* level, char* argnm, uint16_t* arnlen,
           uint16_t* dtype, uint8_t* defsup, uint8_t* mode, uint32_t* dtsiz, int16_t* prec, int16_t* scale,
           uint8_t* radix, uint32_t* spare, uint32_t* arrsiz);
