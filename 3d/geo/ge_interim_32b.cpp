// Interim geometry writers of the imports: each notes its call in the journal, makes a plain
// element of its kind and fails when ZV_ECHEC names it; listed in doc/interim.md.
#include "ge_interim_32b.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "ba_dem.h"
#include "ba_interim.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_olg.h"

namespace {

// Formats one journal line, printf style; text beyond 1023 characters is cut.
void note(const char* format, ...)
{
    char ligne[1024];
    va_list a;
    va_start(a, format);
    vsnprintf(ligne, sizeof ligne, format, a);
    va_end(a);
    journal_demarrage(ligne);
}

// Returns a string by value, so its c_str() stays valid until the end of the note call it is
// passed to.
std::string point(const double* p)
{
    char t[96];
    snprintf(t, sizeof t, "%.6g,%.6g,%.6g", p[0], p[1], p[2]);
    return t;
}

// A plain element of that type, layer, colour, style and plane with these coordinates.
int element(int type, int couche, int couleur, int trait, int plan, const double* fca)
{
    // A null fca gives nine zeros; otherwise nine doubles are read, so a shorter array must not be
    // passed.
    double v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (fca)
        memcpy(v, fca, sizeof v);
    // The coordinates and length are set before ajoute_elt; type, layer, colour, style and plane
    // follow because they need the number it returns.
    raz_elt();
    e_fca(v);
    int err = 0;
    e_long(1, plan, &err);
    const int n = ajoute_elt();
    if (n <= 0)
        return -1;
    e_type(type, n);
    e_couche(couche, n);
    e_color(couleur, n);
    e_trait(trait, n);
    e_plan(plan, n);
    return n;
}

int cree(const char* nom, int type, int couche, int couleur, int trait, int plan,
         const double* fca, int* sortie)
{
    // The scripted failure is tested first, so a 9 leaves no element behind, while 6 means none
    // could be added. *sortie is written only on success.
    if (interim_echec(nom))
        return 9;
    const int n = element(type, couche, couleur, trait, plan, fca);
    if (n <= 0)
        return 6;
    *sortie = n;
    return 0;
}

}  // namespace

int ecrit_specifiques_aretes_faces(double* coins, int elt)
{
    // Journals the first and eighth points of coins, so the array must hold at least 24 doubles.
    note("ecrit_specifiques_aretes_faces %d %s %s", elt, point(coins).c_str(),
         point(coins + 21).c_str());
    return interim_echec("ecrit_specifiques_aretes_faces") ? 9 : 0;
}

int ecrit_blocgeom(int, int typdef, int itype, int trait, int couche, int, int, int couleur,
                   int nplan, int balt, int icps_rhuis, TRIPLET tri0, TRIPLET tri1, double*,
                   double*, double angd, double decald, double decala, int just, double largeurd,
                   double, double hauteurd, double, double longueur, double*, int* elt)
{
    // Creation precedes the note so that the journal line can end with the result: the new
    // element's number, or the negated code, such as -9 for a scripted failure. *elt is read only
    // on success.
    const int r = cree("ecrit_blocgeom", 200, couche, couleur, trait, nplan, nullptr, elt);
    note("ecrit_blocgeom typdef=%d itype=%d couche=%d couleur=%d balt=%d icps=%d refs=%d,%d/%d,%d "
         "pt=%s angd=%.6g decald=%.6g decala=%.6g just=%d larg=%.6g haut=%.6g long=%.6g -> %d",
         typdef, itype, couche, couleur, balt, icps_rhuis, tri0.p0, tri0.m0, tri1.p0, tri1.m0,
         point(tri0.pt).c_str(), angd, decald, decala, just, largeurd, hauteurd, longueur,
         r ? -r : *elt);
    return r;
}

int determine_pt_sur_arete(int, int bloc, int modificateur, int cote, double*)
{
    // Only the call is recorded: the point argument is unnamed and left as the caller had it, even
    // though 0 is returned.
    note("determine_pt_sur_arete %d %d %d", bloc, modificateur, cote);
    return 0;
}
