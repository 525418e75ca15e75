// Profile dimensions: the built text of stored dimensions on hand-made and seeded random
// profiles against the test's own lengths, areas and centres, the failures of the construction;
// the command's position question through the scripted input, its history and writing, back to
// the profile question, and the piece re-executed with a changed profile.
#include "ge_cotcon.h"
#include "ge_cycles.h"
#include "ge_dialogue.h"
#include "ge_cotcmd.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "ap_app.h"
#include "ba_svc.h"
#include "ge_cotpro.h"

namespace {

using namespace getest;

struct Pt {
    double x, y;
};

// The centre of the text frame of a built drawing.
Pt centre_texte(const DessinCote& d)
{
    return {(d.pnt[0] + d.pnt[2]) / 2, (d.pnt[1] + d.pnt[3]) / 2};
}

// Segments through the points in order, closed when asked; linked as a profile chain.
std::vector<int> polygone(const std::vector<Pt>& p, bool ferme, int (*segment)(double, double, double, double, int))
{
    std::vector<int> s;
    const size_t n = p.size();
    for (size_t i = 0; i + (ferme ? 0 : 1) < n; i++) {
        const Pt a = p[i], b = p[(i + 1) % n];
        s.push_back(segment(a.x, a.y, b.x, b.y, 2));
    }
    chaine_profil(s);
    return s;
}

// Perimeter, area (shoelace) and centroid of the polygon.
struct Mesures {
    double longueur, aire;
    Pt g;
};
Mesures mesures(const std::vector<Pt>& p, bool ferme)
{
    Mesures m{0, 0, {0, 0}};
    const size_t n = p.size();
    double a = 0, gx = 0, gy = 0;
    for (size_t i = 0; i < n; i++) {
        const Pt u = p[i], v = p[(i + 1) % n];
        if (ferme || i + 1 < n) m.longueur += std::hypot(v.x - u.x, v.y - u.y);
        const double c = u.x * v.y - v.x * u.y;
        a += c / 2;
        gx += (u.x + v.x) * c / 6;
        gy += (u.y + v.y) * c / 6;
    }
    m.aire = std::fabs(a);
    m.g = {gx / a, gy / a};
    return m;
}

class CoteProfil : public Cotes {
protected:
    // A profile dimension of the chain starting at first, its text asked at q.
    static COTATION profil(int first, int specif, int justif, Pt q)
    {
        COTATION c = record(24);
        c.typdef = 9000;
        c.nofo_exec = 431;
        c.nb_triplets = 2;
        c.t0 = ref(first);
        c.t1 = ref(-1);
        c.type_cote_specif = specif;
        c.justif = justif;
        c.flag_trait = 0;
        c.typfleche1 = c.typfleche2 = 1;
        c.dou[0] = q.x;
        c.dou[1] = q.y;
        c.nb_car_ap = 2;
        return c;
    }
    static double valeur(const DessinCote& d) { return d.texte.empty() ? -1 : std::stod(d.texte); }
};

// Hand-made profiles: the value shown for a length and an area (positive whichever way the
// profile runs), the text at the picked point with no justification, at the centre of gravity
// otherwise, and at the picked point again when the profile encloses nothing.
TEST_F(CoteProfil, HandProfiles)
{
    const std::vector<Pt> carre = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Pt> horaire = {{20, 0}, {20, 10}, {40, 10}, {40, 0}};
    const std::vector<Pt> ouvert = {{0, 50}, {30, 50}, {30, 90}};
    const int sq = polygone(carre, true, segment)[0];
    const int hr = polygone(horaire, true, segment)[0];
    const int ov = polygone(ouvert, false, segment)[0];
    const Pt q = {3, -20};
    struct Cas {
        const char* quoi;
        int first, specif, justif;
        double valeur;
        Pt texte;
    } cas[] = {
        {"length of the square at the pick", sq, 0, 0, 40, q},
        {"area of the square at the pick", sq, 1, 0, 100, q},
        {"area of the square at its centre", sq, 1, 4, 100, {5, 5}},
        {"area run clockwise", hr, 1, 4, 200, {30, 5}},
        {"length of an open profile at its pick", ov, 0, 4, 70, q},
        {"area of an open profile: 0 at the pick", ov, 1, 4, 0, q},
    };
    Pt decalage{};  // where the text centre lies from its point: the same for every text
    bool premier = true;
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        COTATION c = profil(k.first, k.specif, k.justif, q);
        const int n = stocke(c, 431);
        const DessinCote d = lit_dessin_cote(n);
        ASSERT_EQ(d.r, 0);
        EXPECT_NEAR(valeur(d), k.valeur, 0.006) << d.texte;
        EXPECT_TRUE(d.seg.empty());
        EXPECT_TRUE(d.arc.empty());
        ASSERT_EQ(d.pnt.size(), 22u);
        EXPECT_EQ(d.pnt[16], 0);
        EXPECT_EQ(d.pnt[17], 0);
        EXPECT_EQ(d.bits[3], 1);
        EXPECT_EQ(d.bits[4], 1);
        const Pt t = centre_texte(d);
        if (premier) decalage = {t.x - k.texte.x, t.y - k.texte.y}, premier = false;
        EXPECT_NEAR(t.x - k.texte.x, decalage.x, 1e-9);
        EXPECT_NEAR(t.y - k.texte.y, decalage.y, 1e-9);
        EXPECT_NE(l_exis(n), 0);
    }
}

// Seeded random star-shaped polygons, either way round: the length and area shown and the text
// at the centre of gravity against the test's own perimeter, shoelace area and centroid.
TEST_F(CoteProfil, RandomPolygonsAgainstShoelace)
{
    std::mt19937 g(4430);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 12; i++) {
        SCOPED_TRACE(i);
        const int m = 3 + int(u(g) * 6);
        const Pt o = {u(g) * 200 - 100, u(g) * 200 - 100};
        std::vector<Pt> p;
        for (int k = 0; k < m; k++) {
            const double a = 2 * M_PI * (k + 0.2 + 0.6 * u(g)) / m, r = 5 + 40 * u(g);
            p.push_back({o.x + r * std::cos(a), o.y + r * std::sin(a)});
        }
        if (i % 2) std::reverse(p.begin(), p.end());
        const int first = polygone(p, true, segment)[0];
        const Mesures w = mesures(p, true);
        COTATION cl = profil(first, 0, 0, {0, 0});
        EXPECT_NEAR(valeur(lit_dessin_cote(stocke(cl, 431))), w.longueur, 0.006);
        COTATION ca = profil(first, 1, 4, {0, 0});
        const DessinCote da = lit_dessin_cote(stocke(ca, 431));
        EXPECT_NEAR(valeur(da), w.aire, 0.006);
        COTATION cref = profil(first, 1, 0, w.g);
        const DessinCote dr = lit_dessin_cote(stocke(cref, 431));
        EXPECT_NEAR(centre_texte(da).x, centre_texte(dr).x, 1e-6) << "the text at the centre of gravity";
        EXPECT_NEAR(centre_texte(da).y, centre_texte(dr).y, 1e-6);
    }
}

// Seeded random open polylines: the length shown against the test's own sum of the sides, the
// text at the picked point.
TEST_F(CoteProfil, RandomOpenPolylineLengths)
{
    std::mt19937 g(4431);
    std::uniform_real_distribution<double> u(-150, 150);
    for (int i = 0; i < 20; i++) {
        SCOPED_TRACE(i);
        std::vector<Pt> p(2 + i % 7);
        for (Pt& q : p) q = {u(g), u(g)};
        const int first = polygone(p, false, segment)[0];
        const Pt q = {u(g), u(g)};
        COTATION c = profil(first, 0, 0, q);
        const DessinCote d = lit_dessin_cote(stocke(c, 431));
        EXPECT_NEAR(valeur(d), mesures(p, false).longueur, 0.006);
        EXPECT_NEAR(centre_texte(d).x, q.x, 3 * d.texte.size()) << "the text at the picked point";
        EXPECT_NEAR(centre_texte(d).y, q.y, 3);
    }
}

// The first element of the profile deleted: the rebuild fails with -9997, existence cleared,
// the history (whose reference the deletion marked) kept.
TEST_F(CoteProfil, InvalidFirstElement)
{
    const std::vector<int> s = polygone({{0, 0}, {10, 0}, {10, 10}}, true, segment);
    COTATION c = profil(s[0], 0, 0, {1, 1});
    const int n = stocke(c, 431);
    supprime_elt(s[0]);
    const std::string h = histoire(n);
    EXPECT_EQ(exec_cote(431, n), -9997);
    EXPECT_EQ(l_exis(n), 0);
    e_exis(n);
    EXPECT_EQ(histoire(n), h);
}

// The point array of the drawing without memory: 6, existence cleared, nothing held.
TEST_F(CoteProfil, ArraysWithoutMemoryGiveSixAndClearExistence)
{
    const int first = polygone({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, segment)[0];
    COTATION c = profil(first, 0, 0, {1, 1});
    const int n = stocke(c, 431);
    sans_memoire(431, n, 1);
}

// The command on the shared X server: the profile comes from a prepared input, the position is
// picked through the scripted input.
class CoteProfilCmd : public Dialogue {
protected:
    std::vector<const char*> messages() const override { return {"|0|6|E6 no memory left|"}; }
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        rstate[RS_DECALAGE_TEXTE_COTE] = 0;
        istate[IS_DECIMALES_COTE] = 2;
        istate[IS_GENRE_COTE_PROFIL] = 1;  // length
        istate[IS_JUSTIFICATION_COTE] = 0;   // no justification: the text at the pick
        bstate[BS_SUPPRO] = 0;
        s = {seg({0, 0}, {10, 0}), seg({10, 0}, {10, 10}), seg({10, 10}, {0, 10}), seg({0, 10}, {0, 0})};
        chaine_profil(s);
    }
    static int seg(Pt a, Pt b) { return segment(a.x, a.y, 0, b.x, b.y, 0); }
    // A dialogue record at its position question, the square as the chosen profile.
    void prepare(COTATION_PROFIL* c)
    {
        initialise_cote_pro(430, MAXELT_gen, c);
        set_param_saisie_profil(c);
        c->profil.nbprof = 1;
        c->profil.lprof = static_cast<AGC_REF_PROFIL*>(mallocC(sizeof(AGC_REF_PROFIL)));
        *c->profil.lprof = {s[0], 0, s[3], 0};
        c->numques = 102;
        c->iq = 1;
        c->tq[0] = 1;
    }
    // Runs the questions of c while the gestures are played; inter.
    int questions(COTATION_PROFIL* c, std::vector<Pick> p, std::vector<Geste> g)
    {
        script_picks(std::move(p));
        return dialogue(
            [c] {
                while (c->inter == 0 && c->sortie == 0) traitement_cote_pro(c);
                return c->inter;
            },
            g);
    }
    std::vector<int> s;
};

// The position picked: the history field by field, the element written with the length of the
// square at the pick, drawn, undo recorded; the undo takes it away again.
TEST_F(CoteProfilCmd, PositionHistoryAndWriting)
{
    COTATION_PROFIL c;
    prepare(&c);
    const std::string avant = state();
    EXPECT_EQ(questions(&c, {libre(4, -8)}, {clic_()}), 0);
    ASSERT_EQ(c.sortie, 1);
    EXPECT_EQ(c.scot.type_cote_general, 24);
    EXPECT_EQ(c.scot.nb_triplets, 2);
    EXPECT_EQ(c.scot.t0.p0, s[0]);
    EXPECT_EQ(c.scot.t0.p1, s[3]);
    EXPECT_EQ(c.scot.t0.m0, 0);
    EXPECT_EQ(c.scot.nb_etats, 1);
    EXPECT_EQ(c.scot.dou[0], 4);
    EXPECT_EQ(c.scot.dou[1], -8);
    EXPECT_EQ(c.scot.typdef, 9000);
    EXPECT_EQ(c.scot.nofo_exec, 431);
    const int n = dernier_elt() + 1;
    EXPECT_EQ(creation_cote_pro(&c), 0);
    agc_desalloue_saisie_profil(&c.profil);
    ASSERT_EQ(dernier_elt(), n);
    EXPECT_EQ(l_type(n), 24);
    EXPECT_EQ(istate[IS_ELEMENT_SUITE], n);
    const Record r = record(n);
    EXPECT_EQ(r.ent, (std::vector<int>{9000, 431, 2}));
    ASSERT_EQ(r.tri.size(), 2u);
    EXPECT_EQ(r.tri[0].p0, s[0]);
    const DessinCote d = lit_dessin_cote(n);
    EXPECT_NEAR(std::stod(d.texte), 40, 0.006);
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, n);
    traite_dmoins(36, 0);
    EXPECT_TRUE(state() == avant) << "the undo gives the piece back";
}

// The whole command through 430: a click on a side of a profile in the window gives the
// profile (the real profile input), the position is picked; the dimension shows the profile's
// length and the command is offered again. With bstate 32 every profile chain is cleared after.
TEST_F(CoteProfilCmd, CommandPicksTheProfileAndThePosition)
{
    // The click lands on (150, 285) of the window: on the lower side of this square.
    const std::vector<int> q = {seg({100, 285}, {200, 285}), seg({200, 285}, {200, 385}), seg({200, 385}, {100, 385}),
                                seg({100, 385}, {100, 285})};
    chaine_profil(q);
    for (int b32 : {0, 1}) {
        SCOPED_TRACE(b32);
        bstate[BS_SUPPRO] = b32;
        const int n = dernier_elt() + 1;
        script_picks({libre(120, 250)});
        EXPECT_EQ(dialogue([] { return exec_fonction(430, MAXELT_gen); }, {clic_(), clic_()}), 430);
        EXPECT_EQ(pick_no(), 1u);
        ASSERT_EQ(dernier_elt(), n);
        EXPECT_EQ(l_type(n), 24);
        const Record r = record(n);
        EXPECT_EQ(r.ent, (std::vector<int>{9000, 431, 2}));
        ASSERT_EQ(r.tri.size(), 2u);
        EXPECT_NE(std::find(q.begin(), q.end(), r.tri[0].p0), q.end()) << r.tri[0].p0;
        EXPECT_EQ(lu(n).c.dou[0], 120);
        EXPECT_EQ(lu(n).c.dou[1], 250);
        EXPECT_NEAR(std::stod(lit_dessin_cote(n).texte), 400, 0.006);
        for (int e : q) EXPECT_EQ(l_prof(e) != 0, b32 == 0) << e;
        if (b32 == 0) continue;
        chaine_profil(q);
        chaine_profil(s);
    }
}

// Back at the position returns to the profile question with the input cleared; Escape there
// ends the command with 0 and nothing written.
TEST_F(CoteProfilCmd, BackReturnsToTheProfileAndEscapeCancels)
{
    COTATION_PROFIL c;
    prepare(&c);
    const std::string avant = state();
    EXPECT_EQ(questions(&c, {}, {retour(), echap()}), 17);
    EXPECT_EQ(c.profil.nbprof, 0);
    EXPECT_EQ(c.profil.lprof, nullptr);
    EXPECT_EQ(c.iq, 0);
    EXPECT_EQ(c.sortie, 0);
    EXPECT_TRUE(state() == avant);

    EXPECT_EQ(dialogue([] { return exec_fonction(430, MAXELT_gen); }, {echap()}), 0);
    EXPECT_TRUE(state() == avant);
}

// Written, saved, read back and re-executed (9002): the same record and drawing; the square
// made longer and the piece re-executed: the length follows. The first element deleted: the
// dimension fails with -9997 and no longer shows.
TEST_F(CoteProfilCmd, SavedReadBackReexecutedAndFollowsTheProfile)
{
    COTATION_PROFIL c;
    prepare(&c);
    ASSERT_EQ(questions(&c, {libre(4, -8)}, {clic_()}), 0);
    const int n = dernier_elt() + 1;
    ASSERT_EQ(creation_cote_pro(&c), 0);
    agc_desalloue_saisie_profil(&c.profil);
    ASSERT_EQ(dernier_elt(), n);
    const Record avant = record(n);
    const DessinCote d0 = lit_dessin_cote(n);
    sauve_et_relit(dir_.path().string(), "profil.bin");
    if (HasFatalFailure()) return;
    ASSERT_EQ(l_type(n), 24);
    EXPECT_EQ(reexecute(fen_, s[0], n), 0);
    EXPECT_EQ(record(n).ent, avant.ent);
    EXPECT_EQ(record(n).dou, avant.dou);
    EXPECT_EQ(lit_dessin_cote(n), d0);

    const double f0[9] = {0, 0, 0, 30, 0, 0, 0, 0, 0}, f1[9] = {30, 0, 0, 10, 10, 0, 0, 0, 0};
    ASSERT_TRUE(lit_elt(s[0]));
    e_fca(f0);
    ASSERT_TRUE(ecritelt(s[0]));
    ASSERT_TRUE(lit_elt(s[1]));
    e_fca(f1);
    ASSERT_TRUE(ecritelt(s[1]));
    EXPECT_EQ(reexecute(fen_, s[0], n), 0);
    EXPECT_NEAR(std::stod(lit_dessin_cote(n).texte), 30 + std::hypot(20, 10) + 10 + 10, 0.006);
    EXPECT_NE(l_exis(n), 0);

    supprime_elt(s[0]);
    EXPECT_EQ(exec_cote(431, n), -9997);
    EXPECT_EQ(l_exis(n), 0);
}

}  // namespace
