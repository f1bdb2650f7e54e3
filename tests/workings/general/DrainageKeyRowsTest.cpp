// The rule keys of the drainage working and the rebate notch row by row: the profile types that name
// themselves before the system, the fixed-glazing and sliding systems of open drainage, and the notch
// keys of vents, shell frames and outer frames.

#include "GeneralWorkingsFixture.h"
#include "WorkingKey.h"

#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "support/TestHostData.h"
#include "workings/general/TarmexDrainageWorking.h"
#include "workings/general/TarmexFalzNotch.h"

namespace {

class DrainageKeyRowsTest : public GeneralWorkingsTest
{
protected:
    // Working type 101 is the drainage and 106 the rebate notch. The tests compare the key itself
    // and add no rule rows.
    DrainageKeyRowsTest()
        : m_drainage(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft),
          m_notch(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(106), PBZ::eSideLeft)
    {
        // The rows lean on small differences in this data. Systems 79 and 90 carry the Ovin family
        // and 12 does not. Article 470546 has both sides 57 and 193, 470057 has 57 alone, and
        // 470549 differs from 470546 in its offset of 7.4 against 7.5. Article 470040 has the
        // middle chamber of 7.6 that 470041 lacks. Opening type 0 is fixed glazing, 330 and 340
        // are the pivot windows. Articles 470NAR and 470020 get their vent frame type from the
        // lookup table. A changed value here can move a bar to another key.
        LoadTestHostData(R"({
  "format": "tarmex-host-data",
  "systems": [
    { "id": 12, "name": "W 72", "kind": 2, "welt": 23.0 },
    { "id": 79, "name": "Ovin 79", "kind": 2, "families": ["Ovin"] },
    { "id": 90, "name": "Ovin 90", "kind": 2, "families": ["Ovin"] }
  ],
  "profiles": [
    { "article": "470010", "profileType": 1, "width": 50.0, "depth": 72.0 },
    { "article": "471155", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [1155] },
    { "article": "471267", "profileType": 54, "width": 50.0, "depth": 72.0, "sides": [1267] },
    { "article": "470546", "profileType": 546, "width": 50.0, "depth": 72.0, "sides": [57, 193],
      "measures": { "dOffsetY": 7.5 } },
    { "article": "470057", "profileType": 546, "width": 50.0, "depth": 72.0, "sides": [57],
      "measures": { "dOffsetY": 7.5 } },
    { "article": "470549", "profileType": 546, "width": 50.0, "depth": 72.0, "sides": [57, 193],
      "measures": { "dOffsetY": 7.4 } },
    { "article": "470040", "profileType": 40, "width": 50.0, "depth": 72.0,
      "measures": { "bOutsideGlazing": true, "dMiddleChamber1Inside": 7.6 } },
    { "article": "470041", "profileType": 40, "width": 50.0, "depth": 72.0, "measures": { "bOutsideGlazing": true } },
    { "article": "470044", "profileType": 40, "width": 50.0, "depth": 72.0,
      "measures": { "bStopLug": true, "bOutsideGlazing": true } },
    { "article": "815587", "profileType": 1, "width": 50.0, "depth": 72.0,
      "components": [ { "article": "815900", "useCase": 2 } ] },
    { "article": "470CHG", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "lChangeFlag": 1 } },
    { "article": "470NAR", "profileType": 1, "width": 50.0, "depth": 72.0 },
    { "article": "470020", "profileType": 1, "width": 50.0, "depth": 72.0 },
    { "article": "470BTF", "profileType": 1, "width": 50.0, "depth": 72.0,
      "families": ["BottomTransomInUnitisedFacade"] }
  ],
  "kindFamilies": { "Window": [1], "HouseDoor": [7] },
  "openingCodes": { "Inward": [21], "Outward": [41] },
  "openingTypes": [ { "id": 0, "vents": 0, "families": ["FixingGlass"] },
                    { "id": 310, "vents": 1 },
                    { "id": 330, "vents": 1, "families": ["VerticalPivotWindow"] },
                    { "id": 340, "vents": 1, "families": ["HorizontalPivotWindow"] } ],
  "lookups": { "ventFrameType": [
    { "article": "470NAR", "result": "Fluegel,nach aussen,versetzte Riegelstangennut" },
    { "article": "470020", "result": "Fluegel QV102 mit Glasleiste 20 mm" } ] }
})");
    }

public:
    // A bar of use case lUseCase in system lSystem; its own field opens by the given type, code and kind.
    struct SBar
    {
        // The defaults make an inward-opening window bar with a welted left rebate, and a row sets
        // what differs. Designated initialisers have to follow the order of these members, so
        // moving a member can stop rows from compiling.
        long lUseCase = 8;
        long lSystem = 12;
        // Set on the piece after it is built, and so used in place of the type its article has in
        // the host data: a row may give type 40 to article 470010, which is listed with type 1.
        long lProfileType = 1;
        // Picks the sides, measures, components and families from the host data above.
        const wchar_t* pszArticle = L"470010";
        bool bOpenOut = false;
        // In the expected keys 3 acts as inward and 5 as outward. 1 is neither and gives
        // OutsideGlass=-1 under fixed glazing, even with a welt of 23.
        long lLeftDirection = 3;
        // The size at which a welt counts depends on the key: 0.1 is no welt for the outer Vantrix
        // drainage, yet it is enough to keep the notch of a transom with the change flag from
        // being refused.
        double dLeftWelt = 23.0;
        long lOpeningType = 310;
        long lOpeningCode = 21; // 41: outward
        long lOpeningKind = 1;  // 7: house door
        long lRightDirection = 3;
        // Stays 0 unless a row needs it: the sliding frames turn it into FalzA, and the notch key
        // of the outer Vantrix profiles asks for it together with direction 5 on the same rebate.
        double dRightWelt = 0.0;
    };

protected:
    static void Build(CTestBarBuilder& bar, const SBar& b)
    {
        bar.Field(1, b.lOpeningType, b.lOpeningCode, b.lOpeningKind);
        // Face 4 is the left rebate and face 6 the right one. The keys read them for different
        // things, so a row can set each on its own.
        bar.Rebate(4, 1, b.dLeftWelt, 6.0, b.lLeftDirection);
        bar.Rebate(6, 1, b.dRightWelt, 6.0, b.lRightDirection);
        bar.Piece()->SetProfileType(b.lProfileType);
        bar.Piece()->SetOpenOut(b.bOpenOut);
        bar.Piece()->SetChamber(24.0);
    }
    // The key of the drainage working of a kind (Type 0 takes the drainage type).
    std::wstring DrainageKey(const SBar& b, long lDrainageType, long lType = 0, bool bFixGlasing = false)
    {
        CTestBarBuilder bar(b.lUseCase, 1000.0, b.pszArticle, b.lSystem);
        Build(bar, b);
        const CPbzField* pField = bar.Piece()->GetField();
        CKeyOf<CTarmexDrainageWorking> working(bar.Piece(), bar.Piece()->GetField());
        working.SetDrainageType(lDrainageType);
        working.SetType(lType);
        working.SetFixGlasing(bFixGlasing);
        // Opening type, code and kind come from the bar's own field, so a row steers them through
        // SBar and need not set them on the working.
        working.SetOpeningType(pField->GetOpeningTypeAsLong());
        working.SetOpeningCode(pField->GetOpeningCode());
        working.SetOpeningKind(pField->GetOpeningKind());
        // A key reads kind, use case and system, then two name=value pairs: "10/8/67
        // DrainageSort=ChamberDrainage FalzA=1" is kind 10 in use case 8 of system 67. Dummy=-1
        // fills a pair that has nothing to name.
        return working.Key(&m_drainage);
    }

    CPbzWorking m_drainage;
    CPbzWorking m_notch;
};

// A row for the tests that fix the drainage type in their call; the tests that vary more than the
// bar have a row type of their own.
struct SKeyRow
{
    const char* pszName;
    DrainageKeyRowsTest::SBar bar;
    std::wstring strExpected;
};

} // namespace

// The first pair is settled in steps: a profile type with a name of its own keeps it, and what
// stays unnamed goes on. Type 1 ends at FEBL=0. Type 54 open out keeps its name, 1058 open out has
// it overwritten by the FEBL step, and type 2, which that step leaves alone, keeps open out.
// Moving a step therefore changes the keys of profiles that look unrelated.
TEST_F(DrainageKeyRowsTest, CoverDrainageOfFramesByTheProfileTypesNamedBeforeTheSystem)
{
    using B = SBar;
    // For type 40 glazing outside comes first, and a middle chamber of 7.6 then adds the article
    // as second pair; otherwise the key says opening outwards, with open out added if set. Side
    // 1267 is enough for type 567, while 54 and 1058 also need an outward, welted left rebate.
    // Type 546 needs an Ovin system and both sides: an offset of 7.5 is then named, 7.4 gives two
    // Dummy pairs, and without these conditions the key falls back to FEBL=0.
    const std::vector<SKeyRow> vctRows = {
        {"1 with the centre-glazing side", B{.pszArticle = L"471155"}, L"1/8/12 ProfileType=mittige Verglasung Dummy=-1"},
        {"1 without it", B{}, L"1/8/12 FEBL=0 Dummy=-1"},
        {"40 glazed outside, middle chamber 7.6", B{.lProfileType = 40, .pszArticle = L"470040"},
         L"1/8/12 ProfileType=Wechselprofil aussen Verglasung Profile=470040"},
        {"40 glazed outside", B{.lProfileType = 40, .pszArticle = L"470041"},
         L"1/8/12 ProfileType=Wechselprofil aussen Verglasung Dummy=-1"},
        {"40 opening outwards", B{.lProfileType = 40},
         L"1/8/12 ProfileType=Wechselprofil nach aussen öffnend Dummy=-1"},
        {"40 opening outwards, open out", B{.lProfileType = 40, .bOpenOut = true},
         L"1/8/12 ProfileType=Wechselprofil nach aussen öffnend open out Dummy=-1"},
        {"54 with side 1267 and an outward welted rebate",
         B{.lProfileType = 54, .pszArticle = L"471267", .lLeftDirection = 5},
         L"1/8/12 ProfileType=aussen Vantrix Dummy=-1"},
        {"54 with side 1267, rebate inward", B{.lProfileType = 54, .pszArticle = L"471267"}, L"1/8/12 FEBL=0 Dummy=-1"},
        {"54 with side 1267, outward rebate with a welt of 0.1",
         B{.lProfileType = 54, .pszArticle = L"471267", .lLeftDirection = 5, .dLeftWelt = 0.1},
         L"1/8/12 FEBL=0 Dummy=-1"},
        {"54 open out", B{.lProfileType = 54, .bOpenOut = true}, L"1/8/12 ProfileType=L-Profil open out Dummy=-1"},
        {"546 of an Ovin system with sides 57 and 193, offset 7.5",
         B{.lSystem = 90, .lProfileType = 546, .pszArticle = L"470546"}, L"1/8/90 OuterOffsetY=7.5 Dummy=-1"},
        {"546 of an Ovin system, another offset", B{.lSystem = 90, .lProfileType = 546, .pszArticle = L"470549"},
         L"1/8/90 Dummy=-1 Dummy=-1"},
        {"546 of an Ovin system without the sides", B{.lSystem = 90, .lProfileType = 546},
         L"1/8/90 FEBL=0 Dummy=-1"},
        {"546 of an Ovin system with side 57 alone", B{.lSystem = 90, .lProfileType = 546, .pszArticle = L"470057"},
         L"1/8/90 FEBL=0 Dummy=-1"},
        {"546 of another system", B{.lProfileType = 546, .pszArticle = L"470546"}, L"1/8/12 FEBL=0 Dummy=-1"},
        {"567 with side 1267, whatever its rebate", B{.lProfileType = 567, .pszArticle = L"471267"},
         L"1/8/12 ProfileType=aussen Vantrix Dummy=-1"},
        {"567 without side 1267", B{.lProfileType = 567}, L"1/8/12 FEBL=0 Dummy=-1"},
        {"1058 with side 1267 and an outward welted rebate",
         B{.lProfileType = 1058, .pszArticle = L"471267", .lLeftDirection = 5},
         L"1/8/12 ProfileType=aussen Vantrix Dummy=-1"},
        {"1058 with side 1267, rebate inward", B{.lProfileType = 1058, .pszArticle = L"471267"},
         L"1/8/12 FEBL=0 Dummy=-1"},
        {"1058 open out: the FEBL step overwrites open out", B{.lProfileType = 1058, .bOpenOut = true},
         L"1/8/12 FEBL=0 Dummy=-1"},
        {"unnamed type open out keeps open out", B{.lProfileType = 2, .bOpenOut = true},
         L"1/8/12 ProfileType=open out Dummy=-1"},
    };
    for (const SKeyRow& row : vctRows) {
        SCOPED_TRACE(row.pszName);
        // Drainage type 1 is cover drainage. The kind stays 0 here, so the 1 also becomes the
        // leading number of the key.
        EXPECT_EQ(DrainageKey(row.bar, 1), row.strExpected);
    }
}

TEST_F(DrainageKeyRowsTest, UnitisedFacadeBottomTransomKeysAsItselfBeforeAnythingElse)
{
    using B = SBar;
    struct SRow
    {
        const char* pszName;
        SBar bar;
        long lDrainageType;
        std::wstring strExpected;
    };
    // The family of article 470BTF decides before profile type, system and use case do: an
    // open-out bar of type 553 and a vent of use case 27 get the same name. Open drainage adds the
    // left welt as SecondWelt, 23 by default and 0 where the row sets dLeftWelt to 0.
    const std::vector<SRow> vctRows = {
        {"cover drainage", B{.pszArticle = L"470BTF"}, 1, L"1/8/12 ProfileType=DehnPr, StapelFassade Dummy=-1"},
        {"cover drainage in system 202, which drains no other frame", B{.lSystem = 202, .pszArticle = L"470BTF"}, 1,
         L"1/8/202 ProfileType=DehnPr, StapelFassade Dummy=-1"},
        {"cover drainage of an open-out Pivora profile", B{.lProfileType = 553, .pszArticle = L"470BTF", .bOpenOut = true},
         1, L"1/8/12 ProfileType=DehnPr, StapelFassade Dummy=-1"},
        {"open drainage names the welt", B{.pszArticle = L"470BTF"}, 2,
         L"2/8/12 ProfileType=DehnPr, StapelFassade SecondWelt=23"},
        {"open drainage of a vent profile", B{.lUseCase = 27, .lSystem = 105, .pszArticle = L"470BTF", .dLeftWelt = 0.0},
         2, L"2/27/105 ProfileType=DehnPr, StapelFassade SecondWelt=0"},
    };
    for (const SRow& row : vctRows) {
        SCOPED_TRACE(row.pszName);
        EXPECT_EQ(DrainageKey(row.bar, row.lDrainageType), row.strExpected);
    }
}

// Opening type 0 is fixed glazing and brings OutsideGlass: 1 for a rebate outward, 0 for one
// inward with a welt, -1 for the rest, such as inward with a welt of 0. A vent in a bar without a
// name of its own brings PrOutsideOpen instead: 1 for the outward code 41, but 0 if the kind is a
// house door.
TEST_F(DrainageKeyRowsTest, OpenDrainageOfTheFixedGlazingSystems)
{
    using B = SBar;
    // Profile 53 is a wall connection in system 31 but plain fixed glazing in 17 and 41. An
    // open-out profile keeps its name under fixed glazing; without fixed glazing its second pair
    // is FalzI, the left welt of 23 with the rebate inward and 0 with it outward. The pivot window
    // needs an Ovin system: in system 17 the same opening type 330 gives FestVergl=0. Article
    // 815587 names the shell 815900, its component of use case 2.
    const std::vector<SKeyRow> vctRows = {
        {"toplight frame 197", B{.lSystem = 17, .lProfileType = 197},
         L"2/8/17 ProfileType=SHF-Blendrahmen für Oberlicht Dummy=-1"},
        {"article 815587 names its shell", B{.lSystem = 31, .pszArticle = L"815587"},
         L"2/8/31 Dummy=-1 PrASchale=815900"},
        {"fixed glazing, rebate outward", B{.lSystem = 41, .lLeftDirection = 5, .lOpeningType = 0},
         L"2/8/41 FestVergl=1 OutsideGlass=1"},
        {"fixed glazing, welted rebate inward", B{.lSystem = 44, .lOpeningType = 0},
         L"2/8/44 FestVergl=1 OutsideGlass=0"},
        {"fixed glazing, rebate inward without welt", B{.lSystem = 45, .dLeftWelt = 0.0, .lOpeningType = 0},
         L"2/8/45 FestVergl=1 OutsideGlass=-1"},
        {"fixed glazing, other rebate direction", B{.lSystem = 45, .lLeftDirection = 1, .lOpeningType = 0},
         L"2/8/45 FestVergl=1 OutsideGlass=-1"},
        {"wall-connection profile 53 of system 31", B{.lSystem = 31, .lProfileType = 53, .lOpeningType = 0},
         L"2/8/31 FestVergl_Wandanschl=1 OutsideGlass=0"},
        {"wall-connection profile 53 of system 31, open out",
         B{.lSystem = 31, .lProfileType = 53, .bOpenOut = true, .lLeftDirection = 5, .lOpeningType = 0},
         L"2/8/31 FestVergl_Wandanschl=open out OutsideGlass=1"},
        {"profile 53 of system 17 is no wall connection", B{.lSystem = 17, .lProfileType = 53, .lOpeningType = 0},
         L"2/8/17 FestVergl=1 OutsideGlass=0"},
        {"profile 53 of system 41 is no wall connection", B{.lSystem = 41, .lProfileType = 53, .lOpeningType = 0},
         L"2/8/41 FestVergl=1 OutsideGlass=0"},
        {"open-out profile under fixed glazing", B{.lSystem = 31, .lProfileType = 2, .bOpenOut = true,
                                                   .lLeftDirection = 5, .lOpeningType = 0},
         L"2/8/31 ProfileType=open out OutsideGlass=1"},
        {"vertical pivot window of an Ovin system", B{.lSystem = 79, .lOpeningType = 330},
         L"2/8/79 Pivot Window=1 Dummy=-1"},
        {"horizontal pivot window of an Ovin system", B{.lSystem = 79, .lOpeningType = 340},
         L"2/8/79 Pivot Window=1 Dummy=-1"},
        {"pivot window of another system", B{.lSystem = 17, .lOpeningType = 330},
         L"2/8/17 FestVergl=0 PrOutsideOpen=0"},
        {"open out, welted rebate inward", B{.lSystem = 85, .lProfileType = 2, .bOpenOut = true},
         L"2/8/85 ProfileType=open out FalzI=23"},
        {"open out, rebate outward", B{.lSystem = 85, .lProfileType = 2, .bOpenOut = true, .lLeftDirection = 5},
         L"2/8/85 ProfileType=open out FalzI=0"},
        {"outward window", B{.lSystem = 17, .lOpeningCode = 41}, L"2/8/17 FestVergl=0 PrOutsideOpen=1"},
        {"outward house door", B{.lSystem = 79, .lOpeningCode = 41, .lOpeningKind = 7},
         L"2/8/79 FestVergl=0 PrOutsideOpen=0"},
        {"inward window", B{.lSystem = 31}, L"2/8/31 FestVergl=0 PrOutsideOpen=0"},
    };
    for (const SKeyRow& row : vctRows) {
        SCOPED_TRACE(row.pszName);
        EXPECT_EQ(DrainageKey(row.bar, 2), row.strExpected);
    }
}

// The systems fall into groups: 66, 67 and 75; 228; 105 and 223; 237. The same kind can name a
// sort in one group and give two Dummy pairs in another, as kind 23 does for 237 against 66 and
// 105. Moving a system to another group changes its keys for many kinds at once.
TEST_F(DrainageKeyRowsTest, OpenDrainageOfTheSlidingSystemsByKind)
{
    struct SRow
    {
        long lType;
        long lSystem;
        // The rail count comes from this type and is read by group. In 66, 67 and 75 the types
        // 893, 905 and 907 mean 2 and 909 means 3; in 228 just 905 and 909 of these count. In 105
        // and 223 the types 192, 194 and 195 mean 1, 2 and 3. System 237 names no rail count.
        long lProfileType;
        std::wstring strExpected;
        // Kind 11 then says FixGlasing=1 in place of the rail count, even for the three-rail type
        // 909. System 237 gives two Dummy pairs for kind 11 in spite of it.
        bool bFixGlasing = false;
        // Kinds 10 and 18 make FalzA from it: 20 gives 1 and 0 gives 0. System 237 leaves FalzA
        // out even with 20.
        double dRightWelt = 0.0;
    };
    // An unknown rail count is not written alike: kinds 11 and 13 say RailCount=-1, kinds 14 and
    // 15 say Dummy=-1, and these are different keys. Kinds 25 to 27 name the count for three rails
    // and drop it for two, so type 893 in system 66 gives RailCount=2 for kind 11 but Dummy=-1 for
    // kind 25.
    const std::vector<SRow> vctRows = {
        {2, 66, 904, L"2/8/66 ProfileType=Blendrahmen Oberlicht Dummy=-1"},
        {2, 228, 936, L"2/8/228 ProfileType=Blendrahmen Oberlicht Dummy=-1"},
        {2, 67, 905, L"2/8/67 Dummy=-1 Dummy=-1"},
        {2, 105, 904, L"2/8/105 Dummy=-1 Dummy=-1"},
        {2, 237, 936, L"2/8/237 Dummy=-1 Dummy=-1"},
        {10, 67, 1, L"10/8/67 DrainageSort=ChamberDrainage FalzA=1", false, 20.0},
        {10, 228, 1, L"10/8/228 DrainageSort=ChamberDrainage FalzA=0"},
        {10, 223, 1, L"10/8/223 DrainageSort=ChamberDrainage FalzA=1", false, 20.0},
        {10, 237, 1, L"10/8/237 DrainageSort=ChamberDrainage Dummy=-1", false, 20.0},
        {11, 75, 909, L"11/8/75 DrainageSort=TopRailDrainage RailCount=3"},
        {11, 66, 893, L"11/8/66 DrainageSort=TopRailDrainage RailCount=2"},
        {11, 66, 907, L"11/8/66 DrainageSort=TopRailDrainage RailCount=2"},
        {11, 67, 1, L"11/8/67 DrainageSort=TopRailDrainage RailCount=-1"},
        {11, 66, 909, L"11/8/66 DrainageSort=TopRailDrainage FixGlasing=1", true},
        {11, 228, 905, L"11/8/228 DrainageSort=TopRailDrainage RailCount=2"},
        {11, 228, 893, L"11/8/228 DrainageSort=TopRailDrainage RailCount=-1"},
        {11, 228, 909, L"11/8/228 DrainageSort=TopRailDrainage FixGlasing=1", true},
        {11, 105, 192, L"11/8/105 DrainageSort=TopRailDrainage RailCount=1"},
        {11, 223, 194, L"11/8/223 DrainageSort=TopRailDrainage RailCount=2"},
        {11, 105, 195, L"11/8/105 DrainageSort=TopRailDrainage RailCount=3"},
        {11, 223, 1, L"11/8/223 DrainageSort=TopRailDrainage RailCount=-1"},
        {11, 237, 192, L"11/8/237 Dummy=-1 Dummy=-1", true},
        {12, 67, 1, L"12/8/67 DrainageSort=SHFSideRailDrainage Dummy=-1"},
        {12, 228, 1, L"12/8/228 DrainageSort=SHFSideRailDrainage Dummy=-1"},
        {12, 105, 1, L"12/8/105 DrainageSort=SHFSideRailDrainage Dummy=-1"},
        {12, 237, 1, L"12/8/237 DrainageSort=SHFSideRailDrainage Dummy=-1"},
        {13, 66, 909, L"13/8/66 DrainageSort=SHFStartRailNotch RailCount=3"},
        {13, 75, 1, L"13/8/75 DrainageSort=SHFStartRailNotch RailCount=-1"},
        {13, 228, 907, L"13/8/228 DrainageSort=SHFStartRailNotch RailCount=-1"},
        {13, 228, 905, L"13/8/228 DrainageSort=SHFStartRailNotch RailCount=2"},
        {13, 105, 195, L"13/8/105 Dummy=-1 Dummy=-1"},
        {13, 237, 1, L"13/8/237 Dummy=-1 Dummy=-1"},
        {14, 66, 905, L"14/8/66 DrainageSort=SHFDrainageRail1Vent RailCount=2"},
        {14, 67, 1, L"14/8/67 DrainageSort=SHFDrainageRail1Vent Dummy=-1"},
        {14, 228, 909, L"14/8/228 DrainageSort=SHFDrainageRail1Vent RailCount=3"},
        {14, 228, 907, L"14/8/228 DrainageSort=SHFDrainageRail1Vent Dummy=-1"},
        {14, 105, 192, L"14/8/105 DrainageSort=SHFDrainageRail1Vent RailCount=1"},
        {14, 223, 1, L"14/8/223 DrainageSort=SHFDrainageRail1Vent Dummy=-1"},
        {14, 237, 909, L"14/8/237 DrainageSort=SHFDrainageRail1Vent Dummy=-1"},
        {15, 75, 893, L"15/8/75 DrainageSort=SHFDrainageRail2Vent RailCount=2"},
        {15, 66, 909, L"15/8/66 DrainageSort=SHFDrainageRail2Vent RailCount=3"},
        {15, 228, 905, L"15/8/228 DrainageSort=SHFDrainageRail2Vent RailCount=2"},
        {15, 105, 194, L"15/8/105 DrainageSort=SHFDrainageRail2Vent RailCount=2"},
        {15, 223, 195, L"15/8/223 DrainageSort=SHFDrainageRail2Vent RailCount=3"},
        {15, 105, 192, L"15/8/105 DrainageSort=SHFDrainageRail2Vent Dummy=-1"},
        {15, 237, 909, L"15/8/237 DrainageSort=SHFDrainageRail2Vent Dummy=-1"},
        {16, 66, 1, L"16/8/66 DrainageSort=SHFDrainageRail3Vent Dummy=-1"},
        {16, 228, 1, L"16/8/228 DrainageSort=SHFDrainageRail3Vent Dummy=-1"},
        {16, 223, 1, L"16/8/223 DrainageSort=SHFDrainageRail3Vent Dummy=-1"},
        {16, 237, 1, L"16/8/237 DrainageSort=SHFDrainageRail3Vent Dummy=-1"},
        {17, 66, 1, L"17/8/66 Dummy=-1 Dummy=-1"},
        {17, 228, 1, L"17/8/228 DrainageSort=SHFDrainageFixGlasing Dummy=-1"},
        {17, 223, 1, L"17/8/223 DrainageSort=SHFDrainageFixGlasing Dummy=-1"},
        {17, 237, 1, L"17/8/237 DrainageSort=SHFDrainageFixGlasing Dummy=-1"},
        {18, 66, 1, L"18/8/66 DrainageSort=eSHFAddChamberDrainageForRail2 FalzA=1", false, 20.0},
        {18, 228, 1, L"18/8/228 DrainageSort=eSHFAddChamberDrainageForRail2 FalzA=0"},
        {18, 105, 1, L"18/8/105 DrainageSort=eSHFAddChamberDrainageForRail2 FalzA=0"},
        {18, 237, 1, L"18/8/237 DrainageSort=eSHFAddChamberDrainageForRail2 Dummy=-1", false, 20.0},
        {23, 237, 1, L"23/8/237 DrainageSort=SHFDrainageRail1VentWithRetPlate Dummy=-1"},
        {23, 66, 1, L"23/8/66 Dummy=-1 Dummy=-1"},
        {23, 105, 1, L"23/8/105 Dummy=-1 Dummy=-1"},
        {24, 237, 1, L"24/8/237 DrainageSort=SHFDrainageRail2VentWithRetPlate Dummy=-1"},
        {24, 228, 1, L"24/8/228 Dummy=-1 Dummy=-1"},
        {25, 66, 893, L"25/8/66 DrainageSort=SHFDrainageRail1Vent Dummy=-1"},
        {25, 75, 909, L"25/8/75 DrainageSort=SHFDrainageRail1Vent RailCount=3"},
        {25, 228, 909, L"25/8/228 DrainageSort=SHFDrainageRail1Vent RailCount=3"},
        {25, 105, 909, L"25/8/105 Dummy=-1 Dummy=-1"},
        {26, 67, 909, L"26/8/67 DrainageSort=SHFDrainageFixGlasing3RailsInside RailCount=3"},
        {26, 228, 905, L"26/8/228 DrainageSort=SHFDrainageFixGlasing3RailsInside Dummy=-1"},
        {26, 237, 909, L"26/8/237 Dummy=-1 Dummy=-1"},
        {27, 228, 909, L"27/8/228 DrainageSort=SHFDrainageFixGlasing3RailsOutside RailCount=3"},
        {27, 66, 1, L"27/8/66 DrainageSort=SHFDrainageFixGlasing3RailsOutside Dummy=-1"},
        {27, 223, 909, L"27/8/223 Dummy=-1 Dummy=-1"},
        {28, 105, 1, L"28/8/105 DrainageSort=SHFStartRailNotch Dummy=-1"},
        {28, 66, 1, L"28/8/66 Dummy=-1 Dummy=-1"},
        {29, 223, 1, L"29/8/223 DrainageSort=SHFStartRailNotch Dummy=-1"},
        {29, 237, 1, L"29/8/237 Dummy=-1 Dummy=-1"},
        {31, 237, 1, L"31/8/237 DrainageSort=SHFDrainageFixGlasing2 Dummy=-1"},
        {31, 105, 1, L"31/8/105 Dummy=-1 Dummy=-1"},
        {32, 105, 195, L"32/8/105 DrainageSort=SHFArretierungsBohrung RailCount=3"},
        {32, 223, 1, L"32/8/223 DrainageSort=SHFArretierungsBohrung Dummy=-1"},
        {32, 237, 195, L"32/8/237 DrainageSort=SHFArretierungsBohrung Dummy=-1"},
        {32, 66, 195, L"32/8/66 Dummy=-1 Dummy=-1"},
        {30, 228, 909, L"30/8/228 Dummy=-1 Dummy=-1"},
    };
    for (const SRow& row : vctRows) {
        // The rows have no name, so the three numbers that choose the key identify a failing one.
        SCOPED_TRACE(testing::Message() << "kind " << row.lType << ", system " << row.lSystem << ", profile "
                                        << row.lProfileType);
        // The bar has use case 196, yet the expected keys say 8: the drainage files this sliding
        // frame with the outer frames.
        const SBar bar{.lUseCase = 196, .lSystem = row.lSystem, .lProfileType = row.lProfileType,
                       .dRightWelt = row.dRightWelt};
        EXPECT_EQ(DrainageKey(bar, 2, row.lType, row.bFixGlasing), row.strExpected);
    }
}

// The key maps some use cases: 10 and 188 become 8 and 201 becomes 27, while 27, 31 and 359 stay
// as they are. The use case also chooses what can name the notch: the vent frame type for a vent,
// the profile type and rebate for an outer frame. The change flag can refuse the notch of a frame,
// but the sliding vent of use case 201 does not read it.
TEST_F(DrainageKeyRowsTest, RebateNotchKeysByUseCaseSystemAndProfile)
{
    struct SRow
    {
        const char* pszName;
        SBar bar;
        // "refused" stands for a notch that gives no key at all, which is not the same as a key
        // with two Dummy pairs.
        std::wstring strExpected;
        // With 0.2 the shell-frame rows get a Fervoprofil name; with 0.1 the row of system 47 gets
        // two Dummy pairs.
        double dOutReinforce2 = 0.0;
        // Goes into the working info and not onto the bar. It gives Pivot Window=1 for a transom
        // in system 167, but nothing in system 168 or for use case 188 in system 81.
        bool bPivotWindow = false;
    };
    using B = SBar;
    // System 18 takes the vent frame type of 470020 for use case 27, where system 5 leaves it out.
    // Among the outer frames a Z-profile with its left rebate outward gets PrOutsideOpen=1 and its
    // name, and with the rebate inward 0 and no name. Type 575 is named in systems 1 and 81 but
    // not in 82, and 506 in 3 but not in 5, so the system is checked along with the type.
    const std::vector<SRow> vctRows = {
        // A change profile makes the rebate of a frame whose own rebate has neither welt nor inward opening.
        {"change flag, no welt, rebate not inward", B{.pszArticle = L"470CHG", .lLeftDirection = 1, .dLeftWelt = 0.0},
         L"refused"},
        {"change flag, rebate inward", B{.pszArticle = L"470CHG", .dLeftWelt = 0.0}, L"0/8/12 Dummy=-1 Dummy=-1"},
        {"change flag, transom with a welt",
         B{.lUseCase = 10, .pszArticle = L"470CHG", .lLeftDirection = 1, .dLeftWelt = 0.1},
         L"0/8/12 Dummy=-1 Dummy=-1"},
        {"change flag on a sliding vent is not read",
         B{.lUseCase = 201, .pszArticle = L"470CHG", .lLeftDirection = 1, .dLeftWelt = 0.0},
         L"0/27/12 Dummy=-1 Dummy=-1"},
        // Vents.
        {"vent with the staggered bolt groove", B{.lUseCase = 359, .lSystem = 3, .pszArticle = L"470NAR"},
         L"0/359/3 Dummy=-1 ProfileType=Fluegel,nach aussen,versetzte Riegelstangennut"},
        {"vent with another vent frame type", B{.lUseCase = 27, .lSystem = 5, .pszArticle = L"470020"},
         L"0/27/5 Dummy=-1 Dummy=-1"},
        {"open-out vent of system 245", B{.lUseCase = 27, .lSystem = 245, .lProfileType = 2, .bOpenOut = true},
         L"0/27/245 ProfileType=open out Dummy=-1"},
        {"vent of system 18: its vent frame type", B{.lUseCase = 27, .lSystem = 18, .pszArticle = L"470020"},
         L"0/27/18 Dummy=-1 ProfileType=Fluegel QV102 mit Glasleiste 20 mm"},
        {"use case 359 of system 18: nothing", B{.lUseCase = 359, .lSystem = 18, .pszArticle = L"470020"},
         L"0/359/18 Dummy=-1 Dummy=-1"},
        {"open-out vent of another system: nothing", B{.lUseCase = 27, .pszArticle = L"470NAR", .bOpenOut = true},
         L"0/27/12 Dummy=-1 Dummy=-1"},
        {"open-out Pivora vent", B{.lUseCase = 201, .lSystem = 1, .lProfileType = 939, .bOpenOut = true},
         L"0/27/1 ProfileType=Pivora Dummy=-1"},
        // Shell frames.
        {"shell frame 996", B{.lSystem = 8, .lProfileType = 996}, L"0/8/8 ProfileType=Statik Blendrahmen mit Wandabdeckung WF Dummy=-1",
         25.0},
        {"786 with outer reinforcement", B{.lSystem = 36, .lProfileType = 786},
         L"0/8/36 ProfileType=L-Fervoprofil Anschlag und Statik aussen Dummy=-1", 0.2},
        {"786 of system 148", B{.lSystem = 148, .lProfileType = 786}, L"0/8/148 ProfileType=T-Fervoprofil Dummy=-1",
         0.2},
        {"other profile with outer reinforcement", B{.lSystem = 199, .lProfileType = 2},
         L"0/8/199 ProfileType=T-Fervoprofil Dummy=-1", 0.2},
        {"other profile, reinforcement 0.1", B{.lSystem = 47, .lProfileType = 786}, L"0/8/47 Dummy=-1 Dummy=-1", 0.1},
        // Outer frames.
        {"change profile with stop lug, rebate outward",
         B{.lSystem = 17, .lProfileType = 40, .pszArticle = L"470044", .lLeftDirection = 5},
         L"0/8/17 PrOutsideOpen=1 ProfileType=Wechselprofil nach aussen öffnend mit Anschlag"},
        {"change profile glazed outside", B{.lSystem = 18, .lProfileType = 40, .pszArticle = L"470041", .lLeftDirection = 5},
         L"0/8/18 PrOutsideOpen=1 ProfileType=Wechselprofil aussen Verglasung"},
        {"change profile opening outwards, open out, answers at once",
         B{.lSystem = 31, .lProfileType = 40, .bOpenOut = true, .lLeftDirection = 5},
         L"0/8/31 PrOutsideOpen=1 ProfileType=Wechselprofil nach aussen öffnend open out"},
        {"Z-profile", B{.lSystem = 34, .lProfileType = 38, .lLeftDirection = 5},
         L"0/8/34 PrOutsideOpen=1 ProfileType=Z-Profile"},
        {"Z-profile with the rebate inward", B{.lSystem = 34, .lProfileType = 38}, L"0/8/34 PrOutsideOpen=0 Dummy=-1"},
        {"54 with side 1267 and an outer right rebate",
         B{.lSystem = 79, .lProfileType = 54, .pszArticle = L"471267", .lRightDirection = 5, .dRightWelt = 20.0},
         L"0/8/79 ProfileType=aussen Vantrix Dummy=-1"},
        {"1058 with side 1267, right rebate inward",
         B{.lSystem = 82, .lProfileType = 1058, .pszArticle = L"471267", .dRightWelt = 20.0},
         L"0/8/82 PrOutsideOpen=0 Dummy=-1"},
        {"1058 with side 1267, outer right rebate without welt",
         B{.lSystem = 82, .lProfileType = 1058, .pszArticle = L"471267", .lRightDirection = 5},
         L"0/8/82 PrOutsideOpen=0 Dummy=-1"},
        {"1 with the centre-glazing side", B{.lSystem = 85, .pszArticle = L"471155"},
         L"0/8/85 ProfileType=mittige Verglasung Dummy=-1"},
        {"open-out change profile 547", B{.lSystem = 88, .lProfileType = 547, .bOpenOut = true},
         L"0/8/88 ProfileType=open out, Wechselprofil für Verglasung von innen Dummy=-1"},
        {"open-out frame", B{.lSystem = 166, .lProfileType = 2, .bOpenOut = true},
         L"0/8/166 ProfileType=open out Dummy=-1"},
        {"AK profile 506 of system 3", B{.lSystem = 3, .lProfileType = 506}, L"0/8/3 ProfileType=AK-Profil Dummy=-1"},
        {"AK profile 514 of system 245", B{.lSystem = 245, .lProfileType = 514}, L"0/8/245 ProfileType=AK-Profil Dummy=-1"},
        {"506 of system 5", B{.lSystem = 5, .lProfileType = 506}, L"0/8/5 PrOutsideOpen=0 Dummy=-1"},
        {"575 of system 1", B{.lSystem = 1, .lProfileType = 575},
         L"0/8/1 ProfileType=T-Profil verdecktliegende Entwässerung Dummy=-1"},
        {"575 of system 81", B{.lSystem = 81, .lProfileType = 575},
         L"0/8/81 ProfileType=T-Profil verdecktliegende Entwässerung Dummy=-1"},
        {"575 of system 82", B{.lSystem = 82, .lProfileType = 575}, L"0/8/82 PrOutsideOpen=0 Dummy=-1"},
        {"pivot window of a transom of system 167", B{.lUseCase = 10, .lSystem = 167, .lProfileType = 2},
         L"0/8/167 PrOutsideOpen=0 Pivot Window=1", 0.0, true},
        {"pivot window of system 168", B{.lSystem = 168, .lProfileType = 2}, L"0/8/168 PrOutsideOpen=0 Dummy=-1", 0.0,
         true},
        {"pivot window of a profile of use case 188", B{.lUseCase = 188, .lSystem = 81, .lProfileType = 2},
         L"0/8/81 PrOutsideOpen=0 Dummy=-1", 0.0, true},
        {"system 81 without the pivot window", B{.lSystem = 81, .lProfileType = 2}, L"0/8/81 PrOutsideOpen=0 Dummy=-1"},
        {"Fervo 565", B{.lSystem = 200, .lProfileType = 565}, L"0/8/200 ProfileType=L-Fervoprofil Statik aussen Dummy=-1"},
        {"Fervo 565 of a system without outer-frame rule", B{.lProfileType = 565}, L"0/8/12 Dummy=-1 Dummy=-1"},
        {"door vent", B{.lUseCase = 31, .lSystem = 1, .lProfileType = 565, .bOpenOut = true},
         L"0/31/1 Dummy=-1 Dummy=-1"},
    };
    for (const SRow& row : vctRows) {
        SCOPED_TRACE(row.pszName);
        CTestBarBuilder bar(row.bar.lUseCase, 1000.0, row.bar.pszArticle, row.bar.lSystem);
        Build(bar, row.bar);
        bar.Piece()->SetOutReinforce2(row.dOutReinforce2);
        // The rows share m_notch, so a new list is set even when it stays empty: that takes away
        // the PivotWindow of the row before.
        CEavAttrList info;
        if (row.bPivotWindow)
            info.AddBool(L"PivotWindow", true);
        m_notch.SetWorkingInfo(info);
        CKeyOf<CTarmexFalzNotch> notch(bar.Piece());
        EXPECT_EQ(notch.Key(&m_notch), row.strExpected);
    }
}
