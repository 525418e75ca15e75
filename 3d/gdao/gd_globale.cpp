// The sheet model as a field block in the piece file's header: the document state, the
// databases, the window types with their zones and views, and the vocabulary store. The reader
// checks the whole block before it changes anything.
#include "gd_globale.h"

#include "gd_int.h"
#include "zvgda.h"

#include "ba_sta.h"
#include "ba_str.h"
#include "io_fer.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// Converts the sheet model to a tree of typed field blocks and back. The root has four fields in a
// fixed order: state, databases, window types, vocabulary; child blocks hang in GLO_GLOBALE
// fields. On writing, gd_cree_globale_gdao walks the model's lists, where the branche functions
// size a field and the affecte functions fill one block. On reading, gd_verifie_globale_gdao must
// accept the tree first, because the readers take values by position with hardly a test. Writer,
// checker and reader share field numbers and value order, so a change to one concerns the other
// two.
constexpr int LONG_TXT80 = 80, LONG_TXT256 = 256;

// Field c of g: nb values of that type, zeroed. False when memory runs out.
bool champ(GLOBALE* g, int c, int type, int32_t nb)
{
    g->typ[c] = static_cast<int16_t>(type);
    // The count stays 0 until the allocation succeeds, so a failed field never claims values it
    // has no memory for.
    g->nbe[c] = 0;
    if (!alloue_champs_globale(nb, type, &g->chp[c]))
        return false;
    g->nbe[c] = nb;
    // Child blocks are left as the allocator made them; plain values start at zero.
    if (nb > 0 && type != GLO_GLOBALE)
        memset(g->chp[c], 0, static_cast<size_t>(nb) * static_cast<size_t>(taille_globale(type)));
    return true;
}

// The cast relies on T matching the field's code: int16_t for GLO_INT2, int32_t for GLO_INT4,
// double for GLO_REEL8. Neither the type nor the index is tested here.
template <class T>
T* valeurs(const GLOBALE* g, int c)
{
    return reinterpret_cast<T*>(g->chp[c]);
}

GLOBALE* bloc(const GLOBALE* g, int c, int k) { return valeurs<GLOBALE>(g, c) + k; }

// A text into a slot of n bytes: at most n - 1 characters and the NUL.
void ecrit_texte(char* slot, int n, const tabchar& s)
{
    snprintf(slot, static_cast<size_t>(n), "%s", s.len >= 0 && s.str ? s.str : "");
}

// A slot's text, ended within the slot.
int longueur_slot(const char* slot, int n) { return static_cast<int>(strnlen(slot, static_cast<size_t>(n))); }

// Keeps the low 8 bits and reads them as signed: 200 becomes -56 and 256 becomes 0.
int8_t octet(int n) { return static_cast<int8_t>(static_cast<uint8_t>(n & 0xff)); }

// ---- Checking a block: every field that the reader takes is there with its code and enough
// values. A field is given as code and least count.

struct Champ {
    int type;
    int32_t min;
};

// The list describes the first fields of the block. Extra fields and extra values pass; a wrong
// code, a count below the minimum or a null array behind a positive count is refused. A minimum of
// 0 therefore accepts an empty list but still refuses a negative count.
bool forme(const GLOBALE* g, std::initializer_list<Champ> champs)
{
    if (!g || g->nbt < static_cast<int>(champs.size()) || (g->nbt > 0 && (!g->nbe || !g->typ || !g->chp)))
        return false;
    int c = 0;
    for (const Champ& f : champs) {
        if (g->typ[c] != f.type || g->nbe[c] < f.min || (g->nbe[c] > 0 && !g->chp[c]))
            return false;
        c++;
    }
    return true;
}

// Nested lists counted on 16 bits.
bool liste(const GLOBALE* g, int c, int32_t max) { return g->nbe[c] <= max; }

bool zone_ok(const GLOBALE* z)
{
    // Field 3 needs eight values although the writer stores nine, since gd_affecte_zab_globale
    // takes cf1 only when it is there. The 64 words of field 4 must cover the eight sets of
    // GD_NB_MOTS words that are copied out, so a GD_NB_MOTS above 8 would need a larger minimum.
    return forme(z, {{GLO_INT2, 1}, {GLO_OCTET, 12}, {GLO_INT4, 5}, {GLO_REEL8, 8}, {GLO_COUL, 64}, {GLO_REEL8, 12}});
}

// Child 0 of field 1 wraps the zone list and child 1 the view list. *pages is set on success
// alone, for the caller to compare between window types.
bool type_ok(const GLOBALE* t, int* pages)
{
    if (!forme(t, {{GLO_INT2, 1}, {GLO_GLOBALE, 2}}))
        return false;
    const GLOBALE* zab = bloc(t, 1, 0);
    const GLOBALE* fgx = bloc(t, 1, 1);
    if (!forme(zab, {{GLO_GLOBALE, 0}}) || !forme(fgx, {{GLO_GLOBALE, 1}}) || !liste(zab, 0, INT16_MAX) ||
        !liste(fgx, 0, INT16_MAX))
        return false;
    // Zones are laid page after page in view order: a whole number of pages.
    const int nb_zab = zab->nbe[0], nb_fgx = fgx->nbe[0];
    // nb_fgx is at least 1 after the check above, so the division is defined. With 4 views, 12
    // zones make 3 pages and 13 zones are refused.
    if (nb_zab % nb_fgx != 0)
        return false;
    for (int k = 0; k < nb_zab; k++)
        if (!zone_ok(bloc(zab, 0, k)))
            return false;
    for (int k = 0; k < nb_fgx; k++)
        if (!forme(bloc(fgx, 0, k), {{GLO_INT2, 4}}))
            return false;
    *pages = nb_zab / nb_fgx;
    return true;
}

// Walks field 3 down its five levels: type, version, key, page, answer. Each block passes forme
// and liste before its own list is entered, so the loops run on counts already tested. The limit
// of UINT16_MAX members applies at each level that holds a list.
bool voc_ok(const GLOBALE* g)
{
    if (!liste(g, 3, UINT16_MAX))
        return false;
    for (int t = 0; t < g->nbe[3]; t++) {
        const GLOBALE* gt = bloc(g, 3, t);
        if (!forme(gt, {{GLO_GLOBALE, 0}, {GLO_INT2, 1}}) || !liste(gt, 0, UINT16_MAX))
            return false;
        for (int v = 0; v < gt->nbe[0]; v++) {
            const GLOBALE* gv = bloc(gt, 0, v);
            if (!forme(gv, {{GLO_GLOBALE, 0}, {GLO_INT2, 1}}) || !liste(gv, 0, UINT16_MAX))
                return false;
            for (int c = 0; c < gv->nbe[0]; c++) {
                const GLOBALE* gc = bloc(gv, 0, c);
                if (!forme(gc, {{GLO_GLOBALE, 0}, {GLO_INT2, 4}, {GLO_INT4, 2}}) || !liste(gc, 0, UINT16_MAX))
                    return false;
                for (int p = 0; p < gc->nbe[0]; p++) {
                    const GLOBALE* gp = bloc(gc, 0, p);
                    if (!forme(gp, {{GLO_GLOBALE, 0}, {GLO_INT2, 1}}) || !liste(gp, 0, UINT16_MAX))
                        return false;
                    for (int r = 0; r < gp->nbe[0]; r++)
                        if (!forme(bloc(gp, 0, r), {{GLO_OCTET, 3}, {GLO_REEL8, 1}, {GLO_TXT256, 1}}))
                            return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

int gd_verifie_globale_gdao(const GLOBALE* g)
{
    if (!g)
        return 0;
    // A block without fields is a valid empty sheet, the form written when there are no databases.
    if (g->nbt == 0)
        return 1;
    if (!forme(g, {{GLO_GLOBALE, 1}, {GLO_GLOBALE, 0}, {GLO_GLOBALE, 0}, {GLO_GLOBALE, 0}}))
        return 0;
    if (!forme(bloc(g, 0, 0), {{GLO_OCTET, 1}, {GLO_INT4, 4}, {GLO_REEL8, 2}}))
        return 0;
    // Five shorts are enough here: the sixth, type_vue, is optional for the reader.
    for (int k = 0; k < g->nbe[1]; k++)
        if (!forme(bloc(g, 1, k), {{GLO_INT2, 5}, {GLO_TXT80, 2}, {GLO_OCTET, 1}}))
            return 0;
    if (g->nbe[2] > GD_NB_FEN_TYPE)
        return 0;
    // -1 means that no window type has been seen yet. The first one sets the page count and the
    // later ones must match it, so 3 pages followed by 2 refuses the whole block.
    int pages = -1;
    for (int k = 0; k < g->nbe[2]; k++) {
        int p = 0;
        if (!type_ok(bloc(g, 2, k), &p) || (pages >= 0 && p != pages))
            return 0;
        pages = p;
    }
    return voc_ok(g) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Writing.

int gd_affecte_globale_etat(GLOBALE* g)
{
    // The chain stops at the first failed allocation and frees nothing itself;
    // gd_cree_globale_gdao releases the whole tree. The other writers below follow the same rule.
    if (!alloue_stucture_globale(3, g) || !champ(g, 0, GLO_OCTET, 1) || !champ(g, 1, GLO_INT4, 4) ||
        !champ(g, 2, GLO_REEL8, 2))
        return 0;
    // The switch is stored on one byte, so a value above 255 would lose its upper bits.
    valeurs<uint8_t>(g, 0)[0] = static_cast<uint8_t>(bstate[BS_LIEN_BASES_ANNEXES] & 0xff);
    int32_t* e = valeurs<int32_t>(g, 1);
    e[0] = istate[IS_PAGE_DOCUMENT], e[1] = istate[IS_CHOIX_FORMAT_PAPIER], e[2] = istate[IS_ORIENTATION_PAPIER], e[3] = istate[IS_MODE_REMPLISSAGE];
    double* d = valeurs<double>(g, 2);
    d[0] = rstate[RS_HAUTEUR_PAPIER], d[1] = rstate[RS_LARGEUR_PAPIER];
    return 1;
}

int gd_branche_globale_etat(int no, GLOBALE* glo)
{
    return champ(glo, no, GLO_GLOBALE, 1) && gd_affecte_globale_etat(bloc(glo, no, 0)) ? 1 : 0;
}

int gd_affecte_globale_bdd(GD_SBDDGDAO* m, GLOBALE* g)
{
    if (!alloue_stucture_globale(3, g) || !champ(g, 0, GLO_INT2, 6) || !champ(g, 1, GLO_TXT80, 2) ||
        !champ(g, 2, GLO_OCTET, 1))
        return 0;
    int16_t* s = valeurs<int16_t>(g, 0);
    s[0] = m->ind_rep, s[1] = m->famille, s[2] = m->type_fic, s[3] = m->no_bdd, s[4] = m->nb_util,
    s[5] = m->type_vue;
    // The two slots lie end to end in one field, the address first. A text longer than 79
    // characters is cut to leave room for the NUL.
    ecrit_texte(g->chp[1], LONG_TXT80, m->adrs);
    ecrit_texte(g->chp[1] + LONG_TXT80, LONG_TXT80, m->nom_bdd);
    valeurs<uint8_t>(g, 2)[0] = m->flag_gdao;
    return 1;
}

int gd_branche_globale_bdd(int no, GLOBALE* glo)
{
    const int n = gd_nb_liste_bdd();
    if (!champ(glo, no, GLO_GLOBALE, n))
        return 0;
    // The field was sized from n, so the list must not change during the loop. One member that
    // cannot be fetched or written fails the whole sheet.
    for (int k = 0; k < n; k++) {
        GD_SBDDGDAO m;
        if (gd_get_membre_liste_bdd(k, &m) != 0 || !gd_affecte_globale_bdd(&m, bloc(glo, no, k)))
            return 0;
    }
    return 1;
}

int gd_affecte_globale_zab(GD_SZAB* m, GLOBALE* g)
{
    if (!alloue_stucture_globale(6, g) || !champ(g, 0, GLO_INT2, 1) || !champ(g, 1, GLO_OCTET, 12) ||
        !champ(g, 2, GLO_INT4, 5) || !champ(g, 3, GLO_REEL8, 9) || !champ(g, 4, GLO_COUL, 8 * GD_NB_MOTS) ||
        !champ(g, 5, GLO_REEL8, 12))
        return 0;
    const GD_ATT_FEN_GDAO& a = m->att_fen;
    valeurs<int16_t>(g, 0)[0] = m->ind_bdd;
    const uint8_t o[12] = {a.gl, a.gi, a.di, a.cl, a.ax, a.bc, a.bn, a.bp, a.ba, a.bt, a.bf, a.ima_cadre};
    memcpy(g->chp[1], o, sizeof o);
    const int32_t e[5] = {a.nc, a.nn, a.np, a.nt, a.tp};
    memcpy(g->chp[2], e, sizeof e);
    // cf1 comes ninth, after echelle, because the reader takes the first eight by position and
    // tests the count for this one.
    const double d[9] = {a.al, a.ec, a.cf0, a.xmin, a.xmax, a.ymin, a.ymax, a.echelle, a.cf1};
    memcpy(g->chp[3], d, sizeof d);
    uint32_t* b = valeurs<uint32_t>(g, 4);
    // The sets follow one another: set k starts at word k * GD_NB_MOTS. The reader goes through
    // them in the same order.
    for (const uint32_t* jeu : {a.cv, a.fc, a.cn, a.fn, a.tv, a.ft, a.pv, a.fp}) {
        memcpy(b, jeu, GD_NB_MOTS * sizeof(uint32_t));
        b += GD_NB_MOTS;
    }
    // The size copied is that of a.ma, which must not exceed the 12 doubles allocated for field 5.
    memcpy(g->chp[5], a.ma, sizeof a.ma);
    return 1;
}

int gd_branche_globale_zab(int no, GD_FEN_ZAB* liste, GLOBALE* glo)
{
    if (!champ(glo, no, GLO_GLOBALE, liste->nb_zab))
        return 0;
    // The members in list order, walked once.
    GD_SZAB* m = liste->zab;
    // nb_zab and the chain must agree: a chain that ends before the count is reached fails the
    // write, and members beyond the count are not stored.
    for (int k = 0; k < liste->nb_zab; k++, m = m->suiv)
        if (!m || !gd_affecte_globale_zab(m, bloc(glo, no, k)))
            return 0;
    return 1;
}

int gd_affecte_globale_fgx(GD_SFGX* m, GLOBALE* g)
{
    if (!alloue_stucture_globale(1, g) || !champ(g, 0, GLO_INT2, 4))
        return 0;
    int16_t* s = valeurs<int16_t>(g, 0);
    s[0] = m->no_zone, s[1] = m->ind_ref, s[2] = m->ind_cre, s[3] = m->ind_fen;
    return 1;
}

int gd_branche_globale_fgx(int no, GD_FEN_FGX* liste, GLOBALE* glo)
{
    if (!champ(glo, no, GLO_GLOBALE, liste->nb_fgx))
        return 0;
    GD_SFGX* m = liste->fgx;
    for (int k = 0; k < liste->nb_fgx; k++, m = m->suiv)
        if (!m || !gd_affecte_globale_fgx(m, bloc(glo, no, k)))
            return 0;
    return 1;
}

int gd_affecte_globale_fen(GD_FEN_TYP* m, GLOBALE* g)
{
    if (!alloue_stucture_globale(2, g) || !champ(g, 0, GLO_INT2, 1) || !champ(g, 1, GLO_GLOBALE, 2))
        return 0;
    valeurs<int16_t>(g, 0)[0] = m->type;
    // Each list sits in field 0 of its own one-field block, which is why both branche calls pass 0
    // as field number.
    GLOBALE* zab = bloc(g, 1, 0);
    GLOBALE* fgx = bloc(g, 1, 1);
    return alloue_stucture_globale(1, zab) && gd_branche_globale_zab(0, &m->fen_zab, zab) &&
                   alloue_stucture_globale(1, fgx) && gd_branche_globale_fgx(0, &m->fen_fgx, fgx)
               ? 1
               : 0;
}

int gd_branche_globale_fen(int no, GLOBALE* glo)
{
    const int n = gd_nb_liste_fen_type();
    if (!champ(glo, no, GLO_GLOBALE, n))
        return 0;
    for (int k = 0; k < n; k++) {
        GD_FEN_TYP m;
        if (gd_get_membre_liste_fen(k, &m) != 0 || !gd_affecte_globale_fen(&m, bloc(glo, no, k)))
            return 0;
    }
    return 1;
}

int gd_affecte_globale_voc_reponse(GD_REPONSE* r, GLOBALE* g)
{
    if (!alloue_stucture_globale(3, g) || !champ(g, 0, GLO_OCTET, 3) || !champ(g, 1, GLO_REEL8, 1) ||
        !champ(g, 2, GLO_TXT256, 1))
        return 0;
    int8_t* o = valeurs<int8_t>(g, 0);
    o[0] = r->no_zone, o[1] = r->type, o[2] = r->format;
    valeurs<double>(g, 1)[0] = r->val;
    ecrit_texte(g->chp[2], LONG_TXT256, r->msg);
    return 1;
}

int gd_branche_globale_voc_page(GD_LISTE_PAGE* p, GLOBALE* g)
{
    if (!alloue_stucture_globale(2, g) || !champ(g, 0, GLO_GLOBALE, p->max_reponse) || !champ(g, 1, GLO_INT2, 1))
        return 0;
    // Stored on 16 bits: page 40000 becomes -25536 here, and gd_branche_voc_page_globale turns it
    // back into 40000 through uint16_t.
    valeurs<int16_t>(g, 1)[0] = static_cast<int16_t>(p->no_page);
    for (int k = 0; k < p->max_reponse; k++) {
        GD_REPONSE r;
        if (gd_get_membre_liste_voc_reponse(p, k, &r) != 0 || !gd_affecte_globale_voc_reponse(&r, bloc(g, 0, k)))
            return 0;
    }
    return 1;
}

int gd_branche_globale_voc_clef(GD_CLEF* c, GLOBALE* g)
{
    if (!alloue_stucture_globale(3, g) || !champ(g, 0, GLO_GLOBALE, c->max_page) || !champ(g, 1, GLO_INT2, 4) ||
        !champ(g, 2, GLO_INT4, 2))
        return 0;
    int16_t* s = valeurs<int16_t>(g, 1);
    // no_ch is wrapped to 16 bits like the page number. qu_rep, cst and no_att are stored as
    // shorts and brought back to one byte by octet on reading.
    s[0] = static_cast<int16_t>(c->no_ch), s[1] = c->qu_rep, s[2] = c->cst, s[3] = c->no_att;
    int32_t* e = valeurs<int32_t>(g, 2);
    e[0] = c->type, e[1] = c->no_clef;
    for (int k = 0; k < c->max_page; k++) {
        GD_LISTE_PAGE p;
        if (gd_get_membre_liste_voc_page(c, k, &p) != 0 || !gd_branche_globale_voc_page(&p, bloc(g, 0, k)))
            return 0;
    }
    return 1;
}

int gd_branche_globale_voc_version(GD_LISTE_CLEF* v, GLOBALE* g)
{
    // Field 0 holds the children and field 1 the block's own number, a layout that the page, key,
    // version and type levels share.
    if (!alloue_stucture_globale(2, g) || !champ(g, 0, GLO_GLOBALE, v->max_clef) || !champ(g, 1, GLO_INT2, 1))
        return 0;
    valeurs<int16_t>(g, 1)[0] = v->no_ver;
    for (int k = 0; k < v->max_clef; k++) {
        GD_CLEF c;
        if (gd_get_membre_liste_voc_clef(v, k, &c) != 0 || !gd_branche_globale_voc_clef(&c, bloc(g, 0, k)))
            return 0;
    }
    return 1;
}

int gd_branche_globale_voc_type(GD_LISTE_VERSION* t, GLOBALE* g)
{
    if (!alloue_stucture_globale(2, g) || !champ(g, 0, GLO_GLOBALE, t->max_version) || !champ(g, 1, GLO_INT2, 1))
        return 0;
    valeurs<int16_t>(g, 1)[0] = t->no_type;
    for (int k = 0; k < t->max_version; k++) {
        GD_LISTE_CLEF v;
        if (gd_get_membre_liste_voc_version(t, k, &v) != 0 || !gd_branche_globale_voc_version(&v, bloc(g, 0, k)))
            return 0;
    }
    return 1;
}

// Sizes the field for the types; each type block then fills its own subtree, so a failure at any
// depth comes back up as 0.
int gd_branche_globale_voc(int no, GLOBALE* glo)
{
    const int n = gd_nb_liste_voc_type();
    if (!champ(glo, no, GLO_GLOBALE, n))
        return 0;
    for (int k = 0; k < n; k++) {
        GD_LISTE_VERSION t;
        if (gd_get_membre_liste_voc_type(k, &t) != 0 || !gd_branche_globale_voc_type(&t, bloc(glo, no, k)))
            return 0;
    }
    return 1;
}

int gd_cree_globale_gdao(GLOBALE* glo)
{
    // Without databases the sheet counts as empty, whatever the window and vocabulary lists hold,
    // and a block with no fields is stored.
    if (gd_nb_liste_bdd() == 0)
        return alloue_stucture_globale(0, glo);
    // The numbers 0 to 3 are the positions that the checker and gd_lit_globale_gdao expect.
    if (alloue_stucture_globale(4, glo) && gd_branche_globale_etat(0, glo) && gd_branche_globale_bdd(1, glo) &&
        gd_branche_globale_fen(2, glo) && gd_branche_globale_voc(3, glo))
        return 1;
    // No part of a sheet is stored.
    desalloue_stucture_globale(glo);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Reading, from a block that gd_verifie_globale_gdao accepted.

int gd_branche_etat_globale(int no, GLOBALE* glo)
{
    // The values are taken without a test: the check guarantees 1, 4 and 2 of them in the three
    // fields. Their order is that of gd_affecte_globale_etat.
    const GLOBALE* g = bloc(glo, no, 0);
    bstate[BS_LIEN_BASES_ANNEXES] = valeurs<uint8_t>(g, 0)[0];
    const int32_t* e = valeurs<int32_t>(g, 1);
    istate[IS_PAGE_DOCUMENT] = e[0], istate[IS_CHOIX_FORMAT_PAPIER] = e[1], istate[IS_ORIENTATION_PAPIER] = e[2], istate[IS_MODE_REMPLISSAGE] = e[3];
    const double* d = valeurs<double>(g, 2);
    rstate[RS_HAUTEUR_PAPIER] = d[0], rstate[RS_LARGEUR_PAPIER] = d[1];
    return 1;
}

int gd_affecte_bdd_globale(GLOBALE* g, GD_SBDDGDAO* m)
{
    gd_init_membre_liste_bdd(m);
    const int16_t* s = valeurs<int16_t>(g, 0);
    m->ind_rep = s[0], m->famille = s[1], m->type_fic = s[2], m->no_bdd = s[3], m->nb_util = s[4];
    // With only five shorts, type_vue keeps the value set by gd_init_membre_liste_bdd.
    if (g->nbe[0] >= 6)
        m->type_vue = s[5];
    const char* adrs = g->chp[1];
    const char* nom = g->chp[1] + LONG_TXT80;
    // The length is bounded by the slot, since a slot filled to its 80 bytes has no NUL. If either
    // string fails, both are released and the caller must not use the member.
    if (string_realloc(&m->adrs, adrs, longueur_slot(adrs, LONG_TXT80)) != 0 ||
        string_realloc(&m->nom_bdd, nom, longueur_slot(nom, LONG_TXT80)) != 0) {
        string_desalloc(&m->adrs);
        string_desalloc(&m->nom_bdd);
        return 0;
    }
    m->flag_gdao = valeurs<uint8_t>(g, 2)[0];
    return 1;
}

int gd_branche_bdd_globale(int no, GLOBALE* glo)
{
    // Starting at -1 makes an empty list give a count of 0 below; ind_rep values of 0, 2 and 5
    // give 6.
    int max_ind_rep = -1;
    // The uniqueness control is off while the stored entries are appended. The loop has no early
    // return, so the control is set again on each path.
    gd_unset_controle_unicite_bdd();
    for (int k = 0; k < glo->nbe[no]; k++) {
        GD_SBDDGDAO m;
        if (!gd_affecte_bdd_globale(bloc(glo, no, k), &m))
            continue;
        if (gd_append_membre_liste_bdd(&m) != 0) {
            // The list refused the member, so its strings are still owned here.
            string_desalloc(&m.adrs);
            string_desalloc(&m.nom_bdd);
            continue;
        }
        if (m.ind_rep > max_ind_rep)
            max_ind_rep = m.ind_rep;
    }
    gd_set_controle_unicite_bdd();
    gd_set_nb_reponse(max_ind_rep + 1);
    return 1;
}

// Starts from a default zone, so that what the block does not hold, such as an absent cf1, still
// has a defined value. The fields are then unpacked in the order of gd_affecte_globale_zab.
int gd_affecte_zab_globale(GLOBALE* g, GD_SZAB* m)
{
    // A zone at its defaults, made once.
    static const GD_SZAB defaut = [] {
        GD_SZAB z;
        gd_init_membre_liste_zab(&z);
        return z;
    }();
    *m = defaut;
    GD_ATT_FEN_GDAO& a = m->att_fen;
    m->ind_bdd = valeurs<int16_t>(g, 0)[0];
    const uint8_t* o = valeurs<uint8_t>(g, 1);
    // Same order as the array o of the writer. Adding a byte means changing both arrays and the
    // minimum in zone_ok.
    uint8_t* dest[12] = {&a.gl, &a.gi, &a.di, &a.cl, &a.ax, &a.bc, &a.bn, &a.bp, &a.ba, &a.bt, &a.bf, &a.ima_cadre};
    for (int k = 0; k < 12; k++)
        *dest[k] = o[k];
    const int32_t* e = valeurs<int32_t>(g, 2);
    a.nc = e[0], a.nn = e[1], a.np = e[2], a.nt = e[3], a.tp = e[4];
    const double* d = valeurs<double>(g, 3);
    a.al = d[0], a.ec = d[1], a.cf0 = d[2], a.xmin = d[3], a.xmax = d[4], a.ymin = d[5], a.ymax = d[6];
    a.echelle = d[7];
    if (g->nbe[3] >= 9)
        a.cf1 = d[8];
    const uint32_t* b = valeurs<uint32_t>(g, 4);
    for (uint32_t* jeu : {a.cv, a.fc, a.cn, a.fn, a.tv, a.ft, a.pv, a.fp}) {
        memcpy(jeu, b, GD_NB_MOTS * sizeof(uint32_t));
        b += GD_NB_MOTS;
    }
    memcpy(a.ma, g->chp[5], sizeof a.ma);
    return 1;
}

// Stops at the first zone refused instead of skipping it: zones are found by their rank, page
// after page, so a gap would shift those that follow.
int gd_branche_zab_globale(int no, GD_FEN_ZAB* liste, GLOBALE* glo)
{
    for (int k = 0; k < glo->nbe[no]; k++) {
        GD_SZAB m;
        gd_affecte_zab_globale(bloc(glo, no, k), &m);
        if (gd_append_membre_liste_zab(liste, &m) != 0)
            return 0;
    }
    return 1;
}

int gd_affecte_fgx_globale(GLOBALE* g, GD_SFGX* m)
{
    *m = GD_SFGX{};
    const int16_t* s = valeurs<int16_t>(g, 0);
    m->no_zone = s[0], m->ind_ref = s[1], m->ind_cre = s[2], m->ind_fen = s[3];
    // The block holds no link, so the member starts unchained.
    m->suiv = nullptr;
    return 1;
}

int gd_branche_fgx_globale(int no, GD_FEN_FGX* liste, GLOBALE* glo)
{
    for (int k = 0; k < glo->nbe[no]; k++) {
        GD_SFGX m;
        gd_affecte_fgx_globale(bloc(glo, no, k), &m);
        if (gd_append_membre_liste_fgx(liste, &m) != 0)
            return 0;
    }
    return 1;
}

int gd_affecte_fen_globale(GLOBALE* g, GD_FEN_TYP* m)
{
    gd_init_membre_liste_fen(m);
    m->type = valeurs<int16_t>(g, 0)[0];
    if (gd_branche_zab_globale(0, &m->fen_zab, bloc(g, 1, 0)) &&
        gd_branche_fgx_globale(0, &m->fen_fgx, bloc(g, 1, 1)))
        return 1;
    // Releases the zones and views already appended, so that the caller has nothing to free after
    // a 0.
    gd_desalloue_membre_liste_fen(m);
    return 0;
}

int gd_branche_fen_globale(int no, GLOBALE* glo)
{
    for (int k = 0; k < glo->nbe[no]; k++) {
        GD_FEN_TYP m;
        if (!gd_affecte_fen_globale(bloc(glo, no, k), &m))
            continue;
        // A window type refused by the list is released here; the loop then goes on with the next
        // one.
        if (gd_append_membre_liste_fen(&m) != 0)
            gd_desalloue_membre_liste_fen(&m);
    }
    return 1;
}

int gd_affecte_voc_reponse_globale(int no_type, int no_ver, GD_CLEF* c, int no_page, GLOBALE* g)
{
    const int8_t* o = valeurs<int8_t>(g, 0);
    char msg[LONG_TXT256];
    // The precision keeps the read inside the slot, which may have no NUL, and the buffer size
    // cuts a full slot to 255 characters.
    snprintf(msg, sizeof msg, "%.*s", longueur_slot(g->chp[2], LONG_TXT256), g->chp[2]);
    return gd_nouvelle_reponse(no_type, no_ver, c->no_ch, c->qu_rep, c->no_clef, no_page, o[0], o[1], o[2], msg,
                               valeurs<double>(g, 1)[0]);
}

int gd_branche_voc_page_globale(int no_type, int no_ver, GD_CLEF* c, GLOBALE* g)
{
    const int no_page = static_cast<uint16_t>(valeurs<int16_t>(g, 1)[0]);
    for (int k = 0; k < g->nbe[0]; k++)
        gd_affecte_voc_reponse_globale(no_type, no_ver, c, no_page, bloc(g, 0, k));
    return 1;
}

int gd_branche_voc_clef_globale(int no_type, int no_ver, GLOBALE* g)
{
    const int16_t* s = valeurs<int16_t>(g, 1);
    const int32_t* e = valeurs<int32_t>(g, 2);
    // A local key that only carries the key's identity down to the answers; the store itself is
    // filled by gd_nouvelle_clef and gd_nouvelle_reponse.
    GD_CLEF c{};
    c.no_ch = static_cast<uint16_t>(s[0]);
    c.qu_rep = octet(s[1]), c.cst = octet(s[2]), c.no_att = octet(s[3]);
    c.type = e[0], c.no_clef = e[1];
    // The key is created before its pages are read. When it is refused, its answers are skipped
    // with it.
    if (!gd_nouvelle_clef(no_type, no_ver, c.no_ch, c.qu_rep, c.cst, c.no_att, c.type, c.no_clef))
        return 0;
    for (int k = 0; k < g->nbe[0]; k++)
        gd_branche_voc_page_globale(no_type, no_ver, &c, bloc(g, 0, k));
    return 1;
}

int gd_branche_voc_version_globale(int no_type, GLOBALE* g)
{
    const int no_ver = valeurs<int16_t>(g, 1)[0];
    // The result is ignored, so a refused key costs its own answers and the next keys are still
    // read.
    for (int k = 0; k < g->nbe[0]; k++)
        gd_branche_voc_clef_globale(no_type, no_ver, bloc(g, 0, k));
    return 1;
}

int gd_branche_voc_type_globale(GLOBALE* g)
{
    // The type number, then the version number, travel down as arguments because each new key or
    // answer is created from its full path.
    const int no_type = valeurs<int16_t>(g, 1)[0];
    for (int k = 0; k < g->nbe[0]; k++)
        gd_branche_voc_version_globale(no_type, bloc(g, 0, k));
    return 1;
}

int gd_branche_voc_globale(int no, GLOBALE* glo)
{
    if (!glo || glo->nbt <= no || !voc_ok(glo))
        return 0;
    for (int k = 0; k < glo->nbe[no]; k++)
        gd_branche_voc_type_globale(bloc(glo, no, k));
    return 1;
}

int gd_lit_globale_gdao(GLOBALE* glo)
{
    // Nothing in the document has changed when this returns 0.
    if (!gd_verifie_globale_gdao(glo))
        return 0;
    if (glo->nbt == 0)
        return 1;
    // From here the document is modified. The results are not tested: the loops skip an entry that
    // fails, and the sheet is still reported as read.
    gd_branche_etat_globale(0, glo);
    gd_branche_bdd_globale(1, glo);
    gd_branche_fen_globale(2, glo);
    for (int k = 0; k < glo->nbe[3]; k++)
        gd_branche_voc_type_globale(bloc(glo, 3, k));
    return 1;
}

int gd_ecrit_gdao_globale(GLOBALE* glo) { return gd_cree_globale_gdao(glo); }

int gd_lit_gdao_globale(GLOBALE* glo)
{
    // A missing or empty block means a piece without a sheet and gives no message.
    if (!glo || glo->nbt < 1)
        return 1;
    // A damaged sheet is refused whole: the piece reads without it.
    if (!gd_lit_globale_gdao(glo))
        dispe(GD_ERR_GLOBALE, 9, 0);
    return 1;
}

int gd_gen_nom_rep(const char* nom_fic, char* nom_rep)
{
    const char* fin = strrchr(nom_fic, '/');
    // The dot is searched after the last slash, so a dot in a folder name is not taken for an
    // extension: "a.b/piece" gives "a.b/piece.REP" and "piece.x" gives "piece.REP".
    const char* point = strrchr(fin ? fin + 1 : nom_fic, '.');
    const int n = point ? static_cast<int>(point - nom_fic) : static_cast<int>(strlen(nom_fic));
    // 251 characters, the 4 of ".REP" and the NUL make the 256 bytes that nom_rep must offer.
    snprintf(nom_rep, 256, "%.*s.REP", n > 251 ? 251 : n, nom_fic);
    return 0;
}
