// Interim service of the file commands: the framing of a window; listed in doc/interim.md.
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

int cadrage_fenetre(int fen, double* xmin, double* xmax, double* ymin, double* ymax)
{
    journal_demarrage((std::string("cadrage_fenetre ") + std::to_string(fen)).c_str());
    *xmin = *xmax = *ymin = *ymax = 0;
    return 0;
}


