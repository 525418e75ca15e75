// The element builder of the import: one record filled by setters and written as a new element,
// the finishing of texts and the four segments of a quadrilateral.
#include "dw_inp.h"

#include "ba_asc.h"
#include "ba_txt.h"
#include "bd_geo.h"
#include "bd_his.h"

#include <cstring>

// Setters fill the shared record dwentzor one value at a time, and CreateEntZor copies it into a
// newly added database element. Nothing empties the record after a write, so a value stays for the
// next element until a setter or InitEntZor changes it. Create4Segments counts on this: it sets
// only type, point count and points, and takes colour, layer and the rest from what its caller
// left. UpdateText works apart from the record, on an element that already exists.
DW_ENTZOR dwentzor;

void InitEntZor(void)
{
    std::memset(&dwentzor, 0, sizeof dwentzor);
    dwentzor.color = DW_COULEUR_DEFAUT;
    dwentzor.plan = 1;
}

void SetEntZorColor(int color) { dwentzor.color = color; }
void SetEntZorLtype(int ltype) { dwentzor.ltype = ltype; }
void SetEntZorLayer(int layer) { dwentzor.layer = layer; }
void SetEntZorPlan(int plan) { dwentzor.plan = plan; }
void SetEntZorType(int type) { dwentzor.type = type; }
void SetEntZorNbpt(int nbpt) { dwentzor.nbpt = nbpt; }

void SetEntZorFca(int nbpt, const double* pts)
{
    std::memset(dwentzor.fca, 0, sizeof dwentzor.fca);
    if (nbpt > 3)
        nbpt = 3;
    // nbpt only bounds this copy; the count written with the element is the one given to
    // SetEntZorNbpt.
    if (nbpt > 0 && pts)
        std::memcpy(dwentzor.fca, pts, size_t(nbpt) * 3 * sizeof(double));
}

void SetEntZorStr(const char* text)
{
    // "%%" and a letter: o and u switch overline and underline (nothing kept), d, p and c are
    // the degree, plus-minus and diameter signs of the modeller's code page.
    size_t n = 0;
    const size_t max = sizeof dwentzor.str - 1;
    for (const char* c = text ? text : ""; *c && n < max; c++) {
        if (c[0] != '%' || c[1] != '%') {
            dwentzor.str[n++] = *c;
            continue;
        }
        c += 2;
        // A text that ends in "%%" stops here, as going on would step past the terminator.
        // Otherwise the loop's increment skips the letter, so "45%%d" gives 4, 5 and char 176.
        if (!*c)
            break;
        switch (*c) {
        case 'o': case 'O': case 'u': case 'U':
            break;
        case 'd': case 'D':
            dwentzor.str[n++] = char(176);
            break;
        case 'p': case 'P':
            dwentzor.str[n++] = char(177);
            break;
        case 'c': case 'C':
            dwentzor.str[n++] = char(216);
            break;
        default:
            dwentzor.str[n++] = *c;
            break;
        }
    }
    dwentzor.str[n] = 0;
}

void SetEntZorFont(const char* font)
{
    const size_t n = font ? strnlen(font, sizeof dwentzor.font - 1) : 0;
    std::memcpy(dwentzor.font, font ? font : "", n);
    dwentzor.font[n] = 0;
}

int CreateEntZor(int* posbdd)
{
    const int n = aj_bdd_elt();
    *posbdd = n;
    if (n <= 0)
        return 6;
    e_color(dwentzor.color, n);
    e_trait(dwentzor.ltype, n);
    e_couche(dwentzor.layer, n);
    e_plan(dwentzor.plan, n);
    e_type(dwentzor.type, n);
    e_tabfca(3, dwentzor.nbpt, dwentzor.fca, n);
    if (dwentzor.str[0])
        e_snom(dwentzor.str, n);
    if (dwentzor.font[0])
        e_font(dwentzor.font, n);
    return 0;
}

namespace {

// The horizontal choice gives the base and the vertical one adds a multiple of three:
// justification 2 with vertalignment 3 gives 3 + 6 = 9. Justification 4 alone gives 5, the same as
// 1 with vertalignment 2.
int mode_attache(const adtdatastru* t)
{
    int mode = 1;
    switch (t->justification) {
    case 1: mode = 2; break;
    case 2: mode = 3; break;
    case 4: mode = 5; break;
    default: break;
    }
    if (t->vertalignment == 2)
        mode += 3;
    else if (t->vertalignment == 3)
        mode += 6;
    return mode;
}

}  // namespace

void UpdateText(int posbdd, double rotang, const adtdatastru* tdata)
{
    const int mode = mode_attache(tdata);
    double fca[12] = {};
    int32_t nb = 12;
    l_tabfca(1, &nb, fca, posbdd);
    char texte[LONG_NOM_MAX + 1] = "", font[LONG_NOM_MAX + 1] = "";
    l_snom(texte, posbdd);
    l_font(font, posbdd);
    // Saved first, because fca is handed to calcul_cadre below to receive the frame.
    const double altitude = fca[2];
    const double ratio = tdata->widthfactor * 0.8;
    const double longueur = calc_long_text(texte, tdata->height, ratio, font, 0);
    calcul_cadre(fca[0], fca[1], tdata->height, ratio, rotang, longueur, mode, fca);
    fca[9] = 0;
    fca[10] = tdata->oblique;
    e_tabfca(1, 12, fca, posbdd);
    traite_texte_v41_v42(posbdd, 26);
    // The element is tested again after the conversion, before its points are fetched and changed.
    if (!valid_elt(posbdd))
        return;
    int32_t np = 0;
    double* pts = nullptr;
    l_adrelt(3, &np, &pts, posbdd);
    for (int i = 0; i < 3 && i < np; i++)
        pts[3 * i + 2] = altitude;
    nb = 12;
    std::memset(fca, 0, sizeof fca);
    l_tabfca(1, &nb, fca, posbdd);
    fca[2] = fca[5] = fca[8] = altitude;
    // At least 9 values go back, so that the three heights just set are stored even when fewer
    // were read.
    e_tabfca(1, nb > 9 ? nb : 9, fca, posbdd);
}

int Create4Segments(const double* pts)
{
    SetEntZorType(2);
    SetEntZorNbpt(2);
    for (int i = 0; i < 4; i++) {
        double seg[6];
        std::memcpy(seg, pts + 3 * i, 3 * sizeof(double));
        // The modulo closes the outline: for i = 3 the second end is point 0.
        std::memcpy(seg + 3, pts + 3 * ((i + 1) % 4), 3 * sizeof(double));
        SetEntZorFca(2, seg);
        int pos = 0;
        if (CreateEntZor(&pos) != 0)
            return 6;
    }
    return 0;
}
