// The attribute and group commands over a fixture piece on the X server: typed and picked
// values, refused values asked again, the whole piece compared with the one the test expects,
// the selection handshake and the group numbering.
#include "ge_repm.h"

#include "ap_cmd.h"
#include "ba_ord.h"
#include "ge_man.h"
#include "ge_man11.h"
#include "gr_fen.h"
#include "io_fic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class AttributeCommands : public getest::CommandScreen {
protected:
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        nofo_select = 0;
        affecte_fenetre_ref(0);
        bstate[BS_COLILL] = 0;
        a_ = segment(100, 100, 0, 200, 100, 0);
        b_ = segment(100, 150, 0, 200, 150, 0);
        c_ = segment(100, 200, 0, 200, 200, 0);   // never selected
        d_ = element(5, {300, 100, 0, 400, 150, 0});  // a two-point line, never selected
        for (int e : {a_, b_, c_, d_}) {
            e_visu(e);
            e_couche(3, e);
            e_color(7, e);
            e_ngda(2, e);
            pleltgeo_c(fen_, e, 0, 0);
        }
        e_trait(305, a_);
        e_trait(412, b_);
        e_trait(305, c_);
        e_couche(20, c_);
        e_ngda(40, c_);
        e_color(11, c_);
        settle();
        // Element 5 (a reserved plane element) takes attributes but no group.
        bas_ = valid_elt(5) ? 5 : -1;
    }
    void TearDown() override
    {
        nofo_select = 0;
        affecte_fenetre_ref(0);
        CommandScreen::TearDown();
    }
    void selectionne(std::vector<int> v)
    {
        for (int n = 4; !fin_elt(n); n++) a_manip(n);
        for (int e : v) e_manip(e);
    }
    static bool rien_de_marque()
    {
        for (int n = 4; !fin_elt(n); n++)
            if (l_manip(n)) return false;
        return true;
    }
    // The piece the test expects: the changes applied by hand, the marks cleared; the piece is
    // then put back as it was, marks included.
    std::string attendu(const std::function<void()>& changes)
    {
        std::vector<std::vector<int>> garde;
        for (int n = 4; !fin_elt(n); n++)
            garde.push_back({l_couche(n), l_ngda(n), l_color(n), l_trait(n), l_groupe(n), l_manip(n)});
        changes();
        for (int n = 4; !fin_elt(n); n++) a_manip(n);
        const std::string s = state();
        int k = 0;
        for (int n = 4; !fin_elt(n); n++, k++) {
            const auto& g = garde[k];
            e_couche(g[0], n), e_ngda(g[1], n), e_color(g[2], n), e_trait(g[3], n), e_groupe(g[4], n);
            if (g[5]) e_manip(n); else a_manip(n);
        }
        return s;
    }
    int a_ = 0, b_ = 0, c_ = 0, d_ = 0, bas_ = -1;
};

// Without a selection each member hands over to the selection command and changes nothing.
TEST_F(AttributeCommands, WithoutSelectionTheSelectionIsAsked)
{
    for (auto f : {chge_couche, chge_force, chge_couleur, chge_trait, creation_groupe, annulation_groupe}) {
        nofo_select = 0;
        const std::string avant = state();
        const int code = f == chge_couche ? 505 : f == chge_force ? 535 : f == chge_couleur ? 506
                       : f == chge_trait ? 517 : f == creation_groupe ? 537 : 538;
        EXPECT_EQ(f(code, 0), 500) << code;
        EXPECT_EQ(nofo_select, code);
        EXPECT_TRUE(state() == avant) << code;
    }
}

// Typed values, refused ones asked again, and picked elements; the piece against the test's.
TEST_F(AttributeCommands, TypedAndPickedValues)
{
    struct Cas {
        const char* quoi;
        int (*commande)(int, int);
        int code, invite;
        std::vector<std::string> frappes;  // typed one after the other; "@x,y" a click
        std::function<void(int)> change;   // applied to each selected element
        bool flag12 = false;
    };
    const std::vector<Cas> cas = {
        {"layer 255", chge_couche, 505, 130, {"255"}, [](int n) { e_couche(255, n); }},
        {"layer 254.95", chge_couche, 505, 130, {"254.95"}, [](int n) { e_couche(255, n); }},
        {"layer 256 refused, then 0 refused, then 9", chge_couche, 505, 130, {"256", "0", "9"},
         [](int n) { e_couche(9, n); }},
        {"layer of a picked element", chge_couche, 505, 130, {"@150,200"}, [](int n) { e_couche(20, n); }},
        {"level 32001", chge_force, 535, 1027, {"32001"}, [](int n) { e_ngda(32001, n); }},
        {"level of a picked element", chge_force, 535, 1027, {"@150,200"}, [](int n) { e_ngda(40, n); }},
        {"colour 33 refused, then 4", chge_couleur, 506, 1095, {"33", "4"}, [](int n) { e_color(4, n); }},
        {"two values refused, then 32", chge_couleur, 506, 1095, {"5;6", "32"}, [](int n) { e_color(32, n); }},
        {"colour of a picked element", chge_couleur, 506, 1095, {"@150,200"}, [](int n) { e_color(11, n); }},
        {"colour of a type 5 under flag 12 asked again", chge_couleur, 506, 1095, {"@350,125", "8"},
         [](int n) { e_color(8, n); }, true},
        {"line type 2 keeps the last two digits", chge_trait, 517, 1097, {"2"},
         [](int n) { e_trait(l_trait(n) % 100 + 200, n); }},
        {"line type of a picked element", chge_trait, 517, 1097, {"@150,200"}, [](int n) { e_trait(305, n); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        bstate[BS_COLILL] = c.flag12;
        std::vector<int> sel = {a_, b_};
        if (bas_ > 0) sel.push_back(bas_);
        selectionne(sel);
        const std::string voulu = attendu([&] {
            for (int e : sel) c.change(e);
        });
        const int r = joue([&] { return c.commande(c.code, 0); }, [&] {
            for (const std::string& f : c.frappes) {
                EXPECT_TRUE(attend_invite(c.invite));
                if (f[0] == '@') {
                    double x = 0, y = 0;
                    sscanf(f.c_str() + 1, "%lf,%lf", &x, &y);
                    clique_u(c.invite, x, y);
                } else {
                    saisit(f.c_str());
                }
                std::this_thread::sleep_for(400ms);
            }
        });
        EXPECT_EQ(r, c.code);
        EXPECT_EQ(nofo_select, 0);
        EXPECT_TRUE(rien_de_marque());
        EXPECT_TRUE(state() == voulu);
    }
    bstate[BS_COLILL] = 0;
}

// Escape at the value prompt leaves the piece as it was and nothing selected, so that no later
// command takes the abandoned selection over.
TEST_F(AttributeCommands, EscapeAtTheValueDropsTheSelection)
{
    for (auto f : {chge_couche, chge_couleur}) {
        const int code = f == chge_couche ? 505 : 506;
        SCOPED_TRACE(code);
        selectionne({a_, b_});
        const std::string voulu = attendu([] {});
        const int r = joue([&] { return f(code, 0); }, [&] {
            EXPECT_TRUE(attend_invite(code == 505 ? 130 : 1095));
            vers(300, 200), touche(XK_Escape);
        });
        EXPECT_EQ(r, 0);
        EXPECT_EQ(nofo_select, 0);
        EXPECT_TRUE(rien_de_marque());
        EXPECT_TRUE(state() == voulu);
    }
}

// Selected elements in groups 1 and 2, unselected ones in groups 2 and 3: the new group is 1.
// Removing the group gives 0; elements below 12 keep theirs. No undo record.
TEST_F(AttributeCommands, GroupsAreMadeAndUndone)
{
    e_groupe(1, a_), e_groupe(2, b_), e_groupe(2, c_), e_groupe(3, d_);
    std::vector<int> sel = {a_, b_};
    if (bas_ > 0) sel.push_back(bas_);
    const int undo = nofo_dmoins;

    // A selection made for another command is dropped and a new one asked.
    selectionne(sel);
    nofo_select = 505;
    const std::string sans_marques = attendu([] {});
    EXPECT_EQ(creation_groupe(537, 0), 500);
    EXPECT_EQ(nofo_select, 537);
    EXPECT_TRUE(state() == sans_marques);

    selectionne(sel);
    nofo_select = 537;
    std::string voulu = attendu([&] { e_groupe(1, a_), e_groupe(1, b_); });
    EXPECT_EQ(creation_groupe(537, 0), 537);
    EXPECT_TRUE(state() == voulu);
    EXPECT_EQ(nofo_select, 0);

    // b alone: a (1), c (2) and d (3) are unselected, so b gets 4.
    selectionne({b_});
    nofo_select = 537;
    voulu = attendu([&] { e_groupe(4, b_); });
    EXPECT_EQ(creation_groupe(537, 0), 537);
    EXPECT_TRUE(state() == voulu);

    selectionne(sel);
    nofo_select = 538;
    voulu = attendu([&] { e_groupe(0, a_), e_groupe(0, b_); });
    EXPECT_EQ(annulation_groupe(538, 0), 538);
    EXPECT_TRUE(state() == voulu);
    EXPECT_EQ(nofo_dmoins, undo) << "no undo record";
}

// The altitude entry of this family: message 7, nothing else.
TEST_F(AttributeCommands, AltitudeEntryShowsMessage7)
{
    const std::string avant = state();
    int largeur = 0;
    const int r = joue([] { return modf_altitude(510, 0); }, [&] { largeur = ferme_fenetre_erreur(); });
    EXPECT_EQ(r, 0);
    char texte[256] = "";
    int lg = 0;
    f_er_lire(0, 7, texte, &lg);
    EXPECT_EQ(largeur, int(strlen(texte) + 1) * grx_recup_lar_carac_alpha() + 50);
    EXPECT_TRUE(state() == avant);
}

}  // namespace
