// The supervisor's administration procedures and their row functions.
#include "gateapisup.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "confmime.h"
#include "gatetplsup.h"
#include "gateway.h"
#include "parsearg.h"
#include "systlog.h"

// Stands in for a stored password in every row sent out, so the real text stays in memory. The
// update procedures read it back as "unchanged": a form posted as it was shown keeps the password
// instead of storing eight asterisks.
const char* const SUPV_PASSWORD_MASK = "********";

int16_t gSupvGatewayNb = 0;
// One slot per entry of the shared table, filled by gateSupvMdkGetGatewayList. The procedures here
// follow one pattern: a call fills these globals and returns the number of rows, then the row
// function reads them for gSupvRowIndex. Another call in between changes what the remaining rows
// show.
SupvGatewayRecord gSupvGatewayList[IPCS_TABLE_ENTRIES];
SupvGlobalStats gSupvGlobalStats;
// Scratch copy of one application's configuration file. It stays loaded between calls, so a later
// procedure may show it without reading the file again; whoever reloads it frees the previous
// content first.
GateConfig gSupvWorkConfig;
// Points to gSupvWorkConfig or to the running gGateConfig and owns nothing. It is null until a
// procedure picks a record, so each reader tests it.
GateConfig* gSupvListConfig = nullptr;
char gSupvStatus[16] = "";
char gSupvMode[4] = "";
char gSupvConfPath[101] = "";
// Set by gateSupvMdkRestart from its mode word; 1 is also the value at startup.
int gGateStartAlone = 1;

namespace {

const char* const kSrc = "gateapisup";
const char* const kSupvConf = "mdkadmin.cnf";
const char* const kMimeFile = "mime.types";
const char* const kSuperv = "-superv-";
const char* const kTimer = "-timer-";
constexpr int kDbNone = CONF_DB_NONE;
// Used for the level-0 and level-1 logins when the supervisor has none stored.
const char* const kAdminUser = "admin";
const char* const kGuestUser = "guest";

// Kept apart from gSupvGatewayNb, the answer of the counting procedure, so that asking for a
// number does not change the bound of a list still being fetched.
int16_t gSupvListCount = 0;  // gateway list records of the last mdk_get_gateway_list

// The configuration services find a relative name from the working directory first: inside
// MDK_HOME/conf both of their places are the same, and nothing outside it is reached.
class ConfDir {
public:
    // The current directory is held open as a descriptor before the change. The working directory
    // belongs to the whole process: while the object lives, every relative path opened anywhere in
    // it resolves under conf, so keep its scope short. O_CLOEXEC keeps the descriptor out of
    // programs started by exec.
    ConfDir() {
        saved_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        std::string conf = std::string(gGateMdkHome) + "/conf";
        ok_ = chdir(conf.c_str()) == 0;
        if (!ok_) printSysErr(stderr, kSrc, "ConfDir", __LINE__, "cannot enter the conf directory");
    }
    // Going back through the descriptor works even if the directory was renamed in the meantime,
    // which a saved path would not survive.
    ~ConfDir() {
        if (saved_ >= 0) {
            if (fchdir(saved_) != 0) printSysErr(stderr, kSrc, "ConfDir", __LINE__, "cannot go back to the directory");
            close(saved_);
        }
    }
    // False when the directory could not be entered: nothing may be read or written then.
    bool ok() const { return ok_; }
    // A copy would close the same descriptor a second time and change the directory back twice.
    ConfDir(const ConfDir&) = delete;
    ConfDir& operator=(const ConfDir&) = delete;

private:
    int saved_ = -1;
    bool ok_ = false;
};

// Absent and empty parameters count the same wherever this is used; code that must tell them apart
// tests the pointer itself.
bool present(const char* s) { return s && *s; }
bool is(const char* s, const char* word) { return s && strcmp(s, word) == 0; }

// Words longer than 15 characters are cut to fit the buffer; the longest one used here,
// TOOMUCHEXT, has 10.
void status(const char* word) { snprintf(gSupvStatus, sizeof gSupvStatus, "%s", word); }
// Answers a status word: the status row is fetched.
int16_t answer(const char* word) {
    status(word);
    return 1;
}

void logLine(const char* fn, long line, const std::string& msg) { printErr(stderr, kSrc, fn, line, msg.c_str()); }

// A word of a table, looked up in lower case; fallback when absent or unknown.
int16_t word(const ParsWord* table, int count, const char* text, int16_t fallback) {
    // The copy in low is cut at 63 characters, so longer text can match only by its beginning. As
    // the text is lowered first, the table's words have to be in lower case to be found.
    if (!present(text)) return fallback;
    char low[64];
    snprintf(low, sizeof low, "%s", text);
    for (char* p = low; *p; ++p) *p = char(tolower(static_cast<unsigned char>(*p)));
    int16_t code = fallback;
    if (parsValueSearch(table, count, low, &code) != 0) return fallback;
    return code;
}

// The fallback stands for a null text alone. An empty or non-numeric text goes through strtol and
// gives 0, so callers for which 0 has a meaning test present() first.
long number(const char* text, long fallback) {
    if (!text) return fallback;
    return strtol(text, nullptr, 10);
}

struct DbType {
    const char* word;
    int code;
    const char* program;
};
// The codes must agree with dbWord below, which turns them back into words, and program is the
// binary recorded for a new application of that type.
const DbType kDbTypes[] = {{"DB2", 1, "mdkgate_d"},    {"INFORMIX", 2, "mdkgate_i"}, {"ORACLE", 3, "mdkgate_o"},
                           {"SQL-SERVER", 4, "mdkgate_m"}, {"SYBASE", 5, "mdkgate_s"}, {"ODBC", 6, "mdkgate_c"}};
const DbType kNoDb = {"", kDbNone, "mdkgate"};

// The comparison is exact, so "oracle" in lower case is not found. Null, empty and unknown words
// give kNoDb, hence the program mdkgate. The reference is to static data and stays valid.
const DbType& dbType(const char* text) {
    for (const auto& t : kDbTypes)
        if (is(text, t.word)) return t;
    return kNoDb;
}

int kindOf(const char* name) { return is(name, kSuperv) ? CONF_KIND_SUPERVISOR : CONF_KIND_APPLICATION; }

// The ConfDir must outlive the call, since the relative file name is resolved while it runs; its
// destructor restores the directory on each return. A -1 may mean that the directory could not be
// entered and nothing was read.
int load(const char* file, int kind, int type, int free_on_failure, GateConfig* cfg) {
    ConfDir here;
    if (!here.ok()) return -1;
    return configParamLoad(gGateMdkHome, file, kind, type, free_on_failure, cfg);
}

int save(const char* file, int kind, int type, int* create, GateConfig* cfg) {
    ConfDir here;
    if (!here.ok()) return -1;
    int existing = 0;
    // Callers with no interest in the create flag pass null and get a local 0.
    // gateSupvMdkAddApplication passes its own, because it reads the value again after the call.
    return configParamSave(gGateMdkHome, file, kind, type, create ? create : &existing, cfg);
}

int saveSupervisor() { return save(kSupvConf, CONF_KIND_SUPERVISOR, kDbNone, nullptr, &gGateConfig); }

// Reloads the work record from file for an application; -1 when the load failed.
int reloadWork(const char* file, int type) {
    // The previous content is released before loading, otherwise its lists would be lost. After a
    // failure the earlier configuration is gone, so callers must stop rather than show the work
    // record.
    configParamFree(&gSupvWorkConfig);
    return load(file, CONF_KIND_APPLICATION, type, 1, &gSupvWorkConfig);
}

// A null source empties the destination, so a parameter left out clears its field. Callers that
// want to keep the old value test before calling. Longer text is cut to the field's size.
void copyText(char* to, size_t size, const char* from) { snprintf(to, size, "%s", from ? from : ""); }

const char* transWords(uint16_t mask) {
    // The index is a bit mask: 1 is SELECT, 2 is MODIFY and 4 is PROC. For example 5 = 4 + 1 gives
    // "PROC,SELECT". The mask with 7 keeps the index inside the table whatever the file held.
    static const char* const words[8] = {"NO",          "SELECT",     "MODIFY",      "MODIFY,SELECT",
                                         "PROC",        "PROC,SELECT", "MODIFY,PROC", "MODIFY,PROC,SELECT"};
    return words[mask & 7];
}

const char* boolWord(int32_t v) { return v ? "TRUE" : "FALSE"; }

void putStr(char** row, int slot, const char* text) { gateSupvRowPut(row, slot, text ? text : ""); }

const char* masked(const char* password) { return present(password) ? SUPV_PASSWORD_MASK : ""; }

// 1 when the texts of the given positions are all safe.
bool textsSafe(const char* const* p, std::initializer_list<int> slots) {
    for (int s : slots)
        if (!gateSupvTextSafe(p[s])) return false;
    return true;
}

}  // namespace

// Accepts a relative path made of letters, digits, dot, underscore, hyphen and slash, of 255
// characters at most. Callers run it before the name reaches load or save, because ConfDir alone
// does not stop a name from climbing out with "..".
int gateSupvConfNameSafe(const char* name) {
    if (!present(name) || name[0] == '/' || strlen(name) > 255) return 0;
    for (const char* c = name; *c; ++c)
        if (!isalnum(static_cast<unsigned char>(*c)) && !strchr("._-/", *c)) return 0;
    std::string s(name);
    size_t start = 0;
    // Checks the parts between slashes one at a time. "app/sales.cnf" gives "app" and "sales.cnf"
    // and passes; "app/../x" stops at "..", and "app//x" or "app/" stop at an empty part.
    for (;;) {
        size_t slash = s.find('/', start);
        std::string part = s.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return 0;
        if (slash == std::string::npos) return 1;
        start = slash + 1;
    }
}

int gateSupvTextSafe(const char* text) {
    if (!text) return 1;
    // Reads the bytes as unsigned so that accented or UTF-8 characters, 0x80 and above, are not
    // taken for negative values below 0x20. Tab, newline and carriage return are refused too: a
    // newline in a value would start a new line in the configuration file.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
        if (*c < 0x20 || *c == 0x7f) return 0;
    return 1;
}

// Puts the procedures back to their state before any call. The list pointer is cleared along with
// the work record it may point to, and both counts go to 0 so that a late row call finds nothing
// to show.
void gateSupvStateFree() {
    configParamFree(&gSupvWorkConfig);
    gSupvWorkConfig = GateConfig{};
    gSupvListConfig = nullptr;
    gSupvStatus[0] = gSupvMode[0] = gSupvConfPath[0] = '\0';
    gSupvGatewayNb = 0;
    gSupvListCount = 0;
}

// ---- queries of the shared table ----

namespace {

// Each criterion has a value that matches everything: kind -1, a null name, a negative pid. Free
// slots are refused first, so their leftover contents are not counted. The name comparison is
// bounded by the field, which works even if the shared name fills it without a terminator.
bool entryMatches(const GatewayTableEntry& e, int kind, const char* name, int pid) {
    if (e.state == IPCS_STATE_FREE) return false;
    if (kind != -1 && e.kind != kind) return false;
    if (pid >= 0 && e.pid != pid) return false;
    if (name && strncmp(e.name, name, sizeof e.name) != 0) return false;
    return true;
}

}  // namespace

// Returns 0 both when nothing matches and when the shared table is missing or cannot be locked;
// the caller cannot tell these apart.
int16_t ipcsGetGatewayNb(int kind, const char* name) {
    if (!gIpcsPtrShM || ipcsTableLock() != 0) return 0;
    int16_t n = 0;
    for (const auto& e : gIpcsPtrShM->entries)
        if (entryMatches(e, kind, name, -1)) ++n;
    ipcsTableUnlock();
    return n;
}

// Copies the matching entries under the lock, so that sorting and row output later work on a
// stable snapshot and not on memory other processes change. The caller's array needs room for as
// many records as the table has entries. The result is in table order.
int16_t ipcsGetGatewayList(SupvGatewayRecord* list, int kind, const char* name, int pid) {
    if (!gIpcsPtrShM || ipcsTableLock() != 0) return 0;
    int16_t n = 0;
    for (const auto& e : gIpcsPtrShM->entries) {
        if (!entryMatches(e, kind, name, pid)) continue;
        SupvGatewayRecord& r = list[n++];
        r.kind = e.kind;
        r.state = e.state;
        memcpy(r.name, e.name, sizeof r.name);
        // Forces a terminator, because the later strcmp and row output read the name as an
        // ordinary string.
        r.name[sizeof r.name - 1] = '\0';
        r.pid = e.pid;
        r.start_time = e.start_time;
        r.cgi_timeout = e.cgi_timeout;
        r.max_context = e.max_context;
        r.context_nb = e.context_nb;
        r.context_max = e.context_max;
        r.queued_nb = e.queued_nb;
        r.queued_max = e.queued_max;
        r.request_nb = e.request_nb;
        r.elapsed_total = e.elapsed_total;
        r.bytes_mb = e.bytes_mb;
        r.bytes_rest = e.bytes_rest;
        r.context_created = e.context_created;
        r.context_time = e.context_time;
        r.db_type = e.db_type;
    }
    ipcsTableUnlock();
    return n;
}

// The copy is zeroed before anything can fail, so a missing table or a refused lock yields zeros
// and not the figures of the previous call.
int ipcsGetGlobalStats(SupvGlobalStats* copy) {
    *copy = SupvGlobalStats{};
    if (!gIpcsPtrShM || ipcsTableLock() != 0) return -1;
    copy->cgi_seq = gIpcsPtrShM->header.cgi_seq;
    copy->out_nb = gIpcsPtrShM->header.out_nb;
    copy->out_max = gIpcsPtrShM->header.out_max;
    ipcsTableUnlock();
    return 0;
}

// ---- processes, gateways and statistics ----

int16_t gateSupvMdkRestart(const char* mode) {
    // An absent or unknown mode gives 0, which clears gGateStartAlone; the word whose code is 1
    // sets it.
    int16_t m = word(gSupvStartWords, gSupvStartWordsNb, mode, 0);
    ipcsProcessStop(1, -1, nullptr, -1, 0);
    gGateGatewayState = IPCS_STATE_STARTING;
    gGateStartAlone = m == 1 ? 1 : 0;
    return 0;
}

int16_t gateSupvMdkStop(const char* mode) {
    ipcsProcessStop(word(gSupvStopWords, gSupvStopWordsNb, mode, 0), IPCS_KIND_GATEWAY, nullptr, -1, 0);
    return 0;
}

// Starts either the timer, for which name and program are ignored, or a gateway. An absent or
// unknown kind counts as a gateway.
int16_t gateSupvMdkStartProcess(const char* kind, const char* name, const char* program) {
    int16_t k = word(gSupvKindWords, gSupvKindWordsNb, kind, IPCS_KIND_GATEWAY);
    if (k == IPCS_KIND_TIMER) {
        ipcsProcessStart(gGateMdkHome, "bin", "mdktimer", nullptr);
    } else if (k == IPCS_KIND_GATEWAY && present(name) && present(program)) {
        for (int i = 0; i < gGateConfig.application_nb; ++i) {
            const ApplicationItem& a = gGateConfig.applications[i];
            // Name and binary must both match an application of the supervisor's configuration,
            // and what is started comes from that item, not from the request. A pair that is not
            // listed starts nothing, and the procedure still returns 0. The break limits one
            // request to one process, even if the pair is listed twice.
            if (is(a.appli_name, name) && is(a.binary, program)) {
                ipcsProcessStart(gGateMdkHome, "bin", a.binary, a.conf_file);
                break;
            }
        }
    }
    return 0;
}

int16_t gateSupvMdkStopProcess(const char* mode, const char* kind, const char* name, const char* pid) {
    int16_t m = word(gSupvStopWords, gSupvStopWordsNb, mode, 0);
    int16_t k = word(gSupvKindWords, gSupvKindWordsNb, kind, -1);
    // An empty pid must become -1; passed to number() it would give 0. Values beyond int are also
    // turned into -1, before the narrowing cast could change them into some other process number.
    long p = present(pid) ? number(pid, -1) : -1;
    if (p < 0 || p > INT_MAX) p = -1;
    ipcsProcessStop(m, k, present(name) ? name : nullptr, int(p), 0);
    return 0;
}

int16_t gateSupvMdkGetGatewayNb(const char* kind, const char* name) {
    int16_t k = word(gSupvKindWords, gSupvKindWordsNb, kind, -1);
    gSupvGatewayNb = ipcsGetGatewayNb(k, present(name) ? name : nullptr);
    return 1;
}

void gateSupvMdkGatewayNbRow(char** row) { gateSupvRowPutNum(row, 0, gSupvGatewayNb); }

// Orders by kind, then name, then pid, and returns 0 only when all three are equal. The pid keeps
// several processes of one application in a steady order from one display to the next.
int gateSupvGatewayCompare(const SupvGatewayRecord& a, const SupvGatewayRecord& b) {
    if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
    int c = strcmp(a.name, b.name);
    if (c != 0) return c;
    if (a.pid != b.pid) return a.pid < b.pid ? -1 : 1;
    return 0;
}

// Busiest first: a record with 12 contexts comes before one with 3. Equal counts fall back to the
// order by kind, name and pid.
int gateSupvGatewayContextCompare(const SupvGatewayRecord& a, const SupvGatewayRecord& b) {
    if (a.context_nb != b.context_nb) return a.context_nb > b.context_nb ? -1 : 1;
    return gateSupvGatewayCompare(a, b);
}

int16_t gateSupvMdkGetGatewayList(const char* kind, const char* name, const char* pid, const char* order) {
    int16_t k = word(gSupvKindWords, gSupvKindWordsNb, kind, -1);
    long p = present(pid) ? number(pid, -1) : -1;
    if (p < 0 || p > INT_MAX) p = -1;
    int16_t o = word(gSupvSortWords, gSupvSortWordsNb, order, 0);
    gSupvListCount = ipcsGetGatewayList(gSupvGatewayList, k, present(name) ? name : nullptr, int(p));
    // Sorts just the part filled by this call; the slots after it still hold records of earlier
    // lists. Order code 1 keeps the table order, 2 sorts by contexts, and any other value,
    // including an absent word, sorts by kind, name and pid.
    SupvGatewayRecord* end = gSupvGatewayList + gSupvListCount;
    if (o == 2)
        std::sort(gSupvGatewayList, end, [](const auto& a, const auto& b) { return gateSupvGatewayContextCompare(a, b) < 0; });
    else if (o != 1)
        std::sort(gSupvGatewayList, end, [](const auto& a, const auto& b) { return gateSupvGatewayCompare(a, b) < 0; });
    return gSupvListCount;
}

namespace {

const char* kindLetter(int32_t k) { return k == 0 ? "S" : k == 1 ? "T" : k == 2 ? "G" : "?"; }

const char* stateWord(int32_t s) {
    switch (s) {
    case 1: return "WAIT";
    case 2: return "BUSY";
    case 3: return "STARTING";
    case 4: return "DOWN";
    case 10: return "DISC";
    default: return "?";
    }
}

// The reverse of dbType: codes 1 to 6 must follow kDbTypes, so a new database type needs an entry
// in both places.
const char* dbWord(int32_t t) {
    switch (t) {
    case 1: return "DB2";
    case 2: return "INFORMIX";
    case 3: return "ORACLE";
    case 4: return "SQL-SERVER";
    case 5: return "SYBASE";
    case 6: return "ODBC";
    case 99: return "-";
    default: return "?";
    }
}

}  // namespace

void gateSupvMdkGatewayListRow(char** row) {
    // The bound is the count of the last list call; past it the array holds old records. Output
    // begins at slot 4, and the slots before it and from 10 to 14 are not written here.
    if (gSupvRowIndex < 0 || gSupvRowIndex >= gSupvListCount) return;
    const SupvGatewayRecord& r = gSupvGatewayList[gSupvRowIndex];
    putStr(row, 4, kindLetter(r.kind));
    putStr(row, 5, stateWord(r.state));
    putStr(row, 6, r.name);
    gateSupvRowPutNum(row, 7, r.pid);
    putStr(row, 8, dbWord(r.db_type));
    gateSupvRowPutNum(row, 9, r.start_time);
    // A timeout that is zero or negative is shown as an empty cell, not as a number.
    if (r.cgi_timeout > 0) gateSupvRowPutNum(row, 15, r.cgi_timeout);
    else putStr(row, 15, "");
    gateSupvRowPutNum(row, 16, r.max_context);
    gateSupvRowPutNum(row, 17, r.context_nb);
    gateSupvRowPutNum(row, 18, r.context_max);
    // A queue length below zero is shown as 0, so the page does not display a negative count.
    gateSupvRowPutNum(row, 19, r.queued_nb < 0 ? 0 : r.queued_nb);
    gateSupvRowPutNum(row, 20, r.queued_max);
    gateSupvRowPutNum(row, 21, r.request_nb);
    gateSupvRowPutNum(row, 22, r.elapsed_total);
    gateSupvRowPutNum(row, 23, r.bytes_mb);
    gateSupvRowPutNum(row, 24, r.bytes_rest);
    gateSupvRowPutNum(row, 25, r.context_created);
    gateSupvRowPutNum(row, 26, r.context_time);
}

int16_t gateSupvMdkGetGlobalStats() {
    // The result is not needed: on failure the record is all zeros, and the one row is still
    // announced and shows them.
    ipcsGetGlobalStats(&gSupvGlobalStats);
    return 1;
}

void gateSupvMdkGlobalStatsRow(char** row) {
    gateSupvRowPutNum(row, 0, gSupvGlobalStats.cgi_seq);
    putStr(row, 1, "0");
    gateSupvRowPutNum(row, 2, gSupvGlobalStats.out_nb < 0 ? 0 : gSupvGlobalStats.out_nb);
    gateSupvRowPutNum(row, 3, gSupvGlobalStats.out_max);
}

int16_t gateSupvMdkResetStats() {
    ipcsStatsReinit();
    return 0;
}

int16_t gateSupvMdkGetConfAppliList() { return gGateConfig.application_nb; }

void gateSupvMdkConfAppliRow(char** row) {
    // The array is tested as well as the count, since the configuration may hold no application
    // list at all.
    if (gSupvRowIndex >= gGateConfig.application_nb || !gGateConfig.applications) return;
    const ApplicationItem& a = gGateConfig.applications[gSupvRowIndex];
    putStr(row, 0, a.appli_name);
    putStr(row, 1, a.conf_file);
    putStr(row, 2, a.binary);
    gateSupvRowPutNum(row, 3, a.init_inst);
}

// ---- application configuration ----

namespace {

// One column of the parameters row with its default, minimum and maximum as text. A null means
// there is no such limit, and the column is then not written. Column 17, for example, gives 60, 5
// or 3600 for the DFL, MIN and MAX modes.
struct Limits {
    int col;
    const char* dfl;
    const char* min;
    const char* max;
};
const Limits kLimits[] = {
    {4, nullptr, nullptr, "126"},      {5, "/cgi-bin/mdkcgi22.exe", nullptr, nullptr},
    {7, "16", "1", "126"},             {8, "1", "1", "16"},
    {9, "16", "1", "126"},             {11, "256", "16", "2048"},
    {12, "64", "0", "512"},            {17, "60", "5", "3600"},
    {18, "1800", "60", "864000"},      {19, "300", "60", "864000"},
    {20, "1800", "20", "864000"},      {21, "32", "3", "1024"},
    {22, "64", "1", "512"},            {23, "1", "1", "512"},
    {24, "1", "1", "512"},             {25, "10", "3", "512"},
    {26, "128", "64", "1024"},         {27, "4", "1", "128"},
    {28, "2", "1", "16"},              {29, "200", "20", "200000"},
    {30, "100", "1", nullptr},         {31, "5", "1", "200"},
    {32, "32", "1", "128"},            {33, "5000", "100", "100000"},
    {34, "100000", "1000", "10000000"}, {35, "0", "0", "100"},
    {36, "NO", nullptr, nullptr},      {37, "NO", nullptr, nullptr},
    {38, "TRUE", nullptr, nullptr},    {40, "TRUE", nullptr, nullptr},
    {43, "FALSE", nullptr, nullptr},   {44, "0", "0", "864000"},
    {45, "60", "1", "172800"},
};

void limitsRow(char** row, int which) {
    for (const auto& l : kLimits) {
        const char* t = which == 0 ? l.dfl : which == 1 ? l.min : l.max;
        if (t) putStr(row, l.col, t);
    }
    // These two defaults depend on gGateMdkHome, known only at run time, so they cannot stand in
    // the constant table. They have no minimum or maximum.
    if (which == 0) {
        std::string home = gGateMdkHome;
        putStr(row, 6, (home + "/tmp").c_str());
        putStr(row, 10, (home + "/tmpl").c_str());
    }
}

// Writes columns 4 to 45 of one configuration. Column n corresponds to parameter n - 1 of
// gateSupvMdkUpdAppParams: the CGI timeout is column 17 here and p[16] there. The two layouts must
// move together.
void valuesRow(char** row, const GateConfig& c) {
    int16_t inst = 0;
    // The number of instances is not part of the application's own record: it is looked up in the
    // supervisor's configuration by application name and by the path kept in gSupvConfPath. A
    // failed lookup shows 0.
    if (configInstNb(c.application, gSupvConfPath, &inst, &gGateConfig) != 0) inst = 0;
    gateSupvRowPutNum(row, 4, inst);
    putStr(row, 5, c.cgi_name);
    putStr(row, 6, c.tmp_dir);
    gateSupvRowPutNum(row, 7, c.max_gateway);
    gateSupvRowPutNum(row, 8, c.max_timer);
    gateSupvRowPutNum(row, 9, c.max_application);
    putStr(row, 10, c.template_dir);
    gateSupvRowPutNum(row, 11, c.max_template);
    gateSupvRowPutNum(row, 12, c.max_login);
    putStr(row, 13, c.db_user);
    putStr(row, 14, masked(c.db_password));
    putStr(row, 15, c.db_name);
    putStr(row, 16, c.db_server);
    // The order of this array is the order of the columns. Its 19 values fill 17 to 35, and the
    // next column, 36, is written by hand below; inserting or removing a value shifts all those
    // after it.
    const long nums[] = {c.cgi_timeout,    c.user_timeout,   c.user_timeout_min, c.cursor_timeout, c.max_context,
                         c.max_file,       c.min_connection, c.max_connection,   c.max_cursor,     c.max_variable,
                         c.max_file_in_context, c.max_cur_in_context, c.max_iteration, c.max_row_return,
                         c.row_array_size, c.max_param_nb,   c.max_row_size,     c.max_long_row_size,
                         c.percent_select_long};
    int col = 17;
    for (long v : nums) gateSupvRowPutNum(row, col++, v);
    putStr(row, 36, transWords(c.begin_trans));
    putStr(row, 37, transWords(c.use_trans));
    putStr(row, 38, boolWord(c.end_user));
    putStr(row, 39, c.error_msg);
    putStr(row, 40, boolWord(c.default_footer));
    putStr(row, 41, c.page_footer);
    putStr(row, 42, c.application_home_url);
    putStr(row, 43, boolWord(c.check_ip_address));
    gateSupvRowPutNum(row, 44, c.db_reconnect_delay);
    gateSupvRowPutNum(row, 45, c.db_reconnect_period);
}

}  // namespace

// Chooses what gateSupvMdkAppParamsRow will show. A return of 0 means no row: a missing name or
// file, the timer, or a refused file name. Otherwise one row is announced, even after a failed
// load, because the row carries the status word.
int16_t gateSupvMdkGetAppParams(const char* const* p) {
    status("");
    if (!p[2] || !p[0] || is(p[0], kTimer)) return 0;
    if (!gateSupvConfNameSafe(p[2])) {
        logLine("gateSupvMdkGetAppParams", __LINE__, "configuration file name refused: not under the conf directory");
        return 0;
    }
    snprintf(gSupvMode, sizeof gSupvMode, "%.3s", p[3] ? p[3] : "");
    snprintf(gSupvConfPath, sizeof gSupvConfPath, "%.100s", p[2]);
    int kind = kindOf(p[0]);
    if (is(gSupvMode, "VAL")) {
        // The pointer is set before loading, so the row shows the work record whatever the load
        // returns; "LOAD" in the status column tells the page not to rely on the values.
        gSupvListConfig = &gSupvWorkConfig;
        configParamFree(&gSupvWorkConfig);
        if (load(p[2], kind, dbType(p[1]).code, 0, &gSupvWorkConfig) != 0) status("LOAD");
        else if (kind == CONF_KIND_APPLICATION && strcmp(gSupvWorkConfig.application, p[0]) != 0)
            snprintf(gSupvWorkConfig.application, sizeof gSupvWorkConfig.application, "%.32s", p[0]);
    } else if (is(gSupvMode, "VAN")) {
        // VAN shows values without reading the file: the mode becomes VAL and the row is taken
        // from the record gSupvListConfig already points to.
        snprintf(gSupvMode, sizeof gSupvMode, "VAL");
    }
    return 1;
}

void gateSupvMdkAppParamsRow(char** row) {
    if (is(gSupvMode, "DFL")) limitsRow(row, 0);
    else if (is(gSupvMode, "MIN")) limitsRow(row, 1);
    else if (is(gSupvMode, "MAX")) limitsRow(row, 2);
    else if (is(gSupvMode, "VAL") && gSupvListConfig) valuesRow(row, *gSupvListConfig);
    putStr(row, 46, gSupvStatus);
}

namespace {

// The stored login of a level: its user name and password, null when none.
const LoginItem* storedLogin(int level) {
    // Takes the first login of that level that has a user name. The pointer goes into the login
    // array of gGateConfig and is dead once loginsFree has run or the array has been rebuilt.
    for (int i = 0; i < gGateConfig.login_nb; ++i)
        if (gGateConfig.logins[i].level == level && gGateConfig.logins[i].user) return &gGateConfig.logins[i];
    return nullptr;
}

// Frees the texts before the array that holds their pointers, then sets count and capacity to 0 so
// that configAddLogin starts from an empty list and does not write into freed memory.
void loginsFree(GateConfig& c) {
    for (int i = 0; i < c.login_nb; ++i) {
        free(c.logins[i].user);
        free(c.logins[i].password);
    }
    free(c.logins);
    c.logins = nullptr;
    c.login_nb = 0;
    c.login_cap = 0;
}

// A password parameter: the mask or an absent one keeps the stored value.
std::string passwordOf(const char* given, const LoginItem* stored, size_t width, bool* has) {
    if (present(given) && strcmp(given, SUPV_PASSWORD_MASK) != 0) {
        *has = true;
        // A new password is cut to width characters. The has flag separates "no password" from an
        // empty string, which the returned text alone cannot do.
        return std::string(given).substr(0, width);
    }
    *has = stored && stored->password;
    return *has ? std::string(stored->password) : std::string();
}

int16_t updSupervisor(const char* const* p) {
    GateConfig& g = gGateConfig;
    const LoginItem* admin = storedLogin(0);
    const LoginItem* guest = storedLogin(1);
    // Names and passwords are copied into strings first because admin and guest point into the
    // list that loginsFree destroys further down. Reading them after that would read freed memory.
    std::string adminUser = admin ? admin->user : kAdminUser;
    std::string guestUser = guest ? guest->user : kGuestUser;
    bool hasAdmin = false, hasGuest = false;
    std::string adminPass = passwordOf(p[45], admin, 49, &hasAdmin);
    // A guest password parameter left out means no password; the mask keeps the stored one.
    std::string guestPass = is(p[46], SUPV_PASSWORD_MASK) || present(p[46]) ? passwordOf(p[46], guest, 256, &hasGuest)
                                                                             : std::string();
    // Checked before anything in the running configuration is touched, so this refusal leaves the
    // supervisor as it was.
    if (!hasAdmin) {
        logLine("gateSupvMdkUpdAppParams", __LINE__, "An administrator password is needed: none given and none stored");
        return 0;
    }
    // The flag was worked out by the caller in the work record. The three texts below are taken
    // over only when given; an empty parameter keeps the current value, unlike for an application,
    // where it clears the field.
    g.check_ip_address = gSupvWorkConfig.check_ip_address;
    if (present(p[4])) copyText(g.cgi_name, sizeof g.cgi_name, p[4]);
    if (present(p[5])) copyText(g.tmp_dir, sizeof g.tmp_dir, p[5]);
    if (present(p[41])) copyText(g.application_home_url, sizeof g.application_home_url, p[41]);
    g.max_gateway = int16_t(number(p[6], 16));
    g.max_timer = int16_t(number(p[7], 1));
    g.max_application = int16_t(number(p[8], 16));
    // The list is rebuilt with exactly two logins, the administrator at level 0 and the guest at
    // level 1, and any others are dropped. A count other than 2 afterwards ends the update before
    // the file is written.
    loginsFree(g);
    if (configAddLogin("0", adminUser.c_str(), adminPass.c_str(), nullptr, &g) != 0) return 0;
    if (configAddLogin("1", guestUser.c_str(), hasGuest ? guestPass.c_str() : nullptr, nullptr, &g) != 0) return 0;
    if (g.login_nb != 2) return 0;
    return saveSupervisor() == 0 ? 1 : 0;
}

// Overwrites the loaded work record with the form's parameters. Absent texts become empty and
// absent numbers take the defaults listed here, which repeat those of kLimits and newApplication;
// change the three together.
void updApplication(const char* const* p, GateConfig& w) {
    copyText(w.template_dir, sizeof w.template_dir, p[9]);
    copyText(w.db_user, sizeof w.db_user, p[12]);
    // The mask leaves the password just read from the file in place, which is why the caller loads
    // the file before applying the parameters. An absent or empty parameter clears it.
    if (!is(p[13], SUPV_PASSWORD_MASK)) copyText(w.db_password, sizeof w.db_password, p[13]);
    copyText(w.db_name, sizeof w.db_name, p[14]);
    copyText(w.db_server, sizeof w.db_server, p[15]);
    copyText(w.error_msg, sizeof w.error_msg, p[38]);
    copyText(w.page_footer, sizeof w.page_footer, p[40]);
    w.max_template = int16_t(number(p[10], 256));
    w.max_login = int16_t(number(p[11], 64));
    w.cgi_timeout = int16_t(number(p[16], 60));
    w.user_timeout = int32_t(number(p[17], 1800));
    w.user_timeout_min = int32_t(number(p[18], 300));
    w.cursor_timeout = int32_t(number(p[19], 1800));
    w.max_context = int16_t(number(p[20], 32));
    w.max_file = int16_t(number(p[21], 64));
    w.min_connection = int16_t(number(p[22], 1));
    w.max_connection = int16_t(number(p[23], 1));
    w.max_cursor = int16_t(number(p[24], 10));
    w.max_variable = int16_t(number(p[25], 128));
    w.max_file_in_context = int16_t(number(p[26], 4));
    w.max_cur_in_context = int16_t(number(p[27], 2));
    w.max_iteration = int32_t(number(p[28], 200));
    w.max_row_return = int32_t(number(p[29], 100));
    w.row_array_size = int16_t(number(p[30], 5));
    w.max_param_nb = int16_t(number(p[31], 32));
    w.max_row_size = int32_t(number(p[32], 5000));
    w.max_long_row_size = int32_t(number(p[33], 100000));
    w.percent_select_long = int16_t(number(p[34], 0));
    // The parameter is the numeric bit mask of transWords, not its words: "3" means MODIFY,SELECT.
    // Bits above the third are dropped.
    w.begin_trans = uint16_t(number(p[35], 0) & 7);
    w.use_trans = uint16_t(number(p[36], 0) & 7);
    // These two flags are on unless the text begins with FALSE, so a missing parameter means on.
    // The IP address check set in gateSupvMdkUpdAppParams works the other way: missing means off.
    w.end_user = p[37] && strncmp(p[37], "FALSE", 5) == 0 ? 0 : 1;
    w.default_footer = p[39] && strncmp(p[39], "FALSE", 5) == 0 ? 0 : 1;
    w.db_reconnect_delay = int32_t(number(p[43], 0));
    w.db_reconnect_period = int32_t(number(p[44], 60));
}

}  // namespace

// Returns 1 when the update was accepted and 0 when it was refused or could not be saved. The
// supervisor's values go into the running gGateConfig, an application's into its own file by way
// of the work record.
int16_t gateSupvMdkUpdAppParams(const char* const* p) {
    const char* fn = "gateSupvMdkUpdAppParams";
    if (!p[2] || !p[0] || is(p[0], kTimer)) return 0;
    int kind = kindOf(p[0]);
    const DbType& t = dbType(p[1]);
    // The supervisor has one file and no database type; any other combination is refused before a
    // file is read or written.
    if (kind == CONF_KIND_SUPERVISOR && (t.code != kDbNone || strcmp(p[2], kSupvConf) != 0)) {
        logLine(fn, __LINE__,
                "Inconsistency of Ravelquery Administrator Template. Contact Modrika Support Service");
        return 0;
    }
    // The text positions listed are the parameters copied as strings into the configuration,
    // passwords included. A new text parameter has to be added to this list as well.
    if (!gateSupvConfNameSafe(p[2]) || !textsSafe(p, {4, 5, 9, 12, 13, 14, 15, 38, 40, 41, 45, 46})) {
        logLine(fn, __LINE__, "configuration refused: a file name outside the conf directory or a control character");
        return 0;
    }
    configParamFree(&gSupvWorkConfig);
    // Existing values are read first so that fields with no parameter here, and a password sent as
    // the mask, survive the update.
    load(p[2], kind, t.code, 1, &gSupvWorkConfig);
    GateConfig& w = gSupvWorkConfig;
    w.check_ip_address = p[42] && strcmp(p[42], "FALSE") != 0 ? 1 : 0;
    if (kind == CONF_KIND_SUPERVISOR) {
        copyText(w.cgi_name, sizeof w.cgi_name, p[4]);
        copyText(w.tmp_dir, sizeof w.tmp_dir, p[5]);
        w.max_gateway = int16_t(number(p[6], 16));
        w.max_timer = int16_t(number(p[7], 1));
        w.max_application = int16_t(number(p[8], 16));
    } else {
        updApplication(p, w);
    }
    copyText(w.application_home_url, sizeof w.application_home_url, p[41]);
    if (kind == CONF_KIND_SUPERVISOR) return updSupervisor(p);
    if (save(p[2], CONF_KIND_APPLICATION, t.code, nullptr, &w) != 0) return 0;
    if (configUpdateInstNb(p[0], p[2], p[3] ? p[3] : "0", &gGateConfig) != 0) return 1;
    // The processes count lives in the supervisor's file: a failed save is a failed update.
    return saveSupervisor() == 0 ? 1 : 0;
}

namespace {

// Starts a record from nothing with the same defaults the DFL row shows, except for the temporary
// directory, which is /tmp here. Old lists are freed before the assignment, which would otherwise
// drop their pointers.
void newApplication(GateConfig& w) {
    configParamFree(&w);
    w = GateConfig{};
    copyText(w.cgi_name, sizeof w.cgi_name, "/cgi-bin/mdkcgi22.exe");
    w.max_gateway = 16;
    w.max_timer = 1;
    w.max_application = 16;
    copyText(w.tmp_dir, sizeof w.tmp_dir, "/tmp");
    copyText(w.template_dir, sizeof w.template_dir, (std::string(gGateMdkHome) + "/tmpl").c_str());
    w.max_template = 256;
    w.max_login = 64;
    w.cgi_timeout = 60;
    w.user_timeout = 1800;
    w.user_timeout_min = 300;
    w.cursor_timeout = 1800;
    w.max_context = 32;
    w.max_file = 64;
    w.min_connection = 1;
    w.max_connection = 1;
    w.max_cursor = 10;
    w.max_variable = 128;
    w.max_file_in_context = 4;
    w.max_cur_in_context = 2;
    w.max_iteration = 200;
    w.max_row_return = 100;
    w.row_array_size = 5;
    w.max_param_nb = 32;
    w.max_row_size = 5000;
    w.max_long_row_size = 100000;
    w.percent_select_long = 0;
    w.end_user = 1;
    w.default_footer = 1;
    copyText(w.error_msg, sizeof w.error_msg,
             "<BR><STRONG>Problem : Contact your Ravelquery Administrator</STRONG><BR><BR>");
}

}  // namespace

// Returns 0 on success, with an empty status, and 1 on failure, with the reason in the status
// word. Each check ends the procedure, so the word names the first problem met.
int16_t gateSupvMdkAddApplication(const char* const* p) {
    status("");
    const DbType& t = dbType(p[1]);
    if (!textsSafe(p, {0, 2, 3, 4, 5, 6, 7}) || (p[0] && strchr(p[0], '/')) ||
        (p[2] && !gateSupvConfNameSafe(p[2])))
        return answer("ADMINPB");
    std::string name = p[0] ? p[0] : "";
    int create = 1;
    GateConfig& w = gSupvWorkConfig;
    // If the given file loads, its settings are the starting point and its own application name
    // serves when none is given. If it does not load, a name is required, and the record is then
    // built from defaults.
    if (p[2]) {
        if (reloadWork(p[2], t.code) == 0) {
            create = 0;
            if (!p[0]) {
                name = w.application;
                if (name.empty()) return answer("NOAPPLI");
            }
        } else if (!p[0]) {
            return answer("NOAPPLI");
        }
    }
    if (create == 1) newApplication(w);
    if (t.code != kDbNone) {
        // With a database type, a user is needed from the parameter or from the loaded file. The
        // other three keep the loaded value when absent. Without a type, all four parameters are
        // ignored.
        if (p[3]) copyText(w.db_user, sizeof w.db_user, p[3]);
        else if (!w.db_user[0]) return answer("NOUSER");
        if (p[4]) copyText(w.db_password, sizeof w.db_password, p[4]);
        if (p[5]) copyText(w.db_name, sizeof w.db_name, p[5]);
        if (p[6]) copyText(w.db_server, sizeof w.db_server, p[6]);
    }
    if (name.empty()) return answer("NOAPPLI");
    // The name may have come from the loaded file, so the test made on the parameter at the top is
    // repeated here.
    if (name.find('/') != std::string::npos) return answer("ADMINPB");
    snprintf(w.application, sizeof w.application, "%.32s", name.c_str());
    if (gGateConfig.application_nb >= gGateConfig.max_application) return answer("TOOMUCH");
    if (name == kTimer || name == kSuperv) return answer("RESERVED");
    char file[256];
    if (p[2]) snprintf(file, sizeof file, "%.255s", p[2]);
    else snprintf(file, sizeof file, "%.250s.cnf", w.application);
    if (!gateSupvConfNameSafe(file)) return answer("ADMINPB");
    // create goes in by address, and its value after the call picks the word: 1 gives WRITE,
    // anything else EXIST. The application's file is written before the application enters the
    // supervisor's list, so the list does not gain an entry whose file could not be saved.
    if (save(file, CONF_KIND_APPLICATION, t.code, &create, &w) != 0) return answer(create == 1 ? "WRITE" : "EXIST");
    if (configAddApplication(w.application, file, t.program, p[7], &gGateConfig) != 0) return answer("ADMINPB");
    if (saveSupervisor() != 0) return answer("WRITE");
    return 0;
}

int16_t gateSupvMdkRemApplication(const char* name, const char* program, const char* conf_file) {
    status("");
    if (!name) return answer("NOAPPLI");
    if (!program) return answer("NOBIN");
    if (!conf_file) return answer("NOCONF");
    if (!gateSupvConfNameSafe(conf_file)) return answer("PROBLEM");
    {
        ConfDir here;
        if (!here.ok() || configRemApplication(gGateMdkHome, name, program, conf_file, &gGateConfig) != 0) return answer("PROBLEM");
    }
    // The item is gone from memory; a supervisor file that still lists it must be said.
    if (saveSupervisor() != 0) return answer("WRITE");
    return 0;
}

void gateSupvMdkStatusRow(char** row, int slot) { putStr(row, slot, gSupvStatus); }

// Picks the record for gateSupvMdkMaxParamRow. For an application the file is read again only when
// p[3] begins with YES; otherwise the work record is used as the last procedure left it.
int16_t gateSupvMdkGetMaxParam(const char* const* p) {
    if (!p[2] || !p[0] || is(p[0], kTimer)) return 0;
    snprintf(gSupvMode, sizeof gSupvMode, "%.3s", p[4] ? p[4] : "");
    if (kindOf(p[0]) == CONF_KIND_SUPERVISOR) {
        gSupvListConfig = &gGateConfig;
        return 1;
    }
    gSupvListConfig = &gSupvWorkConfig;
    if (p[3] && strncmp(p[3], "YES", 3) == 0) {
        if (!gateSupvConfNameSafe(p[2]) || reloadWork(p[2], dbType(p[1]).code) != 0) return 0;
    }
    return 1;
}

// Writes a maximum and the present count, for applications, templates, logins or variables
// according to the mode. An unknown mode writes nothing.
void gateSupvMdkMaxParamRow(char** row) {
    const GateConfig* c = gSupvListConfig;
    if (!c) return;
    if (is(gSupvMode, "APP")) gateSupvRowPutNum(row, 5, c->max_application), gateSupvRowPutNum(row, 6, c->application_nb);
    else if (is(gSupvMode, "TPL")) gateSupvRowPutNum(row, 5, c->max_template), gateSupvRowPutNum(row, 6, c->template_nb);
    else if (is(gSupvMode, "LGN")) gateSupvRowPutNum(row, 5, c->max_login), gateSupvRowPutNum(row, 6, c->login_nb);
    else if (is(gSupvMode, "VAR")) gateSupvRowPutNum(row, 5, c->max_variable), gateSupvRowPutNum(row, 6, c->variable_nb);
}

// ---- templates, logins and variables ----

int16_t gateSupvMdkListCount(int16_t code, const char* name, const char* db_type, const char* conf_file) {
    if (name && conf_file) {
        if (is(name, kTimer)) return 0;
        if (kindOf(name) == CONF_KIND_SUPERVISOR) {
            gSupvListConfig = &gGateConfig;
        } else {
            gSupvListConfig = &gSupvWorkConfig;
            if (!gateSupvConfNameSafe(conf_file) || reloadWork(conf_file, dbType(db_type).code) != 0) return 0;
        }
    }
    const GateConfig* c = gSupvListConfig;
    if (!c) return 0;
    switch (code) {
    case SUPV_LOGIN_LIST: return c->login_nb;
    case SUPV_VARIABLE_LIST: return c->variable_nb;
    case SUPV_TEMPLATE_LIST: return c->template_nb;
    default: return 0;
    }
}

void gateSupvMdkLoginRow(char** row) {
    const GateConfig* c = gSupvListConfig;
    if (!c || gSupvRowIndex >= c->login_nb) return;
    const LoginItem& l = c->logins[gSupvRowIndex];
    gateSupvRowPutNum(row, 3, l.level);
    putStr(row, 4, l.user);
    putStr(row, 5, masked(l.password));
}

void gateSupvMdkVariableRow(char** row) {
    const GateConfig* c = gSupvListConfig;
    if (!c || gSupvRowIndex >= c->variable_nb) return;
    putStr(row, 3, c->variables[gSupvRowIndex].name);
    putStr(row, 4, c->variables[gSupvRowIndex].value);
}

void gateSupvMdkTemplateRow(char** row) {
    const GateConfig* c = gSupvListConfig;
    if (!c || gSupvRowIndex >= c->template_nb) return;
    putStr(row, 3, c->templates[gSupvRowIndex].dir);
    putStr(row, 4, c->templates[gSupvRowIndex].name);
}

namespace {

enum ListKind { L_LOGIN, L_VARIABLE, L_TEMPLATE };

// The common road of the three process procedures; action is the position of the action word.
int16_t processList(const char* const* p, ListKind list, int action) {
    // By position: logins use p[3] level, p[4] user, p[5] password; variables p[3] name, p[4]
    // value; templates p[3] directory, p[4] name. The action word follows, at 6 for logins and at
    // 5 for the others.
    if (!p[2] || !p[0]) return answer("NOAPPLI");
    if (is(p[0], kTimer)) return 0;
    status("");
    if (!gateSupvConfNameSafe(p[2]) || !textsSafe(p, {3, 4, 5})) return answer("ADMINPB");
    // Each would change the meaning of its line in the configuration file.
    if ((list == L_LOGIN && p[4] && strchr(p[4], '/')) || (list == L_VARIABLE && p[3] && strpbrk(p[3], "=\"")) ||
        (list == L_TEMPLATE && p[4] && strchr(p[4], '/')))
        return answer("ADMINPB");
    int kind = kindOf(p[0]);
    int type = kDbNone;
    // The supervisor's lists are changed directly in the running configuration, an application's
    // in a fresh load of its file, so that the save at the end writes back the current file with
    // one change.
    GateConfig* c = &gGateConfig;
    if (kind == CONF_KIND_APPLICATION) {
        type = dbType(p[1]).code;
        if (reloadWork(p[2], type) != 0) return answer("ADMINPB");
        c = &gSupvWorkConfig;
    }
    const char* act = p[action];
    int dup = 0;
    if (is(act, "ADD")) {
        int count = list == L_LOGIN ? c->login_nb : list == L_VARIABLE ? c->variable_nb : c->template_nb;
        int max = list == L_LOGIN ? c->max_login : list == L_VARIABLE ? c->max_variable : c->max_template;
        // The limit is that of the record itself, and is tested before adding: with a maximum of
        // 64 and 64 items present, the answer is TOOMUCH.
        if (count >= max) return answer("TOOMUCH");
        int r = -1;
        if (list == L_LOGIN) {
            // For a new login there is no stored password the mask could stand for; accepted, it
            // would become the password itself.
            if (is(p[5], SUPV_PASSWORD_MASK) || !p[3]) return answer("ADMINPB");
            r = configAddLogin(p[3], p[4], p[5], &dup, c);
        } else if (list == L_VARIABLE) {
            r = p[3] ? configAddVariable(p[3], p[4], &dup, c) : -1;
        } else {
            r = p[4] ? configAddTemplate(p[4], p[3], &dup, c) : -1;
        }
        if (r != 0) return answer("ADMINPB");
        // A duplicate comes back as a successful call with dup set. It is answered before the
        // save, so the file is not rewritten.
        if (dup) return answer("EXIST");
    } else if (is(act, "REM")) {
        int r = -1;
        if (list == L_LOGIN) {
            std::string pass = p[5] ? p[5] : "";
            bool hasPass = p[5] != nullptr;
            if (is(p[5], SUPV_PASSWORD_MASK) && p[3] && p[4]) {
                // The list shows the mask: the stored password of that level and user is meant.
                std::string user = p[4];
                // The given user is lowered and compared with the stored name as it stands. If no
                // login matches or it has no password, null is passed on in place of the mask
                // text.
                for (auto& ch : user) ch = char(tolower(static_cast<unsigned char>(ch)));
                hasPass = false;
                for (int i = 0; i < c->login_nb; ++i) {
                    const LoginItem& l = c->logins[i];
                    if (l.level == atoi(p[3]) && l.user && user == l.user && l.password) {
                        pass = l.password;
                        hasPass = true;
                        break;
                    }
                }
            }
            r = p[3] ? configRemLogin(p[3], p[4], hasPass ? pass.c_str() : nullptr, c) : -1;
        } else if (list == L_VARIABLE) {
            r = p[3] ? configRemVariable(p[3], p[4], c) : -1;
        } else {
            r = p[4] ? configRemTemplate(p[4], p[3], c) : -1;
        }
        if (r != 0) return answer("ADMINPB");
    } else {
        return answer("ADMINPB");
    }
    if (save(p[2], kind, type, nullptr, c) != 0) return answer("WRITE");
    return 0;
}

}  // namespace

int16_t gateSupvMdkProcessLogin(const char* const* p) { return processList(p, L_LOGIN, 6); }
int16_t gateSupvMdkProcessVariable(const char* const* p) { return processList(p, L_VARIABLE, 5); }
int16_t gateSupvMdkProcessTemplate(const char* const* p) { return processList(p, L_TEMPLATE, 5); }

// ---- error log and MIME types ----

int16_t gateSupvMdkLogDisplay(const char* lines) {
    const char* fn = "gateSupvMdkLogDisplay";
    status("0");
    char msg[700];
    FILE* log = fopen(gErrFilename, "r");
    if (!log) {
        snprintf(msg, sizeof msg, "Unable to read the Log File %s", gErrFilename);
        printSysErr(stderr, kSrc, fn, __LINE__, msg);
        return answer("1");
    }
    std::string selPath = std::string(gErrFilename) + ".sel";
    FILE* sel = fopen(selPath.c_str(), "w");
    if (!sel) {
        snprintf(msg, sizeof msg, "Unable to create the Temporary Log File %s", selPath.c_str());
        printSysErr(stderr, kSrc, fn, __LINE__, msg);
        fclose(log);
        return answer("1");
    }
    char piece[128];
    // Counts pieces of up to 127 characters, not lines: a log line of 300 characters takes three
    // pieces and weighs as much as three short lines. Both passes must use the same buffer size
    // for the numbers to agree.
    long count = 0;
    while (fgets(piece, sizeof piece, log)) ++count;
    long wanted = lines ? strtol(lines, nullptr, 10) : 0;
    // Zero, a negative number, text or an absent parameter all mean the whole log.
    if (wanted <= 0) wanted = count;
    rewind(log);
    long n = 0;
    while (fgets(piece, sizeof piece, log)) {
        ++n;
        // With 10 pieces and 3 wanted, n > 7 keeps pieces 8 to 10; asking for more than there are
        // makes the bound negative and keeps everything. Pieces of a single character, such as
        // empty lines, are counted but not copied.
        if (n > count - wanted && strlen(piece) >= 2) fputs(piece, sel);
    }
    fclose(log);
    // Buffered text may reach the disk only at fclose, so a full disk can show up here and not in
    // fputs.
    if (fclose(sel) != 0) {
        snprintf(msg, sizeof msg, "Unable to create the Temporary Log File %s", selPath.c_str());
        printSysErr(stderr, kSrc, fn, __LINE__, msg);
        return answer("1");
    }
    return 1;
}

int16_t gateSupvMdkMimeList() {
    // The table is read from the file once and then kept; later calls count what is in memory.
    if (!gConfMimeType) {
        ConfDir here;
        if (!here.ok() || confMimeTypeLoad(gGateMdkHome, kMimeFile, &gGateConfig) != 0) return 0;
    }
    return int16_t(gConfMimeTypeNb);
}

void gateSupvMdkMimeRow(char** row) {
    if (!gConfMimeType || gSupvRowIndex >= gConfMimeTypeNb) return;
    gateSupvRowPutNum(row, 0, gSupvRowIndex);
    putStr(row, 1, gConfMimeType[gSupvRowIndex].exts);
    putStr(row, 2, gConfMimeType[gSupvRowIndex].type);
}

namespace {

// Copy of the MIME table taken before each change. The block is allocated at the first change and
// reused afterwards, so count tells how many of its entries are valid.
struct MimeBackup {
    MimeTypeEntry* types = nullptr;  // room for CONF_MIME_TYPE_MAX entries
    int count = 0;
};
MimeBackup gSupvMimeBackup;

// Rebuilds the table and its extension index from the backup.
void mimeRestore() {
    confMimeTypeFree();
    for (int i = 0; i < gSupvMimeBackup.count; ++i)
        confMimeAdd(gSupvMimeBackup.types[i].type, gSupvMimeBackup.types[i].exts);
}

// A type name or extension list that the "type=... exts=..." line keeps as it is.
bool mimeTextSafe(const char* s, size_t width) {
    if (strlen(s) > width || !gateSupvTextSafe(s)) return false;
    // Space and "=" separate the fields of the saved line and "#" is refused as well. The width
    // test keeps the text whole: longer text would be cut in its fixed field.
    return strpbrk(s, " #=") == nullptr;
}

}  // namespace

int16_t gateSupvMdkProcessMime(const char* const* p) {
    const char* fn = "gateSupvMdkProcessMime";
    if (!p[3] || !present(p[1]) || !present(p[2])) {
        printf("*************** NULL\n");
        return answer("ADMINPB");
    }
    printf("action=%s - exts=%s - type=%s - index=%s\n", p[3], p[1], p[2], p[0] ? p[0] : "");
    fflush(stdout);
    // One less than each field's size, leaving room for the terminator.
    if (!mimeTextSafe(p[1], sizeof(MimeTypeEntry::exts) - 1) || !mimeTextSafe(p[2], sizeof(MimeTypeEntry::type) - 1))
        return answer("ADMINPB");
    if (!gConfMimeType && gateSupvMdkMimeList() == 0 && !gConfMimeType) return answer("ADMINPB");
    if (!gSupvMimeBackup.types) {
        gSupvMimeBackup.types = static_cast<MimeTypeEntry*>(calloc(CONF_MIME_TYPE_MAX, sizeof(MimeTypeEntry)));
        if (!gSupvMimeBackup.types) {
            printSysErr(stderr, kSrc, fn, __LINE__, "memory allocation error");
            return answer("ADMINPB");
        }
    }
    // Taken after the table is known to be loaded and before the change, so that mimeRestore can
    // bring back the state before this request.
    gSupvMimeBackup.count = gConfMimeTypeNb;
    memcpy(gSupvMimeBackup.types, gConfMimeType, sizeof(MimeTypeEntry) * size_t(gConfMimeTypeNb));
    if (is(p[3], "ADD")) {
        switch (confMimeAdd(p[2], p[1])) {
        case 0: break;
        case -2: return answer("TOOMUCH");
        case -3: return answer("EXIST");
        // This result alone needs the table rebuilt before answering; the other refusals return
        // directly.
        case -4: mimeRestore(); return answer("TOOMUCHEXT");
        default: return answer("ADMINPB");
        }
    } else if (is(p[3], "REM")) {
        // A removal needs the index as well as the type and extensions, so all three are passed on
        // to confMimeRem; an empty index is refused, as strtol would turn it into entry 0.
        if (!present(p[0]) || confMimeRem(int(strtol(p[0], nullptr, 10)), p[2], p[1]) != 0) return answer("ADMINPB");
    }
    ConfDir here;
    // After saving, the table is loaded again, so memory holds what the file really gives. If
    // either step fails, the backup is put back in memory and WRITE is answered.
    if (!here.ok() || confMimeTypeSave(gGateMdkHome, kMimeFile) != 0 || confMimeTypeLoad(gGateMdkHome, kMimeFile, &gGateConfig) != 0) {
        mimeRestore();
        return answer("WRITE");
    }
    return 0;
}
