// Interim pen widths of the plotter equivalences until the element display's plotter
// configuration is written: the ISO pen series, one width in millimetres per thickness index.
namespace {
double epaisseurs_iso[8] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4};
}
double* tab_equi_epais = epaisseurs_iso;
