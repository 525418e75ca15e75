// The dimension pickers on the screen, fed with the work records the dimension dialogues fill:
// the dimension follows the cursor, two calls at one place draw the same and erase every pixel,
// and after the last move the record holds what the command computes for that place.
#include "mi_travail.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "ap_app.h"
#include "ba_cal.h"
#include "ba_cot.h"
#include "ba_sta.h"
#include "ge_cot11.h"
#include "ge_cotang.h"
#include "ge_cotaxe.h"
#include "ge_cotdia.h"
#include "ge_cotlin.h"
#include "ge_cotpro.h"

namespace {

using Chemin = std::vector<std::pair<double, double>>;

ELT_COTATION point_ref(double x, double y, int typdef = 2)
{
    ELT_COTATION e;
    initialise_elt_cotation(&e);
    e.typdef = typdef;
    e.nplan = 0;
    e.trip.pt[0] = x, e.trip.pt[1] = y, e.trip.pt[2] = 0;
    std::memcpy(e.fcaproj, e.trip.pt, sizeof e.trip.pt);
    return e;
}

// The linear dimension dialogue after its two points, at its position question.
COTATION_LIN lineaire(double x0, double y0, double x1, double y1)
{
    COTATION_LIN c;
    initialise_cote_lin(420, MAXELT_gen, &c);
    c.elt[0] = c.point1 = point_ref(x0, y0);
    c.elt[1] = c.point2 = point_ref(x1, y1);
    c.numques = 104;
    traitement_cote_lin(&c);
    return c;
}

// The diameter dialogue on circle element e (data f) at its position question.
COTATION_DIAM_CONGE diametre(int e, const double* f)
{
    COTATION_DIAM_CONGE c;
    initialise_cote_diam_conge(425, MAXELT_gen, &c);
    ELT_COTATION r;
    initialise_elt_cotation(&r);
    std::memcpy(r.fca, f, 9 * sizeof(double));
    r.typdef = 6, r.nplan = 0, r.trip.p0 = e;
    c.elt[0] = r;
    c.numques = 102;
    traitement_cote_diam_conge(&c);
    return c;
}

// The angular dimension dialogue on two lines from (100, 100), along x and along y, at its
// position question.
COTATION_ANGLE angulaire()
{
    COTATION_ANGLE c;
    initialise_cote_angle(427, MAXELT_gen, &c);
    c.flag_point = 0;
    const double l1[6] = {100, 100, 0, 300, 100, 0}, l2[6] = {100, 100, 0, 100, 300, 0};
    for (auto [i, l] : {std::pair{0, l1}, std::pair{2, l2}}) {
        initialise_elt_cotation(&c.elt[i]);
        c.elt[i].typdef = 3, c.elt[i].nplan = 0;
        std::memcpy(c.elt[i].fca, l, sizeof l1);
    }
    c.numques = 104;
    traitement_cote_angle(&c);
    return c;
}

// The axial dimension dialogue on the axis through (x0, y0) and (x1, y1) and the point (px, py).
COTATION_AXIALE axiale(double x0, double y0, double x1, double y1, double px, double py)
{
    COTATION_AXIALE c;
    initialise_cote_axe(422, MAXELT_gen, &c);
    ELT_COTATION a;
    initialise_elt_cotation(&a);
    a.typdef = 3, a.nplan = 0;
    const double f[6] = {x0, y0, 0, x1, y1, 0};
    std::memcpy(a.fca, f, sizeof f);
    traite_typdef_cote_axe(&a);
    c.elt[0] = a;
    c.elt[1] = point_ref(px, py);
    c.numques = 102;
    traitement_cote_axe(&c);
    c.numques = 103;
    traitement_cote_axe(&c);
    return c;
}

// The profile dimension dialogue on the profile of element e, at its position question.
COTATION_PROFIL profil(int e, AGC_REF_PROFIL* ref)
{
    COTATION_PROFIL c;
    initialise_cote_pro(424, MAXELT_gen, &c);
    set_param_saisie_profil(&c);
    *ref = AGC_REF_PROFIL{};
    ref->debut = ref->fin = e;
    c.profil.nbprof = 1;
    c.profil.lprof = ref;
    c.numques = 102;
    traitement_cote_pro(&c);
    return c;
}

bool meme_cote(const COTATION& a, const COTATION& b)
{
    return std::memcmp(&a, &b, offsetof(COTATION, tab_bit)) == 0;
}
// The dimension built into scot as the writing of the command builds it.
template <class Build>
int construit(COTATION& s, Build build)
{
    if (alloc_fca_cote(&s) != 0) return 1;
    const int r = build();
    desalloc_fca_cote(&s);
    return r;
}

bool meme_ref(const ELT_COTATION& a, const ELT_COTATION& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class Cotes : public mitest::Travail {
protected:
    void SetUp() override
    {
        Travail::SetUp();
        if (HasFatalFailure()) return;
        rstate[RS_HAUTEUR_TEXTE_COTE] = 10;  // text height
        rstate[RS_DECALAGE_TEXTE_COTE] = 0;   // the text on the dimension line
        istate[IS_GENRE_COTE_LINEAIRE] = 2;   // aligned
        istate[IS_CAS_COTE_REFERENCE] = 2;
        istate[IS_JUSTIFICATION_COTE] = istate[IS_FORMAT_COTE_LINEAIRE] = 0;
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        bstate[BS_SUITE] = bstate[BS_SERIEPARALLEL] = 0;
        // Both extension lines and the dimension line, arrows of 5.
        bstate[BS_COTE_TRAIT_BIT4] = bstate[BS_COTE_TRAIT_BIT1] = bstate[BS_COTE_TRAIT_BIT2] = 1;
        bstate[BS_COTE_TRAIT_BIT8] = bstate[BS_COTE_TRAIT_BIT16] = 0;
        rstate[RS_DECALAGE_ATTACHE_COTE] = rstate[RS_DECALAGE_LIGNE_COTE] = 2, rstate[RS_DECALAGE_RETRAIT_COTE] = 0;
        rstate[RS_TAILLE_FLECHE_COTE] = 5;
    }

    // Plays the moves on the record rec whose picker record the dialogue step filled: every
    // figure is erased at the end, the XOR rule holds at the last place, and the record then
    // holds the cursor of the last place as the reference of its slot, with the history values
    // that the command's own refresh and computation give a copy of the record taken before the
    // moves, given that reference, and its dimension built as the command's writing builds it.
    template <class Rec, class Slot, class Histo>
    void suit_le_curseur(Rec& rec, int t, Slot slot, int typdef, Histo histo, const Chemin& chemin)
    {
        ASSERT_EQ(rec.entree.mire.t, t);
        ASSERT_EQ(reinterpret_cast<Rec*>(rec.entree.mire.ptr), &rec);
        Rec attendu = rec;
        const auto [X, Y] = chemin.back();
        slot(attendu) = point_ref(X, Y, typdef);
        ASSERT_EQ(histo(&attendu), 0);
        attend(rec.entree.mire);
        const auto avant = grab(fen_);
        deplace(chemin);
        EXPECT_TRUE(grab(fen_) == avant) << "every figure erased";
        EXPECT_TRUE(meme_ref(slot(rec), slot(attendu))) << "the cursor is the record's reference";
        EXPECT_TRUE(meme_cote(rec.scot, attendu.scot)) << "the history values of the last place";
        attend(rec.entree.mire);
        EXPECT_FALSE(joue(X, Y).vide()) << "a dimension is drawn";
    }
};

TEST_F(Cotes, TheRecordAfterTheLastMoveIsWhatTheCommandComputes)
{
    const double fc[9] = {300, 260, 0, 300, 260, 0, 300, 200, 0};
    const int cercle = element(3, {fc, fc + 9});
    const int seg = segment(100, 100, 0, 400, 100, 0);
    const Chemin chemin = {{200, 160}, {230, 200}, {180, 240}};
    {
        SCOPED_TRACE("linear");
        COTATION_LIN r = lineaire(100, 100, 300, 100);
        suit_le_curseur(r, 145, [](COTATION_LIN& q) -> ELT_COTATION& { return q.elt[3]; }, 2,
                        [](COTATION_LIN* q) {
                            maj_state_cote_lin(q);
                            return cree_historique_cote_lin(q, 1, istate[IS_PLAN_ACTIF]) ||
                                   construit(q->scot, [&] {
                                       return construit_cote_lin(&q->scot, q->elt[0], q->elt[1], q->elt[2]);
                                   });
                        },
                        chemin);
    }
    {
        SCOPED_TRACE("diameter");
        COTATION_DIAM_CONGE r = diametre(cercle, fc);
        suit_le_curseur(r, 148, [](COTATION_DIAM_CONGE& q) -> ELT_COTATION& { return q.elt[1]; }, 1,
                        [](COTATION_DIAM_CONGE* q) {
                            maj_state_cote_diam_conge(q);
                            return cree_historique_cote_diam_conge(q, 1, istate[IS_PLAN_ACTIF]) ||
                                   construit(q->scot, [&] { return construit_cote_diam_conge(&q->scot, q->elt[0]); });
                        },
                        chemin);
    }
    {
        SCOPED_TRACE("angular");
        COTATION_ANGLE r = angulaire();
        suit_le_curseur(r, 168, [](COTATION_ANGLE& q) -> ELT_COTATION& { return q.elt[3]; }, 1,
                        [](COTATION_ANGLE* q) {
                            maj_state_cote_angle(q);
                            return cree_historique_cote_angle(q, 1, istate[IS_PLAN_ACTIF]) ||
                                   construit(q->scot, [&] {
                                       return construit_cote_angle(&q->scot, q->elt[0], q->elt[1], q->elt[2]);
                                   });
                        },
                        chemin);
    }
    {
        SCOPED_TRACE("axial");
        COTATION_AXIALE r = axiale(100, 50, 100, 350, 250, 150);
        suit_le_curseur(r, 203, [](COTATION_AXIALE& q) -> ELT_COTATION& { return q.elt[2]; }, 2,
                        [](COTATION_AXIALE* q) {
                            maj_state_cote_axe(q);
                            return cree_historique_cote_axe(q, 1, istate[IS_PLAN_ACTIF]) ||
                                   construit(q->scot, [&] {
                                       return construit_cote_axe(&q->scot, q->elt[0], q->elt[1]);
                                   });
                        },
                        chemin);
    }
    {
        SCOPED_TRACE("profile");
        AGC_REF_PROFIL ref;
        COTATION_PROFIL r = profil(seg, &ref);
        suit_le_curseur(r, 172, [](COTATION_PROFIL& q) -> ELT_COTATION& { return q.elt; }, 2,
                        [](COTATION_PROFIL* q) {
                            maj_state_cote_pro(q);
                            return cree_historique_cote_pro(q, 1, istate[IS_PLAN_ACTIF]) ||
                                   construit(q->scot, [&] { return construit_cote_pro(&q->scot); });
                        },
                        chemin);
    }
}

// The linear dimension line lies at the cursor's height between the two points, whichever side
// of them the cursor is; nothing is lit where the line is not.
TEST_F(Cotes, TheLinearDimensionLineFollowsTheCursor)
{
    const struct {
        double X, Y;
    } cas[] = {{200, 180}, {200, 40}, {150, 300}, {260, 130}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Y);
        COTATION_LIN r = lineaire(100, 100, 300, 100);
        attend(r.entree.mire);
        const auto avant = grab(fen_);
        const auto d = dessin(c.X, c.Y);
        EXPECT_TRUE(grab(fen_) == avant);
        // The dimension line near both ends, the extension lines halfway up.
        EXPECT_TRUE(allume(avant, d, 115, c.Y));
        EXPECT_TRUE(allume(avant, d, 285, c.Y));
        EXPECT_TRUE(allume(avant, d, 100, (100 + c.Y) / 2));
        EXPECT_TRUE(allume(avant, d, 300, (100 + c.Y) / 2));
        // Nothing beyond the dimension line.
        EXPECT_FALSE(allume(avant, d, 115, c.Y + (c.Y > 100 ? 30 : -30), 2));
        const mitest::Boite b = changes(avant, d);
        EXPECT_GE(b.x0, attendue(100, 0, 100, 0).x0 - 3);
        EXPECT_LE(b.x1, attendue(300, 0, 300, 0).x0 + 3);
    }
}

// With the grid on, the place written back is the snapped cursor; the figure follows the raw
// cursor (the snap comes after it).
TEST_F(Cotes, TheGridSnapsThePlaceWrittenBack)
{
    bstate[BS_GRILLE] = 1;
    rstate[RS_PAS_GRILLE_1] = rstate[RS_PAS_GRILLE_2] = 10;
    COTATION_LIN r = lineaire(100, 100, 300, 100);
    attend(r.entree.mire);
    const auto [X, Y] = user(appel(203.4, 177.2));
    EXPECT_NEAR(X, 200, 1e-6);
    EXPECT_NEAR(Y, 180, 1e-6);
    EXPECT_NEAR(r.elt[3].trip.pt[0], 203.4, 1e-6);
    EXPECT_NEAR(r.elt[3].trip.pt[1], 177.2, 1e-6);
    appel(203.4, 177.2);
}

// The text frame pickers: the dimension line through the text place, cut by the text when the
// text sits on it, else one line beside it against the text's upward normal.
TEST_F(Cotes, TextFramesAndTheirDimensionLines)
{
    const double X = 300, Y = 200, L = 40;
    const struct Cas {
        const char* nom;
        int t;
        int i91;
        double e20, r15, r11;
        // Points that must be lit (the line pieces) and one that must not.
        std::vector<std::pair<double, double>> lit;
        std::pair<double, double> noir;
    } cas[] = {
        {"204 horizontal, cut by the text", 204, 0, 0, 0, 10, {{X - 50, Y}, {X + 50, Y}, {X - 75, Y}}, {X - 95, Y}},
        {"205 vertical, cut by the text", 205, 0, 0, 0, 10, {{X, Y - 50}, {X, Y + 50}}, {X, Y + 95}},
        {"202 along e2[0] = 2, turned upright", 202, 4, 2, 0, 10,
         {{X + 50 * std::cos(2), Y + 50 * std::sin(2)}, {X - 50 * std::cos(2), Y - 50 * std::sin(2)}},
         {X + 95 * std::cos(2), Y + 95 * std::sin(2)}},
        {"204 beside the text: one line 6 below", 204, 0, 0, 5, 2, {{X, Y - 6}, {X - 75, Y - 6}, {X + 75, Y - 6}},
         {X - 95, Y - 6}},
        {"205 beside the text: one line 6 right", 205, 0, 0, 5, 2, {{X + 6, Y}, {X + 6, Y + 75}}, {X + 6, Y + 95}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        PARAM_MIRE m;
        init_param_mire(&m);
        m.t = c.t;
        m.fen = -1;
        m.e2[0] = c.e20;
        m.e3[0] = L;
        istate[IS_CAS_COTE_REFERENCE] = c.i91, rstate[RS_DECALAGE_TEXTE_COTE] = c.r15, rstate[RS_HAUTEUR_TEXTE_COTE] = c.r11;
        attend(m);
        const auto avant = grab(fen_);
        const auto d = dessin(X, Y);
        EXPECT_TRUE(grab(fen_) == avant);
        for (auto [u, v] : c.lit) EXPECT_TRUE(allume(avant, d, u, v)) << u << " " << v;
        EXPECT_FALSE(allume(avant, d, c.noir.first, c.noir.second, 0));
        attend(m);
        joue(X, Y);
    }
}

// 173: the segment of the two points, and the first point joined to the cursor.
TEST_F(Cotes, TwoSegmentsFromTwoPoints)
{
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 173;
    m.fen = 0;
    const double e1[6] = {100, 100, 0, 300, 100, 0};
    std::memcpy(m.e1, e1, sizeof e1);
    attend(m);
    const auto avant = grab(fen_);
    const auto d = dessin(200, 300);
    EXPECT_TRUE(allume(avant, d, 200, 100));
    EXPECT_TRUE(allume(avant, d, 150, 200));
    EXPECT_FALSE(allume(avant, d, 250, 200, 2));
    attend(m);
    joue(200, 300);
}

// The numbers without a figure: nothing at all unless the coordinates are shown or the grid is
// on; with the grid the snapped cursor is written back.
TEST_F(Cotes, NumbersWithoutAFigure)
{
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 150;
    sans_figure(m);
}

// The old dimension entry prints its line once per call and draws nothing.
TEST_F(Cotes, TheOldEntryOnlyPrints)
{
    const auto avant = grab(fen_);
    double x = 100, y = 100;
    testing::internal::CaptureStdout();
    appel_mire_cot(&x, &y, fen_);
    appel_mire_cot(&x, &y, fen_);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Ancienne fonction 'mirecot' appelee !! \nAncienne fonction 'mirecot' appelee !! \n");
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    EXPECT_TRUE(grab(fen_) == avant);
}

}  // namespace
