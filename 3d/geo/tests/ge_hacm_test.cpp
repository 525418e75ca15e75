// The hatching command (287) and its modification (9081) through the scripted input: seeded
// polygons with islands picked by a box, the hatch lines against a scanline of the test's own,
// the piece saved, read back and re-executed, a contour vertex moved and re-executed, the
// modification, failures compared with the whole piece, and the undo. Then the hatchings over
// polygon elements: by profile, between two picked elements, of picked polygons and hatchings,
// and the chain of re-passed elements.
#include "ge_dialogue.h"
#include "ge_repm.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <map>
#include <random>
#include <thread>

#include "ba_dmo.h"
#include "ba_par.h"
#include "bd_cpy.h"
#include "bd_elr.h"
#include "bd_his.h"
#include "ba_svc.h"
#include "zvdwg.h"
#include "ge_dwg.h"
#include "ba_ord.h"
#include "ge_hac.h"

using getest::oublie_entites_dwg;
using getest::nb_lignes_dwg;
using getest::ligne_dwg;

namespace getest {
namespace {

struct P {
    double x, y;
};
using Poly = std::vector<P>;

// A star-shaped polygon round (cx, cy), counter-clockwise.
Poly etoile(std::mt19937& g, int n, double cx, double cy, double r0, double r1)
{
    std::uniform_real_distribution<double> r(r0, r1);
    Poly v;
    for (int k = 0; k < n; k++) {
        const double a = 2 * M_PI * (k + 0.25) / n, q = r(g);
        v.push_back({cx + q * std::cos(a), cy + q * std::sin(a)});
    }
    return v;
}

// Length inside the polygons (even-odd over all their edges) of the line n . X = d.
double longueur_dedans(const std::vector<Poly>& polys, double nx, double ny, double d)
{
    std::vector<double> t;
    for (const Poly& p : polys)
        for (size_t i = 0; i < p.size(); i++) {
            const P a = p[i], b = p[(i + 1) % p.size()];
            const double s1 = nx * a.x + ny * a.y - d, s2 = nx * b.x + ny * b.y - d;
            if ((s1 > 0) == (s2 > 0)) continue;
            const double f = s1 / (s1 - s2);
            t.push_back(-ny * (a.x + f * (b.x - a.x)) + nx * (a.y + f * (b.y - a.y)));
        }
    std::sort(t.begin(), t.end());
    double l = 0;
    for (size_t k = 0; k + 1 < t.size(); k += 2) l += t[k + 1] - t[k];
    return l;
}

class HachureCommande : public Dialogue {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|356|E356 no outline to hatch|", "|0|120|E120 no profile|"};
    }
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        bstate[BS_DROITE] = bstate[BS_CERCLE] = 1;
        bstate[BS_SUPPRO] = 0;
        istate[IS_TYPE_HACHURE] = 1;
        istate[IS_CARACTERE_HACHURE] = 'x';
        rstate[RS_ORIGINE_HACHURE_X] = 3, rstate[RS_ORIGINE_HACHURE_Y] = 1, rstate[RS_ORIGINE_HACHURE_Z] = 0;
        rstate[RS_PAS_HACHURE] = 4.5;
        rstate[RS_ANGLE_HACHURE] = 30;
        rstate[RS_TAILLE_HACHURE] = 2;
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.5;
        std::snprintf(sstate[40], LONG_SSTATE, "%s", "");
        istate[IS_TRAIT] = 0, istate[IS_PLAN_ACTIF] = 0, istate[IS_COUCHE] = 4;
        oublie_entites_dwg();
        snprintf(sstate[1], LONG_SSTATE, "%s", undo_.path().c_str());
        // Window 0 searches as the program's base window does: every class shown.
        bd[0] = bd[fen_], bf[0] = gl[0] = gi[0] = di[0] = cl[0] = ax[0] = 1, bp[0] = 0, np[0] = 0;
        // The selection box notes the elements it treated, as in the program.
        ASSERT_EQ(alloue_ordre(), 0);
    }
    void TearDown() override
    {
        desalloue_ordre();
        oublie_entites_dwg();
        Dialogue::TearDown();
    }
    // The closed chain of segments through the vertices; its segments.
    std::vector<int> polygone(const Poly& v)
    {
        std::vector<int> s;
        for (size_t i = 0; i < v.size(); i++) {
            const P a = v[i], b = v[(i + 1) % v.size()];
            s.push_back(segment(a.x, a.y, 0, b.x, b.y, 0));
            e_visu(s.back());
        }
        return s;
    }
    // The outline's polygons: outer star round (420, 150) and 0 to 2 islands inside it.
    static std::vector<Poly> figure(std::mt19937& g)
    {
        std::vector<Poly> f = {etoile(g, 5 + int(g() % 16), 420, 150, 70, 110)};
        const int k = int(g() % 3);
        for (int i = 0; i < k; i++) {
            const double a = 2 * M_PI * i / 3 + 0.4;
            f.push_back(etoile(g, 3 + int(g() % 6), 420 + 40 * std::cos(a), 150 + 40 * std::sin(a), 8, 18));
        }
        return f;
    }
    // Every element from 12 on deleted, the profile links removed.
    static void vide()
    {
        a_profil();
        for (int e = 12; !fin_elt(e); e++)
            if (valid_elt(e)) sup_bdd_elt(e);
    }
    // The hatch lines of element h as drawn into the recording output.
    static std::vector<std::array<double, 4>> lignes(int h)
    {
        oublie_entites_dwg();
        EXPECT_EQ(dessin_hachure(-2, h), 0);
        std::vector<std::array<double, 4>> v;
        for (int i = 0; i < nb_lignes_dwg(); i++) {
            double a[3], b[3];
            ligne_dwg(i, a, b);
            v.push_back({a[0], a[1], b[0], b[1]});
        }
        oublie_entites_dwg();
        return v;
    }
    // The lines of h against the scanline of the polygons: on lines of the pitch in step with the
    // reference point, each piece inside, each line as long inside as the polygons say.
    void verifie_lignes(int h, const std::vector<Poly>& polys, double angle, double pas, P ref)
    {
        double an = std::fmod(angle, 180.0);
        if (an >= 90) an -= 180;
        if (an < -90) an += 180;
        const double r = an * M_PI / 180, nx = -std::sin(r), ny = std::cos(r);
        const double base = nx * ref.x + ny * ref.y;
        std::map<long, double> par_ligne;
        const auto v = lignes(h);
        ASSERT_FALSE(v.empty());
        for (const auto& l : v) {
            const double q = (nx * l[0] + ny * l[1] - base) / pas;
            ASSERT_NEAR(q, std::round(q), 1e-6) << "on a line of the pitch";
            const double mx = (l[0] + l[2]) / 2, my = (l[1] + l[3]) / 2;
            EXPECT_GT(longueur_dedans(polys, nx, ny, nx * mx + ny * my), 0);
            par_ligne[std::lround(q)] += std::hypot(l[2] - l[0], l[3] - l[1]);
        }
        int vues = 0;
        for (long j = -400; j <= 400; j++) {
            const double want = longueur_dedans(polys, nx, ny, base + j * pas);
            const auto it = par_ligne.find(j);
            const double got = it == par_ligne.end() ? 0 : it->second;
            if (want > 0 || got > 0) {
                EXPECT_NEAR(got, want, 1e-6) << "line " << j;
                vues++;
            }
        }
        EXPECT_GT(vues, 5);
    }
    std::vector<int> dessine_figure(const std::vector<Poly>& f)
    {
        std::vector<int> s;
        for (const Poly& p : f)
            for (int e : polygone(p)) s.push_back(e);
        return s;
    }
    // Writes new coordinates of segment e.
    static void deplace_segment(int e, P a, P b)
    {
        const double f[6] = {a.x, a.y, 0, b.x, b.y, 0};
        e_tabfca(1, 6, const_cast<double*>(f), e);
    }
    static std::vector<double> contour(int h)
    {
        int32_t m = 0;
        double* c = nullptr;
        if (!l_adrelt(3, &m, &c, h) || !c) return {};
        return std::vector<double>(c, c + 3 * m);
    }
    // The piece written to a file, the database closed, opened again and the file read.
    void sauve_et_relit()
    {
        GLOBALE h{};
        alloue_stucture_globale(1, &h);
        h.typ[0] = GLO_GLOBALE;
        alloue_champs_globale(1, GLO_GLOBALE, &h.chp[0]);
        h.nbe[0] = 1;
        GLOBALE* v = reinterpret_cast<GLOBALE*>(h.chp[0]);
        alloue_stucture_globale(3, v);
        v->typ[0] = GLO_INT2;
        alloue_champs_globale(1, GLO_INT2, &v->chp[0]);
        v->nbe[0] = 1;
        *reinterpret_cast<int16_t*>(v->chp[0]) = FIC_VERSION_COURANTE;
        ASSERT_EQ(ecrit_bdd_bin(dir_.path().c_str(), "hachure.bin", &h), 0);
        desalloue_stucture_globale(&h);
        ferme_bdd();
        ASSERT_EQ(ouvre_bdd(), 0);
        GLOBALE g{};
        int version = 0;
        ASSERT_EQ(lire_bdd_bin(0, dir_.path().c_str(), "hachure.bin", 0, &version, &g), 0);
        desalloue_stucture_globale(&g);
    }
    // The command with a box from (x0, y0) to (x1, y1) round the profiles; its answer.
    int hachure_boite(double x0, double y0, double x1, double y1)
    {
        script_picks({libre(x0, y0), libre(x1, y1)});
        return dialogue([] { return hachure_geom_new(287, 0); }, {clic_(), clic_()});
    }
    // The modification of h with such a box.
    int modifie_boite(int h, double x0, double y0, double x1, double y1, std::vector<Geste> fin = {})
    {
        script_picks({libre(x0, y0), libre(x1, y1)});
        std::vector<Geste> g = {clic_(), clic_()};
        g.insert(g.end(), fin.begin(), fin.end());
        return dialogue([h] { return exec_fonction(9081, h); }, g);
    }
    zvtest::TempDir undo_;
};

// Seeded polygons with islands picked by one box: one hatching whose history holds each
// profile, and lines that match the scanline of the polygons.
TEST_F(HachureCommande, SeededIslandsAgainstAScanline)
{
    const double angles[] = {30, 75, -50, 120, 12.5, -160};
    size_t iles = 0;
    for (unsigned graine = 1; graine <= 6; graine++) {
        SCOPED_TRACE("seed " + std::to_string(graine));
        std::mt19937 g(graine);
        vide();
        const auto f = figure(g);
        iles += f.size() - 1;
        dessine_figure(f);
        std::uniform_real_distribution<double> pas(2.5, 7), u(-20, 20);
        rstate[RS_PAS_HACHURE] = pas(g);
        rstate[RS_ANGLE_HACHURE] = angles[graine - 1];
        rstate[RS_ORIGINE_HACHURE_X] = 400 + u(g), rstate[RS_ORIGINE_HACHURE_Y] = 150 + u(g);
        const int h = dernier_elt() + 1;
        ASSERT_EQ(hachure_boite(280, 20, 560, 285), 287);
        ASSERT_EQ(dernier_elt(), h);
        ASSERT_EQ(l_type(h), 41);
        EXPECT_TRUE(l_exis(h));
        const Record r = record(h);
        ASSERT_GE(r.ent.size(), 4u);
        EXPECT_EQ(r.ent[0], 288);
        EXPECT_EQ(r.ent[1], 288);
        EXPECT_EQ(r.ent[2], int(f.size()));
        EXPECT_EQ(r.ent[3], 0);
        ASSERT_EQ(r.dou.size(), 1u);
        EXPECT_EQ(r.dou[0], 0.5);
        EXPECT_EQ(r.tri.size(), f.size());
        EXPECT_EQ(l_hac_pas(h), rstate[RS_PAS_HACHURE]);
        EXPECT_EQ(l_hac_angle(h), rstate[RS_ANGLE_HACHURE]);
        EXPECT_EQ(l_hac_char(h), 'x');
        EXPECT_EQ(l_couche(h), 4);
        EXPECT_EQ(l_color(h), istate[IS_COULEUR]);
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, h);
        verifie_lignes(h, f, rstate[RS_ANGLE_HACHURE], rstate[RS_PAS_HACHURE], {rstate[RS_ORIGINE_HACHURE_X], rstate[RS_ORIGINE_HACHURE_Y]});
    }
    EXPECT_GE(iles, 3u);
}

// Saved, read back and re-executed (9002): the same record, contour and lines. A vertex of the
// outer polygon moved and the piece re-executed: the lines follow the new polygon.
TEST_F(HachureCommande, SavedReadBackReexecutedAndFollowsItsContour)
{
    std::mt19937 g(99);
    auto f = figure(g);
    while (f.size() < 2) f = figure(g);
    const auto s = dessine_figure(f);
    const int h = dernier_elt() + 1;
    ASSERT_EQ(hachure_boite(280, 20, 560, 285), 287);
    ASSERT_EQ(l_type(h), 41);
    const Record r0 = record(h);
    const auto c0 = contour(h);
    const auto l0 = lignes(h);
    sauve_et_relit();
    ASSERT_EQ(l_type(h), 41);
    EXPECT_EQ(contour(h), c0);
    EXPECT_EQ(reexe_source(9002, 0), 0);
    EXPECT_TRUE(l_exis(h));
    const Record r1 = record(h);
    EXPECT_EQ(r1.ent, r0.ent);
    EXPECT_EQ(r1.dou, r0.dou);
    ASSERT_EQ(r1.tri.size(), r0.tri.size());
    for (size_t i = 0; i < r0.tri.size(); i++) {
        EXPECT_EQ(r1.tri[i].p0, r0.tri[i].p0);
        EXPECT_EQ(r1.tri[i].p1, r0.tri[i].p1);
    }
    EXPECT_EQ(contour(h), c0);
    EXPECT_EQ(lignes(h), l0);

    // Vertex 1 of the outer polygon, shared by its first two segments, moved outwards.
    Poly& ext = f[0];
    ext[1] = {ext[1].x + 6 * std::cos(2 * M_PI * 1.25 / double(ext.size())),
              ext[1].y + 6 * std::sin(2 * M_PI * 1.25 / double(ext.size()))};
    deplace_segment(s[0], ext[0], ext[1]);
    deplace_segment(s[1], ext[1], ext[2]);
    EXPECT_EQ(reexe_source(9002, 0), 0);
    EXPECT_TRUE(l_exis(h));
    EXPECT_NE(contour(h), c0);
    verifie_lignes(h, f, rstate[RS_ANGLE_HACHURE], rstate[RS_PAS_HACHURE], {rstate[RS_ORIGINE_HACHURE_X], rstate[RS_ORIGINE_HACHURE_Y]});
}

const Poly CARRE = {{100, 60}, {250, 60}, {250, 220}, {100, 220}};

// Modification (9081): the same element over the profiles picked now, its record rewritten, its
// pattern the element's own; cancelled at the first prompt, the piece is as it was.
TEST_F(HachureCommande, ModificationKeepsTheNumberAndFollowsTheNewProfiles)
{
    polygone(CARRE);
    std::mt19937 g(7);
    auto f = figure(g);
    dessine_figure(f);
    const int h = dernier_elt() + 1;
    ASSERT_EQ(hachure_boite(80, 40, 270, 240), 287);
    ASSERT_EQ(record(h).tri.size(), 1u);
    verifie_lignes(h, {CARRE}, 30, 4.5, {3, 1});

    // Cancelled: nothing changes.
    const std::string avant = state();
    EXPECT_EQ(dialogue([h] { return exec_fonction(9081, h); }, {echap()}), 0);
    EXPECT_TRUE(state() == avant);

    // The state is loaded from the element, whatever it held before.
    rstate[RS_PAS_HACHURE] = 99, rstate[RS_ANGLE_HACHURE] = 0;
    nofo_dmoins = 0;
    ASSERT_EQ(modifie_boite(h, 290, 20, 560, 285), 9081);
    EXPECT_EQ(dernier_elt(), h);
    EXPECT_EQ(rstate[RS_PAS_HACHURE], 4.5);
    EXPECT_EQ(rstate[RS_ANGLE_HACHURE], 30);
    const Record r = record(h);
    EXPECT_EQ(r.ent[2], int(f.size()));
    EXPECT_EQ(r.tri.size(), f.size());
    EXPECT_TRUE(l_exis(h));
    verifie_lignes(h, f, 30, 4.5, {3, 1});
    EXPECT_EQ(nofo_dmoins, 198);

    // The undo of the modification gives back the hatching over the square.
    traite_dmoins(36, 0);
    ASSERT_EQ(l_type(h), 41);
    EXPECT_EQ(record(h).tri.size(), 1u);
    verifie_lignes(h, {CARRE}, 30, 4.5, {3, 1});

    // Another element is not a hatching: left alone.
    const int seg = dernier_elt() + 1;
    segment(20, 20, 0, 40, 20, 0);
    const std::string s0 = state();
    EXPECT_EQ(exec_fonction(9081, seg), 0);
    EXPECT_TRUE(state() == s0);
}

// A box round a lone segment gives no outline: 356 shown; a new hatching leaves nothing but its
// deleted element, a modified one comes back whole.
TEST_F(HachureCommande, FailuresLeaveThePieceAsItWas)
{
    polygone(CARRE);
    const int seul = segment(400, 100, 0, 450, 120, 0);
    e_visu(seul);
    const int h = dernier_elt() + 1;
    ASSERT_EQ(hachure_boite(80, 40, 270, 240), 287);
    const auto c = contour(h);
    const auto l = lignes(h);
    // The box links the segment as a profile of its own; linked beforehand, the piece compares
    // whole.
    script_picks({libre(380, 80), libre(470, 140)});
    EXPECT_EQ(dialogue([] { return hachure_geom_new(287, 0); }, {clic_(), clic_(), erreur()}), 287);
    largeurs_.clear();
    compact_elt();
    const std::string avant = state();

    script_picks({libre(380, 80), libre(470, 140)});
    nofo_dmoins = 0;
    EXPECT_EQ(dialogue([] { return hachure_geom_new(287, 0); }, {clic_(), clic_(), erreur()}), 287);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E356 no outline to hatch")}));
    // The new element is left deleted at the end of the table, which compaction drops.
    EXPECT_EQ(dernier_elt(), h + 1);
    EXPECT_FALSE(valid_elt(h + 1));
    compact_elt();
    EXPECT_TRUE(state() == avant);
    EXPECT_EQ(nofo_dmoins, 0) << "no undo for what was not made";

    largeurs_.clear();
    EXPECT_EQ(modifie_boite(h, 380, 80, 470, 140, {erreur()}), 9081);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E356 no outline to hatch")}));
    EXPECT_TRUE(state() == avant);
    EXPECT_TRUE(l_exis(h));
    EXPECT_EQ(contour(h), c);
    EXPECT_EQ(lignes(h), l);
}

// The creation's undo (150) removes the hatching: the piece is as before the command.
TEST_F(HachureCommande, UndoRemovesTheHatching)
{
    std::mt19937 g(3);
    dessine_figure(figure(g));
    // The box links the profiles; linked beforehand the same way, the piece compares whole.
    const int h = dernier_elt() + 1;
    ASSERT_EQ(hachure_boite(280, 20, 560, 285), 287);
    sup_bdd_elt(h);
    compact_elt();
    const std::string avant = state();
    ASSERT_EQ(hachure_boite(280, 20, 560, 285), 287);
    ASSERT_EQ(l_type(h), 41);
    EXPECT_EQ(traite_dmoins(36, 0), 287);
    compact_elt();
    EXPECT_TRUE(state() == avant);
}

// The pattern settings between the state and an element: the state written back leaves the
// state alone (the panel keeps the type the user chose).
TEST_F(HachureCommande, StateTransfer)
{
    polygone(CARRE);
    const int h = dernier_elt() + 1;
    ASSERT_EQ(hachure_boite(80, 40, 270, 240), 287);
    istate[IS_TYPE_HACHURE] = 3, istate[IS_CARACTERE_HACHURE] = 0x141;
    rstate[RS_ORIGINE_HACHURE_X] = 7, rstate[RS_ORIGINE_HACHURE_Y] = 8, rstate[RS_ORIGINE_HACHURE_Z] = 9, rstate[RS_PAS_HACHURE] = 1.25, rstate[RS_ANGLE_HACHURE] = -15, rstate[RS_TAILLE_HACHURE] = 6;
    std::snprintf(sstate[40], LONG_SSTATE, "%s", "STICK");
    reinjecte_state_hachure(h);
    EXPECT_EQ(istate[IS_TYPE_HACHURE], 3);
    EXPECT_EQ(istate[IS_CARACTERE_HACHURE], 0x141);
    EXPECT_EQ(l_hac_type(h), 2);
    EXPECT_EQ(l_hac_char(h), 'A');
    double p[3];
    l_hac_point(p, h);
    EXPECT_EQ(p[0], 7);
    EXPECT_EQ(p[2], 9);
    EXPECT_EQ(l_hac_pas(h), 1.25);
    EXPECT_EQ(l_hac_angle(h), -15);
    EXPECT_EQ(l_hac_taille(h), 6);
    char font[LONG_NOM_MAX + 1] = "";
    l_font(font, h);
    EXPECT_STREQ(font, "STICK");
    istate[IS_TYPE_HACHURE] = 1, istate[IS_CARACTERE_HACHURE] = 0, rstate[RS_PAS_HACHURE] = 0, rstate[RS_ANGLE_HACHURE] = 0, rstate[RS_TAILLE_HACHURE] = 0, rstate[RS_ORIGINE_HACHURE_X] = 0;
    sstate[40][0] = 0;
    affecte_state_hachure(h);
    EXPECT_EQ(istate[IS_TYPE_HACHURE], 3);
    EXPECT_EQ(istate[IS_CARACTERE_HACHURE], 'A');
    EXPECT_EQ(rstate[RS_ORIGINE_HACHURE_X], 7);
    EXPECT_EQ(rstate[RS_PAS_HACHURE], 1.25);
    EXPECT_EQ(rstate[RS_ANGLE_HACHURE], -15);
    EXPECT_EQ(rstate[RS_TAILLE_HACHURE], 6);
    EXPECT_STREQ(sstate[40], "STICK");
}

// The polygon hatchings, picked on the screen: the pointer brought to a point of the drawing.
class HachurePolygones : public HachureCommande {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|356|E356 no outline to hatch|", "|0|120|E120 no profile|",
                "|0|517|E517 not a polygon hatching|", "|0|518|E518 no polygon between them|"};
    }
    void pointe(double x, double y)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        vers(int(std::lround(x)), int(std::lround(a.height - y)));
    }
    // A polygon element of these vertices (closed by the first), in plane 0.
    static int polygone_elt(const Poly& v)
    {
        const int m = int(v.size()) + 1;
        double* t = static_cast<double*>(mallocC(unsigned(24 * m)));
        double box[6] = {1e30, 1e30, 0, -1e30, -1e30, 0};
        for (int i = 0; i < m; i++) {
            const P q = v[size_t(i) % v.size()];
            t[3 * i] = q.x, t[3 * i + 1] = q.y, t[3 * i + 2] = 0;
            box[0] = std::min(box[0], q.x), box[1] = std::min(box[1], q.y);
            box[3] = std::max(box[3], q.x), box[4] = std::max(box[4], q.y);
        }
        const int n = element(4, std::vector<double>(box, box + 6));
        e_adrelt(3, m, t, n);
        e_visu(n);
        return n;
    }
    static int hachure_polygones(const std::vector<int>& plg, double pas, double angle)
    {
        double off[3] = {0, 0, 0};
        int n = MAXELT_gen;
        EXPECT_EQ(ecrit_hachure_geom_new_polygones(1, 5, 0, 0, off, pas, angle, 2, "", 'a', int(plg.size()),
                                                   plg.data(), 0, 0, &n),
                  0);
        EXPECT_EQ(exec_hachure_polygone(30515, n), 0);
        e_visu(n);
        return n;
    }
    static std::vector<int> refs(int h) { return record(h).pnt; }
};

// One polygon per profile of the box, in order, and one hatching over them; re-executed after a
// vertex moved, polygons and lines follow; the undo removes them all.
TEST_F(HachurePolygones, ByProfileFollowsTheProfiles)
{
    std::mt19937 g(11);
    auto f = figure(g);
    while (f.size() < 3) f = figure(g);
    const auto s = dessine_figure(f);
    const int premier = dernier_elt() + 1;
    script_picks({libre(280, 20), libre(560, 285)});
    ASSERT_EQ(dialogue([] { return hachure_profil(30518, 0); }, {clic_(), clic_()}), 30518);
    ASSERT_EQ(dernier_elt(), premier + int(f.size()));
    const int h = dernier_elt();
    ASSERT_EQ(l_type(h), 41);
    std::vector<int> plg;
    for (int e = premier; e < h; e++) {
        EXPECT_EQ(l_type(e), 4);
        EXPECT_EQ(record(e).ent[0], 30530);
        plg.push_back(e);
    }
    EXPECT_EQ(refs(h), plg);
    EXPECT_EQ(record(h).ent[0], 30515);
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, premier);
    verifie_lignes(h, f, 30, 4.5, {3, 1});

    Poly& ext = f[0];
    ext[2] = {ext[2].x - 5, ext[2].y - 3};
    deplace_segment(s[1], ext[1], ext[2]);
    deplace_segment(s[2], ext[2], ext[3]);
    EXPECT_EQ(reexe_source(9002, 0), 0);
    EXPECT_TRUE(l_exis(h));
    verifie_lignes(h, f, 30, 4.5, {3, 1});

    // The undo of another run: its polygons and hatching go, the piece is as before it.
    compact_elt();
    const std::string avant2 = state();
    const int n0 = dernier_elt();
    nofo_dmoins = 0;
    script_picks({libre(280, 20), libre(560, 285)});
    ASSERT_EQ(dialogue([] { return hachure_profil(30518, 0); }, {clic_(), clic_()}), 30518);
    EXPECT_EQ(dernier_elt(), n0 + int(f.size()) + 1);
    EXPECT_EQ(traite_dmoins(36, 0), 30518);
    compact_elt();
    EXPECT_EQ(dernier_elt(), n0);
    EXPECT_TRUE(state() == avant2);
}

// Two segments picked one after the other ("back" first asks the first again): the polygon
// between them and its hatching, the lines those of the rectangle.
TEST_F(HachurePolygones, BetweenTwoElements)
{
    const int a = segment(300, 100, 0, 500, 100, 0), b = segment(300, 180, 0, 500, 180, 0);
    e_visu(a), e_visu(b);
    const int premier = dernier_elt() + 1;
    const int r = joue([] { return hachure_2elements(30519, 0); }, [&] {
        vers_bouton(retour_), clic();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pointe(400, 100), clic();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pointe(420, 180), clic();
    });
    EXPECT_EQ(r, 30519);
    ASSERT_EQ(dernier_elt(), premier + 1);
    EXPECT_EQ(l_type(premier), 4);
    const Record p = record(premier);
    EXPECT_EQ(p.ent[0], 30531);
    ASSERT_EQ(p.tri.size(), 1u);
    EXPECT_EQ(p.tri[0].p0, a);
    EXPECT_EQ(p.tri[0].p1, b);
    const int h = premier + 1;
    EXPECT_EQ(refs(h), std::vector<int>{premier});
    EXPECT_EQ(noel_dmoins, premier);
    verifie_lignes(h, {{{300, 100}, {500, 100}, {500, 180}, {300, 180}}}, 30, 4.5, {3, 1});
}

// Two polygon hatchings and a polygon picked twice, ended by a middle click: one hatching over
// each polygon once, with the first hatching's pattern; the two picked hatchings deleted, the
// undo gives them back. A profile hatching is refused with 517.
TEST_F(HachurePolygones, IntersectionMergesPolygonHatchings)
{
    const Poly A = {{300, 60}, {380, 60}, {380, 140}, {300, 140}};
    const Poly B = {{420, 60}, {520, 60}, {520, 200}, {420, 200}};
    const Poly C = {{440, 240}, {500, 240}, {500, 270}, {440, 270}};
    const int pa = polygone_elt(A), pb = polygone_elt(B), pc = polygone_elt(C);
    const int ha = hachure_polygones({pa}, 3.5, 60), hb = hachure_polygones({pb}, 6, -20);
    // Hidden, the polygons of A and B leave their hatchings to the picks.
    a_visu(pa), a_visu(pb);
    // A hatching made by the profile command: refused.
    polygone(CARRE);
    const int hp = dernier_elt() + 1;
    ASSERT_EQ(hachure_boite(80, 40, 270, 240), 287);
    ASSERT_EQ(l_type(hp), 41);
    largeurs_.clear();
    const int premier = dernier_elt() + 1;
    const int r = joue([] { return hachure_intersection(30520, 0); }, [&] {
        const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(350)); };
        pointe(250, 140), clic();  // the profile hatching's contour
        pause();
        if (const int l = ferme_fenetre_erreur()) largeurs_.push_back(l);
        pause();
        pointe(340, 60), clic();  // hatching A by its contour
        pause();
        pointe(500, 240), clic();  // polygon C
        pause();
        pointe(500, 240), clic();  // C again
        pause();
        pointe(470, 200), clic();  // hatching B
        pause();
        pointe(200, 300), clic(2);
    });
    EXPECT_EQ(r, 30520);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E517 not a polygon hatching")}));
    ASSERT_EQ(dernier_elt(), premier);
    const int h = premier;
    const auto pl = refs(h);
    ASSERT_EQ(pl.size(), 3u);
    EXPECT_EQ(pl[0], pa);
    EXPECT_EQ(pl[1], pc);
    EXPECT_EQ(pl[2], pb);
    verifie_lignes(h, {A, C, B}, 60, 3.5, {0, 0});
    EXPECT_FALSE(valid_elt(ha));
    EXPECT_FALSE(valid_elt(hb));
    EXPECT_TRUE(valid_elt(hp));
    EXPECT_EQ(nofo_dmoins, 163);
    EXPECT_EQ(noel_dmoins, h);
    // The undo: the picked hatchings back, the new one gone.
    EXPECT_EQ(traite_dmoins(36, 0), 30520);
    EXPECT_TRUE(valid_elt(ha));
    EXPECT_TRUE(valid_elt(hb));
    EXPECT_EQ(dernier_elt(), h - 1);
    verifie_lignes(ha, {A}, 60, 3.5, {0, 0});
}

// The chain of re-passed elements walked down from the last: ends joined whichever way each
// element was stored, reversed flags where the chain runs backwards, closed at the start; a gap
// stops the walk. The polygon runs along the chain.
TEST_F(HachurePolygones, RepassedChain)
{
    const int premier = dernier_elt() + 1;
    // A closed square, stored in mixed directions, the last element the chain's start.
    const int s0 = segment(300, 100, 0, 300, 200, 0);  // left side, up
    const int s1 = segment(400, 200, 0, 300, 200, 0);  // top, right to left
    const int s2 = segment(400, 200, 0, 400, 100, 0);  // right side, down
    const int s3 = segment(300, 100, 0, 400, 100, 0);  // bottom, left to right
    int p = MAXELT_gen;
    ASSERT_EQ(cree_polygone_repasse(1, premier, &p), 0);
    ASSERT_EQ(l_type(p), 4);
    // s3 left by its end (400, 100), where s2 ends: s2 runs reversed, and so on round.
    EXPECT_EQ(l_prosu(s3), s2);
    EXPECT_EQ(l_prosu(s2), s1);
    EXPECT_EQ(l_prosu(s1), s0);
    EXPECT_EQ(l_prosu(s0), MAXELT_gen);
    EXPECT_EQ(l_propr(s3), MAXELT_gen);
    EXPECT_EQ(l_sinv(s3), 0) << "left by its end";
    EXPECT_EQ(l_sinv(s2), 1) << "entered at its end";
    EXPECT_EQ(l_sinv(s1), 0);
    EXPECT_EQ(l_sinv(s0), 1);
    int32_t m = 0;
    double* v = nullptr;
    ASSERT_TRUE(l_adrelt(3, &m, &v, p));
    std::vector<double> xy;
    for (int i = 0; i < m; i++) xy.insert(xy.end(), {v[3 * i], v[3 * i + 1]});
    EXPECT_EQ(xy, (std::vector<double>{300, 100, 400, 100, 400, 200, 300, 200, 300, 100}));

    // A gap: the walk from the last element stops at it.
    vide();
    const int q = dernier_elt() + 1;
    const int t0 = segment(0, 0, 0, 50, 0, 0);
    const int t1 = segment(60, 0, 0, 60, 50, 0);  // does not touch t0
    const int t2 = segment(60, 50, 0, 100, 50, 0);
    ASSERT_EQ(cree_polygone_repasse(1, q, &p), 0);
    EXPECT_EQ(l_prosu(t2), t1);
    EXPECT_EQ(l_prosu(t1), MAXELT_gen);
    EXPECT_EQ(l_prof(t0), 0);
    EXPECT_EQ(cree_polygone_repasse(1, dernier_elt() + 1, &p), 120) << "no element to chain";
}

// A box round a lone segment: its polygon has no outline to hatch (356), and every element the
// command made is deleted.
TEST_F(HachurePolygones, ByProfileFailureDeletesWhatItMade)
{
    const int seul = segment(400, 100, 0, 450, 120, 0);
    e_visu(seul);
    const int premier = dernier_elt() + 1;
    script_picks({libre(380, 80), libre(470, 140)});
    EXPECT_EQ(dialogue([] { return hachure_profil(30518, 0); }, {clic_(), clic_(), erreur()}), 30518);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E356 no outline to hatch")}));
    EXPECT_GT(dernier_elt(), premier) << "a polygon and a hatching were written";
    for (int e = premier; !fin_elt(e); e++) EXPECT_FALSE(valid_elt(e)) << e;
    EXPECT_TRUE(valid_elt(seul));
}

// A re-pass cancelled at once: no hatching, the answer 0, the piece as it was.
TEST_F(HachurePolygones, RepassCancelled)
{
    polygone(CARRE);
    compact_elt();
    const std::string avant = state();
    EXPECT_EQ(dialogue([] { return hachure_repasse(30521, 0); }, {echap()}), 0);
    EXPECT_TRUE(state() == avant);
}

// The re-pass command run for real under the hatching over re-passed elements: a square passed
// side after side and ended by a middle click; the passes go, a polygon on their chain and its
// hatching stay, the square's sides are kept.
class HachureRepasse : public CommandScreen {
protected:
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        bstate[BS_SUPPRO] = 0;
        istate[IS_TYPE_HACHURE] = 1;
        rstate[RS_ORIGINE_HACHURE_X] = rstate[RS_ORIGINE_HACHURE_Y] = rstate[RS_ORIGINE_HACHURE_Z] = 0;
        rstate[RS_PAS_HACHURE] = 7;
        rstate[RS_ANGLE_HACHURE] = 45;
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.5;
        istate[IS_TRAIT] = 0, istate[IS_PLAN_ACTIF] = 0, istate[IS_COUCHE] = 0;
        oublie_entites_dwg();
    }
    void TearDown() override
    {
        oublie_entites_dwg();
        CommandScreen::TearDown();
    }
};

TEST_F(HachureRepasse, SquarePassedSideAfterSide)
{
    const Poly carre = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    std::vector<int> cotes;
    for (size_t i = 0; i < 4; i++) {
        const P a = carre[i], b = carre[(i + 1) % 4];
        cotes.push_back(segment(a.x, a.y, 0, b.x, b.y, 0));
    }
    const int premier = dernier_elt() + 1;
    const int r = joue([] { return hachure_repasse(30521, 0); }, [&] {
        // Each pick on the next side ends the pass at the corner where they cross.
        clique_u(109, 100, 100);
        clique_u(111, 300, 200);
        clique_u(111, 200, 300);
        clique_u(111, 100, 200);
        clique_u(111, 200, 100);
        EXPECT_TRUE(attend_invite(111));
        int px, py;
        pixel_de(200, 200, &px, &py);
        vers(px, py), clic(2);
    });
    EXPECT_EQ(r, 30521);
    for (int e : cotes) EXPECT_TRUE(valid_elt(e)) << "side " << e << " kept";
    int polygone = MAXELT_gen, hachure = MAXELT_gen, passes = 0;
    for (int e = premier; !fin_elt(e); e++) {
        if (!valid_elt(e)) {
            passes++;
            continue;
        }
        if (l_type(e) == 4) polygone = e;
        if (l_type(e) == 41) hachure = e;
    }
    EXPECT_EQ(passes, 4) << "the passes are deleted";
    ASSERT_NE(hachure, MAXELT_gen);
    ASSERT_NE(polygone, MAXELT_gen);
    EXPECT_EQ(record(hachure).pnt, std::vector<int>{polygone});
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, premier);
    // Lines at 45 degrees through the origin, seven apart, each as long as the square holds.
    oublie_entites_dwg();
    ASSERT_EQ(dessin_hachure(-2, hachure), 0);
    const double nx = -std::sin(M_PI / 4), ny = std::cos(M_PI / 4);
    std::map<long, double> par_ligne;
    for (int i = 0; i < nb_lignes_dwg(); i++) {
        double a[3], b[3];
        ligne_dwg(i, a, b);
        const double q = (nx * a[0] + ny * a[1]) / 7;
        ASSERT_NEAR(q, std::round(q), 1e-6);
        par_ligne[std::lround(q)] += std::hypot(b[0] - a[0], b[1] - a[1]);
    }
    int vues = 0;
    for (long j = -100; j <= 100; j++) {
        const double want = longueur_dedans({carre}, nx, ny, 7.0 * j);
        const double got = par_ligne.count(j) ? par_ligne[j] : 0;
        if (want > 0 || got > 0) {
            EXPECT_NEAR(got, want, 1e-6) << j;
            vues++;
        }
    }
    EXPECT_GT(vues, 20);
}

// Passes that do not meet end to end (each corner pick starts a new pass) give a chain of one
// pass: no outline, and every element the command made is deleted, the sides kept.
TEST_F(HachureRepasse, DisjointPassesLeaveNothing)
{
    const Poly carre = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    std::vector<int> cotes;
    for (size_t i = 0; i < 4; i++) {
        const P a = carre[i], b = carre[(i + 1) % 4];
        cotes.push_back(segment(a.x, a.y, 0, b.x, b.y, 0));
    }
    const int premier = dernier_elt() + 1;
    const int r = joue([] { return hachure_repasse(30521, 0); }, [&] {
        clique_u(109, 100, 100);
        clique_u(111, 300, 100);
        clique_u(111, 300, 300);
        clique_u(111, 100, 300);
        EXPECT_TRUE(attend_invite(111));
        int px, py;
        pixel_de(200, 200, &px, &py);
        vers(px, py), clic(2);
    });
    EXPECT_EQ(r, 30522);
    EXPECT_GT(dernier_elt(), premier);
    for (int e = premier; !fin_elt(e); e++) EXPECT_FALSE(valid_elt(e)) << e;
    for (int e : cotes) EXPECT_TRUE(valid_elt(e)) << "side " << e << " kept";
}

}  // namespace
}  // namespace getest
