// Solids decomposed into the display cache's polylines: counts from the kit's own topology and
// iso-curves, every polyline checked against its edge by the kernel, the section-body test.
#include "ai_dra.h"
#include "ai_prof_test.h"
#include "po_test.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Curve.hxx>

#include <vector>

namespace {

using aitest::P;

struct Decomp {
    int n = -1;
    int* nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pol = nullptr;
    int total() const
    {
        int t = 0;
        for (int i = 0; i < n; ++i) t += nbp[i];
        return t;
    }
    void libere()
    {
        const int t = total();
        if (nbp) freeC(nbp, n * sizeof(int));
        if (pts) freeC(pts, t * 3 * sizeof(double));
        if (pol) freeC(pol, t * sizeof(GRX_POINT_POLY));
        nbp = nullptr, pts = nullptr, pol = nullptr;
    }
};

using Entree = int (*)(int, int, int*, int**, double**, GRX_POINT_POLY**);

Decomp decompose(int e, Entree f = decompose_objetacis_bdd_dra, int nch = -1)
{
    Decomp d;
    EXPECT_EQ(f(nch, e, &d.n, &d.nbp, &d.pts, &d.pol), 0);
    return d;
}

class Fil : public aitest::Profils {
  protected:
    void SetUp() override
    {
        Profils::SetUp();
        istate[IS_NBU_SURFACES] = istate[IS_NBV_SURFACES] = 4;
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.01;
    }
    // How many iso-curves the kit itself gives each face of the body for these counts.
    static int isos_kit(BODY* b, bool partout)
    {
        ENTITY_LIST f, l;
        api_get_faces(b, f);
        for (int i = 0; i < f.count(); ++i) {
            FACE* face = static_cast<FACE*>(f[i]);
            const int k = face->geometry()->equation().type();
            if (k == 3 || k == 4 || partout)
                api_face_nu_nv_isolines(istate[IS_NBU_SURFACES], istate[IS_NBV_SURFACES], face, nullptr, l);
            else if (k == 2)
                api_face_nu_nv_isolines(2 * istate[IS_NBU_SURFACES], 0, face, nullptr, l);
        }
        const int n = l.count();
        for (int i = 0; i < n; ++i) api_del_entity(l[i]);
        return n;
    }
    static int nb_aretes(BODY* b)
    {
        ENTITY_LIST e;
        api_get_edges(b, e);
        return e.count();
    }
};

// The farthest a polyline of the body's edge i strays from the edge, its points and the middles
// of its chords, by the kernel's projection.
double ecart(BODY* b, const Decomp& d, int i)
{
    ENTITY_LIST e;
    api_get_edges(b, e);
    const TopoDS_Edge occ = aitest::arete_occ(static_cast<EDGE*>(e[i]));
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(occ, f, l);
    if (c.IsNull()) return 0;
    int debut = 0;
    for (int k = 0; k < i; ++k) debut += d.nbp[k];
    double pire = 0;
    const double* p = d.pts + 3 * debut;
    for (int k = 0; k < d.nbp[i]; ++k) {
        gp_Pnt q(p[3 * k], p[3 * k + 1], p[3 * k + 2]);
        pire = std::max(pire, GeomAPI_ProjectPointOnCurve(q, c).LowerDistance());
        if (k + 1 < d.nbp[i]) {
            gp_Pnt m((p[3 * k] + p[3 * k + 3]) / 2, (p[3 * k + 1] + p[3 * k + 4]) / 2, (p[3 * k + 2] + p[3 * k + 5]) / 2);
            pire = std::max(pire, GeomAPI_ProjectPointOnCurve(m, c).LowerDistance());
        }
    }
    return pire;
}

// Boxes, cylinders and spheres: their edges, then the kit's iso-curves; the iso-curve edges do
// not outlive the decomposition.
TEST_F(Fil, CountsFromTheKitsTopology)
{
    struct Cas {
        const char* quoi;
        BODY* corps;
        int type;
        int aretes, isos;  // -1: as the kit gives them
    };
    const Cas cas[] = {
        {"box", aitest::boite(1, 2, 3), 150, 12, 0},
        {"cylinder", aitest::cylindre(2, 5), 161, 3, 8},
        {"sphere", kit::make_registered_body(BRepPrimAPI_MakeSphere(3).Shape()), 160, 3, -1},
        {"box of a slice", aitest::boite(1, 2, 3), 156, 12, -1},
        {"box of a wire elevation", aitest::boite(1, 2, 3), 158, 12, -1},
        {"cylinder of a face covering", aitest::cylindre(2, 5), 159, 3, -1},
    };
    for (const Cas& c : cas) {
        const int e = solide(c.type, c.corps);
        const int isos = c.isos >= 0 ? c.isos : isos_kit(c.corps, c.type == 156 || c.type == 158 || c.type == 159);
        EXPECT_EQ(nb_aretes(c.corps), c.aretes) << c.quoi;
        // The body's geometry entities are made once, at the first look; the second decomposition
        // leaves the kit exactly as it found it.
        decompose(e).libere();
        const kit_counts avant = kit_live_counts();
        Decomp d = decompose(e);
        EXPECT_TRUE(kit_live_counts() == avant) << c.quoi;
        EXPECT_EQ(d.n, c.aretes + isos) << c.quoi;
        EXPECT_GT(isos, c.type == 150 ? -1 : 0) << c.quoi;
        ASSERT_NE(d.pol, nullptr);
        for (int i = 0; i < c.aretes; ++i) EXPECT_LE(ecart(c.corps, d, i), 0.01 + 1e-9) << c.quoi << " " << i;
        // Degenerate edges (a sphere's poles) stay, as polylines of no point.
        int vides = 0;
        for (int i = 0; i < d.n; ++i) vides += d.nbp[i] == 0;
        EXPECT_EQ(vides, c.type == 160 ? 2 : 0) << c.quoi;
        d.libere();
    }
}

// A flat sheet of coplanar faces is a section: iso-curves on every face; drawn as type 151 the
// same sheet shows its edges only, at 0.1 and at most 100 points.
TEST_F(Fil, SectionsAndCoarseEdges)
{
    const int r1 = rectangle({0, 0, 0}, {10, 10, 0});
    EDGE** a = nullptr;
    int n = 0;
    ASSERT_EQ(cree_profil_edges(0, r1, &a, &n), 0);
    BODY* feuille = nullptr;
    ASSERT_TRUE(api_make_ewire(n, a, feuille).ok());
    freeC(a, n * sizeof(EDGE*));
    ENTITY_LIST couvertes;
    ASSERT_TRUE(api_cover_wires(feuille, nullptr, couvertes).ok());
    EXPECT_EQ(ai_est_une_coupe(feuille), 1);
    const int e = solide(150, feuille);
    Decomp d = decompose(e);
    EXPECT_EQ(d.n, 4 + isos_kit(feuille, true));
    EXPECT_GT(d.n, 4);
    d.libere();
    // The same body as type 151, a large circle as 151: edges only, coarse.
    e_type(151, e);
    d = decompose(e, decompose_objetacis_blend_bdd_dra);
    EXPECT_EQ(d.n, 4);
    d.libere();
    const int c = solide(151, aitest::cylindre(1000, 5));
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.0001;
    d = decompose(c, decompose_objetacis_coins_bdd_dra);
    ASSERT_EQ(d.n, 3);
    for (int i = 0; i < 3; ++i) EXPECT_LE(d.nbp[i], 100);
    EXPECT_EQ(*std::max_element(d.nbp, d.nbp + 3), 100) << "a circle of radius 1000 needs more than 100 at 0.1";
    d.libere();
    // A group member of the coarse kinds gives nothing.
    d = decompose(c, decompose_objetacis_blend_bdd_dra, 0);
    EXPECT_EQ(d.n, 0);
    EXPECT_EQ(d.nbp, nullptr);
    EXPECT_EQ(d.pol, nullptr);
    // An element without a body: -1 from the points, nothing drawn.
    const int vide = solide(150, nullptr);
    int nb = 7, *nbp = nullptr;
    double* pts = nullptr;
    EXPECT_EQ(decompose_objet_acis_pts(-1, vide, &nb, &nbp, &pts), -1);
    EXPECT_EQ(nb, 7);
    d = decompose(vide);
    EXPECT_EQ(d.n, 0);
}

// The chord tolerance is the larger of tolC and the display precision.
TEST_F(Fil, ChordToleranceIsTheLargerOfTheTwo)
{
    BODY* b = aitest::cylindre(50, 5);
    const int e = solide(161, b);
    istate[IS_NBU_SURFACES] = 0;
    struct Cas {
        double tol, precision, attendue;
    };
    for (const Cas& c : {Cas{0.01, 0.001, 0.01}, Cas{0.0001, 0.05, 0.05}, Cas{0.0001, 0.0001, 0.0001}}) {
        affecte_tolc(c.tol, 1e-8, M_PI, 999999999.9);
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = c.precision;
        Decomp d = decompose(e);
        ASSERT_EQ(d.n, 3);
        // A circle of radius 50 at that tolerance: about pi / acos(1 - tol / r) chords, unless
        // that is more than a polyline's 500 points.
        int cercle = *std::max_element(d.nbp, d.nbp + 3);
        const int juste = int(std::ceil(M_PI / std::acos(1 - c.attendue / 50)));
        if (juste >= 500) {
            EXPECT_EQ(cercle, 500);
        } else {
            for (int i = 0; i < 3; ++i) EXPECT_LE(ecart(b, d, i), c.attendue * 1.0001) << c.attendue;
            EXPECT_GE(cercle, juste) << c.attendue;
            EXPECT_LE(cercle, 2 * juste + 2) << c.attendue;
        }
        d.libere();
    }
}

// The section test: no face, coplanar faces, other planes, curved faces.
TEST_F(Fil, SectionBodies)
{
    EXPECT_EQ(ai_est_une_coupe(garde(aitest::boite(1, 1, 1))), 0);
    EXPECT_EQ(ai_est_une_coupe(garde(aitest::cylindre(1, 1))), 0);
    // A wire: no face.
    EDGE* l = nullptr;
    ASSERT_TRUE(api_curve_line(position(0, 0, 0), position(1, 0, 0), l).ok());
    BODY* fil = nullptr;
    ASSERT_TRUE(api_make_ewire(1, &l, fil).ok());
    EXPECT_EQ(ai_est_une_coupe(garde(fil)), 0);
    EXPECT_EQ(ai_est_une_coupe(garde(kit::make_registered_body(BRepPrimAPI_MakeCone(2, 1, 3).Shape()))), 0);
}

// Two square plane faces side by side, the second's normal leaning by dx in x: a section while
// every component differs by tolmC or less, the limit included.
TEST_F(Fil, SectionNormalsWithinTolmC)
{
    // A normal whose x component is exactly dx once made a unit direction.
    auto penche = [](double dx) {
        double z = std::sqrt(1 - dx * dx);
        for (int i = 0; i < 64 && gp_Dir(dx, 0, z).X() != dx; ++i) z = std::nextafter(z, 2.0);
        return gp_Dir(dx, 0, z);
    };
    auto feuille = [](const gp_Dir& n2) {
        BRep_Builder bb;
        TopoDS_Compound c;
        bb.MakeCompound(c);
        bb.Add(c, BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0, 1, 0, 1).Face());
        bb.Add(c, BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(2, 0, 0), n2), 0, 1, 0, 1).Face());
        return kit::make_registered_body(c);
    };
    struct Cas {
        double dx;
        int coupe;
    };
    const double t = tolmC;
    ASSERT_GT(t, 0);
    for (const Cas& c : {Cas{0, 1}, Cas{t / 2, 1}, Cas{t, 1}, Cas{std::nextafter(t, 1.0), 0}, Cas{2 * t, 0}}) {
        BODY* b = garde(feuille(penche(c.dx)));
        // The second face's normal as the kit gives it: exactly dx off in x.
        ENTITY_LIST f;
        api_get_faces(b, f);
        ASSERT_EQ(f.count(), 2);
        const unit_vector n = static_cast<FACE*>(f[1])->geometry()->equation().eval_normal(par_pos(0, 0));
        ASSERT_EQ(n.component(0), c.dx);
        EXPECT_EQ(ai_est_une_coupe(b), c.coupe) << c.dx / t;
    }
}

// The arrays from a nearly full allocator (its free bytes in holes of at most an increment's
// tail, so a box's small arrays): the whole decomposition or n = 0 with nothing handed over,
// and every byte given back either way.
TEST_F(Fil, AnExhaustedAllocatorHandsNothingOver)
{
    const int e = solide(150, aitest::boite(1, 2, 3));
    decompose(e).libere();
    Decomp bon = decompose(e);
    const int n = bon.n;
    bon.libere();
    int entieres = 0, vides = 0;
    for (uint64_t place = 0; place <= 4096; place += 24) {
        auto pleins = potest::remplit_allocC(place);
        const uint64_t libres = potest::octets_libres();
        testing::internal::CaptureStdout();
        Decomp d = decompose(e);
        testing::internal::GetCapturedStdout();
        const int nd = d.n;
        if (d.n == n) {
            ++entieres;
            EXPECT_NE(d.pol, nullptr) << place;
        } else {
            ++vides;
            EXPECT_EQ(d.n, 0) << place;
            EXPECT_EQ(d.nbp, nullptr) << place;
            EXPECT_EQ(d.pts, nullptr) << place;
            EXPECT_EQ(d.pol, nullptr) << place;
        }
        d.libere();
        EXPECT_EQ(potest::octets_libres(), libres) << place << " n " << nd;
        for (auto& [q, t] : pleins) freeC(q, t);
    }
    EXPECT_GT(entieres, 0);
    EXPECT_GT(vides, 0);
}

// Each kit step failed in turn: n = 0 and nothing handed over, or the whole decomposition; the
// kit's counts back every time.
TEST_F(Fil, FaultSweep)
{
    const int e = solide(159, aitest::cylindre(2, 5));
    decompose(e).libere();
    Decomp bon = decompose(e);
    const int n = bon.n;
    bon.libere();
    const kit_counts avant = kit_live_counts();
    bool fin = false;
    long k = 1;
    for (; k < 5000 && !fin; ++k) {
        kit_test_fail_at(k);
        Decomp d = decompose(e);
        fin = !kit_test_fault_fired();
        kit_test_fail_at(0);
        if (d.n != n) {
            EXPECT_EQ(d.n, 0) << k;
            EXPECT_EQ(d.nbp, nullptr) << k;
            EXPECT_EQ(d.pts, nullptr) << k;
            EXPECT_EQ(d.pol, nullptr) << k;
        }
        d.libere();
        EXPECT_TRUE(kit_live_counts() == avant) << k;
    }
    EXPECT_TRUE(fin);
}

}  // namespace
