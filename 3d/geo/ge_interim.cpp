// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ba_svc.h"
#include "ap_cmd.h"
#include "ba_interim.h"
#include "ba_maj_svc.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_dem.h"
#include "ba_fca.h"
#include "ge_ecr.h"
#include "ba_cot.h"
#include "ge_cot11.h"
#include "ba_txt.h"
#include "bd_glo.h"
#include "ge_pts.h"
#include "ge_poi.h"
#include "ge_man.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_olg.h"
#include "zvacis.h"
#include "zvco.h"
#include "ba_cal.h"
#include "bd_grp.h"
#include "bdd.h"
#include "ge_pla.h"
#include "ba_ord.h"
#include "zvsu.h"
#include "ge_txt.h"
#include "ge_hac.h"
#include "bd_loc.h"

#include <cstdio>
#include <cstdarg>
#include <cstring>
#include <string>
#include <cmath>
#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <vector>

// Interim architecture services until the stairs are written; listed in doc/interim.md.
int desalloue_escaliers(void) { return 0; }

// Interim commands of the geometry library until their families are written; listed in
// doc/interim.md.
// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.

// Architectural blocks, openings and stairs.
int bloc_4_pointsgeom(int, int) { return interim_commande("bloc_4_pointsgeom"); }
int bloc_4_pointsmodif(int, int) { return interim_commande("bloc_4_pointsmodif"); }
int blocgeom(int, int) { return interim_commande("blocgeom"); }
int blocmodif(int, int) { return interim_commande("blocmodif"); }
int blocptgeom(int, int) { return interim_commande("blocptgeom"); }
int blocptmodif(int, int) { return interim_commande("blocptmodif"); }
int blocsymbolegeom(int, int) { return interim_commande("blocsymbolegeom"); }
int blocsymbolemodif(int, int) { return interim_commande("blocsymbolemodif"); }
int cassebloc2ptsgeom(int, int) { return interim_commande("cassebloc2ptsgeom"); }
int casseblocgeom(int, int) { return interim_commande("casseblocgeom"); }
int deforme_bloc(int, int) { return interim_commande("deforme_bloc"); }
int escalier_geom_new(int, int) { return interim_commande("escalier_geom_new"); }
int escalier_modif(int, int) { return interim_commande("escalier_modif"); }
int exec_bloc_4_pointsgeom(int, int) { return interim_commande("exec_bloc_4_pointsgeom"); }
int exec_blocgeom(int, int) { return interim_commande("exec_blocgeom"); }
int exec_casseblocgeom(int, int) { return interim_commande("exec_casseblocgeom"); }
int exec_escalier_geom_new(int, int) { return interim_commande("exec_escalier_geom_new"); }
int exec_raclgeom(int, int) { return interim_commande("exec_raclgeom"); }
int ouverturegeom(int, int) { return interim_commande("ouverturegeom"); }
int ouverturemanip(int, int) { return interim_commande("ouverturemanip"); }
int ouverturemodif(int, int) { return interim_commande("ouverturemodif"); }
int profilbloc(int, int) { return interim_commande("profilbloc"); }
int profilbloc_sshisto(int, int) { return interim_commande("profilbloc_sshisto"); }
int raclgeom(int, int) { return interim_commande("raclgeom"); }
int ractgeom(int, int) { return interim_commande("ractgeom"); }
int repartition_ouvertures(int, int) { return interim_commande("repartition_ouvertures"); }
int visibilite_aretes_bloc(int, int) { return interim_commande("visibilite_aretes_bloc"); }

// Interim geometry services as the panel state update calls them: the state handlers of the
// drawing, manipulation and architecture panels take no change (0). Listed in doc/interim.md.
int maj_state_escalier(int, int, int, double, char*, int, int*) { return 0; }
int maj_state_ouv_hui_sym(int, int, int, double, char*, int, int*) { return 0; }

// Interim history and architecture services until the geometric calculation and the blocks are
// written; listed in doc/interim.md.
// No history is built.
// No block history to follow: the block is its own root.
int trouve_trisaieul_bloc(int element) { return appel_interim_etat("trouve_trisaieul_bloc", element, 0, element); }
int escalier_maj_lst(void) { return appel_interim_etat("escalier_maj_lst", 0, 0, 0); }

// Interim canonical-form fillers of the geometry library, until their families are written;
// listed in doc/interim.md.
namespace {

// Notes the call in the start-up journal: nothing is filled.
int note(const char* nom, int elt)
{
    char ligne[80];
    std::snprintf(ligne, sizeof ligne, "%s %d", nom, elt);
    journal_demarrage(ligne);
    return 0;
}

}  // namespace

int formes_canonique_bloc(int elt) { return note("formes_canonique_bloc", elt); }
int formes_canonique_ouverture(int elt) { return note("formes_canonique_ouverture", elt); }

// Interim geometry writers of the imports: each notes its call in the journal, makes a plain
// element of its kind and fails when ZV_ECHEC names it; listed in doc/interim.md.
namespace {

void note(const char* format, ...)
{
    char ligne[1024];
    va_list a;
    va_start(a, format);
    vsnprintf(ligne, sizeof ligne, format, a);
    va_end(a);
    journal_demarrage(ligne);
}

std::string point(const double* p)
{
    char t[96];
    snprintf(t, sizeof t, "%.6g,%.6g,%.6g", p[0], p[1], p[2]);
    return t;
}

// A plain element of that type, layer, colour, style and plane with these coordinates.
int element(int type, int couche, int couleur, int trait, int plan, const double* fca)
{
    double v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (fca)
        memcpy(v, fca, sizeof v);
    raz_elt();
    e_fca(v);
    int err = 0;
    e_long(1, plan, &err);
    const int n = ajoute_elt();
    if (n <= 0)
        return -1;
    e_type(type, n);
    e_couche(couche, n);
    e_color(couleur, n);
    e_trait(trait, n);
    e_plan(plan, n);
    return n;
}

int cree(const char* nom, int type, int couche, int couleur, int trait, int plan,
         const double* fca, int* sortie)
{
    if (interim_echec(nom))
        return 9;
    const int n = element(type, couche, couleur, trait, plan, fca);
    if (n <= 0)
        return 6;
    *sortie = n;
    return 0;
}

}  // namespace

int ecrit_specifiques_aretes_faces(double* coins, int elt)
{
    note("ecrit_specifiques_aretes_faces %d %s %s", elt, point(coins).c_str(),
         point(coins + 21).c_str());
    return interim_echec("ecrit_specifiques_aretes_faces") ? 9 : 0;
}

int ecrit_blocgeom(int, int typdef, int itype, int trait, int couche, int, int, int couleur,
                   int nplan, int balt, int icps_rhuis, TRIPLET tri0, TRIPLET tri1, double*,
                   double*, double angd, double decald, double decala, int just, double largeurd,
                   double, double hauteurd, double, double longueur, double*, int* elt)
{
    const int r = cree("ecrit_blocgeom", 200, couche, couleur, trait, nplan, nullptr, elt);
    note("ecrit_blocgeom typdef=%d itype=%d couche=%d couleur=%d balt=%d icps=%d refs=%d,%d/%d,%d "
         "pt=%s angd=%.6g decald=%.6g decala=%.6g just=%d larg=%.6g haut=%.6g long=%.6g -> %d",
         typdef, itype, couche, couleur, balt, icps_rhuis, tri0.p0, tri0.m0, tri1.p0, tri1.m0,
         point(tri0.pt).c_str(), angd, decald, decala, just, largeurd, hauteurd, longueur,
         r ? -r : *elt);
    return r;
}

int determine_pt_sur_arete(int, int bloc, int modificateur, int cote, double*)
{
    note("determine_pt_sur_arete %d %d %d", bloc, modificateur, cote);
    return 0;
}

// Interim opening and block deformation geometry of the block pickers (listed in
// doc/interim.md): no figure yet.
int calcule_ouverture_complete(int, int, int, double, double, double, int, double, double, double*, int, int, double*)
{
    return 0;
}
int carac_deformation_bloc(int, int, int, double*, double*) { return 0; }
int calcule_bloc_deforme(int, int, double*, double*) { return 0; }

// Interim staircase service of the materials panel (listed in doc/interim.md): no staircase
// component takes the material yet.
int affecte_caracs_esc_materiaux(int) { return 0; }

// Interim bodies of the block readers that the point and display-cache services call: blocks
// give nothing.
int lit_arete_modif(int, int, double*) { return 0; }
int lit_points_arete(int, int, double*, double*) { return 0; }
int lit_points_arete_grp(int, int, int, double*, double*) { return 0; }
int trouve_aieul_bloc(int elt) { return elt; }

// Interim readers of the block material record and the block edge and face tables.
namespace {

// Edges 0 to 11 by their corners, and their two faces.
constexpr int ARETES[12][2] = {{3, 2}, {2, 6}, {7, 6}, {3, 7}, {0, 1}, {0, 4},
                               {4, 5}, {1, 5}, {2, 1}, {3, 0}, {7, 4}, {6, 5}};
constexpr int FACES[6][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 1, 5, 6}, {2, 3, 0, 1}, {7, 6, 5, 4}};

// A nested block of values, or null.
GLOBALE* bloc_de(int type, int32_t nb, void* v)
{
    return type == GLO_GLOBALE && nb >= 1 && v ? static_cast<GLOBALE*>(v) : nullptr;
}

// The nested material block of element n (member i of group g when i >= 0), or null.
GLOBALE* matiere(int i, int n)
{
    int type = 0;
    int32_t nb = 0;
    void* v = nullptr;
    const int ok = i < 0 ? (tes_spe(n) && l_tout_adrspe(1, 0, &type, &nb, &v, n))
                         : (tes_spe_grp(i, n) && l_tout_adrspe_grp(1, 0, &type, &nb, &v, i, n));
    return ok ? bloc_de(type, nb, v) : nullptr;
}

// Field k of the material block when it holds values of that type.
void* champ(const GLOBALE* b, int k, int type, int* nb)
{
    *nb = 0;
    if (!b || b->nbt <= k || b->typ[k] != type || !b->chp[k])
        return nullptr;
    *nb = b->nbe[k];
    return b->chp[k];
}

int points(int i, int n, int* nb, double** pts)
{
    *nb = 0;
    *pts = nullptr;
    int k = 0;
    void* v = champ(matiere(i, n), 0, GLO_REEL8, &k);
    if (!v)
        return 0;
    *nb = k / 3;
    *pts = static_cast<double*>(v);
    return 1;
}

int faces(int i, int n, int* nb, unsigned char** bits)
{
    *bits = static_cast<unsigned char*>(champ(matiere(i, n), 2, GLO_OCTET, nb));
    return *bits ? 1 : 0;
}

}  // namespace

int lit_adr_liste_points_matiere_bloc_grp(int* nb, double** pts, int i, int g) { return points(i, g, nb, pts); }
int lit_adr_bits_faces_matiere_bloc(int* nb, unsigned char** bits, int n) { return faces(-1, n, nb, bits); }
int lit_adr_bits_faces_matiere_bloc_grp(int* nb, unsigned char** bits, int i, int g)
{
    return faces(i, g, nb, bits);
}

int lit_point_modif(int n, int modif, double* pt)
{
    pt[0] = pt[1] = pt[2] = 0;
    int nb = 0;
    double* p = nullptr;
    if (!points(-1, n, &nb, &p) || nb < 8)
        return 0;
    // face x 100 + kind x 15 + edge; kinds 0 to 3 name a corner of the face, others the edge.
    const int face = modif / 100, kind = (modif % 100) / 15, arete = (modif % 100) % 15;
    if (kind >= 0 && kind <= 3 && face >= 0 && face <= 5) {
        memcpy(pt, p + 3 * FACES[face][kind], 3 * sizeof(double));
        return 1;
    }
    int a = 0, b = 0;
    lit_caracs_arete(arete, &a, &b);
    for (int k = 0; k < 3; k++)
        pt[k] = (p[3 * a + k] + p[3 * b + k]) / 2;
    return 1;
}

int lit_caracs_arete(int edge, int* a, int* b)
{
    const int e = edge >= 0 && edge <= 10 ? edge : 11;
    *a = ARETES[e][0];
    *b = ARETES[e][1];
    return 1;
}

int lit_caracs_face(int face, int* c0, int* c1, int* c2, int* c3)
{
    if (face < 0 || face > 5)
        return 1;
    *c0 = FACES[face][0];
    *c1 = FACES[face][1];
    *c2 = FACES[face][2];
    *c3 = FACES[face][3];
    return 1;
}

int faces_contenant_arete(int modif, int* f1, int* f2)
{
    const int e = modif < 15 ? modif : (modif % 100) % 15;
    int a = 0, b = 0;
    lit_caracs_arete(e, &a, &b);
    int trouve = 0;
    for (int f = 0; f < 6 && trouve < 2; f++) {
        bool ca = false, cb = false;
        for (int c : FACES[f]) {
            ca |= c == a;
            cb |= c == b;
        }
        if (ca && cb)
            *(trouve++ == 0 ? f1 : f2) = f;
    }
    return 1;
}

// Interim readers of the block material record and of its composite parts.
namespace {

int aretes(const GLOBALE* b, int* nb, int16_t** extra, unsigned char** bits)
{
    *nb = 0;
    *extra = nullptr;
    *bits = static_cast<unsigned char*>(champ(b, 1, GLO_OCTET, nb));
    if (!*bits)
        return 0;
    int nx = 0;
    auto* x = static_cast<int16_t*>(champ(b, 3, GLO_INT2, &nx));
    // Flags beyond the twelve edges need their pair of corners; missing pairs are not edges.
    if (*nb > 12 && nx < 2 * (*nb - 12))
        *nb = 12 + (x ? nx / 2 : 0);
    *extra = x;
    return 1;
}

}  // namespace

int lit_points_matiere_bloc_membre(int* nb, double** pts, int i, int n)
{
    *nb = 0;
    *pts = nullptr;
    int k = 0;
    void* v = champ(matiere(i, n), 0, GLO_REEL8, &k);
    if (!v || k < 3)
        return 0;
    *nb = k / 3;
    *pts = static_cast<double*>(v);
    return 1;
}

int lit_adr_liste_points_matiere_bloc(int* nb, double** pts, int n)
{
    return lit_points_matiere_bloc_membre(nb, pts, -1, n);
}

int lit_adrs_aretes_bits_matiere_bloc(int* nb, int16_t** extra, unsigned char** bits, int n)
{
    return aretes(matiere(-1, n), nb, extra, bits);
}

int lit_adrs_aretes_bits_matiere_bloc_grp(int* nb, int16_t** extra, unsigned char** bits, int i, int g)
{
    return aretes(matiere(i, g), nb, extra, bits);
}

int lit_caracs_composite_bloc(int* couleur, int* style, int* nbpts, double* pts, int* nbar,
                              unsigned char* bits, int part, int n)
{
    const int place_pts = *nbpts, place_ar = *nbar;
    *nbpts = *nbar = 0;
    if (part < 0 || part >= max_cps(n))
        return 0;
    int type = 0;
    int32_t nb = 0;
    void* v = nullptr;
    if (!l_tout_adrcps(1, part, &type, &nb, &v, n))
        return 0;
    const GLOBALE* b = bloc_de(type, nb, v);
    int nc = 0, ns = 0, np = 0, na = 0;
    const auto* c = static_cast<const int32_t*>(champ(b, 0, GLO_INT4, &nc));
    const auto* s = static_cast<const int32_t*>(champ(b, 1, GLO_INT4, &ns));
    const auto* p = static_cast<const double*>(champ(b, 2, GLO_REEL8, &np));
    const auto* a = static_cast<const unsigned char*>(champ(b, 3, GLO_OCTET, &na));
    if (!c || !s || !p || !a || nc < 1 || ns < 1)
        return 0;
    *couleur = c[0];
    *style = s[0];
    *nbpts = std::min(np / 3, place_pts);
    memcpy(pts, p, size_t(*nbpts) * 3 * sizeof(double));
    *nbar = std::min(na, place_ar);
    memcpy(bits, a, size_t(*nbar));
    return 1;
}

int arete_perpendiculaire_face(int face, int position, int* fin)
{
    *fin = 0;
    if (face < 0 || face > 5 || position < 0 || position > 3)
        return -1;
    const int* f = FACES[face];
    const int c = f[position];
    auto sur_face = [f](int k) { return k == f[0] || k == f[1] || k == f[2] || k == f[3]; };
    for (int a = 0; a < 12; a++) {
        const int u = ARETES[a][0], v = ARETES[a][1];
        if ((u == c && !sur_face(v)) || (v == c && !sur_face(u))) {
            *fin = u == c ? 0 : 1;
            return a;
        }
    }
    return -1;
}

// Interim block history until its family is written;
// listed in doc/interim.md.
int cree_historique_fictif_bloc(int) { return 0; }

// Interim segment-dialogue block creation.

int creation_bloc(int, int, int, int, int, int, const double*, int, int, int, int, int, int, int,
                  int, double*, double*, double*, double*, double, double, int* noelt)
{
    *noelt = MAXELT_gen;
    return 265;
}

// Interim block join until the block family is written; listed in doc/interim.md.
// Notes its call in the journal and joins nothing: 0.
int calcul_raccord_automatique(int, int, int, double*, int, int, double*, int)
{
    return interim_commande("calcul_raccord_automatique");
}

// Interim block modifier and pilot-dimension services of the architectural blocks; listed in
// doc/interim.md. The face cycle is kept; no side face is known yet and no pilot changes.
int recode_modificateur_increment_face(int m) { return (m / 100 + 1) % 6 * 100 + m % 100; }
int recode_modificateur_increment_face_ss_haut(int, int m) { return m; }
int incremente_cote_bloc_pilote(void) { return 0; }
int incremente_cote_symbole_pilote(void) { return 0; }
int incremente_cote_ouverture_pilote(void) { return 0; }

// Interim panel transfers of the geometric kinds whose families are not written yet: nothing changes.
int affecte_state_escalier(int) { return 0; }
int reinjecte_state_escalier(int) { return 0; }
int affecte_state_bloc(int) { return 0; }
int reinjecte_state_bloc(int) { return 0; }
int affecte_state_bloc_4_points(int) { return 0; }
int reinjecte_state_bloc_4_points(int) { return 0; }
int affecte_state_ouverture(int) { return 0; }
int reinjecte_state_ouverture(int) { return 0; }
int affecte_state_symbole(int) { return 0; }
int reinjecte_state_symbole(int) { return 0; }

// Interim block services of the manipulations; listed in doc/interim.md.
int trouve_liste_aieux_bloc(int** t_liste, int pos)
{
    *t_liste = nullptr;
    std::vector<int> l{pos};
    int e = pos;
    for (;;) {
        int code = 0, p = MAXELT_gen;
        if (!tes_his(e))
            break;
        l_ent_his(1, &code, e);
        if (code == 552 || code == 702 || code == 721 || !l_pnt_his(0, &p, e))
            break;
        p = std::abs(p);
        // A reference to nothing, or back into the list, ends the walk.
        bool vu = p >= MAXELT_gen;
        for (int x : l)
            vu = vu || x == p;
        if (vu)
            break;
        l.push_back(p);
        e = p;
    }
    auto* t = static_cast<int*>(mallocC(unsigned(l.size()) * sizeof(int)));
    if (!t)
        return 0;
    for (size_t i = 0; i < l.size(); i++)
        t[i] = l[i];
    *t_liste = t;
    return int(l.size());
}

int remplace_caracs_points_matiere_bloc(int nbp, double* pts, int ind)
{
    int type = 0;
    int32_t nb = 0;
    void* v = nullptr;
    auto* b = tes_spe(ind) && l_tout_adrspe(1, 0, &type, &nb, &v, ind) && type == GLO_GLOBALE && nb >= 1
                  ? static_cast<GLOBALE*>(v)
                  : nullptr;
    if (!b || b->nbt < 1 || b->typ[0] != GLO_REEL8) {
        freeC(pts, unsigned(nbp) * 3u * sizeof(double));
        return 0;
    }
    desalloue_champs_globale(b->nbe[0], GLO_REEL8, b->chp[0]);
    b->chp[0] = reinterpret_cast<char*>(pts);
    b->nbe[0] = 3 * nbp;
    return 0;
}

int calcule_bloc(double* elt, double* fca, int just, double hauteur1, double hauteur2, double largeur1,
                 double largeur2, double* ang)
{
    if (largeur1 < -tolC || largeur2 < tolC) return 100;
    double n[3] = {-(fca[4] - fca[1]), fca[3] - fca[0], 0};
    const double l = std::hypot(n[0], n[1]);
    if (l > tolC) n[0] /= l, n[1] /= l;
    // Offsets of the corners 0 (start, left), 1 (end, left), 2 (end, right), 3 (start, right).
    double fa = 0, fb = 0, fc = 0, fd = 0;
    if (just == 1) fd = largeur1, fc = largeur2;
    if (just == 2) fd = largeur1 / 2, fc = largeur2 / 2, fb = -largeur1 / 2, fa = -largeur2 / 2;
    if (just == 3) fb = -largeur1, fa = -largeur2;
    const double* p0 = fca;
    const double* p1 = fca + 3;
    const double f[4] = {fd, fc, fa, fb};
    const double* base[4] = {p0, p1, p1, p0};
    for (int c = 0; c < 4; c++) {
        for (int i = 0; i < 3; i++) elt[3 * c + i] = base[c][i] + f[c] * n[i];
        elt[3 * (c + 4)] = elt[3 * c];
        elt[3 * (c + 4) + 1] = elt[3 * c + 1];
        elt[3 * (c + 4) + 2] = elt[3 * c + 2] + (c == 0 || c == 3 ? hauteur1 : hauteur2);
    }
    const double u[3] = {n[1], -n[0], 0};
    // Face k leans by moving two top corners along its inward direction.
    const int coins[4][2] = {{7, 6}, {4, 5}, {7, 4}, {5, 6}};
    const double dirs[4][2] = {{n[0], n[1]}, {-n[0], -n[1]}, {u[0], u[1]}, {-u[0], -u[1]}};
    for (int k = 0; k < 4; k++) {
        if (std::fabs(ang[k]) <= tolC) continue;
        const double a = ang[k] * piC / 180;
        const double d = std::sin(a) * (hauteur1 + hauteur2) / 2 / std::cos(a);
        for (int c : coins[k]) {
            elt[3 * c] += d * dirs[k][0];
            elt[3 * c + 1] += d * dirs[k][1];
        }
    }
    auto dot = [elt](int a, int b, int c, int d) {
        return (elt[3 * b] - elt[3 * a]) * (elt[3 * d] - elt[3 * c]) +
               (elt[3 * b + 1] - elt[3 * a + 1]) * (elt[3 * d + 1] - elt[3 * c + 1]);
    };
    if (dot(0, 3, 4, 7) < -tolC || dot(2, 3, 6, 7) < -tolC) return 100;
    return 0;
}
