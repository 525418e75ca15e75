// The elements of a piece as world geometry, one line per element in number order, in the
// format of dw_monde.py's world view, and their comparison with that view.
#pragma once

#include <string>
#include <vector>

namespace dwtest {

struct Ligne {
    std::string sorte;       // SEG PT CIRCLE ARC ELL CURVE TEXT FACE XLINE PLINE POLY
    std::vector<double> v;   // the numbers, in the world
    std::string texte;       // of a TEXT
    int element = -1;
};

// ezdxf's lines as dw_monde.py prints them.
std::vector<Ligne> lignes_ezdxf(const std::string& sortie);
// The piece's elements from number premier on, in the world; planes and other kinds skipped.
std::vector<Ligne> lignes_piece(int premier);
// Compares in order, within tol; the differences, one a line (empty when they agree).
std::string compare(const std::vector<Ligne>& attendu, const std::vector<Ligne>& lu, double tol);
// The number of lines of each kind, as "ARC 3 SEG 5 ...".
std::string comptes(const std::vector<Ligne>& l);
// The size of the drawing: the diagonal of the box of every number read as a point.
double taille(const std::vector<Ligne>& l);

}  // namespace dwtest
