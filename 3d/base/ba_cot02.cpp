// Dimension elements: their history, the reading of their references, their built drawing and
// their re-execution from the history.
#include "ba_cot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "ap_cmd.h"
#include "ba_dra.h"
#include "ba_mon.h"
#include "ba_str.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_cotang.h"
#include "ge_cotaxe.h"
#include "ge_cotdia.h"
#include "ge_cotlin.h"
#include "ge_int.h"
#include "ge_cotpro.h"
#include "ge_pts.h"
#include "io_fer.h"

namespace {

// Fields of the built drawing in the special sub-record.
enum { SPE_BIT, SPE_SEG, SPE_ARC, SPE_PNT, SPE_REEL, SPE_CH80, SPE_CH20, SPE_NB };
// Byte sizes of the fixed fields: 7 bytes, 3 doubles, one text of 80 and two texts of 20. freeC is
// given the size of the block, so allocation and release must both use these constants.
constexpr unsigned TAILLE_BIT = 7, TAILLE_REEL = 3 * sizeof(double), TAILLE_CH80 = 80, TAILLE_CH20 = 2 * 20;
// Sizes per item of the variable tables: a segment is two plane points (4 doubles), an arc three
// plane points (6 doubles), a point one pair.
constexpr unsigned TAILLE_SEG = 4 * sizeof(double), TAILLE_ARC = 6 * sizeof(double), TAILLE_PNT = 2 * sizeof(double);
// Validity mode of the point services: the referenced element must not be deleted.
constexpr int MODE_REF = 0;

// Both limits are included; the history writer uses this to keep stored counts within what
// COTATION can hold.
int borne(int n, int bas, int haut)
{
    return n < bas ? bas : n > haut ? haut : n;
}

// Reference e from its code and triplet, completed in the dimension's plane.
int reference(int kind, ELT_COTATION* e, int typdef, const TRIPLET& t, int plan_cote)
{
    // The code and the triplet must be in place before lire_elt_cotation, which reads both from e.
    // The sign of p0 is dropped because the element number is its absolute value.
    e->typdef = typdef;
    e->trip = t;
    e->nplan = l_plan(std::abs(t.p0));
    return lire_elt_cotation(kind, e, plan_cote);
}

// Decodes the two digits of the definition code into the reference codes. With typdef 7934, h is
// 34: e1 is read with code 3 from t0 and e2 with code 4 from t1.
int references_lin(const COTATION* c, ELT_COTATION* e1, ELT_COTATION* e2, ELT_COTATION* e3)
{
    const int h = c->typdef - 7900;
    if (int r = reference(20, e1, h / 10, c->t0, c->nplan))
        return r;
    if (int r = reference(20, e2, h - 10 * (h / 10), c->t1, c->nplan))
        return r;
    // The third reference gives the direction and has code 3 in both cases, whether it is read
    // from t2 or filled in by hand below.
    e3->typdef = 3;
    if (c->nb_triplets == 3)
        return reference(20, e3, 3, c->t2, c->nplan);
    // No third reference: the direction is the x axis for a horizontal or vertical dimension.
    e3->nplan = c->nplan;
    // With no element behind it, e3 gets an initialised triplet and zeroed coordinates. For
    // specific types 1 and 2 the second point is then set to (1, 0), so the direction runs from
    // the origin along x; for other types it stays null.
    init_triplet(&e3->trip);
    memset(e3->fca, 0, sizeof e3->fca);
    memset(e3->fcaproj, 0, sizeof e3->fcaproj);
    if (c->type_cote_specif == 1 || c->type_cote_specif == 2)
        e3->fcaproj[3] = 1;
    return 0;
}

// The diameter case does not pass through lire_elt_cotation, which refuses type 21. The
// characteristics go into fca, not fcaproj, and a count below 1 becomes error 71.
int references_diam(const COTATION* c, ELT_COTATION* e1)
{
    const int p0 = std::abs(c->t0.p0);
    e1->typdef = l_type(p0);
    e1->nplan = l_plan(p0);
    e1->trip = c->t0;
    return carac_1elt(MODE_REF, c->nplan, p0, c->t0.m0, e1->fca) < 1 ? 71 : 0;
}

// Two or three references, told apart by the number of digits after 8000. 8035 gives h = 35, so e1
// has code 3 and e3 code 5; 8345 gives h = 345, so e1, e2 and e3 have codes 3, 4 and 5.
int references_angle(const COTATION* c, ELT_COTATION* e1, ELT_COTATION* e2, ELT_COTATION* e3)
{
    const int h = c->typdef - 8000;
    if (h / 100 < 1) {
        if (int r = reference(22, e1, h / 10, c->t0, c->nplan))
            return r;
        // With two references the middle one is marked absent by code 0, and the second triplet t1
        // goes to e3, not to e2.
        e2->typdef = 0;
        e2->nplan = 0;
        init_triplet(&e2->trip);
        return reference(22, e3, h - 10 * (h / 10), c->t1, c->nplan);
    }
    // For h = 345, a is 3 and b is 34 - 30 = 4; the last digit is 345 - 300 - 40 = 5.
    const int a = h / 100, b = h / 10 - 10 * a;
    if (int r = reference(22, e1, a, c->t0, c->nplan))
        return r;
    if (int r = reference(22, e2, b, c->t1, c->nplan))
        return r;
    return reference(22, e3, h - 100 * a - 10 * b, c->t2, c->nplan);
}

// Takes the array out of field k of element ind (it stays there; the caller frees or keeps it).
double* champ_reels(int ind, int k, int32_t* nb)
{
    int type = 0;
    void* v = nullptr;
    *nb = 0;
    // A field that is missing, empty or of another type gives null and a count of 0, so callers
    // need to test just the pointer.
    if (!l_tout_adrspe(1, k, &type, nb, &v, ind) || type != GLO_REEL8 || !v) {
        *nb = 0;
        return nullptr;
    }
    return static_cast<double*>(v);
}

// Null is accepted, which lets the callers release partly filled sets without tests of their own.
void libere(void* p, unsigned taille)
{
    if (p)
        freeC(p, taille);
}

// Plane points (x, y) of field k as 3D points (z 0), plus `extra` points at the origin.
bool points_3d(int ind, int k, int extra, double** t, int* nb)
{
    int32_t n = 0;
    const double* v = champ_reels(ind, k, &n);
    *t = nullptr;
    *nb = 0;
    if (!v || n / 2 == 0)
        return true;
    // An odd last double is ignored by the integer division. 24 doubles with extra = 1 give 13
    // points.
    const int np = n / 2 + extra;
    double* p = static_cast<double*>(mallocC(unsigned(np) * 3 * sizeof(double)));
    if (!p)
        return false;
    // The zeroing sets every z as well as the extra points, which the loop below does not touch.
    memset(p, 0, size_t(np) * 3 * sizeof(double));
    for (int i = 0; i < n / 2; i++) {
        p[3 * i] = v[2 * i];
        p[3 * i + 1] = v[2 * i + 1];
    }
    *t = p;
    *nb = np;
    return true;
}

}  // namespace

int ecrit_cote(int ajoutbdd, COTATION* cot, int* noelt)
{
    // In add mode a new element number is created and returned through noelt. Otherwise the old
    // history is deleted first, since ecrit_histo_cote creates it anew.
    if (ajoutbdd)
        *noelt = aj_bdd_elt();
    else if (*noelt > 0)
        sup_his(*noelt);
    if (*noelt <= 0 || !valid_elt(*noelt))
        return 6;
    return ecrit_histo_cote(cot, noelt);
}

// Writes the history in the layout that lit_histo_cote reads back by index: the order of the
// integers, bytes and doubles must be the same in both functions. Each group is allocated to its
// size before its values are written.
int ecrit_histo_cote(COTATION* cot, int* noelt)
{
    const int n = *noelt;
    if (!cre_his(n))
        return 6;
    all_ent_his(3, n);
    e_ent_his(0, cot->typdef, n);
    e_ent_his(1, cot->nofo_exec, n);
    e_ent_his(2, cot->nb_triplets, n);
    // The record has three triplets, so the number written is held to 0..3 whatever nb_triplets
    // says.
    const int nt = borne(cot->nb_triplets, 0, 3);
    const TRIPLET* t[3] = {&cot->t0, &cot->t1, &cot->t2};
    all_tri_his(nt, n);
    for (int i = 0; i < nt; i++)
        e_tri_his(i, *t[i], n);
    // The state is written when there is one; its presence alone tells the reader to set nb_etats
    // to 1.
    if (cot->nb_etats > 0) {
        if (!cre_eta_elt(n))
            return 6;
        e_eta_elt(e_struct_eta(&cot->etat), n);
    }
    // Up to two modifications are stored, and the reader finds their number again by trying both
    // indices.
    const int nm = borne(cot->nb_modif, 0, 2);
    all_mod_his(nm, n);
    if (nm > 0)
        e_mod_his(0, cot->mod0, n);
    if (nm > 1)
        e_mod_his(1, cot->mod1, n);
    // Ten settings are stored as one unsigned byte each, so values from 0 to 255 come back
    // unchanged. The order is that of the octets table in lit_histo_cote.
    const int32_t octets[10] = {cot->type_cote_specif, cot->type_cote_format, cot->flag_trait, cot->nb_car_ap,
                                cot->norme,            cot->flag_texte,       cot->justif,     cot->typfleche1,
                                cot->typfleche2,       cot->typcadre};
    all_bit_his(10, n);
    for (int i = 0; i < 10; i++)
        e_bit_his(i, static_cast<unsigned char>(octets[i] & 0xff), n);
    // dou[0] and dou[1] are stored in any case, dou[2] and dou[3] according to nb_double. They
    // stand at the end of the table so that the first 15 indices never move: nb_double = 3 writes
    // 16 values, the last being dou[2].
    const int nd = borne(cot->nb_double, 2, 4);
    const double reels[17] = {cot->offset_attache, cot->offset_ligne_cote, cot->offset_retrait, cot->tailfleche,
                              cot->dx,             cot->dy,                cot->hautc,          cot->ratiot,
                              cot->anglet,         cot->dou[0],            cot->dou[1],         cot->altitude,
                              cot->tl1,            cot->tl2,               cot->inclint,        cot->dou[2],
                              cot->dou[3]};
    all_dou_his(nd + 13, n);
    for (int i = 0; i < nd + 13; i++)
        e_dou_his(i, reels[i], n);
    // The record's texts stay as they are; the stored text is made of normalised copies.
    char prfx[80], nom[80], sufx[80], texte[80];
    // compose_text_cote trims, cuts and pads the buffers it is given, hence the copies; the final
    // zero ends a field that fills its 80 bytes.
    memcpy(prfx, cot->prfx, 80);
    memcpy(nom, cot->cotnom, 80);
    memcpy(sufx, cot->sufx, 80);
    prfx[79] = nom[79] = sufx[79] = 0;
    compose_text_cote(prfx, nom, sufx, texte);
    all_str_his(1, n);
    e_str_his(0, texte, n);
    char font[80];
    memcpy(font, cot->nom_font, 80);
    font[79] = 0;
    e_font(font, n);
    // The general type, plan, line style, layer, colour and the rest are attributes of the element
    // itself, not entries of the history; the reader gets them back with the matching l_
    // functions.
    e_type(cot->type_cote_general, n);
    e_plan(cot->nplan, n);
    e_trait(cot->trait, n);
    e_couche(cot->couche, n);
    e_color(cot->couleur, n);
    e_groupe(cot->groupe, n);
    e_ngda(cot->niveau, n);
    return 0;
}

// Fills the record and then the references it needs. A missing history gives 119; later errors are
// those of the references, and by then the record is already filled.
int lit_histo_cote(int ind, COTATION* cot, ELT_COTATION* e1, ELT_COTATION* e2, ELT_COTATION* e3)
{
    if (!tes_his(ind))
        return 119;
    int v = 0;
    // A value that cannot be read becomes 0, here and for the bytes and doubles below, so no field
    // keeps what the caller had in it.
    cot->typdef = l_ent_his(0, &v, ind) ? v : 0;
    cot->nofo_exec = l_ent_his(1, &v, ind) ? v : 0;
    cot->nb_triplets = l_ent_his(2, &v, ind) ? v : 0;
    // All the triplets are initialised before reading, so those beyond nb_triplets have a defined
    // content.
    init_triplet(&cot->t0);
    init_triplet(&cot->t1);
    init_triplet(&cot->t2);
    l_tri_his(0, &cot->t0, ind);
    if (cot->nb_triplets > 1)
        l_tri_his(1, &cot->t1, ind);
    if (cot->nb_triplets > 2)
        l_tri_his(2, &cot->t2, ind);
    cot->nb_etats = l_struct_eta_elt(&cot->etat, ind) == 1 ? 1 : 0;
    // The count is rebuilt from the entries really present and not stored as a number.
    cot->nb_modif = 0;
    cot->mod0 = cot->mod1 = 0;
    if (l_mod_his(0, &v, ind))
        cot->mod0 = v, cot->nb_modif++;
    if (l_mod_his(1, &v, ind))
        cot->mod1 = v, cot->nb_modif++;
    int32_t* octets[10] = {&cot->type_cote_specif, &cot->type_cote_format, &cot->flag_trait, &cot->nb_car_ap,
                           &cot->norme,            &cot->flag_texte,       &cot->justif,     &cot->typfleche1,
                           &cot->typfleche2,       &cot->typcadre};
    // The bytes are read as unsigned and widened, giving 0..255.
    for (int i = 0; i < 10; i++) {
        unsigned char b = 0;
        *octets[i] = l_bit_his(i, &b, ind) ? b : 0;
    }
    double* reels[15] = {&cot->offset_attache, &cot->offset_ligne_cote, &cot->offset_retrait, &cot->tailfleche,
                         &cot->dx,             &cot->dy,                &cot->hautc,          &cot->ratiot,
                         &cot->anglet,         &cot->dou[0],            &cot->dou[1],         &cot->altitude,
                         &cot->tl1,            &cot->tl2,               &cot->inclint};
    for (int i = 0; i < 15; i++) {
        double d = 0;
        *reels[i] = l_dou_his(i, &d, ind) ? d : 0;
    }
    // Counting starts at 2 for dou[0] and dou[1], already read among the first 15. With 16 stored
    // values, index 15 fills dou[2] and index 16 fails, which leaves nb_double at 3.
    cot->nb_double = 2;
    cot->dou[2] = cot->dou[3] = 0;
    for (int i = 0; i < 2; i++) {
        double d = 0;
        if (!l_dou_his(15 + i, &d, ind))
            break;
        cot->dou[2 + i] = d;
        cot->nb_double++;
    }
    // A stored text longer than the record's fields is cut, so that each part fits in 80.
    char texte[HIS_LONG_STR] = "";
    // If nothing is read the text stays empty and the three parts come out empty.
    l_str_his(0, texte, ind);
    texte[79] = 0;
    decompose_text_cote(texte, cot->prfx, cot->cotnom, cot->sufx);
    char font[LONG_NOM_MAX + 1] = "";
    l_font(font, ind);
    // The font name may be longer than the record's field, so it is cut to 79 characters and its
    // terminator.
    snprintf(cot->nom_font, sizeof cot->nom_font, "%.79s", font);
    cot->type_cote_general = l_type(ind);
    cot->nplan = l_plan(ind);
    cot->trait = l_trait(ind);
    cot->couche = l_couche(ind);
    // The history holds no separate colour for couleurt; it starts equal to the element's colour.
    cot->couleur = cot->couleurt = l_color(ind);
    cot->groupe = l_groupe(ind);
    cot->niveau = l_ngda(ind);
    // All three references are reset because several types fill just one or two of them.
    initialise_elt_cotation(e1);
    initialise_elt_cotation(e2);
    initialise_elt_cotation(e3);
    // The element's general type decides how typdef is decoded and which references are read. Type
    // 24 falls in the default case: it has no references to read.
    switch (cot->type_cote_general) {
    case 20:
        return references_lin(cot, e1, e2, e3);
    case 21:
        return references_diam(cot, e1);
    case 22:
        return references_angle(cot, e1, e2, e3);
    // The first reference always has code 3; the code of the second is the rest of typdef, so 8905
    // gives 5.
    case 23:
        if (int r = reference(23, e1, 3, cot->t0, cot->nplan))
            return r;
        return reference(23, e2, cot->typdef - 8900, cot->t1, cot->nplan);
    default:
        return 0;
    }
}

// The same reading as lit_histo_cote with the error reported: positive codes go to dispe, negative
// ones to xerreur. The code is returned unchanged so that the caller can stop.
int lit_param_cote(int indelt, COTATION* scot, ELT_COTATION* e1, ELT_COTATION* e2, ELT_COTATION* e3)
{
    const int r = lit_histo_cote(indelt, scot, e1, e2, e3);
    if (r > 0)
        dispe(r, 0, 0);
    else if (r < 0)
        xerreur(r);
    return r;
}

// Turns a reference into coordinates in the dimension's plane. The result is in fcaproj; fca is
// filled for code 4 and is zero for the other codes.
int lire_elt_cotation(int type_cote, ELT_COTATION* elt, int plan_cote)
{
    memset(elt->fca, 0, sizeof elt->fca);
    memset(elt->fcaproj, 0, sizeof elt->fcaproj);
    const int p0 = std::abs(elt->trip.p0), p1 = std::abs(elt->trip.p1);
    // The point services receive the addresses of these copies, so whatever they write there does
    // not reach the reference's triplet.
    int m0 = elt->trip.m0, m1 = elt->trip.m1;
    double* proj = elt->fcaproj;
    int r = 0;
    switch (elt->typdef) {
    case 2:
    case 6:
        r = point_extrem1elt(MODE_REF, plan_cote, p0, &m0, proj);
        break;
    case 3:
        r = carac_1elt(MODE_REF, plan_cote, p0, m0, proj) < 1 ? 71 : 0;
        break;
    // The full characteristics are kept in fca and the third group of three values, from index 6,
    // becomes the projected point.
    case 4:
        r = carac_1elt(MODE_REF, plan_cote, p0, m0, elt->fca) < 1 ? 71 : 0;
        memcpy(proj, elt->fca + 6, 3 * sizeof(double));
        break;
    // The intersection is the one case besides code 9 that needs the second element p1 of the
    // triplet.
    case 5:
        r = point_inter2elts(MODE_REF, plan_cote, p0, &m0, p1, &m1, proj);
        break;
    case 7:
        r = carac_1elt(MODE_REF, plan_cote, p0, m0, proj) < 1 ? 71 : 0;
        // A nonzero m0 chooses the second point: values 3 to 5 are copied over the first three.
        if (m0 != 0)
            memcpy(proj, proj + 3, 3 * sizeof(double));
        break;
    // The midpoint of one extremity on each of two elements: (0, 0) and (10, 4) give (5, 2). Both
    // points start at zero, so the average is defined even when a service fails and r is returned.
    case 9: {
        double a[3] = {}, b[3] = {};
        r = point_extrem1elt(MODE_REF, plan_cote, p0, &m0, a);
        if (r == 0)
            r = point_extrem1elt(MODE_REF, plan_cote, p1, &m1, b);
        for (int i = 0; i < 3; i++)
            proj[i] = (a[i] + b[i]) / 2;
        break;
    }
    default:
        return -30003;
    }
    if (r != 0)
        return r;
    // Type 20 accepts code 9, types 22 and 23 do not. The test comes after the reading, so an
    // error of the point services is returned in preference to -30003.
    if (type_cote == 20) {
        if (!int_in(elt->typdef, "2..7,9"))
            return -30003;
    } else if (type_cote == 22 || type_cote == 23) {
        if (!int_in(elt->typdef, "2..7"))
            return -30003;
    } else {
        return -30003;
    }
    // For an angle on an element of type 5, or an axis dimension on a code 3 reference, the
    // segment is replaced by what rend_seg_infini makes of its first point and its direction. An
    // intersection is a single point and has no direction, so code 5 is left out.
    if ((type_cote == 22 && l_type(p0) == 5 && elt->typdef != 5) || (type_cote == 23 && elt->typdef == 3))
        rend_seg_infini(proj[0], proj[1], proj[3] - proj[0], proj[4] - proj[1], proj);
    return 0;
}

// Prepares an empty drawing: the four fixed fields are allocated and zeroed, while segments, arcs
// and points start null with a count of 0. Returns 1 without leaving anything allocated.
int alloc_fca_cote(COTATION* cot)
{
    cot->tab_seg = cot->tab_arc = cot->tab_pnt = nullptr;
    cot->nb_seg = cot->nb_arc = cot->nb_pnt = 0;
    cot->tab_bit = static_cast<char*>(mallocC(TAILLE_BIT));
    cot->tab_reel = static_cast<double*>(mallocC(TAILLE_REEL));
    cot->tab_ch80 = static_cast<char*>(mallocC(TAILLE_CH80));
    cot->tab_ch20 = static_cast<char*>(mallocC(TAILLE_CH20));
    // All four allocations are tried before the test; desalloc_fca_cote skips the null ones.
    if (!cot->tab_bit || !cot->tab_reel || !cot->tab_ch80 || !cot->tab_ch20) {
        desalloc_fca_cote(cot);
        return 1;
    }
    memset(cot->tab_bit, 0, TAILLE_BIT);
    memset(cot->tab_reel, 0, TAILLE_REEL);
    memset(cot->tab_ch80, 0, TAILLE_CH80);
    memset(cot->tab_ch20, 0, TAILLE_CH20);
    return 0;
}

// The block sizes are computed from the counts, so nb_seg, nb_arc and nb_pnt must still match the
// tables when this is called. Pointers and counts are cleared afterwards, and a second call frees
// nothing.
int desalloc_fca_cote(COTATION* cot)
{
    libere(cot->tab_bit, TAILLE_BIT);
    libere(cot->tab_seg, unsigned(cot->nb_seg) * TAILLE_SEG);
    libere(cot->tab_arc, unsigned(cot->nb_arc) * TAILLE_ARC);
    libere(cot->tab_pnt, unsigned(cot->nb_pnt) * TAILLE_PNT);
    libere(cot->tab_reel, TAILLE_REEL);
    libere(cot->tab_ch80, TAILLE_CH80);
    libere(cot->tab_ch20, TAILLE_CH20);
    cot->tab_bit = cot->tab_ch80 = cot->tab_ch20 = nullptr;
    cot->tab_seg = cot->tab_arc = cot->tab_pnt = cot->tab_reel = nullptr;
    cot->nb_seg = cot->nb_arc = cot->nb_pnt = 0;
    return 0;
}

// Takes over the arrays: they are stored by address in the special sub-record, or freed here if
// that record cannot be created. In both cases the caller must not free them.
int ecrit_fca_cote(int ind, double* fca, unsigned char* tab_bit, int nb_seg, double* tab_seg, int nb_arc,
                   double* tab_arc, int nb_pnt, double* tab_pnt, double* tab_reel, CH80* tab_ch80, CH20* tab_ch20)
{
    // The former drawing is removed first, as the sub-record is created again with all its fields.
    sup_spe(ind);
    if (!cre_spe(SPE_NB, ind)) {
        libere(tab_bit, TAILLE_BIT);
        libere(tab_seg, unsigned(nb_seg) * TAILLE_SEG);
        libere(tab_arc, unsigned(nb_arc) * TAILLE_ARC);
        libere(tab_pnt, unsigned(nb_pnt) * TAILLE_PNT);
        libere(tab_reel, TAILLE_REEL);
        libere(tab_ch80, TAILLE_CH80);
        libere(tab_ch20, TAILLE_CH20);
        return 6;
    }
    // Lengths are counted in values, not in bytes: 3 segments are 12 doubles. An absent table is
    // written with length 0.
    e_tout_adrspe(1, SPE_BIT, GLO_OCTET, 7, tab_bit, ind);
    e_tout_adrspe(1, SPE_SEG, GLO_REEL8, tab_seg ? 4 * nb_seg : 0, tab_seg, ind);
    e_tout_adrspe(1, SPE_ARC, GLO_REEL8, tab_arc ? 6 * nb_arc : 0, tab_arc, ind);
    e_tout_adrspe(1, SPE_PNT, GLO_REEL8, tab_pnt ? 2 * nb_pnt : 0, tab_pnt, ind);
    e_tout_adrspe(1, SPE_REEL, GLO_REEL8, 3, tab_reel, ind);
    e_tout_adrspe(1, SPE_CH80, GLO_TXT80, 1, tab_ch80, ind);
    e_tout_adrspe(1, SPE_CH20, GLO_TXT20, 2, tab_ch20, ind);
    const int ecrit = e_tabfca(3, 2, fca, ind);
    e_exis(ind);
    traitebdddra(ind);
    return ecrit ? 0 : 6;
}

// Hands out the addresses held by the sub-record, without copying. They belong to the element and
// the caller must not free them.
int lit_fca_cote(int ind, double* fca, unsigned char** ent, int* nb_seg, double** seg, int* nb_arc, double** arc,
                 int* nb_pnt, double** pnt, double** reel, CH80** c80, CH20** c20)
{
    if (!tes_spe(ind) || max_spe(ind) < SPE_NB)
        return 1;
    const int types[SPE_NB] = {GLO_OCTET, GLO_REEL8, GLO_REEL8, GLO_REEL8, GLO_REEL8, GLO_TXT80, GLO_TXT20};
    // Smallest length of each field, in the order of the enum. The 0 entries are the segments,
    // arcs and points, which a drawing may lack; the others are required.
    const int32_t minimum[SPE_NB] = {7, 0, 0, 0, 3, 1, 2};
    int32_t n[SPE_NB] = {};
    void* v[SPE_NB] = {};
    for (int k = 0; k < SPE_NB; k++) {
        int type = 0;
        // A field of an unexpected type counts as absent, which is an error below if it is a
        // required one.
        if (!l_tout_adrspe(1, k, &type, &n[k], &v[k], ind) || type != types[k] || !v[k])
            n[k] = 0, v[k] = nullptr;
        if (minimum[k] > 0 && (!v[k] || n[k] < minimum[k]))
            return 1;
    }
    *ent = static_cast<unsigned char*>(v[SPE_BIT]);
    *seg = static_cast<double*>(v[SPE_SEG]);
    *nb_seg = n[SPE_SEG] / 4;
    *arc = static_cast<double*>(v[SPE_ARC]);
    *nb_arc = n[SPE_ARC] / 6;
    *pnt = static_cast<double*>(v[SPE_PNT]);
    *nb_pnt = n[SPE_PNT] / 2;
    *reel = static_cast<double*>(v[SPE_REEL]);
    *c80 = static_cast<CH80*>(v[SPE_CH80]);
    *c20 = static_cast<CH20*>(v[SPE_CH20]);
    // Room for two triples goes in and the number read comes out. With one triple read, fca[3] to
    // fca[5] are zeroed; if the reading fails, all six values are.
    int32_t k = 2;
    if (!l_tabfca(3, &k, fca, ind))
        k = 0;
    for (int i = 3 * k; i < 6; i++)
        fca[i] = 0;
    return 0;
}

// Gives the drawing as 3D points that can be transformed, to be stored again by ecrit_pnt_cote.
// The point array gets one more point at the origin, whose image afterwards shows the
// displacement.
int lit_pnt_cote(int ind, double** t1, int* nb1, double** t2, int* nb2, double** t3, int* nb3)
{
    *t1 = *t2 = *t3 = nullptr;
    *nb1 = *nb2 = *nb3 = 0;
    if (points_3d(ind, SPE_SEG, 0, t1, nb1) && points_3d(ind, SPE_ARC, 0, t2, nb2) &&
        points_3d(ind, SPE_PNT, 1, t3, nb3))
        return 0;
    // One array lacked memory: those already built are released and all the outputs return to null
    // and 0.
    double** t[3] = {t1, t2, t3};
    int* nb[3] = {nb1, nb2, nb3};
    for (int i = 0; i < 3; i++) {
        libere(*t[i], unsigned(*nb[i]) * 3 * sizeof(double));
        *t[i] = nullptr;
        *nb[i] = 0;
    }
    return 1;
}

// Stores transformed points back in the drawing. It consumes the arrays of lit_pnt_cote: they are
// freed and their pointers cleared whatever the result.
int ecrit_pnt_cote(int ind, double** t1, int* nb1, double** t2, int* nb2, double** t3, int* nb3)
{
    double** t[3] = {t1, t2, t3};
    int* nb[3] = {nb1, nb2, nb3};
    // Doubles kept of each array: whole segments, whole arcs, the points but the appended origin.
    const int32_t garde[3] = {(*nb1 / 2) * 4, (*nb2 / 3) * 6, *nb3 > 0 ? (*nb3 - 1) * 2 : 0};
    // All the new arrays are allocated before a single field is replaced, so a lack of memory
    // leaves the stored drawing as it was.
    double* neuf[3] = {};
    bool manque = false;
    for (int i = 0; i < 3; i++) {
        if (*nb[i] > 0 && garde[i] > 0) {
            neuf[i] = static_cast<double*>(mallocC(unsigned(garde[i]) * sizeof(double)));
            manque = manque || !neuf[i];
        }
    }
    if (!manque) {
        if (neuf[2]) {
            // Points 8 and, in a drawing of 12 points, 11 are directions: the origin's image is
            // taken off them.
            double* p = *t3;
            // A direction must not follow a displacement. Moved by (10, 5), the direction (1, 0)
            // becomes (11, 5); taking off the origin's image (10, 5) gives (1, 0) again, while a
            // rotation is kept.
            const double* o = p + 3 * (*nb3 - 1);
            for (int j : {8, 11})
                if ((j == 8 && *nb3 > 9) || (j == 11 && *nb3 == 13))
                    p[3 * j] -= o[0], p[3 * j + 1] -= o[1];
        }
        for (int i = 0; i < 3; i++) {
            if (!neuf[i])
                continue;
            // The drawing is plane, so z is dropped.
            for (int32_t j = 0; j < garde[i] / 2; j++) {
                neuf[i][2 * j] = (*t[i])[3 * j];
                neuf[i][2 * j + 1] = (*t[i])[3 * j + 1];
            }
            int32_t n = 0;
            // The old address is read before it is overwritten and freed after the new array is in
            // place; if the field refuses the new array, the old one stays. SPE_SEG + i relies on
            // segments, arcs and points following one another in the enum.
            double* ancien = champ_reels(ind, SPE_SEG + i, &n);
            if (!e_tout_adrspe(1, SPE_SEG + i, GLO_REEL8, garde[i], neuf[i], ind)) {
                libere(neuf[i], unsigned(garde[i]) * sizeof(double));
                continue;
            }
            libere(ancien, unsigned(n) * sizeof(double));
        }
    } else {
        for (int i = 0; i < 3; i++)
            libere(neuf[i], unsigned(garde[i]) * sizeof(double));
    }
    for (int i = 0; i < 3; i++) {
        libere(*t[i], unsigned(*nb[i]) * 3 * sizeof(double));
        *t[i] = nullptr;
        *nb[i] = 0;
    }
    return manque ? 1 : 0;
}

// Rebuilds the drawing of element ind from its history: read, allocate, construct, write. The
// first argument is not used; it keeps the signature shared by the exec_ functions.
int exec_cote(int, int ind)
{
    COTATION cot{};
    ELT_COTATION e1, e2, e3;
    // Nothing is allocated yet, so this return and the next have nothing to release.
    if (int r = lit_histo_cote(ind, &cot, &e1, &e2, &e3))
        return r;
    // Only dimension elements are rebuilt: another element's drawing is left alone.
    if (cot.type_cote_general < 20 || cot.type_cote_general > 24)
        return 71;
    int r = 0;
    // From here the arrays belong to cot. After a successful construction ecrit_fca_cote takes
    // them over, even if it fails; after a failed one they are released here.
    if (alloc_fca_cote(&cot) != 0) {
        r = 6;
    } else {
        switch (cot.type_cote_general) {
        case 20:
            r = construit_cote_lin(&cot, e1, e2, e3);
            break;
        case 21:
            r = construit_cote_diam_conge(&cot, e1);
            break;
        case 22:
            r = construit_cote_angle(&cot, e1, e2, e3);
            break;
        case 23:
            r = construit_cote_axe(&cot, e1, e2);
            break;
        // The range test above leaves type 24 alone for this case.
        default:
            r = construit_cote_pro(&cot);
            break;
        }
        if (r == 0)
            r = ecrit_fca_cote(ind, cot.fca, reinterpret_cast<unsigned char*>(cot.tab_bit), cot.nb_seg, cot.tab_seg,
                               cot.nb_arc, cot.tab_arc, cot.nb_pnt, cot.tab_pnt, cot.tab_reel,
                               reinterpret_cast<CH80*>(cot.tab_ch80), reinterpret_cast<CH20*>(cot.tab_ch20));
        else
            desalloc_fca_cote(&cot);
    }
    // A failed allocation, construction or writing ends with a_exis on the element, where a
    // completed writing has called e_exis.
    if (r != 0)
        a_exis(ind);
    return r;
}

// The five entry points do the same work: the construction is chosen by the type of the element,
// not by the function called.
int exec_cote_lin(int nofo, int fen) { return exec_cote(nofo, fen); }
int exec_cote_diam_conge(int nofo, int fen) { return exec_cote(nofo, fen); }
int exec_cote_angle(int nofo, int fen) { return exec_cote(nofo, fen); }
int exec_cote_axe(int nofo, int fen) { return exec_cote(nofo, fen); }
int exec_cote_pro(int nofo, int fen) { return exec_cote(nofo, fen); }
