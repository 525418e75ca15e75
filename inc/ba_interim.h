// What the interim services of the modeller share until their families are written.
#pragma once

// 1 when the system variable ZV_ECHEC (names separated by commas) names the service: its interim
// opener then fails, so that a test can reach every failure of the start-up.
int interim_echec(const char* service);

// The body of an interim command, initialiser or target: notes the name in the start-up journal
// and answers 0 (not handled, back to the menu).
int interim_commande(const char* nom);

// The test hook of the interim services that answer through it (doc/interim.md). nom: the
// service; a, b: its int arguments (0 when it has fewer); defaut: what it answers without a
// script. Each asks the script, when one is set; otherwise it gives its default.
extern int (*script_interim_etat)(const char* nom, int a, int b, int defaut);
int appel_interim_etat(const char* nom, int a, int b, int defaut);
