// Shared System V objects of the gateway family: the gateway table, its lock, the two message
// queues, and the exchange files through which requests and answers travel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sys/types.h>

constexpr key_t IPCS_KEY = 220566;      // semaphore set, shared memory, incoming queue
constexpr key_t IPCS_KEY_OUT = 220567;  // outgoing queue
constexpr int IPCS_TABLE_ENTRIES = 128;
constexpr int IPCS_SEQ_START = 65536;

enum { IPCS_KIND_SUPERVISOR = 0, IPCS_KIND_TIMER = 1, IPCS_KIND_GATEWAY = 2 };
enum {
    IPCS_STATE_FREE = 0, IPCS_STATE_WAIT = 1, IPCS_STATE_BUSY = 2, IPCS_STATE_STARTING = 3,
    IPCS_STATE_DOWN = 4, IPCS_STATE_STOPPING = 5, IPCS_STATE_DISC = 10
};
enum {
    IPCS_MSG_SHUTDOWN = 2, IPCS_MSG_UNSET_TIMEOUT = 20, IPCS_MSG_SHUTDOWN_ACK = 22, IPCS_MSG_NORMAL = 30,
    IPCS_MSG_PURGE = 31, IPCS_MSG_ARM_TIMEOUT = 32
};
// An error answer (23) is an answer whose page is an error page of the serving process, in
// text/html; its mime_type field holds the page's HTTP status in decimal ("503").
enum { IPCS_ANSWER_TIMEOUT = 10, IPCS_ANSWER = 21, IPCS_ANSWER_SHUTDOWN = 22, IPCS_ANSWER_ERROR = 23 };
// Reason of a failed choice: every fitting entry full (1), none fits (-1), or the only fitting
// gateways are disconnected from their database (2).
enum { IPCS_REASON_NONE = -1, IPCS_REASON_FULL = 1, IPCS_REASON_DISCONNECTED = 2 };

// Native byte order; strings are NUL-terminated within their field.
struct GatewayTableHeader {
    int32_t cgi_seq;
    int16_t max_gateway;
    int16_t max_timer;
    char mdk_home[84];
    char tmp_dir[84];
    char cgi_name[84];
    int32_t reserved1;
    int32_t out_nb;
    int32_t out_max;
    char reserved2[240];
};

struct GatewayTableEntry {
    int32_t kind;
    int32_t state;
    char name[32];
    int32_t pid;
    int32_t start_time;
    int32_t serving_seq;  // the request being served whose front end waits for it; 0 none
    char reserved1[16];
    int32_t cgi_timeout;
    int16_t max_context;
    int16_t context_nb;
    int16_t context_max;
    char reserved2[2];
    int32_t queued_nb;
    int32_t queued_max;
    int32_t request_nb;
    int32_t elapsed_total;
    int32_t bytes_mb;
    int32_t bytes_rest;
    int32_t context_created;
    int32_t context_time;
    int32_t db_type;
    char reserved3[396];
};

struct GatewayTable {
    GatewayTableHeader header;
    GatewayTableEntry entries[IPCS_TABLE_ENTRIES];
};

struct IncomingMessage {
    int32_t cgi_seq;
    int32_t type;
    uint32_t cgi_start;  // clock ticks of the sender
    int32_t ctx_index;
    int32_t ctx_key1;
    int32_t ctx_key2;
    char remote_addr[32];
    char remote_user[32];
    int32_t reply;
    int32_t timer_index;
    int32_t timeout;
    int32_t no_page;
};

struct OutgoingMessage {
    int32_t sender;
    int32_t type;
    char mime_type[32];
    char p_ctx[24];  // not terminated when it holds 24 characters
};

static_assert(sizeof(GatewayTableHeader) == 512);
static_assert(offsetof(GatewayTableHeader, mdk_home) == 8);
static_assert(offsetof(GatewayTableHeader, tmp_dir) == 92);
static_assert(offsetof(GatewayTableHeader, cgi_name) == 176);
static_assert(offsetof(GatewayTableHeader, out_nb) == 264);
static_assert(offsetof(GatewayTableHeader, out_max) == 268);
static_assert(sizeof(GatewayTableEntry) == 512);
static_assert(offsetof(GatewayTableEntry, name) == 8);
static_assert(offsetof(GatewayTableEntry, pid) == 40);
static_assert(offsetof(GatewayTableEntry, start_time) == 44);
static_assert(offsetof(GatewayTableEntry, serving_seq) == 48);
static_assert(offsetof(GatewayTableEntry, cgi_timeout) == 68);
static_assert(offsetof(GatewayTableEntry, max_context) == 72);
static_assert(offsetof(GatewayTableEntry, context_nb) == 74);
static_assert(offsetof(GatewayTableEntry, context_max) == 76);
static_assert(offsetof(GatewayTableEntry, queued_nb) == 80);
static_assert(offsetof(GatewayTableEntry, request_nb) == 88);
static_assert(offsetof(GatewayTableEntry, bytes_mb) == 96);
static_assert(offsetof(GatewayTableEntry, context_created) == 104);
static_assert(offsetof(GatewayTableEntry, db_type) == 112);
static_assert(sizeof(GatewayTable) == 66048);
static_assert(sizeof(IncomingMessage) == 104);
static_assert(offsetof(IncomingMessage, remote_addr) == 24);
static_assert(offsetof(IncomingMessage, remote_user) == 56);
static_assert(offsetof(IncomingMessage, reply) == 88);
static_assert(offsetof(IncomingMessage, no_page) == 100);
static_assert(sizeof(OutgoingMessage) == 64);
static_assert(offsetof(OutgoingMessage, mime_type) == 8);
static_assert(offsetof(OutgoingMessage, p_ctx) == 40);

extern int gIpcsSemId;
extern int gIpcsShMId;
extern GatewayTable* gIpcsPtrShM;
extern int gIpcsMsgInId;
extern int gIpcsMsgOutId;

int ipcsGatewayRegister(int kind, int pid, const char* name, char* mdk_home, char* tmp_dir, char* cgi_name,
                        int max_gateway, int max_timer, int max_context, int cgi_timeout, int db_type,
                        int* index);
int ipcsGatewayUnregister(int index);
int ipcsGatewayModeSet(int index, int state);
int ipcsGatewayStateChange(int index, int state);
int ipcsGatewayContextNbDec(int index);
int ipcsIncomingMessageSend(int type, int index, int cgi_seq, uint32_t cgi_start, int ctx_index, int ctx_key1,
                            int ctx_key2, const char* remote_addr, const char* remote_user, int reply,
                            int no_page, int timer_index, int timeout);
int ipcsIncomingMessageGet(int nowait, int index, int* type, int* cgi_seq, uint32_t* cgi_start, int* ctx_index,
                           int* ctx_key1, int* ctx_key2, char* remote_addr, char* remote_user, int* reply,
                           int* no_page, int* timer_index, int* timeout);
int ipcsOutgoingMessageSend(int type, int cgi_seq, int sender, const char* mime_type, const char* p_ctx);
int ipcsOutgoingMessageGet(int nowait, int cgi_seq, int* type, int* sender, char* mime_type, char* p_ctx);
int ipcsStatsUpdate(int index, int32_t elapsed, long size, int new_context, int32_t context_ticks);
int ipcsStatsReinit();
int ipcsSupervisorRun();
int ipcsRemove();
int ipcsHandleReset();
int ipcsProcStarter(const char* caller, int wait_lock);
// 1 when the process pid still runs (an ended process not yet reaped does not), else 0.
int ipcsProcessAlive(int pid);
// Frees the entry of a process that ended without unregistering: the request it was serving
// and those queued for it are answered as at unregistration ("Shutdown Acknowledgement") and
// its counters cleared. Index 0 is refused.
int ipcsGatewayForget(int index);
// Notes in the entry the request now served, whose front end waits for its answer (0: none).
int ipcsGatewayServing(int index, int cgi_seq);
// The table lock; a process that dies holding it gives it back.
int ipcsTableLock();
int ipcsTableUnlock();

// ---- process control and choice of a gateway ----

// Starts "<directory>/<subdirectory>/<program>" (or program as given when either is null)
// detached from the caller, with argv[0] = program and one optional argument.
int ipcsProcessStart(const char* directory, const char* subdirectory, const char* program, const char* argument);
// Stops the matching registered processes other than the supervisor: mode 1 by SIGTERM, any
// other mode by a "Shutdown" message asking for an acknowledgement when acknowledge is 1.
// kind -1, name null and pid negative match every entry.
void ipcsProcessStop(int mode, int kind, const char* name, int pid, int acknowledge);
// Stops the running supervisor: mode 1 by SIGTERM, any other mode by a control message of that type.
int ipcsSupervisorStop(int mode);
// Chooses the entry that serves a new request (kind 1 a timer, kind 2 a gateway of application,
// which is lower-cased in place) and reserves one context in it. The header strings go to the
// optional 84-byte buffers; reason is 1 when every fitting entry was full, 2 when the only
// fitting gateways are disconnected from their database, else -1. An entry whose process no
// longer runs is never chosen.
int ipcsCgiGatewayChoose(int attached, int kind, char* application, int* cgi_seq, int* index, int* pid,
                         char* mdk_home, char* tmp_dir, char* cgi_name, int* reason, int16_t* cgi_timeout);
// Finds the gateway of pid holding a context (ctx_index -1 reserves a new one there) and hands
// out the request's sequence number.
int ipcsCgiGatewayCheck(int attached, int pid, int ctx_index, int* cgi_seq, int* index, char* mdk_home,
                        char* tmp_dir, char* cgi_name, int* reason, int16_t* cgi_timeout);

// ---- exchange files ----

// The thirteen server variables written after the arguments of a new context; null skips one.
struct IpcsServerVars {
    const char* auth_type;
    const char* gateway_interface;
    const char* https;
    const char* http_host;
    const char* http_user_agent;
    const char* remote_host;
    const char* request_method;
    const char* script_name;
    const char* server_name;
    const char* server_port;
    const char* server_protocol;
    const char* server_software;
    const char* server_url;
};

int ipcsGetVarBuf(char separator, char* buffer, size_t capacity);
int ipcsCreatVarFile(const char* path, const char* arguments, const IpcsServerVars* server);
// Creates an answer file for writing, refusing an existing name or a link; the caller closes it.
FILE* ipcsCreatComFile(const char* path);
int ipcsReadVarComFile(const char* path, char* buffer, long* size, long maximum);
int ipcsReadOpenFile(const char* path, int* fd);
int ipcsReadFetchFile(int fd, int* done, char* buffer, long* count, long size);
