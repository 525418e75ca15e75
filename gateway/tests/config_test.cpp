// Configuration files: lines and limits, list edits, saving over ".old" and reading back.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "config.h"
#include "gwtest.h"
#include "systlog.h"

namespace {

// Exercises the configuration loader, list editors, writer and listing against real files under
// the conf directory of the test's home. The tests mostly pass through one path: load() writes a
// few lines to a file and parses it into the shared cfg_, then the test checks fields, the return
// code and the text found by log(). The save tests go further, writing cfg_ back to disk and
// comparing the file's text, its mode or a second structure loaded from it. State in cfg_ and the
// log carries over between steps of a test, so their order matters.
class GwConfig : public gwtest::Home {
protected:
    // Loads an application file made of the lines; the load result.
    int load(const std::string& lines, int db_type = CONF_DB_NONE, int kind = CONF_KIND_APPLICATION) {
        // One test may load many times into the same cfg_, so what the previous load left there is
        // released before the next one fills it.
        configParamFree(&cfg_);
        dir_.write("conf/x.cnf", lines);
        return configParamLoad(home().c_str(), "x.cnf", kind, db_type, 0, &cfg_);
    }
    // Captures what configParamDisp prints by giving it an in-memory stream. The buffer and its
    // size are dependable only after fclose() has flushed the stream, and the buffer then belongs
    // to the caller, so it is copied into a string and freed.
    std::string listing(int kind = CONF_KIND_APPLICATION, int db_type = 3) {
        char* s = nullptr;
        size_t n = 0;
        FILE* f = open_memstream(&s, &n);
        configParamDisp(f, "Configuration", 0, kind, db_type, &cfg_);
        fclose(f);
        std::string r(s, n);
        free(s);
        return r;
    }
};

// A malformed line is logged and skipped without failing the load: each row expects 0, even where
// error_msg stays empty. Unquoted text may hold a single word, a missing closing quote is
// accepted, and an explicit "" is valid where a bare key is not.
TEST_F(GwConfig, LinesGiveKeysAndValues) {
    struct Case {
        const char* line;
        const char* error_msg;  // what error_msg holds afterwards
        bool syntax_error;
    } cases[] = {
        {"error_msg \"two words\"", "two words", false},
        {"error_msg two words", "", true},
        {"error_msg \"\"", "", false},
        {"error_msg", "", true},
        {"error_msg value   # comment", "value", false},
        {"   \terror_msg\tvalue", "value", false},
        {"# error_msg value", "", false},
        {"error_msg \"unterminated value", "unterminated value", false},
    };
    for (const auto& c : cases) {
        // Starting a new log file for each row keeps an "invalid syntax" message from an earlier
        // row from being counted against this one.
        std::filesystem::remove(dir_.path() / "ravelqy.log");
        systErrFileClose();
        systErrFileOpen(home().c_str());
        // The application line comes first because an application file without it is refused,
        // which would hide the result of the line being tested.
        EXPECT_EQ(load(std::string("application a\n") + c.line + "\n"), 0) << c.line;
        EXPECT_STREQ(cfg_.error_msg, c.error_msg) << c.line;
        EXPECT_EQ(log().find("invalid syntax") != std::string::npos, c.syntax_error) << c.line << log();
    }
}

// Out-of-range numbers are pulled to the nearest limit and the load still returns 0: 99999 becomes
// 3600 and 10 becomes 60. Text that is no number, as in "max_context x", does not fail the load
// either.
TEST_F(GwConfig, NumbersAreLimited) {
    ASSERT_EQ(load("application a\nmax_template 3\ncgi_timeout 99999\nuser_timeout 10\nmax_context x\n"
                   "max_row_return -5\nrow_array_size 0\npercent_select_long 150\ndb_reconnect_period 0\n"
                   "min_connection 4\nmax_connection 1\n"),
              0);
    EXPECT_EQ(cfg_.max_template, 16);
    EXPECT_EQ(cfg_.cgi_timeout, 3600);
    EXPECT_EQ(cfg_.user_timeout, 60);
    EXPECT_EQ(cfg_.max_context, 3);
    EXPECT_EQ(cfg_.max_row_return, 1);
    EXPECT_EQ(cfg_.row_array_size, 1);
    EXPECT_EQ(cfg_.percent_select_long, 100);
    EXPECT_EQ(cfg_.db_reconnect_period, 1);
    EXPECT_EQ(cfg_.min_connection, 4);
    // The two connection limits are reconciled: a maximum of 1 below a minimum of 4 is raised to
    // 4, and the minimum stays as written.
    EXPECT_EQ(cfg_.max_connection, 4);
}

// Line order matters for max_application. Given before the first application_item it is taken as
// 500, but after an item has been read the same line leaves the capacity at 126.
TEST_F(GwConfig, CapacitiesGrowOnlyPastWhatWasRead) {
    ASSERT_EQ(load("max_application 500\napplication_item a/a.cnf/mdkgate\n", CONF_DB_NONE, CONF_KIND_SUPERVISOR), 0);
    EXPECT_EQ(cfg_.max_application, 500);
    ASSERT_EQ(load("application_item a/a.cnf/mdkgate/3\nmax_application 500\n", CONF_DB_NONE, CONF_KIND_SUPERVISOR), 0);
    EXPECT_EQ(cfg_.max_application, 126);
    EXPECT_EQ(cfg_.applications[0].init_inst, 3);
    // Two keywords, max_var_in_context and max_variable, set the same max_variable field.
    ASSERT_EQ(load("application a\nmax_var_in_context 70\n"), 0);
    EXPECT_EQ(cfg_.max_variable, 70);
    ASSERT_EQ(load("application a\nmax_variable 71\n"), 0);
    EXPECT_EQ(cfg_.max_variable, 71);
}

// Words in a list are applied from left to right and without regard to case: "all,no" ends at 0,
// while "NO,GATE" clears first and then sets 0x100. For begin_trans an unknown word fails the load
// when it comes first, but after a good word it is only logged and the bits already set are kept.
// SELECT is 1 and PROC is 4, so "SELECT,PROC" gives 5.
TEST_F(GwConfig, WordListsAndBooleans) {
    struct Case {
        const char* lines;
        int result;
        uint32_t trace;
        uint16_t begin, use;
        int end_user;
    } cases[] = {
        {"trace_mod ctxt,conf", 0, 0x220, 0, 0, 1},
        {"trace_mod all,no", 0, 0, 0, 0, 1},
        {"trace_mod NO,GATE", 0, 0x100, 0, 0, 1},
        {"trace_mod gate,bogus", -1, 0, 0, 0, 1},
        {"use_trans SELECT,PROC", 0, 0, 0, 5, 1},
        {"begin_trans SELECT,BOGUS", 0, 0, 1, 0, 1},
        {"begin_trans BOGUS,SELECT", -1, 0, 0, 0, 1},
        {"begin_trans ALL\nuse_trans qx-modify", 0, 0, 0xFF, 2, 1},
        {"end_user F", 0, 0, 0, 0, 0},
        {"end_user True", 0, 0, 0, 0, 1},
        {"end_user yes", -1, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(load(std::string("application a\n") + c.lines + "\n"), c.result) << c.lines;
        // After a failed load the fields are not checked, so the remaining columns of a row with
        // result -1 have no effect.
        if (c.result != 0) continue;
        // The trace mask is a global outside cfg_. Rows without trace_mod expect 0, so bits set by
        // an earlier row must not survive a later successful load.
        EXPECT_EQ(gSystTrace, c.trace) << c.lines;
        EXPECT_EQ(cfg_.begin_trans, c.begin) << c.lines;
        EXPECT_EQ(cfg_.use_trans, c.use) << c.lines;
        EXPECT_EQ(cfg_.end_user, c.end_user) << c.lines;
    }
    EXPECT_NE(log().find("line 2 : macro 'BOGUS' unknown"), std::string::npos);
    EXPECT_NE(log().find("line 2 : not a valid tag"), std::string::npos);
    EXPECT_NE(log().find("line 2 : module 'bogus' unknown"), std::string::npos);
}

// Covers settings that make a whole file unacceptable. db_user is required with database type 3
// but not with CONF_DB_NONE, keywords are case-sensitive ("Application" is unknown), and the
// application name is lowered before it is compared with the reserved one, so MDKADMIN is refused
// too.
TEST_F(GwConfig, EndOfFileChecks) {
    struct Case {
        const char* lines;
        int db_type;
        int result;
        const char* message;
    } cases[] = {
        {"db_user u\n", 3, -1, "'application' parameter is mandatory"},
        {"application MDKADMIN\n", CONF_DB_NONE, -1, "'application' \"mdkadmin\" reserved"},
        {"application Shop\n", 3, -1, "'db_user' parameter is mandatory"},
        {"application Shop\n", CONF_DB_NONE, 0, nullptr},
        {"Application a\n", CONF_DB_NONE, -1, "parameter 'Application' unknown"},
        {"application a\ncgi_name /x\n", CONF_DB_NONE, 0, nullptr},
        {"application a\ntemplate_dir /no/such/dir\n", CONF_DB_NONE, -1, "cannot access '/no/such/dir' dir."},
        {"application a\nlogin x/y\n", CONF_DB_NONE, -1, "must be 'level[/user[/password]]"},
        {"application a\nvariable =v\n", CONF_DB_NONE, -1, "must be 'name=value'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(load(c.lines, c.db_type), c.result) << c.lines;
        if (c.message) {
            // The log is not cleared between rows, so a message proves its own row only while no
            // earlier row produces the same text. Keep the expected messages distinct when adding
            // rows.
            EXPECT_NE(log().find(c.message), std::string::npos) << c.lines;
        }
    }
    ASSERT_EQ(load("application Shop\ntemplate_dir " + home() + "/tmpl\n"), 0);
    EXPECT_STREQ(cfg_.application, "shop");
    EXPECT_EQ(std::string(cfg_.template_dir), home() + "/tmpl");
    // No cgi_name line was given, so this is the default value.
    EXPECT_STREQ(cfg_.cgi_name, "/cgi-bin/mdkcgi22.exe");
    // A supervisor file needs no application line: it takes the very name that application files
    // are refused. Backslashes in cgi_name become forward slashes.
    EXPECT_EQ(load("cgi_name \\cgi-bin\\q.exe\n", CONF_DB_NONE, CONF_KIND_SUPERVISOR), 0);
    EXPECT_STREQ(cfg_.application, "mdkadmin");
    EXPECT_STREQ(cfg_.cgi_name, "/cgi-bin/q.exe");
    // Called directly because load() would create the file that has to be absent.
    EXPECT_EQ(configParamLoad(home().c_str(), "absent.cnf", CONF_KIND_APPLICATION, CONF_DB_NONE, 0, &cfg_), -1);
    EXPECT_NE(log().find("conf/absent.cnf'"), std::string::npos);
}

// Adding a duplicate is not an error: the call returns 0, sets the flag to 1 and leaves the list
// as it was. Removing an entry that does not match returns -1.
TEST_F(GwConfig, ListEditsKeepOrderAndRefuseDuplicates) {
    int dup = -1;
    ASSERT_EQ(configAddTemplate("a.html", "sub", &dup, &cfg_), 0);
    EXPECT_EQ(dup, 0);
    ASSERT_EQ(configAddTemplate("a.html", "sub", &dup, &cfg_), 0);
    EXPECT_EQ(dup, 1);
    EXPECT_EQ(cfg_.template_nb, 1);
    // A null directory does not act as a wildcard here: the entry was added with "sub" and is
    // removed only when "sub" is given.
    EXPECT_EQ(configRemTemplate("a.html", nullptr, &cfg_), -1);
    EXPECT_EQ(configRemTemplate("a.html", "sub", &cfg_), 0);
    EXPECT_EQ(cfg_.template_nb, 0);

    ASSERT_EQ(configAddLogin("5", "Bob", "SeCret", &dup, &cfg_), 0);
    EXPECT_STREQ(cfg_.logins[0].user, "bob");
    EXPECT_STREQ(cfg_.logins[0].password, "secret");
    // Logins are matched by user, without regard to case: BOB with another level and no password
    // is still a duplicate of bob.
    ASSERT_EQ(configAddLogin("1", "BOB", nullptr, &dup, &cfg_), 0);
    EXPECT_EQ(dup, 1);
    // The level -4 is raised to 0, and a password given without a user is dropped.
    ASSERT_EQ(configAddLogin("-4", nullptr, "pw", &dup, &cfg_), 0);
    EXPECT_EQ(cfg_.logins[1].level, 0);
    EXPECT_EQ(cfg_.logins[1].user, nullptr);
    EXPECT_EQ(cfg_.logins[1].password, nullptr);
    // Adding lowers the user and password, but removal compares them as given, so the caller must
    // pass the stored form "bob" and "secret".
    EXPECT_EQ(configRemLogin("5", "Bob", "SeCret", &cfg_), -1);
    EXPECT_EQ(configRemLogin("5", "bob", "secret", &cfg_), 0);
    EXPECT_EQ(cfg_.login_nb, 1);

    ASSERT_EQ(configAddVariable("x", "1", &dup, &cfg_), 0);
    ASSERT_EQ(configAddVariable("y", nullptr, &dup, &cfg_), 0);
    ASSERT_EQ(configAddVariable("z", "3", &dup, &cfg_), 0);
    // A given value must match the stored one, and y has none. A null value, as for x on the next
    // call, matches whatever value is stored.
    EXPECT_EQ(configRemVariable("y", "2", &cfg_), -1);
    EXPECT_EQ(configRemVariable("x", nullptr, &cfg_), 0);
    // Removing x moves the later entries down one place and keeps their order.
    EXPECT_STREQ(cfg_.variables[0].name, "y");
    EXPECT_STREQ(cfg_.variables[1].name, "z");

    GateConfig sup{};
    dir_.write("conf/sup.cnf", "");
    ASSERT_EQ(configParamLoad(home().c_str(), "sup.cnf", CONF_KIND_SUPERVISOR, CONF_DB_NONE, 0, &sup), 0);
    dir_.write("conf/shop.cnf", "application shop\n");
    ASSERT_EQ(configAddApplication("shop", "shop.cnf", "mdkgate", "2", &sup), 0);
    // The instance count is limited to 126, so 200 is stored as 126; a null count stores 0.
    EXPECT_EQ(configUpdateInstNb("shop", "shop.cnf", "200", &sup), 0);
    int16_t n = 0;
    EXPECT_EQ(configInstNb("shop", "shop.cnf", &n, &sup), 0);
    EXPECT_EQ(n, 126);
    EXPECT_EQ(configUpdateInstNb("shop", "shop.cnf", nullptr, &sup), 0);
    EXPECT_EQ(sup.applications[0].init_inst, 0);
    // Removing an application also deletes its configuration file, but only when the entry
    // matches. With the wrong name the call must fail before it touches the disk.
    EXPECT_EQ(configRemApplication(home().c_str(), "other", "mdkgate", "shop.cnf", &sup), -1);
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "conf/shop.cnf"));
    EXPECT_EQ(configRemApplication(home().c_str(), "shop", "mdkgate", "shop.cnf", &sup), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "conf/shop.cnf"));
    configParamFree(&sup);
}

// Follows one file through load, edit, save and reload. The input mixes case, backslashes, tabs
// and quotes so that the saved text shows the normalised forms: "sub\home.html" comes back as
// "sub/home.html" and "5/Admin/Pw" as "5/admin/pw".
TEST_F(GwConfig, LoadedEditedSavedOverOldAndReadBack) {
    dir_.write("conf/shop.cnf",
               "application Shop\n"
               "db_user scott\ndb_password tiger\n"
               "template\tsub\\home.html\ntemplate top.html\n"
               "login 5/Admin/Pw\nlogin 1\n"
               "variable \"greeting=hello world\"\nvariable empty=\n"
               "begin_trans PROC,SELECT\nuse_trans ALL\n"
               "error_msg \"first line\"\nerror_msg \"second line\"\n"
               "end_user false\ncheck_ip_address t\nmax_var_in_context 80\n");
    configParamFree(&cfg_);
    ASSERT_EQ(configParamLoad(home().c_str(), "shop.cnf", CONF_KIND_APPLICATION, 3, 1, &cfg_), 0) << log();
    int dup;
    ASSERT_EQ(configAddVariable("added", "v", &dup, &cfg_), 0);
    ASSERT_EQ(configRemTemplate("top.html", nullptr, &cfg_), 0);
    // With create at 0 the save may replace an existing file, whose previous version is kept under
    // ".old".
    int create = 0;
    ASSERT_EQ(configParamSave(home().c_str(), "shop.cnf", CONF_KIND_APPLICATION, 3, &create, &cfg_), 0) << log();
    auto path = dir_.path() / "conf/shop.cnf";
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "conf/shop.cnf.old"));
    std::string text = zvtest::read_file(path);
    // rfind with position 0 looks only at the start of the text, so this requires the file to
    // begin with the header.
    EXPECT_EQ(text.rfind("# Ravelquery shop Configuration file\n#\n# THIS FILE MUST NOT BE MANUALLY MODIFIED\n#\n", 0), 0u);
    for (const char* want : {"template\t\tsub/home.html\n", "login\t\t5/admin/pw\n", "login\t\t1\n",
                             "variable\t\t\"greeting=hello world\"\n", "variable\t\tempty=\n",
                             "max_var_in_context\t\t80\n", "begin_trans\t\tPROC,SELECT\n",
                             "use_trans\t\tMODIFY,PROC,SELECT\n", "end_user\t\tFALSE\n", "check_ip_address\t\tTRUE\n",
                             "error_msg\t\t\"first line\"\nerror_msg\t\t\"second line\"\n"})
        EXPECT_NE(text.find(want), std::string::npos) << want << text;
    // The source file had no page_footer line, so none is written; writing one would turn the
    // default footer into an explicit setting.
    EXPECT_EQ(text.find("page_footer"), std::string::npos);
    // The file holds passwords: only its owner may read it, and its backup as well.
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((path.string() + ".old").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A separate structure is loaded, so the values checked below can come only from the saved
    // file and not from the edited cfg_.
    GateConfig back{};
    ASSERT_EQ(configParamLoad(home().c_str(), "shop.cnf", CONF_KIND_APPLICATION, 3, 1, &back), 0) << log();
    // Repeated error_msg lines are joined by a newline on loading, and the save splits them into
    // one line each again.
    EXPECT_STREQ(back.error_msg, "first line\nsecond line");
    EXPECT_EQ(back.template_nb, 1);
    EXPECT_EQ(back.variable_nb, 3);
    EXPECT_STREQ(back.variables[2].name, "added");
    // "empty=" is stored as a null value, not as an empty string, so code reading variables must
    // allow for null.
    EXPECT_EQ(back.variables[1].value, nullptr);
    EXPECT_EQ(back.begin_trans, 5);
    // ALL was saved as the three names MODIFY, PROC and SELECT, which read back as 2 + 4 + 1 = 7.
    EXPECT_EQ(back.use_trans, 7);
    EXPECT_EQ(back.end_user, 0);
    EXPECT_EQ(back.check_ip_address, 1);
    EXPECT_EQ(back.max_variable, 80);
    EXPECT_STREQ(back.db_password, "tiger");
    configParamFree(&back);
}

// An empty footer differs from an absent one: the line page_footer "" clears default_footer, and
// the save must write it out or the next load would fall back to the default.
TEST_F(GwConfig, EmptyFooterIsSavedAndReadBackAsExplicit) {
    int create = 1;
    ASSERT_EQ(load("application a\npage_footer \"\"\n"), 0);
    EXPECT_EQ(cfg_.default_footer, 0);
    ASSERT_EQ(configParamSave(home().c_str(), "new.cnf", CONF_KIND_APPLICATION, CONF_DB_NONE, &create, &cfg_), 0);
    // The create flag is both input and output. At 1 it asks for a new file, and it is back at 0
    // after the call, whether the save succeeds or, as below, is refused because the file exists.
    EXPECT_EQ(create, 0);
    std::string text = zvtest::read_file(dir_.path() / "conf/new.cnf");
    EXPECT_NE(text.find("page_footer\t\t\"\"\n"), std::string::npos);
    struct stat st;
    ASSERT_EQ(stat((dir_.path() / "conf/new.cnf").c_str(), &st), 0);
    // This configuration has no database password and no logins, and the expected mode is 0644
    // instead of the 0600 used for a file with passwords.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    create = 1;
    EXPECT_EQ(configParamSave(home().c_str(), "new.cnf", CONF_KIND_APPLICATION, CONF_DB_NONE, &create, &cfg_), -1);
    EXPECT_EQ(create, 0);
    EXPECT_NE(log().find("already exist"), std::string::npos);
}

TEST_F(GwConfig, AFailedWriteRestoresTheOldFile) {
    // The 400-character message makes the saved file certain to exceed the 100-byte limit set in
    // the child.
    std::string original = "application a\nerror_msg \"" + std::string(400, 'e') + "\"\n";
    dir_.write("conf/w.cnf", original);
    ASSERT_EQ(configParamLoad(home().c_str(), "w.cnf", CONF_KIND_APPLICATION, CONF_DB_NONE, 0, &cfg_), 0);
    // The save runs in a child whose files may not grow past 100 bytes.
    pid_t pid = fork();
    if (pid == 0) {
        // Passing the file size limit raises SIGXFSZ, which by default kills the process. When it
        // is ignored, the write fails with an error instead, and configParamSave gets the chance
        // to restore the old file.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim{100, 100};
        setrlimit(RLIMIT_FSIZE, &lim);
        int create = 0;
        // The child exits with 0 only when the save reports failure. _exit skips exit handlers and
        // stdio flushing, so the child does not repeat the cleanup or buffered output of the
        // parent's test run.
        _exit(configParamSave(home().c_str(), "w.cnf", CONF_KIND_APPLICATION, CONF_DB_NONE, &create, &cfg_) == -1 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The raw wait status is 0 only for a normal exit with code 0, so a child killed by a signal
    // fails here as well.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(zvtest::read_file(dir_.path() / "conf/w.cnf"), original);
}

// Both passwords are loaded with database type 3, the type that listing() uses by default. The
// mask has eight asterisks for the five letters of "tiger" and for the seven characters of
// "hunter2", so it does not reveal the length.
TEST_F(GwConfig, ListingNeverShowsPasswords) {
    ASSERT_EQ(load("application a\ndb_user u\ndb_password tiger\nlogin 3/bob/hunter2\n", 3), 0);
    std::string text = listing();
    EXPECT_EQ(text.find("tiger"), std::string::npos);
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_NE(text.find("   db_password        = '********'\n"), std::string::npos);
    EXPECT_NE(text.find("      [   3] bob                  / ********\n"), std::string::npos);
    EXPECT_EQ(text.rfind("Configuration :\n   application        = 'a'\n", 0), 0u);
}

}  // namespace
