// Curve, surface and patch records, the small element records, display states and the
// environment, on a real database opened in a temporary directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "bd_test.h"
#include "bdd.h"
#include "zvtest.h"

namespace {

using namespace bdtest;

// The block comes from mallocC because the records that take it over release it with the same
// allocator, which is told the size of each block. A caller that keeps the block must free it with
// exactly v.size() * 8 bytes.
double* doubles(std::initializer_list<double> v)
{
    double* p = (double*)mallocC((unsigned int)(v.size() * sizeof(double)));
    std::copy(v.begin(), v.end(), p);
    return p;
}

// Fills the block with first, first + 1, and so on, so a test can tell from a value which entry it
// read: doubles_n(8, 10.0) holds 10 to 17. Ownership works as for doubles().
double* doubles_n(int n, double first)
{
    double* p = (double*)mallocC((unsigned int)(n * sizeof(double)));
    for (int k = 0; k < n; k++)
        p[k] = first + k;
    return p;
}

// n clamped knots of a curve of degree deg: deg + 1 zeros, then 1, 2, ... up to deg + 1 equal ends.
void clamped_knots(double* k, int n, int deg)
{
    // With n = 8 and deg = 3 the knots are 0 0 0 0 1 1 1 1. With n = 10 and deg = 3 they are 0 0 0
    // 0 1 2 3 3 3 3. n must be at least 2 * (deg + 1), or the leading zeros run into the closing
    // group.
    for (int i = 0; i < n; i++)
        k[i] = i <= deg ? 0.0 : i >= n - deg - 1 ? double(n - 2 * deg - 1) : double(i - deg);
}

// Same contract as doubles(), with 4-byte entries; used for the integer arrays of polyhedra.
int32_t* ints(std::initializer_list<int32_t> v)
{
    int32_t* p = (int32_t*)mallocC((unsigned int)(v.size() * sizeof(int32_t)));
    std::copy(v.begin(), v.end(), p);
    return p;
}

// A block freed twice or with a wrong size aborts, in every build.
class Records : public CheckedDb {
protected:
    // These lines set the table sizes for the whole fixture. RecordsShort replaces them with
    // smaller ones.
    void SetUp() override { open("MAXLOC 4000000\nMAXBOC 100\nMAXELT 2000\nMAXTRA 50\nMAXTAM 50\n"); }
};

// ---------------------------------------------------------------------------------------------
// Curves

TEST_F(Records, FreshRecordsHaveTheirInitialValues)
{
    COURBE c;
    // The record is filled with a non-zero pattern first, so a field that init_courbe left alone
    // would show up in the checks below.
    std::memset(&c, 0x5a, sizeof c);
    EXPECT_EQ(init_courbe(&c), 0);
    EXPECT_EQ(c.nb, 20);
    EXPECT_EQ(c.rat + c.cas + c.nbp + c.deg + c.nbn, 0);
    EXPECT_EQ(c.adrpts, nullptr);
    EXPECT_EQ(c.adrnod, nullptr);

    CARREAU p;
    std::memset(&p, 0x5a, sizeof p);
    EXPECT_EQ(init_carreau(&p), 0);
    EXPECT_EQ(p.nb, 20);
    EXPECT_EQ(p.nbu, 4);
    EXPECT_EQ(p.nbv, 4);
    EXPECT_EQ(p.nbpu + p.nbpv + p.nbcl + p.nbnu + p.nbnv + p.casi[3] + p.degi[0], 0);
    for (int k = 0; k < 3; k++) {
        // The box starts inverted, with its minimum above its maximum, so the first point compared
        // against it replaces both ends.
        EXPECT_EQ(p.mincar[k], 9999999999.9);
        EXPECT_EQ(p.maxcar[k], -9999999999.9);
    }
    EXPECT_EQ(p.adrpts, nullptr);
    EXPECT_EQ(p.adrlim, nullptr);

    SURF s;
    std::memset(&s, 0x5a, sizeof s);
    EXPECT_EQ(init_surface(&s), 0);
    EXPECT_EQ(s.nbcu + s.nbcv + s.rat + s.cas + s.nb + s.nbu + s.nbv, 0);
}

TEST_F(Records, ArrayHelpersSizeByCountsAndRefuseEmptyRequests)
{
    // Tests of ownership compare the allocator's byte count with this starting value. Equality at
    // the end means that nothing leaked on the way.
    int64_t before = bytes_in_use();
    double* p = nullptr;
    // A count of zero returns 0 and allocates nothing; the byte count at the end of the test would
    // show a stray block.
    EXPECT_EQ(alloue_adnod_cou(0, &p), 0);
    EXPECT_EQ(alloue_adnod_car(0, &p), 0);
    EXPECT_EQ(alloue_adpts_cou(0, 1, &p), 0);
    ASSERT_EQ(alloue_adpts_cou(5, 1, &p), 1);
    // A rational point takes four doubles and a polynomial one takes three, hence (rat + 3)
    // doubles per point. Five rational points need 5 * 4 * 8 = 160 bytes.
    EXPECT_EQ(bytes_in_use() - before, 5 * 4 * 8);
    EXPECT_EQ(desalloue_adpts_cou(5, 1, p), 1);
    // The patch version takes both pole counts before the rational flag: 3 * 2 poles of 3 doubles
    // make 144 bytes.
    ASSERT_EQ(alloue_adpts_car(3, 2, 0, &p), 1);
    EXPECT_EQ(bytes_in_use() - before, 3 * 2 * 3 * 8);
    EXPECT_EQ(desalloue_adpts_car(3, 2, 0, p), 1);
    // Releasing nothing counts as success, whereas allocating nothing returns 0. Cleanup code can
    // therefore pass a null array with a zero count.
    EXPECT_EQ(desalloue_adpts_car(0, 2, 0, nullptr), 1);
    EXPECT_EQ(desalloue_adnod_cou(0, nullptr), 1);
    EXPECT_EQ(bytes_in_use(), before);
}

TEST_F(Records, CurvesAreStoredByAddressAndReadBack)
{
    struct Case {
        const char* name;
        int rat, cas, nbp, deg, nbn;
    };
    // Where knots are present their number is nbp + deg + 1, so 4 + 3 + 1 = 8 for the first case
    // and 5 + 3 + 1 = 9 for the last. The middle case has none and must read back a null knot
    // array.
    const Case cases[] = {
        {"polynomial with knots", 0, 3, 4, 3, 8},
        {"without knot vector", 0, 1, 3, 2, 0},
        {"rational", 1, 4, 5, 3, 9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        int n = element();
        COURBE c;
        init_courbe(&c);
        c.nb = 50;
        c.rat = k.rat;
        c.cas = k.cas;
        c.nbp = k.nbp;
        c.deg = k.deg;
        c.nbn = k.nbn;
        ASSERT_EQ(alloue_adpts_cou(c.nbp, c.rat, &c.adrpts), 1);
        // The array holds (rat + 3) * nbp doubles, and each value is half its index, so a shifted
        // or shortened read gives a wrong number.
        for (int v = 0; v < (c.rat + 3) * c.nbp; v++)
            c.adrpts[v] = v * 0.5;
        if (c.nbn) {
            ASSERT_EQ(alloue_adnod_cou(c.nbn, &c.adrnod), 1);
            clamped_knots(c.adrnod, c.nbn, c.deg);
        }
        ASSERT_EQ(cre_cou(n), 1);
        EXPECT_EQ(tes_cou(n), 1);
        // On success the element takes over the arrays themselves, not copies of them. From here
        // on the test must not free c.adrpts or c.adrnod.
        ASSERT_EQ(e_struct_courbe(&c, n), 1);

        int type = 0;
        int32_t nb = 0;
        void* adr = nullptr;
        // Entry 1 of the special sub-record holds the points, counted in doubles and not in
        // points: 12, 9 and 20 for the three cases.
        ASSERT_EQ(l_tout_adrspe(1, 1, &type, &nb, &adr, n), 1);
        EXPECT_EQ(type, GLO_REEL8);
        EXPECT_EQ(nb, (k.rat + 3) * k.nbp);

        COURBE r;
        ASSERT_EQ(l_struct_courbe(&r, n), 1);
        EXPECT_EQ(r.nb, 50);
        EXPECT_EQ(r.rat, k.rat);
        EXPECT_EQ(r.cas, k.cas);
        EXPECT_EQ(r.nbp, k.nbp);
        EXPECT_EQ(r.deg, k.deg);
        EXPECT_EQ(r.nbn, k.nbn);
        EXPECT_EQ(r.adrpts, c.adrpts);
        EXPECT_EQ(r.adrnod, c.adrnod);
        if (!k.nbn) {
            EXPECT_EQ(r.adrnod, nullptr);
        }
        // The last double is checked through the address read back. For the rational case that is
        // index 19, holding 9.5.
        EXPECT_EQ(r.adrpts[(k.rat + 3) * k.nbp - 1], ((k.rat + 3) * k.nbp - 1) * 0.5);
    }
}

TEST_F(Records, CurveWritesAndReadsRefuseWhatTheElementDoesNotHold)
{
    int n = element();
    COURBE c;
    init_courbe(&c);
    // cre_cou has not run yet, so the element has nowhere to put a curve. A write does not create
    // the sub-record by itself.
    EXPECT_EQ(e_struct_courbe(&c, n), 0);  // no special sub-record
    EXPECT_EQ(l_struct_courbe(&c, n), 0);
    // The refused read leaves c with its initial count of 20, so c can be filled in below without
    // another init_courbe.
    EXPECT_EQ(c.nb, 20);
    ASSERT_EQ(cre_cou(n), 1);
    EXPECT_EQ(l_struct_courbe(&c, n), 0);  // created, nothing stored yet
    // The index just past the last element is refused by both the write and the read.
    EXPECT_EQ(e_struct_courbe(&c, dernier_elt() + 1), 0);
    EXPECT_EQ(l_struct_courbe(&c, dernier_elt() + 1), 0);

    // A point count that does not agree with the stored doubles fails the read.
    c.rat = 1;
    c.cas = 2;
    c.nbp = 5;
    c.deg = 4;
    ASSERT_EQ(alloue_adpts_cou(5, 1, &c.adrpts), 1);
    std::fill(c.adrpts, c.adrpts + 20, 1.0);
    ASSERT_EQ(e_struct_courbe(&c, n), 1);
    GLOBALE* spe = nullptr;
    ASSERT_EQ(lit_spe_glb(&spe, n), 1);
    // The stored count is altered directly. A rational curve of 5 points needs 4 * 5 = 20 doubles,
    // so 21 contradicts the header and the read must fail.
    spe->nbe[1] = 21;
    COURBE r;
    EXPECT_EQ(l_struct_courbe(&r, n), 0);
    // The true count goes back in for the next read and also for the later release: the block was
    // allocated for 20 doubles, and a free with another size aborts.
    spe->nbe[1] = 20;
    EXPECT_EQ(l_struct_courbe(&r, n), 1);
    EXPECT_EQ(r.nbp, 5);
}

TEST_F(Records, DeletingOrRecreatingACurveReleasesItsArrays)
{
    int n = element();
    int64_t before = bytes_in_use();
    // No round frees anything itself. If cre_cou failed to release the previous curve, two rounds
    // of arrays would remain in the byte count checked after the loop.
    for (int round = 0; round < 3; round++) {
        COURBE c;
        init_courbe(&c);
        c.cas = 3;
        c.nbp = 6;
        c.deg = 3;
        c.nbn = 10;
        ASSERT_EQ(alloue_adpts_cou(c.nbp, 0, &c.adrpts), 1);
        ASSERT_EQ(alloue_adnod_cou(c.nbn, &c.adrnod), 1);
        std::fill(c.adrpts, c.adrpts + 18, 0.0);
        clamped_knots(c.adrnod, c.nbn, c.deg);
        ASSERT_EQ(cre_cou(n), 1);  // discards the curve of the previous round
        ASSERT_EQ(e_struct_courbe(&c, n), 1);
        // Changed in place and written back with the same arrays.
        COURBE r;
        ASSERT_EQ(l_struct_courbe(&r, n), 1);
        // r.adrpts is the stored array, so this changes the element at once. The count nb lives in
        // the struct and reaches the element only through the write below.
        r.adrpts[0] = 42.0;
        r.nb = 5;
        // The element is handed the addresses it already holds. It must recognise them and keep
        // the arrays; freeing them would leave the next read with released memory.
        ASSERT_EQ(e_struct_courbe(&r, n), 1);
        ASSERT_EQ(l_struct_courbe(&r, n), 1);
        EXPECT_EQ(r.adrpts[0], 42.0);
        EXPECT_EQ(r.nb, 5);
    }
    EXPECT_EQ(sup_cou(n), 1);
    EXPECT_EQ(tes_cou(n), 0);
    EXPECT_EQ(bytes_in_use(), before);

    // A curve never handed over is freed by libere_courbe.
    COURBE c;
    init_courbe(&c);
    c.nbp = 4;
    c.rat = 1;
    c.nbn = 7;
    ASSERT_EQ(alloue_adpts_cou(c.nbp, c.rat, &c.adrpts), 1);
    ASSERT_EQ(alloue_adnod_cou(c.nbn, &c.adrnod), 1);
    // The block sizes are worked out from the counts in c, here 4 * 4 doubles for the points and 7
    // for the knots. The counts must still be those used for the allocation.
    EXPECT_EQ(libere_courbe(c), 0);
    EXPECT_EQ(bytes_in_use(), before);
}

// ---------------------------------------------------------------------------------------------
// Surfaces and patches

class RecordsSurface : public Records {
protected:
    // A surface element with a header of nbcu x nbcv patches, none written yet.
    int surface(int nbcu, int nbcv, int rat = 0, int cas = 3)
    {
        int n = element();
        // EXPECT is used because a fatal ASSERT returns without a value and so cannot compile in a
        // function that returns int.
        EXPECT_EQ(cre_sur(n), 1);
        SURF s;
        init_surface(&s);
        s.nbcu = nbcu;
        s.nbcv = nbcv;
        s.rat = rat;
        s.cas = cas;
        s.nb = 30;
        s.nbu = 5;
        s.nbv = 6;
        EXPECT_EQ(e_struct_surface(&s, n), 1);
        return n;
    }

    // A bicubic patch of kind 3 with 4 x 4 poles, its knots and, when asked, two limiting curves.
    static CARREAU patch(int rat, int nbcl, double tag)
    {
        // The rat argument sizes the poles but is not recorded in the returned struct. The surface
        // that receives the patch must have the same rat, since the write takes the flag from the
        // surface. A caller that frees the patch itself must set c.rat first when rat is 1.
        CARREAU c;
        init_carreau(&c);
        c.nbpu = 4;
        c.nbpv = 4;
        c.degu = 3;
        c.degv = 3;
        c.nbnu = 8;
        c.nbnv = 8;
        alloue_adpts_car(4, 4, rat, &c.adrpts);
        // Pole value v is tag + v, so patches built with different tags can be told apart, and so
        // can positions within one patch.
        for (int v = 0; v < (rat + 3) * 16; v++)
            c.adrpts[v] = tag + v;
        // The two knot arrays hold 0 to 7 and 10 to 17. The ranges do not overlap, so swapped u
        // and v arrays would be noticed.
        c.adrnou = doubles_n(8, 0.0);
        c.adrnov = doubles_n(8, 10.0);
        for (int k = 0; k < 3; k++) {
            // With tag 5 the box runs from -5, -6, -7 to 5, 6, 7.
            c.mincar[k] = -k - tag;
            c.maxcar[k] = k + tag;
        }
        c.nbcl = nbcl;
        if (nbcl) {
            // Limiting curves need two parallel tables: the number of points of each curve and the
            // address of its points, two doubles per point. Curve 0 has 3 points in 6 doubles
            // starting at 100; curve 1 has 4 points in 8 doubles starting at 200.
            c.adrnbp = (int32_t*)mallocC(nbcl * sizeof(int32_t));
            c.adrlim = (double**)mallocC(nbcl * sizeof(double*));
            for (int k = 0; k < nbcl; k++) {
                c.adrnbp[k] = 3 + k;
                c.adrlim[k] = doubles_n(2 * (3 + k), 100.0 * (k + 1));
            }
        }
        return c;
    }

    // Frees the limiting curves and their tables that a caller took back from a patch.
    static void free_limits(const CARREAU& c)
    {
        // The points go first because their addresses and sizes are read from the two tables freed
        // afterwards.
        for (int k = 0; k < c.nbcl; k++)
            freeC(c.adrlim[k], 2 * c.adrnbp[k] * sizeof(double));
        freeC(c.adrlim, c.nbcl * sizeof(double*));
        freeC(c.adrnbp, c.nbcl * sizeof(int32_t));
    }

    // Returns the address of the block inside the surface's own patch array, so a test can see the
    // stored form that the read functions hide. pos counts patches row by row.
    static GLOBALE* patch_block(int n, int pos)
    {
        GLOBALE* spe = nullptr;
        EXPECT_EQ(lit_spe_glb(&spe, n), 1);
        return (GLOBALE*)spe->chp[1] + pos;
    }
};

TEST_F(RecordsSurface, HeaderIsStoredAndReadBack)
{
    int n = surface(3, 2, 1, 4);
    SURF s;
    ASSERT_EQ(l_struct_surface(&s, n), 1);
    EXPECT_EQ(s.nbcu, 3);
    EXPECT_EQ(s.nbcv, 2);
    EXPECT_EQ(s.rat, 1);
    EXPECT_EQ(s.cas, 4);
    EXPECT_EQ(s.nb, 30);
    EXPECT_EQ(s.nbu, 5);
    EXPECT_EQ(s.nbv, 6);
    // The stored order is nbcu, nbcv, nb, nbu, nbv, rat, cas.
    int type;
    int32_t nb;
    void* adr;
    // Entry 0 of the special sub-record is the integer header, and entry 1, read further down, is
    // the array of patches.
    ASSERT_EQ(l_tout_adrspe(1, 0, &type, &nb, &adr, n), 1);
    ASSERT_EQ(nb, 7);
    const int32_t* h = (const int32_t*)adr;
    EXPECT_EQ(std::vector<int32_t>(h, h + 7), (std::vector<int32_t>{3, 2, 30, 5, 6, 1, 4}));
    ASSERT_EQ(l_tout_adrspe(1, 1, &type, &nb, &adr, n), 1);
    EXPECT_EQ(type, GLO_GLOBALE);
    // One block exists for each place in the 3 x 2 grid, even though no patch has been written.
    EXPECT_EQ(nb, 6);
}

TEST_F(RecordsSurface, HeaderWritesAndReadsRefuseBadShapes)
{
    int n = element();
    SURF s;
    init_surface(&s);
    s.nbcu = 2;
    s.nbcv = 2;
    EXPECT_EQ(e_struct_surface(&s, n), 0);  // no special sub-record
    ASSERT_EQ(cre_sur(n), 1);
    SURF r;
    EXPECT_EQ(l_struct_surface(&r, n), 0);
    // An empty grid must be refused before anything is stored; the count of entry 1 staying at 0
    // shows that no array was created.
    s.nbcu = 0;
    EXPECT_EQ(e_struct_surface(&s, n), 0);  // no patch array for an empty grid
    EXPECT_EQ(tes_tout_elt(ELT_SPE, 1, n), 0);
    s.nbcu = 2;
    ASSERT_EQ(e_struct_surface(&s, n), 1);

    // A header of 2 x 3 over an array of 4 patches fails, with the header fields read.
    int type;
    int32_t nb;
    void* adr;
    ASSERT_EQ(l_tout_adrspe(1, 0, &type, &nb, &adr, n), 1);
    ((int32_t*)adr)[1] = 3;
    // A return of 0 does not mean that r is untouched: the header fields are filled before the
    // patch count is found not to match. Callers must test the result, not the fields.
    EXPECT_EQ(l_struct_surface(&r, n), 0);
    EXPECT_EQ(r.nbcu, 2);
    EXPECT_EQ(r.nbcv, 3);
}

TEST_F(RecordsSurface, PatchPositionsAreRowTimesColumnsPlusColumn)
{
    int n = surface(3, 2);
    CARREAU c = patch(0, 0, 1.0);
    // Row 1, column 2 in a grid 3 patches wide is position 1 * 3 + 2 = 5, the last of the six.
    ASSERT_EQ(e_carreau_surface(&c, 1, 2, n), 1);
    EXPECT_EQ(patch_block(n, 5)->nbt, 8);
    // The other five blocks must still have no fields, which would not hold if row and column were
    // exchanged or the width were taken from nbcv.
    for (int pos = 0; pos < 5; pos++)
        EXPECT_EQ(patch_block(n, pos)->nbt, 0) << pos;

    CARREAU d = patch(0, 0, 2.0);
    EXPECT_EQ(e_carreau_surface(&d, 2, 0, n), 0);  // row 2 of 2 rows
    EXPECT_EQ(e_carreau_surface(&d, -1, 0, n), 0);
    CARREAU r;
    EXPECT_EQ(l_carreau_surface(&r, 2, 0, n), 0);
    EXPECT_EQ(l_carreau_surface(&r, 0, 0, n), 0);  // never written
    // A refused write does not take the arrays over, so d still belongs to the test and is freed
    // here.
    libere_carreau(d);
}

TEST_F(RecordsSurface, PatchesAreStoredByAddressAndReadBack)
{
    int n = surface(2, 1, 1, 4);
    // The plane belongs to the element, not to the patch. It is set here so that the read can be
    // seen to copy it into r.nplan.
    ASSERT_EQ(e_plan(2, n), 1);
    CARREAU c = patch(1, 0, 5.0);
    c.rat = 0;   // taken from the surface
    c.cas = 9;
    ASSERT_EQ(e_carreau_surface(&c, 0, 1, n), 1);
    // The write also corrects the caller's struct. The poles were allocated for rat 1, 64 doubles,
    // which agrees with the surface's flag and not with the 0 set above.
    EXPECT_EQ(c.rat, 1);
    EXPECT_EQ(c.cas, 4);

    CARREAU r;
    ASSERT_EQ(l_carreau_surface(&r, 0, 1, n), 1);
    EXPECT_EQ(r.nplan, 2);
    // These three counts come from the surface header, 30, 5 and 6, not from the patch, whose own
    // values were still the initial ones.
    EXPECT_EQ(r.nb, 30);
    EXPECT_EQ(r.nbu, 5);
    EXPECT_EQ(r.nbv, 6);
    EXPECT_EQ(r.rat, 1);
    EXPECT_EQ(r.cas, 4);
    EXPECT_EQ(r.nbpu, 4);
    EXPECT_EQ(r.nbpv, 4);
    EXPECT_EQ(r.degu, 3);
    EXPECT_EQ(r.degv, 3);
    EXPECT_EQ(r.nbnu, 8);
    EXPECT_EQ(r.nbnv, 8);
    EXPECT_EQ(r.nbcl, 0);
    EXPECT_EQ(r.adrpts, c.adrpts);
    EXPECT_EQ(r.adrnou, c.adrnou);
    EXPECT_EQ(r.adrnov, c.adrnov);
    // With tag 5, mincar[2] is -2 - 5 = -7, maxcar[1] is 1 + 5 = 6, and the last of the 64 pole
    // values is 5 + 63 = 68.
    EXPECT_EQ(r.mincar[2], -7.0);
    EXPECT_EQ(r.maxcar[1], 6.0);
    EXPECT_EQ(r.adrpts[63], 68.0);
    EXPECT_EQ(tes_tout_elt(ELT_SPE, 1, n), 2);
}

TEST_F(RecordsSurface, KindFivePatchesSumTheirBoundaryCurves)
{
    int n = surface(1, 1, 1, 5);
    CARREAU c;
    init_carreau(&c);
    // In a patch of kind 5 the four boundary curves lie one after another in a single pole array
    // and a single knot array. The points add up to 3 + 4 + 3 + 4 = 14 and the knots to 6 + 7 + 6
    // + 7 = 26, where 6 is 3 points + degree 2 + 1.
    const int nbpi[4] = {3, 4, 3, 4}, nbni[4] = {6, 7, 6, 7};
    for (int k = 0; k < 4; k++) {
        c.casi[k] = k + 1;
        c.nbpi[k] = nbpi[k];
        c.nbni[k] = nbni[k];
        c.degi[k] = 2;
    }
    // Deliberately wrong totals: the write must replace them with the sums over the four curves,
    // 14 by 1, in the caller's struct as well.
    c.nbpu = 99;
    c.nbpv = 99;
    c.adrpts = doubles_n(4 * 14, 1.0);
    c.adrnou = doubles_n(26, 0.0);
    ASSERT_EQ(e_carreau_surface(&c, 0, 0, n), 1);
    EXPECT_EQ(c.nbpu, 14);
    EXPECT_EQ(c.nbnu, 26);
    EXPECT_EQ(c.nbpv, 1);
    GLOBALE* b = patch_block(n, 0);
    EXPECT_EQ(b->nbe[0], 19);
    // The pole entry counts doubles: 14 rational poles of 4 make 56. The knot entry below it holds
    // the 26 knots.
    EXPECT_EQ(b->nbe[2], 56);
    EXPECT_EQ(b->nbe[3], 26);

    CARREAU r;
    ASSERT_EQ(l_carreau_surface(&r, 0, 0, n), 1);
    EXPECT_EQ(r.nbpu, 14);
    EXPECT_EQ(r.nbpv, 1);
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(r.casi[k], k + 1);
        EXPECT_EQ(r.nbpi[k], nbpi[k]);
        EXPECT_EQ(r.nbni[k], nbni[k]);
        EXPECT_EQ(r.degi[k], 2);
    }
    EXPECT_EQ(r.adrnou, c.adrnou);
}

TEST_F(RecordsSurface, LimitingCurvesAreOwnedByTheNestedBlockAndTheirTableRebuilt)
{
    int n = surface(1, 1);
    CARREAU c = patch(0, 2, 1.0);
    ASSERT_EQ(e_carreau_surface(&c, 0, 0, n), 1);
    GLOBALE* b = patch_block(n, 0);
    // The curves are kept in one nested block under entry 7, with one entry per curve. That block
    // owns the points, while the address table handed back to callers is a separate array.
    ASSERT_EQ(b->nbe[7], 1);
    const GLOBALE* lim = (const GLOBALE*)b->chp[7];
    ASSERT_EQ(lim->nbt, 2);
    // Curve 1 has 4 points of 2 doubles, stored as 8 doubles.
    EXPECT_EQ(lim->nbe[1], 2 * 4);
    EXPECT_EQ((void*)lim->chp[1], (void*)c.adrlim[1]);

    // As after a piece file is read back: the address table holds nothing usable.
    c.adrlim[0] = c.adrlim[1] = nullptr;
    CARREAU r;
    // c.adrlim is the table the element now holds, so clearing it above cleared the stored one.
    // The read has to refill it from the nested block, in place, which is why r.adrlim has the
    // same address.
    ASSERT_EQ(l_carreau_surface(&r, 0, 0, n), 1);
    ASSERT_EQ(r.nbcl, 2);
    EXPECT_EQ(r.adrlim, c.adrlim);
    EXPECT_EQ((void*)r.adrlim[0], (void*)lim->chp[0]);
    EXPECT_EQ((void*)r.adrlim[1], (void*)lim->chp[1]);
    EXPECT_EQ(r.adrnbp[1], 4);
    EXPECT_EQ(r.adrlim[1][0], 200.0);
}

TEST_F(RecordsSurface, RewritingWithoutLimitsLeavesNoLimitsAndNoLeak)
{
    int n = surface(1, 1);
    int64_t before = bytes_in_use();
    CARREAU c = patch(0, 2, 1.0);
    ASSERT_EQ(e_carreau_surface(&c, 0, 0, n), 1);
    CARREAU r;
    ASSERT_EQ(l_carreau_surface(&r, 0, 0, n), 1);
    // The caller that drops the limiting curves takes them back and frees them itself.
    CARREAU old = r;
    // The copy in old is taken before these fields are cleared; without it the addresses of the
    // curves would be lost and could not be freed.
    r.nbcl = 0;
    r.adrnbp = nullptr;
    r.adrlim = nullptr;
    ASSERT_EQ(e_carreau_surface(&r, 0, 0, n), 1);
    // The write does not release curves that were dropped. They are freed once it has succeeded,
    // because until then the element still refers to them. Had the write freed them too, this
    // second free would abort.
    free_limits(old);
    EXPECT_EQ(patch_block(n, 0)->nbe[7], 0);
    ASSERT_EQ(l_carreau_surface(&r, 0, 0, n), 1);
    EXPECT_EQ(r.nbcl, 0);
    ASSERT_EQ(sup_sur(n), 1);
    // The starting byte count was taken with an empty 1 x 1 surface in place. The same surface is
    // rebuilt here so that the two counts can be compared.
    ASSERT_EQ(cre_sur(n), 1);
    SURF s;
    init_surface(&s);
    s.nbcu = s.nbcv = 1;
    ASSERT_EQ(e_struct_surface(&s, n), 1);
    EXPECT_EQ(bytes_in_use(), before);
}

TEST_F(RecordsSurface, DeletingChangingOrRecreatingASurfaceReleasesEveryArray)
{
    int n = element();
    int64_t before = bytes_in_use();
    struct Step {
        const char* name;
        int nbcu, nbcv;
        bool recreate;
    };
    // Each step starts from the state left by the one before it. The second step writes the same 2
    // x 2 header over existing patches, the third changes the shape, and the last discards the
    // surface through cre_sur.
    const Step steps[] = {{"first grid", 2, 2, true}, {"same counts kept", 2, 2, false},
                          {"new counts", 3, 1, false}, {"recreated", 1, 2, true}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        if (st.recreate) {
            ASSERT_EQ(cre_sur(n), 1);
        }
        SURF s;
        init_surface(&s);
        s.nbcu = st.nbcu;
        s.nbcv = st.nbcv;
        s.rat = 1;
        s.cas = 4;
        ASSERT_EQ(e_struct_surface(&s, n), 1);
        for (int i = 0; i < st.nbcv; i++)
            for (int j = 0; j < st.nbcu; j++) {
                CARREAU r;
                // The loop takes either course: a patch that survived the header write is written
                // back with its own arrays, and a missing one is built anew. In both cases the
                // grid is full before the next step.
                if (l_carreau_surface(&r, i, j, n)) {
                    // Rewritten in place with its own arrays.
                    r.adrpts[0] = -1.0;
                    ASSERT_EQ(e_carreau_surface(&r, i, j, n), 1);
                } else {
                    // Even columns get one limiting curve and odd columns two, so blocks of
                    // different sizes have to be released.
                    CARREAU c = patch(1, j % 2 + 1, 10.0 * i + j);
                    ASSERT_EQ(e_carreau_surface(&c, i, j, n), 1);
                }
            }
    }
    ASSERT_EQ(sup_sur(n), 1);
    EXPECT_EQ(tes_sur(n), 0);
    EXPECT_EQ(bytes_in_use(), before);

    CARREAU c = patch(1, 0, 0.0);
    // patch() left rat out of the struct, and libere_carreau must free the 4 * 16 = 64 doubles
    // that were allocated. With rat 0 it would count 48, and a wrong size aborts.
    c.rat = 1;
    c.cas = 3;
    libere_carreau(c);
    EXPECT_EQ(bytes_in_use(), before);
}

TEST_F(RecordsSurface, GroupMembersReadTheirOwnCopy)
{
    int n = surface(1, 1);
    CARREAU c = patch(0, 1, 3.0);
    ASSERT_EQ(e_carreau_surface(&c, 0, 0, n), 1);
    int m = element();
    COURBE k;
    init_courbe(&k);
    k.cas = 1;
    k.nbp = 2;
    k.adrpts = doubles({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(cre_cou(m), 1);
    ASSERT_EQ(e_struct_courbe(&k, m), 1);

    int g = element();
    ASSERT_EQ(e_plan(0, g), 1);
    ASSERT_EQ(cre_grp(3, g), 1);
    // The arguments are place in the group, member element, group. Place 2 stays empty for the
    // refusals tested below.
    ASSERT_EQ(e_eltgrp(0, n, g), 1);
    ASSERT_EQ(e_eltgrp(1, m, g), 1);

    EXPECT_EQ(tes_sur_grp(0, g), 1);
    EXPECT_EQ(tes_cou_grp(1, g), 1);
    EXPECT_EQ(tes_cou_grp(2, g), 0);
    SURF s;
    ASSERT_EQ(l_struct_surface_grp(&s, 0, g), 1);
    EXPECT_EQ(s.nbcu * s.nbcv, 1);
    CARREAU r;
    ASSERT_EQ(l_carreau_surface_grp(&r, 0, 0, 0, g), 1);
    // The group holds a full copy of its member: other addresses, equal values. This goes down to
    // the points of the limiting curves, so changing the original element does not reach the
    // group.
    EXPECT_NE(r.adrpts, c.adrpts);
    EXPECT_EQ(r.adrpts[5], c.adrpts[5]);
    ASSERT_EQ(r.nbcl, 1);
    EXPECT_EQ(r.adrlim[0][2], c.adrlim[0][2]);
    EXPECT_NE(r.adrlim[0], c.adrlim[0]);
    COURBE q;
    ASSERT_EQ(l_struct_courbe_grp(&q, 1, g), 1);
    EXPECT_EQ(q.nbp, 2);
    EXPECT_EQ(q.adrpts[4], 5.0);
    EXPECT_EQ(l_struct_courbe_grp(&q, 2, g), 0);
    EXPECT_EQ(l_struct_courbe_grp(&q, 0, g), 0);  // a surface member
    // The group has places 0 to 2, so place 3 is out of range, as distinct from the empty place 2.
    EXPECT_EQ(l_carreau_surface_grp(&r, 0, 0, 3, g), 0);
}

// ---------------------------------------------------------------------------------------------
// Solid handles

TEST_F(Records, SolidHandlesHoldAWholePointer)
{
    int n = element();
    ACISBODY a;
    EXPECT_EQ(l_struct_aci_elt(&a, n), 0);
    // The pointer was not initialised, so finding null here shows that the failed read sets it.
    EXPECT_EQ(a.pnt, nullptr);

    // The value has bits set in both 32-bit halves, so a handle cut to one half would not compare
    // equal. It is compared as an address and not dereferenced.
    a.pnt = (void*)(uintptr_t)0x123456789abcdef0ull;
    ASSERT_EQ(e_struct_aci_elt(&a, n), 1);
    GLOBALE* first = nullptr;
    ASSERT_EQ(lit_aci_elt(&first, n), 1);
    ACISBODY r;
    ASSERT_EQ(l_struct_aci_elt(&r, n), 1);
    EXPECT_EQ(r.pnt, a.pnt);

    // A second write overwrites the handle and keeps the sub-record.
    a.pnt = (void*)&r;
    ASSERT_EQ(e_struct_aci_elt(&a, n), 1);
    GLOBALE* second = nullptr;
    ASSERT_EQ(lit_aci_elt(&second, n), 1);
    EXPECT_EQ(second, first);
    ASSERT_EQ(l_struct_aci_elt(&r, n), 1);
    EXPECT_EQ(r.pnt, (void*)&r);

    int g = element();
    ASSERT_EQ(cre_grp(1, g), 1);
    ASSERT_EQ(e_eltgrp(0, n, g), 1);
    ACISBODY m;
    ASSERT_EQ(l_struct_aci_elt_grp(&m, 0, g), 1);
    // The group's copy of the member holds the same pointer value. The object behind a handle is
    // thus shared, unlike the arrays of curves and surfaces.
    EXPECT_EQ(m.pnt, (void*)&r);  // copies share the handle

    GLOBALE empty{};
    EXPECT_EQ(l_struct_aci(&empty, &r), 0);
}

TEST_F(Records, SolidHandleIsNotWrittenIntoAnotherSubRecord)
{
    int n = element();
    COURBE c;
    init_courbe(&c);
    c.cas = 1;
    c.nbp = 1;
    c.adrpts = doubles({7, 8, 9});
    ASSERT_EQ(cre_cou(n), 1);
    ASSERT_EQ(e_struct_courbe(&c, n), 1);
    // The pointer starts out non-null, so the null found after the failed read comes from the read
    // and not from the initialisation.
    ACISBODY a{&c};
    EXPECT_EQ(e_struct_aci_elt(&a, n), 0);
    EXPECT_EQ(l_struct_aci_elt(&a, n), 0);
    EXPECT_EQ(a.pnt, nullptr);
    COURBE r;
    // The curve is read back to show that the refused handle was not written over its data.
    ASSERT_EQ(l_struct_courbe(&r, n), 1);
    EXPECT_EQ(r.adrpts[2], 9.0);
}

// ---------------------------------------------------------------------------------------------
// Attributes

class RecordsAtt : public Records {
protected:
    static ATT att(int nbb, int nbe, int nbd, int nbs, int tag)
    {
        ATT a;
        init_triatt(&a);
        a.nbb = nbb;
        a.nbe = nbe;
        a.nbd = nbd;
        a.nbs = nbs;
        // The four arrays hold bytes, 16-bit integers, doubles and texts of 256 characters. Their
        // sizes must follow the counts exactly, because the element later frees them by those
        // counts.
        a.adrbit = (unsigned char*)mallocC(nbb);
        a.adrsho = (int16_t*)mallocC(nbe * 2);
        a.adrdou = (double*)mallocC(nbd * 8);
        a.adrstr = (char(*)[256])mallocC(nbs * 256);
        // With tag 10 the bytes run 10, 11, the integers -10, -11, the doubles 10, 10.25, and the
        // texts "text 10", "text 11".
        for (int k = 0; k < nbb; k++)
            a.adrbit[k] = (unsigned char)(tag + k);
        for (int k = 0; k < nbe; k++)
            a.adrsho[k] = (int16_t)(-tag - k);
        for (int k = 0; k < nbd; k++)
            a.adrdou[k] = tag + 0.25 * k;
        for (int k = 0; k < nbs; k++)
            snprintf(a.adrstr[k], 256, "text %d", tag + k);
        return a;
    }
};

TEST_F(RecordsAtt, AttributesAreStoredByAddressAndReadBack)
{
    int n = element();
    ATT a = att(5, 1, 2, 2, 10);
    ASSERT_EQ(e_struct_att_elt(&a, n), 1);
    ATT r;
    ASSERT_EQ(l_struct_att_elt(&r, n), 1);
    EXPECT_EQ(r.nbb, 5);
    EXPECT_EQ(r.nbe, 1);
    EXPECT_EQ(r.nbd, 2);
    EXPECT_EQ(r.nbs, 2);
    EXPECT_EQ(r.adrbit, a.adrbit);
    EXPECT_EQ(r.adrsho, a.adrsho);
    EXPECT_EQ(r.adrdou, a.adrdou);
    EXPECT_EQ(r.adrstr, a.adrstr);
    EXPECT_STREQ(r.adrstr[1], "text 11");
    GLOBALE* glo = nullptr;
    ASSERT_EQ(lit_att_elt(&glo, n), 1);
    // The order in the sub-record is not that of the struct: integers are in entry 0, texts in
    // entry 2 and bytes in entry 3.
    EXPECT_EQ(glo->typ[0], GLO_INT2);
    EXPECT_EQ(glo->typ[2], GLO_TXT256);
    EXPECT_EQ(glo->typ[3], GLO_OCTET);

    int none = element();
    EXPECT_EQ(l_struct_att_elt(&r, none), 0);
    // A failed read clears the counts and the pointers, so r does not keep the arrays of the
    // element read before it.
    EXPECT_EQ(r.nbb + r.nbe + r.nbd + r.nbs, 0);
    EXPECT_EQ(r.adrdou, nullptr);
    ASSERT_EQ(cre_att_elt(none), 1);
    EXPECT_EQ(l_struct_att_elt(&r, none), 0);  // an empty sub-record
}

TEST_F(RecordsAtt, WritingAgainReplacesAndReleasesTheFormerArrays)
{
    int n = element();
    int64_t before = bytes_in_use();
    ATT a = att(3, 2, 1, 1, 1);
    ASSERT_EQ(e_struct_att_elt(&a, n), 1);
    ATT b = att(1, 1, 4, 2, 50);
    // Measured while the stored arrays and the new ones both exist. The write must bring the count
    // below this by freeing the old set.
    int64_t with_both = bytes_in_use();
    ASSERT_EQ(e_struct_att_elt(&b, n), 1);
    EXPECT_LT(bytes_in_use(), with_both);
    ATT r;
    ASSERT_EQ(l_struct_att_elt(&r, n), 1);
    EXPECT_EQ(r.adrdou, b.adrdou);
    EXPECT_EQ(r.nbd, 4);
    ASSERT_EQ(sup_att_elt(n), 1);
    EXPECT_EQ(bytes_in_use(), before);
}

TEST_F(RecordsAtt, WritingBackTheArraysReadKeepsThem)
{
    // Read, change in place, write back: the element must not free the arrays it is given.
    int n = element();
    int64_t before = bytes_in_use();
    ATT a = att(2, 2, 2, 1, 7);
    ASSERT_EQ(e_struct_att_elt(&a, n), 1);
    int64_t stored = bytes_in_use();
    for (int round = 0; round < 3; round++) {
        ATT r;
        ASSERT_EQ(l_struct_att_elt(&r, n), 1);
        // The change goes straight into the stored array. Writing back the same four addresses
        // must neither free nor duplicate them, and the byte count after three rounds shows both.
        r.adrdou[1] = 99.5 + round;
        ASSERT_EQ(e_struct_att_elt(&r, n), 1);
    }
    EXPECT_EQ(bytes_in_use(), stored);
    ATT r;
    ASSERT_EQ(l_struct_att_elt(&r, n), 1);
    // The last round is number 2, so 99.5 + 2 = 101.5 remains. The integer at index 1 is -7 - 1 =
    // -8.
    EXPECT_EQ(r.adrdou[1], 101.5);
    EXPECT_STREQ(r.adrstr[0], "text 7");
    EXPECT_EQ(r.adrsho[1], -8);

    // Only some arrays replaced: the others are kept, the replaced one is released.
    double* d = doubles({1.0, 2.0, 3.0});
    // The former array is not freed here although r loses its address: the element still holds it,
    // and the write releases it when it sees a different one.
    r.adrdou = d;
    r.nbd = 3;
    ASSERT_EQ(e_struct_att_elt(&r, n), 1);
    EXPECT_EQ(bytes_in_use(), stored + 8);  // 3 doubles in place of 2
    ATT s;
    ASSERT_EQ(l_struct_att_elt(&s, n), 1);
    EXPECT_EQ(s.adrdou, d);
    EXPECT_EQ(s.adrbit, a.adrbit);
    ASSERT_EQ(sup_att_elt(n), 1);
    EXPECT_EQ(bytes_in_use(), before);
}

TEST_F(RecordsAtt, TrajectoriesKeepAttributesToo)
{
    int t = aj_bdd_tra();
    ASSERT_EQ(valid_tra(t), 1);
    ATT r;
    EXPECT_EQ(l_struct_att_tra(&r, t), 0);
    int64_t before = bytes_in_use();
    ATT a = att(1, 3, 0, 1, 20);
    ASSERT_EQ(e_struct_att_tra(&a, t), 1);
    ASSERT_EQ(l_struct_att_tra(&r, t), 1);
    EXPECT_EQ(r.adrsho, a.adrsho);
    EXPECT_EQ(r.nbe, 3);
    // A count of zero is stored and read back as zero; the other arrays are unaffected.
    EXPECT_EQ(r.nbd, 0);
    ASSERT_EQ(e_struct_att_tra(&r, t), 1);  // written back: kept
    ASSERT_EQ(l_struct_att_tra(&r, t), 1);
    // Index 2 with tag 20 holds -20 - 2 = -22, read from the array that the write-back had to
    // keep.
    EXPECT_EQ(r.adrsho[2], -22);
    ATT b = att(2, 0, 1, 0, 30);
    ASSERT_EQ(e_struct_att_tra(&b, t), 1);  // replaced: released
    ASSERT_EQ(sup_att_tra(t), 1);
    EXPECT_EQ(bytes_in_use(), before);
    EXPECT_EQ(l_struct_att_tra(&r, MAXTRA_gen), 0);
}

// ---------------------------------------------------------------------------------------------
// Draft orders

TEST_F(Records, DraftOrdersKeepOnlyTheStoredForm)
{
    struct Case {
        const char* name;
        EDM in;
        EDM out;
    };
    // The values are in the order tyray, tydep, mar1, mar2, rac1, rac2, sgn1, sgn2, then the three
    // doubles. Signs read back as 1 when positive and -1 otherwise, so 2 becomes 1 and 0 becomes
    // -1. A type of 70000 keeps its low 16 bits: 70000 - 65536 = 4464.
    const Case cases[] = {
        {"signs -1 and 0 read as -1", {1, 2, 0, 1, 0, 1, -1, 0, 1.5, -2.5, 3.0}, {1, 2, 0, 1, 0, 1, -1, -1, 1.5, -2.5, 3.0}},
        {"marker 5 reads as 1", {0, 0, 5, 0, 1, 1, 1, 1, 0, 0, 0}, {0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0}},
        {"negative connections read as 0", {0, 0, 0, 0, -1, -3, 2, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0}},
        {"types are 16-bit", {-3, 70000, 0, 0, 1, 1, 1, 1, 0, 0, 0}, {-3, 4464, 0, 0, 1, 1, 1, 1, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        int n = element();
        EDM in = k.in;
        ASSERT_EQ(e_struct_edm_elt(&in, n), 1);
        EDM r;
        ASSERT_EQ(l_struct_edm_elt(&r, n), 1);
        EXPECT_EQ(r.tyray, k.out.tyray);
        EXPECT_EQ(r.tydep, k.out.tydep);
        EXPECT_EQ(r.mar1, k.out.mar1);
        EXPECT_EQ(r.mar2, k.out.mar2);
        EXPECT_EQ(r.rac1, k.out.rac1);
        EXPECT_EQ(r.rac2, k.out.rac2);
        EXPECT_EQ(r.sgn1, k.out.sgn1);
        EXPECT_EQ(r.sgn2, k.out.sgn2);
        EXPECT_EQ(r.depdeb, k.out.depdeb);
        EXPECT_EQ(r.depfin, k.out.depfin);
        EXPECT_EQ(r.valray, k.out.valray);
        int m1 = -1, m2 = -1;
        // The markers can also be read without the rest of the order. Both ways must decode them
        // alike, hence the same expected values.
        ASSERT_EQ(l_marqueurs_edm_elt(&m1, &m2, n), 1);
        EXPECT_EQ(m1, k.out.mar1);
        EXPECT_EQ(m2, k.out.mar2);
    }
}

TEST_F(Records, MissingDraftOrdersReadAsDefaults)
{
    int n = element();
    EDM r;
    std::memset(&r, 0x33, sizeof r);
    EXPECT_EQ(l_struct_edm_elt(&r, n), 0);
    EXPECT_EQ(r.tyray + r.tydep + r.mar1 + r.mar2, 0);
    // The two connections and the two signs each default to 1, giving 4; the types, markers and
    // doubles default to 0.
    EXPECT_EQ(r.rac1 + r.rac2 + r.sgn1 + r.sgn2, 4);
    EXPECT_EQ(r.depdeb + r.depfin + r.valray, 0.0);
    int m1 = 7, m2 = 7;
    EXPECT_EQ(l_marqueurs_edm_elt(&m1, &m2, n), 0);
    EXPECT_EQ(m1 + m2, 0);
    // An empty sub-record reads like a missing one, with a result of 0 and the default values, not
    // a partly filled struct.
    ASSERT_EQ(cre_edm_elt(n), 1);  // created, empty
    EXPECT_EQ(l_struct_edm_elt(&r, n), 0);
    EXPECT_EQ(r.sgn1, 1);
    EXPECT_EQ(l_marqueurs_edm_elt(&m1, &m2, n), 0);
}

TEST_F(Records, DraftOrdersAreWrittenIntoTheSameSubRecord)
{
    int n = element();
    EDM e;
    init_triedm(&e);
    ASSERT_EQ(e_struct_edm_elt(&e, n), 1);
    GLOBALE* first = nullptr;
    ASSERT_EQ(lit_edm_elt(&first, n), 1);
    // The addresses of the sub-record and of its byte entry are both kept. A rewrite must leave
    // both unchanged, so pointers into the record remain valid after it.
    char* bytes = first->chp[0];
    e.valray = 4.0;
    e.mar2 = 1;
    ASSERT_EQ(e_struct_edm_elt(&e, n), 1);
    GLOBALE* second = nullptr;
    ASSERT_EQ(lit_edm_elt(&second, n), 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->chp[0], bytes);
    EDM r;
    ASSERT_EQ(l_struct_edm_elt(&r, n), 1);
    EXPECT_EQ(r.valray, 4.0);
    EXPECT_EQ(r.mar2, 1);

    // Field 9 holding a cps sub-record of another shape is left alone.
    int m = element();
    ASSERT_EQ(cre_cps(2, m), 1);
    EXPECT_EQ(e_struct_edm_elt(&e, m), 0);
    EXPECT_EQ(max_cps(m), 2);
    EXPECT_EQ(l_struct_edm_elt(&r, m), 0);
}

TEST_F(Records, DraftOrdersOfTrajectoriesAndBufferTableElements)
{
    // This returns 0 on success, where the record functions return 1. The buffer table is set up
    // before elements are added to it and released at the end of the test.
    ASSERT_EQ(allocation_tampon(""), 0);
    // Trajectories and buffer table elements have separate functions for the same operations; the
    // table of pointers runs both through identical checks.
    struct Holder {
        const char* name;
        int (*ajoute)();
        int (*ecrit)(EDM*, int);
        int (*lit)(EDM*, int);
        int (*tes)(int);
    };
    const Holder holders[] = {
        {"trajectory", aj_bdd_tra, e_struct_edm_tra, l_struct_edm_tra, tes_edm_tra},
        {"buffer table", aj_bdd_tam, e_struct_edm_tam, l_struct_edm_tam, tes_edm_tam},
    };
    for (const Holder& h : holders) {
        SCOPED_TRACE(h.name);
        h.ajoute();
        // The second element added is the one tested, so a function that ignored its index would
        // land on the first.
        int t = h.ajoute();
        EDM r;
        EXPECT_EQ(h.lit(&r, t), 0);
        EXPECT_EQ(r.rac1, 1);
        EDM e;
        init_triedm(&e);
        e.tydep = 15;
        e.sgn2 = -1;
        e.depfin = 0.125;
        ASSERT_EQ(h.ecrit(&e, t), 1);
        EXPECT_EQ(h.tes(t), 1);
        ASSERT_EQ(h.lit(&r, t), 1);
        EXPECT_EQ(r.tydep, 15);
        EXPECT_EQ(r.sgn2, -1);
        EXPECT_EQ(r.sgn1, 1);
        EXPECT_EQ(r.depfin, 0.125);
        // Index 40 is below the limit of 50 set in SetUp, but no such element has been added, so
        // both the write and the read are refused.
        EXPECT_EQ(h.ecrit(&e, 40), 0);
        EXPECT_EQ(h.lit(&r, 40), 0);
    }
    EXPECT_EQ(desallocation_tampon(""), 0);
}

// ---------------------------------------------------------------------------------------------
// Hatching

TEST_F(Records, HatchingValuesRoundTrip)
{
    int n = element();
    ASSERT_EQ(cre_hac(n), 1);
    EXPECT_EQ(tes_hac(n), 1);
    EXPECT_EQ(max_spe(n), 3);
    EXPECT_EQ(e_hac_type(-5, n), 1);
    double p[3] = {1.0, -2.0, 3.5};
    EXPECT_EQ(e_hac_point(p, n), 1);
    EXPECT_EQ(e_hac_pas(0.75, n), 1);
    EXPECT_EQ(e_hac_angle(45.0, n), 1);
    EXPECT_EQ(e_hac_taille(12.0, n), 1);
    EXPECT_EQ(e_hac_char((char)0xF0, n), 1);

    EXPECT_EQ(l_hac_type(n), -5);
    double q[3] = {};
    EXPECT_EQ(l_hac_point(q, n), 1);
    EXPECT_EQ(q[1], -2.0);
    EXPECT_EQ(q[2], 3.5);
    EXPECT_EQ(l_hac_pas(n), 0.75);
    EXPECT_EQ(l_hac_angle(n), 45.0);
    EXPECT_EQ(l_hac_taille(n), 12.0);
    // The character is returned as a signed value: 0xF0 is 240, and 240 - 256 = -16.
    EXPECT_EQ(l_hac_char(n), -16);
    EXPECT_EQ(e_hac_type(70000, n), 1);
    // The type is held in 16 bits like those of draft orders, so 70000 reads back as 4464 while
    // the write still reports success.
    EXPECT_EQ(l_hac_type(n), 4464);

    double* lines = doubles_n(12, 0.0);
    // The count is in hatching lines of six doubles each, so two lines take 12 doubles. The array
    // is taken over by address, as the read below confirms.
    ASSERT_EQ(e_adrhac(2, lines, n), 1);
    int nb = -1;
    double* got = nullptr;
    ASSERT_EQ(l_adrhac(&nb, &got, n), 1);
    EXPECT_EQ(nb, 2);
    EXPECT_EQ(got, lines);

    int g = element();
    ASSERT_EQ(cre_grp(2, g), 1);
    ASSERT_EQ(e_eltgrp(1, n, g), 1);
    EXPECT_EQ(tes_hac_grp(1, g), 1);
    EXPECT_EQ(tes_hac_grp(0, g), 0);
    ASSERT_EQ(l_adrhac_grp(&nb, &got, 1, g), 1);
    EXPECT_EQ(nb, 2);
    EXPECT_EQ(got[11], 11.0);
    // The count is preset so that the zero seen after the refused read must come from the call.
    nb = 9;
    EXPECT_EQ(l_adrhac_grp(&nb, &got, 2, g), 0);
    EXPECT_EQ(nb, 0);

    EXPECT_EQ(sup_hac(n), 1);
    EXPECT_EQ(tes_hac(n), 0);
}

TEST_F(Records, HatchingAccessorsActOnlyOnAHatchingRecord)
{
    int plain = element();
    int curve = element();
    COURBE c;
    init_courbe(&c);
    c.cas = 1;
    c.nbp = 2;
    c.adrpts = doubles({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(cre_cou(curve), 1);
    ASSERT_EQ(e_struct_courbe(&c, curve), 1);
    int poly = element();
    ASSERT_EQ(cre_pol(poly), 1);
    int small = element();
    ASSERT_EQ(cre_lib(1, small), 1);

    double p[3] = {9, 9, 9};
    // The four elements stand for no special record, a curve, a polyhedron and a free record with
    // one entry. The accessors must tell these shapes from a hatching record before they touch any
    // data.
    for (int n : {plain, curve, poly, small}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(e_hac_type(3, n), 0);
        EXPECT_EQ(e_hac_point(p, n), 0);
        EXPECT_EQ(e_hac_pas(1.0, n), 0);
        EXPECT_EQ(e_hac_angle(1.0, n), 0);
        EXPECT_EQ(e_hac_taille(1.0, n), 0);
        EXPECT_EQ(e_hac_char('x', n), 0);
        // Readers that return the value itself give 0 on refusal, which a stored 0 also gives.
        // tes_hac tells the two apart.
        EXPECT_EQ(l_hac_type(n), 0);
        EXPECT_EQ(l_hac_point(p, n), 0);
        EXPECT_EQ(l_hac_pas(n), 0.0);
        EXPECT_EQ(l_hac_angle(n), 0.0);
        EXPECT_EQ(l_hac_taille(n), 0.0);
        EXPECT_EQ(l_hac_char(n), 0);
    }
    COURBE r;
    ASSERT_EQ(l_struct_courbe(&r, curve), 1);
    // The curve's points and its count are compared after the refused writes, since a write that
    // skipped the check would have landed in them.
    EXPECT_EQ(std::vector<double>(r.adrpts, r.adrpts + 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(r.nb, 20);
}

// ---------------------------------------------------------------------------------------------
// Free records and polyhedra

TEST_F(Records, FreeRecordsHandArraysOverByUnit)
{
    int n = element();
    ASSERT_EQ(cre_lib(2, n), 1);
    EXPECT_EQ(tes_lib(n), 1);
    double* a = doubles_n(12, 0.0);
    // The first argument is the number of values per unit: 4 units of 3 make the 12 doubles
    // stored. Reading with 3 gives a count of 4, and reading with 1 gives 12.
    ASSERT_EQ(e_adrlib(3, 1, GLO_REEL8, 4, a, n), 1);
    int type = 0, nb = 0;
    void* got = nullptr;
    ASSERT_EQ(l_adrlib(3, 1, &type, &nb, &got, n), 1);
    EXPECT_EQ(type, GLO_REEL8);
    EXPECT_EQ(nb, 4);
    EXPECT_EQ(got, a);
    ASSERT_EQ(l_adrlib(1, 1, &type, &nb, &got, n), 1);
    EXPECT_EQ(nb, 12);
    // The record was created with two entries, 0 and 1, so entry 2 is out of range. The array a
    // already belongs to entry 1 and is not affected.
    EXPECT_EQ(e_adrlib(1, 2, GLO_REEL8, 1, a, n), 0);
    EXPECT_EQ(l_adrlib(1, 2, &type, &nb, &got, n), 0);
    ASSERT_EQ(sup_lib(n), 1);
    EXPECT_EQ(tes_lib(n), 0);
}

TEST_F(Records, PolyhedraCountEntriesByArray)
{
    int n = element();
    int g = element();
    // Both elements exist before the count is taken, so what is compared at the end is the memory
    // of their records alone.
    int64_t before = bytes_in_use();
    ASSERT_EQ(cre_pol(n), 1);
    // Each of the three arrays has its own unit: three doubles, two integers and three integers
    // per entry. Counts are passed in entries, so 5 entries of the second array are stored as 10
    // integers.
    ASSERT_EQ(e_adrpol(0, 4, doubles_n(12, 0.0), n), 1);
    ASSERT_EQ(e_adrpol(1, 5, ints({0, 3, 3, 6, 6, 9, 9, 0, 0, 6}), n), 1);
    ASSERT_EQ(e_adrpol(2, 4, ints({0, 1, 2, 1, 2, 3, 2, 3, 0, 3, 0, 1}), n), 1);
    EXPECT_EQ(e_adrpol(3, 1, nullptr, n), 0);
    EXPECT_EQ(tes_tout_elt(ELT_SPE, 1, n), 10);
    EXPECT_EQ(tes_tout_elt(ELT_SPE, 2, n), 12);

    ASSERT_EQ(cre_grp(3, g), 1);
    // The same element is placed in the group three times, and each place must decode its counts
    // like the original.
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(e_eltgrp(i, n, g), 1);
    const int expected[3] = {4, 5, 4};
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(k);
        int nb = -1;
        void* adr = nullptr;
        ASSERT_EQ(l_adrpol(k, &nb, &adr, n), 1);
        EXPECT_EQ(nb, expected[k]);
        for (int i = 0; i < 3; i++) {
            int nbm = -1;
            ASSERT_EQ(l_adrpol_grp(k, &nbm, &adr, i, g), 1);
            EXPECT_EQ(nbm, expected[k]);
        }
    }
    int nb = -1;
    void* adr = nullptr;
    EXPECT_EQ(l_adrpol(3, &nb, &adr, n), 0);
    EXPECT_EQ(nb, 0);
    EXPECT_EQ(tes_pol_grp(2, g), 1);
    // The group goes first and releases its own copies; the polyhedron then releases the
    // originals. A shared array would be freed twice and abort.
    ASSERT_EQ(sup_grp(g), 1);
    ASSERT_EQ(sup_pol(n), 1);
    EXPECT_EQ(tes_pol(n), 0);
    EXPECT_EQ(bytes_in_use(), before);
}

// ---------------------------------------------------------------------------------------------
// Display states

class RecordsEta : public Records {
protected:
    static ETAT state()
    {
        ETAT e;
        init_trietat(&e);
        return e;
    }
};

TEST_F(RecordsEta, ANewDatabaseHoldsOnlyTheDefaultState)
{
    // This array holds, per database, the index of the last stored state. Zero therefore means one
    // state, the default at index 0.
    EXPECT_EQ(pos_glo_eta_gen[0], 0);
    ETAT d = state(), r;
    ASSERT_EQ(l_struct_eta(&r, 0), 1);
    EXPECT_EQ(comp_trietat(&r, &d), 1);
    // The result is an index, so 0 here means that the default state was found, not that the call
    // failed.
    EXPECT_EQ(e_struct_eta(&d), 0);
    EXPECT_EQ(pos_glo_eta_gen[0], 0);
    EXPECT_EQ(d.couleur, 10);
    EXPECT_EQ(d.profil, 1);
    EXPECT_EQ(d.trialt, 0);
    EXPECT_EQ(d.tricyc, 1);
    // The last byte is the character '1', not the number 1; these fields hold text digits.
    EXPECT_EQ(d.cl[255], '1');
}

TEST_F(RecordsEta, EqualStatesAreStoredOnce)
{
    ETAT a = state();
    a.couche = 4;
    int i = e_struct_eta(&a);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(e_struct_eta(&a), 1);
    EXPECT_EQ(pos_glo_eta_gen[0], 1);

    struct Change {
        const char* name;
        void (*apply)(ETAT&);
    };
    // Each change alters a single thing, in some cases the last byte of a field, so a comparison
    // that stopped early would miss it. The change of 1e-10 shows that doubles are compared
    // without a tolerance.
    const Change changes[] = {
        {"one byte of cl", [](ETAT& e) { e.cl[200] = '0'; }},
        {"one byte of fp", [](ETAT& e) { e.fp[127] = '0'; }},
        {"alt by 1e-10", [](ETAT& e) { e.alt = 1.0000000001; }},
        {"a flag", [](ETAT& e) { e.trigli = 0; }},
        {"the plane", [](ETAT& e) { e.plan = 3; }},
    };
    ETAT base = a;
    base.alt = 1.0;
    // a holds index 1 and base, with its own alt, gets index 2. The five changes then take 3 to 7.
    int last = e_struct_eta(&base);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        ETAT e = base;
        c.apply(e);
        EXPECT_EQ(comp_trietat(&e, &base), 0);
        int k = e_struct_eta(&e);
        EXPECT_EQ(k, last + 1);
        last = k;
        // Storing the same state again must find the entry just added and return its index, not
        // append another.
        EXPECT_EQ(e_struct_eta(&e), k);
    }
    // An earlier state is still found after later ones have been added, so the search covers more
    // than the newest entry.
    EXPECT_EQ(e_struct_eta(&base), 2);
}

TEST_F(RecordsEta, StoredFormShiftsAnyByOne)
{
    ETAT e = state();
    e.alt = -2.5;
    e.niveau = 6;
    e.pv[0] = '0';
    int i = e_struct_eta(&e);
    ASSERT_GT(i, 0);
    const GLOBALE& g = tab_glo_eta_gen[0][i];
    ASSERT_EQ(g.nbt, 5);
    const int16_t* courts = (const int16_t*)g.chp[1];
    // Fields that may be -1 are stored plus one, so -1 becomes 0 and niveau 6 becomes 7. The
    // colour and the profile are stored as they are. The read has to undo the shift for the same
    // fields.
    EXPECT_EQ(courts[0], 10);  // couleur
    EXPECT_EQ(courts[1], 0);   // couche -1
    EXPECT_EQ(courts[2], 7);   // niveau 6
    EXPECT_EQ(courts[3], 1);   // profil
    EXPECT_EQ(*(const int16_t*)g.chp[4], 0);  // plan -1
    EXPECT_EQ(g.typ[4], GLO_NOPLAN);
    // The flag texts share one entry in slots of 256 bytes, so slot 1 begins at byte 256.
    EXPECT_EQ(g.chp[3][256], '0');  // pv is slot 1
    ETAT r;
    ASSERT_EQ(l_struct_eta(&r, i), 1);
    EXPECT_EQ(r.couche, -1);
    EXPECT_EQ(r.plan, -1);
    EXPECT_EQ(r.niveau, 6);
    EXPECT_EQ(r.couleur, 10);
    EXPECT_EQ(r.alt, -2.5);
    EXPECT_EQ(comp_trietat(&r, &e), 1);
}

TEST_F(RecordsEta, BadIndexesAndBlocksReadNothing)
{
    // In a new database only index 0 exists, so 1 is the first index past the end.
    for (int i : {-1, 1, 1000}) {
        ETAT r;
        std::memset(&r, 0, sizeof r);
        EXPECT_EQ(l_struct_eta(&r, i), 0) << i;
        // The struct was zeroed before the call; a colour of 10 shows that a failed read fills in
        // the default state.
        EXPECT_EQ(r.couleur, 10);
        EXPECT_EQ(r.couche, -1);
    }
    GLOBALE empty{};
    ETAT e = state();
    EXPECT_EQ(l_tout_eta(&empty, &e), 0);
    // A null state must leave the block as it was, with no fields allocated.
    EXPECT_EQ(e_tout_eta(&empty, nullptr), 0);
    EXPECT_EQ(empty.nbt, 0);
    EXPECT_EQ(e_struct_eta(nullptr), 0);
    ASSERT_EQ(e_tout_eta(&empty, &e), 1);
    EXPECT_EQ(empty.nbt, 5);
    desalloue_stucture_globale(&empty);
}

TEST_F(RecordsEta, ElementsShareTheirStates)
{
    int a = element(), b = element(), c = element();
    ETAT e = state();
    e.couleur = 3;
    e.tritxt = 0;
    ETAT f = e;
    f.profil = 7;
    ASSERT_EQ(e_struct_eta_elt(&e, a), 1);
    ASSERT_EQ(e_struct_eta_elt(&e, b), 1);
    ASSERT_EQ(e_struct_eta_elt(&f, c), 1);
    // An element keeps only the index of its state. Equal states give a and b the same index 1,
    // and the third element gets 2.
    EXPECT_EQ(l_eta_elt(a), 1);
    EXPECT_EQ(l_eta_elt(b), 1);
    EXPECT_EQ(l_eta_elt(c), 2);
    EXPECT_EQ(pos_glo_eta_gen[0], 2);
    ETAT r;
    ASSERT_EQ(l_struct_eta_elt(&r, b), 1);
    EXPECT_EQ(comp_trietat(&r, &e), 1);
    ASSERT_EQ(l_struct_eta_elt(&r, c), 1);
    EXPECT_EQ(r.profil, 7);
    // A second state for a replaces its reference, not the shared record.
    ASSERT_EQ(e_struct_eta_elt(&f, a), 1);
    EXPECT_EQ(l_eta_elt(a), 2);
    // b must still see the first state after a has moved to the other one.
    ASSERT_EQ(l_struct_eta_elt(&r, b), 1);
    EXPECT_EQ(r.profil, 1);

    int none = element();
    std::memset(&r, 0, sizeof r);
    EXPECT_EQ(l_struct_eta_elt(&r, none), 0);
    EXPECT_EQ(r.couleur, 10);
    EXPECT_EQ(e_struct_eta_elt(&e, dernier_elt() + 1), 0);
}

TEST_F(RecordsEta, EachDatabaseHasItsOwnTable)
{
    ETAT e = state();
    e.couleur = 1;
    ASSERT_EQ(e_struct_eta(&e), 1);
    ASSERT_EQ(ouvre_bdd_annexe(3), 0);
    // Opening the second database also makes it the current one, so the calls that follow work on
    // table 3.
    EXPECT_EQ(indice_passerelle_bdd(), 3);
    EXPECT_EQ(pos_glo_eta_gen[3], 0);
    EXPECT_EQ(tes_glo_env(ENV_OUTIL), 0);
    ETAT f = state();
    f.couleur = 2;
    // Index 1 is free again here because the search and the numbering run in the current
    // database's table, not across both.
    EXPECT_EQ(e_struct_eta(&f), 1);
    EXPECT_EQ(ferme_bdd_annexe(3), 1);
    EXPECT_EQ(pos_glo_eta_gen[0], 1);
    ETAT r;
    // Closing the second database makes the first current again; its entry 1 still has colour 1
    // and not 2.
    ASSERT_EQ(l_struct_eta(&r, 1), 1);
    EXPECT_EQ(r.couleur, 1);
}

// ---------------------------------------------------------------------------------------------
// Environment

class RecordsEnv : public Records {
protected:
    // Gives record k of a kind k + 1 empty fields, so that records can be told apart.
    static void mark(int genre)
    {
        GLOBALE* g = nullptr;
        // The loop ends when lit_glo_env refuses the index, so the number of records need not be
        // passed in.
        for (int k = 0; lit_glo_env(genre, &g, k); k++)
            ASSERT_EQ(alloue_stucture_globale(k + 1, g), 1);
    }
    static int fields(int genre, int k)
    {
        GLOBALE* g = nullptr;
        // -1 stands for a record that does not exist, as opposed to 0 for one that exists but is
        // empty.
        return lit_glo_env(genre, &g, k) ? g->nbt : -1;
    }
};

TEST_F(RecordsEnv, ANewEnvironmentIsEmptyWithItsLabelPoint)
{
    for (int genre = 0; genre < 4; genre++)
        EXPECT_EQ(tes_glo_env(genre), 0) << genre;
    // Kinds run from 0 to 3; indexes on either side count as holding no records.
    EXPECT_EQ(tes_glo_env(4), 0);
    EXPECT_EQ(tes_glo_env(-1), 0);
    TRIPLET t, d;
    std::memset(&t, 0x11, sizeof t);
    ASSERT_EQ(l_tri_label_env(&t), 1);
    init_triplet(&d);
    EXPECT_EQ(t.p0, d.p0);
    // MAXELT_gen is one more way of naming no element: a label point holding it adds to no
    // element's count.
    EXPECT_EQ(t.p1, MAXELT_gen);
    EXPECT_EQ(t.m0, 0);
    EXPECT_EQ(t.pt[2], 0.0);
    // The environment has five entries: one for each of the four kinds and the label point in
    // entry 4.
    EXPECT_EQ(sta_glo_env_gen[0].nbt, 5);
    EXPECT_EQ(sta_glo_env_gen[0].typ[4], GLO_TRIPLET);
}

TEST_F(RecordsEnv, RecordsAreSizedRemovedAndReadByKind)
{
    GLOBALE* first = nullptr;
    ASSERT_EQ(cre_glo_env(ENV_OUTIL, 3, &first), 1);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(tes_glo_env(ENV_OUTIL), 3);
    EXPECT_EQ(tes_glo_env(ENV_MATIERE), 0);
    mark(ENV_OUTIL);

    GLOBALE* g = nullptr;
    EXPECT_EQ(lit_glo_env(ENV_OUTIL, &g, 3), 0);
    EXPECT_EQ(lit_glo_env(ENV_OUTIL, &g, -1), 0);
    EXPECT_EQ(ann_glo_env(ENV_OUTIL, 3), 0);
    EXPECT_EQ(ann_glo_env(ENV_OUTIL, -1), 0);
    EXPECT_EQ(cre_glo_env(4, 1, &first), 0);
    EXPECT_EQ(cre_glo_env(ENV_OUTIL, -1, &first), 0);

    ASSERT_EQ(ann_glo_env(ENV_OUTIL, 1), 1);
    EXPECT_EQ(tes_glo_env(ENV_OUTIL), 2);
    // Removing a record closes the gap. The field counts 1, 2, 3 become 1, 3, so indexes above the
    // removed one shift down and must not be kept across the call.
    EXPECT_EQ(fields(ENV_OUTIL, 0), 1);
    EXPECT_EQ(fields(ENV_OUTIL, 1), 3);  // the former record 2

    // Calling the function on a kind that already has records resizes it. The ones that still fit
    // keep their contents.
    ASSERT_EQ(cre_glo_env(ENV_OUTIL, 1, &first), 1);
    EXPECT_EQ(fields(ENV_OUTIL, 0), 1);
    ASSERT_EQ(ann_glo_env(ENV_OUTIL, 0), 1);  // the only one
    EXPECT_EQ(tes_glo_env(ENV_OUTIL), 0);

    ASSERT_EQ(cre_glo_env(ENV_OBSTACLE, 2, &first), 1);
    ASSERT_EQ(cre_glo_env(ENV_OBSTACLE, 4, &first), 1);  // grown: two more empty records
    EXPECT_EQ(fields(ENV_OBSTACLE, 3), 0);
    ASSERT_EQ(sup_glo_env(ENV_OBSTACLE), 1);
    EXPECT_EQ(tes_glo_env(ENV_OBSTACLE), 0);
    EXPECT_EQ(lit_glo_env(ENV_OBSTACLE, &g, 0), 0);
}

TEST_F(RecordsEnv, ShrinkingAndRemovingReleaseTheRecords)
{
    int64_t before = bytes_in_use();
    GLOBALE* first = nullptr;
    ASSERT_EQ(cre_glo_env(ENV_MACHINE, 5, &first), 1);
    mark(ENV_MACHINE);
    // Going from 5 to 2 must release the field arrays of records 2, 3 and 4 as well as shorten the
    // table.
    ASSERT_EQ(cre_glo_env(ENV_MACHINE, 2, &first), 1);
    EXPECT_EQ(fields(ENV_MACHINE, 1), 2);
    ASSERT_EQ(ann_glo_env(ENV_MACHINE, 0), 1);
    EXPECT_EQ(fields(ENV_MACHINE, 0), 2);
    ASSERT_EQ(cre_glo_env(ENV_MACHINE, 0, &first), 1);
    // Resizing to zero succeeds and hands back a null address, so callers must check the pointer
    // before using the first record.
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(bytes_in_use(), before);
}

TEST_F(RecordsEnv, TheLabelPointCountsItsReferences)
{
    int a = element(), b = element();
    EXPECT_EQ(l_compt(a), 0);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = a;
    t.m0 = 2;
    // The sign given on a write is not kept: p1 is read back as b. On reading, a negative number
    // marks an element that has been deleted, as p0 shows further down.
    t.p1 = -b;
    t.pt[1] = 4.5;
    ASSERT_EQ(e_tri_label_env(&t), 1);
    EXPECT_EQ(l_compt(a), 1);
    EXPECT_EQ(l_compt(b), 1);
    TRIPLET r;
    ASSERT_EQ(l_tri_label_env(&r), 1);
    EXPECT_EQ(r.p0, a);
    EXPECT_EQ(r.p1, b);
    EXPECT_EQ(r.m0, 2);
    EXPECT_EQ(r.pt[1], 4.5);
    ASSERT_EQ(sup_bdd_elt(a), 1);
    ASSERT_EQ(l_tri_label_env(&r), 1);
    EXPECT_EQ(r.p0, -a);

    t.p0 = MAXELT_gen;
    ASSERT_EQ(e_tri_label_env(&t), 1);
    // The new point is counted and the old one is discounted. b, present in both, stays at 1, and
    // a drops to 0 even though it was already deleted.
    EXPECT_EQ(l_compt(a), 0);
    EXPECT_EQ(l_compt(b), 1);
    ASSERT_EQ(l_tri_label_env(&r), 1);
    EXPECT_EQ(r.p0, MAXELT_gen);
    // This one returns 0 on success. Releasing the environment must also give up the references
    // held by the label point.
    EXPECT_EQ(desalloue_glo_env(), 0);
    EXPECT_EQ(l_compt(b), 0);
    EXPECT_EQ(l_tri_label_env(&r), 0);
    EXPECT_EQ(tes_glo_env(ENV_OUTIL), 0);
    // The environment is set up again so that the database is left with one when the test ends.
    ASSERT_EQ(alloue_glo_env(), 1);
}

TEST_F(RecordsEnv, EnvironmentsHeldOutsideTheDatabase)
{
    GLOBALE outside{};
    ASSERT_EQ(alloue_stucture_globale(5, &outside), 1);
    for (int k = 0; k < 4; k++)
        outside.typ[k] = GLO_GLOBALE;
    // Records of kind ENV_OUTIL are under entry 2 of an environment block. The count and the array
    // are set by hand to build an environment that the database does not own.
    outside.nbe[2] = 2;
    ASSERT_EQ(alloue_champs_globale(2, GLO_GLOBALE, &outside.chp[2]), 1);
    GLOBALE* g = nullptr;
    ASSERT_EQ(lit_old_env(&outside, ENV_OUTIL, &g, 1), 1);
    EXPECT_EQ(g, (GLOBALE*)outside.chp[2] + 1);
    EXPECT_EQ(lit_old_env(&outside, ENV_OUTIL, &g, 2), 0);
    // An entry with no records and a null block are both refused, not read.
    EXPECT_EQ(lit_old_env(&outside, ENV_MATIERE, &g, 0), 0);
    EXPECT_EQ(lit_old_env(nullptr, ENV_OUTIL, &g, 0), 0);

    // Records that cannot be read are skipped; the current environment is unchanged.
    EXPECT_EQ(maj_environnement(&outside), 1);
    for (int genre = 0; genre < 4; genre++)
        EXPECT_EQ(tes_glo_env(genre), 0);
    // maj_environnement does not take over the block it is given, so the test releases it.
    desalloue_stucture_globale(&outside);

    GLOBALE none{};
    ASSERT_EQ(alloue_stucture_globale(5, &none), 1);
    EXPECT_EQ(maj_environnement(&none), 1);
    desalloue_stucture_globale(&none);
}


// ---------------------------------------------------------------------------------------------
// Shortage: a write that fails changes nothing and leaves the caller its arrays.

// Few increments, so that the allocator can run dry.
class RecordsShort : public RecordsSurface {
protected:
    void SetUp() override { open("MAXELT 100\nMAXBOC 4\nMAXTAM 3\nMAXTRA 3\n"); }

    // Calls attempt(budget) for growing budgets until it reports success; the number of failures.
    template <class F>
    static int failures_until_success(F attempt)
    {
        // The call is qualified because this member hides the namespace function of the same name
        // and accepts one argument only. The limit of 20000 ends the search if the attempt does
        // not come to succeed.
        return bdtest::failures_until_success(attempt, 20000);
    }
};

TEST_F(RecordsShort, NewPatchWriteFailsCleanly)
{
    int n = surface(2, 1);
    int failures = failures_until_success([&](unsigned budget) {
        int64_t before = bytes_in_use();
        CARREAU c = patch(0, 2, 1.0);
        int r;
        {
            // The shortage lasts as long as this object. The patch is built before it and the
            // checks run after the inner block closes, so only the write itself is short of
            // memory.
            Exhaust e(budget);
            r = e_carreau_surface(&c, 0, 1, n);
        }
        if (r)
            return true;
        CARREAU q;
        EXPECT_EQ(l_carreau_surface(&q, 0, 1, n), 0);
        // Column 1 of row 0 is position 1. A failed write must leave its block without fields, not
        // partly filled.
        EXPECT_EQ(patch_block(n, 1)->nbt, 0);
        // After a failure the arrays still belong to the test. libere_carreau frees the poles and
        // knots but not the limiting curves, so those are freed separately.
        free_limits(c);
        libere_carreau(c);
        EXPECT_EQ(bytes_in_use(), before) << budget;
        return false;
    });
    // At least one failure is required, or the shortage would not have been exercised at all.
    EXPECT_GT(failures, 0);
    CARREAU q;
    ASSERT_EQ(l_carreau_surface(&q, 0, 1, n), 1);
    EXPECT_EQ(q.nbcl, 2);
}

TEST_F(RecordsShort, PatchRewriteFailsCleanly)
{
    int n = surface(1, 1);
    CARREAU c = patch(0, 1, 1.0);
    ASSERT_EQ(e_carreau_surface(&c, 0, 0, n), 1);
    int failures = failures_until_success([&](unsigned budget) {
        CARREAU r;
        EXPECT_EQ(l_carreau_surface(&r, 0, 0, n), 1);
        // Taken after the read. The rewrite passes arrays the element already owns, so after a
        // failure nothing is to be freed and the count must be exactly the same.
        int64_t before = bytes_in_use();
        int ok;
        {
            Exhaust e(budget);
            ok = e_carreau_surface(&r, 0, 0, n);
        }
        if (ok)
            return true;
        CARREAU q;
        EXPECT_EQ(l_carreau_surface(&q, 0, 0, n), 1);
        EXPECT_EQ(q.nbcl, 1);
        // The old curve must still be in place, at its old address, so a failed rewrite cannot
        // have released it first.
        EXPECT_EQ(q.adrlim[0], c.adrlim[0]);
        EXPECT_EQ(bytes_in_use(), before) << budget;
        return false;
    });
    EXPECT_GT(failures, 0);
}

TEST_F(RecordsShort, HeaderWritesFailCleanly)
{
    int n = surface(2, 2);
    CARREAU c = patch(0, 0, 1.0);
    ASSERT_EQ(e_carreau_surface(&c, 1, 1, n), 1);
    int failures = failures_until_success([&](unsigned budget) {
        int64_t before = bytes_in_use();
        SURF s;
        init_surface(&s);
        // The new 5 x 3 grid cannot reuse the array of 4 patches, so the write has to allocate.
        // Until that succeeds, the old header and its patch must stay readable.
        s.nbcu = 5;
        s.nbcv = 3;
        s.cas = 3;
        int ok;
        {
            Exhaust e(budget);
            ok = e_struct_surface(&s, n);
        }
        if (ok)
            return true;
        SURF r;
        EXPECT_EQ(l_struct_surface(&r, n), 1);
        EXPECT_EQ(r.nbcu * r.nbcv, 4);
        CARREAU q;
        EXPECT_EQ(l_carreau_surface(&q, 1, 1, n), 1);
        EXPECT_EQ(bytes_in_use(), before) << budget;
        return false;
    });
    EXPECT_GT(failures, 0);
    SURF r;
    ASSERT_EQ(l_struct_surface(&r, n), 1);
    EXPECT_EQ(r.nbcu, 5);

    int k = element();
    ASSERT_EQ(cre_cou(k), 1);
    failures = failures_until_success([&](unsigned budget) {
        COURBE q;
        init_courbe(&q);
        // The struct has a point count but no arrays, so failures come from what the write itself
        // has to allocate.
        q.nbp = 1;
        int ok;
        {
            Exhaust e(budget);
            ok = e_struct_courbe(&q, k);
        }
        if (!ok) {
            EXPECT_EQ(l_struct_courbe(&q, k), 0);
        }
        return ok != 0;
    });
    EXPECT_GT(failures, 0);
}

TEST_F(RecordsShort, StatesAndEnvironmentRecordsFailCleanly)
{
    int failures = failures_until_success([&](unsigned budget) {
        int64_t before = bytes_in_use();
        // The last index is saved because a state whose write fails must be taken off the table
        // again, not left as an empty entry that later searches would meet.
        int32_t last = pos_glo_eta_gen[0];
        ETAT e;
        init_trietat(&e);
        e.couleur = 4;
        int i;
        {
            Exhaust x(budget);
            i = e_struct_eta(&e);
        }
        // The colour differs from the default, so a stored state has a non-zero index and 0 can
        // only mean failure here.
        if (i)
            return true;
        EXPECT_EQ(pos_glo_eta_gen[0], last);
        EXPECT_EQ(bytes_in_use(), before) << budget;
        return false;
    });
    EXPECT_GT(failures, 1);  // both the append and the write of the state have failed

    GLOBALE* first = nullptr;
    ASSERT_EQ(cre_glo_env(ENV_OUTIL, 3, &first), 1);
    // Record k gets k + 1 fields, so record 1 shows 2 before the removal.
    for (int k = 0; k < 3; k++)
        ASSERT_EQ(alloue_stucture_globale(k + 1, first + k), 1);
    failures = failures_until_success([&](unsigned budget) {
        int ok;
        {
            Exhaust x(budget);
            ok = ann_glo_env(ENV_OUTIL, 1);
        }
        if (ok)
            return true;
        EXPECT_EQ(tes_glo_env(ENV_OUTIL), 3);
        GLOBALE* g = nullptr;
        EXPECT_EQ(lit_glo_env(ENV_OUTIL, &g, 1), 1);
        // A failed removal must leave three records, with the one to be removed still in its
        // place.
        EXPECT_EQ(g->nbt, 2);
        return false;
    });
    EXPECT_GT(failures, 0);
    GLOBALE* g = nullptr;
    ASSERT_EQ(lit_glo_env(ENV_OUTIL, &g, 1), 1);
    // Once the removal succeeds, the former record 2 with its 3 fields has moved to index 1.
    EXPECT_EQ(g->nbt, 3);
}

TEST_F(RecordsShort, SmallRecordWritesFailCleanly)
{
    int n = element();
    int failures = failures_until_success([&](unsigned budget) {
        int64_t before = bytes_in_use();
        int ok;
        {
            Exhaust x(budget);
            ok = cre_hac(n);
        }
        if (ok)
            return true;
        EXPECT_EQ(tes_hac(n), 0);
        EXPECT_EQ(bytes_in_use(), before) << budget;
        return false;
    });
    EXPECT_GT(failures, 0);
    // A normal write follows the failures, to show that the record finally created is complete and
    // usable.
    EXPECT_EQ(e_hac_pas(2.0, n), 1);

    int m = element();
    failures = failures_until_success([&](unsigned budget) {
        EDM e;
        init_triedm(&e);
        e.valray = 3.0;
        int ok;
        {
            Exhaust x(budget);
            ok = e_struct_edm_elt(&e, m);
        }
        if (ok)
            return true;
        EDM r;
        // No byte count is compared here. A read returns 0 for a missing sub-record and for an
        // empty one, so this check accepts either state after a failure.
        EXPECT_EQ(l_struct_edm_elt(&r, m), 0);
        return false;
    });
    EXPECT_GT(failures, 0);
    EDM r;
    ASSERT_EQ(l_struct_edm_elt(&r, m), 1);
    EXPECT_EQ(r.valray, 3.0);
}

}  // namespace
