/*
 * Does the arithmetic of the kit's points, vectors, matrices and transforms for row vectors, so
 * products read left to right in the order they apply. The factory functions build their
 * transforms through restore_transf, which stores matrix, scale, translation and flags without
 * checking one against another. Scale stays outside the matrix throughout, so code that reads
 * affine() must also apply scaling(). Nothing here reports an error: inverting a singular value or
 * rotating about a zero axis quietly yields the identity.
 */
#include "kit_values.h"

#include <algorithm>
#include <cmath>


vector operator-(const position& a, const position& b) { return {a.x() - b.x(), a.y() - b.y(), a.z() - b.z()}; }
position operator+(const position& p, const vector& v) { return {p.x() + v.x(), p.y() + v.y(), p.z() + v.z()}; }
position operator-(const position& p, const vector& v) { return {p.x() - v.x(), p.y() - v.y(), p.z() - v.z()}; }
vector operator+(const vector& a, const vector& b) { return {a.x() + b.x(), a.y() + b.y(), a.z() + b.z()}; }
vector operator-(const vector& a, const vector& b) { return {a.x() - b.x(), a.y() - b.y(), a.z() - b.z()}; }
vector operator-(const vector& v) { return {-v.x(), -v.y(), -v.z()}; }
vector operator*(double k, const vector& v) { return {k * v.x(), k * v.y(), k * v.z()}; }
vector operator*(const vector& v, double k) { return k * v; }
double dot(const vector& a, const vector& b) { return a.x() * b.x() + a.y() * b.y() + a.z() * b.z(); }
vector cross(const vector& a, const vector& b) {
    return {a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(), a.x() * b.y() - a.y() * b.x()};
}
unit_vector normalise(const vector& v) { return unit_vector(v); }
double distance(const position& a, const position& b) { return (a - b).len(); }

matrix::matrix() : m_{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}

matrix::matrix(const vector& r0, const vector& r1, const vector& r2)
    : m_{{r0.x(), r0.y(), r0.z()}, {r1.x(), r1.y(), r1.z()}, {r2.x(), r2.y(), r2.z()}} {}

// The triple product of the rows, negative when the matrix mirrors.
double matrix::determinant() const {
    return dot(row(0), cross(row(1), row(2)));
}

matrix matrix::transpose() const { return matrix(column(0), column(1), column(2)); }

matrix matrix::inverse() const {
    double d = determinant();
    // Only an exact zero counts as singular. The identity returned cannot be told from a real
    // inverse, so callers who care must test the determinant first.
    if (d == 0) return matrix();
    // The rows of the inverse's transpose are the cofactor rows over the determinant.
    vector c0 = cross(row(1), row(2)), c1 = cross(row(2), row(0)), c2 = cross(row(0), row(1));
    // For diagonal 2, 4, 5 the determinant is 40 and c0 is (20, 0, 0), giving 0.5 in the first
    // place.
    return matrix((1 / d) * c0, (1 / d) * c1, (1 / d) * c2).transpose();
}

matrix operator*(const matrix& a, const matrix& b) {
    return matrix(a.row(0) * b, a.row(1) * b, a.row(2) * b);
}

vector operator*(const vector& v, const matrix& m) {
    return {dot(v, m.column(0)), dot(v, m.column(1)), dot(v, m.column(2))};
}

// Compares the parts exactly and one by one: a matrix of 2 on the diagonal with scale 0.5 moves
// nothing, yet answers 0. The flags are not looked at.
logical transf::identity() const {
    matrix i;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (affine_.element(r, c) != i.element(r, c)) return 0;
    return scale_ == 1 && translation_.len_sq() == 0;
}

transf transf::inverse() const {
    transf t;
    if (scale_ == 0 || affine_.determinant() == 0) return t;
    t.affine_ = affine_.inverse();
    t.scale_ = 1 / scale_;
    // Solving p' = p·M·s + V for p gives this term. It reads the inverted matrix and scale, so
    // both must be set before it. Scale 2 with shift 6 inverts to scale 0.5 with shift -3.
    t.translation_ = -(translation_ * t.affine_) * t.scale_;
    t.rotate_ = rotate_;
    t.reflect_ = reflect_;
    t.shear_ = shear_;
    return t;
}

transf restore_transf(const matrix& affine, const vector& translation, double scale, logical rotate,
                      logical reflect, logical shear) {
    transf t;
    t.affine_ = affine;
    t.translation_ = translation;
    t.scale_ = scale;
    t.rotate_ = rotate != 0;
    t.reflect_ = reflect != 0;
    t.shear_ = shear != 0;
    return t;
}

transf translate_transf(const vector& v) { return restore_transf(matrix(), v); }

namespace {

// cos and sin, exact at the quarter turns.
void exact_cos_sin(double angle, double& c, double& s) {
    double quarters = angle / (M_PI / 2);
    double nearest = std::nearbyint(quarters);
    // The tolerance grows with the number of quarter turns, as the rounding error of the division
    // does.
    if (std::fabs(quarters - nearest) < 1e-15 * std::max(1.0, std::fabs(nearest))) {
        // fmod keeps the sign, hence the added 4: -1 quarter becomes 3, giving cosine 0 and sine
        // -1. Reducing before the cast keeps large counts within int.
        int q = static_cast<int>(std::fmod(std::fmod(nearest, 4.0) + 4.0, 4.0));
        const double cs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        c = cs[q][0];
        s = cs[q][1];
        return;
    }
    c = std::cos(angle);
    s = std::sin(angle);
}

}  // namespace

transf rotate_transf(double angle, const vector& axis) {
    unit_vector a(axis);
    if (a.len_sq() == 0) return transf();
    double c, s;
    exact_cos_sin(angle, c, s);
    double x = a.x(), y = a.y(), z = a.z(), k = 1 - c;
    // The column-vector rotation R; its rows act on row vectors as its transpose.
    vector r0(c + x * x * k, x * y * k - z * s, x * z * k + y * s);
    vector r1(y * x * k + z * s, c + y * y * k, y * z * k - x * s);
    vector r2(z * x * k - y * s, z * y * k + x * s, c + z * z * k);
    // A quarter turn about z has r0 = (0, -1, 0) and r1 = (1, 0, 0); transposed, the first row is
    // (0, 1, 0), so x goes to y.
    return restore_transf(matrix(r0, r1, r2).transpose(), vector(), 1, 1, 0, 0);
}

transf scale_transf(double factor) { return restore_transf(matrix(), vector(), factor, 0, factor < 0, 0); }

transf scale_transf(double x, double y, double z) {
    bool uniform = x == y && y == z;
    // Equal factors go into the scale with the shear flag clear; unequal ones go into the matrix,
    // with scale 1 and the flag set.
    if (uniform) return scale_transf(x);
    return restore_transf(matrix(vector(x, 0, 0), vector(0, y, 0), vector(0, 0, z)), vector(), 1, 0, x * y * z < 0, 1);
}

transf operator*(const transf& first, const transf& then) {
    transf t;
    t.affine_ = first.affine_ * then.affine_;
    t.scale_ = first.scale_ * then.scale_;
    // The first shift passes through the second transform: a shift of 5 then a doubling gives 10,
    // the other order 5.
    t.translation_ = (first.translation_ * then.affine_) * then.scale_ + then.translation_;
    t.rotate_ = first.rotate_ || then.rotate_;
    // Two mirrors cancel, while the rotate and shear flags stay set once either transform has
    // them.
    t.reflect_ = (first.reflect_ != 0) != (then.reflect_ != 0);
    t.shear_ = first.shear_ || then.shear_;
    return t;
}

position operator*(const position& p, const transf& t) {
    vector v = (vector(p.x(), p.y(), p.z()) * t.affine()) * t.scaling() + t.translation();
    return {v.x(), v.y(), v.z()};
}

// Leaves the translation out, since a vector has no place; its length still changes with the
// scale.
vector operator*(const vector& v, const transf& t) { return (v * t.affine()) * t.scaling(); }
