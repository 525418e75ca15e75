// Built-in procedures of the COMMAND statement: the system command whose output is read back
// as the page text or as records.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "config.h"
#include "gatesupp.h"
#include "gatetpl.h"
#include "gateway.h"
#include "ipcs.h"
#include "systlog.h"

const ParsWord gGateProc[] = {{"proc_system_cmd", 0}};
const int gGateProcNb = 1;
char* gGateProcTmpPath = nullptr;
int gGateProcFd = -1;
int gGateProcRecordMode = 0;
char gGateProcRecordSep[17] = "\n";
char gGateProcFieldSep[17] = " ";

namespace {

const char* kSrc = "gateapi";
char gTmpPath[512];

void forget() {
    if (gGateProcFd >= 0) close(gGateProcFd);
    gGateProcFd = -1;
    if (gGateProcTmpPath) unlink(gGateProcTmpPath);
    gGateProcTmpPath = nullptr;
}

const char* tmpDir() {
    if (gRvqmConfPntr && gRvqmConfPntr->tmp_dir[0]) return gRvqmConfPntr->tmp_dir;
    return gGateConfig.tmp_dir[0] ? gGateConfig.tmp_dir : "/tmp";
}

}  // namespace

char* gateTmpUniqueFile() {
    snprintf(gTmpPath, sizeof gTmpPath, "%s/cgi%08lx.tmp", tmpDir(), static_cast<unsigned long>(uint32_t(gGateCgiSeq)));
    return gTmpPath;
}

int gateTmpFileUnlink() {
    forget();
    return -1;
}

int gateProcSystemCmd(const char* command, int* fd) {
    const char* fn = "gateProcSystemCmd";
    *fd = -1;
    if (!command) {
        printErr(stderr, kSrc, fn, __LINE__, "System command must be not NULL");
        return -1;
    }
    forget();
    gGateProcTmpPath = gateTmpUniqueFile();
    // The output file is made here, private and new, so that the shell's redirection never
    // follows a link left in the directory.
    unlink(gGateProcTmpPath);
    int made = open(gGateProcTmpPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made < 0) {
        printSysErr(stderr, kSrc, fn, __LINE__, "Problem on the host system");
        gGateProcTmpPath = nullptr;
        return -1;
    }
    close(made);
    std::string line = std::string(command) + " > " + gGateProcTmpPath;
    int status = gateSystem(line.c_str());
    if (status != 0) {
        std::string msg = std::string("Cannot exec '") + command + "' system command";
        printSysErr(stderr, kSrc, fn, __LINE__, msg.c_str());
        forget();
        return status;
    }
    if (ipcsReadOpenFile(gGateProcTmpPath, &gGateProcFd) != 0) {
        printErr(stderr, kSrc, fn, __LINE__, "Problem on the host system");
        gGateProcFd = -1;
        forget();
        return -1;
    }
    *fd = gGateProcFd;
    return 0;
}

int gateProc(int16_t code, DbcaParLst* params, int16_t count, int32_t*) {
    if (code != 0) return 0;
    gGateProcRecordMode = 0;
    snprintf(gGateProcRecordSep, sizeof gGateProcRecordSep, "\n");
    snprintf(gGateProcFieldSep, sizeof gGateProcFieldSep, " ");
    if (count < 1 || !params) return -1;
    if (params->mode == DBCA_RETURN) {
        params = params->next;
        --count;
    }
    if (count < 1 || !params) return -1;
    const char* command = params->value;
    if (count >= 2 && params->next) {
        gGateProcRecordMode = 1;
        if (params->next->value) snprintf(gGateProcRecordSep, sizeof gGateProcRecordSep, "%.16s", params->next->value);
        if (count >= 3 && params->next->next && params->next->next->value)
            snprintf(gGateProcFieldSep, sizeof gGateProcFieldSep, "%.16s", params->next->next->value);
    }
    int fd = -1;
    return gateProcSystemCmd(command, &fd) == 0 ? 0 : -1;
}

int gateProcFetchRow(FILE* out, int16_t code, int* got, int* more, char** values) {
    const char* fn = "gateProcFetchRow";
    *got = 0;
    *more = 0;
    if (code != 0) return 0;
    for (int i = 0; i < GATE_ROW_VALUES; ++i) values[i] = nullptr;
    if (gGateProcFd < 0) return 0;
    if (!gGateProcRecordMode) {
        char block[4099];
        int done = 0;
        while (!done) {
            long n = 0;
            if (ipcsReadFetchFile(gGateProcFd, &done, block, &n, 4098) != 0) {
                gGateProcFd = -1;  // closed by the reader
                printErr(stderr, kSrc, fn, __LINE__, "Problem on the host system");
                forget();
                return -1;
            }
            if (n > 0 && out && gRvqmNoOutput != 1) fwrite(block, 1, size_t(n), out);
        }
        gGateProcFd = -1;
        forget();
        return 0;
    }
    int r = gateCallFetchRow(gGateProcFd, 3, gGateProcRecordSep, gGateProcFieldSep, got, more, values);
    if (r != 0) {
        gGateProcFd = -1;
        printErr(stderr, kSrc, fn, __LINE__, "Cannot fetch stored procedure");
        forget();
        return -1;
    }
    if (*more == 0) gGateProcFd = -1;  // the reader closed it at the end of the file
    if (*got != 1) forget();
    return 0;
}
