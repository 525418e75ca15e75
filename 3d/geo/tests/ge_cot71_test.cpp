// Moving dimensions and their texts, and scaling dimension sizes, on the shared X server: the
// dimension picked by a click on its drawing, the new position clicked, the records read back
// against the test's own placement, back, refusals, a failed rewrite, undo, the piece read back
// and re-executed, and the size panel validated by a click.
#include "ge_repm.h"
#include "ge_cotcon.h"
#include "ge_cotcmd.h"

#include <cmath>
#include <thread>

#include "ba_svc.h"
#include "ap_cmd.h"
#include "ba_cot.h"
#include "ba_ord.h"
#include "ge_alloc_echec.h"
#include "ge_cotang.h"
#include "ge_cotaxe.h"
#include "ge_cotdep.h"
#include "ge_cotdia.h"
#include "ge_cotpro.h"
#include "ge_cycles.h"
#include "gr_fon.h"
#include "io_pan.h"
#include "x11_itm.h"
#include "x11_ini.h"

#include <X11/Intrinsic.h>

namespace {

using namespace getest;
using namespace std::chrono_literals;

struct Pt {
    double x, y;
};

class CoteDeplace : public CommandScreen {
protected:
    void before_window() override
    {
        CommandScreen::before_window();
        const char* erreurs[] = {"|0|6|E6 not enough memory|"};
        zvtest::ajoute_messages(rep_.path() / "MSG_ERRE.DAT", erreurs, 1);
        f_me_close();
        f_er_close();
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
    }
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        snprintf(sstate[33], LONG_SSTATE, "%s", dir_.path().c_str());
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        rstate[RS_DECALAGE_TEXTE_COTE] = 0;
        istate[IS_JUSTIFICATION_COTE] = 0;
        istate[IS_DIAMETRE_OU_RAYON_COTE] = 2;
        bstate[BS_SUITE] = bstate[BS_SERIEPARALLEL] = 0;
        // Text 4 high, extension and dimension lines drawn.
        rstate[RS_HAUTEUR_TEXTE_COTE] = 4, rstate[RS_RAPPORT_TEXTE_COTE] = 1;
        bstate[BS_COTE_TRAIT_BIT4] = bstate[BS_COTE_TRAIT_BIT1] = bstate[BS_COTE_TRAIT_BIT2] = 1;
    }
    void TearDown() override
    {
        echec_taille = 0;
        echec_taille_tenu = false;
        if (Tab_pan) fin_panels();
        desalloue_tab_font();
        CommandScreen::TearDown();
    }
    // A horizontal dimension between new point elements, its line dist above them, drawn.
    int cote(double x1, double x2, double y, double dist)
    {
        const int a = point(x1, y, 0), b = point(x2, y, 0);
        COTATION c;
        initialise_cotation(&c);
        c.type_cote_general = 20;
        c.type_cote_specif = 1;
        c.typdef = 7922;
        c.nofo_exec = 490;
        c.nplan = 0;
        c.nb_triplets = 2;
        c.t0.p0 = a, c.t1.p0 = b;
        c.t0.pt[0] = x1, c.t1.pt[0] = x2, c.t0.pt[1] = c.t1.pt[1] = y;
        c.flag_trait = 1 | 2 | 4;
        c.offset_attache = 1, c.offset_ligne_cote = 2, c.offset_retrait = 0.5;
        c.nb_double = 2;
        c.dou[0] = dist, c.dou[1] = 0;
        c.tailfleche = 3, c.typfleche1 = c.typfleche2 = 2;
        c.justif = 0, c.dx = c.dy = 0;
        c.hautc = 4, c.ratiot = 1;
        snprintf(c.nom_font, 80, "%s", "ISO.ASC");
        int n = 0;
        EXPECT_EQ(ecrit_cote(1, &c, &n), 0);
        EXPECT_EQ(exec_cote(420, n), 0);
        e_stock(n);
        pleltgeo_c(fen_, n, 0, 0);
        settle();
        return n;
    }
    // A diameter of circle e (centre c) placed at q by the command's own construction, drawn.
    int diametre(int e, Pt c, double r, Pt q)
    {
        COTATION_DIAM_CONGE d;
        initialise_cote_diam_conge(425, MAXELT_gen, &d);
        ELT_COTATION& k = d.elt[0];
        k.typdef = 6;
        k.nplan = 0;
        k.trip.p0 = e;
        const double f[9] = {c.x + r, c.y, 0, c.x + r, c.y, 0, c.x, c.y, 0};
        std::memcpy(k.fca, f, sizeof f);
        d.elt[1].typdef = 0;
        d.elt[1].nplan = 0;
        d.elt[1].trip.pt[0] = q.x, d.elt[1].trip.pt[1] = q.y;
        EXPECT_EQ(cree_historique_cote_diam_conge(&d, fen_, 0), 0);
        d.f1 = fen_;
        EXPECT_EQ(creation_cote_diam_conge(&d), 0);
        e_stock(d.noelt);
        pleltgeo_c(fen_, d.noelt, 0, 0);
        settle();
        return d.noelt;
    }
    // Runs a move command: the dimension clicked at p, then the new position q.
    int deplace(int nofo, Pt p, Pt q)
    {
        return joue([nofo] { return exec_fonction(nofo, MAXELT_gen); }, [&] {
            clique_u(204, p.x, p.y);
            clique_u(202, q.x, q.y);
        });
    }
};

// 451: the dimension line goes through the new position, the references and the value stay,
// the text follows; 452: the text goes there and the line keeps its offset. The command starts
// again after a move (its own code), the undo (198) gives the piece back.
TEST_F(CoteDeplace, MovesTheLineOrTheTextOfALinearDimension)
{
    const int n = cote(200, 400, 200, 20);
    const Lu avant_lu = lu(n);
    const DessinCote dessin = lit_dessin_cote(n);
    struct Cas {
        int nofo;
        Pt q;
        double dist, dx, dy;
    } cas[] = {
        {451, {330, 280}, 80, 30, 0},
        {452, {350, 260}, 20, 50, 40},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nofo);
        const std::string avant = state();
        const int couleur = l_color(n);
        EXPECT_EQ(deplace(c.nofo, {300, 220}, c.q), c.nofo);
        const Lu l = lu(n);
        // The clicked point is the position to a fraction of a pixel.
        EXPECT_NEAR(l.c.dou[0], c.dist, 0.2);
        EXPECT_NEAR(l.c.dx, c.dx, 0.2);
        EXPECT_NEAR(l.c.dy, c.dy, 0.2);
        EXPECT_EQ(l.c.type_cote_specif, 1);
        EXPECT_EQ(l.c.t0.p0, avant_lu.c.t0.p0);
        EXPECT_EQ(l.c.t1.p0, avant_lu.c.t1.p0);
        EXPECT_EQ(l.c.typdef, 7922);
        EXPECT_EQ(l.c.hautc, avant_lu.c.hautc);
        EXPECT_EQ(l.c.tailfleche, avant_lu.c.tailfleche);
        EXPECT_NE(l_exis(n), 0);
        EXPECT_EQ(l_color(n), couleur) << "the colour given back";
        const DessinCote d = lit_dessin_cote(n);
        EXPECT_EQ(d.texte, dessin.texte) << "the value stays";
        EXPECT_EQ(nofo_dmoins, 198);
        traite_dmoins(36, 0);
        EXPECT_TRUE(state() == avant) << "the undo gives the dimension back";
        // The piece read back from the undo pair brings its own dimension coefficients.
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
    }
}

// Back at the new position gives the dimension its colour and drawing back and asks for a
// dimension again; Escape there ends with 0, the piece and the panels as they were. A pick on
// nothing or on a segment is asked again.
TEST_F(CoteDeplace, BackAndRefusedPicks)
{
    cote(200, 400, 200, 20);
    const int s = segment(100, 350, 0, 500, 350, 0);
    pleltgeo_c(fen_, s, 0, 0);
    settle();
    const std::string avant = state();
    const auto ecran = grab(fen_);
    const double r165 = rstate[RS_COTE_DOU0];
    rstate[RS_COTE_DOU0] = -77;
    EXPECT_EQ(joue([] { return deplace_cote(451, 0); }, [&] {
                  clique_u(204, 550, 100);
                  std::this_thread::sleep_for(400ms);
                  clique_u(204, 300, 350);
                  std::this_thread::sleep_for(400ms);
                  clique_u(204, 300, 220);
                  EXPECT_TRUE(attend_invite(202));
                  retour();
                  echap(204);
              }),
              0);
    EXPECT_TRUE(state() == avant);
    EXPECT_EQ(rstate[RS_COTE_DOU0], -77) << "the panels as before the dimension was loaded";
    rstate[RS_COTE_DOU0] = r165;
    settle();
    EXPECT_FALSE(change(ecran, grab(fen_), 300, 220)) << "drawn again where it was";
}

// A diameter moved (451) through a new position: the line angle and the text distance of that
// position from the centre, texts reading from left to right; the circle stays its reference.
TEST_F(CoteDeplace, MovesADiameter)
{
    const Pt c = {300, 200};
    const int e = element(6, {c.x + 50, c.y, 0, c.x + 50, c.y, 0, c.x, c.y, 0});
    pleltgeo_c(fen_, e, 0, 0);
    const int n = diametre(e, c, 50, {420, 200});
    ASSERT_EQ(l_type(n), 21);
    struct Cas {
        Pt q;
    } cas[] = {{{300 + 60, 200 + 60}}, {{300 - 90, 200 + 20}}};
    for (const Cas& k : cas) {
        const Lu before = lu(n);
        // Picked on its text.
        const DessinCote dc = lit_dessin_cote(n);
        ASSERT_GE(dc.pnt.size(), 4u);
        const Pt p = {(dc.pnt[0] + dc.pnt[2]) / 2, (dc.pnt[1] + dc.pnt[3]) / 2};
        (void)before;
        EXPECT_EQ(deplace(451, p, k.q), 451);
        double ang = std::atan2(k.q.y - c.y, k.q.x - c.x);
        if (ang < 0) ang += 2 * M_PI;
        double len = std::hypot(k.q.x - c.x, k.q.y - c.y);
        if (ang > M_PI / 2 && ang < 3 * M_PI / 2) {
            ang -= M_PI;
            if (ang < 0) ang += 2 * M_PI;
            len = -len;
        }
        const Lu l = lu(n);
        EXPECT_NEAR(l.c.dou[0], ang, 1e-9);
        EXPECT_NEAR(l.c.dx, len, 1e-9);
        EXPECT_EQ(l.c.t0.p0, e);
        EXPECT_EQ(record(n).ent, (std::vector<int>{7910, 491, 1}));
        EXPECT_NE(l_exis(n), 0);
    }
}

// The rebuild of the moved dimension fails: the error is shown and the element is given back
// as it was (the whole piece compared), with no undo recorded; the result is 0.
TEST_F(CoteDeplace, AFailedRewriteRestoresTheDimension)
{
    const int n = cote(200, 400, 200, 20);
    const std::string avant = state();
    nofo_dmoins = noel_dmoins = 0;
    int largeur = 0;
    const int r = joue([] { return deplace_cote(451, 0); }, [&] {
        clique_u(204, 300, 220);
        EXPECT_TRUE(attend_invite(202));
        tient_taille(TAILLE_POINTS_COTE_LIN);
        clique_u(202, 300, 300);
        largeur = ferme_fenetre_erreur();
    });
    EXPECT_GT(relache_taille(), 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(largeur, (int)(strlen("E6 not enough memory") + 1) * grx_recup_lar_carac_alpha() + 50);
    EXPECT_TRUE(state() == avant);
    EXPECT_NE(l_exis(n), 0);
    EXPECT_NE(nofo_dmoins, 198);
}

// A moved dimension written, read back and re-executed: the same record and history; then its
// second point moves and the re-execution carries the dimension, which keeps its new offset.
TEST_F(CoteDeplace, MovedDimensionSavedReadBackAndReexecuted)
{
    const int n = cote(200, 400, 200, 20);
    ASSERT_EQ(deplace(451, {300, 220}, {300, 300}), 451);
    const Record avant = record(n);
    sauve_relit_reexecute(dir_.path().string(), fen_, 12, n);
    const Record apres = record(n);
    EXPECT_EQ(apres.ent, avant.ent);
    EXPECT_EQ(apres.dou, avant.dou);
    ASSERT_EQ(apres.tri.size(), avant.tri.size());
    for (size_t i = 0; i < avant.tri.size(); i++) {
        EXPECT_EQ(apres.tri[i].p0, avant.tri[i].p0);
        for (int k = 0; k < 3; k++) EXPECT_EQ(apres.tri[i].pt[k], avant.tri[i].pt[k]);
    }
    EXPECT_NEAR(lu(n).c.dou[0], 100, 1e-9);
    const double p[3] = {450, 200, 0};
    e_tabfca(1, 3, const_cast<double*>(p), n - 1);
    int bcar = 0, err = 0, last = -1;
    int cri[3] = {-1, -1, -1};
    ASSERT_EQ(reexecution_elts(12, n, 1, 0, &bcar, 0, 9002, cri, &err, &last), 0);
    const Lu l = lu(n);
    EXPECT_NEAR(l.e2.fcaproj[0], 450, 1e-9);
    EXPECT_NEAR(l.c.dou[0], 100, 1e-9);
    EXPECT_NE(lit_dessin_cote(n).texte.find("250"), std::string::npos);
}

// Angular, axial and profile dimensions built by their own constructions, then moved.
class CoteDeplaceAutres : public CoteDeplace {
protected:
    static int seg(Pt a, Pt b) { return segment(a.x, a.y, 0, b.x, b.y, 0); }
    static ELT_COTATION ref(int typdef, int e, Pt p)
    {
        ELT_COTATION k;
        initialise_elt_cotation(&k);
        k.typdef = typdef;
        k.nplan = 0;
        k.trip.p0 = e;
        k.trip.pt[0] = p.x, k.trip.pt[1] = p.y;
        return k;
    }
    int dessine(int n)
    {
        e_stock(n);
        pleltgeo_c(fen_, n, 0, 0);
        settle();
        return n;
    }
    // An angle between segments s1 and s2, its arc through q.
    int angle(int s1, int s2, Pt q)
    {
        COTATION_ANGLE c;
        initialise_cote_angle(427, MAXELT_gen, &c);
        c.flag_point = 0;
        c.elt[0] = ref(3, s1, {0, 0});
        c.elt[2] = ref(3, s2, {0, 0});
        EXPECT_EQ(traite_typdef_cote_angle(0, &c.elt[0]), 1);
        EXPECT_EQ(traite_typdef_cote_angle(0, &c.elt[2]), 1);
        c.elt[3] = ref(0, MAXELT_gen, q);
        EXPECT_EQ(cree_historique_cote_angle(&c, fen_, 0), 0);
        c.f1 = fen_;
        EXPECT_EQ(creation_cote_angle(&c), 0);
        return dessine(c.noelt);
    }
    // The distance of point element pe (at p) from axis s (from a to b), its line through q.
    int axiale(int s, Pt a, Pt b, int pe, Pt p, Pt q)
    {
        COTATION_AXIALE c;
        initialise_cote_axe(417, MAXELT_gen, &c);
        c.elt[0] = ref(3, s, {0, 0});
        const double f[6] = {a.x, a.y, 0, b.x, b.y, 0};
        std::memcpy(c.elt[0].fca, f, sizeof f);
        c.elt[1] = ref(2, pe, p);
        EXPECT_EQ(traite_typdef_cote_axe(&c.elt[0]), 1);
        EXPECT_EQ(traite_typdef_cote_axe(&c.elt[1]), 1);
        c.elt[2] = ref(0, MAXELT_gen, q);
        EXPECT_EQ(cree_historique_cote_axe(&c, fen_, 0), 0);
        c.f1 = fen_;
        EXPECT_EQ(creation_cote_axe(&c), 0);
        return dessine(c.noelt);
    }
    // The length of the chained segments s, its text at q.
    int profil(const std::vector<int>& s, Pt q)
    {
        chaine_profil(s);
        COTATION_PROFIL c;
        initialise_cote_pro(430, MAXELT_gen, &c);
        set_param_saisie_profil(&c);
        c.profil.nbprof = 1;
        c.profil.lprof = static_cast<AGC_REF_PROFIL*>(mallocC(sizeof(AGC_REF_PROFIL)));
        *c.profil.lprof = {s.front(), 0, s.back(), 0};
        c.elt = ref(0, MAXELT_gen, q);
        EXPECT_EQ(cree_historique_cote_pro(&c, fen_, 0), 0);
        c.f1 = fen_;
        EXPECT_EQ(creation_cote_pro(&c), 0);
        agc_desalloue_saisie_profil(&c.profil);
        return dessine(c.noelt);
    }
    // The middle of the text frame of dimension n, a point of its drawing.
    static Pt sur_texte(int n)
    {
        const DessinCote d = lit_dessin_cote(n);
        EXPECT_GE(d.pnt.size(), 4u);
        if (d.pnt.size() < 4) return {0, 0};
        return {(d.pnt[0] + d.pnt[2]) / 2, (d.pnt[1] + d.pnt[3]) / 2};
    }
    static double norm2pi(double a)
    {
        a = std::fmod(a, 2 * M_PI);
        return a < 0 ? a + 2 * M_PI : a;
    }
    // Moved, then undone: the value shown and the references stay, the colour is given back, the
    // undo (198) gives the whole piece back.
    void verifie_et_annule(int n, const Lu& avant, const std::string& texte, const std::string& piece, int couleur)
    {
        const Lu l = lu(n);
        EXPECT_EQ(l.c.type_cote_general, avant.c.type_cote_general);
        EXPECT_EQ(l.c.typdef, avant.c.typdef);
        EXPECT_EQ(l.c.nofo_exec, avant.c.nofo_exec);
        EXPECT_EQ(l.c.t0.p0, avant.c.t0.p0);
        EXPECT_EQ(l.c.hautc, avant.c.hautc);
        EXPECT_NE(l_exis(n), 0);
        EXPECT_EQ(l_color(n), couleur);
        EXPECT_EQ(lit_dessin_cote(n).texte, texte) << "the value stays";
        EXPECT_EQ(nofo_dmoins, 198);
        traite_dmoins(36, 0);
        EXPECT_TRUE(state() == piece) << "the undo gives the dimension back";
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
    }
    // Command nofo moves dimension n from p to q; check reads the moved record, then the rules
    // of every move and its undo are checked.
    template <class F>
    void deplace_et_verifie(int nofo, int n, Pt p, Pt q, F&& check)
    {
        SCOPED_TRACE(nofo);
        const std::string avant = state();
        const Lu lav = lu(n);
        const std::string texte = lit_dessin_cote(n).texte;
        const int couleur = l_color(n);
        EXPECT_EQ(deplace(nofo, p, q), nofo);
        check(lu(n));
        verifie_et_annule(n, lav, texte, avant, couleur);
    }
};

// An angle between two crossing segments: 451 puts the arc through the new position (its
// angle and radius about the vertex); 452 keeps the radius and puts the text there.
TEST_F(CoteDeplaceAutres, MovesAnAngularDimension)
{
    const Pt I = {300, 200};
    const int s1 = seg({150, 200}, {450, 200});
    const int s2 = seg({200, 100}, {400, 300});
    const Pt q0 = {300 + 80 * std::cos(0.4), 200 + 80 * std::sin(0.4)};
    const int n = angle(s1, s2, q0);
    ASSERT_EQ(l_type(n), 22);
    const double r0 = lu(n).c.dou[1];
    ASSERT_NEAR(r0, 80, 1e-9);
    struct Cas {
        int nofo;
        Pt q;
    } cas[] = {{451, {415, 235}}, {452, {396, 253}}};
    for (const Cas& k : cas) deplace_et_verifie(k.nofo, n, q0, k.q, [&](const Lu& l) {
        const double a = norm2pi(std::atan2(k.q.y - I.y, k.q.x - I.x));
        const double r = std::hypot(k.q.x - I.x, k.q.y - I.y);
        // The clicked point is the position to a fraction of a pixel.
        EXPECT_NEAR(l.c.dou[0], a, 0.002);
        if (k.nofo == 451) {
            EXPECT_NEAR(l.c.dou[1], r, 0.2);
            EXPECT_NEAR(l.c.dy, 0, 1e-9);
        } else {
            EXPECT_EQ(l.c.dou[1], r0) << "the radius stays";
            EXPECT_NEAR(l.c.dy, r - r0, 0.2);
        }
        EXPECT_EQ(record(n).ent, (std::vector<int>{8033, 499, 2}));
        EXPECT_EQ(l.c.t1.p0, s2);
    });
}

// The distance of a point from a horizontal axis: 451 puts the dimension line through the new
// position (its offset along the axis and its text shift); 452 keeps the offset.
TEST_F(CoteDeplaceAutres, MovesAnAxialDimension)
{
    const int s = seg({100, 120}, {500, 120});
    const Pt p = {300, 200};
    const int pe = point(p.x, p.y, 0);
    const Pt q0 = {250, 160};
    istate[IS_GENRE_COTE_AXIALE] = istate[IS_FORMAT_COTE_AXIALE] = 1;
    const int n = axiale(s, {100, 120}, {500, 120}, pe, p, q0);
    ASSERT_EQ(l_type(n), 23);
    const double d0 = lu(n).c.dou[0];
    ASSERT_NEAR(d0, 50, 1e-5);
    struct Cas {
        int nofo;
        Pt q;
    } cas[] = {{451, {220, 170}}, {452, {330, 150}}};
    for (const Cas& k : cas) deplace_et_verifie(k.nofo, n, q0, k.q, [&](const Lu& l) {
        if (k.nofo == 451) {
            // Foot (300, 120), middle of the measure (300, 160).
            EXPECT_NEAR(l.c.dou[0], 300 - k.q.x, 0.2);
            EXPECT_NEAR(l.c.dx, k.q.y - 160, 0.2);
        } else {
            EXPECT_EQ(l.c.dou[0], d0) << "the offset stays";
            // The text at the pick: its shift along the measure and across the line at 250.
            EXPECT_NEAR(l.c.dx, k.q.y - 160, 0.2);
            EXPECT_NEAR(l.c.dy, 300 - d0 - k.q.x, 0.2);
            EXPECT_NEAR(sur_texte(n).x, k.q.x, 0.2);
            EXPECT_NEAR(sur_texte(n).y, k.q.y, 0.2);
        }
        EXPECT_EQ(l.c.t1.p0, pe);
    });
}

// A profile dimension picked on its text: both moves put the text at the new position; the
// profile stays its reference and the length stays.
TEST_F(CoteDeplaceAutres, MovesAProfileDimension)
{
    const std::vector<int> s = {seg({100, 100}, {200, 100}), seg({200, 100}, {200, 160}),
                                seg({200, 160}, {100, 160})};
    const int n = profil(s, {150, 250});
    ASSERT_EQ(l_type(n), 24);
    ASSERT_NEAR(std::stod(lit_dessin_cote(n).texte), 260, 0.01);
    Pt ici = sur_texte(n);
    struct Cas {
        int nofo;
        Pt q;
    } cas[] = {{451, {320, 280}}, {452, {380, 60}}};
    for (const Cas& k : cas) deplace_et_verifie(k.nofo, n, ici, k.q, [&](const Lu& l) {
        EXPECT_NEAR(l.c.dou[0], k.q.x, 0.2);
        EXPECT_NEAR(l.c.dou[1], k.q.y, 0.2);
        EXPECT_EQ(l.c.t0.p1, s.back());
        EXPECT_EQ(record(n).ent, (std::vector<int>{9000, 431, 2}));
    });
}

// The profile table of the loaded dimension cannot be allocated: 6 is shown and a dimension is
// asked again; Escape then leaves the whole piece as it was.
TEST_F(CoteDeplaceAutres, ProfileTableWithoutMemoryAsksAgain)
{
    const std::vector<int> s = {seg({100, 100}, {200, 100}), seg({200, 100}, {200, 160})};
    const int n = profil(s, {150, 250});
    const Pt ici = sur_texte(n);
    const std::string avant = state();
    int largeur = 0;
    EXPECT_EQ(joue([] { return deplace_cote(451, 0); }, [&] {
                  EXPECT_TRUE(attend_invite(204));
                  echec_taille = sizeof(AGC_REF_PROFIL);
                  clique_u(204, ici.x, ici.y);
                  largeur = ferme_fenetre_erreur();
                  echap(204);
              }),
              0);
    echec_taille = 0;
    EXPECT_EQ(largeur, (int)(strlen("E6 not enough memory") + 1) * grx_recup_lar_carac_alpha() + 50);
    EXPECT_TRUE(state() == avant);
    EXPECT_NE(l_exis(n), 0);
}

// Two dimensions loaded in turn (back at the new position after each), then Escape: the
// panels show what they showed before the first was loaded, not the settings of the first.
TEST_F(CoteDeplaceAutres, PanelsRestoredAfterLoadingTwoDimensions)
{
    const int s1 = seg({150, 200}, {450, 200});
    const int s2 = seg({200, 100}, {400, 300});
    const Pt q0 = {300 + 80 * std::cos(0.4), 200 + 80 * std::sin(0.4)};
    angle(s1, s2, q0);
    cote(200, 400, 60, 20);
    const std::string avant = state();
    const double r165 = rstate[RS_COTE_DOU0], r166 = rstate[RS_COTE_DOU1], r15 = rstate[RS_DECALAGE_TEXTE_COTE];
    rstate[RS_COTE_DOU0] = -77, rstate[RS_COTE_DOU1] = -78, rstate[RS_DECALAGE_TEXTE_COTE] = 0.25;
    EXPECT_EQ(joue([] { return deplace_cote(451, 0); }, [&] {
                  clique_u(204, q0.x, q0.y);
                  EXPECT_TRUE(attend_invite(202));
                  retour();
                  clique_u(204, 300, 80);
                  EXPECT_TRUE(attend_invite(202));
                  retour();
                  echap(204);
              }),
              0);
    EXPECT_EQ(rstate[RS_COTE_DOU0], -77);
    EXPECT_EQ(rstate[RS_COTE_DOU1], -78);
    EXPECT_EQ(rstate[RS_DECALAGE_TEXTE_COTE], 0.25);
    rstate[RS_COTE_DOU0] = r165, rstate[RS_COTE_DOU1] = r166, rstate[RS_DECALAGE_TEXTE_COTE] = r15;
    EXPECT_TRUE(state() == avant);
}

// Each kind moved, written, read back and re-executed (9002): the same record and history.
TEST_F(CoteDeplaceAutres, MovedKindsSavedReadBackAndReexecuted)
{
    const int s1 = seg({150, 200}, {450, 200});
    const int s2 = seg({200, 100}, {400, 300});
    const Pt q0 = {300 + 80 * std::cos(0.4), 200 + 80 * std::sin(0.4)};
    const int a = angle(s1, s2, q0);
    ASSERT_EQ(deplace(451, q0, {300 + 120 * std::cos(0.3), 200 + 120 * std::sin(0.3)}), 451);
    const int ax = seg({100, 60}, {500, 60});
    const int pe = point(300, 100, 0);
    istate[IS_GENRE_COTE_AXIALE] = istate[IS_FORMAT_COTE_AXIALE] = 1;
    const int b = axiale(ax, {100, 60}, {500, 60}, pe, {300, 100}, {250, 80});
    ASSERT_EQ(deplace(451, {250, 80}, {230, 90}), 451);
    const std::vector<int> s = {seg({500, 300}, {550, 300}), seg({550, 300}, {550, 350})};
    const int c = profil(s, {520, 380});
    ASSERT_EQ(deplace(452, sur_texte(c), {440, 360}), 452);
    const std::vector<int> cotes = {a, b, c};
    std::vector<Record> avant;
    std::vector<DessinCote> dessins;
    for (int n : cotes) avant.push_back(record(n)), dessins.push_back(lit_dessin_cote(n));
    sauve_relit_reexecute(dir_.path().string(), fen_, 12, c);
    for (size_t i = 0; i < cotes.size(); i++) {
        SCOPED_TRACE(cotes[i]);
        const Record apres = record(cotes[i]);
        EXPECT_EQ(apres.ent, avant[i].ent);
        EXPECT_EQ(apres.dou, avant[i].dou);
        ASSERT_EQ(apres.tri.size(), avant[i].tri.size());
        for (size_t j = 0; j < avant[i].tri.size(); j++) {
            EXPECT_EQ(apres.tri[j].p0, avant[i].tri[j].p0);
            for (int k = 0; k < 3; k++) EXPECT_EQ(apres.tri[j].pt[k], avant[i].tri[j].pt[k]);
        }
        EXPECT_EQ(lit_dessin_cote(cotes[i]).texte, dessins[i].texte);
        EXPECT_NE(l_exis(cotes[i]), 0);
    }
}

// The scaling command with the shipped size panel: validated by a click on its button.
class CoteTaille : public CoteDeplace {
protected:
    void SetUp() override
    {
        CoteDeplace::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::copy_file(zvtest::data_file("PAN_COMM.DAT"), dir_.path() / "PAN_COMM.DAT");
        snprintf(sstate[15], LONG_SSTATE, "%s", dir_.path().c_str());
        istate[IS_MODE_METIER] = 0;
        testing::internal::CaptureStdout();
        const int r = init_panels();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(r, 0);
    }
    // Once the size panel is shown, a click on its Apply button.
    void valide()
    {
        Window w = 0;
        for (int i = 0; i < 500 && !w; i++) {
            std::this_thread::sleep_for(20ms);
            if (!panel_ouvert_ref(303)) continue;
            int b[16], nb = 16;
            recup_boutons_item(indice_panel_ref(303), 1, &nb, b);
            if (nb > 0 && grx_recup_objet_bout(b[0])) w = XtWindow(grx_recup_objet_bout(b[0]));
        }
        ASSERT_NE(w, 0u) << "no size panel";
        std::this_thread::sleep_for(300ms);
        XWindowAttributes a;
        XGetWindowAttributes(peer_, w, &a);
        int rx, ry;
        Window e;
        XTranslateCoordinates(peer_, w, DefaultRootWindow(peer_), a.width / 2, a.height / 2, &rx, &ry, &e);
        zvtest::fake_click(peer_, rx, ry);
    }
};

// Scaling by 2 doubles the arrow size, the text height and shifts, the three offsets and the
// kind's distances of each selected dimension (both distances of a linear one, only the shelf
// length of a diameter); a dimension not selected stays; the selection is cleared, the undo
// (198) gives the piece back. Escape at the panel changes nothing.
TEST_F(CoteTaille, ScalesTheSelectedDimensions)
{
    const int a = cote(200, 400, 150, 20);
    const int b = cote(200, 400, 300, 30);
    const Pt c = {500, 200};
    const int e = element(6, {c.x + 40, c.y, 0, c.x + 40, c.y, 0, c.x, c.y, 0});
    const int d = diametre(e, c, 40, {560, 230});
    e_manip(a);
    e_manip(d);
    const Lu la = lu(a), lb = lu(b), ld = lu(d);
    rstate[RS_COEF_COTES_SELECTION] = 2;
    const std::string avant = state();
    EXPECT_EQ(joue([] { return cote_taille(412, 0); }, [&] {
                  EXPECT_TRUE(attend_invite(320));
                  echap(320);
              }),
              0);
    EXPECT_FALSE(panel_ouvert_ref(303));
    e_manip(a);
    e_manip(d);
    EXPECT_TRUE(state() == avant) << "Escape scales nothing";
    EXPECT_EQ(joue([] { return cote_taille(412, 0); }, [&] {
                  EXPECT_TRUE(attend_invite(320));
                  valide();
              }),
              0);
    for (const auto& [n, avant_lu] : {std::pair{a, la}, std::pair{d, ld}}) {
        SCOPED_TRACE(n);
        const Lu l = lu(n);
        const COTATION& o = avant_lu.c;
        EXPECT_EQ(l.c.offset_attache, 2 * o.offset_attache);
        EXPECT_EQ(l.c.offset_ligne_cote, 2 * o.offset_ligne_cote);
        EXPECT_EQ(l.c.offset_retrait, 2 * o.offset_retrait);
        EXPECT_EQ(l.c.tailfleche, 2 * o.tailfleche);
        EXPECT_EQ(l.c.dx, 2 * o.dx);
        EXPECT_EQ(l.c.dy, 2 * o.dy);
        EXPECT_EQ(l.c.hautc, 2 * o.hautc);
        EXPECT_EQ(l.c.dou[0], (n == a ? 2 : 1) * o.dou[0]);
        EXPECT_EQ(l.c.dou[1], 2 * o.dou[1]);
        EXPECT_EQ(l.c.t0.p0, o.t0.p0);
        EXPECT_NE(l_exis(n), 0);
        EXPECT_EQ(l_manip(n), 0);
    }
    const Lu l = lu(b);
    EXPECT_EQ(l.c.dou[0], lb.c.dou[0]);
    EXPECT_EQ(l.c.hautc, lb.c.hautc);
    EXPECT_EQ(nofo_dmoins, 198);
    EXPECT_FALSE(panel_ouvert_ref(303));
    traite_dmoins(36, 0);
    e_manip(a);
    e_manip(d);
    EXPECT_TRUE(state() == avant) << "the undo gives the sizes back";
}

// The first selected dimension cannot be rebuilt: its error is shown and it stays as it was
// (its history and drawing compared); the next one is still scaled.
TEST_F(CoteTaille, AFailedRebuildKeepsThatDimension)
{
    const int a = cote(200, 400, 150, 20);
    const int b = cote(200, 400, 300, 30);
    e_manip(a);
    e_manip(b);
    const std::string ha = histoire(a);
    const DessinCote da = lit_dessin_cote(a);
    const Lu lb = lu(b);
    rstate[RS_COEF_COTES_SELECTION] = 2;
    int largeur = 0;
    EXPECT_EQ(joue([] { return cote_taille(412, 0); }, [&] {
                  EXPECT_TRUE(attend_invite(320));
                  echec_taille = TAILLE_POINTS_COTE_LIN;
                  valide();
                  largeur = ferme_fenetre_erreur();
              }),
              0);
    echec_taille = 0;
    EXPECT_EQ(largeur, (int)(strlen("E6 not enough memory") + 1) * grx_recup_lar_carac_alpha() + 50);
    EXPECT_EQ(histoire(a), ha);
    EXPECT_TRUE(lit_dessin_cote(a) == da);
    EXPECT_NE(l_exis(a), 0);
    EXPECT_EQ(lu(b).c.hautc, 2 * lb.c.hautc);
    EXPECT_EQ(lu(b).c.dou[0], 2 * lb.c.dou[0]);
}

// Without a selection: 500, the command's code kept for the selection command.
TEST_F(CoteTaille, WithoutSelectionAsksForOne)
{
    cote(200, 400, 150, 20);
    const std::string avant = state();
    nofo_select = 0;
    EXPECT_EQ(cote_taille(412, 0), 500);
    EXPECT_EQ(nofo_select, 412);
    EXPECT_TRUE(state() == avant);
}

}  // namespace
