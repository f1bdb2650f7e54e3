// What a door-fitting working that finds rule rows of its article but selects none tells the job
// summary: the criterion that refused them first (its text number, its words from the host's text table
// and the two values), a work type without criteria rows, or the helper that dropped the hits; and the
// plain missing row when the article has none. The words are read back as the summary's trace line.

#include "FittingHelperFixture.h"

#include "dbi/DirectSQL.h"
#include "eav/Convert.h"
#include "eav/Texts.h"
#include "fittings/PbzFitting.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexJobSummary.h"
#include "workings/fitting/TarmexDoorFittingWorking.h"
#include "workings/fitting/TarmexWorkingHelper.h"

#include <functional>

namespace {

// A base helper that may drop every hit the search shows it.
class CDroppingHelper : public CTarmexWorkingHelper
{
public:
    using CTarmexWorkingHelper::CTarmexWorkingHelper;
    void CheckUp(CPbzWorkArticleData& /*key*/, CTVector<CPbzWorkArticleData>& vctHits) override
    {
        if (m_bDrop)
            vctHits.clear();
    }
    bool m_bDrop = false;
};

} // namespace

class DoorRefusalConditionTest : public CFittingHelperTest
{
protected:
    DoorRefusalConditionTest()
    {
        m_pPart->SetArticle(L"BAND-1");
        m_pPart->SetFittingPartCode(0);
        CTarmexJobSummary::GetObjectW().Reinitialize();
    }
    ~DoorRefusalConditionTest() override { CTarmexJobSummary::GetObjectW().Reinitialize(); }

    // Runs the working as the dispatcher does, with the summary listening; the summary's words for it.
    CString RunListened(CPbzWorking* pWorking, bool bDropHits = false)
    {
        CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
        summary.WorkingStarted(*pWorking);
        CDroppingHelper helper(pWorking, m_bar.Piece(), &m_door);
        helper.m_bDrop = bDropHits;
        m_door.SetWorkingHelper(&helper);
        const CTVector<CTarmexMacro> vctMacros = m_door.Go(pWorking);
        m_door.SetWorkingHelper(nullptr);
        EXPECT_TRUE(vctMacros.empty());
        const CString strWords = summary.GetPendingCauses();
        summary.WorkingDone(*pWorking, vctMacros);
        return strWords;
    }

    static void Execute(const wchar_t* pszSQL)
    {
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        sql.Execute(pszSQL);
    }

    CDoorWorkingPeer m_door{m_bar.Piece()};
};

TEST_F(DoorRefusalConditionTest, RowsOfTheArticleThatNoneSelectsNameWhatRefusedThem)
{
    struct SCase
    {
        const char* pszCase;
        std::function<void()> fnPrepare; // rows and criteria, before the first lookup of the test
        bool bDropHits;
        std::function<CString(CPbzWorking*)> fnExpected;
    };
    const SCase aCases[] = {
        {"the row's opening direction is not the leaf's",
         [] { AddWorkType2(L"PBZ", L"BAND-1", 500, L"1", L"0", 44, 31466); }, false,
         [this](CPbzWorking* pWorking) {
             return L"its own conditions did not take the bar: door-fitting work type 2 takes none of the rule rows of "
                    L"BAND-1: criterion 30388 \"" +
                    DbiGetText(30388) + L"\" is met by none of them, the working's value is " +
                    ToString(CPbzTools::GetOpeningDirection(m_pLeaf, pWorking->GetLeafFlag())) + L", the first row's 31466";
         }},
        {"the work type has no criteria rows",
         [] {
             AddWorkType2(L"PBZ", L"BAND-1", 500, L"1");
             Execute(L"DELETE FROM WorkTypeFilter WHERE WorkTypeID = 2");
         },
         false,
         [](CPbzWorking*) {
             return CString(L"its own conditions did not take the bar: door-fitting work type 2 has no criteria rows in the "
                            L"table WorkTypeFilter (rules database PBZ), so none of the rule rows of BAND-1 is taken");
         }},
        {"the helper drops every row that passes",
         [] { AddWorkType2(L"PBZ", L"BAND-1", 500, L"1"); }, true,
         [](CPbzWorking*) {
             return CString(L"its own conditions did not take the bar: the helper of fitting BAND-1 kept none of the rule rows "
                            L"that pass the criteria of door-fitting work type 2");
         }},
    };
    for (const SCase& testCase : aCases) {
        SCOPED_TRACE(testCase.pszCase);
        // Each case on rules of its own: the service reads its criteria once, the cache keeps what it read;
        // the hub's clean-up releases both.
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        Execute(L"DELETE FROM WorkType2");
        Execute(L"DELETE FROM WorkTypeFilter WHERE WorkTypeID = 2");
        Execute(L"INSERT INTO WorkTypeFilter (TextNumber, WorkTypeID) VALUES (30384, 2), (30388, 2)");
        testCase.fnPrepare();
        CPbzWorking* pWorking = AddWorking(2);
        m_door = CDoorWorkingPeer(m_bar.Piece());
        EXPECT_EQ(RunListened(pWorking, testCase.bDropHits), testCase.fnExpected(pWorking));
    }
}

TEST_F(DoorRefusalConditionTest, AnArticleWithoutRowsIsToldAsTheMissingRowAlone)
{
    CPbzWorking* pWorking = AddWorking(2);
    const CString strWords = RunListened(pWorking);
    EXPECT_EQ(strWords.Find(L"no door-fitting rule row"), 0) << strWords.GetString();
    EXPECT_EQ(strWords.Find(L"criteria"), -1) << strWords.GetString();
}

TEST(DoorCriterionValueTest, EachCriterionGivesTheMemberItComparesAsText)
{
    CPbzWorkArticleData data;
    data.SetInstallationType(31130);
    data.SetLock(L"ED-2000");
    data.SetProfile(L"480020");
    data.SetRebateProfile(L"480010");
    data.SetLockBoltDistance(12.5);
    data.SetLockHandleHeight(1050.0);
    data.SetSystem(30);
    data.SetPBZUseCaseID(31);
    const struct
    {
        long lCriterion;
        const wchar_t* pszText;
        bool bLong;
    } aCases[] = {
        {30357, L"31130", true},    {30384, L"30", true},     {30385, L"31", true},       {30377, L"ED-2000", false},
        {30359, L"480020", false},  {30765, L"480010", false}, {31664, L"12.5", false},  {31714, L"1050", false},
        {30400, L"", false}, // a criterion the search does not know compares nothing
    };
    for (const auto& testCase : aCases) {
        SCOPED_TRACE(testCase.lCriterion);
        EXPECT_EQ(CPbzFitting::GetCriterionValue(testCase.lCriterion, data), CString(testCase.pszText));
        long lValue = -1;
        EXPECT_EQ(CPbzFitting::GetCriterionLong(testCase.lCriterion, data, lValue), testCase.bLong);
        if (testCase.bLong) {
            EXPECT_EQ(ToString(lValue), CString(testCase.pszText));
        }
    }
}
