// The bar-end notch: its rule key over the joint, the measures it gives the formulas, the reference
// points it turns and the V-cut of two notches on one face.

#include "NotchTestSupport.h"
#include "eav/Convert.h"
#include "host/MatpotLengthData.h"
#include "job/TarmexPartData.h"
#include "pam/PamCacheManager.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "working/PbzWorker.h"
#include "workings/joint/TarmexNotch.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

using CNotch = CNotchProbe<CTarmexNotch>;

// In radians, as the joint angles are. The reference-point table adds or subtracts 0.0009 and
// 0.0011 to land on both sides of a 0.001 rad tolerance, and the V-cut test uses it as the limit
// above which an angle is replaced by its supplement.
constexpr double s_dRightAngle = std::numbers::pi / 2.0;

// Sits in the unnamed namespace, so it cannot clash with a function of the same name in another
// test source. 80 degrees become about 1.3963 rad.
double Radians(double dDegrees)
{
    return dDegrees * std::numbers::pi / 180.0;
}

// Holds nothing itself. The rows below refer to articles such as WF-STATIK or VANTRIX-1 by name
// alone, so the data of these articles has to be in place before a test body runs.
class TarmexNotchTest : public CNotchTest
{
};

// One row of the key test. The system goes into the bar's constructor, the build step then adjusts
// that bar and its joined profiles, and the key is compared as a whole string, so a changed order
// of the pairs fails a row just as a changed value does.
struct SKeyCase
{
    const char* pszName;
    long lSystem;
    // Runs on the finished bar, so a row may override the article, use case or system given to the
    // constructor. The joint has to be added before GetJoint(0) or GetJoined(0) is used.
    std::function<void(CTestBarBuilder&)> fnBuild; // joints, rebates and values; working 0 is keyed
    const char* pszKey;
};

} // namespace

// When no special rule fits, the rows expect the fallback Dummy=-1, DoorMullion, WeltDe and Welt,
// with the welt of the connected rebate. Several rows are near misses: one condition of a rule is
// broken and the fallback has to come back. Among the one-line rows, inward rebates of types 3 and
// 4 are keyed AK, and types 8 and 9 are keyed SL on side 4; type 8 on side 6 or an outward type 3
// falls back.
TEST_F(TarmexNotchTest, KeysTheJointByItsProfilesAndSystem)
{
    // Bars of article 470010 (use case 8, profile type 0 unless a case sets it), 1000 mm long.
    const SKeyCase aCases[] = {
        {"through joint of a steel-look vent", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(27));
             // Rebate type 13 sits on side 4, the face of the joint, and makes the vent
             // steel-look. A later row puts the same rebate on side 6 and gets the fallback pairs.
             bar.Rebate(4, 13, 10.0).Joint(4, 6, 300.0, 9).Working(2, 200, 4, 0);
         },
         "6|System=12|ProfileType=Fluegel, Stahloptik|Dummy=-1|Dummy=-1"},
        {"butt joint against a steel-look sash bar", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(500);
             bar.Rebate(4, 13, 10.0).Joint(1, 1, 0.0, 9).Working(2, 200, 1, 0);
             // Type 366 is keyed as Sprosse 88 and type 500 as plain Sprosse, each with a rebate
             // of type 13 on its own profile. A later row swaps the two types and expects the
             // names swapped.
             bar.GetJoined(0)->SetProfileType(366);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(13, 5.0, 2.0, 0));
         },
         "1|System=1|ProfileType=Sprosse, Stahloptik|ConnProfileType=Sprosse 88, Stahloptik|Dummy=-1"},
        {"butt joint against an open-out profile keys the inner reinforcement cut to whole millimetres", 1,
         [](CTestBarBuilder& bar) {
             // The inner reinforcement is cut, not rounded: 2.7 becomes 2 in ReinforceInside. At a
             // joint of type 4 against an open-out profile the value is kept as it is, as the row
             // with 2.5 shows.
             bar.Piece()->SetInReinforce(2.7);
             bar.Joint(1, 1, 0.0, 9).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetOpenOut(true);
         },
         "1|System=1|ReinforceInside=2|ConnProfileType=open out|Dummy=-1"},
        {"the open-out profile type 1058 counts only with a rebate of type 14 at the joint", 1,
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 1, 0.0, 9).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetOpenOut(true);
             bar.GetJoined(0)->SetProfileType(1058);
             // Rebate type 15 instead of 14 is what fails the open-out rule for type 1058,
             // although SetOpenOut(true) is set. The key falls back to the welt values of this
             // rebate, both 0. The row with type 14 further down keys open out.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(15, 0.0, 0.0, 3));
         },
         "1|Dummy=-1|DoorMullion=0|WeltDe=0|Welt=0"},
        {"a Vantrix bar against an outward-opening frame", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"VANTRIX-1");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(567);
             // The rule looks at four things: the bar's Vantrix side, the connected profile type,
             // the rebate direction 5 and the welt. Later rows fail it by a welt of 0.1, by
             // direction 3, by the plain article 470010 and by type 566, while type 54 passes like
             // 567.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 0.2, 5.0, 5));
         },
         "1|System=1|Dummy=-1|ConnProfileType=aussen Vantrix|Dummy=-1"},
        {"an AK bar at a mitre keys its family and welt depth, without a system", 1,
         [](CTestBarBuilder& bar) { bar.Rebate(4, 3, 23.0, 6.5, 3).Joint(1, 2, 0.0, 8).Working(2, 200, 1, 0); },
         "2|Dummy=-1|FalzType=AK|WeltDe=6.5|Dummy=-1"},
        {"an AK bar by its side-6 rebate", 1,
         [](CTestBarBuilder& bar) { bar.Rebate(6, 4, 20.0, 4.0, 3).Joint(1, 2, 0.0, 8).Working(2, 200, 1, 0); },
         "2|Dummy=-1|FalzType=AK|WeltDe=4|Dummy=-1"},
        {"an SL bar", 1,
         [](CTestBarBuilder& bar) { bar.Rebate(4, 9, 20.0, 3.0, 3).Joint(1, 2, 0.0, 8).Working(2, 200, 1, 0); },
         "2|Dummy=-1|FalzType=SL|WeltDe=3|Dummy=-1"},
        {"two Fervo profiles", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(565);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             // 565 and 574 may be mixed: this pair and 565 with 565 both give the name on both
             // sides. The row with 574 against the builder's own type falls back, so the rule
             // needs both profiles.
             bar.GetJoined(0)->SetProfileType(574);
         },
         "1|System=1|ProfileType=Fervoprofil|ConnProfileType=Fervoprofil|Dummy=-1"},
        {"an Ovin bar against the Lumeno C frame", 121,
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             // The connected article brings this name and the bar's own pair stays Dummy=-1. It
             // also goes before the Pivora post: a later row gives the bar type 554 as well and
             // expects the same key.
             bar.GetJoined(0)->SetArticleNo(L"LUMENO-C");
         },
         "1|System=121|Dummy=-1|ConnProfileType=L-Seite Blr. n. auss. öffn. Lumeno C|Dummy=-1"},
        {"a mullion against the stair profile is keyed under system 101", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(3);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(47);
             // The bar was built with system 1, yet the key says 101, so this rule writes a system
             // number of its own. It hangs on the article too: 820418 with the same type 47 gets
             // the fallback in the next row, and so does a bar of type 5 instead of 3 further
             // down.
             bar.GetJoined(0)->SetArticleNo(L"820419");
         },
         "1|System=101|ProfileType=Mullion|ConnProfileType=STAIR|CleatType=0"},
        {"a mullion against another type-47 profile: the pairs are reset, the joint type is kept", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(3);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(47);
             bar.GetJoined(0)->SetArticleNo(L"820418");
             // With welt 23 and depth 6 the key shows that the fallback is filled from the
             // connected rebate and that no System or ProfileType is left over from the stair
             // rule.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 23.0, 6.0, 0));
         },
         "1|Dummy=-1|DoorMullion=0|WeltDe=6|Welt=23"},
        {"system 121 names the article 829041 only", 121,
         [](CTestBarBuilder& bar) { bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0); },
         "1|System=121|829041=0|Dummy=-1|Dummy=-1"},
        {"a QV-67 bar against the bottom rail of a sliding vent", 67,
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 1, 0.0, 201).Working(2, 200, 1, 0);
             // 0x14 and the plain 4 of the next row share their low four bits and both give Unten.
             // Code 2 gives Oben, and code 3, a side rail, leaves the name to the bar's own
             // profile type.
             bar.GetJoined(0)->SetPositionCode(0x14);
         },
         "1|System=67|ProfileType=Fluegelrahmen Unten|Dummy=-1|Dummy=-1"},
        {"the QV profile type 903 takes its name from the host", 67,
         [](CTestBarBuilder& bar) {
             // Article and type belong together here: the suffix QV 903 comes from the host's data
             // and not from this row. The row with QV-900 and type 900 gets the plain
             // Fluegelrahmen Unten.
             bar.Piece()->SetArticleNo(L"QV-903");
             bar.Piece()->SetProfileType(903);
             bar.Joint(1, 1, 0.0, 201).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetPositionCode(4);
         },
         "1|System=67|ProfileType=Fluegelrahmen Unten QV 903|Dummy=-1|Dummy=-1"},
        {"system 238 names the window vent and keys the joint type", 238,
         [](CTestBarBuilder& bar) {
             // System 238 names the bar by its type: 1021 gives Fensterfluegel, 1023
             // Mittelpunktprofil. Type 1000 in the next row has no name there and leaves four
             // empty pairs instead of the welt fallback.
             bar.Piece()->SetProfileType(1021);
             bar.Joint(1, 2, 0.0, 27).Working(2, 200, 1, 0);
         },
         "2|System=238|ProfileType=Fensterfluegel|Dummy=-1|Dummy=-1"},
        {"system 238 with another profile type keys the joint type alone", 238,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(1000);
             bar.Joint(1, 2, 0.0, 27).Working(2, 200, 1, 0);
         },
         "2|Dummy=-1|Dummy=-1|Dummy=-1|Dummy=-1"},
        {"a clipped WF joint on a wide bar is a through joint with offset", 12,
         [](CTestBarBuilder& bar) {
             // The offset begins above 50.1 mm: a width of 50.2 gives Versatz=1, and 50.1 gives 0
             // in the next row. The joint is entered as type 5 but keyed as 6, the through joint.
             bar.Piece()->SetWidth(50.2);
             bar.Joint(1, 5, 0.0, 8).Working(2, 200, 1, 0);
         },
         "6|System=12|ProfileVerstAussen=Klipsen|Versatz=1|Dummy=-1"},
        {"a clipped WF joint on a bar of 50.1 mm has no offset", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetWidth(50.1);
             bar.Joint(1, 5, 0.0, 8).Working(2, 200, 1, 0);
         },
         "6|System=12|ProfileVerstAussen=Klipsen|Versatz=0|Dummy=-1"},
        {"a WF bar whose profile has the clip side", 12,
         [](CTestBarBuilder& bar) {
             // The clip side comes with the article and not from the joint, so ProfileVerstAussen
             // reads Klipsen while the key keeps joint type 1 and has no Versatz pair. WF-KLIPS268
             // further down gives the same key.
             bar.Piece()->SetArticleNo(L"WF-KLIPS");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=12|ProfileVerstAussen=Klipsen|Dummy=-1|Dummy=-1"},
        {"a WF butt joint names both second outer reinforcements", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetOutReinforce2(9.0);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             // Second outer reinforcements of 5, 7 and 9 are written as they are. The 8 of the
             // next row becomes -1, but the pair itself stays in the key.
             bar.GetJoined(0)->SetOutReinforce2(5.0);
         },
         "1|System=12|ProfileVerstAussen=0|ReinforceOutside_2=9|ConnReinforceOutside_2=5"},
        {"a WF butt joint of a second outer reinforcement the rules do not name", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetOutReinforce2(8.0);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetOutReinforce2(7.0);
         },
         "1|System=12|ProfileVerstAussen=0|ReinforceOutside_2=-1|ConnReinforceOutside_2=7"},
        {"a WF butt joint names the outside reinforcement depth of the profile master", 8,
         [](CTestBarBuilder& bar) {
             // The row sets no depth itself; the 15 follows from the article. Articles WF-OUT20,
             // 22, 24 and 25 below are named in the same way, while the 18 of WF-OUT18 is written
             // as 0 unless the profile type is 996.
             bar.Piece()->SetArticleNo(L"WF-STATIK");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=8|ProfileVerstAussen=15|Dummy=-1|Dummy=-1"},
        {"a static WF bar against the static mullion", 8,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-STATIK");
             bar.Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
             // At a joint of type 4 the connected article decides the last pair: STATIKPFOSTEN
             // gives ConnProfileVerstInnen=26, the plain 470010 in later rows gives
             // ConnProfileVerstAussen=0.
             bar.GetJoined(0)->SetArticleNo(L"STATIKPFOSTEN");
         },
         "4|System=8|ProfileVerstAussen=15|ProfileVerstInnen=70|ConnProfileVerstInnen=26"},
        {"a WF mullion at a right angle keys the door-mullion pairs", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(3);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             // The partner joint is moved to side 4, so the rebate has to be set on eSideLeft to
             // be found. Rows that expect welt values without this call set the rebate on
             // eSideStart.
             SetPartnerSide(bar, 0, 4);
             bar.GetJoined(0)->SetFalz(PBZ::eSideLeft, CPbzFalz(3, 23.0, 6.0, 3));
         },
         "1|Dummy=-1|DoorMullion=0|WeltDe=6|Welt=23"},
        {"a WF mullion held by a cleat keys the cleat instead", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(3);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             // Connector type 3 clears DoorMullion and both welt values and leaves CleatType=3 in
             // the last pair. A WF mullion slanted at 80 degrees gets the same key further down
             // with no connector set.
             bar.GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(3));
         },
         "1|Dummy=-1|Dummy=-1|Dummy=-1|CleatType=3"},
        {"a door mullion at a right angle held by a cleat keys the cleat, not the welts", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(12);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(3));
             // This rebate would give WeltDe=6 and Welt=23. The key has neither, so the cleat is
             // decided before the welts.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 23.0, 6.0, 3));
         },
         "1|Dummy=-1|Dummy=-1|Dummy=-1|CleatType=3"},
        {"a BS mullion against the outer frame keys a welt other than the system's", 120,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(3);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(1);
             // The last pair is Welt=20 because 20 differs from the system's own welt. In the
             // later row with a welt of 22 that place holds CleatType=0.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 20.0, 6.0, 3));
         },
         "1|System=120|ProfileType=Mullion|ConnProfileType=OuterFrame|Welt=20"},
        {"a BS mullion against a vent keys the vent's welt and one millimetre", 120,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(3);
             bar.Joint(1, 1, 0.0, 27).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(235);
             // 7.5 is the connected welt of 6.5 plus 1 mm. The later row of system 125, an Ovin
             // system by its name, keys the same 6.5 unchanged.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 6.5, 6.0, 3));
         },
         "1|System=120|ProfileType=Mullion|VentWelt=7.5|CleatType=0"},
        {"a door's bottom rail", 30,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(13);
             bar.Joint(1, 1, 0.0, 30).Working(2, 200, 1, 0);
             // System 30, like 46 further down, is written into the key beside the rail's welt
             // values. The same rail in system 1 has Dummy=-1 in that place.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 25.0, 8.0, 3));
         },
         "1|System=30|ProfileType=Sockel|WeltDe=8|Welt=25"},
        {"a decorative sash bar", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(183);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|ProfileType=Ziersprosse|Dummy=-1|Dummy=-1"},
        {"a reinforced joint of inside-reinforced bars by their glass rebates", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetInReinforce(2.0);
             bar.Rebate(4, 1, 20.0, 5.0, 5).Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetInReinforce(2.0);
             // With both bars reinforced inside, the glass rebates fill the last two pairs. On the
             // type-1 rebates used here direction 5 reads InSide and direction 3 OutSide; the
             // outside-reinforced row further down has the directions exchanged and expects the
             // names exchanged.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(1, 20.0, 5.0, 3));
         },
         "4|ReinforcedInside=1|ConnReinforcedInside=1|PrGlassRebateSide=InSide|ConnPrGlassRebateSide=OutSide"},
        {"a reinforced joint against an open-out profile keys the system last", 1,
         [](CTestBarBuilder& bar) {
             // Kept as 2.5, where the butt joint against an open-out profile cuts 2.7 to 2. The
             // system also moves from the first pair to the last.
             bar.Piece()->SetInReinforce(2.5);
             bar.Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetOpenOut(true);
         },
         "4|ReinforceInside=2.5|ConnReinforcedInside open out=0|Dummy=-1|System=1"},
        {"a slanted butt joint of equally reinforced bars", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetInReinforce(3.0);
             // The 80 degrees bring CleatType=3, as no connector type is set on this joint. The
             // equal 3.0 on both profiles gives the two PrInReinforced flags; unequal values at a
             // right angle give ConnPrReinforced instead.
             bar.Joint(1, 1, 0.0, 8, 0, 0, Radians(80.0)).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetInReinforce(3.0);
         },
         "1|PrInReinforced=1|ConnPrInReinforced=1|Dummy=-1|CleatType=3"},
        {"a door vent profile", 1,
         [](CTestBarBuilder& bar) {
             // Types 70, 260, 325 and 1194 are keyed the same way below. A cleat of type 3 takes
             // precedence over the name and leaves CleatType=3 alone.
             bar.Piece()->SetProfileType(330);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|ProfileType=Tuerfluegel|Dummy=-1|Dummy=-1"},
        {"a corner post against a deeper profile reaches its own welt depth", 30,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(64);
             bar.Piece()->SetDepth(70.0);
             bar.Rebate(6, 1, 20.0, 4.0, 3).Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetDepth(75.0);
             // The bar is 5 mm shallower than its partner, 70 against 75. It then takes the welt
             // depth of its own side-6 rebate, 4, and not the connected 9, while the welt of 22
             // still comes from the connected profile.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 22.0, 9.0, 3));
         },
         "1|System=30|ProfileType=AussenEckPfosten|WeltDe=4|Welt=22"},
        {"a door mullion without rebates reaches the connected welt depth less the difference in depth", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(12);
             bar.Piece()->SetDepth(70.0);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetDepth(75.0);
             // The bar has no rebate of its own, so the depth is worked out: the connected 9 less
             // the difference 75 - 70 = 5 gives WeltDe=4.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 22.0, 9.0, 3));
         },
         "1|Dummy=-1|DoorMullion=1|WeltDe=4|Welt=22"},
        {"a mullion whose glass rebate faces the other way", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(3);
             // The bar's rebate has direction 5 and the partner's direction 3. The last two pairs
             // then change from the welt values to the two glass rebate sides. The later row with
             // direction 3 on both keeps WeltDe and Welt.
             bar.Rebate(4, 3, 20.0, 25.0, 5).Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 22.0, 9.0, 3));
         },
         "1|Dummy=-1|DoorMullion=0|PrGlassRebateSide=OutSide|ConnPrGlassRebateSide=InSide"},
        {"a steel-look sash bar through a steel-look sash bar", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(366);
             bar.Rebate(4, 13, 10.0).Joint(4, 6, 300.0, 9).Working(2, 200, 4, 0);
             bar.GetJoined(0)->SetProfileType(366);
             bar.GetJoined(0)->SetFalz(PBZ::eSideLeft, CPbzFalz(13, 5.0, 2.0, 0));
         },
         "6|System=1|ProfileType=Sprosse 88, Stahloptik|ConnProfileType=Sprosse 88, Stahloptik|Dummy=-1"},
        {"a steel-look through joint of another profile type leaves the profile type open", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(5);
             bar.Rebate(4, 13, 10.0).Joint(4, 6, 300.0, 9).Working(2, 200, 4, 0);
             // The partner has type 366 but no rebate of type 13 and is not named. The bar's type
             // 5 has no steel-look name either, yet its ProfileType pair is kept with -1 instead
             // of turning into Dummy.
             bar.GetJoined(0)->SetProfileType(366);
         },
         "6|System=1|ProfileType=-1|Dummy=-1|Dummy=-1"},
        {"a through joint whose rebate at the joint is not steel-look", 1,
         [](CTestBarBuilder& bar) { bar.Rebate(6, 13, 10.0).Joint(4, 6, 300.0, 9).Working(2, 200, 4, 0); },
         "6|Dummy=-1|DoorMullion=0|WeltDe=0|Welt=0"},
        {"a butt joint against a steel-look vent", 1,
         [](CTestBarBuilder& bar) {
             // The partner's use case 27 makes its steel-look name Fluegel and not Sprosse. The
             // bar has no rebate of type 13 and leaves its own pair open.
             bar.Joint(1, 1, 0.0, 27).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(13, 5.0, 2.0, 0));
         },
         "1|System=1|Dummy=-1|ConnProfileType=Fluegel, Stahloptik|Dummy=-1"},
        {"a steel-look sash bar 88 against a steel-look sash bar", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(366);
             bar.Rebate(4, 13, 10.0).Joint(1, 1, 0.0, 9).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(500);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(13, 5.0, 2.0, 0));
         },
         "1|System=1|ProfileType=Sprosse 88, Stahloptik|ConnProfileType=Sprosse, Stahloptik|Dummy=-1"},
        {"a sash bar without a steel-look left rebate keys no profile type", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(366);
             bar.Joint(1, 1, 0.0, 9).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(1);
             // The connected rebate of type 13 is enough to hold the key at the steel-look rule,
             // with System=1 and no welt values. Neither profile gets a name, since the bar lacks
             // such a rebate on side 4 and the partner's type 1 has none.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(13, 5.0, 2.0, 0));
         },
         "1|System=1|Dummy=-1|Dummy=-1|Dummy=-1"},
        {"the open-out profile type 1058 with a rebate of type 14 at the joint", 1,
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 1, 0.0, 9).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetOpenOut(true);
             bar.GetJoined(0)->SetProfileType(1058);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(14, 0.0, 0.0, 3));
         },
         "1|System=1|ReinforceInside=0|ConnProfileType=open out|Dummy=-1"},
        {"a Vantrix bar against the outward-opening type 54", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"VANTRIX-1");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(54);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 0.2, 5.0, 5));
         },
         "1|System=1|Dummy=-1|ConnProfileType=aussen Vantrix|Dummy=-1"},
        {"a Vantrix bar against type 1058 with a welt of 0.1", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"VANTRIX-1");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(1058);
             // A welt of 0.1 no longer counts where the matching rows have 0.2. The fallback then
             // writes the rebate as it is, depth 5 and welt 0.1 with its decimal.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 0.1, 5.0, 5));
         },
         "1|Dummy=-1|DoorMullion=0|WeltDe=5|Welt=0.1"},
        {"a Vantrix bar against type 567 whose rebate opens inward", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"VANTRIX-1");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(567);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 0.2, 5.0, 3));
         },
         "1|Dummy=-1|DoorMullion=0|WeltDe=5|Welt=0.2"},
        {"a bar without the Vantrix side against type 567", 1,
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(567);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 0.2, 5.0, 5));
         },
         "1|Dummy=-1|DoorMullion=0|WeltDe=5|Welt=0.2"},
        {"a Vantrix bar against another outward-opening type", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"VANTRIX-1");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(566);
             // Article, direction and welt are those of the matching row; the connected type 566
             // instead of 567 is what sends the key to the fallback.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 0.2, 5.0, 5));
         },
         "1|Dummy=-1|DoorMullion=0|WeltDe=5|Welt=0.2"},
        {"an SL bar of rebate type 8", 1,
         [](CTestBarBuilder& bar) { bar.Rebate(4, 8, 20.0, 3.0, 3).Joint(1, 2, 0.0, 8).Working(2, 200, 1, 0); },
         "2|Dummy=-1|FalzType=SL|WeltDe=3|Dummy=-1"},
        {"an AK bar of rebate type 4 on side 4", 1,
         [](CTestBarBuilder& bar) { bar.Rebate(4, 4, 20.0, 2.5, 3).Joint(1, 2, 0.0, 8).Working(2, 200, 1, 0); },
         "2|Dummy=-1|FalzType=AK|WeltDe=2.5|Dummy=-1"},
        {"an SL rebate counts on side 4 only", 1,
         [](CTestBarBuilder& bar) { bar.Rebate(6, 8, 20.0, 3.0, 3).Joint(1, 2, 0.0, 8).Working(2, 200, 1, 0); },
         "2|Dummy=-1|DoorMullion=0|WeltDe=0|Welt=0"},
        {"an AK rebate must open inward", 1,
         [](CTestBarBuilder& bar) { bar.Rebate(4, 3, 20.0, 6.0, 5).Joint(1, 2, 0.0, 8).Working(2, 200, 1, 0); },
         "2|Dummy=-1|DoorMullion=0|WeltDe=0|Welt=0"},
        {"two Fervo profiles of type 565", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(565);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(565);
         },
         "1|System=1|ProfileType=Fervoprofil|ConnProfileType=Fervoprofil|Dummy=-1"},
        {"a Fervo profile against another profile", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(574);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|DoorMullion=0|WeltDe=0|Welt=0"},
        {"an Ovin Pivora post", 121,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(554);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=121|ProfileType=Pfosten Pivora|Dummy=-1|Dummy=-1"},
        {"the Lumeno C frame goes before the Pivora post", 121,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(554);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetArticleNo(L"LUMENO-C");
         },
         "1|System=121|Dummy=-1|ConnProfileType=L-Seite Blr. n. auss. öffn. Lumeno C|Dummy=-1"},
        {"the stair profile against a bar that is no mullion", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(5);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(47);
             bar.GetJoined(0)->SetArticleNo(L"820419");
         },
         "1|Dummy=-1|DoorMullion=0|WeltDe=0|Welt=0"},
        {"system 122 names the article 829041", 122,
         [](CTestBarBuilder& bar) {
             // The pair compares the bar's article with 829041: on a match it repeats the number,
             // otherwise it reads 0, as in the system 121 row with article 470010.
             bar.Piece()->SetArticleNo(L"829041");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=122|829041=829041|Dummy=-1|Dummy=-1"},
        {"a centre mullion of system 105", 105,
         [](CTestBarBuilder& bar) {
             // The use case 202 names the centre mullion here, as the row sets no profile type. In
             // system 237 the same name comes from type 1300 while the use case stays 8.
             bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(202));
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=105|ProfileType=Mittelpfosten|Dummy=-1|Dummy=-1"},
        {"a QV120 sash bar against a QV120 sash bar", 223,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(582);
             bar.Rebate(4, 0, 10.0, 4.8).Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(582);
             // Both profiles need type 582 and a welt depth of 4.8. The partner's rebate is found
             // on its left side although no SetPartnerSide call moves the partner joint there.
             bar.GetJoined(0)->SetFalz(PBZ::eSideLeft, CPbzFalz(0, 10.0, 4.8, 0));
         },
         "1|System=223|ProfileType=Sprosse QV120|ConnProfileType=Sprosse QV120|Dummy=-1"},
        {"a QV120 sash bar against one of welt depth 4.9", 105,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(582);
             bar.Rebate(4, 0, 10.0, 4.8).Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(582);
             bar.GetJoined(0)->SetFalz(PBZ::eSideLeft, CPbzFalz(0, 10.0, 4.9, 0));
         },
         "1|System=105|ProfileType=Sprosse QV120|Dummy=-1|Dummy=-1"},
        {"a type-582 bar of welt depth 4.9 keys the door-mullion pairs", 105,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(582);
             // With 4.9 on the bar itself the sash-bar rule fails as a whole and the connected
             // rebate fills the fallback pairs. In the row before, the 4.9 was on the partner,
             // which cost the partner its name but left the bar's.
             bar.Rebate(4, 0, 10.0, 4.9).Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 23.0, 6.0, 3));
         },
         "1|Dummy=-1|DoorMullion=0|WeltDe=6|Welt=23"},
        {"a sash bar of system 228", 228,
         [](CTestBarBuilder& bar) {
             // Type 923 has a name in system 228. Another type leaves four empty pairs there, not
             // the welt fallback, as the next row shows.
             bar.Piece()->SetProfileType(923);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=228|ProfileType=Sprosse QV18N|Dummy=-1|Dummy=-1"},
        {"system 228 with another profile type keys the joint type alone", 228,
         [](CTestBarBuilder& bar) { bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0); }, "1|Dummy=-1|Dummy=-1|Dummy=-1|Dummy=-1"},
        {"a QV-75 sash bar", 75,
         [](CTestBarBuilder& bar) {
             // One profile type has three names: 911 gives QV20N in system 75, QV24 in 66 and
             // QV24N in 67, so the type alone does not settle the key.
             bar.Piece()->SetProfileType(911);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=75|ProfileType=Sprosse QV20N|Dummy=-1|Dummy=-1"},
        {"a QV-66 sash bar", 66,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(911);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=66|ProfileType=Sprosse QV24|Dummy=-1|Dummy=-1"},
        {"a QV-67 sash bar", 67,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(911);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=67|ProfileType=Sprosse QV24N|Dummy=-1|Dummy=-1"},
        {"a QV vent rail", 75,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(895);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=75|ProfileType=Fluegelrahmen Oben Unten QV 2X|Dummy=-1|Dummy=-1"},
        {"a QV-66 bar against the top rail of a sliding vent", 66,
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 1, 0.0, 201).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetPositionCode(2);
         },
         "1|System=66|ProfileType=Fluegelrahmen Oben|Dummy=-1|Dummy=-1"},
        {"a QV-75 sash bar against a side rail of a sliding vent", 75,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(911);
             bar.Joint(1, 1, 0.0, 201).Working(2, 200, 1, 0);
             // Code 3 is neither the top rail's 2 nor the bottom rail's 4, so the vent supplies no
             // name and the bar's own type 911 does.
             bar.GetJoined(0)->SetPositionCode(3);
         },
         "1|System=75|ProfileType=Sprosse QV20N|Dummy=-1|Dummy=-1"},
        {"the bar-end notch names no side reinforcement of a QV-67 vent", 67,
         [](CTestBarBuilder& bar) {
             // Type 900 adds no suffix, unlike 903; position code 4 on the partner is what makes
             // the name Fluegelrahmen Unten.
             bar.Piece()->SetArticleNo(L"QV-900");
             bar.Piece()->SetProfileType(900);
             bar.Joint(1, 1, 0.0, 201).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetPositionCode(4);
         },
         "1|System=67|ProfileType=Fluegelrahmen Unten|Dummy=-1|Dummy=-1"},
        {"a system-237 sash bar against a sash bar", 237,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(838);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             // Both pairs read Sprosse when both profiles have type 838. With another partner the
             // second pair stays open, and a bar whose type has no name in system 237 gets four
             // empty pairs.
             bar.GetJoined(0)->SetProfileType(838);
         },
         "1|System=237|ProfileType=Sprosse|ConnProfileType=Sprosse|Dummy=-1"},
        {"a system-237 sash bar against another profile", 237,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(838);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=237|ProfileType=Sprosse|Dummy=-1|Dummy=-1"},
        {"a system-237 centre mullion", 237,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(1300);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=237|ProfileType=Mittelpfosten|Dummy=-1|Dummy=-1"},
        {"system 237 with another profile type keys the joint type alone", 237,
         [](CTestBarBuilder& bar) { bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0); }, "1|Dummy=-1|Dummy=-1|Dummy=-1|Dummy=-1"},
        {"system 238 names the centre-pivot profile", 238,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(1023);
             bar.Joint(1, 2, 0.0, 27).Working(2, 200, 1, 0);
         },
         "2|System=238|ProfileType=Mittelpunktprofil|Dummy=-1|Dummy=-1"},
        {"a static WF bar against a profile with the narrow static side", 8,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-STATIK");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             // Two pairs come from two profiles. The width of 4 follows the bar's article, since
             // WF-STATIK-RW5 further down leaves it open, and the name in the last pair follows
             // the connected article.
             bar.GetJoined(0)->SetArticleNo(L"STATIK-719");
         },
         "1|System=8|ProfileVerstAussen=15|ReinforcingWidth=4|ConnProfileType=mit schmaler Statikverstärkung"},
        {"a static WF bar against the static mullion with the middle groove", 8,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-STATIK");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetArticleNo(L"STATIKPFOSTEN");
         },
         "1|System=8|ProfileVerstAussen=15|ReinforcingWidth=4|ConnProfileType=L-Seite mit Mittelnut Statikpfosten"},
        {"the static sides count in the static WF systems only", 12,
         [](CTestBarBuilder& bar) {
             // The same two articles as in the row above, with system 12 instead of 8. The outer
             // depth of 15 is still named, but the width and the partner's static side are not.
             // Systems 8, 36 and 47 are the ones these rows treat as static.
             bar.Piece()->SetArticleNo(L"WF-STATIK");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetArticleNo(L"STATIKPFOSTEN");
         },
         "1|System=12|ProfileVerstAussen=15|Dummy=-1|Dummy=-1"},
        {"a WF door's bottom rail", 12,
         [](CTestBarBuilder& bar) {
             // In system 12 the rail's key carries no system number, unlike the rails of systems
             // 30 and 46.
             bar.Piece()->SetProfileType(13);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 23.0, 6.0, 3));
         },
         "1|Dummy=-1|ProfileType=Sockel|WeltDe=6|Welt=23"},
        {"a WF butt joint of outside reinforcement depth 25", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-OUT25");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=12|ProfileVerstAussen=25|Dummy=-1|Dummy=-1"},
        {"a WF butt joint of outside reinforcement depth 20 names the connected 22", 12,
         [](CTestBarBuilder& bar) {
             // Among the named depths of these rows 20 is the one that also writes
             // ConnReinforceOutside=22; the depths 22, 24 and 25 leave that pair open.
             bar.Piece()->SetArticleNo(L"WF-OUT20");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=12|ProfileVerstAussen=20|Dummy=-1|ConnReinforceOutside=22"},
        {"a WF butt joint of outside reinforcement depth 22", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-OUT22");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=12|ProfileVerstAussen=22|Dummy=-1|Dummy=-1"},
        {"a WF butt joint of outside reinforcement depth 24", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-OUT24");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=12|ProfileVerstAussen=24|Dummy=-1|Dummy=-1"},
        {"a WF butt joint of an outside reinforcement depth the rules do not name", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-OUT18");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=12|ProfileVerstAussen=0|Dummy=-1|Dummy=-1"},
        {"the WF profile type 996 names any outside reinforcement depth", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-OUT18");
             // Type 996 lifts the limit to the named depths: with the same article WF-OUT18 the
             // row before writes 0, and here the 18 goes through.
             bar.Piece()->SetProfileType(996);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=12|ProfileVerstAussen=18|Dummy=-1|Dummy=-1"},
        {"the WF article 822975 is named", 12,
         [](CTestBarBuilder& bar) {
             // The article number itself becomes the Profile pair, beside an outer value of 0.
             // Article 886021 is handled in the same way in the next row.
             bar.Piece()->SetArticleNo(L"822975");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=12|ProfileVerstAussen=0|Profile=822975|Dummy=-1"},
        {"the WF article 886021 is named", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"886021");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=12|ProfileVerstAussen=0|Profile=886021|Dummy=-1"},
        {"second outer reinforcements 7 and 9", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetOutReinforce2(7.0);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetOutReinforce2(9.0);
         },
         "1|System=12|ProfileVerstAussen=0|ReinforceOutside_2=7|ConnReinforceOutside_2=9"},
        {"a second outer reinforcement of 5 against none", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetOutReinforce2(5.0);
             // The partner has no second outer reinforcement, so its pair reads -1; it is kept in
             // the key all the same.
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=12|ProfileVerstAussen=0|ReinforceOutside_2=5|ConnReinforceOutside_2=-1"},
        {"a reinforced joint of the static bar against a plain one", 8,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-STATIK");
             // At joint type 4 in a static system the bar's outer and inner values appear as
             // depths, 15 and 70. In system 12 the same two articles give 1 and 1, which say no
             // more than that a reinforcement is there.
             bar.Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetArticleNo(L"470010");
         },
         "4|System=8|ProfileVerstAussen=15|ProfileVerstInnen=70|ConnProfileVerstAussen=0"},
        {"a reinforced joint of the unsymmetric static profile type 571", 8,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-STATIK");
             // Types 571 and 592 add the word unsymmetrisch to the inner 70; the other pairs equal
             // those of the plain static bar.
             bar.Piece()->SetProfileType(571);
             bar.Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetArticleNo(L"470010");
         },
         "4|System=8|ProfileVerstAussen=15|ProfileVerstInnen=70 unsymmetrisch|ConnProfileVerstAussen=0"},
        {"a reinforced joint of the unsymmetric static profile type 592", 8,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-STATIK");
             bar.Piece()->SetProfileType(592);
             bar.Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetArticleNo(L"470010");
         },
         "4|System=8|ProfileVerstAussen=15|ProfileVerstInnen=70 unsymmetrisch|ConnProfileVerstAussen=0"},
        {"a reinforced joint of a static bar 25 mm deep outside", 8,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-STATIK25");
             bar.Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetArticleNo(L"470010");
         },
         "4|System=8|ProfileVerstAussen=25|ProfileVerstInnen=70|ConnProfileVerstAussen=0"},
        {"a reinforced joint of profile type 233 names its outside depth without the inside 70", 8,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-OUT25");
             // Type 233 names the outer 25 although the inner value is 0. Without this type the
             // next row writes 1, so the depth is then counted and not named.
             bar.Piece()->SetProfileType(233);
             bar.Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetArticleNo(L"470010");
         },
         "4|System=8|ProfileVerstAussen=25|ProfileVerstInnen=0|ConnProfileVerstAussen=0"},
        {"a reinforced joint of another profile type without the inside 70 counts the depth only", 8,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-OUT25");
             bar.Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetArticleNo(L"470010");
         },
         "4|System=8|ProfileVerstAussen=1|ProfileVerstInnen=0|ConnProfileVerstAussen=0"},
        {"a reinforced joint outside the static systems counts the depths only", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-STATIK");
             bar.Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetArticleNo(L"470010");
         },
         "4|System=12|ProfileVerstAussen=1|ProfileVerstInnen=1|ConnProfileVerstAussen=0"},
        {"a reinforced joint against a static bar names its inside depth", 12,
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
             // The roles are exchanged: the plain bar gives two zeros, and the static article on
             // the partner now supplies the last pair, ConnProfileVerstInnen with the value 15.
             bar.GetJoined(0)->SetArticleNo(L"WF-STATIK");
         },
         "4|System=12|ProfileVerstAussen=0|ProfileVerstInnen=0|ConnProfileVerstInnen=15"},
        {"a reinforced joint of a clipped bar against an outside reinforcement", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-KLIPS");
             bar.Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
             // A partner with an outer reinforcement turns the last pair into
             // ConnProfileVerstInnen=1, where a plain one gives ConnProfileVerstAussen=0. The
             // bar's clip side takes the place of its outer value.
             bar.GetJoined(0)->SetArticleNo(L"WF-OUT20");
         },
         "4|System=12|ProfileVerstAussen=Klipsen|ProfileVerstInnen=0|ConnProfileVerstInnen=1"},
        {"a half-through WF joint is a through joint", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetWidth(50.0);
             // Entered as type 3 but keyed as 6, like the clipped joints of type 5. The width of
             // 50.0 is below the 50.1 limit, hence Versatz=0; 51.0 in the next row gives 1.
             bar.Joint(4, 3, 500.0, 8).Working(2, 200, 4, 0);
         },
         "6|System=12|ProfileVerstAussen=Klipsen|Versatz=0|Dummy=-1"},
        {"a WF through joint on a wide bar", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetWidth(51.0);
             bar.Joint(4, 6, 500.0, 8).Working(2, 200, 4, 0);
         },
         "6|System=12|ProfileVerstAussen=Klipsen|Versatz=1|Dummy=-1"},
        {"a BS sash bar against a sash bar", 120,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(254);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(254);
         },
         "1|System=120|ProfileType=SashBar|ConnProfileType=SashBar|CleatType=0"},
        {"a BS mullion of type 108 against a frame of the system's welt", 120,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(108);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(3);
             // 22 is the welt the key does not mention: the last pair goes to the cleat, which is
             // 0 because no connector is set. Types 108 and 3 give the same names as types 3 and 1
             // in the earlier row.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 22.0, 6.0, 3));
         },
         "1|System=120|ProfileType=Mullion|ConnProfileType=OuterFrame|CleatType=0"},
        {"a BS mullion of type 1 against a vent of type 236 in an Ovin system keys the welt itself", 125,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(1);
             bar.Joint(1, 1, 0.0, 27).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(236);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 6.5, 6.0, 3));
         },
         "1|System=125|ProfileType=Mullion|VentWelt=6.5|CleatType=0"},
        {"a BS bar against another profile at a right angle keys the door-mullion pairs", 120,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(5);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(5);
             // Type 5 has no BS name, so at a right angle and without a cleat the key is the welt
             // fallback. The next two rows slant the joint to 80 degrees or set connector 3, and
             // either one brings back System=120 with a CleatType pair.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 23.0, 6.0, 3));
         },
         "1|Dummy=-1|DoorMullion=0|WeltDe=6|Welt=23"},
        {"a BS bar against another profile at 80 degrees keys its cleat", 120,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(5);
             // CleatType is 0 at this slant, whereas the slanted WF mullion of system 12 keys 3
             // with no connector set. A changed angle thus has different effects in the two
             // families.
             bar.Joint(1, 1, 0.0, 8, 0, 0, Radians(80.0)).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(5);
         },
         "1|System=120|Dummy=-1|Dummy=-1|CleatType=0"},
        {"a BS bar against another profile held by a cleat of type 3", 120,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(5);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(3));
         },
         "1|System=120|Dummy=-1|Dummy=-1|CleatType=3"},
        {"a door's bottom rail outside systems 30 and 46 keys no system", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(13);
             bar.Joint(1, 1, 0.0, 30).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 25.0, 8.0, 3));
         },
         "1|Dummy=-1|ProfileType=Sockel|WeltDe=8|Welt=25"},
        {"a door's bottom rail in system 46", 46,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(13);
             bar.Joint(1, 1, 0.0, 30).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 25.0, 8.0, 3));
         },
         "1|System=46|ProfileType=Sockel|WeltDe=8|Welt=25"},
        {"a reinforced joint of an outside-reinforced bar against a plain one", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetOutReinforce(2.0);
             // With no inner reinforcement the outer ones are keyed. The partner has none, so its
             // flag is 0 and the glass rebate pairs stay open.
             bar.Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
         },
         "4|ReinforcedOutside=1|ConnReinforcedOutside=0|Dummy=-1|Dummy=-1"},
        {"a reinforced joint of outside-reinforced bars by their glass rebates", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetOutReinforce(2.0);
             bar.Rebate(4, 1, 20.0, 5.0, 3).Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
             // The two outer reinforcements differ, 2.0 and 3.0, which does not matter at this
             // joint type: both pairs are flags of 1.
             bar.GetJoined(0)->SetOutReinforce(3.0);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(1, 20.0, 5.0, 5));
         },
         "4|ReinforcedOutside=1|ConnReinforcedOutside=1|PrGlassRebateSide=OutSide|ConnPrGlassRebateSide=InSide"},
        {"a reinforced joint against the open-out type 1058 without a rebate of type 14", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetInReinforce(2.0);
             bar.Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetOpenOut(true);
             bar.GetJoined(0)->SetProfileType(1058);
             // Type 1058 again needs a rebate of type 14 to count as open-out. With type 15 the
             // joint is keyed as an ordinary reinforced one, so ReinforcedInside is a flag of 1
             // and not the value 2.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(15, 0.0, 0.0, 0));
         },
         "4|ReinforcedInside=1|ConnReinforcedInside=0|Dummy=-1|Dummy=-1"},
        {"a slanted reinforced joint keys the cleat", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetInReinforce(2.0);
             // The slant puts CleatType=3 into the last pair while the two reinforcement flags
             // stay in front of it; in the row before, at a right angle, that pair is empty.
             bar.Joint(1, 4, 0.0, 8, 0, 0, Radians(80.0)).Working(2, 200, 1, 0);
         },
         "4|ReinforcedInside=1|ConnReinforcedInside=0|Dummy=-1|CleatType=3"},
        {"unequal inner reinforcements", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetInReinforce(2.0);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             // 2.0 against 3.0: unequal inner values give the single flag ConnPrReinforced=1,
             // where the equal ones of the slanted joint give two flags. With a reinforcement on
             // the bar alone, two rows below, the key falls back to the welt pairs.
             bar.GetJoined(0)->SetInReinforce(3.0);
         },
         "1|Dummy=-1|ConnPrReinforced=1|Dummy=-1|Dummy=-1"},
        {"outer reinforcements on both", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetOutReinforce(2.0);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetOutReinforce(3.0);
         },
         "1|Dummy=-1|ConnPrReinforced=1|Dummy=-1|Dummy=-1"},
        {"an inner reinforcement on one of them only", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetInReinforce(2.0);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|DoorMullion=0|WeltDe=0|Welt=0"},
        {"a door vent profile held by a cleat keys the cleat alone", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(330);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(3));
         },
         "1|Dummy=-1|Dummy=-1|Dummy=-1|CleatType=3"},
        {"a door vent profile of type 260", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(260);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|ProfileType=Tuerfluegel|Dummy=-1|Dummy=-1"},
        {"a door vent profile of type 325", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(325);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|ProfileType=Tuerfluegel|Dummy=-1|Dummy=-1"},
        {"a door vent profile of type 1194", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(1194);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|ProfileType=Tuerfluegel|Dummy=-1|Dummy=-1"},
        {"a door vent profile of type 70", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(70);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|ProfileType=Tuerfluegel|Dummy=-1|Dummy=-1"},
        {"an inward door profile as a door frame (use case 30)", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"DOOR-IN");
             // Article and use case are both needed: DOOR-IN and DOOR-OUT with use case 30 count
             // as Tuerfluegel, while DOOR-IN with use case 31 gets the fallback pairs.
             bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(30));
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|ProfileType=Tuerfluegel|Dummy=-1|Dummy=-1"},
        {"an outward door profile as a door frame (use case 30)", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"DOOR-OUT");
             bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(30));
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|ProfileType=Tuerfluegel|Dummy=-1|Dummy=-1"},
        {"an inward door profile of another use case", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"DOOR-IN");
             bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(31));
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|DoorMullion=0|WeltDe=0|Welt=0"},
        {"an inner vent sash bar of system 29", 29,
         [](CTestBarBuilder& bar) {
             // Type 637 reads innen in system 29 and type 638 aussen in system 202. Another type
             // in system 29 keeps the System pair and goes on with the welt fallback, so the
             // system stays in the key even when the type is not recognised.
             bar.Piece()->SetProfileType(637);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=29|ProfileType=Fluegelsprosse innen 50|Dummy=-1|Dummy=-1"},
        {"an outer vent sash bar of system 202", 202,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(638);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=202|ProfileType=Fluegelsprosse aussen 50|Dummy=-1|Dummy=-1"},
        {"another bar of system 29 keys its system and the door-mullion pairs", 29,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(5);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=29|DoorMullion=0|WeltDe=0|Welt=0"},
        {"an outer corner post of type 63", 1,
         [](CTestBarBuilder& bar) {
             // 63 and 64 are AussenEckPfosten, 65 and 66 InnenEckpfosten, and 38 is Z-Profile. In
             // system 1 the first pair stays empty, whereas the corner post of system 30 keys its
             // system.
             bar.Piece()->SetProfileType(63);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|ProfileType=AussenEckPfosten|WeltDe=0|Welt=0"},
        {"an inner corner post of type 65", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(65);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|ProfileType=InnenEckpfosten|WeltDe=0|Welt=0"},
        {"an inner corner post of type 66", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(66);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|ProfileType=InnenEckpfosten|WeltDe=0|Welt=0"},
        {"a Z profile", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(38);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|ProfileType=Z-Profile|WeltDe=0|Welt=0"},
        {"against a deeper profile, the left welt depth where the right one is below 0.1", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(12);
             bar.Piece()->SetDepth(70.0);
             // The rebate of side 6 is absent, so its depth counts as below 0.1 and the left one,
             // 4.5, is taken. As the bar does have a rebate, the depth is not worked out from the
             // partner, which would give 9 - 5 = 4.
             bar.Rebate(4, 1, 20.0, 4.5, 3).Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetDepth(75.0);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 22.0, 9.0, 3));
         },
         "1|Dummy=-1|DoorMullion=1|WeltDe=4.5|Welt=22"},
        {"equally deep, the bar's smaller welt depth", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(12);
             bar.Piece()->SetDepth(72.0);
             // With equal profile depths of 72 the smaller welt depth is taken: 4 against 9 gives
             // 4 here, and 12 against 9 gives 9 in the next row.
             bar.Rebate(6, 1, 20.0, 4.0, 3).Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetDepth(72.0);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 22.0, 9.0, 3));
         },
         "1|Dummy=-1|DoorMullion=1|WeltDe=4|Welt=22"},
        {"equally deep, the connected smaller welt depth", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(12);
             bar.Piece()->SetDepth(72.0);
             bar.Rebate(6, 1, 20.0, 12.0, 3).Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetDepth(72.0);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 22.0, 9.0, 3));
         },
         "1|Dummy=-1|DoorMullion=1|WeltDe=9|Welt=22"},
        {"against a shallower profile, the connected welt depth", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(12);
             bar.Piece()->SetDepth(75.0);
             // The bar is now the deeper one, 75 against 70, and the connected depth of 9 is used
             // even though the bar's own 4 is smaller.
             bar.Rebate(6, 1, 20.0, 4.0, 3).Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetDepth(70.0);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 22.0, 9.0, 3));
         },
         "1|Dummy=-1|DoorMullion=1|WeltDe=9|Welt=22"},
        {"a left welt depth of exactly 25 replaces another", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(12);
             // A depth of exactly 25 is an exception to taking the smaller one: it replaces the
             // connected 9. The next row shows the same for side 6.
             bar.Rebate(4, 1, 20.0, 25.0, 3).Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 22.0, 9.0, 3));
         },
         "1|Dummy=-1|DoorMullion=1|WeltDe=25|Welt=22"},
        {"a right welt depth of exactly 25 replaces another", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(12);
             bar.Rebate(6, 1, 20.0, 25.0, 3).Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 22.0, 9.0, 3));
         },
         "1|Dummy=-1|DoorMullion=1|WeltDe=25|Welt=22"},
        {"a door mullion of system 46 keys its system", 46,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(12);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 22.0, 9.0, 3));
         },
         "1|System=46|DoorMullion=1|WeltDe=9|Welt=22"},
        {"a mullion whose glass rebate faces the same way", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(3);
             // This rebate opens the same way as the partner's, so the welt pairs stay instead of
             // the glass rebate sides. The bar's 2 is keyed as the smaller depth, not the
             // connected 9.
             bar.Rebate(4, 1, 20.0, 2.0, 3).Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 22.0, 9.0, 3));
         },
         "1|Dummy=-1|DoorMullion=0|WeltDe=2|Welt=22"},
        {"a Vantrix bar reads the outward-opening rebate at the partner joint's side as it stands", 1,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"VANTRIX-1");
             bar.Piece()->SetPlaneNumber(1);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             SetPartnerSide(bar, 0, 6);
             CPbzWorkPiece& connected = *bar.GetJoined(0);
             connected.SetProfileType(567);
             connected.SetPlaneNumber(2);
             connected.SetPlane2(1);
             connected.SetPlane2ToPlane1Rotation(PBZ::eRot1);
             // The partner lies in another plane, turned by eRot1, yet the Vantrix rule finds the
             // rebate on side 6 itself. For the welt pairs the same settings lead to side 3, as
             // the test on turned sides below shows.
             connected.SetFalz(PBZ::eSideRight, CPbzFalz(3, 0.2, 5.0, 5));
         },
         "1|System=1|Dummy=-1|ConnProfileType=aussen Vantrix|Dummy=-1"},
        {"a system both WF and BS is keyed as BS", 126,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(3);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetProfileType(1);
             // The key has the ProfileType, ConnProfileType and CleatType pairs of the BS rules
             // and no ProfileVerstAussen, so BS goes before WF. The welt of 22 is not written, as
             // in system 120.
             bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 22.0, 6.0, 3));
         },
         "1|System=126|ProfileType=Mullion|ConnProfileType=OuterFrame|CleatType=0"},
        {"a static WF bar of another reinforcing width", 8,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-STATIK-RW5");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetArticleNo(L"STATIK-719");
         },
         "1|System=8|ProfileVerstAussen=15|Dummy=-1|ConnProfileType=mit schmaler Statikverstärkung"},
        {"a WF bar without inside reinforcement of a static system ignores the static sides", 8,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-OUT18");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             // STATIK-719 on the partner has no effect here, because the bar's article brings no
             // inner reinforcement. Its outer 18 is not a named depth and reads 0.
             bar.GetJoined(0)->SetArticleNo(L"STATIK-719");
         },
         "1|System=8|ProfileVerstAussen=0|Dummy=-1|Dummy=-1"},
        {"a WF bar whose profile has the other clip side", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-KLIPS268");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=12|ProfileVerstAussen=Klipsen|Dummy=-1|Dummy=-1"},
        {"a slanted WF mullion keys the cleat", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetProfileType(3);
             bar.Joint(1, 1, 0.0, 8, 0, 0, Radians(80.0)).Working(2, 200, 1, 0);
         },
         "1|Dummy=-1|Dummy=-1|Dummy=-1|CleatType=3"},
        {"a WF mitre keys no reinforcement values", 12,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-OUT20");
             // The same article gives ProfileVerstAussen=20 and ConnReinforceOutside=22 at a butt
             // joint. At joint type 2 the first reads 0 and the second is absent.
             bar.Joint(1, 2, 0.0, 8).Working(2, 200, 1, 0);
         },
         "2|System=12|ProfileVerstAussen=0|Dummy=-1|Dummy=-1"},
        {"a static WF bar of system 47 against the narrow static side", 47,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-STATIK");
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetArticleNo(L"STATIK-719");
         },
         "1|System=47|ProfileVerstAussen=15|ReinforcingWidth=4|ConnProfileType=mit schmaler Statikverstärkung"},
        {"a reinforced joint of a static bar of system 36", 36,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetArticleNo(L"WF-STATIK");
             bar.Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetArticleNo(L"470010");
         },
         "4|System=36|ProfileVerstAussen=15|ProfileVerstInnen=70|ConnProfileVerstAussen=0"},
        {"the notch keys the second system number when the first is not set", 1,
         [](CTestBarBuilder& bar) {
             // The zero is passed over and 121 is used, both for the System pair and for choosing
             // the rule, since the pair 829041 belongs to that system. The system 1 from the
             // constructor no longer shows.
             bar.Piece()->SetSystemIDs(5, 0, 121);
             bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
         },
         "1|System=121|829041=0|Dummy=-1|Dummy=-1"},
        {"the QV profile type 903 against the top rail takes its name from the host", 75,
         [](CTestBarBuilder& bar) {
             // The suffix QV 903 is added to the top rail's name just as to the bottom rail's, and
             // system 75 behaves like 67 in this.
             bar.Piece()->SetArticleNo(L"QV-903");
             bar.Piece()->SetProfileType(903);
             bar.Joint(1, 1, 0.0, 201).Working(2, 200, 1, 0);
             bar.GetJoined(0)->SetPositionCode(2);
         },
         "1|System=75|ProfileType=Fluegelrahmen Oben QV 903|Dummy=-1|Dummy=-1"},
    };
    for (const SKeyCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Common start of the rows: use case 8, 1000 mm, article 470010 and the row's system. The
        // build step may change these and runs before the probe is asked.
        CTestBarBuilder bar(8, 1000.0, L"470010", c.lSystem);
        c.fnBuild(bar);
        CNotch notch(bar.Piece());
        EXPECT_TRUE(notch.Classify(WorkingOf(bar)));
        EXPECT_EQ(notch.Key(), c.pszKey);
        // The literal 200 fits because each row of the table adds its working with that type. A
        // row with another type would need an expected type of its own, as the door-vent table
        // has.
        EXPECT_EQ(notch.GetWorkingType(), 200);
    }
}

TEST_F(TarmexNotchTest, ABarOfASplitArticleHasTheSidesOfTheProfileItWasCutFrom)
{
    // Works on a copy of the cached profile, which is changed and then handed back to the cache.
    // VANTRIX-1 has to be in the cache already, because the result of FindProfile is dereferenced
    // at once.
    CPamProfile vantrix = *CPamCacheManager::GetObjectW()->FindProfile(L"VANTRIX-1");
    vantrix.SetSplitArticles({L"VANTRIX-1-2"});
    // Has to happen before the bar is classified: the link from VANTRIX-1-2 to the profile it was
    // cut from is in the split list added here.
    CPamCacheManager::GetObjectW()->AddProfile(vantrix);

    CTestBarBuilder bar(8, 1000.0, L"VANTRIX-1-2", 1);
    bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
    bar.GetJoined(0)->SetProfileType(567);
    // The same partner as in the Vantrix row of the key test: type 567, direction 5 and welt 0.2.
    // The expected key is the same too, so the split bar must have the Vantrix side of its parent.
    bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(3, 0.2, 5.0, 5));
    CNotch notch(bar.Piece());
    EXPECT_TRUE(notch.Classify(WorkingOf(bar)));
    EXPECT_EQ(notch.Key(), "1|System=1|Dummy=-1|ConnProfileType=aussen Vantrix|Dummy=-1");
}

TEST_F(TarmexNotchTest, ReadsTheConnectedSideTurnedIntoTheBarsPlane)
{
    // The connected profile lies in plane 2, turned by a quarter: its rebate on side 3 is the one that
    // faces the bar at the partner joint's side 6.
    CTestBarBuilder bar(8, 1000.0, L"470010", 1);
    bar.Piece()->SetProfileType(12);
    bar.Piece()->SetPlaneNumber(1);
    bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
    // Read without turning, this side would lead to eSideRight. The two rebates below carry
    // different values, 21 and 7 against 99 and 99, so the key tells which side was read.
    SetPartnerSide(bar, 0, 6);
    CPbzWorkPiece& connected = *bar.GetJoined(0);
    connected.SetPlaneNumber(2);
    connected.SetPlane2(1);
    // Under this quarter turn side 6 of the partner is matched by its side 3. SetPlane2(1) gives
    // the plane number of the bar, and the turn counts while the two plane numbers differ.
    connected.SetPlane2ToPlane1Rotation(PBZ::eRot1);
    connected.SetFalz(PBZ::eSideTop, CPbzFalz(3, 21.0, 7.0, 3));
    connected.SetFalz(PBZ::eSideRight, CPbzFalz(3, 99.0, 99.0, 3));
    CNotch notch(bar.Piece());
    notch.Classify(WorkingOf(bar));
    EXPECT_EQ(notch.Key(), "1|Dummy=-1|DoorMullion=1|WeltDe=7|Welt=21");

    // In one plane the side stays as the partner joint gives it.
    connected.SetPlaneNumber(1);
    // A new probe is used because the first one has already classified the bar. Rotation and
    // second plane are still set; the equal plane numbers alone switch the turning off, so the 99
    // values of side 6 are expected.
    CNotch samePlane(bar.Piece());
    samePlane.Classify(WorkingOf(bar));
    EXPECT_EQ(samePlane.Key(), "1|Dummy=-1|DoorMullion=1|WeltDe=99|Welt=99");

    // A partner joint on an end face stays there, even when the turn of the plane swaps the ends.
    CTestBarBuilder endFace(8, 1000.0, L"470010", 1);
    endFace.Piece()->SetProfileType(12);
    endFace.Piece()->SetPlaneNumber(1);
    endFace.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
    CPbzWorkPiece& turned = *endFace.GetJoined(0);
    turned.SetPlaneNumber(2);
    turned.SetPlane2(1);
    turned.SetPlane2ToPlane1Rotation(PBZ::eRot5);
    turned.SetFalz(PBZ::eSideStart, CPbzFalz(3, 23.0, 6.0, 3));
    // The end carries 99 and 99, so a reading that followed the swap of the ends would show in the
    // key; 6 and 23 belong to the start.
    turned.SetFalz(PBZ::eSideEnd, CPbzFalz(3, 99.0, 99.0, 3));
    CNotch endFaceNotch(endFace.Piece());
    endFaceNotch.Classify(WorkingOf(endFace));
    EXPECT_EQ(endFaceNotch.Key(), "1|Dummy=-1|DoorMullion=1|WeltDe=6|Welt=23");
}

TEST_F(TarmexNotchTest, AnIncompleteJointIsNotKeyedAndTraced)
{
    // One capture spans the three blocks, since the counts at the end tell the cases apart by the
    // articles named in the messages.
    CTraceCapture trace;
    {
        CTestBarBuilder bar(8, 1000.0);
        // There is no joint and the working has no joint index, so the message cannot name a
        // connected article.
        bar.Working(2, 200, 1);
        CNotch notch(bar.Piece());
        EXPECT_FALSE(notch.Classify(WorkingOf(bar)));
    }
    {
        CTestBarBuilder bar(8, 1000.0);
        bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
        // The joint and its connected profile exist, and just the way back from the partner is
        // cut. The message can therefore name both articles, which makes it the single line of the
        // second count.
        bar.GetJoint(0)->SetPartnerConnection(nullptr);
        CNotch notch(bar.Piece());
        EXPECT_FALSE(notch.Classify(WorkingOf(bar)));
    }
    {
        CTestBarBuilder bar(8, 1000.0);
        bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
        // Without the connected profile the second article in the message is empty, as in the
        // first block. These two lines make up the count of 2, and the two blanks at the end of
        // that search text enclose the empty article.
        bar.GetJoint(0)->SetConnectedProfile(nullptr);
        CNotch notch(bar.Piece());
        EXPECT_FALSE(notch.Classify(WorkingOf(bar)));
    }
    const std::string strTrace = trace.Text();
    EXPECT_EQ(CountOf(strTrace, "connection incomplete for article 470010 and  "), 2u) << strTrace;
    EXPECT_EQ(CountOf(strTrace, "connection incomplete for article 470010 and 470010 "), 1u) << strTrace;
}

TEST_F(TarmexNotchTest, ThroughAndHalfThroughJointsMeasureTheJointPositionAlone)
{
    for (long lType : {3L, 6L}) {
        SCOPED_TRACE(lType);
        CTestBarBuilder bar(8, 1000.0, L"470010", 1);
        // In system 1 the types 3 and 6 stay apart: GetJointingType returns the type as entered,
        // whereas a WF system keys 3 as 6.
        bar.Joint(4, lType, 412.5, 8).Working(2, 200, 4, 0);
        CNotch notch(bar.Piece());
        const CEavAttrList measures = notch.Measures(WorkingOf(bar));
        EXPECT_EQ(notch.GetJointingType(), lType);
        // The fatal ASSERT leaves the test if the count is wrong. A count of 1 means that width,
        // angle, reinforcements and the other measures of a butt joint are absent here.
        ASSERT_EQ(measures.GetCount(), 1);
        EXPECT_EQ(Measure(measures, L"M1"), 412.5);
    }
}

TEST_F(TarmexNotchTest, MeasuresTheNotchFromBothProfiles)
{
    CTestBarBuilder bar(8, 1000.0, L"470010", 1);
    bar.Piece()->SetWidth(50.0);
    bar.Piece()->SetDepth(72.0);
    bar.Piece()->SetInReinforce(1.5);
    bar.Joint(1, 1, 0.0, 8, 0, 0, 2.0).Working(2, 200, 1, 0);
    SetPartnerSide(bar, 0, 4);
    CPbzWorkPiece& connected = *bar.GetJoined(0);
    // The joint lies at position 0, the very end of the bar, so the chamber is halved and
    // ConnChamber comes out as 12.
    connected.SetChamber(24.0);
    connected.SetWidth(60.0);
    // Bar and partner are reinforced on different sides, 1.5 inside and 2.0 outside, and both
    // values reach the measures Reinforce and ConnReinforce.
    connected.SetOutReinforce(2.0);
    // The partner joint was moved to side 4, so this is the near rebate. Its direction 5 assigns
    // the welt of 23 to ConnInSideWelt and leaves ConnOutSideWelt at 0. The far side has no
    // rebate, hence the two zeros of the ConnOpp measures.
    connected.SetFalz(PBZ::eSideLeft, CPbzFalz(3, 23.0, 6.0, 5));

    CNotch notch(bar.Piece());
    const CEavAttrList measures = notch.Measures(WorkingOf(bar));
    // Zugabe has no counterpart in the set-up above; the 0.5 is supplied by the notch, and the
    // rule row in the job test below relies on it too. Angle is checked apart because it needs a
    // tolerance.
    const struct
    {
        const wchar_t* pszName;
        double dValue;
    } aExpected[] = {{L"Zugabe", 0.5},        {L"ConnWelt", 23.0},        {L"ConnWidth", 60.0},
                     {L"Reinforce", 1.5},     {L"ConnReinforce", 2.0},    {L"Width", 50.0},
                     {L"ProfDe", 72.0},       {L"ConnWeltDe", 6.0},       {L"Recess", 0.0},
                     {L"ConnInSideWelt", 23.0}, {L"ConnOutSideWelt", 0.0}, {L"ConnOppInSideWelt", 0.0},
                     {L"ConnOppOutSideWelt", 0.0}, {L"ConnChamber", 12.0}};
    for (const auto& e : aExpected)
        EXPECT_EQ(Measure(measures, e.pszName), e.dValue) << CString(e.pszName);
    // 2.0 rad is 114.59 degrees: the notch sees the acute side.
    EXPECT_NEAR(Measure(measures, L"Angle"), 65.41, 0.005);
    // AngleOffset goes with joints of type 4, so a butt joint must not carry the name at all, not
    // even with the value 0.
    EXPECT_FALSE(measures.Includes(L"AngleOffset"));
    // The 14 names of the table and Angle make 15. A further measure fails here until it is added
    // to the expectations.
    EXPECT_EQ(measures.GetCount(), 15);
}

TEST_F(TarmexNotchTest, AnAngleJustAboveNinetyDegreesStaysAsItIs)
{
    CTestBarBuilder bar(8, 1000.0, L"470010", 1);
    // 90.00005 lies below the limit of 90.0001 and is passed on unchanged. Its supplement would be
    // 89.99995, which the tolerance of 1e-9 tells apart.
    bar.Joint(1, 1, 0.0, 8, 0, 0, Radians(90.00005)).Working(2, 200, 1, 0);
    CNotch notch(bar.Piece());
    EXPECT_NEAR(Measure(notch.Measures(WorkingOf(bar)), L"Angle"), 90.00005, 1e-9);
    // Beyond 90.0001 degrees the notch sees the acute side.
    CTestBarBuilder wider(8, 1000.0, L"470010", 1);
    // 90.0002 is just over the limit, so the supplement is expected: 180 - 90.0002 = 89.9998.
    wider.Joint(1, 1, 0.0, 8, 0, 0, Radians(90.0002)).Working(2, 200, 1, 0);
    CNotch widerNotch(wider.Piece());
    EXPECT_NEAR(Measure(widerNotch.Measures(WorkingOf(wider)), L"Angle"), 89.9998, 1e-9);
}

TEST_F(TarmexNotchTest, HalvesTheConnectedChamberOnlyAtTheVeryBarEnd)
{
    struct
    {
        const char* pszName;
        long lSide;
        double dPosition;
        // The recess at the end where the joint sits. With 0.2 a joint 0.05 mm from that end no
        // longer counts as lying at it: the chamber stays 24 instead of 12 and the far welt of 18
        // is measured.
        double dRecess;
        double dChamber;
        // Goes hand in hand with the chamber: 12 comes with 0 and 24 with 18, because both follow
        // from the one question whether the joint lies at the very bar end.
        double dOppOutSideWelt;
    } aCases[] = {
        {"0.05 mm from the start without recess", 1, 0.05, 0.0, 12.0, 0.0},
        {"0.05 mm from the start with a recess of 0.2", 1, 0.05, 0.2, 24.0, 18.0},
        {"at the far end", 2, 999.95, 0.0, 12.0, 0.0},
        {"0.2 mm before the far end", 2, 999.8, 0.0, 24.0, 18.0},
        {"0.05 mm from the far end with a recess of 0.2", 2, 999.95, 0.2, 24.0, 18.0},
        {"a long-face joint at the bar's length", 4, 999.95, 0.0, 12.0, 0.0},
        {"a long-face joint at the bar's start is inside the bar", 4, 0.05, 0.0, 24.0, 18.0},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 1000.0, L"470010", 1);
        // Needed for the far welt: an outside reinforcement together with an inward-opening far
        // rebate fills ConnOppOutSideWelt. On a bar without reinforcement it would be 0 inside the
        // bar as well.
        bar.Piece()->SetOutReinforce(2.0);
        // Just the end that carries the joint gets the row's recess. For a joint on side 4 both
        // ends stay at 0.
        bar.Piece()->SetRecesses(c.lSide == 1 ? c.dRecess : 0.0, c.lSide == 2 ? c.dRecess : 0.0);
        bar.Joint(c.lSide, 1, c.dPosition, 8).Working(2, 200, c.lSide, 0);
        // With the partner joint on side 4 the opposite side of the connected profile is side 6,
        // where the rebate with a welt of 18 is set.
        SetPartnerSide(bar, 0, 4);
        bar.GetJoined(0)->SetChamber(24.0);
        // The far side of the connected profile: an inward-opening rebate.
        bar.GetJoined(0)->SetFalz(PBZ::eSideRight, CPbzFalz(1, 18.0, 5.0, 3));
        CNotch notch(bar.Piece());
        const CEavAttrList measures = notch.Measures(WorkingOf(bar));
        // Half of 24 at the bar end and the full value elsewhere. A distance of 0.05 mm counts as
        // the end and 0.2 mm does not. On face 4 this holds at the bar's length but not at its
        // start.
        EXPECT_EQ(Measure(measures, L"ConnChamber"), c.dChamber);
        EXPECT_EQ(Measure(measures, L"Recess"), c.dRecess);
        EXPECT_EQ(Measure(measures, L"ConnOppOutSideWelt"), c.dOppOutSideWelt);
        EXPECT_EQ(Measure(measures, L"ConnOppInSideWelt"), 0.0);
    }
}

TEST_F(TarmexNotchTest, AReinforcedJointMeasuresTheOffsetOfASlantedCut)
{
    struct
    {
        long lSide;
        // In degrees. The two ends differ in each row, so taking the cut of the wrong end would
        // give another offset than the expected one.
        float fStartCut;
        float fEndCut;
        // The bar's reinforcement divided by the tangent of the cut at the joint's end: 2.0 / tan
        // 60 is about 1.155. A cut of 90 or of 0 gives an offset of 0.
        double dOffset;
    } aCases[] = {
        {1, 45.0f, 90.0f, 2.0}, // 2.0 / tan 45
        {1, 0.0f, 45.0f, 0.0},  // an uncut start counts as square
        {2, 90.0f, 60.0f, 2.0 / std::tan(Radians(60.0))},
        {2, 60.0f, 90.0f, 0.0},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.fStartCut);
        CTestBarBuilder bar(8, 1000.0, L"470010", 1);
        bar.Piece()->SetOutReinforce(2.0);
        // The second array element is the start cut and the third the end cut; exchanging them
        // would exchange the ends.
        bar.Piece()->SetLengthData(std::make_shared<IMatpotLengthData>(false, std::array<double, 4>{0.0, c.fStartCut, c.fEndCut, 0.0}));
        // Joint type 4 is the kind that measures AngleOffset. The position follows the side: 0 at
        // the start, 1000, the bar's length, at the end.
        bar.Joint(c.lSide, 4, c.lSide == 1 ? 0.0 : 1000.0, 8).Working(2, 200, c.lSide, 0);
        CNotch notch(bar.Piece());
        EXPECT_NEAR(Measure(notch.Measures(WorkingOf(bar)), L"AngleOffset"), c.dOffset, 1e-9);
    }
    // A bar without length data has square ends.
    CTestBarBuilder bar(8, 1000.0, L"470010", 1);
    bar.Piece()->SetOutReinforce(2.0);
    bar.Joint(1, 4, 0.0, 8).Working(2, 200, 1, 0);
    CNotch notch(bar.Piece());
    EXPECT_EQ(Measure(notch.Measures(WorkingOf(bar)), L"AngleOffset"), 0.0);
}

// Three ranges of the angle matter: within 0.001 rad of a right angle, above it and below it. At
// the start a right or obtuse angle turns nothing and an acute one gives RL; at the end right and
// obtuse give AE RL and acute gives AE alone. The other rows are exceptions by article, profile
// type, joint type or system.
TEST_F(TarmexNotchTest, TurnsTheReferencePointByTheJoint)
{
    struct
    {
        const char* pszName;
        long lSystem;
        long lProfileType;
        const wchar_t* pszArticle;
        long lSide;
        long lJointType;
        double dAngle;
        // Welt of the bar's own rebate on side 4. For the articles 822975, 886021 and 886170 it
        // decides RL at a right angle, at either end: 0.2 gives RL and 0 does not. Beyond the
        // tolerance, at 0.0011 rad over, the ordinary rule for an obtuse angle applies again.
        double dLeftWelt;
        // 5 opens outward and gives OU at a butt joint. It has no effect at joint types 4 and 6,
        // on a sash bar of type 254, on the corner posts or in system 238.
        long lConnDirection; // of the connected rebate at the joint
        const char* pszChanges;
    } aCases[] = {
        {"right angle at the start", 1, 0, L"470010", 1, 1, s_dRightAngle, 0.0, 0, ""},
        {"right angle at the end", 1, 0, L"470010", 2, 1, s_dRightAngle, 0.0, 0, "AE RL"},
        {"within 0.001 rad of a right angle", 1, 0, L"470010", 2, 1, s_dRightAngle + 0.0009, 0.0, 0, "AE RL"},
        {"a profile notched from its rebate side, at the end", 1, 0, L"822975", 2, 1, s_dRightAngle + 0.0005, 0.2, 0, "AE RL"},
        {"a profile notched from its rebate side, at the start", 1, 0, L"886021", 1, 1, s_dRightAngle, 0.2, 0, "RL"},
        {"the same without a welt", 1, 0, L"886170", 2, 1, s_dRightAngle, 0.0, 0, "AE"},
        {"obtuse at the end", 1, 0, L"470010", 2, 1, Radians(100.0), 0.0, 0, "AE RL"},
        {"obtuse at the start", 1, 0, L"470010", 1, 1, Radians(100.0), 0.0, 0, ""},
        {"acute at the start", 1, 0, L"470010", 1, 1, Radians(80.0), 0.0, 0, "RL"},
        {"acute at the end", 1, 0, L"470010", 2, 1, Radians(80.0), 0.0, 0, "AE"},
        {"an outward-opening connected rebate", 1, 0, L"470010", 1, 1, s_dRightAngle, 0.0, 5, "OU"},
        {"not at a reinforced joint", 1, 0, L"470010", 1, 4, s_dRightAngle, 0.0, 5, ""},
        {"not on a sash bar", 1, 254, L"470010", 1, 1, s_dRightAngle, 0.0, 5, ""},
        {"a corner post only at its end", 1, 64, L"470010", 2, 1, Radians(80.0), 0.0, 5, "AE"},
        {"a through joint on the left face", 1, 0, L"470010", 4, 6, s_dRightAngle, 0.0, 5, "RL"},
        {"a through joint on the right face", 1, 0, L"470010", 6, 6, s_dRightAngle, 0.0, 5, ""},
        {"a corner post of type 63 at its start", 1, 63, L"470010", 1, 1, Radians(80.0), 0.0, 5, ""},
        {"a corner post of type 65 at its end", 1, 65, L"470010", 2, 1, Radians(100.0), 0.0, 5, "AE"},
        {"a corner post of type 66 at its end", 1, 66, L"470010", 2, 1, s_dRightAngle, 0.0, 0, "AE"},
        {"obtuse on a long face", 1, 0, L"470010", 4, 1, Radians(100.0), 0.0, 0, ""},
        {"acute on a long face", 1, 0, L"470010", 6, 1, Radians(80.0), 0.0, 0, ""},
        {"acute by 0.0011 rad at the start", 1, 0, L"470010", 1, 1, s_dRightAngle - 0.0011, 0.0, 0, "RL"},
        {"within 0.001 rad below a right angle at the start", 1, 0, L"470010", 1, 1, s_dRightAngle - 0.0009, 0.0, 0, ""},
        {"obtuse by 0.0011 rad on a rebate-side profile at the start", 1, 0, L"822975", 1, 1, s_dRightAngle + 0.0011, 0.2, 0,
         ""},
        {"the profile 886170 with a welt, at the start", 1, 0, L"886170", 1, 1, s_dRightAngle, 0.2, 0, "RL"},
        {"system 238 on the left face", 238, 0, L"470010", 4, 1, s_dRightAngle, 0.0, 5, "RL"},
        {"system 238: a half-through joint beyond the middle", 238, 0, L"470010", 6, 3, s_dRightAngle, 0.0, 5, "AE"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 1000.0, c.pszArticle, c.lSystem);
        bar.Piece()->SetProfileType(c.lProfileType);
        // Set in each pass, with a welt of 0.0 where a row needs none, so the rows for the three
        // special articles differ by the welt and not by the presence of a rebate.
        bar.Rebate(4, 1, c.dLeftWelt);
        // Joints on side 2 lie at the bar's end, the others at 600. The last row depends on that:
        // its half-through joint turns AE because 600 is beyond the middle at 500.
        bar.Joint(c.lSide, c.lJointType, c.lSide == 2 ? 1000.0 : 600.0, 8, 0, 0, c.dAngle).Working(2, 200, c.lSide, 0);
        bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(1, 10.0, 5.0, c.lConnDirection));
        CNotch notch(bar.Piece());
        EXPECT_EQ(notch.RefChanges(WorkingOf(bar)), c.pszChanges);
    }
}

// Two notches of type 200 on face 4 form a V, and both must then take their Width from one joint:
// of two obtuse angles the larger decides, of two acute ones the smaller. Where the angles are
// equal or lie on both sides of 90, each notch uses its own joint.
TEST_F(TarmexNotchTest, TwoNotchesOnOneFaceCutTheVByTheDecidingJoint)
{
    struct
    {
        const char* pszName;
        double dAngle1;
        double dAngle2;
        // The value -2 means that each notch is decided by its own joint; the inner loop replaces
        // it with the index of the notch being measured.
        long lDecider; // the joint whose angle and position decide; -1: the bar's width
    } aCases[] = {
        {"both obtuse: the wider", 100.0, 110.0, 1},
        {"both obtuse, the other way round", 110.0, 100.0, 0},
        {"both acute: the narrower", 70.0, 80.0, 0},
        {"one acute, one obtuse: each its own", 80.0, 100.0, -2},
        {"right angles: straight across", 90.0, 90.0, -1},
        {"both obtuse and equal: each its own", 100.0, 100.0, -2},
        {"both acute and equal: each its own", 80.0, 80.0, -2},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 1000.0, L"470010", 1);
        bar.Piece()->SetWidth(50.0);
        bar.Joint(4, 1, 10.0, 8, 0, 0, Radians(c.dAngle1)).Joint(4, 1, 30.0, 8, 0, 0, Radians(c.dAngle2));
        bar.Working(2, 200, 4, 0).Working(2, 200, 4, 1);
        // Equal chambers of 24 on both partners give the half chamber of 12 in the formula below,
        // so this table does not show whose chamber counts; the test at the far end does.
        bar.GetJoined(0)->SetChamber(24.0);
        bar.GetJoined(1)->SetChamber(24.0);
        // Both notches are measured, each with a probe of its own, since the deciding joint must
        // not depend on which of the two is asked.
        for (size_t n : {0u, 1u}) {
            SCOPED_TRACE(n);
            const long lDecider = c.lDecider == -2 ? static_cast<long>(n) : c.lDecider;
            double dExpected = 50.0;
            if (lDecider >= 0) {
                double a = Radians(lDecider == 0 ? c.dAngle1 : c.dAngle2);
                // The formula needs the acute angle, so 110 degrees enter it as 70, as in the
                // Angle measure.
                if (a > s_dRightAngle)
                    a = std::numbers::pi - a;
                // Half the chamber along the slant plus the joint's position, carried across the
                // bar. For 100 and 110 degrees joint 1 decides: tan 70 * (12 / sin 70 + 30) =
                // 2.7475 * 42.770, about 117.51, for both notches. For 70 and 80 joint 0 gives
                // 2.7475 * 22.770, about 62.56.
                dExpected = std::tan(a) * (12.0 / std::sin(a) + (lDecider == 0 ? 10.0 : 30.0));
            }
            CNotch notch(bar.Piece());
            EXPECT_NEAR(Measure(notch.Measures(WorkingOf(bar, n)), L"Width"), dExpected, 1e-9);
        }
    }
}

TEST_F(TarmexNotchTest, AV_CutIsMeasuredFromTheEndItLiesAt)
{
    // Two notches at the far end: the distance runs from the end, half the own connected chamber.
    CTestBarBuilder bar(8, 1000.0, L"470010", 1);
    // Both joints lie at 1000, the bar's length, so their distance from the end is 0 and the V
    // formula shrinks to the half chamber divided by the cosine of the angle.
    bar.Joint(2, 1, 1000.0, 8, 0, 0, Radians(110.0)).Joint(2, 1, 1000.0, 8, 0, 0, Radians(100.0));
    // The third working shares face and joint with the second but has type 211; the last check of
    // the test measures it.
    bar.Working(2, 200, 2, 0).Working(2, 200, 2, 1).Working(2, 211, 2, 1);
    bar.GetJoined(0)->SetChamber(30.0);
    bar.GetJoined(1)->SetChamber(20.0);
    CNotch first(bar.Piece());
    EXPECT_NEAR(Measure(first.Measures(WorkingOf(bar, 0)), L"Width"), 15.0 / std::cos(Radians(70.0)), 1e-9);
    CNotch second(bar.Piece());
    // The angle is still 70, from the wider joint 0, but the half chamber is the notch's own 10,
    // which gives about 29.24; the first notch has 15 and about 43.86. The deciding joint thus
    // supplies the angle and not the chamber.
    EXPECT_NEAR(Measure(second.Measures(WorkingOf(bar, 1)), L"Width"), 10.0 / std::cos(Radians(70.0)), 1e-9);
    // A notch of another working type on the face is no V-cut partner.
    bar.Piece()->SetWidth(44.0);
    // Two notches of type 200 lie on the same face, yet this working of type 211 gets the bar's
    // plain width. That width is changed after the first two checks, so 44 can come from nowhere
    // else.
    CNotch third(bar.Piece());
    EXPECT_EQ(Measure(third.Measures(WorkingOf(bar, 2)), L"Width"), 44.0);
}

// Go over rule rows: the macros of the key, measured and turned.
class TarmexNotchJobTest : public CNotchJobTest
{
};

TEST_F(TarmexNotchJobTest, TheDispatcherNotchesABarEndFromItsRuleRow)
{
    // The four pairs are the fallback key that the joint below produces, so they have to agree
    // with its rebate of welt 23 and depth 6. The last list holds the formulas over the notch's
    // measures.
    AddJointRule(9001, 211, 1, {L"Dummy", L"-1", L"DoorMullion", L"0", L"WeltDe", L"6", L"Welt", L"23"}, 12,
                 {L"Angle", L"(ConnChamber+Zugabe)*10", L"Width*10", L"ProfDe*10"});
    CTestBarBuilder bar(9, 1380.0, L"470030", 1);
    bar.Piece()->SetCreator(&m_creator);
    bar.Piece()->SetWidth(84.0);
    bar.Piece()->SetDepth(72.0);
    // Position 1380 equals the bar's length, so the joint lies at the very end and the chamber of
    // 24 enters the second formula as 12.
    bar.Joint(2, 1, 1380.0, 8).Working(2, 211, 2, 0);
    SetPartnerSide(bar, 0, 4);
    bar.GetJoined(0)->SetChamber(24.0);
    bar.GetJoined(0)->SetFalz(PBZ::eSideLeft, CPbzFalz(3, 23.0, 6.0, 3));

    CTarmexPartData part;
    part.SetWorkPiece(bar.Piece());
    // The rule row, the creator and the finished bar have to be in place before this call, as the
    // macros come out of it in one go.
    CPbzWorker(bar.Piece()).Go(part);
    std::vector<std::string> vctMacros;
    for (const CTarmexMacro& macro : part.GetMacros())
        vctMacros.push_back(Describe(macro));
    // 12 is the number given to the rule row. The four results are 90 degrees, (12 + 0.5) * 10 =
    // 125, 84 * 10 = 840 and 72 * 10 = 720; the 0.5 is the Zugabe supplied by the notch.
    EXPECT_EQ(vctMacros, std::vector<std::string>{"12 1 EOR: 90 125 840 720"});
    // The match is also recorded on the working itself, not just in the part's macros.
    EXPECT_TRUE(WorkingOf(bar)->IsFound());
}

TEST_F(TarmexNotchJobTest, AnIncompleteJointGivesNoMacrosAndNoFailure)
{
    CTraceCapture trace;
    CTestBarBuilder bar(9, 1380.0, L"470030", 1);
    bar.Piece()->SetCreator(&m_creator);
    // No joint is built, so each of these three working types stops at the incomplete connection
    // and traces it once, which gives the count of 3.
    bar.Working(2, 200, 1).Working(2, 240, 1).Working(2, 205, 1);
    CTarmexPartData part;
    part.SetWorkPiece(bar.Piece());
    EXPECT_NO_THROW(CPbzWorker(bar.Piece()).Go(part));
    EXPECT_TRUE(part.GetMacros().empty());
    EXPECT_EQ(CountOf(trace.Text(), "connection incomplete for article 470030"), 3u) << trace.Text();
    // An incomplete joint must leave this second text out of the trace, so that one cause is not
    // reported twice.
    EXPECT_EQ(CountOf(trace.Text(), "not Working for"), 0u);
}

TEST_F(TarmexNotchTest, System238TurnsByItsRotationAndHalfThroughJointsBeyondTheMiddle)
{
    struct
    {
        const char* pszName;
        // Rotations 8 and 3 give OU, eRot5 and eRot0 do not. The connected rebate opens outward in
        // each row, so in system 238 that rebate has no say.
        PBZ::EPrRotation eRotation;
        long lSide;
        long lJointType;
        // The bar is 1000 mm long: 600 is beyond the middle, 400 and exactly 500 are not. Among
        // these rows AE comes with a half-through joint of type 3; the butt joint at 600 does not
        // turn.
        double dPosition;
        const char* pszChanges;
    } aCases[] = {
        {"rotation 8", PBZ::eRot8, 6, 1, 600.0, "OU"},
        {"rotation 3", PBZ::eRot3, 6, 1, 600.0, "OU"},
        {"another rotation", PBZ::eRot5, 6, 1, 600.0, ""},
        {"a half-through joint before the middle", PBZ::eRot0, 6, 3, 400.0, ""},
        {"a half-through joint at the middle", PBZ::eRot0, 6, 3, 500.0, ""},
        {"a half-through joint on the left face beyond the middle", PBZ::eRot0, 4, 3, 600.0, "AE RL"},
        {"a butt joint beyond the middle", PBZ::eRot0, 6, 1, 600.0, ""},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 1000.0, L"470010", 238);
        bar.Piece()->SetProfileRotation(c.eRotation);
        bar.Joint(c.lSide, c.lJointType, c.dPosition, 8).Working(2, 200, c.lSide, 0);
        bar.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(1, 10.0, 5.0, 5));
        CNotch notch(bar.Piece());
        EXPECT_EQ(notch.RefChanges(WorkingOf(bar)), c.pszChanges);
    }
}

TEST_F(TarmexNotchTest, TurnsFrontAndBackByTheConnectedRebateTurnedIntoTheBarsPlane)
{
    // The partner joint lies on side 6 of a connected profile in plane 2 turned by a quarter: its side
    // 3 faces the bar. That rebate opens outward (5), the one of side 6 inward (3).
    struct
    {
        long lPlane;
        const char* pszChanges;
    } aCases[] = {{2, "OU"}, {1, ""}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.lPlane);
        CTestBarBuilder bar(8, 1000.0, L"470010", 1);
        bar.Piece()->SetPlaneNumber(1);
        bar.Joint(1, 1, 0.0, 8).Working(2, 200, 1, 0);
        // Moves the partner joint from the end face to a long side, because a joint on an end face
        // is not turned with the plane.
        SetPartnerSide(bar, 0, 6);
        CPbzWorkPiece& connected = *bar.GetJoined(0);
        // The plane number is the switch between the two rows. In plane 2 side 3 is read and its
        // direction 5 gives OU; in plane 1, the bar's own, side 6 is read as it stands and its
        // direction 3 gives nothing.
        connected.SetPlaneNumber(c.lPlane);
        connected.SetPlane2(1);
        connected.SetPlane2ToPlane1Rotation(PBZ::eRot1);
        connected.SetFalz(PBZ::eSideTop, CPbzFalz(3, 21.0, 7.0, 5));
        connected.SetFalz(PBZ::eSideRight, CPbzFalz(3, 21.0, 7.0, 3));
        CNotch notch(bar.Piece());
        EXPECT_EQ(notch.RefChanges(WorkingOf(bar)), c.pszChanges);
    }
}

TEST_F(TarmexNotchTest, InsideTheBarTheNotchReachesTheFarWeltThatItsReinforcementFaces)
{
    // A joint in the middle of the bar; the connected profile's far rebate (side 6, opposite the
    // partner joint's side 4) has welt 18.
    struct
    {
        const char* pszName;
        // The outside value is asked first. With 2.0 on both sides the far rebate is judged as for
        // an outside reinforcement, so direction 5 gives two zeros although it would fit an inner
        // one.
        double dOutReinforce;
        double dInReinforce;
        // Type 2 fits whichever side is reinforced. For type 1 the direction has to match: 3 with
        // an outside reinforcement, 5 with an inner one. The welt of 18 then goes to the measure
        // of the reinforced side and the other stays 0.
        long lFarType;
        long lFarDirection;
        double dOppInSideWelt;
        double dOppOutSideWelt;
    } aCases[] = {
        {"outside reinforced, far rebate opening inward", 2.0, 0.0, 1, 3, 0.0, 18.0},
        {"outside reinforced, far rebate of type 2", 2.0, 0.0, 2, 0, 0.0, 18.0},
        {"outside reinforced, far rebate opening outward", 2.0, 0.0, 1, 5, 0.0, 0.0},
        {"inside reinforced, far rebate opening outward", 0.0, 2.0, 1, 5, 18.0, 0.0},
        {"inside reinforced, far rebate of type 2", 0.0, 2.0, 2, 0, 18.0, 0.0},
        {"inside reinforced, far rebate opening inward", 0.0, 2.0, 1, 3, 0.0, 0.0},
        {"reinforced on both: the outside decides", 2.0, 2.0, 1, 5, 0.0, 0.0},
        {"not reinforced", 0.0, 0.0, 2, 3, 0.0, 0.0},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 1000.0, L"470010", 1);
        bar.Piece()->SetOutReinforce(c.dOutReinforce);
        bar.Piece()->SetInReinforce(c.dInReinforce);
        // 500 is the middle of the bar, far from both ends. At the very end the far welt would be
        // 0, as the chamber test shows.
        bar.Joint(4, 1, 500.0, 8).Working(2, 200, 4, 0);
        SetPartnerSide(bar, 0, 4);
        bar.GetJoined(0)->SetFalz(PBZ::eSideRight, CPbzFalz(c.lFarType, 18.0, 5.0, c.lFarDirection));
        // The near rebate is the same in each row and keeps its welt of 23 whether or not the bar
        // is reinforced, unlike the far one.
        bar.GetJoined(0)->SetFalz(PBZ::eSideLeft, CPbzFalz(1, 23.0, 6.0, 3));
        CNotch notch(bar.Piece());
        const CEavAttrList measures = notch.Measures(WorkingOf(bar));
        EXPECT_EQ(Measure(measures, L"ConnOppInSideWelt"), c.dOppInSideWelt);
        EXPECT_EQ(Measure(measures, L"ConnOppOutSideWelt"), c.dOppOutSideWelt);
        // The near rebate opens inward: its welt is the outside one.
        EXPECT_EQ(Measure(measures, L"ConnOutSideWelt"), 23.0);
        EXPECT_EQ(Measure(measures, L"ConnInSideWelt"), 0.0);
    }
}

TEST_F(TarmexNotchTest, AReinforcedJointOnALongFaceHasNoAngleOffset)
{
    CTestBarBuilder bar(8, 1000.0, L"470010", 1);
    bar.Piece()->SetOutReinforce(2.0);
    // Both ends are cut at 45 degrees, so using either cut would give 2.0 / tan 45 = 2.0 instead
    // of the expected 0.
    bar.Piece()->SetLengthData(std::make_shared<IMatpotLengthData>(false, std::array<double, 4>{0.0, 45.0, 45.0, 0.0}));
    bar.Joint(4, 4, 500.0, 8).Working(2, 200, 4, 0);
    CNotch notch(bar.Piece());
    EXPECT_EQ(Measure(notch.Measures(WorkingOf(bar)), L"AngleOffset"), 0.0);
}

TEST_F(TarmexNotchTest, AV_CutNeedsASecondNotchOnTheSameFaceWithAJoint)
{
    struct
    {
        const char* pszName;
        long lSecondSide;
        bool bSecondJoint;
    } aCases[] = {
        {"the second notch on the other face", 6, true},
        {"the second notch without a joint", 4, false},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 1000.0, L"470010", 1);
        bar.Piece()->SetWidth(50.0);
        // As a pair, 100 and 110 degrees would make the second joint decide and give a V width
        // other than 50, so a wrong pairing shows in the result.
        bar.Joint(4, 1, 10.0, 8, 0, 0, Radians(100.0)).Joint(c.lSecondSide, 1, 30.0, 8, 0, 0, Radians(110.0));
        // A joint index of -1 leaves the second working without a joint, although the joint itself
        // is on the bar. The first notch then has no V partner and keeps the bar's width.
        bar.Working(2, 200, 4, 0).Working(2, 200, c.lSecondSide, c.bSecondJoint ? 1 : -1);
        bar.GetJoined(0)->SetChamber(24.0);
        CNotch notch(bar.Piece());
        EXPECT_EQ(Measure(notch.Measures(WorkingOf(bar, 0)), L"Width"), 50.0);
    }
}
