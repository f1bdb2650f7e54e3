// The README's tables of working and joint type numbers say what the program does: every type the
// dispatcher has a class for stands in them with the name the program gives it, and no row claims a
// class the dispatcher lacks. A new working class or name fails here until the README follows.

#include "HostTestFiles.h"

#include "eav/EavException.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "job/WorkingTypeName.h"
#include "pbz/PbzProject.h"
#include "working/ConnectionTypeName.h"
#include "working/PbzWorkerTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace {

// The cells of the table rows between "<!-- name" and "<!-- /name -->" of the README.
std::vector<std::vector<std::string>> ReadmeTable(const std::string& strName)
{
    std::istringstream lines(ReadBytes(std::filesystem::path(TARMEX_SOURCE_DIR) / "README.md"));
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

TEST(ReadmeTablesTest, TheWorkingTypeTableIsTheDispatchersTable)
{
    const std::vector<std::vector<std::string>> vctRows = ReadmeTable("working-types");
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
            EXPECT_TRUE(mapListed.count({1, lType})) << "general working type " << lType << " is missing in the README";
        }
        if (tables.FindJoint(lType)) {
            EXPECT_TRUE(mapListed.count({2, lType})) << "joint working type " << lType << " is missing in the README";
        }
    }
}

TEST(ReadmeTablesTest, TheJointTypeTableNamesEveryJointTypeAsTheProgramDoes)
{
    const std::vector<std::vector<std::string>> vctRows = ReadmeTable("joint-types");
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
            ADD_FAILURE() << "joint type " << lType << " is missing in the README";
        else
            EXPECT_EQ(it->second, strName) << lType;
    }
}

namespace {

// The JSON blocks (```jsonc) of the README, in their order.
std::vector<std::string> ReadmeJsonBlocks()
{
    std::istringstream lines(ReadBytes(std::filesystem::path(TARMEX_SOURCE_DIR) / "README.md"));
    std::vector<std::string> vctBlocks;
    bool bInside = false;
    for (std::string strLine; std::getline(lines, strLine);) {
        if (strLine.rfind("```jsonc", 0) == 0) {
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

// The README's references of the two input files are what the loaders read: every key they show is a
// key the loader knows with a value of the type it takes. The host data loads whole; the project names
// bars and files of a larger order, so its load may only fail at such a reference.
TEST(ReadmeTablesTest, TheReadmeSnippetsLoad)
{
    const std::vector<std::string> vctBlocks = ReadmeJsonBlocks();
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
