// The settings every simplex run of Clp gets, from the LP's own solve to the feasibility and
// optimality checks: those of Clp's command-line front end that pay on the models measured, and
// a presolve that returns in bounded time.
#ifndef XPRS_CLP_SETTINGS_HPP_
#define XPRS_CLP_SETTINGS_HPP_

#include <coin/ClpSimplex.hpp>
#include <coin/ClpSolve.hpp>

namespace xprs::standin {

// Perturbation always on (50), as Clp's front end sets it. The library's default (100) decides
// by itself and leaves it off on highly degenerate models, where the dual simplex then stalls:
// on a 700 x 700 transportation model it took 15 s instead of 1.2 s. Otherwise Clp's front end
// runs its library's defaults (scaling, pricing, no crash before the dual simplex, five presolve
// passes): with perturbation set, the library takes the same iterations on the models measured.
// The primal and dual tolerances are no looser than Clp's own (1e-7), which a point within the
// optimizer's wider defaults (1e-6) meets: at 1e-6 the dual simplex took twice as long on that
// transportation model and ended 1.6e-6 off the optimum of Netlib's pilot87.
void tuneSimplex(ClpSimplex& clp);

// Presolve of the model in clp as Clp's front end runs it, except on a model with a row or
// column of more than kLongLine entries: there the passes that substitute a column of a row of
// two or three entries into the other rows (doubletons, tripletons, GUB rows) are off. Each such
// substitution rewrites the long line, so their cost grows with the square of its length, and
// presolve never looks at the clock: with one column in 2^16 rows of two entries it took 19 s,
// four times as long with each doubling (2^20 such rows would take over an hour).
void tunePresolve(ClpSolve& options, const ClpSimplex& clp);

// The longest line that presolve's substitutions run on in full, about 0.4 s of them.
inline constexpr int kLongLine = 10000;

}  // namespace xprs::standin

#endif  // XPRS_CLP_SETTINGS_HPP_
