// Interim database switch, unsaved-change test, view names, default plotter and redraw of all
// windows, until their families are written: one database, nothing unsaved, no view name,
// nothing loaded or redrawn.
int passerelle_bdd(int) { return 0; }
int get_nom_fichier_bdd_annexe(char* nom)
{
    nom[0] = 0;
    return 0;
}
int utilite_sauvegarde(void) { return 0; }
int nom_typevue(int, char* nom)
{
    nom[0] = 0;
    return 0;
}
int LoadDefaultPlotter(void) { return 0; }
int redessine_toutes_fenetres(void) { return 0; }
