// Point tables of every manipulable type on the real element database, and each manipulation
// kind applied to them: the points read back where the element stores them against the test's
// own application of the 12 values to the points stored before; the failures, the weights of
// rational poles, and the arc and curve conversion.
#include "ge_man.h"
#include "ge_test.h"

#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "ge_blo.h"
#include "bd_pla.h"
#include "ge_tgt.h"
#include "zvco.h"

#include <cmath>
#include <functional>
#include <random>

namespace {

using Pts = std::vector<double>;

// A table as charge_tab_points_elt hands it out, freed as its callers free it.
struct Tab {
    int nbt = 0;
    int* nbp = nullptr;
    int* dim = nullptr;
    double** pts = nullptr;
    int type = 0;
    ~Tab()
    {
        if (!nbp)
            return;
        const bool surface = type >= 110 && type <= 125;
        const bool cote = type >= 20 && type <= 25;
        for (int k = 0; k < nbt; k++)
            if (k == 0 || (cote && k <= 3) || (surface && k % 3 != 0))
                freeC(pts[k], unsigned(nbp[k]) * 3u * sizeof(double));
        freeC(nbp, unsigned(nbt) * sizeof(int));
        freeC(dim, unsigned(nbt) * sizeof(int));
        freeC(pts, unsigned(nbt) * sizeof(double*));
    }
    int charge(int ind)
    {
        type = l_type(ind);
        return charge_tab_points_elt(ind, &nbt, &nbp, &dim, &pts);
    }
    Pts entree(int k) const { return Pts(pts[k], pts[k] + size_t(nbp[k]) * size_t(dim[k])); }
};

// The test's own application of a kind: M p' with p'i = sum_j p_j M[3j + i].
void mappe(int kind, const double* mat, double* p)
{
    auto M = [&](const double* a, double* r) {
        for (int i = 0; i < 3; i++)
            r[i] = a[0] * mat[i] + a[1] * mat[3 + i] + a[2] * mat[6 + i];
    };
    const double* v = mat + 9;
    double a[3] = {p[0], p[1], p[2]}, r[3];
    switch (kind) {
    case 5:
    case 17:
        return;
    case 16:
        p[2] = v[0];
        return;
    case 1:
        for (int i = 0; i < 3; i++) p[i] = a[i] + v[i];
        return;
    case 2:
        for (int i = 0; i < 3; i++) a[i] += v[i];
        M(a, r);
        for (int i = 0; i < 3; i++) p[i] = r[i] - v[i];
        return;
    case 3:
        a[0] -= v[0], a[1] -= v[1];
        M(a, r);
        for (int i = 0; i < 3; i++) p[i] = r[i] + v[i];
        return;
    case 4:
        for (int i = 0; i < 3; i++) a[i] += v[i];
        M(a, p);
        return;
    case 12:
        M(a, p);
        return;
    case 13:
    case 14:
        for (int i = 0; i < 3; i++) a[i] -= v[i];
        M(a, r);
        for (int i = 0; i < 3; i++) p[i] = r[i] + v[i];
        return;
    default:
        M(a, r);
        for (int i = 0; i < 3; i++) p[i] = r[i] + v[i];
    }
}

// The same on points of dim doubles (4: x w, y w, z w, w).
Pts attendu(int kind, const double* mat, Pts p, int dim)
{
    if (kind == 5)
        return p;
    for (size_t i = 0; i + size_t(dim) <= p.size(); i += size_t(dim)) {
        double* q = &p[i];
        const double w = dim == 4 ? q[3] : 1.0;
        double c[3];
        for (int k = 0; k < 3; k++) c[k] = dim == 4 ? (std::fabs(w) > 1e-8 ? q[k] / w : 0.0) : q[k];
        mappe(kind, mat, c);
        for (int k = 0; k < 3; k++) q[k] = c[k] * w;
    }
    return p;
}

void proche(const Pts& a, const Pts& b, const std::string& quoi)
{
    ASSERT_EQ(a.size(), b.size()) << quoi;
    for (size_t i = 0; i < a.size(); i++) EXPECT_NEAR(a[i], b[i], 1e-9) << quoi << " value " << i;
}

// What the element stores: its own arrays, each with its doubles per point, read directly.
struct Stocke {
    int dim;
    Pts pts;
};
using Lecteur = std::function<std::vector<Stocke>(int)>;

Pts adrelt(int e)
{
    int32_t nb = 0;
    double* p = nullptr;
    l_adrelt(3, &nb, &p, e);
    return p ? Pts(p, p + 3 * nb) : Pts{};
}

double* copie_c(const Pts& v)
{
    auto* p = static_cast<double*>(mallocC(unsigned(v.size()) * sizeof(double)));
    std::memcpy(p, v.data(), v.size() * sizeof(double));
    return p;
}

Pts aleatoires(std::mt19937& rng, size_t n)
{
    std::uniform_real_distribution<double> u(-50.0, 50.0);
    Pts v(n);
    for (double& x : v) x = u(rng);
    return v;
}

class ManipTables : public getest::Base {
protected:
    void SetUp() override
    {
        getest::Base::SetUp();
        istate[IS_PLAN_ACTIF] = 0;
    }

public:
    std::mt19937 rng_{20261228};

    // An element with random coordinates.
    int simple(int type, int nbpts) { return element(type, aleatoires(rng_, size_t(3 * nbpts))); }
    int avec_points(int type, int nbfca, int nbp)
    {
        const int n = simple(type, nbfca);
        const Pts v = aleatoires(rng_, size_t(3 * nbp));
        EXPECT_TRUE(e_adrelt(3, nbp, copie_c(v), n));
        return n;
    }
    int cote(int type)
    {
        const int n = simple(type, 2);
        EXPECT_TRUE(cre_spe(7, n));
        const int nbd[3] = {8, 12, 6};  // 4 points of segments, 6 of arcs, 3 points
        for (int k = 1; k <= 3; k++)
            EXPECT_TRUE(e_tout_adrspe(1, k, GLO_REEL8, nbd[k - 1], copie_c(aleatoires(rng_, size_t(nbd[k - 1]))), n));
        return n;
    }
    int courbe(int type, int rat, int nbp)
    {
        const int n = simple(type, 3);
        EXPECT_TRUE(cre_cou(n));
        COURBE c;
        init_courbe(&c);
        c.rat = rat, c.cas = 1, c.nbp = nbp, c.deg = 3;
        Pts v = aleatoires(rng_, size_t((3 + rat) * nbp));
        if (rat) {
            for (int i = 0; i < nbp; i++) v[size_t(4 * i + 3)] = 0.5 + i;
            v[7] = 0.0;  // pole 1 has no weight
        }
        c.adrpts = copie_c(v);
        EXPECT_TRUE(e_struct_courbe(&c, n));
        return n;
    }
    // Two patches in a row; with manque the header announces a second row never written.
    int surface(int rat, bool manque = false)
    {
        const int n = simple(112, 2);
        EXPECT_TRUE(cre_sur(n));
        SURF s;
        init_surface(&s);
        s.nbcu = 2, s.nbcv = manque ? 2 : 1, s.rat = rat, s.cas = 1;
        EXPECT_EQ(e_struct_surface(&s, n), 1);
        for (int j = 0; j < 2; j++) {
            CARREAU car;
            init_carreau(&car);
            car.cas = 1, car.nbpu = 2, car.nbpv = 3, car.rat = rat;
            EXPECT_EQ(alloue_adpts_car(2, 3, rat, &car.adrpts), 1);
            const Pts v = aleatoires(rng_, size_t(6 * (3 + rat)));
            std::memcpy(car.adrpts, v.data(), v.size() * sizeof(double));
            if (rat)
                for (int i = 0; i < 6; i++) car.adrpts[4 * i + 3] = 1.0 + 0.25 * i;
            for (int k = 0; k < 3; k++) car.mincar[k] = -1.0 - k, car.maxcar[k] = 2.0 + k;
            EXPECT_EQ(e_carreau_surface(&car, 0, j, n), 1);
        }
        return n;
    }
    int bloc(int type, int nbp)
    {
        const int n = simple(type, 2);
        const Pts v = aleatoires(rng_, size_t(3 * nbp));
        char* chp = nullptr;
        EXPECT_TRUE(alloue_champs_globale(1, GLO_GLOBALE, &chp));
        auto* g = reinterpret_cast<GLOBALE*>(chp);
        EXPECT_TRUE(alloue_stucture_globale(4, g));
        g->typ[0] = int16_t(GLO_REEL8);
        g->nbe[0] = int32_t(v.size());
        EXPECT_TRUE(alloue_champs_globale(int32_t(v.size()), GLO_REEL8, &g->chp[0]));
        std::memcpy(g->chp[0], v.data(), v.size() * sizeof(double));
        EXPECT_TRUE(cre_spe(1, n));
        EXPECT_TRUE(e_tout_adrspe(1, 0, GLO_GLOBALE, 1, chp, n));
        return n;
    }
};

Pts liste_bloc(int n)
{
    int nb = 0;
    double* p = nullptr;
    lit_adr_liste_points_matiere_bloc(&nb, &p, n);
    return p ? Pts(p, p + 3 * nb) : Pts{};
}
Pts poles(int n)
{
    COURBE c;
    init_courbe(&c);
    if (!l_struct_courbe(&c, n)) return {};
    return Pts(c.adrpts, c.adrpts + size_t(c.nbp) * size_t(3 + c.rat));
}

// Every manipulable type: how to make one, the points of its table's entries, and the arrays it
// keeps its points in.
struct CasType {
    const char* nom;
    std::function<int(ManipTables&)> cree;
    std::vector<int> nbp;  // points of each entry
    std::vector<int> fca;  // 1: entry k is a private copy checked in the table
    Lecteur lit;           // the element's own arrays behind the other entries, in order
};
std::vector<CasType> types_de_table()
{
    auto rien = [](int) { return std::vector<Stocke>{}; };
    auto elt = [](int n) { return std::vector<Stocke>{{3, adrelt(n)}}; };
    return {
        {"point", [](ManipTables& t) { return t.simple(1, 1); }, {1}, {1}, rien},
        {"line", [](ManipTables& t) { return t.simple(2, 2); }, {2}, {1}, rien},
        {"arc", [](ManipTables& t) { return t.simple(3, 3); }, {3}, {1}, rien},
        {"infinite line", [](ManipTables& t) { return t.simple(5, 2); }, {2}, {1}, rien},
        {"circle", [](ManipTables& t) { return t.simple(6, 3); }, {3}, {1}, rien},
        {"rectangle", [](ManipTables& t) { return t.simple(9, 3); }, {3}, {1}, rien},
        {"oblong", [](ManipTables& t) { return t.simple(19, 3); }, {3}, {1}, rien},
        {"29", [](ManipTables& t) { return t.simple(29, 3); }, {3}, {1}, rien},
        {"203", [](ManipTables& t) { return t.simple(203, 3); }, {3}, {1}, rien},
        {"204", [](ManipTables& t) { return t.simple(204, 2); }, {2}, {1}, rien},
        {"1011", [](ManipTables& t) { return t.simple(1011, 2); }, {2}, {1}, rien},
        {"1013", [](ManipTables& t) { return t.simple(1013, 3); }, {3}, {1}, rien},
        {"solid", [](ManipTables& t) { return t.simple(155, 2); }, {8}, {1}, rien},
        {"polygon", [](ManipTables& t) { return t.avec_points(4, 2, 7); }, {8, 7}, {1, 0}, elt},
        {"text", [](ManipTables& t) { return t.avec_points(26, 3, 3); }, {3, 3}, {1, 0}, elt},
        {"text 28", [](ManipTables& t) { return t.avec_points(28, 3, 4); }, {3, 4}, {1, 0}, elt},
        {"dimension", [](ManipTables& t) { return t.cote(20); }, {2, 4, 6, 4}, {1, 1, 1, 1}, rien},
        {"dimension 25", [](ManipTables& t) { return t.cote(25); }, {8, 4, 6, 4}, {1, 1, 1, 1}, rien},
        {"hatching",
         [](ManipTables& t) {
             const int n = t.simple(40, 2);
             EXPECT_TRUE(e_adrhac(5, copie_c(aleatoires(t.rng_, 30)), n));
             return n;
         },
         {8, 10}, {1, 0},
         [](int n) {
             int nb = 0;
             double* l = nullptr;
             l_adrhac(&nb, &l, n);
             return std::vector<Stocke>{{3, Pts(l, l + 6 * nb)}};
         }},
        {"hatching 41",
         [](ManipTables& t) {
             int r[3];
             for (int& e : r) e = t.avec_points(2, 2, 4);
             const int n = t.avec_points(41, 2, 5);
             EXPECT_TRUE(cre_his(n));
             EXPECT_TRUE(all_pnt_his(3, n));
             for (int i = 0; i < 3; i++) e_pnt_his(i, i == 1 ? -r[i] : r[i], n);
             return n;
         },
         {8, 4, 4, 4, 5}, {1, 0, 0, 0, 0},
         [](int n) {
             std::vector<Stocke> s;
             for (int i = 0; i < 3; i++) {
                 int e = 0;
                 l_pnt_his(i, &e, n);
                 s.push_back({3, adrelt(e)});
             }
             s.push_back({3, adrelt(n)});
             return s;
         }},
        {"polyhedron",
         [](ManipTables& t) {
             const int n = t.simple(80, 2);
             EXPECT_TRUE(cre_pol(n));
             EXPECT_TRUE(e_adrpol(0, 6, copie_c(aleatoires(t.rng_, 18)), n));
             return n;
         },
         {8, 6}, {1, 0},
         [](int n) {
             int nb = 0;
             void* v = nullptr;
             l_adrpol(0, &nb, &v, n);
             auto* p = static_cast<double*>(v);
             return std::vector<Stocke>{{3, Pts(p, p + 3 * nb)}};
         }},
        {"rational curve", [](ManipTables& t) { return t.courbe(101, 1, 5); }, {8, 5}, {1, 0},
         [](int n) { return std::vector<Stocke>{{4, poles(n)}}; }},
        {"curve", [](ManipTables& t) { return t.courbe(100, 0, 6); }, {8, 6}, {1, 0},
         [](int n) { return std::vector<Stocke>{{3, poles(n)}}; }},
        {"3D arc", [](ManipTables& t) { return t.courbe(63, 0, 4); }, {3, 4}, {1, 0},
         [](int n) { return std::vector<Stocke>{{3, poles(n)}}; }},
        {"surface", [](ManipTables& t) { return t.surface(0); }, {8, 1, 1, 6, 1, 1, 6}, {1, 1, 1, 0, 1, 1, 0},
         [](int n) {
             std::vector<Stocke> s;
             for (int j = 0; j < 2; j++) {
                 CARREAU c;
                 init_carreau(&c);
                 EXPECT_TRUE(l_carreau_surface(&c, 0, j, n));
                 s.push_back({3, Pts(c.adrpts, c.adrpts + 18)});
             }
             return s;
         }},
        {"rational surface", [](ManipTables& t) { return t.surface(1); }, {8, 1, 1, 6, 1, 1, 6},
         {1, 1, 1, 0, 1, 1, 0},
         [](int n) {
             std::vector<Stocke> s;
             for (int j = 0; j < 2; j++) {
                 CARREAU c;
                 init_carreau(&c);
                 EXPECT_TRUE(l_carreau_surface(&c, 0, j, n));
                 s.push_back({4, Pts(c.adrpts, c.adrpts + 24)});
             }
             return s;
         }},
        {"block", [](ManipTables& t) { return t.bloc(200, 9); }, {8, 9}, {1, 0},
         [](int n) { return std::vector<Stocke>{{3, liste_bloc(n)}}; }},
        // Only the 8 corners of the kinds 201 and 202 move: the ninth point stays.
        {"block 201", [](ManipTables& t) { return t.bloc(201, 9); }, {8, 8}, {1, 0},
         [](int n) { return std::vector<Stocke>{{3, liste_bloc(n)}}; }},
        {"block 202", [](ManipTables& t) { return t.bloc(202, 8); }, {8, 8}, {1, 0},
         [](int n) { return std::vector<Stocke>{{3, liste_bloc(n)}}; }},
    };
}

// Every kind on every type: entry counts as the element type gives them, and every point moved
// where the element keeps it (its own arrays read back directly), or, for the private entries,
// in the table.
TEST_F(ManipTables, EveryKindOnEveryType)
{
    const std::vector<CasType> cas = types_de_table();
    const int kinds[] = {1, 2, 3, 4, 5, 12, 13, 14, 16, 17, 20};
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    for (const CasType& c : cas)
        for (int kind : kinds) {
            SCOPED_TRACE(::testing::Message() << c.nom << ", kind " << kind);
            double mat[12];
            for (double& x : mat) x = u(rng_);
            const int n = c.cree(*this);
            const std::vector<Stocke> avant = c.lit(n);
            Tab t;
            ASSERT_EQ(t.charge(n), 1);
            ASSERT_EQ(t.nbt, int(c.nbp.size()));
            std::vector<Pts> prives;
            for (int k = 0; k < t.nbt; k++) {
                EXPECT_EQ(t.nbp[k], c.nbp[size_t(k)]) << "entry " << k;
                prives.push_back(t.entree(k));
            }
            ASSERT_EQ(manip_tab_points_elt(kind, 0, 0, mat, t.nbt, t.nbp, t.dim, t.pts), 0);
            for (int k = 0; k < t.nbt; k++)
                if (c.fca[size_t(k)])
                    proche(t.entree(k), attendu(kind, mat, prives[size_t(k)], 3), "private entry " + std::to_string(k));
            const std::vector<Stocke> apres = c.lit(n);
            ASSERT_EQ(apres.size(), avant.size());
            for (size_t s = 0; s < avant.size(); s++) {
                Pts attendus = avant[s].pts;
                // The entry covers the whole array but for the corners of the block kinds.
                const size_t couvert = c.nbp[0] && (t.type == 201 || t.type == 202) ? 24 : attendus.size();
                const Pts bouge = attendu(kind, mat, Pts(attendus.begin(), attendus.begin() + long(couvert)), avant[s].dim);
                std::copy(bouge.begin(), bouge.end(), attendus.begin());
                proche(apres[s].pts, attendus, "stored array " + std::to_string(s));
            }
        }
}

// The whole element through cree_manipulation, as a copy and in place, for every type: the
// result's own arrays hold the source's points moved, a copy leaves its source's arrays as they
// were, and the coordinates are the moved points or the box of the moved corners. Arcs and
// curves are translated only: the other kinds turn them into curves (see ArcAndCurveConversion).
TEST_F(ManipTables, CopiesAndMovesOfEveryType)
{
    // The fixture's element table is made by hand: copies want it marked open.
    const int32_t ouverte = test_bdd_ouverte[indpiece_bdd];
    test_bdd_ouverte[indpiece_bdd] = 1;
    auto fca = [](int n) {
        double f[9] = {};
        int32_t nb = 3;
        l_tabfca(3, &nb, f, n);
        return Pts(f, f + 3 * nb);
    };
    auto boite = [](const Pts& c) {
        Pts b = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
        for (size_t k = 0; k + 3 <= c.size(); k += 3)
            for (size_t i = 0; i < 3; i++) b[i] = std::min(b[i], c[k + i]), b[3 + i] = std::max(b[3 + i], c[k + i]);
        return b;
    };
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    for (const CasType& c : types_de_table())
        for (int kind : {1, 20})
            for (int copie : {1, 0}) {
                SCOPED_TRACE(::testing::Message() << c.nom << ", kind " << kind << (copie ? ", copy" : ", in place"));
                const int n = c.cree(*this);
                const int type = l_type(n);
                if (kind == 20 && (type == 3 || type == 6 || type == 63 || type == 66 || (type >= 100 && type <= 103)))
                    continue;
                // The hatching of the newer kind moves alone: its own points, not those it names.
                auto lit = [&](int e) {
                    return type == 41 ? std::vector<Stocke>{{3, adrelt(e)}} : c.lit(e);
                };
                const std::vector<Stocke> avant = lit(n);
                const Pts coord = fca(n);
                MANIPULATION m;
                init_structure_manip(&m);
                m.typdef = (copie ? 4000 : 4500) + kind;
                m.blien = 0;
                m.bcree = copie;
                m.ind = n;
                m.noelt = copie ? MAXELT_gen : n;
                m.nplan_ref = 0;
                double mat[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
                if (kind == 20) {
                    for (double& x : mat) x = u(rng_);
                    std::memcpy(m.mat, mat, sizeof mat);
                } else {
                    for (int k = 0; k < 3; k++) m.tri[0].pt[k] = mat[9 + k] = u(rng_);
                }
                ASSERT_EQ(cree_manipulation(&m), 0);
                const int res = copie ? m.noelt : n;
                if (copie) {
                    ASSERT_NE(res, n);
                    const std::vector<Stocke> source = lit(n);
                    ASSERT_EQ(source.size(), avant.size());
                    for (size_t k = 0; k < avant.size(); k++) EXPECT_EQ(source[k].pts, avant[k].pts) << "source array " << k;
                    EXPECT_EQ(fca(n), coord) << "source coordinates";
                }
                EXPECT_EQ(l_type(res), type);
                const std::vector<Stocke> apres = lit(res);
                ASSERT_EQ(apres.size(), avant.size());
                for (size_t k = 0; k < avant.size(); k++) {
                    Pts att = avant[k].pts;
                    const size_t couvert = type == 201 || type == 202 ? std::min<size_t>(24, att.size()) : att.size();
                    const Pts bouge = attendu(kind, mat, Pts(att.begin(), att.begin() + long(couvert)), avant[k].dim);
                    std::copy(bouge.begin(), bouge.end(), att.begin());
                    proche(apres[k].pts, att, "stored array " + std::to_string(k));
                }
                if (c.nbp[0] == 8) {
                    // The box of the 8 corners of the box of the first two points, moved.
                    const Pts b = boite(Pts(coord.begin(), coord.begin() + 6));
                    Pts coins;
                    for (int k = 0; k < 8; k++)
                        for (int i = 0; i < 3; i++) coins.push_back(k >> i & 1 ? b[size_t(3 + i)] : b[size_t(i)]);
                    const Pts r = fca(res);
                    proche(Pts(r.begin(), r.begin() + 6), boite(attendu(kind, mat, coins, 3)), "box");
                } else {
                    const Pts r = fca(res);
                    const size_t nb = size_t(c.nbp[0]) * 3;
                    proche(Pts(r.begin(), r.begin() + long(nb)), attendu(kind, mat, Pts(coord.begin(), coord.begin() + long(nb)), 3),
                           "coordinates");
                }
            }
    test_bdd_ouverte[indpiece_bdd] = ouverte;
}

// Entry 0: the coordinates themselves up to 3 points (2 for dimensions), or the 8 corners of
// the box of the first two.
TEST_F(ManipTables, EntryZeroIsCoordinatesOrBox)
{
    const int arc = element(3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    Tab a;
    ASSERT_EQ(a.charge(arc), 1);
    proche(a.entree(0), {1, 2, 3, 4, 5, 6, 7, 8, 9}, "arc");
    const int solide = element(150, {-1, -2, -3, 4, 5, 6, 99, 99, 99});
    Tab s;
    ASSERT_EQ(s.charge(solide), 1);
    ASSERT_EQ(s.nbp[0], 8);
    Pts box = s.entree(0);
    for (int k = 0; k < 8; k++)
        for (int c = 0; c < 3; c++) {
            const double v = box[size_t(3 * k + c)];
            EXPECT_TRUE(v == (c == 0 ? -1 : c == 1 ? -2 : -3) || v == (c == 0 ? 4 : c == 1 ? 5 : 6)) << k << c;
        }
    // The copy is private: changing it leaves the element.
    s.pts[0][0] = 1000;
    EXPECT_EQ(stored(solide)[0], -1);
}

// Types a manipulation refuses and a surface without its record give no table; the element is
// left as it was.
TEST_F(ManipTables, RefusedTypesGiveNoTable)
{
    for (int type : {0, 7, 8, 10, 30, 64, 104, 126, 170, 205, 1010, 1014}) {
        const int n = element(type, {1, 2, 3, 4, 5, 6});
        const Pts avant = stored(n);
        Tab t;
        EXPECT_EQ(t.charge(n), 0) << type;
        EXPECT_EQ(t.nbt, 0);
        EXPECT_EQ(t.nbp, nullptr);
        EXPECT_EQ(stored(n), avant);
        EXPECT_EQ(l_type(n), type);
    }
    const int s = element(115, {0, 0, 0, 1, 1, 1});
    Tab t;
    EXPECT_EQ(t.charge(s), 0);
    EXPECT_EQ(t.nbp, nullptr);
    // A surface whose second patch is missing: the corners copied for the first are given back.
    const int n = surface(0, true);
    CARREAU c;
    init_carreau(&c);
    ASSERT_TRUE(l_carreau_surface(&c, 0, 0, n));
    const Pts poles0(c.adrpts, c.adrpts + 18), avant = stored(n);
    for (int essai = 0; essai < 3; essai++) {
        Tab f;
        EXPECT_EQ(f.charge(n), 0);
        EXPECT_EQ(f.nbt, 0);
        EXPECT_EQ(f.pts, nullptr);
    }
    init_carreau(&c);
    ASSERT_TRUE(l_carreau_surface(&c, 0, 0, n));
    EXPECT_EQ(Pts(c.adrpts, c.adrpts + 18), poles0);
    EXPECT_EQ(stored(n), avant);
}

// A block kind 201 or 202 whose list is shorter than its 8 corners gives the points it holds.
TEST_F(ManipTables, ShortBlockListGivesWhatItHolds)
{
    const int n = bloc(202, 5);
    Tab t;
    ASSERT_EQ(t.charge(n), 1);
    ASSERT_EQ(t.nbt, 2);
    EXPECT_EQ(t.nbp[1], 5);
    const Pts avant = liste_bloc(n);
    double mat[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 3, 4, 5};
    manip_tab_points_elt(1, 0, 0, mat, t.nbt, t.nbp, t.dim, t.pts);
    proche(liste_bloc(n), attendu(1, mat, avant, 3), "list");
}

// A pole without weight is put at the origin and stays there; kind 5 keeps even the weights.
TEST_F(ManipTables, WeightsOfRationalPoles)
{
    const int n = courbe(103, 1, 4);
    const Pts avant = poles(n);
    Tab t;
    ASSERT_EQ(t.charge(n), 1);
    ASSERT_EQ(t.dim[1], 4);
    double mat[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};
    manip_tab_points_elt(5, 0, 0, mat, t.nbt, t.nbp, t.dim, t.pts);
    EXPECT_EQ(poles(n), avant);
    manip_tab_points_elt(20, 0, 0, mat, t.nbt, t.nbp, t.dim, t.pts);
    const Pts p = poles(n);
    for (int c = 0; c < 4; c++) EXPECT_EQ(p[size_t(4 + c)], 0.0) << c;
    for (int i = 0; i < 4; i++) EXPECT_EQ(p[size_t(4 * i + 3)], avant[size_t(4 * i + 3)]);
    // (x, y, z) = (xw, yw, zw) / w turned and moved, then weighted again.
    const double w = avant[3];
    EXPECT_NEAR(p[0], (-avant[1] / w + 10) * w, 1e-9);
    EXPECT_NEAR(p[1], (avant[0] / w + 20) * w, 1e-9);
}

// Points stored in one plane and moved in another: carried into the reference plane, moved,
// and carried back (kinds 16 and 17 stay in the reference plane).
TEST_F(ManipTables, PlanesAroundTheMove)
{
    // Plane 1: X along Y of plane 0, Y along -X, origin (5, 0, 0).
    const int pl = aj_bdd_elt();
    e_type(10, pl);
    e_plan(1, pl);
    const double f[14] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 0, 0, 1, 1};
    e_tabfca(1, 14, f, pl);
    for (int k = 0; k < 4; k++) {
        const int a = aj_bdd_elt();
        e_type(k == 0 ? 1 : 5, a);
        e_plan(1, a);
    }
    maj_pla();
    const double mat[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0};
    const int nb[1] = {1}, dim[1] = {3};
    // (1, 0, 0) of plane 1 is (5, 1, 0) of plane 0; moved by (2, 0, 0) in plane 0: (7, 1, 0),
    // which is (1, -2, 0) in plane 1.
    double p[3] = {1, 0, 0};
    double* pts[1] = {p};
    manip_tab_points_elt(1, 0, 1, mat, 1, nb, dim, pts);
    EXPECT_NEAR(p[0], 1, 1e-9);
    EXPECT_NEAR(p[1], -2, 1e-9);
    EXPECT_NEAR(p[2], 0, 1e-9);
    double q[3] = {1, 0, 4};
    pts[0] = q;
    const double alt[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 9, 0, 0};
    manip_tab_points_elt(16, 0, 1, alt, 1, nb, dim, pts);
    EXPECT_NEAR(q[0], 5, 1e-9);
    EXPECT_NEAR(q[1], 1, 1e-9);
    EXPECT_NEAR(q[2], 9, 1e-9);
}

// Whole entries stored in another plane, of 3 doubles a point and rational ones (a weight 0
// among them), with an empty entry between: every point carried into the reference plane,
// moved, and carried back, as the test works it out point by point from the plane's frame.
TEST_F(ManipTables, EntriesInAnotherPlane)
{
    // Plane 1: X along Y of plane 0, Y along -X, origin (5, 0, 0): (x, y, z) of plane 1 is
    // (5 - y, x, z) of plane 0.
    const int pl = aj_bdd_elt();
    e_type(10, pl);
    e_plan(1, pl);
    const double f[14] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 0, 0, 1, 1};
    e_tabfca(1, 14, f, pl);
    for (int k = 0; k < 4; k++) {
        const int a = aj_bdd_elt();
        e_type(k == 0 ? 1 : 5, a);
        e_plan(1, a);
    }
    maj_pla();
    auto vers_0 = [](const double* p, double* q) { q[0] = 5 - p[1], q[1] = p[0], q[2] = p[2]; };
    auto vers_1 = [](const double* p, double* q) { q[0] = p[1], q[1] = 5 - p[0], q[2] = p[2]; };
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    for (int kind : {1, 2, 3, 4, 12, 13, 14, 16, 17, 20}) {
        SCOPED_TRACE(::testing::Message() << "kind " << kind);
        double mat[12];
        for (double& x : mat) x = u(rng_);
        Pts e3 = aleatoires(rng_, 15), e4 = aleatoires(rng_, 16);
        for (int i = 0; i < 4; i++) e4[size_t(4 * i + 3)] = 0.5 + i;
        e4[7] = 0.0;
        const Pts a3 = e3, a4 = e4;
        const int nb[3] = {5, 0, 4}, dim[3] = {3, 3, 4};
        double* pts[3] = {e3.data(), nullptr, e4.data()};
        ASSERT_EQ(manip_tab_points_elt(kind, 0, 1, mat, 3, nb, dim, pts), 0);
        auto attendu_pt = [&](const double* p, int d, double* r) {
            const double w = d == 4 ? p[3] : 1.0;
            double c[3], q[3];
            for (int k = 0; k < 3; k++) c[k] = d == 4 ? (std::fabs(w) > 1e-8 ? p[k] / w : 0.0) : p[k];
            vers_0(c, q);
            mappe(kind, mat, q);
            if (kind != 16 && kind != 17)
                vers_1(q, c);
            else
                std::copy(q, q + 3, c);
            for (int k = 0; k < 3; k++) r[k] = c[k] * w;
            if (d == 4) r[3] = w;
        };
        Pts b3(a3.size()), b4(a4.size());
        for (size_t i = 0; i < 5; i++) attendu_pt(&a3[3 * i], 3, &b3[3 * i]);
        for (size_t i = 0; i < 4; i++) attendu_pt(&a4[4 * i], 4, &b4[4 * i]);
        proche(e3, b3, "points of 3 doubles");
        proche(e4, b4, "rational points");
        EXPECT_EQ(e4[4], 0.0);
        EXPECT_EQ(e4[5], 0.0);
        EXPECT_EQ(e4[6], 0.0);
    }
}

// Forced, an arc becomes the rational quadratic of its arc, held as a 3D arc (63); unforced in
// its own plane a circle stays a circle; a rational curve is copied through the projection, a
// pole without weight going to the origin.
TEST_F(ManipTables, ArcAndCurveConversion)
{
    const int arc = element(3, {1, 0, 0, 0, 1, 0, 0, 0, 0});
    e_sarc(arc);
    // The manipulation projects from the element's plane into itself, as its callers set it.
    ASSERT_EQ(calcule_repere_3d(l_plan(arc), l_plan(arc)), 0);
    EXPECT_EQ(transforme_arc_en_courbe(arc, arc, 1), 0);
    EXPECT_EQ(l_type(arc), 63);
    COURBE k;
    init_courbe(&k);
    ASSERT_TRUE(l_struct_courbe(&k, arc));
    EXPECT_EQ(k.cas, 2);
    EXPECT_EQ(k.rat, 1);
    ASSERT_EQ(k.nbp, 3);
    const double h = 1 / std::sqrt(2.0);
    EXPECT_NEAR(k.adrpts[7], h, 1e-12);
    for (int s = 0; s <= 20; s++) {
        double q[3];
        ASSERT_EQ(pt_courbe(k.adrpts, k.nbp, k.deg, k.adrnod, k.nbn, k.cas, s / 20.0, q), 0);
        EXPECT_NEAR(std::hypot(q[0], q[1]), 1, 1e-12);
        if (s == 0) {
            EXPECT_NEAR(q[0], 1, 1e-12);
        }
        if (s == 20) {
            EXPECT_NEAR(q[1], 1, 1e-12);
        }
    }
    // A circle written from its source.
    const int cercle = element(6, {2, 0, 0, 2, 0, 0, 0, 0, 0});
    a_sarc(cercle);
    const int dest = element(6, {9, 9, 9, 9, 9, 9, 9, 9, 9});
    EXPECT_EQ(transforme_arc_en_courbe(dest, cercle, 0), 0);
    EXPECT_EQ(l_type(dest), 6);
    EXPECT_EQ(l_sarc(dest), 0);
    proche(stored(dest), Pts{2, 0, 0, 2, 0, 0, 0, 0, 0}, "circle");
    const int c = courbe(101, 1, 4);
    Pts pa = poles(c);
    EXPECT_EQ(transforme_arc_en_courbe(c, c, 1), 0);
    EXPECT_EQ(l_type(c), 101);
    for (int i = 4; i < 7; i++) pa[size_t(i)] = 0.0;
    proche(poles(c), pa, "curve");
}

}  // namespace
