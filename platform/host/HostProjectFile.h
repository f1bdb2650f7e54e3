#pragma once

// The project file (JSON): what the host hands the machining base library for one job. Its format is
// documented in the README ("Project file"): the job and item, the optimisation articles, the planes,
// fields, fitting parts, the work pieces with every value of the bar and their workings in host order,
// and the joints between the bars. Profile values (type, dimensions, symmetry) come from the host master
// data by the bar's article, so the master data must be loaded first.
//
// Loading checks everything it reads: a missing required value, a value of the wrong type, a key it does
// not know, an id given twice, a reference to something the file or the master data does not have (a
// working naming a joint that does not exist), and a value in another unit (a cut angle in tenths, a joint
// angle in degrees, a joint beyond its bar's length) are faults. Every item of the file is read, so that
// one CEavException names every fault: "<file>: piece 7 \"Pfosten\" at <JSON path>: <what was expected>"
// for one, and for several a line counting them and a line of each (bar and path), the first hundred, then
// the count of the rest. An item with a fault is left out of the reading, and what names it is not told
// again. A fault outside the items (the top object, a list that is no list) and a text that is no JSON end
// the reading at once. Nothing is half-loaded: the project is handed out only when the whole file is sound.

#include "afx/String.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class CPbzProject;

class CHostProjectFile
{
public:
    // The host master data file that the project names ("hostData"), resolved against the project
    // file's folder; none when the project names none. The name must be a relative path that stays
    // inside the project's folder (the file is outside input); otherwise throws naming the place.
    static std::optional<std::filesystem::path> GetHostDataPath(const std::filesystem::path& pathProject);

    // Where the file held what the project keeps by key, for messages that name a JSON path: the
    // optimisation numbers of /optimisation/articles in the file's order.
    struct SFileOrder
    {
        std::vector<long> vctOptimisationNumbers;
        // The fields (their index in /fields) that name their opening type by words alone: they were given
        // the number the host data has for that name.
        std::vector<size_t> vctOpeningTypeNumberedByName;
        // The fields (their index in /fields) that give their opening type by number alone: they were
        // given the name the host data has for that number.
        std::vector<size_t> vctOpeningTypeNamedByNumber;
    };

    // Reads and checks the project. REQUIRES: the host master data is loaded (CHostDataFile::Load).
    // pOrder, when given, receives the file order of what the project keeps by key.
    static std::unique_ptr<CPbzProject> Load(const std::filesystem::path& pathProject, SFileOrder* pOrder = nullptr);
};
