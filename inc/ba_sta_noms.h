// Names of the state slots: BS_ for bstate, IS_ for istate, RS_ for rstate, grouped by the
// library that mostly reads and sets them. The numbers are those of the initialisation files,
// the panels and the programming interface, and never change.
#pragma once

// ---- 3d/base: start-up, windows, panels, attributes, views, plotting and the piece

// validation flag of an item window: 1 after the first button, 0 after the second
constexpr int BS_VALIDATION_FENETRE_ITEM = 0;
// elements of kinds 5, 6, 9, 19 and 66 pass the colour filter (`ETAT` field `colill`)
constexpr int BS_COLILL = 12;
// the co-ordinates of the cursor are displayed (`affichage`)
constexpr int BS_AFFICHAGE_COORDONNEES = 13;
// changed text attributes go to set 1 (text item 19), else to set 2 (item 20)
constexpr int BS_ATTRIBUTS_JEU1 = 16;
constexpr int BS_CACHE_AFFICHAGE = 20;  // display cache wanted (`cree_bdd_dra` at start-up)
constexpr int BS_STOPTRAJET = 23;  // stop on trajectory (option `acstoptrajet`)
// automatic redraw: the display-option commands redraw every window after a change
constexpr int BS_REDESSIN_AUTO = 24;
constexpr int BS_SIMOUTIL = 26;  // tool simulation (option `acsimoutil`)
// blocks with composite parts are drawn as those parts (`trace_bloc_composite`), else as their box
constexpr int BS_TRACE_COMPOSITES = 27;
constexpr int BS_ONOFFOUTIL = 29;  // tool display (option `aconoffoutil`)
constexpr int BS_SUPERPOSITION = 30;  // superposed-element check (option `acsuperposition`)
// the linear dimension measures parallel or perpendicular to a reference line (code 423, else 420)
constexpr int BS_COTE_LIN_REFERENCE = 35;
constexpr int BS_COTE_TEXTE_BIT8 = 36;  // bit 8 of the current dimension's text flags (`flag_texte`)
constexpr int BS_OUI_3D = 39;  // 3D mode (`ETAT` field `oui_3d`)
// the windows of an opened file are added to the open windows instead of replacing them
constexpr int BS_AJOUT_FENETRES = 43;
constexpr int BS_VISUANALYSE = 45;  // analysis display (option `acvisuanalyse`)
// the current dimension's arrow codes carry 50 more (an arrow code of 50 or more)
constexpr int BS_COTE_FLECHE_PLUS50 = 60;
constexpr int BS_COTE_TRAIT_BIT4 = 61;  // bit 4 of the current dimension's line flags (`flag_trait`)
constexpr int BS_COTE_TRAIT_BIT1 = 62;  // bit 1 of the current dimension's line flags (`flag_trait`)
constexpr int BS_COTE_TRAIT_BIT2 = 63;  // bit 2 of the current dimension's line flags (`flag_trait`)
constexpr int BS_COTE_TRAIT_BIT8 = 64;  // bit 8 of the current dimension's line flags (`flag_trait`)
constexpr int BS_STATUT_SIMULATION = 66;  // simulation status
// the current dimension's format (`type_cote_format`) is 2 or 3
constexpr int BS_COTE_FORMAT_2_OU_3 = 68;
// bit 16 of the current dimension's line flags (`flag_trait`)
constexpr int BS_COTE_TRAIT_BIT16 = 71;
constexpr int BS_FENETRE_GL = 86;  // the current window's switch `gl` (`maj_state_fen`)
constexpr int BS_FENETRE_GI = 87;  // the current window's switch `gi` (`maj_state_fen`)
constexpr int BS_FENETRE_DI = 88;  // the current window's switch `di` (`maj_state_fen`)
constexpr int BS_FENETRE_CL = 89;  // the current window's switch `cl` (`maj_state_fen`)
// changed text attributes are also copied into set 1 or 2 (`BS_ATTRIBUTS_JEU1`)
constexpr int BS_COPIE_ATTRIBUTS_TEXTE = 90;
// page orientation of the plotter (`orientation` of the plot choice)
constexpr int BS_ORIENTATION_TRACEUR = 99;
constexpr int BS_SANS_PAUSE = 141;  // quiet: no key is asked for between elements
constexpr int BS_BOUTON_INVERSE_FILTRES = 195;  // button: inverts the seventeen element-kind filters
constexpr int BS_COUCHES_FAMILLE_VISIBLES = 209;  // every layer of the chosen family is visible
constexpr int BS_COUCHES_FAMILLE_RECHERCHE = 210;  // every layer of the chosen family is pickable (`rec`)
// button: gives every family and layer the two family values (visible, pickable)
constexpr int BS_BOUTON_FAMILLE_A_TOUS = 211;
constexpr int BS_COUCHE_VISIBLE_FENETRE = 212;  // the chosen layer is visible in the layer window (`cv`)
constexpr int BS_COUCHE_RECHERCHE_FENETRE = 213;  // the chosen layer is pickable in the layer window (`fc`)
// button: inverts the visibility of every family and layer
constexpr int BS_BOUTON_INVERSE_VISIBILITE = 214;
constexpr int BS_PLAN_VISIBLE_FENETRE = 220;  // the chosen plane is visible in the window (`pv`)
constexpr int BS_PLAN_RECHERCHE_FENETRE = 221;  // the chosen plane is pickable in the window (`fp`)
constexpr int BS_RADIO_80_1 = 224;  // first of the three radio flags kept as 1..3 in istate[80]
constexpr int BS_RADIO_80_2 = 225;  // second of the three radio flags kept as 1..3 in istate[80]
constexpr int BS_RADIO_80_3 = 226;  // third of the three radio flags kept as 1..3 in istate[80]
// bit 0 (value 1) of the attribute mask `IS_MASQUE_ATTRIBUTS`
constexpr int BS_MASQUE_ATTRIBUTS_BIT0 = 233;
// bit 2 (value 4) of the attribute mask `IS_MASQUE_ATTRIBUTS`
constexpr int BS_MASQUE_ATTRIBUTS_BIT2 = 235;
constexpr int BS_MATERIAUX_FAMILLE_VISIBLES = 243;  // every material of the chosen family is visible
// every material of the chosen family is pickable (`rec`)
constexpr int BS_MATERIAUX_FAMILLE_RECHERCHE = 244;
constexpr int BS_CARAC_COUCHE_ACTIVE = 268;  // piece characteristics count only the active layer istate[67]
// piece characteristics count only the active material istate[74]
constexpr int BS_CARAC_MATERIAU_ACTIF = 269;
constexpr int BS_CARAC_PLAN_ACTIF = 270;  // piece characteristics count only the active plane istate[35]
// the current dimension's arrow codes carry 100 more (an arrow code of 100 or more)
constexpr int BS_COTE_FLECHE_PLUS100 = 272;
constexpr int BS_BOUTON_INIT_EPAISSEURS_TRACEUR = 298;  // button: resets the plotter's line widths
// the chosen thicknesses are plotted by line style or pen
constexpr int BS_EPAISSEUR_PAR_TRAIT = 299;
// the chosen thicknesses are plotted by width (only when the device has widths)
constexpr int BS_EPAISSEUR_PAR_LARGEUR = 300;
constexpr int BS_FILTRE_FENETRES = 308;  // the element-family flags also filter what the windows show
constexpr int BS_BOUTON_INIT_PLUMES_TRACEUR = 317;  // button: resets the plotter's pens
constexpr int BS_BOUTON_INIT_TRAITS_TRACEUR = 318;  // button: resets the plotter's line styles
// the plotter has line styles: the line-style items can be set
constexpr int BS_TRAITS_TRACEUR = 319;
constexpr int BS_TRISYM = 333;  // `ETAT` field `trisym`
constexpr int BS_PLUMES_TRACEUR = 351;  // the plotter has pens: the pen items can be set
constexpr int BS_TEXTURES_TRACEUR = 361;  // plotting uses the plotter's textures
// switches bits 1 and 2 of the current dimension's line flags together
constexpr int BS_COTE_TRAIT_BIT1_ET_2 = 363;
constexpr int BS_TRACEUR_TYP_BIT0 = 410;  // bit 0 of the plotter's type word `typ`
constexpr int BS_TRACEUR_TYP_BIT5 = 411;  // bit 5 of the plotter's type word `typ`
constexpr int BS_TRACEUR_TYP_BIT4 = 412;  // bit 4 of the plotter's type word `typ`
// button: validates the plotter definition (`valid_new_plot`), cleared once used
constexpr int BS_BOUTON_VALIDE_TRACEUR = 413;
constexpr int BS_TRACEUR_TYP_BIT1 = 415;  // bit 1 of the plotter's type word `typ`
constexpr int BS_NOUVEAU_TRACEUR = 416;  // the plotter panel defines a new plotter
constexpr int BS_MODIFIE_TRACEUR = 417;  // the plotter panel modifies the chosen plotter
// button flag of the plotter's deletion, cleared when it runs
constexpr int BS_SUPPRIME_TRACEUR = 418;
constexpr int BS_TRACEUR_DERNIER = 419;  // the plotter edited is the last of the list, not istate[206]
constexpr int BS_BOUTON_EDITE_COMBINAISON = 451;  // button: edits the selected plotter combination
// the text sstate[23] is in capitals (switching it changes its case)
constexpr int BS_MAJUSCULES_TEXTE_23 = 462;
constexpr int BS_COULEURS_PROPRES = 485;  // elements are drawn in their own colours
constexpr int BS_PIECE_MODIFIEE = 498;  // the piece has changed since it was last saved
constexpr int BS_TEXTE_REMPLI = 518;  // text filled (`text_rempli`)
// copy of the text-filled flag bstate[518] in attribute set 1
constexpr int BS_TEXTE_REMPLI_JEU1 = 519;
// copy of the text-filled flag bstate[518] in attribute set 2
constexpr int BS_TEXTE_REMPLI_JEU2 = 520;
constexpr int BS_COTE_TEXTE_BIT16 = 521;  // bit 16 of the current dimension's text flags (`flag_texte`)
// the materials are sorted alphabetically, else by number (written as "# tri")
constexpr int BS_TRI_ALPHA_MATERIAUX = 535;
// vocabulary texts get the frame length `RS_LONG_CADRE_TEXTE` (`long_cadre`)
constexpr int BS_CADRE_LONG_TEXTE = 543;
// the layers are shown in panel 4, else in the spreadsheet or the mosaic
constexpr int BS_COUCHES_PAR_PANEL = 545;
constexpr int BS_MODE_PARAMETRIQUE = 547;  // parametric mode: elements keep their histories
constexpr int BS_SAUVE_FIN_TRAVAIL = 554;  // save the piece when the work ends
constexpr int BS_COTE_TEXTE_BIT32 = 555;  // bit 32 of the current dimension's text flags (`flag_texte`)
constexpr int BS_BOUTON_VIDE_COUPE = 562;  // button: empties the section texts and values
constexpr int BS_BOUTON_ALTITUDE = 565;  // altitude button (cleared once used)
constexpr int BS_LIBRE_567 = 567;  // spare flag: no command, panel or file reads it; 0 at start
constexpr int IS_GENRE_TRAVAIL = 4;  // kind of work
constexpr int IS_NB_FENETRES = 5;  // number of windows in the window order `ordfen`
constexpr int IS_GENRE_GRILLE = 9;  // grid kind
constexpr int IS_COULEUR_OPTION_ALLUMEE = 10;  // colour in which option buttons that are on are lit
// line style of the drawing routines (4 a profile's start, 6 its end)
constexpr int IS_STYLE_TRACE = 14;
constexpr int IS_TRAJET_SUIVANT = 17;  // the next trajectory number
// digits after the point of the current dimension (`nb_car_ap`, 0 to 6)
constexpr int IS_DECIMALES_COTE = 18;
constexpr int IS_ATTACHE_TEXTE_LIGNE = 21;  // attachment mode of a text on a line (`mod_attache`)
constexpr int IS_MULTITECHNOS = 22;  // multi-technology count, at least 1
constexpr int IS_AFFICHAGE_OUTIL = 28;  // tool display mode
constexpr int IS_MODE_FENETRE_UNIQUE = 38;  // single-window mode
// held at 3 while window 17 is prepared (`cree_xyz`), given back when it is released; nothing else reads it
constexpr int IS_MODE_XYZ = 41;
constexpr int IS_DECOMPOSITION = 44;  // decomposition mode (0, 1, 2)
constexpr int IS_SANS_ECRITURE_PIECE = 48;  // when non-zero, writing a piece is skipped
constexpr int IS_ATTACHE_TEXTE_AUTRE = 49;  // attachment mode of the other texts (`mod_attache`)
constexpr int IS_OPTION_LECTURE_GEOMETRIE = 51;  // the geometry reading option
// count of the last piece files read (their names in `cstate`)
constexpr int IS_NB_PIECES_LUES = 52;
constexpr int IS_CARAC_MANIP = 53;  // manipulation characteristic (0 to 3)
constexpr int IS_POSITION_SURFACE = 54;  // surface position mode (0, 1, 2)
constexpr int IS_TANGENTE_SURFACE = 55;  // surface tangent mode (0, 1, 2)
constexpr int IS_COPIE_21_JEU1 = 57;  // copy of text integer istate[21] in attribute set 1
constexpr int IS_COPIE_21_JEU2 = 58;  // copy of text integer istate[21] in attribute set 2
constexpr int IS_PROFIL = 63;  // active profile (`ETAT` field `profil`)
constexpr int IS_FLECHE2_COTE = 64;  // arrow type of the dimension's second end (`typfleche2`)
constexpr int IS_FLECHE1_COTE = 65;  // arrow type of the dimension's first end (`typfleche1`)
// kind of notation of the dimensions: 2 the one of `IS_NOTATION_COTE`, 3 gives 10, 4 gives 16, else 0
constexpr int IS_GENRE_NOTATION_COTE = 66;
// notation of the dimensions when `IS_GENRE_NOTATION_COTE` is 2 (1 to 9 but 4; else 4)
constexpr int IS_NOTATION_COTE = 68;
constexpr int IS_CADRE_COTE = 69;  // frame type of the dimension text (`typcadre` + 1)
constexpr int IS_COPIE_267_JEU1 = 70;  // copy of text integer istate[267] in attribute set 1
constexpr int IS_COPIE_267_JEU2 = 71;  // copy of text integer istate[267] in attribute set 2
// standard of the dimensions: 2 to 5 give `norme` 12 to 15, else 11
constexpr int IS_NORME_COTE = 72;
// angle of the dimension's text: 2 angle 0, 3 vertical, 4 `RS_ANGLE_TEXTE_COTE`, else along the line
constexpr int IS_MODE_ANGLE_TEXTE_COTE = 73;
constexpr int IS_JUSTIFICATION_TEXTE = 88;  // justification of texts (`justif`)
// kind of linear dimension: 2 inclined, 3 horizontal, 4 vertical (`type_cote_specif` 0, 1, 2; 1 gives -1)
constexpr int IS_GENRE_COTE_LINEAIRE = 89;
constexpr int IS_COUCHE_CHOISIE = 90;  // the selected layer, from 1; 0 when none
// dimension to a reference line: 1 gives `type_cote_specif` 4, else 3; 2..5 give `type_cote_saisie` 1..4
constexpr int IS_CAS_COTE_REFERENCE = 91;
// diameter or fillet dimension: 2 gives `type_cote_specif` 0 (diameter prefix), else 1 (radius prefix)
constexpr int IS_DIAMETRE_OU_RAYON_COTE = 92;
// format of the angular dimension: 2 gives `type_cote_format` 1, else 0
constexpr int IS_FORMAT_COTE_ANGULAIRE = 93;
// kind of angular dimension: 2 gives `type_cote_specif` 1, else 0
constexpr int IS_GENRE_COTE_ANGULAIRE = 94;
// justification of the current dimension's text (`justif` 1 to 7 plus 1; 0 or 1: none)
constexpr int IS_JUSTIFICATION_COTE = 98;
// format of the linear dimension plus 1 (`type_cote_format` 0 to 2)
constexpr int IS_FORMAT_COTE_LINEAIRE = 99;
// spare integer: no command or panel reads it; 1 at start, kept in the initialisation files as every slot
constexpr int IS_LIBRE_100 = 100;
constexpr int IS_BA_FENETRE = 102;  // `ba` of the current window + 1
constexpr int IS_DISPOSITION_VUES = 107;  // layout of the standard views of a new piece (0 none)
// kind of axial dimension: 2 gives `type_cote_specif` 1 (radius prefix), else 0
constexpr int IS_GENRE_COTE_AXIALE = 108;
// format of the axial dimension plus 1 (`type_cote_format` 0 to 3)
constexpr int IS_FORMAT_COTE_AXIALE = 109;
// material chosen in the material panel; its family is (value - 1) / 32
constexpr int IS_MATERIAU_CHOISI = 111;
constexpr int IS_COULEUR_MATERIAU = 112;  // colour of the chosen material
// choice of the kind of work: 1 to 5 give `IS_GENRE_TRAVAIL` 1, 2, 6, 7, 3
constexpr int IS_CHOIX_TRAVAIL = 140;
// the catalogue validates only with files selected in its list; a typed name it lacks gets " ??"
constexpr int IS_CATALOGUE_SELECTION_EXIGEE = 142;
constexpr int IS_TRAIT_MATERIAU = 145;  // line style of the chosen material
constexpr int IS_FENETRE_ACTIVE = 159;  // the active window
// attribute mask: bit 0 line style, 1 colour, 2 group, 3 layer, 4 material; 0 writes all five
constexpr int IS_MASQUE_ATTRIBUTS = 160;
// first of the piece characteristics counts istate[161] to istate[178]
constexpr int IS_CARAC_PREMIER_COMPTE = 161;
constexpr int IS_CARAC_ELEMENTS_PLAN = 176;  // piece characteristics: count of plane elements
constexpr int IS_VUE_CHOISIE = 181;  // the view chosen in the view list
constexpr int IS_UNITE_DEMANDEE = 182;  // unit chosen for the piece, copied into istate[183] when applied
constexpr int IS_UNITE_PIECE = 183;  // unit of the piece (with the unit coefficient rstate[10])
constexpr int IS_FORMAT_TRACEUR = 205;  // format chosen for the plotter
constexpr int IS_TRACEUR_CHOISI = 206;  // plotter chosen in the plotter list
constexpr int IS_PORT_TRACEUR = 207;  // port of the plotter: a file, a serial or a network port
// flow control of a plotter on a serial port (3: none)
constexpr int IS_CONTROLE_FLUX_TRACEUR = 212;
constexpr int IS_TRAIT_TRACEUR = 213;  // plotter line style of the chosen texture + 1
constexpr int IS_PLUME_TRACEUR = 214;  // plotter pen of the chosen texture
constexpr int IS_TRAIT_EQUI_COULEUR = 219;  // plotter line style given to the chosen colours
constexpr int IS_PLUME_EQUI_COULEUR = 220;  // plotter pen given to the chosen colours
constexpr int IS_TRAIT_EQUI_EPAISSEUR = 221;  // plotter line style given to the chosen thicknesses
constexpr int IS_PLUME_EQUI_EPAISSEUR = 222;  // plotter pen given to the chosen thicknesses
constexpr int IS_PLUMES_TRACEUR = 253;  // pen count of the chosen plotter (`nbpen`)
constexpr int IS_LANGAGE_TRACEUR = 254;  // language of the plotter, 1 to 4 in the table of languages
constexpr int IS_FORMATS_TRACEUR = 255;  // format count of the chosen plotter (`nbformat`)
// x of the second corner of the plotter format's area (with 256, 258 and 259)
constexpr int IS_AIRE_FORMAT_X2 = 257;
constexpr int IS_COULEURS_PERIPHERIQUE = 260;  // colour count of the output device
// raster language of the plotter: 1 none, 2 or 3 one of the two raster languages
constexpr int IS_LANGAGE_RASTER_TRACEUR = 261;
constexpr int IS_CADRE_TEXTE = 267;  // frame kind of texts plus 1 (`typ_cadre`)
constexpr int IS_RASTRES_TRACEUR = 285;  // rasters of the chosen plotter (`rastres`)
// creation command started by integer item 26: 1 point, 2 segment, 3 curve
constexpr int IS_COMMANDE_CREATION = 292;
// opening mode of the plotter output given to `plt_open` (1 to 100)
constexpr int IS_OUVERTURE_TRACEUR = 293;
constexpr int IS_ELEMENT_MEMO_8 = 304;  // element number remembered by commands (`MAXELT_gen`: none)
// kind of profile dimension: 2 gives `type_cote_specif` 1, else 0
constexpr int IS_GENRE_COTE_PROFIL = 314;
// 2 when the profile dimension's justification is 4, else 1
constexpr int IS_JUSTIFICATION_COTE_PROFIL = 315;
constexpr int IS_MATERIAU_PANEL = 322;  // material shown in the material panel
// last integer of the extension blocks (from istate[353]; cleared at start-up)
constexpr int IS_EXTENSION_DERNIER = 425;
constexpr int RS_PAS_GRILLE_2 = 3;  // grid step; for a polar grid the angular step in degrees
constexpr int RS_TOLERANCE = 4;  // tolerance of the piece
constexpr int RS_ZONE_XMIN = 5;  // work area, first x bound (`initialise_zooms`)
constexpr int RS_ZONE_XMAX = 6;  // work area, second x bound (`initialise_zooms`)
constexpr int RS_ZONE_YMIN = 7;  // work area, first y bound (`initialise_zooms`)
constexpr int RS_ZONE_YMAX = 8;  // work area, second y bound (`initialise_zooms`)
constexpr int RS_COEF_UNITE = 9;  // unit coefficient of the piece
constexpr int RS_COEF_DIMENSION = 10;  // dimension coefficient of the piece
constexpr int RS_HAUTEUR_TEXTE_COTE = 11;  // text height of new dimensions
constexpr int RS_ANGLE_TEXTE_COTE = 13;  // text angle of new dimensions, in degrees
constexpr int RS_VISUDEP = 14;  // value of the option `acvisudep`
// shift of the dimension's text off its line (`dy` beyond half the text height `hautc`)
constexpr int RS_DECALAGE_TEXTE_COTE = 15;
// slant of the current dimension's text, in degrees (`inclint`)
constexpr int RS_INCLINAISON_COTE = 20;
constexpr int RS_COPIE_38_JEU1 = 24;  // copy of text real rstate[38] in attribute set 1
constexpr int RS_COPIE_39_JEU1 = 25;  // copy of text real rstate[39] in attribute set 1
constexpr int RS_COPIE_194_JEU1 = 26;  // copy of text real rstate[194] in attribute set 1
constexpr int RS_COPIE_38_JEU2 = 27;  // copy of text real rstate[38] in attribute set 2
constexpr int RS_COPIE_39_JEU2 = 28;  // copy of text real rstate[39] in attribute set 2
constexpr int RS_COPIE_194_JEU2 = 29;  // copy of text real rstate[194] in attribute set 2
constexpr int RS_TAILLE_FLECHE_COTE = 33;  // arrow size of the current dimension (`tailfleche`)
constexpr int RS_COPIE_195_JEU1 = 34;  // copy of the text slant rstate[195] in attribute set 1
constexpr int RS_COPIE_195_JEU2 = 35;  // copy of the text slant rstate[195] in attribute set 2
constexpr int RS_DECALAGE_OBSTACLE_XY = 36;  // obstacle offset in x and y
constexpr int RS_DECALAGE_OBSTACLE_Z = 37;  // obstacle offset in z
constexpr int RS_HAUTEUR_CAR_TEXTE = 38;  // character height of texts (`hautc`)
constexpr int RS_RAPPORT_CAR_TEXTE = 39;  // character width ratio of texts (`ratiot`)
constexpr int RS_ALTITUDE_COPIE = 58;  // copy of the current altitude shown in a second panel item
constexpr int RS_COTE_TL1 = 73;  // dimension value `tl1`
constexpr int RS_COTE_TL2 = 74;  // dimension value `tl2`
// attachment offset of the current dimension (`offset_attache`)
constexpr int RS_DECALAGE_ATTACHE_COTE = 98;
// dimension-line offset of the current dimension (`offset_ligne_cote`)
constexpr int RS_DECALAGE_LIGNE_COTE = 99;
// set-back offset of the current dimension (`offset_retrait`)
constexpr int RS_DECALAGE_RETRAIT_COTE = 100;
constexpr int RS_EPAISSEUR_MATERIAU = 110;  // thickness of the chosen material, in the piece's unit
constexpr int RS_HAUTEUR_MATERIAU = 111;  // height of the chosen material, in the piece's unit
constexpr int RS_LONGUEUR_MATERIAU = 112;  // length of the chosen material, in the piece's unit
constexpr int RS_AL_FENETRE = 123;  // `al` of the current window
// first of the reals of the 8-point bounding box (`determine_boite_8points_englobante`)
constexpr int RS_BOITE_ENGLOBANTE = 159;
constexpr int RS_TEXTE_REEL_194 = 194;  // text real copied into rstate[26] or rstate[29] by attribute set
constexpr int RS_INCLINAISON_TEXTE = 195;  // text slant, -70 to 70
constexpr int RS_CONSTANTE_CROIX = 226;  // the cross constant of the input layer
// plotter line width for screen thickness code 0 (codes 0 to 4 in 245 to 249)
constexpr int RS_EPAISSEUR_TRACEUR_0 = 245;
// plotted thickness equivalent to the chosen screen thickness (`tab_equi_epais`)
constexpr int RS_EPAISSEUR_EQUIVALENTE = 256;
// plotter line width for screen thickness code 7 (codes 5 to 7 in 257 to 259)
constexpr int RS_EPAISSEUR_TRACEUR_7 = 259;
constexpr int RS_PAS_TRACEUR = 260;  // step of the chosen plotter (`pas`)
constexpr int RS_INTERLIGNE = 275;  // line spacing of texts (`interligne`)
constexpr int RS_HAUTEUR_ETIQUETTE = 277;  // label height
constexpr int RS_RAPPORT_ETIQUETTE = 278;  // character ratio of labels
constexpr int RS_EPSUV = 293;  // parametric tolerance `epsuv` (above `tolmC`, below 0.5)
constexpr int RS_POINTS_PLAN_X2 = 301;  // x of the plane's second point
constexpr int RS_POINTS_PLAN_Y2 = 302;  // y of the plane's second point
// width of the chosen composite material, in the current unit
constexpr int RS_LARGEUR_COMPOSITE = 318;
constexpr int RS_LONG_CADRE_TEXTE = 319;  // frame length of a vocabulary text (`long_cadre`)
// last real of the extension blocks (from rstate[339]; cleared at start-up)
constexpr int RS_EXTENSION_DERNIER = 421;

// ---- 3d/geo: the geometry commands (points, segments, arcs, blocks, dimensions, texts)

constexpr int BS_HORAIRE = 2;  // arcs turn clockwise (`achoraire`)
constexpr int BS_ILLIMITE = 3;  // unlimited elements (option command `acillimite`)
// a command's function key goes back to colour 10 or 11 at its end, else 15
constexpr int BS_COULEUR_FIN_FONCTION = 4;
constexpr int BS_SUITE = 11;  // option of the command `acsuite`
constexpr int BS_ATTACHE = 15;  // attachment (option `acattache`)
constexpr int BS_TRACE_PLAN = 17;  // the plane commands draw the plane they make (`trace_plan`)
// the symbol starts at the picked point (adds 100 to its history's mode)
constexpr int BS_SYMBOLE_AU_POINT = 31;
constexpr int BS_SUPPRO = 32;  // `acsuppro` option
constexpr int BS_LMIRE = 37;  // `aclmire` option
constexpr int BS_ALTITUDE = 40;  // altitude option (`acaltitude`)
// dimension texts marked neutral (`tab_bit[5]`) are drawn in the neutral colour; passed on to `plelt_3d`
constexpr int BS_COTE_COULEUR_NEUTRE = 51;
// diameter mode of the revolution view: a typed vertical value is a diameter and is halved
constexpr int BS_MODE_DIAMETRE = 52;
// dimension texts are drawn whatever their size on the screen; passed on to `plelt_3d`
constexpr int BS_COTE_TEXTE_FORCE = 53;
constexpr int BS_POLES = 54;  // draw the pole nets of curves and surfaces (toggle `acpoles`)
constexpr int BS_SERIEPARALLEL = 55;  // series or parallel (option `acserieparallel`)
constexpr int BS_COTE_TEXTE_BIT4 = 58;  // bit 4 of the current dimension's text flags (`flag_texte`)
// the diameter or fillet dimension is of the fillet-radius variant (code 426, else 425)
constexpr int BS_COTE_RAYON_CONGE = 67;
constexpr int BS_MODHIS = 69;  // history modification (option `acmodhis`)
// both ends of the block take `RS_LARGEUR_BLOC_UNIQUE` (the justification gets 1000 more)
constexpr int BS_LARGEUR_BLOC_UNIQUE = 72;
constexpr int BS_JOINT_AUTO_BLOC = 73;  // automatic join with the referenced blocks
constexpr int BS_ABSOLU_SEGMENT = 74;  // the segment command's co-ordinates are absolute (`absolu`)
// origin kind of the ordinate dimension is 2, else 1 (`type_origine`)
constexpr int BS_TYPE_ORIGINE_COTE = 77;
// the segment command makes bounded segments (type 2), else unbounded lines (type 5)
constexpr int BS_SEGMENT_BORNE = 96;
constexpr int BS_DECALAGE_ORIGINE_GRILLE = 97;  // the grid origin offset (rstate[30], rstate[31]) is in use
// in the other altitude modes a profile's `alta` is the current altitude
constexpr int BS_ALTA_ALTITUDE_COURANTE = 112;
constexpr int BS_RACCORD_PROFIL_PARALLELE = 123;  // join flag of the parallel profile (`raccord`)
constexpr int BS_RAYON_CONGE_PANEL = 126;  // the fillet radius is taken from the panel without asking
// circle: the radius is given (`RS_RAYON`): the centre alone ends the dialogue
constexpr int BS_RAYON_CERCLE_DONNE = 127;
constexpr int BS_RAYON_ARC_DONNE = 128;  // the arc's radius is given (`RS_RAYON_ARC`), else asked
// the radius `RS_RAYON_ARC_CENTRE` of the arc is imposed (units digit 4 of its code)
constexpr int BS_RAYON_ARC_IMPOSE = 136;
// the angle `RS_ANGLE_ARC` of the arc is imposed (tens digit 4 of its code)
constexpr int BS_ANGLE_ARC_IMPOSE = 137;
// the first side `RS_LONGUEUR1_RECTANGLE` is imposed (units digit 4 of the code)
constexpr int BS_LONGUEUR1_RECT_IMPOSEE = 138;
// the second side `RS_LONGUEUR2_RECTANGLE` is imposed (tens digit 4 of the code)
constexpr int BS_LONGUEUR2_RECT_IMPOSEE = 139;
constexpr int BS_RECT_DECOMPOSE = 140;  // a new rectangle or polygon is split into its sides
// altitude type of blocks and staircases (`type_altitude`): set forces the altitude rstate[2]
constexpr int BS_TYPE_ALTITUDE = 185;
// the block starts at the picked point (adds 100 to its history's mode)
constexpr int BS_BLOC_AU_POINT = 189;
// bit 0 of the option word of a file point (`encode_modalt`)
constexpr int BS_OPTION_POINT_FICHIER = 190;
// set for the duration of an instantaneous rotation of the piece
constexpr int BS_ROTATION_INSTANTANEE = 193;
// radio of the opening's reference side `IS_MODF_OUVERTURE`: side 1
constexpr int BS_MODF_OUVERTURE_1 = 227;
// radio of the opening's reference side `IS_MODF_OUVERTURE`: side 2
constexpr int BS_MODF_OUVERTURE_2 = 228;
// radio of the opening's reference side `IS_MODF_OUVERTURE`: side 3
constexpr int BS_MODF_OUVERTURE_3 = 229;
// radio of the opening's pilot dimension `IS_JUSTIFICATION_OUVERTURE`: dimension 1
constexpr int BS_JUSTIF_OUVERTURE_1 = 230;
// radio of the opening's pilot dimension `IS_JUSTIFICATION_OUVERTURE`: dimension 2
constexpr int BS_JUSTIF_OUVERTURE_2 = 231;
// radio of the opening's pilot dimension `IS_JUSTIFICATION_OUVERTURE`: dimension 3
constexpr int BS_JUSTIF_OUVERTURE_3 = 232;
// staircase button: appends a quarter turn right to the flights (cleared once used)
constexpr int BS_BOUTON_QUART_TOURNANT_DROIT = 274;
// the outer diameter of the stair follows the inner one and the step length
constexpr int BS_ESC_DIAMETRES_LIES = 279;
// button: destroys the staircase's table of elements
constexpr int BS_BOUTON_VIDE_ELEMENTS_ESCALIER = 280;
constexpr int BS_ESC_LARGVOLEE = 281;  // flight width flag (`largvolee`)
constexpr int BS_ESC_DIAMEXT = 286;  // outer diameter flag: the diameter is imposed (`diamext`)
constexpr int BS_ESC_NBTOUR = 287;  // number of turns flag (`nbtour`)
constexpr int BS_ESC_CONTREMARCHE = 289;  // riser boards: the riser board thickness rstate[181] is used
constexpr int BS_ESC_LIMON_BIT1 = 290;  // bit 1 of the stringer word `limon`
constexpr int BS_ESC_LIMON_BIT0 = 291;  // bit 0 of the stringer word `limon`
constexpr int BS_ESC_MAINC_BIT1 = 292;  // bit 1 of the handrail word `mainc`
constexpr int BS_ESC_MAINC_BIT0 = 293;  // bit 0 of the handrail word `mainc`
constexpr int BS_ESC_HAUTEURSOL = 294;  // floor-to-floor height flag (`hauteursol`)
constexpr int BS_ESC_NBM_COMPO = 295;  // step count flag of a composed staircase (`nbm_compo`)
constexpr int BS_ESC_HAUTEURM = 296;  // step height flag (`hauteurm`)
constexpr int BS_ESC_LARGEUR = 297;  // tread width flag of a staircase (`largeur`)
constexpr int BS_ESC_SENS_INVERSE = 302;  // the staircase's direction `sens` is the negation of this flag
// step count flag of a spiral or helical staircase (`nbm_spirhelic`)
constexpr int BS_ESC_NBM_SPIRHELIC = 303;
// the copies of a manipulation take the current attributes
constexpr int BS_ATTRIBUTS_COURANTS_MANIP = 315;
constexpr int BS_JUSTIF_SYMBOLE_1 = 334;  // symbol pilot: the symbol's justification mode is 1
constexpr int BS_JUSTIF_SYMBOLE_2 = 335;  // symbol pilot: the symbol's justification mode is 2
// symbol pilot: the symbol's justification mode is neither 1 nor 2
constexpr int BS_JUSTIF_SYMBOLE_AUTRE = 336;
// the copies of an array keep the selection's orientation
constexpr int BS_RESEAU_GARDE_ORIENTATION = 359;
constexpr int BS_ANGLE_RECT_IMPOSE = 362;  // the rectangle's angle is imposed (`RS_ANGLE_RECTANGLE`)
// the block deformation takes the typed distance `RS_DISTANCE_DEFORMATION`
constexpr int BS_DEFORMATION_DISTANCE_TAPEE = 364;
constexpr int BS_FENETRE_LISTE_OUVERTE = 380;  // the list window is open
// the multiple-line command is running (`droitemultigeom`)
constexpr int BS_DROITES_MULTIPLES = 392;
// the elements that follow an edited element are re-executed after the edit (default 1)
constexpr int BS_REEXEC_APRES_EDITION = 426;
// the chamfer takes the typed values `RS_CHANFREIN_VALEUR1` and `RS_CHANFREIN_VALEUR2`
constexpr int BS_CHANFREIN_PAR_VALEURS = 450;
constexpr int BS_CONTOUR_COTE = 480;  // contour flag of the ordinate dimension (`flag_contour`)
constexpr int BS_EPAISSEUR_STYLE = 484;  // line widths are taken from the line style (style / 100)
// button: closes the staircase's materials panel
constexpr int BS_BOUTON_FERME_MATERIAUX_ESCALIER = 490;
// bit 1 of the machining plane's kind given to `ecrit_plan_usinage`
constexpr int BS_PLAN_USINAGE_BIT1 = 492;
// bit 2 of the machining plane's kind given to `ecrit_plan_usinage`
constexpr int BS_PLAN_USINAGE_BIT2 = 493;
constexpr int BS_ESC_TYPE_CREATION = 499;  // creation type of a staircase (`type_creation`)
constexpr int BS_ESC_JUSTIFICATION = 500;  // justification of a staircase (`justification`)
// placing kind of the ordinate dimension is 2, else 1 (`type_pose`)
constexpr int BS_POSE_COTE = 507;
constexpr int BS_DECOMPOSE_BLOC_TEXTE = 516;  // a text block is decomposed into simple texts after it is made
constexpr int BS_SENS_DEVELOPPEMENT = 523;  // development sense of a developed plane
constexpr int BS_TEXTE_23_CHANGE = 529;  // set when text item 23 is stored
constexpr int BS_RHUIS_BLOC = 536;  // the block's flag `icps_rhuis` (`ecrit_blocgeom`)
// the element cut is removed once its pieces are made
constexpr int BS_SUPPRIME_ELEMENT_LIMITE = 537;
// symbols are drawn also where the drawing tests them (`teste_symbole`)
constexpr int BS_TRACE_SYMBOLES = 539;
// profile on profile by a count (`IS_PAS_PROFIL_SUR_PROFIL`, case + 10), else by a length step
constexpr int BS_PROFIL_SUR_PROFIL_NOMBRE = 541;
// the simple text is of kind 27 (a drawing sheet's vocabulary text), else 26
constexpr int BS_TEXTE_VOCAB = 542;
// deleting with a selection made for another command asks a new one, else deletes it at once
constexpr int BS_NOUVELLE_SELECTION_SUPPRESSION = 544;
// the transfer to another work plane makes copies (`copies`)
constexpr int BS_COPIES_TRANSFERT = 556;
// point-to-point input is relative (`relatif` of `cree_point_a_point`)
constexpr int BS_POINT_A_POINT_RELATIF = 566;
constexpr int IS_TRAIT = 0;  // line style given to new elements
constexpr int IS_MODE_TRACE = 1;  // drawing mode; negative draws in erase mode
constexpr int IS_COULEUR = 2;  // colour given to new elements (`ETAT` field `couleur`)
// element remembered for the continuation option (`MAXELT_gen` of the current piece: none)
constexpr int IS_ELEMENT_SUITE = 11;
// justification mode of the symbol (pilot flags bstate[334..336])
constexpr int IS_JUSTIFICATION_SYMBOLE = 13;
constexpr int IS_COULEUR_FONCTION = 23;  // colour in which the running function is lit (`allumefctm`)
// number of offset copies the segment command makes (up to 4)
constexpr int IS_NB_DECALAGES_SEGMENT = 25;
constexpr int IS_ENTREE_SPLINE = 26;  // spline input mode (1, 2, 3)
constexpr int IS_PLAN_REFERENCE = 27;  // plane number of a plane's first reference element
constexpr int IS_PLAN_ACTIF = 35;  // active work plane
constexpr int IS_GROUPE = 56;  // group given to new elements
constexpr int IS_COUCHE = 67;  // active layer (`ETAT` field `couche`)
constexpr int IS_MATERIAU = 74;  // active material (`ETAT` field `niveau`)
constexpr int IS_ATTR_COULEUR = 75;  // pending colour (`init_attribut_tracer`)
constexpr int IS_ATTR_INTENSITE = 78;  // pending intensity
// the modifier with which continued digitising takes a point of the last element istate[11]
constexpr int IS_MODIF_SUITE = 79;
constexpr int IS_CHOIX_224_226 = 80;  // one choice among the three flags 224 to 226, kept as 1..3
constexpr int IS_GENRE_OUVERTURE = 81;  // kind of the opening (the hundreds of its `just`)
// block input mode of the dialogues and pickers: 1 block, 2 symbol, 0 none
constexpr int IS_MODE_SAISIE_BLOC = 84;
constexpr int IS_NB_REPETITIONS = 95;  // number of repetitions of the manipulation (`gd_repet`)
// justification of the opening, 1 to 3 (the units of its `just`)
constexpr int IS_JUSTIFICATION_OUVERTURE = 97;
// units of the numbers the panels show (`unites` of `clc_convert_to_string`)
constexpr int IS_UNITES_NOMBRES = 132;
constexpr int IS_COTE_PROFIL_PARALLELE = 133;  // side of the parallel profile (`cote`)
constexpr int IS_DECOUPE_PROFIL_PARALLELE = 134;  // cutting of the parallel profile (`decoupe`)
// block deformation mode (1 move, 2 push a face, 3 push an edge across its face, ...)
constexpr int IS_MODE_DEFORMATION = 136;
constexpr int IS_GENRE_POINTS_FICHIER = 141;  // kind of the point-file command: `typdef` - 1099
// placing mode of the opening plus 1 (`decode_modf_ouverture`)
constexpr int IS_MODF_OUVERTURE = 149;
// decimals of the numbers the panels show (`decimales` of `clc_convert_to_string`)
constexpr int IS_DECIMALES_NOMBRES = 180;
constexpr int IS_COTE_MOD0 = 190;  // dimension modifier `mod0`
constexpr int IS_COTE_MOD1 = 191;  // dimension modifier `mod1`
// opening of the dimension (`flag_ouverture`: 2 gives 1, 3 gives 2, else 0)
constexpr int IS_OUVERTURE_COTE = 192;
constexpr int IS_ESC_NBMARCHES_COMPO = 194;  // step count of a composed staircase (`nbmarches_compo`)
constexpr int IS_GENRE_MANIPULATION = 202;  // kind of manipulation (`genre`)
// array mode: 1 fill the frame, 2 numbers of copies per axis, 3 steps per axis
constexpr int IS_MODE_RESEAU = 216;
// staircase component whose material is set: 1 `compositem`, 2 `compositecm`, 3 `compositel`
constexpr int IS_COMPOSANT_ESCALIER = 228;
constexpr int IS_NB_REPETITIONS_BLOC = 229;  // number of copies of a block along its wall
// number of rows of the copies of a block (bounded by the height)
constexpr int IS_NB_RANGS_REPETITION = 230;
constexpr int IS_MODE_CHANFREIN = 231;  // mode of the chamfer (1 to 3)
// kind of the rectangle command: 1 for the codes 3400 to 3699, 2 for the others
constexpr int IS_GENRE_RECTANGLE = 232;
// step count of a spiral or helical staircase (`nbmarches_spirhelic`)
constexpr int IS_ESC_NBMARCHES_SPIRHELIC = 240;
constexpr int IS_TYPE_INFO_GEOM = 265;  // kind of an element's information (`type` of `INFO_GEOM`)
// number of elements found with the information searched (values summed in `RS_SOMME_MESURES`)
constexpr int IS_NB_INFOS_TROUVEES = 266;
constexpr int IS_CADRE_OUVERTURE = 277;  // frame of the opening plus 1 (`cadre`)
constexpr int IS_INDICE_SYMBOLE = 278;  // the symbol's index in its list, counted from 1
constexpr int IS_CAS_PROFIL_SUR_PROFIL = 284;  // case of the profile-on-profile move plus 1 (`cas`)
// convention digit of a plane's definition type (3 shown as 1, 4 as 3)
constexpr int IS_CONVENTION_PLAN = 295;
constexpr int IS_CHOIX_CONSTRUCTION_PLAN = 296;  // construction choice of an edited plane
constexpr int IS_ELEMENT_MEMO_1 = 297;  // element number remembered by commands (`MAXELT_gen`: none)
constexpr int IS_ELEMENT_MEMO_2 = 298;  // element number remembered by commands (`MAXELT_gen`: none)
constexpr int IS_ELEMENT_MEMO_3 = 299;  // element number remembered by commands (`MAXELT_gen`: none)
// type of the element loaded into the panel (5 shown as 4, 6 as 5)
constexpr int IS_TYPE_ELEMENT_CHARGE = 306;
// unit multiplier choice for the opening sizes
constexpr int IS_MULTIPLICATEUR_UNITE_OUVERTURE = 326;
constexpr int IS_PAS_PROFIL_SUR_PROFIL = 328;  // integer step of the profile-on-profile move (`pas`)
constexpr int RS_ALTITUDE = 2;  // current altitude (`choix_altitude`), the height of the grid
constexpr int RS_RAPPORT_TEXTE_COTE = 12;  // text ratio of new dimensions
constexpr int RS_ORIGINE_GRILLE_X = 30;  // grid origin offset, x
constexpr int RS_ORIGINE_GRILLE_Y = 31;  // grid origin offset, y
constexpr int RS_TOLERANCE_COTE = 40;  // tolerance of the ordinate dimension (`tolercot`)
constexpr int RS_RAYON = 44;  // radius of circles and arcs
constexpr int RS_DECALAGE_BLOC_DEPART = 45;  // offset at the block's start (`decald`)
constexpr int RS_DECALAGE_BLOC_ARRIVEE = 46;  // offset at the block's end (`decala`)
constexpr int RS_LARGEUR_BLOC_DEPART = 47;  // width at the block's start (`largeurd`)
constexpr int RS_HAUTEUR_BLOC_DEPART = 48;  // height at the block's start (`hauteurd`)
constexpr int RS_ANGLE_BLOC_1 = 49;  // first of the block's four angles
constexpr int RS_ANGLE_BLOC_2 = 50;  // second of the block's four angles
constexpr int RS_ANGLE_BLOC_3 = 51;  // third of the block's four angles
constexpr int RS_ANGLE_BLOC_4 = 52;  // fourth of the block's four angles
constexpr int RS_LONGUEUR_BLOC = 53;  // length of the block (`longueur`)
constexpr int RS_ANGLE_DEPART_BLOC = 54;  // angle at the block's start (`angd`)
// distance of a parallel line by value (`dou[0]` of the parallels)
constexpr int RS_DISTANCE_DROITE_PARALLELE = 55;
constexpr int RS_DISTANCE_DEFORMATION = 59;  // typed distance of a block deformation
constexpr int RS_LARGEUR_BLOC_ARRIVEE = 60;  // width at the block's end (`largeura`)
constexpr int RS_HAUTEUR_DESSUS_OUVERTURE = 61;  // height of the top of the opening
// height under the opening's frame: the top height less the frame height, never below 0
constexpr int RS_HAUTEUR_SOUS_OUVERTURE = 62;
constexpr int RS_BLOC_CADRE_HAUTEUR = 63;  // height of a block's frame
constexpr int RS_BLOC_CADRE_LONGUEUR = 64;  // length of a block's frame
// place of the point along the element, in percent (50: the middle)
constexpr int RS_POURCENT_POINT = 65;
// place of the opening along its edge, in percent (`pour`)
constexpr int RS_POURCENT_OUVERTURE = 66;
// distance of an opening (`dist` of `calcule_ouverture_complete`)
constexpr int RS_DISTANCE_OUVERTURE = 67;
// width of both ends when `BS_LARGEUR_BLOC_UNIQUE` is set
constexpr int RS_LARGEUR_BLOC_UNIQUE = 68;
constexpr int RS_RAYON_CONGE = 69;  // fillet radius from the panel
constexpr int RS_DIAMETRE = 76;  // diameter of circles and arcs
// angle of a rotation manipulation (in the plane about a centre, or about an axis)
constexpr int RS_ANGLE_ROTATION_MANIP = 84;
constexpr int RS_FACTEUR_ECHELLE_X = 85;  // x factor of a scaling manipulation about a centre
constexpr int RS_FACTEUR_ECHELLE_Y = 86;  // y factor of a scaling manipulation about a centre
constexpr int RS_FACTEUR_ECHELLE_Z = 87;  // z factor of a scaling manipulation about a centre
// x of the block's start point when it starts on an element (`decale_depart`)
constexpr int RS_DECALAGE_DEPART_X = 101;
// y of the block's start point when it starts on an element (`decale_depart`)
constexpr int RS_DECALAGE_DEPART_Y = 102;
// z added to the block's start point when it starts on an element (`decale_depart`)
constexpr int RS_DECALAGE_DEPART_Z = 103;
// x of the block's arrival point when it is moved (`decale_arrivee`)
constexpr int RS_DECALAGE_ARRIVEE_X = 104;
// y of the block's arrival point when it is moved (`decale_arrivee`)
constexpr int RS_DECALAGE_ARRIVEE_Y = 105;
// z added to the block's arrival point when it is moved (`decale_arrivee`)
constexpr int RS_DECALAGE_ARRIVEE_Z = 106;
// offset of the dimension line from the measured element (its absolute value)
constexpr int RS_DECALAGE_COTE = 119;
constexpr int RS_DECALAGE_PROFIL_PARALLELE = 134;  // offset of the parallel profile (`decal`)
// step of the profile-on-profile move (`pas`; the curve tolerance when too small)
constexpr int RS_PAS_PROFIL_SUR_PROFIL = 135;
constexpr int RS_TRANSLATION_MANIP_X = 136;  // x of the vector of a translation manipulation
constexpr int RS_TRANSLATION_MANIP_Y = 137;  // y of the vector of a translation manipulation
constexpr int RS_TRANSLATION_MANIP_Z = 138;  // z of the vector of a translation manipulation
constexpr int RS_HAUTEUR_BLOC_ARRIVEE = 139;  // height at the block's end (`hauteura`)
constexpr int RS_RAYON_ARC_CENTRE = 140;  // radius of the arc given by its centre (`rayon`)
constexpr int RS_ANGLE_ARC = 141;  // angle of the arc, in degrees (`deang`)
constexpr int RS_LONGUEUR1_RECTANGLE = 142;  // first side of the rectangle (`L1`)
constexpr int RS_LONGUEUR2_RECTANGLE = 143;  // second side of the rectangle (`L2`)
// slope angle of an altitude point (`ang_pente`, -90 to 90 degrees)
constexpr int RS_PENTE_POINT_ALTITUDE = 147;
constexpr int RS_POURCENT_POINT_ALTITUDE = 148;  // percentage of an altitude point (`pourcent`)
constexpr int RS_HAUTEUR_POINT_ALTITUDE = 149;  // height of an altitude point (`hauteur`)
constexpr int RS_LONGUEUR_POINT_ALTITUDE = 150;  // length of an altitude point (`longueur`)
constexpr int RS_RAYON_ARC = 152;  // radius of the arc given by its radius
constexpr int RS_DIAMETRE_ARC = 153;  // diameter of the arc (twice `RS_RAYON_ARC`)
// angle, in degrees, of a line-made block (dou 0 of typdef 1200..1399 unless its tens digit is 3)
constexpr int RS_ANGLE_BLOC_LIGNE = 154;
// dou 0 of a line-made block whose line kind's tens digit is 3
constexpr int RS_DOU0_BLOC_LIGNE_3X = 155;
constexpr int RS_COTE_DOU0 = 165;  // first real of the current dimension (`dou[0]`)
constexpr int RS_COTE_DOU1 = 166;  // second real of the current dimension (`dou[1]`)
constexpr int RS_COTE_DX = 167;  // length of the current dimension (`dx`)
constexpr int RS_MESURE_DISTANCE = 171;  // measured distance between two points
constexpr int RS_MESURE_DX = 172;  // measured distance along x
constexpr int RS_MESURE_DY = 173;  // measured distance along y
constexpr int RS_MESURE_DZ = 174;  // measured distance along z
constexpr int RS_MESURE_ANGLE = 175;  // measured angle
constexpr int RS_ESC_LONGM = 176;  // staircase length (`longm`)
constexpr int RS_ESC_DIAMETREEXT = 177;  // outer diameter (`diametreext`)
constexpr int RS_ESC_DIAMETREINT = 178;  // inner diameter (`diametreint`)
constexpr int RS_ESC_EPAISSEURM = 179;  // tread thickness (`epaisseurm`)
constexpr int RS_ESC_NEZM = 180;  // nosing (`nezm`)
// riser board thickness (`epaisseurcm`), used when bstate[289] is set
constexpr int RS_ESC_EPAISSEURCM = 181;
constexpr int RS_ESC_EPAISSEURLIMON = 182;  // stringer thickness (`epaisseurlimon`)
constexpr int RS_ESC_HAUTEURLIMON = 183;  // stringer height (`hauteurlimon`)
constexpr int RS_ESC_HAUTEURMAINC = 184;  // handrail height (`hauteurmainc`)
constexpr int RS_ESC_HAUTSOLSOL = 185;  // floor-to-floor height (`hautsolsol`)
constexpr int RS_ESC_HAUTM = 186;  // step height (`hautm`)
constexpr int RS_ESC_LARGM = 187;  // tread width of a staircase (`largm`)
constexpr int RS_ESC_NBTOURS = 188;  // number of turns (`nbtours`)
constexpr int RS_VECTEUR_REPETITION_X = 198;  // x of the repetition's translation vector
constexpr int RS_VECTEUR_REPETITION_Y = 199;  // y of the repetition's translation vector
constexpr int RS_VECTEUR_REPETITION_Z = 200;  // z of the repetition's translation vector
constexpr int RS_BLOC_LONGUEUR = 201;  // reference length of a block (`logu`)
constexpr int RS_BLOC_LARGEUR = 202;  // reference width of a block (`larg`)
constexpr int RS_BLOC_HAUTEUR = 203;  // reference height of a block (`haut`)
constexpr int RS_RESEAU_X = 204;  // the array mode's value for the first axis (a count or a step)
constexpr int RS_RESEAU_Y = 205;  // the array mode's value for the second axis (a count or a step)
constexpr int RS_RESEAU_Z = 206;  // the array mode's value for the third axis (a count or a step)
constexpr int RS_ESC_FOULEE = 216;  // twice the step height rstate[186] plus the tread width rstate[187]
constexpr int RS_ECART_REPETITION_BLOC = 217;  // gap between the copies of a block along its wall
constexpr int RS_PAS_RANGS_REPETITION = 218;  // step between the rows of the copies of a block
constexpr int RS_CHANFREIN_VALEUR1 = 219;  // first value of the chamfer
constexpr int RS_CHANFREIN_VALEUR2 = 220;  // second value of the chamfer
constexpr int RS_ANGLE_RECTANGLE = 221;  // angle of the rectangle (`theta`)
constexpr int RS_DECALAGE_SEGMENT_1 = 252;  // offset of the first copy of the segment command
constexpr int RS_DECALAGE_SEGMENT_2 = 253;  // offset of the second copy of the segment command
constexpr int RS_DECALAGE_SEGMENT_3 = 254;  // offset of the third copy of the segment command
constexpr int RS_DECALAGE_SEGMENT_4 = 255;  // offset of the fourth copy of the segment command
constexpr int RS_ECART_BLOCS_FACE = 266;  // gap between the blocks placed along a face (`g`)
constexpr int RS_SOMME_MESURES = 273;  // sum of the measured values
constexpr int RS_MOYENNE_MESURES = 274;  // mean of the measured values
// length of the fixed-length line and of the drawn stretch of an unbounded line (`dou[1]`)
constexpr int RS_LONGUEUR_SEGMENT = 284;
constexpr int RS_PLAN_PSI0 = 286;  // plane angle `psi0` (`init_activite_state`)
constexpr int RS_PLAN_TETA0 = 287;  // plane angle `teta0` (`init_activite_state`)
constexpr int RS_PLAN_PSI1 = 288;  // plane angle `psi1` (`init_activite_state`)
constexpr int RS_PLAN_TETA1 = 289;  // plane angle `teta1` (`init_activite_state`)
constexpr int RS_ANGC_PLAN = 295;  // angle `angc` of a plane, in degrees
// the plane's three points, three co-ordinates each from here (x of the first)
constexpr int RS_POINTS_PLAN_X1 = 298;
constexpr int RS_POINTS_PLAN_Y1 = 299;  // y of the plane's first point
constexpr int RS_POINTS_PLAN_Z1 = 300;  // z of the plane's first point
// tolerance of the geometric discontinuity search (`discontinuites_geometriques`)
constexpr int RS_TOLERANCE_DISCONTINUITE = 313;
// height step of a rotation in the plane (each copy rises by one more step)
constexpr int RS_PAS_HAUTEUR_ROTATION = 321;
// coefficient (`coef`) applied to every selected dimension
constexpr int RS_COEF_COTES_SELECTION = 338;

// ---- 3d/lwk: photo-realistic rendering (scenes, lamps, cameras, materials)

constexpr int BS_OMBRES = 75;  // shadows are cast (with a rendering that allows them)
constexpr int BS_PALETTE_GRIS = 76;  // the rendering palette is grey (`lwk_definition_palette`)
// the rendering camera uses the focal length and projection type 1; clear: the size and type 0
constexpr int BS_CAMERA_FOCALE = 79;
constexpr int BS_LAMPE_BIT0 = 83;  // bit 0 of the current lamp's flags (`adrbit[0]`)
// the rendering resolution is istate[104] by istate[105], not the size given
constexpr int BS_TAILLE_IMAGE_ETAT = 94;
constexpr int BS_VERROU_CAMERA_1 = 95;  // first lock of the camera (`verrou`)
constexpr int BS_VERROU_CAMERA_2 = 101;  // second lock of the camera (`verrou`)
constexpr int BS_COUPE_VERS_DESSIN = 110;  // the section is output into the drawing
// the section is rendered in two passes, the main pass drawn over a front slab
constexpr int BS_COUPE_DEUX_PASSES = 111;
constexpr int BS_VERROU_CAMERA_3 = 194;  // third lock of the camera (`verrou`)
// thickness option of the section (`ep` of `lwk_coupe_entites`)
constexpr int BS_COUPE_EPAISSEUR = 196;
constexpr int BS_TRIHUI = 332;  // `ETAT` field `trihui`
constexpr int BS_FACADE_1 = 338;  // first of the nine facade flags (`IS_CHOIX_FACADE`)
// first of the three facade height flags (`IS_HAUTEUR_FACADE`)
constexpr int BS_HAUTEUR_FACADE_1 = 348;
// second of the three facade height flags (`IS_HAUTEUR_FACADE`)
constexpr int BS_HAUTEUR_FACADE_2 = 349;
// third of the three facade height flags (`IS_HAUTEUR_FACADE`)
constexpr int BS_HAUTEUR_FACADE_3 = 350;
constexpr int BS_LUMIERE_OEIL = 365;  // the first light is an eye light, else an ambient light
constexpr int BS_TEXTURES_VISIBLES = 422;  // textures shown
// the turn display saves every view of the turn (`lwk_affiche_tour`)
constexpr int BS_TOUR_SAUVE_VUES = 424;
constexpr int BS_GENRE_COUPE_1 = 445;  // radio of the section kind `IS_GENRE_COUPE`: kind 1
constexpr int BS_GENRE_COUPE_2 = 446;  // radio of the section kind `IS_GENRE_COUPE`: kind 2
constexpr int BS_FACADE_COUPE = 447;  // the cut of the scene is a facade (`facade`)
// a section output into the drawing also copies the plane's elements (`recup_element_2d`)
constexpr int BS_COUPE_COPIE_PLAN = 458;
// kind of the scene's section, 1 to 3 (radio flags 445, 446 and the facade 447)
constexpr int IS_GENRE_COUPE = 83;
constexpr int IS_TYPE_RENDU = 85;  // kind of rendering shown again (`reaffiche_rendu`)
constexpr int IS_GENRE_LAMPE = 96;  // kind of the lamp: its element type less 202 (1 to 3)
// hours added to the local time for the sun: 1 none, 2 one, any other two
constexpr int IS_HEURES_AJOUTEES = 101;
constexpr int IS_LARGEUR_IMAGE = 104;  // width of the rendered image
constexpr int IS_HAUTEUR_IMAGE = 105;  // height of the rendered image
// format of the rendering's image file: 1 TGA, 2 TIF, 3 LWI, 4 PS, 5 BMP
constexpr int IS_FORMAT_IMAGE_RENDU = 106;
// background of the rendering: 1 the window's colour, 2 plain, 3 clouds, 4 graduated, 5 image
constexpr int IS_FOND_RENDU = 113;
// foreground of the rendering: 1 none, 2 fog, 3 depth cue, 4 snow
constexpr int IS_AVANT_PLAN_RENDU = 114;
constexpr int IS_DETAIL_NUAGES = 115;  // detail of the clouds background: 1 + value / 10
constexpr int IS_ECHELLE_NUAGES = 116;  // scale of the clouds background: 1 + value / 10
constexpr int IS_INTENSITE_LAMPE = 117;  // intensity of the first lamp, in percent
constexpr int IS_LAMPE_ADRSHO_0 = 118;  // shader word 0 of the lamp (`adrsho[0]`)
constexpr int IS_LAMPE_ADRSHO_1 = 119;  // shader word 1 of the lamp (`adrsho[1]`)
constexpr int IS_LAMPE_ADRSHO_2 = 120;  // shader word 2 of the lamp (`adrsho[2]`)
constexpr int IS_LAMPE_ADRSHO_3 = 121;  // shader word 3 of the lamp (`adrsho[3]`)
constexpr int IS_TYPE_HACHURE = 130;  // hatch type plus 1 (`hac_type` + 1)
constexpr int IS_CARACTERE_HACHURE = 131;  // character of a character hatch (`nochar`, 1 to 255)
constexpr int IS_HELIO_JOUR = 143;  // day of the sun position
constexpr int IS_HELIO_MOIS = 144;  // month of the sun position
constexpr int IS_SHADER_PAGE_1 = 154;  // shader chosen on the first page of the texture panel
constexpr int IS_SHADER_PAGE_2 = 155;  // shader chosen on the second page of the texture panel
constexpr int IS_SHADER_PAGE_3 = 156;  // shader chosen on the third page of the texture panel
constexpr int IS_SHADER_PAGE_4 = 157;  // shader chosen on the fourth page of the texture panel
// primitive of the material preview (`change_prim_preview`)
constexpr int IS_PRIMITIVE_APERCU = 158;
constexpr int IS_SHADER_PAGE = 153;  // before the shader chosen on each texture page: page p's is 153 + p
constexpr int IS_INTENSITE_SOLEIL = 193;  // intensity of the sun, in percent
constexpr int IS_CHOIX_FACADE = 217;  // facade chosen among the nine flags 338 to 346
// height of the facade chosen among the three flags 348 to 350
constexpr int IS_HAUTEUR_FACADE = 218;
constexpr int IS_NB_LOTS_RENDU = 224;  // number of rendering batches (`nb_batch`)
// quality of the faceting, in percent (the tolerance shrinks as it grows)
constexpr int IS_QUALITE_FACETTES = 281;
// unit of the rendering's lengths as a power of ten: 10^(value - 2)
constexpr int IS_PUISSANCE_UNITE = 282;
constexpr int IS_RESOLUTION_OMBRE = 348;  // shadow resolution of the sun and lamps (100 gives 0)
constexpr int IS_QUALITE_OMBRE = 349;  // shadow quality of the sun and lamps
constexpr int IS_NB_DECOUPES = 351;  // number of cuts of a section (`nb_dec`)
constexpr int RS_CAMERA_OEIL_X = 77;  // rendering camera eye, x
constexpr int RS_CAMERA_OEIL_Y = 78;  // rendering camera eye, y
constexpr int RS_CAMERA_OEIL_Z = 79;  // rendering camera eye, z
constexpr int RS_CAMERA_CIBLE_X = 80;  // rendering camera target, x
constexpr int RS_CAMERA_CIBLE_Y = 81;  // rendering camera target, y
constexpr int RS_CAMERA_CIBLE_Z = 82;  // rendering camera target, z
constexpr int RS_FOCALE = 83;  // focal length of the rendering camera
constexpr int RS_LAMPE_ADRDOU_3 = 88;  // real 3 of the lamp (`adrdou[3]`)
constexpr int RS_COUPE_ALTITUDE = 89;  // altitude of the section plane
constexpr int RS_HELIO_LONGITUDE = 90;  // longitude of the place for the sun position
constexpr int RS_HELIO_LATITUDE = 91;  // latitude of the place for the sun position
constexpr int RS_HELIO_LONGITUDE_REF = 92;  // reference longitude for the sun position
constexpr int RS_HELIO_HAUTEUR = 93;  // computed height of the sun
constexpr int RS_HELIO_AZIMUT = 94;  // computed azimuth of the sun
// rotation of the sun study about its axis, in degrees (-360 to 360)
constexpr int RS_ROTATION_HELIO = 95;
constexpr int RS_LAMPE_ADRDOU_0 = 96;  // real 0 of the lamp (`adrdou[0]`)
constexpr int RS_LAMPE_ADRDOU_1 = 97;  // real 1 of the lamp (`adrdou[1]`)
constexpr int RS_TAILLE_CAMERA = 107;  // size of the rendering camera's view, without a focal length
constexpr int RS_CLIP_PROCHE = 108;  // near clipping distance of the rendering camera
constexpr int RS_COUPE_LOIN = 109;  // depth kept beyond the cut plane (`lwk_set_clipping` far side)
// distance of the fog foreground, or the far distance of the depth cue
constexpr int RS_DISTANCE_AVANT_PLAN = 114;
constexpr int RS_LAMPE_ADRDOU_2 = 115;  // real 2 of the lamp (`adrdou[2]`)
constexpr int RS_ORIGINE_HACHURE_X = 128;  // hatching origin, x
constexpr int RS_ORIGINE_HACHURE_Y = 129;  // hatching origin, y
constexpr int RS_ORIGINE_HACHURE_Z = 130;  // hatching origin, z
constexpr int RS_PAS_HACHURE = 131;  // hatching step (`pas`), in the piece's unit
constexpr int RS_ANGLE_HACHURE = 132;  // hatching angle (`ang`)
constexpr int RS_TAILLE_HACHURE = 133;  // hatching size (`tai`), in the piece's unit
constexpr int RS_ECHELLE_X_RENDU = 151;  // width ratio of the rendered image (`rapx`)
constexpr int RS_FACADE_X = 207;  // x of the facade vector of a facade rendering
constexpr int RS_FACADE_Y = 208;  // y of the facade vector of a facade rendering
constexpr int RS_FACADE_Z = 209;  // z of the facade vector of a facade rendering
constexpr int RS_COUPE_PRES = 279;  // depth kept before the cut plane (`lwk_set_clipping` near side)
constexpr int RS_DOUCEUR_OMBRE = 324;  // shadow softness of the sun and lamps
constexpr int RS_TOLERANCE_DECOUPE = 325;  // tolerance of the cuts of a section (`toldecoupe`)
constexpr int RS_PAS_DECOUPE = 326;  // step between the cuts of a section (`pas`)

// ---- 3d/gdao: drawing sheets: their windows, vocabulary, paper and printing

constexpr int BS_VISUEXT = 5;  // element extremities shown (`acvisuext`)
// the whole piece is re-executed after each save (default 0)
constexpr int BS_REEXEC_APRES_SAUVEGARDE = 6;
constexpr int BS_GD_OUVERTURE_FENETRE = 44;  // the document manager opens a window for an element
// the document fill uses the current piece instead of asking for a file
constexpr int BS_REMPLIR_PIECE_COURANTE = 47;
constexpr int BS_TRACE_CONTENU = 56;  // draw the window contents during a full redraw
constexpr int BS_CADRE_SORTIE = 100;  // the frame is drawn on the output
// bit 1 of the window command's code (3600 plus the bits)
constexpr int BS_COMMANDE_FENETRE_BIT1 = 310;
// bit 2 of the window command's code (3600 plus the bits)
constexpr int BS_COMMANDE_FENETRE_BIT2 = 311;
// link flag of the record card: the annex databases are read again from their own files
constexpr int BS_LIEN_BASES_ANNEXES = 329;
constexpr int BS_COLONNE_BOITES = 374;  // the document window has the toggle-box column on its left
constexpr int BS_BARRES_DEFILEMENT = 375;  // the document window has scroll bars (right and bottom)
// vocabulary texts (kind 27) are drawn with their mark (`marque`); cleared for printing
constexpr int BS_MARQUE_TEXTES_VOCAB = 387;
// question/response flag of a vocabulary field: 1 a response field, 0 a question field
constexpr int BS_CHAMP_REPONSE = 522;
constexpr int BS_VOCAB_CONSTANT = 528;  // constant-vocabulary flag of a vocabulary field (`voc_cst`)
// button of the vocabulary editor: clears the chosen keys and their list (never stored)
constexpr int BS_BOUTON_RAZ_CLES = 540;
constexpr int BS_MODE_FEUILLE = 546;  // drawing-sheet mode
constexpr int BS_DOCUMENT_FERME_FENETRES = 548;  // opening a document closes the modeller's windows
constexpr int IS_PERIODE_SAUVEGARDE_AUTO = 12;  // automatic save period, in function codes (default 20)
constexpr int IS_PAGE_DOCUMENT = 40;  // current page of the document
// base window of the document, from 1 (`gd_def_fenetre_base_gdao`)
constexpr int IS_FENETRE_BASE_DOCUMENT = 42;
constexpr int IS_FORMAT_DATE = 60;  // date format, 1 or 2 (from the choice istate[251])
// sub-kind choice 1 to 4 of the sheet window: the type choices 6 to 9 of `IS_TYPE_FENETRE_GDAO`
constexpr int IS_SOUS_GENRE_FENETRE_GDAO = 110;
constexpr int IS_BDD_FENETRE = 128;  // database of the current window + 1 (`bd` + 1)
constexpr int IS_CHOIX_FORMAT_PAPIER = 195;  // paper format chosen (one past the list: a free size)
// orientation of the paper (2: the height is the short side)
constexpr int IS_ORIENTATION_PAPIER = 196;
constexpr int IS_FENETRE_FEUILLE = 197;  // current drawing-sheet window, -1 for none
// kind of the sheet window (`type_fen`, through `gd_init_state_typfen`)
constexpr int IS_TYPE_FENETRE_GDAO = 198;
constexpr int IS_ATTACHE_FENETRE_GDAO = 199;  // attachment of the sheet window (`attach`)
constexpr int IS_REFERENCE_FENETRE_GDAO = 200;  // reference window of the sheet window (`ind_ref`)
constexpr int IS_MODE_REMPLISSAGE = 215;  // filling mode of the sheet's windows (`gd_remp_fen`)
constexpr int IS_ECHELLE_FEUILLE_NUM = 268;  // numerator of the drawing-sheet scale
constexpr int IS_ECHELLE_FEUILLE_DEN = 269;  // denominator of the drawing-sheet scale
constexpr int IS_CHOIX_ECHELLE_PAPIER = 270;  // paper scale chosen (one past the list: a free scale)
constexpr int IS_BASE_EDITION_VOCAB = 317;  // base of the vocabulary edited, counted from 1
constexpr int IS_CHAMP_VOCABULAIRE = 318;  // field index of the vocabulary text in `lcc`
constexpr int IS_TYPE_EDITION_VOCAB = 319;  // kind of the vocabulary edit (11 and 12 have versions)
constexpr int IS_VERSION_EDITION_VOCAB = 320;  // version edited in the vocabulary plus 1
// characters after the decimal point of a vocabulary field (`nb_car_ap`)
constexpr int IS_DECIMALES_VOCAB = 321;
// family chosen in the technical-field vocabulary (`gd_change_famille`)
constexpr int IS_FAMILLE_VOCAB = 325;
// alignment of a sheet window: 1 code 25163, 2 code 25164, else none
constexpr int IS_ALIGNEMENT_FENETRE = 331;
// which of the six vocabulary commands the code leads to (added to it)
constexpr int IS_CHOIX_VOCAB = 332;
// field number of the vocabulary (the next after the last one when a command starts)
constexpr int IS_CHAMP_VOCAB = 333;
constexpr int IS_MODE_AFFICHAGE_VOCAB = 334;  // display mode of the vocabulary (`mode_aff`)
// length unit style of a vocabulary field (`normelin`): 1 none, 2 the unit below, 3 unit 10, 4 unit 16
constexpr int IS_STYLE_UNITE_LONGUEUR_VOCAB = 335;
// length unit 1 to 9 of a vocabulary field when its unit style is 2 (any other gives 4)
constexpr int IS_UNITE_LONGUEUR_VOCAB = 336;
constexpr int IS_PRECISION_VOCAB = 337;  // precision of a vocabulary field (`precision`)
// standard `normea` of the vocabulary's attributes: 2 to 5 give 12 to 15, else 11
constexpr int IS_NORMEA_VOCAB = 338;
// standard `normet` of the vocabulary's attributes: 2 to 5 give 18 to 21, else 17
constexpr int IS_NORMET_VOCAB = 340;
constexpr int IS_ATTACHE_VOCAB = 342;  // attachment number of a vocabulary field (`no_att`)
constexpr int IS_ZONE_VOCAB = 344;  // zone number of a vocabulary field (`no_zone`)
constexpr int IS_NB_FENETRES_DEMARRAGE = 345;  // number of windows opened at start (becomes istate[5])
constexpr int IS_VERSION_VOCAB = 347;  // version of the vocabulary plus 1
constexpr int IS_VERSION_VUE_VOCAB = 350;  // version of the vocabulary shown plus 1 (`version_vue`)
constexpr int RS_HAUTEUR_PAPIER = 192;  // paper height of the drawing sheet, in the sheet's unit
constexpr int RS_LARGEUR_PAPIER = 193;  // paper width of the drawing sheet, in the sheet's unit
constexpr int RS_HAUTEUR_CADRE_FEUILLE = 196;  // height of a drawing-sheet window's frame
constexpr int RS_LARGEUR_CADRE_FEUILLE = 197;  // width of a drawing-sheet window's frame

// ---- 3d/gfx: input and output: the input engine, panels, menus, graphics
constexpr int BS_FILTRE_TYPE = 427;  // first of the 8 line-type filters of the display panel

constexpr int BS_POLAIRE = 14;  // polar input (`acpolaire`)
// cleared for the time of the work window and given back when it closes; nothing else reads it
constexpr int BS_SUSPENDU_FENETRE_TRAVAIL = 22;
constexpr int BS_BEEP = 28;  // beep (`acbeep`)
constexpr int BS_POLYEDRE = 41;  // polyhedra (type 80) (option `acpolyedre`)
// radio flag of line type 0, first of eight (units digit of `IS_TRAIT`)
constexpr int BS_TYPE_TRAIT_0 = 114;
// radio flag of line type 5 (among the eight from `BS_TYPE_TRAIT_0`)
constexpr int BS_TYPE_TRAIT_5 = 119;
constexpr int BS_MIRE_OUTIL = 309;  // the tool cursor is drawn (`mire_outil`)
// the message window opens at its full-screen size and place
constexpr int BS_MESSAGE_PLEIN_ECRAN = 368;
constexpr int BS_MENU_FIXE_BIT0 = 369;  // bit 0 of the fixed-menu mode (`grx_set_menu_fixe`)
constexpr int BS_MENU_FIXE_BIT1 = 370;  // bit 1 of the fixed-menu mode (`grx_set_menu_fixe`)
constexpr int BS_BORD_MENU = 371;  // menu window border (`recup_bbord`)
constexpr int BS_TITRE_MENU = 372;  // menu window title (`recup_btitre`)
constexpr int BS_FENETRE_MENU_VISIBLE = 373;  // menu window shown (`recup_visibilite_fenetre_menu`)
// button of the window and menu settings: applies the graphic attributes again
constexpr int BS_BOUTON_APPLIQUE_FENETRES = 376;
constexpr int BS_FENETRE_OUTIL_VISIBLE = 378;  // tool window shown (`recup_visibilite_fenetre_outil`)
constexpr int BS_DOUBLE_HAUTEUR_MESSAGES = 379;  // message band of double height
// radio flag of line thickness 0, first of eight (hundreds of `IS_TRAIT`)
constexpr int BS_EPAISSEUR_TRAIT_0 = 402;
// the colour-filter palette writes each cell's colour number
constexpr int BS_NUMEROS_COULEURS = 491;
constexpr int IS_VERSION_MAJEURE = 7;  // program version number / 1000
constexpr int IS_VERSION_MINEURE = 8;  // program version number % 1000
// side of the auxiliary window -1, which bounds the moves of `dep_fenetre`
constexpr int IS_COTE_FENETRE_AUXILIAIRE = 37;
constexpr int IS_NUMERO_PORT_TRACEUR = 208;  // number of the plotter's port (`OutputFileOnPort`)
constexpr int IS_VITESSE_PORT_TRACEUR = 209;  // speed of the plotter's serial port
constexpr int IS_BITS_DONNEES_TRACEUR = 210;  // data bits of the plotter's serial port
constexpr int IS_PARITE_TRACEUR = 211;  // parity of the plotter's serial port
constexpr int IS_BITS_STOP_TRACEUR = 223;  // stop bits of the plotter's serial port
// working mode: 0 "MNU_COMM.DAT", 1 "MNU_MECA.DAT", other "MNU_ARCH.DAT" menus
constexpr int IS_MODE_METIER = 233;
constexpr int IS_LARGEUR_ECRAN = 234;  // screen width in pixels read by the device set-up `initperif`
constexpr int IS_HAUTEUR_ECRAN = 235;  // screen height in pixels read by the device set-up `initperif`
constexpr int IS_POSITION_APPLI_X = 236;  // x position of the application window (`grx_set_pos_appli_x`)
constexpr int IS_POSITION_APPLI_Y = 237;  // y position of the application window (`grx_set_pos_appli_y`)
constexpr int IS_DOUBLE_CLIC = 238;  // the double-click constant of the window layer
constexpr int IS_ZONE_ICONES = 239;  // the sensitive zone of icons
constexpr int IS_LARGEUR_ICONE = 242;  // icon width, from the icon size choice istate[244]
constexpr int IS_HAUTEUR_ICONE = 243;  // icon height, from the icon size choice istate[244]
constexpr int IS_TAILLE_ICONES = 244;  // icon size choice 1..4
constexpr int IS_VERSION_AFFICHEE = 251;  // 2 or other, copied into istate[60] as 2 or 1
// function of a click on an element: 2 code 9051, 3 code 9052, 4 code 9040, else 74
constexpr int IS_FONCTION_CLIC_ELEMENT = 276;
constexpr int RS_PAS_GRILLE_RETICULAIRE = 41;  // angular step of the reticular grid, in degrees
// first value a panel validation returns (then rstate[57] and the altitude copy)
constexpr int RS_VALEUR_VALIDATION_1 = 56;
constexpr int RS_VALEUR_VALIDATION_2 = 57;  // second value a panel validation returns
// first displayed co-ordinate (x, or the radius in polar display)
constexpr int RS_COORD_AFFICHEE_1 = 124;
// second displayed co-ordinate (y, or the angle in polar display)
constexpr int RS_COORD_AFFICHEE_2 = 125;
constexpr int RS_COORD_AFFICHEE_3 = 126;  // third displayed co-ordinate (the altitude)
constexpr int RS_RAPPORT_DISTANCE_LARGEUR = 225;  // the distance-to-width ratio of the input layer
constexpr int RS_RAPPORT_RECHERCHE = 227;  // the search ratio of the input layer
constexpr int RS_ANGLE_GRILLE_RETICULAIRE = 320;  // angle of the reticular grid, radians, 0 to 2 pi

// ---- 3d/acis: the solid commands (extrusions, sweeps, blends, solid objects)

constexpr int BS_BALAYAGE_RIGIDE = 102;  // variant of the sweep: 1 rigid sweep, 0 along the path
// the blend is a chamfer, else a fillet (adds 1 to the command code)
constexpr int BS_CHANFREIN_SOLIDE = 103;
// the height of a cylinder or a cone is taken from the panel (real 250)
constexpr int BS_HAUTEUR_OBJET_PANEL = 105;
// the elevation's vector is taken from the panel values
constexpr int BS_VECTEUR_ELEVATION_PANEL = 130;
// the radius (and the torus's tube diameter) is taken from the panel instead of asked
constexpr int BS_RAYON_OBJET_PANEL = 131;
// an extrusion's record was read into the state (written back on re-execution)
constexpr int BS_EXTRUSION_LUE = 132;
constexpr int BS_REVOLUTION_LUE = 133;  // a revolution's record was read into the state
// the slice's normal is held in the panel (reals 168 to 170)
constexpr int BS_NORMALE_TRANCHE_PANEL = 134;
// the blend takes the picked edge alone, else its smooth sequence (`feuilles` of the extended blend)
constexpr int BS_RACCORD_ARETE_SEULE = 143;
constexpr int BS_RACCORD_EXTRUSION = 188;  // join mode of the extrusion (`rac`)
// the blend has a variable radius (adds 2 to its flags)
constexpr int BS_RAYON_VARIABLE_RACCORD = 314;
// the object is given by its radius (`RS_RAYON_OBJET`), else by a vector
constexpr int BS_OBJET_PAR_RAYON = 391;
constexpr int BS_TOUTES_ARETES = 454;  // every edge of the solid is taken, else only the one picked
// flag of the blend instruction dialogue, cleared when the command starts; nothing reads it
constexpr int BS_DRAPEAU_RACCORD_INSTRUCTION = 504;
constexpr int BS_CONVEXITE_RACCORD = 506;  // convexity of an advanced blend (`convexite`)
constexpr int BS_DECALAGE_FACES = 514;  // the offset moves the picked faces, else the whole body
// pending line type (0 solid, 1 to 7 the dash patterns of the window layer)
constexpr int IS_ATTR_TYPE_TRAIT = 76;
constexpr int IS_ATTR_EPAISSEUR = 77;  // pending thickness
// axis choice of a basic solid; 3 keeps the axis vertical (`col`)
constexpr int IS_CHOIX_AXE_OBJET = 87;
constexpr int IS_GENRE_REVOLUTION = 138;  // kind of the revolution plus 1 (`genre`)
constexpr int IS_ETAPES_REVOLUTION = 139;  // steps of a revolution (`steps`)
// transition kind of a blend (`genre_transition`, plus 10 times the edge kind)
constexpr int IS_GENRE_TRANSITION_RACCORD = 305;
// input kind of a blend sequence (`genre`: a curve element, points, or another)
constexpr int IS_GENRE_RACCORD_SEQUENCE = 312;
// cross section recorded for a blend sequence (tens digit of its mode)
constexpr int IS_SECTION_RACCORD = 313;
constexpr int RS_DIAMETRE_TUBE_TORE = 120;  // tube diameter of the torus
constexpr int RS_ELEVATION_EXTRUSION = 121;  // height of an extrusion (`elevation`)
// draft angle of an extrusion or a revolution (`angle_dep`, `draft_angle`)
constexpr int RS_ANGLE_DEPOUILLE = 122;
constexpr int RS_RAYON_CONGE_SOLIDE = 144;  // first radius of a solid blend
constexpr int RS_RAYON_CONGE_SOLIDE_2 = 145;  // second radius of a solid blend
constexpr int RS_RAYON_CONGE_SOLIDE_3 = 146;  // third radius of an extended blend (`rayon_c`)
constexpr int RS_RAYON_OBJET = 157;  // radius of a solid object from the panel
constexpr int RS_EPAISSEUR_OBJET = 158;  // thickness of a solid object from the panel
constexpr int RS_NORMALE_X = 168;  // x of the normal of a slice or a profile
constexpr int RS_NORMALE_Y = 169;  // y of the normal of a slice or a profile
constexpr int RS_NORMALE_Z = 170;  // z of the normal of a slice or a profile
// second radius `rayha` of the solid objects of kinds 32000 and 33000
constexpr int RS_RAYHA_OBJET = 250;
constexpr int RS_ANGLE_REVOLUTION = 251;  // angle of a revolution (`ang`)
constexpr int RS_PRECISION_STL = 310;  // precision of the STL export of solids
// third value of the advanced-sequence blend (kinds 4 and 5)
constexpr int RS_VALEUR_RACCORD_SEQUENCE_3 = 314;
// fourth value of the advanced-sequence blend (kinds 4 and 5)
constexpr int RS_VALEUR_RACCORD_SEQUENCE_4 = 315;

// ---- 3d/surfaces: surfaces and patches

constexpr int BS_NURBSBSPLINE = 33;  // NURBS or B-spline option of curves (`acnurbsbspline`)
constexpr int BS_CARREAU = 38;  // surface patches (types 110 to 125) (option `accarreau`)
constexpr int IS_NBU_SURFACES = 31;  // u count (`nbu`) of new surfaces
constexpr int IS_NBV_SURFACES = 32;  // v count (`nbv`) of new surfaces
constexpr int IS_NB_COURBES = 33;  // count (`nb`) of new curves and surfaces
constexpr int IS_TANGENTE_FORCEE = 50;  // forced tangent mode (0 to 4)
// law of a surface blend between two radii (`loi`; 0 when the radii are equal)
constexpr int IS_LOI_RACCORD_SURFACE = 346;
constexpr int RS_TOLERANCE_COURBE = 16;  // curve tolerance (option `actolercourbe`), at least `tolC`
constexpr int RS_COEFF_CONICITE = 22;  // conicity coefficient (option `accoeffconicite`), `tolC` to 1
constexpr int RS_FLECHE_LISSAGE = 23;  // smoothing sag (option `acflechelissage`), at least `tolC`
constexpr int RS_PAS_BALAYAGE_UV = 294;  // step of the (u, v) scan of a surface (below 0.5)
// first radius of the surface blend commands (`pt` of point reference 0)
constexpr int RS_RAYON_RACCORD_SURFACE_1 = 322;
// second radius of the surface blend commands (`pt` of point reference 0)
constexpr int RS_RAYON_RACCORD_SURFACE_2 = 323;

// ---- 3d/files: files: pieces, imports, catalogues

constexpr int BS_AXES_VISIBLES = 18;  // axes shown
constexpr int BS_AXES_ORIGINE_PLANS = 25;  // draw the origin axes of the planes after the contents
constexpr int BS_JOURNAL_GIN = 463;  // a log is written beside the produced file
constexpr int BS_DRAPEAUX_GEOMETRIE = 464;  // first of the 14 geometry flags the exchange file is written with
// seventh of the 14 geometry flags of the exchange file (`BS_DRAPEAUX_GEOMETRIE` + 6)
constexpr int BS_DRAPEAU_GEOMETRIE_7 = 470;
// element of the undo record of code 1015 (`noel_dmoins`), 0 when none
constexpr int IS_NOEL_DMOINS = 15;
// cleared with `IS_NOEL_DMOINS` when a piece is opened, imported or cleared and an undo is dropped; nothing reads it
constexpr int IS_DMOINS_ANNEXE = 16;
// answer given in advance to the replace question (1 or 2), else it is asked
constexpr int IS_REPONSE_REMPLACEMENT = 126;
// icon mode: 2 only when the file has none, 3 always (the user points the area), 4 always, unasked
constexpr int IS_MODE_ICONE = 252;
constexpr int IS_OPTION_PLANS = 272;  // planes given to the interface (its option -p, 1 to 4)
constexpr int IS_OPTION_UV = 273;  // value of the interface's option -uv
constexpr int IS_CHOIX_INTERFACE = 274;  // interface chosen for the exchange, 1 to 15
constexpr int RS_OPTION_CO = 280;  // value of the interface's option -co (left out when 0)

// ---- 3d/ogl: the OpenGL views

constexpr int BS_DECOUPE_VUE_OGL = 494;  // clipping plane 0 of the shaded view is on
constexpr int BS_VUE_MARCHE = 495;  // walk-through mode of the OpenGL view (`marche`)
constexpr int BS_OGL_CARREAU_NURBS = 524;  // patches are composed as NURBS for the OpenGL views
constexpr int BS_TEXTURES_OGL = 525;  // textures on in the OpenGL view (the window is then shaded)
constexpr int IS_FENETRE_TEXTURES = 259;  // window the textures are loaded in
constexpr int IS_ANGLE_VUE_OGL = 286;  // perspective angle of the OpenGL view, in units of 1.8 degrees
constexpr int IS_LUMIERE_AMBIANTE_OGL = 287;  // ambient intensity of the OpenGL light, in percent
constexpr int IS_LUMIERE_DIFFUSE_OGL = 288;  // diffuse intensity of the OpenGL light, in percent
constexpr int IS_LUMIERE_SPECULAIRE_OGL = 289;  // specular intensity of the OpenGL light, in percent
constexpr int IS_MODE_SOURIS_OGL = 290;  // mouse mode of the shaded view (mode 1 while walking)
// 1 the OpenGL view is shaded, any other value wire frame (held at 1 while textures are on)
constexpr int IS_RENDU_OMBRE_OGL = 291;
constexpr int IS_PRECISION_OGL = 294;  // tessellation precision of the OpenGL views (0 to 100)
constexpr int IS_LARGEUR_SIMU = 323;  // width of the simulation image
constexpr int IS_HAUTEUR_SIMU = 324;  // height of the simulation image
// drawing quality of the shaded view: 1 fastest, 3 nicest, any other the default
constexpr int IS_QUALITE_VUE_OGL = 343;

// ---- 3d/agc: the programming interface: database handle and element states

constexpr int BS_POINTTROU = 8;  // points and holes (types 1, 203 to 207) (option `acpointtrou`)
constexpr int BS_DROITE = 9;  // segments (type 2) (option `acdroite`)
constexpr int BS_CERCLE = 10;  // arcs (types 3, 63) (option `accercle`)
constexpr int BS_COURBE = 34;  // curves (types 100 to 103) (option `accourbe`)
constexpr int BS_ALTP_PROFIL_ETAT = 113;  // a profile's `altp` is taken from `RS_ALTP_PROFIL`
constexpr int BS_TRICER = 307;  // `ETAT` field `tricer`
// in altitude mode 2 a profile's `alta` is taken from `RS_ALTA_PROFIL`
constexpr int BS_ALTA_PROFIL_ETAT = 481;
constexpr int RS_ALTP_PROFIL = 127;  // `altp` of a profile input
constexpr int RS_ALTA_PROFIL = 282;  // `alta` of a profile input in altitude mode 2

// ---- 3d/pickers: the point pickers (mouse, grid, co-ordinates)

constexpr int BS_GRILLE = 1;  // grid shown (`grille`)
constexpr int BS_GRILLE_RETICULAIRE = 19;  // the reticular grid is in use (its angle is rstate[320])
constexpr int BS_ABSOLU_BLOC = 124;  // the block command's co-ordinates are absolute (`absolu`)
constexpr int IS_ECHELLE_NUMERATEUR = 203;  // numerator of the drawing scale (over istate[204])
constexpr int IS_ECHELLE_DENOMINATEUR = 204;  // denominator of the drawing scale
constexpr int RS_PAS_GRILLE_1 = 1;  // grid step; for a polar grid the radial step
constexpr int RS_SURFACAGE = 19;  // value of the option `acsurfacage`

// ---- 3d/curves: curves

constexpr int IS_DEGRE_LISSAGE = 29;  // smoothing degree (2 to 21)
constexpr int IS_VARIANTE_COURBE = 82;  // curve variant of codes 20023 and 20037 (1 to 5)
constexpr int IS_EDITION_POINTS_COURBE = 316;  // point-editing mode of curves (`maj_state_courbe`)
constexpr int RS_ELLIPSE_A = 70;  // ellipse first semi-axis a, along the axis direction
constexpr int RS_ELLIPSE_B = 71;  // ellipse second semi-axis b
constexpr int RS_ELLIPSE_ANGLE = 72;  // ellipse axis angle in degrees
// signed offset distance of parallel curves (its sign chooses the side)
constexpr int RS_DISTANCE_PARALLELE = 75;

// ---- main: the program (catalogues, start)

// icon button of the catalogue panel (preview), cleared when the panel is reset
constexpr int BS_BOUTON_ICONE_CATALOGUE = 106;
constexpr int BS_CATALOGUE_CHANGE = 142;  // set when a catalogue item is stored
// column the catalogue is sorted on (`calc_no_tri`; 0 or 1: unsorted)
constexpr int IS_COLONNE_TRI_CATALOGUE = 45;
constexpr int IS_SENS_TRI_CATALOGUE = 46;  // direction of the catalogue's sort (`calc_no_tri`)
constexpr int IS_DISPOSITION_CATALOGUE = 59;  // layout choice of the catalogue's lines

// ---- 3d/obstacles: obstacles

constexpr int BS_FENETRE_AX = 322;  // the current window's switch `ax` (`maj_state_fen`)
constexpr int RS_OBSTACLE_REF_X = 189;  // first reference dimension of an obstacle file
constexpr int RS_OBSTACLE_REF_Y = 190;  // second reference dimension of an obstacle file
constexpr int RS_OBSTACLE_REF_Z = 191;  // third reference dimension of an obstacle file

// ---- 3d/calls: the call tables of the programming interface

constexpr int BS_USIBATCH = 48;  // batch machining (option `acusibatch`)

// ---- 3d/dwg: DWG exchange

constexpr int RS_CACHE_AFFICHAGE_REGLAGE = 285;  // a setting of the display cache; a change rebuilds it

// ---- inc: shared headers

constexpr int BS_SORTIE_TRACEUR = 284;  // the output device is a plotter (2), else a printer (3)
constexpr int BS_RECADRE_FENETRES = 316;  // every window is reframed on its contents before it is redrawn
