// Tests of the readers of piece files older than version 4000, on files written by the test-only
// writer: element headers and sub-records, patches, profiles with their cycles and references,
// tools, raw stock, trajectories, version thresholds, and failed reads that leave the database
// exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bd_bru.h"
#include "bd_cou.h"
#include "bd_cpy.h"
#include "bd_cyc.h"
#include "bd_elr.h"
#include "bd_eta.h"
#include "bd_fic.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_mac.h"
#include "bd_old_writer.h"
#include "bd_olf.h"
#include "bd_pro.h"
#include "bd_ref.h"
#include "bd_test.h"
#include "bd_tra.h"
#include "zvtest.h"

namespace {

using namespace bdtest;
using namespace oldfile;

// The tables are kept small so that a number past the end is easy to write: profile 80 cannot fit
// in 40 slots. MAXTRA_gen and MAXELT_gen also turn up below as the "nothing there" answer, for a
// missing trajectory reference and for an absent raw-stock element.
const char* LIMITS = "MAXLOC 8000000\nMAXELT 400\nMAXPRO 40\nMAXTRA 40\n";

// Every byte of a field block, nested blocks included; handles are left out.
void dump_glo(const GLOBALE& g, std::string& s)
{
    // The type and count of a field go in even when its data pointer is null, so a field that lost
    // only its data still changes the text. Nested blocks are followed rather than copied, which
    // keeps heap addresses out: two dumps agree when the contents agree, wherever the memory was
    // allocated. Fields of type 14 contribute only their type and count.
    s += "{" + std::to_string(g.nbt);
    for (int i = 0; i < g.nbt; ++i) {
        s += "|" + std::to_string(g.typ[i]) + ":" + std::to_string(g.nbe[i]);
        if (!g.chp || !g.chp[i]) continue;
        if (g.typ[i] == GLO_GLOBALE) {
            const GLOBALE* n = reinterpret_cast<const GLOBALE*>(g.chp[i]);
            for (int32_t k = 0; k < g.nbe[i]; ++k) dump_glo(n[k], s);
        } else if (g.typ[i] != 14) {
            s.append(g.chp[i], (size_t)g.nbe[i] * (size_t)determine_taille_globale(g.typ[i]));
        }
    }
    s += "}";
}

template <typename T>
std::string ints(const T* p, int64_t n)
{
    // Copies the raw memory of the array into a string, so a comparison is bit for bit. A null
    // pointer or a count of zero or less gives an empty string.
    return n > 0 && p ? std::string(reinterpret_cast<const char*>(p), (size_t)n * sizeof(T)) : std::string();
}

// The whole current database: counters, maps, every record, display states and environment.
std::string whole_state()
{
    // The text is built in a fixed order, so two calls can be compared with == and the first
    // differing offset points at the part that changed. It must be taken after the tables are
    // compacted, because a compaction alone could change the slot numbers written here.
    std::string s;
    for (int32_t v : {pos_glo_elt_gen, pos_fin_elt_gen, pos_glo_pro_gen, pos_fin_pro_gen, pos_glo_tra_gen,
                      pos_fin_tra_gen, pos_glo_eta_gen[indpiece_bdd]})
        s += std::to_string(v) + ",";
    // The maps are used from 0 up to and including the last number, hence the + 1 on each length.
    s += ints(tab_pos_elt_gen, pos_fin_elt_gen + 1) + ints(tab_pos_pro_gen, pos_fin_pro_gen + 1) +
         ints(tab_pos_tra_gen, pos_fin_tra_gen + 1);
    // The comma joins the slot number, the record number and the dump into one statement, so the
    // whole of it depends on the if. Empty slots add nothing, and the written slot number makes a
    // record that moved to another slot show up as a difference.
    for (int32_t i = 0; i < MAXELT_gen; ++i)
        if (tab_glo_elt_gen[i].nbt) s += std::to_string(i) + "=" + std::to_string(tab_enr_elt_gen[i]), dump_glo(tab_glo_elt_gen[i], s);
    for (int32_t i = 0; i < MAXPRO_gen; ++i)
        if (tab_glo_pro_gen[i].nbt) s += std::to_string(i) + "=" + std::to_string(tab_enr_pro_gen[i]), dump_glo(tab_glo_pro_gen[i], s);
    for (int32_t i = 0; i < MAXTRA_gen; ++i)
        if (tab_glo_tra_gen[i].nbt) s += std::to_string(i) + "=" + std::to_string(tab_enr_tra_gen[i]), dump_glo(tab_glo_tra_gen[i], s);
    for (int32_t i = 0; i <= pos_glo_eta_gen[indpiece_bdd]; ++i) dump_glo(tab_glo_eta_gen[indpiece_bdd][i], s);
    dump_glo(sta_glo_env_gen[indpiece_bdd], s);
    return s;
}

// Flags word bits of an element record.
enum : int32_t {
    // The bits go into the first integer of block 0 and may be combined: FREE | REALS | DRAFT |
    // STATE is 2048 + 4096 + 8 + 1024 = 7176. Setting a bit is not enough on its own, since the
    // tests also fill the blocks, and for some bits the following records, that go with it.
    GEO = 1, CLOCKWISE = 2, NOT_EXIST = 4, DRAFT = 8, POLY = 16, CURVE = 32, HIST = 64, INVISIBLE = 128,
    HATCH = 256, SURFACE = 512, STATE = 1024, FREE = 2048, REALS = 4096
};

// Builds the smallest element the tests use: four integers with the flags first, fourteen reals
// and two texts. The name is "n" plus the file number, so a test can tell which record landed
// where, and the ninth real is 9.0, which the work plane test uses to see that other reals
// survive.
Element old_element(int32_t num, int type = 2, int32_t flags = 0)
{
    Element e;
    e.num = num;
    e.type = type;
    e.blocks[0].i = {flags, 0, 0, 0};
    e.blocks[1].r = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0};
    e.blocks[2].s = {"n" + std::to_string(num), ""};
    return e;
}

// Every test starts from a freshly opened database with the limits above. A test that loops over
// versions or cases closes and reopens it itself, so that one pass cannot see what the previous
// one loaded.
class OldFiles : public CheckedDb {
protected:
    void SetUp() override { open(LIMITS); }
    std::string path() const { return dir.file("old.bin").string(); }
    int read(Writer& w, int mode = 0, int fusion = 0)
    {
        // The file goes through the disk because the reader takes a directory and a name. Its
        // console output is captured and dropped, and the capture has to be ended before the next
        // read starts another one.
        w.save(path());
        GLOBALE h{};
        int v = 0;
        testing::internal::CaptureStdout();
        int r = lire_bdd_bin(mode, dir.path().c_str(), "old.bin", fusion, &v, &h);
        testing::internal::GetCapturedStdout();
        // The header block is filled by the read and belongs to the caller, so it is released here
        // once it holds fields; h starts zeroed, which makes the test on nbt valid after a read
        // that failed early.
        if (h.nbt) desalloue_stucture_globale(&h);
        return r;
    }
    // A file of the given version with these element records, then an empty machining section.
    Writer file(int version, const std::vector<Record>& elts, const std::vector<Record>& after = {})
    {
        // The order is part of the format: the four starting elements, the caller's elements, then
        // the records in `after` (surface patches, for example), and last the profile record that
        // opens the machining section.
        Writer w;
        w.start(version);
        w.records(elts);
        w.records(after);
        w.record(first_profile());
        return w;
    }
    // mark() has to run before the read, because the read moves pos_fin_elt_gen. Elements 1 to 4
    // of the file add no new numbers, so with a base of 4 the file's element 5 becomes 4 + 5 - 4 =
    // 5, and with a base of 10 it becomes 11.
    int base = 0;  // last element number before the read
    void mark() { base = pos_fin_elt_gen; }
    int num(int old) const { return base + old - 4; }
};

// The second and third cases push the packed header fields to their limits: type 1023 fills 10
// bits, trait 3 fills 2, compt 8191 fills 13 and layer 255 fills 8. A wrong shift or mask would
// spill into a neighbouring field and show up in its check.
TEST_F(OldFiles, ElementHeadersColoursLayersAndDeletedRecords)
{
    struct Case {
        int colour, layer, type, trait, compt;
        bool manip;
        int want_colour, want_layer;
    };
    // The expected colour is the file's three-bit colour plus 8: 0 gives 8, 7 gives 15 and 3 gives
    // 11. Layers are expected unchanged.
    const Case cases[] = {{0, 0, 2, 0, 0, false, 8, 1}, {7, 5, 3, 3, 17, true, 15, 5}, {3, 255, 1023, 1, 8191, false, 11, 255}};
    std::vector<Record> recs;
    int old = 5;
    for (const Case& c : cases) {
        Element e = old_element(old++, c.type);
        e.colour = c.colour, e.layer = c.layer, e.trait = c.trait, e.compt = c.compt, e.manip = c.manip;
        recs.push_back(e.record());
    }
    // A negative number marks a deleted record. After the three cases `old` is 8, so this one is
    // written as -8 and looked up as num(8): it keeps its place in the numbering without being
    // valid.
    Element del = old_element(-old, 2);
    recs.push_back(del.record());
    mark();
    Writer w = file(3003, recs);
    ASSERT_EQ(read(w), 0);
    for (int i = 0; i < 3; ++i) {
        int n = num(5 + i);
        EXPECT_TRUE(valid_elt(n));
        EXPECT_EQ(l_color(n), cases[i].want_colour);
        EXPECT_EQ(l_couche(n), cases[i].want_layer);
        EXPECT_EQ(l_type(n), cases[i].type);
        EXPECT_EQ(l_trait(n), cases[i].trait);
        EXPECT_EQ(l_compt(n), cases[i].compt);
        EXPECT_EQ(l_manip(n), cases[i].manip ? 1 : 0);
        EXPECT_EQ(l_plan(n), 1) << "work plane 0 in the file numbering becomes 1";
        char nom[LONG_NOM_MAX + 1];
        l_snom(nom, n);
        EXPECT_EQ(std::string(nom), "n" + std::to_string(5 + i));
    }
    int d = num(8);
    EXPECT_FALSE(valid_elt(d));
    EXPECT_EQ(l_type(d), 2) << "a deleted record is still converted";
}

TEST_F(OldFiles, HistoryReferencesInTriplesUpTo3000AndInPairsAbove)
{
    // The same six references are read in two ways. At 3000 they form the triples (5, 6, 7) and
    // (5, 6, 7), of which the first two members are kept; at 3001 they form the pairs (5, 6), (7,
    // 5) and (6, 7).
    for (int version : {3000, 3001}) {
        ferme_desalloue_bdd();
        open(LIMITS);
        Element h = old_element(8, 2, HIST);
        h.blocks[19].i = {5, 6, 7, 5, 6, 7};
        // These values are grouped like the references beside them: at 3000 the groups are 1, 2, 3
        // and 4, 5, 6, so the second entry starts with 4; at 3001 the third pair is 5, 6, so m1 of
        // the third entry is 6.
        h.blocks[20].i = {1, 2, 3, 4, 5, 6};
        h.blocks[21].r = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        h.blocks[22].i = {10, 11, 12, 13, 5, 1, 6, 0};
        h.blocks[24].s = {"hist"};
        mark();
        Writer w = file(version, {old_element(5).record(), old_element(6).record(), old_element(7).record(), h.record()});
        ASSERT_EQ(read(w), 0) << version;
        int n = num(8);
        ASSERT_TRUE(tes_his(n));
        TRIPLET t[3];
        for (int i = 0; i < 3; ++i) l_tri_his(i, &t[i], n);
        if (version == 3000) {
            EXPECT_EQ(t[0].p0, num(5));
            EXPECT_EQ(t[0].p1, num(6));
            EXPECT_EQ(t[1].p0, num(5));
            EXPECT_EQ(t[1].p1, num(6));
            EXPECT_EQ(t[0].m1, 2);
            EXPECT_EQ(t[1].m0, 4);
        } else {
            EXPECT_EQ(t[0].p0, num(5));
            EXPECT_EQ(t[0].p1, num(6));
            EXPECT_EQ(t[1].p0, num(7));
            EXPECT_EQ(t[1].p1, num(5));
            EXPECT_EQ(t[2].p0, num(6));
            EXPECT_EQ(t[2].p1, num(7));
            EXPECT_EQ(t[2].m1, 6);
        }
        // The points take three reals each in both versions, so the last coordinate of the second
        // point is real number 6.
        EXPECT_DOUBLE_EQ(t[1].pt[2], 6.0);
        int v = 0;
        l_ent_his(2, &v, n);
        EXPECT_EQ(v, 12);
    }
}

TEST_F(OldFiles, SubRecordsOfAnElement)
{
    // POLY announces three sub-records through block 8. The counts 2, 1, 1 match the records that
    // follow: six reals for two points, one pair of integers and one group of three integers.
    Element e = old_element(5, 80, POLY);
    e.blocks[8].i = {2, 1, 1};
    // The sub-records follow their element in a fixed order: first the free fields announced by
    // block 9, then the points announced by block 10. The draft and state data sit in the
    // element's own blocks and add no record.
    Element f = old_element(6, 2, FREE | REALS | DRAFT | STATE);
    f.blocks[9].i = {3};
    f.blocks[10].i = {2};
    // The word is 0x1653. Its low four bits give tyray 3 and the next ones tydep 5; the single
    // bits above them supply the mark, root and sign values checked below.
    f.blocks[14].i = {0x1000 | 0x200 | 0x400 | (5 << 4) | 3};
    f.blocks[15].r = {1.5, 2.5, 3.5};
    f.blocks[25].i = {0, 1, 2, 3, 9, 9, 4, 77};
    Element h = old_element(7, 2, HATCH);
    h.blocks[26].i = {14};
    h.blocks[27].r = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    // Each free field is a pair of records. The first holds the item count and the bytes per item,
    // the second the data: {3, 2} announces 3 x 2 = 6 bytes, "abcdef"; {2, 4} two integers; {2, 8}
    // two reals. The hatch reals of the last element travel inside its own record, so nothing
    // follows it.
    std::vector<Record> recs = {e.record(),
                                plain(80, {}, {1, 2, 3, 4, 5, 6}),
                                plain(80, {0, 1}),
                                plain(80, {0, 1, 2}),
                                f.record(),
                                plain(500, {3, 2}),
                                raw(500, "abcdef"),
                                plain(500, {2, 4}),
                                plain(500, {42, -7}),
                                plain(500, {2, 8}),
                                plain(500, {}, {0.5, 0.25}),
                                plain(100, {}, {1, 1, 1, 2, 2, 2}),
                                h.record()};
    mark();
    Writer w = file(3003, recs);
    ASSERT_EQ(read(w), 0);
    int n = num(5);
    int nb = 0;
    void* tab = nullptr;
    ASSERT_EQ(l_adrpol(0, &nb, &tab, n), 1);
    EXPECT_EQ(nb, 2);
    EXPECT_DOUBLE_EQ(((double*)tab)[5], 6.0);
    ASSERT_EQ(l_adrpol(2, &nb, &tab, n), 1);
    EXPECT_EQ(nb, 1);
    EXPECT_EQ(((int32_t*)tab)[2], 2);
    n = num(6);
    int type = 0;
    ASSERT_EQ(l_adrlib(2, 0, &type, &nb, &tab, n), 1);
    // The type follows from the item size: two bytes per item come back as characters, four as
    // integers and eight as reals. The count stays the number of items, so it is 3 here although
    // six characters are stored.
    EXPECT_EQ(type, GLO_CAR);
    EXPECT_EQ(nb, 3);
    EXPECT_EQ(std::string((char*)tab, 6), "abcdef");
    ASSERT_EQ(l_adrlib(1, 1, &type, &nb, &tab, n), 1);
    EXPECT_EQ(type, GLO_INT4);
    EXPECT_EQ(((int32_t*)tab)[1], -7);
    ASSERT_EQ(l_adrlib(1, 2, &type, &nb, &tab, n), 1);
    EXPECT_EQ(type, GLO_REEL8);
    EXPECT_DOUBLE_EQ(((double*)tab)[1], 0.25);
    int32_t np = 0;
    double* r = nullptr;
    ASSERT_EQ(l_adrelt(3, &np, &r, n), 1);
    EXPECT_EQ(np, 2);
    EXPECT_DOUBLE_EQ(r[3], 2.0);
    EDM d;
    ASSERT_EQ(l_struct_edm_elt(&d, n), 1);
    EXPECT_EQ(d.tyray, 3);
    EXPECT_EQ(d.tydep, 5);
    EXPECT_EQ(d.mar1, 0);
    EXPECT_EQ(d.mar2, 1);
    EXPECT_EQ(d.rac1, 0);
    EXPECT_EQ(d.rac2, 1);
    EXPECT_EQ(d.sgn1, -1);
    EXPECT_EQ(d.sgn2, 1);
    EXPECT_DOUBLE_EQ(d.valray, 3.5);
    ETAT s;
    ASSERT_EQ(l_struct_eta_elt(&s, n), 1);
    EXPECT_EQ(s.tripts, 1);
    int lignes = 0;
    double* hl = nullptr;
    ASSERT_EQ(l_adrhac(&lignes, &hl, num(7)), 1);
    // A hatch line takes six reals, so 14 / 6 gives two lines and the last two reals are left out.
    // Index 11 is the end of the second line.
    EXPECT_EQ(lignes, 2) << "14 reals make two hatch lines";
    EXPECT_DOUBLE_EQ(hl[11], 12.0);
}

TEST_F(OldFiles, CurvesFrom3001AndSurfacesWithTheirPatches)
{
    for (int version : {3000, 3001}) {
        ferme_desalloue_bdd();
        open(LIMITS);
        Element c = old_element(5, 102, CURVE);
        // Twelve point reals, three points, six knots and degree 2. The 1 that starts block 17
        // makes the curve rational, so a point takes 3 + 1 reals and 3 x 4 = 12 agrees with the
        // announced length; the knots number 3 + 2 + 1 = 6.
        c.blocks[16].i = {12, 3, 6, 2};
        c.blocks[17].i = {1, 10, 4};
        Element s1 = old_element(6, 112, SURFACE);
        s1.blocks[16].i = {2, 1};
        s1.blocks[17].i = {0, 5, 1, 4, 4};
        Element s2 = old_element(7, 112, SURFACE);
        s2.blocks[16].i = {1, 1};
        s2.blocks[17].i = {0, 5, 1, 4, 4};
        std::vector<Record> recs = {c.record()};
        // The point and knot records exist only above version 3000. Writing them at 3000 would put
        // two unexpected records in front of the next element, which is why the curve is then
        // expected to have no geometry.
        if (version > 3000) {
            recs.push_back(plain(60, {}, {1, 2, 3, 1, 4, 5, 6, 1, 7, 8, 9, 1}));
            recs.push_back(plain(60, {}, {0, 0, 0, 1, 1, 1}));
        }
        // Each surface is followed by the list of its patch numbers. Number 2 appears in both
        // lists, so the patches stored later have to be matched to one owner: element 6 gets it
        // and element 7 is left without a patch.
        recs.push_back(s1.record());
        recs.push_back(plain(60, {1, 2}));
        recs.push_back(s2.record());
        recs.push_back(plain(60, {2}));
        // A patch header has 29 integers, of which these tests vary the count of pole reals (index
        // 3) and the pole counts in the two directions (indexes 4 and 7). For 1 x 2 poles of three
        // coordinates the reals number 6. Three records follow it: the poles, then two that are
        // empty here.
        auto patch = [](int nbpu, int nbpv, int npoles) {
            std::vector<int32_t> I = {26, 6, 0, npoles, nbpu, 0, 0, nbpv, 0, 0, 0, 0, 0};
            I.resize(29, 0);
            return plain(60, I, {0, 0, 0, 1, 1, 1});
        };
        // Patches are numbered by their position, starting at 0. The short first record consumes
        // number 0, so the two full patches become 1 and 2, the numbers listed by the surfaces.
        std::vector<Record> after = {plain(60, {0, 0, 0}),  // patch 0: no reals, number used up
                                     patch(1, 2, 6), plain(60, {}, {1, 2, 3, 4, 5, 6}), plain(60, {}), plain(60, {}),
                                     patch(2, 1, 6), plain(60, {}, {7, 8, 9, 10, 11, 12}), plain(60, {}), plain(60, {})};
        mark();
        Writer w = file(version, recs, after);
        ASSERT_EQ(read(w), 0) << version;
        COURBE k;
        if (version > 3000) {
            ASSERT_EQ(l_struct_courbe(&k, num(5)), 1);
            EXPECT_EQ(k.nbp, 3);
            EXPECT_EQ(k.rat, 1);
            EXPECT_EQ(k.deg, 2);
            EXPECT_DOUBLE_EQ(k.adrpts[11], 1.0);
            EXPECT_DOUBLE_EQ(k.adrnod[5], 1.0);
        } else {
            EXPECT_EQ(l_struct_courbe(&k, num(5)), 0);
        }
        SURF s;
        ASSERT_EQ(l_struct_surface(&s, num(6)), 1);
        EXPECT_EQ(s.nbcu, 2);
        EXPECT_EQ(s.nbu, 4);
        CARREAU p{};
        ASSERT_EQ(l_carreau_surface(&p, 0, 0, num(6)), 1);
        EXPECT_EQ(p.nbpv, 2);
        EXPECT_DOUBLE_EQ(p.adrpts[5], 6.0);
        ASSERT_EQ(l_carreau_surface(&p, 0, 1, num(6)), 1);
        EXPECT_DOUBLE_EQ(p.adrpts[0], 7.0) << "patch 2, listed twice, goes to the lower element";
        EXPECT_EQ(l_carreau_surface(&p, 0, 0, num(7)), 0);
    }
}

// Defined further down.
Record trajectory(int32_t num, std::vector<int32_t> b0 = {}, std::vector<double> b1 = {}, std::vector<std::string> b2 = {},
                  int ncounts = 6);

TEST_F(OldFiles, MergeArgumentClearsStockFlagsAndModeOneReadsElementsOnly)
{
    struct Case {
        int mode, fusion;
        bool trajectories;
        int stock;
    };
    // Any merge value other than 0 is expected to clear the stock flag on elements and
    // trajectories alike. In the last case the trajectory is in the file but mode 1 must not load
    // it, so its `stock` value is not consulted.
    const Case cases[] = {{0, 0, true, 1}, {0, 1, true, 0}, {0, 2, true, 0}, {1, 0, false, 0}};
    for (const Case& c : cases) {
        ferme_desalloue_bdd();
        open(LIMITS);
        mark();
        int tbase = pos_fin_tra_gen;
        Writer w = file(3003, {old_element(5).record(), old_element(6).record()});
        w.record(trajectory(1));
        ASSERT_EQ(read(w, c.mode, c.fusion), 0);
        EXPECT_TRUE(valid_elt(num(6)));
        for (int o : {5, 6}) EXPECT_EQ(l_stock(num(o)), c.fusion ? 0 : 1) << c.fusion;
        // Trajectories are counted from the last number before the read, so one loaded trajectory
        // means tbase + 1.
        EXPECT_EQ(pos_fin_tra_gen, c.trajectories ? tbase + 1 : tbase) << c.mode;
        if (c.trajectories) {
            EXPECT_EQ(l_stocktra(tbase + 1), c.stock) << c.fusion;
        }
    }
}

// ---- machining section ----

struct Profile {
    // record() writes only the blocks. A test that wants another cycle type or number after
    // construction has to change b[0].i[0] or b[0].i[1]; changing `cycle` or `num` would not reach
    // the file.
    int32_t num = 2, cycle = 40, compt = 0;
    Blocks b;
    Profile(int32_t n, int32_t ty)
    {
        num = n;
        cycle = ty;
        // Block 0 needs its full 31 integers because tests set single positions up to index 30
        // without resizing.
        b[0].i.assign(31, 0);
        b[0].i[0] = ty;
        b[0].i[1] = n;
        b[1].r.assign(5, 0.0);
        b[2].s = {"label"};
    }
    Record record() const { return counted(3000, 23, profile_kinds(), b); }
};

// The default arguments are on the earlier declaration, since C++ does not allow them to be
// repeated here. The number always goes to index 2, replacing whatever the caller put there, and
// shorter lists are padded with zeros to reach it. An empty text list leaves the block out, so its
// count is 0.
Record trajectory(int32_t num, std::vector<int32_t> b0, std::vector<double> b1, std::vector<std::string> b2, int ncounts)
{
    Blocks b;
    b0.resize(b0.size() < 3 ? 3 : b0.size(), 0);
    b0[2] = num;
    b[0].i = b0;
    b[1].r = b1;
    if (!b2.empty()) b[2].s = b2;
    return counted(6000, ncounts, trajectory_kinds(), b);
}

// The second integer is the number of reals that follow. Colour and shape code share one word:
// colour 2 with code 2 gives 2 | 128 = 130, and with code 7 it gives 2 | 448 = 450.
Record stock(int32_t type, int code, std::vector<double> fca, int32_t flags = 0, int layer = 3, int colour = 2)
{
    std::vector<int32_t> I = {6, (int32_t)fca.size(), flags, 0, 0, layer, colour | (code << 6), 0};
    return plain(type, I, fca);
}

// The profile refers to trajectories stored after it, so the references can only be settled once
// the whole section is numbered. Both a cycle 11 and a cycle 12 profile are expected to add a
// tool.
TEST_F(OldFiles, ProfilesWithCyclesToolsAndSubCycles)
{
    for (int version : {3003, 3004}) {
        ferme_desalloue_bdd();
        open(LIMITS);
        Writer w;
        w.start(version);
        w.record(old_element(5).record());
        w.record(first_profile());
        Profile a(2, 11);
        // Three positions are converted on the way in: colour 2 becomes 10, the layer is stored
        // plus one so 4 becomes 3, and the 3 at index 24 comes back as set 2.
        a.b[0].i[7] = 2;       // colour
        a.b[0].i[23] = 4;      // layer + 1
        a.b[0].i[24] = 3;
        a.b[0].i[30] = 2;
        a.b[6].i = {7, 8};
        a.b[8].s = {"MILL"};
        // A sub-cycle group has 12 trajectory numbers from version 3004 and 10 before. The first
        // two point to trajectory 1 and the others to trajectory 2; dcot falls beyond the tenth,
        // so at 3003 it reads as MAXTRA_gen, meaning none.
        int g = version >= 3004 ? 12 : 10;
        std::vector<int32_t> b18(1 + g, 0);
        b18[0] = 1;
        for (int k = 1; k <= g; ++k) b18[(size_t)k] = k <= 2 ? 1 : 2;
        a.b[18].i = b18;
        Profile t12(3, 12);
        w.record(a.record());
        w.record(t12.record());
        w.record(trajectory(1));
        w.record(trajectory(2));
        // The counts are taken before the read because new tools and trajectories are added after
        // those present. Tool indexes start at 0, so the first new tool sits at index `tools`.
        int tools = tes_out_env();
        int pbase = pos_fin_pro_gen;
        int tbase = pos_fin_tra_gen;
        ASSERT_EQ(read(w), 0) << version;
        int P = pbase + 1;
        CYCLE c;
        ASSERT_EQ(l_struct_cyc_pro(&c, 0, P), 1);
        EXPECT_EQ(c.tycyc, 11);
        EXPECT_EQ(c.couleur, 10);
        EXPECT_EQ(c.couche, 3);
        EXPECT_EQ(c.set, 2);
        EXPECT_EQ(c.plan, 1);
        EXPECT_EQ(c.nbsscyc, 1);
        EXPECT_STREQ(c.lab, "label");
        CYCTRAJET ct;
        ASSERT_EQ(l_struct_cyc_tra_pro(&ct, 0, 0, P), 1);
        EXPECT_EQ(ct.dapp, tbase + 1);
        EXPECT_EQ(ct.fcab, tbase + 2);
        EXPECT_EQ(ct.dcot, version >= 3004 ? tbase + 2 : MAXTRA_gen);
        ASSERT_EQ(tes_out_env(), tools + 2);
        OUTIL o;
        ASSERT_EQ(l_struct_out_env(&o, tools), 1);
        EXPECT_EQ(o.typout, 2102);
        EXPECT_EQ(o.ent[2], 8);
        EXPECT_STREQ(o.str[0], "MILL");
        ASSERT_EQ(l_struct_out_env(&o, tools + 1), 1);
        EXPECT_EQ(o.typout, 2100);
    }
}

TEST_F(OldFiles, ReferencesOfEachKind)
{
    Writer w;
    w.start(3003);
    // Elements 5 to 16 are all present so that each non-zero number in the cases below refers to a
    // real element.
    for (int o = 5; o <= 16; ++o) w.record(old_element(o).record());
    w.record(first_profile());
    struct Case {
        int cycle;
        std::vector<int32_t> v;
        std::vector<double> x;
        int refs, cas;
    };
    // Each row is one layout of the reference values, chosen by the cycle type, with the number of
    // references and the kind it should give. Cycle 5 packs two groups into its twelve values,
    // cycle 105 an outline followed by an island, and cycle 120 has no values yet still gets one
    // reference.
    const Case cases[] = {
        {40, {5, 6, 7, 8, 9, 0, 0}, {0, 0, 0, 0, 0, 2.5, 1.5}, 1, 2},
        {5, {5, 6, 7, 8, 9, 0, 10, 11, 12, 13, 0, 0}, {0, 0, 0, 0, 0, 90, 180, 0, 0}, 2, 10},
        {105, {5, 6, 7, 8, 0, 0, 9, 10, 11, 0}, {0, 0, 0, 0, 0, 1, 2, 3}, 1, 3},
        {210, {5, 6, 7, 8, 0, 0, 9, 10, 11, 12, 13, 14, 15, 0, 0, 0, 0, 0}, {}, 1, 5},
        {120, {}, {}, 1, 6},
    };
    int32_t old = 2;
    for (const Case& c : cases) {
        Profile p(old++, c.cycle);
        p.b[15].i = c.v;
        // Rows without reals keep the five zeros set by the constructor; the others replace the
        // whole block.
        if (!c.x.empty()) p.b[1].r = c.x;
        w.record(p.record());
    }
    mark();
    int pbase = pos_fin_pro_gen;
    ASSERT_EQ(read(w), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        int P = pbase + 1 + (int)i;
        CYCLE c;
        ASSERT_EQ(l_struct_cyc_pro(&c, 0, P), 1);
        EXPECT_EQ(c.ncrf, cases[i].refs) << i;
        ASSERT_EQ(tes_ref_pro(P) >= 1, true) << i;
        REFERENCE r;
        ASSERT_EQ(l_struct_ref_pro(&r, 0, P), 1);
        EXPECT_EQ(r.cas, cases[i].cas) << i;
    }
    REFERENCE r;
    REFPROFIL pr;
    ASSERT_EQ(l_struct_ref_pro(&r, 0, pbase + 1), 1);
    EXPECT_EQ(r.nbpa, 1);
    EXPECT_EQ(r.nbpr, 0);
    // For cycle 40 the real at index 6 becomes the depth on the reference, 1.5, and the one at
    // index 5 the alt of its profile, 2.5.
    EXPECT_DOUBLE_EQ(r.prf, 1.5);
    ASSERT_EQ(l_struct_prf_pro(&pr, 0, pbase + 1), 1);
    EXPECT_EQ(pr.deb, num(5));
    EXPECT_EQ(pr.fin, num(6));
    EXPECT_DOUBLE_EQ(pr.alt, 2.5);
    // Turning: reference 0 takes the approaches of every group, its alt in radians.
    ASSERT_EQ(l_struct_ref_pro(&r, 0, pbase + 2), 1);
    EXPECT_EQ(r.nbpa, 1);
    EXPECT_NEAR(r.vecd.pt[0], M_PI / 2, 1e-12);
    ASSERT_EQ(l_struct_ref_pro(&r, 1, pbase + 2), 1);
    EXPECT_EQ(r.nbpa, 0);
    // Islands.
    ASSERT_EQ(l_struct_ref_pro(&r, 0, pbase + 3), 1);
    EXPECT_EQ(r.nbil, 1);
    EXPECT_EQ(tes_prf_pro(pbase + 3), 2);
}

TEST_F(OldFiles, RawStockBoxSpansTheLargestAbsoluteY)
{
    struct Case {
        std::vector<Record> stock;
        double box[6];
        int entries;
    };
    // The box runs from the smallest to the largest x, and takes plus and minus the largest
    // absolute y for both y and z. For points (1, 4) and (3, -2) that is x 1 to 3 and 4 either
    // way. In the second row the extra stock covers x 0 to 1, yet the box still starts at 1: only
    // the first stock counts.
    const Case cases[] = {
        {{stock(3001, 2, {1, 4, 0, 3, -2, 0})}, {1, -4, -4, 3, 4, 4}, 1},
        {{stock(3001, 2, {1, -5, 0, 3, -1, 0}), stock(3002, 2, {0, 0, 0, 1, 1, 0})}, {1, -5, -5, 3, 5, 5}, 2},
        {{stock(3001, 7, {1, 1, 0, 2, 2, 0, 3, -3, 0})}, {1, -3, -3, 3, 3, 3}, 1},  // at most three points
    };
    for (const Case& c : cases) {
        ferme_desalloue_bdd();
        open(LIMITS);
        Writer w;
        w.start(3003);
        w.record(old_element(5).record());
        w.record(first_profile());
        // Two profiles of cycle 99 precede the stock. The second one takes it; both must be gone
        // after the read, for the two reasons given in the checks below.
        w.record(Profile(2, 99).record());
        w.record(Profile(3, 99).record());
        w.records(c.stock);
        int pbase = pos_fin_pro_gen;
        ASSERT_EQ(read(w), 0);
        int brut = test_existence_brut();
        ASSERT_NE(brut, MAXELT_gen);
        EXPECT_EQ(l_type(brut), 3001);
        EXPECT_EQ(l_color(brut), 10);
        EXPECT_EQ(l_couche(brut), 3);
        EXPECT_FALSE(valid_pro(pbase + 1)) << "the earlier raw-stock profile is deleted";
        EXPECT_FALSE(valid_pro(pbase + 2)) << "the raw-stock profile goes once its stock is stored";
        int k = 0;
        int32_t* types = nullptr;
        double* forms = nullptr;
        ASSERT_EQ(lit_brut_origine_2d(&k, &types, &forms, brut), 1);
        EXPECT_EQ(k, 1);
        int ent = 0;
        int32_t* ty2;
        double* fo2;
        while (lit_tout_brut_2d(&k, &ty2, &fo2, ent, brut)) ++ent;
        // The total is 2 in all three rows: a single stock gives 1 + 1, and two stocks give 2 + 0.
        EXPECT_EQ(ent, c.entries + (c.entries == 1 ? 1 : 0));
        int vals = 0;
        l_ent_his(0, &vals, brut);
        EXPECT_EQ(vals, 2099);
        int32_t nbpt = 0;
        double* box = nullptr;
        ASSERT_EQ(l_adrfca(3, &nbpt, &box, brut), 1);
        ASSERT_EQ(nbpt, 2);
        for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(box[i], c.box[i]) << i;
    }
}

// From version 3004 the points of a trajectory are followed by a record of normals, present even
// when empty. Leaving it out at 3004, or writing it at 3003, would shift every later record by
// one.
TEST_F(OldFiles, TrajectoriesAndTheNormalsThreshold)
{
    for (int version : {3003, 3004}) {
        ferme_desalloue_bdd();
        open(LIMITS);
        Writer w;
        w.start(version);
        w.record(old_element(5).record());
        w.record(first_profile());
        // With 17 reals the last one is the machining time, 42. The second trajectory has 14 and
        // therefore reports no time. Index 14 holds 0.75, read back as depfin.
        std::vector<double> r17 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0.5, 0.75, 1.25, 42};
        // Three counts, the last (one text) stored negated.
        w.record(trajectory(1, {4 | 2, 0, 1, 0, 5 | (1 << 3) | (3 << 6) | (1 << 11), 7, 0x1000, 4, 9}, r17, {"T1"}, 3));
        w.record(plain(100, {}, std::vector<double>(12, 1.0)));
        if (version >= 3004) w.record(plain(100, {}, {}));
        std::vector<double> r14(14, 2.0);
        w.record(trajectory(2, {0, 0, 2, 3, 2, 0, 0, 2}, r14, {}, 3));
        w.record(plain(100, {}, std::vector<double>(6, 3.0)));
        if (version >= 3004) w.record(plain(100, {}, std::vector<double>(6, -1.0)));
        // This one is deleted and has no point count, so no points or normals record follows it in
        // either version.
        w.record(trajectory(-3, {}, {}, {}, 3));
        int tbase = pos_fin_tra_gen;
        ASSERT_EQ(read(w), 0) << version;
        int t1 = tbase + 1, t2 = tbase + 2;
        EXPECT_EQ(l_couchetra(t1), 0);
        EXPECT_EQ(l_colortra(t1), 13);
        EXPECT_EQ(l_typetra(t1), 3);
        EXPECT_EQ(l_traittra(t1), 1);
        EXPECT_EQ(l_tyretra(t1), 7);
        EXPECT_EQ(l_ngdatra(t1), 9);
        EXPECT_EQ(l_sarctra(t1), 0);
        double temps = 0;
        ASSERT_EQ(l_tempstra(&temps, t1), 1);
        EXPECT_DOUBLE_EQ(temps, 42.0);
        EDM d;
        ASSERT_EQ(l_struct_edm_tra(&d, t1), 1);
        EXPECT_EQ(d.sgn1, -1);
        EXPECT_DOUBLE_EQ(d.depfin, 0.75);
        char txt[256];
        l_strtra(txt, t1);
        EXPECT_STREQ(txt, "T1");
        int32_t nb = 0;
        double* p = nullptr;
        ASSERT_EQ(l_adrtra_pol(3, &nb, &p, t1), 1);
        EXPECT_EQ(nb, 4);
        l_adrtra_nor(3, &nb, &p, t1);
        EXPECT_EQ(nb, 0) << "no normals, or an empty second record";
        l_adrtra_nor(3, &nb, &p, t2);
        EXPECT_EQ(nb, version >= 3004 ? 2 : 0);
        double fca[12];
        nb = 12;
        EXPECT_EQ(l_tabfcatra(1, &nb, fca, t2), 1);
        EXPECT_EQ(nb, 12);
        EXPECT_EQ(l_tempstra(&temps, t2), 0);
        EXPECT_EQ(pos_fin_tra_gen, tbase + 2) << "the deleted trajectory is compacted away";
    }
}

// ---- failures ----

// A file with one of everything, for the failure and fuzz tests.
Writer rich_file(int version)
{
    Writer w;
    w.start(version);
    // The element refers to itself in its history, so a reference to the record being read is
    // covered as well. Its polygon record must come before the pair of records for the free field.
    Element e = old_element(5, 80, POLY | HIST | HATCH | FREE);
    e.blocks[8].i = {1};
    e.blocks[9].i = {1};
    e.blocks[19].i = {5, 5};
    e.blocks[26].i = {6};
    e.blocks[27].r = {1, 2, 3, 4, 5, 6};
    w.record(e.record());
    w.record(plain(80, {}, {1, 2, 3}));
    w.record(plain(500, {2, 4}));
    w.record(plain(500, {1, 2}));
    Element c = old_element(6, 102, CURVE);
    c.blocks[16].i = {6, 2, 4, 1};
    c.blocks[17].i = {0, 10, 3};
    w.record(c.record());
    w.record(plain(60, {}, {0, 0, 0, 1, 1, 1}));
    w.record(plain(60, {}, {0, 0, 1, 1}));
    Element s = old_element(7, 112, SURFACE);
    s.blocks[16].i = {1, 1};
    s.blocks[17].i = {0, 5, 1, 4, 4};
    w.record(s.record());
    w.record(plain(60, {0}));
    // The 1 at index 10 announces extra boundary data: after the poles and the two empty records
    // come a count record {2} and its four reals, two values for each of two points. Patches with
    // 0 there end after three records.
    std::vector<int32_t> I = {26, 6, 0, 6, 1, 0, 0, 2, 0, 0, 1, 0, 0};
    I.resize(29, 0);
    w.record(plain(60, I, {0, 0, 0, 1, 1, 1}));
    w.record(plain(60, {}, {1, 2, 3, 4, 5, 6}));
    w.record(plain(60, {}));
    w.record(plain(60, {}));
    w.record(plain(60, {2}));
    w.record(plain(60, {}, {0, 0, 1, 1}));
    w.record(first_profile());
    Profile a(2, 11);
    a.b[15].i = {5, 6, 7, 5, 6, 0};
    a.b[18].i = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    w.record(a.record());
    w.record(Profile(3, 99).record());
    w.record(stock(3001, 2, {1, 4, 0, 3, -2, 0}));
    w.record(stock(3002, 3, {1, 1, 0, 2, 2, 0, 3, 3, 0}));
    w.record(trajectory(1, {0, 0, 1, 0, 0, 0, 0, 2}, {1, 2, 3}));
    w.record(plain(100, {}, std::vector<double>(6, 1.0)));
    if (version >= 3004) w.record(plain(100, {}, std::vector<double>(6, 1.0)));
    return w;
}

// The database holds something of its own before each read.
void fill_database()
{
    // One element, one profile and one trajectory make the tables non-empty, so a failed read that
    // wiped or renumbered existing records could not go unnoticed.
    int n = aj_bdd_elt();
    e_type(2, n);
    aj_bdd_pro();
    aj_bdd_tra();
}

TEST_F(OldFiles, RichFileReadsWhole)
{
    fill_database();
    mark();
    int pbase = pos_fin_pro_gen, tbase = pos_fin_tra_gen;
    Writer w = rich_file(3004);
    ASSERT_EQ(read(w), 0);
    EXPECT_EQ(l_type(num(7)), 112);
    int brut = test_existence_brut();
    ASSERT_NE(brut, MAXELT_gen);
    // The raw stock has no element record of its own in the file; its element is created by the
    // read, after the last one converted, which is number 7.
    EXPECT_EQ(brut, num(7) + 1) << "the raw-stock element follows the file's elements";
    EXPECT_TRUE(valid_pro(pbase + 1));
    EXPECT_EQ(l_tycyc_pro(0, pbase + 1), 11);
    EXPECT_EQ(pos_fin_tra_gen, tbase + 1);
    CARREAU p{};
    EXPECT_EQ(l_carreau_surface(&p, 0, 0, num(7)), 1);
}

TEST_F(OldFiles, WorkPlaneElementsGetTheirScaleReals)
{
    struct Case {
        double stored, want;
    };
    // A stored scale of 0, or one within a small tolerance of 1 such as 1 + 5e-7, gives 1. Other
    // values are converted as 360 / (2 * pi * value), so 2 becomes about 28.65. Both scale reals
    // get the result, even though only index 12 is set.
    const Case cases[] = {{1.0, 1.0}, {0.0, 1.0}, {1.0 + 5e-7, 1.0}, {2.0, 360.0 / (4 * M_PI)}};
    for (const Case& c : cases) {
        ferme_desalloue_bdd();
        open(LIMITS);
        mark();
        Element p = old_element(5, 11);
        p.blocks[1].r[12] = c.stored;
        Writer w = file(3003, {p.record()});
        ASSERT_EQ(read(w), 0);
        double f[14];
        int32_t nb = 14;
        ASSERT_EQ(l_tabfca(1, &nb, f, num(5)), 1);
        EXPECT_DOUBLE_EQ(f[12], c.want) << c.stored;
        EXPECT_DOUBLE_EQ(f[13], c.want) << c.stored;
        EXPECT_DOUBLE_EQ(f[8], 9.0) << "the other reals are kept";
    }
}

TEST_F(OldFiles, AFailedReadLeavesTheDatabaseAsItWas)
{
    fill_database();
    compact_elt();
    compact_pro();
    compact_tra();
    const std::string good = rich_file(3004).bytes;
    struct Case {
        const char* what;
        std::string bytes;
        int code;
    };
    // A code of 0 means that any error will do, which is what the cuts use, since the error
    // depends on where the file stops. The header record is 24 bytes long, so the first cut, at
    // 60, falls inside the first element record; later ones follow at 97, 134 and so on.
    std::vector<Case> cases;
    // Cut at every record boundary after the header, and inside records.
    for (size_t at = 60; at < good.size(); at += 37) cases.push_back({"cut", good.substr(0, at), 0});
    {
        Writer w;
        w.start(3003);
        Element e = old_element(5, 2, HATCH);
        e.blocks[26].i = {12};
        e.blocks[27].r = {1, 2, 3, 4, 5, 6};  // fewer hatch reals than announced
        w.record(e.record());
        w.record(first_profile());
        cases.push_back({"hatch reals", w.bytes, OLF_ERR_COMPTE});
    }
    {
        Writer w;
        w.start(3003);
        Element c = old_element(5, 102, CURVE);
        // A non-rational curve of 2 points needs 2 x 3 = 6 reals, so the announced 9 contradicts
        // the point count and must be refused.
        c.blocks[16].i = {9, 2, 0, 1};  // 9 reals for 2 points of 3
        c.blocks[17].i = {0, 10, 4};
        w.record(c.record());
        w.record(first_profile());
        cases.push_back({"curve points", w.bytes, OLF_ERR_COMPTE});
    }
    {
        Writer w;
        w.start(3003);
        w.record(old_element(5).record());
        w.record(old_element(300).record());  // slot beyond the table
        w.record(first_profile());
        cases.push_back({"slot outside", w.bytes, OLF_ERR_CAPACITE});
    }
    {
        Writer w;
        w.start(3003);
        w.record(old_element(5).record());
        w.record(old_element(5).record());  // the same slot twice
        w.record(first_profile());
        cases.push_back({"slot twice", w.bytes, OLF_ERR_CAPACITE});
    }
    {
        Writer w;
        w.start(3003);
        Element e = old_element(5, 2, SURFACE);
        e.blocks[16].i = {1, 1};
        w.record(e.record());
        w.record(plain(60, {0}));
        // Everything here is consistent except the 7 at index 11, so the error can only come from
        // that integer.
        std::vector<int32_t> I = {26, 6, 0, 3, 1, 0, 0, 1, 0, 0, 0, 7, 0};
        I.resize(29, 0);
        w.record(plain(60, I, {0, 0, 0, 1, 1, 1}));
        cases.push_back({"patch integer 11", w.bytes, OLF_ERR_CARREAU});
    }
    {
        Writer w;
        w.start(3004);
        w.record(old_element(5).record());
        w.record(first_profile());
        // The trajectory has its two points but the file ends there. At 3004 a normals record is
        // still due, so the read fails while looking for the next record mark.
        w.record(trajectory(1, {0, 0, 1, 0, 0, 0, 0, 2}));
        w.record(plain(100, {}, std::vector<double>(6, 1.0)));
        cases.push_back({"missing normals", w.bytes, BIN_ERR_LEC_TAG});
    }
    {
        Writer w;
        w.start(3003);
        w.record(old_element(5).record());
        w.record(first_profile());
        Profile p(2, 40);
        p.b[3].i.assign(41, 1);  // more technology integers than the record may hold
        w.record(p.record());
        cases.push_back({"technology entries", w.bytes, OLF_ERR_COMPTE});
    }
    {
        Writer w;
        w.start(3003);
        w.record(old_element(5).record());
        w.record(first_profile());
        w.record(Profile(80, 40).record());  // profile slot beyond the table
        cases.push_back({"profile slot", w.bytes, OLF_ERR_CAPACITE});
    }
    for (const Case& c : cases) {
        // A read compacts the tables first: start from compacted ones.
        compact_elt();
        compact_pro();
        compact_tra();
        // The picture is taken anew for each case, because a cut that still forms a readable file
        // adds its records and is kept in the database for the following cases.
        const std::string before = whole_state();
        const ETAT_ALLOC alloc = allocator_state();
        Writer w;
        w.bytes = c.bytes;
        int r = read(w);
        if (r == 0) continue;  // a cut that still makes a whole file
        if (c.code != 0) {
            EXPECT_EQ(r, c.code) << c.what;
        }
        const std::string after = whole_state();
        // Finds the offset of the first difference, used only in the message. The form with both
        // end iterators is needed because the two texts may have different lengths.
        size_t diff = std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first - before.begin();
        EXPECT_TRUE(after == before) << c.what << " " << c.bytes.size() << " code " << r << " at " << diff << ": "
                                     << before.substr(0, 60) << " / " << after.substr(0, 60);
        expect_allocator_back_to(alloc);
        // Once the state has been changed, later cases would start from a damaged database and
        // their failures would say nothing new.
        if (whole_state() != before) break;
    }
}

TEST_F(OldFiles, FlagsPast95ReadAsZero)
{
    Writer w;
    w.start(3003);
    for (int o = 5; o <= 8; ++o) w.record(old_element(o).record());
    w.record(first_profile());
    // Kind 1: value 96 onward lies past the flags; the island at 96 reads its flags as 0.
    Profile p(2, 105);
    // Three words of -1 set all 3 x 32 = 96 flags, numbers 0 to 95, so a 0 can only come from
    // reading past them.
    p.b[0].i[4] = -1, p.b[0].i[5] = -1, p.b[0].i[6] = -1;
    std::vector<int32_t> v(100, 0);
    v[0] = 5, v[1] = 6;
    // Islands start at 6 and take three values each, the third left at 0. The last one, q = 30,
    // starts at 6 + 90 = 96. Profile 0 is the outline, so island q is profile q + 1: profile 31
    // starts at value 96 and profile 30 at value 93, the two sides of the limit.
    for (int q = 0; q < 31; ++q) v[(size_t)(6 + 3 * q)] = 7, v[(size_t)(7 + 3 * q)] = 8;
    p.b[15].i = v;
    w.record(p.record());
    int pbase = pos_fin_pro_gen;
    ASSERT_EQ(read(w), 0);
    REFPROFIL pr;
    ASSERT_EQ(l_struct_prf_pro(&pr, 31, pbase + 1), 1);
    EXPECT_EQ(pr.invdeb, 0) << "flag 96";
    ASSERT_EQ(l_struct_prf_pro(&pr, 30, pbase + 1), 1);
    EXPECT_EQ(pr.invdeb, 1) << "flag 93";
}

// A surface whose kind word (element integer 40) is 1,048,576, then a patch of 3 x 2 poles: the
// poles stored with the surface's kind would count 2,097,158 reals held in 6.
TEST_F(OldFiles, SurfaceKindBeyondRationalFailsOrClosesCleanly)
{
    fill_database();
    compact_elt();
    compact_pro();
    compact_tra();
    Element s = old_element(5, 112, SURFACE);
    s.blocks[16].i = {1, 1};
    // The kind is the first integer of block 17. It lands at index 40 after 28 counts, 6 header
    // integers, 4 integers of block 0 and 2 of block 16. A pole would take 3 + 1048576 reals, and
    // the two poles together the 2,097,158 mentioned above.
    s.blocks[17].i = {1048576, 5, 3, 4, 4};
    Record rec = s.record();
    ASSERT_EQ(rec.ent.size(), 45u);
    ASSERT_EQ(rec.ent[40], 1048576);
    std::vector<int32_t> I = {26, 6, 0, 6, 1, 0, 0, 2, 0, 0, 1, 0, 0};
    I.resize(29, 0);
    Writer w = file(3004, {rec},
                    {plain(60, {0}), plain(60, I, {0, 0, 0, 1, 1, 1}), plain(60, {}, {1, 2, 3, 4, 5, 6}),
                     plain(60, {}), plain(60, {}), plain(60, {2}), plain(60, {}, {0, 0, 1, 1})});
    const std::string before = whole_state();
    const ETAT_ALLOC alloc = allocator_state();
    int r = read(w);
    // Either outcome is accepted. A refusal must restore everything; an accepted file must survive
    // being closed, which is when sizes computed from the stored kind would be used to release or
    // walk the data.
    if (r != 0) {
        EXPECT_TRUE(whole_state() == before) << "code " << r;
        expect_allocator_back_to(alloc);
    } else {
        ferme_desalloue_bdd();
        open(LIMITS);
    }
}

TEST_F(OldFiles, MutatedFilesNeverCrashAndFailuresChangeNothing)
{
    fill_database();
    compact_elt();
    compact_pro();
    compact_tra();
    // The seed is fixed, so the edits follow the same sequence on each execution of a given build.
    // One generator serves all runs, so repeating run n means replaying the runs before it.
    std::mt19937 g(8);
    const std::string seeds[2] = {rich_file(3004).bytes, rich_file(3000).bytes};
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    int runs = 0;
    // The loop lasts about four seconds but does at least 30 runs on a slow machine. Runs
    // alternate between the two seed files, even ones using version 3004 and odd ones 3000.
    while (std::chrono::steady_clock::now() < end || runs < 30) {
        std::string s = seeds[runs % 2];
        int edits = 1 + (int)(g() % 6);
        for (int i = 0; i < edits; ++i) {
            // Edits begin at byte 40, past the 24-byte header record, so the version is never
            // altered and the file still goes to the reader for old files.
            size_t at = 40 + g() % (s.size() - 40);
            // The four edits replace a byte, flip one bit, cut the file, or insert one to four
            // copies of a byte, which shifts every record after that point.
            switch (g() % 4) {
            case 0: s[at] = (char)g(); break;
            case 1: s[at] ^= (char)(1 << (g() % 8)); break;
            case 2: s.resize(at); break;
            default: s.insert(at, 1 + g() % 4, (char)g()); break;
            }
            // A cut can leave exactly 40 bytes, and the next edit would then take a remainder by
            // zero when choosing its position.
            if (s.size() <= 41) break;
        }
        const std::string before = whole_state();
        const ETAT_ALLOC alloc = allocator_state();
        Writer w;
        w.bytes = s;
        int r = read(w);
        if (r != 0) {
            ASSERT_TRUE(whole_state() == before) << "run " << runs << " code " << r;
            expect_allocator_back_to(alloc);
        } else {
            // An accepted file may have filled part of the tables with odd contents, so the next
            // run starts from a new database with the same small content, compacted as before the
            // first run.
            ferme_desalloue_bdd();
            open(LIMITS);
            fill_database();
            compact_elt();
            compact_pro();
            compact_tra();
        }
        ++runs;
    }
}

}  // namespace
