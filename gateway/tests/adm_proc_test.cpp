// The supervisor's executor and administration procedures, run in process through small
// administration templates over a private MDK_HOME.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "confmime.h"
#include "gateapisup.h"
#include "gatesupp.h"
#include "gatetpl.h"
#include "gatetplsup.h"
#include "gateway.h"
#include "gwtest.h"
#include "ipcs.h"
#include "systlog.h"

namespace fs = std::filesystem;

namespace {

// Runs the supervisor's administration procedures against a configuration directory built for each
// test, and checks the rendered rows, status words, log text and saved files. Many tests go
// through page or proc, which render a small template with the supervisor's executor; others call
// the gateSupv functions directly with a parameter array and then read gSupvStatus. Configuration,
// MIME table, parameter list and status are globals, so SetUp and TearDown rebuild them around
// each test. Within one test the cases of a table often build on each other, so their order
// matters.
const char* const kSupvConf =
    "cgi_name /cgi-bin/mdkcgi22\nmax_application 3\nmax_login 8\nmax_row_return 100\nmax_param_nb 128\n"
    "application_item demo/demo.cnf/mdkgate/2\nlogin 0/admin/secret\nlogin 1/guest\n";

class AdmProc : public gwtest::Home {
protected:
    // The order counts: the files must exist before they are loaded, the parameter list takes its
    // size from the loaded max_param_nb of 128, and a context can only be added once ctxtInit has
    // run. The context ends at level 0, the administrator's level in kSupvConf, so a test that
    // wants a guest has to set level 1 itself.
    void SetUp() override {
        Home::SetUp();
        snprintf(gGateMdkHome, sizeof gGateMdkHome, "%s", home().c_str());
        dir_.write("conf/mdkadmin.cnf", kSupvConf);
        dir_.write("conf/demo.cnf", "application demo\nmax_login 2\nvariable colour=red\nlogin 1/bob/pw\n");
        dir_.write("conf/mime.types", "type=text/html exts=html,htm\ntype=text/plain exts=txt\n");
        ASSERT_EQ(configParamLoad(home().c_str(), "mdkadmin.cnf", CONF_KIND_SUPERVISOR, CONF_DB_NONE, 1, &gGateConfig),
                  0) << log();
        ASSERT_EQ(confMimeTypeLoad(home().c_str(), "mime.types", &gGateConfig), 0);
        ASSERT_EQ(ctxtInit(4, 64, 2, 4), 0);
        ASSERT_EQ(rvqmTemplateAlloc(64), 0);
        ASSERT_EQ(gateParamListInit(gGateConfig.max_param_nb, &gGateParLst), 0);
        ASSERT_EQ(ctxtAdd(-1, &gGateConfig, 1234, 300, nullptr, "127.0.0.1", "", nullptr, nullptr, 0, &ctx_), 0);
        ctxtAuthLevelSet(ctx_, 0);
    }
    // GoogleTest runs this even after a failed assertion in SetUp, so the calls can meet state
    // that was never built. Resetting gGateParLst and gGateConfig keeps the next test from seeing
    // freed pointers.
    void TearDown() override {
        gateSupvStateFree();
        rvqmTemplateFree();
        ctxtShutdown(-1, nullptr, nullptr);
        gateParamListFree(gGateParLst);
        gGateParLst = nullptr;
        confMimeTypeFree();
        configParamFree(&gGateConfig);
        gGateConfig = GateConfig{};
        Home::TearDown();
    }
    // Renders an administration template through the supervisor's executor.
    std::string page(const std::string& text) {
        // The counter gives adm1.html, adm2.html and so on, so two pages of one test never share a
        // template file.
        std::string name = "adm" + std::to_string(++n_) + ".html";
        tmpl(name, text);
        char* buf = nullptr;
        size_t len = 0;
        FILE* out = open_memstream(&buf, &len);
        int32_t rows = 0, fetches = 0;
        rvqmTmplInstance(name.c_str(), out, nullptr, nullptr, 0, 0, 0, &rows, &fetches, 0, ctx_, &gGateConfig,
                         gateSupvTemplateInst, gateExternCall, 1);
        // The memory stream sets buf and len for good only when it is flushed or closed, so the
        // close must come before they are read. The buffer then belongs to this function.
        fclose(out);
        std::string s(buf, len);
        free(buf);
        return s;
    }
    // A PROC statement of name with the parameter list and a QX-DATA of data.
    std::string proc(const std::string& name, const std::string& params, const std::string& data = "",
                     const std::string& tags = "") {
        return page("<QX-PROC>" + tags + "<QX-PROC-CALL \"" + name + "\" (" + params + ")><QX-DATA>" + data +
                    "</QX-DATA></QX-PROC>");
    }
    // A variable that does not exist gives "<unset>", which keeps it apart from one that exists
    // with an empty or null value.
    std::string var(const char* name) {
        ContextVariable* v = nullptr;
        if (ctxtVarGet(ctx_, name, &v) != 0) return "<unset>";
        return v->value ? v->value : "";
    }
    // Reads the file from disk, so a check through it sees what was saved and not what the
    // configuration in memory holds.
    std::string conf(const std::string& name) { return zvtest::read_file(dir_.path() / "conf" / name); }

    UserContext* ctx_ = nullptr;
    int n_ = 0;
};

// ---- executor and dispatcher ----

TEST_F(AdmProc, ProcedureNamesAndStatementKinds) {
    // The mixed-case name still finds the procedure. The row is the application_item line of
    // kSupvConf, demo/demo.cnf/mdkgate/2, split into its four parts.
    EXPECT_EQ(proc("MDK_Get_Conf_Appli_List", "$(a) OUT CHAR, $(f) OUT CHAR, $(p) OUT CHAR, $(n) OUT CHAR",
                   "[$(a)|$(f)|$(p)|$(n)]"),
              "[demo|demo.cnf|mdkgate|2]");
    // One trailing space is enough to make the name unknown. The page shows the quotes as HTML
    // entities, while the log has them as plain characters.
    std::string unknown = proc("mdk_stop ", "");
    EXPECT_NE(unknown.find("procedure &#39;mdk_stop &#39; unknown"), std::string::npos) << unknown;
    EXPECT_NE(log().find("procedure 'mdk_stop ' unknown"), std::string::npos);
    // Database statements of a supervisor template write nothing.
    EXPECT_EQ(page("<QX-SELECT><QX-SQL-STMT>select 1</QX-SQL-STMT></QX-SELECT>"
                   "<QX-MODIFY><QX-SQL-STMT>x</QX-SQL-STMT></QX-MODIFY>"),
              "");
}

// kSupvConf defines no variable, so the first listing has zero rows: the table start and end are
// still written, the break foot is not, and both counters are "0" instead of unset.
TEST_F(AdmProc, ZeroRowsAndRowLimits) {
    std::string empty = page("<QX-PROC><QX-PROC-CALL \"mdk_variable_list\" (\"-superv-\" CHAR, \"\" CHAR, "
                             "\"mdkadmin.cnf\" CHAR, $(n) OUT CHAR)><QX-TBL-START>[</QX-TBL-START><QX-DATA>row"
                             "</QX-DATA><QX-TBL-END>]</QX-TBL-END><QX-BRK-COND $(n)><QX-BRK-FOOT-STMT>f"
                             "</QX-BRK-FOOT-STMT></QX-PROC>");
    EXPECT_EQ(empty, "[]");
    EXPECT_EQ(var("row_count"), "0");
    EXPECT_EQ(var("fetch_count"), "0");
    // 128 MIME types against the limits.
    std::string types;
    for (int i = 0; i < 128; ++i) types += "type=t/x" + std::to_string(i) + " exts=e" + std::to_string(i) + "\n";
    dir_.write("conf/mime.types", types);
    // Dropping the table in memory makes the listing below depend on the rewritten file; the test
    // itself does not load it again.
    confMimeTypeFree();
    // Without a limit, or with 0, max_row_return 100 applies. 40000 lets all 128 rows through,
    // although it would be negative as a signed 16-bit number, and 65537 acts like 1, its value
    // modulo 65536. A limit of exactly 128 leaves no row over, so the overflow text stays away.
    struct Case {
        std::string row_max;
        int rows;
        bool overflow;
    } cases[] = {{"", 100, true}, {"<QX-ROW-MAX (0)>", 100, true}, {"<QX-ROW-MAX (40000)>", 128, false},
                 {"<QX-ROW-MAX (65537)>", 1, true}, {"<QX-ROW-MAX (128)>", 128, false}};
    for (const auto& c : cases) {
        std::string out = proc("mdk_mime_list", "$(i) OUT CHAR, $(e) OUT CHAR, $(t) OUT CHAR", "r",
                               c.row_max + "<QX-OVERFLOW>+</QX-OVERFLOW>");
        EXPECT_EQ(out, std::string(size_t(c.rows), 'r') + (c.overflow ? "+" : "")) << c.row_max;
    }
}

// demo and demo2 share mdkgate and other has mdkgate_o, so the break column changes once and gives
// two groups. The constant "k" stands in an OUT position and cannot receive a value; the column
// after it must still reach $(p).
TEST_F(AdmProc, BreakGroupsAndConstantOutParameters) {
    ASSERT_EQ(configAddApplication("demo2", "demo2.cnf", "mdkgate", "1", &gGateConfig), 0);
    ASSERT_EQ(configAddApplication("other", "o.cnf", "mdkgate_o", "1", &gGateConfig), 0);
    std::string out = page("<QX-PROC><QX-PROC-CALL \"mdk_get_conf_appli_list\" ($(a) OUT CHAR, \"k\" OUT CHAR, "
                           "$(p) OUT CHAR)><QX-BRK-COND $(p)><QX-BRK-HEAD-STMT>{$(p):</QX-BRK-HEAD-STMT>"
                           "<QX-BRK-FOOT-STMT>}</QX-BRK-FOOT-STMT><QX-DATA>$(a);</QX-DATA></QX-PROC>");
    EXPECT_EQ(out, "{mdkgate:demo;demo2;}{mdkgate_o:other;}");
}

// ---- login level ----

TEST_F(AdmProc, GuestIsRefusedEveryStateChange) {
    ctxtAuthLevelSet(ctx_, 1);
    std::string before = conf("mdkadmin.cnf");
    int16_t state = gGateGatewayState;
    // Each of these procedures changes state or, as mdk_log_display does, writes a file. All get
    // the same arguments, since the refusal has to come whatever they are.
    const char* calls[] = {
        "mdk_restart", "mdk_stop", "mdk_start_process", "mdk_stop_process", "mdk_reset_stats",
        "mdk_upd_appli_param", "mdk_add_application", "mdk_rem_application", "mdk_process_login",
        "mdk_process_variable", "mdk_process_template", "mdk_process_mime", "mdk_log_display"};
    for (const char* name : calls) {
        std::string out = proc(name, "\"-superv-\" CHAR, \"\" CHAR, \"mdkadmin.cnf\" CHAR, \"1\" CHAR, \"x\" CHAR, "
                                     "\"y\" CHAR, \"ADD\" CHAR, $(st) OUT CHAR", "ran");
        EXPECT_NE(out.find("needs the administrator"), std::string::npos) << name << ": " << out;
        EXPECT_EQ(out.find("ran"), std::string::npos) << name;
    }
    EXPECT_EQ(gGateGatewayState, state);
    EXPECT_EQ(conf("mdkadmin.cnf"), before);
    // This is the file mdk_log_display writes for an administrator, so its absence shows that the
    // procedure did not run.
    EXPECT_FALSE(fs::exists(dir_.path() / "ravelqy.log.sel"));
    // Reading stays open to the guest.
    EXPECT_EQ(proc("mdk_login_list", "\"-superv-\" CHAR, \"\" CHAR, \"mdkadmin.cnf\" CHAR, $(l) OUT CHAR, "
                                     "$(u) OUT CHAR, $(p) OUT CHAR", "[$(l)/$(u)/$(p)]"),
              "[0/admin/********][1/guest/]");
}

// The context still has level 0 from SetUp, yet that is not enough: with an empty login list even
// this level must not count as administrator.
TEST_F(AdmProc, WithoutLoginsNobodyIsAdministrator) {
    for (int i = 0; i < gGateConfig.login_nb; ++i) {
        free(gGateConfig.logins[i].user);
        free(gGateConfig.logins[i].password);
    }
    gGateConfig.login_nb = 0;
    EXPECT_EQ(gateSupvAdministrator(ctx_), 0);
    EXPECT_NE(proc("mdk_reset_stats", "").find("needs the administrator"), std::string::npos);
}

// ---- application settings ----

TEST_F(AdmProc, FixedRowsOfTheSettings) {
    // Parameters 0 to 3 are inputs, so the 43 OUT parameters run from 4 to 46 and each variable is
    // numbered by its position.
    const std::string outs = [] {
        std::string s;
        for (int c = 4; c <= 46; ++c) s += ", $(c" + std::to_string(c) + ") OUT CHAR";
        return s;
    }();
    // The fourth parameter selects which row comes back. The template prints nine of the 43
    // columns, enough to tell the four rows apart.
    auto row = [&](const char* mode) {
        return proc("mdk_get_appli_param_list", std::string("\"demo\" CHAR, \"\" CHAR, \"demo.cnf\" CHAR, \"") + mode +
                                                    "\" CHAR" + outs,
                    "[$(c4)|$(c5)|$(c6)|$(c12)|$(c13)|$(c30)|$(c36)|$(c37)|$(c46)]");
    };
    EXPECT_EQ(row("DFL"), "[|/cgi-bin/mdkcgi22.exe|" + home() + "/tmp|64||100|NO|NO|]");
    // The 126 in the first column is the same ceiling that UpdateReportsAFailedSupervisorSave
    // meets when it asks for 500.
    EXPECT_EQ(row("MAX"), "[126|||512|||||]");
    EXPECT_EQ(row("MIN"), "[|||0||1|||]");
    EXPECT_EQ(row("VAL"), "[2|/cgi-bin/mdkcgi22.exe|/tmp|2||100|NO|NO|]");
}

// The listing has one more input than the update, the row selector, so each setting moves by one:
// user and password are columns 13 and 14 here but parameters 12 and 13 in the update below.
TEST_F(AdmProc, PasswordsAreMaskedAndKept) {
    dir_.write("conf/db.cnf", "application db\ndb_user scott\ndb_password tiger\n");
    std::string outs;
    for (int c = 4; c <= 46; ++c) outs += ", $(c" + std::to_string(c) + ") OUT CHAR";
    std::string shown = proc("mdk_get_appli_param_list", "\"db\" CHAR, \"ORACLE\" CHAR, \"db.cnf\" CHAR, \"VAL\" CHAR" + outs,
                             "$(c13)/$(c14)");
    EXPECT_EQ(shown, "scott/********");
    EXPECT_EQ(shown.find("tiger"), std::string::npos);
    // The form sends the mask back: the stored password stays.
    std::string ins = "\"db\" CHAR, \"ORACLE\" CHAR, \"db.cnf\" CHAR";
    for (int p = 3; p <= 46; ++p) {
        std::string v = p == 12 ? "scott" : p == 13 ? "********" : "";
        ins += ", \"" + v + "\" CHAR";
    }
    // The update procedure answers through its row count, where 1 means that the settings were
    // saved. Printing $(row_count) after the table makes that visible in the page.
    std::string out = proc("mdk_upd_appli_param", ins, "", "<QX-TBL-END>$(row_count)</QX-TBL-END>");
    EXPECT_EQ(out, "1");
    EXPECT_NE(conf("db.cnf").find("tiger"), std::string::npos) << conf("db.cnf");
}

// One save of the supervisor's own settings: the two passwords sent, whether the save takes place,
// and the login lines expected afterwards. A null password goes out as an empty parameter.
struct SupvUpdCase {
    const char* admin;  // parameter 45, null when not passed
    const char* guest;  // parameter 46
    bool saved;
    const char* logins;  // login lines of the file afterwards
};

// Joining the fixture with the parameter gives every case a fresh directory, so the cases cannot
// influence each other.
class AdmSupvUpd : public AdmProc, public ::testing::WithParamInterface<SupvUpdCase> {};

TEST_P(AdmSupvUpd, AdministratorPasswordIsASetting) {
    const SupvUpdCase& c = GetParam();
    std::string ins = "\"-superv-\" CHAR, \"\" CHAR, \"mdkadmin.cnf\" CHAR";
    // Of parameters 3 to 44 only number 4 has a value. It serves as a marker: finding /cgi/new in
    // the file proves that the save took place.
    for (int p = 3; p <= 44; ++p) ins += p == 4 ? ", \"/cgi/new\" CHAR" : ", \"\" CHAR";
    ins += std::string(", \"") + (c.admin ? c.admin : "") + "\" CHAR, \"" + (c.guest ? c.guest : "") + "\" CHAR";
    std::string out = proc("mdk_upd_appli_param", ins, "", "<QX-TBL-END>$(row_count)</QX-TBL-END>");
    std::string text = conf("mdkadmin.cnf");
    EXPECT_EQ(text.find("/cgi/new") != std::string::npos, c.saved) << text;
    EXPECT_NE(text.find(c.logins), std::string::npos) << text;
}

// An empty password and the mask both keep what is stored. New ones are stored in lower case,
// NewOne as newone, and the guest entry, which had no password, gains a third part.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdmSupvUpd,
    ::testing::Values(SupvUpdCase{nullptr, nullptr, true, "login\t\t0/admin/secret\nlogin\t\t1/guest\n"},
                      SupvUpdCase{"********", "********", true, "login\t\t0/admin/secret\nlogin\t\t1/guest\n"},
                      SupvUpdCase{"NewOne", "Visit", true, "login\t\t0/admin/newone\nlogin\t\t1/guest/visit\n"}));

// The file has a guest login but none for level 0. Calling the update directly passes by the
// executor's login check, so the procedure itself has to refuse: it returns 0, logs the reason and
// leaves the file as it was.
TEST_F(AdmProc, NoStoredAdministratorPasswordRefusesTheSave) {
    dir_.write("conf/mdkadmin.cnf", "max_login 8\nlogin 1/guest\n");
    configParamFree(&gGateConfig);
    ASSERT_EQ(configParamLoad(home().c_str(), "mdkadmin.cnf", CONF_KIND_SUPERVISOR, CONF_DB_NONE, 1, &gGateConfig), 0);
    ctxtAuthLevelSet(ctx_, 1);
    EXPECT_EQ(gateSupvAdministrator(ctx_), 0);
    const char* p[47] = {"-superv-", nullptr, "mdkadmin.cnf"};
    EXPECT_EQ(gateSupvMdkUpdAppParams(p), 0);
    EXPECT_NE(log().find("An administrator password is needed"), std::string::npos);
    EXPECT_EQ(conf("mdkadmin.cnf"), "max_login 8\nlogin 1/guest\n");
}

// A name may lead into a subdirectory of conf, but parent steps, absolute paths, control
// characters, an empty name and a leading "./" are refused. sub/../demo.cnf is refused too,
// although it would end at a file inside conf.
TEST_F(AdmProc, FileNamesStayUnderConf) {
    dir_.write("outside.cnf", "application outside\n");
    fs::create_directories(dir_.path() / "conf/sub");
    dir_.write("conf/sub/in.cnf", "application in\n");
    struct Case {
        const char* name;
        int safe;
    } cases[] = {{"demo.cnf", 1}, {"sub/in.cnf", 1}, {"../outside.cnf", 0}, {"/etc/passwd", 0},
                 {"sub/../demo.cnf", 0}, {"a\nb.cnf", 0}, {"", 0}, {"./demo.cnf", 0}};
    for (const auto& c : cases) EXPECT_EQ(gateSupvConfNameSafe(c.name), c.safe) << c.name;
    const char* p[8] = {"outside", nullptr, "../outside.cnf", "VAL"};
    EXPECT_EQ(gateSupvMdkGetAppParams(p), 0);
    // A relative name is found under conf, never in the working directory.
    std::string cwd = fs::current_path();
    // The working directory now holds a real outside.cnf, so a lookup by the bare name would find
    // it. The status LOAD shows that only conf was searched.
    fs::current_path(dir_.path());
    const char* q[8] = {"in", nullptr, "outside.cnf", "VAL"};
    EXPECT_EQ(gateSupvMdkGetAppParams(q), 1);
    EXPECT_STREQ(gSupvStatus, "LOAD");
    // The working directory belongs to the whole process, so it has to be put back for the tests
    // that follow.
    fs::current_path(cwd);
}

// The cases share one configuration and run in order. The first adds new1, which makes the second
// answer EXIST; demo, new1 and new2 then fill max_application 3, so new3 gets TOOMUCH.
TEST_F(AdmProc, AddApplicationAnswers) {
    struct Case {
        std::vector<const char*> p;
        const char* status;  // empty: added
    } cases[] = {
        {{"new1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "3"}, ""},
        {{"new1", nullptr, nullptr}, "EXIST"},
        {{"-superv-", nullptr, nullptr}, "RESERVED"},
        {{"ora", "ORACLE", nullptr}, "NOUSER"},
        {{"bad\tname", nullptr, nullptr}, "ADMINPB"},
        {{"x", nullptr, "../x.cnf"}, "ADMINPB"},
        {{"new2", "ORACLE", nullptr, "scott"}, ""},
        {{"new3", nullptr, nullptr}, "TOOMUCH"},
    };
    for (auto& c : cases) {
        // The procedure receives a bare pointer array without a length, so short cases are padded
        // with nulls to the eight entries it may read.
        c.p.resize(8, nullptr);
        int16_t r = gateSupvMdkAddApplication(c.p.data());
        // A refusal returns 1, the one row that reports the status; a successful addition returns
        // 0 and leaves the status empty.
        EXPECT_EQ(r, c.status[0] ? 1 : 0) << c.p[0];
        EXPECT_STREQ(gSupvStatus, c.status) << c.p[0];
    }
    // A missing file name becomes the application name plus .cnf. For new2 the ORACLE type selects
    // mdkgate_o, and the missing process count is saved as 0.
    EXPECT_NE(conf("mdkadmin.cnf").find("application_item\t\tnew1/new1.cnf/mdkgate/3"), std::string::npos);
    EXPECT_NE(conf("mdkadmin.cnf").find("new2/new2.cnf/mdkgate_o/0"), std::string::npos);
    EXPECT_NE(conf("new2.cnf").find("scott"), std::string::npos);
}

TEST_F(AdmProc, RemoveApplicationReportsAFailedSave) {
    // The gateway name does not match the entry of demo, so nothing is removed and the file of the
    // application stays.
    EXPECT_EQ(gateSupvMdkRemApplication("demo", "mdkgate_o", "demo.cnf"), 1);
    EXPECT_STREQ(gSupvStatus, "PROBLEM");
    EXPECT_TRUE(fs::exists(dir_.path() / "conf/demo.cnf"));
    // The supervisor file cannot be renamed over its ".old": the save fails and says so.
    fs::remove(dir_.path() / "conf/mdkadmin.cnf.old");
    // A directory that is not empty can neither be replaced by renaming a file onto it nor be
    // removed by a plain delete, which makes the save fail in a repeatable way.
    fs::create_directories(dir_.path() / "conf/mdkadmin.cnf.old/keep");
    EXPECT_EQ(gateSupvMdkRemApplication("demo", "mdkgate", "demo.cnf"), 1);
    EXPECT_STREQ(gSupvStatus, "WRITE");
    // The application's own file is already gone when the save of the supervisor file fails, so
    // WRITE does not mean that nothing changed.
    EXPECT_FALSE(fs::exists(dir_.path() / "conf/demo.cnf"));
    fs::remove_all(dir_.path() / "conf/mdkadmin.cnf.old");
    // The addition is accepted instead of answering EXIST, so the failed save had still taken demo
    // out of the list. It restores the starting point for a removal that succeeds.
    ASSERT_EQ(gateSupvMdkAddApplication(std::vector<const char*>{"demo", nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                 nullptr, "1"}.data()),
              0);
    EXPECT_EQ(gateSupvMdkRemApplication("demo", "mdkgate", "demo.cnf"), 0);
    EXPECT_EQ(conf("mdkadmin.cnf").find("demo/"), std::string::npos);
}

// The same request runs twice, first with the save blocked and then with it free, and returns 0
// and 1. The requested 500 is cut to 126 before it reaches the application_item line.
TEST_F(AdmProc, UpdateReportsAFailedSupervisorSave) {
    std::vector<const char*> p(47, nullptr);
    p[0] = "demo";
    p[2] = "demo.cnf";
    p[3] = "500";
    fs::remove(dir_.path() / "conf/mdkadmin.cnf.old");
    fs::create_directories(dir_.path() / "conf/mdkadmin.cnf.old/keep");
    EXPECT_EQ(gateSupvMdkUpdAppParams(p.data()), 0);
    fs::remove_all(dir_.path() / "conf/mdkadmin.cnf.old");
    EXPECT_EQ(gateSupvMdkUpdAppParams(p.data()), 1);
    EXPECT_NE(conf("mdkadmin.cnf").find("demo/demo.cnf/mdkgate/126"), std::string::npos) << conf("mdkadmin.cnf");
}

// ---- templates, logins and variables ----

TEST_F(AdmProc, ListEdits) {
    // The cases edit one demo.cnf in turn. "Bob" meets the stored bob, so names match without
    // regard to case. A removal needs the right password or the mask, while an addition refuses
    // the mask. Characters that separate fields in the file, such as a slash in a user or an
    // equals sign in a variable name, are refused, and the action word must be in capitals.
    struct Case {
        int16_t (*fn)(const char* const*);
        std::vector<const char*> p;
        // Empty means the edit succeeded and returned 0; "-" checks the zero result alone and
        // leaves the status out.
        const char* status;
    } cases[] = {
        {gateSupvMdkProcessLogin, {"demo", nullptr, "demo.cnf", "1", "Bob", "x", "ADD"}, "EXIST"},
        {gateSupvMdkProcessLogin, {"demo", nullptr, "demo.cnf", "2", "Ann", "Pw", "ADD"}, ""},
        {gateSupvMdkProcessLogin, {"demo", nullptr, "demo.cnf", "1", "bob", "other", "REM"}, "ADMINPB"},
        {gateSupvMdkProcessLogin, {"demo", nullptr, "demo.cnf", "1", "bob", "********", "REM"}, ""},
        {gateSupvMdkProcessLogin, {"demo", nullptr, "demo.cnf", "3", "eve", "********", "ADD"}, "ADMINPB"},
        {gateSupvMdkProcessLogin, {"demo", nullptr, "demo.cnf", "3", "a/b", "x", "ADD"}, "ADMINPB"},
        {gateSupvMdkProcessLogin, {"demo", nullptr, "demo.cnf", "3", "eve", "x\ny", "ADD"}, "ADMINPB"},
        {gateSupvMdkProcessLogin, {"demo", nullptr, "demo.cnf", "3", "eve", "x", "add"}, "ADMINPB"},
        {gateSupvMdkProcessLogin, {"demo", nullptr, nullptr, "3", "eve", "x", "ADD"}, "NOAPPLI"},
        {gateSupvMdkProcessVariable, {"demo", nullptr, "demo.cnf", "size", "big", "ADD"}, ""},
        {gateSupvMdkProcessVariable, {"demo", nullptr, "demo.cnf", "colour", "blue", "REM"}, "ADMINPB"},
        {gateSupvMdkProcessVariable, {"demo", nullptr, "demo.cnf", "colour", nullptr, "REM"}, ""},
        {gateSupvMdkProcessVariable, {"demo", nullptr, "demo.cnf", "a=b", "c", "ADD"}, "ADMINPB"},
        {gateSupvMdkProcessTemplate, {"demo", nullptr, "demo.cnf", nullptr, "one.html", "ADD"}, ""},
        {gateSupvMdkProcessTemplate, {"demo", nullptr, "demo.cnf", "d", "two.html", "ADD"}, ""},
        {gateSupvMdkProcessTemplate, {"demo", nullptr, "demo.cnf", nullptr, "one.html", "REM"}, ""},
        {gateSupvMdkProcessTemplate, {"-timer-", nullptr, "demo.cnf", nullptr, "one.html", "REM"}, "-"},
    };
    for (auto& c : cases) {
        c.p.resize(8, nullptr);
        // Cleared so that a word left by the case before cannot pass for the answer of this one.
        gSupvStatus[0] = '\0';
        int16_t r = c.fn(c.p.data());
        if (std::string(c.status) == "-") {
            EXPECT_EQ(r, 0);
            continue;
        }
        EXPECT_EQ(r, c.status[0] ? 1 : 0) << c.p[3] << " " << (c.p[4] ? c.p[4] : "") << " " << c.p[c.fn == gateSupvMdkProcessLogin ? 6 : 5];
        EXPECT_STREQ(gSupvStatus, c.status) << c.p[3];
    }
    // A full list refuses the addition (the supervisor's own list, changed in memory).
    gGateConfig.max_login = gGateConfig.login_nb;
    std::vector<const char*> full = {"-superv-", nullptr, "mdkadmin.cnf", "1", "eve", "x", "ADD", nullptr};
    EXPECT_EQ(gateSupvMdkProcessLogin(full.data()), 1);
    EXPECT_STREQ(gSupvStatus, "TOOMUCH");
    // The file shows the sum of all edits: ann was stored in lower case, bob and colour are gone,
    // and of the two templates only d/two.html is left.
    std::string text = conf("demo.cnf");
    EXPECT_NE(text.find("login\t\t2/ann/pw"), std::string::npos) << text;
    EXPECT_EQ(text.find("bob"), std::string::npos) << text;
    EXPECT_NE(text.find("size=big"), std::string::npos) << text;
    EXPECT_EQ(text.find("colour"), std::string::npos) << text;
    EXPECT_NE(text.find("template\t\td/two.html"), std::string::npos) << text;
    EXPECT_EQ(text.find("one.html"), std::string::npos) << text;
}

// ---- error log and MIME types ----

TEST_F(AdmProc, LogDisplayCopiesTheLastPieces) {
    // With the log closed, no entry of this process can get into the file whose contents are
    // compared below.
    systErrFileClose();
    std::string longLine(300, 'x');
    dir_.write("ravelqy.log", "one\n\ntwo\n" + longLine + "\nthree\n");
    snprintf(gErrFilename, sizeof gErrFilename, "%s/ravelqy.log", home().c_str());
    // The log is counted in pieces of at most 254 characters: one, the blank line, two, 254 x, 46
    // x and three. Asking for 2 gives the 46 x and three. Asking for 5 starts at the blank line,
    // which counts but is not written, so the copy begins with two. A null or negative number
    // copies everything except the blank line.
    struct Case {
        const char* lines;
        std::string sel;
    } cases[] = {{"2", std::string(300 - 254, 'x') + "\nthree\n"},
                 {nullptr, "one\ntwo\n" + longLine + "\nthree\n"},
                 {"-3", "one\ntwo\n" + longLine + "\nthree\n"},
                 {"5", "two\n" + longLine + "\nthree\n"}};
    for (const auto& c : cases) {
        EXPECT_EQ(gateSupvMdkLogDisplay(c.lines), 1);
        EXPECT_STREQ(gSupvStatus, "0");
        EXPECT_EQ(zvtest::read_file(dir_.path() / "ravelqy.log.sel"), c.sel) << (c.lines ? c.lines : "all");
    }
    fs::remove(dir_.path() / "ravelqy.log.sel");
    fs::remove(dir_.path() / "ravelqy.log");
    // Without a log the call still returns one row, but with status "1" and no copy.
    EXPECT_EQ(gateSupvMdkLogDisplay("3"), 1);
    EXPECT_STREQ(gSupvStatus, "1");
    EXPECT_FALSE(fs::exists(dir_.path() / "ravelqy.log.sel"));
}

TEST_F(AdmProc, MimeEdits) {
    // Returns the status word as the answer. The first argument is the position of the entry to
    // remove, given as text, and null for an addition.
    auto mime = [&](const char* index, const char* exts, const char* type, const char* act) {
        const char* p[5] = {index, exts, type, act, nullptr};
        gateSupvMdkProcessMime(p);
        return std::string(gSupvStatus);
    };
    gSupvStatus[0] = '\0';
    EXPECT_EQ(mime(nullptr, "jpg,jpeg", "image/jpeg", "ADD"), "");
    EXPECT_STREQ(confMimeTypeSearch("jpeg"), "image/jpeg");
    // One taken extension refuses the whole addition: txt already belongs to text/plain, so png is
    // not added either.
    EXPECT_EQ(mime(nullptr, "png,txt", "image/png", "ADD"), "EXIST");
    // A removal has to name the entry as it stands. Position 0 holds text/html, so neither an
    // empty extension list nor the type text/plain matches it.
    EXPECT_EQ(mime("0", "", "text/html", "REM"), "ADMINPB");
    EXPECT_EQ(mime("0", "x", "text/plain", "REM"), "ADMINPB");
    EXPECT_EQ(mime(nullptr, "a b", "x/y", "ADD"), "ADMINPB");
    // The refused edits above left ADMINPB behind, and it must not be read as the answer of the
    // next call.
    gSupvStatus[0] = '\0';
    EXPECT_EQ(mime("0", "html", "text/html", "REM"), "");
    EXPECT_EQ(confMimeTypeSearch("html"), nullptr);
    // Two loaded types plus image/jpeg less text/html leave two, and text/plain moves up to
    // position 0. The assertion stops the test before an empty table is read.
    ASSERT_EQ(gConfMimeTypeNb, 2);
    EXPECT_STREQ(gConfMimeType[0].type, "text/plain");
    std::string before = conf("mime.types");
    // A file that cannot be rewritten: the table in memory is put back.
    fs::remove(dir_.path() / "conf/mime.types.old");
    fs::create_directories(dir_.path() / "conf/mime.types.old/keep");
    EXPECT_EQ(mime(nullptr, "gif", "image/gif", "ADD"), "WRITE");
    EXPECT_EQ(confMimeTypeSearch("gif"), nullptr);
    EXPECT_STREQ(confMimeTypeSearch("jpg"), "image/jpeg");
    EXPECT_EQ(gConfMimeTypeNb, 2);
    EXPECT_EQ(conf("mime.types"), before);
}

// ---- processes and statistics over a shared table ----

TEST_F(AdmProc, GatewayListsAndCounts) {
    // The gateway table is shared memory, so the test runs only in an IPC namespace of its own and
    // otherwise ends without checking anything.
    if (!gwtest::inIpcNamespace()) return;
    char h[84] = "", t[84] = "", c[84] = "";
    snprintf(h, sizeof h, "%s", home().c_str());
    int index = -1;
    ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_SUPERVISOR, getpid(), "mdkadmin", h, t, c, 16, 2, 8, 0, 99, &index), 0);
    // Writes a table entry by hand, with an invented process number and no process behind it. The
    // seven requests give the later reset something to clear.
    auto fake = [](int i, int kind, const char* name, int pid, int contexts) {
        GatewayTableEntry& e = gIpcsPtrShM->entries[i];
        e.kind = kind;
        e.state = IPCS_STATE_WAIT;
        snprintf(e.name, sizeof e.name, "%s", name);
        e.pid = pid;
        e.context_nb = int16_t(contexts);
        e.request_nb = 7;
        e.db_type = kind == 2 ? 3 : 99;
        e.cgi_timeout = kind == 2 ? 60 : 0;
    };
    gIpcsPtrShM->entries[0].state = IPCS_STATE_WAIT;
    // The positions are chosen so that table order and name order differ: zeta comes before alpha,
    // with an entry without a name between them.
    fake(1, 2, "zeta", 900, 1);
    fake(2, 1, "", 800, 0);
    fake(3, 2, "alpha", 700, 5);
    // The first four parameters are inputs taken from the variables k, n, pid and o, which each
    // case sets before the call; the outputs follow as l4 to l26.
    std::string list = "$(k) CHAR, $(n) CHAR, $(pid) CHAR, $(o) CHAR, $(l4) OUT CHAR, $(l5) OUT CHAR, $(l6) OUT CHAR, "
                       "$(l7) OUT CHAR, $(l8) OUT CHAR";
    for (int i = 9; i <= 26; ++i) list += ", $(l" + std::to_string(i) + ") OUT CHAR";
    // By default the supervisor comes first, then the T entry, then the gateways by name; "entry"
    // keeps the table order, and context_nb puts alpha with 5 contexts before zeta with 1. The
    // name filter respects case, so ALPHA finds nothing, and a process number that is not numeric
    // matches no row.
    struct Case {
        const char *kind, *name, *pid, *order;
        std::string rows;
    } cases[] = {
        {"", "", "", "", "S:mdkadmin,T:800,G:alpha,G:zeta,"},
        {"", "", "", "entry", "S:mdkadmin,G:zeta,T:800,G:alpha,"},
        {"GATEWAY", "", "", "context_nb", "G:alpha,G:zeta,"},
        {"", "ALPHA", "", "", ""},
        {"", "", "abc", "", ""},
        {"", "", "700", "", "G:alpha,"},
    };
    for (const auto& cs : cases) {
        ContextVariable* slot = nullptr;
        for (auto [n, v] : {std::pair{"k", cs.kind}, {"n", cs.name}, {"pid", cs.pid}, {"o", cs.order}}) {
            slot = nullptr;
            ctxtVarSet(ctx_, &slot, n, v, CTXT_VAR_REQUEST);
        }
        // An entry without a name prints column l7 instead, its process number, which is why the
        // second entry appears as T:800.
        std::string out = proc("mdk_get_gateway_list", list, "$(l4):$(l6)<QX-IF ($(l6) == \"\")>$(l7)</QX-IF>,");
        EXPECT_EQ(out, cs.rows) << cs.kind << "/" << cs.order;
    }
    ContextVariable* none = nullptr;
    // The last case left 700 in pid, which would still filter the listing below.
    ctxtVarSet(ctx_, &none, "pid", "", CTXT_VAR_REQUEST);
    EXPECT_EQ(proc("mdk_get_gateway_list", list, "$(l5)|$(l8)|$(l15)|$(l21)", "<QX-ROW-MAX (1)>"), "WAIT|-||0");
    EXPECT_EQ(proc("mdk_get_gateway_nb", "$(c) OUT CHAR", "$(c)"), "4");
    // The kind is matched without regard to case here: "gateway" counts the two entries of kind 2,
    // zeta and alpha.
    EXPECT_EQ(proc("mdk_get_gateway_nb", "$(c) OUT CHAR, \"gateway\" CHAR", "$(c)"), "2");
    gIpcsPtrShM->header.out_nb = -2;
    EXPECT_EQ(proc("mdk_get_global_stats", "$(a) OUT CHAR, $(b) OUT CHAR, $(w) OUT CHAR, $(m) OUT CHAR",
                   "$(a)/$(b)/$(w)/$(m)"),
              "65536/0/0/0");
    EXPECT_EQ(proc("mdk_reset_stats", "", "x"), "");
    EXPECT_EQ(gIpcsPtrShM->entries[3].request_nb, 0);
    // A reset does not bring this counter to zero: the five contexts alpha still holds count as
    // created, while its seven requests are cleared.
    EXPECT_EQ(gIpcsPtrShM->entries[3].context_created, 5);
    // The invented entries are freed before the table is given up, since no process exists that
    // would ever release them. Removing the table matters because shared memory outlives the
    // process that made it.
    for (int i = 1; i < 4; ++i) gIpcsPtrShM->entries[i].state = IPCS_STATE_FREE;
    ipcsHandleReset();
    ipcsRemove();
}

}  // namespace
