// Element references of a re-execution, the naming and name-finding commands, macro files and
// the element monitor.
#include "ba_err.h"
#include "ba_par.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "agc.h"
#include "ba_dmo.h"
#include "ba_cal.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_olg.h"
#include "bd_pla.h"
#include "bd_unx.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"

int Nbposref = 0;
int* Adrposref = nullptr;
char (*Adrstrref)[256] = nullptr;

namespace {

constexpr int MASQUE_ELT = 69;
constexpr int MESS_NOM_POINT = 524, MESS_NOM_TEXTE = 261, MESS_ELEMENT = 2;
constexpr int QUESTION_EFFACE_NOMS = 1148;  // "clear every name?", answers Yes and No
constexpr int UNDO_BASE_SAUVEE = 198;

// Draws element e with the drawing-colour override couleur.
void dessine(int e, int couleur, int mem)
{
    const int ancien = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = couleur;
    pleltgeo_c(0, e, 0, mem);
    istate[IS_MODE_TRACE] = ancien;
}

// Where key stands as a whole token of s (alone, or after a blank or a lone "-", and followed
// by a blank or the end); -1 when it does not.
int position_jeton(const char* s, const std::string& key)
{
    const size_t lg = key.size();
    for (const char* p = std::strstr(s, key.c_str()); p; p = std::strstr(p + 1, key.c_str())) {
        const size_t i = (size_t)(p - s);
        const bool debut = i == 0 || s[i - 1] == ' ' || (s[i - 1] == '-' && (i == 1 || s[i - 2] == ' '));
        const bool fin = p[lg] == 0 || p[lg] == ' ';
        if (debut && fin) return (int)i;
    }
    return -1;
}

// Takes the token found at pos (with its "-") out of entry k and writes the entry back as its
// element's name.
void consomme_jeton(int k, int pos)
{
    char* s = Adrstrref[k];
    const int deb = pos > 0 && s[pos - 1] == '-' ? pos - 1 : pos;
    int fin = pos;
    while (s[fin] && s[fin] != ' ') fin++;
    std::string reste = std::string(s, (size_t)deb) + (s + fin);
    char t[256];
    std::snprintf(t, sizeof t, "%s", reste.c_str());
    str_trim(s, t);
    const int e = Adrposref[k];
    if (lit_elt(e) == 1) {
        int err = 0;
        e_str(0, s, &err);
        ecritelt(e);
    }
}

// A typed value with no picked window: clears every name once the user agrees, the undo kept.
int efface_noms(void)
{
    int f = 0, rep = 0;
    const int r = question(QUESTION_EFFACE_NOMS, 0, &f, &rep);
    if (r != 0 || rep != 2) return ANNULE;
    const int sauve = sauv_bdd_dmoins(0, 0);
    for (int e = 4; !fin_elt(e); e++) {
        if (lit_elt(e) != 1) continue;
        int32_t plan = 0;
        int err = 0;
        l_long(1, &plan, &err);
        if (test_axe_plan(e, (int)plan) >= 0) continue;
        e_str(0, "", &err);
        ecritelt(e);
    }
    if (sauve) prep_dmoins(0, UNDO_BASE_SAUVEE, 0, 0);
    return ANNULE;
}

// Step 2 of the naming: the new name of element e; 0 named, RETOUR, or the answer that ended it.
int nomme_elt(int e)
{
    dessine(e, 8, 0);
    char nom[256] = {0};
    if (lit_elt(e) == 1) {
        int err = 0;
        l_str(0, nom, &err);
    }
    entree_default(nom);
    PARAM_MIRE mire = mire_commande();
    int fen = 0;
    char texte[LONG_CHAINE_ENTREE + 1] = {0};
    const int r = entreec(MESS_NOM_TEXTE, 0, &mire, &fen, texte);
    dessine(e, 0, 0);
    if (r) return r;
    char t[256];
    std::snprintf(t, sizeof t, "%.*s", (int)sizeof t - 1, texte);
    trim_upc(t);
    if (lit_elt(e) == 1) {
        int err = 0;
        e_str(0, t, &err);
        ecritelt(e);
    }
    return 0;
}

// The creation code of the monitor for element e picked with variant v; 0 for none.
int code_creation(int e, int v)
{
    int typdef = 0, code = 0;
    if (tes_his(e)) {
        l_ent_his(0, &typdef, e);
        l_ent_his(1, &code, e);
    }
    const int t = l_type(e);
    switch (t) {
    case 1:
        if (v == 3) return 429;
        if (v == 2) return 231;
        if (code == 30500) return 30501;
        if (typdef == 1070) return 204;
        if (typdef == 1080) return 205;
        if (typdef == 1090) return 206;
        return 203;
    case 2: return v == 1 ? 705 : v == 2 ? 218 : v == 3 ? 703 : 213;
    case 3:
        if (v == 2) return 221;
        if (code == 297) return 298;
        if (code == 234) return 30504;
        return 30503;
    case 5: return v == 2 ? 701 : v == 1 ? 241 : 211;
    case 6: return v == 1 ? 241 : 231;
    case 9: return 294;
    case 19: return 299;
    case 26: return 479;
    case 28: return 480;
    case 27: return 25100;
    case 29: return 25171;
    case 20:
    case 25: return 429;
    case 21: return 425;
    case 22: return 428;
    case 23: return 417;
    case 24: return 430;
    case 200:
        if (v == 1) return 705;
        if (v == 2) return 706;
        if (v == 3) return 703;
        return code == 721 ? 722 : 701;
    case 201:
    case 210: return 706;
    default: return type_courbe(t) ? 20023 : 0;
    }
}

// Runs code and then the code each command returns while it is code, 36 or 500.
int enchaine(int code, int fen)
{
    int r = agu_exec_fonction(code, fen);
    while (r == code || r == 36 || r == 500) r = agu_exec_fonction(r, fen);
    return r;
}

}  // namespace

int init_tableau_references(void)
{
    Nbposref = 0;
    Adrposref = nullptr;
    Adrstrref = nullptr;
    return 0;
}

// A table still held when a run starts is given back rather than lost.
int alloue_tableau_references(void) { return desalloue_tableau_references(); }

int desalloue_tableau_references(void)
{
    if (Nbposref != 0) {
        std::free(Adrposref);
        std::free(Adrstrref);
    }
    return init_tableau_references();
}

int trouve_tableau_references(char* nom, int indice, int indt, int* debut, int* invdeb, int* fin, int* invfin)
{
    if (Nbposref == 0 || indice < 0 || !nom) return 0;
    char n[256];
    std::snprintf(n, sizeof n, "%s", nom);
    trim_upc(n);
    if (!n[0]) return 0;
    const std::string num = std::to_string(indt);
    const std::string cle_d = "D" + num + ":" + n, cle_f = "F" + num + ":" + n;
    int kd = -1, kf = -1, pd = -1, pf = -1;
    for (int k = 0; k < Nbposref && (kd < 0 || kf < 0); k++) {
        if (kd < 0 && (pd = position_jeton(Adrstrref[k], cle_d)) >= 0) kd = k;
        if (kf < 0 && (pf = position_jeton(Adrstrref[k], cle_f)) >= 0) kf = k;
    }
    if (kd < 0 || kf < 0) return 0;
    *debut = Adrposref[kd];
    *fin = Adrposref[kf];
    *invdeb = pd > 0 && Adrstrref[kd][pd - 1] == '-' ? 1 : 0;
    *invfin = pf > 0 && Adrstrref[kf][pf - 1] == '-' ? 1 : 0;
    consomme_jeton(kf, pf);
    // Same entry: the start token has moved when the end token stood before it.
    if (kd == kf) pd = position_jeton(Adrstrref[kd], cle_d);
    if (pd >= 0) consomme_jeton(kd, pd);
    return 1;
}

int traite_macro(FILE* fdlec, char* chaine)
{
    if (!fdlec || !chaine) return 0;
    char voulu[256];
    std::snprintf(voulu, sizeof voulu, "%s", chaine);
    trim_upc(voulu);
    char brut[TAILLE_LIGNE_TEXTE];
    for (int suite = 1; suite;) {
        brut[0] = 0;
        suite = ftext_lec(fdlec, brut);  // 0 at the end, the last line without its end in brut
        char ligne[TAILLE_LIGNE_TEXTE];
        str_trim(ligne, brut);
        if (std::strlen(ligne) < 5) continue;
        const size_t lg_mot = std::strcspn(ligne, " ");
        char mot[TAILLE_LIGNE_TEXTE];
        std::snprintf(mot, sizeof mot, "%.*s", (int)lg_mot, ligne);
        trim_upc(mot);
        if (std::strcmp(mot, voulu) != 0) continue;
        std::string codes(ligne + lg_mot);
        codes = codes.substr(0, codes.find('#'));
        size_t pos = 0;
        for (;;) {
            const size_t tiret = codes.find('-', pos);
            char piece[TAILLE_LIGNE_TEXTE];
            std::snprintf(piece, sizeof piece, "%s", codes.substr(pos, tiret - pos).c_str());
            char t[TAILLE_LIGNE_TEXTE];
            str_trim(t, piece);
            double v = 0;
            if (t[0] && str_atof(t, &v) && v > 0 && v < 32000) {
                const int r = agu_exec_fonction((int)std::trunc(v), 0);
                if (r != 0) return r;
            }
            if (tiret == std::string::npos) break;
            pos = tiret + 1;
        }
        return 0;
    }
    return 0;
}

int det_nom_entite(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int etape = 1, e = -1, r = 0;
    for (;;) {
        if (etape == 1) {
            PARAM_MIRE mire = mire_commande();
            init_mask_flying_enculator(nofo, 0, MASQUE_ELT, 0, 0, 0);
            int fen = 0, nb = 0;
            double x = 0, y = 0, v = 0;
            r = entreedvn(MESS_NOM_POINT, 0, &mire, &fen, &x, &y, &v, &nb);
            annule_mask_flying_enculator();
            if (r == RETOUR) continue;
            if (r) break;
            if (nb > 0 && std::fabs(v) < tolmC) {
                r = efface_noms();
                break;
            }
            int type = 0, ext = 0;
            if (fen > 0 && search_3d_c(0, x, y, MASQUE_ELT, MAXELT_gen, fen, &type, &e, &ext)) etape = 2;
            continue;
        }
        r = nomme_elt(e);
        if (r == RETOUR) {
            etape = 1;
            continue;
        }
        break;
    }
    if (r == 0) r = nofo;
    return fin_commande(nofo, r);
}

int find_nom_entite(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int r = 0;
    for (;;) {
        PARAM_MIRE mire = mire_commande();
        int fen = 0;
        char texte[LONG_CHAINE_ENTREE + 1] = {0};
        r = entreec(MESS_NOM_TEXTE, 0, &mire, &fen, texte);
        if (r == RETOUR) continue;
        if (r) break;
        char nom[LONG_NOM_MAX + 1];
        std::snprintf(nom, sizeof nom, "%.*s", LONG_NOM_MAX, texte);
        int type = 0, e = -1, enr = 0;
        if (nomentite_(nom, &type, &e, &enr)) {
            const int entree = istate[IS_MODE_TRACE];
            dessine(e, 8, 1);
            dessine(e, entree, 1);
            r = nofo;
            break;
        }
        dispe(ERR_NOM_ABSENT, 0, 1);
    }
    return fin_commande(nofo, r);
}

int appel_moniteur(int nofo, int fen)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int variante = 0, r = 0;
    for (;;) {
        PARAM_MIRE mire = mire_commande();
        init_mask_flying_enculator(nofo, 0, MASQUE_ELT, 0, 0, 0);
        int f = 0, nb = 0;
        double x = 0, y = 0, v = 0;
        r = entreedvn(MESS_ELEMENT, 0, &mire, &f, &x, &y, &v, &nb);
        annule_mask_flying_enculator();
        if (r == RETOUR) continue;
        if (r) break;
        if (nb > 0) {
            r = agu_exec_fonction(201, fen);
            while (r == 201 || r == 36 || r == 500) r = agu_exec_fonction(r, fen);
            if (r) break;
            continue;
        }
        int modf = 0;
        const int kinds[3] = {5, 6, 7};
        int choisie = 0;
        for (int k = 0; k < 3 && !choisie; k++)
            if (traitement_infos_clic(kinds[k], &modf, f) == 1) choisie = k + 1;
        if (choisie) {
            variante = choisie;
            continue;
        }
        int type = 0, e = -1, ext = 0;
        if (f <= 0 || !search_3d_c(0, x, y, MASQUE_ELT, MAXELT_gen, f, &type, &e, &ext)) continue;
        const int code = code_creation(e, variante);
        if (code == 0) continue;
        r = enchaine(code, fen);
        variante = 0;
        if (r) break;
    }
    return fin_commande(nofo, r);
}
