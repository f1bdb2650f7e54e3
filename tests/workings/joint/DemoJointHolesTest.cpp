// The demo project's nail, adhesive and screw holes over the demo rules: every such working of the demo
// finds its rule row, and the bottom frame gets the macros the demo's rows and dimensions give.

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
#include <unistd.h>

TEST(DemoJointHolesTest, TheBottomFrameGetsItsHoles)
{
    CTestRulesDatabase db;
    CScriptedUserInterfaceScope ui;
    const std::filesystem::path pathDemo = TestDataDirectory() / "demo" / "DemoProject.json";
    CHostDataFile::Load(*CHostProjectFile::GetHostDataPath(pathDemo));
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(pathDemo);
    CPbzAluCreator creator;
    creator.Init();

    const std::filesystem::path pathTrace =
        std::filesystem::temp_directory_path() / ("tarmex-demo-holes-" + std::to_string(::getpid()) + ".log");
    CEavTracer& tracer = CEavTracer::GetObjectW();
    const CString strPreviousTarget = tracer.GetTarget();
    tracer.SetTarget(CString::FromUtf8(pathTrace.string()));

    std::vector<std::string> vctBottomFrame;
    size_t nHoleWorkings = 0;
    for (CPbzWorkPiece* pPiece : pProject->GetWorkPieces()) {
        pPiece->SetCreator(&creator);
        for (CPbzWorking* pWorking : pPiece->GetWorkingCollection()) {
            const long lType = pWorking->GetWorkingType();
            if (pWorking->GetWorkingSort() != PBZ::eSortJoint || !(lType == 201 || lType == 202 || lType == 203 || lType == 244))
                continue;
            ++nHoleWorkings;
            CTVector<CTarmexMacro> vctMacros;
            CPbzWorkerTables::GetProduct().FindJoint(lType)(pPiece, pWorking, vctMacros);
            EXPECT_FALSE(vctMacros.empty()) << pPiece->GetProfileName().ToUtf8() << ", working type " << lType;
            if (pPiece->GetProfileName() == L"Blendrahmen unten") {
                for (const CTarmexMacro& macro : vctMacros)
                    vctBottomFrame.push_back(std::to_string(lType) + " " + MeasuresOf(macro));
            }
        }
    }
    tracer.Flush();
    tracer.SetTarget(strPreviousTarget);
    std::ifstream in(pathTrace);
    const std::string strTrace((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(pathTrace);

    EXPECT_EQ(nHoleWorkings, 34u);
    EXPECT_EQ(strTrace.find("not Working for"), std::string::npos);
    const std::vector<std::string> vctExpected = {
        "201 101:120,350,40 AOL", "202 100:120,120,60 AOL", "201 101:120,350,40 EOL", "202 100:120,120,60 EOL",
        "244 640:120,80 AOL",     "203 100:6150,250,55 AOL",
    };
    EXPECT_EQ(vctBottomFrame, vctExpected);
    EXPECT_TRUE(ui->GetQuestions().empty());

    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    CHostDataFile::Clear();
}
