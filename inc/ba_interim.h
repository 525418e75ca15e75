// What the interim services of the modeller share until their families are written.
#pragma once

// 1 when the system variable ZV_ECHEC (names separated by commas) names the service: its interim
// opener then fails, so that a test can reach every failure of the start-up.
int interim_echec(const char* service);

// The body of an interim command, initialiser or target: notes the name in the start-up journal
// and answers 0 (not handled, back to the menu).
int interim_commande(const char* nom);
