// The supervisor's administration procedures: processes, statistics, applications, their
// templates, logins and variables, the error log and the MIME types.
#pragma once

#include <cstdint>

#include "config.h"
#include "ipcs.h"

// What the supervisor keeps of one table entry for a list.
struct SupvGatewayRecord {
    int32_t kind;
    int32_t state;
    char name[32];
    int32_t pid;
    int32_t start_time;
    int32_t cgi_timeout;
    int16_t max_context;
    int16_t context_nb;
    int16_t context_max;
    int32_t queued_nb;
    int32_t queued_max;
    int32_t request_nb;
    int32_t elapsed_total;
    int32_t bytes_mb;
    int32_t bytes_rest;
    int32_t context_created;
    int32_t context_time;
    int32_t db_type;
};

struct SupvGlobalStats {
    int32_t cgi_seq;
    int32_t out_nb;
    int32_t out_max;
};

// Shown in place of a stored password; a procedure given it keeps the stored value.
extern const char* const SUPV_PASSWORD_MASK;

// ---- shared state of the procedures (one request at a time) ----
extern int16_t gSupvGatewayNb;
extern SupvGatewayRecord gSupvGatewayList[IPCS_TABLE_ENTRIES];
extern SupvGlobalStats gSupvGlobalStats;
extern GateConfig gSupvWorkConfig;
extern GateConfig* gSupvListConfig;  // gSupvWorkConfig, gGateConfig, or null before any load
extern char gSupvStatus[16];
extern char gSupvMode[4];
extern char gSupvConfPath[101];
// Asks the supervisor loop for one timer and no gateway at the next restart; set by mdk_restart.
extern int gGateStartAlone;

// ---- queries of the shared table (under its semaphore) ----
int16_t ipcsGetGatewayNb(int kind, const char* name);
int16_t ipcsGetGatewayList(SupvGatewayRecord* list, int kind, const char* name, int pid);
int ipcsGetGlobalStats(SupvGlobalStats* copy);

// ---- procedures: each takes the texts of its positions (null when absent) ----
int16_t gateSupvMdkRestart(const char* mode);
int16_t gateSupvMdkStop(const char* mode);
int16_t gateSupvMdkStartProcess(const char* kind, const char* name, const char* program);
int16_t gateSupvMdkStopProcess(const char* mode, const char* kind, const char* name, const char* pid);
int16_t gateSupvMdkGetGatewayNb(const char* kind, const char* name);
int16_t gateSupvMdkGetGatewayList(const char* kind, const char* name, const char* pid, const char* order);
int16_t gateSupvMdkGetGlobalStats();
int16_t gateSupvMdkResetStats();
int16_t gateSupvMdkGetConfAppliList();
// p: the 4 positions 0 to 3.
int16_t gateSupvMdkGetAppParams(const char* const* p);
// p: positions 0 to 46.
int16_t gateSupvMdkUpdAppParams(const char* const* p);
// p: positions 0 to 7.
int16_t gateSupvMdkAddApplication(const char* const* p);
int16_t gateSupvMdkRemApplication(const char* name, const char* program, const char* conf_file);
int16_t gateSupvMdkGetMaxParam(const char* const* p);
int16_t gateSupvMdkListCount(int16_t code, const char* name, const char* db_type, const char* conf_file);
int16_t gateSupvMdkProcessLogin(const char* const* p);
int16_t gateSupvMdkProcessVariable(const char* const* p);
int16_t gateSupvMdkProcessTemplate(const char* const* p);
int16_t gateSupvMdkLogDisplay(const char* lines);
int16_t gateSupvMdkMimeList();
int16_t gateSupvMdkProcessMime(const char* const* p);

// ---- row functions: build row gSupvRowIndex of their procedure ----
void gateSupvMdkGatewayNbRow(char** row);
void gateSupvMdkGatewayListRow(char** row);
void gateSupvMdkGlobalStatsRow(char** row);
void gateSupvMdkConfAppliRow(char** row);
void gateSupvMdkAppParamsRow(char** row);
void gateSupvMdkMaxParamRow(char** row);
void gateSupvMdkLoginRow(char** row);
void gateSupvMdkVariableRow(char** row);
void gateSupvMdkTemplateRow(char** row);
void gateSupvMdkMimeRow(char** row);
// The status word into column slot.
void gateSupvMdkStatusRow(char** row, int slot);

// Sorts of mdk_get_gateway_list.
int gateSupvGatewayCompare(const SupvGatewayRecord& a, const SupvGatewayRecord& b);
int gateSupvGatewayContextCompare(const SupvGatewayRecord& a, const SupvGatewayRecord& b);

// 1 when a configuration file name from a request lies under MDK_HOME/conf: relative, without
// "." or ".." parts, of plain file-name characters.
int gateSupvConfNameSafe(const char* name);
// 1 when an administered text holds no line end or other control character.
int gateSupvTextSafe(const char* text);
// Forgets the work record and every designation (the end of the process, or a test).
void gateSupvStateFree();
