// mdkgate_o: the gateway process over the first database binding; started by the supervisor
// with the application's configuration file.
#include "dbcaoracle.h"
#include "gatesupp.h"
#include "gatetpl.h"
#include "gateway.h"

int main(int argc, char** argv) {
    dbcaOracleInstall();
    static const GateDatabase db = {DBCA_ORACLE,        dbcaBaseConnection, dbcaBaseDisconnection,
                                    dbcaCancelRequest,  dbcaRollback,       dbcaFreeConnection,
                                    &gDbcaError,        gateContextCursorPurge, gateTemplateInst,
                                    dbcaSessionReset};
    return gateMain(argc, argv, &db);
}
