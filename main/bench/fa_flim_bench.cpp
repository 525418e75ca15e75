// Faceting of a bicubic patch limited by a square with two round holes, and of the same patch
// whole, at chord tolerances 0.1, 0.01 and 0.001: facettiser_carreau_lim against Open CASCADE's
// mesher at the same deflection on the same face. Both report their triangles and their largest measured distance from the
// surface (every triangle's edge midpoints and centroid projected onto it), checked before the
// timing.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepTools.hxx>
#include <Geom_BezierSurface.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <cmath>
#include <cstdio>
#include <vector>

#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_loc.h"
#include "fa_flim.h"
#include "tk.h"
#include "../tests/fa_occ_fac.h"

namespace {

// Times two ways of turning a surface patch into triangles and refuses to time one whose triangles
// stray beyond the tolerance. A single set of test data, built on first use, holds the same
// bicubic surface as limited and whole patches for facettes and as limited and whole faces for
// maille. Four thin functions of one signature pair data with algorithm. The benchmark template
// calls its function once with a place for the measured distance, then with null in the timed
// loop.
struct Jeu {
    std::vector<double> poles;
    std::vector<int32_t> nbp;
    std::vector<std::vector<double>> uv;
    std::vector<double*> lim;
    CARREAU c, entier;
    Handle(Geom_Surface) occ;
    TopoDS_Face face, face_entiere;
    Jeu()
    {
        alloue_allocC(64000000, 60);
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        TColgp_Array2OfPnt P(1, 4, 1, 4);
        const double z[4][4] = {{0, 1, -1, 0}, {1, 3, 2, -1}, {-1, 2, 4, 1}, {0, -1, 1, 0}};
        for (int j = 0; j < 4; j++)
            for (int i = 0; i < 4; i++) {
                // The u index i runs fastest, so pole (i, j) starts at double 3 * (4 * j + i):
                // pole (1, 2) is at 27. The evenly spaced x and y make x = 10u and y = 10v over
                // the patch.
                poles.insert(poles.end(), {10.0 * i / 3, 10.0 * j / 3, z[i][j]});
                P.SetValue(i + 1, j + 1, gp_Pnt(10.0 * i / 3, 10.0 * j / 3, z[i][j]));
            }
        occ = new Geom_BezierSurface(P);
        occfac::Contour ext = {{0.05, 0.05}, {0.95, 0.05}, {0.95, 0.95}, {0.05, 0.95}};
        std::vector<occfac::Contour> trous(2);
        for (int h = 0; h < 2; h++)
            for (int k = 0; k < 24; k++) {
                const double a = 2 * M_PI * k / 24;
                // The holes are centred at (0.3, 0.5) and (0.7, 0.5). In u they span 0.18 to 0.42
                // and 0.58 to 0.82, so they touch neither each other nor the square.
                trous[h].push_back({0.3 + 0.4 * h + 0.12 * std::cos(a), 0.5 + 0.15 * std::sin(a)});
            }
        face = occfac::face(occ, ext, trous, true);
        face_entiere = BRepBuilderAPI_MakeFace(occ, 1e-7).Face();
        for (auto* c : {&ext, &trous[0], &trous[1]}) {
            std::vector<double> v;
            for (auto& p : *c)
                v.insert(v.end(), {p[0], p[1]});
            // Each contour is closed by repeating its first point, which the count includes: 5
            // points for the square, 25 for a hole. The outer contour comes first.
            v.insert(v.end(), {(*c)[0][0], (*c)[0][1]});
            nbp.push_back((int32_t)c->size() + 1);
            uv.push_back(v);
        }
        for (auto& v : uv)
            lim.push_back(v.data());
        // The patch only points into poles, nbp and lim, so these vectors must not change, and the
        // object must stay in place, while c or entier is used.
        init_carreau(&c);
        c.cas = 1;
        c.nbpu = c.nbpv = 4;
        c.adrpts = poles.data();
        c.nbcl = 3;
        c.adrnbp = nbp.data();
        c.adrlim = lim.data();
        entier = c;
        entier.nbcl = 0;
        entier.adrnbp = nullptr;
        entier.adrlim = nullptr;
    }
};
Jeu& jeu()
{
    static Jeu j;
    return j;
}

double ecart_triangle(const Handle(Geom_Surface)& s, const P3 q[3])
{
    // Built from the surface of the first call and reused afterwards whatever s is, so all callers
    // must pass the same surface, as both do with j.occ.
    static const occfac::Distance distance(s, 24);
    double d = 0;
    const P3 g{(q[0].x + q[1].x + q[2].x) / 3, (q[0].y + q[1].y + q[2].y) / 3, (q[0].z + q[1].z + q[2].z) / 3};
    d = std::max(d, distance(g));
    for (int e = 0; e < 3; e++)
        d = std::max(d, distance({(q[e].x + q[(e + 1) % 3].x) / 2, (q[e].y + q[(e + 1) % 3].y) / 2,
                                  (q[e].z + q[(e + 1) % 3].z) / 2}));
    return d;
}

// Gives the number of triangles, or -1 on failure. A null ecart skips the measuring; otherwise
// *ecart is only ever raised, so the caller starts it at 0.
int facettes(const CARREAU& c, double tol, double* ecart)
{
    Jeu& j = jeu();
    LPH lph;
    LLPG3 b = PG3llpg0;
    if (facettiser_carreau_lim(1, nullptr, c, tol, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, -infiniC, -infiniC, infiniC,
                               infiniC, &lph, &b))
        return -1;
    int n = 0;
    for (int i = 0; i < lph.n; i++) {
        const PH& ph = lph.ph[i];
        n += ph.nface;
        if (!ecart)
            continue;
        for (int f = 0; f < ph.nface; f++) {
            // Only the first three edges of the first loop are read, so every face is taken to be
            // a triangle.
            const LI& l = ph.face[f].l[0];
            P3 q[3];
            for (int k = 0; k < 3; k++) {
                // Edge references count from 1 and their sign gives the direction: 5 starts at iv1
                // of edge 4, -5 at its iv2.
                const PH_EDGE e = ph.ledge.e[std::abs(l.l[k]) - 1];
                q[k] = ph.lvert.p[l.l[k] > 0 ? e.iv1 : e.iv2];
            }
            *ecart = std::max(*ecart, ecart_triangle(j.occ, q));
        }
    }
    PHlphfree(&lph);
    PG3llpgfree(&b);
    return n;
}

int maille(TopoDS_Face& f, double tol, double* ecart)
{
    Jeu& j = jeu();
    // The mesher stores its triangles on the face. Without this, later iterations would find a
    // mesh already fine enough and time almost nothing.
    BRepTools::Clean(f);
    BRepMesh_IncrementalMesh m(f, tol);
    TopLoc_Location l;
    Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(f, l);
    if (t.IsNull())
        return -1;
    if (ecart)
        for (int i = 1; i <= t->NbTriangles(); i++) {
            int a, b, c;
            t->Triangle(i).Get(a, b, c);
            P3 q[3];
            int idx[3] = {a, b, c};
            for (int k = 0; k < 3; k++) {
                const gp_Pnt p = t->Node(idx[k]);
                q[k] = {p.X(), p.Y(), p.Z()};
            }
            *ecart = std::max(*ecart, ecart_triangle(j.occ, q));
        }
    return t->NbTriangles();
}

int nous(double tol, double* ecart) { return facettes(jeu().c, tol, ecart); }
int oracle(double tol, double* ecart) { return maille(jeu().face, tol, ecart); }
int nous_entier(double tol, double* ecart) { return facettes(jeu().entier, tol, ecart); }
int oracle_entier(double tol, double* ecart) { return maille(jeu().face_entiere, tol, ecart); }

template <int (*F)(double, double*)>
void BM_Facettes(benchmark::State& st)
{
    const double tol = std::pow(10.0, -double(st.range(0)));
    double ecart = 0;
    const int n = F(tol, &ecart);
    // This untimed pass also builds the test data, and n <= 0 covers both the -1 of a failure and
    // an empty mesh.
    if (n <= 0 || !(ecart <= tol)) {
        fprintf(stderr, "tolerance %g: %d triangles, distance %g\n", tol, n, ecart);
        st.SkipWithError("the faceting strays from the surface");
        return;
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(F(tol, nullptr));
    st.counters["triangles"] = n;
    st.counters["ecart"] = ecart;
}

// The arguments 1, 2 and 3 become the exponents of the tolerances 0.1, 0.01 and 0.001.
BENCHMARK_TEMPLATE(BM_Facettes, nous)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Facettes, oracle)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Facettes, nous_entier)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Facettes, oracle_entier)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

}  // namespace
