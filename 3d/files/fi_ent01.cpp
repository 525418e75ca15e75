// Catalogued files: writing and removing a file with its entry and its icon entry, icon names,
// the capture of a window area into a bitmap file, the display of an icon, the messages.
#include "fi_ent.h"
#include "ba_mon.h"

#include <dirent.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_fic.h"
#include "ba_asc.h"
#include "ba_sys.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_unx.h"
#include "bd_uti.h"
#include "ba_svc.h"
#include "fi_cat.h"
#include "fi_int.h"
#include "fi_voc.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "x11_bmp.h"
#include "x11_pal.h"

// Directory and name of the current catalogue. Functions below put "ICON.CAT" in nom_cat for a
// while, so each such change has to be followed by restoring the old name and calling
// rend_courant().
char adr_cat[80] = "";
char nom_cat[80] = "";

namespace {

// This program holds the lock of the catalogue directory: a nested write (the icon entry of a
// file, in the same directory) does not take it again.
bool verrou_tenu = false;

// Takes the lock, asking whether to wait while another writer holds it. False when the user
// gave up; `pris` tells whether this call took it (and must give it back).
bool prend_verrou(bool* pris)
{
    *pris = false;
    // Writing a part reaches this twice: ecriture_catalogue calls ecrit_icone, which comes back
    // through ecriture. The inner call leaves `pris` false, so its rend_verrou does nothing and
    // the outer write keeps the lock.
    if (verrou_tenu)
        return true;
    // Each failed attempt shows the message and then asks. Answer 1 gives up; any other answer
    // tries again.
    while (!prend_acces_cat()) {
        perreur(17);
        AGT_ENTREE e{};
        bufi[0] = 527;
        agt_entree(8, &e);
        if (e.ires == 1)
            return false;
    }
    verrou_tenu = true;
    *pris = true;
    return true;
}

// Takes the `pris` given by prend_verrou. Every return after a successful prend_verrou must pass
// through here, or the flag stays set and the directory stays locked.
void rend_verrou(bool pris)
{
    if (!pris)
        return;
    libere_acces_cat();
    verrou_tenu = false;
}

// Makes adr_cat / nom_cat the current catalogue.
int rend_courant()
{
    // ouvre_dir gets local copies, so adr_cat and nom_cat keep their text whatever it does with
    // its arguments.
    char ad[80], nom[80];
    strcpy(ad, adr_cat);
    strcpy(nom, nom_cat);
    int r = ouvre_dir(ad, nom);
    ferme_dir();
    return r;
}

// The message number travels in bufi[0], which must be set before agt_entree. Only answer 2 means
// yes; any other answer counts as no.
bool question(int message)
{
    AGT_ENTREE e{};
    bufi[0] = message;
    agt_entree(10, &e);
    return e.ires == 2;
}

// Name of a part's solids file beside its catalogued file: the disc name with "AI" as its
// second and third characters, so every entry keeps its own.
void nom_solides(const char* disc, char* solides)
{
    // "XEL_PIEC.DAT" gives "XAI_PIEC.DAT". The disc name must have at least three characters and
    // fit a buffer of CAT_TAILLE_NOM_DISC.
    strcpy(solides, disc);
    solides[1] = 'A';
    solides[2] = 'I';
}

// Temporary name beside the final one: the mark becomes "#", which no disc name has.
void nom_temporaire(const char* nom, char* tmp)
{
    strcpy(tmp, nom);
    tmp[0] = '#';
}

// Temporary names of one write, filled by ecrit_par_type and used by installe and
// efface_temporaires. An empty name means there is no such file to rename or delete.
struct Ecrit {
    char fichier[CAT_TAILLE_NOM_DISC] = "";
    char solides[CAT_TAILLE_NOM_DISC] = "";
};

// Writes the file of the entry by type under temporary names; true when written.
bool ecrit_par_type(int flag_gdao, int type, char* nom_disc, char* nom_log, Ecrit* e, int* ierr)
{
    // Both names are set before any writing, so a writer that fails halfway still leaves names by
    // which efface_temporaires can find its files.
    nom_temporaire(nom_disc, e->fichier);
    e->solides[0] = '\0';
    // These types make one file and no solids file. Type 400 normally arrives here as 401, because
    // the callers pass it through trait_forme first.
    if (type == 302 || type == 400 || (type >= 401 && type <= 410))
        return ecrit_bdd_asc(adr_cat, e->fichier, nom_log) == 1;
    if (type == 308) {
        // The image goes straight to its final name, so the temporary name is cleared and installe
        // has nothing to rename. The error code starts at 0 because stocke_image_fichier leaves it
        // alone when the icon mode asks for no capture, and that counts as written.
        e->fichier[0] = '\0';
        *ierr = 0;
        stocke_image_fichier(0, adr_cat, nom_disc, ierr);
        return *ierr == 0;
    }
    if (flag_gdao) {
        e->fichier[0] = '\0';
        return ecriture_fiche_gdao(adr_cat, nom_disc, nom_log) == 1;
    }
    // The remaining types write two files: for "XEL_PIEC.DAT" they are "#EL_PIEC.DAT" and, for the
    // solids, "#AI_PIEC.DAT".
    char solides[CAT_TAILLE_NOM_DISC];
    nom_solides(nom_disc, solides);
    nom_temporaire(solides, e->solides);
    return ecrit_bdd_elt(adr_cat, e->fichier, e->solides, nom_log) == 1;
}

// Every file of the catalogue directory that the writer made under a temporary stem: the file
// itself and the companions it wrote beside it with other extensions ("#EL_PIEC.COL").
std::vector<std::string> temporaires(const Ecrit& e)
{
    // The names are gathered in full before the callers rename or delete, so the directory does
    // not change while it is being read.
    std::vector<std::string> noms;
    for (const char* t : {e.fichier, e.solides}) {
        if (!t[0])
            continue;
        const std::string tmp = t;
        // The stem keeps its dot: "#EL_PIEC.DAT" gives "#EL_PIEC.", which matches "#EL_PIEC.COL"
        // but not "#EL_PIEC2.COL".
        const std::string souche = tmp.substr(0, tmp.rfind('.') + 1);
        // An empty adr_cat stands for the working directory.
        DIR* d = opendir(adr_cat[0] ? adr_cat : ".");
        if (!d)
            continue;
        while (dirent* f = readdir(d)) {
            const std::string n = f->d_name;
            if (n.compare(0, souche.size(), souche) == 0)
                noms.push_back(n);
        }
        closedir(d);
    }
    return noms;
}

// Deletes what still bears a temporary name; files already renamed by installe are not touched.
// With both names empty it does nothing.
void efface_temporaires(const Ecrit& e)
{
    for (const std::string& n : temporaires(e))
        suppfic_zor(adr_cat, n.c_str());
}

// Renames the temporaries over the final names: the file to `nom_disc`, its solids to their
// name, each companion to the mark of `nom_disc` with its own stem and extension.
bool installe(const Ecrit& e, const char* nom_disc)
{
    char solides[CAT_TAILLE_NOM_DISC];
    nom_solides(nom_disc, solides);
    bool ok = true;
    // With nom_disc "XEL_PIEC.DAT", "#EL_PIEC.DAT" takes that name, "#AI_PIEC.DAT" becomes
    // "XAI_PIEC.DAT", and the companion "#EL_PIEC.COL" becomes "XEL_PIEC.COL".
    for (const std::string& n : temporaires(e)) {
        std::string final_ = n == e.fichier ? std::string(nom_disc)
                             : n == e.solides ? std::string(solides)
                                              : nom_disc[0] + n.substr(1);
        char a[TAILLE_ADRESSE_FIC], b[TAILLE_ADRESSE_FIC];
        // rename replaces a file already at the final name. A failure does not stop the loop: the
        // other files are still tried, and the caller then deletes the temporaries that are left.
        if (compose_adresse_fichier(adr_cat, n.c_str(), a) != 0 ||
            compose_adresse_fichier(adr_cat, final_.c_str(), b) != 0 || rename(a, b) != 0)
            ok = false;
    }
    return ok;
}

// The first two elements of type 1021 or 1022 of a shape become points (type 1).
void apres_forme()
{
    int n = 0;
    for (int i = 0; !fin_elt(i) && n < 2; ++i) {
        const int t = l_type(i);
        // Type 1021 minus 1000 gives 21, which is in the list. The scan stops at the end of the
        // elements or after two changes, so later elements of these types keep their type.
        if (t >= 1000 && int_in(t - 1000, "21,22")) {
            e_type(1, i);
            ++n;
        }
    }
}

// Fills the register that accompanies the entry. It clears the register first, so anything needed
// from an entry just read, such as its icon name, must be taken out before this call.
void remplit_registre(int flag_gdao, int type, int type_symb, int nb, int nc, int nt,
                      const char* icone)
{
    raz_registre();
    int kind = 0;
    if (type != 308)
        get_typebdd(&kind);
    put_registre_long(1, type == 308 ? 0 : kind);
    put_registre_long(2, nb);
    put_registre_long(3, nc);
    put_registre_long(4, nt);
    put_registre_long(5, 0);
    put_registre_long(6, type_symb);
    char prov[TAILLE_NOM_FIC];
    get_version_catal(flag_gdao ? "GDAO" : sstate[8], prov);
    put_registre_ch40(2, prov);
    char user[LONG_SSTATE];
    snprintf(user, sizeof user, "%s", sstate[1]);
    // The last character of the path is dropped before the last component is taken: "/home/abc/"
    // becomes "/home/abc", then "abc". A path without a slash is kept whole.
    if (user[0])
        user[strlen(user) - 1] = '\0';
    const char* dernier = strrchr(user, '/');
    put_registre_ch40(3, dernier ? dernier + 1 : user);
    // Text slot 4 links a file to its icon entry; ecriture_catalogue and suppression read it back
    // after recupdir_new.
    put_registre_ch40(4, icone);
}

// The icon entry of a file in "ICON.CAT" of adr_cat, named by the file's logical name. Gives the
// icon entry's name, or the former one when it was not written.
void ecrit_icone(int flag_gdao, int type_fic, char* nom_log, char* icone)
{
    char nom_garde[80];
    strcpy(nom_garde, nom_cat);
    strcpy(nom_cat, "ICON.CAT");
    // A non-zero result means the icon catalogue could not be opened, so it is created with the
    // title of the file's type and the current version.
    if (rend_courant() != 0) {
        char ad[80], nom[80] = "ICON.CAT", titre[80];
        strcpy(ad, adr_cat);
        recup_nom_prod(type_fic, titre);
        int version = 0, release = 0;
        char date[16];
        lit_caracs_version(istate[IS_FORMAT_DATE], &version, &release, date);
        creer_dir(ad, nom, titre, version);
    }
    char nom_icone[40], disc[CAT_TAILLE_NOM_DISC];
    // A copy is passed, so the nested write cannot alter the caller's logical name.
    snprintf(nom_icone, sizeof nom_icone, "%s", nom_log);
    int etat = 0;
    // This goes back through ecriture_catalogue with type 308, for which ecrit_icone is not
    // called, so the nesting stops at one level. Any non-zero result, including 17 for a refusal,
    // leaves the former name in icone.
    if (ecriture(flag_gdao, 0, nom_icone, disc, 308, 0, 1, &etat) == 0)
        snprintf(icone, 40, "%s", nom_icone);
    // The part's own catalogue must be current again before the caller records its entry with
    // stockdir_new.
    strcpy(nom_cat, nom_garde);
    rend_courant();
}

// The counts of the part, or false (with its message) when nothing can be written.
bool comptes(int type, int* nb, int* nc, int* nt)
{
    *nb = *nc = *nt = 0;
    // A part with no counted element is refused. An image has no such counts, so they stay at
    // zero.
    if (type != 308) {
        get_nb_caracteristique(nb, nc, nt);
        if (*nb <= 0) {
            perreur(7);
            return false;
        }
    }
    if (test_dir_zor(adr_cat, 1) != 0) {
        perreur(1);
        return false;
    }
    return true;
}

int ecriture_catalogue(int flag_gdao, char* nom_log, char* nom_disc, int type_fic, int type_symb,
                       bool* decline)
{
    rend_courant();
    // In a directory that cannot be written the lock can never be had: no waiting for it.
    if (test_dir_zor(adr_cat, 1) != 0) {
        perreur(1);
        return -1;
    }
    bool pris;
    if (!prend_verrou(&pris)) {
        *decline = true;
        // ecriture turns this into 17, because `decline` takes precedence over the returned value.
        return ANNULE;
    }
    int jtype = 0;
    // A result of 0 means the entry already exists. Either way nom_disc must come back filled and
    // valid, since the file names below are built from it.
    int r = recupdir_new(type_fic, type_symb, nom_log, nom_disc, &jtype);
    if (!nom_disc[0] || !verif_nom_disc(nom_disc)) {
        rend_verrou(pris);
        perreur(14);
        return -1;
    }
    const bool existe = r == 0;
    char icone[40] = "";
    int type = type_fic;
    bool remplace = !existe;
    if (existe) {
        // The former icon name is read now, because the nested icon write clears the register; it
        // is kept if no new icon gets written.
        get_registre_ch40(4, icone);
        // With a preset answer of 1 or 2 nothing is asked: an existing part is replaced and an
        // existing icon is kept. Otherwise the user decides, with a separate message for icons.
        if (istate[IS_REPONSE_REMPLACEMENT] == 1 || istate[IS_REPONSE_REMPLACEMENT] == 2)
            remplace = type_fic != 308;
        else
            remplace = question(type_fic == 308 ? 915 : 83);
    }
    if (!remplace) {
        rend_verrou(pris);
        *decline = true;
        return 0;
    }
    // Only the local `type` becomes 401. type_fic stays 400, which ecriture later tests before
    // calling apres_forme.
    if (type_fic == 400)
        trait_forme(0, 0, 0, &type);
    // The icon comes before the part: its name goes into the part's register, and its nested write
    // would wipe a register already filled.
    if (type_fic != 308)
        ecrit_icone(flag_gdao, type_fic, nom_log, icone);
    int nb, nc, nt, ierr = 0, resultat = 0;
    Ecrit e;
    // The order matters: write under temporary names, record the entry, then rename. If writing or
    // recording fails, the files already under the final names have not been replaced by the
    // temporaries.
    if (!comptes(type, &nb, &nc, &nt)) {
        resultat = -1;
    } else if (!ecrit_par_type(flag_gdao, type, nom_disc, nom_log, &e, &ierr)) {
        efface_temporaires(e);
        perreur(10);
        resultat = ierr ? ierr : -1;
    } else {
        remplit_registre(flag_gdao, type, type_symb, nb, nc, nt, icone);
        char date[40];
        if (stockdir_new(nom_log, type, type_symb, date, 1, 0, nom_disc) != 0) {
            efface_temporaires(e);
            perreur(14);
            resultat = -1;
        } else if (!installe(e, nom_disc)) {
            efface_temporaires(e);
            perreur(10);
            resultat = -1;
        } else {
            // A part's file has its final name only after installe, so this call must follow it.
            maj_dir_taille(nom_disc);
            if (type_fic != 308)
                snprintf(sstate[10], LONG_SSTATE, "%s", nom_log);
        }
    }
    rend_verrou(pris);
    return resultat;
}

// Writes directly to a disc name in adr_cat, with no catalogue entry, lock, register or icon
// entry. Refusing to replace returns 0 with `decline` set, which ecriture reports as 17.
int ecriture_disc(int flag_gdao, char* nom_log, char* nom_disc, int type_fic, bool* decline)
{
    trim_upc(nom_disc);
    if (!verif_nom_disc(nom_disc)) {
        perreur(10);
        return -1;
    }
    int type = type_fic;
    if (test_fic_zor(adr_cat, nom_disc, 2) == 0 && !question(83)) {
        *decline = true;
        return 0;
    }
    if (type_fic == 400)
        trait_forme(0, 0, 0, &type);
    if (test_dir_zor(adr_cat, 1) != 0) {
        perreur(1);
        return -1;
    }
    Ecrit e;
    int ierr = 0;
    // installe runs only if the writing succeeded; a failure of either one ends in the same
    // cleanup.
    if (!ecrit_par_type(flag_gdao, type, nom_disc, nom_log, &e, &ierr) || !installe(e, nom_disc)) {
        efface_temporaires(e);
        perreur(10);
        return ierr ? ierr : -1;
    }
    if (type_fic != 308)
        snprintf(sstate[10], LONG_SSTATE, "%s", nom_log);
    return 0;
}

// ---- Capture.

struct EtatCapture {
    // Display settings saved during a capture. garde() also forces the capture values, so each
    // garde() needs one rend() on every way out, cancelling included.
    int32_t b1, b5, b18, b25, i9, i38;
    void garde()
    {
        b1 = bstate[BS_GRILLE];
        b5 = bstate[BS_VISUEXT];
        b18 = bstate[BS_AXES_VISIBLES];
        b25 = bstate[BS_AXES_ORIGINE_PLANS];
        i9 = istate[IS_GENRE_GRILLE];
        i38 = istate[IS_MODE_FENETRE_UNIQUE];
        bstate[BS_GRILLE] = bstate[BS_VISUEXT] = bstate[BS_AXES_VISIBLES] = bstate[BS_AXES_ORIGINE_PLANS] = 0;
        istate[IS_GENRE_GRILLE] = istate[IS_MODE_FENETRE_UNIQUE] = 1;
    }
    void rend() const
    {
        bstate[BS_GRILLE] = b1;
        bstate[BS_VISUEXT] = b5;
        bstate[BS_AXES_VISIBLES] = b18;
        bstate[BS_AXES_ORIGINE_PLANS] = b25;
        istate[IS_GENRE_GRILLE] = i9;
        istate[IS_MODE_FENETRE_UNIQUE] = i38;
    }
};

// The user points the area: false when cancelled. Window mode when the click was taken by the
// information fields.
bool monit_image(int dimimax, int dimimay, int* fen, int* x, int* y, bool* mode_fenetre)
{
    for (;;) {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        mire.e1[0] = dimimax;
        mire.e1[1] = dimimay;
        double xu = 0, yu = 0;
        int r = entreed(929, 0, &mire, fen, &xu, &yu);
        // RETOUR starts the pointing again with a fresh sight; any other non-zero result cancels.
        if (r == RETOUR)
            continue;
        if (r != 0)
            return false;
        int valeur = 0;
        // In this case x and y are left unset; prepa_image supplies them once the window is ready.
        if (traitement_infos_clic(200, &valeur, *fen) != 0) {
            *mode_fenetre = true;
            return true;
        }
        // The clicked window must be selected before usertosys, so that the point is converted
        // with that window's scale. The click is the centre of the area: for 80 by 80, system
        // point (200, 100) gives x = 160 and y = 140.
        select_fenetre(*fen);
        double px = 0, py = 0;
        usertosys(xu, yu, &px, &py);
        *x = static_cast<int>(px) - dimimax / 2;
        *y = static_cast<int>(py) + dimimay / 2;
        *mode_fenetre = false;
        return true;
    }
}

// Window used for the capture, with the two edges it had before prepa_image moved them. In case 1,
// gd_image_fenetre_fiche receives the address of `n` and may change it.
struct Fenetre {
    int n, xd, yh;
};

void applique_zoom(int n)
{
    select_fenetre(n);
    // memozi[n][1] picks one zoom among groups of six values: index 2 reads positions 2, 8, 14 and
    // 20. Without memozi index 0 is used; without memozr the scale is left as it is and the window
    // is only redrawn.
    const int e = memozi ? memozi[n][1] : 0;
    if (memozr)
        setscale(memozr[n][e], memozr[n][6 + e], memozr[n][12 + e], memozr[n][18 + e]);
    redessine_c(n, 0);
}

Fenetre prepa_image(int cas, int n, int dimimax, int dimimay, int* x, int* y)
{
    // The edges are read before anything is resized, since rend_fenetre puts these values back.
    Fenetre f{n, get_xfen_d(n), get_yfen_h(n)};
    if (cas == 1) {
        gd_image_fenetre_fiche(0, dimimax, dimimay, &f.n);
    } else {
        // The opposite edge is set from the left one, with 2 added to the image size: a left edge
        // at 10 and a width of 80 give 92. The zoom is then applied again so the drawing follows
        // the new size.
        put_xfen_d(n, get_xfen_g(n) + dimimax + 2);
        put_yfen_h(n, get_yfen_b(n) + dimimay + 2);
        applique_zoom(n);
    }
    *x = 0;
    *y = dimimay;
    return f;
}

void rend_fenetre(int cas, Fenetre& f, int dimimax, int dimimay)
{
    if (cas == 1) {
        gd_image_fenetre_fiche(1, dimimax, dimimay, &f.n);
        return;
    }
    // Both edges go back before applique_zoom, which redraws the window at its restored size.
    put_xfen_d(f.n, f.xd);
    put_yfen_h(f.n, f.yh);
    applique_zoom(f.n);
}

}  // namespace

int gen_nom_icone(char* nom_zor, char* nom_icon)
{
    // The buffer is four characters short of a full name, which leaves room for ".BMP".
    // "XEL_PIEC.DAT" gives "XEL_PIEC.BMP", and a name without a dot just gets the extension.
    char nom[TAILLE_NOM_FIC - 4];
    snprintf(nom, sizeof nom, "%s", nom_zor);
    if (char* point = strrchr(nom, '.'))
        *point = '\0';
    snprintf(nom_icon, TAILLE_NOM_FIC, "%s.BMP", nom);
    return 0;
}

int perreur(int ierr)
{
    static const int table[][2] = {
        {1, 81},   {3, 18},   {4, 17},   {5, 106},  {6, 113},  {7, 114},  {8, 115},  {9, 107},
        {10, 108}, {11, 109}, {13, 110}, {14, 111}, {15, 112}, {16, 166}, {17, 167}, {18, 169},
        {19, 6},   {20, 191}, {21, 192}, {22, 196}, {23, 344}, {24, 349},
    };
    // Codes absent from the table, such as 2 or 12, show message 10; code 17 shows message 167.
    int message = 10;
    for (const auto& e : table)
        if (e[0] == ierr)
            message = e[1];
    agt_erreur(message);
    return 0;
}

int trait_forme(int, int, int, int* sortie)
{
    *sortie = 401;
    return 0;
}

int ecriture_fiche_gdao(char*, char*, char*) { return 1; }

int stocke_image_fichier(int cas, char* adrs, char* nom, int* ierr)
{
    char icone[TAILLE_NOM_FIC];
    gen_nom_icone(nom, icone);
    const int mode = istate[IS_MODE_ICONE];
    // Mode 2 captures only when the bitmap is not there yet; modes 3 and 4 capture each time. In
    // any other mode this returns 0 without touching *ierr, so the caller must set it first.
    if ((mode == 2 && test_fic_zor(adrs, icone, 2) != 0) || mode == 3 || mode == 4)
        return ecriture_image_std(cas, adrs, icone, 1, 80, 80, ierr);
    return 0;
}

int ecriture_image_std(int cas, char* adr, char* nom, int type_bm, int dimimax, int dimimay,
                       int* ierr)
{
    EtatCapture etat;
    etat.garde();
    int fen = 0, x = 0, y = 0;
    bool mode_fenetre = true;
    // Mode 4 captures the active window without asking. In the other modes the user points, and
    // the error code is set to 1 beforehand so that cancelling counts as a failure.
    if (istate[IS_MODE_ICONE] == 4) {
        fen = istate[IS_FENETRE_ACTIVE];
    } else {
        *ierr = 1;
        if (!monit_image(dimimax, dimimay, &fen, &x, &y, &mode_fenetre)) {
            etat.rend();
            return 1;
        }
    }
    // Panels and menus are hidden before the pixels are read, so that they do not end up in the
    // image; they are shown again once the window is restored.
    cache_retrace_panels(1);
    cache_retrace_tout_deroulant(1);
    Fenetre f{0, 0, 0};
    if (mode_fenetre)
        f = prepa_image(cas, fen, dimimax, dimimay, &x, &y);
    const unsigned taille = static_cast<unsigned>(pixel_size_image(dimimax, dimimay));
    if (auto* pixels = static_cast<unsigned char*>(mallocC(taille))) {
        memset(pixels, 0, taille);
        // prepa_image may have given another window number, so the window is selected again just
        // before its pixels are read.
        select_fenetre(mode_fenetre ? f.n : fen);
        sysget_image(x, y, dimimax, dimimay, pixels);
        *ierr = type_bm ? ecrit_fichier_bitmap_256(adr, nom, pixels, dimimax, dimimay)
                        : ecrit_fichier_bitmap_mono(adr, nom, pixels, dimimax, dimimay);
        freeC(pixels, taille);
    }
    if (mode_fenetre)
        rend_fenetre(cas, f, dimimax, dimimay);
    cache_retrace_panels(0);
    cache_retrace_tout_deroulant(0);
    etat.rend();
    return 0;
}

int affiche_icone_mp(char* adr, char* nom, int, int)
{
    unsigned char* pixels = nullptr;
    unsigned largeur = 0, hauteur = 0, taille = 0;
    int couleurs = 0;
    int r = lit_fichier_bitmap(adr, nom, &pixels, &largeur, &hauteur, &taille, &couleurs);
    if (r != 0 || !pixels)
        return r;
    const unsigned n = largeur * hauteur;
    // Three bytes per pixel: an 80 by 80 icon has 6400 pixels and needs 19200 bytes.
    auto* bgr = static_cast<unsigned char*>(mallocC(3 * n));
    if (bgr) {
        for (unsigned i = 0; i < n; ++i) {
            // Each pixel is a palette index; its colour is looked up and stored in blue, green,
            // red order. The indices are also handed to sysimage, so both buffers must live until
            // it returns.
            int rgb[3] = {};
            grx_recup_rgb(pixels[i], rgb);
            bgr[3 * i] = static_cast<unsigned char>(rgb[2]);
            bgr[3 * i + 1] = static_cast<unsigned char>(rgb[1]);
            bgr[3 * i + 2] = static_cast<unsigned char>(rgb[0]);
        }
        select_fenetre(1);
        sysimage(1, get_nofen_systeme(1), bgr, pixels, largeur, hauteur, 0, 0, largeur, hauteur);
        freeC(bgr, 3 * n);
    }
    freeC(pixels, taille);
    return 0;
}

int lecture_image(char* adr, char* nom, char*, int* ierr)
{
    int fen = 0, x = 0, y = 0;
    bool mode_fenetre = false;
    *ierr = 1;
    if (!monit_image(80, 80, &fen, &x, &y, &mode_fenetre))
        return 1;
    init_tab_icon();
    affiche_icone_mp(adr, nom, x, y);
    desalloue_tab_icon();
    return 0;
}

// ---- Entries.

int ecriture(int flag_gdao, int, char* nom_log, char* nom_disc, int type_fic, int type_symb,
             int istatus, int* etat)
{
    // The zone limits are put back after the write whatever its result, so a capture or redraw on
    // the way cannot leave them changed.
    double zoom[4];
    for (int i = 0; i < 4; ++i)
        zoom[i] = rstate[RS_ZONE_XMIN + i];
    bool decline = false;
    int r = istatus == 3 ? ecriture_disc(flag_gdao, nom_log, nom_disc, type_fic, &decline)
                         : ecriture_catalogue(flag_gdao, nom_log, nom_disc, type_fic, type_symb,
                                              &decline);
    for (int i = 0; i < 4; ++i)
        rstate[RS_ZONE_XMIN + i] = zoom[i];
    // The elements are changed only after a type 400 write that really took place; a refusal or an
    // error leaves the shape as it was.
    if (type_fic == 400 && r == 0 && !decline)
        apres_forme();
    *etat = istatus == 1 || type_fic == 308 ? 2 : 12;
    // 17 tells a refusal apart from success; ecrit_icone relies on it to keep the former icon
    // name.
    return decline ? 17 : r;
}

int suppression(int flag_gdao, int nb_nom, char* nom_log, char* nom_disc, int type_fic,
                int type_symb, int istatus, int itype, int* etat)
{
    // Only a count of 1 asks for confirmation. The nested call for the icon passes 0, so the user
    // is not asked again.
    if (nb_nom == 1 && !question(1))
        return 1;
    if (istatus == 1 || istatus == 2) {
        rend_courant();
        if (test_dir_zor(adr_cat, 1) != 0) {
            perreur(1);
            return 1;
        }
        bool pris;
        if (!prend_verrou(&pris))
            return 1;
        int jtype = 0;
        char icone[40] = "";
        // The icon name has to be read before supdir_new removes the entry that holds it.
        if (recupdir_new(itype, type_symb, nom_log, nom_disc, &jtype) == 0)
            get_registre_ch40(4, icone);
        int r = supdir_new(itype, type_symb, nom_log);
        // The lock is given back before the icon is removed; the nested suppression takes and
        // releases it for itself.
        rend_verrou(pris);
        if (r != 0) {
            // The icon goes only if its file's entry was removed. The tests on 308 keep the
            // removal of an icon from looking for an icon of its own.
            perreur(3);
        } else if (type_fic != 308 && itype != 308 && icone[0]) {
            char nom_garde[80];
            strcpy(nom_garde, nom_cat);
            strcpy(nom_cat, "ICON.CAT");
            if (rend_courant() == 0) {
                char disc[CAT_TAILLE_NOM_DISC];
                int e2 = 0;
                suppression(flag_gdao, 0, icone, disc, 308, 0, istatus, 308, &e2);
            }
            strcpy(nom_cat, nom_garde);
            rend_courant();
        }
    } else if (istatus == 3) {
        // Removal by disc name, with no catalogue lock and no search for an icon entry.
        trim_upc(nom_disc);
        if (!verif_nom_disc(nom_disc) || supdir(itype, nom_disc) != 0)
            perreur(11);
    }
    *etat = 3;
    return 0;
}
