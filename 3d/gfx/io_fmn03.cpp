// Icon menu windows: the menu file read into the menu, tool and pull-down windows, their opening,
// closing, showing and hiding, and what the layout and the highlighting ask of them.
#include "gr_ent.h"
#include "io_fme.h"
#include "io_pan.h"
#include "gx_int.h"
#include "io_fmn_int.h"
#include "io_fic.h"
#include "io_fmn.h"

#include "ap_svc.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "zvx11.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Fen_derou1 is an array of NB_MAX_BOUTONS_DEROU pull-down windows, where entry k holds the
// sub-entries of button k of Fen_menu. Fen_view borrows its entries from one pull-down and owns
// only its button numbers.
FEN_DEROU Fen_menu, Fen_tool, Fen_view;
FEN_DEROU* Fen_derou1 = nullptr;
// Copies of two bstate flags. Here they change together, through ecrit_b_menu and ecrit_b_tool, so
// a difference between copy and flag shows that the flag was written elsewhere.
char B_menu = 0, B_tool = 0;
int Bou_coul = -1;

char Debut_appel = 0;
int Memo_x = 0, Memo_y = 0, Ind_bou = -1;
int PosX = 0, PosY = 0, LarF = 0, HauF = 0;
char Bmire = 0;
// This and the Memo numbers below are reset to -1 when the window or button they name is destroyed
// here, because a freed number must not be taken for a live one.
int Memo_nofen1 = -1;
int Bou_libelle_view = -1;
int Memonobou = -1, Memono_fo = -1, Memonofen = -1;

namespace {

// Icon size at the last opening of the menus; reaffecte_attributs_deroulants compares it with the
// current setting to decide on a full rebuild.
int vraie_taille_icone_x = -1, vraie_taille_icone_y = -1;

// The last answers of recup_info_bouton_menu_derou, good while no entry of the menus is written.
struct LibelleGarde {
    int nofo = 0;
    // A failed search is kept too, with an empty text, so a code missing from the menus is not
    // searched again each time.
    int trouve = 0;
    // Same width as a label in nom_fonction; the whole array is copied to the caller.
    char texte[40] = {0};
};
constexpr int NB_LIBELLES = 4;
LibelleGarde libelles[NB_LIBELLES];
// The answers form a ring: nb_libelles slots are valid, and libelle_suivant is the one to
// overwrite next.
int nb_libelles = 0, libelle_suivant = 0;

// Must be called by whatever writes or frees codes and labels, or recup_info_bouton_menu_derou
// would go on answering from the old ones.
void menus_changes(void) { nb_libelles = libelle_suivant = 0; }

// grx_free is given the size as well, so allocation and release share these constants and must
// stay in step.
const unsigned TAILLE_NOBOU = NB_MAX_BOUTONS_DEROU * sizeof(int);
const unsigned TAILLE_NOM_FONCTION = NB_MAX_BOUTONS_DEROU * 40;
const unsigned TAILLE_NOM_ICONE = NB_MAX_BOUTONS_DEROU * 20;

// The flags mirrored by B_menu and B_tool.
const int ETAT_MENU = 373, ETAT_OUTILS = 378;

void ecrit_b_menu(int v)
{
    B_menu = char(v);
    bstate[ETAT_MENU] = v;
}

void ecrit_b_tool(int v)
{
    B_tool = char(v);
    bstate[ETAT_OUTILS] = v;
}

// Bit 0 embeds the main menu and bit 1 the tools, so both flags set give 3. est_incrustee tests
// the same bits.
int menu_fixe_voulu(void) { return (bstate[BS_MENU_FIXE_BIT0] ? 1 : 0) + 2 * (bstate[BS_MENU_FIXE_BIT1] ? 1 : 0); }

// With `complet` at 0 only the window state is cleared: codes, labels, icons and orientation
// survive, which lets a closed window be opened again without reading the menu file.
void init_fenetre_deroulant(FEN_DEROU* f, int complet)
{
    menus_changes();
    f->nofen = -1;
    f->punaise = 0;
    f->visible = 0;
    for (int i = 0; i < f->nb_max_boutons; i++)
        f->nobou[i] = -1;
    if (!complet)
        return;
    f->nb_boutons = 0;
    f->orientation = 0;
    for (int i = 0; i < f->nb_max_boutons; i++) {
        f->no_fo[i] = -1;
        f->nom_fonction[i][0] = 0;
        f->nom_icone[i][0] = 0;
    }
}

// The null pointers and zero counts left behind are what the searches test, so a query after the
// release finds nothing instead of reading freed memory.
void libere_tableaux(FEN_DEROU* f)
{
    menus_changes();
    grx_free(reinterpret_cast<char*>(f->nobou), TAILLE_NOBOU);
    grx_free(reinterpret_cast<char*>(f->no_fo), TAILLE_NOBOU);
    grx_free(reinterpret_cast<char*>(f->nom_fonction), TAILLE_NOM_FONCTION);
    grx_free(reinterpret_cast<char*>(f->nom_icone), TAILLE_NOM_ICONE);
    f->nobou = f->no_fo = nullptr;
    f->nom_fonction = nullptr;
    f->nom_icone = nullptr;
    f->nb_boutons = f->nb_max_boutons = 0;
    f->nofen = -1;
}

int alloue_tableaux(FEN_DEROU* f)
{
    f->nobou = reinterpret_cast<int*>(grx_malloc(TAILLE_NOBOU));
    f->no_fo = reinterpret_cast<int*>(grx_malloc(TAILLE_NOBOU));
    f->nom_fonction = reinterpret_cast<char(*)[40]>(grx_malloc(TAILLE_NOM_FONCTION));
    f->nom_icone = reinterpret_cast<char(*)[20]>(grx_malloc(TAILLE_NOM_ICONE));
    // Arrays already obtained are not released here; debut_menu does it for all windows through
    // fin_menu.
    if (!f->nobou || !f->no_fo || !f->nom_fonction || !f->nom_icone)
        return ERR_MEMOIRE_MENU;
    f->nb_max_boutons = NB_MAX_BOUTONS_DEROU;
    init_fenetre_deroulant(f, 1);
    return 0;
}

// Every window of the menus, the three fixed ones first; f(window) for each.
template <class F>
void pour_chaque_fenetre(F f)
{
    f(&Fen_menu);
    f(&Fen_tool);
    f(&Fen_view);
    if (Fen_derou1)
        for (int i = 0; i < NB_MAX_BOUTONS_DEROU; i++)
            f(&Fen_derou1[i]);
}

int alloue_deroulant(void)
{
    Fen_derou1 = reinterpret_cast<FEN_DEROU*>(grx_malloc(NB_MAX_BOUTONS_DEROU * sizeof(FEN_DEROU)));
    if (!Fen_derou1)
        return ERR_MEMOIRE_MENU;
    // grx_malloc gives raw memory. Every window gets defined members before the first array is
    // allocated, since a failure midway makes fin_menu go through all of them.
    for (int i = 0; i < NB_MAX_BOUTONS_DEROU; i++)
        Fen_derou1[i] = FEN_DEROU{};
    int r = 0;
    // After the first failure the remaining windows are passed over and r keeps the error.
    pour_chaque_fenetre([&](FEN_DEROU* f) {
        if (r == 0)
            r = alloue_tableaux(f);
    });
    if (r != 0)
        return r;
    // Set after the allocation, whose full reset puts the orientation at 0. Orientation 1 lays a
    // free window out in two columns, any other value in a single row.
    Fen_menu.orientation = 1;
    Fen_tool.orientation = Fen_view.orientation = 2;
    for (int i = 0; i < NB_MAX_BOUTONS_DEROU; i++)
        Fen_derou1[i].orientation = 2;
    return 0;
}

// Entry i becomes the last one, since nb_boutons is set to i + 1; entries must therefore be added
// in order from 0. Labels are cut at 39 characters and icon names at 19.
int affecte_attrib_bouton_derou(FEN_DEROU* f, int i, const char* label, const char* icone, int nofo)
{
    if (i >= f->nb_max_boutons) {
        grx_erreur(GRX_ERR_TROP_BOUTONS);
        return ERR_DEBORDEMENT_MENU;
    }
    menus_changes();
    snprintf(f->nom_icone[i], 20, "%.19s", icone);
    snprintf(f->nom_fonction[i], 40, "%.39s", label);
    f->no_fo[i] = nofo;
    f->nb_boutons = i + 1;
    return 0;
}

// One zone of the menu file; the file is open just after its name line. 0 at its "FIN", the
// window-layer codes' results otherwise; *arret when the whole reading ends.
int lit_zone(bool zone_menu, bool* arret)
{
    // Next free index in the main menu, in the current pull-down and in the tools. `sous` restarts
    // at 0 with every main entry.
    int niveau = 0, principal = 0, sous = 0, outil = 0;
    char ligne[LONG_LIGNE_CONFIG];
    while (lec_ligne(ligne) == 0) {
        if (!ligne[0])
            continue;
        LIGNE_MENU m{};
        // A decoding error ends only this zone, as *arret stays false and the next zone is still
        // read. An entry that cannot be stored ends the whole reading.
        switch (decode_ligne_menu(ligne, &m, &niveau)) {
        case -1: grx_erreur(GRX_ERR_DECODAGE); return -1;
        case -4: grx_erreur(GRX_ERR_ZONE_DEBUT); return -4;
        case -5: grx_erreur(GRX_ERR_INFOS); return -5;
        case -2: return 0;
        case 1: {
            int r = 0;
            if (!zone_menu) {
                r = affecte_attrib_bouton_derou(&Fen_tool, outil++, m.nom_fonction, m.nom_icone, m.no_fo);
            } else if (m.niveau == 1) {
                // For lines of levels 1, 2, 2, 1, 2 the main menu gets entries 0 and 1,
                // Fen_derou1[0] gets two sub-entries and Fen_derou1[1] gets one. The overflow test
                // here also keeps principal - 1 within Fen_derou1.
                r = affecte_attrib_bouton_derou(&Fen_menu, principal++, m.nom_fonction, m.nom_icone, m.no_fo);
                sous = 0;
            } else if (m.niveau == 2 && principal > 0) {
                // A sub-entry met before any main entry has no pull-down to go to and is skipped.
                r = affecte_attrib_bouton_derou(&Fen_derou1[principal - 1], sous++, m.nom_fonction, m.nom_icone,
                                                m.no_fo);
            }
            if (r != 0) {
                *arret = true;
                return r;
            }
            break;
        }
        default: break;
        }
    }
    // End of file inside the zone ends it.
    if (!debut_trouve) {
        grx_erreur(GRX_ERR_INDEX_DEBUT);
        return ERR_SANS_DEBUT_MENU;
    }
    return 0;
}

// Reads the main menu with its pull-downs, then the tools. The result is that of the last zone
// tried, so a missing first zone is forgotten if the second one reads well.
int decode_fic_menu(const char* dir, const char* nom)
{
    int resultat = 1;
    const char* zones[2] = {"ZONE_MENU", "ZONE_MESSAGE"};
    for (int z = 0; z < 2; z++) {
        if (openconfig(dir, nom, zones[z]) != 0) {
            resultat = 1;
            continue;
        }
        bool arret = false;
        resultat = lit_zone(z == 0, &arret);
        txt_close();
        if (arret)
            return resultat;
    }
    ecrit_b_tool(0);
    return resultat;
}

// The first entry with the code wins. `texte` must have room for 40 bytes and is left untouched
// when nothing is found.
int trouve_dans(const FEN_DEROU& f, int nofo, char* texte)
{
    if (!f.no_fo)
        return 0;
    for (int i = 0; i < f.nb_boutons; i++)
        if (f.no_fo[i] == nofo) {
            snprintf(texte, 40, "%s", f.nom_fonction[i]);
            return 1;
        }
    return 0;
}

void ajoute_boutons_de(const FEN_DEROU& f, int nofo, int place, int* nombre, int* boutons, char noms[][256])
{
    if (f.nofen == -1)
        return;
    // Adds after what earlier calls found, since the same code may have buttons in several
    // windows. The bound leaves the last place free: a capacity of 10 gives at most 9 buttons.
    for (int i = 0; i < f.nb_boutons && *nombre < place - 1; i++)
        if (f.no_fo[i] == nofo && f.nobou[i] >= 0) {
            boutons[*nombre] = f.nobou[i];
            snprintf(noms[*nombre], 256, "%s", f.nom_icone[i]);
            ++*nombre;
        }
}

// The button of entry i of `source` at (x, y) of window `nofen`: the colour button for its code
// when `couleur` is set, else its label and icon; lit when its code is the current function.
// Its number, or -1.
int cree_bouton_entree(const FEN_DEROU& source, int i, int nofen, int x, int y, bool couleur)
{
    GRX_BOUTON b;
    grx_init_bouton(&b);
    b.type = 4;
    b.attrib = 0x4011;
    b.fen_mere = nofen;
    b.x = x;
    b.y = y;
    b.largeur = grx_recup_taille_icone_x();
    b.hauteur = grx_recup_taille_icone_y();
    b.no_fo = source.no_fo[i];
    // From here `couleur` means that this very button is the colour button, not just that one is
    // allowed.
    couleur = couleur && b.no_fo == NOFO_BOUTON_COULEUR;
    if (couleur) {
        b.type = 4096;
        b.coul_fond = istate[IS_COULEUR];
    } else {
        snprintf(b.titre, sizeof b.titre, "%s", source.nom_fonction[i]);
        fichier_icone(source.nom_icone[i], b.icone, sizeof b.icone);
        snprintf(b.icone2, sizeof b.icone2, "%s", b.icone);
    }
    if (grx_cree_bouton(&b) != 0)
        return -1;
    init_etat(b.no_fo, nofen);
    if (couleur)
        Bou_coul = b.nobou;
    // A rebuilt button starts released, so the running function has to be pressed again or its
    // highlight would be lost whenever a window is reopened.
    if (b.no_fo == get_nofo_courant()) {
        grx_enfonce_bouton(b.nobou);
        grx_change_couleur_fond_icone_bouton(b.nobou, b.icone, recup_couleur_enfoncage());
    }
    return b.nobou;
}

// The buttons of f in row-major order over `colonnes` columns from (x0, y0).
void cree_boutons(FEN_DEROU* f, int colonnes, int x0, int y0)
{
    // With two columns, entry 4 lands in column 0 of row 2, that is at (x0, y0 + 2 * iy). A button
    // that could not be created leaves -1 in its slot.
    int ix = grx_recup_taille_icone_x(), iy = grx_recup_taille_icone_y();
    for (int i = 0; i < f->nb_boutons; i++)
        f->nobou[i] = cree_bouton_entree(*f, i, f->nofen, (i % colonnes) * ix + x0, (i / colonnes) * iy + y0, true);
}

}  // namespace

// The answer follows the mode now in force, not the one the window was created with. Windows must
// therefore be closed before grx_set_menu_fixe changes it, or they would be handled by the wrong
// family of calls.
int est_incrustee(const FEN_DEROU* f)
{
    return (f == &Fen_menu && (grx_get_menu_fixe() & 1)) || (f == &Fen_tool && (grx_get_menu_fixe() & 2));
}

// ---- Life cycle.
int debut_menu(void)
{
    // A non-null Fen_derou1 means that the tables exist, and makes a second call harmless to them.
    if (Fen_derou1)
        return 0;
    int r = alloue_deroulant();
    if (r != 0) {
        // Gives back whatever a partial allocation obtained.
        fin_menu();
        return r;
    }
    // Mode 0 and mode 1 each have their own menu file; every other value takes the third.
    const char* nom = istate[IS_MODE_METIER] == 0 ? "MNU_COMM.DAT" : istate[IS_MODE_METIER] == 1 ? "MNU_MECA.DAT" : "MNU_ARCH.DAT";
    return decode_fic_menu(sstate[15], nom);
}

int fin_menu(void)
{
    // The arrays of each pull-down go first, because they are reached through Fen_derou1, which is
    // freed next.
    pour_chaque_fenetre([](FEN_DEROU* f) { libere_tableaux(f); });
    grx_free(reinterpret_cast<char*>(Fen_derou1), NB_MAX_BOUTONS_DEROU * sizeof(FEN_DEROU));
    Fen_derou1 = nullptr;
    return 0;
}

int ouvre_fenetre_menu(void)
{
    int r = debut_menu();
    if (r != 0)
        return r;
    ouvre_fenetre_menu_derou();
    return 0;
}

int ferme_fenetre_menu(void)
{
    // Closing comes first: it reads the button numbers held in the tables that fin_menu frees.
    ferme_fenetre_menu_derou();
    fin_menu();
    return 0;
}

int ouvre_fenetre_menu_derou(void)
{
    if (!Fen_derou1)
        return 0;
    // Embedding mode, icon size and format must be in force before any window is opened, as
    // ouvre_fenetre_deroulant sizes and places everything from them.
    grx_set_menu_fixe(menu_fixe_voulu());
    grx_affecte_taille_icone(istate[IS_LARGEUR_ICONE], istate[IS_HAUTEUR_ICONE]);
    grx_affecte_format_icone(istate[IS_TAILLE_ICONES]);
    int ix = istate[IS_LARGEUR_ICONE], iy = istate[IS_HAUTEUR_ICONE];
    int mx = 0, my = 0, mw = 0, mh = 0;
    recup_position_fenetre_message(&mx, &my);
    recup_taille_fenetre_message(&mw, &mh);
    // Two icons in from the left of the message window, and five and a half icons above its
    // middle: for mh = 600 and iy = 32 the offset from my is 300 - 176 = 124.
    ouvre_fenetre_deroulant(DEROU_MENU, &Fen_menu, mx + 2 * ix, my + mh / 2 - (11 * iy) / 2);
    ecrit_b_menu(1);
    int g = 0, d = 0, bas = 0, haut = 0;
    caracs_fenetrepleine(&g, &d, &bas, &haut);
    ouvre_fenetre_deroulant(DEROU_OUTILS, &Fen_tool, grx_get_pos_appli_x() + grx_get_nbr_xpel_crt() / 4,
                            bas - iy - grx_get_tatitre() - grx_get_tabord());
    ecrit_b_tool(1);
    // Remembered only now, once the windows have been opened at this size.
    vraie_taille_icone_x = ix;
    vraie_taille_icone_y = iy;
    return 0;
}

int ferme_fenetre_menu_derou(void)
{
    if (!Fen_derou1)
        return 0;
    // Pinned windows refuse to close, so the pins are removed first, here for the pull-downs and
    // below for the two fixed windows.
    depunaise_tout_deroulant(0);
    ferme_tout_deroulant(-1);
    Fen_menu.punaise = Fen_tool.punaise = 0;
    ferme_fenetre_deroulant(&Fen_menu);
    ecrit_b_menu(0);
    ferme_fenetre_deroulant(&Fen_tool);
    ecrit_b_tool(0);
    ferme_fenetre_deroulant(&Fen_view);
    return 0;
}

// Brings the windows into line with the settings and returns the number of the last action taken,
// 0 if none. When both the menu and the tools had to be switched, the result is 4.
int reaffecte_attributs_deroulants(void)
{
    int r = 0;
    // A new icon size releases the tables and reads the menu file again; a new embedding mode only
    // needs the windows closed and reopened.
    if (istate[IS_LARGEUR_ICONE] != vraie_taille_icone_x || istate[IS_HAUTEUR_ICONE] != vraie_taille_icone_y) {
        ferme_fenetre_menu();
        ouvre_fenetre_menu();
        r = 1;
    } else if (grx_get_menu_fixe() != menu_fixe_voulu()) {
        ferme_fenetre_menu_derou();
        ouvre_fenetre_menu_derou();
        r = 2;
    }
    // After a reopening above, flag and copy are both 1, so this test fires only for a flag
    // changed elsewhere. With the flag at 0 and B_menu at 1, traite_fenetre_menu hides the window
    // and the two agree again.
    if ((bstate[ETAT_MENU] ? 1 : 0) != B_menu) {
        traite_fenetre_menu();
        r = 3;
    }
    if ((bstate[ETAT_OUTILS] ? 1 : 0) != B_tool) {
        traite_fenetre_outils();
        r = 4;
    }
    return r;
}

int grx_inverse_menu_fixe(void)
{
    // Closed while the old mode still holds, since est_incrustee chooses the way to destroy a
    // window from it. Opening then applies the new one.
    ferme_fenetre_menu_derou();
    // If either window is embedded both are freed, otherwise both are embedded.
    int v = bstate[BS_MENU_FIXE_BIT0] || bstate[BS_MENU_FIXE_BIT1] ? 0 : 1;
    bstate[BS_MENU_FIXE_BIT0] = bstate[BS_MENU_FIXE_BIT1] = v;
    ouvre_fenetre_menu_derou();
    return 0;
}

// ---- One window.
int ouvre_fenetre_deroulant(int genre, FEN_DEROU* f, int x, int y)
{
    int n = f->nb_boutons;
    // An empty window is never created, and one already open is left as it is; both count as
    // success.
    if (n <= 0 || f->nofen != -1)
        return 0;
    int ix = grx_recup_taille_icone_x(), iy = grx_recup_taille_icone_y();
    bool incruste = genre != GENRE_DEROU && est_incrustee(f);
    // For 7 entries an embedded window has 1 column of 7, orientation 1 gives 2 columns of 4 rows,
    // and any other orientation a single row of 7.
    int colonnes = incruste ? 1 : f->orientation == 1 ? 2 : n;
    int lignes = incruste ? n : f->orientation == 1 ? (n + 1) / 2 : 1;
    GRX_FENETRE w;
    grx_init_fenetre(&w);
    w.x = x;
    w.y = y;
    // The 10 extra units of an embedded window hold the offset of the buttons and the two
    // separators, which start at + 8 and are 2 thick.
    w.droite = incruste ? ix + 10 : colonnes * ix;
    w.haut = incruste ? n * iy + 10 : lignes * iy;
    w.type = 4;
    w.fen_mere = grx_recup_nofen_principale();
    w.attrib = genre == GENRE_DEROU ? 0x70 : incruste ? 0x4010 : 0x14;
    if (incruste)
        w.attache = genre == DEROU_MENU ? 10 : 6;
    w.titre[0] = ' ';
    w.titre[1] = 0;
    // On failure f->nofen is still -1, so the window counts as closed and can be tried again.
    if (grx_cree_fenetre(&w) != 0)
        return -1;
    // Must be set before cree_boutons, which takes the parent window of the buttons from f.
    f->nofen = w.nofen;
    f->visible = 1;
    int x0 = 0, y0 = 0;
    if (incruste) {
        x0 = genre == DEROU_MENU ? 4 : 6;
        y0 = 4;
    }
    cree_boutons(f, colonnes, x0, y0);
    // Two separators for an embedded window: a vertical one, on the right of the main menu or on
    // the left of the tools, and a horizontal one along the end of the column.
    if (incruste) {
        GRX_BOUTON s;
        grx_init_bouton(&s);
        s.type = 768;
        s.attrib = 0x100;
        s.fen_mere = f->nofen;
        s.x = genre == DEROU_MENU ? ix + 8 : 0;
        s.y = 0;
        s.largeur = 2;
        s.hauteur = n * iy + 10;
        grx_cree_gadget(&s);
        grx_init_bouton(&s);
        s.type = 768;
        s.attrib = 0x200;
        s.fen_mere = f->nofen;
        s.x = 0;
        s.y = n * iy + 8;
        s.largeur = ix + 10;
        s.hauteur = 2;
        grx_cree_gadget(&s);
    }
    return 0;
}

// Button numbers of f given back, the window destroyed, f reset partially.
static void detruit_fenetre_deroulant(FEN_DEROU* f)
{
    for (int i = 0; i < f->nb_max_boutons; i++) {
        if (f->nobou[i] < 0)
            continue;
        // A remembered button that is about to lose its number is forgotten, as the number may be
        // given to another.
        if (f->nobou[i] == Memonobou)
            Memonobou = -1;
        grx_libere_indice_objet_bout(f->nobou[i]);
    }
    // The label strip is not in nobou, so the loop above does not reach it.
    if (f == &Fen_view && Bou_libelle_view >= 0) {
        grx_libere_indice_objet_bout(Bou_libelle_view);
        Bou_libelle_view = -1;
    }
    // An embedded window is a child window and has its own destroy call, as it has its own calls
    // for showing, hiding and measuring.
    if (est_incrustee(f))
        grx_detruit_fenetre_fille(f->nofen);
    else
        grx_detruit_fenetre(f->nofen);
    // These comparisons must come before the reset below, which puts f->nofen at -1.
    if (Memonofen == f->nofen)
        Memonofen = -1;
    if (Memo_nofen1 == f->nofen)
        Memo_nofen1 = -1;
    init_fenetre_deroulant(f, 0);
}

int ferme_fenetre_deroulant(FEN_DEROU* f)
{
    // A pinned window stays open and 0 is still returned; a caller that needs it closed must clear
    // `punaise` first.
    if (f->nofen == -1 || f->punaise)
        return 0;
    detruit_fenetre_deroulant(f);
    return 0;
}

// Fits n icons to the size the user gave the window: one row, or two columns. W and H come in as
// the wanted size and go out exact. With 7 icons of 32 by 32, 150 by 100 gives one row of 224 by
// 32 and returns 0; 100 by 300 gives 2 columns of 4 rows, 64 by 128, and returns 1.
int calcul_taille_fenetre(int cw, int ch, int n, int* W, int* H, int* colonnes, int* lignes)
{
    *colonnes = cw > 0 ? *W / cw : 0;
    *lignes = ch > 0 ? *H / ch : 0;
    // When neither direction can hold all the icons, the larger count is raised to n. A tie goes
    // to the rows, hence to two columns.
    if (*colonnes < n && *lignes < n) {
        if (*colonnes > *lignes)
            *colonnes = n;
        else
            *lignes = n;
    }
    if (*colonnes >= n) {
        *colonnes = n;
        *lignes = 1;
        *W = n * cw;
        *H = ch;
        return 0;
    }
    *colonnes = 2;
    *lignes = n / 2;
    // An odd number of icons needs one more row: 7 / 2 is 3, raised to 4.
    if (2 * *lignes < n)
        ++*lignes;
    *W = 2 * cw;
    *H = *lignes * ch;
    return 1;
}

int reouvre_fenetre_deroulant(FEN_DEROU* f)
{
    // Acts on an open window only: the window itself is kept, while its buttons are destroyed and
    // laid out again for its new size.
    if (f->nb_boutons <= 0 || f->nofen == -1)
        return 0;
    int ix = grx_recup_taille_icone_x(), iy = grx_recup_taille_icone_y();
    int W = 0, H = 0, colonnes = 0, lignes = 0;
    grx_recup_taille_fenetre(f->nofen, &W, &H);
    int r = calcul_taille_fenetre(ix, iy, f->nb_boutons, &W, &H, &colonnes, &lignes);
    for (int i = 0; i < f->nb_max_boutons; i++)
        if (f->nobou[i] >= 0) {
            if (f->nobou[i] == Memonobou)
                Memonobou = -1;
            // The window lives on, so each button has to be destroyed itself;
            // detruit_fenetre_deroulant only gives back the numbers because the window goes too.
            grx_detruit_bouton(f->nobou[i]);
            f->nobou[i] = -1;
        }
    grx_change_taille_fenetre(f->nofen, W, H);
    cree_boutons(f, colonnes, 0, 0);
    // A resized window becomes pinned, which protects it from the general closing in
    // ferme_tout_deroulant.
    f->punaise = 1;
    return r;
}

int affiche_fenetre_view(FEN_DEROU* derou, int x, int y)
{
    int n = derou->nb_boutons;
    if (n <= 0)
        return 0;
    // There is one view window for all pull-downs: the previous one is closed first, unpinned so
    // that the closing cannot be refused.
    Fen_view.punaise = 0;
    ferme_fenetre_deroulant(&Fen_view);
    int ix = grx_recup_taille_icone_x(), iy = grx_recup_taille_icone_y();
    // The view runs across the main menu's direction: for 5 entries, one row of 5 beside a
    // two-column menu, otherwise 2 columns of 3 rows.
    int colonnes = Fen_menu.orientation == 1 ? n : 2;
    int lignes = Fen_menu.orientation == 1 ? 1 : (n + 1) / 2;
    // The label strip, above a row of icons and below two columns, is as wide as the longest
    // label of the entries.
    int plus_long = 0;
    for (int i = 0; i < n; i++)
        plus_long = std::max(plus_long, int(strlen(derou->nom_fonction[i])));
    const int hs = hauteur_libelle_view();
    // One spare character and a margin on each side. The lower limit of 1 keeps a width even if
    // the font reports 0: 12 characters of width 8 need 13 * 8 = 104 plus the margins.
    const int ls = (plus_long + 1) * std::max(grx_recup_lar_carac_alpha(), 1) + 2 * MARGE_LIBELLE_VIEW;
    const bool en_haut = Fen_menu.orientation == 1;
    GRX_FENETRE w;
    grx_init_fenetre(&w);
    w.droite = std::max(colonnes * ix, ls);
    w.haut = lignes * iy + hs;
    w.x = x;
    // With the strip below, the window is moved so that w.y + w.haut equals y + iy: its far edge
    // lines up with that of an icon placed at y.
    w.y = en_haut ? y : y + iy - w.haut;
    w.type = 1;
    w.attrib = 29;
    w.fen_mere = grx_recup_nofen_principale();
    w.titre[0] = ' ';
    w.titre[1] = 0;
    if (grx_cree_fenetre(&w) != 0)
        return -1;
    Fen_view.nofen = w.nofen;
    Fen_view.visible = 1;
    const int y0 = en_haut ? hs : 0;
    GRX_BOUTON b;
    grx_init_bouton(&b);
    b.type = 16;
    b.attrib = 0x11;
    b.fen_mere = w.nofen;
    b.x = MARGE_LIBELLE_VIEW;
    b.y = en_haut ? 0 : lignes * iy;
    b.largeur = w.droite - 2 * MARGE_LIBELLE_VIEW;
    b.hauteur = hs;
    b.no_fo = -1;
    b.titre[0] = ' ';
    b.titre[1] = 0;
    // Losing the strip is not fatal: at -1, affiche_libelle_view does nothing and the icons are
    // still made.
    Bou_libelle_view = grx_cree_bouton(&b) == 0 ? b.nobou : -1;
    // Only the button numbers are the view window's own; the entries stay the pull-down's.
    int faits = 0;
    for (int i = 0; i < n; i++) {
        // Slot i keeps the index of entry i of the pull-down, even if another button failed, so a
        // button found in Fen_view leads straight to its entry.
        Fen_view.nobou[i] = cree_bouton_entree(*derou, i, w.nofen, (i % colonnes) * ix, (i / colonnes) * iy + y0, false);
        if (Fen_view.nobou[i] >= 0)
            faits++;
    }
    Fen_view.nb_boutons = faits;
    return 0;
}

// The strip is at least 16 high, even if the font reports a smaller height than 10.
int hauteur_libelle_view(void) { return std::max(grx_recup_hau_carac_alpha(), 10) + 6; }

void affiche_libelle_view(const char* texte)
{
    if (Bou_libelle_view < 0)
        return;
    char t[64];
    // A null or empty text is shown as one blank, which clears the strip; longer texts are cut at
    // 63 characters.
    snprintf(t, sizeof t, "%s", texte && texte[0] ? texte : " ");
    grx_change_texte(Bou_libelle_view, t);
}

// Finds where button i of an open `menu` lies outside its window, so that a pull-down can be
// placed against it. The second parameter is not used.
int calcule_position_deroulant(FEN_DEROU* menu, FEN_DEROU*, int i, int* x, int* y)
{
    int bx = 0, by = 0, bw = 0, bh = 0;
    grx_recup_position_bouton(menu->nobou[i], &bx, &by);
    grx_recup_taille_bouton(menu->nobou[i], &bw, &bh);
    // In a free window the button's offset and height are taken off the far edge: with wy = 100,
    // wh = 128, by = 32 and bh = 32, y is 164.
    if (!est_incrustee(menu)) {
        int wx = 0, wy = 0, ww = 0, wh = 0;
        grx_recup_position_fenetre(menu->nofen, &wx, &wy);
        grx_recup_taille_fenetre(menu->nofen, &ww, &wh);
        *x = wx + bx;
        *y = wy + wh - by - bh;
    } else {
        // An embedded menu is placed relative to the message window, so its own position in there
        // is counted too, and the height of the menu bar is taken off.
        int mx = 0, my = 0, mw = 0, mh = 0, cx = 0, cy = 0;
        recup_position_fenetre_message(&mx, &my);
        recup_taille_fenetre_message(&mw, &mh);
        grx_recup_position_fenetre_fille(menu->nofen, &cx, &cy);
        *x = mx + bx + cx;
        *y = my + mh - grx_recup_tamenubar() - cy - by - bh;
    }
    return 0;
}

int recherche_indice_bouton_dans_derou(const FEN_DEROU& f, int nobou)
{
    // Unused slots hold -1, so a negative number would match one of them.
    if (nobou < 0 || !f.nobou)
        return -1;
    // Goes through all the slots, not just nb_boutons: in the view window that count covers only
    // the buttons really created, which need not be the first ones.
    for (int i = 0; i < f.nb_max_boutons; i++)
        if (f.nobou[i] == nobou)
            return i;
    return -1;
}

int recup_position_fenetre_menu_derou(FEN_DEROU* f, int* x, int* y)
{
    *x = *y = 0;
    // A closed window reports 0, 0 rather than leaving the caller's variables unset.
    if (f->nofen == -1)
        return 0;
    if (est_incrustee(f))
        grx_recup_position_fenetre_fille(f->nofen, x, y);
    else
        grx_recup_position_fenetre(f->nofen, x, y);
    return 0;
}

int recup_taille_fenetre_menu_derou(FEN_DEROU* f, int* largeur, int* hauteur)
{
    *largeur = *hauteur = 0;
    if (f->nofen == -1)
        return 0;
    if (est_incrustee(f))
        grx_recup_taille_fenetre_fille(f->nofen, largeur, hauteur);
    else
        grx_recup_taille_fenetre(f->nofen, largeur, hauteur);
    return 0;
}

// ---- Showing and hiding.
int traite_fenetre_menu(void)
{
    // With no window there is nothing to show or hide, and only the wish is recorded in the flag.
    if (Fen_menu.nofen == -1) {
        ecrit_b_menu(B_menu ? 0 : 1);
        return 0;
    }
    bool fille = est_incrustee(&Fen_menu);
    if (B_menu) {
        // Hiding keeps the window and its buttons, so nofen stays valid and showing it again needs
        // no rebuild.
        fille ? grx_cache_fenetre_fille(Fen_menu.nofen) : grx_cache_fenetre(Fen_menu.nofen);
        Fen_menu.visible = 0;
        ecrit_b_menu(0);
    } else {
        fille ? grx_affiche_fenetre_fille(Fen_menu.nofen) : grx_affiche_fenetre(Fen_menu.nofen);
        Fen_menu.visible = 1;
        ecrit_b_menu(1);
    }
    return 0;
}

int affiche_fenetre_outils(void)
{
    // The tools may never have been opened, or may have been closed, so showing them can mean
    // creating the window, at the same place as in ouvre_fenetre_menu_derou.
    if (Fen_tool.nofen == -1) {
        int g = 0, d = 0, bas = 0, haut = 0;
        caracs_fenetrepleine(&g, &d, &bas, &haut);
        ouvre_fenetre_deroulant(DEROU_OUTILS, &Fen_tool, grx_get_pos_appli_x() + grx_get_nbr_xpel_crt() / 4,
                                bas - grx_recup_taille_icone_y() - grx_get_tatitre() - grx_get_tabord());
    } else {
        est_incrustee(&Fen_tool) ? grx_affiche_fenetre_fille(Fen_tool.nofen) : grx_affiche_fenetre(Fen_tool.nofen);
    }
    Fen_tool.visible = 1;
    ecrit_b_tool(1);
    return 0;
}

int cache_fenetre_outils(void)
{
    // The flags are cleared even with no window, so B_tool and bstate agree in either case.
    if (Fen_tool.nofen != -1)
        est_incrustee(&Fen_tool) ? grx_cache_fenetre_fille(Fen_tool.nofen) : grx_cache_fenetre(Fen_tool.nofen);
    Fen_tool.visible = 0;
    ecrit_b_tool(0);
    return 0;
}

int traite_fenetre_outils(void) { return B_tool ? cache_fenetre_outils() : affiche_fenetre_outils(); }

// Shows the tools again only if they are meant to be visible; it never turns them on.
int retrace_fenetre_outils(void) { return B_tool ? affiche_fenetre_outils() : 0; }

int cache_retrace_tout_deroulant(int cache)
{
    if (!Fen_derou1)
        return 0;
    for (int i = 0; i < NB_MAX_BOUTONS_DEROU; i++) {
        FEN_DEROU& f = Fen_derou1[i];
        if (f.nofen == -1)
            continue;
        // Pinned or not, every open pull-down is treated alike; `visible` must follow, since
        // retrace_tout_deroulant and depunaise_tout_deroulant read it.
        cache ? grx_cache_fenetre(f.nofen) : grx_affiche_fenetre(f.nofen);
        f.visible = cache ? 0 : 1;
    }
    return 0;
}

int retrace_tout_deroulant(void)
{
    // An embedded menu lies in the main window: raising its shell would bury the drawing windows.
    if (Fen_menu.nofen != -1 && Fen_menu.visible && !est_incrustee(&Fen_menu))
        grx_reaffiche_fenetre(Fen_menu.nofen);
    if (Fen_derou1)
        for (int i = 0; i < NB_MAX_BOUTONS_DEROU; i++)
            if (Fen_derou1[i].nofen != -1 && Fen_derou1[i].visible)
                grx_reaffiche_fenetre(Fen_derou1[i].nofen);
    return 0;
}

int ferme_tout_deroulant(int fenetre)
{
    if (!Fen_derou1)
        return 0;
    for (int i = 0; i < NB_MAX_BOUTONS_DEROU; i++) {
        FEN_DEROU& f = Fen_derou1[i];
        // Spares the window given, and the pinned ones. Passing -1 spares no window by number,
        // because those at -1 are already closed.
        if (f.nofen != -1 && f.nofen != fenetre && !f.punaise)
            ferme_fenetre_deroulant(&f);
    }
    return 0;
}

int depunaise_tout_deroulant(int visibles_seuls)
{
    if (!Fen_derou1)
        return 0;
    for (int i = 0; i < NB_MAX_BOUTONS_DEROU; i++) {
        FEN_DEROU& f = Fen_derou1[i];
        // With visibles_seuls set, hidden windows keep their pin and stay open.
        if (f.nofen == -1 || (visibles_seuls && !f.visible))
            continue;
        f.punaise = 0;
        ferme_fenetre_deroulant(&f);
    }
    return 0;
}

// Reopens a window from a saved position and size, `quel` being the code stored by
// recup_positions_tailles_menu_derou. Only the shape of the saved size counts, as the real size is
// computed again from the entries.
int ouvre_fenetre_derou(int quel, int x, int y, int largeur, int hauteur)
{
    FEN_DEROU* f = quel == DEROU_MENU ? &Fen_menu : quel == DEROU_OUTILS ? &Fen_tool : nullptr;
    if (!f) {
        if (!Fen_derou1 || quel < 0 || quel >= NB_MAX_BOUTONS_DEROU)
            return 0;
        f = &Fen_derou1[quel];
    }
    // Must come before the opening, which lays out the buttons from it: 64 by 128 gives
    // orientation 1, two columns, and 224 by 32 gives 2, one row.
    f->orientation = hauteur >= largeur ? 1 : 2;
    ouvre_fenetre_deroulant(quel == DEROU_MENU || quel == DEROU_OUTILS ? quel : GENRE_DEROU, f, x, y);
    f->punaise = 1;
    if (quel == DEROU_MENU)
        ecrit_b_menu(1);
    else if (quel == DEROU_OUTILS)
        ecrit_b_tool(1);
    return 0;
}

int recup_positions_tailles_menu_derou(int* nombre, int** table)
{
    // The table grows one entry at a time, so that it is exactly the 5 * count ints the caller
    // gives back.
    *nombre = 0;
    // Adds the record of one window: code, x, y, width, height. A closed window adds nothing but
    // returns true, so that the chain of calls goes on; false means only that memory ran out.
    auto ajoute = [&](int quel, FEN_DEROU* f) {
        if (f->nofen == -1)
            return true;
        const unsigned n = unsigned(*nombre) * 5;
        // The first call passes the caller's *table with an old size of 0, so it must be
        // initialised beforehand. The third record goes from 10 ints to 15.
        auto* t = reinterpret_cast<int*>(grx_realloc(reinterpret_cast<char*>(*table), n * sizeof(int),
                                                     (n + 5) * sizeof(int)));
        // *table and *nombre are not touched here and still describe the records already made,
        // even though the function will return 0.
        if (!t)
            return false;
        *table = t;
        int* e = t + n;
        e[0] = quel;
        recup_position_fenetre_menu_derou(f, &e[1], &e[2]);
        recup_taille_fenetre_menu_derou(f, &e[3], &e[4]);
        ++*nombre;
        return true;
    };
    bool ok = ajoute(DEROU_MENU, &Fen_menu) && ajoute(DEROU_OUTILS, &Fen_tool);
    if (ok && Fen_derou1)
        for (int i = 0; i < NB_MAX_BOUTONS_DEROU && ok; i++)
            ok = ajoute(i, &Fen_derou1[i]);
    if (!ok)
        return 0;
    return *nombre;
}

int ferme_derou_menu(void) { return ferme_fenetre_deroulant(&Fen_menu); }

int ferme_derou_outil(void) { return ferme_fenetre_deroulant(&Fen_tool); }

// ---- Queries.
int test_fenetre_deroulant(int nofen)
{
    // Closed windows carry -1, which would otherwise match.
    if (nofen < 0)
        return 0;
    if (nofen == Fen_menu.nofen || nofen == Fen_tool.nofen || nofen == Fen_view.nofen)
        return 1;
    if (Fen_derou1)
        for (int i = 0; i < NB_MAX_BOUTONS_DEROU; i++)
            if (Fen_derou1[i].nofen == nofen)
                return 1;
    return 0;
}

int test_menu_incruste(int quel)
{
    if (quel == DEROU_MENU)
        return grx_get_menu_fixe() & 1;
    // The result is a bit, 2 for the tools, so test it against 0 and not against 1.
    if (quel == DEROU_OUTILS)
        return grx_get_menu_fixe() & 2;
    return 0;
}

int recup_taille_menu_incruste(int quel)
{
    FEN_DEROU* f = quel == DEROU_MENU ? &Fen_menu : quel == DEROU_OUTILS ? &Fen_tool : nullptr;
    // Only the width is returned, and 0 stands for a closed window or a code other than the two
    // fixed windows.
    if (!f || f->nofen == -1)
        return 0;
    int w = 0, h = 0;
    grx_recup_taille_fenetre_fille(f->nofen, &w, &h);
    return w;
}

int recup_visibilite_fenetre_menu(void) { return B_menu; }
int recup_visibilite_fenetre_outil(void) { return B_tool; }
int recup_bouton_couleur_menu(void) { return Bou_coul; }

namespace {

int cherche_bouton_menu_derou(int nofo, char* texte)
{
    texte[0] = 0;
    // The order decides which label is given when a code appears several times: tools first, then
    // the main menu, then the pull-downs.
    if (trouve_dans(Fen_tool, nofo, texte) || trouve_dans(Fen_menu, nofo, texte))
        return 1;
    if (Fen_derou1)
        for (int i = 0; i < NB_MAX_BOUTONS_DEROU; i++)
            if (trouve_dans(Fen_derou1[i], nofo, texte))
                return 1;
    texte[0] = 0;
    return 0;
}

}  // namespace

int recup_info_bouton_menu_derou(int nofo, char* texte)
{
    for (int i = 0; i < nb_libelles; i++)
        if (libelles[i].nofo == nofo) {
            // Copies all 40 bytes whatever the length of the label, so the caller's buffer must be
            // at least that large.
            memcpy(texte, libelles[i].texte, sizeof libelles[i].texte);
            return libelles[i].trouve;
        }
    // The oldest answer gives up its slot: after four different codes in slots 0 to 3, a fifth one
    // replaces slot 0.
    LibelleGarde& g = libelles[libelle_suivant];
    libelle_suivant = (libelle_suivant + 1) % NB_LIBELLES;
    if (nb_libelles < NB_LIBELLES)
        nb_libelles++;
    g.nofo = nofo;
    g.trouve = cherche_bouton_menu_derou(nofo, g.texte);
    memcpy(texte, g.texte, sizeof g.texte);
    return g.trouve;
}

int recup_bouton_menu_derou(int nofo, int* nombre, int* boutons, char noms[][256])
{
    // *nombre is the capacity on entry and must be read before it is reset to serve as the count.
    int place = *nombre;
    *nombre = 0;
    ajoute_boutons_de(Fen_menu, nofo, place, nombre, boutons, noms);
    if (Fen_derou1)
        for (int i = 0; i < NB_MAX_BOUTONS_DEROU; i++)
            ajoute_boutons_de(Fen_derou1[i], nofo, place, nombre, boutons, noms);
    // The tools come last, so they are the first to be left out when the places run short. The
    // view window is not searched.
    ajoute_boutons_de(Fen_tool, nofo, place, nombre, boutons, noms);
    return 0;
}

int recup_position_fenetre_menu(int* x, int* y) { return recup_position_fenetre_menu_derou(&Fen_menu, x, y); }

int recup_taille_fenetre_menu(int* largeur, int* hauteur)
{
    return recup_taille_fenetre_menu_derou(&Fen_menu, largeur, hauteur);
}

int get_nofo_passant(void) { return Memono_fo; }
