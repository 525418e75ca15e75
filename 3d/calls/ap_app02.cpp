// The call tables of dimensions and texts; the item (code % 100) alone chooses the command, as
// the dispatcher sends only codes of module 4 here.
#include "ap_app.h"

#include "ap_cmd.h"
#include "ap_tab.h"
#include "gr_ent.h"

namespace {

// Together with cot_exec_items this decides the route before any table is searched. A row added to
// cot_monit is reached only if its item is in one of these ranges.
const Plage cot_monit_items[] = {{12, 15}, {17, 30}, {51, 52}};
const Plage cot_exec_items[] = {{16, 16}, {31, 31}, {90, 91}, {99, 99}};

const Ligne cot_monit[] = {
    {12, 12, cote_taille},
    {13, 13, cote_superpose},
    {14, 14, cote_alignement},
    {15, 15, cote_fusion},
    {17, 17, cote_axe},
    {18, 18, cote_lin_encombre},
    {19, 24, cote_lin},
    {25, 26, cote_diam_conge},
    {27, 28, cote_angle},
    {29, 29, cote_lin_auto},
    {30, 30, cote_pro},
    {51, 51, deplace_cote},
    {52, 52, deplace_text_cote},
};

// Covers the same items as cot_exec_items, one routine each.
const Ligne cot_exec[] = {
    {16, 16, exec_cote_axe},
    {31, 31, exec_cote_pro},
    {90, 90, exec_cote_lin},
    {91, 91, exec_cote_diam_conge},
    {99, 99, exec_cote_angle},
};

// Rows cover only part of the items 73 to 89 that voie_tex sends here; 74 to 78, for example, have
// none.
const Ligne tex_monit[] = {
    {73, 73, apercu_font},
    {79, 79, texte_com},
    {80, 80, texte_com_bloc},
    {81, 81, copie_text_com},
    {82, 82, decompose_bloc_texte},
    {88, 88, deplace_text_com},
    {89, 89, donne_param_text},
};

const Ligne tex_exec[] = {
    {92, 92, exec_texte},
};

// Gives the entry point for an item, or null for one in neither list: 419 is interactive, 431
// re-executes and 432 has no route.
Commande voie_cot(int nofo)
{
    const int item = nofo % 100;
    if (parmi(cot_monit_items, item))
        return appel_cot_monit;
    if (parmi(cot_exec_items, item))
        return appel_cot_exec;
    return nullptr;
}

Commande voie_tex(int nofo)
{
    const int item = nofo % 100;
    if (item >= 73 && item <= 89)
        return appel_tex_monit;
    // Items 93 and 94 take this route too, although only 92 has a row in tex_exec.
    if (item >= 92 && item <= 94)
        return appel_tex_exec;
    return nullptr;
}

}  // namespace

int appel_cot(int nofo, int elt) { return passe(voie_cot(nofo), nofo, elt); }

// Looks up the routine through the same route as appel_cot, without running it.
Commande commande_cot(int nofo)
{
    const Commande v = voie_cot(nofo);
    if (v == appel_cot_monit)
        return ligne_de(cot_monit, nofo % 100);
    return v == appel_cot_exec ? ligne_de(cot_exec, nofo % 100) : nullptr;
}

// The work-plane number shows while an interactive command runs.
int appel_cot_monit(int nofo, int elt)
{
    autorise_affichage_noplan();
    // The item is the key and the whole code goes along with it: 421 is found in the row 19 to 24,
    // which leads to cote_lin.
    const int r = appelle(cot_monit, nofo % 100, nofo, elt);
    stop_affichage_noplan();
    return r;
}

int appel_cot_exec(int nofo, int elt) { return appelle(cot_exec, nofo % 100, nofo, elt); }

int appel_tex(int nofo, int elt) { return passe(voie_tex(nofo), nofo, elt); }

// A non-null route does not ensure a row: 475 is routed as interactive but is in no row of
// tex_monit.
Commande commande_tex(int nofo)
{
    const Commande v = voie_tex(nofo);
    if (v == appel_tex_monit)
        return ligne_de(tex_monit, nofo % 100);
    return v == appel_tex_exec ? ligne_de(tex_exec, nofo % 100) : nullptr;
}

// Unlike the dimension commands, the text commands run without switching on the plane number.
int appel_tex_monit(int nofo, int elt) { return appelle(tex_monit, nofo % 100, nofo, elt); }

int appel_tex_exec(int nofo, int elt) { return appelle(tex_exec, nofo % 100, nofo, elt); }
