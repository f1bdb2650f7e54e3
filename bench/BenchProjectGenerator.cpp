#include "BenchProjectGenerator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <fstream>
#include <initializer_list>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Ids of copy k are the demo's plus k times this; the demo's ids stay below it.
constexpr long s_lIdStride = 1000;
// The job file holds optimisation numbers 1 to 9999.
constexpr long s_lMaxOptimNr = 9999;

json ReadJson(const fs::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return json::parse(in, nullptr, true, true);
}

// Drops the comment keys ("_..."), which a real project does not carry, at every level.
void DropComments(json& node)
{
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end();) {
            if (!it.key().empty() && it.key()[0] == '_')
                it = node.erase(it);
            else {
                DropComments(it.value());
                ++it;
            }
        }
    } else if (node.is_array()) {
        for (json& item : node)
            DropComments(item);
    }
}

// Renumbers the demo's ids for one copy; 0 (none) stays 0.
class CCopyRenumbering
{
public:
    CCopyRenumbering(long lCopy, const std::map<long, long>& mapOptimIndex, long lOptimCycle)
        : m_lOffset(lCopy * s_lIdStride), m_lOptimShift(lCopy * static_cast<long>(mapOptimIndex.size())),
          m_mapOptimIndex(mapOptimIndex), m_lOptimCycle(lOptimCycle)
    {
    }

    long Id(long lId) const { return lId > 0 ? lId + m_lOffset : lId; }
    long OptimNr(long lNumber) const
    {
        return 1 + (m_mapOptimIndex.at(lNumber) + m_lOptimShift) % m_lOptimCycle;
    }

    // The ids under the given keys of an object (a number or a list of numbers).
    void Ids(json& node, std::initializer_list<const char*> keys) const
    {
        for (const char* pszKey : keys) {
            auto it = node.find(pszKey);
            if (it == node.end())
                continue;
            if (it->is_array()) {
                for (json& id : *it)
                    id = Id(id.get<long>());
            } else if (it->is_number_integer())
                *it = Id(it->get<long>());
        }
    }
    // The ids under one key of every object in the list under listKey.
    void IdsInList(json& node, const char* pszListKey, const char* pszKey) const
    {
        auto it = node.find(pszListKey);
        if (it == node.end())
            return;
        for (json& item : *it)
            Ids(item, {pszKey});
    }

    void WorkPiece(json& piece) const
    {
        Ids(piece, {"id", "partner", "field"});
        if (auto it = piece.find("optimisationNumbers"); it != piece.end()) {
            for (json& number : *it)
                number = OptimNr(number.get<long>());
        }
        if (auto it = piece.find("workings"); it != piece.end()) {
            for (json& working : *it)
                Ids(working, {"connection", "connection2", "fittingPart", "profile"});
        }
    }
    void Connection(json& connection) const
    {
        Ids(connection, {"id", "piece", "connectedPiece", "partner", "fieldBefore", "fieldAfter"});
    }
    void Field(json& field) const
    {
        Ids(field, {"id", "outerFrame", "ventFrame", "leftVentProfile", "rightVentProfile", "rebateProfile",
                    "passiveRebateProfile", "threshold", "doubleVentPiece", "bottomOuterFrame", "fittingParts",
                    "hinges", "heightAdjustmentUnits"});
        IdsInList(field, "ventProfiles", "piece");
        IdsInList(field, "outerFrames", "piece");
    }
    void FittingPart(json& part) const { Ids(part, {"id", "connFittingParts", "mainPart"}); }

private:
    long m_lOffset;
    long m_lOptimShift;
    const std::map<long, long>& m_mapOptimIndex; // demo optimisation number -> its place among them
    long m_lOptimCycle;
};

// Writes the copies of one list of the demo project as the members of a JSON array.
template <class Renumber>
void WriteCopies(std::ostream& out, const json& demo, const char* pszList, long lCopies,
                 const std::vector<CCopyRenumbering>& vctCopies, Renumber renumber)
{
    out << ",\n\"" << pszList << "\": [";
    bool bFirst = true;
    auto it = demo.find(pszList);
    if (it != demo.end()) {
        for (long lCopy = 0; lCopy < lCopies; ++lCopy) {
            for (const json& element : *it) {
                json copy = element;
                renumber(vctCopies[lCopy], lCopy, copy);
                out << (bFirst ? "\n" : ",\n") << copy.dump();
                bFirst = false;
            }
        }
    }
    out << "]";
}

// Every cut angle of the bar in radians, to three decimals, as a slip of the unit.
void TypeCutsInRadians(json& piece)
{
    auto it = piece.find("angles");
    if (it == piece.end())
        return;
    for (json& angle : *it) {
        const double dDegrees = angle.get<double>();
        if (dDegrees != 0.0)
            angle = std::round(dDegrees * std::numbers::pi / 180.0 * 1000.0) / 1000.0;
    }
}

// The folder of pathProject, made, with the demo's host data copied into it.
void PrepareFolder(const fs::path& pathDemoFolder, const fs::path& pathProject)
{
    fs::create_directories(pathProject.parent_path().empty() ? fs::path(".") : pathProject.parent_path());
    fs::copy_file(pathDemoFolder / "HostData.json", pathProject.parent_path() / "HostData.json",
                  fs::copy_options::overwrite_existing);
}

} // namespace

namespace {

// What a copy changes beyond its ids: its bars (with the copy's renumbering and its number), and the
// joints it adds to those of the demo.
struct SCopyShape
{
    std::function<void(const CCopyRenumbering&, long lCopy, json& piece)> fnPiece;
    std::function<void(const CCopyRenumbering&, long lCopy, json& working)> fnWorking;
    std::function<void(const CCopyRenumbering&, long lCopy, const json& demo, std::vector<json>& vctJoints)> fnMoreJoints;
};

// The demo project's bars lCopies times, with their joints, fields and fitting parts, each copy shaped.
SBenchProject WriteDemoCopies(const fs::path& pathDemoFolder, const fs::path& pathProject, long lCopies, const SCopyShape& shape)
{
    json demo = ReadJson(pathDemoFolder / "DemoProject.json");
    DropComments(demo);
    const json& pieces = demo.at("workPieces");
    for (const char* pszList : {"workPieces", "connections", "fields", "fittingParts"}) {
        for (const json& element : demo.value(pszList, json::array())) {
            if (element.at("id").get<long>() >= s_lIdStride)
                throw std::runtime_error(std::string("a demo id in ") + pszList + " is too large to copy");
        }
    }

    // The demo's optimisation numbers in ascending order; copies take the next ones in turn, in a cycle
    // that is a whole number of copies long, so a number always stands for the same demo bar.
    std::map<long, long> mapOptimIndex;
    for (const json& piece : pieces) {
        for (const json& number : piece.at("optimisationNumbers"))
            mapOptimIndex.emplace(number.get<long>(), 0);
    }
    long lIndex = 0;
    for (auto& [lNumber, lPlace] : mapOptimIndex)
        lPlace = lIndex++;
    const long lNumbers = std::max<long>(1, static_cast<long>(mapOptimIndex.size()));
    const long lOptimCycle = s_lMaxOptimNr / lNumbers * lNumbers;

    SBenchProject result;
    result.lCopies = std::max<long>(1, lCopies);
    result.lBars = result.lCopies * static_cast<long>(pieces.size());
    std::vector<CCopyRenumbering> vctCopies;
    vctCopies.reserve(result.lCopies);
    for (long lCopy = 0; lCopy < result.lCopies; ++lCopy)
        vctCopies.emplace_back(lCopy, mapOptimIndex, lOptimCycle);

    // The optimisation's article of every number used, from the demo's article of the number it copies.
    std::map<long, std::string> mapDemoArticles;
    for (const json& entry : demo.at("optimisation").at("articles"))
        mapDemoArticles[entry.at("optimNr").get<long>()] = entry.at("article").get<std::string>();
    std::map<long, std::string> mapArticles;
    for (long lCopy = 0; lCopy < result.lCopies && lCopy * lNumbers < lOptimCycle; ++lCopy) {
        for (const auto& [lNumber, lPlace] : mapOptimIndex) {
            if (auto it = mapDemoArticles.find(lNumber); it != mapDemoArticles.end())
                mapArticles[vctCopies[lCopy].OptimNr(lNumber)] = it->second;
        }
    }

    PrepareFolder(pathDemoFolder, pathProject);
    std::ofstream out(pathProject, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + pathProject.string());
    out << R"({"format": "tarmex-project", "version": 1, "hostData": "HostData.json",)" << "\n";
    out << R"("job": )" << demo.at("job").dump() << R"(, "item": )" << demo.at("item").dump() << ",\n";
    out << R"("optimisation": {"articles": [)";
    bool bFirst = true;
    for (const auto& [lNumber, strArticle] : mapArticles) {
        out << (bFirst ? "" : ", ") << R"({"optimNr": )" << lNumber << R"(, "article": )" << json(strArticle).dump()
            << "}";
        bFirst = false;
    }
    out << "]},\n\"planes\": " << demo.at("planes").dump();
    WriteCopies(out, demo, "fittingParts", result.lCopies, vctCopies,
                [](const CCopyRenumbering& copy, long, json& part) { copy.FittingPart(part); });
    WriteCopies(out, demo, "fields", result.lCopies, vctCopies,
                [](const CCopyRenumbering& copy, long, json& field) { copy.Field(field); });
    WriteCopies(out, demo, "workPieces", result.lCopies, vctCopies, [&](const CCopyRenumbering& copy, long lCopy, json& piece) {
        copy.WorkPiece(piece);
        if (shape.fnWorking) {
            if (auto it = piece.find("workings"); it != piece.end())
                for (json& working : *it)
                    shape.fnWorking(copy, lCopy, working);
        }
        if (shape.fnPiece)
            shape.fnPiece(copy, lCopy, piece);
    });
    WriteCopies(out, demo, "connections", result.lCopies, vctCopies,
                [](const CCopyRenumbering& copy, long, json& connection) { copy.Connection(connection); });
    if (shape.fnMoreJoints) {
        // The joints a copy adds go after the demo's, still in the list of connections.
        out.seekp(-1, std::ios::cur);
        std::vector<json> vctJoints;
        for (long lCopy = 0; lCopy < result.lCopies; ++lCopy) {
            vctJoints.clear();
            shape.fnMoreJoints(vctCopies[lCopy], lCopy, demo, vctJoints);
            for (const json& joint : vctJoints)
                out << ",\n" << joint.dump();
        }
        out << "]";
    }
    out << "\n}\n";
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + pathProject.string());
    result.nBytes = fs::file_size(pathProject);
    return result;
}

// A text of some 300 characters that names its copy, so that no two copies hold the same.
std::string LongText(const char* pszWhat, long lCopy)
{
    std::string str = std::string(pszWhat) + " of copy " + std::to_string(lCopy) + ": ";
    while (str.size() < 300)
        str += "Fertigung nach Zeichnung, Oberfl\u00e4che und Dichtung laut Auftrag; ";
    return str;
}

} // namespace

SBenchProject WriteCopiedDemoProject(const fs::path& pathDemoFolder, const fs::path& pathProject, long lBars, EBenchSlip eSlip)
{
    const long lDemoBars = static_cast<long>(ReadJson(pathDemoFolder / "DemoProject.json").at("workPieces").size());
    SCopyShape shape;
    if (eSlip == EBenchSlip::eCutsInRadians)
        shape.fnPiece = [](const CCopyRenumbering&, long, json& piece) { TypeCutsInRadians(piece); };
    return WriteDemoCopies(pathDemoFolder, pathProject, lBars / std::max<long>(1, lDemoBars), shape);
}

SBenchProject WriteLongTextProject(const fs::path& pathDemoFolder, const fs::path& pathProject, std::uintmax_t nBytes,
                                   long lJointsPerBar)
{
    SCopyShape shape;
    shape.fnPiece = [](const CCopyRenumbering&, long lCopy, json& piece) {
        piece["profileName"] = piece.at("profileName").get<std::string>() + " - " + LongText("bar", lCopy);
    };
    shape.fnWorking = [](const CCopyRenumbering&, long lCopy, json& working) {
        working["info"]["Remark"] = LongText("working", lCopy);
    };
    shape.fnMoreJoints = [lJointsPerBar](const CCopyRenumbering& copy, long, const json& demo, std::vector<json>& vctJoints) {
        const json& pieces = demo.at("workPieces");
        // Above the demo's own joint ids, within the copy's stride.
        long lID = 0;
        for (const json& joint : demo.at("connections"))
            lID = std::max(lID, joint.at("id").get<long>() + 1);
        for (size_t i = 0; i < pieces.size(); ++i) {
            const json& piece = pieces[i];
            const double dLength = piece.at("length").get<double>();
            const long lNext = pieces[(i + 1) % pieces.size()].at("id").get<long>();
            for (long j = 1; j <= lJointsPerBar; ++j) {
                if (lID >= s_lIdStride)
                    throw std::runtime_error("too many joints per bar to copy");
                vctJoints.push_back({{"id", copy.Id(lID++)},
                                     {"piece", copy.Id(piece.at("id").get<long>())},
                                     {"side", 6},
                                     {"type", 101},
                                     {"position", std::round(dLength * static_cast<double>(j) / static_cast<double>(lJointsPerBar + 1))},
                                     {"angle", std::numbers::pi / 2.0},
                                     {"connectedPiece", copy.Id(lNext)}});
            }
        }
    };
    // One copy's size tells how many copies hold nBytes.
    const fs::path pathTrial = pathProject.parent_path() / (pathProject.filename().string() + ".trial");
    const SBenchProject trial = WriteDemoCopies(pathDemoFolder, pathTrial, 2, shape);
    fs::remove(pathTrial);
    const long lCopies = std::max<long>(1, static_cast<long>(nBytes / std::max<std::uintmax_t>(1, trial.nBytes / 2)));
    return WriteDemoCopies(pathDemoFolder, pathProject, lCopies, shape);
}

SBenchProject WriteListHeavyProject(const fs::path& pathDemoFolder, const fs::path& pathProject, std::uintmax_t nBytes, bool bListed)
{
    json demo = ReadJson(pathDemoFolder / "DemoProject.json");
    DropComments(demo);
    json piece = demo.at("workPieces").at(0);
    piece["workings"] = json::array();
    piece.erase("field");
    // A number of three digits that the demo does not use: listed, or left out of the articles.
    constexpr long lNumber = 777;
    piece["optimisationNumbers"] = json::array({lNumber});
    if (bListed)
        demo["optimisation"]["articles"].push_back({{"optimNr", lNumber}, {"article", piece.at("article")}});
    const std::string strText = demo.dump();
    PrepareFolder(pathDemoFolder, pathProject);
    std::ofstream out(pathProject, std::ios::binary | std::ios::trunc);
    if (!out || !strText.ends_with("]}"))
        throw std::runtime_error("cannot write " + pathProject.string());
    // The work pieces come last in the demo's text ("...]}"): the pieces are added to their list.
    out << strText.substr(0, strText.size() - 2);
    const std::string strNumber = "," + std::to_string(lNumber);
    std::string strList;
    while (strList.size() < 50000)
        strList += strNumber;
    const std::string strMark = "\"optimisationNumbers\":[" + std::to_string(lNumber) + "]";
    SBenchProject result;
    result.lBars = static_cast<long>(demo.at("workPieces").size());
    for (long lID = 100000; static_cast<std::uintmax_t>(out.tellp()) < nBytes; ++lID) {
        piece["id"] = lID;
        std::string strPiece = piece.dump();
        const size_t nAt = strPiece.find(strMark);
        if (nAt == std::string::npos)
            throw std::runtime_error("the demo's first bar has no list of optimisation numbers to grow");
        strList += strNumber; // a list of its own length
        strPiece.replace(nAt + strMark.size() - 1, 0, strList);
        out << "," << strPiece;
        ++result.lBars;
    }
    out << "]}";
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + pathProject.string());
    result.nBytes = fs::file_size(pathProject);
    return result;
}
