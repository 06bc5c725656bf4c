// The settings every simplex run of Clp gets, from the LP's own solve to the feasibility and
// optimality checks: those of Clp's command-line front end that pay on the models measured.
#ifndef XPRS_CLP_SETTINGS_HPP_
#define XPRS_CLP_SETTINGS_HPP_

#include <coin/ClpSimplex.hpp>

namespace xprs::standin {

// Perturbation always on (50), as Clp's front end sets it. The library's default (100) decides
// by itself and leaves it off on highly degenerate models, where the dual simplex then stalls:
// on a 700 x 700 transportation model it took 15 s instead of 1.2 s.
void tuneSimplex(ClpSimplex& clp);

}  // namespace xprs::standin

#endif  // XPRS_CLP_SETTINGS_HPP_
