// Cameras of the drawing: the eye (type 206) and target (207) elements placed, moved and
// rebuilt from the camera items, the camera view, and the stored cameras of list 19.
#pragma once

// The camera command's move: a camera element picked, then its new point; nofo after a move,
// else the answer that ended it.
int moniteur_deplace_camera(int nofo, int ind);
// The current camera items kept as the values the elements were drawn with.
void memo_vue_lwk(void);
// The camera elements redrawn after a change of the camera items; 0.
int maj_vue_lwk(void);
// The scene rendered from the camera into the rendering window.
void lwk_camera_affiche(void);
// The target linked to eye element oeil (a type-207 element), or MAXELT_gen.
int lwk_camera_cible_de(int oeil);

// Stored cameras: names appended to list 19; camera ind applied to the dialog and the
// elements; the dialog's camera stored under the name of string item 84; the selected camera
// removed.
void lwk_cam_maj_lst(void);
void lwk_cam_maj_sst(int ind);
int lwk_aj_camera(void);
int lwk_supp_camera(void);
