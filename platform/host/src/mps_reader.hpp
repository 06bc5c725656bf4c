// Reading an MPS file, fixed or free form, into the host's model record.
//
// Sections: NAME, OBJSENSE (MAX or MIN, on its line or the next), ROWS, COLUMNS (with the
// 'MARKER' lines 'INTORG' and 'INTEND'), RHS, RANGES, BOUNDS, SOS, and a quadratic objective in
// QUADOBJ or QMATRIX, then ENDATA; each at most once and in this order. The quadratic section
// may also follow ENDATA in a block of its own ("NAME ..., QUADOBJ, ..., ENDATA"); anything else
// after ENDATA is not read, with a note.
//
// Free format, with fields separated by blanks, unless a line forces fixed format: a line that
// does not read as free format, but does as fixed, whose fields sit at columns 2-3, 5-12, 15-22,
// 25-36, 40-47 and 50-61 and whose names may hold blanks (" E  DEDO3 1R"). From there on, every
// data line of ROWS, COLUMNS, RHS, RANGES, BOUNDS and the quadratic section that sits in those
// columns is read by them.
//
// Meanings:
//   - The first word after NAME names the model; the rest of that line is a title, not kept.
//   - The first N row is the objective; a right-hand side r on it makes the objective c'x - r.
//     Further N rows are free rows and are left out, with their entries.
//   - A range R makes an L row [rhs - |R|, rhs], a G row [rhs, rhs + |R|], an E row
//     [rhs, rhs + R] for R >= 0 and [rhs + R, rhs] otherwise.
//   - Bounds UP, LO, FX, FR, MI, PL, BV, LI, UI, SC and SI. An UP bound below 0 on a column whose
//     lower bound is 0 also makes the lower bound -infinity. An SC bound makes the column
//     semi-continuous (semi-integer if it is integer), an SI bound semi-integer, with that upper
//     bound (infinity when it is 0 or absent); its lower limit, the least value other than 0,
//     is the lower bound (LO). A column between integer markers that no BOUNDS line names is
//     binary; one that a BOUNDS line names starts from [0, infinity). A later bound replaces an
//     earlier one of the same side. A value on an FR, MI, PL or BV line is allowed and not used (a
//     third word is that value when it is a number that names no column).
//   - A bound or right-hand side at or beyond 1e20 in magnitude is infinite; a lower bound of
//     +infinity or an upper bound of -infinity is refused.
//   - Sets: a header "S1|S2 [SOS] name [priority]" and lines "column [weight]"; a missing weight
//     is the column's position in the set, from 0. Members are ordered by weight; the
//     priority is not kept.
//   - QUADOBJ and QMATRIX give Q of c'x + 1/2 x'Qx, a line holding a column and one or two
//     pairs of column and value; an entry (i, j) sets Q_ij and Q_ji, so a section may list one
//     triangle or both, but not two values for one pair.
// Refused, with the line: unknown or unsupported sections (QSECTION, QCMATRIX, CSECTION,
// INDICATORS, ...), unknown rows and columns, a name given twice, a second value for the same
// row and column (or right-hand side, range), numbers that are not plain decimals (NaN, Inf) and
// names longer than 255 characters.
// Not read, with a note: RHS, RANGES and BOUNDS sets after the first of their section (the lines
// of the first set and those naming no set are read), and what follows ENDATA.
#ifndef PLATFORM_HOST_SRC_MPS_READER_HPP_
#define PLATFORM_HOST_SRC_MPS_READER_HPP_

#include <string>
#include <string_view>
#include <vector>

#include "orla/vop_rec.hpp"

namespace qelhost {

// Raises std::runtime_error naming the file (as given), the line and what is wrong. Notes on
// what was not read ("'<file>': line <n>: ...") go to notes when given.
[[nodiscard]] vopRec readMps(std::string_view text, const std::string& file,
                             std::vector<std::string>* notes = nullptr);

}  // namespace qelhost

#endif  // PLATFORM_HOST_SRC_MPS_READER_HPP_
