// Graphic window table: slots of the numbered windows, opening and closing, user coordinates.
#include "gr_fen.h"
#include "gx_int.h"
#include "io_dev.h"

#include "ba_sta.h"
#include "zvx11.h"
#include "zvogl.h"

#include <cmath>
#include <cstring>
#include <utility>

// Keeps the table of graphic windows and converts between their pixels and user coordinates.
// Opening takes a free slot, checks the rectangle, has the grx layer create the window, then
// records the layer's number and the drawing area; closing frees the slot for reuse. Negative
// numbers have a slot only, while the user windows also have an entry in ut with extents and
// scales. Nof is the selected window: setscale, usertosys and systouser work on it, so
// select_fenetre_gfx must come before them.
int Nof = 0;

namespace {

// Slot k holds window k - DECALAGE_FEN.
struct Slot {
    // Non-zero while the slot is taken; premier_libre hands out any slot where it is 0.
    int fenflag;
    GRX_FENETRE fen_zor;
    // The layer's number for the window, put back to 0 on closing.
    int tab_fen;
    // Drawing area in pixels from the window's own corner, without the button column and the
    // scroll bars.
    int xfen_g, xfen_d, yfen_b, yfen_h;
    int numlig, numcol;
};
Slot slots[NB_SLOTS_FEN];

// User extents and scales of windows 0 .. 17, by window number.
struct Utilisateur {
    double xut_min, xut_max, yut_min, yut_max;
    // Pixels per user unit on each axis; systouser divides by them, so they must not be 0.
    double xutsys, yutsys;
    // 1 for a window of open_fenetre_gdao, 0 for one of open_fenetre; read by is_fenetre_gdao.
    int typefen;
};
Utilisateur ut[NB_FEN_UTIL];

Slot& slot(int n)
{
    // No range check: n must lie between -DECALAGE_FEN and NB_SLOTS_FEN - DECALAGE_FEN - 1. The
    // offset is what lets negative window numbers index the array.
    return slots[n + DECALAGE_FEN];
}

// Steps 2 to 4 of an opening: order, clamp to the screen, refuse what is under 2 pixels.
bool rectangle_valide(int& x1, int& x2, int& y1, int& y2)
{
    if (x2 < x1)
        x1 = x2;
    if (y2 < y1)
        y1 = y2;
    if (x1 < 0)
        x1 = 0;
    if (y1 < 0)
        y1 = 0;
    if (x2 > grx_recup_lar_ecran())
        x2 = grx_recup_lar_ecran();
    if (y2 > grx_recup_hau_ecran())
        y2 = grx_recup_hau_ecran();
    // Sizes are judged after clamping: x from -5 to 1 becomes 0 to 1, a width of 1, and is refused
    // although 6 was asked for. The arguments are references, so the opening goes on with the
    // clamped values.
    return std::abs(x1 - x2) >= 2 && std::abs(y1 - y2) >= 2;
}

// Starts by re-initialising the record, so callers must set colours, cursor and titles after it,
// not before. droite and haut receive a width and a height, not coordinates.
void decrit_fenetre(GRX_FENETRE* f, int type, int attrib, int x1, int x2, int y1, int y2)
{
    grx_init_fenetre(f);
    f->type = type;
    f->attrib = attrib;
    f->x = x1;
    f->y = y1;
    f->droite = x2 - x1;
    f->haut = y2 - y1;
    f->fen_mere = grx_recup_nofen_principale();
}

void ordonne(int& a, int& b)
{
    if (b < a)
        std::swap(a, b);
}

// Steps 7 to 12 of an opening, once the window exists.
void termine_ouverture(int n, int x1, int x2, int y1, int y2, int typefen)
{
    Slot& s = slot(n);
    s.fenflag = 1;
    ordonne(x1, x2);
    ordonne(y1, y2);
    // tab_fen must already hold the layer's number, which cree_et_attend stores, and the scroll
    // bar and button flags must be final, since the drawing area is computed from them here.
    int sys = s.tab_fen, sh = 0, sw = 0, g = 0;
    if (grx_is_fenetre_avec_scroll(sys))
        grx_recup_taille_scrollbars_fenetre(sys, &sh, &sw);
    const bool boites = grx_is_fenetre_avec_bgi(sys);
    if (boites)
        g = largeur_colonne_boites();
    s.xfen_g = g;
    s.xfen_d = (x2 - x1) - sw;
    s.yfen_b = sh;
    s.yfen_h = y2 - y1;
    s.numcol = s.numlig = 0;
    // User units start out as pixels, at scale 1. With x1 = 100, x2 = 500, a button column of 20
    // and a scroll bar of 15, the area runs from 20 to 385 and the user extent from 120 to 485,
    // both 365 wide.
    ut[n] = Utilisateur{double(x1 + g), double(x2 - sw), double(y1 + sh), double(y2), 1.0, 1.0, typefen};
    // The layer gets the full size, bars and buttons included, not that of the drawing area.
    grx_affecte_largeur_fenetre(sys, x2 - x1);
    grx_affecte_hauteur_fenetre(sys, y2 - y1);
    if (boites) {
        in_visugel(4, n);
        in_visugei(5, n);
        in_visudim(6, n);
        in_visuclf(7, n);
        in_visuaxe(30091, n);
    }
}

// Creates window n of the slot's description and waits until it is there.
bool cree_et_attend(int n)
{
    Slot& s = slot(n);
    // A number of 0 or less counts as a failure too. fenflag has not been set yet, so the slot
    // stays free for the next opening.
    if (grx_cree_fenetre(&s.fen_zor) != 0 || s.fen_zor.nofen <= 0) {
        grx_init_fenetre(&s.fen_zor);
        return false;
    }
    grx_attend_creation_fenetre(s.fen_zor.nofen);
    put_nofen_systeme(n, s.fen_zor.nofen);
    return true;
}

int premier_libre(int de, int a, int pas)
{
    // The test is != so that the search works in both directions. When all are taken the result is
    // one step past the end: FEN_TRAVAIL + 1 going up, -DECALAGE_FEN - 1 going down, which the
    // callers test for.
    for (int n = de; n != a + pas; n += pas)
        if (!slot(n).fenflag)
            return n;
    return a + pas;
}

}  // namespace

int get_fenflag(int n) { return slot(n).fenflag; }
void put_fenflag(int n, int v) { slot(n).fenflag = v; }
int get_xfen_g(int n) { return slot(n).xfen_g; }
int get_xfen_d(int n) { return slot(n).xfen_d; }
int get_yfen_h(int n) { return slot(n).yfen_h; }
int get_yfen_b(int n) { return slot(n).yfen_b; }
int hautcase = 0;
void put_xfen_g(int n, int v) { slot(n).xfen_g = v; }
void put_xfen_d(int n, int v) { slot(n).xfen_d = v; }
void put_yfen_h(int n, int v) { slot(n).yfen_h = v; }
void put_yfen_b(int n, int v) { slot(n).yfen_b = v; }
// The ut accessors index without offset or check: n must be from 0 to NB_FEN_UTIL - 1, never a
// negative window.
double get_xut_min(int n) { return ut[n].xut_min; }
double get_yut_min(int n) { return ut[n].yut_min; }
double get_xut_max(int n) { return ut[n].xut_max; }
double get_yut_max(int n) { return ut[n].yut_max; }
double get_xutsys(int n) { return ut[n].xutsys; }
double get_yutsys(int n) { return ut[n].yutsys; }
void put_xut_min(int n, double d) { ut[n].xut_min = d; }
void put_yut_min(int n, double d) { ut[n].yut_min = d; }
void put_xut_max(int n, double d) { ut[n].xut_max = d; }
void put_yut_max(int n, double d) { ut[n].yut_max = d; }
void put_xutsys(int n, double d) { ut[n].xutsys = d; }
void put_yutsys(int n, double d) { ut[n].yutsys = d; }
// A number that is no window of the table has no window of the layer.
int get_nofen_systeme(int n)
{
    if (n < -DECALAGE_FEN || n >= NB_SLOTS_FEN - DECALAGE_FEN)
        return -1;
    return slot(n).tab_fen;
}
void put_nofen_systeme(int n, int sys) { slot(n).tab_fen = sys; }
int recup_type_fenetre(int n) { return ut[n].typefen; }
int get_fenetre(void) { return Nof; }

// Reverse lookup, lowest number first. It gives 0 when nothing matches, which is why rotative in
// gr_ent04.cpp accepts only 1 and up. sys must be a real layer number, because closed slots hold 0
// and would match it.
int get_nofen_zor(int sys)
{
    for (int n = -DECALAGE_FEN; n < NB_SLOTS_FEN - DECALAGE_FEN; n++)
        if (slot(n).tab_fen == sys)
            return n;
    return 0;
}

void select_fenetre_gfx(int n)
{
    Nof = n;
    // A number outside the table reaches the layer as -1.
    grx_affecte_nofen_active(get_nofen_systeme(n));
}

void init_param_fenetre(void)
{
    for (auto& s : slots) {
        s.fenflag = 0;
        s.xfen_g = s.xfen_d = s.yfen_b = s.yfen_h = 0;
        grx_init_fenetre(&s.fen_zor);
    }
    // typefen is carried over, and the entries from FEN_TRAVAIL up are left alone. The scales go
    // to 1 rather than 0 because systouser divides by them.
    for (int n = 0; n < FEN_TRAVAIL; n++)
        ut[n] = Utilisateur{0, 0, 0, 0, 1.0, 1.0, ut[n].typefen};
}

void init_tout_fenflag(void)
{
    for (auto& s : slots)
        s.fenflag = 0;
}

// Returns the lowest free number from 1 to FEN_TRAVAIL, or -1. FEN_TRAVAIL itself comes up only
// when all below it are taken, and that window gets neither buttons nor scroll bars.
int open_fenetre(int x1, int x2, int y1, int y2)
{
    int n = premier_libre(1, FEN_TRAVAIL, 1);
    if (!rectangle_valide(x1, x2, y1, y2) || n > FEN_TRAVAIL)
        return -1;
    Slot& s = slot(n);
    decrit_fenetre(&s.fen_zor, 2, n == FEN_TRAVAIL ? 0x70 : 0x1070, x1, x2, y1, y2);
    s.fen_zor.coul_fond = grx_recup_couleur_fond();
    s.fen_zor.coul_trace = 0;
    s.fen_zor.curseur = 1;
    if (!cree_et_attend(n))
        return -1;
    int sys = s.tab_fen;
    if (n < FEN_TRAVAIL) {
        cree_boutons_fenetre(n, sys);
        grx_affecte_fenetre_avec_scroll(sys, 1);
        // The buttons are created in any case and merely hidden here, as are the scroll bars
        // below.
        if (!Bgi)
            cache_boutons_fenetre(n);
        if (!Bscroll)
            grx_cache_scrollbars_fenetre_graphique(sys);
        traite_scroll_fenetre(n);
        if (!Bbord)
            grx_supprime_bord_fenetre(sys);
        if (!Btitre)
            grx_supprime_titre_fenetre(sys);
        if (!Bbord || !Btitre) {
            grx_active_modifications_shell(sys);
            int l = 0, h = 0;
            // Without border or title the size is read back from the layer, and x2 and y2 follow
            // it, so that termine_ouverture computes the area from the real size. With x1 = 100
            // and a width of 404, x2 becomes 504.
            grx_recup_taille_fenetre(sys, &l, &h);
            x2 = x1 + l;
            y2 = y1 + h;
        }
    } else {
        // Both flags are cleared before termine_ouverture reads them, so the whole rectangle
        // becomes drawing area.
        grx_affecte_fenetre_avec_bgi(sys, 0);
        grx_affecte_fenetre_avec_scroll(sys, 0);
    }
    termine_ouverture(n, x1, x2, y1, y2, 0);
    ogl_open_fenetre_opengl(n);
    return n;
}

int open_fenetre_gdao(int x1, int x2, int y1, int y2)
{
    int n = premier_libre(1, FEN_TRAVAIL, 1);
    if (!rectangle_valide(x1, x2, y1, y2) || n > FEN_TRAVAIL)
        return -1;
    Slot& s = slot(n);
    decrit_fenetre(&s.fen_zor, 2, 0x7d, x1, x2, y1, y2);
    s.fen_zor.coul_fond = grx_recup_couleur_fond();
    s.fen_zor.coul_trace = 0;
    s.fen_zor.curseur = 1;
    if (!cree_et_attend(n))
        return -1;
    int sys = s.tab_fen;
    grx_affecte_fenetre_avec_scroll(sys, 0);
    cree_boutons_fenetre(n, sys);
    if (!Bgi)
        cache_boutons_fenetre(n);
    // The final 1 becomes typefen, by which is_fenetre_gdao recognises the window.
    termine_ouverture(n, x1, x2, y1, y2, 1);
    return n;
}

// Numbers go down from -1, so failure is reported as FEN_NON_OUVERTE: -1 is a valid window here.
// Such a window has no entry in ut, and the coordinate conversions pass values through unchanged
// while it is selected.
int open_fenetre_negative(int x1, int x2, int y1, int y2, int type, int attrib, int fond, int trace,
                          const char* titre, const char* message, int curseur)
{
    int n = premier_libre(-1, -DECALAGE_FEN, -1);
    if (!rectangle_valide(x1, x2, y1, y2) || n < -DECALAGE_FEN)
        return FEN_NON_OUVERTE;
    Slot& s = slot(n);
    decrit_fenetre(&s.fen_zor, type, attrib, x1, x2, y1, y2);
    s.fen_zor.coul_fond = fond;
    s.fen_zor.coul_trace = trace;
    s.fen_zor.curseur = curseur;
    // Title and message are cut to 79 characters, and a null one becomes empty.
    snprintf(s.fen_zor.titre, sizeof s.fen_zor.titre, "%.79s", titre ? titre : "");
    snprintf(s.fen_zor.message, sizeof s.fen_zor.message, "%.79s", message ? message : "");
    if (grx_cree_fenetre(&s.fen_zor) != 0 || s.fen_zor.nofen <= 0) {
        grx_init_fenetre(&s.fen_zor);
        return FEN_NON_OUVERTE;
    }
    s.fenflag = 1;
    ordonne(x1, x2);
    ordonne(y1, y2);
    s.xfen_g = 0;
    s.xfen_d = x2 - x1;
    s.yfen_b = 0;
    s.yfen_h = y2 - y1;
    s.numcol = s.numlig = 0;
    grx_affecte_largeur_fenetre(s.fen_zor.nofen, x2 - x1);
    grx_affecte_hauteur_fenetre(s.fen_zor.nofen, y2 - y1);
    put_nofen_systeme(n, s.fen_zor.nofen);
    return n;
}

void close_fenetre(int n)
{
    // Read first, because the slot is cleared at the end. The OpenGL side is closed before the
    // window under it is destroyed, and a slot whose number is already 0 skips the destruction.
    int sys = get_nofen_systeme(n);
    ogl_close_fenetre_opengl(n);
    if (n > 0)
        supprime_boutons_fenetre(n);
    if (sys > 0)
        grx_detruit_fenetre(sys);
    slot(n).fenflag = 0;
    slot(n).tab_fen = 0;
}

int is_fenetre_gdao(int n)
{
    if (n >= 0 && n < NB_FEN_UTIL && ut[n].typefen == 1)
        return 1;
    // istate may be null; then only typefen decides.
    return n > 0 && istate && n == istate[IS_FENETRE_FEUILLE] ? 1 : 0;
}

// Widens one axis around its centre so that the requested extent fits the drawing area
// undistorted, and nothing asked for is cut off. If both extents are practically zero, the window
// keeps its scale.
void setscale(double x1, double x2, double y1, double y2)
{
    int n = Nof;
    if (n < 0 || n >= NB_FEN_UTIL)
        return;
    double dx = x2 - x1, dy = y2 - y1;
    if (std::fabs(dx) < 1e-6 && std::fabs(dy) < 1e-6)
        return;
    const Slot& s = slot(n);
    double h = s.yfen_h - s.yfen_b + 1, w = s.xfen_d - s.xfen_g + 1;
    double r = ratio_crt * h / w;
    // dx is tested first, so that dy / dx never divides by zero. With r = 0.5, a request of 0 to
    // 10 on both axes has ratio 1, so x widens to -5 to 15; one of 40 by 10 has ratio 0.25, so y
    // widens to -5 to 15 instead.
    if (std::fabs(dx) < 1e-6 || dy / dx > r) {
        double cx = (x1 + x2) / 2, demi = (dy / r) / 2;
        x1 = cx - demi;
        x2 = cx + demi;
    } else {
        double cy = (y1 + y2) / 2, demi = (dx * r) / 2;
        y1 = cy - demi;
        y2 = cy + demi;
    }
    Utilisateur& u = ut[n];
    u.xut_min = x1;
    u.xut_max = x2;
    u.yut_min = y1;
    u.yut_max = y2;
    // No + 1 here, unlike the sizes above: the scale spans the distance between the end pixels, so
    // xut_max falls exactly on xfen_d.
    u.xutsys = (s.xfen_d - s.xfen_g) / (u.xut_max - u.xut_min);
    u.yutsys = (s.yfen_h - s.yfen_b) / (u.yut_max - u.yut_min);
}

void usertosys(double xu, double yu, double* x, double* y)
{
    int n = Nof;
    if (n < 0 || n >= NB_FEN_UTIL) {
        *x = xu;
        *y = yu;
        return;
    }
    // With xfen_g = 20, xut_min = -5 and a scale of 10, user x 0 gives 20 + 5 * 10 = 70. The
    // result is not rounded.
    const Slot& s = slot(n);
    *x = s.xfen_g + (xu - ut[n].xut_min) * ut[n].xutsys;
    *y = s.yfen_b + (yu - ut[n].yut_min) * ut[n].yutsys;
}

// Copies the view of any user window by number, without touching Nof. It is a snapshot, to be read
// again after setscale; when the result is false, v is left unwritten.
bool lit_vue_fenetre(int n, VUE_FENETRE* v)
{
    if (n < 0 || n >= NB_FEN_UTIL)
        return false;
    const Slot& s = slot(n);
    *v = VUE_FENETRE{s.xfen_g, s.xfen_d, s.yfen_b, s.yfen_h, ut[n].xut_min, ut[n].yut_min, ut[n].xutsys, ut[n].yutsys};
    return true;
}

void systouser(double x, double y, double* xu, double* yu)
{
    int n = Nof;
    if (n < 0 || n >= NB_FEN_UTIL) {
        *xu = x;
        *yu = y;
        return;
    }
    // Exact inverse of usertosys: with the same numbers, pixel 70 gives -5 + 50 / 10 = 0.
    const Slot& s = slot(n);
    *xu = ut[n].xut_min + (x - s.xfen_g) / ut[n].xutsys;
    *yu = ut[n].yut_min + (y - s.yfen_b) / ut[n].yutsys;
}

int autorise_sauvegarde_auto(int n)
{
    grx_autorise_sauvegarde_auto(get_nofen_systeme(n));
    return 0;
}

int supprime_sauvegarde_auto(int n)
{
    grx_supprime_sauvegarde_auto(get_nofen_systeme(n));
    return 0;
}

int sauve_fenetre(int n)
{
    // Turns the layer's true or false into 0 or -1.
    return grx_sauve_fenetre(get_nofen_systeme(n)) ? 0 : -1;
}

int restore_fenetre(int n)
{
    return grx_restore_fenetre(get_nofen_systeme(n)) ? 0 : -1;
}

void sauve_toutes_fen_graph(void)
{
    for (int n = 1; n < NB_FEN_UTIL && get_fenflag(n) == 1; n++)
        sauve_fenetre(n);
}

int deplace_fenetre_graphique(int n, int x, int y)
{
    // The result is 0 whatever the layer does, as in the size, redisplay and position calls that
    // follow.
    grx_deplace_fenetre(get_nofen_systeme(n), x, y);
    return 0;
}

int change_taille_fenetre_graphique(int n, int largeur, int hauteur)
{
    grx_change_taille_fenetre(get_nofen_systeme(n), largeur, hauteur);
    return 0;
}

int reaffiche_fenetre_graphique(int n)
{
    grx_reaffiche_fenetre(get_nofen_systeme(n));
    return 0;
}

int recup_taille_fenetre_graphique(int n, int* largeur, int* hauteur)
{
    grx_recup_taille_fenetre(get_nofen_systeme(n), largeur, hauteur);
    return 0;
}

int recup_position_fenetre_graphique(int n, int* x, int* y)
{
    grx_recup_position_fenetre(get_nofen_systeme(n), x, y);
    return 0;
}

int libere_box_sous_fen(void)
{
    gfx_buffer_flush();
    return 0;
}

int sauve_box_sous_fen(int) { return 0; }
int restore_box_sous_fen(int) { return 0; }
int pixel_size_window(int, int, int, int) { return 0; }

int pixel_save_window(int, int, int, int, unsigned char* tampon)
{
    // Reads no pixels: the buffer needs room for at least one byte, which is set to 0.
    tampon[0] = 0;
    return 0;
}

int pixel_restore_window(int, int, int, int, unsigned char* tampon)
{
    tampon[0] = 0;
    return 0;
}
