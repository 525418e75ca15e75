// Start-up of the window layer: display and toolkit, visual, font, settings file, metrics, directories.
#include "x11_xt.h"

#include <Xm/Display.h>
#include <Xm/ScrolledW.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "ba_sta.h"
#include "ba_str.h"
#include "bd_loc.h"
#include "bd_unx.h"

// Set by grx_init_application and null before it; the font, visual and screen queries below need
// it open.
Display* x11_disp = nullptr;
XtAppContext contexte = nullptr;
Visual* x11_vis = nullptr;
Colormap x11_cmap = 0;
// Both are filled by charge_fonte. The entry in the list carries the tag "tag1", and a Motif
// string must be built with that same tag to be drawn in this font.
XmFontList fontlist = nullptr;
XFontStruct* fontstruct = nullptr;
XVisualInfo vtemp;
// Bit positions of the red, green and blue channels in a TrueColor pixel; all three are 0 on the
// 8-plane PseudoColor visual, where a pixel is a colormap index.
int dec_red = 0, dec_green = 0, dec_blue = 0;
int nbr_xpel_crt = 0, nbr_ypel_crt = 0;

namespace {

int profondeur_ecran = 0;
// Copies taken once by grx_init_application; the short getters return these, while
// grx_recup_taille_ecran asks the display again.
int lar_ecran = 0, hau_ecran = 0, lar_ecran_mm = 0, hau_ecran_mm = 0;
char adr_icones[255];

char font_appli[40];
int lar_carac_alpha = 0;
int hau_carac_alpha = 0;
int hau_exact_carac_alpha = 0;
int lar_sup_alpha = 0;
int lar_scroll = 0;
int tabord = 0, tabord_sans_resize = 0, tabord_sans_titre = 0, tabord_sans_decor = 0;
int tatitre = 0;
int max_couleur_trace = 32;
int max_couleur_rendu = 0;
const int max_couleur_reserve = 8;
const int max_couleur_icone = 16;
int couleur_application = 0;
int couleur_fond = 0;
int pos_appli_x = 0, pos_appli_y = 0;
int constante_dc = 200;
int taille_icone_x = 30, taille_icone_y = 30;
int sensibilite_icone = 5;
signed char format_icone = 0;
int menu_fixe = 0;
int couleur_mires = 1, couleur_mire2 = 6, couleur_neutre = 5, couleur_contrastee = 5;

// Used when the settings name no font, or name one the server does not have.
const char* const FONTE_SECOURS = "fixed";

// Position of the lowest set bit of a channel mask; 32 for an empty mask.
int decalage_masque(unsigned long masque)
{
    for (int i = 0; i < 32; ++i)
        if (masque & (1UL << i))
            return i;
    return 32;
}

// Returning from here lets the program go on after a protocol error, where Xlib's default handler
// would print the error and exit.
int erreur_systeme(Display* d, XErrorEvent* e)
{
    char texte[80];
    XGetErrorText(d, e->error_code, texte, sizeof texte);
    return 0;
}

// Xlib ends the process once this returns: the piece is saved first, as the auto-save does.
int erreur_io_systeme(Display*)
{
    fprintf(stderr, "Connection to the X server lost: the piece is saved before the program ends\n");
    fflush(stderr);
    sauv_bdd_elt(0, 0);
    // _exit skips the exit handlers and the flushing of stdio buffers, which is why stderr is
    // flushed by hand above.
    _exit(1);
    return 0;
}

// Loads one font by name into fontlist and fontstruct. On failure both keep their former value, so
// the caller can try another name.
bool charge_fonte(const char* nom)
{
    XmFontListEntry entree = XmFontListEntryLoad(x11_disp, const_cast<char*>(nom), XmFONT_IS_FONT,
                                                 const_cast<char*>("tag1"));
    if (!entree)
        return false;
    // Appending to a null list creates a new one holding a copy of the entry, so the entry can be
    // freed below; freeing it does not unload the font that fontstruct points to.
    fontlist = XmFontListAppendEntry(nullptr, entree);
    XmFontType genre;
    XtPointer fonte = XmFontListEntryGetFont(entree, &genre);
    if (genre == XmFONT_IS_FONT)
        fontstruct = static_cast<XFontStruct*>(fonte);
    XmFontListEntryFree(&entree);
    return true;
}

// Leading decimal integer of a value text; 0 when there is none.
int entier_en_tete(const char* texte)
{
    // Text after the number is ignored, so "12 pixels" gives 12. The two bounds matter where long
    // is wider than int: a larger number is held at the limit instead of wrapping in the cast.
    long v = strtol(texte, nullptr, 10);
    if (v > 2147483647L) v = 2147483647L;
    if (v < -2147483647L) v = -2147483647L;
    return static_cast<int>(v);
}

// Range check by key number, which is the index in CLES_INI. Most keys need a positive value, so a
// missing or unreadable number, decoded as 0, leaves the default in place.
bool accepte_entier(int cle, int v)
{
    switch (cle) {
    case 10: return v == 8 || v == 16 || v == 32 || v == 64 || v == 128;
    case 11: return v > 16;
    // Accepted while the colour is still 0, so the first non-zero value wins and later lines
    // cannot replace it.
    case 12: return v >= 0 && couleur_application == 0;
    default: return v > 0;
    }
}

// The case numbers follow the order of CLES_INI; inserting a key there means renumbering here and
// in accepte_entier. Key 0, the font, is text and is handled by the caller.
void affecte_entier(int cle, int v)
{
    switch (cle) {
    case 1: lar_carac_alpha = v; break;
    case 2: hau_carac_alpha = v; break;
    case 3: lar_sup_alpha = v; break;
    case 4: lar_scroll = v; break;
    case 5: tabord = v; break;
    case 6: tabord_sans_resize = v; break;
    case 7: tabord_sans_titre = v; break;
    case 8: tabord_sans_decor = v; break;
    case 9: tatitre = v; break;
    case 10: max_couleur_trace = v; break;
    case 11: max_couleur_rendu = v; break;
    case 12: couleur_application = v; break;
    }
}

// The order matters because keys are searched anywhere in the line: "TITRE" also occurs inside
// "BORD_SANS_TITRE", so the longer key must be tried first. The line "BORD_SANS_TITRE 4" is taken
// by key 7 and does not reach key 9.
const char* const CLES_INI[] = {
    "FONT_CARACTERE", "LARG_CARACTERE", "HAUT_CARACTERE", "ESPA_CARACTERE", "LARG_SCROLLBAR",
    "BORD_NORMAL", "BORD_SANS_RESIZE", "BORD_SANS_TITRE", "BORD_SANS_DECOR", "TITRE",
    "MAX_COULEUR_TRACE", "MAX_COULEUR_RENDU", "COULEUR_APPLICATION"};

// One line of the settings file: the keys in order, the first accepted one ends the line.
void decode_ligne_ini(char* ligne)
{
    if (ligne[0] == '#')
        return;
    // A '#' further on starts a trailing comment; the line is cut there in the caller's buffer.
    if (char* diese = strchr(ligne, '#'))
        *diese = 0;
    for (int cle = 0; cle < 13; ++cle) {
        int pos = str_pos(CLES_INI[cle], ligne, 0);
        if (pos < 0)
            continue;
        char valeur[TAILLE_LIGNE_TEXTE];
        str_trim(valeur, ligne + pos + strlen(CLES_INI[cle]));
        if (cle == 0) {
            // The name is cut to 39 characters so that its terminating zero fits in font_appli.
            size_t l = strnlen(valeur, sizeof font_appli - 1);
            memcpy(font_appli, valeur, l);
            font_appli[l] = 0;
            return;
        }
        // The value is read straight after the key, so only blanks may stand between them: an
        // equals sign would make the number decode as 0. A refused value does not end the line,
        // and the following keys are still tried.
        int v = entier_en_tete(valeur);
        if (accepte_entier(cle, v)) {
            affecte_entier(cle, v);
            return;
        }
    }
}

}  // namespace

// ---- Settings.
int grx_recup_font(char* nom) { strcpy(nom, font_appli); return 0; }
// Takes effect at the next grx_init_graphique, which reads the name when it loads the font; longer
// names are cut to 39 characters.
int grx_affecte_font(char* nom) { snprintf(font_appli, sizeof font_appli, "%s", nom); return 0; }
int grx_recup_lar_carac_alpha() { return lar_carac_alpha; }
int grx_affecte_lar_carac_alpha(int v) { lar_carac_alpha = v; return 0; }
int grx_recup_hau_carac_alpha() { return hau_carac_alpha; }
int grx_affecte_hau_carac_alpha(int v) { hau_carac_alpha = v; return 0; }
int grx_recup_hau_exact_carac_alpha() { return hau_exact_carac_alpha; }
int grx_affecte_hau_exact_carac_alpha(int v) { hau_exact_carac_alpha = v; return 0; }
int grx_recup_lar_sup_alpha() { return lar_sup_alpha; }
int grx_affecte_lar_sup_alpha(int v) { lar_sup_alpha = v; return 0; }
int grx_recup_largeur_scrollbar() { return lar_scroll; }
void grx_affecte_largeur_scrollbar(int v) { lar_scroll = v; }
int grx_get_tabord() { return tabord; }
void grx_set_tabord(int v) { tabord = v; }
int grx_get_tabord_sans_resize() { return tabord_sans_resize; }
void grx_set_tabord_sans_resize(int v) { tabord_sans_resize = v; }
int grx_get_tabord_sans_titre() { return tabord_sans_titre; }
void grx_set_tabord_sans_titre(int v) { tabord_sans_titre = v; }
int grx_get_tabord_sans_decor() { return tabord_sans_decor; }
void grx_set_tabord_sans_decor(int v) { tabord_sans_decor = v; }
int grx_get_tatitre() { return tatitre; }
void grx_set_tatitre(int v) { tatitre = v; }
int grx_recup_max_couleur_trace() { return max_couleur_trace; }
void grx_affecte_max_couleur_trace(int v) { max_couleur_trace = v; }
int grx_recup_max_couleur_rendu() { return max_couleur_rendu; }
void grx_affecte_max_couleur_rendu(int v) { max_couleur_rendu = v; }
int grx_recup_max_couleur_reserve() { return max_couleur_reserve; }
int grx_recup_max_couleur_icone() { return max_couleur_icone; }
int grx_recup_couleur_application() { return couleur_application; }
int grx_affecte_couleur_application(int v) { couleur_application = v; return 0; }
int grx_recup_couleur_fond() { return couleur_fond; }
int grx_affecte_couleur_fond(int v) { couleur_fond = v; return 0; }
int grx_get_pos_appli_x() { return pos_appli_x; }
int grx_get_pos_appli_y() { return pos_appli_y; }
void grx_set_pos_appli_x(int v) { pos_appli_x = v; }
void grx_set_pos_appli_y(int v) { pos_appli_y = v; }
int grx_recup_cst_dc() { return constante_dc; }
int grx_affecte_cst_dc(int v) { constante_dc = v; return 0; }
int grx_recup_taille_icone_x() { return taille_icone_x; }
int grx_recup_taille_icone_y() { return taille_icone_y; }
int grx_affecte_taille_icone(int x, int y) { taille_icone_x = x; taille_icone_y = y; return 0; }
int grx_recup_zone_sensible_icone() { return sensibilite_icone; }
int grx_affecte_zone_sensible_icone(int v) { sensibilite_icone = v; return 0; }
int grx_recup_format_icone() { return format_icone; }
// Stored in a signed char, so the value must fit in -128 to 127; grx_recup_repertoire_icones gives
// a meaning to 2, 3 and 4.
void grx_affecte_format_icone(int v) { format_icone = static_cast<signed char>(v); }
int grx_get_menu_fixe() { return menu_fixe; }
int grx_set_menu_fixe(int v) { menu_fixe = v; return 0; }
int recup_couleur_mire() { return couleur_mires; }
int affecte_couleur_mires() { couleur_mires = 1; return 0; }
int recup_couleur_mire2() { return couleur_mire2; }
int affecte_couleur_mire2() { couleur_mire2 = 6; return 0; }
int recup_couleur_neutre() { return couleur_neutre; }
// Takes no value: the colour reads 5 until this call and 4 after it.
// grx_affecte_couleur_contrastee's counterpart below works alike, going from 5 to 2.
int affecte_couleur_neutre() { couleur_neutre = 4; return 0; }
int recup_couleur_contrastee() { return couleur_contrastee; }
int affecte_couleur_contrastee() { couleur_contrastee = 2; return 0; }

// ---- Screen.
void grx_recup_taille_ecran(int* lar, int* hau)
{
    int s = DefaultScreen(x11_disp);
    *lar = DisplayWidth(x11_disp, s);
    *hau = DisplayHeight(x11_disp, s);
}

void grx_recup_taille_ecran_mm(int* lar_mm, int* hau_mm)
{
    int s = DefaultScreen(x11_disp);
    *lar_mm = DisplayWidthMM(x11_disp, s);
    *hau_mm = DisplayHeightMM(x11_disp, s);
}

// These four read 0 until grx_init_application has measured the screen.
int grx_recup_lar_ecran() { return lar_ecran; }
int grx_recup_hau_ecran() { return hau_ecran; }
int grx_recup_lar_ecran_mm() { return lar_ecran_mm; }
int grx_recup_hau_ecran_mm() { return hau_ecran_mm; }
int grx_recup_profondeur_ecran() { return profondeur_ecran; }
void grx_affecte_profondeur_ecran(int profondeur) { profondeur_ecran = profondeur; }
void grx_put_nbr_xpel_crt(int valeur) { nbr_xpel_crt = valeur; }
void grx_put_nbr_ypel_crt(int valeur) { nbr_ypel_crt = valeur; }
int grx_get_nbr_xpel_crt() { return nbr_xpel_crt; }
int grx_get_nbr_ypel_crt() { return nbr_ypel_crt; }

// Tests for null and nothing more. The value -2 stored for window 0 at start-up passes, although
// it is not a widget and must not be dereferenced.
int grx_is_objet_valide(Widget wid) { return wid != nullptr; }

// ---- Start-up.
int grx_init_graphique()
{
    // An empty setting goes straight to the fallback font, and a name the server refuses leads to
    // it as well; with no font at all start-up stops.
    if (!charge_fonte(font_appli[0] ? font_appli : FONTE_SECOURS) && !charge_fonte(FONTE_SECOURS))
        return 0;
    int ecran = DefaultScreen(x11_disp);
    // A 24-plane TrueColor visual is preferred, then an 8-plane PseudoColor one. XMatchVisualInfo
    // fills vtemp, from which depth, visual and channel positions are taken before the colormap is
    // set up.
    if (XMatchVisualInfo(x11_disp, ecran, 24, TrueColor, &vtemp)) {
        profondeur_ecran = vtemp.depth;
        dec_red = decalage_masque(vtemp.red_mask);
        dec_green = decalage_masque(vtemp.green_mask);
        dec_blue = decalage_masque(vtemp.blue_mask);
        x11_vis = vtemp.visual;
        grx_init_colormap_24_plans();
    } else if (XMatchVisualInfo(x11_disp, ecran, 8, PseudoColor, &vtemp)) {
        profondeur_ecran = 8;
        dec_red = dec_green = dec_blue = 0;
        x11_vis = vtemp.visual;
        grx_init_colormap_8_plans();
    } else {
        grx_erreur(5);
        return 0;
    }
    // The cursors must exist before one of them can be recoloured, and this comes after the
    // colormap has been set up.
    grx_definit_tous_curseurs();
    grx_change_couleur_curseur(1, recup_couleur_mire());
    // Installed last, so an X error in the steps above still meets the handlers that were in force
    // before.
    XSetErrorHandler(erreur_systeme);
    XSetIOErrorHandler(erreur_io_systeme);
    return 1;
}

// Opens the display, then builds on it in a fixed order: font and visual, screen sizes, attribute
// and window tables, and last the measuring window, which uses them. Returns 1 when ready and 0
// when the display, the font or the visual is missing.
int grx_init_application()
{
    static char nom[] = "Velkar";
    static char* argv[] = {nom, nullptr};
    int argc = 1;
    XtToolkitInitialize();
    contexte = XtCreateApplicationContext();
    x11_disp = XtOpenDisplay(contexte, nullptr, nullptr, nullptr, nullptr, 0, &argc, argv);
    if (!x11_disp) {
        grx_erreur(11);
        return 0;
    }
    Widget affichage = XmGetXmDisplay(x11_disp);
    // Turns off Motif drag and drop on this display, as initiator and as receiver, before the
    // windows are created.
    XtVaSetValues(affichage, XmNdragInitiatorProtocolStyle, XmDRAG_NONE,
                  XmNdragReceiverProtocolStyle, XmDRAG_NONE, nullptr);
    if (!grx_init_graphique())
        return 0;
    grx_recup_taille_ecran(&lar_ecran, &hau_ecran);
    grx_recup_taille_ecran_mm(&lar_ecran_mm, &hau_ecran_mm);
    grx_init_param_graphique();
    grx_init_objet_fen();
    // Puts the marker -2 in entry 0 of the window table; it is non-null but points to no widget.
    grx_affecte_objet_fen(0, reinterpret_cast<Widget>(static_cast<intptr_t>(-2)));
    grx_affecte_carac_fenetre_systeme();
    return 1;
}

void grx_gere_application() { XtAppMainLoop(contexte); }

// Reads INI_SYST.DAT from the directory in sstate[18]; returns -1 if it cannot be opened, leaving
// the settings as they were. A font named here counts if it is read before grx_init_graphique.
// Character and scrollbar sizes read before grx_init_application are replaced by the measured
// ones.
int grx_initialise_globales()
{
    if (text_open(sstate[18], "INI_SYST.DAT", MODE_FIC_R) != 0)
        return -1;
    format_icone = 0;
    char ligne[TAILLE_LIGNE_TEXTE];
    while (text_lec(ligne) == 1)
        decode_ligne_ini(ligne);
    text_close();
    return 0;
}

int grx_initialise_globales_systeme()
{
    format_icone = 0;
    return 0;
}

void grx_init_param_graphique()
{
    grx_init_memo_attrib();
    grx_init_sauvegarde_fenetre();
}

// Measures the font and decorations by building a temporary window with sample buttons, reading
// their real sizes and destroying them. If the window cannot be created, the metrics keep their
// values.
void grx_affecte_carac_fenetre_systeme()
{
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    f.x = 0;
    f.y = 0;
    f.droite = 150;
    f.haut = 150;
    f.type = 4;
    f.attrib = 0x1000;
    strcpy(f.titre, "ALPHA");
    if (grx_cree_fenetre(&f) != 0)
        return;
    int largeur = 0;
    grx_recup_taille_scrollbar(f.nofen, &largeur);
    grx_affecte_largeur_scrollbar(largeur);

    int w[2] = {0, 0}, h[2] = {0, 0};
    int nobou[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = 32;
        b.attrib = 1;
        strcpy(b.titre, "test");
        b.no_fo = i;
        b.fen_mere = f.nofen;
        b.x = b.y = i * 10;
        // The two fields are one and two characters wide, so that their difference isolates the
        // width of one character.
        b.tabi[0] = i + 1;
        if (grx_cree_bouton(&b) == 0) {
            nobou[i] = b.nobou;
            grx_recup_taille_bouton(b.nobou, &w[i], &h[i]);
        }
    }
    hau_carac_alpha = h[0];
    // Widths of 19 and 28 give a character of 9 and, for the decoration around the text, 19 - 9 =
    // 10.
    lar_carac_alpha = w[1] - w[0];
    lar_sup_alpha = w[0] - lar_carac_alpha;
    for (int n : nobou)
        if (n >= 0)
            grx_detruit_bouton(n);

    // A plain label has no field decoration, so its height is the exact height of the text, used
    // where hau_carac_alpha would be too tall.
    GRX_BOUTON l;
    grx_init_bouton(&l);
    l.type = 16;
    l.attrib = 1;
    l.x = l.y = 0;
    strcpy(l.titre, "A");
    l.fen_mere = f.nofen;
    if (grx_cree_bouton(&l) == 0) {
        int lw = 0, lh = 0;
        grx_recup_taille_bouton(l.nobou, &lw, &lh);
        hau_exact_carac_alpha = lh;
        grx_detruit_bouton(l.nobou);
    }
    grx_detruit_fenetre(f.nofen);
}

// Climbs from the window's widget to the nearest scrolled window and adds bar height, spacing and
// 8: a bar of 15 with spacing 4 gives 27. Without a scrolled window the answer is 8.
int grx_recup_taille_scrollbar(int nofen, int* largeur)
{
    // Dimension is required here: XtVaGetValues writes through the pointer with the size of the
    // resource's own type.
    Dimension hauteur = 0, espace = 0;
    for (Widget w = grx_recup_objet_fen(nofen); w; w = XtParent(w)) {
        if (!XmIsScrolledWindow(w))
            continue;
        Widget barre = nullptr;
        XtVaGetValues(w, XmNhorizontalScrollBar, &barre, XmNspacing, &espace, nullptr);
        if (barre)
            XtVaGetValues(barre, XtNheight, &hauteur, nullptr);
        break;
    }
    *largeur = hauteur + espace + 8;
    return 0;
}

// ---- Directories.
int grx_init_repertoire_icones(char* adr)
{
    snprintf(adr_icones, sizeof adr_icones, "%s", adr);
    return 0;
}

int grx_recup_repertoire_icones(char* adr)
{
    // Formats 2, 3 and 4 pick the subdirectories S, M and L; another format, or a path that cannot
    // be composed, gives the base directory.
    const char* sous = format_icone == 2 ? "S" : format_icone == 3 ? "M" : format_icone == 4 ? "L" : nullptr;
    if (!sous || compose_adresse_fichier(adr_icones, sous, adr) != 0)
        strcpy(adr, adr_icones);
    return 0;
}

// Splits a trailing number off the directory: "msg/33" becomes "msg" with format 33. The digits
// and the one character before them are cut off in place. Without trailing digits the path is kept
// and the format is 1.
void grx_decompose_adresse_fichier_message(char* adr, int* format)
{
    int l = static_cast<int>(strlen(adr));
    int debut = l;
    while (debut > 0 && adr[debut - 1] >= '0' && adr[debut - 1] <= '9')
        --debut;
    if (debut == l) {
        *format = 1;
        return;
    }
    *format = atoi(adr + debut);
    adr[debut > 0 ? debut - 1 : 0] = 0;
}

// Does the reverse: "msg" with format 33 becomes the subdirectory 33 of "msg", while format 1
// leaves the path alone. The result is composed in a local buffer because adr is both source and
// destination; adr must have room for the longer path.
int grx_recup_repertoire_message(char* adr, int* format)
{
    if (*format == 1)
        return 0;
    char langue[16];
    snprintf(langue, sizeof langue, "%d", *format);
    char joint[TAILLE_ADRESSE_FIC];
    if (compose_adresse_fichier(adr, langue, joint) == 0)
        strcpy(adr, joint);
    return 0;
}

// Finds the working directory from the ZZCUR variable. Returns 0 when it is usable, 1 when it is
// unset, empty or 60 characters or longer, and 2 when it is not a directory; in the last two cases
// path receives "tmp" if that directory exists, else an empty text.
int init_path(char* path)
{
    char valeur[TAILLE_ADRESSE_FIC];
    int resultat = 1;
    if (getvarsystem(const_cast<char*>("ZZCUR"), valeur) == 0) {
        if (strlen(valeur) >= 60) {
            grx_erreur(6);
        } else {
            // The value is normalised to lower case, forward slashes and a closing slash:
            // "\Work\Tmp" becomes "/work/tmp/". With at most 59 characters read, path needs 61
            // bytes for the added slash and the terminating zero.
            str_trim(path, valeur);
            str_lwr(path);
            if (path[0]) {
                for (char* c = path; *c; ++c)
                    if (*c == '\\') *c = '/';
                size_t l = strlen(path);
                if (path[l - 1] != '/') { path[l] = '/'; path[l + 1] = 0; }
                resultat = test_directorie(path) == 0 ? 0 : 2;
            }
        }
    }
    if (resultat != 0)
        strcpy(path, test_directorie(const_cast<char*>("tmp")) == 0 ? "tmp" : "");
    return resultat;
}

// ---- Fixed answers.
int grx_charge_icones() { return 1; }
int grx_selection_fonte_dialogue() { return 0; }
int grx_selection_fonte_status() { return 0; }
int grx_configure_clavier_munerique() { return 0; }
int grx_restitue_clavier_munerique() { return 0; }

// ---- Memory: straight to the tracked allocator.
char* grx_malloc(unsigned taille) { return static_cast<char*>(mallocC(taille)); }
// The caller passes back the size it asked for, so code using these functions has to keep or
// recompute it.
int grx_free(char* adr, unsigned taille) { freeC(adr, taille); return 0; }
char* grx_realloc(char* oldadr, unsigned oldtaille, unsigned newtaille)
{
    return static_cast<char*>(reallocC(oldadr, oldtaille, newtaille));
}
int grx_memcpy(void* adr1, void* adr2, int taille) { return memcpyC(adr1, adr2, taille); }
