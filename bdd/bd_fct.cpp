// Technological functions of cycles: initial values and stored form.
#include <cstring>

#include "bd_tec.h"

// Stores and reads an FCTTEC through a VUE_TEC that points into the caller's own struct, so f must
// stay alive while e_vue_tec_glb or l_vue_tec_glb runs.
static VUE_TEC vue(FCTTEC* f)
{
    return VUE_TEC{&f->typfct, f->ent, FCT_NB_ENT, f->ree, FCT_NB_REE, f->str, FCT_NB_STR};
}

int init_fcttechno(FCTTEC* f)
{
    std::memset(f, 0, sizeof *f);
    return 0;
}

int e_struct_fct(GLOBALE* glo, FCTTEC* f)
{
    if (f == nullptr) return 0;
    const VUE_TEC v = vue(f);
    return e_vue_tec_glb(glo, &v);
}

int l_struct_fct(GLOBALE* glo, FCTTEC* f)
{
    if (f == nullptr) return 0;
    const VUE_TEC v = vue(f);
    return l_vue_tec_glb(glo, &v);
}
