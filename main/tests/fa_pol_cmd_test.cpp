// The polyhedron-from-surface command in process on the shared X server and a real database:
// the tolerance typed into the message band (one below the tolerance of the model asked again),
// one polyhedron per selected surface and the undo of the whole run; a surface that cannot be read in the middle of a selection takes the run back, the
// piece as it was.
#include "ge_dialogue.h"

#include "ba_ord.h"
#include "bd_elr.h"
#include "bd_pla.h"
#include "fa_pol.h"
#include "tk.h"

namespace {

using getest::erreur;
using getest::frappe;

constexpr int CODE = 20251;

class PolyedreCommande : public getest::Dialogue {
protected:
    // A surface element of nbcu graph patches of 4 x 4 Bezier poles over (x0 + 10 i, y0) +
    // [0, 10]^2; patch mauvais is left unwritten (unreadable).
    int surface(double x0, double y0, int nbcu = 1, int mauvais = -1)
    {
        const int n = element(110, {x0, y0, 0});
        EXPECT_TRUE(cre_sur(n));
        SURF s;
        init_surface(&s);
        s.nbcu = nbcu, s.nbcv = 1, s.cas = 1, s.nb = 4, s.nbu = s.nbv = 1;
        EXPECT_EQ(e_struct_surface(&s, n), 1);
        for (int i = 0; i < nbcu; i++) {
            if (i == mauvais)
                continue;
            CARREAU c;
            init_carreau(&c);
            c.cas = 1, c.nbpu = c.nbpv = 4, c.nb = 4, c.nbu = c.nbv = 1;
            EXPECT_EQ(alloue_adpts_car(4, 4, 0, &c.adrpts), 1);
            for (int b = 0; b < 4; b++)
                for (int a = 0; a < 4; a++) {
                    double* p = c.adrpts + 3 * (4 * b + a);
                    p[0] = x0 + 10 * i + 10 * a / 3.0, p[1] = y0 + 10 * b / 3.0;
                    p[2] = 3.0 * ((a == 1 || a == 2) && (b == 1 || b == 2));
                }
            EXPECT_EQ(e_carreau_surface(&c, 0, i, n), 1);
        }
        return n;
    }
    static std::vector<int> valides()
    {
        std::vector<int> v;
        for (int e = 0; !fin_elt(e); e++)
            if (valid_elt(e))
                v.push_back(e);
        return v;
    }
    int commande(const std::vector<getest::Geste>& gestes)
    {
        return dialogue([] { return cree_surf_2polyedre(CODE, 0); }, gestes);
    }
};

// Two surfaces (one of two patches) and a segment selected; a value below the tolerance of the
// model is asked again, 0.5 is taken: one polyhedron per surface, over all of its patches, the
// segment skipped; the undo of the run takes both away and leaves the piece file as it was
// before the command.
TEST_F(PolyedreCommande, TypedToleranceAndUndoOfTheRun)
{
    const int a = surface(0, 0), b = surface(40, 0, 2);
    const int l = segment(0, 0, 0, 50, 50, 0);
    const std::vector<int> avant = valides();
    const std::string piece = state();
    for (int e : {a, b, l})
        e_manip(e);
    const int dernier = dernier_elt();
    const int r = commande({frappe("1e-9"), frappe("0.5")});
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(largeurs_.empty()) << "refused values ask again without a message";
    ASSERT_EQ(dernier_elt(), dernier + 2);
    const struct {
        int source;
        double xmin, xmax;
    } attendu[] = {{a, 0, 10}, {b, 40, 60}};
    for (int i = 0; i < 2; i++) {
        const int e = dernier + 1 + i;
        EXPECT_EQ(l_type(e), 80);
        EXPECT_EQ(l_exis(e), 1);
        const getest::Record h = getest::record(e);
        ASSERT_EQ(h.ent.size(), 3u);
        EXPECT_EQ(h.ent, (std::vector<int>{CODE, 20217, 1}));
        ASSERT_EQ(h.tri.size(), 1u);
        EXPECT_EQ(h.tri[0].p0, attendu[i].source);
        EXPECT_EQ(h.tri[0].pt[0], 0.5);
        int nv = 0;
        void* v = nullptr;
        l_adrpol(0, &nv, &v, e);
        ASSERT_GT(nv, 3);
        double xmin = 1e9, xmax = -1e9;
        for (int k = 0; k < nv; k++)
            xmin = std::min(xmin, static_cast<double*>(v)[3 * k]), xmax = std::max(xmax, static_cast<double*>(v)[3 * k]);
        EXPECT_NEAR(xmin, attendu[i].xmin, 1e-9);
        EXPECT_NEAR(xmax, attendu[i].xmax, 1e-9);
    }
    for (int e : {a, b, l})
        EXPECT_FALSE(l_manip(e)) << "the selection is cleared";
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, dernier + 1);
    traite_dmoins(36, 0);
    EXPECT_EQ(valides(), avant) << "the undo takes both polyhedra away";
    EXPECT_TRUE(state() == piece) << "the piece as it was";
}

// The second of three selected surfaces cannot be read: message 325, the polyhedron of the
// first taken back, the third not made, the piece file byte for byte as before once compacted,
// no undo recorded.
TEST_F(PolyedreCommande, UnreadableSurfaceTakesTheRunBack)
{
    const int a = surface(0, 0), b = surface(40, 0, 2, 1), c = surface(80, 0);
    const std::string piece = state();
    for (int e : {a, b, c})
        e_manip(e);
    const std::vector<int> avant = valides();
    const int r = commande({frappe("0.5"), erreur()});
    EXPECT_EQ(valides(), avant) << "the new elements deleted";
    EXPECT_EQ(r, 0);
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue("The surface of this element cannot be read"));
    // Deleted elements keep their places until the piece is compacted, as undo does.
    compact(0);
    EXPECT_TRUE(state() == piece) << "the piece as it was";
    EXPECT_EQ(nofo_dmoins, 0) << "nothing to undo";
    for (int e : {a, b, c})
        EXPECT_FALSE(l_manip(e));
}

// Nothing selected: 500, the command's code kept for the selection, the piece unchanged.
TEST_F(PolyedreCommande, WithoutSelectionAsksForOne)
{
    surface(0, 0);
    const std::string piece = state();
    EXPECT_EQ(cree_surf_2polyedre(CODE, 0), 500);
    EXPECT_EQ(nofo_select, CODE);
    nofo_select = 0;
    EXPECT_TRUE(state() == piece);
}

}  // namespace
