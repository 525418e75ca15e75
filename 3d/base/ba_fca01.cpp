// Canonical forms: the panel of an element's type, its common header and its name field.
#include "ba_fca.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_vue.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_geo.h"
#include "io_fic.h"
#include "io_pan.h"
#include "zvacis.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

int elt_fcan = -1;

struct Panneau {
    int premier, dernier;  // element types
    int nofo;
    int (*corps)(int);
};

const Panneau panneaux[] = {
    {1, 1, 50211, formes_canonique_point},        {2, 2, 50213, formes_canonique_segment},
    {3, 3, 50214, formes_canonique_arc},          {63, 63, 50214, formes_canonique_arc},
    {5, 5, 50212, formes_canonique_droite},       {6, 6, 50215, formes_canonique_cercle},
    {66, 66, 50215, formes_canonique_cercle},     {9, 9, 50216, formes_canonique_rectangle},
    {19, 19, 50217, formes_canonique_oblong},     {26, 26, 50223, formes_canonique_texte},
    {28, 28, 50223, formes_canonique_texte},      {100, 103, 50219, formes_canonique_courbe},
    {110, 115, 50220, formes_canonique_surface},  {120, 123, 50220, formes_canonique_surface},
    {150, 150, 50221, formes_canonique_objet_acis}, {200, 200, 50218, formes_canonique_bloc},
    {201, 201, 50222, formes_canonique_ouverture},
};

// The panel of any other type.
constexpr int NOFO_FCAN_AUTRE = 50210;

const Panneau* panneau(int type)
{
    for (const Panneau& p : panneaux)
        if (type >= p.premier && type <= p.dernier)
            return &p;
    return nullptr;
}

bool est_texte(int type) { return type >= 26 && type <= 28; }

void etiquette(int indice, const char* nom, int numero, int longueur)
{
    char l[81];
    libelle_fca(nom, numero, longueur, l);
    change_champ_un_item_label(indice, l);
}

}  // namespace

int libelle_fca(const char* nom, int numero, int longueur, char* sortie)
{
    char t[LONG_SSTATE + 1];
    std::strncpy(t, nom ? nom : "", LONG_SSTATE);
    t[LONG_SSTATE] = 0;
    char rogne[LONG_SSTATE + 1];
    str_trim(rogne, t);
    if (rogne[0]) {
        const size_t n = std::min<size_t>(std::strlen(rogne), static_cast<size_t>(longueur));
        std::memcpy(sortie, rogne, n);
        sortie[n] = 0;
    } else {
        char nombre[32];
        str_ftoa(nombre, numero, 8, 0);
        str_trim(sortie, nombre);
    }
    return 0;
}

int elt_formes_canonique(void) { return elt_fcan; }

int trouve_nofo_panel_formes_canonique_elt(int elt)
{
    elt_fcan = elt;
    const Panneau* p = panneau(l_type(elt));
    return p ? p->nofo : NOFO_FCAN_AUTRE;
}

int entete_formes_can_elt(int elt)
{
    const int type = l_type(elt);
    if (est_texte(type)) {
        const int message = type == 26 ? 88 : type == 27 ? 91 : 89;
        int longueur = 0;
        char texte[256] = "";
        if (f_mess_fcan_lire(0, message, texte, &longueur) != 0)
            texte[0] = 0;
        std::snprintf(sstate[69], LONG_SSTATE, "%.79s", texte);
    } else {
        char nom[256] = "";
        l_snom(nom, elt);
        std::snprintf(sstate[69], LONG_SSTATE, "%.79s", nom);
    }
    reaffiche_un_item_panels(1, 69);

    // The element's plane, named for the label, then the active one named again.
    const int plan_actif = istate[IS_PLAN_ACTIF];
    const int plan = l_plan(elt);
    maj_nom_plan_actif(plan);
    etiquette(1, sstate[28], plan, 10);
    istate[IS_PLAN_ACTIF] = plan_actif;
    maj_nom_plan_actif(plan_actif);
    etiquette(5, sstate[28], plan_actif, 20);

    // Naming a layer makes it the active one: the active layer is put back after.
    const int couche_active = istate[IS_COUCHE];
    const int couche = l_couche(elt);
    maj_nom_couche_active(couche);
    etiquette(2, sstate[30], couche, 20);
    maj_nom_couche_active(couche_active);

    // Naming a material makes it active: the active one is named again afterwards.
    const int materiau_actif = istate[IS_MATERIAU];
    const int materiau = l_ngda(elt);
    maj_nom_materiau_actif(materiau);
    etiquette(3, sstate[31], materiau, 10);
    maj_nom_materiau_actif(materiau_actif);

    char numero[32], rogne[32];
    str_ftoa(numero, elt, 5, 0);
    str_trim(rogne, numero);
    change_champ_un_item_label(4, rogne);
    return 0;
}

int forme_canonique(void)
{
    if (elt_fcan < 0)
        return 0;
    entete_formes_can_elt(elt_fcan);
    const int type = l_type(elt_fcan);
    if (const Panneau* p = panneau(type)) {
        p->corps(elt_fcan);
        return 0;
    }
    char titre[256] = "";
    int longueur = 0;
    if (f_mess_fcan_lire(0, 62, titre, &longueur) != 0)
        titre[0] = 0;
    char nombre[32];
    str_ftoa(nombre, type, 8, 0);
    std::strncat(titre, nombre, sizeof titre - std::strlen(titre) - 1);
    change_titre_panel(recup_panel_fcan(), titre);
    return 0;
}

int maj_state_fca(int genre, int item, int, int, double, char* texte, char*, int*)
{
    if (genre != 0 || item != 69)
        return 0;
    if (elt_fcan >= 0 && est_texte(l_type(elt_fcan)))
        return 1;
    std::snprintf(sstate[69], LONG_SSTATE, "%s", texte ? texte : "");
    if (elt_fcan >= 0)
        e_snom(sstate[69], elt_fcan);
    return 1;
}
