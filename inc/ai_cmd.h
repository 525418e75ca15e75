// Solid commands as the bridge's dispatcher reaches them: the interactive entries (module 301),
// the re-execution entries (module 302) and the loaders and writers of their dialog state. Each
// entry takes a function code and an element and gives the next function code (the
// re-executions: 0 or an error number).
#pragma once

// The dispatcher's two halves: module 301 and module 302; 0 for any other module or an item
// without an entry.
int appel_aci_geo_monit(int nofo, int elt);
int appel_aci_geo_exec(int nofo, int elt);

// Elevation.
int acis_objet_elevation(int nofo, int elt);
int acis_objet_elevation_modif(int nofo, int elt);
int exec_acis_objet_elevation(int nofo, int elt);
int affecte_state_acis_elevation(int elt);
int reinjecte_state_acis_elevation(int elt);

// Boolean and limitation.
int acis_objet_boolean(int nofo, int elt);
int exec_acis_objet_boolean(int nofo, int elt);
int acis_objet_limitation(int nofo, int elt);
int exec_acis_objet_limitation(int nofo, int elt);
// The Boolean element written (a new one, or elt's record written again): 0, or 6.
int ecrit_acis_objet_boolean(int nouveau, int commande, int premier, int second, int sens1, int sens2, int trait,
                             int couche, int couleur, int plan, int type, int niveau, int groupe, int* elt);
// A lump element of source (a copy of it when nouveau), lump k: 0, or 6.
int ecrit_acis_objet_limitation(int nouveau, int commande, int source, int k, int* elt);
// The side of a patch or a section body asked with its normals: *sens 1, -1, or 0 when elt needs
// no choice; 0 or the question's answer code.
int choix_sens(int elt, int* sens);
int trace_normale_carreau(int elt, int sens, int couleur);
int trace_normale_coupe(int elt, int sens, int couleur);

// Edge blend and local face operations.
int acis_objet_blend(int nofo, int elt);
int acis_objet_blend_modif(int nofo, int elt);
int exec_acis_objet_blend(int nofo, int elt);
int affecte_state_acis_blend(int elt);
int reinjecte_state_acis_blend(int elt);
int acis_operation_locale(int nofo, int elt);
int acis_operation_locale_modif(int nofo, int elt);
int exec_acis_operation_locale(int nofo, int elt);
int affecte_state_acis_operation_locale(int elt);
int reinjecte_state_acis_operation_locale(int elt);

// Vertex, entity-pair and sequence blends, blend instruction.
int acis_objet_blend_ext(int nofo, int elt);
int exec_acis_objet_blend_ext(int nofo, int elt);
int acis_objet_blend_av(int nofo, int elt);
int acis_objet_blend_av_modif(int nofo, int elt);
int exec_acis_objet_blend_av(int nofo, int elt);
int affecte_state_acis_blend_av(int elt);
int reinjecte_state_acis_blend_av(int elt);
int acis_instr_blend(int nofo, int elt);
int exec_acis_instr_blend(int nofo, int elt);
int acis_objet_blend_avseq(int nofo, int elt);
int acis_objet_blend_avseq_modif(int nofo, int elt);
int exec_acis_objet_blend_avseq(int nofo, int elt);
int affecte_state_acis_blend_avseq(int elt);
int reinjecte_state_acis_blend_avseq(int elt);

// Revolution, pipe, slice, extrusion, properties, wire elevation, face covering, basic solids
// and sweep.
int acis_objet_revolution(int nofo, int elt);
int acis_objet_tuyau1(int nofo, int elt);
int acis_objet_slice(int nofo, int elt);
int acis_objet_extrusion(int nofo, int elt);
int acis_objet_propriete(int nofo, int elt);
// The volume and centre of gravity (three doubles) of the body of solid pos, its faulty entities
// printed and drawn first; 0, or 1 without a body or when the measure fails.
int calcule_proprietes(int pos, double* volume, double* centre);
int acis_objet_elevation_filaire(int nofo, int elt);
int acis_objet_couvre_face(int nofo, int elt);
int acis_objet_base(int nofo, int elt);
int acis_objet_sweep(int nofo, int elt);
int acis_objet_revolution_modif(int nofo, int elt);
int acis_objet_tuyau_modif(int nofo, int elt);
int acis_objet_slice_modif(int nofo, int elt);
int acis_objet_extrusion_modif(int nofo, int elt);
int acis_objet_elevation_filaire_modif(int nofo, int elt);
int acis_objet_couvre_face_modif(int nofo, int elt);
int acis_objet_base_modif(int nofo, int elt);
int exec_acis_objet_revolution(int nofo, int elt);
int exec_acis_objet_tuyau1(int nofo, int elt);
int exec_acis_objet_tuyau2(int nofo, int elt);
int exec_acis_objet_slice(int nofo, int elt);
int exec_acis_objet_extrusion(int nofo, int elt);
int exec_acis_objet_elevation_filaire(int nofo, int elt);
int exec_acis_objet_couvre_face(int nofo, int elt);
int exec_acis_objet_base(int nofo, int elt);
int exec_acis_objet_sweep(int nofo, int elt);
int affecte_state_acis_revolution(int elt);
int affecte_state_acis_tuyau(int elt);
int affecte_state_acis_slice(int elt);
int affecte_state_acis_extrusion(int elt);
int affecte_state_acis_elevation_filaire(int elt);
int affecte_state_acis_couvre_face(int elt);
int affecte_state_acis_objet_base(int elt);
int reinjecte_state_acis_revolution(int elt);
int reinjecte_state_acis_tuyau(int elt);
int reinjecte_state_acis_slice(int elt);
int reinjecte_state_acis_extrusion(int elt);
int reinjecte_state_acis_elevation_filaire(int elt);
int reinjecte_state_acis_couvre_face(int elt);
int reinjecte_state_acis_objet_base(int elt);
