// Interim data-file commands until the data files and catalogues are written; listed in
// doc/interim.md.


// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int monit_fic_import_export(int, int) { return interim_commande("monit_fic_import_export"); }
int traitement_directory_huisserie(int, int) { return interim_commande("traitement_directory_huisserie"); }
int traitement_directory_accessoire(int, int) { return interim_commande("traitement_directory_accessoire"); }
int traitement_directory_fonte_vect(int, int) { return interim_commande("traitement_directory_fonte_vect"); }
int renomme_fichier_zorvancv3(int, int) { return interim_commande("renomme_fichier_zorvancv3"); }
int monit_ginters(int, int) { return interim_commande("monit_ginters"); }

