#include "engine/clp_settings.hpp"

namespace xprs::standin {

void tuneSimplex(ClpSimplex& clp) { clp.setPerturbation(50); }

}  // namespace xprs::standin
