// The demo project's T-cleat holes and marking, glass support, profiled notch, cut-back and locking-bar
// notch over the demo rules: every such working finds its rule row and gives the macros the demo's rows
// and dimensions give.

#include "JointHolesFixture.h"

#include "eav/EavTracer.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "job/PbzAluCreator.h"
#include "pbz/PbzProject.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/PbzWorkerTables.h"

#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>

TEST(DemoJointWorkingsIIITest, TheMullionJointsAndTheDoorLeafCornerGetTheirMachinings)
{
    CTestRulesDatabase db;
    CScriptedUserInterfaceScope ui;
    const std::filesystem::path pathDemo = TestDataDirectory() / "demo" / "DemoProject.json";
    CHostDataFile::Load(*CHostProjectFile::GetHostDataPath(pathDemo));
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(pathDemo);
    CPbzAluCreator creator;
    creator.Init();

    const std::filesystem::path pathTrace =
        std::filesystem::temp_directory_path() / ("tarmex-demo-joints3-" + std::to_string(::getpid()) + ".log");
    CEavTracer& tracer = CEavTracer::GetObjectW();
    const CString strPreviousTarget = tracer.GetTarget();
    tracer.SetTarget(CString::FromUtf8(pathTrace.string()));

    const std::set<long> setTypes{204, 206, 207, 210, 212, 232, 243, 257};
    std::vector<std::string> vctMacros;
    for (CPbzWorkPiece* pPiece : pProject->GetWorkPieces()) {
        pPiece->SetCreator(&creator);
        for (CPbzWorking* pWorking : pPiece->GetWorkingCollection()) {
            const long lType = pWorking->GetWorkingType();
            if (pWorking->GetWorkingSort() != PBZ::eSortJoint || !setTypes.count(lType))
                continue;
            CTVector<CTarmexMacro> vctWorking;
            CPbzWorkerTables::GetProduct().FindJoint(lType)(pPiece, pWorking, vctWorking);
            EXPECT_FALSE(vctWorking.empty()) << pPiece->GetProfileName().ToUtf8() << ", working type " << lType;
            for (const CTarmexMacro& macro : vctWorking)
                vctMacros.push_back(pPiece->GetProfileName().ToUtf8() + " " + std::to_string(lType) + " " + MeasuresOf(macro));
        }
    }
    tracer.Flush();
    tracer.SetTarget(strPreviousTarget);
    std::ifstream in(pathTrace);
    const std::string strTrace((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(pathTrace);

    EXPECT_EQ(strTrace.find("not Working for"), std::string::npos);
    EXPECT_EQ(strTrace.find("connection incomplete"), std::string::npos);
    // The joint on the top frame's side 4 turns left and right; the mullion's top end turns start and end.
    const std::vector<std::string> vctExpected = {
        "Blendrahmen oben 207 100:5950,120,42 AOR",
        "Blendrahmen oben 207 100:6350,120,42 AOR",
        "Blendrahmen oben 206 712:6150 AOR",
        "Blendrahmen oben 232 701:6370,40,25,30 AOR",
        "Pfosten 210 857:0,720,170,30 EOL",
        "Pfosten 204 30:0,720,5,900 AOL",
        "Türflügel Bandseite 257 257:150,80,450 AOL",
    };
    EXPECT_EQ(vctMacros, vctExpected);
    EXPECT_TRUE(ui->GetQuestions().empty());

    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    CHostDataFile::Clear();
}
