// Interim view names until the views are written: no view has a name.
int nom_typevue(int, char* nom)
{
    nom[0] = 0;
    return 0;
}
