// The configuration record of a gateway-family process, its file, and the edits of its lists.
#pragma once

#include <cstdint>
#include <cstdio>

enum { CONF_KIND_SUPERVISOR = 0, CONF_KIND_APPLICATION = 2 };
enum { CONF_DB_NONE = 99 };

// Statement kinds of begin_trans and use_trans.
enum : uint16_t { CONF_TRANS_SELECT = 1, CONF_TRANS_MODIFY = 2, CONF_TRANS_PROC = 4, CONF_TRANS_ALL = 0xFF };

struct ApplicationItem {
    char* appli_name;
    char* conf_file;
    char* binary;
    int16_t init_inst;
};

struct TemplateItem {
    char* dir;  // null when absent
    char* name;
};

struct LoginItem {
    int16_t level;
    char* user;      // lower case, null when absent
    char* password;  // lower case, null when absent
};

struct VariableItem {
    char* name;
    char* value;  // null when absent
};

// Every list is allocated by its first addition with the capacity of its max_ setting;
// the record owns the arrays and every text in them.
struct GateConfig {
    char cgi_name[257];
    char tmp_dir[257];
    int16_t max_gateway;
    int16_t max_timer;
    int16_t max_application;
    ApplicationItem* applications;
    int16_t application_nb;
    char application[33];
    char template_dir[257];
    int16_t max_template;
    TemplateItem* templates;
    int16_t template_nb;
    int16_t max_login;
    LoginItem* logins;
    int16_t login_nb;
    char db_user[257];
    char db_password[257];
    char db_name[257];
    char db_server[257];
    int16_t cgi_timeout;
    int32_t user_timeout;
    int32_t user_timeout_min;
    int32_t cursor_timeout;
    int16_t max_context;
    int16_t max_file;
    int16_t min_connection;
    int16_t max_connection;
    int16_t max_cursor;
    int16_t max_variable;
    VariableItem* variables;
    int16_t variable_nb;
    int16_t max_file_in_context;
    int16_t max_cur_in_context;
    int32_t max_iteration;
    int32_t max_row_return;
    int16_t row_array_size;
    int16_t max_param_nb;
    int32_t max_row_size;
    int32_t max_long_row_size;
    int16_t percent_select_long;
    uint16_t begin_trans;
    uint16_t use_trans;
    int32_t end_user;
    char error_msg[513];
    int32_t default_footer;
    char page_footer[513];
    char application_home_url[257];
    int32_t check_ip_address;
    int32_t db_reconnect_delay;
    int32_t db_reconnect_period;
    // Entries each list array was allocated with.
    int16_t application_cap;
    int16_t template_cap;
    int16_t login_cap;
    int16_t variable_cap;
};

int configParamLoad(const char* home, const char* file, int kind, int db_type, int free_on_failure,
                    GateConfig* cfg);
int configParamSave(const char* home, const char* file, int kind, int db_type, int* create,
                    GateConfig* cfg);
void configParamDisp(FILE* out, const char* title, int indent, int kind, int db_type, const GateConfig* cfg);
void configParamFree(GateConfig* cfg);

// Both parsers change the text (case and cuts at the commas).
int confModListParse(char* text, const char* file, int line, uint32_t* mask);
int confTransMacListParse(char* text, const char* file, int line, uint16_t* mask);

int configAddApplication(const char* name, const char* conf_file, const char* binary, const char* inst,
                         GateConfig* cfg);
int configRemApplication(const char* home, const char* name, const char* binary, const char* conf_file,
                         GateConfig* cfg);
int configInstNb(const char* name, const char* conf_file, int16_t* count, GateConfig* cfg);
int configUpdateInstNb(const char* name, const char* conf_file, const char* inst, GateConfig* cfg);
int configAddTemplate(const char* name, const char* dir, int* duplicate, GateConfig* cfg);
int configRemTemplate(const char* name, const char* dir, GateConfig* cfg);
int configAddLogin(const char* level, const char* user, const char* password, int* duplicate,
                   GateConfig* cfg);
int configRemLogin(const char* level, const char* user, const char* password, GateConfig* cfg);
int configAddVariable(const char* name, const char* value, int* duplicate, GateConfig* cfg);
int configRemVariable(const char* name, const char* value, GateConfig* cfg);
