// Unitised-facade glass supports: two supports per segment of side 4, their distance by isolator and
// field, the key by profile type and isolator size.

#include "LayoutWorkingsFixture.h"

#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/general/UFFGlasSupport/TarmexUFFGlasSupport.h"

namespace {

class UFFGlasSupportTest : public LayoutWorkingsTest
{
protected:
    // A transom of the article on the joints, each field after a joint of the given measure.
    std::vector<SPlaced> Run(const wchar_t* pszArticle, const std::vector<double>& vctJoints, double dFieldMeasure,
                             long lUseCase = 400)
    {
        CTestBarBuilder bar(lUseCase, vctJoints.back(), pszArticle, 42);
        Join(bar);
        bar.Piece()->SetProfileType(64);
        bar.Field(1, 0);
        bar.GetField(1)->SetMeasure(dFieldMeasure);
        for (double dPosition : vctJoints)
            bar.Joint(4, 8, dPosition, 60, 1, 1);
        CPbzWorking working = General(116);
        CTVector<CTarmexMacro> vctResult;
        CTarmexUFFGlasSupport(bar.Piece()).Go(vctResult, &working);
        return Placed(vctResult);
    }
};

} // namespace

TEST_F(UFFGlasSupportTest, SupportsStandInsideEachSegmentAndTheLastIsMeasuredFromTheEnd)
{
    AddRule({.lWorkID = 116, .lUseCaseID = 400, .lSystem = 42, .strName1 = L"PrType64", .strWert1 = L"0",
             .strName2 = L"IsolatorSize425", .strWert2 = L"0"}, 642, L"AOR");
    struct SCase
    {
        const char* pszName;
        std::vector<double> vctJoints;
        double dFieldMeasure;
        std::vector<SPlaced> vctExpected;
    };
    const std::vector<SCase> vctCases = {
        {"one segment, shallow field", {0.0, 1500.0}, 180.0, {{642, 985, L"AOR"}, {642, 985, L"EOR"}}},
        {"one segment, deep field", {0.0, 1500.0}, 220.0, {{642, 485, L"AOR"}, {642, 485, L"EOR"}}},
        {"two segments",
         {0.0, 1500.0, 3000.0},
         180.0,
         {{642, 985, L"AOR"}, {642, 12965, L"AOR"}, {642, 15985, L"AOR"}, {642, 985, L"EOR"}}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(Run(L"UFF425", c.vctJoints, c.dFieldMeasure), c.vctExpected);
    }
}

TEST_F(UFFGlasSupportTest, TheIsolatorRoundsToTenthsInKeyAndDistance)
{
    for (const wchar_t* pszSize : {L"IsolatorSize425", L"IsolatorSize424", L"IsolatorSize0"})
        AddRule({.lWorkID = 116, .lUseCaseID = 400, .lSystem = 42, .strName1 = L"PrType64", .strWert1 = L"0",
                 .strName2 = pszSize, .strWert2 = L"0"}, 642, L"AOR");
    EXPECT_EQ(Run(L"UFF4246", {0.0, 1500.0}, 220.0), (std::vector<SPlaced>{{642, 485, L"AOR"}, {642, 485, L"EOR"}}));
    EXPECT_EQ(Run(L"UFF424", {0.0, 1500.0}, 220.0), (std::vector<SPlaced>{{642, 985, L"AOR"}, {642, 985, L"EOR"}}));
    EXPECT_EQ(Run(L"470010", {0.0, 1500.0}, 220.0), (std::vector<SPlaced>{{642, 985, L"AOR"}, {642, 985, L"EOR"}}));
}

TEST_F(UFFGlasSupportTest, OnlyTransomsOfTheUnitisedFacadeGetSupports)
{
    AddRule({.lWorkID = 116, .lUseCaseID = 27, .lSystem = 42, .strName1 = L"PrType64", .strWert1 = L"0",
             .strName2 = L"IsolatorSize425", .strWert2 = L"0"});
    EXPECT_TRUE(Run(L"UFF425", {0.0, 1500.0}, 180.0, 27).empty());
}

TEST_F(UFFGlasSupportTest, ASupportPlacedBeforeTheBarsStartIsLeftOutAndTold)
{
    AddRule({.lWorkID = 116, .lUseCaseID = 400, .lSystem = 42, .strName1 = L"PrType64", .strWert1 = L"0",
             .strName2 = L"IsolatorSize425", .strWert2 = L"0"}, 642, L"AOR");
    // The first segment's second support would stand at 150 - 98.5 - 105 = -53.5 mm.
    EXPECT_EQ(Run(L"UFF425", {0.0, 150.0, 1500.0}, 180.0),
              (std::vector<SPlaced>{{642, 985, L"AOR"}, {642, 2485, L"AOR"}, {642, 985, L"EOR"}}));
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_NE(m_ui->GetMessages()[0].strText.Find(L"-53.5"), -1);
}
