// Topological curves, limitation editing and the contour analysis of the surface library: the
// contour element table with its task lists, the analysis and repair of contour elements, and
// the driver that turns the limitation polylines of a patch into clean contours.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "bd_cou.h"
#include "tk_typ.h"

// Curve element along contour i of patch c (its limitation fields), sampled every epsuv in
// (u, v), thinned to fleche and fitted with cubic pieces; its pole box into boite (6 doubles).
// 0, the projection test's error, the fit's error, or 100 when fewer than 2 samples are kept.
int calcul_effectif_courbe_topologique(CARREAU* c, int i, double fleche, int plan, double* boite, COURBE* courbe);
// Recomputes curve element elt from its history record: 0, 119, 158 or the computation's error.
int exec_courbe_topologique(int nofo, int elt);

// The contour analysis: takes over the three contour arrays (mallocC) and hands back new ones
// (the caller frees them); cote is the side choice 0 or 1. 0, or a negative code with *nb = 0
// and both arrays null.
int su_calcul_limitation(int* nb, int32_t** nbp, double*** lim, int cote);

namespace sulim {

// One contour element: a segment (itype 2) or an arc (3) in (u, v, z); 7854 marks an erased
// table entry. attache: bit 1 start joined, bit 2 end joined. position: the next element of the
// polyline, -1 for its last. liste: the pending tasks, owned by the table entry.
constexpr int EFFACE = 7854;
struct NOEUD;
struct ELEMENT {
    int itype;
    double elt[9];
    int attache;
    int no_polyline;
    int position;
    NOEUD* liste;
};
// One pending task: partner element (0 for border tasks), the end concerned (1 start, 2 end,
// 0 the whole element), the repair method (-1 once handled).
struct NOEUD {
    int reference;
    int point;
    int methode;
    NOEUD* suivant;
};
// Sweep box of a table entry (no = -1 for an entry that cannot be read).
struct REF_ELEM {
    int no;
    double x1, y1, x2, y2;
};

// The one element table of the process. Operations give 0, or -1 after the diagnostics the
// callers rely on (printed on standard output).
int CreerTable(int n);
int AjouterTable(ELEMENT e);
int ElementTable(int i, ELEMENT* e);
int ModifierTable(int i, ELEMENT e);
int EffacerTable(int i);
// Erases from `de` along the chain until `a` is reached; stops as well at -1, at an erased
// entry or at an index outside the table.
int EffacerElementsConsecutif(int de, int a);
int PurgerTable();
int DetruitTable();
int nbElementTable();
int capaciteTable();
int AjouteListe(NOEUD** tete, int reference, int point, int methode);
int DetruitListe(NOEUD* tete);
NOEUD* CopierListe(NOEUD* tete);
// Appends a copy of list b at the end of list a.
int ConcatenerListe(NOEUD** a, NOEUD** b);
int ModifierReferences(int ancien, int nouveau);

// Analysis state, set up again by every analysis.
constexpr int MAX_POLYLINES = 4000;
extern double tole;
extern int methodes;
extern int prioMethode[4];
extern double alpha1, alpha2, alpha3;
extern int positionInitiale[MAX_POLYLINES];
extern int nb_polyline;
extern int intersectionNonValide;

// Records the repair tasks of the enabled methods; sets intersectionNonValide on a crossing
// that cannot be repaired (error 348 shown).
int Analyse();
// Runs the recorded tasks by priority; 0.
int Traitement();
// The crossing search (a sweep over boxes sorted by their lower u): records a method-1 task on
// the first element of each repairable crossing. Given paires, it only lists the crossing
// pairs (first, second table index, in sweep order) and records nothing. 0, or -1 after an
// unrepairable crossing.
int intersectionOptim(std::vector<std::pair<int, int>>* paires = nullptr);

// The analysis proper on polygon lists (entree left unchanged, sortie filled with copies).
int traiterLPG2(LPG2* entree, LPG2* sortie, int cote);
int PG2pglength(PG2 pg, double* longueur);

}  // namespace sulim

// What the border continuity check measures between two borders walked side by side: the
// border lengths, the smallest and largest distance (with the four parameters of the largest:
// u, v on the first surface, u, v on the second), and the smallest and largest angles in degrees
// between the normals, the u derivatives and the v derivatives.
struct CONTINUITE {
    double longueur[2];
    double dmin, dmax, param_dmax[4];
    double amin[3], amax[3];
};
// Walks border bord[s] (signed: 1 v = 0, 2 v = 1, 3 u = 0, 4 u = 1, negative against its
// parameter) of each patch c[s] by equal arc lengths. With trace, draws the normals in plane
// plan in colours couleurs[s]. 0, or the error of a border curve (nothing measured).
int mesure_continuite_bord_surf(const CARREAU* c, const int* bord, CONTINUITE* m, int trace = 0, int plan = 0,
                                const int* couleurs = nullptr);
