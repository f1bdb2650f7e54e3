// The demo project's bottom outer frame through the product's dispatch lines and the demo rules: cover
// drainage and rebate notches per field, the end slots measured from the far end, and one
// pressure-compensation slot midway between the vent's default joints.

#include "support/DemoProjectFixture.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestMacro.h"
#include "support/TestRulesDatabase.h"
#include "working/PbzWorkerTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DemoDrainageTest : public CDemoProjectFixture
{
protected:
    // The macros the product's class of the bar's general working of lType gives.
    std::vector<STestMacro> Run(long lPiece, long lType)
    {
        CPbzWorkPiece* pPiece = m_pProject->FindWorkPiece(lPiece);
        pPiece->SetCreator(&m_creator);
        CPbzWorking* pWorking = nullptr;
        for (CPbzWorking* p : pPiece->GetWorkingCollection())
            if (p->GetWorkingSort() == PBZ::eSortGeneral && p->GetWorkingType() == lType)
                pWorking = p;
        const CPbzWorkerTables::Entry pfnEntry = CPbzWorkerTables::GetProduct().FindGeneral(lType);
        if (!pWorking || !pfnEntry) {
            ADD_FAILURE() << "no working or no class for " << lType;
            return {};
        }
        CTVector<CTarmexMacro> vctMacros;
        pfnEntry(pPiece, pWorking, vctMacros);
        return ToTestMacros(vctMacros);
    }
};

} // namespace

TEST_F(DemoDrainageTest, BottomFrameDrainsEachFieldAndNotchesUnderTheFixedGlazing)
{
    // Fields 35..580 mm (the turn-tilt vent: no notch) and 650..1195 mm (fixed glazing: notched), the
    // mullion at 615 mm and the mitres 35 mm wide (chamber 24 / 2 + welt 23).
    const std::vector<STestMacro> vctExpected = {
        {310, {1100, 120, 280, 50}, L"AUL"}, {310, {7250, 120, 280, 50}, L"EUL"},
        {310, {7250, 120, 280, 50}, L"AUL"}, {857, {7960, 250, 200, 120}, L"AOL"},
        {310, {1100, 120, 280, 50}, L"EUL"}, {857, {1810, 250, 200, 120}, L"EOL"},
    };
    EXPECT_EQ(Run(1, 101), vctExpected);
}

TEST_F(DemoDrainageTest, BottomFrameGetsPressureCompensationBetweenTheVentsJoints)
{
    EXPECT_EQ(Run(1, 108), (std::vector<STestMacro>{{405, {3075, 360, 250}, L"AOR"}}));
}
