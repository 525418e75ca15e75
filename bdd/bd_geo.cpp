// Element table of the current database (records in slots, numbers to slots and back) and the
// accessors of the element flags, short attributes, reference count, plane, coordinates, reals,
// name and font, and profile chain.
#include "bd_geo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "bd_loc.h"
#include "bd_par.h"
#include "bd_pla.h"

GLOBALE* tab_glo_elt_gen_bdd[NB_BDD] = {};
int32_t* tab_pos_elt_gen_bdd[NB_BDD] = {};
int32_t* tab_enr_elt_gen_bdd[NB_BDD] = {};
int32_t pos_glo_elt_gen_bdd[NB_BDD] = {};
int32_t pos_fin_elt_gen_bdd[NB_BDD] = {};
int32_t borne_elt_gen_bdd[NB_BDD] = {};

namespace {

const bool marques_initiales = [] {
    for (int s = 0; s < NB_BDD; ++s) pos_glo_elt_gen_bdd[s] = pos_fin_elt_gen_bdd[s] = -1;
    return true;
}();

// Field types and counts of a new element record.
const int16_t TYPES_ELT[ELT_NB_CHAMPS] = {GLO_OCTET,   GLO_INT2,    GLO_NOPLAN,  GLO_REEL8, GLO_CAR,
                                          GLO_LIENELT, GLO_GLOBALE, GLO_PNTETA,  GLO_GLOBALE, GLO_GLOBALE,
                                          GLO_REEL8,   GLO_GLOBALE, GLO_GLOBALE, GLO_COUL,  GLO_PNTELT};
const int32_t NBE_ELT[ELT_NB_CHAMPS] = {ELT_NB_FLAGS, ELT_NB_ATTR, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};

// Flags stored as 0 when set, so that a new record (all bytes 0) starts with them set.
constexpr bool FLAG_INVERSE[ELT_NB_FLAGS] = {false, false, true, false, true, true, true, true, true};

bool champ_present(const GLOBALE* g, int champ)
{
    return g && champ >= 0 && champ < g->nbt;
}

int32_t nbe_champ(const GLOBALE* g, int champ)
{
    return champ_present(g, champ) && g->chp[champ] ? g->nbe[champ] : 0;
}

// The record of the element in slot `enr`, or null when the slot is outside the table or empty.
GLOBALE* glo_enr(int enr)
{
    if (!tab_glo_elt_gen || enr < 0 || enr > pos_glo_elt_gen || enr >= MAXELT_gen) return nullptr;
    GLOBALE* g = &tab_glo_elt_gen[enr];
    return g->nbt > 0 ? g : nullptr;
}

// Replaces a field's values by `nbe` fresh values of its type; the old ones go only on success.
bool remplace_champ(GLOBALE* g, int champ, int32_t nbe)
{
    char* neuf = nullptr;
    if (!alloue_champs_globale(nbe, g->typ[champ], &neuf)) return false;
    desalloue_champs_globale(g->nbe[champ], g->typ[champ], g->chp[champ]);
    g->chp[champ] = neuf;
    g->nbe[champ] = nbe;
    return true;
}

// --- flags ---

// Inline: each flag's reader and writer is this with its byte known.
__attribute__((always_inline)) inline int lit_flag_glb(const GLOBALE* g, int octet)
{
    if (nbe_champ(g, ELT_FLAGS) <= octet) return 0;
    uint8_t v = (uint8_t)g->chp[ELT_FLAGS][octet];
    return (FLAG_INVERSE[octet] ? v == 0 : v != 0) ? 1 : 0;
}

__attribute__((always_inline)) inline int ecrit_flag(int n, int octet, bool mis)
{
    GLOBALE* g = glo_elt(n);
    if (nbe_champ(g, ELT_FLAGS) <= octet) return 0;
    // A flag written as it was changes nothing.
    if (lit_flag_glb(g, octet) == (mis ? 1 : 0)) return 0;
    change_elt(n);
    g->chp[ELT_FLAGS][octet] = (char)((mis != FLAG_INVERSE[octet]) ? 1 : 0);
    return 1;
}

// --- short attributes ---

int16_t* attr_glb(const GLOBALE* g, int indice)
{
    if (nbe_champ(g, ELT_ATTR) <= indice) return nullptr;
    return reinterpret_cast<int16_t*>(g->chp[ELT_ATTR]) + indice;
}

int lit_attr_glb(const GLOBALE* g, int indice)
{
    int16_t* a = attr_glb(g, indice);
    return a ? *a : 0;
}

int ecrit_attr(int valeur, int n, int indice)
{
    if (indice == ATTR_TYPE && valeur >= 10 && valeur <= 14) change_elts();
    change_elt(n);
    int16_t* a = attr_glb(glo_elt(n), indice);
    if (!a) return 0;
    *a = (int16_t)(uint16_t)(valeur & 0xFFFF);
    return 1;
}

int compt_plus(GLOBALE* g)
{
    change_table_elts();
    int16_t* c = attr_glb(g, ATTR_COMPT);
    if (c && *c + 1 < COMPT_MAX) ++*c;
    return 1;
}

int compt_moins(GLOBALE* g)
{
    change_table_elts();
    int16_t* c = attr_glb(g, ATTR_COMPT);
    if (c && *c > INT16_MIN) --*c;
    return 1;
}

// --- name and font ---

// The name and font held in field 4, bounded by the field's count.
struct NomFont {
    std::string_view nom;
    std::string_view font;
    bool present = false;
};

NomFont lit_nom_font(const GLOBALE* g)
{
    NomFont r;
    int32_t nb = nbe_champ(g, ELT_NOM);
    if (nb <= 0) return r;
    const char* v = g->chp[ELT_NOM];
    r.present = true;
    int32_t i = 0;
    while (i < nb && v[i] != 0) ++i;
    r.nom = std::string_view(v, (size_t)i);
    ++i;
    if (i >= nb || (uint8_t)v[i] == 2) return r;
    int32_t d = i;
    while (i < nb && v[i] != 0) ++i;
    r.font = std::string_view(v + d, (size_t)(i - d));
    return r;
}

// Copies at most LONG_NOM_MAX characters and the terminator.
void copie_bornee(char* dest, std::string_view t)
{
    size_t lg = t.copy(dest, LONG_NOM_MAX);
    dest[lg] = 0;
}

int ecrit_nom_font(int n, const char* nom, const char* font, bool change_nom)
{
    change_elt(n);
    GLOBALE* g = glo_elt(n);
    if (!champ_present(g, ELT_NOM)) return 0;
    NomFont actuel = lit_nom_font(g);
    std::string_view neuf = (change_nom ? nom : font) ? (change_nom ? nom : font) : "";
    std::string_view garde = change_nom ? actuel.font : actuel.nom;
    std::string_view ancien = change_nom ? actuel.nom : actuel.font;
    if (ancien.empty() && neuf.empty()) return 1;
    std::string_view nv = change_nom ? neuf : garde;
    std::string_view fv = change_nom ? garde : neuf;
    int32_t nb = (int32_t)(nv.size() + fv.size() + 3);
    char* v = nullptr;
    if (!alloue_champs_globale(nb, GLO_CAR, &v)) return 0;
    nv.copy(v, nv.size());
    v[nv.size()] = 0;
    fv.copy(v + nv.size() + 1, fv.size());
    v[nv.size() + 1 + fv.size()] = 0;
    v[nb - 1] = 2;
    desalloue_champs_globale(g->nbe[ELT_NOM], g->typ[ELT_NOM], g->chp[ELT_NOM]);
    g->chp[ELT_NOM] = v;
    g->nbe[ELT_NOM] = nb;
    return 1;
}

// --- profile chain ---

int32_t lien_prof(int n, int cote)
{
    GLOBALE* g = glo_elt(n);
    if (nbe_champ(g, ELT_PROF) < 2) return -1;
    return reinterpret_cast<int32_t*>(g->chp[ELT_PROF])[cote];
}

int voisin_prof(int n, int cote)
{
    if (n < 0 || n > pos_fin_elt_gen) return 0;
    int32_t s = lien_prof(n, cote);
    if (s < 0 || s >= MAXELT_gen || s >= borne_elt_gen_bdd[indpiece_bdd]) return MAXELT_gen;
    int e = tab_enr_elt_gen[s];
    if (e >= MAXELT_gen || !valid_elt(e)) return MAXELT_gen;
    return e;
}

int pose_prof(int n, int32_t precedent, int32_t suivant)
{
    GLOBALE* g = glo_elt(n);
    if (!champ_present(g, ELT_PROF)) return 0;
    if (g->nbe[ELT_PROF] != 2 || !g->chp[ELT_PROF]) {
        if (!remplace_champ(g, ELT_PROF, 2)) return 0;
    }
    int32_t* l = reinterpret_cast<int32_t*>(g->chp[ELT_PROF]);
    l[0] = precedent;
    l[1] = suivant;
    return 1;
}

// Walks to one end of the chain; a chain that loops without coming back to n stops after as
// many steps as there are elements, reported as closed.
int bout_prof(int n, int cote)
{
    int p = voisin_prof(n, cote);
    if (p == MAXELT_gen) return n;
    for (int pas = 0; pas <= pos_fin_elt_gen + 1; ++pas) {
        if (p == n) return -n;
        int q = voisin_prof(p, cote);
        if (q == MAXELT_gen) return p;
        p = q;
    }
    return -n;
}

}  // namespace

// --- table and record ---

int alloue_glo_elt(void)
{
    change_elts();
    int32_t n = MAXELT_gen;
    if (n <= 0) return 0;
    uint64_t tg = (uint64_t)n * sizeof(GLOBALE), tm = (uint64_t)n * sizeof(int32_t);
    if (tg > UINT32_MAX) return 0;
    // The empty record is all zero bytes: the record array is left untouched until used.
    // The maps are filled only as far as numbers and slots are used (etend_elt).
    GLOBALE* g = static_cast<GLOBALE*>(mallocC_vierge((unsigned int)tg));
    int32_t* pos = static_cast<int32_t*>(mallocC_vierge((unsigned int)tm));
    int32_t* enr = static_cast<int32_t*>(mallocC_vierge((unsigned int)tm));
    if (!g || !pos || !enr) {
        freeC(enr, (unsigned int)tm);
        freeC(pos, (unsigned int)tm);
        freeC(g, (unsigned int)tg);
        return 0;
    }
    tab_glo_elt_gen = g;
    tab_pos_elt_gen = pos;
    tab_enr_elt_gen = enr;
    borne_elt_gen_bdd[indpiece_bdd] = 0;
    pos_glo_elt_gen = -1;
    pos_fin_elt_gen = -1;
    return alloue_tab_pla();
}

int desalloue_glo_elt(void)
{
    change_elts();
    int32_t n = MAXELT_gen;
    desalloue_tab_pla();
    unsigned int tm = (unsigned int)((uint64_t)n * sizeof(int32_t));
    freeC(tab_pos_elt_gen, tm);
    freeC(tab_enr_elt_gen, tm);
    tab_pos_elt_gen = nullptr;
    tab_enr_elt_gen = nullptr;
    borne_elt_gen_bdd[indpiece_bdd] = 0;
    if (tab_glo_elt_gen) {
        // Slots above the highest one in use are empty. Records read together lie one after
        // the other: their memory goes back in a few runs.
        RENDU_GROUPE rendu;
        desalloue_table_globale_groupe(tab_glo_elt_gen, std::min(n - 1, pos_glo_elt_gen), &rendu);
        fin_groupe_allocC(&rendu);
        freeC(tab_glo_elt_gen, (unsigned int)((uint64_t)n * sizeof(GLOBALE)));
    }
    tab_glo_elt_gen = nullptr;
    pos_glo_elt_gen = -1;
    pos_fin_elt_gen = -1;
    return 0;
}

void etend_elt(int32_t i)
{
    int32_t& borne = borne_elt_gen_bdd[indpiece_bdd];
    if (i < borne) return;
    int32_t* pos = tab_pos_elt_gen;
    int32_t* enr = tab_enr_elt_gen;
    const int32_t max = MAXELT_gen;
    if (!pos || !enr || borne >= max) return;
    // A few pages at a time.
    const int64_t pas = 4096;
    const int32_t haut = (int32_t)std::min<int64_t>(max, ((int64_t)i + pas) / pas * pas);
    std::fill(pos + borne, pos + haut, max);
    std::fill(enr + borne, enr + haut, max);
    borne = haut;
}

void reprend_borne_elt(int32_t borne)
{
    int32_t& b = borne_elt_gen_bdd[indpiece_bdd];
    const int32_t max = MAXELT_gen;
    borne = std::clamp(borne, 0, std::max(max, 0));
    if (tab_pos_elt_gen && tab_enr_elt_gen && borne < b) {
        std::fill(tab_pos_elt_gen + borne, tab_pos_elt_gen + b, max);
        std::fill(tab_enr_elt_gen + borne, tab_enr_elt_gen + b, max);
    }
    b = std::max(b, borne);
}

int alloue_bdd_elt(GLOBALE* glo)
{
    if (!alloue_stucture_globale(ELT_NB_CHAMPS, glo)) return 0;
    for (int i = 0; i < ELT_NB_CHAMPS; ++i) {
        glo->typ[i] = TYPES_ELT[i];
        if (!alloue_champs_globale(NBE_ELT[i], TYPES_ELT[i], &glo->chp[i])) {
            desalloue_stucture_globale(glo);
            return 0;
        }
        glo->nbe[i] = NBE_ELT[i];
    }
    init_bdd_elt(glo);
    return 1;
}

int init_bdd_elt(GLOBALE* glo)
{
    const int champs[] = {ELT_FLAGS, ELT_ATTR, ELT_PLAN, ELT_COUL};
    for (int c : champs) {
        int32_t nb = nbe_champ(glo, c);
        if (nb > 0) std::memset(glo->chp[c], 0, (size_t)nb * (size_t)determine_taille_globale(glo->typ[c]));
    }
    return 0;
}

namespace {
uint64_t generation = 0;
uint64_t generation_table = 0;
// Grows with generation_table except at writes of coordinates, which neither delete an element
// nor change its references.
uint64_t generation_validite = 0;
// The generation of the last change that may have touched any element, and per database that of
// the last change of each element by number.
uint64_t generation_toutes = 0;
// The same without the changes of unknown records: that of the last change of every element's
// display (a plane, the first elements, the display cache).
uint64_t generation_dessin_toutes = 0;
std::vector<uint64_t> versions[NB_BDD];

// Every element's drawing changes now.
void change_dessin_toutes()
{
    generation_toutes = generation;
    generation_dessin_toutes = generation;
}

bool plan_elt(int t) { return t >= 10 && t <= 14; }

// Element n of the current database changes now. A plane changes what every element of it shows.
void marque_elt(int n)
{
    if (n < 0 || indpiece_bdd < 0 || indpiece_bdd >= NB_BDD) {
        change_dessin_toutes();
        return;
    }
    if (n < NB_ELT_FIXES) {
        change_dessin_toutes();
    } else if (const GLOBALE* g = glo_elt(n); g && plan_elt(lit_attr_glb(g, ATTR_TYPE))) {
        change_dessin_toutes();
    }
    std::vector<uint64_t>& v = versions[indpiece_bdd];
    if (size_t(n) >= v.size()) v.resize(std::max(size_t(n) + 1, v.size() + v.size() / 2), 0);
    v[size_t(n)] = generation;
}

// A write of an element's coordinates alone.
void change_coord_elt(int n)
{
    ++generation;
    ++generation_table;
    marque_elt(n);
}
}

uint64_t generation_elts(void) { return generation; }
void change_elts(void)
{
    ++generation;
    ++generation_table;
    ++generation_validite;
    generation_toutes = generation;
}
void change_elt(int n)
{
    ++generation;
    ++generation_table;
    ++generation_validite;
    marque_elt(n);
}
void change_dessin_elts(void)
{
    ++generation;
    change_dessin_toutes();
}
void change_dessin_elt(int n)
{
    ++generation;
    marque_elt(n);
}
uint64_t version_elt(int n)
{
    const uint64_t v = n >= 0 && indpiece_bdd >= 0 && indpiece_bdd < NB_BDD && size_t(n) < versions[indpiece_bdd].size()
                           ? versions[indpiece_bdd][size_t(n)]
                           : 0;
    return std::max(v, generation_toutes);
}
uint64_t version_propre_elt(int n)
{
    const uint64_t v = n >= 0 && indpiece_bdd >= 0 && indpiece_bdd < NB_BDD && size_t(n) < versions[indpiece_bdd].size()
                           ? versions[indpiece_bdd][size_t(n)]
                           : 0;
    return std::max(v, generation_dessin_toutes);
}

namespace {
// The bytes mixed into h eight at a time, the last ones with their count.
uint64_t empreinte_octets(uint64_t h, const void* o, size_t n)
{
    const unsigned char* c = static_cast<const unsigned char*>(o);
    const auto mele = [&h](uint64_t w) {
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 31;
    };
    for (; n >= 8; n -= 8, c += 8) {
        uint64_t w;
        std::memcpy(&w, c, 8);
        mele(w);
    }
    uint64_t w = n;
    for (size_t i = 0; i < n; ++i) w |= uint64_t(c[i]) << (8 * (i + 1));
    mele(w);
    return h;
}

// A block's field types, counts and values, nested blocks by their own fields.
uint64_t empreinte_bloc(uint64_t h, const GLOBALE& g)
{
    h = empreinte_octets(h, &g.nbt, sizeof g.nbt);
    if (g.nbt <= 0 || !g.typ || !g.nbe || !g.chp) return h;
    for (int f = 0; f < g.nbt; ++f) {
        const int16_t t = g.typ[f];
        const int32_t nb = g.nbe[f];
        h = empreinte_octets(h, &t, sizeof t);
        h = empreinte_octets(h, &nb, sizeof nb);
        if (nb <= 0 || !g.chp[f]) continue;
        if (t == GLO_GLOBALE) {
            const GLOBALE* s = reinterpret_cast<const GLOBALE*>(g.chp[f]);
            for (int32_t k = 0; k < nb; ++k) h = empreinte_bloc(h, s[k]);
        } else {
            h = empreinte_octets(h, g.chp[f], size_t(nb) * size_t(taille_globale(t)));
        }
    }
    return h;
}
}  // namespace

uint64_t empreinte_elt(int n)
{
    const GLOBALE* g = glo_elt(n);
    return g ? empreinte_bloc(1469598103934665603ull, *g) : 0;
}

uint64_t generation_table_elts(void) { return generation_table; }
void change_table_elts(void)
{
    ++generation_table;
    ++generation_validite;
}

ETAT_TABLE_ELTS etat_table_elts(void)
{
    ETAT_TABLE_ELTS e;
    e.bdd = indpiece_bdd;
    e.tab = tab_glo_elt_gen;
    e.fin = pos_fin_elt_gen;
    e.haut = pos_glo_elt_gen;
    e.generation = generation_table;
    return e;
}

ETAT_TABLE_ELTS etat_validite_elts(void)
{
    ETAT_TABLE_ELTS e = etat_table_elts();
    e.generation = generation_validite;
    return e;
}

int aj_bdd_elt(void)
{
    if (!tab_glo_elt_gen || !tab_pos_elt_gen || !tab_enr_elt_gen) return 0;
    int32_t num = pos_fin_elt_gen + 1;
    if (num >= MAXELT_gen) return 0;
    int32_t enr = -1;
    if (pos_fin_elt_gen != pos_glo_elt_gen) {
        for (int32_t s = 0; s <= pos_glo_elt_gen; ++s) {
            if (tab_glo_elt_gen[s].nbt == 0) {
                enr = s;
                break;
            }
        }
    }
    if (enr < 0) {
        if (pos_glo_elt_gen + 1 >= MAXELT_gen) return 0;
        enr = pos_glo_elt_gen + 1;
    }
    if (!alloue_bdd_elt(&tab_glo_elt_gen[enr])) return 0;
    return inscrit_elt(enr);
}

int inscrit_elt(int32_t enr)
{
    int32_t num = pos_fin_elt_gen + 1;
    change_elt(num);
    etend_elt(std::max(num, enr));
    tab_pos_elt_gen[num] = enr;
    tab_enr_elt_gen[enr] = num;
    pos_fin_elt_gen = num;
    if (enr > pos_glo_elt_gen) pos_glo_elt_gen = enr;
    return num;
}

int sup_bdd_elt(int n)
{
    change_elt(n);
    if (n < NB_ELT_FIXES) return 0;
    GLOBALE* g = glo_elt(n);
    if (nbe_champ(g, ELT_FLAGS) < 1 || g->chp[ELT_FLAGS][FLAG_SUP] != 0) return 0;
    g->chp[ELT_FLAGS][FLAG_SUP] = 1;
    return 1;
}

int recup_bdd_elt(int n)
{
    change_elt(n);
    GLOBALE* g = glo_elt(n);
    if (nbe_champ(g, ELT_FLAGS) < 1 || g->chp[ELT_FLAGS][FLAG_SUP] == 0) return 0;
    g->chp[ELT_FLAGS][FLAG_SUP] = 0;
    return 1;
}

// --- queries ---

int valid_glb(const GLOBALE* g)
{
    if (!g) return 0;
    return nbe_champ(g, ELT_FLAGS) < 1 || g->chp[ELT_FLAGS][FLAG_SUP] == 0 ? 1 : 0;
}

int valid_elt(int n)
{
    return valid_glb(glo_elt(n));
}

void l_entete_glb(const GLOBALE* g, ENTETE_ELT* e)
{
    *e = {};
    if (!g) return;
    // Each field's count looked at once; what lies beyond it reads as its reader gives it (0).
    const int32_t nf = nbe_champ(g, ELT_FLAGS);
    const uint8_t* f = reinterpret_cast<const uint8_t*>(g->chp[ELT_FLAGS]);
    auto flag = [&](int o) { return nf > o && (FLAG_INVERSE[o] ? f[o] == 0 : f[o] != 0) ? 1 : 0; };
    e->valide = nf < 1 || f[FLAG_SUP] == 0 ? 1 : 0;
    e->exis = flag(FLAG_EXIS);
    e->visu = flag(FLAG_VISU);
    e->sarc = flag(FLAG_SARC);
    const int32_t na = nbe_champ(g, ELT_ATTR);
    const int16_t* a = reinterpret_cast<const int16_t*>(g->chp[ELT_ATTR]);
    auto attr = [&](int i) { return na > i ? int32_t(a[i]) : 0; };
    e->type = attr(ATTR_TYPE);
    e->couche = attr(ATTR_COUCHE);
    e->trait = attr(ATTR_TRAIT);
    e->ngda = attr(ATTR_NGDA);
    e->plan = nbe_champ(g, ELT_PLAN) < 1 ? 0 : *reinterpret_cast<const NOPLAN*>(g->chp[ELT_PLAN]);
    // l_colorlong_glb's read, without a call out of this file.
    if (g->nbt > ELT_COUL && g->nbe[ELT_COUL] != 0 && g->chp[ELT_COUL]) {
        int32_t c;
        std::memcpy(&c, g->chp[ELT_COUL], sizeof c);
        e->couleur = c;
    }
}

int l_entete_elt(int n, ENTETE_ELT* e)
{
    const GLOBALE* g = glo_elt(n);
    l_entete_glb(g, e);
    return g ? 1 : 0;
}

int refer_elt(int n)
{
    const GLOBALE* g = glo_elt(n);
    if (!g) return 0;
    return l_compt_glb(g, n) != 0 && lit_flag_glb(g, FLAG_STOCK) && lit_flag_glb(g, FLAG_EXIS) ? 1 : 0;
}

int noenr_elt(int n)
{
    if (!tab_pos_elt_gen || n < 0 || n > pos_fin_elt_gen || n >= MAXELT_gen) return MAXELT_gen;
    int32_t s = tab_pos_elt_gen[n];
    return valid_elt(n) ? s : -s;
}

int posno_elt(int enr)
{
    if (!tab_enr_elt_gen || enr < 0 || enr > pos_glo_elt_gen || enr >= MAXELT_gen) return 0;
    int32_t e = tab_enr_elt_gen[enr];
    if (e >= MAXELT_gen) return MAXELT_gen;
    return valid_elt(e) ? e : -e;
}

namespace {

// Marks v seen in vu, which has a bit for each short value: true the first time.
bool premiere_fois(int v, uint64_t* vu)
{
    const uint32_t i = static_cast<uint16_t>(static_cast<int16_t>(v));
    const uint64_t bit = uint64_t(1) << (i & 63);
    if (vu[i >> 6] & bit) return false;
    vu[i >> 6] |= bit;
    return true;
}

// Adds v to the list once.
void note_usage(int v, uint64_t* vu, int16_t* liste, int32_t* nb)
{
    if (premiere_fois(v, vu)) liste[(*nb)++] = static_cast<int16_t>(v);
}

// Clears the bits of the values listed, leaving vu all zero again.
void oublie_usage(uint64_t* vu, const int16_t* liste, int32_t nb)
{
    for (int32_t k = 0; k < nb; ++k) {
        const uint32_t i = static_cast<uint16_t>(liste[k]);
        vu[i >> 6] &= ~(uint64_t(1) << (i & 63));
    }
}

}  // namespace

namespace {

// The last walk's usage and what it was taken from: the element table, the first element and
// the plane table.
struct UsagePrise {
    ETAT_TABLE_ELTS etat;
    int premier = -1;
    uint64_t plans = 0;
    int montres = 0;
    USAGE_ELTS u;
};

void copie_usage(const USAGE_ELTS& a, USAGE_ELTS* b)
{
    b->nb_couches = a.nb_couches;
    b->nb_materiaux = a.nb_materiaux;
    b->nb_plans = a.nb_plans;
    std::copy(a.couches, a.couches + a.nb_couches, b->couches);
    std::copy(a.materiaux, a.materiaux + a.nb_materiaux, b->materiaux);
    std::copy(a.plans, a.plans + a.nb_plans, b->plans);
}

int parcourt_usage(int premier, USAGE_ELTS* u, int16_t* types);

UsagePrise usage_prise;
// The types the last walk read, and the table they are of.
ETAT_TABLE_ELTS types_pris;
std::vector<int16_t> types_lus;

// The usage walk from `premier`, reading the types of the whole table on the way when there is
// room for them; the usage is kept for the next asking.
int recense(int premier, USAGE_ELTS* u)
{
    types_pris = ETAT_TABLE_ELTS{};
    bool types = true;
    try {
        types_lus.resize(pos_fin_elt_gen >= 0 ? (size_t)pos_fin_elt_gen + 1 : 0);
    } catch (...) {
        types_lus = std::vector<int16_t>();
        types = false;
    }
    const int montres = parcourt_usage(premier, u, types ? types_lus.data() : nullptr);
    UsagePrise* const prise = &usage_prise;
    // Taken after the walk: the plane table it read may have been rebuilt on the way.
    prise->etat = etat_table_elts();
    prise->premier = premier;
    prise->plans = version_tab_pla();
    prise->montres = montres;
    if (u != &prise->u) copie_usage(*u, &prise->u);
    if (types) types_pris = prise->etat;
    return montres;
}

}  // namespace

int usage_elts(int premier, USAGE_ELTS* u)
{
    UsagePrise* const prise = &usage_prise;
    if (prise->etat == etat_table_elts() && prise->premier == premier && prise->plans == version_tab_pla()) {
        copie_usage(prise->u, u);
        return prise->montres;
    }
    return recense(premier, u);
}

const int16_t* types_elts(int32_t* nb)
{
    if (!(types_pris == etat_table_elts())) recense(NB_ELT_RESERVES, &usage_prise.u);
    if (!(types_pris == etat_table_elts())) {
        *nb = 0;
        return nullptr;
    }
    *nb = (int32_t)types_lus.size();
    return types_lus.data();
}

namespace {

// Elements [debut, fin): their types into `types` when given; for each shown one from `premier`
// on, note(k, v) with its layer (k 0), material (1) and plane (2). The number shown.
template <typename Note>
int parcourt_part(int debut, int fin, int premier, int16_t* types, Note note)
{
    int montres = 0;
    for (int n = debut; n < fin; ++n) {
        const GLOBALE* g = glo_elt(n);
        if (types) types[n] = (int16_t)lit_attr_glb(g, ATTR_TYPE);
        if (n < premier || !valid_glb(g) || !lit_flag_glb(g, FLAG_EXIS) || !lit_flag_glb(g, FLAG_VISU)) continue;
        ++montres;
        note(0, lit_attr_glb(g, ATTR_COUCHE));
        note(1, lit_attr_glb(g, ATTR_NGDA));
        const int p = l_plan_glb(g);
        if (test_axe_plan(n, p) < 0) note(2, p);
    }
    return montres;
}

// What a thread's share of the walk met: each value once, in the order first met in the share.
struct PartUsage {
    int debut = 0, fin = 0;
    int montres = 0;
    std::vector<int16_t> listes[3];
    bool ok = false;
};

void parcourt_part_seule(PartUsage& p, int premier, int16_t* types)
{
    try {
        std::unique_ptr<uint64_t[]> vu(new uint64_t[3 * (USAGE_NB_VALEURS / 64)]());
        p.montres = parcourt_part(p.debut, p.fin, premier, types, [&](int k, int v) {
            if (premiere_fois(v, vu.get() + (size_t)k * (USAGE_NB_VALEURS / 64)))
                p.listes[k].push_back(static_cast<int16_t>(v));
        });
        p.ok = true;
    } catch (...) {
        p.ok = false;
    }
}

// With `types`, the types of every element from 0 are read into it on the way. A large table is
// cut in shares walked at once; their values are then noted share after share, which keeps the
// order in which one walk would have met them.
int parcourt_usage(int premier, USAGE_ELTS* u, int16_t* types)
{
    static uint64_t vu[3][USAGE_NB_VALEURS / 64];
    u->nb_couches = u->nb_materiaux = u->nb_plans = 0;
    int16_t* const listes[3] = {u->couches, u->materiaux, u->plans};
    int32_t* const nbs[3] = {&u->nb_couches, &u->nb_materiaux, &u->nb_plans};
    auto note = [&](int k, int v) { note_usage(v, vu[k], listes[k], nbs[k]); };
    const int debut = types ? 0 : std::max(premier, 0), fin = pos_fin_elt_gen + 1;
    const int nb = nb_parts_bdd((int64_t)fin - debut);
    int montres = 0;
    if (nb < 2) {
        montres = parcourt_part(debut, fin, premier, types, note);
    } else {
        std::vector<PartUsage> parts;
        try {
            parts.resize((size_t)nb);
        } catch (...) {
        }
        if (parts.empty()) {
            montres = parcourt_part(debut, fin, premier, types, note);
        } else {
            for (int k = 0; k < nb; ++k) {
                parts[(size_t)k].debut = debut + (int)debut_part_bdd(fin - debut, k, nb);
                parts[(size_t)k].fin = debut + (int)debut_part_bdd(fin - debut, k + 1, nb);
            }
            fait_parts_bdd(nb, [&](int k) { parcourt_part_seule(parts[(size_t)k], premier, types); });
            for (const PartUsage& p : parts) {
                // A share without memory for its lists is walked here.
                if (!p.ok) {
                    montres += parcourt_part(p.debut, p.fin, premier, types, note);
                    continue;
                }
                montres += p.montres;
                for (int k = 0; k < 3; ++k)
                    for (int16_t v : p.listes[k]) note(k, v);
            }
        }
    }
    oublie_usage(vu[0], u->couches, u->nb_couches);
    oublie_usage(vu[1], u->materiaux, u->nb_materiaux);
    oublie_usage(vu[2], u->plans, u->nb_plans);
    return montres;
}

}  // namespace

int fin_elt(int n)
{
    return n < 0 || n > pos_fin_elt_gen ? 1 : 0;
}

int dernier_elt(void)
{
    return pos_fin_elt_gen;
}

int total_elt(void)
{
    int nb = 0;
    for (int n = NB_ELT_FIXES; n <= pos_fin_elt_gen; ++n) nb += valid_elt(n);
    return nb;
}

int denorec_elt(void)
{
    return pos_glo_elt_gen;
}

int32_t num_vers_enr_elt(int n)
{
    if (!tab_pos_elt_gen || n == INT32_MIN) return -1;
    int a = std::abs(n);
    if (a >= MAXELT_gen) return -1;
    return a < borne_elt_gen_bdd[indpiece_bdd] ? tab_pos_elt_gen[a] : MAXELT_gen;
}

int enr_vers_num_elt(int32_t enr)
{
    if (!tab_enr_elt_gen || enr < 0 || enr >= MAXELT_gen) return MAXELT_gen;
    int32_t e = enr < borne_elt_gen_bdd[indpiece_bdd] ? tab_enr_elt_gen[enr] : MAXELT_gen;
    if (e >= MAXELT_gen) return -MAXELT_gen;
    return valid_elt(e) ? e : -e;
}

// --- whole fields ---

static GLOBALE* sous_bloc(int champ, int sous_champ, int n)
{
    GLOBALE* g = glo_elt(n);
    if (nbe_champ(g, champ) <= 0 || g->typ[champ] != GLO_GLOBALE) return nullptr;
    GLOBALE* b = reinterpret_cast<GLOBALE*>(g->chp[champ]);
    return sous_champ >= 0 && sous_champ < b->nbt ? b : nullptr;
}

int e_tout_adrelt(int nbval, int champ, int32_t nbitem, void* donnees, int n)
{
    change_elt(n);
    GLOBALE* g = glo_elt(n);
    if (!champ_present(g, champ)) return 0;
    g->nbe[champ] = nbval * nbitem;
    g->chp[champ] = static_cast<char*>(donnees);
    return 1;
}

int l_tout_adrelt(int nbval, int champ, int32_t* nbitem, void** donnees, int n)
{
    GLOBALE* g = glo_elt(n);
    if (!champ_present(g, champ) || nbval == 0) {
        if (nbitem) *nbitem = 0;
        if (donnees) *donnees = nullptr;
        return 0;
    }
    if (nbitem) *nbitem = g->nbe[champ] / nbval;
    if (donnees) *donnees = g->chp[champ];
    return 1;
}

int glo_tout_elt(int champ, GLOBALE** bloc, int n)
{
    GLOBALE* g = glo_elt(n);
    if (nbe_champ(g, champ) <= 0) return 0;
    if (bloc) *bloc = reinterpret_cast<GLOBALE*>(g->chp[champ]);
    return 1;
}

int all_tout_elt(int champ, int sous_champ, int32_t nbe, int n)
{
    GLOBALE* b = sous_bloc(champ, sous_champ, n);
    if (!b) return 0;
    if (!realloue_champs_globale(b->nbe[sous_champ], nbe, b->typ[sous_champ], &b->chp[sous_champ])) return 0;
    b->nbe[sous_champ] = nbe;
    return 1;
}

int des_tout_elt(int champ, int sous_champ, int n)
{
    GLOBALE* b = sous_bloc(champ, sous_champ, n);
    if (!b) return 0;
    desalloue_champs_globale(b->nbe[sous_champ], b->typ[sous_champ], b->chp[sous_champ]);
    b->nbe[sous_champ] = 0;
    b->chp[sous_champ] = nullptr;
    return 1;
}

int tes_tout_elt(int champ, int sous_champ, int n)
{
    GLOBALE* b = sous_bloc(champ, sous_champ, n);
    return b ? b->nbe[sous_champ] : 0;
}

// The place of value `indice` of a sub-field when `taille` bytes from there stay inside it.
static char* valeur_sous_champ(int champ, int sous_champ, int32_t indice, int taille, int n)
{
    GLOBALE* b = sous_bloc(champ, sous_champ, n);
    if (!b || !b->chp[sous_champ] || indice < 0 || indice >= b->nbe[sous_champ] || taille < 0) return nullptr;
    int pas = determine_taille_globale(b->typ[sous_champ]);
    if (pas <= 0) pas = taille;
    uint64_t deb = (uint64_t)indice * (uint64_t)pas;
    if (deb + (uint64_t)taille > (uint64_t)b->nbe[sous_champ] * (uint64_t)pas) return nullptr;
    return b->chp[sous_champ] + deb;
}

int e_tout_elt(int champ, int sous_champ, int32_t indice, int taille, const void* donnees, int n)
{
    change_elt(n);
    char* v = valeur_sous_champ(champ, sous_champ, indice, taille, n);
    if (!v || !donnees) return 0;
    std::memcpy(v, donnees, (size_t)taille);
    return 1;
}

int l_tout_elt(int champ, int sous_champ, int32_t indice, int taille, void* donnees, int n)
{
    char* v = valeur_sous_champ(champ, sous_champ, indice, taille, n);
    if (!v || !donnees) return 0;
    std::memcpy(donnees, v, (size_t)taille);
    return 1;
}

// --- flags ---

#define FAMILLE_FLAG(nom, octet)                                           \
    int l_##nom(int n) { return lit_flag_glb(glo_elt(n), octet); }         \
    int e_##nom(int n) { return ecrit_flag(n, octet, true); }              \
    int a_##nom(int n) { return ecrit_flag(n, octet, false); }

FAMILLE_FLAG(sinv, FLAG_SINV)
FAMILLE_FLAG(sarc, FLAG_SARC)
FAMILLE_FLAG(manip, FLAG_MANIP)
FAMILLE_FLAG(stock, FLAG_STOCK)
FAMILLE_FLAG(exis, FLAG_EXIS)
FAMILLE_FLAG(visu, FLAG_VISU)
FAMILLE_FLAG(util, FLAG_UTIL)
FAMILLE_FLAG(blie, FLAG_BLIE)

int l_sinv_glb(const GLOBALE* glo) { return lit_flag_glb(glo, FLAG_SINV); }
int l_sarc_glb(const GLOBALE* glo) { return lit_flag_glb(glo, FLAG_SARC); }
int l_manip_glb(const GLOBALE* glo) { return lit_flag_glb(glo, FLAG_MANIP); }

int a_manip_elts(int premier)
{
    // Memory-bound: the field tables of the records a few ahead are asked for, then their flags.
    constexpr int AVANCE = 8;
    int effaces = 0;
    for (int n = std::max(premier, 0); n <= pos_fin_elt_gen; n++) {
        if (const GLOBALE* a = glo_elt(n + AVANCE)) __builtin_prefetch(a->chp);
        if (const GLOBALE* a = glo_elt(n + AVANCE / 2); a && a->chp[ELT_FLAGS]) __builtin_prefetch(a->chp[ELT_FLAGS]);
        GLOBALE* g = glo_elt(n);
        if (!lit_flag_glb(g, FLAG_MANIP)) continue;
        g->chp[ELT_FLAGS][FLAG_MANIP] = (char)(FLAG_INVERSE[FLAG_MANIP] ? 1 : 0);
        change_elt(n);
        effaces++;
    }
    return effaces;
}

// --- short attributes ---

#define FAMILLE_ATTR(nom, indice)                                              \
    int e_##nom(int valeur, int n) { return ecrit_attr(valeur, n, indice); }   \
    int l_##nom(int n) { return lit_attr_glb(glo_elt(n), indice); }

FAMILLE_ATTR(type, ATTR_TYPE)
FAMILLE_ATTR(couche, ATTR_COUCHE)
FAMILLE_ATTR(trait, ATTR_TRAIT)
FAMILLE_ATTR(groupe, ATTR_GROUPE)
FAMILLE_ATTR(ngda, ATTR_NGDA)

int l_type_glb(const GLOBALE* glo) { return lit_attr_glb(glo, ATTR_TYPE); }
int l_couche_glb(const GLOBALE* glo) { return lit_attr_glb(glo, ATTR_COUCHE); }
int l_trait_glb(const GLOBALE* glo) { return lit_attr_glb(glo, ATTR_TRAIT); }
int l_ngda_glb(const GLOBALE* glo) { return lit_attr_glb(glo, ATTR_NGDA); }

// Records of older files hold 6 attributes: blov grows field 1 to 7.
int e_blov(int valeur, int n)
{
    GLOBALE* g = glo_elt(n);
    if (!champ_present(g, ELT_ATTR)) return 0;
    int32_t nb = nbe_champ(g, ELT_ATTR);
    if (nb <= ATTR_BLOV) {
        if (!realloue_champs_globale(g->nbe[ELT_ATTR], ELT_NB_ATTR, GLO_INT2, &g->chp[ELT_ATTR])) return 0;
        int16_t* a = reinterpret_cast<int16_t*>(g->chp[ELT_ATTR]);
        for (int i = std::max(nb, 0); i < ELT_NB_ATTR; ++i) a[i] = 0;
        g->nbe[ELT_ATTR] = ELT_NB_ATTR;
    }
    return ecrit_attr(valeur, n, ATTR_BLOV);
}

int l_blov(int n) { return lit_attr_glb(glo_elt(n), ATTR_BLOV); }
int l_blov_glb(const GLOBALE* glo) { return lit_attr_glb(glo, ATTR_BLOV); }

// --- reference count ---

int e_compt(int valeur, int n)
{
    change_table_elts();
    GLOBALE* g = glo_elt(n);
    if (!g) return 0;
    if (n < NB_ELT_FIXES || valeur >= COMPT_MAX) return 1;
    int16_t* c = attr_glb(g, ATTR_COMPT);
    if (c) *c = (int16_t)(uint16_t)(valeur & 0xFFFF);
    return 1;
}

int i_compt(int n)
{
    GLOBALE* g = glo_elt(n);
    if (!g) return 0;
    return n < NB_ELT_FIXES ? 1 : compt_plus(g);
}

int d_compt(int n)
{
    GLOBALE* g = glo_elt(n);
    if (!g) return 0;
    return n < NB_ELT_RESERVES ? 1 : compt_moins(g);
}

int l_compt_glb(const GLOBALE* g, int n)
{
    if (!g) return 0;
    return n < NB_ELT_RESERVES ? 1 : lit_attr_glb(g, ATTR_COMPT);
}

int l_compt(int n)
{
    return l_compt_glb(glo_elt(n), n);
}

// By slot: elements 0 to 11 always sit in slots 0 to 11.
int i_compt_enr(int enr)
{
    GLOBALE* g = glo_enr(enr);
    if (!g) return 0;
    return enr < NB_ELT_FIXES ? 1 : compt_plus(g);
}

int d_compt_enr(int enr)
{
    GLOBALE* g = glo_enr(enr);
    if (!g) return 0;
    return enr < NB_ELT_RESERVES ? 1 : compt_moins(g);
}

// --- plane ---

int e_plan(int valeur, int n)
{
    change_elt(n);
    GLOBALE* g = glo_elt(n);
    if (nbe_champ(g, ELT_PLAN) < 1) return 0;
    *reinterpret_cast<NOPLAN*>(g->chp[ELT_PLAN]) = (NOPLAN)(uint16_t)(valeur & 0xFFFF);
    return 1;
}

namespace {
__attribute__((always_inline)) inline int plan_glb(const GLOBALE* glo)
{
    if (nbe_champ(glo, ELT_PLAN) < 1) return 0;
    return *reinterpret_cast<const NOPLAN*>(glo->chp[ELT_PLAN]);
}
}  // namespace

int l_plan_glb(const GLOBALE* glo) { return plan_glb(glo); }

int l_plan(int n) { return plan_glb(glo_elt(n)); }

// --- coordinates ---

int e_tabfca(int dim, int32_t nbpt, const double* tab, int n)
{
    change_coord_elt(n);
    GLOBALE* g = glo_elt(n);
    if (!champ_present(g, ELT_FCA) || dim <= 0 || nbpt < 0) return 0;
    int64_t nb = (int64_t)dim * nbpt;
    if (nb > INT32_MAX) return 0;
    if (nb == 0) return 1;
    if (!tab) return 0;
    if (nbe_champ(g, ELT_FCA) < nb && !remplace_champ(g, ELT_FCA, (int32_t)nb)) return 0;
    std::memcpy(g->chp[ELT_FCA], tab, (size_t)nb * sizeof(double));
    return 1;
}

int l_tabfca(int dim, int32_t* nbpt, double* tab, int n)
{
    return l_tabfca_glb(dim, nbpt, tab, glo_elt(n));
}

int l_tabfca_glb(int dim, int32_t* nbpt, double* tab, const GLOBALE* g)
{
    int32_t capacite = nbpt ? *nbpt : 0;
    if (nbpt) *nbpt = 0;
    if (!g || dim == 0) return 0;
    int32_t stocke = nbe_champ(g, ELT_FCA);
    int32_t nb = std::min(capacite, stocke / dim);
    if (nb <= 0 || dim < 0 || !tab) return 1;
    std::memcpy(tab, g->chp[ELT_FCA], (size_t)nb * (size_t)dim * sizeof(double));
    *nbpt = nb;
    return 1;
}

int e_adrfca(int dim, int32_t nbpt, double* tab, int n)
{
    change_elt(n);
    GLOBALE* g = glo_elt(n);
    if (!champ_present(g, ELT_FCA)) return 0;
    g->nbe[ELT_FCA] = dim * nbpt;
    g->chp[ELT_FCA] = reinterpret_cast<char*>(tab);
    return 1;
}

int l_adrfca_glb(int dim, int32_t* nbpt, double** tab, const GLOBALE* glo)
{
    if (nbpt) *nbpt = 0;
    if (tab) *tab = nullptr;
    if (!champ_present(glo, ELT_FCA) || dim == 0) return 0;
    if (nbpt) *nbpt = glo->nbe[ELT_FCA] / dim;
    if (tab) *tab = reinterpret_cast<double*>(glo->chp[ELT_FCA]);
    return 1;
}

int l_adrfca(int dim, int32_t* nbpt, double** tab, int n)
{
    return l_adrfca_glb(dim, nbpt, tab, glo_elt(n));
}

// --- reals ---

int e_ree(int indice, double valeur, int n)
{
    change_elt(n);
    GLOBALE* g = glo_elt(n);
    if (indice < 0 || indice >= nbe_champ(g, ELT_REE)) return 0;
    reinterpret_cast<double*>(g->chp[ELT_REE])[indice] = valeur;
    return 1;
}

int l_ree(int indice, double* valeur, int n)
{
    GLOBALE* g = glo_elt(n);
    if (indice < 0 || indice >= nbe_champ(g, ELT_REE) || !valeur) return 0;
    *valeur = reinterpret_cast<double*>(g->chp[ELT_REE])[indice];
    return 1;
}

// --- name and font ---

int encode_nom_font(char* dest, const char* nom, const char* font)
{
    if (!dest) return 0;
    if (!nom) nom = "";
    if (!font) font = "";
    size_t ln = std::strlen(nom), lf = std::strlen(font);
    std::memcpy(dest, nom, ln + 1);
    std::memcpy(dest + ln + 1, font, lf + 1);
    dest[ln + lf + 2] = 2;
    return (int)(ln + lf + 3);
}

int decode_nom_font(const char* source, char* nom, char* font)
{
    if (nom) nom[0] = 0;
    if (font) font[0] = 0;
    if (!source) return 0;
    size_t ln = std::strlen(source);
    if (nom) std::memcpy(nom, source, ln + 1);
    const char* f = source + ln + 1;
    if ((uint8_t)*f != 2 && font) std::strcpy(font, f);
    return 0;
}

int taille_nom_font(const char* source, int* tnom, int* tfont)
{
    if (tnom) *tnom = 0;
    if (tfont) *tfont = 0;
    if (!source) return 0;
    size_t ln = std::strlen(source);
    const char* f = source + ln + 1;
    if (tnom) *tnom = (int)ln + 1;
    if (tfont) *tfont = (uint8_t)*f == 2 ? 0 : (int)std::strlen(f) + 1;
    return 0;
}

int e_snom(const char* nom, int n) { return ecrit_nom_font(n, nom, nullptr, true); }
int e_font(const char* font, int n) { return ecrit_nom_font(n, nullptr, font, false); }

int l_snom(char* nom, int n)
{
    if (!nom) return 0;
    nom[0] = 0;
    GLOBALE* g = glo_elt(n);
    if (!g) return 0;
    copie_bornee(nom, lit_nom_font(g).nom);
    return 1;
}

int l_snom_glb(char* nom, const GLOBALE* glo)
{
    if (!nom || !glo) return 0;
    NomFont nf = lit_nom_font(glo);
    if (nf.present) copie_bornee(nom, nf.nom);
    return 1;
}

void l_nom_font_glb(const GLOBALE* g, char* nom, char* font, size_t* lnom, size_t* lfont)
{
    const NomFont nf = g ? lit_nom_font(g) : NomFont{};
    *lnom = nf.nom.copy(nom, LONG_NOM_MAX);
    nom[*lnom] = 0;
    *lfont = nf.font.copy(font, LONG_NOM_MAX);
    font[*lfont] = 0;
}

int l_longsnom_glb(const GLOBALE* glo)
{
    NomFont nf = lit_nom_font(glo);
    return nf.present ? (int)nf.nom.size() + 1 : 0;
}

int l_longsnom(int n) { return l_longsnom_glb(glo_elt(n)); }

int l_font(char* font, int n)
{
    if (!font) return 0;
    font[0] = 0;
    GLOBALE* g = glo_elt(n);
    if (!g) return 0;
    copie_bornee(font, lit_nom_font(g).font);
    return 1;
}

int l_font_glb(char* font, const GLOBALE* glo)
{
    if (!font || !glo) return 0;
    if (nbe_champ(glo, ELT_NOM) >= 2) copie_bornee(font, lit_nom_font(glo).font);
    return 1;
}

// --- profile chain ---

int e_prof(int n, int precedent, int suivant)
{
    change_elt(n);
    auto enr = [](int v) -> int32_t {
        if (v == 0 || v == INT32_MIN) return -1;
        int a = std::abs(v);
        return a > pos_fin_elt_gen ? -1 : tab_pos_elt_gen[a];
    };
    if (!glo_elt(n)) return 0;
    return pose_prof(n, enr(precedent), enr(suivant));
}

int e_prof_enr(int n, int enr_precedent, int enr_suivant)
{
    change_elt(n);
    auto enr = [](int s) -> int32_t {
        if (s == 0 || s == INT32_MIN) return -1;
        int a = std::abs(s);
        return a >= MAXELT_gen ? -1 : a;
    };
    return pose_prof(n, enr(enr_precedent), enr(enr_suivant));
}

int a_prof(int n)
{
    change_elt(n);
    GLOBALE* g = glo_elt(n);
    if (nbe_champ(g, ELT_PROF) <= 0) return 0;
    desalloue_champs_globale(g->nbe[ELT_PROF], g->typ[ELT_PROF], g->chp[ELT_PROF]);
    g->nbe[ELT_PROF] = 0;
    g->chp[ELT_PROF] = nullptr;
    a_sinv(n);
    return 1;
}

int l_prof(int n)
{
    return nbe_champ(glo_elt(n), ELT_PROF) > 0 ? 1 : 0;
}

int l_propr(int n) { return voisin_prof(n, 0); }
int l_prosu(int n) { return voisin_prof(n, 1); }

int ord_pro(int* premier, int* second)
{
    if (!premier || !second) return 0;
    if (l_prosu(*premier) == *second) return 1;
    if (l_propr(*premier) == *second) {
        std::swap(*premier, *second);
        return 1;
    }
    return 0;
}

int pre_pro(int n) { return bout_prof(n, 0); }
int der_pro(int n) { return bout_prof(n, 1); }

int a_profil(void)
{
    for (int n = 0; n <= pos_fin_elt_gen; ++n) a_prof(n);
    return 0;
}

// Each step takes one element out of the chain, so a loop ends once it comes back to an
// element already out; the step bound is a second guard.
int annule_profil(int n)
{
    int cour = std::abs(pre_pro(n));
    for (int pas = 0; pas <= pos_fin_elt_gen + 1; ++pas) {
        int suiv = l_prosu(cour);
        a_prof(cour);
        if (suiv == MAXELT_gen || suiv == 0) break;
        cour = std::abs(suiv);
    }
    return 0;
}
