// Switch texts of vocabulary fields (a label, then items, each part ended by '-'), label cleaning
// and the text of a response.
#pragma once

int gd_nettoye_msg(char* texte);
int gd_get_domaine_bascule(char* texte, char* domaine);
// 1 with an empty item when the text has fewer items.
int gd_recup_string_bascule(char* texte, int numero, char* item);
// 0 with the item's position in *numero, 1 (number 1) when no item followed by '-' equals valeur.
int gd_recup_entier_bascule(const char* texte, const char* valeur, int* numero);
int gd_recup_intitule_bascule(char* texte);
int gd_formate_reponse(int type, int ival, double rval, const char* sval, int normelin, int normeang, int normetemp,
                       int format, int precision, int supp_zero, int nb_deci, char* texte);
