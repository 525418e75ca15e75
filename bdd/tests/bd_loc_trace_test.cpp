// Long mixed traces of the tracked allocator replayed against a plain model of its hole list:
// first fit by walking address-ordered holes, every address and the whole list compared.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "bd_loc.h"
#include "bd_test.h"

namespace {

uintptr_t ad(const void* p) { return reinterpret_cast<uintptr_t>(p); }
uint32_t round8(uint32_t n) { return (n + 7) & ~7u; }

// The allocator as described: holes in address order (walked from the lowest), the never-carved
// tail of the newest increment, merging with touching neighbours on every free.
class Model {
public:
    Model(uintptr_t first, uint32_t maxloc) : tail_(first), rest_(maxloc), maxloc_(maxloc) {}

    // The address mallocC must give, or 0 when it needs a new increment (or fails: too large).
    uintptr_t predict_malloc(uint32_t size, bool* needs_increment)
    {
        *needs_increment = false;
        uint32_t n = round8(size);
        if (size == 0 || n > maxloc_) return 0;
        for (auto it = holes_.begin(); it != holes_.end(); ++it) {
            if (it->second < n) continue;
            uintptr_t a = it->first;
            uint32_t left = it->second - n;
            holes_.erase(it);
            if (left) holes_[a + n] = left;
            return a;
        }
        if (rest_ >= n) {
            uintptr_t a = tail_;
            tail_ += n;
            rest_ -= n;
            return a;
        }
        *needs_increment = true;
        return 0;
    }

    // The allocator took a new increment at `base` for a block of `size`.
    void new_increment(uintptr_t base, uint32_t size)
    {
        if (rest_ > 0) holes_[tail_] = rest_;
        tail_ = base + round8(size);
        rest_ = maxloc_ - round8(size);
    }

    void free(uintptr_t x, uint32_t size)
    {
        uint32_t n = round8(size);
        auto next = holes_.lower_bound(x);
        auto prev = next == holes_.begin() ? holes_.end() : std::prev(next);
        bool joins_prev = prev != holes_.end() && prev->first + prev->second == x;
        if (x + n == tail_) {
            tail_ = x;
            rest_ += n;
            if (joins_prev) {
                tail_ = prev->first;
                rest_ += prev->second;
                holes_.erase(prev);
            }
            return;
        }
        bool joins_next = next != holes_.end() && x + n == next->first;
        if (joins_prev) {
            prev->second += n;
            if (joins_next) {
                prev->second += next->second;
                holes_.erase(next);
            }
        } else if (joins_next) {
            uint32_t t = next->second + n;
            holes_.erase(next);
            holes_[x] = t;
        } else {
            holes_[x] = n;
        }
    }

    // In-place growth of the block at p from o to m bytes (rounded); true when it succeeds.
    bool grow_in_place(uintptr_t p, uint32_t o, uint32_t m)
    {
        uint32_t d = m - o;
        if (m <= o) return false;
        if (tail_ == p + o && rest_ >= d) {
            tail_ += d;
            rest_ -= d;
            return true;
        }
        auto h = holes_.find(p + o);
        if (h == holes_.end() || h->second < d) return false;
        uint32_t left = h->second - d;
        holes_.erase(h);
        if (left) holes_[p + o + d] = left;
        return true;
    }

    const std::map<uintptr_t, uint32_t>& holes() const { return holes_; }
    uintptr_t tail() const { return tail_; }
    uint32_t rest() const { return rest_; }

private:
    std::map<uintptr_t, uint32_t> holes_;
    uintptr_t tail_;
    uint32_t rest_;
    uint32_t maxloc_;
};

struct Block {
    char* p;
    uint32_t size;
    uint8_t tag;
};

void expect_same_state(const Model& m, int step)
{
    ETAT_ALLOC e{};
    lit_etat_allocC(&e);
    ASSERT_EQ(ad(e.frontiere), m.tail()) << "step " << step;
    ASSERT_EQ(e.reste, m.rest()) << "step " << step;
    ASSERT_EQ((size_t)e.nb_trous, m.holes().size()) << "step " << step;
    ASSERT_EQ(e.nb_trous_joints, 0) << "step " << step;
    int i = 0;
    for (const auto& [a, t] : m.holes()) {
        char* ra = nullptr;
        uint32_t rt = 0;
        ASSERT_TRUE(lit_trou_allocC(i++, &ra, &rt));
        ASSERT_EQ(ad(ra), a) << "step " << step;
        ASSERT_EQ(rt, t) << "step " << step;
    }
}

// The first bytes of a block carry its tag, so that two live blocks that overlap are seen.
void mark(const Block& b) { std::memset(b.p, b.tag, b.size < 8 ? b.size : 8); }
void expect_mark(const Block& b)
{
    for (uint32_t i = 0; i < b.size && i < 8; ++i) ASSERT_EQ((uint8_t)b.p[i], b.tag);
}

struct Trace {
    unsigned seed;
    int steps;
    uint32_t max_small;   // most requests are 1 .. max_small bytes
    int live_target;      // frees outnumber allocations above this many live blocks
    bool lifo_frees;      // frees mostly take the newest block (the cursor's easy case)
    uint32_t maxloc = 64000;  // increment size: from a few megabytes on, increments are mappings
};

class LocTrace : public ::testing::TestWithParam<Trace> {};

TEST_P(LocTrace, EveryAddressAndHoleAsTheListModelGives)
{
    const Trace tr = GetParam();
    const uint32_t maxloc = tr.maxloc;
    ASSERT_EQ(alloue_allocC((int)maxloc, 1000), 0);
    ETAT_ALLOC e0{};
    lit_etat_allocC(&e0);
    Model model(ad(e0.frontiere), maxloc);
    std::mt19937 rng(tr.seed);
    std::vector<Block> live;
    int increments = e0.nb_incr;

    auto take = [&](uint32_t size, int step) -> char* {
        bool needs = false;
        uintptr_t want = model.predict_malloc(size, &needs);
        char* got = static_cast<char*>(mallocC(size));
        ETAT_ALLOC e{};
        lit_etat_allocC(&e);
        if (needs) {
            EXPECT_NE(got, nullptr) << "step " << step;
            EXPECT_EQ(e.nb_incr, increments + 1) << "step " << step;
            model.new_increment(ad(got), size);
        } else {
            EXPECT_EQ(ad(got), want) << "step " << step << " size " << size;
            EXPECT_EQ(e.nb_incr, increments) << "step " << step;
        }
        increments = e.nb_incr;
        return got;
    };

    for (int step = 0; step < tr.steps && !HasFatalFailure() && !HasNonfatalFailure(); ++step) {
        int op = (int)(rng() % 100);
        bool full = (int)live.size() > tr.live_target;
        if (live.empty() || (!full && op < 55) || (full && op < 30)) {
            uint32_t size = rng() % 50 == 0 ? 1 + rng() % (maxloc / 4) : 1 + rng() % tr.max_small;
            char* p = take(size, step);
            if (!p) continue;
            live.push_back({p, size, (uint8_t)(step & 0xFF)});
            mark(live.back());
        } else if (op < 85 || full) {
            size_t k = tr.lifo_frees && rng() % 4 ? live.size() - 1 : rng() % live.size();
            expect_mark(live[k]);
            model.free(ad(live[k].p), live[k].size);
            ASSERT_EQ(freeC(live[k].p, live[k].size), 0);
            live[k] = live.back();
            live.pop_back();
        } else {
            size_t k = rng() % live.size();
            Block& b = live[k];
            expect_mark(b);
            uint32_t size = rng() % 3 ? b.size + 1 + rng() % 64 : 1 + rng() % (b.size + 1);
            uint32_t o = round8(b.size), m = round8(size);
            char* got;
            if (o == m) {
                got = static_cast<char*>(reallocC(b.p, b.size, size));
                EXPECT_EQ(got, b.p);
            } else if (model.grow_in_place(ad(b.p), o, m)) {
                got = static_cast<char*>(reallocC(b.p, b.size, size));
                EXPECT_EQ(got, b.p) << "step " << step;
            } else {
                // A new block first, then the old one goes back.
                bool needs = false;
                uintptr_t want = model.predict_malloc(size, &needs);
                got = static_cast<char*>(reallocC(b.p, b.size, size));
                ASSERT_NE(got, nullptr);
                ETAT_ALLOC e{};
                lit_etat_allocC(&e);
                if (needs) model.new_increment(ad(got), size);
                else EXPECT_EQ(ad(got), want) << "step " << step;
                increments = e.nb_incr;
                model.free(ad(b.p), b.size);
            }
            b.p = got;
            b.size = size;
            mark(b);
        }
        if (step % 997 == 0) expect_same_state(model, step);
    }
    expect_same_state(model, tr.steps);
    for (const Block& b : live) expect_mark(b);
    desalloue_allocC();
}

INSTANTIATE_TEST_SUITE_P(Traces, LocTrace,
                         ::testing::Values(Trace{1, 60000, 200, 3000, false},
                                           Trace{2, 60000, 40, 6000, true},
                                           Trace{3, 40000, 2000, 400, false},
                                           Trace{4, 60000, 24, 20000, false},
                                           Trace{5, 30000, 600, 50, true},
                                           Trace{6, 20000, 300, 3000, false, 2500000}));

// Increments of every size are whole: each byte of a block as large as an increment can be
// written, blocks are aligned on 8 bytes, and every increment goes back at the release.
TEST(LocIncrements, EveryByteOfEveryIncrementIsUsable)
{
    for (int maxloc : {32000, 2097152, 4000000, 8000003}) {
        SCOPED_TRACE(maxloc);
        ASSERT_EQ(alloue_allocC(maxloc, 10), 0);
        ETAT_ALLOC e{};
        lit_etat_allocC(&e);
        const uint32_t taille = (uint32_t)e.maxloc;
        ASSERT_EQ(taille % 8, 0u);
        std::vector<char*> blocs;
        for (int k = 0; k < 3; ++k) {
            char* p = static_cast<char*>(mallocC(taille));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(ad(p) % 8, 0u);
            std::memset(p, 0x5A + k, taille);
            blocs.push_back(p);
        }
        lit_etat_allocC(&e);
        EXPECT_EQ(e.nb_incr, 3);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ((uint8_t)blocs[k][0], 0x5A + k);
            EXPECT_EQ((uint8_t)blocs[k][taille - 1], 0x5A + k);
        }
        // Blocks of different increments never overlap.
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b)
                EXPECT_TRUE(ad(blocs[a]) + taille <= ad(blocs[b]) || ad(blocs[b]) + taille <= ad(blocs[a]));
        // The two older blocks become two holes: increments never touch, so they never merge.
        EXPECT_EQ(freeC(blocs[0], taille), 0);
        EXPECT_EQ(freeC(blocs[1], taille), 0);
        lit_etat_allocC(&e);
        EXPECT_EQ(e.nb_trous, 2);
        EXPECT_EQ(e.plus_grand_trou, taille);
        EXPECT_EQ(e.nb_trous_joints, 0);
        EXPECT_EQ(freeC(blocs[2], taille), 0);
        desalloue_allocC();
        lit_etat_allocC(&e);
        EXPECT_EQ(e.nb_incr, 0);
    }
}


// A zeroed block is zero to its last byte wherever it is carved (the fresh tail, a hole that held
// other bytes, an edge that shares its page with a neighbour, a block smaller than a page), its
// neighbours keep their bytes, and the whole pages inside a large one are not resident until
// written.
TEST(LocIncrements, ZeroedBlocksAreZeroAndUntouched)
{
    const uint32_t maxloc = 16u << 20;
    const long page = ::sysconf(_SC_PAGESIZE);
    const struct {
        const char* name;
        uint32_t taille, decalage;  // the block, after a block of decalage bytes
        bool trou;                  // carved from a hole the same size that held other bytes
    } cases[] = {
        {"fresh tail", 6u << 20, 0, false},
        {"dirty hole", 6u << 20, 0, true},
        {"edges sharing pages", (5u << 20) + 1234, 4000, true},
        {"smaller than a page", 1000, 24, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(alloue_allocC((int)maxloc, 10), 0);
        char* avant = c.decalage ? static_cast<char*>(mallocC(c.decalage)) : nullptr;
        if (avant) std::memset(avant, 0x11, c.decalage);
        if (c.trou) {
            char* sale = static_cast<char*>(mallocC(c.taille));
            ASSERT_NE(sale, nullptr);
            std::memset(sale, 0xAB, c.taille);
            char* apres = static_cast<char*>(mallocC(64));  // keeps the hole from the tail
            std::memset(apres, 0x22, 64);
            ASSERT_EQ(freeC(sale, c.taille), 0);
        }
        char* b = static_cast<char*>(mallocC_vierge(c.taille));
        ASSERT_NE(b, nullptr);
        if (c.taille >= (4u << 20)) {
            const uintptr_t a = (ad(b) + page - 1) & ~uintptr_t(page - 1);
            const uintptr_t z = (ad(b) + c.taille) & ~uintptr_t(page - 1);
            ASSERT_GT(z, a);
            std::vector<unsigned char> v((z - a) / page);
            ASSERT_EQ(::mincore(reinterpret_cast<void*>(a), z - a, v.data()), 0);
            size_t presentes = 0;
            for (unsigned char x : v) presentes += x & 1;
            EXPECT_LT(presentes, v.size() / 2) << presentes << " of " << v.size() << " pages resident";
        }
        size_t non_nuls = 0;
        for (uint32_t i = 0; i < c.taille; ++i) non_nuls += b[i] != 0;
        EXPECT_EQ(non_nuls, 0u);
        if (avant) {
            size_t changes = 0;
            for (uint32_t i = 0; i < c.decalage; ++i) changes += avant[i] != 0x11;
            EXPECT_EQ(changes, 0u);
        }
        std::memset(b, 0x33, c.taille);
        EXPECT_EQ((uint8_t)b[c.taille - 1], 0x33);
        EXPECT_EQ(freeC(b, c.taille), 0);
        desalloue_allocC();
    }
}

// A large zeroed table written at a few scattered entries, as a table indexed by element is at
// start: only the pages written (and the two edge pages) become resident, whole huge pages never.
TEST(LocIncrements, ZeroedTableWrittenSparselyKeepsOnlyThosePages)
{
    const long page = ::sysconf(_SC_PAGESIZE);
    const uint32_t taille = 40000040;
    const uint32_t ecrits[] = {0, 40, 400, 4096 * 3 + 8, (3u << 20) + 16, 20000000, taille - 40};
    ASSERT_EQ(alloue_allocC(64 << 20, 10), 0);
    char* b = static_cast<char*>(mallocC_vierge(taille));
    ASSERT_NE(b, nullptr);
    for (uint32_t o : ecrits) std::memset(b + o, 0x5c, 40);
    const uintptr_t a = ad(b) & ~uintptr_t(page - 1);
    const uintptr_t z = (ad(b) + taille + page - 1) & ~uintptr_t(page - 1);
    std::vector<unsigned char> v((z - a) / page);
    ASSERT_EQ(::mincore(reinterpret_cast<void*>(a), z - a, v.data()), 0);
    size_t presentes = 0;
    for (unsigned char x : v) presentes += x & 1;
    // Each write may straddle two pages; the block's edges are written when it is handed out.
    EXPECT_LE(presentes, 2 * std::size(ecrits) + 2) << presentes << " of " << v.size() << " pages resident";
    size_t non_nuls = 0;
    for (uint32_t i = 0; i < taille; i += 8) non_nuls += std::memcmp(b + i, "\0\0\0\0\0\0\0\0", 8) != 0;
    EXPECT_EQ(non_nuls, std::size(ecrits) * 5);
    EXPECT_EQ(freeC(b, taille), 0);
    desalloue_allocC();
}

// The pages of [a, z) that are resident.
size_t residentes(uintptr_t a, uintptr_t z)
{
    const long page = ::sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> v((z - a) / page);
    if (::mincore(reinterpret_cast<void*>(a), z - a, v.data()) != 0) return v.size();
    size_t n = 0;
    for (unsigned char x : v) n += x & 1;
    return n;
}

// Blocks freed in any order (each into a hole of its own, onto the hole below or above it, two
// holes joined, back into the tail) give back every huge page they leave wholly free with its
// two neighbours, and none holding a block's byte: the bytes of the blocks kept stay; memory
// given back is carved and written again as any.
TEST(LocIncrements, BlocksFreedGiveBackTheHugePagesTheyLeaveWhollyFree)
{
    const uint32_t maxloc = 16u << 20;
    const uintptr_t G = uintptr_t(2) << 20;
    for (unsigned graine : {1u, 2u, 3u}) {
        SCOPED_TRACE(graine);
        ASSERT_EQ(alloue_allocC((int)maxloc, 10), 0);
        std::mt19937 rng(graine);
        std::vector<std::pair<char*, uint32_t>> blocs;
        for (uint32_t total = 0; total < (12u << 20);) {
            const uint32_t n = 8 * (1 + rng() % 1500);
            char* p = static_cast<char*>(mallocC(n));
            ASSERT_NE(p, nullptr);
            std::memset(p, 0x5A, n);
            blocs.emplace_back(p, n);
            total += n;
        }
        // The last block keeps the holes from the tail until it goes, last of all.
        const auto fin = blocs.back();
        blocs.pop_back();
        // Three blocks are kept, the lowest: the pages they touch stay. The others go in any order.
        std::vector<std::pair<char*, uint32_t>> gardes(blocs.begin(), blocs.begin() + 3);
        blocs.erase(blocs.begin(), blocs.begin() + 3);
        std::shuffle(blocs.begin(), blocs.end(), rng);
        for (const auto& b : blocs) ASSERT_EQ(freeC(b.first, b.second), 0);
        ETAT_ALLOC e{};
        lit_etat_allocC(&e);
        ASSERT_EQ(e.nb_incr, 1);
        // Each huge page from the first block to the last: one holding a byte of a kept block or
        // of the last one stays; one free with both its neighbours is given back (a page at the
        // end of a free span may stay).
        uintptr_t lo = ~uintptr_t(0), hi = 0;
        for (const auto& b : blocs) lo = std::min(lo, ad(b.first)), hi = std::max(hi, ad(b.first) + b.second);
        for (const auto& b : gardes) lo = std::min(lo, ad(b.first)), hi = std::max(hi, ad(b.first) + b.second);
        std::vector<std::pair<char*, uint32_t>> pris = gardes;
        pris.push_back(fin);
        const auto occupe = [&](uintptr_t a, uintptr_t z) {
            bool o = a < lo || z > hi;
            for (const auto& b : pris) o = o || (ad(b.first) < z && ad(b.first) + b.second > a);
            return o;
        };
        size_t rendues = 0, tenues = 0;
        for (uintptr_t g = (lo + G - 1) & ~(G - 1); g + G <= hi; g += G) {
            const size_t r = residentes(g, g + G);
            if (occupe(g, g + G)) {
                EXPECT_GT(r, 0u) << "a page holding a kept block stays";
                ++tenues;
            } else if (!occupe(g - G, g + 2 * G)) {
                EXPECT_EQ(r, 0u) << "a page left wholly free is given back";
                ++rendues;
            }
        }
        EXPECT_GE(rendues, 2u);
        EXPECT_GE(tenues, 1u);
        for (const auto& b : gardes) {
            size_t changes = 0;
            for (uint32_t i = 0; i < b.second; ++i) changes += (uint8_t)b.first[i] != 0x5A;
            EXPECT_EQ(changes, 0u);
        }
        // Carved and written again.
        std::vector<std::pair<char*, uint32_t>> encore;
        for (int k = 0; k < 200; ++k) {
            const uint32_t n = 8 * (1 + rng() % 4000);
            char* p = static_cast<char*>(mallocC(n));
            ASSERT_NE(p, nullptr);
            std::memset(p, 0x77, n);
            encore.emplace_back(p, n);
        }
        for (const auto& b : encore) {
            EXPECT_EQ((uint8_t)b.first[0], 0x77);
            EXPECT_EQ((uint8_t)b.first[b.second - 1], 0x77);
            ASSERT_EQ(freeC(b.first, b.second), 0);
        }
        for (const auto& b : gardes) ASSERT_EQ(freeC(b.first, b.second), 0);
        // The last block back into the tail: every huge page the blocks took but the one at the
        // frontier is given back.
        ASSERT_EQ(freeC(fin.first, fin.second), 0);
        lit_etat_allocC(&e);
        EXPECT_EQ(e.nb_trous, 0);
        EXPECT_EQ(residentes(((lo + G - 1) & ~(G - 1)) + G, hi & ~(G - 1)), 0u);
        desalloue_allocC();
    }
}

// A block taken and given back again and again across a huge page's border at the frontier
// leaves that page resident each time (the system zeroes no page for it); a block of several
// huge pages given back there gives back those past the one at the frontier.
TEST(LocIncrements, ABlockTakenAndGivenBackAtTheFrontierKeepsItsPage)
{
    const uintptr_t G = uintptr_t(2) << 20;
    ASSERT_EQ(alloue_allocC(16 << 20, 10), 0);
    ETAT_ALLOC e{};
    lit_etat_allocC(&e);
    const uintptr_t debut = ad(e.frontiere);
    ASSERT_EQ(debut % G, 0u);
    const uintptr_t bord = debut + 2 * G;
    char* avant = static_cast<char*>(mallocC(uint32_t(bord - 8192 - debut)));
    ASSERT_NE(avant, nullptr);
    std::memset(avant, 0x11, bord - 8192 - debut);
    for (int k = 0; k < 50; ++k) {
        char* p = static_cast<char*>(mallocC(24000));
        ASSERT_EQ(ad(p), bord - 8192);
        std::memset(p, 0x22, 24000);
        ASSERT_EQ(freeC(p, 24000), 0);
        ASSERT_GT(residentes(bord, bord + G), 0u) << k;
    }
    const uint32_t grand = uint32_t(3 * G);
    char* q = static_cast<char*>(mallocC(grand));
    ASSERT_EQ(ad(q), bord - 8192);
    std::memset(q, 0x33, grand);
    ASSERT_EQ(freeC(q, grand), 0);
    EXPECT_GT(residentes(bord, bord + G), 0u);
    EXPECT_EQ(residentes(bord + G, bord + 3 * G), 0u);
    EXPECT_EQ((uint8_t)avant[0], 0x11);
    EXPECT_EQ((uint8_t)avant[bord - 8192 - debut - 1], 0x11);
    ASSERT_EQ(freeC(avant, uint32_t(bord - 8192 - debut)), 0);
    desalloue_allocC();
}

// Increments taken by blocks that are all given back again go back to the system, and the
// allocator is as it was; one still holding a block is kept.
TEST(LocIncrements, IncrementsFreedAgainAreGivenBack)
{
    const uint32_t maxloc = 1000000;
    const struct {
        const char* name;
        uint32_t before;      // bytes carved and kept before the operation
        bool hole_below;      // a hole lies below the tail before the operation
        bool keep_one;        // the operation leaves a block alone in the newest increment
    } cases[] = {
        {"a tail left", 300000, false, false},
        {"no tail left", maxloc, false, false},
        {"a hole below the tail", 300000, true, false},
        {"a block left in the newest increment", 300000, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(alloue_allocC((int)maxloc, 10), 0);
        void* kept = mallocC(c.before);
        ASSERT_NE(kept, nullptr);
        void* hole = nullptr;
        if (c.hole_below) {
            hole = mallocC(4000);
            void* after = mallocC(8000);
            ASSERT_EQ(freeC(hole, 4000), 0);
            (void)after;
        }
        const std::vector<uintptr_t> before = bdtest::whole_allocator();
        // The operation: small blocks from the tail, then two blocks that each need an increment.
        std::vector<std::pair<void*, uint32_t>> taken;
        for (uint32_t n : {5000u, 24u, 900000u, 800000u, 16u}) {
            void* p = mallocC(n);
            ASSERT_NE(p, nullptr);
            std::memset(p, 0x3C, n);
            taken.emplace_back(p, n);
        }
        ETAT_ALLOC e{};
        lit_etat_allocC(&e);
        ASSERT_EQ(e.nb_incr, 3);
        // The block of 800000 bytes is the only one of the newest increment.
        for (size_t i = 0; i < taken.size(); ++i)
            if (!(c.keep_one && i == 3)) {
                ASSERT_EQ(freeC(taken[i].first, taken[i].second), 0);
            }
        if (c.keep_one) {
            EXPECT_EQ(rend_increments_allocC(1), 3);
            EXPECT_EQ(freeC(taken[3].first, taken[3].second), 0);
        }
        EXPECT_EQ(rend_increments_allocC(1), 1);
        EXPECT_EQ(bdtest::whole_allocator(), before);
        // The allocator goes on as if the operation had never been made.
        if (c.before < maxloc) {
            EXPECT_EQ(mallocC(5000), taken[0].first);
        }
        desalloue_allocC();
    }
}

}  // namespace
