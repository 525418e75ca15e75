// External interface converters: the dialogue on the converter panel, the parameter file and
// the run of the outside converter, which is given its one argument without a shell.
#include "fi_gin.h"
#include "fi_int.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_dem.h"
#include "ba_fic.h"
#include "ba_asc.h"
#include "ba_zom.h"
#include "ba_sys.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "ba_vue.h"
#include "bd_geo.h"
#include "bd_tra.h"
#include "bd_unx.h"
#include "fi_sel.h"
#include "gr_ent.h"
#include "io_dev.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_pan.h"
#include "x11_edi.h"
#include "x11_sys.h"

// Converts between the current piece and outside formats by running the program ginters on a
// parameter file. monit_ginters opens panel 256, waits for a validated file name, then derives the
// file names and runs the converter. An import (1095) empties the piece first and reads the
// converter's ASG file afterwards, while an export (1096) writes that ASG file before the run.
// Panel events arrive through maj_state_ginters and land in the shared state blocks, where
// sstate[88] and sstate[89] hold the directory and name of the outside file and sstate[7] the
// directory of the ASG file.
int no_nofo = 0;
char nom_fic_inter[256] = "";
char nom_fic_zor[256] = "";
char adr_bilan[256] = "";
char nom_bilan[256] = "";

namespace {

constexpr int ITEM_CHAINE = 1, ITEM_ENTIER = 3, ITEM_REEL = 4;

// Indexed by the converter number, which is the panel choice minus one: choice 1 gives "igs",
// choice 9 gives "mi".
const char* const suffixes[15] = {"igs", "dxf", "cdl", "set", "spa", "vda", "iff", "u3",
                                  "mi",  "d3d", "hpg", "iso", "mil", "cv",  "tel"};

void suffixe_majuscule(char* sufx)
{
    // get_sufx_interface leaves the buffer untouched for a number it does not know, so it must
    // start out empty.
    sufx[0] = 0;
    get_sufx_interface(get_no_inter(), sufx);
    str_upr(sufx);
}


// Text of a string item trimmed; empty when it holds only blanks.
std::string item_trim(int ind)
{
    char t[LONG_SSTATE];
    str_trim(t, sstate[ind]);
    return t;
}

std::string nombre(double v, int largeur, int decimales)
{
    char t[64];
    snprintf(t, sizeof t, "%*.*f", largeur, decimales, v);
    return t;
}


// Writes the lines; 0, or -1 when the file cannot be opened or a line not written.
int ecrit_lignes(const char* adr, const char* nom, const std::vector<std::string>& lignes)
{
    FILE* f = fi_ouvre_existant(adr, nom);
    if (!f)
        return -1;
    int r = 0;
    for (const std::string& l : lignes)
        if (ftext_ecr(f, l.c_str()) != 1) {
            r = -1;
            break;
        }
    // Buffered text may only reach the disk at the close, so a failed close counts as a failed
    // write.
    if (ftext_close(f) != 0)
        r = -1;
    return r;
}

std::string ligne_ln()
{
    char t[256];
    str_trim(t, nom_fic_zor);
    // Blanks inside the name become underscores, which keeps the value of -ln in one word.
    str_rempl_blanc(t, '_');
    return std::string("-ln ") + t;
}

std::string ligne_s()
{
    char flags[16];
    convert_flag_ch(flags);
    return std::string("-s ") + flags;
}

std::string chemin_de(const char* adr, const char* nom)
{
    char c[512];
    fi_chemin(adr, nom, c);
    return c;
}

// The result log is made here, exclusively, in place of any file or link of that name, so the
// converter writes into a file of this run.
int prepare_bilan(const char* adr, const char* nom)
{
    char adresse[512];
    fi_chemin(adr, nom, adresse);
    // A missing old log is the normal first-run case; any other failure to remove it stops the run
    // before the converter starts.
    if (::unlink(adresse) != 0 && errno != ENOENT)
        return -1;
    const int fd = ::open(adresse, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    ::close(fd);
    return 0;
}

// Runs "ginters @<parameter file>" through the search path, no shell; 0 when it ended with 0.
int lance_ginters(const char* parametres)
{
    const std::string argument = std::string("@") + parametres;
    const char* arguments[] = {argument.c_str(), nullptr};
    // A negative result, where the run itself failed, stays -1; a positive one becomes 1, so an
    // exit code of 3 is returned as 1.
    const int r = appel_system("ginters", arguments);
    return r < 0 ? -1 : r == 0 ? 0 : 1;
}

}  // namespace

int get_sufx_interface(int no, char* sufx)
{
    if (no >= 0 && no < 15)
        strcpy(sufx, suffixes[no]);
    else if (no == 50)
        strcpy(sufx, "pts");
    return 0;
}

// Builds the mode word for -m, with the suffix before "2e" on import and after "e2" on export:
// number 0 gives "igs2e" or "e2igs". An unknown number or direction leaves prog empty. The caller
// supplies at least 16 bytes.
int get_exe_interface(int sens, int no, char* prog)
{
    prog[0] = 0;
    char s[8] = "";
    get_sufx_interface(no, s);
    if (!s[0])
        return 0;
    if (sens == 0)
        snprintf(prog, 16, "%s2e", s);
    else if (sens == 1)
        snprintf(prog, 16, "e2%s", s);
    return 0;
}

// Turns the 1-based panel choice into an index of the suffix table; a choice outside 1 to 15 gives
// 50, the number of "pts".
int get_no_inter(void)
{
    const int choix = istate[IS_CHOIX_INTERFACE];
    return choix >= 1 && choix <= 15 ? choix - 1 : 50;
}

int genere_nom_zor(char* nom_f_inter, char* nom_f_zor, int)
{
    snprintf(nom_f_zor, 256, "%s", nom_f_inter);
    char ext[4] = "ASG";
    nouvelle_extension(ext, nom_f_zor);
    return 0;
}

// Names the log after the file the run produces, the outside file on export and the ASG file on
// import, with the extension BIL. It reads both global names, so they must be set beforehand.
int genere_nom_bilan(int mode_fct, char* adr_result, char* nom_result)
{
    snprintf(nom_result, 256, "%s", mode_fct == 1 ? nom_fic_inter : nom_fic_zor);
    char ext[4] = "BIL";
    nouvelle_extension(ext, nom_result);
    const char* adr = sstate[48];
    // With the journal flag on, the log goes to the directory of the produced file instead of
    // sstate[48].
    if (bstate[BS_JOURNAL_GIN])
        adr = mode_fct == 1 ? sstate[88] : sstate[7];
    snprintf(adr_result, 256, "%s", adr);
    return 0;
}

// Writes 14 characters '0' or '1' and a terminator, so flag_geom needs at least 15 bytes.
int convert_flag_ch(char* flag_geom)
{
    for (int i = 0; i < 14; ++i)
        flag_geom[i] = bstate[BS_DRAPEAUX_GEOMETRIE + i] ? '1' : '0';
    flag_geom[14] = 0;
    return 0;
}

// Writes the import parameters, one option per line, with the outside file as input and the ASG
// file as output. Optional values get a line only when their text is not blank or their number
// exceeds 1e-6. Returns 0, or -1 when the file could not be written.
int ecrit_fic_param_dao_zorl(char* ninter, char* adr, char* nom, char* adr_result, char* fic_result)
{
    static const char* const plans[5] = {"", "xy", "yz", "zx", "xyz"};
    std::vector<std::string> l;
    l.push_back(std::string("-m ") + ninter);
    if (sstate[9][0])
        l.push_back(std::string("-pd ") + sstate[9]);
    // The "cv" converter receives the directory alone as its input; the others receive the full
    // path of the file.
    l.push_back("-i " + (strstr(ninter, "cv") ? std::string(sstate[88])
                                              : chemin_de(sstate[88], nom_fic_inter)));
    l.push_back("-o " + chemin_de(sstate[7], nom_fic_zor));
    l.push_back(ligne_ln());
    // Options 1 to 4 select xy, yz, zx and xyz; any other value leaves -p without an argument.
    const int p = istate[IS_OPTION_PLANS];
    l.push_back(std::string("-p ") + (p >= 1 && p <= 4 ? plans[p] : ""));
    // Unlike the other options, -l is joined to its text with no blank: an item holding "5" gives
    // "-l5".
    if (!item_trim(90).empty())
        l.push_back("-l" + item_trim(90));
    l.push_back("-r " + chemin_de(adr_result, fic_result));
    if (rstate[RS_TOLERANCE] > 1e-6)
        l.push_back("-t " + nombre(rstate[RS_TOLERANCE], 10, 10));
    // Ten decimals are written, so a coefficient of 25.4 appears as 25.4000000000.
    l.push_back("-c " + nombre(rstate[RS_COEF_UNITE], 10, 10));
    if (rstate[RS_OPTION_CO] > 1e-6)
        l.push_back("-co " + nombre(rstate[RS_OPTION_CO], 10, 10));
    if (!item_trim(91).empty())
        l.push_back("-a " + item_trim(91));
    l.push_back(ligne_s());
    l.push_back("-uv " + nombre(istate[IS_OPTION_UV], 5, 0));
    if (!item_trim(92).empty())
        l.push_back("-cl \"" + item_trim(92) + "\"");
    return ecrit_lignes(adr, nom, l);
}

// The export counterpart: the ASG file is the input and the outside file the output, and the
// plane, tolerance, unit, -a, -uv and -cl lines are not written.
int ecrit_fic_param_zorl_dao(char* ninter, char* adr, char* nom, char* adr_result, char* fic_result)
{
    std::vector<std::string> l;
    l.push_back(std::string("-m ") + ninter);
    if (sstate[9][0])
        l.push_back(std::string("-pd ") + sstate[9]);
    l.push_back("-i " + chemin_de(sstate[7], nom_fic_zor));
    l.push_back("-o " + chemin_de(sstate[88], nom_fic_inter));
    l.push_back(ligne_ln());
    l.push_back("-r " + chemin_de(adr_result, fic_result));
    if (rstate[RS_OPTION_CO] > 1e-6)
        l.push_back("-co " + nombre(rstate[RS_OPTION_CO], 10, 10));
    if (!item_trim(90).empty())
        l.push_back("-l" + item_trim(90));
    l.push_back(ligne_s());
    return ecrit_lignes(adr, nom, l);
}

// Returns 0 on success, 2 when no temporary name could be obtained, and otherwise the nonzero code
// of the step that failed. Each step runs only if the previous one gave 0, so the converter never
// starts without its parameter file and a fresh log.
int execute_interface(int mode_fct, int no, char* adr_result, char* fic_result)
{
    char nom[256];
    if (nomfic_tmp(sstate[48], nom, 0) != 0)
        return 2;
    char mode[16];
    get_exe_interface(mode_fct, no, mode);
    int r = mode_fct == 0 ? ecrit_fic_param_dao_zorl(mode, sstate[48], nom, adr_result, fic_result)
                          : ecrit_fic_param_zorl_dao(mode, sstate[48], nom, adr_result, fic_result);
    if (r == 0)
        r = prepare_bilan(adr_result, fic_result);
    if (r == 0) {
        char parametres[512];
        fi_chemin(sstate[48], nom, parametres);
        r = lance_ginters(parametres);
    }
    // The parameter file is removed whether or not the run succeeded.
    suppfic_zor(sstate[48], nom);
    return r;
}

int lance_interface(int mode_fct, int no)
{
    // sstate[92] feeds the -cl line and applies only to number 8, "mi"; clearing it keeps a
    // leftover text from reaching another converter.
    if (no != 8)
        sstate[92][0] = 0;
    snprintf(nom_fic_inter, sizeof nom_fic_inter, "%s", sstate[89]);
    // The order matters: the ASG name is derived from the outside name, and the log name from one
    // of those two.
    genere_nom_zor(nom_fic_inter, nom_fic_zor, no);
    genere_nom_bilan(mode_fct, adr_bilan, nom_bilan);
    if (mode_fct != 0 && mode_fct != 1)
        return 0;
    // On export the piece must be on disk as an ASG file before the converter reads it;
    // ecrit_bdd_asc reports success with 1.
    if (mode_fct == 1 && ecrit_bdd_asc(sstate[7], nom_fic_zor, nom_fic_zor) != 1)
        return 1;
    return execute_interface(mode_fct, no, adr_bilan, nom_bilan);
}

int ecraser_fichier(int* rep)
{
    int fen = 0, reponse = 0;
    const int r = question_mess(83, 0, &fen, &reponse);
    *rep = reponse == 2 ? 1 : 0;
    return r;
}

// Checks a typed name and keeps it in sstate[89] if accepted, otherwise puts the previous name
// back. An import needs an existing file; an export asks before replacing one, but only when monit
// is nonzero. Returns 0 when accepted and 1 when refused.
int verifie_inter(char* sval, int monit)
{
    char nom[LONG_SSTATE];
    str_trim(nom, sval);
    const size_t n = strlen(nom);
    // A final dot asks for the current converter's extension: the dot is dropped, then the
    // upper-case suffix is handed to verifie_extension with the bare name.
    if (n > 0 && nom[n - 1] == '.') {
        nom[n - 1] = 0;
        char sufx[8];
        suffixe_majuscule(sufx);
        verifie_extension(sufx, nom);
    }
    char precedent[LONG_SSTATE];
    snprintf(precedent, sizeof precedent, "%s", sstate[89]);
    snprintf(sstate[89], LONG_SSTATE, "%s", nom);
    if (!verif_si_dir(sstate[88]))
        agt_erreur(81);
    bool accepte = true;
    if (no_nofo == 1095) {
        if (test_fic_zor(sstate[88], nom, 2) != 0) {
            agt_erreur(13);
            accepte = false;
        }
    } else if (test_fic_zor(sstate[88], nom, 2) == 0 && monit) {
        int rep = 0;
        if (ecraser_fichier(&rep) != 0) {
            // When the question itself returns an error, the name is emptied rather than put back.
            snprintf(precedent, sizeof precedent, "%s", "");
            accepte = false;
        } else {
            accepte = rep == 1;
        }
    }
    snprintf(sstate[89], LONG_SSTATE, "%s", accepte ? nom : precedent);
    reaffiche_un_item_panels(ITEM_CHAINE, 89);
    return accepte ? 0 : 1;
}

int fichier_inter(char* sval)
{
    return verifie_inter(sval, 1);
}

int liste_inter(int ival)
{
    // A new format makes the old file name and the -cl text meaningless, so both are cleared even
    // if the choice is then refused.
    sstate[92][0] = 0;
    sstate[89][0] = 0;
    change_activite_un_item_panels(ITEM_CHAINE, 92, 0);
    if (no_nofo == 1095) {
        istate[IS_CHOIX_INTERFACE] = ival;
        // Choice 9 is converter number 8, the one whose -cl text lance_interface keeps.
        if (ival == 9)
            change_activite_un_item_panels(ITEM_CHAINE, 92, 1);
    } else if (ival > 8 || ival == 7) {
        // On export, choice 7 and those above 8 are refused; the stored choice is unchanged, and
        // the redisplay below shows it again.
        agt_erreur(505);
    } else {
        istate[IS_CHOIX_INTERFACE] = ival;
    }
    reaffiche_un_item_panels(ITEM_ENTIER, 274);
    reaffiche_un_item_panels(ITEM_CHAINE, 89);
    return 0;
}

int catalogue_inter(void)
{
    char sufx[8];
    suffixe_majuscule(sufx);
    int err = 0;
    select_un_fic(no_nofo == 1095 ? 0 : 1, sstate[21], sstate[88], sufx, sstate[89], &err);
    reaffiche_un_item_panels(ITEM_CHAINE, 88);
    reaffiche_un_item_panels(ITEM_CHAINE, 89);
    return 0;
}

int activite_panel_ginters(int activite)
{
    change_activite_un_item_panels(ITEM_ENTIER, 272, activite);
    change_activite_un_item_panels(ITEM_ENTIER, 273, activite);
    change_activite_un_item_panels(ITEM_REEL, 4, activite);
    change_activite_un_item_panels(ITEM_REEL, 9, activite);
    change_activite_un_item_panels(ITEM_REEL, 280, activite);
    return 0;
}

int cadrage_fenetre_import(void)
{
    for (int k = 1; k <= istate[IS_NB_FENETRES]; ++k) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        cadrage_fenetre(ordfen[k], &x1, &y1, &x2, &y2);
        redessine_c(ordfen[k], 0);
    }
    return 0;
}

// Returns 1 when the item belongs to this panel and 0 otherwise. The type selects the block: 0 for
// texts, 1 for flags, 2 for integers, 3 for reals. With lect nonzero, the items that trigger a
// check, a list change or the file chooser are claimed without acting.
int maj_state_ginters(int type, int ind, int ival, double rval, char* sval, int lect, int*)
{
    switch (type) {
    case 0:
        if (ind == 89) {
            if (!lect)
                fichier_inter(sval);
            return 1;
        }
        if (ind >= 90 && ind <= 92) {
            snprintf(sstate[ind], LONG_SSTATE, "%s", sval ? sval : "");
            return 1;
        }
        return 0;
    case 1:
        if (ind >= 463 && ind <= 477) {
            bstate[ind] = ival;
            return 1;
        }
        if (ind == 478) {
            if (!lect)
                catalogue_inter();
            return 1;
        }
        return 0;
    case 2:
        if (ind == 272 || ind == 273 || ind == 275) {
            istate[ind] = ival;
            return 1;
        }
        if (ind == 274) {
            if (!lect)
                liste_inter(ival);
            return 1;
        }
        return 0;
    case 3:
        if (ind == 280) {
            rstate[RS_OPTION_CO] = rval;
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

namespace {

// Waits for the panel's validation from the keyboard with an accepted name; 0, or the code of
// the input that ended the dialogue.
int attend_validation()
{
    PARAM_MIRE mire{};
    mire.t = 320;
    for (;;) {
        int fen = 0, clavier = 0;
        double x = 0, y = 0, v[3] = {0, 0, 0};
        const int r = entreedvn(0, 0, &mire, &fen, &x, &y, v, &clavier);
        // RETOUR does not leave the dialogue; the wait simply starts again.
        if (r == RETOUR)
            continue;
        if (r != 0)
            return r;
        if (recup_panel_validation() == 256 && clavier) {
            char nom[LONG_SSTATE];
            snprintf(nom, sizeof nom, "%s", sstate[89]);
            // The check passes 0 so that the overwrite question is not asked at validation; an
            // empty or refused name keeps the loop waiting.
            if (nom[0] && verifie_inter(nom, 0) == 0)
                return 0;
        }
    }
}

void montre_bilan()
{
    if (grx_debut_editeur() == 1) {
        grx_editeur();
        grx_file_editeur(adr_bilan, nom_bilan);
    }
    // The ASG file is only an intermediate, kept when the journal flag is on.
    if (!bstate[BS_JOURNAL_GIN])
        suppfic_zor(sstate[7], nom_fic_zor);
}

int dialogue(int nofo)
{
    const bool import = nofo == 1095;
    if (import) {
        // Whoever cancels here keeps the current piece, because the database is emptied only after
        // this step returns 0.
        if (existe_elts_autres_que_vue()) {
            const int r = monit_fin_fichier_en_cours();
            if (r != 0)
                return r;
        }
        suppression_bdd();
    }
    activite_panel_ginters(import ? 1 : 0);
    char titre[256] = "";
    litmess(import ? 1272 : 1273, 0, titre);
    sstate[89][0] = 0;
    sstate[92][0] = 0;
    // The -co value starts from the unit coefficient each time the panel opens.
    rstate[RS_OPTION_CO] = rstate[RS_COEF_UNITE];
    affiche_panel_ref(256);
    change_titre_panel(indice_panel_ref(256), titre);
    const int attente = attend_validation();
    supprime_panel_ref(256);
    if (attente != 0)
        return attente;
    const int no = get_no_inter();
    if (lance_interface(import ? 0 : 1, no) != 0) {
        agt_erreur(502);
        return 0;
    }
    if (import) {
        // Only a successful read, reported by 1, renames the piece and resets its counters; after
        // a failed one the log is still shown.
        if (lire_bdd_asc(sstate[7], nom_fic_zor, nom_fic_zor) == 1) {
            traite_bdd_dra(0, dernier_elt());
            char nom[256];
            snprintf(nom, sizeof nom, "%s", nom_fic_zor);
            char pce[4] = "PCE";
            nouvelle_extension(pce, nom);
            // The precision keeps at most 79 characters of the name before the terminator.
            snprintf(sstate[10], LONG_SSTATE, "%.79s", nom);
            istate[IS_NOEL_DMOINS] = 0;
            istate[IS_DMOINS_ANNEXE] = 0;
            istate[IS_TRAJET_SUIVANT] = dernier_tra() + 1;
            agc_annule_dmoins();
            cadrage_fenetre_import();
            retrace_fenetres_flottantes();
        } else {
            agt_erreur(503);
        }
    }
    montre_bilan();
    return 0;
}

}  // namespace

int monit_ginters(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    // Set before the dialogue, because the checks on the name, the format list and the file
    // chooser read it to tell import from export.
    no_nofo = nofo;
    int r = nofo == 1095 || nofo == 1096 ? dialogue(nofo) : 0;
    agt_allumefctm(nofo, 15);
    // A cancelled dialogue is reported as a normal end; other codes pass through.
    return r == ANNULE ? 0 : r;
}

// Joins directory and name, falling back to a plain "adr/nom" when compose_adresse_fichier reports
// a failure. sortie must hold 512 bytes.
void fi_chemin(const char* adr, const char* nom, char* sortie)
{
    if (compose_adresse_fichier(adr, nom, sortie) != 0)
        snprintf(sortie, 512, "%s/%s", adr, nom);
}

FILE* fi_ouvre_existant(const char* adr, const char* nom)
{
    char adresse[512];
    fi_chemin(adr, nom, adresse);
    // Without O_CREAT a missing file is an error, and O_NOFOLLOW refuses a symbolic link as the
    // last component. An existing file is emptied, and O_CLOEXEC keeps the descriptor out of
    // programs started later.
    const int fd = ::open(adresse, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    FILE* f = fdopen(fd, "w");
    // A failed fdopen leaves the descriptor open, so it is closed here; on success the caller owns
    // the stream and closes it.
    if (!f)
        ::close(fd);
    return f;
}
