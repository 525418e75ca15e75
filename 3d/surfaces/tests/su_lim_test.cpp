// The contour element table with its diagnostics, and the contour analysis of limitation
// polylines on fixtures made in memory: overshoots trimmed, gaps closed, free ends carried to
// the border, border-to-border pieces closed on the chosen side, unrepairable crossings refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <array>
#include <string>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "su_pla.h"
#include "su_test.h"

namespace {

using namespace sulim;
using Poly = std::vector<std::array<double, 2>>;

ELEMENT segment(double u0, double v0, double u1, double v1, int polyligne = 0, int position = -1)
{
    ELEMENT e{};
    e.itype = 2;
    const double g[9] = {u0, v0, 0, u1, v1, 0, 0, 0, 0};
    std::memcpy(e.elt, g, sizeof g);
    e.no_polyline = polyligne;
    e.position = position;
    return e;
}

// What a table operation printed.
template <class F>
std::string sortie(F f)
{
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

class ContourTable : public sutest::Fixture {
protected:
    void TearDown() override
    {
        DetruitTable();
        sutest::Fixture::TearDown();
    }
    static std::vector<int> types()
    {
        std::vector<int> t;
        for (int i = 0; i < nbElementTable(); i++) {
            ELEMENT e;
            t.push_back(ElementTable(i, &e) == 0 ? int(e.elt[0] * 100 + 0.5) : -1);
        }
        return t;
    }
};

// The capacity grows by one block at a time and entries keep their index and content.
TEST_F(ContourTable, GrowsByOneBlockKeepingEveryEntry)
{
    EXPECT_EQ(CreerTable(0), -1);
    ASSERT_EQ(CreerTable(10), 0);
    EXPECT_EQ(capaciteTable(), 10);
    for (int i = 0; i < 25; i++) {
        ASSERT_EQ(AjouterTable(segment(i / 100.0, 0, 1, 1)), 0);
        EXPECT_EQ(capaciteTable(), (i / 10 + 1) * 10) << i;
    }
    EXPECT_EQ(nbElementTable(), 25);
    std::vector<int> attendu;
    for (int i = 0; i < 25; i++) attendu.push_back(i);
    EXPECT_EQ(types(), attendu);
}

// Every misuse prints its own line on standard output, byte for byte, and fails.
TEST_F(ContourTable, MisusePrintsItsDiagnostic)
{
    ASSERT_EQ(CreerTable(10), 0);
    for (int i = 0; i < 3; i++) AjouterTable(segment(i / 100.0, 0, 1, 1));
    EffacerTable(1);
    ELEMENT e = segment(0, 0, 1, 1);
    struct Cas {
        const char* nom;
        std::function<int()> f;
        int resultat;
        const char* texte;
    } cas[] = {
        {"read past", [&] { return ElementTable(3, &e); }, -1, "ElementTable: depassement de table (entree=3, nbElem=3)\n"},
        {"read negative", [&] { return ElementTable(-1, &e); }, -1, "ElementTable: depassement de table (entree=-1, nbElem=3)\n"},
        {"read last", [&] { return ElementTable(2, &e); }, 0, ""},
        {"read erased", [&] { return ElementTable(1, &e); }, -1, ""},
        {"modify past", [&] { return ModifierTable(3, e); }, -1, "ModifierTable: depassement de table (entree=3, nbElem=3)\n"},
        {"modify erased", [&] { return ModifierTable(1, e); }, -1, "ModifierTable: entree marque non valide"},
        {"erase past", [&] { return EffacerTable(7); }, -1, "EffacerTable: depassement de table (entree=7, nbElem=3)\n"},
        {"erase again", [&] { return EffacerTable(1); }, 0, ""},
        {"references at count", [&] { return ModifierReferences(3, 0); }, 0, ""},
        {"references past", [&] { return ModifierReferences(0, 4); }, -1, "ModifierReference: depassement de table\n"},
    };
    for (const Cas& c : cas) {
        int r = 99;
        EXPECT_EQ(sortie([&] { r = c.f(); }), c.texte) << c.nom;
        EXPECT_EQ(r, c.resultat) << c.nom;
    }
}

// The table's own line ends what was printed (the allocator warns first).
::testing::AssertionResult finit_par(const std::string& s, const std::string& fin)
{
    if (s.size() >= fin.size() && s.compare(s.size() - fin.size(), fin.size(), fin) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "printed \"" << s << "\"";
}

// Failed allocations print their lines and leave the table and its lists as they were: the
// allocator is made small and filled up.
TEST_F(ContourTable, FailedAllocationsLeaveTheTableAsItWas)
{
    desalloue_allocC();
    ASSERT_EQ(alloue_allocC(32000, 2), 0);
    EXPECT_TRUE(finit_par(sortie([] { EXPECT_EQ(CreerTable(0x7fffffff), -1); }), "CreerTable: ERREUR. echec malloc"));
    ASSERT_EQ(CreerTable(10), 0);
    for (int i = 0; i < 10; i++) ASSERT_EQ(AjouterTable(segment(i / 100.0, 0, 1, 1)), 0);
    ELEMENT e;
    ASSERT_EQ(ElementTable(4, &e), 0);
    AjouteListe(&e.liste, 7, 1, 2);
    AjouteListe(&e.liste, 8, 2, 3);
    ModifierTable(4, e);
    EffacerTable(6);
    std::vector<std::pair<void*, unsigned>> pris;
    for (unsigned t : {4096u, 64u, 8u})
        for (void* p; (p = mallocC(t)) != nullptr;) pris.push_back({p, t});
    const auto avant = types();
    int r = 0;
    EXPECT_TRUE(finit_par(sortie([&] { r = AjouterTable(segment(0.5, 0, 1, 1)); }), "AjouterTable: realloc ERREUR."));
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(finit_par(sortie([&] { r = PurgerTable(); }), "PurgerTable: echec de mallocC\n"));
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(finit_par(sortie([&] { r = CreerTable(10); }), "CreerTable: ERREUR. echec malloc"));
    EXPECT_EQ(r, -1);
    EXPECT_EQ(sortie([&] { r = AjouteListe(&e.liste, 9, 1, 1); }).find("malloc") != std::string::npos, true);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(capaciteTable(), 10);
    EXPECT_EQ(types(), avant);
    ELEMENT lu;
    ASSERT_EQ(ElementTable(4, &lu), 0);
    ASSERT_NE(lu.liste, nullptr);
    EXPECT_EQ(lu.liste->reference, 8);
    ASSERT_NE(lu.liste->suivant, nullptr);
    EXPECT_EQ(lu.liste->suivant->reference, 7);
    EXPECT_EQ(lu.liste->suivant->suivant, nullptr);
    for (auto [p, t] : pris) freeC(p, t);
}

// Erasing marks and keeps the index; a chain is erased up to the element asked, and the walk
// also stops at the end of the chain, at an erased entry and outside the table.
TEST_F(ContourTable, ErasingAChainStopsWhereItMust)
{
    struct Cas {
        const char* nom;
        std::vector<int> positions;  // position of entries 0..5
        int de, a;
        std::vector<int> effaces;
    } cas[] = {
        {"up to an element", {1, 2, 3, 4, 5, -1}, 0, 3, {0, 1, 2}},
        {"nothing for from = to", {1, 2, 3, 4, 5, -1}, 2, 2, {}},
        {"to the end of the chain", {1, 2, 3, 4, 5, -1}, 2, -1, {2, 3, 4, 5}},
        {"target never reached", {1, 2, -1, 4, 5, -1}, 0, 4, {0, 1, 2}},
        {"chain leaving the table", {1, 40, 3, 4, 5, -1}, 0, 4, {0, 1}},
        {"loop through an erased entry", {1, 2, 0, 4, 5, -1}, 0, 5, {0, 1, 2}},
        {"from outside", {1, 2, 3, 4, 5, -1}, 9, -1, {}},
    };
    for (const Cas& c : cas) {
        ASSERT_EQ(CreerTable(10), 0);
        for (int i = 0; i < 6; i++) AjouterTable(segment(i / 100.0, 0, 1, 1, 0, c.positions[i]));
        EffacerElementsConsecutif(c.de, c.a);
        std::vector<int> effaces;
        for (int i = 0; i < 6; i++) {
            ELEMENT e;
            if (ElementTable(i, &e) != 0) effaces.push_back(i);
        }
        EXPECT_EQ(effaces, c.effaces) << c.nom;
    }
}

// Task lists: fronts, copies, concatenation, references renamed in every entry; purging drops
// the erased entries and every list.
TEST_F(ContourTable, TaskListsAndPurging)
{
    ASSERT_EQ(CreerTable(10), 0);
    NOEUD* l = nullptr;
    for (int k = 1; k <= 3; k++) ASSERT_EQ(AjouteListe(&l, k, k % 3, 2), 0);
    auto refs = [](NOEUD* n) {
        std::vector<int> v;
        for (; n; n = n->suivant) v.push_back(n->reference);
        return v;
    };
    EXPECT_EQ(refs(l), (std::vector<int>{3, 2, 1}));
    NOEUD* c = CopierListe(l);
    EXPECT_NE(c, l);
    EXPECT_EQ(refs(c), refs(l));
    EXPECT_EQ(CopierListe(nullptr), nullptr);
    NOEUD* m = nullptr;
    AjouteListe(&m, 9, 0, 1);
    ConcatenerListe(&m, &l);
    EXPECT_EQ(refs(m), (std::vector<int>{9, 3, 2, 1}));
    NOEUD* vide = nullptr;
    ConcatenerListe(&vide, &l);
    EXPECT_EQ(refs(vide), (std::vector<int>{3, 2, 1}));
    DetruitListe(c);
    DetruitListe(vide);
    for (int i = 0; i < 4; i++) {
        ELEMENT e = segment(i / 100.0, 0, 1, 1);
        e.liste = i == 0 ? l : i == 3 ? m : nullptr;
        AjouterTable(e);
    }
    EffacerTable(3);
    ASSERT_EQ(ModifierReferences(2, 4), 0);
    EXPECT_EQ(refs(l), (std::vector<int>{3, 4, 1}));
    EXPECT_EQ(refs(m), (std::vector<int>{9, 3, 4, 1})) << "erased entries' lists too";
    EffacerTable(1);
    ASSERT_EQ(PurgerTable(), 0);
    EXPECT_EQ(nbElementTable(), 2);
    EXPECT_EQ(types(), (std::vector<int>{0, 2}));
    for (int i = 0; i < 2; i++) {
        ELEMENT e;
        ASSERT_EQ(ElementTable(i, &e), 0);
        EXPECT_EQ(e.liste, nullptr);
    }
}

// The contours handed to the analysis in tracked arrays, and what comes back.
struct Resultat {
    int r = 0;
    std::vector<Poly> contours;
};
Resultat analyse(const std::vector<Poly>& entree, int cote)
{
    int nb = int(entree.size());
    auto* nbp = static_cast<int32_t*>(mallocC(unsigned(nb * sizeof(int32_t))));
    auto* lim = static_cast<double**>(mallocC(unsigned(nb * sizeof(double*))));
    for (int i = 0; i < nb; i++) {
        nbp[i] = int32_t(entree[i].size());
        lim[i] = static_cast<double*>(mallocC(unsigned(16 * entree[i].size())));
        for (size_t j = 0; j < entree[i].size(); j++) lim[i][2 * j] = entree[i][j][0], lim[i][2 * j + 1] = entree[i][j][1];
    }
    Resultat res;
    res.r = su_calcul_limitation(&nb, &nbp, &lim, cote);
    for (int i = 0; i < nb; i++) {
        Poly p;
        for (int j = 0; j < nbp[i]; j++) p.push_back({lim[i][2 * j], lim[i][2 * j + 1]});
        res.contours.push_back(p);
        freeC(lim[i], unsigned(16 * nbp[i]));
    }
    if (nb) freeC(nbp, unsigned(nb * sizeof(int32_t))), freeC(lim, unsigned(nb * sizeof(double*)));
    if (res.r != 0) {
        EXPECT_EQ(nb, 0);
        EXPECT_EQ(nbp, nullptr);
        EXPECT_EQ(lim, nullptr);
    }
    return res;
}

double aire(const Poly& p)
{
    double a = 0;
    for (size_t i = 0; i + 1 < p.size(); i++) a += p[i][0] * p[i + 1][1] - p[i + 1][0] * p[i][1];
    return a / 2;
}

const Poly CARRE = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

class ContourAnalysis : public ContourTable {
protected:
    void SetUp() override
    {
        ContourTable::SetUp();
        methodes = 14;
        ouvre_messages_test();
    }
    // The analysis shows error 348 through the message layer: without its files the text is
    // empty, which is enough here.
    static void ouvre_messages_test() {}
};

// One table of fixtures: what each kind of defect becomes. Results are compared point by point
// where the Part fixes them, and always checked closed (unless asked open) and in the square.
TEST_F(ContourAnalysis, DefectsAreRepairedIntoContours)
{
    struct Cas {
        const char* nom;
        std::vector<Poly> entree;
        int cote;
        std::vector<Poly> attendu;
    } cas[] = {
        {"overshoots trimmed at both crossings",
         {{{0.3, 0.705}, {0.3, 0.3}, {0.7, 0.3}, {0.7, 0.705}}, {{0.295, 0.7}, {0.705, 0.7}}},
         1,
         {{{0.7, 0.7}, {0.3, 0.7}, {0.3, 0.3}, {0.7, 0.3}, {0.7, 0.7}}}},
        {"gaps of about 1 % closed by extension",
         {{{0.3, 0.7}, {0.3, 0.3}, {0.7, 0.3}, {0.7, 0.7}}, {{0.7, 0.712}, {0.3, 0.712}}},
         1,
         {{{0.7, 0.712}, {0.3, 0.712}, {0.3, 0.3}, {0.7, 0.3}, {0.7, 0.712}}}},
        {"free ends carried to the border, closed over the top",
         {{{0.01, 0.5}, {0.5, 0.5}, {0.99, 0.5}}},
         0,
         {{{1, 0.5}, {1, 1}, {0, 1}, {0, 0.5}, {0.5, 0.5}, {1, 0.5}}}},
        {"border to border, closed over the bottom with the other side",
         {{{0, 0.5}, {1, 0.5}}},
         1,
         {{{1, 0.5}, {1, 0}, {0, 0}, {0, 0.5}, {1, 0.5}}}},
        {"the square's outline ignored, a contour inside brings it back first",
         {CARRE, {{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}, {0.2, 0.2}}},
         0,
         {CARRE, {{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}, {0.2, 0.2}}}},
        {"a contour inside with the other side: alone",
         {{{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}, {0.2, 0.2}}},
         1,
         {{{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}, {0.2, 0.2}}}},
        {"a contour of one point and the outline alone: the outline",
         {{{0.5, 0.5}}, CARRE},
         0,
         {CARRE}},
        {"two pieces meeting within tole become one closed contour",
         {{{0.2, 0.2}, {0.6, 0.2}, {0.6, 0.6}}, {{0.60000001, 0.6}, {0.2, 0.6}, {0.2, 0.20000002}}},
         1,
         {{{0.6, 0.6}, {0.2, 0.6}, {0.2, 0.2}, {0.6, 0.2}, {0.6, 0.6}}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Resultat r = analyse(c.entree, c.cote);
        ASSERT_EQ(r.r, 0);
        ASSERT_EQ(r.contours.size(), c.attendu.size());
        for (size_t k = 0; k < c.attendu.size(); k++) {
            ASSERT_EQ(r.contours[k].size(), c.attendu[k].size()) << k;
            for (size_t j = 0; j < c.attendu[k].size(); j++)
                for (int d = 0; d < 2; d++) EXPECT_NEAR(r.contours[k][j][d], c.attendu[k][j][d], 1e-7) << k << " " << j;
            const Poly& p = r.contours[k];
            EXPECT_NEAR(aire(p), aire(c.attendu[k]), 1e-7);
            EXPECT_LT(std::hypot(p.front()[0] - p.back()[0], p.front()[1] - p.back()[1]), 1e-4) << "closed";
            for (const auto& q : p) {
                EXPECT_GE(q[0], 0);
                EXPECT_LE(q[0], 1);
                EXPECT_GE(q[1], 0);
                EXPECT_LE(q[1], 1);
            }
        }
    }
}

// A gap of about 1 % between collinear pieces joined by a segment of its own, and an open piece returned first
// with the outline (no closed contour: the empty box counts as inside).
TEST_F(ContourAnalysis, OpenPiecesComeFirst)
{
    const Resultat r = analyse({{{0.1, 0.5}, {0.5, 0.5}}, {{0.505, 0.5}, {0.9, 0.5}}}, 0);
    ASSERT_EQ(r.r, 0);
    ASSERT_EQ(r.contours.size(), 2u);
    EXPECT_EQ(r.contours[0], (Poly{{0.1, 0.5}, {0.5, 0.5}, {0.505, 0.5}, {0.9, 0.5}})) << "joined by a segment";
    EXPECT_EQ(r.contours[1], CARRE);
}

// Two polylines crossing in the middle of both cannot be repaired: error 348, no contours.
TEST_F(ContourAnalysis, MidCrossingIsRefused)
{
    const Resultat r = analyse({{{0.2, 0.2}, {0.8, 0.8}}, {{0.2, 0.8}, {0.8, 0.2}}}, 0);
    EXPECT_EQ(r.r, -1);
    EXPECT_TRUE(r.contours.empty());
    EXPECT_EQ(intersectionNonValide, 1);
    EXPECT_EQ(nbElementTable(), 0) << "the table is destroyed";
}

// Border tasks carry no partner: they run even when entry 0 is erased. A repair that needs a
// polyline number beyond positionInitiale is refused with its code and adds nothing; more input
// polylines than numbers are refused before anything is built.
TEST_F(ContourAnalysis, BorderTasksAndPolylineNumbers)
{
    alpha1 = alpha2 = alpha3 = 1000;  // thresholds of 0.1
    for (int complet : {0, 1}) {
        SCOPED_TRACE(complet);
        ASSERT_EQ(CreerTable(10), 0);
        AjouterTable(segment(0.5, 0.5, 0.6, 0.6, 0));
        EffacerTable(0);
        // A free end 0.05 from side u = 0 on a line that meets it far away: a new segment.
        ELEMENT e = segment(0.05, 0.5, 0.06, 0.9, 1);
        e.attache = 2;
        AjouteListe(&e.liste, 0, 1, 3);
        AjouterTable(e);
        nb_polyline = complet ? MAX_POLYLINES : 2;
        positionInitiale[1] = 1;
        const int r = Traitement();
        ELEMENT lu;
        ASSERT_EQ(ElementTable(1, &lu), 0);
        if (complet) {
            EXPECT_EQ(r, -2);
            EXPECT_EQ(nbElementTable(), 2) << "nothing added";
            EXPECT_EQ(lu.attache, 2) << "the end stays free";
            EXPECT_EQ(nb_polyline, MAX_POLYLINES);
        } else {
            EXPECT_EQ(r, 0);
            ASSERT_EQ(nbElementTable(), 3);
            ELEMENT n;
            ASSERT_EQ(ElementTable(2, &n), 0);
            EXPECT_EQ(std::vector<double>(n.elt, n.elt + 6), (std::vector<double>{0.05, 0.5, 0, 0, 0.5, 0}));
            EXPECT_EQ(n.no_polyline, 2);
            EXPECT_EQ(positionInitiale[2], 2);
            EXPECT_EQ(lu.attache, 3);
        }
        EXPECT_EQ(lu.liste->methode, -1) << "handled";
        DetruitTable();
    }
    std::vector<Poly> trop(MAX_POLYLINES + 1, Poly{{0.2, 0.2}, {0.3, 0.3}});
    const Resultat r = analyse(trop, 0);
    EXPECT_EQ(r.r, -1);
    EXPECT_TRUE(r.contours.empty());
}

}  // namespace
