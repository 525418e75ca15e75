// Field blocks: allocation, resizing, deep copy and release of blocks and fields, with the
// reference counts of the counted field types; value records and name lookup.
#include "bd_glo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_par.h"
#include "bd_pro.h"
#include "bd_unx.h"

namespace {

// Bytes of `nbe` values of a type; 0 for a count below 1.
uint64_t taille_valeurs(int32_t nbe, int type)
{
    return nbe > 0 ? (uint64_t)nbe * (uint64_t)taille_globale(type) : 0;
}

// Points the three arrays of a block into one allocation laid out chp, nbe, typ.
void place_tableaux(GLOBALE* glo, char* bloc, int nbt)
{
    glo->chp = reinterpret_cast<char**>(bloc);
    glo->nbe = reinterpret_cast<int32_t*>(bloc + (size_t)nbt * sizeof(char*));
    glo->typ = reinterpret_cast<int16_t*>(bloc + (size_t)nbt * (sizeof(char*) + sizeof(int32_t)));
}

void vide_bloc(GLOBALE* glo)
{
    glo->nbt = 0;
    glo->nbe = nullptr;
    glo->typ = nullptr;
    glo->chp = nullptr;
}

// Calls f on every counted reference of value i, element references with 0 and profile ones with 1.
template <typename F>
void refs_comptees(int type, char* valeurs, int32_t i, F f)
{
    switch (type) {
    case GLO_TRIPLET: {
        TRIPLET* t = reinterpret_cast<TRIPLET*>(valeurs) + i;
        f(0, t->p0);
        f(0, t->p1);
        break;
    }
    case GLO_PNTELT: f(0, reinterpret_cast<PNTELT*>(valeurs)[i]); break;
    case GLO_PNTPRO: f(1, reinterpret_cast<PNTPRO*>(valeurs)[i]); break;
    case GLO_PNTSENS: f(0, (reinterpret_cast<PNTSENS*>(valeurs) + i)->p0); break;
    case GLO_MTXCONV: {
        MTXCONV* m = reinterpret_cast<MTXCONV*>(valeurs) + i;
        f(0, m->ori.p0);
        f(0, m->ori.p1);
        break;
    }
    default: break;
    }
}

bool type_compte(int type)
{
    return type == GLO_TRIPLET || type == GLO_PNTELT || type == GLO_PNTPRO || type == GLO_PNTSENS ||
           type == GLO_MTXCONV;
}

void rend_comptes(int32_t nbe, int32_t premier, int type, char* valeurs);

// A field's values released: nested blocks and counted references first, then the memory
// through the group.
void desalloue_champs_groupe(int32_t nbe, int type, char* valeurs, RENDU_GROUPE* g)
{
    if (!valeurs) return;
    if (type == GLO_GLOBALE) {
        for (int32_t i = nbe - 1; i >= 0; --i)
            desalloue_stucture_globale_groupe(reinterpret_cast<GLOBALE*>(valeurs) + i, g);
    } else if (type_compte(type)) {
        rend_comptes(nbe, 0, type, valeurs);
    }
    uint64_t taille = taille_valeurs(nbe, type);
    if (taille > 0 && taille <= UINT32_MAX) rend_groupe_allocC_joint(g, valeurs, (unsigned int)taille);
}

}  // namespace

int determine_taille_globale(int type)
{
    return taille_globale(type);
}

int alloue_stucture_globale(int nbt, GLOBALE* glo)
{
    if (!glo || nbt > INT16_MAX) return 0;
    vide_bloc(glo);
    if (nbt <= 0) return 1;
    char* bloc = static_cast<char*>(mallocC(TAILLE_TABLEAUX_GLOBALE(nbt)));
    if (!bloc) return 0;
    place_tableaux(glo, bloc, nbt);
    for (int i = 0; i < nbt; ++i) {
        glo->chp[i] = nullptr;
        glo->nbe[i] = 0;
        glo->typ[i] = GLO_VIDE;
    }
    glo->nbt = (int16_t)nbt;
    return 1;
}

void desalloue_stucture_globale_groupe(GLOBALE* glo, RENDU_GROUPE* g)
{
    if (!glo || glo->nbt <= 0) return;
    // Most fields of a record are empty: those are passed over without a call.
    for (int i = glo->nbt - 1; i >= 0; --i) {
        char* const v = glo->chp[i];
        if (!v) continue;
        const int type = glo->typ[i];
        // Plain values go back at once; nested blocks and counted references need their walk.
        if (type != GLO_GLOBALE && !type_compte(type)) {
            const uint64_t taille = taille_valeurs(glo->nbe[i], type);
            if (taille > 0 && taille <= UINT32_MAX) rend_groupe_allocC_joint(g, v, (unsigned int)taille);
            continue;
        }
        desalloue_champs_groupe(glo->nbe[i], type, v, g);
    }
    rend_groupe_allocC_joint(g, glo->chp, TAILLE_TABLEAUX_GLOBALE(glo->nbt));
    vide_bloc(glo);
}

namespace {

// Tables from this many records on are looked over by several threads.
constexpr int32_t TABLE_EN_PARALLELE = 16384;
int nb_fils_max = (int)std::clamp(std::thread::hardware_concurrency(), 1u, 8u);

// What a share of the table gives back, in the order of the walk: runs of bytes, and the
// records that hold nested blocks or counted references, released the usual way.
struct Rendu {
    char* a;
    uint64_t n;
    int32_t enr;  // such a record, when a is null
};

struct Part {
    int32_t haut = 0, bas = 0;  // records haut down to bas
    std::vector<Rendu> rendus;
    bool ok = false;
};

// A plain record's fields, then its arrays, added to the runs as the group would join them.
void regarde_part(const GLOBALE* tab, Part& p, uint64_t plafond)
{
    RENDU_GROUPE r;  // the run being gathered, kept aside instead of given back
    auto garde = [&] {
        if (r.n > 0) p.rendus.push_back(Rendu{r.a, r.n, -1});
        r = RENDU_GROUPE{};
    };
    auto ajoute = [&](char* x, uint64_t n) {
        n = (n + 7) & ~uint64_t(7);
        if (joint_groupe_allocC(&r, x, n)) return;
        garde();
        r.a = x;
        r.n = n;
        r.plafond = plafond;
    };
    try {
        for (int32_t s = p.haut; s >= p.bas; --s) {
            const GLOBALE* glo = &tab[s];
            if (glo->nbt <= 0) continue;
            bool simple = true;
            for (int i = glo->nbt - 1; i >= 0 && simple; --i)
                simple = !glo->chp[i] || (glo->typ[i] != GLO_GLOBALE && !type_compte(glo->typ[i]));
            if (!simple) {
                garde();
                p.rendus.push_back(Rendu{nullptr, 0, s});
                continue;
            }
            for (int i = glo->nbt - 1; i >= 0; --i) {
                if (!glo->chp[i]) continue;
                const uint64_t taille = taille_valeurs(glo->nbe[i], glo->typ[i]);
                if (taille > 0 && taille <= UINT32_MAX) ajoute(glo->chp[i], taille);
            }
            ajoute(reinterpret_cast<char*>(glo->chp), TAILLE_TABLEAUX_GLOBALE(glo->nbt));
        }
        garde();
        p.ok = true;
    } catch (...) {
        p.rendus.clear();
        p.ok = false;
    }
}

}  // namespace

int glo_fils_max(int nb)
{
    const int avant = nb_fils_max;
    nb_fils_max = std::max(1, nb);
    return avant;
}

void desalloue_table_globale_groupe(GLOBALE* tab, int32_t haut, RENDU_GROUPE* g)
{
    if (!tab) return;
    const uint32_t plafond = decoupable_allocC();
    const int nb = (int)std::min<int64_t>(nb_fils_max, ((int64_t)haut + 1) / (TABLE_EN_PARALLELE / 2));
    if (haut + 1 < TABLE_EN_PARALLELE || nb < 2 || plafond == 0) {
        for (int32_t s = haut; s >= 0; --s)
            if (tab[s].nbt > 0) desalloue_stucture_globale_groupe(&tab[s], g);
        return;
    }
    // Shares from the top down; the threads only read the records, which are released here,
    // in the order of the walk one by one.
    std::vector<Part> parts((size_t)nb);
    const int64_t pas = ((int64_t)haut + nb) / nb;
    for (int k = 0; k < nb; ++k) {
        parts[(size_t)k].haut = (int32_t)std::max<int64_t>(-1, haut - k * pas);
        parts[(size_t)k].bas = (int32_t)std::max<int64_t>(0, haut - (k + 1) * pas + 1);
    }
    fait_parts_bdd(nb, [&](int k) { regarde_part(tab, parts[(size_t)k], plafond); });
    for (const Part& p : parts) {
        if (!p.ok) {
            // Not looked over (no memory for its list): record by record.
            for (int32_t s = p.haut; s >= p.bas; --s)
                if (tab[s].nbt > 0) desalloue_stucture_globale_groupe(&tab[s], g);
            continue;
        }
        // The plain records above a record released the usual way are emptied first, as the
        // walk would have left them.
        int32_t vides = p.haut;
        auto vide_jusqua = [&](int32_t bas) {
            for (; vides >= bas; --vides) vide_bloc(&tab[vides]);
        };
        for (const Rendu& r : p.rendus) {
            if (r.a) {
                rend_groupe_allocC_joint(g, r.a, (unsigned int)r.n);
                continue;
            }
            vide_jusqua(r.enr + 1);
            desalloue_stucture_globale_groupe(&tab[r.enr], g);
            vides = r.enr - 1;
        }
        vide_jusqua(p.bas);
    }
}

int desalloue_stucture_globale(GLOBALE* glo)
{
    if (!glo) return 0;
    if (glo->nbt <= 0) return 1;
    RENDU_GROUPE g;
    desalloue_stucture_globale_groupe(glo, &g);
    fin_groupe_allocC(&g);
    return 1;
}

int realloue_stucture_globale(int nbt, GLOBALE* glo)
{
    if (!glo) return 0;
    if (nbt == glo->nbt) return 1;
    if (nbt <= 0) return desalloue_stucture_globale(glo);
    if (nbt > INT16_MAX) return 0;
    // The new arrays come first, so that a failure leaves the block whole.
    char* bloc = static_cast<char*>(mallocC(TAILLE_TABLEAUX_GLOBALE(nbt)));
    if (!bloc) return 0;
    int ancien = glo->nbt;
    for (int i = ancien - 1; i >= nbt; --i) {
        desalloue_champs_globale(glo->nbe[i], glo->typ[i], glo->chp[i]);
    }
    GLOBALE neuf;
    place_tableaux(&neuf, bloc, nbt);
    for (int i = 0; i < nbt; ++i) {
        bool garde = i < ancien;
        neuf.chp[i] = garde ? glo->chp[i] : nullptr;
        neuf.nbe[i] = garde ? glo->nbe[i] : 0;
        neuf.typ[i] = garde ? glo->typ[i] : (int16_t)GLO_VIDE;
    }
    if (ancien > 0) freeC(glo->chp, TAILLE_TABLEAUX_GLOBALE(ancien));
    glo->nbt = (int16_t)nbt;
    glo->chp = neuf.chp;
    glo->nbe = neuf.nbe;
    glo->typ = neuf.typ;
    return 1;
}

int alloue_champs_globale(int32_t nbe, int type, char** champ)
{
    if (!champ) return 0;
    *champ = nullptr;
    uint64_t taille = taille_valeurs(nbe, type);
    if (taille == 0) return 1;
    if (taille > UINT32_MAX) return 0;
    char* v = static_cast<char*>(mallocC((unsigned int)taille));
    if (!v) return 0;
    alloue_chps_par_chps(0, nbe, type, v);
    *champ = v;
    return 1;
}

bool alloue_champ(GLOBALE* g, int c, int type, int32_t nb)
{
    g->typ[c] = static_cast<int16_t>(type);
    if (!alloue_champs_globale(nb, type, &g->chp[c])) return false;
    g->nbe[c] = nb;
    if (nb > 0) std::memset(g->chp[c], 0, static_cast<size_t>(nb) * static_cast<size_t>(taille_globale(type)));
    return true;
}

int desalloue_champs_globale(int32_t nbe, int type, char* valeurs)
{
    if (!valeurs) return 1;
    RENDU_GROUPE g;
    desalloue_champs_groupe(nbe, type, valeurs, &g);
    fin_groupe_allocC(&g);
    return 1;
}

int realloue_champs_globale(int32_t ancien, int32_t nouveau, int type, char** champ)
{
    if (!champ) return 0;
    if (ancien == nouveau) return 1;
    if (ancien < 0) ancien = 0;
    if (nouveau < 0) nouveau = 0;
    uint64_t to = taille_valeurs(ancien, type), tn = taille_valeurs(nouveau, type);
    if (to > UINT32_MAX || tn > UINT32_MAX) return 0;
    if (nouveau < ancien) desalloue_chps_par_chps(ancien, nouveau, type, *champ);
    char* v = static_cast<char*>(reallocC(*champ, (unsigned int)to, (unsigned int)tn));
    if (!v && tn > 0) {
        if (nouveau < ancien && *champ) {
            // A shrink that found no new block keeps the old one and gives back its tail, so that
            // the values already released are never released twice.
            uint64_t garde = (tn + 7) & ~uint64_t(7);
            if (garde < to) freeC(*champ + garde, (unsigned int)(to - garde));
            return 1;
        }
        return 0;
    }
    if (nouveau > ancien) alloue_chps_par_chps(ancien, nouveau, type, v);
    *champ = v;
    return 1;
}

int copie_stucture_globale(const GLOBALE* source, GLOBALE* dest)
{
    if (!source || !dest) return 0;
    if (!alloue_stucture_globale(source->nbt, dest)) return 0;
    for (int i = 0; i < source->nbt; ++i) {
        int32_t nbe = source->nbe[i];
        int type = source->typ[i];
        dest->typ[i] = (int16_t)type;
        if (!alloue_champs_globale(nbe, type, &dest->chp[i])) return 0;
        dest->nbe[i] = nbe;
        if (nbe <= 0 || !dest->chp[i] || !source->chp[i]) continue;
        if (type == GLO_GLOBALE) {
            const GLOBALE* s = reinterpret_cast<const GLOBALE*>(source->chp[i]);
            GLOBALE* d = reinterpret_cast<GLOBALE*>(dest->chp[i]);
            for (int32_t k = 0; k < nbe; ++k) {
                if (!copie_stucture_globale(&s[k], &d[k])) return 0;
            }
        } else {
            std::memcpy(dest->chp[i], source->chp[i], (size_t)taille_valeurs(nbe, type));
            compt_chps_par_chps(nbe, type, dest->chp[i]);
        }
    }
    return 1;
}

int alloue_chps_par_chps(int32_t premier, int32_t fin, int type, char* valeurs)
{
    if (!valeurs) return 1;
    for (int32_t i = premier; i < fin; ++i) {
        if (type == GLO_GLOBALE) {
            vide_bloc(reinterpret_cast<GLOBALE*>(valeurs) + i);
        } else if (type == GLO_HANDLE) {
            reinterpret_cast<void**>(valeurs)[i] = nullptr;
        }
    }
    return 1;
}

int desalloue_chps_par_chps(int32_t nbe, int32_t premier, int type, char* valeurs)
{
    if (!valeurs) return 1;
    if (premier < 0) premier = 0;
    if (type == GLO_GLOBALE) {
        RENDU_GROUPE g;
        for (int32_t i = nbe - 1; i >= premier; --i)
            desalloue_stucture_globale_groupe(reinterpret_cast<GLOBALE*>(valeurs) + i, &g);
        fin_groupe_allocC(&g);
    } else {
        rend_comptes(nbe, premier, type, valeurs);
    }
    return 1;
}

namespace {

// The counted references of values [premier, nbe), from the last down, lose one.
void rend_comptes(int32_t nbe, int32_t premier, int type, char* valeurs)
{
    // Values of the other types hold nothing to give back.
    if (type_compte(type)) {
        for (int32_t i = nbe - 1; i >= premier; --i)
            refs_comptees(type, valeurs, i, [](int profil, int32_t enr) {
                if (enr < 0) return;
                if (profil) d_comptpro_enr(enr); else d_compt_enr(enr);
            });
    }
}

}  // namespace

int compt_chps_par_chps(int32_t nbe, int type, char* valeurs)
{
    if (!valeurs || !type_compte(type)) return 1;
    for (int32_t i = 0; i < nbe; ++i) {
        refs_comptees(type, valeurs, i, [](int profil, int32_t enr) {
            if (enr < 0) return;
            if (profil) i_comptpro_enr(enr); else i_compt_enr(enr);
        });
    }
    return 1;
}

int init_triplet(TRIPLET* t)
{
    t->p0 = t->p1 = MAXELT_gen;
    t->m0 = t->m1 = 0;
    t->pt[0] = t->pt[1] = t->pt[2] = 0.0;
    return 0;
}

int init_pntsens(PNTSENS* p)
{
    p->p0 = MAXELT_gen;
    p->m0 = 0;
    return 0;
}

int init_mtxconv(MTXCONV* m)
{
    init_triplet(&m->ori);
    for (int i = 0; i < 9; ++i) m->mat[i] = (i % 4 == 0) ? 1.0 : 0.0;
    return 0;
}

int bd_trim_upc(char* texte)
{
    if (!texte) return 0;
    const char* deb = texte;
    while (*deb == ' ') ++deb;
    size_t lg = std::strlen(deb);
    while (lg > 0 && deb[lg - 1] == ' ') --lg;
    if (lg > LONG_NOM_MAX) lg = LONG_NOM_MAX;
    std::memmove(texte, deb, lg);
    texte[lg] = 0;
    for (size_t i = 0; i < lg; ++i) {
        if (texte[i] >= 'a' && texte[i] <= 'z') texte[i] = (char)(texte[i] - 'a' + 'A');
    }
    return (int)lg;
}

int nomentite_(char* nom, int* type, int* numero, int* enr)
{
    if (type) *type = 0;
    if (!nom || bd_trim_upc(nom) == 0) return 0;
    if (std::strcmp(nom, "ORIGINAL") == 0) {
        if (type) *type = 10;
        if (numero) *numero = 0;
        if (enr) *enr = std::abs(noenr_elt(0));
        return 1;
    }
    char lu[LONG_NOM_MAX + 1];
    for (int n = 0; n <= pos_fin_elt_gen; ++n) {
        l_snom(lu, n);
        bd_trim_upc(lu);
        if (std::strcmp(lu, nom) != 0) continue;
        if (type) *type = l_type(n);
        if (numero) *numero = n;
        if (enr) *enr = std::abs(noenr_elt(n));
        return 1;
    }
    return 0;
}
