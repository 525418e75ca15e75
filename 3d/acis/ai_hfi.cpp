// The history a basic solid without one would have had, made up by measuring its body.
#include "ai_att.h"
#include "ai_hfi.h"
#include "ai_obj.h"
#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "zvacis.h"

#include <cmath>
#include <vector>

namespace {

// Rebuilds the construction record of a sphere, cylinder, cone or torus from the geometry of its
// body. a6_cree_historique_fictif picks a measuring function by element type; that function
// collects the faces of the matching surface type and fills a Mesure, which then goes to the
// basic-solid writer with the element's own attributes. Cylinders and cones share
// recup_param_cone_cyclindre, which reads one face through its edges. The measuring runs inside a
// kit frame and the writing starts after the frame has closed, so a kit error leaves the element
// without a record.
constexpr int SPHERE = 160, CYLINDRE = 161, CONE = 162, TORE = 163;
// The kit's surface types.
constexpr int SURF_CONE = 2, SURF_SPHERE = 3, SURF_TORE = 4;
constexpr int COURBE_ELLIPSE = 2;

void copie_pos(double* d, const position& p)
{
    d[0] = p.x(), d[1] = p.y(), d[2] = p.z();
}

// The body's faces whose surface is of the kit's type, in the body's order.
std::vector<FACE*> faces_du_type(BODY* b, int type)
{
    std::vector<FACE*> out;
    ENTITY_LIST faces;
    if (!api_get_faces(b, faces).ok()) return out;
    for (int i = 0; i < faces.count(); ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        if (f->geometry() && f->geometry()->equation().type() == type) out.push_back(f);
    }
    return out;
}

// What the basic-solid writer takes of a measured solid.
struct Mesure {
    // The thousands give the shape: 31 sphere, 32 cylinder, 33 cone, 34 torus. Cylinders and cones
    // end in 8 when a height describes them and in 0 when a second end point does.
    int code = 0;
    double rayon = 0, hauteur = 0, epaisseur = 0;
    double premier[3] = {0, 0, 0}, second[3] = {0, 0, 0};
};

bool mesure_sphere(BODY* b, Mesure& m)
{
    const std::vector<FACE*> f = faces_du_type(b, SURF_SPHERE);
    if (f.empty()) return false;
    const surface& s = f[0]->geometry()->equation();
    copie_pos(m.premier, s.centre());
    m.rayon = std::fabs(s.radius());
    // Two spherical faces are read as a hollow sphere: radii 10 and 8 give radius 10 and thickness
    // 2, in whichever order the body lists them. Radii equal within tolC give thickness 0.
    if (f.size() == 2) {
        const double r2 = std::fabs(f[1]->geometry()->equation().radius());
        m.epaisseur = std::fabs(m.rayon - r2);
        if (m.epaisseur < tolC) m.epaisseur = 0;
        m.rayon = std::max(m.rayon, r2);
    }
    m.code = 31000;
    return true;
}

bool mesure_cylindre_cone(int type, BODY* b, Mesure& m)
{
    const std::vector<FACE*> f = faces_du_type(b, SURF_CONE);
    if (f.empty()) return false;
    if (!recup_param_cone_cyclindre(type, f[0], &m.rayon, &m.hauteur, m.premier, m.second, &m.code)) return false;
    if (f.size() == 2) {
        Mesure n;
        if (!recup_param_cone_cyclindre(type, f[1], &n.rayon, &n.hauteur, n.premier, n.second, &n.code)) return false;
        m.epaisseur = std::fabs(m.rayon - n.rayon);
        // The ends and the height are those of the outer face: a hollow cone's inner face stops
        // short of the outer apex.
        if (n.rayon > m.rayon) {
            // Saved because the copy of n brings its own thickness, still 0, with it.
            const double e = m.epaisseur;
            m = n;
            m.epaisseur = e;
        }
    }
    return true;
}

bool mesure_tore(BODY* b, Mesure& m)
{
    const std::vector<FACE*> f = faces_du_type(b, SURF_TORE);
    if (f.empty()) return false;
    const surface& s = f[0]->geometry()->equation();
    copie_pos(m.premier, s.centre());
    m.rayon = s.major_radius();
    // The height slot carries the diameter of the tube: a minor radius of -3 gives 6.
    m.hauteur = 2 * std::fabs(s.minor_radius());
    m.code = 34000;
    return true;
}

}  // namespace

// Takes the radius from a circular edge of the face, and the ends from two circles for a cylinder,
// or from a circle and the curveless edge at the apex for a cone. Returns 0 with the outputs
// untouched when an edge it needs is absent.
int recup_param_cone_cyclindre(int type, FACE* face, double* rayon, double* hauteur, double* premier, double* second,
                               int* code)
{
    ENTITY_LIST aretes;
    if (!face || !api_get_edges(face, aretes).ok()) return 0;
    std::vector<EDGE*> cercles;
    EDGE* sans_courbe = nullptr;
    for (int i = 0; i < aretes.count(); ++i) {
        EDGE* e = static_cast<EDGE*>(aretes[i]);
        if (!e->has_curve() || !e->geometry())
            sans_courbe = e;
        else if (e->geometry()->equation().type() == COURBE_ELLIPSE)
            cercles.push_back(e);
    }
    if (cercles.empty()) return 0;
    const curve& c1 = cercles[0]->geometry()->equation();
    const double r = c1.major_axis().len();
    const position o1 = c1.centre();
    if (type == CYLINDRE) {
        if (cercles.size() < 2) return 0;
        const position o2 = cercles[1]->geometry()->equation().centre();
        // The lower centre becomes the first end: circles at z 5 and z 0 give a base at 0 and a
        // height of 5, whichever comes first. At equal z the second circle's centre is the first
        // end.
        const position& bas = o1.z() < o2.z() ? o1 : o2;
        const position& haut = o1.z() < o2.z() ? o2 : o1;
        *rayon = r;
        copie_pos(premier, bas);
        // Same x and y within tolC means a vertical axis: the height is enough and second is left
        // alone. Otherwise height 0 and code 32000 go with an upper end stored in second.
        if (std::fabs(o1.x() - o2.x()) <= tolC && std::fabs(o1.y() - o2.y()) <= tolC) {
            *hauteur = distance(o1, o2);
            *code = 32008;
        } else {
            *hauteur = 0;
            *code = 32000;
            copie_pos(second, haut);
        }
        return 1;
    }
    if (!sans_courbe || !sans_courbe->start()) return 0;
    const position sommet = sans_courbe->start_pos();
    *rayon = r;
    copie_pos(premier, o1);
    if (std::fabs(o1.x() - sommet.x()) <= tolC && std::fabs(o1.y() - sommet.y()) <= tolC) {
        *hauteur = distance(o1, sommet);
        *code = 33008;
    } else {
        *hauteur = 0;
        *code = 33000;
        copie_pos(second, sommet);
    }
    return 1;
}

int a6_cree_historique_fictif(int elt)
{
    BODY* b = corps_elt(elt);
    if (!b) return 0;
    const int type = l_type(elt);
    Mesure m;
    bool ok = false;
    {
        cadre_api cadre;
        switch (type) {
        case SPHERE: ok = mesure_sphere(b, m); break;
        case CYLINDRE:
        case CONE: ok = mesure_cylindre_cone(type, b, m); break;
        case TORE: ok = mesure_tore(b, m); break;
        default: break;
        }
        if (cadre.fin() != 0) ok = false;
    }
    if (!ok) return 0;
    ETAT etat;
    initialise_etats_a_t(istate[IS_FENETRE_ACTIVE], 0, &etat);
    // No other element is referenced: the record rests on the measured coordinates and lengths
    // alone.
    const int aucun = MAXELT_gen;
    double zero[3] = {0, 0, 0};
    int n = elt;
    ecrit_acis_objet_base(0, m.code, aucun, 0, aucun, 0, m.premier, m.rayon, aucun, 0, aucun, 0, m.second, m.hauteur,
                          0, m.epaisseur, 0, zero, l_trait(elt), l_couche(elt), l_color(elt), l_plan(elt), etat, type,
                          l_ngda(elt), l_groupe(elt), &n);
    return 0;
}
