// Records of the window layer: event record, window and button descriptions, menu lines, drawing records.
#pragma once

#include <cstdint>

// ---- Event record. Every variant starts with the type and continues with 32-bit ints, so the
// k-th int of one variant shares its storage with the k-th int of every other.
struct GRX_DIGIT {
    int32_t type_evenement, nofen, nobou, no_fo, x, y, bouton, carac, etat;
};
typedef GRX_DIGIT GRX_SOURIS_BOUGE;
typedef GRX_DIGIT GRX_BOUTON_APPUI;
typedef GRX_DIGIT GRX_BOUTON_RELACHE;
typedef GRX_DIGIT GRX_CARAC_APPUI;
struct GRX_AFFICHAGE { int32_t type_evenement, nofen, x, y, largeur, hauteur; };
struct GRX_REPONSE_QUESTION { int32_t type_evenement, nofen, reponse; };
struct GRX_EXEC_FONCTION { int32_t type_evenement, nofen, nobou, no_fo, valeur; char chaine[256]; };
struct GRX_DESTRUCTION { int32_t type_evenement, nofen; };
struct GRX_BOUTON_AFFICHE { int32_t type_evenement, nofen, nobou, no_fo; };
struct GRX_CACHE { int32_t type_evenement, nofen; };
struct GRX_SORTIE { int32_t type_evenement, nofen, nobou, no_fo; };
struct GRX_DEPLACEMENT { int32_t type_evenement, nofen, x, y, largeur, hauteur; };
struct GRX_CHGT_TAILLE { int32_t type_evenement, nofen, x, y, largeur, hauteur; };
struct GRX_ICONIFICATION { int32_t type_evenement, nofen; };
struct GRX_DESICONIFICATION { int32_t type_evenement, nofen; };
struct GRX_COMMANDE_ENTREE { int32_t type_evenement, nofen; char chaine[256]; };
struct GRX_ELEMENT_CLIQUE {
    int32_t type_evenement, nofen, nobou, no_fo, double_click;
    char chaine[256];
};
struct GRX_ACTIVATION_SOURIS { int32_t type_evenement, nofen; };

union _GRX_EVENEMENT {
    int32_t type_evenement;
    GRX_DIGIT souris_bouge, bouton_appui, bouton_relache, carac_appui;
    GRX_AFFICHAGE affichage;
    GRX_REPONSE_QUESTION reponse_question;
    GRX_EXEC_FONCTION exec_fonction;
    GRX_DESTRUCTION destruction;
    GRX_BOUTON_AFFICHE bouton_affiche;
    GRX_CACHE cache;
    GRX_SORTIE sortie;
    GRX_DEPLACEMENT deplacement;
    GRX_CHGT_TAILLE chgt_taille;
    GRX_ICONIFICATION iconification;
    GRX_DESICONIFICATION desiconification;
    GRX_COMMANDE_ENTREE commande_entree;
    GRX_ELEMENT_CLIQUE element_clique;
    GRX_ACTIVATION_SOURIS activation_souris;
};

// Type codes of the event record.
enum {
    GRX_EVT_AUCUN = 0, GRX_EVT_MOUVEMENT = 1, GRX_EVT_APPUI = 2, GRX_EVT_TOUCHE = 3,
    GRX_EVT_EXPOSE = 4, GRX_EVT_REPONSE = 5, GRX_EVT_FONCTION = 6, GRX_EVT_DESTRUCTION = 7,
    GRX_EVT_BOUTON_AFFICHE = 8, GRX_EVT_CACHE = 9, GRX_EVT_SORTIE = 10, GRX_EVT_DEPLACEMENT = 11,
    GRX_EVT_ICONIFICATION = 12, GRX_EVT_DESICONIFICATION = 13, GRX_EVT_COMMANDE = 14,
    GRX_EVT_RELACHE = 15, GRX_EVT_TAILLE = 16, GRX_EVT_ELEMENT = 32, GRX_EVT_ENTREE = 48,
    GRX_EVT_SCROLL = 64, GRX_EVT_TAB = 80, GRX_EVT_BACKTAB = 96
};

// ---- Windows. Positions count y upward from the bottom of the screen or of the parent.
struct GRX_FENETRE {
    int32_t nofen;
    int32_t x, y;
    int32_t droite, haut;  // client width and height; -1 = not given
    int32_t type;          // 1 panel, 2 graphic, 3 text, 4 alphanumeric, 5 message, 7 menu
    int32_t attrib;
    char titre[80];
    char message[80];
    char icone[80];
    int32_t coul_fond, coul_trace, curseur, fen_mere;
    int32_t lar_util, hau_util;
    int32_t attache;
    int32_t tabi[4];
};

// A saved zone of a window; `image` is an X pixmap (0 = none).
struct GRX_SAUVE_ZONE {
    unsigned long image;
    int32_t lar, hau;
};

// X-side record of one slot of the window base; its address is the client data of the window's
// callbacks. `image` holds the X pixmap of a graphic window's off-screen copy.
struct STRUCTURE_FENETRE {
    int32_t nofen;  // MAXOBJETFEN marks a free record
    unsigned long* image;
    int32_t type;
    int32_t affiche;
    int32_t backingstorable;
    char attributs_fen_graph;
    char fen_opengl;
    // The window manager's close request is only reported: the application closes the window.
    char ferme_par_application;
};

// ---- Buttons.
struct GRX_BOUTON {
    int32_t nobou;
    int32_t x, y, largeur, hauteur;
    int32_t type;
    int32_t attrib;
    int32_t coul_fond, coul_trace;
    int32_t fen_mere;
    int32_t tabi[5];
    int32_t no_fo;
    char titre[80];
    char icone[80];
    char icone2[80];
    int32_t attache;
    void* ref_fen_mere;  // explicit parent widget; wins over fen_mere
};

// Record of one slot of the button base; its address is the client data of the button's callbacks.
struct STRUCTURE_BOUTON {
    int32_t nobou;
    int32_t nofen;
    int32_t no_fo;
    int32_t valeur;
    unsigned long image;  // X pixmap, 0 = none
    int32_t type;
};

// ---- Menu bar: one decoded line of a menu file.
struct LI_MENU {
    char nom_fonction[80];
    char accelerateur[40];
    int8_t mneumonic;  // -1 = none
    int32_t no_fo;
    int32_t itype;     // 1 POPUP, 2 ITEM, 0 anything else
};

// ---- Drawing. Pixel coordinates from the top left of the target, y downward.
struct GRX_ATTRIBUTS_TRACER {
    int32_t coul_fond, coul_trace;
    int32_t mode;  // 2048 exclusive-or, -1 background colour, other copy
    int32_t intensite;
    int32_t type_trait;
    int32_t epaisseur;
};

struct GRX_POINT {
    int32_t nofen, x, y, coul_trace, coul_fond, type_trait;
    GRX_ATTRIBUTS_TRACER attrib;
};
struct GRX_SEGMENT {
    int32_t nofen, x1, y1, x2, y2, coul_trace, coul_fond, type_trait;
    GRX_ATTRIBUTS_TRACER attrib;
};
struct GRX_RECTANGLE {
    int32_t nofen, x1, y1, x2, y2, coul_trace, coul_fond, type_trait;
    GRX_ATTRIBUTS_TRACER attrib;
};
struct GRX_ARC {
    int32_t nofen, x, y;
    uint32_t lar, hau;
    int32_t angle_dep, angle_arr;  // whole degrees, 0 at three o'clock, counter-clockwise
    int32_t coul_trace, coul_fond, type_trait;
    GRX_ATTRIBUTS_TRACER attrib;
};
// The layout of an X point.
struct GRX_POINT_POLY { int16_t x, y; };
struct GRX_POLY {
    int32_t nofen;
    GRX_POINT_POLY* points;  // owned by the caller
    int32_t npoints;
    int32_t coul_trace, coul_fond, type_trait;
    GRX_ATTRIBUTS_TRACER attrib;
};
typedef char CH80[80];
struct GRX_TEXTE {
    int32_t nofen, x, y;
    char chaine[256];
    CH80 fontlabel;
    double hauteurlabel, largeurlabel, cosinuslabel, sinuslabel, slantlabel;
    int32_t mirorlabel, filllabel;
    double extentslabel[256];
    int32_t coul_trace, coul_fond;
    GRX_ATTRIBUTS_TRACER attrib;
};
struct DEF_POLYGONE { GRX_POINT_POLY* pts; int32_t nbpts; };
struct DEF_CONTOURS { DEF_POLYGONE* cnt; int32_t nbcnt; };

// ---- Bitmap files: the two headers as read or written (the file holds them packed, little-endian).
struct XTBITMAPFILEHEADER {
    uint16_t bftype;
    uint32_t bfsize;
    uint16_t bfreserved1, bfreserved2;
    uint32_t bfoffbits;
};
struct XTBITMAPINFOHEADER {
    uint32_t bisize;
    int32_t biwidth, biheight;
    uint16_t biplanes, bibitcount;
    uint32_t bicompression, bisizeimage;
    int32_t bixpelspermeter, biypelspermeter;
    uint32_t biclrused, biclrimportant;
};
struct XTBITMAPINFO {
    XTBITMAPFILEHEADER fichier;
    XTBITMAPINFOHEADER info;
};

// One decoded icon of the memory table; `tab_pix` (taille_buffer bytes) belongs to the entry.
struct SICON {
    char nom_icon[80];
    int32_t lar, hau;
    unsigned char* tab_pix;
    uint32_t taille_buffer;
    SICON* suiv;
};

// ---- Information strip: its nineteen buttons, described by the caller.
struct GRX_ZONE_INFO {
    GRX_BOUTON Bou_fleche_haut, Bou_fonction, Bou_mess, Bou_saisie, Bou_aff_x, Bou_aff_y;
    GRX_BOUTON Bou_fleche_bas, Bou_plan, Bou_saisie_plan, Bou_fen, Bou_saisie_fen, Bou_couche, Bou_saisie_couche;
    GRX_BOUTON Bou_alt, Bou_saisie_alt, Bou_force, Bou_saisie_force, Bou_grille, Bou_polaire;
};

// ---- Message fields, panel items and lists: one description, defaults from grx_init_message.
struct GRX_MSG {
    int32_t clef;
    int32_t x, y;
    int32_t type;  // 1 label, 2 text field, 4 and 16 push button, 8 choice, 32 scale, 64 list
    int32_t ival;
    double rval;
    char cval[80];
    char titre[500];
    char** choix;
    char** rep;
    int32_t largeur, hauteur;
    int32_t attribut;
    int32_t couleur;
    int32_t nb_cara, nb_deci;
    int16_t prec, suiv;
    int32_t fen_mere;
    void* ref_fen_mere;  // support widget of a complex choice
    int32_t nobou, prebou;
};
