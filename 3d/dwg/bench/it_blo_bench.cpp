// The faces of 20 walls with their openings: the planar faceter against the solid kit's
// subtraction and faceting of the same walls (an opening far off and askew sends each wall
// there and cuts nothing). Each run checks every wall's area and volume: the planar faces
// against the walls' closed forms, the kit's against the planar ones.
#include "dw_ouv.h"

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_blo_mat.h"
#include "zvacis.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// piece() sets the walls on a grid of 5 columns, so 20 walls fill 4 rows.
constexpr int kMurs = 20;

using V3 = std::array<double, 3>;
V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

struct Trou { double x0, x1, z0, z1; };

// A straight wall turned about z: length L, thickness t, height h, openings through it.
struct Mur {
    double L, t, h, angle;
    V3 o;
    std::vector<Trou> trous;
    // In the wall's own axes x runs along the length, y through the thickness and z up. The point
    // is turned about z first and moved to o after: at a quarter turn, (L, 0, 0) lands on o + (0,
    // L, 0).
    V3 monde(double x, double y, double z) const
    {
        const double c = std::cos(angle), s = std::sin(angle);
        return {o[0] + c * x - s * y, o[1] + s * x + c * y, o[2] + z};
    }
    // Right only while the openings lie inside the face and do not overlap, which the slots of
    // piece() ensure.
    double region() const
    {
        double s = L * h;
        for (const Trou& k : trous)
            s -= (k.x1 - k.x0) * (k.z1 - k.z0);
        return s;
    }
    double volume() const { return t * region(); }
    // Two faces, plus the thickness swept along the outline. An opening that starts at the floor
    // takes its width from the base and gives it back at the lintel, so it adds just its two
    // jambs: for L 3000, h 2400 and a door 600 by 2100, 10800 becomes 10800 + 4200 = 15000.
    double aire() const
    {
        double p = 2 * (L + h);
        for (const Trou& k : trous)
            p += (k.z0 < 1e-9 ? 0 : 2 * (k.x1 - k.x0)) + 2 * (k.z1 - k.z0);
        return 2 * region() + t * p;
    }
};

int element(int type, const std::array<V3, 8>& c)
{
    const int n = aj_bdd_elt();
    e_type(type, n);
    e_exis(n);
    e_plan(1, n);
    auto* p = static_cast<double*>(mallocC(24 * sizeof(double)));
    for (int k = 0; k < 8; k++)
        for (int q = 0; q < 3; q++)
            p[3 * k + q] = c[size_t(k)][size_t(q)];
    return ecrit_specifiques_aretes_faces(p, n) == 0 ? n : -1;
}

int cree_mur(const Mur& m)
{
    // In both kinds of element the first four corners turn so that their normal points away from
    // the last four: the wall goes from its base to its top, an opening from the face y = 0 to the
    // face y = t.
    const int n = element(200, {m.monde(0, m.t, 0), m.monde(m.L, m.t, 0), m.monde(m.L, 0, 0), m.monde(0, 0, 0),
                                m.monde(0, m.t, m.h), m.monde(m.L, m.t, m.h), m.monde(m.L, 0, m.h), m.monde(0, 0, m.h)});
    for (const Trou& k : m.trous) {
        const int e = element(201, {m.monde(k.x0, 0, k.z0), m.monde(k.x1, 0, k.z0), m.monde(k.x1, 0, k.z1),
                                    m.monde(k.x0, 0, k.z1), m.monde(k.x0, m.t, k.z0), m.monde(k.x1, m.t, k.z0),
                                    m.monde(k.x1, m.t, k.z1), m.monde(k.x0, m.t, k.z1)});
        cre_his(e);
        all_tri_his(1, e);
        TRIPLET tr;
        init_triplet(&tr);
        tr.p0 = n;
        e_tri_his(0, tr, e);
    }
    return n;
}

// The far opening askew: the wall goes to the solid kit and keeps its shape.
void travers(TabDyn* te)
{
    // Room is made before te->mem is read, as growing the table may move it. Entry 0 must already
    // be there, since its indBDD is reused below.
    realloue_tab_dyn(te);
    auto* it = static_cast<DArchi3d*>(te->mem);
    DArchi3d& o = it[te->nbok];
    o = DArchi3d{};
    const V3 B{-90000, -90000, 100}, u{300, -300, 0}, v{0, 90, 300};
    V3 w = cross(u, v);
    const double l = std::sqrt(dot(w, w));
    // w has length 200 and runs against u x v, about (138, 138, -41), so the first face again
    // looks away from the second. The walls start from origins at zero or above and are at most
    // 8000 long, far from B.
    w = {-200 * w[0] / l, -200 * w[1] / l, -200 * w[2] / l};
    const V3 av[4] = {B, {B[0] + u[0], B[1] + u[1], B[2]}, {B[0] + u[0] + v[0], B[1] + u[1] + v[1], B[2] + v[2]},
                      {B[0] + v[0], B[1] + v[1], B[2] + v[2]}};
    for (int k = 0; k < 4; k++) {
        o.points[k] = DPoint3d{av[k][0], av[k][1], av[k][2]};
        o.points[k + 4] = DPoint3d{av[k][0] + w[0], av[k][1] + w[1], av[k][2] + w[2]};
    }
    o.ouverture.indBDD = it[0].bloc.indBDD;
    te->nbok++;
}

struct Mesure { double aire = 0, volume = 0; };

// The faces of block n as the display asks for them, measured; false when none came.
bool mesure(int n, bool solide, Mesure* r)
{
    TabDyn* te = init_tab_dyn();
    TabDyn* tf = init_tab_dyn();
    int err = 0, nbf = 0, ps = 0;
    bool ok = lecture_bloc_ouvertures(n, -1, te, &err) != nullptr;
    if (ok && solide)
        travers(te);
    DPoint3d* p = ok ? faces_bloc_ouvertures(te, tf, &nbf, &err, &ps, 0, 1) : nullptr;
    *r = Mesure{};
    if (p) {
        const auto* rec = static_cast<const int32_t*>(tf->mem);
        for (int i = 0, f = 0; f < nbf && i < tf->nbok;) {
            // A record that begins with 1 takes three integers and does not count towards nbf. Any
            // other holds its corner count c in the second integer, then c pairs whose first
            // member is a point index: 2 + 2c integers, 10 for a quadrilateral.
            if (rec[i] == 1) {
                i += 3;
                continue;
            }
            const int c = rec[i + 1];
            const DPoint3d& a = p[rec[i + 2]];
            const V3 q0{a.x, a.y, a.z};
            V3 nn{0, 0, 0};
            // A fan from the first corner. The signed cross products are summed before the length
            // is taken, so triangles that fold back over a concave outline cancel out.
            for (int k = 1; k + 1 < c; k++) {
                const DPoint3d &b = p[rec[i + 2 + 2 * k]], &d = p[rec[i + 4 + 2 * k]];
                const V3 q1{b.x, b.y, b.z}, q2{d.x, d.y, d.z};
                const V3 x = cross(sub(q1, q0), sub(q2, q0));
                nn = {nn[0] + x[0], nn[1] + x[1], nn[2] + x[2]};
                // Signed tetrahedra from the world origin: they add up to the volume only if the
                // faces close and all turn the same way, outwards for a positive sum.
                r->volume += dot(q0, cross(q1, q2)) / 6;
            }
            r->aire += std::sqrt(dot(nn, nn)) / 2;
            i += 2 + 2 * c;
            f++;
        }
        freeC(p, unsigned(ps));
    }
    libere_tab_dyn(tf);
    libere_tab_dyn(te);
    return p != nullptr;
}

// The three vectors run in step: index k is the same wall in each. pret turns true only after
// every planar measure has matched its closed form.
struct Piece {
    std::vector<Mur> murs;
    std::vector<int> blocs;
    std::vector<Mesure> planes;
    bool pret = false;
};

Piece& piece()
{
    static Piece p;
    if (p.pret)
        return p;
    const auto d = std::filesystem::temp_directory_path() / ("zvitblo" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the database is opened from that directory.
    std::ofstream(d / "INI_MBDD.MAX") << "MAXLOC 64000000\nMAXBOC 100\nMAXELT 60000\n";
    if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0 || ouvre_alloue_bdd(d.c_str()) != 0 ||
        alloue_init(nullptr) != 0 || ouvre_acis() != 0)
        return p;
    int genre = 0;
    initialise_etats(&genre, d.c_str());
    affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
    std::filesystem::remove_all(d);
    while (dernier_elt() < 11)
        aj_bdd_elt();
    // A fixed seed and draws taken in a fixed order (length, thickness, height, angle) give both
    // benchmarks the same walls.
    std::mt19937 g(2026);
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < kMurs; k++) {
        Mur m{3000 + 5000 * u(g), 150 + 200 * u(g), 2400 + 600 * u(g), 6.28 * u(g),
              {9000.0 * (k % 5), 9000.0 * (k / 5), 0}, {}};
        const int n = 2 + k % 4;
        for (int j = 0; j < n; j++) {
            // Each opening takes the middle 60% of its slot: with L 6000 and n 3 the slot is 2000
            // and the first opening runs from 400 to 1600. Every third one starts at the floor, to
            // exercise both cases of aire().
            const double pas = m.L / n, x0 = j * pas + 0.2 * pas, x1 = (j + 1) * pas - 0.2 * pas;
            const double z0 = j % 3 == 0 ? 0 : 800;
            m.trous.push_back({x0, x1, z0, m.h - 300});
        }
        p.murs.push_back(m);
        p.blocs.push_back(cree_mur(m));
    }
    // Made once all walls and openings exist, and before the first measure.
    creation_liste_ouvertures();
    for (size_t k = 0; k < p.murs.size(); k++) {
        Mesure r;
        if (!mesure(p.blocs[k], false, &r) || std::fabs(r.aire - p.murs[k].aire()) > 1e-9 * r.aire ||
            std::fabs(r.volume - p.murs[k].volume()) > 1e-9 * r.volume)
            return p;
        p.planes.push_back(r);
    }
    p.pret = true;
    return p;
}

void lance(benchmark::State& state, bool solide)
{
    // The set-up and its checks happen before the timed loop, so whichever benchmark runs first
    // does not count them.
    Piece& p = piece();
    if (!p.pret) {
        state.SkipWithError("no piece, or planar faces off their closed forms");
        return;
    }
    for (auto _ : state)
        for (size_t k = 0; k < p.blocs.size(); k++) {
            Mesure r;
            const Mesure& a = p.planes[k];
            // The looser bound, 1e-6 against the 1e-9 of the closed forms, applies to both
            // faceters here. The comparison is part of the timed work.
            if (!mesure(p.blocs[k], solide, &r) || std::fabs(r.aire - a.aire) > 1e-6 * a.aire ||
                std::fabs(r.volume - a.volume) > 1e-6 * a.volume) {
                state.SkipWithError("faces off the walls' area or volume");
                return;
            }
            benchmark::DoNotOptimize(r);
        }
    state.SetItemsProcessed(state.iterations() * int64_t(p.blocs.size()));
}

void BM_PlanarFaceter(benchmark::State& state) { lance(state, false); }
void BM_SolidKit(benchmark::State& state) { lance(state, true); }

}  // namespace

BENCHMARK(BM_SolidKit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanarFaceter)->Unit(benchmark::kMillisecond);
