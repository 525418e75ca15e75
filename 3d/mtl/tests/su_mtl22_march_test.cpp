// The marching context loaded with two patches: the branch length estimate and the step limits,
// single steps on known curves, and the export of short branches.
#include <cmath>
#include <vector>

#include "su_mtl_patches.h"
#include "su_mtl_test.h"

namespace {

using namespace mtltest;

// A context of the runs' settings on two views with their grids; everything freed at the end.
class Loaded : public Engine {
protected:
    void load(const Patch& a, const Patch& b)
    {
        s1 = a.view(), s2 = b.view();
        f1 = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
        f2 = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
        su_facet(&s1, 6, 48, f1);
        su_facet(&s2, 6, 48, f2);
        ctx = sui_create(1, 1, 12, 0.05, 0.01, 100.0, 0.002, 0.12, 0.3, 0.1, 0.05);
        ASSERT_NE(ctx, nullptr);
        sui_charge_surfaces(ctx, nullptr, nullptr, &s1, &s2, 0, f1, f2);
    }
    // The plane z = 0 over [0, 4]^2 and the wall x = 2 across it, meeting on x = 2, z = 0.
    void load_plane_and_wall()
    {
        a_ = plane(v3(0, 0, 0), v3(1, 0, 0), v3(0, 1, 0));
        b_ = plane(v3(2, -1, -2), v3(0, 1.5, 0), v3(0, 0, 1));
        load(a_, b_);
    }
    void TearDown() override
    {
        if (ctx) sui_detruit(&ctx, 0);
        for (t_faces* f : {f1, f2})
            if (f) ads_dispose(reinterpret_cast<char*>(f), sizeof(t_faces));
        Engine::TearDown();
    }
    t_surface s1{}, s2{};
    t_faces *f1 = nullptr, *f2 = nullptr;
    t_contexte_isu* ctx = nullptr;
    Patch a_, b_;
};

// The plane z = 0 over [0, 4]^2 and the wall x = 2 across it: one chain along the line of
// length 4, so the loading caps the step at 4 / 15 below the facet rule's 0.4.
TEST_F(Loaded, BranchLengthEstimateAndStepLimitOfTwoCrossingPlanes)
{
    load_plane_and_wall();
    double L = -1;
    ASSERT_EQ(evalue_longueur_branche_possible(ctx, &L), 1);
    EXPECT_NEAR(L, 4, 1e-6);
    EXPECT_EQ(f1->nx, 6);
    EXPECT_NEAR(faces_l_min(f1), 4.0 / 6, 1e-12);
    EXPECT_NEAR(ctx->pas_max_gen, 4.0 / 15, 1e-6);
    EXPECT_EQ(ctx->pas_max[0], ctx->pas_max_gen);
    EXPECT_EQ(ctx->pas_max[1], ctx->pas_max_gen);
    EXPECT_EQ(ctx->amorce, nullptr);
}

// One facet of a grid as the square with the corners given (u, v order), free and unplaned.
void set_facet(t_su_face* f, t_v c00, t_v c10, t_v c01, t_v c11)
{
    f->p.l[0] = c00, f->p.l[1] = c10, f->p.l[2] = c01, f->p.l[3] = c11;
    cube_ini(&f->cube);
    for (const t_v& c : f->p.l) cube_contient(c, &f->cube);
    f->plan_connu = 0;
    f->vu = 0;
}

// Grids of 6 x 6 facets whose every pair meets in its own chord: 1296 chords, far above the
// 72 facets the table starts with. The table grows: no abort, and the chains are measured.
TEST_F(Loaded, ChordTableGrowsPastTheFacetCount)
{
    load_plane_and_wall();
    f1->nx = f1->ny = f2->nx = f2->ny = 6;
    cube_ini(&f2->grand_cube);
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 6; j++) {
            const double z = 0.1 * (6 * i + j), x = 0.1 * (6 * i + j) + 0.05;
            // Horizontal strips at 36 heights, vertical walls at 36 abscissae.
            set_facet(&f1->t[i][j], v3(0, 0, z), v3(4, 0, z), v3(0, 0.1, z), v3(4, 0.1, z));
            set_facet(&f2->t[i][j], v3(x, -1, -1), v3(x, 2, -1), v3(x, -1, 5), v3(x, 2, 5));
            for (const t_v& c : f2->t[i][j].p.l) cube_contient(c, &f2->grand_cube);
        }
    double L = -1;
    ASSERT_EQ(evalue_longueur_branche_possible(ctx, &L), 1);
    EXPECT_FALSE(abort_consulte());
    EXPECT_TRUE(std::isfinite(L));
    EXPECT_GT(L, 0);
}

TEST_F(Loaded, NoEstimateForGridsApart)
{
    Patch a = plane(v3(0, 0, 0), v3(1, 0, 0), v3(0, 1, 0));
    Patch b = plane(v3(0, 0, 5), v3(1, 0, 0), v3(0, 1, 0.2));
    load(a, b);
    double L = -1;
    EXPECT_EQ(evalue_longueur_branche_possible(ctx, &L), 0);
    EXPECT_EQ(L, -1);
    // The facet rule alone: 4 / 6 / 10 x 6.
    EXPECT_NEAR(ctx->pas_max_gen, 0.4, 1e-12);
    // The optimised faceting of grids that cannot meet raises the flag and leaves them.
    const t_faces before = *f1;
    sui_facetise_optim(ctx);
    EXPECT_TRUE(abort_consulte());
    EXPECT_EQ(std::memcmp(&before, f1, sizeof(t_faces)), 0);
}

// The first step of a pass, from a point on the curve with a zero step: the same point, its
// exact tangent, a zero step done, a border flag for the step that did not move; on the unit
// circle where the plane z = 0 cuts the unit sphere the next step is the chord of sag 0.002.
TEST_F(Loaded, FirstStepOnTheCircleOfAPlaneAndASphere)
{
    Patch a = plane(v3(-2, -2, 0), v3(1, 0, 0), v3(0, 1, 0));
    Patch b = analytic(11, v3(0, 0, 0), v3(0, 1, 0), v3(1, 0, 0));
    load(a, b);
    const double t = 0.3;
    t_point_isu* c = ctx->courant;
    c->pos = v3(std::cos(t), std::sin(t), 0);
    c->ui = q4((c->pos.x[0] + 2) / 4, (c->pos.x[1] + 2) / 4, 0.5, t / (2 * M_PI));
    c->direct = v3(-std::sin(t) + 0.05, std::cos(t), 0.02);
    vnormalise(&c->direct);
    c->pas = 0;
    const t_point_isu before = *c;
    double pas_reel = -1;
    t_q maxui = q4(1, 1, 1, 1), minui = qzero;
    ASSERT_TRUE(su_inter_step(ctx, rayon_nul, &pas_reel, &maxui, &minui));
    EXPECT_EQ(pas_reel, 0);
    EXPECT_TRUE(ctx->bord);
    EXPECT_TRUE(same(c->pos, before.pos, 1e-9));
    EXPECT_TRUE(same(c->direct, v3(-std::sin(t), std::cos(t), 0), 1e-9));
    EXPECT_NEAR(ctx->courbure, 1, 1e-6);
    EXPECT_NEAR(c->pas, 2 * std::sqrt(0.002 * 1.998) / 1.2, 1e-6);
    EXPECT_EQ(c->abscisse, before.abscisse);
    // A null direction: false at once, nothing changed.
    c->direct = vzero;
    const t_point_isu still = *c;
    EXPECT_FALSE(su_inter_step(ctx, rayon_nul, &pas_reel, &maxui, &minui));
    EXPECT_EQ(std::memcmp(&still, c, sizeof still), 0);
}

// A pass along the line of two crossing planes runs from its start to the border it heads for,
// its points on the line, then the whole branch from border to border.
TEST_F(Loaded, ABranchFromBorderToBorder)
{
    load_plane_and_wall();
    t_liss_table* t = liss_table_cree(2);
    ASSERT_NE(t, nullptr);
    sui_set_branche(ctx, t);
    // Facet (3, 2) of the plane and (2, 3) of the wall hold the point, their frames known.
    face_evl_pl(&f1->t[3][2]);
    face_evl_pl(&f2->t[2][3]);
    sui_amorce(ctx, 3, 2, 2, 3, v3(2, 1.9, 0), q4(0, 0.85, 0.9, 0));
    ASSERT_TRUE(suit_une_branche(ctx, rayon_nul, 1));
    const int n = liss_table_nb_pts(t);
    ASSERT_GE(n, 10);
    for (int i = 1; i <= n; i++) {
        t_q p, uv;
        liss_table_giv_pt_tps(t, i, &p, &uv);
        EXPECT_NEAR(p.pt.v.x[0], 2, 0.01);
        EXPECT_NEAR(p.pt.v.x[2], 0, 0.01);
        if (i > 1) {
            t_q prev, u2;
            liss_table_giv_pt_tps(t, i - 1, &prev, &u2);
            EXPECT_GT(p.pt.a, prev.pt.a);  // parameters increase along the table
        }
    }
    t_q first, last, u1, u2;
    liss_table_giv_pt_tps(t, 1, &first, &u1);
    liss_table_giv_pt_tps(t, n, &last, &u2);
    EXPECT_NEAR(std::min(first.pt.v.x[1], last.pt.v.x[1]), 0, 1e-4);
    EXPECT_NEAR(std::max(first.pt.v.x[1], last.pt.v.x[1]), 4, 1e-4);
    EXPECT_DOUBLE_EQ(first.pt.a, 0);
    EXPECT_DOUBLE_EQ(last.pt.a, 1);
    EXPECT_NEAR(sui_giv_longueur_branche(ctx), 4, 0.05);
    liss_table_detruit(&t);
}

// Blend sections of branches of 1 and 2 points whose sections are narrow: the repairs read only
// the points present and extrapolate nothing.
TEST_F(Loaded, ExportOfShortNarrowBranches)
{
    load_plane_and_wall();
    t_liss_table* t = liss_table_cree(2);
    ASSERT_NE(t, nullptr);
    liss_set_surf(t, 1, &s1);
    liss_set_surf(t, 2, &s2);
    int* nbp = nullptr;
    double **pts = nullptr, **tgt = nullptr, **uv1 = nullptr, **uv2 = nullptr;
    alloue_brouil_inter(&nbp, &pts, &tgt, &uv1, &uv2);
    int nbc = 0;
    for (int n : {1, 2}) {
        liss_annule_pts(t, 0);
        for (int i = 0; i < n; i++) {
            t_q p;
            p.pt.a = i;
            p.pt.v = v3(2, 1 + i * 0.1, 0);
            liss_table_add_tps(t, p, q4(0.5, (1 + i * 0.1) / 4, 0.5 + i * 0.1 / 1.5 / 4, 0.5));
            liss_table_set_tgt(t, i, v3(0, 1, 0));
        }
        const int c = nbc;
        liss_table_add_cercle3(t, &nbc, nbp, pts, tgt, uv1, uv2);
        ASSERT_EQ(nbc, c + 1);
        ASSERT_EQ(nbp[c], n);
        for (int i = 0; i < n; i++) {
            EXPECT_DOUBLE_EQ(uv1[c][2 * i + 1], (1 + i * 0.1) / 4);  // positions as marched
            EXPECT_TRUE(same(v3(tgt[c][3 * i], tgt[c][3 * i + 1], tgt[c][3 * i + 2]), v3(0, 1, 0)));
        }
    }
    EXPECT_FALSE(abort_consulte());
    for (int c = 0; c < nbc; c++) {
        freeC(pts[c], mtl_taille_points(nbp[c], 1)), freeC(tgt[c], mtl_taille_tangentes(nbp[c]));
        freeC(uv1[c], mtl_taille_uv(nbp[c])), freeC(uv2[c], mtl_taille_uv(nbp[c]));
    }
    desalloue_brouil_inter(nbp, pts, tgt, uv1, uv2);
    liss_table_detruit(&t);
}

// A plane of 9 x 9 poles has a grid of 24 x 24 facets of 1/6, shorter than the step of 4/15 its
// crossing with a wall allows: every facet the branch crosses is marked all the same, so none is
// left as a start for the same curve.
TEST_F(Loaded, EveryFacetABranchCrossesIsMarked)
{
    std::vector<t_v> net;
    for (int j = 0; j < 9; j++)
        for (int i = 0; i < 9; i++) net.push_back(v3(4.0 * i / 8, 4.0 * j / 8, 0));
    Patch a = bezier(9, 9, net);
    Patch b = plane(v3(2.1, -1, -2), v3(0, 1.5, 0), v3(0, 0, 1));
    load(a, b);
    ASSERT_EQ(f1->nx, 24);
    ASSERT_GT(ctx->pas_max_gen, 4.0 / 24);
    t_liss_table* t = liss_table_cree(2);
    ASSERT_NE(t, nullptr);
    sui_set_branche(ctx, t);
    ASSERT_TRUE(sui_trouve_une_branche(ctx, 1, 1, 0, 0));
    const int i = (int)(2.1 / (4.0 / 24));
    for (int j = 0; j < 24; j++) EXPECT_GT(f1->t[i][j].vu, 0) << j;
    // A second search finds nothing new.
    sui_reset_branche(ctx);
    EXPECT_FALSE(sui_trouve_une_branche(ctx, 1, 1, 0, 0));
    liss_table_detruit(&t);
}

// Equal orthogonal cylinders meet in four arcs through two branch points. With every singular
// record taken by points far away, no pass finds a record to go back to: each pass ends on a
// border or at the branch point, the records stay as they were and every search returns.
TEST_F(Loaded, BranchPointsWithEverySingularRecordTaken)
{
    Patch a = analytic(12, v3(0, 0, -2), v3(0, 4, -2), v3(1, 0, -2));
    Patch b = analytic(12, v3(-2, 0, 0), v3(-2, 0, 4), v3(-2, 1, 0));
    load(a, b);
    t_liss_table* t = liss_table_cree(2);
    ASSERT_NE(t, nullptr);
    sui_set_branche(ctx, t);
    ctx->niv_singulier = SUI_MAX_SINGULIERS;
    for (int n = 0; n < SUI_MAX_SINGULIERS; n++)
        ctx->singuliers[n] = t_singularite{v3(100 + n, 100, 100), q4(0.5, 0.5, 0.5, 0.5), 0.01, 1, 1, 1};
    std::vector<t_singularite> before(ctx->singuliers, ctx->singuliers + SUI_MAX_SINGULIERS);
    int found = 0;
    for (int k = 0; k < 12 && sui_trouve_une_branche(ctx, 1, 1, 0, k == 0); k++) {
        found++;
        const int n = liss_table_nb_pts(t);
        EXPECT_GT(n, 3);
        EXPECT_LE(n, 5000);
        for (int i = 1; i <= n; i++) {
            t_q p;
            liss_table_giv_pt_3d(t, i, &p);
            EXPECT_NEAR(std::hypot(p.pt.v.x[0], p.pt.v.x[1]), 1, 0.01);
            EXPECT_NEAR(std::hypot(p.pt.v.x[1], p.pt.v.x[2]), 1, 0.01);
        }
        sui_extremites(ctx);
        sui_reset_branche(ctx);
    }
    EXPECT_GT(found, 0);
    EXPECT_LT(found, 12);
    EXPECT_FALSE(abort_consulte());
    EXPECT_EQ(ctx->niv_singulier, SUI_MAX_SINGULIERS);
    EXPECT_EQ(std::memcmp(before.data(), ctx->singuliers, sizeof ctx->singuliers), 0);
    liss_table_detruit(&t);
}

// The plane z = 0 and the wall x = 2 meet on the line x = 2, z = 0; a point near it on the
// plane's border v1 = 0 moves onto the line at that border.
TEST_F(Loaded, StepOntoABorderCurve)
{
    load_plane_and_wall();
    t_point_isu* c = ctx->courant;
    c->ui = q4(0.52, 0.0, 1.0 / 6 + 0.01, 0.49);
    double err = -1;
    t_mq jx;
    ASSERT_TRUE(su_inter_step_bord(ctx, v3(0, 1, 0), &err, &jx));
    EXPECT_LT(err, 0.01);
    EXPECT_NEAR(c->pos.x[0], 2, 1e-9);
    EXPECT_NEAR(c->pos.x[1], 0, 1e-9);
    EXPECT_NEAR(c->pos.x[2], 0, 1e-9);
    EXPECT_NEAR(c->ui.q.q[0], 0.5, 1e-9);
    EXPECT_EQ(c->ui.q.q[1], 0.0);
    // The Jacobian of the step system: the derivatives, the second patch's negated, and the
    // plane row along the direction.
    EXPECT_TRUE(same(jx.q[0].pt.v, v3(4, 0, 0), 1e-12));
    EXPECT_TRUE(same(jx.q[3].pt.v, v3(0, 0, -4), 1e-12));
    EXPECT_NEAR(jx.q[1].pt.a, 2, 1e-12);
    // No parameter on a border: nothing to do.
    c->ui = q4(0.5, 0.5, 0.5, 0.5);
    const t_point_isu before = *c;
    EXPECT_FALSE(su_inter_step_bord(ctx, v3(0, 1, 0), &err, &jx));
    EXPECT_EQ(std::memcmp(&before, c, sizeof before), 0);
}

// The optimised faceting rebuilds both grids at 24 x 24 over their window of interference (the
// sub-patch operation keeps the whole patch).
TEST_F(Loaded, OptimisedFacetingOfCrossingPlanes)
{
    load_plane_and_wall();
    ASSERT_EQ(f1->nx, 6);
    sui_facetise_optim(ctx);
    EXPECT_FALSE(abort_consulte());
    EXPECT_EQ(f1->nx, 24);
    EXPECT_EQ(f1->ny, 24);
    EXPECT_EQ(f2->nx, 24);
    EXPECT_TRUE(faces_verifie(sui_giv_surface(ctx, 1), f1));
    EXPECT_TRUE(faces_verifie(sui_giv_surface(ctx, 2), f2));
}

// Replacing one side starts the branch state afresh and, asked to, builds that side a grid of
// 24 x 24 and derives the step from both grids.
TEST_F(Loaded, ReloadingOneSide)
{
    Patch c = plane(v3(1, -1, -2), v3(0, 1.5, 0), v3(0, 0, 1));
    load_plane_and_wall();
    t_surface s3 = c.view();
    ctx->n_extremite = 3, ctx->niv_singulier = 2, ctx->param_total = 7;
    sui_recharge(ctx, 2, nullptr, &s3, 0, 1, nullptr);
    EXPECT_EQ(ctx->n_extremite, 0);
    EXPECT_EQ(ctx->niv_singulier, 0);
    EXPECT_EQ(ctx->param_total, 0);
    EXPECT_EQ(ctx->long_branche_connue, 1.0);
    EXPECT_EQ(ctx->pt_su[1], &s3);
    t_faces* g = sui_giv_faces(ctx, 2);
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g, f2);
    EXPECT_EQ(g->nx, 24);
    EXPECT_TRUE(faces_verifie(&s3, g));
    EXPECT_NEAR(ctx->pas_max_gen, rmin(faces_l_min(f1), faces_l_min(g)) / 2, 1e-12);
    // The context built that grid; it goes with the context.
    sui_detruit(&ctx, 1);
    f1 = nullptr;  // freed with the context as well
}

}  // namespace
