// File and directory dialogs: filters as an option menu, the OK rule with its upper-casing,
// enforced extension and replace question, and the preview of a file's icon picture.
#include "x11_xt.h"
#include "x11_fic.h"

#include "ba_msg.h"
#include "ba_str.h"
#include "bd_unx.h"
#include "io_fic.h"

#include <Xm/DrawnB.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <cstring>
#include <string>

// Context of the file dialog's OK callback.
struct INFO_FICHIER {
    int type_operation;
    char extension[80];
    Widget texte;
};

// One entry of the filter menu: its pattern "*.EXT" and its label.
struct EXT_FICHIER {
    char extension[80];
    char message[80];
};

namespace {

const int MAX_FILTRES = 20;
const int LONG_CHEMIN = 1000;
const int LONG_REPONSE = 80;
const char QUESTION_DEFAUT[] = "Replace File? -Yes -No";

// States: 0 waiting, 1 accepted, 2 cancelled, 3 closed. A call waits while its state is 0, so
// only one dialog of each kind waits at a time.
int sortie_fichier = 0;
int sortie_rep = 0;
int ques_accept = 0;
bool fichier_en_cours = false, rep_en_cours = false, question_en_cours = false;
char fichier_retour_complet[LONG_CHEMIN];
char rep_retour_complet[LONG_CHEMIN];
Widget file_selection = nullptr;
INFO_FICHIER ifichier;
EXT_FICHIER efichier[MAX_FILTRES];
XmStringCharSet charset = const_cast<char*>(XmSTRING_DEFAULT_CHARSET);
// The preview's pixmap, freed when another replaces it and when the dialog goes.
Pixmap pixmap_apercu = 0;

const char* texte_de(const tabchar& t) { return t.str ? t.str : ""; }

// The text of a compound string, whatever its tags; false when it does not fit `taille` bytes.
bool texte_chaine(XmString s, char* texte, size_t taille)
{
    texte[0] = 0;
    if (!s) return true;
    char* t = static_cast<char*>(
        XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    if (!t) return true;
    bool tient = strlen(t) < taille;
    snprintf(texte, taille, "%s", t);
    XtFree(t);
    return tient;
}

// Resources of a dialog and the compound strings to free once it is made.
struct Ressources {
    Arg args[30];
    Cardinal n = 0;
    XmString chaines[30];
    int nb_chaines = 0;

    void valeur(const char* nom, XtArgVal v) { XtSetArg(args[n], const_cast<char*>(nom), v), ++n; }
    void chaine(const char* nom, const char* texte)
    {
        XmString s = XmStringCreateLtoR(const_cast<char*>(texte), charset);
        chaines[nb_chaines++] = s;
        valeur(nom, XtArgVal(s));
    }
    void message(const char* nom, int numero)
    {
        char t[TAILLE_TEXTE_MSG];
        litmess(numero, 0, t);
        chaine(nom, t);
    }
    ~Ressources()
    {
        for (int i = 0; i < nb_chaines; ++i) XmStringFree(chaines[i]);
    }
};

Widget parent_dialogues()
{
    if (!x11_disp) return nullptr;
    return grx_recup_objet_fen(grx_recup_nofen_principale());
}

// What both dialogs share: labels, start directory, title and fonts. They stay shown until the
// call destroys them, so that a refused OK keeps them on the screen.
void ressources_communes(Ressources& r, const char* motif, int ok, int liste_fichiers, const char* repertoire,
                         const char* titre)
{
    r.chaine(XmNpattern, motif);
    r.message(XmNokLabelString, ok);
    r.message(XmNapplyLabelString, 1251);
    r.message(XmNcancelLabelString, 1246);
    r.message(XmNfilterLabelString, 1251);
    r.message(XmNselectionLabelString, 1335);
    r.message(XmNdirListLabelString, 1336);
    if (liste_fichiers) r.message(XmNfileListLabelString, liste_fichiers);
    r.chaine(XmNdirectory, repertoire);
    r.valeur(XmNnoResize, True);
    if (fontlist) {
        r.valeur(XmNtextFontList, XtArgVal(fontlist));
        r.valeur(XmNlabelFontList, XtArgVal(fontlist));
        r.valeur(XmNbuttonFontList, XtArgVal(fontlist));
    }
    r.chaine(XmNdialogTitle, titre);
    r.valeur(XmNautoUnmanage, False);
}

// Dispatches every event of the application until *etat leaves 0.
void attend_reponse(const int* etat)
{
    while (*etat == 0) {
        XEvent e;
        XtAppNextEvent(contexte, &e);
        XtDispatchEvent(&e);
    }
}

void DialogVisibilityEH(Widget w, XtPointer, XEvent* e, Boolean*)
{
    if (e->type != VisibilityNotify || e->xvisibility.state != VisibilityFullyObscured) return;
    Widget shell = grx_recherche_shell(w);
    if (!shell) return;
    XtWidgetGeometry g{};
    g.request_mode = CWStackMode;
    g.stack_mode = Above;
    XtMakeGeometryRequest(shell, &g, nullptr);
}

// ---- Replace question.

void DialogQuesAcceptCB(Widget, XtPointer, XtPointer) { ques_accept = 1; }
void DialogQuesCancelCB(Widget, XtPointer, XtPointer) { ques_accept = 2; }
void DialogQuesDestroyCB(Widget, XtPointer, XtPointer)
{
    if (ques_accept == 0) ques_accept = 3;
}

// Trimmed, and a "?" after the first character becomes a blank (trimmed away at the end).
void nettoie_partie(char* partie)
{
    char t[LONG_REPONSE];
    str_trim(t, partie);
    if (char* q = strchr(t, '?'); q && q != t) {
        *q = ' ';
        str_trim(partie, t);
    } else {
        strcpy(partie, t);
    }
}

// 1 yes, 2 no (also when the labels cannot be held), 3 closed.
int question_suppression()
{
    ques_accept = 0;
    char texte[TAILLE_TEXTE_MSG];
    litmess(83, 0, texte);
    if (!texte[0]) snprintf(texte, sizeof texte, "%s", QUESTION_DEFAUT);
    int n = 0;
    for (const char* p = texte; *p; ++p) n += *p == '-';
    unsigned taille = unsigned(n > 0 ? n : 1) * LONG_REPONSE;
    char* reponses = grx_malloc(taille);
    if (!reponses) return 2;
    // The first piece is the question, the next two the labels; a label the message lacks is the
    // built-in one.
    char question[LONG_REPONSE] = "", oui[LONG_REPONSE] = "Yes", non[LONG_REPONSE] = "No";
    const char* debut = texte;
    for (int k = 0; k <= n; ++k) {
        const char* fin = strchr(debut, '-');
        size_t l = fin ? size_t(fin - debut) : strlen(debut);
        char* partie = k == 0 ? question : reponses + (k - 1) * LONG_REPONSE;
        snprintf(partie, LONG_REPONSE, "%.*s", int(l), debut);
        nettoie_partie(partie);
        if (k == 1) snprintf(oui, sizeof oui, "%s", partie);
        if (k == 2) snprintf(non, sizeof non, "%s", partie);
        if (fin) debut = fin + 1;
    }

    Ressources r;
    r.chaine(XmNmessageString, question);
    r.chaine(XmNokLabelString, oui);
    r.chaine(XmNcancelLabelString, non);
    r.message(XmNdialogTitle, 1317);
    r.valeur(XmNautoUnmanage, False);
    Widget q = XmCreateQuestionDialog(parent_dialogues(), const_cast<char*>(""), r.args, r.n);
    XtAddCallback(q, XmNokCallback, DialogQuesAcceptCB, nullptr);
    XtAddCallback(q, XmNcancelCallback, DialogQuesCancelCB, nullptr);
    XtAddCallback(q, XmNunmapCallback, DialogQuesDestroyCB, nullptr);
    XtAddEventHandler(q, VisibilityChangeMask, False, DialogVisibilityEH, nullptr);
    XtUnmanageChild(XmMessageBoxGetChild(q, XmDIALOG_HELP_BUTTON));
    XtManageChild(q);
    question_en_cours = true;
    attend_reponse(&ques_accept);
    question_en_cours = false;
    int etat = ques_accept;
    XtDestroyWidget(XtParent(q));
    grx_free(reponses, taille);
    return etat;
}

// ---- OK rule.

// Upper-cases the name (which ends the path) and gives it the extension; false when the
// corrected path would not fit.
bool corrige_nom(const char* extension, char* chemin, char* nom)
{
    char essai[LONG_CHEMIN + LONG_REPONSE + 2];
    snprintf(essai, sizeof essai, "%s", nom);
    str_upr(essai);
    verifie_extension(const_cast<char*>(extension), essai);
    if (size_t(nom - chemin) + strlen(essai) >= size_t(LONG_CHEMIN)) return false;
    strcpy(nom, essai);
    return true;
}

bool existe(char* chemin) { return test_fichier_r(chemin) == 0 || test_fichier_w(chemin) == 0; }

void ecrit_champ(Widget champ, char* texte)
{
    if (!champ) return;
    if (XmIsTextField(champ)) XmTextFieldSetString(champ, texte);
    else XmTextSetString(champ, texte);
}

int regle_ok(INFO_FICHIER* info, char* chemin)
{
    bool sauve = info->type_operation == 1;
    if (!sauve && existe(chemin)) return 1;
    char* nom = strrchr(chemin, '/');
    if (!nom || !nom[1]) return 0;
    if (!corrige_nom(info->extension, chemin, nom + 1)) return 0;
    if (!sauve) return existe(chemin) ? 1 : 0;
    ecrit_champ(info->texte, chemin);
    if (!existe(chemin)) return 1;
    return question_suppression() == 1 ? 1 : 0;
}

// A path too long for the buffer is refused rather than cut, since a cut path names another file.
void DialogAcceptCB(Widget, XtPointer client, XtPointer appel)
{
    if (question_en_cours) return;
    auto* cb = static_cast<XmFileSelectionBoxCallbackStruct*>(appel);
    char chemin[LONG_CHEMIN];
    int etat = texte_chaine(cb->value, chemin, sizeof chemin) ? regle_ok(static_cast<INFO_FICHIER*>(client), chemin) : 0;
    snprintf(fichier_retour_complet, sizeof fichier_retour_complet, "%s", chemin);
    sortie_fichier = etat;
}

void DialogCancelCB(Widget, XtPointer, XtPointer)
{
    if (question_en_cours) return;
    fichier_retour_complet[0] = 0;
    sortie_fichier = 2;
}

void DialogDestroyCB(Widget, XtPointer, XtPointer)
{
    if (sortie_fichier == 0) sortie_fichier = 3;
}

void PullappuiCB(Widget, XtPointer client, XtPointer)
{
    if (!file_selection) return;
    XmString s = XmStringCreateLtoR(static_cast<char*>(client), charset);
    XtVaSetValues(file_selection, XmNpattern, s, nullptr);
    XmStringFree(s);
}

// ---- Preview.

// The picture of a file: its name with the extension "BMP" in place of its own; true when it
// can be read. Only the name after the last "/" is looked at, so that a dot of a directory
// leaves the path alone.
bool recup_bitmap_fichier(char* nomfic, char* nombitmap)
{
    snprintf(nombitmap, LONG_CHEMIN + 4, "%s", nomfic);
    char* nom = strrchr(nombitmap, '/');
    nouvelle_extension(const_cast<char*>("BMP"), nom ? nom + 1 : nombitmap);
    return test_fichier_r(nombitmap) == 0;
}

// Shows the bitmap file on the button; anything that fails leaves the button as it was.
void affiche_bitmap_fichier(char* nom_fic, Widget wid)
{
    unsigned char* pix = nullptr;
    unsigned l = 0, h = 0, taille = 0;
    int nb_couleurs = 0;
    if (lit_fichier_bitmap(const_cast<char*>(""), nom_fic, &pix, &l, &h, &taille, &nb_couleurs)) return;
    Pixmap p = 0;
    if (XImage* im = g_c && XtWindow(wid) ? image_de_bitmap(pix, int(l), int(h), nb_couleurs) : nullptr) {
        p = XCreatePixmap(x11_disp, XtWindow(wid), l, h, unsigned(DefaultDepth(x11_disp, DefaultScreen(x11_disp))));
        if (p) {
            XSetFunction(x11_disp, g_c, GXcopy);
            XPutImage(x11_disp, p, g_c, im, 0, 0, 0, 0, l, h);
            grx_reinit_gc();
        }
        libere_donnees_image(im, int(l), int(h));
        XDestroyImage(im);
    }
    if (p) {
        // A label that keeps its size places a new picture only when its alignment changes.
        XtVaSetValues(wid, XmNlabelType, XmPIXMAP, XmNlabelPixmap, p, XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
        XtVaSetValues(wid, XmNalignment, XmALIGNMENT_CENTER, nullptr);
        XClearArea(x11_disp, XtWindow(wid), 0, 0, 0, 0, True);
        if (pixmap_apercu) XFreePixmap(x11_disp, pixmap_apercu);
        pixmap_apercu = p;
    }
    grx_free(reinterpret_cast<char*>(pix), taille);
}

void grx_element_fileliste_clique(Widget, XtPointer client, XtPointer appel)
{
    auto bouton = static_cast<Widget>(client);
    if (!bouton) return;
    auto* cb = static_cast<XmListCallbackStruct*>(appel);
    char nom[LONG_CHEMIN], bitmap[LONG_CHEMIN + 4];
    if (!texte_chaine(cb->item, nom, sizeof nom)) return;
    if (recup_bitmap_fichier(nom, bitmap)) affiche_bitmap_fichier(bitmap, bouton);
}

// ---- File dialog steps.

void cree_filtres(Widget parent, const STRUCT_SFILTRE& sfiltre)
{
    int nb = sfiltre.nb_filtres < MAX_FILTRES ? sfiltre.nb_filtres : MAX_FILTRES;
    Boolean actif = sfiltre.nb_filtres != 1;
    Widget pull = XmCreatePulldownMenu(parent, const_cast<char*>("PullMenu"), nullptr, 0);
    Widget premier = nullptr;
    for (int i = 0; i < nb; ++i) {
        EXT_FICHIER& e = efichier[i];
        snprintf(e.extension, sizeof e.extension, "*.%s", texte_de(sfiltre.filtres_ext[i]));
        snprintf(e.message, sizeof e.message, "%s", texte_de(sfiltre.filtres_msg[i]));
        Widget b = XtVaCreateWidget(e.message, xmPushButtonWidgetClass, pull, XmNmarginWidth, 0, XmNmarginHeight, 0,
                                    XmNhighlightThickness, 0, XmNrecomputeSize, False, XmNsensitive, actif, nullptr);
        XtAddCallback(b, XmNactivateCallback, PullappuiCB, e.extension);
        XtManageChild(b);
        if (!premier) premier = b;
    }
    // The menu shows the first filter, even when it is insensitive.
    Arg a[6];
    Cardinal n = 0;
    XtSetArg(a[n], XmNsubMenuId, pull), ++n;
    XtSetArg(a[n], XmNmarginWidth, 0), ++n;
    XtSetArg(a[n], XmNmarginHeight, 0), ++n;
    XtSetArg(a[n], XmNsensitive, actif), ++n;
    XtSetArg(a[n], XmNmenuHistory, premier), ++n;
    XtManageChild(XmCreateOptionMenu(parent, const_cast<char*>("OptionMenu"), a, n));
}

// The proposed file, selected with notification so that the dialog copies it into its text.
void selectionne_propose(Widget liste, const STRUCT_FICHIER& sfic_def)
{
    if (sfic_def.nb_fics < 1 || !sfic_def.fics || !texte_de(sfic_def.fics[0])[0]) return;
    char rep[TAILLE_ADRESSE_FIC], chemin[TAILLE_ADRESSE_FIC];
    snprintf(rep, sizeof rep, "%s", texte_de(sfic_def.adrs));
    size_t l = strlen(rep);
    if (l > 0 && rep[l - 1] == '/') rep[l - 1] = 0;
    if (compose_adresse_fichier(rep, texte_de(sfic_def.fics[0]), chemin) != 0) return;
    XmString s = XmStringCreateLtoR(chemin, charset);
    XmListSelectItem(liste, s, True);
    XmStringFree(s);
}

// Splits the accepted path into *sfic; 1 when it had a name.
int rend_fichier(STRUCT_FICHIER* sfic, int* err)
{
    char* barre = strrchr(fichier_retour_complet, '/');
    if (!barre || !barre[1]) return 0;
    std::string rep(fichier_retour_complet, size_t(barre - fichier_retour_complet + 1));
    *err = string_realloc(&sfic->adrs, rep.c_str(), -1);
    if (*err == 0) *err = ajout_sfichier(barre + 1, sfic);
    return 1;
}

void detruit_dialogue(Widget dialogue)
{
    XtDestroyWidget(XtParent(dialogue));
    if (pixmap_apercu) XFreePixmap(x11_disp, pixmap_apercu);
    pixmap_apercu = 0;
}

// ---- Directory dialog.

void DialogDirAcceptCB(Widget, XtPointer, XtPointer appel)
{
    auto* cb = static_cast<XmFileSelectionBoxCallbackStruct*>(appel);
    texte_chaine(cb->value, rep_retour_complet, sizeof rep_retour_complet);
    sortie_rep = 1;
}

void DialogDirCancelCB(Widget, XtPointer, XtPointer)
{
    rep_retour_complet[0] = 0;
    sortie_rep = 2;
}

void DialogDirDestroyCB(Widget, XtPointer, XtPointer)
{
    if (sortie_rep == 0) sortie_rep = 3;
}

}  // namespace

// The dialog is destroyed whichever way it ends, a closed one too.
int select_fichier_x11(STRUCT_CATAL scat, STRUCT_FICHIER sfic_def, STRUCT_SFILTRE sfiltre, STRUCT_FICHIER* sfic,
                       int* err)
{
    Widget parent = parent_dialogues();
    if (!parent || fichier_en_cours) return 0;
    sortie_fichier = 0;
    bool filtres = sfiltre.nb_filtres > 0 && sfiltre.filtres_ext && sfiltre.filtres_msg;
    char motif[LONG_REPONSE];
    if (filtres) snprintf(motif, sizeof motif, "*.%s", texte_de(sfiltre.filtres_ext[0]));
    else snprintf(motif, sizeof motif, "*");
    int ok = scat.type_operation == 1 ? 1245 : scat.type_operation == 2 ? 1315 : 1250;
    {
        Ressources r;
        ressources_communes(r, motif, ok, 1066, texte_de(sfic_def.adrs), texte_de(scat.titre));
        file_selection = XmCreateFileSelectionDialog(parent, const_cast<char*>(""), r.args, r.n);
    }
    Widget fs = file_selection;
    ifichier.texte = XmFileSelectionBoxGetChild(fs, XmDIALOG_TEXT);
    ifichier.type_operation = scat.type_operation;
    snprintf(ifichier.extension, sizeof ifichier.extension, "%s", filtres ? texte_de(sfiltre.filtres_ext[0]) : "");
    XtAddCallback(fs, XmNokCallback, DialogAcceptCB, &ifichier);
    XtAddCallback(fs, XmNcancelCallback, DialogCancelCB, &ifichier);
    XtAddCallback(fs, XmNunmapCallback, DialogDestroyCB, nullptr);
    XtAddEventHandler(fs, VisibilityChangeMask, False, DialogVisibilityEH, nullptr);

    Widget rangee = XtVaCreateManagedWidget("test", xmRowColumnWidgetClass, fs, XmNorientation, XmHORIZONTAL, nullptr);
    Widget apercu = XtVaCreateManagedWidget("test", xmDrawnButtonWidgetClass, rangee, XmNwidth, 80, XmNheight, 80,
                                            XmNrecomputeSize, False, XmNhighlightThickness, 0, XmNalignment,
                                            XmALIGNMENT_CENTER, XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
    if (filtres) cree_filtres(rangee, sfiltre);
    Widget liste = XmFileSelectionBoxGetChild(fs, XmDIALOG_LIST);
    selectionne_propose(liste, sfic_def);
    XtAddCallback(liste, XmNbrowseSelectionCallback, grx_element_fileliste_clique, apercu);
    XtUnmanageChild(XmFileSelectionBoxGetChild(fs, XmDIALOG_HELP_BUTTON));
    XtManageChild(fs);

    fichier_en_cours = true;
    attend_reponse(&sortie_fichier);
    fichier_en_cours = false;
    int resultat = sortie_fichier == 1 ? rend_fichier(sfic, err) : 0;
    detruit_dialogue(fs);
    file_selection = nullptr;
    ifichier.texte = nullptr;
    return resultat;
}

int select_repertoire_x11(char* titre, char* rep_def)
{
    Widget parent = parent_dialogues();
    if (!parent || rep_en_cours) return 0;
    sortie_rep = 0;
    Widget fs;
    {
        Ressources r;
        ressources_communes(r, "*", 1250, 0, rep_def, titre);
        fs = XmCreateFileSelectionDialog(parent, const_cast<char*>(""), r.args, r.n);
    }
    XtAddCallback(fs, XmNokCallback, DialogDirAcceptCB, nullptr);
    XtAddCallback(fs, XmNcancelCallback, DialogDirCancelCB, nullptr);
    XtAddCallback(fs, XmNunmapCallback, DialogDirDestroyCB, nullptr);
    XtAddEventHandler(fs, VisibilityChangeMask, False, DialogVisibilityEH, nullptr);
    XtUnmanageChild(XmFileSelectionBoxGetChild(fs, XmDIALOG_HELP_BUTTON));
    XtUnmanageChild(XmFileSelectionBoxGetChild(fs, XmDIALOG_LIST_LABEL));
    XtUnmanageChild(XtParent(XmFileSelectionBoxGetChild(fs, XmDIALOG_LIST)));
    XtManageChild(fs);

    rep_en_cours = true;
    attend_reponse(&sortie_rep);
    rep_en_cours = false;
    if (sortie_rep == 1) snprintf(rep_def, LONG_CHEMIN, "%s", rep_retour_complet);
    detruit_dialogue(fs);
    return sortie_rep == 1 ? 1 : 0;
}
