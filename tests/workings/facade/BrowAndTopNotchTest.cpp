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

#include <memory>
#include <numbers>

namespace {

// Joint angles are given in radians, whereas the bar's cut angles further down are in degrees.
constexpr double s_dRight = std::numbers::pi / 2.0;
using N = std::array<CString, 6>;
// The value a name slot holds when its condition does not apply.
const CString s_none = L"-1";

// Sets up bars with one joined profile and reads back the six names a facade class derives from
// them. The article families decide what a profile counts as: 322160, the usual joined profile, is
// a mullion in two families, 322170 belongs to drainage level 2, and 322150, the usual bar, is in
// none of those set here. Tests add further families where they need them.
class BrowAndTopNotchTest : public CFacadeTest
{
protected:
    BrowAndTopNotchTest()
    {
        Family(L"Korsa50sMullion", L"322160");
        Family(L"Korsa50sOpticalSmallMullion", L"322160");
        Family(L"DrainageL2", L"322170");
    }
    // The system data belongs to the hub and outlives the test, so the families and article values
    // set here would otherwise carry over into the next one.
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
        // The joint has to be added before GetJoined(0) and GetJoint(0) are used, since it brings
        // the joined profile with it. Tests that need another joined article or profile type
        // overwrite it after this method returns.
        pBar->Joint(lSide, 8, 1000.0, lConnUseCase, 0, 0, dAngle).Working(2, lWorkingType, lSide, 0);
        pBar->GetJoined(0)->SetArticleNo(L"322160");
        pBar->GetJoined(0)->SetDepth(50.0);
        pBar->GetJoint(0)->SetAlpha(dAlpha);
        return pBar;
    }

    // Go works out the names during its run and leaves them in the facade, so they are read from
    // the same object afterwards. The macros it makes are dropped. The array counts from 0:
    // names[0] is Name1 and names[4] is Name5.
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
    // 322180: a Korsa50s middle transom; 322190: a Korsa50s middle transom of drainage level 2.
    Family(L"Korsa50sMiddleTransom", L"322180");
    // Article 322190 is put into two families, so it is a middle transom and of drainage level 2
    // at once, while 322180 is only the former.
    Family(L"Korsa50sMiddleTransom", L"322190");
    Family(L"DrainageL2", L"322190");
    // The depth limit is exclusive: 6.5 gives no notch, 6.6 does. Name5 follows the joint's angle
    // even where Name1 stays "-1", as the cases in system 7 show, and the negative alpha of -0.01
    // adds "Corner" in Name6.
    const struct
    {
        long lSystem;
        double dDepth;
        double dAlpha;
        N names;
        // The defaults describe a plain bar joined by a mullion at a right angle, so a case spells
        // out only the values up to the one it varies.
        const wchar_t* pszArticle = L"322150";
        const wchar_t* pszConnArticle = L"322160";
        long lConnProfileType = 0;
        double dAngle = s_dRight;
    } aCases[] = {
        {127, 60.0, 0.0, {L"BrowNotching", s_none, s_none, s_none, L"Rectangular", s_none}},
        {127, 6.5, 0.0, {s_none, s_none, s_none, s_none, L"Rectangular", s_none}},
        {50, 6.6, -0.01, {L"BrowNotching", s_none, s_none, s_none, L"Rectangular", L"Corner"}},
        {7, 60.0, 0.0, {s_none, s_none, s_none, s_none, L"Rectangular", s_none}},
        // A drainage-level-2 bar, a joined split mullion (profile type 126 or 127), the angle's side.
        {127, 60.0, 0.0, {L"BrowNotching", L"DrainageL2", s_none, s_none, L"Rectangular", s_none}, L"322170"},
        {50, 60.0, 0.0, {L"BrowNotching", s_none, L"ConnSplitMullion", s_none, L"Rectangular", s_none}, L"322150", L"322160", 126},
        {127, 60.0, 0.0, {L"BrowNotching", s_none, L"ConnSplitMullion", s_none, L"Rectangular", s_none}, L"322150", L"322160", 127},
        {127, 60.0, 0.0, {L"BrowNotching", s_none, s_none, s_none, L"Rectangular", s_none}, L"322150", L"322160", 128},
        {127, 60.0, 0.0, {L"BrowNotching", s_none, s_none, s_none, L"VariableUp", s_none}, L"322150", L"322160", 0, s_dRight + 0.1},
        {127, 60.0, 0.0, {L"BrowNotching", s_none, s_none, s_none, L"VariableDown", s_none}, L"322150", L"322160", 0, s_dRight - 0.1},
        {7, 60.0, 0.0, {s_none, s_none, s_none, s_none, L"VariableDown", s_none}, L"322150", L"322160", 0, s_dRight - 0.1},
        // A Korsa 50 Plus S middle transom joined by a middle transom of drainage level 2, and its near misses.
        {50, 60.0, 0.0, {L"BrowNotching", L"Korsa50sMiddleTr", L"ConnKorsa50sMiddleTrL2", s_none, L"Rectangular", s_none}, L"322180", L"322190"},
        {127, 60.0, 0.0, {s_none, s_none, s_none, s_none, L"Rectangular", s_none}, L"322180", L"322190"},
        {50, 60.0, 0.0, {s_none, s_none, s_none, s_none, L"Rectangular", s_none}, L"322190", L"322190"},
        {50, 60.0, 0.0, {s_none, s_none, s_none, s_none, L"Rectangular", s_none}, L"322180", L"322180"},
        {50, 60.0, 0.0, {s_none, s_none, s_none, s_none, L"Rectangular", s_none}, L"322150", L"322190"},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, 216, c.pszArticle, c.dDepth, c.dAngle, c.dAlpha);
        // The joined profile gets its article and type before the facade is constructed, because
        // the constructor already receives the piece.
        pBar->GetJoined(0)->SetArticleNo(c.pszConnArticle);
        pBar->GetJoined(0)->SetProfileType(c.lConnProfileType);
        CTarmexBrowNotchFacade brow(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        // All six names are compared, so a condition that lands in the wrong slot fails the case
        // even if Name1 is right.
        EXPECT_EQ(Run(brow, *pBar), c.names) << c.lSystem << " " << c.dDepth << " " << CString(c.pszArticle).ToUtf8()
                                             << " at " << CString(c.pszConnArticle).ToUtf8() << " type "
                                             << c.lConnProfileType << " angle " << c.dAngle;
    }
}

// On a joint on side 2 the brow notch exchanges A and E; the bottom and top notches R/L and A/E at a right
// angle, only A/E at an oblique one. Other sides keep the macros.
TEST_F(BrowAndTopNotchTest, NotchesOnSideTwoAreMirrored)
{
    // Each case starts from "AOL". Exchanging A and E alone gives "EOL"; exchanging R and L as
    // well gives "EOR". The O in the middle never changes.
    const struct
    {
        long lWorkType;
        long lSide;
        double dAngle;
        const char* pszExpected;
    } aCases[] = {
        {216, 2, s_dRight, "EOL"},       {216, 2, s_dRight + 0.1, "EOL"}, {216, 4, s_dRight, "AOL"},
        {214, 2, s_dRight, "EOR"},       {214, 2, s_dRight + 0.1, "EOL"}, {214, 4, s_dRight, "AOL"},
        {253, 2, s_dRight, "EOR"},       {253, 2, s_dRight - 0.1, "EOL"}, {253, 1, s_dRight, "AOL"},
    };
    for (const auto& c : aCases) {
        // In system 7 none of the three notches gets a Name1, so the mirroring shown here does not
        // depend on a matching rule key.
        auto pBar = MakeBar(7, c.lWorkType, L"322150", 60.0, c.dAngle, 0.0, c.lSide);
        CPbzWorking* pWorking = pBar->Piece()->GetFirstWorking();
        std::unique_ptr<CTarmexFacade> pFacade;
        if (c.lWorkType == 216)
            pFacade = std::make_unique<CTarmexBrowNotchFacade>(pBar->Piece(), pWorking);
        else if (c.lWorkType == 214)
            pFacade = std::make_unique<CTarmexKorsa50sNotchFacadeBottom>(pBar->Piece(), pWorking);
        else
            pFacade = std::make_unique<CTarmexNotchFacadeTop>();
        CTVector<CTarmexMacro> vctNone;
        // Go has to run before ChangeReferencePoint, which receives only the macros. The top notch
        // is constructed without a piece, so Go is where it gets to know the joint's side and
        // angle. The macros of this run are not looked at.
        pFacade->Go(vctNone, pWorking, pBar->Piece());
        CTarmexMacro macro;
        macro.SetTableNr(1);
        macro.SetMakroNr(100);
        macro.SetReferencePoint(L"AOL");
        // A macro made by hand stands in for a rule's result, so the test needs no rows in the
        // tables.
        CTVector<CTarmexMacro> vctMacros{macro};
        pFacade->ChangeReferencePoint(vctMacros);
        EXPECT_EQ(vctMacros[0].GetReferencePoint().ToUtf8(), c.pszExpected)
            << "type " << c.lWorkType << ", side " << c.lSide << ", angle " << c.dAngle;
    }
}

TEST_F(BrowAndTopNotchTest, BrowNotchRulesSeeDepthAndAngleAtAnObliqueJoint)
{
    // The two rows differ in Name5 and in their formula. The angle lies 0.1 above a right angle,
    // so only the "VariableUp" row may match; the "Rectangular" row would give 60 instead of 65.
    AddRows({FacadeRule(1, 127, 216, 8, 42, {L"BrowNotching", L"-1", L"-1", L"-1", L"Rectangular", L"-1"}, 100,
                        {L"ProfDe"}),
             FacadeRule(2, 127, 216, 8, 42, {L"BrowNotching", L"-1", L"-1", L"-1", L"VariableUp", L"-1"}, 100,
                        {L"ProfDe+HorzAngle"})});
    auto pBar = MakeBar(127, 216, L"322150", 60.0, s_dRight + 0.1);
    CTarmexBrowNotchFacade brow(pBar->Piece(), pBar->Piece()->GetFirstWorking());
    CTVector<CTarmexMacro> vct;
    brow.Go(vct, pBar->Piece()->GetFirstWorking(), pBar->Piece());
    ASSERT_EQ(vct.size(), 1u);
    // HorzAngle is the deviation from the right angle in degrees: 0.1 radians are 5.73 degrees, 60
    // + 5.73 = 65.73, and the measure keeps the whole number 65, cut off and not rounded.
    EXPECT_EQ(vct[0].GetMasses().at(1), 65L); // 60 + 5.73 degrees
}

TEST_F(BrowAndTopNotchTest, Korsa50sBottomNotchByTheDepthsOfBarAndMullion)
{
    // The joined mullion is 50 mm deep in every case. A drainage-level-2 bar (322170) gets the
    // notch at 49 but no longer at 50, while the plain bar still gets it at 56 and loses it at
    // 56.5. For the level-2 bar the system decides the name: system 50 has one of its own, system
    // 127 uses the general one.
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
        // Name5 is filled in every case, also where the depth or the system rules the notch out.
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
        // The values go to 322160, the article MakeBar gives the joined profile, and must be set
        // before the facades run. Each pass replaces those of the pass before.
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"322160", values);
        auto pBar = MakeBar(127, 216, L"322150", 60.0);
        CTarmexBrowNotchFacade brow(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        EXPECT_EQ(Run(brow, *pBar)[3], c.strName4) << "brow notch, I-measure " << c.dIMeasure;
        // The bottom notch needs a shallower bar than the brow notch: at 56 it still applies,
        // whereas the 60 used above would lie past its depth limit.
        auto pOther = MakeBar(127, 214, L"322150", 56.0);
        CTarmexKorsa50sNotchFacadeBottom bottom(pOther->Piece(), pOther->Piece()->GetFirstWorking());
        EXPECT_EQ(Run(bottom, *pOther)[3], c.strName4) << "Korsa50s bottom notch, I-measure " << c.dIMeasure;
    }
}

TEST_F(BrowAndTopNotchTest, TopNotchByUseCasesAndAlpha)
{
    // The measures depend on the system and the pair of use cases alone: 6 and 12 in system 51,
    // 20.5 and 11.3 in system 42, and 0 for a pair that does not fit. Name1 asks for more. With
    // use case 44 joined at alpha 0.2, side 4 gets no name but keeps 6 and 12, while side 1 gets
    // "NotchTop"; alpha -0.2 on side 1 gets none.
    const struct
    {
        long lSystem;
        long lUseCase;
        long lConnUseCase;
        double dAlpha;
        long lSide;
        double dM1, dM2;
        CString strName1;
        const wchar_t* pszArticle = L"322150";
        const wchar_t* pszConnArticle = L"322160";
    } aCases[] = {
        {51, 42, 40, 0.0, 4, 6.0, 12.0, L"NotchTop"},
        {51, 42, 41, 0.0, 4, 0.0, 0.0, s_none},
        {51, 42, 44, 0.2, 4, 6.0, 12.0, s_none},
        {51, 42, 44, 0.2, 1, 6.0, 12.0, L"NotchTop"},
        {51, 42, 44, -0.2, 1, 6.0, 12.0, s_none},
        {42, 399, 396, 0.0, 4, 20.5, 11.3, L"NotchTop"},
        {42, 42, 396, 0.0, 4, 0.0, 0.0, s_none},
        {42, 397, 400, 0.0, 4, 20.5, 11.3, L"NotchTop"},
        {42, 399, 397, 0.0, 4, 20.5, 11.3, L"NotchTop"},
        {42, 397, 399, 0.0, 4, 20.5, 11.3, L"NotchTop"},
        {42, 399, 398, 0.0, 4, 0.0, 0.0, s_none},
        {51, 40, 40, 0.0, 4, 0.0, 0.0, s_none},
        {51, 399, 396, 0.0, 4, 0.0, 0.0, s_none}, // the use cases of system 42 in another system
        {7, 42, 40, 0.0, 4, 0.0, 0.0, s_none},
        // A UF/SG member, the bar (322190) or the joined profile (322180), has no top notch in system 42.
        {42, 399, 396, 0.0, 4, 20.5, 11.3, s_none, L"322190"},
        {42, 399, 396, 0.0, 4, 20.5, 11.3, s_none, L"322150", L"322180"},
    };
    // In this test both articles belong to UF_SG only, so the last two cases differ from the
    // accepted 399 and 396 pair in nothing but that membership, once on the bar and once on the
    // joined profile.
    Family(L"UF_SG", L"322180");
    Family(L"UF_SG", L"322190");
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, 253, c.pszArticle, 60.0, s_dRight, c.dAlpha, c.lSide, c.lUseCase, c.lConnUseCase);
        pBar->GetJoined(0)->SetArticleNo(c.pszConnArticle);
        // A bar cut square at both ends.
        for (int i = 1; i <= 4; ++i)
            pBar->Piece()->SetCutAngle(i, 90.0);
        CTarmexNotchFacadeTop top;
        const N names = Run(top, *pBar);
        EXPECT_EQ(names[0], c.strName1) << c.lSystem << " " << c.lUseCase << " at " << c.lConnUseCase << " side " << c.lSide
                                        << " " << CString(c.pszArticle).ToUtf8() << " at " << CString(c.pszConnArticle).ToUtf8();
        // The top notch puts the angle's name into Name3, where the brow and bottom notches use
        // Name5. It is checked only for cases that get the notch.
        if (names[0] != s_none) {
            EXPECT_EQ(names[2], CString(L"Rectangular"));
        }
        // The measures are compared for the refused cases too, since some of them keep their
        // values without a name.
        EXPECT_DOUBLE_EQ(top.GetNotchM1(), c.dM1);
        EXPECT_DOUBLE_EQ(top.GetNotchM2(), c.dM2);
    }
}

// The top notch at an inclined joint on an end of the bar asks the bar's two cut angles at that end
// (start: 1 and 2, end: 3 and 4, an outside angle taken as its inside one), not the joint's angle: an end
// cut at 45 degrees meets the joined profile at a right angle, yet gets no top notch.
TEST_F(BrowAndTopNotchTest, TopNotchAtAnInclinedJointNeedsBothCutAnglesOfThatEndRight)
{
    // Only the two angles of the joint's own end count, so the other end holds 0 or 90 without
    // effect. An outside angle of 270 is taken as 360 - 270 = 90. Small deviations are tolerated:
    // 90.005 and 89.995 pass, 90.02 does not.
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
        // System 51, use cases 42 and 44 and alpha 0.2 are the combination that got the notch on
        // side 1 in the test before, and the joint's angle stays right. The cut angles are thus
        // the only thing that can refuse it here.
        auto pBar = MakeBar(51, 253, L"322150", 60.0, s_dRight, 0.2, c.lSide, 42, 44);
        // Cut angles are numbered from 1 and the array from 0, so entry 0 becomes cut angle 1.
        for (int i = 1; i <= 4; ++i)
            pBar->Piece()->SetCutAngle(i, c.adCutAngles[static_cast<size_t>(i - 1)]);
        CTarmexNotchFacadeTop top;
        const N names = Run(top, *pBar);
        EXPECT_EQ(names[0], c.strName1) << "side " << c.lSide << ", cut " << c.adCutAngles[0] << "/" << c.adCutAngles[1]
                                        << "/" << c.adCutAngles[2] << "/" << c.adCutAngles[3];
    }
}

} // namespace
