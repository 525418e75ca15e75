// mdkgate_i: the gateway process over the second database binding; started by the supervisor
// with the application's configuration file.
#include "dbcainfx.h"
#include "gatesupp.h"
#include "gatetpl.h"
#include "gateway.h"

int main(int argc, char** argv) {
    dbcaBindingSet(&gDbcaInfxBinding);
    static const GateDatabase db = {
        DBCA_INFORMIX,     dbcaBaseConnection, dbcaBaseDisconnection,  dbcaCancelRequest, dbcaRollback,
        dbcaFreeConnection, &gDbcaError,       gateContextCursorPurge, gateTemplateInst,
        dbcaSessionReset,
    };
    int status = gateMain(argc, argv, &db);
    esqlDisconnectAll();
    return status;
}
