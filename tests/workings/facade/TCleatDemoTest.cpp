// The T-cleat drillings of the demo facade over the demo rules, as the dispatcher hands them to the
// bar's part: the mullion's top and side drillings at both transom joints, the transoms' top drilling
// and the lower transom's fixing side drilling with its mirrored second macro.

#include "pbz/PbzConnection.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "support/DemoProjectFixture.h"
#include "support/ScriptedUserInterface.h"
#include "working/TarmexJobSummary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TCleatDemoTest : public CDemoProjectFixture
{
protected:
    // The bar's macros of the T-cleat drillings as "macro reference: M1 M2 M3", with a "kept" mark on
    // those the dispatcher must not turn into the bar's plane.
    std::vector<std::string> TCleatMacros(long lID)
    {
        std::vector<std::string> vctMacros;
        for (const CTarmexMacro& macro : DispatchBar(lID)) {
            const long lMacroNr = macro.GetMakroNr();
            if (lMacroNr != 640 && lMacroNr != 100 && lMacroNr != 55)
                continue;
            const std::map<long, long> mapMasses = macro.GetMasses();
            std::string str = std::to_string(lMacroNr) + " " + macro.GetReferencePoint().ToUtf8() + ":";
            for (long lIndex : {1L, 2L, 3L})
                str += " " + std::to_string(mapMasses.at(lIndex));
            if (macro.GetDontChangeDuringAdd())
                str += " kept";
            vctMacros.push_back(str);
        }
        return vctMacros;
    }
};

} // namespace

TEST_F(TCleatDemoTest, TheMullionsDrillingsAreMirroredOnItsLeftSideAndKept)
{
    // The top drilling finds its row under the base system 41, the side drilling only on the retry under
    // the first system 127 (keyed by the T-cleat's type number); both rows say "AOR", and the transoms
    // meet the mullion on side 4, where R becomes L.
    EXPECT_EQ(TCleatMacros(17), (std::vector<std::string>{"640 AOL: 30000 80 0 kept", "640 AOL: 50000 80 0 kept",
                                                          "100 AOL: 30000 250 600 kept", "100 AOL: 50000 250 600 kept"}));
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

TEST_F(TCleatDemoTest, TheTransomsTopDrillingStaysAndTheLowerOneFixesItsTCleatFromBothSides)
{
    // The fixing side drilling lies on side 1, where nothing is mirrored; its second macro is the row's
    // left/right mirror. It is neither marked, nor is the fixing drilling on the upper transom.
    EXPECT_EQ(TCleatMacros(18),
              (std::vector<std::string>{"640 AOR: 0 80 0 kept", "55 AOR: 125 245 0", "55 AOL: 125 245 0"}));
    EXPECT_EQ(TCleatMacros(20), (std::vector<std::string>{"640 AOR: 0 80 0 kept"}));
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

// The fixing side drilling of a T-cleat it does not drill names, in the job's summary, the joint's T-cleat
// type and the types it drills, not only that its own conditions did not take the bar.
TEST_F(TCleatDemoTest, AFixingSideDrillingOfAnotherTCleatNamesTheTypeInTheSummary)
{
    CPbzWorkPiece* pTransom = m_pProject->FindWorkPiece(18);
    CPbzWorking* pFixing = nullptr;
    for (CPbzWorking* pWorking : pTransom->GetWorkingCollection()) {
        if (pWorking->GetWorkingType() == 233)
            pFixing = pWorking;
    }
    ASSERT_NE(pFixing, nullptr);
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    for (long lTCleatType : {111L, 118L, 119L}) {
        SCOPED_TRACE(lTCleatType);
        pFixing->GetConnection()->SetTCleatType(lTCleatType);
        for (CPbzWorking* pWorking : pTransom->GetWorkingCollection())
            pWorking->SetExecuted(false);
        summary.Reinitialize();
        EXPECT_EQ(TCleatMacros(18), (std::vector<std::string>{"640 AOR: 0 80 0 kept"}));
        std::string strLine;
        for (const CString& str : summary.GetLines()) {
            if (str.Find(L"joint working 233 ") >= 0)
                strLine = str.ToUtf8();
        }
        EXPECT_EQ(strLine, "  1 x joint working 233 \"TV seitl. Bohr. für Befestigungseinheit\" (on piece 18 "
                           "\"Fassadenriegel unten\"); its own conditions did not take the bar: the joint's T-cleat type " +
                               std::to_string(lTCleatType) +
                               " takes no fixing holes from the side: only the types 97 and 117 do, 115 where the bar's "
                               "technical value of kind 4 is below 4 and 116 where its kind 5 is below 4");
    }
    summary.Reinitialize();
}
