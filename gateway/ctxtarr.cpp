// The user-context table of a gateway process and the operations on its contexts.
#include "ctxtarr.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <unistd.h>

#include "config.h"
#include "ipcs.h"
#include "systlog.h"

// Keeps a fixed table of user contexts that carry variables, cursors and open files from one
// request to the next. The table is allocated once, and a slot is free while its ctx_index is -1,
// so creating and deleting a context reuses the same arrays. A new context gets a random key and a
// request counter, both written into its link variables; a later request is matched against the
// stored key, address and user before it gets the context back. Idle contexts and cursors are
// purged by age, and callbacks let the caller release what it holds for them first. The table and
// its limits are plain globals without a lock.
UserContext* gCtxtArray = nullptr;
int gCtxtMaxContext = 0;
int gCtxtMaxVariable = 0;
int gCtxtMaxCursor = 0;
int gCtxtMaxFile = 0;
// Number of slots whose ctx_index is not -1. ctxtAdd raises it only once a context is complete and
// ctxtDel lowers it; ctxtPurge relies on it to end its scan early.
int gCtxtInUse = 0;

namespace {

const char* const kSrc = "ctxtarr";

void err(const char* fn, const char* msg) { printErr(stderr, kSrc, fn, __LINE__, msg); }

bool tracing() { return (gSystTrace & SYST_TRACE_CTXT) != 0; }

// The unsigned subtraction stays right when the tick counter wraps: with a clock at 5 and a stamp
// of 0xFFFFFFFB the age is 10.
uint32_t ageTicks(uint32_t ticks) { return startTimer() - ticks; }
// Timer ticks are hundredths of a second here, so 250 ticks count as 2 seconds; the limits
// compared with this are whole seconds.
int idleSeconds(uint32_t ticks) { return endTimer(ticks) / 100; }

// A context key nobody can guess: 32 random bits, never the "no key" value -1.
int32_t randomKey() {
    uint32_t k = 0;
    for (;;) {
        if (getrandom(&k, sizeof k, 0) != sizeof k) {
            int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
            if (fd < 0 || read(fd, &k, sizeof k) != sizeof k) k = uint32_t(startTimer()) ^ uint32_t(getpid() << 16);
            if (fd >= 0) close(fd);
        }
        if (int32_t(k) != -1) return int32_t(k);
    }
}

// Zeroing the entry also sets its kind to CTXT_VAR_FREE, which is 0, so the slot can be reused at
// once and its pointers cannot be freed twice.
void releaseVar(ContextVariable& v) {
    free(v.name);
    free(v.value);
    memset(&v, 0, sizeof v);
}

// Takes at most four characters after the first dot, which fills the five-byte buffer with its
// terminator: "total.number" gives "numb", and a name without a dot gives an empty suffix. The
// name must not be null.
void deriveSuffix(ContextVariable& v) {
    v.suffix[0] = '\0';
    const char* dot = strchr(v.name, '.');
    if (dot) snprintf(v.suffix, sizeof v.suffix, "%.4s", dot + 1);
}

// Replaces the value of a used slot; false when memory runs out (the value stays as it was).
bool replaceValue(ContextVariable& v, const char* value) {
    size_t len = value ? strlen(value) : 0;
    // The buffer only grows. A variable created empty has size 0 and a null value, so even an
    // empty text gets a one-byte buffer here, and the value is not null afterwards.
    if (size_t(v.size) < len + 1) {
        char* p = static_cast<char*>(realloc(v.value, len + 1));
        if (!p) return false;
        v.value = p;
        v.size = int32_t(len + 1);
    }
    memcpy(v.value, value ? value : "", len);
    v.value[len] = '\0';
    return true;
}

// Builds the context string as 24 hex digits: 4 for the low half of the pid, 4 for the slot index,
// then 8 for each key. Pid 70000, slot 3, key 0x1A2B3C4D and counter 1 give
// "117000031a2b3c4d00000001". The caller's ok flag is an input too: once it is false, nothing more
// is stored.
void setLinkVars(UserContext* ctx, const GateConfig* cfg, long pid, bool& ok) {
    char buf[600];
    snprintf(buf, sizeof buf, "%04x%04x%08x%08x", unsigned(pid & 0xFFFF), unsigned(ctx->ctx_index & 0xFFFF),
             uint32_t(ctx->ctx_key1), uint32_t(ctx->ctx_key2));
    ContextVariable* slot = nullptr;
    ok = ok && ctxtVarSet(ctx, &slot, "p_ctx", buf, CTXT_VAR_PERSISTENT) == 0;
    char link[1024];
    snprintf(link, sizeof link, "%s?%s=%s", cfg ? cfg->cgi_name : "", "p_ctx", buf);
    // ctxtVarSet left the "p_ctx" variable in slot, and a slot that is not null wins over the
    // name. Without this reset the link would overwrite "p_ctx".
    slot = nullptr;
    ok = ok && ctxtVarSet(ctx, &slot, "p_cgi", link, CTXT_VAR_PERSISTENT) == 0;
}

int usedCursors(const UserContext& c) {
    int n = 0;
    for (int i = 0; i < gCtxtMaxCursor; ++i)
        if (c.cursors[i].cursor_id != -1) ++n;
    return n;
}

// The context slot with the smallest last_use (the first among equals); null when none is used.
UserContext* oldestContext() {
    UserContext* best = nullptr;
    for (int i = 0; i < gCtxtMaxContext; ++i) {
        UserContext& c = gCtxtArray[i];
        if (c.ctx_index == -1) continue;
        // Ages are compared rather than raw stamps, so the order holds across a wrap of the clock.
        // The strict comparison keeps the first of equally old contexts.
        if (!best || ageTicks(c.last_use) > ageTicks(best->last_use)) best = &c;
    }
    return best;
}

// Empties a slot but keeps its three arrays for the next context. It touches neither gCtxtInUse
// nor the shared count, which are ctxtDel's work, and leaves the cursor entries for ctxtAdd to
// reset.
void freeSlot(UserContext* ctx) {
    ctx->ctx_index = -1;
    for (int i = 0; i < gCtxtMaxVariable; ++i)
        if (ctx->vars[i].kind != CTXT_VAR_FREE || ctx->vars[i].name) releaseVar(ctx->vars[i]);
    for (int i = 0; i < gCtxtMaxFile; ++i)
        if (ctx->files[i]) {
            fclose(ctx->files[i]);
            ctx->files[i] = nullptr;
        }
}

}  // namespace

int ctxtInit(int contexts, int variables, int cursors, int files) {
    // At least one element is requested, because calloc may return null for a size of zero and
    // that would look like a lack of memory.
    gCtxtArray = static_cast<UserContext*>(calloc(size_t(contexts > 0 ? contexts : 1), sizeof(UserContext)));
    if (!gCtxtArray) {
        err("ctxtInit", "Memory allocation failure");
        return -1;
    }
    gCtxtMaxContext = contexts;
    gCtxtMaxVariable = variables;
    gCtxtMaxCursor = cursors;
    gCtxtMaxFile = files;
    gCtxtInUse = 0;
    for (int i = 0; i < contexts; ++i) {
        UserContext& c = gCtxtArray[i];
        // The index is marked free before the arrays are allocated, so that a shutdown after a
        // failed allocation does not take this slot for a live context.
        c.ctx_index = -1;
        c.files = static_cast<FILE**>(calloc(size_t(files > 0 ? files : 1), sizeof(FILE*)));
        c.cursors = static_cast<ContextCursor*>(calloc(size_t(cursors > 0 ? cursors : 1), sizeof(ContextCursor)));
        c.vars = static_cast<ContextVariable*>(calloc(size_t(variables > 0 ? variables : 1), sizeof(ContextVariable)));
        if (!c.files || !c.cursors || !c.vars) {
            err("ctxtInit", "Memory allocation failure");
            // Limits the clean-up to the slots reached so far. If slot 4 fails, the limit becomes
            // 5 and slots 0 to 4 are released; arrays that were not allocated are null, which free
            // accepts.
            gCtxtMaxContext = i + 1;
            ctxtShutdown(-1, nullptr, nullptr);
            return -1;
        }
        for (int k = 0; k < cursors; ++k) c.cursors[k].cursor_id = -1;
    }
    return 0;
}

// Deletes the live contexts first, while their arrays still exist for the callbacks, and only then
// frees the arrays and the table. The null table pointer makes a second call do nothing.
void ctxtShutdown(int index, CtxtCursorCallback cursor_cb, CtxtContextCallback context_cb) {
    if (!gCtxtArray) return;
    for (int i = 0; i < gCtxtMaxContext; ++i)
        if (gCtxtArray[i].ctx_index != -1) ctxtDel(index, &gCtxtArray[i], cursor_cb, context_cb);
    for (int i = 0; i < gCtxtMaxContext; ++i) {
        free(gCtxtArray[i].files);
        free(gCtxtArray[i].cursors);
        free(gCtxtArray[i].vars);
    }
    free(gCtxtArray);
    gCtxtArray = nullptr;
    gCtxtMaxContext = 0;
    gCtxtInUse = 0;
}

// Takes the first free slot, resets it, then stores the gateway's own variables. On failure the
// result is -1 and *out stays null. The variables need enough slots: with a limit below the seven
// set here, no context can be created.
int ctxtAdd(int index, const GateConfig* cfg, long pid, int idle_limit, const char* db_type_name,
            const char* remote_addr, const char* remote_user, CtxtCursorCallback cursor_cb,
            CtxtContextCallback context_cb, int16_t cnx_id, UserContext** out) {
    const char* fn = "ctxtAdd";
    *out = nullptr;
    if (!gCtxtArray) return -1;
    if (gCtxtInUse >= gCtxtMaxContext) {
        char msg[128];
        snprintf(msg, sizeof msg, "Max number of contexts (%d) reached", gCtxtMaxContext);
        err(fn, msg);
        return -1;
    }
    UserContext* ctx = nullptr;
    for (int i = 0; i < gCtxtMaxContext && !ctx; ++i)
        if (gCtxtArray[i].ctx_index == -1) ctx = &gCtxtArray[i];
    if (!ctx) {
        UserContext* oldest = oldestContext();
        if (!oldest || idleSeconds(oldest->last_use) < idle_limit) {
            err(fn, "All contexts are busy");
            return -1;
        }
        if (tracing()) printf("**** Context '%d' purged (reused) ****\n", oldest->ctx_index);
        ctxtDel(index, oldest, cursor_cb, context_cb);
        ctx = oldest;
    }
    // This assignment is what marks the slot as used. It comes before the variables are set
    // because "p_usr_ctx" and the context string contain the index.
    ctx->ctx_index = int32_t(ctx - gCtxtArray);
    ctx->last_use = startTimer();
    ctx->ctx_key1 = randomKey();
    // The counter starts at 1 and ctxtGet adds one per accepted request, so the links made during
    // the second request carry 2.
    ctx->ctx_key2 = 1;
    ctx->presented_key2 = -1;
    ctx->auth_level = 0;
    ctx->trans_open = 0;
    ctx->watching = 0;
    ctx->needed = 0;
    ctx->cnx_id = cnx_id;
    for (int i = 0; i < gCtxtMaxFile; ++i) ctx->files[i] = nullptr;
    for (int i = 0; i < gCtxtMaxVariable; ++i) memset(&ctx->vars[i], 0, sizeof(ContextVariable));
    // Deleting a context leaves its old cursor entries behind, and zeroing alone would turn them
    // into used cursors with id 0; hence the -1 after the memset.
    for (int i = 0; i < gCtxtMaxCursor; ++i) {
        memset(&ctx->cursors[i], 0, sizeof(ContextCursor));
        ctx->cursors[i].cursor_id = -1;
    }
    snprintf(ctx->remote_addr, sizeof ctx->remote_addr, "%.31s", remote_addr ? remote_addr : "");
    snprintf(ctx->remote_user, sizeof ctx->remote_user, "%.31s", remote_user ? remote_user : "");

    bool ok = true;
    char buf[64];
    ContextVariable* slot = nullptr;
    snprintf(buf, sizeof buf, "%ld", pid);
    ok = ctxtVarSet(ctx, &slot, "p_gate_pid", buf, CTXT_VAR_PERSISTENT) == 0;
    snprintf(buf, sizeof buf, "%d", ctx->ctx_index);
    // Back to null so that the next call looks up its own name instead of replacing the variable
    // just stored. The same holds for each reset below.
    slot = nullptr;
    ok = ok && ctxtVarSet(ctx, &slot, "p_usr_ctx", buf, CTXT_VAR_PERSISTENT) == 0;
    setLinkVars(ctx, cfg, pid, ok);
    slot = nullptr;
    ok = ok && ctxtVarSet(ctx, &slot, "p_db_provider", db_type_name, CTXT_VAR_PERSISTENT) == 0;
    slot = nullptr;
    ok = ok && ctxtVarSet(ctx, &slot, "p_remote_addr", remote_addr, CTXT_VAR_PERSISTENT) == 0;
    slot = nullptr;
    ok = ok && ctxtVarSet(ctx, &slot, "p_remote_user", remote_user, CTXT_VAR_PERSISTENT) == 0;
    if (!ok) {
        // The half-made context goes back to the free slots; nothing counted it yet.
        freeSlot(ctx);
        return -1;
    }
    ++gCtxtInUse;
    *out = ctx;
    return 0;
}

// Finds a context again for a request. The index must be in range and in use, the key must match,
// then the address and the user. A refused request returns -1 before the stamp or the counter
// changes, so it does not keep the context alive.
int ctxtGet(int ctx_index, const GateConfig* cfg, long pid, int32_t key1, const char* remote_addr,
            const char* remote_user, int32_t* ticks, UserContext** out) {
    const char* fn = "ctxtGet";
    char msg[256];
    *out = nullptr;
    if (!gCtxtArray || ctx_index < 0 || ctx_index >= gCtxtMaxContext) {
        snprintf(msg, sizeof msg, "Context (%d) must be in [0..%d]", ctx_index, gCtxtMaxContext - 1);
        err(fn, msg);
        return -1;
    }
    UserContext* ctx = &gCtxtArray[ctx_index];
    if (ctx->ctx_index == -1) {
        snprintf(msg, sizeof msg, "Context (%d) not in use", ctx_index);
        err(fn, msg);
        return -1;
    }
    if (key1 != ctx->ctx_key1) {
        snprintf(msg, sizeof msg, "Context (%d) invalid key", ctx_index);
        err(fn, msg);
        return -1;
    }
    // A null address skips this comparison, unlike a null user below, which is accepted only when
    // the context was created without a user.
    if (remote_addr && strcmp(remote_addr, ctx->remote_addr) != 0) {
        snprintf(msg, sizeof msg, "Bad IP Adress (%s) : MODRIKA ACCESS DENIED", remote_addr);
        err(fn, msg);
        return -1;
    }
    if (remote_user ? strcmp(remote_user, ctx->remote_user) != 0 : ctx->remote_user[0] != '\0') {
        snprintf(msg, sizeof msg, "Bad Remote User Auth. (%s) : MODRIKA ACCESS DENIED",
                 remote_user ? remote_user : "<Null>");
        err(fn, msg);
        return -1;
    }
    *ticks = endTimer(ctx->last_use);
    // The caller's idle time was read from the old stamp just before; renewing the stamp first
    // would make it about zero.
    ctx->last_use = startTimer();
    // Raised before the link variables are rebuilt, so that "p_ctx" and "p_cgi" carry the new
    // counter.
    ctx->ctx_key2 += 1;
    bool ok = true;
    setLinkVars(ctx, cfg, pid, ok);
    *out = ctx;
    return 0;
}

// Ends a context in use; a null or already free one is ignored, which keeps the counts from
// dropping twice. An index of -1 leaves the shared count alone, and a failure to lower that count
// is logged without stopping the deletion.
void ctxtDel(int index, UserContext* ctx, CtxtCursorCallback cursor_cb, CtxtContextCallback context_cb) {
    if (!ctx || ctx->ctx_index == -1) return;
    if (index != -1 && ipcsGatewayContextNbDec(index) != 0)
        err("ctxtDel", "Cannot erase context from the share context table.");
    // Both callbacks run before freeSlot, so they still see a valid index, variables and files.
    // The null slot with age -1 asks for all kept cursors of the context.
    if (cursor_cb) cursor_cb(ctx, nullptr, -1);
    if (context_cb) context_cb(ctx);
    freeSlot(ctx);
    --gCtxtInUse;
}

// Drops the request variables and also persistent ones whose value is empty, so a "p_remote_user"
// stored without a user goes too. Pointers to the released slots must not be used afterwards.
void ctxtTempVarsDel(UserContext* ctx) {
    for (int i = 0; i < gCtxtMaxVariable; ++i) {
        ContextVariable& v = ctx->vars[i];
        if (v.kind == CTXT_VAR_REQUEST) releaseVar(v);
        else if (v.kind == CTXT_VAR_PERSISTENT && (!v.value || !v.value[0])) releaseVar(v);
    }
}

// Looks a name up with exact case and hands out a pointer into the context's own array, valid
// until that variable is released. Reading can change the context: see the needed mark below.
int ctxtVarGet(UserContext* ctx, const char* name, ContextVariable** slot) {
    *slot = nullptr;
    if (!ctx || !name) return -1;
    for (int i = 0; i < gCtxtMaxVariable; ++i) {
        ContextVariable& v = ctx->vars[i];
        if (v.kind != CTXT_VAR_FREE && v.name && strcmp(v.name, name) == 0) {
            // A page that shows the context string hands the context out.
            if (ctx->watching && (strcmp(name, "p_ctx") == 0 || strcmp(name, "p_cgi") == 0)) ctx->needed = 1;
            *slot = &v;
            return 0;
        }
    }
    return -1;
}

// Chooses the variable in three steps: the one in *slot if given, else the one of that name, else
// a new one in the first free slot. An existing variable keeps its kind, whatever kind is passed.
// With a null slot the caller just doesn't learn which variable was used; on a memory or space
// failure *slot becomes null.
int ctxtVarSet(UserContext* ctx, ContextVariable** slot, const char* name, const char* value, int kind) {
    const char* fn = "ctxtVarSet";
    if (!ctx) return -1;
    ContextVariable* v = slot ? *slot : nullptr;
    // The lookup goes through ctxtVarGet, so setting "p_ctx" or "p_cgi" while watching marks the
    // context as needed as a read would.
    if (!v && name) ctxtVarGet(ctx, name, &v);
    if (v) {
        if (!replaceValue(*v, value)) {
            err(fn, "Memory allocation failure");
            if (slot) *slot = nullptr;
            return -1;
        }
        if (slot) *slot = v;
        if (ctx->watching && v->kind == CTXT_VAR_PERSISTENT) ctx->needed = 1;
        return 0;
    }
    if (!name) return -1;
    for (int i = 0; i < gCtxtMaxVariable && !v; ++i)
        if (ctx->vars[i].kind == CTXT_VAR_FREE) v = &ctx->vars[i];
    if (!v) {
        err(fn, "No more variables in user context");
        if (slot) *slot = nullptr;
        return -1;
    }
    // The new variable is built apart and copied into the slot only when complete, so a failed
    // allocation leaves the slot free.
    ContextVariable nv{};
    nv.name = strdup(name);
    size_t len = value ? strlen(value) : 0;
    // An empty or null value gets no buffer: value stays null and size 0, which ctxtVarsDisp shows
    // as <VOID>.
    if (len) {
        nv.value = static_cast<char*>(malloc(len + 1));
        if (nv.value) {
            memcpy(nv.value, value, len + 1);
            nv.size = int32_t(len + 1);
        }
    }
    if (!nv.name || (len && !nv.value)) {
        free(nv.name);
        free(nv.value);
        err(fn, "Memory allocation failure");
        if (slot) *slot = nullptr;
        return -1;
    }
    deriveSuffix(nv);
    // The prefix decides before the argument does: "p_lang" becomes persistent even when passed as
    // a request variable, while "city" is persistent only if the caller says so. Other kinds fall
    // back to request.
    nv.kind = strncmp(name, "p_", 2) == 0 ? CTXT_VAR_PERSISTENT : kind;
    if (nv.kind != CTXT_VAR_PERSISTENT) nv.kind = CTXT_VAR_REQUEST;
    *v = nv;
    if (slot) *slot = v;
    if (ctx->watching && v->kind == CTXT_VAR_PERSISTENT) ctx->needed = 1;
    return 0;
}

const char* ctxtArgValueSpecial(const char* text) {
    static char buf[2047];
    if (!text) return nullptr;
    static const char hex[] = "0123456789ABCDEF";
    size_t n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        unsigned char c = *p;
        // Control characters, the space and the characters that structure a query string become
        // three characters each: "a b&c" gives "a%20b%26c".
        bool esc = (c >= 1 && c <= 32) || c == '%' || c == '&' || c == '+' || c == '=';
        size_t need = esc ? 3 : 1;
        // Stops before an escape that would not fit whole, keeping one byte for the terminator. At
        // n = 2044 an escape would need 2047 of 2046 characters, so the text ends there; a long
        // value is cut without a sign to the caller.
        if (n + need > sizeof buf - 1) break;
        if (esc) {
            buf[n++] = '%';
            buf[n++] = hex[c >> 4];
            buf[n++] = hex[c & 15];
        } else {
            buf[n++] = char(c);
        }
    }
    buf[n] = '\0';
    return buf;
}

// From here on the context closes the file when it is deleted. With -1 the table is full and the
// file remains the caller's.
int ctxtFileAdd(UserContext* ctx, FILE* file) {
    for (int i = 0; i < gCtxtMaxFile; ++i)
        if (!ctx->files[i]) {
            ctx->files[i] = file;
            return 0;
        }
    return -1;
}

// Only forgets the file without closing it. Code that closes a recorded file itself must call this
// too, or freeSlot would close the same stream again.
int ctxtFileDel(UserContext* ctx, FILE* file) {
    for (int i = 0; i < gCtxtMaxFile; ++i)
        if (ctx->files[i] && ctx->files[i] == file) {
            ctx->files[i] = nullptr;
            return 0;
        }
    return -1;
}

// Compares pointers and never looks into the stream, so it can test a pointer that may no longer
// be open.
int ctxtFileCheck(UserContext* ctx, FILE* file) {
    for (int i = 0; i < gCtxtMaxFile; ++i)
        if (ctx->files[i] && ctx->files[i] == file) return 0;
    return -1;
}

FILE* ctxtFileGet(UserContext* ctx, int fd) {
    // Each recorded stream must still be open here, since fileno reads from it.
    for (int i = 0; i < gCtxtMaxFile; ++i)
        if (ctx->files[i] && fileno(ctx->files[i]) == fd) return ctx->files[i];
    return nullptr;
}

int ctxtAuthLevelSet(UserContext* ctx, int level) {
    ctx->auth_level = int16_t(level);
    return ctx->auth_level;
}

int ctxtAuthLevelGet(const UserContext* ctx) { return ctx ? ctx->auth_level : 0; }

// Deletes the contexts idle for idle_limit seconds or more and, in the others, has the callback
// handle cursors idle for cursor_idle seconds. *purged becomes 1 only for a deleted context, not
// for cursors.
void ctxtPurge(int index, int idle_limit, CtxtCursorCallback cursor_cb, CtxtContextCallback context_cb,
               int cursor_idle, int* purged) {
    *purged = 0;
    // Runs for every message: the scan ends with the last context in use of a large table.
    int left = gCtxtInUse;
    for (int i = 0; i < gCtxtMaxContext && left > 0; ++i) {
        UserContext& c = gCtxtArray[i];
        if (c.ctx_index == -1) continue;
        // Counted on a copy, because ctxtDel lowers gCtxtInUse during the scan. With contexts in
        // slots 0, 4 and 9 of 1000, the loop ends after slot 9.
        --left;
        if (idleSeconds(c.last_use) >= idle_limit) {
            if (tracing()) printf("**** Context '%d' purged ****\n", c.ctx_index);
            ctxtDel(index, &c, cursor_cb, context_cb);
            *purged = 1;
        } else if (cursor_cb) {
            cursor_cb(&c, nullptr, cursor_idle);
        }
    }
}

void ctxtPurgeOldest(int index, int idle_limit, CtxtCursorCallback cursor_cb, CtxtContextCallback context_cb) {
    for (int i = 0; i < gCtxtMaxContext; ++i)
        if (gCtxtArray[i].ctx_index == -1) return;
    // One context at a time would let a full table refuse nearly every new visitor.
    for (;;) {
        UserContext* oldest = oldestContext();
        // When the oldest context is not idle long enough, no other is. With a limit of 600 and
        // idle times of 900, 700 and 100 seconds, two contexts go and the third ends the loop.
        // Deleting the last one also ends it, as oldestContext then returns null.
        if (!oldest || idleSeconds(oldest->last_use) < idle_limit) return;
        if (tracing()) printf("**** Context '%d' purged ****\n", oldest->ctx_index);
        ctxtDel(index, oldest, cursor_cb, context_cb);
    }
}

void ctxtWatch(UserContext* ctx, int on) {
    if (!ctx) return;
    // Values other than 1 switch watching off. The needed mark stays as it is, so ctxtNeeded can
    // still report it after watching ends.
    ctx->watching = on == 1 ? 1 : 0;
}

int ctxtNeeded(const UserContext* ctx) {
    if (!ctx) return 0;
    if (ctx->needed || ctx->trans_open == 1) return 1;
    for (int i = 0; i < gCtxtMaxCursor; ++i)
        if (ctx->cursors[i].cursor_id != -1) return 1;
    for (int i = 0; i < gCtxtMaxFile; ++i)
        if (ctx->files[i]) return 1;
    return 0;
}

// Keeps the contexts on the given connection, though without their cursors, and deletes those on
// other connections.
void ctxtCloseNotBanal(int index, int16_t cnx_id, int slots) {
    for (int i = 0; i < gCtxtMaxContext; ++i) {
        UserContext& c = gCtxtArray[i];
        if (c.ctx_index == -1) continue;
        if (c.cnx_id == cnx_id) {
            // The cursors are marked free with no callback, so nothing is released for them here.
            // Slots from the given count upwards keep their cursors.
            for (int k = 0; k < slots && k < gCtxtMaxCursor; ++k) c.cursors[k].cursor_id = -1;
        } else {
            if (tracing()) printf("**** Context '%d' purged ****\n", c.ctx_index);
            // Null callbacks: the variables, files and counts are cleaned up, but the caller is
            // not told about the cursors or the context.
            ctxtDel(index, &c, nullptr, nullptr);
        }
    }
}

// Frees up one cursor for a context that needs one. Its own least recently used cursor goes first,
// however recent; only when it has none are the other contexts searched. 0 means a cursor was
// chosen, whatever the callback returned, and -1 that none may be taken.
int ctxtPurgeCursorOldest(UserContext* ctx, int cursor_idle, CtxtCursorCallback cursor_cb) {
    ContextCursor* best = nullptr;
    for (int i = 0; i < gCtxtMaxCursor; ++i) {
        ContextCursor& k = ctx->cursors[i];
        if (k.cursor_id != -1 && (!best || ageTicks(k.cursor_time) > ageTicks(best->cursor_time))) best = &k;
    }
    if (best) {
        if (tracing()) printf("**** Cursor #%d purged in own context (%d) ****\n", best->cursor_id, ctx->ctx_index);
        if (cursor_cb) cursor_cb(ctx, best, -1);
        return 0;
    }
    UserContext* owner = nullptr;
    bool preferTwo = false;
    int held = 0;
    for (int i = 0; i < gCtxtMaxContext; ++i) {
        UserContext& c = gCtxtArray[i];
        if (c.ctx_index == -1 || c.ctx_index == ctx->ctx_index) continue;
        int n = usedCursors(c);
        if (n == 0) continue;
        // The first context found with two or more cursors discards any candidate from
        // single-cursor contexts, which are skipped from then on. If A holds one cursor idle for
        // 900 seconds and B two idle for 50 and 20, B loses the one idle for 50.
        if (n >= 2 && !preferTwo) {
            preferTwo = true;
            best = nullptr;
            owner = nullptr;
        }
        if (preferTwo && n < 2) continue;
        if (n > held) held = n;
        for (int k = 0; k < gCtxtMaxCursor; ++k) {
            ContextCursor& cur = c.cursors[k];
            if (cur.cursor_id != -1 && (!best || ageTicks(cur.cursor_time) > ageTicks(best->cursor_time))) {
                best = &cur;
                owner = &c;
            }
        }
    }
    if (!best) return -1;
    // The idle limit protects only contexts that hold a single cursor. An owner with several keeps
    // at least one, so its oldest is taken without a wait.
    if (held < 2 && idleSeconds(best->cursor_time) < cursor_idle) return -1;
    if (tracing()) printf("**** Cursor #%d purged in other context (%d) ****\n", best->cursor_id, owner->ctx_index);
    if (cursor_cb) cursor_cb(owner, best, 0);
    return 0;
}

namespace {
bool secretName(const char* name) {
    std::string n(name);
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
    // have.
    for (auto& c : n) c = char(tolower((unsigned char)c));
    return n.find("passw") != std::string::npos;
}
}  // namespace

// Writes one line per used variable, with P for a persistent one and its value masked when the
// name contains "passw" in any case. A null title leaves out the enclosing braces but not the
// indentation.
void ctxtVarsDisp(FILE* out, const char* title, int indent, const UserContext* ctx) {
    if (title) fprintf(out, "%*s%s : {\n", indent, "", title);
    for (int i = 0; i < gCtxtMaxVariable; ++i) {
        const ContextVariable& v = ctx->vars[i];
        if (v.kind == CTXT_VAR_FREE || !v.name) continue;
        fprintf(out, "%*s[%3d] %c %-20s : ", indent + 3, "", i, v.kind == CTXT_VAR_PERSISTENT ? 'P' : ' ', v.name);
        if (!v.value) fputs("<VOID>\n", out);
        else if (secretName(v.name)) fputs("'********'\n", out);
        else fprintf(out, "'%s'\n", v.value);
    }
    if (title) fprintf(out, "%*s}\n", indent, "");
}

int ctxtArgNameReserved(const char* name) {
    static const char* const exact[] = {
        "p_cgi", "p_ctx", "p_gate_pid", "p_usr_ctx", "p_version", "p_os",
        "p_auth_type", "p_gateway_interface", "p_https", "p_http_host", "p_http_user_agent",
        "p_request_method", "p_script_name", "p_server_name", "p_server_port", "p_server_protocol",
        "p_server_software"};
    if (!name) return 0;
    // These two families are reserved by prefix, so a new "p_db_" or "p_remote_" variable is
    // covered at once. Another variable needs its own entry in the list, which is matched whole
    // and with exact case.
    if (strncmp(name, "p_remote_", 9) == 0 || strncmp(name, "p_db_", 5) == 0) return 1;
    for (const char* e : exact)
        if (strcmp(name, e) == 0) return 1;
    return 0;
}
