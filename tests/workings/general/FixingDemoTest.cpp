// The demo project's fixing workings through the product's dispatch line and the demo rules: the window
// frame and mullion, the door's hinge jamb (with the hinge data the dispatcher passes on), the QV70F
// adjuster kit and the QV160 frame. Macro 55: measure 1 the position, measure 2 the hole's depth.

#include "job/PbzAluCreator.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"
#include "support/DemoProjectFixture.h"
#include "working/PbzWorker.h"
#include "working/PbzWorkerTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FixingDemoTest : public CDemoProjectFixture
{
protected:
    // "macro: measure 1 measure 2 reference point" of each macro the bar's fixing working gives.
    std::vector<std::wstring> Run(long lPiece)
    {
        CPbzWorkPiece* pPiece = m_pProject->FindWorkPiece(lPiece);
        pPiece->SetCreator(&m_creator);
        CPbzWorker(pPiece).SetAdditionalInfoForFixingWorking();
        CPbzWorking* pWorking = nullptr;
        for (CPbzWorking* p : pPiece->GetWorkingCollection())
            if (p->GetWorkingSort() == PBZ::eSortGeneral && p->GetWorkingType() == 104)
                pWorking = p;
        const CPbzWorkerTables::Entry pfnEntry = CPbzWorkerTables::GetProduct().FindGeneral(104);
        if (!pWorking || !pfnEntry) {
            ADD_FAILURE() << "no fixing working or no class for it";
            return {};
        }
        CTVector<CTarmexMacro> vctMacros;
        pfnEntry(pPiece, pWorking, vctMacros);
        std::vector<std::wstring> vct;
        for (const CTarmexMacro& macro : vctMacros) {
            std::wstring str = std::to_wstring(macro.GetMakroNr()) + L":";
            for (const auto& [lIndex, lValue] : macro.GetMasses())
                str += L" " + std::to_wstring(lValue);
            vct.push_back(str + L" " + static_cast<const wchar_t*>(macro.GetReferencePoint()));
        }
        return vct;
    }
};

using Lines = std::vector<std::wstring>;

} // namespace

TEST_F(FixingDemoTest, WindowFrameAndMullionAreFixedByTheFabricationData)
{
    // Stretches 35..1195 (frame) and 35..1345 (mullion): 150 mm edges, at most 700 mm apart.
    EXPECT_EQ(Run(1), (Lines{L"55: 1850 240 AOL", L"55: 6150 240 AOL", L"55: 10450 240 AOL"}));
    EXPECT_EQ(Run(5), (Lines{L"55: 1850 240 AOL", L"55: 6900 240 AOL", L"55: 11950 240 AOL"}));
}

TEST_F(FixingDemoTest, HingeJambKeepsClearOfItsHinges)
{
    // Hinges at 250 and 1950 (HB-100: length 100, 20 from the install position to the lower edge).
    EXPECT_EQ(Run(10), (Lines{L"55: 3500 280 AOR", L"55: 13000 280 AOR", L"55: 600 280 AOR", L"55: 19100 280 AOR"}));
}

TEST_F(FixingDemoTest, QVSeriesBarsTakeTheirOwnPositions)
{
    EXPECT_EQ(Run(21), (Lines{L"55: 600 200 AOL", L"55: 4400 200 AOL", L"55: 8200 200 AOL", L"55: 12000 200 AOL"}));
    EXPECT_EQ(Run(22), (Lines{L"55: 2300 300 AOL", L"55: 11000 300 AOL", L"55: 19700 300 AOL"}));
}
