// The window helpers' Init: which window-fitting workings are machined at all, and the measures and
// working types they hand on.

#include "WindowFittingFixture.h"
#include "host/Brantor2000App.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzConnection.h"
#include "FittingFixtureSupport.h"
#include "eav/Convert.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzLookupTable.h"
#include "pbz/PbzSystemData.h"
#include "working/PbzWorkerTables.h"
#include "working/TarmexJobSummary.h"
#include "workings/fitting/TarmexPivotCupBearingOnOuterCentreFrameHelper.h"
#include "workings/fitting/TarmexVerticalFlapStayHelper.h"
#include "workings/fitting/TarmexWindowCornerDriveHelper.h"
#include "workings/fitting/TarmexWindowHingeHoleOnFrameHelper.h"
#include "workings/fitting/TarmexWindowPivotedHopperStayHelper.h"
#include "workings/fitting/TarmexWindowTiltMechanismHelper.h"

#include <set>
#include <tuple>

namespace {

using WindowFittingHelpersTest = CWindowFittingTest;

} // namespace

// A refusal names what would pass: the working types the opening takes, or the openings that take any.
TEST_F(WindowFittingHelpersTest, ACornerDriveIsMachinedWhereItsOpeningAdmitsItAndARefusalNamesWhatWouldPass)
{
    // Every opening with the corner-drive types it admits, as the refusal lists them; every other type
    // of the helper is refused.
    struct SAdmitted
    {
        long lOpeningType;
        std::set<long> setTypes;
        // The same set in the wording of the refusal; null marks an opening that admits no type,
        // which has its own sentence.
        const wchar_t* pszTypes;
    };
    // The sets mirror each other between partner openings: 300 takes 94 and 96 where 301 takes 95
    // and 97, but 400 and 401 have these pairs the other way round. Type 91 stands in no set, so
    // it is refused everywhere, and 999 is an opening outside the ten that take corner drives.
    const SAdmitted aAdmitted[] = {
        {200, {85, 94}, L"85 and 94"},
        {201, {85, 95}, L"85 and 95"},
        {300, {85, 90, 94, 96}, L"85, 90, 94 and 96"},
        {310, {85, 90, 94, 96}, L"85, 90, 94 and 96"},
        {301, {85, 90, 95, 97}, L"85, 90, 95 and 97"},
        {311, {85, 90, 95, 97}, L"85, 90, 95 and 97"},
        {400, {85, 89, 95, 97}, L"85, 89, 95 and 97"},
        {401, {85, 89, 94, 96}, L"85, 89, 94 and 96"},
        {410, {89, 97}, L"89 and 97"},
        {411, {89, 96}, L"89 and 96"},
        {999, {}, nullptr},
    };
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    for (const SAdmitted& admitted : aAdmitted) {
        // The name stays empty because the helper is to decide by the number alone.
        m_pField->SetOpeningType(L"", admitted.lOpeningType);
        for (long lType : {85L, 89L, 90L, 91L, 94L, 95L, 96L, 97L}) {
            SCOPED_TRACE(std::to_string(admitted.lOpeningType) + " " + std::to_string(lType));
            CPbzWorking* pWorking = AddWorking(lType);
            // The summary is one shared object. It is emptied and told of the new working before
            // Init, so that the pending causes read below come from this helper and not from the
            // previous type of the loop.
            summary.Reinitialize();
            summary.WorkingStarted(*pWorking);
            CTarmexWindowCornerDriveHelper helper(pWorking, m_bar.Piece(), &m_working, lType);
            const bool bAdmitted = admitted.setTypes.count(lType) == 1;
            EXPECT_EQ(helper.Init(), bAdmitted);
            const CString strOpening = ToString(admitted.lOpeningType);
            // Three outcomes are spelled out. An admitted type leaves no cause; opening 200 with
            // type 95 reads "takes no corner drive of working type 95 (it takes the working types
            // 85 and 94)"; opening 999 lists the openings instead, since it has no types to offer.
            const CString strExpected =
                bAdmitted ? CString()
                : admitted.pszTypes
                    ? L"its own conditions did not take the bar: the window opening type " + strOpening +
                          L" takes no corner drive of working type " + ToString(lType) + L" (it takes the working types " +
                          admitted.pszTypes + L")"
                    : L"its own conditions did not take the bar: the window opening type " + strOpening +
                          L" takes no corner drive (only the opening types 200, 201, 300, 301, 310, 311, 400, 401, 410 and "
                          L"411 do)";
            EXPECT_EQ(summary.GetPendingCauses(), strExpected);
        }
    }
    // Leaves no pending cause behind for the next test, because the fixture's destructor does not
    // touch the summary.
    summary.Reinitialize();
}

TEST_F(WindowFittingHelpersTest, HingeHolesCountTheHingesOfOneVent)
{
    // Gives opening 200 two vents, by which an amount that names no vent is divided.
    EavGetComApp()->SetNumberOfVents({{200, 2}, {500, 0}});
    m_pField->SetOpeningType(L"", 200);
    struct SCase
    {
        const char* pszName;
        long lType;
        long lAmount; // -1: none
        bool bInstallVent;
        bool bExpected;
        // Init may rewrite the type of the working it is given: four hinges turn 93 into 312 and
        // 99 into 313, while three hinges keep the type.
        long lTypeAfter;
    };
    // Without InstallVent, 8 hinges over 2 vents give 4, so 93 is accepted and becomes 312. With
    // InstallVent the 8 is taken as it stands, is neither 3 nor 4, and the working is refused with
    // its type unchanged. Type 29 passes without an amount and is not retyped.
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
        // A value of -1 leaves the attribute out altogether, so the case tests a missing amount
        // and not a negative one.
        if (c.lAmount >= 0)
            info.AddLong(L"Amount", c.lAmount);
        if (c.bInstallVent)
            info.AddString(L"InstallVent", L"ActiveLeaf");
        m_pPart->SetInfo(info);
        // Each case needs a fresh working, because an earlier Init may already have changed the
        // type of the last one.
        CPbzWorking* pWorking = AddWorking(c.lType);
        CTarmexWindowHingeHoleOnFrameHelper helper(pWorking, m_bar.Piece(), &m_working, c.lType);
        EXPECT_EQ(helper.Init(), c.bExpected);
        EXPECT_EQ(pWorking->GetWorkingType(), c.lTypeAfter);
    }
    // The openings of the set take 3 or 4 hinges of the named vent; any other opening none.
    for (long lOpening : {100L, 101L, 152L, 153L, 170L, 171L, 200L, 201L, 203L, 220L, 202L, 300L}) {
        // The list holds ten openings of the set and two outside it; 202 and 300 must be refused
        // for every amount.
        const bool bInSet = lOpening != 202 && lOpening != 300;
        m_pField->SetOpeningType(L"", lOpening);
        // The amounts 2 and 5 bracket the accepted 3 and 4. InstallVent is set below, so the
        // amount is not divided and the openings without a vent count of their own can be tested
        // too.
        for (long lAmount : {2L, 3L, 4L, 5L}) {
            CEavAttrList info;
            info.AddLong(L"Amount", lAmount);
            info.AddString(L"InstallVent", L"ActiveLeaf");
            m_pPart->SetInfo(info);
            CPbzWorking* pWorking = AddWorking(93);
            CTarmexWindowHingeHoleOnFrameHelper helper(pWorking, m_bar.Piece(), &m_working, 93);
            EXPECT_EQ(helper.Init(), bInSet && (lAmount == 3 || lAmount == 4)) << lOpening << " " << lAmount;
            // The condition groups as (bInSet && lAmount == 4) ? 312 : 93, so a refused working is
            // expected to keep its type even when four hinges were named.
            EXPECT_EQ(pWorking->GetWorkingType(), bInSet && lAmount == 4 ? 312 : 93) << lOpening << " " << lAmount;
        }
    }
    // The loop ended on opening 300, which is refused whatever its vents. Going back to 200 makes
    // the vent count of 0 the reason for the refusal below.
    m_pField->SetOpeningType(L"", 200);
    // An opening of the set that the host says has no vents: nothing, and no division by zero.
    EavGetComApp()->SetNumberOfVents({{200, 0}});
    CEavAttrList info;
    // InstallVent is left out on purpose: only then does the amount have to be divided by the
    // number of vents, which is 0 here.
    info.AddLong(L"Amount", 8);
    m_pPart->SetInfo(info);
    CTarmexWindowHingeHoleOnFrameHelper helper(AddWorking(93), m_bar.Piece(), &m_working, 93);
    EXPECT_FALSE(helper.Init());
    // The vent counts belong to the shared application object, and the fixture's destructor does
    // not reset them, so the test has to do it itself.
    EavGetComApp()->Reset();
}

TEST_F(WindowFittingHelpersTest, TheVerticalFlapStayTakesItsMeasuresByTheStayArticle)
{
    struct SCase
    {
        const wchar_t* pszStay; // the article of the field's stay part (33, 30690); null: none
        bool bFlap;             // the field has a part of fitting type 45
        double dA;
        double dX;
    };
    // A flap part lengthens the measures of a known stay by fixed steps: a by 90 and x by 210. For
    // 840225, a goes from 490 to 580 and x from 618 to 828. An article without measures, such as
    // 840228, gives two zeros just like a missing stay, and the helper still accepts the working.
    const SCase aCases[] = {
        {nullptr, false, 0.0, 0.0},     {L"840225", false, 490.0, 618.0}, {L"840226", false, 640.0, 768.0},
        {L"840227", false, 755.0, 883.0}, {L"840228", false, 0.0, 0.0},  {nullptr, true, 0.0, 0.0},
        {L"840225", true, 580.0, 828.0},  {L"840226", true, 730.0, 978.0}, {L"840227", true, 845.0, 1093.0},
        {L"840228", true, 0.0, 0.0},
    };
    // This code on the working's own part is what makes the helper give measures at all; the end
    // of the test changes it to show the difference.
    m_pPart->SetFittingPartCode(31411);
    // Both parts are created once and stay in the field. A case switches them on and off through
    // their fitting type, with type 1 standing for a part the helper does not look for.
    CPbzFittingPart* pStay = AddPart(1, 0, L"");
    CPbzFittingPart* pFlap = AddPart(1, 0, L"KLAPP");
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << (c.pszStay ? CString(c.pszStay).ToUtf8() : "no stay") << " " << c.bFlap);
        // Type, code and article are all written for every case, so that a case without a stay
        // does not find the one of the case before.
        pStay->SetFittingType(static_cast<PBZ::EPbzFittingType>(c.pszStay ? 33 : 1));
        pStay->SetFittingPartCode(c.pszStay ? 30690 : 0);
        pStay->SetArticle(c.pszStay ? c.pszStay : L"");
        pFlap->SetFittingType(static_cast<PBZ::EPbzFittingType>(c.bFlap ? 45 : 1));
        CTarmexVerticalFlapStayHelper helper(AddWorking(45), m_bar.Piece(), &m_working);
        EXPECT_TRUE(helper.Init());
        // Two measures are expected even when both are zero. The assertion stops the test here
        // because the next check reads the entry at index 0.
        ASSERT_EQ(helper.GetFormulaMeasure().GetCount(), 2);
        EXPECT_EQ(helper.GetFormulaMeasure().GetNameAt(0), CString(L"a"));
        // The default of -1 tells a missing measure from one that is really 0, which several cases
        // expect.
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"a", -1.0), c.dA);
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"x", -1.0), c.dX);
    }
    // Another code: no measures.
    m_pPart->SetFittingPartCode(31412);
    // The stay and flap parts of the last case are still in the field, yet the list must be empty
    // and not hold two zeros, because the part's code is no longer 31411. Init still succeeds:
    // having no measures is no refusal.
    CTarmexVerticalFlapStayHelper helper(AddWorking(46), m_bar.Piece(), &m_working);
    EXPECT_TRUE(helper.Init());
    EXPECT_TRUE(helper.GetFormulaMeasure().IsEmpty());
}

TEST_F(WindowFittingHelpersTest, TheHopperStayNeedsAVentFrameOfSystem17And92ItsArticle)
{
    // The system is varied on this separate profile and not on the bar, so the results show that
    // the helper asks the field's vent frame.
    CPbzWorkPiece* pVentFrame = AddProfile(s_lVent, 235, 4);
    m_pField->SetVentFrame(pVentFrame);
    struct SCase
    {
        long lSystem;
        long lType;
        const wchar_t* pszArticle;
        bool bExpected;
    };
    // Systems 17 and 18 are taken and 12 is refused. Type 86 accepts any article, while 92 also
    // needs exactly 844019: 844020 fails, and so does 8440190, which shows that a matching
    // beginning is not enough.
    const SCase aCases[] = {{17, 92, L"844019", true}, {17, 92, L"844020", false}, {17, 86, L"844020", true},
                            {18, 86, L"x", true},      {12, 86, L"x", false},       {18, 92, L"844019", true},
                            {12, 92, L"844019", false}, {18, 92, L"8440190", false}};
    for (const SCase& c : aCases) {
        pVentFrame->SetSystemIDs(c.lSystem, 0, 0);
        m_pPart->SetArticle(c.pszArticle);
        CTarmexWindowPivotedHopperStayHelper helper(AddWorking(c.lType), m_bar.Piece(), &m_working, c.lType);
        EXPECT_EQ(helper.Init(), c.bExpected) << c.lSystem << " " << c.lType;
    }
    // The vent frame's system: its first override, else its second, else its base.
    const std::tuple<long, long, long, bool> aSystems[] = {
        {12, 17, 0, true}, {17, 12, 0, false}, {12, 0, 18, true}, {17, 0, 12, false}, {12, 18, 12, true}};
    // A zero means that the override is not set. With 12, 17, 0 the first override wins and the
    // stay is taken; with 17, 12, 0 the override 12 hides the fitting base 17 and it is refused;
    // with 12, 0, 18 the second one counts. Type 86 is used because it does not depend on the
    // article left by the loop above.
    for (const auto& [lBase, lFirst, lSecond, bExpected] : aSystems) {
        pVentFrame->SetSystemIDs(lBase, lFirst, lSecond);
        CTarmexWindowPivotedHopperStayHelper helper(AddWorking(86), m_bar.Piece(), &m_working, 86);
        EXPECT_EQ(helper.Init(), bExpected) << lBase << " " << lFirst << " " << lSecond;
    }
    // A field without a vent frame must lead to a refusal, not to reading the system of a null
    // profile.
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
    // Openings 200 and 201 take the use cases 9 and 18, opening 203 takes 18 alone, and 300 takes
    // neither. Use case 5 shows that 200 and 201 do not accept just anything.
    const SCase aCases[] = {{203, 18, true}, {203, 9, false}, {200, 9, true}, {201, 18, true}, {201, 5, false}, {300, 18, false},
                            {200, 18, true}, {201, 9, true},  {200, 5, false}, {300, 9, false}};
    for (const SCase& c : aCases) {
        m_pField->SetOpeningType(L"", c.lOpeningType);
        CPbzWorking* pWorking = AddWorking(87);
        // The use case is set on the working itself, so the bar's own use case 27 plays no part in
        // the outcome.
        pWorking->SetPbzUseCase(c.lUseCase);
        CTarmexWindowTiltMechanismHelper helper(pWorking, m_bar.Piece(), &m_working, 87);
        EXPECT_EQ(helper.Init(), c.bExpected) << c.lOpeningType << " " << c.lUseCase;
    }
}

TEST_F(WindowFittingHelpersTest, APivotCupBearingNeedsAConnectionAndTheCentreFramesMitre)
{
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    // The fixture registers no opening type of a pivot family, so the test brings its own.
    data.AddOpeningType({600, L"Schwingfluegel", {L"HorizontalPivotWindow"}});
    CPamUseCaseData pivot(231, L"Schwingrahmen", true);
    CPamUseCaseData centre(232, L"Kaempfer", true);
    CPamArticleAdmin::GetObjectW()->SetUseCases({pivot, centre});
    m_pField->SetOpeningType(L"", 600);
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(231));
    // Side 6, type 2 (a mitre), at 500 mm, joined to a profile of use case 232. The working does
    // not refer to it until SetConnection is called below.
    m_bar.Joint(6, 2, 500.0, 232);
    CPbzWorking* pWorking = AddWorking(305);
    // The use cases of bar and centre frame as the host's PBZ use-case lookup gives them here: none,
    // so each keeps its own (231 and 232); a rule row makes them 18 and 9.
    CTarmexPivotCupBearingOnOuterCentreFrameHelper helper(pWorking, m_bar.Piece(), &m_working);
    // The same helper is asked again after every change. Init therefore has to read the working,
    // the joint and the lookup anew each time; values kept from the constructor would fail the
    // later checks.
    EXPECT_FALSE(helper.Init()); // no connection on the working
    pWorking->SetConnection(m_bar.GetJoint(0));
    EXPECT_FALSE(helper.Init()); // use cases 231 and 232
    // Each row maps a use case to its PBZ use case. The columns given as nullopt do not narrow the
    // match, so both rows apply whatever the other keys are.
    CPbzLookupTable table;
    table.AddRow({{CString(L"231"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}, L"18"});
    table.AddRow({{CString(L"232"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}, L"9"});
    data.SetLookup(L"pbzUseCase", table);
    // With the lookup in place the bar counts as 18 and the joined profile as 9, the pair the
    // helper takes on a horizontal pivot window.
    EXPECT_TRUE(helper.Init());
    // A joint that is no mitre.
    m_bar.GetJoint(0)->SetConnectionType(static_cast<CElmJointingType::EJointingType>(3));
    // The use cases and the connection still fit, so the changed joint type alone causes this
    // refusal.
    EXPECT_FALSE(helper.Init());
}

TEST_F(WindowFittingHelpersTest, TheWindowHelperLinesTellTheHelperItsWorkingTypeAndCanBeSwapped)
{
    m_pField->SetOpeningType(L"", 200);
    // The type serves both as the key of the table line and as the type of the new working, so the
    // two cannot drift apart.
    const auto Create = [&](long lType) { return CPbzWorkerTables::CreateWindowHelper(lType, AddWorking(lType), m_bar.Piece(), &m_working); };
    // The product's lines: the corner drive of opening 200 sits at 94, not at 95.
    for (const auto& [lType, bInit] : {std::pair{94L, true}, std::pair{95L, false}}) {
        // Types 94 and 95 give the same class and differ only in Init. That can only come out
        // right if the table hands the working type on to the helper it makes.
        const std::unique_ptr<CTarmexWorkingHelper> pHelper = Create(lType);
        ASSERT_TRUE(pHelper) << lType;
        EXPECT_EQ(CString(pHelper->GetRuntimeClassName()), CString(L"CTarmexWindowCornerDriveHelper")) << lType;
        EXPECT_EQ(pHelper->Init(), bInit) << lType;
    }
    EXPECT_FALSE(Create(37)) << "a working type without a line runs without a helper";

    // Lines a test installs take the product's place for the scope.
    const CPbzWorkerTables tables({}, {}, {}, {{94, &CPbzWorkerTables::Helper<CTarmexVerticalFlapStayHelper>}});
    {
        // The installed table replaces the product's as a whole and is not merged with it: 94 now
        // makes another class, and 85, which has no line in it, makes no helper.
        CPbzWorkerTablesScope scope(tables);
        const std::unique_ptr<CTarmexWorkingHelper> pHelper = Create(94);
        ASSERT_TRUE(pHelper);
        EXPECT_EQ(CString(pHelper->GetRuntimeClassName()), CString(L"CTarmexVerticalFlapStayHelper"));
        EXPECT_FALSE(Create(85));
    }
    // The scope ended with the block above, so the product's line for 85 must be back.
    EXPECT_TRUE(Create(85));
}

namespace {

// These two opening types are not in the fixture's master data; WindowPivotHelpersTest registers
// them with their families.
constexpr long s_lHorizontalPivot = 600;
constexpr long s_lVerticalPivot = 601;

// A bar of a pivot window (use case 231 unless told otherwise, 1000 mm) in a field of one opening type,
// its joints, and a window-fitting working of one type for a part of that field. The host's PBZ use
// case of the bar is given through a lookup row; a joined profile keeps its own use case.
class CPivotWindowBar
{
public:
    struct SJoint
    {
        long lSide;
        double dPosition;
        long lJoinedUseCase;
        // Defaults to a mitre, so a case names the type only when it wants a joint that is
        // refused, such as type 3.
        long lType = 2; // a mitre
    };
    // The lookup row written here is keyed on use case 231. A bar built with another lBarUseCase,
    // such as 230, is not covered by it, and lBarPbzUseCase then has no effect.
    CPivotWindowBar(long lOpeningType, long lBarPbzUseCase, long lPositionCode, std::initializer_list<SJoint> lstJoints,
                    long lBarUseCase = 231)
        : m_bar(lBarUseCase, 1000.0, L"470020", 12)
    {
        CPbzLookupTable table;
        table.AddRow({{CString(L"231"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}, ToString(lBarPbzUseCase)});
        // The lookup goes into the shared system data, not into this object. The bar built last
        // decides what it holds, and the fixture's destructor clears it.
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetLookup(L"pbzUseCase", table);
        m_bar.Field(1, lOpeningType);
        m_bar.Piece()->SetPositionCode(lPositionCode);
        // Joints are added in the order of the list, so an index passed to Working is the position
        // in that list.
        for (const SJoint& joint : lstJoints)
            m_bar.Joint(joint.lSide, joint.lType, joint.dPosition, joint.lJoinedUseCase);
        // The field must already exist here, which is why the Field call comes first. The part
        // belongs to this bar's own project, so its ID 1 does not collide with the fixture's part.
        m_pPart = AddFieldFittingPart(m_bar.Project(), m_bar.GetField(1), 1, 1, 0, L"DL-1");
        m_working.SetWorkPiece(m_bar.Piece());
    }
    // A working of lType; iJoint names the joint it refers to (-1: none), as its second connection
    // when bSecond.
    CPbzWorking* Working(long lType, long iJoint, bool bSecond = false)
    {
        CPbzWorking* pWorking = AddFittingWorking(*m_bar.Piece(), PBZ::eSortWindowFitting, lType, m_pPart);
        // With bSecond the first connection stays unset, so a helper finds the joint only if it
        // also looks at the second one.
        if (iJoint >= 0 && bSecond)
            pWorking->SetConnection2(m_bar.GetJoint(iJoint));
        else if (iJoint >= 0)
            pWorking->SetConnection(m_bar.GetJoint(iJoint));
        return pWorking;
    }
    // The helper the dispatcher's table makes for the working.
    std::unique_ptr<CTarmexWorkingHelper> Helper(CPbzWorking* pWorking)
    {
        // The helper is given pointers to the piece and the working held by this object, so it
        // must not outlive it. The tests declare it after the bar and it is destroyed first.
        return CPbzWorkerTables::CreateWindowHelper(pWorking->GetWorkingType(), pWorking, m_bar.Piece(), &m_working);
    }

    CTestBarBuilder m_bar;
    CPbzFittingPart* m_pPart = nullptr;
    CTestWindowsFittingWorking m_working;
};

class WindowPivotHelpersTest : public CWindowFittingTest
{
protected:
    WindowPivotHelpersTest()
    {
        // The base constructor has already run and reset the system data, so these additions stay
        // in place for the test; the base destructor's Reset removes them again.
        CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
        data.AddOpeningType({s_lHorizontalPivot, L"Schwingfluegel", {L"HorizontalPivotWindow"}});
        data.AddOpeningType({s_lVerticalPivot, L"Wendefluegel", {L"VerticalPivotWindow"}});
    }
};

} // namespace

TEST_F(WindowPivotHelpersTest, EveryWindowHelperLineMakesItsClass)
{
    // One joint is enough, because every working below refers to index 0. Init is not called in
    // this test, so it does not matter whether the combination would be accepted.
    CPivotWindowBar pivot(s_lVerticalPivot, 13, 1, {{4, 100.0, 9}});
    const std::pair<long, const wchar_t*> aLines[] = {
        {8, L"CTarmexProfileCylinderHelper"},
        {29, L"CTarmexWindowHingeHoleOnFrameHelper"},
        {93, L"CTarmexWindowHingeHoleOnFrameHelper"},
        {99, L"CTarmexWindowHingeHoleOnFrameHelper"},
        {45, L"CTarmexVerticalFlapStayHelper"},
        {46, L"CTarmexVerticalFlapStayHelper"},
        {69, L"CTarmexDoubleVentGearboxHelper"},
        {74, L"CTarmexDoubleVentGearboxHelper"},
        {77, L"CTarmexClipCornerHelper"},
        {85, L"CTarmexWindowCornerDriveHelper"},
        {89, L"CTarmexWindowCornerDriveHelper"},
        {90, L"CTarmexWindowCornerDriveHelper"},
        {91, L"CTarmexWindowCornerDriveHelper"},
        {94, L"CTarmexWindowCornerDriveHelper"},
        {95, L"CTarmexWindowCornerDriveHelper"},
        {96, L"CTarmexWindowCornerDriveHelper"},
        {97, L"CTarmexWindowCornerDriveHelper"},
        {86, L"CTarmexWindowPivotedHopperStayHelper"},
        {92, L"CTarmexWindowPivotedHopperStayHelper"},
        {87, L"CTarmexWindowTiltMechanismHelper"},
        {302, L"CTarmexWindowPivotVentFittingHelper"},
        {303, L"CTarmexConnectorForPivotWindowHelper"},
        {304, L"CTarmexPivotCupBearingOnVentCentreFrameHelper"},
        {305, L"CTarmexPivotCupBearingOnOuterCentreFrameHelper"},
    };
    for (const auto& [lType, pszClass] : aLines) {
        const std::unique_ptr<CTarmexWorkingHelper> pHelper = pivot.Helper(pivot.Working(lType, 0));
        // Stops the test on a missing line, since the next check calls through the pointer.
        ASSERT_TRUE(pHelper) << lType;
        EXPECT_EQ(CString(pHelper->GetRuntimeClassName()), CString(pszClass)) << lType;
    }
    // Every other type runs without a helper.
    for (long lType : {1L, 28L, 30L, 31L, 37L, 47L, 70L, 75L, 76L, 78L, 88L, 98L, 100L, 301L, 306L, 307L, 312L, 313L}) {
        // The list includes 312 and 313, the types the hinge-hole helper writes into a working.
        // Looked up again under its new type, such a working gets no helper.
        EXPECT_FALSE(pivot.Helper(pivot.Working(lType, 0))) << lType;
    }
}

TEST_F(WindowPivotHelpersTest, ThePivotVentFittingNeedsAPivotVentWithTheHandleWorking)
{
    struct SCase
    {
        const char* pszName;
        long lBarUseCase;
        long lOpeningType;
        long lType31FittingType; // of the bar's type-31 working; 0: none
        bool bInit;
        const char* pszWords = ""; // the condition the summary names when it does not take the bar
    };
    const char* const pszNoHandle = "its own conditions did not take the bar: the pivot vent's fitting needs the bar's "
                                    "working of type 31 for a fitting of type 24 (its handle); the bar has none";
    // Each refused row breaks one condition and meets the other two, so the words checked belong
    // to that condition. In the last row the bar does have a type-31 working, but for a fitting of
    // type 69, and it is treated like a bar with none.
    const SCase aCases[] = {
        {"vertical pivot vent", 230, s_lVerticalPivot, 24, true},
        {"horizontal pivot vent", 230, s_lHorizontalPivot, 24, true},
        {"the pivot frame is no vent", 231, s_lVerticalPivot, 24, false,
         "its own conditions did not take the bar: the pivot vent's fitting needs a bar of use case 230 (the pivot vent); "
         "the bar's use case is 231"},
        {"a tilt window", 230, 300, 24, false,
         "its own conditions did not take the bar: the pivot vent's fitting needs a field of a vertical or horizontal "
         "pivot window; the field's opening type is 300"},
        {"no type-31 working", 230, s_lVerticalPivot, 0, false, pszNoHandle},
        {"the type-31 working of another fitting", 230, s_lVerticalPivot, 69, false, pszNoHandle},
    };
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CPivotWindowBar pivot(c.lOpeningType, 13, 1, {}, c.lBarUseCase);
        // The helper searches the bar's workings, so the handle's working has to be there before
        // Init. Its part takes ID 2, because the bar's constructor has used 1.
        if (c.lType31FittingType != 0) {
            CPbzFittingPart* pHandle = AddFieldFittingPart(pivot.m_bar.Project(), pivot.m_bar.GetField(1), 2,
                                                           c.lType31FittingType, 0, L"GRIFF");
            AddFittingWorking(*pivot.m_bar.Piece(), PBZ::eSortWindowFitting, 31, pHandle);
        }
        // No joint is named: unlike the other pivot helpers tested here, this one does not depend
        // on a connection.
        CPbzWorking* pWorking = pivot.Working(302, -1);
        const std::unique_ptr<CTarmexWorkingHelper> pHelper = pivot.Helper(pWorking);
        ASSERT_TRUE(pHelper);
        summary.Reinitialize();
        summary.WorkingStarted(*pWorking);
        EXPECT_EQ(pHelper->Init(), c.bInit);
        // An accepted case keeps the default empty text, so this also checks that success leaves
        // no cause behind.
        EXPECT_EQ(summary.GetPendingCauses().ToUtf8(), c.pszWords);
    }
    summary.Reinitialize();
}

// The joint of the pivot window's centre frame: side 6 before side 4, the first joint when the working's
// joint lies before the bar's middle or the side has one joint, else the last (303 on side 4: always the
// last); then the use cases of bar and joined profile by opening.
TEST_F(WindowPivotHelpersTest, ThePivotHelpersFindTheCentreFrameJointAndItsUseCases)
{
    using SJoint = CPivotWindowBar::SJoint;
    struct SCase
    {
        const char* pszName;
        long lType;
        long lOpeningType;
        long lBarPbzUseCase; // UB
        long lPositionCode;  // L in its low bits
        // Kept as a vector because the cases differ in the number of joints; iJoint below is an
        // index into it.
        std::vector<SJoint> vctJoints;
        long iJoint; // the working's joint (-1: none)
        bool bInit;
        bool bSecond = false; // the working's joint is its second connection
        long lBarUseCase = 231;
    };
    const long V = s_lVerticalPivot;
    const long H = s_lHorizontalPivot;
    // Where a side has two joints, their use cases differ, so the result shows which was taken.
    // Type 305 with 9 at 100 and 5 at 900: a working at index 0 lies before the middle (500),
    // takes the first and passes; at index 1 it takes the last and fails. 499.99999 rounds to 500
    // as a float, so it no longer counts as before the middle. With 5 on side 6 and 9 on side 4,
    // side 6 decides, even though the working names the other joint.
    const SCase aCases[] = {
        // The outer centre frame's cup bearing (305).
        {"305 vertical, bar 12, frame 9", 305, V, 12, 1, {{6, 100.0, 9}}, 0, true},
        {"305 vertical, bar 13, frame 9", 305, V, 13, 1, {{6, 100.0, 9}}, 0, true},
        {"305 vertical, bar 18", 305, V, 18, 1, {{6, 100.0, 9}}, 0, false},
        {"305 vertical, frame 12", 305, V, 12, 1, {{6, 100.0, 12}}, 0, false},
        {"305 horizontal, bar 18, frame 9", 305, H, 18, 1, {{6, 100.0, 9}}, 0, true},
        {"305 horizontal, bar 12", 305, H, 12, 1, {{6, 100.0, 9}}, 0, false},
        {"305 on a tilt window", 305, 300, 12, 1, {{6, 100.0, 9}}, 0, false},
        {"305 on a bar that is no pivot frame", 305, V, 12, 1, {{6, 100.0, 9}}, 0, false, false, 230},
        {"305 without a joint on the working", 305, V, 12, 1, {{6, 100.0, 9}}, -1, false},
        {"305 at a joint that is no mitre", 305, V, 12, 1, {{6, 100.0, 9, 3}}, 0, false},
        {"305 before the middle: the first joint", 305, V, 12, 1, {{6, 100.0, 9}, {6, 900.0, 5}}, 0, true},
        {"305 past the middle: the last joint", 305, V, 12, 1, {{6, 100.0, 9}, {6, 900.0, 5}}, 1, false},
        {"305 past the middle, the last joint fits", 305, V, 12, 1, {{6, 100.0, 5}, {6, 900.0, 9}}, 1, true},
        {"305 by the working's second joint", 305, V, 12, 1, {{6, 100.0, 5}, {6, 900.0, 9}}, 1, true, true},
        {"305 in single precision the middle", 305, V, 12, 1, {{6, 499.99999, 9}, {6, 900.0, 5}}, 0, false},
        {"305 one joint on the side past the middle", 305, V, 12, 1, {{6, 900.0, 9}}, 0, true},
        {"305 side 4 first joint", 305, V, 12, 1, {{4, 100.0, 9}, {4, 900.0, 5}}, 0, true},
        {"305 side 6 before side 4", 305, V, 12, 1, {{6, 100.0, 5}, {4, 100.0, 9}}, 1, false},
        // The vent centre frame's cup bearing (304).
        {"304 vertical from side 6, bar 12", 304, V, 12, 1, {{6, 100.0, 18}}, 0, true},
        {"304 vertical from side 6, bar 13", 304, V, 13, 1, {{6, 100.0, 18}}, 0, true},
        {"304 vertical from side 6, bar 18", 304, V, 18, 1, {{6, 100.0, 18}}, 0, false},
        {"304 vertical from side 4, bar 18", 304, V, 18, 1, {{4, 100.0, 18}}, 0, true},
        {"304 vertical, frame 9", 304, V, 12, 1, {{4, 100.0, 9}}, 0, false},
        {"304 horizontal, bar 18, frame 12", 304, H, 18, 1, {{6, 100.0, 12}}, 0, true},
        {"304 horizontal, frame 9", 304, H, 18, 1, {{6, 100.0, 9}}, 0, false},
        {"304 horizontal, bar 12", 304, H, 12, 1, {{6, 100.0, 12}}, 0, false},
        {"304 side 4 first joint", 304, V, 12, 1, {{4, 100.0, 18}, {4, 900.0, 5}}, 0, true},
        // The pivot window's connector (303).
        {"303 side 6 horizontal, top", 303, H, 18, 3, {{6, 100.0, 12}}, 0, true},
        {"303 side 6 horizontal, left", 303, H, 18, 1, {{6, 100.0, 12}}, 0, false},
        {"303 side 6 horizontal, frame 9", 303, H, 18, 3, {{6, 100.0, 9}}, 0, false},
        {"303 side 6 vertical", 303, V, 13, 3, {{6, 100.0, 9}}, 0, false},
        {"303 side 4 vertical, bar 13, frame 9", 303, V, 13, 1, {{4, 100.0, 9}}, 0, true},
        {"303 side 4 vertical, bar 12", 303, V, 12, 1, {{4, 100.0, 9}}, 0, false},
        {"303 side 4 vertical, frame 12", 303, V, 13, 1, {{4, 100.0, 12}}, 0, false},
        {"303 side 4 horizontal, top", 303, H, 18, 3, {{4, 100.0, 12}}, 0, true},
        {"303 side 4 horizontal, left", 303, H, 18, 1, {{4, 100.0, 12}}, 0, false},
        {"303 side 4 always the last joint", 303, V, 13, 1, {{4, 100.0, 9}, {4, 900.0, 5}}, 0, false},
        {"303 side 4 the last joint fits", 303, V, 13, 1, {{4, 100.0, 5}, {4, 900.0, 9}}, 0, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The constructor takes an initializer_list, which a vector cannot be turned into, so the
        // bar starts without joints and the loop adds them afterwards.
        CPivotWindowBar pivot(c.lOpeningType, c.lBarPbzUseCase, c.lPositionCode, {}, c.lBarUseCase);
        for (const SJoint& joint : c.vctJoints)
            pivot.m_bar.Joint(joint.lSide, joint.lType, joint.dPosition, joint.lJoinedUseCase);
        // The helper comes from the product's table, so a case also depends on the right class
        // standing at its type.
        const std::unique_ptr<CTarmexWorkingHelper> pHelper = pivot.Helper(pivot.Working(c.lType, c.iJoint, c.bSecond));
        ASSERT_TRUE(pHelper);
        EXPECT_EQ(pHelper->Init(), c.bInit);
    }
}

// The joined profile's PBZ use case is looked up by the side of the joint taken: 2 for the side's last joint, 1 for
// its first. A joined use case 7 is the outer centre frame (9) only as side 2, another frame (5) as side 1.
TEST_F(WindowPivotHelpersTest, TheJoinedUseCaseIsLookedUpAsSide2AtTheLastJointAndSide1AtTheFirst)
{
    using SJoint = CPivotWindowBar::SJoint;
    struct SCase
    {
        const char* pszName;
        std::vector<SJoint> vctJoints;
        long iJoint;
        bool bInit;
    };
    // In the first case the joint at 900 lies past the middle, so 7 is looked up as side 2,
    // becomes 9 and fits the bar's 12. In the second the joint at 100 is the first one, 7 becomes
    // 5 as side 1, and the helper refuses. Looking it up as side 2 there would wrongly accept it.
    const SCase aCases[] = {
        {"past the middle: the last joint, side 2", {{6, 100.0, 5}, {6, 900.0, 7}}, 1, true},
        {"before the middle: the first joint, side 1", {{6, 100.0, 7}, {6, 900.0, 5}}, 0, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CPivotWindowBar pivot(s_lVerticalPivot, 12, 1, {});
        CPbzLookupTable table;
        // The bar's constructor has already set a lookup under the same name. This table takes its
        // place, so the row that maps the bar's 231 to 12 has to be repeated.
        table.AddRow({{CString(L"231"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}, L"12"});
        // The third column is the side of the joint. It is the only difference between the two
        // rows for use case 7.
        table.AddRow({{CString(L"7"), std::nullopt, CString(L"2"), std::nullopt, std::nullopt}, L"9"});
        table.AddRow({{CString(L"7"), std::nullopt, CString(L"1"), std::nullopt, std::nullopt}, L"5"});
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetLookup(L"pbzUseCase", table);
        for (const SJoint& joint : c.vctJoints)
            pivot.m_bar.Joint(joint.lSide, joint.lType, joint.dPosition, joint.lJoinedUseCase);
        const std::unique_ptr<CTarmexWorkingHelper> pHelper = pivot.Helper(pivot.Working(305, c.iJoint));
        ASSERT_TRUE(pHelper);
        EXPECT_EQ(pHelper->Init(), c.bInit);
    }
}

// A pivot-window helper that refuses names the combinations it takes at the joint it found.
TEST_F(WindowPivotHelpersTest, APivotHelpersRefusalNamesTheCombinationsItTakes)
{
    struct SCase
    {
        long lType;
        long lOpeningType;
        long lBarPbzUseCase;
        long lPositionCode;
        CPivotWindowBar::SJoint joint;
        const char* pszWords; // after "its own conditions did not take the bar: the pivot window's opening type "
    };
    // Each row is one value away from a combination that is taken: 305 needs 12 or 13 instead of
    // 18, 304 needs 12 instead of 9, the first 303 needs location code 3 instead of 1, and the
    // second 303 needs 13 instead of 12. The connector's words also depend on the side: on side 6
    // it offers the horizontal window alone, on side 4 both.
    const SCase aCases[] = {
        {305, s_lVerticalPivot, 18, 1, {6, 100.0, 9},
         "601, the bar's PBZ use case 18 and the joined profile's 9 at the joint on side 6 are not a combination this "
         "pivot-window fitting takes (it takes a vertical pivot window with the bar's PBZ use case 12 or 13 and the joined "
         "profile's 9, or a horizontal one with 18 and 9)"},
        {304, s_lHorizontalPivot, 18, 1, {6, 100.0, 9},
         "600, the bar's PBZ use case 18 and the joined profile's 9 at the joint on side 6 are not a combination this "
         "pivot-window fitting takes (it takes a vertical pivot window with the joined profile's PBZ use case 18, on side "
         "6 with the bar's 12 or 13, or a horizontal one with the bar's 18 and the joined profile's 12)"},
        {303, s_lHorizontalPivot, 18, 1, {6, 100.0, 12},
         "600, the bar's PBZ use case 18, the joined profile's 12 and the bar's location code 1 are not a combination the "
         "pivot-window connector takes (on side 6 it takes a horizontal pivot window with the bar's PBZ use case 18, the "
         "joined profile's 12 and location code 3)"},
        {303, s_lVerticalPivot, 12, 1, {4, 100.0, 9},
         "601, the bar's PBZ use case 12, the joined profile's 9 and the bar's location code 1 are not a combination the "
         "pivot-window connector takes (on side 4 it takes a vertical pivot window with the bar's PBZ use case 13 and the "
         "joined profile's 9, or a horizontal one with 18, 12 and location code 3)"},
    };
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.lType);
        CPivotWindowBar pivot(c.lOpeningType, c.lBarPbzUseCase, c.lPositionCode, {c.joint});
        CPbzWorking* pWorking = pivot.Working(c.lType, 0);
        const std::unique_ptr<CTarmexWorkingHelper> pHelper = pivot.Helper(pWorking);
        ASSERT_TRUE(pHelper);
        // Emptied and restarted for each case, so the text compared below holds the refusal of
        // this one helper.
        summary.Reinitialize();
        summary.WorkingStarted(*pWorking);
        EXPECT_FALSE(pHelper->Init());
        EXPECT_EQ(summary.GetPendingCauses().ToUtf8(),
                  std::string("its own conditions did not take the bar: the pivot window's opening type ") + c.pszWords);
    }
    summary.Reinitialize();
}

TEST_F(WindowPivotHelpersTest, TheConnectorSwapsLeftAndRightOnVerticalPivotWindowsAndVetoesTheWorkingsOwnRules)
{
    struct SCase
    {
        const char* pszName;
        long lType; // 37: a type without a helper
        long lOpeningType;
        // Set on the working directly, because the working's own rules go by this value and not by
        // the PBZ use case of the bar.
        long lWorkingUseCase;
        // The marks in the form SideChanges returns them: RL for left and right, AE for start and
        // end, empty for no change.
        const wchar_t* pszChanges;
    };
    // An inward DIN-left pivot frame (bar use case 231): the working's own rules turn left and right for
    // the working's use case 12 on a vertical pivot window, start and end for 18 on a horizontal one.
    const SCase aCases[] = {
        {"own rules, vertical, 12", 37, s_lVerticalPivot, 12, L"RL"},
        {"own rules, vertical, 9", 37, s_lVerticalPivot, 9, L""},
        {"own rules, horizontal, 18", 37, s_lHorizontalPivot, 18, L"AE"},
        {"connector, vertical, 12: its swap instead", 303, s_lVerticalPivot, 12, L"RL"},
        {"connector, vertical, 9: its swap alone", 303, s_lVerticalPivot, 9, L"RL"},
        {"connector, horizontal, 18: no change at all", 303, s_lHorizontalPivot, 18, L""},
        {"cup bearing keeps the own rules", 304, s_lVerticalPivot, 12, L"RL"},
        {"pivot vent fitting keeps the own rules", 302, s_lHorizontalPivot, 18, L"AE"},
    };
    // The rows with type 37 show what the working's own rules do alone; the rows with 303 show the
    // connector in their place. For use case 12 on a vertical window both would swap left and
    // right, yet one RL is expected, and for 9 the swap comes from the connector alone. On a
    // horizontal window the AE of the own rules disappears.
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CPivotWindowBar pivot(c.lOpeningType, 13, 2, {{4, 100.0, 9}});
        pivot.m_bar.GetField(1)->SetOpeningCode(s_lInwardLeft);
        CPbzWorking* pWorking = pivot.Working(c.lType, 0);
        pWorking->SetPbzUseCase(c.lWorkingUseCase);
        const std::unique_ptr<CTarmexWorkingHelper> pHelper = pivot.Helper(pWorking);
        // Type 37 has no line in the table, so its rows go on with a null helper, and the next
        // call then leaves the working to its own rules.
        EXPECT_EQ(pHelper != nullptr, c.lType != 37);
        pivot.m_working.SetWorkingHelper(pHelper.get());
        EXPECT_EQ(pivot.m_working.SideChangesOf(pWorking), CString(c.pszChanges));
        // The helper is destroyed at the end of this pass, before the bar and its working. Taking
        // it out first keeps the working from holding a pointer to a deleted object.
        pivot.m_working.SetWorkingHelper(nullptr);
    }
}
