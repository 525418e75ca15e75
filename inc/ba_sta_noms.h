// Names of the state slots: BS_ for bstate, IS_ for istate, RS_ for rstate, grouped by the
// library that mostly reads and sets them. The numbers are those of the initialisation files,
// the panels and the programming interface, and never change.
#pragma once

// ---- 3d/base: start-up, windows, panels, attributes, views, plotting and the piece

// validation flag of an item window: 1 after the first button, 0 after the second
constexpr int BS_VALIDATION_FENETRE_ITEM = 0;
// elements of kinds 5, 6, 9, 19 and 66 pass the colour filter (`ETAT` field `colill`)
constexpr int BS_COLILL = 12;
constexpr int BS_BA_PIE_13 = 13;  // flag read and set by ba_pie01.cpp, ba_pie_test.cpp, gr_uti02.cpp
// changed text attributes go to set 1 (text item 19), else to set 2 (item 20)
constexpr int BS_ATTRIBUTS_JEU1 = 16;
constexpr int BS_CACHE_AFFICHAGE = 20;  // display cache wanted (`cree_bdd_dra` at start-up)
constexpr int BS_STOPTRAJET = 23;  // stop on trajectory (option `acstoptrajet`)
// automatic redraw: the display-option commands redraw every window after a change
constexpr int BS_REDESSIN_AUTO = 24;
constexpr int BS_SIMOUTIL = 26;  // tool simulation (option `acsimoutil`)
constexpr int BS_BA_BOI_27 = 27;  // flag read and set by ba_boi02.cpp, ge_blo01.cpp, ge_blo_test.cpp
constexpr int BS_ONOFFOUTIL = 29;  // tool display (option `aconoffoutil`)
constexpr int BS_SUPERPOSITION = 30;  // superposed-element check (option `acsuperposition`)
constexpr int BS_BA_COT_35 = 35;  // flag read and set by ba_cot01.cpp, ba_cot_test.cpp, ge_cot71.cpp
constexpr int BS_COTE_TEXTE_BIT8 = 36;  // bit 8 of the current dimension's text flags (`flag_texte`)
constexpr int BS_OUI_3D = 39;  // 3D mode (`ETAT` field `oui_3d`)
// the windows of an opened file are added to the open windows instead of replacing them
constexpr int BS_AJOUT_FENETRES = 43;
constexpr int BS_VISUANALYSE = 45;  // analysis display (option `acvisuanalyse`)
constexpr int BS_BA_COT_60 = 60;  // flag read and set by ba_cot01.cpp, ba_cot_test.cpp
// flag read and set by ba_cot01.cpp, ge_cot71_test.cpp, ge_cotang_ecran_test.cpp
constexpr int BS_BA_COT_61 = 61;
// flag read and set by ba_cot01.cpp, ge_cot71_test.cpp, ge_cotang_ecran_test.cpp
constexpr int BS_BA_COT_62 = 62;
// flag read and set by ba_cot01.cpp, ge_cot71_test.cpp, ge_cotang_ecran_test.cpp
constexpr int BS_BA_COT_63 = 63;
// flag read and set by ba_cot01.cpp, ge_cotang_ecran_test.cpp, ge_cot81_test.cpp
constexpr int BS_BA_COT_64 = 64;
constexpr int BS_STATUT_SIMULATION = 66;  // simulation status
constexpr int BS_BA_COT_68 = 68;  // flag read and set by ba_cot01.cpp, ge_cot21_test.cpp
constexpr int BS_BA_COT_71 = 71;  // flag read and set by ba_cot01.cpp, ge_cot81.cpp, ge_cot81_test.cpp
constexpr int BS_BA_MEM_86 = 86;  // flag read and set by io_ini_reglages_test.cpp, ba_mem01.cpp
constexpr int BS_BA_MEM_87 = 87;  // flag read and set by ba_mem01.cpp
constexpr int BS_BA_MEM_88 = 88;  // flag read and set by ba_mem01.cpp
constexpr int BS_BA_MEM_89 = 89;  // flag read and set by ba_mem01.cpp
constexpr int BS_BA_MAJ_90 = 90;  // flag read and set by ba_maj01.cpp, ba_maj_test.cpp
constexpr int BS_BA_PLT_99 = 99;  // flag read and set by ba_plt04.cpp, ba_plt_commande_test.cpp, ba_plt01.cpp
constexpr int BS_SANS_PAUSE = 141;  // quiet: no key is asked for between elements
constexpr int BS_BA_MAJ_195 = 195;  // flag read and set by ba_maj_test.cpp
constexpr int BS_COUCHES_FAMILLE_VISIBLES = 209;  // every layer of the chosen family is visible
constexpr int BS_COUCHES_FAMILLE_RECHERCHE = 210;  // every layer of the chosen family is pickable (`rec`)
constexpr int BS_BA_COU_211 = 211;  // flag read and set by ba_cou_test.cpp
constexpr int BS_COUCHE_VISIBLE_FENETRE = 212;  // the chosen layer is visible in the layer window (`cv`)
constexpr int BS_COUCHE_RECHERCHE_FENETRE = 213;  // the chosen layer is pickable in the layer window (`fc`)
constexpr int BS_BA_COU_214 = 214;  // flag read and set by ba_cou_test.cpp
constexpr int BS_PLAN_VISIBLE_FENETRE = 220;  // the chosen plane is visible in the window (`pv`)
constexpr int BS_PLAN_RECHERCHE_FENETRE = 221;  // the chosen plane is pickable in the window (`fp`)
constexpr int BS_RADIO_80_1 = 224;  // first of the three radio flags kept as 1..3 in istate[80]
constexpr int BS_RADIO_80_2 = 225;  // second of the three radio flags kept as 1..3 in istate[80]
constexpr int BS_RADIO_80_3 = 226;  // third of the three radio flags kept as 1..3 in istate[80]
constexpr int BS_BA_MAJ_233 = 233;  // flag read and set by ba_maj_test.cpp
constexpr int BS_BA_MAJ_235 = 235;  // flag read and set by ba_maj_test.cpp
constexpr int BS_MATERIAUX_FAMILLE_VISIBLES = 243;  // every material of the chosen family is visible
// every material of the chosen family is pickable (`rec`)
constexpr int BS_MATERIAUX_FAMILLE_RECHERCHE = 244;
constexpr int BS_CARAC_COUCHE_ACTIVE = 268;  // piece characteristics count only the active layer istate[67]
// piece characteristics count only the active material istate[74]
constexpr int BS_CARAC_MATERIAU_ACTIF = 269;
constexpr int BS_CARAC_PLAN_ACTIF = 270;  // piece characteristics count only the active plane istate[35]
constexpr int BS_BA_COT_272 = 272;  // flag read and set by ba_cot01.cpp, ba_cot_test.cpp
constexpr int BS_BA_PLT_298 = 298;  // flag read and set by ba_plt03.cpp
constexpr int BS_BA_PLT_299 = 299;  // flag read and set by ba_plt03.cpp
constexpr int BS_BA_PLT_300 = 300;  // flag read and set by ba_plt03.cpp
constexpr int BS_FILTRE_FENETRES = 308;  // the element-family flags also filter what the windows show
constexpr int BS_BA_PLT_317 = 317;  // flag read and set by ba_plt03.cpp, ba_equ_test.cpp
constexpr int BS_BA_PLT_318 = 318;  // flag read and set by ba_plt03.cpp, ba_equ_test.cpp
// flag read and set by ba_plt03.cpp, ba_equ_test.cpp, ba_equ_panel_test.cpp
constexpr int BS_BA_PLT_319 = 319;
constexpr int BS_TRISYM = 333;  // `ETAT` field `trisym`
// flag read and set by ba_plt03.cpp, ba_equ_test.cpp, ba_equ_panel_test.cpp
constexpr int BS_BA_PLT_351 = 351;
// flag read and set by ba_plc_test.cpp, ba_plt_commande_test.cpp, ba_plt_bench.cpp
constexpr int BS_BA_PLT_361 = 361;
constexpr int BS_BA_MAJ_363 = 363;  // flag read and set by ba_maj01.cpp
constexpr int BS_TRACEUR_TYP_BIT0 = 410;  // bit 0 of the plotter's type word `typ`
constexpr int BS_TRACEUR_TYP_BIT5 = 411;  // bit 5 of the plotter's type word `typ`
constexpr int BS_TRACEUR_TYP_BIT4 = 412;  // bit 4 of the plotter's type word `typ`
constexpr int BS_BA_PLT_413 = 413;  // flag read and set by ba_plt_test.cpp
constexpr int BS_TRACEUR_TYP_BIT1 = 415;  // bit 1 of the plotter's type word `typ`
constexpr int BS_BA_PLT_416 = 416;  // flag read and set by ba_plt02.cpp, ba_plt_test.cpp
constexpr int BS_BA_PLT_417 = 417;  // flag read and set by ba_plt02.cpp
constexpr int BS_BA_PLT_418 = 418;  // flag read and set by ba_plt02.cpp
constexpr int BS_TRACEUR_DERNIER = 419;  // the plotter edited is the last of the list, not istate[206]
constexpr int BS_BA_PLT_451 = 451;  // flag read and set by ba_plt03.cpp, ba_equ_test.cpp
constexpr int BS_BA_MAJ_462 = 462;  // flag read and set by ba_maj01.cpp
constexpr int BS_COULEURS_PROPRES = 485;  // elements are drawn in their own colours
constexpr int BS_PIECE_MODIFIEE = 498;  // the piece has changed since it was last saved
constexpr int BS_TEXTE_REMPLI = 518;  // text filled (`text_rempli`)
constexpr int BS_BA_MAJ_519 = 519;  // flag read and set by ba_maj_test.cpp
constexpr int BS_BA_MAJ_520 = 520;  // flag read and set by ba_maj_test.cpp
constexpr int BS_COTE_TEXTE_BIT16 = 521;  // bit 16 of the current dimension's text flags (`flag_texte`)
constexpr int BS_BA_MAT_535 = 535;  // flag read and set by ba_mat_test.cpp, ba_mat02.cpp, ba_mat01.cpp
constexpr int BS_BA_TXT_543 = 543;  // flag read and set by ba_txt_test.cpp, ba_txt01.cpp, ge_txt_test.cpp
constexpr int BS_BA_COU_545 = 545;  // flag read and set by ba_cou_mosaique_test.cpp, ba_cou02.cpp
constexpr int BS_MODE_PARAMETRIQUE = 547;  // parametric mode: elements keep their histories
constexpr int BS_SAUVE_FIN_TRAVAIL = 554;  // save the piece when the work ends
constexpr int BS_COTE_TEXTE_BIT32 = 555;  // bit 32 of the current dimension's text flags (`flag_texte`)
constexpr int BS_BA_MAJ_562 = 562;  // flag read and set by ba_maj_test.cpp
constexpr int BS_BA_MAJ_565 = 565;  // flag read and set by ba_maj_test.cpp
constexpr int BS_BA_ETF_567 = 567;  // flag read and set by ba_etf_test.cpp
constexpr int IS_GENRE_TRAVAIL = 4;  // kind of work
constexpr int IS_NB_FENETRES = 5;  // number of windows in the window order `ordfen`
constexpr int IS_GENRE_GRILLE = 9;  // grid kind
constexpr int IS_COULEUR_OPTION_ALLUMEE = 10;  // colour in which option buttons that are on are lit
constexpr int IS_BA_PAR_14 = 14;  // integer read and set by ge_tra_test.cpp, ba_par05.cpp, ge_tra01.cpp
constexpr int IS_TRAJET_SUIVANT = 17;  // the next trajectory number
// integer read and set by ge_rex_graine_test.cpp, ba_cot01.cpp, ba_maj_panel_test.cpp
constexpr int IS_BA_COT_18 = 18;
// integer read and set by ba_maj_test.cpp, ba_txt01.cpp, ge_cotang_ecran_test.cpp
constexpr int IS_BA_TXT_21 = 21;
constexpr int IS_MULTITECHNOS = 22;  // multi-technology count, at least 1
constexpr int IS_AFFICHAGE_OUTIL = 28;  // tool display mode
constexpr int IS_MODE_FENETRE_UNIQUE = 38;  // single-window mode
constexpr int IS_BA_PIE_41 = 41;  // integer read and set by ba_pie_test.cpp, ba_pie01.cpp, ba_pie.h
constexpr int IS_DECOMPOSITION = 44;  // decomposition mode (0, 1, 2)
constexpr int IS_SANS_ECRITURE_PIECE = 48;  // when non-zero, writing a piece is skipped
// integer read and set by ba_txt01.cpp, ge_cotang_ecran_test.cpp, ge_txt_test.cpp
constexpr int IS_BA_TXT_49 = 49;
constexpr int IS_OPTION_LECTURE_GEOMETRIE = 51;  // the geometry reading option
constexpr int IS_BA_DMO_52 = 52;  // integer read and set by fi_pce_test.cpp, ba_dmo01.cpp, ba_pce_test.cpp
constexpr int IS_CARAC_MANIP = 53;  // manipulation characteristic (0 to 3)
constexpr int IS_POSITION_SURFACE = 54;  // surface position mode (0, 1, 2)
constexpr int IS_TANGENTE_SURFACE = 55;  // surface tangent mode (0, 1, 2)
constexpr int IS_COPIE_21_JEU1 = 57;  // copy of text integer istate[21] in attribute set 1
constexpr int IS_COPIE_21_JEU2 = 58;  // copy of text integer istate[21] in attribute set 2
constexpr int IS_PROFIL = 63;  // active profile (`ETAT` field `profil`)
constexpr int IS_FLECHE2_COTE = 64;  // arrow type of the dimension's second end (`typfleche2`)
constexpr int IS_FLECHE1_COTE = 65;  // arrow type of the dimension's first end (`typfleche1`)
constexpr int IS_BA_COT_66 = 66;  // integer read and set by ba_cot01.cpp, ba_maj01.cpp, ba_cot_test.cpp
constexpr int IS_BA_COT_68 = 68;  // integer read and set by ba_cot01.cpp, ba_cot_test.cpp
constexpr int IS_CADRE_COTE = 69;  // frame type of the dimension text (`typcadre` + 1)
constexpr int IS_COPIE_267_JEU1 = 70;  // copy of text integer istate[267] in attribute set 1
constexpr int IS_COPIE_267_JEU2 = 71;  // copy of text integer istate[267] in attribute set 2
// integer read and set by ba_cot01.cpp, ge_cotang_ecran_test.cpp, ge_cot31_test.cpp
constexpr int IS_BA_COT_72 = 72;
constexpr int IS_BA_COT_73 = 73;  // integer read and set by ba_cot01.cpp, ba_cot_test.cpp
// integer read and set by ba_txt01.cpp, ge_cotang_ecran_test.cpp, ge_txt_test.cpp
constexpr int IS_BA_TXT_88 = 88;
constexpr int IS_BA_COT_89 = 89;  // integer read and set by ge_cot11_test.cpp, ba_cot01.cpp, ba_cot_test.cpp
constexpr int IS_BA_COU_90 = 90;  // integer read and set by ba_cou_test.cpp, ba_cou01.cpp, io_pan_test.cpp
// integer read and set by ge_cot11_test.cpp, ge_cot81_test.cpp, mi_cot_test.cpp
constexpr int IS_GE_COT_91 = 91;
// integer read and set by ge_cot21_test.cpp, ba_cot01.cpp, ge_cot71_test.cpp
constexpr int IS_BA_COT_92 = 92;
// integer read and set by ba_cot01.cpp, ge_cotang_ecran_test.cpp, ge_cot31_test.cpp
constexpr int IS_BA_COT_93 = 93;
// integer read and set by ba_cot01.cpp, ge_cotang_ecran_test.cpp, ge_cot31_test.cpp
constexpr int IS_BA_COT_94 = 94;
// integer read and set by ba_cot01.cpp, ge_cot51_test.cpp, ge_cot11_test.cpp
constexpr int IS_BA_COT_98 = 98;
// integer read and set by ba_cot01.cpp, ge_cot11_test.cpp, ge_rex_graine_test.cpp
constexpr int IS_BA_COT_99 = 99;
constexpr int IS_BA_CFG_100 = 100;  // integer read and set by ba_cfg_test.cpp
constexpr int IS_BA_FENETRE = 102;  // `ba` of the current window + 1
constexpr int IS_DISPOSITION_VUES = 107;  // layout of the standard views of a new piece (0 none)
// integer read and set by ge_cot71_test.cpp, ge_cot41_test.cpp, ba_cot01.cpp
constexpr int IS_BA_COT_108 = 108;
// integer read and set by ba_cot01.cpp, ge_cot71_test.cpp, ge_cot41_test.cpp
constexpr int IS_BA_COT_109 = 109;
// material chosen in the material panel; its family is (value - 1) / 32
constexpr int IS_MATERIAU_CHOISI = 111;
constexpr int IS_COULEUR_MATERIAU = 112;  // colour of the chosen material
constexpr int IS_BA_MAJ_140 = 140;  // integer read and set by ba_maj_test.cpp, ba_maj01.cpp
constexpr int IS_BA_MAJ_142 = 142;  // integer read and set by fi_cat_test.cpp, ba_maj_test.cpp, ba_maj01.cpp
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
constexpr int IS_BA_PLT_207 = 207;  // integer read and set by ba_plt02.cpp, ba_plt01.cpp, io_dev01.cpp
constexpr int IS_BA_PLT_212 = 212;  // integer read and set by ba_plt01.cpp, io_dev01.cpp, ba_plt_test.cpp
constexpr int IS_TRAIT_TRACEUR = 213;  // plotter line style of the chosen texture + 1
constexpr int IS_PLUME_TRACEUR = 214;  // plotter pen of the chosen texture
constexpr int IS_BA_PLT_219 = 219;  // integer read and set by ba_plt03.cpp
constexpr int IS_BA_PLT_220 = 220;  // integer read and set by ba_plt03.cpp
constexpr int IS_BA_PLT_221 = 221;  // integer read and set by ba_plt03.cpp
constexpr int IS_BA_PLT_222 = 222;  // integer read and set by ba_plt03.cpp
constexpr int IS_PLUMES_TRACEUR = 253;  // pen count of the chosen plotter (`nbpen`)
constexpr int IS_BA_PLT_254 = 254;  // integer read and set by ba_plt02.cpp, ba_plt_test.cpp
constexpr int IS_FORMATS_TRACEUR = 255;  // format count of the chosen plotter (`nbformat`)
constexpr int IS_BA_PLT_257 = 257;  // integer read and set by ba_plt_test.cpp
constexpr int IS_COULEURS_PERIPHERIQUE = 260;  // colour count of the output device
constexpr int IS_BA_PLT_261 = 261;  // integer read and set by ba_plt02.cpp
// integer read and set by ba_txt01.cpp, ba_txt_test.cpp, ge_cotang_ecran_test.cpp
constexpr int IS_BA_TXT_267 = 267;
constexpr int IS_RASTRES_TRACEUR = 285;  // rasters of the chosen plotter (`rastres`)
constexpr int IS_BA_MAJ_292 = 292;  // integer read and set by ba_maj01.cpp, ba_maj_test.cpp
// integer read and set by ba_plt_commande_test.cpp, ba_plt04.cpp, gd_feuille_test.h
constexpr int IS_BA_PLT_293 = 293;
constexpr int IS_ELEMENT_MEMO_8 = 304;  // element number remembered by commands (`MAXELT_gen`: none)
constexpr int IS_BA_COT_314 = 314;  // integer read and set by ba_cot01.cpp, ge_cot51_test.cpp
constexpr int IS_BA_MAJ_315 = 315;  // integer read and set by ba_maj01.cpp, ba_cot01.cpp
constexpr int IS_MATERIAU_PANEL = 322;  // material shown in the material panel
constexpr int IS_BA_STA_425 = 425;  // integer read and set by ba_sta_test.cpp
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
constexpr int RS_GE_COT_15 = 15;  // real read and set by ge_cot71_test.cpp, ba_cot_test.cpp, ge_cot71.cpp
constexpr int RS_BA_COT_20 = 20;  // real read and set by io_pan_test.cpp, io_pan05_test.cpp, ba_cot01.cpp
constexpr int RS_BA_MAJ_24 = 24;  // real read and set by ba_maj_test.cpp
constexpr int RS_COPIE_39_JEU1 = 25;  // copy of text real rstate[39] in attribute set 1
constexpr int RS_COPIE_194_JEU1 = 26;  // copy of text real rstate[194] in attribute set 1
constexpr int RS_BA_MAJ_27 = 27;  // real read and set by ba_maj_test.cpp
constexpr int RS_COPIE_39_JEU2 = 28;  // copy of text real rstate[39] in attribute set 2
constexpr int RS_COPIE_194_JEU2 = 29;  // copy of text real rstate[194] in attribute set 2
// real read and set by ba_cot01.cpp, ge_cotang_ecran_test.cpp, ge_cotang_bench.cpp
constexpr int RS_BA_COT_33 = 33;
constexpr int RS_COPIE_195_JEU1 = 34;  // copy of the text slant rstate[195] in attribute set 1
constexpr int RS_COPIE_195_JEU2 = 35;  // copy of the text slant rstate[195] in attribute set 2
constexpr int RS_DECALAGE_OBSTACLE_XY = 36;  // obstacle offset in x and y
constexpr int RS_DECALAGE_OBSTACLE_Z = 37;  // obstacle offset in z
constexpr int RS_BA_TXT_38 = 38;  // real read and set by ge_txt_test.cpp, ba_txt01.cpp, gd_cmd_voc_test.cpp
// real read and set by ba_txt01.cpp, gd_cmd_voc_test.cpp, ge_cotang_ecran_test.cpp
constexpr int RS_BA_TXT_39 = 39;
constexpr int RS_ALTITUDE_COPIE = 58;  // copy of the current altitude shown in a second panel item
constexpr int RS_COTE_TL1 = 73;  // dimension value `tl1`
constexpr int RS_COTE_TL2 = 74;  // dimension value `tl2`
constexpr int RS_BA_COT_98 = 98;  // real read and set by ba_cot01.cpp, mi_cot_test.cpp, mi_bench.cpp
constexpr int RS_BA_COT_99 = 99;  // real read and set by ba_cot01.cpp, mi_cot_test.cpp, mi_bench.cpp
constexpr int RS_BA_COT_100 = 100;  // real read and set by ba_cot01.cpp, mi_cot_test.cpp, mi_bench.cpp
constexpr int RS_EPAISSEUR_MATERIAU = 110;  // thickness of the chosen material, in the piece's unit
constexpr int RS_HAUTEUR_MATERIAU = 111;  // height of the chosen material, in the piece's unit
constexpr int RS_LONGUEUR_MATERIAU = 112;  // length of the chosen material, in the piece's unit
constexpr int RS_AL_FENETRE = 123;  // `al` of the current window
// first of the reals of the 8-point bounding box (`determine_boite_8points_englobante`)
constexpr int RS_BOITE_ENGLOBANTE = 159;
constexpr int RS_TEXTE_REEL_194 = 194;  // text real copied into rstate[26] or rstate[29] by attribute set
constexpr int RS_INCLINAISON_TEXTE = 195;  // text slant, -70 to 70
constexpr int RS_CONSTANTE_CROIX = 226;  // the cross constant of the input layer
constexpr int RS_BA_EQU_245 = 245;  // real read and set by ba_equ_test.cpp
constexpr int RS_BA_PLT_256 = 256;  // real read and set by ba_plt03.cpp, ba_equ_test.cpp
constexpr int RS_BA_EQU_259 = 259;  // real read and set by ba_equ_test.cpp
constexpr int RS_PAS_TRACEUR = 260;  // step of the chosen plotter (`pas`)
constexpr int RS_INTERLIGNE = 275;  // line spacing of texts (`interligne`)
constexpr int RS_HAUTEUR_ETIQUETTE = 277;  // label height
constexpr int RS_RAPPORT_ETIQUETTE = 278;  // character ratio of labels
constexpr int RS_EPSUV = 293;  // parametric tolerance `epsuv` (above `tolmC`, below 0.5)
constexpr int RS_BA_PAR_301 = 301;  // real read and set by ba_par02_test.cpp, ge_pla_pts_test.cpp
constexpr int RS_BA_PAR_302 = 302;  // real read and set by ba_par02_test.cpp
constexpr int RS_BA_MAT_318 = 318;  // real read and set by ba_mat02.cpp, ba_mat_test.cpp
constexpr int RS_LONG_CADRE_TEXTE = 319;  // frame length of a vocabulary text (`long_cadre`)
constexpr int RS_BA_STA_421 = 421;  // real read and set by ba_sta_test.cpp

// ---- 3d/geo: the geometry commands (points, segments, arcs, blocks, dimensions, texts)

constexpr int BS_HORAIRE = 2;  // arcs turn clockwise (`achoraire`)
constexpr int BS_ILLIMITE = 3;  // unlimited elements (option command `acillimite`)
constexpr int BS_GE_MES_4 = 4;  // flag read and set by ge_mes41.cpp, ge_sel01.cpp, ge_man51.cpp
constexpr int BS_SUITE = 11;  // option of the command `acsuite`
constexpr int BS_ATTACHE = 15;  // attachment (option `acattache`)
constexpr int BS_GE_PLA_17 = 17;  // flag read and set by ge_pla08.cpp, ge_pla06.cpp, ge_pla04.cpp
constexpr int BS_GE_BLO_31 = 31;  // flag read and set by ge_blo61.cpp, ge_blo_sta_test.cpp, ge_blo71.cpp
constexpr int BS_SUPPRO = 32;  // `acsuppro` option
constexpr int BS_LMIRE = 37;  // `aclmire` option
constexpr int BS_ALTITUDE = 40;  // altitude option (`acaltitude`)
constexpr int BS_GE_REV_51 = 51;  // flag read and set by ge_rev01.cpp, ge_tra01.cpp, ge_cot_test.cpp
constexpr int BS_GE_SEG_52 = 52;  // flag read and set by ge_seg11.cpp, ge_rep11.cpp
constexpr int BS_GE_REV_53 = 53;  // flag read and set by ge_rev01.cpp, ge_tra01.cpp, ge_cot_test.cpp
constexpr int BS_POLES = 54;  // draw the pole nets of curves and surfaces (toggle `acpoles`)
constexpr int BS_SERIEPARALLEL = 55;  // series or parallel (option `acserieparallel`)
constexpr int BS_BA_COT_58 = 58;  // flag read and set by ba_cot01.cpp, ge_cot81.cpp, ge_cot61.cpp
constexpr int BS_GE_COT_67 = 67;  // flag read and set by ge_cot71.cpp, ba_cot01.cpp, ge_cot21_test.cpp
constexpr int BS_MODHIS = 69;  // history modification (option `acmodhis`)
constexpr int BS_GE_BLO_72 = 72;  // flag read and set by ge_blo02.cpp, ge_seg11.cpp, ge_blo61.cpp
constexpr int BS_GE_REP_73 = 73;  // flag read and set by ge_rep11.cpp, ge_blo02.cpp, ge_blo43.cpp
constexpr int BS_GE_SEG_74 = 74;  // flag read and set by ge_seg11.cpp, ge_seg11_test.cpp
// flag read and set by ge_cot81_test.cpp, ge_cot81.cpp, ge_cot81_bloc_test.cpp
constexpr int BS_GE_COT_77 = 77;
constexpr int BS_GE_SEG_96 = 96;  // flag read and set by mi_seg_test.cpp, mi_dialogue_test.cpp, ge_seg01.cpp
constexpr int BS_DECALAGE_ORIGINE_GRILLE = 97;  // the grid origin offset (rstate[30], rstate[31]) is in use
constexpr int BS_GE_HAC_112 = 112;  // flag read and set by ge_hac02.cpp, ag_pro03.cpp, ag_pro03_test.cpp
// flag read and set by ge_pro12.cpp, ge_ppa_test.cpp, ge_rex_graine_test.cpp
constexpr int BS_GE_PRO_123 = 123;
constexpr int BS_RAYON_CONGE_PANEL = 126;  // the fillet radius is taken from the panel without asking
constexpr int BS_GE_ARC_127 = 127;  // flag read and set by ge_arc01.cpp, ge_arc_test.cpp
constexpr int BS_GE_ARC_128 = 128;  // flag read and set by ge_arc01.cpp, ge_arc_test.cpp
constexpr int BS_GE_ARC_136 = 136;  // flag read and set by ge_arc01.cpp, ge_arc_test.cpp, mi_arc.cpp
constexpr int BS_GE_ARC_137 = 137;  // flag read and set by ge_arc01.cpp, ge_arc_test.cpp
constexpr int BS_GE_REC_138 = 138;  // flag read and set by ge_rec02.cpp, ge_recm_test.cpp, mi_man_test.cpp
constexpr int BS_GE_REC_139 = 139;  // flag read and set by ge_rec02.cpp, ge_recm_test.cpp
constexpr int BS_GE_REC_140 = 140;  // flag read and set by ge_recm_test.cpp, ge_rec02.cpp
// altitude type of blocks and staircases (`type_altitude`): set forces the altitude rstate[2]
constexpr int BS_TYPE_ALTITUDE = 185;
constexpr int BS_GE_BLO_189 = 189;  // flag read and set by ge_blo61.cpp, ge_blo_sta_test.cpp, ge_seg11.cpp
constexpr int BS_GE_PFI_190 = 190;  // flag read and set by ge_pfi01.cpp
// set for the duration of an instantaneous rotation of the piece
constexpr int BS_ROTATION_INSTANTANEE = 193;
constexpr int BS_GE_BLO_227 = 227;  // flag read and set by ge_blo_sta_test.cpp
constexpr int BS_GE_BLO_228 = 228;  // flag read and set by ge_blo_sta_test.cpp
constexpr int BS_GE_BLO_229 = 229;  // flag read and set by ge_blo_sta_test.cpp
constexpr int BS_GE_BLO_230 = 230;  // flag read and set by ge_blo_sta_test.cpp
constexpr int BS_GE_BLO_231 = 231;  // flag read and set by ge_blo_sta_test.cpp
constexpr int BS_GE_BLO_232 = 232;  // flag read and set by ge_blo_sta_test.cpp
constexpr int BS_GE_ESC_274 = 274;  // flag read and set by ge_esc_moni_test.cpp
// flag read and set by ge_esc05.cpp, ge_esc_moni_test.cpp, ge_esc_test.cpp
constexpr int BS_GE_ESC_279 = 279;
constexpr int BS_GE_ESC_280 = 280;  // flag read and set by ge_esc05.cpp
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
constexpr int BS_GD_REPET_315 = 315;  // flag read and set by gd_repet.cpp, gd_repet_test.cpp, ge_man91.cpp
constexpr int BS_GE_BLO_334 = 334;  // flag read and set by ge_blo_sta_test.cpp
constexpr int BS_GE_BLO_335 = 335;  // flag read and set by ge_blo_sta_test.cpp
constexpr int BS_GE_BLO_336 = 336;  // flag read and set by ge_blo_sta_test.cpp
constexpr int BS_GE_MAN_359 = 359;  // flag read and set by ge_mgr_test.cpp, ge_man06.cpp, ge_mgr01.cpp
constexpr int BS_GE_REC_362 = 362;  // flag read and set by ge_rec02.cpp, ge_recm_test.cpp
constexpr int BS_GE_BLO_364 = 364;  // flag read and set by ge_blo_def_moni_test.cpp, ge_blo13.cpp
constexpr int BS_IO_FME_380 = 380;  // flag read and set by io_fme01.cpp, io_ini01_test.cpp, ai_bln_test.cpp
constexpr int BS_GE_SEG_392 = 392;  // flag read and set by ge_seg11.cpp, ge_seg11_test.cpp, mi_seg.cpp
constexpr int BS_BA_PAR_426 = 426;  // flag read and set by ge_man91_test.cpp, ba_par02.cpp, ba_par02_test.cpp
constexpr int BS_GE_SEG_450 = 450;  // flag read and set by ge_coin_dia_test.cpp, ge_seg31.cpp
// flag read and set by ge_cot81.cpp, ge_cot81_test.cpp, ge_cot81_bloc_test.cpp
constexpr int BS_GE_COT_480 = 480;
constexpr int BS_EPAISSEUR_STYLE = 484;  // line widths are taken from the line style (style / 100)
constexpr int BS_GE_ESC_490 = 490;  // flag read and set by ge_esc05.cpp
constexpr int BS_GE_PLA_492 = 492;  // flag read and set by ge_pla08.cpp, ge_pla03.cpp, ge_pla_usi_test.cpp
constexpr int BS_GE_PLA_493 = 493;  // flag read and set by ge_pla08.cpp, ge_pla03.cpp, ge_pla_usi_test.cpp
constexpr int BS_ESC_TYPE_CREATION = 499;  // creation type of a staircase (`type_creation`)
constexpr int BS_ESC_JUSTIFICATION = 500;  // justification of a staircase (`justification`)
// flag read and set by ge_cot81_test.cpp, ge_cot81.cpp, ge_cot81_bloc_test.cpp
constexpr int BS_GE_COT_507 = 507;
constexpr int BS_DECOMPOSE_BLOC_TEXTE = 516;  // a text block is decomposed into simple texts after it is made
constexpr int BS_GE_PLA_523 = 523;  // flag read and set by ge_pla_dia_test.cpp, ge_pla06.cpp, ge_pla03.cpp
constexpr int BS_TEXTE_23_CHANGE = 529;  // set when text item 23 is stored
constexpr int BS_GE_BLO_536 = 536;  // flag read and set by ge_blo61.cpp, ge_blo02.cpp, ge_blo13.cpp
constexpr int BS_GE_LIM_537 = 537;  // flag read and set by ge_lim01.cpp, ge_repm.h, ge_lim_test.cpp
constexpr int BS_GE_BLO_539 = 539;  // flag read and set by ge_blo01.cpp
constexpr int BS_GE_PRO_541 = 541;  // flag read and set by ge_pps_test.cpp, ge_pro13.cpp
constexpr int BS_GE_TXT_542 = 542;  // flag read and set by ge_txt02.cpp, mi_txt_test.cpp, ge_txt_test.cpp
constexpr int BS_GE_SEL_544 = 544;  // flag read and set by ge_sel_test.cpp, ge_sel01.cpp
constexpr int BS_GE_MAN_556 = 556;  // flag read and set by ge_man07_test.cpp, ge_man07.cpp
constexpr int BS_GE_REP_566 = 566;  // flag read and set by ge_rep11_test.cpp, ge_rep11.cpp, ba_etf_test.cpp
constexpr int IS_TRAIT = 0;  // line style given to new elements
constexpr int IS_MODE_TRACE = 1;  // drawing mode; negative draws in erase mode
constexpr int IS_COULEUR = 2;  // colour given to new elements (`ETAT` field `couleur`)
// element remembered for the continuation option (`MAXELT_gen` of the current piece: none)
constexpr int IS_ELEMENT_SUITE = 11;
// integer read and set by ge_blo_sta_test.cpp, ge_blo61.cpp, lw_txt03_test.cpp
constexpr int IS_GE_BLO_13 = 13;
constexpr int IS_COULEUR_FONCTION = 23;  // colour in which the running function is lit (`allumefctm`)
constexpr int IS_GE_SEG_25 = 25;  // integer read and set by ge_seg11_test.cpp, ge_seg11.cpp, mi_bench.cpp
constexpr int IS_ENTREE_SPLINE = 26;  // spline input mode (1, 2, 3)
constexpr int IS_GE_PLA_27 = 27;  // integer read and set by ge_pla08.cpp, ge_pla03.cpp, ge_pla_test.cpp
constexpr int IS_PLAN_ACTIF = 35;  // active work plane
constexpr int IS_GROUPE = 56;  // group given to new elements
constexpr int IS_COUCHE = 67;  // active layer (`ETAT` field `couche`)
constexpr int IS_MATERIAU = 74;  // active material (`ETAT` field `niveau`)
constexpr int IS_ATTR_COULEUR = 75;  // pending colour (`init_attribut_tracer`)
constexpr int IS_ATTR_INTENSITE = 78;  // pending intensity
// the modifier with which continued digitising takes a point of the last element istate[11]
constexpr int IS_MODIF_SUITE = 79;
constexpr int IS_CHOIX_224_226 = 80;  // one choice among the three flags 224 to 226, kept as 1..3
// integer read and set by ge_blo71.cpp, ge_blo_sta_test.cpp, ge_blo_moni_test.cpp
constexpr int IS_GE_BLO_81 = 81;
constexpr int IS_GE_BLO_84 = 84;  // integer read and set by ge_blo02.cpp, mi_seg_test.cpp, ge_seg11_test.cpp
constexpr int IS_GE_MAN_95 = 95;  // integer read and set by ge_man06_test.cpp, ge_man06.cpp, gd_repet.cpp
constexpr int IS_GE_BLO_97 = 97;  // integer read and set by ge_blo71.cpp, ge_blo_sta_test.cpp, ge_blo52.cpp
constexpr int IS_GE_SEG_132 = 132;  // integer read and set by ge_seg01.cpp, ge_seg11.cpp, ge_mes_dia_test.cpp
// integer read and set by ge_pro12.cpp, ge_ppa_test.cpp, ge_rex_graine_test.cpp
constexpr int IS_GE_PRO_133 = 133;
// integer read and set by ge_pro12.cpp, ge_ppa_test.cpp, ge_rex_graine_test.cpp
constexpr int IS_GE_PRO_134 = 134;
// block deformation mode (1 move, 2 push a face, 3 push an edge across its face, ...)
constexpr int IS_MODE_DEFORMATION = 136;
constexpr int IS_GENRE_POINTS_FICHIER = 141;  // kind of the point-file command: `typdef` - 1099
constexpr int IS_GE_BLO_149 = 149;  // integer read and set by ge_blo52.cpp, ge_blo71.cpp, ge_blo_sta_test.cpp
constexpr int IS_CO_FCA_180 = 180;  // integer read and set by co_fca01.cpp, ge_seg01.cpp, su_std_eta.cpp
constexpr int IS_COTE_MOD0 = 190;  // dimension modifier `mod0`
constexpr int IS_COTE_MOD1 = 191;  // dimension modifier `mod1`
// integer read and set by ge_cot81.cpp, ge_cot81_test.cpp, ge_cot81_bloc_test.cpp
constexpr int IS_GE_COT_192 = 192;
constexpr int IS_ESC_NBMARCHES_COMPO = 194;  // step count of a composed staircase (`nbmarches_compo`)
constexpr int IS_GE_MAN_202 = 202;  // integer read and set by ge_man06_test.cpp, ge_man06.cpp
constexpr int IS_GE_MAN_216 = 216;  // integer read and set by ge_mgr_test.cpp, ge_man06.cpp, ge_mgr01.cpp
constexpr int IS_GE_ESC_228 = 228;  // integer read and set by ge_esc01.cpp, ge_blo.h, ge_esc05.cpp
// integer read and set by ge_blo_rep_moni_test.cpp, ge_blo53.cpp, ge_man06_test.cpp
constexpr int IS_GE_BLO_229 = 229;
// integer read and set by ge_blo53.cpp, ge_blo_rep_moni_test.cpp, ge_blo_cre_test.cpp
constexpr int IS_GE_BLO_230 = 230;
// integer read and set by ge_seg31.cpp, ge_coin_dia_test.cpp, ge_rex_graine_test.cpp
constexpr int IS_GE_SEG_231 = 231;
constexpr int IS_GE_REC_232 = 232;  // integer read and set by ge_recm_test.cpp, ge_rec02.cpp
// step count of a spiral or helical staircase (`nbmarches_spirhelic`)
constexpr int IS_ESC_NBMARCHES_SPIRHELIC = 240;
constexpr int IS_GE_MAN_265 = 265;  // integer read and set by ge_man71_test.cpp, ge_man71.cpp
constexpr int IS_GE_MAN_266 = 266;  // integer read and set by ge_man71.cpp, ge_man71_test.cpp
constexpr int IS_GE_BLO_277 = 277;  // integer read and set by ge_blo_sta_test.cpp, ge_blo71.cpp, ge_blo52.cpp
constexpr int IS_GE_BLO_278 = 278;  // integer read and set by ge_blo61.cpp, ge_seg11.cpp, ge_blo_sta_test.cpp
constexpr int IS_GE_PRO_284 = 284;  // integer read and set by ge_pps_test.cpp, ge_pro13.cpp
// integer read and set by ge_pla03.cpp, ge_pla_test.cpp, ge_pla_dia_test.cpp
constexpr int IS_GE_PLA_295 = 295;
// integer read and set by ge_pla06.cpp, ge_pla_dia_test.cpp, ge_pla_pts_test.cpp
constexpr int IS_GE_PLA_296 = 296;
constexpr int IS_ELEMENT_MEMO_1 = 297;  // element number remembered by commands (`MAXELT_gen`: none)
constexpr int IS_ELEMENT_MEMO_2 = 298;  // element number remembered by commands (`MAXELT_gen`: none)
constexpr int IS_ELEMENT_MEMO_3 = 299;  // element number remembered by commands (`MAXELT_gen`: none)
constexpr int IS_GE_SGG_306 = 306;  // integer read and set by ge_poi_test.cpp, ge_sgg01.cpp
constexpr int IS_GE_BLO_326 = 326;  // integer read and set by ge_blo_sta_test.cpp
constexpr int IS_GE_PRO_328 = 328;  // integer read and set by ge_pps_test.cpp, ge_pro13.cpp
constexpr int RS_ALTITUDE = 2;  // current altitude (`choix_altitude`), the height of the grid
constexpr int RS_RAPPORT_TEXTE_COTE = 12;  // text ratio of new dimensions
constexpr int RS_ORIGINE_GRILLE_X = 30;  // grid origin offset, x
constexpr int RS_ORIGINE_GRILLE_Y = 31;  // grid origin offset, y
// real read and set by ge_cot81_test.cpp, ge_cot81.cpp, ge_cot81_bloc_test.cpp
constexpr int RS_GE_COT_40 = 40;
constexpr int RS_RAYON = 44;  // radius of circles and arcs
constexpr int RS_GE_SEG_45 = 45;  // real read and set by ge_seg01.cpp, ge_blo61.cpp, ge_blo02.cpp
constexpr int RS_GE_SEG_46 = 46;  // real read and set by ge_seg01.cpp, ge_blo61.cpp, ge_blo02.cpp
constexpr int RS_GE_BLO_47 = 47;  // real read and set by ge_blo61.cpp, ge_blo_cre_test.cpp, mi_pix.cpp
constexpr int RS_GE_BLO_48 = 48;  // real read and set by ge_blo03.cpp, ge_blo_cre_test.cpp, ge_blo61.cpp
constexpr int RS_GE_BLO_49 = 49;  // real read and set by ge_blo_sta_test.cpp, ge_blo02.cpp, ge_seg11.cpp
constexpr int RS_GE_BLO_50 = 50;  // real read and set by ge_blo02.cpp, ge_seg11.cpp, ge_blo_sta_test.cpp
constexpr int RS_GE_BLO_51 = 51;  // real read and set by ge_blo02.cpp, ge_seg11.cpp, ge_blo_sta_test.cpp
// real read and set by ge_blo_rep_moni_test.cpp, ge_blo_cre_test.cpp, ge_blo02.cpp
constexpr int RS_GE_BLO_52 = 52;
constexpr int RS_GE_BLO_53 = 53;  // real read and set by ge_blo61.cpp, ge_blo02.cpp, ge_seg11.cpp
constexpr int RS_GE_BLO_54 = 54;  // real read and set by ge_seg11_test.cpp, ge_blo02.cpp, ge_seg11.cpp
constexpr int RS_GE_SEG_55 = 55;  // real read and set by ge_seg11_test.cpp, ge_seg11.cpp
constexpr int RS_GE_BLO_59 = 59;  // real read and set by ge_blo13.cpp, ge_blo_def_moni_test.cpp
constexpr int RS_GE_BLO_60 = 60;  // real read and set by ba_maj_test.cpp, ge_blo61.cpp, ge_blo_cre_test.cpp
// real read and set by ge_blo71.cpp, ge_blo_cre_test.cpp, ge_blo_sta_test.cpp
constexpr int RS_GE_BLO_61 = 61;
// real read and set by ge_blo_cre_test.cpp, ob_fil01.cpp, ge_blo_sta_test.cpp
constexpr int RS_OB_FIL_62 = 62;
constexpr int RS_BLOC_CADRE_HAUTEUR = 63;  // height of a block's frame
constexpr int RS_BLOC_CADRE_LONGUEUR = 64;  // length of a block's frame
constexpr int RS_GE_POI_65 = 65;  // real read and set by ge_poi01.cpp, ge_poi_test.cpp, ge_moni_test.cpp
constexpr int RS_MI_BLO_66 = 66;  // real read and set by ge_blo_sta_test.cpp, mi_blo.cpp, ge_blo52.cpp
constexpr int RS_GE_BLO_67 = 67;  // real read and set by ge_blo52.cpp, ge_blo53.cpp, ge_blo_sta_test.cpp
constexpr int RS_GE_BLO_68 = 68;  // real read and set by ge_blo02.cpp, ge_seg11.cpp, ge_blo61.cpp
constexpr int RS_RAYON_CONGE = 69;  // fillet radius from the panel
constexpr int RS_DIAMETRE = 76;  // diameter of circles and arcs
constexpr int RS_GE_MAN_84 = 84;  // real read and set by ge_man06.cpp, ge_man06_test.cpp, ge_man12.cpp
constexpr int RS_GE_MAN_85 = 85;  // real read and set by ge_man06_test.cpp, ge_man06.cpp, ge_man12_test.cpp
constexpr int RS_GE_MAN_86 = 86;  // real read and set by ge_man06_test.cpp, ge_man06.cpp, ge_man12_test.cpp
constexpr int RS_GE_MAN_87 = 87;  // real read and set by ge_man06_test.cpp, ge_man06.cpp, ge_man12_test.cpp
constexpr int RS_GE_BLO_101 = 101;  // real read and set by ge_blo02.cpp, ge_seg01.cpp, ge_seg11.cpp
constexpr int RS_GE_BLO_102 = 102;  // real read and set by ge_blo02.cpp, ge_seg01.cpp, ge_seg11.cpp
constexpr int RS_GE_BLO_103 = 103;  // real read and set by ge_blo02.cpp, ge_seg01.cpp, ge_seg11.cpp
constexpr int RS_GE_BLO_104 = 104;  // real read and set by ge_blo02.cpp, ge_seg01.cpp, ge_blo61.cpp
constexpr int RS_GE_BLO_105 = 105;  // real read and set by ge_blo02.cpp, ge_seg01.cpp, ge_blo61.cpp
constexpr int RS_GE_BLO_106 = 106;  // real read and set by ge_blo02.cpp, ge_seg01.cpp
constexpr int RS_GE_COT_119 = 119;  // real read and set by ge_cot11_test.cpp, ge_cot81.cpp, ge_cot31.cpp
// real read and set by ge_pro12.cpp, ge_ppa_test.cpp, ge_rex_graine_test.cpp
constexpr int RS_GE_PRO_134 = 134;
constexpr int RS_GE_PRO_135 = 135;  // real read and set by ge_pro13.cpp, ge_pps_test.cpp
constexpr int RS_GE_MAN_136 = 136;  // real read and set by ge_man06_test.cpp, ge_man06.cpp
constexpr int RS_GE_MAN_137 = 137;  // real read and set by ge_man06_test.cpp, ge_man06.cpp
constexpr int RS_GE_MAN_138 = 138;  // real read and set by ge_man06_test.cpp, ge_man06.cpp
constexpr int RS_GE_BLO_139 = 139;  // real read and set by ge_blo61.cpp, mi_pix.cpp, ge_blo02.cpp
constexpr int RS_GE_ARC_140 = 140;  // real read and set by ge_arc01.cpp, ge_arc_test.cpp, mi_arc.cpp
constexpr int RS_GE_ARC_141 = 141;  // real read and set by ge_arc_test.cpp, ge_arc01.cpp
constexpr int RS_GE_REC_142 = 142;  // real read and set by ge_recm_test.cpp, ge_rec02.cpp, mi_man.cpp
constexpr int RS_GE_REC_143 = 143;  // real read and set by ge_recm_test.cpp, ge_rec02.cpp
constexpr int RS_GE_PFI_147 = 147;  // real read and set by ge_pfi01.cpp, ge_pfi_test.cpp, ba_maj01.cpp
constexpr int RS_GE_PFI_148 = 148;  // real read and set by ge_pfi01.cpp, ge_pfi_test.cpp
constexpr int RS_GE_PFI_149 = 149;  // real read and set by ge_pfi01.cpp
constexpr int RS_GE_PFI_150 = 150;  // real read and set by ge_pfi01.cpp, ge_pfi_test.cpp
constexpr int RS_GE_ARC_152 = 152;  // real read and set by ge_arc01.cpp, ge_arc_test.cpp
constexpr int RS_GE_ARC_153 = 153;  // real read and set by ge_arc_test.cpp, ge_arc01.cpp
constexpr int RS_GE_BLO_154 = 154;  // real read and set by ge_blo61.cpp, mi_co3d.cpp
constexpr int RS_GE_BLO_155 = 155;  // real read and set by ge_blo61.cpp
constexpr int RS_GE_COT_165 = 165;  // real read and set by ge_cot71_test.cpp, ge_cot21.cpp, ge_cot11.cpp
constexpr int RS_GE_COT_166 = 166;  // real read and set by ge_cot71_test.cpp, ge_cot31.cpp, ba_cot01.cpp
constexpr int RS_GE_COT_167 = 167;  // real read and set by ge_cot21.cpp, ba_cot01.cpp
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
constexpr int RS_GE_MAN_198 = 198;  // real read and set by ge_man06.cpp, gd_repet.cpp, ge_man06_test.cpp
constexpr int RS_GE_MAN_199 = 199;  // real read and set by ge_man06.cpp, gd_repet.cpp
constexpr int RS_GE_MAN_200 = 200;  // real read and set by ge_man06.cpp
constexpr int RS_BLOC_LONGUEUR = 201;  // reference length of a block (`logu`)
constexpr int RS_BLOC_LARGEUR = 202;  // reference width of a block (`larg`)
constexpr int RS_BLOC_HAUTEUR = 203;  // reference height of a block (`haut`)
constexpr int RS_GE_MGR_204 = 204;  // real read and set by ge_mgr_test.cpp, ge_man06_test.cpp
constexpr int RS_GE_MGR_205 = 205;  // real read and set by ge_mgr_test.cpp, ge_man06_test.cpp
constexpr int RS_GE_MGR_206 = 206;  // real read and set by ge_mgr_test.cpp, ge_man06_test.cpp
constexpr int RS_ESC_FOULEE = 216;  // twice the step height rstate[186] plus the tread width rstate[187]
// real read and set by ge_blo_rep_moni_test.cpp, ge_blo_cre_test.cpp, ge_blo53.cpp
constexpr int RS_GE_BLO_217 = 217;
// real read and set by ge_blo_rep_moni_test.cpp, ge_blo53.cpp, ge_blo_cre_test.cpp
constexpr int RS_GE_BLO_218 = 218;
constexpr int RS_GE_SEG_219 = 219;  // real read and set by ge_seg31.cpp, ge_coin_dia_test.cpp
constexpr int RS_GE_SEG_220 = 220;  // real read and set by ge_coin_dia_test.cpp, ge_seg31.cpp
constexpr int RS_GE_REC_221 = 221;  // real read and set by ge_recm_test.cpp, ge_rec02.cpp
constexpr int RS_GE_SEG_252 = 252;  // real read and set by ge_seg11_test.cpp, mi_seg_test.cpp
constexpr int RS_GE_SEG_253 = 253;  // real read and set by ge_seg11_test.cpp, mi_seg_test.cpp
constexpr int RS_GE_SEG_254 = 254;  // real read and set by ge_seg11_test.cpp
constexpr int RS_GE_SEG_255 = 255;  // real read and set by ge_seg11_test.cpp
// real read and set by ge_blo_cre_test.cpp, ge_blo53.cpp, ge_blo_rep_moni_test.cpp
constexpr int RS_GE_BLO_266 = 266;
constexpr int RS_SOMME_MESURES = 273;  // sum of the measured values
constexpr int RS_MOYENNE_MESURES = 274;  // mean of the measured values
constexpr int RS_GE_SEG_284 = 284;  // real read and set by ge_seg11_test.cpp, ge_seg11.cpp, mi_seg_test.cpp
constexpr int RS_PLAN_PSI0 = 286;  // plane angle `psi0` (`init_activite_state`)
constexpr int RS_PLAN_TETA0 = 287;  // plane angle `teta0` (`init_activite_state`)
constexpr int RS_PLAN_PSI1 = 288;  // plane angle `psi1` (`init_activite_state`)
constexpr int RS_PLAN_TETA1 = 289;  // plane angle `teta1` (`init_activite_state`)
constexpr int RS_GE_PLA_295 = 295;  // real read and set by ge_pla_test.cpp, ge_pla_dia_test.cpp, ge_pla05.cpp
constexpr int RS_GE_PLA_298 = 298;  // real read and set by ge_pla_test.cpp, ge_poi_test.cpp, ge_pla04.cpp
// real read and set by ge_pla_test.cpp, ge_poi_test.cpp, ba_par02_test.cpp
constexpr int RS_GE_PLA_299 = 299;
// real read and set by ge_pla_test.cpp, ge_poi_test.cpp, ge_pla_dia_test.cpp
constexpr int RS_GE_PLA_300 = 300;
constexpr int RS_GE_MAN_313 = 313;  // real read and set by ge_man31_test.cpp, ge_man31.cpp, ba_maj01.cpp
constexpr int RS_GE_MAN_321 = 321;  // real read and set by ge_man06.cpp, ge_man06_test.cpp
constexpr int RS_GE_COT_338 = 338;  // real read and set by ge_cot71_test.cpp, ge_cot71.cpp

// ---- 3d/lwk: photo-realistic rendering (scenes, lamps, cameras, materials)

constexpr int BS_LW_LMP_75 = 75;  // flag read and set by lw_lmp_test.cpp, lw_lmp02.cpp, lw_ini03_test.cpp
constexpr int BS_LW_DRV_76 = 76;  // flag read and set by lw_drv03.cpp, lw_txt04.cpp, lw_txt03_test.cpp
// the rendering camera uses the focal length and projection type 1; clear: the size and type 0
constexpr int BS_CAMERA_FOCALE = 79;
constexpr int BS_LW_LMP_83 = 83;  // flag read and set by lw_lmp01.cpp, lw_lmp_test.cpp, lw_ini03.cpp
// the rendering resolution is istate[104] by istate[105], not the size given
constexpr int BS_TAILLE_IMAGE_ETAT = 94;
constexpr int BS_LW_CAM_95 = 95;  // flag read and set by lw_cam_test.cpp, lw_cam02.cpp
constexpr int BS_LW_CAM_101 = 101;  // flag read and set by lw_cam_test.cpp, lw_cam02.cpp, lw_ini03_test.cpp
// flag read and set by lw_coupe_scene_test.cpp, lw_rnd21.cpp, lw_rnd02_test.cpp
constexpr int BS_LW_RND_110 = 110;
// flag read and set by lw_rnd21.cpp, lw_rnd02.cpp, lw_coupe_scene_test.cpp
constexpr int BS_LW_RND_111 = 111;
constexpr int BS_LW_CAM_194 = 194;  // flag read and set by lw_cam_test.cpp, lw_cam02.cpp
// flag read and set by lw_rnd02.cpp, lw_rnd21.cpp, lw_coupe_scene_test.cpp
constexpr int BS_LW_RND_196 = 196;
constexpr int BS_TRIHUI = 332;  // `ETAT` field `trihui`
constexpr int BS_LW_INI_338 = 338;  // flag read and set by lw_ini03_test.cpp
constexpr int BS_LW_INI_348 = 348;  // flag read and set by lw_ini03_test.cpp
constexpr int BS_LW_INI_349 = 349;  // flag read and set by lw_ini03_test.cpp, lw_ini03.cpp
constexpr int BS_LW_INI_350 = 350;  // flag read and set by lw_ini03_test.cpp, lw_ini03.cpp
constexpr int BS_LW_LMP_365 = 365;  // flag read and set by lw_lmp_test.cpp, lw_lmp02.cpp, lw_aci_test.cpp
constexpr int BS_LW_TXT_422 = 422;  // flag read and set by lw_txt_test.cpp, lw_txt01.cpp, lw_aci_test.cpp
constexpr int BS_LW_INI_424 = 424;  // flag read and set by lw_ini03.cpp
constexpr int BS_LW_INI_445 = 445;  // flag read and set by lw_ini03_test.cpp
// flag read and set by lw_rnd02.cpp, lw_coupe_scene_test.cpp, lw_rnd02_test.cpp
constexpr int BS_LW_RND_446 = 446;
// flag read and set by lw_coupe_scene_test.cpp, lw_rnd02_test.cpp, lw_ini03_test.cpp
constexpr int BS_LW_COUPE_447 = 447;
// flag read and set by lw_rnd02.cpp, lw_coupe_scene_test.cpp, lw_rnd21.cpp
constexpr int BS_LW_RND_458 = 458;
// integer read and set by lw_rnd21.cpp, lw_rnd02.cpp, lw_coupe_scene_test.cpp
constexpr int IS_LW_RND_83 = 83;
constexpr int IS_LW_INI_85 = 85;  // integer read and set by lw_aci_test.cpp, lw_ini03.cpp, lw_rnd01.cpp
constexpr int IS_LW_LMP_96 = 96;  // integer read and set by lw_lmp_test.cpp, lw_lmp01.cpp, lw_ini03.cpp
constexpr int IS_LW_HEL_101 = 101;  // integer read and set by lw_hel_test.cpp, lw_hel02.cpp
constexpr int IS_LARGEUR_IMAGE = 104;  // width of the rendered image
constexpr int IS_HAUTEUR_IMAGE = 105;  // height of the rendered image
constexpr int IS_LW_INI_106 = 106;  // integer read and set by lw_ini03.cpp, lw_ini03_test.cpp, lw_txt04.cpp
constexpr int IS_LW_RND_113 = 113;  // integer read and set by lw_rnd01_test.cpp, lw_rnd01.cpp, lw_ini03.cpp
constexpr int IS_LW_RND_114 = 114;  // integer read and set by lw_rnd01.cpp, lw_ini03.cpp, lw_lmp_test.cpp
constexpr int IS_LW_RND_115 = 115;  // integer read and set by lw_rnd01.cpp
constexpr int IS_LW_RND_116 = 116;  // integer read and set by lw_rnd01.cpp
// integer read and set by lw_ini03_test.cpp, lw_lmp02.cpp, lw_lmp_test.cpp
constexpr int IS_LW_LMP_117 = 117;
constexpr int IS_LAMPE_ADRSHO_0 = 118;  // shader word 0 of the lamp (`adrsho[0]`)
constexpr int IS_LAMPE_ADRSHO_1 = 119;  // shader word 1 of the lamp (`adrsho[1]`)
constexpr int IS_LAMPE_ADRSHO_2 = 120;  // shader word 2 of the lamp (`adrsho[2]`)
constexpr int IS_LAMPE_ADRSHO_3 = 121;  // shader word 3 of the lamp (`adrsho[3]`)
constexpr int IS_LW_HAC_130 = 130;  // integer read and set by ge_hacm_test.cpp, lw_hac_test.cpp, lw_hac02.cpp
constexpr int IS_LW_HAC_131 = 131;  // integer read and set by ge_hacm_test.cpp, lw_hac02.cpp, ge_hac02.cpp
constexpr int IS_HELIO_JOUR = 143;  // day of the sun position
constexpr int IS_HELIO_MOIS = 144;  // month of the sun position
// integer read and set by lw_txt03_test.cpp, lw_ini03_test.cpp, lw_txt_bench.cpp
constexpr int IS_LW_TXT_154 = 154;
constexpr int IS_LW_TXT_155 = 155;  // integer read and set by lw_txt03_test.cpp, lw_txt_bench.cpp
constexpr int IS_LW_TXT_156 = 156;  // integer read and set by lw_txt03_test.cpp, lw_txt_bench.cpp
constexpr int IS_LW_TXT_157 = 157;  // integer read and set by lw_txt03_test.cpp, lw_txt_bench.cpp
constexpr int IS_LW_INI_158 = 158;  // integer read and set by lw_txt03_test.cpp, lw_ini03.cpp, lw_txt03.cpp
constexpr int IS_SHADER_PAGE = 153;  // before the shader chosen on each texture page: page p's is 153 + p
constexpr int IS_LW_LMP_193 = 193;  // integer read and set by lw_lmp02.cpp, lw_hel02.cpp, lw_lmp_test.cpp
constexpr int IS_LW_INI_217 = 217;  // integer read and set by lw_ini03.cpp, lw_ini03_test.cpp
constexpr int IS_LW_INI_218 = 218;  // integer read and set by lw_ini03.cpp, lw_ini03_test.cpp
constexpr int IS_LW_RND_224 = 224;  // integer read and set by lw_rnd02_test.cpp, lw_rnd02.cpp
constexpr int IS_LW_ACI_281 = 281;  // integer read and set by lw_aci_test.cpp, lw_aci02.cpp, lw_aci_bench.cpp
constexpr int IS_LW_INI_282 = 282;  // integer read and set by lw_ini03.cpp, lw_txt04.cpp, lw_txt03_test.cpp
constexpr int IS_RESOLUTION_OMBRE = 348;  // shadow resolution of the sun and lamps (100 gives 0)
constexpr int IS_QUALITE_OMBRE = 349;  // shadow quality of the sun and lamps
constexpr int IS_LW_RND_351 = 351;  // integer read and set by lw_rnd22.cpp
constexpr int RS_CAMERA_OEIL_X = 77;  // rendering camera eye, x
constexpr int RS_CAMERA_OEIL_Y = 78;  // rendering camera eye, y
constexpr int RS_CAMERA_OEIL_Z = 79;  // rendering camera eye, z
constexpr int RS_CAMERA_CIBLE_X = 80;  // rendering camera target, x
constexpr int RS_CAMERA_CIBLE_Y = 81;  // rendering camera target, y
constexpr int RS_CAMERA_CIBLE_Z = 82;  // rendering camera target, z
constexpr int RS_FOCALE = 83;  // focal length of the rendering camera
constexpr int RS_LAMPE_ADRDOU_3 = 88;  // real 3 of the lamp (`adrdou[3]`)
constexpr int RS_LW_RND_89 = 89;  // real read and set by lw_coupe_scene_test.cpp, lw_rnd21.cpp, lw_rnd02.cpp
constexpr int RS_HELIO_LONGITUDE = 90;  // longitude of the place for the sun position
constexpr int RS_HELIO_LATITUDE = 91;  // latitude of the place for the sun position
constexpr int RS_HELIO_LONGITUDE_REF = 92;  // reference longitude for the sun position
constexpr int RS_HELIO_HAUTEUR = 93;  // computed height of the sun
constexpr int RS_HELIO_AZIMUT = 94;  // computed azimuth of the sun
constexpr int RS_LW_HEL_95 = 95;  // real read and set by lw_hel02.cpp, lw_hel_test.cpp, lw_ini03.cpp
constexpr int RS_LAMPE_ADRDOU_0 = 96;  // real 0 of the lamp (`adrdou[0]`)
constexpr int RS_LAMPE_ADRDOU_1 = 97;  // real 1 of the lamp (`adrdou[1]`)
constexpr int RS_TAILLE_CAMERA = 107;  // size of the rendering camera's view, without a focal length
constexpr int RS_CLIP_PROCHE = 108;  // near clipping distance of the rendering camera
constexpr int RS_LW_CAM_109 = 109;  // real read and set by lw_cam02.cpp, lw_rnd21.cpp, lw_rnd02.cpp
constexpr int RS_LW_RND_114 = 114;  // real read and set by lw_rnd01.cpp
constexpr int RS_LAMPE_ADRDOU_2 = 115;  // real 2 of the lamp (`adrdou[2]`)
constexpr int RS_ORIGINE_HACHURE_X = 128;  // hatching origin, x
constexpr int RS_ORIGINE_HACHURE_Y = 129;  // hatching origin, y
constexpr int RS_ORIGINE_HACHURE_Z = 130;  // hatching origin, z
constexpr int RS_PAS_HACHURE = 131;  // hatching step (`pas`), in the piece's unit
constexpr int RS_ANGLE_HACHURE = 132;  // hatching angle (`ang`)
constexpr int RS_TAILLE_HACHURE = 133;  // hatching size (`tai`), in the piece's unit
constexpr int RS_LW_RND_151 = 151;  // real read and set by lw_rnd03.cpp, lw_coupe_scene_test.cpp
constexpr int RS_FACADE_X = 207;  // x of the facade vector of a facade rendering
constexpr int RS_FACADE_Y = 208;  // y of the facade vector of a facade rendering
constexpr int RS_FACADE_Z = 209;  // z of the facade vector of a facade rendering
// real read and set by lw_rnd21.cpp, lw_rnd02.cpp, lw_coupe_scene_test.cpp
constexpr int RS_LW_RND_279 = 279;
constexpr int RS_DOUCEUR_OMBRE = 324;  // shadow softness of the sun and lamps
constexpr int RS_LW_RND_325 = 325;  // real read and set by lw_rnd22.cpp, lw_ini03.cpp, lw_ini03_test.cpp
constexpr int RS_LW_RND_326 = 326;  // real read and set by lw_rnd22.cpp

// ---- 3d/gdao: drawing sheets: their windows, vocabulary, paper and printing

constexpr int BS_VISUEXT = 5;  // element extremities shown (`acvisuext`)
// flag read and set by gd_document.cpp, gd_document_test.cpp, ba_par04_test.cpp
constexpr int BS_GD_DOCUMENT_6 = 6;
constexpr int BS_GD_OUVERTURE_FENETRE = 44;  // the document manager opens a window for an element
constexpr int BS_GD_REMPLIR_47 = 47;  // flag read and set by gd_remplir.cpp
constexpr int BS_TRACE_CONTENU = 56;  // draw the window contents during a full redraw
// flag read and set by gd_fiche.cpp, ba_plt04.cpp, ba_plt_commande_test.cpp
constexpr int BS_GD_FICHE_100 = 100;
// flag read and set by gd_commande_fen_test.cpp, gd_commande_fen.cpp, gd_document_test.cpp
constexpr int BS_GD_COMMANDE_310 = 310;
constexpr int BS_GD_COMMANDE_311 = 311;  // flag read and set by gd_commande_fen_test.cpp, gd_commande_fen.cpp
constexpr int BS_GD_FICHE_329 = 329;  // flag read and set by gd_fiche.cpp, gd_globale.cpp, gd_fiche_test.cpp
// flag read and set by gd_document.cpp, gd_document_test.cpp, gr_fen_layout_test.cpp
constexpr int BS_GD_DOCUMENT_374 = 374;
// flag read and set by gd_document.cpp, gd_document_test.cpp, gr_fen_layout_test.cpp
constexpr int BS_GD_DOCUMENT_375 = 375;
// flag read and set by gd_impression_test.cpp, ge_tex_test.cpp, gd_impression.cpp
constexpr int BS_GD_IMPRESSION_387 = 387;
// flag read and set by gd_cmd_voc.cpp, gd_cmd_voc_test.cpp, gd_edit_voc_test.cpp
constexpr int BS_GD_CMD_522 = 522;
constexpr int BS_GD_ATT_528 = 528;  // flag read and set by gd_att_voc.cpp, gd_vocab_test.cpp
constexpr int BS_GD_EDIT_540 = 540;  // flag read and set by gd_edit_voc_test.cpp
constexpr int BS_MODE_FEUILLE = 546;  // drawing-sheet mode
// flag read and set by gd_document.cpp, gd_fiche.cpp, gd_feuille_test.h
constexpr int BS_GD_DOCUMENT_548 = 548;
constexpr int IS_PERIODE_SAUVEGARDE_AUTO = 12;  // automatic save period, in function codes (default 20)
constexpr int IS_GD_PAGES_40 = 40;  // integer read and set by gd_pages.cpp, gd_remplir.cpp, ba_etf_test.cpp
// integer read and set by gd_document.cpp, gd_impression.cpp, gd_impression_test.cpp
constexpr int IS_GD_DOCUMENT_42 = 42;
constexpr int IS_GD_VOC_60 = 60;  // integer read and set by fi_cat_test.cpp, gd_voc_struct.cpp, fi_ent01.cpp
constexpr int IS_GD_COMMANDE_110 = 110;  // integer read and set by gd_commande_fen.cpp
constexpr int IS_BDD_FENETRE = 128;  // database of the current window + 1 (`bd` + 1)
// integer read and set by gd_papier_test.cpp, gd_globale.cpp, gd_voc_test.h
constexpr int IS_GD_GLOBALE_195 = 195;
// integer read and set by gd_papier_test.cpp, gd_papier.cpp, gd_globale.cpp
constexpr int IS_GD_PAPIER_196 = 196;
constexpr int IS_FENETRE_FEUILLE = 197;  // current drawing-sheet window, -1 for none
// integer read and set by gd_commande_fen.cpp, gd_commande_fen_test.cpp
constexpr int IS_GD_COMMANDE_198 = 198;
// integer read and set by gd_commande_fen.cpp, gd_commande_fen_test.cpp, gd_mire.cpp
constexpr int IS_GD_COMMANDE_199 = 199;
// integer read and set by gd_commande_fen.cpp, gd_commande_fen_test.cpp, gd_document.cpp
constexpr int IS_GD_COMMANDE_200 = 200;
// integer read and set by gd_remplir.cpp, gd_globale.cpp, gd_voc_test.h
constexpr int IS_GD_REMPLIR_215 = 215;
constexpr int IS_ECHELLE_FEUILLE_NUM = 268;  // numerator of the drawing-sheet scale
constexpr int IS_ECHELLE_FEUILLE_DEN = 269;  // denominator of the drawing-sheet scale
// integer read and set by gd_papier_test.cpp, gd_papier.cpp, gd_document.cpp
constexpr int IS_GD_PAPIER_270 = 270;
// integer read and set by gd_edit_voc.cpp, gd_edit_voc_test.cpp, gd_cmd_voc_test.cpp
constexpr int IS_GD_EDIT_317 = 317;
constexpr int IS_CHAMP_VOCABULAIRE = 318;  // field index of the vocabulary text in `lcc`
// integer read and set by gd_edit_voc.cpp, gd_cmd_voc.cpp, gd_edit_voc_test.cpp
constexpr int IS_GD_EDIT_319 = 319;
// integer read and set by gd_edit_voc.cpp, gd_edit_voc_test.cpp, gd_cmd_voc.cpp
constexpr int IS_GD_EDIT_320 = 320;
// integer read and set by gd_vocab_test.cpp, gd_att_voc.cpp, gd_edit_voc_test.cpp
constexpr int IS_GD_ATT_321 = 321;
constexpr int IS_GD_CMD_325 = 325;  // integer read and set by gd_cmd_voc.cpp
constexpr int IS_GD_VUES_331 = 331;  // integer read and set by gd_vues.cpp, gd_vues_test.cpp
// integer read and set by gd_cmd_voc_test.cpp, gd_cmd_voc.cpp, gd_entree_test.cpp
constexpr int IS_GD_CMD_332 = 332;
// integer read and set by gd_cmd_voc_test.cpp, gd_vocab_test.cpp, gd_document.cpp
constexpr int IS_GD_DOCUMENT_333 = 333;
// integer read and set by gd_vocab_test.cpp, gd_voc_struct.cpp, gd_document_test.cpp
constexpr int IS_GD_VOC_334 = 334;
constexpr int IS_GD_ATT_335 = 335;  // integer read and set by gd_att_voc.cpp, gd_vocab_test.cpp
constexpr int IS_GD_ATT_336 = 336;  // integer read and set by gd_att_voc.cpp, gd_vocab_test.cpp
constexpr int IS_GD_ATT_337 = 337;  // integer read and set by gd_vocab_test.cpp, gd_att_voc.cpp
constexpr int IS_GD_ATT_338 = 338;  // integer read and set by gd_att_voc.cpp, gd_vocab_test.cpp
constexpr int IS_GD_ATT_340 = 340;  // integer read and set by gd_att_voc.cpp, gd_vocab_test.cpp
constexpr int IS_GD_ATT_342 = 342;  // integer read and set by gd_vocab_test.cpp, gd_att_voc.cpp
// integer read and set by gd_vocab_test.cpp, gd_att_voc.cpp, gd_edit_voc_test.cpp
constexpr int IS_GD_ATT_344 = 344;
constexpr int IS_NB_FENETRES_DEMARRAGE = 345;  // number of windows opened at start (becomes istate[5])
constexpr int IS_GD_VOCAB_347 = 347;  // integer read and set by gd_vocab.cpp
constexpr int IS_GD_VOC_350 = 350;  // integer read and set by gd_vocab_test.cpp, gd_voc_struct.cpp
constexpr int RS_HAUTEUR_PAPIER = 192;  // paper height of the drawing sheet, in the sheet's unit
constexpr int RS_LARGEUR_PAPIER = 193;  // paper width of the drawing sheet, in the sheet's unit
constexpr int RS_HAUTEUR_CADRE_FEUILLE = 196;  // height of a drawing-sheet window's frame
constexpr int RS_LARGEUR_CADRE_FEUILLE = 197;  // width of a drawing-sheet window's frame

// ---- 3d/gfx: input and output: the input engine, panels, menus, graphics
constexpr int BS_FILTRE_TYPE = 427;  // first of the 8 line-type filters of the display panel

constexpr int BS_POLAIRE = 14;  // polar input (`acpolaire`)
constexpr int BS_GR_FEN_22 = 22;  // flag read and set by gr_fen_layout_test.cpp, gr_fen03.cpp
constexpr int BS_BEEP = 28;  // beep (`acbeep`)
constexpr int BS_POLYEDRE = 41;  // polyhedra (type 80) (option `acpolyedre`)
constexpr int BS_IO_PAN_114 = 114;  // flag read and set by io_pan04_test.cpp
constexpr int BS_IO_PAN_119 = 119;  // flag read and set by io_pan04_test.cpp
constexpr int BS_GR_ENT_309 = 309;  // flag read and set by gr_ent01.cpp
// flag read and set by io_fme_test.cpp, io_ini_reglages_test.cpp, io_fme01.cpp
constexpr int BS_IO_FME_368 = 368;
constexpr int BS_MENU_FIXE_BIT0 = 369;  // bit 0 of the fixed-menu mode (`grx_set_menu_fixe`)
constexpr int BS_MENU_FIXE_BIT1 = 370;  // bit 1 of the fixed-menu mode (`grx_set_menu_fixe`)
constexpr int BS_BORD_MENU = 371;  // menu window border (`recup_bbord`)
constexpr int BS_TITRE_MENU = 372;  // menu window title (`recup_btitre`)
constexpr int BS_FENETRE_MENU_VISIBLE = 373;  // menu window shown (`recup_visibilite_fenetre_menu`)
constexpr int BS_IO_INI_376 = 376;  // flag read and set by io_ini_reglages_test.cpp
constexpr int BS_FENETRE_OUTIL_VISIBLE = 378;  // tool window shown (`recup_visibilite_fenetre_outil`)
constexpr int BS_DOUBLE_HAUTEUR_MESSAGES = 379;  // message band of double height
constexpr int BS_IO_PAN_402 = 402;  // flag read and set by io_pan04_test.cpp
constexpr int BS_IO_PAN_491 = 491;  // flag read and set by io_pan04_test.cpp
constexpr int IS_VERSION_MAJEURE = 7;  // program version number / 1000
constexpr int IS_VERSION_MINEURE = 8;  // program version number % 1000
// side of the auxiliary window -1, which bounds the moves of `dep_fenetre`
constexpr int IS_COTE_FENETRE_AUXILIAIRE = 37;
constexpr int IS_IO_DEV_208 = 208;  // integer read and set by ba_plt_test.cpp, io_dev01.cpp, ba_plt01.cpp
constexpr int IS_IO_DEV_209 = 209;  // integer read and set by io_dev01.cpp
constexpr int IS_IO_DEV_210 = 210;  // integer read and set by io_dev01.cpp
constexpr int IS_IO_DEV_211 = 211;  // integer read and set by io_dev01.cpp
constexpr int IS_IO_DEV_223 = 223;  // integer read and set by io_dev01.cpp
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
constexpr int IS_GR_ENT_276 = 276;  // integer read and set by gr_ent01.cpp
constexpr int RS_GR_UTI_41 = 41;  // real read and set by gr_snap_test.cpp, gr_uti01.cpp, mi_man_test.cpp
constexpr int RS_GR_ENT_56 = 56;  // real read and set by gr_ent01.cpp, gr_ent_test.cpp
constexpr int RS_GR_ENT_57 = 57;  // real read and set by gr_ent01.cpp, gr_ent_test.cpp
constexpr int RS_GR_UTI_124 = 124;  // real read and set by gr_uti02.cpp, gr_uti_test.cpp
constexpr int RS_GR_UTI_125 = 125;  // real read and set by gr_uti02.cpp, gr_uti_test.cpp
constexpr int RS_GR_UTI_126 = 126;  // real read and set by gr_uti02.cpp, gr_uti_test.cpp
constexpr int RS_RAPPORT_DISTANCE_LARGEUR = 225;  // the distance-to-width ratio of the input layer
constexpr int RS_RAPPORT_RECHERCHE = 227;  // the search ratio of the input layer
constexpr int RS_ANGLE_GRILLE_RETICULAIRE = 320;  // angle of the reticular grid, radians, 0 to 2 pi

// ---- 3d/acis: the solid commands (extrusions, sweeps, blends, solid objects)

constexpr int BS_AI_SWP_102 = 102;  // flag read and set by ai_swp03.cpp, ai_swp03_test.cpp
constexpr int BS_AI_BLN_103 = 103;  // flag read and set by ai_bln.cpp, ai_bln_test.cpp, ai_bln_ext_test.cpp
constexpr int BS_AI_OBJ_105 = 105;  // flag read and set by ai_obj_test.cpp, ai_obj11.cpp
constexpr int BS_AI_ELE_130 = 130;  // flag read and set by ai_swp04_test.cpp, ai_ele.cpp, ai_ele_test.cpp
constexpr int BS_AI_OBJ_131 = 131;  // flag read and set by ai_obj_test.cpp, ai_obj11.cpp, ai_app_test.cpp
constexpr int BS_AI_EXT_132 = 132;  // flag read and set by ai_ext_test.cpp, ai_ext.cpp
constexpr int BS_AI_SWP_133 = 133;  // flag read and set by ai_swp02_test.cpp, ai_swp02.cpp
constexpr int BS_AI_SLC_134 = 134;  // flag read and set by ai_slc_test.cpp, ai_slc01.cpp
constexpr int BS_AI_BLN_143 = 143;  // flag read and set by ai_bln_test.cpp, ai_bln.cpp, ai_bln_ext_test.cpp
constexpr int BS_AI_EXT_188 = 188;  // flag read and set by ai_ext_test.cpp, ai_ext.cpp
constexpr int BS_AI_BLN_314 = 314;  // flag read and set by ai_bln.cpp, ai_bln_test.cpp, ai_maj_panel_test.cpp
constexpr int BS_AI_OBJ_391 = 391;  // flag read and set by ai_obj11.cpp, ai_obj_test.cpp, ai_app_test.cpp
constexpr int BS_AI_T2D_454 = 454;  // flag read and set by ai_t2d_test.cpp, ai_t2d.cpp
constexpr int BS_AI_BLN_504 = 504;  // flag read and set by ai_bln_instr.cpp, ai_bln_ext_test.cpp
constexpr int BS_AI_BLN_506 = 506;  // flag read and set by ai_bln_ext_test.cpp, ai_bln_av.cpp
constexpr int BS_AI_LOC_514 = 514;  // flag read and set by ai_bln_test.cpp, ai_loc.cpp
// pending line type (0 solid, 1 to 7 the dash patterns of the window layer)
constexpr int IS_ATTR_TYPE_TRAIT = 76;
constexpr int IS_ATTR_EPAISSEUR = 77;  // pending thickness
constexpr int IS_AI_OBJ_87 = 87;  // integer read and set by ai_obj11.cpp, ai_obj_test.cpp
constexpr int IS_AI_SWP_138 = 138;  // integer read and set by ai_swp02.cpp, ai_swp03.cpp, ai_swp02_test.cpp
constexpr int IS_AI_SWP_139 = 139;  // integer read and set by ai_swp02_test.cpp, ai_swp02.cpp
constexpr int IS_AI_BLN_305 = 305;  // integer read and set by ai_bln_ext_test.cpp, ai_bln_instr.cpp
constexpr int IS_AI_BLN_312 = 312;  // integer read and set by ai_bln_avseq.cpp, ai_bln_ext_test.cpp
constexpr int IS_AI_BLN_313 = 313;  // integer read and set by ai_bln_avseq.cpp, ai_bln_ext_test.cpp
constexpr int RS_AI_OBJ_120 = 120;  // real read and set by ai_obj_test.cpp, ai_obj11.cpp
constexpr int RS_AI_EXT_121 = 121;  // real read and set by ai_ext_test.cpp, ai_ext.cpp
constexpr int RS_AI_SWP_122 = 122;  // real read and set by ai_ext_test.cpp, ai_swp02.cpp, ai_swp03.cpp
constexpr int RS_RAYON_CONGE_SOLIDE = 144;  // first radius of a solid blend
constexpr int RS_RAYON_CONGE_SOLIDE_2 = 145;  // second radius of a solid blend
constexpr int RS_AI_BLN_146 = 146;  // real read and set by ai_bln_ext_test.cpp, ai_bln_ext.cpp
constexpr int RS_RAYON_OBJET = 157;  // radius of a solid object from the panel
constexpr int RS_EPAISSEUR_OBJET = 158;  // thickness of a solid object from the panel
constexpr int RS_NORMALE_X = 168;  // x of the normal of a slice or a profile
constexpr int RS_NORMALE_Y = 169;  // y of the normal of a slice or a profile
constexpr int RS_NORMALE_Z = 170;  // z of the normal of a slice or a profile
constexpr int RS_AI_OBJ_250 = 250;  // real read and set by ai_obj_test.cpp, ai_obj11.cpp
constexpr int RS_AI_SWP_251 = 251;  // real read and set by ai_swp02_test.cpp, ai_swp02.cpp
constexpr int RS_PRECISION_STL = 310;  // precision of the STL export of solids
constexpr int RS_AI_BLN_314 = 314;  // real read and set by ai_bln_ext_test.cpp
constexpr int RS_AI_BLN_315 = 315;  // real read and set by ai_bln_ext_test.cpp

// ---- 3d/surfaces: surfaces and patches

constexpr int BS_NURBSBSPLINE = 33;  // NURBS or B-spline option of curves (`acnurbsbspline`)
constexpr int BS_CARREAU = 38;  // surface patches (types 110 to 125) (option `accarreau`)
constexpr int IS_NBU_SURFACES = 31;  // u count (`nbu`) of new surfaces
constexpr int IS_NBV_SURFACES = 32;  // v count (`nbv`) of new surfaces
constexpr int IS_NB_COURBES = 33;  // count (`nb`) of new curves and surfaces
constexpr int IS_TANGENTE_FORCEE = 50;  // forced tangent mode (0 to 4)
constexpr int IS_SU_STD_346 = 346;  // integer read and set by su_eta_test.cpp, su_std_eta.cpp, su_rac04.cpp
constexpr int RS_TOLERANCE_COURBE = 16;  // curve tolerance (option `actolercourbe`), at least `tolC`
constexpr int RS_COEFF_CONICITE = 22;  // conicity coefficient (option `accoeffconicite`), `tolC` to 1
constexpr int RS_FLECHE_LISSAGE = 23;  // smoothing sag (option `acflechelissage`), at least `tolC`
constexpr int RS_SU_PLA_294 = 294;  // real read and set by su_pla.cpp, su_pla_test.cpp, ba_maj01.cpp
constexpr int RS_SU_STD_322 = 322;  // real read and set by su_eta_test.cpp, su_std_eta.cpp
constexpr int RS_SU_STD_323 = 323;  // real read and set by su_eta_test.cpp, su_std_eta.cpp

// ---- 3d/files: files: pieces, imports, catalogues

constexpr int BS_AXES_VISIBLES = 18;  // axes shown
constexpr int BS_AXES_ORIGINE_PLANS = 25;  // draw the origin axes of the planes after the contents
constexpr int BS_JOURNAL_GIN = 463;  // a log is written beside the produced file
constexpr int BS_DRAPEAUX_GEOMETRIE = 464;  // first of the 14 geometry flags the exchange file is written with
constexpr int BS_FI_GIN_470 = 470;  // flag read and set by fi_gin_test.cpp
// integer read and set by fi_imp_test.cpp, gd_fiche.cpp, lw_txt03_test.cpp
constexpr int IS_GD_FICHE_15 = 15;
constexpr int IS_GD_FICHE_16 = 16;  // integer read and set by fi_imp_test.cpp, gd_fiche.cpp, fi_imp01.cpp
constexpr int IS_FI_ENT_126 = 126;  // integer read and set by fi_ent01.cpp, fi_ent_test.cpp, fi_test.h
// integer read and set by fi_ent01.cpp, fi_ent_test.cpp, gd_fiche_test.cpp
constexpr int IS_FI_ENT_252 = 252;
constexpr int IS_FI_GIN_272 = 272;  // integer read and set by fi_gin_test.cpp, fi_gin01.cpp
constexpr int IS_FI_GIN_273 = 273;  // integer read and set by fi_gin_test.cpp, fi_gin01.cpp
constexpr int IS_FI_GIN_274 = 274;  // integer read and set by fi_gin_test.cpp, fi_gin01.cpp, fi_x11_test.cpp
constexpr int RS_FI_GIN_280 = 280;  // real read and set by fi_gin01.cpp, fi_gin_test.cpp

// ---- 3d/ogl: the OpenGL views

// flag read and set by ogl_vue.cpp, ogl_rendu_test.cpp, ogl_entree_test.cpp
constexpr int BS_OGL_VUE_494 = 494;
// flag read and set by ogl_rendu_test.cpp, ogl_simu_test.cpp, ogl_vue.cpp
constexpr int BS_OGL_VUE_495 = 495;
constexpr int BS_OGL_CARREAU_NURBS = 524;  // patches are composed as NURBS for the OpenGL views
constexpr int BS_OGL_RENDU_525 = 525;  // flag read and set by ogl_rendu_test.cpp, ogl_rendu.cpp, ogl_vue.cpp
constexpr int IS_OGL_TEXTURES_259 = 259;  // integer read and set by ogl_textures.cpp
constexpr int IS_ANGLE_VUE_OGL = 286;  // perspective angle of the OpenGL view, in units of 1.8 degrees
// integer read and set by ogl_simu_test.cpp, ogl_rendu_test.cpp, ogl_bench.cpp
constexpr int IS_OGL_BENCH_287 = 287;
// integer read and set by ogl_simu_test.cpp, ogl_rendu_test.cpp, ogl_bench.cpp
constexpr int IS_OGL_BENCH_288 = 288;
// integer read and set by ogl_simu_test.cpp, ogl_rendu_test.cpp, ogl_bench.cpp
constexpr int IS_OGL_BENCH_289 = 289;
constexpr int IS_OGL_SOURIS_290 = 290;  // integer read and set by ogl_rendu_test.cpp, ogl_souris.h
// integer read and set by ogl_rendu_test.cpp, ogl_entree_test.cpp, ogl_vue.cpp
constexpr int IS_OGL_VUE_291 = 291;
constexpr int IS_PRECISION_OGL = 294;  // tessellation precision of the OpenGL views (0 to 100)
constexpr int IS_LARGEUR_SIMU = 323;  // width of the simulation image
constexpr int IS_HAUTEUR_SIMU = 324;  // height of the simulation image
constexpr int IS_OGL_VUE_343 = 343;  // integer read and set by ogl_vue.cpp, ogl_rendu_test.cpp

// ---- 3d/agc: the programming interface: database handle and element states

constexpr int BS_POINTTROU = 8;  // points and holes (types 1, 203 to 207) (option `acpointtrou`)
constexpr int BS_DROITE = 9;  // segments (type 2) (option `acdroite`)
constexpr int BS_CERCLE = 10;  // arcs (types 3, 63) (option `accercle`)
constexpr int BS_COURBE = 34;  // curves (types 100 to 103) (option `accourbe`)
constexpr int BS_AG_PRO_113 = 113;  // flag read and set by ag_pro03.cpp, ag_pro03_test.cpp
constexpr int BS_TRICER = 307;  // `ETAT` field `tricer`
constexpr int BS_AG_PRO_481 = 481;  // flag read and set by ag_pro03.cpp
constexpr int RS_AG_PRO_127 = 127;  // real read and set by ag_pro03.cpp, ag_pro03_test.cpp
constexpr int RS_AG_PRO_282 = 282;  // real read and set by ag_pro03.cpp

// ---- 3d/pickers: the point pickers (mouse, grid, co-ordinates)

constexpr int BS_GRILLE = 1;  // grid shown (`grille`)
constexpr int BS_GRILLE_RETICULAIRE = 19;  // the reticular grid is in use (its angle is rstate[320])
constexpr int BS_MI_CO3D_124 = 124;  // flag read and set by mi_co3d.cpp, ge_seg11.cpp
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

constexpr int BS_FI_CAT_106 = 106;  // flag read and set by fi_cat.cpp
constexpr int BS_CATALOGUE_CHANGE = 142;  // set when a catalogue item is stored
constexpr int IS_FI_CAT_45 = 45;  // integer read and set by fi_cat_test.cpp, fi_cat.cpp, ba_maj_test.cpp
constexpr int IS_FI_CAT_46 = 46;  // integer read and set by fi_cat_test.cpp, ba_maj_test.cpp, fi_cat.cpp
constexpr int IS_FI_CAT_59 = 59;  // integer read and set by fi_cat_test.cpp, fi_cat.cpp

// ---- 3d/obstacles: obstacles

constexpr int BS_OB_DRA_322 = 322;  // flag read and set by ob_dra02.cpp, ob_dra_test.cpp, ba_mem01.cpp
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
