// The input engine: one request served from the window layer's events, with the rubber-band
// feedback under the cursor, the engine's own keys and buttons, typed input and its recall.
#include "gr_ent.h"
#include "gx_int.h"

#include "ba_clc.h"
#include "ba_str.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "io_fer.h"
#include "io_fme.h"
#include "io_fmn.h"
#include "zvx11.h"
#include "zvogl.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Serves one input request at a time: digitalise clears the answer fields of the ENTREE, then
// loops over window events until a handler declares the request satisfied. route picks the handler
// by event type; handlers such as appui first offer the event to the specialised windows, then
// weigh what is left against the bits of e->demande. The answer returns in the same ENTREE. The
// cursor feedback is drawn by toggling, so Xmemo, Ymemo, Anfen and mire_affichee must always match
// what is on the screen. Typed text goes through gere_saisie, and the recall functions step
// through the list it feeds.
PARAM_MIRE mactuel;

// Help text of the pull-down entry under the cursor; 1 when it changed the text.
GX_INTERNE int traite_message2(_GRX_EVENEMENT ev);
// Private to the engine: serves the request.
GX_INTERNE void digitalise(ENTREE* e);

namespace {

// Last cursor motion inside a graphic window (pixels) and that window; the feedback is always
// drawn there. They survive between requests.
double Xmemo = 0.0, Ymemo = 0.0;
// 0 means that no graphic window holds the feedback: before the first motion in one, and again
// after gere_destruction reports a closed window. digitalise tests it before drawing.
int Anfen = 0;
// Function code that relache returns for a double click; set through affecte_inter_clic.
int Inter_clic = 0;
// Panel number of the last validation, or -1 when the running request has had none; digitalise
// resets it, activation sets it.
int Panel_valide = -1;
// Kept as the window layer's own number; recup_fenetre_curseur translates it with get_nofen_zor at
// each call, not when the press arrives.
int Memo_fenetre_clic = -1;
int Panelvisible = 0, Derouvisible = 0;
// Code whose help text is now shown, -1 for none. It spares rewriting the same text at each
// motion.
int Memo_nofo = -1;
int Fonction_active = 1;
int affiche_noplan = 0;
unsigned char during_mire = 0;
// Position in the list of the entry the next recall will fetch, counted from 1.
int position_recall = 1;

// Whether the feedback of the running request is on the screen; fmire toggles it (XOR).
bool mire_affichee = false;

const int TOUCHE_RETOUR = 13, TOUCHE_ECHAP = 27;
const int XK_HAUT = 0xFF52, XK_BAS = 0xFF54, XK_SUPPR = 0xFFFF;
const int XK_F2 = 0xFFBF, XK_F3 = 0xFFC0, XK_F4 = 0xFFC1, XK_F5 = 0xFFC2, XK_F7 = 0xFFC4, XK_F8 = 0xFFC5,
          XK_F9 = 0xFFC6;
// The second value equals NOFO_PANELS. The window decides between them: a press in a graphic
// window is taken as this button by appui_graphique, while one outside them reaches
// appui_interface and toggles the panels.
const int BOUTON_BOITE4 = 50002, BOUTON_BOITE5 = 56013;
const int NOFO_ROTATION = 56001, NOFO_LISTE_PLUS = 56010, NOFO_LISTE_MOINS = 56011, NOFO_GRILLE = 56012,
          NOFO_PANELS = 56013, NOFO_DEROULANTS = 56014, NOFO_FERME_TOUT = 56015, NOFO_POLAIRE = 56017;
// Lower bound of the interface codes, equal to the smallest of them, NOFO_ROTATION. appui sends a
// code below it to the answer and function tests and the rest to appui_interface, so a new
// interface code must not be smaller than this.
const int NOFO_INTERFACE = 56001;
const int NOFO_SAISIE = -10, NOFO_LISTE_RAPPEL = -5;
const int LONG_CHAMP = 80;

// Whether a picked point lies within the database's bound; said in the message line when not.
bool point_admis(double x, double y);

// Either question bit turns clicks and keys into answers; touche also stops reading Return as the
// end of typed text.
bool question_demandee(const ENTREE* e) { return (e->demande & (DEM_QUESTION | DEM_QUESTION_ICONE)) != 0; }

// Works on copies because fmire takes the coordinates by address and the routines it calls may
// move them. Xmemo and Ymemo thus stay at the true cursor place, which the next toggle needs to
// erase what this one drew. The caller must update mire_affichee itself.
void mire_bascule(int mode)
{
    double x = Xmemo, y = Ymemo;
    fmire(&x, &y, Anfen, mode);
}

// Takes the feedback off when it is on.
void ote_mire()
{
    if (mire_affichee) {
        mire_bascule(0);
        mire_affichee = false;
    }
}

// Runs a drawing with the feedback taken off, then puts it back as it was.
template <class F> void sous_mire(F dessin)
{
    // The state is saved first because ote_mire clears it. Drawing over a feedback left in place
    // would break the toggle: the next one would draw a stray mark instead of erasing the old one.
    bool etait = mire_affichee;
    ote_mire();
    dessin();
    if (etait) {
        mire_bascule(1);
        mire_affichee = true;
    }
}

void bascule_panels()
{
    // Alternates 0 and 1 from an initial 0, so the first call passes 1 to the panel layer.
    Panelvisible = (Panelvisible + 1) % 2;
    cache_retrace_panels(Panelvisible);
}

void bascule_deroulants()
{
    Derouvisible = (Derouvisible + 1) % 2;
    cache_retrace_tout_deroulant(Derouvisible);
    // The spreadsheets share the flag of the pull-downs and so change state together with them.
    tbl_cache_retrace_tout_tableurs(Derouvisible);
}

void ferme_flottants()
{
    ferme_panels(1);
    depunaise_tout_deroulant(1);
}

// The point at the feedback position of window n, in its user coordinates.
void point_mire(ENTREE* e, int n)
{
    // Selects window n before converting, since systouser takes no window argument. The selection
    // is left on n.
    e->nofen = n;
    select_fenetre(n);
    systouser(Xmemo, Ymemo, &e->xut, &e->yut);
}

// After a panel handled an event: the function code its state change asks for ends the request.
bool actions_panel(ENTREE* e)
{
    // Must follow the panel's own handling of the event, as the code is drawn from the state that
    // handling changed. A code of 0 means nothing to report and the request goes on.
    int code = inter_maj_state();
    if (code != 0) {
        e->no_fo = code;
        return true;
    }
    return false;
}

// ---- One handler per event kind; each returns true when the request is satisfied.

bool relache(const _GRX_EVENEMENT& ev, ENTREE* e)
{
    const GRX_DIGIT& d = ev.bouton_relache;
    if (gere_action_opengl(ev))
        return false;
    // On a release the menu layer ends the request with 2, whereas on a press appui ends it with
    // 1. Any other non-zero value means the event was consumed.
    int r = gere_action_menu(ev, e);
    if (r == 2)
        return true;
    if (r != 0)
        return false;
    int fen = get_nofen_zor(d.nofen);
    caracs_entree.fen = fen;
    // Releases of buttons 1 and 3 stop here, so what follows concerns the other button codes only.
    // The window has already been noted in caracs_entree by then.
    if (d.bouton == 1 || d.bouton == 3)
        return false;
    caracs_entree.etatbouton = d.bouton;
    caracs_entree.etat = d.etat;
    int dc = grx_double_clic(0, d.x, d.y, d.bouton);
    // Two sources can report the double click. etat tells the caller which: 0 when grx_double_clic
    // saw it, 1 when only test_double_clic did.
    if (dc != 0 || test_double_clic() == 1) {
        caracs_entree.etat = dc != 0 ? 0 : 1;
        // Outside a graphic window there is no point to convert, so nofen, xut and yut keep the
        // values they had.
        if (fen > 0)
            point_mire(e, fen);
        e->no_fo = Inter_clic;
        return true;
    }
    // A double click nobody asked for edits the element under the cursor.
    select_fenetre(caracs_entree.fen);
    double xu, yu;
    systouser(d.x, d.y, &xu, &yu);
    int a = 0, element = 0, b = 0;
    if (search_3d_c(0, xu, yu, 69, 4, caracs_entree.fen, &a, &element, &b)) {
        e_manip(element);
        static const int codes[] = {9051, 9052, 9040};
        int s = istate[IS_FONCTION_CLIC_ELEMENT];
        // The setting selects the function: 2 gives 9051, 3 gives 9052, 4 gives 9040, and a value
        // outside 2 to 4 gives 74. The range test also guards the table index.
        e->no_fo = (s >= 2 && s <= 4) ? codes[s - 2] : 74;
    } else {
        int o[6] = {0, 0, 0, 0, 0, 0};
        // Second attempt, made only when no element was found at the point. If this fails too, the
        // floating windows are redrawn and the request continues.
        if (!seatra(0, 0, xu, yu, 0, 0, caracs_entree.fen, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5])) {
            retrace_fenetres_flottantes();
            return false;
        }
        caracs_entree.info[0] = o[0];
        caracs_entree.info[1] = o[1];
        caracs_entree.info[2] = o[2];
        // The fourth slot takes o[4], not o[3]; o[3] and o[5] are not passed on. A reader of
        // caracs_entree.info must count on this order.
        caracs_entree.info[3] = o[4];
        e->no_fo = 9006;
    }
    e->nofen = caracs_entree.fen;
    e->xut = xu;
    e->yut = yu;
    e->retour = RET_FONCTION;
    return true;
}

bool rotation(const _GRX_EVENEMENT& ev, ENTREE* e)
{
    // The feedback comes off before the view turns, since a toggle at the old place would no
    // longer match the picture. It is not put back here: the next motion in a graphic window draws
    // it.
    ote_mire();
    return rotation_dynamique(ev, e) == 1;
}

bool appui_graphique(const _GRX_EVENEMENT& ev, ENTREE* e, int fen)
{
    const GRX_DIGIT& d = ev.bouton_appui;
    Memo_fenetre_clic = d.nofen;
    if (d.no_fo == BOUTON_BOITE5) {
        // Off until the next motion.
        ote_mire();
        redess_fen_graph(fen);
        supprime_panel_ref(2);
        return false;
    }
    supprime_panel_ref(2);
    // With a question pending, a press in a graphic window counts as answer 1 whatever its place.
    // The point is still returned, taken from the pixel of the press and not from the feedback.
    if (question_demandee(e)) {
        e->nofen = fen;
        e->xpel = d.x;
        e->ypel = d.y;
        select_fenetre(fen);
        systouser(d.x, d.y, &e->xut, &e->yut);
        e->bouton = d.bouton;
        e->no_reponse = 1;
        return true;
    }
    // A function button wins over a point: the press is read as a place only if it carries no code
    // of 1 or more, or if functions are not asked for.
    if ((e->demande & DEM_FONCTION) && d.no_fo >= 1) {
        e->nofen = fen;
        e->no_fo = d.no_fo;
        e->retour = RET_FONCTION;
        return true;
    }
    // The point is the snapped place of the last motion, not the pixel of the press.
    double x = Xmemo, y = Ymemo;
    // One call takes the feedback off and the next puts it back, so the screen and mire_affichee
    // are unchanged. The gain is in x and y, which come back as fmire's routines left them.
    fmire(&x, &y, Anfen, 0);
    fmire(&x, &y, Anfen, 1);
    e->xpel = static_cast<int>(x);
    e->ypel = static_cast<int>(y);
    e->nofen = fen;
    select_fenetre(fen);
    systouser(x, y, &e->xut, &e->yut);
    e->bouton = d.bouton;
    e->retour = RET_POINT;
    // A request that takes no point ignores the press and goes on waiting.
    if (e->demande & DEM_POINT) {
        // A view reaching past the database's bound shows places no element may take.
        if (!point_admis(e->xut, e->yut)) {
            e->retour = RET_RIEN;
            return false;
        }
        e->no_fo = 0;
        return true;
    }
    return false;
}

bool appui_interface(const _GRX_EVENEMENT& ev, ENTREE* e)
{
    switch (ev.bouton_appui.no_fo) {
    case NOFO_ROTATION: return rotation(ev, e);
    case NOFO_LISTE_PLUS: agrandit_fenetre_liste(); break;
    case NOFO_LISTE_MOINS: reduit_fenetre_liste(); break;
    case NOFO_GRILLE: change_etat_grille(); break;
    case NOFO_PANELS: bascule_panels(); break;
    case NOFO_DEROULANTS: bascule_deroulants(); break;
    case NOFO_FERME_TOUT: ferme_flottants(); break;
    case NOFO_POLAIRE: change_etat_polaire(); break;
    default: break;
    }
    return false;
}

bool appui(const _GRX_EVENEMENT& ev, ENTREE* e)
{
    const GRX_DIGIT& d = ev.bouton_appui;
    // The order of these filters matters: each layer may consume the press, and the general code
    // below must see only what they all declined. From the order and menu layers, 1 ends the
    // request and any other non-zero value just consumes the press.
    if (test_fenetre_opengl(d.nofen) && gere_action_opengl(ev))
        return false;
    if (gere_action_editeur(ev) || tbl_gere_actions_tableur(e, ev))
        return false;
    int r = gere_action_ordo(ev, e);
    if (r != 0)
        return r == 1;
    r = gere_action_menu(ev, e);
    if (r != 0)
        return r == 1;
    if (d.no_fo == BOUTON_BOITE4)
        return false;
    int fen = get_nofen_zor(d.nofen);
    caracs_entree.fen = fen;
    if (fen == FEN_TRAVAIL)
        return false;
    caracs_entree.etatbouton = d.bouton;
    caracs_entree.etat = d.etat;
    // Button 3 never answers a request; it opens the panel of the current function, if there is
    // one.
    if (d.bouton == 3) {
        int courant = get_nofo_courant();
        if (courant > 0)
            affiche_panel_nofo(courant);
        return false;
    }
    if (d.bouton != 1)
        return false;
    if (fen > 0)
        return appui_graphique(ev, e, fen);
    if (d.no_fo == -1)
        return false;
    // Panel codes are excluded here and dealt with further down, because they may lie below
    // NOFO_INTERFACE too.
    if (d.no_fo < NOFO_INTERFACE && nofo_panel(d.no_fo) == 0) {
        e->nofen = fen;
        int reponse = -1;
        if (question_demandee(e)) {
            reponse = recherche_no_reponse_digit(d.nofen, d.no_fo);
            e->no_reponse = reponse;
            e->retour = RET_REPONSE;
            // Without a valid answer the press is not lost: the same button may still count as a
            // function below.
            if (reponse > 0)
                return true;
        }
        if ((e->demande & DEM_FONCTION) && d.no_fo >= 1) {
            // Code 12 is never returned as a function from this path; the press is dropped.
            if (d.no_fo == 12)
                return false;
            e->no_fo = d.no_fo;
            e->retour = RET_FONCTION;
            return true;
        }
        if (d.no_fo == NOFO_LISTE_RAPPEL)
            affiche_fenetre_liste();
        return false;
    }
    if (nofo_panel(d.no_fo) != 0) {
        gere_action_panel(ev);
        return actions_panel(e);
    }
    return appui_interface(ev, e);
}

bool mouvement(const _GRX_EVENEMENT& ev, ENTREE* e)
{
    const GRX_DIGIT& d = ev.souris_bouge;
    if (test_fenetre_opengl(d.nofen) && gere_action_opengl(ev))
        return false;
    if (test_fenetre_panel(d.nofen) || test_fenetre_info(d.nofen) || test_bouton_gi(d.nobou))
        return false;
    if (gere_action_menu(ev, e) != 0 || traite_message2(ev) != 0)
        return false;
    int fen = get_nofen_zor(d.nofen);
    if (fen <= 0 || fen == FEN_TRAVAIL)
        return false;
    // Must run before Xmemo, Ymemo and Anfen change: the old feedback is erased by drawing it
    // again at exactly the old place and in the old window.
    if (mire_affichee)
        mire_bascule(0);
    // Over a part of the window outside its client area the feedback stays off, and the last place
    // inside is kept.
    if (test_client_fenetre_graphique(d.nofen, d.x, d.y) == 0) {
        mire_affichee = false;
        return false;
    }
    mire_affichee = true;
    Xmemo = d.x;
    Ymemo = d.y;
    Anfen = fen;
    mire_bascule(1);
    return false;
}

void redessine_graphique(int n)
{
    sous_mire([n] { redess_fen_graph(n); });
}

bool change_taille(const _GRX_EVENEMENT& ev, ENTREE* e)
{
    if (gere_action_opengl(ev) || gere_action_ordo(ev, e))
        return false;
    supprime_panel_ref(2);
    if (gere_action_menu(ev, e))
        return false;
    int fen = get_nofen_zor(ev.chgt_taille.nofen);
    if (fen <= 0) {
        // The main window is not a graphic one, so it lands here. The message window follows the
        // new width first, then the graphic windows are laid out again.
        if (ev.chgt_taille.nofen == grx_recup_nofen_principale()) {
            suit_largeur_fenetre_message();
            redefinition_fenetres_graphiques(1);
        }
        return false;
    }
    remet_a_jour_taille_fenetre(fen);
    if (fenetre_graphique_change_taille(fen) == 0) {
        redessine_graphique(fen);
        retrace_fenetres_flottantes();
    }
    return false;
}

bool deplace(const _GRX_EVENEMENT& ev, ENTREE* e)
{
    if (gere_action_opengl(ev) || gere_action_menu(ev, e))
        return false;
    if (gere_action_panel(ev))
        return actions_panel(e);
    if (gere_actions_palette_couleurs(ev) || gere_actions_fen_abandon_impression(ev) ||
        gere_actions_choix_couleurs(ev) || gere_actions_fenetre_debug(ev))
        return false;
    int fen = get_nofen_zor(ev.deplacement.nofen);
    if (fen <= 0) {
        if (ev.deplacement.nofen == grx_recup_nofen_principale())
            redefinition_fenetres_graphiques(1);
        return false;
    }
    if (fenetre_graphique_est_deplacee(fen) == 0)
        retrace_fenetres_flottantes();
    return false;
}

bool expose(const _GRX_EVENEMENT& ev)
{
    if (gere_action_opengl(ev))
        return false;
    int fen = get_nofen_zor(ev.affichage.nofen);
    if (fen > 0)
        redessine_graphique(fen);
    return false;
}

// SATISFAIT ends the request with the normal clean-up in digitalise, VALIDE ends it without,
// CONTINUE waits for the next event.
enum Activation { CONTINUE, SATISFAIT, VALIDE };

Activation activation(const _GRX_EVENEMENT& ev, ENTREE* e)
{
    const GRX_EXEC_FONCTION& f = ev.exec_fonction;
    if (!test_fenetre_panel(f.nofen))
        supprime_panel_ref(2);
    if (nofo_panel(f.no_fo) != 0) {
        if (gere_action_panel(ev) == 2) {
            // Panel codes are offset by 51000, so 51007 stores 7. recup_panel_validation turns the
            // stored number into a reference.
            Panel_valide = f.no_fo - 51000;
            e->tval[0] = rstate[RS_VALEUR_VALIDATION_1];
            e->tval[1] = rstate[RS_VALEUR_VALIDATION_2];
            e->tval[2] = rstate[RS_ALTITUDE_COPIE];
            e->nb_val = 3;
            return VALIDE;
        }
        return actions_panel(e) ? SATISFAIT : CONTINUE;
    }
    if (gere_action_menu(ev, e) || gere_actions_palette_couleurs(ev) || gere_actions_fen_abandon_impression(ev))
        return CONTINUE;
    int r = tbl_gere_actions_tableur(e, ev);
    // An event the spreadsheet took never reaches the tests below. A function code it asks for
    // comes before its plain validation, which ends the request only if DEM_TABLEUR was set.
    if (r != 0) {
        int code = tbl_inter_tableur();
        if (code != 0) {
            e->no_fo = code;
            return SATISFAIT;
        }
        if (r == 2 && (e->demande & DEM_TABLEUR)) {
            e->retour = RET_TABLEUR;
            return SATISFAIT;
        }
        return CONTINUE;
    }
    if (gere_actions_choix_couleurs(ev))
        return CONTINUE;
    e->nofen = get_nofen_zor(f.nofen);
    if (f.no_fo == NOFO_SAISIE)
        return gere_saisie(e) ? SATISFAIT : CONTINUE;
    return CONTINUE;
}

bool touche(const _GRX_EVENEMENT& ev, ENTREE* e)
{
    const GRX_DIGIT& d = ev.carac_appui;
    if (test_fenetre_opengl(d.nofen) && gere_action_opengl(ev))
        return false;
    if (gere_action_menu(ev, e))
        return false;
    int fen = get_nofen_zor(d.nofen);
    e->nofen = fen;
    e->carac = d.carac;
    // For a key these fields carry the raw position from the event, without the systouser
    // conversion applied to a picked point.
    e->xut = d.x;
    e->yut = d.y;
    // The function keys come before the test on DEM_TOUCHE, so a request waiting for any key does
    // not receive F2 to F5, and F7 to F9 keep their own meaning.
    switch (d.carac) {
    case XK_F2: sauve_configuration(sstate[1], "CONFIG.INI"); return false;
    case XK_F3: bascule_deroulants(); return false;
    case XK_F4: bascule_panels(); return false;
    case XK_F5: ferme_flottants(); return false;
    case XK_F7: return rotation(ev, e);
    case XK_F8: e->no_fo = NOFO_F8; return true;
    case XK_F9: e->no_fo = NOFO_F9; return true;
    default: break;
    }
    bool touche_seule = (e->demande & DEM_TOUCHE) != 0;
    if (touche_seule) {
        // A key typed in a panel belongs to that panel and does not answer the request. Escape is
        // the exception, and it is returned here as a plain key, not as NOFO_ANNULE.
        if (!test_fenetre_panel(d.nofen) || d.carac == TOUCHE_ECHAP) {
            e->nb_val = 1;
            return true;
        }
        return false;
    }
    // Under a question Return is not a text entry; it goes on to the tests below, where it may be
    // matched as an answer character.
    if (d.carac == TOUCHE_RETOUR && !question_demandee(e)) {
        e->nofen = -1;
        return gere_saisie(e) != 0;
    }
    if (d.carac == TOUCHE_ECHAP) {
        e->no_fo = NOFO_ANNULE;
        e->nofen = 0;
        return true;
    }
    if (d.carac == XK_HAUT || d.carac == XK_BAS) {
        char texte[LONG_CHAINE_ENTREE];
        // The buffer is used only when the recall reports success, because an empty list leaves it
        // unfilled.
        if ((d.carac == XK_HAUT ? recall_up(texte) : recall_down(texte)) != 0)
            force_texte_saisie(texte);
        return false;
    }
    if (d.carac == XK_SUPPR) {
        if (fen > 0) {
            e->no_fo = NOFO_SUPPRIME;
            e->retour = RET_FONCTION;
            return true;
        }
        return false;
    }
    if (e->demande & (DEM_VALEURS | DEM_TEXTE)) {
        // Keys typed outside an entry field are passed on to one, so that the user need not click
        // it first. Fields that already have the key, and panels, are left alone.
        if (!is_bouton_saisie(d.nobou) && !tbl_is_bouton_saisie_tableur(d.nofen, d.nobou) &&
            !test_fenetre_panel(d.nofen))
            envoi_evenement_saisie();
        return false;
    }
    if (question_demandee(e) && test_question_panel() == 0) {
        e->no_reponse = recherche_no_reponse_carac(d.carac);
        return e->no_reponse > 0;
    }
    return false;
}

bool element_liste(const _GRX_EVENEMENT& ev, ENTREE* e)
{
    supprime_panel_ref(2);
    if (gere_action_panel(ev) != 0)
        return actions_panel(e);
    // A single click only places the text in the entry field, where it can be edited. A double
    // click also submits it, as Return would.
    force_texte_saisie(ev.element_clique.chaine);
    if (ev.element_clique.double_click)
        return gere_saisie(e) != 0;
    return false;
}

bool entree_fenetre(const _GRX_EVENEMENT& ev)
{
    int n = ev.souris_bouge.nofen;
    // These windows are not drawing areas, so the feedback must not stay lit behind the cursor
    // once it enters them.
    if (test_fenetre_panel(n) || test_fenetre_info(n) || test_fenetre_principale(n) || test_fenetre_deroulant(n))
        ote_mire();
    return false;
}

// Routes one event; VALIDE returns at once, without the clean-up.
Activation route(const _GRX_EVENEMENT& ev, ENTREE* e)
{
    auto fini = [](bool b) { return b ? SATISFAIT : CONTINUE; };
    switch (ev.type_evenement) {
    case GRX_EVT_RELACHE: return fini(relache(ev, e));
    case GRX_EVT_APPUI: return fini(appui(ev, e));
    case GRX_EVT_MOUVEMENT: return fini(mouvement(ev, e));
    case GRX_EVT_TAILLE: return fini(change_taille(ev, e));
    case GRX_EVT_DEPLACEMENT: return fini(deplace(ev, e));
    case GRX_EVT_EXPOSE:
    case GRX_EVT_DESICONIFICATION: return fini(expose(ev));
    // Tab and back-tab leave a field as a validation does, so the three events share one handler.
    case GRX_EVT_FONCTION:
    case GRX_EVT_TAB:
    case GRX_EVT_BACKTAB: return activation(ev, e);
    case GRX_EVT_TOUCHE: return fini(touche(ev, e));
    case GRX_EVT_ELEMENT: return fini(element_liste(ev, e));
    case GRX_EVT_DESTRUCTION:
        if (gere_action_opengl(ev))
            return CONTINUE;
        return fini(gere_destruction(ev, e) != 0);
    case GRX_EVT_ENTREE: return fini(entree_fenetre(ev));
    case GRX_EVT_SCROLL:
        if (!gere_actions_palette_couleurs(ev))
            gere_actions_scroll_fenetres(ev);
        return CONTINUE;
    case GRX_EVT_SORTIE:
        if (test_fenetre_opengl(ev.sortie.nofen))
            gere_action_opengl(ev);
        else
            gere_action_menu(ev, e);
        return CONTINUE;
    default: return CONTINUE;
    }
}

}  // namespace

int traite_message2(_GRX_EVENEMENT ev)
{
    // The help text is followed only while this flag is 0, and it starts at 1. Returning 0 lets
    // mouvement go on to move the feedback.
    if (Fonction_active != 0)
        return 0;
    if (test_fenetre_deroulant(ev.souris_bouge.nofen)) {
        // affiche_message_fonction_active returns 0 in every case, so a change is detected by
        // comparing Memo_nofo before and after.
        int avant = Memo_nofo;
        affiche_message_fonction_active(ev.souris_bouge.no_fo);
        return Memo_nofo != avant ? 1 : 0;
    }
    // The text is cleared once on leaving the pull-down; with Memo_nofo back at -1, later motions
    // do nothing.
    if (Memo_nofo != -1) {
        Memo_nofo = -1;
        change_message2(" ");
    }
    return 0;
}

void digitalise(ENTREE* e)
{
    // Type 100 replaces only an unset type, and it stays in mactuel after this request ends.
    if (affiche_noplan && mactuel.t == 0)
        mactuel.t = 100;
    // Only answer fields are reset. What the caller asked for, such as demande, chaine and
    // separateur, is untouched and is read just below.
    init_entree(e);
    init_recall();
    grx_flush_fenetres_graphiques();
    mire_affichee = false;
    if (Anfen != 0) {
        mire_bascule(0);
        mire_affichee = true;
    }
    if (question_demandee(e))
        affiche_question(e->nofo_panel, e->demande, e->chaine, e->separateur);
    if (!(e->demande & DEM_TOUCHE))
        init_saisie_fen_message();
    init_caracs_entree();
    Panel_valide = -1;
    for (;;) {
        _GRX_EVENEMENT ev;
        if (grx_digitaliseur(&ev, 1) == 0)
            continue;
        // These two calls bracket the handler. mire_affichee is tested again after it because the
        // handler may have put the feedback on or off.
        if (mire_affichee)
            grx_ote_mire_si_necessaire(&ev, Xmemo, Ymemo, Anfen);
        Activation a = route(ev, e);
        if (mire_affichee)
            grx_met_mire_si_necessaire(&ev, Xmemo, Ymemo, Anfen);
        // A validated panel keeps the feedback and any question on the screen.
        if (a == VALIDE)
            return;
        if (a == SATISFAIT)
            break;
    }
    ote_mire();
    // The element just picked may change its drawing (marked, removed): the next request does not
    // light it again before the cursor rests on it.
    oublie_surlignage();
    if (question_demandee(e))
        efface_question(e->demande);
}

void init_entree(ENTREE* e)
{
    e->retour = RET_RIEN;
    e->xut = e->yut = 0.0;
    e->xpel = e->ypel = 0;
    e->bouton = 0;
    e->carac = 0;
    e->no_reponse = 0;
    e->nb_val = 0;
    e->no_fo = 0;
    for (double& v : e->tval)
        v = 0.0;
    e->nofen = -1;
}

namespace {

// Why a typed field is no value, shown in the message line while the request goes on: a
// character that separates values elsewhere, letters the calculator does not know, or any
// other fault.
constexpr int MESS_SEPARATEUR = 1341, MESS_LETTRES = 1342, MESS_PAS_UNE_VALEUR = 1343, MESS_PAS_DE_CODE = 1346,
              MESS_PAS_DE_SAISIE = 1347, MESS_HORS_BORNE = 1820;

// Written as "not above the bound" so that a NaN, which fails every comparison, is refused along
// with infinities.
bool valeur_admise(double v) { return std::fabs(v) <= VALEUR_MAX; }

bool point_admis(double x, double y)
{
    if (valeur_admise(x) && valeur_admise(y))
        return true;
    note_message_saisie(MESS_HORS_BORNE, "");
    return false;
}

void explique_refus(const char* champ, int separateur)
{
    // Faults are ranked. With ';' as separator, "1,5" is blamed on the separator, and so is "1 2";
    // "1 a" is blamed on its letters, because a blank counts only when no letter is present.
    bool separe = false, blanc = false, lettres = false;
    for (const char* c = champ; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        separe = separe || (strchr(";,:|", u) && u != separateur);
        blanc = blanc || u == ' ' || u == '\t';
        lettres = lettres || isalpha(u);
    }
    // Blanks between plain numbers split nothing either.
    if (separe || (blanc && !lettres)) {
        // Builds the tail of the message, such as " ';'", to show which separator is expected.
        const char suite[5] = {' ', '\'', static_cast<char>(separateur), '\'', 0};
        note_message_saisie(MESS_SEPARATEUR, suite);
    } else {
        note_message_saisie(lettres ? MESS_LETTRES : MESS_PAS_UNE_VALEUR, "");
    }
}

// Parses typed values: fields at the separator, each evaluated by the calculator; stops after
// nine fields or at the first in error, which does not count. A text of which no value is read
// says why.
int lit_valeurs(ENTREE* e)
{
    const char* t = e->chaine;
    char sep[2] = {static_cast<char>(e->separateur), 0};
    int longueur = static_cast<int>(strlen(t));
    // With ';' as separator, "10;20" gives fin 2 and the field "10", then debut 3, no further
    // separator, fin 5 and the field "20": n ends at 2. With a separator of 0 the whole text is a
    // single field.
    int debut = 0, n = 0;
    while (n < NB_VAL_ENTREE && debut <= longueur) {
        int fin = sep[0] ? str_pos(sep, t, debut) : -1;
        if (fin < 0)
            fin = longueur;
        // A field wider than the buffer is cut to its first 79 characters.
        char brut[LONG_CHAMP], champ[LONG_CHAMP];
        int l = fin - debut;
        if (l > LONG_CHAMP - 1)
            l = LONG_CHAMP - 1;
        str_sub(brut, t, debut, l);
        str_trim(champ, brut);
        int erreur = 0;
        compilst(champ, &e->tval[n], &erreur);
        if (erreur != 0) {
            e->tval[n] = 0.0;
            // The reason is given only if the first field fails. In "12;abc", if the second field
            // is in error, the request still succeeds with nb_val 1 and no message.
            if (n == 0)
                explique_refus(champ, e->separateur);
            break;
        }
        // The database holds no coordinate past its bound: one such field refuses the whole text,
        // since the fields before it alone would be read as another answer.
        if (!valeur_admise(e->tval[n])) {
            for (double& v : e->tval)
                v = 0.0;
            e->nb_val = 0;
            note_message_saisie(MESS_HORS_BORNE, "");
            return 0;
        }
        n++;
        if (fin >= longueur)
            break;
        debut = fin + 1;
    }
    e->nb_val = n;
    return n > 0 ? 1 : 0;
}

// "!" and a function code typed where no text is asked, as at the command prompt: the request
// ends with that function when it takes functions; otherwise, or when no code follows, the text
// is refused with a word.
int code_tape(ENTREE* e)
{
    char texte[LONG_CHAINE_ENTREE];
    snprintf(texte, sizeof texte, "%s", e->chaine + 1);
    str_trim(texte, texte);
    const size_t l = strlen(texte);
    // Digits only, and six at most, which keeps atoi within range: "!74" gives 74, while "!7a",
    // "!1234567" and a bare "!" give 0. "!0" also gives 0 and is refused like them.
    const int code = l > 0 && l <= 6 && strspn(texte, "0123456789") == l ? atoi(texte) : 0;
    if (code != 0 && (e->demande & DEM_FONCTION)) {
        e->no_fo = code;
        e->retour = RET_FONCTION;
        return 1;
    }
    note_message_saisie(MESS_PAS_DE_CODE, "");
    return 0;
}

}  // namespace

int gere_saisie(ENTREE* e)
{
    recup_saisie_fen_message(e->chaine);
    // The text goes to the list before any test, so an entry refused below is handed to it as
    // well.
    ajoute_chaine_liste(e->chaine);
    // An empty entry ends any request and leaves retour as it was, even when text is asked for:
    // the caller must check chaine and not expect RET_TEXTE.
    if (e->chaine[0] == 0) {
        e->nb_val = 1;
        return 1;
    }
    // Tested before the "!" so that a request for text can receive a text beginning with that
    // character.
    if (e->demande & DEM_TEXTE) {
        e->retour = RET_TEXTE;
        e->nb_val = 1;
        return 1;
    }
    if (e->chaine[0] == '!')
        return code_tape(e);
    if (e->demande & DEM_VALEURS) {
        e->retour = RET_VALEURS;
        return lit_valeurs(e);
    }
    // A request that reads no typed text says so.
    note_message_saisie(MESS_PAS_DE_SAISIE, "");
    return 0;
}

void init_param_mire(PARAM_MIRE* m) { memset(m, 0, sizeof *m); }
void recup_param_mire(PARAM_MIRE* m) { *m = mactuel; }
void annule_param_mire(void) { init_param_mire(&mactuel); }

void init_caracs_entree(void)
{
    caracs_entree.fen = -1;
    caracs_entree.etatbouton = 0;
    caracs_entree.etat = 0;
    // -1 marks slots that no pick has filled; relache overwrites them when it finds something
    // under the cursor.
    for (int32_t& i : caracs_entree.info)
        i = -1;
}

void fmire(double* x, double* y, int fenetre, int mode)
{
    // Raised for the whole drawing so that code called from here can ask mire_en_cours whether it
    // runs inside the feedback.
    during_mire = 1;
    if (fenetre >= 1 && fenetre <= 16) {
        if (bstate[BS_CACHE_AFFICHAGE] && get_mask_flying_enculator() >= 0)
            flying_enculator(x, y, fenetre, mode);
        if (bstate[BS_LMIRE])
            mire_longue(x, y, fenetre);
        if (bstate[BS_MIRE_OUTIL])
            mire_outil(x, y, fenetre);
    }
    // When appel_mires returns 0, the coordinates are displayed instead. They are read after the
    // routines above, so any change those made to x and y is included.
    if (fenetre > 0 && appel_mires(mactuel.t, x, y, fenetre) == 0) {
        int courant = get_fenetre();
        select_fenetre(fenetre);
        double xu, yu;
        systouser(*x, *y, &xu, &yu);
        // The polar display uses the window's type plus 100: a type of 2 becomes 102.
        affichage(tp[fenetre] + (bstate[BS_POLAIRE] ? 100 : 0), 1, xu, yu);
        // Puts back the selection found on entry, since the feedback may be drawn in the middle of
        // work on another window.
        select_fenetre(courant);
    }
    during_mire = 0;
}

int mire_en_cours(void) { return during_mire; }
// The comma operator sets the flag and then yields 0; the other setters in this group return 0 the
// same way.
int autorise_affichage_noplan(void) { return affiche_noplan = 1, 0; }
int stop_affichage_noplan(void) { return affiche_noplan = 0, 0; }
int test_affichage_noplan(void) { return affiche_noplan; }
int affecte_inter_clic(int code) { return Inter_clic = code, 0; }
int recup_panel_validation(void) { return Panel_valide == -1 ? -1 : reference_panel(Panel_valide); }
int recup_fenetre_curseur(void) { return get_nofen_zor(Memo_fenetre_clic); }
int affecte_affichage_fonction_active(int valeur) { return Fonction_active = valeur, 0; }

int affiche_message_fonction_active(int code)
{
    char texte[LONG_CHAINE_ENTREE];
    if (recup_info_bouton_menu_derou(code, texte)) {
        // The text is rewritten only when the code changes, so repeated motions over one entry
        // cost nothing on the screen.
        if (code != Memo_nofo) {
            Memo_nofo = code;
            change_message2(texte);
        }
    } else {
        Memo_nofo = -1;
        change_message2("");
    }
    return 0;
}

int retrace_fenetres_flottantes(void)
{
    retrace_panels();
    retrace_tout_deroulant();
    retrace_fenetre_outils();
    return 0;
}

int gere_destruction(_GRX_EVENEMENT ev, ENTREE* e)
{
    int fen = get_nofen_zor(ev.destruction.nofen);
    // Panels come first: closing one may ask for a function, which ends the request. Without such
    // a code the closing is simply absorbed.
    if (gere_action_panel(ev) != 0) {
        int code = inter_maj_state();
        if (code == 0)
            return 0;
        e->no_fo = code;
        e->nofen = fen;
        e->retour = RET_FONCTION;
        return 1;
    }
    if (fenetre_graphique_est_detruite(fen) != 0)
        return 0;
    if (gere_action_ordo(ev, e) || gere_action_menu(ev, e) || gere_actions_palette_couleurs(ev) ||
        gere_actions_fen_abandon_impression(ev) || tbl_gere_actions_tableur(nullptr, ev) ||
        gere_actions_choix_couleurs(ev) || gere_actions_fenetre_debug(ev))
        return 0;
    if (fen <= 0)
        return 0;
    e->nofen = fen;
    e->no_fo = NOFO_FENETRE_FERMEE;
    e->retour = RET_FONCTION;
    // The feedback's window may be the one just closed, so its place is forgotten. Otherwise
    // ote_mire or the next request would draw into a window that is gone.
    Anfen = 0;
    mire_affichee = false;
    return 1;
}

void init_recall(void) { position_recall = 1; }

int recall_up(char* texte)
{
    int n = recup_nombre_elements_liste();
    if (n == 0)
        return 0;
    // Wraps past the end: with three entries, successive calls fetch 1, 2, 3, then 1 again.
    if (n < position_recall)
        position_recall = 1;
    int r = recup_chaine_liste(position_recall, texte);
    position_recall++;
    return r;
}

int recall_down(char* texte)
{
    int n = recup_nombre_elements_liste();
    if (n == 0)
        return 0;
    // Wraps below the start: from position 1 with three entries, successive calls fetch 1, 3, 2,
    // then 1 again.
    if (position_recall < 1)
        position_recall = n;
    int r = recup_chaine_liste(position_recall, texte);
    position_recall--;
    return r;
}

int entree_default(const char* texte) { return ajoute_chaine_liste(texte); }
