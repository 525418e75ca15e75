// Navigation in a contour set of the buffer table: the next and previous entry of a contour, the
// rank of an entry's contour, the plane distance of two points, and the orientation of islands.
#include "ba_tam.h"

#include "ba_cal.h"
#include "ba_tami.h"
#include "bd_olt.h"
#include "bd_tam.h"

#include <cmath>

namespace {

bool separateur(int n) { return l_typetam(n) == 0; }

// Position (1 inside, 0 on, -1 outside) against contour ideb .. ifin of a point just left of its
// first entry's middle; 2 when that entry cannot be loaded.
int cote_gauche_contour(int ideb, int ifin)
{
    int type = 0, sens = 0;
    double v[9];
    if (lit_caractam(ideb, &type, &sens, v) != 0)
        return 2;
    const int cote = type == 3 && !sens ? -1 : 1;
    const double d = 5 * tolC;
    int it = type;
    dec_elt(cote, d, d, &it, v);
    double pt[3] = {};
    pt_sur_elt(0, 2, type, v, pt);
    int position = -1;
    if (point_contour_tam(pt, ideb, ifin, &position) != 0)
        return 2;
    return position;
}

// Copies entries ideb .. ifin after the table, reversed or not, each keeping its kind and layer
// and taking colour couleur; *pos the index the next copy gets.
void copie_contour(int ideb, int ifin, bool inverse, int couleur, int* pos)
{
    for (int k = 0; k <= ifin - ideb; k++) {
        const int n = inverse ? ifin - k : ideb + k;
        if (!lit_tam(n))
            return;
        const int type = l_typetam(n);
        if (inverse)
            inverse_elt_tam(type);
        if (ajoute_copie_tam(type, l_couchetam(n), couleur, pos) != 0)
            return;
    }
}

}  // namespace

int elt_plus1(int idep, int ifin, int* ielts)
{
    int n = *ielts + 1;
    if (n <= ifin && !separateur(n)) {
        *ielts = n;
        return 0;
    }
    // Past the contour's last entry: back to its first.
    while (n > idep && !separateur(n - 1))
        n--;
    *ielts = n;
    return 0;
}

int elt_moins1(int idep, int ifin, int* ielts)
{
    int n = *ielts - 1;
    if (n >= idep && !separateur(n)) {
        *ielts = n;
        return 0;
    }
    // Before the contour's first entry: on to its last.
    while (n < ifin && !separateur(n + 1))
        n++;
    *ielts = n;
    return 0;
}

int num_contour(int idep, int, int ielt, int* pro)
{
    int nb = 0;
    for (int n = idep; n <= ielt; n++)
        if (separateur(n))
            nb++;
    *pro = nb;
    return 0;
}

double distpp(const double* pt1, const double* pt2)
{
    const double dx = pt1[0] - pt2[0], dy = pt1[1] - pt2[1];
    return std::sqrt(dx * dx + dy * dy);
}

int inverse_elt_tam(int type)
{
    if (type == 2) {
        double v[9];
        l_fcatam(v);
        inv_sens(v);
        e_fcatam(v);
    } else if (l_senstam()) {
        e_senshtam();
    } else {
        e_sensttam();
    }
    return 0;
}

int traite_inverse_tam(int ipro1, int ipro2, int* cote, int* isens1, int* isens2)
{
    *cote = 1;
    const int debut = dernier_tam() + 1;
    *isens1 = *isens2 = debut;
    const int couleur = l_colortam(ipro1);
    int pos = debut;
    bool premier = true;
    for (int i = ipro1; i <= ipro2;) {
        if (separateur(i)) {
            i++;
            continue;
        }
        int fin = i;
        while (fin < ipro2 && !separateur(fin + 1))
            fin++;
        const int position = cote_gauche_contour(i, fin);
        if (position == 2)
            break;
        if (premier) {
            *cote = position;
            *isens1 = pos;
        }
        // An island whose left side lies as the outer contour's does runs the same way.
        copie_contour(i, fin, !premier && position == *cote, couleur, &pos);
        premier = false;
        if (fin < ipro2 && lit_tam(fin + 1) && separateur(fin + 1))
            ajoute_copie_tam(0, l_couchetam(fin + 1), couleur, &pos);
        i = fin + 2;
    }
    if (pos > debut)
        *isens2 = pos - 1;
    return 0;
}
