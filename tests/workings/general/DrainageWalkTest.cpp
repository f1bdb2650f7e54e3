// The drainage driver's walk along side 4: which stretches become fields, where they start and end, and
// which field and drainage parameters they get.

#include "GeneralWorkingsFixture.h"

#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "support/TestHostData.h"
#include "workings/general/TarmexDrainage.h"

#include <functional>

namespace {

// Records the fields the walk hands to SetWorking instead of laying them out.
class CRecordingDrainage : public CTarmexDrainage
{
public:
    using CTarmexDrainage::CTarmexDrainage;
    // One recorded stretch, in mm along the bar. The field is compared by address, so an expected
    // value must come from the same bar builder that was walked.
    struct SField
    {
        double dStart;
        double dEnd;
        const CPbzField* pField;
        // Compares the doubles exactly. That holds for the tables here because their offsets and
        // positions are whole numbers, such as 615 - 35 = 580.
        bool operator==(const SField&) const = default;
    };
    // Grows with each SetWorking call in walk order and is not cleared, so one recorder serves one
    // Go call.
    std::vector<SField> m_vctFields;
    long GetMinLength() const { return m_lMinLength; }

protected:
    // Replaces the layout step, so the walk's decisions can be tested without the macros of a
    // field. The result vector stays untouched, and the drainage type is not recorded.
    void SetWorking(double dStart, double dEnd, CPbzField* pField, long /*lDrainageType*/,
                    CTVector<CTarmexMacro>& /*vctResult*/) override
    {
        m_vctFields.push_back({dStart, dEnd, pField});
    }
};

// Gives each test the one working and the Walk helper, which prepares a bar, runs the drainage on
// it and returns the stretches found. Tests differ in the joints, fields, use case and system of
// the bar they pass in.
class DrainageWalkTest : public GeneralWorkingsTest
{
protected:
    DrainageWalkTest() : m_working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft) {}

    // Chamber 24 on the bar and every joined profile, so a right-angled joint is 12 + allowance wide.
    std::vector<CRecordingDrainage::SField> Walk(CTestBarBuilder& bar, long* pMinLength = nullptr)
    {
        // The bar is joined and given its chamber and fabrication data before Go runs, since the
        // walk takes its offsets and parameters from them.
        Join(bar);
        bar.Piece()->SetChamber(24.0);
        bar.Piece()->SetFabricationDataNo(1);
        // The builder is asked for joined profiles by rising index until it throws out_of_range,
        // which is the normal end of this loop. This way a test may add as many joints as it likes
        // without passing a count.
        for (long i = 0;; ++i) {
            try {
                bar.GetJoined(i)->SetChamber(24.0);
            } catch (const std::out_of_range&) {
                break;
            }
        }
        // A new recorder per call keeps the fields of one table row out of the next.
        CRecordingDrainage drainage(bar.Piece());
        drainage.Go(&m_working);
        // Read after Go, because the minimum length is a parameter the drainage picks up while it
        // runs.
        if (pMinLength)
            *pMinLength = drainage.GetMinLength();
        // The returned records point into the bar's fields, so the bar must still exist when they
        // are compared.
        return drainage.m_vctFields;
    }

    // Shared by all Walk calls of one test, so working info set for one bar still applies to the
    // next until it is set again.
    CPbzWorking m_working;
};

using F = CRecordingDrainage::SField;

} // namespace

TEST_F(DrainageWalkTest, FramesFieldsRunBetweenTheClearFacesOfItsStartMullionAndEndConnections)
{
    // The demo's bottom frame: mitres at both ends, a mullion at 615 mm between an inward-opening vent
    // field and a fixed glazing; the joint offsets are 12 + 23 (the system's welt) = 35 mm.
    CTestBarBuilder bar(8, 1230.0);
    bar.Field(1, 300, 21).Field(2, 0);
    // The joint at 615 ends field 1 at 615 - 35 = 580 and starts field 2 at 615 + 35 = 650. The
    // end joint gives 1230 - 35 = 1195.
    bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 615.0, 9, 1, 2).Joint(2, 2, 1230.0, 8);
    EXPECT_EQ(Walk(bar), (std::vector<F>{{35.0, 580.0, bar.GetField(1)}, {650.0, 1195.0, bar.GetField(2)}}));
}

TEST_F(DrainageWalkTest, OutwardOpeningFieldTakesNoWeltAllowance)
{
    // The allowance is chosen per field, not per bar. Field 1 has only the half chamber of 12, so
    // it runs from 12 to 615 - 12 = 603, while field 2 keeps 35 and starts at 650.
    CTestBarBuilder bar(8, 1230.0);
    bar.Field(1, 310, 41).Field(2, 0);
    bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 615.0, 9, 1, 2).Joint(2, 2, 1230.0, 8);
    EXPECT_EQ(Walk(bar), (std::vector<F>{{12.0, 603.0, bar.GetField(1)}, {650.0, 1195.0, bar.GetField(2)}}));
}

TEST_F(DrainageWalkTest, CouplingProfileOfUseCase188DoesNotEndAField)
{
    // The joint at 700 has field 1 on both sides. If it ended a field, there would be stretches to
    // 665 and from 735; instead field 1 runs on to 1300 - 35 = 1265.
    CTestBarBuilder bar(8, 2000.0);
    bar.Field(1, 0).Field(2, 0);
    bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 700.0, 188, 1, 1).Joint(4, 1, 1300.0, 9, 1, 2).Joint(2, 2, 2000.0, 8);
    EXPECT_EQ(Walk(bar), (std::vector<F>{{35.0, 1265.0, bar.GetField(1)}, {1335.0, 1965.0, bar.GetField(2)}}));
}

TEST_F(DrainageWalkTest, VentLaysOutEveryFieldWithItsOwnField)
{
    // Vents drain with an allowance of -7 mm: joint offsets of 12 - 7 = 5 mm.
    CTestBarBuilder bar(27, 1000.0);
    // The joint at 500 names fields 2 and 3, yet both stretches are expected with field 1. That
    // shows the vent's field is used in place of those of the joint.
    bar.Field(1, 300, 21).Field(2, 0).Field(3, 0);
    bar.Joint(1, 2, 0.0, 27).Joint(4, 1, 500.0, 9, 2, 3).Joint(2, 2, 1000.0, 27);
    EXPECT_EQ(Walk(bar), (std::vector<F>{{5.0, 495.0, bar.GetField(1)}, {505.0, 995.0, bar.GetField(1)}}));
}

// A frame without mullion has no joint on face 4, whether the project gives it an empty face or none:
// its one field runs from the start joint to the end joint (or its length), when the start joint has a
// field after it, or lies at the start with a field before it.
TEST_F(DrainageWalkTest, BarWithoutJointsOnSide4GetsOneFieldFromItsStartToItsEndConnection)
{
    // A row pairs the joints to build with the stretches expected. An empty list means the bar
    // gets no field at all.
    struct SRow
    {
        const char* pszName;
        std::function<void(CTestBarBuilder&)> build;
        bool bEmptySide4;                                           // an empty face 4, else none
        std::vector<std::tuple<double, double, long>> vctExpected; // start, end, field id (0: none)
    };
    const std::vector<SRow> vctRows = {
        {"the start joint's field before it, an empty face 4",
         [](CTestBarBuilder& bar) { bar.Joint(1, 2, 0.0, 8, 1, 0).Joint(2, 2, 1000.0, 8); }, true, {{35.0, 965.0, 1}}},
        {"the start joint's field before it, no face 4",
         [](CTestBarBuilder& bar) { bar.Joint(1, 2, 0.0, 8, 1, 0).Joint(2, 2, 1000.0, 8); }, false, {{35.0, 965.0, 1}}},
        {"the start joint's field after it, no face 4",
         [](CTestBarBuilder& bar) { bar.Joint(1, 2, 0.0, 8, 0, 1).Joint(2, 2, 1000.0, 8); }, false, {{35.0, 965.0, 1}}},
        {"no end joint: to the bar's length",
         [](CTestBarBuilder& bar) { bar.Joint(1, 2, 0.0, 8, 0, 1); }, false, {{35.0, 1000.0, 1}}},
        {"a start joint without a field", [](CTestBarBuilder& bar) { bar.Joint(1, 2, 0.0, 8).Joint(2, 2, 1000.0, 8); },
         false, {}},
        {"no start joint", [](CTestBarBuilder& bar) { bar.Joint(2, 2, 1000.0, 8, 1, 0); }, false, {}},
    };
    // With an end joint the field stops at 1000 - 35 = 965. Without one it runs to 1000, as the 35
    // mm belong to a joint and not to the bar's end.
    for (const SRow& row : vctRows) {
        SCOPED_TRACE(row.pszName);
        CTestBarBuilder bar(8, 1000.0);
        bar.Field(1, 0);
        row.build(bar);
        // Creates face 4 without any joint on it, which the walk must treat like a missing face.
        if (row.bEmptySide4)
            bar.Piece()->EnsureConnectionSide(PBZ::eSideLeft);
        std::vector<F> vctExpected;
        for (const auto& [dStart, dEnd, lField] : row.vctExpected)
            vctExpected.push_back({dStart, dEnd, lField ? bar.GetField(lField) : nullptr});
        EXPECT_EQ(Walk(bar), vctExpected);
    }
}

TEST_F(DrainageWalkTest, DoorVentReadsTheParametersOfAWindowOrOfAHouseDoor)
{
    struct SCase
    {
        long lOpeningKind;
        long lMinLength;
    };
    // The two opening kinds are expected to lead to different minimum lengths, so the value read
    // back tells which parameter set was used.
    for (const SCase& c : {SCase{1, 111}, SCase{7, 444}}) {
        SCOPED_TRACE(c.lOpeningKind);
        CTestBarBuilder bar(32, 1000.0);
        bar.Field(1, 310, 21, c.lOpeningKind);
        bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 500.0, 9, 1, 1).Joint(2, 2, 1000.0, 8);
        // Starts at 0, which neither case expects, so a value that was never filled in fails the
        // check.
        long lMinLength = 0;
        Walk(bar, &lMinLength);
        EXPECT_EQ(lMinLength, c.lMinLength);
    }
}

TEST_F(DrainageWalkTest, BarsOfTheWholeBarVariantsGetNoFieldWalk)
{
    // The same joints on an ordinary frame do give fields, so an empty result here comes from the
    // use case alone.
    for (long lUseCase : {1L, 331L}) {
        SCOPED_TRACE(lUseCase);
        CTestBarBuilder bar(lUseCase, 1000.0);
        bar.Field(1, 0);
        bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 500.0, 9, 1, 1).Joint(2, 2, 1000.0, 8);
        EXPECT_TRUE(Walk(bar).empty());
    }
    // Here the use case is that of an ordinary frame, and system 111 is what keeps the bar out of
    // the walk.
    CTestBarBuilder bar(8, 1000.0, L"470010", 111);
    bar.Field(1, 0);
    bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 500.0, 9, 1, 1).Joint(2, 2, 1000.0, 8);
    EXPECT_TRUE(Walk(bar).empty());
    // Without joints on face 4 the rail and fold-sliding bars are no one-field frames either.
    for (const auto& [lUseCase, lSystem] : {std::pair{196L, 105L}, std::pair{8L, 111L}}) {
        SCOPED_TRACE(lSystem);
        // These joints match the row "the start joint's field after it, no face 4" above, which
        // yields a field from 35 to 965 on an ordinary frame. Use case and system must therefore
        // be checked before the one-field rule applies.
        CTestBarBuilder bare(lUseCase, 1000.0, L"470010", lSystem);
        bare.Field(1, 0);
        bare.Joint(1, 2, 0.0, 8, 0, 1).Joint(2, 2, 1000.0, 8);
        EXPECT_TRUE(Walk(bare).empty());
    }
}

// Host data of the allowance and dispatch tables: every system has the welt 10 (15 open out), so that
// the allowance a field takes tells which rule gave it.
static const char* const s_pszWeltSystems = R"({
  "format": "tarmex-host-data",
  "systems": [
    { "id": 12, "name": "W", "kind": 2, "welt": 10.0, "weltOpenOut": 15.0 },
    { "id": 50, "name": "BS", "kind": 2, "families": ["BS"], "welt": 10.0 },
    { "id": 17, "name": "F17", "kind": 2, "welt": 10.0 }, { "id": 18, "name": "F18", "kind": 2, "welt": 10.0 },
    { "id": 66, "name": "S66", "kind": 2, "welt": 10.0 }, { "id": 67, "name": "S67", "kind": 2, "welt": 10.0 },
    { "id": 75, "name": "S75", "kind": 2, "welt": 10.0 }, { "id": 101, "name": "S101", "kind": 2, "welt": 10.0 },
    { "id": 105, "name": "S105", "kind": 2, "welt": 10.0 }, { "id": 219, "name": "S219", "kind": 2, "welt": 10.0 },
    { "id": 223, "name": "S223", "kind": 2, "welt": 10.0 }, { "id": 228, "name": "S228", "kind": 2, "welt": 10.0 },
    { "id": 237, "name": "S237", "kind": 2, "welt": 10.0 },
    { "id": 1105, "name": "Tür 1105", "kind": 3, "qvSystem": 105 },
    { "id": 1106, "name": "Tür 1106", "kind": 3, "qvSystem": 1200 },
    { "id": 1000, "name": "Tür 1000", "kind": 3, "qvSystem": 105 }
  ],
  "useCases": [ { "id": 27, "name": "Flügel", "families": ["Vent"] }, { "id": 201, "name": "Schiebeflügel", "families": ["Vent"] },
                { "id": 359, "name": "Flügel 359", "families": ["Vent"] } ],
  "profiles": [ { "article": "470010", "profileType": 1, "width": 50.0, "depth": 72.0 } ],
  "openingCodes": { "Inward": [21] },
  "fabricationData": [ { "number": 1, "drainage": { "minLength": 300, "middleSlotLength": 800, "maxSpacing": 600 } } ]
})";

TEST_F(DrainageWalkTest, WeltAllowanceByUseCaseSystemAndDrainageType)
{
    // Loaded before any bar is built, because the welts of 10 and 15 that the rows expect come
    // from this data.
    LoadTestHostData(s_pszWeltSystems);
    // The allowance is what a joint adds to the half chamber of 12. A drainage type of 0 stands
    // for a working without that attribute.
    struct SRow
    {
        const char* pszName;
        long lUseCase;
        long lSystem;
        double dAllowance;
        long lDrainageType = 0;
        bool bOpenOut = false;
    };
    const std::vector<SRow> vctRows = {
        {"frame: the system's welt", 8, 12, 10.0},
        {"open-out frame: the open-out welt", 8, 12, 15.0, 0, true},
        {"vent", 27, 12, -7.0},
        {"sliding vent", 201, 12, -7.0},
        {"vent of use case 359", 359, 12, -7.0},
        {"vent of a BS system", 27, 50, 0.0},
        {"vent of system 101", 27, 101, 0.0},
        {"vent of system 105", 201, 105, 0.0},
        {"vent of system 223", 27, 223, 0.0},
        {"vent of system 228", 359, 228, 0.0},
        {"vent of system 237", 27, 237, 0.0},
        {"vent of system 66", 27, 66, 8.5},
        {"vent of system 67", 201, 67, 8.5},
        {"vent of system 75", 359, 75, 8.5},
        {"vent of system 17", 27, 17, -5.0},
        {"vent of system 18", 201, 18, -5.0},
        {"door vent, cover drainage", 31, 12, 0.0, 1},
        {"door vent, open drainage", 31, 12, 10.0, 2},
        {"door vent without drainage type", 31, 12, 10.0},
        {"frame, cover drainage", 8, 12, 10.0, 1},
        {"frame of system 219", 8, 219, 0.0},
        {"vent of system 219", 27, 219, 0.0},
        {"toplight frame of system 66", 333, 66, 8.5},
        {"toplight frame of system 75", 333, 75, 8.5},
        {"toplight frame of another system", 333, 12, 10.0},
        {"frame of system 67", 8, 67, 10.0},
    };
    for (const SRow& row : vctRows) {
        SCOPED_TRACE(row.pszName);
        // The joint at 500 has field 1 on both sides, so each row gets two stretches under the
        // same rule, and the outer end of each can be checked.
        CTestBarBuilder bar(row.lUseCase, 1000.0, L"470010", row.lSystem);
        bar.Field(1, 310, 21);
        bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 500.0, 9, 1, 1).Joint(2, 2, 1000.0, 8);
        bar.Piece()->SetOpenOut(row.bOpenOut);
        CEavAttrList info;
        if (row.lDrainageType != 0)
            info.AddLong(L"DrainageType", row.lDrainageType);
        // Set for each row, even when the list is empty. The working is shared, so otherwise the
        // row "door vent without drainage type" would still see the type 2 of the row before it.
        m_working.SetWorkingInfo(info);
        const std::vector<F> vctFields = Walk(bar);
        // An assertion rather than an expectation, since the next lines index both fields. A wrong
        // count ends the whole test, including the rows still to come.
        ASSERT_EQ(vctFields.size(), 2u);
        // Half the chamber of 24 and the allowance on each side of a right-angled joint.
        EXPECT_DOUBLE_EQ(vctFields[0].dStart, 12.0 + row.dAllowance);
        // With the welt of 10 the stretches start at 22 and end at 978; with -7 they reach out to
        // 5 and 995, and with 8.5 they lie at 20.5 and 979.5.
        EXPECT_DOUBLE_EQ(vctFields[1].dEnd, 1000.0 - 12.0 - row.dAllowance);
    }
}

TEST_F(DrainageWalkTest, SlidingFramesOfTheRailSystemsGoToTheRailDrainageByTheirDoorSystemToo)
{
    LoadTestHostData(s_pszWeltSystems);
    // Rows state only whether the walk records anything. Use case and system count together: 196
    // with system 105 is not walked, but use case 8 with the same system is.
    struct SRow
    {
        const char* pszName;
        long lUseCase;
        long lSystem;
        bool bWalked;
        long lDoorSystem = 0;
    };
    const std::vector<SRow> vctRows = {
        {"sliding frame of system 66", 196, 66, false},
        {"sliding frame of system 67", 196, 67, false},
        {"sliding frame of system 75", 196, 75, false},
        {"sliding frame of system 105", 196, 105, false},
        {"sliding frame of system 223", 196, 223, false},
        {"sliding frame of system 228", 196, 228, false},
        {"sliding frame of system 237", 196, 237, false},
        {"sliding frame of another system", 196, 12, true},
        {"outer frame of system 105", 8, 105, true},
        {"door system whose rail system is 105", 196, 12, false, 1105},
        {"door system of 1000 is no door system", 196, 12, true, 1000},
        {"door system without a rail system below 1000", 196, 12, true, 1106},
    };
    for (const SRow& row : vctRows) {
        SCOPED_TRACE(row.pszName);
        CTestBarBuilder bar(row.lUseCase, 1000.0, L"470010", row.lSystem);
        bar.Field(1, 310, 21);
        // The door system sits on the field, not on the bar. Door system 1105 names rail system
        // 105 and so takes a bar of system 12 out of the walk, while 1000 names 105 too and has no
        // effect.
        bar.GetField(1)->SetDoorSystem(row.lDoorSystem, 0);
        bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 500.0, 9, 1, 1).Joint(2, 2, 1000.0, 8);
        // Walk returns an empty list when the bar is sent elsewhere, so emptiness is all that
        // needs comparing here.
        EXPECT_EQ(!Walk(bar).empty(), row.bWalked);
    }
}

TEST_F(DrainageWalkTest, WalkStartsAndEndsAtTheConnectionsTheBarsSidesOffer)
{
    // Chamber 24 and the welt 23 of system 12: 35 mm from a joint to a field's end.
    struct SRow
    {
        const char* pszName;
        std::function<void(CTestBarBuilder&)> build;
        std::vector<std::tuple<double, double, long>> vctExpected; // start, end, field id (0: none)
        long lUseCase = 8;
    };
    // Three fields between two joints on side 4, the start joint joining the given profile.
    auto ThreeFieldsFrom = [](long lSide, long lType, long lJoinedUseCase) {
        // Captures by value, because the returned function runs after the parameters of the outer
        // call are gone.
        return [=](CTestBarBuilder& bar) {
            // With every field walked, the joints at 400 and 700 give 35 to 365, 435 to 665 and
            // 735 to 965.
            bar.Joint(lSide, lType, 0.0, lJoinedUseCase, 0, 1).Joint(4, 1, 400.0, 9, 1, 2).Joint(4, 1, 700.0, 9, 2, 3);
            bar.Joint(2, 2, 1000.0, 8);
        };
    };
    const std::vector<SRow> vctRows = {
        {"side 4's first joint with nothing before it starts the walk",
         [](CTestBarBuilder& bar) { bar.Joint(4, 1, 100.0, 9, 0, 1).Joint(4, 1, 600.0, 9, 1, 2).Joint(2, 2, 1000.0, 8); },
         {{135.0, 565.0, 1}, {635.0, 965.0, 2}}},
        {"an empty start side: side 4's first joint starts it and ends no field",
         [](CTestBarBuilder& bar) {
             // The joint at 100 also has field 1 before it, yet nothing is expected between 0 and
             // 100. The first stretch starts at 100 + 35 = 135.
             bar.Joint(4, 1, 100.0, 9, 1, 1).Joint(4, 1, 600.0, 9, 1, 2).Joint(2, 2, 1000.0, 8);
             bar.Piece()->EnsureConnectionSide(PBZ::eSideStart);
         },
         {{135.0, 565.0, 1}, {635.0, 965.0, 2}}},
        {"no start side: a mitre on side 6 starts the walk",
         [](CTestBarBuilder& bar) { bar.Joint(6, 2, 0.0, 8).Joint(4, 1, 600.0, 9, 1, 2).Joint(2, 2, 1000.0, 8); },
         {{35.0, 565.0, 1}, {635.0, 965.0, 2}}},
        {"no start side: another joint on side 6 starts it and side 4's first ends no field",
         [](CTestBarBuilder& bar) {
             // Only the joint type on side 6 differs from a mitre, 1 instead of 2. The joint at
             // 600 is then passed over, and the first stretch runs from 35 to 800 - 35 = 765 with
             // field 2, the one after that joint.
             bar.Joint(6, 1, 0.0, 8).Joint(4, 1, 600.0, 9, 1, 2).Joint(4, 1, 800.0, 9, 2, 3).Joint(2, 2, 1000.0, 8);
         },
         {{35.0, 765.0, 2}, {835.0, 965.0, 3}}},
        {"no end side: the last field ends at side 6's last joint",
         [](CTestBarBuilder& bar) {
             // Of the two joints on side 6 the one at 900 counts, giving 900 - 35 = 865. The one
             // at 100 has no effect on the stretches.
             bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 500.0, 9, 1, 2).Joint(6, 1, 100.0, 8).Joint(6, 1, 900.0, 8);
         },
         {{35.0, 465.0, 1}, {535.0, 865.0, 2}}},
        {"no end side, no side 6 and nothing walked: the last field ends at the bar's end",
         [](CTestBarBuilder& bar) { bar.Joint(4, 1, 100.0, 9, 0, 1); }, {{135.0, 1000.0, 1}}},
        {"a stretch without field is laid out without one",
         [](CTestBarBuilder& bar) {
             // The joint at 300 has no field on either side. The part before it is not recorded,
             // the part up to 600 is recorded with no field, and the walk then goes on with fields
             // 1 and 2.
             bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 300.0, 9).Joint(4, 1, 600.0, 9, 0, 1).Joint(4, 1, 800.0, 9, 1, 2);
             bar.Joint(2, 2, 1000.0, 8);
         },
         {{335.0, 565.0, 0}, {635.0, 765.0, 1}, {835.0, 965.0, 2}}},
        {"a stretch without field on a bar with a profile joint ends the walk",
         [](CTestBarBuilder& bar) {
             // Differs from the row before only in the start joint's type, 18 instead of 2. That
             // drops the later stretches with fields 1 and 2 as well, not just the one without a
             // field.
             bar.Joint(1, 18, 0.0, 8).Joint(4, 1, 300.0, 9).Joint(4, 1, 600.0, 9, 0, 1).Joint(4, 1, 800.0, 9, 1, 2);
             bar.Joint(2, 2, 1000.0, 8);
         },
         {}},
        // A coupling profile (use case 188) at the start: the bar's fields up to it belong to the coupled
        // element, so only the last field is this bar's own; a coupling bar itself walks as usual.
        {"a start joint of side 1 joining a coupling profile: only the last field", ThreeFieldsFrom(1, 2, 188),
         {{35.0, 965.0, 3}}},
        {"no start side: a mitre of side 6 joining a coupling profile: only the last field",
         ThreeFieldsFrom(6, 2, 188), {{35.0, 965.0, 3}}},
        {"side 4's first joint joining a coupling profile with nothing before it: only the last field",
         [](CTestBarBuilder& bar) {
             // The last field keeps the start joint's clear face: it begins at 100 + 35 = 135 and
             // not at 700 + 35 = 735, so it spans the joints at 400 and 700.
             bar.Joint(4, 1, 100.0, 188, 0, 1).Joint(4, 1, 400.0, 9, 1, 2).Joint(4, 1, 700.0, 9, 2, 3);
             bar.Joint(2, 2, 1000.0, 8);
         },
         {{135.0, 965.0, 3}}},
        {"a start joint joining a profile of another use case: every field", ThreeFieldsFrom(1, 2, 8),
         {{35.0, 365.0, 1}, {435.0, 665.0, 2}, {735.0, 965.0, 3}}},
        {"a coupling bar starting at a coupling profile: every field", ThreeFieldsFrom(1, 2, 188),
         {{35.0, 365.0, 1}, {435.0, 665.0, 2}, {735.0, 965.0, 3}}, 188},
    };
    for (const SRow& row : vctRows) {
        SCOPED_TRACE(row.pszName);
        CTestBarBuilder bar(row.lUseCase, 1000.0);
        // All three fields exist in every row, so a row may name any of them in its joints.
        bar.Field(1, 0).Field(2, 0).Field(3, 0);
        row.build(bar);
        std::vector<F> vctExpected;
        // Id 0 goes to GetField here as well, so its result has to equal the pointer recorded for
        // a stretch without a field.
        for (const auto& [dStart, dEnd, lField] : row.vctExpected)
            vctExpected.push_back({dStart, dEnd, bar.GetField(lField)});
        // Compares the whole list, so an extra, missing or reordered stretch fails the row too.
        EXPECT_EQ(Walk(bar), vctExpected);
    }
}
