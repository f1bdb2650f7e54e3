// The window helpers' Init: which window-fitting workings are machined at all, and the measures and
// working types they hand on.

#include "WindowFittingFixture.h"
#include "host/Brantor2000App.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "working/PbzWorkerTables.h"
#include "workings/fitting/TarmexPivotCupBearingOnOuterCentreFrameHelper.h"
#include "workings/fitting/TarmexVerticalFlapStayHelper.h"
#include "workings/fitting/TarmexWindowCornerDriveHelper.h"
#include "workings/fitting/TarmexWindowHingeHoleOnFrameHelper.h"
#include "workings/fitting/TarmexWindowPivotedHopperStayHelper.h"
#include "workings/fitting/TarmexWindowTiltMechanismHelper.h"

namespace {

using WindowFittingHelpersTest = CWindowFittingTest;

} // namespace

TEST_F(WindowFittingHelpersTest, ACornerDriveIsMachinedWhereItsOpeningAdmitsIt)
{
    struct SCase
    {
        long lOpeningType;
        long lType;
        bool bExpected;
    };
    const SCase aCases[] = {{200, 94, true}, {201, 94, false}, {201, 95, true}, {300, 91, false}, {410, 85, false},
                            {410, 97, true}, {300, 85, true},  {999, 85, false}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.lOpeningType << " " << c.lType);
        m_pField->SetOpeningType(L"", c.lOpeningType);
        CPbzWorking* pWorking = AddWorking(c.lType);
        CTarmexWindowCornerDriveHelper helper(pWorking, m_bar.Piece(), &m_working, c.lType);
        EXPECT_EQ(helper.Init(), c.bExpected);
    }
    for (long lOpening : {200L, 201L, 300L, 301L, 310L, 311L, 400L, 401L, 410L, 411L}) {
        m_pField->SetOpeningType(L"", lOpening);
        CTarmexWindowCornerDriveHelper helper(AddWorking(91), m_bar.Piece(), &m_working, 91);
        EXPECT_FALSE(helper.Init()) << lOpening;
    }
}

TEST_F(WindowFittingHelpersTest, HingeHolesCountTheHingesOfOneVent)
{
    EavGetComApp()->SetNumberOfVents({{200, 2}, {500, 0}});
    m_pField->SetOpeningType(L"", 200);
    struct SCase
    {
        const char* pszName;
        long lType;
        long lAmount; // -1: none
        bool bInstallVent;
        bool bExpected;
        long lTypeAfter;
    };
    const SCase aCases[] = {
        {"8 over 2 vents: 4", 93, 8, false, true, 312},
        {"8 of the named vent", 93, 8, true, false, 93},
        {"6 over 2 vents: 3", 99, 6, false, true, 99},
        {"8 over 2 vents on 99: 4", 99, 8, false, true, 313},
        {"no amount", 93, -1, false, false, 93},
        {"29 whatever its part says", 29, -1, false, true, 29},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CEavAttrList info;
        if (c.lAmount >= 0)
            info.AddLong(L"Amount", c.lAmount);
        if (c.bInstallVent)
            info.AddString(L"InstallVent", L"ActiveLeaf");
        m_pPart->SetInfo(info);
        CPbzWorking* pWorking = AddWorking(c.lType);
        CTarmexWindowHingeHoleOnFrameHelper helper(pWorking, m_bar.Piece(), &m_working, c.lType);
        EXPECT_EQ(helper.Init(), c.bExpected);
        EXPECT_EQ(pWorking->GetWorkingType(), c.lTypeAfter);
    }
    // An opening of the set that the host says has no vents: nothing, and no division by zero.
    EavGetComApp()->SetNumberOfVents({{200, 0}});
    CEavAttrList info;
    info.AddLong(L"Amount", 8);
    m_pPart->SetInfo(info);
    CTarmexWindowHingeHoleOnFrameHelper helper(AddWorking(93), m_bar.Piece(), &m_working, 93);
    EXPECT_FALSE(helper.Init());
    EavGetComApp()->Reset();
}

TEST_F(WindowFittingHelpersTest, TheVerticalFlapStayTakesItsMeasuresByTheStayArticle)
{
    m_pPart->SetFittingPartCode(31411);
    CPbzWorking* pWorking = AddWorking(45);
    {
        CTarmexVerticalFlapStayHelper helper(pWorking, m_bar.Piece(), &m_working);
        EXPECT_TRUE(helper.Init());
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"a", -1.0), 0.0);
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"x", -1.0), 0.0);
    }
    AddPart(33, 30690, L"840226");
    {
        CTarmexVerticalFlapStayHelper helper(pWorking, m_bar.Piece(), &m_working);
        EXPECT_TRUE(helper.Init());
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"a", -1.0), 640.0);
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"x", -1.0), 768.0);
    }
    AddPart(45, 0, L"KLAPP");
    {
        CTarmexVerticalFlapStayHelper helper(pWorking, m_bar.Piece(), &m_working);
        EXPECT_TRUE(helper.Init());
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"a", -1.0), 730.0);
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"x", -1.0), 978.0);
    }
    // Another code: no measures.
    m_pPart->SetFittingPartCode(31412);
    CTarmexVerticalFlapStayHelper helper(pWorking, m_bar.Piece(), &m_working);
    EXPECT_TRUE(helper.Init());
    EXPECT_TRUE(helper.GetFormulaMeasure().IsEmpty());
}

TEST_F(WindowFittingHelpersTest, TheHopperStayNeedsAVentFrameOfSystem17And92ItsArticle)
{
    CPbzWorkPiece* pVentFrame = AddProfile(s_lVent, 235, 4);
    m_pField->SetVentFrame(pVentFrame);
    struct SCase
    {
        long lSystem;
        long lType;
        const wchar_t* pszArticle;
        bool bExpected;
    };
    const SCase aCases[] = {{17, 92, L"844019", true}, {17, 92, L"844020", false}, {17, 86, L"844020", true},
                            {18, 86, L"x", true},      {12, 86, L"x", false}};
    for (const SCase& c : aCases) {
        pVentFrame->SetSystemIDs(c.lSystem, 0, 0);
        m_pPart->SetArticle(c.pszArticle);
        CTarmexWindowPivotedHopperStayHelper helper(AddWorking(c.lType), m_bar.Piece(), &m_working, c.lType);
        EXPECT_EQ(helper.Init(), c.bExpected) << c.lSystem << " " << c.lType;
    }
    m_pField->SetVentFrame(nullptr);
    CTarmexWindowPivotedHopperStayHelper helper(AddWorking(86), m_bar.Piece(), &m_working, 86);
    EXPECT_FALSE(helper.Init());
}

TEST_F(WindowFittingHelpersTest, TheTiltMechanismByOpeningAndUseCase)
{
    struct SCase
    {
        long lOpeningType;
        long lUseCase;
        bool bExpected;
    };
    const SCase aCases[] = {{203, 18, true}, {203, 9, false}, {200, 9, true}, {201, 18, true}, {201, 5, false}, {300, 18, false}};
    for (const SCase& c : aCases) {
        m_pField->SetOpeningType(L"", c.lOpeningType);
        CPbzWorking* pWorking = AddWorking(87);
        pWorking->SetPbzUseCase(c.lUseCase);
        CTarmexWindowTiltMechanismHelper helper(pWorking, m_bar.Piece(), &m_working, 87);
        EXPECT_EQ(helper.Init(), c.bExpected) << c.lOpeningType << " " << c.lUseCase;
    }
}

TEST_F(WindowFittingHelpersTest, APivotCupBearingNeedsAConnectionAndTheCentreFramesMitre)
{
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    data.AddOpeningType({600, L"Schwingfluegel", {L"HorizontalPivotWindow"}});
    CPamUseCaseData pivot(231, L"Schwingrahmen", true);
    CPamUseCaseData centre(232, L"Kaempfer", true);
    CPamArticleAdmin::GetObjectW()->SetUseCases({pivot, centre});
    m_pField->SetOpeningType(L"", 600);
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(231));
    m_bar.Joint(6, 2, 500.0, 232);
    CPbzWorking* pWorking = AddWorking(305);
    // The use cases of bar and centre frame as the host's PBZ use-case lookup gives them here: none,
    // so each keeps its own (231 and 232); a rule row makes them 18 and 9.
    CTarmexPivotCupBearingOnOuterCentreFrameHelper helper(pWorking, m_bar.Piece(), &m_working);
    EXPECT_FALSE(helper.Init()); // no connection on the working
    pWorking->SetConnection(m_bar.GetJoint(0));
    EXPECT_FALSE(helper.Init()); // use cases 231 and 232
    CPbzLookupTable table;
    table.AddRow({{CString(L"231"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}, L"18"});
    table.AddRow({{CString(L"232"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}, L"9"});
    data.SetLookup(L"pbzUseCase", table);
    EXPECT_TRUE(helper.Init());
    // A joint that is no mitre.
    m_bar.GetJoint(0)->SetConnectionType(static_cast<CElmJointingType::EJointingType>(3));
    EXPECT_FALSE(helper.Init());
}

TEST_F(WindowFittingHelpersTest, TheWindowHelperLinesTellTheHelperItsWorkingTypeAndCanBeSwapped)
{
    m_pField->SetOpeningType(L"", 200);
    const auto Create = [&](long lType) { return CPbzWorkerTables::CreateWindowHelper(lType, AddWorking(lType), m_bar.Piece(), &m_working); };
    // The product's lines: the corner drive of opening 200 sits at 94, not at 95.
    for (const auto& [lType, bInit] : {std::pair{94L, true}, std::pair{95L, false}}) {
        const std::unique_ptr<CTarmexWorkingHelper> pHelper = Create(lType);
        ASSERT_TRUE(pHelper) << lType;
        EXPECT_EQ(CString(pHelper->GetRuntimeClassName()), CString(L"CTarmexWindowCornerDriveHelper")) << lType;
        EXPECT_EQ(pHelper->Init(), bInit) << lType;
    }
    EXPECT_FALSE(Create(37)) << "a working type without a line runs without a helper";

    // Lines a test installs take the product's place for the scope.
    const CPbzWorkerTables tables({}, {}, {}, {{94, &CPbzWorkerTables::Helper<CTarmexVerticalFlapStayHelper>}});
    {
        CPbzWorkerTablesScope scope(tables);
        const std::unique_ptr<CTarmexWorkingHelper> pHelper = Create(94);
        ASSERT_TRUE(pHelper);
        EXPECT_EQ(CString(pHelper->GetRuntimeClassName()), CString(L"CTarmexVerticalFlapStayHelper"));
        EXPECT_FALSE(Create(85));
    }
    EXPECT_TRUE(Create(85));
}
