// Drawing primitives of the window layer: attributes into the one graphic context, drawables,
// off-screen images, save zones, backing store, text helpers and system colours.
#include "x11_xt.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Redirection flags: nonzero sends window or button primitives to an off-screen image instead of
// the screen. A flag alone is not enough, since test_trace_memoire also needs an image pointer
// that leads to a nonzero pixmap.
int grx_trace_memoire = 0;
int grx_trace_memoire_bouton = 0;

namespace {

// Mirror of the attributes last sent to g_c by grx_affecte_gc, which skips whatever already
// matches. The -1 entries stand for "not sent yet", so the first real colour or line type differs
// and goes out.
GRX_ATTRIBUTS_TRACER memo_attrib{-1, -1, 0, 0, -1, 0};
// Points at the place where the window record holds its pixmap id, not at a copy of the id. A
// pixmap that is recreated or freed is therefore noticed at the next primitive.
unsigned long* image_redess = nullptr;
Drawable win_bidon = 0;
unsigned long* image_redess_bouton = nullptr;
Drawable win_bidon_bouton = 0;

// Lengths in pixels, alternately drawn and gap: here 16 drawn, 6 gap, 6 drawn, 6 gap.
const char format_mixte[] = {16, 6, 6, 6};
const char format_pointille[] = {8, 8};
const char format_pointille_court[] = {4, 4};
const char format_pointille_long[] = {16, 16};
const char format_mixte_1_point[] = {16, 4, 1, 4};
const char format_mixte_2_points[] = {16, 4, 1, 4, 1, 4};
const char format_mixte_2_tirets[] = {16, 8, 4, 8, 4, 8};

struct Tirets { const char* liste; int n; };
// Indexed directly by type_trait, so the order of the rows is part of the contract. Row 0 only
// keeps the numbering aligned: grx_affecte_gc reads rows 1 to 7.
const Tirets TIRETS[8] = {{nullptr, 0},
                          {format_mixte, 4},
                          {format_pointille, 2},
                          {format_pointille_court, 2},
                          {format_pointille_long, 2},
                          {format_mixte_1_point, 4},
                          {format_mixte_2_points, 6},
                          {format_mixte_2_tirets, 6}};

unsigned long pixel(int indice) { return static_cast<unsigned long>(grx_recup_couleur(indice)); }

// Background colour for both drawing and background, plain copy mode and solid line. It serves to
// blank a pixmap and to bring g_c to a neutral state before a copy.
GRX_ATTRIBUTS_TRACER attributs_fond()
{
    int f = grx_recup_couleur_fond();
    return GRX_ATTRIBUTS_TRACER{f, f, 0, 0, 0, 0};
}

void taille_widget(Widget w, int* l, int* h)
{
    // Xt writes a Dimension through these pointers, which is narrower than int, so the values are
    // read into variables of that exact type and widened afterwards.
    Dimension dl = 0, dh = 0;
    XtVaGetValues(w, XtNwidth, &dl, XtNheight, &dh, nullptr);
    *l = dl;
    *h = dh;
}

STRUCTURE_FENETRE* record_fen(int n)
{
    // Callers check that the widget exists and then use the record without testing it, so a number
    // that has a widget must also have a record.
    STRUCTURE_FENETRE* s = nullptr;
    grx_recup_structure_fenetre(n, &s);
    return s;
}

STRUCTURE_BOUTON* record_bou(int n)
{
    STRUCTURE_BOUTON* s = nullptr;
    grx_recup_structure_bouton(n, &s);
    return s;
}

// The drawable of a window primitive, with the record's attributes sent; 0 when nothing to draw.
Drawable prepare_fenetre(int nofen, const GRX_ATTRIBUTS_TRACER& a)
{
    Widget w = grx_recup_objet_fen(nofen);
    // XtWindow is 0 until the widget is realized. Returning here leaves win_bidon and the
    // attribute memo as they were.
    if (!w || !XtWindow(w) || !g_c) return 0;
    test_trace_memoire(XtWindow(w));
    grx_affecte_gc(a);
    return win_bidon;
}

Drawable prepare_bouton(int nobou, const GRX_ATTRIBUTS_TRACER& a)
{
    Widget w = grx_recup_objet_bout(nobou);
    if (!w || !XtWindow(w) || !g_c) return 0;
    test_trace_memoire_bouton(XtWindow(w));
    grx_affecte_gc(a);
    return win_bidon_bouton;
}

void rectangle(Drawable d, int x1, int y1, int x2, int y2, bool plein)
{
    // XDrawRectangle covers one pixel more than its width and height, so the filled form adds 1 to
    // cover the same area. Corners (10,20) and (4,25) give x=4, y=20, w=6, h=5; the fill is 7 by 6
    // and covers columns 4 to 10 and rows 20 to 25.
    int x = std::min(x1, x2), y = std::min(y1, y2);
    unsigned w = static_cast<unsigned>(std::abs(x2 - x1)), h = static_cast<unsigned>(std::abs(y2 - y1));
    if (plein) XFillRectangle(x11_disp, d, g_c, x, y, w + 1, h + 1);
    else XDrawRectangle(x11_disp, d, g_c, x, y, w, h);
}

void remplit_pixmap(Pixmap p, int l, int h)
{
    // The fill uses the foreground, which attributs_fond sets to the background colour. g_c keeps
    // these attributes afterwards, and the memo knows it.
    grx_affecte_gc(attributs_fond());
    XFillRectangle(x11_disp, p, g_c, 0, 0, static_cast<unsigned>(l), static_cast<unsigned>(h));
}

}  // namespace

// ---- Kept primitives.
struct GRX_TRACES {
    // grx_entree_traces hands these values out as plain int, so reordering them changes what its
    // callers receive.
    enum Sorte : uint8_t { SEGMENTS, POINT, RECTANGLE, REMPLIT_RECTANGLE, ARC, REMPLIT_ARC, POLYLIGNE, POLYGONE, TRIANGLE };
    // One replayable entry. A SEGMENTS entry stands for a whole run of segments with equal
    // attributes, the other kinds for one shape each. Arcs put their start and end angles, in
    // degrees, in x2 and y2.
    struct Trace {
        Sorte sorte;
        GRX_ATTRIBUTS_TRACER attrib;
        int x, y, x2, y2;        // point, rectangle corners, arc box origin and angles
        unsigned lar, hau;       // arc box
        size_t debut, nombre;    // into segments or points
    };
    int nofen = 0;
    // Turns false when the list no longer describes the whole drawing: too many items, or the
    // window cleared during recording. From then on garde refuses additions, until
    // grx_debut_traces reuses the list.
    bool complet = true;
    std::vector<Trace> traces;
    std::vector<XSegment> segments;
    std::vector<XPoint> points;
};

namespace {

// More than this and the drawing is not kept: sending it again would not save enough.
constexpr size_t MAX_GARDES = size_t(1) << 23;

// The single recording in progress, or nullptr. Primitives reach it through garde, so only those
// aimed at its window number are kept.
GRX_TRACES* traces_en_cours = nullptr;

bool memes(const GRX_ATTRIBUTS_TRACER& a, const GRX_ATTRIBUTS_TRACER& b)
{
    return a.coul_fond == b.coul_fond && a.coul_trace == b.coul_trace && a.mode == b.mode && a.intensite == b.intensite &&
           a.type_trait == b.type_trait && a.epaisseur == b.epaisseur;
}

// The list that keeps what is aimed at nofen, or nullptr.
GRX_TRACES* garde(int nofen)
{
    GRX_TRACES* t = traces_en_cours;
    if (!t || t->nofen != nofen || !t->complet) return nullptr;
    // Segments, points and entries count together against the limit. The test comes before the
    // addition, so one large polyline can still carry the total past it.
    if (t->segments.size() + t->points.size() + t->traces.size() > MAX_GARDES) {
        t->complet = false;
        return nullptr;
    }
    return t;
}

void garde_segment(const GRX_SEGMENT& s)
{
    GRX_TRACES* t = garde(s.nofen);
    if (!t) return;
    // Extends the last run when the attributes match, otherwise opens a new one whose debut is the
    // current segment count. Three segments in one colour then one in another give two entries:
    // debut 0, nombre 3 and debut 3, nombre 1. The entry must therefore be pushed before the
    // segment.
    if (t->traces.empty() || t->traces.back().sorte != GRX_TRACES::SEGMENTS || !memes(t->traces.back().attrib, s.attrib))
        t->traces.push_back({GRX_TRACES::SEGMENTS, s.attrib, 0, 0, 0, 0, 0, 0, t->segments.size(), 0});
    t->segments.push_back(XSegment{short(s.x1), short(s.y1), short(s.x2), short(s.y2)});
    ++t->traces.back().nombre;
}

void garde_forme(GRX_TRACES::Sorte sorte, int nofen, const GRX_ATTRIBUTS_TRACER& a, int x, int y, int x2, int y2,
                 unsigned lar = 0, unsigned hau = 0)
{
    if (GRX_TRACES* t = garde(nofen)) t->traces.push_back({sorte, a, x, y, x2, y2, lar, hau, 0, 0});
}

void garde_points(GRX_TRACES::Sorte sorte, const GRX_POLY& p)
{
    GRX_TRACES* t = garde(p.nofen);
    if (!t) return;
    t->traces.push_back({sorte, p.attrib, 0, 0, 0, 0, 0, 0, t->points.size(), size_t(p.npoints)});
    // The caller's points are read as XPoint, pairs of 16-bit coordinates, and copied, so the list
    // does not depend on the caller's array afterwards.
    const XPoint* q = reinterpret_cast<const XPoint*>(p.points);
    t->points.insert(t->points.end(), q, q + p.npoints);
}

}  // namespace

// ---- Attributes: only what differs from the memo travels, in one request.
void grx_affecte_gc(GRX_ATTRIBUTS_TRACER a)
{
    if (!g_c) return;
    // Left uninitialised on purpose of the mask: XChangeGC reads only the fields whose bit is set,
    // so each assignment below must go with its bit in masque.
    XGCValues v;
    unsigned long masque = 0;
    // The background has to be handled before the foreground, because the exclusive-or case below
    // reads memo_attrib.coul_fond and expects the new value.
    if (a.coul_fond != memo_attrib.coul_fond) {
        v.background = pixel(a.coul_fond);
        memo_attrib.coul_fond = a.coul_fond;
        masque |= GCBackground;
    }
    if (a.type_trait != memo_attrib.type_trait) {
        // Types 1 to 7 select a dash list, anything else is solid. The list needs its own
        // XSetDashes call, as XChangeGC cannot carry a pattern of several lengths. With
        // LineDoubleDash the gaps are painted in the background colour.
        if (a.type_trait >= 1 && a.type_trait <= 7) {
            XSetDashes(x11_disp, g_c, 0, TIRETS[a.type_trait].liste, TIRETS[a.type_trait].n);
            v.line_style = LineDoubleDash;
        } else {
            v.line_style = LineSolid;
        }
        memo_attrib.type_trait = a.type_trait;
        masque |= GCLineStyle;
    }
    if (a.epaisseur != memo_attrib.epaisseur) {
        memo_attrib.epaisseur = a.epaisseur;
        v.line_width = grx_recup_epaisseur(a.epaisseur);
        masque |= GCLineWidth;
    }
    if (a.coul_trace != memo_attrib.coul_trace || a.mode != memo_attrib.mode) {
        if (a.mode == 2048) {
            // Exclusive-or drawing: over the background it shows coul_trace, and drawing the same
            // thing again restores the background. With background 0x0F and colour 0x3C the
            // foreground is 0x33; 0x0F ^ 0x33 gives 0x3C, and 0x3C ^ 0x33 gives 0x0F again.
            v.foreground = pixel(a.coul_trace) ^ pixel(memo_attrib.coul_fond);
            v.function = GXxor;
            memo_attrib.coul_trace = a.coul_trace;
        } else if (a.mode == -1) {
            // Mode -1 erases: it paints in the background colour whatever coul_trace says. The
            // memo keeps its former coul_trace, and leaving this mode resends the foreground
            // because the mode differs.
            v.foreground = pixel(grx_recup_couleur_fond());
            v.function = GXcopy;
        } else {
            v.foreground = pixel(a.coul_trace);
            v.function = GXcopy;
            memo_attrib.coul_trace = a.coul_trace;
        }
        memo_attrib.mode = a.mode;
        masque |= GCFunction | GCForeground;
    }
    if (masque) {
        // Without this, each XCopyArea done with g_c could bring back GraphicsExpose or NoExpose
        // events.
        v.graphics_exposures = False;
        XChangeGC(x11_disp, g_c, masque | GCGraphicsExposures, &v);
    }
}

// Called before the image copies, because XCopyArea obeys the function of the graphic context: an
// exclusive-or left by an earlier primitive would mix the image with the screen.
void grx_reinit_gc() { grx_affecte_gc(attributs_fond()); }

// Resets the client side only: nothing is sent to the server. Both redirections are also dropped,
// flags and image pointers together.
void grx_init_memo_attrib()
{
    memo_attrib = GRX_ATTRIBUTS_TRACER{-1, -1, 0, 0, -1, 0};
    grx_trace_memoire = grx_trace_memoire_bouton = 0;
    image_redess = image_redess_bouton = nullptr;
}

int test_trace_memoire(unsigned long fenetre)
{
    // Falls back to the real window when the flag is off, no image was chosen, or the chosen
    // pixmap has been freed and its id set to 0.
    win_bidon = (grx_trace_memoire && image_redess && *image_redess) ? *image_redess : fenetre;
    return 0;
}

int test_trace_memoire_bouton(unsigned long fenetre)
{
    win_bidon_bouton = (grx_trace_memoire_bouton && image_redess_bouton && *image_redess_bouton)
                           ? *image_redess_bouton : fenetre;
    return 0;
}

// ---- Primitives.
void grx_trace_point(GRX_POINT p)
{
    if (Drawable d = prepare_fenetre(p.nofen, p.attrib)) {
        // Kept only once prepare_fenetre has succeeded, so a primitive for a missing or unrealized
        // window leaves no entry. The other window primitives follow the same order.
        garde_forme(GRX_TRACES::POINT, p.nofen, p.attrib, p.x, p.y, 0, 0);
        XDrawPoint(x11_disp, d, g_c, p.x, p.y);
    }
}

void grx_trace_segment(GRX_SEGMENT s)
{
    if (Drawable d = prepare_fenetre(s.nofen, s.attrib)) {
        garde_segment(s);
        XDrawLine(x11_disp, d, g_c, s.x1, s.y1, s.x2, s.y2);
    }
}

void grx_trace_segment_bouton(GRX_SEGMENT s)
{
    // For buttons, nofen carries the button number. Button primitives are not kept in the
    // recording.
    if (Drawable d = prepare_bouton(s.nofen, s.attrib)) XDrawLine(x11_disp, d, g_c, s.x1, s.y1, s.x2, s.y2);
}

void grx_trace_rectangle(GRX_RECTANGLE r)
{
    if (Drawable d = prepare_fenetre(r.nofen, r.attrib)) {
        garde_forme(GRX_TRACES::RECTANGLE, r.nofen, r.attrib, r.x1, r.y1, r.x2, r.y2);
        rectangle(d, r.x1, r.y1, r.x2, r.y2, false);
    }
}

void grx_trace_rectangle_bouton(GRX_RECTANGLE r)
{
    if (Drawable d = prepare_bouton(r.nofen, r.attrib)) rectangle(d, r.x1, r.y1, r.x2, r.y2, false);
}

void grx_remplit_rectangle(GRX_RECTANGLE r)
{
    if (Drawable d = prepare_fenetre(r.nofen, r.attrib)) {
        garde_forme(GRX_TRACES::REMPLIT_RECTANGLE, r.nofen, r.attrib, r.x1, r.y1, r.x2, r.y2);
        rectangle(d, r.x1, r.y1, r.x2, r.y2, true);
    }
}

void grx_remplit_rectangle_bouton(GRX_RECTANGLE r)
{
    if (Drawable d = prepare_bouton(r.nofen, r.attrib)) rectangle(d, r.x1, r.y1, r.x2, r.y2, true);
}

void grx_trace_arc(GRX_ARC a)
{
    if (Drawable d = prepare_fenetre(a.nofen, a.attrib)) {
        garde_forme(GRX_TRACES::ARC, a.nofen, a.attrib, a.x, a.y, a.angle_dep, a.angle_arr, a.lar, a.hau);
        // X wants angles in 64ths of a degree, and an extent rather than an end angle. From 30 to
        // 120 degrees this passes 1920 and 5760.
        XDrawArc(x11_disp, d, g_c, a.x, a.y, a.lar, a.hau, a.angle_dep * 64, (a.angle_arr - a.angle_dep) * 64);
    }
}

void grx_remplit_arc(GRX_ARC a)
{
    if (Drawable d = prepare_fenetre(a.nofen, a.attrib)) {
        garde_forme(GRX_TRACES::REMPLIT_ARC, a.nofen, a.attrib, a.x, a.y, a.angle_dep, a.angle_arr, a.lar, a.hau);
        XFillArc(x11_disp, d, g_c, a.x, a.y, a.lar, a.hau, a.angle_dep * 64, (a.angle_arr - a.angle_dep) * 64);
    }
}

void grx_trace_polyline(GRX_POLY p)
{
    // An empty or null list is dropped before prepare_fenetre, so it changes neither g_c nor the
    // recording.
    if (p.npoints <= 0 || !p.points) return;
    if (Drawable d = prepare_fenetre(p.nofen, p.attrib)) {
        garde_points(GRX_TRACES::POLYLIGNE, p);
        XDrawLines(x11_disp, d, g_c, reinterpret_cast<XPoint*>(p.points), p.npoints, CoordModeOrigin);
    }
}

void grx_remplit_polygone(GRX_POLY p)
{
    if (p.npoints <= 0 || !p.points) return;
    if (Drawable d = prepare_fenetre(p.nofen, p.attrib)) {
        garde_points(GRX_TRACES::POLYGONE, p);
        // Complex tells the server that the outline may cross itself or be concave, so no
        // assumption is made about its shape.
        XFillPolygon(x11_disp, d, g_c, reinterpret_cast<XPoint*>(p.points), p.npoints, Complex, CoordModeOrigin);
    }
}

void grx_remplit_polygone_bouton(GRX_POLY p)
{
    if (p.npoints <= 0 || !p.points) return;
    if (Drawable d = prepare_bouton(p.nofen, p.attrib))
        XFillPolygon(x11_disp, d, g_c, reinterpret_cast<XPoint*>(p.points), p.npoints, Complex, CoordModeOrigin);
}

void grx_remplit_triangle(GRX_POLY p)
{
    if (p.npoints <= 0 || !p.points) return;
    if (Drawable d = prepare_fenetre(p.nofen, p.attrib)) {
        garde_points(GRX_TRACES::TRIANGLE, p);
        // Unlike the polygons, points after the first are offsets from the one before. (10,10),
        // (5,0), (0,5) fills the triangle (10,10), (15,10), (15,15).
        XFillPolygon(x11_disp, d, g_c, reinterpret_cast<XPoint*>(p.points), p.npoints, Complex, CoordModePrevious);
    }
}

void grx_trace_texte_bouton(GRX_TEXTE t)
{
    Drawable d = prepare_bouton(t.nofen, t.attrib);
    if (!d) return;
    int descente = fontstruct ? fontstruct->descent : 0;
    // The baseline is raised by the font's descent, so t.y is the lowest level of the text: with
    // t.y 100 and a descent of 3 the baseline is at 97. At most 255 bytes are drawn.
    XDrawString(x11_disp, d, g_c, t.x, t.y - descente, t.chaine, static_cast<int>(strnlen(t.chaine, 255)));
}

// Draws nothing and keeps nothing; grx_ecrit_fenetre is the function here that puts text in a
// window.
void grx_trace_texte(GRX_TEXTE) {}

void grx_efface_zone_graphique(int n)
{
    Widget w = grx_recup_objet_fen(n);
    if (!w || !XtWindow(w)) return;
    test_trace_memoire(XtWindow(w));
    // What was kept so far no longer matches what is on the window, so grx_fin_traces will report
    // the list as incomplete.
    if (traces_en_cours && traces_en_cours->nofen == n) traces_en_cours->complet = false;
    XClearWindow(x11_disp, XtWindow(w));
}

void grx_efface_zone_graphique_bouton(int n)
{
    Widget w = grx_recup_objet_bout(n);
    if (w && XtWindow(w)) XClearWindow(x11_disp, XtWindow(w));
}

// Starts recording for nofen and returns the list, which the caller later releases with
// grx_libere_traces. Passing reprise gives it up: it is either reused or deleted, so after a
// nullptr return the caller must not use it, unless it is the list already being recorded.
GRX_TRACES* grx_debut_traces(int nofen, GRX_TRACES* reprise)
{
    if (traces_en_cours) {
        if (reprise != traces_en_cours) delete reprise;
        return nullptr;
    }
    if (reprise) {
        // clear() keeps the allocated capacity, so recording a similar drawing again needs few new
        // allocations.
        reprise->traces.clear();
        reprise->segments.clear();
        reprise->points.clear();
        reprise->complet = true;
        traces_en_cours = reprise;
    } else {
        traces_en_cours = new GRX_TRACES;
    }
    traces_en_cours->nofen = nofen;
    return traces_en_cours;
}

// Stops recording only if t is the current list, and returns whether it holds the whole drawing.
// The list itself stays alive for replay.
bool grx_fin_traces(GRX_TRACES* t)
{
    if (t && t == traces_en_cours) traces_en_cours = nullptr;
    return t && t->complet;
}

// Redraws the entries in order, through the same redirection and attribute memo as live
// primitives, without recording them again. A negative limite means no limit; otherwise each
// segment and each other shape costs 1. With runs of 5 segments, a rectangle and 4 segments, a
// limite of 7 draws the 5, the rectangle and 1 more segment.
void grx_rejoue_traces(const GRX_TRACES* t, long limite)
{
    if (!t) return;
    for (const GRX_TRACES::Trace& r : t->traces) {
        if (limite == 0) return;
        Drawable d = prepare_fenetre(t->nofen, r.attrib);
        if (!d) return;
        XPoint* p = const_cast<XPoint*>(t->points.data()) + r.debut;
        int n = int(r.nombre);
        if (r.sorte != GRX_TRACES::SEGMENTS) {
            if (limite > 0) --limite;
        } else if (limite >= 0) {
            // A run can be cut in the middle, which is why segments are charged by number and not
            // as one entry.
            n = int(std::min<long>(n, limite));
            limite -= n;
        }
        switch (r.sorte) {
        case GRX_TRACES::SEGMENTS:
            XDrawSegments(x11_disp, d, g_c, const_cast<XSegment*>(t->segments.data()) + r.debut, n);
            break;
        case GRX_TRACES::POINT: XDrawPoint(x11_disp, d, g_c, r.x, r.y); break;
        case GRX_TRACES::RECTANGLE: rectangle(d, r.x, r.y, r.x2, r.y2, false); break;
        case GRX_TRACES::REMPLIT_RECTANGLE: rectangle(d, r.x, r.y, r.x2, r.y2, true); break;
        case GRX_TRACES::ARC: XDrawArc(x11_disp, d, g_c, r.x, r.y, r.lar, r.hau, r.x2 * 64, (r.y2 - r.x2) * 64); break;
        case GRX_TRACES::REMPLIT_ARC: XFillArc(x11_disp, d, g_c, r.x, r.y, r.lar, r.hau, r.x2 * 64, (r.y2 - r.x2) * 64); break;
        case GRX_TRACES::POLYLIGNE: XDrawLines(x11_disp, d, g_c, p, n, CoordModeOrigin); break;
        case GRX_TRACES::POLYGONE: XFillPolygon(x11_disp, d, g_c, p, n, Complex, CoordModeOrigin); break;
        case GRX_TRACES::TRIANGLE: XFillPolygon(x11_disp, d, g_c, p, n, Complex, CoordModePrevious); break;
        }
    }
}

void grx_libere_traces(GRX_TRACES* t)
{
    // Must come before the delete, or the next primitive for that window would write into freed
    // memory.
    if (t == traces_en_cours) traces_en_cours = nullptr;
    delete t;
}

long grx_nombre_segments_traces(const GRX_TRACES* t) { return t ? long(t->segments.size()) : 0; }

// A bookmark made of the three list sizes, to be given later to grx_segments_depuis.
GRX_POSITION_TRACES grx_position_traces(const GRX_TRACES* t)
{
    GRX_POSITION_TRACES p;
    if (t) p = {long(t->traces.size()), long(t->segments.size()), long(t->points.size())};
    return p;
}

// Tells what was added since p, if it is only segments sharing one set of attributes. Returns
// their number, 0 if nothing was added, or -1 if the addition cannot be described so; the outputs
// are written only for a positive result. The returned pointer aims into the list and is lost when
// the list grows, is reused or is freed.
long grx_segments_depuis(const GRX_TRACES* t, const GRX_POSITION_TRACES& p, const int16_t** segments,
                         GRX_ATTRIBUTS_TRACER* a)
{
    if (!t || !t->complet || long(t->points.size()) != p.points || long(t->traces.size()) < p.entrees ||
        long(t->segments.size()) < p.segments)
        return -1;
    const long n = long(t->segments.size()) - p.segments;
    // No new segment but more entries means that another shape, such as a rectangle, was added.
    if (n == 0) return long(t->traces.size()) == p.entrees ? 0 : -1;
    // One run: the one that was last at p, grown, or a single new one.
    if (long(t->traces.size()) > p.entrees + 1 || t->traces.empty()) return -1;
    // With p at 3 entries and 10 segments, a list of 3 entries and 14 segments whose last run
    // starts at 8 returns 4. If that run grew to 12 and a fourth entry starts at 12, two sets of
    // attributes are involved and the answer is -1.
    const GRX_TRACES::Trace& r = t->traces.back();
    if (r.sorte != GRX_TRACES::SEGMENTS || long(r.debut) > p.segments ||
        (long(t->traces.size()) == p.entrees + 1 && long(r.debut) != p.segments))
        return -1;
    *segments = reinterpret_cast<const int16_t*>(t->segments.data() + p.segments);
    *a = r.attrib;
    return n;
}

// Draws and keeps a whole batch with one set of attributes. Each segment is four 16-bit values x1,
// y1, x2, y2, so the array must hold 4 * n of them.
void grx_trace_segments(int nofen, const GRX_ATTRIBUTS_TRACER& a, const int16_t* segments, long n)
{
    if (n <= 0 || !segments) return;
    Drawable d = prepare_fenetre(nofen, a);
    if (!d) return;
    const XSegment* s = reinterpret_cast<const XSegment*>(segments);
    if (GRX_TRACES* t = garde(nofen)) {
        if (t->traces.empty() || t->traces.back().sorte != GRX_TRACES::SEGMENTS || !memes(t->traces.back().attrib, a))
            t->traces.push_back({GRX_TRACES::SEGMENTS, a, 0, 0, 0, 0, 0, 0, t->segments.size(), 0});
        // The source must not lie inside the list being recorded, as vector::insert does not
        // accept a range from its own vector.
        t->segments.insert(t->segments.end(), s, s + n);
        t->traces.back().nombre += size_t(n);
    }
    XDrawSegments(x11_disp, d, g_c, const_cast<XSegment*>(s), int(n));
}

// Returns 1 and describes entry i, or returns 0 with the outputs untouched when i is out of range.
// The pointers stay valid only while the list is unchanged. For points, rectangles and arcs nombre
// is 0, so nothing may be read through points.
int grx_entree_traces(const GRX_TRACES* t, int i, int* sorte, GRX_ATTRIBUTS_TRACER* a, const int16_t** segments,
                      const int16_t** points, int* nombre)
{
    if (!t || i < 0 || size_t(i) >= t->traces.size()) return 0;
    const GRX_TRACES::Trace& r = t->traces[size_t(i)];
    *sorte = r.sorte;
    *a = r.attrib;
    const bool segs = r.sorte == GRX_TRACES::SEGMENTS;
    *segments = segs ? reinterpret_cast<const int16_t*>(t->segments.data() + r.debut) : nullptr;
    *points = segs ? nullptr : reinterpret_cast<const int16_t*>(t->points.data() + r.debut);
    *nombre = int(r.nombre);
    return 1;
}

// Counts in the same unit as the limite of grx_rejoue_traces: runs of 5 and 4 segments plus a
// rectangle make 10.
long grx_taille_traces(const GRX_TRACES* t)
{
    if (!t) return 0;
    long n = long(t->segments.size());
    for (const GRX_TRACES::Trace& r : t->traces) n += r.sorte != GRX_TRACES::SEGMENTS;
    return n;
}

// ---- Off-screen images of the active window and button.
int grx_alloue_image(int)
{
    int n = grx_recup_nofen_active();
    Widget w = grx_recup_objet_fen(n);
    if (!w) return 0;
    STRUCTURE_FENETRE* s = record_fen(n);
    // Nothing is allocated here: the pixmap must already exist, as made by
    // grx_cree_bitmap_backingstore. Otherwise the redirection stays as it was.
    if (!s->image || !*s->image) return 0;
    int l, h;
    taille_widget(w, &l, &h);
    image_redess = s->image;
    grx_trace_memoire = 1;
    // Forgets the background so that the fill below sends it again, whatever the memo held.
    memo_attrib.coul_fond = -1;
    remplit_pixmap(*s->image, l, h);
    return 0;
}

int grx_alloue_image_bouton(int, int garde)
{
    int n = grx_recup_nobou_actif();
    Widget w = grx_recup_objet_bout(n);
    if (!w) return 0;
    STRUCTURE_BOUTON* s = record_bou(n);
    if (!s->image) return 0;
    // The button record holds the pixmap id itself, whereas the window record holds a pointer to
    // it, hence the address taken here.
    image_redess_bouton = &s->image;
    grx_trace_memoire_bouton = 1;
    // A nonzero garde keeps the present content, so that new primitives add to it.
    if (!garde) {
        int l, h;
        taille_widget(w, &l, &h);
        memo_attrib.coul_fond = -1;
        remplit_pixmap(s->image, l, h);
    }
    return 0;
}

// Only the flag drops; image_redess is kept, so grx_enable_backingstore can resume drawing into
// the same image.
int grx_desalloue_image() { grx_trace_memoire = 0; return 0; }
int grx_desalloue_image_bouton() { grx_trace_memoire_bouton = 0; return 0; }

// Shows the finished image in one copy. The blanking for the next drawing must come after the
// copy, and is skipped when garde is nonzero. Redirection stays on.
void grx_trace_image(int garde)
{
    if (!grx_trace_memoire) return;
    int n = grx_recup_nofen_active();
    Widget w = grx_recup_objet_fen(n);
    if (!w || !XtWindow(w)) return;
    STRUCTURE_FENETRE* s = record_fen(n);
    if (!s->image || !*s->image) return;
    int l, h;
    taille_widget(w, &l, &h);
    memo_attrib.coul_fond = -1;
    grx_reinit_gc();
    XCopyArea(x11_disp, *s->image, XtWindow(w), g_c, 0, 0, static_cast<unsigned>(l), static_cast<unsigned>(h), 0, 0);
    XSync(x11_disp, False);
    if (!garde) remplit_pixmap(*s->image, l, h);
}

void grx_trace_image_bouton(int garde)
{
    if (!grx_trace_memoire_bouton) return;
    int n = grx_recup_nobou_actif();
    Widget w = grx_recup_objet_bout(n);
    if (!w || !XtWindow(w)) return;
    STRUCTURE_BOUTON* s = record_bou(n);
    if (!s->image) return;
    int l, h;
    taille_widget(w, &l, &h);
    memo_attrib.coul_fond = -1;
    grx_reinit_gc();
    XCopyArea(x11_disp, s->image, XtWindow(w), g_c, 0, 0, static_cast<unsigned>(l), static_cast<unsigned>(h), 0, 0);
    XSync(x11_disp, False);
    if (!garde) remplit_pixmap(s->image, l, h);
}

// ---- Save zones.
int grx_sauve_fenetre(int n)
{
    Widget w = grx_recup_objet_fen(n);
    if (!w || !XtWindow(w) || !g_c || !sauve_zone) return 0;
    XSetFunction(x11_disp, g_c, GXcopy);
    int l, h;
    taille_widget(w, &l, &h);
    grx_flush_server();
    // There is one slot per window number, and n is used as the index unchecked. The former pixmap
    // is freed first, so a window holds at most one saved image.
    GRX_SAUVE_ZONE& z = sauve_zone[n];
    if (z.image) { XFreePixmap(x11_disp, z.image); z.image = 0; }
    if (l <= 0 || h <= 0) return 0;
    Pixmap p = XCreatePixmap(x11_disp, XtWindow(w), static_cast<unsigned>(l), static_cast<unsigned>(h),
                             static_cast<unsigned>(grx_recup_profondeur_ecran()));
    if (!p) return 0;
    z = GRX_SAUVE_ZONE{p, l, h};
    XCopyArea(x11_disp, XtWindow(w), p, g_c, 0, 0, static_cast<unsigned>(l), static_cast<unsigned>(h), 0, 0);
    return 1;
}

int grx_restore_fenetre(int n)
{
    Widget w = grx_recup_objet_fen(n);
    if (!w || !XtWindow(w) || !g_c || !sauve_zone) return 0;
    XSetFunction(x11_disp, g_c, GXcopy);
    int l, h;
    taille_widget(w, &l, &h);
    GRX_SAUVE_ZONE& z = sauve_zone[n];
    // The saved image is usable only at the size it was taken. If 800 by 600 was saved and the
    // window is now 1024 by 768, the image is freed and 0 returned. After a successful restore it
    // is kept and can serve again.
    if (l == z.lar && h == z.hau) {
        // The sizes in the slot are not reset when its pixmap is freed, so matching sizes do not
        // prove that an image exists.
        if (!z.image) return 0;
        XCopyArea(x11_disp, z.image, XtWindow(w), g_c, 0, 0, static_cast<unsigned>(l), static_cast<unsigned>(h), 0, 0);
        return 1;
    }
    if (z.image) { XFreePixmap(x11_disp, z.image); z.image = 0; }
    return 0;
}

// ---- Text helpers and system colours.
void grx_ecrit_fenetre(GRX_TEXTE t)
{
    // Draws on the window itself even while redirection is on, and is not recorded. Here t.y is
    // the baseline, with no descent taken off as for buttons.
    Widget w = grx_recup_objet_fen(t.nofen);
    if (!w || !XtWindow(w) || !g_c) return;
    // The whole pixel value: at depth 24 its low byte alone is another colour.
    XGCValues v;
    v.function = GXcopy;
    v.foreground = pixel(t.coul_trace);
    v.background = pixel(t.coul_fond);
    XChangeGC(x11_disp, g_c, GCFunction | GCForeground | GCBackground, &v);
    XDrawString(x11_disp, XtWindow(w), g_c, t.x, t.y, t.chaine, static_cast<int>(strnlen(t.chaine, 255)));
}

void grx_recup_taille_chaine(char* chaine, int* largeur, int* ascent, int* descent)
{
    *largeur = *ascent = *descent = 0;
    if (!fontstruct) return;
    int dir, a, d;
    XCharStruct c;
    // The width comes from the string itself, while a and d are the ascent and descent of the
    // whole font, the same for every string. Without a loaded font all three results stay 0.
    XTextExtents(fontstruct, chaine, static_cast<int>(strlen(chaine)), &dir, &a, &d, &c);
    *largeur = static_cast<short>(c.width);
    *ascent = a;
    *descent = d;
}

void grx_efface_chaine(GRX_TEXTE t)
{
    int l, a, d;
    grx_recup_taille_chaine(t.chaine, &l, &a, &d);
    GRX_RECTANGLE r{};
    r.nofen = t.nofen;
    r.x1 = t.x;
    // The box goes from one descent below the baseline to one ascent plus one descent above it. At
    // x=50, y=100 with width 40, ascent 12 and descent 3 it spans columns 50 to 90 and rows 85 to
    // 103. As an ordinary filled rectangle it can be redirected and kept.
    r.y1 = t.y + d;
    r.x2 = t.x + l;
    r.y2 = t.y - a - d;
    r.coul_trace = r.coul_fond = t.coul_fond;
    r.attrib = GRX_ATTRIBUTS_TRACER{t.coul_fond, t.coul_fond, 0, 0, 0, 0};
    grx_remplit_rectangle(r);
}

unsigned long grx_noir_systeme() { return BlackPixel(x11_disp, DefaultScreen(x11_disp)); }
unsigned long grx_blanc_systeme() { return WhitePixel(x11_disp, DefaultScreen(x11_disp)); }

void dessine_rect(int x, int y, int largeur, int hauteur)
{
    // Uses gc, not g_c, so the attribute memo plays no part. It draws on the root window with y
    // counted from the bottom of the screen: at height 1080, y=300 becomes row 780.
    if (!gc) return;
    XDrawRectangle(x11_disp, RootWindow(x11_disp, DefaultScreen(x11_disp)), gc, x, grx_recup_hau_ecran() - y,
                   static_cast<unsigned>(largeur), static_cast<unsigned>(hauteur));
    XFlush(x11_disp);
}

// ---- Backing store.
int grx_enable_backingstore(int, int on) { grx_trace_memoire = on ? 1 : 0; return 0; }
// Reads the same flag that grx_alloue_image raises and grx_desalloue_image lowers.
int grx_backingstore_deja_cours() { return grx_trace_memoire ? 1 : 0; }

int grx_cree_bitmap_backingstore(int n)
{
    XSync(x11_disp, False);
    Widget w = grx_recup_objet_fen(n);
    if (!w) return 0;
    STRUCTURE_FENETRE* s = record_fen(n);
    // The new id replaces the stored one without freeing it, so an existing pixmap must be removed
    // first, as grx_recree_bitmap_backingstore does.
    if (!s->image) return 0;
    int l, h;
    taille_widget(w, &l, &h);
    // The root window stands in for a widget not yet realized, since X needs some drawable to name
    // the screen. Sizes are raised to at least 1 because X refuses a pixmap of zero width or
    // height.
    Window racine = RootWindow(x11_disp, DefaultScreen(x11_disp));
    *s->image = XCreatePixmap(x11_disp, XtWindow(w) ? XtWindow(w) : racine, static_cast<unsigned>(std::max(l, 1)),
                              static_cast<unsigned>(std::max(h, 1)), static_cast<unsigned>(grx_recup_profondeur_ecran()));
    if (g_c) remplit_pixmap(*s->image, std::max(l, 1), std::max(h, 1));
    return 1;
}

void grx_supprime_bitmap_backingstore(int n)
{
    if (!grx_recup_objet_fen(n)) return;
    STRUCTURE_FENETRE* s = record_fen(n);
    // Setting the id to 0 after the free also makes a redirection aimed at this image fall back to
    // the window.
    if (s->image && *s->image) {
        XFreePixmap(x11_disp, *s->image);
        *s->image = 0;
    }
}

int grx_recree_bitmap_backingstore(int n)
{
    grx_supprime_bitmap_backingstore(n);
    return grx_cree_bitmap_backingstore(n);
}

int grx_interdit_backingstore(int n, int interdit)
{
    if (!grx_recup_objet_fen(n)) return 0;
    // grx_affiche_bitmap_backingstore reads this flag, so forbidding stops the image from being
    // shown but does not free it here.
    record_fen(n)->backingstorable = interdit ? 0 : 1;
    if (interdit) grx_supprime_sauvegarde_auto(n);
    else grx_autorise_sauvegarde_auto(n);
    return 0;
}

// Returns 0 when the image was copied to the window and 1 when nothing could be shown, the reverse
// of the button version.
int grx_affiche_bitmap_backingstore(int n)
{
    Widget w = grx_recup_objet_fen(n);
    if (!w || !XtWindow(w) || !g_c) return 1;
    STRUCTURE_FENETRE* s = record_fen(n);
    if (!s->backingstorable || !s->image || !*s->image) return 1;
    int l, h;
    taille_widget(w, &l, &h);
    grx_reinit_gc();
    XCopyArea(x11_disp, *s->image, XtWindow(w), g_c, 0, 0, static_cast<unsigned>(l), static_cast<unsigned>(h), 0, 0);
    XSync(x11_disp, False);
    return 0;
}

// The opposite direction to grx_affiche_bitmap_backingstore: the window's present content
// overwrites the image.
void grx_memorise_bitmap_backingstore(int n)
{
    Widget w = grx_recup_objet_fen(n);
    if (!w || !XtWindow(w) || !g_c) return;
    STRUCTURE_FENETRE* s = record_fen(n);
    if (!s->image || !*s->image) return;
    int l, h;
    taille_widget(w, &l, &h);
    grx_reinit_gc();
    XCopyArea(x11_disp, XtWindow(w), *s->image, g_c, 0, 0, static_cast<unsigned>(l), static_cast<unsigned>(h), 0, 0);
}

void grx_cree_bitmap_backingstore_bouton(int n, int largeur, int hauteur, int remplissage, int fond)
{
    Widget w = grx_recup_objet_bout(n);
    if (!w || !g_c) return;
    STRUCTURE_BOUTON* s = record_bou(n);
    Window racine = RootWindow(x11_disp, DefaultScreen(x11_disp));
    s->image = XCreatePixmap(x11_disp, XtWindow(w) ? XtWindow(w) : racine, static_cast<unsigned>(std::max(largeur, 1)),
                             static_cast<unsigned>(std::max(hauteur, 1)), static_cast<unsigned>(grx_recup_profondeur_ecran()));
    // remplissage is the drawing colour, so it fills the pixmap, while fond only becomes the
    // background of g_c.
    grx_affecte_gc(GRX_ATTRIBUTS_TRACER{fond, remplissage, 0, 0, 0, 0});
    XFillRectangle(x11_disp, s->image, g_c, 0, 0, static_cast<unsigned>(std::max(largeur, 1)),
                   static_cast<unsigned>(std::max(hauteur, 1)));
}

void grx_detruit_bitmap_backingstore_bouton(int n)
{
    if (!grx_recup_objet_bout(n)) return;
    STRUCTURE_BOUTON* s = record_bou(n);
    if (s->image) XFreePixmap(x11_disp, s->image);
    // The zero keeps a second call from freeing the same pixmap twice.
    s->image = 0;
}

// Returns 1 when the image was shown and 0 otherwise.
int grx_affiche_bitmap_backingstore_bouton(int n)
{
    Widget w = grx_recup_objet_bout(n);
    if (!w || !XtWindow(w) || !g_c) return 0;
    STRUCTURE_BOUTON* s = record_bou(n);
    if (!s->image) return 0;
    int l, h;
    taille_widget(w, &l, &h);
    grx_reinit_gc();
    XCopyArea(x11_disp, s->image, XtWindow(w), g_c, 0, 0, static_cast<unsigned>(l), static_cast<unsigned>(h), 0, 0);
    XSync(x11_disp, False);
    return 1;
}

void grx_memorise_bitmap_backingstore_bouton(int n)
{
    Widget w = grx_recup_objet_bout(n);
    if (w && XtWindow(w) && g_c) {
        STRUCTURE_BOUTON* s = record_bou(n);
        if (s->image) {
            int l, h;
            taille_widget(w, &l, &h);
            grx_reinit_gc();
            XCopyArea(x11_disp, XtWindow(w), s->image, g_c, 0, 0, static_cast<unsigned>(l), static_cast<unsigned>(h), 0, 0);
        }
    }
    // Runs even when nothing was copied, so the caller can count on earlier requests having been
    // processed, provided a display is open.
    if (x11_disp) XSync(x11_disp, False);
}

int grx_redess_necessaire() { return 0; }

// ---- No TrueType rasteriser: fixed answers.
int get_contours_texte_truetype(GRX_TEXTE, DEF_CONTOURS**) { return 0; }
int grx_select_font_truetype(char*) { return -1; }
// Writes nothing through its pointers, so callers must not expect the extents to be filled in.
void grx_texte_extent_truetype(int, char*, double, double, char*, double*) {}
int grx_verifie_truetype(char*) { return 0; }

// The drawable the last window primitive drew into.
Drawable grx_recup_win_bidon() { return win_bidon; }
