// The header block of a piece file holding only the current version, for the tests and benchmarks.
#pragma once

#include <cstdint>

#include "bd_fic.h"
#include "bd_glo.h"

namespace bdtest {

// The caller frees it with desalloue_stucture_globale.
inline GLOBALE current_version_header()
{
    GLOBALE h{};
    alloue_stucture_globale(1, &h);
    h.typ[0] = GLO_GLOBALE;
    alloue_champs_globale(1, GLO_GLOBALE, &h.chp[0]);
    h.nbe[0] = 1;
    GLOBALE* v = reinterpret_cast<GLOBALE*>(h.chp[0]);
    alloue_stucture_globale(3, v);
    v->typ[0] = GLO_INT2;
    alloue_champs_globale(1, GLO_INT2, &v->chp[0]);
    v->nbe[0] = 1;
    *reinterpret_cast<int16_t*>(v->chp[0]) = FIC_VERSION_COURANTE;
    return h;
}

}  // namespace bdtest
