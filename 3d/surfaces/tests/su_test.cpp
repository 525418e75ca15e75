// Random patches for the tests and their Open CASCADE twins.
#include "su_test.h"

#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>

#include "ba_cal.h"
#include "bd_loc.h"

namespace sutest {

// Draws random patches and builds the same surface in Open CASCADE, so a test can compare the two.
// random_patch fills a Patch whose poles run u fastest and, for kinds 2 and 4, carry x, y, z
// already multiplied by the weight; oracle undoes that product. Patch::c lends the vectors to a
// CARREAU without copying, so the view holds only while the Patch lives unresized, whereas
// ecrit_patch copies them into allocated arrays.
CARREAU Patch::c() const
{
    CARREAU r;
    init_carreau(&r);
    r.cas = cas;
    r.rat = cas == 2 || cas == 4;
    r.nbpu = nbpu;
    r.nbpv = nbpv;
    r.degu = degu;
    r.degv = degv;
    r.nbnu = (int)ku.size();
    r.nbnv = (int)kv.size();
    r.adrpts = const_cast<double*>(poles.data());
    r.adrnou = ku.empty() ? nullptr : const_cast<double*>(ku.data());
    r.adrnov = kv.empty() ? nullptr : const_cast<double*>(kv.data());
    return r;
}

namespace {

std::vector<double> knots(std::mt19937& rng, int nbp, int deg)
{
    std::vector<double> in;
    std::uniform_real_distribution<double> d(0.05, 0.95);
    // A clamped vector has nbp + deg + 1 knots: 6 poles of degree 3 give 2 interior knots between
    // 4 zeros and 4 ones, 10 in all. With nbp = deg + 1 there is no interior knot.
    for (int i = 0; i < nbp - deg - 1; i++)
        in.push_back(d(rng));
    std::sort(in.begin(), in.end());
    std::vector<double> k(deg + 1, 0.0);
    k.insert(k.end(), in.begin(), in.end());
    k.insert(k.end(), deg + 1, 1.0);
    return k;
}

// Distinct knots and their multiplicities.
void occ_knots(const std::vector<double>& k, TColStd_Array1OfReal*& v, TColStd_Array1OfInteger*& m)
{
    std::vector<double> val;
    std::vector<int> mul;
    // Compares with the last kept value only, so k must be sorted: 0 0 0 0 1/3 2/3 1 1 1 1 gives
    // values 0, 1/3, 2/3, 1 with multiplicities 4, 1, 1, 4. The caller deletes both arrays.
    for (double x : k) {
        if (!val.empty() && std::fabs(x - val.back()) < 1e-12)
            mul.back()++;
        else
            val.push_back(x), mul.push_back(1);
    }
    v = new TColStd_Array1OfReal(1, (int)val.size());
    m = new TColStd_Array1OfInteger(1, (int)val.size());
    for (size_t i = 0; i < val.size(); i++) {
        v->SetValue((int)i + 1, val[i]);
        m->SetValue((int)i + 1, mul[i]);
    }
}

}  // namespace

Patch random_patch(std::mt19937& rng, int cas)
{
    Patch p;
    p.cas = cas;
    std::uniform_int_distribution<int> deg(1, 5);
    std::uniform_real_distribution<double> x(-10, 10), w(0.2, 5);
    // Kinds 1 and 2 keep degrees 0 and empty knot vectors; their degree is implied by the pole
    // count.
    if (cas <= 2) {
        p.nbpu = deg(rng) + 1;
        p.nbpv = deg(rng) + 1;
    } else {
        p.degu = deg(rng);
        p.degv = deg(rng);
        // At least degree + 1 poles, so that knots never gets a negative interior count.
        p.nbpu = std::uniform_int_distribution<int>(p.degu + 1, 12)(rng);
        p.nbpv = std::uniform_int_distribution<int>(p.degv + 1, 12)(rng);
        p.ku = knots(rng, p.nbpu, p.degu);
        p.kv = knots(rng, p.nbpv, p.degv);
    }
    const int wd = p.width();
    p.poles.resize((size_t)p.nbpu * p.nbpv * wd);
    for (int i = 0; i < p.nbpu * p.nbpv; i++) {
        const double ww = wd == 4 ? w(rng) : 1.0;
        for (int c = 0; c < 3; c++)
            p.poles[(size_t)i * wd + c] = x(rng) * ww;
        if (wd == 4)
            p.poles[(size_t)i * wd + 3] = ww;
    }
    return p;
}

Handle(Geom_Surface) oracle(const Patch& p)
{
    const int wd = p.width();
    TColgp_Array2OfPnt poles(1, p.nbpu, 1, p.nbpv);
    TColStd_Array2OfReal weights(1, p.nbpu, 1, p.nbpv);
    for (int j = 0; j < p.nbpv; j++)
        for (int i = 0; i < p.nbpu; i++) {
            const double* q = &p.poles[((size_t)j * p.nbpu + i) * wd];
            const double ww = wd == 4 ? q[3] : 1.0;
            // Open CASCADE takes cartesian poles and separate weights: a stored (6, 2, 4, 2)
            // becomes the point (3, 1, 2) of weight 2.
            poles.SetValue(i + 1, j + 1, gp_Pnt(q[0] / ww, q[1] / ww, q[2] / ww));
            weights.SetValue(i + 1, j + 1, ww);
        }
    if (p.cas <= 2)
        return p.cas == 2 ? new Geom_BezierSurface(poles, weights) : new Geom_BezierSurface(poles);
    TColStd_Array1OfReal *uk, *vk;
    TColStd_Array1OfInteger *um, *vm;
    occ_knots(p.ku, uk, um);
    occ_knots(p.kv, vk, vm);
    Handle(Geom_Surface) s = p.cas == 4 ? new Geom_BSplineSurface(poles, weights, *uk, *vk, *um, *vm, p.degu, p.degv)
                                        : new Geom_BSplineSurface(poles, *uk, *vk, *um, *vm, p.degu, p.degv);
    // The surface holds its own copy of the knots and multiplicities.
    delete uk;
    delete vk;
    delete um;
    delete vm;
    return s;
}

void Fixture::SetUp()
{
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    // Reached only if the allocation succeeded; TearDown runs even after a failed SetUp and tests
    // this flag.
    cree_ = true;
    affecte_tolc(0.0001, 1e-08, 4 * std::atan(1.0), 999999999.9);
}

void Fixture::TearDown()
{
    if (cree_)
        desalloue_allocC();
}

void ecrit_patch(const Patch& p, int n)
{
    CARREAU c = p.c();
    EXPECT_EQ(alloue_adpts_car(p.nbpu, p.nbpv, c.rat, &c.adrpts), 1);
    std::memcpy(c.adrpts, p.poles.data(), p.poles.size() * sizeof(double));
    // Drops the pointers into the vectors; they stay null for a patch without knots.
    c.adrnou = c.adrnov = nullptr;
    if (!p.ku.empty()) {
        EXPECT_EQ(alloue_adnod_car(int(p.ku.size()), &c.adrnou), 1);
        EXPECT_EQ(alloue_adnod_car(int(p.kv.size()), &c.adrnov), 1);
        std::memcpy(c.adrnou, p.ku.data(), p.ku.size() * sizeof(double));
        std::memcpy(c.adrnov, p.kv.data(), p.kv.size() * sizeof(double));
    }
    EXPECT_EQ(e_carreau_surface(&c, 0, 0, n), 1);
}

void free_arrays(double* poles, double* knots, int np, int nk, int w)
{
    // freeC is given the size in bytes, so np and w must match the allocation: 36 poles of 4
    // doubles are 1152 bytes.
    if (poles && np > 0)
        freeC(poles, (unsigned)(np * w * sizeof(double)));
    if (knots && nk > 0)
        freeC(knots, (unsigned)(nk * sizeof(double)));
}

::testing::AssertionResult near3(const double* a, const double* b, double rel)
{
    const double s = std::max(1.0, std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]));
    for (int k = 0; k < 3; k++)
        if (!(std::fabs(a[k] - b[k]) <= rel * s))
            return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") against ("
                                                 << b[0] << ", " << b[1] << ", " << b[2] << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace sutest
