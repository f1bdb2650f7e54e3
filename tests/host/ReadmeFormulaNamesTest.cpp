// The README's table of the names a rule formula of each working type may use says what the workings
// give their formulas: every working of the demo and of the element examples is dispatched as a job
// does, and every name its formulas were given (less the names the project's and host data's own
// measures, infos and attributes and the rules' catalogue bring) stands in the table's row of its type.
// And every name the table lists is one the program's code gives, so the table names nothing that does
// not exist. Names a working gives only in cases the demo and the examples do not reach are listed from
// the code, and checked only to exist.

#include "HostTestFiles.h"

#include "eav/CalcFormula.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexPartData.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "support/ReleaseRuleTables.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"
#include "working/PbzWorker.h"
#include "working/PbzWorkerTables.h"
#include "working/TarmexJobSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using SortType = std::pair<long, long>;
using NameSets = std::map<SortType, std::set<std::string>>;

NameSets& Observed()
{
    static NameSets s_map;
    return s_map;
}

// Files every measure list a formula is given under the working being dispatched.
void ObserveMeasureList(const CEavAttrList& measureList)
{
    const CPbzWorking* pWorking = CTarmexJobSummary::GetObjectW().GetStartedWorking();
    if (!pWorking)
        return;
    std::set<std::string>& setNames =
        Observed()[{static_cast<long>(pWorking->GetWorkingSort()), static_cast<long>(pWorking->GetWorkingType())}];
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

nlohmann::json ReadJson(const fs::path& path)
{
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, true, true);
}

// Dispatches every bar of the project (a path under data/) on the bundled demo rules, as a job does.
void DispatchProject(const std::string& strProject, std::set<std::string>& setDataNames)
{
    const fs::path pathProject = TestDataDirectory() / strProject;
    const fs::path pathHostData = *CHostProjectFile::GetHostDataPath(pathProject);
    CollectDataNames(ReadJson(pathProject), setDataNames);
    CollectDataNames(ReadJson(pathHostData), setDataNames);
    CTestRulesDatabase db;
    CScriptedUserInterfaceScope ui;
    CHostDataFile::Load(pathHostData);
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(pathProject);
    {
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

std::vector<std::string> Backticked(const std::string& strCell)
{
    std::vector<std::string> vct;
    static const std::regex s_re("`([^`]+)`");
    for (std::sregex_iterator it(strCell.begin(), strCell.end(), s_re), end; it != end; ++it)
        vct.push_back((*it)[1]);
    return vct;
}

// The README's rows between "<!-- formula-names" and "<!-- /formula-names -->": sort, the types (a list,
// or "any" for every type of the sort) and the names.
struct SRow
{
    long lSort = 0;
    std::set<long> setTypes; // empty: any type of the sort
    std::vector<std::string> vctNames;
};

std::vector<SRow> ReadmeRows()
{
    std::istringstream lines(ReadBytes(fs::path(TARMEX_SOURCE_DIR) / "README.md"));
    std::vector<SRow> vctRows;
    bool bInside = false;
    bool bHeading = true;
    for (std::string strLine; std::getline(lines, strLine);) {
        if (strLine.rfind("<!-- formula-names", 0) == 0) {
            bInside = true;
        } else if (strLine.rfind("<!-- /formula-names", 0) == 0) {
            break;
        } else if (bInside && strLine.rfind("| ", 0) == 0 && strLine.find("---") == std::string::npos) {
            if (bHeading) {
                bHeading = false;
                continue;
            }
            std::vector<std::string> vctCells;
            std::istringstream cells(strLine.substr(1));
            for (std::string strCell; std::getline(cells, strCell, '|');)
                vctCells.push_back(strCell);
            EXPECT_EQ(vctCells.size(), 3u) << strLine;
            if (vctCells.size() != 3u)
                continue;
            SRow row;
            row.lSort = std::stol(vctCells[0]);
            if (vctCells[1].find("any") == std::string::npos) {
                std::istringstream types(vctCells[1]);
                for (std::string strType; std::getline(types, strType, ',');)
                    row.setTypes.insert(std::stol(strType));
            }
            row.vctNames = Backticked(vctCells[2]);
            vctRows.push_back(row);
        }
    }
    return vctRows;
}

// The text of every source file of the program.
std::string ProgramSources()
{
    std::string strAll;
    for (const char* pszFolder : {"src", "platform"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(TARMEX_SOURCE_DIR) / pszFolder)) {
            if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
                strAll += ReadBytes(entry.path());
        }
    }
    return strAll;
}

} // namespace

TEST(ReadmeFormulaNamesTest, TheTableListsEveryNameTheWorkingsOfTheDemoAndTheExamplesGiveTheirFormulas)
{
    Observed().clear();
    std::set<std::string> setDataNames;
    for (const char* pszProject : {"demo/DemoProject.json", "examples/FirstWindow.json", "examples/FirstDoor.json",
                                   "examples/FirstFacade.json"})
        DispatchProject(pszProject, setDataNames);
    CTarmexJobSummary::GetObjectW().Reinitialize();
    ASSERT_GT(Observed().size(), 20u) << "the runs reached too few working types";

    const std::vector<SRow> vctRows = ReadmeRows();
    ASSERT_GT(vctRows.size(), 10u);
    // A name that no literal of the code spells came from the rules (the window-fittings catalogue's
    // measures of a fitting), as the data's own names do.
    const std::string strSources = ProgramSources();
    const auto isProgramName = [&](const std::string& strName) {
        return strSources.find("L\"" + strName + "\"") != std::string::npos;
    };
    for (const auto& [sortType, setNames] : Observed()) {
        std::set<std::string> setListed;
        bool bRow = false;
        for (const SRow& row : vctRows) {
            if (row.lSort == sortType.first && (row.setTypes.empty() || row.setTypes.count(sortType.second))) {
                bRow = true;
                setListed.insert(row.vctNames.begin(), row.vctNames.end());
            }
        }
        EXPECT_TRUE(bRow) << "sort " << sortType.first << " type " << sortType.second << " has no row in the README";
        for (const std::string& strName : setNames) {
            if (!setListed.count(strName) && !setDataNames.count(strName) && isProgramName(strName))
                ADD_FAILURE() << "sort " << sortType.first << " type " << sortType.second << " gives its formulas `" << strName
                              << "`, which its README row lacks";
        }
    }

    // Every general, joint and facade working type the dispatcher machines has its row.
    const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
    for (long lType = 0; lType < 1000; ++lType) {
        for (long lSort : {1L, 2L}) {
            if (!(lSort == 1 ? tables.FindGeneral(lType) : tables.FindJoint(lType)))
                continue;
            const bool bRow = std::any_of(vctRows.begin(), vctRows.end(), [&](const SRow& row) {
                return row.lSort == lSort && (row.setTypes.empty() || row.setTypes.count(lType));
            });
            EXPECT_TRUE(bRow) << "sort " << lSort << " type " << lType << " has no row in the README";
        }
    }

    // Each listed name is one the code gives: it stands as a wide literal in the program's sources.
    for (const SRow& row : vctRows) {
        for (const std::string& strName : row.vctNames)
            EXPECT_TRUE(isProgramName(strName)) << "`" << strName << "` is no name of the program";
    }
}
