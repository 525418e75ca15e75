// User contexts of a gateway process: variables, kept cursors, open files and the login level
// of one browser user from one request to the next.
#pragma once

#include <cstdint>
#include <cstdio>

struct GateConfig;

enum { CTXT_VAR_FREE = 0, CTXT_VAR_REQUEST = 1, CTXT_VAR_PERSISTENT = 2 };

struct ContextVariable {
    char* name;
    char suffix[5];
    char* value;   // null for a variable created with an empty value
    int32_t size;  // bytes reserved for the value with its terminator, 0 when absent
    int32_t kind;
};

struct ContextCursor {
    int32_t cursor_id;  // -1 marks a free slot
    int16_t cursor_cnx;
    int16_t cursor_kind;
    uint32_t cursor_time;  // clock ticks of the cursor's last use
    int32_t cursor_key2;
    int32_t cursor_rows;
};

struct UserContext {
    int32_t ctx_index;  // -1 marks a free slot
    uint32_t last_use;  // clock ticks
    int32_t ctx_key1;   // random key a request must present
    int32_t ctx_key2;   // request counter
    int32_t presented_key2;
    int16_t auth_level;
    int32_t trans_open;
    int16_t cnx_id;
    FILE** files;
    ContextCursor* cursors;
    ContextVariable* vars;
    // Address and user the context was created for; requests cannot change them.
    char remote_addr[32];
    char remote_user[32];
    // While watching (a template runs), a persistent variable set or the context string read
    // marks the context as needed after the request.
    int32_t watching;
    int32_t needed;
};

// cursor slot null: every kept cursor when age is -1, else those idle for at least age seconds.
typedef int (*CtxtCursorCallback)(UserContext* ctx, ContextCursor* slot, int age);
typedef int (*CtxtContextCallback)(UserContext* ctx);

extern UserContext* gCtxtArray;
extern int gCtxtMaxContext;
extern int gCtxtMaxVariable;
extern int gCtxtMaxCursor;
extern int gCtxtMaxFile;
extern int gCtxtInUse;

int ctxtInit(int contexts, int variables, int cursors, int files);
void ctxtShutdown(int index, CtxtCursorCallback cursor_cb, CtxtContextCallback context_cb);
int ctxtAdd(int index, const GateConfig* cfg, long pid, int idle_limit, const char* db_type_name,
            const char* remote_addr, const char* remote_user, CtxtCursorCallback cursor_cb,
            CtxtContextCallback context_cb, int16_t cnx_id, UserContext** out);
int ctxtGet(int ctx_index, const GateConfig* cfg, long pid, int32_t key1, const char* remote_addr,
            const char* remote_user, int32_t* ticks, UserContext** out);
void ctxtDel(int index, UserContext* ctx, CtxtCursorCallback cursor_cb, CtxtContextCallback context_cb);
void ctxtTempVarsDel(UserContext* ctx);
int ctxtVarGet(UserContext* ctx, const char* name, ContextVariable** slot);
int ctxtVarSet(UserContext* ctx, ContextVariable** slot, const char* name, const char* value, int kind);
// Escapes a value for a URL argument into a buffer that the next call overwrites.
const char* ctxtArgValueSpecial(const char* text);
int ctxtFileAdd(UserContext* ctx, FILE* file);
int ctxtFileDel(UserContext* ctx, FILE* file);
int ctxtFileCheck(UserContext* ctx, FILE* file);
// The recorded file whose descriptor number is fd, or null.
FILE* ctxtFileGet(UserContext* ctx, int fd);
int ctxtAuthLevelSet(UserContext* ctx, int level);
int ctxtAuthLevelGet(const UserContext* ctx);
void ctxtPurge(int index, int idle_limit, CtxtCursorCallback cursor_cb, CtxtContextCallback context_cb,
               int cursor_idle, int* purged);
// When every slot is in use, deletes every context idle for at least idle_limit seconds,
// the least recently used first.
void ctxtPurgeOldest(int index, int idle_limit, CtxtCursorCallback cursor_cb, CtxtContextCallback context_cb);
// Starts (1) or ends (0) watching what a template does with the context.
void ctxtWatch(UserContext* ctx, int on);
// 1 when the context must outlive the request: the watched template set a persistent
// variable or read "p_ctx" or "p_cgi", or the context keeps a cursor, a file or a transaction.
int ctxtNeeded(const UserContext* ctx);
void ctxtCloseNotBanal(int index, int16_t cnx_id, int slots);
int ctxtPurgeCursorOldest(UserContext* ctx, int cursor_idle, CtxtCursorCallback cursor_cb);
void ctxtVarsDisp(FILE* out, const char* title, int indent, const UserContext* ctx);

// 1 when a request argument of this name must not replace the context's variable: the
// variables the gateway and the context module set themselves and the server variables
// a front end sends ("p_tmpl", "p_cnf_dir" and "p_server_url" stay arguments).
int ctxtArgNameReserved(const char* name);
