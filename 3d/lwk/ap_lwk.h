// Dispatch of the rendering function codes: module 303 to the interactive commands, module 304
// to the re-execution of light and camera elements. Each gives the next function code.
#pragma once

int appel_lwk_geo_monit(int code, int elt);
int appel_lwk_geo_exec(int code, int elt);
