// Every message number the sources pass literally to the prompt, question, message-line and
// error services is in the shipped file it is read from; question texts give answers whose
// first letters tell them apart.
#include "ba_msg.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "io_fic.h"
#include "zvtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Fichier { Mess, Erre };

struct Appel {
    Fichier fichier;
    int groupe;
    int numero;
    std::string service;
    std::string lieu;
};

// The services and the file their message number is read from.
const std::vector<std::string> services_mess = {
    "entreedvnmt", "entreedvnm", "entreedvn", "entreedc", "entreed", "entreevn", "entreec", "entreefic",
    "entidvn", "entidc", "entid", "entivn", "entic", "enthd", "entcd", "entfend", "entrot", "ent3dvn",
    "ent3dc", "ent3d", "ent3c", "question_mess", "question", "quesmire_mess", "quesmire", "quest3",
    "dispmtc", "dispm", "litmess"};
const std::vector<std::string> services_panel = {"question_mess_panel", "question_panel"};
const std::vector<std::string> services_erre = {"dispetc", "dispe"};

bool est_question(const std::string& s)
{
    return s.rfind("question", 0) == 0 || s.rfind("quesmire", 0) == 0 || s == "quest3";
}

// Numbers passed on purpose without a text in the files.
struct Absent {
    Fichier fichier;
    int groupe;
    int numero;
};
const Absent absents_voulus[] = {
    // The converter's wait: the panel it shows is the dialogue, and 0 stays "no prompt" for the
    // callers that take their prompt numbers from tables.
    {Fichier::Mess, 0, 0},
};

// The text with its comments blanked, line breaks kept so that line numbers stay right.
std::string sans_commentaires(const std::string& t)
{
    std::string r = t;
    for (size_t i = 0; i < r.size(); i++) {
        if (r[i] == '"' || r[i] == '\'') {
            const char q = r[i];
            for (i++; i < r.size() && r[i] != q; i++)
                if (r[i] == '\\')
                    i++;
        } else if (r.compare(i, 2, "//") == 0) {
            while (i < r.size() && r[i] != '\n')
                r[i++] = ' ';
        } else if (r.compare(i, 2, "/*") == 0) {
            const size_t fin = r.find("*/", i + 2);
            const size_t n = (fin == std::string::npos ? r.size() : fin + 2);
            for (; i < n; i++)
                if (r[i] != '\n')
                    r[i] = ' ';
            i--;
        }
    }
    return r;
}

bool mot(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

void blancs(const std::string& t, size_t* i)
{
    while (*i < t.size() && std::isspace(static_cast<unsigned char>(t[*i])))
        ++*i;
}

// A literal number at i, followed by a comma; false otherwise.
bool nombre(const std::string& t, size_t* i, int* n)
{
    blancs(t, i);
    const size_t debut = *i;
    while (*i < t.size() && std::isdigit(static_cast<unsigned char>(t[*i])))
        ++*i;
    if (*i == debut || *i - debut > 6)
        return false;
    *n = std::stoi(t.substr(debut, *i - debut));
    blancs(t, i);
    return *i < t.size();
}

// The message and group of a call whose name ends just before i: both literal, or false.
bool arguments(const std::string& t, size_t i, bool panel, int* numero, int* groupe)
{
    blancs(t, &i);
    if (i >= t.size() || t[i++] != '(')
        return false;
    if (panel) {
        // The panel code comes first, whatever it is.
        while (i < t.size() && t[i] != ',' && t[i] != '(' && t[i] != ')')
            i++;
        if (i >= t.size() || t[i++] != ',')
            return false;
    }
    if (!nombre(t, &i, numero) || t[i++] != ',')
        return false;
    return nombre(t, &i, groupe) && (t[i] == ',' || t[i] == ')');
}

std::vector<Appel> appels_litteraux(const fs::path& racine)
{
    std::vector<std::pair<std::string, Fichier>> services;
    for (const auto& s : services_mess)
        services.push_back({s, Fichier::Mess});
    for (const auto& s : services_panel)
        services.push_back({s, Fichier::Mess});
    for (const auto& s : services_erre)
        services.push_back({s, Fichier::Erre});
    std::vector<Appel> appels;
    for (auto it = fs::recursive_directory_iterator(racine); it != fs::recursive_directory_iterator(); ++it) {
        const auto nom = it->path().filename().string();
        if (it->is_directory() && (nom == "tests" || nom == "bench")) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || it->path().extension() != ".cpp")
            continue;
        const std::string texte = sans_commentaires(zvtest::read_file(it->path()));
        for (size_t i = 0; i < texte.size(); i++) {
            if (!mot(texte[i]) || (i > 0 && mot(texte[i - 1])))
                continue;
            size_t fin = i;
            while (fin < texte.size() && mot(texte[fin]))
                fin++;
            const std::string ident = texte.substr(i, fin - i);
            for (const auto& [service, fichier] : services) {
                if (ident != service)
                    continue;
                const bool panel =
                    std::find(services_panel.begin(), services_panel.end(), service) != services_panel.end();
                int numero = 0, groupe = 0;
                // Group 17 of the message line is the edit texts held in memory.
                if (!arguments(texte, fin, panel, &numero, &groupe) || (groupe == 17 && service == "litmess"))
                    break;
                const auto ligne = 1 + std::count(texte.begin(), texte.begin() + static_cast<long>(i), '\n');
                appels.push_back({fichier, groupe, numero, service,
                                  fs::relative(it->path(), racine.parent_path()).string() + ":" +
                                      std::to_string(ligne)});
                break;
            }
            i = fin - 1;
        }
        // Prompts set in the input buffer before the input call, and the pick steps of the
        // geometry commands (their seventh argument), all of group 0.
        auto note = [&](size_t debut, int numero, const char* service) {
            if (numero == 0)
                return;  // no prompt
            const auto ligne = 1 + std::count(texte.begin(), texte.begin() + static_cast<long>(debut), '\n');
            appels.push_back({Fichier::Mess, 0, numero, service,
                              fs::relative(it->path(), racine.parent_path()).string() + ":" + std::to_string(ligne)});
        };
        for (size_t d = texte.find("bufi[0]"); d != std::string::npos; d = texte.find("bufi[0]", d + 1)) {
            size_t i = d + 7;
            blancs(texte, &i);
            int numero = 0;
            if (i + 1 < texte.size() && texte[i] == '=' && texte[i + 1] != '=' && (++i, nombre(texte, &i, &numero)) &&
                texte[i] == ';')
                note(d, numero, "bufi");
        }
        const std::string etape = "clic_etape_geo(";
        for (size_t d = texte.find(etape); d != std::string::npos; d = texte.find(etape, d + 1)) {
            size_t i = d + etape.size();
            int virgules = 0;
            while (i < texte.size() && virgules < 6 && texte[i] != '(' && texte[i] != ')')
                virgules += texte[i++] == ',';
            int numero = 0;
            if (virgules == 6 && nombre(texte, &i, &numero) && texte[i] == ',')
                note(d, numero, "clic_etape_geo");
        }
    }
    return appels;
}

class ShippedMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        init_msg_std();
        const std::string dir = (zvtest::source_dir() / "data" / "msg").string();
        char t[256] = "";
        ASSERT_EQ(f_me_open(dir.c_str(), t), 0) << t;
        ASSERT_EQ(f_er_open(dir.c_str(), t), 0) << t;
    }
    static void SetUpTestSuite() { appels_ = appels_litteraux(zvtest::source_dir() / "3d"); }
    void TearDown() override
    {
        f_me_close();
        f_er_close();
        desalloue_allocC();
    }
    // The text read through the message files' reader; false when the number is not there.
    static bool lit(const Appel& a, std::string* texte)
    {
        char t[1024] = "";
        int longueur = 0;
        const int r = a.fichier == Fichier::Mess ? f_me_lire(a.groupe, a.numero, t, &longueur)
                                                 : f_er_lire(a.groupe, a.numero, t, &longueur);
        *texte = t;
        return r == 0;
    }
    static bool voulu_absent(const Appel& a)
    {
        for (const auto& v : absents_voulus)
            if (v.fichier == a.fichier && v.groupe == a.groupe && v.numero == a.numero)
                return true;
        return false;
    }
    static inline std::vector<Appel> appels_;
};

TEST_F(ShippedMessages, ScanSeesTheCalls)
{
    // A scan that misses the calls would pass the test below for nothing.
    ASSERT_GT(appels_.size(), 200u);
    auto vu = [&](Fichier f, int n, const std::string& s) {
        return std::any_of(appels_.begin(), appels_.end(),
                           [&](const Appel& a) { return a.fichier == f && a.numero == n && a.service == s; });
    };
    EXPECT_TRUE(vu(Fichier::Mess, 594, "quesmire"));
    EXPECT_TRUE(vu(Fichier::Mess, 243, "entreedvnm"));
    EXPECT_TRUE(vu(Fichier::Mess, 1093, "question_panel"));
    EXPECT_TRUE(vu(Fichier::Erre, 81, "dispe"));
    EXPECT_TRUE(vu(Fichier::Mess, 893, "bufi"));
    EXPECT_TRUE(vu(Fichier::Mess, 58, "clic_etape_geo"));
}

TEST_F(ShippedMessages, EveryLiteralNumberHasItsText)
{
    std::map<std::string, std::set<std::string>> manquants;
    for (const auto& a : appels_) {
        std::string texte;
        if (voulu_absent(a))
            continue;
        if (!lit(a, &texte) || texte.empty()) {
            const std::string cle = std::string(a.fichier == Fichier::Mess ? "MSG_MESS.DAT" : "MSG_ERRE.DAT") +
                                    " |" + std::to_string(a.groupe) + "|" + std::to_string(a.numero) + "|";
            manquants[cle].insert(a.service + " " + a.lieu);
        }
    }
    for (const auto& [cle, lieux] : manquants) {
        std::string l;
        for (const auto& x : lieux)
            l += "\n    " + x;
        ADD_FAILURE() << cle << " is missing, used by:" << l;
    }
}

// Prompts and labels that the dialogues pass through tables and variables, where the scan of
// literal calls does not see them; a prompt fits the band's prompt field (34 characters).
TEST_F(ShippedMessages, NumbersPassedThroughTablesHaveTheirText)
{
    const struct {
        int numero;
        bool invite;
        const char* lieu;
    } cas[] = {
        {277, true, "ge_seg21.cpp: the bisector's corner"},
        {278, true, "ge_seg21.cpp, ge_mes32.cpp: the second line"},
        {112, true, "ge_mes32.cpp: the angle's third point"},
        {225, true, "ag_pro03.cpp: the altitude"},
        {827, true, "ag_pro03.cpp: the top altitude"},
        {380, true, "ag_pro03.cpp: the depth"},
        {226, false, "ag_pro03.cpp: the altitude picked"},
        {585, true, "ag_pro03.cpp: the approach vector"},
        {586, true, "ag_pro03.cpp: the retreat vector"},
        {1310, true, "ge_hac03.cpp: the elements of a polygon hatching"},
        {1291, false, "ge_mes21.cpp: the distance measured"},
        {1292, false, "ge_mes21.cpp: its x part"},
        {1293, false, "ge_mes21.cpp: its y part"},
        {1294, false, "ge_mes21.cpp: its z part"},
        {1289, false, "io_fer01.cpp: the title of a user's error"},
        {229, true, "ge_seg01.cpp, ge_arc01.cpp: a free point"},
        {1401, true, "ge_seg01.cpp, ge_arc01.cpp, co_cpt01.cpp: the first input from the last end"},
        {1402, true, "ge_seg01.cpp, ge_arc01.cpp: a free point, continuation switched off"},
        {1403, true, "co_cpt01.cpp: the first point, continuation switched off"},
        {1345, true, "ge_seg01.cpp: the end typed from the start"},
        {246, true, "ge_arc32.cpp: the three-point arc's first input"},
        {1349, true, "ge_arc32.cpp: its second input while it starts at the last end"},
        {1350, true, "ge_arc32.cpp: its second input"},
        {1400, true, "ge_seg11.cpp: the line's second input, a point or an angle"},
        {316, true, "ge_arc32.cpp: its third input"},
    };
    for (const auto& c : cas) {
        std::string texte;
        EXPECT_TRUE(lit({Fichier::Mess, 0, c.numero, "", c.lieu}, &texte) && !texte.empty())
            << "MSG_MESS.DAT |0|" << c.numero << "| is missing, used by " << c.lieu;
        if (c.invite) {
            EXPECT_LE(texte.size(), 34u) << c.numero << ": " << texte;
        }
    }
}

TEST_F(ShippedMessages, DeliberateAbsencesStayAbsent)
{
    // An entry of the list that gets a text or loses its last caller is to be taken off the list.
    for (const auto& v : absents_voulus) {
        const Appel a{v.fichier, v.groupe, v.numero, "", ""};
        std::string texte;
        EXPECT_FALSE(lit(a, &texte)) << v.numero << ": " << texte;
        EXPECT_TRUE(std::any_of(appels_.begin(), appels_.end(), [&](const Appel& x) {
            return x.fichier == v.fichier && x.groupe == v.groupe && x.numero == v.numero;
        })) << v.numero;
    }
}

TEST_F(ShippedMessages, QuestionAnswersHaveDistinctLetters)
{
    std::set<std::pair<int, int>> vus;
    for (const auto& a : appels_) {
        if (!est_question(a.service) || a.fichier != Fichier::Mess || !vus.insert({a.groupe, a.numero}).second)
            continue;
        std::string texte;
        if (!lit(a, &texte))
            continue;  // reported by EveryLiteralNumberHasItsText
        // Pieces as the question box cuts them: the question, then each answer.
        std::vector<std::string> pieces;
        for (size_t debut = 0;;) {
            const size_t fin = texte.find('-', debut);
            std::string p = texte.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
            p.erase(0, p.find_first_not_of(' '));
            pieces.push_back(p);
            if (fin == std::string::npos)
                break;
            debut = fin + 1;
        }
        SCOPED_TRACE(std::to_string(a.numero) + " \"" + texte + "\" (" + a.lieu + ")");
        ASSERT_GE(pieces.size(), 2u) << "a question without answers";
        std::set<char> lettres;
        for (const auto& p : pieces) {
            ASSERT_FALSE(p.empty());
            EXPECT_LT(p.size(), 80u);
            EXPECT_TRUE(lettres.insert(static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])))).second)
                << "answer letter '" << p[0] << "' given twice";
        }
    }
    EXPECT_GE(vus.size(), 5u);
}

// The error window keeps 79 characters of its text: every shipped error reads whole in it.
TEST_F(ShippedMessages, ErrorTextsFitTheErrorWindow)
{
    std::ifstream in(zvtest::source_dir() / "data" / "msg" / "MSG_ERRE.DAT");
    size_t lus = 0;
    for (std::string l; std::getline(in, l);) {
        int groupe = 0, numero = 0;
        if (std::sscanf(l.c_str(), "|%d|%d|", &groupe, &numero) != 2)
            continue;
        std::string texte;
        ASSERT_TRUE(lit({Fichier::Erre, groupe, numero, "", ""}, &texte)) << l;
        texte.erase(texte.find_last_not_of(' ') + 1);
        texte.erase(0, texte.find_first_not_of(' '));
        ++lus;
        EXPECT_LE(texte.size(), 79u) << groupe << "|" << numero << ": " << texte;
    }
    EXPECT_GT(lus, 100u);
}

}  // namespace
