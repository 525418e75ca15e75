// Surfaces written to a piece file and read back: their display records are those of the
// patches before the save.
#include "su_test.h"

#include <filesystem>

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_gen.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_geo.h"
#include "zvsu.h"
#include "zvtest.h"

namespace {

// A fresh database and state as start-up leaves them, without windows, in a directory of its
// own; the piece is saved and read by the program's own file routines.
class PieceSurfaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        rep_ = dir_.path().string() + "/";
        ASSERT_EQ(ouvre_alloue_bdd(rep_.c_str()), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, rep_.c_str());
        testing::internal::GetCapturedStdout();
        std::snprintf(sstate[1], LONG_SSTATE, "%s", rep_.c_str());
        istate[IS_NB_FENETRES] = 0;
        istate[IS_DISPOSITION_VUES] = 0;
        affecte_tolc(0.0001, 1e-08, 4 * std::atan(1.0), 999999999.9);
    }
    void TearDown() override
    {
        desalloue_init();
        ferme_desalloue_bdd();
    }
    zvtest::TempDir dir_;
    std::string rep_;
    // A surface element of one patch (a copy of p) in plane 0.
    int surface(const sutest::Patch& p, int nb, int nbu, int nbv)
    {
        const int n = aj_bdd_elt();
        e_type(110, n);
        e_plan(0, n);
        e_color(3, n);
        EXPECT_TRUE(cre_sur(n));
        SURF s;
        init_surface(&s);
        s.nbcu = s.nbcv = 1, s.rat = p.cas == 2 || p.cas == 4, s.cas = p.cas, s.nb = nb, s.nbu = nbu, s.nbv = nbv;
        EXPECT_EQ(e_struct_surface(&s, n), 1);
        sutest::ecrit_patch(p, n);
        return n;
    }
    static std::vector<double> record(int n)
    {
        int nbc = 0, *nbp = nullptr;
        double* pts = nullptr;
        GRX_POINT_POLY* pol = nullptr;
        decompose_surface_bdd_dra(-1, n, &nbc, &nbp, &pts, &pol);
        int t = 0;
        for (int i = 0; i < nbc; i++)
            t += nbp[i];
        std::vector<double> r(pts, pts + 3 * t);
        r.push_back(nbc);
        if (nbc) {
            freeC(nbp, (unsigned)(nbc * sizeof(int)));
            freeC(pts, (unsigned)(t * 3 * sizeof(double)));
            freeC(pol, (unsigned)(t * sizeof(GRX_POINT_POLY)));
        }
        return r;
    }
};

TEST_F(PieceSurfaces, RecordsOfSurfacesReadBackFromTheirFile)
{
    std::mt19937 g(31);
    std::vector<int> elts;
    // A Bezier, a rational Bezier, a B-spline and a NURBS patch, scaled into a 200-unit square.
    for (int cas = 1; cas <= 4; cas++) {
        sutest::Patch p = sutest::random_patch(g, cas);
        const int w = p.width();
        for (size_t i = 0; i < p.poles.size(); i++)
            if (i % w < 3)
                p.poles[i] = p.poles[i] * 8 + (i % w == 0 ? 100.0 + 220 * (cas - 1) : i % w == 1 ? 150.0 : 0.0) *
                                                  (w == 4 ? p.poles[i - i % w + 3] : 1.0);
        elts.push_back(surface(p, 10, 4, 3));
    }
    std::vector<std::vector<double>> avant;
    for (int e : elts)
        avant.push_back(record(e));
    ASSERT_EQ(ecrit_bdd_elt(rep_.c_str(), "SURFACES.PCE", "SURFACES.SAT", ""), 1);
    if (const char* d = getenv("ZV_SHOT_DIR"))
        std::filesystem::copy_file(dir_.file("SURFACES.PCE"), std::filesystem::path(d) / "SURFACES.PCE",
                                   std::filesystem::copy_options::overwrite_existing);
    ferme_bdd();
    ASSERT_EQ(ouvre_bdd(), 0);
    char lu[256];
    ASSERT_EQ(lire_bdd_elt(rep_.c_str(), "SURFACES.PCE", "SURFACES.SAT", lu), 1);
    for (size_t k = 0; k < elts.size(); k++) {
        ASSERT_EQ(l_type(elts[k]), 110);
        EXPECT_EQ(record(elts[k]), avant[k]) << "surface " << k;
    }
}

}  // namespace
