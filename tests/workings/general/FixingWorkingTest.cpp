// The rule key of the fixing working, its reference-point turns.

#include "FixingFixture.h"

#include "eav/AttrList.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexFixingWorking.h"

#include <string>

namespace {

// The working with its key opened for the tests.
class CFixingWorkingProbe : public CTarmexFixingWorking
{
public:
    using CTarmexFixingWorking::CTarmexFixingWorking;
    // "Type, UseCaseID, System, Name1/Wert1, Name2/Wert2" after the conditions were formed.
    std::wstring Key(CPbzWorking* pWorking)
    {
        SetWorking(pWorking);
        SetWorkingConditions();
        const CString str = CEavException::FormatText(L"%ld, %ld, %ld, %s/%s, %s/%s", GetType(), GetUseCaseID(),
                                                      GetSystem(true), GetExtraName(1), GetExtraValue(1),
                                                      GetExtraName(2), GetExtraValue(2));
        return std::wstring(static_cast<const wchar_t*>(str));
    }
};

} // namespace

TEST_F(FixingTest, WorkingKeyFollowsUseCaseSystemAndProfileType)
{
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lSystem;
        long lProfileType;
        double dChamber;
        long lFixingType; // -1: no info
        long lOpeningCode;
        const wchar_t* pszExpected;
    };
    const std::vector<SCase> vctCases = {
        {"a retaining-pin plate searches use case 1", 1, 12, 1, 24.0, -1, 0, L"0, 1, 12, TBL/0, left + right/1"},
        {"any other bar use case 8", 27, 12, 1, 24.0, 2, 0, L"2, 8, 12, TBL/0, left + right/1"},
        {"the QV70F kit its own use case, no pairs", 178, 111, 286, 24.0, -1, 0, L"0, 178, 111, Dummy/-1, Dummy/-1"},
        {"fixing type 12: type alone", 8, 12, 1, 24.0, 12, 0, L"12, 8, 0, Dummy/-1, Dummy/-1"},
        {"system 68 keeps the pairs", 8, 68, 549, 24.0, 2, 0, L"2, 8, 68, Dummy/-1, Dummy/-1"},
        {"system 111 with opening code 1", 8, 111, 1, 24.0, 2, 1, L"2, 8, 111, OpeningCode/1, left + right/0"},
        {"system 111 with another opening code", 8, 111, 1, 24.0, 2, 3, L"2, 8, 111, OpeningCode/0, left + right/0"},
        {"a door leaf as frame in system 30", 8, 30, 260, 24.0, 1, 0,
         L"1, 8, 30, TBL/1, ProfileType/Türflügel als TBL"},
        {"rail profile 195, type 2", 8, 105, 195, 24.0, 2, 0, L"2, 8, 105, RailNumber/1/2, left + right/0"},
        {"rail profile 195, type 0", 8, 105, 195, 24.0, 0, 0, L"0, 8, 105, RailNumber/2/3, left + right/0"},
        {"profile type 68, chamber 45.0 keeps Wert2", 8, 105, 68, 45.0, 2, 0, L"2, 8, 105, TBL/1, left + right/0"},
        {"profile type 68, chamber 45.01", 8, 105, 68, 45.01, 2, 0, L"2, 8, 105, TBL/1, left + right/1"},
        {"a transom-frame profile of FEBL", 8, 12, 47, 24.0, 2, 0, L"2, 8, 12, FEBL/1, left + right/1"},
        {"a deep chamber", 8, 105, 1, 60.0, 2, 0, L"2, 8, 105, TBL/0, left + right/1"},
        {"Ovin, reinforced inside", 8, 31, 542, 24.0, 2, 0, L"2, 8, 31, ReinforcedInside/1, left + right/1"},
        {"Ovin, expansion profile", 8, 31, 1172, 24.0, 2, 0, L"2, 8, 31, TBL/DehnPr, left + right/0"},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1000.0, L"470010", c.lSystem);
        bar.Piece()->SetProfileType(c.lProfileType);
        bar.Piece()->SetChamber(c.dChamber);
        CPbzWorking& working = AddFixingWorking(bar, c.lFixingType);
        working.SetOpeningCode(c.lOpeningCode);
        CFixingWorkingProbe probe(bar.Piece());
        EXPECT_EQ(probe.Key(&working), std::wstring(c.pszExpected));
    }
}

TEST_F(FixingTest, WorkSide6ExchangesRightAndLeft)
{
    AddFixingRule(2, 8, 12, L"TBL", L"0", L"left + right", L"1", L"AOL");
    for (const auto& [eSide, pszExpected] : {std::pair{PBZ::eSideLeft, L"AOL"}, std::pair{PBZ::eSideRight, L"AOR"}}) {
        CTestBarBuilder bar(8, 1000.0);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CTarmexFixingWorking fixing(bar.Piece());
        fixing.SetWorkSide(eSide);
        const CTVector<CTarmexMacro> vctMacros = fixing.Go(&working);
        ASSERT_EQ(vctMacros.size(), 1u);
        EXPECT_EQ(vctMacros.front().GetReferencePoint(), CString(pszExpected));
        EXPECT_EQ(vctMacros.front().GetMasses(), (std::map<long, long>{{1, 0}, {2, 5}}));
    }
}

TEST_F(FixingTest, FormulasSeeTheBarsProfileDimensions)
{
    AddFixingRule(2, 8, 12, L"TBL", L"0", L"left + right", L"1", L"AOL",
                  L"OutReinforce * 1000 + Depth * 100 + Chamber * 10 + Reinforce");
    CTestBarBuilder bar(8, 1000.0);
    bar.Piece()->SetOutReinforce(1.0);
    bar.Piece()->SetDepth(2.0);
    bar.Piece()->SetChamber(3.0);
    bar.Piece()->SetInReinforce(4.0);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 2);
    CTarmexFixingWorking fixing(bar.Piece());
    const CTVector<CTarmexMacro> vctMacros = fixing.Go(&working);
    ASSERT_EQ(vctMacros.size(), 1u);
    EXPECT_EQ(vctMacros.front().GetMasses(), (std::map<long, long>{{1, 0}, {2, 1234}}));
}
