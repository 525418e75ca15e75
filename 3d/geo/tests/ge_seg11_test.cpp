// The infinite line command on the shared X server: typed values, back steps and a cancel played
// by XTest, picks interpreted by a script; the records it writes (one per typed value, the
// parallels of the multiple-lines mode, segments from one point), the geometry against closed
// forms, the undo mark, what a failed or empty block or symbol run leaves; its panel handler and
// state functions.
#include "ge_dialogue.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "ap_cmd.h"
#include "ba_clc.h"
#include "ba_dmo.h"
#include "ba_fca.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_maj_svc.h"
#include "ba_msg.h"
#include "bd_cpy.h"
#include "ge_ecr.h"
#include "ge_seg11.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using getest::coords;
using getest::record;

using getest::clic_;
using getest::echap;
using getest::frappe;
using getest::Geste;
using getest::libre;
using getest::Pick;
using getest::point_elt;
using getest::retour;
using getest::sur_elt;

class LineDialogue : public getest::Screen {
protected:
    void before_window() override
    {
        for (const auto& f : fs::directory_iterator(zvtest::source_dir() / "data" / "msg"))
            fs::copy_file(f.path(), rep_.path() / f.path().filename());
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
        memcpy(separateur_, ckeys[67].ps, sizeof separateur_);
        snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        ASSERT_GE(Zone_info.Bou_saisie.nobou, 0) << "no entry field";
    }
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        annule_double_clic();
        affecte_inter_clic(0);
        for (int b : {14, 15, 39, 40, 52, 74, 124, 392}) bstate[b] = 0;
        rstate[RS_ALTITUDE] = 0;
        rstate[RS_ANGLE_DEPART_BLOC] = 90, rstate[RS_DISTANCE_DROITE_PARALLELE] = 50, rstate[RS_LONGUEUR_SEGMENT] = 2;
        rstate[RS_DECALAGE_SEGMENT_1] = 10, rstate[RS_DECALAGE_SEGMENT_2] = 15, rstate[RS_DECALAGE_SEGMENT_3] = 30, rstate[RS_DECALAGE_SEGMENT_4] = 40;
        for (int i = 101; i <= 106; i++) rstate[i] = 0;
        istate[IS_COULEUR_FONCTION] = 2;
        istate[IS_COULEUR] = 3;
        istate[IS_NB_DECALAGES_SEGMENT] = 1;
        istate[IS_MODE_SAISIE_BLOC] = 0;
        getest::picks().clear();
        getest::pick_no() = 0;
        nofo_dapp = nofo_dmoins = f_dmoins = noel_dmoins = 0;
        delai_script_ = 400ms;
        retour_ = bouton_fonction(35);
        settle();
    }
    void TearDown() override
    {
        script_digit = {nullptr, nullptr};
        unsetenv("ZV_ECHEC");
        if (fen_ > 0) {
            ferme_fenetre_message();
            memcpy(ckeys[67].ps, separateur_, sizeof separateur_);
            annule_double_clic();
            efface_question(0);
            f_me_close();
            f_er_close();
        }
        Screen::TearDown();
    }
    void script_picks(std::vector<Pick> v)
    {
        getest::picks() = std::move(v);
        getest::pick_no() = 0;
        script_digit = {getest::scripted, getest::scripted};
    }
    int dialogue(const std::function<int()>& commande, const std::vector<Geste>& gestes)
    {
        return joue(commande, [&] {
            bool premier = true;
            for (const Geste& g : gestes) {
                if (!premier) std::this_thread::sleep_for(300ms);
                premier = false;
                switch (g.genre) {
                case Geste::CLIC:
                    vers(150, 100), clic();
                    break;
                case Geste::FRAPPE:
                    saisit(g.texte);
                    break;
                case Geste::RETOUR:
                    vers_bouton(retour_), clic();
                    break;
                case Geste::ECHAP:
                    vers(300, 200), touche(XK_Escape);
                    break;
                case Geste::ERREUR:
                    erreurs_ += ferme_fenetre_erreur() ? 1 : 0;
                    break;
                }
            }
        });
    }
    static void expect_fca(int n, const std::vector<double>& want, const std::string& what)
    {
        const auto f = coords(n);
        ASSERT_EQ(f.size(), want.size()) << what;
        for (size_t k = 0; k < f.size(); k++) EXPECT_NEAR(f[k], want[k], 1e-9) << what << " " << k;
    }
    zvtest::TempDir rep_;
    char separateur_[CLC_LONG_NOM];
    int retour_ = 0, erreurs_ = 0;
};

double c(double deg) { return std::cos(deg * M_PI / 180); }
double s(double deg) { return std::sin(deg * M_PI / 180); }

// Each script of typed values, picks and back steps against the records it writes: kinds,
// altitude bits, references, values and the lines computed from them; one line per typed angle.
TEST_F(LineDialogue, ScriptsMakeTheirRecords)
{
    const int seg = segment(0, 0, 0, 10, 0, 0);
    const int pt = point(3, 4, 0);
    struct Case {
        const char* what;
        int by_value;
        std::vector<Pick> picks;
        std::vector<Geste> gestes;
        int typdef, balt;
        std::vector<double> dou0;  // one per element written
        std::vector<std::vector<double>> fca;
        int p0 = -1;
    } cases[] = {
        {"typed point and angle", 0, {}, {frappe("1;2"), frappe("30")}, 1200, 1, {30}, {{1, 2, 0, 1 + 2 * c(30), 2 + 2 * s(30), 0}}},
        {"three typed angles", 0, {}, {frappe("1;2"), frappe("0;90;180")}, 1200, 1, {0, 90, 180},
         {{1, 2, 0, 3, 2, 0}, {1, 2, 0, 1, 4, 0}, {1, 2, 0, -1, 2, 0}}},
        {"typed point, free second point", 0, {libre(3, 4)}, {frappe("1;2"), clic_()}, 1200, 3, {45},
         {{1, 2, 0, 1 + 2 * c(45), 2 + 2 * s(45), 0}}},
        {"by value: the panel angle", 1, {}, {frappe("1;2")}, 1200, 1, {90}, {{1, 2, 0, 1, 4, 0}}},
        {"back at the second prompt, then again", 0, {}, {frappe("1;2"), retour(), frappe("5;5"), frappe("0")}, 1200, 1,
         {0}, {{5, 5, 0, 7, 5, 0}}},
        {"back at the first prompt asks it again", 0, {}, {retour(), frappe("1;2"), frappe("0")}, 1200, 1, {0},
         {{1, 2, 0, 3, 2, 0}}},
        {"point element and typed angle", 0, {point_elt(pt, 3, 4)}, {clic_(), frappe("90")}, 1220, 0, {90},
         {{3, 4, 0, 3, 6, 0}}, pt},
        {"parallel at a typed distance on the side point's side", 0, {sur_elt(seg, 2, 5, 0), libre(5, -3)},
         {clic_(), frappe("5"), clic_()}, 1230, 0, {5}, {{0, -5, 0, 2, -5, 0}}, seg},
        {"parallel at distance 0 asks no side point", 0, {sur_elt(seg, 2, 5, 0)}, {clic_(), frappe("0")}, 1230, 0, {0},
         {{0, 0, 0, 2, 0, 0}}, seg},
        {"by value: the panel distance on the left", 1, {sur_elt(seg, 2, 5, 0)}, {clic_()}, 1230, 0, {50},
         {{0, 50, 0, 2, 50, 0}}, seg},
    };
    for (const auto& k : cases) {
        bstate[BS_ABSOLU_SEGMENT] = k.by_value;
        script_picks(k.picks);
        const int last = dernier_elt();
        nofo_dmoins = 0;
        EXPECT_EQ(dialogue([] { return droitegeom(211, 0); }, k.gestes), 211) << k.what;
        ASSERT_EQ(dernier_elt(), last + (int)k.fca.size()) << k.what;
        for (size_t j = 0; j < k.fca.size(); j++) {
            const int n = last + 1 + (int)j;
            const auto h = record(n);
            EXPECT_EQ(h.ent, (std::vector<int>{k.typdef, 210, 2})) << k.what;
            EXPECT_EQ(h.mod, (std::vector<int>{0, k.balt})) << k.what;
            ASSERT_EQ(h.dou.size(), 2u);
            EXPECT_NEAR(h.dou[0], k.dou0[j], 1e-9) << k.what;
            EXPECT_EQ(h.dou[1], 2) << k.what;
            if (k.p0 >= 0) {
                EXPECT_EQ(h.tri[0].p0, k.p0) << k.what;
            }
            EXPECT_EQ(l_type(n), 5);
            expect_fca(n, k.fca[j], k.what);
        }
        EXPECT_EQ(nofo_dmoins, 150) << k.what;
        EXPECT_EQ(noel_dmoins, last + 1) << k.what;
    }
}

// After its first point the line asks for a second point or an angle, as typed values there
// are angles: the message line says so, whole.
TEST_F(LineDialogue, TheSecondPromptAsksForAPointOrAnAngle)
{
    const char* attendu = "Second point: pick, or an angle";
    std::string vu;
    const int last = dernier_elt();
    EXPECT_EQ(joue([] { return droitegeom(211, 0); }, [&] {
                  saisit("1;2");
                  for (int i = 0; i < 500 && std::strncmp(memo_mess, attendu, std::strlen(attendu)) != 0; i++)
                      std::this_thread::sleep_for(10ms);
                  vu = memo_mess;
                  saisit("30");
              }),
              211);
    EXPECT_EQ(vu, std::string(attendu) + " ");
    EXPECT_EQ(dernier_elt(), last + 1);
    expect_fca(last + 1, {1, 2, 0, 1 + 2 * c(30), 2 + 2 * s(30), 0}, "the line through the point at 30 degrees");
}

// Escape cancels, another function ends the dialogue with its code: nothing written.
TEST_F(LineDialogue, CancelAndAnotherFunctionWriteNothing)
{
    const std::string before = state();
    EXPECT_EQ(dialogue([] { return droitegeom(211, 0); }, {frappe("1;1"), echap()}), 0);
    EXPECT_TRUE(state() == before);
    const int autre = bouton_fonction(777);
    EXPECT_EQ(joue([] { return droitegeom(211, 0); }, [&] {
                  saisit("1;1");
                  std::this_thread::sleep_for(300ms);
                  vers_bouton(autre), clic();
              }),
              777);
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(nofo_dmoins, 0);
}

// A segment from one point: element type 2 of the panel length; the parallels of the multiple
// lines reference the base line at the panel offsets, negated by the switch.
TEST_F(LineDialogue, SegmentFromOnePointAndMultipleParallels)
{
    int last = dernier_elt();
    rstate[RS_LONGUEUR_SEGMENT] = 7;
    EXPECT_EQ(dialogue([] { return segmentunpointgeom(30514, 0); }, {frappe("1;1"), frappe("0")}), 30514);
    ASSERT_EQ(dernier_elt(), last + 1);
    EXPECT_EQ(l_type(last + 1), 2);
    expect_fca(last + 1, {1, 1, 0, 8, 1, 0}, "segment");
    EXPECT_EQ(istate[IS_MODE_SAISIE_BLOC], 0);

    rstate[RS_LONGUEUR_SEGMENT] = 1;
    istate[IS_NB_DECALAGES_SEGMENT] = 2;
    last = dernier_elt();
    EXPECT_EQ(dialogue([] { return droitemultigeom(30512, 0); }, {frappe("0;0"), frappe("0")}), 30512);
    ASSERT_EQ(dernier_elt(), last + 3);
    const int base = last + 1;
    expect_fca(base, {0, 0, 0, 1, 0, 0}, "base");
    for (int j = 0; j < 2; j++) {
        const auto h = record(base + 1 + j);
        EXPECT_EQ(h.ent[0], 1230);
        EXPECT_EQ(h.tri[0].p0, base);
        EXPECT_EQ(h.tri[0].m0, 1);
        EXPECT_EQ(h.dou[0], rstate[RS_DECALAGE_SEGMENT_1 + j]);
        expect_fca(base + 1 + j, {0, rstate[RS_DECALAGE_SEGMENT_1 + j], 0, 1, rstate[RS_DECALAGE_SEGMENT_1 + j], 0}, "parallel");
    }
    EXPECT_EQ(bstate[BS_DROITES_MULTIPLES], 0);
    EXPECT_EQ(noel_dmoins, base);
    inverse_valeurs_decalages_droites_multiples();
    EXPECT_EQ(rstate[RS_DECALAGE_SEGMENT_1], -10);
    EXPECT_EQ(rstate[RS_DECALAGE_SEGMENT_4], -40);
}

// A modification rewrites the same element from the first typed value only, records no undo.
TEST_F(LineDialogue, ModificationRewritesTheElement)
{
    const double a[3] = {0, 0, 0}, z[3] = {0, 0, 0};
    int n = MAXELT_gen;
    ASSERT_EQ(ecrit_droitegeom(1, 1200, 5, 0, 0, 0, 0, 3, 0, 1, -1, -1, -1, -1, 0, 0, 0, 0, a, a, z, 0, 2, &n), 0);
    ASSERT_EQ(exec_droitegeom(0, n), 0);
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([n] { return droitemodif(9064, n); }, {frappe("2;3"), frappe("90;180")}), 9064);
    EXPECT_EQ(dernier_elt(), last);
    EXPECT_EQ(record(n).dou[0], 90);
    expect_fca(n, {2, 3, 0, 2, 5, 0}, "rewritten");
    EXPECT_EQ(nofo_dmoins, 0);
}

// A symbol without a name writes nothing and records no undo. A block whose writing fails
// removes only what it made: the user's last element stays, the database is as before.
TEST_F(LineDialogue, BlocksAndSymbolsThatWriteNothing)
{
    const int mien = segment(0, 0, 0, 5, 5, 0);
    const std::string before = state();
    istate[IS_MODE_SAISIE_BLOC] = 2;
    sstate[64][0] = 0;
    EXPECT_EQ(dialogue([] { return droitemoni(729, MAXELT_gen, 2, 0, 0); }, {frappe("1;1"), frappe("0")}), 729);
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(nofo_dmoins, 0);

    // A full table: the block writer finds no free element.
    istate[IS_MODE_SAISIE_BLOC] = 1;
    while (aj_bdd_elt() > 0) {
    }
    const std::string plein = state();
    EXPECT_EQ(dialogue([] { return droitemoni(701, MAXELT_gen, 1, 0, 0); }, {frappe("1;1"), frappe("0"), getest::erreur()}), 0);
    EXPECT_TRUE(valid_elt(mien)) << "the user's element is kept";
    EXPECT_TRUE(state() == plein);
    EXPECT_EQ(nofo_dmoins, 0);
    istate[IS_MODE_SAISIE_BLOC] = 0;
}

// A symbol is written through the block writer and named with its index.
TEST_F(LineDialogue, SymbolIsNamedWithItsIndex)
{
    istate[IS_MODE_SAISIE_BLOC] = 2;
    snprintf(sstate[64], LONG_SSTATE, "DOOR");
    rstate[RS_BLOC_LONGUEUR] = rstate[RS_BLOC_LARGEUR] = rstate[RS_BLOC_HAUTEUR] = 50;  // the symbol's length, width and height
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return droitemoni(729, MAXELT_gen, 2, 0, 0); }, {frappe("1;1"), frappe("0")}), 729);
    ASSERT_EQ(dernier_elt(), last + 1);
    char nom[64] = "";
    l_snom(nom, last + 1);
    EXPECT_STREQ(nom, "DOOR|0|");
    EXPECT_EQ(nofo_dmoins, 150);
    istate[IS_MODE_SAISIE_BLOC] = 0;
}

class LineState : public getest::Screen {};

// The panel handler: the by-value switch restarts the command unless a modification runs or the
// values are only being loaded; the offsets' switch; the count enables the offsets.
TEST_F(LineState, PanelHandler)
{
    int r = 0;
    EXPECT_EQ(maj_state_droite(1, 74, 1, 0, nullptr, 1, &r), 1);
    EXPECT_EQ(bstate[BS_ABSOLU_SEGMENT], 1);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(maj_state_droite(1, 74, 0, 0, nullptr, 0, &r), 1);
    EXPECT_EQ(bstate[BS_ABSOLU_SEGMENT], 0);
    EXPECT_EQ(r, get_nofo_courant());
    rstate[RS_DECALAGE_SEGMENT_1] = 1, rstate[RS_DECALAGE_SEGMENT_2] = 2, rstate[RS_DECALAGE_SEGMENT_3] = 3, rstate[RS_DECALAGE_SEGMENT_4] = 4;
    EXPECT_EQ(maj_state_droite(1, 393, 1, 0, nullptr, 0, &r), 1);
    EXPECT_EQ(rstate[RS_DECALAGE_SEGMENT_1], -1);
    EXPECT_EQ(rstate[RS_DECALAGE_SEGMENT_4], -4);
    EXPECT_EQ(maj_state_droite(2, 25, 3, 0, nullptr, 0, &r), 0);
    EXPECT_EQ(istate[IS_NB_DECALAGES_SEGMENT], 3);
    EXPECT_EQ(maj_state_droite(3, 54, 0, 12.5, nullptr, 0, &r), 1);
    EXPECT_EQ(rstate[RS_ANGLE_DEPART_BLOC], 12.5);
    EXPECT_EQ(maj_state_droite(3, 55, 0, 7.5, nullptr, 0, &r), 1);
    EXPECT_EQ(rstate[RS_DISTANCE_DROITE_PARALLELE], 7.5);
    EXPECT_EQ(maj_state_droite(3, 56, 0, 7.5, nullptr, 0, &r), 0);

    // While the state of a line is loaded for editing, the switch does not restart.
    const double a[3] = {0, 0, 0};
    int n = MAXELT_gen;
    ASSERT_EQ(ecrit_droitegeom(1, 1230, 5, 0, 0, 0, 0, 3, 0, 0, -1, -1, -1, -1, 0, 0, 0, 0, a, a, a, 8, 3, &n), 0);
    affecte_state_droite(n);
    r = 0;
    EXPECT_EQ(maj_state_droite(1, 74, 1, 0, nullptr, 0, &r), 1);
    EXPECT_EQ(r, 0);
    reinjecte_state_droite(n);
    EXPECT_EQ(maj_state_droite(1, 74, 1, 0, nullptr, 0, &r), 1);
    EXPECT_EQ(r, get_nofo_courant());
}

// The loader reads the value of a parallel into rstate 55 and of other lines into 54, the length
// into 284; the write-back stores them.
TEST_F(LineState, LoaderAndWriteBack)
{
    const double a[3] = {0, 0, 0};
    const struct {
        int typdef, item;
    } cases[] = {{1230, 55}, {1239, 55}, {1200, 54}, {1240, 54}, {1263, 54}};
    for (const auto& k : cases) {
        int n = MAXELT_gen;
        ASSERT_EQ(ecrit_droitegeom(1, k.typdef, 5, 0, 0, 0, 0, 3, 0, 0, -1, -1, -1, -1, 0, 0, 0, 0, a, a, a, 8, 3, &n), 0);
        rstate[RS_ANGLE_DEPART_BLOC] = rstate[RS_DISTANCE_DROITE_PARALLELE] = rstate[RS_LONGUEUR_SEGMENT] = 0;
        EXPECT_EQ(affecte_state_droite(n), k.typdef);
        EXPECT_EQ(rstate[k.item], 8) << k.typdef;
        EXPECT_EQ(rstate[k.item == 55 ? 54 : 55], 0) << k.typdef;
        EXPECT_EQ(rstate[RS_LONGUEUR_SEGMENT], 3);
        rstate[k.item] = 11, rstate[RS_LONGUEUR_SEGMENT] = 4;
        EXPECT_EQ(reinjecte_state_droite(n), k.typdef);
        EXPECT_EQ(record(n).dou, (std::vector<double>{11, 4}));
    }
    // A point without a record is loaded with its fictitious one.
    EXPECT_EQ(affecte_state_droite(point(1, 1, 1)), 1000);
}

}  // namespace
