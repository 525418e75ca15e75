// Window base of the window layer: slots, cursors, graphic contexts and window creation.
#include "x11_xt.h"

#include <X11/Shell.h>
#include <X11/cursorfont.h>
#include <Xm/BulletinB.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/MainW.h>
#include <Xm/MessageB.h>
#include <Xm/MwmUtil.h>
#include <Xm/Protocols.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

int MAXOBJETFEN = 0;
GRX_SAUVE_ZONE* sauve_zone = nullptr;
int* old_lar = nullptr;
int* old_hau = nullptr;
int* largeur_fen = nullptr;
int* hauteur_fen = nullptr;
GC g_c = nullptr;
GC gc = nullptr;

namespace {

const int NB_SLOTS = 100;
const int NB_CURSEURS = 23;

Widget* Tableau_objet_fen = nullptr;
STRUCTURE_FENETRE* structure_fenetre = nullptr;
int p_objet = 0;
int no_fen_principale = -1;
int nofen_active = 0;
int curseur_graphique = 1;
Cursor curs_pix[NB_CURSEURS];

bool slot_valide(int n) { return Tableau_objet_fen && n >= 0 && n < MAXOBJETFEN; }

// One-bit bitmaps of the pixmap cursors and of the application icon, in data/bitmaps: rows of
// bytes, least significant bit first.
#include "curseur_croix.xbm"
#include "concentr.xbm"
#include "extrem.xbm"
#include "milieu.xbm"
#include "paral.xbm"
#include "perp.xbm"
#include "tangent.xbm"
#include "intersection.xbm"
#include "interdit.xbm"
#include "angle.xbm"
#include "cercle.xbm"
#include "centre.xbm"
#include "icone_appli.xbm"

// Snap cursors 12 to 22, 32 x 32 each.
const unsigned char* const bits_accrochage[] = {concentr_bits, extrem_bits,       milieu_bits,   paral_bits,
                                                perp_bits,     tangent_bits,      intersection_bits,
                                                interdit_bits, angle_bits,        cercle_bits,   centre_bits};

Cursor curseur_bitmap(const unsigned char* bits, int lar, int hau, int hx, int hy)
{
    Window racine = RootWindow(x11_disp, DefaultScreen(x11_disp));
    Pixmap p = XCreateBitmapFromData(x11_disp, racine, reinterpret_cast<const char*>(bits),
                                     static_cast<unsigned>(lar), static_cast<unsigned>(hau));
    XColor blanc;
    blanc.pixel = 1;
    blanc.red = blanc.green = blanc.blue = 65535;
    blanc.flags = DoRed | DoGreen | DoBlue;
    XColor fond = blanc;
    fond.pixel = 0;
    Cursor c = XCreatePixmapCursor(x11_disp, p, p, &blanc, &fond, static_cast<unsigned>(hx),
                                   static_cast<unsigned>(hy));
    XFreePixmap(x11_disp, p);
    return c;
}

Pixmap icone_application()
{
    Window racine = RootWindow(x11_disp, DefaultScreen(x11_disp));
    return XCreateBitmapFromData(x11_disp, racine, reinterpret_cast<const char*>(icone_appli_bits),
                                 icone_appli_width, icone_appli_height);
}

// The toolkit's own answer to a close request on an application shell ends the whole process;
// here it destroys that window only, as it does for dialogs.
void ferme_shell(Widget shell, XtPointer, XtPointer) { XtDestroyWidget(shell); }

void ferme_sans_quitter(Widget shell)
{
    XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
    Atom fermer = XmInternAtom(x11_disp, const_cast<char*>("WM_DELETE_WINDOW"), False);
    XmAddWMProtocolCallback(shell, fermer, ferme_shell, nullptr);
}

Pixel pixel_fond(int coul_fond, bool* donne)
{
    *donne = true;
    if (coul_fond != -1)
        return static_cast<Pixel>(grx_recup_couleur(coul_fond));
    if (grx_recup_couleur_application())
        return static_cast<Pixel>(grx_recup_couleur_application());
    *donne = false;
    return 0;
}

// An argument list that grows; the strings it points to must outlive the widget's creation.
struct Args {
    Arg a[48];
    Cardinal n = 0;
    void set(const char* nom, XtArgVal v) { XtSetArg(a[n], const_cast<char*>(nom), v); ++n; }
    void fond(int coul_fond)
    {
        bool donne;
        Pixel p = pixel_fond(coul_fond, &donne);
        if (donne) set(XtNbackground, static_cast<XtArgVal>(p));
    }
    void ecran()
    {
        set(XtNcolormap, static_cast<XtArgVal>(x11_cmap));
        set(XtNdepth, static_cast<XtArgVal>(grx_recup_profondeur_ecran()));
        set(XtNvisual, reinterpret_cast<XtArgVal>(x11_vis));
    }
};

XmString chaine_composee(const char* texte)
{
    return XmStringCreateLtoR(const_cast<char*>(texte), const_cast<char*>("tag1"));
}

Widget cree_contenu(GRX_FENETRE* f, Widget parent, Args& b)
{
    Widget w = nullptr;
    switch (f->type) {
    case 1:
        b.set(XmNshadowType, XmSHADOW_ETCHED_OUT);
        b.set(XmNmarginHeight, 0);
        b.set(XmNmarginWidth, 0);
        b.set(XmNresizePolicy, XmRESIZE_NONE);
        w = XmCreateBulletinBoard(parent, const_cast<char*>("fenetre"), b.a, b.n);
        break;
    case 2:
        if (f->droite >= 0) b.set(XtNwidth, f->droite);
        if (f->haut >= 0) b.set(XtNheight, f->haut);
        b.set(XmNmarginWidth, 0);
        b.set(XmNmarginHeight, 0);
        b.set(XtNbackground, grx_recup_couleur(grx_recup_couleur_fond()));
        w = XmCreateDrawingArea(parent, const_cast<char*>("draw"), b.a, b.n);
        break;
    case 3:
        b.set(XmNeditMode, XmMULTI_LINE_EDIT);
        w = XmCreateScrolledText(parent, const_cast<char*>("texte"), b.a, b.n);
        if (w) XtManageChild(XtParent(w));
        break;
    case 4:
        b.set(XmNshadowType, XmSHADOW_ETCHED_OUT);
        b.set(XmNmarginHeight, 0);
        b.set(XmNmarginWidth, 0);
        w = XmCreateForm(parent, const_cast<char*>("fen_alpha"), b.a, b.n);
        break;
    case 5: {
        XmString annule = chaine_composee("ABANDON");
        XmString ok = chaine_composee("CONFIRM");
        XmString message = chaine_composee(f->message);
        b.set(XmNbuttonFontList, reinterpret_cast<XtArgVal>(fontlist));
        b.set(XmNtextFontList, reinterpret_cast<XtArgVal>(fontlist));
        b.set(XmNlabelFontList, reinterpret_cast<XtArgVal>(fontlist));
        b.set(XmNdialogType, XmDIALOG_ERROR);
        b.set(XmNmessageAlignment, XmALIGNMENT_CENTER);
        b.set(XmNcancelLabelString, reinterpret_cast<XtArgVal>(annule));
        b.set(XmNokLabelString, reinterpret_cast<XtArgVal>(ok));
        b.set(XmNmessageString, reinterpret_cast<XtArgVal>(message));
        w = XmCreateMessageBox(parent, const_cast<char*>("texte"), b.a, b.n);
        XmStringFree(annule);
        XmStringFree(ok);
        XmStringFree(message);
        if (w) {
            XtUnmanageChild(XmMessageBoxGetChild(w, XmDIALOG_HELP_BUTTON));
            XtUnmanageChild(XmMessageBoxGetChild(w, XmDIALOG_CANCEL_BUTTON));
        }
        break;
    }
    case 7:
        b.set(XmNmarginWidth, 0);
        b.set(XmNmarginHeight, 0);
        b.set(XmNspacing, 0);
        w = XmCreateForm(parent, const_cast<char*>("fen_menu"), b.a, b.n);
        break;
    default:
        break;
    }
    return w;
}

Widget cree_barre(Widget parent, const char* nom, unsigned char orientation, int coul_fond)
{
    Args a;
    a.set(XmNmarginWidth, 0);
    a.set(XmNmarginHeight, 0);
    a.set(XmNorientation, orientation);
    a.set(XmNminimum, 0);
    a.set(XmNmaximum, 1000);
    a.set(XmNvalue, 0);
    a.set(XmNsliderSize, std::max(1, grx_recup_hau_carac_alpha()));
    if (orientation == XmVERTICAL) a.set(XmNprocessingDirection, XmMAX_ON_BOTTOM);
    a.fond(coul_fond);
    Widget w = XmCreateScrollBar(parent, const_cast<char*>(nom), a.a, a.n);
    if (w) XtManageChild(w);
    return w;
}

Widget cree_parent_travail(GRX_FENETRE* f, Widget conteneur, bool* echec)
{
    *echec = false;
    if (!(f->attrib & 0x1000))
        return conteneur;
    Args a;
    Widget w = nullptr;
    if (f->type == 2) {
        a.set(XmNscrollingPolicy, XmAPPLICATION_DEFINED);
        if (f->droite >= 0) a.set(XtNwidth, f->droite);
        if (f->haut >= 0) a.set(XtNheight, f->haut);
        a.set(XmNmarginWidth, 0);
        a.set(XmNmarginHeight, 0);
        a.set(XmNscrolledWindowMarginWidth, 0);
        a.set(XmNscrolledWindowMarginHeight, 0);
        a.set(XmNspacing, 0);
        a.fond(f->coul_fond);
        w = XmCreateScrolledWindow(conteneur, const_cast<char*>("fenetre"), a.a, a.n);
        if (w) {
            XtManageChild(w);
            Widget v = cree_barre(w, "vScrollBar", XmVERTICAL, f->coul_fond);
            Widget h = cree_barre(w, "hScrollBar", XmHORIZONTAL, f->coul_fond);
            XtVaSetValues(w, XmNhorizontalScrollBar, h, XmNverticalScrollBar, v, nullptr);
        }
    } else if (f->type == 4) {
        Widget support = XmCreateForm(conteneur, const_cast<char*>("Support"), nullptr, 0);
        if (!support) { *echec = true; return nullptr; }
        XtManageChild(support);
        a.set(XmNscrollingPolicy, XmAUTOMATIC);
        a.set(XmNtopAttachment, XmATTACH_POSITION);
        a.set(XmNtopPosition, 0);
        a.set(XmNleftAttachment, XmATTACH_POSITION);
        a.set(XmNleftPosition, 0);
        a.set(XmNrightAttachment, XmATTACH_POSITION);
        a.set(XmNrightPosition, 100);
        a.set(XmNbottomAttachment, XmATTACH_POSITION);
        a.set(XmNbottomPosition, 100);
        a.fond(f->coul_fond);
        w = XmCreateScrolledWindow(support, const_cast<char*>("Support_travail"), a.a, a.n);
        if (w) XtManageChild(w);
    } else {
        a.set(XmNscrollingPolicy, XmAUTOMATIC);
        if (f->droite >= 0) a.set(XtNwidth, f->droite);
        if (f->haut >= 0) a.set(XtNheight, f->haut);
        a.set(XmNscrolledWindowMarginWidth, 0);
        a.set(XmNscrolledWindowMarginHeight, 0);
        a.set(XmNspacing, 0);
        a.fond(f->coul_fond);
        if (f->type == 7) {
            a.set(XmNscrollBarDisplayPolicy, XmAS_NEEDED);
            a.set(XmNscrollBarPlacement, XmBOTTOM_LEFT);
        }
        w = XmCreateScrolledWindow(conteneur, const_cast<char*>("fenetre"), a.a, a.n);
        if (w) XtManageChild(w);
    }
    if (!w) *echec = true;
    return w;
}

}  // namespace

// ---- The base.
int grx_alloue_base_fenetres()
{
    MAXOBJETFEN = NB_SLOTS;
    p_objet = 0;
    unsigned n = static_cast<unsigned>(MAXOBJETFEN);
    if (!(Tableau_objet_fen = reinterpret_cast<Widget*>(grx_malloc(n * sizeof(Widget))))) return 12;
    if (!(structure_fenetre = reinterpret_cast<STRUCTURE_FENETRE*>(grx_malloc(n * sizeof(STRUCTURE_FENETRE))))) return 12;
    if (!(sauve_zone = reinterpret_cast<GRX_SAUVE_ZONE*>(grx_malloc(n * sizeof(GRX_SAUVE_ZONE))))) return 12;
    if (!(old_lar = reinterpret_cast<int*>(grx_malloc(n * sizeof(int))))) return 12;
    if (!(old_hau = reinterpret_cast<int*>(grx_malloc(n * sizeof(int))))) return 12;
    if (!(largeur_fen = reinterpret_cast<int*>(grx_malloc(n * sizeof(int))))) return 12;
    if (!(hauteur_fen = reinterpret_cast<int*>(grx_malloc(n * sizeof(int))))) return 12;
    for (int i = 0; i < MAXOBJETFEN; ++i) {
        Tableau_objet_fen[i] = nullptr;
        structure_fenetre[i] = STRUCTURE_FENETRE{MAXOBJETFEN, nullptr, 0, 0, 0, 0, 0, 0};
        sauve_zone[i] = GRX_SAUVE_ZONE{0, 0, 0};
        old_lar[i] = old_hau[i] = largeur_fen[i] = hauteur_fen[i] = 0;
    }
    return 0;
}

int grx_desalloue_base_fenetres()
{
    unsigned n = static_cast<unsigned>(MAXOBJETFEN);
    grx_free(reinterpret_cast<char*>(Tableau_objet_fen), n * sizeof(Widget));
    grx_free(reinterpret_cast<char*>(structure_fenetre), n * sizeof(STRUCTURE_FENETRE));
    grx_free(reinterpret_cast<char*>(sauve_zone), n * sizeof(GRX_SAUVE_ZONE));
    grx_free(reinterpret_cast<char*>(old_lar), n * sizeof(int));
    grx_free(reinterpret_cast<char*>(old_hau), n * sizeof(int));
    grx_free(reinterpret_cast<char*>(largeur_fen), n * sizeof(int));
    grx_free(reinterpret_cast<char*>(hauteur_fen), n * sizeof(int));
    Tableau_objet_fen = nullptr;
    structure_fenetre = nullptr;
    sauve_zone = nullptr;
    old_lar = old_hau = largeur_fen = hauteur_fen = nullptr;
    return 0;
}

void grx_init_objet_fen()
{
    for (int i = 0; Tableau_objet_fen && i < MAXOBJETFEN; ++i) {
        Tableau_objet_fen[i] = nullptr;
        structure_fenetre[i].nofen = MAXOBJETFEN;
    }
}

void grx_init_sauvegarde_fenetre()
{
    for (int i = 0; sauve_zone && i < MAXOBJETFEN; ++i)
        sauve_zone[i] = GRX_SAUVE_ZONE{0, 0, 0};
}

Widget grx_recup_objet_fen(int n)
{
    return (Tableau_objet_fen && n >= 1 && n < MAXOBJETFEN) ? Tableau_objet_fen[n] : nullptr;
}

int grx_recup_indice_fen(Widget w)
{
    if (!w || !Tableau_objet_fen)
        return MAXOBJETFEN;
    for (int i = 1; i < MAXOBJETFEN; ++i) {
        Widget c = Tableau_objet_fen[i];
        if (c && (c == w || grx_recherche_shell(c) == w))
            return i;
    }
    return MAXOBJETFEN;
}

int grx_affecte_objet_fen(int n, Widget w)
{
    if (!slot_valide(n))
        return 0;
    Tableau_objet_fen[n] = w;
    return 1;
}

int grx_libere_indice_objet_fen(int n)
{
    if (!slot_valide(n))
        return 0;
    Tableau_objet_fen[n] = nullptr;
    STRUCTURE_FENETRE& s = structure_fenetre[n];
    s.nofen = MAXOBJETFEN;
    if (s.type == 2 && s.image) {
        if (*s.image && x11_disp)
            XFreePixmap(x11_disp, *s.image);
        grx_free(reinterpret_cast<char*>(s.image), sizeof(unsigned long));
        s.image = nullptr;
    }
    return 1;
}

int grx_recup_indice_objet_fen_libre()
{
    for (int i = 1; Tableau_objet_fen && i < MAXOBJETFEN; ++i)
        if (!Tableau_objet_fen[i]) {
            if (i > p_objet) p_objet = i;
            return i;
        }
    grx_affiche_chaine(const_cast<char*>("Depassement de taille de la base des fenetres\n"));
    return -1;
}

void grx_affecte_structure_fenetre(int n)
{
    if (slot_valide(n)) structure_fenetre[n].nofen = n;
}

void grx_recup_structure_fenetre(int n, STRUCTURE_FENETRE** out) { *out = &structure_fenetre[n]; }
int grx_recup_max_objet() { return p_objet; }

Widget grx_recherche_shell(Widget w)
{
    while (w && !XtIsShell(w)) w = XtParent(w);
    return w;
}

Widget grx_recherche_form(Widget w)
{
    while (w && !XmIsForm(w)) w = XtParent(w);
    return w;
}

Widget grx_recup_parent(Widget w) { return w ? XtParent(w) : nullptr; }

// ---- Main and active window.
void grx_affecte_nofen_principale(int n) { no_fen_principale = n; }
int grx_recup_nofen_principale() { return no_fen_principale; }
void grx_affecte_nofen_active(int n) { nofen_active = n; }
int grx_recup_nofen_active() { return nofen_active; }

// ---- Cursors.
void grx_definit_tous_curseurs()
{
    static const unsigned polices[] = {XC_watch, XC_left_ptr, XC_hand2, XC_question_arrow,
                                       XC_pirate, XC_pencil, XC_fleur, XC_mouse, XC_hand1, XC_cross};
    curs_pix[0] = None;
    curs_pix[1] = curseur_bitmap(curseur_croix_bits, curseur_croix_width, curseur_croix_height, 8, 8);
    for (int i = 0; i < 10; ++i)
        curs_pix[2 + i] = XCreateFontCursor(x11_disp, polices[i]);
    for (int k = 12; k < NB_CURSEURS; ++k) curs_pix[k] = curseur_bitmap(bits_accrochage[k - 12], 32, 32, 15, 15);
}

int grx_affecte_curseur(int c, Widget w)
{
    if (c >= 0 && c < NB_CURSEURS && w && XtWindow(w))
        XDefineCursor(x11_disp, XtWindow(w), curs_pix[c]);
    return 1;
}

int grx_change_curseur(int c, int n)
{
    Widget shell = grx_recherche_shell(grx_recup_objet_fen(n));
    if (shell) grx_affecte_curseur(c, shell);
    return 0;
}

void grx_change_couleur_curseur(int c, int couleur)
{
    if (c < 1 || c >= NB_CURSEURS) return;
    XColor x;
    x.pixel = static_cast<unsigned long>(grx_recup_couleur(couleur));
    XQueryColor(x11_disp, x11_cmap, &x);
    XRecolorCursor(x11_disp, curs_pix[c], &x, &x);
}

int grx_recup_curseur_graphique() { return curseur_graphique; }

// ---- Graphic contexts.
void grx_init_gc(Widget shell)
{
    // Each top-level window makes the pair again: the previous pair is given back when it was
    // made on this connection (one made on an earlier connection went with it).
    static Display* affichage_gc = nullptr;
    if (affichage_gc == x11_disp) {
        if (g_c) XFreeGC(x11_disp, g_c);
        if (gc) XFreeGC(x11_disp, gc);
    }
    affichage_gc = x11_disp;
    XGCValues v;
    v.function = GXcopy;
    v.line_width = 0;
    unsigned long masque = GCFunction | GCLineWidth;
    if (fontstruct) { v.font = fontstruct->fid; masque |= GCFont; }
    g_c = XCreateGC(x11_disp, XtWindow(shell), masque, &v);
    int ecran = DefaultScreen(x11_disp);
    gc = XCreateGC(x11_disp, RootWindow(x11_disp, ecran), 0, nullptr);
    XSetSubwindowMode(x11_disp, gc, IncludeInferiors);
    XSetForeground(x11_disp, gc, WhitePixel(x11_disp, ecran));
    XSetFunction(x11_disp, gc, GXxor);
    XSetLineAttributes(x11_disp, gc, 0, LineSolid, CapNotLast, JoinRound);
}

// ---- Window creation.
void grx_init_fenetre(GRX_FENETRE* f)
{
    f->nofen = -1;
    f->x = f->y = 0;
    f->droite = f->haut = -1;
    f->attrib = 0x0010;
    f->titre[0] = 0;
    f->coul_fond = f->coul_trace = f->curseur = f->fen_mere = -1;
    f->lar_util = f->hau_util = -1;
    f->attache = 0;
    for (int& t : f->tabi) t = 0;
}

int grx_cree_fenetre(GRX_FENETRE* f)
{
    // No window without a screen.
    if (!x11_disp || f->type < 1 || f->type > 7 || f->type == 6)
        return -1;
    const bool fille = f->attrib & 0x4000;
    const bool principale = f->attrib & 0x2000;
    Args a;
    static char geometrie[64];
    Widget parent = nullptr;

    // 1. Position: child windows from the parent's top, top-level windows as the frame's corner.
    if (fille) {
        parent = grx_recup_objet_fen(f->fen_mere);
        if (!parent) return -1;
        Dimension H = 0;
        XtVaGetValues(parent, XtNheight, &H, nullptr);
        f->y = H - f->y - f->haut;
        if (f->x >= 0) a.set(XtNx, f->x);
        if (f->y >= 0) a.set(XtNy, f->y);
    } else {
        f->y = grx_recup_hau_ecran() - f->y;
        int dx = 0, dy = 0;
        if (!(f->attrib & 0x0001)) dy += grx_get_tatitre();
        if (!(f->attrib & 0x0002)) {
            int b = (f->attrib & 0x0008) ? grx_get_tabord_sans_resize()
                  : (f->attrib & 0x0001) ? grx_get_tabord_sans_titre() : grx_get_tabord();
            dx += b;
            dy += b;
        }
        f->x = std::max(0, f->x - dx);
        f->y = std::max(0, f->y - std::max(f->haut, 0) - dy);
        snprintf(geometrie, sizeof geometrie, "+%d+%d", f->x, f->y);
        a.set(XtNgeometry, reinterpret_cast<XtArgVal>(geometrie));
    }
    // 2, 3. Size and mapping.
    if (f->droite >= 0 || f->haut >= 0) {
        if (f->droite >= 0) a.set(XtNwidth, f->droite);
        if (f->haut >= 0) a.set(XtNheight, f->haut);
    } else if (!fille) {
        a.set(XtNallowShellResize, True);
    }
    if (!(f->attrib & 0x0010)) a.set(XtNmappedWhenManaged, False);

    // 4. Shell of a top-level window.
    Widget shell = nullptr, conteneur = nullptr;
    std::vector<Widget> faits;  // what to destroy when the base turns out full
    if (!fille) {
        long decor = MWM_DECOR_ALL, fonctions = MWM_FUNC_ALL;
        if (f->attrib & 0x0001) decor |= MWM_DECOR_TITLE;
        if (f->attrib & 0x0004) decor |= MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE | MWM_DECOR_MENU;
        if (f->attrib & 0x0002) decor |= MWM_DECOR_BORDER | MWM_DECOR_RESIZEH;
        if (f->attrib & 0x0008) { decor |= MWM_DECOR_RESIZEH; fonctions |= MWM_FUNC_RESIZE; }
        if (f->attrib & 0x0020) { decor |= MWM_DECOR_MAXIMIZE; fonctions |= MWM_FUNC_MAXIMIZE; }
        if (f->attrib & 0x0040) { decor |= MWM_DECOR_MINIMIZE; fonctions |= MWM_FUNC_MINIMIZE; }
        a.set(XmNmwmDecorations, decor);
        a.set(XmNmwmFunctions, fonctions);
        a.set(XtNsaveUnder, True);
        a.fond(f->coul_fond);
        if (f->fen_mere != -1) {
            Widget mere = grx_recup_objet_fen(f->fen_mere);
            if (!mere) return -1;
            a.ecran();
            shell = XtCreatePopupShell(f->titre, transientShellWidgetClass, mere, a.a, a.n);
        } else {
            a.set(XtNiconPixmap, static_cast<XtArgVal>(icone_application()));
            a.ecran();
            shell = XtAppCreateShell(f->titre, "TopLevelShell", applicationShellWidgetClass, x11_disp,
                                     a.a, a.n);
            if (shell) ferme_sans_quitter(shell);
        }
        if (!shell) return -1;
        faits.push_back(shell);
        conteneur = shell;
        if (principale) {
            Args m;
            m.set(XmNshadowThickness, 0);
            if (grx_recup_couleur_application())
                m.set(XtNbackground, grx_recup_couleur_application());
            Widget mw = XmCreateMainWindow(shell, const_cast<char*>("main"), m.a, m.n);
            if (!mw) { XtDestroyWidget(shell); return -1; }
            XtManageChild(mw);
            conteneur = mw;
        }
    }
    // 5. Work parent.
    bool echec = false;
    Widget travail = fille ? parent : cree_parent_travail(f, conteneur, &echec);
    if (echec) {
        for (Widget w : faits) XtDestroyWidget(w);
        return -1;
    }
    // 6. Early realisation.
    const bool dialogue = !fille && f->fen_mere != -1;
    if (!fille && !principale) {
        if (dialogue) {
            if (f->attrib & 0x0010) XtPopup(shell, XtGrabNone);
        } else {
            XtRealizeWidget(shell);
            grx_init_gc(shell);
        }
    }
    // 7, 8. Content widget.
    Args b;
    if (fille) b = a;
    if (f->coul_trace != -1) b.set(XtNforeground, grx_recup_couleur(f->coul_trace));
    b.fond(f->coul_fond);
    b.ecran();
    if (fille) {
        const char* cotes[4][3] = {{XmNbottomAttachment, XmNbottomWidget, XmNbottomOffset},
                                   {XmNtopAttachment, XmNtopWidget, XmNtopOffset},
                                   {XmNrightAttachment, XmNrightWidget, XmNrightOffset},
                                   {XmNleftAttachment, XmNleftWidget, XmNleftOffset}};
        for (int i = 0; i < 4; ++i)
            if (f->attache & (1 << i)) {
                b.set(cotes[i][0], XmATTACH_FORM);
                b.set(cotes[i][1], reinterpret_cast<XtArgVal>(travail));
                b.set(cotes[i][2], f->tabi[i]);
            }
    }
    Widget contenu = cree_contenu(f, travail, b);
    if (!contenu) {
        for (Widget w : faits) XtDestroyWidget(w);
        return -1;
    }
    if (f->type == 2) f->curseur = curseur_graphique;

    // 9. Registration. A full base gives back every widget made for this window.
    int n = grx_recup_indice_objet_fen_libre();
    f->nofen = n;
    if (n < 0) {
        XtDestroyWidget(faits.empty() ? contenu : faits.front());
        return -2;
    }
    Tableau_objet_fen[n] = contenu;
    STRUCTURE_FENETRE& s = structure_fenetre[n];
    s.nofen = n;
    s.type = f->type;
    s.affiche = 0;
    s.fen_opengl = 0;
    s.ferme_par_application = 0;
    s.image = nullptr;

    // 10, 11. Menu bar, then management.
    if (principale && !fille) {
        grx_cree_menu_bar(travail);
        if (dialogue) {
            XtPopup(shell, XtGrabNone);
            if (!(f->attrib & 0x0010)) XtPopdown(shell);
        } else {
            XtRealizeWidget(shell);
        }
    }
    XtManageChild(contenu);

    // 12. Callbacks and handlers.
    XtPointer client = &s;
    XtAddCallback(contenu, XtNdestroyCallback, grx_shell_est_detruit, client);
    XtAddEventHandler(contenu, 0x2877D, False, grx_gere_evenements_fenetre, client);
    if (!fille)
        XtAddEventHandler(conteneur, 0x90000, False, grx_gere_evenements_fenetre, client);
    if (f->type == 5) {
        XtAddCallback(contenu, XmNcancelCallback, grx_reponse_a_message, client);
        XtAddCallback(contenu, XmNokCallback, grx_reponse_a_message, client);
    }
    // 13, 14.
    if (!fille) grx_affecte_curseur(f->curseur, conteneur);
    old_lar[n] = f->droite;
    old_hau[n] = f->haut;

    // 15 to 18.
    if (f->type == 2) {
        grx_autorise_sauvegarde_auto(n);
        s.image = reinterpret_cast<unsigned long*>(grx_malloc(sizeof(unsigned long)));
        if (s.image) *s.image = 0;
        grx_cree_bitmap_backingstore(n);
        s.backingstorable = 1;
    }
    if (f->type == 7 && (f->attrib & 0x1000)) {
        Widget v = nullptr, h = nullptr;
        XtVaGetValues(travail, XmNverticalScrollBar, &v, XmNhorizontalScrollBar, &h, nullptr);
        for (Widget barre : {v, h}) {
            if (!barre) continue;
            XtVaSetValues(barre, XmNincrement, 44, nullptr);
            for (const char* cb : {XmNpageDecrementCallback, XmNpageIncrementCallback, XmNdragCallback,
                                   XmNincrementCallback, XmNdecrementCallback})
                XtAddCallback(barre, cb, grx_gere_evenement_scroll_menu, client);
        }
    }
    if (f->type == 2 && (f->attrib & 0x1000)) {
        Widget v = XtNameToWidget(travail, "vScrollBar");
        Widget h = XtNameToWidget(travail, "hScrollBar");
        if (v) XtAddCallback(v, XmNvalueChangedCallback, grx_scroll_change, client);
        if (h) XtAddCallback(h, XmNvalueChangedCallback, grx_scroll_change, client);
        Dimension lv = 0;
        if (v) XtVaGetValues(v, XtNwidth, &lv, nullptr);
        grx_affecte_largeur_scrollbar(lv);
    } else if ((f->attrib & 0x1000) && grx_recup_couleur_application()) {
        Widget travail_sw = nullptr;
        XtVaGetValues(travail, XmNworkWindow, &travail_sw, nullptr);
        if (travail_sw && XtParent(travail_sw))
            XtVaSetValues(XtParent(travail_sw), XtNbackground, grx_recup_couleur_application(), nullptr);
    }
    return 0;
}

void grx_change_message_fenetre(int n, const char* texte)
{
    Widget w = grx_recup_objet_fen(n);
    if (!w || !XmIsMessageBox(w)) return;
    XmString m = chaine_composee(texte ? texte : "");
    XtVaSetValues(w, XmNmessageString, m, nullptr);
    XmStringFree(m);
}
