// Convex QCQPs whose verdicts are known by construction, near the origin and far from it (centres
// at 1e3 to 1e4), for the optimizer stand-in's proofs of convex programs:
// - optimal: an optimum planted through its optimality conditions (a point x*, active ellipsoid
//   rows, a linear row and lower bounds with positive multipliers, and the linear objective term
//   that makes x* stationary);
// - infeasible: an ellipsoid row and a linear row beyond its reach;
// - unbounded: a point, a direction d with Q d = 0 and b'd <= 0 for the quadratic row, a'd <= 0
//   for the linear row, and an objective that falls along d.
// Case k of a seed is the same everywhere: the numbers come from splitmix64.
#ifndef TESTS_SUPPORT_CONVEX_QCQP_CASES_HPP_
#define TESTS_SUPPORT_CONVEX_QCQP_CASES_HPP_

#include <xprs.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qel_test {

enum class Verdict { Optimal, Infeasible, Unbounded };

// A row with a linear part and the entries (i <= j) of its symmetric Q in x'Qx.
struct ConvexRow {
  char type = 'L';
  double rhs = 0.0;
  std::vector<int> cols;
  std::vector<double> vals;
  std::vector<int> q1, q2;
  std::vector<double> qv;
};

struct ConvexCase {
  Verdict verdict = Verdict::Optimal;
  bool far = false;
  std::vector<double> lb, ub, obj;
  std::vector<int> o1, o2;  // entries (i <= j) of Q in the objective c'x + x'Qx / 2
  std::vector<double> ov;
  std::vector<ConvexRow> rows;
  double objective = 0.0;  // at the optimum
};

namespace convex_cases {

using Vec = std::vector<double>;
using Dense = std::vector<Vec>;

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  Vec vector(int n, double lo, double hi) {
    Vec v(static_cast<std::size_t>(n));
    for (double& x : v) x = uniform(lo, hi);
    return v;
  }

 private:
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  std::uint64_t state_;
};

inline double dot(const Vec& a, const Vec& b) {
  double s = 0;
  for (std::size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}
inline Vec times(const Dense& q, const Vec& x) {
  Vec y(x.size(), 0.0);
  for (std::size_t i = 0; i < x.size(); ++i) y[i] = dot(q[i], x);
  return y;
}
// The sum of v v' over the vectors, plus shift times the identity.
inline Dense gram(const std::vector<Vec>& vectors, std::size_t n, double shift) {
  Dense q(n, Vec(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) q[i][i] = shift;
  for (const Vec& v : vectors) {
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) q[i][j] += v[i] * v[j];
    }
  }
  return q;
}
// v less its component along the unit vector d.
inline Vec orthogonal(Vec v, const Vec& d) {
  const double s = dot(v, d);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] -= s * d[i];
  return v;
}
// Solves q x = b (q positive definite, small) by Gaussian elimination.
inline Vec solve(Dense q, Vec b) {
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k) {
    for (std::size_t i = k + 1; i < n; ++i) {
      const double f = q[i][k] / q[k][k];
      for (std::size_t j = k; j < n; ++j) q[i][j] -= f * q[k][j];
      b[i] -= f * b[k];
    }
  }
  Vec x(n);
  for (std::size_t k = n; k-- > 0;) {
    double s = b[k];
    for (std::size_t j = k + 1; j < n; ++j) s -= q[k][j] * x[j];
    x[k] = s / q[k][k];
  }
  return x;
}
inline void setQuadratic(ConvexRow& row, const Dense& q) {
  for (std::size_t i = 0; i < q.size(); ++i) {
    for (std::size_t j = i; j < q.size(); ++j) {
      row.q1.push_back(static_cast<int>(i));
      row.q2.push_back(static_cast<int>(j));
      row.qv.push_back(q[i][j]);
    }
  }
}
inline void setLinear(ConvexRow& row, const Vec& a) {
  for (std::size_t j = 0; j < a.size(); ++j) {
    row.cols.push_back(static_cast<int>(j));
    row.vals.push_back(a[j]);
  }
}
// The row (x - c)'Q(x - c) <= rho, as x'Qx - 2(Qc)'x <= rho - c'Qc.
inline ConvexRow ellipsoid(const Dense& q, const Vec& c, double rho) {
  ConvexRow row;
  setQuadratic(row, q);
  Vec b = times(q, c);
  const double cqc = dot(c, b);
  for (double& v : b) v *= -2;
  setLinear(row, b);
  row.rhs = rho - cqc;
  return row;
}
inline Vec unit(Random& r, int n) {
  Vec d = r.vector(n, -1, 1);
  const double norm = std::sqrt(dot(d, d));
  for (double& v : d) v /= norm;
  return d;
}
// A random centre: the origin near, entries of 1e3 to 1e4 in size far out.
inline Vec centre(Random& r, int n, bool far) {
  Vec c(static_cast<std::size_t>(n), 0.0);
  if (far) {
    for (double& v : c) v = r.uniform(1e3, 1e4) * (r.below(2) ? 1 : -1);
  }
  return c;
}
inline std::vector<Vec> vectors(Random& r, int count, int n) {
  std::vector<Vec> v;
  for (int k = 0; k < count; ++k) v.push_back(r.vector(n, -1, 1));
  return v;
}
inline void setObjectiveHessian(ConvexCase& c, const Dense& q) {
  for (std::size_t i = 0; i < q.size(); ++i) {
    for (std::size_t j = i; j < q.size(); ++j) {
      if (q[i][j] == 0.0) continue;
      c.o1.push_back(static_cast<int>(i));
      c.o2.push_back(static_cast<int>(j));
      c.ov.push_back(q[i][j]);
    }
  }
}

inline ConvexCase plantedOptimum(Random& r, bool far) {
  const int n = 3 + r.below(4);
  const auto un = static_cast<std::size_t>(n);
  ConvexCase c;
  c.verdict = Verdict::Optimal;
  c.far = far;
  const double scale = far ? 10.0 : 1.0;
  Vec x = centre(r, n, far);
  for (double& v : x) v += scale * r.uniform(-1, 1);
  // The objective's Hessian: none, or of rank 1 to n.
  const Dense q0 =
      r.below(3) == 0 ? gram({}, un, 0.0) : gram(vectors(r, 1 + r.below(n), n), un, 0.0);
  Vec gradient = times(q0, x);  // minus the objective's linear term at stationarity
  // Ellipsoid rows through or around x*, the first active.
  const int quadratics = 1 + r.below(2);
  for (int k = 0; k < quadratics; ++k) {
    const Dense q = gram(vectors(r, n, n), un, 0.1);
    Vec centreK = x;
    for (double& v : centreK) v += scale * r.uniform(-1, 1);
    Vec toX(un);
    for (std::size_t j = 0; j < un; ++j) toX[j] = x[j] - centreK[j];
    const Vec qd = times(q, toX);
    const double rho = dot(toX, qd);
    const bool active = k == 0 || r.below(2) == 0;
    c.rows.push_back(ellipsoid(q, centreK, active ? rho : rho + scale * scale * r.uniform(0.5, 2)));
    if (active) {
      const double mu = r.uniform(0.5, 2);
      for (std::size_t j = 0; j < un; ++j) gradient[j] += mu * 2 * qd[j];
    }
  }
  // A linear row a'x <= beta, active or not.
  const Vec a = r.vector(n, -1, 1);
  ConvexRow linear;
  setLinear(linear, a);
  const bool linearActive = r.below(2) == 0;
  linear.rhs = dot(a, x) + (linearActive ? 0.0 : scale * r.uniform(0.5, 2));
  c.rows.push_back(linear);
  if (linearActive) {
    const double nu = r.uniform(0.5, 2);
    for (std::size_t j = 0; j < un; ++j) gradient[j] += nu * a[j];
  }
  // Columns free, or with a lower bound, active or not.
  c.lb.assign(un, XPRS_MINUSINFINITY);
  c.ub.assign(un, XPRS_PLUSINFINITY);
  for (std::size_t j = 0; j < un; ++j) {
    switch (r.below(4)) {
      case 0:
        c.lb[j] = x[j];
        gradient[j] -= r.uniform(0.5, 2);
        break;
      case 1:
        c.lb[j] = x[j] - scale * r.uniform(0.5, 2);
        break;
      default:
        break;
    }
  }
  c.obj.resize(un);
  for (std::size_t j = 0; j < un; ++j) c.obj[j] = -gradient[j];
  setObjectiveHessian(c, q0);
  c.objective = dot(c.obj, x) + 0.5 * dot(x, times(q0, x));
  return c;
}

inline ConvexCase ellipsoidBeyondReach(Random& r, bool far) {
  const int n = 2 + r.below(4);
  const auto un = static_cast<std::size_t>(n);
  ConvexCase c;
  c.verdict = Verdict::Infeasible;
  c.far = far;
  const Vec middle = centre(r, n, far);
  const Dense q = gram(vectors(r, n, n), un, 0.1);
  // Far out the radius grows with the centre, so that the gap passes the rows' tolerance
  // (relative to their right-hand sides, about c'Qc).
  const double radius = far ? r.uniform(0.05, 0.2) * std::fabs(middle[0]) : r.uniform(1, 10);
  c.rows.push_back(ellipsoid(q, middle, radius * radius));
  // a'x reaches a'c + radius sqrt(a'Q^-1 a) on the ellipsoid at most.
  const Vec a = r.vector(n, -1, 1);
  const double reach = radius * std::sqrt(dot(a, solve(q, a)));
  ConvexRow linear;
  setLinear(linear, a);
  linear.type = 'G';
  linear.rhs = dot(a, middle) + reach * (1 + r.uniform(0.5, 2));
  c.rows.push_back(linear);
  c.lb.assign(un, XPRS_MINUSINFINITY);
  c.ub.assign(un, XPRS_PLUSINFINITY);
  for (std::size_t j = 0; j < un; ++j) {
    if (r.below(3) == 0) c.lb[j] = middle[j] - 10 * radius;
  }
  c.obj = r.vector(n, -1, 1);
  return c;
}

inline ConvexCase rayOfTheRecessionCone(Random& r, bool far) {
  const int n = 3 + r.below(4);
  const auto un = static_cast<std::size_t>(n);
  ConvexCase c;
  c.verdict = Verdict::Unbounded;
  c.far = far;
  const double scale = far ? 10.0 : 1.0;
  const Vec d = unit(r, n);
  Vec x = centre(r, n, far);
  for (double& v : x) v += scale * r.uniform(-1, 1);
  // The row x'Qx + b'x <= u with Q d = 0 (Q of rank n - 1 at most) and b'd <= 0, slack at x.
  std::vector<Vec> across;
  for (const Vec& v : vectors(r, n - 1, n)) across.push_back(orthogonal(v, d));
  const Dense q = gram(across, un, 0.0);
  Vec b = orthogonal(r.vector(n, -1, 1), d);
  const double bd = r.below(2) == 0 ? 0.0 : r.uniform(0.1, 1);
  for (std::size_t j = 0; j < un; ++j) b[j] -= bd * d[j];
  ConvexRow row;
  setQuadratic(row, q);
  setLinear(row, b);
  row.rhs = dot(x, times(q, x)) + dot(b, x) + scale * scale * r.uniform(0.5, 2);
  c.rows.push_back(row);
  // A linear row a'x <= beta with a'd <= 0.
  Vec a = orthogonal(r.vector(n, -1, 1), d);
  const double ad = r.uniform(0, 1);
  for (std::size_t j = 0; j < un; ++j) a[j] -= ad * d[j];
  ConvexRow linear;
  setLinear(linear, a);
  linear.rhs = dot(a, x) + scale * r.uniform(0.5, 2);
  c.rows.push_back(linear);
  // Lower bounds only where d does not fall.
  c.lb.assign(un, XPRS_MINUSINFINITY);
  c.ub.assign(un, XPRS_PLUSINFINITY);
  for (std::size_t j = 0; j < un; ++j) {
    if (d[j] >= 0 && r.below(2) == 0) c.lb[j] = x[j] - scale * r.uniform(0.5, 2);
  }
  // An objective whose Hessian does not curve along d and whose slope along d is negative.
  std::vector<Vec> flat;
  for (const Vec& v : vectors(r, r.below(n), n)) flat.push_back(orthogonal(v, d));
  setObjectiveHessian(c, gram(flat, un, 0.0));
  c.obj = orthogonal(r.vector(n, -1, 1), d);
  const double slope = r.uniform(0.5, 2);
  for (std::size_t j = 0; j < un; ++j) c.obj[j] -= slope * d[j];
  return c;
}

}  // namespace convex_cases

// Case k of the set from seed: the verdicts in turn, near and far alternating by pairs.
inline ConvexCase convexCase(std::uint64_t seed, int k) {
  convex_cases::Random r(seed * 1000003ULL + static_cast<std::uint64_t>(k));
  const bool far = (k / 3) % 2 == 1;
  switch (k % 3) {
    case 0:
      return convex_cases::plantedOptimum(r, far);
    case 1:
      return convex_cases::ellipsoidBeyondReach(r, far);
    default:
      return convex_cases::rayOfTheRecessionCone(r, far);
  }
}

// Loads the case into an empty problem; 0 or the first failing call's code.
inline int loadConvexCase(XPRSprob prob, const ConvexCase& c) {
  const int n = static_cast<int>(c.lb.size());
  if (int rc = XPRSaddcols64(prob, n, 0, c.obj.data(), nullptr, nullptr, nullptr, c.lb.data(),
                             c.ub.data());
      rc != 0) {
    return rc;
  }
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    const ConvexRow& row = c.rows[i];
    const XPRSint64 start[] = {0};
    if (int rc = XPRSaddrows64(prob, 1, static_cast<XPRSint64>(row.cols.size()), &row.type,
                               &row.rhs, nullptr, start, row.cols.data(), row.vals.data());
        rc != 0) {
      return rc;
    }
    if (row.qv.empty()) continue;
    if (int rc = XPRSaddqmatrix64(prob, static_cast<int>(i), static_cast<XPRSint64>(row.qv.size()),
                                  row.q1.data(), row.q2.data(), row.qv.data());
        rc != 0) {
      return rc;
    }
  }
  if (c.ov.empty()) return 0;
  return XPRSchgmqobj64(prob, static_cast<XPRSint64>(c.ov.size()), c.o1.data(), c.o2.data(),
                        c.ov.data());
}

// How an answer stands against the case's verdict.
enum class Grade { ProvenOptimal, ProvenInfeasible, ProvenUnbounded, Weaker, Wrong };

// rc, solution status, optimisation type used and objective of XPRSoptimize: a proven verdict is
// the case's own with optimisation type 0, an optimum within 1e-6 of the planted objective's size.
inline Grade gradeConvexAnswer(const ConvexCase& c, int rc, int sol, int optType, double obj) {
  if (rc != 0) return Grade::Weaker;
  const bool proven = optType == XPRS_OPTIMIZETYPE_LP;
  switch (c.verdict) {
    case Verdict::Optimal:
      if (sol == XPRS_SOLSTATUS_INFEASIBLE || sol == XPRS_SOLSTATUS_UNBOUNDED) return Grade::Wrong;
      if (sol != XPRS_SOLSTATUS_OPTIMAL) return Grade::Weaker;
      if (std::fabs(obj - c.objective) > 1e-6 * std::max(1.0, std::fabs(c.objective))) {
        return Grade::Wrong;
      }
      return proven ? Grade::ProvenOptimal : Grade::Weaker;
    case Verdict::Infeasible:
      if (sol == XPRS_SOLSTATUS_INFEASIBLE) return proven ? Grade::ProvenInfeasible : Grade::Weaker;
      return sol == XPRS_SOLSTATUS_NOTFOUND ? Grade::Weaker : Grade::Wrong;
    case Verdict::Unbounded:
      if (sol == XPRS_SOLSTATUS_UNBOUNDED) return Grade::ProvenUnbounded;
      return sol == XPRS_SOLSTATUS_INFEASIBLE || sol == XPRS_SOLSTATUS_OPTIMAL ? Grade::Wrong
                                                                               : Grade::Weaker;
  }
  return Grade::Wrong;
}

}  // namespace qel_test

#endif  // TESTS_SUPPORT_CONVEX_QCQP_CASES_HPP_
