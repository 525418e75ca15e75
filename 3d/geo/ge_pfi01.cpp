// Point files read into the temporary store and ordered into a short path; altitude points
// computed from a slope, a height or a ratio along a direction.
#include "ge_pfi.h"

#include "ba_cal.h"
#include "ba_ord.h"
#include "ba_str.h"
#include "bd_unx.h"
#include "bdd.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int NB_VAL = 4;  // x, y, z, depth

// "%lf%lf%lf%lf" in the C locale: up to four numbers separated by blanks; how many were read.
int lit_nombres(const char* s, double* v)
{
    int n = 0;
    const char* fin = s + strlen(s);
    while (n < NB_VAL) {
        while (s < fin && (*s == ' ' || *s == '\t'))
            s++;
        if (s < fin && *s == '+')
            s++;
        const auto r = std::from_chars(s, fin, v[n]);
        if (r.ec != std::errc())
            break;
        s = r.ptr;
        n++;
    }
    return n;
}

// One line of the file: the comment cut, blanks and tabs trimmed; appended when it holds two
// numbers at least.
void traite_ligne(char* ligne)
{
    if (char* d = strchr(ligne, '#'))
        *d = 0;
    char propre[TAILLE_LIGNE_TEXTE];
    str_trim_tab(propre, ligne);
    double v[NB_VAL] = {0, 0, 0, 0};
    if (lit_nombres(propre, v) >= 2)
        ba_ajout_tampon_bdd(NB_VAL, v);
}

// Plane direction from a to b, 0 when both differences are within tolmC.
double direction(const double* a, const double* b)
{
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    if (std::fabs(dx) <= tolmC && std::fabs(dy) <= tolmC)
        return 0;
    return angle(dx, dy);
}

}  // namespace

int traite_fic_points(const char* nom_fic, int typelec, int* compt)
{
    char nom[TAILLE_ADRESSE_FIC];
    char brut[TAILLE_ADRESSE_FIC];
    strncpy(brut, nom_fic ? nom_fic : "", sizeof brut - 1);
    brut[sizeof brut - 1] = 0;
    str_trim(nom, brut);
    *compt = 0;
    if (text_open("", nom, MODE_FIC_RP) != 0)
        return 13;
    // The reader stores at most LONG_LIGNE_TEXTE characters of a line and drops the rest.
    char ligne[TAILLE_LIGNE_TEXTE];
    for (;;) {
        const int fin_ligne = text_lec(ligne);
        if (fin_ligne || ligne[0])
            traite_ligne(ligne);
        if (!fin_ligne)
            break;
    }
    text_close();
    ba_lit_nb_tampon_bdd(compt);
    if (*compt <= 0)
        return 148;
    if (typelec != 1)
        tri_points(0, *compt);
    return 0;
}

int tri_points(int debut, int nbtotal)
{
    if (debut < 0 || nbtotal - debut < 2)
        return 0;
    const size_t n = size_t(nbtotal);
    std::vector<double> p(n * NB_VAL), sortie(n * NB_VAL);
    std::vector<bool> pris(n, false);
    for (size_t j = size_t(debut); j < n; j++)
        ba_lit_tampon_bdd(int(j), NB_VAL, &p[NB_VAL * j]);
    auto pt = [&](size_t j) { return &p[NB_VAL * j]; };
    size_t cour = size_t(debut);
    pris[cour] = true;
    double dir_prec = 0;
    for (size_t i = size_t(debut) + 1; i < n; i++) {
        size_t meilleur = n;
        double dmin = infiniC;
        for (size_t j = size_t(debut) + 1; j < n; j++) {
            if (pris[j])
                continue;
            const double* c = pt(cour);
            const double* q = pt(j);
            const double d = std::fabs(q[2] - c[2]) + std::hypot(q[0] - c[0], q[1] - c[1]);
            if (d >= dmin + tolC)
                continue;
            // Within tolC of the best: the direction nearer the previous step's wins.
            if (d > dmin - tolC && meilleur < n &&
                !(std::fabs(dir_prec - direction(c, q)) < std::fabs(dir_prec - direction(c, pt(meilleur)))))
                continue;
            meilleur = j;
            dmin = d;
        }
        dir_prec = direction(pt(cour), pt(meilleur));
        cour = meilleur;
        pris[cour] = true;
        memcpy(&sortie[NB_VAL * i], pt(cour), NB_VAL * sizeof(double));
    }
    for (size_t i = size_t(debut) + 1; i < n; i++)
        ba_ecrit_tampon_bdd(int(i), NB_VAL, &sortie[NB_VAL * i]);
    return 0;
}
