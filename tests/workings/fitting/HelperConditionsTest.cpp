// A fitting helper that refuses its working tells the job summary the condition, in the user's terms, with
// the bar's or the fitting's value; a condition several helpers share (the pivot-window joint, the
// rebate-profile rows) names itself once where it is decided. The words are read back as the trace line.

#include "DoorHelperFixture.h"

#include "pbz/PbzWorking.h"
#include "working/TarmexJobSummary.h"
#include "workings/fitting/TarmexDoorSealHelper.h"
#include "workings/fitting/TarmexHandleHelper.h"
#include "workings/fitting/TarmexPivotCupBearingOnVentCentreFrameHelper.h"
#include "workings/fitting/TarmexTopLockHelper.h"

#include <functional>

namespace {

class HelperConditionsTest : public CDoorHelperTest
{
protected:
    HelperConditionsTest() { CTarmexJobSummary::GetObjectW().Reinitialize(); }
    ~HelperConditionsTest() override { CTarmexJobSummary::GetObjectW().Reinitialize(); }

    // Init of the helper made for the working, with the summary listening as the dispatcher does: false
    // and the summary's words, or true and whatever it was told.
    template <class THelper>
    std::pair<bool, CString> InitListened(CPbzWorking* pWorking)
    {
        CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
        summary.WorkingStarted(*pWorking);
        THelper helper(pWorking, m_bar.Piece(), nullptr);
        const bool bTaken = helper.Init();
        const CString strWords = summary.GetPendingCauses();
        summary.Reinitialize();
        return {bTaken, strWords};
    }
};

} // namespace

TEST_F(HelperConditionsTest, AHelperThatRefusesNamesTheConditionWithTheValue)
{
    struct SCase
    {
        const char* pszCase;
        std::function<std::pair<bool, CString>()> fnRun;
        const wchar_t* pszWords;
    };
    const SCase aCases[] = {
        {"a top lock of code 32107 with another install type",
         [this] {
             CPbzFittingPart* pPart = AddPart(13, 32107, L"TL-1");
             pPart->SetInstallType(31092);
             return InitListened<CTarmexTopLockHelper>(AddWorking(52, pPart));
         },
         L"a top lock of fitting-part code 32107 needs the install type 30353 or 32108; TL-1 has 31092"},
        {"a door seal on a bar of a profile type that carries none",
         [this] {
             m_bar.Piece()->SetProfileType(207);
             const auto result = InitListened<CTarmexDoorSealHelper>(AddWorking(2, AddPart(22, 0, L"DI-1")));
             m_bar.Piece()->SetProfileType(0);
             return result;
         },
         L"a bar of profile type 207 (131, 207, 208) carries no door seal"},
        {"a handle of working type 12 without the install distance of a connected handle",
         [this] { return InitListened<CTarmexHandleHelper>(AddWorking(12, AddPart(7, 0, L"GR-1"))); },
         L"the handle of working type 12 needs the install distance of a connected handle (fitting type 7 or 8) on this bar; "
         L"GR-1 has none"},
        {"a pivot-window cup bearing on a bar that is no pivot window's centre frame (the shared joint condition)",
         [this] { return InitListened<CTarmexPivotCupBearingOnVentCentreFrameHelper>(AddWorking(304, AddPart(60, 0, L"LA-1"))); },
         L"a pivot-window fitting needs a bar of use case 231 (the pivot window's centre frame); the bar's use case is 8"},
    };
    for (const SCase& testCase : aCases) {
        SCOPED_TRACE(testCase.pszCase);
        const auto [bTaken, strWords] = testCase.fnRun();
        EXPECT_FALSE(bTaken);
        EXPECT_EQ(strWords, L"its own conditions did not take the bar: " + CString(testCase.pszWords));
    }
}

TEST_F(HelperConditionsTest, AHelperThatTakesTheWorkingTellsNothing)
{
    CPbzFittingPart* pPart = AddPart(13, 32107, L"TL-1");
    pPart->SetInstallType(30353);
    const auto [bTaken, strWords] = InitListened<CTarmexTopLockHelper>(AddWorking(52, pPart));
    EXPECT_TRUE(bTaken);
    EXPECT_TRUE(strWords.IsEmpty()) << strWords.GetString();
}
