// Tests of the machining records of profiles: technology lists, technological functions, pitch
// modifiers, cycles with their sub-records, and cycle synchronisation.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bd_cyc.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pro.h"
#include "bd_ref.h"
#include "bd_tec.h"
#include "bd_test.h"
#include "bd_tra.h"
#include "zvtest.h"

namespace {

using namespace bdtest;

// Has to match the MAXTRA value in the text given to open_db; SetUp asserts that MAXTRA_gen
// agrees. It plays two parts in the tests: the limit of the trajectory table and, as a label or
// reference, the value meaning no trajectory.
constexpr int kMaxTra = 20;

// Takes every byte the allocator has left; gives it back when it goes.
struct MemoryHog {
    // Address and remaining size of each block held. release() lowers a size without moving the
    // address, so the destructor frees just the part that is still held.
    std::vector<std::pair<void*, unsigned>> blocks;
    MemoryHog()
    {
        // Anything printed to stdout while requests are being refused is captured and dropped,
        // which keeps it out of the test output.
        testing::internal::CaptureStdout();
        // Each size is requested until mallocC returns null, then the next smaller one is tried.
        // The small sizes take up the remainders that are too short for the large ones, down to 8
        // bytes.
        for (unsigned size : {4000000u, 1u << 20, 1u << 16, 1u << 12, 256u, 8u})
            while (void* p = mallocC(size)) blocks.push_back({p, size});
        testing::internal::GetCapturedStdout();
    }
    // Gives back one block of exactly `size` bytes (carved from a larger one when needed).
    void release(unsigned size)
    {
        // Cuts the piece from the tail of the first block that is big enough, so the block keeps
        // its start address. A 4000000-byte block asked for 256 bytes frees from offset 3999744
        // and stays recorded with 3999744 bytes. If no block is big enough, nothing is released.
        for (auto& [p, n] : blocks) {
            if (n < size) continue;
            freeC(static_cast<char*>(p) + (n - size), size);
            n -= size;
            return;
        }
    }
    ~MemoryHog()
    {
        // A block that release() gave back entirely has size 0 and must not be freed a second
        // time.
        for (auto [p, n] : blocks)
            if (n > 0) freeC(p, n);
    }
};

class Machining : public ::testing::Test {
protected:
    // With MAXPRO 8, profile 99 is out of range, and the tests use it as the bad profile. p_ is a
    // fresh profile without any machining list.
    void SetUp() override
    {
        ASSERT_EQ(open_db(dir_, "MAXLOC 1000000\nMAXBOC 2\nMAXPRO 8\nMAXTRA 20\nMAXELT 500\n"), 0);
        ASSERT_EQ(MAXTRA_gen, kMaxTra);
        p_ = aj_bdd_pro();
        ASSERT_GT(p_, 0);
    }
    void TearDown() override { ferme_desalloue_bdd(); }

    // A written cycle 0 of profile p_ with the given list counts.
    void write_cycle(int nbsscyc, int nbssgeo = 0, int ntec = 0, int ncrf = 0, int nfct = 0)
    {
        // The list is created only when the profile has no cycles, so a second call rewrites cycle
        // 0 in place. The tests rely on this to grow and shrink the sub-record lists of a cycle
        // that already holds data.
        if (tes_cyc_pro(p_) == 0) {
            ASSERT_EQ(cre_cyc_pro(1, p_), 1);
        }
        // Counts left out of the call are written as 0, so write_cycle(1) after write_cycle(0, 2)
        // would also empty the geometry list.
        CYCLE c;
        init_cycle(&c);
        c.nbsscyc = nbsscyc;
        c.nbssgeo = nbssgeo;
        c.ntec = ntec;
        c.ncrf = ncrf;
        c.nfct = nfct;
        ASSERT_EQ(e_struct_cyc_pro(&c, 0, p_), 1);
    }

    // Adds trajectories until the last number reaches `last`; does nothing if it is already there.
    // A failed assertion leaves this helper but not the test that called it.
    static void add_trajectories(int last)
    {
        while (dernier_tra() < last) ASSERT_GE(aj_bdd_tra(), 0);
    }

    // The array comes from mallocC because a cycle reference that accepts it becomes its owner and
    // releases it through the library's allocator. After a successful write the test must not free
    // it.
    static int32_t* int_array(std::vector<int32_t> values)
    {
        auto* a = static_cast<int32_t*>(mallocC(static_cast<unsigned>(values.size() * sizeof(int32_t))));
        std::memcpy(a, values.data(), values.size() * sizeof(int32_t));
        return a;
    }

    // Destroyed with the fixture, after TearDown has closed the database, so the directory
    // outlives the files opened in it.
    zvtest::TempDir dir_;
    int p_ = 0;
};

// Gives neighbouring entries different values, so that a shifted or truncated copy shows up in a
// comparison. For instance ent[40] is 39993, ree[40] is 7.0 and str[3] is "text 3".
TECHNO sample_techno()
{
    TECHNO t;
    init_technologie(&t);
    t.typcyc = 12;
    for (int k = 0; k < TEC_NB_ENT; ++k) t.ent[k] = 1000 * k - 7;
    for (int k = 0; k < TEC_NB_REE; ++k) t.ree[k] = 0.25 * k - 3.0;
    for (int k = 0; k < TEC_NB_STR; ++k) std::snprintf(t.str[k], sizeof t.str[k], "text %d", k);
    return t;
}

// ---------------------------------------------------------------- technology, functions, modifiers

TEST_F(Machining, TechnologyComparison)
{
    const TECHNO a = sample_techno();
    // Each case alters one thing in a copy of the sample. The real tolerance is approached from
    // both sides: ree[40] moved by 5e-08 still counts as equal, by 2e-07 it does not. "text 3"
    // ends at byte 6, so a change at byte 70 lies behind the terminator and is ignored.
    struct Case {
        const char* what;
        void (*change)(TECHNO&);
        int equal;
    } cases[] = {
        {"identical", [](TECHNO&) {}, 1},
        {"real within 1e-07", [](TECHNO& t) { t.ree[40] += 5e-08; }, 1},
        {"real beyond 1e-07", [](TECHNO& t) { t.ree[40] += 2e-07; }, 0},
        {"cycle type", [](TECHNO& t) { t.typcyc = 13; }, 0},
        {"last int", [](TECHNO& t) { t.ent[40] += 1; }, 0},
        {"text", [](TECHNO& t) { t.str[6][0] = 'X'; }, 0},
        {"bytes after the terminator", [](TECHNO& t) { t.str[3][70] = 'Z'; }, 1},
    };
    // Compared in both orders, since the result must not depend on which record comes first.
    for (const Case& c : cases) {
        TECHNO b = a;
        c.change(b);
        EXPECT_EQ(comp_technologie(&a, &b), c.equal) << c.what;
        EXPECT_EQ(comp_technologie(&b, &a), c.equal) << c.what;
    }
}

TEST_F(Machining, TechnologyListOfAProfile)
{
    // Taken before the list exists and compared at the end, so list, blocks and fields must all
    // have been released by then.
    const ETAT_ALLOC before = allocator_state();
    EXPECT_EQ(tes_tec_pro(p_), 0);
    EXPECT_EQ(tes_tec_pro(-1), 0);
    EXPECT_EQ(cre_tec_pro(2, 99), 0);
    ASSERT_EQ(cre_tec_pro(3, p_), 1);
    EXPECT_EQ(tes_tec_pro(p_), 3);

    GLOBALE* b = nullptr;
    // lit_glo_pro yields the stored block itself: what e_struct_tec puts into b is found again
    // when record 1 is read later. The pointer is fetched again after each resize of the list.
    ASSERT_EQ(lit_glo_pro(PRO_TEC, &b, 1, p_), 1);
    TECHNO t = sample_techno();
    t.typcyc = 40000;  // stored on 16 bits
    ASSERT_EQ(e_struct_tec(b, &t), 1);
    EXPECT_EQ(b->nbt, TEC_NB_CHAMPS);
    EXPECT_EQ(b->typ[TEC_STR], GLO_TXT80);
    EXPECT_EQ(b->nbe[TEC_REE], TEC_NB_REE);

    TECHNO back;
    init_technologie(&back);
    ASSERT_EQ(l_struct_tec(b, &back), 1);
    // 40000 does not fit a signed 16-bit value and reads back as 40000 - 65536 = -25536. The type
    // is then set back by hand, because comp_technologie compares it and would otherwise report a
    // difference.
    EXPECT_EQ(back.typcyc, -25536);
    back.typcyc = t.typcyc;
    EXPECT_EQ(comp_technologie(&t, &back), 1);

    // Records 0 and 2 were never written.
    ASSERT_EQ(lit_glo_pro(PRO_TEC, &b, 2, p_), 1);
    EXPECT_EQ(l_struct_tec(b, &back), 0);

    // Shrinking keeps record 1's neighbours below the count; growing adds empty blocks.
    ASSERT_EQ(cre_tec_pro(2, p_), 1);
    // Record 1 was the middle of three and is now the last of two; its contents must have come
    // through the resize.
    ASSERT_EQ(lit_glo_pro(PRO_TEC, &b, 1, p_), 1);
    ASSERT_EQ(l_struct_tec(b, &back), 1);
    EXPECT_EQ(back.ent[40], t.ent[40]);
    EXPECT_EQ(sup_tec_pro(p_), 1);
    EXPECT_EQ(tes_tec_pro(p_), 0);
    EXPECT_EQ(sup_tec_pro(99), 0);
    expect_allocator_back_to(before);
}

TEST_F(Machining, FunctionRecordsAndShortStoredFields)
{
    const ETAT_ALLOC before = allocator_state();
    FCTTEC f;
    init_fcttechno(&f);
    f.typfct = -3;
    f.ent[2] = 77;
    f.ree[10] = 1.5;
    std::strcpy(f.str[1], "spindle");
    // This block belongs to no profile, so the test itself has to release it with
    // desalloue_stucture_globale.
    GLOBALE g{};
    ASSERT_EQ(e_struct_fct(&g, &f), 1);
    // Function records use the same field positions as technology records (TEC_ENT, TEC_REE,
    // TEC_STR) but with their own, separate counts.
    EXPECT_EQ(g.nbe[TEC_ENT], FCT_NB_ENT);
    EXPECT_EQ(g.nbe[TEC_STR], FCT_NB_STR);
    FCTTEC back;
    init_fcttechno(&back);
    ASSERT_EQ(l_struct_fct(&g, &back), 1);
    EXPECT_EQ(back.typfct, -3);
    EXPECT_EQ(back.ent[2], 77);
    EXPECT_EQ(back.ree[10], 1.5);
    EXPECT_STREQ(back.str[1], "spindle");

    // A stored record with fewer reals than the record holds (an older file) copies only those.
    g.nbe[TEC_REE] = 4;
    // With a count of 4, entries 0 to 3 travel and entry 4 does not. Writing 8.0 into f.ree[4]
    // therefore never reaches `back`, which keeps its 9.0. It also shows that writing to an
    // existing block leaves the block's count as it was.
    back.ree[4] = 9.0;
    f.ree[4] = 8.0;
    ASSERT_EQ(e_struct_fct(&g, &f), 1);
    ASSERT_EQ(l_struct_fct(&g, &back), 1);
    EXPECT_EQ(back.ree[4], 9.0);
    // The true count is restored before the release, because fields are freed by their count and
    // this one was allocated with FCT_NB_REE values.
    g.nbe[TEC_REE] = FCT_NB_REE;
    desalloue_stucture_globale(&g);

    GLOBALE empty{};
    EXPECT_EQ(l_struct_fct(&empty, &back), 0);
    // An empty block is refused before the output record is touched, so even a null output is
    // acceptable here.
    EXPECT_EQ(l_struct_tec(&empty, nullptr), 0);
    expect_allocator_back_to(before);
}

// Adds a list of two pitches, indices 0 and 1, to the profile. Modifiers hang below a pitch, so no
// modifier call can succeed without that list.
class MachiningPitch : public Machining {
protected:
    void SetUp() override
    {
        Machining::SetUp();
        ASSERT_EQ(cre_pas_pro(2, p_), 1);
    }
    // Sets label, origin and type code. The caller then fills the one value member that goes with
    // the type: dou for GLO_REEL8, str for GLO_TXT80, ent for GLO_INT4.
    static MODPASCAL modifier(const char* lab, int ori, int typ)
    {
        MODPASCAL m;
        init_modificateurs_pascal(&m);
        std::strncpy(m.lab, lab, sizeof m.lab - 1);
        m.ori = ori;
        m.typ = typ;
        return m;
    }
};

TEST_F(MachiningPitch, ModifierValuesChangeType)
{
    const ETAT_ALLOC before = allocator_state();
    EXPECT_EQ(tes_mod_pas(1, p_), 0);
    // The arguments run from the inside out: modifier count, pitch, profile. The readers and
    // writers take modifier index, pitch, profile in the same way.
    ASSERT_EQ(cre_mod_pas(3, 1, p_), 1);
    EXPECT_EQ(tes_mod_pas(1, p_), 3);
    EXPECT_EQ(tes_mod_pas(0, p_), 0);

    // Reading a modifier that was never written fails and leaves the caller's record as it was,
    // unlike the cycle readers, which reset their output to initial values.
    MODPASCAL r = modifier("unchanged", 9, 0);
    EXPECT_EQ(l_struct_mod_pas(&r, 0, 1, p_), 0) << "a modifier without a value";
    EXPECT_STREQ(r.lab, "unchanged");

    MODPASCAL m = modifier("FEED", 4, GLO_REEL8);
    m.dou = 2.5;
    ASSERT_EQ(e_struct_mod_pas(&m, 0, 1, p_), 1);
    ASSERT_EQ(l_struct_mod_pas(&r, 0, 1, p_), 1);
    EXPECT_EQ(r.typ, GLO_REEL8);
    EXPECT_EQ(r.dou, 2.5);
    EXPECT_EQ(r.ori, 4);
    EXPECT_STREQ(r.lab, "FEED");

    // Overwrites modifier 0, which held a real, with a text: the stored value has to change type
    // and size in place.
    m = modifier("NAME", 5, GLO_TXT80);
    std::strcpy(m.str, "roughing");
    ASSERT_EQ(e_struct_mod_pas(&m, 0, 1, p_), 1);
    // Marker values in the members that do not belong to a text; the read must fill str and leave
    // both alone.
    r.dou = 7.0;
    r.ent = 11;
    ASSERT_EQ(l_struct_mod_pas(&r, 0, 1, p_), 1);
    EXPECT_EQ(r.typ, GLO_TXT80);
    EXPECT_STREQ(r.str, "roughing");
    EXPECT_EQ(r.dou, 7.0) << "other value members stay as they were";
    EXPECT_EQ(r.ent, 11);

    // Modifier 2 is written while modifier 1 stays empty, so the entries of a list need not be
    // filled in order.
    m = modifier("COUNT", 6, GLO_INT4);
    m.ent = -123456;
    ASSERT_EQ(e_struct_mod_pas(&m, 2, 1, p_), 1);
    ASSERT_EQ(l_struct_mod_pas(&r, 2, 1, p_), 1);
    EXPECT_EQ(r.typ, GLO_INT4);
    EXPECT_EQ(r.ent, -123456);

    // Refused writes change nothing.
    struct Bad {
        int typ, j, i, n;
    } bad[] = {{GLO_INT2, 0, 1, p_}, {GLO_VIDE, 0, 1, p_}, {GLO_INT4, 3, 1, p_}, {GLO_INT4, -1, 1, p_},
               {GLO_INT4, 0, 2, p_}, {GLO_INT4, 0, 1, 99}};
    // The table goes through two type codes that a modifier cannot hold, a modifier index of 3 and
    // of -1 in a list of three, pitch 2 where the last is 1, and a bad profile.
    for (const Bad& b : bad) {
        MODPASCAL w = modifier("BAD", 1, b.typ);
        EXPECT_EQ(e_struct_mod_pas(&w, b.j, b.i, b.n), 0) << b.typ << " " << b.j << " " << b.i << " " << b.n;
    }
    ASSERT_EQ(l_struct_mod_pas(&r, 0, 1, p_), 1);
    EXPECT_STREQ(r.lab, "NAME");
    EXPECT_EQ(l_struct_mod_pas(&r, 3, 1, p_), 0);

    // Shrinking keeps modifier 0 and releases the others.
    ASSERT_EQ(cre_mod_pas(1, 1, p_), 1);
    EXPECT_EQ(tes_mod_pas(1, p_), 1);
    ASSERT_EQ(l_struct_mod_pas(&r, 0, 1, p_), 1);
    EXPECT_STREQ(r.str, "roughing");
    EXPECT_EQ(l_struct_mod_pas(&r, 1, 1, p_), 0);
    EXPECT_EQ(sup_mod_pas(1, p_), 1);
    EXPECT_EQ(tes_mod_pas(1, p_), 0);
    // Pitch 5 does not exist, so both releasing and creating its modifiers are refused.
    EXPECT_EQ(sup_mod_pas(5, p_), 0);
    EXPECT_EQ(cre_mod_pas(1, 5, p_), 0);
    expect_allocator_back_to(before);
}

TEST_F(MachiningPitch, ModifierGrowthFailingHalfWayKeepsTheFormerList)
{
    ASSERT_EQ(cre_mod_pas(1, 0, p_), 1);
    const ETAT_ALLOC before = allocator_state();
    {
        // The inner scope ends the hog before the allocator is compared with `before`, so any
        // difference left would come from the failed call.
        MemoryHog hog;
        // Room for the longer list, none for the modifiers themselves.
        hog.release(3 * sizeof(GLOBALE));
        // The list of three blocks can be allocated but their contents cannot. The call must undo
        // the new list and leave the count at 1.
        EXPECT_EQ(cre_mod_pas(3, 0, p_), 0);
        EXPECT_EQ(tes_mod_pas(0, p_), 1);
    }
    expect_allocator_back_to(before);
    // The same request succeeds once memory is back, so the failure has not damaged the list. Its
    // added modifier 2 is empty and cannot be read yet.
    ASSERT_EQ(cre_mod_pas(3, 0, p_), 1);
    MODPASCAL r;
    init_modificateurs_pascal(&r);
    EXPECT_EQ(l_struct_mod_pas(&r, 2, 0, p_), 0);
}

// ---------------------------------------------------------------- cycles

TEST_F(Machining, ProfileWithoutCycles)
{
    EXPECT_EQ(tes_cyc_pro(p_), 0);
    EXPECT_EQ(l_tycyc_pro(0, p_), 0);
    EXPECT_EQ(l_toure_pro(0, p_), 0);
    EXPECT_EQ(l_polab_pro(0, p_), MAXTRA_gen);
    EXPECT_EQ(l_nbscy_pro(0, p_), 0);
    CYCLE c;
    // Fills the record with junk so that the values checked after the failed read must have been
    // put there by the reader: no trajectory, colour 2, set -1 and an empty text.
    std::memset(&c, 0x5a, sizeof c);
    EXPECT_EQ(l_struct_cyc_pro(&c, 0, p_), 0);
    EXPECT_EQ(c.label, MAXTRA_gen);
    EXPECT_EQ(c.couleur, 2);
    EXPECT_EQ(c.set, -1);
    EXPECT_EQ(c.lab[0], 0);
    // Writing does not create the list; cre_cyc_pro has to come first.
    EXPECT_EQ(e_struct_cyc_pro(&c, 0, p_), 0);
    EXPECT_EQ(cre_cyc_pro(1, 99), 0);
    EXPECT_EQ(tes_cyc_pro(99), 0);
    EXPECT_EQ(sup_cyc_pro(99), 0);
}

TEST_F(Machining, UnwrittenCyclesHaveNoFields)
{
    // The list now has two entries, but they are empty blocks. Counts read as 0, the label as no
    // trajectory, and sub-record or synchronisation calls are refused until e_struct_cyc_pro has
    // written the cycle.
    ASSERT_EQ(cre_cyc_pro(2, p_), 1);
    EXPECT_EQ(tes_cyc_pro(p_), 2);
    EXPECT_EQ(l_nbscy_pro(0, p_), 0);
    CYCTRAJET t;
    init_cyctrajet(&t);
    EXPECT_EQ(e_struct_cyc_tra_pro(&t, 0, 0, p_), 0);
    EXPECT_EQ(l_polab_pro(1, p_), MAXTRA_gen);
    EXPECT_EQ(tes_syn_cyc(0, p_), 0);
    EXPECT_EQ(cre_syn_cyc(0, p_), 0);
    CYCLE c;
    EXPECT_EQ(l_struct_cyc_pro(&c, 1, p_), 0);
    double x = 0, y = 0;
    char text[256];
    EXPECT_EQ(l_label_pro(&x, &y, text, 0, p_), 0);
}

TEST_F(Machining, CycleRoundTrip)
{
    // The label below names trajectory 6, which has to exist to be stored as a reference.
    add_trajectories(8);
    ASSERT_EQ(cre_cyc_pro(2, p_), 1);
    CYCLE c;
    init_cycle(&c);
    std::strcpy(c.lab, "POCKET 1");
    // Sets bytes 100 to 254. The memcmp over the whole buffer further down would fail if the text
    // were copied only up to its first terminator.
    std::memset(c.out + 100, 'q', 155);  // all 256 bytes travel
    c.posx = 12.5;
    c.posy = -3.25;
    c.label = 6;
    c.cas = 3;
    c.tycyc = 125;
    c.plan = 2;
    c.couche = 70000;  // stored on 16 bits
    c.couleur = 5;
    c.groupe = 9;
    c.tourelle = 2;
    c.set = -7;
    c.tpsd = 1.0;
    c.tpst = 2.0;
    c.tpsr = 3.0;
    c.tpsf = 4.0;
    c.nbsscyc = 2;
    c.nbssgeo = 1;
    c.ntec = 3;
    c.ncrf = 1;
    c.nfct = 2;
    ASSERT_EQ(e_struct_cyc_pro(&c, 1, p_), 1);

    CYCLE r;
    ASSERT_EQ(l_struct_cyc_pro(&r, 1, p_), 1);
    EXPECT_STREQ(r.lab, "POCKET 1");
    EXPECT_EQ(std::memcmp(r.out, c.out, sizeof c.out), 0);
    EXPECT_EQ(r.posx, 12.5);
    EXPECT_EQ(r.posy, -3.25);
    EXPECT_EQ(r.label, 6);
    EXPECT_EQ(r.cas, 3);
    EXPECT_EQ(r.tycyc, 125);
    EXPECT_EQ(r.plan, 2);
    // 70000 - 65536 = 4464: the low 16 bits of the layer are what is kept.
    EXPECT_EQ(r.couche, 4464);
    EXPECT_EQ(r.couleur, 5);
    EXPECT_EQ(r.groupe, 9);
    EXPECT_EQ(r.tourelle, 2);
    EXPECT_EQ(r.set, -7);
    EXPECT_EQ(r.tpsd + r.tpst + r.tpsr + r.tpsf, 10.0);
    EXPECT_EQ(r.tpsf, 4.0);
    EXPECT_EQ(r.nbsscyc, 2);
    EXPECT_EQ(r.nbssgeo, 1);
    EXPECT_EQ(r.ntec, 3);
    EXPECT_EQ(r.ncrf, 1);
    EXPECT_EQ(r.nfct, 2);

    // The single-field readers must agree with the full record just read.
    EXPECT_EQ(l_tycyc_pro(1, p_), 125);
    EXPECT_EQ(l_toure_pro(1, p_), 2);
    EXPECT_EQ(l_polab_pro(1, p_), 6);
    EXPECT_EQ(l_nbscy_pro(1, p_), 2);
    EXPECT_EQ(l_nbsgeo_pro(1, p_), 1);
    EXPECT_EQ(l_nbstec_pro(1, p_), 3);
    EXPECT_EQ(l_nbscrf_pro(1, p_), 1);
    EXPECT_EQ(l_nbsfct_pro(1, p_), 2);
    double x = 0, y = 0;
    char text[256];
    ASSERT_EQ(l_label_pro(&x, &y, text, 1, p_), 1);
    EXPECT_EQ(x, 12.5);
    EXPECT_EQ(y, -3.25);
    EXPECT_STREQ(text, "POCKET 1");

    // Cycle 0 is still an empty block; the stored form has its 11 fields.
    EXPECT_EQ(l_tycyc_pro(0, p_), 0);
    GLOBALE* g = nullptr;
    ASSERT_EQ(lit_glo_pro(PRO_CYC, &g, 1, p_), 1);
    EXPECT_EQ(g->nbt, CYC_NB_CHAMPS);
    EXPECT_EQ(g->typ[CYC_SYN], GLO_GLOBALE);
    // The synchronisation field is present with the nested-block type but has no block until one
    // is created.
    EXPECT_EQ(g->nbe[CYC_SYN], 0);
    EXPECT_EQ(g->nbe[CYC_FCT], 2);
    EXPECT_EQ(g->typ[CYC_LAB], GLO_PNTTRA);
}

TEST_F(Machining, LabelTrajectoryReferences)
{
    add_trajectories(15);
    ASSERT_EQ(cre_cyc_pro(1, p_), 1);
    // Trajectories have a number, which compaction may change, and a slot, which says where the
    // record is stored. Cycles store the slot, so the test asks for it through noenr_tra.
    const int slot5 = noenr_tra(5);
    // Each label is written in one form and read back in both. Numbers go through
    // e_struct_cyc_pro, slots through e_struct_cyc_enr. A value at or past the limit, such as 20
    // or 23, becomes 20, meaning none; -5 is stored as the slot of trajectory 5 and reads as 5,
    // since that trajectory is not deleted.
    struct Case {
        const char* what;
        int mode;  // 0 numbers, 1 slots
        int label;
        int as_number;
        int as_slot;
    } cases[] = {
        {"a number", 0, 7, 7, noenr_tra(7)},
        {"none", 0, kMaxTra, kMaxTra, kMaxTra},
        {"beyond the table", 0, kMaxTra + 3, kMaxTra, kMaxTra},
        {"a deleted number", 0, -5, 5, slot5},
        {"a slot", 1, 12, posno_tra(12), 12},
        {"a slot beyond the table", 1, kMaxTra, kMaxTra, kMaxTra},
    };
    for (const Case& k : cases) {
        CYCLE c;
        init_cycle(&c);
        c.label = k.label;
        ASSERT_EQ(k.mode == 0 ? e_struct_cyc_pro(&c, 0, p_) : e_struct_cyc_enr(&c, 0, p_), 1) << k.what;
        CYCLE r;
        ASSERT_EQ(l_struct_cyc_pro(&r, 0, p_), 1);
        EXPECT_EQ(r.label, k.as_number) << k.what;
        ASSERT_EQ(l_struct_cyc_enr(&r, 0, p_), 1);
        EXPECT_EQ(r.label, k.as_slot) << k.what;
    }
}

TEST_F(Machining, TrajectorySubRecordListsFollowTheCycle)
{
    add_trajectories(10);
    // Taken after the trajectories were added, so their memory is not part of the comparison.
    const ETAT_ALLOC before = allocator_state();
    write_cycle(3);
    CYCTRAJET t;
    EXPECT_EQ(l_struct_cyc_tra_pro(&t, 1, 0, p_), 0) << "not written yet";
    EXPECT_EQ(t.dapp, MAXTRA_gen);
    EXPECT_EQ(t.npla, 1);
    init_cyctrajet(&t);
    // The cycle was written with three trajectory sub-records, so index 3 is past the end. Writing
    // does not extend the list.
    EXPECT_EQ(e_struct_cyc_tra_pro(&t, 3, 0, p_), 0);
    for (int j = 0; j < 3; ++j) {
        init_cyctrajet(&t);
        // The values depend on j, so a sub-record read from the wrong place is noticed: record 2
        // has npla 4, modf -2 and dapp 3.
        t.npla = static_cast<NOPLAN>(j + 2);
        t.indr = 40000;
        t.modf = -j;
        t.dapp = j + 1;
        t.frap = 10;
        t.ftrs = -4;  // a deleted number stores its trajectory's slot
        ASSERT_EQ(e_struct_cyc_tra_pro(&t, j, 0, p_), 1) << j;
    }
    CYCTRAJET r;
    ASSERT_EQ(l_struct_cyc_tra_pro(&r, 2, 0, p_), 1);
    EXPECT_EQ(r.npla, 4);
    EXPECT_EQ(r.indr, -25536);
    EXPECT_EQ(r.modf, -2);
    EXPECT_EQ(r.dapp, 3);
    EXPECT_EQ(r.frap, 10);
    EXPECT_EQ(r.ftrs, 4);
    // Reference members left at their initial value come back as no trajectory, not as 0.
    EXPECT_EQ(r.fapp, MAXTRA_gen);
    EXPECT_EQ(r.drap, MAXTRA_gen);

    // The slot form stores slots whatever numbers they hold.
    init_cyctrajet(&t);
    t.dcab = noenr_tra(9);
    ASSERT_EQ(e_struct_cyc_tra_enr(&t, 1, 0, p_), 1);
    ASSERT_EQ(l_struct_cyc_tra_pro(&r, 1, 0, p_), 1);
    EXPECT_EQ(r.dcab, 9);

    // Rewriting the cycle with one sub-record keeps the first and releases the others.
    write_cycle(1);
    EXPECT_EQ(l_nbscy_pro(0, p_), 1);
    ASSERT_EQ(l_struct_cyc_tra_pro(&r, 0, 0, p_), 1);
    EXPECT_EQ(r.dapp, 1);
    EXPECT_EQ(l_struct_cyc_tra_pro(&r, 1, 0, p_), 0);
    ASSERT_EQ(sup_cyc_pro(p_), 1);
    EXPECT_EQ(tes_cyc_pro(p_), 0);
    expect_allocator_back_to(before);
}

// Deleted trajectories: a cycle reads them negated, and after compaction it must not name their
// freed slots, which the next trajectory added takes over.
TEST_F(Machining, CompactionLeavesNoCycleOnAFreedTrajectorySlot)
{
    add_trajectories(8);
    CYCLE c;
    init_cycle(&c);
    c.label = 5;
    c.nbsscyc = 1;
    ASSERT_EQ(cre_cyc_pro(1, p_), 1);
    ASSERT_EQ(e_struct_cyc_pro(&c, 0, p_), 1);
    CYCTRAJET t;
    init_cyctrajet(&t);
    // Three references with different fates: 7 is renumbered when 5 disappears, 5 itself is
    // deleted, and 2 lies below the gap and keeps its number.
    t.dapp = 7;
    t.ftra = 5;
    t.drap = 2;
    ASSERT_EQ(e_struct_cyc_tra_pro(&t, 0, 0, p_), 1);
    // Remembered now, because number 5 will belong to another trajectory after the compaction.
    const int slot5 = noenr_tra(5);

    ASSERT_EQ(sup_bdd_tra(5), 1);
    // Deletion only marks the trajectory: the cycle still refers to it and reports its number
    // negated until the compaction runs.
    EXPECT_EQ(l_polab_pro(0, p_), -5);
    CYCTRAJET r;
    ASSERT_EQ(l_struct_cyc_tra_pro(&r, 0, 0, p_), 1);
    EXPECT_EQ(r.ftra, -5);

    ASSERT_EQ(compact_tra(), 1);
    // Compaction drops number 5 and moves the higher ones down, so the last of 8 becomes 7.
    EXPECT_EQ(dernier_tra(), 7);
    EXPECT_EQ(l_polab_pro(0, p_), MAXTRA_gen);
    ASSERT_EQ(l_struct_cyc_tra_pro(&r, 0, 0, p_), 1);
    EXPECT_EQ(r.dapp, 6) << "trajectory 7 became 6";
    EXPECT_EQ(r.drap, 2);
    EXPECT_EQ(r.ftra, MAXTRA_gen);

    // The next trajectory takes the freed slot; the cycle still names none.
    const int n = aj_bdd_tra();
    // Without this match the checks below would prove nothing: they matter because the new
    // trajectory sits in the very slot the cycle used to refer to.
    ASSERT_EQ(noenr_tra(n), slot5);
    EXPECT_EQ(l_polab_pro(0, p_), MAXTRA_gen);
    ASSERT_EQ(l_struct_cyc_tra_pro(&r, 0, 0, p_), 1);
    EXPECT_EQ(r.ftra, MAXTRA_gen);
    EXPECT_EQ(r.dapp, 6);
}

TEST_F(Machining, GeometrySubRecordsCountTheirElements)
{
    while (dernier_elt() < 21) ASSERT_GT(aj_bdd_elt(), 0);
    // Elements may already be referenced, so the test checks changes relative to these starting
    // counts.
    const int c20 = l_compt(20), c21 = l_compt(21);
    write_cycle(0, 2);
    CYCGEOM g;
    EXPECT_EQ(l_struct_cyc_geo_pro(&g, 0, 0, p_), 0);
    EXPECT_EQ(g.dgeo, MAXELT_gen);
    init_cycgeom(&g);
    // Both ends name element 20, so one sub-record adds two references to it.
    g.dgeo = g.fgeo = 20;
    g.indr = 3;
    ASSERT_EQ(e_struct_cyc_geo_pro(&g, 0, 0, p_), 1);
    EXPECT_EQ(l_compt(20), c20 + 2);
    // A rewrite must give up the old references as it takes the new ones; otherwise the count
    // would climb to c20 + 4.
    ASSERT_EQ(e_struct_cyc_geo_pro(&g, 0, 0, p_), 1);
    EXPECT_EQ(l_compt(20), c20 + 2) << "rewriting the same elements";
    // Moving one end shifts one reference from element 20 to element 21.
    g.fgeo = 21;
    ASSERT_EQ(e_struct_cyc_geo_pro(&g, 0, 0, p_), 1);
    EXPECT_EQ(l_compt(20), c20 + 1);
    EXPECT_EQ(l_compt(21), c21 + 1);

    CYCGEOM none;
    init_cycgeom(&none);
    ASSERT_EQ(e_struct_cyc_geo_pro(&none, 1, 0, p_), 1);
    EXPECT_EQ(e_struct_cyc_geo_pro(&none, 2, 0, p_), 0);

    CYCGEOM r;
    ASSERT_EQ(l_struct_cyc_geo_pro(&r, 0, 0, p_), 1);
    EXPECT_EQ(r.dgeo, 20);
    EXPECT_EQ(r.fgeo, 21);
    EXPECT_EQ(r.indr, 3);
    ASSERT_EQ(l_struct_cyc_geo_pro(&r, 1, 0, p_), 1);
    EXPECT_EQ(r.dgeo, MAXELT_gen);
    EXPECT_EQ(r.fgeo, MAXELT_gen);

    // A deleted element reads negated and stays referenced.
    ASSERT_EQ(sup_bdd_elt(21), 1);
    ASSERT_EQ(l_struct_cyc_geo_pro(&r, 0, 0, p_), 1);
    EXPECT_EQ(r.fgeo, -21);

    // Releasing the cycle drops the rest.
    ASSERT_EQ(cre_cyc_pro(0, p_), 1);
    EXPECT_EQ(l_compt(20), c20);
    EXPECT_EQ(l_compt(21), c21);
}

TEST_F(Machining, TechnologyAndFunctionsOfACycle)
{
    // Room for two technology records and one function record, so index 2 of the former and index
    // 1 of the latter are refused.
    write_cycle(0, 0, 2, 0, 1);
    const TECHNO t = sample_techno();
    TECHNO w = t;
    ASSERT_EQ(e_struct_cyc_tec_pro(&w, 1, 0, p_), 1);
    EXPECT_EQ(e_struct_cyc_tec_pro(&w, 2, 0, p_), 0);
    TECHNO r;
    ASSERT_EQ(l_struct_cyc_tec_pro(&r, 1, 0, p_), 1);
    EXPECT_EQ(comp_technologie(&t, &r), 1);
    // A marker: the failed read of the unwritten record 0 must reset it to 0.
    r.typcyc = 5;
    EXPECT_EQ(l_struct_cyc_tec_pro(&r, 0, 0, p_), 0);
    EXPECT_EQ(r.typcyc, 0) << "left at its initial values";

    FCTTEC f;
    init_fcttechno(&f);
    f.typfct = 8;
    f.ree[0] = 0.5;
    ASSERT_EQ(e_struct_cyc_fct_pro(&f, 0, 0, p_), 1);
    EXPECT_EQ(e_struct_cyc_fct_pro(&f, 1, 0, p_), 0);
    FCTTEC fr;
    ASSERT_EQ(l_struct_cyc_fct_pro(&fr, 0, 0, p_), 1);
    EXPECT_EQ(fr.typfct, 8);
    EXPECT_EQ(fr.ree[0], 0.5);
    EXPECT_EQ(l_struct_cyc_fct_pro(&fr, 0, 0, 99), 0);
}

TEST_F(Machining, CycleReferencesTakeOverTheirArrays)
{
    const ETAT_ALLOC before = allocator_state();
    write_cycle(0, 0, 0, 2);
    CYCREF w;
    init_cycref(&w);
    CYCREF r;
    EXPECT_EQ(l_struct_cyc_crf_pro(&r, 0, 0, p_), 0);
    EXPECT_EQ(r.indtec, -1);
    EXPECT_EQ(r.adrfct, nullptr);

    w.indtec = 1;
    w.indref = 70000;
    w.nfct = 3;
    w.adrfct = int_array({4, 5, 6});
    // Kept to check that the record stores this very array and not a copy of it.
    int32_t* first = w.adrfct;
    ASSERT_EQ(e_struct_cyc_crf_pro(&w, 0, 0, p_), 1);
    ASSERT_EQ(l_struct_cyc_crf_pro(&r, 0, 0, p_), 1);
    EXPECT_EQ(r.indtec, 1);
    EXPECT_EQ(r.indref, 4464);
    EXPECT_EQ(r.nfct, 3);
    EXPECT_EQ(r.adrfct, first) << "the stored array itself";
    EXPECT_EQ(r.adrfct[2], 6);

    // Handing the stored array back: kept with its own count, refused with another.
    r.indtec = 2;
    ASSERT_EQ(e_struct_cyc_crf_pro(&r, 0, 0, p_), 1);
    r.nfct = 2;
    EXPECT_EQ(e_struct_cyc_crf_pro(&r, 0, 0, p_), 0);
    CYCREF again;
    ASSERT_EQ(l_struct_cyc_crf_pro(&again, 0, 0, p_), 1);
    EXPECT_EQ(again.indtec, 2);
    EXPECT_EQ(again.nfct, 3);
    EXPECT_EQ(again.adrfct, first);

    // A new array replaces and releases the former; none at all is allowed too.
    w.nfct = 1;
    // The former array already belongs to the record, so overwriting the pointer in w loses
    // nothing. The successful write releases that array, which is why r is read again before its
    // pointer is used.
    w.adrfct = int_array({9});
    ASSERT_EQ(e_struct_cyc_crf_pro(&w, 0, 0, p_), 1);
    ASSERT_EQ(l_struct_cyc_crf_pro(&r, 0, 0, p_), 1);
    EXPECT_EQ(r.nfct, 1);
    EXPECT_EQ(r.adrfct[0], 9);
    CYCREF empty;
    init_cycref(&empty);
    ASSERT_EQ(e_struct_cyc_crf_pro(&empty, 1, 0, p_), 1);
    ASSERT_EQ(l_struct_cyc_crf_pro(&r, 1, 0, p_), 1);
    EXPECT_EQ(r.nfct, 0);
    EXPECT_EQ(r.adrfct, nullptr);

    // Refused: a count without an array, a negative count, an index past the list.
    CYCREF bad;
    init_cycref(&bad);
    // Slot 1 already holds a valid empty reference, so these refusals come from the contents of
    // the record and not from the index.
    bad.nfct = 2;
    EXPECT_EQ(e_struct_cyc_crf_pro(&bad, 1, 0, p_), 0);
    bad.nfct = -1;
    EXPECT_EQ(e_struct_cyc_crf_pro(&bad, 1, 0, p_), 0);
    EXPECT_EQ(e_struct_cyc_crf_pro(&empty, 2, 0, p_), 0);

    ASSERT_EQ(sup_cyc_pro(p_), 1);
    expect_allocator_back_to(before);
}

TEST_F(Machining, Synchronisation)
{
    ASSERT_EQ(cre_cyc_pro(2, p_), 1);
    SYNCHRO s;
    init_synchro(&s);
    // Parents that do not exist: an unwritten cycle, an index past the list, a bad profile.
    for (auto [i, n] : {std::pair{1, p_}, std::pair{2, p_}, std::pair{0, 99}}) {
        EXPECT_EQ(tes_syn_cyc(i, n), 0);
        EXPECT_EQ(cre_syn_cyc(i, n), 0);
        EXPECT_EQ(sup_syn_cyc(i, n), 0);
        EXPECT_EQ(e_struct_syn_cyc(&s, i, n), 0);
        EXPECT_EQ(l_struct_syn_cyc(&s, i, n), 0);
    }
    // Writes cycle 0 of the existing list of two; cycle 1 stays unwritten.
    write_cycle(1);
    const ETAT_ALLOC before = allocator_state();
    // The result is easily misread: 1 means a written cycle without a synchronisation record. With
    // a record it is 0, and it is also 0 when the cycle or profile does not exist.
    EXPECT_EQ(tes_syn_cyc(0, p_), 1);
    s.noesclave = 3;
    EXPECT_EQ(l_struct_syn_cyc(&s, 0, p_), 0);
    EXPECT_EQ(s.noesclave, 3) << "left unchanged";

    ASSERT_EQ(cre_syn_cyc(0, p_), 1);
    EXPECT_EQ(tes_syn_cyc(0, p_), 0);
    // Creating a second time is accepted.
    ASSERT_EQ(cre_syn_cyc(0, p_), 1);
    ASSERT_EQ(l_struct_syn_cyc(&s, 0, p_), 1);
    EXPECT_EQ(s.noesclave, 0);
    EXPECT_EQ(s.tesc, 0);

    SYNCHRO w;
    init_synchro(&w);
    // tesc and tmaifin are flags: 7 and -1 both read back as 1. noesclave keeps 16 bits, so 70000
    // comes back as 4464, while the negative entry in nomaideb survives unchanged.
    w.tesc = 7;
    w.tmaifin = -1;
    w.noesclave = 70000;
    w.nomaideb[4] = -3;
    w.nomaifin[0] = 12;
    ASSERT_EQ(e_struct_syn_cyc(&w, 0, p_), 1);
    // The record survives a rewrite of its cycle.
    write_cycle(2);
    ASSERT_EQ(l_struct_syn_cyc(&s, 0, p_), 1);
    EXPECT_EQ(s.tesc, 1);
    EXPECT_EQ(s.tmaideb, 0);
    EXPECT_EQ(s.tmaifin, 1);
    EXPECT_EQ(s.noesclave, 4464);
    EXPECT_EQ(s.nomaideb[4], -3);
    EXPECT_EQ(s.nomaifin[0], 12);

    ASSERT_EQ(sup_syn_cyc(0, p_), 1);
    EXPECT_EQ(tes_syn_cyc(0, p_), 1);
    // Removing a record that is no longer there also counts as success.
    ASSERT_EQ(sup_syn_cyc(0, p_), 1);
    // Writing creates the record when there is none.
    ASSERT_EQ(e_struct_syn_cyc(&w, 0, p_), 1);
    EXPECT_EQ(tes_syn_cyc(0, p_), 0);
    ASSERT_EQ(sup_syn_cyc(0, p_), 1);
    // Puts the cycle back to one trajectory sub-record, as it was when `before` was taken; the
    // second one added above would otherwise show up as a difference.
    write_cycle(1);
    expect_allocator_back_to(before);
}

// A profile loaded with every kind of machining record goes back to the allocator whole, whether
// its lists are released one by one or the profile goes through compaction.
TEST_F(Machining, EverythingIsReleased)
{
    // Trajectories and elements are created outside the loop, so both rounds measure just the
    // profile and its records.
    add_trajectories(6);
    while (dernier_elt() < 21) ASSERT_GT(aj_bdd_elt(), 0);
    const int c20 = l_compt(20);
    for (int round = 0; round < 2; ++round) {
        const ETAT_ALLOC before = allocator_state();
        const int p = aj_bdd_pro();
        ASSERT_GT(p, 0);
        ASSERT_EQ(cre_tec_pro(2, p), 1);
        GLOBALE* b = nullptr;
        ASSERT_EQ(lit_glo_pro(PRO_TEC, &b, 0, p), 1);
        TECHNO t = sample_techno();
        ASSERT_EQ(e_struct_tec(b, &t), 1);
        ASSERT_EQ(cre_pas_pro(1, p), 1);
        ASSERT_EQ(cre_mod_pas(2, 0, p), 1);
        MODPASCAL m;
        init_modificateurs_pascal(&m);
        m.typ = GLO_TXT80;
        ASSERT_EQ(e_struct_mod_pas(&m, 1, 0, p), 1);
        // Three cycles are listed and only the last is written, so the release also has to cope
        // with empty cycle blocks.
        ASSERT_EQ(cre_cyc_pro(3, p), 1);
        CYCLE c;
        init_cycle(&c);
        c.label = 3;
        c.nbsscyc = 2;
        c.nbssgeo = 1;
        c.ntec = 1;
        c.ncrf = 1;
        c.nfct = 1;
        ASSERT_EQ(e_struct_cyc_pro(&c, 2, p), 1);
        CYCTRAJET tr;
        init_cyctrajet(&tr);
        tr.dtra = 4;
        ASSERT_EQ(e_struct_cyc_tra_pro(&tr, 1, 2, p), 1);
        CYCGEOM g;
        init_cycgeom(&g);
        g.dgeo = g.fgeo = 20;
        ASSERT_EQ(e_struct_cyc_geo_pro(&g, 0, 2, p), 1);
        ASSERT_EQ(e_struct_cyc_tec_pro(&t, 0, 2, p), 1);
        CYCREF r;
        init_cycref(&r);
        r.nfct = 2;
        r.adrfct = int_array({1, 2});
        ASSERT_EQ(e_struct_cyc_crf_pro(&r, 0, 2, p), 1);
        FCTTEC f;
        init_fcttechno(&f);
        ASSERT_EQ(e_struct_cyc_fct_pro(&f, 0, 2, p), 1);
        SYNCHRO s;
        init_synchro(&s);
        ASSERT_EQ(e_struct_syn_cyc(&s, 2, p), 1);
        EXPECT_EQ(l_compt(20), c20 + 2);

        // Round 0 releases cycles, technology, modifiers and pitches by hand before deleting the
        // profile. Round 1 deletes the profile with everything still attached and leaves the
        // release to the compaction.
        if (round == 0) {
            ASSERT_EQ(sup_cyc_pro(p), 1);
            ASSERT_EQ(sup_tec_pro(p), 1);
            ASSERT_EQ(sup_mod_pas(0, p), 1);
            ASSERT_EQ(sup_pas_pro(p), 1);
            ASSERT_EQ(sup_bdd_pro(p), 1);
        } else {
            ASSERT_EQ(sup_bdd_pro(p), 1);
        }
        // The element count and the allocator are checked after compaction in both rounds, since
        // deleting a profile on its own does not have to free it.
        ASSERT_EQ(compact_pro(), 1);
        EXPECT_EQ(l_compt(20), c20) << round;
        expect_allocator_back_to(before);
    }
}

}  // namespace
