// Panel transfers of the element kinds whose libraries do not have them yet, and the codes of
// their modification commands: interim bodies in ge_interim_45d.cpp (zvgeo), co_interim_45d.cpp
// (zvco), su_interim_45d.cpp (zvsu), ac_interim_45d.cpp (zvacis), lw_interim_45d.cpp (zvlwk) and
// gd_interim_45d.cpp (zvgda). Each transfer leaves the panels and the element unchanged.
#pragma once

// zvgeo: manipulation elements, work planes, texts, hatchings, blocks, openings, symbols, stairs.
int affecte_state_manip(int ind);
int reinjecte_state_manip(int ind);
int affecte_state_plan_usinage(int ind);
int reinjecte_state_plan_usinage(int ind);
int affecte_state_plan_revol(int ind);
int reinjecte_state_plan_revol(int ind);
int affecte_state_plan_coupe(int ind);
int reinjecte_state_plan_coupe(int ind);
int affecte_state_texte(int ind);
int reinjecte_state_texte(int ind);
int affecte_state_hachure(int ind);
int reinjecte_state_hachure(int ind);
int affecte_state_escalier(int ind);
int reinjecte_state_escalier(int ind);
int affecte_state_bloc(int ind);
int reinjecte_state_bloc(int ind);
int affecte_state_bloc_4_points(int ind);
int reinjecte_state_bloc_4_points(int ind);
int affecte_state_ouverture(int ind);
int reinjecte_state_ouverture(int ind);
int affecte_state_symbole(int ind);
int reinjecte_state_symbole(int ind);
// zvco: curves.
int affecte_state_courbe(int ind);
int reinjecte_state_courbe(int ind);
int affecte_state_courbe_parallele(int ind);
int reinjecte_state_courbe_parallele(int ind);
int affecte_state_ellipse(int ind);
int reinjecte_state_ellipse(int ind);
// zvsu: surfaces.
int affecte_state_surfaces(int ind);
int reinjecte_state_surfaces(int ind);
// zvacis: solids; the modification code of a solid (0: not a solid).
int affecte_state_acis(int ind);
int reinjecte_state_acis(int ind);
int determine_nofo_acis(int ind);
// zvlwk: lamps.
int affecte_state_lampe(int ind);
int reinjecte_state_lampe(int ind);
// zvgda: vocabulary fields and sheet windows; the modification code of a field (0: none).
int gd_affecte_state_vocab(int ind);
int gd_reinjecte_state_vocab(int ind);
int gd_affecte_state_fen_gdao(int ind);
int gd_reinjecte_state_fen_gdao(int ind);
int gd_get_nofo_edit_vocab(int ind);
// zvlwk: the textures, composites and cameras of the piece are not written; 0.
int ecrit_textures(void);
