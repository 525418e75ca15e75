// Named pitches of profiles (field 3): a 40-character name, a 16-bit number and a list of modifiers.
#include <cstring>

#include "bd_pro.h"
#include "bd_ref.h"

namespace {

constexpr int TAILLE_NOM = 40;

// Builds pitch g: an empty name, no modifiers, number 0.
bool construit_pas(GLOBALE* g)
{
    if (!alloue_stucture_globale(PAS_NB_CHAMPS, g)) return false;
    g->typ[PAS_NOM] = GLO_TXT40;
    g->typ[PAS_MOD] = GLO_GLOBALE;
    g->typ[PAS_NUM] = GLO_INT2;
    if (!alloue_champs_globale(1, GLO_TXT40, &g->chp[PAS_NOM])) return false;
    g->nbe[PAS_NOM] = 1;
    std::memset(g->chp[PAS_NOM], 0, TAILLE_NOM);
    if (!alloue_champs_globale(1, GLO_INT2, &g->chp[PAS_NUM])) return false;
    g->nbe[PAS_NUM] = 1;
    *reinterpret_cast<int16_t*>(g->chp[PAS_NUM]) = 0;
    return true;
}

}  // namespace

int tes_pas_pro(int n) { return tes_glo_pro(PRO_PAS, n); }
int sup_pas_pro(int n) { return sup_glo_pro(PRO_PAS, n); }

int cre_pas_pro(int nb, int n)
{
    const int ancien = tes_glo_pro(PRO_PAS, n);
    GLOBALE* pas = nullptr;
    if (!cre_glo_pro(PRO_PAS, nb, &pas, n)) return 0;
    // A pitch left half-built by a failure holds only empty or plain fields: it can be released.
    for (int k = ancien; k < nb; ++k)
        if (!construit_pas(&pas[k])) return 0;
    return 1;
}

int e_nom_pas_pro(const char* nom, int numero, int i, int n)
{
    const int16_t v = static_cast<int16_t>(numero);
    if (!e_glo_pro(PRO_PAS, PAS_NUM, 0, sizeof v, &v, i, n)) return 0;
    // The name is taken up to its terminator (at most 40 bytes) and padded with zeros.
    char texte[TAILLE_NOM] = {};
    if (nom != nullptr) std::memcpy(texte, nom, strnlen(nom, TAILLE_NOM));
    return e_glo_pro(PRO_PAS, PAS_NOM, 0, TAILLE_NOM, texte, i, n);
}

int l_nom_pas_pro(char* nom, int* numero, int i, int n)
{
    int16_t v = 0;
    if (numero == nullptr || !l_glo_pro(PRO_PAS, PAS_NUM, 0, sizeof v, &v, i, n)) return 0;
    *numero = v;
    return l_glo_pro(PRO_PAS, PAS_NOM, 0, TAILLE_NOM, nom, i, n);
}
