// The demo door's bolt: the lock-side leaf's type-15 working finds the demo rules of the bolt RI-15 and
// gets its two macros at the bolt's install distance, and the bolt helper leaves the distance with the
// part's offset for a handle's nested lookup.

#include "eav/AttrList.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexPartData.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzProject.h"
#include "support/ReleaseRuleTables.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"
#include "working/PbzWorker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DemoDoorHelpersTest, TheDemoBoltGetsItsMacrosBesideTheLock)
{
    CTestRulesDatabase db;
    CScriptedUserInterfaceScope ui;
    const std::filesystem::path pathDemo = TestDataDirectory() / "demo" / "DemoProject.json";
    CHostDataFile::Load(*CHostProjectFile::GetHostDataPath(pathDemo));
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(pathDemo);
    CPbzAluCreator creator;
    {
        CScriptedUserInterfaceScope init;
        creator.Init();
    }
    creator.SetProject(pProject.get());

    CPbzWorkPiece* pBar = pProject->FindWorkPiece(14);
    CTarmexPartData part;
    part.SetWorkPiece(pBar);
    CPbzWorker(pBar).Go(part);
    std::vector<std::string> vctBolt;
    for (const CTarmexMacro& macro : part.GetMacros()) {
        if (macro.GetMakroNr() != 100 && macro.GetMakroNr() != 257)
            continue;
        std::string str = std::to_string(macro.GetMakroNr()) + ":";
        for (const auto& [lIndex, lValue] : macro.GetMasses())
            str += " " + std::to_string(lValue);
        vctBolt.push_back(str);
    }
    EXPECT_EQ(vctBolt, (std::vector<std::string>{"100: 19000 20 10", "257: 19000 20 40"}));
    const CPbzFittingPart* pBolt = pProject->FindFittingPart(6);
    ASSERT_EQ(pBolt->GetWorkings().size(), 1u);
    EXPECT_EQ(pBolt->GetWorkings()[0]->GetExInfoAttr().GetDouble(L"InstallDistance"), 1912.0);
    EXPECT_TRUE(ui->GetMessages().empty());

    creator.SetProject(nullptr);
    ReleaseRuleTables();
    CHostDataFile::Clear();
}
