// Reading a model file into the host's model record: MPS (".mps" or ".qps", see mps_reader.hpp)
// or LP (".lp", see lp_reader.hpp), by the file name's ending in any case of letters; after it,
// ".gz" marks a gzip archive, inflated as it is read.
#ifndef PLATFORM_HOST_SRC_MODEL_READER_HPP_
#define PLATFORM_HOST_SRC_MODEL_READER_HPP_

#include <string>
#include <vector>

#include "orla/vop_rec.hpp"

namespace qelhost {

// Raises std::runtime_error whose text names the file, the line and what is wrong. Notes on
// what the file holds but the model leaves out go to notes when given.
[[nodiscard]] vopRec readModel(const std::string& path, std::vector<std::string>* notes = nullptr);

}  // namespace qelhost

#endif  // PLATFORM_HOST_SRC_MODEL_READER_HPP_
