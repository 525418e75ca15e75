// No drawing sheet is ever filled: it uses no database.
#include "ba_svc.h"

int gd_liste_bdds_utilisees(int* nb, int*)
{
    *nb = 0;
    return 0;
}
