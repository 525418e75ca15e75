// Configuration files of the gateway family: defaults, loading with limits, listing, saving
// over a ".old" copy, and the edits of the application, template, login and variable lists.
#include "config.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "parsearg.h"
#include "systlog.h"

namespace {

// Turns the text files of a supervisor or an application into a GateConfig and back.
// configParamLoad lays down defaults, then takes the file line by line through splitLine, findKey
// and processSetting, which stores a number or text or hands a list item to the public configAdd
// functions. configParamSave writes the record through a Writer, and configParamDisp prints it
// with passwords masked. The four lists belong to the GateConfig: the add functions store copies,
// the remove functions free them, and configParamFree releases the rest. Trace and debug settings
// go to the globals gSystTrace and gSystDebug.
const char* const kSrc = "config";
// Of fixed length, so a listing does not give away how long a password is.
const char* const kPasswordMask = "********";

// K_COUNT sizes kKeys, so an id added here needs its row there: a missing row would leave a null
// name at the end of the table, which findKey would pass to strcmp.
enum KeyId {
    K_APPLICATION, K_APPLICATION_HOME_URL, K_APPLICATION_ITEM, K_BEGIN_TRANS, K_CGI_NAME, K_CGI_TIMEOUT,
    K_CHECK_IP_ADDRESS, K_CURSOR_TIMEOUT, K_DB_NAME, K_DB_PASSWORD, K_DB_RECONNECT_DELAY,
    K_DB_RECONNECT_PERIOD, K_DB_SERVER, K_DB_USER, K_END_USER, K_ERROR_MSG, K_LOGIN, K_MAX_APPLICATION,
    K_MAX_CONNECTION, K_MAX_CONTEXT, K_MAX_CUR_IN_CONTEXT, K_MAX_CURSOR, K_MAX_FILE, K_MAX_FILE_IN_CONTEXT,
    K_MAX_GATEWAY, K_MAX_ITERATION, K_MAX_LOGIN, K_MAX_LONG_ROW_SIZE, K_MAX_PARAM_NB, K_MAX_ROW_RETURN,
    K_MAX_ROW_SIZE, K_MAX_TEMPLATE, K_MAX_TIMER, K_MAX_VAR_IN_CONTEXT, K_MAX_VARIABLE, K_MIN_CONNECTION,
    K_PAGE_FOOTER, K_PERCENT_SELECT_LONG, K_ROW_ARRAY_SIZE, K_SRC_DEBUG, K_TEMPLATE, K_TEMPLATE_DIR,
    K_TMP_DIR, K_TRACE_MOD, K_USE_TRANS, K_USER_TIMEOUT, K_USER_TIMEOUT_MIN, K_VARIABLE, K_COUNT
};

// Bits, not plain numbers: a key is taken when its kinds share a bit with the kind of file being
// read.
enum { FOR_SUP = 1, FOR_APP = 2, FOR_BOTH = 3 };

// Ties a key of the file to its id in processSetting and to the kinds of file it applies to. A key
// meant for the other kind is skipped without an error, so max_gateway in an application file has
// no effect.
struct KeyEntry {
    const char* name;
    int id;
    int kinds;
};

// Sorted in byte order (strcmp) for the binary search.
const KeyEntry kKeys[K_COUNT] = {
    {"application", K_APPLICATION, FOR_APP},
    {"application_home_url", K_APPLICATION_HOME_URL, FOR_BOTH},
    {"application_item", K_APPLICATION_ITEM, FOR_SUP},
    {"begin_trans", K_BEGIN_TRANS, FOR_APP},
    {"cgi_name", K_CGI_NAME, FOR_SUP},
    {"cgi_timeout", K_CGI_TIMEOUT, FOR_APP},
    {"check_ip_address", K_CHECK_IP_ADDRESS, FOR_BOTH},
    {"cursor_timeout", K_CURSOR_TIMEOUT, FOR_APP},
    {"db_name", K_DB_NAME, FOR_APP},
    {"db_password", K_DB_PASSWORD, FOR_APP},
    {"db_reconnect_delay", K_DB_RECONNECT_DELAY, FOR_APP},
    {"db_reconnect_period", K_DB_RECONNECT_PERIOD, FOR_APP},
    {"db_server", K_DB_SERVER, FOR_APP},
    {"db_user", K_DB_USER, FOR_APP},
    {"end_user", K_END_USER, FOR_BOTH},
    {"error_msg", K_ERROR_MSG, FOR_BOTH},
    {"login", K_LOGIN, FOR_BOTH},
    {"max_application", K_MAX_APPLICATION, FOR_SUP},
    {"max_connection", K_MAX_CONNECTION, FOR_APP},
    {"max_context", K_MAX_CONTEXT, FOR_BOTH},
    {"max_cur_in_context", K_MAX_CUR_IN_CONTEXT, FOR_APP},
    {"max_cursor", K_MAX_CURSOR, FOR_APP},
    {"max_file", K_MAX_FILE, FOR_BOTH},
    {"max_file_in_context", K_MAX_FILE_IN_CONTEXT, FOR_BOTH},
    {"max_gateway", K_MAX_GATEWAY, FOR_SUP},
    {"max_iteration", K_MAX_ITERATION, FOR_BOTH},
    {"max_login", K_MAX_LOGIN, FOR_BOTH},
    {"max_long_row_size", K_MAX_LONG_ROW_SIZE, FOR_APP},
    {"max_param_nb", K_MAX_PARAM_NB, FOR_BOTH},
    {"max_row_return", K_MAX_ROW_RETURN, FOR_BOTH},
    {"max_row_size", K_MAX_ROW_SIZE, FOR_BOTH},
    {"max_template", K_MAX_TEMPLATE, FOR_BOTH},
    {"max_timer", K_MAX_TIMER, FOR_SUP},
    {"max_var_in_context", K_MAX_VAR_IN_CONTEXT, FOR_BOTH},
    {"max_variable", K_MAX_VARIABLE, FOR_BOTH},
    {"min_connection", K_MIN_CONNECTION, FOR_APP},
    {"page_footer", K_PAGE_FOOTER, FOR_BOTH},
    {"percent_select_long", K_PERCENT_SELECT_LONG, FOR_APP},
    {"row_array_size", K_ROW_ARRAY_SIZE, FOR_APP},
    {"src_debug", K_SRC_DEBUG, FOR_BOTH},
    {"template", K_TEMPLATE, FOR_BOTH},
    {"template_dir", K_TEMPLATE_DIR, FOR_APP},
    {"tmp_dir", K_TMP_DIR, FOR_SUP},
    {"trace_mod", K_TRACE_MOD, FOR_BOTH},
    {"use_trans", K_USE_TRANS, FOR_APP},
    {"user_timeout", K_USER_TIMEOUT, FOR_BOTH},
    {"user_timeout_min", K_USER_TIMEOUT_MIN, FOR_BOTH},
    {"variable", K_VARIABLE, FOR_BOTH},
};

// Binary search over the 48 rows of kKeys, with case counting. For "login" it probes rows 23, 11,
// 17, 14 and 15 and finds the name at 16. Returns null for an unknown name.
const KeyEntry* findKey(const char* name) {
    int lo = 0, hi = K_COUNT - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = strcmp(name, kKeys[mid].name);
        if (c == 0) return &kKeys[mid];
        if (c < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    return nullptr;
}

// The key name under which a setting is written: the first name of the table for it.
const char* configKeyName(int id) {
    // kKeys is ordered by name, so an id is found by walking the table. An id without a row gives
    // an empty name and not null, because the result goes straight into a %s.
    for (const auto& k : kKeys)
        if (k.id == id) return k.name;
    return "";
}

// The codes are bit numbers counted from 1, so ctxt (6) sets 1 << 5. Codes 0 and 32 are special in
// confModListParse: "no" clears the mask and "all" fills it, so neither can stand for a single
// module. Names are in lower case because the parser folds its text first.
const ParsWord kModules[] = {
    {"all", 32}, {"cgip", 8}, {"conf", 10}, {"ctxt", 6}, {"dbca", 3}, {"gate", 9},
    {"ipcs", 4}, {"no", 0},   {"pars", 5},  {"rvqm", 7}, {"syst", 1},
};
// Here the codes are the mask bits themselves: 1, 2 and 4 for SELECT, MODIFY and PROC, with or
// without the QX- prefix. Names are in upper case because confTransMacListParse folds its text
// that way.
const ParsWord kTransWords[] = {
    {"ALL", 0xFF}, {"MODIFY", 2}, {"NO", 0}, {"PROC", 4}, {"QX-MODIFY", 2}, {"QX-PROC", 4},
    {"QX-SELECT", 1}, {"SELECT", 1},
};

// Works in place and accepts null, which lowerDup relies on when strdup fails. The cast keeps
// bytes above 127 from reaching tolower as negative numbers.
void lower(char* s) {
    for (; s && *s; ++s) *s = char(tolower((unsigned char)*s));
}

// Swaps byte for byte, so the text keeps its length and pointers into it stay valid. Null is
// accepted.
void configSlashPath(char* s) {
    for (; s && *s; ++s)
        if (*s == '\\') *s = '/';
}

// 1 for true, 0 for false, -1 when the word is neither.
int configBoolParse(const char* s) {
    // Takes true, t, false and f in upper or lower case; numbers such as 1 and words such as yes
    // give -1.
    std::string w(s);
    for (auto& c : w) c = char(tolower((unsigned char)c));
    if (w == "true" || w == "t") return 1;
    if (w == "false" || w == "f") return 0;
    return -1;
}

// Text that does not fit is cut at size - 1 bytes and still ends with a zero; null becomes the
// empty string.
void copyText(char* dst, size_t size, const char* src) { snprintf(dst, size, "%s", src ? src : ""); }

// Null stays null, so a caller has to look at its own argument to tell an absent text from a
// failed copy.
char* dupText(const char* s) { return s ? strdup(s) : nullptr; }

// Needs lo <= hi. Settings are clamped while they are still a long and narrowed afterwards, so
// 70000 becomes the upper limit and does not wrap around in an int16_t.
long clampLong(long v, long lo, long hi) { return v < lo ? lo : (v > hi ? hi : v); }

// fmt must take the file, the line and, when arg is given, one more string, in that order; a
// format with a third conversion therefore needs a non-null arg. A message longer than 1023 bytes
// is cut.
void logLine(const char* fn, const char* fmt, const char* file, int line, const char* arg = nullptr) {
    char msg[1024];
    if (arg) snprintf(msg, sizeof msg, fmt, file, line, arg);
    else snprintf(msg, sizeof msg, fmt, file, line);
    printErr(stderr, kSrc, fn, __LINE__, msg);
}

// fmt takes exactly one string. The null check lets configParamSave report a missing home
// directory by passing the null pointer itself.
void sysLine(const char* fn, const char* fmt, const char* arg) {
    char msg[1024];
    snprintf(msg, sizeof msg, fmt, arg ? arg : "(null)");
    printSysErr(stderr, kSrc, fn, __LINE__, msg);
}

void allocFailed(const char* fn) { printSysErr(stderr, kSrc, fn, __LINE__, "memory allocation error"); }

// Grows or shrinks a list array to cap entries, zeroing the new ones.
template <typename T> bool resizeList(T*& list, int16_t& cap, int16_t count, long want) {
    // Not below count, so that entries in use survive a shrink, and not below 1, because a realloc
    // to size 0 may free the block and return null.
    if (want < count) want = count;
    if (want < 1) want = 1;
    T* p = static_cast<T*>(realloc(list, sizeof(T) * size_t(want)));
    // A failed realloc leaves the old block alone, so list and cap still agree and the owner can
    // free them.
    if (!p) return false;
    if (want > cap) memset(p + cap, 0, sizeof(T) * size_t(want - cap));
    list = p;
    cap = int16_t(want);
    return true;
}

// Creates the array at the first add, with room for the maximum in force at that moment; once it
// exists, a call changes nothing. calloc leaves the unused entries with null pointers.
template <typename T> bool ensureList(T*& list, int16_t& cap, int16_t capacity) {
    if (list) return true;
    long want = capacity < 1 ? 1 : capacity;
    list = static_cast<T*>(calloc(size_t(want), sizeof(T)));
    if (!list) return false;
    cap = int16_t(want);
    return true;
}

// Closes the gap and lowers count; the caller must have freed the strings of the entry before.
// Removing index 1 of 4 moves two entries up and clears slot 3, which would otherwise keep second
// pointers to the strings that slot 2 now owns. Needs 0 <= index < count.
template <typename T> void removeAt(T* list, int16_t& count, int index) {
    memmove(list + index, list + index + 1, sizeof(T) * size_t(count - index - 1));
    --count;
    memset(list + count, 0, sizeof(T));
}

// Starts from zero bytes, so the lists are null with counts of 0 and texts not set here are empty.
// Pointers already in cfg are overwritten without a free: a record that holds lists must go
// through configParamFree first. The trace and debug globals are reset too, so a load changes them
// for the whole process.
void setDefaults(GateConfig* cfg, const char* home, int kind) {
    memset(cfg, 0, sizeof *cfg);
    copyText(cfg->cgi_name, sizeof cfg->cgi_name, "/cgi-bin/mdkcgi22.exe");
    copyText(cfg->tmp_dir, sizeof cfg->tmp_dir, "/tmp");
    cfg->max_gateway = 16;
    cfg->max_timer = 1;
    cfg->max_application = 16;
    // The supervisor has a fixed name. An application starts with an empty one, which is how
    // checkApplicationEnd notices that the file did not give it.
    copyText(cfg->application, sizeof cfg->application, kind == CONF_KIND_SUPERVISOR ? "mdkadmin" : "");
    // Without a home the directory stays empty until a template_dir line sets it.
    if (home) snprintf(cfg->template_dir, sizeof cfg->template_dir, "%s/tmpl", home);
    cfg->max_template = 256;
    cfg->max_login = 64;
    cfg->cgi_timeout = 60;
    cfg->user_timeout = 1800;
    cfg->user_timeout_min = 300;
    cfg->cursor_timeout = 1800;
    cfg->max_context = 32;
    cfg->max_file = 64;
    cfg->min_connection = 1;
    cfg->max_connection = 1;
    cfg->max_cursor = 10;
    cfg->max_variable = 128;
    cfg->max_file_in_context = 4;
    cfg->max_cur_in_context = 2;
    cfg->max_iteration = 200;
    cfg->max_row_return = 100;
    cfg->row_array_size = 5;
    cfg->max_param_nb = 32;
    cfg->max_row_size = 5000;
    cfg->max_long_row_size = 100000;
    cfg->end_user = 1;
    // For an application, 1 means that no page_footer line has been read; the first such line sets
    // it to 0, even when its text is empty.
    cfg->default_footer = kind == CONF_KIND_SUPERVISOR ? 0 : 1;
    cfg->db_reconnect_period = 60;
    gSystTrace = 0;
    gSystDebug = 0;
}

// Joins one more line to error_msg or page_footer; a line that would pass 510 is dropped.
void appendLines(char* field, const char* value) {
    size_t cur = strlen(field), n = strlen(value);
    // A sum of at most 510 leaves room for the newline between the lines and the final zero, 512
    // bytes in total, so field must be at least that large. With 300 bytes present, a line of 210
    // still fits and one of 211 is dropped without a message.
    if (cur + n >= 511) return;
    if (cur) field[cur++] = '\n';
    memcpy(field + cur, value, n + 1);
}

bool dirUsable(const char* dir) { return access(dir, R_OK | X_OK) == 0; }

// What configParamLoad shares with its helpers while it reads. They report through the flags and
// return no status, so that the loop can go on after an error and name further bad lines in the
// same load.
struct LoadState {
    const char* file;
    int line;
    // Makes the load return -1; reading goes on unless stop is set as well.
    bool failed;
    // Ends the loop after the current line and skips the final checks on an application.
    bool stop;
    bool release;  // lists are released whatever the caller's flag
};

void setTransMask(LoadState& st, char* value, uint16_t* field) {
    // Parsed into a local, so a list that is refused leaves the field as it was.
    uint16_t m = 0;
    if (confTransMacListParse(value, st.file, st.line, &m) == 0 ||
        confTransMacListParse(value, st.file, st.line, &m) == 0) {
        *field = m;
        return;
    }
    logLine("configParamLoad", "Error in file '%s' line %d : not a valid tag", st.file, st.line);
    st.failed = true;
}

// Leaves the field alone when the word is not a boolean, so the default or an earlier line keeps
// its effect.
void setBool(LoadState& st, const char* value, int32_t* field) {
    int b = configBoolParse(value);
    if (b < 0) {
        logLine("configParamLoad", "Error in file '%s' line %d : not a boolean value", st.file, st.line);
        st.failed = true;
        return;
    }
    *field = b;
}

// The path is stored before it is tested: the field holds it even when the load fails, and a path
// cut to size is tested in the form in which it will be used.
void setDir(LoadState& st, char* field, size_t size, const char* value) {
    copyText(field, size, value);
    if (!dirUsable(field)) {
        char msg[1024];
        snprintf(msg, sizeof msg, "Error in file '%s' line %d : cannot access '%s' dir.", st.file, st.line, field);
        printSysErr(stderr, kSrc, "configParamLoad", __LINE__, msg);
        st.failed = true;
    }
}

// Applies a max_ line to a list that may already have entries. A value not above count is ignored,
// so the setting cannot fall below what is stored. A list already made is resized at once, because
// the add functions stop at its cap and not at the setting; running out of memory there ends the
// load and releases the lists.
template <typename T>
void setCapacity(LoadState& st, GateConfig* cfg, int16_t& setting, T*& list, int16_t count, int16_t& cap,
                 const char* value, long lo, long hi) {
    long v = atol(value);
    if (v <= count) return;
    if (list) {
        v = clampLong(v, lo, hi);
        if (!resizeList(list, cap, count, v)) {
            allocFailed("configParamLoad");
            st.stop = st.failed = st.release = true;
            return;
        }
    }
    (void)cfg;
    setting = int16_t(clampLong(v, -32768, 32767));
}

// Cuts value in place at its first three slashes: shop/shop.cnf/shopgw/2 gives the name shop, the
// file shop.cnf, the binary shopgw and 2 instances. So neither the file nor the binary can contain
// a slash here. The last part may be missing; if one of the first three is missing or empty, the
// load ends.
void addApplicationLine(LoadState& st, GateConfig* cfg, char* value) {
    if (cfg->application_nb >= cfg->max_application) {
        logLine("configParamLoad", "Error in file '%s' line %d : Too many applications", st.file, st.line);
        st.failed = true;
        return;
    }
    char* name = value;
    char* file = strchr(name, '/');
    char* prog = file ? strchr(file + 1, '/') : nullptr;
    char* inst = prog ? strchr(prog + 1, '/') : nullptr;
    if (file) *file++ = '\0';
    if (prog) *prog++ = '\0';
    if (inst) *inst++ = '\0';
    if (!*name || !file || !*file || !prog || !*prog) {
        logLine("configParamLoad",
                "Error in file '%s' line %d : Application item must be 'appli-name/conf-file/binary[/init-inst]",
                st.file, st.line);
        st.stop = st.failed = true;
        return;
    }
    // The configured maximum was tested above, so a failure here means no memory or an array at
    // its cap, and the lists are given up.
    if (configAddApplication(name, file, prog, inst, cfg) != 0) st.stop = st.failed = st.release = true;
}

// Turns backslashes first and then splits at the last slash: forms/en/main.html gives the
// directory forms/en and the name main.html. Without a slash the directory stays null, which is
// stored as such and not as an empty text.
void addTemplateLine(LoadState& st, GateConfig* cfg, char* value) {
    if (cfg->template_nb >= cfg->max_template) {
        logLine("configParamLoad", "Error in file '%s' line %d : Too many templates", st.file, st.line);
        st.failed = true;
        return;
    }
    configSlashPath(value);
    char* slash = strrchr(value, '/');
    const char* dir = nullptr;
    const char* name = value;
    if (slash) {
        *slash = '\0';
        dir = value;
        name = slash + 1;
    }
    int dup = 0;
    // A repeated template returns 0 and adds nothing, so dup needs no look and the load does not
    // fail over it.
    if (configAddTemplate(name, dir, &dup, cfg) != 0) st.stop = st.failed = st.release = true;
}

// Cuts at the first two slashes, so a password may contain one itself: 2/ann/x/y has the password
// x/y. Empty parts count as absent: 2/ is a login of level 2 without a user. The value must start
// with a digit.
void addLoginLine(LoadState& st, GateConfig* cfg, char* value) {
    if (cfg->login_nb >= cfg->max_login) {
        logLine("configParamLoad", "Error in file '%s' line %d : Too many logins", st.file, st.line);
        st.failed = true;
        return;
    }
    if (!isdigit((unsigned char)value[0])) {
        logLine("configParamLoad", "Error in file '%s' line %d : must be 'level[/user[/password]]", st.file,
                st.line);
        st.failed = true;
        return;
    }
    char* user = strchr(value, '/');
    char* password = nullptr;
    if (user) {
        *user++ = '\0';
        password = strchr(user, '/');
        if (password) *password++ = '\0';
    }
    // A refused login marks the load as failed but reading goes on, unlike a refused application
    // or template, which ends it.
    int dup = 0;
    if (configAddLogin(value, user && *user ? user : nullptr, password && *password ? password : nullptr, &dup,
                       cfg) != 0)
        st.failed = true;
}

// Splits at the first equals sign: url=a=b gives the name url and the value a=b. An empty name is
// refused; an empty value is passed on as null, the form that writeRecord later writes as name=
// again.
void addVariableLine(LoadState& st, GateConfig* cfg, char* value) {
    if (cfg->variable_nb >= cfg->max_variable) {
        logLine("configParamLoad", "Error in file '%s' line %d : Too many variables", st.file, st.line);
        st.failed = true;
        return;
    }
    char* eq = strchr(value, '=');
    if (!eq || eq == value) {
        logLine("configParamLoad", "Error in file '%s' line %d : must be 'name=value'", st.file, st.line);
        st.failed = true;
        return;
    }
    *eq++ = '\0';
    int dup = 0;
    if (configAddVariable(value, *eq ? eq : nullptr, &dup, cfg) != 0) st.failed = true;
}

// Stores one value under its id. Numbers out of range are moved to the nearer limit and not
// refused: user_timeout 30 is stored as 60. atol gives 0 for text without a leading number, so
// user_timeout abc is stored as 60 too. The list helpers cut value in place, so its text is used
// up afterwards.
void processSetting(LoadState& st, GateConfig* cfg, int id, char* value) {
    long v = atol(value);
    switch (id) {
    case K_CGI_NAME: copyText(cfg->cgi_name, sizeof cfg->cgi_name, value); break;
    case K_TMP_DIR: setDir(st, cfg->tmp_dir, sizeof cfg->tmp_dir, value); break;
    case K_MAX_GATEWAY: cfg->max_gateway = int16_t(v <= 0 ? 1 : std::min(v, 126L)); break;
    case K_MAX_TIMER: cfg->max_timer = int16_t(v <= 0 ? 1 : std::min(v, 16L)); break;
    case K_MAX_APPLICATION:
        setCapacity(st, cfg, cfg->max_application, cfg->applications, cfg->application_nb, cfg->application_cap,
                    value, 1, 126);
        break;
    case K_APPLICATION_ITEM: addApplicationLine(st, cfg, value); break;
    case K_APPLICATION: copyText(cfg->application, sizeof cfg->application, value); break;
    case K_TEMPLATE_DIR: setDir(st, cfg->template_dir, sizeof cfg->template_dir, value); break;
    case K_MAX_TEMPLATE:
        // This array can grow here but not shrink: a lower maximum leaves the entries alone and
        // just makes addTemplateLine refuse further ones once template_nb has reached it.
        cfg->max_template = int16_t(clampLong(v, 16, 2048));
        if (cfg->templates && cfg->max_template > cfg->template_cap &&
            !resizeList(cfg->templates, cfg->template_cap, cfg->template_nb, cfg->max_template)) {
            allocFailed("configParamLoad");
            st.stop = st.failed = st.release = true;
        }
        break;
    case K_TEMPLATE: addTemplateLine(st, cfg, value); break;
    case K_MAX_LOGIN:
        setCapacity(st, cfg, cfg->max_login, cfg->logins, cfg->login_nb, cfg->login_cap, value, 64, 1024);
        break;
    case K_LOGIN: addLoginLine(st, cfg, value); break;
    case K_DB_USER: copyText(cfg->db_user, sizeof cfg->db_user, value); break;
    case K_DB_PASSWORD: copyText(cfg->db_password, sizeof cfg->db_password, value); break;
    case K_DB_NAME: copyText(cfg->db_name, sizeof cfg->db_name, value); break;
    case K_DB_SERVER: copyText(cfg->db_server, sizeof cfg->db_server, value); break;
    case K_CGI_TIMEOUT: cfg->cgi_timeout = int16_t(clampLong(v, 5, 3600)); break;
    case K_USER_TIMEOUT: cfg->user_timeout = int32_t(clampLong(v, 60, 864000)); break;
    case K_USER_TIMEOUT_MIN: cfg->user_timeout_min = int32_t(clampLong(v, 60, 864000)); break;
    case K_CURSOR_TIMEOUT: cfg->cursor_timeout = int32_t(clampLong(v, 20, 864000)); break;
    case K_MAX_CONTEXT: cfg->max_context = int16_t(clampLong(v, 3, 1024)); break;
    case K_MAX_FILE: cfg->max_file = int16_t(v <= 0 ? 1 : std::min(v, 512L)); break;
    case K_MIN_CONNECTION: cfg->min_connection = int16_t(v <= 0 ? 1 : std::min(v, 512L)); break;
    case K_MAX_CONNECTION: cfg->max_connection = int16_t(v <= 0 ? 1 : std::min(v, 512L)); break;
    case K_MAX_CURSOR: cfg->max_cursor = int16_t(clampLong(v, 3, 512)); break;
    // Two keys set the same field; writeRecord writes it back as max_var_in_context.
    case K_MAX_VARIABLE:
    case K_MAX_VAR_IN_CONTEXT:
        setCapacity(st, cfg, cfg->max_variable, cfg->variables, cfg->variable_nb, cfg->variable_cap, value, 64,
                    1024);
        break;
    case K_VARIABLE: addVariableLine(st, cfg, value); break;
    case K_MAX_FILE_IN_CONTEXT: cfg->max_file_in_context = int16_t(v <= 0 ? 1 : std::min(v, 128L)); break;
    case K_MAX_CUR_IN_CONTEXT: cfg->max_cur_in_context = int16_t(v <= 0 ? 1 : std::min(v, 16L)); break;
    case K_MAX_ITERATION: cfg->max_iteration = int32_t(clampLong(v, 20, 200000)); break;
    // 0 is kept as it is, while a negative number becomes 1. The upper limit is the largest
    // int32_t.
    case K_MAX_ROW_RETURN: cfg->max_row_return = int32_t(v < 0 ? 1 : std::min(v, 2147483647L)); break;
    case K_ROW_ARRAY_SIZE: cfg->row_array_size = int16_t(v <= 0 ? 1 : std::min(v, 200L)); break;
    case K_MAX_PARAM_NB: cfg->max_param_nb = int16_t(v <= 0 ? 1 : std::min(v, 128L)); break;
    case K_MAX_ROW_SIZE: cfg->max_row_size = int32_t(clampLong(v, 100, 100000)); break;
    case K_MAX_LONG_ROW_SIZE: cfg->max_long_row_size = int32_t(clampLong(v, 1000, 10000000)); break;
    case K_PERCENT_SELECT_LONG: cfg->percent_select_long = int16_t(clampLong(v, 0, 100)); break;
    case K_BEGIN_TRANS: setTransMask(st, value, &cfg->begin_trans); break;
    case K_USE_TRANS: setTransMask(st, value, &cfg->use_trans); break;
    case K_END_USER: setBool(st, value, &cfg->end_user); break;
    case K_ERROR_MSG: appendLines(cfg->error_msg, value); break;
    // Even an empty text switches default_footer off, which is what the empty quoted line of
    // writeRecord is for.
    case K_PAGE_FOOTER:
        appendLines(cfg->page_footer, value);
        cfg->default_footer = 0;
        break;
    case K_APPLICATION_HOME_URL: copyText(cfg->application_home_url, sizeof cfg->application_home_url, value); break;
    case K_CHECK_IP_ADDRESS: setBool(st, value, &cfg->check_ip_address); break;
    case K_DB_RECONNECT_DELAY: cfg->db_reconnect_delay = int32_t(clampLong(v, 0, 864000)); break;
    case K_DB_RECONNECT_PERIOD: cfg->db_reconnect_period = int32_t(clampLong(v, 1, 172800)); break;
    // The global is replaced only when the whole list was good; the words before an unknown one
    // have no effect.
    case K_TRACE_MOD: {
        uint32_t mask = 0;
        if (confModListParse(value, st.file, st.line, &mask) == 0) {
            gSystTrace = mask;
        } else {
            logLine("configParamLoad", "Error in file '%s' line %d : not a valid module list", st.file, st.line);
            st.failed = true;
        }
        break;
    }
    // setBool works on a local that starts with the present value, so a bad word keeps the former
    // debug setting.
    case K_SRC_DEBUG: {
        int32_t b = gSystDebug;
        setBool(st, value, &b);
        gSystDebug = b;
        break;
    }
    default: break;
    }
}

// Splits one piece of a line into key and value after the three patterns; 2 when both came.
int splitLine(const char* text, char* key, char* value) {
    // third catches a word too many. The first pattern drops quotes and takes a single word, which
    // covers max_file 64, also with a # comment after it. A count of 1 or 3 sends the line on to
    // the second pattern, which wants real quotes and keeps the spaces between them: error_msg
    // "Try again" first gives 3, with Try and again apart, then 2 with the whole text.
    char third[256];
    key[0] = value[0] = '\0';
    int n = sscanf(text, "%255[^ \t\n#]%*[ \t\"]%255[^ \t\n#\"]%*[ \t\"]%255[^ \t\n#]", key, value, third);
    if (n == 1 || n == 3) {
        value[0] = '\0';
        n = sscanf(text, "%255[^ \t\n#]%*[ \t]\"%255[^\n#\"]\"%*[ \t]%255[^ \t\n#]", key, value, third);
        // Still 1 can mean an empty pair of quotes, which the patterns above cannot match because
        // a scan set needs at least one byte. The quotes are then read by themselves, so
        // page_footer "" counts as a key with an empty value.
        if (n == 1) {
            char quotes[256];
            value[0] = '\0';
            n = sscanf(text, "%255[^ \t\n#]%*[ \t]%255[\"]%*[ \t]%255[^ \t\n#]", key, quotes, third);
            if (n == 2 && strcmp(quotes, "\"\"") == 0) {
                value[0] = '\0';
                return 2;
            }
            // Two matches with something other than a plain pair of quotes become 3, so that the
            // caller reports bad syntax and does not take them for a value.
            if (n >= 2) n = 3;
        }
    }
    // 0 or less stands for a blank line or a comment, since # cannot start a key.
    return n;
}

// Checks that make sense only once the whole record is there: at the end of a load and again
// before a save. The name is turned to lower case in place first, so MdkAdmin is refused as well.
// db_user is required only with a database.
bool checkApplicationEnd(const char* file, int db_type, GateConfig* cfg, const char* fn) {
    char msg[1024];
    if (!cfg->application[0]) {
        snprintf(msg, sizeof msg, "Error in file '%s' : 'application' parameter is mandatory", file);
        printErr(stderr, kSrc, fn, __LINE__, msg);
        return false;
    }
    lower(cfg->application);
    if (strcmp(cfg->application, "mdkadmin") == 0) {
        snprintf(msg, sizeof msg, "Error in file '%s' : 'application' \"%s\" reserved", file, "mdkadmin");
        printErr(stderr, kSrc, fn, __LINE__, msg);
        return false;
    }
    if (db_type != CONF_DB_NONE && !cfg->db_user[0]) {
        snprintf(msg, sizeof msg, "Error in file '%s' : 'db_user' parameter is mandatory", file);
        printErr(stderr, kSrc, fn, __LINE__, msg);
        return false;
    }
    return true;
}

}  // namespace

// The file is tried as given and then under home/conf. cfg is filled with the defaults first, even
// when the file cannot be opened. Reading goes on after an error unless a helper sets stop, and
// the result is then -1. On failure the lists stay allocated, for the caller to free, unless
// free_on_failure is 1 or a helper has set release.
int configParamLoad(const char* home, const char* file, int kind, int db_type, int free_on_failure,
                    GateConfig* cfg) {
    setDefaults(cfg, home, kind);
    if (!file) {
        printErr(stderr, kSrc, "configParamLoad", __LINE__, "Config file name must be not Null");
        return -1;
    }
    std::string tried = file;
    FILE* f = fopen(file, "r");
    if (!f && home) {
        tried = std::string(home) + "/conf/" + file;
        f = fopen(tried.c_str(), "r");
    }
    if (!f) {
        sysLine("configParamLoad", "file '%s'", tried.c_str());
        return -1;
    }
    LoadState st{file, 0, false, false, false};
    // fgets returns at most 255 bytes at a time, and the scans stop at the same width, so key,
    // value and third cannot overflow.
    char piece[256];
    while (!st.stop && fgets(piece, sizeof piece, f)) {
        ++st.line;
        const char* p = piece;
        while (*p == ' ' || *p == '\t') ++p;
        char key[256], value[256];
        int n = splitLine(p, key, value);
        if (n <= 0) continue;
        // A line with the wrong number of words is reported and skipped but does not fail the
        // load; an unknown key, below, does.
        if (n != 2) {
            logLine("configParamLoad", "Error in file '%s' line %d : invalid syntax", file, st.line);
            continue;
        }
        const KeyEntry* k = findKey(key);
        if (!k) {
            logLine("configParamLoad", "Error in file '%s' line %d : parameter '%s' unknown", file, st.line, key);
            st.failed = true;
            continue;
        }
        int mine = kind == CONF_KIND_SUPERVISOR ? FOR_SUP : FOR_APP;
        if (!(k->kinds & mine)) continue;
        processSetting(st, cfg, k->id, value);
    }
    fclose(f);
    if (kind == CONF_KIND_SUPERVISOR) {
        copyText(cfg->application, sizeof cfg->application, "mdkadmin");
    } else if (!st.stop) {
        if (!checkApplicationEnd(file, db_type, cfg, "configParamLoad")) st.failed = true;
        // Lifts the maximum to the minimum: a minimum of 5 and a maximum of 3 end as 5 and 5. This
        // waits until the loop is over because the two lines may come in either order.
        if (cfg->max_connection < cfg->min_connection) cfg->max_connection = cfg->min_connection;
    }
    // Done once at the end, so that the defaults, the home path and the values of the file are
    // treated alike.
    configSlashPath(cfg->cgi_name);
    configSlashPath(cfg->tmp_dir);
    configSlashPath(cfg->template_dir);
    // Only the lists are released; the plain fields keep what was read.
    if (st.release || (st.failed && free_on_failure == 1)) configParamFree(cfg);
    return st.failed ? -1 : 0;
}

// Goes by the counts, so an entry must be complete before its count goes up, as the add functions
// take care of. Absent parts are null, which free accepts. Pointers, counts and caps return to
// zero, so a second call finds nothing to free and the next add creates its list afresh.
void configParamFree(GateConfig* cfg) {
    for (int i = 0; i < cfg->application_nb; ++i) {
        free(cfg->applications[i].appli_name);
        free(cfg->applications[i].conf_file);
        free(cfg->applications[i].binary);
    }
    for (int i = 0; i < cfg->template_nb; ++i) {
        free(cfg->templates[i].dir);
        free(cfg->templates[i].name);
    }
    for (int i = 0; i < cfg->login_nb; ++i) {
        free(cfg->logins[i].user);
        free(cfg->logins[i].password);
    }
    for (int i = 0; i < cfg->variable_nb; ++i) {
        free(cfg->variables[i].name);
        free(cfg->variables[i].value);
    }
    free(cfg->applications);
    free(cfg->templates);
    free(cfg->logins);
    free(cfg->variables);
    cfg->applications = nullptr;
    cfg->templates = nullptr;
    cfg->logins = nullptr;
    cfg->variables = nullptr;
    cfg->application_nb = cfg->template_nb = cfg->login_nb = cfg->variable_nb = 0;
    cfg->application_cap = cfg->template_cap = cfg->login_cap = cfg->variable_cap = 0;
}

// Words act on the mask from left to right: ctxt,no,rvqm ends with the bit of rvqm alone, 1 << 6.
// text is folded to lower case and cut at its commas in place, so a caller that needs it later
// must keep a copy. strtok_r skips empty words, so an empty text gives 0 and success. After an
// unknown word the mask holds what came before it.
int confModListParse(char* text, const char* file, int line, uint32_t* mask) {
    lower(text);
    *mask = 0;
    char* save = nullptr;
    for (char* w = strtok_r(text, ",", &save); w; w = strtok_r(nullptr, ",", &save)) {
        int16_t code;
        if (parsValueSearch(kModules, int(std::size(kModules)), w, &code) != 0) {
            char msg[1024];
            snprintf(msg, sizeof msg, "Error in file '%s' line %d : module '%s' unknown", file, line, w);
            printErr(stderr, kSrc, "confModListParse", __LINE__, msg);
            return -1;
        }
        if (code == 0) *mask = 0;
        else if (code == 32) *mask = 0xFFFFFFFFu;
        else *mask |= 1u << (code - 1);
    }
    return 0;
}

// Works like confModListParse, but in upper case and with codes that are already mask bits:
// SELECT,PROC gives 1 | 4 = 5, and MODIFY,NO gives 0.
int confTransMacListParse(char* text, const char* file, int line, uint16_t* mask) {
    for (char* p = text; *p; ++p) *p = char(toupper((unsigned char)*p));
    *mask = 0;
    char* save = nullptr;
    for (char* w = strtok_r(text, ",", &save); w; w = strtok_r(nullptr, ",", &save)) {
        int16_t code;
        if (parsValueSearch(kTransWords, int(std::size(kTransWords)), w, &code) != 0) {
            char msg[1024];
            snprintf(msg, sizeof msg, "Error in file '%s' line %d : macro '%s' unknown", file, line, w);
            printErr(stderr, kSrc, "confTransMacListParse", __LINE__, msg);
            return -1;
        }
        if (code == 0) *mask = 0;
        else if (code == 0xFF) *mask = 0xFF;
        else *mask = uint16_t(*mask | uint16_t(code));
    }
    return 0;
}

// ---- saving ----

namespace {

// Collects write errors over a whole record: bad stays set once a vfprintf fails, so the many put
// calls need no checks and configParamSave tests the flag once at the end. The stream is opened
// and closed there, not here.
struct Writer {
    FILE* f;
    bool bad = false;
    // The attribute lets the compiler check the arguments against the format, which is number 2
    // because the hidden this counts as number 1.
    void put(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
};

void Writer::put(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    if (vfprintf(f, fmt, ap) < 0) bad = true;
    va_end(ap);
}

// before and after carry the # lines that set groups of keys apart; a load skips them as comments.
void putNum(Writer& w, int id, long v, const char* before = "", const char* after = "") {
    w.put("%s%s\t\t%ld\n%s", before, configKeyName(id), v, after);
}

void putText(Writer& w, int id, const char* v, const char* before = "", const char* after = "") {
    w.put("%s%s\t\t%s\n%s", before, configKeyName(id), v, after);
}

// Bits above the lowest three have no word of their own, so ALL (0xFF) is written as
// MODIFY,PROC,SELECT. With none of the three set the word is NO, since a key without a value would
// be refused as bad syntax.
void putMask(Writer& w, int id, uint16_t m) {
    const char* name = configKeyName(id);
    if (!(m & 7)) {
        w.put("%s\t\tNO\n", name);
        return;
    }
    std::string words;
    if (m & CONF_TRANS_MODIFY) words += "MODIFY,";
    if (m & CONF_TRANS_PROC) words += "PROC,";
    if (m & CONF_TRANS_SELECT) words += "SELECT,";
    // Takes off the trailing comma, which needs at least one word in the text; the test for NO
    // above sees to that.
    words.pop_back();
    w.put("%s\t\t%s\n", name, words.c_str());
}

// A value of several lines is written one quoted line each, so that it reads back the same.
void putLines(Writer& w, int id, const char* v) {
    std::string s(v);
    size_t start = 0;
    for (;;) {
        // npos marks the last part, which is still written before the loop ends, so a text without
        // a newline gives one line. appendLines joins the lines again when the file is loaded.
        size_t nl = s.find('\n', start);
        std::string part = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        w.put("%s\t\t\"%s\"\n", configKeyName(id), part.c_str());
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}

// Writes the keys that fit the kind of file, and the database keys only for an application with a
// database. Empty texts are left out, so a later load falls back to its default for them. The
// order of the keys is fixed here and does not follow the file that was loaded.
void writeRecord(Writer& w, int kind, int db_type, const GateConfig* cfg) {
    bool app = kind != CONF_KIND_SUPERVISOR;
    bool db = app && db_type != CONF_DB_NONE;
    if (!app) {
        w.put("# Ravelquery Supervisor Configuration file\n#\n# THIS FILE MUST NOT BE MANUALLY MODIFIED\n#\n");
        if (cfg->cgi_name[0]) putText(w, K_CGI_NAME, cfg->cgi_name);
        if (cfg->tmp_dir[0]) putText(w, K_TMP_DIR, cfg->tmp_dir, "", "#\n");
        putNum(w, K_MAX_GATEWAY, cfg->max_gateway);
        putNum(w, K_MAX_TIMER, cfg->max_timer);
        putNum(w, K_MAX_APPLICATION, cfg->max_application, "", "#\n");
        for (int i = 0; i < cfg->application_nb; ++i) {
            const ApplicationItem& a = cfg->applications[i];
            // An application line needs all three parts: with one of them empty,
            // addApplicationLine would end the next load.
            if (!a.appli_name || !a.conf_file || !a.binary) continue;
            w.put("%s\t\t%s/%s/%s/%d\n", configKeyName(K_APPLICATION_ITEM), a.appli_name, a.conf_file, a.binary,
                  a.init_inst < 1 ? 0 : a.init_inst);
        }
    } else {
        w.put("# Ravelquery %s Configuration file\n#\n# THIS FILE MUST NOT BE MANUALLY MODIFIED\n#\n",
              cfg->application);
        putText(w, K_APPLICATION, cfg->application);
    }
    if (cfg->templates) {
        w.put("#\n");
        for (int i = 0; i < cfg->template_nb; ++i) {
            const TemplateItem& t = cfg->templates[i];
            if (!t.name) continue;
            if (t.dir) w.put("%s\t\t%s/%s\n", configKeyName(K_TEMPLATE), t.dir, t.name);
            else w.put("%s\t\t%s\n", configKeyName(K_TEMPLATE), t.name);
        }
    }
    if (cfg->logins) {
        w.put("#\n");
        for (int i = 0; i < cfg->login_nb; ++i) {
            const LoginItem& l = cfg->logins[i];
            // The three forms are those that addLoginLine takes apart. Passwords go out as plain
            // text, which is why configParamSave narrows the mode of the file.
            if (!l.user) w.put("%s\t\t%d\n", configKeyName(K_LOGIN), l.level);
            else if (l.password) w.put("%s\t\t%d/%s/%s\n", configKeyName(K_LOGIN), l.level, l.user, l.password);
            else w.put("%s\t\t%d/%s\n", configKeyName(K_LOGIN), l.level, l.user);
        }
    }
    if (cfg->variables) {
        w.put("#\n");
        for (int i = 0; i < cfg->variable_nb; ++i) {
            const VariableItem& v = cfg->variables[i];
            if (!v.name) continue;
            // Quoted so that a value with spaces stays one value for the second pattern of
            // splitLine. A null value is written as name=, which loads as null again.
            if (v.value) w.put("%s\t\t\"%s=%s\"\n", configKeyName(K_VARIABLE), v.name, v.value);
            else w.put("%s\t\t%s=\n", configKeyName(K_VARIABLE), v.name);
        }
    }
    putNum(w, K_MAX_TEMPLATE, cfg->max_template);
    putNum(w, K_MAX_LOGIN, cfg->max_login, "", "#\n");
    putNum(w, K_MAX_VAR_IN_CONTEXT, cfg->max_variable);
    if (app) {
        if (cfg->template_dir[0]) putText(w, K_TEMPLATE_DIR, cfg->template_dir, "#\n");
        if (db) {
            if (cfg->db_user[0]) putText(w, K_DB_USER, cfg->db_user);
            if (cfg->db_password[0]) putText(w, K_DB_PASSWORD, cfg->db_password);
            if (cfg->db_name[0]) putText(w, K_DB_NAME, cfg->db_name);
            if (cfg->db_server[0]) putText(w, K_DB_SERVER, cfg->db_server);
            putNum(w, K_DB_RECONNECT_DELAY, cfg->db_reconnect_delay);
            putNum(w, K_DB_RECONNECT_PERIOD, cfg->db_reconnect_period);
        }
    }
    putNum(w, K_USER_TIMEOUT, cfg->user_timeout, "#\n");
    putNum(w, K_USER_TIMEOUT_MIN, cfg->user_timeout_min);
    if (app) {
        putNum(w, K_CURSOR_TIMEOUT, cfg->cursor_timeout);
        putNum(w, K_CGI_TIMEOUT, cfg->cgi_timeout);
    }
    putNum(w, K_MAX_CONTEXT, cfg->max_context, "#\n");
    putNum(w, K_MAX_FILE, cfg->max_file);
    putNum(w, K_MAX_FILE_IN_CONTEXT, cfg->max_file_in_context);
    if (db) {
        putNum(w, K_MIN_CONNECTION, cfg->min_connection);
        putNum(w, K_MAX_CONNECTION, cfg->max_connection);
        putNum(w, K_MAX_CURSOR, cfg->max_cursor);
        putNum(w, K_MAX_CUR_IN_CONTEXT, cfg->max_cur_in_context);
    }
    putNum(w, K_MAX_ITERATION, cfg->max_iteration);
    putNum(w, K_MAX_ROW_RETURN, cfg->max_row_return);
    putNum(w, K_MAX_PARAM_NB, cfg->max_param_nb);
    putNum(w, K_MAX_ROW_SIZE, cfg->max_row_size);
    if (app) {
        putNum(w, K_ROW_ARRAY_SIZE, cfg->row_array_size);
        if (db) {
            putNum(w, K_MAX_LONG_ROW_SIZE, cfg->max_long_row_size);
            putNum(w, K_PERCENT_SELECT_LONG, cfg->percent_select_long, "", "#\n");
            putMask(w, K_BEGIN_TRANS, cfg->begin_trans);
            putMask(w, K_USE_TRANS, cfg->use_trans);
        }
    }
    w.put("#\n%s\t\t%s\n", configKeyName(K_END_USER), cfg->end_user ? "TRUE" : "FALSE");
    if (cfg->error_msg[0]) putLines(w, K_ERROR_MSG, cfg->error_msg);
    // An empty footer that was set on purpose needs a line of its own: reading "" sets
    // default_footer to 0 again, while without a line an application would start from 1.
    if (cfg->page_footer[0]) putLines(w, K_PAGE_FOOTER, cfg->page_footer);
    else if (cfg->default_footer == 0) w.put("%s\t\t\"\"\n", configKeyName(K_PAGE_FOOTER));
    if (cfg->application_home_url[0]) putText(w, K_APPLICATION_HOME_URL, cfg->application_home_url);
    w.put("#\n%s\t\t%s\n", configKeyName(K_CHECK_IP_ADDRESS), cfg->check_ip_address ? "TRUE" : "FALSE");
}

// Looks at the passwords that writeRecord would put into this file: db_password counts only for an
// application with a database, those of the logins for both kinds, and then only with a user.
bool holdsPassword(const GateConfig* cfg, int kind, int db_type) {
    if (kind != CONF_KIND_SUPERVISOR && db_type != CONF_DB_NONE && cfg->db_password[0]) return true;
    for (int i = 0; i < cfg->login_nb; ++i)
        if (cfg->logins[i].user && cfg->logins[i].password) return true;
    return false;
}

bool readWrite(const std::string& p) { return access(p.c_str(), R_OK | W_OK) == 0; }

}  // namespace

// Creates a new file when *create is 1 and otherwise replaces an existing one. Replacing first
// renames the file to path.old, so that the former content is still there while the new one is
// written; if opening or writing fails, it is renamed back. cfg is not const because the
// application name may be folded to lower case and max_connection raised.
int configParamSave(const char* home, const char* file, int kind, int db_type, int* create, GateConfig* cfg) {
    const char* fn = "configParamSave";
    if (!file) {
        printErr(stderr, kSrc, fn, __LINE__, "Config file name must be not Null");
        return -1;
    }
    if (kind != CONF_KIND_SUPERVISOR) {
        if (!checkApplicationEnd(file, db_type, cfg, fn)) return -1;
        if (cfg->max_connection < cfg->min_connection) cfg->max_connection = cfg->min_connection;
    } else {
        copyText(cfg->application, sizeof cfg->application, "mdkadmin");
    }
    std::string path;
    std::string old;
    bool fresh = create && *create == 1;
    if (fresh) {
        if (!home) {
            sysLine(fn, "unable to access Ravelquery Home directory '%s'", home);
            return -1;
        }
        path = std::string(home) + "/conf/" + file;
        // Does not write over a file that is already there. Since *create is cleared, a repeated
        // call with the same flag takes the replacing branch.
        if (readWrite(path)) {
            sysLine(fn, "configuration file '%s' already exist", path.c_str());
            *create = 0;
            return -1;
        }
    } else {
        // The same order as in configParamLoad: the name as given, then home/conf.
        if (readWrite(file)) path = file;
        else if (home && readWrite(std::string(home) + "/conf/" + file)) path = std::string(home) + "/conf/" + file;
        else {
            sysLine(fn, "unable to find configuration file '%s'", file);
            return -1;
        }
        old = path + ".old";
        if (rename(path.c_str(), old.c_str()) != 0) {
            // rename replaces an ordinary backup by itself. The second try is for a target it
            // cannot replace, such as an empty directory, which remove takes away first.
            remove(old.c_str());
            if (rename(path.c_str(), old.c_str()) != 0) {
                sysLine(fn, "unable to save/rename configuration file '%s'", path.c_str());
                return -1;
            }
        }
    }
    // A file that holds a password is readable by its owner only, and so is its backup.
    mode_t mode = holdsPassword(cfg, kind, db_type) ? 0600 : 0644;
    if (!old.empty() && mode == 0600) chmod(old.c_str(), 0600);
    // O_NOFOLLOW makes open fail when the path is a symbolic link, so the record is not written
    // through it into another file. mode counts only for a file created here and is reduced by the
    // umask, hence the fchmod below.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
    FILE* f = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (!f) {
        // fdopen takes over fd only on success; after a failure it still has to be closed here.
        if (fd >= 0) close(fd);
        sysLine(fn, "unable to open configuration file '%s'", path.c_str());
        if (!old.empty()) rename(old.c_str(), path.c_str());
        return -1;
    }
    fchmod(fd, mode);
    Writer w{f};
    writeRecord(w, kind, db_type, cfg);
    // Text may still sit in the stdio buffer, so a full disk can show up as late as the flush or
    // the close. ferror has to be asked before fclose, which ends the life of f.
    if (fflush(f) != 0 || ferror(f)) w.bad = true;
    if (fclose(f) != 0) w.bad = true;
    if (w.bad) {
        sysLine(fn, "unable to write in configuration file '%s'", path.c_str());
        // Renaming puts the former file back over the half-written one.
        if (!old.empty() && rename(old.c_str(), path.c_str()) != 0)
            sysLine(fn, "unable to save/rename configuration file '%s'", path.c_str());
        return -1;
    }
    // The file exists now, so the next save with the same flag replaces it.
    if (fresh) *create = 0;
    return 0;
}

// ---- listing ----

void configParamDisp(FILE* out, const char* title, int indent, int kind, int db_type, const GateConfig* cfg) {
    // %*s with an empty string prints that many blanks; keys stand three columns in from the title
    // and list entries six.
    int i1 = indent + 3, i2 = indent + 6;
    bool app = kind != CONF_KIND_SUPERVISOR;
    // Asks for CONF_KIND_APPLICATION itself, where app just excludes the supervisor, so another
    // kind would be listed without database settings.
    bool db = kind == CONF_KIND_APPLICATION && db_type != CONF_DB_NONE;
    if (title) fprintf(out, "%*s%s :\n", indent, "", title);
    if (!app) {
        fprintf(out, "%*scgi_name           = '%s'\n", i1, "", cfg->cgi_name);
        fprintf(out, "%*stmp_dir            = '%s'\n", i1, "", cfg->tmp_dir);
        fprintf(out, "%*smax_gateway        = %8d\n", i1, "", cfg->max_gateway);
        fprintf(out, "%*smax_timer          = %8d\n", i1, "", cfg->max_timer);
        fprintf(out, "%*smax_application    = %8d\n", i1, "", cfg->max_application);
        fprintf(out, "%*sapplication_item   = {\n", i1, "");
        for (int i = 0; i < cfg->application_nb; ++i) {
            const ApplicationItem& a = cfg->applications[i];
            fprintf(out, "%*s[%4d] %-16s / %-16s / %-16s / %d\n", i2, "", i, a.appli_name ? a.appli_name : "",
                    a.conf_file ? a.conf_file : "", a.binary ? a.binary : "", a.init_inst);
        }
        fprintf(out, "%*s}\n", i1, "");
    } else {
        fprintf(out, "%*sapplication        = '%s'\n", i1, "", cfg->application);
        fprintf(out, "%*stemplate_dir       = '%s'\n", i1, "", cfg->template_dir);
    }
    fprintf(out, "%*smax_template       = %8d\n", i1, "", cfg->max_template);
    fprintf(out, "%*stemplate           = {\n", i1, "");
    for (int i = 0; i < cfg->template_nb; ++i) {
        const TemplateItem& t = cfg->templates[i];
        fprintf(out, "%*s %-12s / %s\n", i2, "", t.dir ? t.dir : "<VOID>", t.name ? t.name : "");
    }
    fprintf(out, "%*s}\n", i1, "");
    fprintf(out, "%*smax_login          = %8d\n", i1, "", cfg->max_login);
    fprintf(out, "%*slogin              = {\n", i1, "");
    for (int i = 0; i < cfg->login_nb; ++i) {
        // The number in brackets is the level here, not the index as for applications and
        // variables. Of a password the listing shows only whether there is one.
        const LoginItem& l = cfg->logins[i];
        fprintf(out, "%*s[%4d] %-20s / %s\n", i2, "", l.level, l.user ? l.user : "<VOID>",
                l.password ? kPasswordMask : "<VOID>");
    }
    fprintf(out, "%*s}\n", i1, "");
    if (db) {
        fprintf(out, "%*sdb_user            = '%s'\n", i1, "", cfg->db_user);
        // The mask appears even when no password is set, so the listing does not tell the two
        // cases apart.
        fprintf(out, "%*sdb_password        = '%s'\n", i1, "", kPasswordMask);
        fprintf(out, "%*sdb_name            = '%s'\n", i1, "", cfg->db_name);
        fprintf(out, "%*sdb_server          = '%s'\n", i1, "", cfg->db_server);
        fprintf(out, "%*sdb_reconnect_delay = %8d\n", i1, "", cfg->db_reconnect_delay);
        fprintf(out, "%*sdb_reconnect_period = %8d\n", i1, "", cfg->db_reconnect_period);
    }
    if (kind == CONF_KIND_APPLICATION) fprintf(out, "%*scgi_timeout        = %8d\n", i1, "", cfg->cgi_timeout);
    fprintf(out, "%*suser_timeout       = %8ld\n", i1, "", long(cfg->user_timeout));
    fprintf(out, "%*suser_timeout_min   = %8ld\n", i1, "", long(cfg->user_timeout_min));
    if (db) fprintf(out, "%*scursor_timeout     = %8ld\n", i1, "", long(cfg->cursor_timeout));
    fprintf(out, "%*smax_context        = %8d\n", i1, "", cfg->max_context);
    fprintf(out, "%*smax_file           = %8d\n", i1, "", cfg->max_file);
    if (db) {
        fprintf(out, "%*smin_connection     = %8d\n", i1, "", cfg->min_connection);
        fprintf(out, "%*smax_connection     = %8d\n", i1, "", cfg->max_connection);
        fprintf(out, "%*smax_cursor         = %8d\n", i1, "", cfg->max_cursor);
    }
    fprintf(out, "%*smax_variable       = %8d\n", i1, "", cfg->max_variable);
    fprintf(out, "%*svariable           = {\n", i1, "");
    for (int i = 0; i < cfg->variable_nb; ++i) {
        const VariableItem& v = cfg->variables[i];
        fprintf(out, "%*s[%4d] %-20s = %s\n", i2, "", i, v.name ? v.name : "", v.value ? v.value : "<VOID>");
    }
    fprintf(out, "%*s}\n", i1, "");
    fprintf(out, "%*smax_file_in_context= %8d\n", i1, "", cfg->max_file_in_context);
    if (db) fprintf(out, "%*smax_cur_in_context = %8d\n", i1, "", cfg->max_cur_in_context);
    fprintf(out, "%*smax_iteration      = %8ld\n", i1, "", long(cfg->max_iteration));
    fprintf(out, "%*smax_row_return     = %8ld\n", i1, "", long(cfg->max_row_return));
    if (kind == CONF_KIND_APPLICATION) fprintf(out, "%*srow_array_size     = %8d\n", i1, "", cfg->row_array_size);
    fprintf(out, "%*smax_param_nb       = %8d\n", i1, "", cfg->max_param_nb);
    fprintf(out, "%*smax_row_size       = %8ld\n", i1, "", long(cfg->max_row_size));
    if (db) {
        fprintf(out, "%*smax_long_row_size  = %8ld\n", i1, "", long(cfg->max_long_row_size));
        fprintf(out, "%*spercent_select_long= %8d\n", i1, "", cfg->percent_select_long);
        // Gives the word or an empty text, so three calls fill one %s%s%s and a mask of 0 prints
        // an empty list.
        auto words = [](uint16_t m, int bit, const char* w) { return (m & bit) ? w : ""; };
        fprintf(out, "%*sbegin_trans        = %s%s%s\n", i1, "", words(cfg->begin_trans, 1, "QX-SELECT "),
                words(cfg->begin_trans, 2, "QX-MODIFY "), words(cfg->begin_trans, 4, "QX-PROC "));
        fprintf(out, "%*suse_trans          = %s%s%s\n", i1, "", words(cfg->use_trans, 1, "QX-SELECT "),
                words(cfg->use_trans, 2, "QX-MODIFY "), words(cfg->use_trans, 4, "QX-PROC "));
    }
    fprintf(out, "%*send_user           = %8s\n", i1, "", cfg->end_user ? "true" : "false");
    fprintf(out, "%*serror_msg          = '%s'\n", i1, "", cfg->error_msg);
    // Left out while default_footer is still 1, since page_footer has then not been set by the
    // file.
    if (cfg->default_footer != 1) fprintf(out, "%*spage_footer        = '%s'\n", i1, "", cfg->page_footer);
    fprintf(out, "%*sapplication_home_url = '%s'\n", i1, "", cfg->application_home_url);
    fprintf(out, "%*scheck_ip_address   = %8s\n", i1, "", cfg->check_ip_address ? "true" : "false");
    // This line and the next read the globals and not cfg, so they show the state of the process,
    // which a later load of another file may have changed.
    fprintf(out, "%*strace_mod          = %8lx\n", i1, "", (unsigned long)gSystTrace);
    fprintf(out, "%*ssrc_debug          = %8s\n", i1, "", gSystDebug ? "true" : "false");
}

// ---- list edits ----

int configAddApplication(const char* name, const char* conf_file, const char* binary, const char* inst,
                         GateConfig* cfg) {
    // Appends without looking for duplicates, unlike the other add functions. The strings are
    // copied, so the arguments may point into a line buffer, as those of addApplicationLine do.
    const char* fn = "configAddApplication";
    if (!name || !conf_file || !binary || !cfg) return -1;
    if (!ensureList(cfg->applications, cfg->application_cap, cfg->max_application)) {
        allocFailed(fn);
        return -1;
    }
    // The limit is the cap and not max_application, because the array was allocated for that many
    // entries.
    if (cfg->application_nb >= cfg->application_cap) return -1;
    ApplicationItem a{strdup(name), strdup(conf_file), strdup(binary), 0};
    // Frees the copies that were made, the others being null, and adds nothing, so the count does
    // not cover an incomplete entry.
    if (!a.appli_name || !a.conf_file || !a.binary) {
        free(a.appli_name);
        free(a.conf_file);
        free(a.binary);
        allocFailed(fn);
        return -1;
    }
    // A null or non-numeric inst gives 0; 500 becomes 126.
    a.init_inst = int16_t(clampLong(inst ? atol(inst) : 0, 0, 126));
    cfg->applications[cfg->application_nb++] = a;
    return 0;
}

namespace {
// Finds the first entry with equal name and conf file, case counting. The binary is not compared,
// unlike in configRemApplication. -1 also stands for a null argument or a list not made yet.
int findApplication(const char* name, const char* conf_file, const GateConfig* cfg) {
    if (!name || !conf_file || !cfg || !cfg->applications) return -1;
    for (int i = 0; i < cfg->application_nb; ++i) {
        const ApplicationItem& a = cfg->applications[i];
        if (a.appli_name && a.conf_file && strcmp(a.appli_name, name) == 0 && strcmp(a.conf_file, conf_file) == 0)
            return i;
    }
    return -1;
}

std::string templateFullName(const char* name, const char* dir) {
    return dir ? std::string(dir) + "/" + name : std::string(name);
}

// Builds the same text as a login line of the file: 2, 2/ann or 2/ann/pw. A password without a
// user is left out.
std::string loginText(int level, const char* user, const char* password) {
    std::string s = std::to_string(level);
    if (user) {
        s += std::string("/") + user;
        if (password) s += std::string("/") + password;
    }
    return s;
}

// Returns null when the copy fails; otherwise the caller owns the result.
char* lowerDup(const char* s) {
    char* d = strdup(s);
    lower(d);
    return d;
}
}  // namespace

int configRemApplication(const char* home, const char* name, const char* binary, const char* conf_file,
                         GateConfig* cfg) {
    // Besides the entry, its configuration file is deleted from disk, so adding the item again
    // does not bring everything back. The three names must match exactly.
    if (!name || !binary || !conf_file || !cfg || !cfg->applications) return -1;
    int found = -1;
    for (int i = 0; i < cfg->application_nb && found < 0; ++i) {
        const ApplicationItem& a = cfg->applications[i];
        if (strcmp(a.appli_name, name) == 0 && strcmp(a.conf_file, conf_file) == 0 && strcmp(a.binary, binary) == 0)
            found = i;
    }
    if (found < 0) return -1;
    // The same lookup order as in a load, and the first match alone is deleted; a file that cannot
    // be read and written stays without an error. This comes before the frees, so a caller may
    // pass the entry's own strings.
    if (readWrite(conf_file)) unlink(conf_file);
    else if (home && readWrite(std::string(home) + "/conf/" + conf_file))
        unlink((std::string(home) + "/conf/" + conf_file).c_str());
    ApplicationItem& a = cfg->applications[found];
    free(a.appli_name);
    free(a.conf_file);
    free(a.binary);
    removeAt(cfg->applications, cfg->application_nb, found);
    return 0;
}

int configInstNb(const char* name, const char* conf_file, int16_t* count, GateConfig* cfg) {
    int i = findApplication(name, conf_file, cfg);
    if (i < 0) return -1;
    ApplicationItem& a = cfg->applications[i];
    // Clamps the stored number as well as the returned one. *count is left untouched when the
    // application is not found.
    a.init_inst = int16_t(clampLong(a.init_inst, 0, 126));
    *count = a.init_inst;
    return 0;
}

int configUpdateInstNb(const char* name, const char* conf_file, const char* inst, GateConfig* cfg) {
    int i = findApplication(name, conf_file, cfg);
    if (i < 0) return -1;
    // A null text sets 0, and a number outside 0 to 126 moves to the nearer end, as when the item
    // is added.
    cfg->applications[i].init_inst = int16_t(clampLong(inst ? atol(inst) : 0, 0, 126));
    return 0;
}

// A template already listed returns 0 with *duplicate set to 1 and the list unchanged, so a caller
// that cares must look at the flag; the pointer may be null. -1 means a missing argument, a full
// array or no memory.
int configAddTemplate(const char* name, const char* dir, int* duplicate, GateConfig* cfg) {
    if (duplicate) *duplicate = 0;
    if (!name || !cfg) return -1;
    std::string full = templateFullName(name, dir);
    for (int i = 0; i < cfg->template_nb; ++i)
        if (templateFullName(cfg->templates[i].name, cfg->templates[i].dir) == full) {
            if (duplicate) *duplicate = 1;
            return 0;
        }
    if (!ensureList(cfg->templates, cfg->template_cap, cfg->max_template)) {
        allocFailed("configAddTemplate");
        return -1;
    }
    if (cfg->template_nb >= cfg->template_cap) return -1;
    TemplateItem t{dupText(dir), strdup(name)};
    // A null directory is valid, so its copy counts as failed only when there was one to copy.
    if (!t.name || (dir && !t.dir)) {
        free(t.dir);
        free(t.name);
        allocFailed("configAddTemplate");
        return -1;
    }
    cfg->templates[cfg->template_nb++] = t;
    return 0;
}

int configRemTemplate(const char* name, const char* dir, GateConfig* cfg) {
    if (!name || !cfg || !cfg->templates) return -1;
    std::string full = templateFullName(name, dir);
    for (int i = 0; i < cfg->template_nb; ++i) {
        TemplateItem& t = cfg->templates[i];
        if (templateFullName(t.name, t.dir) != full) continue;
        free(t.dir);
        free(t.name);
        // t refers to the slot and not to the entry, so after this call it names the next
        // template; the loop must not go on with it.
        removeAt(cfg->templates, cfg->template_nb, i);
        return 0;
    }
    return -1;
}

// Keeps one entry per user, compared in lower case, and one without a user. Level and password are
// not compared: after 2/ann, adding 5/Ann/pw is a duplicate and the level stays 2. User and
// password are stored in lower case.
int configAddLogin(const char* level, const char* user, const char* password, int* duplicate,
                   GateConfig* cfg) {
    if (duplicate) *duplicate = 0;
    if (!level || !cfg) return -1;
    std::string luser;
    if (user) {
        luser = user;
        for (auto& c : luser) c = char(tolower((unsigned char)c));
    }
    for (int i = 0; i < cfg->login_nb; ++i) {
        const LoginItem& l = cfg->logins[i];
        if ((!l.user && !user) || (l.user && user && luser == l.user)) {
            if (duplicate) *duplicate = 1;
            return 0;
        }
    }
    if (!ensureList(cfg->logins, cfg->login_cap, cfg->max_login)) {
        allocFailed("configAddLogin");
        return -1;
    }
    if (cfg->login_nb >= cfg->login_cap) return -1;
    long lv = atol(level);
    // A level above 32767 is cut to fit the int16_t field. A password without a user is dropped,
    // as the file has no form for it.
    LoginItem l{int16_t(clampLong(lv, 0, 32767)), user ? lowerDup(user) : nullptr,
                user && password ? lowerDup(password) : nullptr};
    if ((user && !l.user) || (user && password && !l.password)) {
        free(l.user);
        free(l.password);
        allocFailed("configAddLogin");
        return -1;
    }
    cfg->logins[cfg->login_nb++] = l;
    return 0;
}

int configRemLogin(const char* level, const char* user, const char* password, GateConfig* cfg) {
    if (!level || !cfg || !cfg->logins) return -1;
    // The parts are compared as one text, so they must match together: 2/ann does not remove a
    // login stored with a password. Stored names are in lower case, so user and password have to
    // be passed that way, and the level as a plain number, 2 and not 02.
    std::string want = level;
    if (user) {
        want += std::string("/") + user;
        if (password) want += std::string("/") + password;
    }
    for (int i = 0; i < cfg->login_nb; ++i) {
        LoginItem& l = cfg->logins[i];
        if (loginText(l.level, l.user, l.password) != want) continue;
        free(l.user);
        free(l.password);
        removeAt(cfg->logins, cfg->login_nb, i);
        return 0;
    }
    return -1;
}

// The first value of a name wins: adding the name again reports a duplicate and returns 0 without
// changing the value, so a new value needs configRemVariable first. Case counts in names.
int configAddVariable(const char* name, const char* value, int* duplicate, GateConfig* cfg) {
    if (duplicate) *duplicate = 0;
    if (!name || !cfg) return -1;
    for (int i = 0; i < cfg->variable_nb; ++i)
        if (strcmp(cfg->variables[i].name, name) == 0) {
            if (duplicate) *duplicate = 1;
            return 0;
        }
    if (!ensureList(cfg->variables, cfg->variable_cap, cfg->max_variable)) {
        allocFailed("configAddVariable");
        return -1;
    }
    if (cfg->variable_nb >= cfg->variable_cap) return -1;
    VariableItem v{strdup(name), dupText(value)};
    if (!v.name || (value && !v.value)) {
        free(v.name);
        free(v.value);
        allocFailed("configAddVariable");
        return -1;
    }
    cfg->variables[cfg->variable_nb++] = v;
    return 0;
}

// A null value removes the variable whatever it holds. Otherwise the stored value must be equal,
// and a variable stored without a value does not match even an empty text.
int configRemVariable(const char* name, const char* value, GateConfig* cfg) {
    if (!name || !cfg || !cfg->variables) return -1;
    for (int i = 0; i < cfg->variable_nb; ++i) {
        VariableItem& v = cfg->variables[i];
        if (strcmp(v.name, name) != 0) continue;
        if (value && (!v.value || strcmp(v.value, value) != 0)) continue;
        free(v.name);
        free(v.value);
        removeAt(cfg->variables, cfg->variable_nb, i);
        return 0;
    }
    return -1;
}
