// The manuals' tables of working and joint type numbers say what the program does: every type the
// dispatcher has a class for stands in them with the name the program gives it, and no row claims a
// class the dispatcher lacks. A new working class or name fails here until the manuals follow. So do
// their table of the names a rule formula may use, their lists of the families the workings ask for,
// and their project snippets, which load; and every link of the README and the manuals leads to a file
// and a heading that stand.

#include "HostTestFiles.h"

#include "eav/CalcFormula.h"
#include "eav/EavException.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexPartData.h"
#include "job/WorkingTypeName.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "support/ReleaseRuleTables.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"
#include "working/ConnectionTypeName.h"
#include "working/PbzWorker.h"
#include "working/PbzWorkerTables.h"
#include "working/TarmexJobSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

namespace {

// The README and the manuals under docs/, read as one text in a fixed order, so a table or a snippet is
// found wherever it stands.
std::vector<std::filesystem::path> DocumentationFiles()
{
    const std::filesystem::path pathSource(TARMEX_SOURCE_DIR);
    std::vector<std::filesystem::path> vctFiles;
    for (const auto& entry : std::filesystem::directory_iterator(pathSource / "docs"))
        if (entry.path().extension() == ".md")
            vctFiles.push_back(entry.path());
    std::sort(vctFiles.begin(), vctFiles.end());
    vctFiles.insert(vctFiles.begin(), pathSource / "README.md");
    return vctFiles;
}

std::string DocumentationText()
{
    std::string strText;
    for (const std::filesystem::path& path : DocumentationFiles())
        strText += ReadBytes(path) + "\n";
    return strText;
}

// The cells of the table rows between "<!-- name" and "<!-- /name -->" of the manuals.
std::vector<std::vector<std::string>> ManualTable(const std::string& strName)
{
    std::istringstream lines(DocumentationText());
    std::vector<std::vector<std::string>> vctRows;
    bool bInside = false;
    for (std::string strLine; std::getline(lines, strLine);) {
        if (strLine.rfind("<!-- " + strName, 0) == 0)
            bInside = true;
        else if (strLine.rfind("<!-- /" + strName, 0) == 0)
            break;
        else if (bInside && strLine.rfind("| ", 0) == 0 && strLine.find("---") == std::string::npos) {
            std::vector<std::string> vctCells;
            std::istringstream cells(strLine.substr(1));
            for (std::string strCell; std::getline(cells, strCell, '|');) {
                const size_t nFirst = strCell.find_first_not_of(' ');
                const size_t nLast = strCell.find_last_not_of(' ');
                vctCells.push_back(nFirst == std::string::npos ? std::string() : strCell.substr(nFirst, nLast - nFirst + 1));
            }
            vctRows.push_back(vctCells);
        }
    }
    return vctRows;
}

std::string Trimmed(const CString& str)
{
    CString strCopy = str;
    strCopy.Trim();
    return strCopy.ToUtf8();
}

} // namespace

TEST(ManualTablesTest, TheWorkingTypeTableIsTheDispatchersTable)
{
    const std::vector<std::vector<std::string>> vctRows = ManualTable("working-types");
    ASSERT_GT(vctRows.size(), 2u);
    const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
    std::map<std::pair<long, long>, bool> mapListed; // (sort, type) -> the row names a class
    for (size_t i = 1; i < vctRows.size(); ++i) { // row 0 is the heading
        const std::vector<std::string>& row = vctRows[i];
        ASSERT_EQ(row.size(), 4u) << i;
        const long lSort = std::stol(row[0]);
        const long lType = std::stol(row[1]);
        SCOPED_TRACE(row[1]);
        const bool bClass = row[3].rfind("`C", 0) == 0;
        mapListed[{lSort, lType}] = bClass;
        EXPECT_EQ(row[2], Trimmed(GetWorkingTypeName(lType)));
        const bool bDispatched = lSort == 1 ? tables.FindGeneral(lType) != nullptr : tables.FindJoint(lType) != nullptr;
        EXPECT_EQ(bClass, bDispatched) << "sort " << lSort;
    }
    for (long lType = 0; lType < 1000; ++lType) {
        if (tables.FindGeneral(lType)) {
            EXPECT_TRUE(mapListed.count({1, lType})) << "general working type " << lType << " is missing in the manuals";
        }
        if (tables.FindJoint(lType)) {
            EXPECT_TRUE(mapListed.count({2, lType})) << "joint working type " << lType << " is missing in the manuals";
        }
    }
}

TEST(ManualTablesTest, TheJointTypeTableNamesEveryJointTypeAsTheProgramDoes)
{
    const std::vector<std::vector<std::string>> vctRows = ManualTable("joint-types");
    ASSERT_GT(vctRows.size(), 2u);
    std::map<long, std::string> mapListed;
    for (size_t i = 1; i < vctRows.size(); ++i)
        mapListed[std::stol(vctRows[i].at(0))] = vctRows[i].at(1);
    const std::string strUndefined = Trimmed(GetConnectionTypeName(-1));
    for (long lType = 0; lType < 1000; ++lType) {
        const std::string strName = Trimmed(GetConnectionTypeName(lType));
        const auto it = mapListed.find(lType);
        if (strName == strUndefined)
            EXPECT_TRUE(it == mapListed.end()) << "joint type " << lType << " has no name in the program";
        else if (it == mapListed.end())
            ADD_FAILURE() << "joint type " << lType << " is missing in the manuals";
        else
            EXPECT_EQ(it->second, strName) << lType;
    }
}

namespace {

// The JSON blocks (```json or ```jsonc) of the manuals, in their order.
std::vector<std::string> ManualJsonBlocks()
{
    std::istringstream lines(DocumentationText());
    std::vector<std::string> vctBlocks;
    bool bInside = false;
    for (std::string strLine; std::getline(lines, strLine);) {
        if (strLine.rfind("```json", 0) == 0) {
            bInside = true;
            vctBlocks.emplace_back();
        } else if (bInside && strLine.rfind("```", 0) == 0) {
            bInside = false;
        } else if (bInside) {
            vctBlocks.back() += strLine + "\n";
        }
    }
    return vctBlocks;
}

// What loading the file answers: empty when it loaded, else the message.
std::string LoadMessage(const std::function<void()>& fnLoad)
{
    try {
        fnLoad();
    } catch (const CEavException& e) {
        return e.GetText().ToUtf8();
    }
    return std::string();
}

} // namespace

// The manuals' references of the two input files are what the loaders read: every key they show is a
// key the loader knows with a value of the type it takes. The host data loads whole; the project names
// bars and files of a larger order, so its load may only fail at such a reference.
TEST(ManualTablesTest, TheManualSnippetsLoad)
{
    std::vector<std::string> vctBlocks;
    for (const std::string& strBlock : ManualJsonBlocks()) {
        if (nlohmann::json::parse(strBlock, nullptr, true, true).contains("format"))
            vctBlocks.push_back(strBlock); // a whole file; the fragments are loaded below
    }
    ASSERT_EQ(vctBlocks.size(), 2u);
    CTemporaryFolder folder;
    const nlohmann::json hostData = nlohmann::json::parse(vctBlocks[0], nullptr, true, true);
    ASSERT_EQ(hostData.at("format"), "tarmex-host-data");
    const std::filesystem::path pathHostData = folder.Write("HostData.json", hostData);
    EXPECT_EQ(LoadMessage([&] { CHostDataFile::Load(pathHostData); }), "");

    const nlohmann::json project = nlohmann::json::parse(vctBlocks[1], nullptr, true, true);
    ASSERT_EQ(project.at("format"), "tarmex-project");
    const std::filesystem::path pathProject = folder.Write("Project.json", project);
    const std::string strMessage = LoadMessage([&] { CHostProjectFile::Load(pathProject); });
    EXPECT_TRUE(strMessage.empty() || strMessage.find("which the project does not have") != std::string::npos) << strMessage;
    CHostDataFile::Clear();
}

namespace {

// The manuals' project fragments: each JSON block that is no whole file, and each value shown inline
// after its key, "`outerFrames` (`[{ ... }]`)", as the object {key: value}.
std::vector<nlohmann::json> ManualProjectFragments()
{
    std::vector<nlohmann::json> vctFragments;
    for (const std::string& strBlock : ManualJsonBlocks()) {
        nlohmann::json block = nlohmann::json::parse(strBlock, nullptr, true, true);
        if (!block.contains("format"))
            vctFragments.push_back(std::move(block));
    }
    const std::string strManuals = DocumentationText();
    static const std::regex s_re("`([A-Za-z0-9_]+)` \\(`([\\[{][^`]*)`\\)");
    for (std::sregex_iterator it(strManuals.begin(), strManuals.end(), s_re), end; it != end; ++it)
        vctFragments.push_back({{(*it)[1].str(), nlohmann::json::parse((*it)[2].str())}});
    return vctFragments;
}

} // namespace

// Each project fragment the manuals show is one a reader can paste into a project: merged into the
// first window at the place its keys belong (the project itself, its field, fitting part, bar, working
// or joint), the project loads. A fragment no place takes fails, with what each place answered.
TEST(ManualTablesTest, TheManualProjectFragmentsLoadInAProject)
{
    const std::vector<nlohmann::json> vctFragments = ManualProjectFragments();
    ASSERT_FALSE(vctFragments.empty());
    const std::filesystem::path pathExamples = TestDataDirectory() / "examples";
    nlohmann::json project = nlohmann::json::parse(ReadBytes(pathExamples / "FirstWindow.json"), nullptr, true, true);
    // The first window has no fitting; a reader's project with fragments of fittings has one.
    project["fittingParts"] = nlohmann::json::array({{{"id", 1}, {"article", "HB-100"}, {"fittingType", 19}}});
    project["fields"][0]["fittingParts"] = nlohmann::json::array({1});
    CTemporaryFolder folder;
    folder.Write("FirstWindowHostData.json", ReadBytes(pathExamples / "FirstWindowHostData.json"));
    CHostDataFile::Load(folder.Path() / "FirstWindowHostData.json");
    const std::filesystem::path pathClean = folder.Write("Clean.json", project);
    ASSERT_EQ(LoadMessage([&] { CHostProjectFile::Load(pathClean); }), "");

    const std::vector<nlohmann::json::json_pointer> vctPlaces = {
        nlohmann::json::json_pointer(""),           nlohmann::json::json_pointer("/fields/0"),
        nlohmann::json::json_pointer("/fittingParts/0"), nlohmann::json::json_pointer("/workPieces/0"),
        nlohmann::json::json_pointer("/workPieces/0/workings/0"), nlohmann::json::json_pointer("/connections/0")};
    for (const nlohmann::json& fragment : vctFragments) {
        ASSERT_TRUE(fragment.is_object()) << "a fragment without its key: " << fragment.dump();
        std::string strAnswers;
        bool bLoaded = false;
        for (const nlohmann::json::json_pointer& place : vctPlaces) {
            nlohmann::json wrapped = project;
            for (const auto& [strKey, value] : fragment.items())
                wrapped[place][strKey] = value;
            const std::filesystem::path pathProject = folder.Write("Fragment.json", wrapped);
            const std::string strMessage = LoadMessage([&] { CHostProjectFile::Load(pathProject); });
            bLoaded = bLoaded || strMessage.empty();
            strAnswers += "\n  at " + place.to_string() + ": " + (strMessage.empty() ? "loaded" : strMessage);
        }
        EXPECT_TRUE(bLoaded) << fragment.dump() << strAnswers;
    }
    CHostDataFile::Clear();
}

namespace {

// The text of every source file of the program (not of its tests).
std::string ProgramSources()
{
    std::string strAll;
    for (const char* pszFolder : {"src", "platform", "apps"}) {
        for (const std::filesystem::directory_entry& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(TARMEX_SOURCE_DIR) / pszFolder)) {
            if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
                strAll += ReadBytes(entry.path());
        }
    }
    return strAll;
}

// The names between backticks in a manual's text, in their order.
std::vector<std::string> Backticked(const std::string& strText)
{
    std::vector<std::string> vct;
    static const std::regex s_re("`([^`]+)`");
    for (std::sregex_iterator it(strText.begin(), strText.end(), s_re), end; it != end; ++it)
        vct.push_back((*it)[1]);
    return vct;
}

using SortType = std::pair<long, long>;

// The names of every measure list a formula was given, by the sort and type of the working being
// dispatched when it was.
std::map<SortType, std::set<std::string>>& ObservedFormulaNames()
{
    static std::map<SortType, std::set<std::string>> s_map;
    return s_map;
}

void ObserveMeasureList(const CEavAttrList& measureList)
{
    const CPbzWorking* pWorking = CTarmexJobSummary::GetObjectW().GetStartedWorking();
    if (!pWorking)
        return;
    std::set<std::string>& setNames =
        ObservedFormulaNames()[{static_cast<long>(pWorking->GetWorkingSort()), static_cast<long>(pWorking->GetWorkingType())}];
    for (long i = 0; i < measureList.GetCount(); ++i)
        setNames.insert(measureList.GetNameAt(i).ToUtf8());
}

// The keys of every object under "info", "exInfo", "measures" and "attributes" of a document: names the
// data brings into a working's measures, which no table of the program can list.
void CollectDataNames(const nlohmann::json& node, std::set<std::string>& setNames)
{
    if (node.is_array()) {
        for (const nlohmann::json& element : node)
            CollectDataNames(element, setNames);
    } else if (node.is_object()) {
        for (const auto& [strKey, value] : node.items()) {
            if ((strKey == "info" || strKey == "exInfo" || strKey == "measures" || strKey == "attributes") && value.is_object()) {
                for (const auto& item : value.items())
                    setNames.insert(item.key());
            }
            CollectDataNames(value, setNames);
        }
    }
}

// Dispatches every bar of the project (a path under data/, changed by fnChange) on the rules in use,
// as a job does, and adds the names its data brings to setDataNames.
void DispatchProject(const std::string& strProject, std::set<std::string>& setDataNames,
                     const std::function<void(nlohmann::json&)>& fnChange = {})
{
    const std::filesystem::path pathProject = TestDataDirectory() / strProject;
    const std::filesystem::path pathHostData = *CHostProjectFile::GetHostDataPath(pathProject);
    nlohmann::json project = nlohmann::json::parse(ReadBytes(pathProject), nullptr, true, true);
    if (fnChange)
        fnChange(project);
    CollectDataNames(project, setDataNames);
    CollectDataNames(nlohmann::json::parse(ReadBytes(pathHostData), nullptr, true, true), setDataNames);
    CTemporaryFolder folder;
    folder.Write(pathHostData.filename().string(), ReadBytes(pathHostData));
    CScriptedUserInterfaceScope ui;
    CHostDataFile::Load(pathHostData);
    {
        std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(folder.Write("Project.json", project));
        CPbzAluCreator creator;
        creator.Init();
        creator.SetProject(pProject.get());
        CEavCalcFormula::SetMeasureListObserver(&ObserveMeasureList);
        for (CPbzWorkPiece* pBar : pProject->GetWorkPieces()) {
            CTarmexPartData part;
            part.SetWorkPiece(pBar);
            CPbzWorker(pBar).Go(part);
        }
        CEavCalcFormula::SetMeasureListObserver(nullptr);
    }
    ReleaseRuleTables();
    CHostDataFile::Clear();
}

} // namespace

// Every working of the demo and of the element examples is dispatched as a job does, and so is every
// general, joint and facade working type on the first window's and the facade bay's bars; every name
// its formulas were given (less the names the project's and host data's own measures, infos and
// attributes and the rules' catalogue bring) stands in the manuals' row of its type; every type the
// dispatcher machines has a row; every listed name is one the program's code gives; every name the
// manuals say a type always gives, every type of that row the runs reach was given. Names a working
// gives only in a situation stand in the last column with that situation in words: they are read from
// the code and checked only to exist, as the runs need not reach the situation.
TEST(ManualTablesTest, TheFormulaNameTableListsWhatTheWorkingsGiveTheirFormulas)
{
    ObservedFormulaNames().clear();
    std::set<std::string> setDataNames;
    CTestRulesDatabase db;
    for (const char* pszProject : {"demo/DemoProject.json", "examples/FirstWindow.json", "examples/FirstDoor.json",
                                   "examples/FirstFacade.json", "examples/FirstSlidingDoor.json"})
        DispatchProject(pszProject, setDataNames);
    // The types the demo lacks, on the window's and the facade's bars: every working of their sort
    // retyped (a facade working gives its formulas their names whenever its joint meets a profile).
    const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
    for (long lType = 0; lType < 1000; ++lType) {
        for (long lSort : {1L, 2L}) {
            if (!(lSort == 1 ? tables.FindGeneral(lType) : tables.FindJoint(lType)))
                continue;
            const auto retype = [&](nlohmann::json& project) {
                for (nlohmann::json& bar : project["workPieces"]) {
                    for (nlohmann::json& working : bar["workings"]) {
                        if (working["sort"] == lSort)
                            working["type"] = lType;
                    }
                }
            };
            for (const char* pszProject : {"examples/FirstWindow.json", "examples/FirstFacade.json"})
                DispatchProject(pszProject, setDataNames, retype);
        }
    }
    CTarmexJobSummary::GetObjectW().Reinitialize();
    ASSERT_GT(ObservedFormulaNames().size(), 20u) << "the runs reached too few working types";

    // A row names the sort and its types ("any": every type of the sort, besides the type's own row),
    // the names given whenever the working reaches its formulas, and the names given only in the
    // situations its last cell tells in words.
    struct SRow
    {
        long lSort = 0;
        std::set<long> setTypes; // empty: any type of the sort
        std::vector<std::string> vctAlways;
        std::vector<std::string> vctOnlyWhere;
        bool Covers(long lOtherSort, long lType) const
        {
            return lSort == lOtherSort && (setTypes.empty() || setTypes.count(lType));
        }
    };
    std::vector<SRow> vctRows;
    const std::vector<std::vector<std::string>> vctCells = ManualTable("formula-names");
    ASSERT_GT(vctCells.size(), 10u);
    for (size_t i = 1; i < vctCells.size(); ++i) { // row 0 is the heading
        ASSERT_EQ(vctCells[i].size(), 4u) << i;
        SRow row;
        row.lSort = std::stol(vctCells[i][0]);
        if (vctCells[i][1] != "any") {
            std::istringstream types(vctCells[i][1]);
            for (std::string strType; std::getline(types, strType, ',');)
                row.setTypes.insert(std::stol(strType));
        }
        row.vctAlways = Backticked(vctCells[i][2]);
        row.vctOnlyWhere = Backticked(vctCells[i][3]);
        vctRows.push_back(row);
    }
    const auto listedFor = [&](long lSort, long lType, bool& rbRow) {
        std::set<std::string> setListed;
        rbRow = false;
        for (const SRow& row : vctRows) {
            if (row.Covers(lSort, lType)) {
                rbRow = true;
                setListed.insert(row.vctAlways.begin(), row.vctAlways.end());
                setListed.insert(row.vctOnlyWhere.begin(), row.vctOnlyWhere.end());
            }
        }
        return setListed;
    };
    // A name that no literal of the code spells came from the rules (the window-fittings catalogue's
    // measures of a fitting), as the data's own names do.
    const std::string strSources = ProgramSources();
    const auto isProgramName = [&](const std::string& strName) {
        return strSources.find("L\"" + strName + "\"") != std::string::npos;
    };

    for (const auto& [sortType, setNames] : ObservedFormulaNames()) {
        bool bRow = false;
        const std::set<std::string> setListed = listedFor(sortType.first, sortType.second, bRow);
        EXPECT_TRUE(bRow) << "sort " << sortType.first << " type " << sortType.second << " has no row in the manuals";
        for (const std::string& strName : setNames) {
            if (!setListed.count(strName) && !setDataNames.count(strName) && isProgramName(strName))
                ADD_FAILURE() << "sort " << sortType.first << " type " << sortType.second << " gives its formulas `" << strName
                              << "`, which its row in the manuals lacks";
        }
    }
    for (long lType = 0; lType < 1000; ++lType) {
        for (long lSort : {1L, 2L}) {
            bool bRow = false;
            if (lSort == 1 ? tables.FindGeneral(lType) != nullptr : tables.FindJoint(lType) != nullptr)
                listedFor(lSort, lType, bRow);
            else
                bRow = true;
            EXPECT_TRUE(bRow) << "sort " << lSort << " type " << lType << " has no row in the manuals";
        }
    }
    for (const SRow& row : vctRows) {
        for (const std::vector<std::string>* pNames : {&row.vctAlways, &row.vctOnlyWhere}) {
            for (const std::string& strName : *pNames)
                EXPECT_TRUE(isProgramName(strName)) << "`" << strName << "` is no name of the program";
        }
    }
    // A name of the column "Names" is one a formula may always use: every type of its row that the
    // runs reached was given it.
    for (const SRow& row : vctRows) {
        for (const auto& [sortType, setNames] : ObservedFormulaNames()) {
            if (!row.Covers(sortType.first, sortType.second))
                continue;
            for (const std::string& strName : row.vctAlways) {
                EXPECT_TRUE(setNames.count(strName))
                    << "the manuals list `" << strName << "` as always given to the formulas of sort " << sortType.first
                    << " type " << sortType.second << ", which the runs did not give it";
            }
        }
    }
    // One type never has a name both always and only in a situation, through its own row and the row
    // "any" of its sort.
    for (const SRow& rowAlways : vctRows) {
        for (const SRow& rowOnlyWhere : vctRows) {
            const bool bOverlap = rowAlways.lSort == rowOnlyWhere.lSort &&
                                  (rowAlways.setTypes.empty() || rowOnlyWhere.setTypes.empty() ||
                                   std::any_of(rowAlways.setTypes.begin(), rowAlways.setTypes.end(),
                                               [&](long lType) { return rowOnlyWhere.setTypes.count(lType) != 0; }));
            if (!bOverlap)
                continue;
            for (const std::string& strName : rowAlways.vctAlways) {
                EXPECT_TRUE(std::find(rowOnlyWhere.vctOnlyWhere.begin(), rowOnlyWhere.vctOnlyWhere.end(), strName) ==
                            rowOnlyWhere.vctOnlyWhere.end())
                    << "`" << strName << "` of sort " << rowAlways.lSort << " stands both as always given and as given only where";
            }
        }
    }
}

namespace {

// The family names the program's code asks a predicate of (strPredicate, "IsSystemOfFamily"): the wide
// literal of each call, as far as the statement's end.
std::set<std::string> FamiliesAsked(const std::string& strSources, const std::string& strPredicate)
{
    std::set<std::string> setFamilies;
    const std::string strCall = strPredicate + "(";
    for (size_t n = strSources.find(strCall); n != std::string::npos; n = strSources.find(strCall, n + 1)) {
        const size_t nEnd = strSources.find(';', n);
        const size_t nLiteral = strSources.find("L\"", n);
        if (nLiteral == std::string::npos || nLiteral > nEnd)
            continue; // the declaration, the definition, or a family passed on by a caller
        const size_t nClose = strSources.find('"', nLiteral + 2);
        setFamilies.insert(strSources.substr(nLiteral + 2, nClose - nLiteral - 2));
    }
    return setFamilies;
}

} // namespace

// The manuals list in full the system and profile-type families the workings ask for: exactly those
// the code asks, so a new predicate fails here until the manuals name their family.
TEST(ManualTablesTest, TheFamilyListsAreTheFamiliesTheCodeAsks)
{
    std::istringstream lines(DocumentationText());
    std::string strText;
    bool bInside = false;
    for (std::string strLine; std::getline(lines, strLine);) {
        if (strLine.rfind("<!-- families", 0) == 0)
            bInside = true;
        else if (strLine.rfind("<!-- /families", 0) == 0)
            break;
        else if (bInside)
            strText += strLine + "\n";
    }
    const size_t nProfileTypes = strText.find("Profile-type families");
    ASSERT_NE(nProfileTypes, std::string::npos) << strText;
    const std::vector<std::string> vctSystems = Backticked(strText.substr(0, nProfileTypes));
    const std::vector<std::string> vctProfileTypes = Backticked(strText.substr(nProfileTypes));

    const std::string strSources = ProgramSources();
    const std::set<std::string> setSystems = FamiliesAsked(strSources, "IsSystemOfFamily");
    const std::set<std::string> setProfileTypes = FamiliesAsked(strSources, "IsProfileTypeOfFamily");
    ASSERT_GT(setSystems.size(), 5u);
    ASSERT_GT(setProfileTypes.size(), 3u);
    EXPECT_EQ(std::set<std::string>(vctSystems.begin(), vctSystems.end()), setSystems);
    EXPECT_EQ(std::set<std::string>(vctProfileTypes.begin(), vctProfileTypes.end()), setProfileTypes);
    EXPECT_EQ(vctSystems.size(), setSystems.size()) << "a system family listed twice";
    EXPECT_EQ(vctProfileTypes.size(), setProfileTypes.size()) << "a profile-type family listed twice";
}

namespace {

// The anchor a Markdown viewer gives a heading: lower case, blanks as hyphens, punctuation dropped.
std::string HeadingAnchor(const std::string& strHeading)
{
    std::string strAnchor;
    for (const unsigned char c : strHeading) {
        if (c == ' ')
            strAnchor += '-';
        else if (std::isalnum(c) || c == '-' || c == '_' || c >= 0x80)
            strAnchor += static_cast<char>(std::tolower(c));
    }
    return strAnchor;
}

std::set<std::string> HeadingAnchors(const std::filesystem::path& path)
{
    std::set<std::string> setAnchors;
    std::istringstream lines(ReadBytes(path));
    bool bInCode = false;
    for (std::string strLine; std::getline(lines, strLine);) {
        if (strLine.rfind("```", 0) == 0)
            bInCode = !bInCode;
        else if (!bInCode && strLine.rfind('#', 0) == 0)
            setAnchors.insert(HeadingAnchor(strLine.substr(strLine.find_first_not_of('#') + 1)));
    }
    return setAnchors;
}

} // namespace

// A reader who follows a link of the README or a manual reaches the file and the heading it names.
TEST(ManualTablesTest, EveryLinkLeadsToAFileAndAHeadingThatStand)
{
    static const std::regex s_reLink(R"(\]\(([^)\s]+)\))");
    size_t nLinks = 0;
    for (const std::filesystem::path& pathFile : DocumentationFiles()) {
        const std::string strText = ReadBytes(pathFile);
        for (std::sregex_iterator it(strText.begin(), strText.end(), s_reLink), end; it != end; ++it) {
            const std::string strTarget = (*it)[1].str();
            if (strTarget.rfind("http", 0) == 0)
                continue;
            ++nLinks;
            const size_t nHash = strTarget.find('#');
            const std::string strPath = strTarget.substr(0, nHash);
            const std::filesystem::path pathTarget =
                strPath.empty() ? pathFile : (pathFile.parent_path() / strPath).lexically_normal();
            if (!std::filesystem::exists(pathTarget)) {
                ADD_FAILURE() << pathFile.filename() << ": the link (" << strTarget << ") leads to no file";
                continue;
            }
            if (nHash != std::string::npos) {
                EXPECT_TRUE(HeadingAnchors(pathTarget).count(strTarget.substr(nHash + 1)))
                    << pathFile.filename() << ": the link (" << strTarget << ") names no heading of "
                    << pathTarget.filename();
            }
        }
    }
    EXPECT_GT(nLinks, 20u) << "the README links its manuals";
}
