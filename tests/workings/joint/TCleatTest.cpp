// The T-cleat holes and marking: which joints they work, their keys, the hole distances, the mirrored
// macros of systems 30, 46 and 235 and the cleat-width question.

#include "JointWorkingsIIIFixture.h"

#include "pbz/PbzCancelException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "workings/joint/TarmexTCleatHole.h"
#include "workings/joint/TarmexTCleatMarking.h"

#include <functional>
#include <numbers>

namespace {

// Checks the keys, measures, reference-point marks and finished macros that the hole and marking
// workings derive from a test bar with one joint. A test builds the bar through the fixture,
// alters its piece, the joined bar or the connectors, and then asks a working object about the
// last working on that bar. Classify returns the lookup key with the joint type it is searched
// under, and Measure returns the named values that rule formulas read; both create a fresh working
// object per call, so changes to the bar must come before the call. Most tests are tables whose
// rows sit just on and just past a limit, so a moved limit or swapped branch fails under its own
// row name.
class TCleatTest : public CJointWorkingsIIITest
{
protected:
    // Keys working 207 (or 206/243 with the marking) at joint 0; false when refused.
    template <class T = CTarmexTCleatHole>
    bool Classify(std::string& strKey, long& lJointID)
    {
        T working(Bar().Piece());
        working.SetWorking(LastWorking());
        // The result is stored before the key is read, because SetWorkingConditions fills what
        // KeyOf and GetJointingType then report. Both outputs are assigned on refusal as well, so
        // a caller expecting false should check the return value alone.
        const bool bWorked = working.SetWorkingConditions();
        strKey = KeyOf(working);
        lJointID = working.GetJointingType();
        return bWorked;
    }
    // Collects the measures without calling SetWorkingConditions, so a measure test does not
    // depend on the key being right. For the marking this call may ask the user a question and may
    // throw CPbzCancelException, so any answer has to be queued beforehand.
    template <class T = CTarmexTCleatHole>
    CEavAttrList Measure()
    {
        CProbe<T> working(Bar().Piece());
        working.SetWorking(LastWorking());
        working.SetFormulaMeasure();
        return working.Measures();
    }
};

} // namespace

TEST_F(TCleatTest, OnlyButtThroughFittedAndThroughJointsTakeTCleats)
{
    // Types 3, 5 and 6 are accepted; 1, 2 and 11 are the counter-examples. The marking is asked
    // about a bar carrying working 207 as well, and its answer follows the joint type just as the
    // hole's does.
    for (long lType : {1L, 2L, 3L, 5L, 6L, 11L}) {
        JointBar(12, lType, 207);
        CTarmexTCleatHole hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        CTarmexTCleatMarking marking(Bar().Piece());
        marking.SetWorking(LastWorking());
        const bool bExpected = lType == 3 || lType == 5 || lType == 6;
        EXPECT_EQ(hole.CanWorked(), bExpected) << lType;
        EXPECT_EQ(marking.CanWorked(), bExpected) << lType;
    }
}

// A key is four name=value pairs joined by bars, and Dummy=-1 fills a pair that has no condition.
// The order of the pairs is part of the key, so a condition that moves to another pair no longer
// finds its rule rows.
TEST_F(TCleatTest, HoleKeys)
{
    struct SCase
    {
        const char* pszCase;
        long lSystem;
        const wchar_t* pszConnArticle;
        // Chamber of the joined bar, which decides DoubleHole once it lies above the limit of the
        // system.
        double dConnChamber;
        // Zero leaves the bar without a field; another value is set as the door system of field 1.
        long lDoorSystem;
        const char* pszKey;
    };
    // The limits are exclusive. System 90 takes a double hole above 54.0, system 12 above 74.1 and
    // system 30 above 72.1, so 72.11 gives 1 in system 30 but 0 in system 12. An inner width of up
    // to 26.0 in system 90 yields a complete key of its own; at 26.0001 its system and profile
    // pairs disappear and DoubleHole takes the first pair.
    const SCase aCases[] = {
        {"BS, inner width 26.0: complete", 90, L"IW26", 80.0, 0, "System=90|ProfileType=OuterFrame|CleatType=0|ConnInnerWidth=26"},
        {"BS, 26.0001: cleared, 54.0 not above the limit", 90, L"IW260001", 54.0, 0, "DoubleHole=0|Dummy=-1|CleatType=0|Dummy=-1"},
        {"BS, 26.0001: cleared, 54.1 a double hole", 90, L"IW260001", 54.1, 0, "DoubleHole=1|Dummy=-1|CleatType=0|Dummy=-1"},
        {"chamber 74.1 is no double hole", 12, L"470010", 74.1, 0, "DoubleHole=0|Dummy=-1|CleatType=0|Dummy=-1"},
        {"chamber 74.11 is", 12, L"470010", 74.11, 0, "DoubleHole=1|Dummy=-1|CleatType=0|Dummy=-1"},
        {"system 30 from 72.1 on", 30, L"470010", 72.11, 0, "DoubleHole=1|System=Ovin/Dorvik|CleatType=0|Dummy=-1"},
        {"system 46 at 72.1", 46, L"470010", 72.1, 0, "DoubleHole=0|System=Ovin/Dorvik|CleatType=0|Dummy=-1"},
        {"a door system mapped to 30 keeps the 74.1 limit", 12, L"470010", 72.11, 1030,
         "DoubleHole=0|System=Ovin/Dorvik|CleatType=0|Dummy=-1"},
        {"a door system mapped above 1000 is not taken", 12, L"470010", 72.11, 1099, "DoubleHole=0|Dummy=-1|CleatType=0|Dummy=-1"},
    };
    for (const SCase& c : aCases) {
        JointBar(c.lSystem, 6, 207, 400.0, std::numbers::pi / 2.0, c.pszConnArticle, c.dConnChamber);
        // Field 1 has to exist before its door system can be set. Value 1030 brings in the
        // Ovin/Dorvik pair of system 30, while 1099 leaves the key of system 12 as it was.
        if (c.lDoorSystem) {
            Bar().Field(1, 0);
            Bar().GetField(1)->SetDoorSystem(c.lDoorSystem, 0);
        }
        std::string strKey;
        long lJointID = 0;
        EXPECT_TRUE(Classify(strKey, lJointID)) << c.pszCase;
        EXPECT_EQ(strKey, c.pszKey) << c.pszCase;
        EXPECT_EQ(lJointID, 6) << c.pszCase;
    }
}

// Walks the branches that choose a key from the profile types of both bars, the reinforcements and
// the use case of the joined bar. Where several conditions hold at once, the expected key shows
// which branch wins, so reordering the branches breaks rows here.
TEST_F(TCleatTest, HoleKeysByProfileClass)
{
    struct SCase
    {
        const char* pszCase;
        long lSystem, lType;
        double dInReinforce;
        const wchar_t* pszArticle;
        // The position code is read by its low four bits: 4 means the bottom and 2 the top of a
        // vent. Code 0x14 masks to 4 and therefore still counts as the bottom, while code 1 gives
        // no condition at all.
        long lConnType, lConnUseCase, lConnPositionCode;
        const wchar_t* pszConnArticle;
        const char* pszKey;
        // Runs after the row's other values are set, so it can override them, as the bottom rail
        // 604 row does when it raises the chamber from 24.0 to 80.0.
        std::function<void(CTestBarBuilder&)> fnMore = nullptr; // what else the row's bar has
    };
    // The inner lambda captures by value because it is called long after the outer one has
    // returned; a reference to d would dangle by then.
    const auto OutReinforce = [](double d) { return [=](CTestBarBuilder& b) { b.Piece()->SetOutReinforce(d); }; };
    // The two widths differ so that a mix-up shows: 60 has to appear as the bar's own vent width
    // and 40.5 as ConnProfWi of the joined bar.
    const auto Widths = [](CTestBarBuilder& b) {
        b.Piece()->SetWidth(60.0);
        b.GetJoined(0)->SetWidth(40.5);
    };
    // Connector OF1 names the profile it belongs to.
    AddCleatData(L"OF1", {{L"OfProfile", L"480020"}});
    // Wraps another alteration, so that a row can have the connector and, for instance, an outer
    // reinforcement together. The wrapped function is copied into the returned lambda, as the
    // parameter ends with this call.
    const auto WithConnector = [](std::function<void(CTestBarBuilder&)> fnMore) {
        return [=](CTestBarBuilder& b) {
            CTVector<CPbzConnector> vct;
            vct.emplace_back(L"OF1", 0);
            b.GetJoint(0)->SetConnectors(vct);
            // Calling an empty std::function throws, and the row with nothing further to alter
            // passes nullptr.
            if (fnMore)
                fnMore(b);
        };
    };
    // Reinforcements count above 0.1, so 0.1 itself behaves like none. With 0.2 inside, system 55
    // keys by its number instead of DoubleHole, yet the transom frame 1150 is matched earlier and
    // keeps DoubleHole. Rail type 85 depends on the sides of the bar's own article: SIDE149 gives
    // the wide form and SIDE78 the narrow one. The narrow form also keys the joined width, where
    // 117 and 100 are kept and 120 becomes 0. Rail 604 stays at DoubleHole=0 even with a chamber
    // of 80.0.
    const SCase aCases[] = {
        // The outer-frame branch: system 101 as the BS systems.
        {"system 101, inner width 26.0", 101, 1, 0.0, L"470010", 1, 9, 0, L"IW26", "System=101|ProfileType=OuterFrame|CleatType=0|ConnInnerWidth=26"},
        // Systems 202 and 29: the sash bars of the vents name the system.
        {"system 29, vent sash bar outside", 29, 638, 0.0, L"470010", 1, 9, 0, L"470010",
         "System=29|ProfileType=Fluegelsprosse aussen 50|CleatType=0|Dummy=-1"},
        {"system 29, no sash bar: no system", 29, 1, 0.0, L"470010", 1, 9, 0, L"470010", "DoubleHole=0|Dummy=-1|CleatType=0|Dummy=-1"},
        // Systems 30 and 46: the outer reinforcement above 0.1.
        {"system 46 reinforced outside", 46, 1, 0.0, L"470010", 1, 9, 0, L"470010",
         "DoubleHole=0|ProfileVerstAussen=1|CleatType=0|Dummy=-1", OutReinforce(0.2)},
        {"system 30 at 0.1", 30, 1, 0.0, L"470010", 1, 9, 0, L"470010", "DoubleHole=0|System=Ovin/Dorvik|CleatType=0|Dummy=-1",
         OutReinforce(0.1)},
        // BS systems at a connected sash bar, by the bar's profile type.
        {"BS frame 1 at a sash bar", 90, 1, 0.0, L"470010", 254, 9, 0, L"470010", "System=90|ProfileType=OuterFrame|CleatType=0|Dummy=-1"},
        {"BS frame 3 at a sash bar", 90, 3, 0.0, L"470010", 254, 9, 0, L"470010", "System=90|ProfileType=OuterFrame|CleatType=0|Dummy=-1"},
        {"BS sash bar at a sash bar", 90, 254, 0.0, L"470010", 637, 9, 0, L"470010", "System=90|ProfileType=SashBar|CleatType=0|ConnProfWi=40.5",
         Widths},
        {"BS vent 236 at a sash bar", 90, 236, 0.0, L"470010", 254, 9, 0, L"470010", "System=90|VentWidth=60|CleatType=0|ConnProfWi=40.5",
         Widths},
        {"BS face-fitted vent 235 at a sash bar", 90, 235, 0.0, L"470010", 254, 9, 0, L"470010",
         "System=90|VentWidthFaceFitted=60|CleatType=0|ConnProfWi=40.5", Widths},
        {"BS other type at a sash bar", 90, 7, 0.0, L"470010", 254, 9, 0, L"470010", "System=90|Dummy=-1|CleatType=0|Dummy=-1", Widths},
        // The profile classes outside the BS systems, first match first.
        {"corner post 64", 12, 64, 0.0, L"470010", 1, 9, 0, L"470010", "DoubleHole=0|Dummy=-1|CleatType=0|ProfileType=Eckpfosten 90° aussen"},
        {"transom frame 1150", 55, 1150, 0.2, L"470010", 1, 9, 0, L"470010",
         "DoubleHole=0|System=Ovin/Dorvik|CleatType=0|ProfileType=Riegel-Rahmen"},
        {"Ovin static mullion 60", 55, 60, 0.2, L"470010", 1, 9, 0, L"470010", "System=55|ProfileType=Pfosten Statik innen|CleatType=0|Dummy=-1"},
        {"Ovin WF mullion is no static one", 58, 59, 0.2, L"470010", 1, 9, 0, L"470010", "System=58|Dummy=-1|CleatType=0|Dummy=-1"},
        {"Ovin, other inner-reinforced type", 55, 1, 0.2, L"470010", 1, 9, 0, L"470010", "System=55|Dummy=-1|CleatType=0|Dummy=-1"},
        {"66 at a vent sash bar", 66, 1, 0.0, L"470010", 1, 333, 0, L"470010", "System=66|Dummy=-1|CleatType=0|ConnProfileType=Fluegelsprosse"},
        {"67 centre profile at a vent sash bar", 67, 903, 0.0, L"470010", 1, 333, 0, L"470010",
         "System=67|ProfileType=Mittelpunktprofil|CleatType=0|ConnProfileType=Fluegelsprosse"},
        {"75 at a vent's bottom", 75, 1, 0.0, L"470010", 1, 201, 4, L"470010", "System=75|Dummy=-1|CleatType=0|ConnProfileType=Fluegelrahmen Unten"},
        {"228 centre profile at a vent's bottom (low four bits)", 228, 903, 0.0, L"470010", 1, 201, 0x14, L"470010",
         "System=228|Dummy=-1|CleatType=0|ConnProfileType=Mittelpunktprofil Unten"},
        {"238 at a vent's top", 238, 1, 0.0, L"470010", 1, 201, 2, L"470010", "System=238|Dummy=-1|CleatType=0|ConnProfileType=Fluegelrahmen Oben"},
        {"228 centre profile at a vent's top", 228, 903, 0.0, L"470010", 1, 201, 2, L"470010",
         "System=228|Dummy=-1|CleatType=0|ConnProfileType=Mittelpunktprofil Oben"},
        {"66 at a vent's side", 66, 1, 0.0, L"470010", 1, 201, 1, L"470010", "System=66|Dummy=-1|CleatType=0|Dummy=-1"},
        {"Pivora 549", 12, 549, 0.0, L"470010", 1, 9, 0, L"470010", "DoubleHole=0|Dummy=-1|CleatType=0|ProfileType=Pivora"},
        {"Pivora 554", 12, 554, 0.0, L"470010", 1, 9, 0, L"470010", "DoubleHole=0|Dummy=-1|CleatType=0|ProfileType=Pivora"},
        {"Pivora 555", 12, 555, 0.0, L"470010", 1, 9, 0, L"470010", "DoubleHole=0|Dummy=-1|CleatType=0|ProfileType=Pivora"},
        {"Pivora 939", 12, 939, 0.0, L"470010", 1, 9, 0, L"470010", "DoubleHole=0|Dummy=-1|CleatType=0|ProfileType=Pivora"},
        {"Pivora vent frame", 12, 553, 0.0, L"470010", 1, 9, 0, L"470010", "DoubleHole=0|Dummy=-1|CleatType=0|ProfileType=Pivora, VentFrame",
         [](CTestBarBuilder& b) { b.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(27)); }},
        {"Ovin bottom rail 604 is no double hole", 55, 1, 0.0, L"470010", 604, 9, 0, L"470010",
         "DoubleHole=0|System=Ovin/Dorvik|CleatType=0|ConnProfileType=SockelEinsatzKammerUnten",
         [](CTestBarBuilder& b) { b.GetJoined(0)->SetChamber(80.0); }},
        {"Ovin bottom rail 427", 55, 1, 0.0, L"470010", 427, 9, 0, L"470010",
         "DoubleHole=0|System=Ovin/Dorvik|CleatType=0|ConnProfileType=SockelEinsatzKammerUnten_AK"},
        {"Ovin bottom rail 85, narrow, 117", 55, 1, 0.0, L"SIDE78", 85, 9, 0, L"IW117",
         "DoubleHole=0|ConnProfileWidth=117|CleatType=0|ConnProfileType=SockelEinsatzKammerUnten_Schmal"},
        {"Ovin bottom rail 85, narrow, another width", 55, 1, 0.0, L"SIDE78", 85, 9, 0, L"IW120",
         "DoubleHole=0|ConnProfileWidth=0|CleatType=0|ConnProfileType=SockelEinsatzKammerUnten_Schmal"},
        {"Ovin bottom rail 85 without the sides", 55, 1, 0.0, L"470010", 85, 9, 0, L"W100", "DoubleHole=0|System=Ovin/Dorvik|CleatType=0|Dummy=-1"},
        {"bottom rail outside Ovin", 12, 1, 0.0, L"SIDE149", 604, 9, 0, L"470010", "DoubleHole=0|Dummy=-1|CleatType=0|Dummy=-1"},
        // The connector's profile only where condition 2 is free; then no "Ovin/Dorvik".
        {"Ovin with the connector's profile", 55, 1, 0.0, L"470010", 1, 9, 0, L"470010",
         "DoubleHole=0|ConnectorOfProfile=480020|CleatType=0|Dummy=-1", WithConnector(nullptr)},
        {"a keyed condition 2 keeps the connector's profile out", 46, 1, 0.0, L"470010", 1, 9, 0, L"470010",
         "DoubleHole=0|ProfileVerstAussen=1|CleatType=0|Dummy=-1", WithConnector(OutReinforce(0.2))},
        {"corner post", 12, 63, 0.0, L"470010", 1, 9, 0, L"470010", "DoubleHole=0|Dummy=-1|CleatType=0|ProfileType=Eckpfosten 90° aussen"},
        {"Ovin static mullion", 55, 59, 0.2, L"470010", 1, 9, 0, L"470010", "System=55|ProfileType=Pfosten Statik innen|CleatType=0|Dummy=-1"},
        {"Ovin, no inner reinforcement", 55, 59, 0.1, L"470010", 1, 9, 0, L"470010", "DoubleHole=0|System=Ovin/Dorvik|CleatType=0|Dummy=-1"},
        {"Pivora vent", 12, 553, 0.0, L"470010", 1, 9, 0, L"470010", "DoubleHole=0|Dummy=-1|CleatType=0|ProfileType=Pivora"},
        {"Ovin bottom rail 604", 55, 1, 0.0, L"470010", 604, 9, 0, L"470010",
         "DoubleHole=0|System=Ovin/Dorvik|CleatType=0|ConnProfileType=SockelEinsatzKammerUnten"},
        {"Ovin bottom rail 85, wide", 55, 1, 0.0, L"SIDE149", 85, 9, 0, L"W100",
         "DoubleHole=0|System=Ovin/Dorvik|CleatType=0|ConnProfileType=SockelEinsatzKammerUnten_Breit"},
        {"Ovin bottom rail 85, narrow", 55, 1, 0.0, L"SIDE78", 85, 9, 0, L"W100",
         "DoubleHole=0|ConnProfileWidth=100|CleatType=0|ConnProfileType=SockelEinsatzKammerUnten_Schmal"},
    };
    for (const SCase& c : aCases) {
        // The bar is put together step by step because the rows also vary the bar's own article
        // and the use case of the joined bar. Joint and working both lie on side 6, and the
        // working refers to joint 0.
        NewBar(8, 1000.0, c.pszArticle, c.lSystem).Joint(6, 6, 400.0, c.lConnUseCase).Working(2, 207, 6, 0);
        Bar().Piece()->SetProfileType(c.lType);
        Bar().Piece()->SetInReinforce(c.dInReinforce);
        Conn().SetArticleNo(c.pszConnArticle);
        Conn().SetProfileType(c.lConnType);
        Conn().SetPositionCode(c.lConnPositionCode);
        // 24.0 is below the double-hole limits of the systems, so DoubleHole=1 cannot slip into a
        // row that tests something else.
        Conn().SetChamber(24.0);
        if (c.fnMore)
            c.fnMore(Bar());
        std::string strKey;
        long lJointID = 0;
        EXPECT_TRUE(Classify(strKey, lJointID)) << c.pszCase;
        // The whole key is compared, so a condition that turns up in a pair where the row expects
        // Dummy=-1 fails too.
        EXPECT_EQ(strKey, c.pszKey) << c.pszCase;
        EXPECT_EQ(lJointID, 6) << c.pszCase;
    }
}

// When the sash bar is the joined bar, its type goes into the second pair as ConnProfileType. The
// vent sash bars of systems 66 and 67 are named in the fourth pair instead, so the two cases need
// different rule rows.
TEST_F(TCleatTest, ConnectedSashBarsOfSystem202KeyInConditionTwo)
{
    // The joined type alone decides between the inside form (637) and the outside form (638); the
    // bar's own type stays as JointBar sets it.
    for (long lConnType : {637L, 638L}) {
        JointBar(202, 6, 207);
        Conn().SetProfileType(lConnType);
        std::string strKey;
        long lJointID = 0;
        EXPECT_TRUE(Classify(strKey, lJointID));
        EXPECT_EQ(strKey, lConnType == 637 ? "System=202|ConnProfileType=Fluegelsprosse innen 50|CleatType=0|Dummy=-1"
                                           : "System=202|ConnProfileType=Fluegelsprosse aussen 50|CleatType=0|Dummy=-1");
    }
    // A sash bar itself is not worked outside the BS systems.
    JointBar(12, 6, 207);
    // The same type 254 is keyed in system 90, and the marking accepts it even in system 12, so
    // this refusal belongs to the holes and to the system.
    Bar().Piece()->SetProfileType(254);
    std::string strKey;
    long lJointID = 0;
    EXPECT_FALSE(Classify(strKey, lJointID));
}

// Connectors are searched in their order for each parameter. C1 has neither parameter and is
// passed over, C2 supplies both, and C3 must not replace them although it has both as well.
TEST_F(TCleatTest, TheFirstConnectorWithTheParameterCounts)
{
    AddCleatData(L"C1", {{L"Width", L"20"}});
    AddCleatData(L"C2", {{L"OfProfile", L"480020"}, {L"HoleDistance", L"12.5"}});
    AddCleatData(L"C3", {{L"OfProfile", L"999999"}, {L"HoleDistance", L"99"}});
    // A chamber of 80.0 is above the 74.1 limit of system 12. That gives DoubleHole=1 in the key
    // and is also what makes the working write a HoleDistance.
    JointBar(12, 6, 207, 400.0, std::numbers::pi / 2.0, L"470010", 80.0);
    SetConnectors({L"C1", L"C2", L"C3"});
    std::string strKey;
    long lJointID = 0;
    EXPECT_TRUE(Classify(strKey, lJointID));
    EXPECT_EQ(strKey, "DoubleHole=1|ConnectorOfProfile=480020|CleatType=0|Dummy=-1");
    // Without the connector's value system 12 would give 0.0, having no distances of its own, so
    // 12.5 can come from C2 alone.
    EXPECT_EQ(Measure().GetDouble(L"HoleDistance"), 12.5);
}

// The distance comes from the cleat data if that holds a usable value, otherwise from a table by
// system and inner width of the joined bar, and in system 86 from a formula on the chamber.
TEST_F(TCleatTest, HoleDistances)
{
    struct SCase
    {
        const char* pszCase;
        long lSystem;
        const wchar_t* pszConnArticle;
        const wchar_t* pszCleatDistance; // nullptr: no cleat data
        double dExpected;
        // Zero keeps the profile type JointBar gave the joined bar; 85 makes it a bottom rail.
        long lConnType = 0;
    };
    // The comparison is exact, so the expected values carry the full digits of the computed
    // doubles: 9.700000000000003 is not the same double as 9.7. A width the row lacks gives 0.0,
    // which is still a written measure. The rail matters too: at width 100 system 47 gives about
    // 15.4 with type 85, while system 36 of the same row gives 25.0 without it. In system 30 a
    // cleat distance of 0.05 falls back to the table and 0.1 is taken; system 12 has no table
    // value to fall back on and keeps 0.05.
    const SCase aCases[] = {
        // Every inner width of every row of the table, and a width the row lacks.
        {"2, width 84", 2, L"IW84", nullptr, 9.700000000000003},
        {"52, width 100", 52, L"IW100", nullptr, 17.75},
        {"120, width 121", 120, L"IW121", nullptr, 25.0},
        {"169, width 129", 169, L"IW129", nullptr, 31.0},
        {"7, width 87 is not its", 7, L"IW87", nullptr, 0.0},
        {"8, width 87", 8, L"IW87", nullptr, 12.399999999999999},
        {"36, width 100", 36, L"IW100", nullptr, 25.0},
        {"47, width 100 of a bottom rail", 47, L"IW100", nullptr, 15.399999999999999, 85},
        {"81, width 117", 81, L"IW117", nullptr, 18.85},
        {"82, width 120", 82, L"IW120", nullptr, 25.0},
        {"88, width 125", 88, L"IW125", nullptr, 25.0},
        {"148, width 134", 148, L"IW134", nullptr, 40.0},
        {"154, width 150", 154, L"IW150", nullptr, 40.0},
        {"155, width 175", 155, L"IW175", nullptr, 40.0},
        {"166, width 200", 166, L"IW200", nullptr, 40.0},
        {"167, width 167", 167, L"IW167", nullptr, 28.799999999999997},
        {"168, width 84 is not its", 168, L"IW84", nullptr, 0.0},
        {"46, width 81", 46, L"IW81", nullptr, 18.35},
        {"30, width 100", 30, L"IW100", nullptr, 27.85},
        {"46, width 117", 46, L"IW117", nullptr, 26.85},
        {"30, width 125", 30, L"IW125", nullptr, 40.35},
        {"68, width 120", 68, L"IW120", nullptr, 30.9},
        {"194, width 128", 194, L"IW128", nullptr, 41.9},
        {"203, width 100 is not its", 203, L"IW100", nullptr, 0.0},
        {"79, width 76", 79, L"IW76", nullptr, 15.7},
        {"79, width 90", 79, L"IW90", nullptr, 15.7},
        {"79, width 98", 79, L"IW98", nullptr, 21.700000000000003},
        {"79, width 102", 79, L"IW102", nullptr, 16.700000000000003},
        {"79, width 106", 79, L"IW106", nullptr, 30.700000000000003},
        {"79, width 120", 79, L"IW120", nullptr, 30.700000000000003},
        {"79, width 128", 79, L"IW128", nullptr, 36.7},
        {"79, width 156", 79, L"IW156", nullptr, 40.650000000000006},
        {"79, width 170", 79, L"IW170", nullptr, 40.650000000000006},
        {"85, width 106", 85, L"IW106", nullptr, 20.9},
        {"85, width 120", 85, L"IW120", nullptr, 23.700000000000003},
        {"85, width 128", 85, L"IW128", nullptr, 26.799999999999997},
        {"85, width 156", 85, L"IW156", nullptr, 30.799999999999997},
        {"235, width 117", 235, L"IW117", nullptr, 26.85},
        {"235, width 100 is not its", 235, L"IW100", nullptr, 0.0},
        {"Ovin, width 100", 55, L"IW100", nullptr, 25.0},
        {"Ovin, width 108", 55, L"IW108", nullptr, 25.0},
        {"Ovin, width 125", 55, L"IW125", nullptr, 25.0},
        {"Ovin, width 117", 55, L"IW117", nullptr, 18.85},
        {"Ovin, width 150", 55, L"IW150", nullptr, 40.0},
        {"Ovin, width 200", 55, L"IW200", nullptr, 40.0},
        {"Ovin, width 84 is not its", 55, L"IW84", nullptr, 0.0},
        {"system 30, width 73", 30, L"W73", nullptr, 7.350000000000001},
        {"system 79, width 206", 79, L"W206", nullptr, 55.400000000000006},
        {"0.05 counts as missing", 30, L"W73", L"0.05", 7.350000000000001},
        {"outside the table the cleat's 0.05 stays", 12, L"W73", L"0.05", 0.05},
        {"outside the table without cleat data", 12, L"W73", nullptr, 0.0},
        {"system 86 by the chamber", 86, L"W73", nullptr, 80.0 * 0.5 - 15.0 - 7.0},
        {"the cleat's own distance", 30, L"W73", L"0.1", 0.1},
    };
    // The connector's name is HD followed by the distance as the row spells it, so a row with
    // L"0.05" finds this entry. A new distance in the table needs its own entry here.
    AddCleatData(L"HD0.05", {{L"HoleDistance", L"0.05"}});
    AddCleatData(L"HD0.1", {{L"HoleDistance", L"0.1"}});
    for (const SCase& c : aCases) {
        // The chamber of 80.0 lies above both 72.1 and 74.1, so the rows get a hole distance
        // whichever limit their system uses.
        JointBar(c.lSystem, 6, 207, 400.0, std::numbers::pi / 2.0, c.pszConnArticle, 80.0);
        if (c.lConnType)
            Conn().SetProfileType(c.lConnType);
        if (c.pszCleatDistance)
            SetConnectors({(CString(L"HD") + c.pszCleatDistance).GetString()});
        const CEavAttrList measures = Measure();
        // The default of -1.0 separates a measure that was never written from a written 0.0, which
        // several rows expect.
        EXPECT_EQ(measures.GetDouble(L"HoleDistance", -1.0), c.dExpected) << c.pszCase;
        EXPECT_EQ(measures.GetDouble(L"M1"), 400.0) << c.pszCase;
        // Among these rows the holes name ConnChamber at the bottom rail only. A plain joint must
        // leave it out.
        EXPECT_EQ(measures.Includes(L"ConnChamber"), c.lConnType == 85) << c.pszCase;
    }
    // Every system of a row takes the row's distances.
    struct SRow
    {
        std::vector<long> vctSystems;
        const wchar_t* pszConnArticle;
        double dExpected;
    };
    // One inner width per row is enough to show that a system belongs to it. System 7 takes 84 and
    // not 87, system 168 takes 87 and not 84, so a system moved between the first two rows would
    // yield 0.0.
    const SRow aRows[] = {
        {{2, 4, 6, 7, 52, 119, 120, 169, 170}, L"IW84", 9.700000000000003},
        {{8, 36, 47, 81, 82, 88, 148, 154, 155, 166, 167, 168, 171, 173, 199, 226, 227}, L"IW87", 12.399999999999999},
        {{30, 46}, L"IW81", 18.35},
        {{68, 194, 203}, L"IW120", 30.9},
    };
    for (const SRow& row : aRows) {
        for (long lSystem : row.vctSystems) {
            JointBar(lSystem, 6, 207, 400.0, std::numbers::pi / 2.0, row.pszConnArticle, 80.0);
            EXPECT_EQ(Measure().GetDouble(L"HoleDistance", -1.0), row.dExpected) << lSystem;
        }
    }
    // A narrow chamber has no hole distance.
    JointBar(30, 6, 207, 400.0, std::numbers::pi / 2.0, L"W73", 72.1);
    // 72.1 is exactly the limit of system 30 and therefore still narrow. The measure has to be
    // absent, not zero, which is why its presence is tested.
    EXPECT_FALSE(Measure().Includes(L"HoleDistance"));
}

TEST_F(TCleatTest, System86HoleDistanceByTheChamberTheTableNames)
{
    // A type-343 profile narrows "ConnChamber" and moves the position, but its hole distance is
    // still by the whole chamber; only a bottom rail's distance is by its narrowed chamber.
    struct SCase
    {
        const char* pszCase;
        const wchar_t* pszConnArticle;
        long lConnType;
        double dConnChamber;   // -1: none written
        // The hole distance, and the position M1 along the bar after any correction.
        double dHoleDistance, dM1;
    };
    // Plain: 80 * 0.5 - 15 - 7 = 18. Type 343 takes 5 off the chamber, giving 75, and moves the
    // joint by half of that to 397.5, yet its distance remains 18. RAIL4 takes off 4, giving 76
    // and position 398, and here the distance follows the narrowed chamber: 76 * 0.5 - 15 - 7 =
    // 16.
    const SCase aCases[] = {
        {"plain", L"470010", 1, -1.0, 80.0 * 0.5 - 15.0 - 7.0, 400.0},
        {"type 343", L"470010", 343, 75.0, 80.0 * 0.5 - 15.0 - 7.0, 397.5},
        {"bottom rail", L"RAIL4", 85, 76.0, 76.0 * 0.5 - 15.0 - 7.0, 398.0},
    };
    for (const SCase& c : aCases) {
        JointBar(86, 6, 207, 400.0, std::numbers::pi / 2.0, c.pszConnArticle, 80.0);
        Conn().SetProfileType(c.lConnType);
        const CEavAttrList measures = Measure();
        EXPECT_EQ(measures.GetDouble(L"HoleDistance", -1.0), c.dHoleDistance) << c.pszCase;
        EXPECT_EQ(measures.GetDouble(L"ConnChamber", -1.0), c.dConnChamber) << c.pszCase;
        EXPECT_EQ(measures.GetDouble(L"M1"), c.dM1) << c.pszCase;
    }
}

TEST_F(TCleatTest, BottomRailsMoveThePositionByTheConnectorDeviation)
{
    // 60.0 is below the 72.1 limit of system 30, so a plain joint would have no hole distance; a
    // bottom rail gets one whatever its chamber.
    JointBar(30, 6, 207, 400.0, std::numbers::pi / 2.0, L"470010", 60.0);
    Conn().SetProfileType(85);
    const CEavAttrList measures = Measure();
    // Article 470010 has no deviation, so neither the chamber nor the position changes although
    // the type is that of a bottom rail.
    EXPECT_EQ(measures.GetDouble(L"ConnChamber"), 60.0);
    EXPECT_EQ(measures.GetDouble(L"M1"), 400.0);
    EXPECT_TRUE(measures.Includes(L"HoleDistance"));

    // The joint moves by half the deviation: 5 / 2 = 2.5, hence 402.5.
    Conn().SetArticleNo(L"861402"); // held 5 mm off the middle
    EXPECT_EQ(Measure().GetDouble(L"M1"), 402.5);
    // The turned profile has its deviation on the other side, so the same 2.5 is subtracted.
    Conn().SetProfileRotation(PBZ::eRot5);
    EXPECT_EQ(Measure().GetDouble(L"M1"), 397.5);
}

TEST_F(TCleatTest, Systems30And46MirrorEveryRowOrOnlyMacro500OfAReinforcedBar)
{
    // Keys: unreinforced and reinforced bars of system 30.
    for (const wchar_t* pszPair2 : {L"System", L"ProfileVerstAussen"}) {
        // The comparison goes through CString to compare the text; comparing the two pointers
        // would compare addresses. The two passes create rule rows for both keys, macros 100 and
        // 500 under each.
        const wchar_t* pszValue = CString(pszPair2) == L"System" ? L"Ovin/Dorvik" : L"1";
        // Three pairs are given, and the fourth stays a dummy as in the key of this bar. The
        // formulas work in tenths of a millimetre: M1 of 400 gives 4000 and the chamber of 24
        // gives 240.
        AddJointRule(2201, 207, 6, {L"DoubleHole", L"0", pszPair2, pszValue, L"CleatType", L"0"}, 100, {L"M1*10", L"Chamber*10", L"42"});
        AddJointRule(2202, 207, 6, {L"DoubleHole", L"0", pszPair2, pszValue, L"CleatType", L"0"}, 500, {L"M1*10", L"Chamber*10", L"7"});
    }
    JointBar(30, 6, 207);
    {
        CTarmexTCleatHole hole(Bar().Piece());
        // Go runs the whole path, from the key over the matching rule rows to the finished macros
        // and their mirrored copies.
        const CTVector<CTarmexMacro> vctMacros = hole.Go(LastWorking());
        // The copies carry all twelve formulas of their row (the empty ones as 0); the job writes only
        // the measures the macro takes.
        ASSERT_EQ(vctMacros.size(), 4u);
        // The originals come first in the order of their rows, and the copies follow in the same
        // order. A copy keeps the macro number and the measures but has AUL as its reference point
        // instead of AOL.
        EXPECT_EQ(MeasuresOf(vctMacros[0]), "100:4000,240,42 AOL");
        EXPECT_EQ(MeasuresOf(vctMacros[1]), "500:4000,240,7 AOL");
        EXPECT_EQ(MeasuresOf(vctMacros[2]), "100:4000,240,42,0,0,0,0,0,0,0,0,0 AUL");
        EXPECT_EQ(MeasuresOf(vctMacros[3]), "500:4000,240,7,0,0,0,0,0,0,0,0,0 AUL");
    }
    JointBar(30, 6, 207);
    // 3.0 is above 0.1, so the key changes to ProfileVerstAussen=1 and the rows from the second
    // pass of the loop apply.
    Bar().Piece()->SetOutReinforce(3.0);
    CTarmexTCleatHole hole(Bar().Piece());
    const CTVector<CTarmexMacro> vctMacros = hole.Go(LastWorking());
    // Two originals and one copy: with the outer reinforcement macro 100 is no longer mirrored.
    // The assertion also keeps the next line from reading past the end.
    ASSERT_EQ(vctMacros.size(), 3u);
    // The second measure is 270 instead of 240, which is the 24 of the chamber plus the 3.0 of
    // reinforcement, times ten.
    EXPECT_EQ(MeasuresOf(vctMacros[2]), "500:4000,270,7,0,0,0,0,0,0,0,0,0 AUL");
}

// A row whose measure is refused loses its macro and its mirrored copy: the job summary counts both as one
// fault of that row, while the first row and its copy stand.
TEST_F(TCleatTest, ARefusedRowLosesItsMirroredCopyAsOneFault)
{
    AddJointRule(2251, 207, 6, {L"DoubleHole", L"0", L"System", L"Ovin/Dorvik", L"CleatType", L"0"}, 100, {L"M1*10", L"5", L"5"});
    // The third measure evaluates to -5, which is out of range and costs this row its macro. The
    // summary reports it in millimetres, as -0.5.
    AddJointRule(2252, 207, 6, {L"DoubleHole", L"0", L"System", L"Ovin/Dorvik", L"CleatType", L"0"}, 500, {L"M1*10", L"5", L"-5"});
    JointBar(30, 6, 207);
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    // The summary is one shared object, so counts left by an earlier test have to be cleared
    // before this working is recorded.
    summary.Reinitialize();
    // The working is announced before Go and closed with its macros afterwards, so that faults
    // found in between are booked on it.
    summary.WorkingStarted(*LastWorking());
    CTarmexTCleatHole hole(Bar().Piece());
    const CTVector<CTarmexMacro> vctMacros = hole.Go(LastWorking());
    summary.WorkingDone(*LastWorking(), vctMacros);
    ASSERT_EQ(vctMacros.size(), 2u);
    EXPECT_EQ(MeasuresOf(vctMacros[0]), "100:4000,5,5 AOL");
    EXPECT_EQ(MeasuresOf(vctMacros[1]), "100:4000,5,5,0,0,0,0,0,0,0,0,0 AUL");
    // Both the macro and the copy it would have had count as lost, although the summary lists the
    // fault in a single line.
    EXPECT_EQ(summary.GetMacrosLostToRuleRows(), 2);
    const std::vector<CString> vctLines = summary.GetLines();
    ASSERT_EQ(vctLines.size(), 2u);
    // Find returns -1 when the text is missing. The searched part names the measure, the rule row,
    // the macro and the number of macros lost, so the original and its copy have to be merged into
    // one message.
    EXPECT_NE(vctLines[1].Find(L": measure 3 of rule row 2252 (macro 500) is out of range: -0.5 mm (2 macros)"), -1)
        << vctLines[1].ToUtf8();
    // Leaves no counts behind for tests that run later in the same process.
    summary.Reinitialize();
}

// Checks the turn of the reference point by itself, without rules or macros, for the side of the
// joint, the profile type and the profile's rotation.
TEST_F(TCleatTest, ReferencePointTurns)
{
    struct SCase
    {
        long lSide, lProfileType;
        PBZ::EPrRotation eRotation;
        const char* pszMarks;
    };
    // Side 4 gives RL, even for type 549 with rotation 7. On side 6, types 549, 553 and 555 turn
    // by OU while 554 does not, and rotations 2 and 7 turn a type 1 profile while 5 does not. Type
    // 553 with rotation 2 ends with no mark, as the two turns cancel each other.
    for (const SCase& c : {SCase{6, 1, PBZ::eRot0, ""}, SCase{4, 1, PBZ::eRot0, "RL"}, SCase{6, 553, PBZ::eRot0, "OU"},
                           SCase{6, 553, PBZ::eRot2, ""}, SCase{6, 1, PBZ::eRot7, "OU"},
                           SCase{6, 549, PBZ::eRot0, "OU"}, SCase{6, 555, PBZ::eRot0, "OU"}, SCase{6, 554, PBZ::eRot0, ""},
                           SCase{6, 1, PBZ::eRot2, "OU"}, SCase{6, 1, PBZ::eRot5, ""}, SCase{4, 549, PBZ::eRot7, "RL"}}) {
        // Joint and working must name the same side, since the working refers to joint 0 on that
        // side.
        NewBar(8).Joint(c.lSide, 6, 400.0, 9).Working(2, 207, c.lSide, 0);
        Bar().Piece()->SetProfileType(c.lProfileType);
        Bar().Piece()->SetProfileRotation(c.eRotation);
        CProbe<CTarmexTCleatHole> hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        hole.SetRefPointChangeParameter();
        EXPECT_EQ(hole.Marks(), c.pszMarks) << c.lSide << "/" << c.lProfileType;
        // The marking is measured against the very marks of the holes, so a change to the turn in
        // one working alone fails here.
        CProbe<CTarmexTCleatMarking> marking(Bar().Piece());
        marking.SetWorking(LastWorking());
        marking.SetRefPointChangeParameter();
        EXPECT_EQ(marking.Marks(), c.pszMarks) << c.lSide << "/" << c.lProfileType;
    }
}

// Working 243 keys by the two articles and the side of the welt, and it is looked up under the
// joint's own type. Working 206 keys by system and cleat type instead.
TEST_F(TCleatTest, MarkingByArticlesKeepsTheJointType)
{
    struct SCase
    {
        double dLeftWelt, dRightWelt;
        const char* pszKey;
    };
    // A welt counts above 0.1. With 0.2 on both sides the left one is reported, so the right side
    // matters only when the left has no welt.
    for (const SCase& c : {SCase{0.1, 0.1, "Dummy=-1|Profile=470010|ConnProfile=CONN|ConnProfileWeltSide=-1"},
                           SCase{0.2, 0.2, "Dummy=-1|Profile=470010|ConnProfile=CONN|ConnProfileWeltSide=left"},
                           SCase{0.1, 0.2, "Dummy=-1|Profile=470010|ConnProfile=CONN|ConnProfileWeltSide=right"}}) {
        JointBar(12, 5, 243, 400.0, std::numbers::pi / 2.0, L"CONN");
        Conn().SetProfileType(1);
        Conn().SetFalz(PBZ::eSideLeft, CPbzFalz(1, c.dLeftWelt, c.dLeftWelt, 0));
        Conn().SetFalz(PBZ::eSideRight, CPbzFalz(1, c.dRightWelt, c.dRightWelt, 0));
        std::string strKey;
        long lJointID = 0;
        EXPECT_TRUE(Classify<CTarmexTCleatMarking>(strKey, lJointID));
        EXPECT_EQ(strKey, c.pszKey);
        // The joint type stays 5 here, so rule rows for working 243 have to exist under the real
        // type.
        EXPECT_EQ(lJointID, 5);
    }
    // The same joint type 5 with working 206 is looked up as type 6, so those rule rows are shared
    // between the types.
    JointBar(30, 5, 206);
    std::string strKey;
    long lJointID = 0;
    EXPECT_TRUE(Classify<CTarmexTCleatMarking>(strKey, lJointID));
    EXPECT_EQ(strKey, "System=30|Dummy=-1|CleatType=1|Dummy=-1");
    EXPECT_EQ(lJointID, 6);
}

TEST_F(TCleatTest, MarkingAtAnAngleAsksForTheCleatWidth)
{
    AddCleatData(L"CW", {{L"CleatWidth", L"18.5"}});
    // Right within 0.0001 rad: the straight cleat, no angle, no question.
    JointBar(12, 6, 206, 400.0, std::numbers::pi / 2.0 + 0.00005);
    std::string strKey;
    long lJointID = 0;
    // The deviation of 0.00005 rad is within the tolerance, so the joint is keyed with CleatType=1
    // like an exact right angle.
    EXPECT_TRUE(Classify<CTarmexTCleatMarking>(strKey, lJointID));
    EXPECT_EQ(strKey, "Dummy=-1|Dummy=-1|CleatType=1|Dummy=-1");
    CEavAttrList measures = Measure<CTarmexTCleatMarking>();
    EXPECT_FALSE(measures.Includes(L"Angle"));
    // The marking writes ConnChamber at a plain joint too, which the holes do not. 24.0 is the
    // chamber JointBar gives the joined bar by default.
    EXPECT_EQ(measures.GetDouble(L"ConnChamber"), 24.0);
    EXPECT_TRUE(m_ui->GetQuestions().empty());

    // Off by 0.0002 rad: the angle, and the question; yes goes on without a cleat width.
    JointBar(12, 6, 206, 400.0, std::numbers::pi / 2.0 + 0.0002);
    EXPECT_TRUE(Classify<CTarmexTCleatMarking>(strKey, lJointID));
    EXPECT_EQ(strKey, "Dummy=-1|Dummy=-1|CleatType=0|Dummy=-1");
    // The answer has to be waiting before the measures are taken, because the question comes up
    // during that call.
    m_ui->QueueAnswer(IDYES);
    measures = Measure<CTarmexTCleatMarking>();
    // The measure is in degrees: 0.0002 * 180 / pi is about 0.01146, added to 90.
    EXPECT_NEAR(measures.GetDouble(L"Angle"), 90.0114591559, 1e-6);
    EXPECT_FALSE(measures.Includes(L"CleatWidth"));
    ASSERT_EQ(m_ui->GetQuestions().size(), 1u);
    EXPECT_FALSE(m_creator.IsCancel());

    // A type-3 connector with the width gives it, unasked.
    Bar().GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(3));
    // Replaces the connectors on the joint that is still at an angle, so the width is needed again
    // and this time found.
    SetConnectors({L"CW"});
    EXPECT_EQ(Measure<CTarmexTCleatMarking>().GetDouble(L"CleatWidth"), 18.5);
    // The count is still the 1 from the earlier question, which proves that nothing was asked this
    // time.
    EXPECT_EQ(m_ui->GetQuestions().size(), 1u);

    // No stops the job, with the job's cancel flag set.
    SetConnectors({L"NOWIDTH"});
    // NOWIDTH has no cleat data, so the question returns although the connector type is still 3.
    m_ui->QueueAnswer(IDNO);
    // The refusal leaves by exception, so no measures come back. This step stands last because the
    // cancel flag is set from here on.
    EXPECT_THROW(Measure<CTarmexTCleatMarking>(), CPbzCancelException);
    EXPECT_TRUE(m_creator.IsCancel());
}

// Types 235, 236 and 254 are refused in the BS systems 90 and 101 and in the Ovin system 55 where
// the rows try them. The holes do key such bars in system 90, so holes and marking differ here.
TEST_F(TCleatTest, MarkingRefusesVentAndSashBarTypesOfBsAndOvinSystems)
{
    struct SCase
    {
        long lSystem, lProfileType;
        bool bWorked;
    };
    // The rows pair each refusal with neighbours that pass: the same types in systems 12, 30 and
    // 202, and other types such as 1, 63, 59 and 719 in the refusing systems.
    for (const SCase& c : {SCase{90, 236, false}, SCase{55, 254, false}, SCase{12, 254, true}, SCase{30, 235, true},
                           SCase{90, 1, true}, SCase{101, 235, false}, SCase{101, 254, false}, SCase{90, 254, false},
                           SCase{55, 235, false}, SCase{55, 236, false}, SCase{202, 254, true}, SCase{90, 63, true},
                           SCase{101, 719, true}, SCase{55, 59, true}}) {
        JointBar(c.lSystem, 6, 206);
        Bar().Piece()->SetProfileType(c.lProfileType);
        std::string strKey;
        long lJointID = 0;
        EXPECT_EQ(Classify<CTarmexTCleatMarking>(strKey, lJointID), c.bWorked) << c.lSystem << "/" << c.lProfileType;
    }
}

TEST_F(TCleatTest, PositionCorrectionAtBottomRailsAndType343)
{
    // Both workings move the joint to the connector's middle alike; the holes name "ConnChamber" only
    // where they move it, the marking always.
    struct SCase
    {
        const char* pszCase;
        const wchar_t* pszConnArticle;
        long lConnType;
        PBZ::EPrRotation eRotation;
        // What the holes write. The next field holds what the marking writes, which differs in the
        // plain row alone.
        double dHoleConnChamber; // -1: none
        double dConnChamber, dM1;
    };
    // A rail's chamber is narrowed by 4 here, 80 to 76, whatever its shift. The shift is half the
    // deviation: 4 gives 398, and 5 mm off gives 402.5; rotation 5 reverses the sign. An article
    // held in the middle still moves by 0.00005. Type 343 narrows by 5 and shifts by 2.5, but
    // rotation 5 leaves its direction alone and rotation 2 reverses it.
    const SCase aCases[] = {
        {"plain", L"470010", 1, PBZ::eRot0, -1.0, 80.0, 400.0},
        {"rail, deviation 4", L"RAIL4", 85, PBZ::eRot0, 76.0, 76.0, 398.0},
        {"rail turned 5", L"RAIL4", 85, PBZ::eRot5, 76.0, 76.0, 402.0},
        {"813271 held in the middle", L"813271", 85, PBZ::eRot0, 76.0, 76.0, 400.0 - 0.00005},
        {"895312 held in the middle, turned 5", L"895312", 85, PBZ::eRot5, 76.0, 76.0, 400.0 + 0.00005},
        {"861415 held 5 mm off", L"861415", 85, PBZ::eRot0, 76.0, 76.0, 402.5},
        {"813208 held 5 mm off, turned 5", L"813208", 85, PBZ::eRot5, 76.0, 76.0, 397.5},
        {"895327 held 5 mm off", L"895327", 85, PBZ::eRot0, 76.0, 76.0, 402.5},
        {"type 343", L"470010", 343, PBZ::eRot0, 75.0, 75.0, 397.5},
        {"type 343 turned 5", L"470010", 343, PBZ::eRot5, 75.0, 75.0, 397.5},
        {"type 343 turned 2", L"470010", 343, PBZ::eRot2, 75.0, 75.0, 402.5},
    };
    for (const SCase& c : aCases) {
        JointBar(12, 6, 207, 400.0, std::numbers::pi / 2.0, c.pszConnArticle, 80.0);
        Conn().SetProfileType(c.lConnType);
        Conn().SetProfileRotation(c.eRotation);
        const CEavAttrList hole = Measure();
        EXPECT_EQ(hole.GetDouble(L"ConnChamber", -1.0), c.dHoleConnChamber) << c.pszCase;
        // The position is a sum with small fractions such as 400 - 0.00005, so the comparison
        // allows for the last digits of rounding.
        EXPECT_DOUBLE_EQ(hole.GetDouble(L"M1"), c.dM1) << c.pszCase;
        // The marking is measured on the same bar and the same working 207, so a difference
        // between the two lists comes from the working class and not from the bar.
        const CEavAttrList marking = Measure<CTarmexTCleatMarking>();
        EXPECT_EQ(marking.GetDouble(L"ConnChamber", -1.0), c.dConnChamber) << c.pszCase;
        EXPECT_DOUBLE_EQ(marking.GetDouble(L"M1"), c.dM1) << c.pszCase;
    }
}

TEST_F(TCleatTest, MirroredCopiesOnlyInSystems235_30And46)
{
    // The two rules cover the two keys these bars can have, with and without the Ovin/Dorvik pair.
    // A case therefore meets one rule and yields one macro, or two where it is mirrored.
    AddJointRule(2301, 207, 6, {L"DoubleHole", L"0", L"Dummy", L"-1", L"CleatType", L"0"}, 100, {L"M1*10", L"5", L"5"});
    AddJointRule(2302, 207, 6, {L"DoubleHole", L"0", L"System", L"Ovin/Dorvik", L"CleatType", L"0"}, 100, {L"M1*10", L"5", L"5"});
    struct SCase
    {
        long lSystem, lDoorSystem;
        size_t nMacros;
    };
    // A door system mapped to 30 keys as 30 but mirrors by the bar's own system.
    for (const SCase& c : {SCase{235, 0, 2}, SCase{30, 0, 2}, SCase{46, 0, 2}, SCase{12, 0, 1}, SCase{12, 1030, 1}}) {
        JointBar(c.lSystem, 6, 207);
        if (c.lDoorSystem) {
            Bar().Field(1, 0);
            Bar().GetField(1)->SetDoorSystem(c.lDoorSystem, 0);
        }
        CTarmexTCleatHole hole(Bar().Piece());
        const CTVector<CTarmexMacro> vctMacros = hole.Go(LastWorking());
        // The assertion ends the test on a wrong count, before the reference points are read by
        // index.
        ASSERT_EQ(vctMacros.size(), c.nMacros) << c.lSystem << "/" << c.lDoorSystem;
        // The copy stands behind its original, so index 1 has to show the lower reference point
        // AUL.
        if (c.nMacros == 2) {
            EXPECT_EQ(vctMacros[0].GetReferencePoint(), L"AOL") << c.lSystem;
            EXPECT_EQ(vctMacros[1].GetReferencePoint(), L"AUL") << c.lSystem;
        }
    }
}

TEST_F(TCleatTest, MarkingKeysBySystemAndProfile)
{
    struct SCase
    {
        const char* pszCase;
        long lSystem, lType;
        // Holds its own text because the keys of the system loop are put together at run time; a
        // pointer to such a temporary would dangle.
        std::string strKey;
        std::function<void(CTestBarBuilder&)> fnMore = nullptr;
    };
    const auto InReinforce = [](double d) { return [=](CTestBarBuilder& b) { b.Piece()->SetInReinforce(d); }; };
    const auto OutReinforce = [](double d) { return [=](CTestBarBuilder& b) { b.Piece()->SetOutReinforce(d); }; };
    const auto ConnSashBar = [](CTestBarBuilder& b) { b.GetJoined(0)->SetProfileType(254); };
    // The outward L side needs both the article with that side and a welt on side 6, where the
    // joint lies, so one helper sets the two together and the rows can spoil either.
    const auto Welt = [](const wchar_t* pszArticle, double dWelt) {
        return [=](CTestBarBuilder& b) {
            b.Piece()->SetArticleNo(pszArticle);
            b.Rebate(6, 1, dWelt);
        };
    };
    // A right angle gives CleatType=1, and a connector type of 2 is left as it is. Several types
    // outrank the sash bar at the joint: Pivora 549 and transom frame 1150 keep their own
    // ProfileType in the fourth pair. An outer reinforcement above 0.1 keys in system 31 without
    // the system, in system 46 with it, and in system 12 not at all. Welts and inner
    // reinforcements also count above 0.1, so 0.1 falls back to the plain key.
    std::vector<SCase> vctCases = {
        {"202, vent sash bar inside", 202, 637, "System=202|ProfileType=Fluegelsprosse innen 50|CleatType=1|Dummy=-1"},
        {"29, vent sash bar outside", 29, 638, "System=29|ProfileType=Fluegelsprosse aussen 50|CleatType=1|Dummy=-1"},
        {"202, vent QV105V", 202, 631, "System=202|ProfileType=Fluegelprofil QV105V|CleatType=1|Dummy=-1"},
        {"29, vent 22", 29, 636, "System=29|ProfileType=Fluegelprofil 22|CleatType=1|Dummy=-1"},
        {"202, another type: no system", 202, 1, "Dummy=-1|Dummy=-1|CleatType=1|Dummy=-1"},
        {"corner post 63", 12, 63, "Dummy=-1|Dummy=-1|CleatType=1|ProfileType=Eckpfosten 90° aussen"},
        {"corner post 64", 12, 64, "Dummy=-1|Dummy=-1|CleatType=1|ProfileType=Eckpfosten 90° aussen"},
        {"door vent QV50N", 12, 719, "Dummy=-1|Dummy=-1|CleatType=1|ProfileType=Tuerfluegel QV50N S"},
        {"Ovin static mullion 60", 55, 60, "System=55|ProfileType=Pfosten Statik innen|CleatType=1|Dummy=-1", InReinforce(0.2)},
        {"Ovin WF mullion is no static one", 58, 59, "System=58|Dummy=-1|CleatType=1|Dummy=-1", InReinforce(0.2)},
        {"Ovin at 0.1 inner reinforcement", 55, 60, "Dummy=-1|Dummy=-1|CleatType=1|Dummy=-1", InReinforce(0.1)},
        {"BS frame", 90, 1, "Dummy=-1|Dummy=-1|CleatType=1|Dummy=-1"},
        {"at a sash bar", 12, 1, "Dummy=-1|Dummy=-1|CleatType=1|ConnProfileType=Fluegelsprosse", ConnSashBar},
        {"Pivora 549 at a sash bar", 12, 549, "Dummy=-1|Dummy=-1|CleatType=1|ProfileType=Pivora", ConnSashBar},
        {"Pivora 553", 12, 553, "Dummy=-1|Dummy=-1|CleatType=1|ProfileType=Pivora"},
        {"Pivora 554", 12, 554, "Dummy=-1|Dummy=-1|CleatType=1|ProfileType=Pivora"},
        {"Pivora 555", 12, 555, "Dummy=-1|Dummy=-1|CleatType=1|ProfileType=Pivora"},
        {"Pivora 939", 12, 939, "Dummy=-1|Dummy=-1|CleatType=1|ProfileType=Pivora"},
        {"transom frame 1150 at a sash bar", 12, 1150, "Dummy=-1|Dummy=-1|CleatType=1|ProfileType=Riegel-Rahmen", ConnSashBar},
        {"31, outward L side with a welt", 31, 1, "System=31|ProfileSide=L-Seite aussen oeffnend GB|CleatType=1|Dummy=-1",
         Welt(L"SIDE1318", 0.2)},
        {"31, welt of 0.1", 31, 1, "Dummy=-1|Dummy=-1|CleatType=1|Dummy=-1", Welt(L"SIDE1318", 0.1)},
        {"31, without the side", 31, 1, "Dummy=-1|Dummy=-1|CleatType=1|Dummy=-1", Welt(L"470010", 0.2)},
        {"31 reinforced outside", 31, 1, "Dummy=-1|ProfileVerstAussen=1|CleatType=1|Dummy=-1", OutReinforce(0.2)},
        {"46 reinforced outside", 46, 1, "System=46|ProfileVerstAussen=1|CleatType=1|Dummy=-1", OutReinforce(0.2)},
        {"30 at 0.1", 30, 1, "System=30|Dummy=-1|CleatType=1|Dummy=-1", OutReinforce(0.1)},
        {"12 reinforced outside", 12, 1, "Dummy=-1|Dummy=-1|CleatType=1|Dummy=-1", OutReinforce(0.2)},
        {"connector type 2 stays", 12, 1, "Dummy=-1|Dummy=-1|CleatType=2|Dummy=-1",
         [](CTestBarBuilder& b) { b.GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(2)); }},
        {"a door system mapped to 30", 12, 1, "System=30|Dummy=-1|CleatType=1|Dummy=-1",
         [](CTestBarBuilder& b) {
             b.Field(1, 0);
             b.GetField(1)->SetDoorSystem(1030, 0);
         }},
    };
    // These systems put their own number into the first pair even for a sash bar of type 254, with
    // no profile condition beside it.
    for (long lSystem : {30L, 46L, 66L, 67L, 68L, 75L, 194L, 203L, 228L, 235L, 238L}) {
        vctCases.push_back({"the systems keyed by themselves", lSystem, 254,
                            "System=" + std::to_string(lSystem) + "|Dummy=-1|CleatType=1|Dummy=-1"});
    }
    for (const SCase& c : vctCases) {
        JointBar(c.lSystem, 6, 206);
        // Set before the row's own alteration, which may still change the bar further.
        Bar().Piece()->SetProfileType(c.lType);
        if (c.fnMore)
            c.fnMore(Bar());
        // The system is added to the message because the rows made by the loop share one case
        // name.
        EXPECT_EQ(KeyOfWorking<CTarmexTCleatMarking>(), c.strKey) << c.pszCase << " " << c.lSystem;
    }
}

TEST_F(TCleatTest, MarkingMeasures)
{
    struct SCase
    {
        const char* pszCase;
        long lSystem;
        double dInReinforce, dOutReinforce, dWelt;
        double dInsideReinforce, dReinforceOutside; // -1: none
    };
    // The inner reinforcement is written for the Ovin system 55 and above 0.1; system 12 leaves it
    // out even at 0.2. The outer one has the same limit but is written in system 12 as well.
    const SCase aCases[] = {
        {"plain", 12, 0.0, 0.0, 0.0, -1.0, -1.0},
        {"Ovin, inner reinforcement", 55, 0.2, 0.0, 11.0, 0.2, -1.0},
        {"Ovin at 0.1", 55, 0.1, 0.0, 11.0, -1.0, -1.0},
        {"plain, inner reinforcement", 12, 0.2, 0.0, 11.0, -1.0, -1.0},
        {"outer reinforcement", 12, 0.0, 0.2, 11.0, -1.0, 0.2},
        {"outer at 0.1", 12, 0.0, 0.1, 11.0, -1.0, -1.0},
    };
    for (const SCase& c : aCases) {
        JointBar(c.lSystem, 6, 206, 400.0);
        // 31.0 differs from the 24.0 of the joined bar, so a working that read the wrong chamber
        // would be noticed.
        Bar().Piece()->SetChamber(31.0);
        Bar().Piece()->SetInReinforce(c.dInReinforce);
        Bar().Piece()->SetOutReinforce(c.dOutReinforce);
        // The welt must come from side 6, where the joint lies. The 99.0 on side 4 is there to
        // show up if the wrong side is read.
        Bar().Rebate(6, 1, c.dWelt).Rebate(4, 1, 99.0);
        const CEavAttrList measures = Measure<CTarmexTCleatMarking>();
        EXPECT_EQ(measures.GetDouble(L"Chamber"), 31.0) << c.pszCase;
        // The plain row expects a written welt of 0.0, not a missing one; a missing measure would
        // return -1.
        EXPECT_EQ(measures.GetDouble(L"Welt", -1.0), c.dWelt) << c.pszCase;
        EXPECT_EQ(measures.GetDouble(L"InsideReinforce", -1.0), c.dInsideReinforce) << c.pszCase;
        EXPECT_EQ(measures.GetDouble(L"ReinforceOutside", -1.0), c.dReinforceOutside) << c.pszCase;
        // At a right angle the marking writes no angle, whereas the holes write 90.
        EXPECT_FALSE(measures.Includes(L"Angle")) << c.pszCase;
    }
}

TEST_F(TCleatTest, HoleMeasures)
{
    constexpr double dNone = -1.0;
    struct SCase
    {
        const char* pszCase;
        long lSystem;
        double dDegrees, dInReinforce, dOutReinforce;
        const wchar_t* pszConnArticle;
        long lConnType;
        double dConnChamber;
        long lDoorSystem;
        double dHoleDistance, dAngle, dInsideReinforce, dReinforceOutside;
    };
    // The rail of type 85 gets the table distance 27.85 even with a chamber of 24. Door system
    // 1030 brings both the limit of 72.1 and the table of system 30 to a bar of system 12, so
    // 72.11 is wide and gives about 7.35; for the DoubleHole key the same bar keeps 74.1. At 74.11
    // system 12 is wide but has no table value, so the measure is written as 0.0.
    const SCase aCases[] = {
        {"narrow plain joint", 12, 90.0, 0.0, 0.0, L"470010", 1, 24.0, 0, dNone, 90.0, dNone, dNone},
        {"at an angle", 12, 100.0, 0.0, 0.0, L"470010", 1, 24.0, 0, dNone, 100.0, dNone, dNone},
        {"Ovin, inner reinforcement", 55, 90.0, 0.2, 0.0, L"470010", 1, 24.0, 0, dNone, 90.0, 0.2, dNone},
        {"Ovin at 0.1", 55, 90.0, 0.1, 0.0, L"470010", 1, 24.0, 0, dNone, 90.0, dNone, dNone},
        {"plain, inner reinforcement", 12, 90.0, 0.2, 0.0, L"470010", 1, 24.0, 0, dNone, 90.0, dNone, dNone},
        {"outer reinforcement", 12, 90.0, 0.0, 0.2, L"470010", 1, 24.0, 0, dNone, 90.0, dNone, 0.2},
        {"outer at 0.1", 12, 90.0, 0.0, 0.1, L"470010", 1, 24.0, 0, dNone, 90.0, dNone, dNone},
        {"a narrow bottom rail has its hole distance", 30, 90.0, 0.0, 0.0, L"IW100", 85, 24.0, 0, 27.85, 90.0, dNone, dNone},
        {"a door system mapped to 30 takes 30's limit and table", 12, 90.0, 0.0, 0.0, L"W73", 1, 72.11, 1030, 7.350000000000001, 90.0,
         dNone, dNone},
        {"without the door system the limit is 74.1", 12, 90.0, 0.0, 0.0, L"W73", 1, 72.11, 0, dNone, 90.0, dNone, dNone},
        {"74.1 is no wide chamber", 12, 90.0, 0.0, 0.0, L"W73", 1, 74.1, 0, dNone, 90.0, dNone, dNone},
        {"74.11 is", 12, 90.0, 0.0, 0.0, L"W73", 1, 74.11, 0, 0.0, 90.0, dNone, dNone},
    };
    for (const SCase& c : aCases) {
        // The row states degrees for reading; JointBar takes radians.
        JointBar(c.lSystem, 6, 207, 400.0, c.dDegrees * std::numbers::pi / 180.0, c.pszConnArticle, c.dConnChamber);
        Conn().SetProfileType(c.lConnType);
        Bar().Piece()->SetChamber(31.0);
        Bar().Piece()->SetInReinforce(c.dInReinforce);
        Bar().Piece()->SetOutReinforce(c.dOutReinforce);
        if (c.lDoorSystem) {
            Bar().Field(1, 0);
            Bar().GetField(1)->SetDoorSystem(c.lDoorSystem, 0);
        }
        const CEavAttrList measures = Measure();
        EXPECT_EQ(measures.GetDouble(L"HoleDistance", dNone), c.dHoleDistance) << c.pszCase;
        EXPECT_EQ(measures.GetDouble(L"M1"), 400.0) << c.pszCase;
        // The angle goes from degrees to radians and back, so it is compared with a small
        // tolerance while the other measures must match exactly.
        EXPECT_NEAR(measures.GetDouble(L"Angle"), c.dAngle, 1e-9) << c.pszCase;
        // The chamber stays 31 even in the row with an outer reinforcement of 0.2; for system 12
        // the reinforcement appears as a separate measure.
        EXPECT_EQ(measures.GetDouble(L"Chamber"), 31.0) << c.pszCase;
        EXPECT_EQ(measures.GetDouble(L"InsideReinforce", dNone), c.dInsideReinforce) << c.pszCase;
        EXPECT_EQ(measures.GetDouble(L"ReinforceOutside", dNone), c.dReinforceOutside) << c.pszCase;
    }
}
