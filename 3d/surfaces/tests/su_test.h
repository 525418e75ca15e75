// Shared pieces of the patch mathematics tests: the tracked allocator and tolerances, random
// patches, and the same patches built in Open CASCADE as the oracle.
#pragma once

#include <gtest/gtest.h>

#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Standard_Handle.hxx>

#include <cmath>
#include <random>
#include <vector>

#include "ba_dra.h"
#include "bd_cou.h"
#include "bd_loc.h"

namespace sutest {

// A patch whose arrays the test owns (std::vector), viewed as a CARREAU.
struct Patch {
    int cas = 1, nbpu = 0, nbpv = 0, degu = 0, degv = 0;
    std::vector<double> poles, ku, kv;
    CARREAU c() const;
    int width() const { return cas == 2 || cas == 4 ? 4 : 3; }
};

// Random patch of kind cas: degrees 1 to 5, up to 12 x 12 poles, weights in [0.2, 5], clamped
// knots on [0, 1] with random interior knots for the spline kinds.
Patch random_patch(std::mt19937& rng, int cas);

// The same surface in Open CASCADE.
Handle(Geom_Surface) oracle(const Patch& p);

// The tracked allocator and the tolerances for one test.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::mt19937 rng_{20261229};
    double r(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    bool cree_ = false;
};

// Frees arrays handed out by the library: np poles of w doubles and nk knots.
void free_arrays(double* poles, double* knots, int np, int nk, int w);

// A display record (decompose_*_bdd_dra) and its release at the sizes it was allocated with.
struct Record {
    int nbc = 0;
    int* nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pol = nullptr;
    int total() const
    {
        int t = 0;
        for (int i = 0; i < nbc; i++)
            t += nbp[i];
        return t;
    }
    void libere()
    {
        const int t = total();
        if (nbc) {
            freeC(nbp, (unsigned)(nbc * sizeof(int)));
            freeC(pts, (unsigned)(t * 3 * sizeof(double)));
            freeC(pol, (unsigned)(t * sizeof(GRX_POINT_POLY)));
        }
        nbc = 0;
    }
};

// |a - b| within rel times the larger of 1 and |b| (3-vectors).
::testing::AssertionResult near3(const double* a, const double* b, double rel);

}  // namespace sutest
