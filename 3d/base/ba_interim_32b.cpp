// Interim services of the file commands: the top and left views; listed in doc/interim.md.
#include "ba_interim_32b.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ba_dem.h"
#include "ba_interim.h"
#include "ba_interim_etat.h"
#include "ba_str.h"
#include "bd_asc.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_olg.h"

int cree_vuedessus(void)
{
    journal_demarrage("cree_vuedessus");
    return appel_interim_etat("cree_vuedessus", 0, 0, 0);
}

int cree_vuegauche(void)
{
    journal_demarrage("cree_vuegauche");
    return appel_interim_etat("cree_vuegauche", 0, 0, 0);
}
