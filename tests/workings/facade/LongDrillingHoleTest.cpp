// The long drilling hole: the hole measure from the facade file, the gasket and the joint's angles, and
// the key by facade system.

#include "FacadeTestSupport.h"
#include "dbi/DirectSQL.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "support/TestBarBuilder.h"
#include "workings/facade/TarmexLongDrillingHoleFacade.h"

#include <numbers>

namespace {

constexpr double s_dRight = std::numbers::pi / 2.0;
constexpr double s_dDeg = std::numbers::pi / 180.0;
const CString s_none = L"-1";

class LongDrillingHoleTest : public CFacadeTest
{
protected:
    LongDrillingHoleTest()
    {
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, "
                    L"TVTypeNr, TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) "
                    L"VALUES (?, 65, 30, 100, 600, 802517, 0, 125, 240, 0)",
                    CDbiParams{CString(L"322160")});
    }

    // A 3000 mm bar (system, article, profile type 60, 150 deep) joined on side 4 by 322160 (type 77).
    std::unique_ptr<CTestBarBuilder> MakeBar(long lSystem, double dAngle = s_dRight, double dAlpha = 0.0,
                                             const wchar_t* pszArticle = L"322150", long lProfileType = 60)
    {
        auto pBar = std::make_unique<CTestBarBuilder>(42, 3000.0, pszArticle, lSystem);
        pBar->Piece()->SetCreator(&m_creator);
        pBar->Piece()->SetProfileType(lProfileType);
        pBar->Piece()->SetDepth(150.0);
        pBar->Joint(4, 8, 1000.0, 61, 0, 0, dAngle).Working(2, 218, 4, 0);
        pBar->GetJoined(0)->SetArticleNo(L"322160");
        pBar->GetJoined(0)->SetProfileType(77);
        pBar->GetJoint(0)->SetTCleatTypeNr(802517);
        pBar->GetJoint(0)->SetAlpha(dAlpha);
        return pBar;
    }
    static CTVector<CTarmexMacro> Run(CTarmexLongDrillingHoleFacade& hole, CTestBarBuilder& bar)
    {
        CTVector<CTarmexMacro> vct;
        hole.Go(vct, bar.Piece()->GetFirstWorking(), bar.Piece());
        return vct;
    }
};

TEST_F(LongDrillingHoleTest, HoleMeasureByFacadeFileGasketAndAlpha)
{
    const struct
    {
        long lSystem;
        double dAlphaDeg;
        double dGasket;
        double dHole;
    } aCases[] = {
        {9, 0.0, 0.0, 6.5},    // the facade file's hole dimension
        {41, 0.0, 0.0, 10.5},  // Korsa Plus default
        {41, 0.0, 3.0, 8.5},   // 2 mm less with a gasket and no mullion
        {7, -12.0, 0.0, 0.0},  // steeper than 10 degrees downwards
        {7, 0.0, 0.0, 10.0},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, s_dRight, c.dAlphaDeg * s_dDeg);
        pBar->GetJoint(0)->SetGasketDepth(c.dGasket);
        CTarmexLongDrillingHoleFacade hole(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(hole, *pBar);
        EXPECT_NEAR(hole.GetHoleMeasure(), c.dHole, 1e-9) << c.lSystem << " " << c.dAlphaDeg;
    }
    auto pBar = MakeBar(7, s_dRight, -5.0 * s_dDeg);
    pBar->Piece()->SetDepth(50.0);
    CTarmexLongDrillingHoleFacade hole(pBar->Piece(), pBar->Piece()->GetFirstWorking());
    Run(hole, *pBar);
    EXPECT_NEAR(hole.GetHoleMeasure(), 11.368, 0.001);
}

TEST_F(LongDrillingHoleTest, KeysBySystem)
{
    const struct
    {
        long lSystem;
        double dAngle;
        const wchar_t* pszArticle;
        long lProfileType;
        std::array<CString, 6> names;
    } aCases[] = {
        {51, s_dRight + 10.0 * s_dDeg, L"322150", 60,
         {L"PrType60", s_none, L"TCleatType-1", L"VariableUp", s_none, s_none}},
        {9, s_dRight, L"322150", 60, {L"LongDrillingHole", s_none, s_none, L"Rectangular", s_none, s_none}},
        {232, s_dRight, L"0322150", 60, {L"V8PrType60", s_none, L"TCleatType-1", L"Rectangular", s_none, s_none}},
        {127, s_dRight, L"322150", 449, {L"", s_none, s_none, s_none, s_none, s_none}},
        {7, s_dRight, L"322150", 60, {s_none, s_none, s_none, s_none, s_none, s_none}},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, c.dAngle, 0.0, c.pszArticle, c.lProfileType);
        CTarmexLongDrillingHoleFacade hole(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(hole, *pBar);
        const std::array<CString, 6> names = {hole.GetName1(), hole.GetName2(), hole.GetName3(),
                                              hole.GetName4(), hole.GetName5(), hole.GetName6()};
        EXPECT_EQ(names, c.names) << c.lSystem;
    }
}

// At a convex joint on an end of a system-51 bar the hole and the name "Convex90" follow the bar's cut
// angles at that end: the first one keeps the hole, both make "Convex90".
TEST_F(LongDrillingHoleTest, AtAConvexJointOnAnEndTheCutAnglesThereDecide)
{
    const struct
    {
        long lSide;
        std::array<double, 4> adCutAngles;
        double dHole;
        CString strName5;
    } aCases[] = {
        {1, {90.0, 90.0, 0.0, 0.0}, 6.5, L"Convex90"},
        {1, {90.0, 45.0, 0.0, 0.0}, 6.5, s_none},
        {1, {45.0, 90.0, 90.0, 90.0}, 0.0, s_none},
        {2, {45.0, 45.0, 90.0, 90.0}, 6.5, L"Convex90"},
        {2, {90.0, 90.0, 60.0, 90.0}, 0.0, s_none},
    };
    for (const auto& c : aCases) {
        CTestBarBuilder bar(42, 3000.0, L"322150", 51);
        bar.Piece()->SetCreator(&m_creator);
        bar.Piece()->SetProfileType(60);
        bar.Piece()->SetDepth(150.0);
        bar.Joint(c.lSide, 8, c.lSide == 1 ? 0.0 : 3000.0, 61).Working(2, 218, c.lSide, 0);
        bar.GetJoined(0)->SetArticleNo(L"322160");
        bar.GetJoined(0)->SetProfileType(77);
        bar.GetJoint(0)->SetTCleatTypeNr(802517);
        bar.GetJoint(0)->SetAlpha(5.0 * s_dDeg);
        for (int i = 1; i <= 4; ++i)
            bar.Piece()->SetCutAngle(i, c.adCutAngles[static_cast<size_t>(i - 1)]);
        CTarmexLongDrillingHoleFacade hole(bar.Piece(), bar.Piece()->GetFirstWorking());
        Run(hole, bar);
        EXPECT_NEAR(hole.GetHoleMeasure(), c.dHole, 1e-9) << "side " << c.lSide << ", cut " << c.adCutAngles[0] << "/"
                                                          << c.adCutAngles[1] << "/" << c.adCutAngles[2] << "/" << c.adCutAngles[3];
        EXPECT_EQ(hole.GetName5(), c.strName5) << "side " << c.lSide << ", cut " << c.adCutAngles[0] << "/" << c.adCutAngles[1]
                                               << "/" << c.adCutAngles[2] << "/" << c.adCutAngles[3];
    }
}

TEST_F(LongDrillingHoleTest, RulesSeeTheAngleAndMacrosTwoAndFifteenNeedAFirstMeasure)
{
    AddRows({FacadeRule(1, 51, 218, 8, 42, {L"PrType60", L"-1", L"TCleatType-1", L"VariableUp", L"-1", L"-1"}, 100,
                        {L"HorzAngle*1000+0.5"})});
    auto pBar = MakeBar(51, s_dRight + 10.0 * s_dDeg);
    CTarmexLongDrillingHoleFacade hole(pBar->Piece(), pBar->Piece()->GetFirstWorking());
    CTVector<CTarmexMacro> vct = Run(hole, *pBar);
    ASSERT_EQ(vct.size(), 1u);
    EXPECT_EQ(vct[0].GetMasses().at(1), 10000L);

    const struct
    {
        long lMakroNr;
        long lM1;
        bool bKept;
    } aCases[] = {{15, 0, false}, {2, 0, false}, {15, 4, true}, {3, 0, true}};
    for (const auto& c : aCases) {
        CTarmexMacro macro;
        macro.SetMakroNr(c.lMakroNr);
        EXPECT_EQ(hole.AreMacroMassesOK(macro, L"", {{1, c.lM1}}), c.bKept) << c.lMakroNr;
    }
    CTarmexMacro macro;
    macro.SetMakroNr(15);
    EXPECT_FALSE(hole.AreMacroMassesOK(macro, L"", {}));
}

} // namespace
