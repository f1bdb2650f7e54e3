// The brow notch, the Korsa50s bottom notch and the top notch: keys from the joined profile's kind, the
// depths of bar and joined profile, the joint's angles and the use cases.

#include "FacadeTestSupport.h"
#include "eav/CalcFormula.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "support/TestBarBuilder.h"
#include "workings/facade/TarmexBrowNotchFacade.h"
#include "workings/facade/TarmexKorsa50sNotchFacadeBottom.h"
#include "workings/facade/TarmexNotchFacadeTop.h"

#include <numbers>

namespace {

constexpr double s_dRight = std::numbers::pi / 2.0;
using N = std::array<CString, 6>;
const CString s_none = L"-1";

class BrowAndTopNotchTest : public CFacadeTest
{
protected:
    BrowAndTopNotchTest()
    {
        Family(L"Korsa50sMullion", L"322160");
        Family(L"Korsa50sOpticalSmallMullion", L"322160");
        Family(L"DrainageL2", L"322170");
    }
    ~BrowAndTopNotchTest() override { CPbzDBHandling::GetObjectW()->GetSystemData()->Reset(); }

    static void Family(const wchar_t* pszFamily, const wchar_t* pszArticle)
    {
        CPbzDBHandling::GetObjectW()->GetSystemData()->GetArticleFamilies().Add(pszFamily, pszArticle);
    }

    // A 3000 mm bar (article, use case, depth) joined at 1000 mm on lSide by 322160 (lConnUseCase, 50 deep).
    std::unique_ptr<CTestBarBuilder> MakeBar(long lSystem, long lWorkingType, const wchar_t* pszArticle, double dDepth,
                                             double dAngle = s_dRight, double dAlpha = 0.0, long lSide = 4,
                                             long lUseCase = 42, long lConnUseCase = 40)
    {
        auto pBar = std::make_unique<CTestBarBuilder>(lUseCase, 3000.0, pszArticle, lSystem);
        pBar->Piece()->SetCreator(&m_creator);
        pBar->Piece()->SetDepth(dDepth);
        pBar->Joint(lSide, 8, 1000.0, lConnUseCase, 0, 0, dAngle).Working(2, lWorkingType, lSide, 0);
        pBar->GetJoined(0)->SetArticleNo(L"322160");
        pBar->GetJoined(0)->SetDepth(50.0);
        pBar->GetJoint(0)->SetAlpha(dAlpha);
        return pBar;
    }

    template <class T>
    static N Run(T& facade, CTestBarBuilder& bar)
    {
        CTVector<CTarmexMacro> vct;
        facade.Go(vct, bar.Piece()->GetFirstWorking(), bar.Piece());
        return {facade.GetName1(), facade.GetName2(), facade.GetName3(),
                facade.GetName4(), facade.GetName5(), facade.GetName6()};
    }
};

TEST_F(BrowAndTopNotchTest, BrowNotchNeedsAMullionAndADepthAboveSixAndAHalf)
{
    const struct
    {
        long lSystem;
        double dDepth;
        double dAlpha;
        N names;
    } aCases[] = {
        {127, 60.0, 0.0, {L"BrowNotching", s_none, s_none, s_none, L"Rectangular", s_none}},
        {127, 6.5, 0.0, {s_none, s_none, s_none, s_none, L"Rectangular", s_none}},
        {50, 6.6, -0.01, {L"BrowNotching", s_none, s_none, s_none, L"Rectangular", L"Corner"}},
        {7, 60.0, 0.0, {s_none, s_none, s_none, s_none, L"Rectangular", s_none}},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, 216, L"322150", c.dDepth, s_dRight, c.dAlpha);
        CTarmexBrowNotchFacade brow(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        EXPECT_EQ(Run(brow, *pBar), c.names) << c.lSystem << " " << c.dDepth;
    }
}

TEST_F(BrowAndTopNotchTest, BrowNotchRulesSeeDepthAndAngleAtAnObliqueJoint)
{
    AddRows({FacadeRule(1, 127, 216, 8, 42, {L"BrowNotching", L"-1", L"-1", L"-1", L"Rectangular", L"-1"}, 100,
                        {L"ProfDe"}),
             FacadeRule(2, 127, 216, 8, 42, {L"BrowNotching", L"-1", L"-1", L"-1", L"VariableUp", L"-1"}, 100,
                        {L"ProfDe+HorzAngle"})});
    auto pBar = MakeBar(127, 216, L"322150", 60.0, s_dRight + 0.1);
    CTarmexBrowNotchFacade brow(pBar->Piece(), pBar->Piece()->GetFirstWorking());
    CTVector<CTarmexMacro> vct;
    brow.Go(vct, pBar->Piece()->GetFirstWorking(), pBar->Piece());
    ASSERT_EQ(vct.size(), 1u);
    EXPECT_EQ(vct[0].GetMasses().at(1), 65L); // 60 + 5.73 degrees
}

TEST_F(BrowAndTopNotchTest, Korsa50sBottomNotchByTheDepthsOfBarAndMullion)
{
    const struct
    {
        long lSystem;
        const wchar_t* pszArticle;
        double dDepth;
        CString strName1;
    } aCases[] = {
        {50, L"322170", 49.0, L"Korsa50sDrLevel2_5Notch"},
        {127, L"322170", 49.0, L"Korsa50sNotch"},
        {50, L"322170", 50.0, s_none},
        {50, L"322150", 56.0, L"Korsa50sNotch"},
        {50, L"322150", 56.5, s_none},
        {7, L"322150", 56.0, s_none},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, 214, c.pszArticle, c.dDepth);
        CTarmexKorsa50sNotchFacadeBottom notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        const N names = Run(notch, *pBar);
        EXPECT_EQ(names[0], c.strName1) << c.lSystem << " " << c.dDepth;
        EXPECT_EQ(names[4], CString(L"Rectangular"));
    }
}

// The brow notch and the Korsa50s bottom notch name a joined mullion of I-measure 8 mm (the master
// data's "iMeasure" of its article) in Name4, and only that one.
TEST_F(BrowAndTopNotchTest, AJoinedMullionOfIMeasureEightIsNamed)
{
    const struct
    {
        double dIMeasure;
        CString strName4;
    } aCases[] = {{8.0, L"ConnIMeasure8"}, {15.0, s_none}, {0.0, s_none}};
    for (const auto& c : aCases) {
        CPbzSystemData::SArticleValues values;
        values.dIMeasure = c.dIMeasure;
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"322160", values);
        auto pBar = MakeBar(127, 216, L"322150", 60.0);
        CTarmexBrowNotchFacade brow(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        EXPECT_EQ(Run(brow, *pBar)[3], c.strName4) << "brow notch, I-measure " << c.dIMeasure;
        auto pOther = MakeBar(127, 214, L"322150", 56.0);
        CTarmexKorsa50sNotchFacadeBottom bottom(pOther->Piece(), pOther->Piece()->GetFirstWorking());
        EXPECT_EQ(Run(bottom, *pOther)[3], c.strName4) << "Korsa50s bottom notch, I-measure " << c.dIMeasure;
    }
}

TEST_F(BrowAndTopNotchTest, TopNotchByUseCasesAndAlpha)
{
    const struct
    {
        long lSystem;
        long lUseCase;
        long lConnUseCase;
        double dAlpha;
        long lSide;
        double dM1, dM2;
        CString strName1;
    } aCases[] = {
        {51, 42, 40, 0.0, 4, 6.0, 12.0, L"NotchTop"},
        {51, 42, 41, 0.0, 4, 0.0, 0.0, s_none},
        {51, 42, 44, 0.2, 4, 6.0, 12.0, s_none},
        {51, 42, 44, 0.2, 1, 6.0, 12.0, L"NotchTop"},
        {51, 42, 44, -0.2, 1, 6.0, 12.0, s_none},
        {42, 399, 396, 0.0, 4, 20.5, 11.3, L"NotchTop"},
        {42, 42, 396, 0.0, 4, 0.0, 0.0, s_none},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, 253, L"322150", 60.0, s_dRight, c.dAlpha, c.lSide, c.lUseCase, c.lConnUseCase);
        // A bar cut square at both ends.
        for (int i = 1; i <= 4; ++i)
            pBar->Piece()->SetCutAngle(i, 90.0);
        CTarmexNotchFacadeTop top;
        const N names = Run(top, *pBar);
        EXPECT_EQ(names[0], c.strName1) << c.lSystem << " " << c.lConnUseCase << " " << c.lSide;
        EXPECT_DOUBLE_EQ(top.GetNotchM1(), c.dM1);
        EXPECT_DOUBLE_EQ(top.GetNotchM2(), c.dM2);
    }
}

// The top notch at an inclined joint on an end of the bar asks the bar's two cut angles at that end
// (start: 1 and 2, end: 3 and 4, an outside angle taken as its inside one), not the joint's angle: an end
// cut at 45 degrees meets the joined profile at a right angle, yet gets no top notch.
TEST_F(BrowAndTopNotchTest, TopNotchAtAnInclinedJointNeedsBothCutAnglesOfThatEndRight)
{
    const struct
    {
        long lSide;
        std::array<double, 4> adCutAngles;
        CString strName1;
    } aCases[] = {
        {1, {90.0, 90.0, 0.0, 0.0}, L"NotchTop"},
        {1, {45.0, 90.0, 90.0, 90.0}, s_none},
        {1, {90.0, 45.0, 90.0, 90.0}, s_none},
        {1, {270.0, 90.0, 0.0, 0.0}, L"NotchTop"},
        {1, {90.005, 89.995, 0.0, 0.0}, L"NotchTop"},
        {1, {90.02, 90.0, 0.0, 0.0}, s_none},
        {2, {0.0, 0.0, 90.0, 90.0}, L"NotchTop"},
        {2, {90.0, 90.0, 45.0, 90.0}, s_none},
        {2, {90.0, 90.0, 90.0, 45.0}, s_none},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(51, 253, L"322150", 60.0, s_dRight, 0.2, c.lSide, 42, 44);
        for (int i = 1; i <= 4; ++i)
            pBar->Piece()->SetCutAngle(i, c.adCutAngles[static_cast<size_t>(i - 1)]);
        CTarmexNotchFacadeTop top;
        const N names = Run(top, *pBar);
        EXPECT_EQ(names[0], c.strName1) << "side " << c.lSide << ", cut " << c.adCutAngles[0] << "/" << c.adCutAngles[1]
                                        << "/" << c.adCutAngles[2] << "/" << c.adCutAngles[3];
    }
}

} // namespace
