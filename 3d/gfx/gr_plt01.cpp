// HP-GL and HP-GL/2 plot writer: the plot file, set-up and end, pens, line types, widths, moves
// with redundant commands suppressed, polygons, the quarter turn, arcs as chords, text outlines.
#include "gr_plt.h"
#include "gx_int.h"
#include "io_dev.h"

#include "bd_loc.h"
#include "bd_unx.h"
#include "zvx11.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PLOTTER plot;
const char* chnLang[4] = {"HP-GL", "HP-GL2", "B-GL", "DMPL"};
const char* chnLangRast[2] = {"RTL", "PCL"};
// The sheet's extents in the window layer's frame, not in the plotter's: for orientation 0 the
// longer side is X. plt_open sets all three and T relies on them.
int plt_rotation, plt_maxX, plt_maxY;

namespace {

// The escape is a literal of its own because \x takes in every hexadecimal digit that follows:
// written as one string, \x1b before the E of the reset would swallow that E.
#define ESC "\x1b"
const char SETUPHPGL[] = ESC ".(IN;";
const char SETUPPENHPGL2[] = ESC ".(" ESC "%-1BBPIN;";
const char SETUPRASHPGL2[] = ESC ".(" ESC "%0A" ESC "E" ESC "%0BBP5,1;IN;TR0;RO";
const char END[] = ESC ".)";
const char ADVANCEPAGE[] = "PG;";
const char PLOTSIZE[] = "PS", WORKAREA[] = "IP", SCALE[] = "SC", WINCLIP[] = "IW";
const char COLORRANGE[] = "CR0,255,0,255,0,255";
const char PENNUMBER[] = "NP", PENTYPE[] = "LT", PENCOLOR[] = "PC", PENUSERTYPE[] = "UL";
const char PENWIDTHMETRIC[] = "WU0", PENWIDTH[] = "PW", COLORINDEX[] = "SP";
const char PENUP[] = "PU", PENDOWN[] = "PD", PENMOVE[] = "PA";
const char POLYGONDEF[] = "PM0", SUBPOLYGON[] = "PM1", POLYGONEND[] = "PM2";
const char FILLTYPE[] = "FT", FILLPOLYGON[] = "FP";
const char SEMICOL[] = ";", NULLCHN[] = "";
#undef ESC

// Each text is a line type number and then its dash and gap lengths as percentages of the pattern,
// which add up to 100: type 4 has 75 + 10 + 5 + 10.
const char* const DEFINELINE[7] = {"1,15,35,15,35", "2,50,50", "3,75,25", "4,75,10,5,10", "5,65,10,15,10",
                                   "6,40,10,15,10,15,10", "7,60,10,5,10,5,10"};

FILE* plt_file;
unsigned char plt_status = 1;  // 1 down or unknown, 0 up
// These hold what was last sent, so that repeated selections can be dropped; -1 means unknown and
// makes the next valid selection go out.
int plt_pen = -1, plt_line = -1, plt_width = -1;
int plt_xp = -1, plt_yp = -1;
char plt_cmd[80];
// Drops to 0 at the first failed write and stays there until the next plt_open, so one test at the
// end covers the whole plot.
int plt_w_stat = 1;
int plt_pattern_mm = 16;
unsigned char index_palette_configured[256];
// HP-GL needs the semicolon after a command, whereas in HP-GL/2 the next mnemonic ends the one
// before it.
const char* SEM = SEMICOL;
double patternsize;

bool hpgl2(void) { return plot.language == LANG_HPGL2; }

// A command: the mnemonic, its parameters separated by "," and the terminator.
void commande(const char* mnemonique, std::initializer_list<int> params = {})
{
    // Builds the command in the shared buffer and writes it at once: PU with 10 and 20 becomes
    // "PU10,20;" in HP-GL. The last byte is kept for the terminating zero, and text that does not
    // fit is cut.
    char* p = plt_cmd;
    char* fin = plt_cmd + sizeof plt_cmd - 1;
    for (const char* m = mnemonique; *m && p < fin; m++)
        *p++ = *m;
    bool premier = true;
    for (int v : params) {
        if (!premier && p < fin)
            *p++ = ',';
        premier = false;
        p = std::to_chars(p, fin, v).ptr;
    }
    for (const char* m = SEM; *m && p < fin; m++)
        *p++ = *m;
    *p = 0;
    plt_write(plt_cmd);
}

void commande_reel(const char* mnemonique, const char* format, double v)
{
    // The mnemonic may already contain a first parameter and its comma, as in "LT2,".
    int n = snprintf(plt_cmd, sizeof plt_cmd, "%s", mnemonique);
    n += snprintf(plt_cmd + n, sizeof plt_cmd - size_t(n), format, v);
    snprintf(plt_cmd + n, sizeof plt_cmd - size_t(n), "%s", SEM);
    plt_write(plt_cmd);
}

// The plot file, made afresh: an existing regular file of that name is replaced, anything else
// (a link, a device) refuses the plot; never world-writable whatever the process mask.
FILE* cree_fichier_plot(const char* repertoire, const char* nom)
{
    char adresse[TAILLE_ADRESSE_FIC];
    if (!nom || !nom[0] || compose_adresse_fichier(repertoire, nom, adresse) != 0)
        return nullptr;
    struct stat st;
    // lstat examines the link itself and not its target, which is how a link gets refused.
    if (lstat(adresse, &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return nullptr;
        unlink(adresse);
    }
    // O_EXCL makes the creation fail if the name has reappeared since the unlink, so no existing
    // file is ever opened.
    int fd = open(adresse, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    FILE* f = fdopen(fd, "wb");
    // Without a stream nothing else owns the descriptor, so it has to be closed here.
    if (!f)
        close(fd);
    return f;
}

bool est_palette(void) { return (plot.typ & PLT_PALETTE) != 0; }
bool est_epaisseur(void) { return (plot.typ & PLT_EPAISSEUR) != 0; }
bool est_raster(void) { return (plot.typ & PLT_RASTER) != 0; }

struct PointPlt {
    int x, y;
};

// The window layer's frame onto the sheet, turned a quarter turn clockwise when asked.
PointPlt T(int x, int y)
{
    // Window y runs downwards and plotter y upwards, hence the subtraction. With plt_maxX 1000 and
    // plt_maxY 700, the point (100, 50) goes to (100, 650), or to (650, 900) when turned.
    if (plt_rotation)
        return {plt_maxY - y, plt_maxX - x};
    return {x, plt_maxY - y};
}

void move_t(int x, int y)
{
    PointPlt p = T(x, y);
    plt_move(p.x, p.y);
}

void draw_t(int x, int y)
{
    PointPlt p = T(x, y);
    plt_draw(p.x, p.y);
}

void plt_set_attributs(const GRX_ATTRIBUTS_TRACER& a)
{
    plt_select_trait(a.type_trait);
    // Colours beyond the last pen all use that last pen; a colour below 1 leaves the pen as it is.
    plt_select_pen(std::min(a.coul_trace, plot.nbpen));
    plt_select_epai(a.epaisseur);
}

// Chords of an arc as whole plotter points (32 bits, so that sheets beyond 16-bit units keep
// their arcs) into *v, *n of them: 1, or 0 when the arc is too small to break, -1 when the
// vertices cannot be allocated. The caller frees *v with freeC and 8 * *n.
int plt_decomp_arc(const GRX_ARC& a, int32_t** sommets, int* n)
{
    int rx = (int)(a.lar / 2), ry = (int)(a.hau / 2), R = std::max(rx, ry);
    if (R <= rap_dist_larg)
        return 0;
    double a1 = a.angle_dep * M_PI / 180, a2 = a.angle_arr * M_PI / 180;
    // The sweep may pass through zero: from 350 to 10 degrees it is 20 degrees. Equal angles give
    // a full circle.
    double s = a1 < a2 ? a2 - a1 : 2 * M_PI - (a1 - a2);
    double d = 1 - rap_dist_larg / R;
    // This is the arc cosine of d written with an arc tangent. A d of 0.99 gives a step of about
    // 0.1415 radian; a full circle then makes 44.39 steps, cut to 44, and the step is widened to
    // fit.
    double pas = 2 * std::atan(std::sqrt((1 - d) / (1 + d)));
    double nd = s / pas;
    int nb;
    // The tests are written as negations so that a NaN also ends up here, where the count is
    // limited to 32767.
    if (!(pas > 0) || !(nd < 32768)) {
        nb = 32767;
        if (!(pas > 0))
            pas = s / nb;
    } else {
        nb = (int)nd;
        if (nb == 0) {
            nb = 1;
            pas = s;
        } else {
            pas = s / nb;
        }
    }
    int32_t* v = static_cast<int32_t*>(mallocC(unsigned(nb) * 8));
    if (!v)
        return -1;
    double cx = a.x + rx, cy = a.y + ry;
    for (int i = 0; i < nb; i++) {
        // The last vertex is computed from the end angle itself, so rounding in i * pas cannot
        // move the end of the arc.
        double ang = i < nb - 1 ? a1 + i * pas : a2;
        v[2 * i] = (int32_t)(cx + (int)(rx * std::cos(ang)));
        // Angles turn anticlockwise while window y grows downwards, hence the minus sign.
        v[2 * i + 1] = (int32_t)(cy - (int)(ry * std::sin(ang)));
    }
    *n = nb;
    *sommets = v;
    return 1;
}

// A point is drawn as a one-unit diagonal stroke, because plt_draw sends nothing for a stroke that
// ends where it starts.
void point_t(int x, int y)
{
    move_t(x, y);
    draw_t(x + 1, y + 1);
}

void trace_arc(const GRX_ARC& a)
{
    int n = 0;
    int32_t* v = nullptr;
    // The chords are computed before any attribute is sent, so a failed allocation leaves the plot
    // untouched.
    int r = plt_decomp_arc(a, &v, &n);
    if (r < 0)
        return;
    plt_set_attributs(a.attrib);
    if (r == 0) {
        point_t(a.x, a.y);
        return;
    }
    move_t(v[0], v[1]);
    for (int i = 1; i < n; i++)
        draw_t(v[2 * i], v[2 * i + 1]);
    freeC(v, unsigned(n) * 8);
}

}  // namespace

void plt_write(const char* chaine)
{
    if (!chaine || !chaine[0])
        return;
    plt_write_bin(reinterpret_cast<const unsigned char*>(chaine), (int)strlen(chaine));
}

void plt_write_bin(const unsigned char* octets, int n)
{
    // After a failed write, or with no plot open, all output is dropped silently; callers need not
    // test each command.
    if (!plt_file || !plt_w_stat || n <= 0)
        return;
    plt_w_stat = ftext_plt(plt_file, reinterpret_cast<const char*>(octets), n);
}

// Returns 0 when the plot is ready, 1 when the file exists but writing the set-up failed, and -1
// when no plot was started. plot must be filled in beforehand.
int plt_open(const char* repertoire, const char* nom, int pattern_mm)
{
    int dx = std::abs(plot.dim[2] - plot.dim[0]), dy = std::abs(plot.dim[3] - plot.dim[1]);
    // Both divide the pattern length below: a configuration without them makes no plot.
    if (plot.pas <= 0 || (dx == 0 && dy == 0))
        return -1;
    if (plt_file)
        plt_close();
    plt_file = cree_fichier_plot(repertoire, nom);
    if (!plt_file)
        return -1;
    plt_w_stat = 1;
    plt_status = 1;
    // A new plot starts from an unknown plotter state, so nothing remembered from the previous one
    // may suppress a command.
    plt_pen = plt_line = plt_width = -1;
    plt_xp = plt_yp = -1;
    plt_rotation = is_plt_rotation();
    if (pattern_mm > 0)
        plt_pattern_mm = pattern_mm;
    memset(index_palette_configured, 0, sizeof index_palette_configured);
    // Must come before the first commande, which ends each command with SEM.
    SEM = hpgl2() ? NULLCHN : SEMICOL;

    if (plot.language == LANG_HPGL)
        plt_write(SETUPHPGL);
    else if (hpgl2())
        plt_write(est_raster() ? SETUPRASHPGL2 : SETUPPENHPGL2);
    plt_write(plot.chnprot);
    plt_maxX = plot.orient == 0 ? std::max(dx, dy) : std::min(dx, dy);
    plt_maxY = plot.orient == 0 ? std::min(dx, dy) : std::max(dx, dy);
    if (hpgl2())
        commande(PLOTSIZE, {dx, dy});
    plt_def_areas(plot.dim[0], plot.dim[1], plot.dim[2], plot.dim[3]);
    plt_def_scale(0, 0, dx, dy);
    // The pattern length as a percentage of the sheet's diagonal, the unit HP-GL line types use.
    // With 16 mm, a pas of 25 and a sheet of 3000 by 4000, it is 640 / 5000 * 100 = 12.8.
    patternsize = (plt_pattern_mm * 40.0 * 25 / plot.pas) / std::sqrt(double(dx) * dx + double(dy) * dy) * 100;
    if (est_epaisseur())
        commande(PENWIDTHMETRIC);
    if (est_palette()) {
        commande(PENNUMBER, {plot.nbpen});
        commande(COLORRANGE);
    }
    plt_write(plot.chndeb);
    commande(FILLTYPE);
    // The line types are defined once here, so that plt_select_trait can refer to them by number
    // for the rest of the plot.
    if (hpgl2())
        for (const char* l : DEFINELINE) {
            snprintf(plt_cmd, sizeof plt_cmd, "%s%s%s", PENUSERTYPE, l, SEM);
            plt_write(plt_cmd);
        }
    return plt_w_stat ? 0 : 1;
}

void plt_close(void)
{
    plt_move(0, 0);
    plt_write(plot.chnfin);
    if (plot.language == LANG_HPGL) {
        commande(COLORINDEX);
        plt_write(ADVANCEPAGE);
        plt_write(END);
    } else if (hpgl2()) {
        // Here the terminator is left out on purpose between commands: the buffer holds
        // "PUSP0PG;".
        snprintf(plt_cmd, sizeof plt_cmd, "%s%s0%s", PENUP, COLORINDEX, ADVANCEPAGE);
        plt_write(plt_cmd);
        plt_write(END);
    }
    if (plt_file) {
        // Buffered data may fail to reach the disk only now, so a failed close also counts as a
        // failed plot and is_plt_ok still reports it afterwards.
        if (ftext_close(plt_file) != 0)
            plt_w_stat = 0;
        plt_file = nullptr;
    }
}

int is_plt_ok(void) { return plot.pas > 0 ? plt_w_stat : 0; }

void plt_move(int x, int y)
{
    if (x == plt_xp && y == plt_yp)
        return;
    // When the pen is already up a plain PA is enough; when it is down or unknown PU lifts it and
    // moves in one command.
    commande(plt_status ? PENUP : PENMOVE, {x, y});
    plt_status = 0;
    plt_xp = x;
    plt_yp = y;
}

void plt_draw(int x, int y)
{
    if (x == plt_xp && y == plt_yp)
        return;
    // Without a pen nothing would be drawn, so the first stroke selects the default one.
    if (plt_pen == -1)
        plt_pen_def();
    // The mirror image of plt_move. With a pen chosen, a move to (0, 0) and strokes to (10, 0) and
    // (10, 5) give "PU0,0;PD10,0;PA10,5;" in HP-GL.
    commande(plt_status ? PENMOVE : PENDOWN, {x, y});
    plt_status = 1;
    plt_xp = x;
    plt_yp = y;
}

void plt_select_pen(int p)
{
    if (p < 1 || p == plt_pen)
        return;
    // A pen's colour is sent once per plot, just before the pen is first selected. The limit of
    // 255 keeps p inside the table.
    if (est_palette() && p <= 255 && !index_palette_configured[p]) {
        int rgb[3] = {0, 0, 0};
        grx_recup_rgb(p, rgb);
        commande(PENCOLOR, {p, rgb[0], rgb[1], rgb[2]});
        index_palette_configured[p] = 1;
    }
    commande(COLORINDEX, {p});
    plt_pen = p;
}

// The default pen, width and solid line; what was sent for line type and width is then known.
void plt_pen_def(void)
{
    plt_select_pen(7);
    if (hpgl2()) {
        commande(PENWIDTH);
        // PW alone restores the plotter's default width, which matches no entry of the width
        // table, so the next valid width must be sent.
        plt_width = -1;
    }
    snprintf(plt_cmd, sizeof plt_cmd, "%s0,1%s", PENTYPE, SEM);
    plt_write(plt_cmd);
    commande(PENTYPE);
    // Line type 0 is the solid line just set, so asking for it now sends nothing.
    plt_line = 0;
}

void plt_select_trait(int t)
{
    if (t == plt_line)
        return;
    static const int type_plt[8] = {0, 5, 2, 1, 3, 4, 6, 6};
    int k = t >= 1 && t <= 7 ? type_plt[t] : 0;
    // Type 7 is among the definitions sent by plt_open for HP-GL/2; in HP-GL this line falls back
    // on type 6.
    if (t == 6 && hpgl2())
        k = 7;
    if (k == 0)
        commande(PENTYPE);
    else if (hpgl2())
        commande(PENTYPE, {k, plt_pattern_mm, 1});
    else if (k == 1)
        commande_reel("LT2,", "%.3lf", patternsize / 4);
    else {
        snprintf(plt_cmd, sizeof plt_cmd, "%s%d,%.3lf%s", PENTYPE, k, patternsize, SEM);
        plt_write(plt_cmd);
    }
    plt_line = t;
}

void plt_select_epai(int e)
{
    if (!hpgl2() || !est_epaisseur() || e == plt_width)
        return;
    // Without a width table, or with an index outside it, the current width stays in force.
    if (!tab_equi_epais || e < 0 || e >= NB_EPAISSEURS_PLT)
        return;
    commande_reel(PENWIDTH, "%.2lf", tab_equi_epais[e]);
    plt_width = e;
}

void plt_def_areas(int x1, int y1, int x2, int y2) { commande(WORKAREA, {x1, y1, x2, y2}); }
// SC takes both x limits and then both y limits, unlike IP and IW, which take one corner after the
// other.
void plt_def_scale(int x1, int y1, int x2, int y2) { commande(SCALE, {x1, x2, y1, y2}); }
void plt_def_clip_window(int x1, int y1, int x2, int y2) { commande(WINCLIP, {x1, y1, x2, y2}); }
void plt_open_polygone(void) { commande(POLYGONDEF); }
void plt_open_subpolygone(void) { commande(SUBPOLYGON); }

void plt_close_polygone(void)
{
    commande(POLYGONEND);
    commande(FILLPOLYGON);
    // After the fill the pen's state is taken as unknown, so the next move lifts it explicitly.
    plt_status = 1;
}

void plt_trace_segment(GRX_SEGMENT s)
{
    plt_set_attributs(s.attrib);
    move_t(s.x1, s.y1);
    draw_t(s.x2, s.y2);
}

void plt_trace_polyline(GRX_POLY p)
{
    plt_set_attributs(p.attrib);
    if (!p.points || p.npoints < 1)
        return;
    // The line is not closed here: a triangle or any other closed outline needs its first point
    // repeated at the end.
    move_t(p.points[0].x, p.points[0].y);
    for (int i = 1; i < p.npoints; i++)
        draw_t(p.points[i].x, p.points[i].y);
}

void plt_trace_triangle(GRX_POLY p) { plt_trace_polyline(p); }

void plt_trace_rectangle(GRX_RECTANGLE r)
{
    plt_set_attributs(r.attrib);
    move_t(r.x1, r.y1);
    draw_t(r.x2, r.y1);
    draw_t(r.x2, r.y2);
    draw_t(r.x1, r.y2);
    draw_t(r.x1, r.y1);
}

void plt_trace_point(GRX_POINT p)
{
    plt_set_attributs(p.attrib);
    point_t(p.x, p.y);
}

void plt_trace_arc(GRX_ARC a) { trace_arc(a); }
// Filling a rectangle, an arc or a triangle draws just the outline; fill commands come only from
// plt_close_polygone.
void plt_remplit_rectangle(GRX_RECTANGLE r) { plt_trace_rectangle(r); }
void plt_remplit_arc(GRX_ARC a) { trace_arc(a); }
void plt_remplit_triangle(GRX_POLY p) { plt_trace_polyline(p); }

void plt_remplit_polygone(GRX_POLY p)
{
    plt_set_attributs(p.attrib);
    if (!p.points || p.npoints < 1)
        return;
    // The first vertex has to be reached before the polygon is opened, since the pen's position at
    // that moment becomes its starting point. The others are sent as moves, so the edges are
    // defined but not drawn.
    move_t(p.points[0].x, p.points[0].y);
    plt_open_polygone();
    for (int i = 1; i < p.npoints; i++)
        move_t(p.points[i].x, p.points[i].y);
    plt_close_polygone();
}

void plt_trace_texte(GRX_TEXTE t)
{
    DEF_CONTOURS* contours = nullptr;
    if (get_contours_texte_truetype(t, &contours) == 0 || !contours)
        return;
    plt_set_attributs(t.attrib);
    int nb = (int)strnlen(t.chaine, sizeof t.chaine);
    for (int c = 0; c < nb; c++) {
        const DEF_CONTOURS& car = contours[c];
        for (int j = 0; j < car.nbcnt; j++) {
            const DEF_POLYGONE& pg = car.cnt[j];
            if (pg.nbpts < 1)
                continue;
            // The first contour is opened after the move to its start, a further one before it,
            // because PM1 closes the contour that came before. A letter with a hole thus gives PU,
            // PM0, its strokes, PM1, PU, its strokes, PM2 and FP.
            if (filllabel && j > 0)
                plt_open_subpolygone();
            move_t(pg.pts[0].x, pg.pts[0].y);
            if (filllabel && j == 0)
                plt_open_polygone();
            for (int k = 1; k < pg.nbpts; k++)
                draw_t(pg.pts[k].x, pg.pts[k].y);
        }
        if (car.nbcnt > 0 && filllabel)
            plt_close_polygone();
    }
    // The size must be the one used for the allocation, one entry per character of the text.
    grx_free(reinterpret_cast<char*>(contours), unsigned(nb) * sizeof(DEF_CONTOURS));
}

// True when the sheet's longer side does not lie as the orientation asks: orientation 0 on a sheet
// 700 wide and 1000 high needs the turn.
int is_plt_rotation(void)
{
    int w = std::abs(plot.dim[2] - plot.dim[0]), h = std::abs(plot.dim[3] - plot.dim[1]);
    return (plot.orient == 0 && h > w) || (plot.orient == 1 && w > h);
}

// Gives the sheet's corners in the caller's frame, with x and y exchanged when the plot is turned:
// 0, 10, 700, 1000 comes back as 10, 0, 1000, 700. The result says whether it was turned.
int getplotdim(int* x1, int* y1, int* x2, int* y2)
{
    int r = is_plt_rotation();
    *x1 = plot.dim[r ? 1 : 0];
    *y1 = plot.dim[r ? 0 : 1];
    *x2 = plot.dim[r ? 3 : 2];
    *y2 = plot.dim[r ? 2 : 3];
    return r;
}

// Plotter steps per millimetre: a pas of 25 gives 40. A configuration without a step gives 0
// instead of a division by zero.
double getplotstep(void) { return plot.pas > 0 ? 1000.0 / plot.pas : 0; }
int getplotnbpen(void) { return plot.nbpen; }
int getplotpalette(void) { return est_palette(); }
int getplotwidth(void) { return est_epaisseur(); }
int getplotrast(void) { return est_raster(); }
int getplotrastlanguage(void) { return est_raster() ? plot.langrast : 0; }
// The resolution is given only for a raster plotter with a non-zero raster language; otherwise it
// is 0.
int getplotrastresolution(void) { return est_raster() && plot.langrast ? plot.rastres : 0; }
int getplotorientation(void) { return plot.orient; }
