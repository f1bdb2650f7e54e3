// Writes a large project made of copies of the demo project (see BenchProjectGenerator.h):
//
//     make_bench_project BARS OUT.json [DEMO_FOLDER]
//
// BARS is rounded down to whole copies of the demo's 40 bars; HostData.json is copied beside OUT.json.
// The folder defaults to the demo data of this source tree.

#include "BenchProjectGenerator.h"

#include <cstdlib>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: make_bench_project BARS OUT.json [DEMO_FOLDER]\n";
        return 1;
    }
    try {
        const long lBars = std::strtol(argv[1], nullptr, 10);
        const SBenchProject project =
            WriteCopiedDemoProject(argc == 4 ? argv[3] : TARMEX_DEMO_DIR, argv[2], lBars);
        std::cout << argv[2] << ": " << project.lBars << " bars in " << project.lCopies << " copies, "
                  << project.nBytes << " bytes\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "make_bench_project: " << e.what() << "\n";
        return 1;
    }
}
