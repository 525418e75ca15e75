// Angle measurement: two lines, three points or an arc, in decimal degrees and in degrees,
// minutes and seconds, drawn until the user acknowledges.
#include "ge_mes_pro.h"
#include "ge_mes32.h"

#include "ba_att.h"
#include "ba_cal.h"
#include "ba_boi.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_tam.h"
#include "ba_txt.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_trc.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "zvacis.h"
#include "zvco.h"
#include "ge_prj.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "io_pan.h"
#include "x11_ini.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Measures an angle from picks gathered step by step, then shows it in the panel and on the
// drawing. mesure_angle keeps calling etape, which reads one pick through lit_prise, stores it in
// the shared Mesure record and chooses the next step: 1 then 2 for lines, 1, 3, 4 for points, 1
// alone for an arc. Steps 0 and FIN end the loop. jambes then turns the picks into two legs with a
// reference position on each, calcule_angle_mesure works on them with z ignored, and montre
// displays the value with the legs and the arc.
constexpr int FIN = 99;
constexpr int NON_VALIDE = 98, PARALLELES = 51;
constexpr int ITEM_ANGLE = 175, ITEM_DMS = 59;
constexpr int POINT = 1, ARC = 3;

bool est_droite(int k) { return k == 2 || k == 5; }

// One pick: its kind, its canonical values (a point in the first three), its plane and where
// it was made.
struct Prise {
    int genre = 0;
    double v[9] = {};
    int plan = 0;
    double x = 0, y = 0;
};

struct Mesure {
    int nofo = 0;
    int fen = -1;
    int plan = -1;  // the measurement plane, fixed by the first accepted pick
    int etape = 1;
    // Steps already passed, the latest on top, for going back; the longest path, 1, 3, 4, fills
    // three entries.
    int pile[8] = {};
    int np = 0;
    Prise p[3];  // first leg (or vertex, or arc), second leg (or second point), third point
    // Zero while the dialogue runs, otherwise the answer of entreed that stops it. etape clears it
    // for RETOUR, which only goes back a step.
    int inter = 0;
};

// The kind of a picked element, 0 when it does not count.
int genre_element(int e, int m0, double* v)
{
    const int t = l_type(e);
    if (t == 80 || type_courbe(t) || type_carreau(t))
        return 0;
    if (t >= 200 && t <= 202) {
        if (!lit_arete_modif(e, m0, v))
            return 0;
        return bstate[BS_ILLIMITE] ? 2 : 5;
    }
    if (!lit_elt(e))
        return 0;
    l_fca(v);
    if (t == 6 && bstate[BS_ATTACHE]) {
        // A point is read from the first three values, so the centre, held in values 6 to 8, is
        // moved there.
        std::memmove(v, v + 6, 3 * sizeof(double));
        return POINT;
    }
    if (t == 1)
        return POINT;
    if (t == 2 || t == 5)
        return bstate[BS_ILLIMITE] ? t : 5;
    // With BS_ILLIMITE off a type 3 element is reported as 6, a kind no step accepts, so measuring
    // an arc needs that switch on.
    if (t == 3)
        return bstate[BS_ILLIMITE] ? 3 : 6;
    return t;
}

// The pick of the step; false when nothing usable was given (the step stays).
bool lit_prise(Mesure& m, int message, PARAM_MIRE* mire, Prise* out)
{
    int fen = m.fen;
    double x = 0, y = 0;
    init_mask_flying_enculator(m.nofo, 1, 0, -1, 0, 1);
    const int r = entreed(message, 0, mire, &fen, &x, &y);
    annule_mask_flying_enculator();
    // A nonzero answer is kept in inter, while a pick that turns out unusable returns false with
    // inter still 0. etape and the main loop tell the two apart by this.
    if (r != 0) {
        m.inter = r;
        return false;
    }
    int plan_fen = istate[IS_PLAN_ACTIF];
    trouve_plan_fenetre(&fen, &plan_fen);
    // BS_ALTITUDE is off while the pick is interpreted and its plane filtered; it is put back
    // before either of the returns below, so a refused pick does not lose the user's setting.
    const int force = bstate[BS_ALTITUDE];
    bstate[BS_ALTITUDE] = 0;
    Prise p;
    p.x = x, p.y = y;
    double pt[3] = {};
    int plan = 0, p0 = -1, m0 = 0, p1 = -1, m1 = 0, type = 0, nb = 0;
    const int calc = point_digit(bstate[BS_ATTACHE], 0, fen, MAXELT_gen, x, y, pt, &plan, &p0, &m0, &p1, &m1, &type, &nb);
    int cas = 0;
    if (calc) {
        p.genre = POINT;
        std::memcpy(p.v, pt, sizeof pt);
        cas = nb > 0 ? 2 : 0;
    } else if (nb > 0 && p0 >= 0 && p0 < MAXELT_gen && valid_elt(p0)) {
        p.genre = genre_element(p0, m0, p.v);
        plan = l_plan(p0);
        cas = p.genre == POINT ? 2 : est_droite(p.genre) ? 3 : 4;
    }
    // A pick of kind 0 is refused before filtre_plan runs, so it cannot alter the measurement
    // plane passed by address.
    bool ok = p.genre != 0 && filtre_plan(cas, &plan, plan_fen, &m.plan);
    bstate[BS_ALTITUDE] = force;
    if (!ok)
        return false;
    // jambes copies an arc's values without converting them, so the measurement plane has to be
    // the arc's own.
    if (p.genre == ARC)
        m.plan = plan;
    p.plan = plan;
    if (m.fen < 0)
        m.fen = fen;
    *out = p;
    return true;
}

void empile(Mesure& m, int suivante)
{
    if (m.np < 8)
        m.pile[m.np++] = m.etape;
    m.etape = suivante;
}

// From step 4, with 1 and 3 on the stack, a first call returns to step 3 and keeps the plane; a
// second returns to step 1 and forgets it, so that the next first pick may fix another. At step 1
// there is nothing to go back to and the measurement starts afresh.
void recule(Mesure& m)
{
    if (m.etape == 1 || m.np == 0) {
        m.np = 0;
        m.etape = 1;
        m.plan = -1;
        return;
    }
    m.etape = m.pile[--m.np];
    if (m.etape == 1)
        m.plan = -1;
}

// Step 2's picker anchor: the first pick carried into the window's reference frame, its
// height taken along the first line.
void ancre_seconde(const Mesure& m, PARAM_MIRE* mire)
{
    const double* l = m.p[0].v;
    double pos[3] = {m.p[0].x, m.p[0].y, l[2]};
    // The height follows the plan distance from the line's start: z going from 0 to 10 over a
    // length of 100, picked 30 from the start, gives 3. A line with no length in plan keeps the
    // start height, which also avoids dividing by zero.
    const double lg = std::hypot(l[3] - l[0], l[4] - l[1]);
    if (lg > tolC)
        pos[2] = l[2] + (l[5] - l[2]) * std::hypot(pos[0] - l[0], pos[1] - l[1]) / lg;
    double dst[3] = {pos[0], pos[1], pos[2]};
    int pref = 0;
    if (!point_planref(bstate[BS_OUI_3D], istate[IS_PLAN_ACTIF], pos, dst, &pref))
        std::memcpy(dst, pos, sizeof dst);
    std::memcpy(mire->e1, dst, sizeof dst);
}

// A picked point in the measurement plane, as picked when it cannot be carried there.
void dans_plan(const Mesure& m, const Prise& p, double* dst)
{
    std::memcpy(dst, p.v, 3 * sizeof(double));
    double q[3];
    if (validite_point(m.plan, p.plan, 1, p.v, q) != 0) std::memcpy(dst, q, sizeof q);
}

void etape(Mesure& m)
{
    PARAM_MIRE mire;
    init_param_mire(&mire);
    mire.fen = m.fen;
    static const int messages[5] = {0, 246, 278, 13, 112};
    static const int mires[5] = {0, 100, 139, 101, 143};
    mire.t = mires[m.etape];
    if (m.etape == 2)
        ancre_seconde(m, &mire);
    if (m.etape == 3) {
        mire.fen = m.plan;
        dans_plan(m, m.p[0], mire.e1);
    }
    if (m.etape == 4) {
        // The arc from the second point about the vertex, as the circle through that point.
        mire.fen = m.plan;
        double s[3], c[3];
        dans_plan(m, m.p[1], s);
        dans_plan(m, m.p[0], c);
        std::memcpy(mire.e1, s, sizeof s);
        for (int k = 0; k < 3; k++) mire.e2[k] = mire.e2[3 + k] = s[k], mire.e2[6 + k] = c[k];
    }
    // lit_prise may set the plane before the switch below has judged the kind of the pick; a kind
    // the step does not accept puts this value back.
    const int plan_avant = m.plan;
    Prise p;
    if (!lit_prise(m, messages[m.etape], &mire, &p)) {
        if (m.inter == RETOUR) {
            m.inter = 0;
            recule(m);
        }
        return;
    }
    bool pris = false;
    switch (m.etape) {
    case 1:
        m.p[0] = p;
        if (est_droite(p.genre))
            pris = true, empile(m, 2);
        else if (p.genre == POINT)
            pris = true, empile(m, 3);
        else if (p.genre == ARC)
            pris = true, empile(m, 0);
        break;
    case 2:
        if (est_droite(p.genre))
            m.p[1] = p, pris = true, empile(m, FIN);
        break;
    case 3:
    case 4:
        if (p.genre == POINT) {
            // Step 3 fills p[1] and step 4 fills p[2]. The store comes before empile, which
            // changes etape and with it the index.
            m.p[m.etape - 2] = p;
            pris = true;
            empile(m, m.etape == 3 ? 4 : FIN);
        }
        break;
    }
    if (!pris)
        m.plan = plan_avant;
}

// The legs in the measurement plane; false when a point does not convert.
bool jambes(const Mesure& m, double* l1, double* l2, double* r1, double* r2, int* cas)
{
    const Prise& a = m.p[0];
    auto conv = [&](const Prise& p, int n, const double* src, double* dst) {
        return validite_point(m.plan, p.plan, n, src, dst) != 0;
    };
    if (a.genre == ARC) {
        *cas = 0;
        // Both legs start at the arc's centre and run to its two ends, which also serve as the
        // reference positions.
        for (int c = 0; c < 3; c++)
            l1[c] = l2[c] = a.v[6 + c], l1[3 + c] = a.v[c], l2[3 + c] = a.v[3 + c];
        std::memcpy(r1, a.v, 3 * sizeof(double));
        std::memcpy(r2, a.v + 3, 3 * sizeof(double));
        return true;
    }
    if (a.genre == POINT) {
        *cas = 1;
        double s[3], b[3], c[3];
        if (!conv(a, 1, a.v, s) || !conv(m.p[1], 1, m.p[1].v, b) || !conv(m.p[2], 1, m.p[2].v, c))
            return false;
        for (int k = 0; k < 3; k++)
            l1[k] = l2[k] = s[k], l1[3 + k] = r1[k] = b[k], l2[3 + k] = r2[k] = c[k];
        return true;
    }
    *cas = 2;
    if (!conv(a, 2, a.v, l1) || !conv(m.p[1], 2, m.p[1].v, l2))
        return false;
    // The pick positions say on which side of the crossing each line counts, and so which of the
    // angles between the two lines is measured.
    r1[0] = a.x, r1[1] = a.y, r1[2] = 0;
    r2[0] = m.p[1].x, r2[1] = m.p[1].y, r2[2] = 0;
    return true;
}

void montre(const Mesure& m, double ang, double* l1, double* l2, double* arc)
{
    affecte_var_panel(0, ang);
    char mess[256] = "", val[64] = "";
    litmess(26, 0, mess);
    if (!str_ftoa_trim(val, ang, 7, istate[IS_DECIMALES_NOMBRES]))
        std::snprintf(val, sizeof val, " ");
    const std::string t = std::string(mess) + " " + val + " / " + sstate[ITEM_DMS];
    outmsg(35, 15, t.c_str(), 0);
    entree_default(t.c_str());
    const int couleur = istate[IS_ATTR_COULEUR], mode = istate[IS_MODE_TRACE];
    istate[IS_ATTR_COULEUR] = recup_couleur_mire();
    istate[IS_MODE_TRACE] = 128;
    init_attribut_tracer();
    auto trace = [&] {
        plelement(5, m.fen, m.plan, l1, nullptr);
        plelement(5, m.fen, m.plan, l2, nullptr);
        plelement(3, m.fen, m.plan, arc, nullptr);
    };
    trace();
    xwait();
    outmsg(35, 15, std::string(40, ' ').c_str(), 0);
    // The second pass needs the same colour and mode as the first, so the saved settings return
    // only after it.
    trace();
    istate[IS_MODE_TRACE] = mode;
    istate[IS_ATTR_COULEUR] = couleur;
    init_attribut_tracer();
}

}  // namespace

int calcule_angle_mesure(int cas, const double* leg1, const double* leg2, const double* ref1,
                         const double* ref2, double* ang, double* arc)
{
    double l1[6], l2[6];
    std::memcpy(l1, leg1, sizeof l1);
    std::memcpy(l2, leg2, sizeof l2);
    l1[2] = l1[5] = l2[2] = l2[5] = 0;
    double I[3] = {0, 0, 0};
    // The two error codes are returned before ang and arc are written, so the caller's values stay
    // as they were.
    const int r = dintd(l1, l2, I);
    if (r == BA_INT_NUL)
        return NON_VALIDE;
    if (r == BA_INT_PARALLELES)
        return PARALLELES;
    std::memset(arc, 0, 9 * sizeof(double));
    if (r == BA_INT_CONFONDUES) {
        // Legs along one line: 0 when they point the same way, 180 when opposite; an arc
        // whose ends meet opens a full turn.
        const double d = (l1[3] - l1[0]) * (l2[3] - l2[0]) + (l1[4] - l1[1]) * (l2[4] - l2[1]);
        const bool fermee = std::fabs(l1[3] - l2[3]) <= tolC && std::fabs(l1[4] - l2[4]) <= tolC;
        *ang = cas == 0 && fermee ? 360 : d > 0 ? 0 : 180;
        for (int c = 0; c < 2; c++)
            arc[c] = l1[3 + c], arc[3 + c] = l2[3 + c], arc[6 + c] = l1[c];
        return 0;
    }
    double A[2], B[2];
    for (int k = 0; k < 2; k++) {
        const double* l = k ? l2 : l1;
        const double* p = k ? ref2 : ref1;
        double* q = k ? B : A;
        const double dx = l[3] - l[0], dy = l[4] - l[1], n = std::hypot(dx, dy);
        const double ux = dx / n, uy = dy / n, t = ux * (p[0] - I[0]) + uy * (p[1] - I[1]);
        q[0] = I[0] + ux * t, q[1] = I[1] + uy * t;
    }
    const double a1 = angle(A[0] - I[0], A[1] - I[1]);
    double a2 = angle(B[0] - I[0], B[1] - I[1]);
    // Keeps the sweep counter-clockwise from the first leg: directions of 90 and 30 degrees become
    // 90 and 390 and give 300, while the reverse order gives 60.
    if (a2 < a1)
        a2 += 2 * piC;
    *ang = (a2 - a1) * 180 / piC;
    const double rr = std::hypot(A[0] - I[0], A[1] - I[1]);
    arc[0] = A[0], arc[1] = A[1];
    // The arc ends on the second direction at the first leg's radius, since the two projected
    // points may lie at different distances from the crossing.
    arc[3] = I[0] + rr * std::cos(a2), arc[4] = I[1] + rr * std::sin(a2);
    arc[6] = I[0], arc[7] = I[1];
    return 0;
}

int affecte_var_panel(int raz, double ang)
{
    if (raz == 1) {
        rstate[ITEM_ANGLE] = 0;
        sstate[ITEM_DMS][0] = '\0';
    } else {
        rstate[ITEM_ANGLE] = ang;
        conv_dms(ang, 0, sstate[ITEM_DMS]);
    }
    reaffiche_un_item_panels(4, ITEM_ANGLE);
    reaffiche_un_item_panels(1, ITEM_DMS);
    return 0;
}

int mesure_angle(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    affecte_var_panel(1, 0);
    Mesure m;
    m.nofo = nofo;
    while (m.inter == 0 && m.etape != 0 && m.etape != FIN)
        etape(m);
    if (m.inter != 0) {
        outmsg(35, 15, std::string(40, ' ').c_str(), 0);
        allumefctm(nofo, 15);
        return m.inter == ANNULE ? 0 : m.inter;
    }
    if (m.etape == FIN) {
        // Free points give no plane: they are measured, and drawn, in the current plane.
        if (m.plan >= 0)
            istate[IS_PLAN_ACTIF] = m.plan;
        else
            m.plan = istate[IS_PLAN_ACTIF];
        if (m.fen < 0) {
            int plan = m.plan;
            caracteristiques_plan_fenetre(&m.fen, &plan);
        }
    }
    outmsg(35, 15, std::string(40, ' ').c_str(), 0);
    double l1[9] = {}, l2[9] = {}, r1[3] = {}, r2[3] = {}, arc[9] = {}, ang = 0;
    int cas = 0;
    int err = jambes(m, l1, l2, r1, r2, &cas) ? 0 : NON_VALIDE;
    if (err == 0)
        err = calcule_angle_mesure(cas, l1, l2, r1, r2, &ang, arc);
    if (err != 0) {
        dispe(err, 0, 0);
    } else {
        // The angle was computed with z at 0 and arc comes back that way, so the legs are
        // flattened before they are drawn with it.
        for (double* l : {l1, l2})
            l[2] = l[5] = 0;
        montre(m, ang, l1, l2, arc);
    }
    allumefctm(nofo, 15);
    return nofo;
}
