// Element references of a re-execution, macro files, and on the shared X server the naming,
// name-finding and element monitor commands played by the user.
#include "../../geo/tests/ge_dialogue.h"
#include "../../geo/tests/ge_repm.h"
#include "../../geo/tests/ge_test.h"

#include "agc.h"
#include "ba_dmo.h"
#include "ba_par.h"
#include "bd_geo.h"
#include "bd_olg.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

using namespace std::chrono_literals;

std::string nom(int e)
{
    char t[257] = {0};
    l_snom(t, e);
    return t;
}

class RefTable : public getest::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_EQ(alloc_buf_elt(), 1);
    }
    void TearDown() override
    {
        desalloue_tableau_references();
        desalloc_buf_elt();
        Base::TearDown();
    }
    // Entries as a re-execution would hold them: each element named with its text.
    void fill(const std::vector<std::string>& textes)
    {
        desalloue_tableau_references();
        elts_.clear();
        Nbposref = (int)textes.size();
        Adrposref = (int*)std::malloc(textes.size() * sizeof(int));
        Adrstrref = (char(*)[256])std::calloc(textes.size(), 256);
        for (size_t i = 0; i < textes.size(); i++) {
            const int e = element(1, {double(i), 0, 0});
            e_snom(textes[i].c_str(), e);
            Adrposref[i] = e;
            std::snprintf(Adrstrref[i], 256, "%s", textes[i].c_str());
            elts_.push_back(e);
        }
    }
    std::vector<int> elts_;
};

TEST_F(RefTable, FindsAndConsumesWholeTokens)
{
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        const char* ref;
        int indice, profil;
        int found, debut, invdeb, fin, invfin;  // debut and fin: entry index
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"start and end in two entries", {"D1:RIM", "X -F1:RIM Y"}, " rim ", 0, 1, 1, 0, 0, 1, 1, {"", "X  Y"}},
        {"both in one entry", {"-F2:ARC D2:ARC"}, "arc", 3, 2, 1, 0, 0, 0, 1, {""}},
        {"reversed start alone", {"-D2:ARC", "F2:ARC"}, "ARC", 0, 2, 1, 0, 1, 1, 0, {"", ""}},
        {"a longer name is another name", {"D1:RIMX F1:RIMX"}, "RIM", 0, 1, 0, 0, 0, 0, 0, {"D1:RIMX F1:RIMX"}},
        {"a prefix glued before is another token", {"XD1:RIM F1:RIM"}, "RIM", 0, 1, 0, 0, 0, 0, 0, {"XD1:RIM F1:RIM"}},
        {"profile 11 is not profile 1", {"D11:RIM F11:RIM"}, "RIM", 0, 1, 0, 0, 0, 0, 0, {"D11:RIM F11:RIM"}},
        {"the first whole token wins", {"D1:RIMX", "A D1:RIM", "F1:RIM", "D1:RIM"}, "RIM", 0, 1, 1, 1, 0, 2, 0,
         {"D1:RIMX", "A", "", "D1:RIM"}},
        {"end missing: nothing changes", {"D1:RIM"}, "RIM", 0, 1, 0, 0, 0, 0, 0, {"D1:RIM"}},
        {"negative index", {"D1:RIM F1:RIM"}, "RIM", -1, 1, 0, 0, 0, 0, 0, {"D1:RIM F1:RIM"}},
        {"name trims to empty", {"D1: F1:"}, "   ", 0, 1, 0, 0, 0, 0, 0, {"D1: F1:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.entries);
        char ref[64];
        std::snprintf(ref, sizeof ref, "%s", c.ref);
        int d = -7, id = -7, f = -7, iff = -7;
        EXPECT_EQ(trouve_tableau_references(ref, c.indice, c.profil, &d, &id, &f, &iff), c.found);
        if (c.found) {
            EXPECT_EQ(d, elts_[(size_t)c.debut]);
            EXPECT_EQ(f, elts_[(size_t)c.fin]);
            EXPECT_EQ(id, c.invdeb);
            EXPECT_EQ(iff, c.invfin);
        } else {
            EXPECT_EQ(d, -7);
            EXPECT_EQ(f, -7);
        }
        for (size_t i = 0; i < c.after.size(); i++) {
            EXPECT_EQ(std::string(Adrstrref[i]), c.after[i]) << i;
            EXPECT_EQ(nom(elts_[i]), c.after[i]) << "the element's name " << i;
        }
        // A consumed token is not found a second time.
        if (c.found) {
            std::snprintf(ref, sizeof ref, "%s", c.ref);
            EXPECT_EQ(trouve_tableau_references(ref, c.indice, c.profil, &d, &id, &f, &iff), 0);
        }
    }
}

TEST_F(RefTable, EmptyTableAndItsLifecycle)
{
    char ref[] = "RIM";
    int d = 0, id = 0, f = 0, iff = 0;
    EXPECT_EQ(init_tableau_references(), 0);
    EXPECT_EQ(trouve_tableau_references(ref, 0, 1, &d, &id, &f, &iff), 0);
    fill({"D1:RIM F1:RIM"});
    EXPECT_EQ(alloue_tableau_references(), 0) << "a new run starts empty, the held table freed";
    EXPECT_EQ(Nbposref, 0);
    EXPECT_EQ(Adrposref, nullptr);
    EXPECT_EQ(trouve_tableau_references(ref, 0, 1, &d, &id, &f, &iff), 0);
    fill({"D1:RIM F1:RIM"});
    EXPECT_EQ(desalloue_tableau_references(), 0);
    EXPECT_EQ(Nbposref, 0);
    EXPECT_EQ(Adrstrref, nullptr);
    EXPECT_EQ(desalloue_tableau_references(), 0) << "freeing an empty table twice";
}

// Macro files: codes run in order through the dispatcher until one asks for another command.
std::vector<int> ran;
std::map<int, int> answers;
int note(int code, int elt)
{
    EXPECT_EQ(elt, 0);
    ran.push_back(code);
    auto it = answers.find(code);
    return it == answers.end() ? 0 : it->second;
}

TEST(Macro, RunsTheNamedLine)
{
    zvtest::TempDir dir;
    const auto path = dir.path() / "MACROS";
    {
        std::ofstream f(path);
        f << "AB 5\n"                     // 4 characters: skipped
          << "  ABC 5  \n"                // 5 after trimming: ABC
          << "CUBE 213-213-231 # a cube\n"
          << "cube 999\n"                 // a later line of the same name is not read
          << "ODD 0-32000-250.9-x--7-31999-12\n"
          << "STOP 10-20-30\n"
          << "last 44";                   // no line end
    }
    struct Case {
        const char* name;
        std::map<int, int> answers;
        int result;
        std::vector<int> ran;
    };
    const Case cases[] = {
        {"Cube", {}, 0, {213, 213, 231}},
        {"  abc ", {}, 0, {5}},
        {"AB", {}, 0, {}},
        {"odd", {}, 0, {250, 7, 31999, 12}},  // "--7" is an empty piece and 7
        {"STOP", {{20, 36}}, 36, {10, 20}},
        {"LAST", {}, 0, {44}},
        {"NONE", {}, 0, {}},
    };
    agu_exec_essai = note;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ran.clear();
        answers = c.answers;
        FILE* f = std::fopen(path.c_str(), "r");
        ASSERT_NE(f, nullptr);
        char name[32];
        std::snprintf(name, sizeof name, "%s", c.name);
        EXPECT_EQ(traite_macro(f, name), c.result);
        std::fclose(f);
        EXPECT_EQ(ran, c.ran);
    }
    agu_exec_essai = nullptr;
}

// The commands under the user's hands: a segment, a point and the axes of the base plane.
class Names : public getest::CommandScreen {
protected:
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        ax[fen_] = 0;
        put_rap_search(3 * get_xutsys(fen_));
        istate[IS_FENETRE_ACTIVE] = fen_;
        snprintf(sstate[1], LONG_SSTATE, "%s", undo_.path().c_str());
        seg_ = segment(100, 250, 0, 200, 250, 0);
        pt_ = point(400, 150, 0);
        for (int e : {seg_, pt_}) e_visu(e);
        settle();
    }
    void TearDown() override
    {
        agu_exec_essai = nullptr;
        CommandScreen::TearDown();
    }
    void tape_u(int numero, const char* texte)
    {
        EXPECT_TRUE(attend_invite(numero)) << "prompt " << numero;
        saisit(texte);
        std::this_thread::sleep_for(150ms);
    }
    void repond(const char* lettre)
    {
        ASSERT_NE(attend_fenetre("Question"), 0u);
        std::this_thread::sleep_for(200ms);
        vers(500, 300), tape(lettre);
        std::this_thread::sleep_for(150ms);
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> v;
        for (int e = 0; !fin_elt(e); e++) v.push_back(nom(e));
        return v;
    }
    zvtest::TempDir undo_;
    int seg_ = -1, pt_ = -1;
};

// A picked segment named in lower case with blanks around; the back step at the name asks for
// an element again; the name is then found, and an unknown one shows error 138 and asks again.
TEST_F(Names, NameAndFind)
{
    int r = joue([&] { return det_nom_entite(9003, 0); }, [&] {
        clique_u(524, 150, 250);
        EXPECT_TRUE(attend_invite(261));
        retour();
        clique_u(524, 400, 150);
        tape_u(261, "  rim a ");
    });
    EXPECT_EQ(r, 9003) << "starts again for the next element";
    EXPECT_EQ(nom(pt_), "RIM A");
    EXPECT_EQ(nom(seg_), "");
    std::vector<int> widths;
    r = joue([&] { return find_nom_entite(9004, 0); }, [&] {
        tape_u(261, "RIM");
        widths.push_back(ferme_fenetre_erreur());
        tape_u(261, "rim a");
    });
    EXPECT_EQ(r, 9004);
    char t[256] = "";
    int lg = 0;
    f_er_lire(0, 138, t, &lg);
    EXPECT_EQ(widths, std::vector<int>{getest::largeur_attendue(t)}) << "a whole name, not a prefix";
    // Escape ends both commands with 0.
    r = joue([&] { return find_nom_entite(9004, 0); }, [&] { echap(261); });
    EXPECT_EQ(r, 0);
    r = joue([&] { return det_nom_entite(9003, 0); }, [&] { echap(524); });
    EXPECT_EQ(r, 0);
}

// Typing 0 asks first: No keeps every name; Yes clears all names but those of the plane axes,
// and the undo gives them back.
TEST_F(Names, ZeroClearsAfterAskingAndIsUndone)
{
    e_snom("RIM", seg_);
    e_snom("P", pt_);
    const auto before = names();
    int r = joue([&] { return det_nom_entite(9003, 0); }, [&] { tape_u(524, "0"), repond("n"); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(names(), before);
    r = joue([&] { return det_nom_entite(9003, 0); }, [&] { tape_u(524, "0"), repond("y"); });
    EXPECT_EQ(r, 0);
    const auto after = names();
    for (int e = 0; e < seg_; e++)
        if (e < 4 || test_axe_plan(e, 0) >= 0) {
            EXPECT_EQ(after[(size_t)e], before[(size_t)e]) << "axis " << e;
        }
    EXPECT_EQ(nom(seg_), "");
    EXPECT_EQ(nom(pt_), "");
    EXPECT_EQ(nofo_dmoins, 198);
    traite_dmoins(36, 0);
    EXPECT_EQ(names(), before);
}

// The monitor starts the creation command of the picked element's kind, variant by the click.
std::vector<int> started;
int start(int code, int)
{
    started.push_back(code);
    return 17;
}

TEST_F(Names, MonitorStartsTheKindsCommand)
{
    agu_exec_essai = start;
    struct Case {
        double x, y;
        int code;
    };
    for (const Case& c : {Case{150, 250, 213}, Case{400, 150, 203}}) {
        started.clear();
        const int r = joue([&] { return appel_moniteur(9020, 0); }, [&] { clique_u(2, c.x, c.y); });
        EXPECT_EQ(r, 0);
        EXPECT_EQ(started, std::vector<int>{c.code});
    }
    // A typed value starts the element command 201.
    started.clear();
    const int r = joue([&] { return appel_moniteur(9020, 0); }, [&] { tape_u(2, "5"); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(started, std::vector<int>{201});
}

}  // namespace
