#pragma once
// Command line of desk-sim:
//   desk-sim [--rack FILE | --seed N] --arc A --speed S --tip T [--group G] [--trace]
//   desk-sim --help
// Arc and tip are interface values (× 1 000 000), the speed a power 0 … 2000.

#include "desk/model/Balls.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desksim {

struct CSimOptions {
    std::optional<std::string> rackFile;
    uint32_t seed = 0; // the standard rack's shuffle when no file is given
    int32_t arc = 0;
    int32_t speed = 0;
    int32_t tip = 0;
    int group = desk::kOpenTable;
    bool trace = false;
    bool help = false; // --help or -h: print SimHelp() and nothing else
};

// Fills `out`, or returns false with a one-line reason in `error`.
bool ParseSimOptions(const std::vector<std::string>& args, CSimOptions& out, std::string& error);

// The usage line, and the whole text --help prints.
const char* SimUsage();
const char* SimHelp();

} // namespace desksim
