// Helpers that the option keys and the value choices share inside the library: the interruption
// guard of the choices, the question for one typed number, and the key texts.
#pragma once

#include "ba_fen.h"
#include "ba_msg.h"
#include "ba_opt.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"

#include <cstdio>

namespace baopt {

inline constexpr int ETEINT = 15;  // colour of a key at rest

// How a guarded choice lights keys: its own while it runs, and the interrupted command's again
// when it ends normally.
enum { SANS_CLE = 0, CLE = 1, CLE_ET_INTERROMPUE = 3 };

// The frame of every choice: at most ten guarded commands one inside another, never the same
// twice. The body asks its questions and applies an accepted choice itself; it returns 0 when
// done, 17 when cancelled, or the function code chosen while it waited, which drops the nesting.
template <class Corps>
int garde(int code, int cles, Corps corps)
{
    if (nombinter >= 10) {
        dispe(105, 0, 1);
        return 0;
    }
    if (noetat_com == code)
        return 0;
    const int ancien = noetat_com;
    noetat_com = code;
    nombinter++;
    if (cles & CLE)
        allumefctm(code, istate[IS_COULEUR_FONCTION]);
    int r = corps();
    if (r != 0 && r != ANNULE) {
        init_zoom();
    } else {
        nombinter--;
        if (cles == CLE_ET_INTERROMPUE && ancien > 0)
            allumefctm(ancien, istate[IS_COULEUR_FONCTION]);
        noetat_com = ancien;
        r = 0;
    }
    if (cles & CLE)
        allumefctm(code, ETEINT);
    return r;
}

// One typed number asked with prompt message of group groupe until it is accepted: refus(v)
// gives the number of the error to show (of group groupe_erreur) and ask again, or 0; pose(v)
// stores the accepted value. 35 asks again; another code than 0 ends with that code.
template <class Refus, class Pose>
int nombre_borne(int message, Refus refus, Pose pose, int groupe = 0, int groupe_erreur = 0)
{
    PARAM_MIRE_REDUIT mire{0, 0, 0.0, 0.0};
    for (;;) {
        int fenetre = 0;
        double v = 0.0;
        const int r = entivn(message, groupe, &mire, &fenetre, &v);
        if (r == RETOUR)
            continue;
        if (r != 0)
            return r;
        if (const int erreur = refus(v)) {
            dispe(erreur, groupe_erreur, 1);
            continue;
        }
        pose(v);
        return 0;
    }
}

// The key shows message of group groupe (an empty text for message 0 or less).
inline void montre_texte(int code, int couleur, int message, int groupe = 0)
{
    char texte[TAILLE_TEXTE_MSG] = "";
    if (message > 0)
        litmess(message, groupe, texte);
    affichefctm(code, couleur, texte);
}

// The key shows a message of group groupe, a separator and a number (its blanks trimmed when
// nettoye), lit.
inline int montre_valeur(int code, int message, const char* separateur, double valeur, int largeur, int decimales,
                         bool nettoye, int groupe = 0)
{
    char texte[TAILLE_TEXTE_MSG] = "";
    litmess(message, groupe, texte);
    char nombre[BA_STR_TAMPON] = "";
    str_ftoa(nombre, valeur, largeur, decimales);
    if (nettoye)
        str_trim(nombre, nombre);
    char cle[TAILLE_TEXTE_MSG + BA_STR_TAMPON + 4];
    snprintf(cle, sizeof cle, "%s%s%s", texte, separateur, nombre);
    affichefctm(code, istate[IS_COULEUR_OPTION_ALLUMEE], cle);
    return 0;
}

}  // namespace baopt
