// Interim bodies of the display, drawing, curve, patch and monitor services that the programming
// interface calls: plain lines in the current window and attributes, each call noted in
// journal_dessin; the monitors ask a point through the input engine and answer the journal's script.
#include "ba_interim_29b.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bdd.h"
#include "gr_uti.h"
#include "zvgfx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

JOURNAL_DESSIN journal_dessin;

void efface_journal_dessin(void)
{
    memset(&journal_dessin, 0, sizeof journal_dessin);
}

namespace {

void note(const char* nom, int fenetre, int plan, int entier, const double* p = nullptr, const double* q = nullptr,
          const void* objet = nullptr)
{
    if (journal_dessin.nombre >= 64)
        return;
    APPEL_DESSIN& a = journal_dessin.appels[journal_dessin.nombre++];
    memset(&a, 0, sizeof a);
    snprintf(a.nom, sizeof a.nom, "%s", nom);
    a.fenetre = fenetre;
    a.plan = plan;
    a.entier = entier;
    if (p)
        memcpy(a.p, p, sizeof a.p);
    if (q)
        memcpy(a.q, q, sizeof a.q);
    a.objet = objet;
}

// Counter-clockwise arc of centre (cx, cy) from angle a0 through the sweep, in short segments.
void trace_arc(double cx, double cy, double r, double a0, double balayage)
{
    int n = std::max(8, static_cast<int>(std::fabs(balayage) * 32 / M_PI));
    double x0 = cx + r * std::cos(a0), y0 = cy + r * std::sin(a0);
    for (int i = 1; i <= n; i++) {
        double a = a0 + balayage * i / n;
        double x1 = cx + r * std::cos(a), y1 = cy + r * std::sin(a);
        xline(x0, y0, x1, y1);
        x0 = x1;
        y0 = y1;
    }
}

double sens_positif(double a)
{
    while (a < 0)
        a += 2 * M_PI;
    while (a >= 2 * M_PI)
        a -= 2 * M_PI;
    return a;
}

}  // namespace

int init_attribut_tracer(void)
{
    sysattribut_tracer(istate[1] == 128 ? 2048 : 0, istate[75], 0, 0, 0);
    return 0;
}

int plarc(int mode, double* cadre, int, double* arc)
{
    note("plarc", get_fenetre(), 0, mode, arc, arc + 6);
    memcpy(journal_dessin.appels[journal_dessin.nombre - 1].cadre, cadre, 4 * sizeof(double));
    double cx = arc[6], cy = arc[7];
    double r = std::hypot(arc[0] - cx, arc[1] - cy);
    if (r < tolmC)
        return 0;
    double a0 = std::atan2(arc[1] - cy, arc[0] - cx), a1 = std::atan2(arc[4] - cy, arc[3] - cx);
    double b = sens_positif(a1 - a0);
    trace_arc(cx, cy, r, a0, b < tolmC ? 2 * M_PI : b);
    return 0;
}

int plarc3pts(int mode, double* cadre, int, double* p)
{
    note("plarc3pts", get_fenetre(), 0, mode, p, p + 6);
    memcpy(journal_dessin.appels[journal_dessin.nombre - 1].cadre, cadre, 4 * sizeof(double));
    // Centre: the crossing of the two chords' perpendicular bisectors.
    double ax = p[0], ay = p[1], bx = p[3], by = p[4], cx = p[6], cy = p[7];
    double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    if (std::fabs(d) < tolmC) {
        xline(ax, ay, cx, cy);
        return 0;
    }
    double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    double ox = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
    double oy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
    double r = std::hypot(ax - ox, ay - oy);
    double a0 = std::atan2(ay - oy, ax - ox), am = std::atan2(by - oy, bx - ox), a1 = std::atan2(cy - oy, cx - ox);
    double vers_fin = sens_positif(a1 - a0), vers_milieu = sens_positif(am - a0);
    // Counter-clockwise when the middle point lies on the way, else clockwise.
    double balayage = vers_milieu <= vers_fin ? vers_fin : vers_fin - 2 * M_PI;
    trace_arc(ox, oy, r, a0, balayage);
    return 0;
}

// An arrow: a shaft of a fortieth of the window's width along the vector from the point.
int plfl_3d(int fenetre, int plan, double* point, double* vecteur, int style)
{
    note("plfl_3d", fenetre, plan, style, point, vecteur);
    double l = (get_xut_max(get_fenetre()) - get_xut_min(get_fenetre())) / 40;
    xline(point[0], point[1], point[0] + l * vecteur[0], point[1] + l * vecteur[1]);
    return 0;
}

int plcoincidence_3d(int fenetre, int plan, int plan2, double* p, double* q)
{
    note("plcoincidence_3d", fenetre, plan, plan2, p, q);
    xcarre(p[0], p[1]);
    return 0;
}

int plvecteur_3d(int fenetre, int plan, double* point, double* vecteur)
{
    note("plvecteur_3d", fenetre, plan, 0, point, vecteur);
    xline(point[0], point[1], point[0] + vecteur[0], point[1] + vecteur[1]);
    return 0;
}

int cadrage_automatique(double* xmin, double* ymin, double* xmax, double* ymax, int fenetre, int)
{
    note("cadrage_automatique", fenetre, 0, journal_dessin.cadre_trouve);
    if (!journal_dessin.cadre_trouve)
        return 0;
    *xmin = journal_dessin.cadre[0];
    *ymin = journal_dessin.cadre[1];
    *xmax = journal_dessin.cadre[2];
    *ymax = journal_dessin.cadre[3];
    return 1;
}

int memozoom(int fenetre)
{
    double p[3] = {get_xut_min(fenetre), get_yut_min(fenetre), 0};
    double q[3] = {get_xut_max(fenetre), get_yut_max(fenetre), 0};
    note("memozoom", fenetre, 0, 0, p, q);
    return 0;
}

int plpolygone(int nombre, int fenetre, int plan, double* points)
{
    note("plpolygone", fenetre, plan, nombre, points, nullptr, points);
    for (int i = 1; i < nombre; i++)
        xline(points[3 * i - 3], points[3 * i - 2], points[3 * i], points[3 * i + 1]);
    return 0;
}

int plhachure(int nombre, int fenetre, int plan, double* valeurs)
{
    note("plhachure", fenetre, plan, nombre, nullptr, nullptr, valeurs);
    return 0;
}

// Edges are pairs of vertex numbers.
int plpolyedre(int fenetre, int plan, int* aretes, double* sommets, int nb_aretes)
{
    note("plpolyedre", fenetre, plan, nb_aretes, nullptr, nullptr, aretes);
    for (int i = 0; i < nb_aretes; i++) {
        const double* a = sommets + 3 * aretes[2 * i];
        const double* b = sommets + 3 * aretes[2 * i + 1];
        xline(a[0], a[1], b[0], b[1]);
    }
    return 0;
}

int plcourbe(int fenetre, int plan, COURBE* courbe)
{
    note("plcourbe", fenetre, plan, 0, nullptr, nullptr, courbe);
    return 0;
}

int plcarreau(int fenetre, CARREAU* carreau, int zero)
{
    note("plcarreau", fenetre, 0, zero, nullptr, nullptr, carreau);
    return 0;
}

// The point is asked through the input engine; what lies there is the script's answer. In mode 0
// a free point is not an answer: the point is asked again.
int moni_elt_refnew_general(int mode, int message, int groupe, int nofo, PARAM_MIRE* mire, int* fenetre,
                            double* point, int* iclav, int* element, int* type, int* extremite, int* support,
                            int* drapeau)
{
    note("moni_elt_refnew_general", 0, nofo, mode);
    journal_dessin.appels[journal_dessin.nombre - 1].autre = get_mask_flying_enculator();
    for (;;) {
        double valeurs[NB_VAL_ENTREE] = {};
        point[2] = 0;
        int r = entreedvnm(message, groupe, mire, fenetre, &point[0], &point[1], valeurs, iclav);
        if (r != 0)
            return r;
        if (journal_dessin.resultat_moniteur != 0)
            return journal_dessin.resultat_moniteur;
        *element = journal_dessin.element;
        *type = journal_dessin.type;
        *extremite = journal_dessin.extremite;
        *support = journal_dessin.support;
        *drapeau = 0;
        if (mode == 1 || journal_dessin.element != MAXELT_gen)
            return 0;
    }
}

int point_commun(int mode, int fenetre, int debut, double x, double y, int iclav, double* valeurs, double* point,
                 int* trouve, int* plan, int* element1, int* extremite1, int* element2, int* extremite2,
                 int* typdef, int* nombre)
{
    double p[3] = {x, y, 0};
    note("point_commun", fenetre, debut, mode, p, valeurs);
    if (journal_dessin.nombre > 0)
        journal_dessin.appels[journal_dessin.nombre - 1].autre = iclav;
    if (!journal_dessin.commun_valide)
        return 0;
    memcpy(point, journal_dessin.commun_point, 3 * sizeof(double));
    *trouve = 1;
    *plan = journal_dessin.commun_nombre ? l_plan(journal_dessin.element) : -1;
    *element1 = journal_dessin.element;
    *extremite1 = journal_dessin.extremite;
    *element2 = journal_dessin.commun_element2;
    *extremite2 = journal_dessin.commun_extremite2;
    *typdef = journal_dessin.commun_typdef;
    *nombre = journal_dessin.commun_nombre;
    return journal_dessin.commun_valide;
}
