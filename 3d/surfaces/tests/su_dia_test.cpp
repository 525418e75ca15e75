// The ruled-surface and parallel-surface dialogues on the shared X server: profiles and surfaces
// drawn in the window and picked there, values typed, questions answered by their letters and
// steps taken back; what they create read back from the database, a refusal or a cancel leaving
// the piece as it was.
#include "co_ecran.h"

#include <functional>
#include "su_cmd_test.h"

#include "su_cmd.h"
#include "su_mtl_f.h"
#include "zvsu.h"

namespace {

using namespace std::chrono_literals;

// The element search of the tests answers with this surface wherever the click falls, or with
// the next of a queue.
int surface_piquee = 0;
std::vector<int> file_piquee;
int pique_surface(int, int, int, int, double x, double y, double pt[3], int* plane, int* p0, int* m0, int* p1, int* m1,
                  int* type, int* kind)
{
    if (!file_piquee.empty()) surface_piquee = file_piquee.front(), file_piquee.erase(file_piquee.begin());
    pt[0] = x, pt[1] = y, pt[2] = 0;
    if (*plane <= 0) *plane = 0;
    *p0 = surface_piquee, *m0 = 0, *p1 = -1, *m1 = 0;
    *type = l_type(surface_piquee);
    *kind = 1;
    return 0;
}

class SurfaceDialogues : public cotest::CurveScreen {
protected:
    // The user clicks on user point (x, y) once prompt `numero` of group 4 is shown.
    void clique4(int numero, double x, double y)
    {
        EXPECT_TRUE(attend_invite(numero, 4)) << "prompt " << numero;
        int px, py;
        pixel_de(x, y, &px, &py);
        clique(px, py);
        std::this_thread::sleep_for(150ms);
    }
    // A segment drawn in the window, a profile of its own.
    int profil(double x0, double y0, double x1, double y1)
    {
        const int n = element(2, {x0, y0, 0, x1, y1, 0});
        e_prof(n, MAXELT_gen, MAXELT_gen);
        e_visu(n);
        traitebdddra(n);
        redessine_c(fen_, 0);
        return n;
    }
    // A bicubic surface of the 4 x 4 poles pole(i, j), drawn in the window; its box the one
    // given, or its poles'.
    int bicubique(const std::function<sucmd::P3(int, int)>& pole, const double* boite = nullptr)
    {
        const int n = aj_bdd_elt();
        e_type(110, n), e_plan(0, n), e_exis(n), e_visu(n), e_color(3, n);
        EXPECT_TRUE(cre_sur(n));
        SURF s;
        init_surface(&s);
        s.nbcu = s.nbcv = 1, s.cas = 1, s.nb = 8, s.nbu = 4, s.nbv = 4;
        e_struct_surface(&s, n);
        CARREAU c;
        init_carreau(&c);
        c.cas = 1, c.nbpu = c.nbpv = 4, c.degu = c.degv = 3, c.nb = 8, c.nbu = c.nbv = 4;
        EXPECT_EQ(alloue_adpts_car(4, 4, 0, &c.adrpts), 1);
        for (int j = 0; j < 4; j++)
            for (int i = 0; i < 4; i++) {
                const sucmd::P3 q = pole(i, j);
                std::copy(q.begin(), q.end(), c.adrpts + 3 * (i + 4 * j));
            }
        for (int k = 0; k < 3; k++) c.mincar[k] = infiniC, c.maxcar[k] = -infiniC;
        min_max_poles(0, 4, 4, c.adrpts, c.mincar, c.maxcar);
        e_carreau_surface(&c, 0, 0, n);
        const double poles[6] = {c.mincar[0], c.mincar[1], c.mincar[2], c.maxcar[0], c.maxcar[1], c.maxcar[2]};
        e_tabfca(3, 2, boite ? boite : poles, n);
        e_stock(n);
        traitebdddra(n);
        redessine_c(fen_, 0);
        return n;
    }
    // A flat bicubic surface over [x0, x0 + 90] x [y0, y0 + 90], drawn in the window.
    int surface(double x0, double y0, double z1 = 0)
    {
        const double boite[6] = {x0, y0, 0, x0 + 90, y0 + 90, 0};
        return bicubique([&](int i, int j) { return sucmd::P3{x0 + 30 * i, y0 + 30 * j, z1 * i * (3 - i)}; }, boite);
    }
    // A flat bicubic surface o + s du + t dv (s, t in [0, 1]), drawn in the window.
    int face(sucmd::P3 o, sucmd::P3 du, sucmd::P3 dv)
    {
        return bicubique([&](int i, int j) {
            sucmd::P3 q;
            for (int k = 0; k < 3; k++) q[k] = o[k] + du[k] * i / 3 + dv[k] * j / 3;
            return q;
        });
    }
    // The elements that live, with their type, colour, coordinates and history.
    static std::vector<std::tuple<int, int, int, std::vector<double>, std::vector<int>>> vivants()
    {
        std::vector<std::tuple<int, int, int, std::vector<double>, std::vector<int>>> v;
        for (int e = 12; !fin_elt(e); e++)
            if (valid_elt(e) && l_type(e) > 0) v.emplace_back(e, l_type(e), l_color(e), getest::coords(e), getest::record(e).ent);
        return v;
    }
    static int derniere_surface()
    {
        int n = 0;
        for (int e = 12; !fin_elt(e); e++)
            if (valid_elt(e) && l_type(e) >= 110 && l_type(e) <= 123) n = e;
        return n;
    }
    void tape_valeur(int numero, int groupe, const char* texte)
    {
        EXPECT_TRUE(attend_invite(numero, groupe)) << "prompt " << numero;
        saisit(texte);
        std::this_thread::sleep_for(150ms);
    }
};

// Two profiles picked, the question answered Done: a ruled surface whose corners are the
// profiles' ends, its record naming them. Stepping back from the question forgets the second
// profile, which is picked again.
TEST_F(SurfaceDialogues, RuledSurfaceThroughTwoPickedProfiles)
{
    const int a = profil(100, 100, 300, 100), b = profil(100, 250, 300, 250);
    const int r = joue([] { return cree_surf_gauches(20230, MAXELT_gen); },
                       [&] {
                           clique4(34, 200, 100);
                           clique4(34, 200, 250);
                           EXPECT_TRUE(question_posee("Question"));
                           retour();
                           clique4(34, 200, 250);
                           repond("D");
                       });
    EXPECT_EQ(r, 20230) << "made: the command is to start again";
    const int e = derniere_surface();
    ASSERT_GT(e, b);
    const getest::Record h = getest::record(e);
    ASSERT_GE(h.ent.size(), 3u);
    EXPECT_EQ(h.ent[0], 20230);
    EXPECT_EQ(h.ent[1], 20210);
    EXPECT_EQ(h.ent[2], 2) << "the profile stepped back over is not kept twice";
    ASSERT_EQ(h.tri.size(), 2u);
    EXPECT_EQ(h.tri[0].p0, a);
    EXPECT_EQ(h.tri[1].p0, b);
    const sucmd::P3 c[4] = {sucmd::point_element(e, 0, 0), sucmd::point_element(e, 1, 0), sucmd::point_element(e, 0, 1),
                            sucmd::point_element(e, 1, 1)};
    const sucmd::P3 bouts[4] = {{100, 100, 0}, {300, 100, 0}, {100, 250, 0}, {300, 250, 0}};
    for (const auto& q : bouts) {
        double d = 1e9;
        for (const auto& p : c) d = std::min(d, sucmd::dist(p, q));
        EXPECT_LT(d, 1e-6) << q[0] << " " << q[1];
    }
}

// The surface picked, a refused distance asked again (below -tolC, with its warning), the side
// answered Normal: the parallel surface lies 12 from the source, one undo recorded. Backing out
// of the side question to the distance, then Escape: nothing made, the piece as it was.
TEST_F(SurfaceDialogues, ParallelSurfaceFromItsDialogue)
{
    const int s = surface(100, 100);
    surface_piquee = s;
    script_digit = {pique_surface, nullptr};
    const std::string avant = state();
    int r = joue([] { return cree_surf_parallele(20250, MAXELT_gen); },
                 [&] {
                     clique_u(721, 160, 100);
                     tape_valeur(500, 0, "12");
                     EXPECT_TRUE(question_posee("Question"));
                     retour();
                     echap(500);
                 });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(state(), avant) << "a cancelled dialogue leaves the piece";
    r = joue([] { return cree_surf_parallele(20250, MAXELT_gen); },
             [&] {
                 clique_u(721, 160, 100);
                 tape_valeur(500, 0, "-3");
                 std::this_thread::sleep_for(500ms);
                 if (ferme_fenetre_erreur() == 0) ADD_FAILURE() << "no warning for a negative distance";
                 tape_valeur(500, 0, "12");
                 repond("N");
             });
    EXPECT_EQ(r, 20250) << "made: the command is to start again";
    const int e = derniere_surface();
    ASSERT_GT(e, s);
    const getest::Record h = getest::record(e);
    ASSERT_EQ(h.tri.size(), 1u);
    EXPECT_EQ(h.tri[0].p0, s);
    EXPECT_EQ(h.tri[0].m0, 0);
    EXPECT_EQ(h.tri[0].pt[1], 12);
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, e);
    for (double u : {0.1, 0.5, 0.9}) EXPECT_NEAR(std::fabs(sucmd::point_element(e, u, 1 - u)[2]), 12, 1e-9);
}

// Two surfaces side by side picked as one row, the row and the selection ended by Return: one
// surface in their place, each of its halves a piece, the pieces deleted and the undo of a link
// recorded. Two surfaces apart: the merge is refused (310) and the piece is as it was, colours
// of the selection given back.
TEST_F(SurfaceDialogues, MergeOfAPickedRow)
{
    const int a = surface(100, 100, 2), b = surface(190, 100, -1);
    const int c = surface(400, 100);
    int largeur = 0;
    auto fusionne = [&](double x1, double x2, bool refus) {
        return joue([] { return cree_surf_unique(20264, MAXELT_gen); },
                    [&] {
                        clique4(99, x1, 100);
                        clique4(99, x2, 100);
                        EXPECT_TRUE(attend_invite(99, 4));
                        saisit("");
                        EXPECT_TRUE(attend_invite(100, 4));
                        saisit("");
                        if (refus) largeur = ferme_fenetre_erreur();
                    });
    };
    const auto avant = vivants();
    nofo_dmoins = 0;
    EXPECT_EQ(fusionne(150, 450, true), 0);
    EXPECT_GT(largeur, 0) << "the refusal is shown";
    EXPECT_TRUE(vivants() == avant) << "a refused merge leaves the piece, colours given back";
    EXPECT_EQ(nofo_dmoins, 0) << "and no undo";
    CARREAU pa, pb;
    ASSERT_EQ(l_carreau_surface(&pa, 0, 0, a), 1);
    ASSERT_EQ(l_carreau_surface(&pb, 0, 0, b), 1);
    pa.cas = pb.cas = 1, pa.rat = pb.rat = 0;
    std::vector<sucmd::P3> attendus;
    for (double t : {0.2, 0.7}) {
        double x[3], y[3];
        point_carreau(pa, t, 0.4, x), point_carreau(pb, t, 0.4, y);
        attendus.push_back({x[0], x[1], x[2]}), attendus.push_back({y[0], y[1], y[2]});
    }
    EXPECT_EQ(fusionne(150, 230, false), 20264);
    const int e = derniere_surface();
    ASSERT_GT(e, c);
    EXPECT_FALSE(valid_elt(a) && l_exis(a)) << "the pieces are deleted";
    EXPECT_EQ(nofo_dmoins, 158);
    const double u[4] = {0.1, 0.6, 0.35, 0.85};
    for (int k = 0; k < 4; k++)
        EXPECT_LT(sucmd::dist(sucmd::point_element(e, u[k], 0.4), attendus[size_t(k)]), 1e-9) << k;
}

// The sub-surface dialogue: the surface picked, its bottom limit stepped forward, then back
// (the limit returns to 0), the top limit chosen and typed: the part of the surface below
// v = 0.6, at the mapped parameters.
TEST_F(SurfaceDialogues, SubSurfaceOfATypedLimit)
{
    const int s = surface(100, 100, 3);
    const int r = joue([] { return cree_surf_isoparam(20253, MAXELT_gen); },
                       [&] {
                           clique4(25, 150, 100);
                           repond("B");
                           repond("F");
                           EXPECT_TRUE(question_posee("Question"));
                           std::this_thread::sleep_for(300ms);
                           retour();
                           repond("T");
                           repond("V");
                           tape_valeur(43, 4, "0.6");
                       });
    EXPECT_EQ(r, 20253);
    const int e = derniere_surface();
    ASSERT_GT(e, s);
    const getest::Record h = getest::record(e);
    ASSERT_GE(h.dou.size(), 4u);
    EXPECT_EQ(std::vector<double>(h.dou.begin(), h.dou.begin() + 4), (std::vector<double>{0, 0.6, 0, 1}));
    CARREAU c;
    ASSERT_EQ(l_carreau_surface(&c, 0, 0, s), 1);
    c.cas = 1, c.rat = 0;
    for (double u : {0.0, 0.3, 0.8})
        for (double t : {0.0, 0.5, 1.0}) {
            double y[3];
            point_carreau(c, u, 0.6 * t, y);
            EXPECT_LT(sucmd::dist(sucmd::point_element(e, u, t), {y[0], y[1], y[2]}), 1e-9) << u << " " << t;
        }
}

// The link strip's dialogue: the right border of the first surface and the left border of the
// second, both as the arrows, with a step back from the second pick to the first direction:
// the strip runs from one border to the other, its record keeping both signed borders.
TEST_F(SurfaceDialogues, LinkStripBetweenTwoPickedBorders)
{
    const int a = surface(100, 100), b = surface(250, 100);
    const int r = joue([] { return cree_surf_lien(20265, MAXELT_gen); },
                       [&] {
                           clique4(25, 150, 100);
                           repond("R");
                           repond("A");
                           EXPECT_TRUE(attend_invite(25, 4));
                           retour();
                           repond("A");
                           clique4(25, 300, 100);
                           repond("L");
                           repond("A");
                       });
    EXPECT_EQ(r, 20265);
    const int e = derniere_surface();
    ASSERT_GT(e, b);
    const getest::Record h = getest::record(e);
    EXPECT_EQ(h.ent[0], 20265);
    EXPECT_EQ(h.ent[1], 20212);
    ASSERT_EQ(h.pnt.size(), 2u);
    EXPECT_EQ(h.pnt, (std::vector<int>{a, b}));
    EXPECT_EQ(h.mod, (std::vector<int>{4, 3}));
    EXPECT_EQ(nofo_dmoins, 158);
    for (double t : {0.0, 0.5, 1.0}) {
        EXPECT_LT(sucmd::dist(sucmd::point_element(e, 0, t), {190, 100 + 90 * t, 0}), 1e-7) << t;
        EXPECT_LT(sucmd::dist(sucmd::point_element(e, 1, t), {250, 100 + 90 * t, 0}), 1e-7) << t;
    }
}

// The blend dialogue on two faces of a box edge along z through (100, 100): radii below tolC
// are refused with their warning and asked again (letters, hence "nan" and "inf", never reach
// the command: the entry refuses them); the sides
// answered (opposite on the face x = 100, whose normal points into the box, normal on the face
// y = 100, whose normal points out): the fillet inside the box, the cylinder of radius 10 about
// (110, 110), its record and its undo.
TEST_F(SurfaceDialogues, BlendRefusesRadiiBelowTheTolerance)
{
    const int a = face({100, 100, 0}, {0, 90, 0}, {0, 0, 90}), b = face({100, 100, 0}, {90, 0, 0}, {0, 0, 90});
    script_digit = {pique_surface, nullptr};
    const int traces = mtl_traces;
    mtl_traces = 0;
    int refus = 0;
    surface_piquee = a;
    const int r = joue([] { return cree_surf_raccord(20258, MAXELT_gen); },
                       [&] {
                           clique_u(721, 100, 160);
                           surface_piquee = b;
                           clique_u(721, 160, 100);
                           for (const char* mauvais : {"0", "-4", "0.00001"}) {
                               tape_valeur(327, 0, mauvais);
                               std::this_thread::sleep_for(300ms);
                               refus += ferme_fenetre_erreur() > 0;
                           }
                           tape_valeur(327, 0, "10");
                           tape_valeur(327, 0, "10");
                           repond("O");
                           repond("N");
                       });
    mtl_traces = traces;
    EXPECT_EQ(r, 20258) << "made: the command is to start again";
    EXPECT_EQ(refus, 3) << "each refused radius is shown";
    const int e = derniere_surface();
    ASSERT_GT(e, b);
    const getest::Record h = getest::record(e);
    ASSERT_GE(h.ent.size(), 3u);
    EXPECT_EQ(h.ent[0], 20258);
    EXPECT_EQ(h.ent[1], 20214);
    ASSERT_GE(h.tri.size(), 1u);
    EXPECT_EQ(h.tri[0].p0, a);
    EXPECT_EQ(h.tri[0].m0, 1);
    EXPECT_EQ(h.tri[0].p1, b);
    EXPECT_EQ(h.tri[0].m1, 0);
    EXPECT_EQ(h.tri[0].pt[0], 10);
    EXPECT_EQ(h.tri[0].pt[1], 10);
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, e);
    double worst = 0;
    for (double u : {0.0, 0.3, 0.6, 1.0})
        for (double v : {0.0, 0.5, 1.0}) {
            const sucmd::P3 p = sucmd::point_element(e, u, v);
            worst = std::max(worst, std::fabs(std::hypot(p[0] - 110, p[1] - 110) - 10));
            EXPECT_GE(p[0], 100 - 1e-6);
            EXPECT_GE(p[1], 100 - 1e-6);
        }
    EXPECT_LT(worst, 0.02);
}

// Sides that blend nothing: the error is shown and the piece is as it was; stepping back from
// the second radius to the first, then Escape: nothing made either.
TEST_F(SurfaceDialogues, BlendThatFindsNothingLeavesThePiece)
{
    const int a = face({100, 100, 0}, {0, 90, 0}, {0, 0, 90}), b = face({300, 300, 0}, {90, 0, 0}, {0, 0, 90});
    script_digit = {pique_surface, nullptr};
    const int traces = mtl_traces;
    mtl_traces = 0;
    const auto avant = vivants();
    int erreur = 0;
    surface_piquee = a;
    int r = joue([] { return cree_surf_raccord(20259, MAXELT_gen); },
                 [&] {
                     clique_u(721, 100, 160);
                     surface_piquee = b;
                     clique_u(721, 340, 300);
                     tape_valeur(327, 0, "5");
                     tape_valeur(327, 0, "5");
                     repond("N");
                     repond("N");
                     std::this_thread::sleep_for(500ms);
                     erreur = ferme_fenetre_erreur();
                 });
    EXPECT_EQ(r, 20259);
    EXPECT_GT(erreur, 0) << "no fillet found is shown";
    EXPECT_TRUE(vivants() == avant) << "the copies and the blend element gone, the supports as they were";
    surface_piquee = a;
    r = joue([] { return cree_surf_raccord_courbe(20262, MAXELT_gen); },
             [&] {
                 clique_u(721, 100, 160);
                 surface_piquee = b;
                 clique_u(721, 340, 300);
                 tape_valeur(327, 0, "5");
                 EXPECT_TRUE(attend_invite(327, 0));
                 retour();
                 tape_valeur(327, 0, "6");
                 echap(327);
             });
    mtl_traces = traces;
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(vivants() == avant);
}

// The joint plane of a group of two ridges side by side, the direction typed: stepping back from
// the direction drops the second surface, which is picked again; the ridge lines of the two
// surfaces join into one curve; the surfaces get their colours back; the undo is recorded.
TEST_F(SurfaceDialogues, GroupJointPlaneJoinsTheCurvesOfItsSurfaces)
{
    const int a = surface(100, 100, 2), b = surface(100, 190, 2);
    const int traces = mtl_traces;
    mtl_traces = 0;
    nofo_dmoins = 0;

    testing::internal::CaptureStdout();
    const int r = joue([] { return cree_surf_planjoint_multi(20270, MAXELT_gen); },
                       [&] {
                           clique4(129, 120, 100);
                           clique4(129, 120, 280);
                           EXPECT_TRUE(attend_invite(129, 4));
                           saisit("");
                           EXPECT_TRUE(attend_invite(69, 4));
                           retour();
                           clique4(129, 120, 280);
                           EXPECT_TRUE(attend_invite(129, 4));
                           saisit("");
                           tape_valeur(69, 4, "1;0;0");
                           std::this_thread::sleep_for(500ms);
                       });
    testing::internal::GetCapturedStdout();
    mtl_traces = traces;
    EXPECT_EQ(r, 20270) << "made: the command is to start again";
    int e = 0;
    for (int k = 12; !fin_elt(k); k++)
        if (valid_elt(k) && tes_his(k) && getest::record(k).ent.size() >= 2 && getest::record(k).ent[1] == 20502) e = k;
    ASSERT_GT(e, b);
    const getest::Record h = getest::record(e);
    EXPECT_EQ(h.ent[0], 20270);
    EXPECT_EQ(h.ent[2], 2);
    ASSERT_EQ(h.tri.size(), 2u);
    EXPECT_EQ(h.tri[0].p0, a);
    EXPECT_EQ(h.tri[1].p0, b);
    ASSERT_GE(h.dou.size(), 3u);
    EXPECT_EQ(h.dou[0], 1);
    EXPECT_EQ(h.dou[1], 0);
    EXPECT_EQ(h.dou[2], 0);
    EXPECT_EQ(nofo_dmoins, 162);
    // One curve along x = 145 across both surfaces.
    int n = MAXELT_gen;
    l_pnt_his(0, &n, e);
    EXPECT_FALSE(n > e && n < MAXELT_gen) << "a single result element";
    COURBE k;
    init_courbe(&k);
    ASSERT_EQ(l_struct_courbe(&k, e), 1);
    double ymin = 1e9, ymax = -1e9, worst = 0;
    for (int i = 0; i <= 100; i++) {
        double q[3];
        pt_courbe(k.adrpts, k.nbp, k.deg, k.adrnod, k.nbn, k.cas, k.adrnod[0] + (k.adrnod[k.nbn - 1] - k.adrnod[0]) * i / 100, q);
        worst = std::max(worst, std::fabs(q[0] - 145));
        ymin = std::min(ymin, q[1]), ymax = std::max(ymax, q[1]);
    }
    EXPECT_LT(worst, 0.05);
    EXPECT_NEAR(ymin, 100, 0.05);
    EXPECT_NEAR(ymax, 280, 0.05);
    for (int s : {a, b}) {
        EXPECT_EQ(l_color(s), 3) << "colour given back";
        EXPECT_EQ(l_trait(s), 0);
    }
}

// A limited group intersection of surfaces apart: the error is shown, the copies and the element
// go, the picked surfaces keep their colours and stay.
TEST_F(SurfaceDialogues, GroupIntersectionThatFindsNothingLeavesThePiece)
{
    const int a = surface(100, 100), b = surface(400, 100);
    (void)a, (void)b;
    const auto avant = vivants();
    int erreur = 0;
    const int r = joue([] { return cree_surf_intersection_multi(20267, MAXELT_gen); },
                       [&] {
                           clique4(123, 140, 100);
                           EXPECT_TRUE(attend_invite(123, 4));
                           saisit("");
                           clique4(124, 440, 100);
                           EXPECT_TRUE(attend_invite(124, 4));
                           saisit("");
                           repond("A");
                           repond("B");
                           std::this_thread::sleep_for(500ms);
                           erreur = ferme_fenetre_erreur();
                       });
    EXPECT_EQ(r, 0);
    EXPECT_GT(erreur, 0) << "no intersection found is shown";
    EXPECT_TRUE(vivants() == avant) << "the copies and the element gone, the supports as they were";
}

// The blend of two groups of one face each at a right angle, radii below the tolerance refused,
// equal radii (no law asked): the fillet of radius 10 tangent to both faces.
TEST_F(SurfaceDialogues, GroupBlendOfTwoFaces)
{
    const int a = face({100, 100, 0}, {0, 90, 0}, {0, 0, 90}), b = face({100, 100, 0}, {90, 0, 0}, {0, 0, 90});
    script_digit = {pique_surface, nullptr};
    const int traces = mtl_traces;
    mtl_traces = 0;
    file_piquee = {a, b};
    int refus = 0;
    const int r = joue([] { return cree_surf_raccord_multi(20268, MAXELT_gen); },
                       [&] {
                           clique4(123, 100, 160);
                           EXPECT_TRUE(attend_invite(123, 4));
                           saisit("");
                           clique4(124, 160, 100);
                           EXPECT_TRUE(attend_invite(124, 4));
                           saisit("");
                           for (const char* mauvais : {"0", "-4"}) {
                               tape_valeur(327, 0, mauvais);
                               std::this_thread::sleep_for(300ms);
                               refus += ferme_fenetre_erreur() > 0;
                           }
                           tape_valeur(327, 0, "10");
                           tape_valeur(327, 0, "10");
                           repond("O");
                           repond("A");
                           std::this_thread::sleep_for(500ms);
                       });
    EXPECT_EQ(refus, 2) << "each refused radius is shown";
    script_digit = {nullptr, nullptr};
    mtl_traces = traces;
    EXPECT_EQ(r, 20268);
    const int e = derniere_surface();
    ASSERT_GT(e, b);
    const getest::Record h = getest::record(e);
    ASSERT_GE(h.ent.size(), 2u);
    EXPECT_EQ(h.ent[1], 20501);
    EXPECT_EQ(h.tri[0].pt[0], 10);
    EXPECT_EQ(h.tri[0].pt[1], 10);
    double worst = 0;
    for (double u : {0.0, 0.3, 0.6, 1.0})
        for (double v : {0.0, 0.5, 1.0}) {
            const sucmd::P3 p = sucmd::point_element(e, u, v);
            worst = std::max(worst, std::fabs(std::hypot(p[0] - 110, p[1] - 110) - 10));
        }
    EXPECT_LT(worst, 0.02);
}

}  // namespace
