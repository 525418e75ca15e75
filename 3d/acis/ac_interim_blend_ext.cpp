// Interim entries of the vertex, entity-pair and sequence blends and the blend instruction, until they are written.
// Each notes its call in the start-up journal and gives 0; listed in doc/interim.md.
#include "ai_cmd.h"
#include "ba_interim.h"

int acis_objet_blend_ext(int, int) { return interim_commande("acis_objet_blend_ext"); }
int exec_acis_objet_blend_ext(int, int) { return interim_commande("exec_acis_objet_blend_ext"); }
int acis_objet_blend_av(int, int) { return interim_commande("acis_objet_blend_av"); }
int acis_objet_blend_av_modif(int, int) { return interim_commande("acis_objet_blend_av_modif"); }
int exec_acis_objet_blend_av(int, int) { return interim_commande("exec_acis_objet_blend_av"); }
int affecte_state_acis_blend_av(int) { return interim_commande("affecte_state_acis_blend_av"); }
int reinjecte_state_acis_blend_av(int) { return interim_commande("reinjecte_state_acis_blend_av"); }
int acis_instr_blend(int, int) { return interim_commande("acis_instr_blend"); }
int exec_acis_instr_blend(int, int) { return interim_commande("exec_acis_instr_blend"); }
int acis_objet_blend_avseq(int, int) { return interim_commande("acis_objet_blend_avseq"); }
int acis_objet_blend_avseq_modif(int, int) { return interim_commande("acis_objet_blend_avseq_modif"); }
int exec_acis_objet_blend_avseq(int, int) { return interim_commande("exec_acis_objet_blend_avseq"); }
int affecte_state_acis_blend_avseq(int) { return interim_commande("affecte_state_acis_blend_avseq"); }
int reinjecte_state_acis_blend_avseq(int) { return interim_commande("reinjecte_state_acis_blend_avseq"); }
