// The facade bottom notch: the notch dimension from the facade file decides whether a key is set, the
// system decides its names, and a joint on side 2 mirrors the macros.

#include "FacadeTestSupport.h"
#include "dbi/DirectSQL.h"
#include "job/PbzAluCreator.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestBarBuilder.h"
#include "workings/facade/TarmexNotchFacadeBottom.h"

#include <numbers>
#include <optional>

namespace {

constexpr double s_dRight = std::numbers::pi / 2.0;
using N = std::array<CString, 6>;

class NotchFacadeBottomTest : public CFacadeTest
{
protected:
    // The facade file's notch dimension of the joined transom (322160), in tenths of a millimetre.
    static void NotchTenths(long lTenths)
    {
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, "
                    L"TVTypeNr, TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) "
                    L"VALUES (?, 65, ?, 100, 600, 802517, 0, 125, 240, 0)",
                    CDbiParams{CString(L"322160"), lTenths});
    }

    // A 3000 mm bar of the system (use case 42, profile type 60, 150 deep) joined at 1000 mm on lSide by
    // a transom 322160 (use case 61, profile type 77, 120 deep, 50 wide), working 213 on the joint.
    std::unique_ptr<CTestBarBuilder> MakeBar(long lSystem, double dAngle = s_dRight, double dAlpha = 0.0,
                                             long lSide = 4, long lProfileType = 60)
    {
        auto pBar = std::make_unique<CTestBarBuilder>(42, 3000.0, L"322150", lSystem);
        pBar->Piece()->SetCreator(&m_creator);
        pBar->Piece()->SetProfileType(lProfileType);
        pBar->Piece()->SetDepth(150.0);
        pBar->Joint(lSide, 8, 1000.0, 61, 0, 0, dAngle).Working(2, 213, lSide, 0);
        pBar->GetJoined(0)->SetArticleNo(L"322160");
        pBar->GetJoined(0)->SetProfileType(77);
        pBar->GetJoined(0)->SetDepth(120.0);
        pBar->GetJoined(0)->SetWidth(50.0);
        pBar->GetJoint(0)->SetTCleatTypeNr(802517);
        pBar->GetJoint(0)->SetAlpha(dAlpha);
        return pBar;
    }

    static CTVector<CTarmexMacro> Run(CTarmexNotchFacadeBottom& notch, CTestBarBuilder& bar)
    {
        CTVector<CTarmexMacro> vctMacros;
        notch.Go(vctMacros, bar.Piece()->GetFirstWorking(), bar.Piece());
        return vctMacros;
    }
    static N Names(const CTarmexFacade& f)
    {
        return {f.GetName1(), f.GetName2(), f.GetName3(), f.GetName4(), f.GetName5(), f.GetName6()};
    }
};

TEST_F(NotchFacadeBottomTest, TheNotchDimensionAndTheSystemChooseTheKey)
{
    const struct
    {
        long lSystem;
        long lTenths;
        double dAngle;
        N names;
        long lUseCase = 42;
    } aCases[] = {
        // not above 0.1 mm: no key at all
        {42, 1, s_dRight, {L"-1", L"-1", L"-1", L"-1", L"-1", L"-1"}},
        // system 42, bar standing: the full key
        {42, 30, s_dRight, {L"NotchBottom", L"F", L"Rectangular", L"ConnF", L"-1", L"-1"}},
        // 0.00005 rad off the right angle still counts as rectangular
        {42, 30, s_dRight + 0.00005, {L"NotchBottom", L"F", L"Rectangular", L"ConnF", L"-1", L"-1"}},
        // system 42 without notch and standing: notched all the same
        {42, 0, s_dRight, {L"NotchBottom", L"F", L"Rectangular", L"ConnF", L"-1", L"-1"}},
        // a system without notch rules
        {7, 30, s_dRight, {L"-1", L"-1", L"-1", L"-1", L"-1", L"-1"}},
        // Korsa Plus without alpha, a plain transom: notched, the angle's direction in Name3
        {41, 30, s_dRight + 0.2, {L"NotchBottom", L"-1", L"VariableUp", L"-1", L"-1", L"-1"}},
        {41, 30, s_dRight - 0.2, {L"NotchBottom", L"-1", L"VariableDown", L"-1", L"-1", L"-1"}},
        // the systems with a plain key, standing bars
        {9, 30, s_dRight, {L"NotchBottom", L"-1", L"Rectangular", L"-1", L"-1", L"-1"}},
        {9, 30, s_dRight + 0.2, {L"NotchBottom", L"-1", L"-1", L"-1", L"-1", L"-1"}},
        {233, 30, s_dRight, {L"NotchBottom", L"-1", L"Rectangular", L"-1", L"-1", L"-1"}},
        {232, 30, s_dRight, {L"NotchBottom", L"-1", L"Rectangular", L"-1", L"-1", L"-1"}},
        {96, 30, s_dRight, {L"NotchBottom", L"-1", L"Rectangular", L"-1", L"-1", L"-1"}},
        // system 144 and Nerva 60 V notch the use case 42 only
        {144, 30, s_dRight, {L"NotchBottom", L"-1", L"Rectangular", L"-1", L"-1", L"-1"}},
        {144, 30, s_dRight, {L"-1", L"-1", L"Rectangular", L"-1", L"-1", L"-1"}, 40},
        {95, 30, s_dRight, {L"NotchBottom", L"-1", L"Rectangular", L"-1", L"-1", L"-1"}},
        {95, 30, s_dRight, {L"-1", L"-1", L"Rectangular", L"-1", L"-1", L"-1"}, 40},
        {95, 30, s_dRight + 0.2, {L"NotchBottom", L"-1", L"-1", L"-1", L"-1", L"-1"}},
    };
    SetSystems({{95, {L"Facade", L"Nerva60V"}}, {96, {L"Facade", L"Korsa_BF"}}});
    for (const auto& c : aCases) {
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        sql.Execute(L"DELETE FROM PbzFacadeFileVelmora");
        NotchTenths(c.lTenths);
        auto pBar = MakeBar(c.lSystem, c.dAngle);
        pBar->Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        CTarmexNotchFacadeBottom notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(notch, *pBar);
        EXPECT_EQ(Names(notch), c.names) << c.lSystem << " " << c.lTenths << " " << c.dAngle << " " << c.lUseCase;
    }
}

TEST_F(NotchFacadeBottomTest, KorsaPlusWithoutAlphaByProfileType)
{
    NotchTenths(30);
    const struct
    {
        long lProfileType;
        long lConnType;
        long lTCleat;
        N names;
    } aCases[] = {
        {531, 77, -1, {L"-1", L"-1", L"Rectangular", L"-1", L"-1", L"-1"}},
        {530, 77, -1, {L"NotchBottom", L"-1", L"Rectangular", L"-1", L"PrType530", L"-1"}},
        {6, 951, 110, {L"NotchBottom", L"TCleatType=110", L"Rectangular", L"-1", L"-1", L"-1"}},
        {6, 952, -1, {L"-1", L"-1", L"Rectangular", L"-1", L"-1", L"-1"}},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(41, s_dRight, 0.0, 4, c.lProfileType);
        pBar->GetJoined(0)->SetProfileType(c.lConnType);
        pBar->GetJoint(0)->SetTCleatType(c.lTCleat);
        CTarmexNotchFacadeBottom notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(notch, *pBar);
        EXPECT_EQ(Names(notch), c.names) << c.lProfileType;
    }
}

TEST_F(NotchFacadeBottomTest, TolvoOnSideThreeKeepsTheProfileTypesButNoName1)
{
    NotchTenths(30);
    auto pBar = MakeBar(60, s_dRight, 0.2, 3);
    CTarmexNotchFacadeBottom notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
    Run(notch, *pBar);
    EXPECT_EQ(Names(notch), (N{L"-1", L"PrType60", L"Rectangular", L"ConnPrType77", L"-1", L"-1"}));
}

// A Tolvo 50 bar at a convex joint on its end is notched only where its cut angles at that end are both
// right angles (the first may differ when the joined profile is of type 6); the joint's own angle does
// not stand in for them.
TEST_F(NotchFacadeBottomTest, TolvoAtAnEndNeedsItsCutAnglesThereRight)
{
    NotchTenths(30);
    const struct
    {
        long lSide;
        std::array<double, 4> adCutAngles;
        long lConnProfileType;
        const wchar_t* pszName1;
    } aCases[] = {
        {1, {90.0, 90.0, 0.0, 0.0}, 77, L"NotchBottom"},
        {1, {45.0, 90.0, 90.0, 90.0}, 77, L"-1"},
        {1, {45.0, 90.0, 90.0, 90.0}, 6, L"NotchBottom"},
        {1, {90.0, 45.0, 90.0, 90.0}, 6, L"-1"},
        {2, {0.0, 0.0, 90.0, 90.0}, 77, L"NotchBottom"},
        {2, {90.0, 90.0, 90.0, 135.0}, 77, L"-1"},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(60, s_dRight, 0.2, c.lSide);
        pBar->GetJoined(0)->SetProfileType(c.lConnProfileType);
        for (int i = 1; i <= 4; ++i)
            pBar->Piece()->SetCutAngle(i, c.adCutAngles[static_cast<size_t>(i - 1)]);
        CTarmexNotchFacadeBottom notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(notch, *pBar);
        EXPECT_EQ(notch.GetName1(), CString(c.pszName1)) << "side " << c.lSide << ", cut " << c.adCutAngles[0] << "/"
                                                          << c.adCutAngles[1] << "/" << c.adCutAngles[2] << "/"
                                                          << c.adCutAngles[3] << ", joined type " << c.lConnProfileType;
    }
}

TEST_F(NotchFacadeBottomTest, RowsYieldMacrosWithTheVariablesAndSideTwoMirrors)
{
    NotchTenths(30);
    AddRows({FacadeRule(1, 42, 213, 8, 42, {L"NotchBottom", L"F", L"Rectangular", L"ConnF", L"-1", L"-1"}, 712,
                        {L"NotchMass*10+ProfDe+DepthConnProfile"})});
    const struct
    {
        long lSide;
        const wchar_t* pszReference;
    } aCases[] = {{4, L"AOL"}, {2, L"EOR"}};
    for (const auto& c : aCases) {
        auto pBar = MakeBar(42, s_dRight, 0.0, c.lSide);
        CTarmexNotchFacadeBottom notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        CTVector<CTarmexMacro> vct = Run(notch, *pBar);
        ASSERT_EQ(vct.size(), 1u) << c.lSide;
        EXPECT_EQ(vct[0].GetMasses().at(1), 300L);
        EXPECT_EQ(vct[0].GetReferencePoint(), CString(c.pszReference)) << c.lSide;
    }
}

TEST_F(NotchFacadeBottomTest, AFireRatedSystemWithoutItsTCleatWarnsAtEveryJoint)
{
    CPamSystemVector vctSystems = CPamArticleAdmin::GetObjectW()->GetSystemVector();
    CPamSystem system(90, L"System", 1);
    CTVector<CString> vctFamilies;
    vctFamilies.Add(L"Facade");
    vctFamilies.Add(L"Bf");
    system.SetFamilies(vctFamilies);
    vctSystems.Add(system);
    CPamArticleAdmin::GetObjectW()->SetSystemVector(vctSystems);
    NotchTenths(30);
    for (int i = 0; i < 2; ++i) {
        auto pBar = MakeBar(90);
        pBar->GetJoint(0)->SetTCleatType(112);
        CTarmexNotchFacadeBottom notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(notch, *pBar);
        EXPECT_EQ(notch.GetName1(), CString(L"-1"));
    }
    EXPECT_EQ(m_ui->GetMessages().size(), 2u);

    auto pBar = MakeBar(90);
    pBar->GetJoint(0)->SetTCleatType(111);
    pBar->GetJoint(0)->SetGasketDepth(2.0);
    CTarmexNotchFacadeBottom notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
    Run(notch, *pBar);
    EXPECT_EQ(Names(notch), (N{L"NotchBottom", L"TCleatGasket", L"Rectangular", L"-1", L"-1", L"-1"}));
    EXPECT_EQ(m_ui->GetMessages().size(), 2u);
}

// Whether the bar lies flat is its overall depth against the machine's standing depth (here 120 mm),
// not its profile depth. Machine type 30342 notches no flat bar of system 42: Name1 tells which way it
// went.
TEST_F(NotchFacadeBottomTest, TheOverallDepthDecidesWhetherTheBarLiesFlat)
{
    NotchTenths(30);
    CDirectSQL sql;
    sql.Connect(L"pbzuser1");
    sql.Execute(L"INSERT INTO PbzSettings (TextNrPbz, UserID, CurrentPbz, MaxDepthStanding, PbzType) "
                L"VALUES (30342, -1, -1, 120, 'PBZ')");
    CPbzAluCreator creator;
    creator.Init();
    const struct
    {
        double dDepth;
        std::optional<double> optOverallDepth;
        const wchar_t* pszName1;
    } aCases[] = {
        {100.0, std::nullopt, L"NotchBottom"}, // no overall depth given: the depth, standing
        {150.0, std::nullopt, L"-1"},          // the depth, flat
        {150.0, 110.0, L"NotchBottom"},        // a shallower overall depth stands
        {100.0, 130.0, L"-1"},                 // a deeper one lies flat
        {100.0, 120.0, L"NotchBottom"},        // as deep as the machine stands bars still stands
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(42);
        pBar->Piece()->SetCreator(&creator);
        pBar->Piece()->SetDepth(c.dDepth);
        if (c.optOverallDepth)
            pBar->Piece()->SetOverallDepth(*c.optOverallDepth);
        CTarmexNotchFacadeBottom notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(notch, *pBar);
        EXPECT_EQ(Names(notch), (N{c.pszName1, L"F", L"Rectangular", L"ConnF", L"-1", L"-1"}))
            << c.dDepth << " " << c.optOverallDepth.value_or(-1.0);
    }
}

} // namespace
