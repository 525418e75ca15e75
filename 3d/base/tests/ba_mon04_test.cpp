// The vector, work-plane and reference-element dialogues on the shared X server: the user's
// clicks and keys played while a dialogue waits, over a small piece whose elements the real
// element search finds.
#include "../../geo/tests/ge_dialogue.h"
#include "../../geo/tests/ge_repm.h"

#include "ba_mon.h"
#include "bd_pla.h"
#include "ge_vec.h"
#include "gr_fen.h"
#include "io_dev.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

using namespace std::chrono_literals;

// Test texts of the dialogues' errors: the error window's width tells which one was shown.
const char* const erreurs_mon[] = {
    "|0|102|Not a plane|",
    "|4|5|Element too recent for this|",
    "|4|7|An angle or three values, please|",
    "|4|8|No direction under the cursor at all|",
};
const int L102 = 0, L5 = 1, L7 = 2, L8 = 3;

int largeur(int i)
{
    const std::string l = erreurs_mon[i];
    const size_t debut = l.find('|', 3) + 1;
    return getest::largeur_attendue(l.substr(debut, l.size() - debut - 1).c_str());
}

class MonitorDialogues : public getest::CommandScreen {
protected:
    void before_window() override
    {
        CommandScreen::before_window();
        if (HasFatalFailure()) return;
        zvtest::ajoute_messages(rep_.path() / "MSG_ERRE.DAT", erreurs_mon, std::size(erreurs_mon));
        f_er_close();
        f_me_close();
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
        snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
    }
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        ax[fen_] = 0;
        put_rap_search(3 * get_xutsys(fen_));
        istate[IS_FENETRE_ACTIVE] = fen_;
        seg_ = visible(segment(100, 250, 0, 200, 250, 0));
        pt_ = visible(point(400, 150, 0));
    }
    static int visible(int n)
    {
        e_visu(n);
        return n;
    }
    // Closes the error window and notes its width.
    void erreur()
    {
        std::this_thread::sleep_for(150ms);
        largeurs_.push_back(ferme_fenetre_erreur());
    }
    // Answers the direction question with the letter of an answer once it is shown.
    void repond(const char* lettre)
    {
        ASSERT_NE(attend_fenetre("Question"), 0u);
        std::this_thread::sleep_for(200ms);
        vers(500, 300), tape(lettre);
        std::this_thread::sleep_for(150ms);
    }
    void tape_u(int numero, const char* texte)
    {
        EXPECT_TRUE(attend_invite(numero)) << "prompt " << numero;
        saisit(texte);
        std::this_thread::sleep_for(150ms);
    }
    std::vector<int> largeurs_;
    int seg_ = 0, pt_ = 0;
};

// ---- Direction vector.

struct Vecteur {
    int r, typdef, itab, modf;
    double vt[3];
};

TEST_F(MonitorDialogues, VectorTypedAngleOrThreeValues)
{
    struct Case {
        const char* saisie;
        int typdef;
        double vt[3];
    } cases[] = {
        {"360", 1, {1, 0, 0}},   {"-360", 1, {1, 0, 0}}, {"90", 1, {0, 1, 0}},
        {"1;2;3", 2, {1, 2, 3}}, {"0", 1, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saisie);
        const std::string avant = state();
        Vecteur v{};
        v.r = joue([&] { return moniteur_vecteur(229, 0, 66, 0, MAXELT_gen, -1, &v.typdef, &v.itab, &v.modf, v.vt); },
                   [&] { tape_u(229, c.saisie); });
        EXPECT_EQ(v.r, 0);
        EXPECT_EQ(v.typdef, c.typdef);
        EXPECT_EQ(v.itab, -1);
        EXPECT_EQ(v.modf, 0);
        for (int i = 0; i < 3; i++) EXPECT_NEAR(v.vt[i], c.vt[i], 1e-12) << i;
        EXPECT_EQ(state(), avant);
    }
}

// 361, -361 and two values are refused with message 7 and asked again; Escape then cancels with
// the piece as it was.
TEST_F(MonitorDialogues, VectorWrongValuesAskedAgain)
{
    for (const char* saisie : {"361", "-361", "1;2"}) {
        SCOPED_TRACE(saisie);
        largeurs_.clear();
        const std::string avant = state();
        Vecteur v{};
        v.r = joue([&] { return moniteur_vecteur(229, 0, 66, 0, MAXELT_gen, -1, &v.typdef, &v.itab, &v.modf, v.vt); },
                   [&] { tape_u(229, saisie), erreur(), echap(229); });
        EXPECT_EQ(v.r, 17);
        EXPECT_EQ(largeurs_, std::vector<int>{largeur(L7)});
        EXPECT_EQ(v.typdef, 0);
        EXPECT_EQ(v.vt[0], 1e15);
        EXPECT_EQ(state(), avant);
    }
}

// A pick on a segment's second end gives its direction there, kind 5, modifier 2; the reverse
// answer adds 10 to the modifier and leaves the vector.
TEST_F(MonitorDialogues, VectorFromASegmentEndAndReversed)
{
    const int s = visible(segment(300, 100, 0, 330, 140, 0));
    for (bool inverse : {false, true}) {
        SCOPED_TRACE(inverse ? "reversed" : "accepted");
        Vecteur v{};
        v.r = joue([&] { return moniteur_vecteur(229, 0, 66, 0, MAXELT_gen, -1, &v.typdef, &v.itab, &v.modf, v.vt); },
                   [&] { clique_u(229, 330, 140), repond(inverse ? "r" : "a"); });
        EXPECT_EQ(v.r, 0);
        EXPECT_EQ(v.typdef, 5);
        EXPECT_EQ(v.itab, s);
        EXPECT_EQ(v.modf, inverse ? 12 : 2);
        EXPECT_NEAR(v.vt[0], 0.6, 1e-12);
        EXPECT_NEAR(v.vt[1], 0.8, 1e-12);
        EXPECT_NEAR(v.vt[2], 0, 1e-12);
    }
}

// A pick away from both ends of a segment: the search gives the place along it, but the
// modifier handed back is the start's, 1 (11 reversed), and the replay of the modifier gives
// the direction the arrow showed, or its opposite when reversed.
TEST_F(MonitorDialogues, VectorFromASegmentMiddleGivesTheStart)
{
    const int s = visible(segment(300, 100, 0, 360, 180, 0));
    for (auto [u, inverse] : {std::pair{318.0, false}, {318.0, true}, {342.0, false}, {342.0, true}}) {
        SCOPED_TRACE(std::to_string(u) + (inverse ? " reversed" : " accepted"));
        Vecteur v{};
        v.r = joue([&] { return moniteur_vecteur(229, 0, 66, 0, MAXELT_gen, -1, &v.typdef, &v.itab, &v.modf, v.vt); },
                   [&] { clique_u(229, u, 100 + (u - 300) * 4 / 3), repond(inverse ? "r" : "a"); });
        EXPECT_EQ(v.r, 0);
        EXPECT_EQ(v.typdef, 5);
        EXPECT_EQ(v.itab, s);
        EXPECT_EQ(v.modf, inverse ? 11 : 1);
        EXPECT_NEAR(v.vt[0], 0.6, 1e-12);
        EXPECT_NEAR(v.vt[1], 0.8, 1e-12);
        double w[3] = {0, 0, 0}, o[3] = {0, 0, 0};
        ASSERT_EQ(calcul_vecteur(v.itab, v.modf, istate[IS_PLAN_ACTIF], w, o), 0);
        const double sens = inverse ? -1 : 1;
        EXPECT_NEAR(w[0], sens * 0.6, 1e-12);
        EXPECT_NEAR(w[1], sens * 0.8, 1e-12);
        EXPECT_NEAR(o[0], 300, 1e-9);
        EXPECT_NEAR(o[1], 100, 1e-9);
    }
}

// The question's back answer goes back to the pick; a point element gives the normal.
TEST_F(MonitorDialogues, VectorBackFromTheQuestionAndPointElement)
{
    Vecteur v{};
    v.r = joue([&] { return moniteur_vecteur(229, 0, 69, 0, MAXELT_gen, -1, &v.typdef, &v.itab, &v.modf, v.vt); },
               [&] {
                   clique_u(229, 150, 250);
                   ASSERT_NE(attend_fenetre("Question"), 0u);
                   std::this_thread::sleep_for(200ms);
                   retour();
                   clique_u(229, 400, 150), repond("a");
               });
    EXPECT_EQ(v.r, 0);
    EXPECT_EQ(v.typdef, 5);
    EXPECT_EQ(v.itab, pt_);
    EXPECT_EQ(v.modf, 1);
    EXPECT_EQ(v.vt[0], 0);
    EXPECT_EQ(v.vt[1], 0);
    EXPECT_EQ(v.vt[2], 1);
}

// Nothing under the cursor: request code 2 gives the window plane's normal and element, code 1
// no vector after message 8, code 0 asks again.
TEST_F(MonitorDialogues, VectorOnEmptySpaceByRequestCode)
{
    Vecteur v{};
    v.r = joue([&] { return moniteur_vecteur(229, 0, 66, 2, MAXELT_gen, -1, &v.typdef, &v.itab, &v.modf, v.vt); },
               [&] { clique_u(229, 500, 50), repond("a"); });
    EXPECT_EQ(v.r, 0);
    EXPECT_EQ(v.typdef, 4);
    EXPECT_EQ(v.itab, lire_pos_pla(np[fen_]));
    EXPECT_EQ(v.modf, 1);
    EXPECT_EQ(v.vt[2], 1);

    largeurs_.clear();
    v = {};
    v.r = joue([&] { return moniteur_vecteur(229, 0, 66, 1, MAXELT_gen, -1, &v.typdef, &v.itab, &v.modf, v.vt); },
               [&] { clique_u(229, 500, 50), erreur(); });
    EXPECT_EQ(v.r, 0);
    EXPECT_EQ(v.typdef, 3);
    EXPECT_EQ(v.modf, 1);
    EXPECT_EQ(v.itab, -1);
    EXPECT_EQ(largeurs_, std::vector<int>{largeur(L8)});

    v = {};
    v.r = joue([&] { return moniteur_vecteur(229, 0, 66, 0, MAXELT_gen, -1, &v.typdef, &v.itab, &v.modf, v.vt); },
               [&] { clique_u(229, 500, 50), echap(229); });
    EXPECT_EQ(v.r, 17);
    EXPECT_EQ(v.typdef, 0);
}

// An element that is not older than the one being built is refused with message 5.
TEST_F(MonitorDialogues, VectorFromAnElementTooRecent)
{
    largeurs_.clear();
    Vecteur v{};
    v.r = joue([&] { return moniteur_vecteur(229, 0, 66, 0, seg_, -1, &v.typdef, &v.itab, &v.modf, v.vt); },
               [&] { clique_u(229, 150, 250), erreur(), echap(229); });
    EXPECT_EQ(v.r, 17);
    EXPECT_EQ(largeurs_, std::vector<int>{largeur(L5)});
    EXPECT_EQ(v.itab, -1);
}

// A segment of no length has no direction: the pick is refused and asked again (request code 1,
// where an empty pick would end the dialogue).
TEST_F(MonitorDialogues, VectorFromAnElementWithoutDirection)
{
    visible(segment(300, 350, 0, 300, 350, 0));
    const std::string avant = state();
    Vecteur v{};
    v.r = joue([&] { return moniteur_vecteur(229, 0, 66, 1, MAXELT_gen, -1, &v.typdef, &v.itab, &v.modf, v.vt); },
               [&] { clique_u(229, 300, 350), echap(229); });
    EXPECT_EQ(v.r, 17);
    EXPECT_EQ(v.typdef, 0);
    EXPECT_EQ(v.itab, -1);
    EXPECT_EQ(state(), avant);
}

// ---- Vector by two points.

struct DeuxPoints {
    int r, p0, m0, p1, m1, p2, m2, p3, m3;
    double vt[3];
};

TEST_F(MonitorDialogues, VectorByTwoPointsOrTyped)
{
    DeuxPoints d{};
    auto lance = [&](int cas) {
        return moniteur_vecteur_2points_valnum_gen(229, 0, cas, MAXELT_gen, -1, &d.p0, &d.m0, &d.p1, &d.m1, &d.p2,
                                                   &d.m2, &d.p3, &d.m3, d.vt);
    };
    // The point element, then the segment's end: the difference, with their references.
    d.r = joue([&] { return lance(0); }, [&] { clique_u(229, 400, 150), clique_u(230, 200, 250); });
    EXPECT_EQ(d.r, 0);
    EXPECT_EQ(d.p0, pt_);
    EXPECT_EQ(d.p2, seg_);
    EXPECT_EQ(d.m2, 2);
    EXPECT_DOUBLE_EQ(d.vt[0], -200);
    EXPECT_DOUBLE_EQ(d.vt[1], 100);
    EXPECT_DOUBLE_EQ(d.vt[2], 0);
    // Three values; two are refused with message 7.
    largeurs_.clear();
    d = {};
    d.r = joue([&] { return lance(0); }, [&] { tape_u(229, "1;2"), erreur(), tape_u(229, "4;5;6"); });
    EXPECT_EQ(d.r, 0);
    EXPECT_EQ(largeurs_, std::vector<int>{largeur(L7)});
    EXPECT_EQ(d.vt[0], 4);
    EXPECT_EQ(d.vt[1], 5);
    EXPECT_EQ(d.vt[2], 6);
    EXPECT_EQ(d.p0, MAXELT_gen);
    // Back from the second point to the first; Escape cancels.
    d = {};
    d.r = joue([&] { return lance(0); }, [&] {
        clique_u(229, 400, 150);
        EXPECT_TRUE(attend_invite(230));
        retour();
        echap(229);
    });
    EXPECT_EQ(d.r, 17);
    EXPECT_EQ(d.p0, MAXELT_gen) << "the first point starts again";
}

// The two-extremity form discards the second references and uses pick kind 3 with the
// extremity flag 2.
TEST_F(MonitorDialogues, VectorByTwoExtremities)
{
    static std::vector<std::pair<int, int>> appels;
    appels.clear();
    script_digit.point_digit = [](int mode, int mask, int window, int limit, double x, double y, double pt[3],
                                  int* plane, int* p0, int* m0, int* p1, int* m1, int* type, int* kind) {
        appels.emplace_back(mode, mask);
        return getest::Picker::digit(mode, mask, window, limit, x, y, pt, plane, p0, m0, p1, m1, type, kind);
    };
    int p0 = 0, m0 = 0, p2 = 0, m2 = 0;
    double vt[3] = {};
    const int r = joue([&] { return moniteur_vecteur_2extremites_valnum(229, 0, MAXELT_gen, -1, &p0, &m0, &p2, &m2, vt); },
                       [&] { clique_u(229, 100, 250), clique_u(230, 200, 250); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(p0, seg_);
    EXPECT_EQ(m0, 1);
    EXPECT_EQ(p2, seg_);
    EXPECT_EQ(m2, 2);
    EXPECT_DOUBLE_EQ(vt[0], 100);
    EXPECT_DOUBLE_EQ(vt[1], 0);
    const std::vector<std::pair<int, int>> attendus = {{2, 3}, {2, 3}};
    EXPECT_EQ(appels, attendus);
}

// ---- Work plane.

class PlaneDialogue : public MonitorDialogues {
protected:
    void SetUp() override
    {
        MonitorDialogues::SetUp();
        if (HasFatalFailure()) return;
        // Every piece starts with plane 1, "REFERENCE".
        ASSERT_EQ(l_type(lire_pos_pla(plan_)), 10);
        // An element on that plane, away from the others.
        sur_plan_ = visible(segment(450, 300, 0, 550, 300, 0));
        e_plan(plan_, sur_plan_);
    }
    struct Plan {
        int r, fen, nplan;
    };
    Plan demande(const std::function<void()>& script)
    {
        Plan p{0, -5, -5};
        p.r = joue([&] { return demande_toujours_plan(&p.fen, &p.nplan); }, script);
        return p;
    }
    int plan_ = 1, sur_plan_ = 0;
};

TEST_F(PlaneDialogue, TypedNameOrNumber)
{
    struct Case {
        const char* saisie;
        int nplan;
    } cases[] = {
        {"", 0}, {"0.3", 0}, {"-0.4", 0}, {"1", 1}, {"reference", 1}, {" REFERENCE ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saisie);
        const Plan p = demande([&] { tape_u(238, c.saisie); });
        EXPECT_EQ(p.r, 0);
        EXPECT_EQ(p.fen, 0);
        EXPECT_EQ(p.nplan, c.nplan);
    }
}

// A number whose plane holds no plane element, a number outside the plane table either way, and
// a text that is neither a name nor a number: message 102 and the question again, nothing
// changed.
TEST_F(PlaneDialogue, NumberNotAPlaneRefused)
{
    const std::string big = std::to_string(MAXPLA_gen), over = std::to_string(MAXPLA_gen + 1);
    // 1.95 names plane 2 (no plane element), not plane 1.
    for (const char* saisie : {"2", "1.95", "5", "-3", "-0.6", big.c_str(), over.c_str(), "1e12", "-1e12", "PLANX", "1;2"}) {
        SCOPED_TRACE(saisie);
        largeurs_.clear();
        const std::string avant = state();
        const Plan p = demande([&] { tape_u(238, saisie), erreur(), tape_u(238, "1"); });
        EXPECT_EQ(p.r, 0);
        EXPECT_EQ(p.nplan, 1);
        EXPECT_EQ(largeurs_, std::vector<int>{largeur(L102)});
        EXPECT_EQ(state(), avant);
    }
}

// A pick: the plane of the element under the cursor, else the window's; back and Escape end it.
TEST_F(PlaneDialogue, PickedBackOrCancelled)
{
    // A window on plane 1 shows its element.
    np[fen_] = istate[IS_PLAN_ACTIF] = plan_;
    Plan p = demande([&] { clique_u(238, 500, 300); });
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.fen, fen_);
    EXPECT_EQ(p.nplan, plan_);
    np[fen_] = istate[IS_PLAN_ACTIF] = 0;
    for (double x : {150.0, 500.0}) {
        p = demande([&] { clique_u(238, x, x == 150 ? 250 : 50); });
        EXPECT_EQ(p.r, 0);
        EXPECT_EQ(p.fen, fen_);
        EXPECT_EQ(p.nplan, 0);
    }
    p = demande([&] {
        EXPECT_TRUE(attend_invite(238));
        retour();
    });
    EXPECT_EQ(p.r, 35);
    p = demande([&] { echap(238); });
    EXPECT_EQ(p.r, 17);
}

TEST_F(PlaneDialogue, FinalPlaneOfTheWindows)
{
    int fen = -7, nplan = 3;
    EXPECT_EQ(trouve_plan_fin(&fen, &nplan), 1);
    EXPECT_EQ(fen, -7);
    EXPECT_EQ(nplan, 3);
    // Planes 0 and 1 are their own references: no one plane for all.
    nplan = -1;
    EXPECT_EQ(trouve_plan_fin(&fen, &nplan), 0);
    EXPECT_EQ(nplan, -1);
}

// ---- Reference element.

struct Reference {
    int r, fen, itab, itype, supprime, iext, iclavier;
};

TEST_F(MonitorDialogues, ReferenceByPickNumberOrName)
{
    e_snom("PIECE A", seg_);
    bstate[BS_ATTACHE] = 1;  // the search designates the ends
    struct Case {
        const char* nom;
        std::function<void()> geste;
        int itab, itype, iext;
    };
    const std::string numero = std::to_string(seg_), oppose = "-" + numero;
    std::vector<Case> cases = {
        {"pick on the segment's end", [&] { clique_u(261, 200, 250); }, seg_, 2, 2},
        {"the point element", [&] { clique_u(261, 400, 150); }, pt_, 1, 1},
        {"its number", [&] { tape_u(261, numero.c_str()); }, seg_, 2, 0},
        {"its number negated", [&] { tape_u(261, oppose.c_str()); }, seg_, 2, 0},
        {"its name", [&] { tape_u(261, "piece a"); }, seg_, 2, 0},
        // Empty space with mask 69: the window plane's element, type 10 for plane 0.
        {"empty space", [&] { clique_u(261, 500, 50); }, 0, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        Reference f{};
        f.r = joue([&] { return moni_elt_reference_mod(&f.fen, &f.itab, &f.iext, &f.itype, &f.supprime); },
                   [&] { c.geste(); });
        EXPECT_EQ(f.r, 0);
        EXPECT_EQ(f.itab, c.itab);
        EXPECT_EQ(f.itype, c.itype);
        EXPECT_EQ(f.iext, c.iext);
        EXPECT_EQ(f.supprime, 0);
        EXPECT_EQ(f.fen, fen_);
    }
}

// A deleted element typed by number comes with its deleted flag; a number beyond the piece, an
// empty answer of code 0 and an element the mask refuses are asked again.
TEST_F(MonitorDialogues, ReferenceDeletedOrRefused)
{
    ASSERT_EQ(sup_bdd_elt(pt_), 1);
    Reference f{};
    f.r = joue([&] { return moni_elt_reference(&f.fen, &f.itab, &f.itype, &f.supprime); },
               [&] { tape_u(261, std::to_string(pt_).c_str()); });
    EXPECT_EQ(f.r, 0);
    EXPECT_EQ(f.itab, pt_);
    EXPECT_EQ(f.supprime, 1);

    const std::string loin = std::to_string(dernier_elt() + 1), enorme = "99999999999999";
    for (const char* saisie : {loin.c_str(), enorme.c_str(), ""}) {
        SCOPED_TRACE(saisie);
        f = {};
        f.r = joue([&] { return moni_elt_reference(&f.fen, &f.itab, &f.itype, &f.supprime); },
                   [&] { tape_u(261, saisie), echap(261); });
        EXPECT_EQ(f.r, 17);
        EXPECT_EQ(f.itab, MAXELT_gen);
    }
    // Mask 97 refuses a point element.
    PARAM_MIRE mire;
    init_param_mire(&mire);
    double ptu[3] = {};
    int iclavier = 0, iel1 = 0, iel2 = 0, ipro = 0, icyc = 0, t1 = 0, t2 = 0, x1 = 0, x2 = 0, sup = 0, clic = 0;
    ASSERT_EQ(recup_bdd_elt(pt_), 1);
    const int r = joue(
        [&] {
            return moni_elt_refnew_general(0, 261, 0, 97, &mire, &f.fen, ptu, &iclavier, &iel1, &iel2, &ipro, &icyc,
                                           &t1, &t2, &x1, &x2, &sup, &clic);
        },
        [&] { tape_u(261, std::to_string(pt_).c_str()), echap(261); });
    EXPECT_EQ(r, 17);
    EXPECT_EQ(iel1, MAXELT_gen);
    EXPECT_EQ(ipro, MAXPRO_gen);
    EXPECT_EQ(icyc, 0);
}

// Request code 1: an empty answer ends with iclavier 2, typed coordinates give a point and no
// element, an empty pick answers no element.
TEST_F(MonitorDialogues, ReferenceReturnTypedPointOrEmptyPick)
{
    rstate[RS_ALTITUDE] = 7.5;
    Reference f{};
    f.r = joue([&] { return moni_elt_reference_retour(&f.fen, &f.iclavier, &f.itab, &f.itype, &f.supprime); },
               [&] { tape_u(261, ""); });
    EXPECT_EQ(f.r, 0);
    EXPECT_EQ(f.iclavier, 2);
    EXPECT_EQ(f.itab, MAXELT_gen);

    struct Case {
        const char* saisie;
        double pt[3];
    } cases[] = {{"10,20", {10, 20, 7.5}}, {"1.5,2,3", {1.5, 2, 3}}, {"-2.5,4", {-2.5, 4, 7.5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saisie);
        PARAM_MIRE mire;
        init_param_mire(&mire);
        double ptu[3] = {-1, -1, -1};
        int fen = 0, iclavier = 0, iel1 = 0, iel2 = 0, ipro = 0, icyc = 0, t1 = 0, t2 = 0, x1 = 0, x2 = 0, sup = 0,
            clic = 0;
        const int r = joue(
            [&] {
                return moni_elt_refnew_general(1, 261, 0, 66, &mire, &fen, ptu, &iclavier, &iel1, &iel2, &ipro, &icyc,
                                               &t1, &t2, &x1, &x2, &sup, &clic);
            },
            [&] { tape_u(261, c.saisie); });
        EXPECT_EQ(r, 0);
        EXPECT_EQ(iel1, MAXELT_gen);
        EXPECT_EQ(iel2, MAXELT_gen);
        for (int i = 0; i < 3; i++) EXPECT_DOUBLE_EQ(ptu[i], c.pt[i]) << i;
    }

    // moni_elt2_reference, request code 1: empty space answers no element and the cursor point.
    TRIPLET tri;
    PARAM_MIRE mire;
    init_param_mire(&mire);
    int fen = 0, ret = -1, clic = 0, ipro = 0, icyc = 0;
    int r = joue([&] { return moni_elt2_reference(261, 0, 66, 0, &mire, &fen, &tri, &ret, &clic, &ipro, &icyc); },
                 [&] { clique_u(261, 500, 50); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(tri.p0, MAXELT_gen);
    EXPECT_NEAR(tri.pt[0], 500, 1);
    EXPECT_NEAR(tri.pt[1], 50, 1);
    EXPECT_EQ(tri.pt[2], 7.5);
    EXPECT_EQ(ipro, MAXPRO_gen);
    // On the segment: its reference in the triplet; an empty answer sets the return flag.
    r = joue([&] { return moni_elt2_reference(261, 0, 66, 1, &mire, &fen, &tri, &ret, &clic, &ipro, &icyc); },
             [&] { clique_u(261, 150, 250); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(tri.p0, seg_);
    EXPECT_EQ(tri.p1, -1) << "the search found one element";
    r = joue([&] { return moni_elt2_reference(261, 0, 66, 0, &mire, &fen, &tri, &ret, &clic, &ipro, &icyc); },
             [&] { tape_u(261, ""); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(ret, 1);
}

// Back and Escape end the request with their answers; code 0 on empty space with another mask
// than 69 asks again.
TEST_F(MonitorDialogues, ReferenceBackOrCancelled)
{
    Reference f{};
    f.r = joue([&] { return moni_elt_reference(&f.fen, &f.itab, &f.itype, &f.supprime); }, [&] {
        EXPECT_TRUE(attend_invite(261));
        retour();
    });
    EXPECT_EQ(f.r, 35);
    PARAM_MIRE mire;
    init_param_mire(&mire);
    double ptu[3] = {};
    int fen = 0, iclavier = 0, iel1 = 0, iel2 = 0, ipro = 0, icyc = 0, t1 = 0, t2 = 0, x1 = 0, x2 = 0, sup = 0, clic = 0;
    const int r = joue(
        [&] {
            return moni_elt_refnew_general(0, 261, 0, 66, &mire, &fen, ptu, &iclavier, &iel1, &iel2, &ipro, &icyc, &t1,
                                           &t2, &x1, &x2, &sup, &clic);
        },
        [&] { clique_u(261, 500, 50), echap(261); });
    EXPECT_EQ(r, 17);
    EXPECT_EQ(iel1, MAXELT_gen);
}

}  // namespace
