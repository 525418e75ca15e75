// Typed lists: block storage through the tracked allocator, nested copies, the switch.
#include "tk_test.h"

namespace {

class PolyLists : public PolyBase {};

// Copies the n members in use, leaving out the spare room in the block, so that whole lists can be
// compared.
std::vector<int> ints(const LI& l) { return std::vector<int>(l.l, l.l + l.n); }
std::vector<double> dbls(const LD& l) { return std::vector<double>(l.l, l.l + l.n); }

// Storage grows in blocks of 50 members, which for 4-byte ints is 200 bytes. The count n alone
// tells how many blocks a list owns, so shrinking past a block boundary gives one back.
TEST_F(PolyLists, BlocksFollowTheCountThroughAppendsExtractsAndFree)
{
    LI li = Tli0;
    int* premier = nullptr;
    for (int i = 0; i < 50; i++) {
        ASSERT_EQ(Tliappend(i, &li), 0);
        // The address is taken after the first append, since an empty list has no block yet.
        if (i == 0) premier = li.l;
        EXPECT_EQ(usage(), 200) << "one block of 50 ints after " << i + 1;
        EXPECT_EQ(li.l, premier) << "no move inside a block";
    }
    ASSERT_EQ(Tliappend(50, &li), 0);
    EXPECT_EQ(usage(), 400);
    EXPECT_EQ(li.l[50], 50);
    EXPECT_EQ(li.l[0], 0);
    ASSERT_EQ(Tliextract(0, &li), 0);  // 51 -> 50: the second block goes back in place
    EXPECT_EQ(usage(), 200);
    EXPECT_EQ(li.l[0], 1);
    EXPECT_EQ(li.l[49], 50);
    EXPECT_EQ(Tliextract(50, &li), 0) << "index n is ignored";
    EXPECT_EQ(li.n, 50);
    while (li.n > 1) Tliextract(li.n - 1, &li);
    EXPECT_EQ(usage(), 200);
    // Removing the final member leaves nothing to store, so the block goes back without a call to
    // Tlifree.
    Tliextract(0, &li);
    EXPECT_EQ(li.n, 0);
    EXPECT_EQ(usage(), 0) << "the last member takes all storage with it";
    EXPECT_EQ(Tliextract(0, nullptr), 0);

    LD ld = Tld0;
    // Fifty doubles fill one block of 400 bytes exactly, so the list is already full and the
    // append has to grow it.
    ASSERT_EQ(Tldalloc(50, &ld), 0);
    EXPECT_EQ(usage(), 400);
    ASSERT_EQ(Tldappend(1.5, &ld), 0);
    EXPECT_EQ(usage(), 800) << "a full list moves to two blocks";
    Tldfree(&ld);
    EXPECT_EQ(usage(), 0);

    // Exact storage: exactly n members at every step.
    LI c = Tli0;
    for (int i = 0; i < 7; i++) {
        ASSERT_EQ(TliappendC(i, &c), 0);
        // The tracker counts in units of 8 bytes: three ints need 12 bytes and are counted as 16.
        EXPECT_EQ(usage(), ((i + 1) * 4 + 7) / 8 * 8);
    }
    // A list built by the C functions is freed by the C variant, which follows the same exact-size
    // rule.
    TlifreeC(&c);
    EXPECT_EQ(usage(), 0);
}

TEST_F(PolyLists, InsertConcatInvertAndFind)
{
    LI li = Tli0;
    for (int v : {1, 2, 4}) Tliappend(v, &li);
    // Valid insert positions run from 0 to n. With {1, 2, 4}, inserting at 2 shifts the 4 up;
    // index 4 is then n and appends; index 6 is past the 5 members and is refused with the list
    // unchanged.
    EXPECT_EQ(Tliinsert(2, 3, &li), 0);
    EXPECT_EQ(Tliinsert(4, 5, &li), 0) << "index n appends";
    EXPECT_EQ(Tliinsert(6, 9, &li), -1);
    EXPECT_EQ(ints(li), (std::vector<int>{1, 2, 3, 4, 5}));
    LI src = Tli0;
    for (int i = 0; i < 60; i++) Tliappend(100 + i, &src);
    ASSERT_EQ(Tliconcat(src, &li), 0);
    EXPECT_EQ(li.n, 65);
    EXPECT_EQ(li.l[64], 159);
    EXPECT_EQ(usage(), 400 + 400) << "two lists of two blocks";
    Tliinvert(&li);
    EXPECT_EQ(li.l[0], 159);
    EXPECT_EQ(li.l[64], 1);
    // Inversion sends index i to 64 - i, so the 3 that stood at index 2 is found at 62.
    EXPECT_EQ(Tlifind(3, &li), 62);
    EXPECT_EQ(Tlifind(77, &li), -1);
    // The 3 is already present, so nothing is added and the call still succeeds.
    EXPECT_EQ(Tliaddunique(3, &li), 0);
    EXPECT_EQ(li.n, 65);
    // Inserting into a full list builds a new area.
    LI full = Tli0;
    // Sets the list up with its single block full; the values are then written straight into the
    // storage.
    Tlialloc(50, &full);
    for (int i = 0; i < 50; i++) full.l[i] = i;
    ASSERT_EQ(Tliinsert(10, -1, &full), 0);
    EXPECT_EQ(full.l[10], -1);
    EXPECT_EQ(full.l[11], 10);
    EXPECT_EQ(full.l[50], 49);
    Tlifree(&full);
    Tlifree(&li);
    Tlifree(&src);
    LI vide = Tli0;
    EXPECT_EQ(Tlifind(0, &vide), -1);
}

TEST_F(PolyLists, UniqueSortAndOrder)
{
    // Each value is compared with its neighbour before it, not with the last one kept: 1.8 is 0.8
    // from 1.0 but 0.4 from 1.4, so at a tolerance of 0.5 it goes too, and {1.0, 3.0} remains.
    struct Cas {
        std::vector<double> in;
        double tol;
        std::vector<double> out;
    } cas[] = {
        {{1.0, 1.4, 1.8, 3.0}, 0.5, {1.0, 3.0}},
        {{1.0, 1.4, 1.8, 3.0}, 0.0, {1.0, 1.4, 1.8, 3.0}},
        {{2.0}, 1.0, {2.0}},
    };
    for (auto& c : cas) {
        LD ld = Tld0;
        for (double v : c.in) Tldappend(v, &ld);
        Tldunique(&ld, c.tol);
        EXPECT_EQ(dbls(ld), c.out);
        Tldfree(&ld);
    }
    LI li = Tli0;
    for (int v : {3, 3, 1, 3}) Tliappend(v, &li);
    // Drops adjacent repeats only, so the last 3 stays; sort first if all duplicates must go.
    Tliunique(&li);
    EXPECT_EQ(ints(li), (std::vector<int>{3, 1, 3}));
    Tlisort(&li);
    EXPECT_EQ(ints(li), (std::vector<int>{1, 3, 3}));
    Tlifree(&li);

    LD ld = Tld0;
    for (double v : {2.0, 1.0, 2.0, 0.0}) Tldappend(v, &ld);
    Tldsort(&ld);
    EXPECT_EQ(dbls(ld), (std::vector<double>{0, 1, 2, 2}));
    Tldfree(&ld);

    LD val = Tld0;
    for (double v : {3.0, 1.0, 2.0}) Tldappend(v, &val);
    LI ordre = Tli0;
    Tlialloc(3, &ordre);
    ordre.n = 2;  // the count is left alone
    // Fills ordre with indexes into val in rising order of value, here 1, 2, 0 for {3, 1, 2}, and
    // leaves val unsorted. ordre needs room for all of val beforehand.
    ASSERT_EQ(Tldorder(val, &ordre), 0);
    EXPECT_EQ(ordre.n, 2);
    EXPECT_EQ(ordre.l[0], 1);
    EXPECT_EQ(ordre.l[1], 2);
    EXPECT_EQ(ordre.l[2], 0);
    // The count goes back to the allocated size before the list is freed.
    ordre.n = 3;
    Tlifree(&ordre);
    Tldfree(&val);

    // x ties, so y decides; the larger z of b must not matter.
    P3 a{1, 5, 0}, b{1, 2, 9};
    EXPECT_EQ(cmp_elt_p3_int(&a, &b), 1);
    EXPECT_EQ(cmp_elt_p3_int(&b, &a), -1);
    EXPECT_EQ(cmp_elt_p3_int(&a, &a), 0);
}

TEST_F(PolyLists, NestedListsCopyDeeplyAndFreeTheirMembers)
{
    LI m = Tli0;
    for (int i = 0; i < 3; i++) Tliappend(i, &m);
    LLI lli = Tlli0;
    // Cleared first, so the 1 found after the append must come from the append itself.
    INITLISTE = 0;
    ASSERT_EQ(Tlliappend(&m, &lli), 0);
    EXPECT_EQ(INITLISTE, 1) << "the switch is 1 after an append";
    EXPECT_NE(lli.l[0].l, m.l) << "a copy, not the caller's member";
    m.l[0] = 42;
    EXPECT_EQ(lli.l[0].l[0], 0);
    for (int i = 0; i < 60; i++) ASSERT_EQ(Tlliappend(&m, &lli), 0);
    // The list has 61 members here, so 61 would append and 62 is out of range.
    EXPECT_EQ(Tlliinsert(62, &m, &lli), -1);
    ASSERT_EQ(Tlliinsert(0, &m, &lli), 0);
    EXPECT_EQ(lli.l[0].l[0], 42);
    EXPECT_EQ(lli.l[1].l[0], 0);
    long avant = usage();
    Tlliextract(0, &lli);
    // Sixty-one members still need two outer blocks, so the drop is just the 200 bytes of the
    // removed member.
    EXPECT_EQ(usage(), avant - 200 - 800 + 800) << "the member's block goes back, the list keeps two blocks";
    EXPECT_EQ(lli.n, 61);

    LLLI l3 = Tllli0, c3 = Tllli0;
    ASSERT_EQ(Tllliappend(&lli, &l3), 0);
    ASSERT_EQ(Tllliappend(&lli, &l3), 0);
    ASSERT_EQ(TllliappendC(&lli, &c3), 0);
    LLLI d3 = Tllli0;
    INITLISTE = 0;
    ASSERT_EQ(Tllliconcat(&l3, &d3), 0);
    EXPECT_EQ(INITLISTE, 1);
    EXPECT_EQ(d3.n, 2);
    // Reads through three levels, to show that the deepest lists were copied with their values.
    EXPECT_EQ(d3.l[1].l[60].l[2], 2);
    EXPECT_NE(d3.l[1].l[60].l, l3.l[1].l[60].l);
    Tlllifree(&d3);
    EXPECT_EQ(d3.n, 0);
    EXPECT_EQ(d3.l, nullptr);
    Tlllifree(&l3);
    TlllifreeC(&c3);
    Tllifree(&lli);
    Tlifree(&m);

    // The target starts with a stale count of 5, which duplicating an empty list must overwrite.
    LLD vide = Tlld0, copie = {5, nullptr};
    EXPECT_EQ(Tlldduplic(&vide, &copie), 0);
    EXPECT_EQ(copie.n, 0);
    EXPECT_EQ(copie.l, nullptr);
    LLI zero = Tlli0;
    // With a count of 0 this pointer must be neither followed nor freed, as it is the address of a
    // local variable.
    zero.l = reinterpret_cast<LI*>(&copie);
    EXPECT_EQ(Tllifree(&zero), 0);
    EXPECT_EQ(zero.l, nullptr) << "free of an empty nested list sets the empty value";
}

TEST_F(PolyLists, NestedAllocFillsOnlyWhileTheSwitchIsOn)
{
    LLI a = Tlli0;
    ASSERT_EQ(Tllialloc(3, &a), 0);
    for (int i = 0; i < 3; i++) EXPECT_EQ(a.l[i].n, 0);
    Tllifree(&a);
    EXPECT_EQ(Tllichange(0, nullptr, &a), 0);
    // A null list gives 0 here, unlike the -1 that Tlifind returns for an empty list.
    EXPECT_EQ(Tldfind(1.0, nullptr), 0);
}

class PolyListsEpuise : public PolyEpuise {};

// With no memory to be had, each call must return -12350 and leave count and pointer as they were.
// The 7 is a deliberate mismatch that would reveal a count written before the allocation
// succeeded.
TEST_F(PolyListsEpuise, FailuresKeepTheList)
{
    LI li = Tli0;
    EXPECT_EQ(Tliappend(1, &li), -12350);
    EXPECT_EQ(li.n, 0);
    li.n = 7;
    EXPECT_EQ(Tlialloc(3, &li), -12350);
    EXPECT_EQ(li.n, 7);
    EXPECT_EQ(li.l, nullptr);
    LLI lli = Tlli0;
    LI m = {0, nullptr};
    EXPECT_EQ(Tlliappend(&m, &lli), -12350);
    EXPECT_EQ(lli.n, 0);
    // The values sit on the stack, so the allocation that fails is one made by Tldorder.
    LD v = {2, nullptr};
    double d[2] = {1, 2};
    v.l = d;
    LI o = Tli0;
    EXPECT_EQ(Tldorder(v, &o), -12350);
}

}  // namespace
