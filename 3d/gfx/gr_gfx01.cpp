// Drawing attributes and pixel primitives, each routed to the screen, the plot or the printer.
#include "gr_gfx.h"
#include "gx_int.h"
#include "io_dev.h"

#include "zvx11.h"

#include <cstring>

// Holds the drawing attributes and pen positions and turns each primitive into a record for the
// output chosen by type_periph, the screen being the default. Most window primitives take y upward
// and store H - y, since the records count y downward; the point-array and image functions take
// coordinates already in the record's frame. Attributes are copied when a record is built, so they
// must be set before drawing. Button versions use the active button's number and height, and
// nearly all go straight to the screen layer. The clipping switch acts here on syssegment and
// syspolyline.
int type_periph = 0;

namespace {

// One set of attributes serves windows, plot, printer and buttons, so a change made for one
// carries over to the next.
int sysmod, syscol, systra, sysepa, sysint;
// Pen positions are kept with y upward and turned when a line is drawn; the button has its own
// pen, so the two do not disturb each other.
int sysxc, sysyc;
int sysxc_bouton, sysyc_bouton;
int gerer_clipping;

int reduit_couleur(int c)
{
    // Colours wrap around the reserved and drawing colours together: with 16 and 8, colour 30
    // becomes 6. Without a palette the number passes through, which also avoids a remainder by
    // zero.
    int n = grx_recup_max_couleur_reserve() + grx_recup_max_couleur_trace();
    return n > 0 ? c % n : c;
}

GRX_ATTRIBUTS_TRACER attributs(void)
{
    // Filled by position: intensity comes right after the mode here, whereas sysattribut_tracer
    // takes it last.
    return GRX_ATTRIBUTS_TRACER{grx_recup_couleur_fond(), syscol, sysmod, sysint, systra, sysepa};
}

int hauteur_bouton(void)
{
    // Starts from 0 so that the height is defined even if the call stores nothing.
    int l = 0, h = 0;
    grx_recup_taille_bouton(grx_recup_nobou_actif(), &l, &h);
    return h;
}

// Expects coordinates already turned by the caller; nofen receives a window number or, for button
// drawing, a button number.
GRX_SEGMENT segment(int nofen, int x1, int y1, int x2, int y2)
{
    GRX_SEGMENT s{};
    s.nofen = nofen;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    s.attrib = attributs();
    return s;
}

GRX_RECTANGLE rectangle(int nofen, int x1, int y1, int x2, int y2)
{
    // The corners are stored in the order given. Turning y reverses their vertical order, and
    // nothing here sorts them.
    GRX_RECTANGLE r{};
    r.nofen = nofen;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.attrib = attributs();
    return r;
}

GRX_ARC arc(int xc, int yc, int rx, int ry, int a1, int a2)
{
    GRX_ARC a{};
    a.nofen = grx_recup_nofen_active();
    a.x = xc - rx;
    // The record wants the top left corner of the enclosing box: with H = 100, yc = 30 and ry = 10
    // the box starts at 60 and is 20 high, so its centre is at 70 = 100 - 30.
    a.y = hauteur_active() - (yc + ry);
    a.lar = 2u * (unsigned)rx;
    a.hau = 2u * (unsigned)ry;
    a.angle_dep = a1;
    a.angle_arr = a2;
    a.attrib = attributs();
    return a;
}

GRX_POLY poly(GRX_POINT_POLY* p, int n)
{
    GRX_POLY q{};
    q.nofen = grx_recup_nofen_active();
    // Holds the caller's pointer, so the points must stay alive until the drawing call returns.
    q.points = p;
    q.npoints = n;
    q.attrib = attributs();
    return q;
}

void route_segment(GRX_SEGMENT s)
{
    switch (type_periph) {
    case PERIPH_TRACEUR: plt_trace_segment(s); break;
    case PERIPH_IMPRIMANTE: imp_trace_segment(s); break;
    // Any other value of type_periph means the screen; the same holds for the other switches.
    default: grx_trace_segment(s);
    }
}

void route_polyline(GRX_POLY p)
{
    switch (type_periph) {
    case PERIPH_TRACEUR: plt_trace_polyline(p); break;
    case PERIPH_IMPRIMANTE: imp_trace_polyline(p); break;
    default: grx_trace_polyline(p);
    }
}

void route_remplit_rectangle(GRX_RECTANGLE r)
{
    switch (type_periph) {
    case PERIPH_TRACEUR: plt_remplit_rectangle(r); break;
    case PERIPH_IMPRIMANTE: imp_remplit_rectangle(r); break;
    default: grx_remplit_rectangle(r);
    }
}

void route_trace_arc(GRX_ARC a)
{
    switch (type_periph) {
    case PERIPH_TRACEUR: plt_trace_arc(a); break;
    case PERIPH_IMPRIMANTE: imp_trace_arc(a); break;
    default: grx_trace_arc(a);
    }
}

void route_remplit_arc(GRX_ARC a)
{
    switch (type_periph) {
    case PERIPH_TRACEUR: plt_remplit_arc(a); break;
    case PERIPH_IMPRIMANTE: imp_remplit_arc(a); break;
    default: grx_remplit_arc(a);
    }
}

// One segment in the window layer's frame, clipped to the current window when asked.
void segment_clippe(GRX_POINT_POLY a, GRX_POINT_POLY b, int H)
{
    // clipseg works with y upward, so the points are turned here and sysline turns them back: with
    // H = 100, 30 becomes 70 and then 30 again. H must therefore be the value of hauteur_active
    // that sysline will use.
    double x1 = a.x, y1 = H - a.y, x2 = b.x, y2 = H - b.y;
    int visible = 0;
    clipseg(&x1, &y1, &x2, &y2, &visible);
    if (visible)
        sysline((int)x1, (int)y1, (int)x2, (int)y2);
}

}  // namespace

// On the plotter the frame is the sheet's: its y turns about the top of the device rectangle,
// which is where the plot writer turns it back.
int hauteur_active(void)
{
    if (type_periph == PERIPH_TRACEUR)
        return ycrt_haut;
    return grx_recup_hauteur_fenetre(grx_recup_nofen_active());
}

int sysattribut_tracer(int mode, int couleur, int trait, int epaisseur, int intensite)
{
    sysmod = mode;
    // The reduced colour is stored, so reading it back can give another number than the one set.
    syscol = reduit_couleur(couleur);
    systra = trait;
    sysepa = epaisseur;
    sysint = intensite;
    return 1;
}

// Reads the attributes in the order sysattribut_tracer takes them, for saving and restoring.
// Reducing a stored colour again does not change it while the palette counts stay the same.
int lecattribut_tracer(int* mode, int* couleur, int* trait, int* epaisseur, int* intensite)
{
    *mode = sysmod;
    *couleur = syscol;
    *trait = systra;
    *epaisseur = sysepa;
    *intensite = sysint;
    return 1;
}

int sysattribut_tracer_mode(int v) { sysmod = v; return 1; }
// The colour is the one attribute that is transformed on its way in.
int sysattribut_tracer_couleur(int v) { syscol = reduit_couleur(v); return 1; }
int sysattribut_tracer_trait(int v) { systra = v; return 1; }
int sysattribut_tracer_epaisseur(int v) { sysepa = v; return 1; }
int sysattribut_tracer_intensite(int v) { sysint = v; return 1; }
int lecattribut_tracer_mode(void) { return sysmod; }
int lecattribut_tracer_couleur(void) { return syscol; }
int lecattribut_tracer_trait(void) { return systra; }
int lecattribut_tracer_epaisseur(void) { return sysepa; }
int lecattribut_tracer_intensite(void) { return sysint; }
// The switch is only stored here; primitives such as sysline do not look at it.
int gere_clipping(int on) { gerer_clipping = on; return 1; }
int get_gere_clipping(void) { return gerer_clipping; }

// The selection stays in force for the button primitives that follow, which take no button number.
int select_bouton(int nobou)
{
    grx_affecte_nobou_actif(nobou);
    return 0;
}

void sysmove(int x, int y)
{
    sysxc = x;
    sysyc = y;
}

void sysdraw(int x, int y)
{
    int H = hauteur_active();
    // Both ends are turned with the height read now, so a window change between sysmove and
    // sysdraw affects the start point as well.
    route_segment(segment(grx_recup_nofen_active(), sysxc, H - sysyc, x, H - y));
    // The pen moves to the end of the line, so successive calls draw a connected path.
    sysxc = x;
    sysyc = y;
}

// Leaves the pen where it was, unlike sysdraw.
void sysline(int x1, int y1, int x2, int y2)
{
    int H = hauteur_active();
    route_segment(segment(grx_recup_nofen_active(), x1, H - y1, x2, H - y2));
}

void sysrectangle(int x1, int y1, int x2, int y2)
{
    int H = hauteur_active();
    GRX_RECTANGLE r = rectangle(grx_recup_nofen_active(), x1, H - y1, x2, H - y2);
    switch (type_periph) {
    case PERIPH_TRACEUR: plt_trace_rectangle(r); break;
    case PERIPH_IMPRIMANTE: imp_trace_rectangle(r); break;
    default: grx_trace_rectangle(r);
    }
}

void sysfill(int x1, int y1, int x2, int y2)
{
    int H = hauteur_active();
    route_remplit_rectangle(rectangle(grx_recup_nofen_active(), x1, H - y1, x2, H - y2));
}

void sysclear(int x1, int y1, int x2, int y2)
{
    int H = hauteur_active();
    GRX_RECTANGLE r = rectangle(grx_recup_nofen_active(), x1, H - y1, x2, H - y2);
    int fond = grx_recup_couleur_fond();
    // Fills with the background colour by replacing the record's attributes alone; the current
    // ones are kept for later drawing.
    r.attrib = GRX_ATTRIBUTS_TRACER{fond, fond, 0, 0, 0, 0};
    route_remplit_rectangle(r);
}

void syspixel(int x, int y)
{
    GRX_POINT p{};
    p.nofen = grx_recup_nofen_active();
    p.x = x;
    p.y = hauteur_active() - y;
    p.attrib = attributs();
    switch (type_periph) {
    case PERIPH_TRACEUR: plt_trace_point(p); break;
    case PERIPH_IMPRIMANTE: imp_trace_point(p); break;
    default: grx_trace_point(p);
    }
}

void sysarc(int xc, int yc, int r, int a1, int a2)
{
    route_trace_arc(arc(xc, yc, r, r, a1, a2));
}

void sysell(int xc, int yc, int rx, int ry, int a1, int a2)
{
    route_trace_arc(arc(xc, yc, rx, ry, a1, a2));
}

void syscircle(int xc, int yc, int r)
{
    sysarc(xc, yc, r, 0, 360);
}

void syspacman(int xc, int yc, int r)
{
    GRX_ARC a = arc(xc, yc, r, r, 0, 360);
    // Changes the record's copy, so the current intensity is kept; the outline below is drawn with
    // 0 too.
    a.attrib.intensite = 0;
    route_remplit_arc(a);
    // The outline follows the fill, which would otherwise cover it.
    a.attrib.coul_trace = recup_couleur_contrastee();
    route_trace_arc(a);
}

void sys_texte(int x, int y, const char* texte)
{
    static GRX_TEXTE t;  // about 2.5 KB: kept off the stack of deep callers
    // The static record keeps its contents between calls, so it is cleared first; otherwise old
    // extents would remain behind a shorter text. Being shared, it does not allow nested or
    // concurrent calls.
    t = GRX_TEXTE{};
    t.nofen = grx_recup_nofen_active();
    t.x = x;
    t.y = hauteur_active() - y;
    // At most 254 characters and the terminator are stored; longer texts are cut without notice.
    snprintf(t.chaine, 255, "%.254s", texte);
    memcpy(t.fontlabel, fontlabel, sizeof t.fontlabel);
    // The copy takes a fixed number of bytes, so the end is forced in case the name is longer than
    // the field.
    t.fontlabel[sizeof t.fontlabel - 1] = 0;
    // The label settings of the moment travel with the record, so the output does not depend on
    // later changes to the globals.
    t.hauteurlabel = hauteurlabel;
    t.largeurlabel = largeurlabel;
    t.cosinuslabel = cosinuslabel;
    t.sinuslabel = sinuslabel;
    t.slantlabel = slantlabel;
    t.mirorlabel = mirorlabel;
    t.filllabel = filllabel;
    size_t n = strlen(texte);
    // Extents follow the length of the text given; entries past it stay 0.
    for (size_t i = 0; i < n && i < 256; i++)
        t.extentslabel[i] = extentslabel[i];
    t.attrib = attributs();
    switch (type_periph) {
    case PERIPH_TRACEUR: plt_trace_texte(t); break;
    case PERIPH_IMPRIMANTE: imp_trace_texte(t); break;
    default: grx_trace_texte(t);
    }
}

// p holds two points whose y already counts downward, so without clipping they are stored as they
// are.
void syssegment(GRX_POINT_POLY* p)
{
    if (gerer_clipping) {
        segment_clippe(p[0], p[1], hauteur_active());
        return;
    }
    route_segment(segment(grx_recup_nofen_active(), p[0].x, p[0].y, p[1].x, p[1].y));
}

void syspolyline(GRX_POINT_POLY* p, int n)
{
    if (gerer_clipping) {
        int H = hauteur_active();
        // With clipping a polyline becomes n - 1 separate segments, since parts of it may vanish;
        // fewer than two points draw nothing.
        for (int i = 0; i + 1 < n; i++)
            segment_clippe(p[i], p[i + 1], H);
        return;
    }
    route_polyline(poly(p, n));
}

void fillpolygone(GRX_POINT_POLY* p, int n)
{
    GRX_POLY q = poly(p, n);
    // Overrides the line type in this record; the current one is unchanged. The clipping switch is
    // not consulted for fills.
    q.attrib.type_trait = -1;
    switch (type_periph) {
    case PERIPH_TRACEUR: plt_remplit_polygone(q); break;
    case PERIPH_IMPRIMANTE: imp_remplit_polygone(q); break;
    default: grx_remplit_polygone(q);
    }
}

void filltriangle(GRX_POINT_POLY* p)
{
    // Repeats the first corner to close the outline, so the caller passes three points. The array
    // lives until the call below returns.
    GRX_POINT_POLY coins[4] = {p[0], p[1], p[2], p[0]};
    GRX_POLY q = poly(coins, 4);
    switch (type_periph) {
    case PERIPH_TRACEUR: plt_remplit_triangle(q); break;
    case PERIPH_IMPRIMANTE: imp_remplit_triangle(q); break;
    default: grx_remplit_triangle(q);
    }
}

void sysmove_bouton(int x, int y)
{
    sysxc_bouton = x;
    sysyc_bouton = y;
}

// Goes to the screen layer whatever type_periph says, and like sysdraw leaves the pen at the end
// of the line.
void sysdraw_bouton(int x, int y)
{
    int H = hauteur_bouton();
    grx_trace_segment_bouton(segment(grx_recup_nobou_actif(), sysxc_bouton, H - sysyc_bouton, x, H - y));
}

void sysline_bouton(int x1, int y1, int x2, int y2)
{
    int H = hauteur_bouton();
    grx_trace_segment_bouton(segment(grx_recup_nobou_actif(), x1, H - y1, x2, H - y2));
}

void sysrectangle_bouton(int x1, int y1, int x2, int y2)
{
    int H = hauteur_bouton();
    GRX_RECTANGLE r = rectangle(grx_recup_nobou_actif(), x1, H - y1, x2, H - y2);
    // Unlike the other button primitives, this one follows type_periph.
    switch (type_periph) {
    case PERIPH_TRACEUR: plt_trace_rectangle(r); break;
    case PERIPH_IMPRIMANTE: imp_trace_rectangle(r); break;
    default: grx_trace_rectangle_bouton(r);
    }
}

void sysfill_bouton(int x1, int y1, int x2, int y2)
{
    int H = hauteur_bouton();
    grx_remplit_rectangle_bouton(rectangle(grx_recup_nobou_actif(), x1, H - y1, x2, H - y2));
}

void fillpolygone_bouton(GRX_POINT_POLY* p, int n)
{
    GRX_POLY q = poly(p, n);
    // poly stored the active window, so the number is replaced by the button's.
    q.nofen = grx_recup_nobou_actif();
    q.attrib.type_trait = -1;
    grx_remplit_polygone_bouton(q);
}

void sys_texte_bouton(int x, int y, const char* texte)
{
    static GRX_TEXTE t;
    // The font and label fields stay at zero: a button text carries its string, position and
    // attributes.
    t = GRX_TEXTE{};
    t.nofen = grx_recup_nobou_actif();
    t.x = x;
    t.y = hauteur_bouton() - y;
    snprintf(t.chaine, 255, "%.254s", texte);
    t.attrib = attributs();
    grx_trace_texte_bouton(t);
}

int sysclearall(void)
{
    int n = grx_recup_nofen_active();
    // Window numbers start at 1. Without an active window that number is returned unchanged; 0
    // means the window was cleared.
    if (n < 1)
        return n;
    grx_efface_zone_graphique(n);
    return 0;
}

void sysclearall_bouton(void)
{
    int b = grx_recup_nobou_actif();
    // Button numbers start at 0, unlike window numbers.
    if (b >= 0)
        grx_efface_zone_graphique_bouton(b);
}

void sysclearall_noir(void)
{
    int n = grx_recup_nofen_active();
    if (n < 1)
        return;
    // The image is created before the window is cleared and released after it has been traced; the
    // order of these four calls has to be kept.
    grx_alloue_image(n);
    grx_efface_zone_graphique(n);
    grx_trace_image(0);
    grx_desalloue_image();
}

// The argument is ignored: the active window is the one cleared.
void sysclearall_win(int)
{
    sysclearall();
}

void sysimage(int genre, int numero, unsigned char* image, unsigned char* second, int l, int h, int x, int y, int dl,
              int dh)
{
    // genre and numero go to the screen only. x and y are passed on without turning y.
    switch (type_periph) {
    case PERIPH_TRACEUR: plt_stretch_image(image, second, l, h, x, y, dl, dh); break;
    case PERIPH_IMPRIMANTE: imp_stretch_image(image, second, l, h, x, y, dl, dh); break;
    default: grx_stretch_image(genre, numero, image, second, l, h, x, y, dl, dh); break;
    }
}

void sysget_image(int x, int y, int l, int h, unsigned char* buffer)
{
    grx_recup_image(x, y, l, h, buffer);
    // On an 8-bit screen the pixels just read are converted in place, so the buffer must be filled
    // first; at other depths it is left as read.
    if (grx_recup_profondeur_ecran() == 8)
        grx_image_system_to_zor(l, h, buffer);
}
