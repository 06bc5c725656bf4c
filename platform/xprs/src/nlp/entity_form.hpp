// Semi-continuous and semi-integer columns and special ordered sets of a nonlinear model, written
// for Bonmin's branch and bound as binary columns and linear rows. The engines solve an extended
// model: the problem's columns and rows first, with the same indices, then the binaries and their
// rows. The problem's own model stays as it is, and the answer is read back in its columns and
// rows.
//
// A semi-continuous column x takes 0 or a value between its limit l and its upper bound u (its
// lower bound plays no part, as in the MIP engine); a semi-integer one an integer among them.
// With a binary z:
//
//   x - u z <= 0,   x - l z >= 0,   0 <= x <= u
//
// (for a semi-integer column l rounded up and u down, x integer). A limit of 0 leaves a column
// in [0, u]; an empty range fixes it at 0. A set's members keep their bounds (negative lower
// bounds are refused, as in the MIP engine) and get, in the order of their reference values:
//
//   SOS1: one binary z_k a member,        x_k - u_k z_k <= 0,                sum z <= 1
//   SOS2: one binary y_k a segment (k,k+1), x_k - u_k (y_{k-1} + y_k) <= 0,  sum y <= 1
//
// The bounds u give the coefficients: an entity without a finite one is refused, by name.
#ifndef XPRS_NLP_ENTITY_FORM_HPP_
#define XPRS_NLP_ENTITY_FORM_HPP_

#include <string>
#include <vector>

#include "library.hpp"

namespace xprs::standin {

// True when m has sets or semi-continuous or semi-integer columns.
[[nodiscard]] bool hasEntities(const ModelRecord& m);

// m with its entities written as binaries and linear rows (see above), its raw matrix entries
// settled. Throws ApiError for an entity without finite bounds, a set with repeated reference
// values or columns, or a member with a negative lower bound.
[[nodiscard]] ModelRecord withEntitiesAsBinaries(const ModelRecord& m, double intTol);

// Results of the extended model in m's own columns and rows. A point that breaks one of m's
// entities by more than tol raises ApiError: the run answers for m, not for the extension.
void keepOwnResults(const ModelRecord& m, double tol, ResultRecord& r);

}  // namespace xprs::standin

#endif  // XPRS_NLP_ENTITY_FORM_HPP_
