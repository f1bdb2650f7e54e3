// The demo project's bars through the product's dispatch lines and the demo rules: every ventilation,
// clip, holder, plate and fixing working type of the demo gives its macros.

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
#include <vector>

namespace {

class DemoLayoutWorkingsTest : public CDemoProjectFixture
{
protected:
    // Measure 1 and the reference point of each macro that the product's class of the bar's general
    // working of lType gives.
    std::vector<std::pair<long, std::wstring>> Run(long lPiece, long lType)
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
        std::vector<std::pair<long, std::wstring>> vct;
        for (CTarmexMacro& macro : vctMacros)
            vct.emplace_back(macro.GetMass1(), std::wstring(static_cast<const wchar_t*>(macro.GetReferencePoint())));
        return vct;
    }
};

using Placed = std::vector<std::pair<long, std::wstring>>;

} // namespace

TEST_F(DemoLayoutWorkingsTest, TheUnitisedFacadeTransomsGetTheirOpeningsAndSupports)
{
    EXPECT_EQ(Run(32, 111), (Placed{{800, L"AOL"}, {9200, L"AOL"}, {10800, L"AOL"}, {800, L"EOL"}}));
    EXPECT_EQ(Run(33, 116), (Placed{{985, L"AOR"}, {985, L"EOR"}}));
}

TEST_F(DemoLayoutWorkingsTest, TheAnchoredFrameGetsItsPlatesOverTheWholeBar)
{
    EXPECT_EQ(Run(34, 115), (Placed{{1900, L"AOR"}, {14050, L"AOR"}, {10000, L"AOR"}, {5950, L"AOR"}, {18100, L"AOR"}}));
}

TEST_F(DemoLayoutWorkingsTest, TheWindowAndTheOtherBarsGetEveryWorkingType)
{
    // The side ventilation on face 6, whose rebate opposite (face 4) the bar has.
    EXPECT_EQ(Run(1, 102), (Placed{{3000, L"AOR"}}));
    EXPECT_EQ(Run(1, 103), (Placed{{1675, L"AOR"}, {4475, L"AOR"}}));
    EXPECT_EQ(Run(1, 107), (Placed{{2500, L"AUL"}}));
    EXPECT_EQ(Run(1, 109), (Placed{{7770, L"AOL"}, {1620, L"EOL"}}));
    EXPECT_EQ(Run(6, 110), (Placed{{2800, L"EOL"}}));
    EXPECT_EQ(Run(1, 112), (Placed{{880, L"AOL"}, {7030, L"EOL"}, {1455, L"AOR"}, {7605, L"EOR"}}));
    EXPECT_EQ(Run(31, 114), (Placed{{1850, L"AOR"}, {13150, L"AOR"}}));
    EXPECT_EQ(Run(36, 113), (Placed{{7400, L"AOL"}}));
    EXPECT_EQ(Run(37, 117), (Placed{{5650, L"AOL"}}));
}
