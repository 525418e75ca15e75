// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ba_interim.h"
#include "ba_dem.h"
#include "ba_etf.h"
#include "ba_sta.h"
#include "ba_maj_svc.h"
#include "ba_trc.h"
#include "gr_ent.h"
#include "zvco.h"
#include "zvsu.h"
#include "ba_cal.h"
#include "bdd.h"
#include "gr_uti.h"
#include "zvgfx.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_mon.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "zvacis.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <cmath>
#include <cstdio>

// Failure switch of the interim openers; listed in doc/interim.md with them.
int interim_echec(const char* service)
{
    const char* liste = getenv("ZV_ECHEC");
    if (!liste)
        return 0;
    const std::string l = std::string(",") + liste + ",";
    return l.find(std::string(",") + service + ",") != std::string::npos ? 1 : 0;
}


int interim_commande(const char* nom)
{
    journal_demarrage(nom);
    return 0;
}

// Interim materials, plotter lists and input-monitor services of the base library
// that the state memorisation and the state lists call; listed in doc/interim.md.
int (*script_interim_etat)(const char*, int, int, int) = nullptr;

int appel_interim_etat(const char* nom, int a, int b, int defaut)
{
    return script_interim_etat ? script_interim_etat(nom, a, b, defaut) : defaut;
}



