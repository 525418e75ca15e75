// Interim clock of the window layer until it is built: the local date and time of the C library.
#include "ba_clc.h"

#include <ctime>

void gettimedate(int* annee, int* mois, int* jour, int* heure, int* minute, int* seconde,
                 int* centiemes)
{
    timespec maintenant{};
    clock_gettime(CLOCK_REALTIME, &maintenant);
    const time_t secondes = maintenant.tv_sec;
    tm local{};
    localtime_r(&secondes, &local);
    *annee = local.tm_year + 1900;
    *mois = local.tm_mon + 1;
    *jour = local.tm_mday;
    *heure = local.tm_hour;
    *minute = local.tm_min;
    *seconde = local.tm_sec;
    *centiemes = static_cast<int>(maintenant.tv_nsec / 10000000L);
}
