// Hatch lines over a contour set of the buffer table, and the test of a point against one
// closed contour of entries.
#include "ba_tam.h"

#include "ba_cal.h"
#include "ba_tami.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "ge_boi.h"
#include "ge_tgt.h"

#include <cmath>
#include <utility>

namespace {

bool proches(const double* a, const double* b)
{
    return std::fabs(a[0] - b[0]) <= tolC && std::fabs(a[1] - b[1]) <= tolC;
}

// Crossing count of the ray from pt at angle a over the contour; false when the ray runs along
// a segment of it. *sur set when pt lies on an entry.
bool compte_croisements(const double* pt, int ideb, int ifin, double a, const double* fin_contour,
                        int* total, bool* sur)
{
    const double rayon[9] = {pt[0], pt[1], pt[2], pt[0] + infiniC * std::cos(a),
                             pt[1] + infiniC * std::sin(a), pt[2], 0, 0, 0};
    double dernier[3] = {fin_contour[0], fin_contour[1], fin_contour[2]};
    *total = 0;
    for (int i = ideb; i <= ifin; i++) {
        if (!lit_tam(i))
            break;
        const int type = l_typetam(i);
        if (type != 2 && type != 3)
            continue;
        double v[9];
        l_fcatam(v);
        if (pappa_elt(pt, type, 1, v)) {
            *sur = true;
            return true;
        }
        double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
        int nb = 0;
        const int k = intersec(2, type, rayon, v, p1, p2, &nb);
        if (k == BA_INT_CONFONDUES)
            return false;
        if (k != 0 || nb < 1)
            continue;
        if (nb >= 2)
            choix_point(type, l_senstam(), v, p1, p2);
        else
            p2[0] = p1[0], p2[1] = p1[1];
        int compte = nb >= 2 ? 2 : 1;
        // A crossing through a vertex is met by both entries: counted once.
        if (proches(p1, dernier))
            compte--;
        *total += compte;
        dernier[0] = p2[0], dernier[1] = p2[1];
    }
    return true;
}

}  // namespace

namespace {

// As point_contour_tam; a contour known to be closed is taken as closed whatever the gap
// between its ends (the hatching copy lengthens every entry past its ends).
int position_contour(const double* pt, int ideb, int ifin, bool toujours_ferme, int* position)
{
    double v[9];
    if (!lit_tam(ideb))
        return -1;
    l_fcatam(v);
    const double* d = debut_courant_tam(l_typetam(ideb), l_senstam(), v);
    const double debut[3] = {d[0], d[1], d[2]};
    if (!lit_tam(ifin))
        return -1;
    l_fcatam(v);
    const double* f = fin_courante_tam(l_typetam(ifin), l_senstam(), v);
    const double fin[3] = {f[0], f[1], f[2]};
    const bool ferme = toujours_ferme || proches(debut, fin);
    int total = 0;
    bool sur = false;
    for (int essai = 0; essai < 3; essai++) {
        if (compte_croisements(pt, ideb, ifin, 1.44 + 0.1 * essai, fin, &total, &sur) || essai == 2)
            break;
    }
    if (sur) {
        *position = 0;
        return 0;
    }
    *position = ferme && total % 2 == 1 ? 1 : -1;
    return 0;
}

}  // namespace

int point_contour_tam(const double* pt, int ideb, int ifin, int* position)
{
    return position_contour(pt, ideb, ifin, false, position);
}

namespace {

constexpr unsigned CROISEMENTS_INITIAUX = 300;

// Crossings of one hatch line: points and the working-copy entry crossed. Grows on demand.
struct Croisements {
    double* pts = nullptr;
    int* elts = nullptr;
    unsigned cap_pts = 0, cap_elts = 0, nb = 0;
    bool alloue(unsigned n)
    {
        pts = static_cast<double*>(mallocC(n * 3 * sizeof(double)));
        cap_pts = pts != nullptr ? n : 0;
        elts = static_cast<int*>(mallocC(n * unsigned(sizeof(int))));
        cap_elts = elts != nullptr ? n : 0;
        return pts != nullptr && elts != nullptr;
    }
    void libere()
    {
        if (pts != nullptr)
            freeC(pts, cap_pts * 3 * sizeof(double));
        if (elts != nullptr)
            freeC(elts, cap_elts * unsigned(sizeof(int)));
        pts = nullptr, elts = nullptr, cap_pts = cap_elts = 0;
    }
    bool ajoute(const double* p, int elt)
    {
        if (nb == cap_pts) {
            void* np = reallocC(pts, cap_pts * 3 * sizeof(double), 2 * cap_pts * 3 * sizeof(double));
            if (np == nullptr)
                return false;
            pts = static_cast<double*>(np);
            cap_pts *= 2;
        }
        if (nb == cap_elts) {
            void* ne = reallocC(elts, cap_elts * unsigned(sizeof(int)), 2 * cap_elts * unsigned(sizeof(int)));
            if (ne == nullptr)
                return false;
            elts = static_cast<int*>(ne);
            cap_elts *= 2;
        }
        pts[3 * nb] = p[0], pts[3 * nb + 1] = p[1], pts[3 * nb + 2] = p[2];
        elts[nb] = elt;
        nb++;
        return true;
    }
    double x(unsigned i) const { return pts[3 * i]; }
    void echange(unsigned i, unsigned j)
    {
        for (int k = 0; k < 3; k++)
            std::swap(pts[3 * i + k], pts[3 * j + k]);
        std::swap(elts[i], elts[j]);
    }
};

struct Copie {
    int debut = 0, fin = -1;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

// The caller's range turned by -angle, each entry lengthened at both running ends, appended.
int copie_tournee(double angle, int ideb, int ifin, int couche, int couleur, Copie* c)
{
    const double origine[3] = {0, 0, 0};
    c->debut = dernier_tam() + 1;
    c->fin = c->debut - 1;
    c->xmin = c->ymin = infiniC;
    c->xmax = c->ymax = -infiniC;
    for (int i = ideb; i <= ifin; i++) {
        if (!lit_tam(i))
            break;
        const int type = l_typetam(i);
        if (type != 0) {
            double v[9];
            l_fcatam(v);
            if (std::fabs(angle) > tolmC)
                rotat2d(origine, -angle, type == 3 ? 3 : 2, v);
            cal_max_min(type, v, &c->xmin, &c->ymin, &c->xmax, &c->ymax);
            calcul_surlong(0, type, l_senstam(), v, 2 * tolmC);
            calcul_surlong(1, type, l_senstam(), v, 2 * tolmC);
            e_fcatam(v);
        }
        int n = 0;
        const int r = ajoute_elt_tam(type, couche, couleur, &n);
        if (r != 0)
            return r;
        c->fin = n;
    }
    return 0;
}

// Number of lines the pitches give over the box, or more than cap when they never end.
long lignes_prevues(const Copie& c, int nb_pas, const double* lpas, long cap)
{
    long n = 0;
    double ht = c.ymax - lpas[0];
    while (ht > c.ymin && n <= cap) {
        const double suivant = ht - lpas[n + 1 < nb_pas ? n + 1 : nb_pas - 1];
        n++;
        if (!(suivant < ht))
            return cap + 1;  // a pitch lost beside the height: the lines would never end
        ht = suivant;
    }
    return n;
}

// Outside the region: outside the first contour of the copy, or inside a later one.
bool hors_region(const double* p, const Copie& c)
{
    int rang = 0, debut = c.debut;
    for (int i = c.debut; i <= c.fin + 1; i++) {
        if (i <= c.fin && l_typetam(i) != 0)
            continue;
        if (i > debut) {
            int pos = 0;
            if (position_contour(p, debut, i - 1, true, &pos) == 0) {
                if (rang == 0 && pos == -1)
                    return true;
                if (rang > 0 && pos == 1)
                    return true;
            }
        }
        rang++;
        debut = i + 1;
    }
    return false;
}

// The intersection takes points up to tolC beyond an entry's ends: next to a vertex that lies
// within tolC of the line, the shallow edge's crossing and the steep edge's phantom one are
// then further apart than tolC and the pairing would go wrong. Only a point on the entry
// itself, lengthened as it is in the copy, is a crossing.
bool sur_entree(int type, const double* v, double ht, const double* p)
{
    if (type != 3)
        return std::fmin(v[1], v[4]) <= ht && ht <= std::fmax(v[1], v[4]);
    const double a0 = std::atan2(v[1] - v[7], v[0] - v[6]);
    const double balayage = std::remainder(std::atan2(v[4] - v[7], v[3] - v[6]) - a0 - piC, 2 * piC) + piC;
    const double a = std::remainder(std::atan2(p[1] - v[7], p[0] - v[6]) - a0 - piC, 2 * piC) + piC;
    // An arc closing on itself is a full turn.
    return balayage <= 1e-12 || a <= balayage + 1e-12 || a >= 2 * piC - 1e-12;
}

// The crossings of the line at height ht with the copy's entries, sorted by x.
bool croise_ligne(double ht, const Copie& c, Croisements* cr)
{
    const double ligne[9] = {-10, ht, 0, 10, ht, 0, 0, 0, 0};
    cr->nb = 0;
    for (int j = c.debut; j <= c.fin; j++) {
        if (!lit_tam(j))
            break;
        const int type = l_typetam(j);
        if (type == 0)
            continue;
        double v[9];
        l_fcatam(v);
        double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
        int nb = 0;
        if (intersec(5, type, ligne, v, p1, p2, &nb) != 0)
            continue;
        p1[2] = p2[2] = v[2];
        if (nb >= 1 && sur_entree(type, v, ht, p1) && !cr->ajoute(p1, j))
            return false;
        if (nb >= 2 && sur_entree(type, v, ht, p2) && !cr->ajoute(p2, j))
            return false;
    }
    for (unsigned i = 0; i + 1 < cr->nb; i++)
        for (unsigned j = i + 1; j < cr->nb; j++)
            if (cr->x(j) < cr->x(i))
                cr->echange(i, j);
    return true;
}

int ajoute_hachure(const Croisements& cr, unsigned a, unsigned b, int couche, int couleur,
                   int* premier, int* dernier)
{
    const double v[9] = {cr.pts[3 * a], cr.pts[3 * a + 1], cr.pts[3 * a + 2],
                         cr.pts[3 * b], cr.pts[3 * b + 1], cr.pts[3 * b + 2], 0, 0, 0};
    raz_tam();
    e_fcatam(v);
    int err = 0;
    e_rtam(12, cr.elts[a], &err);
    e_rtam(13, cr.elts[b], &err);
    int n = 0;
    const int r = ajoute_elt_tam(2, couche, couleur, &n);
    if (r != 0)
        return r;
    if (*premier < 0)
        *premier = n;
    *dernier = n;
    return 0;
}

// Pairs the sorted crossings of one line into hatch segments.
int apparie(const Croisements& cr, const Copie& c, int couche, int couleur, int* premier,
            int* dernier)
{
    bool finir = false, pt_double = false;
    unsigned depart = 0;
    for (unsigned i = 0; i < cr.nb;) {
        if (i + 1 < cr.nb && std::fabs(cr.x(i + 1) - cr.x(i)) < tolC) {
            pt_double = true;
            i++;
            continue;
        }
        if (pt_double) {
            const double sonde[3] = {cr.x(i) + (finir ? -3 : 3) * tolC, cr.pts[3 * i + 1],
                                     cr.pts[3 * i + 2]};
            if (hors_region(sonde, c)) {
                pt_double = false;
                i++;
                continue;
            }
        }
        bool fin_segment = false;
        if (!finir) {
            depart = i;
        } else {
            const int r = ajoute_hachure(cr, depart, i, couche, couleur, premier, dernier);
            if (r != 0)
                return r;
            fin_segment = true;
        }
        finir = !finir;
        // A segment ended on the second crossing of a double one: that crossing may start the
        // next segment, probed to its right.
        if (!(fin_segment && pt_double)) {
            pt_double = false;
            i++;
        }
    }
    return 0;
}

// The hatch entries turned back and their contour references given in the caller's numbering.
void retourne_hachures(double angle, int premier, int dernier, const Copie& c, int ideb)
{
    const double origine[3] = {0, 0, 0};
    for (int n = premier; n <= dernier; n++) {
        if (!lit_tam(n))
            return;
        double v[9];
        l_fcatam(v);
        if (std::fabs(angle) > tolmC)
            rotat2d(origine, angle, 2, v);
        e_fcatam(v);
        int err = 0;
        for (int k = 12; k <= 13; k++) {
            double r = 0;
            l_rtam(k, &r, &err);
            e_rtam(k, r - c.debut + ideb, &err);
        }
        if (!ecrittam(n))
            return;
    }
}

}  // namespace

int hachure_tam(double angle, int nb_pas, const double* lpas, int ideb, int ifin, int* posdeb,
                int* posfin)
{
    *posdeb = *posfin = dernier_tam() + 1;
    if (nb_pas <= 0)
        return 0;
    // A pitch not above 0 would never reach the bottom of the region.
    for (int k = 0; k < nb_pas; k++)
        if (!(lpas[k] > 0))
            return TAM_VALEUR_NULLE;
    const int couleur = l_colortam(ideb), couche = l_couchetam(ideb);
    Croisements cr;
    if (!cr.alloue(CROISEMENTS_INITIAUX)) {
        cr.libere();
        return TAM_TABLE_CROISEMENTS;
    }
    Copie c;
    int err = copie_tournee(angle, ideb, ifin, couche, couleur, &c);
    // Each line strictly inside the box meets the region: more lines than free entries can
    // only fill the table, so they are refused before any is drawn.
    const long place = long(MAXTAM) - 1 - dernier_tam();
    if (err == 0 && c.fin >= c.debut && lignes_prevues(c, nb_pas, lpas, place) > place)
        err = TAM_PLEIN;
    int premier = -1, dernier = -1;
    double ht = c.ymax - lpas[0];
    for (int n = 0; err == 0 && c.fin >= c.debut && ht > c.ymin; n++) {
        if (!croise_ligne(ht, c, &cr))
            err = TAM_TABLE_CROISEMENTS;
        else
            err = apparie(cr, c, couche, couleur, &premier, &dernier);
        ht -= lpas[n + 1 < nb_pas ? n + 1 : nb_pas - 1];
    }
    if (premier >= 0)
        retourne_hachures(angle, premier, dernier, c, ideb);
    if (err == 0) {
        *posdeb = c.fin + 1;
        *posfin = premier >= 0 ? dernier : c.fin + 1;
    }
    cr.libere();
    return err;
}
