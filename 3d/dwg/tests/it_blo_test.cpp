// Growable tables, and walls cut by their openings into faces: a table of walls and random
// walls against the closed forms of their area and volume, every edge of the faces used once
// each way, no face inside an opening; the solid kit's path on the same walls, its records
// walked back to back, its failure; the box, deleted openings, misaligned and mismatched
// walls; failed allocations that leave the tables and the allocator as they were.
#include "dw_test.h"

#include "ai_plan.h"
#include "ba_alloc_test.h"
#include "ba_dem.h"
#include "ba_mem.h"
#include "ba_pce.h"
#include "ba_vue.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "dw_ouv.h"
#include "ge_blo_mat.h"
#include "kit_frame.h"
#include "zvacis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <vector>

// Allocations of the library's objects failing on request: the n-th from now, 0 for none.
namespace {
int echec_malloc = 0;
bool echoue()
{
    return echec_malloc > 0 && --echec_malloc == 0;
}

// The solid kit's answer replaced by a scripted mesh while `script_acis` is set.
struct MaillageScripte {
    bool actif = false;
    std::vector<double> pts;
    std::vector<int> ind, tailles;
};
MaillageScripte script_acis;

template <class T> T* copie_tracee(const std::vector<T>& v)
{
    auto* p = static_cast<T*>(mallocC(unsigned(v.size() * sizeof(T))));
    std::copy(v.begin(), v.end(), p);
    return p;
}
}  // namespace

extern "C" void* __real__Z7mallocCj(unsigned int);
extern "C" void* __wrap__Z7mallocCj(unsigned int taille) { return echoue() ? nullptr : __real__Z7mallocCj(taille); }
extern "C" void* __real__Z8reallocCPvjj(void*, unsigned int, unsigned int);
extern "C" void* __wrap__Z8reallocCPvjj(void* b, unsigned int a, unsigned int n)
{
    return echoue() ? nullptr : __real__Z8reallocCPvjj(b, a, n);
}
extern "C" int __real__Z27ai_facetise_bloc_ouverturesP6TabDynPPdPiPS3_S3_S4_S3_(TabDyn*, double**, int*, int**,
                                                                                 int*, int**, int*);
extern "C" int __wrap__Z27ai_facetise_bloc_ouverturesP6TabDynPPdPiPS3_S3_S4_S3_(TabDyn* td, double** pts, int* nbp,
                                                                                 int** ind, int* nbi, int** t,
                                                                                 int* nbf)
{
    if (!script_acis.actif)
        return __real__Z27ai_facetise_bloc_ouverturesP6TabDynPPdPiPS3_S3_S4_S3_(td, pts, nbp, ind, nbi, t, nbf);
    *pts = copie_tracee(script_acis.pts);
    *ind = copie_tracee(script_acis.ind);
    *t = copie_tracee(script_acis.tailles);
    *nbp = int(script_acis.pts.size() / 3);
    *nbi = int(script_acis.ind.size());
    *nbf = int(script_acis.tailles.size());
    return 1;
}

namespace {

// ---------------------------------------------------------------- growable tables

class Tables : public batest::TrackedAlloc {};

TEST_F(Tables, TheOperationsFollowTheirCounts)
{
    // A fresh record is invalid until set up; null is -2.
    TabDyn* t = init_tab_dyn();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->err, -1);
    EXPECT_EQ(t->mem, nullptr);
    EXPECT_EQ(tab_dyn_invalide(t), -1);
    EXPECT_EQ(tab_dyn_invalide(nullptr), -2);
    // Own storage: 20 items of 200 bytes.
    ASSERT_EQ(alloc_tab_dyn(t, nullptr, 0, -1, 200, 20, 0), 0);
    EXPECT_EQ(t->maxe, 20);
    EXPECT_EQ(t->siz, 4000);
    EXPECT_EQ(t->err, 0);
    EXPECT_EQ(t->red, 1);
    EXPECT_EQ(tab_dyn_invalide(t), 0);
    // Room left: nothing moves; more in use than held: -2.
    t->nbok = 7;
    const TabDyn avant = *t;
    EXPECT_EQ(realloue_tab_dyn(t), 0);
    EXPECT_EQ(std::memcmp(&avant, t, sizeof avant), 0);
    t->nbok = 21;
    EXPECT_EQ(realloue_tab_dyn(t), -2);
    EXPECT_EQ(reserve_tab_dyn(t, 1), -2);
    // Full: one step more, the items kept.
    t->nbok = 20;
    std::memset(t->mem, 0x5a, 4000);
    EXPECT_EQ(realloue_tab_dyn(t), 1);
    EXPECT_EQ(t->maxe, 40);
    EXPECT_EQ(t->siz, 8000);
    EXPECT_EQ(static_cast<unsigned char*>(t->mem)[3999], 0x5a);
    EXPECT_EQ(t->nbok, 20);
    EXPECT_EQ(libere_tab_dyn(t), 0);
    EXPECT_EQ(libere_tab_dyn(nullptr), 0);
}

TEST_F(Tables, CallersStorageFixedOrTakenOver)
{
    // Fixed: 100 bytes of 8-byte items, never grown, left to the caller.
    {
        auto* m = static_cast<char*>(mallocC(100));
        TabDyn* t = init_tab_dyn();
        ASSERT_EQ(alloc_tab_dyn(t, m, 100, 5, 8, 4, 0), 0);
        EXPECT_EQ(t->maxe, 12);
        EXPECT_EQ(t->siz, 0);
        EXPECT_EQ(t->red, 0);
        EXPECT_EQ(t->mem, m);
        t->nbok = 12;
        EXPECT_EQ(realloue_tab_dyn(t), -1);
        EXPECT_EQ(t->mem, m);
        EXPECT_EQ(libere_tab_dyn(t), -2);
        freeC(m, 100);
    }
    // Taken over: grows from 100 to 132 bytes.
    {
        auto* m = mallocC(100);
        TabDyn* t = init_tab_dyn();
        ASSERT_EQ(alloc_tab_dyn(t, m, 100, 5, 8, 4, 1), 0);
        EXPECT_EQ(t->maxe, 12);
        EXPECT_EQ(t->siz, 100);
        t->nbok = 12;
        EXPECT_EQ(realloue_tab_dyn(t), 1);
        EXPECT_EQ(t->siz, 132);
        EXPECT_EQ(t->maxe, 16);
        EXPECT_EQ(libere_tab_dyn(t), 0);
    }
    // Growable storage too small for an item is resized to one step.
    {
        auto* m = mallocC(4);
        TabDyn* t = init_tab_dyn();
        ASSERT_EQ(alloc_tab_dyn(t, m, 4, 5, 8, 4, 1), 0);
        EXPECT_EQ(t->maxe, 4);
        EXPECT_EQ(t->siz, 32);
        EXPECT_EQ(libere_tab_dyn(t), 0);
    }
    // Fixed storage too small for an item: no storage.
    {
        auto* m = mallocC(4);
        TabDyn* t = init_tab_dyn();
        EXPECT_EQ(alloc_tab_dyn(t, m, 4, 5, 8, 4, 0), -1);
        EXPECT_EQ(t->mem, nullptr);
        EXPECT_EQ(tab_dyn_invalide(t), -1);
        EXPECT_EQ(libere_tab_dyn(t), 0);
        freeC(m, 4);
    }
}

TEST_F(Tables, BadArgumentsAreRefusedUntouched)
{
    char fixe[16];
    struct Cas { const char* quoi; void* mem; int siz, tid, ual, red; };
    const Cas cas[] = {
        {"item size 0", nullptr, 0, 0, 4, 1},
        {"negative step", fixe, 16, 8, -1, 0},
        {"growable with step 0", nullptr, 0, 8, 0, 1},
        {"caller storage of size 0", fixe, 0, 8, 4, 0},
    };
    EXPECT_EQ(alloc_tab_dyn(nullptr, nullptr, 0, 0, 8, 4, 1), -2);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        TabDyn* t = init_tab_dyn();
        const TabDyn avant = *t;
        EXPECT_EQ(alloc_tab_dyn(t, c.mem, c.siz, 7, c.tid, c.ual, c.red), -2);
        if (c.siz == 0 && c.mem) {  // the fields are set, the storage refused
            EXPECT_EQ(t->mem, nullptr);
            EXPECT_EQ(t->err, -1);
        } else {
            EXPECT_EQ(std::memcmp(&avant, t, sizeof avant), 0);
        }
        EXPECT_EQ(libere_tab_dyn(t), 0);
    }
}

TEST_F(Tables, AReservationGrowsByItsCount)
{
    struct Cas { int nbok, count, rendu, maxe; };
    // 15 + 5 is not below 20: grown to 25; 14 + 5 is.
    const Cas cas[] = {{15, 5, 1, 25}, {14, 5, 0, 20}, {0, 19, 0, 20}, {0, 20, 1, 40}, {20, 0, -1, 20}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nbok * 100 + c.count);
        TabDyn* t = init_tab_dyn();
        ASSERT_EQ(alloc_tab_dyn(t, nullptr, 0, -3, 4, 20, 1), 0);
        t->nbok = c.nbok;
        EXPECT_EQ(reserve_tab_dyn(t, c.count), c.rendu);
        EXPECT_EQ(t->maxe, c.maxe);
        EXPECT_EQ(t->siz, 4 * c.maxe);
        EXPECT_EQ(libere_tab_dyn(t), 0);
    }
}

TEST_F(Tables, AFailedGrowthKeepsTheItems)
{
    TabDyn* t = init_tab_dyn();
    ASSERT_EQ(alloc_tab_dyn(t, nullptr, 0, -3, 4, 10, 1), 0);
    t->nbok = 10;
    for (int k = 0; k < 10; k++)
        static_cast<int32_t*>(t->mem)[k] = k;
    const TabDyn avant = *t;
    for (int c : {0, 1}) {
        echec_malloc = 1;
        EXPECT_EQ(c ? reserve_tab_dyn(t, 3) : realloue_tab_dyn(t), -2);
        EXPECT_EQ(std::memcmp(&avant, t, sizeof avant), 0);
    }
    echec_malloc = 0;
    for (int k = 0; k < 10; k++)
        EXPECT_EQ(static_cast<int32_t*>(t->mem)[k], k);
    // No record, no first storage.
    echec_malloc = 1;
    EXPECT_EQ(init_tab_dyn(), nullptr);
    TabDyn* u = init_tab_dyn();
    echec_malloc = 1;
    EXPECT_EQ(alloc_tab_dyn(u, nullptr, 0, -3, 4, 10, 1), -1);
    EXPECT_EQ(tab_dyn_invalide(u), -1);
    echec_malloc = 0;
    EXPECT_EQ(libere_tab_dyn(u), 0);
    EXPECT_EQ(libere_tab_dyn(t), 0);
}

// ---------------------------------------------------------------- walls

using V3 = std::array<double, 3>;
V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double len(const V3& a) { return std::sqrt(dot(a, a)); }

struct Trou { double x0, x1, z0, z1; };

// A wall in its own frame: x along its length L, y across (thickness t at x = 0, t1 at the
// end, front at y = a z: the whole wall leans by a), z up (height h0 at x = 0, h1 at the end);
// then turned by angle about z and moved by o.
struct Mur {
    double L, t, h0, h1, a = 0, angle = 0;
    V3 o{0, 0, 0};
    double t1 = -1;  // the thickness at the end, t when negative
    double ep1() const { return t1 < 0 ? t : t1; }
    V3 monde(double x, double y, double z) const
    {
        const double c = std::cos(angle), s = std::sin(angle);
        return {o[0] + c * x - s * y, o[1] + s * x + c * y, o[2] + z};
    }
    V3 local(const V3& p) const
    {
        const double c = std::cos(angle), s = std::sin(angle), x = p[0] - o[0], y = p[1] - o[1];
        return {c * x + s * y, -s * x + c * y, p[2] - o[2]};
    }
    double haut(double x) const { return h0 + (h1 - h0) * x / L; }
    // Corners 0 to 3 at the bottom (3 and 2 on the front), k + 4 above k.
    std::array<V3, 8> coins() const
    {
        return {monde(0, t, 0),           monde(L, ep1(), 0),          monde(L, 0, 0),      monde(0, 0, 0),
                monde(0, t + a * h0, h0), monde(L, ep1() + a * h1, h1), monde(L, a * h1, h1), monde(0, a * h0, h0)};
    }
    // Corners 0 to 3 on the front, 4 to 7 behind them.
    std::array<V3, 8> ouverture(const Trou& h) const
    {
        const double x[4] = {h.x0, h.x1, h.x1, h.x0}, z[4] = {h.z0, h.z0, h.z1, h.z1};
        std::array<V3, 8> r;
        for (int k = 0; k < 4; k++)
            r[size_t(k)] = monde(x[k], a * z[k], z[k]), r[size_t(k + 4)] = monde(x[k], t + a * z[k], z[k]);
        return r;
    }
    // The closed forms of the wall less its openings, each lying inside it, touching its
    // bottom or an end at most, never another opening.
    double aire_region(const std::vector<Trou>& ts) const
    {
        double s = L * (h0 + h1) / 2;
        for (const Trou& h : ts)
            s -= (h.x1 - h.x0) * (h.z1 - h.z0);
        return s;
    }
    double volume(const std::vector<Trou>& ts) const { return t * aire_region(ts); }
    double aire(const std::vector<Trou>& ts) const
    {
        double perimetre = L + std::hypot(L, h1 - h0) + h0 + h1;
        for (const Trou& h : ts) {
            const double dx = h.x1 - h.x0, dz = h.z1 - h.z0;
            const bool bas = h.z0 < 1e-9, bout = h.x0 < 1e-9 || h.x1 > L - 1e-9;
            perimetre += (bas ? 0 : 2 * dx) + (bout ? 0 : 2 * dz);
        }
        return 2 * std::sqrt(1 + a * a) * aire_region(ts) + t * perimetre;
    }
};

// The faces of a stream as polygons of points, group headers passed over.
struct Faces {
    std::vector<std::vector<V3>> poly;
    std::vector<std::vector<int>> ind;
    int headers = 0;
    bool lisible = true;
};

Faces lit_flux(const TabDyn* tf, int nbf, const DPoint3d* p, int nbp)
{
    Faces f;
    const auto* r = static_cast<const int32_t*>(tf->mem);
    int i = 0;
    while (nbf > 0 && i < tf->nbok) {
        if (r[i] == 1) {
            f.headers++;
            i += 3;
            continue;
        }
        if (r[i] != 2 || i + 2 + 2 * r[i + 1] > tf->nbok) {
            f.lisible = false;
            return f;
        }
        std::vector<V3> q;
        std::vector<int> k;
        for (int c = 0; c < r[i + 1]; c++) {
            const int ip = r[i + 2 + 2 * c];
            if (ip < 0 || ip >= nbp) {
                f.lisible = false;
                return f;
            }
            q.push_back({p[ip].x, p[ip].y, p[ip].z});
            k.push_back(ip);
        }
        f.poly.push_back(q);
        f.ind.push_back(k);
        i += 2 + 2 * r[i + 1];
        nbf--;
    }
    f.lisible = f.lisible && nbf == 0 && i == tf->nbok;
    return f;
}

V3 normale(const std::vector<V3>& q)
{
    V3 n{0, 0, 0};
    for (size_t k = 1; k + 1 < q.size(); k++) {
        const V3 c = cross(sub(q[k], q[0]), sub(q[k + 1], q[0]));
        n = {n[0] + c[0], n[1] + c[1], n[2] + c[2]};
    }
    return n;
}

double aire(const Faces& f)
{
    double s = 0;
    for (const auto& q : f.poly)
        s += len(normale(q)) / 2;
    return s;
}

// By the divergence theorem, the faces fanned from their first corner.
double volume(const Faces& f)
{
    double v = 0;
    for (const auto& q : f.poly)
        for (size_t k = 1; k + 1 < q.size(); k++)
            v += dot(q[0], cross(q[k], q[k + 1])) / 6;
    return v;
}

// Every edge, cut at the corners lying on it, used once each way; the number of edges that are not.
int aretes_orphelines(const Faces& f, double tol)
{
    std::vector<V3> pts;
    auto numero = [&](const V3& p) {
        for (size_t k = 0; k < pts.size(); k++)
            if (len(sub(pts[k], p)) < tol)
                return int(k);
        pts.push_back(p);
        return int(pts.size() - 1);
    };
    std::vector<std::vector<int>> faces;
    for (const auto& q : f.poly) {
        std::vector<int> c;
        for (const V3& p : q)
            c.push_back(numero(p));
        faces.push_back(c);
    }
    std::map<std::pair<int, int>, int> n;
    for (const auto& c : faces)
        for (size_t k = 0; k < c.size(); k++) {
            const int a = c[k], b = c[(k + 1) % c.size()];
            if (a == b)
                continue;
            // The corners on the edge, in order along it.
            const V3 d = sub(pts[size_t(b)], pts[size_t(a)]);
            const double l2 = dot(d, d);
            std::vector<std::pair<double, int>> sur{{0.0, a}, {1.0, b}};
            for (size_t m = 0; m < pts.size(); m++) {
                const double u = dot(sub(pts[m], pts[size_t(a)]), d) / l2;
                if (u <= 1e-9 || u >= 1 - 1e-9)
                    continue;
                const V3 e = sub(pts[m], pts[size_t(a)]);
                if (len(cross(e, d)) / std::sqrt(l2) < tol)
                    sur.emplace_back(u, int(m));
            }
            std::sort(sur.begin(), sur.end());
            for (size_t m = 0; m + 1 < sur.size(); m++)
                n[{sur[m].second, sur[m + 1].second}]++;
        }
    int orphelines = 0;
    for (const auto& [e, k] : n) {
        const auto r = n.find({e.second, e.first});
        if (k != 1 || r == n.end() || r->second != 1)
            orphelines++;
    }
    return orphelines;
}

// Faces whose middle lies strictly inside an opening.
int faces_dans_trous(const Faces& f, const Mur& m, const std::vector<Trou>& ts)
{
    int n = 0;
    for (const auto& q : f.poly) {
        V3 c{0, 0, 0};
        for (const V3& p : q)
            for (int k = 0; k < 3; k++)
                c[size_t(k)] += p[size_t(k)] / double(q.size());
        const V3 l = m.local(c);
        for (const Trou& h : ts)
            if (l[0] > h.x0 + 1e-6 && l[0] < h.x1 - 1e-6 && l[2] > h.z0 + 1e-6 && l[2] < h.z1 - 1e-6 &&
                l[1] > m.a * l[2] - 1e-6 && l[1] < m.t + m.a * l[2] + 1e-6)
                n++;
    }
    return n;
}

// Corners that lie off the wall: outside its length, its height or its thickness.
int coins_hors_du_mur(const Faces& f, const Mur& m)
{
    int n = 0;
    for (const auto& q : f.poly)
        for (const V3& p : q) {
            const V3 l = m.local(p);
            const double e = 1e-6, y0 = m.a * l[2];
            if (l[0] < -e || l[0] > m.L + e || l[2] < -e || l[2] > m.haut(l[0]) + e || l[1] < y0 - e ||
                l[1] > y0 + m.t + (m.ep1() - m.t) * l[0] / m.L + e)
                n++;
        }
    return n;
}

class Walls : public dwtest::Piece {
protected:
    void SetUp() override
    {
        Piece::SetUp();
        kit_test_fail_call("", 0);
        ASSERT_EQ(ouvre_acis(), 0);
        while (dernier_elt() < 11)
            ASSERT_GE(aj_bdd_elt(), 0);
        script_acis = MaillageScripte{};
    }
    void TearDown() override
    {
        kit_test_fail_call("", 0);
        script_acis = MaillageScripte{};
        echec_malloc = 0;
        desalloue_ouvertures();
        Piece::TearDown();
    }
    static int element(int type, const std::array<V3, 8>& c, int plan = 1)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_exis(n);
        e_visu(n);
        e_plan(plan, n);
        e_couche(1, n);
        auto* p = static_cast<double*>(mallocC(24 * sizeof(double)));
        for (int k = 0; k < 8; k++)
            std::copy(c[size_t(k)].begin(), c[size_t(k)].end(), p + 3 * k);
        if (ecrit_specifiques_aretes_faces(p, n) != 0)
            return -1;
        return n;
    }
    // The block and its openings, the openings' table rebuilt; the openings' elements in *o.
    static int mur(const std::array<V3, 8>& b, const std::vector<std::array<V3, 8>>& trous, std::vector<int>* o = nullptr,
                   int plan = 1)
    {
        const int n = element(200, b, plan);
        EXPECT_GE(n, 0);
        for (const auto& t : trous) {
            const int e = element(201, t, plan);
            EXPECT_GE(e, 0);
            EXPECT_TRUE(cre_his(e) && all_tri_his(1, e));
            TRIPLET tr;
            init_triplet(&tr);
            tr.p0 = n;
            e_tri_his(0, tr, e);
            if (o)
                o->push_back(e);
        }
        creation_liste_ouvertures();
        return n;
    }
    static int mur(const Mur& m, const std::vector<Trou>& ts, std::vector<int>* o = nullptr)
    {
        std::vector<std::array<V3, 8>> t;
        for (const Trou& h : ts)
            t.push_back(m.ouverture(h));
        return mur(m.coins(), t, o);
    }
};

// One run of the display's calls: the tables, the faces, everything given back.
struct Resultat {
    DPoint3d* p = nullptr;
    int nbf = -1, err = -9, pntsize = -1;
    int nbok_te = 0, nbth = 0;
    std::vector<int32_t> flux;
    std::vector<int32_t> indBDD;
    Faces f;
};

Resultat faces(int bloc, int warn = 1, int optflg = 1, void (*prepare)(TabDyn*) = nullptr)
{
    Resultat r;
    TabDyn* te = init_tab_dyn();
    TabDyn* tf = init_tab_dyn();
    int err = 0;
    EXPECT_TRUE(lecture_bloc_ouvertures(bloc, -1, te, &err));
    EXPECT_EQ(err, 0);
    r.nbok_te = te->nbok;
    r.nbth = te->nbth;
    if (prepare)
        prepare(te);
    auto* it = static_cast<DArchi3d*>(te->mem);
    for (int k = 1; k < te->nbok; k++) {
        int32_t& e = it[k].ouverture.indBDD;
        if (e > 0 && (!valid_elt(e) || !l_exis(e)))
            e = -e;
    }
    r.p = faces_bloc_ouvertures(te, tf, &r.nbf, &r.err, &r.pntsize, warn, optflg);
    for (int k = 1; k < te->nbok; k++)
        r.indBDD.push_back(it[k].ouverture.indBDD);
    EXPECT_EQ(tab_dyn_invalide(te), 0);
    EXPECT_EQ(tab_dyn_invalide(tf), 0);
    EXPECT_EQ(tf->id, -3);
    if (r.p) {
        r.f = lit_flux(tf, r.nbf, r.p, r.pntsize / int(sizeof(DPoint3d)));
        r.flux.assign(static_cast<int32_t*>(tf->mem), static_cast<int32_t*>(tf->mem) + tf->nbok);
        freeC(r.p, unsigned(r.pntsize));
    }
    EXPECT_EQ(libere_tab_dyn(tf), 0);
    EXPECT_EQ(libere_tab_dyn(te), 0);
    return r;
}

// The faces of a wall against its closed forms, closed, outside the openings.
void verifie_mur(const Resultat& r, const Mur& m, const std::vector<Trou>& ts, double tol_rel = 1e-9)
{
    ASSERT_NE(r.p, nullptr) << "err " << r.err;
    EXPECT_EQ(r.err, 0);
    ASSERT_TRUE(r.f.lisible);
    EXPECT_EQ(aretes_orphelines(r.f, 1e-6), 0);
    EXPECT_NEAR(aire(r.f), m.aire(ts), tol_rel * m.aire(ts));
    EXPECT_NEAR(volume(r.f), m.volume(ts), tol_rel * m.volume(ts));
    EXPECT_EQ(faces_dans_trous(r.f, m, ts), 0);
    EXPECT_EQ(coins_hors_du_mur(r.f, m), 0);
}

// The item of a far opening across the wall's length: it sends the block to the solid kit
// and leaves the wall whole.
void ajoute_ouverture_travers(TabDyn* te)
{
    ASSERT_GE(realloue_tab_dyn(te), 0);
    auto* it = static_cast<DArchi3d*>(te->mem);
    DArchi3d& o = it[te->nbok];
    o = DArchi3d{};
    // Front corners B, B + u, B + u + v, B + v; the back ones moved by w, against their normal.
    const V3 B{-30000, -30000, 100}, u{300, -300, 0}, v{0, 90, 300};
    V3 w = cross(u, v);
    const double l = len(w);
    w = {-200 * w[0] / l, -200 * w[1] / l, -200 * w[2] / l};
    const V3 av[4] = {B, {B[0] + u[0], B[1] + u[1], B[2] + u[2]},
                      {B[0] + u[0] + v[0], B[1] + u[1] + v[1], B[2] + u[2] + v[2]}, {B[0] + v[0], B[1] + v[1], B[2] + v[2]}};
    for (int k = 0; k < 4; k++) {
        o.points[k] = DPoint3d{av[k][0], av[k][1], av[k][2]};
        o.points[k + 4] = DPoint3d{av[k][0] + w[0], av[k][1] + w[1], av[k][2] + w[2]};
    }
    o.ouverture.indBDD = it[0].bloc.indBDD;
    te->nbok++;
}

struct CasMur {
    const char* quoi;
    Mur m;
    std::vector<Trou> t;
};

const std::vector<CasMur>& table_murs()
{
    static const std::vector<CasMur> t = {
        {"plain", {4000, 200, 2500, 2500}, {}},
        {"one window", {4000, 200, 2500, 2500}, {{1500, 2500, 900, 2100}}},
        {"door at floor level", {4000, 200, 2500, 2500}, {{1000, 1900, 0, 2100}}},
        {"door and window", {4000, 200, 2500, 2500}, {{500, 1400, 0, 2100}, {2200, 3400, 900, 2000}}},
        {"leaning front", {4000, 200, 2500, 2500, 0.1}, {{1500, 2500, 900, 2100}}},
        {"leaning back", {4000, 250, 2600, 2600, -0.15}, {{500, 1400, 0, 2100}, {2200, 3400, 900, 2000}}},
        {"sloped top", {4000, 200, 2500, 3300}, {{1500, 2500, 900, 2100}, {3000, 3600, 600, 2200}}},
        {"sloped down, leaning", {5000, 300, 3500, 2600, 0.05}, {{300, 1100, 0, 2300}, {1500, 4400, 1000, 2000}}},
        {"at the left end", {4000, 200, 2500, 2500}, {{0, 900, 800, 2000}}},
        {"at the right end, from the floor", {4000, 200, 2500, 2500}, {{3200, 4000, 0, 2100}}},
        {"side by side", {4000, 200, 2500, 2500}, {{500, 1400, 900, 2000}, {1500, 2400, 900, 2000}, {2500, 3400, 900, 2000}}},
        {"ten windows", {10000, 200, 2500, 2500},
         {{100, 900, 900, 2000}, {1100, 1900, 300, 1200}, {2100, 2900, 900, 2000}, {3100, 3900, 1300, 2400},
          {4100, 4900, 0, 2000}, {5100, 5900, 900, 2000}, {6100, 6900, 100, 700}, {7100, 7900, 900, 2000},
          {8100, 8900, 1000, 2400}, {9100, 9900, 900, 2000}}},
    };
    return t;
}

// A random wall with up to ten random openings, one per slot along it, some from the floor.
CasMur mur_aleatoire(std::mt19937& g)
{
    std::uniform_real_distribution<double> u(0, 1);
    CasMur c{"random", {}, {}};
    Mur& m = c.m;
    m.L = 2000 + 8000 * u(g);
    m.t = 100 + 400 * u(g);
    m.h0 = 2200 + 1500 * u(g);
    m.h1 = u(g) < 0.5 ? m.h0 : 2200 + 1500 * u(g);
    m.a = u(g) < 0.5 ? 0 : 0.3 * (u(g) - 0.5);
    m.angle = 6.28 * u(g);
    m.o = {20000 * (u(g) - 0.5), 20000 * (u(g) - 0.5), 1000 * (u(g) - 0.5)};
    const int n = 1 + int(u(g) * 10);
    const double pas = m.L / n;
    for (int k = 0; k < n; k++) {
        if (u(g) < 0.2)
            continue;
        const double x0 = k * pas + pas * 0.3 * u(g), x1 = (k + 1) * pas - pas * 0.3 * u(g);
        const double top = std::min(m.haut(x0), m.haut(x1)) - 50;
        const double z0 = u(g) < 0.3 ? 0 : 50 + 0.5 * top * u(g);
        const double z1 = z0 + (top - z0) * (0.3 + 0.7 * u(g));
        c.t.push_back({x0, x1, z0, z1});
    }
    return c;
}

TEST_F(Walls, ATableOfWallsGivesClosedSurfacesOfTheirAreaAndVolume)
{
    for (const CasMur& c : table_murs())
        for (int optflg : {1, 0}) {
            SCOPED_TRACE(std::string(c.quoi) + (optflg ? " merged" : " unmerged"));
            const int n = mur(c.m, c.t);
            const Resultat r = faces(n, 1, optflg);
            verifie_mur(r, c.m, c.t);
            EXPECT_EQ(r.nbth, 1 + int(c.t.size()));
            EXPECT_EQ(r.nbok_te, 1 + int(c.t.size()));
            EXPECT_EQ(r.f.headers, c.t.empty() ? 0 : 2);
            desalloue_ouvertures();
        }
}

TEST_F(Walls, RandomWallsGiveClosedSurfacesOfTheirAreaAndVolume)
{
    std::mt19937 g(1138);
    for (int tour = 0; tour < 40; tour++) {
        const CasMur c = mur_aleatoire(g);
        SCOPED_TRACE("wall " + std::to_string(tour) + " with " + std::to_string(c.t.size()) + " openings");
        const int n = mur(c.m, c.t);
        verifie_mur(faces(n), c.m, c.t, 1e-8);
    }
}

TEST_F(Walls, TheSolidKitGivesTheSameAreaAndVolume)
{
    std::vector<CasMur> cas = table_murs();
    std::mt19937 g(4411);
    for (int k = 0; k < 6; k++)
        cas.push_back(mur_aleatoire(g));
    for (const CasMur& c : cas) {
        SCOPED_TRACE(c.quoi);
        const int n = mur(c.m, c.t);
        const Resultat plan = faces(n);
        const Resultat solide = faces(n, 0, 1, ajoute_ouverture_travers);
        ASSERT_NE(solide.p, nullptr) << solide.err;
        // The far opening is the one left out by the planar sort.
        EXPECT_LT(solide.indBDD.back(), 0);
        EXPECT_TRUE(solide.f.lisible);
        EXPECT_EQ(solide.f.headers, 0);
        EXPECT_EQ(aretes_orphelines(solide.f, 1e-5), 0);
        EXPECT_NEAR(aire(solide.f), aire(plan.f), 1e-6 * aire(plan.f));
        EXPECT_NEAR(volume(solide.f), volume(plan.f), 1e-6 * volume(plan.f));
        EXPECT_NEAR(volume(solide.f), c.m.volume(c.t), 1e-6 * volume(plan.f));
        EXPECT_EQ(faces_dans_trous(solide.f, c.m, c.t), 0);
        EXPECT_EQ(coins_hors_du_mur(solide.f, c.m), 0);
        desalloue_ouvertures();
    }
}

TEST_F(Walls, ABlockAloneIsItsBox)
{
    const Mur m{4000, 200, 2500, 2500};
    const int n = mur(m, {});
    const Resultat r = faces(n);
    ASSERT_NE(r.p, nullptr);
    EXPECT_EQ(r.nbf, 6);
    EXPECT_EQ(r.pntsize, 192);
    ASSERT_EQ(r.flux.size(), 60u);
    const std::vector<std::vector<int>> attendu = {{3, 2, 6, 7}, {2, 1, 5, 6}, {1, 0, 4, 5},
                                                   {0, 3, 7, 4}, {2, 3, 0, 1}, {7, 6, 5, 4}};
    for (size_t f = 0; f < 6; f++) {
        EXPECT_EQ(r.flux[10 * f], 2);
        EXPECT_EQ(r.flux[10 * f + 1], 4);
        for (size_t k = 0; k < 4; k++) {
            EXPECT_EQ(r.flux[10 * f + 2 + 2 * k], attendu[f][k]);
            EXPECT_EQ(r.flux[10 * f + 3 + 2 * k], k == 3 ? 1 : 0);
        }
    }
    verifie_mur(r, m, {});
}

TEST_F(Walls, OneWindowGivesSidesRevealsAndTwoGroupsOfPieces)
{
    const Mur m{4000, 200, 2500, 2500};
    const int n = mur(m, {{1500, 2500, 900, 2100}});
    const Resultat r = faces(n);
    ASSERT_NE(r.p, nullptr);
    // 4 sides, 4 reveals, then 4 pieces in front and their 4 copies behind.
    ASSERT_EQ(r.nbf, 16);
    EXPECT_EQ(r.f.headers, 2);
    for (int f = 0; f < 8; f++) {
        ASSERT_EQ(r.f.ind[size_t(f)].size(), 4u);
        const auto& q = r.f.ind[size_t(f)];
        // Front and back points of the same cut points.
        EXPECT_EQ(q[0] % 2, 0);
        EXPECT_EQ(q[1] % 2, 0);
        EXPECT_EQ(q[2], q[1] + 1);
        EXPECT_EQ(q[3], q[0] + 1);
    }
    for (int f = 8; f < 16; f++)
        for (int ip : r.f.ind[size_t(f)])
            EXPECT_EQ(ip % 2, f < 12 ? 0 : 1);
    verifie_mur(r, m, {{1500, 2500, 900, 2100}});
}

TEST_F(Walls, DeletedOpeningsLeaveNoHole)
{
    const Mur m{4000, 200, 2500, 2500};
    // The only opening gone: the box.
    std::vector<int> o;
    int n = mur(m, {{1500, 2500, 900, 2100}}, &o);
    a_exis(o[0]);
    Resultat r = faces(n);
    EXPECT_EQ(r.nbf, 6);
    EXPECT_EQ(r.indBDD, std::vector<int32_t>{-o[0]});
    verifie_mur(r, m, {});
    desalloue_ouvertures();
    // One of two gone: the other's faces, on the planar and on the solid path.
    o.clear();
    n = mur(m, {{500, 1400, 0, 2100}, {2200, 3400, 900, 2000}}, &o);
    a_exis(o[0]);
    verifie_mur(faces(n), m, {{2200, 3400, 900, 2000}});
    const Resultat s = faces(n, 0, 1, ajoute_ouverture_travers);
    ASSERT_NE(s.p, nullptr);
    EXPECT_NEAR(volume(s.f), m.volume({{2200, 3400, 900, 2000}}), 1e-6 * m.volume({}));
}

// A pillar 3000 long, 1500 deep: a window through its front, another through its end.
struct Pilier {
    Mur m{3000, 1500, 2500, 2500};
    Trou face{500, 1200, 300, 800};
    std::array<V3, 8> bout() const
    {
        const double y0 = 500, y1 = 1000, z0 = 1200, z1 = 2000;
        // The front on the end at x = 0 (its normal along -x), the back at x = L.
        return {m.monde(0, y1, z0), m.monde(0, y0, z0), m.monde(0, y0, z1), m.monde(0, y1, z1),
                m.monde(3000, y1, z0), m.monde(3000, y0, z0), m.monde(3000, y0, z1), m.monde(3000, y1, z1)};
    }
    double volume_deux() const { return m.volume({face}) - 3000 * 500 * 800; }
};

TEST_F(Walls, OpeningsInTwoFacesGoToTheSolidKitOrFallBack)
{
    const Pilier p;
    const int n = mur(p.m.coins(), {p.m.ouverture(p.face), p.bout()});
    // The kit cuts both.
    Resultat r = faces(n, 0);
    ASSERT_NE(r.p, nullptr);
    EXPECT_EQ(r.err, 0);
    EXPECT_TRUE(r.f.lisible);
    EXPECT_EQ(aretes_orphelines(r.f, 1e-5), 0);
    EXPECT_NEAR(volume(r.f), p.volume_deux(), 1e-6 * p.volume_deux());
    EXPECT_GT(r.indBDD[0], 0);
    EXPECT_LT(r.indBDD[1], 0);
    // The kit failing: nothing without warn, the front window alone with it.
    for (int warn : {0, 1}) {
        SCOPED_TRACE(warn);
        kit_test_fail_call("api_boolean", 1);
        r = faces(n, warn);
        kit_test_fail_call("", 0);
        if (!warn) {
            EXPECT_EQ(r.p, nullptr);
            EXPECT_EQ(r.err, 1);
            EXPECT_EQ(r.nbf, 0);
        } else {
            verifie_mur(r, p.m, {p.face});
        }
    }
}

TEST_F(Walls, AnOpeningAlongNoFacePairIsLeftToTheKit)
{
    const Mur m{4000, 200, 2500, 2500};
    // Turned by 30 degrees about z: its normal along no pair of block faces.
    const Mur tourne{4000, 200, 2500, 2500, 0, 0.5236, {1500, -300, 0}};
    const int n = mur(m.coins(), {tourne.ouverture({0, 800, 900, 2100})});
    kit_test_fail_call("api_boolean", 1);
    Resultat r = faces(n, 1);
    kit_test_fail_call("", 0);
    EXPECT_EQ(r.nbf, 6);
    EXPECT_EQ(r.indBDD, std::vector<int32_t>{-(n + 1)});
    verifie_mur(r, m, {});
}

TEST_F(Walls, AThicknessThatDiffersAtTheEndsFails)
{
    // The back within tolC of parallel to the front, the thickness 0.3 more at the end.
    Mur m{4000, 200, 2500, 2500};
    m.t1 = 200.3;
    const int n = mur(m, {{1500, 2500, 900, 2100}});
    const Resultat r = faces(n);
    EXPECT_EQ(r.p, nullptr);
    EXPECT_EQ(r.err, 1);
    EXPECT_EQ(r.nbf, 0);
    EXPECT_EQ(r.pntsize, 0);
}

// The kit's facets of 3, 4 and 5 corners: records back to back, each walked from the last.
TEST_F(Walls, TheKitsFacetsLieBackToBackWhateverTheirCorners)
{
    const Pilier p;
    const int n = mur(p.m.coins(), {p.m.ouverture(p.face), p.bout()});
    // A unit cube: one face a pentagon (a corner on its edge), one as two triangles.
    script_acis.actif = true;
    script_acis.pts = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 0.5, 0, 0};
    script_acis.ind = {0, 3, 2, 1, 8,  // bottom, with corner 8 between 0 and 1
                       4, 5, 6, 7,     // top
                       0, 8, 1, 5, 4,  // front, the pentagon
                       1, 2, 6,   1, 6, 5,  // right as two triangles
                       2, 3, 7, 6,     // back
                       3, 0, 4, 7};    // left
    script_acis.tailles = {5, 4, 5, 3, 3, 4, 4};
    Resultat r = faces(n, 0);
    ASSERT_NE(r.p, nullptr);
    EXPECT_EQ(r.nbf, 7);
    ASSERT_TRUE(r.f.lisible);
    EXPECT_EQ(r.flux.size(), 2u * 7 + 2u * 28);
    EXPECT_EQ(aretes_orphelines(r.f, 1e-9), 0);
    EXPECT_NEAR(volume(r.f), 1.0, 1e-12);
    EXPECT_NEAR(aire(r.f), 6.0, 1e-12);
    // The quadrilaterals of the export cover the same: triangles repeat a corner, the
    // pentagons are fans.
    int nb = 0;
    double* q = nullptr;
    ASSERT_EQ(it_decompose_bloc_ouvertures(n, -1, &nb, &q), 0);
    ASSERT_EQ(nb, 4 * (2 + 1 + 2 + 1 + 1 + 1 + 1));
    Faces f;
    for (int k = 0; k < nb; k += 4) {
        std::vector<V3> c;
        for (int j = 0; j < 4; j++)
            c.push_back({q[3 * (k + j)], q[3 * (k + j) + 1], q[3 * (k + j) + 2]});
        f.poly.push_back(c);
    }
    freeC(q, unsigned(nb) * 3 * sizeof(double));
    EXPECT_NEAR(aire(f), 6.0, 1e-12);
    EXPECT_NEAR(volume(f), 1.0, 1e-12);
}

TEST_F(Walls, TheExportsQuadrilateralsCoverTheWall)
{
    const Mur m{4000, 200, 2500, 3000};
    const std::vector<Trou> ts = {{500, 1400, 0, 2100}, {2200, 3400, 900, 2000}};
    const int n = mur(m, ts);
    int nb = 0;
    double* q = nullptr;
    ASSERT_EQ(it_decompose_bloc_ouvertures(n, -1, &nb, &q), 0);
    ASSERT_GT(nb, 0);
    EXPECT_EQ(nb % 4, 0);
    Faces f;
    for (int k = 0; k < nb; k += 4) {
        std::vector<V3> c;
        for (int j = 0; j < 4; j++)
            c.push_back({q[3 * (k + j)], q[3 * (k + j) + 1], q[3 * (k + j) + 2]});
        f.poly.push_back(c);
    }
    freeC(q, unsigned(nb) * 3 * sizeof(double));
    EXPECT_NEAR(aire(f), m.aire(ts), 1e-9 * m.aire(ts));
    EXPECT_NEAR(volume(f), m.volume(ts), 1e-9 * m.volume(ts));
    EXPECT_EQ(faces_dans_trous(f, m, ts), 0);
    // Not a block: -2 and nothing handed out.
    const int e = aj_bdd_elt();
    e_type(1, e);
    e_exis(e);
    nb = 7;
    EXPECT_EQ(it_decompose_bloc_ouvertures(e, -1, &nb, &q), -2);
    EXPECT_EQ(nb, 0);
    EXPECT_EQ(q, nullptr);
}

// The wall of a piece read back with its two openings: the faces of its last block.
void relit_mur(Resultat* r)
{
    creation_liste_ouvertures();
    ASSERT_EQ(nbt_ouvertures, 2);
    int lu_bloc = -1;
    for (int e = 0; !fin_elt(e); ++e)
        if (valid_elt(e) && l_type(e) == 200)
            lu_bloc = e;
    ASSERT_GE(lu_bloc, 0);
    *r = faces(lu_bloc);
}

// A wall with a door and a window saved as a piece and read back into an emptied database has
// the same faces. With ZV_MUR_PIECE naming a directory, the piece is also left there as the
// program's recovery files and as MUR.PCE, to be looked at in the program.
TEST_F(Walls, AWallReadBackFromItsPieceFileHasTheSameFaces)
{
    const Mur m{4000, 200, 2500, 2500, 0, 0, {-2000, -100, 0}};
    const std::vector<Trou> ts = {{400, 1300, 0, 2100}, {2000, 3400, 900, 2000}};
    const int bloc = mur(m, ts);
    const Resultat avant = faces(bloc);
    verifie_mur(avant, m, ts);
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "MUR.ZOR", "MUR.SAT", ""), 1);
    if (const char* la = std::getenv("ZV_MUR_PIECE")) {
        // Without windows: the headless state has none, and the program shows it in its own.
        const int fenetres = istate[IS_NB_FENETRES];
        istate[IS_NB_FENETRES] = 0;
        ASSERT_EQ(ecrit_bdd_elt(la, "SAUV_BDD", "SAUV_ACI", ""), 1);
        ASSERT_EQ(ecrit_bdd_elt(la, "MUR.PCE", "MUR.SAT", ""), 1);
        istate[IS_NB_FENETRES] = fenetres;
    }
    desalloue_ouvertures();
    suppression_bdd();
    char lu[256] = "";
    ASSERT_EQ(lire_bdd_elt(dir_.c_str(), "MUR.ZOR", "MUR.SAT", lu), 1);
    Resultat apres;
    ASSERT_NO_FATAL_FAILURE(relit_mur(&apres));
    EXPECT_EQ(apres.flux, avant.flux);
    EXPECT_EQ(apres.pntsize, avant.pntsize);
    verifie_mur(apres, m, ts);
}

// The piece closed with its allocator and opened again, as between two tests: the tables of the
// former allocator are gone, emptying the piece (its undo path marks the planes in use) writes
// none of them, and the wall saved before reads back with the same faces.
TEST_F(Walls, AWallReadBackAfterThePieceIsOpenedAgainHasTheSameFaces)
{
    const Mur m{3000, 250, 2400, 2600, 0.05, 0.4, {300, -700, 0}};
    const std::vector<Trou> ts = {{300, 1100, 0, 2100}, {1600, 2600, 800, 1900}};
    const Resultat avant = faces(mur(m, ts));
    verifie_mur(avant, m, ts);
    const dwtest::fs::path garde = dir_.string() + "_garde";
    dwtest::fs::create_directories(garde);
    ASSERT_EQ(ecrit_bdd_elt(garde.c_str(), "MUR.ZOR", "MUR.SAT", ""), 1);
    ASSERT_GT(nbt_planocc, 0);
    TearDown();
    SetUp();
    EXPECT_EQ(tab_planocc, nullptr);
    EXPECT_EQ(nbt_planocc, 0);
    suppression_bdd();
    ASSERT_EQ(nbt_planocc, lit_max_pla());
    char lu[256] = "";
    ASSERT_EQ(lire_bdd_elt(garde.c_str(), "MUR.ZOR", "MUR.SAT", lu), 1);
    dwtest::fs::remove_all(garde);
    Resultat apres;
    ASSERT_NO_FATAL_FAILURE(relit_mur(&apres));
    EXPECT_EQ(apres.flux, avant.flux);
    verifie_mur(apres, m, ts);
}

// A wall on a turned work plane, its corners in that plane's coordinates: its faces come in
// the base plane's, on the planar path and on the solid kit's.
TEST_F(Walls, AWallOnAnotherPlaneHasItsFacesInTheBasePlane)
{
    aitest::plan_2_tourne();
    const Mur m{4000, 200, 2500, 2700, 0, 0.3, {500, 200, 0}};
    const std::vector<Trou> ts = {{500, 1400, 0, 2100}, {2200, 3400, 900, 2000}};
    auto dans_2 = [](std::array<V3, 8> c) {
        for (V3& p : c) {
            calcule_repere_3d(2, 1);
            proj_3d(1, p.data());
        }
        return c;
    };
    std::vector<std::array<V3, 8>> t;
    for (const Trou& h : ts)
        t.push_back(dans_2(m.ouverture(h)));
    const int n = mur(dans_2(m.coins()), t, nullptr, 2);
    verifie_mur(faces(n), m, ts);
    const Resultat s = faces(n, 0, 1, ajoute_ouverture_travers);
    ASSERT_NE(s.p, nullptr);
    EXPECT_EQ(aretes_orphelines(s.f, 1e-5), 0);
    EXPECT_NEAR(aire(s.f), m.aire(ts), 1e-6 * m.aire(ts));
    EXPECT_NEAR(volume(s.f), m.volume(ts), 1e-6 * m.volume(ts));
    EXPECT_EQ(coins_hors_du_mur(s.f, m), 0);
}

TEST_F(Walls, ReadingFailuresAndBadTables)
{
    // Not a block, or a group member out of range.
    const int e = aj_bdd_elt();
    e_type(1, e);
    e_exis(e);
    DBloc3d b{};
    EXPECT_EQ(lecture_bloc_seul(e, -1, &b), -1);
    TabDyn* te = init_tab_dyn();
    int err = 0;
    EXPECT_EQ(lecture_bloc_ouvertures(e, -1, te, &err), nullptr);
    EXPECT_EQ(err, 2);
    EXPECT_EQ(lecture_bloc_ouvertures(e, -1, nullptr, &err), nullptr);
    EXPECT_EQ(err, 1);
    // A table of another kind or without storage is refused.
    TabDyn* tf = init_tab_dyn();
    int nbf = 5, ps = 5;
    EXPECT_EQ(faces_bloc_ouvertures(te, tf, &nbf, &err, &ps, 1, 1), nullptr);
    te->id = -3;
    EXPECT_EQ(faces_bloc_ouvertures(te, tf, &nbf, &err, &ps, 1, 1), nullptr);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(nbf + ps, 0);
    EXPECT_EQ(libere_tab_dyn(tf), 0);
    EXPECT_EQ(libere_tab_dyn(te), 0);
}

// Every allocation of a run failing in turn: the caller's tables stay valid and, once freed,
// the tracked allocator is as it was.
TEST_F(Walls, AFailedAllocationLeavesTablesAndAllocatorAsTheyWere)
{
    const Mur m{4000, 200, 2500, 3000};
    const std::vector<Trou> ts = {{500, 1400, 0, 2100}, {2200, 3400, 900, 2000}};
    const int n = mur(m, ts);
    const batest::EtatAllocateur debut = batest::etat_allocateur();
    int echecs = 0;
    for (int k = 1; k < 200; k++) {
        SCOPED_TRACE(k);
        TabDyn* te = init_tab_dyn();
        TabDyn* tf = init_tab_dyn();
        int err = 0, nbf = 0, ps = 0;
        ASSERT_TRUE(lecture_bloc_ouvertures(n, -1, te, &err));
        echec_malloc = k;
        DPoint3d* p = faces_bloc_ouvertures(te, tf, &nbf, &err, &ps, 1, 1);
        const bool echec = echec_malloc == 0;
        echec_malloc = 0;
        if (p) {
            EXPECT_FALSE(echec);
            freeC(p, unsigned(ps));
        } else {
            EXPECT_TRUE(echec);
            // No face table (1), the cutter's own (3), or the faceter's (-1).
            EXPECT_TRUE(err == 1 || err == 3 || err == -1) << err;
            EXPECT_EQ(nbf, 0);
            EXPECT_EQ(tab_dyn_invalide(te), 0);
            echecs++;
        }
        libere_tab_dyn(tf);
        libere_tab_dyn(te);
        EXPECT_TRUE(batest::etat_allocateur() == debut);
        if (p)
            break;
    }
    EXPECT_GT(echecs, 0);
}

}  // namespace
