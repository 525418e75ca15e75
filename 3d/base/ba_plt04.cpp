// The plot command: the paper frame placed on a window at a scale, the plotter choice, the plot
// preview in window 17 and the plot itself; and the copy of a whole window to the output device.
#include "ap_svc.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_plt.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_trc.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"
#include "io_dev.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"
#include "x11_des.h"
#include "x11_ini.h"
#include "x11_ope.h"
#include "x11_sys.h"
#include "zvgda.h"

namespace {

constexpr int FEN_APERCU = 17;
constexpr int MIRE_CADRE = 7;
// Drawing modes of the frame: drawn so that drawing it again with EFFACE removes it.
constexpr int MODE_CADRE = 1024, EFFACE = -1;
constexpr int PANEL_PLACEMENT = 193, PANEL_CHOIX = 194;

// Kept between calls: the window the frame stands on (-1 or 0: none), its centre and its
// rectangle in that window's user coordinates.
int fen_trace = -1;
double centre[2] = {0, 0};
double cadre[4] = {0, 0, 0, 0};  // x min, y min, x max, y max

// The plotter choice as it was when the catalogue was opened (answer 123).
struct ChoixTraceur {
    char nom[LONG_SSTATE];
    int traceur, format, ouverture, orientation;
};
ChoixTraceur choix_avant{};

// Paper units per user unit. A denominator or unit factor at or below zero gives no ratio
// (0), which the callers refuse as any ratio not above tolC.
double rapport_echelle()
{
    if (istate[IS_ECHELLE_DENOMINATEUR] <= 0 || !(rstate[RS_COEF_UNITE] > 0))
        return 0;
    return double(istate[IS_ECHELLE_NUMERATEUR]) / double(istate[IS_ECHELLE_DENOMINATEUR]) / rstate[RS_COEF_UNITE];
}

struct Papier {
    double largeur = 0, hauteur = 0;
};

Papier papier(int periph)
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    GetDimensionPeriphe(periph, &x0, &y0, &x1, &y1);
    return {x1 - x0, y1 - y0};
}

// The four sides in user coordinates of the current window.
void trace_cadre(int mode)
{
    sysattribut_tracer(mode, istate[IS_COULEUR], 0, 0, 0);
    xline(cadre[0], cadre[1], cadre[0], cadre[3]);
    xline(cadre[0], cadre[3], cadre[2], cadre[3]);
    xline(cadre[2], cadre[3], cadre[2], cadre[1]);
    xline(cadre[2], cadre[1], cadre[0], cadre[1]);
}

void cadre_sur_fenetre(int mode)
{
    select_fenetre(fen_trace);
    trace_cadre(mode);
}

// The switches of the tool path and tool display commands are off during output.
struct Interrupteurs {
    int b23, b26, b29;
    Interrupteurs() : b23(bstate[BS_STOPTRAJET]), b26(bstate[BS_SIMOUTIL]), b29(bstate[BS_ONOFFOUTIL]) { bstate[BS_STOPTRAJET] = bstate[BS_SIMOUTIL] = bstate[BS_ONOFFOUTIL] = 0; }
    ~Interrupteurs() { bstate[BS_STOPTRAJET] = b23, bstate[BS_SIMOUTIL] = b26, bstate[BS_ONOFFOUTIL] = b29; }
};

struct Bornes {
    int g, d, b, h;
};
Bornes bornes(int n) { return {get_xfen_g(n), get_xfen_d(n), get_yfen_b(n), get_yfen_h(n)}; }
void pose_bornes(int n, const Bornes& p)
{
    put_xfen_g(n, p.g), put_xfen_d(n, p.d), put_yfen_b(n, p.b), put_yfen_h(n, p.h);
}

// The frame from its centre and the paper at the present ratio; false (message 7) without one.
bool calcule_cadre(const Papier& p)
{
    const double r = rapport_echelle();
    if (!(r > tolC)) {
        dispe(7, 0, 0);
        return false;
    }
    cadre[0] = centre[0] - p.largeur / 2 / r;
    cadre[2] = centre[0] + p.largeur / 2 / r;
    cadre[1] = centre[1] - p.hauteur / 2 / r;
    cadre[3] = centre[1] + p.hauteur / 2 / r;
    return true;
}

// An input while the frame picker runs: the window and centre of the frame.
void place_cadre(int genre, int fenetre, const double* valeurs, const Papier& p)
{
    if (genre == 2) {
        centre[0] = valeurs[0];
        centre[1] = valeurs[1];
        PARAM_MIRE aucune;
        init_param_mire(&aucune);
        int f = 0;
        double x = 0, y = 0;
        entreed(223, 0, &aucune, &f, &x, &y);
        if (f > 0)
            fen_trace = f;
        else
            dispe(96, 0, 0);
    } else if (genre > 0) {
        dispe(99, 0, 0);
    } else if (fenetre > 0) {
        fen_trace = fenetre;
    } else {
        dispe(96, 0, 0);
    }
    if (fen_trace > 0 && calcule_cadre(p))
        cadre_sur_fenetre(MODE_CADRE);
}

void choisit_traceur()
{
    if (GetCurrentOutputType() == 3) {
        ModifyDeviceOutput();
        return;
    }
    snprintf(choix_avant.nom, sizeof choix_avant.nom, "%s", sstate[34]);
    choix_avant.traceur = istate[IS_TRACEUR_CHOISI];
    choix_avant.format = istate[IS_FORMAT_TRACEUR];
    choix_avant.ouverture = istate[IS_OUVERTURE_TRACEUR];
    choix_avant.orientation = bstate[BS_ORIENTATION_TRACEUR];
    if (LoadPlotterConfiguration() == 0) {
        supprime_panel_nofo(78);
        affiche_panel_ref(PANEL_CHOIX);
    }
}

void annule_choix_traceur()
{
    snprintf(sstate[34], LONG_SSTATE, "%s", choix_avant.nom);
    istate[IS_TRACEUR_CHOISI] = choix_avant.traceur;
    istate[IS_FORMAT_TRACEUR] = choix_avant.format;
    istate[IS_OUVERTURE_TRACEUR] = choix_avant.ouverture;
    bstate[BS_ORIENTATION_TRACEUR] = choix_avant.orientation;
    supprime_panel_ref(PANEL_CHOIX);
    affiche_panel_ref(PANEL_PLACEMENT);
    UnloadPlotterConfiguration();
}

void valide_choix_traceur()
{
    if (istate[IS_TRACEUR_CHOISI] >= 0 && istate[IS_TRACEUR_CHOISI] < traceur.nbplotter)
        AffecteDefaultPlotter(&traceur.plt[istate[IS_TRACEUR_CHOISI]], istate[IS_FORMAT_TRACEUR] - 1, bstate[BS_ORIENTATION_TRACEUR], istate[IS_PORT_TRACEUR]);
    supprime_panel_ref(PANEL_CHOIX);
    affiche_panel_ref(PANEL_PLACEMENT);
    UnloadPlotterConfiguration();
}

// Code 78: the input loop of the placement; the code the user left it with.
int placement()
{
    affiche_panel_nofo(78);
    const bool feuille = gd_is_fiche_remplie() != 0;
    if (fen_trace > 0 && !feuille)
        cadre_sur_fenetre(MODE_CADRE);
    PARAM_MIRE mire;
    init_param_mire(&mire);
    int message = 447;
    Papier p;
    for (;;) {
        int fenetre = 0, genre = 0;
        double valeurs[NB_VAL_ENTREE] = {0};
        const int code = entreedvnm(message, 0, &mire, &fenetre, &centre[0], &centre[1], valeurs, &genre);
        if (code == 0) {
            if (feuille)
                continue;
            if (mire.t == MIRE_CADRE)
                place_cadre(genre, fenetre, valeurs, p);
            init_param_mire(&mire);
            message = 447;
        } else if (code == 124) {
            if (feuille)
                continue;
            if (fen_trace > 0)
                cadre_sur_fenetre(EFFACE);
            fen_trace = -1;
            if (!(rapport_echelle() > tolC)) {
                dispe(7, 0, 0);
                continue;
            }
            p = papier(GetCurrentOutputType());
            init_param_mire(&mire);
            mire.t = MIRE_CADRE;
            mire.fen = 0;
            mire.e1[0] = p.largeur / 2;
            mire.e1[1] = p.hauteur / 2;
            message = 573;
        } else if (code == 123) {
            init_param_mire(&mire);
            message = 447;
            choisit_traceur();
        } else if (code == 580) {
            init_param_mire(&mire);
            message = 447;
            annule_choix_traceur();
        } else if (code == 581) {
            init_param_mire(&mire);
            message = 447;
            valide_choix_traceur();
        } else {
            if (fen_trace > 0 && !feuille)
                cadre_sur_fenetre(EFFACE);
            supprime_panel_nofo(78);
            return code;
        }
    }
}

// Code 81: the paper and what the plot window shows inside the frame, in window 17.
int apercu()
{
    if (gd_is_fiche_remplie()) {
        gd_apercu_fenetre_gdao(25052, 0);
        return 0;
    }
    if (fen_trace <= 0) {
        dispe(370, 0, 0);
        return ANNULE;
    }
    dispm(1150, 0);
    const Papier p = papier(GetCurrentOutputType());
    Interrupteurs coupes;
    int w = grx_recup_lar_ecran() / 2, h = grx_recup_hau_ecran() / 2;
    if (fenetre_speciale_existe())
        close_fenetre_speciale();
    if (open_fenetre_speciale(w - w / 2, w + w / 2, h - h / 2, h + h / 2, 1) <= 0)
        return 0;
    w -= 2;
    h -= 2;
    if (!(p.largeur > 0) || !(p.hauteur > 0) || w <= 0 || h <= 0)
        return 0;
    const double echelle = double(h) / w < p.hauteur / p.largeur ? h / p.hauteur : w / p.largeur;
    const double demi_l = p.largeur * echelle / 2, demi_h = p.hauteur * echelle / 2;
    const Bornes avant = bornes(FEN_APERCU);
    const int sys = get_nofen_systeme(FEN_APERCU);
    grx_affecte_hauteur_fenetre(sys, h);
    grx_affecte_largeur_fenetre(sys, w);
    pose_bornes(FEN_APERCU, {int(w / 2 - demi_l), int(w / 2 + demi_l), int(h / 2 - demi_h), int(h / 2 + demi_h)});
    select_fenetre(FEN_APERCU);
    setscale(cadre[0], cadre[2], cadre[1], cadre[3]);
    copietatfen(fen_trace, FEN_APERCU);
    grx_alloue_image(FEN_APERCU);
    grx_enable_backingstore(sys, 1);
    if (bstate[BS_CADRE_SORTIE])
        trace_cadre(MODE_CADRE);
    plall_color_c(FEN_APERCU, 1);
    grx_trace_image(0);
    // Neither the image nor the drawing into it outlives the preview.
    grx_desalloue_image();
    grx_enable_backingstore(sys, 0);
    pose_bornes(FEN_APERCU, avant);
    return 0;
}

// The window sized to the paper in device steps while it is drawn on the device.
void taille_papier(int sys, const Papier& p, double pas_x, double pas_y)
{
    grx_affecte_hauteur_fenetre(sys, int(p.hauteur * pas_y));
    grx_affecte_largeur_fenetre(sys, int(p.largeur * pas_x));
}

// Code 82: the frame's contents to the plotter or printer, pen by pen.
int trace()
{
    if (gd_is_fiche_remplie()) {
        gd_imprim_document(25190, 0);
        return 0;
    }
    if (fen_trace <= 0) {
        dispe(370, 0, 0);
        return ANNULE;
    }
    Interrupteurs coupes;
    select_fenetre(fen_trace);
    const Bornes avant = bornes(fen_trace);
    const int sys = get_nofen_systeme(fen_trace);
    const int haut = grx_recup_hauteur_fenetre(sys), large = grx_recup_largeur_fenetre(sys);
    const int periph = OpenPeriphe(GetCurrentOutputType());
    if (periph > 0) {
        dispm(172, 0);
        const Papier p = papier(periph);
        double pas_x = 0, pas_y = 0;
        GetNbStepMMPeriphe(periph, &pas_x, &pas_y);
        int xg, yb, xd, yh;
        double x0, x1, y0, y1;
        sauve_param_nof(&xg, &yb, &xd, &yh, &x0, &x1, &y0, &y1);
        taille_papier(sys, p, pas_x, pas_y);
        init_grafix(periph);
        put_cte_croix(2.5 * pas_x);
        put_cte_croix_fixe(1);
        echelle_periphe(2, fen_trace, cadre[0], cadre[2], cadre[1], cadre[3]);
        if (bstate[BS_CADRE_SORTIE])
            trace_cadre(MODE_CADRE);
        plall_color_c(fen_trace, 1);
        select_fenetre(fen_trace);
        restitue_param_nof(xg, yb, xd, yh, x0, x1, y0, y1);
        init_grafix(1);
        select_fenetre(fen_trace);
        if (ClosePeriphe(periph) != 0)
            dispe(197, 0, 0);
    } else if (periph == -2) {
        dispe(198, 0, 0);
    }
    grx_affecte_hauteur_fenetre(sys, haut);
    grx_affecte_largeur_fenetre(sys, large);
    pose_bornes(fen_trace, avant);
    return 0;
}

}  // namespace

int moniteurtraceur(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int resultat = 17;
    if (nofo == 78)
        resultat = placement();
    else if (nofo == 81)
        resultat = apercu();
    else if (nofo == 82)
        resultat = trace();
    if (traceur.nbplotter != 0)
        UnloadPlotterConfiguration();
    if (resultat == ANNULE) {
        for (int ref = 193; ref <= 199; ++ref)
            if (panel_ouvert_ref(ref)) {
                supprime_panel_ref(ref);
                break;
            }
        resultat = 0;
    }
    allumefctm(nofo, bstate[BS_COULEUR_FIN_FONCTION] ? 10 : 15);
    return resultat;
}

int copy2plotter(int, int)
{
    const int courante = get_fenetre();
    const int fenetre = courante > 0 ? courante : 1;
    const int periph = OpenPeriphe(GetCurrentOutputType());
    if (periph <= 0) {
        if (periph == -2)
            dispe(198, 0, 0);
        return 0;
    }
    const int sys = get_nofen_systeme(fenetre);
    const int haut = grx_recup_hauteur_fenetre(sys), large = grx_recup_largeur_fenetre(sys);
    const Papier p = papier(periph);
    double pas_x = 0, pas_y = 0;
    GetNbStepMMPeriphe(periph, &pas_x, &pas_y);
    dispm(172, 0);
    {
        Interrupteurs coupes;
        select_fenetre(fenetre);
        int xg, yb, xd, yh;
        double x0, x1, y0, y1;
        sauve_param_nof(&xg, &yb, &xd, &yh, &x0, &x1, &y0, &y1);
        taille_papier(sys, p, pas_x, pas_y);
        init_grafix(periph);
        echelle_periphe(1, fenetre, 0, 0, 0, 0);
        plall_c(fenetre, 1);
        select_fenetre(fenetre);
        restitue_param_nof(xg, yb, xd, yh, x0, x1, y0, y1);
    }
    init_grafix(1);
    select_fenetre(courante > 0 ? courante : fenetre);
    if (ClosePeriphe(periph) != 0)
        dispe(197, 0, 0);
    grx_affecte_hauteur_fenetre(sys, haut);
    grx_affecte_largeur_fenetre(sys, large);
    return 0;
}

int recup_cadre_traceur(double* rectangle)
{
    for (int i = 0; i < 4; ++i)
        rectangle[i] = cadre[i];
    return fen_trace;
}

void affecte_cadre_traceur(int fenetre, const double* rectangle)
{
    fen_trace = fenetre;
    for (int i = 0; i < 4; ++i)
        cadre[i] = rectangle[i];
    centre[0] = (cadre[0] + cadre[2]) / 2;
    centre[1] = (cadre[1] + cadre[3]) / 2;
}
