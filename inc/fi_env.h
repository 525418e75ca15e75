// The environment of the program (system kind, alphanumeric terminal, installation directory,
// language) and the page message file "MSG_ENVI.DAT".
#pragma once

extern int syst_zor;        // the window layer's system kind minus 1
extern int flag_alpha_zor;  // 1 on an alphanumeric terminal
extern int flag_in_zor;     // 12345: the installation directory comes from ZORDIR

// The first call sets syst_zor and flag_alpha_zor; later calls do nothing. 0.
int determin_environ(void);
int set_flag_in_zor(int valeur);
// repertoire and langue hold 256 bytes each; a value that does not fit gives the default
// ("/vek/.." or "Francais"). 0.
int recup_env(int* systeme, int* alpha, char* repertoire, char* langue, int* flag_in);
// Results of the message file reader (fmsg_open, fmsg_lec, fmsg_close).
int ouvre_message_gpage(void);
int find_msg_gpage(int numero, char* texte);
int ferme_message_gpage(void);

// The terminal decision on a system of kind 0: 1 when the terminal type is alphanumeric after
// the terminal table `fichier` (pairs of words: type, line name).
__attribute__((visibility("hidden"))) int terminal_alpha_zor(const char* fichier, const char* term);
