// The marching context: creation, settings, start points, points added to a branch, recorded
// ends, accessors and release; and the radius laws along a chain of branches.
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "su_mtl_test.h"

namespace {

using mtltest::q4;
using mtltest::same;
using mtltest::v3;

// The context the runs create.
t_contexte_isu* run_context(char transpo = 1)
{
    // The first argument sets avec_transpo and must suit the table bound later: 1 goes with
    // liss_table_cree(2), 0 with liss_table_cree(0). Under refused memory the result is null, so
    // callers that exhaust the allocator check it.
    return sui_create(transpo, 1, 12, 0.05, 0.01, 100.0, 0.002, 0.12, 0.3, 0.1, 0.05);
}

// Fixture holding one context and one branch table. Tests may release either early and build
// another, which relies on both release calls clearing the pointer they are given; otherwise
// TearDown would release it twice.
class Context : public mtltest::Engine {
protected:
    void TearDown() override
    {
        // The flag 1 also releases the facet grids attached to the context. StartPointOnTwoFacets
        // depends on this, since it allocates two grids and never frees them itself.
        if (c) sui_detruit(&c, 1);
        if (t) liss_table_detruit(&t);
        mtltest::Engine::TearDown();
    }
    t_contexte_isu* c = nullptr;
    t_liss_table* t = nullptr;
};

TEST_F(Context, CreatedWithTheRunSettings)
{
    c = run_context();
    ASSERT_TRUE(sui_is_a(c));
    // The next five values are not among the arguments of run_context; creation sets them itself.
    EXPECT_EQ(c->coef_recon, 1.1);
    EXPECT_EQ(c->marge_progres, 0.000005);
    EXPECT_EQ(c->marge_itere, 0.00001);
    EXPECT_EQ(c->marge_confirme, -0.00001);
    EXPECT_DOUBLE_EQ(c->seuil_ralentit, 0.003);
    // The single step limit of 100 fills all four fields. No surfaces are loaded here, so no facet
    // size has lowered it.
    EXPECT_EQ(c->pas_max_gen, 100);
    EXPECT_EQ(c->pas_max_gen_ref, 100);
    EXPECT_EQ(c->pas_max[0], 100);
    EXPECT_EQ(c->pas_max[1], 100);
    EXPECT_EQ(c->long_branche_connue, 1.0);
    EXPECT_EQ(c->deg_max, 12);
    EXPECT_EQ(c->err_out, 0.05);
    EXPECT_EQ(c->err_newt, 0.01);
    EXPECT_EQ(c->inter_fleche_max, 0.002);
    EXPECT_EQ(c->marge, 0.1);
    EXPECT_EQ(c->eps_singulier, 0.05);
    EXPECT_TRUE(c->avec_transpo && c->avec_marquage);
    EXPECT_FALSE(c->r_conge || c->r_evolutif || c->r_ellipt);
    for (int i = 0; i < 2; i++)
        for (int k = 0; k < 2; k++) EXPECT_EQ(c->rayon[i][k], 0);
    EXPECT_EQ(c->branche, nullptr);
    EXPECT_EQ(c->amorce, nullptr);
    ASSERT_NE(c->courant, nullptr);
    EXPECT_TRUE(same(c->courant->pos, vzero));
    EXPECT_EQ(sui_giv_stat(c), nullptr);
    EXPECT_EQ(sui_giv_fleche_max(c), 0.002);
    EXPECT_EQ(sui_giv_longueur_branche(c), 1.0);
    // With no grids attached, the box test answers true; StartPointOnTwoFacets covers the false
    // answer, for boxes that lie apart.
    EXPECT_TRUE(sui_cubes(c));
    EXPECT_TRUE(sui_invariant(c));
    sui_detruit(&c, 1);
    EXPECT_EQ(c, nullptr);
    EXPECT_FALSE(sui_is_a(c));
    EXPECT_FALSE(sui_is_a(nullptr));
}

TEST_F(Context, RadiiAndBranchSettings)
{
    c = run_context();
    // The four radii fill rayon row by row, 1 and 2 in rayon[0], 3 and 4 in rayon[1]. The fifth
    // value becomes the known branch length.
    sui_set_rayon(c, 1, 2, 3, 4, 7.5, 1, 0);
    EXPECT_TRUE(c->r_conge);
    EXPECT_TRUE(c->r_evolutif);
    EXPECT_EQ(c->rayon[0][1], 2);
    EXPECT_EQ(c->rayon[1][0], 3);
    EXPECT_EQ(c->long_branche_connue, 7.5);

    t_surface s1{}, s2{};
    // The surfaces must be in place before sui_set_branche, which hands these two pointers to the
    // table as its supports.
    c->pt_su[0] = &s1, c->pt_su[1] = &s2;
    t = liss_table_cree(2);
    sui_set_branche(c, t);
    EXPECT_EQ(c->branche, t);
    EXPECT_EQ(t->lis_mod_param, 0);
    EXPECT_EQ(t->lis_mod_lis, lis_g);
    EXPECT_EQ(t->lis_deg_max, 12);
    EXPECT_EQ(t->lis_err_max, 0.05);
    EXPECT_EQ(t->lis_tps[0].supp, &s1);
    EXPECT_EQ(t->lis_tps[1].supp, &s2);

    type_branche b{};
    // A negative pour_tot describes a branch run against the chain: from share 0.75 at its start
    // to 0.75 - 0.5 = 0.25 at its end.
    b.pour_tot = -0.5, b.pour_deb = 0.75, b.long_unit = 3;
    // Every field that sui_set_branche_evo has to clear is first given a non-zero value, so that a
    // forgotten reset shows up below.
    c->n_extremite = 7, c->niv_singulier = 3, c->bord = 1, c->abscisse_debut = 1, c->courant->abscisse = 4;
    EXPECT_EQ(sui_set_branche_evo(c, &b), 0);
    EXPECT_EQ(c->pourlgtotale, -0.5);
    EXPECT_EQ(c->pouroriginal, 0.75);
    EXPECT_EQ(c->long_branche_connue, 3);
    EXPECT_EQ(c->n_extremite, 0);
    EXPECT_EQ(c->niv_singulier, 0);
    EXPECT_FALSE(c->bord);
    EXPECT_EQ(c->abscisse_debut, 0);
    EXPECT_EQ(c->courant->abscisse, 0);

    // A table that does not transport supports does not fit a transporting context.
    t_liss_table* plain = liss_table_cree(0);
    // The death test runs the call in a child process, so this context keeps its own table t and
    // plain still has to be released here. The pattern is matched against the message the child
    // prints as it dies.
    EXPECT_DEATH(sui_set_branche(c, plain), "avec_transpo");
    liss_table_detruit(&plain);
}

TEST_F(Context, StartPointOnTwoFacets)
{
    c = run_context();
    t_faces* g1 = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
    t_faces* g2 = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
    g1->nx = g1->ny = 6, g2->nx = g2->ny = 8;
    // Facet (2, 3) in the plane z = 0, facet (0, 5) in the plane x = 1.
    t_su_face& a = g1->t[2][3];
    // Here l[3] is a point of the facet's plane and l[2] its normal. The start direction is the
    // first normal crossed with the second: (0, 0, 1) x (1, 0, 0) = (0, 1, 0). Swapping the sides
    // would reverse it.
    a.p.l[3] = v3(0, 0, 0), a.p.l[2] = v3(0, 0, 1);
    t_su_face& b = g2->t[0][5];
    b.p.l[3] = v3(1, 0, 0), b.p.l[2] = v3(1, 0, 0);
    c->faces[0] = g1, c->faces[1] = g2;
    sui_amorce(c, 2, 3, 0, 5, v3(1, 2, 0), q4(0.5, 0.25, 1, 0.5));
    EXPECT_TRUE(same(c->courant->pos, v3(1, 2, 0)));
    EXPECT_TRUE(same(c->courant->direct, v3(0, 1, 0), 1e-15));
    // Each parameter is the facet index plus the position inside the facet, divided by the facet
    // count of that direction: (2 + 0.5) / 6, (3 + 0.25) / 6, (0 + 1) / 8, (5 + 0.5) / 8.
    const double ui[4] = {2.5 / 6, 3.25 / 6, 1.0 / 8, 5.5 / 8};
    for (int k = 0; k < 4; k++) EXPECT_DOUBLE_EQ(c->courant->ui.q.q[k], ui[k]) << k;
    // A coordinate past the end of the grid is clamped to 1.
    sui_amorce(c, 2, 3, 0, 5, v3(1, 2, 0), q4(0.5, 0.25, 8.0000008, -0.1));
    // (0 + 8.0000008) / 8 is just above 1 and is clamped. The negative offset -0.1 is accepted as
    // it is, because 5 - 0.1 = 4.9 still lies inside the grid.
    EXPECT_EQ(c->courant->ui.q.q[2], 1.0);
    EXPECT_DOUBLE_EQ(c->courant->ui.q.q[3], 4.9 / 8);
    EXPECT_EQ(sui_giv_faces(c, 2), g2);
    EXPECT_EQ(sui_giv_surface(c, 1), nullptr);
    EXPECT_EQ(sui_giv_cycle(c, 2), nullptr);
    // cube_ini must come first, so that each box holds only the point added next. The boxes shrink
    // to (0, 0, 0) and (3, 3, 3), which cannot meet.
    cube_ini(&g1->grand_cube), cube_ini(&g2->grand_cube);
    cube_contient(v3(0, 0, 0), &g1->grand_cube);
    cube_contient(v3(3, 3, 3), &g2->grand_cube);
    EXPECT_FALSE(sui_cubes(c));
    t_cube cube = sui_giv_face_cube(c, 1);
    EXPECT_EQ(std::memcmp(&cube, &g1->grand_cube, sizeof cube), 0);
    EXPECT_DEATH(sui_giv_face_cube(c, 3), "side ==1");
}

// The parameters offered to the branch in order, and those expected to remain in the table.
struct Added {
    std::vector<double> params;
    std::vector<double> kept;
};

TEST_F(Context, PointsOfABranch)
{
    // Each point is compared with the last one kept: no two neighbours share a parameter.
    const Added cases[] = {
        {{0, 0.1, 0.1}, {0, 0.1}},
        {{0, 0.1, 0.2, 0.1}, {0, 0.1, 0.2, 0.1}},
        {{0, 0.000005, 1}, {0, 1}},
        {{0.5, 0.5, 0.5}, {0.5}},
    };
    for (const Added& a : cases) {
        c = run_context();
        t = liss_table_cree(2);
        sui_set_branche(c, t);
        // The parameter also serves as the x coordinate, so points with equal parameters coincide
        // in space, while their tangents differ with i. In the second case the last 0.1 stays,
        // because its neighbour is 0.2 and not the earlier 0.1.
        for (size_t i = 0; i < a.params.size(); i++)
            sui_ajout_point(c, v3(a.params[i], 1, 2), q4(0.1, 0.2, 0.3, 0.4), v3(0, 0, (double)i), a.params[i]);
        ASSERT_EQ(liss_table_nb_pts(t), (int)a.kept.size()) << a.params.size();
        for (size_t i = 0; i < a.kept.size(); i++) {
            t_q p, s;
            liss_table_giv_pt_tps(t, (long)i + 1, &p, &s);
            EXPECT_EQ(p.pt.a, a.kept[i]);
            EXPECT_EQ(s.q.q[3], 0.4);
        }
        // Every chord of the branch has a length.
        for (int i = 1; i < liss_table_nb_pts(t); i++) {
            t_q p, q;
            liss_table_giv_pt_3d(t, i, &p);
            liss_table_giv_pt_3d(t, i + 1, &q);
            EXPECT_GT(vdistance(p.pt.v, q.pt.v), eps);
        }
        // The ends are read from the table, so they must be recorded before sui_reset_branche
        // empties it. In the last case one point remains and serves as both departure and arrival.
        sui_extremites(c);
        EXPECT_EQ(c->n_extremite, 1);
        EXPECT_TRUE(same(c->departs[0].pt, v3(a.kept.front(), 1, 2)));
        EXPECT_TRUE(same(c->arrivees[0].pt, v3(a.kept.back(), 1, 2)));
        EXPECT_EQ(c->arrivees[0].u.q.q[1], 0.2);
        sui_reset_branche(c);
        EXPECT_EQ(liss_table_nb_pts(t), 0);
        sui_detruit(&c, 1);
        liss_table_detruit(&t);
    }
}

TEST_F(Context, FullTableAndFortyEnds)
{
    c = run_context(0);
    t = liss_table_cree(0);
    sui_set_branche(c, t);
    // Positions and parameters both advance by 1, so no point is dropped as a repeat and the table
    // fills exactly.
    for (int i = 0; i < LISS_CAPACITE; i++) sui_ajout_point(c, v3(i, 0, 0), qzero, v3(1, 0, 0), i);
    EXPECT_FALSE(abort_consulte());
    // The point that does not fit raises the flag and leaves the last point's tangent.
    sui_ajout_point(c, v3(-1, 0, 0), qzero, v3(0, 1, 0), 1e6);
    EXPECT_TRUE(abort_consulte());
    EXPECT_EQ(liss_table_nb_pts(t), LISS_CAPACITE);
    // lis_tgt is indexed from 0, unlike the liss_table_giv calls, which count points from 1.
    EXPECT_TRUE(same(t->lis_tgt[LISS_CAPACITE - 1], v3(1, 0, 0)));
    // Of the 45 calls the first 40 are recorded and the other five leave the count alone.
    for (int i = 0; i < 45; i++) sui_extremites(c);
    EXPECT_EQ(c->n_extremite, 40);
}

TEST_F(Context, PointsAndRenewal)
{
    c = run_context();
    t_point_isu* p = sui_point_cree();
    p->abscisse = 3.5, p->pos = v3(1, 2, 3);
    t_point_isu* q = sui_point_copie(p);
    // The comparison covers raw bytes, padding included, so the copy has to reproduce the whole
    // structure.
    EXPECT_EQ(std::memcmp(p, q, sizeof *p), 0);
    EXPECT_EQ(sui_point_abscisse(q), 3.5);
    sui_point_detruit(&p);
    sui_point_detruit(&q);
    EXPECT_EQ(p, nullptr);
    sui_met_abscisse(c, 2.25);
    EXPECT_EQ(sui_point_abscisse(c->courant), 2.25);
    // Renewal returns 0 on success and -1 when memory is refused. On success it also supplies the
    // amorce point, which is null in a newly created context.
    EXPECT_EQ(sui_annule_point_isu(&c), 0);
    EXPECT_EQ(c->courant->abscisse, 0);
    ASSERT_NE(c->amorce, nullptr);
    // Refused memory: the old points stay.
    t_point_isu* courant = c->courant;
    {
        bdtest::Exhaust dry(0);
        // The snapshot is taken once the limit is in force, so any difference afterwards comes
        // from the calls under test. The refused context is not stored in c, which TearDown still
        // has to release.
        const auto before = bdtest::whole_allocator();
        EXPECT_EQ(sui_annule_point_isu(&c), -1);
        EXPECT_EQ(c->courant, courant);
        EXPECT_EQ(bdtest::whole_allocator(), before);
        EXPECT_EQ(run_context(), nullptr);
        EXPECT_EQ(bdtest::whole_allocator(), before);
    }
    {
        // The limit is now the size of one context instead of 0. Creation must still return null
        // and give back whatever it obtained before the refusal.
        bdtest::Exhaust dry(sizeof(t_contexte_isu));
        const auto before = bdtest::whole_allocator();
        EXPECT_EQ(run_context(), nullptr);
        EXPECT_EQ(bdtest::whole_allocator(), before);
    }
}

// ---- Radius laws ----------------------------------------------------------------------------

class RadiusLaws : public Context {};

TEST_F(RadiusLaws, DocumentedValues)
{
    c = run_context();
    sui_set_rayon(c, 2, 4, 2, 4, 1, 1, 0);
    // The laws work on the share s = pouroriginal + pourlgtotale * x, with x clamped to [0, 1]: x
    // = 0.5 gives s = 0.5 and a linear radius of 2 + 2 * 0.5 = 3; x = 1.7 counts as 1, so s = 0.75
    // and the radius is 3.5. abscisse_debut must not be zero here, or x would be ignored.
    c->pouroriginal = 0.25, c->pourlgtotale = 0.5, c->abscisse_debut = 1.0;
    struct {
        t_fonction_rayon law;
        double x, r;
    } cases[] = {
        {rayon_lineaire, 0.5, 3},    {rayon_sinus, 0.5, 4},   {rayon_tangeant, 0.5, 3},       {rayon_formule, 0.5, 4},
        {rayon_lineaire, 0, 2.5},    {rayon_sinus, 0, 3},     {rayon_tangeant, 0, 2.29289322}, {rayon_formule, 0, 3.5},
        {rayon_lineaire, 1.7, 3.5},  {rayon_lineaire, -3, 2.5}, {rayon_moyen, 0.9, 3},         {rayon_constant, 0.9, 2},
        {rayon_nul, 0.9, 0},
    };
    for (const auto& k : cases) EXPECT_NEAR(k.law(c, 1, k.x), k.r, 1e-8) << k.x;
    // The first pass of an evolving blend keeps the radius of the branch's start.
    c->abscisse_debut = 0;
    for (double x : {0.0, 0.3, 1.0}) {
        EXPECT_NEAR(rayon_lineaire(c, 0, x), 2.5, 1e-12);
        EXPECT_NEAR(rayon_sinus(c, 0, x), 3, 1e-12);
        EXPECT_NEAR(rayon_formule(c, 0, x), 3.5, 1e-12);
    }
    // A chain run through the branch backwards.
    c->abscisse_debut = 1, c->pourlgtotale = -0.5, c->pouroriginal = 0.75;
    // s = 0.75 - 0.5 * 1 = 0.25, hence 2 + 2 * 0.25 = 2.5.
    EXPECT_NEAR(rayon_lineaire(c, 0, 1), 2.5, 1e-12);
    t_fonction_rayon f = nullptr;
    // Types without a law of their own, such as 7, get the linear one.
    for (int typ : {0, 1, 7}) {
        defini_fonction_rayon(typ, &f);
        EXPECT_EQ(f, rayon_lineaire);
    }
    defini_fonction_rayon(2, &f);
    EXPECT_EQ(f, rayon_sinus);
    defini_fonction_rayon(3, &f);
    EXPECT_EQ(f, rayon_tangeant);
    defini_fonction_rayon(4, &f);
    EXPECT_EQ(f, rayon_formule);
}

TEST_F(RadiusLaws, AlongAChainOfBranches)
{
    // Three branches chained end to end, the middle one run backwards: each law, read along each
    // branch through its shares, follows one curve over the whole chain.
    type_branche** tab = nullptr;
    int n = 0;
    double p[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {7, 3, 0}};
    ajoute_une_branche(0, 0, 0, 0, 0, 0, 2, p[0], p[1], &tab, &n);
    // The points are passed in reverse, which makes traite_tableau_branche give this branch a
    // negative share; the sum below therefore takes absolute values.
    ajoute_une_branche(0, 0, 0, 0, 0, 0, 3, p[2], p[1], &tab, &n);
    ajoute_une_branche(0, 0, 0, 0, 0, 0, 5, p[2], p[3], &tab, &n);
    ASSERT_EQ(traite_tableau_branche(n, tab), 0);
    double shares = 0;
    for (int i = 0; i < n; i++) shares += std::fabs(tab[i]->pour_tot);
    EXPECT_NEAR(shares, 1, 1e-15);

    c = run_context();
    sui_set_rayon(c, 1, 5, 1, 5, 1, 1, 0);
    const double chain = 10;
    // Distance along the chain of the point at fraction x of branch i from its deb.
    auto along = [&](int i, double x) {
        // Branch 1 covers distances 5 down to 2. At x = 0.5 it stands at 5 - 1.5 = 3.5, so s =
        // 0.35 and the linear law gives 1 + 4 * 0.35 = 2.4.
        const double start[3] = {0, 5, 5};  // branch 1 is met at its fin (length 2 + 3)
        return i == 1 ? start[i] - 3 * x : start[i] + tab[i]->long_unit * x;
    };
    // Expected radius as a function of s over the whole chain, from the radii 1 and 5. The linear
    // and tangent laws end at 5, while the sine and formula laws peak at 5 for s = 0.5 and come
    // back to 1.
    struct {
        t_fonction_rayon law;
        double (*shape)(double);
    } laws[] = {
        {rayon_lineaire, [](double s) { return 1 + 4 * s; }},
        {rayon_sinus, [](double s) { return 1 + 4 * (std::sin(2 * M_PI * s - M_PI / 2) + 1) / 2; }},
        {rayon_tangeant, [](double s) { return 1 + 4 * (std::sin(M_PI * s - M_PI / 2) + 1) / 2; }},
        {rayon_formule, [](double s) { return 1 + 16 * s * (1 - s); }},
    };
    for (const auto& law : laws)
        for (int i = 0; i < n; i++) {
            sui_set_branche_evo(c, tab[i]);
            // This has to follow sui_set_branche_evo, which clears abscisse_debut; left at zero,
            // each law would keep the radius of the branch's start for every x.
            c->abscisse_debut = 1;
            // The march runs from deb to fin on every branch; x is the share of its length.
            for (double x = 0; x <= 1.0; x += 0.125) {
                // The step 0.125 is exact in binary, so x reaches 1.0 and the joints between
                // branches are checked from both sides.
                const double s = along(i, x) / chain;
                EXPECT_NEAR(law.law(c, 0, x), law.shape(s), 1e-12) << i << " " << x;
            }
        }
    desalloue_tableau_branche(n, tab);
}

}  // namespace
