// The chained lists of the sheet model (databases, views, zones) from one template, the
// window-type table, the window index table, and the searches over types, views, zones and pages.
#include "gd_listes.h"

#include "gd_int.h"

#include "ba_str.h"
#include "bd_loc.h"

#include <cstdio>
#include <cstring>

namespace {

// Operations shared by the chained lists: positions count from 0 in list order, members come
// from the tracked allocator and are freed with their record's size.
template <class T>
struct Chaine {
    // Walks ind links from the head: position 2 follows suiv twice. A negative position gives
    // null, and so does a position past the end, because the loop stops once the pointer runs out.
    static T* au(T* tete, int ind)
    {
        if (ind < 0)
            return nullptr;
        for (; tete && ind > 0; --ind)
            tete = tete->suiv;
        return tete;
    }
    static int compte(const T* tete)
    {
        int n = 0;
        for (; tete; tete = tete->suiv)
            n++;
        return n;
    }
    // Links a whole copy of rec after the last member; 1 when memory is short (nothing changed).
    static int ajoute(T*& tete, const T& rec)
    {
        // fin points at the link to fill rather than at a member, so an empty list, where that
        // link is the head itself, needs no separate case.
        T** fin = &tete;
        while (*fin)
            fin = &(*fin)->suiv;
        T* m = static_cast<T*>(mallocC(sizeof(T)));
        if (!m)
            return 1;
        *m = rec;
        // The source record may have been read out of a list and still carry that list's link;
        // clearing it here keeps the new member last. The member is hooked into the chain after
        // this, when it is complete.
        m->suiv = nullptr;
        *fin = m;
        return 0;
    }
    // Unlinks the member at ind; null when there is none.
    static T* detache(T*& tete, int ind)
    {
        // The detached member still belongs to the caller, who has to release it. Its own suiv is
        // left as it was, and the members after it move down one position.
        if (ind < 0)
            return nullptr;
        T** p = &tete;
        for (; *p && ind > 0; --ind)
            p = &(*p)->suiv;
        T* m = *p;
        if (m)
            *p = m->suiv;
        return m;
    }
    template <class F>
    static void libere(T*& tete, F desalloue)
    {
        // The head moves on before the member is released, since its link cannot be read
        // afterwards. The list ends with a null head.
        while (tete) {
            T* m = tete;
            tete = m->suiv;
            desalloue(m);
        }
    }
};

// Head of the sheet's database list. Zones refer to a member by its ind_rep number, not by its
// position, so deleting one member does not disturb references to the others.
GD_SBDDGDAO* liste_bdd = nullptr;
// Number that the next appended database receives while gd_controle is 1.
uint16_t ind_reponse = 0;
// At 1, gd_append_membre_liste_bdd numbers the members itself; at 0, it keeps the ind_rep already
// in the record.
uint8_t gd_controle = 1;

// Only entries 0 to nb_fen_type - 1 are in use, without gaps. Each owns its two chains: the views,
// and the zones stored page after page in the order of the views.
GD_FEN_TYP fen_type[GD_NB_FEN_TYPE];
int nb_fen_type = 0;

// Maps the ind_fen index kept in a view to a window number; 0 is given for an index outside the
// table.
int tab_ind_fen[GD_NB_IND_FEN];
int nb_fen = 0;

// Gives printf an empty string for a text that has a negative length or no buffer.
const char* texte(const tabchar& s) { return s.len >= 0 && s.str ? s.str : ""; }

}  // namespace

// Number of pages of a type with views (0 without).
int gd_pages_type(const GD_FEN_TYP& t) { return t.fen_fgx.nb_fgx > 0 ? t.fen_zab.nb_zab / t.fen_fgx.nb_fgx : 0; }

// The zone of view j of type at position ind_typ on page p; null when there is none.
GD_SZAB* gd_zone_page(int ind_typ, int page, int j)
{
    // Zones run page by page, so with 3 views, view 1 of page 2 is at 3 * (2 - 1) + 1 = 4. Pages
    // count from 1 and views from 0. ind_typ is not checked and must be a valid position in the
    // table.
    GD_FEN_TYP& t = fen_type[ind_typ];
    return Chaine<GD_SZAB>::au(t.fen_zab.zab, t.fen_fgx.nb_fgx * (page - 1) + j);
}

// Position of the window's view and its zone on that page; 1 when the type is absent, the sheet
// has fewer pages, or no view has the three values.
int gd_position_zone_page(int type_fen, int page, int no_zone, int ind_ref, int ind_cre, int* ind_typ, int* no_zab)
{
    *ind_typ = gd_fen_presente(type_fen);
    if (*ind_typ < 0)
        return 1;
    const GD_FEN_TYP& t = fen_type[*ind_typ];
    // The view count is tested first because a type without views has no pages to place a zone on.
    // Zones that do not fill a whole page are not counted: 7 zones for 3 views make 2 pages.
    if (t.fen_fgx.nb_fgx <= 0 || gd_pages_type(t) < page || page < 1)
        return 1;
    int no_fgx = 0;
    GD_SFGX v;
    if (gd_trouve_fen(*ind_typ, no_zone, ind_ref, ind_cre, &no_fgx, &v) != 0)
        return 1;
    *no_zab = t.fen_fgx.nb_fgx * (page - 1) + no_fgx;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Databases list.

int gd_init_membre_liste_bdd(GD_SBDDGDAO* m)
{
    // These defaults are also what the reading functions leave in the caller's record when no
    // member is found.
    m->ind_rep = 0;
    m->famille = -1;
    m->type_fic = -1;
    string_init(&m->adrs);
    string_init(&m->nom_bdd);
    m->no_bdd = 0;
    m->flag_gdao = 1;
    m->nb_util = 0;
    m->type_vue = 1;
    m->suiv = nullptr;
    return 0;
}

int gd_print_membre_liste_bdd(GD_SBDDGDAO* m)
{
    printf("GD_BDD_GDAO-----------------------------\n");
    printf("ind_rep    = %d\n", m->ind_rep);
    printf("famille    = %d\n", m->famille);
    printf("type_fic   = %d\n", m->type_fic);
    printf("adrs       = %s\n", texte(m->adrs));
    printf("nom_bdd    = %s\n", texte(m->nom_bdd));
    printf("no_bdd     = %d\n", m->no_bdd);
    printf("flag_gdao  = %d\n", m->flag_gdao);
    printf("nb_util    = %d\n", m->nb_util);
    printf("type_vue   = %d\n", m->type_vue);
    return 0;
}

// Appends a copy of the record, numbered from ind_reponse when gd_controle is 1. With the counter
// at 5, the new member gets 5, the caller's record is given 5 as well, and the counter goes to 6.
int gd_append_membre_liste_bdd(GD_SBDDGDAO* m)
{
    GD_SBDDGDAO copie = *m;
    if (gd_controle == 1)
        copie.ind_rep = static_cast<int16_t>(ind_reponse);
    if (Chaine<GD_SBDDGDAO>::ajoute(liste_bdd, copie) != 0)
        return 1;
    // The caller's record and the counter change only once the member is linked, so an append that
    // fails uses up no number.
    if (gd_controle == 1) {
        m->ind_rep = copie.ind_rep;
        ind_reponse = static_cast<uint16_t>(ind_reponse + 1);
    }
    return 0;
}

// A member owns its two strings, which must go before the record that holds them. The member must
// already be unlinked, as detache and libere see to.
int gd_desalloue_membre_liste_bdd(GD_SBDDGDAO* m)
{
    string_desalloc(&m->adrs);
    string_desalloc(&m->nom_bdd);
    freeC(m, sizeof *m);
    return 0;
}

int gd_delete_membre_liste_bdd(int ind)
{
    GD_SBDDGDAO* m = Chaine<GD_SBDDGDAO>::detache(liste_bdd, ind);
    if (!m)
        return 1;
    gd_desalloue_membre_liste_bdd(m);
    return 0;
}

// Reads by position in the list; gd_trouve_membre_liste_bdd reads by ind_rep. The two values
// differ as soon as a member has been deleted or numbering did not start at 0.
int gd_get_membre_liste_bdd(int ind, GD_SBDDGDAO* membre)
{
    gd_init_membre_liste_bdd(membre);
    const GD_SBDDGDAO* m = Chaine<GD_SBDDGDAO>::au(liste_bdd, ind);
    if (!m)
        return 1;
    *membre = *m;
    return 0;
}

long gd_taille_membre_liste_bdd(GD_SBDDGDAO* m)
{
    return static_cast<long>(sizeof *m) + gd_taille_string(&m->adrs) + gd_taille_string(&m->nom_bdd);
}

// Forgets the list without releasing anything, so existing members must be freed first, as
// gd_free_liste_bdd does. Numbering restarts at 0 and automatic numbering is switched back on.
int gd_init_liste_bdd(void)
{
    liste_bdd = nullptr;
    ind_reponse = 0;
    gd_controle = 1;
    return 0;
}

int gd_free_liste_bdd(void)
{
    Chaine<GD_SBDDGDAO>::libere(liste_bdd, gd_desalloue_membre_liste_bdd);
    return gd_init_liste_bdd();
}

int gd_print_liste_bdd(void)
{
    for (GD_SBDDGDAO* m = liste_bdd; m; m = m->suiv)
        gd_print_membre_liste_bdd(m);
    return 0;
}

long gd_taille_liste_bdd(void)
{
    long t = 0;
    for (GD_SBDDGDAO* m = liste_bdd; m; m = m->suiv)
        t += gd_taille_membre_liste_bdd(m);
    return t;
}

int gd_nb_liste_bdd(void) { return Chaine<GD_SBDDGDAO>::compte(liste_bdd); }

int gd_set_controle_unicite_bdd(void)
{
    gd_controle = 1;
    return 0;
}

// From here on, appended records keep their own ind_rep and the counter stands still. Nothing
// checks for duplicates, and a search by number stops at the first match.
int gd_unset_controle_unicite_bdd(void)
{
    gd_controle = 0;
    return 0;
}

// Sets the next number to hand out. It has to be above the numbers already in the list for
// automatic numbering to stay unique.
int gd_set_nb_reponse(int nb)
{
    ind_reponse = static_cast<uint16_t>(nb);
    return 0;
}

// Gives the ind_rep of the first database with this family and exactly this name, or -1. A null
// name, or a member without a name, matches nothing.
int gd_bdd_presente(int famille, const char* nom_def)
{
    for (const GD_SBDDGDAO* m = liste_bdd; m; m = m->suiv)
        if (m->famille == famille && m->nom_bdd.len >= 0 && m->nom_bdd.str && nom_def &&
            strcmp(m->nom_bdd.str, nom_def) == 0)
            return m->ind_rep;
    return -1;
}

// Several databases may share a family; the first in list order is the one returned.
int gd_bdd_famille_presente(int famille)
{
    for (const GD_SBDDGDAO* m = liste_bdd; m; m = m->suiv)
        if (m->famille == famille)
            return m->ind_rep;
    return -1;
}

namespace {
// Gives the live member rather than a copy, so the update functions below can write to it
// directly.
GD_SBDDGDAO* membre_numero(int ind_rep)
{
    for (GD_SBDDGDAO* m = liste_bdd; m; m = m->suiv)
        if (m->ind_rep == ind_rep)
            return m;
    return nullptr;
}
}  // namespace

// Returns the member's no_bdd and not a 0 or 1 status; -1 means that the number is unknown, and
// the record then holds the defaults.
int gd_trouve_membre_liste_bdd(int ind_rep, GD_SBDDGDAO* membre)
{
    gd_init_membre_liste_bdd(membre);
    const GD_SBDDGDAO* m = membre_numero(ind_rep);
    if (!m)
        return -1;
    *membre = *m;
    return m->no_bdd;
}

int gd_maj_no_bdd_liste_bdd(int ind_rep, int no_bdd)
{
    GD_SBDDGDAO* m = membre_numero(ind_rep);
    if (!m)
        return -1;
    m->no_bdd = static_cast<int16_t>(no_bdd);
    return 0;
}

// Lists the no_bdd of each member, whatever its nb_util, and without merging duplicates. The array
// needs room for gd_nb_liste_bdd() values, as no size is passed.
int gd_liste_bdds_utilisees(int* nb, int* tabbdd)
{
    *nb = 0;
    for (const GD_SBDDGDAO* m = liste_bdd; m; m = m->suiv)
        tabbdd[(*nb)++] = m->no_bdd;
    return 0;
}

// Operation 1 takes one use away and any other value adds one. A count already at 0 is left alone
// and gives 1; an unknown number gives -1.
int gd_maj_nb_util(int ope, int ind_rep)
{
    GD_SBDDGDAO* m = membre_numero(ind_rep);
    if (!m)
        return -1;
    if (ope == 1) {
        if (m->nb_util <= 0)
            return 1;
        m->nb_util--;
    } else {
        m->nb_util++;
    }
    return 0;
}

int gd_raz_nb_util(void)
{
    for (GD_SBDDGDAO* m = liste_bdd; m; m = m->suiv)
        m->nb_util = 0;
    return 0;
}

// A negative length counts as 0 bytes, so a string without content does not lower the total.
int gd_taille_string(tabchar* s) { return s->len > 0 ? s->len : 0; }

// ---------------------------------------------------------------------------------------------
// Views.

int gd_init_membre_liste_fgx(GD_SFGX* m)
{
    m->no_zone = m->ind_ref = m->ind_cre = m->ind_fen = 0;
    m->suiv = nullptr;
    return 0;
}

int gd_print_membre_liste_fgx(GD_SFGX* m)
{
    printf("GD_FGX----------------------------------\n");
    printf("no_zone    = %d\n", m->no_zone);
    printf("ind_ref    = %d\n", m->ind_ref);
    printf("ind_cre    = %d\n", m->ind_cre);
    printf("ind_fen    = %d\n", m->ind_fen);
    return 0;
}

// The count goes up only after the link succeeds. Page arithmetic divides by nb_fgx, so the count
// must match the chain exactly.
int gd_append_membre_liste_fgx(GD_FEN_FGX* liste, GD_SFGX* m)
{
    if (Chaine<GD_SFGX>::ajoute(liste->fgx, *m) != 0)
        return 1;
    liste->nb_fgx++;
    return 0;
}

int gd_desalloue_membre_liste_fgx(GD_SFGX* m)
{
    freeC(m, sizeof *m);
    return 0;
}

int gd_delete_membre_liste_fgx(GD_FEN_FGX* liste, int ind)
{
    GD_SFGX* m = Chaine<GD_SFGX>::detache(liste->fgx, ind);
    if (!m)
        return 1;
    gd_desalloue_membre_liste_fgx(m);
    liste->nb_fgx--;
    return 0;
}

int gd_get_membre_liste_fgx(GD_FEN_FGX* liste, int ind, GD_SFGX* membre)
{
    gd_init_membre_liste_fgx(membre);
    const GD_SFGX* m = Chaine<GD_SFGX>::au(liste->fgx, ind);
    if (!m)
        return 1;
    *membre = *m;
    return 0;
}

long gd_taille_membre_liste_fgx(GD_SFGX*) { return sizeof(GD_SFGX); }

// Empties the header only; members still linked must be released beforehand with
// gd_free_liste_fgx.
int gd_init_liste_fgx(GD_FEN_FGX* liste)
{
    liste->nb_fgx = 0;
    liste->fgx = nullptr;
    return 0;
}

int gd_free_liste_fgx(GD_FEN_FGX* liste)
{
    Chaine<GD_SFGX>::libere(liste->fgx, gd_desalloue_membre_liste_fgx);
    return gd_init_liste_fgx(liste);
}

int gd_print_liste_fgx(GD_FEN_FGX* liste)
{
    for (GD_SFGX* m = liste->fgx; m; m = m->suiv)
        gd_print_membre_liste_fgx(m);
    return 0;
}

long gd_taille_liste_fgx(GD_FEN_FGX* liste)
{
    long t = 0;
    for (GD_SFGX* m = liste->fgx; m; m = m->suiv)
        t += gd_taille_membre_liste_fgx(m) + static_cast<long>(sizeof(GD_FEN_FGX));
    return t;
}

// ---------------------------------------------------------------------------------------------
// Window index table.

int gd_init_tab_ind_fen(void)
{
    nb_fen = 0;
    for (int& s : tab_ind_fen)
        s = 0;
    return 0;
}

int gd_trouve_indfen_libre(int no_fen, int* ind_fen)
{
    // Indices are handed out in rising order: with nb_fen at 4, the window goes into entry 4 and
    // the count becomes 5.
    if (nb_fen < GD_NB_IND_FEN) {
        tab_ind_fen[nb_fen] = no_fen;
        *ind_fen = nb_fen++;
    }
    return 0;
}

// Changes the window behind an index already held by views, so the views themselves need no
// update. nb_fen does not move, and an index outside the table is ignored.
int gd_maj_indfen(int ind_fen, int no_fen)
{
    if (ind_fen >= 0 && ind_fen < GD_NB_IND_FEN)
        tab_ind_fen[ind_fen] = no_fen;
    return 0;
}

int gd_trouve_nofen_fgx_gdao(int ind_fen, int* no_fen)
{
    *no_fen = ind_fen >= 0 && ind_fen < GD_NB_IND_FEN ? tab_ind_fen[ind_fen] : 0;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Zones.

int gd_init_membre_liste_zab(GD_SZAB* m)
{
    // -1 means that no database is attached yet.
    m->ind_bdd = -1;
    gd_init_att_fen(&m->att_fen);
    m->suiv = nullptr;
    return 0;
}

int gd_print_membre_liste_zab(GD_SZAB* m)
{
    printf("GD_ZAB----------------------------------\n");
    printf("ind_bdd     = %d\n", m->ind_bdd);
    return gd_print_att_fen(&m->att_fen);
}

int gd_append_membre_liste_zab(GD_FEN_ZAB* liste, GD_SZAB* m)
{
    if (Chaine<GD_SZAB>::ajoute(liste->zab, *m) != 0)
        return 1;
    liste->nb_zab++;
    return 0;
}

int gd_desalloue_membre_liste_zab(GD_SZAB* m)
{
    freeC(m, sizeof *m);
    return 0;
}

// The result is the reverse of the other delete functions: 1 when a zone was removed, 0 when there
// was none at that position. gd_parcours_dern_page relies on this.
int gd_delete_membre_liste_zab(GD_FEN_ZAB* liste, int ind)
{
    GD_SZAB* m = Chaine<GD_SZAB>::detache(liste->zab, ind);
    if (!m)
        return 0;
    gd_desalloue_membre_liste_zab(m);
    liste->nb_zab--;
    return 1;
}

// An empty list gives 0 with the default record, whose ind_bdd is -1; a position outside a list
// that has members gives 1.
int gd_get_membre_liste_zab(GD_FEN_ZAB* liste, int ind, GD_SZAB* membre)
{
    gd_init_membre_liste_zab(membre);
    if (!liste->zab)
        return 0;
    const GD_SZAB* m = Chaine<GD_SZAB>::au(liste->zab, ind);
    if (!m)
        return 1;
    *membre = *m;
    return 0;
}

int gd_put_membre_liste_zab(GD_FEN_ZAB* liste, int ind, GD_SZAB* membre)
{
    if (!liste->zab)
        return 0;
    GD_SZAB* m = Chaine<GD_SZAB>::au(liste->zab, ind);
    if (!m)
        return 1;
    // The incoming record may carry an old link, so the member's own link is kept across the copy;
    // otherwise the rest of the chain could be lost.
    GD_SZAB* suiv = m->suiv;
    *m = *membre;
    m->suiv = suiv;
    return 0;
}

long gd_taille_membre_liste_zab(GD_SZAB*) { return sizeof(GD_SZAB); }

int gd_init_liste_zab(GD_FEN_ZAB* liste)
{
    liste->nb_zab = 0;
    liste->zab = nullptr;
    return 0;
}

int gd_free_liste_zab(GD_FEN_ZAB* liste)
{
    Chaine<GD_SZAB>::libere(liste->zab, gd_desalloue_membre_liste_zab);
    return gd_init_liste_zab(liste);
}

int gd_print_liste_zab(GD_FEN_ZAB* liste)
{
    for (GD_SZAB* m = liste->zab; m; m = m->suiv)
        gd_print_membre_liste_zab(m);
    return 0;
}

long gd_taille_liste_zab(GD_FEN_ZAB* liste)
{
    long t = 0;
    for (GD_SZAB* m = liste->zab; m; m = m->suiv)
        t += gd_taille_membre_liste_zab(m) + static_cast<long>(sizeof(GD_FEN_ZAB));
    return t;
}

// ---------------------------------------------------------------------------------------------
// Window-type table.

int gd_init_membre_liste_fen(GD_FEN_TYP* m)
{
    m->type = 0;
    gd_init_liste_zab(&m->fen_zab);
    gd_init_liste_fgx(&m->fen_fgx);
    return 0;
}

int gd_print_membre_liste_fen(GD_FEN_TYP* m)
{
    printf("========================================\n");
    printf("GD_FEN_TYP-----------------------------\n");
    printf("type       = %d\n", m->type);
    gd_print_liste_zab(&m->fen_zab);
    gd_print_liste_fgx(&m->fen_fgx);
    return 0;
}

// The table entry takes over the chains of the record passed in. The caller must not free them
// afterwards.
int gd_append_membre_liste_fen(GD_FEN_TYP* m)
{
    if (nb_fen_type >= GD_NB_FEN_TYPE)
        return 1;
    fen_type[nb_fen_type++] = *m;
    return 0;
}

int gd_desalloue_membre_liste_fen(GD_FEN_TYP* m)
{
    gd_free_liste_zab(&m->fen_zab);
    gd_free_liste_fgx(&m->fen_fgx);
    return 0;
}

int gd_delete_membre_liste_fen(int ind)
{
    if (ind < 0 || ind >= nb_fen_type)
        return 1;
    gd_desalloue_membre_liste_fen(&fen_type[ind]);
    // Closing the gap keeps the used entries contiguous, but every type after ind changes
    // position, so positions obtained earlier must be looked up again.
    for (int i = ind; i + 1 < nb_fen_type; i++)
        fen_type[i] = fen_type[i + 1];
    nb_fen_type--;
    // After the shift, the last entry still points at the chains that now belong to the entry
    // before it, or at chains already freed if it was the one deleted. It is therefore reset
    // without releasing anything.
    gd_init_membre_liste_fen(&fen_type[nb_fen_type]);
    return 0;
}

// The copy shares its view and zone chains with the table, so they must not be freed through it.
int gd_get_membre_liste_fen(int ind, GD_FEN_TYP* membre)
{
    if (ind < 0 || ind >= nb_fen_type)
        return 1;
    *membre = fen_type[ind];
    return 0;
}

long gd_taille_membre_liste_fen(GD_FEN_TYP* m)
{
    return static_cast<long>(sizeof *m) + gd_taille_liste_zab(&m->fen_zab) + gd_taille_liste_fgx(&m->fen_fgx);
}

int gd_init_liste_fen(void)
{
    for (GD_FEN_TYP& t : fen_type)
        gd_init_membre_liste_fen(&t);
    nb_fen_type = 0;
    return 0;
}

// Releases the chains of the used entries first, because the reset that follows would lose their
// heads.
int gd_free_liste_fen(void)
{
    for (int i = 0; i < nb_fen_type; i++)
        gd_desalloue_membre_liste_fen(&fen_type[i]);
    return gd_init_liste_fen();
}

int gd_print_liste_fen(void)
{
    for (int i = 0; i < nb_fen_type; i++)
        gd_print_membre_liste_fen(&fen_type[i]);
    return 0;
}

long gd_taille_liste_fen(void)
{
    long t = static_cast<long>(sizeof fen_type);
    for (int i = 0; i < nb_fen_type; i++)
        t += gd_taille_membre_liste_fen(&fen_type[i]);
    return t;
}

int gd_nb_liste_fen_type(void) { return nb_fen_type; }

// Gives the entry itself, so changes made through the pointer reach the table. After
// gd_delete_membre_liste_fen, the same pointer may designate another type.
GD_FEN_TYP* gd_entree_liste_fen(int ind) { return ind >= 0 && ind < nb_fen_type ? &fen_type[ind] : nullptr; }

// ---------------------------------------------------------------------------------------------
// Types, views, zones and pages.

int gd_fen_presente(int type)
{
    for (int i = 0; i < nb_fen_type; i++)
        if (fen_type[i].type == type)
            return i;
    return -1;
}

// Returns the position of the type, adding an empty entry when it is absent, or -1 when the table
// is full. A new type goes at the end, hence the last position.
int gd_trouve_cree_type_fen(int typ_fen)
{
    int i = gd_fen_presente(typ_fen);
    if (i >= 0)
        return i;
    GD_FEN_TYP t;
    gd_init_membre_liste_fen(&t);
    t.type = static_cast<int16_t>(typ_fen);
    if (gd_append_membre_liste_fen(&t) != 0)
        return -1;
    return nb_fen_type - 1;
}

// The zone goes at the end of the type's chain, so it becomes the next view position of the page
// being filled. A whole page therefore takes one call per view, made in the order of the views.
int gd_cree_zab_supplement(int typ_fen, int ind_bdd)
{
    const int i = gd_trouve_cree_type_fen(typ_fen);
    if (i < 0)
        return 1;
    GD_SZAB z;
    gd_init_membre_liste_zab(&z);
    z.ind_bdd = static_cast<int16_t>(ind_bdd);
    gd_affecte_att_fct_fen(typ_fen, &z.att_fen);
    gd_append_membre_liste_zab(&fen_type[i].fen_zab, &z);
    // Operation 0 adds a use to the database whose ind_rep is ind_bdd; a number absent from the
    // list changes nothing.
    gd_maj_nb_util(0, ind_bdd);
    return 0;
}

// Adds one view and its zone together, which keeps the two counts equal on a one-page sheet. Views
// have to be set up before further pages: 2 views with 4 zones are 2 pages, but one more call
// gives 3 views with 5 zones, which is only 1 full page.
int gd_cree_sfen_default(int typ_fen, int no_zone, int ind_ref, int ind_cre, int ind_fen, int ind_bdd)
{
    const int i = gd_trouve_cree_type_fen(typ_fen);
    if (i < 0)
        return 1;
    GD_SFGX v;
    gd_init_membre_liste_fgx(&v);
    v.no_zone = static_cast<int16_t>(no_zone);
    v.ind_ref = static_cast<int16_t>(ind_ref);
    v.ind_cre = static_cast<int16_t>(ind_cre);
    v.ind_fen = static_cast<int16_t>(ind_fen);
    gd_append_membre_liste_fgx(&fen_type[i].fen_fgx, &v);
    return gd_cree_zab_supplement(typ_fen, ind_bdd);
}

// Adds one blank zone per view to every type, so all the types gain a page together.
int gd_cree_page_supp(int ind_bdd_vierge)
{
    for (int i = 0; i < nb_fen_type; i++)
        for (int j = 0; j < fen_type[i].fen_fgx.nb_fgx; j++)
            gd_cree_zab_supplement(fen_type[i].type, ind_bdd_vierge);
    return 0;
}

// Reads the first type only, which relies on all the types having the same number of pages.
int gd_cherche_derniere_page(void) { return nb_fen_type > 0 ? gd_pages_type(fen_type[0]) : 0; }

// Operation 1 deletes the last page of each type; any other value tests whether that page is
// entirely blank, giving 0 if so. Deletion does not look at the content and stops at the first
// type with fewer than 2 pages, after trimming those before it, so the test should come first, as
// in gd_nettoye_liste_zab.
int gd_parcours_dern_page(int ope, int ind_bdd_vierge)
{
    if (nb_fen_type == 0)
        return 1;
    for (int i = 0; i < nb_fen_type; i++) {
        GD_FEN_TYP& t = fen_type[i];
        const int pages = gd_pages_type(t);
        if (pages < 2)
            return 1;
        // First zone of the last page: 3 views and 2 pages give 3. Deletion keeps removing at this
        // position, since the following zones move down into it, until 3 zones are left.
        const int debut = t.fen_fgx.nb_fgx * (pages - 1);
        if (ope == 1) {
            // The break prevents an endless loop when no zone can be removed at that position.
            while (t.fen_zab.nb_zab > debut)
                if (gd_delete_membre_liste_zab(&t.fen_zab, debut) == 0)
                    break;
        } else {
            for (const GD_SZAB* z = Chaine<GD_SZAB>::au(t.fen_zab.zab, debut); z; z = z->suiv)
                if (z->ind_bdd != ind_bdd_vierge)
                    return 1;
        }
    }
    return 0;
}

int gd_nettoye_liste_zab(int ind_bdd_vierge)
{
    // Removes trailing blank pages one at a time. A page goes only if it is blank in every type,
    // and page 1 stays even when blank because the test refuses fewer than 2 pages.
    while (gd_parcours_dern_page(0, ind_bdd_vierge) == 0)
        gd_parcours_dern_page(1, ind_bdd_vierge);
    return 0;
}

// Finds the first zone, in page order, that shows this database. The outputs are written only on
// success.
int gd_trouve_zab(int ind_typ, int ind_bdd, int* no_zab, GD_SZAB* mzab)
{
    if (ind_typ < 0 || ind_typ >= nb_fen_type)
        return 1;
    int k = 0;
    for (const GD_SZAB* z = fen_type[ind_typ].fen_zab.zab; z; z = z->suiv, k++)
        if (z->ind_bdd == ind_bdd) {
            *no_zab = k;
            *mzab = *z;
            return 0;
        }
    return 1;
}

// Looks in the preferred type first, then in the others in table order. An ind_prio outside the
// table just means that no type is preferred.
int gd_trouve_bdd(int ind_prio, int ind_bdd, GD_SZAB* mzab)
{
    if (nb_fen_type == 0)
        return 1;
    int no_zab = 0;
    if (gd_trouve_zab(ind_prio, ind_bdd, &no_zab, mzab) == 0)
        return 0;
    for (int i = 0; i < nb_fen_type; i++)
        if (i != ind_prio && gd_trouve_zab(i, ind_bdd, &no_zab, mzab) == 0)
            return 0;
    return 1;
}

// A view is identified by its three values together. no_fgx receives its rank in the chain, which
// is also the rank of its zone within each page.
int gd_trouve_fen(int ind_typ, int no_zone, int ind_ref, int ind_cre, int* no_fgx, GD_SFGX* mfgx)
{
    if (ind_typ < 0 || ind_typ >= nb_fen_type)
        return 1;
    int k = 0;
    for (const GD_SFGX* v = fen_type[ind_typ].fen_fgx.fgx; v; v = v->suiv, k++)
        if (v->no_zone == no_zone && v->ind_ref == ind_ref && v->ind_cre == ind_cre) {
            *no_fgx = k;
            *mfgx = *v;
            return 0;
        }
    return 1;
}

// Gives 0 as the maximum for a type without views or a position outside the table, and the return
// value is 0 in those cases too.
int gd_trouve_max_zone(int ind_typ, int* max_zone)
{
    *max_zone = 0;
    if (ind_typ < 0 || ind_typ >= nb_fen_type)
        return 0;
    for (const GD_SFGX* v = fen_type[ind_typ].fen_fgx.fgx; v; v = v->suiv)
        if (v->no_zone > *max_zone)
            *max_zone = v->no_zone;
    return 0;
}

// Goes from a window to the database shown there on a given page: the view's rank gives the zone
// position, and the zone gives ind_bdd.
int gd_trouve_bdd2(int type_fen, int page, int no_zone, int ind_ref, int ind_cre, int* ind_bdd)
{
    int ind_typ = 0, no_zab = 0;
    if (gd_position_zone_page(type_fen, page, no_zone, ind_ref, ind_cre, &ind_typ, &no_zab) != 0)
        return 1;
    const GD_SZAB* z = Chaine<GD_SZAB>::au(fen_type[ind_typ].fen_zab.zab, no_zab);
    if (!z)
        return 1;
    *ind_bdd = z->ind_bdd;
    return 0;
}

int gd_trouve_premiere_fen(int type_fen, int* no_zone, int* ind_ref, int* ind_cre)
{
    const int i = gd_fen_presente(type_fen);
    if (i < 0 || !fen_type[i].fen_fgx.fgx)
        return 1;
    const GD_SFGX* v = fen_type[i].fen_fgx.fgx;
    *no_zone = v->no_zone;
    *ind_ref = v->ind_ref;
    *ind_cre = v->ind_cre;
    return 0;
}

int gd_premiere_fenetre_vide(int page, int ind_bdd_vierge, int* typ_fen, int* no_zone, int* ind_ref, int* ind_cree)
{
    for (int i = 0; i < nb_fen_type; i++) {
        // Skips a type that does not reach this page; a page below 1 finds nothing at all.
        if (gd_pages_type(fen_type[i]) < page || page < 1)
            continue;
        int j = 0;
        // j follows the view through the chain so that the zone read is the one this view has on
        // the page.
        for (const GD_SFGX* v = fen_type[i].fen_fgx.fgx; v; v = v->suiv, j++) {
            const GD_SZAB* z = gd_zone_page(i, page, j);
            if (z && z->ind_bdd == ind_bdd_vierge) {
                *typ_fen = fen_type[i].type;
                *no_zone = v->no_zone;
                *ind_ref = v->ind_ref;
                *ind_cree = v->ind_cre;
                return 0;
            }
        }
    }
    return 1;
}

int gd_trouve_ind_fen_fgx(int type_fen, int no_zone, int ind_ref, int ind_cre, int* ind_fen)
{
    *ind_fen = -1;
    int no_fgx = 0;
    GD_SFGX v;
    // An absent type gives -1, which gd_trouve_fen refuses, so no separate test is needed and
    // ind_fen stays at -1.
    if (gd_trouve_fen(gd_fen_presente(type_fen), no_zone, ind_ref, ind_cre, &no_fgx, &v) != 0)
        return 1;
    *ind_fen = v.ind_fen;
    return 0;
}
