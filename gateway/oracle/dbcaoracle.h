// The first database binding: connections, errors, select and fetch, stored procedures,
// modifications, DDL and transactions over the call-level client of oci/.
#pragma once

#include <cstdint>

#include "dbca/dbca.h"
#include "oci/oci.h"

// Oracle part of a connection slot (DbcaConnection::handle).
struct DbcaOraConnection {
    char hda[256];   // host data area
    OciLda lda;      // login data area
    OciCda modify;   // cursor of modifications and DDL
};

// Oracle part of a cursor (DbcaCursor::handle). Returned lengths are kept in 32 bits, one per
// column and row like the row arrays' indicators, so that long values keep their length.
struct DbcaOraCursor {
    OciCda cda;
    uint32_t* rlen;       // ordinary columns: gDbcaParNumber x (row_array_size + 2)
    uint32_t* long_rlen;  // long columns: gDbcaParNumber x 3
};

// Stored-procedure description area, filled by the describe call for n arguments.
struct DbcaProcDescription {
    uint16_t* ovrld;
    uint16_t* pos;
    uint16_t* level;
    char* argnm;       // 32 bytes per name
    uint16_t* arnlen;
    uint16_t* dtype;
    uint8_t* defsup;
    uint8_t* mode;
    uint32_t* dtsiz;
    int16_t* prec;
    int16_t* scale;
    uint8_t* radix;
    uint32_t* spare;
    uint32_t arrsiz;
    uint32_t room;     // n
};

extern char gConnectString[501];
extern DbcaProcDescription* gDbcaParameter;
extern char* gDbcaUrlFile;
extern uint16_t gUrlId;
extern const DbcaBinding gDbcaOracleBinding;

// Installs the binding in the common layer.
void dbcaOracleInstall();

// Builds the connect string of a configuration into out (size bytes) and, when shown is not null,
// the same without its password; -1 when it does not fit.
int16_t dbcaOraConnectString(const GateConfig* cfg, char* out, size_t size, char* shown, size_t shown_size);

// Classifies the Oracle error rc met on connection id and logs it.
void dbcaSqlError(int16_t id, const char* module, const char* fn, long line, const char* call, int rc);

int16_t dbcaOdesspParamAlloc(DbcaProcDescription** area, int32_t n);
void dbcaOdesspParamFree(DbcaProcDescription* area);

// Fills values with row `row` of every column; lengths come from the cursor's 32-bit arrays.
int16_t dbcaProcessReturnedRows(DbcaCursor* cursor, int16_t count, int16_t row, char** values);
// Copies row `row` of every column into the spare slot of its array.
int16_t dbcaCursorCopyRow(DbcaCursor* cursor, int16_t row);
