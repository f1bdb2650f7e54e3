// Fixed-vent fixing: the face, the key of system 9 with its fitting, and the intermediate fixings
// between the rule's first and last.

#include "LayoutWorkingsFixture.h"

#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexFixedVentFixing.h"

namespace {

class FixedVentFixingTest : public LayoutWorkingsTest
{
protected:
    FixedVentFixingTest()
    {
        auto Rows = [](const wchar_t* pszFitting, std::initializer_list<const wchar_t*> lstMeasures) {
            for (const wchar_t* pszMeasure : lstMeasures)
                AddRule({.lWorkID = 107, .lUseCaseID = 27, .lSystem = 9, .strName2 = L"Fitting", .strWert2 = pszFitting},
                        642, L"AOL", {pszMeasure});
        };
        Rows(L"FV-2", {L"1000", L"9000"});
        Rows(L"FV-3", {L"1000", L"5000", L"9000"});
        Rows(L"FV-U", {L"1000", L"2001"});
        AddRule({.lWorkID = 107, .lUseCaseID = 8}, 701, L"AOL", {L"1000"});
        AddRule({.lWorkID = 107, .lUseCaseID = 8}, 701, L"AOL", {L"9000"});
    }
    // The first measures for a bar of the system whose working has a fitting of the article and amount.
    std::vector<long> Run(long lSystem, const wchar_t* pszFitting, long lAmount, long lJointSide = 4)
    {
        CTestBarBuilder bar(lSystem == 9 ? 27 : 8, 1000.0, L"470010", lSystem);
        Join(bar);
        bar.Joint(lJointSide, 101, 500.0, 8);
        CPbzFittingPart fitting(1);
        fitting.SetArticle(pszFitting);
        CEavAttrList info;
        info.AddLong(L"Amount", lAmount);
        fitting.SetInfo(info);
        CPbzWorking working = General(107);
        working.SetPbzUseCase(27);
        working.SetFittingPart(&fitting);
        m_vctLast = Placed(CTarmexFixedVentFixing(bar.Piece()).Go(&working));
        std::vector<long> vct;
        for (const SPlaced& placed : m_vctLast)
            vct.push_back(placed.lMass1);
        return vct;
    }
    std::vector<SPlaced> m_vctLast;
};

} // namespace

TEST_F(FixedVentFixingTest, HalfTheAmountOfFixingsIsSpreadBetweenTheFirstAndTheLast)
{
    struct SCase
    {
        const wchar_t* pszFitting;
        long lAmount;
        std::vector<long> vctExpected;
    };
    const std::vector<SCase> vctCases = {
        {L"FV-2", 10, {1000, 9000, 3000, 5000, 7000}},
        {L"FV-2", 5, {1000, 9000}},
        {L"FV-2", 6, {1000, 9000, 5000}},
        {L"FV-3", 10, {1000, 5000, 9000}},
        {L"FV-U", 6, {1000, 2001, 1500}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(testing::Message() << CString(c.pszFitting).GetString() << " " << c.lAmount);
        EXPECT_EQ(Run(9, c.pszFitting, c.lAmount), c.vctExpected);
    }
}

TEST_F(FixedVentFixingTest, OtherSystemsKeyThePlacesUseCaseAndNeverAddFixings)
{
    EXPECT_EQ(Run(12, L"FV-2", 10), (std::vector<long>{1000, 9000}));
}

TEST_F(FixedVentFixingTest, ASideSixFixingHasLeftAndRightExchangedAndNoJointsGiveNothing)
{
    Run(9, L"FV-2", 6, 6);
    EXPECT_EQ(m_vctLast, (std::vector<SPlaced>{{642, 1000, L"AOR"}, {642, 9000, L"AOR"}, {642, 5000, L"AOR"}}));
    EXPECT_TRUE(Run(9, L"FV-2", 6, 1).empty());
}
