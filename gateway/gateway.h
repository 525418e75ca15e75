// The gateway process: its start-up, its message loop with the request time-out, and the
// processing of one request into its answer page.
#pragma once

#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <sys/types.h>

#include "config.h"
#include "ctxtarr.h"
#include "rvqm.h"

struct DbcaParLst;

// Internal states of the process.
enum {
    GATE_STATE_WAIT = 1, GATE_STATE_BUSY = 2, GATE_STATE_STARTING = 3, GATE_STATE_DOWN = 4,
    GATE_STATE_LOST = 10, GATE_STATE_RECONNECT = 11
};

// The database services a gateway program is built with. The program without a database passes
// none: it does not connect, its contexts are deleted without callbacks, and its request
// statements go to the COMMAND executor.
struct GateDatabase {
    int16_t db_type;  // the binding's database type code
    int16_t (*base_connection)(const GateConfig* cfg, int16_t* cnx_id);
    int16_t (*base_disconnection)();
    int16_t (*cancel_request)(int16_t cnx_id);
    int16_t (*rollback)(int16_t cnx_id);
    int16_t (*free_connection)(int16_t cnx_id);
    int32_t* error;                   // the binding's last error code
    CtxtCursorCallback cursor_purge;  // frees the cursors a context keeps
    RvqmExecutor request_executor;    // executor of the database statements
    // After each request: puts back the sessions its statements used; -1 when one could not
    // be, with the error code set to a lost connection. May be null.
    int16_t (*session_reset)();
};

// ---- process-wide state ----
// Defined with the request processing in mdkcommon: every process of the family that serves
// templates (gateway, supervisor) shares these and must not define its own. The message loop,
// gateMain, gateInterrupt and gateAlarmHandler are the gateway program's own (gateproc.cpp).
extern GateConfig gGateConfig;
extern char gGateMdkHome[256];
extern char* gGateExecFile;
extern char* gGateConfFile;
extern int gGateGatewayIndex;
extern int16_t gGateGatewayState;
extern int32_t gGateCgiSeq;
// Database connection of the statement in progress, -1 when none.
extern int16_t gGateCurrentCnxId;
extern int16_t gGateBanalCnxId;
// The statement parameter list of max_param_nb nodes.
extern DbcaParLst* gGateParLst;
extern char gGateTmplSuffixStr[16];
extern time_t gGateCurrentTime;
extern sigjmp_buf gGateEnviron;
// The services of the program's database; null without a database.
extern const GateDatabase* gGateDatabase;
// The executor handed to the template engine for database statements: gateTemplateInst unless
// the program sets another (the program without a database runs only COMMAND statements).
extern RvqmExecutor gGateRequestExecutor;

// Set by the request time-out: the running request is abandoned and its page discarded.
extern volatile sig_atomic_t gGateAlarmFlag;
// Set around a blocking call that may be left at once (a database call): the time-out and a
// broken pipe then jump back to the loop. Everywhere else they only raise gGateAlarmFlag, so
// that no jump ever leaves malloc, stdio or a child's wait half done.
extern volatile sig_atomic_t gGateJumpSafe;

// Runs a gateway process: argv[1] is the application's configuration file. Returns the exit status.
int gateMain(int argc, char** argv, const GateDatabase* db);

// Serves one "Normal Request" in ctx; -1 when the caller must delete the context.
int gateProcessRequest(int32_t cgi_seq, int new_context, int reply, UserContext* ctx, long* page_size);
// Writes an error page into the request's answer file (created here when file is null) and closes it.
void gateShowLowError(int32_t cgi_seq, FILE* file, int reply, int home_link, const char* heading_format,
                      const char* heading_arg, const char* text_format, const char* text_arg);
// The HTTP status of the error page written for the message being served (400, 500 or 503),
// 0 when none was written; gateAnswerStatusReset forgets it before each message.
int gateAnswerStatus();
void gateAnswerStatusReset();
// Sends the answer of a served message: an error answer when an error page was written,
// else an answer of the given MIME type.
int gateAnswerSend(int32_t cgi_seq, int sender, const char* mime_type, const char* p_ctx);
// Closes the answer file a request left open when it was abandoned.
void gateAnswerAbandon();
// Forgets the server URL remembered for the home link of error pages.
void gateServerUrlReset();

// Stops the process (0 from the loop, else the signal that asked for it); does not return.
void gateInterrupt(int sig);
void gateAlarmHandler(int sig);
// Gives back a context's private database connection, rolling back its open transaction.
int gateContextRelease(UserContext* ctx);

// 1 once the running request's time-out has expired; executors stop their work early.
int gateRequestExpired();
// Waits for a child process of the running request (started with SIGCHLD at its default, see
// gateChildBegin). When the request time-out expires first, the child's process group is killed,
// the child reaped, and -1 returned; otherwise 0 with the wait status.
int gateChildWait(pid_t pid, int* status);
// The SIGCHLD disposition around a child of a request: the gateway ignores SIGCHLD, which would
// let the system reap the child before its status is read.
void gateChildBegin();
void gateChildEnd();
// Runs a shell command line (/bin/sh -c) in its own process group under the request time-out.
// Returns the wait status as system() does, or -1 when it could not start or was killed by the
// time-out.
int gateSystem(const char* command);
