// Machining cycles of profiles: the cycle list of a profile, the stored cycle, its trajectory and
// geometry sub-records and the accessors of its sub-records by index.
#include <cstdlib>
#include <cstring>

#include "bd_cyc.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_pro.h"
#include "bd_tra.h"

// A trajectory reference is stored as the trajectory's slot, which never changes while the
// trajectory lives; it reads back under the trajectory's current number. Compaction frees the
// slots of deleted trajectories, and oublie_tra_libres_cyc then clears every reference to them.

namespace {

constexpr size_t TAILLE_TXT = sizeof(CH255);

PNTTRA CYCTRAJET::* const refs_tra[CTR_NB_REF] = {
    &CYCTRAJET::dapp, &CYCTRAJET::fapp, &CYCTRAJET::dret, &CYCTRAJET::fret, &CYCTRAJET::dtra,
    &CYCTRAJET::ftra, &CYCTRAJET::dtrs, &CYCTRAJET::ftrs, &CYCTRAJET::dcab, &CYCTRAJET::fcab,
    &CYCTRAJET::dcot, &CYCTRAJET::fcot, &CYCTRAJET::drap, &CYCTRAJET::frap};

const int champs_listes[] = {CYC_TRA, CYC_GEO, CYC_TEC, CYC_CRF, CYC_FCT};

template <typename T>
T* valeurs(GLOBALE* g, int c)
{
    return reinterpret_cast<T*>(g->chp[c]);
}

bool champ_forme(const GLOBALE* g, int c, int type, int32_t nb)
{
    return c < g->nbt && g->typ[c] == type && g->nbe[c] >= nb && (nb == 0 || g->chp[c] != nullptr);
}

bool forme_cyc(const GLOBALE* g)
{
    if (g == nullptr || g->nbt < CYC_NB_CHAMPS) return false;
    if (!champ_forme(g, CYC_TXT, GLO_TXT256, 2) || !champ_forme(g, CYC_ENT, GLO_INT2, CYC_NB_ENT) ||
        !champ_forme(g, CYC_PLAN, GLO_NOPLAN, 1) || !champ_forme(g, CYC_REE, GLO_REEL8, CYC_NB_REE) ||
        !champ_forme(g, CYC_LAB, GLO_PNTTRA, 1))
        return false;
    for (int c : champs_listes)
        if (g->typ[c] != GLO_GLOBALE) return false;
    return true;
}

bool forme_cyctra(const GLOBALE* g)
{
    return g->nbt >= CTR_NB_CHAMPS && champ_forme(g, CTR_REF, GLO_PNTTRA, CTR_NB_REF) &&
           champ_forme(g, CTR_PLAN, GLO_NOPLAN, 1) && champ_forme(g, CTR_ENT, GLO_INT2, 2);
}

bool forme_cycgeo(const GLOBALE* g)
{
    return g->nbt >= CGE_NB_CHAMPS && champ_forme(g, CGE_REF, GLO_PNTELT, 2) && champ_forme(g, CGE_ENT, GLO_INT2, 1);
}

// Trajectory references: a number (mode 0) or a slot (other modes) to the stored slot, -1 for none.
int32_t tra_vers_enr(int mode, int v)
{
    if (v == INT32_MIN || std::abs(v) >= MAXTRA_gen) return -1;
    if (mode != 0) return v;
    const int a = std::abs(v);
    if (tab_pos_tra_gen == nullptr) return -1;
    const int32_t s = tab_pos_tra_gen[a];
    return s >= 0 && s < MAXTRA_gen ? s : -1;
}

// The stored slot back to a number, negated when not valid (-MAXTRA_gen for a free slot).
int enr_vers_tra(int mode, int32_t s)
{
    if (s < 0) return MAXTRA_gen;
    if (mode != 0) return s;
    const int p = posno_tra(s);
    return p == MAXTRA_gen ? -MAXTRA_gen : p;
}

int32_t elt_vers_enr(int n)
{
    const int32_t s = num_vers_enr_elt(n);
    return s >= 0 && s < MAXELT_gen ? s : -1;
}

// Resizes list field c of a cycle to nb nested records; released beyond, empty ones added.
bool redimensionne(GLOBALE* g, int c, int32_t nb)
{
    if (!realloue_champs_globale(g->nbe[c], nb, GLO_GLOBALE, &g->chp[c])) return false;
    g->nbe[c] = nb;
    if (nb == 0) g->chp[c] = nullptr;
    return true;
}

bool construit_cyc(GLOBALE* g, const CYCLE* c)
{
    if (!alloue_stucture_globale(CYC_NB_CHAMPS, g)) return false;
    const int32_t nb[] = {c->nbsscyc, c->nbssgeo, c->ntec, c->ncrf, c->nfct};
    bool ok = alloue_champ_cyc(g, CYC_TXT, GLO_TXT256, 2) && alloue_champ_cyc(g, CYC_ENT, GLO_INT2, CYC_NB_ENT) &&
              alloue_champ_cyc(g, CYC_PLAN, GLO_NOPLAN, 1) && alloue_champ_cyc(g, CYC_REE, GLO_REEL8, CYC_NB_REE) &&
              alloue_champ_cyc(g, CYC_LAB, GLO_PNTTRA, 1) && alloue_champ_cyc(g, CYC_SYN, GLO_GLOBALE, 0);
    for (int k = 0; ok && k < 5; ++k) ok = alloue_champ_cyc(g, champs_listes[k], GLO_GLOBALE, nb[k]);
    if (ok) *valeurs<PNTTRA>(g, CYC_LAB) = -1;
    else desalloue_stucture_globale(g);
    return ok;
}

// Nested record j of list field c of written cycle i of profile n, or null.
GLOBALE* sous_cyc(int c, int j, int i, int n)
{
    GLOBALE* g = cycle_ecrit_pro(i, n);
    if (g == nullptr || j < 0 || j >= g->nbe[c] || g->chp[c] == nullptr) return nullptr;
    return valeurs<GLOBALE>(g, c) + j;
}

int nb_sous_cyc(int c, int i, int n)
{
    GLOBALE* g = cycle_ecrit_pro(i, n);
    return g != nullptr ? g->nbe[c] : 0;
}

int court_cyc(int k, int i, int n)
{
    GLOBALE* g = cycle_ecrit_pro(i, n);
    return g != nullptr ? valeurs<int16_t>(g, CYC_ENT)[k] : 0;
}

// Clears the references of `nb` stored slots that name a free trajectory slot.
int oublie_libres(int32_t* refs, int nb)
{
    int oublies = 0;
    for (int k = 0; k < nb; ++k) {
        const int32_t s = refs[k];
        if (s < 0) continue;
        if (s < MAXTRA_gen && s <= pos_glo_tra_gen && tab_glo_tra_gen[s].nbt > 0) continue;
        refs[k] = -1;
        ++oublies;
    }
    return oublies;
}

int oublie_libres_cyc(GLOBALE* g)
{
    if (!forme_cyc(g)) return 0;
    int oublies = oublie_libres(valeurs<int32_t>(g, CYC_LAB), 1);
    for (int32_t j = 0; j < g->nbe[CYC_TRA]; ++j) {
        GLOBALE* t = valeurs<GLOBALE>(g, CYC_TRA) + j;
        if (t->nbt > 0 && forme_cyctra(t)) oublies += oublie_libres(valeurs<int32_t>(t, CTR_REF), CTR_NB_REF);
    }
    return oublies;
}

}  // namespace

bool alloue_champ_cyc(GLOBALE* g, int c, int type, int32_t nb)
{
    g->typ[c] = static_cast<int16_t>(type);
    if (!alloue_champs_globale(nb, type, &g->chp[c])) return false;
    g->nbe[c] = nb;
    if (nb > 0 && type != GLO_GLOBALE)
        std::memset(g->chp[c], 0, static_cast<size_t>(nb) * static_cast<size_t>(determine_taille_globale(type)));
    return true;
}

GLOBALE* cycle_ecrit_pro(int i, int n)
{
    GLOBALE* g = nullptr;
    if (!lit_glo_pro(PRO_CYC, &g, i, n)) return nullptr;
    return forme_cyc(g) ? g : nullptr;
}

// ---- Initial values ------------------------------------------------------------------------

int init_cycle(CYCLE* c)
{
    std::memset(c, 0, sizeof *c);
    c->label = MAXTRA_gen;
    c->plan = -1;
    c->couche = -1;
    c->couleur = 2;
    c->set = -1;
    return 0;
}

int init_cyctrajet(CYCTRAJET* t)
{
    t->npla = 1;
    t->modf = 0;
    t->indr = 0;
    for (auto r : refs_tra) t->*r = MAXTRA_gen;
    return 0;
}

int init_cycgeom(CYCGEOM* g)
{
    g->indr = 0;
    g->dgeo = g->fgeo = MAXELT_gen;
    return 0;
}

// ---- The list of cycles of a profile -------------------------------------------------------

int tes_cyc_pro(int n) { return tes_glo_pro(PRO_CYC, n); }
int cre_cyc_pro(int nb, int n) { return cre_glo_pro(PRO_CYC, nb, nullptr, n); }
int sup_cyc_pro(int n) { return sup_glo_pro(PRO_CYC, n); }

// ---- Cycle records -------------------------------------------------------------------------

int e_struct_cyc(int mode, GLOBALE* glo, CYCLE* c)
{
    if (glo == nullptr || c == nullptr) return 0;
    const int32_t nb[] = {c->nbsscyc, c->nbssgeo, c->ntec, c->ncrf, c->nfct};
    for (int32_t v : nb)
        if (v < 0) return 0;
    if (glo->nbt == 0 && !construit_cyc(glo, c)) return 0;
    if (!forme_cyc(glo)) return 0;
    std::memcpy(glo->chp[CYC_TXT], c->lab, TAILLE_TXT);
    std::memcpy(glo->chp[CYC_TXT] + TAILLE_TXT, c->out, TAILLE_TXT);
    const int32_t ent[CYC_NB_ENT] = {c->cas, c->tycyc, c->couche, c->couleur, c->tourelle, c->set, c->groupe};
    for (int k = 0; k < CYC_NB_ENT; ++k) valeurs<int16_t>(glo, CYC_ENT)[k] = static_cast<int16_t>(ent[k]);
    *valeurs<NOPLAN>(glo, CYC_PLAN) = static_cast<NOPLAN>(c->plan);
    const double ree[CYC_NB_REE] = {c->posx, c->posy, c->tpsd, c->tpst, c->tpsr, c->tpsf};
    std::memcpy(glo->chp[CYC_REE], ree, sizeof ree);
    *valeurs<PNTTRA>(glo, CYC_LAB) = tra_vers_enr(mode, c->label);
    for (int k = 0; k < 5; ++k)
        if (!redimensionne(glo, champs_listes[k], nb[k])) return 0;
    return 1;
}

int l_struct_cyc(int mode, GLOBALE* glo, CYCLE* c)
{
    if (glo == nullptr || c == nullptr || !forme_cyc(glo)) return 0;
    std::memcpy(c->lab, glo->chp[CYC_TXT], TAILLE_TXT);
    std::memcpy(c->out, glo->chp[CYC_TXT] + TAILLE_TXT, TAILLE_TXT);
    const int16_t* e = valeurs<int16_t>(glo, CYC_ENT);
    c->cas = e[0];
    c->tycyc = e[1];
    c->couche = e[2];
    c->couleur = e[3];
    c->tourelle = e[4];
    c->set = e[5];
    c->groupe = e[6];
    c->plan = *valeurs<NOPLAN>(glo, CYC_PLAN);
    const double* r = valeurs<double>(glo, CYC_REE);
    c->posx = r[0];
    c->posy = r[1];
    c->tpsd = r[2];
    c->tpst = r[3];
    c->tpsr = r[4];
    c->tpsf = r[5];
    c->label = enr_vers_tra(mode, *valeurs<PNTTRA>(glo, CYC_LAB));
    c->nbsscyc = glo->nbe[CYC_TRA];
    c->nbssgeo = glo->nbe[CYC_GEO];
    c->ntec = glo->nbe[CYC_TEC];
    c->ncrf = glo->nbe[CYC_CRF];
    c->nfct = glo->nbe[CYC_FCT];
    return 1;
}

static int e_cyc(int mode, CYCLE* c, int i, int n)
{
    GLOBALE* g = nullptr;
    if (!lit_glo_pro(PRO_CYC, &g, i, n)) return 0;
    return e_struct_cyc(mode, g, c);
}

static int l_cyc(int mode, CYCLE* c, int i, int n)
{
    if (c == nullptr) return 0;
    init_cycle(c);
    GLOBALE* g = nullptr;
    if (!lit_glo_pro(PRO_CYC, &g, i, n)) return 0;
    return l_struct_cyc(mode, g, c);
}

int e_struct_cyc_pro(CYCLE* c, int i, int n) { return e_cyc(0, c, i, n); }
int e_struct_cyc_enr(CYCLE* c, int i, int n) { return e_cyc(1, c, i, n); }
int l_struct_cyc_pro(CYCLE* c, int i, int n) { return l_cyc(0, c, i, n); }
int l_struct_cyc_enr(CYCLE* c, int i, int n) { return l_cyc(1, c, i, n); }

// ---- Single values -------------------------------------------------------------------------

int l_tycyc_pro(int i, int n) { return court_cyc(1, i, n); }
int l_toure_pro(int i, int n) { return court_cyc(4, i, n); }

int l_polab_pro(int i, int n)
{
    GLOBALE* g = cycle_ecrit_pro(i, n);
    return g != nullptr ? enr_vers_tra(0, *valeurs<PNTTRA>(g, CYC_LAB)) : MAXTRA_gen;
}

int l_label_pro(double* x, double* y, char* texte, int i, int n)
{
    GLOBALE* g = cycle_ecrit_pro(i, n);
    if (g == nullptr || x == nullptr || y == nullptr || texte == nullptr) return 0;
    *x = valeurs<double>(g, CYC_REE)[0];
    *y = valeurs<double>(g, CYC_REE)[1];
    std::memcpy(texte, g->chp[CYC_TXT], TAILLE_TXT);
    return 1;
}

int l_nbscy_pro(int i, int n) { return nb_sous_cyc(CYC_TRA, i, n); }
int l_nbsgeo_pro(int i, int n) { return nb_sous_cyc(CYC_GEO, i, n); }
int l_nbstec_pro(int i, int n) { return nb_sous_cyc(CYC_TEC, i, n); }
int l_nbscrf_pro(int i, int n) { return nb_sous_cyc(CYC_CRF, i, n); }
int l_nbsfct_pro(int i, int n) { return nb_sous_cyc(CYC_FCT, i, n); }

// ---- Trajectory and geometry sub-records ---------------------------------------------------

int e_struct_cyctra(int mode, GLOBALE* glo, CYCTRAJET* t)
{
    if (glo == nullptr || t == nullptr) return 0;
    if (glo->nbt == 0) {
        if (!alloue_stucture_globale(CTR_NB_CHAMPS, glo)) return 0;
        if (!alloue_champ_cyc(glo, CTR_REF, GLO_PNTTRA, CTR_NB_REF) || !alloue_champ_cyc(glo, CTR_PLAN, GLO_NOPLAN, 1) ||
            !alloue_champ_cyc(glo, CTR_ENT, GLO_INT2, 2)) {
            desalloue_stucture_globale(glo);
            return 0;
        }
    }
    if (!forme_cyctra(glo)) return 0;
    for (int k = 0; k < CTR_NB_REF; ++k) valeurs<PNTTRA>(glo, CTR_REF)[k] = tra_vers_enr(mode, t->*refs_tra[k]);
    *valeurs<NOPLAN>(glo, CTR_PLAN) = t->npla;
    valeurs<int16_t>(glo, CTR_ENT)[0] = static_cast<int16_t>(t->indr);
    valeurs<int16_t>(glo, CTR_ENT)[1] = static_cast<int16_t>(t->modf);
    return 1;
}

int l_struct_cyctra(GLOBALE* glo, CYCTRAJET* t)
{
    if (glo == nullptr || t == nullptr || !forme_cyctra(glo)) return 0;
    for (int k = 0; k < CTR_NB_REF; ++k) t->*refs_tra[k] = enr_vers_tra(0, valeurs<PNTTRA>(glo, CTR_REF)[k]);
    t->npla = *valeurs<NOPLAN>(glo, CTR_PLAN);
    t->indr = valeurs<int16_t>(glo, CTR_ENT)[0];
    t->modf = valeurs<int16_t>(glo, CTR_ENT)[1];
    return 1;
}

int e_struct_cycgeo(GLOBALE* glo, CYCGEOM* g)
{
    if (glo == nullptr || g == nullptr) return 0;
    if (glo->nbt == 0) {
        if (!alloue_stucture_globale(CGE_NB_CHAMPS, glo)) return 0;
        if (!alloue_champ_cyc(glo, CGE_REF, GLO_PNTELT, 2) || !alloue_champ_cyc(glo, CGE_ENT, GLO_INT2, 1)) {
            desalloue_stucture_globale(glo);
            return 0;
        }
        valeurs<PNTELT>(glo, CGE_REF)[0] = valeurs<PNTELT>(glo, CGE_REF)[1] = -1;
    }
    if (!forme_cycgeo(glo)) return 0;
    const PNTELT nouveaux[2] = {g->dgeo, g->fgeo};
    for (int k = 0; k < 2; ++k) {
        PNTELT& s = valeurs<PNTELT>(glo, CGE_REF)[k];
        if (s >= 0) d_compt_enr(s);
        s = elt_vers_enr(nouveaux[k]);
        if (s >= 0) i_compt_enr(s);
    }
    *valeurs<int16_t>(glo, CGE_ENT) = static_cast<int16_t>(g->indr);
    return 1;
}

int l_struct_cycgeo(GLOBALE* glo, CYCGEOM* g)
{
    if (glo == nullptr || g == nullptr || !forme_cycgeo(glo)) return 0;
    g->dgeo = enr_vers_num_elt(valeurs<PNTELT>(glo, CGE_REF)[0]);
    g->fgeo = enr_vers_num_elt(valeurs<PNTELT>(glo, CGE_REF)[1]);
    g->indr = *valeurs<int16_t>(glo, CGE_ENT);
    return 1;
}

// ---- Sub-records by index ------------------------------------------------------------------

int e_struct_cyc_tra_pro(CYCTRAJET* t, int j, int i, int n) { return e_struct_cyctra(0, sous_cyc(CYC_TRA, j, i, n), t); }
int e_struct_cyc_tra_enr(CYCTRAJET* t, int j, int i, int n) { return e_struct_cyctra(1, sous_cyc(CYC_TRA, j, i, n), t); }

int l_struct_cyc_tra_pro(CYCTRAJET* t, int j, int i, int n)
{
    if (t == nullptr) return 0;
    init_cyctrajet(t);
    return l_struct_cyctra(sous_cyc(CYC_TRA, j, i, n), t);
}

int e_struct_cyc_geo_pro(CYCGEOM* g, int j, int i, int n) { return e_struct_cycgeo(sous_cyc(CYC_GEO, j, i, n), g); }

int l_struct_cyc_geo_pro(CYCGEOM* g, int j, int i, int n)
{
    if (g == nullptr) return 0;
    init_cycgeom(g);
    return l_struct_cycgeo(sous_cyc(CYC_GEO, j, i, n), g);
}

int e_struct_cyc_tec_pro(TECHNO* t, int j, int i, int n) { return e_struct_tec(sous_cyc(CYC_TEC, j, i, n), t); }

int l_struct_cyc_tec_pro(TECHNO* t, int j, int i, int n)
{
    if (t == nullptr) return 0;
    init_technologie(t);
    return l_struct_tec(sous_cyc(CYC_TEC, j, i, n), t);
}

int e_struct_cyc_crf_pro(CYCREF* r, int j, int i, int n) { return e_struct_crf(sous_cyc(CYC_CRF, j, i, n), r); }

int l_struct_cyc_crf_pro(CYCREF* r, int j, int i, int n)
{
    if (r == nullptr) return 0;
    init_cycref(r);
    return l_struct_crf(sous_cyc(CYC_CRF, j, i, n), r);
}

int e_struct_cyc_fct_pro(FCTTEC* f, int j, int i, int n) { return e_struct_fct(sous_cyc(CYC_FCT, j, i, n), f); }

int l_struct_cyc_fct_pro(FCTTEC* f, int j, int i, int n)
{
    if (f == nullptr) return 0;
    init_fcttechno(f);
    return l_struct_fct(sous_cyc(CYC_FCT, j, i, n), f);
}

// ---- After trajectory compaction -----------------------------------------------------------

int oublie_tra_libres_cyc()
{
    if (tab_glo_pro_gen == nullptr || tab_glo_tra_gen == nullptr) return 0;
    int oublies = 0;
    for (int s = 0; s <= pos_glo_pro_gen && s < MAXPRO_gen; ++s) {
        GLOBALE* p = &tab_glo_pro_gen[s];
        if (p->nbt <= PRO_CYC || p->typ[PRO_CYC] != GLO_GLOBALE || p->chp[PRO_CYC] == nullptr) continue;
        for (int32_t i = 0; i < p->nbe[PRO_CYC]; ++i) oublies += oublie_libres_cyc(reinterpret_cast<GLOBALE*>(p->chp[PRO_CYC]) + i);
    }
    return oublies;
}
