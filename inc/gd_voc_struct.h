// Vocabulary fields of the sheet: the keys they declare, their texts in the two display modes,
// the system vocabulary and the question field of a picked field.
#pragma once

int gd_cree_struct_vocab(void);
int gd_force_mode_apercu_voc(void);
int gd_force_mode_tous_voc(void);
int gd_affiche_tous_vocabulaires(void);
int gd_affecte_tous_vocabulaires(void);
// reponse holds at least 256 characters.
int gd_get_reponse_systeme(int clef, char* reponse);
int gd_verifie_vocab_reponse(int* ind_voc, int* type_voc);

// The date and time text of the system keys 201 to 203 (recup_temps_format unless replaced).
extern int (*gd_horloge_vocab)(char* texte, int format);
