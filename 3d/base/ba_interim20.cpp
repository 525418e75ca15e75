// Buffer-contour services over the buffer table: append an element, locate a point.
#include "ba_interim20.h"

#include <cmath>
#include <vector>

#include "ba_cal.h"
#include "bd_olt.h"
#include "bd_tam.h"

int ajoute_elt_tam(int type, int couche, int couleur, int* indice)
{
    if (tab_glo_tam == nullptr || buf_tam == nullptr) return -1000;
    int n = ajoute_tam();
    if (n == MAXTAM) return 6;
    if (!e_typetam(type, n)) return -9083;
    if (!e_couchetam(couche, n)) return -9085;
    if (!e_colortam(couleur, n)) return -9087;
    *indice = n;
    return 0;
}

namespace {

struct Seg { double ax, ay, bx, by; };

bool proche(double ax, double ay, double bx, double by)
{
    return std::fabs(ax - bx) < tolC && std::fabs(ay - by) < tolC;
}

double dist2_seg(double px, double py, const Seg& s)
{
    double dx = s.bx - s.ax, dy = s.by - s.ay;
    double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - s.ax) * dx + (py - s.ay) * dy) / l2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    double ex = s.ax + t * dx - px, ey = s.ay + t * dy - py;
    return ex * ex + ey * ey;
}

}  // namespace

int point_contour_tam(const double* pt, int premier, int dernier, int* position)
{
    if (premier < 0 || dernier < premier) return -1;
    std::vector<Seg> segs;
    // The buffer's current record is the caller's: it is kept and restored.
    BUF_TAM sauve{};
    if (buf_tam != nullptr) sauve = *buf_tam;
    for (int n = premier; n <= dernier; n++) {
        if (!valid_tam(n) || l_typetam(n) != 2 || !lit_tam(n)) {
            if (buf_tam != nullptr) *buf_tam = sauve;
            return -1;
        }
        double v[9];
        l_fcatam(v);
        segs.push_back(Seg{v[0], v[1], v[3], v[4]});
    }
    if (buf_tam != nullptr) *buf_tam = sauve;

    // Free ends: the end of the first element not joined to the second, and of the last not
    // joined to the one before (the start and end of a single element).
    double fx = segs.front().ax, fy = segs.front().ay;
    double lx = segs.back().bx, ly = segs.back().by;
    if (segs.size() > 1) {
        const Seg &a = segs[0], &b = segs[1];
        if (proche(a.ax, a.ay, b.ax, b.ay) || proche(a.ax, a.ay, b.bx, b.by)) { fx = a.bx; fy = a.by; }
        const Seg &y = segs[segs.size() - 1], &x = segs[segs.size() - 2];
        if (proche(y.bx, y.by, x.ax, x.ay) || proche(y.bx, y.by, x.bx, x.by)) { lx = y.ax; ly = y.ay; }
    }
    if (!(std::fabs(fx - lx) < tolC && std::fabs(fy - ly) < tolC)) {
        *position = -1;
        return 0;
    }

    double px = pt[0], py = pt[1];
    for (const Seg& s : segs)
        if (dist2_seg(px, py, s) < tolC * tolC) {
            *position = 0;
            return 0;
        }
    // Crossings of the ray towards +x, each edge taken half-open in y.
    bool dedans = false;
    for (const Seg& s : segs) {
        if ((s.ay > py) != (s.by > py)) {
            double x = s.ax + (py - s.ay) * (s.bx - s.ax) / (s.by - s.ay);
            if (px < x) dedans = !dedans;
        }
    }
    *position = dedans ? 1 : -1;
    return 0;
}

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int formes_can(int, int) { return interim_commande("formes_can"); }
int moni_annule_profil(int, int) { return interim_commande("moni_annule_profil"); }
int lie_profil(int, int) { return interim_commande("lie_profil"); }
int inverse_profil(int, int) { return interim_commande("inverse_profil"); }
int profil1(int, int) { return interim_commande("profil1"); }

// The piece's configuration: nothing to store yet.
int sauv_config_bdd_elt(void) { return 0; }
