// One contour of the sequence offset by a distance to one side: the offset elements joined,
// extended or linked by arcs into one chain, and every crossing of the chain resolved into the
// kept contours of the contour table.
#include "po_in.h"

#include "bd_max.h"

#include <cmath>
#include <cstdlib>
#include <vector>

// Builds the offset in one loop, `course_p`, which appends a single element to a working chain in
// `t_trav`, looks for the crossings of that new tail, and lets `resout` cut loops off the chain.
// Loops that are kept become entries of `t_poche`, and contours already there at entry take part
// in the search, so successive runs build on one another. `exec_co` and `exec_co99` run the same
// loop with different intersection, cutting and orientation routines. Chain, table, `idebut_p`,
// `p_poche`, `m_ilot` and the variables below are shared globals, so two runs cannot overlap.
// After the loop the table is cleaned and ordered, and an open path puts its own chain in it.
int idepart_t = 0;
// Colour for the traced elements, taken from the incoming `*err` of a run; at 0 `trace_elt_p`
// draws nothing.
int icol_p = 0;
// At 1, elements issued by `elt_raccord_p` with corner mode 0 get the source mark -10, and the run
// ends by keeping a single contour, see `choix_contour_eb_p`.
int icnt_eb = 0;
// Source corner between the two current offset elements, set by `decale_suivant_p` before a joint
// is built; the end caps of an open path put the path's end point here.
double pt_centre[2] = {0.0, 0.0};

namespace {

constexpr double pi = 3.141592653589793;
constexpr double deux_pi = 6.283185307179586;

// Everything that is neither a line (2) nor an arc (3) counts as a point, so a degenerate element
// is passed over by the crossing search and the sampling.
bool est_point(const elt_trav& e) { return e.type != 2 && e.type != 3; }

void debut(const elt_trav& e, double* p)
{
    double f[2];
    extremites_p(e, p, f);
}

void fin(const elt_trav& e, double* p)
{
    double d[2] = {p[0], p[1]};
    extremites_p(e, d, p);
}

// Turns the element into a point but leaves its links and source fields, so it can stay in the
// chain.
void en_point(elt_trav& e, const double* p)
{
    e.type = 1;
    e.g[0] = p[0], e.g[1] = p[1], e.g[2] = e.g[3] = e.g[4] = 0.0;
}

// Brings an angle into [0, 2 pi) by whole turns: -pi/2 becomes 3 pi/2, and 2 pi becomes 0.
double dans_tour(double a)
{
    while (a >= deux_pi)
        a -= deux_pi;
    while (a < 0)
        a += deux_pi;
    return a;
}

// Where the two instances of the run differ.
struct Regles {
    void (*inter)(int, double*, int, double*, double*, double*, int*);
    void (*coupe)(int*, double*, double*, int);
    void (*coupe_elts)(int, int, double*, int*);
    int (*sens)(int, int);
    double dernier;     // a crossing within this many toler_po of the last point is the same
    bool seconde;       // side 0 taken from the source
};

// Compares axis by axis, so the tolerance is a square around the point, its border excluded.
int egal_dans(const double* p, const double* q, double tol)
{
    return std::fabs(p[0] - q[0]) < tol && std::fabs(p[1] - q[1]) < tol ? 1 : 0;
}

constexpr Regles premiere = {intersecp, limelt_p, coupe_elts_p, sens_boucle_p, 1.0, false};
constexpr Regles seconde = {intersecp99, limelt99_p, coupe_elts99_p, sens_boucle99_p, 2.0, true};

// The state of one run.
struct Course {
    // The fields from `side` to `dist` are fixed before the loop; those from `cursor` on change as
    // elements are issued and crossings resolved.
    const Regles* r = &premiere;
    int side = 1;
    int kind = 11;
    int corner = 0;
    int open = 0;
    double dist = 0.0;
    // Next sequence index to read; a negative value says that the link goes back to the first
    // element.
    int cursor = 0;
    int done = 0;
    // What the next element is: 0 the next offset element, 1 the extension that closes the chain,
    // 2 a joint between A and B, 3 the start cap and 4 the end cap of an open path. A negative
    // value means nothing is left to issue.
    int state = 0;
    elt_trav A{}, B{};
    int cur = -1;
    bool a_dernier = false;  // whether `dernier` holds a point yet
    double dernier[3] = {0, 0, 0};
    // `hit` is the element crossed and `hitc` the table position of its contour; `hitc` equal to
    // `p_poche` stands for the chain itself.
    int found = 0, hit = 0, hitc = 0;
    double croise[3] = {0, 0, 0};
    // Set while the second half of a split arc, held in `garde`, still has to be issued.
    bool moitie = false;
    elt_trav garde{};
    int err = 0;  // 1 a full table, kept for the whole run; 2 an offset that strays near the source
    // An outer contour offset alone (the table empty at the start): its loops of the wrong
    // orientation are kept as islands while the run lasts, so that the elements that follow are
    // still cut by them, and go at its end with every kept loop that lies mostly nearer the source
    // than the distance; one nearer only in part refuses the run.
    bool seul = false;
};

// The offset of the source element at sequence index i.
bool decale_source(int i, double dist, int side, elt_trav* out)
{
    elt_trav s;
    if (lect_seque(i, &s) != 0)
        return false;
    *out = s;
    int k = s.type;
    decale_p(s.type, s.g, side, dist, &k, out->g);
    out->type = k;
    out->src = i;
    out->src2 = 0;
    return true;
}

// The header's `src` names the last element, whose link leads to the first; `abs` is needed
// because a closing link is negative. Returns 0 when a record cannot be read.
int premier_source(int header)
{
    elt_trav h, d;
    if (lect_seque(header, &h) != 0 || lect_seque(h.src, &d) != 0)
        return 0;
    return std::abs(d.lien);
}

int dernier_source(int header)
{
    elt_trav h;
    return lect_seque(header, &h) == 0 ? h.src : 0;
}

// Moves the pair A, B one element on. With elements 1, 2, 3 linked 2, 3, -1, the calls give the
// pairs (1, 2), (2, 3) and (3, 1); the third finds the cursor at -1 and sets `done`. So `done`
// goes up with the closing pair, while its element is still to be issued.
void decale_suivant_p(Course& c)
{
    if (c.cursor < 0) {
        c.cursor = -c.cursor;
        c.done = 1;
    }
    elt_trav r;
    if (lect_seque(c.cursor, &r) != 0) {
        c.err = 1;
        c.done = 1;
        return;
    }
    bool seul = false;
    int suivant;
    if (r.type == 2 || r.type == 3 || r.type == 1) {
        // B was offset by the previous call, so it moves to A untouched, including the start that
        // `coupe` may have given it.
        c.A = c.B;
        suivant = c.cursor;
    } else {
        // The cursor is on the header, as in the first call: both elements of the pair must be
        // computed.
        const int f = premier_source(c.cursor);
        decale_source(f, c.dist, c.side, &c.A);
        elt_trav e;
        lect_seque(f, &e);
        // A contour of one element, such as a full circle, is its own successor: the pair is
        // complete at once.
        seul = f == dernier_source(c.cursor);
        if (seul)
            c.done = 1;
        suivant = e.lien < 0 ? -e.lien : e.lien;
    }
    if (seul) {
        c.B = c.A;
        return;
    }
    elt_trav s;
    if (lect_seque(suivant, &s) != 0) {
        c.err = 1;
        c.done = 1;
        return;
    }
    // The start of the second source element is the corner the pair shares, and a joint needs it
    // as centre.
    debut(s, pt_centre);
    decale_source(suivant, c.dist, c.side, &c.B);
    c.cursor = s.lien;
}

// The continuation of an element beyond its end (arcs: a half circle on in its sense).
elt_trav prolonge_apres(const elt_trav& a)
{
    elt_trav x = a;
    if (est_point(a))
        return x;
    if (a.type == 2) {
        double e[2];
        fin(a, e);
        x.g[0] = e[0], x.g[1] = e[1];
        // The line runs on for 10000 units along its angle `g[2]`; a corner whose crossing lies
        // farther out finds none and gets a joint.
        x.g[3] = e[0] + 10000 * std::cos(a.g[2]), x.g[4] = e[1] + 10000 * std::sin(a.g[2]);
    } else {
        const double s = a.g[3] < a.g[4] ? 1.0 : -1.0;
        // Start and end are both derived from the normalised angle, so the half turn keeps the
        // sense of the arc.
        const double fin_a = dans_tour(a.g[4]);
        x.g[3] = fin_a, x.g[4] = fin_a + s * pi;
    }
    return x;
}

// The continuation of an element before its start.
elt_trav prolonge_avant(const elt_trav& b)
{
    elt_trav y = b;
    if (est_point(b))
        return y;
    if (b.type == 2) {
        double d[2];
        debut(b, d);
        y.g[0] = d[0] - 10000 * std::cos(b.g[2]), y.g[1] = d[1] - 10000 * std::sin(b.g[2]);
        y.g[3] = d[0], y.g[4] = d[1];
    } else {
        const double s = b.g[3] < b.g[4] ? 1.0 : -1.0;
        const double a2 = b.g[3], a1 = b.g[3] - s * pi;
        // Both angles shift by the same whole turns, which keeps the sweep. An arc starting at
        // pi/2 counter-clockwise is preceded by -pi/2 to pi/2, stored as 3 pi/2 to 5 pi/2.
        const double t = dans_tour(a1) - a1;
        y.g[3] = a1 + t, y.g[4] = a2 + t;
    }
    return y;
}

// Issues the elements that have no source element of their own, chosen by `state`, then sets the
// state that follows. It relies on A, B and `pt_centre` as the last `decale_suivant_p` left them.
void elt_raccord_p(Course& c, elt_trav* out, int header)
{
    if (c.state == 1) {
        *out = c.B;
        // The closing extension is the last element of the chain; a negative state lets the main
        // loop end.
        c.state = -2;
    } else if (c.state == 2) {
        *out = c.B;
        out->niveau = 0;
        out->g[5] = c.A.g[6];
        out->g[6] = c.B.g[5];
        double a[2], b[2];
        fin(c.A, a);
        debut(c.B, b);
        // Ends that already meet need no arc. The point also avoids the division by the chord
        // length below, which would be zero.
        if (egalite_p(a, b)) {
            en_point(*out, a);
        } else {
            out->src = c.B.src;
            out->src2 = c.A.src;
            const double h = std::hypot(b[0] - a[0], b[1] - a[1]) / 2;
            const double ux = (b[0] - a[0]) / (2 * h), uy = (b[1] - a[1]) / (2 * h);
            // `h` is half the chord. Beyond the distance, no circle of that radius can pass
            // through both ends, so a point stands in for the arc.
            if (h - c.dist > toler_po) {
                en_point(*out, a);
            } else if (std::fabs(std::hypot(a[0] - pt_centre[0], a[1] - pt_centre[1]) - c.dist) <= toler_po &&
                       std::fabs(std::hypot(b[0] - pt_centre[0], b[1] - pt_centre[1]) - c.dist) <= toler_po) {
                // Both ends at the distance from the source corner: the joint turns about it. (The
                // centre from the chord alone drifts off the corner where the contour turns back.)
                out->type = 3;
                out->g[0] = pt_centre[0], out->g[1] = pt_centre[1], out->g[2] = c.dist;
                double pa[3] = {a[0], a[1], 0}, pb[3] = {b[0], b[1], 0};
                angles_arc_p(pa, pb, -c.side, out->g);
            } else {
                // With the chord as diameter the centre is its middle, and the root is skipped
                // because rounding could make its argument slightly negative.
                const bool demi = std::fabs(h - c.dist) <= toler_po;
                const double r = demi ? h : c.dist;
                const double l = demi ? 0.0 : std::sqrt(std::fmax(0.0, c.dist * c.dist - h * h));
                const double mx = (a[0] + b[0]) / 2, my = (a[1] + b[1]) / 2;
                // The sign tells on which side of the chord the source corner lies, and the centre
                // goes to that side. For a = (0, 0), b = (6, 0), distance 5 and a corner below, h
                // = 3, l = 4, `cote` is positive and the centre is (3, -4).
                const double cote = uy * (pt_centre[0] - b[0]) - ux * (pt_centre[1] - b[1]);
                const double k = cote > 0 ? l : -l;
                out->type = 3;
                out->g[0] = mx + k * uy, out->g[1] = my - k * ux, out->g[2] = r;
                double pa[3] = {a[0], a[1], 0}, pb[3] = {b[0], b[1], 0};
                angles_arc_p(pa, pb, -c.side, out->g);
            }
        }
        c.state = 0;
    } else if (c.state == 3) {
        // Start cap: a half circle about the first source point that ends where the first offset
        // element starts. With side 1 and that start at angle pi/2, it runs from 3 pi/2 down to
        // pi/2.
        const int f = premier_source(header);
        elt_trav s{};
        lect_seque(f, &s);
        debut(s, pt_centre);
        elt_trav o;
        decale_source(f, c.dist, c.side, &o);
        double st[2];
        debut(o, st);
        *out = s;
        out->type = 3;
        out->g[0] = pt_centre[0], out->g[1] = pt_centre[1], out->g[2] = c.dist;
        out->g[3] = dans_tour(angle_p(st[0] - pt_centre[0], st[1] - pt_centre[1]) + pi);
        out->g[4] = out->g[3] - c.side * pi;
        out->niveau = -2;
        out->src = f;
        out->src2 = 0;
        c.state = 0;
    } else if (c.state == 4) {
        // End cap: a half circle about the last source point, starting at the end of the last
        // offset element. State -1 then marks the path as complete.
        const int l = dernier_source(header);
        elt_trav s{};
        lect_seque(l, &s);
        fin(s, pt_centre);
        double a[2];
        fin(c.A, a);
        *out = s;
        out->type = 3;
        out->g[0] = pt_centre[0], out->g[1] = pt_centre[1], out->g[2] = c.dist;
        out->g[3] = angle_p(a[0] - pt_centre[0], a[1] - pt_centre[1]);
        out->g[4] = out->g[3] - c.side * pi;
        out->niveau = -1;
        out->src = l;
        out->src2 = 0;
        c.state = -1;
    }
    // This mark makes `choix_contour_eb_p` pass over the element when it looks for the lowest
    // source index.
    if (icnt_eb == 1 && c.corner == 0)
        out->src = -10;
}

// Issues exactly one element per call. A pending half arc goes first, then whatever `state` asks
// for, and otherwise the pair advances and A is issued, trimmed at its crossing with B or followed
// by a joint.
void elt_decale_p(Course& c, elt_trav* out, int header)
{
    if (c.moitie) {
        *out = c.garde;
        // The first half stopped at this middle angle, so the second starts there. Both angles
        // then shift together to bring the start into [0, 2 pi) without changing the sweep.
        out->g[3] = (c.garde.g[3] + c.garde.g[4]) / 2;
        if (out->g[3] >= deux_pi)
            out->g[3] -= deux_pi, out->g[4] -= deux_pi;
        else if (out->g[3] < 0)
            out->g[3] += deux_pi, out->g[4] += deux_pi;
        c.moitie = false;
    } else if (c.state != 0) {
        elt_raccord_p(c, out, header);
    } else {
        decale_suivant_p(c);
        // On an open path the closing pair joins the last element to the first, which is no real
        // corner: A stays whole and the end cap follows.
        if (!(c.open == 1 && c.done == 1)) {
            double p1[3] = {0, 0, 0}, p2[3];
            int n = 0;
            c.r->inter(c.A.type, c.A.g, c.B.type, c.B.g, p1, p2, &n);
            elt_trav y{};
            // Corner mode 1 first tries to prolong both elements to a sharp corner; in any other
            // mode a missing crossing leads straight to a joint.
            if (n == 0 && c.corner == 1) {
                bool prolonger = true;
                if (!est_point(c.A) && !est_point(c.B)) {
                    double t1[2], t2[2];
                    vect_tgt_p(0, c.A.type, c.A.g, t1);
                    vect_tgt_p(1, c.B.type, c.B.g, t2);
                    // The tangents at the end of A and the start of B decide: an answer of 1
                    // forbids the sharp corner and leaves the joint arc.
                    prolonger = raccordement_p(c.side, t1, t2) != 1;
                }
                // A point is its own continuation: it meets no extension, and a joining arc
                // follows.
                if (prolonger) {
                    elt_trav x = prolonge_apres(c.A);
                    y = prolonge_avant(c.B);
                    c.r->inter(y.type, y.g, x.type, x.g, p1, p2, &n);
                    // The value 5 records that the crossing lies on the extensions and not on the
                    // elements; the closing step below tells the cases apart by it.
                    if (n > 0)
                        n = 5;
                }
            }
            if (n != 0) {
                // Mode 1 sets the end of A and mode 2 the start of B to the same point, so the two
                // meet there.
                c.r->coupe(&c.A.type, c.A.g, p1, 1);
                c.r->coupe(&c.B.type, c.B.g, p1, 2);
            } else {
                c.state = 2;
            }
            // The first element is already in the chain with its untrimmed start, so trimming B
            // cannot reach it. The extension cut from the crossing to that start is put in B and
            // issued next through state 1.
            if (c.done == 1 && c.corner == 1 && n == 5) {
                c.state = 1;
                elt_trav z = y;
                c.r->coupe(&z.type, z.g, p1, 2);
                z.src = c.B.src;
                z.src2 = 0;
                c.B = z;
            }
        }
        *out = c.A;
        if (c.open == 1 && c.done == 1)
            c.state = 4;
    }
    // An arc sweeping more than 342 degrees is issued in two halves: 0 to 2 pi gives 0 to pi now
    // and pi to 2 pi at the next call.
    if (out->type == 3 && std::fabs(out->g[4] - out->g[3]) > 5.969026041820607) {
        c.garde = *out;
        out->g[4] = (out->g[3] + out->g[4]) / 2;
        c.moitie = true;
    }
}

// Appends the element to the chain and moves `cur` to it. `libre_p` has to be read before the
// append for the `frere` links.
void ajoute(Course& c, elt_trav out)
{
    if (icnt_eb == 1 || out.src2 == 0) {
        out.frere = -libre_p;
    } else {
        // A joint, known by its second source, enters the `frere` list right after the tail and
        // takes over the tail's source, so that it counts as part of the element it follows.
        out.frere = t_trav[c.cur].frere;
        t_trav[c.cur].frere = libre_p;
        out.src = t_trav[c.cur].src;
        out.src2 = 0;
    }
    int e = 0;
    ajout_trav_p(&c.cur, out, &e);
    if (e != 0)
        c.err = 1;
}

// Scans one walk of elements (a kept contour, or the main chain up to n) for crossings of e.
void scanne(Course& c, int first, int stop, int position, elt_trav& e)
{
    int i = first;
    for (int pas = 0; i >= 1 && pas <= MAXPOC; pas++) {
        // Tested on both sides of the read, since `lect_elt` receives the index by address and may
        // move it on to the tail itself.
        if (i == stop)
            return;
        elt_trav f;
        lect_elt(&i, &f);
        if (i == stop)
            return;
        if (!est_point(f)) {
            double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
            int n = 0;
            c.r->inter(f.type, f.g, e.type, e.g, p1, p2, &n);
            const double t = c.r->dernier * toler_po;
            // The tail starts where the previous step ended, so it meets the chain there again.
            // That point is not a new crossing; if there are two, the other one is taken.
            if (n >= 1 && c.a_dernier && egal_dans(p1, c.dernier, t)) {
                if (n == 2 && !egal_dans(p2, c.dernier, t)) {
                    p1[0] = p2[0], p1[1] = p2[1];
                } else {
                    n = 0;
                }
            }
            if (n >= 1) {
                // The tail copy is shortened to the crossing, so a later hit has to lie nearer its
                // start. Whatever hit remains when the walks are over is therefore the first one
                // along the tail.
                c.r->coupe(&e.type, e.g, p1, 1);
                c.croise[0] = p1[0], c.croise[1] = p1[1];
                c.hit = i;
                c.hitc = position;
                c.found = 1;
            }
        }
        // A link below 1 closes a contour or ends the chain.
        if (f.lien < 1)
            return;
        i = f.lien;
    }
}

void cherche_inter_p(Course& c)
{
    c.found = 0;
    // A copy: the search shortens it, while the table element stays whole until `resout` cuts it.
    elt_trav e = t_trav[c.cur];
    // Kept contours come first and the chain last, all working on the same shortened copy. An
    // entry holds the last element of its contour, negative for an island, and that element's link
    // leads to the first.
    for (int k = 1; k < p_poche; k++) {
        const int last = std::abs(t_poche[k][0]);
        scanne(c, std::abs(t_trav[last].lien), c.cur, k, e);
    }
    scanne(c, idebut_p, c.cur, p_poche, e);
    if (c.found) {
        c.dernier[0] = c.croise[0], c.dernier[1] = c.croise[1];
    } else {
        fin(t_trav[c.cur], c.dernier);
    }
    c.a_dernier = true;
}

// When an element is cut in two, its second part gets a new index. A contour that ended at the old
// index now ends at the new one, and its sign, which marks an island, must be kept.
void corrige_table(int old, int now)
{
    for (int k = 1; k < p_poche; k++) {
        if (std::abs(t_poche[k][0]) == old)
            t_poche[k][0] = t_poche[k][0] < 0 ? -now : now;
        if (t_poche[k][1] == old)
            t_poche[k][1] = now;
    }
}

// Decides the fate of the closed loop from L to n that was just cut off; t is the chain element at
// the crossing. Orientation 1 is kept as a contour at position 1, -1 as an island at the end of
// the table. A loop of wrong orientation may also be dropped or replace the present island, so
// that there is one current island, `m_ilot`.
void decide_boucle(Course& c, int L, int n, int t)
{
    const int d = c.r->sens(L, c.side);
    bool garde = d == 1;
    if (!garde) {
        // Both instances drop it: kept around the start of the chain, a loop of the wrong
        // orientation adds a region the offset does not have.
        if (c.kind == 11 && !c.seul) {
            garde = false;
        } else if (m_ilot == 0) {
            garde = true;
        } else {
            const int fi = std::abs(t_trav[std::abs(t_poche[m_ilot][0])].lien);
            if (position_contour_p(fi, L) == 1) {
                garde = true;
                sup_contours_dans_p(0, fi);
                // The island may have moved when outer contours before it went.
                if (m_ilot != 0)
                    sup_co(m_ilot);
            }
        }
    }
    int e = 0;
    if (!garde) {
        // Must come before the release, since it tests the other contours against the loop's
        // elements.
        sup_contours_dans_p(1, L);
        libere_chaine_p(L, n);
        return;
    }
    if (d == -1) {
        ins_poche_p(p_poche - 1, n, &e);
        if (e != 0) {
            c.err = 1;
            return;
        }
        t_poche[p_poche - 1][0] = -n;
        m_ilot = p_poche - 1;
        memo_inter(m_ilot, n, t);
    } else {
        ins_poche_p(0, n, &e);
        if (e != 0) {
            c.err = 1;
            return;
        }
        memo_inter(1, n, t);
    }
}

// Cuts both elements at the crossing, then relinks them. A crossing with the chain itself splits a
// loop off; one with a kept contour is first noted, and a second one may merge that contour into
// the chain.
void resout(Course& c)
{
    const int h = c.hit, n = c.cur, k = c.hitc;
    int e = 0;
    c.r->coupe_elts(h, n, c.croise, &e);
    if (e != 0) {
        c.err = 1;
        c.found = 0;
        return;
    }
    // After the cut, `h2` and `n2` are the second parts of the crossed element and of the tail.
    // The table must follow before any of its entries is used below.
    const int h2 = t_trav[h].lien, n2 = t_trav[n].lien;
    corrige_table(h, h2);
    corrige_table(n, n2);
    double s[2];
    debut(t_trav[idebut_p], s);
    if (k == p_poche) {
        // Exchanges the links of h and n. With the chain 3, 8, 4, 5, 7, 9 and h = 3, h2 = 8, n =
        // 7, n2 = 9, the chain becomes 3, 9 and the loop 8, 4, 5, 7 closes through the negative
        // link of 7.
        inverse_liens(h, n);
        t_trav[n].lien = -std::abs(t_trav[n].lien);
        // Orientation 0 makes no loop of it: the link is made positive and the exchange undone, in
        // that order, and the chain goes on past the crossing.
        if (c.r->sens(h2, c.side) == 0) {
            t_trav[n].lien = std::abs(t_trav[n].lien);
            inverse_liens(h, n);
            c.cur = n2;
            return;
        }
        maj_int_so(h2, n);
        c.cur = t_trav[h].lien;
        decide_boucle(c, h2, n, h);
        return;
    }
    const int v = t_poche[k][1];
    // No earlier crossing with this contour: one contact cannot separate anything, so it is noted
    // and the tail's second part goes on.
    if (v == 0) {
        memo_inter(k, h, n);
        c.cur = n2;
        return;
    }
    const int f = std::abs(t_trav[std::abs(t_poche[k][0])].lien);
    const int lien_n = t_trav[n].lien;
    // The negative link ends the walk at n while the chain piece since the noted crossing is
    // compared with the contour; it is restored right after.
    t_trav[n].lien = -std::abs(lien_n);
    const int r = position_contour_p(t_trav[v].lien, f);
    t_trav[n].lien = lien_n;
    const int q = position_point_p(f, s);
    // The merge needs the chain's start and this piece on opposite sides of the contour, or a
    // start with position 0. Otherwise the newer crossing replaces the noted one and the contour
    // stays.
    if (!(q == 0 || q * r < 0)) {
        memo_inter(k, h, n);
        c.cur = n2;
        return;
    }
    maj_int_so(t_trav[v].lien, n);
    // Worked out before the contour is opened and its entry removed, because the comparison walks
    // it as a closed contour.
    int i = 0;
    if (t_poche[k][0] > 0)
        i = m_ilot == 0 ? 1 : position_contour_p(std::abs(t_trav[std::abs(t_poche[m_ilot][0])].lien), f);
    const int lk = std::abs(t_poche[k][0]);
    sup_poche_p(k);
    // The closing link becomes positive so that the contour can be walked through as part of the
    // chain. The two exchanges then lead the chain into it at the first crossing and out at the
    // second, leaving the rest as a loop from h2 to n.
    t_trav[lk].lien = -t_trav[lk].lien;
    inverse_liens(v, lk);
    inverse_liens(h, n);
    t_trav[n].lien = -std::abs(t_trav[n].lien);
    if (i == 1) {
        c.kind = 11;
        if (m_ilot != 0)
            sup_co(m_ilot);
    }
    c.cur = t_trav[h].lien;
    decide_boucle(c, h2, n, h);
}

// Settles the first island found beyond position 1, then stops. The island goes if some contour
// has position -1 relative to it; otherwise the contour at position 1, where the open path was
// inserted, goes.
void garde_ilot_p(void)
{
    for (int i = 2; i < p_poche; i++) {
        if (t_poche[i][0] >= 0)
            continue;
        const int fi = std::abs(t_trav[std::abs(t_poche[i][0])].lien);
        for (int k = 1; k < p_poche; k++)
            if (t_poche[k][0] > 0 && position_contour_p(std::abs(t_trav[t_poche[k][0]].lien), fi) == -1) {
                sup_poche_p(i);
                return;
            }
        sup_poche_p(1);
        return;
    }
}

// Keeps the contour that holds the lowest source index and drops the others from the table. Points
// and elements marked -10 or 0 do not count, a tie goes to the contour read first, and with no
// candidate the table is unchanged.
void choix_contour_eb_p(void)
{
    int choix = 0, meilleur = 0;
    int pos = 0, kind = 0, first = 0;
    for (;;) {
        lect_poche(&pos, &kind, &first);
        if (pos == 0)
            break;
        int i = first, plus_petit = 0;
        for (int pas = 0; i >= 1 && pas <= MAXPOC; pas++) {
            const elt_trav& e = t_trav[i];
            if (!est_point(e) && e.src != -10 && e.src != 0 && (plus_petit == 0 || e.src < plus_petit))
                plus_petit = e.src;
            i = e.lien;
        }
        if (plus_petit != 0 && (meilleur == 0 || plus_petit < meilleur)) {
            meilleur = plus_petit;
            choix = pos;
        }
    }
    if (choix == 0)
        return;
    t_poche[1][0] = t_poche[choix][0];
    t_poche[1][1] = 0;
    p_poche = 2;
}


// The samples of the kept contour that ends at `last` (every element cut in ECHANTILLONS
// pieces) nearer a source element than `dist`, and all its samples.
constexpr int ECHANTILLONS = 16;
struct Proches {
    int proches = 0, tous = 0;
};

// The box of a source element (an arc's whole circle), to pass by the sources far from a sample.
struct Boite {
    double x0, y0, x1, y1;
};

Boite boite_source(const elt_trav& s)
{
    switch (s.type) {
    case 1:
        return {s.g[0], s.g[1], s.g[0], s.g[1]};
    case 2:
        return {std::fmin(s.g[0], s.g[3]), std::fmin(s.g[1], s.g[4]), std::fmax(s.g[0], s.g[3]),
                std::fmax(s.g[1], s.g[4])};
    case 3: {
        const double r = std::fabs(s.g[2]);
        return {s.g[0] - r, s.g[1] - r, s.g[0] + r, s.g[1] + r};
    }
    default:
        // An unknown type gets a box that contains any sample, so the exact distance is always
        // computed for it.
        return {-1e300, -1e300, 1e300, 1e300};
    }
}

Proches pres_des_sources(int last, const std::vector<elt_trav>& sources, const std::vector<Boite>& boites,
                         double dist)
{
    // Slightly less than the distance, since a correct offset lies exactly on it: for 5 the limit
    // is 4.999995.
    const double seuil = dist - 1e-6 * std::fmax(1.0, dist);
    Proches r;
    for (int i = std::abs(t_trav[last].lien), pas = 0; i >= 1 && pas <= MAXPOC; pas++) {
        const elt_trav& e = t_trav[i];
        // Only inner samples are taken, 15 per line or arc whatever its length, so the later vote
        // counts elements and not lengths.
        if (!est_point(e))
            for (int k = 1; k < ECHANTILLONS; k++) {
                const double t = double(k) / ECHANTILLONS;
                double p[2];
                if (e.type == 2) {
                    p[0] = e.g[0] + t * (e.g[3] - e.g[0]), p[1] = e.g[1] + t * (e.g[4] - e.g[1]);
                } else {
                    const double a = e.g[3] + t * (e.g[4] - e.g[3]), rr = std::fabs(e.g[2]);
                    p[0] = e.g[0] + rr * std::cos(a), p[1] = e.g[1] + rr * std::sin(a);
                }
                r.tous++;
                for (size_t j = 0; j < sources.size(); j++) {
                    const Boite& b = boites[j];
                    const double dx = std::fmax(std::fmax(b.x0 - p[0], p[0] - b.x1), 0.0),
                                 dy = std::fmax(std::fmax(b.y0 - p[1], p[1] - b.y1), 0.0);
                    // The box distance is never more than the true one, so this cheap test cannot
                    // discard a source that is near enough.
                    if (dx * dx + dy * dy < seuil * seuil && pdiste_p(p, sources[j]) < seuil) {
                        r.proches++;
                        break;
                    }
                }
            }
        if (i == last || e.lien < 1)
            break;
        i = e.lien;
    }
    return r;
}

// End of a run of an outer contour alone (`contour`: its islands go) or of an island alone:
// every contour that lies mostly nearer the source than the distance (a region the offset does
// not have) goes. A contour that strays
// nearer only in part is an offset gone wrong there: false, the run is refused.
bool nettoie_seul_p(int header, double dist, bool contour)
{
    std::vector<elt_trav> sources;
    for (int i = premier_source(header), pas = 0; i > 0 && pas <= MAXPOC; pas++) {
        elt_trav s;
        if (lect_seque(i, &s) != 0)
            break;
        sources.push_back(s);
        // The sequence closes on itself; the negative link or the last index ends the single
        // round.
        if (s.lien < 0 || i == dernier_source(header))
            break;
        i = s.lien;
    }
    std::vector<Boite> boites;
    for (const elt_trav& s : sources)
        boites.push_back(boite_source(s));
    bool sain = true;
    // Goes downwards so that a removal does not shift the positions still to be visited.
    for (int k = p_poche - 1; k >= 1; k--) {
        if (t_poche[k][0] < 0 && contour) {
            sup_co(k);
            continue;
        }
        const Proches p = pres_des_sources(std::abs(t_poche[k][0]), sources, boites, dist);
        // With 15 samples, 8 near ones remove the contour (16 >= 15), while 7 leave it and refuse
        // the run. A contour made of points alone has no samples and goes too, as 0 >= 0.
        if (2 * p.proches >= p.tous)
            sup_co(k);
        else if (p.proches > 0)
            sain = false;
    }
    return sain;
}


// On entry `*err` carries the trace colour, on return the result: 0 done, 1 a failed read, a full
// table or a run that did not end, 2 an offset refused by `nettoie_seul_p`.
void course_p(const Regles& r, int header, int remove_outer_islands, int corner_mode, int open_path,
              double distance, int* err)
{
    Course c;
    c.r = &r;
    m_ilot = 0;
    idepart_t = header;
    elt_trav h;
    if (lect_seque(header, &h) != 0) {
        *err = 1;
        return;
    }
    c.side = int(h.g[6]);
    if (c.side == 0 && r.seconde && icnt_eb == 0) {
        // The side opposite to the source's own direction; no outer island goes then.
        c.side = -sens_cont_seque(header);
        remove_outer_islands = 0;
    }
    if (c.side == 0)
        c.side = 1;
    c.kind = open_path == 1 ? 12 : std::abs(h.type);
    // `p_poche` is one past the last used position, so 1 means an empty table. With contours
    // already present the final distance check is left out.
    c.seul = c.kind == 11 && p_poche == 1;
    // An island alone is checked at the end as well; its result's holes stay.
    const bool ilot = c.kind == 12 && p_poche == 1;
    c.corner = corner_mode;
    c.open = open_path;
    c.dist = distance;
    c.state = open_path == 1 ? 3 : 0;
    c.cursor = header;
    // Has to be read before the next line clears it.
    icol_p = *err;
    *err = 0;
    bool fini = false;
    // Every iteration appends an element or resolves a crossing; a run that could not end is
    // stopped with an error.
    for (int tour = 0; !fini; tour++) {
        if (tour > 4 * MAXPOC + 100 || erreur_seque != 0) {
            c.err = 1;
            break;
        }
        // While a crossing was just resolved, the tail is the remaining part of a cut element and
        // may cross again, so it is searched once more before anything is added.
        if (!c.found) {
            elt_trav out{};
            elt_decale_p(c, &out, header);
            ajoute(c, out);
            if (c.err != 0)
                break;
        }
        cherche_inter_p(c);
        bool force = false;
        const elt_trav& f0 = t_trav[idebut_p];
        double s[2], fn[2];
        debut(f0, s);
        fin(t_trav[c.cur], fn);
        // The last element ends on the start of the chain without a reported crossing. The contact
        // is entered as a crossing with the first element, so that `resout` closes the final loop
        // in the usual way, and the run then ends.
        if (c.done == 1 && !c.found && !est_point(f0) && c.cur != idebut_p && egalite_p(fn, s)) {
            c.found = 1;
            c.hit = idebut_p;
            c.hitc = p_poche;
            c.croise[0] = fn[0], c.croise[1] = fn[1];
            force = true;
        }
        if (c.found)
            resout(c);
        if (c.err != 0)
            break;
        // Ending needs the closing pair reached, no half arc or joint waiting, and no crossing in
        // this round, unless the tail left over is a mere point.
        fini = force || (c.done == 1 && !c.moitie && c.state < 1 && (!c.found || est_point(t_trav[c.cur])));
    }
    if (c.err == 0 && (c.seul || ilot) && !nettoie_seul_p(header, distance, c.seul))
        c.err = 2;
    if (c.err == 0) {
        if (remove_outer_islands == 1)
            sup_ilots_ext();
        sup_dans_ilots_p();
        classement_p();
        // The open path's chain is itself the result: it is closed by a negative link and inserted
        // at position 1.
        if (open_path == 1) {
            t_trav[c.cur].lien = -idebut_p;
            int e = 0;
            ins_poche_p(0, c.cur, &e);
            for (int i = 2; i < p_poche; i++) {
                if (t_poche[i][0] >= 0)
                    continue;
                const int v = t_poche[i][1], li = std::abs(t_poche[i][0]);
                const int fi = std::abs(t_trav[li].lien);
                double a[2], b[2];
                debut(t_trav[idebut_p], a);
                fin(t_trav[c.cur], b);
                // The noted crossing is used when the chain's start and end lie on different sides
                // of the island. The island is opened and spliced into the chain, and only
                // position 1 remains.
                if (v > 0 && position_point_p(fi, a) == 1 && position_point_p(fi, b) == -1) {
                    t_trav[li].lien = std::abs(t_trav[li].lien);
                    inverse_liens(v, li);
                    p_poche = 2;
                }
                break;
            }
            garde_ilot_p();
        } else if (c.cur > 0) {
            // For a closed contour the results are already in the table; what is left of the chain
            // is given back.
            maj_int_so(idebut_p, c.cur);
            libere_chaine_p(idebut_p, c.cur);
        }
        if (icnt_eb == 1)
            choix_contour_eb_p();
    }
    *err = c.err;
}

}  // namespace

void exec_co(int header, int remove_outer_islands, int corner_mode, int open_path, double distance, int* err)
{
    course_p(premiere, header, remove_outer_islands, corner_mode, open_path, distance, err);
}

void exec_co99(int header, int remove_outer_islands, int corner_mode, int open_path, double distance, int* err)
{
    course_p(seconde, header, remove_outer_islands, corner_mode, open_path, distance, err);
}
