// The polygon and the profiled notch: the joint's place along the bar, the partner's alpha and the
// joined profile's rotation.

#include "FacadeTestSupport.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "support/TestBarBuilder.h"
#include "workings/facade/TarmexPolygonAndProfiledNotch.h"

#include <numbers>

namespace {

constexpr double s_dRight = std::numbers::pi / 2.0;
constexpr double s_dDeg = std::numbers::pi / 180.0;
const CString s_none = L"-1";

// Fixture for both notches: each test builds one bar per table row, runs a notch on its first
// working and reads back the key names and macros. The bars share m_partner, so only the bar built
// last has the partner alpha it was given.
class PolygonAndProfiledNotchTest : public CFacadeTest
{
protected:
    // A 3000 mm Korsa Plus bar of profile type 6 joined on lSide at dDistance by a profile of type
    // lConnType; the partner connection's alpha dPartnerAlpha.
    std::unique_ptr<CTestBarBuilder> MakeBar(long lWorkingType, double dDistance, double dPartnerAlpha,
                                             double dAngle = s_dRight, long lSide = 4, long lConnType = 77)
    {
        // Every case starts from system 41 and profile type 6. The key table overrides both after
        // the call, because a bar of type 5 or of another system may get no key at all.
        auto pBar = std::make_unique<CTestBarBuilder>(42, 3000.0, L"322150", 41);
        pBar->Piece()->SetCreator(&m_creator);
        pBar->Piece()->SetProfileType(6);
        pBar->Joint(lSide, 8, dDistance, 61, 0, 0, dAngle).Working(2, lWorkingType, lSide, 0);
        pBar->GetJoined(0)->SetProfileType(lConnType);
        // The alpha is set on the partner connection, not on the bar's own joint, and is expected
        // in radians. Each call overwrites the value of the previous bar.
        m_partner.SetAlpha(dPartnerAlpha);
        pBar->GetJoint(0)->SetPartnerConnection(&m_partner);
        return pBar;
    }
    // A template, because the polygon and the profiled notch are separate classes that are run in
    // the same way.
    template <class T>
    static CTVector<CTarmexMacro> Run(T& facade, CTestBarBuilder& bar)
    {
        CTVector<CTarmexMacro> vct;
        facade.Go(vct, bar.Piece()->GetFirstWorking(), bar.Piece());
        return vct;
    }

    // The joint is given this object's address. As a fixture member it outlives the bars, which
    // are local to the test loops.
    CPbzConnection m_partner;
};

// Both ends of the 3000 mm bar still count as on it: 0 and 3000 give a key, 3000.1 gives none. An
// alpha of 0.5 degrees is too small, and 0.1 rad off the right angle, about 5.7 degrees, is too
// much.
TEST_F(PolygonAndProfiledNotchTest, PolygonNotchNeedsAnAngledPartnerARightAngleAndAPlaceOnTheBar)
{
    // The only row is for the convex key, so the concave case can be checked by its names but not
    // by a macro.
    AddRows({FacadeRule(1, 41, 247, 8, 42, {L"PolygonNotch", L"convex", L"-1", L"-1", L"-1", L"-1"}, 100,
                        {L"NotchDepth*100"})});
    const struct
    {
        double dDistance;
        double dAlphaDeg;
        double dAngle;
        CString strName1, strName2;
    } aCases[] = {
        {1000.0, 5.0, s_dRight, L"PolygonNotch", L"convex"},
        {0.0, 5.0, s_dRight, L"PolygonNotch", L"convex"},
        {3000.0, -5.0, s_dRight, L"PolygonNotch", L"concave"},
        {3000.1, 5.0, s_dRight, s_none, s_none},
        {1000.0, 0.5, s_dRight, s_none, s_none},
        {1000.0, 5.0, s_dRight + 0.1, s_none, s_none},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(247, c.dDistance, c.dAlphaDeg * s_dDeg, c.dAngle);
        CTarmexPolygonNotch notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        CTVector<CTarmexMacro> vct = Run(notch, *pBar);
        EXPECT_EQ(notch.GetName1(), c.strName1) << c.dDistance << " " << c.dAlphaDeg;
        EXPECT_EQ(notch.GetName2(), c.strName2) << c.dDistance << " " << c.dAlphaDeg;
        // The convex cases all have an alpha of 5 degrees, so one expected measure serves them
        // all.
        if (c.strName2 == L"convex") {
            // ASSERT leaves the whole test on failure, which keeps vct[0] from being read in an
            // empty vector.
            ASSERT_EQ(vct.size(), 1u);
            // tan(5 deg) is 0.08749, times 12.4 gives 1.085 mm; the row's factor of 100 makes that
            // 108.5, which arrives as the whole number 108.
            EXPECT_EQ(vct[0].GetMasses().at(1), 108L); // tan(5 deg) * 12.4 mm
            EXPECT_TRUE(vct[0].GetDontChangeDuringAdd());
            EXPECT_EQ(vct[0].GetReferencePoint(), CString(L"AOR"));
        }
    }
}

// The polygon notch's key by system family, bar, the partner's alpha and the profiles linked at the
// joint's side: convex for a rising joint, concave for a falling one unless a profile of use case
// 167 stands linked there.
TEST_F(PolygonAndProfiledNotchTest, PolygonNotchKeyTable)
{
    // System 71 has the KorsaPlus family alone, which shows that this family by itself is not
    // enough for a key.
    SetSystems({{70, {L"Facade", L"KorsaPlus", L"Korsa60Plus"}}, {71, {L"Facade", L"KorsaPlus"}}});
    ArticleFamily(L"DrainageL2", L"L2");
    const struct
    {
        const char* pszPins;
        long lSystem;
        double dAlphaDeg;
        long lLinkedUseCase; // 0: nothing linked
        long lProfileType;
        const wchar_t* pszConnected;
        const char* pszNames;
    } aCases[] = {
        {"Korsa 50 Plus, rising", 41, 5.0, 0, 6, L"322160", "PolygonNotch|convex"},
        {"Korsa 50 Plus, falling, nothing linked", 41, -5.0, 0, 6, L"322160", "PolygonNotch|concave"},
        {"Korsa 50 Plus, falling, linked 167", 41, -5.0, 167, 6, L"322160", "-1|-1"},
        {"Korsa 50 Plus, falling, linked 44", 41, -5.0, 44, 6, L"322160", "PolygonNotch|concave"},
        {"Korsa 50 Plus, rising, linked 167", 41, 5.0, 167, 6, L"322160", "PolygonNotch|convex"},
        {"Korsa 50 Plus, 15 degrees", 41, 15.0, 0, 6, L"322160", "PolygonNotch|convex"},
        {"Korsa 50 Plus, 15.5 degrees", 41, 15.5, 0, 6, L"322160", "-1|-1"},
        {"Korsa 60 Plus, rising", 70, 5.0, 0, 6, L"322160", "PolygonNotch|convex"},
        {"Korsa 60 Plus, falling, linked 167", 70, -5.0, 167, 6, L"322160", "-1|-1"},
        {"Korsa 60 Plus, 10 degrees", 70, 10.0, 0, 6, L"322160", "PolygonNotch|convex"},
        {"Korsa 60 Plus, 12 degrees", 70, 12.0, 0, 6, L"322160", "-1|-1"},
        {"Korsa 50 Plus S", 50, 5.0, 0, 6, L"322160", "-1|-1"},
        {"another Korsa Plus", 71, 5.0, 0, 6, L"322160", "-1|-1"},
        {"bar of type 5", 41, 5.0, 0, 5, L"322160", "-1|-1"},
        {"connected level 2", 41, 5.0, 0, 6, L"L2", "-1|-1"},
    };
    // Distance and angle keep values that the test above accepts, so a missing key comes from the
    // table's own columns. No rows are added, hence only the names are compared. The alpha limit
    // differs by system: 15 degrees still passes for system 41, while 12 is already too much for
    // system 70.
    for (const auto& c : aCases) {
        auto pBar = MakeBar(247, 1000.0, c.dAlphaDeg * s_dDeg);
        pBar->Piece()->SetSystemIDs(c.lSystem, 0, 0);
        pBar->Piece()->SetProfileType(c.lProfileType);
        pBar->GetJoined(0)->SetArticleNo(c.pszConnected);
        if (c.lLinkedUseCase != 0) {
            // This second joint gets index 1, after the one from MakeBar at index 0. It must also
            // be added as a link on the side, and that is done only for rows with a linked use
            // case.
            pBar->Joint(3, 8, 500.0, c.lLinkedUseCase);
            pBar->Piece()->EnsureConnectionSide(PBZ::eSideLeft).AddLink(pBar->GetJoint(1));
        }
        CTarmexPolygonNotch notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(notch, *pBar);
        EXPECT_EQ((notch.GetName1() + L"|" + notch.GetName2()).ToUtf8(), c.pszNames) << c.pszPins;
    }
}

// With eRot0 the macro comes in the near half, with eRot5 in the far half. The middle at 1500 mm
// belongs to the near half, so there eRot0 yields a macro and eRot5 none.
TEST_F(PolygonAndProfiledNotchTest, ProfiledNotchCountsTheMiddleAsTheNearHalf)
{
    // DistanceEnd is measured to the nearer end: a joint at 2000 mm on the 3000 mm bar gives 1000,
    // as does one at 1000 mm.
    AddRows({FacadeRule(1, 41, 249, 8, 42, {L"ProfiledNotchFacade", L"Rectangular", L"-1", L"-1", L"-1", L"-1"}, 100,
                        {L"DistanceEnd"})});
    const struct
    {
        double dDistance;
        PBZ::EPrRotation eRotation;
        long lSide;
        const wchar_t* pszReference; // empty: no macro
        long lDistanceEnd;
    } aCases[] = {
        {1500.0, PBZ::eRot0, 2, L"AOL", 1500},
        {1500.0, PBZ::eRot5, 2, L"", 0},
        {2000.0, PBZ::eRot5, 2, L"EOL", 1000},
        {2000.0, PBZ::eRot0, 2, L"", 0},
        {1000.0, PBZ::eRot0, 4, L"AOR", 1000},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(249, c.dDistance, 0.0, s_dRight, c.lSide, 1154);
        pBar->GetJoined(0)->SetProfileRotation(c.eRotation);
        CTarmexProfiledNotchFacade notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        CTVector<CTarmexMacro> vct = Run(notch, *pBar);
        // Name2 is the same with and without a macro, so it cannot tell which half was chosen; the
        // macros have to be checked for that.
        EXPECT_EQ(notch.GetName2(), CString(L"Rectangular"));
        if (CString(c.pszReference).IsEmpty()) {
            EXPECT_TRUE(vct.empty()) << c.dDistance;
            continue;
        }
        ASSERT_EQ(vct.size(), 1u) << c.dDistance;
        EXPECT_EQ(vct[0].GetReferencePoint(), CString(c.pszReference)) << c.dDistance;
        EXPECT_EQ(vct[0].GetMasses().at(1), c.lDistanceEnd) << c.dDistance;
    }
}

} // namespace
