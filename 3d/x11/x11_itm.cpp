// Panel items: every item kind built as buttons of the button base, new values and sensitivity,
// title looks, option-menu choices replaced, position and size of an item.
#include "x11_xt.h"

#include "ba_clc.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_unx.h"

#include <Xm/Form.h>
#include <Xm/DrawnB.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

PANEL* Tab_pan = nullptr;
// Number of panels in Liste_btn and Nb_item; it bounds the checks in item_de and gives the sizes
// to free.
int32_t Nb_pan = 0;
// Indexed by panel, then by item: each entry lists the buttons that make up one item. A panel
// without items has a null row and a count of 0 in Nb_item.
BOUTONS_PANEL** Liste_btn = nullptr;
int32_t* Nb_item = nullptr;

namespace {

// Limit on the parts of one title text, and also on the buttons that grx_modif_item handles at
// once.
const int NB_PARTIES = 100;
const int LONG_PARTIE = 80;
typedef char Partie[LONG_PARTIE];

// Single checked way to an item's record; null for an index out of range, an unallocated base or a
// panel without items. Callers must test the result.
BOUTONS_PANEL* item_de(int pan, int item)
{
    if (!Liste_btn || !Nb_item || pan < 0 || pan >= Nb_pan || item < 0 || item >= Nb_item[pan]) return nullptr;
    return Liste_btn[pan] ? &Liste_btn[pan][item] : nullptr;
}

int attributs_actifs(const GRX_MSG* m) { return m->couleur ? 0x11 : 0x1; }

// Splits the text at every '-' into at most *n trimmed parts of 79 characters; pads the longest
// choice (parts 1 onward, else part 0) to `largeur` characters.
void decode_message(const char* texte, int largeur, int* n, Partie* parties)
{
    // On entry *n is the capacity of parties, on return the number of parts found. A text without
    // '-' gives one part, and so does an empty one.
    int capacite = *n, k = 0;
    const char* p = texte ? texte : "";
    while (k < capacite) {
        const char* fin = strchr(p, '-');
        size_t l = fin ? size_t(fin - p) : strlen(p);
        char brut[LONG_PARTIE];
        // The cut to 79 characters comes before the trim, so leading blanks count towards it.
        size_t c = std::min(l, size_t(LONG_PARTIE - 1));
        memcpy(brut, p, c);
        brut[c] = 0;
        str_trim(parties[k], brut);
        ++k;
        if (!fin) break;
        p = fin + 1;
    }
    *n = k;
    int choisi = -1;
    size_t plus_long = 0;
    // "Mode-Fast-Slower" gives three parts; with a width of 10 the longest choice, "Slower", is
    // the one padded. The strict comparison keeps the first of several equally long choices. A
    // width of -1 pads nothing.
    for (int i = 1; i < k; ++i)
        if (strlen(parties[i]) > plus_long) { plus_long = strlen(parties[i]); choisi = i; }
    if (choisi < 0) { choisi = 0; plus_long = strlen(parties[0]); }
    if (largeur >= 1 && size_t(largeur) > plus_long) str_blanc(parties[choisi], std::min(largeur, LONG_PARTIE - 1));
}

// An "@name" text makes the description an icon button; true when it did.
bool prend_icone(GRX_BOUTON* b, const char* texte, bool garde_type = false)
{
    if (!texte || texte[0] != '@') return false;
    char nom[LONG_PARTIE], rep[512], adr[1024];
    // The icon name is placed in the current icon directory, which depends on the icon format, and
    // the path is cut to 79 characters. A text without '@' leaves the description untouched.
    snprintf(nom, sizeof nom, " %s", texte + 1);
    str_trim(nom, nom);
    rep[0] = 0;
    grx_recup_repertoire_icones(rep);
    compose_adresse_fichier(rep, nom, adr);
    snprintf(b->icone, sizeof b->icone, "%.79s", adr);
    // Radio choices pass garde_type to remain type 2 toggles that carry an icon; elsewhere the
    // button becomes type 4.
    if (!garde_type) b->type = 4;
    return true;
}

// A null text gives an empty title.
void texte_de(GRX_BOUTON* b, const char* t) { snprintf(b->titre, sizeof b->titre, "%.79s", t ? t : ""); }

// Creates the button and files it under its item: in a message, nobou is the panel and prebou the
// item. valide is 1 for the parts that carry the value and 0 for titles. The number is filed even
// when negative, so readers of the list test for that.
int cree(GRX_BOUTON* b, const GRX_MSG* m, int valide)
{
    grx_cree_bouton(b);
    grx_memorise_bouton_item(m->nobou, m->prebou, valide, b->nobou);
    return b->nobou;
}

// The gadget is not filed under the item, so later changes to the item's value, title or
// sensitivity do not reach it.
void label(const GRX_MSG* m, const char* texte, int x, int y, int w, int h, int attrib)
{
    GRX_BOUTON b;
    grx_init_bouton(&b);
    b.type = 16;
    b.x = x; b.y = y; b.largeur = w; b.hauteur = h; b.attrib = attrib;
    b.fen_mere = m->fen_mere;
    texte_de(&b, texte);
    grx_cree_gadget(&b);
}

void separateur(const GRX_MSG* m, int x, int y, int longueur, bool horizontal)
{
    GRX_BOUTON b;
    grx_init_bouton(&b);
    b.type = 768;
    b.x = x; b.y = y;
    // Only the length along the line is set; the thickness is left as grx_init_bouton gives it.
    if (horizontal) { b.largeur = longueur; b.attrib = 0x200; }
    else b.hauteur = longueur;
    b.fen_mere = m->fen_mere;
    grx_cree_gadget(&b);
}

// A push button at (x, y): an icon or a drawn button showing the title.
int bouton_poussoir(const GRX_MSG* m, int no_fo)
{
    int cw = grx_recup_lar_carac_alpha(), ch = grx_recup_hau_carac_alpha();
    GRX_BOUTON b;
    grx_init_bouton(&b);
    b.x = m->x; b.y = m->y;
    if (prend_icone(&b, m->titre)) {
        // Sizes are in tenths of a character: 35 with a character width of 9 gives 9 * 35 / 10 =
        // 31 pixels. A -1 in either dimension selects the standard icon size for both.
        b.largeur = m->largeur == -1 || m->hauteur == -1 ? grx_recup_taille_icone_x() : cw * m->largeur / 10;
        b.hauteur = m->largeur == -1 || m->hauteur == -1 ? grx_recup_taille_icone_y() : ch * m->hauteur / 10;
    } else {
        b.type = 1;
        texte_de(&b, m->titre);
        // One character more than the title leaves a margin around the text.
        b.largeur = int(strlen(m->titre) + 1) * cw;
        b.hauteur = ch;
    }
    b.attrib = attributs_actifs(m);
    b.no_fo = no_fo;
    b.fen_mere = m->fen_mere;
    return cree(&b, m, 1);
}

// Builds a radio box from the '-' separated choices, inside a Form of its own.
// grx_recup_position_taille_item climbs to that Form to measure the item, so the nesting must be
// kept.
void cree_bstate1(const GRX_MSG* m, int vertical)
{
    Partie* parties = reinterpret_cast<Partie*>(grx_malloc(NB_PARTIES * LONG_PARTIE));
    if (!parties) return;
    int n = NB_PARTIES;
    decode_message(m->titre, -1, &n, parties);
    Widget fen = grx_recup_objet_fen(m->fen_mere);
    if (fen) {
        Widget form = XtVaCreateManagedWidget("Support Radio", xmFormWidgetClass, fen, XmNx, m->x, XmNy, m->y, nullptr);
        Arg a[6];
        int k = 0;
        XtSetArg(a[k], XmNorientation, vertical ? XmVERTICAL : XmHORIZONTAL); k++;
        XtSetArg(a[k], XmNentryClass, xmToggleButtonGadgetClass); k++;
        XtSetArg(a[k], XmNmarginHeight, 0); k++;
        XtSetArg(a[k], XmNmarginWidth, 0); k++;
        // The background is set only when an application colour is defined; 0 leaves the toolkit's
        // own.
        if (grx_recup_couleur_application()) { XtSetArg(a[k], XmNbackground, grx_recup_couleur_application()); k++; }
        Widget radio = XmCreateRadioBox(form, const_cast<char*>("Support"), a, k);
        XtManageChild(radio);
        int cw = grx_recup_lar_carac_alpha(), che = grx_recup_hau_exact_carac_alpha();
        std::vector<int> boutons;
        for (int i = 0; i < n; ++i) {
            GRX_BOUTON b;
            grx_init_bouton(&b);
            b.type = 2;
            if (!prend_icone(&b, parties[i], true)) texte_de(&b, parties[i]);
            b.hauteur = che;
            if (m->largeur != -1) b.largeur = cw * m->largeur;
            b.attrib = attributs_actifs(m);
            b.no_fo = 52000 + m->clef;
            b.tabi[4] = i;
            b.fen_mere = m->fen_mere;
            // The toggles are created inside the radio box, while fen_mere still names the window
            // they belong to.
            b.ref_fen_mere = radio;
            boutons.push_back(cree(&b, m, 1));
        }
        // With two choices, a value of 1 presses button 0 and a value of 0 presses button 1, the
        // same convention as in grx_modif_item. The vector keeps failed buttons as negative
        // entries so that its index matches the choice.
        for (int i = 0; i < n; ++i)
            if (i != m->ival && boutons[i] >= 0) grx_enfonce_bascule(boutons[i]);
    }
    grx_free(reinterpret_cast<char*>(parties), NB_PARTIES * LONG_PARTIE);
}

// One choice button of an option menu in `pull`; `largeur` -1 sizes it from its text.
Widget choix_option(const GRX_MSG* m, Widget pull, const char* texte, int largeur, int no_fo, int valeur, int attrib,
                    GRX_BOUTON* dernier)
{
    int cw = grx_recup_lar_carac_alpha(), ch = grx_recup_hau_carac_alpha();
    // Starts from the last text choice, so an icon choice takes over the size that choice had.
    // Icon and title are cleared because the copy would otherwise carry the previous ones along.
    GRX_BOUTON b = *dernier;
    b.type = 512;
    b.icone[0] = 0;
    b.titre[0] = 0;
    if (!prend_icone(&b, texte)) {
        texte_de(&b, texte);
        b.hauteur = ch - 4;
        b.largeur = largeur == -1 ? int(strlen(texte) + 1) * cw : cw * (largeur + 1);
    }
    b.attrib = attrib;
    b.no_fo = no_fo;
    b.tabi[4] = valeur;
    b.fen_mere = m->fen_mere;
    b.ref_fen_mere = pull;
    int no = cree(&b, m, 1);
    // An icon choice has become type 4 and is not kept as the model for the next one.
    if (b.type == 512) *dernier = b;
    return no >= 0 ? grx_recup_objet_bout(no) : nullptr;
}

// Adds up to four arguments at a[*k]. Colormap, depth and visual go together: a menu shell whose
// visual differs from its parent's would be refused by the X server if one of them did not match.
void couleurs_menu(Arg* a, int* k)
{
    if (grx_recup_couleur_application()) { XtSetArg(a[*k], XmNbackground, grx_recup_couleur_application()); (*k)++; }
    XtSetArg(a[*k], XmNcolormap, x11_cmap); (*k)++;
    XtSetArg(a[*k], XmNdepth, grx_recup_profondeur_ecran()); (*k)++;
    XtSetArg(a[*k], XmNvisual, x11_vis); (*k)++;
}

// Builds an option menu: part 0 of the text is the title, parts 1 onward are the choices. The
// choices are created in a pulldown first, as the option menu needs it as its submenu.
void cree_istate1(const GRX_MSG* m)
{
    Widget fen = grx_recup_objet_fen(m->fen_mere);
    Partie* parties = reinterpret_cast<Partie*>(grx_malloc(NB_PARTIES * LONG_PARTIE));
    if (!parties) return;
    if (!fen) { grx_free(reinterpret_cast<char*>(parties), NB_PARTIES * LONG_PARTIE); return; }
    int n = NB_PARTIES;
    decode_message(m->titre, m->largeur, &n, parties);
    Arg a[16];
    int k = 0;
    couleurs_menu(a, &k);
    Widget pull = XmCreatePulldownMenu(fen, const_cast<char*>("PullMenu"), a, k);
    int cw = grx_recup_lar_carac_alpha(), ch = grx_recup_hau_carac_alpha(), che = grx_recup_hau_exact_carac_alpha();
    GRX_BOUTON t;
    grx_init_bouton(&t);
    t.type = 16;
    texte_de(&t, parties[0]);
    t.largeur = int(strlen(parties[0]) + 1) * cw;
    t.hauteur = che;
    // The title ends where the item begins, and it is centred on the taller line of the menu.
    t.x = m->x - t.largeur;
    t.y = m->y + (ch - che) / 2;
    t.attrib = parties[0][0] ? 0x11 : 0;
    t.fen_mere = m->fen_mere;
    // Filed first and with valide 0: grx_change_choix_item relies on finding the title in entry 0
    // when it replaces the choices.
    cree(&t, m, 0);
    GRX_BOUTON dernier;
    grx_init_bouton(&dernier);
    Widget montre = nullptr;
    for (int i = 1; i < n; ++i) {
        Widget w = choix_option(m, pull, parties[i], m->largeur, 53000 + m->clef, i, attributs_actifs(m), &dernier);
        // Choices are numbered from 1, so ival 2 shows the second one; a value outside the range
        // leaves the menu's default.
        if (i == m->ival) montre = w;
    }
    XmString vide = XmStringCreateLtoR(const_cast<char*>(""), const_cast<char*>("tag1"));
    k = 0;
    Arg o[16];
    couleurs_menu(o, &k);
    // The menu's own label is empty because the title is a separate button; the small offsets
    // below shift the menu relative to the item's position.
    XtSetArg(o[k], XmNlabelString, vide); k++;
    XtSetArg(o[k], XmNx, m->x - 6); k++;
    XtSetArg(o[k], XmNy, m->y - 2); k++;
    XtSetArg(o[k], XmNmarginHeight, 0); k++;
    XtSetArg(o[k], XmNmarginWidth, 0); k++;
    XtSetArg(o[k], XmNspacing, 0); k++;
    XtSetArg(o[k], XmNsubMenuId, pull); k++;
    Widget menu = XmCreateOptionMenu(fen, const_cast<char*>("OptionMenu"), o, k);
    XmStringFree(vide);
    // Kept so that later calls can change the choice shown or reach the pulldown through the menu.
    if (BOUTONS_PANEL* it = item_de(m->nobou, m->prebou)) it->objet_defaut = menu;
    XtManageChild(menu);
    if (montre) XtVaSetValues(menu, XmNmenuHistory, montre, nullptr);
    grx_free(reinterpret_cast<char*>(parties), NB_PARTIES * LONG_PARTIE);
}

// The units digit of the item code selects the conversion, so 42 passes 2. The unit and decimal
// settings come from istate, with 0 used while that table is absent. out needs up to 128 bytes.
void texte_reel(char* out, double v, int code, bool trim)
{
    char brut[128];
    clc_convert_to_string(v, brut, code % 10, istate ? istate[IS_UNITES_NOMBRES] : 0, 8, istate ? istate[IS_DECIMALES_NOMBRES] : 0);
    if (trim) str_trim(out, brut);
    else strcpy(out, brut);
}

void texte_entier(char* out, int v)
{
    char brut[64];
    str_ftoa(brut, v, 5, 0);
    str_trim(out, brut);
}

// Field items: the title ending at x and, with a width, the value field.
void cree_champ(GRX_MSG* m)
{
    int cw = grx_recup_lar_carac_alpha(), ch = grx_recup_hau_carac_alpha();
    GRX_BOUTON t;
    grx_init_bouton(&t);
    t.type = 16;
    texte_de(&t, m->titre);
    t.largeur = int(strlen(t.titre) + 1) * cw;
    t.hauteur = ch;
    // Right-aligned on x: with a character width of 9, "Radius" takes 7 * 9 = 63 pixels, so for x
    // = 200 the title starts at 137.
    t.x = m->x - t.largeur;
    t.y = m->y;
    t.attrib = 0x11;
    t.fen_mere = m->fen_mere;
    cree(&t, m, 0);
    // No width means a title alone.
    if (m->nb_cara <= 0) { m->prebou = 0; return; }
    GRX_BOUTON b;
    grx_init_bouton(&b);
    b.type = 32;
    b.x = m->x; b.y = m->y;
    b.largeur = cw * (m->nb_cara + 1);
    b.hauteur = ch;
    b.tabi[0] = m->nb_cara;
    b.attrib = attributs_actifs(m);
    b.fen_mere = m->fen_mere;
    // The tens digit chooses the source of the value: 1 for text in cval, 3 for an integer in
    // ival, otherwise a real in rval. It also sets the base of no_fo, so an integer field with key
    // 12 gets 53012.
    int dizaine = m->type / 10;
    char texte[128];
    if (dizaine == 1) {
        snprintf(texte, sizeof texte, "%.79s", m->cval);
        b.no_fo = 51500 + m->clef;
    } else if (dizaine == 3) {
        texte_entier(texte, m->ival);
        b.no_fo = 53000 + m->clef;
    } else {
        texte_reel(texte, m->rval, m->type, true);
        b.no_fo = 54000 + m->clef;
    }
    int no = cree(&b, m, 1);
    // The text is put in after creation, since the field needs a button number first.
    if (no >= 0) grx_affecte_champ_texte(no, texte);
    m->prebou = no >= 0 ? no : 0;
}

}  // namespace

int grx_alloue_base_items_panels(int n, PANEL* panels)
{
    Nb_pan = n;
    // At least one element is requested, even for no panels; grx_desalloue_base_items_panels
    // computes its sizes with the same formula, and the two must stay in step.
    Liste_btn = reinterpret_cast<BOUTONS_PANEL**>(grx_malloc(unsigned(std::max(n, 1)) * sizeof(BOUTONS_PANEL*)));
    Nb_item = reinterpret_cast<int32_t*>(grx_malloc(unsigned(std::max(n, 1)) * sizeof(int32_t)));
    if (!Liste_btn || !Nb_item) {
        grx_desalloue_base_items_panels();
        return GRX_ERR_ALLOC_PANEL;
    }
    // Every row is cleared before the first one is allocated, so that a failure halfway can call
    // the release function, which skips the null rows.
    for (int i = 0; i < n; ++i) { Liste_btn[i] = nullptr; Nb_item[i] = 0; }
    for (int i = 0; i < n; ++i) {
        int k = panels ? panels[i].nb_items : 0;
        if (k == 0) continue;
        Liste_btn[i] = reinterpret_cast<BOUTONS_PANEL*>(grx_malloc(unsigned(k) * sizeof(BOUTONS_PANEL)));
        if (!Liste_btn[i]) {
            grx_desalloue_base_items_panels();
            return GRX_ERR_ALLOC_PANEL;
        }
        // The count is set after the allocation has succeeded, which keeps a non-zero count from
        // going with a null row.
        Nb_item[i] = k;
        for (int j = 0; j < k; ++j) Liste_btn[i][j] = BOUTONS_PANEL{0, nullptr, nullptr, nullptr};
    }
    grx_alloue_base_liste_panels();
    return 0;
}

// Frees the records, not the widgets. It also serves the failure paths of the allocation, so it
// accepts tables that are missing or partly filled.
int grx_desalloue_base_items_panels()
{
    if (Liste_btn && Nb_item)
        for (int i = 0; i < Nb_pan; ++i) {
            if (!Liste_btn[i] || Nb_item[i] == 0) continue;
            for (int j = 0; j < Nb_item[i]; ++j) {
                BOUTONS_PANEL& b = Liste_btn[i][j];
                // The arrays are exactly nb_bout long, as grx_memorise_bouton_item reallocates
                // them at each addition, so the count gives the size to free.
                grx_free(reinterpret_cast<char*>(b.tab_bout), b.nb_bout * sizeof(int32_t));
                grx_free(b.valide, b.nb_bout);
            }
            grx_free(reinterpret_cast<char*>(Liste_btn[i]), unsigned(Nb_item[i]) * sizeof(BOUTONS_PANEL));
        }
    grx_free(reinterpret_cast<char*>(Nb_item), unsigned(std::max(Nb_pan, 1)) * sizeof(int32_t));
    grx_free(reinterpret_cast<char*>(Liste_btn), unsigned(std::max(Nb_pan, 1)) * sizeof(BOUTONS_PANEL*));
    // With these null, item_de answers null and calls for an item find nothing.
    Nb_item = nullptr;
    Liste_btn = nullptr;
    grx_desalloue_base_liste_panels();
    return 0;
}

// Appends one button to the item, keeping creation order. Both new arrays are obtained before the
// old ones are touched, so on failure the item keeps its list.
int grx_memorise_bouton_item(int pan, int item, int valid, int nobou)
{
    BOUTONS_PANEL* it = item_de(pan, item);
    if (!it) return GRX_ERR_ALLOC_PANEL;
    // The count is stored in eight bits; one more would wrap to 0.
    if (it->nb_bout == 255) return GRX_ERR_ALLOC_PANEL;
    unsigned n = it->nb_bout;
    int32_t* t = reinterpret_cast<int32_t*>(grx_malloc((n + 1) * sizeof(int32_t)));
    char* v = grx_malloc(n + 1);
    if (!t || !v) {
        grx_free(reinterpret_cast<char*>(t), (n + 1) * sizeof(int32_t));
        grx_free(v, n + 1);
        return GRX_ERR_ALLOC_PANEL;
    }
    if (n) {
        memcpy(t, it->tab_bout, n * sizeof(int32_t));
        memcpy(v, it->valide, n);
    }
    t[n] = nobou;
    v[n] = char(valid);
    grx_free(reinterpret_cast<char*>(it->tab_bout), n * sizeof(int32_t));
    grx_free(it->valide, n);
    it->tab_bout = t;
    it->valide = v;
    it->nb_bout = uint8_t(n + 1);
    return 0;
}

// On entry *n is the number of entries to look at, on return the number of buttons written. Titles
// are skipped: an option menu with a title and three choices gives 3, the choices only.
int recup_boutons_item(int pan, int item, int* n, int* out)
{
    BOUTONS_PANEL* it = item_de(pan, item);
    if (!it) { *n = 0; return 0; }
    if (*n > it->nb_bout) *n = it->nb_bout;
    int k = 0;
    for (int i = 0; i < *n; ++i)
        if (it->valide[i] == 1) out[k++] = it->tab_bout[i];
    *n = std::max(k, 0);
    return 0;
}

// Gives the button numbers back and empties the lists, but keeps the item records, so the panel
// can be built again without a new allocation.
int grx_supprime_items(int pan)
{
    if (!Nb_item || pan < 0 || pan >= Nb_pan) return 0;
    for (int j = 0; j < Nb_item[pan]; ++j) {
        BOUTONS_PANEL& b = Liste_btn[pan][j];
        for (int k = 0; k < b.nb_bout; ++k)
            if (b.tab_bout[k] >= 0) grx_libere_indice_objet_bout(b.tab_bout[k]);
        grx_free(reinterpret_cast<char*>(b.tab_bout), b.nb_bout * sizeof(int32_t));
        grx_free(b.valide, b.nb_bout);
        b.nb_bout = 0;
        b.tab_bout = nullptr;
        b.valide = nullptr;
    }
    return 0;
}

// Dispatches on the item code, whose tens digit gives the family and units digit the variant.
// Position and prebou of the caller's message are modified: prebou returns the field number for
// field items and 0 for the others. A code that no branch handles creates nothing.
int grx_cree_item(GRX_MSG* m)
{
    m->x += 1;
    m->y += 1;
    int cw = grx_recup_lar_carac_alpha(), ch = grx_recup_hau_carac_alpha(), che = grx_recup_hau_exact_carac_alpha();
    int code = m->type, dizaine = code / 10;
    int x = m->x, y = m->y;
    int titre_l = int(strlen(m->titre) + 1) * cw;
    if (code == 20) {
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = 4;
        // The box is two character widths square and centred on the line: with a width of 9 and a
        // height of 20 it starts (20 - 18) / 2 = 1 pixel down.
        b.x = x; b.y = y + (ch - 2 * cw) / 2;
        b.largeur = b.hauteur = 2 * cw;
        b.attrib = attributs_actifs(m);
        b.no_fo = 52000 + m->clef;
        b.fen_mere = m->fen_mere;
        int no = cree(&b, m, 1);
        if (m->ival == 1 && no >= 0) {
            // The on state is shown twice, by the pressed relief and by the black background;
            // grx_modif_item has to undo both.
            grx_enfonce_bouton(no);
            grx_change_couleur_bouton_indice_direct(no, int(grx_noir_systeme()));
        }
        GRX_BOUTON t;
        grx_init_bouton(&t);
        t.type = 16;
        texte_de(&t, m->titre);
        t.x = x + 2 * cw; t.y = y + (ch - che) / 2;
        t.largeur = titre_l; t.hauteur = che;
        t.attrib = 0x11;
        t.fen_mere = m->fen_mere;
        cree(&t, m, 0);
    } else if (code == 21 || code == 23) {
        cree_bstate1(m, code == 23);
    } else if (code == 22) {
        int no = bouton_poussoir(m, 52000 + m->clef);
        if (m->ival == 1 && no >= 0) grx_enfonce_bouton(no);
    } else if (code == 31) {
        cree_istate1(m);
    } else if (code == 32 || code == 33) {
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = 64;
        b.x = x; b.y = y;
        b.largeur = cw * m->largeur; b.hauteur = ch * m->hauteur;
        b.tabi[1] = 0; b.tabi[2] = 100; b.tabi[3] = m->ival;
        b.attrib = code == 32 ? 0x111 : 0x211;
        b.no_fo = 53000 + m->clef;
        b.fen_mere = m->fen_mere;
        cree(&b, m, 1);
    } else if (dizaine == 5 || dizaine == 6) {
        // Codes 50 to 59 send a number built from the panel, codes 60 to 69 the item's key
        // unchanged.
        bouton_poussoir(m, dizaine == 5 ? 51000 + m->nobou : m->clef);
    } else if (dizaine == 7) {
        // Lists are built elsewhere from a message of their own, with sizes already in pixels; the
        // units digit of the code becomes its type. The line count is read from lnstate after
        // checking the key, and is 0 when there is no such entry.
        GRX_MSG l;
        grx_init_message(&l);
        l.clef = m->clef + 55000;
        l.type = code % 10;
        l.ival = 0;
        l.x = x;
        l.y = y;
        l.largeur = cw * (m->largeur + 1);
        l.hauteur = ch * m->hauteur;
        l.nb_cara = lnstate && m->clef >= 0 && m->clef < nbt_lstate ? lnstate[m->clef] : 0;
        l.fen_mere = m->fen_mere;
        l.nobou = m->nobou;
        grx_cree_item_liste(&l);
    } else if (code == 80 || code == 81) {
        // Length in tenths of a character: 250 with a width of 9 gives 225 pixels.
        separateur(m, x, y, (code == 80 ? cw : ch) * m->largeur / 10, code == 80);
    } else if (code == 82) {
        // A frame made of four separators. The title sits across the top edge, raised by half a
        // line, and is left out when it is too long for the frame.
        int W = cw * m->largeur / 10, H = ch * m->hauteur / 10;
        separateur(m, x + 1, y, W - 1, true);
        separateur(m, x + W, y + 1, H - 1, false);
        separateur(m, x, y + 1, H, false);
        separateur(m, x + 1, y + H, W, true);
        if (m->titre[0] && titre_l < W + cw) label(m, m->titre, x + cw, y - ch / 2, titre_l, ch, 0x11);
    } else if (code == 90) {
        label(m, m->titre, x, y, titre_l, ch, 0x11);
    } else if (dizaine == 9) {
        label(m, m->titre, x - titre_l, y, titre_l, ch, 0x11);
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = 16;
        // Placeholder until a text is set. This value label is filed while the title is not, so
        // grx_change_champ_label changes the value and leaves the title.
        texte_de(&b, "-?-");
        b.x = x; b.y = y;
        b.largeur = cw * m->largeur; b.hauteur = ch;
        b.fen_mere = m->fen_mere;
        cree(&b, m, 0);
    } else if (dizaine == 10) {
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = 1024;
        texte_de(&b, m->titre);
        b.x = x; b.y = y;
        b.largeur = cw * m->largeur; b.hauteur = ch * m->hauteur;
        b.coul_fond = 0;
        b.no_fo = 55900 + m->clef;
        b.fen_mere = m->fen_mere;
        cree(&b, m, 1);
    } else if (dizaine == 1 || code == 30 || (code >= 34 && code <= 39) || dizaine == 4) {
        cree_champ(m);
        // Returns at once because cree_champ has put the field number in prebou, which the common
        // ending would reset to 0.
        return 0;
    }
    m->prebou = 0;
    return 0;
}

// Shows a new value in an existing item, then sets its sensitivity. Codes without a branch here,
// such as the 50 and 60 families, change in sensitivity alone. code must be the one the item was
// created with, since it decides how its buttons are used.
int grx_modif_item(int pan, int item, int code, int actif, int ival, double rval, char* cval)
{
    BOUTONS_PANEL* it = item_de(pan, item);
    if (!it || it->nb_bout == 0) return 0;
    int* v = reinterpret_cast<int*>(grx_malloc(NB_PARTIES * sizeof(int)));
    if (!v) return 0;
    int n = NB_PARTIES;
    recup_boutons_item(pan, item, &n, v);
    if (n > 0) {
        // Titles are already filtered out, so V0 is the first button that carries the value, and
        // V1 the second or -1.
        int V0 = v[0], V1 = n > 1 ? v[1] : -1;
        char texte[128];
        int dizaine = code / 10;
        if (dizaine == 1) {
            snprintf(texte, sizeof texte, "%.79s", cval ? cval : "");
            grx_affecte_champ_texte(V0, texte);
        } else if (code == 20) {
            if (ival == 1) {
                grx_enfonce_bouton(V0);
                grx_change_couleur_bouton_indice_direct(V0, int(grx_noir_systeme()));
            } else {
                grx_relache_bouton(V0);
                grx_change_couleur_bouton_indice_direct(V0, grx_recup_couleur_init_fond_bouton());
            }
        } else if (code == 21 || code == 23) {
            if (ival == 1) {
                // The other button is released before the new one is pressed. Value 1 means the
                // first choice and another value the second.
                if (V1 >= 0) grx_relache_bascule(V1);
                grx_enfonce_bascule(V0);
            } else {
                grx_relache_bascule(V0);
                if (V1 >= 0) grx_enfonce_bascule(V1);
            }
        } else if (code == 22) {
            if (ival == 1) grx_enfonce_bouton(V0);
            else grx_relache_bouton(V0);
        } else if (code == 30) {
            texte_entier(texte, ival);
            grx_affecte_champ_texte(V0, texte);
        } else if (code == 31) {
            Widget menu = static_cast<Widget>(it->objet_defaut);
            // Choices count from 1 and the title is not in v, so value 1 is v[0]. A value out of
            // range leaves the menu as it is.
            if (menu && ival >= 1 && ival <= n) {
                Widget w = grx_recup_objet_bout(v[ival - 1]);
                if (w) XtVaSetValues(menu, XmNmenuHistory, w, nullptr);
            }
        } else if (code == 32 || code == 33) {
            if (Widget w = grx_recup_objet_bout(V0)) XtVaSetValues(w, XmNvalue, ival, nullptr);
        } else if (dizaine == 4) {
            texte_reel(texte, rval, code, false);
            grx_affecte_champ_texte(V0, texte);
        }
        // Titles keep their appearance, as they are not in v.
        for (int i = 0; i < n; ++i)
            if (Widget w = grx_recup_objet_bout(v[i])) XtSetSensitive(w, actif ? True : False);
    }
    grx_free(reinterpret_cast<char*>(v), NB_PARTIES * sizeof(int));
    return 0;
}

// Common path of the small functions below. It acts on the first button filed with valide 0, the
// title or value label, and falls back on the first button for items without one, such as push
// buttons.
int grx_change_attribut_item(int quoi, int pan, int item, char* texte, int valeur)
{
    BOUTONS_PANEL* it = item_de(pan, item);
    if (!it || it->nb_bout == 0) return 0;
    int no = it->tab_bout[0];
    for (int i = 0; i < it->nb_bout; ++i)
        if (it->valide[i] == 0) { no = it->tab_bout[i]; break; }
    if (!grx_recup_objet_bout(no)) return 0;
    switch (quoi) {
    case 1: grx_change_icone_bouton(no, texte); break;
    case 2: grx_change_couleur_bouton(no, valeur); break;
    case 3: grx_change_texte(no, texte); break;
    case 4:
        if (valeur == 0) grx_relache_bouton(no);
        else grx_enfonce_bouton(no);
        break;
    }
    return 0;
}

int grx_change_titre_item(int pan, int item, char* text) { return grx_change_attribut_item(3, pan, item, text, -1); }
int grx_change_icone_item(int pan, int item, char* icone) { return grx_change_attribut_item(1, pan, item, icone, -1); }
int grx_change_couleur_item(int pan, int item, int c) { return grx_change_attribut_item(2, pan, item, nullptr, c); }
int grx_change_champ_label(int pan, int item, char* text) { return grx_change_attribut_item(3, pan, item, text, -1); }
// The button is released for 0 and pressed for another value.
int grx_change_etat_fonction(int pan, int item, int etat) { return grx_change_attribut_item(4, pan, item, nullptr, etat); }

// Returns 1 with the geometry, or 0 when a widget it needs is missing. Positions are relative to
// the parent widget, as Xt gives them. An unknown item of another kind gives position -1, size 0
// and still returns 1.
int grx_recup_position_taille_item(int pan, int item, int code, int* x, int* y, int* w, int* h)
{
    BOUTONS_PANEL* it = item_de(pan, item);
    if (code == 21 || code == 23 || code == 31) {
        if (!it || it->nb_bout < 2) return 0;
        // A radio choice lies inside the radio box, which lies inside the Form made for the item;
        // the climb stops at that Form, whose size covers the choices together.
        Widget b = grx_recup_objet_bout(it->tab_bout[1]);
        while (b && !XmIsForm(b)) b = XtParent(b);
        if (!b) return 0;
        Position px = 0, py = 0;
        Dimension dw = 0, dh = 0;
        XtVaGetValues(b, XmNx, &px, XmNy, &py, XmNwidth, &dw, XmNheight, &dh, nullptr);
        *x = px; *y = py; *w = dw; *h = dh;
        return 1;
    }
    *x = *y = -1;
    *w = *h = 0;
    if (!it) return 1;
    for (int i = 0; i < it->nb_bout; ++i) {
        Widget b = grx_recup_objet_bout(it->tab_bout[i]);
        if (!b) return 0;
        Position px = 0, py = 0;
        Dimension dw = 0, dh = 0;
        XtVaGetValues(b, XmNx, &px, XmNy, &py, XmNwidth, &dw, XmNheight, &dh, nullptr);
        // Position and height come from the first button and the widths add up: a title of 63 and
        // a field of 90 give 153.
        if (i == 0) { *x = px; *y = py; *w = dw; *h = dh; }
        else *w += dw;
    }
    return 1;
}

// Replaces the choices of an option menu while keeping its title, menu and pulldown, so the item
// does not move. Kinds other than 3 are ignored.
int grx_change_choix_item(int pan, int item, int kind, int indice, ITEM_PANEL* ip, int n, char** choix)
{
    if (kind != 3) return 0;
    BOUTONS_PANEL* it = item_de(pan, item);
    if (!it || it->nb_bout == 0) return 0;
    // Read before the list is freed, then filed again as entry 0 with valide 0, the layout
    // cree_istate1 sets up.
    int titre = it->tab_bout[0];
    for (int i = 1; i < it->nb_bout; ++i)
        if (it->tab_bout[i] >= 0) grx_detruit_bouton(it->tab_bout[i]);
    grx_free(reinterpret_cast<char*>(it->tab_bout), it->nb_bout * sizeof(int32_t));
    grx_free(it->valide, it->nb_bout);
    it->tab_bout = nullptr;
    it->valide = nullptr;
    it->nb_bout = 0;
    grx_memorise_bouton_item(pan, item, 0, titre);
    Widget menu = static_cast<Widget>(it->objet_defaut);
    if (!menu) return 0;
    Widget pull = nullptr;
    XtVaGetValues(menu, XmNsubMenuId, &pull, nullptr);
    if (!pull) return 0;
    GRX_MSG m;
    grx_init_message(&m);
    // choix_option files its buttons through the message, so panel and item must be set for the
    // new choices to land in this item.
    m.nobou = pan;
    m.prebou = item;
    m.fen_mere = grx_recup_indice_fen(grx_recherche_shell(menu));
    GRX_BOUTON dernier;
    grx_init_bouton(&dernier);
    Widget montre = nullptr;
    // The choice shown is taken from the current state value and counts from 1; if it matches no
    // new choice, the menu history is not set here.
    int courant = istate ? istate[indice] : 0;
    for (int i = 1; i <= n; ++i) {
        Widget w = choix_option(&m, pull, choix[i - 1] ? choix[i - 1] : "", ip ? ip->tx_item : -1, 53000 + indice, i,
                                0x11, &dernier);
        if (i == courant) montre = w;
    }
    if (n && montre) XtVaSetValues(menu, XmNmenuHistory, montre, nullptr);
    return 0;
}

// Leaves room for the one-pixel shift to the right and down that grx_cree_item applies to items.
void grx_demande_taille_optimale_panel(int* w, int* h)
{
    *w += 2;
    *h += 2;
}

// Tells from the widget how the item was built: 2 for a push or drawn button, 1 for a toggle in a
// radio box, 0 for anything else or no widget.
int grx_recup_type_bstate(int nobou)
{
    Widget w = grx_recup_objet_bout(nobou);
    if (!w) return 0;
    if (XmIsPushButton(w) || XmIsDrawnButton(w)) return 2;
    Widget p = XtParent(w);
    return p && XmIsRowColumn(p) ? 1 : 0;
}

// 0 for a text field, 2 for a slider, and 1 otherwise, which covers option menu choices but also a
// number without a widget.
int grx_recup_type_istate(int nobou)
{
    Widget w = grx_recup_objet_bout(nobou);
    if (w && (XmIsTextField(w) || XmIsText(w))) return 0;
    if (w && XmIsScale(w)) return 2;
    return 1;
}
