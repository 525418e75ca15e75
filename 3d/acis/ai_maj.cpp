// Reactions of the solid commands' panels to a changed item: the value taken or refused, the
// items that depend on it enabled or disabled.
#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "zvacis.h"

#include <initializer_list>

namespace {

// Kinds of the state handlers (flag 1, integer 2, real 3) and of the panel items they enable
// (flag 2, integer 3, real 4).
constexpr int DRAPEAU = 1, ENTIER = 2, REEL = 3;
// Panel kinds are the handler kinds plus one, so 2 means an integer to acis_maj_state but a flag
// to active.
constexpr int ITEM_DRAPEAU = 2, ITEM_ENTIER = 3, ITEM_REEL = 4;

void active(int genre, int item, bool oui) { change_activite_un_item_panels(genre, item, oui ? 1 : 0); }

void active_reels(std::initializer_list<int> items, bool oui)
{
    for (int i : items) active(ITEM_REEL, i, oui);
}

// Returns 1 for an item handled here and 0 for an unknown one, as the two handlers below also do.
int drapeau(int item, int valeur)
{
    const bool leve = valeur != 0;
    switch (item) {
    case 102:
        bstate[item] = valeur;
        active(ITEM_ENTIER, 138, !leve);
        active(ITEM_REEL, 122, !leve);
        return 1;
    case 103:
        bstate[item] = valeur;
        // Clearing the flag goes with disabling item 314; lowering 103 enables the item again but
        // does not restore the flag.
        if (leve) bstate[BS_RAYON_VARIABLE_RACCORD] = 0;
        active(ITEM_DRAPEAU, 314, !leve);
        return 1;
    case 105: bstate[item] = valeur; active_reels({250}, leve); return 1;
    case 129: case 143: case 188: case 314: bstate[item] = valeur; return 1;
    case 130: case 134: bstate[item] = valeur; active_reels({168, 169, 170}, leve); return 1;
    case 131: bstate[item] = valeur; active_reels({120, 157}, leve); return 1;
    case 132: bstate[item] = valeur; active_reels({121, 122}, leve); return 1;
    case 133: bstate[item] = valeur; active_reels({251}, leve); return 1;
    // Items 168 to 170 also depend on 130 and 134, and 157 on 131, so the latest change decides
    // their state.
    case 391:
        bstate[item] = valeur;
        active_reels({157}, leve);
        active_reels({168, 169, 170}, !leve);
        return 1;
    default: return 0;
    }
}

int entier(int item, int valeur)
{
    switch (item) {
    case 87: case 138: case 139: case 271: istate[item] = valeur; return 1;
    case 312:
        // Values 1 to 3 disable all five reals, 4 enables them, and 5 enables only the first
        // three. Other values are stored without changing the panel.
        if (valeur >= 1 && valeur <= 4) {
            active_reels({145, 314, 315, 316, 317}, valeur == 4);
        } else if (valeur == 5) {
            active_reels({145, 314, 315}, true);
            active_reels({316, 317}, false);
        }
        istate[item] = valeur;
        return 1;
    default: return 0;
    }
}

// A refused value also returns 1: the item is known and simply keeps its former value.
int reel(int item, double valeur)
{
    switch (item) {
    case 120: case 157:
        if (valeur > tolC) rstate[item] = valeur;
        return 1;
    case 121: case 122: case 146: case 168: case 169: case 170: case 250: case 251:
        rstate[item] = valeur;
        return 1;
    case 144:
        if (valeur > -tolC) rstate[item] = valeur;
        // The second radius is realigned on the first even when the value was refused.
        rstate[RS_RAYON_CONGE_SOLIDE_2] = rstate[RS_RAYON_CONGE_SOLIDE];
        return 1;
    case 145:
        if (valeur > -tolC) rstate[item] = valeur;
        return 1;
    case 158:
        // When the flag is set the value must also stay below the object's radius: for 10, a value
        // of 4 is taken and 10 refused.
        if (valeur > -tolC && (bstate[BS_OBJET_PAR_RAYON] == 0 || valeur < rstate[RS_RAYON_OBJET] - tolC)) rstate[item] = valeur;
        return 1;
    default: return 0;
    }
}

}  // namespace

int acis_maj_state(int genre, int item, int valeur, double reel_, char*, int)
{
    switch (genre) {
    case DRAPEAU: return drapeau(item, valeur);
    case ENTIER: return entier(item, valeur);
    case REEL: return reel(item, reel_);
    default: return 0;
    }
}
