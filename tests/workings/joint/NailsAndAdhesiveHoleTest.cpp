// The nail and adhesive holes: the classification of bar and joint into the rule key, the measures the
// formulas see, the mirrored macros of wide butt joints, the question after missing cleat data and the
// joints that cannot be worked.

#include "JointWorkingsIIIFixture.h"

#include "eav/Texts.h"
#include "pbz/PbzCancelException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "support/TestJointRules.h"
#include "workings/joint/TarmexNailsAndAdhesiveHole.h"

#include "host/MatpotLengthData.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>

namespace {

// Exposes the measure list that SetFormulaMeasure stored.
template <class TBase>
class CMeasured : public TBase
{
public:
    using TBase::TBase;
    // The base is a template parameter, so GetFormula is found only through "this->"; the bare
    // name would not be looked up in TBase. The list is returned by value and so outlives the
    // working it was read from.
    CEavAttrList Measures() const { return this->GetFormula().GetMeasureList(); }
};
using CNails = CMeasured<CTarmexNailsHole>;
using CAdhesive = CMeasured<CTarmexAdhesiveHole>;

// The helpers work on the current bar: a test builds it with NewBar and at least one joint, then
// asks for the key or the measures, and the helper adds the working itself. The base is
// CJointHolesTest, so the articles named in the tables come from that fixture's master data and
// not from the text CJointWorkingsIIITest supplies. Only the CProbe template is taken from the
// included fixture header.
class NailsAndAdhesiveHoleTest : public CJointHolesTest
{
protected:
    // The key of a nails working of lWorkingType at the bar's joint 0; JointID into lJointID.
    std::string ClassifyWithJoint(long& lJointID, long lWorkingType = 201)
    {
        // The working is added last, after everything the test has put on the bar. LastWorking
        // therefore finds this one even where a row has added a notch working of its own before.
        Bar().Working(2, lWorkingType, 1, 0);
        // The info has to be on the working before SetWorkingConditions runs, because the key
        // depends on it: in system 220 the crimped cleat flag turns the last pair into
        // CleatSort=CleatCrimped.
        LastWorking()->SetWorkingInfo(m_WorkingInfo);
        // The nails class serves working type 202 as well. Its key follows the type of the working
        // and not the C++ class: the same wide door vent gives "Tuerfluegel B, breit" for 201 and
        // "Tuerfluegel B" for 202.
        CNails hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        // EXPECT and not ASSERT, because ASSERT_TRUE returns without a value and so cannot stand
        // in a function that returns a string. After a failure here the key is still read and
        // compared.
        EXPECT_TRUE(hole.SetWorkingConditions());
        lJointID = hole.GetJointingType();
        return KeyOf(hole);
    }
    // For tests that compare the key alone; the joint type found on the way is dropped.
    std::string Classify(long lWorkingType = 201)
    {
        long lJointID = 0;
        return ClassifyWithJoint(lJointID, lWorkingType);
    }
    // The list stays set between calls within one test, so a loop that fills it for some cases
    // must empty it for the others. Each test starts with an empty one, since GoogleTest makes a
    // new fixture object per test.
    CEavAttrList m_WorkingInfo; // the info of the working ClassifyWithJoint adds

    // The measures of a nails working at joint 0 after the key was built.
    CEavAttrList Measure()
    {
        // Adds its own working of type 201 at joint 0, so the bar needs the joint but no working
        // beforehand. The info in m_WorkingInfo is not passed on here.
        Bar().Working(2, 201, 1, 0);
        CNails hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        EXPECT_TRUE(hole.SetWorkingConditions());
        // The measures come after SetWorkingConditions, which first settles the joint, its
        // connected profile and the rebate side they are taken from. What is returned is a copy,
        // as the working ends with this function.
        hole.SetFormulaMeasure();
        return hole.Measures();
    }
};

} // namespace

// The minimum chamber is asked of a working that has only its bar: no SetWorking, no joint and no
// conditions. It therefore depends on the system and profile type of the bar and on whether nails
// or adhesive holes are made.
TEST_F(NailsAndAdhesiveHoleTest, MinimumChamberBySystemAndClass)
{
    struct SCase
    {
        long lSystem, lType;
        double dNails, dAdhesive;
    };
    // In systems 30 and 46 the profile type decides: 261 needs 81, while the other types tried get
    // 10000, a limit no bar in these tests reaches, so such a bar never counts as wide. In system
    // 12 type 261 has no such effect and gives 26.5 for nails. The adhesive minimum is 44.5 or
    // 54.5 where the nails one is 26.5, so both are checked in each row.
    const SCase aCases[] = {
        {30, 261, 81.0, 81.0},   {46, 261, 81.0, 81.0},  {30, 1, 10000.0, 10000.0}, {46, 7, 10000.0, 10000.0},
        {105, 1, 34.5, 54.5},    {168, 1, 33.5, 54.5},   {226, 1, 33.5, 54.5},      {227, 1, 33.5, 54.5},
        {86, 1, 26.5, 44.5},     {173, 1, 26.5, 44.5},   {12, 261, 26.5, 54.5},
        {119, 1, 26.5, 44.5},    {154, 1, 26.5, 44.5},   {155, 1, 26.5, 44.5},      {169, 1, 26.5, 44.5},
        {170, 1, 26.5, 44.5},    {171, 1, 26.5, 44.5},   {172, 1, 26.5, 54.5},      {104, 1, 26.5, 54.5},
    };
    // The limits are fixed numbers that a double holds exactly, so EXPECT_EQ is right here and no
    // tolerance is needed. The profile type is set after NewBar, so it replaces the one the bar
    // got when it was built.
    for (const SCase& c : aCases) {
        NewBar(8, 1000.0, L"470010", c.lSystem).Piece()->SetProfileType(c.lType);
        EXPECT_EQ(CTarmexNailsHole(Bar().Piece()).GetMinChamber(), c.dNails) << c.lSystem << "/" << c.lType;
        EXPECT_EQ(CTarmexAdhesiveHole(Bar().Piece()).GetMinChamber(), c.dAdhesive) << c.lSystem << "/" << c.lType;
    }
    // The first system that is set counts, for a pivot vent too, and a door system does not.
    NewBar(8).Piece()->SetSystemIDs(12, 0, 105);
    // 34.5 is the nails minimum of system 105, while system 12 would give 26.5. So the 12 in the
    // first place is not used; with 0 in the second place the third one, 105, answers.
    EXPECT_EQ(CTarmexNailsHole(Bar().Piece()).GetMinChamber(), 34.5);
    NewBar(231).Piece()->SetSystemIDs(12, 105, 105);
    EXPECT_EQ(CTarmexNailsHole(Bar().Piece()).GetMinChamber(), 34.5);
    // Door system 1030 stands for system 30 when the rule key is built. The minimum chamber
    // ignores it: system 30 would give 81 or 10000, yet the 34.5 of the bar's own system 105
    // remains.
    NewBar(8, 1000.0, L"470010", 105).Field(1, 0).GetField(1)->SetDoorSystem(1030, 0);
    EXPECT_EQ(CTarmexNailsHole(Bar().Piece()).GetMinChamber(), 34.5);
}

// Each row puts one bar at a mitre, a type 2 joint on side 1 at the very start, and compares the
// whole rule key. A changed key text means that rule rows stored under the old text are no longer
// found, so even the German names and their commas count.
TEST_F(NailsAndAdhesiveHoleTest, MitreKeysAndTheirFallback)
{
    // Rows fill the fields by position, so those with a default value stand last and a row may
    // stop early. A new field belongs at the end, or each longer row would shift.
    struct SCase
    {
        const char* pszCase;
        long lSystem, lUseCase, lType;
        // A std::string and not a literal pointer, because the rows added for the plain types put
        // their key together at run time and the text has to live as long as the row.
        std::string strKey;
        const wchar_t* pszArticle = L"470010";
        bool bOpenOut = false;
        // Shows up in the key as CleatType. With 4 the bar is named by its use case before the
        // profile type is weighed: profile type 1 on a door frame gives TBL, and use case 31 gives
        // Türflügel.
        long lConnectorType = 2;
        std::function<void(CTestBarBuilder&)> fnMore = nullptr; // what else the row's bar has
        // 201 stands for the nail holes and 202 for the adhesive holes; only the rows about wide
        // door vents need the second.
        long lWorkingType = 201;
    };
    // Replaces the chamber of 24.0 that the loop gives each bar. Type 69 with 17.9 becomes "TEBL,
    // schmal" and type 72 with 18.0 stays "TEBL", so 18 itself is no longer narrow.
    const auto Chamber = [](double d) { return [=](CTestBarBuilder& b) { b.Piece()->SetChamber(d); }; };
    // A field whose third value, the opening code, is 5. It matters for article VANTRIX: with this
    // field the key says "Fluegel,nach aussen,Vantrix", without it only "Fluegel,nach aussen".
    const auto Outward = [](CTestBarBuilder& b) { b.Field(1, 0, 5); };
    // Side 2 lies opposite side 1, where the joint is. For profile type 332 the rebate there fills
    // the last pair: type 1 gives WorkFalz=AnschlagFalz, type 12 gives WorkFalz=BefestigungsFalz
    // and type 3 leaves Dummy=-1.
    const auto OppositeRebate = [](long lType) { return [=](CTestBarBuilder& b) { b.Rebate(2, lType, 10.0); }; };
    // A door vent meeting a connected profile of this article, chamber and use case.
    const auto DoorJoint = [](const wchar_t* pszConnArticle, double dConnChamber, long lConnUseCase, double dDepth = 72.0) {
        // The values are captured by copy, because the returned function runs long after this call
        // has ended. The depth belongs to the bar and the other three to the connected profile. A
        // depth of 60 makes a door vent "buendig" in systems 26 and 201, but not in system 30.
        return [=](CTestBarBuilder& b) {
            b.GetJoined(0)->SetArticleNo(pszConnArticle);
            b.GetJoined(0)->SetChamber(dConnChamber);
            b.GetJoined(0)->SetUseCase(static_cast<PamUseCase::EUseCase>(lConnUseCase));
            b.Piece()->SetDepth(dDepth);
        };
    };
    // The two kinds decide whether the key names the connector. Connector=841908 appears for the
    // kinds 82 and 1 with connector type 2 in systems 30 and 46; second kind 2, system 12 or
    // connector type 3 each bring back the ConnProfileType pair.
    const auto Connector = [](long lKind1, long lKind2) {
        return [=](CTestBarBuilder& b) { b.GetJoint(0)->SetConnectors({CPbzConnector(L"841908", 0, lKind1, lKind2)}); };
    };
    // A key has four pairs, and Dummy=-1 fills a place that has nothing to say. The second pair is
    // the profile type. A type that no list knows gives Dummy there and the article in the last
    // pair, as 7777 does: "System=12|Dummy=-1|CleatType=2|Profile=470010". ProfileType=-1 is
    // different: the type is known, but its variant is not, as with type 40 on an article without
    // glazing data. The order of the checks matters too: type 685 is SockelE in systems 30 and 46
    // and falls back to the article in 12.
    std::vector<SCase> vctCases = {
        // The table's other rows.
        {"change profile opening outwards", 12, 8, 40, "System=12|ProfileType=Wechselprofil nach aussen öffnend|CleatType=2|Dummy=-1", L"OUTOPEN"},
        {"open-out change profile opening outwards", 12, 8, 40,
         "System=12|ProfileType=Wechselprofil nach aussen öffnend open out|CleatType=2|Dummy=-1", L"OUTOPEN", true},
        {"change profile glazed outside", 12, 8, 40, "System=12|ProfileType=Wechselprofil aussen Verglasung|CleatType=2|Dummy=-1", L"OUTGLAZE"},
        {"change profile of no kind", 12, 8, 40, "System=12|ProfileType=-1|CleatType=2|Dummy=-1"},
        {"FEBL of system 81 with another insert", 81, 8, 47, "System=81|ProfileType=FEBL|CleatType=2|VarInsertWidth=1", L"INSERT19"},
        {"FEBL of system 81 with the 18 mm insert", 81, 8, 1219, "System=81|ProfileType=FEBL|CleatType=2|Dummy=-1", L"INSERT18"},
        {"FEBL of system 81 without an insert", 81, 8, 973, "System=81|ProfileType=FEBL|CleatType=2|Dummy=-1"},
        {"FEBL elsewhere with another insert", 12, 8, 47, "System=12|ProfileType=FEBL|CleatType=2|Dummy=-1", L"INSERT19"},
        {"Ovin FEBL 546 at sides 193 and 57", 57, 8, 546, "System=57|ProfileType=FEBL|CleatType=2|OuterOffsetY=7.5", L"OFFSET75"},
        {"Ovin FEBL 546 at sides 193 and 206", 57, 8, 546, "System=57|ProfileType=FEBL|CleatType=2|OuterOffsetY=7.5", L"OFFSET75B"},
        {"Ovin FEBL 546 at sides 206 and 1318", 57, 8, 546, "System=57|ProfileType=FEBL|CleatType=2|OuterOffsetY=10.5", L"OFFSET105"},
        {"Ovin FEBL 546 off its reference", 57, 8, 546, "System=57|ProfileType=FEBL|CleatType=2|Dummy=-1", L"OFFSETMISS"},
        {"FEBL 546 outside Ovin", 12, 8, 546, "System=12|ProfileType=FEBL|CleatType=2|Dummy=-1", L"OFFSET75"},
        {"wall attachment 1", 12, 8, 56, "System=12|ProfileType=L-Wandanschlussprofil_1|CleatType=2|Dummy=-1", L"WALL1"},
        {"wall attachment 2", 12, 8, 56, "System=12|ProfileType=L-Wandanschlussprofil_2|CleatType=2|Dummy=-1", L"WALL2"},
        {"wall attachment 3", 12, 8, 56, "System=12|ProfileType=L-Wandanschlussprofil_3|CleatType=2|Dummy=-1", L"WALL3"},
        {"wall attachment 4", 12, 8, 56, "System=12|ProfileType=-1|CleatType=2|Dummy=-1", L"WALL4"},
        {"narrow TEBL", 12, 8, 69, "System=12|ProfileType=TEBL, schmal|CleatType=2|Dummy=-1", L"470010", false, 2, Chamber(17.9)},
        {"TEBL of 18 mm", 12, 8, 72, "System=12|ProfileType=TEBL|CleatType=2|Dummy=-1", L"470010", false, 2, Chamber(18.0)},
        {"QV120 stop on the right", 223, 8, 195, "System=223|ProfileType=Blendrahmen QV120 mit Anschlag|CleatType=2|Dummy=-1", L"470010", false, 2,
         [](CTestBarBuilder& b) { b.Rebate(6, 1, 10.0, 13.4); }},
        {"QV120 stop outside 223", 12, 8, 194, "System=12|ProfileType=Blendrahmen QV120|CleatType=2|Dummy=-1", L"470010", false, 2,
         [](CTestBarBuilder& b) { b.Rebate(6, 1, 10.0, 13.4); }},
        {"Sorvel insert at a stop rebate", 12, 8, 332,
         "System=12|ProfileType=Einsatzprofil Sorvel Wendefluegel|CleatType=2|WorkFalz=AnschlagFalz", L"470010", false, 2, OppositeRebate(1)},
        {"Sorvel insert at a fixing rebate", 12, 8, 332,
         "System=12|ProfileType=Einsatzprofil Sorvel Wendefluegel|CleatType=2|WorkFalz=BefestigungsFalz", L"470010", false, 2, OppositeRebate(12)},
        {"Sorvel insert at another rebate", 12, 8, 332, "System=12|ProfileType=Einsatzprofil Sorvel Wendefluegel|CleatType=2|Dummy=-1",
         L"470010", false, 2, OppositeRebate(3)},
        {"31, stop inside", 31, 8, 53, "System=31|ProfileType=L-Profil Anschlag innen|CleatType=2|Dummy=-1", L"CHAMBERME16"},
        {"31, wide stop inside", 31, 8, 53, "System=31|ProfileType=L-Profil Anschlag innen breit|CleatType=2|Dummy=-1", L"CHAMBERME17"},
        {"31 without the chamber measure", 31, 8, 53, "System=31|ProfileType=T-Profil|CleatType=2|Dummy=-1"},
        {"Pivora L-profile 549", 12, 8, 549, "System=12|ProfileType=L-Pivora|CleatType=2|Dummy=-1"},
        {"bottom rail 685 in system 30", 30, 8, 685, "System=30|ProfileType=SockelE|CleatType=2|Dummy=-1"},
        {"bottom rail 1257 in system 41", 41, 8, 1257, "System=41|ProfileType=SockelE|CleatType=2|Dummy=-1"},
        {"bottom rail 1257 in system 45", 45, 8, 1257, "System=45|ProfileType=SockelE|CleatType=2|Dummy=-1"},
        {"bottom rail 1257 in system 46", 46, 8, 1257, "System=46|Dummy=-1|CleatType=2|Profile=470010"},
        {"system 111 frame with a wall attachment", 111, 8, 285, "System=111|ProfileType=Blendrahmen mit Wandanschluss|CleatType=2|Dummy=-1", L"WALL2"},
        {"system 111 frame with another wall attachment", 111, 8, 482, "System=111|ProfileType=Blendrahmen|CleatType=2|Dummy=-1", L"WALL1"},
        {"system 111 frame", 111, 8, 285, "System=111|ProfileType=Blendrahmen|CleatType=2|Dummy=-1"},
        {"WF T-profile reinforced at 4.0", 56, 8, 3, "System=56|ProfileType=T-Profil|CleatType=2|ReinDeOutside_2=1", L"REIN40"},
        {"WF T-profile below 4.0", 56, 8, 3, "System=56|ProfileType=T-Profil|CleatType=2|Dummy=-1", L"REIN399"},
        {"Ovin WF static T-profile", 55, 8, 15, "System=55|ProfileType=WithStaticOutsideAngular|ReinDeOutside=12.5|ConnReinDeOutside=12.5",
         L"STATIC"},
        {"static T-profile outside WF", 57, 8, 15, "System=57|ProfileType=T-Profil|CleatType=2|Dummy=-1", L"STATIC"},
        // Connector type 4 at a door frame.
        {"connector 4 on a door frame", 12, 8, 1, "System=12|ProfileType=TBL|CleatType=4|Dummy=-1", L"DOORFRAME", false, 4},
        // Vents by their vent frame type, Vantrix, system and fitting flags.
        {"vent", 12, 27, 16, "System=12|ProfileType=Fluegel,aufschlag|CleatType=2|Dummy=-1", L"VENT"},
        {"vent of use case 359", 12, 359, 16, "System=12|ProfileType=Fluegel,aufschlag|CleatType=2|Dummy=-1", L"VENT"},
        {"Vantrix vent opening outwards", 12, 27, 16, "System=12|ProfileType=Fluegel,nach aussen,Vantrix|CleatType=2|Dummy=-1", L"VANTRIX",
         false, 2, Outward},
        {"Vantrix smoke vent opening outwards", 12, 27, 16, "System=12|ProfileType=Fluegel,nach aussen,Vantrix RWA|CleatType=2|Dummy=-1",
         L"VANTRIXRWA", false, 2, Outward},
        {"Vantrix vent opening inwards", 12, 27, 16, "System=12|ProfileType=Fluegel,nach aussen|CleatType=2|Dummy=-1", L"VANTRIX"},
        {"85 vent without a locking-bar groove", 85, 27, 16, "System=85|ProfileType=Fluegel,nach aussen ohne Riegelstangenut|CleatType=2|Dummy=-1",
         L"NOGROOVE"},
        {"85 vent with a locking-bar groove", 85, 27, 16, "System=85|ProfileType=Fluegel,nach aussen|CleatType=2|Dummy=-1", L"GROOVE"},
        {"220 vent of a crimped cleat", 220, 27, 16, "System=220|ProfileType=|CleatType=2|CleatSort=CleatCrimped"},
        {"220 vent with a shifted groove", 220, 27, 16, "System=220|ProfileType=|CleatType=2|Dummy=-1", L"GROOVESHIFT"},
        {"vent with a shifted groove", 12, 27, 16, "System=12|ProfileType=|CleatType=2|Profile=GROOVESHIFT", L"GROOVESHIFT"},
        {"open-out vent of a gearbox hinge", 12, 27, 16, "System=12|ProfileType=open out, GearBoxHinge|CleatType=2|Dummy=-1", L"FLAGS40", true},
        {"open-out vent of a gearbox stay", 12, 27, 16, "System=12|ProfileType=open out, GearBoxStay|CleatType=2|Dummy=-1", L"FLAGS80", true},
        {"open-out vent of a fastener stay", 12, 27, 16, "System=12|ProfileType=open out, VentFastenerStay|CleatType=2|Dummy=-1", L"FLAGS100",
         true},
        {"open-out vent of hinge and stay", 12, 27, 16, "System=12|ProfileType=open out, GearBoxHinge|CleatType=2|Dummy=-1", L"FLAGSC0", true},
        {"inward vent of a gearbox hinge", 12, 27, 16, "System=12|ProfileType=|CleatType=2|Dummy=-1", L"FLAGS40"},
        // Door vents by their door vent types.
        {"door vent at a door vent", 12, 31, 1, "System=12|ProfileType=Tuerfluegel|CleatType=2|ConnProfileType=Tuerfluegel B", L"DOORVENT", false, 2,
         DoorJoint(L"DOORVENTB", 24.0, 31)},
        {"door vent at a wide door vent", 12, 31, 1, "System=12|ProfileType=Tuerfluegel|CleatType=2|ConnProfileType=Tuerfluegel B, breit",
         L"DOORVENT", false, 2, DoorJoint(L"DOORVENTB", 65.01, 31)},
        {"adhesive holes at a wide door vent", 12, 31, 1, "System=12|ProfileType=Tuerfluegel|CleatType=2|ConnProfileType=Tuerfluegel B",
         L"DOORVENT", false, 2, DoorJoint(L"DOORVENTB", 65.01, 31), 202},
        {"adhesive holes of a wide door vent", 12, 166, 1, "System=12|ProfileType=Tuerfluegel|CleatType=2|ConnProfileType=Tuerfluegel", L"DOORVENT",
         false, 2, [](CTestBarBuilder& b) { b.Piece()->SetChamber(65.01); }, 202},
        {"door vent at a wide base of system 30", 30, 31, 1, "System=30|ProfileType=|CleatType=2|ConnProfileType=Sockel", L"470010", false, 2,
         DoorJoint(L"470010", 65.01, 30)},
        {"door vent at a wide base of system 44", 44, 166, 1, "System=44|ProfileType=|CleatType=2|ConnProfileType=Sockel", L"470010", false, 2,
         DoorJoint(L"470010", 65.01, 30)},
        {"door vent at a wide base of system 12", 12, 31, 1, "System=12|ProfileType=|CleatType=2|ConnProfileType=", L"470010", false, 2,
         DoorJoint(L"470010", 65.01, 30)},
        {"door vent of system 30 at a wide profile of use case 31", 30, 31, 1, "System=30|ProfileType=|CleatType=2|ConnProfileType=", L"470010",
         false, 2, DoorJoint(L"470010", 65.01, 31)},
        {"flush door vent of system 26", 26, 31, 1, "System=26|ProfileType=Tuerfluegel, buendig|CleatType=2|ConnProfileType=", L"DOORVENT",
         false, 2, DoorJoint(L"470010", 24.0, 31, 60.0)},
        {"flush door vent of system 201", 201, 166, 1, "System=201|ProfileType=Tuerfluegel, buendig|CleatType=2|ConnProfileType=", L"DOORVENT",
         false, 2, DoorJoint(L"470010", 24.0, 31, 60.0)},
        {"door vent of depth 60 elsewhere", 30, 31, 1, "System=30|ProfileType=Tuerfluegel|CleatType=2|ConnProfileType=", L"DOORVENT", false, 2,
         DoorJoint(L"470010", 24.0, 31, 60.0)},
        // The connector 841908 of a door vent in systems 30 and 46.
        {"connector 841908 of a door vent", 30, 31, 1, "System=30|ProfileType=|CleatType=2|Connector=841908", L"470010", false, 2, Connector(82, 1)},
        {"connector 841908 of a base", 46, 30, 1, "System=46|ProfileType=L-Profil|CleatType=2|Connector=841908", L"470010", false, 2,
         Connector(82, 1)},
        {"connector 841908 of another kind", 30, 166, 1, "System=30|ProfileType=|CleatType=2|ConnProfileType=", L"470010", false, 2,
         Connector(82, 2)},
        {"connector 841908 in system 12", 12, 31, 1, "System=12|ProfileType=|CleatType=2|ConnProfileType=", L"470010", false, 2, Connector(82, 1)},
        {"connector 841908 of connector type 3", 30, 31, 1, "System=30|ProfileType=|CleatType=3|ConnProfileType=", L"470010", false, 3,
         Connector(82, 1)},
        // The drilling patterns of the BS frames.
        {"BS frame with side 306", 90, 8, 1, "System=90|ProfileType=L-Profil|CleatType=2|BOHRBILD=1", L"SIDE306"},
        {"BS frame", 90, 8, 1, "System=90|ProfileType=L-Profil|CleatType=2|BOHRBILD=2"},
        {"BS T-profile 3", 90, 22, 3, "System=90|ProfileType=T-Profil|CleatType=2|BOHRBILD=2"},
        {"BS T-profile 108 of use case 270", 90, 270, 108, "System=90|ProfileType=T-Profil|CleatType=2|BOHRBILD=2"},
        {"BS T-profile 108 of use case 346", 90, 346, 108, "System=90|ProfileType=T-Profil|CleatType=2|BOHRBILD=2", L"SIDE306", false, 2,
         [](CTestBarBuilder& b) { b.Piece()->SetArticleNo(L"470010"); }},
        {"BS T-profile of use case 9", 90, 9, 3, "System=90|ProfileType=T-Profil|CleatType=2|Dummy=-1"},
        {"BS FEBL of a unitised facade", 90, 8, 47, "System=90|ProfileType=FEBL|CleatType=2|BOHRBILD=6", L"UNITISED"},
        {"BS Ovin FEBL of a unitised facade", 91, 8, 47, "System=91|ProfileType=FEBL|CleatType=2|BOHRBILD=0", L"UNITISED"},
        {"BS 52 FEBL, thin inner wall", 52, 8, 47, "System=52|ProfileType=FEBL|CleatType=2|VarInsertWidth=1", L"DIFF25WALL160"},
        {"BS 52 FEBL, thick inner wall", 52, 8, 47, "System=52|ProfileType=FEBL|CleatType=2|VarInsertWidth=2", L"DIFF25WALL170"},
        {"BS 52 FEBL, inner wall within 0.2", 52, 8, 47, "System=52|ProfileType=FEBL|CleatType=2|BOHRBILD=0", L"DIFF25WALL166"},
        {"BS 90 FEBL, thin inner wall", 90, 8, 47, "System=90|ProfileType=FEBL|CleatType=2|BOHRBILD=0", L"DIFF25WALL160"},
        {"BS 52 FEBL without a difference measure", 52, 8, 47, "System=52|ProfileType=FEBL|CleatType=2|BOHRBILD=0", L"WALL160"},
        {"BS FEBL without measures", 90, 8, 47, "System=90|ProfileType=FEBL|CleatType=2|BOHRBILD=0"},
        {"BS frame 428", 90, 8, 428, "System=90|ProfileType=L-Profil|CleatType=2|BOHRBILD=1"},
        {"BS 52 frame 428", 52, 8, 428, "System=52|ProfileType=L-Profil|CleatType=2|BOHRBILD=7"},
        {"BS expansion profile", 90, 8, 58, "System=90|ProfileType=DehnPr|CleatType=2|Dummy=-1"},
        {"BS other frame", 90, 8, 833, "System=90|ProfileType=Blendrahmen|CleatType=2|BOHRBILD=0"},
        // Vents of use case 27 by system.
        {"BS vent", 90, 27, 16, "System=90|ProfileType=Fluegel,aufschlag|CleatType=2|Profile=VENT", L"VENT"},
        {"BS Ovin vent of a special chamber and flag 2", 91, 27, 16,
         "System=91|ProfileType=Fluegel,spezielle Kammer,aufschlag|CleatType=2|ProfileType=Vantrix Fluegel,aufschlag", L"SPECIAL2"},
        {"BS Ovin vent of a special chamber and flag 1", 91, 27, 16, "System=91|ProfileType=Fluegel,spezielle Kammer,aufschlag|CleatType=2|Dummy=-1",
         L"SPECIAL1"},
        {"BS Ovin vent", 91, 27, 16, "System=91|ProfileType=Fluegel,aufschlag|CleatType=2|Dummy=-1", L"VENT"},
        {"148 vent 15", 148, 27, 15, "System=148|ProfileType=Fluegel,aufschlag|CleatType=2|Profile=VENT", L"VENT"},
        {"148 vent 16", 148, 27, 16, "System=148|ProfileType=Fluegel,aufschlag|CleatType=2|Dummy=-1", L"VENT"},
        {"199 vent 15", 199, 27, 15, "System=199|ProfileType=Fluegel,aufschlag|CleatType=2|Profile=VENT", L"VENT"},
        {"167 vent of flag 2", 167, 27, 16, "System=167|ProfileType=Fluegel,aufschlag|CleatType=2|Profile=FLAGS2", L"FLAGS2"},
        {"167 vent", 167, 27, 16, "System=167|ProfileType=Fluegel,aufschlag|CleatType=2|Dummy=-1", L"VENT"},
        {"system 9 vent", 9, 27, 16, "System=9|ProfileType=Fluegel,aufschlag|CleatType=2|Profile=VENT", L"VENT"},
        {"Vantrix vent 15 of flag 2", 12, 27, 15, "System=12|ProfileType=Vantrix Fluegel,aufschlag|CleatType=2|Dummy=-1", L"FLAGS2"},
        {"vent 16 of flag 2", 12, 27, 16, "System=12|ProfileType=Fluegel,aufschlag|CleatType=2|Dummy=-1", L"FLAGS2"},
        {"type in no list", 12, 8, 7777, "System=12|Dummy=-1|CleatType=2|Profile=470010"},
        {"system 111 knows no type 53", 111, 8, 53, "System=111|Dummy=-1|CleatType=2|Profile=470010"},
        {"system 111 type 290", 111, 8, 290, "System=111|ProfileType=Tuerfluegel|CleatType=2|Dummy=-1"},
        {"type 53 elsewhere", 12, 8, 53, "System=12|ProfileType=T-Profil|CleatType=2|Dummy=-1"},
        {"system 18 type 567", 18, 8, 567, "System=18|ProfileType=-1|CleatType=2|Dummy=symmetrisches T-Profil aussen"},
        {"system 18 other type", 18, 8, 53, "System=18|Dummy=-1|CleatType=2|Profile=470010"},
        {"frame L-profile", 12, 8, 1, "System=12|ProfileType=L-Profil|CleatType=2|Dummy=-1"},
        {"plain sash bar 909", 12, 8, 909, "System=12|ProfileType=Blendrahmen 3 Laufschienen|CleatType=2|CleatSort=5"},
        {"system 237 chamber", 237, 8, 196, "System=237|ProfileType=Fluegel|CleatType=2|Chamber=24.0"},
        // The frame L-profiles by their master-data sides: an expansion side before a frame side, a frame
        // side before the stop side 21, and 21 only without 837.
        {"L-profile with side 61", 12, 8, 2, "System=12|ProfileType=DehnPr|CleatType=2|Dummy=-1", L"SIDE61"},
        {"L-profile with side 316", 12, 8, 54, "System=12|ProfileType=DehnPr|CleatType=2|Dummy=-1", L"SIDE316"},
        {"L-profile with side 313", 12, 8, 209, "System=12|ProfileType=TBL|CleatType=2|Dummy=-1", L"SIDE313"},
        {"L-profile with side 840", 12, 8, 514, "System=12|ProfileType=TBL|CleatType=2|Dummy=-1", L"SIDE840"},
        {"L-profile with side 842", 12, 8, 1235, "System=12|ProfileType=TBL|CleatType=2|Dummy=-1", L"SIDE842"},
        {"L-profile with side 21", 12, 8, 428, "System=12|ProfileType=TBL|CleatType=2|Dummy=-1", L"SIDE21"},
        {"L-profile with sides 21 and 837", 12, 8, 948, "System=12|ProfileType=L-Profil|CleatType=2|Dummy=-1",
         L"SIDE21_837"},
        {"open-out L-profile", 12, 8, 562, "System=12|ProfileType=L-Profil open out|CleatType=2|Dummy=-1", L"470010",
         true},
        {"open-out L-profile with side 61", 12, 8, 1, "System=12|ProfileType=DehnPr|CleatType=2|Dummy=-1", L"SIDE61",
         true},
        // The T-profiles.
        {"T-profile with side 697", 12, 8, 3, "System=12|ProfileType=T-Profil mit L-Seite spezial Lumeno C|CleatType=2|Dummy=-1",
         L"SIDE697"},
        {"T-profile", 12, 8, 1058, "System=12|ProfileType=T-Profil|CleatType=2|Dummy=-1"},
        {"open-out T-profile", 12, 8, 52, "System=12|ProfileType=T-Profil open out|CleatType=2|Dummy=-1", L"470010",
         true},
        // The other profile types of frames, transoms and sliding systems.
        {"FEBL profile", 12, 8, 533, "System=12|ProfileType=FEBL|CleatType=2|Dummy=-1"},
        {"Z-profile with wall attachment", 12, 8, 57, "System=12|ProfileType=Z-Profil mit Wandanschluss|CleatType=2|Dummy=-1"},
        {"expansion profile", 12, 8, 266, "System=12|ProfileType=DehnPr|CleatType=2|Dummy=-1"},
        {"TBL profile", 12, 8, 1269, "System=12|ProfileType=TBL|CleatType=2|Dummy=-1"},
        {"TEBL of a 24 mm chamber", 12, 8, 72, "System=12|ProfileType=TEBL|CleatType=2|Dummy=-1"},
        {"door vent as TBL", 12, 8, 1194, "System=12|ProfileType=Türflügel als TBL|CleatType=2|Dummy=-1"},
        {"QV120 frame", 12, 8, 197, "System=12|ProfileType=Blendrahmen QV120|CleatType=2|Dummy=-1"},
        {"Z door frame", 12, 8, 682, "System=12|ProfileType=Z-Tuerblendrahmen|CleatType=2|Dummy=-1"},
        {"Z-profile", 12, 8, 258, "System=12|ProfileType=Z-Profil|CleatType=2|Dummy=-1"},
        {"change profile glazed inside", 12, 8, 547,
         "System=12|ProfileType=Wechselprofil innen Verglasung|CleatType=2|Dummy=-1"},
        {"open-out change profile glazed inside", 12, 8, 547,
         "System=12|ProfileType=Wechselprofil innen Verglasung open out|CleatType=2|Dummy=-1", L"470010", true},
        {"Fervo L-profile", 12, 8, 565, "System=12|ProfileType=L-Fervoprofil|CleatType=2|Dummy=-1"},
        {"Fervo T-profile", 12, 8, 574, "System=12|ProfileType=T-Fervoprofil|CleatType=2|Dummy=-1"},
        {"hidden-drainage T-profile", 12, 8, 575,
         "System=12|ProfileType=T-Profil verdecktliegende Entwässerung|CleatType=2|Dummy=-1"},
        {"frame 833", 12, 8, 833, "System=12|ProfileType=Blendrahmen|CleatType=2|Dummy=-1"},
        {"sliding frame 893", 12, 8, 893, "System=12|ProfileType=Blendrahmen 2 Laufschienen 2X|CleatType=2|CleatSort=5"},
        {"sliding vent 895", 12, 8, 895, "System=12|ProfileType=Fluegelrahmen Oben Unten QV 2X|CleatType=2|CleatSort=5"},
        {"sliding vent 900", 12, 8, 900, "System=12|ProfileType=Fluegelrahmen seitlich QV 2X|CleatType=2|CleatSort=5"},
        {"centre profile 903", 12, 8, 903, "System=12|ProfileType=Mittelpunktprofile 2X|CleatType=2|CleatSort=5"},
        {"toplight frame 904", 12, 8, 904, "System=12|ProfileType=OberlichtBlendrahmen 2X|CleatType=2|CleatSort=5"},
        {"sliding frame 905", 12, 8, 905,
         "System=12|ProfileType=Blendrahmen 2 Laufschienen mit Oberlicht 2X|CleatType=2|CleatSort=5"},
        {"sliding frame 905 in system 66", 66, 8, 905,
         "System=66|ProfileType=Blendrahmen 2 Laufschienen mit Oberlicht 2X|CleatType=2|Profile=470010"},
        {"sliding frame 907", 12, 8, 907,
         "System=12|ProfileType=Blendrahmen 2 Laufschienen Anschluss 50N 2X|CleatType=2|CleatSort=5"},
        {"sash bar 911", 12, 8, 911, "System=12|ProfileType=Sprosse 2X|CleatType=2|CleatSort=5"},
        {"vent cover 920", 12, 8, 920, "System=12|ProfileType=FluegelAbdeckprofil_QV18N|CleatType=2|CleatSort=5"},
        {"vent 921", 12, 8, 921, "System=12|ProfileType=Fluegel_QV18N|CleatType=2|CleatSort=5"},
        {"sash bar 923", 12, 8, 923, "System=12|ProfileType=Sprosse 18N|CleatType=2|CleatSort=5"},
        {"toplight frame 936", 12, 8, 936, "System=12|ProfileType=Blendrahmen Oberlicht|CleatType=2|CleatSort=5"},
        {"parapet 989", 12, 8, 989, "System=12|ProfileType=Bruestungsprofil|CleatType=2|Dummy=-1"},
        {"sliding frame 1009", 12, 8, 1009, "System=12|ProfileType=Blendrahmen 2 Laufschienen|CleatType=2|Dummy=-1"},
        {"sliding frame 1161", 12, 8, 1161, "System=12|ProfileType=Blendrahmen 3 Laufschienen|CleatType=2|Dummy=-1"},
        {"sliding frame 1299", 12, 8, 1299, "System=12|ProfileType=Blendrahmen 1 Laufschiene|CleatType=2|Dummy=-1"},
        // The profile types named only in the last row of the table.
        {"Sorvel pivot vent 333", 12, 8, 333, "System=12|ProfileType=Sorvel Wendefluegel|CleatType=2|Dummy=-1"},
        {"Lumeno T-profile 544", 12, 8, 544, "System=12|ProfileType=T-Profil aussen Lumeno C|CleatType=2|Dummy=-1"},
        {"Pivora L-profile 553", 12, 8, 553, "System=12|ProfileType=L-Pivora|CleatType=2|Dummy=-1"},
        {"Pivora vent 550", 12, 8, 550, "System=12|ProfileType=Fluegel-Pivora|CleatType=2|Dummy=-1"},
        {"Pivora FEBL 555", 12, 8, 555, "System=12|ProfileType=FEBL-Pivora|CleatType=2|Dummy=-1"},
        {"bottom rail 685 in system 46", 46, 8, 685, "System=46|ProfileType=SockelE|CleatType=2|Dummy=-1"},
        {"bottom rail 1257 in system 44", 44, 8, 1257, "System=44|ProfileType=SockelE|CleatType=2|Dummy=-1"},
        {"bottom rail 685 in another system: fallback", 12, 8, 685, "System=12|Dummy=-1|CleatType=2|Profile=470010"},
        {"system 111 frame 482", 111, 8, 482, "System=111|ProfileType=Blendrahmen|CleatType=2|Dummy=-1"},
        // Connector type 4 names the bar by its use case before anything else.
        {"connector 4 on a vent", 12, 27, 15, "System=12|ProfileType=Fluegel|CleatType=4|Dummy=-1", L"470010", false, 4},
        {"connector 4 on a door vent", 12, 31, 2, "System=12|ProfileType=Türflügel|CleatType=4|Dummy=-1", L"470010", false,
         4},
        {"connector 4 on a door vent of use case 166", 12, 166, 2, "System=12|ProfileType=Türflügel|CleatType=4|Dummy=-1",
         L"470010", false, 4},
        {"connector 4 on another frame", 12, 8, 1, "System=12|ProfileType=-1|CleatType=4|Dummy=-1", L"470010", false, 4},
        // Vents by their vent frame type (none in these master data) and system.
        {"vent", 12, 27, 2, "System=12|ProfileType=|CleatType=2|Dummy=-1"},
        {"Pivora vent", 12, 27, 939, "System=12|ProfileType=Fluegel-Pivora|CleatType=2|Dummy=-1"},
        {"vent of system 37 names its article", 37, 27, 2, "System=37|ProfileType=|CleatType=2|Profile=470010"},
        {"vent of system 9 names its article", 9, 359, 2, "System=9|ProfileType=|CleatType=2|Dummy=-1"},
    };
    // Every type of the table's rows that name a type alone.
    struct SRow
    {
        // The types of one row share the same name, so the whole row leads to the same key text.
        std::vector<long> vctTypes;
        const char* pszProfileType;
    };
    // These types need nothing but their number: with article 470010, system 12 and a chamber of
    // 24 they give the plain name. Some of them stand in the longer table too, with an article or
    // flag that changes the outcome. Type 2, for instance, is L-Profil here and DehnPr with
    // article SIDE61.
    const SRow aRows[] = {
        {{1, 2, 54, 209, 257, 259, 428, 445, 514, 562, 568, 586, 588, 597, 660, 661, 687, 948, 1235}, "L-Profil"},
        {{3, 15, 38, 52, 59, 61, 108, 233, 261, 506, 589, 590, 1058, 1101}, "T-Profil"},
        {{47, 533, 546, 973, 1219}, "FEBL"},
        {{58, 60, 62, 234, 266}, "DehnPr"},
        {{68, 71, 74, 75, 180, 513, 515, 1269}, "TBL"},
        {{73, 260, 325, 330, 1194}, "Türflügel als TBL"},
        {{192, 194, 195, 197}, "Blendrahmen QV120"},
        {{248, 682}, "Z-Tuerblendrahmen"},
        {{1008, 1009}, "Blendrahmen 2 Laufschienen"},
    };
    for (const SRow& row : aRows) {
        for (long lType : row.vctTypes) {
            // Type 1 gives "System=12|ProfileType=L-Profil|CleatType=2|Dummy=-1". The label is the
            // same for each of these cases, which is why the failure text also prints the type.
            vctCases.push_back(
                {"a type of its row", 12, 8, lType, std::string("System=12|ProfileType=") + row.pszProfileType + "|CleatType=2|Dummy=-1"});
        }
    }
    // Runs after the plain types have been added, since adding to a vector while walking it would
    // invalidate the loop. Each case starts from a new bar, so nothing of the one before is left
    // on it.
    for (const SCase& c : vctCases) {
        NewBar(c.lUseCase, 1000.0, c.pszArticle, c.lSystem).Joint(1, 2, 0.0, 8);
        Bar().Piece()->SetOpenOut(c.bOpenOut);
        Bar().Piece()->SetProfileType(c.lType);
        // Set for each row, because several keys depend on the chamber: system 237 even writes it
        // out as Chamber=24.0. Rows that need another chamber change it in fnMore.
        Bar().Piece()->SetChamber(24.0);
        Bar().GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(c.lConnectorType));
        // The sort appears as CleatSort=5 in the keys of the sliding profiles, such as type 893 in
        // system 12. Type 905 shows that the system counts as well: it has CleatSort=5 in system
        // 12 and Profile=470010 in system 66. Other rows carry the same sort without naming it.
        Bar().GetJoint(0)->SetConnectorSort(static_cast<PBZ::EPbzCleatSort>(5));
        // Emptied for each case, because the member keeps its content. Otherwise the crimped cleat
        // flag of the 220 row would stay on the workings of the rows after it.
        m_WorkingInfo = CEavAttrList();
        // Of the two rows of system 220 only the one with the plain article gets the flag; the one
        // with GROOVESHIFT has to end in Dummy=-1. The article is wrapped in a CString because
        // comparing two wide pointers would compare addresses and not text.
        if (c.lSystem == 220 && CString(c.pszArticle) == L"470010")
            m_WorkingInfo.AddBool(L"bNailsHole_with_CrimpedCleat", true);
        // Most rows leave fnMore empty, and calling an empty std::function throws. It runs after
        // the defaults are set, so that a row can replace any of them.
        if (c.fnMore)
            c.fnMore(Bar());
        long lJointID = 0;
        EXPECT_EQ(ClassifyWithJoint(lJointID, c.lWorkingType), c.strKey) << c.pszCase << " " << c.lType;
        // The joint type is reported apart from the key and stays 2 in each row, also where the
        // profile type is unknown or the key falls back to the article.
        EXPECT_EQ(lJointID, 2) << c.pszCase;
    }
}

// The bar meets another profile of use case 9 at a butt joint, type 1, on side 4 at 400. These
// keys have WithNotch as their second pair where the mitre keys have the profile type, and the
// profile type moves to the end.
TEST_F(NailsAndAdhesiveHoleTest, ButtKeys)
{
    // The working type is not part of a row: each one is classified as nail holes, type 201, the
    // default of Classify.
    struct SCase
    {
        const char* pszCase;
        long lSystem, lType;
        const wchar_t* pszArticle;
        const char* pszKey;
        std::function<void(CTestBarBuilder&)> fnMore = nullptr; // what else the row's bar has
    };
    // Steel-look rebates (type 13): the bar's left one, the connected profile's at the joint (its start).
    const auto SteelLook = [](long lLeftRebate, long lConnType, long lConnUseCase, long lConnRebate) {
        // Gives the bar its left rebate and the connected profile its type, use case and rebates.
        // The steel look needs rebate type 13 on both of them before the key names the connected
        // profile. With only the bar's, the third pair stays CleatType=0.
        return [=](CTestBarBuilder& b) {
            b.Rebate(4, lLeftRebate, 10.0);
            b.GetJoined(0)->SetProfileType(lConnType);
            b.GetJoined(0)->SetUseCase(static_cast<PamUseCase::EUseCase>(lConnUseCase));
            b.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(lConnRebate, 10.0, 0.0, 0));
            // The left side of the connected profile gets the opposite of what the joint side has:
            // 1 when that is 13, otherwise 13. Code that read the wrong side would then get the
            // wrong answer in each of these rows instead of passing by chance.
            b.GetJoined(0)->SetFalz(PBZ::eSideLeft, CPbzFalz(lConnRebate == 13 ? 1 : 13, 10.0, 0.0, 0));
        };
    };
    const auto OpenOut = [](CTestBarBuilder& b) { b.Piece()->SetOpenOut(true); };
    // Welts on both long sides, the outer reinforcement and the joint's type.
    const auto Welts = [](double dOutReinforce, long lJointType) {
        // The connection type is changed on the existing joint 0, so this has to run after the bar
        // has been built. In system 30 a reinforcement of 0.2 at a type 1 joint gives "T-Profil,
        // static"; in system 46 the same 0.2 at a type 4 joint, or 0.1 at a type 1 joint, gives
        // the plain "T-Profil".
        return [=](CTestBarBuilder& b) {
            b.Rebate(4, 1, 10.0).Rebate(6, 1, 10.0);
            b.Piece()->SetOutReinforce(dOutReinforce);
            b.GetJoint(0)->SetConnectionType(static_cast<CElmJointingType::EJointingType>(lJointType));
        };
    };
    // WithNotch turns to 1 only for a notch on the joint's own side: working 200 on side 4 counts,
    // the same on side 6 does not. Some systems use the pairs in their own way. System 86 puts
    // "mittige Verglasung" in the third pair when the profile type has a name, 56 ends in
    // ReinDeOutside_2, and the static variant of 55 drops the notch and names both reinforcements.
    // The same type can differ by system: the steel-look sash bar 500 is named in system 57 and is
    // Dummy=-1 in 12.
    const SCase aCases[] = {
        // The T-profiles of systems 30, 46, 41, 44, 45 and the fire-protection systems.
        {"30, static T-profile", 30, 7777, L"470010", "System=30|WithNotch=0|CleatType=0|ProfileType=T-Profil, static", Welts(0.2, 1)},
        {"46, static T-profile of a reinforced joint", 46, 7777, L"470010", "System=46|WithNotch=0|CleatType=0|ProfileType=T-Profil",
         Welts(0.2, 4)},
        {"46, T-profile reinforced 0.1", 46, 7777, L"470010", "System=46|WithNotch=0|CleatType=0|ProfileType=T-Profil", Welts(0.1, 1)},
        {"41, reinforced T-profile", 41, 7777, L"470010", "System=41|WithNotch=0|CleatType=0|ProfileType=T-Profil", Welts(0.2, 1)},
        {"44, T-profile", 44, 7777, L"470010", "System=44|WithNotch=0|CleatType=0|ProfileType=T-Profil", Welts(0.0, 1)},
        {"45, one welt", 45, 7777, L"470010", "System=45|WithNotch=0|CleatType=0|ProfileType=-1"},
        {"30, L-profile 1235", 30, 1235, L"470010", "System=30|WithNotch=0|CleatType=0|ProfileType=L-Profil", Welts(0.2, 1)},
        {"194, T-profile", 194, 7777, L"470010", "System=194|WithNotch=0|CleatType=0|ProfileType=T-Profil", Welts(0.0, 1)},
        {"203, L-profile", 203, 7777, L"470010", "System=203|WithNotch=0|CleatType=0|ProfileType=L-Profil"},
        {"plain system, T-profile", 12, 7777, L"470010", "System=12|WithNotch=0|CleatType=0|Dummy=-1", Welts(0.2, 1)},
        // The system of the key: a pivot vent's base system, a door system's mapped one.
        {"pivot vent keys its base system", 12, 7777, L"470010", "System=99|WithNotch=0|CleatType=0|Dummy=-1",
         [](CTestBarBuilder& b) {
             b.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(231));
             // For use case 231 the key takes the first ID, 99. The minimum chamber goes the other
             // way: with the IDs 12, 105 and 105 it follows 105. The two look-ups must not be
             // merged into one.
             b.Piece()->SetSystemIDs(99, 12, 12);
         }},
        {"door system mapped to 30", 12, 7777, L"470010", "System=30|WithNotch=0|CleatType=0|ProfileType=T-Profil, static",
         [=](CTestBarBuilder& b) {
             // Welts returns a function, which is called at once on this bar. It is needed here
             // because the bar has to qualify as a static T-profile before the change of system
             // can show in the key.
             Welts(0.2, 1)(b);
             b.Field(1, 0);
             // The field has to exist before it gets its door system. The bar itself is of system
             // 12, yet the key says System=30 and ends in "T-Profil, static", exactly as for a bar
             // of system 30 with the same welts.
             b.GetField(1)->SetDoorSystem(1030, 0);
         }},
        {"door system mapped beyond 1000", 12, 7777, L"470010", "System=12|WithNotch=0|CleatType=0|Dummy=-1",
         [](CTestBarBuilder& b) {
             b.Field(1, 0);
             // Door system 1099 stands for a number beyond 1000, which the key does not take over:
             // it keeps the bar's own System=12.
             b.GetField(1)->SetDoorSystem(1099, 0);
         }},
        // The named types' edges.
        {"wide AK sash bar", 12, 490, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=Sprosse AK, breit",
         [](CTestBarBuilder& b) { b.Piece()->SetChamber(26.6); }},
        {"QV120 sash bar with a deep rebate", 12, 582, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=-1",
         [](CTestBarBuilder& b) { b.Rebate(4, 1, 10.0, 4.9); }},
        {"flush base of system 26", 26, 331, L"470010", "System=26|WithNotch=0|CleatType=0|ProfileType=Sockel, buendig",
         [](CTestBarBuilder& b) { b.Piece()->SetDepth(60.0); }},
        {"flush base of system 201", 201, 86, L"470010", "System=201|WithNotch=0|CleatType=0|ProfileType=Sockel, buendig",
         [](CTestBarBuilder& b) { b.Piece()->SetDepth(60.0); }},
        {"base of depth 60 elsewhere", 30, 86, L"470010", "System=30|WithNotch=0|CleatType=0|ProfileType=Sockel",
         [](CTestBarBuilder& b) { b.Piece()->SetDepth(60.0); }},
        {"a notch at another side", 12, 7777, L"470010", "System=12|WithNotch=0|CleatType=0|Dummy=-1",
         [](CTestBarBuilder& b) { b.Working(2, 200, 6); }},
        {"a bar-end notch 200 at the joint's side", 12, 7777, L"470010", "System=12|WithNotch=1|CleatType=0|Dummy=-1",
         [](CTestBarBuilder& b) { b.Working(2, 200, 4); }},
        // Steel-look sash bars of an Ovin system, and what they meet.
        {"Ovin, steel-look sash bar 88", 57, 366, L"470010", "System=57|WithNotch=0|CleatType=0|ProfileType=Sprosse 88, Stahloptik",
         SteelLook(13, 1, 9, 1)},
        {"Ovin, sash bar 88 without the steel look", 57, 366, L"470010", "System=57|WithNotch=0|CleatType=0|Dummy=-1", SteelLook(1, 1, 9, 1)},
        {"Ovin, steel-look sash bar at another", 57, 500, L"470010",
         "System=57|WithNotch=0|ConnProfileType=Sprosse, Stahloptik|ProfileType=Sprosse, Stahloptik", SteelLook(13, 500, 9, 13)},
        {"Ovin, steel-look sash bar at a sash bar 88", 57, 500, L"470010",
         "System=57|WithNotch=0|ConnProfileType=Sprosse 88, Stahloptik|ProfileType=Sprosse, Stahloptik", SteelLook(13, 366, 9, 13)},
        {"Ovin, steel-look sash bar at a steel-look vent", 57, 500, L"470010",
         "System=57|WithNotch=0|ConnProfileType=Fluegel, Stahloptik|ProfileType=Sprosse, Stahloptik", SteelLook(13, 1, 27, 13)},
        {"Ovin, steel-look sash bar at a plain profile", 57, 500, L"470010",
         "System=57|WithNotch=0|CleatType=0|ProfileType=Sprosse, Stahloptik", SteelLook(13, 1, 9, 13)},
        {"Ovin, steel-look sash bar at a sash bar without the look", 57, 500, L"470010",
         "System=57|WithNotch=0|CleatType=0|ProfileType=Sprosse, Stahloptik", SteelLook(13, 500, 9, 1)},
        {"Ovin, sash bar 500 without the steel look", 57, 500, L"470010", "System=57|WithNotch=0|CleatType=0|Dummy=-1",
         SteelLook(1, 500, 9, 13)},
        {"steel-look sash bar outside Ovin", 12, 500, L"470010", "System=12|WithNotch=0|CleatType=0|Dummy=-1", SteelLook(13, 500, 9, 13)},
        // The other T-profiles of an Ovin system.
        {"Ovin, symmetric T-profile 567", 57, 567, L"470010", "System=57|WithNotch=0|CleatType=0|ProfileType=symmetrisches T-Profil aussen"},
        {"Ovin, Vantrix T-profile", 57, 542, L"SIDE1267",
         "System=57|WithNotch=0|CleatType=0|ProfileType=symmetrisches T-Profil aussen Vantrix"},
        {"Ovin, open-out symmetric T-profile", 57, 567, L"SIDE1267", "System=57|WithNotch=0|CleatType=0|ProfileType=T-Profil open out",
         OpenOut},
        {"Ovin, hidden-drainage T-profile", 57, 575, L"470010",
         "System=57|WithNotch=0|CleatType=0|ProfileType=T-Profil verdecktliegende Entwässerung"},
        {"Ovin, open-out T-profile 52", 57, 52, L"470010", "System=57|WithNotch=0|CleatType=0|ProfileType=T-Profil open out", OpenOut},
        {"Ovin, open-out L-profile 54", 57, 54, L"470010", "System=57|WithNotch=0|CleatType=0|ProfileType=L-Profil open out", OpenOut},
        {"Ovin, another open-out type", 57, 7777, L"470010", "System=57|WithNotch=0|CleatType=0|ProfileType=-1", OpenOut},
        {"Ovin, T-profile 52 opening inwards", 57, 52, L"470010", "System=57|WithNotch=0|CleatType=0|Dummy=-1"},
        // Door bottom rails of the Dorvik systems.
        {"Ovin SL bottom rail of an SL profile", 59, 85, L"SLPROF", "System=59|WithNotch=0|CleatType=0|ProfileType=SockelE_Dorvik_SL"},
        {"Ovin SL bottom rail of an AK profile", 59, 263, L"AKPROF", "System=59|WithNotch=0|CleatType=0|ProfileType=SockelE"},
        {"Ovin AK bottom rail of an AK profile", 60, 427, L"AKPROF", "System=60|WithNotch=0|CleatType=0|ProfileType=SockelE_Dorvik_RL"},
        {"Ovin AK bottom rail of an SL profile", 60, 664, L"SLPROF", "System=60|WithNotch=0|CleatType=0|ProfileType=SockelE"},
        {"Ovin wide bottom rail", 57, 685, L"SIDE149", "System=57|WithNotch=0|CleatType=0|ProfileType=SockelE_breit"},
        {"wide bottom rail outside Ovin", 12, 1003, L"SIDE149", "System=12|WithNotch=0|CleatType=0|ProfileType=SockelE"},
        {"bottom rail of a chooseable jointing", 12, 1257, L"CHOOSE", "System=12|WithNotch=0|CleatType=0|ProfileType=SockelE ChooseableJointing"},
        {"Ovin bottom rail of a chooseable jointing", 57, 85, L"CHOOSE",
         "System=57|WithNotch=0|CleatType=0|ProfileType=SockelE ChooseableJointing"},
        {"SL profile outside Ovin", 12, 263, L"SLPROF", "System=12|WithNotch=0|CleatType=0|ProfileType=SockelE"},
        {"bottom rail of system 86", 86, 427, L"470010", "System=86|WithNotch=0|mittige Verglasung=0|ProfileType=SockelE"},
        {"base of system 86", 86, 86, L"470010", "System=86|WithNotch=0|mittige Verglasung=0|ProfileType=Sockel"},
        {"base of system 86 with centre glazing", 86, 331, L"470010", "System=86|WithNotch=0|mittige Verglasung=1|ProfileType=Sockel",
         [](CTestBarBuilder& b) { b.Rebate(4, 1, 10.0, 25.0); }},
        {"flush base of system 200", 200, 86, L"470010", "System=200|WithNotch=0|CleatType=0|ProfileType=Sockel, buendig",
         [](CTestBarBuilder& b) { b.Piece()->SetDepth(60.0); }},
        {"smooth-edged door bolt", 12, 497, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=Tür-Riegel mit glatter Kante"},
        {"WF at 4.0", 56, 7777, L"REIN40", "System=56|WithNotch=0|CleatType=0|ReinDeOutside_2=1"},
        {"WF below 4.0", 56, 7777, L"REIN399", "System=56|WithNotch=0|CleatType=0|ReinDeOutside_2=0"},
        {"static outside variant", 55, 7777, L"STATIC",
         "System=55|ProfileType=WithStaticOutsideAngular|ReinDeOutside=12.5|ConnReinDeOutside=8"},
        {"fire protection, one welt", 68, 7777, L"470010", "System=68|WithNotch=0|CleatType=0|ProfileType=L-Profil"},
        // The profile types that name themselves in every system.
        {"Z-profile with wall attachment", 12, 57, L"470010",
         "System=12|WithNotch=0|CleatType=0|ProfileType=Z-Profil mit Wandanschluss"},
        {"outer corner post", 12, 64, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=AussenEckPfosten"},
        {"inner corner post", 12, 65, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=InnenEckpfosten"},
        {"base 331", 12, 331, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=Sockel"},
        {"bottom rail 1003 outside the Ovin systems", 12, 1003, L"470010",
         "System=12|WithNotch=0|CleatType=0|ProfileType=SockelE"},
        {"narrow AK sash bar", 12, 490, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=Sprosse AK"},
        {"QV120 sash bar without a deep rebate", 12, 582, L"470010",
         "System=12|WithNotch=0|CleatType=0|ProfileType=Sprosse QV120"},
        {"panel bottom rail", 12, 604, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=PaneelSockelE"},
        {"vent sash bar inside", 12, 637, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=Fluegelsprosse innen 50"},
        {"vent sash bar outside", 12, 638, L"470010",
         "System=12|WithNotch=0|CleatType=0|ProfileType=Fluegelsprosse aussen 50"},
        {"QV120+ mullion", 12, 699, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=Pfosten QV120+"},
        {"centre mullion", 12, 1300, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=Mittelpfosten"},
        // The other profile types of an Ovin system that is no WF system.
        {"Ovin, bottom rail free of clamping", 57, 219, L"470010",
         "System=57|WithNotch=0|CleatType=0|ProfileType=SockelE, klemmfrei"},
        {"Ovin, door vent free of clamping", 57, 220, L"470010",
         "System=57|WithNotch=0|CleatType=0|ProfileType=Türflügel, klemmfrei"},
        {"Ovin, symmetric T-profile", 57, 542, L"470010",
         "System=57|WithNotch=0|CleatType=0|ProfileType=symmetrisches T-Profil aussen"},
        {"Ovin, Lumeno T-profile", 57, 544, L"470010", "System=57|WithNotch=0|CleatType=0|ProfileType=T-Profil aussen Lumeno C"},
        {"Ovin, Pivora mullion", 57, 554, L"470010", "System=57|WithNotch=0|CleatType=0|ProfileType=Pfosten Pivora"},
        {"Ovin, Fervo T-profile", 57, 574, L"470010", "System=57|WithNotch=0|CleatType=0|ProfileType=T-Fervoprofil"},
        {"Ovin, Lumeno special T", 57, 1101, L"470010", "System=57|WithNotch=0|CleatType=0|ProfileType=T-speziall Lumeno C"},
        {"Ovin, transom frame", 57, 1150, L"470010", "System=57|WithNotch=0|CleatType=0|ProfileType=Riegel-Rahmen"},
        {"Ovin, other profile", 57, 7777, L"470010", "System=57|WithNotch=0|CleatType=0|Dummy=-1"},
        {"Ovin WF system, other profile: by the system", 55, 7777, L"470010",
         "System=55|WithNotch=0|CleatType=0|ReinDeOutside_2=0"},
        // System 81 names its Fervo profiles after the rest.
        {"system 81, Fervo T-profile", 81, 574, L"470010", "System=81|WithNotch=0|CleatType=0|ProfileType=T-Fervoprofil"},
        {"system 81, hidden-drainage T-profile", 81, 575, L"470010",
         "System=81|WithNotch=0|CleatType=0|ProfileType=T-Profil verdecktliegende Entwässerung"},
    };
    for (const SCase& c : aCases) {
        // No connector type is set on the joint, which is why the keys of this table show
        // CleatType=0 wherever they have that pair.
        NewBar(8, 1000.0, c.pszArticle, c.lSystem).Joint(4, 1, 400.0, 9);
        Bar().Piece()->SetProfileType(c.lType);
        // Each row gets the same connected article, though only the static variant of system 55
        // shows it, as ConnReinDeOutside=8. In the other rows it has to leave no trace in the key.
        Bar().GetJoined(0)->SetArticleNo(L"CONNSTATIC");
        if (c.fnMore)
            c.fnMore(Bar());
        EXPECT_EQ(Classify(), c.pszKey) << c.pszCase;
    }
}

// Most of the rows come in pairs that lie on either side of a limit. They settle whether the limit
// itself still belongs to the lower or the upper case, which the broader tables leave open.
TEST_F(NailsAndAdhesiveHoleTest, BoundariesOfTheClassification)
{
    struct SCase
    {
        const char* pszCase;
        // Holds the whole making of the bar and not just an addition to it, since butt joints,
        // mitres and a joint of another type stand in one table.
        std::function<void()> fnBuild; // builds the bar with joint 0
        const char* pszKey;
    };
    // Returns a function that builds the bar later, when its row is run. Building at once would
    // not work: each NewBar call starts a new current bar, so only the last row's bar would remain
    // by the time of the loop.
    const auto Butt = [this](long lSystem, long lType, const wchar_t* pszArticle = L"470010") {
        return [=, this] {
            auto& bar = NewBar(8, 1000.0, pszArticle, lSystem);
            bar.Joint(4, 1, 400.0, 9);
            bar.Piece()->SetProfileType(lType);
        };
    };
    // The mitre counterpart of Butt: joint type 2 on side 1 at position 0. The use case is a
    // parameter here because door vents, use case 31, have limits of their own.
    const auto Mitre = [this](long lSystem, long lUseCase, long lType, const wchar_t* pszArticle = L"470010") {
        return [=, this] {
            auto& bar = NewBar(lUseCase, 1000.0, pszArticle, lSystem);
            bar.Joint(1, 2, 0.0, 8);
            bar.Piece()->SetProfileType(lType);
        };
    };
    // Joins a builder and an addition into one function, both captured by copy. The addition uses
    // Bar(), so it must run after the builder, or it would change the bar of the row before.
    const auto With = [this](auto fnBuild, std::function<void(CTestBarBuilder&)> fnMore) {
        return [=, this] {
            fnBuild();
            fnMore(Bar());
        };
    };
    // Centre glazing begins at 25.0 itself, and 24.99 gives 0. The QV120 stop still counts at 13.4
    // and no longer at 13.41; the flush base holds up to 60.0 and ends by 60.01. Welts work the
    // other way: 0.1 is none and 0.11 is one, and likewise a door vent is "breit" only above 65.0.
    // The BOHRBILD rows depend on an article's difference measure: 30.5 gives 3, while 30.6 gives
    // 0. A joint of type 3 is neither butt nor mitre, so even CleatType is -1.
    const SCase aCases[] = {
        {"centre glazing at 25.0", With(Butt(86, 7777), [](CTestBarBuilder& b) { b.Rebate(6, 1, 10.0, 25.0); }),
         "System=86|WithNotch=0|CleatType=0|mittige Verglasung=1"},
        {"centre glazing at 24.99", With(Butt(86, 7777), [](CTestBarBuilder& b) { b.Rebate(6, 1, 10.0, 24.99); }),
         "System=86|WithNotch=0|CleatType=0|mittige Verglasung=0"},
        {"QV120 stop at 13.4", With(Mitre(223, 8, 192), [](CTestBarBuilder& b) { b.Rebate(4, 1, 10.0, 13.4); }),
         "System=223|ProfileType=Blendrahmen QV120 mit Anschlag|CleatType=0|Dummy=-1"},
        {"QV120 stop at 13.41", With(Mitre(223, 8, 192), [](CTestBarBuilder& b) { b.Rebate(4, 1, 10.0, 13.41); }),
         "System=223|ProfileType=Blendrahmen QV120|CleatType=0|Dummy=-1"},
        {"flush base at 60.0", With(Butt(25, 86), [](CTestBarBuilder& b) { b.Piece()->SetDepth(60.0); }),
         "System=25|WithNotch=0|CleatType=0|ProfileType=Sockel, buendig"},
        {"base at 60.01", With(Butt(25, 86), [](CTestBarBuilder& b) { b.Piece()->SetDepth(60.01); }),
         "System=25|WithNotch=0|CleatType=0|ProfileType=Sockel"},
        {"pattern 20.5", Mitre(90, 8, 47, L"DIFF205"), "System=90|ProfileType=FEBL|CleatType=0|BOHRBILD=5"},
        {"pattern 27.5 with 7.9", Mitre(90, 8, 47, L"DIFF27579"), "System=90|ProfileType=FEBL|CleatType=0|BOHRBILD=8"},
        {"pattern 27.5", Mitre(90, 8, 47, L"DIFF275"), "System=90|ProfileType=FEBL|CleatType=0|BOHRBILD=4"},
        {"pattern 30.5", Mitre(90, 8, 47, L"DIFF305"), "System=90|ProfileType=FEBL|CleatType=0|BOHRBILD=3"},
        {"pattern 30.6", Mitre(90, 8, 47, L"DIFF306"), "System=90|ProfileType=FEBL|CleatType=0|BOHRBILD=0"},
        {"welts of 0.1", With(Butt(30, 7777), [](CTestBarBuilder& b) { b.Rebate(4, 1, 0.1).Rebate(6, 1, 0.1); }),
         "System=30|WithNotch=0|CleatType=0|ProfileType=-1"},
        {"welts above 0.1", With(Butt(30, 7777), [](CTestBarBuilder& b) { b.Rebate(4, 1, 0.11).Rebate(6, 1, 0.11); }),
         "System=30|WithNotch=0|CleatType=0|ProfileType=T-Profil"},
        {"door vent chamber 65.0", With(Mitre(12, 31, 11), [](CTestBarBuilder& b) { b.Piece()->SetChamber(65.0); }),
         "System=12|ProfileType=|CleatType=0|ConnProfileType="},
        {"door vent chamber 65.01", With(Mitre(12, 31, 11), [](CTestBarBuilder& b) { b.Piece()->SetChamber(65.01); }),
         "System=12|ProfileType=, breit|CleatType=0|ConnProfileType="},
        {"bar-end notch on the joint's side", With(Butt(12, 7777), [](CTestBarBuilder& b) { b.Working(2, 211, 4); }),
         "System=12|WithNotch=1|CleatType=0|Dummy=-1"},
        {"joint of type 3", [this] { NewBar(8).Joint(4, 3, 400.0, 9); },
         "System=12|Dummy=-1|CleatType=-1|Dummy=-1"},
    };
    for (const SCase& c : aCases) {
        c.fnBuild();
        EXPECT_EQ(Classify(), c.pszKey) << c.pszCase;
    }
}

// The key of a free working has no system and no cleat type, only the two articles. The same two
// profiles in another system would therefore find the same rule row.
TEST_F(NailsAndAdhesiveHoleTest, FreeWorkingsAreKeyedByTheTwoArticles)
{
    // The suffix makes the list one of long values, the type ClassifyWithJoint takes.
    for (long lWorkingType : {242L, 244L}) {
        NewBar(8, 1000.0, L"470010", 55).Joint(4, 1, 400.0, 9);
        // The connected profile gets another article than the bar, so that a mix-up of Profile and
        // ConnProfile would show in the key.
        Bar().GetJoined(0)->SetArticleNo(L"CONNSTATIC");
        long lJointID = 0;
        EXPECT_EQ(ClassifyWithJoint(lJointID, lWorkingType), "Dummy=-1|Profile=470010|ConnProfile=CONNSTATIC|Dummy=-1");
        // The joint type is still reported as 1, although nothing in the key speaks of the joint.
        EXPECT_EQ(lJointID, 1);
    }
}

TEST_F(NailsAndAdhesiveHoleTest, RebateSideAndLeftRightChange)
{
    // A butt joint whose parent has no field after it takes rebate side 6 and changes left and right; a
    // mitre on side 1 takes side 4 and never does.
    NewBar(8).Joint(4, 1, 400.0, 9).Joint(1, 2, 0.0, 8).Working(2, 201, 4, 0).Working(2, 201, 1, 1);
    CNails butt(Bar().Piece());
    // The collection keeps the workings in the order they were added: entry 0 belongs to the butt
    // joint and entry 1 to the mitre. Both sit on one bar, so the two results differ only through
    // the joint each working names.
    butt.SetWorking(Bar().Piece()->GetWorkingCollection()[0]);
    ASSERT_TRUE(butt.SetWorkingConditions());
    // The joint was made without field numbers. A butt joint without a field after it takes the
    // right rebate, and the swap of left and right goes with it.
    EXPECT_EQ(butt.GetWeltSide(), PBZ::eSideRight);
    EXPECT_TRUE(butt.IsChangeLeftRight());
    CNails mitre(Bar().Piece());
    mitre.SetWorking(Bar().Piece()->GetWorkingCollection()[1]);
    ASSERT_TRUE(mitre.SetWorkingConditions());
    EXPECT_EQ(mitre.GetWeltSide(), PBZ::eSideLeft);
    EXPECT_FALSE(mitre.IsChangeLeftRight());

    // Between an opening field and a fixed one the rebate faces away from the opening.
    struct SCase
    {
        long lBeforeType, lAfterType;
        PBZ::EProfileSide eSide;
    };
    // 300 makes an opening field and 0 a fixed one. With the opening before the joint the rebate
    // is on the right, with the opening after it on the left; two openings give the left as well.
    // The second 300 row is needed because the first field alone would otherwise seem to decide.
    for (const SCase& c : {SCase{300, 0, PBZ::eSideRight}, SCase{0, 300, PBZ::eSideLeft}, SCase{300, 300, PBZ::eSideLeft}}) {
        // The 1 and 2 at the end of the Joint call are the numbers of the fields before and after
        // it, so both fields are put on the bar first.
        NewBar(8).Field(1, c.lBeforeType).Field(2, c.lAfterType).Joint(4, 1, 400.0, 9, 1, 2).Working(2, 201, 4, 0);
        CNails hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        ASSERT_TRUE(hole.SetWorkingConditions());
        EXPECT_EQ(hole.GetWeltSide(), c.eSide) << c.lBeforeType << "/" << c.lAfterType;
    }
}

// The tables walk the two ways a side is chosen: butt and reinforced joints ask the parent profile
// and then the fields, while other joints ask only the side they lie on.
TEST_F(NailsAndAdhesiveHoleTest, RebateSideOfButtJointsByTheParentProfile)
{
    // The joint's parent profile (the bar) decides before the fields: door mullions and type 1101 by
    // their left rebate, the corner posts by which field the joint has.
    struct SCase
    {
        const char* pszCase;
        long lParentType, lParentLeftRebate;
        // The number of the field before or after the joint, with 0 for no field. Fields 1 and 2
        // exist on the bar in each row; the joint just may not refer to them.
        long lFieldBefore, lFieldAfter;
        PBZ::EProfileSide eSide;
    };
    // The rows with equal fields show that the parent decides first. With a field before only, an
    // ordinary parent of type 1 gives the right side, but a door mullion 310 with rebate 1 gives
    // the left. With a field after only, type 1 gives the left, but the corner posts 64 and 66
    // give the right. Type 1101 has its own list: rebate 15 turns it to the right, and rebate 4,
    // which turns a door mullion, does not.
    const SCase aCases[] = {
        {"door mullion, rebate 4", 310, 4, 1, 2, PBZ::eSideRight},
        {"door mullion, rebate 9", 310, 9, 1, 2, PBZ::eSideRight},
        {"door mullion, rebate 6", 310, 6, 1, 2, PBZ::eSideRight},
        {"door mullion, another rebate", 310, 1, 1, 0, PBZ::eSideLeft},
        {"1101, rebate 15", 1101, 15, 1, 2, PBZ::eSideRight},
        {"1101, another rebate", 1101, 4, 1, 0, PBZ::eSideLeft},
        {"corner post 63 with a field before", 63, 0, 1, 2, PBZ::eSideLeft},
        {"corner post 64 with a field after only", 64, 0, 0, 2, PBZ::eSideRight},
        {"corner post 65 without fields", 65, 0, 0, 0, PBZ::eSideLeft},
        {"corner post 66 with a field after only", 66, 0, 0, 2, PBZ::eSideRight},
        {"another parent without a second field", 1, 0, 1, 0, PBZ::eSideRight},
        {"another parent without a first field", 1, 0, 0, 2, PBZ::eSideLeft},
    };
    for (const SCase& c : aCases) {
        // Joint type 4 is used here, so the rules checked for the parent hold for reinforced
        // joints and not for type 1 alone.
        NewBar(8).Field(1, 0).Field(2, 0).Joint(4, 4, 400.0, 9, c.lFieldBefore, c.lFieldAfter).Working(2, 201, 4, 0);
        // The joint's parent is the bar that holds it.
        Bar().Piece()->SetProfileType(c.lParentType);
        // Type and rebate are changed after the working has been added. That is early enough,
        // because they are read when SetWorkingConditions runs.
        Bar().Rebate(4, c.lParentLeftRebate, 10.0);
        CNails hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        ASSERT_TRUE(hole.SetWorkingConditions()) << c.pszCase;
        EXPECT_EQ(hole.GetWeltSide(), c.eSide) << c.pszCase;
        // For these joints the swap of left and right follows from the side: it is on exactly when
        // the rebate side is the right one. The mitres further down break that link, since there
        // side 6 is chosen without a swap.
        EXPECT_EQ(hole.IsChangeLeftRight(), c.eSide == PBZ::eSideRight) << c.pszCase;
    }
    // Other joints by their side: a mitre on side 4 takes 6, elsewhere 4.
    for (const auto& [lSide, eSide] : {std::pair{4L, PBZ::eSideRight}, {6L, PBZ::eSideLeft}, {2L, PBZ::eSideLeft}}) {
        // Side 2 is the end of the bar, so its joint lies at the full length of 1000; the long
        // sides 4 and 6 take a place along the bar.
        NewBar(8).Joint(lSide, 2, lSide == 2 ? 1000.0 : 400.0, 9).Working(2, 201, lSide, 0);
        CNails hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        ASSERT_TRUE(hole.SetWorkingConditions());
        EXPECT_EQ(hole.GetWeltSide(), eSide) << lSide;
        EXPECT_FALSE(hole.IsChangeLeftRight()) << lSide;
    }
}

// The formulas get half the joint angle in degrees, so a right-angled corner gives 45 at the start
// of the bar and at its end alike.
TEST_F(NailsAndAdhesiveHoleTest, MitreAngleIsHalvedOnEitherHalf)
{
    // For mitres CleatDistance comes from AxisDistance1, here 12. The offset also needs
    // DrillingDistance; with an axis distance alone it is 0.
    AddCleatData(L"EW-72", {{L"AxisDistance1", L"12"}, {L"DrillingDistance", L"50"}, {L"InverseSide", L"1"}});
    for (double dPosition : {0.0, 1000.0}) {
        NewBar(8).Joint(dPosition == 0.0 ? 1 : 2, 2, dPosition, 8);
        // Connector type 3 makes the working read the cleat data, and the connector's article must
        // match the data set's name EW-72. Leave out either one and the measures compared below do
        // not come from that data.
        Bar().GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(3));
        Bar().GetJoint(0)->SetConnectors({CPbzConnector(L"EW-72", 41)});
        const CEavAttrList measures = Measure();
        // The angle is worked out from radians, so it is compared with a few rounding steps
        // allowed. The distance and the offset are compared exactly.
        EXPECT_DOUBLE_EQ(measures.GetDouble(L"Angle"), 45.0) << dPosition;
        EXPECT_EQ(measures.GetDouble(L"CleatDistance"), 12.0);
        EXPECT_EQ(measures.GetDouble(L"Offset"), 6.5);
        EXPECT_FALSE(measures.Includes(L"HalfWidth")) << "a mitre has no half width";
    }
    // Another connector type gives no connector measures at all.
    NewBar(8).Joint(1, 2, 0.0, 8);
    // Without a connector type the measures are left out and not set to 0. That is why the test
    // asks Includes: GetDouble alone could not tell a missing measure from a zero.
    const CEavAttrList plain = Measure();
    EXPECT_FALSE(plain.Includes(L"Angle") || plain.Includes(L"CleatDistance") || plain.Includes(L"Offset"));
}

// HalfWidth is the welt on one side plus half the chamber. Which welt counts depends on the angle
// and on the side of the joint, and a band of 0.0001 rad around the right angle is treated as
// square.
TEST_F(NailsAndAdhesiveHoleTest, HalfWidthKeepsTheLeftRebateAroundTheRightAngle)
{
    // Butt joints take their CleatDistance from ChamberAxisDistance1, where mitres use
    // AxisDistance1. With only this value in the data, the 9.5 checked below shows that the right
    // one was read.
    AddCleatData(L"EW-72", {{L"ChamberAxisDistance1", L"9.5"}});
    struct SCase
    {
        double dAngle;
        double dHalfWidth; // left welt 10 or right welt 20, plus half the chamber (15)
        long lSide = 4;
    };
    // The first three angles are the right angle less 0.0001, the right angle itself and the right
    // angle plus 0.0001; all give the left welt, 10 + 15 = 25. On side 4 an angle just below the
    // band gives the right welt, 20 + 15 = 35, and one just above stays at 25. On side 2 it is the
    // reverse: 35 just above the band and 25 just below. The long decimals are deliberate, as
    // shorter ones would fall on the other side of the limit.
    const SCase aCases[] = {
        {1.5706963267948966, 25.0}, {std::numbers::pi / 2.0, 25.0}, {1.5708963267948965, 25.0},
        {1.5706963267948, 35.0}, {1.5708963267949, 25.0},
        // At the far end the right rebate counts above the right angle.
        {1.5708963267949, 35.0, 2}, {1.5708963267948965, 25.0, 2}, {1.5706963267948, 25.0, 2},
    };
    for (const SCase& c : aCases) {
        // The two welts differ, 10 and 20, so that the result shows which one was used. Side 2
        // needs its joint at the end of the bar, hence the position of 1000.
        NewBar(8).Rebate(4, 1, 10.0).Rebate(6, 1, 20.0).Joint(c.lSide, 1, c.lSide == 2 ? 1000.0 : 400.0, 9, 0, 0, c.dAngle);
        Bar().Piece()->SetChamber(30.0);
        Bar().GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(3));
        Bar().GetJoint(0)->SetConnectors({CPbzConnector(L"EW-72", 41)});
        const CEavAttrList measures = Measure();
        EXPECT_EQ(measures.GetDouble(L"HalfWidth"), c.dHalfWidth) << c.dAngle << " side " << c.lSide;
        EXPECT_EQ(measures.GetDouble(L"CleatDistance"), 9.5);
        EXPECT_EQ(measures.GetDouble(L"Offset"), 0.0);
    }
}

// In systems 223 and 237 an insert depth of 53.5 reaches the formulas as 53.8. A depth of 53.49 is
// passed on unchanged, so the correction is for that one value and does not take in what lies just
// below it.
TEST_F(NailsAndAdhesiveHoleTest, InsertDepthOf53_5IsCorrected)
{
    for (const auto& [pszArticle, dExpected] : {std::pair{L"INSERT535", 53.8}, {L"INSERT5349", 53.49}}) {
        NewBar(8, 1000.0, pszArticle, 223).Joint(1, 2, 0.0, 8);
        Bar().Piece()->SetProfileType(196);
        EXPECT_DOUBLE_EQ(Measure().GetDouble(L"dInsertDepth"), dExpected);
    }
    NewBar(8, 1000.0, L"INSERT535", 12).Joint(1, 2, 0.0, 8);
    Bar().Piece()->SetProfileType(196);
    // The same article in system 12 gives no insert depth at all, neither the corrected nor the
    // plain one.
    EXPECT_FALSE(Measure().Includes(L"dInsertDepth")) << "only systems 223 and 237";
}

// Go is run in full here, with both passes. The chamber of 30 lies above the nails minimum of
// 26.5, so a mirrored pass follows the first and would have its own chance to ask again.
TEST_F(NailsAndAdhesiveHoleTest, MissingCleatDataIsAskedOnceAndNoStopsTheJob)
{
    // Each half of the test works on a new bar, so the answer given in the first half cannot carry
    // over through the bar or its working.
    const auto Build = [&] {
        NewBar(8).Joint(4, 1, 400.0, 9).Working(2, 201, 4, 0);
        Bar().Piece()->SetChamber(30.0);
        Bar().GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(4));
        // No cleat data is stored under this article, which leads to the question. The "%s" in it
        // checks that the article is put into the message as text and never read as a format
        // itself.
        Bar().GetJoint(0)->SetConnectors({CPbzConnector(L"100%s", 41)});
    };
    // The row has to match the key of the bar, CleatType=4 included. Without a matching row the
    // first half would have no macros to count.
    AddJointRule(1, 201, 1, {L"System", L"12", L"WithNotch", L"0", L"CleatType", L"4"}, 100, {L"Chamber*10", L"5", L"5"});

    // Yes: the measures go on without the connector's; the mirrored pass does not ask again.
    Build();
    // The answer is queued before Go, because the question comes up in the middle of it.
    m_ui->QueueAnswer(IDYES);
    const CTVector<CTarmexMacro> macros = CTarmexNailsHole(Bar().Piece()).Go(LastWorking());
    // One macro from the rule row and one from the mirrored pass: the missing data costs the
    // connector's measures but stops neither pass.
    EXPECT_EQ(macros.size(), 2u);
    ASSERT_EQ(m_ui->GetQuestions().size(), 1u);
    EXPECT_EQ(m_ui->GetQuestions()[0].strText,
              CEavException::FormatText(DbiGetText(31657), CString(L"100%s"))) << "the article is no format";

    // No: the job is cancelled and the creator knows it.
    Build();
    m_ui->QueueAnswer(IDNO);
    // The refusal leaves Go as an exception and not as an empty list, so a caller can tell a
    // cancelled job from a working that makes nothing.
    EXPECT_THROW(CTarmexNailsHole(Bar().Piece()).Go(LastWorking()), CPbzCancelException);
    EXPECT_TRUE(m_creator.IsCancel());
}

// The first pass evaluates the rule rows for rebate side 6. As the bar is wider than its minimum
// chamber, the same formulas are then evaluated for the other side and added as further macros.
TEST_F(NailsAndAdhesiveHoleTest, WideButtJointGetsMirroredTruncatedMacros)
{
    // Rebate side 6 first (welt 20), then the mirrored pass over side 4 (welt 10): 200.6 rounds to 201,
    // 100.6 truncates to 100. The left/right change of the butt on side 6 turns both lists.
    AddJointRule(1, 201, 1, {L"System", L"12", L"WithNotch", L"0", L"CleatType", L"0"}, 100,
                 {L"Chamber*10", L"Welt*10+0.6", L"5"});
    // Macro 330 matches the same key but is refused, so it must add nothing in the first pass or
    // in the mirrored one. The row after it belongs to working type 202 and serves the adhesive
    // holes at the end of the test.
    AddJointRule(2, 201, 1, {L"System", L"12", L"WithNotch", L"0", L"CleatType", L"0"}, 330, {L"1", L"1", L"1"});
    AddJointRule(3, 202, 1, {L"System", L"12", L"WithNotch", L"0", L"CleatType", L"0"}, 100, {L"1", L"1", L"1"});
    NewBar(8).Rebate(4, 1, 10.0).Rebate(6, 1, 20.0).Joint(4, 1, 400.0, 9).Working(2, 201, 4, 0);
    Bar().Piece()->SetChamber(30.0);
    const CTVector<CTarmexMacro> macros = CTarmexNailsHole(Bar().Piece()).Go(LastWorking());
    ASSERT_EQ(macros.size(), 2u) << "the refused macro 330 adds none in either pass";
    // Chamber*10 gives 300. The two passes differ in the second measure and the reference point,
    // AOR against AOL. The mirrored macro also carries twelve measures where the rule macro has
    // three, the rest being 0.
    EXPECT_EQ(MeasuresOf(macros[0]), "100:300,201,5 AOR");
    EXPECT_EQ(MeasuresOf(macros[1]), "100:300,100,5,0,0,0,0,0,0,0,0,0 AOL");

    // At the minimum chamber the bar is not wide: the rule macros only.
    NewBar(8).Rebate(4, 1, 10.0).Rebate(6, 1, 20.0).Joint(4, 1, 400.0, 9).Working(2, 201, 4, 0);
    // The chamber equals the limit of 26.5. It has to be larger than the limit for a second pass,
    // so one macro remains.
    Bar().Piece()->SetChamber(26.5);
    EXPECT_EQ(CTarmexNailsHole(Bar().Piece()).Go(LastWorking()).size(), 1u);
    // The adhesive holes need 54.5.
    NewBar(8).Rebate(4, 1, 10.0).Rebate(6, 1, 20.0).Joint(4, 1, 400.0, 9).Working(2, 202, 4, 0);
    // A chamber of 30 is wide for nail holes but not for adhesive holes, whose minimum in system
    // 12 is 54.5. The same bar that gave two macros for nails gives one here.
    Bar().Piece()->SetChamber(30.0);
    EXPECT_EQ(CTarmexAdhesiveHole(Bar().Piece()).Go(LastWorking()).size(), 1u);
}

// The formula is valid on one side and not on the other. The first pass has the welt of 20 and
// gives 20*10-1 = 199; the mirrored one has no welt and gives 0*10-1 = -1.
TEST_F(NailsAndAdhesiveHoleTest, ExtraMacrosStopAtAnInvalidMeasure)
{
    // The mirrored pass over side 4 (welt 0) gives a negative measure: told once, no mirrored macro.
    AddJointRule(1, 201, 1, {L"System", L"12", L"WithNotch", L"0", L"CleatType", L"0"}, 100,
                 {L"Chamber*10", L"Welt*10-1", L"5"});
    NewBar(8).Rebate(6, 1, 20.0).Joint(4, 1, 400.0, 9).Working(2, 201, 4, 0);
    Bar().Piece()->SetChamber(30.0);
    // The macro of the first pass is kept; only the mirrored one is dropped.
    EXPECT_EQ(CTarmexNailsHole(Bar().Piece()).Go(LastWorking()).size(), 1u);
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    // The message shows the measure in whole units, so the -1 from the formula, counted in tenths,
    // appears as -0.1.
    EXPECT_NE(m_ui->GetMessages()[0].strText.Find(L"-0.1"), -1);
}

// Three things can be missing: the connection, its counterpart or the connected profile. Each is
// taken away on its own, so a check for one of them cannot hide that another is gone.
TEST_F(NailsAndAdhesiveHoleTest, IncompleteJointsGiveNoMacros)
{
    // Both working types have a rule row, so an empty result does not come from an empty rule
    // table. 244 is tried beside 201 because a free working builds its key in another way, from
    // the two articles.
    AddJointRule(1, 201, 1, {}, 100, {L"1", L"1", L"1"});
    AddJointRule(2, 244, 1, {}, 100, {L"1", L"1", L"1"});
    for (long lWorkingType : {201L, 244L}) {
        // No connection at all.
        NewBar(8).Working(2, lWorkingType, 4);
        EXPECT_TRUE(CTarmexNailsHole(Bar().Piece()).Go(LastWorking()).empty());
        // No counterpart.
        NewBar(8).Joint(4, 1, 400.0, 9).Working(2, lWorkingType, 4, 0);
        // Only the link to the counterpart is cut; the connected profile is still there. The next
        // case does it the other way round.
        Bar().GetJoint(0)->SetPartnerConnection(nullptr);
        EXPECT_TRUE(CTarmexNailsHole(Bar().Piece()).Go(LastWorking()).empty());
        // No connected profile.
        NewBar(8).Joint(4, 1, 400.0, 9).Working(2, lWorkingType, 4, 0);
        Bar().GetJoint(0)->SetConnectedProfile(nullptr);
        EXPECT_TRUE(CTarmexNailsHole(Bar().Piece()).Go(LastWorking()).empty());
    }
    // These joints end without a message to the user and without an exception; the empty list is
    // all the caller gets.
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

// Only the mirrored pass meets the faulty fourth formula, so a question here proves that this pass
// handles formula errors itself. The answers work the opposite way to the cleat data question: No
// goes on and Yes stops.
TEST_F(NailsAndAdhesiveHoleTest, FormulaErrorInTheExtraMacrosIsAskedWithTheConnection)
{
    // M4 lies beyond the macro's three measures: the base never evaluates it, the mirrored pass does.
    AddJointRule(1, 201, 1, {L"System", L"12", L"WithNotch", L"0", L"CleatType", L"0"}, 100,
                 {L"Chamber*10", L"5", L"5", L"Unknown*2"});
    const auto Build = [&] {
        NewBar(8).Joint(4, 1, 400.0, 9).Working(2, 201, 4, 0);
        Bar().Piece()->SetChamber(30.0);
    };

    // No: the measure becomes -9999 and the work goes on (the machine never receives measure 4).
    Build();
    m_ui->QueueAnswer(IDNO);
    const CTVector<CTarmexMacro> macros = CTarmexNailsHole(Bar().Piece()).Go(LastWorking());
    // ASSERT, because the next check reads macros[1] and must not run when there is no second
    // macro.
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros[1].GetMasses().at(4), -9999);
    ASSERT_EQ(m_ui->GetQuestions().size(), 1u);
    // 55 is the length of the expected beginning: 18 characters for the work piece, 24 for the
    // working and 13 for "Connection = ". What follows describes the joint itself and is left out
    // of the comparison.
    EXPECT_EQ(m_ui->GetQuestions()[0].strText.Left(55), L"WorkPiece = Stab, Working = Nagelbohrung, Connection = ");
    // The question text is fetched by its number instead of being written out, so the check holds
    // in whatever language the texts are loaded.
    EXPECT_NE(m_ui->GetQuestions()[0].strText.Find(DbiGetText(31620) + L" ?"), -1);

    // Yes: the job stops, with the creator's cancel flag set.
    Build();
    m_ui->QueueAnswer(IDYES);
    // Stopping here takes the same way out as refusing to go on without cleat data: the exception
    // ends Go, and the creator's flag tells the rest of the job.
    EXPECT_THROW(CTarmexNailsHole(Bar().Piece()).Go(LastWorking()), CPbzCancelException);
    EXPECT_TRUE(m_creator.IsCancel());
}

TEST_F(NailsAndAdhesiveHoleTest, MeasuresOfTheJoint)
{
    // Serves twice. In a row it says that the measure must be missing, and in the look-up it is
    // the default, so a missing measure can never pass for an expected 0.
    constexpr double dNone = -12345.0; // the measure is not given
    struct SCase
    {
        const char* pszCase;
        std::function<void()> fnBuild; // the bar with joint 0
        std::map<std::wstring, double> mapExpected;
    };
    // A butt or reinforced joint; the connected profile (chamber 40) meets it with its start (side 1).
    const auto Joint = [this](long lType, long lSide, double dPosition, std::function<void(CTestBarBuilder&)> fnMore) {
        // Takes the joint type before the side, the other way round from the builder's Joint call
        // it wraps. The defaults, chamber 24, outer reinforcement 2 and a connected chamber of 40,
        // are set before fnMore, so a row can replace them.
        return [=, this] {
            CTestBarBuilder& bar = NewBar(8);
            bar.Joint(lSide, lType, dPosition, 9);
            bar.Piece()->SetChamber(24.0);
            bar.Piece()->SetOutReinforce(2.0);
            bar.GetJoined(0)->SetChamber(40.0);
            fnMore(bar);
        };
    };
    // Both rebates have the width 0 and only a depth, so the lip measures of types 506, 514 and
    // 515 depend on the depth and not on a welt.
    const auto Piece = [](const wchar_t* pszArticle, long lType, double dLeftDepth, double dRightDepth, long lLeftDirection = 0) {
        return [=](CTestBarBuilder& b) {
            b.Piece()->SetArticleNo(pszArticle);
            b.Piece()->SetProfileType(lType);
            b.Rebate(4, 1, 0.0, dLeftDepth, lLeftDirection).Rebate(6, 1, 0.0, dRightDepth);
        };
    };
    // An inner reinforcement counts only together with the direction of the left rebate, so the
    // two are set at once.
    const auto Inner = [](double dInner, long lLeftDirection) {
        return [=](CTestBarBuilder& b) {
            b.Piece()->SetInReinforce(dInner);
            b.Rebate(4, 1, 0.0, 0.0, lLeftDirection);
        };
    };
    const auto Cut = [](double dStart, double dEnd) {
        return [=](CTestBarBuilder& b) {
            // The two middle numbers are the cutting angles at start and end, in degrees. The
            // recesses are 3 at the start and 4 at the end; they differ so that the result shows
            // which end was read.
            b.Piece()->SetLengthData(std::make_shared<IMatpotLengthData>(false, std::array<double, 4>{0.0, dStart, dEnd, 0.0}));
            b.Piece()->SetRecesses(3.0, 4.0);
        };
    };
    // The connected profile's rebate at the joint (11) and opposite it (13, of direction lDirection).
    const auto Cover = [](double dInner, double dConnOuter, double dConnInner, long lDirection) {
        return [=](CTestBarBuilder& b) {
            // Just one of the bar's two reinforcements is set, 3 outside or dInner inside, so each
            // row checks one side of the cover rule at a time.
            b.Piece()->SetOutReinforce(dInner > 0.0 ? 0.0 : 3.0);
            b.Piece()->SetInReinforce(dInner);
            b.GetJoined(0)->SetOutReinforce(dConnOuter);
            b.GetJoined(0)->SetInReinforce(dConnInner);
            b.GetJoined(0)->SetFalz(PBZ::eSideStart, CPbzFalz(1, 11.0, 0.0, 0));
            // The rebate opposite the joint is the one that can widen the cover. Its width of 13
            // differs from the 11 at the joint, so the sum tells them apart.
            b.GetJoined(0)->SetFalz(PBZ::eSideEnd, CPbzFalz(1, 13.0, 0.0, lDirection));
        };
    };
    const auto AtBarEnd = [](double dStartRecess) {
        return [=](CTestBarBuilder& b) {
            // Uses a rebate of direction 3 that would normally widen the cover. This way the
            // special case at the very start of the bar shows up as a different number.
            b.Piece()->SetOutReinforce(3.0);
            b.Piece()->SetRecesses(dStartRecess, 0.0);
            b.GetJoined(0)->SetFalz(PBZ::eSideEnd, CPbzFalz(1, 13.0, 0.0, 3));
        };
    };
    const auto Reinforcing = [](double dInner, const wchar_t* pszConnArticle, long lConnType) {
        return [=](CTestBarBuilder& b) {
            // The connected profile keeps an inner reinforcement of 0.2 in each of these rows;
            // what varies is the bar's own and the article that holds the width.
            b.Piece()->SetInReinforce(dInner);
            b.GetJoined(0)->SetInReinforce(0.2);
            b.GetJoined(0)->SetArticleNo(pszConnArticle);
            b.GetJoined(0)->SetProfileType(lConnType);
        };
    };
    // The Joint helper calls its last argument without checking it, so a row with nothing to add
    // passes this and not an empty function.
    const auto Nothing = [](CTestBarBuilder&) {};
    // The lip of 506, 514 and 515 is the depth less 5: 14 gives 9 and 15 gives 10, while 14.5
    // falls back to the outer reinforcement of 2. AngleOffset is that reinforcement divided by the
    // tangent of the cut, 2 at 45 degrees, and 0 for an uncut end. CoverWhite is the connected
    // chamber of 40, plus 13 when the opposite rebate points the matching way; a reinforced joint
    // at the very start gives 20. The shift of 10 fits half of 40 less the width of 20.
    const SCase aCases[] = {
        // "Reinforce": the outer reinforcement, the inner one behind an outward rebate, the lips of 506, 514, 515.
        {"outer reinforcement", Joint(1, 4, 400.0, Nothing), {{L"Reinforce", 2.0}}},
        {"inner reinforcement, left rebate of kind 5", Joint(1, 4, 400.0, Inner(3.0, 5)), {{L"Reinforce", 3.0}}},
        {"inner reinforcement, left rebate of kind 3", Joint(1, 4, 400.0, Inner(3.0, 3)), {{L"Reinforce", 2.0}}},
        {"inner reinforcement of 0.1", Joint(1, 4, 400.0, Inner(0.1, 5)), {{L"Reinforce", 2.0}}},
        {"506, left welt depth 14", Joint(1, 4, 400.0, Piece(L"470010", 506, 14.0, 0.0)), {{L"Reinforce", 9.0}}},
        {"515, left welt depth 15", Joint(1, 4, 400.0, Piece(L"470010", 515, 15.0, 0.0)), {{L"Reinforce", 10.0}}},
        {"514 without a left one: the right 14", Joint(1, 4, 400.0, Piece(L"470010", 514, 0.0, 14.0)), {{L"Reinforce", 9.0}}},
        {"506 without a left one", Joint(1, 4, 400.0, Piece(L"470010", 506, 0.0, 14.0)), {{L"Reinforce", 2.0}}},
        {"506, left welt depth 14.5", Joint(1, 4, 400.0, Piece(L"470010", 506, 14.5, 0.0)), {{L"Reinforce", 2.0}}},
        {"another type, left welt depth 14", Joint(1, 4, 400.0, Piece(L"470010", 1, 14.0, 0.0)), {{L"Reinforce", 2.0}}},
        // "Recess" and "AngleOffset" at the ends of reinforced joints.
        {"reinforced joint at the start", Joint(4, 1, 0.0, Cut(45.0, 60.0)), {{L"Recess", 3.0}, {L"AngleOffset", 2.0 / std::tan(std::numbers::pi / 4.0)}}},
        {"reinforced joint at the end", Joint(4, 2, 1000.0, Cut(45.0, 60.0)), {{L"Recess", 4.0}, {L"AngleOffset", 2.0 / std::tan(std::numbers::pi / 3.0)}}},
        {"reinforced joint at an uncut start", Joint(4, 1, 0.0, Cut(0.0, 60.0)), {{L"Recess", 3.0}, {L"AngleOffset", 0.0}}},
        {"reinforced joint on a long side", Joint(4, 4, 400.0, Cut(45.0, 60.0)), {{L"Recess", 4.0}, {L"AngleOffset", 0.0}}},
        {"butt joint at the start", Joint(1, 1, 0.0, Cut(45.0, 60.0)), {{L"Recess", dNone}, {L"AngleOffset", 0.0}}},
        // The connected profile's welts and the cover of a more reinforced bar.
        {"connected welts", Joint(1, 4, 400.0, Cover(0.0, 0.0, 0.0, 5)), {{L"ConnWelt", 11.0}, {L"ConnOppositeWelt", 13.0}, {L"ConnChamber", 40.0}}},
        {"cover over an inward rebate", Joint(1, 4, 400.0, Cover(0.0, 0.0, 0.0, 3)), {{L"CoverWhite", 53.0}}},
        {"cover over an outward rebate", Joint(1, 4, 400.0, Cover(0.0, 0.0, 0.0, 5)), {{L"CoverWhite", 40.0}}},
        {"cover over a reinforced profile", Joint(1, 4, 400.0, Cover(0.0, 0.1, 0.0, 3)), {{L"CoverWhite", 40.0}}},
        {"inner cover over an outward rebate", Joint(1, 4, 400.0, Cover(3.0, 0.0, 0.0, 5)), {{L"CoverWhite", 53.0}}},
        {"inner cover over an inward rebate", Joint(1, 4, 400.0, Cover(3.0, 0.0, 0.0, 3)), {{L"CoverWhite", 40.0}}},
        {"no more reinforced than the connected one", Joint(1, 4, 400.0, Cover(3.0, 0.0, 3.0, 5)), {{L"CoverWhite", dNone}}},
        {"reinforced joint at the bar's very start", Joint(4, 1, 0.0, AtBarEnd(0.0)), {{L"CoverWhite", 20.0}}},
        {"reinforced joint behind a recess", Joint(4, 1, 0.0, AtBarEnd(0.1)), {{L"CoverWhite", 53.0}}},
        {"reinforced joint near the start", Joint(4, 1, 0.1, AtBarEnd(0.0)), {{L"CoverWhite", 53.0}}},
        {"butt joint at the bar's very start", Joint(1, 1, 0.0, AtBarEnd(0.0)), {{L"CoverWhite", 53.0}}},
        // The piece's master-data measures.
        {"FEBL 47 insert", Joint(1, 4, 400.0, Piece(L"MEASURES", 47, 0.0, 0.0)),
         {{L"InsertWidth", 5.5}, {L"InnerChamberWall", 6.5}, {L"InnerWidth", 7.5}, {L"OuterWidth", 8.5}, {L"NailsOffset", 9.5}}},
        {"FEBL 533 insert", Joint(1, 4, 400.0, Piece(L"MEASURES", 533, 0.0, 0.0)), {{L"InsertWidth", 5.5}}},
        {"FEBL 546 insert", Joint(1, 4, 400.0, Piece(L"MEASURES", 546, 0.0, 0.0)), {{L"InsertWidth", 5.5}}},
        {"FEBL 973 insert", Joint(1, 4, 400.0, Piece(L"MEASURES", 973, 0.0, 0.0)), {{L"InsertWidth", 5.5}}},
        {"no insert of another type", Joint(1, 4, 400.0, Piece(L"MEASURES", 1219, 0.0, 0.0)), {{L"InsertWidth", 0.0}, {L"NailsOffset", 9.5}}},
        {"no measures", Joint(1, 4, 400.0, Piece(L"470010", 47, 0.0, 0.0)),
         {{L"InsertWidth", 0.0}, {L"InnerChamberWall", 0.0}, {L"InnerWidth", 0.0}, {L"OuterWidth", 0.0}, {L"NailsOffset", 0.0}}},
        // The connected profile's reinforcement beside the bar's.
        {"reinforcing shift", Joint(1, 4, 400.0, Reinforcing(0.2, L"REINFWIDTH", 1)), {{L"ReinforcingWidth", 20.0}, {L"ReinforcingShift", 10.0}}},
        {"reinforcing shift of 571", Joint(1, 4, 400.0, Reinforcing(0.2, L"REINFWIDTH", 571)),
         {{L"ReinforcingWidth", 20.0}, {L"ReinforcingShift", 19.0}}},
        {"reinforcing width missing", Joint(1, 4, 400.0, Reinforcing(0.2, L"470010", 1)), {{L"ReinforcingWidth", 0.0}, {L"ReinforcingShift", 20.0}}},
        {"bar reinforced 0.1", Joint(1, 4, 400.0, Reinforcing(0.1, L"REINFWIDTH", 1)), {{L"ReinforcingWidth", 0.0}, {L"ReinforcingShift", 0.0}}},
    };
    for (const SCase& c : aCases) {
        c.fnBuild();
        const CEavAttrList measures = Measure();
        for (const auto& [strName, dValue] : c.mapExpected) {
            const CString strMeasure(strName.c_str());
            // Comparing doubles with == is sound here, because the marker is copied unchanged from
            // the constant and never calculated.
            if (dValue == dNone)
                EXPECT_FALSE(measures.Includes(strMeasure)) << c.pszCase << ": " << strMeasure.ToUtf8();
            else
                EXPECT_DOUBLE_EQ(measures.GetDouble(strMeasure, dNone), dValue) << c.pszCase << ": " << strMeasure.ToUtf8();
        }
    }
}

// A joint angle of 0 would give the formulas an angle of 0. Connector type 4 gets 90 degrees
// instead, while type 3 keeps the 0.
TEST_F(NailsAndAdhesiveHoleTest, MitreOfConnectorType4AtNoAngleTakesARightAngle)
{
    AddCleatData(L"EW-72", {{L"AxisDistance1", L"12"}});
    struct SCase
    {
        long lConnectorType;
        double dPosition, dAngle, dDegrees;
    };
    // The last row shows how narrow the exception is: 0.002 rad is halved to 0.001, which is about
    // 0.0573 degrees, and is not replaced by 90.
    for (const SCase& c : {SCase{4, 600.0, 0.0, 90.0}, SCase{4, 400.0, std::numbers::pi, 90.0}, SCase{3, 600.0, 0.0, 0.0},
                           SCase{4, 600.0, 0.002, 0.057295779513082}}) {
        NewBar(8).Joint(6, 2, c.dPosition, 8, 0, 0, c.dAngle);
        Bar().GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(c.lConnectorType));
        Bar().GetJoint(0)->SetConnectors({CPbzConnector(L"EW-72", 41)});
        // The expected value is written with a limited number of digits, so a small fixed
        // tolerance is used in place of an exact comparison.
        EXPECT_NEAR(Measure().GetDouble(L"Angle"), c.dDegrees, 1e-9) << c.lConnectorType << "/" << c.dPosition << "/" << c.dAngle;
    }
    // A connector without cleat data is passed over; the axis distance without a drilling distance has no offset.
    NewBar(8).Joint(6, 2, 600.0, 8);
    Bar().GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(4));
    // The connector without data stands first on purpose. The search has to go on to EW-72 and
    // take the 12 from there instead of stopping at the first connector.
    Bar().GetJoint(0)->SetConnectors({CPbzConnector(L"NODATA", 41), CPbzConnector(L"EW-72", 41)});
    const CEavAttrList measures = Measure();
    // The default of -1 differs from each possible result, so the 0 expected for the offset is one
    // the working really set.
    EXPECT_EQ(measures.GetDouble(L"CleatDistance", -1.0), 12.0);
    EXPECT_EQ(measures.GetDouble(L"Offset", -1.0), 0.0);
    // The question about missing cleat data is not asked here, since one of the connectors has
    // data. It came up in the earlier test where the only connector had none.
    EXPECT_TRUE(m_ui->GetQuestions().empty());
}

// The first row meets each condition for the mirrored pass, and most of the others change a single
// thing about it. A row that drops to one macro therefore points at the condition that stopped the
// pass.
TEST_F(NailsAndAdhesiveHoleTest, MirroredPassNeedsEveryCondition)
{
    struct SCase
    {
        const char* pszCase;
        long lWorkingType, lSystem, lType, lJointType;
        double dAngle, dChamber;
        size_t nMacros;
    };
    const double dRight = std::numbers::pi / 2.0;
    // Two macros mean rule and mirrored pass, one means the rule alone. The angle may be off by
    // 0.00009 rad but not by 0.00011. System 105 fails on its minimum of 34.5, as the chamber is
    // 30. Type 490 is stopped in system 57 and not in 12, so the type alone does not decide. The
    // adhesive rows differ only in the chamber, 30 against 55, on either side of 54.5.
    const SCase aCases[] = {
        {"wide butt joint", 201, 12, 7777, 1, dRight, 30.0, 2},
        {"within 0.0001 rad", 201, 12, 7777, 1, dRight + 0.00009, 30.0, 2},
        {"beyond 0.0001 rad", 201, 12, 7777, 1, dRight + 0.00011, 30.0, 1},
        {"reinforced joint", 201, 12, 7777, 4, dRight, 30.0, 2},
        {"mitre", 201, 12, 7777, 2, dRight, 30.0, 1},
        {"profile joint", 201, 12, 7777, 18, dRight, 30.0, 1},
        {"system 68", 201, 68, 7777, 1, dRight, 30.0, 1},
        {"system 203", 201, 203, 7777, 1, dRight, 30.0, 1},
        {"system 194", 201, 194, 7777, 1, dRight, 30.0, 1},
        {"system 235", 201, 235, 7777, 1, dRight, 30.0, 1},
        {"system 105 below its minimum", 201, 105, 7777, 1, dRight, 30.0, 1},
        {"type 699", 201, 12, 699, 1, dRight, 30.0, 1},
        {"type 57", 201, 12, 57, 1, dRight, 30.0, 1},
        {"type 1101", 201, 12, 1101, 1, dRight, 30.0, 1},
        {"type 63", 201, 12, 63, 1, dRight, 30.0, 1},
        {"type 64", 201, 12, 64, 1, dRight, 30.0, 1},
        {"type 65", 201, 12, 65, 1, dRight, 30.0, 1},
        {"type 66", 201, 12, 66, 1, dRight, 30.0, 1},
        {"type 219", 201, 12, 219, 1, dRight, 30.0, 1},
        {"type 220", 201, 12, 220, 1, dRight, 30.0, 1},
        {"type 1150", 201, 12, 1150, 1, dRight, 30.0, 1},
        {"door bottom rail", 201, 12, 85, 1, dRight, 30.0, 1},
        {"door mullion", 201, 12, 310, 1, dRight, 30.0, 1},
        {"AK sash bar of an Ovin system", 201, 57, 490, 1, dRight, 30.0, 1},
        {"AK sash bar elsewhere", 201, 12, 490, 1, dRight, 30.0, 2},
        {"free working at a butt joint", 242, 12, 7777, 1, dRight, 30.0, 1},
        {"free working at a mitre's place", 244, 12, 7777, 1, dRight, 30.0, 2},
        {"adhesive holes below 54.5", 202, 12, 7777, 1, dRight, 30.0, 1},
        {"adhesive holes above 54.5", 202, 12, 7777, 1, dRight, 55.0, 2},
    };
    // Used by both loops, so the bar a rule row was made for and the bar that is worked later are
    // the same. Type and chamber are set last and replace what the article brought.
    const auto Build = [this](const SCase& c) {
        NewBar(8, 1000.0, L"470010", c.lSystem).Rebate(4, 1, 10.0).Rebate(6, 1, 20.0).Joint(4, c.lJointType, 400.0, 9, 0, 0, c.dAngle);
        Bar().Working(2, c.lWorkingType, 4, 0);
        Bar().Piece()->SetProfileType(c.lType);
        Bar().Piece()->SetChamber(c.dChamber);
    };
    // One rule row for each key the rows make.
    std::set<std::string> setKeys;
    // Gives each rule row its own running number; a skipped key uses none up.
    long lNr = 1;
    for (const SCase& c : aCases) {
        Build(c);
        // This first loop only asks for the keys and stores the rule rows, so the table is
        // complete before the first Go. The nails class can classify the adhesive rows too,
        // because the key follows the working type.
        CNails hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        ASSERT_TRUE(hole.SetWorkingConditions()) << c.pszCase;
        const long lJointID = hole.GetJointingType();
        // Several rows share a key, such as the square butt joint and the one that is 0.00009 rad
        // off. A second rule row for the same key would double the macros of both and spoil the
        // counts, so a key already seen is skipped.
        if (!setKeys.insert(std::to_string(c.lWorkingType) + "/" + std::to_string(lJointID) + "/" + KeyOf(hole)).second)
            continue;
        std::vector<CString> vctPairs;
        // The extra pairs are numbered from 1 to 4. Name and value are added in turn, which is the
        // flat order the rule helper expects.
        for (long i = 1; i <= 4; ++i) {
            vctPairs.push_back(hole.GetExtraName(i));
            vctPairs.push_back(hole.GetExtraValue(i));
        }
        AddTestJointRule(lNr++, c.lWorkingType, lJointID, vctPairs, 100, {L"Chamber*10", L"Welt*10", L"5"});
    }
    for (const SCase& c : aCases) {
        Build(c);
        // The class matters here, unlike for the key, because it supplies the minimum chamber. At
        // a chamber of 30 the nails class would count the adhesive row as wide and make two macros
        // instead of one.
        const CTVector<CTarmexMacro> macros = c.lWorkingType == 202 ? CTarmexAdhesiveHole(Bar().Piece()).Go(LastWorking())
                                                                    : CTarmexNailsHole(Bar().Piece()).Go(LastWorking());
        EXPECT_EQ(macros.size(), c.nMacros) << c.pszCase;
    }
}

// The marks tell which sides are swapped when the reference point is set: AE for start and end, RL
// for left and right, OU for front and back. Joint type, place, rebate side, cleat data and the
// turn of the profile each have a say.
TEST_F(NailsAndAdhesiveHoleTest, SideMarks)
{
    AddCleatData(L"PLAIN", {{L"AxisDistance1", L"12"}});
    // Differs from PLAIN only in InverseSide, so a different mark between the two can come from
    // nothing else. At a mitre on side 6 it brings the RL mark.
    AddCleatData(L"INVERSE", {{L"AxisDistance1", L"12"}, {L"InverseSide", L"1"}});
    struct SCase
    {
        const char* pszCase;
        long lJointType, lSide;
        double dPosition, dAngle;
        long lUseCase, lType, lPositionCode, lLeftRebateType, lConnectorType;
        PBZ::EPrRotation eRotation;
        bool bFields;               // fields on both sides of the joint: rebate side 4
        const wchar_t* pszConnector; // connectors of type 3 and 4 read the cleat data
        const char* pszMarks;
    };
    const double dRight = std::numbers::pi / 2.0;
    // AE needs a place beyond the middle: 600 of 1000 sets it. A butt joint adds RL when its
    // rebate side is the right one, so the far end gives "AE RL" without fields and "AE" with
    // them. For connector type 3 the angle decides: at the far end it is RL above a right angle,
    // on side 4 below it. A pivot vent on side 6 stops at RL although it is turned, while at the
    // far end the turn still counts and gives "AE OU".
    const SCase aCases[] = {
        {"profile joint beyond the middle", 18, 6, 600.0, dRight, 8, 1, 0, 1, 0, PBZ::eRot0, true, L"", "AE"},
        {"profile joint in the middle", 18, 6, 500.0, dRight, 8, 1, 0, 1, 0, PBZ::eRot0, true, L"", ""},
        {"profile joint turned 5", 18, 6, 400.0, dRight, 8, 1, 0, 1, 0, PBZ::eRot5, true, L"", "RL"},
        {"mitre beyond the middle", 2, 6, 600.0, dRight, 8, 1, 0, 1, 0, PBZ::eRot0, false, L"", "AE"},
        {"mitre on side 4", 2, 4, 400.0, dRight, 8, 1, 0, 1, 0, PBZ::eRot0, false, L"", "RL"},
        {"mitre of an inverse cleat", 2, 6, 400.0, dRight, 8, 1, 0, 1, 3, PBZ::eRot0, false, L"INVERSE", "RL"},
        {"mitre of an inverse cleat on side 4", 2, 4, 400.0, dRight, 8, 1, 0, 1, 3, PBZ::eRot0, false, L"INVERSE", ""},
        {"pivot vent, side 6, rebate 12", 2, 6, 400.0, dRight, 231, 1, 0, 12, 0, PBZ::eRot0, false, L"", "RL"},
        {"pivot vent, side 4, rebate 12", 2, 4, 400.0, dRight, 231, 1, 0, 12, 0, PBZ::eRot0, false, L"", "RL"},
        {"pivot vent, side 4, another rebate", 2, 4, 400.0, dRight, 231, 1, 0, 1, 0, PBZ::eRot0, false, L"", ""},
        {"pivot vent, side 6, turned 2: stops before the turn", 2, 6, 400.0, dRight, 231, 1, 0, 12, 0, PBZ::eRot2, false, L"", "RL"},
        {"pivot vent at the far end, turned 2", 2, 2, 1000.0, dRight, 231, 1, 0, 12, 0, PBZ::eRot2, false, L"", "AE OU"},
        {"butt at the far end", 1, 2, 1000.0, dRight, 8, 1, 0, 1, 0, PBZ::eRot0, true, L"", "AE"},
        {"butt with rebate side 6", 1, 2, 1000.0, dRight, 8, 1, 0, 1, 0, PBZ::eRot0, false, L"", "AE RL"},
        {"reinforced with rebate side 6", 4, 4, 400.0, dRight, 8, 1, 0, 1, 0, PBZ::eRot0, false, L"", "RL"},
        {"QV120+ mullion, position 1", 1, 4, 400.0, dRight, 8, 699, 1, 1, 0, PBZ::eRot0, true, L"", "RL"},
        {"QV120+ mullion, position 0x11", 1, 4, 400.0, dRight, 8, 699, 0x11, 1, 0, PBZ::eRot0, true, L"", "RL"},
        {"QV120+ mullion, position 2", 1, 4, 400.0, dRight, 8, 699, 2, 1, 0, PBZ::eRot0, true, L"", ""},
        {"position 1 of another type", 1, 4, 400.0, dRight, 8, 1, 1, 1, 0, PBZ::eRot0, true, L"", ""},
        {"connector 3 at the far end above a right angle", 1, 2, 1000.0, dRight + 0.01, 8, 1, 0, 1, 3, PBZ::eRot0, true, L"PLAIN", "AE RL"},
        {"connector 3 at the far end at a right angle", 1, 2, 1000.0, dRight, 8, 1, 0, 1, 3, PBZ::eRot0, true, L"PLAIN", "AE"},
        {"connector 3 on side 4 below a right angle", 1, 4, 400.0, dRight - 0.01, 8, 1, 0, 1, 3, PBZ::eRot0, true, L"PLAIN", "RL"},
        {"connector 3 on side 4 above a right angle", 1, 4, 400.0, dRight + 0.01, 8, 1, 0, 1, 3, PBZ::eRot0, true, L"PLAIN", ""},
        {"connector 3 ignores rebate side 6", 4, 4, 400.0, dRight, 8, 1, 0, 1, 3, PBZ::eRot0, false, L"PLAIN", ""},
        {"AK sash bar turned 5", 1, 4, 400.0, dRight, 8, 490, 0, 1, 0, PBZ::eRot5, true, L"", "RL"},
        {"AK T-profile turned 5", 1, 4, 400.0, dRight, 8, 506, 0, 1, 0, PBZ::eRot5, true, L"", "RL"},
        {"another type turned 5", 1, 4, 400.0, dRight, 8, 1, 0, 1, 0, PBZ::eRot5, true, L"", ""},
        {"turned 7", 1, 4, 400.0, dRight, 8, 1, 0, 1, 0, PBZ::eRot7, true, L"", "OU"},
        {"another joint turned 2", 3, 4, 400.0, dRight, 8, 1, 0, 1, 0, PBZ::eRot2, true, L"", "OU"},
    };
    for (const SCase& c : aCases) {
        NewBar(c.lUseCase).Field(1, 0).Field(2, 0).Rebate(4, c.lLeftRebateType, 10.0);
        // The fields are on the bar in each row, but the joint refers to them only when bFields is
        // set. Without them a butt or reinforced joint takes the right rebate, which is what the
        // RL rows for rebate side 6 rely on.
        Bar().Joint(c.lSide, c.lJointType, c.dPosition, 9, c.bFields ? 1 : 0, c.bFields ? 2 : 0, c.dAngle).Working(2, 201, c.lSide, 0);
        Bar().Piece()->SetProfileType(c.lType);
        Bar().Piece()->SetPositionCode(c.lPositionCode);
        Bar().Piece()->SetProfileRotation(c.eRotation);
        Bar().GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(c.lConnectorType));
        if (*c.pszConnector)
            Bar().GetJoint(0)->SetConnectors({CPbzConnector(c.pszConnector, 41)});
        // CProbe is used here and not CNails, because it can read the three side flags as well as
        // the measures.
        CProbe<CTarmexNailsHole> hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        ASSERT_TRUE(hole.SetWorkingConditions()) << c.pszCase;
        // The order matters: the conditions find the joint and rebate side, the measures follow,
        // and the marks are set last from what both have left in the working. MarksOfWorking in
        // the fixture header keeps the same order.
        hole.SetFormulaMeasure();
        hole.SetRefPointChangeParameter();
        EXPECT_EQ(hole.Marks(), c.pszMarks) << c.pszCase;
    }
    // The cleat data was found for each connector used in the table, so no mark was worked out
    // after a question had been answered by default.
    EXPECT_TRUE(m_ui->GetQuestions().empty());
}
