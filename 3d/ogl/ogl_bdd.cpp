// Display lists of the elements: one table per database of one record per element number, kept
// valid across changes and compactions, and the facet table.
#include "ogl_bdd.h"

#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "ogl_compose.h"
#include "zvogl.h"

#include <cstring>

namespace {

struct SETOFDL {
    GLint ind_dl;  // 0: no list
    GLboolean valide;
};

// Table of database k: taille[k] records, one per element number 0..taille[k] - 1.
SETOFDL* tab_bdd_gen[NB_BDD];
int taille_bdd[NB_BDD];
bool traite_actif = false;

// The records saved across a compaction, in element order; null when none is pending.
SETOFDL* medra = nullptr;
int old_findra = 0;

struct SETOFFACET {
    int t_tab_indices;
    int t_tab_points;  // doubles
    int* tab_indices;
    double* tab_points;
};
SETOFFACET* tab_facet = nullptr;
int taille_tab = 0;

// The generation of the tracked allocator each table was taken under: a table of another one
// went with the allocator it came from (created again since) and is forgotten, never read.
uint32_t generation_bdd[NB_BDD];

SETOFDL* table_de(int k)
{
    if (tab_bdd_gen[k] && generation_bdd[k] != generation_allocC()) {
        tab_bdd_gen[k] = nullptr;
        taille_bdd[k] = 0;
    }
    return tab_bdd_gen[k];
}

SETOFDL* table() { return table_de(indpiece_bdd); }

// The record of element ind, or null without a table or outside 0..dernier_elt().
SETOFDL* record(int ind)
{
    SETOFDL* t = table();
    if (!t || ind < 0 || ind > dernier_elt() || ind >= taille_bdd[indpiece_bdd])
        return nullptr;
    return t + ind;
}

int efface_set(int ind)
{
    SETOFDL* r = record(ind);
    if (!r)
        return -1;
    if (r->ind_dl > 0)
        glDeleteLists(static_cast<GLuint>(r->ind_dl), 1);
    r->ind_dl = 0;
    r->valide = GL_FALSE;
    return 0;
}

int ecrit_set(int ind, GLint ind_dl)
{
    if (efface_set(ind) != 0)
        return -1;
    record(ind)->ind_dl = ind_dl;
    return 0;
}

bool existe(int ind) { return valid_elt(ind) && l_exis(ind); }

void libere_medra()
{
    if (medra)
        freeC(medra, static_cast<unsigned>(old_findra * sizeof(SETOFDL)));
    medra = nullptr;
    old_findra = 0;
}

// Deletes the lists of table k from its last record down and frees it.
void libere_table(int k)
{
    SETOFDL* t = table_de(k);
    if (!t)
        return;
    for (int i = taille_bdd[k] - 1; i >= 0; i--)
        if (t[i].ind_dl > 0)
            glDeleteLists(static_cast<GLuint>(t[i].ind_dl), 1);
    freeC(t, static_cast<unsigned>(taille_bdd[k] * sizeof(SETOFDL)));
    tab_bdd_gen[k] = nullptr;
    taille_bdd[k] = 0;
}

void libere_facet(SETOFFACET& f)
{
    if (f.tab_indices)
        freeC(f.tab_indices, static_cast<unsigned>(f.t_tab_indices * sizeof(int)));
    if (f.tab_points)
        freeC(f.tab_points, static_cast<unsigned>(f.t_tab_points * sizeof(double)));
    f = SETOFFACET{};
}

}  // namespace

int ogl_alloue_bdd(void)
{
    // Like the display cache it follows, a table left from before is not freed here: the
    // allocator it came from may have been reset since.
    const int k = indpiece_bdd;
    const int n = MAXELT_gen + 1;
    // An empty entry is all zero bytes: the table is left untouched until used.
    auto* t = static_cast<SETOFDL*>(mallocC_vierge(static_cast<unsigned>(n * sizeof(SETOFDL))));
    if (!t)
        return -1;
    tab_bdd_gen[k] = t;
    taille_bdd[k] = n;
    generation_bdd[k] = generation_allocC();
    return 0;
}

int ogl_desalloue_bdd(void)
{
    traite_actif = false;
    libere_table(indpiece_bdd);
    return 0;
}

int ogl_vide_bdd(void)
{
    SETOFDL* t = table();
    if (!t)
        return -1;
    std::memset(t, 0, taille_bdd[indpiece_bdd] * sizeof(SETOFDL));
    return 0;
}

int ogl_get_validite_bdd(int ind)
{
    const SETOFDL* r = record(ind);
    if (!r)
        return -1;
    return r->valide && traite_actif ? 1 : 0;
}

int ogl_set_validite_bdd(int ind, int etat)
{
    SETOFDL* r = record(ind);
    if (!r)
        return -1;
    r->valide = etat == 1 ? GL_TRUE : GL_FALSE;
    return 0;
}

int ogl_lit_indice_bdd(int ind, GLint* ind_dl)
{
    const SETOFDL* r = record(ind);
    if (!r)
        return -1;
    if (!r->valide || !traite_actif)
        return 0;
    *ind_dl = r->ind_dl;
    return 1;
}

void ogl_switch_traitebdddra(int actif) { traite_actif = actif != 0; }

int ogl_traitebdddra(int ind)
{
    if (!traite_actif) {
        efface_set(ind);
        return -2;
    }
    if (existe(ind) && record(ind)) {
        const GLuint l = glGenLists(1);
        if (l == 0)
            return -1;
        glNewList(l, GL_COMPILE);
        const int r = ogl_compose_objet_ogl(ind);
        glEndList();
        if (r == 0) {
            ecrit_set(ind, static_cast<GLint>(l));
            record(ind)->valide = GL_TRUE;
            return 0;
        }
        glDeleteLists(l, 1);
    }
    efface_set(ind);
    return 0;
}

int ogl_memorise_bdd(void)
{
    if (!table())
        return -1;
    libere_medra();
    const int n = dernier_elt() + 1;
    medra = static_cast<SETOFDL*>(mallocC(static_cast<unsigned>(n * sizeof(SETOFDL))));
    if (!medra)
        return -1;
    old_findra = n;
    std::memset(medra, 0, n * sizeof(SETOFDL));
    int k = 0;
    for (int i = 0; !fin_elt(i) && k < n; i++) {
        SETOFDL* r = record(i);
        if (!r)
            continue;
        if (existe(i))
            medra[k++] = *r;
        else
            efface_set(i);  // the compaction drops it: its list goes with it
    }
    return 0;
}

int ogl_reaffecte_bdd(void)
{
    if (!table() || ogl_vide_bdd() != 0 || !medra)
        return -1;
    int k = 0;
    for (int i = 0; !fin_elt(i) && k < old_findra; i++) {
        SETOFDL* r = record(i);
        if (r && existe(i))
            *r = medra[k++];
    }
    libere_medra();
    return 0;
}

int ogl_alloue_tab_facet(int ind)
{
    ogl_desalloue_tab_facet();
    if (ind <= 0)
        return -1;
    tab_facet = static_cast<SETOFFACET*>(mallocC(static_cast<unsigned>(ind * sizeof(SETOFFACET))));
    if (!tab_facet)
        return -1;
    std::memset(tab_facet, 0, ind * sizeof(SETOFFACET));
    taille_tab = ind;
    return 0;
}

int ogl_desalloue_tab_facet(void)
{
    for (int i = 0; i < taille_tab; i++)
        libere_facet(tab_facet[i]);
    if (tab_facet)
        freeC(tab_facet, static_cast<unsigned>(taille_tab * sizeof(SETOFFACET)));
    tab_facet = nullptr;
    taille_tab = 0;
    return 0;
}

int ogl_ecrit_pointeurs(int pos, int n_indices, int* tab_indices, int n_points, double* tab_points)
{
    if (pos < 0 || pos >= taille_tab)
        return -1;
    // Arrays held before are the table's: they go unless they are handed in again.
    SETOFFACET& f = tab_facet[pos];
    if (f.tab_indices == tab_indices)
        f.tab_indices = nullptr;
    if (f.tab_points == tab_points)
        f.tab_points = nullptr;
    libere_facet(f);
    f = {n_indices, n_points, tab_indices, tab_points};
    return 0;
}

int ogl_lit_pointeurs(int pos, int* n_indices, int** tab_indices, int* n_points, double** tab_points)
{
    if (pos < 0 || pos >= taille_tab)
        return -1;
    const SETOFFACET& f = tab_facet[pos];
    *n_indices = f.t_tab_indices;
    *tab_indices = f.tab_indices;
    *n_points = f.t_tab_points;
    *tab_points = f.tab_points;
    return 0;
}
