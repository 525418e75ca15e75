// The heliodon: the sun's direction from a date, a time and a place, the time texts, the solar
// arithmetic and the sun display of the heliodon panel.
#pragma once

struct prmhelio {
    double hauteur;   // height above the horizon, degrees
    double azimut;    // degrees, 0 to 360, counter-clockwise from east
    double latitude;  // degrees
    double longipoin; // longitude of the place, degrees
    double longiref;  // longitude of the reference meridian of the clock time, degrees
    short eurloc;     // local time, minutes since midnight
    short eursol;     // solar time
    short eurref;     // reference time
    short jour;
    short mois;
};

// The record of the module, for tests.
extern prmhelio helio;

// "h:mm" with a blank before a single-digit hour; minutes, or -1 for a text that is no time.
void lwk_encode_heure(char* text, int heure);
int lwk_decode_heure(const char* text);

double longitem(short heur1_ref, short heur2_loc, double longi1_ref);
short eurlocal(short heur1_ref, double longi1_ref, double longi2_loc);
short jourdelane(short* pjour, short* pmois, unsigned char autorise_depasser);
short datedelane(short nb, short* pjour, short* pmois);
double posabs(double longi, short heure);
double rad_decline(short Numero_du_jour, short equiprint, double* pdelta);
void calsol(double* sol, double lon, double lat, double dec);
short hlevcou(short* hl, short* ml, short* hc, short* mc);

// The sun direction, turned by the north angle of the drawing (x east, y north, z up).
void recup_pos_soleil(double* sol);
int lwk_heliodon(int ce_qui_change);
int lwk_heliodon_init(int nofo, int fen);
// Renders the sun display into the heliodon panel's zone.
int affiche_prim_helio(void);
