// The canonical form of curve elements shown in the shipped canonical-form panel: curves made by
// the curve through points command from a points file, the panel opened as the form command
// opens it, and what the server shows read back against Open CASCADE's curve of the same poles.
#include "ge_dialogue.h"
#include "ge_panels.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <fstream>
#include <map>

#include "ba_fca.h"
#include "bd_cou.h"
#include "io_fic.h"
#include "io_pan.h"
#include "zvco.h"

namespace {

class CurveForm : public getest::Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        char t[256];
        f_mess_fcan_close();
        ASSERT_EQ(f_mess_fcan_open(rep_.path().c_str(), t), 0) << t;
        ASSERT_EQ(getest::charge_panels_livres(dir_.path(), true), 0);
        istate[IS_DEGRE_LISSAGE] = 3;
        istate[IS_NB_COURBES] = 12;
        istate[IS_UNITES_NOMBRES] = 1;  // decimal units
        istate[IS_DECIMALES_NOMBRES] = 3;
        istate[IS_ELEMENT_SUITE] = MAXELT_gen;
    }
    void TearDown() override
    {
        if (Tab_pan) fin_panels();
        f_mess_fcan_close();
        Dialogue::TearDown();
    }
    // The curve the command makes of these points (read from a points file).
    int courbe_de(int code, const std::vector<std::array<double, 3>>& points)
    {
        const std::string f = (rep_.path() / "POINTS.DAT").string();
        std::ofstream o(f);
        for (const auto& p : points) o << p[0] << " " << p[1] << " " << p[2] << "\n";
        o.close();
        snprintf(sstate[36], LONG_SSTATE, "%s", f.c_str());
        istate[IS_ENTREE_SPLINE] = 2;
        EXPECT_EQ(cree_courbe(code, 0), 0);
        int e = 0;
        for (int n = 12; n < MAXELT_gen; n++)
            if (l_type(n) >= 100 && l_type(n) <= 103) e = n;
        return e;
    }
};

// The same curve in Open CASCADE: its poles, weights and knots as the element holds them.
Handle(Geom_BSplineCurve) oracle(const COURBE& c)
{
    const bool rationnel = c.cas == 2 || c.cas == 4 || c.rat;
    const int dim = rationnel ? 4 : 3;
    TColgp_Array1OfPnt poles(1, c.nbp);
    TColStd_Array1OfReal poids(1, c.nbp);
    for (int i = 0; i < c.nbp; i++) {
        const double* p = c.adrpts + dim * i;
        const double w = rationnel ? p[3] : 1.0;
        poles(i + 1) = gp_Pnt(p[0] / w, p[1] / w, p[2] / w);
        poids(i + 1) = w;
    }
    std::map<double, int> noeuds;
    if (c.cas <= 2) {
        noeuds = {{0.0, c.nbp}, {1.0, c.nbp}};
    } else {
        for (int i = 0; i < c.nbn; i++) noeuds[c.adrnod[i]]++;
    }
    TColStd_Array1OfReal k(1, int(noeuds.size()));
    TColStd_Array1OfInteger m(1, int(noeuds.size()));
    int i = 1;
    for (const auto& [v, n] : noeuds) k(i) = v, m(i) = n, i++;
    const int degre = c.cas <= 2 ? c.nbp - 1 : c.deg;
    return rationnel ? new Geom_BSplineCurve(poles, poids, k, m, degre) : new Geom_BSplineCurve(poles, k, m, degre);
}

double montre(int item)
{
    const std::string t = getest::texte_montre(519, FAM_LABEL, item);
    EXPECT_FALSE(t.empty() || t == "?") << "label " << item;
    return t.empty() || t == "?" ? std::nan("") : std::stod(t);
}

// A Bezier curve and a B-spline of two Bezier pieces: the panel the form command finds for them is
// the curve panel of the shipped file; its title names the kind, its labels show the end points,
// the unit end tangents, the length and the Bezier pieces of the curve.
TEST_F(CurveForm, ThePanelShowsTheCurvesForm)
{
    const struct {
        int code, type;
        const char* titre;
        int par_piece, pieces;
    } cas[] = {
        {20003, 100, "Bezier curve", 4, 1},
        {20004, 102, "B-spline curve", 4, 2},
    };
    const std::vector<std::array<double, 3>> points = {{10, 20, 0}, {60, 80, 5}, {120, 40, 10}, {170, 90, 2}, {220, 30, 7}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.titre);
        const int e = courbe_de(c.code, c.code == 20003 ? std::vector(points.begin(), points.begin() + 4) : points);
        ASSERT_GT(e, 0);
        ASSERT_EQ(l_type(e), c.type);
        COURBE co;
        init_courbe(&co);
        ASSERT_EQ(l_struct_courbe(&co, e), 1);
        const Handle(Geom_BSplineCurve) o = oracle(co);

        const int nofo = trouve_nofo_panel_formes_canonique_elt(e);
        EXPECT_EQ(nofo, 50219);
        const int ipan = affiche_panel_question_nofo(2, nofo);
        ASSERT_EQ(ipan, recup_panel_fcan() + 9) << "the curve panel is the tenth of the file";
        forme_canonique();
        settle();
        char titre[256] = "";
        recup_titre_panel(ipan, titre);
        EXPECT_STREQ(titre, c.titre);
        EXPECT_EQ(getest::texte_montre(519, FAM_LABEL, 4), std::to_string(e));

        gp_Pnt p0, p1;
        gp_Vec t0, t1;
        o->D1(o->FirstParameter(), p0, t0);
        o->D1(o->LastParameter(), p1, t1);
        t0.Normalize(), t1.Normalize();
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(montre(10 + k), p0.Coord(k + 1), 1e-3) << k;
            EXPECT_NEAR(montre(13 + k), p1.Coord(k + 1), 1e-3) << k;
            EXPECT_NEAR(montre(20 + k), t0.Coord(k + 1), 1e-3) << k;
            EXPECT_NEAR(montre(23 + k), t1.Coord(k + 1), 1e-3) << k;
        }
        // The length is the modeller's polyline of 1000 chords over the whole curve.
        GeomAdaptor_Curve a(o);
        EXPECT_NEAR(montre(28), GCPnts_AbscissaPoint::Length(a, 0.0, 1.0, 1e-9), 1e-2);
        EXPECT_EQ(montre(26), c.par_piece);
        EXPECT_EQ(montre(27), c.pieces);
        EXPECT_EQ(montre(27), o->NbKnots() - 1) << "one Bezier piece per knot span";
        supprime_un_panel(ipan);
    }
}

}  // namespace
