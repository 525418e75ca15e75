// Drawing and picking the faces and edges of solids: an entity moved by the current change of
// frame, its edges drawn in the graphic windows, a sequence of edges previewed, and the pick of
// a vertex, edge or face under a screen point.
#pragma once

#include "kit.h"

// Moves the entity as proj_3d moves points under the current frame; 1 when it is null or the
// kit fails, 0 otherwise.
int a6_proj_3d(void* entite);
// Every edge of the entity drawn in plane `plan`: with mode < 0 in colour, style and width;
// otherwise erased, then redrawn in the attributes of element elt.
void trace_face_acis(ENTITY* entite, int plan, int mode, int elt, int couleur, int style, int epaisseur);
// Every edge of the list drawn in those attributes.
void a6_trace_sequence_edge(ENTITY_LIST& aretes, int plan, int couleur, int style, int epaisseur);
// The pick under (x, y) of window fen among the entities of element elt's body, the user cycling
// through the candidates (question 92): *genre 0 vertex, 1 edge, 2 face, -1 nothing; *numero
// the entity's number, -1 without one. 17 without a body (outputs not written), otherwise the
// function code that left the question (0 when it ended by an answer).
int a6_select_face(int elt, int fen, double x, double y, int* genre, int* numero);
