// String, expression and text-file helpers of the modeller under the interface's names.
#include "agc.h"
#include "ba_clc.h"
#include "ba_str.h"
#include "bd_unx.h"

// Gives the string, expression, command-line and text-file helpers their ags_ names. Each function
// except ags_exp_num_chaine passes its arguments straight to the helper and returns what it
// returns, so the rules on buffers and files are those of the helper.
int ags_str_ftoa(char* dst, double x, int largeur, int decimales) { return str_ftoa(dst, x, largeur, decimales); }
int ags_str_atof(char* texte, double* valeur) { return str_atof(texte, valeur); }
int ags_str_blanc(char* texte, int n) { return str_blanc(texte, n); }
int ags_str_trim(char* dst, const char* src) { return str_trim(dst, src); }
int ags_int_in(int n, const char* liste) { return int_in(n, liste); }
int ags_str_upr(char* texte) { return str_upr(texte); }
int ags_str_pos(const char* motif, const char* texte, int debut) { return str_pos(motif, texte, debut); }

int ags_extract_argv(int argc, char** argv, const char* option, char* valeur)
{
    return extract_argv(argc, argv, option, valeur);
}

int ags_exp_num_chaine(char* expression, double* valeur)
{
    // The number goes out through valeur and the return value is the error code, so callers must
    // test it before using the number. It starts at 0, which is what comes back unless compilst
    // changes it. initcompilst runs before each evaluation.
    int erreur = 0;
    initcompilst();
    compilst(expression, valeur, &erreur);
    return erreur;
}

int ags_ftext_open(FILE** fic, const char* repertoire, const char* nom, int mode)
{
    return ftext_open(fic, repertoire, nom, mode);
}
int ags_ftext_close(FILE* fic) { return ftext_close(fic); }
int ags_ftext_ecr(FILE* fic, const char* ligne) { return ftext_ecr(fic, ligne); }
int ags_ftext_imp(FILE* fic, const char* ligne) { return ftext_imp(fic, ligne); }
int ags_ftext_lec(FILE* fic, char* ligne) { return ftext_lec(fic, ligne); }
int ags_text_open(const char* repertoire, const char* nom, int mode) { return text_open(repertoire, nom, mode); }
int ags_text_close(void) { return text_close(); }
int ags_text_ecr(const char* ligne) { return text_ecr(ligne); }
int ags_text_imp(const char* ligne) { return text_imp(ligne); }
int ags_text_lec(char* ligne) { return text_lec(ligne); }
