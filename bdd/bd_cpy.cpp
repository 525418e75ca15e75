// Element copies within and between databases, moves in the numbering, and compaction of the
// element table of the current database.
#include "bd_cpy.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bd_cyc.h"
#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_loc.h"
#include "bd_par.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "bd_ref.h"
#include "bd_tra.h"

int type_progression_bdd = 0;
double reel_progression_bdd = 0.0;
char chaine_progression_bdd[LONG_CHAINE_PROGRESSION] = "";

namespace {

// Field types of a full element record, for the fields a short record lacks.
const int16_t TYPES_ELT[ELT_NB_CHAMPS] = {GLO_OCTET,   GLO_INT2,    GLO_NOPLAN,  GLO_REEL8, GLO_CAR,
                                          GLO_LIENELT, GLO_GLOBALE, GLO_PNTETA,  GLO_GLOBALE, GLO_GLOBALE,
                                          GLO_REEL8,   GLO_GLOBALE, GLO_GLOBALE, GLO_COUL,  GLO_PNTELT};

// Fields that copie_bdd_elt replaces.
const int CHAMPS_DERIVES[] = {ELT_FCA, ELT_ETA, ELT_SPE, ELT_EDM, ELT_REE, ELT_GEO};

const GLOBALE VIDE = {0, nullptr, nullptr, nullptr};

// Grows a record of an older file to the 15 fields of the current layout.
bool complete_elt(GLOBALE* g)
{
    int avant = g->nbt;
    if (avant >= ELT_NB_CHAMPS) return true;
    if (!realloue_stucture_globale(ELT_NB_CHAMPS, g)) return false;
    for (int i = avant; i < ELT_NB_CHAMPS; ++i) g->typ[i] = TYPES_ELT[i];
    return true;
}

// Releases a partly built copy (its counted references go with it) and leaves the block empty.
void abandonne(GLOBALE* g)
{
    if (g->nbt > 0) desalloue_stucture_globale(g);
    *g = VIDE;
}

// Deep copy of one field of `source` into a fresh value array; null values for an empty field.
bool copie_champ(const GLOBALE* source, int champ, int32_t* nbe, char** valeurs)
{
    *nbe = 0;
    *valeurs = nullptr;
    if (champ >= source->nbt || source->nbe[champ] <= 0 || !source->chp[champ]) return true;
    int32_t n = source->nbe[champ];
    int16_t t = source->typ[champ];
    char* v = source->chp[champ];
    GLOBALE un = {1, &n, &t, &v};
    GLOBALE copie = VIDE;
    if (!copie_stucture_globale(&un, &copie)) {
        abandonne(&copie);
        return false;
    }
    *nbe = copie.nbe[0];
    *valeurs = copie.chp[0];
    freeC(copie.chp, TAILLE_TABLEAUX_GLOBALE(1));
    return true;
}

// --- copies over a record of the same layout ---

// A value array of the destination that gets fresh values: its slots and the values ready.
struct Neuf {
    int32_t* nbe;
    char** chp;
    int type;
    int32_t nb;
    char* valeurs;
};

bool compte_refs(int type)
{
    return type == GLO_TRIPLET || type == GLO_PNTELT || type == GLO_PNTPRO || type == GLO_PNTSENS ||
           type == GLO_MTXCONV;
}

// Whether the destination field (*nbe_d, typ_d, *chp_d) can take source values (nb, type, s)
// where it is: the same type, nested blocks of the same count and fields; a value array of
// another count gets fresh values in `neufs`, its references not yet counted. False when the
// field must be copied whole, or when memory runs out.
bool prepare_champ(int32_t nb, int type, const char* s, int32_t* nbe_d, int typ_d, char** chp_d,
                   std::vector<Neuf>& neufs)
{
    if (type != typ_d || nb < 0 || (nb > 0 && !s)) return false;
    if (type == GLO_GLOBALE) {
        if (nb != *nbe_d || (nb > 0) != (*chp_d != nullptr)) return false;
        for (int32_t k = 0; k < nb; ++k) {
            const GLOBALE* gs = reinterpret_cast<const GLOBALE*>(s) + k;
            GLOBALE* gd = reinterpret_cast<GLOBALE*>(*chp_d) + k;
            if (gs->nbt != gd->nbt) return false;
            for (int i = 0; i < gs->nbt; ++i)
                if (!prepare_champ(gs->nbe[i], gs->typ[i], gs->chp[i], &gd->nbe[i], gd->typ[i], &gd->chp[i], neufs))
                    return false;
        }
        return true;
    }
    if (nb == *nbe_d && (nb > 0) == (*chp_d != nullptr)) return true;
    char* v = nullptr;
    if (!alloue_champs_globale(nb, type, &v)) return false;
    if (nb > 0) std::memcpy(v, s, (size_t)nb * (size_t)taille_globale(type));
    neufs.push_back({nbe_d, chp_d, type, nb, v});
    return true;
}

// The source values over a destination field that prepare_champ accepted, in the same order:
// the new references counted, then the old ones given back, as a fresh copy of the field and
// the release of the old one would; `n` walks the fresh values.
void applique_champ(int32_t nb, int type, const char* s, int32_t* nbe_d, char** chp_d, const Neuf*& n,
                    const Neuf* fin)
{
    if (type == GLO_GLOBALE) {
        for (int32_t k = 0; k < nb; ++k) {
            const GLOBALE* gs = reinterpret_cast<const GLOBALE*>(s) + k;
            GLOBALE* gd = reinterpret_cast<GLOBALE*>(*chp_d) + k;
            for (int i = 0; i < gs->nbt; ++i)
                applique_champ(gs->nbe[i], gs->typ[i], gs->chp[i], &gd->nbe[i], &gd->chp[i], n, fin);
        }
        return;
    }
    const bool compte = compte_refs(type);
    if (n != fin && n->chp == chp_d) {
        if (compte) compt_chps_par_chps(n->nb, type, n->valeurs);
        desalloue_champs_globale(*nbe_d, type, *chp_d);
        *chp_d = n->valeurs;
        *nbe_d = n->nb;
        ++n;
        return;
    }
    const size_t taille = (size_t)nb * (size_t)taille_globale(type);
    // Values already there: counting each reference and giving it back would change nothing.
    if (nb <= 0 || std::memcmp(*chp_d, s, taille) == 0) return;
    if (compte) {
        compt_chps_par_chps(nb, type, const_cast<char*>(s));
        desalloue_chps_par_chps(nb, 0, type, *chp_d);
    }
    std::memcpy(*chp_d, s, taille);
}

// Field `champ` of ga copied over that of gb where it lies; false, gb untouched, when it must be
// copied whole.
bool recopie_champ(const GLOBALE* ga, GLOBALE* gb, int champ)
{
    if (champ >= ga->nbt) return false;
    std::vector<Neuf> neufs;
    if (!prepare_champ(ga->nbe[champ], ga->typ[champ], ga->chp[champ], &gb->nbe[champ], gb->typ[champ],
                       &gb->chp[champ], neufs)) {
        for (const Neuf& n : neufs)
            if (n.valeurs) freeC(n.valeurs, (unsigned int)((size_t)n.nb * (size_t)taille_globale(n.type)));
        return false;
    }
    const Neuf* n = neufs.data();
    applique_champ(ga->nbe[champ], ga->typ[champ], ga->chp[champ], &gb->nbe[champ], &gb->chp[champ], n,
                   neufs.data() + neufs.size());
    return true;
}

// --- references of a record moved to another database ---

// Every reference held in a block, nested blocks included, with its kind.
enum GenreRef { REF_ELT, REF_ELT_LIBRE, REF_PRO, REF_PRO_LIBRE, REF_TRA, REF_ETA };

template <typename F>
void parcourt_refs(GLOBALE* g, F&& f)
{
    for (int i = 0; i < g->nbt; ++i) {
        char* v = g->chp[i];
        int32_t nb = g->nbe[i];
        if (!v || nb <= 0) continue;
        for (int32_t k = 0; k < nb; ++k) {
            switch (g->typ[i]) {
            case GLO_GLOBALE: parcourt_refs(reinterpret_cast<GLOBALE*>(v) + k, f); break;
            case GLO_TRIPLET: {
                TRIPLET* t = reinterpret_cast<TRIPLET*>(v) + k;
                f(REF_ELT, &t->p0);
                f(REF_ELT, &t->p1);
                break;
            }
            case GLO_PNTSENS: f(REF_ELT, &(reinterpret_cast<PNTSENS*>(v) + k)->p0); break;
            case GLO_MTXCONV: {
                MTXCONV* m = reinterpret_cast<MTXCONV*>(v) + k;
                f(REF_ELT, &m->ori.p0);
                f(REF_ELT, &m->ori.p1);
                break;
            }
            case GLO_PNTELT: f(REF_ELT, reinterpret_cast<int32_t*>(v) + k); break;
            case GLO_LIENELT: f(REF_ELT_LIBRE, reinterpret_cast<int32_t*>(v) + k); break;
            case GLO_PNTPRO: f(REF_PRO, reinterpret_cast<int32_t*>(v) + k); break;
            case GLO_LIENPRO: f(REF_PRO_LIBRE, reinterpret_cast<int32_t*>(v) + k); break;
            case GLO_PNTTRA: f(REF_TRA, reinterpret_cast<int32_t*>(v) + k); break;
            case GLO_PNTETA: f(REF_ETA, reinterpret_cast<int32_t*>(v) + k); break;
            default: break;
            }
        }
    }
}

// A copy made in database `source` (its counted references counted there) is turned into one of
// database `dest`: references to elements 0 to 11, which every database has, name the same
// elements there; display states are carried over by value; every other reference becomes none.
// The source's counts are given back, the destination's taken. Leaves `dest` current.
void transpose_refs(GLOBALE* copie, int source, int dest)
{
    std::vector<ETAT> etats;
    indpiece_bdd = source;
    parcourt_refs(copie, [&](int genre, int32_t* r) {
        int32_t s = *r;
        bool dans_table = s >= 0 && s < MAXELT_gen;
        switch (genre) {
        case REF_ELT:
        case REF_ELT_LIBRE: {
            if (genre == REF_ELT && dans_table) d_compt_enr(s);
            int num = dans_table && s < borne_elt_gen_bdd[indpiece_bdd] ? tab_enr_elt_gen[s] : MAXELT_gen;
            *r = num >= 0 && num < NB_ELT_RESERVES ? num : -1;
            break;
        }
        case REF_PRO:
            if (dans_table && s < MAXPRO_gen) d_comptpro_enr(s);
            *r = -1;
            break;
        case REF_PRO_LIBRE:
        case REF_TRA: *r = -1; break;
        case REF_ETA: {
            ETAT e;
            init_trietat(&e);
            if (s >= 0 && s <= pos_glo_eta_gen[indpiece_bdd]) l_struct_eta(&e, s);
            etats.push_back(e);
            break;
        }
        }
    });
    indpiece_bdd = dest;
    size_t k = 0;
    parcourt_refs(copie, [&](int genre, int32_t* r) {
        if (genre == REF_ETA) {
            *r = e_struct_eta(&etats[k++]);
        } else if ((genre == REF_ELT || genre == REF_ELT_LIBRE) && *r >= 0) {
            *r = tab_pos_elt_gen[*r];
            if (genre == REF_ELT) i_compt_enr(*r);
        }
    });
}

// The slot a copy takes in the current table: the highest free one below the highest slot in
// use, else the next one; -1 when the table is full.
int32_t slot_pour_copie()
{
    if (!tab_glo_elt_gen || pos_fin_elt_gen + 1 >= MAXELT_gen) return -1;
    if (pos_fin_elt_gen != pos_glo_elt_gen)
        for (int32_t s = pos_glo_elt_gen; s >= 0; --s)
            if (tab_glo_elt_gen[s].nbt == 0) return s;
    return pos_glo_elt_gen + 1 < MAXELT_gen ? pos_glo_elt_gen + 1 : -1;
}

// --- compaction ---

// The plane number an element's record keeps, null when it keeps none.
NOPLAN* plan_de(const GLOBALE* g)
{
    if (!g || g->nbt <= ELT_PLAN || g->nbe[ELT_PLAN] <= 0 || !g->chp[ELT_PLAN]) return nullptr;
    return reinterpret_cast<NOPLAN*>(g->chp[ELT_PLAN]);
}

// A plane number after the removals of the planes in `retires`, in the order they went: each
// removal takes one from the numbers above it.
NOPLAN apres_retraits(NOPLAN v, const std::vector<int>& retires)
{
    for (int p : retires)
        if (v > p) --v;
    return v;
}

// Plane numbers go down for the planes removed wherever they are kept, in one walk: elements,
// trajectories, the references of profiles (islands included) and the trajectory sub-records of
// cycles.
void retire_numeros_plans(const std::vector<int>& retires)
{
    if (retires.empty()) return;
    // Each record keeps its own number: a large table is renumbered by several threads.
    GLOBALE* const tab = tab_glo_elt_gen;
    const int64_t slots = (int64_t)pos_glo_elt_gen + 1;
    const int nb = nb_parts_bdd(slots);
    fait_parts_bdd(nb, [&](int k) {
        for (int64_t s = debut_part_bdd(slots, k, nb), fin = debut_part_bdd(slots, k + 1, nb); s < fin; ++s)
            if (NOPLAN* v = plan_de(&tab[s])) *v = apres_retraits(*v, retires);
    });
    for (int t = 0; t <= pos_fin_tra_gen; ++t) {
        int v = l_plantra(t), w = apres_retraits((NOPLAN)v, retires);
        if (w != v) e_plantra(w, t);
    }
    auto plan_ref = [&retires](GLOBALE* r, auto&& soi) -> void {
        if (!r || r->nbt < 2 || r->typ[1] != GLO_NOPLAN || r->nbe[1] < 1 || !r->chp[1]) return;
        NOPLAN* v = reinterpret_cast<NOPLAN*>(r->chp[1]);
        *v = apres_retraits(*v, retires);
        if (r->nbt > REF_ILO && r->typ[REF_ILO] == GLO_GLOBALE && r->chp[REF_ILO])
            for (int32_t k = 0; k < r->nbe[REF_ILO]; ++k)
                soi(reinterpret_cast<GLOBALE*>(r->chp[REF_ILO]) + k, soi);
    };
    for (int n = 0; n <= pos_fin_pro_gen; ++n) {
        int nbref = tes_ref_pro(n);
        for (int i = 0; i < nbref; ++i) {
            GLOBALE* r = nullptr;
            if (lit_glo_pro(PRO_REF, &r, i, n)) plan_ref(r, plan_ref);
        }
        int nbcyc = tes_cyc_pro(n);
        for (int i = 0; i < nbcyc; ++i) {
            int nbs = l_nbscy_pro(i, n);
            for (int j = 0; j < nbs; ++j) {
                CYCTRAJET t;
                init_cyctrajet(&t);
                if (!l_struct_cyc_tra_pro(&t, j, i, n)) continue;
                const NOPLAN w = apres_retraits(t.npla, retires);
                if (w == t.npla) continue;
                t.npla = w;
                e_struct_cyc_tra_pro(&t, j, i, n);
            }
        }
    }
}

// A plane element's number joins `retires`, taken as the removals before it left it; the
// numbers kept elsewhere go down after the last removal.
void retire_elt(int n, std::vector<int>& retires)
{
    if (l_prof(n)) annule_profil(n);
    int type = l_type(n);
    int p = l_plan(n);
    if (plan_de(glo_elt(n))) p = apres_retraits((NOPLAN)p, retires);
    if (type >= 10 && type <= 14 && p != 0) retires.push_back(p);
    int32_t s = tab_pos_elt_gen[n];
    desalloue_stucture_globale(&tab_glo_elt_gen[s]);
    tab_glo_elt_gen[s] = VIDE;
    tab_enr_elt_gen[s] = MAXELT_gen;
}

// Closes the gaps that the removed numbers leave: each survivor goes down by the removals below.
void resserre_numeros(const std::vector<char>& retire)
{
    int nouveau = 0;
    for (int n = 0; n <= pos_fin_elt_gen; ++n) {
        if (retire[(size_t)n]) continue;
        int32_t s = tab_pos_elt_gen[n];
        tab_pos_elt_gen[nouveau] = s;
        tab_enr_elt_gen[s] = nouveau;
        ++nouveau;
    }
    for (int n = nouveau; n <= pos_fin_elt_gen; ++n) tab_pos_elt_gen[n] = MAXELT_gen;
    pos_fin_elt_gen = nouveau - 1;
}

void rogne_elt()
{
    while (pos_glo_elt_gen > NB_ELT_RESERVES - 1 && tab_glo_elt_gen[pos_glo_elt_gen].nbt == 0) --pos_glo_elt_gen;
}

bool deplacable(int32_t s)
{
    GLOBALE* g = &tab_glo_elt_gen[s];
    int n = tab_enr_elt_gen[s];
    if (g->nbt == 0 || n < NB_ELT_RESERVES || n >= MAXELT_gen) return false;
    return l_compt(n) == 0 && !l_prof(n) && test_axe_plan(n, l_plan(n)) == -1;
}

// Moves records nothing points to from the top into the lowest free slots at 12 and above.
void remplit_trous()
{
    int32_t cible = NB_ELT_RESERVES;
    for (int32_t s = pos_glo_elt_gen; s >= NB_ELT_RESERVES; --s) {
        while (cible < s && tab_glo_elt_gen[cible].nbt != 0) ++cible;
        if (cible >= s) break;
        if (!deplacable(s)) continue;
        int n = tab_enr_elt_gen[s];
        tab_glo_elt_gen[cible] = tab_glo_elt_gen[s];
        tab_glo_elt_gen[s] = VIDE;
        tab_pos_elt_gen[n] = cible;
        tab_enr_elt_gen[cible] = n;
        tab_enr_elt_gen[s] = MAXELT_gen;
        ++cible;
    }
}

}  // namespace

int aj_cpy_glb_elt(int garde_his, GLOBALE* source, GLOBALE* dest)
{
    if (!source || !dest) return 0;
    const int caches[3] = {ELT_PROF, ELT_LIEN, ELT_HIS};
    int32_t comptes[3] = {0, 0, 0};
    const int nbcaches = garde_his ? 2 : 3;
    for (int k = 0; k < nbcaches; k++)
        if (caches[k] < source->nbt) {
            comptes[k] = source->nbe[caches[k]];
            source->nbe[caches[k]] = 0;
        }
    bool ok = copie_stucture_globale(source, dest) && complete_elt(dest);
    for (int k = 0; k < nbcaches; k++)
        if (caches[k] < source->nbt) source->nbe[caches[k]] = comptes[k];
    if (!ok) {
        abandonne(dest);
        return 0;
    }
    if (dest->chp[ELT_FLAGS])
        for (int32_t b = 0; b < dest->nbe[ELT_FLAGS]; b++)
            if (b != FLAG_SARC) dest->chp[ELT_FLAGS][b] = 0;
    if (dest->nbe[ELT_ATTR] > ATTR_COMPT && dest->chp[ELT_ATTR]) {
        int16_t zero = 0;
        std::memcpy(dest->chp[ELT_ATTR] + ATTR_COMPT * sizeof(int16_t), &zero, sizeof zero);
    }
    return 1;
}

int aj_cpy_bdd_elt_2bdd(int garde_his, int source, int dest, int n)
{
    if (!test_passerelle_bdd(source) || !test_passerelle_bdd(dest)) return 0;
    const int courant = indpiece_bdd;
    int resultat = 0;
    indpiece_bdd = source;
    GLOBALE* g = glo_elt(n);
    indpiece_bdd = dest;
    int32_t s = slot_pour_copie();
    if (g && s >= 0) {
        GLOBALE copie = VIDE;
        indpiece_bdd = source;
        if (aj_cpy_glb_elt(garde_his, g, &copie)) {
            if (source != dest) transpose_refs(&copie, source, dest);
            indpiece_bdd = dest;
            tab_glo_elt_gen[s] = copie;
            resultat = inscrit_elt(s);
        }
    }
    indpiece_bdd = courant;
    return resultat;
}

int aj_cpy_bdd_elt(int garde_his, int n)
{
    return aj_cpy_bdd_elt_2bdd(garde_his, indpiece_bdd, indpiece_bdd, n);
}

int aj_cpy_grp_elt(int i, int g)
{
    GLOBALE* membre = nullptr;
    if (!l_eltgrp_glb(i, &membre, g) || !membre) return 0;
    int32_t s = slot_pour_copie();
    if (s < 0) return 0;
    GLOBALE copie = VIDE;
    if (!aj_cpy_glb_elt(0, membre, &copie)) return 0;
    tab_glo_elt_gen[s] = copie;
    return inscrit_elt(s);
}

int retire_cpy_elt(int n)
{
    if (!tab_pos_elt_gen || n < NB_ELT_RESERVES || n != pos_fin_elt_gen) return 0;
    int32_t s = tab_pos_elt_gen[n];
    if (s < 0 || s >= MAXELT_gen || tab_glo_elt_gen[s].nbt == 0) return 0;
    change_elt(n);
    desalloue_stucture_globale(&tab_glo_elt_gen[s]);
    tab_glo_elt_gen[s] = VIDE;
    tab_enr_elt_gen[s] = MAXELT_gen;
    tab_pos_elt_gen[n] = MAXELT_gen;
    pos_fin_elt_gen = n - 1;
    // A copy past the highest slot took a new one: the table ends where it ended.
    if (s == pos_glo_elt_gen) pos_glo_elt_gen = s - 1;
    return 1;
}

int copie_bdd_elt(int a, int b)
{
    change_elt(b);
    GLOBALE* ga = glo_elt(a);
    GLOBALE* gb = glo_elt(b);
    if (!ga || !gb) return 0;
    if (ga == gb) return 1;
    if (!complete_elt(gb)) return 0;
    for (int champ : CHAMPS_DERIVES) {
        // A field of the same layout is overwritten where it is.
        if (recopie_champ(ga, gb, champ)) continue;
        int32_t nbe = 0;
        char* valeurs = nullptr;
        if (!copie_champ(ga, champ, &nbe, &valeurs)) return 0;
        desalloue_champs_globale(gb->nbe[champ], gb->typ[champ], gb->chp[champ]);
        gb->chp[champ] = valeurs;
        gb->nbe[champ] = nbe;
        gb->typ[champ] = champ < ga->nbt ? ga->typ[champ] : TYPES_ELT[champ];
    }
    return 1;
}

int deplace_elt(int a, int b)
{
    change_elts();
    if (!tab_pos_elt_gen || a < 0 || b < 0 || a > pos_fin_elt_gen || b > pos_fin_elt_gen) return 0;
    if (a == b) return 1;
    int32_t s = tab_pos_elt_gen[a];
    int pas = a < b ? 1 : -1;
    for (int n = a; n != b; n += pas) tab_pos_elt_gen[n] = tab_pos_elt_gen[n + pas];
    tab_pos_elt_gen[b] = s;
    for (int n = a; n != b + pas; n += pas) tab_enr_elt_gen[tab_pos_elt_gen[n]] = n;
    // The plane table names plane elements by number.
    maj_pla();
    return 1;
}

namespace {
// The table last found with nothing to remove: unchanged, it still has nothing.
ETAT_TABLE_ELTS sans_effet_elt;
}  // namespace

int utilite_compact_elt(void)
{
    ETAT_TABLE_ELTS& sans_effet = sans_effet_elt;
    if (pos_fin_elt_gen < NB_ELT_RESERVES) return 0;
    const ETAT_TABLE_ELTS etat = etat_validite_elts();
    if (etat == sans_effet) return 0;
    for (int n = pos_fin_elt_gen; n >= NB_ELT_RESERVES; --n) {
        const GLOBALE* g = glo_elt(n);
        if (g && !valid_glb(g) && (l_compt_glb(g, n) == 0 || !valid_lie(n))) return 1;
    }
    sans_effet = etat;
    return 0;
}

namespace {

// The plane table as maj_pla builds it, from the plane elements only: `plans`, the numbers of
// every element from 4 on whose type is a plane's, in increasing order.
void reconstruit_plans(const std::vector<int32_t>& plans)
{
    maj_pla_depuis(4, plans.data(), (int32_t)plans.size());
    marque_tab_pla_a_jour();
}

}  // namespace

namespace {

// What the removals of a compaction leave to do, gathered from the last element down.
struct Retraits {
    int dernier = 0;
    std::vector<char> retire;  // by number: removed
    // The plane elements that stay, from the last down; the compaction changes no type.
    std::vector<int32_t> plans;
    std::vector<int> plans_retires;
    // Whether a deleted element stays (one still referenced): without one, nothing is left to remove.
    bool supprime_reste = false;
};

void retire_un(int n, Retraits& r)
{
    reel_progression_bdd = (double)(r.dernier - n) / (double)r.dernier;
    retire_elt(n, r.plans_retires);
    if (r.retire.empty()) r.retire.assign((size_t)r.dernier + 1, 0);
    r.retire[(size_t)n] = 1;
}

// Elements haut down to bas looked at one by one.
void parcourt_retraits(int haut, int bas, Retraits& r)
{
    for (int n = haut; n >= bas; --n) {
        const GLOBALE* g = glo_elt(n);
        // A deleted element with no reference goes (n is from NB_ELT_RESERVES on).
        const bool supprime = g && !valid_glb(g);
        if (!supprime || l_compt_glb(g, n) != 0) {
            r.supprime_reste = r.supprime_reste || supprime;
            if (g && type_de_plan(l_type_glb(g))) r.plans.push_back(n);
            continue;
        }
        retire_un(n, r);
    }
}

// The renumbering and the plane table once every removal is made.
int acheve_compaction(Retraits& r)
{
    retire_numeros_plans(r.plans_retires);
    for (int n = NB_ELT_RESERVES - 1; n >= 4; --n)
        if (type_de_plan(l_type(n))) r.plans.push_back(n);
    std::reverse(r.plans.begin(), r.plans.end());
    if (!r.retire.empty()) {
        // Their numbers once the gaps are closed.
        int32_t retires = 0;
        size_t k = 0;
        for (int n = 0; n <= r.dernier && k < r.plans.size(); ++n) {
            if (r.retire[(size_t)n]) ++retires;
            else if (r.plans[k] == n) r.plans[k++] -= retires;
        }
        resserre_numeros(r.retire);
    }
    rogne_elt();
    if (r.retire.empty() && pos_glo_elt_gen == pos_fin_elt_gen) {
        // Nothing removed and no free slot: there is nothing to move, the plane table is built once.
        reconstruit_plans(r.plans);
        if (!r.supprime_reste) sans_effet_elt = etat_validite_elts();
        return 1;
    }
    // Axes are recognised through the plane table, which names elements by their new numbers;
    // records moved to other slots keep their numbers, so the table stays as built.
    reconstruit_plans(r.plans);
    remplit_trous();
    rogne_elt();
    if (!r.supprime_reste) sans_effet_elt = etat_validite_elts();
    return 1;
}

}  // namespace

int compact_elt(void)
{
    change_elts();
    type_progression_bdd = 1;
    if (!tab_glo_elt_gen || !tab_pos_elt_gen || pos_fin_elt_gen < NB_ELT_RESERVES) return 1;
    Retraits r;
    r.dernier = pos_fin_elt_gen;
    parcourt_retraits(r.dernier, NB_ELT_RESERVES, r);
    return acheve_compaction(r);
}

int compact_elt_lu(const ELTS_PLACES& places)
{
    const int premier = places.premier;
    const std::vector<int32_t>& supprimes = places.supprimes;
    change_elts();
    type_progression_bdd = 1;
    if (!tab_glo_elt_gen || !tab_pos_elt_gen || pos_fin_elt_gen < NB_ELT_RESERVES) return 1;
    const int dernier = pos_fin_elt_gen;
    // Only what the read said is looked at: anything else is compacted the whole way.
    bool tel_que_dit = premier >= NB_ELT_RESERVES && premier <= dernier + 1;
    for (size_t i = 0; tel_que_dit && i < supprimes.size(); ++i) {
        const int n = supprimes[i];
        const GLOBALE* g = n >= premier && n <= dernier && (i == 0 || n > supprimes[i - 1]) ? glo_elt(n) : nullptr;
        tel_que_dit = g && !valid_glb(g) && l_compt_glb(g, n) == 0;
    }
    if (!tel_que_dit) return compact_elt();
    Retraits r;
    r.dernier = dernier;
    r.supprime_reste = places.supprime_reste;
    for (size_t i = supprimes.size(); i-- > 0;) retire_un(supprimes[i], r);
    for (size_t i = places.plans.size(); i-- > 0;)
        if (!std::binary_search(supprimes.begin(), supprimes.end(), places.plans[i])) r.plans.push_back(places.plans[i]);
    parcourt_retraits(premier - 1, NB_ELT_RESERVES, r);
    return acheve_compaction(r);
}
