// Shared pieces of the surface fitting tests: a real element database with segments, arcs,
// circles and curves chained into sections and guides, and the fitting run in the order of a
// surface command (multi-section and swept pipe), every array freed on every path.
#pragma once

#include "su_test.h"

#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cstring>
#include <vector>

#include "../../../bdd/tests/bd_test.h"
#include "ba_dra_test.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bdd.h"
#include "su_cal_f.h"
#include "zvsu.h"

namespace sufit {

class Base : public ::testing::Test, protected batest::Base {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        ouvre(400);
    }
    void TearDown() override
    {
        ferme();
        desalloue_init();
        desalloue_allocC();
    }
    static int seg(const double* a, const double* b)
    {
        return element(2, {a[0], a[1], a[2], b[0], b[1], b[2], 0, 0, 0});
    }
    // Counter-clockwise arc in x-y about c from angle a0 to a1 at height z.
    static int arc(double cx, double cy, double z, double r, double a0, double a1)
    {
        return element(3, {cx + r * std::cos(a0), cy + r * std::sin(a0), z, cx + r * std::cos(a1),
                           cy + r * std::sin(a1), z, cx, cy, z});
    }
    // A full circle in x-y, its stored start point at angle a.
    static int cercle(double cx, double cy, double z, double r, double a = 0.7)
    {
        return element(6, {cx + r * std::cos(a), cy + r * std::sin(a), z, cx + r * std::cos(a),
                           cy + r * std::sin(a), z, cx, cy, z});
    }
    // A curve element of kind cas (type 99 + cas) taking copies of the arrays.
    static int courbe(int cas, const std::vector<double>& p, int deg = 0, const std::vector<double>& k = {})
    {
        const int n = element(99 + cas, {});
        EXPECT_TRUE(cre_cou(n));
        COURBE c;
        init_courbe(&c);
        c.cas = cas;
        c.rat = cas == 2 || cas == 4;
        c.nbp = (int)p.size() / (c.rat ? 4 : 3);
        c.deg = deg;
        c.nbn = (int)k.size();
        c.adrpts = static_cast<double*>(mallocC((unsigned)(p.size() * sizeof(double))));
        std::memcpy(c.adrpts, p.data(), p.size() * sizeof(double));
        c.adrnod = nullptr;
        if (!k.empty()) {
            c.adrnod = static_cast<double*>(mallocC((unsigned)(k.size() * sizeof(double))));
            std::memcpy(c.adrnod, k.data(), k.size() * sizeof(double));
        }
        EXPECT_EQ(e_struct_courbe(&c, n), 1);
        return n;
    }
    // Links the elements into one chain, a negative number for a reversed one; the first.
    static int chaine(const std::vector<int>& e)
    {
        for (size_t i = 0; i < e.size(); i++) {
            const int n = std::abs(e[i]);
            e_prof(n, i ? std::abs(e[i - 1]) : MAXELT_gen, i + 1 < e.size() ? std::abs(e[i + 1]) : MAXELT_gen);
            if (e[i] < 0)
                e_sinv(n);
        }
        return std::abs(e[0]);
    }
    static void marqueur(int n)
    {
        EDM e{};
        e.mar1 = 1;
        ASSERT_EQ(e_struct_edm_elt(&e, n), 1);
    }
};

// The entry arrays of one fitting, freed whatever the step it stopped at.
struct Entrees {
    int rat = 0;
    int cpt[2] = {0, 0};
    std::vector<int> deb0, deb1;
    int* deb[2] = {nullptr, nullptr};
    int** nbe = nullptr;
    int*** nbc = nullptr;
    int*** nbp = nullptr;
    double***** ent = nullptr;
    double**** lon = nullptr;
    bool cree = false;
    int cree_adresses()
    {
        const int r = alloue_adresse_surface(&nbe, &nbc, &nbp, &ent, &lon);
        cree = r == 0;
        return r;
    }
    void libere()
    {
        if (!cree)
            return;
        desalloue_entrees_surface(rat, cpt, deb, nbe, nbc, nbp, ent, lon);
        desalloue_adresse_surface(nbe, nbc, nbp, ent, lon);
        cree = false;
    }
    ~Entrees() { libere(); }
    // Entry e of curve c of direction d: its first piece's poles.
    const double* poles(int d, int c, int e) const { return ent[d][c][e][0]; }
};

// The fitted surface: the patch list and its type.
struct Resultat {
    CARREAU** lis = nullptr;
    int nb_u = 0, nb_v = 0, type = 0, degre = 0;
    double minsur[3], maxsur[3];
    Resultat()
    {
        for (int c = 0; c < 3; c++)
            minsur[c] = 1e300, maxsur[c] = -1e300;
    }
    ~Resultat() { libere_liste_carreau(lis, nb_u, nb_v); }
    Resultat(const Resultat&) = delete;
    Resultat& operator=(const Resultat&) = delete;
};

// Cross tangents, work arrays, nets and patches from read entries (direction 0); the work
// arrays and cross poles freed on every path.
int ajuste(Entrees& e, int tmode, double coef, int fusion, Resultat& r, double** tab_tgt = nullptr,
           int* bit_tgt = nullptr);

// The multi-section order: read (mode 1 unless given), fit, free the entries.
int multi_sections(int rat, const std::vector<int>& sections, Resultat& r, int tmode = 0, double coef = 0.9,
                   int fusion = 0, int cas = 1);

// The swept pipe order on guides and sections (chains), tangent option given as mode.
int tuyau(int rat, const std::vector<int>& guides, const std::vector<int>& sections, int cas, int tmode, Resultat& r,
          int possurf = 0, int tgtsurf = 0, int tgtefor = 0);

// The point of patch (i, j) of the list at (u, v).
void point(const Resultat& r, int i, int j, double u, double v, double* p);

}  // namespace sufit
