// Import of files by type: the readers tried in a fixed order, the chooser with its type
// filters, the import and export command and the batch conversion of frame, accessory and font
// files.
#include "fi_imp.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "zvacis.h"
#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_asc.h"
#include "ba_zom.h"
#include "ba_sys.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "gr_ent.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "bd_asc.h"
#include "bd_geo.h"
#include "bd_pla.h"
#include "bd_tra.h"
#include "ba_fic.h"
#include "zvdwg.h"
#include "fi_old.h"
#include "fi_qnt.h"
#include "fi_sel.h"
#include "fi_sel.h"
#include "ge_boi.h"
#include "ge_prj.h"
#include "ba_msg.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "io_pan.h"

unsigned char flag_maj_fenetre = 1;
char extension_def[12] = "";

namespace {

// The name the last import gave the piece, until the piece is read or saved.
char nom_importe[LONG_SSTATE] = "";

// A reader's three steps; the processor receives the extent and the file name. A reader that
// says why it refused or stopped a file gives that text (empty when it said nothing); a refusal
// it has shown itself.
struct ETAPES_LECTEUR {
    int (*ouvre)(char* adr, char* nom);
    int (*traite)(double* xdim, char* nom);
    int (*ferme)(char* adr, char* nom);
    int message;
    const char* (*cause)() = nullptr;
};

// The error text after the stop's cause: what of the drawing the piece keeps.
constexpr int MSG_ELEMENTS_GARDES = 12560;

// The running import: a reader refused a file it knows (and said so), or its stop was said.
bool refus_dit = false;
bool arret_dit = false;
// The elements the last import left in the piece.
int elements_gardes = 0;

// Writers that never computed a drawing's extent leave it at +1e20 for the minimum and -1e20
// for the maximum; a header without extents gives 0, 0, 0, 0.
constexpr double ETENDUE_NON_CALCULEE = 1e20;

// A box of the header: finite, ordered and not a single point.
bool etendue_valide(const double* xdim)
{
    for (int k = 0; k < 4; ++k)
        if (!std::isfinite(xdim[k]) || std::fabs(xdim[k]) >= ETENDUE_NON_CALCULEE)
            return false;
    return xdim[0] <= xdim[1] && xdim[2] <= xdim[3] && (xdim[0] < xdim[1] || xdim[2] < xdim[3]);
}

// The extent x1, x2, y1, y2 of the elements from premier on, those of other planes by their
// points brought into plane 1; all zero when there is none.
void etendue_elements(int premier, double* xdim)
{
    constexpr double grand = std::numeric_limits<double>::max();
    double xmin = grand, ymin = grand, xmax = -grand, ymax = -grand;
    for (int n = premier; !fin_elt(n); ++n) {
        const int plan = l_plan(n);
        int32_t nb = 0;
        double* fca = nullptr;
        if (!valid_elt(n) || !l_exis(n) || test_axe_plan(n, plan) >= 0 || !l_adrfca(3, &nb, &fca, n) ||
            !fca || nb < 1)
            continue;
        double pts[12] = {};
        const int k = nb < 4 ? nb : 4;
        std::memcpy(pts, fca, sizeof(double) * 3 * k);
        if (plan == 1) {
            cal_max_min(l_type(n), pts, &xmin, &ymin, &xmax, &ymax);
        } else if (validite_point(1, plan, k, pts, pts)) {
            for (int i = 0; i < k; ++i) {
                xmin = std::fmin(xmin, pts[3 * i]), xmax = std::fmax(xmax, pts[3 * i]);
                ymin = std::fmin(ymin, pts[3 * i + 1]), ymax = std::fmax(ymax, pts[3 * i + 1]);
            }
        }
    }
    const double b[4] = {xmin, xmax, ymin, ymax};
    for (int i = 0; i < 4; ++i)
        xdim[i] = xmin <= xmax && ymin <= ymax ? b[i] : 0.0;
}

// The valid elements from premier on.
int elements_depuis(int premier)
{
    int n = 0;
    for (int k = premier; !fin_elt(k); ++k)
        n += valid_elt(k) && l_exis(k) ? 1 : 0;
    return n;
}

// An error text of group 0; false when the message files have none.
bool texte_erreur(int numero, char* texte)
{
    int longueur = 0;
    return f_er_lire(0, numero, texte, &longueur) == 0;
}

// Says once, in a box and in the message line, why an import stopped and how many elements of
// it the piece keeps: the reader's cause, else the message of its error.
void dit_arret(int err, int message, const char* cause, int premier)
{
    char base[TAILLE_TEXTE_MSG] = "", garde[TAILLE_TEXTE_MSG] = "", texte[2 * TAILLE_TEXTE_MSG + 16];
    if (cause && *cause)
        snprintf(base, sizeof base, "%s", cause);
    else if (!texte_erreur(err == 6 || err == 8 ? 6 : message, base))
        texte_erreur(514, base);
    const int n = elements_depuis(premier);
    if (n > 0 && texte_erreur(MSG_ELEMENTS_GARDES, garde))
        snprintf(texte, sizeof texte, "%s; %s %d", base, garde, n);
    else
        snprintf(texte, sizeof texte, "%s", base);
    arret_dit = true;
    change_message(texte);
    disperr(texte);
}

int lit_par_etapes(const ETAPES_LECTEUR& e, char* adr, char* nom, int ierr_def)
{
    if (test_dir_zor(adr, 2) != 0)
        return 1;
    if (e.ouvre(adr, nom) != 0) {
        refus_dit = e.cause && *e.cause();
        return ierr_def;
    }
    const int premier = dernier_elt() + 1;
    double xdim[4] = {0.0, 0.0, 0.0, 0.0};
    const int err = e.traite(xdim, nom);
    if (err != 0) {
        // What was read stays, framed as a whole import is.
        if (flag_maj_fenetre == 1 && elements_depuis(premier) > 0) {
            etendue_elements(premier, xdim);
            maj_rstate(xdim);
        }
        dit_arret(err, e.message, e.cause ? e.cause() : "", premier);
    } else {
        // An extent the file left unset is replaced by that of what was read.
        if (flag_maj_fenetre == 1 && !etendue_valide(xdim))
            etendue_elements(premier, xdim);
        maj_rstate(xdim);
    }
    e.ferme(adr, nom);
    return err;
}

// Texts that the state blocks hold in 80 characters.
void copie_etat(char* dst, const char* src)
{
    snprintf(dst, LONG_SSTATE, "%s", src);
}

}  // namespace

int lec_fic_quintarlov(char* adr, char* nom, int ierr_def)
{
    static const ETAPES_LECTEUR e = {
        ouvre_fic_quintarlov, [](double* x, char* n) { return trait_quintarlov(x, n); },
        [](char*, char*) { return ferme_fic_quintarlov(); }, 349};
    return lit_par_etapes(e, adr, nom, ierr_def);
}

int lec_fic_velmoran(char* adr, char* nom, int ierr_def)
{
    static const ETAPES_LECTEUR e = {ouvre_fic_velmoran,
                                     [](double* x, char*) { return trait_velmoran(x); },
                                     [](char*, char*) { return ferme_fic_velmoran(); }, 196};
    return lit_par_etapes(e, adr, nom, ierr_def);
}

int lec_fic_zora(char* adr, char* nom, int ierr_def)
{
    static const ETAPES_LECTEUR e = {ouvre_fic_ascii_zor,
                                     [](double* x, char*) { return trait_geoa(x); },
                                     [](char*, char*) { return ferme_fic_ascii_zor(); }, 192};
    return lit_par_etapes(e, adr, nom, ierr_def);
}

int lec_fic_tell(char* adr, char* nom, int ierr_def)
{
    static const ETAPES_LECTEUR e = {ouvre_fic_tell,
                                     [](double* x, char*) { return trait_tell(x); },
                                     ferme_fic_tell, 191};
    return lit_par_etapes(e, adr, nom, ierr_def);
}

int lec_fic_dwg(char* adr, char* nom, int ierr_def)
{
    static const ETAPES_LECTEUR e = {ouvre_fic_dwg, [](double* x, char*) { return trait_dwg(x); },
                                     [](char*, char*) { return ferme_fic_dwg(); }, 344, cause_arret_dwg};
    return lit_par_etapes(e, adr, nom, ierr_def);
}

int lec_fic_dxf(char* adr, char* nom, int ierr_def)
{
    static const ETAPES_LECTEUR e = {ouvre_fic_dxf, [](double* x, char*) { return trait_dxf(x); },
                                     [](char*, char*) { return ferme_fic_dxf(); }, 344, cause_arret_dwg};
    return lit_par_etapes(e, adr, nom, ierr_def);
}

int lec_fic_sat(char* adr, char* nom, int ierr_def)
{
    static const ETAPES_LECTEUR e = {ouvre_fic_sat, [](double* x, char*) { return trait_sat(x); },
                                     [](char*, char*) { return ferme_fic_sat(); }, 421};
    return lit_par_etapes(e, adr, nom, ierr_def);
}

// The exchange file is recognised by its logo block; it does not frame the view.
int lec_fic_ascii(char* adr, char* nom, int ierr_def)
{
    if (test_dir_zor(adr, 2) != 0)
        return 1;
    int genre = 0;
    if (ouvre_fichier_interface(&genre, adr, nom) != 0)
        return ierr_def;
    char texte[256] = "", nom_log[256] = "";
    int version = 0, date = 0;
    const int logo = lireascilogo(texte, &version, &date, nom_log);
    ferme_fichier_interface(genre);
    if (logo != 0)
        return ierr_def;
    return lire_bdd_asc(adr, nom, nom_log) == 1 ? 0 : 1;
}

LECTEUR_IMPORT fi_lecteurs_import[NB_LECTEURS_IMPORT] = {
    lec_fic_quintarlov, lec_fic_velmoran, lec_fic_zora, lec_fic_tell,
    lec_fic_dwg,        lec_fic_dxf,      lec_fic_sat,  lec_fic_ascii};

// A drawing that its reader knows and refuses is not offered to the readers after it: the
// refusal has been said, and the same kit would say it again.
int essai_lecture(char* adr, char* nom_log)
{
    refus_dit = arret_dit = false;
    for (LECTEUR_IMPORT lecteur : fi_lecteurs_import) {
        const int r = lecteur(adr, nom_log, 3);
        if (r != 3 || refus_dit)
            return r;
    }
    return 3;
}

int lire_import_fichier_general(char* adr, char* nom_log)
{
    const unsigned char garde = flag_maj_fenetre;
    flag_maj_fenetre = 0;
    const int r = essai_lecture(adr, nom_log);
    flag_maj_fenetre = garde;
    return r == 3 ? 1 : 0;
}

int maj_rstate(double* xdim)
{
    if (flag_maj_fenetre != 1)
        return 0;
    if (std::fabs(xdim[0] - xdim[1]) > tolC) {
        rstate[RS_ZONE_XMIN] = xdim[0];
        rstate[RS_ZONE_XMAX] = xdim[1];
    }
    if (std::fabs(xdim[2] - xdim[3]) > tolC) {
        rstate[RS_ZONE_YMIN] = xdim[2];
        rstate[RS_ZONE_YMAX] = xdim[3];
    }
    def_memo_zoom();
    return 0;
}

namespace {

void ajoute_filtre(const char* ext, STRUCT_SFILTRE* filtres)
{
    char e[16];
    snprintf(e, sizeof e, "%s", ext);
    ajout_sfiltre(e, filtres);
}

void filtres_du_cas(int cas, STRUCT_SFILTRE* filtres)
{
    if (cas == 1 || cas == 2) {
        ajoute_filtre("DXF", filtres);
    } else if (cas == 3 || cas == 4) {
        ajoute_filtre("DWG", filtres);
    } else {
        if (extension_def[0])
            ajoute_filtre(extension_def, filtres);
        for (const char* e : {"DXF", "DWG", "NIV", "DAO", "SAT", "DSA"})
            if (strcmp(e, extension_def) != 0)
                ajoute_filtre(e, filtres);
    }
    ajoute_filtre("*", filtres);
}

}  // namespace

int select_fichier(int flag_export, int ope, char* adr_icon, char* adr, char* nom, int* err)
{
    if (panel_ouvert_ref(8))
        return 0;
    STRUCT_FICHIER defaut, choix;
    STRUCT_SFILTRE filtres;
    init_sfichier(&defaut);
    init_sfichier(&choix);
    init_sfiltre(&filtres);
    string_realloc(&defaut.adrs, adr, -1);
    if (nom[0])
        ajout_sfichier(nom, &defaut);
    filtres_du_cas(flag_export, &filtres);
    const int r = select_multiple_fic(ope, 0, adr_icon, defaut, filtres, &choix, err);
    if (r == 1) {
        if (choix.nb_fics < 1 || !choix.fics[0].str) {
            nom[0] = 0;
        } else {
            copie_etat(adr, choix.adrs.str ? choix.adrs.str : "");
            copie_etat(nom, choix.fics[0].str);
            const char* point = strrchr(nom, '.');
            snprintf(extension_def, sizeof extension_def, "%s", point ? point + 1 : "");
        }
    }
    desalloc_sfichier(&defaut);
    desalloc_sfichier(&choix);
    desalloc_sfiltre(&filtres);
    return r;
}

int gere_import_export(int cas, char* adrs, char*, char* nom_def, int* err, int* inter)
{
    static const int variantes[5] = {0, 12, 13, 12, 13};
    *err = 0;
    *inter = 0;
    if (cas < 0 || cas > 4)
        return 0;
    int ope = 0;
    if (cas == 0) {
        if (utilite_sauvegarde()) {
            const int r = monit_fin_fichier_en_cours();
            if (r == ANNULE) {
                *inter = 0;
                return 0;
            }
            if (r != 0)
                return 0;
            nom_def[0] = 0;
        }
        if (test_dir_zor(adrs, 2) != 0)
            dispe(81, 0, 0);
    } else {
        ope = 1;
        if (test_dir_zor(adrs, 1) != 0)
            dispe(81, 0, 0);
    }
    if (select_fichier(cas, ope, sstate[21], adrs, nom_def, err) != 1)
        return 0;
    if (cas == 0) {
        char nom[LONG_SSTATE], adr[LONG_SSTATE];
        copie_etat(nom, nom_def);
        copie_etat(adr, adrs);
        suppression_bdd();
        copie_etat(nom_def, nom);
        copie_etat(adrs, adr);
        const int premier = dernier_elt() + 1;
        *err = essai_lecture(adrs, nom_def);
        // One message for every import that stops; what it read stays in the piece.
        if (*err == 3 && !refus_dit)
            dispe(515, 0, 0);
        else if (*err != 3 && *err != 0 && !arret_dit)
            dit_arret(*err, 514, "", premier);
        elements_gardes = elements_depuis(premier);
        traite_bdd_dra(0, dernier_elt());
    } else {
        const int r = cas <= 2 ? export_fic_dxf(adrs, nom_def, variantes[cas])
                               : export_fic_dwg(adrs, nom_def, variantes[cas]);
        if (r != 0) {
            *err = r;
            dispe(108, 0, 0);
        }
    }
    return *err != 0 ? 0 : 1;
}

bool nom_donne_par_import(const char* nom) { return nom_importe[0] && strcmp(nom, nom_importe) == 0; }

void oublie_nom_importe() { nom_importe[0] = '\0'; }

int monit_fic_import_export(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    flag_maj_fenetre = 1;
    char nom[LONG_SSTATE];
    copie_etat(nom, sstate[10]);
    char vide[1] = "";
    nouvelle_extension(vide, nom);
    int cas = -1;
    const char* ext = "";
    switch (nofo) {
    case 1002: cas = 0; break;
    case 1093: cas = 1; ext = "DXF"; break;
    case 1097: cas = 2; ext = "DXF"; break;
    case 1094: cas = 3; ext = "DWG"; break;
    case 1098: cas = 4; ext = "DWG"; break;
    default: break;
    }
    int inter = 0;
    if (cas >= 0) {
        char extension[8];
        snprintf(extension, sizeof extension, "%s", ext);
        if (nom[0] && extension[0])
            nouvelle_extension(extension, nom);
        int err = 0;
        elements_gardes = 0;
        const int fait = gere_import_export(cas, sstate[7], extension, nom, &err, &inter);
        // An import that stopped names and marks the piece that keeps what it read.
        if (fait == 1 || (cas == 0 && err != 0 && elements_gardes > 0)) {
            if (cas == 0) {
                if (bstate[BS_SUPERPOSITION]) {
                    dispm(576, 0);
                    suppres_superposes();
                }
                char pce[8] = "PCE";
                nouvelle_extension(pce, nom);
                copie_etat(sstate[10], nom);
                snprintf(nom_importe, sizeof nom_importe, "%s", sstate[10]);
                bstate[BS_PIECE_MODIFIEE] = 1;
                istate[IS_NOEL_DMOINS] = 0;
                istate[IS_DMOINS_ANNEXE] = 0;
                istate[IS_TRAJET_SUIVANT] = dernier_tra() + 1;
            }
            agc_annule_dmoins();
        }
    }
    redessine_toutes_fenetres();
    retrace_fenetres_flottantes();
    agt_allumefctm(nofo, 15);
    return inter;
}

int convert_hui_ou_acc(char* adrs, char* fic)
{
    char adr[LONG_SSTATE], nom[LONG_SSTATE];
    copie_etat(adr, adrs);
    copie_etat(nom, fic);
    suppression_bdd();
    lec_fic_quintarlov(adr, nom, 3);
    return 0;
}

int convert_ftv(char* adrs, char* fic)
{
    char adr[LONG_SSTATE], nom[LONG_SSTATE];
    copie_etat(adr, adrs);
    copie_etat(nom, fic);
    lec_fic_quintarlov(adr, nom, 3);
    return 0;
}

namespace {

int traitement_directory(int nofo, const char* ext, int (*conversion)(char*, char*))
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    char adr[LONG_SSTATE];
    copie_etat(adr, sstate[7]);
    creer_liste_fic(adr, ext);
    for (int fin = get_1er_fils(); fin == 0; fin = get_frere()) {
        char fic[256];
        get_nom_dir(fic);
        change_message_fonction(fic);
        conversion(adr, fic);
    }
    change_message_fonction("");
    desaloue_liste();
    allumefctm(nofo, 15);
    return 0;
}

}  // namespace

int traitement_directory_huisserie(int nofo, int)
{
    return traitement_directory(nofo, "HUI", convert_hui_ou_acc);
}

int traitement_directory_accessoire(int nofo, int)
{
    return traitement_directory(nofo, "ACC", convert_hui_ou_acc);
}

int traitement_directory_fonte_vect(int nofo, int)
{
    return traitement_directory(nofo, "FTV", convert_ftv);
}
