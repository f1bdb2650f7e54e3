// The demo project's sliding and special bars through the product's dispatch line and the demo rules:
// the QV120 frame's rail, chamber and top-rail drainage, the retaining-pin plate's two leaves, the
// parapet and the fold-sliding frame.

#include "support/DemoProjectFixture.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"
#include "working/PbzWorkerTables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// First measure and reference point of each macro.
using Placed = std::vector<std::pair<long, std::wstring>>;

class DemoSlidingDrainageTest : public CDemoProjectFixture
{
protected:
    Placed Drain(long lPiece)
    {
        CPbzWorkPiece* pPiece = m_pProject->FindWorkPiece(lPiece);
        pPiece->SetCreator(&m_creator);
        CPbzWorking* pWorking = nullptr;
        for (CPbzWorking* p : pPiece->GetWorkingCollection())
            if (p->GetWorkingSort() == PBZ::eSortGeneral && p->GetWorkingType() == 101)
                pWorking = p;
        const CPbzWorkerTables::Entry pfnEntry = CPbzWorkerTables::GetProduct().FindGeneral(101);
        if (!pWorking || !pfnEntry) {
            ADD_FAILURE() << "no drainage working or class";
            return {};
        }
        CTVector<CTarmexMacro> vctMacros;
        pfnEntry(pPiece, pWorking, vctMacros);
        Placed vct;
        for (const CTarmexMacro& macro : vctMacros)
            vct.emplace_back(macro.GetMasses().at(1), std::wstring(static_cast<const wchar_t*>(macro.GetReferencePoint())));
        return vct;
    }
};

} // namespace

TEST_F(DemoSlidingDrainageTest, QV120FrameDrainsItsRailChambersAndTopRail)
{
    // Rail 1 from 50 to 2950 (edges 145, spacing 1000): 195, 1065, 1935 and 195 from the far end; the
    // chambers 120 and the top rail 220 from each end (right welt 20).
    EXPECT_EQ(Drain(201), (Placed{{1950, L"AUL"}, {10650, L"AUL"}, {19350, L"AUL"}, {1950, L"EUL"},
                                  {1200, L"AUL"}, {1200, L"EUL"}, {2200, L"AUL"}, {2200, L"EUL"}}));
}

TEST_F(DemoSlidingDrainageTest, RetainingPinPlateDrainsEachLeafAndBetweenThem)
{
    EXPECT_EQ(Drain(204), (Placed{{5000, L"AUL"},
                                  {1000, L"AUL"}, {3500, L"AUL"}, {6000, L"AUL"}, {11500, L"EUL"},
                                  {1000, L"AUL"}, {11500, L"EUL"}, {10000, L"AUL"},
                                  {11500, L"AUL"}, {14000, L"AUL"}, {16500, L"AUL"}, {1000, L"EUL"},
                                  {11500, L"AUL"}, {1000, L"EUL"}}));
}

TEST_F(DemoSlidingDrainageTest, ParapetAndFoldSlidingFrame)
{
    EXPECT_EQ(Drain(207), (Placed{{800, L"AUL"}, {19200, L"AUL"}}));
    EXPECT_EQ(Drain(208), (Placed{{2750, L"AUL"}, {18750, L"EUL"}}));
}
