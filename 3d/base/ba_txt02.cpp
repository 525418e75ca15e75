// Canonical text arrays: their allocation, their storage in the element, and the creation
// parameters of a text rebuilt from them.
#include "ba_txt.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_pts.h"

#include <cmath>
#include <cstring>

namespace {

// Field k of the special sub-record when it holds values of that type, with its count.
void* champ_spe(int k, int type, int32_t* nb, int n)
{
    int t = 0;
    void* v = nullptr;
    *nb = 0;
    // The field number is checked against the field count before the read. A miss at one of these
    // steps gives null with a zero count, so callers can test the count alone. The pointer leads
    // to the element's own storage and is not to be freed by the caller.
    if (!tes_spe(n) || max_spe(n) <= k || !l_tout_adrspe(1, k, &t, nb, &v, n) || t != type || !v) {
        *nb = 0;
        return nullptr;
    }
    return v;
}

// Everything that is not one of the two single-line types is handled as a block.
bool est_bloc(int type) { return type != TXT_SIMPLE && type != TXT_VOCAB; }

}  // namespace

// Sizes of the canonical arrays: a block has a fourth byte for the justification and a fourth
// point from which the line spacing is found. Arrays already in txt are not freed first.
int alloc_fca_texte(TXT* txt)
{
    const bool bloc = est_bloc(txt->type_texte);
    // The counts are set before the first allocation, so that after a failure desalloc_fca_texte
    // can free what was obtained, with the right sizes.
    txt->nb_bit = bloc ? 4 : 3;
    txt->nb_reel = 2;
    txt->nb_pnt = bloc ? 4 : 3;
    txt->tab_bit = static_cast<unsigned char*>(mallocC(static_cast<unsigned>(txt->nb_bit)));
    if (!txt->tab_bit)
        return 1;
    txt->tab_reel = static_cast<double*>(mallocC(static_cast<unsigned>(txt->nb_reel * sizeof(double))));
    if (!txt->tab_reel)
        return 1;
    txt->tab_pnt = static_cast<double*>(mallocC(static_cast<unsigned>(txt->nb_pnt * 3 * sizeof(double))));
    if (!txt->tab_pnt)
        return 1;
    return 0;
}

// Sizes are worked out again from the counts, which must not change between allocation and
// release. Pointers set to null by exec_texte, once the element has taken the arrays over, are
// skipped.
int desalloc_fca_texte(TXT* txt)
{
    if (txt->tab_bit)
        freeC(txt->tab_bit, static_cast<unsigned>(txt->nb_bit));
    if (txt->tab_reel)
        freeC(txt->tab_reel, static_cast<unsigned>(txt->nb_reel * sizeof(double)));
    if (txt->nb_pnt != 0 && txt->tab_pnt)
        freeC(txt->tab_pnt, static_cast<unsigned>(txt->nb_pnt * 3 * sizeof(double)));
    txt->tab_bit = nullptr;
    txt->tab_reel = nullptr;
    txt->tab_pnt = nullptr;
    txt->nb_bit = txt->nb_reel = txt->nb_pnt = 0;
    return 0;
}

// On success the element takes over the three arrays themselves and the caller must no longer free
// them. The result is 0 in both cases, so exec_texte reads the element back to learn whether they
// were taken.
int ecrit_fca_texte(int ind, double* fca, int nb_bit, unsigned char* tab_bit, int nb_reel, double* tab_reel,
                    int nb_pnt, double* tab_pnt)
{
    sup_spe(ind);
    // Without the new special record nothing below is stored, and the arrays still belong to the
    // caller.
    if (!cre_spe(2, ind))
        return 0;
    e_tout_adrspe(1, 0, GLO_OCTET, nb_bit, tab_bit, ind);
    e_tout_adrspe(1, 1, GLO_REEL8, nb_reel, tab_reel, ind);
    int32_t nb = 0;
    double* ancien = nullptr;
    l_adrelt(3, &nb, &ancien, ind);
    // The former points are released before being replaced, except when the caller passes the very
    // array the element already holds, which would otherwise be stored after being freed.
    if (ancien && nb > 0 && ancien != tab_pnt)
        freeC(ancien, static_cast<unsigned>(nb * 3 * sizeof(double)));
    e_adrelt(3, nb_pnt, tab_pnt, ind);
    e_tabfca(3, 3, fca, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

// The arrays are not copied: the pointers lead into the element, and a later ecrit_fca_texte on it
// makes them stale.
int lit_fca_texte(int ind, double* fca, int* nb_bit, unsigned char** tab_bit, int* nb_reel, double** tab_reel,
                  int* nb_pnt, double** tab_pnt)
{
    int32_t nb = 0;
    *tab_bit = static_cast<unsigned char*>(champ_spe(0, GLO_OCTET, &nb, ind));
    *nb_bit = nb;
    *tab_reel = static_cast<double*>(champ_spe(1, GLO_REEL8, &nb, ind));
    *nb_reel = nb;
    *tab_pnt = nullptr;
    // nb still holds the count of the reals; it is cleared so that this count cannot pass for a
    // number of points.
    nb = 0;
    l_adrelt(3, &nb, tab_pnt, ind);
    *nb_pnt = *tab_pnt ? nb : 0;
    int32_t k = 3;
    if (!l_tabfca(3, &k, fca, ind))
        k = 0;
    // Triplets that were not read are set to zero: with k at 2, fca[6] to fca[8] are cleared.
    for (int i = 3 * k; i < 9; i++)
        fca[i] = 0;
    return 0;
}

// An element without points leaves posx and posy as they were, and the result is 0 all the same;
// callers must preset both.
int recup_position_texte(int ind, double* posx, double* posy)
{
    double fca[9];
    int nb_bit = 0, nb_reel = 0, nb_pnt = 0;
    unsigned char* bits = nullptr;
    double *reels = nullptr, *pnt = nullptr;
    lit_fca_texte(ind, fca, &nb_bit, &bits, &nb_reel, &reels, &nb_pnt, &pnt);
    if (nb_pnt < 1)
        return 0;
    *posx = pnt[0];
    *posy = pnt[1];
    return 0;
}

// Works back from the stored points to the creation parameters. Every check and the allocation of
// the new text come before the first write to stxt, so a result of 1 leaves it unchanged. Its
// texte must be null or a block that can be freed.
int recup_param_texte(int ind, TXT* stxt)
{
    double fca[9];
    int nb_bit = 0, nb_reel = 0, nb_pnt = 0;
    unsigned char* bits = nullptr;
    double *reels = nullptr, *pnt = nullptr;
    lit_fca_texte(ind, fca, &nb_bit, &bits, &nb_reel, &reels, &nb_pnt, &pnt);
    const int type = l_type(ind);
    const bool bloc = est_bloc(type);
    if (nb_bit < (bloc ? 4 : 3) || nb_reel < 1 || nb_pnt < (bloc ? 4 : 3))
        return 1;
    const double *P0 = pnt, *P1 = pnt + 3, *P2 = pnt + 6;
    double u[3] = {P1[0] - P0[0], P1[1] - P0[1], P1[2] - P0[2]};
    const double lu = norme_2d(u);
    // A base line shorter than the tolerance gives no direction, a cell top on the base line no
    // height: the text is left as it was.
    if (lu <= tolmC)
        return 1;
    u[0] /= lu;
    u[1] /= lu;
    // With P0 (0,0), P1 (10,0) and P2 (2,3), u is (1,0) and v is (2,3): the height is 3, the
    // distance from P2 to the base line, and the ratio is 2 / 3, the advance along the base line
    // over the height.
    const double v[3] = {P2[0] - P0[0], P2[1] - P0[1], P2[2] - P0[2]};
    double w[3];
    const double hautc = vect_3d(u, v, w);
    // Written as a negation so that a height that is not a number is refused too.
    if (!(hautc > tolmC))
        return 1;
    char nom[LONG_NOM_MAX + 1] = "";
    l_snom(nom, ind);
    const size_t n = strlen(nom);
    char* texte = static_cast<char*>(mallocC(static_cast<unsigned>(n + 1)));
    if (!texte)
        return 1;
    memcpy(texte, nom, n + 1);

    stxt->type_texte = type;
    stxt->typdef = bloc ? TXT_TYPDEF_BLOC : TXT_TYPDEF_LIGNE;
    stxt->nofo_exec = TXT_NOFO_EXEC;
    stxt->trait = l_trait(ind);
    stxt->couleur = l_color(ind);
    stxt->groupe = l_groupe(ind);
    stxt->couche = l_couche(ind);
    stxt->niveau = l_ngda(ind);
    stxt->nplan = l_plan(ind);
    char font[LONG_NOM_MAX + 1] = "";
    l_font(font, ind);
    const size_t lf = strnlen(font, sizeof stxt->nom_font - 1);
    memcpy(stxt->nom_font, font, lf);
    stxt->nom_font[lf] = 0;
    stxt->hautc = hautc;
    stxt->ratiot = scal_2d(u, v) / hautc;
    stxt->anglet = angle(P1[0] - P0[0], P1[1] - P0[1]);
    stxt->mod_attache = bits[0];
    stxt->typ_cadre = bits[1];
    stxt->text_rempli = bits[2];
    stxt->inclint = reels[0];
    stxt->long_cadre = nb_reel > 1 ? reels[1] : 0;
    stxt->nb_triplet = 1;
    init_triplet(&stxt->t0);
    // The old text is released only now that its replacement is in hand.
    if (stxt->len_texte != 0 && stxt->texte)
        freeC(stxt->texte, static_cast<unsigned>(stxt->len_texte));
    stxt->texte = texte;
    stxt->len_texte = static_cast<int>(n + 1);
    if (!bloc) {
        const double L = calc_long_text(texte, hautc, stxt->ratiot, stxt->nom_font, 0);
        // P0 is the corner the text starts from; the attachment point is found by moving from it
        // by the text's length and height.
        determ_pt_attach(stxt->mod_attache, hautc, L, stxt->anglet, P0[0], P0[1], &stxt->t0.pt[0], &stxt->t0.pt[1]);
    } else {
        const double* P3 = pnt + 9;
        stxt->justif = bits[3];
        const double m[2] = {-u[1], u[0]};
        // Signed distance of P3 from the base line, positive on the side of the normal m. With a
        // height of 3, s at -4.5 gives a spacing of 1.5 and s at 4.5 gives -1.5: the sign tells on
        // which side the next line lies.
        const double s = m[0] * (P3[0] - P0[0]) + m[1] * (P3[1] - P0[1]);
        stxt->interligne = std::fabs(s) - hautc;
        if (s > 0)
            stxt->interligne = -stxt->interligne;
        double L = 0, H = 0;
        calc_long_text_bloc(texte, hautc, stxt->ratiot, stxt->nom_font, stxt->interligne, &L, &H);
        // The height used here is that of the whole block, not of one line.
        determ_pt_attach(stxt->mod_attache, H, L, stxt->anglet, P0[0], P0[1], &stxt->t0.pt[0], &stxt->t0.pt[1]);
    }
    stxt->t0.pt[2] = P0[2];
    stxt->altitude = P0[2];
    stxt->alt_forcee = 1;
    stxt->balt = 0;
    encode_modalt(0, 1, &stxt->balt);
    return 0;
}
