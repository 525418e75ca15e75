// Information records of elements: attach, remove and count.
#include "ge_man12.h"

#include <cstring>

#include "ap_cmd.h"
#include "ba_boi.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_man.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

constexpr int PANEL_ATTACHE = 121, PANEL_COMPTE = 122;

// Copies at most n-1 characters and ends the text.
void copie_bornee(char* dst, const char* src, size_t n)
{
    const size_t l = strnlen(src, n - 1);
    memcpy(dst, src, l);
    dst[l] = 0;
}

// Waits until the given panel is validated or another answer comes.
int attend_panel(int panel)
{
    int r;
    do {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        mire.t = 0;
        int fen = 0, n = 0;
        double x = 0, y = 0, v = 0;
        r = entreedvn(813, 0, &mire, &fen, &x, &y, &v, &n);
    } while (r == 0 && recup_panel_validation() != panel);
    return r;
}

void ouvre_panel(int panel)
{
    if (!panel_ouvert_ref(panel)) affiche_panel_ref(panel);
}

bool meme_texte(const char* a, const char* b) { return strcmp(a, b) == 0; }

}  // namespace

int init_info_geom(INFO_GEOM* infos)
{
    infos->designation[0] = 0;
    infos->type = 3;
    infos->valeur[0] = 0;
    return 0;
}

int lit_info_elt(int noelt, INFO_GEOM* infos)
{
    ATT a;
    init_triatt(&a);
    const int r = l_struct_att_elt(&a, noelt);
    if (r == 1 && a.nbb >= 1 && a.nbs >= 2) {
        infos->type = a.adrbit[0];
        copie_bornee(infos->designation, a.adrstr[0], sizeof infos->designation);
        copie_bornee(infos->valeur, a.adrstr[1], sizeof infos->valeur);
    }
    return r;
}

int ecrit_info_elt(int noelt, INFO_GEOM infos)
{
    ATT a;
    init_triatt(&a);
    const bool existe = l_struct_att_elt(&a, noelt) == 1;
    if (!existe) init_triatt(&a);
    // A missing or too small record grows to one flag and two texts, keeping what it held.
    if (a.nbb < 1) {
        a.adrbit = static_cast<unsigned char*>(mallocC(1));
        a.adrbit[0] = 0;
        a.nbb = 1;
    }
    if (a.nbs < 2) {
        auto* t = static_cast<char(*)[256]>(mallocC(2 * 256));
        memset(t, 0, 2 * 256);
        if (a.nbs > 0) memcpy(t, a.adrstr, static_cast<size_t>(a.nbs) * 256);
        a.adrstr = t;
        a.nbs = 2;
    }
    a.adrbit[0] = infos.type;
    copie_bornee(a.adrstr[0], infos.designation, sizeof infos.designation);
    copie_bornee(a.adrstr[1], infos.valeur, sizeof infos.valeur);
    e_struct_att_elt(&a, noelt);
    return 0;
}

int affecte_info_panel(INFO_GEOM infos)
{
    copie_bornee(sstate[81], infos.designation, LONG_SSTATE);
    istate[IS_TYPE_INFO_GEOM] = infos.type;
    copie_bornee(sstate[82], infos.valeur, LONG_SSTATE);
    reaffiche_un_item_panels(3, 265);
    reaffiche_un_item_panels(1, 81);
    reaffiche_un_item_panels(1, 82);
    return 0;
}

int recup_info_panel(INFO_GEOM* infos)
{
    init_info_geom(infos);
    char t[LONG_SSTATE + 1];
    copie_bornee(t, sstate[81], sizeof t);
    str_trim(t, t);
    copie_bornee(infos->designation, t, sizeof infos->designation);
    infos->type = static_cast<unsigned char>(istate[IS_TYPE_INFO_GEOM]);
    copie_bornee(t, sstate[82], sizeof t);
    str_trim(t, t);
    copie_bornee(infos->valeur, t, sizeof infos->valeur);
    return 0;
}

int monit_info_geom(int nofo, int cas)
{
    int noelt = -1;
    INFO_GEOM infos;
    if (cas == 0 || cas == 1) {
        CREATION_BOITE boite;
        init_moni_manip(&boite);
        int fen = 0, ifin = 0, plan = 0;
        if (test_manip(&fen, &ifin, &plan)) {
            nofo_select = nofo;
            return 500;
        }
        for (int n = 12; n <= ifin && noelt < 0; n++) {
            const int t = l_type(n);
            if (l_manip(n) && valid_elt(n) && !(t >= 203 && t <= 205) && t != 29) noelt = n;
        }
        init_info_geom(&infos);
        affecte_info_panel(infos);
    }
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int r = 17;
    if (cas == 0) {
        if (noelt >= 0 && lit_info_elt(noelt, &infos) == 1) affecte_info_panel(infos);
        ouvre_panel(PANEL_ATTACHE);
        const int rep = attend_panel(PANEL_ATTACHE);
        if (rep == 0 && noelt != -1) {
            recup_info_panel(&infos);
            ecrit_info_elt(noelt, infos);
            r = nofo;
        } else {
            supprime_panel_ref(PANEL_ATTACHE);
            r = rep;
        }
    } else if (cas == 1) {
        if (noelt != -1) sup_att_elt(noelt);
    } else if (cas == 2) {
        ouvre_panel(PANEL_COMPTE);
        const int rep = attend_panel(PANEL_COMPTE);
        if (rep != 0) {
            istate[IS_NB_INFOS_TROUVEES] = 0;
            rstate[RS_SOMME_MESURES] = rstate[RS_MOYENNE_MESURES] = 0;
            supprime_panel_ref(PANEL_COMPTE);
            r = rep;
        } else {
            INFO_GEOM cherche;
            recup_info_panel(&cherche);
            int nb = 0;
            double somme = 0;
            for (int n = 12; !fin_elt(n); n++) {
                INFO_GEOM lu;
                init_info_geom(&lu);
                if (lit_info_elt(n, &lu) != 1) continue;
                if (lu.type != cherche.type || !meme_texte(lu.designation, cherche.designation)) continue;
                if (cherche.valeur[0] && !meme_texte(lu.valeur, cherche.valeur)) continue;
                nb++;
                if (cherche.type != 3) {
                    double v = 0;
                    str_atof(lu.valeur, &v);
                    somme += v;
                }
            }
            istate[IS_NB_INFOS_TROUVEES] = nb;
            rstate[RS_SOMME_MESURES] = somme;
            rstate[RS_MOYENNE_MESURES] = nb > 0 ? somme / nb : somme;
            reaffiche_un_item_panels(3, 266);
            reaffiche_un_item_panels(4, 273);
            reaffiche_un_item_panels(4, 274);
            if (nb == 0) dispe(428, 0, 0);
            r = nofo;
        }
    }
    if (cas == 0 || cas == 1) sup_elts_manipes(0, 0);
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

int colle_infos_geom(int nofo, int) { return monit_info_geom(nofo, 0); }
int supp_infos_geom(int nofo, int) { return monit_info_geom(nofo, 1); }
int compte_infos_geom(int nofo, int) { return monit_info_geom(nofo, 2); }
