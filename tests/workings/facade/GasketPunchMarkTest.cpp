// The gasket punch mark and the sash-bar workings: the joint's distance and right angle, the key by the
// bar's system, and what becomes of the macros' reference points.

#include "FacadeTestSupport.h"
#include "dbi/DbiConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "support/TestBarBuilder.h"
#include "working/PbzWorkerTables.h"
#include "workings/facade/TarmexDrillingSashBar.h"
#include "workings/facade/TarmexGasketPunchMark.h"
#include "workings/facade/TarmexMillingSashBar.h"
#include "workings/facade/TarmexNotchGlazingBead.h"

#include <numbers>

namespace {

// Joint angles are in radians; MakeBar takes this value as its default, so a test passes an angle
// only where the joint is slanted.
constexpr double s_dRight = std::numbers::pi / 2.0;

// Apart from the dispatcher test, the tests follow one path: MakeBar builds a bar with a single
// joint and a single working on it, Run drives a working class over that working, and Names or the
// single getters read the key it formed. Macros come out only where the test has first added a
// matching rule row with AddRows, so a test of the key alone can leave the rows out and expect an
// empty list. The bar must outlive the run, since Go is handed raw pointers into it.
class GasketPunchMarkTest : public CFacadeTest
{
protected:
    // A bar of the use case, system and profile type, 3000 mm long and 150 mm deep, in the fixture's
    // job, with one joint (type 8) of a profile of lJoinedUseCase at dDistance and the working lType on it.
    std::unique_ptr<CTestBarBuilder> MakeBar(long lSystem, long lWorkingType, double dDistance = 1000.0,
                                             double dAngle = s_dRight, long lSide = 4, long lUseCase = 60,
                                             long lProfileType = 60, long lJoinedUseCase = 61)
    {
        auto pBar = std::make_unique<CTestBarBuilder>(lUseCase, 3000.0, L"322150", lSystem);
        // The piece gets the address of the fixture's creator, so a machine type set on m_creator
        // after this call still reaches the working. TheKeyFollowsTheBarsSystem relies on that.
        pBar->Piece()->SetCreator(&m_creator);
        pBar->Piece()->SetProfileType(lProfileType);
        pBar->Piece()->SetDepth(150.0);
        // Joint and working share lSide. The working type must fit the class that is run, and the
        // rule rows carry it too: 228 is the gasket punch mark, 254 the glazing bead notch, 255
        // the sash bar drilling and 256 the sash bar milling.
        pBar->Joint(lSide, 8, dDistance, lJoinedUseCase, 0, 0, dAngle).Working(2, lWorkingType, lSide, 0);
        // The joined profile's type is fixed, so a key that names it reads "ConnPrType77".
        pBar->GetJoined(0)->SetProfileType(77);
        return pBar;
    }

    // The working comes in by reference, so the caller can still read its key, distance and angle
    // after the run.
    template <class TFacade>
    CTVector<CTarmexMacro> Run(TFacade& facade, CTestBarBuilder& bar)
    {
        CTVector<CTarmexMacro> vctMacros;
        CPbzWorking* pWorking = bar.Piece()->GetFirstWorking();
        pWorking->SetExecuted(false);
        facade.Go(vctMacros, pWorking, bar.Piece());
        return vctMacros;
    }

    // The names the working's key held when nothing was read.
    template <class TFacade>
    static std::array<CString, 6> Names(const TFacade& facade)
    {
        // The order is that of the six names in a FacadeRule key, so an expected array and a row's
        // key can be compared place by place.
        return {facade.GetName1(), facade.GetName2(), facade.GetName3(),
                facade.GetName4(), facade.GetName5(), facade.GetName6()};
    }
};

using N = std::array<CString, 6>;
// A name the working leaves unset reads "-1", and the rule rows write the same text in that place.
// That is how a row without a third name matches a mark that never set one.
const CString s_none = L"-1";

// The limit is pinned from both sides. Pi/2 is 1.5707963, so 1.5707 lies 0.0000963 off and still
// counts, while 1.5709 lies 0.0001037 off and does not.
TEST_F(GasketPunchMarkTest, AJointCountsAsRectangularWithinATenThousandthOfARadian)
{
    const struct
    {
        double dAngle;
        bool bRectangular;
    } aCases[] = {{s_dRight, true}, {1.5708, true}, {1.5707, true}, {1.5709, false}, {std::numbers::pi / 4.0, false}};
    for (const auto& c : aCases) {
        auto pBar = MakeBar(41, 228, 1000.0, c.dAngle);
        CTarmexGasketPunchMark mark;
        Run(mark, *pBar);
        EXPECT_EQ(mark.GetRectangular(), c.bRectangular) << c.dAngle;
        // An angle outside the tolerance gets no name of its own; Name2 just stays unset.
        EXPECT_EQ(mark.GetName2(), c.bRectangular ? CString(L"Rectangular") : s_none) << c.dAngle;
        EXPECT_DOUBLE_EQ(mark.GetDistance(), 1000.0);
    }
}

// Both ends belong to the bar: on 3000 mm the distances 0.0 and 3000.0 give a macro, and half a
// millimetre beyond either end gives none.
TEST_F(GasketPunchMarkTest, AJointOffTheBarReadsNoRule)
{
    // The formula turns millimetres into tenths, and the result is cut to a whole number, not
    // rounded: 1234.56 * 10 = 12345.6 becomes 12345.
    AddRows({FacadeRule(1, 41, 228, 8, 60, {L"GasketPunchMark", L"Rectangular", L"-1", L"-1", L"-1", L"-1"}, 712,
                        {L"Distance*10"})});
    const struct
    {
        double dDistance;
        long lMeasure; // -1: no macro
    } aCases[] = {{-0.5, -1}, {3000.5, -1}, {0.0, 0}, {3000.0, 30000}, {1234.56, 12345}};
    for (const auto& c : aCases) {
        auto pBar = MakeBar(41, 228, c.dDistance);
        CTarmexGasketPunchMark mark;
        const CTVector<CTarmexMacro> vctMacros = Run(mark, *pBar);
        if (c.lMeasure < 0) {
            EXPECT_TRUE(vctMacros.empty()) << c.dDistance;
            // Name2 stays unset as well, although the joint is at a right angle: the position has
            // to be tested before any name is set.
            EXPECT_EQ(Names(mark), (N{s_none, s_none, s_none, s_none, s_none, s_none})) << c.dDistance;
        } else {
            ASSERT_EQ(vctMacros.size(), 1u) << c.dDistance;
            // Measures are counted from 1, so at(1) is the result of the row's first formula.
            EXPECT_EQ(vctMacros[0].GetMasses().at(1), c.lMeasure);
            EXPECT_EQ(vctMacros[0].GetMakroNr(), 712);
        }
    }
}

// Profile type 127 shows how the systems differ: system 50 leaves the whole key unset, while
// system 41 drops only "GasketPunchMark" and still names the right angle. The depth limit of
// system 50 is 250 itself: on machine 30342 a depth of 249.9 is punched and 250.0 is not, while
// machine 30343 also takes 260.0.
TEST_F(GasketPunchMarkTest, TheKeyFollowsTheBarsSystem)
{
    const struct
    {
        long lSystem;
        long lProfileType;
        double dDepth;
        long lMachineType;
        N names;
        // The defaults stand last so that a row can leave them out. A row that needs another use
        // case must spell out the angle before it.
        double dAngle = s_dRight;
        long lUseCase = 60;
    } aCases[] = {
        // Tolvo 50: only profile type 929 is punched; the right angle is named anyway.
        {60, 929, 150.0, 0, {L"GasketPunchMark", L"Rectangular", s_none, s_none, s_none, s_none}},
        {60, 930, 150.0, 0, {s_none, L"Rectangular", s_none, s_none, s_none, s_none}},
        {60, 929, 150.0, 0, {L"GasketPunchMark", s_none, s_none, s_none, s_none, s_none}, std::numbers::pi / 4.0},
        // Korsa 50 Plus S: never profile type 127; deep profiles only on machine 30343.
        {50, 127, 150.0, 30343, {s_none, s_none, s_none, s_none, s_none, s_none}},
        {50, 60, 260.0, 30343, {L"GasketPunchMark", L"Rectangular", s_none, s_none, s_none, s_none}},
        {50, 60, 260.0, 30342, {s_none, L"Rectangular", s_none, s_none, s_none, s_none}},
        {50, 60, 249.9, 30342, {L"GasketPunchMark", L"Rectangular", s_none, s_none, s_none, s_none}},
        {50, 60, 250.0, 30342, {s_none, L"Rectangular", s_none, s_none, s_none, s_none}},
        {50, 60, 150.0, 0, {L"GasketPunchMark", s_none, s_none, s_none, s_none, s_none}, std::numbers::pi / 4.0},
        // Korsa Plus: every profile type but 127.
        {41, 60, 400.0, 0, {L"GasketPunchMark", L"Rectangular", s_none, s_none, s_none, s_none}},
        {41, 127, 150.0, 0, {s_none, L"Rectangular", s_none, s_none, s_none, s_none}},
        {41, 60, 150.0, 0, {L"GasketPunchMark", s_none, s_none, s_none, s_none, s_none}, std::numbers::pi / 4.0},
        // ... and its profile type in Name5 only for the bars of use case 44 and profile type 84.
        {41, 84, 150.0, 0, {L"GasketPunchMark", L"Rectangular", s_none, s_none, L"PrType84", s_none}, s_dRight, 44},
        {41, 85, 150.0, 0, {L"GasketPunchMark", L"Rectangular", s_none, s_none, s_none, s_none}, s_dRight, 44},
        {41, 84, 150.0, 0, {L"GasketPunchMark", L"Rectangular", s_none, s_none, s_none, s_none}, s_dRight, 45},
        // Any other system: nothing.
        {42, 60, 150.0, 30343, {s_none, s_none, s_none, s_none, s_none, s_none}},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, 228, 1000.0, c.dAngle, 4, c.lUseCase, c.lProfileType);
        pBar->Piece()->SetDepth(c.dDepth);
        // The creator is shared by all cases, so the machine type is set for each of them, 0
        // included; otherwise 30343 from one row would carry over into the next.
        m_creator.SetMachineType(c.lMachineType);
        CTarmexGasketPunchMark mark;
        EXPECT_TRUE(Run(mark, *pBar).empty());
        EXPECT_EQ(Names(mark), c.names) << "system " << c.lSystem << ", type " << c.lProfileType << ", depth "
                                        << c.dDepth << ", machine " << c.lMachineType << ", angle " << c.dAngle
                                        << ", use case " << c.lUseCase;
    }
}

// Name6 is filled only for the joint on side 5, from the side of the joined profile that holds the
// partner connection: 2 gives "Links", 1 gives "Rechts", 3 gives nothing. The one rule row asks
// for "Links", so only the first case yields a macro.
TEST_F(GasketPunchMarkTest, AKorsaPlusBarOfUseCase44AndType84NamesItsTypeAndThePartnersSide)
{
    AddRows({FacadeRule(1, 41, 228, 8, 44, {L"GasketPunchMark", L"Rectangular", L"-1", L"-1", L"PrType84", L"Links"},
                        712, {L"Distance*10"})});
    const struct
    {
        long lSide;
        long lPartnerSide; // 0: no partner
        const wchar_t* pszName6;
    } aCases[] = {{5, 2, L"Links"}, {5, 1, L"Rechts"}, {5, 3, L"-1"}, {5, 0, L"-1"}, {4, 2, L"-1"}};
    for (const auto& c : aCases) {
        auto pBar = MakeBar(41, 228, 1000.0, s_dRight, c.lSide, 44, 84);
        CPbzConnection* pJoint = pBar->GetJoint(0);
        if (c.lPartnerSide == 0) {
            // Cleared explicitly, so that the case does not depend on what the builder has linked.
            pJoint->SetPartnerConnection(nullptr);
        } else {
            auto pPartner = std::make_unique<CPbzConnection>(99);
            pPartner->SetConnectedProfile(pBar->Piece());
            // The project takes over ownership and hands back a raw pointer. After the move
            // pPartner is empty, so only p may be used from here on.
            CPbzConnection* p = pBar->Project().AddConnection(std::move(pPartner));
            // The connection has to be entered on a side of the joined profile, because the
            // expected name follows from that side and not from the joint's own.
            pBar->GetJoined(0)->EnsureConnectionSide(static_cast<PBZ::EProfileSide>(c.lPartnerSide)).AddConnection(p);
            pJoint->SetPartnerConnection(p);
        }
        CTarmexGasketPunchMark mark;
        const CTVector<CTarmexMacro> vctMacros = Run(mark, *pBar);
        SCOPED_TRACE(testing::Message() << "side " << c.lSide << ", partner on " << c.lPartnerSide);
        // Wrapping the literal in a CString compares the text; two plain wchar_t pointers would be
        // compared by address.
        if (CString(c.pszName6) == L"Links") {
            ASSERT_EQ(vctMacros.size(), 1u);
            EXPECT_TRUE(vctMacros[0].GetDontChangeDuringAdd());
            EXPECT_EQ(vctMacros[0].GetReferencePoint(), CString(L"AOL"));
        } else {
            EXPECT_TRUE(vctMacros.empty());
            // Name5 is set whatever the partner is, so it is Name6 alone that keeps the row from
            // matching here.
            EXPECT_EQ(mark.GetName5(), CString(L"PrType84"));
            EXPECT_EQ(mark.GetName6(), CString(c.pszName6));
        }
    }
}

// The flag needs either system 41 or use case 44 together with profile type 84; 50/60/84 and
// 50/44/85 each miss one half of that pair. The bar 50/44/84 matches a row whose fifth name is
// "-1" and still stays unchanged, so the flag goes by the bar's own values and not by the key.
TEST_F(GasketPunchMarkTest, OnlyKorsaPlusMacrosAndThoseOfUseCase44Type84StayUnchanged)
{
    AddRows({FacadeRule(1, 41, 228, 8, 60, {L"GasketPunchMark", L"Rectangular", L"-1", L"-1", L"-1", L"-1"}, 712, {L"1"}),
             FacadeRule(2, 60, 228, 8, 60, {L"GasketPunchMark", L"Rectangular", L"-1", L"-1", L"-1", L"-1"}, 712, {L"1"}),
             FacadeRule(3, 60, 228, 8, 44, {L"GasketPunchMark", L"Rectangular", L"-1", L"-1", L"PrType84", L"-1"}, 712,
                        {L"1"}),
             FacadeRule(4, 50, 228, 8, 44, {L"GasketPunchMark", L"Rectangular", L"-1", L"-1", L"-1", L"-1"}, 712, {L"1"}),
             FacadeRule(5, 50, 228, 8, 60, {L"GasketPunchMark", L"Rectangular", L"-1", L"-1", L"-1", L"-1"}, 712, {L"1"})});
    const struct
    {
        long lSystem, lUseCase, lProfileType;
        bool bDontChange;
    } aCases[] = {{41, 60, 60, true},  {60, 60, 929, false}, {50, 44, 84, true},
                  {50, 60, 84, false}, {50, 44, 85, false}};
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, 228, 1000.0, s_dRight, 4, c.lUseCase, c.lProfileType);
        CTarmexGasketPunchMark mark;
        const CTVector<CTarmexMacro> vctMacros = Run(mark, *pBar);
        SCOPED_TRACE(testing::Message() << "system " << c.lSystem << ", use case " << c.lUseCase << ", type " << c.lProfileType);
        ASSERT_EQ(vctMacros.size(), 1u);
        EXPECT_EQ(vctMacros[0].GetDontChangeDuringAdd(), c.bDontChange);
    }
}

TEST_F(GasketPunchMarkTest, SashBarWorkIsForSystem42Only)
{
    auto pBar = MakeBar(41, 255);
    CTarmexDrillingSashBar drilling;
    Run(drilling, *pBar);
    EXPECT_EQ(drilling.GetName1(), s_none);

    auto pBar42 = MakeBar(42, 255);
    CTarmexDrillingSashBar drilling42;
    Run(drilling42, *pBar42);
    // The numbers come from the profile types: 60 is MakeBar's default for the bar, 77 the type it
    // gives the joined profile.
    EXPECT_EQ(Names(drilling42), (N{L"DrillingSashbar", L"PrType60", L"ConnPrType77", s_none, s_none, s_none}));

    auto pNotch = MakeBar(42, 254);
    CTarmexNotchGlazingBead notch;
    Run(notch, *pNotch);
    EXPECT_EQ(Names(notch), (N{L"NotchGlazingBead", L"PrType60", L"ConnPrType77", s_none, s_none, s_none}));
    auto pNotch41 = MakeBar(41, 254);
    CTarmexNotchGlazingBead notch41;
    Run(notch41, *pNotch41);
    EXPECT_EQ(notch41.GetName1(), s_none);
}

// System 42, a right angle and a joined use case of 397 or 399 must all hold. Each case without a
// macro breaks just one of them: use case 398, an angle of 45 degrees, or system 41.
TEST_F(GasketPunchMarkTest, SashBarMillingNeedsARightAngleAndASashBarOfUseCase397Or399)
{
    // The height belongs to article 322150, the one MakeBar gives the bar. The lambda is called on
    // the spot, to set one field and leave the others at their defaults.
    CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"322150", [] {
        CPbzSystemData::SArticleValues values;
        values.dBarHeight = 42.5;
        return values;
    }());
    // The formula reads that height: 42.5 * 10 = 425. The milling key carries no profile types, so
    // the other five names are "-1".
    AddRows({FacadeRule(1, 42, 256, 8, 60, {L"MillingSashbar", L"-1", L"-1", L"-1", L"-1", L"-1"}, 100,
                        {L"BarHeight*10"})});
    const struct
    {
        double dAngle;
        long lJoinedUseCase;
        size_t nMacros;
        long lSystem = 42;
    } aCases[] = {{s_dRight, 399, 1}, {s_dRight, 397, 1}, {s_dRight, 398, 0}, {std::numbers::pi / 4.0, 399, 0},
                  {s_dRight, 399, 0, 41}};
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, 256, 1000.0, c.dAngle, 4, 60, 60, c.lJoinedUseCase);
        CTarmexMillingSashBar milling;
        const CTVector<CTarmexMacro> vctMacros = Run(milling, *pBar);
        EXPECT_EQ(milling.GetName1(), c.nMacros == 1 ? CString(L"MillingSashbar") : s_none)
            << c.dAngle << ", " << c.lJoinedUseCase << ", system " << c.lSystem;
        ASSERT_EQ(vctMacros.size(), c.nMacros) << c.dAngle << ", " << c.lJoinedUseCase << ", system " << c.lSystem;
        if (c.nMacros == 1) {
            EXPECT_EQ(vctMacros[0].GetMasses().at(1), 425);
        }
    }
    // The article values do not belong to the fixture, so they are cleared here lest the height
    // reach a later test.
    CPbzDBHandling::GetObjectW()->GetSystemData()->Reset();
}

TEST_F(GasketPunchMarkTest, SashBarDrillingOnSide4ExchangesRightAndLeft)
{
    CTarmexFacadeWorkingData row =
        FacadeRule(1, 42, 255, 8, 60, {L"DrillingSashbar", L"PrType60", L"ConnPrType77", L"-1", L"-1", L"-1"}, 100, {L"1"});
    // The R in the stored point makes the exchange visible: side 4 turns "ARO" into "ALO", while
    // sides 2 and 6 pass it on as stored.
    row.SetReferencePoint(L"ARO");
    AddRows({row});
    const struct
    {
        long lSide;
        const wchar_t* pszReferencePoint;
    } aCases[] = {{4, L"ALO"}, {2, L"ARO"}, {6, L"ARO"}};
    for (const auto& c : aCases) {
        auto pBar = MakeBar(42, 255, 1000.0, s_dRight, c.lSide);
        CTarmexDrillingSashBar drilling;
        const CTVector<CTarmexMacro> vctMacros = Run(drilling, *pBar);
        ASSERT_EQ(vctMacros.size(), 1u) << c.lSide;
        EXPECT_EQ(vctMacros[0].GetReferencePoint(), CString(c.pszReferencePoint)) << c.lSide;
        EXPECT_TRUE(vctMacros[0].GetDontChangeDuringAdd());
    }
}

// The three sash-bar workings: a joint off the bar reads no rule; every macro stays as made when added,
// with R and L exchanged on side 4 only.
TEST_F(GasketPunchMarkTest, EachSashBarWorkingNeedsItsJointOnTheBarAndMirrorsOnSide4)
{
    std::vector<CTarmexFacadeWorkingData> vctRows;
    for (long lType : {254L, 255L, 256L}) {
        const wchar_t* pszKey = lType == 254 ? L"NotchGlazingBead" : lType == 255 ? L"DrillingSashbar" : L"MillingSashbar";
        // The milling key sets its first name only, so its row must hold "-1" where the other two
        // name the profile types, or it would not match.
        const bool bMilling = lType == 256;
        CTarmexFacadeWorkingData row =
            FacadeRule(lType, 42, lType, 8, 60,
                       {pszKey, bMilling ? L"-1" : L"PrType60", bMilling ? L"-1" : L"ConnPrType77", L"-1", L"-1", L"-1"},
                       100, {L"1"});
        row.SetReferencePoint(L"ARO");
        vctRows.push_back(row);
    }
    AddRows(vctRows);
    const struct
    {
        double dDistance;
        long lSide;
        const wchar_t* pszReferencePoint; // nullptr: no macro
    } aCases[] = {{1000.0, 4, L"ALO"}, {1000.0, 2, L"ARO"}, {1000.0, 3, L"ARO"},
                  {3000.0, 4, L"ALO"}, {3000.5, 4, nullptr}, {-0.5, 4, nullptr}};
    // One fresh working per joint, as the dispatcher makes them.
    auto check = [&](auto prototype, long lType) {
        for (const auto& c : aCases) {
            SCOPED_TRACE(testing::Message() << "type " << lType << " at " << c.dDistance << " on side " << c.lSide);
            // Use case 399 serves all three types: the milling insists on 397 or 399, and the
            // other two give their macro with it as well.
            auto pBar = MakeBar(42, lType, c.dDistance, s_dRight, c.lSide, 60, 60, 399);
            // Each case runs on a copy. The prototype itself is never run, so no key or measure of
            // an earlier case is carried over.
            auto facade = prototype;
            const CTVector<CTarmexMacro> vctMacros = Run(facade, *pBar);
            if (!c.pszReferencePoint) {
                EXPECT_TRUE(vctMacros.empty());
                EXPECT_EQ(facade.GetName1(), s_none);
                continue;
            }
            ASSERT_EQ(vctMacros.size(), 1u);
            EXPECT_EQ(vctMacros[0].GetReferencePoint(), CString(c.pszReferencePoint));
            EXPECT_TRUE(vctMacros[0].GetDontChangeDuringAdd());
        }
    };
    check(CTarmexNotchGlazingBead(), 254);
    check(CTarmexDrillingSashBar(), 255);
    check(CTarmexMillingSashBar(), 256);
}

// On system 41 only the gasket punch mark finds its rule; the sash-bar workings belong to system
// 42 and give nothing. They are marked as executed all the same, so the flag tells that a working
// was handled, not that it made a macro.
TEST_F(GasketPunchMarkTest, TheDispatcherRunsTheFourWorkingsOnAFreshList)
{
    AddRows({FacadeRule(1, 41, 228, 8, 60, {L"GasketPunchMark", L"Rectangular", L"-1", L"-1", L"-1", L"-1"}, 712,
                        {L"Distance*10"})});
    for (long lType : {228L, 254L, 255L, 256L}) {
        const CPbzWorkerTables::Entry pfnEntry = CPbzWorkerTables::GetProduct().FindJoint(lType);
        // This check must be fatal, because the entry is called through the pointer right below.
        ASSERT_NE(pfnEntry, nullptr) << lType;
        auto pBar = MakeBar(41, lType);
        CTVector<CTarmexMacro> vctMacros;
        pfnEntry(pBar->Piece(), pBar->Piece()->GetFirstWorking(), vctMacros);
        EXPECT_TRUE(pBar->Piece()->GetFirstWorking()->IsExecuted()) << lType;
        EXPECT_EQ(vctMacros.size(), lType == 228 ? 1u : 0u) << lType;
    }
}

} // namespace
