// The display cache on the real element database: records by element family, groups, refresh of
// deleted elements, copies, compaction and release with the tracked allocator back where it
// began; a group that cannot grow; the search boxes and the pick pre-selection.
#include "ba_dra_test.h"
#include "ba_cot.h"
#include "ba_drai.h"
#include "ba_txt.h"
#include "bd_cpy.h"
#include "ge_boi.h"
#include "ge_rbc.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "io_dev.h"

#include <random>

namespace {

struct Record {
    std::vector<int> nbp;
    std::vector<double> pts;
    bool operator==(const Record& o) const { return nbp == o.nbp && pts == o.pts; }
};

Record record(int e)
{
    Record r;
    int nbc = 0, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pol = nullptr;
    if (!lit_dra(e, &nbc, &nbp, &pts, &pol))
        return r;
    r.nbp.assign(nbp, nbp + nbc);
    int n = 0;
    for (int k : r.nbp)
        n += k;
    r.pts.assign(pts, pts + 3 * n);
    return r;
}

// What the decomposition of a circle gives for element e, taken and released here.
Record cercle_seul(int e)
{
    Record r;
    int nbc = 0, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pol = nullptr;
    decompose_cercle_bdd_dra(-1, e, &nbc, &nbp, &pts, &pol);
    if (nbc <= 0)
        return r;
    r.nbp.assign(nbp, nbp + nbc);
    r.pts.assign(pts, pts + 3 * nbp[0]);
    freeC(pol, 4u * unsigned(nbp[0]));
    freeC(pts, 24u * unsigned(nbp[0]));
    freeC(nbp, 4u * unsigned(nbc));
    return r;
}

class Cache : public ::testing::Test, protected batest::Base {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        ouvre(64);
        bstate[BS_MODE_PARAMETRIQUE] = 1;
        bstate[BS_FILTRE_FENETRES] = 1;
        debut_ = batest::etat_allocateur();
        ASSERT_EQ(ouvre_bdd_dra(), 0);
    }
    void TearDown() override
    {
        ferme();
        desalloue_init();
        desalloue_allocC();
    }
    int groupe(std::vector<int> membres)
    {
        const int g = aj_bdd_elt();
        e_type(50, g);
        EXPECT_NE(cre_grp(int32_t(membres.size()), g), 0);
        for (size_t i = 0; i < membres.size(); i++)
            EXPECT_NE(e_eltgrp(int(i), membres[i], g), 0);
        return g;
    }
    // The cache reopened empty over the elements made so far: where the allocator begins.
    void rouvre()
    {
        desalloue_bdd_dra();
        debut_ = batest::etat_allocateur();
        ASSERT_EQ(ouvre_bdd_dra(), 0);
    }
    batest::EtatAllocateur debut_;
};

// Free bytes of the tracked allocator, whatever their layout.
uint64_t libres()
{
    const auto e = batest::etat_allocateur();
    uint64_t n = e.etat.reste;
    for (const auto& t : e.trous)
        n += t.second;
    return n;
}

TEST_F(Cache, RecordsByFamily)
{
    const int seg = element(2, {0, 0, 0, 10, 0, 0});
    const int ligne = element(5, {0, 0, 0, 10, 5, 0});
    const int point = element(1, {1, 1, 0});
    const int cercle = element(6, {5, 0, 0, 5, 0, 0, 0, 0, 0});
    const int arc = element(3, {5, 0, 0, 0, 5, 0, 0, 0, 0});
    traite_bdd_dra(0, dernier_elt());
    for (int e : {seg, ligne, point})
        EXPECT_TRUE(record(e).nbp.empty()) << e;
    EXPECT_EQ(record(cercle), cercle_seul(cercle));
    ASSERT_EQ(record(arc).nbp.size(), 1u);
    const Record a = record(arc);
    // The arc's polyline runs on the circle from its start to its end.
    for (size_t i = 0; i < a.pts.size(); i += 3)
        EXPECT_NEAR(std::hypot(a.pts[i], a.pts[i + 1]), 5, 1e-9);
    EXPECT_NEAR(a.pts[0], 5, 1e-9);
    EXPECT_NEAR(a.pts[a.pts.size() - 2], 5, 1e-9);
    // Out of range.
    int nbc = 7, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pol = nullptr;
    for (int e : {-1, dernier_elt() + 1, 10000})
        EXPECT_EQ(lit_dra(e, &nbc, &nbp, &pts, &pol), 0) << e;
    EXPECT_EQ(nbc, 7);
    EXPECT_EQ(lit_bit_dra(cercle), 0);
    EXPECT_EQ(ecrit_bit_dra(cercle), 1);
    EXPECT_EQ(lit_bit_dra(cercle), 1);
    EXPECT_EQ(ecrit_bit_dra(-2), 0);
    EXPECT_EQ(annule_bit_dra(dernier_elt() + 1), 0);
    traitebdddra(cercle);
    EXPECT_EQ(lit_bit_dra(cercle), 0) << "a refresh clears the bit";
    ferme_bdd_dra_annexe();
    test_bdd_ouverte[0] = 0;
    EXPECT_EQ(ferme_bdd_dra_annexe(), -1000);
    test_bdd_ouverte[0] = 1;
}

// Two circles and a segment in a group: the circles' polylines, then the segment's, in member
// order; a group inside the group adds nothing. Every block comes back when the cache closes.
TEST_F(Cache, GroupOwnsItsMembersPolylines)
{
    const int c1 = element(6, {5, 0, 0, 5, 0, 0, 0, 0, 0});
    const int c2 = element(6, {30, 10, 0, 30, 10, 0, 20, 10, 0});
    const int s = element(2, {0, 0, 0, 7, 8, 0});
    const int interieur = groupe({c1});
    const int g = groupe({c1, interieur, c2, s});
    rouvre();
    for (int k = 0; k < 3; k++)
        traite_bdd_dra(0, dernier_elt());
    const Record r = record(g);
    const Record a = cercle_seul(c1), b = cercle_seul(c2);
    ASSERT_EQ(r.nbp, (std::vector<int>{a.nbp[0], b.nbp[0], 2}));
    std::vector<double> attendu = a.pts;
    attendu.insert(attendu.end(), b.pts.begin(), b.pts.end());
    attendu.insert(attendu.end(), {0, 0, 0, 7, 8, 0});
    EXPECT_EQ(r.pts, attendu);
    EXPECT_EQ(record(interieur), cercle_seul(c1)) << "a group of one circle";
    desalloue_bdd_dra();
    EXPECT_TRUE(batest::etat_allocateur() == debut_) << "the cache gave back every block";
    ASSERT_EQ(ouvre_bdd_dra(), 0);
}

// Elements numbered 12 and above are compacted: the scenario, with or without the cache; the
// allocator's free bytes at the end.
uint64_t compaction(bool cache, std::vector<Record>* avant, std::vector<Record>* apres)
{
    desalloue_bdd_dra();
    while (dernier_elt() < 11)
        batest::Base::element(1, {0, 0, 0});
    std::vector<int> e;
    for (int k = 0; k < 6; k++)
        e.push_back(batest::Base::element(6, {10.0 + k, 0, 0, 10.0 + k, 0, 0, 0, 0, 0}));
    const int g = aj_bdd_elt();
    e_type(50, g);
    cre_grp(2, g);
    e_eltgrp(0, e[0], g);
    e_eltgrp(1, e[1], g);
    e.push_back(g);
    if (cache) {
        EXPECT_EQ(ouvre_bdd_dra(), 0);
        cree_bdd_dra();
        for (int k = 0; k < 2; k++)
            traite_bdd_dra(0, dernier_elt());
        for (int n : e)
            avant->push_back(record(n));
    }
    for (int k : {1, 2, 4})
        EXPECT_EQ(sup_bdd_elt(e[k]), 1);
    if (cache) {
        traitebdddra(e[1]);
        EXPECT_EQ(record(e[1]), (*avant)[1]) << "a deleted element keeps its record";
        EXPECT_EQ(memorise_bdd_dra(), 0);
        for (int n = 0; n <= dernier_elt(); n++)
            EXPECT_TRUE(record(n).nbp.empty()) << "slots emptied " << n;
    }
    EXPECT_EQ(compact_elt(), 1);
    if (cache) {
        EXPECT_EQ(reaffecte_bdd_dra(), 0);
        for (int n = e[0]; n <= e[0] + 3; n++)
            apres->push_back(record(n));
        EXPECT_EQ(reaffecte_bdd_dra(), -42);
        EXPECT_EQ(ferme_bdd_dra(), 0);
    }
    return libres();
}

// A deleted element keeps its record until the compaction; then the elements left, in order,
// carry the records of the old first, fourth and sixth and of the group; a second give-back
// answers -42; after the closing the allocator holds what the same work without a cache holds.
TEST(CacheCompaction, RenumberedElementsKeepTheirRecords)
{
    uint64_t libre[2];
    std::vector<Record> avant, apres;
    for (bool cache : {false, true}) {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        batest::Base b;
        b.ouvre(64);
        test_bdd_ouverte[0] = 1;
        libre[cache] = compaction(cache, &avant, &apres);
        b.ferme();
        desalloue_init();
        desalloue_allocC();
    }
    ASSERT_EQ(avant.size(), 7u);
    ASSERT_EQ(apres.size(), 4u);
    EXPECT_EQ(apres[0], avant[0]);
    EXPECT_EQ(apres[1], avant[3]);
    EXPECT_EQ(apres[2], avant[5]);
    EXPECT_EQ(apres[3], avant[6]);
    EXPECT_FALSE(apres[3].nbp.empty());
    EXPECT_EQ(libre[1], libre[0]) << "every block of the cache came back";
}

TEST_F(Cache, CopyAndClosingEveryDatabase)
{
    const int c = element(6, {5, 0, 0, 5, 0, 0, 0, 0, 0});
    const int s = element(2, {0, 0, 0, 1, 1, 0});
    const int d = element(6, {9, 0, 0, 9, 0, 0, 0, 0, 0});
    const int vide = element(2, {0, 0, 0, 2, 2, 0});
    rouvre();
    traite_bdd_dra(0, dernier_elt());
    affectebdddra(c, s);
    EXPECT_EQ(record(s), record(c)) << "a copy of the other's record";
    affectebdddra(s, d);
    EXPECT_EQ(record(d), record(c));
    affectebdddra(vide, d);
    EXPECT_TRUE(record(d).nbp.empty()) << "a reference without record gives none";
    sup_bdd_elt(vide);
    affectebdddra(vide, d);
    EXPECT_EQ(record(d), cercle_seul(d)) << "an invalid reference: built from the element";
    // Databases 0 and 3 open: both released, database 0 current at the end.
    const int32_t o0 = test_bdd_ouverte[0], o3 = test_bdd_ouverte[3], m3 = MAXELT_gen_bdd[3];
    test_bdd_ouverte[0] = test_bdd_ouverte[3] = 1;
    MAXELT_gen_bdd[3] = 20;
    indpiece_bdd = 3;
    ASSERT_EQ(alloue_bdd_dra(), 0);
    indpiece_bdd = 0;
    EXPECT_EQ(ferme_bdd_dra(), 0);
    EXPECT_EQ(indpiece_bdd, 0);
    EXPECT_EQ(addra_gen[0], nullptr);
    EXPECT_EQ(addra_gen[3], nullptr);
    test_bdd_ouverte[0] = o0;
    test_bdd_ouverte[3] = o3;
    MAXELT_gen_bdd[3] = m3;
    EXPECT_TRUE(batest::etat_allocateur() == debut_);
    ASSERT_EQ(ouvre_bdd_dra(), 0);
}

// Bytes handed out by the tracked allocator, over all its increments.
int64_t utilises()
{
    const auto e = batest::etat_allocateur();
    return int64_t(e.etat.nb_incr) * e.etat.maxloc - int64_t(libres());
}

// A group whose arrays cannot grow keeps the members appended so far, with sizes that match its
// counts: the cache then releases exactly what it holds. Memory is taken up with small blocks and
// a little of it given back before the group is refreshed.
TEST(CacheMemory, FailedGrowthKeepsCountsAndSizes)
{
    bool partiel = false;
    for (int rendus = 1; rendus <= 40; rendus += 3) {
        SCOPED_TRACE(rendus);
        ASSERT_EQ(alloue_allocC(20000, 8), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        batest::Base b;
        b.ouvre(40);
        std::vector<int> c;
        for (int k = 0; k < 12; k++)
            c.push_back(b.element(6, {5.0 + k, 0, 0, 5.0 + k, 0, 0, 0, 0, 0}));
        const int g = aj_bdd_elt();
        e_type(50, g);
        ASSERT_NE(cre_grp(int32_t(c.size()), g), 0);
        for (size_t i = 0; i < c.size(); i++)
            e_eltgrp(int(i), c[i], g);
        std::vector<Record> seuls;
        for (int e : c)
            seuls.push_back(cercle_seul(e));
        const int64_t avant = utilises();
        ASSERT_EQ(ouvre_bdd_dra(), 0);
        std::vector<void*> pris;
        for (void* p; (p = mallocC(256)) != nullptr;)
            pris.push_back(p);
        for (int k = 0; k < rendus * 4 && !pris.empty(); k++) {
            freeC(pris.back(), 256);
            pris.pop_back();
        }
        traitebdddra(g);
        const Record r = record(g);
        int points = 0;
        for (int n : r.nbp)
            points += n;
        EXPECT_EQ(r.pts.size(), size_t(3 * points));
        ASSERT_LE(r.nbp.size(), c.size());
        for (size_t k = 0; k < r.nbp.size(); k++)
            EXPECT_EQ(r.nbp[k], seuls[k].nbp[0]);
        partiel |= !r.nbp.empty() && r.nbp.size() < c.size();
        for (void* p : pris)
            freeC(p, 256);
        desalloue_bdd_dra();
        EXPECT_EQ(utilises(), avant) << "every block of the cache came back";
        b.ferme();
        desalloue_init();
        desalloue_allocC();
    }
    EXPECT_TRUE(partiel) << "some refresh ran short of memory half way";
}

TEST_F(Cache, BoxesByFamily)
{
    struct {
        int type;
        std::vector<double> p;
        int boites;
    } cas[] = {
        {6, {5, 0, 0, 5, 0, 0, 0, 0, 0}, 4},
        {3, {5, 0, 0, 5 * std::cos(100 * M_PI / 180), 5 * std::sin(100 * M_PI / 180), 0, 0, 0, 0}, 2},
        {3, {5, 0, 0, 5 * std::cos(200 * M_PI / 180), 5 * std::sin(200 * M_PI / 180), 0, 0, 0, 0}, 3},
        {9, {0, 0, 0, 4, 3, 0, 4, 0, 0}, 4},
        {1, {2, 3, 0}, 1},
        {2, {0, 0, 0, 3, 4, 0}, 1},
        {26, {0, 0, 0, 3, 1, 0}, 1},
        {7, {0, 0, 0}, 0},
        {12, {0, 0, 0}, 0},
    };
    for (const auto& c : cas) {
        const int e = element(c.type, c.p);
        EXPECT_EQ(det_boite_element(e), c.boites > 0 ? 1 : 0) << c.type;
        const enr_fic_rec* r = slot_dra(e)->rec;
        if (c.boites == 0) {
            EXPECT_EQ(r, nullptr);
            continue;
        }
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->nb, c.boites) << c.type;
        EXPECT_EQ(r->alt, 2) << "flat boxes at height 0";
    }
    // A point's box: a tolC square from the point; a segment at a height: 9 doubles.
    const int p = element(1, {2, 3, 0});
    det_boite_element(p);
    double b[24];
    ASSERT_EQ(lit_rec_elt(p, 8, 0, b), 1);
    EXPECT_DOUBLE_EQ(b[0], 2);
    EXPECT_DOUBLE_EQ(b[1], 3);
    EXPECT_NEAR(b[6] - b[0], tolC, 1e-12);
    EXPECT_NEAR(b[7] - b[1], tolC, 1e-12);
    const int haut = element(2, {0, 0, 4, 3, 0, 4});
    det_boite_element(haut);
    EXPECT_EQ(slot_dra(haut)->rec->alt, 1);
    const int monte = element(2, {0, 0, 1, 3, 0, 4});
    det_boite_element(monte);
    EXPECT_EQ(slot_dra(monte)->rec->alt, 3);
    ASSERT_EQ(lit_rec_elt(monte, 10, 0, b), 1);
    EXPECT_DOUBLE_EQ(b[2], 1);
    EXPECT_DOUBLE_EQ(b[14], 4);
    // A segment whose ends coincide in plan: a box at angle 0.
    const int droit = element(2, {1, 1, 0, 1, 1, 5});
    det_boite_element(droit);
    ASSERT_EQ(lit_rec_elt(droit, 10, 0, b), 1);
    EXPECT_NEAR(b[3] - b[0], tolC, 1e-12);
    EXPECT_NEAR(b[4] - b[1], 0, 1e-12);
    // Every box of random arcs covers the arc: sampled points lie inside one of them.
    std::mt19937 g(3);
    std::uniform_real_distribution<double> ang(0, 2 * M_PI), ray(0.5, 50);
    for (int k = 0; k < 30; k++) {
        const double r = ray(g), a0 = ang(g), a1 = ang(g);
        const int e = element(3, {r * std::cos(a0), r * std::sin(a0), 0, r * std::cos(a1), r * std::sin(a1), 0, 0, 0, 0});
        ASSERT_EQ(det_boite_element(e), 1);
        const enr_fic_rec* rec = slot_dra(e)->rec;
        double sweep = a1 > a0 ? a1 - a0 : 2 * M_PI - (a0 - a1);
        for (int i = 0; i <= 50; i++) {
            const double t = a0 + sweep * i / 50, x = r * std::cos(t), y = r * std::sin(t);
            bool dedans = false;
            for (int j = 0; j < rec->nb && !dedans; j++) {
                double c[24];
                lit_rec_elt(e, 8, j, c);
                // Inside the quadrilateral of corners 0, 1, 2, 3 (convex), with tolerance.
                int s = 0;
                for (int q = 0; q < 4; q++) {
                    const int ordre[4] = {0, 1, 2, 3};
                    const double* A = c + 3 * ordre[q];
                    const double* B = c + 3 * ordre[(q + 1) % 4];
                    const double v = (B[0] - A[0]) * (y - A[1]) - (B[1] - A[1]) * (x - A[0]);
                    s += v > 1e-7 ? 1 : v < -1e-7 ? -1 : 0;
                }
                dedans = std::abs(s) >= 2;
            }
            EXPECT_TRUE(dedans) << "arc " << k << " sample " << i;
        }
    }
}

}  // namespace

namespace {

struct Boites {
    int nb = -1, alt = -1, np = -1;
    std::vector<double> d;
    bool operator==(const Boites& o) const { return nb == o.nb && alt == o.alt && np == o.np && d == o.d; }
};

// The boxes of e as a reader finds them; lit_rec_elt is the first reader.
Boites boites(int e)
{
    Boites b;
    double c[24];
    lit_rec_elt(e, 8, 0, c);
    const enr_fic_rec* r = slot_dra(e)->rec;
    if (!r)
        return b;
    const int nbdou = r->alt == 0 ? 24 : r->alt == 1 ? 9 : r->alt == 2 ? 8 : 10;
    b.nb = r->nb;
    b.alt = r->alt;
    b.np = r->np;
    b.d.assign(r->elt, r->elt + r->nb * nbdou);
    return b;
}

// The boxes made at once for an element of the same type and points.
Boites jumeau(int type, const std::vector<double>& p)
{
    const int j = batest::Base::element(type, p);
    det_boite_element(j);
    Boites b = boites(j);
    supprime_rec(j);
    sup_bdd_elt(j);
    return b;
}

}  // namespace

// A refresh leaves the boxes due; their first reader makes what the refresh would have made,
// after a move, a deletion and its undo, and a compaction that renumbers the element.
TEST_F(Cache, RefreshLeavesBoxesToTheirFirstReader)
{
    const struct {
        int type;
        std::vector<double> p, q;  // before and after the move
    } cas[] = {
        {2, {0, 0, 0, 10, 5, 0}, {3, -2, 1, 8, 9, 4}},
        {1, {2, 3, 0}, {-4, 1, 2}},
        {3, {5, 0, 0, 0, 5, 0, 0, 0, 0}, {0, 7, 1, -7, 0, 1, 0, 0, 1}},
        {6, {5, 0, 0, 5, 0, 0, 0, 0, 0}, {9, 2, 0, 9, 2, 0, 4, 2, 0}},
        {9, {0, 0, 0, 4, 3, 0, 4, 0, 0}, {1, 1, 2, 6, 4, 2, 6, 1, 2}},
        {7, {0, 0, 0}, {1, 1, 1}},
    };
    while (dernier_elt() < 11)
        element(1, {0, 0, 0});
    const int devant = element(1, {0, 0, 0});
    cree_bdd_dra();
    for (const auto& c : cas) {
        const int e = element(c.type, c.p);
        traitebdddra(e);
        EXPECT_EQ(slot_dra(e)->rec, nullptr) << c.type;
        EXPECT_EQ(slot_dra(e)->boite, 1) << c.type;
        const Boites avant = boites(e);
        EXPECT_EQ(avant, jumeau(c.type, c.p)) << c.type;
        EXPECT_EQ(slot_dra(e)->boite, 0);
        int32_t n = int32_t(c.q.size() / 3);
        e_tabfca(3, n, const_cast<double*>(c.q.data()), e);
        traitebdddra(e);
        const Boites apres = jumeau(c.type, c.q);
        EXPECT_EQ(boites(e), apres) << "moved " << c.type;
        traitebdddra(e);
        ASSERT_EQ(sup_bdd_elt(e), 1);
        traitebdddra(e);
        EXPECT_EQ(boites(e), apres) << "deleted, it keeps its boxes " << c.type;
        ASSERT_EQ(recup_bdd_elt(e), 1);
        traitebdddra(e);
        EXPECT_EQ(boites(e), apres) << "undone " << c.type;
    }
    // Deleted elements before and between them: the compaction renumbers each from the first
    // free number on, its boxes still due.
    ASSERT_EQ(sup_bdd_elt(devant), 1);
    traite_bdd_dra(0, dernier_elt());
    EXPECT_EQ(memorise_bdd_dra(), 0);
    EXPECT_EQ(compact_elt(), 1);
    EXPECT_EQ(reaffecte_bdd_dra(), 0);
    ASSERT_EQ(dernier_elt(), devant - 1 + int(std::size(cas)));
    for (size_t k = 0; k < std::size(cas); k++) {
        const int e = devant + int(k);
        EXPECT_EQ(slot_dra(e)->boite, 1) << cas[k].type;
        EXPECT_EQ(boites(e), jumeau(cas[k].type, cas[k].q)) << "renumbered " << cas[k].type;
    }
    // Boxes off: nothing is left due.
    traite_bdd_dra(0, dernier_elt());
    supp_bdd_dra();
    for (int e = 0; e <= dernier_elt(); e++)
        EXPECT_EQ(slot_dra(e)->boite, 0) << e;
}

namespace {

// A linear dimension between two new points, written and computed as the command writes it; its
// element number, or -1.
int cote_entre(double x, double y)
{
    const int a = batest::Base::element(1, {x, y, 0}), b = batest::Base::element(1, {x + 2.5, y, 0});
    COTATION r;
    initialise_cotation(&r);
    r.type_cote_general = 20;
    r.type_cote_specif = 1;
    r.typdef = 7922;
    r.nofo_exec = 420;
    r.nb_triplets = 2;
    r.t0.p0 = a, r.t1.p0 = b;
    r.flag_trait = 1 | 2 | 4;
    r.offset_attache = 1, r.offset_ligne_cote = 2;
    r.nb_double = 2;
    r.dou[0] = 1.5;
    r.tailfleche = 0.5, r.typfleche1 = r.typfleche2 = 2;
    r.nb_car_ap = 1;
    r.hautc = 0.8, r.ratiot = 1;
    snprintf(r.nom_font, 80, "%s", "ISO.ASC");
    int n = -1;
    if (ecrit_cote(1, &r, &n) != 0 || exec_cote(420, n) != 0)
        return -1;
    return n;
}

// A one-line text at (x, y), written and computed as the command writes it; its number, or -1.
int texte_en(double x, double y)
{
    TXT t{};
    t.type_texte = TXT_SIMPLE;
    t.typdef = TXT_TYPDEF_LIGNE;
    t.nofo_exec = TXT_NOFO_EXEC;
    t.nb_triplet = 1;
    init_triplet(&t.t0);
    t.t0.pt[0] = x, t.t0.pt[1] = y;
    t.hautc = 1.2, t.ratiot = 0.8, t.mod_attache = 1;
    char s[] = "T1";
    t.len_texte = int(strlen(s)) + 1;
    t.texte = s;
    int n = -1;
    if (ecrit_texte(1, &t, &n) != 0 || exec_texte(492, n) != 0)
        return -1;
    return n;
}

// Elements of every drawn kind, texts and dimensions among them, with their display records.
void piece_de_chaque_sorte(int fois)
{
    for (int i = 0; i < fois; ++i) {
        const double x = 10.0 * i;
        batest::Base::element(2, {x, 0, 0, x + 5, 1, 0});
        batest::Base::element(5, {x, 2, 0, x + 5, 3, 0});
        batest::Base::element(6, {x + 2, 6, 0, x + 2, 6, 0, x + 1, 6, 0});
        batest::Base::element(3, {x + 4, 9, 0, x, 13, 0, x, 9, 0});
        EXPECT_GT(cote_entre(x, 15), 0);
        EXPECT_GT(texte_en(x, 20), 0);
    }
    traite_bdd_dra(0, dernier_elt());
}

// The element table emptied and made again, as large or larger, while the display table of the
// piece before is open (the path of consecutive benchmarks), then elements of every kind written
// over the reused numbers, dimensions included: no record reaches past that table or into memory
// of the piece before; the display table made again gives the former records back and draws
// every element of the new piece.
TEST_F(Cache, AnEmptiedPieceLeavesNoRecordToItsReusedNumbers)
{
    const int maxelt = MAXELT_gen;
    for (int taille : {64, 400}) {
        SCOPED_TRACE(taille);
        piece_de_chaque_sorte(5);
        int avec = 0;
        for (int e = 0; e <= dernier_elt(); ++e) avec += !record(e).nbp.empty();
        EXPECT_GE(avec, 10);
        desalloue_glo_elt();
        MAXELT_gen = taille;
        ASSERT_NE(alloue_glo_elt(), 0);
        for (int n = 0; n < 4; n++) ASSERT_EQ(aj_bdd_elt(), n);
        piece_de_chaque_sorte(taille / 10);
        ASSERT_EQ(ouvre_bdd_dra(), 0);
        traite_bdd_dra(0, dernier_elt());
        int cercles = 0;
        for (int e = 4; e <= dernier_elt(); ++e)
            if (valid_elt(e) && l_type(e) == 6) {
                ++cercles;
                EXPECT_FALSE(record(e).nbp.empty()) << e;
                EXPECT_EQ(record(e), cercle_seul(e)) << e;
            }
        EXPECT_EQ(cercles, taille / 10);
        // Back to the fixture's piece, its display table empty.
        desalloue_bdd_dra();
        desalloue_glo_elt();
        MAXELT_gen = maxelt;
        ASSERT_NE(alloue_glo_elt(), 0);
        for (int n = 0; n < 4; n++) ASSERT_EQ(aj_bdd_elt(), n);
        debut_ = batest::etat_allocateur();
        ASSERT_EQ(ouvre_bdd_dra(), 0);
    }
}

// A display table made again while one is open gives the first one's table and records back.
TEST_F(Cache, ADisplayTableMadeAgainGivesTheFormerOnesRecordsBack)
{
    piece_de_chaque_sorte(3);
    desalloue_bdd_dra();
    const batest::EtatAllocateur sans = batest::etat_allocateur();
    ASSERT_EQ(ouvre_bdd_dra(), 0);
    traite_bdd_dra(0, dernier_elt());
    ASSERT_EQ(alloue_bdd_dra(), 0);
    for (int e = 0; e <= dernier_elt(); ++e) EXPECT_TRUE(record(e).nbp.empty()) << e;
    desalloue_bdd_dra();
    EXPECT_TRUE(batest::etat_allocateur() == sans) << "the former table and its records were given back";
    ASSERT_EQ(ouvre_bdd_dra(), 0);
}

}  // namespace
