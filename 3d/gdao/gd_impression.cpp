// A sheet page previewed in the special window at the plotter paper's scale, drawn as an image for
// the catalogue, and printed on the output device: the sheet, then each view window into its frame.
#include "gd_impression.h"

#include "gd_document.h"
#include "gd_entree.h"
#include "gd_fen29.h"
#include "gd_fenetres.h"
#include "gd_int.h"
#include "gd_listes.h"
#include "gd_pages.h"
#include "gd_structure.h"
#include "zvgda.h"

#include "agc_dia.h"
#include "ba_att.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_geo.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"
#include "io_dev.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "x11_des.h"
#include "x11_ini.h"
#include "x11_ope.h"
#include "zvlwk.h"

#include <cstdint>
#include <cstring>

namespace {

// Draws the current sheet page in the special window, as preview or catalogue image, or on the
// output device. gd_apercu_page and gd_imprim_page follow one path: hold the display state, centre
// the sheet, hide or mark the view elements, draw the sheet, then draw each view by lending its
// extent to the one target window. The preview scales screen positions by a factor; printing
// computes frames in device steps. Both alter shared state such as clipping, current database and
// window bounds, which has to be put back before returning.
bool base_ouverte() { return istate[IS_FENETRE_FEUILLE] > 0; }

// Pixel bounds of a window in the order left, right, bottom, top; the braced lists below depend on
// that order.
struct Bornes {
    int g, d, b, h;
};
Bornes bornes(int n) { return {get_xfen_g(n), get_xfen_d(n), get_yfen_b(n), get_yfen_h(n)}; }
void pose_bornes(int n, const Bornes& p) { put_xfen_g(n, p.g), put_xfen_d(n, p.d), put_yfen_b(n, p.b), put_yfen_h(n, p.h); }

// The display state held while a page is drawn for preview or print.
struct EtatAffichage {
    // prend and rend go in pairs. There is no destructor, so each return after prend has to call
    // rend itself.
    int b5 = 0;
    void prend()
    {
        b5 = bstate[BS_VISUEXT];
        bstate[BS_VISUEXT] = 0;
        bstate[BS_MARQUE_TEXTES_VOCAB] = 0;
        gd_force_mode_apercu_voc();
    }
    void rend() const
    {
        bstate[BS_VISUEXT] = b5;
        // Set to 1 rather than to a saved value, unlike BS_VISUEXT.
        bstate[BS_MARQUE_TEXTES_VOCAB] = 1;
    }
};

// The image of an image window: its file and its pixel size; false when there is none to show.
bool image_zone(int typ, int zone, int ref, int cre, char* adrs, char* fic, int* w, int* h, int* icadre)
{
    // Window types other than 10 and 13 hold no image; a false sends the caller to the ordinary
    // drawing of the view's database.
    if (typ != 10 && typ != 13)
        return false;
    int ind_bdd = -1;
    GD_SBDDGDAO m;
    gd_init_membre_liste_bdd(&m);
    // A view with no database, an unnamed one or the blank one has no image. The page looked up is
    // the current one, so IS_PAGE_DOCUMENT must be right before the call.
    if (gd_trouve_bdd2(typ, istate[IS_PAGE_DOCUMENT], zone, ref, cre, &ind_bdd) != 0 || ind_bdd < 0 ||
        gd_trouve_membre_liste_bdd(ind_bdd, &m) != 0 || !m.nom_bdd.str || !m.nom_bdd.str[0] ||
        strcmp(m.nom_bdd.str, GD_NOM_BDD_VIERGE) == 0)
        return false;
    gd_get_att_ima_cadre(typ, istate[IS_PAGE_DOCUMENT], zone, ref, cre, icadre);
    gd_get_adrs_fic_rendu(m, adrs, fic);
    return lwk_taille_fichier(adrs, fic, w, h) == 0;
}

// Drawing scale divided by u; a zero denominator counts as 1. With a scale of 1/2 and u = 1 the
// result is 0.5.
double echelle_trace(double u) { return double(istate[IS_ECHELLE_NUMERATEUR]) / (istate[IS_ECHELLE_DENOMINATEUR] ? istate[IS_ECHELLE_DENOMINATEUR] : 1) / u; }

}  // namespace

int gd_no_bdd_vierge(void)
{
    const int ind = gd_ind_bdd_vierge();
    GD_SBDDGDAO m;
    gd_init_membre_liste_bdd(&m);
    // -1 tells the callers that there is no blank database.
    if (ind < 0 || gd_trouve_membre_liste_bdd(ind, &m) != 0)
        return -1;
    return m.no_bdd;
}

int gd_taille_papier_traceur(double* xmin, double* xmax, double* ymin, double* ymax)
{
    const int periph = GetCurrentOutputType();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    GetDimensionPeriphe(periph, &x0, &y0, &x1, &y1);
    // Half the paper divided by the scale gives an extent centred on 0: a paper 400 wide at a
    // factor of 0.5 runs from -400 to 400.
    const double e = echelle_trace(gd_get_rstate9(istate[IS_FENETRE_FEUILLE]));
    *xmax = (x1 - x0) / 2 / e;
    *xmin = -*xmax;
    *ymax = (y1 - y0) / 2 / e;
    *ymin = -*ymax;
    return 0;
}

int gd_origin_fenetre_base(void)
{
    gd_select_fenetre_fiche();
    if (bstate[BS_COLONNE_BOITES])
        gd_set_glgi(25162, 0);
    const int b = istate[IS_FENETRE_FEUILLE];
    const double W = rstate[RS_LARGEUR_PAPIER], H = rstate[RS_HAUTEUR_PAPIER];
    // The sheet is centred on the origin. The comparison is exact, so any difference sets the
    // scale again, while an extent already right leaves the zoom alone.
    if (get_xut_min(b) != -W / 2 || get_xut_max(b) != W / 2 || get_yut_min(b) != -H / 2 || get_yut_max(b) != H / 2) {
        select_fenetre(b);
        setscale(-W / 2, W / 2, -H / 2, H / 2);
        memozoom(b);
    }
    return 0;
}

int gd_copie_carac_fenetre(int fen_src, int fen_cible)
{
    // The extent is read from the source first, then set on the target, which must be selected
    // because setscale takes no window number. The previous window is selected again at the end,
    // so callers that go on to draw in the target select it themselves. They also place its pixel
    // bounds before this call.
    const double x1 = get_xut_min(fen_src), x2 = get_xut_max(fen_src);
    const double y1 = get_yut_min(fen_src), y2 = get_yut_max(fen_src);
    const int avant = get_fenetre();
    select_fenetre(fen_cible);
    setscale(x1, x2, y1, y2);
    copietatfen(fen_src, fen_cible);
    select_fenetre(avant);
    return 0;
}

int gd_decale_fenetre(int fen_src, int fen_cible, int decalx, int decaly, double coef)
{
    const Bornes s = bornes(fen_src);
    // Shift first, scale after, so the offsets are in pixels of the source. A left bound of 5
    // shifted by 10 at a factor of 2 lands at 30.
    pose_bornes(fen_cible, {int((decalx + s.g) * coef), int((decalx + s.d) * coef), int((decaly + s.b) * coef),
                            int((decaly + s.h) * coef)});
    return 0;
}

// Called with 0 before a page is drawn and with 1 afterwards. With BS_CADRE_SORTIE the elements
// stay visible and are marked through t[2] instead of being hidden. The restoring pass undoes both
// forms, so it does not depend on which one was applied.
int gd_vis_invis_elt_29(int flag)
{
    passerelle_bdd(GD_BDD_FEUILLE);
    for (int e = 0; !fin_elt(e); e++) {
        if (!valid_elt(e) || l_type(e) != GD_TYPE_FEN_GDAO)
            continue;
        int32_t nb = 0;
        double* t = nullptr;
        l_adrfca(3, &nb, &t, e);
        if (flag == 1) {
            e_visu(e);
            if (t && nb > 0)
                t[2] = 0.0;
        } else if (bstate[BS_CADRE_SORTIE]) {
            if (t && nb > 0)
                t[2] = 1.0;
        } else {
            a_visu(e);
        }
    }
    return 0;
}

int gd_taille_pos_fenetre_apercu(int* x, int* y, int* l, int* h, int* dx, int* dy, double* cf)
{
    const int b = istate[IS_FENETRE_FEUILLE], sys = get_nofen_systeme(b);
    int bx = 0, by = 0, bw = 0, bh = 0;
    grx_recup_position_fenetre(sys, &bx, &by);
    grx_recup_taille_fenetre(sys, &bw, &bh);
    double px1 = 0, px2 = 0, py1 = 0, py2 = 0;
    gd_taille_papier_traceur(&px1, &px2, &py1, &py2);
    *dx = *dy = 0;
    // A plotter paper wider than the sheet widens the window in proportion. For 400 pixels, a
    // sheet of 200 and a paper of 300, nw is 600 and *dx is 100 pixels on each side, still
    // unscaled.
    if (px2 - px1 > rstate[RS_LARGEUR_PAPIER]) {
        const int nw = int(bw * (px2 - px1) / rstate[RS_LARGEUR_PAPIER]);
        *dx = (nw - bw) / 2;
        bw = nw;
    }
    if (py2 - py1 > rstate[RS_HAUTEUR_PAPIER]) {
        const int nh = int(bh * (py2 - py1) / rstate[RS_HAUTEUR_PAPIER]);
        *dy = (nh - bh) / 2;
        bh = nh;
    }
    int xg = 0, xd = 0, yb = 0, yh = 0;
    gd_espace_fenetre_libre(&xg, &xd, &yb, &yh);
    const double lw = xd - xg, lh = yh - yb;
    const double sx = lw / bw, sy = lh / bh;
    // The smaller ratio decides, so the whole page fits. In a free space of 900 by 600, a 600 by
    // 500 page has ratios 1.5 and 1.2: the factor is 1.2, the size 720 by 600, and the 180 pixels
    // left over are shared between the two sides.
    if (sy < sx) {
        *cf = sy;
        *h = int(lh);
        *l = int(bw * sy);
        *x = int(xg + (lw - *l) / 2);
        *y = yb;
    } else {
        *cf = sx;
        *l = int(lw);
        *h = int(bh * sx);
        *x = xg;
        *y = int(yb + (lh - *h) / 2);
    }
    return 0;
}

int gd_taille_pos_fenetre_image(int* x, int* y, int* l, int* h, int* dx, int* dy, double* cf)
{
    const int b = istate[IS_FENETRE_FEUILLE], sys = get_nofen_systeme(b);
    int bw = 0, bh = 0;
    grx_recup_position_fenetre(sys, x, y);
    grx_recup_taille_fenetre(sys, &bw, &bh);
    // *l and *h arrive holding the requested size, unlike in the preview variant. The window gets
    // 2 pixels more each way, but centring uses the size requested.
    const int l0 = *l, h0 = *h;
    *l += 2;
    *h += 2;
    if (rstate[RS_LARGEUR_PAPIER] < rstate[RS_HAUTEUR_PAPIER]) {
        // A portrait sheet fills the height. For a sheet of 100 by 200 asked at 150 by 198, *h is
        // 200 and t is 100; a 400-pixel window then gives a factor of 0.25. *dx is 25 / 0.25 =
        // 100, because gd_decale_fenetre multiplies the offset by the factor again.
        const int t = int(rstate[RS_LARGEUR_PAPIER] * *h / rstate[RS_HAUTEUR_PAPIER]);
        *cf = double(t) / bw;
        *dx = int((l0 - t) / 2 / *cf);
        *dy = 0;
    } else {
        const int t = int(rstate[RS_HAUTEUR_PAPIER] * *l / rstate[RS_LARGEUR_PAPIER]);
        *cf = double(t) / bh;
        *dy = int((h0 - t) / 2 / *cf);
        *dx = 0;
    }
    return 0;
}

// Draws the paper outline around the finished page. It gives the window new bounds and a new
// extent, so it comes after the sheet and the views.
int gd_trace_cadre_traceur(int fen_visu, int decx, int decy, double coef)
{
    const int b = istate[IS_FENETRE_FEUILLE];
    gd_decale_fenetre(b, fen_visu, decx, decy, coef);
    gd_copie_carac_fenetre(b, fen_visu);
    select_fenetre(fen_visu);
    const Bornes p = bornes(fen_visu);
    const double x1 = get_xut_min(fen_visu), x2 = get_xut_max(fen_visu);
    const double y1 = get_yut_min(fen_visu), y2 = get_yut_max(fen_visu);
    const int sys = get_nofen_systeme(fen_visu);
    const int w = grx_recup_largeur_fenetre(sys), h = grx_recup_hauteur_fenetre(sys);
    // Linear extension of the extent to the whole window.
    const double kx = p.d != p.g ? (x2 - x1) / (p.d - p.g) : 0, ky = p.h != p.b ? (y2 - y1) / (p.h - p.b) : 0;
    // With bounds 100 to 300 in a 400-pixel window showing -1 to 1, kx is 0.01 and the extent
    // becomes -2 to 2. What was drawn keeps its place. Equal bounds give a factor of 0 instead of
    // a division by zero.
    double nx1 = x1 + (0 - p.g) * kx, nx2 = x1 + (w - p.g) * kx;
    double ny1 = y1 + (0 - p.b) * ky, ny2 = y1 + (h - p.b) * ky;
    if (nx1 > nx2)
        std::swap(nx1, nx2);
    if (ny1 > ny2)
        std::swap(ny1, ny2);
    double px1 = 0, px2 = 0, py1 = 0, py2 = 0;
    gd_taille_papier_traceur(&px1, &px2, &py1, &py2);
    // Widens the extent when the paper would stick out of it, so that the four lines can be seen.
    nx1 = std::min(nx1, px1), nx2 = std::max(nx2, px2);
    ny1 = std::min(ny1, py1), ny2 = std::max(ny2, py2);
    pose_bornes(fen_visu, {0, w, 0, h});
    setscale(nx1, nx2, ny1, ny2);
    sysattribut_tracer(1024, 4, 0, 1, 0);
    xline(px1, py1, px1, py2);
    xline(px1, py2, px2, py2);
    xline(px2, py2, px2, py1);
    xline(px2, py1, px1, py1);
    return 0;
}

int gd_apercu_page(int, int flag_image, int larg_ini, int haut_ini)
{
    if (!base_ouverte())
        return 0;
    EtatAffichage etat;
    etat.prend();
    if (istate[IS_FENETRE_BASE_DOCUMENT] == 1) {
        // The value 2 holds only while the resize is processed, then 1 is put back.
        istate[IS_FENETRE_BASE_DOCUMENT] = 2;
        gd_traite_resize_fen_gdao(istate[IS_FENETRE_FEUILLE]);
        istate[IS_FENETRE_BASE_DOCUMENT] = 1;
    }
    gd_origin_fenetre_base();
    gd_montre_petite_fenetre(0, 0);
    gere_clipping(1);
    if (fenetre_speciale_existe())
        close_fenetre_speciale();
    // The requested size matters for the image alone; the preview computes its own l and h from
    // the free space.
    int x = 0, y = 0, l = larg_ini, h = haut_ini, dx = 0, dy = 0;
    double cf = 1;
    if (flag_image == 1)
        gd_taille_pos_fenetre_image(&x, &y, &l, &h, &dx, &dy, &cf);
    else
        gd_taille_pos_fenetre_apercu(&x, &y, &l, &h, &dx, &dy, &cf);
    // A special window refused by the kernel: the display state back, nothing drawn.
    if (open_fenetre_speciale(x, x + l, y, y + h, 1) <= 0) {
        gere_clipping(0);
        etat.rend();
        return 1;
    }
    const int S = GD_FEN_SPECIALE, sysS = get_nofen_systeme(S);
    char titre[256] = "";
    litmess(208, 9, titre);
    grx_change_titre_fenetre(sysS, titre);
    // The drawing below moves the bounds of the special window for the sheet and again for each
    // view, so they are noted here and put back at the end.
    const Bornes noteS = bornes(S);
    const int b = istate[IS_FENETRE_FEUILLE];
    int bx = 0, by = 0;
    grx_recup_position_fenetre(get_nofen_systeme(b), &bx, &by);
    gd_decale_fenetre(b, S, dx, dy, cf);
    gd_copie_carac_fenetre(b, S);
    select_fenetre(S);
    grx_alloue_image(S);
    grx_enable_backingstore(sysS, 1);
    passerelle_bdd(GD_BDD_FEUILLE);
    gd_vis_invis_elt_29(0);
    gd_affecte_tous_vocabulaires();
    const int type = flag_image == 1 ? 1 : 2;
    gd_redess_une_fen_bdd(type, S);
    passerelle_bdd(GD_BDD_FEUILLE);
    const int vierge = gd_no_bdd_vierge();
    for (int e = 0; !fin_elt(e); e++) {
        int w = 0, typ = 0, zone = 0, ref = 0, cre = 0;
        if (!gd_vue_presente(e, &w, &typ, &zone, &ref, &cre))
            continue;
        int vx = 0, vy = 0;
        grx_recup_position_fenetre(get_nofen_systeme(w), &vx, &vy);
        // The offset is the view's position relative to the sheet window on screen plus the
        // margin. A view at 250 over a sheet at 100 with a margin of 10 is shifted by 160, then
        // scaled by cf.
        gd_decale_fenetre(w, S, dx + vx - bx, dy + vy - by, cf);
        gd_copie_carac_fenetre(w, S);
        select_fenetre(S);
        char adrs[LONG_SSTATE] = "", fic[LONG_SSTATE] = "";
        int iw = 0, ih = 0, icadre = 0;
        if (image_zone(typ, zone, ref, cre, adrs, fic, &iw, &ih, &icadre)) {
            int W = 0, H = 0, px = 0, py = 0;
            grx_recup_taille_fenetre(get_nofen_systeme(w), &W, &H);
            // The image is fitted to the view at screen size first; position and size are scaled
            // by cf only afterwards, since W and H are unscaled.
            gd_calc_taille_image_fct_ecran(&iw, &ih);
            gd_place_image(icadre, W, H, &iw, &ih, &px, &py);
            const int IW = int(iw * cf), IH = int(ih * cf);
            gd_redessine_une_fenetre_lwk(S, int((dx + vx - bx + px) * cf), int(h - ((dy + vy - by + py) * cf + IH)),
                                         IW, IH, adrs, fic);
        } else if (bd[w] != vierge) {
            // Selects the view's own database for the drawing. The sheet's must be current again
            // before the next turn, because the loop reads its elements.
            passerelle_bdd(bd[w]);
            gd_redess_une_fen_bdd(type, S);
        }
        passerelle_bdd(GD_BDD_FEUILLE);
    }
    // The catalogue image shows the page without the paper outline.
    if (flag_image != 1)
        gd_trace_cadre_traceur(S, dx, dy, cf);
    grx_trace_image(1);
    grx_enable_backingstore(sysS, 0);
    pose_bornes(S, noteS);
    passerelle_bdd(GD_BDD_FEUILLE);
    gd_vis_invis_elt_29(1);
    gere_clipping(0);
    etat.rend();
    return 0;
}

int gd_imprim_page(void)
{
    if (!base_ouverte())
        return 0;
    EtatAffichage etat;
    etat.prend();
    double stepx = 1.0, stepy = 1.0;
    const int b = istate[IS_FENETRE_FEUILLE], sysb = get_nofen_systeme(b);
    const double u = gd_get_rstate9(b);
    gd_origin_fenetre_base();
    GD_ATT_FEN_GDAO att;
    gd_init_att_fen(&att);
    // The attributes of the sheet window are kept in att and given back once the page is printed.
    gd_fen_copie_att_fgx(b, &att);
    gd_montre_petite_fenetre(0, 0);
    gere_clipping(1);
    const int periph = OpenPeriphe(GetCurrentOutputType());
    if (periph < 0) {
        ClosePeriphe(periph);
        gere_clipping(0);
        etat.rend();
        dispe(197, 0, 0);
        return 197;
    }
    dispm(172, 0);
    select_fenetre(b);
    int xg = 0, yb = 0, xd = 0, yh = 0;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // The page is drawn through the sheet window itself, enlarged to the device. Its bounds,
    // extent and pixel size are noted here and restored after the loop.
    sauve_param_nof(&xg, &yb, &xd, &yh, &x0, &x1, &y0, &y1);
    const int haut = grx_recup_hauteur_fenetre(sysb), large = grx_recup_largeur_fenetre(sysb);
    double dxmin = 0, dymin = 0, dxmax = 0, dymax = 0;
    GetDimensionPeriphe(periph, &dxmin, &dymin, &dxmax, &dymax);
    GetNbStepMMPeriphe(periph, &stepx, &stepy);
    // The test is written as a negation so that zero, negative values and NaN all fall back to 1
    // step.
    if (!(stepx > 0))
        stepx = 1.0;
    if (!(stepy > 0))
        stepy = 1.0;
    const double lx = dxmax - dxmin, ly = dymax - dymin;
    // The window takes the size of the paper in steps: a width of 400 at 10 steps per unit makes
    // 4000.
    grx_affecte_hauteur_fenetre(sysb, int(ly * stepy));
    grx_affecte_largeur_fenetre(sysb, int(lx * stepx));
    init_grafix(periph);
    put_cte_croix(2.5 * stepx);
    put_cte_croix_fixe(1);
    const double e = echelle_trace(u);
    // The same centred extent as in gd_taille_papier_traceur, so preview and print show the page
    // at one scale.
    echelle_periphe(2, b, -lx / 2 / e, lx / 2 / e, -ly / 2 / e, ly / 2 / e);
    gd_vis_invis_elt_29(0);
    gd_affecte_tous_vocabulaires();
    passerelle_bdd(GD_BDD_FEUILLE);
    gd_redess_une_fen_bdd(2, b);
    passerelle_bdd(GD_BDD_FEUILLE);
    const int vierge = gd_no_bdd_vierge();
    // The cast avoids an integer division, which would give 0 when there are fewer millimetres
    // than pixels.
    const double mmx = double(grx_recup_lar_ecran_mm()) / grx_recup_lar_ecran();
    const double mmy = double(grx_recup_hau_ecran_mm()) / grx_recup_hau_ecran();
    for (int el = 0; !fin_elt(el); el++) {
        int w = 0, typ = 0, zone = 0, ref = 0, cre = 0;
        if (!gd_vue_presente(el, &w, &typ, &zone, &ref, &cre))
            continue;
        int attach = 0;
        double c[9] = {};
        gd_recup_cadre_fenetre(el, &attach, c);
        // Sheet coordinates count from the centre of the paper, hence lx / 2. With lx = 400, c[0]
        // = -50, e = 1 and 10 steps, the left bound is (200 - 50) * 10 = 1500.
        const Bornes f = {int((lx / 2 + c[0] * e) * stepx), int((lx / 2 + c[3] * e) * stepx),
                          int((ly / 2 + c[1] * e) * stepy), int((ly / 2 + c[4] * e) * stepy)};
        pose_bornes(b, f);
        gd_copie_carac_fenetre(w, b);
        select_fenetre(b);
        char adrs[LONG_SSTATE] = "", fic[LONG_SSTATE] = "";
        int iw = 0, ih = 0, icadre = 0;
        if (image_zone(typ, zone, ref, cre, adrs, fic, &iw, &ih, &icadre)) {
            // Pixels become millimetres, then steps. Since e was divided by u, e * u leaves the
            // bare drawing scale: 800 pixels of 0.25 mm at 10 steps and a scale of 1/2 give 1000.
            iw = int(iw * mmx * stepx * e * u);
            ih = int(ih * mmy * stepy * e * u);
            int px = 0, py = 0;
            const int FW = f.d - f.g, FH = f.h - f.b;
            gd_place_image(icadre, FW, FH, &iw, &ih, &px, &py);
            // f.h counts from the bottom of the paper; subtracting it from the full height gives
            // the distance from the top, to which py is added.
            gd_redessine_une_fenetre_lwk(w, f.g + px, py + (int(ly * stepy) - f.h), iw, ih, adrs, fic);
        } else if (bd[w] != vierge) {
            passerelle_bdd(bd[w]);
            gd_redess_une_fen_bdd(2, b);
        }
        passerelle_bdd(GD_BDD_FEUILLE);
    }
    // The window gets its screen size back before its bounds and extent are restored.
    grx_affecte_hauteur_fenetre(sysb, haut);
    grx_affecte_largeur_fenetre(sysb, large);
    select_fenetre(b);
    restitue_param_nof(xg, yb, xd, yh, x0, x1, y0, y1);
    init_grafix(1);
    int r = 0;
    // An error on closing is kept in r instead of returned at once, because the display state
    // still has to be put back.
    if (ClosePeriphe(periph) != 0) {
        dispe(197, 0, 0);
        r = 197;
    }
    gere_clipping(0);
    gd_att_fgx_copie_fen(b, &att);
    etat.rend();
    passerelle_bdd(GD_BDD_FEUILLE);
    gd_vis_invis_elt_29(1);
    return r;
}

int gd_change_page_apercu(void)
{
    // Redraws only when a preview is already open; gd_apercu_page closes that window and opens a
    // new one.
    if (fenetre_speciale_existe())
        gd_apercu_page(0, 0, 0, 0);
    return 0;
}

int gd_apercu_fenetre_gdao(int nofo, int)
{
    if (!base_ouverte())
        return 0;
    agt_allumefctm(nofo, 2);
    gd_init_remplissage();
    gd_recup_attrib_fenetre(istate[IS_PAGE_DOCUMENT]);
    // This button previews the page and then prints it; the others stop at the preview.
    if (nofo == 25192) {
        gd_apercu_page(0, 0, 0, 0);
        gd_imprim_page();
    } else {
        gd_apercu_page(1, 0, 0, 0);
    }
    agt_allumefctm(nofo, 15);
    return 0;
}

int gd_imprim_document(int nofo, int)
{
    if (!base_ouverte())
        return 0;
    agt_allumefctm(nofo, 2);
    gd_init_remplissage();
    // The page shown is noted because the loop moves through the whole document, and it is
    // selected again at the end.
    const int courante = istate[IS_PAGE_DOCUMENT];
    const int derniere = gd_cherche_derniere_page();
    for (int p = 1; p <= derniere; p++) {
        gd_change_page(p);
        // Each page opens and closes the device by itself, and a page that fails does not stop the
        // following ones.
        gd_imprim_page();
    }
    gd_change_page(courante);
    agt_allumefctm(nofo, 15);
    return 0;
}

// Works in two calls: ope 0 draws the page and hands out the window, any other value closes it
// once the caller is done. *fen is written by the first call alone.
int gd_image_fenetre_fiche(int ope, int dimimax, int dimimay, int* fen)
{
    if (ope == 0) {
        // No window for the catalogue when the special window could not be opened.
        *fen = gd_apercu_page(0, 1, dimimax, dimimay) == 0 && fenetre_speciale_existe() ? GD_FEN_SPECIALE : 0;
        return 0;
    }
    if (fenetre_speciale_existe())
        close_fenetre_speciale();
    return 0;
}
