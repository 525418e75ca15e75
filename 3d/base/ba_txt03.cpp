// Text elements: their history record, its writing and reading, the attachment point of a
// text from its placing reference, and the re-execution that rebuilds the text's geometry.
#include "ba_txt.h"

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_int.h"
#include "ge_txt.h"
#include "ge_pts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Decides the layout of the history record: a block has one more real, the line spacing, and one
// more byte, the justification.
bool est_bloc(int type) { return type == TXT_BLOC; }

// Texts whose attachment point is being read through a chain of kind-7 references; a text met
// twice closes a loop.
std::vector<int> chaine_kind7;

// Keeps a text in the chain for the life of the object, so that each return path of recup_pos_text
// takes it off again. A copy would take it off twice, hence the deleted copies.
struct MaillonChaine {
    explicit MaillonChaine(int pt) { chaine_kind7.push_back(pt); }
    ~MaillonChaine() { chaine_kind7.pop_back(); }
    MaillonChaine(const MaillonChaine&) = delete;
    MaillonChaine& operator=(const MaillonChaine&) = delete;
};

// Writes the creation parameters in the slots where lit_histo_texte looks for them; the two must
// change together. On false, part of the record may already exist and the caller has to remove it.
bool historique_texte(TXT* t, int n)
{
    const bool bloc = est_bloc(t->type_texte);
    // The frame length takes a slot only when it is not zero: a line has 4 or 5 reals, a block 5
    // or 6.
    const int nb_dou = 4 + (bloc ? 1 : 0) + (t->long_cadre != 0 ? 1 : 0);
    const int nb_bit = bloc ? 4 : 3;
    if (!cre_his(n) || !all_ent_his(3, n) || !all_tri_his(1, n) || !all_mod_his(2, n) || !all_dou_his(nb_dou, n) ||
        !all_bit_his(nb_bit, n))
        return false;
    e_ent_his(0, t->typdef, n);
    e_ent_his(1, t->nofo_exec, n);
    e_ent_his(2, 1, n);
    e_tri_his(0, t->t0, n);
    e_mod_his(1, t->balt, n);
    e_dou_his(0, t->hautc, n);
    e_dou_his(1, t->ratiot, n);
    e_dou_his(2, t->anglet, n);
    e_dou_his(3, t->inclint, n);
    if (bloc)
        e_dou_his(4, t->interligne, n);
    // The last slot is 4 for a line and 5 for a block, the same indexes the reader uses.
    if (t->long_cadre != 0)
        e_dou_his(nb_dou - 1, t->long_cadre, n);
    e_bit_his(0, static_cast<unsigned char>(t->mod_attache & 0xff), n);
    e_bit_his(1, static_cast<unsigned char>(t->typ_cadre & 0xff), n);
    e_bit_his(2, static_cast<unsigned char>(t->text_rempli & 0xff), n);
    if (bloc)
        e_bit_his(3, static_cast<unsigned char>(t->justif & 0xff), n);
    return true;
}

// The characters of the text are stored as the name of the element; a missing text gives an empty
// name.
void attributs_texte(const TXT* t, int n)
{
    e_snom(t->len_texte > 0 && t->texte ? t->texte : "", n);
    e_trait(t->trait, n);
    e_color(t->couleur, n);
    e_groupe(t->groupe, n);
    e_couche(t->couche, n);
    e_ngda(t->niveau, n);
    e_plan(t->nplan, n);
    e_type(t->type_texte, n);
    e_font(t->nom_font, n);
}

// Drops the sign of a reference but leaves MAXELT_gen exactly as it is, since lit_histo_texte
// compares against it afterwards.
int ref_absolue(int p) { return p == MAXELT_gen ? p : std::abs(p); }

}  // namespace

// With ajoutbdd at 1 a new element is made and its number returned in *noelt, otherwise element
// *noelt is rewritten. Only the history and the attributes are written; the geometry comes from
// exec_texte.
int ecrit_texte(int ajoutbdd, TXT* txt, int* noelt)
{
    if (ajoutbdd == 1) {
        *noelt = aj_bdd_elt();
        if (*noelt < 1)
            return 6;
        if (!historique_texte(txt, *noelt)) {
            // An element without its history must not remain, so it is removed and the caller gets
            // -1 as its number.
            sup_bdd_elt(*noelt);
            *noelt = -1;
            return 6;
        }
    } else {
        // An element that is not there is refused before anything is changed.
        if (*noelt < 1 || !valid_elt(*noelt))
            return 6;
        sup_his(*noelt);
        if (!historique_texte(txt, *noelt)) {
            // Removes the half-made record. The old history is already gone, so after this failure
            // the element has none, while its attributes are unchanged.
            sup_his(*noelt);
            return 6;
        }
    }
    attributs_texte(txt, *noelt);
    return 0;
}

// Turns a placing reference into the point elt->ptproj according to its kind, typdef. 0 means
// done, another value is the error code passed up to exec_texte.
int lire_elt_texte(ELT_TEXTE* elt, int plan_texte)
{
    TRIPLET& t = elt->trip;
    double pts[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    switch (elt->typdef) {
    case 0:
        memcpy(elt->ptproj, t.pt, 3 * sizeof(double));
        return 0;
    case 1: {
        // Polar placing, with the angle in degrees: a radius of 10 at 90 gives (0, 10). The
        // altitude is taken as it is.
        const double r = t.pt[0], a = t.pt[1] * piC / 180;
        elt->ptproj[0] = r * std::cos(a);
        elt->ptproj[1] = r * std::sin(a);
        elt->ptproj[2] = t.pt[2];
        return 0;
    }
    case 2:
        if (carac_1elt(1, plan_texte, t.p0, t.m0, pts))
            memcpy(elt->ptproj, pts, 3 * sizeof(double));
        return 0;
    case 4:
        if (!carac_1elt(1, plan_texte, t.p0, t.m0, pts))
            return 71;
        // The third point of the result is wanted here, where kind 2 takes the first.
        memcpy(elt->ptproj, pts + 6, 3 * sizeof(double));
        return 0;
    case 5: {
        // The function gets addresses, so copies are passed and the stored reference cannot be
        // altered.
        int m0 = t.m0, m1 = t.m1;
        return point_inter2elts(1, plan_texte, t.p0, &m0, t.p1, &m1, elt->ptproj);
    }
    case 6: {
        int m0 = t.m0;
        return point_extrem1elt(1, plan_texte, t.p0, &m0, elt->ptproj);
    }
    // Placing relative to another text. This calls recup_pos_text, which reads that text's history
    // and so may come back here for the next text of the chain.
    case 7: {
        int npl = -1;
        double p[3] = {0, 0, 0};
        if (recup_pos_text(1, t.p0, &npl, &p[0], &p[1]) != 1)
            return -30003;
        int err = 0;
        const int r = validite_projection(plan_texte, npl, &err);
        if (err)
            return err;
        if (r == 1)
            proj_3d(1, p);
        // The offset is added after the projection: a text found at (5, 2) with an offset of (1,
        // 0, 0) gives (6, 2, 0).
        for (int i = 0; i < 3; ++i)
            elt->ptproj[i] = p[i] + t.pt[i];
        return 0;
    }
    default:
        return -30003;
    }
}

// Fills txt from the history and e1 from its reference. The text block is allocated before the
// reference is resolved, so the caller must free it even when the result is not 0. Clear txt
// beforehand, as the return with 119 leaves its fields alone.
int lit_histo_texte(int ind, TXT* txt, ELT_TEXTE* e1)
{
    if (!tes_his(ind))
        return 119;
    l_ent_his(0, &txt->typdef, ind);
    l_ent_his(1, &txt->nofo_exec, ind);
    l_ent_his(2, &txt->nb_triplet, ind);
    // The type is needed first: it tells how the reals, the bytes and typdef are to be read.
    txt->type_texte = l_type(ind);
    const bool bloc = est_bloc(txt->type_texte);
    const int base = bloc ? TXT_TYPDEF_BLOC : TXT_TYPDEF_LIGNE;

    l_tri_his(0, &txt->t0, ind);
    txt->t0.p0 = ref_absolue(txt->t0.p0);
    txt->t0.p1 = ref_absolue(txt->t0.p1);

    txt->balt = 0;
    l_mod_his(1, &txt->balt, ind);
    // The zeros matter for the frame length, which historique_texte does not store when it is 0.
    double d[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        l_dou_his(i, &d[i], ind);
    txt->hautc = d[0];
    txt->ratiot = d[1];
    txt->anglet = d[2];
    txt->inclint = d[3];
    txt->interligne = bloc ? d[4] : 0;
    txt->long_cadre = bloc ? d[5] : d[4];
    unsigned char b[4] = {0, 0, 0, 0};
    for (int i = 0; i < (bloc ? 4 : 3); ++i)
        l_bit_his(i, &b[i], ind);
    txt->mod_attache = b[0];
    txt->typ_cadre = b[1];
    txt->text_rempli = b[2];
    txt->justif = bloc ? b[3] : 0;
    txt->alt_forcee = decode_modalt(0, txt->balt) ? 1 : 0;
    txt->altitude = txt->alt_forcee ? txt->t0.pt[2] : 0;

    // The caller's former block, if any, is not freed here.
    char nom[LONG_NOM_MAX + 1] = "";
    l_snom(nom, ind);
    const size_t n = strlen(nom);
    txt->texte = static_cast<char*>(mallocC(static_cast<unsigned>(n + 1)));
    if (!txt->texte) {
        txt->len_texte = 0;
        return 6;
    }
    memcpy(txt->texte, nom, n + 1);
    txt->len_texte = static_cast<int>(n + 1);
    txt->trait = l_trait(ind);
    txt->couleur = l_color(ind);
    txt->groupe = l_groupe(ind);
    txt->couche = l_couche(ind);
    txt->niveau = l_ngda(ind);
    txt->nplan = l_plan(ind);
    char font[LONG_NOM_MAX + 1] = "";
    l_font(font, ind);
    const size_t lf = strnlen(font, sizeof txt->nom_font - 1);
    memcpy(txt->nom_font, font, lf);
    txt->nom_font[lf] = 0;

    initialise_elt_texte(e1);
    // typdef is stored as a base plus the kind, with one base for lines and one for blocks; a line
    // with TXT_TYPDEF_LIGNE + 7 gives kind 7.
    e1->typdef = txt->typdef - base;
    // MAXELT_gen refers to no particular element, so the text's own plane is used instead of that
    // of the reference.
    e1->nplan = txt->t0.p0 == MAXELT_gen ? txt->nplan : l_plan(txt->t0.p0);
    e1->trip = txt->t0;
    const int r = lire_elt_texte(e1, txt->nplan);
    // A forced altitude wins over the one found through the reference, so it is set after the
    // point is computed.
    if (txt->alt_forcee) {
        e1->trip.pt[2] = txt->t0.pt[2];
        e1->ptproj[2] = txt->t0.pt[2];
    }
    return r;
}

// Gives 1 with the position, or 0 with the outputs untouched when the text cannot be read or
// closes a loop. If A is placed on B and B on A, the second meeting with the same text gives 0,
// and lire_elt_texte turns that into -30003 at each level.
int recup_pos_text(int, int pt, int* nplan, double* xtext, double* ytext)
{
    if (std::find(chaine_kind7.begin(), chaine_kind7.end(), pt) != chaine_kind7.end())
        return 0;
    MaillonChaine maillon(pt);
    TXT t{};
    ELT_TEXTE e;
    const int r = lit_histo_texte(pt, &t, &e);
    // Freed before r is tested, because a failed read may have allocated the text already.
    if (t.len_texte > 0 && t.texte)
        freeC(t.texte, static_cast<unsigned>(t.len_texte));
    if (r != 0)
        return 0;
    *xtext = e.ptproj[0];
    *ytext = e.ptproj[1];
    *nplan = e.nplan;
    return 1;
}

// Reads the history, builds the geometry in fresh arrays, then hands these to the element. If the
// reading or the allocation fails, the element's geometry is left as it was.
int exec_texte(int, int ind)
{
    // Starts cleared, so the releases at the end are correct whichever step failed.
    TXT txt{};
    ELT_TEXTE e1;
    int r = lit_histo_texte(ind, &txt, &e1);
    if (r == 0 && alloc_fca_texte(&txt) != 0)
        r = 6;
    else if (r == 0) {
        r = construit_texte(&txt, e1);
        if (r == 0) {
            ecrit_fca_texte(ind, txt.fca, txt.nb_bit, txt.tab_bit, txt.nb_reel, txt.tab_reel, txt.nb_pnt,
                            txt.tab_pnt);
            // The element keeps the arrays only when its special record could be made.
            double fca[9];
            int nb = 0, nr = 0, np = 0;
            unsigned char* bits = nullptr;
            double *reels = nullptr, *pnt = nullptr;
            // ecrit_fca_texte gives the same result whether or not it stored the arrays, so the
            // element is read back and its pointers compared with ours.
            lit_fca_texte(ind, fca, &nb, &bits, &nr, &reels, &np, &pnt);
            if (bits == txt.tab_bit && pnt == txt.tab_pnt) {
                // The element owns the arrays now; with the pointers cleared, desalloc_fca_texte
                // below does not free them.
                txt.tab_bit = nullptr, txt.tab_reel = nullptr, txt.tab_pnt = nullptr;
                txt.nb_bit = txt.nb_reel = txt.nb_pnt = 0;
            } else
                r = 6;
        }
        if (r != 0)
            a_exis(ind);
    }
    desalloc_fca_texte(&txt);
    if (txt.len_texte > 0 && txt.texte)
        freeC(txt.texte, static_cast<unsigned>(txt.len_texte));
    return r;
}
