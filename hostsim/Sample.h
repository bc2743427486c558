// The drawing that `hostsim run` hands the program when no input file is
// given: header, layer names, current attributes and a selection of entities
// of most kinds, as a host writes them.
#pragma once

#include <string>
#include <vector>

namespace hostsim {

const std::vector<std::u16string>& SampleLines();

// The sample as the host writes the file: in the ANSI code page (932), every
// line ending in CR LF.
std::string SampleFileBytes();

}  // namespace hostsim
