// Hatch paths over hatch lines of seeded regions with islands: every line run once, the lines of
// a path joined along the contour, and refusals that leave the table as it was.
#include "ba_tam_test.h"

#include <cmath>
#include <cstdio>

using namespace tamtest;

namespace {

using TamParcours = Tampon;
using Poly = std::vector<std::array<double, 2>>;

std::vector<Entree> contours_en_entrees(const std::vector<Poly>& contours)
{
    std::vector<Entree> e;
    for (size_t c = 0; c < contours.size(); c++) {
        if (c > 0) {
            Entree s;
            s.type = 0;
            e.push_back(s);
        }
        const Poly& p = contours[c];
        for (size_t i = 0; i < p.size(); i++) {
            const auto a = p[i], b = p[(i + 1) % p.size()];
            e.push_back(segment(a[0], a[1], b[0], b[1]));
        }
    }
    return e;
}

// A star-shaped outer contour and a few separated square islands, some run clockwise.
std::vector<Poly> region(std::mt19937& g, int nv, int ni)
{
    std::uniform_real_distribution<double> u(0, 1);
    Poly ext;
    for (int i = 0; i < nv; i++) {
        const double a = 2 * M_PI * (i + 0.2 + 0.6 * u(g)) / nv, r = 30 + 15 * u(g);
        ext.push_back({r * std::cos(a), r * std::sin(a)});
    }
    std::vector<Poly> c = {ext};
    std::vector<std::array<double, 3>> places;
    for (int t = 0; int(places.size()) < ni && t < 5000; t++) {
        const double r = 1 + 2 * u(g), d = 20 * std::sqrt(u(g)), a = 2 * M_PI * u(g);
        const std::array<double, 3> p = {d * std::cos(a), d * std::sin(a), r};
        bool libre = true;
        for (const auto& q : places)
            libre = libre && std::hypot(p[0] - q[0], p[1] - q[1]) > 1.5 * (p[2] + q[2]) + 1;
        if (!libre)
            continue;
        places.push_back(p);
        Poly ile = {{p[0] - r, p[1] - r}, {p[0] + r, p[1] - r}, {p[0] + r, p[1] + r}, {p[0] - r, p[1] + r}};
        if (u(g) < 0.5)
            std::reverse(ile.begin(), ile.end());
        c.push_back(ile);
    }
    return c;
}

bool proche(const double* a, const double* b, double tol = 1e-6)
{
    return std::hypot(a[0] - b[0], a[1] - b[1]) <= tol;
}

// Running start and end of an entry.
const double* depart(const Entree& e) { return e.type == 3 && !e.trigo ? e.v + 3 : e.v; }
const double* arrivee(const Entree& e) { return e.type == 3 && !e.trigo ? e.v : e.v + 3; }

// Distance of pt to the segment entry e.
double dist_seg(const double* pt, const Entree& e)
{
    const double dx = e.v[3] - e.v[0], dy = e.v[4] - e.v[1];
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((pt[0] - e.v[0]) * dx + (pt[1] - e.v[1]) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(pt[0] - e.v[0] - t * dx, pt[1] - e.v[1] - t * dy);
}

// Rank of the contour on which the whole segment piece lies, -1 when none.
int contour_de(const Entree& piece, const std::vector<Entree>& set)
{
    const double mil[3] = {(piece.v[0] + piece.v[3]) / 2, (piece.v[1] + piece.v[4]) / 2, 0};
    int rang = 0;
    for (const Entree& e : set) {
        if (e.type == 0) {
            rang++;
            continue;
        }
        if (dist_seg(piece.v, e) < 1e-6 && dist_seg(piece.v + 3, e) < 1e-6 && dist_seg(mil, e) < 1e-6)
            return rang;
    }
    return -1;
}

struct Verdict {
    int chemins = 0, retours = 0;
};

// Checks the appended paths against the hatch lines: each line run once (or run back at once in
// the return case), every other entry a piece of one contour, the entries of a path chained.
Verdict verifie(const std::vector<Entree>& set, const std::vector<Entree>& hach,
                const std::vector<Entree>& sortie, int couleur_ligne, const char* quoi)
{
    Verdict v;
    std::vector<int> vus(hach.size(), 0);
    const Entree* prec = nullptr;
    int ligne_prec = -1, contour_prec = -2;
    v.chemins = sortie.empty() ? 0 : 1;
    for (const Entree& e : sortie) {
        if (e.type == 0) {
            v.chemins++;
            prec = nullptr;
            ligne_prec = -1;
            contour_prec = -2;
            continue;
        }
        if (prec != nullptr) {
            EXPECT_TRUE(proche(arrivee(*prec), depart(e))) << quoi << " broken chain";
        }
        int ligne = -1;
        if (e.couleur == couleur_ligne)
            for (size_t h = 0; h < hach.size(); h++)
                if ((proche(e.v, hach[h].v, 1e-9) && proche(e.v + 3, hach[h].v + 3, 1e-9)) ||
                    (proche(e.v, hach[h].v + 3, 1e-9) && proche(e.v + 3, hach[h].v, 1e-9)))
                    ligne = int(h);
        if (ligne >= 0) {
            if (vus[size_t(ligne)] > 0) {
                EXPECT_EQ(ligne, ligne_prec) << quoi << " line " << ligne << " run twice";
                v.retours++;
            }
            vus[size_t(ligne)]++;
            ligne_prec = ligne;
            contour_prec = -2;
        } else {
            const int c = contour_de(e, set);
            EXPECT_GE(c, 0) << quoi << " piece off the contour";
            if (contour_prec != -2) {
                EXPECT_EQ(c, contour_prec) << quoi << " connection over two contours";
            }
            contour_prec = c;
            ligne_prec = -1;
        }
        prec = &e;
    }
    for (size_t h = 0; h < hach.size(); h++)
        EXPECT_GE(vus[h], 1) << quoi << " line " << h << " never run";
    return v;
}

struct Donnees {
    std::vector<Entree> set, hach;
    int ideb = 0, ifin = 0, h1 = 0, h2 = 0;
};

Donnees prepare(const std::vector<Poly>& c, double angle, double pas)
{
    Donnees d;
    d.set = contours_en_entrees(c);
    d.ideb = pose_tout(d.set);
    d.ifin = d.ideb + int(d.set.size()) - 1;
    EXPECT_EQ(hachure_tam(angle, 1, &pas, d.ideb, d.ifin, &d.h1, &d.h2), 0);
    for (int n = d.h1; n <= d.h2; n++)
        d.hach.push_back(lit(n));
    return d;
}

std::vector<Entree> appendues(int posdeb, int posfin)
{
    std::vector<Entree> t;
    for (int n = posdeb; n <= posfin; n++)
        t.push_back(lit(n));
    return t;
}

TEST_F(TamParcours, SeededRegionsWithIslandsRunEveryLineAlongTheContour)
{
    int retours = 0;
    for (unsigned seed = 1; seed <= 30; seed++) {
        std::mt19937 g(seed);
        std::uniform_real_distribution<double> u(0, 1);
        ouvre(20000);
        const auto c = region(g, 5 + int(seed % 20), int(seed % 6));
        const double angle = seed % 3 == 0 ? 0 : (u(g) - 0.5) * 3, pas = 0.8 + 2 * u(g);
        const Donnees d = prepare(c, angle, pas);
        ASSERT_FALSE(d.hach.empty());
        for (double suivimax : {0.0, 10 * pas}) {
            char quoi[64];
            std::snprintf(quoi, sizeof quoi, "seed %u suivimax %g", seed, suivimax);
            const double pta[3] = {};
            int posdeb = -1, posfin = -1;
            const int avant = dernier_tam(), couleur = l_colortam(d.ideb);
            ASSERT_EQ(parcours_hachures(0, 0, pas, suivimax, 0, pta, 0, 0, 0, d.h1, d.h2, d.ideb,
                                        d.ifin, d.ideb, d.ifin, &posdeb, &posfin), 0) << quoi;
            EXPECT_EQ(posdeb, avant + 1) << quoi;
            EXPECT_EQ(posfin, dernier_tam()) << quoi;
            const auto out = appendues(posdeb, posfin);
            ASSERT_FALSE(out.empty()) << quoi;
            EXPECT_NE(out.front().type, 0) << quoi;
            EXPECT_NE(out.back().type, 0) << quoi;
            const Verdict v = verifie(d.set, d.hach, out, couleur, quoi);
            if (suivimax == 0) {
                EXPECT_EQ(v.retours, 0) << quoi;
            }
            retours += v.retours;
            EXPECT_LE(v.chemins, int(d.hach.size())) << quoi;
        }
    }
    EXPECT_GT(retours, 0);  // the run-back case occurs among the seeds
}

// Hand-made cases: two lines in a rectangle make one zig-zag path; an island between them splits
// the path when only the nearest end may be joined.
TEST_F(TamParcours, SmallCasesAsATable)
{
    struct Cas {
        const char* nom;
        std::vector<Poly> c;
        double pas, suivimax;
        int lignes, chemins;
    } cas[] = {
        {"two lines, nearest end", {{{0, 0}, {10, 0}, {10, 3}, {0, 3}}}, 1.2, 0, 2, 1},
        {"two lines, follow", {{{0, 0}, {10, 0}, {10, 3}, {0, 3}}}, 1.2, 12, 2, 1},
        {"five lines zig-zag", {{{0, 0}, {10, 0}, {10, 6}, {0, 6}}}, 1.1, 0, 5, 1},
    };
    for (const Cas& k : cas) {
        ouvre(2000);
        const Donnees d = prepare(k.c, 0, k.pas);
        ASSERT_EQ(int(d.hach.size()), k.lignes) << k.nom;
        const double pta[3] = {};
        int posdeb = -1, posfin = -1;
        ASSERT_EQ(parcours_hachures(0, 0, k.pas, k.suivimax, 0, pta, 0, 0, 0, d.h1, d.h2, d.ideb,
                                    d.ifin, d.ideb, d.ifin, &posdeb, &posfin), 0) << k.nom;
        const auto out = appendues(posdeb, posfin);
        const Verdict v = verifie(d.set, d.hach, out, 3, k.nom);
        EXPECT_EQ(v.chemins, k.chemins) << k.nom;
        // Lines alternate their running direction along the zig-zag.
        double sens_prec = 0;
        for (const Entree& e : out)
            if (e.couleur == 3 && std::fabs(e.v[1] - e.v[4]) < 1e-9) {
                const double s = e.v[3] - e.v[0];
                EXPECT_LT(s * sens_prec, 1e-12) << k.nom;
                sens_prec = s;
            }
    }
}


double longueur(const Entree& e) { return std::hypot(e.v[3] - e.v[0], e.v[4] - e.v[1]); }

// Contour passes on the profile itself (no allowance): every line run once, every contour run
// whole and marked, lines shorter than half the test distance left out, no connection segment.
TEST_F(TamParcours, ContourPassesOnSeededRegions)
{
    for (unsigned seed = 1; seed <= 20; seed++) {
        for (int contour : {-1, 1}) {
            std::mt19937 g(seed);
            std::uniform_real_distribution<double> u(0, 1);
            ouvre(20000);
            const auto c = region(g, 5 + int(seed % 20), int(seed % 6));
            const double pas = 0.8 + 2 * u(g), dist_test = seed % 2 ? pas : 6 * pas;
            const Donnees d = prepare(c, 0, pas);
            char quoi[64];
            std::snprintf(quoi, sizeof quoi, "seed %u contour %d", seed, contour);
            std::vector<Entree> longues;
            for (const Entree& h : d.hach)
                if (longueur(h) >= dist_test / 2)
                    longues.push_back(h);
            const double pta[3] = {};
            int posdeb = -1, posfin = -1;
            const int couleur = l_colortam(d.ideb);
            const int r = parcours_hachures(0, contour, dist_test, 10 * pas, 0, pta, 0, 0, 0,
                                            d.h1, d.h2, d.ideb, d.ifin, d.ideb, d.ifin, &posdeb,
                                            &posfin);
            if (longues.empty()) {
                EXPECT_EQ(r, -1) << quoi;
                continue;
            }
            ASSERT_EQ(r, 0) << quoi;
            const auto out = appendues(posdeb, posfin);
            verifie(d.set, longues, out, couleur, quoi);
            // Short lines stay out and keep their mark.
            for (int n = d.h1; n <= d.h2; n++)
                if (longueur(d.hach[size_t(n - d.h1)]) < dist_test / 2) {
                    EXPECT_EQ(l_colortam(n), 2) << quoi;
                    for (const Entree& e : out)
                        EXPECT_FALSE(proche(e.v, d.hach[size_t(n - d.h1)].v, 1e-9) &&
                                     e.couleur == couleur && longueur(e) > 0 &&
                                     std::fabs(longueur(e) - longueur(d.hach[size_t(n - d.h1)])) < 1e-9)
                            << quoi;
                }
            // Every contour holding an end of a run line was passed over and marked.
            for (int n = d.h1; n <= d.h2; n++)
                if (l_colortam(n) == 0) {
                    int err = 0;
                    double r12 = 0;
                    lit_tam(n);
                    l_rtam(12, &r12, &err);
                    EXPECT_EQ(l_colortam(int(r12)), 0) << quoi;
                }
        }
    }
}

// Pass before over an offset contour: a whole turn of the offset from the point facing the
// first entry, a connection to that entry, then the lines; the exit contours already done.
TEST_F(TamParcours, PassBeforeOverAnOffsetContour)
{
    ouvre(2000);
    const Donnees d = prepare({{{0, 0}, {10, 0}, {10, 6}, {0, 6}}}, 0, 1.1);
    const auto off = contours_en_entrees({{{0.5, 0.5}, {9.5, 0.5}, {9.5, 5.5}, {0.5, 5.5}}});
    const int c1 = pose_tout(off), c2 = c1 + int(off.size()) - 1;
    const double pta[3] = {};
    int posdeb = -1, posfin = -1;
    ASSERT_EQ(parcours_hachures(0, -1, 1.1, 12, 0, pta, 0, 0, 0.5, d.h1, d.h2, d.ideb, d.ifin, c1,
                                c2, &posdeb, &posfin), 0);
    const auto out = appendues(posdeb, posfin);
    // The turn: pieces of the offset whose lengths add to its perimeter, closing on itself.
    double tour = 0;
    size_t k = 0;
    for (; k < out.size() && contour_de(out[k], off) == 0; k++)
        tour += longueur(out[k]);
    EXPECT_NEAR(tour, 28, 1e-9);
    ASSERT_GT(k, 0u);
    EXPECT_TRUE(proche(arrivee(out[k - 1]), depart(out[0])));
    // Then the connection to the first line's entered end, and the first line.
    ASSERT_LT(k + 1, out.size());
    EXPECT_TRUE(proche(arrivee(out[k - 1]), depart(out[k])));
    EXPECT_NEAR(longueur(out[k]), 0.5, 1e-9);
    EXPECT_NEAR(longueur(out[k + 1]), 10, 1e-9);
    for (size_t j = k + 1; j < out.size(); j++)
        EXPECT_NE(contour_de(out[j], off), 0) << j;  // no second turn
    for (int n = c1; n <= c2; n++)
        EXPECT_EQ(l_colortam(n), 0);
}

// recherche_pt_contour: the foot of the normal on the offset contour of the same rank.
TEST_F(TamParcours, FacingPointOnTheOffsetContour)
{
    ouvre(2000);
    const auto pro = contours_en_entrees({{{0, 0}, {10, 0}, {10, 6}, {0, 6}}, {{4, 2}, {4, 4}, {6, 4}, {6, 2}}});
    const int p1 = pose_tout(pro), p2 = p1 + int(pro.size()) - 1;
    const auto off = contours_en_entrees({{{1, 1}, {9, 1}, {9, 5}, {1, 5}}, {{3, 1.5}, {3, 4.5}, {7, 4.5}, {7, 1.5}}});
    const int c1 = pose_tout(off), c2 = c1 + int(off.size()) - 1;
    struct Cas {
        double pt[3];
        int ielt;
        double surep;
        int attendu;  // offset entry
        double x, y;
    } cas[] = {
        {{3, 0, 0}, p1, 1, c1, 3, 1},
        {{10, 2, 0}, p1 + 1, 1, c1 + 1, 9, 2},
        {{5, 2, 0}, p1 + 8, 1, c1 + 8, 5, 1.5},
        {{3, 0, 0}, p1, 0, p1, 3, 0},
    };
    for (const Cas& k : cas) {
        int e = -1;
        double q[3] = {};
        ASSERT_EQ(recherche_pt_contour(k.pt, k.surep, p1, p2, k.ielt, c1, c2, &e, q), 0);
        EXPECT_EQ(e, k.attendu);
        EXPECT_NEAR(q[0], k.x, 1e-9);
        EXPECT_NEAR(q[1], k.y, 1e-9);
    }
}

// Open profiles: the outer contour closed by entries of layer 2 at its end.
Donnees prepare_ouvert(const std::vector<Poly>& c, int fermeture, double angle, double pas)
{
    Donnees d;
    d.set = contours_en_entrees(c);
    for (size_t k = c[0].size() - size_t(fermeture); k < c[0].size(); k++)
        d.set[k].couche = 2;
    d.ideb = pose_tout(d.set);
    d.ifin = d.ideb + int(d.set.size()) - 1;
    EXPECT_EQ(hachure_tam(angle, 1, &pas, d.ideb, d.ifin, &d.h1, &d.h2), 0);
    for (int n = d.h1; n <= d.h2; n++)
        d.hach.push_back(lit(n));
    return d;
}

// True when an end of hatch line h lies on a closing entry of the set.
bool touche_fermeture(const Donnees& d, const Entree& h)
{
    for (const Entree& e : d.set)
        if (e.type == 2 && e.couche == 2 && (dist_seg(h.v, e) < 1e-6 || dist_seg(h.v + 3, e) < 1e-6))
            return true;
    return false;
}

TEST_F(TamParcours, OpenProfilesRunEveryLineOnce)
{
    for (unsigned seed = 1; seed <= 24; seed++) {
        std::mt19937 g(seed + 700);
        std::uniform_real_distribution<double> u(0, 1);
        const auto c = region(g, 5 + int(seed % 12), int(seed % 4));
        const double angle = seed % 3 == 0 ? 0 : (u(g) - 0.5) * 3, pas = 0.8 + 2 * u(g);
        for (double suivimax : {0.0, 10 * pas}) {
            ouvre(20000);
            const Donnees d = prepare_ouvert(c, 1 + int(seed % 2), angle, pas);
            ASSERT_FALSE(d.hach.empty());
            char quoi[64];
            std::snprintf(quoi, sizeof quoi, "seed %u suivimax %g", seed, suivimax);
            const double pta[3] = {};
            int posdeb = -1, posfin = -1;
            const int avant = dernier_tam(), couleur = l_colortam(d.ideb);
            ASSERT_EQ(parcours_hachures(1, 0, pas, suivimax, 0, pta, 0, 0, 0, d.h1, d.h2, d.ideb,
                                        d.ifin, d.ideb, d.ifin, &posdeb, &posfin), 0) << quoi;
            EXPECT_EQ(posdeb, avant + 1) << quoi;
            EXPECT_EQ(posfin, dernier_tam()) << quoi;
            const auto out = appendues(posdeb, posfin);
            const Verdict v = verifie(d.set, d.hach, out, couleur, quoi);
            if (suivimax == 0) {
                EXPECT_EQ(v.retours, 0) << quoi;
            }
            // Every hatch line marked run; a path starts on an open end when a free one is left.
            for (int n = d.h1; n <= d.h2; n++)
                EXPECT_EQ(l_colortam(n), 0) << quoi << " line " << n;
            bool une_ouverte = false;
            for (const Entree& h : d.hach)
                une_ouverte = une_ouverte || touche_fermeture(d, h);
            if (une_ouverte) {
                ASSERT_FALSE(out.empty());
                bool sur = false;
                for (const Entree& e : d.set)
                    sur = sur || (e.type == 2 && e.couche == 2 && dist_seg(out[0].v, e) < 1e-6);
                EXPECT_TRUE(sur) << quoi << " the first path does not enter at an open end";
            }
        }
    }
}

// Passes over an open U: before, the open part with its extensions, then the lines; after,
// the lines then a separator and a whole turn from the first entry; lead-ins on open lines.
TEST_F(TamParcours, OpenProfilePassesAndLeadIns)
{
    const std::vector<Poly> u = {{{0, 6}, {0, 0}, {10, 0}, {10, 6}}};  // top edge closes it
    const double pta[3] = {}, surlong = 0.7;
    {
        ouvre(2000);
        const Donnees d = prepare_ouvert(u, 1, 0, 1.1);
        int posdeb = -1, posfin = -1;
        ASSERT_EQ(parcours_hachures(1, -1, 1.1, 12, 0, pta, 0, surlong, 0, d.h1, d.h2, d.ideb,
                                    d.ifin, d.ideb, d.ifin, &posdeb, &posfin), 0);
        const auto out = appendues(posdeb, posfin);
        ASSERT_GT(out.size(), 6u);
        const double pts[][4] = {{0, 6.7, 0, 6}, {0, 6, 0, 0}, {0, 0, 10, 0}, {10, 0, 10, 6},
                                 {10, 6, 10, 6.7}};
        for (size_t k = 0; k < 5; k++)
            for (int j = 0; j < 4; j++)
                EXPECT_NEAR(out[k].v[j < 2 ? j : j + 1], pts[k][j], 1e-9) << k;
        // The connection from the extension's end to the nearest line end, then the lines.
        EXPECT_TRUE(proche(out[5].v, out[4].v + 3));
        EXPECT_TRUE(proche(out[5].v + 3, out[6].v));
        const std::vector<Entree> reste(out.begin() + 6, out.end());
        verifie(d.set, d.hach, reste, 3, "pass before");
    }
    {
        ouvre(2000);
        const Donnees d = prepare_ouvert(u, 1, 0, 1.1);
        int posdeb = -1, posfin = -1;
        ASSERT_EQ(parcours_hachures(1, 1, 1.1, 12, 0, pta, 0, 0, 0, d.h1, d.h2, d.ideb, d.ifin,
                                    d.ideb, d.ifin, &posdeb, &posfin), 0);
        const auto out = appendues(posdeb, posfin);
        size_t sep = out.size();
        while (sep > 0 && out[sep - 1].type != 0)
            sep--;
        ASSERT_GT(sep, 0u);
        double tour = 0;
        for (size_t k = sep; k < out.size(); k++)
            tour += longueur(out[k]);
        EXPECT_NEAR(tour, 32, 1e-9);
        EXPECT_TRUE(proche(out[sep].v, d.set[0].v));
        const std::vector<Entree> lignes(out.begin(), out.begin() + long(sep) - 1);
        verifie(d.set, d.hach, lignes, 3, "pass after");
    }
    {
        ouvre(2000);
        const Donnees d = prepare_ouvert(u, 1, M_PI / 2, 1.1);  // lines up to the open top
        int posdeb = -1, posfin = -1;
        ASSERT_EQ(parcours_hachures(1, 0, 1.1, 0, 0, pta, 0, surlong, 0, d.h1, d.h2, d.ideb,
                                    d.ifin, d.ideb, d.ifin, &posdeb, &posfin), 0);
        const auto out = appendues(posdeb, posfin);
        ASSERT_GT(out.size(), 1u);
        // Each path opens with a lead-in that ends where its first line starts, along it.
        for (size_t k = 0; k < out.size(); k++) {
            if (k > 0 && out[k - 1].type != 0)
                continue;
            ASSERT_LT(k + 1, out.size());
            EXPECT_NEAR(longueur(out[k]), surlong, 1e-9) << k;
            EXPECT_TRUE(proche(out[k].v + 3, out[k + 1].v)) << k;
            EXPECT_NEAR(out[k].v[0], out[k + 1].v[0], 1e-9) << k;  // vertical lines
            EXPECT_NEAR(out[k + 1].v[1], 6, 1e-9) << k;  // entered at the open top
        }
    }
}

// Refusals: nothing appended and the whole table unchanged (colours included).
TEST_F(TamParcours, RefusalsLeaveTheTableWhole)
{
    struct Cas {
        const char* nom;
        int ouvert, contour, dh1, dh2;  // offsets added to the hatch range
    } cas[] = {
        {"empty hatch range", 0, 0, 1, -1 - 1000},
        {"first hatch missing", 0, 0, 5000, 5000},
        {"every line too short for a pass", 0, 1, 0, 0},
    };
    for (const Cas& k : cas) {
        ouvre(2000);
        const Donnees d = prepare({{{0, 0}, {10, 0}, {10, 6}, {0, 6}}}, 0, 1.1);
        const auto avant = table();
        const double pta[3] = {};
        int posdeb = -1, posfin = -1;
        const int h1 = d.h1 + k.dh1, h2 = k.dh2 < -1000 ? d.h1 : d.h2 + k.dh2;
        const double dt = k.contour != 0 ? 100 : 1.1;
        EXPECT_EQ(parcours_hachures(k.ouvert, k.contour, dt, 0, 0, pta, 0, 0, 0, h1, h2, d.ideb,
                                    d.ifin, d.ideb, d.ifin, &posdeb, &posfin), -1) << k.nom;
        EXPECT_EQ(posdeb, int(avant.size())) << k.nom;
        EXPECT_EQ(table(), avant) << k.nom;
    }
}

}  // namespace
