// Blocks made from segments, lines and polylines with their history, replayed after a move
// against a fresh creation; openings written and replayed in a wall 4000 x 200 x 2500 against
// corners worked out by hand; openings distributed over a face; failures that leave the whole
// database as it was.
#include "ge_test.h"
#include "ge_blo_volume.h"
#include "ge_blo_coins.h"
#include "ge_blo_fixture.h"

#include "ba_dmo.h"
#include "ba_par.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_max.h"
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_cmd.h"
#include "ba_svc.h"

#include <algorithm>
#include <random>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using getest::Coins;
using getest::boite_axes;
using getest::coins;
using getest::ensemble;

class BlockCreation : public getest::BlocBase {
protected:
    void SetUp() override
    {
        BlocBase::SetUp();
        istate[IS_GENRE_OUVERTURE] = 2, istate[IS_MODF_OUVERTURE] = 1, istate[IS_JUSTIFICATION_OUVERTURE] = 2, istate[IS_CADRE_OUVERTURE] = 1;
        rstate[RS_HAUTEUR_DESSUS_OUVERTURE] = 2100, rstate[RS_HAUTEUR_SOUS_OUVERTURE] = 0, rstate[RS_BLOC_CADRE_HAUTEUR] = 2100, rstate[RS_BLOC_CADRE_LONGUEUR] = 900, rstate[RS_POURCENT_OUVERTURE] = 30, rstate[RS_DISTANCE_OUVERTURE] = 0;
    }
    // f's answer with room for n more elements only.
    template <class F> static int avec_place(int n, F f)
    {
        const int garde = MAXELT_gen;
        MAXELT_gen = dernier_elt() + 1 + n;
        const int r = f();
        MAXELT_gen = garde;
        return r;
    }
    // A block of segment kind 0 on stored points; 0 or the error, *n the block.
    static int bloc(double x0, double y0, double x1, double y1, int* n)
    {
        double a[3] = {x0, y0, 0}, b[3] = {x1, y1, 0}, z[9] = {0};
        const int L = MAXELT_gen;
        return creation_bloc_unitaire(L, 701, 0, 0, 0, z, L, L, L, L, 0, 0, 0, 0, a, b, z, z, 0, 0, n);
    }
    // A master of three linked layers along x (y 400, 200, 0, its strongest the last) and a stem
    // of five coming down onto it (x 2800 to 2000, its strongest the third), each chain listed
    // from its left side to its right side.
    static bool murs_en_t(int* m, int* t)
    {
        istate[IS_CHOIX_224_226] = 2;
        for (int k = 0; k < 3; k++)
            if (bloc(0, 400 - 200.0 * k, 6000, 400 - 200.0 * k, &m[k])) return false;
        for (int k = 0; k < 5; k++)
            if (bloc(2800 - 200.0 * k, 2000, 2800 - 200.0 * k, 1000, &t[k])) return false;
        for (int k = 0; k < 3; k++) {
            e_lien(m[k], k ? m[k - 1] : 0, k < 2 ? m[k + 1] : 0);
            e_ngda(k == 2 ? 1 : 40, m[k]);
        }
        for (int k = 0; k < 5; k++) {
            e_lien(t[k], k ? t[k - 1] : 0, k < 4 ? t[k + 1] : 0);
            e_ngda(k == 2 ? 1 : 40, t[k]);
        }
        return true;
    }
    // The opening of the dialog on block b's face 0 (or the modifier given) with justification just.
    static int ouverture(int b, int code, int just, double pour, double dist, int* n, int modf = 0)
    {
        TRIPLET t0, t1;
        init_triplet(&t0);
        init_triplet(&t1);
        t0.p0 = b, t0.m0 = modf;
        t1.p0 = t1.p1 = MAXELT_gen;
        double z[9] = {0};
        *n = MAXELT_gen;
        int r = ecrit_blocgeom(1, code, 201, 0, 3, 0, 0, 2, 0, 0, 0, t0, t1, z, z, 0, rstate[RS_HAUTEUR_DESSUS_OUVERTURE], rstate[RS_HAUTEUR_SOUS_OUVERTURE], just,
                               pour, dist, rstate[RS_BLOC_CADRE_HAUTEUR], rstate[RS_BLOC_CADRE_HAUTEUR], rstate[RS_BLOC_CADRE_LONGUEUR], z, n);
        if (!r) r = exec_blocgeom(702, *n);
        return r;
    }
    // Every element of the piece (deleted ones are no longer of it): type, existence flag,
    // coordinates and history integers and doubles.
    static std::string etat()
    {
        std::string s;
        for (int e = 0; !fin_elt(e); e++) {
            if (!valid_elt(e)) continue;
            s += std::to_string(e) + ":" + std::to_string(l_type(e)) + "/" + std::to_string(l_exis(e)) + " ";
            for (double v : stored(e)) s += std::to_string(v) + ",";
            for (int i = 0; i < tes_ent_his(e); i++) {
                int v = 0;
                l_ent_his(i, &v, e);
                s += "i" + std::to_string(v);
            }
            for (int i = 0; i < tes_dou_his(e); i++) {
                double v = 0;
                l_dou_his(i, &v, e);
                s += "d" + std::to_string(v);
            }
            s += "\n";
        }
        return s;
    }
};

using Pied = std::vector<std::array<double, 2>>;

// The base of block e, counter-clockwise.
Pied pied(int e)
{
    const Coins c = coins(e);
    Pied p;
    for (int k = 0; k < 4; k++) p.push_back({c[size_t(3 * k)], c[size_t(3 * k + 1)]});
    double a = 0;
    for (size_t i = 0; i < 4; i++) a += p[i][0] * p[(i + 1) % 4][1] - p[(i + 1) % 4][0] * p[i][1];
    if (a < 0) std::reverse(p.begin(), p.end());
    return p;
}

double aire_pied(const Pied& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); i++) a += p[i][0] * p[(i + 1) % p.size()][1] - p[(i + 1) % p.size()][0] * p[i][1];
    return a / 2;
}

// The common area of two convex counter-clockwise polygons, by clipping one by the other's sides.
double aire_commune(Pied a, const Pied& b)
{
    for (size_t i = 0; i < b.size() && !a.empty(); i++) {
        const auto &p = b[i], &q = b[(i + 1) % b.size()];
        auto cote = [&](const std::array<double, 2>& r) {
            return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
        };
        Pied out;
        for (size_t j = 0; j < a.size(); j++) {
            const auto &u = a[j], &v = a[(j + 1) % a.size()];
            const double cu = cote(u), cv = cote(v);
            if (cu >= 0) out.push_back(u);
            if ((cu >= 0) != (cv >= 0)) {
                const double t = cu / (cu - cv);
                out.push_back({u[0] + t * (v[0] - u[0]), u[1] + t * (v[1] - u[1])});
            }
        }
        a = out;
    }
    return a.size() < 3 ? 0 : aire_pied(a);
}

// The bases of the blocks given share no area; the sum of their areas.
double sans_recouvrement(const std::vector<int>& blocs)
{
    double somme = 0;
    for (size_t i = 0; i < blocs.size(); i++) {
        const Pied a = pied(blocs[i]);
        somme += aire_pied(a);
        for (size_t j = i + 1; j < blocs.size(); j++)
            EXPECT_NEAR(aire_commune(a, pied(blocs[j])), 0, 1e-3) << blocs[i] << " and " << blocs[j];
    }
    return somme;
}

// The existing blocks from `premier` on.
std::vector<int> blocs_depuis(int premier)
{
    std::vector<int> v;
    for (int e = premier; !fin_elt(e); e++)
        if (valid_elt(e) && l_exis(e) && l_type(e) == 200) v.push_back(e);
    return v;
}

// The walls' links as well as their records.
std::string liens()
{
    std::string s;
    for (int e = 0; !fin_elt(e); e++)
        if (valid_elt(e) && l_lien(e))
            s += std::to_string(e) + "<" + std::to_string(l_liepr(e)) + ">" + std::to_string(l_liesu(e)) + " ";
    return s;
}

int genre(int e)
{
    int g = 0;
    l_ent_his(0, &g, e);
    return g;
}

int source(int e)
{
    int s = 0;
    l_pnt_his(0, &s, e);
    return std::abs(s);
}

void proche(const Coins& a, const Coins& b, const std::string& quoi)
{
    for (size_t i = 0; i < 24; i++) EXPECT_NEAR(a[i], b[i], 1e-6) << quoi << " value " << i;
}

}  // namespace

// A wall on (0,0)-(4000,0): its corners by hand, its record, widths in percent of the length.
TEST_F(BlockCreation, WallAndItsRecord)
{
    int n = -1;
    ASSERT_EQ(bloc(0, 0, 4000, 0, &n), 0);
    EXPECT_EQ(l_type(n), 200);
    EXPECT_EQ(ensemble(coins(n)), ensemble(boite_axes(0, 4000, 0, 200, 0, 2500)));
    int v = 0;
    l_ent_his(0, &v, n);
    EXPECT_EQ(v, 1400);
    l_ent_his(1, &v, n);
    EXPECT_EQ(v, 702);
    l_mod_his(0, &v, n);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(tes_dou_his(n), 11);
    EXPECT_EQ(istate[IS_MODIF_SUITE], encode_modificateur_bloc(3, 8, 0));
    // A replay numbers the edge and face flags again, as a join's hidden face had them.
    rend_face_invisible(2, n);
    ASSERT_EQ(exec_blocgeom(702, n), 0);
    int nb = 0;
    int16_t* extra = nullptr;
    unsigned char* bits = nullptr;
    ASSERT_TRUE(lit_adrs_aretes_bits_matiere_bloc(&nb, &extra, &bits, n));
    ASSERT_EQ(nb, 12);
    for (int k = 0; k < 12; k++) EXPECT_EQ(bits[k], k + 1) << k;
    ASSERT_TRUE(lit_adr_bits_faces_matiere_bloc(&nb, &bits, n));
    ASSERT_EQ(nb, 6);
    for (int k = 0; k < 6; k++) EXPECT_EQ(bits[k], k + 1) << k;
    EXPECT_EQ(ensemble(coins(n)), ensemble(boite_axes(0, 4000, 0, 200, 0, 2500)));

    // Percentage widths: rstate 68 of 50 gives widths of half the length, mod 0 is 1000 + mode.
    bstate[BS_LARGEUR_BLOC_UNIQUE] = 1;
    rstate[RS_LARGEUR_BLOC_UNIQUE] = 50;
    ASSERT_EQ(bloc(0, 0, 3000, 0, &n), 0);
    l_mod_his(0, &v, n);
    EXPECT_EQ(v, 1001);
    EXPECT_EQ(ensemble(coins(n)), ensemble(boite_axes(0, 3000, 0, 1500, 0, 2500)));
}

// A closed polyline of five points gives four blocks, the last of kind 76 on the first; three
// collinear points give two blocks of kind 0 with no reference between them.
TEST_F(BlockCreation, Chains)
{
    istate[IS_ENTREE_SPLINE] = 0;
    std::vector<double> carre = {0, 0, 0, 4000, 0, 0, 4000, 3000, 0, 0, 3000, 0, 0, 0, 0};
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(creation_bloc_chaine(701, 5, carre.data()), 0);
    ASSERT_EQ(dernier_elt(), premier + 3);
    const int kinds[4] = {1400, 1470, 1470, 1476};
    for (int i = 0; i < 4; i++) {
        int t = 0;
        l_ent_his(0, &t, premier + i);
        EXPECT_EQ(t, kinds[i]) << i;
    }
    TRIPLET t0, t1;
    l_tri_his(0, &t0, premier + 1);
    EXPECT_EQ(t0.p0, premier);
    EXPECT_EQ(t0.m0, encode_modificateur_bloc(3, 8, 0));
    l_tri_his(1, &t1, premier + 3);
    EXPECT_EQ(t1.p0, premier);
    EXPECT_EQ(t1.m0, encode_modificateur_bloc(2, 9, 1));
    EXPECT_EQ(istate[IS_ELEMENT_SUITE], MAXELT_gen);
    EXPECT_EQ(bstate[BS_SUITE], 0);

    std::vector<double> droite = {0, 5000, 0, 2000, 5000, 0, 4000, 5000, 0};
    const int p2 = dernier_elt() + 1;
    ASSERT_EQ(creation_bloc_chaine(701, 3, droite.data()), 0);
    ASSERT_EQ(dernier_elt(), p2 + 1);
    for (int i = 0; i < 2; i++) {
        int t = 0;
        l_ent_his(0, &t, p2 + i);
        EXPECT_EQ(t, 1400) << i;
        l_tri_his(0, &t0, p2 + i);
        EXPECT_FALSE(t0.p0 >= 0 && t0.p0 < MAXELT_gen) << i;
    }
}

// Point blocks from a line: centred on the point for H = 0, starting at it for a hundreds digit
// of 1; the widths in percent whenever mod 0 is 1000 or more (1102 starts at the point, 1003 is
// centred).
TEST_F(BlockCreation, PointBlocksByJustification)
{
    struct Cas {
        int just;
        double x0, x1, y0, y1;
    } const table[] = {
        {2, 500, 1500, -100, 100},   {102, 1000, 2000, -100, 100}, {1102, 1000, 2000, -250, 250},
        {1003, 500, 1500, -500, 0},  {3, 500, 1500, -200, 0},
    };
    for (const Cas& c : table) {
        TRIPLET t0, t1;
        init_triplet(&t0);
        init_triplet(&t1);
        t0.pt[0] = 1000;
        double z[9] = {0}, ang[4] = {0, 0, 0, 0};
        int n = MAXELT_gen;
        const double larg = c.just >= 1000 ? 50 : 200;
        ASSERT_EQ(ecrit_blocgeom(1, 1200, 200, 0, 3, 0, 0, 2, 0, 0, 0, t0, t1, z, z, 0, 0, 0, c.just, larg, larg,
                                 2500, 2500, 1000, ang, &n),
                  0);
        ASSERT_EQ(exec_blocgeom(702, n), 0) << c.just;
        EXPECT_EQ(ensemble(coins(n)), ensemble(boite_axes(c.x0, c.x1, c.y0, c.y1, 0, 2500))) << c.just;
    }
}

// A block moved by its base segment and replayed, with the opening replayed after it, gives
// the corners of a block and an opening made fresh on the moved segment.
TEST_F(BlockCreation, MovedBlockAndItsOpeningFollow)
{
    int b = -1, o = -1;
    ASSERT_EQ(bloc(0, 0, 4000, 0, &b), 0);
    ASSERT_EQ(ouverture(b, 706, 212, 30, 0, &o), 0);
    for (int k : {0, 1}) {
        TRIPLET t;
        l_tri_his(k, &t, b);
        t.pt[0] += 1000, t.pt[1] += 500 + 1500 * k;
        e_tri_his(k, t, b);
    }
    ASSERT_EQ(exec_blocgeom(702, b), 0);
    ASSERT_EQ(exec_blocgeom(702, o), 0);
    int fb = -1, fo = -1;
    ASSERT_EQ(bloc(1000, 500, 5000, 2000, &fb), 0);
    ASSERT_EQ(ouverture(fb, 706, 212, 30, 0, &fo), 0);
    proche(coins(b), coins(fb), "block");
    proche(coins(o), coins(fo), "opening");
}

// Openings through the record in the wall 4000 x 200 x 2500: a 900 x 2100 door at 30 % by its
// three pilots, a window at distance 50, one wider than the face cut back, one beside it refused
// (361, the element then without its existence flag).
TEST_F(BlockCreation, OpeningsThroughTheirRecord)
{
    int b = -1;
    ASSERT_EQ(bloc(0, 0, 4000, 0, &b), 0);
    struct Cas {
        const char* quoi;
        int code, just;
        double pour, dist, W, allege, linteau;
        int r;
        double x0, x1;
    } const table[] = {
        {"door, pilot 2", 706, 212, 30, 0, 900, 0, 2100, 0, 750, 1650},
        {"door, pilot 1", 706, 211, 30, 0, 900, 0, 2100, 0, 1200, 2100},
        {"door, pilot 3", 706, 213, 30, 0, 900, 0, 2100, 0, 300, 1200},
        {"window at 50, pilot 1", 706, 311, 30, 50, 1200, 900, 2100, 0, 50, 1250},
        {"wider than the face", 706, 212, 50, 0, 5000, 0, 2100, 0, 0, 4000},
        {"beside the face", 706, 212, 150, 0, 900, 0, 2100, 361, 0, 0},
    };
    for (const Cas& c : table) {
        rstate[RS_HAUTEUR_DESSUS_OUVERTURE] = c.linteau, rstate[RS_HAUTEUR_SOUS_OUVERTURE] = c.allege, rstate[RS_BLOC_CADRE_HAUTEUR] = c.linteau - c.allege, rstate[RS_BLOC_CADRE_LONGUEUR] = c.W;
        int o = -1;
        EXPECT_EQ(ouverture(b, c.code, c.just, c.pour, c.dist, &o), c.r) << c.quoi;
        if (c.r) {
            EXPECT_FALSE(l_exis(o)) << c.quoi;
            continue;
        }
        EXPECT_EQ(ensemble(coins(o)), ensemble(boite_axes(c.x0, c.x1, 0, 200, c.allege, c.linteau))) << c.quoi;
    }
}

// Distribution: gap 0 on a face 2W long gives two openings touching its ends; 2W + g with a
// gap is refused (389); a remainder of more than W but less than W + g keeps n openings,
// centred.
TEST_F(BlockCreation, Distribution)
{
    struct Cas {
        double L, W, g;
        int r;
        std::vector<double> x0;
    } const table[] = {
        {1800, 900, 0, 0, {0, 900}},
        {1900, 900, 100, 389, {}},
        {1000, 900, 0, 389, {}},
        // n = 2 (4200 / 1600), remainder 4200 - 2500 = 1700 > W + g: a third fits, margin 50.
        {4200, 900, 700, 0, {50, 1650, 3250}},
        // n = 3 (5000 / 1600), remainder 5000 - 4000 = 1000, above W and below W + g: centred.
        {5000, 800, 800, 0, {500, 2100, 3700}},
    };
    for (const Cas& c : table) {
        int b = -1;
        ASSERT_EQ(bloc(0, 0, c.L, 0, &b), 0);
        rstate[RS_BLOC_CADRE_LONGUEUR] = c.W, rstate[RS_ECART_BLOCS_FACE] = c.g;
        const int premier = dernier_elt() + 1;
        double pt[3] = {0, 0, 0};
        EXPECT_EQ(cree_repartitions_ouvertures(b, 0, 0, 1, pt), c.r) << c.L;
        if (c.r) {
            EXPECT_EQ(dernier_elt(), premier - 1) << c.L;
            continue;
        }
        ASSERT_EQ(dernier_elt() - premier + 1, int(c.x0.size())) << c.L;
        for (size_t i = 0; i < c.x0.size(); i++) {
            const int o = premier + int(i);
            EXPECT_EQ(ensemble(coins(o)), ensemble(boite_axes(c.x0[i], c.x0[i] + c.W, 0, 200, 0, 2100)))
                << c.L << " opening " << i;
            int just = 0;
            l_mod_his(0, &just, o);
            EXPECT_EQ(just, 212);
        }
    }
}

// A creation in a full table gives 6 and leaves the database as it was, compared whole; a block
// of refused sizes gives 100 and leaves nothing either.
TEST_F(BlockCreation, FailedCreationsLeaveTheDatabase)
{
    int b = -1;
    ASSERT_EQ(bloc(0, 0, 4000, 0, &b), 0);
    const std::string avant = etat();
    const int garde = MAXELT_gen;
    MAXELT_gen = dernier_elt() + 1;
    int n = -1;
    EXPECT_EQ(bloc(0, 1000, 4000, 1000, &n), 6);
    int o = -1;
    EXPECT_EQ(ouverture(b, 706, 212, 30, 0, &o), 6);
    MAXELT_gen = garde;
    EXPECT_EQ(etat(), avant);
    // The refused block is deleted again.
    rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_BLOC_ARRIVEE] = 0;
    EXPECT_EQ(bloc(0, 1000, 4000, 1000, &n), 100);
    EXPECT_EQ(etat(), avant);
    EXPECT_EQ(exec_blocgeom(702, 0), 119);
}

// Frame and symbol names are refused when they hold "/" or are "..", or do not fit an element
// name with their index; never cut.
TEST_F(BlockCreation, RecordNamesRefused)
{
    const std::string long_nom(LONG_NOM_MAX - 2, 'A'), juste(LONG_NOM_MAX - 3, 'A');
    struct Cas {
        std::string nom;
        bool ok;
    } const table[] = {{"DOOR", true}, {"", false}, {"../DOOR", false}, {"a/b", false},
                       {"..", false},  {long_nom, false}, {juste, true}};
    for (const Cas& c : table) EXPECT_EQ(nom_indice_valide(c.nom.c_str()), c.ok) << c.nom;
    int b = -1, o = -1;
    ASSERT_EQ(bloc(0, 0, 4000, 0, &b), 0);
    rstate[RS_BLOC_CADRE_LONGUEUR] = 900, rstate[RS_ECART_BLOCS_FACE] = 0;
    snprintf(sstate[63], LONG_SSTATE, "../DOOR");
    const int premier = dernier_elt() + 1;
    double pt[3] = {0, 0, 0};
    ASSERT_EQ(cree_repartitions_ouvertures(b, 0, 0, 1, pt), 0);
    char nom[LONG_NOM_MAX + 1] = "x";
    l_snom(nom, premier);
    EXPECT_STREQ(nom, "");
    snprintf(sstate[63], LONG_SSTATE, "DOOR");
    ASSERT_EQ(ouverture(b, 706, 212, 30, 0, &o), 0);
    (void)o;
}

// Repetition along the base edge of a door of the wall (axis at 1200, width 900): copies by
// percentage on their axis, stopped before the edge's end; rows above and below limited by the
// block's height and the sill; a row step of no height refused.
TEST_F(BlockCreation, RepetitionAlongTheEdgeAndInRows)
{
    struct Cas {
        const char* quoi;
        double pour, allege, linteau;
        int copies, sens;
        double gap;
        int rangs;
        double pas;
        int r;
        std::vector<std::array<double, 4>> faits;  // x0, x1, sill, head of each opening made
    } const table[] = {
        {"two copies fit of three", 30, 0, 2100, 3, 1, 100, 0, 0, 0, {{1750, 2650, 0, 2100}, {2750, 3650, 0, 2100}}},
        {"one more copy fits", 60, 0, 2100, 3, 1, 100, 0, 0, 0, {{2950, 3850, 0, 2100}}},
        {"backwards", 60, 0, 2100, 3, -1, 100, 0, 0, 0, {{950, 1850, 0, 2100}}},
        {"no room backwards", 30, 0, 2100, 3, -1, 100, 0, 0, 0, {}},
        {"rows up, limited by the height", 30, 900, 1500, 0, 1, 0, 5, 600, 0, {{750, 1650, 1500, 2100}}},
        {"rows down, limited by the sill", 30, 900, 1500, 0, 1, 0, 5, -400, 0,
         {{750, 1650, 500, 1100}, {750, 1650, 100, 700}}},
        {"a copy and its row", 30, 900, 1500, 1, 1, 0, 1, 600, 0,
         {{1650, 2550, 900, 1500}, {750, 1650, 1500, 2100}, {1650, 2550, 1500, 2100}}},
        {"row step of no height", 30, 900, 1500, 0, 1, 0, 2, 0, 389, {}},
    };
    for (const Cas& c : table) {
        int b = -1, o = -1;
        ASSERT_EQ(bloc(0, 0, 4000, 0, &b), 0);
        rstate[RS_HAUTEUR_DESSUS_OUVERTURE] = c.linteau, rstate[RS_HAUTEUR_SOUS_OUVERTURE] = c.allege, rstate[RS_BLOC_CADRE_HAUTEUR] = c.linteau - c.allege, rstate[RS_BLOC_CADRE_LONGUEUR] = 900;
        ASSERT_EQ(ouverture(b, 706, 212, c.pour, 0, &o), 0) << c.quoi;
        istate[IS_NB_REPETITIONS_BLOC] = c.copies, istate[IS_NB_RANGS_REPETITION] = c.rangs;
        rstate[RS_ECART_REPETITION_BLOC] = c.gap, rstate[RS_PAS_RANGS_REPETITION] = c.pas;
        std::vector<int> crees;
        EXPECT_EQ(repete_ouverture_geo(o, c.sens, crees), c.r) << c.quoi;
        ASSERT_EQ(crees.size(), c.faits.size()) << c.quoi;
        EXPECT_EQ(dernier_elt(), o + int(crees.size())) << c.quoi;
        for (size_t i = 0; i < crees.size(); i++) {
            const auto& f = c.faits[i];
            EXPECT_EQ(ensemble(coins(crees[i])), ensemble(boite_axes(f[0], f[1], 0, 200, f[2], f[3]))) << c.quoi << " " << i;
            int just = 0, code = 0;
            l_mod_his(0, &just, crees[i]);
            l_ent_his(0, &code, crees[i]);
            EXPECT_EQ(just, 212);
            EXPECT_EQ(code, 706);
        }
    }
}

// A copy whose replay fails (beyond the slanted finish end of a wall leaning 45 degrees, whose
// face 0 is then a trapezoid) is deleted and its error is the result; the piece keeps only what
// it had.
TEST_F(BlockCreation, RepetitionCopyThatDoesNotFit)
{
    int b = -1, o = -1;
    rstate[RS_ANGLE_BLOC_4] = 45;
    ASSERT_EQ(bloc(0, 0, 4000, 0, &b), 0);
    rstate[RS_ANGLE_BLOC_4] = 0;
    rstate[RS_HAUTEUR_DESSUS_OUVERTURE] = 2100, rstate[RS_HAUTEUR_SOUS_OUVERTURE] = 0, rstate[RS_BLOC_CADRE_HAUTEUR] = 2100, rstate[RS_BLOC_CADRE_LONGUEUR] = 900;
    ASSERT_EQ(ouverture(b, 706, 212, 30, 0, &o), 0);
    const std::string avant = etat();
    istate[IS_NB_REPETITIONS_BLOC] = 3, istate[IS_NB_RANGS_REPETITION] = 0;
    rstate[RS_ECART_REPETITION_BLOC] = 600;
    std::vector<int> crees;
    EXPECT_EQ(repete_ouverture_geo(o, 1, crees), 361);
    EXPECT_TRUE(crees.empty());
    EXPECT_EQ(etat(), avant);
    // In a full table no copy can be added: 6, nothing changed.
    const std::string plein = etat();
    const int garde = MAXELT_gen;
    MAXELT_gen = dernier_elt() + 1;
    EXPECT_EQ(repete_ouverture_geo(o, 1, crees), 6);
    MAXELT_gen = garde;
    EXPECT_EQ(etat(), plein);
}

namespace {

// The area of a polygon in x, y by the shoelace formula, signed (positive counter-clockwise).
double aire(const std::vector<std::array<double, 3>>& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); i++) {
        const auto& u = p[i];
        const auto& v = p[(i + 1) % p.size()];
        a += u[0] * v[1] - v[0] * u[1];
    }
    return a / 2;
}

}  // namespace

// Four-points blocks: the base clockwise from above from the first point whichever way it was
// picked, the volume the base's area times the height (random quadrilaterals), a point off the
// plane projected, flat and downward blocks, a concave base refused (362), collinear points (41).
TEST_F(BlockCreation, FourPointsBlocks)
{
    auto ecrit = [](const std::vector<std::array<double, 3>>& p, double h, int* n) {
        TRIPLET t[4];
        for (int i = 0; i < 4; i++) {
            init_triplet(&t[i]);
            t[i].p0 = t[i].p1 = MAXELT_gen;
            for (int c = 0; c < 3; c++) t[i].pt[c] = p[size_t(i)][size_t(c)];
        }
        *n = MAXELT_gen;
        int r = ecrit_bloc_4_pointsgeom(1, 0, 3, 0, 0, 2, 0, 0, t[0], t[1], t[2], t[3], h, n);
        return r ? r : exec_bloc_4_pointsgeom(721, *n);
    };
    std::mt19937 alea(11);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int essai = 0; essai < 40; essai++) {
        // A convex quadrilateral: four angles in order around a centre, radii varied.
        const double cx = 1000 * u(alea), cy = 1000 * u(alea);
        std::vector<std::array<double, 3>> p;
        for (int k = 0; k < 4; k++) {
            const double a = k * M_PI / 2 + 0.5 * u(alea), r = 1500 + 500 * u(alea);
            p.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
        }
        if (essai % 2) std::reverse(p.begin(), p.end());
        const double h = essai % 4 == 3 ? -300 : 250;
        int n = -1;
        ASSERT_EQ(ecrit(p, h, &n), 0) << essai;
        const Coins c = coins(n);
        std::vector<std::array<double, 3>> bas, haut;
        for (int k = 0; k < 4; k++) {
            bas.push_back({c[size_t(3 * k)], c[size_t(3 * k + 1)], c[size_t(3 * k + 2)]});
            haut.push_back({c[size_t(12 + 3 * k)], c[size_t(12 + 3 * k + 1)], c[size_t(12 + 3 * k + 2)]});
        }
        EXPECT_LT(aire(bas), 0) << "clockwise from above, " << essai;
        EXPECT_NEAR(std::fabs(aire(bas)), std::fabs(aire(p)), 1e-6) << essai;
        const auto& picked = h > 0 ? bas : haut;
        for (int j = 0; j < 3; j++) EXPECT_NEAR(picked[0][size_t(j)], p[0][size_t(j)], 1e-9) << "starts at the first point";
        for (int k = 0; k < 4; k++) EXPECT_NEAR(haut[size_t(k)][2] - bas[size_t(k)][2], std::fabs(h), 1e-9) << essai;
    }
    // A fourth point 100 above the plane is projected onto it; a flat block; refusals.
    struct Cas {
        std::vector<std::array<double, 3>> p;
        double h;
        int r;
    } const table[] = {
        {{{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {0, 3000, 100}}, 200, 0},
        {{{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {0, 3000, 0}}, 0, 0},
        {{{0, 0, 0}, {4000, 0, 0}, {1000, 1000, 0}, {0, 3000, 0}}, 200, 362},
        {{{0, 0, 0}, {2000, 0, 0}, {4000, 0, 0}, {0, 3000, 0}}, 200, 41},
    };
    for (const Cas& c : table) {
        int n = -1;
        EXPECT_EQ(ecrit(c.p, c.h, &n), c.r);
        if (c.r) {
            EXPECT_FALSE(l_exis(n));
            continue;
        }
        const Coins k = coins(n);
        for (int i = 0; i < 4; i++) {
            EXPECT_NEAR(k[size_t(3 * i + 2)], 0, 1e-9) << "projected onto the plane";
            EXPECT_NEAR(k[size_t(12 + 3 * i + 2)], c.h, 1e-9);
        }
    }
}

// The four points picked on point elements follow them at the replay; a state load and its
// write-back leave the record as it was.
TEST_F(BlockCreation, FourPointsBlockFollowsItsPoints)
{
    const double xy[4][2] = {{0, 0}, {0, 3000}, {4000, 3000}, {4000, 0}};
    int pts[4];
    TRIPLET t[4];
    for (int i = 0; i < 4; i++) {
        pts[i] = element(1, {xy[i][0], xy[i][1], 0});
        init_triplet(&t[i]);
        t[i].p0 = pts[i], t[i].m0 = 1;
        t[i].p1 = MAXELT_gen;
    }
    int n = MAXELT_gen;
    ASSERT_EQ(ecrit_bloc_4_pointsgeom(1, 0, 3, 0, 0, 2, 0, 0, t[0], t[1], t[2], t[3], 250, &n), 0);
    ASSERT_EQ(exec_bloc_4_pointsgeom(721, n), 0);
    EXPECT_EQ(ensemble(coins(n)), ensemble(boite_axes(0, 4000, 0, 3000, 0, 250)));
    coords(pts[2], {5000, 3500, 0});
    coords(pts[3], {5000, 0, 0});
    ASSERT_EQ(exec_bloc_4_pointsgeom(721, n), 0);
    const Coins c = coins(n);
    EXPECT_NEAR(c[3 * 2], 5000, 1e-9);
    EXPECT_NEAR(c[3 * 2 + 1], 3500, 1e-9);
    const std::string avant = etat();
    rstate[RS_HAUTEUR_BLOC_DEPART] = 0;
    EXPECT_NE(affecte_state_bloc_4_points(n), 0);
    EXPECT_EQ(rstate[RS_HAUTEUR_BLOC_DEPART], 250);
    EXPECT_NE(reinjecte_state_bloc_4_points(n), 0);
    EXPECT_EQ(etat(), avant);
    EXPECT_EQ(exec_bloc_4_pointsgeom(721, 0), 119);
}

// Two centred walls of width 200 and height 2500 drawn as a chain with the automatic join: their
// L join makes two join elements whose footprints (shoelace of the bottom corners) times the
// height, and Open CASCADE's volumes of their solids, sum to w (L1 + L2) h, the sources deleted; the footprints do not overlap (their
// areas add up to the area of the L's outline).
TEST_F(BlockCreation, AutomaticLJoinOfAChain)
{
    istate[IS_ENTREE_SPLINE] = 0;
    istate[IS_CHOIX_224_226] = 2;
    bstate[BS_JOINT_AUTO_BLOC] = 1;
    std::vector<double> p = {0, 0, 0, 4000, 0, 0, 4000, 3000, 0};
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(creation_bloc_chaine(701, 3, p.data()), 0);
    ASSERT_EQ(dernier_elt(), premier + 3) << "two blocks and two join elements";
    EXPECT_FALSE(valid_elt(premier));
    EXPECT_FALSE(valid_elt(premier + 1));
    double total = 0;
    std::vector<std::vector<std::array<double, 3>>> pieds;
    for (int e : {premier + 2, premier + 3}) {
        ASSERT_TRUE(valid_elt(e));
        ASSERT_TRUE(l_exis(e));
        int code = 0;
        l_ent_his(1, &code, e);
        EXPECT_EQ(code, 704);
        const Coins c = coins(e);
        std::vector<std::array<double, 3>> pied;
        for (int k = 0; k < 4; k++) pied.push_back({c[size_t(3 * k)], c[size_t(3 * k + 1)], 0});
        for (int k = 0; k < 4; k++) EXPECT_NEAR(c[size_t(12 + 3 * k + 2)] - c[size_t(3 * k + 2)], 2500, 1e-6);
        total += std::fabs(aire(pied)) * 2500;
        pieds.push_back(pied);
    }
    EXPECT_NEAR(total, 200.0 * (4000 + 3000) * 2500, 1e-3);
    // The same through Open CASCADE's solids of the two join elements' corners.
    const double occt = getest::volume_occt(coins(premier + 2).data()) + getest::volume_occt(coins(premier + 3).data());
    EXPECT_NEAR(occt, 200.0 * (4000 + 3000) * 2500, 1e-3);
    // Every corner lies in the L's outline: x from 0 to 4100, y from -100 to 3000, not in the
    // inner notch beyond x 3900 and y 100 both.
    for (const auto& pied : pieds)
        for (const auto& q : pied) {
            EXPECT_GE(q[0], -1e-6);
            EXPECT_LE(q[0], 4100 + 1e-6);
            EXPECT_GE(q[1], -100 - 1e-6);
            EXPECT_LE(q[1], 3000 + 1e-6);
            EXPECT_FALSE(q[0] < 3900 - 1e-6 && q[1] > 100 + 1e-6);
        }
    // Re-executing the join elements in order gives the same corners.
    const Coins a = coins(premier + 2), b = coins(premier + 3);
    ASSERT_EQ(exec_raclgeom(704, premier + 2), 0);
    ASSERT_EQ(exec_raclgeom(704, premier + 3), 0);
    proche(coins(premier + 2), a, "first join");
    proche(coins(premier + 3), b, "second join");
}

// A T join of a stem running from y 1000 towards a centred master wall along x: the stem ends on
// the master's face at y 100 (stem volume w d h); in a full table the join fails with 6 and the
// piece is left as it was, compared whole; joining a block to itself is refused.
TEST_F(BlockCreation, TJoinAndItsFailures)
{
    istate[IS_CHOIX_224_226] = 2;
    int maitre = -1, tige = -1;
    ASSERT_EQ(bloc(0, 0, 4000, 0, &maitre), 0);
    ASSERT_EQ(bloc(2000, 1000, 2000, 500, &tige), 0);
    const std::string avant = etat();
    EXPECT_EQ(avec_place(0, [&] {
                  return appel_executable_ractgeom(0, 0, 705, tige, encode_modificateur_bloc(3, 8, 4), maitre,
                                                   encode_modificateur_bloc(1, 4, 0), -2, 0);
              }),
              6);
    EXPECT_EQ(etat(), avant);
    EXPECT_NE(appel_executable_ractgeom(0, 0, 705, tige, 0, tige, 0, -2, 0), 0);
    EXPECT_EQ(etat(), avant);

    ASSERT_EQ(appel_executable_ractgeom(0, 0, 705, tige, encode_modificateur_bloc(3, 8, 4), maitre,
                                        encode_modificateur_bloc(1, 4, 0), -2, 0),
              0);
    const int j = dernier_elt();
    EXPECT_FALSE(valid_elt(tige));
    EXPECT_TRUE(valid_elt(maitre));
    const Coins c = coins(j);
    std::vector<std::array<double, 3>> pied;
    double ymin = 1e9;
    for (int k = 0; k < 4; k++) {
        pied.push_back({c[size_t(3 * k)], c[size_t(3 * k + 1)], 0});
        ymin = std::min(ymin, c[size_t(3 * k + 1)]);
    }
    EXPECT_NEAR(ymin, 100, 1e-6);
    EXPECT_NEAR(std::fabs(aire(pied)) * 2500, 200.0 * 900 * 2500, 1e-3);
}

// An L join whose second join element finds no room: the first join element is deleted and the
// block its replay had deleted is taken back; the piece compared whole.
TEST_F(BlockCreation, LJoinTakenBackWhenItsSecondHalfFails)
{
    istate[IS_CHOIX_224_226] = 2;
    int a = -1, b = -1;
    ASSERT_EQ(bloc(0, 0, 4000, 0, &a), 0);
    ASSERT_EQ(bloc(4000, 0, 4000, 3000, &b), 0);
    const std::string avant = etat();
    EXPECT_EQ(avec_place(1, [&] {
                  return appel_executable_raclgeom(0, 0, 703, a, encode_modificateur_bloc(3, 8, 4),
                                                   encode_modificateur_bloc(2, 9, 4), b, 0, 0, 0, 0, 1, 0);
              }),
              6);
    EXPECT_EQ(etat(), avant);
    EXPECT_TRUE(valid_elt(a));
    EXPECT_TRUE(valid_elt(b));
}

// Breaks at a point: a wall cut in its middle gives two halves whose volumes sum to the wall's,
// each with its cut face hidden and the wall deleted; a point beyond the end gives one half
// lengthened to it, all faces shown, and one that does not exist; a wall of three linked layers
// gives six halves in two chains.
TEST_F(BlockCreation, BreaksAtAPoint)
{
    auto volume = [](int e) {
        const Coins c = coins(e);
        std::vector<std::array<double, 3>> pied;
        for (int k = 0; k < 4; k++) pied.push_back({c[size_t(3 * k)], c[size_t(3 * k + 1)], 0});
        return std::fabs(aire(pied)) * (c[14] - c[2]);
    };
    auto point = [](double x, double y) {
        TRIPLET t;
        init_triplet(&t);
        t.p0 = t.p1 = MAXELT_gen;
        t.pt[0] = x, t.pt[1] = y;
        return t;
    };
    auto faces_cachees = [](int e) {
        int nb = 0, n = 0;
        unsigned char* bits = nullptr;
        lit_adr_bits_faces_matiere_bloc(&nb, &bits, e);
        for (int k = 0; k < nb; k++) n += bits[k] == 0;
        return n;
    };
    int b = -1;
    ASSERT_EQ(bloc(0, 0, 4000, 0, &b), 0);
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(appel_executable_casseblocgeom(0, 0, 707, 707, b, encode_modificateur_bloc(3, 8, 0), point(1500, 0), 0), 0);
    ASSERT_EQ(dernier_elt(), premier + 1);
    EXPECT_FALSE(valid_elt(b));
    EXPECT_NEAR(volume(premier) + volume(premier + 1), 200.0 * 4000 * 2500, 1e-3);
    EXPECT_NEAR(std::min(volume(premier), volume(premier + 1)), 200.0 * 1500 * 2500, 1e-3);
    EXPECT_EQ(faces_cachees(premier), 1);
    EXPECT_EQ(faces_cachees(premier + 1), 1);

    int c = -1;
    ASSERT_EQ(bloc(0, 1000, 4000, 1000, &c), 0);
    const int p2 = dernier_elt() + 1;
    ASSERT_EQ(appel_executable_casseblocgeom(0, 0, 707, 707, c, encode_modificateur_bloc(3, 8, 0), point(5000, 1000), 0), 0);
    ASSERT_EQ(dernier_elt(), p2 + 1);
    const int existe = l_exis(p2) ? p2 : p2 + 1, absente = existe == p2 ? p2 + 1 : p2;
    EXPECT_FALSE(l_exis(absente));
    EXPECT_NEAR(volume(existe), 200.0 * 5000 * 2500, 1e-3);
    EXPECT_EQ(faces_cachees(existe), 0);

    // Three layers side by side, linked into one wall.
    int l[3];
    for (int k = 0; k < 3; k++) ASSERT_EQ(bloc(0, 3000 + 200 * k, 4000, 3000 + 200 * k, &l[k]), 0);
    for (int k = 0; k < 3; k++) e_lien(l[k], k ? l[k - 1] : 0, k < 2 ? l[k + 1] : 0);
    const int p3 = dernier_elt() + 1;
    ASSERT_EQ(appel_executable_casseblocgeom(0, 0, 707, 707, l[1], encode_modificateur_bloc(3, 8, 0), point(2000, 3000), 0), 0);
    ASSERT_EQ(dernier_elt(), p3 + 5);
    for (int k : {0, 1}) {
        EXPECT_EQ(std::abs(pre_lie(p3 + k + 4)), p3 + k);
        EXPECT_EQ(l_liesu(p3 + k), p3 + k + 2);
    }
    for (int k = 0; k < 3; k++) EXPECT_FALSE(valid_elt(l[k]));
}

// A break whose second half finds no room leaves the piece as it was, compared whole.
TEST_F(BlockCreation, BreakInAFullTable)
{
    int b = -1;
    ASSERT_EQ(bloc(0, 0, 4000, 0, &b), 0);
    const std::string avant = etat();
    TRIPLET t;
    init_triplet(&t);
    t.p0 = t.p1 = MAXELT_gen;
    t.pt[0] = 2000;
    EXPECT_EQ(avec_place(1, [&] {
                  return appel_executable_casseblocgeom(0, 0, 707, 707, b, encode_modificateur_bloc(3, 8, 0), t, 0);
              }),
              6);
    EXPECT_EQ(etat(), avant);
}

// A break on the face of a cutting block standing across the wall at x 1500 (kind 710): halves of
// 1500 and 2500; re-executed after the cutting block moved to x 1000, the halves follow.
TEST_F(BlockCreation, BreakOnACuttingBlocksFace)
{
    int b = -1, coupe = -1;
    ASSERT_EQ(bloc(0, 0, 4000, 0, &b), 0);
    ASSERT_EQ(bloc(1500, -500, 1500, 500, &coupe), 0);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = coupe, t.m0 = encode_modificateur_bloc(0, 0, 0);
    t.p1 = MAXELT_gen;
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(appel_executable_casseblocgeom(0, 0, 723, 710, b, encode_modificateur_bloc(3, 8, 0), t, 0), 0);
    auto longueurs = [&] {
        std::vector<double> l;
        for (int e : {premier, premier + 1}) {
            const Coins c = coins(e);
            double lo = 1e9, hi = -1e9;
            for (int k = 0; k < 8; k++) lo = std::min(lo, c[size_t(3 * k)]), hi = std::max(hi, c[size_t(3 * k)]);
            l.push_back(hi - lo);
        }
        std::sort(l.begin(), l.end());
        return l;
    };
    EXPECT_NEAR(longueurs()[0], 1500, 1e-6);
    EXPECT_NEAR(longueurs()[1], 2500, 1e-6);
    for (int k : {0, 1}) {
        TRIPLET s;
        l_tri_his(k, &s, coupe);
        s.pt[0] = 1000;
        e_tri_his(k, s, coupe);
    }
    ASSERT_EQ(exec_blocgeom(702, coupe), 0);
    ASSERT_EQ(exec_casseblocgeom(708, premier), 0);
    ASSERT_EQ(exec_casseblocgeom(708, premier + 1), 0);
    EXPECT_NEAR(longueurs()[0], 1000, 1e-6);
    EXPECT_NEAR(longueurs()[1], 3000, 1e-6);
}

// An L-joined chain re-executed in element order after its corner moved gives the corners of
// the same chain drawn fresh through the moved corner.
TEST_F(BlockCreation, JoinsFollowAMovedWall)
{
    istate[IS_ENTREE_SPLINE] = 0;
    istate[IS_CHOIX_224_226] = 2;
    bstate[BS_JOINT_AUTO_BLOC] = 1;
    std::vector<double> p = {0, 0, 0, 4000, 0, 0, 4000, 3000, 0};
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(creation_bloc_chaine(701, 3, p.data()), 0);
    ASSERT_EQ(dernier_elt(), premier + 3);
    // The corner moves to (4500, 500): the first wall's end and the second one's start.
    TRIPLET t;
    l_tri_his(1, &t, premier);
    t.pt[0] = 4500, t.pt[1] = 500;
    e_tri_his(1, t, premier);
    l_tri_his(0, &t, premier + 1);
    const bool reference = t.p0 >= 0 && t.p0 < MAXELT_gen;
    if (!reference) {
        t.pt[0] = 4500, t.pt[1] = 500;
        e_tri_his(0, t, premier + 1);
    }
    for (int e = premier; e <= premier + 3; e++) {
        int code = 0;
        l_ent_his(1, &code, e);
        ASSERT_EQ(exec_fonction(code, e), 0) << e;
    }
    std::vector<double> q = {0, 0, 0, 4500, 500, 0, 4000, 3000, 0};
    const int frais = dernier_elt() + 1;
    ASSERT_EQ(creation_bloc_chaine(701, 3, q.data()), 0);
    ASSERT_EQ(dernier_elt(), frais + 3);
    proche(coins(premier + 2), coins(frais + 2), "first join");
    proche(coins(premier + 3), coins(frais + 3), "second join");
}

// Two walls of three linked layers joined in an L: six join elements, each wall's three relinked
// in the order of its old chain, one undo action from the first of them; the layers deleted.
TEST_F(BlockCreation, LayeredWallsJoinedInAnL)
{
    int a[3], b[3];
    for (int k = 0; k < 3; k++) ASSERT_EQ(bloc(0, 200.0 * k, 4000, 200.0 * k, &a[k]), 0);
    for (int k = 0; k < 3; k++) ASSERT_EQ(bloc(4600 - 200.0 * k, 0, 4600 - 200.0 * k, 3000, &b[k]), 0);
    for (int k = 0; k < 3; k++) {
        e_lien(a[k], k ? a[k - 1] : 0, k < 2 ? a[k + 1] : 0);
        e_lien(b[k], k ? b[k - 1] : 0, k < 2 ? b[k + 1] : 0);
    }
    nofo_dmoins = noel_dmoins = 0;
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(appel_executable_raclgeom(0, 0, 703, a[1], encode_modificateur_bloc(3, 8, 0),
                                        encode_modificateur_bloc(2, 9, 0), b[1], 0, 0, 0, 0, 1, 1),
              0);
    ASSERT_EQ(dernier_elt(), premier + 5);
    for (int k = 0; k < 3; k++) {
        EXPECT_FALSE(valid_elt(a[k])) << k;
        EXPECT_FALSE(valid_elt(b[k])) << k;
        int source = 0;
        l_pnt_his(0, &source, premier + k);
        EXPECT_EQ(std::abs(source), a[k]) << "in the old chain's order";
        l_pnt_his(0, &source, premier + 3 + k);
        EXPECT_EQ(std::abs(source), b[k]);
    }
    for (int w : {0, 3}) {
        EXPECT_EQ(std::abs(pre_lie(premier + w + 2)), premier + w);
        EXPECT_EQ(l_liesu(premier + w), premier + w + 1);
        EXPECT_EQ(l_liesu(premier + w + 1), premier + w + 2);
    }
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, premier);
    // The two walls' outline, 4600 x 600 and 600 x 2400 beyond it, tiled.
    EXPECT_NEAR(sans_recouvrement(blocs_depuis(premier)), 4600.0 * 600 + 600.0 * 2400, 1e-3);
}

// A stem of five linked layers whose third is the strongest, T joined onto a master of three
// layers: the master cut at the stem's outer sides, the third layer run on to the master's
// strongest (the one farthest from the stem) through the two crossed layers, cut away under it,
// and the other stem layers joined to what is left of them; the stem's elements form one chain
// in the order of its layers, J's blie flag cleared.
TEST_F(BlockCreation, GroupTJoinOfLayeredWalls)
{
    int m[3], t[5];
    ASSERT_TRUE(murs_en_t(m, t));
    const int premier = dernier_elt() + 1;
    nofo_dmoins = noel_dmoins = 0;
    ASSERT_EQ(appel_executable_ractgeom(0, 0, 705, t[0], encode_modificateur_bloc(3, 8, 4), m[0],
                                        encode_modificateur_bloc(1, 4, 0), -2, 1),
              0);
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, premier);
    for (int k = 0; k < 5; k++) EXPECT_FALSE(valid_elt(t[k])) << k;
    for (int k = 0; k < 3; k++) EXPECT_FALSE(valid_elt(m[k])) << k;

    const std::vector<int> blocs = blocs_depuis(premier);
    int J = MAXELT_gen;
    std::vector<int> coupes;
    for (int e : blocs) {
        if (source(e) == t[2] && genre(e) == 705) J = e;
        if (genre(e) == 710) coupes.push_back(e);
    }
    ASSERT_LT(J, MAXELT_gen);
    // The master's pieces left whole (the outer pieces of its three layers and the strongest
    // layer's middle) and J tile 5000 x 600 and J's 200 x 1900; J crosses no other block.
    coupes.push_back(J);
    EXPECT_EQ(coupes.size(), 8u);
    EXPECT_NEAR(sans_recouvrement(coupes), 5000.0 * 600 + 1000 * 200 + 200 * 1900, 1e-3);
    for (int e : blocs) {
        if (e == J) continue;
        EXPECT_NEAR(aire_commune(pied(J), pied(e)), 0, 1e-3) << e;
    }
    // Every block made, the stem layers' corners with the crossed layers' short pieces included,
    // tiles the two walls' outline: 6000 x 600 and the stem's 1000 x 1500 beyond it.
    EXPECT_NEAR(sans_recouvrement(blocs), 6000.0 * 600 + 1000.0 * 1500, 1e-3);
    double ymin = 1e9, ymax = -1e9;
    for (const auto& p : pied(J)) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]);
    EXPECT_NEAR(ymin, 100, 1e-6) << "J ends on the strongest master layer";
    EXPECT_NEAR(ymax, 2000, 1e-6);

    std::vector<int> sources;
    for (int e = std::abs(pre_lie(J)), pas = 0; e < MAXELT_gen && pas < 20; pas++) {
        sources.push_back(source(e));
        const int n = l_liesu(e);
        if (n <= 0 || n >= MAXELT_gen) break;
        e = n;
    }
    EXPECT_EQ(sources, (std::vector<int>{t[0], t[1], t[2], t[3], t[4]}));
    EXPECT_FALSE(l_blie(J));

    // Re-executed (deleted sources are dropped and the elements renumbered), the breaks and
    // joins give the same blocks, the walls' outline tiled again.
    auto bases = [](const std::vector<int>& v) {
        std::vector<Pied> p;
        for (int e : v) {
            Pied q = pied(e);
            for (auto& c : q) c = {std::round(c[0] * 1e3) / 1e3, std::round(c[1] * 1e3) / 1e3};
            std::rotate(q.begin(), std::min_element(q.begin(), q.end()), q.end());
            p.push_back(q);
        }
        std::sort(p.begin(), p.end());
        return p;
    };
    const std::vector<Pied> faites = bases(blocs);
    ASSERT_EQ(reexec_elt_elt_exec(0, dernier_elt(), -1, -1, -1), 0);
    const std::vector<int> rejouees = blocs_depuis(0);
    EXPECT_EQ(bases(rejouees), faites);
    EXPECT_NEAR(sans_recouvrement(rejouees), 6000.0 * 600 + 1000.0 * 1500, 1e-3);
}

// A stem running beside the master, its edges parallel to the master's face: no cut points (98),
// nothing made and the element number given back as it came, the piece as it was.
TEST_F(BlockCreation, GroupTJoinWithoutCutPoints)
{
    istate[IS_CHOIX_224_226] = 2;
    int m[2], t[2];
    for (int k = 0; k < 2; k++) ASSERT_EQ(bloc(0, 200.0 * k, 6000, 200.0 * k, &m[k]), 0);
    for (int k = 0; k < 2; k++) ASSERT_EQ(bloc(1000, 1000 + 200.0 * k, 3000, 1000 + 200.0 * k, &t[k]), 0);
    for (int k = 0; k < 2; k++) {
        e_lien(m[k], k ? m[k - 1] : 0, k < 1 ? m[k + 1] : 0);
        e_lien(t[k], k ? t[k - 1] : 0, k < 1 ? t[k + 1] : 0);
    }
    TRIPLET c1, c2;
    int sens = -1;
    EXPECT_EQ(determine_casse_ract(1, 0, m[0], t[0], &c1, &c2, &sens), 98);
    const std::string avant = etat() + liens();
    int noelt = 12345;
    EXPECT_EQ(appel_executable_ractgeom_groupe(705, 0, t[0], 300, m[0], 100, &noelt), 98);
    EXPECT_EQ(noelt, 12345);
    EXPECT_EQ(etat() + liens(), avant);
}

// The group T join stopped by a full table at every step it can be: once what it made is
// deleted, as its caller does, the piece and both walls' chains are as they were.
TEST_F(BlockCreation, GroupTJoinTakenBackAtEveryStep)
{
    int m[3], t[5];
    ASSERT_TRUE(murs_en_t(m, t));
    const int e1 = recode_modificateur_bloc_suivant_cas(determine_face_travail(1, 0, t[0]), encode_modificateur_bloc(3, 8, 4));
    const int e2 = recode_modificateur_bloc_suivant_cas(determine_face_travail(0, 0, m[0]), encode_modificateur_bloc(1, 4, 0));
    const std::string avant = etat() + liens();
    // Deleted elements keep their numbers: every third room count keeps the piece within its table.
    int echecs = 0, r = 1;
    for (int place = 0; place < 40 && r; place += 3) {
        int noelt = MAXELT_gen;
        r = avec_place(place, [&] { return appel_executable_ractgeom_groupe(705, 0, t[0], e1, m[0], e2, &noelt); });
        if (!r) break;
        echecs++;
        if (noelt < MAXELT_gen) supprime_crees_geo(noelt);
        ASSERT_EQ(etat() + liens(), avant) << "room for " << place;
    }
    EXPECT_EQ(r, 0) << "with room enough it joins";
    EXPECT_GE(echecs, 9);
}
