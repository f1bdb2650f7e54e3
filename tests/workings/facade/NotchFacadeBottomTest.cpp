// The facade bottom notch: the notch dimension from the facade file decides whether a key is set, the
// system decides its names, and a joint on side 2 mirrors the macros.

#include "FacadeTestSupport.h"
#include "dbi/DirectSQL.h"
#include "job/PbzAluCreator.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestBarBuilder.h"
#include "workings/facade/TarmexNotchFacadeBottom.h"

#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr double s_dRight = std::numbers::pi / 2.0;
using N = std::array<CString, 6>;

// A bar of the key tables below: the fixture's bar of system 42, use case 42 and profile type 60, joined
// at a right angle by the transom 322160 (use case 61, profile type 77, 120 deep) whose facade-file notch
// is 3 mm. Its job's machine stands bars up to 120 mm deep: a flat bar is 150 deep, a standing one 100.
struct SNotchBar
{
    long lSystem = 42;
    long lTenths = 30; // the facade file's notch dimension
    double dAngleDeg = 90.0;
    double dAlphaDeg = 0.0;
    long lUseCase = 42;
    long lConnUseCase = 61;
    long lProfileType = 60;
    long lConnType = 77;
    long lTCleatType = -1; // -1: the joint records none
    double dGasket = 0.0;
    const wchar_t* pszArticle = L"322150";
    std::vector<const wchar_t*> vctBarFamilies{};
    std::vector<const wchar_t*> vctConnFamilies{};
    bool bFlat = false;
    long lMachineType = 30342; // the current machine type, which the job's creator takes too
    double dConnDepth = 120.0;
};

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
        double dAlpha = 0.2;
    } aCases[] = {
        {1, {90.0, 90.0, 0.0, 0.0}, 77, L"NotchBottom"},
        // only at a rising joint
        {1, {90.0, 90.0, 0.0, 0.0}, 77, L"-1", -0.2},
        {1, {90.0, 90.0, 0.0, 0.0}, 6, L"-1", 0.0},
        {1, {45.0, 90.0, 90.0, 90.0}, 77, L"-1"},
        {1, {45.0, 90.0, 90.0, 90.0}, 6, L"NotchBottom"},
        {1, {90.0, 45.0, 90.0, 90.0}, 6, L"-1"},
        {2, {0.0, 0.0, 90.0, 90.0}, 77, L"NotchBottom"},
        {2, {90.0, 90.0, 90.0, 135.0}, 77, L"-1"},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(60, s_dRight, c.dAlpha, c.lSide);
        pBar->GetJoined(0)->SetProfileType(c.lConnProfileType);
        for (int i = 1; i <= 4; ++i)
            pBar->Piece()->SetCutAngle(i, c.adCutAngles[static_cast<size_t>(i - 1)]);
        CTarmexNotchFacadeBottom notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(notch, *pBar);
        EXPECT_EQ(notch.GetName1(), CString(c.pszName1)) << "side " << c.lSide << ", cut " << c.adCutAngles[0] << "/"
                                                          << c.adCutAngles[1] << "/" << c.adCutAngles[2] << "/"
                                                          << c.adCutAngles[3] << ", joined type " << c.lConnProfileType
                                                          << ", alpha " << c.dAlpha;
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

// "TCleatGasket" is the joint's gasket depth; system 9 takes 5 mm for any gasket.
TEST_F(NotchFacadeBottomTest, TheGasketVariableBySystem)
{
    NotchTenths(30);
    const struct
    {
        long lSystem;
        double dGasket;
        double dVariable;
    } aCases[] = {{9, 2.0, 5.0}, {9, 0.0, 0.0}, {42, 2.0, 2.0}, {41, 3.5, 3.5}};
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem);
        pBar->GetJoint(0)->SetGasketDepth(c.dGasket);
        CTarmexNotchFacadeBottom notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(notch, *pBar);
        CEavCalcFormula formula;
        static_cast<CTarmexFacade&>(notch).SetFormulaMeasure(formula);
        EXPECT_DOUBLE_EQ(formula.CalculateDoubleResult(L"TCleatGasket"), c.dVariable) << c.lSystem << " " << c.dGasket;
    }
}

// "HorzAngle" is the joint's deviation from a right angle in degrees, offered only at a joint that is
// not rectangular; a row of a rectangular joint that reads it is a formula error.
TEST_F(NotchFacadeBottomTest, TheHorizontalAngleOnlyAtAJointThatIsNotRectangular)
{
    NotchTenths(30);
    // System 42 names a joint that is not rectangular by no third name.
    AddRows({FacadeRule(1, 42, 213, 8, 42, {L"NotchBottom", L"F", L"-1", L"ConnF", L"-1", L"-1"}, 712, {L"HorzAngle*100+0.5"})});
    const struct
    {
        const char* pszName;
        double dAngle;
        std::optional<long> lMeasure; // the row's measure 1; none: no such variable
    } aCases[] = {
        {"a right angle", s_dRight, std::nullopt},
        {"0.00005 rad off: still rectangular", s_dRight + 0.00005, std::nullopt},
        {"100 degrees", s_dRight + 10.0 * std::numbers::pi / 180.0, 1000},
        {"75 degrees", s_dRight - 15.0 * std::numbers::pi / 180.0, 1500},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        auto pBar = MakeBar(42, c.dAngle);
        CTarmexNotchFacadeBottom notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        const CTVector<CTarmexMacro> vct = Run(notch, *pBar);
        CEavCalcFormula formula;
        static_cast<CTarmexFacade&>(notch).SetFormulaMeasure(formula);
        CEavAttrList::EAttrType eType;
        EXPECT_EQ(formula.GetMeasureList().GetType(L"HorzAngle", eType), c.lMeasure.has_value());
        if (c.lMeasure) {
            ASSERT_EQ(vct.size(), 1u);
            EXPECT_EQ(vct[0].GetMasses().at(1), *c.lMeasure);
        } else {
            EXPECT_TRUE(vct.empty()); // no row for "Rectangular"
        }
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
    MachineSettings(30342, 120.0);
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

// The key when the notch dimension is 0 (only the glass-to-glass joints of systems 42 and 232 and the
// joints of system 42 are notched then) and, above 0.1 mm, by the first system test that holds.
TEST_F(NotchFacadeBottomTest, KeyWithoutAndWithNotchTable)
{
    SetSystems({{90, {L"Facade", L"Bf"}}, {95, {L"Facade", L"Nerva60V"}}, {96, {L"Facade", L"Korsa_BF"}}});
    const CString r = L"Rectangular";
    const CString b = L"NotchBottom";
    const CString x = L"-1";
    const wchar_t* const pszSG = L"UF_SG";
    struct SCase
    {
        const char* pszPins;
        SNotchBar bar;
        N names;
    };
    const SCase aCases[] = {
        // Notch dimension 0.
        {"42, glass to glass", {.lTenths = 30, .lUseCase = 399, .lConnUseCase = 398}, {b, L"F", r, L"ConnPrType77", x, x}},
        {"42, glass to glass, SG bar laid flat", {.lUseCase = 399, .lConnUseCase = 398, .vctBarFamilies = {pszSG}, .bFlat = true}, {b, L"SG", r, L"ConnPrType77", x, x}},
        {"42, bar to an SG member of use case 400, flat", {.lConnUseCase = 400, .vctConnFamilies = {pszSG}, .bFlat = true, .lMachineType = 31270}, {x, L"F", r, L"ConnSG", x, x}},
        {"42, bar to an SG member of use case 396, flat", {.lConnUseCase = 396, .vctConnFamilies = {pszSG}, .bFlat = true, .lMachineType = 31270}, {x, L"F", r, L"ConnSG", x, x}},
        {"42, SG bar to an SG member of use case 400", {.dAngleDeg = 80.0, .lConnUseCase = 400, .vctBarFamilies = {pszSG}, .vctConnFamilies = {pszSG}, .bFlat = true, .lMachineType = 31270}, {b, L"SG", x, L"ConnSG", x, L"WillBeTurned"}},
        {"42, no notch, laid flat", {.lTenths = 0, .bFlat = true}, {x, L"F", r, L"ConnF", x, x}},
        {"42, no notch, SG bar at a slope", {.lTenths = 0, .dAngleDeg = 80.0, .vctBarFamilies = {pszSG}}, {b, L"SG", x, L"ConnF", x, x}},
        {"232, glass to glass", {.lSystem = 232, .lUseCase = 399, .lConnUseCase = 398}, {b, L"STD", r, L"ConnPrType77", x, x}},
        {"232, glass to glass, SG bar", {.lSystem = 232, .lUseCase = 399, .lConnUseCase = 398, .vctBarFamilies = {pszSG}}, {b, L"SG", r, L"ConnPrType77", x, x}},
        {"232, no notch", {.lSystem = 232, .lTenths = 0}, {x, x, x, x, x, x}},
        {"9, no notch", {.lSystem = 9, .lTenths = 0}, {x, x, x, x, x, x}},
        {"232, a notch of 0.1", {.lSystem = 232, .lTenths = 1}, {x, x, x, x, x, x}},
        // Notch dimension above 0.1 mm: a. system 9.
        {"9, laid flat", {.lSystem = 9, .bFlat = true}, {x, x, r, x, x, x}},
        // b. system 42.
        {"42, SG bar at an SG member", {.vctBarFamilies = {pszSG}, .vctConnFamilies = {pszSG}}, {b, L"SG", r, L"ConnSG", x, x}},
        {"42, flat, machine 31270", {.bFlat = true, .lMachineType = 31270}, {b, L"F", r, L"ConnF", x, L"WillBeTurned"}},
        {"42, flat, machine 32077", {.bFlat = true, .lMachineType = 32077}, {b, L"F", r, L"ConnF", x, L"WillBeTurned"}},
        {"42, flat, machine 30343", {.bFlat = true, .lMachineType = 30343}, {x, L"F", r, L"ConnF", x, x}},
        // c. system 233.
        {"233, flat, machine 32077", {.lSystem = 233, .bFlat = true, .lMachineType = 32077}, {b, x, r, x, x, L"WillBeTurned"}},
        {"233, flat, machine 30342", {.lSystem = 233, .bFlat = true}, {x, x, r, x, x, x}},
        {"233, standing at a slope", {.lSystem = 233, .dAngleDeg = 80.0}, {b, x, x, x, x, x}},
        // d. system 232.
        {"232, V8 bar laid flat", {.lSystem = 232, .pszArticle = L"0322150", .bFlat = true}, {b, x, r, x, L"V8", x}},
        {"232, a zero inside the article", {.lSystem = 232, .pszArticle = L"3220150"}, {b, x, r, x, x, x}},
        // e. Korsa fire-rated systems.
        {"Korsa fire-rated, flat, at a slope", {.lSystem = 96, .dAngleDeg = 80.0, .bFlat = true}, {b, x, x, x, x, x}},
        // f. fire-rated systems with their T-cleat 111.
        {"fire-rated, use case 40, 804113", {.lSystem = 90, .lUseCase = 40, .lTCleatType = 111, .pszArticle = L"804113"}, {b, L"804113", r, x, x, x}},
        {"fire-rated, use case 40, 804127", {.lSystem = 90, .lUseCase = 40, .lTCleatType = 111, .pszArticle = L"804127"}, {x, L"804127", r, x, x, x}},
        {"fire-rated, use case 42, 804127", {.lSystem = 90, .lTCleatType = 111, .pszArticle = L"804127"}, {b, L"804127", r, x, x, x}},
        {"fire-rated, use case 42, another article", {.lSystem = 90, .lTCleatType = 111}, {x, x, r, x, x, x}},
        {"fire-rated, use case 40, gasket", {.lSystem = 90, .lUseCase = 40, .lTCleatType = 111, .dGasket = 2.0, .pszArticle = L"804127"}, {x, L"TCleatGasket", r, x, x, x}},
        {"fire-rated at a slope: no notch", {.lSystem = 90, .dAngleDeg = 80.0, .lTCleatType = 111, .pszArticle = L"804113"}, {x, x, x, x, x, x}},
        // g. Korsa Plus with alpha.
        {"Korsa Plus, rising", {.lSystem = 41, .dAlphaDeg = 5.0}, {b, x, r, L"ConnPrType77", x, x}},
        {"Korsa Plus, rising, type 6", {.lSystem = 41, .dAlphaDeg = 5.0, .lProfileType = 6}, {x, x, r, L"ConnPrType77", x, x}},
        {"Korsa Plus, rising at a mullion", {.lSystem = 41, .dAlphaDeg = 5.0, .vctConnFamilies = {L"Korsa50sMullion"}}, {x, x, r, L"ConnPrType77", x, x}},
        {"Korsa Plus, rising at a transom", {.lSystem = 41, .dAlphaDeg = 5.0, .vctConnFamilies = {L"Korsa50sTransom"}}, {x, x, r, L"ConnPrType77", x, x}},
        {"Korsa Plus, falling, machine 30343", {.lSystem = 41, .dAlphaDeg = -5.0, .lMachineType = 30343}, {L"NotchConcav", x, r, L"ConnPrType77", x, x}},
        {"Korsa Plus, falling, machine 30342", {.lSystem = 41, .dAlphaDeg = -5.0}, {x, x, r, L"ConnPrType77", x, x}},
        {"Korsa Plus, rising, T-cleat 110, rising angle", {.lSystem = 41, .dAngleDeg = 100.0, .dAlphaDeg = 5.0, .lTCleatType = 110}, {b, L"TCleatType=110", L"VariableUp", L"ConnPrType77", x, x}},
        {"Korsa Plus, rising, slope at type 485", {.lSystem = 41, .dAngleDeg = 80.0, .dAlphaDeg = 5.0, .lConnType = 485}, {b, x, x, L"ConnPrType485", x, x}},
        // h. Korsa Plus without alpha.
        {"Korsa Plus, 1154, T-cleat 110", {.lSystem = 41, .lProfileType = 1154, .lTCleatType = 110}, {b, L"TCleatType=110", r, x, L"PrType1154", x}},
        {"Korsa Plus, 6 at 951 laid flat", {.lSystem = 41, .lProfileType = 6, .lConnType = 951, .bFlat = true}, {x, x, r, x, x, x}},
        {"Korsa Plus, 6 at 951", {.lSystem = 41, .lProfileType = 6, .lConnType = 951}, {b, L"PrType6", r, x, x, x}},
        {"Korsa Plus, laid flat", {.lSystem = 41, .bFlat = true}, {x, x, r, x, x, x}},
        {"Korsa Plus, inner corner mullion as deep", {.lSystem = 41, .lConnType = 900, .dConnDepth = 95.0}, {b, x, r, x, x, x}},
        {"Korsa Plus, inner corner mullion shallower", {.lSystem = 41, .lConnType = 900, .dConnDepth = 94.9}, {x, x, r, x, x, x}},
        {"Korsa Plus, at a mullion", {.lSystem = 41, .vctConnFamilies = {L"Korsa50sMullion"}}, {x, x, r, x, x, x}},
        {"Korsa Plus, at a transom", {.lSystem = 41, .vctConnFamilies = {L"Korsa50sTransom"}}, {x, x, r, x, x, x}},
        {"Korsa Plus, at a split mullion, T-cleat 110", {.lSystem = 41, .lTCleatType = 110, .vctConnFamilies = {L"Korsa50sSplitMullion"}}, {x, L"TCleatType=110", r, x, x, x}},
        {"Korsa Plus, at a split mullion of 1154", {.lSystem = 41, .lProfileType = 1154, .vctConnFamilies = {L"Korsa50sSplitMullion"}}, {x, x, r, x, x, x}},
        {"Korsa Plus, slope at type 485", {.lSystem = 41, .dAngleDeg = 80.0, .lConnType = 485}, {b, x, x, x, x, x}},
        // i. system 144 and Nerva 60 V.
        {"144, T-cleat 110", {.lSystem = 144, .lTCleatType = 110}, {b, L"TCleatType=110", r, x, x, x}},
        {"Nerva 60 V, use case 40, T-cleat 110", {.lSystem = 95, .lUseCase = 40, .lTCleatType = 110}, {x, L"TCleatType=110", r, x, x, x}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszPins);
        const SNotchBar& bar = c.bar;
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        {
            CDirectSQL sql;
            sql.Connect(L"PBZ");
            sql.Execute(L"DELETE FROM PbzFacadeFileVelmora");
        }
        MachineSettings(bar.lMachineType, 120.0);
        NotchTenths(bar.lTenths);
        CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
        data.Reset();
        data.GetProfileTypeFamilies().Add(L"InnerCornerMullion", 900);
        for (const wchar_t* pszFamily : bar.vctBarFamilies)
            ArticleFamily(pszFamily, bar.pszArticle);
        for (const wchar_t* pszFamily : bar.vctConnFamilies)
            ArticleFamily(pszFamily, L"322160");
        CPbzAluCreator creator;
        creator.Init();

        auto pBar = MakeBar(bar.lSystem, bar.dAngleDeg * std::numbers::pi / 180.0, bar.dAlphaDeg * std::numbers::pi / 180.0,
                            4, bar.lProfileType);
        CPbzWorkPiece* pPiece = pBar->Piece();
        pPiece->SetCreator(&creator);
        pPiece->SetArticleNo(bar.pszArticle);
        pPiece->SetUseCase(static_cast<PamUseCase::EUseCase>(bar.lUseCase));
        pPiece->SetDepth(bar.bFlat ? 150.0 : 100.0);
        CPbzWorkPiece* pJoined = pBar->GetJoined(0);
        pJoined->SetUseCase(static_cast<PamUseCase::EUseCase>(bar.lConnUseCase));
        pJoined->SetProfileType(bar.lConnType);
        pJoined->SetDepth(bar.dConnDepth);
        CPbzConnection* pJoint = pBar->GetJoint(0);
        pJoint->SetGasketDepth(bar.dGasket);
        if (bar.lTCleatType != -1)
            pJoint->SetTCleatType(bar.lTCleatType);
        CTarmexNotchFacadeBottom notch(pPiece, pPiece->GetFirstWorking());
        Run(notch, *pBar);
        EXPECT_EQ(Names(notch), c.names);
    }
    EXPECT_TRUE(m_ui->GetMessages().empty()) << "no fire-rating message with T-cleat 111";
}

} // namespace
