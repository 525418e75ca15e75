// Interim temporary texture of the material dialog until the dialog is written: there is none,
// so nothing is started, ended or stored; listed in doc/interim.md.
#include "lw_txt.h"

int init_shader_tmp(void) { return 0; }
int detruit_shader_tmp(void) { return 0; }
int recup_shader_tmp(LiMaterial*, t_instance_shader*, t_texture_space*) { return 0; }
