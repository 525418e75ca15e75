// Buttons of the window layer: the button base, creation of every kind, texts, colours, looks,
// lists and scales, and the callbacks and event handler that fill the event record.
#include "x11_xt.h"

#include <Xm/ArrowB.h>
#include <Xm/DrawingA.h>
#include <Xm/DrawnB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Scale.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Button numbers run from 0 to 999 and index the widget table and the record table alike; the
// image table is asked for the same size. The size is fixed so that a record never moves while a
// widget still holds its address as client data.
const int MAXOBJETBOUTON = 1000;

// A null entry marks a free slot; grx_recup_indice_objet_bout_libre looks for exactly that.
Widget* Tableau_objet_bouton = nullptr;
// Runs parallel to Tableau_objet_bouton. The addresses of its records are given to Xt as client
// data for the callbacks and the event handler, so the array must stay in place as long as the
// buttons exist.
STRUCTURE_BOUTON* structure_bouton = nullptr;
// Nonzero until the first grx_cree_bouton has measured the default colours.
int Premier_bouton = 1;
Pixel Couleur_init_fond_bouton = 0;
Pixel Couleur_init_trace_bouton = 0;
int No_bou_actif = -1;

// A nobou of -1 is what bouton_vivant tests, so a callback that still arrives for a released
// button does nothing. The type and image fields are left as they are.
void remet_libre(int n)
{
    structure_bouton[n].nobou = -1;
    structure_bouton[n].nofen = 1;
    structure_bouton[n].no_fo = -1;
    structure_bouton[n].valeur = 0;
}

STRUCTURE_BOUTON* record_de(XtPointer client) { return static_cast<STRUCTURE_BOUTON*>(client); }

// A callback acts only while its button's slot is in use.
bool bouton_vivant(const STRUCTURE_BOUTON* s) { return s->nobou >= 0 && grx_recup_objet_bout(s->nobou); }

// The caller owns the result and must free it with XmStringFree. The tag "tag1" has to match the
// one given to XmStringGetLtoR where list items are read back, or their text would not be found.
XmString chaine_composee(const char* texte)
{
    return XmStringCreateLtoR(const_cast<char*>(texte), const_cast<char*>("tag1"));
}

// Argument list built up by grx_cree_bouton and completed by cree_widget. set does not check the
// bound, so common and kind resources together must fit in 40; the fullest case, a vertical scale
// with every option, reaches 32. Pointers are stored as given, so what they point to must live
// until the widget is created.
struct Args {
    Arg a[40];
    Cardinal n = 0;
    void set(const char* nom, XtArgVal v) { XtSetArg(a[n], const_cast<char*>(nom), v); ++n; }
};

// Fills the part common to the function, scroll and tab events. There is one global record, so a
// new event overwrites the previous one, and chaine or valeur is left for the caller to set.
void ecrit_exec(const STRUCTURE_BOUTON* s, int type)
{
    GRX_EXEC_FONCTION& e = evt_global.exec_fonction;
    e.type_evenement = type;
    e.nofen = s->nofen;
    e.nobou = s->nobou;
    e.no_fo = s->no_fo;
}

// Cuts the text to fit and ends it with a zero: with taille 8, at most 7 characters are kept. A
// null source gives an empty string.
void copie_texte(char* dst, size_t taille, const char* src)
{
    if (taille == 0) return;
    snprintf(dst, taille, "%s", src ? src : "");
}

// Motif has two unrelated text classes, the one-line field and the full text widget, and each
// needs its own family of calls.
bool est_texte(Widget w) { return XmIsText(w) || XmIsTextField(w); }

// The string is a copy made by the toolkit; the caller must release it with XtFree.
char* lit_texte(Widget w)
{
    return XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
}

void perte_focus(Widget, XtPointer, XtPointer) {}

// Creates a throwaway button that is not managed, just to read the colours the toolkit resolves
// for it, then destroys it. The icon palette is initialised here with the background, before
// grx_cree_bouton installs its first icon.
void premier_bouton(Widget parent)
{
    Widget t = XmCreateDrawnButton(parent, const_cast<char*>("Premier_bouton"), nullptr, 0);
    Pixel fond = 0, trace = 0;
    if (t) XtVaGetValues(t, XtNbackground, &fond, XtNforeground, &trace, nullptr);
    // An application colour of 0 counts as not set; otherwise it replaces the measured background,
    // while the measured foreground is kept.
    if (grx_recup_couleur_application()) fond = static_cast<Pixel>(grx_recup_couleur_application());
    grx_init_palette_icone(static_cast<int>(fond));
    Couleur_init_fond_bouton = fond;
    Couleur_init_trace_bouton = trace;
    if (t) XtDestroyWidget(t);
    Premier_bouton = 0;
}

// Adds the resources of the kind to the common ones and creates the widget, unmanaged. For
// scrolled texts and lists the result is the inner widget, whose parent is the scrolled window,
// hence the XtParent calls in the callers. An unknown kind gives null, which grx_cree_bouton turns
// into -2.
Widget cree_widget(GRX_BOUTON* b, Widget parent, Args& a)
{
    char* nom = b->titre;
    switch (b->type) {
    case 1:
    case 4096:
        a.set(XmNmarginWidth, 2);
        a.set(XmNmarginHeight, 2);
        a.set(XmNhighlightThickness, 0);
        // Kind 4096 gets the push behaviour whatever its attributes; kind 1 loses it when bit
        // 0x1000 is set. The default attrib 8209 is 0x2011, without that bit, so a default button
        // does react to a press.
        if (b->type == 4096 || !(b->attrib & 0x1000)) {
            a.set(XmNpushButtonEnabled, True);
            a.set(XmNshadowType, XmSHADOW_OUT);
        }
        return XmCreateDrawnButton(parent, nom, a.a, a.n);
    case 2:
        a.set(XmNhighlightThickness, 0);
        a.set(XmNselectColor, static_cast<XtArgVal>(grx_noir_systeme()));
        a.set(XmNmarginWidth, 2);
        a.set(XmNmarginHeight, 2);
        a.set(XmNindicatorOn, True);
        return XmCreateToggleButton(parent, nom, a.a, a.n);
    case 4:
        a.set(XmNmarginWidth, 2);
        a.set(XmNmarginHeight, 2);
        a.set(XmNhighlightThickness, 0);
        a.set(XmNshadowType, XmSHADOW_OUT);
        // Bit 0x2000 picks a push button instead of a drawn one. It is part of the default attrib
        // 0x2011, so kind 4 gives a push button unless the caller clears it.
        if (b->attrib & 0x2000) {
            a.set(XmNfillOnArm, False);
            return XmCreatePushButton(parent, nom, a.a, a.n);
        }
        a.set(XmNpushButtonEnabled, True);
        return XmCreateDrawnButton(parent, nom, a.a, a.n);
    case 8:
        a.set(XmNmarginWidth, 2);
        a.set(XmNmarginHeight, 2);
        a.set(XmNhighlightThickness, 0);
        // The first matching bit wins, in the order left, right, down, up: attrib 0x600 gives a
        // left arrow. With none of the four, the toolkit's own direction stays.
        if (b->attrib & 0x400) a.set(XmNarrowDirection, XmARROW_LEFT);
        else if (b->attrib & 0x800) a.set(XmNarrowDirection, XmARROW_RIGHT);
        else if (b->attrib & 0x200) a.set(XmNarrowDirection, XmARROW_DOWN);
        else if (b->attrib & 0x100) a.set(XmNarrowDirection, XmARROW_UP);
        return XmCreateArrowButton(parent, nom, a.a, a.n);
    case 16:
        a.set(XmNmarginWidth, 0);
        a.set(XmNmarginHeight, 0);
        a.set(XmNhighlightThickness, 0);
        a.set(XmNalignment, XmALIGNMENT_BEGINNING);
        return XmCreateLabel(parent, nom, a.a, a.n);
    case 32: {
        a.set(XmNmarginWidth, 2);
        a.set(XmNmarginHeight, 2);
        a.set(XmNhighlightThickness, 0);
        // A negative tabi[0] asks for the column count to be derived from the width: 120 pixels
        // with characters 8 wide gives 15. An unset width of -1 gives 0, which the lower bound
        // below raises to 1, as it does for a tabi[0] of 0.
        int colonnes = b->tabi[0];
        if (colonnes < 0) {
            int l = grx_recup_lar_carac_alpha();
            colonnes = l > 0 ? b->largeur / l : 1;
        }
        a.set(XmNcolumns, static_cast<short>(std::max(colonnes, 1)));
        a.set(XmNvalue, reinterpret_cast<XtArgVal>(b->titre));
        if (b->attrib & 0x200) a.set(XmNeditable, False);
        if (b->attrib & 0x100) {
            a.set(XmNscrollingPolicy, XmAUTOMATIC);
            a.set(XmNscrollBarDisplayPolicy, XmAS_NEEDED);
            return XmCreateScrolledText(parent, nom, a.a, a.n);
        }
        return XmCreateTextField(parent, nom, a.a, a.n);
    }
    case 64: {
        a.set(XmNmarginWidth, 2);
        a.set(XmNmarginHeight, 2);
        a.set(XmNhighlightThickness, 0);
        a.set(XmNminimum, b->tabi[1]);
        a.set(XmNmaximum, b->tabi[2]);
        a.set(XmNscaleHeight, b->hauteur);
        a.set(XmNscaleWidth, b->largeur);
        // The start value is passed on only when strictly between the bounds: with 0 and 100, a
        // value of 40 is set, while 0, 100 or 150 leaves the choice to the toolkit.
        if (b->tabi[1] < b->tabi[3] && b->tabi[3] < b->tabi[2]) a.set(XmNvalue, b->tabi[3]);
        // The argument list holds just a pointer to the title, so it must outlive this block and
        // last through XmCreateScale. It is kept here and freed when the next titled scale is
        // made.
        static XmString titre = nullptr;
        if (b->attrib & 0x400) {
            if (titre) XmStringFree(titre);
            titre = chaine_composee(b->titre);
            a.set(XmNshowValue, True);
            a.set(XmNtitleString, reinterpret_cast<XtArgVal>(titre));
        }
        if (b->attrib & 0x200) {
            a.set(XmNorientation, XmHORIZONTAL);
        } else {
            // On a vertical scale the maximum is put at the bottom, so values grow downwards.
            a.set(XmNorientation, XmVERTICAL);
            a.set(XmNprocessingDirection, XmMAX_ON_BOTTOM);
        }
        return XmCreateScale(parent, nom, a.a, a.n);
    }
    case 128:
        a.set(XmNmarginWidth, 2);
        a.set(XmNmarginHeight, 2);
        a.set(XmNhighlightThickness, 0);
        // Keeps the list at its given size when longer items are added.
        a.set(XmNlistSizePolicy, XmCONSTANT);
        if (b->attrib & 0x100) {
            a.set(XmNscrollingPolicy, XmAPPLICATION_DEFINED);
            a.set(XmNscrollBarDisplayPolicy, XmSTATIC);
            a.set(XmNvisualPolicy, XmCONSTANT);
        }
        return XmCreateScrolledList(parent, nom, a.a, a.n);
    case 256: {
        // Left, right, top and bottom positions for three places side by side, in hundredths of a
        // form with the default fraction base. A tabi[1] of 2 takes the middle one: 36 to 62
        // across and 92 to 99 down. Any other value than 1 to 3 attaches nothing.
        static const int positions[3][4] = {{5, 31, 92, 99}, {36, 62, 92, 99}, {68, 94, 92, 99}};
        if (b->tabi[1] >= 1 && b->tabi[1] <= 3) {
            const int* p = positions[b->tabi[1] - 1];
            a.set(XmNleftAttachment, XmATTACH_POSITION);
            a.set(XmNleftPosition, p[0]);
            a.set(XmNrightAttachment, XmATTACH_POSITION);
            a.set(XmNrightPosition, p[1]);
            a.set(XmNtopAttachment, XmATTACH_POSITION);
            a.set(XmNtopPosition, p[2]);
            a.set(XmNbottomAttachment, XmATTACH_POSITION);
            a.set(XmNbottomPosition, p[3]);
        }
        return XmCreatePushButton(parent, nom, a.a, a.n);
    }
    case 512:
        a.set(XmNmarginWidth, 2);
        a.set(XmNmarginHeight, 2);
        a.set(XmNhighlightThickness, 0);
        return XmCreatePushButton(parent, nom, a.a, a.n);
    case 768:
        a.set(XmNorientation, (b->attrib & 0x200) ? XmHORIZONTAL : XmVERTICAL);
        return XmCreateSeparator(parent, nom, a.a, a.n);
    case 1024:
        a.set(XmNmarginWidth, 2);
        a.set(XmNmarginHeight, 2);
        a.set(XmNhighlightThickness, 0);
        return XmCreateDrawingArea(parent, nom, a.a, a.n);
    default:
        return nullptr;
    }
}

// Null means that no activation callback is added. Lists are among these kinds because
// grx_cree_bouton gives them two callbacks of their own.
const char* callback_activation(int type)
{
    switch (type) {
    case 1: case 4: case 8: case 32: case 256: case 512: case 4096: return XmNactivateCallback;
    case 2: case 64: return XmNvalueChangedCallback;
    default: return nullptr;
    }
}

// With type_aussi false the widget keeps its label type, so one that shows text goes on showing
// text.
void pose_pixmap(Widget w, Pixmap p, bool type_aussi)
{
    if (type_aussi) XtVaSetValues(w, XmNlabelType, XmPIXMAP, XmNlabelPixmap, p, nullptr);
    else XtVaSetValues(w, XmNlabelPixmap, p, nullptr);
}

}  // namespace

// ---- Base and registry.
int grx_alloue_base_boutons()
{
    unsigned n = MAXOBJETBOUTON;
    Tableau_objet_bouton = reinterpret_cast<Widget*>(grx_malloc(n * sizeof(Widget)));
    structure_bouton = reinterpret_cast<STRUCTURE_BOUTON*>(grx_malloc(n * sizeof(STRUCTURE_BOUTON)));
    // The image table is requested only once both arrays exist, so on this path there is no image
    // table to give back. All three succeed, or the base is left null and 13 is returned.
    if (!Tableau_objet_bouton || !structure_bouton || grx_alloue_tab_image_boutons(MAXOBJETBOUTON) != 0) {
        grx_free(reinterpret_cast<char*>(Tableau_objet_bouton), n * sizeof(Widget));
        grx_free(reinterpret_cast<char*>(structure_bouton), n * sizeof(STRUCTURE_BOUTON));
        Tableau_objet_bouton = nullptr;
        structure_bouton = nullptr;
        return 13;
    }
    for (int i = 0; i < MAXOBJETBOUTON; ++i) {
        Tableau_objet_bouton[i] = nullptr;
        structure_bouton[i] = STRUCTURE_BOUTON{-1, 1, -1, 0, 0, 0};
    }
    return 0;
}

// Does not destroy the widgets. Their callbacks read the records freed here, so the buttons must
// be gone first. With the tables null, later lookups answer null or -1.
int grx_desalloue_base_boutons()
{
    unsigned n = MAXOBJETBOUTON;
    grx_free(reinterpret_cast<char*>(Tableau_objet_bouton), n * sizeof(Widget));
    grx_free(reinterpret_cast<char*>(structure_bouton), n * sizeof(STRUCTURE_BOUTON));
    grx_desalloue_tab_image_boutons();
    Tableau_objet_bouton = nullptr;
    structure_bouton = nullptr;
    return 0;
}

// The common gate of the button functions: a number out of range, a free slot and a missing base
// all give null, and callers take null as nothing to do.
Widget grx_recup_objet_bout(int n)
{
    return (Tableau_objet_bouton && n >= 0 && n < MAXOBJETBOUTON) ? Tableau_objet_bouton[n] : nullptr;
}

// Searches the slots one by one, so the cost grows with the position of the button; -1 means
// unknown.
int grx_recup_indice_bout(Widget w)
{
    if (!w || !Tableau_objet_bouton) return -1;
    for (int i = 0; i < MAXOBJETBOUTON; ++i)
        if (Tableau_objet_bouton[i] == w) return i;
    return -1;
}

namespace {

// A button's widget destroyed with its parent leaves its slot: nothing destroys it a second time.
void oublie_objet_bout(Widget w, XtPointer client, XtPointer)
{
    // The slot number travels inside the client pointer itself. The comparison with w matters
    // because a slot can be released and given to a new button before the old widget is really
    // destroyed; without it, the new button would be wiped out. The record is not reset here,
    // which is why bouton_vivant looks at the table as well.
    const int n = static_cast<int>(reinterpret_cast<intptr_t>(client));
    if (Tableau_objet_bouton && n >= 0 && n < MAXOBJETBOUTON && Tableau_objet_bouton[n] == w)
        Tableau_objet_bouton[n] = nullptr;
}

// Does not check n; its callers do. The destroy callback ties the slot to the widget's life, so a
// button that goes away with its window frees its place.
void enregistre_objet_bout(int n, Widget w)
{
    Tableau_objet_bouton[n] = w;
    if (w)
        XtAddCallback(w, XtNdestroyCallback, oublie_objet_bout, reinterpret_cast<XtPointer>(static_cast<intptr_t>(n)));
}

}  // namespace

// Fills the widget table only. The record is set separately, through grx_affecte_structure_bouton.
int grx_affecte_objet_bout(int n, Widget w)
{
    if (!Tableau_objet_bouton || n < 0 || n >= MAXOBJETBOUTON) return 0;
    enregistre_objet_bout(n, w);
    return 1;
}

// Returns the lowest free number, so the number of a destroyed button is soon reused and must not
// be kept by its user.
int grx_recup_indice_objet_bout_libre()
{
    for (int i = 0; Tableau_objet_bouton && i < MAXOBJETBOUTON; ++i)
        if (!Tableau_objet_bouton[i]) return i;
    grx_affiche_chaine(const_cast<char*>("Depassement de taille de la base des boutons\n"));
    return -1;
}

// Does not check n, and leaves image and type unchanged. The base must exist and n must be in
// range.
void grx_affecte_structure_bouton(int n, int no_fo, int valeur, int nofen)
{
    structure_bouton[n].nobou = n;
    structure_bouton[n].no_fo = no_fo;
    structure_bouton[n].valeur = valeur;
    structure_bouton[n].nofen = nofen;
}

// Hands out the record itself, not a copy: changes through the pointer take effect at once, and it
// is valid until the base is freed.
void grx_recup_structure_bouton(int n, STRUCTURE_BOUTON** p) { *p = &structure_bouton[n]; }

// Releases the bitmap, then the slot and the record, but not the widget: whoever needs it, like
// grx_detruit_bouton, must fetch it beforehand. Returns 0 for a bad number.
int grx_libere_indice_objet_bout(int n)
{
    if (!Tableau_objet_bouton || n < 0 || n >= MAXOBJETBOUTON) return 0;
    grx_desinstalle_bitmap(n);
    Tableau_objet_bouton[n] = nullptr;
    remet_libre(n);
    return 1;
}

// ---- Creation and destruction.
void grx_init_bouton(GRX_BOUTON* b)
{
    // In this structure -1 stands for not set: grx_cree_bouton then leaves out the matching
    // position, size or colour and the toolkit or application default applies.
    b->nobou = -1;
    b->x = b->y = b->largeur = b->hauteur = -1;
    b->type = 1;
    // 8209 is 0x2011: bit 0x1 maps the button, bit 0x10 makes it sensitive, and bit 0x2000 selects
    // the push button form of kind 4.
    b->attrib = 8209;
    b->coul_fond = b->coul_trace = -1;
    b->fen_mere = -1;
    for (int& t : b->tabi) t = 0;
    b->no_fo = -1;
    b->titre[0] = b->icone[0] = b->icone2[0] = 0;
    b->attache = 0;
    b->ref_fen_mere = nullptr;
}

// Returns 0 on success, with the number in b->nobou, -1 without a usable parent or base, -2 if no
// widget was made and -3 if the base is full.
int grx_cree_bouton(GRX_BOUTON* b)
{
    // 1. Parent.
    Widget parent = nullptr;
    // Stays -1 when the parent is given directly as a widget, and the events of that button then
    // carry -1 as their window.
    int nofen = -1;
    if (b->ref_fen_mere) {
        parent = static_cast<Widget>(b->ref_fen_mere);
    } else {
        if (b->fen_mere == -1) return -1;
        parent = grx_recup_objet_fen(b->fen_mere);
        nofen = b->fen_mere;
    }
    if (!parent || !Tableau_objet_bouton) return -1;
    // 2. The default colours of buttons, measured once.
    if (Premier_bouton) premier_bouton(parent);
    // 3. Common resources.
    Args a;
    if (b->x != -1) a.set(XtNx, b->x);
    if (b->y != -1) a.set(XtNy, b->y);
    XmString label = nullptr;
    // Action buttons (256) and separators (768) get no compound label; their title serves just as
    // the widget name.
    if (b->type != 256 && b->type != 768) {
        label = chaine_composee(b->titre);
        a.set(XmNlabelString, reinterpret_cast<XtArgVal>(label));
        a.set(XmNfillOnArm, True);
        a.set(XmNfontList, reinterpret_cast<XtArgVal>(fontlist));
        // Keeps the button at its size when its text or icon changes later.
        a.set(XmNrecomputeSize, False);
    }
    // Colormap, depth and visual are given together because X refuses a window whose depth and
    // visual do not match.
    a.set(XtNcolormap, static_cast<XtArgVal>(x11_cmap));
    a.set(XtNdepth, grx_recup_profondeur_ecran());
    a.set(XtNvisual, reinterpret_cast<XtArgVal>(x11_vis));
    if (b->coul_trace != -1) a.set(XtNforeground, grx_recup_couleur(b->coul_trace));
    // Kind 4096 does not take its colour here, as it is coloured after registration, when it has a
    // number for grx_change_couleur_bouton.
    if (b->coul_fond == -1 || b->type == 4096) {
        if (grx_recup_couleur_application()) a.set(XtNbackground, grx_recup_couleur_application());
    } else {
        // The armed colour equals the background, so the button does not change colour while
        // pressed.
        a.set(XmNarmColor, grx_recup_couleur(b->coul_fond));
        a.set(XtNbackground, grx_recup_couleur(b->coul_fond));
    }
    // A scale with a title needs room beyond its bar, whose size is already set by XmNscaleWidth
    // and XmNscaleHeight, so no overall size is forced on it.
    if (!(b->type == 64 && (b->attrib & 0x400))) {
        if (b->hauteur != -1) a.set(XtNheight, b->hauteur);
        if (b->largeur != -1) a.set(XtNwidth, b->largeur);
    }
    // Bit i of attache selects row i, and tabi[i] is its offset. An attache of 10, bits 1 and 3,
    // ties the top with offset tabi[1] and the left with tabi[3]. The same tabi entries also hold
    // the columns of a text, the place of an action button and the bounds of a scale, so the two
    // uses have to agree.
    const char* cotes[4][2] = {{XmNbottomAttachment, XmNbottomOffset}, {XmNtopAttachment, XmNtopOffset},
                               {XmNrightAttachment, XmNrightOffset}, {XmNleftAttachment, XmNleftOffset}};
    for (int i = 0; i < 4; ++i)
        if (b->attache & (1 << i)) {
            a.set(cotes[i][0], XmATTACH_FORM);
            a.set(cotes[i][1], b->tabi[i]);
        }
    // 4. The kind's widget.
    if (b->type == 256) {
        // An action button is placed three levels above the given window, so its positions refer
        // to that ancestor.
        parent = grx_recup_parent(grx_recup_parent(grx_recup_parent(parent)));
        if (!parent) { if (label) XmStringFree(label); return -1; }
    }
    Widget w = cree_widget(b, parent, a);
    // Must come after the creation, since the argument list holds only a pointer to the label; the
    // widget keeps its own copy.
    if (label) XmStringFree(label);
    if (!w) return -2;
    // 5. Registration.
    int n = grx_recup_indice_objet_bout_libre();
    // Without a slot there is no record to serve the callbacks, so the widget is destroyed before
    // anything is attached to it.
    if (n < 0) {
        XtDestroyWidget(b->type == 32 && (b->attrib & 0x100) ? XtParent(w) : w);
        b->nobou = -1;
        return -3;
    }
    enregistre_objet_bout(n, w);
    STRUCTURE_BOUTON& s = structure_bouton[n];
    // The record is complete before its address is given to any callback. tabi[4] becomes the
    // value reported when the button is pressed, and image stays 0 until an icon is installed.
    s = STRUCTURE_BOUTON{n, nofen, b->no_fo, b->tabi[4], 0, b->type};
    b->nobou = n;
    // 6. Callbacks.
    XtPointer client = &s;
    // Single and double clicks go to the same function, which tells them apart by the callback's
    // reason.
    if (b->type == 128) {
        XtAddCallback(w, XmNbrowseSelectionCallback, grx_element_liste_clique, client);
        XtAddCallback(w, XmNdefaultActionCallback, grx_element_liste_clique, client);
    }
    // A scale reports twice over: scroll events while it is dragged, and a function event from the
    // value-changed callback once the value is set.
    if (b->type == 64) XtAddCallback(w, XmNdragCallback, grx_echelle_bouge, client);
    if (b->type == 32) XtAddCallback(w, XmNlosingFocusCallback, perte_focus, client);
    if (b->type == 4096) {
        // Writes the colour back into the caller's structure, so a 4096 button left at -1 comes
        // back with 0.
        if (b->coul_fond == -1) b->coul_fond = 0;
        grx_change_couleur_bouton(n, b->coul_fond);
    }
    if (const char* cb = callback_activation(b->type)) XtAddCallback(w, cb, grx_bouton_est_enfonce, client);
    // 7. Event handler.
    EventMask m32 = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask |
                    LeaveWindowMask | PointerMotionMask | Button1MotionMask | Button2MotionMask |
                    Button3MotionMask | ButtonMotionMask;
    // Texts receive everything, including key releases, which the handler uses to select the field
    // reached by a tab. Drawing areas get presses, releases and exposures, without motion or keys.
    // The others lose key releases and gain OwnerGrabButtonMask, so that during a press events
    // still go to the application's other windows.
    EventMask masque = b->type == 32 ? m32
                     : b->type == 1024 ? (ButtonPressMask | ButtonReleaseMask | ExposureMask)
                     : ((m32 & ~KeyReleaseMask) | OwnerGrabButtonMask);
    XtAddEventHandler(w, masque, False, grx_gere_evenements_bouton, client);
    // 8. Mapping and management.
    if (!(b->attrib & 0x1)) XtVaSetValues(w, XtNmappedWhenManaged, False, nullptr);
    // Comes after XtNmappedWhenManaged is set, so a button created hidden does not appear for a
    // moment. It still takes its place in the layout and can be shown with grx_affiche_bouton.
    XtManageChild(w);
    if (b->type == 32 && (b->attrib & 0x100)) XtManageChild(XtParent(w));
    if (b->type == 128) XtManageChild(XtParent(w));
    // 9, 10, 11.
    if (grx_installe_bitmap(b->icone, n) && s.image)
        pose_pixmap(w, s.image, true);
    if (!(b->attrib & 0x10)) XtSetSensitive(w, False);
    if (b->type == 1024) {
        // A widget has no window before it is realized; backing store is then left unset, but the
        // bitmap below is created all the same and repaints the area on exposure.
        if (XtWindow(w)) {
            XSetWindowAttributes at;
            at.backing_store = WhenMapped;
            XChangeWindowAttributes(x11_disp, XtWindow(w), CWBackingStore, &at);
        }
        int noir = static_cast<int>(grx_noir_systeme());
        grx_cree_bitmap_backingstore_bouton(n, b->largeur, b->hauteur, noir, noir);
    }
    return 0;
}

// Makes labels and separators that are not registered: they get no number and no callbacks, cannot
// be changed through this layer and go away with their parent. Any other type creates nothing and
// still returns 0.
int grx_cree_gadget(GRX_BOUTON* b)
{
    Widget parent = grx_recup_objet_fen(b->fen_mere);
    if (!parent) return -1;
    Args a;
    a.set(XmNfontList, reinterpret_cast<XtArgVal>(fontlist));
    if (b->x != -1) a.set(XtNx, b->x);
    if (b->y != -1) a.set(XtNy, b->y);
    if (b->hauteur != -1) a.set(XtNheight, b->hauteur);
    if (b->largeur != -1) a.set(XtNwidth, b->largeur);
    if (b->coul_trace != -1) a.set(XtNforeground, grx_recup_couleur(b->coul_trace));
    if (b->coul_fond == -1) {
        if (grx_recup_couleur_application()) a.set(XtNbackground, grx_recup_couleur_application());
    } else {
        a.set(XtNbackground, grx_recup_couleur(b->coul_fond));
    }
    Widget w = nullptr;
    if (b->type == 768) {
        a.set(XmNorientation, (b->attrib & 0x200) ? XmHORIZONTAL : XmVERTICAL);
        w = XmCreateSeparator(parent, const_cast<char*>("Gadget_Separateur"), a.a, a.n);
    } else if (b->type == 16) {
        XmString label = chaine_composee(b->titre);
        a.set(XmNlabelString, reinterpret_cast<XtArgVal>(label));
        a.set(XmNalignment, XmALIGNMENT_BEGINNING);
        // With -1 instead of a button number there is no record to hold the image, so the pixmap
        // is picked up from this global, reset first to drop the one of an earlier call.
        Mypixmap = XmUNSPECIFIED_PIXMAP;
        if (grx_installe_bitmap(b->icone, -1) == 1) {
            a.set(XmNlabelType, XmPIXMAP);
            a.set(XmNlabelPixmap, static_cast<XtArgVal>(Mypixmap));
        }
        w = XmCreateLabel(parent, b->titre, a.a, a.n);
        XmStringFree(label);
    }
    if (w) XtManageChild(w);
    return 0;
}

void grx_detruit_bouton(int n)
{
    Widget w = grx_recup_objet_bout(n);
    if (!w) return;
    int type = structure_bouton[n].type;
    // The slot is released before the widget is destroyed, so callbacks that run during the
    // destruction find a dead button, and the destroy callback leaves the slot alone.
    grx_libere_indice_objet_bout(n);
    // Scrolled texts and lists sit in a scrolled window of their own.
    Widget parent = XtParent(w);
    bool enveloppe = (type == 128 || type == 32) && parent && XmIsScrolledWindow(parent);
    XtDestroyWidget(enveloppe ? parent : w);
}

// ---- Showing, texts and colours.
void grx_affiche_bouton(int n)
{
    Widget w = grx_recup_objet_bout(n);
    // Acts on the X window directly and leaves the layout untouched. A button that is not realized
    // yet has no window and is skipped.
    if (w && XtWindow(w)) XMapWindow(x11_disp, XtWindow(w));
}

void grx_cache_bouton(int n)
{
    Widget w = grx_recup_objet_bout(n);
    if (w && XtWindow(w)) XUnmapWindow(x11_disp, XtWindow(w));
}

void grx_efface_bouton(int n) { grx_cache_bouton(n); }

// Unknown numbers are skipped. The rest are managed in one call, which lets the parent lay them
// out once; Xt requires that they all share that parent.
void grx_affiche_boutons(int* tab, int count)
{
    if (count <= 0) return;
    std::vector<Widget> liste;
    for (int i = 0; i < count; ++i)
        if (Widget w = grx_recup_objet_bout(tab[i])) liste.push_back(w);
    if (!liste.empty()) XtManageChildren(liste.data(), static_cast<Cardinal>(liste.size()));
}

void grx_change_texte(int n, char* texte)
{
    Widget w = grx_recup_objet_bout(n);
    if (!w) return;
    // Text widgets get the new content with the cursor placed after it; every other kind gets a
    // new label.
    if (est_texte(w)) {
        if (XmIsTextField(w)) {
            XmTextFieldSetString(w, texte);
            XmTextFieldSetInsertionPosition(w, static_cast<XmTextPosition>(strlen(texte)));
        } else {
            XmTextSetString(w, texte);
            XtVaSetValues(w, XmNcursorPosition, static_cast<XmTextPosition>(strlen(texte)), nullptr);
        }
        return;
    }
    XmString s = chaine_composee(texte);
    XtVaSetValues(w, XmNlabelString, s, nullptr);
    XmStringFree(s);
}

int grx_affecte_champ_bouton(int n, char* texte)
{
    Widget w = grx_recup_objet_bout(n);
    if (!w) return 0;
    // Unlike chaine_composee, XmStringCreate does not turn line breaks into separate lines, so
    // this label stays in one piece.
    XmString s = XmStringCreate(texte, const_cast<char*>("tag1"));
    XtVaSetValues(w, XmNlabelString, s, nullptr);
    XmStringFree(s);
    return 0;
}

// Ignores buttons that are not texts and, unlike grx_change_texte, does not place the cursor.
int grx_affecte_champ_texte(int n, char* texte)
{
    Widget w = grx_recup_objet_bout(n);
    if (!w || !est_texte(w)) return 0;
    if (XmIsTextField(w)) XmTextFieldSetString(w, texte);
    else XmTextSetString(w, texte);
    return 0;
}

void grx_ajoute_texte(int n, char* texte)
{
    Widget w = grx_recup_objet_bout(n);
    if (!w || !est_texte(w)) return;
    // The text goes in at the cursor, not necessarily at the end. With the cursor at 3, inserting
    // "ab" moves it to 5, and the view scrolls to show that position, so successive calls follow
    // one another.
    XmTextPosition fin;
    if (XmIsTextField(w)) {
        XmTextPosition p = XmTextFieldGetInsertionPosition(w);
        XmTextFieldInsert(w, p, texte);
        fin = p + static_cast<XmTextPosition>(strlen(texte));
        XmTextFieldShowPosition(w, fin);
        XmTextFieldSetInsertionPosition(w, fin);
    } else {
        XmTextPosition p = XmTextGetInsertionPosition(w);
        XmTextInsert(w, p, texte);
        fin = p + static_cast<XmTextPosition>(strlen(texte));
        XmTextShowPosition(w, fin);
        XmTextSetInsertionPosition(w, fin);
    }
}

void grx_recup_texte_bouton(int n, char* buf, int taille)
{
    Widget w = grx_recup_objet_bout(n);
    // Reads one-line fields only. For a scrolled text or any other kind, buf is left untouched, so
    // the caller should set it beforehand.
    if (!w || !XmIsTextField(w) || taille <= 0) return;
    char* t = XmTextFieldGetString(w);
    copie_texte(buf, static_cast<size_t>(taille), t);
    XtFree(t);
}

// Changes the armed colour along with the background, as at creation; otherwise a press would show
// the old colour.
void grx_change_couleur_bouton(int n, int c)
{
    if (Widget w = grx_recup_objet_bout(n))
        XtVaSetValues(w, XtNbackground, static_cast<Pixel>(grx_recup_couleur(c)),
                      XmNarmColor, static_cast<Pixel>(grx_recup_couleur(c)), nullptr);
}

void grx_change_couleur_trace_bouton(int n, int c)
{
    if (Widget w = grx_recup_objet_bout(n)) XtVaSetValues(w, XtNforeground, static_cast<Pixel>(grx_recup_couleur(c)), nullptr);
}

// Takes a pixel that is already resolved, not a colour number, and leaves the armed colour alone.
void grx_change_couleur_bouton_indice_direct(int n, int pixel)
{
    if (Widget w = grx_recup_objet_bout(n)) XtVaSetValues(w, XtNbackground, static_cast<Pixel>(pixel), nullptr);
}

void grx_change_couleur_trace_bouton_indice_direct(int n, int pixel)
{
    if (Widget w = grx_recup_objet_bout(n)) XtVaSetValues(w, XtNforeground, static_cast<Pixel>(pixel), nullptr);
}

// Changes the trace colour to the pixel the caller supplies; the colours measured at the start are
// not consulted.
void grx_remet_couleur_initiale_bouton(int n, int pixel) { grx_change_couleur_trace_bouton_indice_direct(n, pixel); }

// Returns a pixel, suited to the indice_direct functions and not to grx_change_couleur_bouton. The
// 0 given for an unknown button can also be a real pixel.
int grx_recup_couleur_bouton(int n)
{
    Pixel p = 0;
    if (Widget w = grx_recup_objet_bout(n)) XtVaGetValues(w, XtNbackground, &p, nullptr);
    return static_cast<int>(p);
}

int grx_recup_couleur_trace_bouton(int n)
{
    Pixel p = 0;
    if (Widget w = grx_recup_objet_bout(n)) XtVaGetValues(w, XtNforeground, &p, nullptr);
    return static_cast<int>(p);
}

// Holds 0 until the first button has been created.
int grx_recup_couleur_init_fond_bouton() { return static_cast<int>(Couleur_init_fond_bouton); }
int grx_recup_couleur_init_trace_bouton() { return static_cast<int>(Couleur_init_trace_bouton); }

// ---- Geometry, looks and state.
void grx_change_taille_bouton(int n, int w, int h)
{
    if (Widget b = grx_recup_objet_bout(n))
        XtVaSetValues(b, XtNwidth, static_cast<Dimension>(w), XtNheight, static_cast<Dimension>(h), nullptr);
}

void grx_recup_taille_bouton(int n, int* w, int* h)
{
    Widget b = grx_recup_objet_bout(n);
    if (!b) return;
    // XtVaGetValues writes a value of the resource's own type, so the sizes go through Dimension
    // variables; passing the int pointers would fill just part of each. For an unknown button, w
    // and h are not written.
    Dimension dw = 0, dh = 0;
    XtVaGetValues(b, XtNwidth, &dw, XtNheight, &dh, nullptr);
    *w = dw;
    *h = dh;
}

void grx_change_position_bouton(int n, int x, int y)
{
    if (Widget b = grx_recup_objet_bout(n))
        XtVaSetValues(b, XtNx, static_cast<Position>(x), XtNy, static_cast<Position>(y), nullptr);
}

void grx_recup_position_bouton(int n, int* x, int* y)
{
    Widget b = grx_recup_objet_bout(n);
    if (!b) return;
    Position px = 0, py = 0;
    XtVaGetValues(b, XtNx, &px, XtNy, &py, nullptr);
    *x = px;
    *y = py;
}

namespace {

// The push behaviour is switched off so that the widget does not redraw its shadow on a press; the
// look then stays until the next call.
void pose_ombre(int n, unsigned char ombre)
{
    if (Widget b = grx_recup_objet_bout(n))
        XtVaSetValues(b, XmNpushButtonEnabled, False, XmNshadowType, ombre, nullptr);
}

}  // namespace

void grx_enfonce_bouton(int n) { pose_ombre(n, XmSHADOW_IN); }
void grx_relache_bouton(int n) { pose_ombre(n, XmSHADOW_OUT); }
void grx_souligne_bouton(int n) { pose_ombre(n, XmSHADOW_ETCHED_IN); }
// Gives the same look as grx_souligne_bouton.
void grx_relache_bouton_ras(int n) { pose_ombre(n, XmSHADOW_ETCHED_IN); }

int grx_bouton_est_il_enfonce(int n)
{
    Widget b = grx_recup_objet_bout(n);
    if (!b) return 0;
    // One byte wide like the resource, and 0 beforehand, so a widget without a shadow type counts
    // as not pressed.
    unsigned char ombre = 0;
    XtVaGetValues(b, XmNshadowType, &ombre, nullptr);
    return ombre == XmSHADOW_IN ? 1 : 0;
}

int grx_desactive_bouton(int n, int flag)
{
    // A nonzero flag disables the button, zero enables it again.
    if (Widget b = grx_recup_objet_bout(n)) XtSetSensitive(b, flag ? False : True);
    return 0;
}

void grx_force_focus_sur_bouton(int n)
{
    if (Widget b = grx_recup_objet_bout(n)) XmProcessTraversal(b, XmTRAVERSE_CURRENT);
}

void grx_selectionne_champ(int n)
{
    Widget b = grx_recup_objet_bout(n);
    if (b && XmIsTextField(b))
        XmTextFieldSetSelection(b, 0, XmTextFieldGetLastPosition(b), CurrentTime);
}

void grx_selectionne_champ_focus(int n)
{
    Widget b = grx_recup_objet_bout(n);
    if (!b) return;
    // Button n serves to find the window; the field selected is the one with the keyboard focus
    // there, which may be another than n.
    Widget f = XmGetFocusWidget(b);
    if (f && XmIsTextField(f))
        XmTextFieldSetSelection(f, 0, XmTextFieldGetLastPosition(f), CurrentTime);
}

// Adds one character of margin: 10 characters of 8 pixels give 88.
int grx_calc_larg_saisie(int nbcar) { return grx_recup_lar_carac_alpha() * (nbcar + 1); }

int grx_flush_dessin_bouton(int)
{
    grx_flush_tous_evenements();
    return 0;
}

void grx_affecte_nobou_actif(int n) { No_bou_actif = n; }
int grx_recup_nobou_actif() { return No_bou_actif; }

// ---- Lists and scales.
void grx_ajoute_element_dans_liste(int n, char* texte)
{
    Widget b = grx_recup_objet_bout(n);
    if (!b || !texte[0]) return;
    XmString s = chaine_composee(texte);
    // Position 1 is the top of the list, so the newest item comes first: adding "a" then "b" shows
    // b, a. The list copies the string, hence the free that follows.
    XmListAddItemUnselected(b, s, 1);
    XmStringFree(s);
}

// Returns -1 for an unknown button, which keeps it distinct from an empty list.
int grx_recup_nombre_elements_dans_list(int n)
{
    Widget b = grx_recup_objet_bout(n);
    if (!b) return -1;
    int nb = 0;
    XtVaGetValues(b, XmNitemCount, &nb, nullptr);
    return nb;
}

int grx_recup_element_dans_liste(int n, int pos, char* buf, int taille)
{
    Widget b = grx_recup_objet_bout(n);
    if (!b) return -1;
    int nb = 0;
    XmStringTable elements = nullptr;
    XtVaGetValues(b, XmNitemCount, &nb, XmNitems, &elements, nullptr);
    // Positions count from 1, as in Motif, so item 1 is elements[0]. The table belongs to the list
    // and must not be freed. A position outside the list gives 0, an unknown button -1, and a
    // copied text 1.
    if (pos < 1 || pos > nb || !elements) return 0;
    char* texte = nullptr;
    if (!XmStringGetLtoR(elements[pos - 1], const_cast<char*>("tag1"), &texte) || !texte) return 0;
    copie_texte(buf, static_cast<size_t>(taille), texte);
    XtFree(texte);
    return 1;
}

int grx_change_valeur_echelle(int n, int v)
{
    // Setting the value this way does not call the scale's callbacks, so no event is recorded.
    if (Widget b = grx_recup_objet_bout(n)) XmScaleSetValue(b, v);
    return 0;
}

int grx_change_bornes_echelle(int n, int mini, int maxi)
{
    if (Widget b = grx_recup_objet_bout(n)) XtVaSetValues(b, XmNminimum, mini, XmNmaximum, maxi, nullptr);
    return 0;
}

// ---- Icons.
int grx_change_icone_bouton(int n, char* icone)
{
    Widget b = grx_recup_objet_bout(n);
    if (!b) return 0;
    grx_desinstalle_bitmap(n);
    grx_installe_bitmap(icone, n);
    // Without an icon the widget lets go of the freed pixmap and shows none.
    pose_pixmap(b, structure_bouton[n].image ? structure_bouton[n].image : XmUNSPECIFIED_PIXMAP, true);
    // The new pixmap may take the freed one's id, which the widget takes for no change.
    if (XtIsWidget(b) && XtIsRealized(b)) XClearArea(XtDisplay(b), XtWindow(b), 0, 0, 0, 0, True);
    return 0;
}

int grx_change_couleur_fond_icone_bouton(int n, char* icone, int c)
{
    Widget b = grx_recup_objet_bout(n);
    if (!b) return 0;
    // The colour is swapped around the installation alone, so just this icon is built with it, and
    // the palette is restored below. A c of -1 leaves the palette as it is.
    if (c != -1) grx_change_couleur_8_icone(c);
    grx_desinstalle_bitmap(n);
    grx_installe_bitmap(icone, n);
    if (structure_bouton[n].image) pose_pixmap(b, structure_bouton[n].image, false);
    if (c != -1) grx_restore_couleur_8_icone();
    return 0;
}

// Both buttons then show one pixmap. The target's record is not updated, so the pixmap still
// belongs to the source and must not be released while the target shows it.
void grx_affecte_icone_bouton1_bouton2(int source, int cible)
{
    Widget s = grx_recup_objet_bout(source), c = grx_recup_objet_bout(cible);
    if (!s || !c) return;
    Pixmap p = 0;
    XtVaGetValues(s, XmNlabelPixmap, &p, nullptr);
    XtVaSetValues(c, XmNlabelPixmap, p, nullptr);
}

// ---- Callbacks and event handler.
void grx_bouton_est_enfonce(Widget w, XtPointer client, XtPointer appel)
{
    STRUCTURE_BOUTON* s = record_de(client);
    if (!bouton_vivant(s)) return;
    auto* cb = static_cast<XmAnyCallbackStruct*>(appel);
    // A drawn button set off from the keyboard is ignored, so it answers to the pointer only.
    if (XmIsDrawnButton(w) && cb && cb->event && cb->event->type == KeyPress) return;
    ecrit_exec(s, GRX_EVT_FONCTION);
    GRX_EXEC_FONCTION& e = evt_global.exec_fonction;
    // Texts fill chaine, the others valeur, and the field not concerned keeps what an earlier
    // event left. The reader must therefore choose by the kind of button.
    if (est_texte(w)) {
        char* t = lit_texte(w);
        copie_texte(e.chaine, sizeof e.chaine, t);
        XtFree(t);
    } else if (XmIsScale(w)) {
        e.valeur = static_cast<XmScaleCallbackStruct*>(appel)->value;
    } else {
        e.valeur = s->valeur;
    }
}

void grx_echelle_bouge(Widget, XtPointer client, XtPointer appel)
{
    STRUCTURE_BOUTON* s = record_de(client);
    if (!bouton_vivant(s)) return;
    ecrit_exec(s, GRX_EVT_SCROLL);
    // The value comes from the callback data and is the one under the pointer during the drag,
    // before the final value-changed event.
    evt_global.exec_fonction.valeur = static_cast<XmScaleCallbackStruct*>(appel)->value;
}

void grx_element_liste_clique(Widget, XtPointer client, XtPointer appel)
{
    STRUCTURE_BOUTON* s = record_de(client);
    if (!bouton_vivant(s)) return;
    auto* cb = static_cast<XmListCallbackStruct*>(appel);
    GRX_ELEMENT_CLIQUE& e = evt_global.element_clique;
    e.type_evenement = GRX_EVT_ELEMENT;
    e.nofen = s->nofen;
    e.nobou = s->nobou;
    // A list choice carries no function number, whatever the button's record holds.
    e.no_fo = -1;
    // On a double click Motif first reports the selection, so the reader sees an event with 0 and
    // then one with 1.
    e.double_click = cb->reason == XmCR_DEFAULT_ACTION ? 1 : 0;
    // Stays null if there is no item or its text cannot be read; chaine then becomes empty, and
    // XtFree accepts null.
    char* texte = nullptr;
    if (cb->item) XmStringGetLtoR(cb->item, const_cast<char*>("tag1"), &texte);
    copie_texte(e.chaine, sizeof e.chaine, texte);
    XtFree(texte);
}

void grx_gere_evenements_bouton(Widget w, XtPointer client, XEvent* e, Boolean*)
{
    STRUCTURE_BOUTON* s = record_de(client);
    GRX_DIGIT& d = evt_global.souris_bouge;
    // Fills the fields shared by pointer and key events in souris_bouge, a separate record from
    // the exec_fonction used by the callbacks.
    auto commun = [&](int type) {
        d.type_evenement = type;
        d.nofen = s->nofen;
        d.nobou = s->nobou;
        d.no_fo = s->no_fo;
    };
    switch (e->type) {
    case ButtonPress:
    case ButtonRelease:
        commun(e->type == ButtonPress ? GRX_EVT_APPUI : GRX_EVT_RELACHE);
        d.x = e->xbutton.x;
        d.y = e->xbutton.y;
        d.bouton = static_cast<int>(e->xbutton.button);
        // For a press or release, carac holds the button's own value; motion puts -1 there and a
        // key its code.
        d.carac = s->valeur;
        // Shift counts 2 and Control 4, so both together give 6.
        d.etat = ((e->xbutton.state & ShiftMask) ? 2 : 0) + ((e->xbutton.state & ControlMask) ? 4 : 0);
        break;
    case MotionNotify: {
        commun(GRX_EVT_MOUVEMENT);
        d.x = e->xmotion.x;
        d.y = e->xmotion.y;
        unsigned st = e->xmotion.state;
        // Reports a single button, the lowest one held: 1 and 3 together give 1, and none gives 0.
        d.bouton = (st & Button1Mask) ? 1 : (st & Button2Mask) ? 2 : (st & Button3Mask) ? 3 : 0;
        d.carac = -1;
        break;
    }
    case KeyPress: {
        if (!bouton_vivant(s)) return;
        int code = 0;
        // A key that has no translation is copied to evt_menu and passed on to the menu window
        // instead of being recorded for the button.
        if (!grx_translate_touche(&e->xkey, &code)) {
            evt_menu = *e;
            grx_envoie_dernier_evenement_a_fenetre_menu();
            return;
        }
        // Tab and back tab in a field are reported as function events with the field's text, so
        // the reader gets the entry as the user leaves it.
        if ((code == 9 || code == 0xFF74) && XmIsTextField(w)) {
            ecrit_exec(s, code == 9 ? GRX_EVT_TAB : GRX_EVT_BACKTAB);
            char* t = XmTextFieldGetString(w);
            copie_texte(evt_global.exec_fonction.chaine, sizeof evt_global.exec_fonction.chaine, t);
            XtFree(t);
            return;
        }
        commun(GRX_EVT_TOUCHE);
        d.x = e->xkey.x;
        d.y = e->xkey.y;
        d.bouton = 0;
        d.carac = code;
        break;
    }
    case KeyRelease: {
        if (!bouton_vivant(s)) return;
        int code = 0;
        // The translation gets a copy, so the event that Xt goes on dispatching is not altered.
        XKeyEvent copie = e->xkey;
        // By the time the tab key is released the focus may have moved to the next field, so the
        // field holding the focus is selected, ready to be typed over.
        if (grx_translate_touche(&copie, &code) && (code == 9 || code == 0xFF74) && XmIsTextField(w))
            grx_selectionne_champ_focus(s->nobou);
        break;
    }
    case LeaveNotify:
        // A grab taken or given back at a press or a release moves no pointer.
        if (e->xcrossing.mode == NotifyNormal) commun(GRX_EVT_SORTIE);
        break;
    case EnterNotify: commun(GRX_EVT_ENTREE); break;
    case Expose:
        // Redraws the area from the bitmap made for it at creation, which only kind 1024 has.
        if (s->type == 1024) grx_affiche_bitmap_backingstore_bouton(s->nobou);
        break;
    default:
        break;
    }
}
