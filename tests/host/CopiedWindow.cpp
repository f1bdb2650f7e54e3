#include "CopiedWindow.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

// The first window copied lCopies times, as a large order of one window is: copy k's ids are the
// window's plus 1000 k, and each of its bars takes an optimisation number of its own, the window's plus
// 5 k, in a cycle within the 1 to 9999 a head line holds (9995 numbers: a number always stands for
// the same position, and 1999 copies follow each other before a number comes again).
nlohmann::json CopiedWindow(long lCopies)
{
    std::ifstream in(std::filesystem::path(TARMEX_SOURCE_DIR) / "data" / "examples" / "FirstWindow.json");
    const nlohmann::json window = nlohmann::json::parse(in);
    const std::set<std::string> setIdKeys = {"id", "piece", "connectedPiece", "partner", "field", "connection",
                                             "fieldBefore", "fieldAfter", "outerFrame"};
    std::map<long, std::string> mapArticles;
    for (const nlohmann::json& entry : window["optimisation"]["articles"])
        mapArticles[entry["optimNr"].get<long>()] = entry["article"].get<std::string>();
    const long lPositions = static_cast<long>(window["workPieces"].size());
    const long lCycle = 9999 / lPositions * lPositions;

    nlohmann::json project = window;
    project["optimisation"]["articles"] = nlohmann::json::array();
    std::map<long, std::string> mapUsed;
    for (const char* pszList : {"workPieces", "connections", "fields"})
        project[pszList] = nlohmann::json::array();
    for (long lCopy = 0; lCopy < lCopies; ++lCopy) {
        const long lOffset = 1000 * lCopy;
        // The ids under the keys that name one, at every level below node.
        std::function<void(nlohmann::json&)> renumber = [&](nlohmann::json& node) {
            if (node.is_array()) {
                for (nlohmann::json& item : node)
                    renumber(item);
                return;
            }
            if (!node.is_object())
                return;
            for (auto it = node.begin(); it != node.end(); ++it) {
                if (setIdKeys.count(it.key()) && it->is_number_integer() && it->get<long>() > 0)
                    *it = it->get<long>() + lOffset;
                else if (it.key() != "info")
                    renumber(*it);
            }
        };
        for (const char* pszList : {"workPieces", "connections", "fields"}) {
            for (nlohmann::json element : window[pszList]) {
                renumber(element);
                if (element.contains("optimisationNumbers")) {
                    for (nlohmann::json& number : element["optimisationNumbers"]) {
                        const long lNumber = number.get<long>();
                        number = 1 + (lNumber - 1 + lPositions * lCopy) % lCycle;
                        mapUsed[number.get<long>()] = mapArticles.at(lNumber);
                    }
                }
                project[pszList].push_back(element);
            }
        }
    }
    for (const auto& [lNumber, strArticle] : mapUsed)
        project["optimisation"]["articles"].push_back({{"optimNr", lNumber}, {"article", strArticle}});
    return project;
}
