// Dispatch of the solid function codes (modules 301 and 302) and the hooks through which the
// element editor modifies a solid: its modification code, its dialog state in and out.
#include "ai_cmd.h"
#include "ba_plg.h"
#include "ba_mem.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "gr_ent.h"
#include "zvacis.h"

namespace {

using Entree = int (*)(int, int);
using Etat = int (*)(int);

// A run of items sharing one entry, the item being the last two digits of the function code. The
// rows of each table are disjoint, so their order carries no meaning; keep new rows clear of the
// others. An item without a row, such as 5, gets 0 from appelle.
struct Plage {
    int premier, dernier;  // items, inclusive
    Entree entree;
};

// Module 301: creation and modification.
constexpr Plage interactives[] = {
    {0, 0, acis_objet_elevation},
    {1, 1, acis_objet_revolution},
    {2, 3, acis_objet_tuyau1},
    {4, 4, acis_objet_slice},
    {6, 6, acis_objet_extrusion},
    {7, 7, acis_objet_propriete},
    {8, 8, acis_objet_elevation_filaire},
    {9, 9, acis_objet_couvre_face},
    {10, 15, acis_objet_boolean},
    {18, 19, acis_objet_limitation},
    {20, 23, acis_objet_blend},
    {24, 24, acis_objet_blend_ext},
    {26, 26, acis_objet_blend_ext},
    {27, 29, acis_operation_locale},
    {30, 33, acis_objet_base},
    {34, 34, acis_operation_locale},
    {35, 35, acis_objet_sweep},
    {37, 38, acis_objet_propriete},
    {40, 42, acis_objet_blend_av},
    {43, 43, acis_instr_blend},
    {44, 44, acis_objet_blend_avseq},
    {50, 50, acis_objet_elevation_modif},
    {51, 51, acis_objet_revolution_modif},
    {52, 53, acis_objet_tuyau_modif},
    {54, 54, acis_objet_slice_modif},
    {56, 56, acis_objet_extrusion_modif},
    {58, 58, acis_objet_elevation_filaire_modif},
    {59, 59, acis_objet_couvre_face_modif},
    {70, 70, acis_objet_blend_modif},
    {77, 79, acis_operation_locale_modif},
    {80, 83, acis_objet_base_modif},
    {84, 84, acis_operation_locale_modif},
    {90, 92, acis_objet_blend_av_modif},
    {94, 94, acis_objet_blend_avseq_modif},
};

// Module 302: re-execution from the history record.
constexpr Plage reexecutions[] = {
    {0, 0, exec_acis_objet_elevation},
    {1, 1, exec_acis_objet_revolution},
    {2, 2, exec_acis_objet_tuyau1},
    {3, 3, exec_acis_objet_tuyau2},
    {4, 4, exec_acis_objet_slice},
    {6, 6, exec_acis_objet_extrusion},
    {8, 8, exec_acis_objet_elevation_filaire},
    {9, 9, exec_acis_objet_couvre_face},
    {10, 10, exec_acis_objet_boolean},
    {18, 18, exec_acis_objet_limitation},
    {20, 20, exec_acis_objet_blend},
    {21, 21, exec_acis_objet_blend_ext},
    {27, 27, exec_acis_operation_locale},
    {30, 30, exec_acis_objet_base},
    {35, 35, exec_acis_objet_sweep},
    {40, 40, exec_acis_objet_blend_av},
    {43, 43, exec_acis_instr_blend},
    {44, 44, exec_acis_objet_blend_avseq},
};

// affecte_state_acis calls charge and reinjecte_state_acis calls ecrit. Neither tests the pointer,
// so a row must set both.
struct Commande {
    int premier, dernier;  // command numbers (history integer 0), inclusive
    Etat charge, ecrit;
};

// Keyed by the whole command number, unlike the item tables, because base solids span 31000 to
// 34060. A number without a row, such as 30110, gets the general state handling alone.
constexpr Commande commandes[] = {
    {30100, 30101, affecte_state_acis_elevation, reinjecte_state_acis_elevation},
    {30102, 30103, affecte_state_acis_tuyau, reinjecte_state_acis_tuyau},
    {30104, 30104, affecte_state_acis_slice, reinjecte_state_acis_slice},
    {30105, 30105, affecte_state_acis_revolution, reinjecte_state_acis_revolution},
    {30106, 30106, affecte_state_acis_extrusion, reinjecte_state_acis_extrusion},
    {30108, 30108, affecte_state_acis_elevation_filaire, reinjecte_state_acis_elevation_filaire},
    {30109, 30109, affecte_state_acis_couvre_face, reinjecte_state_acis_couvre_face},
    {30120, 30126, affecte_state_acis_blend, reinjecte_state_acis_blend},
    {30127, 30129, affecte_state_acis_operation_locale, reinjecte_state_acis_operation_locale},
    {30134, 30134, affecte_state_acis_operation_locale, reinjecte_state_acis_operation_locale},
    {30140, 30142, affecte_state_acis_blend_av, reinjecte_state_acis_blend_av},
    {30144, 30144, affecte_state_acis_blend_avseq, reinjecte_state_acis_blend_avseq},
    {30154, 30154, affecte_state_acis_slice, reinjecte_state_acis_slice},
    {30159, 30159, affecte_state_acis_couvre_face, reinjecte_state_acis_couvre_face},
    {31000, 34060, affecte_state_acis_objet_base, reinjecte_state_acis_objet_base},
};

template <std::size_t N>
int appelle(const Plage (&table)[N], int nofo, int elt)
{
    // For 30128 the item is 28, which the row 27 to 29 sends to acis_operation_locale. The entry
    // receives the whole code, so it can still tell 28 from 27.
    const Plage* p = ligne_plage(table, (nofo - 30000) % 100);
    return p ? p->entree(nofo, elt) : 0;
}

// 30128 gives 1, for module 301; 30210 gives 2, for module 302.
int module(int nofo) { return (nofo - 30000) / 100; }

const Commande* commande(int numero) { return ligne_plage(commandes, numero); }

}  // namespace

int appel_aci_geo(int nofo, int elt)
{
    switch (module(nofo)) {
    case 1: {
        // The authorisation lasts just for the interactive entry; its answer is held in suite so
        // that the stop comes before the return. Re-execution runs without it.
        autorise_affichage_noplan();
        const int suite = appel_aci_geo_monit(nofo, elt);
        stop_affichage_noplan();
        return suite;
    }
    case 2: return appel_aci_geo_exec(nofo, elt);
    default: return 0;
    }
}

// Tests the module itself, as it can also be called without going through appel_aci_geo; a code of
// another module gives 0.
int appel_aci_geo_monit(int nofo, int elt) { return module(nofo) == 1 ? appelle(interactives, nofo, elt) : 0; }

int appel_aci_geo_exec(int nofo, int elt) { return module(nofo) == 2 ? appelle(reexecutions, nofo, elt) : 0; }

// Works out the function code that leads a solid to its _modif entry in module 301, from integer 1
// of its history; 0 means that there is none.
int determine_nofo_acis(int elt)
{
    // Without a history the element type decides, and types 160 to 163 give the same four codes as
    // the 30230 case below.
    if (!tes_his(elt)) {
        switch (l_type(elt)) {
        case 160: return 30180;
        case 161: return 30181;
        case 162: return 30182;
        case 163: return 30183;
        default: return 0;
        }
    }
    int code = 0, numero = 0;
    l_ent_his(1, &code, elt);
    switch (code) {
    case 30200: case 30201: case 30202: case 30203: case 30204:
    case 30206: case 30208: case 30209: case 30220: case 30244:
        // 30206 becomes 30156, whose item 56 is acis_objet_extrusion_modif.
        return code - 50;
    case 30240: case 30227:
        // One re-execution code serves several commands here, so the command number decides: 30141
        // becomes 30191, item 91, acis_objet_blend_av_modif.
        l_ent_his(0, &numero, elt);
        return numero + 50;
    case 30230: {
        l_ent_his(0, &numero, elt);
        // The thousands select the base solid: 32010 gives q = 2, hence 30181. The range test
        // keeps the result within 30180 to 30183.
        const int q = (numero - 30000) / 1000;
        return q >= 1 && q <= 4 ? 30179 + q : 0;
    }
    default: return 0;
    }
}

int affecte_state_acis(int elt)
{
    // The general state is handled first because that call yields the command number for the
    // lookup. The answer of charge is dropped.
    if (const Commande* c = commande(affecte_state_generales(elt)))
        c->charge(elt);
    return 0;
}

int reinjecte_state_acis(int elt)
{
    // The general part is run even when no row matches its number; ecrit then adds what belongs to
    // the command.
    if (const Commande* c = commande(reinjecte_state_generales_elt(elt)))
        c->ecrit(elt);
    return 0;
}
