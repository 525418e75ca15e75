// Titles of the graphic windows: database, file, plane or view, and window number.
#include "io_fme.h"
#include "gr_fen.h"
#include "gx_int.h"
#include "gr_ent.h"
#include "io_tbl.h"
#include "io_pan.h"
#include "gr_fen_trav.h"
#include "ba_mem.h"
#include "ba_pce.h"
#include "ba_plt.h"
#include "agc.h"
#include "io_fmn_derou.h"
#include "io_uti.h"
#include "x11_edi.h"
#include "ba_dem.h"
#include "ba_vue.h"
#include "ba_trc.h"
#include "io_fic.h"

#include "ba_msg.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "zvx11.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Separator used after each part of the title, including the last, so a title ends in four blanks.
const char* const QUATRE_BLANCS = "    ";

// Trimmed message of group 0 of the general message file.
std::string message(int numero)
{
    char t[TAILLE_TEXTE_MSG] = "", net[TAILLE_TEXTE_MSG];
    litmess(numero, 0, t);
    str_trim(net, t);
    return net;
}

std::string titre_fenetre(int w)
{
    std::string t = message(1224);
    // Databases 0 to 3 take messages 1225 to 1228, so bd[w] = 2 gives 1227; any other value falls
    // back on 1229.
    int base = bd[w];
    t += message(base >= 0 && base <= 3 ? 1225 + base : 1229);
    t += QUATRE_BLANCS;
    t += message(1066);
    char annexe[256] = "";
    get_nom_fichier_bdd_annexe(annexe);
    if (annexe[0]) {
        t += annexe;
        if (utilite_sauvegarde())
            t += "  *";
    } else {
        t += message(1077);
        // Without an annex file the star also needs BS_SAUVE_FIN_TRAVAIL to be 0; with one,
        // utilite_sauvegarde() alone decides.
        if (bstate[BS_SAUVE_FIN_TRAVAIL] == 0 && utilite_sauvegarde())
            t += "  *";
    }
    t += QUATRE_BLANCS;
    char nom[256] = "";
    // A negative nv[w] stands for a plane, -12 being looked up as 12. If no position is found the
    // name stays empty, but the label is still added. Other values add a part only when
    // nom_typevue accepts them.
    if (nv[w] < 0) {
        int p = lire_pos_pla(-nv[w]);
        if (p > 0)
            l_snom(nom, p);
        t += message(1078) + " " + nom + QUATRE_BLANCS;
    } else if (nom_typevue(nv[w], nom)) {
        t += message(1078) + " " + nom + QUATRE_BLANCS;
    }
    char numero[16], net[16];
    snprintf(numero, sizeof numero, "%3d", w);
    str_trim(net, numero);
    t += message(1063) + net + QUATRE_BLANCS;
    return t;
}

}  // namespace

int affecte_nom_fenetre(int)
{
    // The file name and save queries of titre_fenetre take no window, so the database of each
    // window is made current before its title is built. The one current on entry is put back at
    // the end.
    int memo = indice_passerelle_bdd();
    for (int k = 1; k <= istate[IS_NB_FENETRES] && k <= NB_FEN_UTIL; k++) {
        int w = ordfen[k];
        if (w <= 0 || w >= NB_FEN_UTIL || !get_fenflag(w))
            continue;
        passerelle_bdd(bd[w]);
        std::string t = titre_fenetre(w);
        grx_change_titre_fenetre(get_nofen_systeme(w), t.data());
    }
    passerelle_bdd(memo);
    return 0;
}
