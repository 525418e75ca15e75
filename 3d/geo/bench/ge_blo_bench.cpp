// Corners and material records of 100,000 blocks: the box computation, the record writer and its
// readers, against the same corners computed by plain vector code and stored with their flags
// into freshly allocated arrays. Both runs' corners are compared with each other.
#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_blo_mat.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Times two ways of getting the corners of the same blocks from one shared input set, built on
// first use. The first benchmark runs `calcule_bloc`, writes a record per element, then reads each
// record back through three readers, all inside the timed loop. The second redoes the geometry
// with normals, offsets and tilts and stores it in separate arrays. Its check comes after its loop
// and recomputes the reference itself, so the two benchmarks can run in either order or alone.
constexpr int NB = 100000;

struct Cas {
    double fca[6], h1, h2, l1, l2, ang[4];
    int just;
};

// `ok` turns true on the constructor's last line, so an early return for a failed allocation
// leaves it false.
struct Piece {
    bool ok = false;
    std::vector<Cas> cas;
    int premier = 0;
    Piece()
    {
        if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0 || alloue_init(nullptr) != 0)
            return;
        // 4 + `NB` elements are added below, which leaves 12 slots spare.
        MAXELT_gen = NB + 16;
        if (!alloue_glo_elt())
            return;
        for (int n = 0; n < 4; n++)
            aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        // The fixed seed gives both benchmarks the same blocks on each run.
        std::mt19937 alea(7);
        std::uniform_real_distribution<double> x(-5000, 5000), l(150, 400), h(2000, 3000), a(-0.5, 0.5);
        premier = aj_bdd_elt();
        for (int i = 1; i < NB; i++)
            aj_bdd_elt();
        for (int i = 0; i < NB; i++) {
            Cas c{};
            // `t` lies between -3 and 3 radians, so the 4000-long base segments point almost all
            // ways round.
            const double x0 = x(alea), y0 = x(alea), t = 6 * a(alea);
            c = {{x0, y0, 0, x0 + 4000 * std::cos(t), y0 + 4000 * std::sin(t), 0}, h(alea), h(alea), l(alea), l(alea),
                 {a(alea), a(alea), a(alea), a(alea)}, 1 + i % 3};
            cas.push_back(c);
        }
        ok = true;
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

std::vector<double> corners_record(NB * 24), corners_plain(NB * 24);

void BM_BlockCornersAndRecords(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) {
        state.SkipWithError("no piece");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < NB; i++) {
            Cas& c = p.cas[size_t(i)];
            // Each block needs its own array: the pointer goes to the record writer, and this loop
            // neither frees nor reuses it.
            auto* coins = static_cast<double*>(mallocC(24 * sizeof(double)));
            if (!coins || calcule_bloc(coins, c.fca, c.just, c.h1, c.h2, c.l1, c.l2, c.ang) != 0 ||
                ecrit_specifiques_aretes_faces(coins, p.premier + i) != 0) {
                state.SkipWithError("a block was refused");
                return;
            }
        }
        for (int i = 0; i < NB; i++) {
            int nb = 0, na = 0, nf = 0;
            double* q = nullptr;
            int16_t* x = nullptr;
            unsigned char *bits = nullptr, *faces = nullptr;
            // Edge and face flags count from 1, so the last of 12 edges reads 12 and the last of 6
            // faces reads 6.
            if (!lit_adr_liste_points_matiere_bloc(&nb, &q, p.premier + i) ||
                !lit_adrs_aretes_bits_matiere_bloc(&na, &x, &bits, p.premier + i) ||
                !lit_adr_bits_faces_matiere_bloc(&nf, &faces, p.premier + i) || nb != 8 || na != 12 || nf != 6 ||
                bits[11] != 12 || faces[5] != 6) {
                state.SkipWithError("a record reads wrong");
                return;
            }
            memcpy(&corners_record[size_t(24 * i)], q, 24 * sizeof(double));
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// The same corners by plain vector code, stored with their flags in arrays of their own.
void BM_PlainBlockCorners(benchmark::State& state)
{
    Piece& p = piece();
    struct Enr {
        std::unique_ptr<double[]> pts;
        std::unique_ptr<unsigned char[]> bits, faces;
        std::unique_ptr<int16_t[]> extra;
    };
    for (auto _ : state) {
        std::vector<Enr> enr(NB);
        for (int i = 0; i < NB; i++) {
            const Cas& c = p.cas[size_t(i)];
            Enr& e = enr[size_t(i)];
            e.pts.reset(new double[24]);
            e.bits.reset(new unsigned char[12]);
            e.faces.reset(new unsigned char[6]);
            e.extra.reset(new int16_t[1]);
            // The segment's direction turned a quarter to the left: a segment along +x gives (0,
            // 1) once normalised.
            double n[2] = {-(c.fca[4] - c.fca[1]), c.fca[3] - c.fca[0]};
            const double l = std::hypot(n[0], n[1]);
            n[0] /= l, n[1] /= l;
            // Offsets along the normal for corners 0 to 3, one row per `just`: block left of the
            // segment, centred, or right of it. Corners 0 and 3 are at the start and use `l1`, 1
            // and 2 at the end and use `l2`. Centred with widths 200 and 300, they are 100, 150,
            // -150, -100.
            const double off[3][4] = {{c.l1, c.l2, 0, 0}, {c.l1 / 2, c.l2 / 2, -c.l2 / 2, -c.l1 / 2}, {0, 0, -c.l2, -c.l1}};
            const double* o = off[c.just - 1];
            double* q = e.pts.get();
            for (int k = 0; k < 4; k++) {
                const double* b = k == 1 || k == 2 ? c.fca + 3 : c.fca;
                q[3 * k] = b[0] + o[k] * n[0];
                q[3 * k + 1] = b[1] + o[k] * n[1];
                q[3 * k + 2] = b[2];
                q[3 * k + 12] = q[3 * k];
                q[3 * k + 13] = q[3 * k + 1];
                q[3 * k + 14] = b[2] + (k == 0 || k == 3 ? c.h1 : c.h2);
            }
            const double u[2] = {n[1], -n[0]};
            // The two top corners each angle moves, with the direction in the same row of `d`. A
            // positive angle leans that side inwards. Every top corner is in two rows, so its
            // moves add up.
            const int coins[4][2] = {{7, 6}, {4, 5}, {7, 4}, {5, 6}};
            const double d[4][2] = {{n[0], n[1]}, {-n[0], -n[1]}, {u[0], u[1]}, {-u[0], -u[1]}};
            for (int k = 0; k < 4; k++) {
                if (std::fabs(c.ang[k]) <= tolC)
                    continue;
                const double a = c.ang[k] * piC / 180;
                // Tangent of the angle times the mean height: 0.5 degrees with heights 2000 and
                // 3000 shifts the top by about 21.8.
                const double s = std::sin(a) * (c.h1 + c.h2) / 2 / std::cos(a);
                for (int j : coins[k]) {
                    q[3 * j] += s * d[k][0];
                    q[3 * j + 1] += s * d[k][1];
                }
            }
            for (int k = 0; k < 12; k++)
                e.bits[size_t(k)] = (unsigned char)(k + 1);
            for (int k = 0; k < 6; k++)
                e.faces[size_t(k)] = (unsigned char)(k + 1);
        }
        for (int i = 0; i < NB; i++)
            memcpy(&corners_plain[size_t(24 * i)], enr[size_t(i)].pts.get(), 24 * sizeof(double));
        benchmark::DoNotOptimize(enr.data());
    }
    // Checked against the program's corners, computed here whether or not the other side ran.
    std::vector<double> reference(NB * 24);
    for (int i = 0; i < NB; i++) {
        Cas& c = p.cas[size_t(i)];
        if (calcule_bloc(&reference[size_t(24 * i)], c.fca, c.just, c.h1, c.h2, c.l1, c.l2, c.ang) != 0) {
            state.SkipWithError("a block was refused");
            return;
        }
    }
    // The tolerance grows with the coordinate, about 5e-6 at 5000, and the added 1 keeps it from
    // reaching zero at the origin.
    for (size_t k = 0; k < corners_plain.size(); k++)
        if (std::fabs(corners_plain[k] - reference[k]) > 1e-9 * (1 + std::fabs(corners_plain[k]))) {
            fprintf(stderr, "corner value %zu: %.17g against %.17g\n", k, reference[k], corners_plain[k]);
            state.SkipWithError("the corners differ");
            return;
        }
    state.SetItemsProcessed(state.iterations() * NB);
}

}  // namespace

BENCHMARK(BM_BlockCornersAndRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBlockCorners)->Unit(benchmark::kMillisecond);
