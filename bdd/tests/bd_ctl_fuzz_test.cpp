// Bounded fuzzing of pieces that hold every curve kind and every patch kind: each mutated file is
// refused with the database left as it was, or read; every curve and patch then handed out passes
// checks written here, and is used as the commands use it (points, cuttings into polylines and
// arcs, the display record of surfaces, decomposition, iso-curves) without a fault.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ba_cal.h"
#include "ba_dra.h"
#include "bd_cou.h"
#include "bd_cpy.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_header.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_fuzz.h"
#include "bd_glo_bin.h"
#include "bd_par.h"
#include "bd_test.h"
#include "su_cal_f.h"
#include "zvco.h"
#include "zvsu.h"
#include "zvtest.h"

namespace {

using namespace bdtest;
using Clock = std::chrono::steady_clock;


// The checks of a record handed out, written from the record's rules, not from the database's.
// Finite, and within the modeller's range of coordinates (1e9).
bool finite_all(const double* v, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > 1e9) return false;
    return true;
}

bool sound_knots(const double* k, int n)
{
    if (n > 0 && !k) return false;
    for (int i = 0; i < n; i++)
        if (!std::isfinite(k[i]) || std::fabs(k[i]) > 1e9 || (i > 0 && k[i] < k[i - 1])) return false;
    return true;
}

bool sound_poles(const double* p, int n, int w) { return n >= 1 && p && finite_all(p, (size_t)n * w); }

bool sound_shape(int kind, int rat, int nbp, int deg, int nbn)
{
    if (kind < 1 || kind > 4 || (rat != 0 && rat != 1) || ((kind == 2 || kind == 4) && rat != 1)) return false;
    if (deg < 0 || deg > nbp - 1) return false;
    return kind <= 2 || (deg >= 1 && nbn == nbp + deg + 1);
}

::testing::AssertionResult sound(const COURBE& c)
{
    if (c.nbp == 0 && c.nbn == 0 && c.deg == 0) return ::testing::AssertionSuccess();
    if (!sound_shape(c.cas, c.rat, c.nbp, c.deg, c.nbn) || !sound_poles(c.adrpts, c.nbp, c.rat + 3) ||
        !sound_knots(c.adrnod, c.nbn) || c.nb < 0 || c.nb > 1000)
        return ::testing::AssertionFailure() << "curve kind " << c.cas << " rat " << c.rat << " nbp " << c.nbp
                                             << " deg " << c.deg << " nbn " << c.nbn;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sound(const CARREAU& c)
{
    auto bad = [&] {
        return ::testing::AssertionFailure() << "patch kind " << c.cas << " rat " << c.rat << " " << c.nbpu << " x "
                                             << c.nbpv << " deg " << c.degu << "/" << c.degv << " knots " << c.nbnu
                                             << "/" << c.nbnv;
    };
    if (c.rat != 0 && c.rat != 1) return bad();
    if (c.cas == 5) {
        const double* p = c.adrpts;
        const double* k = c.adrnou;
        for (int i = 0; i < 4; i++) {
            if (!sound_shape(c.casi[i], c.rat, c.nbpi[i], c.degi[i], c.nbni[i]) ||
                !sound_poles(p, c.nbpi[i], c.rat + 3) || !sound_knots(c.nbni[i] ? k : nullptr, c.nbni[i]))
                return bad();
            p += (size_t)c.nbpi[i] * (c.rat + 3);
            k += c.nbni[i];
        }
        return ::testing::AssertionSuccess();
    }
    if (c.cas >= 11 && c.cas <= 14)
        return c.rat == 0 && c.nbpu * c.nbpv >= 3 && finite_all(c.adrpts, 9) ? ::testing::AssertionSuccess() : bad();
    if (c.cas < 1 || c.cas > 4 || ((c.cas == 2 || c.cas == 4) && c.rat != 1) ||
        !sound_poles(c.adrpts, c.nbpu * c.nbpv, c.rat + 3))
        return bad();
    if (c.cas <= 2) return ::testing::AssertionSuccess();
    if (!sound_shape(c.cas, c.rat, c.nbpu, c.degu, c.nbnu) || !sound_shape(c.cas, c.rat, c.nbpv, c.degv, c.nbnv) ||
        !sound_knots(c.adrnou, c.nbnu) || !sound_knots(c.adrnov, c.nbnv))
        return bad();
    return ::testing::AssertionSuccess();
}

// A curve used as the commands use it: points, a polyline within a tolerance, a chain of arcs.
void use_curve(int e)
{
    COURBE c;
    if (!l_struct_courbe(&c, e)) return;
    ASSERT_TRUE(sound(c)) << "element " << e;
    double p[3];
    for (double t : {0.0, 0.37, 1.0}) pt_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, t, p);
    for (int mode : {1, 2}) {
        int n = 0;
        double* data = nullptr;
        int* dirs = nullptr;
        double dev = 0;
        if (decoupe_courbe(mode, c.nbp, c.deg, c.nbn, c.adrpts, c.adrnod, c.cas, 0.01, &n, &data, &dirs, &dev) != 0)
            continue;
        if (data) freeC(data, (unsigned)(n * (mode == 2 ? 9 : 3) * sizeof(double)));
        if (dirs) freeC(dirs, (unsigned)(n * sizeof(int)));
    }
}

// A surface used as the commands use it: its display record, then for each patch a point, the
// decomposition into Bezier patches and the iso-curves of both directions.
void use_surface(int e)
{
    SURF s;
    if (!l_struct_surface(&s, e)) return;
    int nbc = 0;
    int* nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pol = nullptr;
    if (decompose_surface_bdd_dra(-1, e, &nbc, &nbp, &pts, &pol) == 0 && nbc > 0) {
        int t = 0;
        for (int i = 0; i < nbc; i++) t += nbp[i];
        freeC(nbp, (unsigned)(nbc * sizeof(int)));
        freeC(pts, (unsigned)(t * 3 * sizeof(double)));
        freeC(pol, (unsigned)(t * sizeof(GRX_POINT_POLY)));
    }
    for (int i = 0; i < s.nbcv; i++)
        for (int j = 0; j < s.nbcu; j++) {
            CARREAU c;
            if (!l_carreau_surface(&c, i, j, e)) continue;
            ASSERT_TRUE(sound(c)) << "element " << e << " patch " << i << "," << j;
            double p[3];
            point_carreau(c, 0.5, 0.5, p);
            CARREAU** liste = nullptr;
            int nu = 0, nv = 0;
            if (decompose_surface(c, &liste, &nu, &nv) == 0 && liste) libere_liste_carreau(liste, nu, nv);
            for (int direction : {0, 1}) {
                double *poles = nullptr, *knots = nullptr;
                int np = 0, deg = 0, nk = 0, kind = 0;
                if (isoparam(c, direction, 0.5, 0.0, 1.0, 0.01, &poles, &np, &deg, &knots, &nk, &kind) != 0) continue;
                const int w = kind == 2 || kind == 4 ? 4 : 3;
                if (poles && np > 0) freeC(poles, (unsigned)(np * w * sizeof(double)));
                if (knots && nk > 0) freeC(knots, (unsigned)(nk * sizeof(double)));
            }
        }
}

TEST(RecordsFuzz, MutatedPiecesOfCurvesAndPatchesAreRefusedOrHandOutOnlySoundRecords)
{
    zvtest::TempDir dir;
    ASSERT_EQ(open_db(dir, "MAXLOC 8000000\nMAXELT 400\nMAXPRO 40\nMAXTRA 40\n"), 0);
    affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
    const int premier = dernier_elt() + 1;
    fill_piece();
    // Every element of the piece is used once before any mutation.
    for (int e = premier; e <= dernier_elt(); e++) {
        use_curve(e);
        use_surface(e);
    }
    GLOBALE h = current_version_header();
    ASSERT_EQ(ecrit_bdd_bin(dir.path().c_str(), "seed.bin", &h), 0);
    desalloue_stucture_globale(&h);
    const std::string seed = zvtest::read_file(dir.file("seed.bin"));
    ASSERT_GT(seed.size(), 100u);

    auto fresh = [&] {
        ferme_desalloue_bdd();
        ASSERT_EQ(ouvre_alloue_bdd(dir.path().c_str()), 0);
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
    };
    fresh();
    Snapshot base = snapshot();
    const std::string path = dir.file("m.bin").string();
    std::mt19937 rng(20261231);
    const auto end = Clock::now() + std::chrono::seconds(20);
    int runs = 0, refused = 0, read = 0;
    while ((Clock::now() < end || runs < 60) && runs < 100000) {
        std::string b = seed;
        for (int k = 1 + (int)(rng() % 3); k > 0; --k) mutate(b, rng);
        put(path, b);
        const auto t0 = Clock::now();
        const int premier_lu = dernier_elt() + 1;
        const int r = read_file_into_db(dir.path().string(), "m.bin");
        ASSERT_LT(Clock::now() - t0, std::chrono::seconds(10)) << "run " << runs;
        ++runs;
        if (r != 0) {
            ++refused;
            ASSERT_EQ(snapshot(), base) << "run " << runs << " code " << r;
            continue;
        }
        ++read;
        const auto t1 = Clock::now();
        for (int e = premier_lu; e <= dernier_elt(); e++) {
            if (!valid_elt(e)) continue;
            const int type = l_type(e);
            if (type >= 100 && type <= 103) use_curve(e);
            if (type >= 110 && type <= 125) use_surface(e);
            ASSERT_FALSE(HasFatalFailure()) << "run " << runs;
        }
        ASSERT_LT(Clock::now() - t1, std::chrono::seconds(10)) << "run " << runs;
        fresh();
        base = snapshot();
    }
    RecordProperty("runs", runs);
    RecordProperty("refused", refused);
    RecordProperty("read", read);
    EXPECT_GT(runs, 50);
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
    ferme_desalloue_bdd();
}

}  // namespace

namespace {

// The database's own save, as bytes: two equal saves are two equal databases.
std::string state_of_db(const zvtest::TempDir& dir)
{
    GLOBALE h = current_version_header();
    EXPECT_EQ(ecrit_bdd_bin(dir.path().c_str(), "state.bin", &h), 0);
    desalloue_stucture_globale(&h);
    return zvtest::read_file(dir.file("state.bin"));
}

// One damage of a stored record: the accessors refuse it in memory, and the reader of a piece
// holding it leaves that element out alone, saying its type: the database read is the one the
// undamaged piece gives with that element deleted, both compacted.
TEST(RecordsChecked, DamagedRecordsAreRefusedByTheAccessorsAndLeftOutByTheReader)
{
    auto header = [](int n) {
        GLOBALE* spe = nullptr;
        EXPECT_EQ(lit_spe_glb(&spe, n), 1);
        return spe;
    };
    auto ints = [&](int n) { return (int32_t*)header(n)->chp[0]; };
    auto patch = [&](int n) { return (GLOBALE*)header(n)->chp[1]; };
    const struct {
        const char* what;
        int element;  // from the first of the piece: 0..3 curves, 4.. surfaces, 12 the group
        std::function<void(int)> damage;
    } cases[] = {
        {"a rational flag of 64", 2, [&](int n) { ints(n)[1] = 64; }},
        {"a degree of 8388611 for 5 poles", 2, [&](int n) { ints(n)[4] = 8388611; }},
        {"a rational kind without weights", 0, [&](int n) { ints(n)[2] = 2; }},
        {"a NaN pole", 3, [&](int n) { ((double*)header(n)->chp[1])[5] = NAN; }},
        {"an infinite knot", 2, [&](int n) { ((double*)header(n)->chp[2])[8] = INFINITY; }},
        {"decreasing knots", 2, [&](int n) { ((double*)header(n)->chp[2])[4] = -1; }},
        {"a point count off its array", 1, [&](int n) { ints(n)[3] = 4; }},
        {"a NaN weight", 1, [&](int n) { ((double*)header(n)->chp[1])[7] = NAN; }},
        {"a patch grid off its array", 4, [&](int n) { ints(n)[1] = 3; }},
        {"a surface rational flag of 64", 7, [&](int n) { ints(n)[5] = 64; }},
        {"patch poles off their count", 6, [&](int n) { ((int32_t*)patch(n)->chp[0])[0] = 9; }},
        {"patch knots off their count", 6, [&](int n) { ((int32_t*)patch(n)->chp[0])[5] = 7; }},
        {"a patch degree of 8388611", 7, [&](int n) { ((int32_t*)patch(n)->chp[0])[3] = 8388611; }},
        {"a NaN patch pole", 4, [&](int n) { ((double*)patch(n)->chp[2])[3] = NAN; }},
        {"a limiting curve off its count", 6, [&](int n) { ((int32_t*)patch(n)->chp[5])[0] = 5; }},
        {"a Coons border of unknown kind", 8, [&](int n) { ((int32_t*)patch(n)->chp[0])[3] = 7; }},
        {"a sampling count of 2^31 - 1", 5, [&](int n) { ints(n)[2] = INT32_MAX; }},
        {"a damaged curve inside a group", 13, [&](int) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zvtest::TempDir dir;
        ASSERT_EQ(open_db(dir, "MAXLOC 8000000\nMAXELT 400\nMAXPRO 40\nMAXTRA 40\n"), 0);
        const int premier = dernier_elt() + 1;
        fill_piece();
        // The group: a copy of the NURBS curve as its one member.
        const int g = aj_bdd_elt();
        e_type(50, g);
        ASSERT_EQ(cre_grp(1, g), 1);
        ASSERT_EQ(e_eltgrp(0, premier + 3, g), 1);
        const int n = premier + c.element;
        const int type_avant = l_type(n);
        {
            GLOBALE h = current_version_header();
            ASSERT_EQ(ecrit_bdd_bin(dir.path().c_str(), "whole.bin", &h), 0);
            desalloue_stucture_globale(&h);
        }
        if (n == g) {
            GLOBALE* m = nullptr;
            ASSERT_EQ(l_eltgrp_glb(0, &m, g), 1);
            ((double*)((GLOBALE*)m->chp[ELT_SPE])->chp[1])[2] = NAN;
            COURBE k;
            EXPECT_EQ(l_struct_courbe_grp(&k, 0, g), 0);
        } else {
            c.damage(n);
            COURBE k;
            CARREAU p;
            SURF s;
            const int type = l_type(n);
            if (type < 110) {
                EXPECT_EQ(l_struct_courbe(&k, n), 0);
            } else {
                const bool tete = l_struct_surface(&s, n);
                EXPECT_FALSE(tete && l_carreau_surface(&p, 0, 0, n));
            }
        }
        GLOBALE h = current_version_header();
        ASSERT_EQ(ecrit_bdd_bin(dir.path().c_str(), "damaged.bin", &h), 0);
        desalloue_stucture_globale(&h);
        // A database of its own to read each piece into, after an element of its own; the file's
        // elements past the fixed ones follow it, element n of the piece becoming lu + n - 4.
        auto lit = [&](const char* nom, int* premier_lu) {
            ferme_desalloue_bdd();
            EXPECT_EQ(ouvre_alloue_bdd(dir.path().c_str()), 0);
            const int m = aj_bdd_elt();
            e_type(2, m);
            e_snom("KEPT", m);
            *premier_lu = dernier_elt() + 1;
            return read_file_into_db(dir.path().string(), nom);
        };
        int lu = 0;
        ASSERT_EQ(lit("whole.bin", &lu), 0);
        EXPECT_EQ(elts_ecartes_lecture(0, nullptr, nullptr), 0);
        const int relu = lu + n - NB_ELT_FIXES;
        ASSERT_EQ(l_type(relu), type_avant);
        ASSERT_EQ(sup_bdd_elt(relu), 1);
        compact_elt();
        const int dernier = dernier_elt(), total = total_elt();
        const std::string attendu = state_of_db(dir);
        ASSERT_EQ(lit("damaged.bin", &lu), 0);
        int32_t rang = -1, type = -1;
        ASSERT_EQ(elts_ecartes_lecture(0, &rang, &type), 1);
        EXPECT_EQ(type, type_avant);
        compact_elt();
        EXPECT_EQ(dernier_elt(), dernier);
        EXPECT_EQ(total_elt(), total);
        EXPECT_TRUE(state_of_db(dir) == attendu) << "the piece read without the damaged element";
        ferme_desalloue_bdd();
    }
}

}  // namespace

namespace {

// The writers keep the readers' bound: a curve or a patch with one value past 1e9 (a pole, a
// knot, a limiting curve's point) is refused and the database stays byte for byte as it was; at
// the bound, of either sign, it is stored, and the piece saved reads back with nothing left out.
TEST(RecordsChecked, TheWritersKeepTheReadersBound)
{
    const double past = std::nextafter(1e9, 2e9);
    const struct {
        const char* what;
        int kind;  // 3: a B-spline curve; 112: a trimmed B-spline patch
        int field; // 0 poles, 1 knots (u for a patch), 2 limiting curve
        double value;
        bool stored;
    } cases[] = {
        {"a pole at 1e9", 3, 0, 1e9, true},          {"a pole at -1e9", 3, 0, -1e9, true},
        {"a pole just past 1e9", 3, 0, past, false}, {"a pole at 1.5e9", 3, 0, 1.5e9, false},
        {"a pole at -1.5e9", 3, 0, -1.5e9, false},   {"a NaN pole", 3, 0, NAN, false},
        {"a last knot at 1e9", 3, 1, 1e9, true},     {"a last knot past 1e9", 3, 1, past, false},
        {"a patch pole at 1e9", 112, 0, 1e9, true},  {"a patch pole at 1000000001", 112, 0, 1000000001, false},
        {"a patch knot past 1e9", 112, 1, 1.5e9, false}, {"a limit point at -1e9", 112, 2, -1e9, true},
        {"a limit point past -1e9", 112, 2, -past, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zvtest::TempDir dir;
        ASSERT_EQ(open_db(dir, "MAXLOC 8000000\nMAXELT 400\nMAXPRO 40\nMAXTRA 40\n"), 0);
        fill_piece();
        const int n = c.kind == 3 ? NB_ELT_RESERVES + 2 : NB_ELT_RESERVES + 6;
        ASSERT_EQ(l_type(n), c.kind == 3 ? 102 : 112);
        const std::string avant = state_of_db(dir);
        const Snapshot s0 = snapshot();
        int r = 0;
        if (c.kind == 3) {
            std::vector<double> poles = {0, 0, 0, 1, 1, 0, 2, 0, 1, 3, 1, 0, 4, 0, 0};
            std::vector<double> noeuds = clamped(5, 3);
            if (c.field == 0) poles[7] = c.value;
            else for (size_t k = 5; k < noeuds.size(); ++k) noeuds[k] = c.value;
            COURBE k;
            init_courbe(&k);
            k.nb = 23, k.cas = 3, k.rat = 0, k.nbp = 5, k.deg = 3, k.nbn = (int)noeuds.size();
            k.adrpts = doubles(poles);
            k.adrnod = doubles(noeuds);
            r = e_struct_courbe(&k, n);
            if (!r) {
                freeC(k.adrpts, (unsigned)(poles.size() * sizeof(double)));
                freeC(k.adrnod, (unsigned)(noeuds.size() * sizeof(double)));
            }
        } else {
            CARREAU p;
            init_carreau(&p);
            pole_net(p, 4, 5, 3, false, true);
            if (c.field == 0) p.adrpts[4] = c.value;
            if (c.field == 1) for (int k = 4; k < p.nbnu; ++k) p.adrnou[k] = c.value;
            p.nbcl = 1;
            p.adrnbp = (int32_t*)mallocC(sizeof(int32_t));
            p.adrlim = (double**)mallocC(sizeof(double*));
            p.adrnbp[0] = 4;
            p.adrlim[0] = doubles({0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.1, 0.1});
            if (c.field == 2) p.adrlim[0][3] = c.value;
            r = e_carreau_surface(&p, 0, 0, n);
            if (!r) {
                freeC(p.adrpts, 4 * 5 * 3 * sizeof(double));
                freeC(p.adrnou, (unsigned)p.nbnu * sizeof(double));
                freeC(p.adrnov, (unsigned)p.nbnv * sizeof(double));
                freeC(p.adrlim[0], 8 * sizeof(double));
                freeC(p.adrlim, sizeof(double*));
                freeC(p.adrnbp, sizeof(int32_t));
            }
        }
        EXPECT_EQ(r, c.stored ? 1 : 0);
        if (!c.stored) {
            EXPECT_EQ(snapshot(), s0);
            EXPECT_TRUE(state_of_db(dir) == avant) << "a refused write changed the database";
            ferme_desalloue_bdd();
            continue;
        }
        GLOBALE h = current_version_header();
        ASSERT_EQ(ecrit_bdd_bin(dir.path().c_str(), "bound.bin", &h), 0);
        desalloue_stucture_globale(&h);
        const std::string ecrit = state_of_db(dir);
        ferme_desalloue_bdd();
        ASSERT_EQ(ouvre_alloue_bdd(dir.path().c_str()), 0);
        EXPECT_EQ(read_file_into_db(dir.path().string(), "bound.bin"), 0);
        EXPECT_EQ(elts_ecartes_lecture(0, nullptr, nullptr), 0);
        EXPECT_TRUE(state_of_db(dir) == ecrit) << "the piece read back is the one saved";
        ferme_desalloue_bdd();
    }
}

// How a piece file is read: its element records one after the other, or side by side on
// `fils` threads from buffers of `fenetre` bytes (many threads on small shares).
struct Lecture {
    const char* nom;
    bool paralleles;
    int fils;
    size_t fenetre;
};

// What a read gave: its code, the records set aside and the database's own save; whether a
// failed read left the tables and the allocator as they were.
struct Lu {
    int r = 0;
    std::vector<std::pair<int32_t, int32_t>> ecartes;
    std::string etat;
    bool rendu = true;
};

// Reads piece `nom` of `dir`, read as `l` says, into a fresh database holding one element of
// its own.
Lu lit_comme(const zvtest::TempDir& dir, const char* nom, const Lecture& l)
{
    ferme_desalloue_bdd();
    EXPECT_EQ(ouvre_alloue_bdd(dir.path().c_str()), 0);
    const int m = aj_bdd_elt();
    e_type(2, m);
    e_snom("KEPT", m);
    int32_t seuil = l.paralleles ? 1 : INT32_MAX, par = l.paralleles ? 1 : 16384;
    size_t fenetre = l.fenetre;
    int fils = l.fils;
    regle_lecture_paralleles_bdd(&seuil, &fenetre);
    regle_parts_bdd(&fils, &par);
    Lu lu;
    const Snapshot avant = snapshot();
    lu.r = read_file_into_db(dir.path().string(), nom);
    lu.rendu = lu.r == 0 || snapshot() == avant;
    regle_lecture_paralleles_bdd(&seuil, &fenetre);
    regle_parts_bdd(&fils, &par);
    for (int i = 0; i < elts_ecartes_lecture(0, nullptr, nullptr); ++i) {
        int32_t rang = 0, type = 0;
        elts_ecartes_lecture(i, &rang, &type);
        lu.ecartes.emplace_back(rang, type);
    }
    lu.etat = state_of_db(dir);
    return lu;
}

// Element records read side by side give the database read one record after the other: the
// same code, records set aside and save (a failed read giving back all it took), for a piece of every curve and patch kind,
// groups, deleted elements, damaged curves, records holding the bytes of records, blocks larger than the buffer and than the room the
// records share, whole and damaged anywhere (cut, or bytes changed).
TEST(RecordsReadSideBySide, GiveTheDatabaseOfARecordAfterTheOther)
{
    zvtest::TempDir dir;
    ASSERT_EQ(open_db(dir, "MAXLOC 64000000\nMAXELT 20000\nMAXPRO 40\nMAXTRA 40\n"), 0);
    std::mt19937 rng(20270104);
    std::vector<int> courbes, segments;
    for (int tour = 0; tour < 120; ++tour) {
        const int premier = dernier_elt() + 1;
        fill_piece();
        for (int k = 0; k < 4; ++k) courbes.push_back(premier + k);
        const int g = aj_bdd_elt();
        e_type(50, g);
        ASSERT_EQ(cre_grp(1, g), 1);
        ASSERT_EQ(e_eltgrp(0, premier + (int)(rng() % 4), g), 1);
        for (int k = 0; k < 20; ++k) {
            const int n = aj_bdd_elt();
            e_type(2, n);
            double p[6] = {tour * 1.0, k * 2.0, 0.5, k + 10.0, tour - 3.0, 1.25};
            e_tabfca(3, 2, p, n);
            // Reals of any length; now and then more than the buffer, once more than the room.
            const int32_t nb = k == 7 && tour % 30 == 0 ? 20000 : tour == 60 && k == 3 ? 150000 : (int32_t)(rng() % 40);
            if (nb > 0) {
                GLOBALE* e = glo_elt(n);
                desalloue_champs_globale(e->nbe[ELT_REE], GLO_REEL8, e->chp[ELT_REE]);
                ASSERT_TRUE(alloue_champs_globale(nb, GLO_REEL8, &e->chp[ELT_REE]));
                e->nbe[ELT_REE] = nb;
                for (int32_t i = 0; i < nb; ++i) reinterpret_cast<double*>(e->chp[ELT_REE])[i] = i * 0.25 - k;
            }
            if (k % 9 == 4) sup_bdd_elt(n);
            else if (nb < 40) segments.push_back(n);
        }
    }
    auto ecrit = [&](const char* nom) {
        GLOBALE h = current_version_header();
        ASSERT_EQ(ecrit_bdd_bin(dir.path().c_str(), nom, &h), 0);
        desalloue_stucture_globale(&h);
    };
    // Records holding the bytes of other records: a share starting in them finds blocks there.
    ecrit("seed.bin");
    const std::string graine = zvtest::read_file(dir.file("seed.bin"));
    for (int k = 0; k < 150; ++k) {
        GLOBALE* e = glo_elt(segments[rng() % segments.size()]);
        const int32_t nb = 512;
        desalloue_champs_globale(e->nbe[ELT_REE], GLO_REEL8, e->chp[ELT_REE]);
        ASSERT_TRUE(alloue_champs_globale(nb, GLO_REEL8, &e->chp[ELT_REE]));
        e->nbe[ELT_REE] = nb;
        std::memcpy(e->chp[ELT_REE], graine.data() + 4096 + rng() % (graine.size() - 16384), 8 * (size_t)nb);
    }
    ecrit("whole.bin");
    // Some curves damaged: each is set aside alone.
    for (int k = 0; k < 12; ++k)
        reinterpret_cast<int32_t*>(reinterpret_cast<GLOBALE*>(glo_elt(courbes[rng() % courbes.size()])->chp[ELT_SPE])
                                       ->chp[0])[1] = 64;
    ecrit("damaged.bin");
    const std::string entier = zvtest::read_file(dir.file("whole.bin"));
    ASSERT_GT(entier.size(), (size_t)2 << 20);

    const Lecture lectures[] = {
        {"one after the other", false, 8, (size_t)4 << 20},
        {"on 8 threads, 64 KB buffers", true, 8, 65536},
        {"on 3 threads, 1 MB buffers", true, 3, (size_t)1 << 20},
        {"on one thread", true, 1, (size_t)4 << 20},
    };
    auto compare = [&](const char* nom) {
        const Lu attendu = lit_comme(dir, nom, lectures[0]);
        for (size_t i = 1; i < std::size(lectures); ++i) {
            SCOPED_TRACE(lectures[i].nom);
            const Lu lu = lit_comme(dir, nom, lectures[i]);
            EXPECT_EQ(lu.r, attendu.r);
            EXPECT_EQ(lu.ecartes, attendu.ecartes);
            EXPECT_TRUE(lu.etat == attendu.etat) << "the databases read differ";
            EXPECT_TRUE(lu.rendu) << "a failed read kept memory or slots";
        }
        EXPECT_TRUE(attendu.rendu);
        return attendu;
    };
    {
        SCOPED_TRACE("whole");
        const Lu lu = compare("whole.bin");
        EXPECT_EQ(lu.r, 0);
        EXPECT_TRUE(lu.ecartes.empty());
    }
    {
        SCOPED_TRACE("damaged curves");
        const Lu lu = compare("damaged.bin");
        EXPECT_EQ(lu.r, 0);
        EXPECT_FALSE(lu.ecartes.empty());
    }
    // Cut at buffer and share bounds and elsewhere, and changed bytes.
    std::vector<size_t> coupes = {entier.size() - 1, entier.size() / 2};
    for (size_t b = 65536; b < entier.size(); b += 65536 * 7)
        for (size_t d : {(size_t)0, (size_t)1, (size_t)8193}) coupes.push_back(b - d);
    for (int k = 0; k < 6; ++k) coupes.push_back(rng() % entier.size());
    for (size_t c : coupes) {
        SCOPED_TRACE("cut at " + std::to_string(c));
        put(dir.file("cut.bin").string(), entier.substr(0, c));
        EXPECT_NE(compare("cut.bin").r, 0);
    }
    for (int k = 0; k < 16; ++k) {
        std::string b = entier;
        mutate(b, rng);
        SCOPED_TRACE("changed " + std::to_string(k));
        put(dir.file("changed.bin").string(), b);
        compare("changed.bin");
    }
    ferme_desalloue_bdd();
}

}  // namespace
