// The configuration, MIME types and sample application shipped with the gateway.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
// The unoptimised sanitizer build warns inside the library's own regular expression code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <sstream>
#include <string>

#include "confmime.h"
#include "gwtest.h"
#include "rvqm.h"

namespace {

std::string shipped(const std::string& rel) { return (zvtest::source_dir() / "gateway/data" / rel).string(); }

class GwShipped : public gwtest::Engine {};

TEST_F(GwShipped, SupervisorConfigurationAndMimeTypesLoad) {
    GateConfig sup{};
    ASSERT_EQ(configParamLoad(nullptr, shipped("conf/mdkadmin.cnf").c_str(), CONF_KIND_SUPERVISOR, CONF_DB_NONE, 1, &sup),
              0)
        << log();
    EXPECT_STREQ(sup.application, "mdkadmin");
    ASSERT_EQ(sup.application_nb, 1);
    EXPECT_STREQ(sup.applications[0].appli_name, "sample");
    EXPECT_STREQ(sup.applications[0].binary, "mdkgate");
    configParamFree(&sup);
    ASSERT_EQ(confMimeTypeLoad(nullptr, shipped("conf/mime.types").c_str(), nullptr), 0) << log();
    EXPECT_STREQ(confMimeTypeSearch("html"), "text/html");
    EXPECT_STREQ(confMimeTypeSearch("png"), "image/png");
    EXPECT_STREQ(confMimeTypeSearch("csv"), "text/csv");
    confMimeTypeFree();
}

TEST_F(GwShipped, SampleApplicationRendersItsPages) {
    configParamFree(&cfg_);
    ASSERT_EQ(configParamLoad(nullptr, shipped("conf/sample.cnf").c_str(), CONF_KIND_APPLICATION, CONF_DB_NONE, 1, &cfg_),
              0)
        << log();
    snprintf(cfg_.template_dir, sizeof cfg_.template_dir, "%s", shipped("tmpl").c_str());
    for (int i = 0; i < cfg_.variable_nb; ++i) setVar(cfg_.variables[i].name, cfg_.variables[i].value);
    std::string first = renderFile("sample/index.html");
    EXPECT_NE(first.find("<TITLE>Ravelquery sample</TITLE>"), std::string::npos) << first;
    EXPECT_NE(first.find("first visit"), std::string::npos);
    EXPECT_NE(first.find("<LI>red</LI>"), std::string::npos);
    EXPECT_NE(first.find("<LI>green</LI>"), std::string::npos);
    EXPECT_NE(first.find("<LI>colour 3</LI>"), std::string::npos);
    EXPECT_NE(first.find("    2  It counts your visits, lists &ltcolours&gt in a loop"), std::string::npos);
    EXPECT_NE(first.find("p_ctx="), std::string::npos);
    EXPECT_EQ(first.find("syntax error"), std::string::npos) << first;
    EXPECT_EQ(first.find("-----<BR>"), std::string::npos) << first;
    ctxtTempVarsDel(ctx_);
    for (int i = 0; i < cfg_.variable_nb; ++i) setVar(cfg_.variables[i].name, cfg_.variables[i].value);
    EXPECT_NE(renderFile("sample/index.html").find("visit number 2"), std::string::npos);
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
}

// Every shipped configuration checks the address of a context; the supervisor's holds no
// administrator password, names the front end as it is installed, and its login page posts
// there; the second demonstration names its own application and templates, which exist.
TEST_F(GwShipped, SettingsAreSafeAndNameWhatIsShipped) {
    const struct {
        const char* file;
        int kind;
        int db;
    } files[] = {
        {"conf/mdkadmin.cnf", CONF_KIND_SUPERVISOR, CONF_DB_NONE},
        {"conf/sample.cnf", CONF_KIND_APPLICATION, CONF_DB_NONE},
        {"conf/demo_o.cnf", CONF_KIND_APPLICATION, 3},
        {"conf/demo_i.cnf", CONF_KIND_APPLICATION, 2},
    };
    for (const auto& f : files) {
        GateConfig c{};
        ASSERT_EQ(configParamLoad(nullptr, shipped(f.file).c_str(), f.kind, f.db, 1, &c), 0) << f.file << log();
        EXPECT_EQ(c.check_ip_address, 1) << f.file;
        for (int i = 0; i < c.login_nb; ++i) {
            EXPECT_NE(c.logins[i].level, 0) << f.file << ": a built-in administrator login";
            EXPECT_EQ(c.logins[i].password, nullptr) << f.file << ": a built-in password";
        }
        if (f.kind == CONF_KIND_SUPERVISOR) {
            EXPECT_STREQ(c.cgi_name, "/cgi-bin/mdkcgi22");
            std::string page = slurp(shipped("www/mdkadmin.html"));
            EXPECT_NE(page.find(std::string("ACTION=\"") + c.cgi_name + "\""), std::string::npos) << page;
            ASSERT_EQ(c.login_nb, 1);
            EXPECT_STREQ(c.logins[0].user, "guest");
        }
        if (f.db == 2) {
            EXPECT_STREQ(c.application, "demo_i");
            ASSERT_GT(c.template_nb, 0);
            for (int i = 0; i < c.template_nb; ++i) {
                const TemplateItem& t = c.templates[i];
                std::string rel = (t.dir ? std::string(t.dir) + "/" : std::string()) + t.name;
                EXPECT_TRUE(std::filesystem::exists(shipped("tmpl/" + rel))) << rel;
            }
        }
        configParamFree(&c);
    }
}

// Every application line of the supervisor's file, also those left commented for the
// administrator to switch on, is named as the application its file names: the supervisor
// finds the line that starts a lost gateway again by that name. The database programs run at
// least as many processes as the one without a database.
TEST_F(GwShipped, ApplicationLinesNameTheApplicationsTheirFilesName) {
    std::istringstream admin(slurp(shipped("conf/mdkadmin.cnf")));
    std::string line;
    std::map<std::string, int> programs;
    const std::regex item(R"(^#?\s*application_item\s+([^/\s]+)/([^/\s]+)/([^/\s]+)/([0-9]+)\s*$)");
    while (std::getline(admin, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, item)) continue;
        const std::string name = m[1], file = m[2], program = m[3];
        programs[program] = std::stoi(m[4]);
        int db = program == "mdkgate_o" ? 3 : program == "mdkgate_i" ? 2 : CONF_DB_NONE;
        GateConfig c{};
        ASSERT_EQ(configParamLoad(nullptr, shipped("conf/" + file).c_str(), CONF_KIND_APPLICATION, db, 1, &c), 0)
            << line << log();
        EXPECT_EQ(name, c.application) << line;
        configParamFree(&c);
    }
    ASSERT_EQ(programs.size(), 3u) << "one line for each gateway program";
    EXPECT_GE(programs["mdkgate_o"], programs["mdkgate"]);
    EXPECT_GE(programs["mdkgate_i"], programs["mdkgate"]);
}

// The demonstration templates check a number before it reaches the SQL text: a refused value
// sends nothing to the database (here a gateway without one).
TEST_F(GwShipped, DemoTemplatesRefuseWhatIsNotANumber) {
    snprintf(cfg_.template_dir, sizeof cfg_.template_dir, "%s", shipped("tmpl").c_str());
    const struct {
        const char* tmpl;
        const char* id;
        const char* amount;
        bool refused;
    } cases[] = {
        {"demo/update.html", "0 or 1=1", "", true},   {"demo/update.html", "12", "", false},
        {"demo/update.html", "", "", true},           {"demo/update.html", "1234567890", "", true},
        {"demo/update.html", "-3", "", true},         {"demo/insert.html", "1); drop table customer; --", "", true},
        {"demo/insert.html", "42", "", false},        {"demo/credit.html", "7", "1 or 1=1", true},
        {"demo/credit.html", "7", "12.50", false},    {"demo/credit.html", "7e1", "1", true},
    };
    for (const auto& c : cases) {
        ctxtTempVarsDel(ctx_);
        setVar("id", c.id);
        setVar("name", "x");
        setVar("amount", c.amount);
        std::string page = renderFile(c.tmpl);
        bool refused = page.find("must be a whole number") != std::string::npos ||
                       page.find("must be a positive number") != std::string::npos;
        EXPECT_EQ(refused, c.refused) << c.tmpl << " id=" << c.id << " amount=" << c.amount << "\n" << page;
        EXPECT_EQ(page.find("-----<BR>"), std::string::npos) << page;
        if (c.refused) {
            EXPECT_EQ(page.find("Cannot exec."), std::string::npos) << "a refused value reached the database\n" << page;
        }
    }
}

// The install step: shipped files in place, an administrator password made once and shown once,
// kept settings on a new install, and password files for their owner only.
class GwInstall : public gwtest::Home {
protected:
    int install(const std::string& home, const std::string& extra, std::string* shown) {
        std::string out = dir_.path().string() + "/install.out";
        std::string cmd = std::string("MDK_ADMIN_PASSWORD= ") + GW_CMAKE_COMMAND + " -DDATA=" + shipped("") +
                          " -DHOME=" + home + " " + extra + " -P " + shipped("../mdk_home.cmake") + " >" + out +
                          " 2>&1";
        int rc = std::system(cmd.c_str());
        *shown = slurp(out);
        return rc;
    }
    static int mode(const std::string& path) {
        struct stat st{};
        return stat(path.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
};

TEST_F(GwInstall, MakesOnePasswordShowsItOnceAndKeepsSettings) {
    std::string h = dir_.path().string() + "/inst", shown;
    ASSERT_EQ(install(h, "", &shown), 0) << shown;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(shown, m, std::regex("password \"([a-z2-9]{16})\""))) << shown;
    std::string pw = m[1];
    std::string admin = slurp(h + "/conf/mdkadmin.cnf");
    EXPECT_NE(admin.find("login\t\t0/admin/" + pw + "\n"), std::string::npos) << admin;
    GateConfig c{};
    ASSERT_EQ(configParamLoad(nullptr, (h + "/conf/mdkadmin.cnf").c_str(), CONF_KIND_SUPERVISOR, CONF_DB_NONE, 1, &c), 0);
    int admins = 0;
    for (int i = 0; i < c.login_nb; ++i)
        if (c.logins[i].level == 0 && c.logins[i].password && pw == c.logins[i].password) ++admins;
    EXPECT_EQ(admins, 1);
    configParamFree(&c);
    const struct {
        const char* file;
        int mode;
    } modes[] = {{"conf/mdkadmin.cnf", 0600}, {"conf/demo_o.cnf", 0600}, {"conf/demo_i.cnf", 0600},
                 {"conf/sample.cnf", 0644}, {"conf/mime.types", 0644}};
    for (const auto& f : modes) EXPECT_EQ(mode(h + "/" + f.file), f.mode) << f.file;
    EXPECT_TRUE(std::filesystem::exists(h + "/tmpl/demo/list.html"));
    EXPECT_TRUE(std::filesystem::exists(h + "/www/mdkadmin.html"));

    // Again: nothing shown, the password and a local change kept.
    { std::ofstream(h + "/conf/sample.cnf", std::ios::app) << "variable local=1\n"; }
    std::string sample = slurp(h + "/conf/sample.cnf");
    ASSERT_EQ(install(h, "", &shown), 0) << shown;
    EXPECT_EQ(shown.find(pw), std::string::npos) << shown;
    EXPECT_EQ(shown.find("password"), std::string::npos) << shown;
    EXPECT_EQ(slurp(h + "/conf/mdkadmin.cnf"), admin);
    EXPECT_EQ(slurp(h + "/conf/sample.cnf"), sample);

    // A password given to the install step is stored, in lower case as logins are, and not shown.
    std::string g = dir_.path().string() + "/given";
    ASSERT_EQ(install(g, "-DADMIN_PASSWORD=Chosen-One", &shown), 0) << shown;
    EXPECT_EQ(shown.find("chosen"), std::string::npos) << shown;
    EXPECT_NE(slurp(g + "/conf/mdkadmin.cnf").find("login\t\t0/admin/chosen-one\n"), std::string::npos);
    EXPECT_EQ(mode(g + "/conf/mdkadmin.cnf"), 0600);
    std::string b = dir_.path().string() + "/bad";
    EXPECT_NE(install(b, "\"-DADMIN_PASSWORD=a/b\"", &shown), 0) << shown;
}

// Every file under root, by its path below root, with its mode and its bytes.
std::map<std::string, std::string> tree(const std::string& root) {
    std::map<std::string, std::string> t;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        std::string rel = std::filesystem::relative(e.path(), root).string();
        struct stat st{};
        stat(e.path().c_str(), &st);
        t[rel] = std::to_string(st.st_mode & 07777) + (e.is_regular_file() ? ":" + slurp(e.path().string()) : "/");
    }
    return t;
}

// The command as the installation notes write it, run in the source tree with relative folders,
// lays out what the same command with absolute folders does; a data folder that is not there
// stops it before anything is made.
TEST_F(GwInstall, RelativeFoldersAsTheNotesWriteThem) {
    std::string src = zvtest::source_dir().string(), abs = dir_.path().string() + "/abs", shown;
    ASSERT_EQ(install(abs, "-DADMIN_PASSWORD=x", &shown), 0) << shown;
    struct Case {
        const char* what;
        std::string data;
        bool made;
    } cases[] = {{"relative", "gateway/data", true}, {"not there", "gateway/nodata", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string home = dir_.path().string() + "/rel-" + std::to_string(&c - cases);
        std::string relhome = std::filesystem::relative(home, src).string();
        ASSERT_EQ(relhome.rfind("..", 0), 0u) << relhome;
        std::string cmd = "cd " + src + " && MDK_ADMIN_PASSWORD= " + GW_CMAKE_COMMAND + " -DDATA=" + c.data +
                          " -DHOME=" + relhome + " -DADMIN_PASSWORD=x -P gateway/mdk_home.cmake >" + home +
                          ".out 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()) == 0, c.made) << slurp(home + ".out");
        if (c.made) {
            auto got = tree(home), want = tree(abs);
            EXPECT_EQ(got.size(), want.size());
            for (const auto& [name, v] : want) EXPECT_TRUE(got.count(name) && got[name] == v) << name;
        }
        else EXPECT_FALSE(std::filesystem::exists(home));
    }
}

}  // namespace
