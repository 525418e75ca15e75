// The kit's values: points, vectors, parameters, ranges, boxes, matrices and transforms.
//
// Decisions kept here:
// - Transforms map row vectors: p' = p·M·s + V, with M the matrix given to restore_transf,
//   s its scale and V its translation. A matrix built from three rows acts on a position as
//   the modeller's own 3x3 matrices do on its points.
// - A quarter turn is exact: rotate_transf gives its cosine and sine as 0 and ±1.
#pragma once

#include <cmath>

typedef int logical;

class vector {
  public:
    vector() = default;
    vector(double x, double y, double z) : c_{x, y, z} {}
    double x() const { return c_[0]; }
    double y() const { return c_[1]; }
    double z() const { return c_[2]; }
    double component(int i) const { return c_[i]; }
    void set_component(int i, double v) { c_[i] = v; }
    double len() const { return std::sqrt(len_sq()); }
    double len_sq() const { return c_[0] * c_[0] + c_[1] * c_[1] + c_[2] * c_[2]; }

  private:
    double c_[3] = {0, 0, 0};
};

// A vector of length one; the zero vector stays zero.
class unit_vector : public vector {
  public:
    unit_vector() = default;
    unit_vector(double x, double y, double z) : vector(x, y, z) {
        double l = len();
        if (l > 0) {
            double k = 1 / l;
            for (int i = 0; i < 3; ++i) set_component(i, component(i) * k);
        }
    }
    explicit unit_vector(const vector& v) : unit_vector(v.x(), v.y(), v.z()) {}
};

class position {
  public:
    position() = default;
    position(double x, double y, double z) : c_{x, y, z} {}
    double x() const { return c_[0]; }
    double y() const { return c_[1]; }
    double z() const { return c_[2]; }
    double coordinate(int i) const { return c_[i]; }
    void set_coordinate(int i, double v) { c_[i] = v; }

  private:
    double c_[3] = {0, 0, 0};
};

vector operator-(const position& a, const position& b);
position operator+(const position& p, const vector& v);
position operator-(const position& p, const vector& v);
vector operator+(const vector& a, const vector& b);
vector operator-(const vector& a, const vector& b);
vector operator-(const vector& v);
vector operator*(double k, const vector& v);
vector operator*(const vector& v, double k);
double dot(const vector& a, const vector& b);
vector cross(const vector& a, const vector& b);
unit_vector normalise(const vector& v);
double distance(const position& a, const position& b);

// A point and a vector of a surface's parameter space.
class par_pos {
  public:
    par_pos() = default;
    par_pos(double u, double v) : u(u), v(v) {}
    double u = 0, v = 0;
};

class par_vec {
  public:
    par_vec() = default;
    par_vec(double du, double dv) : du(du), dv(dv) {}
    double du = 0, dv = 0;
};

// A parameter range from start to end (start may be above end).
class interval {
  public:
    interval() = default;
    interval(double start, double end) : start_(start), end_(end) {}
    double start_pt() const { return start_; }
    double end_pt() const { return end_; }
    double mid_pt() const { return (start_ + end_) / 2; }
    double length() const { return end_ - start_; }

  private:
    double start_ = 0, end_ = 0;
};

class box {
  public:
    box() = default;
    box(const position& low, const position& high) : low_(low), high_(high) {}
    const position& low() const { return low_; }
    const position& high() const { return high_; }

  private:
    position low_, high_;
};

// A 3x3 matrix given by its rows.
class matrix {
  public:
    matrix();  // the identity
    matrix(const vector& row0, const vector& row1, const vector& row2);
    double element(int row, int column) const { return m_[row][column]; }
    vector row(int i) const { return vector(m_[i][0], m_[i][1], m_[i][2]); }
    vector column(int j) const { return vector(m_[0][j], m_[1][j], m_[2][j]); }
    double determinant() const;
    matrix transpose() const;
    // The inverse; the identity for a singular matrix.
    matrix inverse() const;

  private:
    double m_[3][3];
};

matrix operator*(const matrix& a, const matrix& b);
// The row vector times the matrix.
vector operator*(const vector& v, const matrix& m);

class transf {
  public:
    transf() = default;  // the identity
    const matrix& affine() const { return affine_; }
    const vector& translation() const { return translation_; }
    double scaling() const { return scale_; }
    logical rotate() const { return rotate_; }
    logical reflect() const { return reflect_; }
    logical shear() const { return shear_; }
    logical identity() const;
    // The transform that undoes this one; the identity for a singular one.
    transf inverse() const;

  private:
    matrix affine_;
    vector translation_;
    double scale_ = 1;
    logical rotate_ = 0, reflect_ = 0, shear_ = 0;
    friend transf restore_transf(const matrix&, const vector&, double, logical, logical, logical);
    friend transf operator*(const transf& first, const transf& then);
};

// The transform p·M·scale + translation; the flags say what it does.
transf restore_transf(const matrix& affine, const vector& translation, double scale = 1, logical rotate = 0,
                      logical reflect = 0, logical shear = 0);
transf translate_transf(const vector& v);
// Counter-clockwise about the axis, in radians.
transf rotate_transf(double angle, const vector& axis);
transf scale_transf(double factor);
// Three factors along x, y and z: a body scaled so has its analytic faces made splines.
transf scale_transf(double x, double y, double z);
// first, then then.
transf operator*(const transf& first, const transf& then);
position operator*(const position& p, const transf& t);
vector operator*(const vector& v, const transf& t);

// A transform held as an entity, where a call takes one.
class TRANSFORM {
  public:
    explicit TRANSFORM(const transf& t) : transform_(t) {}
    const transf& transform() const { return transform_; }

  private:
    transf transform_;
};
