// Writes a large project (see BenchProjectGenerator.h):
//
//     make_bench_project BARS OUT.json [DEMO_FOLDER] [--radians]
//     make_bench_project --list-heavy MB OUT.json [DEMO_FOLDER] [--unlisted]
//     make_bench_project --long-texts MB OUT.json [DEMO_FOLDER]
//
// The first is made of copies of the demo project, BARS rounded down to whole copies of its 40 bars;
// --radians types every cut angle of every copy in radians. The second is of the README's list-heavy
// shape, MB megabytes of bars each listing some 13,000 optimisation numbers; --unlisted leaves their number
// out of the optimisation's articles. The third is MB megabytes of copies of the demo project whose texts
// are long and their copy's own, with 18 more joints on every bar. HostData.json is copied beside OUT.json. The folder defaults to the
// demo data of this source tree.

#include "BenchProjectGenerator.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> vctArgs(argv + 1, argv + argc);
    const auto takeFlag = [&](const char* pszFlag) {
        for (auto it = vctArgs.begin(); it != vctArgs.end(); ++it) {
            if (*it == pszFlag) {
                vctArgs.erase(it);
                return true;
            }
        }
        return false;
    };
    const bool bListHeavy = takeFlag("--list-heavy");
    const bool bLongTexts = takeFlag("--long-texts");
    const bool bRadians = takeFlag("--radians");
    const bool bUnlisted = takeFlag("--unlisted");
    if (vctArgs.size() < 2 || vctArgs.size() > 3 || (bListHeavy && bRadians) || (!bListHeavy && bUnlisted) ||
        (bLongTexts && (bListHeavy || bRadians))) {
        std::cerr << "usage: make_bench_project BARS OUT.json [DEMO_FOLDER] [--radians]\n"
                     "       make_bench_project --list-heavy MB OUT.json [DEMO_FOLDER] [--unlisted]\n"
                     "       make_bench_project --long-texts MB OUT.json [DEMO_FOLDER]\n";
        return 1;
    }
    try {
        const long lSize = std::strtol(vctArgs[0].c_str(), nullptr, 10);
        const std::string strDemo = vctArgs.size() == 3 ? vctArgs[2] : std::string(TARMEX_DEMO_DIR);
        if (bListHeavy) {
            const SBenchProject project =
                WriteListHeavyProject(strDemo, vctArgs[1], static_cast<std::uintmax_t>(lSize) << 20, !bUnlisted);
            std::cout << vctArgs[1] << ": " << project.lBars << " bars, " << project.nBytes << " bytes\n";
            return 0;
        }
        const SBenchProject project =
            bLongTexts ? WriteLongTextProject(strDemo, vctArgs[1], static_cast<std::uintmax_t>(lSize) << 20, 18)
                       : WriteCopiedDemoProject(strDemo, vctArgs[1], lSize, bRadians ? EBenchSlip::eCutsInRadians : EBenchSlip::eNone);
        std::cout << vctArgs[1] << ": " << project.lBars << " bars in " << project.lCopies << " copies, " << project.nBytes
                  << " bytes\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "make_bench_project: " << e.what() << "\n";
        return 1;
    }
}
