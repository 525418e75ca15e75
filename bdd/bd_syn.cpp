// Synchronisation of cycles: one record in field 9 of a written cycle, flags and 16-bit numbers.
#include <cstring>

#include "bd_cyc.h"

namespace {

constexpr int NB_OCT = 3;
constexpr int NB_ENT = 1 + 2 * SYN_NB_MAI;

// The synchronisation record of its parent, or null when there is none or it is not well formed.
GLOBALE* syn(GLOBALE* parent)
{
    if (parent->nbe[CYC_SYN] < 1 || parent->chp[CYC_SYN] == nullptr) return nullptr;
    GLOBALE* s = reinterpret_cast<GLOBALE*>(parent->chp[CYC_SYN]);
    if (s->nbt < SYN_NB_CHAMPS || s->typ[SYN_OCT] != GLO_OCTET || s->nbe[SYN_OCT] < NB_OCT ||
        s->typ[SYN_ENT] != GLO_INT2 || s->nbe[SYN_ENT] < NB_ENT)
        return nullptr;
    return s;
}

}  // namespace

int init_synchro(SYNCHRO* s)
{
    std::memset(s, 0, sizeof *s);
    return 0;
}

int tes_syn_cyc(int i, int n)
{
    GLOBALE* p = cycle_ecrit_pro(i, n);
    return p != nullptr && p->nbe[CYC_SYN] == 0 ? 1 : 0;
}

int cre_syn_cyc(int i, int n)
{
    GLOBALE* p = cycle_ecrit_pro(i, n);
    if (p == nullptr) return 0;
    if (p->nbe[CYC_SYN] > 0) return 1;
    char* liste = nullptr;
    if (!alloue_champs_globale(1, GLO_GLOBALE, &liste)) return 0;
    GLOBALE* s = reinterpret_cast<GLOBALE*>(liste);
    if (!alloue_stucture_globale(SYN_NB_CHAMPS, s) || !alloue_champ_cyc(s, SYN_OCT, GLO_OCTET, NB_OCT) ||
        !alloue_champ_cyc(s, SYN_ENT, GLO_INT2, NB_ENT)) {
        desalloue_champs_globale(1, GLO_GLOBALE, liste);
        return 0;
    }
    p->typ[CYC_SYN] = GLO_GLOBALE;
    p->chp[CYC_SYN] = liste;
    p->nbe[CYC_SYN] = 1;
    return 1;
}

int sup_syn_cyc(int i, int n)
{
    GLOBALE* p = cycle_ecrit_pro(i, n);
    if (p == nullptr) return 0;
    desalloue_champs_globale(p->nbe[CYC_SYN], GLO_GLOBALE, p->chp[CYC_SYN]);
    p->chp[CYC_SYN] = nullptr;
    p->nbe[CYC_SYN] = 0;
    return 1;
}

int e_struct_syn_cyc(SYNCHRO* s, int i, int n)
{
    if (s == nullptr || !cre_syn_cyc(i, n)) return 0;
    GLOBALE* r = syn(cycle_ecrit_pro(i, n));
    if (r == nullptr) return 0;
    char* o = r->chp[SYN_OCT];
    o[0] = s->tesc != 0 ? 1 : 0;
    o[1] = s->tmaideb != 0 ? 1 : 0;
    o[2] = s->tmaifin != 0 ? 1 : 0;
    auto* e = reinterpret_cast<int16_t*>(r->chp[SYN_ENT]);
    e[0] = static_cast<int16_t>(s->noesclave);
    for (int k = 0; k < SYN_NB_MAI; ++k) {
        e[1 + k] = static_cast<int16_t>(s->nomaideb[k]);
        e[1 + SYN_NB_MAI + k] = static_cast<int16_t>(s->nomaifin[k]);
    }
    return 1;
}

int l_struct_syn_cyc(SYNCHRO* s, int i, int n)
{
    GLOBALE* p = cycle_ecrit_pro(i, n);
    GLOBALE* r = p != nullptr ? syn(p) : nullptr;
    if (s == nullptr || r == nullptr) return 0;
    const char* o = r->chp[SYN_OCT];
    s->tesc = o[0] != 0 ? 1 : 0;
    s->tmaideb = o[1] != 0 ? 1 : 0;
    s->tmaifin = o[2] != 0 ? 1 : 0;
    const auto* e = reinterpret_cast<const int16_t*>(r->chp[SYN_ENT]);
    s->noesclave = e[0];
    for (int k = 0; k < SYN_NB_MAI; ++k) {
        s->nomaideb[k] = e[1 + k];
        s->nomaifin[k] = e[1 + SYN_NB_MAI + k];
    }
    return 1;
}
