// The block and opening pickers on the screen. The block services they call have no geometry
// yet, so this program's own definitions stand in for them (the executable's names come first)
// while a test arms them: each records its arguments and answers what the test says; unarmed,
// they hand the call to the library's body.
#include "mi_travail.h"

#include <dlfcn.h>

#include <cmath>
#include <cstring>

#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "ge_blo.h"
#include "gr_gfx.h"
#include "gr_uti.h"

namespace {

// What the stand-ins answer and what they were given.
struct Blocs {
    bool arme = false;
    int sous_curseur = 0, modif = 0;  // the pre-highlighted element and its modifier
    bool arete = true;                // an edge point exists
    double point_arete[3] = {0, 0, 0};
    double bout1[3] = {0, 0, 0}, bout2[3] = {0, 0, 0};  // the edge's ends
    int ouverture = 1;                                  // the opening's answer
    double coins[24] = {};
    bool deformation = true, deforme = true;
    double saisi[3] = {0, 0, 0};  // the point the modifier names
    // The arguments of the last opening computation.
    int type = -9, mode = -9, flag = -9, cote = -9, elt = -9, mod = -9;
    double d[4] = {0, 0, 0, 0}, ratio = -9, point[3] = {0, 0, 0};
    int appels_ouverture = 0;
};
Blocs blocs;

template <class F>
F suivant(const char* nom)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nom));
}

// The corners of the box [x0, x1] x [y0, y1] x [0, 10] in the block corner order.
void boite(double x0, double y0, double x1, double y1, double* c)
{
    for (int i = 0; i < 8; i++) {
        c[3 * i] = i < 4 ? x0 : x1;
        c[3 * i + 1] = i % 4 < 2 ? y0 : y1;
        c[3 * i + 2] = i % 2 ? 10 : 0;
    }
}

}  // namespace

int get_element0_mire(int* modifier)
{
    if (!blocs.arme) return suivant<int (*)(int*)>("get_element0_mire")(modifier);
    *modifier = blocs.modif;
    return blocs.sous_curseur;
}

int determine_pt_sur_arete(int a, int bloc, int modificateur, int cote, double* point)
{
    if (!blocs.arme)
        return suivant<int (*)(int, int, int, int, double*)>("determine_pt_sur_arete")(a, bloc, modificateur, cote,
                                                                                      point);
    if (!blocs.arete) return 0;
    std::memcpy(point, blocs.point_arete, sizeof blocs.point_arete);
    return 1;
}

int lit_points_arete(int n, int edge, double* start, double* end)
{
    if (!blocs.arme) return suivant<int (*)(int, int, double*, double*)>("lit_points_arete")(n, edge, start, end);
    std::memcpy(start, blocs.bout1, sizeof blocs.bout1);
    std::memcpy(end, blocs.bout2, sizeof blocs.bout2);
    return 1;
}

int calcule_ouverture_complete(int type, int mode, int flag, double d1, double d2, double d3, int side, double ratio,
                               double d4, double* point, int elt, int mod, double* corners)
{
    if (!blocs.arme)
        return suivant<int (*)(int, int, int, double, double, double, int, double, double, double*, int, int, double*)>(
            "calcule_ouverture_complete")(type, mode, flag, d1, d2, d3, side, ratio, d4, point, elt, mod, corners);
    blocs.type = type, blocs.mode = mode, blocs.flag = flag, blocs.cote = side;
    blocs.d[0] = d1, blocs.d[1] = d2, blocs.d[2] = d3, blocs.d[3] = d4;
    blocs.ratio = ratio, blocs.elt = elt, blocs.mod = mod;
    std::memcpy(blocs.point, point, sizeof blocs.point);
    blocs.appels_ouverture++;
    if (blocs.ouverture) std::memcpy(corners, blocs.coins, sizeof blocs.coins);
    return blocs.ouverture;
}

int carac_deformation_bloc(int fen, int elt, int mod, double* in, double* out)
{
    if (!blocs.arme)
        return suivant<int (*)(int, int, int, double*, double*)>("carac_deformation_bloc")(fen, elt, mod, in, out);
    if (!blocs.deformation) return 0;
    const double curseur[2] = {in[0], in[1]};
    std::memcpy(out, blocs.saisi, sizeof blocs.saisi);
    out[3] = curseur[0], out[4] = curseur[1], out[5] = 0;
    return 1;
}

int calcule_bloc_deforme(int elt, int mod, double* pts, double* corners)
{
    if (!blocs.arme)
        return suivant<int (*)(int, int, double*, double*)>("calcule_bloc_deforme")(elt, mod, pts, corners);
    if (!blocs.deforme) return 0;
    boite(std::min(pts[0], pts[3]), std::min(pts[1], pts[4]), std::max(pts[0], pts[3]), std::max(pts[1], pts[4]),
          corners);
    return 1;
}

namespace {

class BlocsOuvertures : public mitest::Travail {
protected:
    void SetUp() override
    {
        Travail::SetUp();
        if (HasFatalFailure()) return;
        blocs = Blocs{};
        blocs.arme = true;
        bloc_ = element(200, {100, 120, 0, 200, 120, 0});
        blocs.sous_curseur = bloc_, blocs.modif = 215;
        blocs.point_arete[0] = 150, blocs.point_arete[1] = 120;
        blocs.bout1[0] = 100, blocs.bout1[1] = 120, blocs.bout2[0] = 200, blocs.bout2[1] = 120;
        boite(140, 110, 160, 130, blocs.coins);
        istate[IS_MODF_OUVERTURE] = 2, istate[IS_GENRE_OUVERTURE] = 2, istate[IS_JUSTIFICATION_OUVERTURE] = 1;
        rstate[RS_HAUTEUR_DESSUS_OUVERTURE] = 11, rstate[RS_HAUTEUR_SOUS_OUVERTURE] = 12, rstate[RS_BLOC_CADRE_LONGUEUR] = 14, rstate[RS_POURCENT_OUVERTURE] = 25, rstate[RS_DISTANCE_OUVERTURE] = 17;
    }
    void TearDown() override
    {
        blocs.arme = false;
        Travail::TearDown();
    }
    static PARAM_MIRE bloc(int t, std::vector<double> e1 = {}, std::vector<double> e2 = {})
    {
        PARAM_MIRE m;
        init_param_mire(&m);
        m.t = t;
        std::copy(e1.begin(), e1.end(), m.e1);
        std::copy(e2.begin(), e2.end(), m.e2);
        return m;
    }
    int bloc_ = 0;
};

// 211: the opening on the edge of the block under the cursor, placed by the positioning mode;
// the point written back is the edge point, snapped.
TEST_F(BlocsOuvertures, OpeningOnTheEdgeUnderTheCursor)
{
    const struct {
        int g, mode, flag;
        double ratio;
    } cas[] = {{2, 0, 0, 0.25}, {3, 1, 0, 0.5}, {4, 2, 0, 0.25}, {5, 0, 1, 0.25}, {7, 0, 1, 0.25}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.g);
        istate[IS_GENRE_OUVERTURE] = c.g;
        attend(bloc(211));
        dans_boite(joue(153, 127), attendue(140, 110, 160, 130), 2);
        EXPECT_EQ(blocs.type, 1);
        EXPECT_EQ(blocs.mode, c.mode);
        EXPECT_EQ(blocs.flag, c.flag);
        EXPECT_EQ(blocs.cote, 1);
        EXPECT_DOUBLE_EQ(blocs.ratio, c.ratio);
        EXPECT_EQ(blocs.d[0], 12);
        EXPECT_EQ(blocs.d[1], 11);
        EXPECT_EQ(blocs.d[2], 14);
        EXPECT_EQ(blocs.d[3], 17);
        EXPECT_EQ(blocs.elt, bloc_);
        EXPECT_EQ(blocs.mod, 215);
        EXPECT_EQ(blocs.point[0], 150);
    }
    // With the grid, the edge point is written back whatever the cursor's place beside it.
    bstate[BS_GRILLE] = 1;
    rstate[RS_PAS_GRILLE_1] = rstate[RS_PAS_GRILLE_2] = 10;
    attend(bloc(211));
    const auto [X, Y] = user(appel(153, 127));
    EXPECT_NEAR(X, 150, 1e-6);
    EXPECT_NEAR(Y, 120, 1e-6);
    appel(153, 127);
}

// 211 where no opening can be drawn: over another element only the snapped cursor; no edge
// point: nothing at all; a refused opening: the edge point without a figure.
TEST_F(BlocsOuvertures, OpeningRefusals)
{
    bstate[BS_GRILLE] = 1;
    rstate[RS_PAS_GRILLE_1] = rstate[RS_PAS_GRILLE_2] = 10;
    const auto avant = grab(fen_);
    const int autre = segment(0, 0, 0, 10, 10, 0);
    struct Cas {
        const char* nom;
        int sous_curseur;
        bool arete;
        int ouverture;
        double X, Y;  // -1: the cursor not moved
    } cas[] = {
        {"not a block: the cursor snapped", autre, true, 1, 200, 180},
        {"no edge point: nothing", bloc_, false, 1, -1, -1},
        {"no opening: the edge point", bloc_, true, 0, 150, 120},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        blocs.sous_curseur = c.sous_curseur, blocs.arete = c.arete, blocs.ouverture = c.ouverture;
        attend(bloc(211));
        double x = 0, y = 0;
        pixels(203.4, 177.2, &x, &y);
        const double x0 = x, y0 = y;
        appel_mires(211, &x, &y, fen_);
        EXPECT_TRUE(grab(fen_) == avant);
        if (c.X < 0) {
            EXPECT_EQ(x, x0);
            EXPECT_EQ(y, y0);
        } else {
            const auto [X, Y] = user({x, y});
            EXPECT_NEAR(X, c.X, 1e-6);
            EXPECT_NEAR(Y, c.Y, 1e-6);
        }
    }
}

// 212: the opening of the block 211 remembered, placed by the cursor's projection; the cursor is
// never moved; once that element is no block, only the coordinates.
TEST_F(BlocsOuvertures, OpeningByASecondPoint)
{
    attend(bloc(211));
    joue(153, 127);
    bstate[BS_GRILLE] = 1;
    rstate[RS_PAS_GRILLE_1] = rstate[RS_PAS_GRILLE_2] = 10;
    for (auto [g, mode] : {std::pair{7, 3}, std::pair{2, 0}}) {
        SCOPED_TRACE(g);
        istate[IS_GENRE_OUVERTURE] = g;
        blocs.appels_ouverture = 0;
        attend(bloc(212));
        double x = 0, y = 0;
        pixels(203.4, 177.2, &x, &y);
        const double x0 = x, y0 = y;
        const auto avant = grab(fen_);
        appel_mires(212, &x, &y, fen_);
        const auto d = grab(fen_);
        appel_mires(212, &x, &y, fen_);
        EXPECT_TRUE(grab(fen_) == avant);
        dans_boite(changes(avant, d), attendue(140, 110, 160, 130), 2);
        EXPECT_EQ(x, x0);
        EXPECT_EQ(y, y0);
        EXPECT_EQ(blocs.appels_ouverture, 2);
        EXPECT_EQ(blocs.mode, mode);
        EXPECT_EQ(blocs.flag, 1);
        EXPECT_DOUBLE_EQ(blocs.ratio, 0.25);
        EXPECT_NEAR(blocs.point[0], 203.4, 1e-9);
        EXPECT_NEAR(blocs.point[1], 177.2, 1e-9);
        EXPECT_EQ(blocs.elt, bloc_);
    }
    e_type(2, bloc_);
    blocs.appels_ouverture = 0;
    attend(bloc(212));
    EXPECT_TRUE(joue(203.4, 177.2).vide());
    EXPECT_EQ(blocs.appels_ouverture, 0);
}

// 214: the block with its grabbed point dragged to the cursor and the drag segment; the grid
// origin moves to the grabbed point. Refused: nothing, the origin unchanged.
TEST_F(BlocsOuvertures, DeformationByDragging)
{
    blocs.saisi[0] = 100, blocs.saisi[1] = 100;
    const PARAM_MIRE m = bloc(214, {double(bloc_), 215});
    rstate[RS_ORIGINE_GRILLE_X] = rstate[RS_ORIGINE_GRILLE_Y] = 0;
    attend(m);
    dans_boite(joue(300, 250), attendue(100, 100, 300, 250), 2);
    EXPECT_EQ(rstate[RS_ORIGINE_GRILLE_X], 100);
    EXPECT_EQ(rstate[RS_ORIGINE_GRILLE_Y], 100);
    // The drag segment runs on the box's diagonal.
    attend(m);
    const auto avant = grab(fen_);
    EXPECT_TRUE(allume(avant, dessin(300, 250), 200, 175, 3));
    // Refused or no block: nothing drawn; the refusal leaves the origin.
    rstate[RS_ORIGINE_GRILLE_X] = rstate[RS_ORIGINE_GRILLE_Y] = 7;
    blocs.deformation = false;
    attend(m);
    EXPECT_TRUE(joue(300, 250).vide());
    EXPECT_EQ(rstate[RS_ORIGINE_GRILLE_X], 7);
    blocs.deformation = true, blocs.deforme = false;
    attend(m);
    EXPECT_TRUE(joue(300, 250).vide());
    EXPECT_EQ(rstate[RS_ORIGINE_GRILLE_X], 100);
}

// 224: the same seven primitives wherever the cursor is.
TEST_F(BlocsOuvertures, FourPointBlock)
{
    const PARAM_MIRE m = bloc(224, {100, 100, 0, 300, 100, 0, 300, 300, 0}, {100, 300, 0, 200, 350, 0});
    attend(m);
    const auto avant = grab(fen_);
    const auto d = dessin(50, 50);
    attend(m);
    EXPECT_TRUE(d == dessin(500, 380));
    for (auto [X, Y] : {std::pair{150.0, 325.0}, std::pair{100.0, 200.0}, std::pair{200.0, 300.0},
                        std::pair{300.0, 200.0}, std::pair{200.0, 100.0}})
        EXPECT_TRUE(allume(avant, d, X, Y, 3)) << X << " " << Y;
    attend(m);
    joue(50, 50);
    EXPECT_EQ(lecattribut_tracer_epaisseur(), 0);
}

}  // namespace
