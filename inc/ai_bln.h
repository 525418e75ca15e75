// The edge blend and the local face operations: writers, previews and the pieces the blend
// re-executions share (the take-over of a solid's body, an edge found again through its faces).
#pragma once

#include "kit.h"

// The reference number an entity carries in its ATTRIB_PTR, 0 when it carries none.
int a6_numero_ref(ENTITY* entite);

// Writes the edge blend element (nouveau 1 adds one into *elt, 0 rewrites *elt's record). 0, or
// 6 with *elt the no-element value when no element can be added.
int ecrit_acis_objet_blend(int nouveau, int commande, int solide, int modif, double r1, double r2, int face1,
                           int face2, int face_debut, int face_fin, int drapeaux, int trait, int couche, int couleur,
                           int plan, int type, int niveau, int groupe, int* elt);
// The two end edges of a smoothed sequence put in order (last: index of the list's last entry).
void a6_det_premier_edge(int modif, int dernier, ENTITY_LIST& aretes, EDGE** premier, EDGE** final, int* inverse);
// The sequence of the stored edge drawn, "R<radius>" written at its start and at its end.
void a6_trace_rayon_blend(int elt);

// The end of a blend monitor. When the picks were all made (reponse 0), the blend element e that
// the caller wrote from solide (err) is re-executed by exec and replaces the solid
// (ai_fin_tour_remplace); then the function is switched off. The next answer, a cancel being 0.
__attribute__((visibility("hidden"))) int a6_fin_moniteur_blend(int nofo, int reponse, int err,
                                                               int (*exec)(int, int), int solide, int e);

// The solid's body taken over for a re-execution: *corps is the body the solid held (its
// entities stay those that were read from it), the solid keeps a fresh copy. 441 when the solid
// holds no body, 442 when the kit made no copy; *corps is then null. The caller owns *corps.
__attribute__((visibility("hidden"))) int a6_prend_corps(int solide, BODY** corps);
// The edge of body whose faces carry face1 and face2, the faces at its vertices choosing when
// those two share two edges (face_debut, face_fin); lue when face1 is 0 or no such edge is found.
__attribute__((visibility("hidden"))) EDGE* a6_retrouve_arete(BODY* corps, EDGE* lue, int face1, int face2,
                                                            int face_debut, int face_fin);

// Writes the local face operation element (see ecrit_acis_objet_blend). At most 100 faces: more
// give 444 and nothing is written.
int ecrit_acis_operation_locale(int nouveau, int commande, int solide, int n, const int* faces, int arete, int mode,
                                double valeur, int elt1, int mod1, int elt2, int mod2, const double* point1, int elt3,
                                int mod3, int elt4, int mod4, const double* point2, int trait, int couche,
                                int couleur, int plan, int type, int niveau, int groupe, int* elt);
// The faces of the body that carry one of the n references, in the body's order (faces holds n
// entries, the first *trouves filled, the others null), and, when veut_arete, the first edge
// that carries arete_ref (null when none).
void a6_carac_face_edge(BODY* corps, const int* refs, int arete_ref, int n, int veut_arete, FACE** faces,
                        int* trouves, EDGE** arete);
// The stored faces and edge of a local operation drawn on the solid's body.
void a6_trace_operation_locale(int elt);

// Most faces one local operation names.
constexpr int MAX_FACES_OPERATION = 100;

struct AGT_RECHERCHE;
struct TRIPLET;
// A blend's picked edge read as the edge blend reads it: the solid, the pick's modifier and the
// numbers of the edge's two faces and of the third faces at its start and end vertices (0 when
// not found). False when the pick is no edge of a solid with exactly two faces.
__attribute__((visibility("hidden"))) bool a6_lit_arete_blend(const AGT_RECHERCHE& q, int* solide, int* modif,
                                                              int faces[4]);
// A point of a record in plan's frame: the crossing of its two elements, a point of its one
// element, or its stored coordinates. 0, -1651 when it names a second element and no first, or
// the point service's error.
__attribute__((visibility("hidden"))) int a6_point_triplet(int plan, const TRIPLET& t, double pt[3]);

// The vertex blend element written (see ecrit_acis_objet_blend); the three values go in reverse
// order to doubles 2, 1, 0, the fourth to double 3.
int ecrit_acis_objet_blend_ext(int nouveau, int commande, int solide, int index, double rayon_a, double rayon_b,
                               double rayon_c, double quatrieme, int face1, int face2, int face3, int zero,
                               int feuilles, int trait, int couche, int couleur, int plan, int type, int niveau,
                               int groupe, int* elt);

// The entity-pair blend element written; the point is stored by value.
int ecrit_acis_objet_blend_av(int nouveau, int commande, int convexite, int solide, double rayon, int premier,
                              int second, TRIPLET* point, int trait, int couche, int couleur, int plan, int type,
                              int niveau, int groupe, int* elt);
// The body's entities numbered numero1 and numero2, of the kinds genre1 and genre2 (1 the first
// such edge in the kit's order, 2 the first such face); null for a number no entity of the kind
// carries, or another kind.
void a6_recup_entites(BODY* corps, int numero1, int numero2, int genre1, int genre2, ENTITY** premier,
                      ENTITY** second);
// The two stored entities of an entity-pair blend drawn on the solid's body.
void a6_trace_blend_av(int elt);

// The blend instruction element written.
int ecrit_acis_instr_blend(int nouveau, int commande, int solide, int numero, int genre_transition, int trait,
                           int couche, int couleur, int plan, int type, int niveau, int groupe, int* elt);

// The sequence blend element written: values holds the count of the mode number's values, points
// (kind 1) as many points; the arrays stay the caller's.
int ecrit_acis_objet_blend_avseq(int nouveau, int commande, int solide, int modif, int face1, int face2,
                                 int face_debut, int face_fin, int mode, const double* valeurs,
                                 const TRIPLET* points, int courbe, int trait, int couche, int couleur, int plan,
                                 int type, int niveau, int groupe, int* elt);
// The stored edge of a sequence blend drawn alone.
void a6_trace_blend_avseq(int elt);
