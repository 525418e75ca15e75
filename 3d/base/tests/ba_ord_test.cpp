// Element buffer read back from the database's temporary records against a model of its own, and
// the element order tables against plain vectors, on tables of cases and random runs; every
// allocation given back is checked on the allocator's whole state.
#include "ba_ord.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_gen.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_tmp.h"
#include "ba_alloc_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using Allocator = batest::EtatAllocateur;
Allocator allocator() { return batest::etat_allocateur(); }

// A fresh piece database (its temporary records hold MAXTMP entries) with the state blocks.
class Buffer : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        piece_neuve();
        ba_alloc_tampon_bdd();
    }
    void TearDown() override
    {
        ba_desalloc_tampon_bdd();
        desalloue_ordre();
        desalloue_init();
        ferme_desalloue_bdd();
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        WorkDir::TearDown();
    }
    static int count()
    {
        int n = -1;
        EXPECT_EQ(ba_lit_nb_tampon_bdd(&n), 0);
        return n;
    }
    static std::vector<double> read(int indice, int n, int* r)
    {
        std::vector<double> v(size_t(n), -1.0);
        *r = ba_lit_tampon_bdd(indice, n, v.data());
        return v;
    }
};

TEST_F(Buffer, EmptyAndSparseRecords)
{
    EXPECT_EQ(count(), 0);
    int r = -1;
    EXPECT_EQ(read(0, 3, &r), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(r, 1);
    // Index 5 on an empty buffer: the count follows; the short record reads with zeros behind.
    const double deux[2] = {1.5, -2.25};
    EXPECT_EQ(ba_ecrit_tampon_bdd(5, 2, deux), 0);
    EXPECT_EQ(count(), 6);
    EXPECT_EQ(read(5, 4, &r), (std::vector<double>{1.5, -2.25, 0, 0}));
    EXPECT_EQ(r, 0);
    // Below the count but never written.
    EXPECT_EQ(read(2, 2, &r), (std::vector<double>{0, 0}));
    EXPECT_EQ(r, 1);
    // Reading fewer reals than the record holds.
    EXPECT_EQ(read(5, 1, &r), (std::vector<double>{1.5}));
    EXPECT_EQ(r, 0);
    // Writing below the count leaves it.
    EXPECT_EQ(ba_ecrit_tampon_bdd(1, 2, deux), 0);
    EXPECT_EQ(count(), 6);
    // The record is the database's own, kind 1 and type 0 with its reals.
    TMPGEOMPROCESS t;
    ASSERT_EQ(l_struct_tmpgeomprocess(&t, 5), 1);
    EXPECT_EQ(t.cas, TMP_REELS);
    EXPECT_EQ(t.type, 0);
    EXPECT_EQ(t.nbd, 2);
    EXPECT_EQ(t.fca[1], -2.25);
}

TEST_F(Buffer, RefusedWritesAndForeignRecords)
{
    const double un[1] = {7};
    // Beyond the database's temporary records: refused. Appending still counts the record.
    EXPECT_EQ(ba_ecrit_tampon_bdd(MAXTMP, 1, un), 1);
    EXPECT_EQ(ba_ecrit_tampon_bdd(-1, 1, un), 1);
    EXPECT_EQ(count(), 0);
    for (int i = 0; i < MAXTMP; ++i) ASSERT_EQ(ba_ajout_tampon_bdd(1, un), 0);
    EXPECT_EQ(ba_ajout_tampon_bdd(1, un), 1);
    EXPECT_EQ(count(), MAXTMP + 1);
    int r = -1;
    EXPECT_EQ(read(MAXTMP, 1, &r), (std::vector<double>{0}));
    EXPECT_EQ(r, 1);
    // A record of another kind, or of another type, is not a buffer record.
    TMPGEOMPROCESS t;
    init_tmpgeomprocess(&t);
    t.cas = TMP_GROUPE;
    t.groupe = 4;
    ASSERT_EQ(e_struct_tmpgeomprocess(&t, 3), 1);
    init_tmpgeomprocess(&t);
    t.cas = TMP_REELS;
    t.type = 2;
    t.nbd = 1;
    t.fca[0] = 9;
    ASSERT_EQ(e_struct_tmpgeomprocess(&t, 4), 1);
    for (int i : {3, 4}) {
        EXPECT_EQ(read(i, 2, &r), (std::vector<double>{0, 0})) << i;
        EXPECT_EQ(r, 1) << i;
        double p[3] = {1, 1, 1};
        int e1 = 0, e2 = 0, m1 = 5, m2 = 5;
        EXPECT_EQ(ba_lit_tampon_triplet_bdd(i, p, &e1, &e2, &m1, &m2), 1);
        EXPECT_EQ(std::vector<double>(p, p + 3), (std::vector<double>{0, 0, 0}));
        EXPECT_EQ(e1, MAXELT_gen);
        EXPECT_EQ(e2, MAXELT_gen);
        EXPECT_EQ(m1, 0);
        EXPECT_EQ(m2, 0);
    }
    // Clearing deletes every record the buffer counted.
    EXPECT_EQ(ba_desalloc_tampon_bdd(), 0);
    EXPECT_EQ(count(), 0);
    for (int i = 0; i < MAXTMP; ++i) EXPECT_EQ(l_cas_tmpgeomprocess(i), 0) << i;
}

TEST_F(Buffer, PickRecords)
{
    const int rien = MAXELT_gen;
    const struct {
        double point[3];
        int e1, e2, m1, m2;
    } cas[] = {{{1, 2, 3}, 12, rien, 3, 0}, {{-0.5, 1e6, 0}, 0, 499, 0, 7}, {{0, 0, -4}, rien, rien, 0, 0}};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(ba_ecrit_tampon_triplet_bdd(i * 2, cas[i].point, cas[i].e1, cas[i].e2, cas[i].m1, cas[i].m2), 0);
    EXPECT_EQ(count(), 5);
    for (int i = 0; i < 3; ++i) {
        double p[3];
        int e1, e2, m1, m2;
        EXPECT_EQ(ba_lit_tampon_triplet_bdd(i * 2, p, &e1, &e2, &m1, &m2), 0);
        EXPECT_EQ(std::vector<double>(p, p + 3), std::vector<double>(cas[i].point, cas[i].point + 3));
        EXPECT_EQ(std::vector<int>({e1, e2, m1, m2}), std::vector<int>({cas[i].e1, cas[i].e2, cas[i].m1, cas[i].m2}));
    }
    // A record of other than 7 reals gives its point and no references; values truncate to zero.
    const double cinq[5] = {4, 5, 6, 8, 9};
    const double sept[7] = {1, 1, 1, 3.9, -2.7, 1.5, -0.5};
    ASSERT_EQ(ba_ecrit_tampon_bdd(7, 5, cinq), 0);
    ASSERT_EQ(ba_ecrit_tampon_bdd(8, 7, sept), 0);
    double p[3];
    int e1, e2, m1, m2;
    EXPECT_EQ(ba_lit_tampon_triplet_bdd(7, p, &e1, &e2, &m1, &m2), 0);
    EXPECT_EQ(std::vector<double>(p, p + 3), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(std::vector<int>({e1, e2, m1, m2}), std::vector<int>({rien, rien, 0, 0}));
    EXPECT_EQ(ba_lit_tampon_triplet_bdd(8, p, &e1, &e2, &m1, &m2), 0);
    EXPECT_EQ(std::vector<int>({e1, e2, m1, m2}), std::vector<int>({3, -2, 1, 0}));
    EXPECT_EQ(ba_lit_tampon_triplet_bdd(9, p, &e1, &e2, &m1, &m2), 1);
}

// Random appends, writes, reads and clearings against a map of records.
TEST_F(Buffer, RandomRunsAgainstAModel)
{
    std::mt19937 alea(29);
    std::map<int, std::vector<double>> modele;
    int compte = 0;
    const Allocator avant = allocator();
    for (int pas = 0; pas < 4000; ++pas) {
        const int op = int(alea() % 10);
        const int n = int(alea() % 10);  // 0 to 9 reals
        std::vector<double> v(static_cast<size_t>(n));
        for (double& x : v) x = double(int(alea() % 2001) - 1000) / 8;
        const int indice = int(alea() % (MAXTMP + 20)) - 5;
        const bool accepte = indice >= 0 && indice < MAXTMP;
        if (op < 3) {
            const int i = compte++;
            const bool ok = i < MAXTMP;
            ASSERT_EQ(ba_ajout_tampon_bdd(n, v.data()), ok ? 0 : 1);
            if (ok) modele[i] = v;
        } else if (op < 6) {
            ASSERT_EQ(ba_ecrit_tampon_bdd(indice, n, v.data()), accepte ? 0 : 1);
            if (accepte) {
                modele[indice] = v;
                compte = std::max(compte, indice + 1);
            }
        } else if (op < 9) {
            int r = -1;
            std::vector<double> lu = read(indice, n, &r);
            auto p = modele.find(indice);
            const bool present = p != modele.end() && indice < compte;
            ASSERT_EQ(r, present ? 0 : 1) << pas;
            std::vector<double> attendu(size_t(n), 0.0);
            if (present)
                for (size_t k = 0; k < p->second.size() && k < size_t(n); ++k) attendu[k] = p->second[k];
            ASSERT_EQ(lu, attendu) << pas;
        } else if (alea() % 20 == 0) {
            ba_desalloc_tampon_bdd();
            modele.clear();
            compte = 0;
        }
        ASSERT_EQ(count(), compte);
    }
    ba_desalloc_tampon_bdd();
    EXPECT_TRUE(allocator() == avant);
}

// ---------------------------------------------------------------------------------------------

class Order : public ::testing::Test {
protected:
    void SetUp() override
    {
        maxelt_ = MAXELT_gen;
        MAXELT_gen = 40;
        avant_ = allocator();
        ASSERT_EQ(alloue_ordre(), 0);
        ASSERT_EQ(init_ordre(), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(desalloue_ordre(), 0);
        EXPECT_TRUE(allocator() == avant_);
        MAXELT_gen = maxelt_;
    }
    static std::vector<int> table()
    {
        std::vector<int> v;
        for (int i = 0; i < lit_maxordre(); ++i) v.push_back(lit_ordre(i));
        return v;
    }
    static std::vector<int> all()
    {
        std::vector<int> v;
        for (int i = 0; i < MAXELT_gen; ++i) v.push_back(lit_ordre(i));
        return v;
    }
    int maxelt_ = 0;
    Allocator avant_;
};

TEST_F(Order, EntriesAndRemoval)
{
    const int rien = MAXELT_gen;
    EXPECT_EQ(all(), std::vector<int>(40, rien));
    // Position 3 on an empty table: three entries without an element before it.
    EXPECT_EQ(ecrit_ordre(3, 40), 1);
    EXPECT_EQ(lit_maxordre(), 4);
    EXPECT_EQ(table(), (std::vector<int>{rien, rien, rien, 40}));
    // Positions outside: nothing changes.
    const std::vector<int> pris = all();
    for (int p : {-1, 40, 1000}) {
        EXPECT_EQ(ecrit_ordre(p, 5), 0) << p;
        EXPECT_EQ(lit_ordre(p), rien) << p;
        EXPECT_EQ(sup_ordre(p), 0) << p;
    }
    EXPECT_EQ(all(), pris);
    EXPECT_EQ(lit_maxordre(), 4);
    // Removal moves the rest down; the freed last entry keeps its value.
    init_ordre();
    for (int e : {7, 8, 9}) ecrit_ordre(lit_maxordre(), e);
    EXPECT_EQ(sup_ordre(0), 1);
    EXPECT_EQ(table(), (std::vector<int>{8, 9}));
    EXPECT_EQ(lit_ordre(2), 9);
    EXPECT_EQ(sup_ordre(2), 0);
    EXPECT_EQ(lit_maxordre(), 2);
    // Search: the first match among the entries in use only.
    ecrit_ordre(2, 8);
    EXPECT_EQ(test_ordre(8), 0);
    EXPECT_EQ(test_ordre(9), 1);
    ecrit_maxordre(1);
    EXPECT_EQ(test_ordre(9), rien);
    EXPECT_EQ(lit_ordre(1), 9);  // the count alone moved
    // init_ordre clears the selection code too.
    nofo_select = 213;
    init_ordre();
    EXPECT_EQ(nofo_select, 0);
    EXPECT_EQ(lit_maxordre(), 0);
    EXPECT_EQ(all(), std::vector<int>(40, rien));
}

TEST_F(Order, ErasedMarks)
{
    const struct {
        int element, attendu;
    } cas[] = {{5, 1}, {5, 0}, {0, 1}, {39, 1}, {40, 0}, {-1, 0}, {39, 0}, {6, 1}};
    for (const auto& c : cas) EXPECT_EQ(test_pas_deja_eff_bit_mani(c.element), c.attendu) << c.element;
    std::vector<int> marques(bboite, bboite + 40), attendu(40, 0);
    for (int e : {0, 5, 6, 39}) attendu[size_t(e)] = 1;
    EXPECT_EQ(marques, attendu);
    EXPECT_EQ(init_eff_bit_mani(), 0);
    EXPECT_EQ(std::vector<int>(bboite, bboite + 40), std::vector<int>(40, 0));
    EXPECT_EQ(test_pas_deja_eff_bit_mani(5), 1);
}

// Cleared again after entries and marks scattered over the tables, and after the element limit
// changed (another current piece): every entry holds the limit of the clearing, every mark is 0.
TEST_F(Order, ClearedAgainWholly)
{
    const struct {
        const char* name;
        std::vector<int> positions, marques;
        int limite;  // the element limit at the clearing
    } cas[] = {
        {"nothing written", {}, {}, 40},
        {"the first entries", {0, 1, 2}, {0, 1}, 40},
        {"scattered, then the last", {7, 3, 39}, {39, 12}, 40},
        {"a smaller limit", {5, 20}, {3}, 25},
        {"the limit back", {1, 38}, {38}, 40},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.name);
        for (int p : c.positions) EXPECT_EQ(ecrit_ordre(p, 1000 + p), 1);
        for (int e : c.marques) EXPECT_EQ(test_pas_deja_eff_bit_mani(e), 1);
        MAXELT_gen = c.limite;
        EXPECT_EQ(init_ordre(), 0);
        EXPECT_EQ(init_eff_bit_mani(), 0);
        MAXELT_gen = 40;
        std::vector<int> entrees;
        for (int i = 0; i < 40; ++i) entrees.push_back(lit_ordre(i));
        EXPECT_EQ(entrees, std::vector<int>(40, c.limite));
        EXPECT_EQ(std::vector<int>(bboite, bboite + 40), std::vector<int>(40, 0));
        EXPECT_EQ(lit_maxordre(), 0);
    }
}

// Taken again without init_ordre, as after an external program: no element, no mark, nothing of
// the former entries; the selection code stays.
TEST_F(Order, TakenAgainWithoutInit)
{
    for (int p = 0; p < 40; ++p) ecrit_ordre(p, p + 1);
    for (int e = 0; e < 40; ++e) test_pas_deja_eff_bit_mani(e);
    nofo_select = 214;
    EXPECT_EQ(desalloue_ordre(), 0);
    // What the allocator hands out next is the former blocks' memory, dirty.
    void* sale = mallocC(160);
    std::memset(sale, 0x5a, 160);
    freeC(sale, 160);
    ASSERT_EQ(alloue_ordre(), 0);
    EXPECT_EQ(lit_maxordre(), 0);
    EXPECT_EQ(all(), std::vector<int>(40, MAXELT_gen));
    EXPECT_EQ(std::vector<int>(bboite, bboite + 40), std::vector<int>(40, 0));
    EXPECT_EQ(test_pas_deja_eff_bit_mani(3), 1);
    EXPECT_EQ(nofo_select, 214);
    nofo_select = 0;
}

// Random inserts, overwrites, removals and searches against a vector; then the elements sorted by
// the position test_ordre gives them come out in the order of their first meeting.
TEST_F(Order, RandomRunsAgainstAVector)
{
    std::mt19937 alea(103);
    const int rien = MAXELT_gen;
    for (int tour = 0; tour < 200; ++tour) {
        init_ordre();
        // Every slot, and the count: a removal leaves its old value in the freed last slot, which
        // a later write past the count brings back into use.
        std::vector<int> tout(40, rien);
        int compte = 0;
        for (int pas = 0; pas < 60; ++pas) {
            const int op = int(alea() % 4);
            const int e = int(alea() % 30);
            const int p = int(alea() % 46) - 3;
            if (op < 2) {
                const bool dedans = p >= 0 && p < 40;
                ASSERT_EQ(ecrit_ordre(p, e), dedans ? 1 : 0);
                if (dedans) {
                    tout[size_t(p)] = e;
                    compte = std::max(compte, p + 1);
                }
            } else if (op == 2) {
                const bool dedans = p >= 0 && p < compte;
                ASSERT_EQ(sup_ordre(p), dedans ? 1 : 0);
                if (dedans) {
                    std::copy(tout.begin() + p + 1, tout.begin() + compte, tout.begin() + p);
                    --compte;
                }
            } else {
                auto q = std::find(tout.begin(), tout.begin() + compte, e);
                ASSERT_EQ(test_ordre(e), q == tout.begin() + compte ? rien : int(q - tout.begin()));
            }
            ASSERT_EQ(all(), tout);
            ASSERT_EQ(lit_maxordre(), compte);
        }
        const std::vector<int> v(tout.begin(), tout.begin() + compte);
        std::vector<int> elements(v);
        std::sort(elements.begin(), elements.end());
        elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
        std::stable_sort(elements.begin(), elements.end(), [](int a, int b) { return test_ordre(a) < test_ordre(b); });
        std::vector<int> premiers;
        for (int e : v)
            if (std::find(premiers.begin(), premiers.end(), e) == premiers.end()) premiers.push_back(e);
        ASSERT_EQ(elements, premiers);
    }
}

// Without tables every operation answers as outside; a failed allocation leaves no block behind
// once the tables are freed.
TEST(OrderAlloc, FailureGivesBackEverything)
{
    const int maxelt = MAXELT_gen;
    MAXELT_gen = 1000;  // 4000 bytes each
    EXPECT_EQ(desalloue_ordre(), 0);
    EXPECT_EQ(ecrit_ordre(0, 1), 0);
    EXPECT_EQ(lit_ordre(0), 1000);
    EXPECT_EQ(test_pas_deja_eff_bit_mani(0), 0);
    EXPECT_EQ(init_ordre(), 0);
    int premier = 0, second = 0;
    for (unsigned avance = 0; avance <= 32000; avance += 1000) {
        ASSERT_EQ(alloue_allocC(MAXLOC_MIN, 2), 0);
        void* occupe = avance ? mallocC(avance) : nullptr;
        const Allocator avant = allocator();
        const int r = alloue_ordre();
        if (r != 0) {
            EXPECT_EQ(r, -1);
            (bordre ? second : premier)++;
            EXPECT_EQ(bboite, nullptr);
        }
        EXPECT_EQ(desalloue_ordre(), 0);
        EXPECT_TRUE(allocator() == avant) << avance;
        freeC(occupe, avance);
    }
    EXPECT_GT(premier, 0);
    EXPECT_GT(second, 0);
    MAXELT_gen = maxelt;
    desalloue_init();
    alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
    alloue_init(nullptr);
}

// Tables for a limit of a million elements: only the pages of the entries written become
// resident, and every entry reads what plain vectors give.
TEST(OrderAlloc, LargeTablesKeepOnlyThePagesUsed)
{
    const int maxelt = MAXELT_gen;
    desalloue_init();
    ASSERT_EQ(alloue_allocC(32 << 20, 4), 0);
    MAXELT_gen = 1000000;
    ASSERT_EQ(alloue_ordre(), 0);
    ASSERT_EQ(init_ordre(), 0);
    const int rien = MAXELT_gen;
    std::vector<int> modele;
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(ecrit_ordre(i, 7 * i + 1), 1);
        modele.push_back(7 * i + 1);
    }
    ASSERT_EQ(sup_ordre(10), 1);
    modele.erase(modele.begin() + 10);
    modele.push_back(7 * 2999 + 1);  // the freed last entry keeps its value
    // The count raised without writing: the entries in use between hold no element.
    ASSERT_EQ(ecrit_maxordre(5000), 0);
    modele.resize(5000, rien);
    EXPECT_EQ(test_ordre(rien), 3000);
    EXPECT_EQ(test_ordre(7 * 2999 + 1), 2998);
    EXPECT_EQ(test_ordre(7 * 10 + 1), MAXELT_gen);
    std::vector<int> lu;
    for (int i = 0; i < lit_maxordre(); ++i) lu.push_back(lit_ordre(i));
    EXPECT_EQ(lu, modele);
    EXPECT_EQ(std::vector<int>(bordre, bordre + 5000), modele) << "the entries in use are in the table itself";
    size_t autres = 0;
    for (int i = 5000; i < MAXELT_gen; ++i) autres += lit_ordre(i) != rien;
    EXPECT_EQ(autres, 0u);
    for (int e : {0, 17, 999999}) EXPECT_EQ(test_pas_deja_eff_bit_mani(e), 1);
    const long page = ::sysconf(_SC_PAGESIZE);
    for (const int32_t* t : {bordre, bboite}) {
        const uintptr_t a = reinterpret_cast<uintptr_t>(t) & ~uintptr_t(page - 1);
        const uintptr_t z = (reinterpret_cast<uintptr_t>(t + MAXELT_gen) + page - 1) & ~uintptr_t(page - 1);
        std::vector<unsigned char> v((z - a) / (uintptr_t)page);
        ASSERT_EQ(::mincore(reinterpret_cast<void*>(a), z - a, v.data()), 0);
        size_t presentes = 0;
        for (unsigned char x : v) presentes += x & 1;
        EXPECT_LE(presentes, 5000 * 4 / (size_t)page + 8) << presentes << " of " << v.size() << " pages resident";
    }
    EXPECT_EQ(desalloue_ordre(), 0);
    MAXELT_gen = maxelt;
    desalloue_init();
    alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
    alloue_init(nullptr);
}

}  // namespace
