// The linear dimension command on the shared X server: clicks played by XTest, the picks
// answered by the test's script through the point interpretation; records and histories read
// back, the piece saved, read and re-executed, undo.
#include "ge_cotcon.h"
#include "ge_cotdlg.h"
#include "ge_cotcmd.h"

#include <cmath>

#include "ap_app.h"
#include "ba_svc.h"
#include "ba_cot.h"
#include "bd_olg.h"
#include "ge_cot11.h"
#include "ge_rex.h"

namespace {

using namespace getest;

// An extremity m of element e: reference code 6.
Pick bout(int e, int m, Pt p) { return {1, 1, 2, e, m, -1, 0, {p.x, p.y, 0}}; }

// The placement values a dimension must hold, from the test's own geometry: the signed offset
// of the position q from the first point across the measuring direction u, the shift of q
// along the line from the middle, and the shorter extension when both points lie on one side.
struct Attendu {
    double dist, dx, distmin;
};
Attendu placement(Pt u, Pt p1, Pt p2, Pt q)
{
    const double l = std::hypot(u.x, u.y);
    u = {u.x / l, u.y / l};
    Pt r = u;  // reading direction: left to right
    if (r.x < -1e-12 || (std::fabs(r.x) <= 1e-12 && r.y < 0)) r = {-u.x, -u.y};
    auto across = [&](Pt a) { return u.x * (q.y - a.y) - u.y * (q.x - a.x); };
    const double d1 = across(p1), d2 = across(p2);
    const Pt m = {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    const double mn = (d1 < 0 && d2 < 0) || (d1 > 0 && d2 > 0) ? (std::fabs(d1) < std::fabs(d2) ? d1 : d2) : 0;
    return {d1, r.x * (q.x - m.x) + r.y * (q.y - m.y), mn};
}

class CoteLin : public CoteDialogue<420> {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|278|E278 the dimension cannot be placed|", "|0|9|E9 the dimension cannot be built|", "|0|6|E6 not enough memory|"};
    }
    void SetUp() override
    {
        CoteDialogue::SetUp();
        if (HasFatalFailure()) return;
        rstate[RS_DECALAGE_TEXTE_COTE] = 0;  // no text shift: the position is the dimension line
        istate[IS_JUSTIFICATION_COTE] = 0;  // no justification
        istate[IS_GENRE_COTE_LINEAIRE] = 2;  // aligned
        istate[IS_CAS_COTE_REFERENCE] = 2;
        istate[IS_FORMAT_COTE_LINEAIRE] = 0;
        rstate[RS_DECALAGE_COTE] = 10;
        bstate[BS_SUITE] = bstate[BS_SERIEPARALLEL] = 0;
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        a = segment(P1.x, P1.y, 0, P2.x, P2.y, 0);
        b = segment(P3.x, P3.y, 0, P3.x, P3.y + 120, 0);
    }
    void TearDown() override
    {
        unsetenv("ZV_ECHEC");
        CoteDialogue::TearDown();
    }
    // The reference of an extremity as the dimension stores it.
    static void expect_ref(const TRIPLET& t, int e, int m, Pt p, const char* quoi)
    {
        EXPECT_EQ(t.p0, e) << quoi;
        EXPECT_EQ(t.m0, m) << quoi;
        EXPECT_NEAR(t.pt[0], p.x, 1e-9) << quoi;
        EXPECT_NEAR(t.pt[1], p.y, 1e-9) << quoi;
    }
    const Pt P1 = {100, 100}, P2 = {200, 150}, P3 = {300, 100};
    int a = -1, b = -1;
};

// Each measuring variant of 420: one dimension written through the dispatcher, its record and
// history field by field against the test's own placement; Escape at the next one ends with 0;
// the undo takes the dimension away again.
TEST_F(CoteLin, PlacesEachVariantAndUndoes)
{
    struct Cas {
        const char* quoi;
        int choix;  // istate 89
        Pt q;
        int specif;
        Pt u;
    } cas[] = {
        {"aligned", 2, {120, 160}, 0, {100, 50}},
        {"horizontal", 3, {150, 40}, 1, {1, 0}},
        {"vertical", 4, {260, 120}, 2, {0, 1}},
        {"automatic above the points: horizontal", 1, {150, 300}, 1, {1, 0}},
        {"automatic right of the points: vertical", 1, {400, 125}, 2, {0, 1}},
        {"automatic inside the box: aligned", 1, {150, 126}, 0, {100, 50}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        istate[IS_GENRE_COTE_LINEAIRE] = c.choix;
        const std::string avant = state();
        const int n = dernier_elt() + 1;
        EXPECT_EQ(cree({bout(a, 1, P1), bout(a, 2, P2), libre_(c.q)}, {clic_(), clic_(), clic_(), echap()}), 0);
        ASSERT_EQ(dernier_elt(), n);
        EXPECT_EQ(l_type(n), 20);
        EXPECT_EQ(istate[IS_ELEMENT_SUITE], n);
        const Record r = record(n);
        EXPECT_EQ(r.ent, (std::vector<int>{7966, 490, 2}));
        ASSERT_EQ(r.tri.size(), 2u);
        expect_ref(r.tri[0], a, 1, P1, "first point");
        expect_ref(r.tri[1], a, 2, P2, "second point");
        const Lu l = lu(n);
        EXPECT_EQ(l.c.type_cote_general, 20);
        EXPECT_EQ(l.c.type_cote_specif, c.specif);
        EXPECT_EQ(l.c.type_cote_format, 0);
        EXPECT_EQ(l.c.justif, 0);
        EXPECT_EQ(l.c.nofo_exec, 490);
        const Attendu w = placement(c.u, P1, P2, c.q);
        EXPECT_NEAR(l.c.dou[0], w.dist, 1e-9);
        EXPECT_NEAR(l.c.dx, w.dx, 1e-9);
        EXPECT_NEAR(l.c.dou[1], w.distmin, 1e-9);
        EXPECT_EQ(l.c.dy, 0);
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, n);
        traite_dmoins(36, 0);
        EXPECT_TRUE(state() == avant) << "the undo gives the piece back";
    }
}

// Back (35) at every step goes one question back: the picks given again are the ones kept.
// Escape (17) at each step ends the command with 0 and changes nothing.
TEST_F(CoteLin, BackStepsAndCancel)
{
    const Pt q = {150, 40};
    istate[IS_GENRE_COTE_LINEAIRE] = 3;
    const int n = dernier_elt() + 1;
    EXPECT_EQ(cree({bout(b, 1, P3), bout(a, 1, P1), bout(b, 1, P3), bout(a, 2, P2), libre_(q)},
                   {clic_(), retour(), clic_(), clic_(), retour(), clic_(), clic_(), echap()}),
              0);
    EXPECT_EQ(pick_no(), picks().size());
    ASSERT_EQ(dernier_elt(), n);
    const Record r = record(n);
    expect_ref(r.tri[0], a, 1, P1, "first point picked again");
    expect_ref(r.tri[1], a, 2, P2, "second point picked again");
    EXPECT_NEAR(lu(n).c.dou[0], q.y - P1.y, 1e-9);
    // Back at the very first question stays there.
    EXPECT_EQ(cree({bout(a, 1, P1), bout(a, 2, P2), libre_(q)}, {retour(), clic_(), clic_(), clic_(), echap()}), 0);
    EXPECT_EQ(dernier_elt(), n + 1);
    for (int etapes = 0; etapes < 3; etapes++) {
        std::vector<Geste> g = {clic_(), clic_(), clic_()};
        g.resize(etapes);
        g.push_back(echap());
        const std::string avant = state();
        EXPECT_EQ(cree({bout(a, 1, P1), bout(a, 2, P2), libre_(q)}, g), 0) << etapes;
        EXPECT_TRUE(state() == avant) << etapes;
    }
}

// A free point is no point of a linear dimension: asked again. A centre takes the circle's
// centre. Two coincident points cannot be placed: 278 shown, nothing written, the command
// offered again.
TEST_F(CoteLin, RefusedPointsCentreAndPlacementError)
{
    istate[IS_GENRE_COTE_LINEAIRE] = 3;
    const int c = element(6, {60, 100, 0, 60, 100, 0, 50, 100, 0});
    const int n = dernier_elt() + 1;
    EXPECT_EQ(cree({libre_({10, 10}), sur_elt(c, 6, 60, 100), bout(a, 2, P2), libre_({150, 40})},
                   {clic_(), clic_(), clic_(), clic_(), echap()}),
              0);
    ASSERT_EQ(dernier_elt(), n);
    const Record r = record(n);
    EXPECT_EQ(r.ent[0], 7946);
    expect_ref(r.tri[0], c, 0, {50, 100}, "the centre");
    EXPECT_NEAR(lu(n).c.dou[0], 40 - 100, 1e-9);

    istate[IS_GENRE_COTE_LINEAIRE] = 2;
    const int p = point(P1.x, P1.y, 0);
    const std::string avec_point = state();
    EXPECT_EQ(cree({bout(a, 1, P1), point_elt(p, P1.x, P1.y), libre_({120, 160})},
                   {clic_(), clic_(), clic_(), erreur()}),
              420);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E278 the dimension cannot be placed")}));
    EXPECT_TRUE(state() == avec_point);
}

// Chains: continuous dimensions start at the previous second point, baseline ones at the first
// point of the first, stepping out by |rstate 119| towards the side of the first position
// (not with format 2); only the second point is asked.
TEST_F(CoteLin, ContinuousAndBaselineChains)
{
    const int c = segment(400, 100, 0, 400, 130, 0);
    const Pt P4 = {400, 100};
    struct Cas {
        const char* quoi;
        int base, format;
        double pas;  // how far each following dimension steps out
    } cas[] = {
        {"continuous", 0, 0, 0},
        {"baseline", 1, 0, 10},
        {"baseline with half dimensions", 1, 3, 0},
    };
    istate[IS_GENRE_COTE_LINEAIRE] = 3;
    rstate[RS_DECALAGE_COTE] = -10;
    const Pt q = {150, 40};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        bstate[BS_SUITE] = 1;
        bstate[BS_SERIEPARALLEL] = k.base;
        istate[IS_FORMAT_COTE_LINEAIRE] = k.format;
        const int n = dernier_elt() + 1;
        script_picks({bout(a, 1, P1), bout(a, 2, P2), libre_(q), bout(b, 1, P3), bout(c, 1, P4)});
        EXPECT_EQ(dialogue([] { return cote_lin(420, 0); }, {clic_(), clic_(), clic_(), clic_(), clic_(), echap()}),
                  0);
        EXPECT_EQ(pick_no(), picks().size());
        ASSERT_EQ(dernier_elt(), n + 2);
        const Pt premiers[3] = {P1, k.base ? P1 : P2, k.base ? P1 : P3};
        const Pt seconds[3] = {P2, P3, P4};
        for (int i = 0; i < 3; i++) {
            const Lu l = lu(n + i);
            EXPECT_NEAR(l.c.t0.pt[0], premiers[i].x, 1e-9) << i;
            EXPECT_NEAR(l.c.t1.pt[0], seconds[i].x, 1e-9) << i;
            EXPECT_EQ(l.c.type_cote_specif, 1) << i;
            // The position lies below the points: each step goes further down.
            EXPECT_NEAR(l.c.dou[0], q.y - i * k.pas - premiers[i].y, 1e-9) << i;
        }
        for (int i = 2; i >= 0; i--) supprime_elt(n + i);
    }
}

// What the picker held when the position was interpreted.
struct Apercu {
    int t = -1;
    const char* ptr = nullptr;
    double x0 = 0, x1 = 0;
};
Apercu& apercu()
{
    static Apercu a;
    return a;
}
int espion(int iext, int mask, int f1, int itaref, double x, double y, double* pt, int* nplan, int* itab1,
           int* modf1, int* itab2, int* modf2, int* typdef, int* nbelt)
{
    if (mactuel.t == 145 && mactuel.ptr) {
        const auto* c = reinterpret_cast<const COTATION_LIN*>(mactuel.ptr);
        apercu() = {145, mactuel.ptr, c->elt[0].trip.pt[0], c->elt[1].trip.pt[0]};
    }
    return scripted(iext, mask, f1, itaref, x, y, pt, nplan, itab1, modf1, itab2, modf2, typdef, nbelt);
}

// While the position is asked, rubber band 145 previews the dimension from the command's own
// record, which already holds both points.
TEST_F(CoteLin, PositionPreviewHoldsTheRecord)
{
    apercu() = {};
    picks() = {bout(a, 1, P1), bout(a, 2, P2), libre_({120, 160})};
    pick_no() = 0;
    script_digit = {espion, espion};
    EXPECT_EQ(dialogue([] { return cote_lin(420, 0); }, {clic_(), clic_(), clic_(), echap()}), 0);
    EXPECT_EQ(apercu().t, 145);
    EXPECT_NE(apercu().ptr, nullptr);
    EXPECT_EQ(apercu().x0, P1.x);
    EXPECT_EQ(apercu().x1, P2.x);
}

// Modification (9074) asks every pick again and rewrites the same element; a failed rebuild
// gives the element back as it was. A failed creation leaves nothing and records no undo.
TEST_F(CoteLin, ModificationAndFailedRebuilds)
{
    istate[IS_GENRE_COTE_LINEAIRE] = 3;
    const int n = dernier_elt() + 1;
    ASSERT_EQ(cree({bout(a, 1, P1), bout(a, 2, P2), libre_({150, 40})}, {clic_(), clic_(), clic_(), echap()}), 0);
    ASSERT_EQ(dernier_elt(), n);
    script_picks({bout(b, 1, P3), bout(a, 2, P2), libre_({250, 300})});
    EXPECT_EQ(dialogue([n] { return exec_fonction(9074, n); }, {clic_(), clic_(), clic_()}), 9074);
    EXPECT_EQ(dernier_elt(), n);
    Record r = record(n);
    expect_ref(r.tri[0], b, 1, P3, "new first point");
    expect_ref(r.tri[1], a, 2, P2, "kept second point");
    EXPECT_NEAR(lu(n).c.dou[0], 300 - P3.y, 1e-9);

    // The drawing's point array cannot be had: the rebuild fails.
    const std::string avant = state();
    script_picks({bout(a, 1, P1), bout(a, 2, P2), libre_({150, 40})});
    getest::tient_taille(getest::TAILLE_POINTS_COTE_LIN);
    EXPECT_EQ(dialogue([n] { return cote_lin_modif(9074, n); }, {clic_(), clic_(), clic_(), erreur()}), 9074);
    EXPECT_GT(getest::relache_taille(), 0);
    EXPECT_TRUE(state() == avant) << "the failed modification changed the element";
    expect_ref(record(n).tri[0], b, 1, P3, "the element keeps its references");

    nofo_dmoins = noel_dmoins = 0;
    const std::vector<std::string> vivants_avant = vivants();
    script_picks({bout(a, 1, P1), bout(a, 2, P2), libre_({150, 40})});
    getest::tient_taille(getest::TAILLE_POINTS_COTE_LIN);
    EXPECT_EQ(dialogue([] { return cote_lin(420, 0); }, {clic_(), clic_(), clic_(), erreur(), echap()}), 0);
    EXPECT_GT(getest::relache_taille(), 0);
    EXPECT_EQ(vivants(), vivants_avant) << "the failed creation left something";
    EXPECT_EQ(nofo_dmoins, 0);
    EXPECT_EQ(largeurs_.size(), 2u);
}

// A dimension on the ends of a segment: the piece saved and read back, the dimension re-executed
// with the piece (9002): the same record and history.
TEST_F(CoteLin, SavedReadBackAndReexecuted)
{
    istate[IS_GENRE_COTE_LINEAIRE] = 2;
    const int n = dernier_elt() + 1;
    ASSERT_EQ(cree({bout(a, 1, P1), bout(a, 2, P2), libre_({120, 160})}, {clic_(), clic_(), clic_(), echap()}), 0);
    ASSERT_EQ(dernier_elt(), n);
    const Record avant = record(n);
    const Lu l0 = lu(n);
    sauve_et_relit(dir_.path().string(), "cote.bin");
    if (HasFatalFailure()) return;
    ASSERT_EQ(l_type(n), 20);
    bd[0] = bd[fen_], bf[0] = gl[0] = gi[0] = di[0] = cl[0] = ax[0] = 1, bp[0] = 0, np[0] = 0;
    int bcar = 0, err = 0, last = -1;
    int cri[3] = {-1, -1, -1};
    ASSERT_EQ(reexecution_elts(a, n, 1, 0, &bcar, 0, 9002, cri, &err, &last), 0);
    EXPECT_EQ(err, 0);
    const Record apres = record(n);
    EXPECT_EQ(apres.ent, avant.ent);
    EXPECT_EQ(apres.dou, avant.dou);
    ASSERT_EQ(apres.tri.size(), avant.tri.size());
    for (size_t i = 0; i < avant.tri.size(); i++) {
        EXPECT_EQ(apres.tri[i].p0, avant.tri[i].p0) << i;
        EXPECT_EQ(apres.tri[i].m0, avant.tri[i].m0) << i;
        for (int k = 0; k < 3; k++) EXPECT_EQ(apres.tri[i].pt[k], avant.tri[i].pt[k]) << i;
    }
    const Lu l1 = lu(n);
    EXPECT_EQ(l1.c.type_cote_specif, l0.c.type_cote_specif);
    EXPECT_EQ(l1.c.dou[0], l0.c.dou[0]);
    EXPECT_EQ(l1.c.dou[1], l0.c.dou[1]);
    EXPECT_EQ(l1.c.dx, l0.c.dx);
    EXPECT_NE(l_exis(n), 0);
}

// 421 to 424 measure along (3) or across (4) a picked line: the line is asked after the points,
// stored as the third reference, and the offset is taken across the measuring direction.
TEST_F(CoteLin, AlongAndAcrossAPickedLine)
{
    struct Cas {
        const char* quoi;
        int choix;  // istate 91
        int specif;
        Pt u;
    } cas[] = {{"along", 2, 3, {0, 1}}, {"across", 1, 4, {-1, 0}}};
    const Pt q = {260, 300};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        istate[IS_CAS_COTE_REFERENCE] = c.choix;
        const int n = dernier_elt() + 1;
        EXPECT_EQ(cree({bout(a, 1, P1), bout(a, 2, P2), sur_elt(b, 2, 300, 150), libre_(q)},
                       {clic_(), clic_(), clic_(), clic_(), echap()}, 421),
                  0);
        ASSERT_EQ(dernier_elt(), n);
        const Record r = record(n);
        EXPECT_EQ(r.ent, (std::vector<int>{7966, 490, 3}));
        ASSERT_EQ(r.tri.size(), 3u);
        EXPECT_EQ(r.tri[2].p0, b);
        const Lu l = lu(n);
        EXPECT_EQ(l.c.type_cote_specif, c.specif);
        const Attendu w = placement(c.u, P1, P2, q);
        EXPECT_NEAR(l.c.dou[0], w.dist, 1e-9);
        EXPECT_NEAR(l.c.dx, w.dx, 1e-9);
        EXPECT_NEAR(l.c.dou[1], w.distmin, 1e-9);
    }
}

// Back at the line question returns to the second point, back at the position to the line.
TEST_F(CoteLin, BackAroundThePickedLine)
{
    istate[IS_CAS_COTE_REFERENCE] = 2;
    const int c = segment(500, 100, 0, 500, 200, 0);
    const Pt q = {260, 300};
    const int n = dernier_elt() + 1;
    EXPECT_EQ(cree({bout(a, 1, P1), bout(b, 1, P3), bout(a, 2, P2), sur_elt(c, 2, 500, 150),
                    sur_elt(b, 2, 300, 150), libre_(q)},
                   {clic_(), clic_(), retour(), clic_(), clic_(), retour(), clic_(), clic_(), echap()}, 421),
              0);
    EXPECT_EQ(pick_no(), picks().size());
    ASSERT_EQ(dernier_elt(), n);
    const Record r = record(n);
    ASSERT_EQ(r.tri.size(), 3u);
    expect_ref(r.tri[1], a, 2, P2, "second point given again");
    EXPECT_EQ(r.tri[2].p0, b) << "line given again";
    EXPECT_NEAR(lu(n).c.dou[0], -(q.x - P1.x), 1e-9);
}

// The reference codes a linear dimension takes, and the centre of a circle for code 4.
TEST_F(CoteLin, AcceptedReferenceCodes)
{
    const int c = element(6, {0, 0, 0, 0, 0, 0, 7, 8, 9});
    for (int code = -1; code <= 8; code++) {
        ELT_COTATION e;
        initialise_elt_cotation(&e);
        e.typdef = code;
        e.trip.p0 = c;
        e.trip.pt[0] = 1;
        const int ok = code == 2 || code == 4 || code == 5 || code == 6;
        EXPECT_EQ(traite_typdef_cote_lin(&e), ok) << code;
        EXPECT_EQ(e.trip.pt[0], code == 4 ? 7 : 1) << code;
        if (code == 4) {
            EXPECT_EQ(e.trip.pt[2], 9);
        }
    }
    ELT_COTATION e;
    initialise_elt_cotation(&e);
    e.typdef = 4;
    e.trip.p0 = dernier_elt() + 50;
    EXPECT_EQ(traite_typdef_cote_lin(&e), 0) << "no such circle";
}

// A position on an existing linear dimension aligns the new one with it, or stacks it one
// spacing (rstate 119) beyond when bstate 55 is set.
TEST_F(CoteLin, AlignsOrStacksOnThePickedDimension)
{
    auto place = [&](Pt q, int sur) {
        COTATION_LIN c;
        initialise_cote_lin(420, MAXELT_gen, &c);
        c.elt[0].typdef = c.elt[1].typdef = 6;
        c.elt[0].trip.p0 = c.elt[1].trip.p0 = a;
        c.elt[0].trip.m0 = 1, c.elt[1].trip.m0 = 2;
        c.elt[0].nplan = c.elt[1].nplan = c.elt[3].nplan = 0;
        const double pts[3][3] = {{P1.x, P1.y, 0}, {P2.x, P2.y, 0}, {q.x, q.y, 0}};
        std::memcpy(c.elt[0].trip.pt, pts[0], sizeof pts[0]);
        std::memcpy(c.elt[1].trip.pt, pts[1], sizeof pts[1]);
        std::memcpy(c.elt[3].trip.pt, pts[2], sizeof pts[2]);
        EXPECT_EQ(cree_historique_cote_lin(&c, fen_, 0), 0);
        const ELT_COTATION origine = c.origin;
        c.f1 = fen_;
        c.flag_align = sur >= 0;
        c.pcot = sur;
        EXPECT_EQ(creation_cote_lin(&c), 0);
        EXPECT_EQ(c.noelt, dernier_elt());
        if (sur >= 0 && bstate[BS_SERIEPARALLEL]) {
            // Stacked: the position becomes the centre of the built text.
            const getest::DessinCote d = getest::lit_dessin_cote(c.noelt);
            EXPECT_GE(d.pnt.size(), 4u);
            if (d.pnt.size() >= 4) {
                EXPECT_NEAR(c.origin.trip.pt[0], (d.pnt[0] + d.pnt[2]) / 2, 1e-9);
                EXPECT_NEAR(c.origin.trip.pt[1], (d.pnt[1] + d.pnt[3]) / 2, 1e-9);
            }
        } else {
            EXPECT_EQ(std::memcmp(c.origin.fcaproj, origine.fcaproj, sizeof origine.fcaproj), 0);
        }
        return c.noelt;
    };
    auto decalage = [](int n) {
        COTATION cot{};
        ELT_COTATION e1, e2, e3;
        EXPECT_EQ(lit_histo_cote(n, &cot, &e1, &e2, &e3), 0);
        return cot.dou[0];
    };
    for (int pile : {0, 1}) {
        SCOPED_TRACE(pile);
        bstate[BS_SERIEPARALLEL] = pile;
        const int ref = place({120, 160}, -1);
        const int n = place({110, 200}, ref);
        const double r = decalage(ref), d = decalage(n);
        if (pile)
            EXPECT_NEAR(std::fabs(d - r), rstate[RS_DECALAGE_COTE], 1e-9);
        else
            EXPECT_NEAR(d, r, 1e-9);
    }
}

}  // namespace
