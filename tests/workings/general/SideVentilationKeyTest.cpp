// The rule key of the side ventilation, row by row: frames by system and profile type, vents by their
// vent text and, by system, by rebate shape, half shell, second welt and Vantrix flag.

#include "LayoutWorkingsFixture.h"

#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "support/TestHostData.h"
#include "workings/general/TarmexSideVentilation.h"
#include "workings/general/TarmexSideVentilationWorking.h"

#include <string>

namespace {

// Systems: 5 and 60 are BS systems whose vents are "Fluegel,aufschlag", 31 a BS system of the Ovin
// family with the same vent text; every other vent is "Fluegel". Door systems 1001 and 1002 stand for
// the QV systems 5 and 1500.
const char* const s_pszSideVentilationHostData = R"({
  "format": "tarmex-host-data",
  "systems": [
    { "id": 5, "name": "BS 5", "kind": 2, "families": ["BS"] },
    { "id": 60, "name": "BS 60", "kind": 2, "families": ["BS"] },
    { "id": 31, "name": "Ovin 31", "kind": 2, "families": ["BS", "Ovin"] },
    { "id": 1001, "name": "Tuer 1001", "kind": 3, "qvSystem": 5 },
    { "id": 1002, "name": "Tuer 1002", "kind": 3, "qvSystem": 1500 }
  ],
  "useCases": [ { "id": 8, "name": "Blendrahmen", "families": ["OuterFrame"] },
                { "id": 9, "name": "Pfosten" },
                { "id": 27, "name": "Fluegelrahmen", "families": ["Vent"] } ],
  "profiles": [
    { "article": "470010", "profileType": 1, "width": 50.0, "depth": 72.0, "chamber": 24.0 },
    { "article": "GLIDON", "profileType": 1, "width": 50.0, "depth": 72.0, "families": ["Ovin_BS_GlidonWindow"] },
    { "article": "FR1155", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [1155] },
    { "article": "FR1267", "profileType": 54, "width": 50.0, "depth": 72.0, "sides": [1267] },
    { "article": "V440-6", "profileType": 440, "width": 50.0, "depth": 72.0, "measures": { "lContourID": 6 } },
    { "article": "V440-200", "profileType": 440, "width": 50.0, "depth": 72.0, "measures": { "lContourID": 200 } },
    { "article": "V440-7", "profileType": 440, "width": 50.0, "depth": 72.0, "measures": { "lContourID": 7 } },
    { "article": "V67-N", "profileType": 67, "width": 50.0, "depth": 72.0, "measures": { "tInfo": "Vantrix normal" } },
    { "article": "V67-R", "profileType": 67, "width": 50.0, "depth": 72.0, "measures": { "tInfo": "Vantrix RWA" } },
    { "article": "V67-X", "profileType": 67, "width": 50.0, "depth": 72.0, "measures": { "tInfo": "Vantrix" } },
    { "article": "OO-40", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 64 } },
    { "article": "OO-0", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 0 } },
    { "article": "V15-2", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 2 } },
    { "article": "V15-4", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 4 } },
    { "article": "SHELL", "profileType": 15, "width": 50.0, "depth": 72.0, "components": [ { "article": "SH-9", "useCase": 2 } ] }
  ],
  "lookups": { "ventFrameType": [ { "system": 5, "result": "Fluegel,aufschlag" },
                                  { "system": 60, "result": "Fluegel,aufschlag" },
                                  { "system": 31, "result": "Fluegel,aufschlag" },
                                  { "article": "*", "result": "Fluegel" } ] }
})";

// Checks the rule key that the side ventilation forms from a bar, without laying out a macro or
// storing a rule row. The fixture loads the host data that the articles, vent texts and door
// systems of the rows refer to. Each table row describes a bar; the test builds it, lets the probe
// form the conditions and compares the key, written as one line of text, with the expected
// pattern. A row may run over several systems, with a new bar, working and probe for each.
class SideVentilationKeyTest : public LayoutWorkingsTest
{
protected:
    SideVentilationKeyTest() { LoadTestHostData(s_pszSideVentilationHostData); }
};

// The working with its key opened for the tests.
class CSideVentilationProbe : public CTarmexSideVentilationWorking
{
public:
    using CTarmexSideVentilationWorking::CTarmexSideVentilationWorking;
    // "UseCaseID, System, Name1/Wert1, Name2/Wert2" after the conditions were formed, and "no working"
    // when they refuse the bar.
    std::wstring Key(CPbzWorking* pWorking)
    {
        // The conditions are formed from the working, so it has to be set first. The getters below
        // read what SetWorkingConditions left behind, which is why the text is put together after
        // that call.
        SetWorking(pWorking);
        const bool bWorked = SetWorkingConditions();
        // The key is written out even when the bar is refused, so a row can also pin down how far
        // it was formed: a Glidon vent still shows 27, 12 and ProfileType/-1 before "no working".
        const CString str = CEavException::FormatText(L"%ld, %ld, %s/%s, %s/%s", GetUseCaseID(), GetSystem(true),
                                                      GetExtraName(1), GetExtraValue(1), GetExtraName(2),
                                                      GetExtraValue(2));
        return std::wstring(static_cast<const wchar_t*>(str)) + (bWorked ? L"" : L" no working");
    }
};

// One bar as a row describes it.
struct SVentilatedBar
{
    // 8 is a frame and 27 a vent. A mullion, 9, is keyed as a frame, so its expected text starts
    // with 8.
    long lUseCase;
    long lSystem;
    // Set on the piece after it is built and so independent of the article's own type: 470010 is
    // type 1 in the host data but serves rows with 506 or 939.
    long lProfileType;
    // Brings in what the row cannot set directly: side ids, contour, Vantrix text, fitting flags,
    // families and components. The default has none of these, so a row that needs one has to name
    // its article.
    const wchar_t* pszArticle = L"470010";
    // For a frame this replaces the profile type's text: 506 in system 1 gives "open out" instead
    // of "T-Profil AK", and it keeps a Glidon window from being refused. For a vent it counts if
    // the article has fitting flags: 64 adds the gear-box hinge, 0 gives plain "open out", and
    // without flags the vent text stays.
    bool bOpenOut = false;
    // The low four bits choose the rebate side of a vent: 1 means side 6, 3 means side 4, and 2
    // means none. 0x11 therefore acts like 1.
    long lPositionCode = 0;
    // Which side matters depends on the step under test. The design value is read on the rebate
    // side, the second welt on the side opposite: with position code 1, a design rebate has to be
    // on 6 and a second welt on 4.
    long lRebateSide = 0; // the rebate of this side gets the type and welt below
    // 3, 8 and 100 give FalzType/design in the rows, while 4 does not.
    long lRebateType = 0;
    // Reaches the key in systems 170 (27.8) and 167 (28.0). The match is tight: 27.80001 in system
    // 170 leaves the second name at Dummy, and so does 27.8 in system 167.
    double dRebateWelt = 0.0;
    // Replaces the bar's system in the key if it is above 1000 and its QV system is below 1000.
    // 1001 leads to 5 and is keyed so; 1002 leads to 1500 and 1000 itself is not above the limit,
    // so both keep the bar's system.
    long lDoorSystem = 0; // of the bar's field; 0: no field
};

struct SVentilationKeyCase
{
    const char* pszName;
    // The rows fill this by position, so a new field belongs at the end with a default; inserting
    // one earlier would shift the values of the longer rows.
    SVentilatedBar bar;
    // Rows whose key shows another system than the bar's must spell the number out: the door
    // system row builds a bar of system 1 but expects 5.
    const wchar_t* pszExpected; // "%ld" stands for the system of each of the systems below
    // Replaces the bar's own system instead of adding to it, so that system has to be repeated
    // here to be run. System 5 is missing from the long vent list because its vent text is
    // "Fluegel,aufschlag", which would not fit that pattern.
    std::vector<long> vctSystems = {};
};

// A pattern without "%ld" comes back as it stands, since a surplus argument is ignored. A literal
// percent sign in a pattern would have to be doubled.
std::wstring VentilationKeyFor(const wchar_t* pszPattern, long lSystem)
{
    // The string copies the characters before the temporary returned by FormatText is destroyed at
    // the end of this statement.
    return std::wstring(static_cast<const wchar_t*>(CEavException::FormatText(pszPattern, lSystem)));
}

} // namespace

TEST_F(SideVentilationKeyTest, KeyFollowsTheFrameAndVentTables)
{
    // Later steps can overwrite earlier ones, so several rows combine two conditions. A vent of
    // system 5 with a design rebate on its rebate side first has FalzType/design; the half shell
    // then takes over the name, and as 470010 has no component the value stays, giving
    // PrASchale/design. With SHELL the value is the order number SH-9. Other rows cross a profile
    // with the wrong group of systems, such as 54 in system 8, to show that both have to fit.
    const std::vector<SVentilationKeyCase> vctCases = {
        // Frames: the first row by system, each with one of its profile types.
        {"opening outward", {8, 1, 54}, L"8, %ld, ProfileType/aussen oeffnend, Dummy/-1", {1, 28}},
        {"opening outward 544", {8, 3, 544}, L"8, %ld, ProfileType/aussen oeffnend, Dummy/-1", {3, 200}},
        {"opening outward 546", {8, 5, 546}, L"8, %ld, ProfileType/aussen oeffnend, Dummy/-1", {5, 201}},
        {"opening outward 567", {8, 25, 567}, L"8, %ld, ProfileType/aussen oeffnend, Dummy/-1", {25, 245}},
        {"opening outward 1058", {8, 26, 1058}, L"8, %ld, ProfileType/aussen oeffnend, Dummy/-1", {26}},
        {"opening outward 1172", {8, 27, 1172}, L"8, %ld, ProfileType/aussen oeffnend, Dummy/-1", {27}},
        {"opening outward with side 1267", {8, 1, 54, L"FR1267"}, L"8, 1, ProfileType/aussen Vantrix, Dummy/-1"},
        {"T profile AK", {8, 1, 506}, L"8, 1, ProfileType/T-Profil AK, Dummy/-1"},
        {"L profile AK", {8, 1, 514}, L"8, 1, ProfileType/L-Profil AK, Dummy/-1"},
        {"Pivora mullion of the first row", {8, 1, 554}, L"8, 1, ProfileType/Pfosten Pivora, Dummy/-1"},
        {"L Fervo profile", {8, 1, 565}, L"8, 1, ProfileType/L-Fervoprofil Statik aussen, Dummy/-1"},
        {"T Fervo profile", {8, 1, 574}, L"8, 1, ProfileType/T-Fervoprofil Statik aussen, Dummy/-1"},
        {"T profile of hidden drainage", {8, 1, 575}, L"8, 1, ProfileType/T-Profil verdeckte Entwaesserung, Dummy/-1"},
        {"a mullion counts as frame", {9, 1, 506}, L"8, 1, ProfileType/T-Profil AK, Dummy/-1"},
        // The second row.
        {"T Fervo profile 61", {8, 8, 61}, L"8, %ld, ProfileType/T-Fervoprofil Statik aussen, Dummy/-1", {8, 36, 47}},
        {"L Fervo profile 786", {8, 36, 786}, L"8, %ld, ProfileType/L-Fervoprofil Statik aussen, Dummy/-1", {8, 36}},
        {"L Fervo profile 996", {8, 47, 996}, L"8, 47, ProfileType/L-Fervoprofil Statik aussen, Dummy/-1"},
        {"a profile of the first row in the second", {8, 8, 54}, L"8, 8, Dummy/-1, Dummy/-1"},
        {"a profile of the first row in another system", {8, 12, 506}, L"8, 12, Dummy/-1, Dummy/-1"},
        {"a profile of the second row in the first", {8, 1, 61}, L"8, 1, Dummy/-1, Dummy/-1"},
        // System 31.
        {"system 31, profile 1 with side 1155: no ventilation", {8, 31, 1, L"FR1155"},
         L"8, 31, Dummy/-1, Dummy/-1 no working"},
        {"system 31, profile 1 without side 1155", {8, 31, 1}, L"8, 31, Dummy/-1, Dummy/-1"},
        {"system 31, another profile with side 1155", {8, 31, 2, L"FR1155"}, L"8, 31, Dummy/-1, Dummy/-1"},
        // Any system, after the rows.
        {"Pivora 549", {8, 12, 549}, L"8, 12, ProfileType/Pivora, Dummy/-1"},
        {"Pivora 553", {8, 12, 553}, L"8, 12, ProfileType/Pivora, Dummy/-1"},
        {"Pivora 555", {8, 1, 555}, L"8, 1, ProfileType/Pivora, Dummy/-1"},
        {"Pivora mullion 554", {8, 12, 554}, L"8, 12, ProfileType/Pfosten Pivora, Dummy/-1"},
        // Open out, the Glidon window and the door system.
        {"an open-out frame: nothing more", {8, 1, 506, L"470010", true}, L"8, 1, ProfileType/open out, Dummy/-1"},
        {"an open-out Glidon window is worked", {8, 12, 1, L"GLIDON", true},
         L"8, 12, ProfileType/open out, Dummy/-1"},
        {"a Glidon window: no working", {8, 12, 1, L"GLIDON"}, L"8, 12, Dummy/-1, Dummy/-1 no working"},
        {"a Glidon vent: no working", {27, 12, 1, L"GLIDON"}, L"27, 12, ProfileType/-1, Dummy/-1 no working"},
        {"a door system above 1000 keys its QV system", {8, 1, 506, L"470010", false, 0, 0, 0, 0.0, 1001},
         L"8, 5, ProfileType/T-Profil AK, Dummy/-1"},
        {"a door system whose QV system is 1000 or more: the bar's", {8, 1, 506, L"470010", false, 0, 0, 0, 0.0, 1002},
         L"8, 1, ProfileType/T-Profil AK, Dummy/-1"},
        {"a door system of 1000: the bar's", {8, 1, 506, L"470010", false, 0, 0, 0, 0.0, 1000},
         L"8, 1, ProfileType/T-Profil AK, Dummy/-1"},

        // Vents: the text.
        {"a vent", {27, 1, 1}, L"27, 1, ProfileType/Fluegel, Dummy/-1"},
        {"a Pivora vent", {27, 1, 939}, L"27, 1, ProfileType/Pivora, Dummy/-1"},
        {"steel contour 6", {27, 1, 440, L"V440-6"}, L"27, 1, ProfileType/Fluegel,Stahlkontur, Dummy/-1"},
        {"steel contour 200", {27, 1, 440, L"V440-200"}, L"27, 1, ProfileType/Fluegel,Stahlkontur, Dummy/-1"},
        {"another contour", {27, 1, 440, L"V440-7"}, L"27, 1, ProfileType/Fluegel, Dummy/-1"},
        {"Vantrix normal", {27, 1, 67, L"V67-N"}, L"27, 1, ProfileType/Fluegel,nach aussen,Vantrix, Dummy/-1"},
        {"Vantrix RWA", {27, 1, 67, L"V67-R"}, L"27, 1, ProfileType/Fluegel,nach aussen,Vantrix RWA, Dummy/-1"},
        {"another Vantrix text", {27, 1, 67, L"V67-X"}, L"27, 1, ProfileType/Fluegel, Dummy/-1"},
        {"open out with a gear-box hinge", {27, 1, 1, L"OO-40", true},
         L"27, 1, ProfileType/open out, GearBoxHinge, Dummy/-1"},
        {"open out without one", {27, 1, 1, L"OO-0", true}, L"27, 1, ProfileType/open out, Dummy/-1"},
        {"open out without fitting flags: the vent text", {27, 1, 1, L"470010", true},
         L"27, 1, ProfileType/Fluegel, Dummy/-1"},
        // The four steps of the first row: the rebate's shape on the rebate side.
        {"a design rebate 100 on side 6", {27, 1, 1, L"470010", false, 1, 6, 100, 20.0},
         L"27, 1, ProfileType/Fluegel, FalzType/design"},
        {"a design rebate 8 on side 4", {27, 1, 1, L"470010", false, 3, 4, 8, 20.0},
         L"27, 1, ProfileType/Fluegel, FalzType/design"},
        {"a design rebate 3 on side 4", {27, 1, 1, L"470010", false, 3, 4, 3, 20.0},
         L"27, 1, ProfileType/Fluegel, FalzType/design"},
        {"the low four bits of the position code", {27, 1, 1, L"470010", false, 0x11, 6, 3, 20.0},
         L"27, 1, ProfileType/Fluegel, FalzType/design"},
        {"another rebate type", {27, 1, 1, L"470010", false, 3, 4, 4, 20.0}, L"27, 1, ProfileType/Fluegel, Dummy/-1"},
        {"the design rebate on the other side", {27, 1, 1, L"470010", false, 1, 4, 3, 20.0},
         L"27, 1, ProfileType/Fluegel, Dummy/-1"},
        {"no rebate side", {27, 1, 1, L"470010", false, 2, 4, 3, 20.0}, L"27, 1, ProfileType/Fluegel, Dummy/-1"},
        // The half shell.
        {"a BS vent of the stop kind: the half shell", {27, 5, 1}, L"27, 5, ProfileType/Fluegel,aufschlag, PrASchale/-1"},
        {"its component's order number", {27, 5, 15, L"SHELL"},
         L"27, 5, ProfileType/Fluegel,aufschlag, PrASchale/SH-9"},
        {"the half shell takes the name and keeps the design value", {27, 5, 1, L"470010", false, 3, 4, 3, 20.0},
         L"27, 5, ProfileType/Fluegel,aufschlag, PrASchale/design"},
        {"an Ovin BS vent has no half shell", {27, 31, 1}, L"27, 31, ProfileType/Fluegel,aufschlag, Dummy/-1"},
        {"a BS vent outside the first row has no half shell", {27, 60, 1}, L"27, 60, ProfileType/-1, Dummy/-1"},
        // The second welt of system 170, opposite the rebate side.
        {"system 170, second welt 27.8", {27, 170, 1, L"470010", false, 1, 4, 0, 27.8},
         L"27, 170, ProfileType/Fluegel, SecondWelt/27.8"},
        {"system 170, second welt 27.80001", {27, 170, 1, L"470010", false, 1, 4, 0, 27.80001},
         L"27, 170, ProfileType/Fluegel, Dummy/-1"},
        {"another system, second welt 27.8", {27, 1, 1, L"470010", false, 1, 4, 0, 27.8},
         L"27, 1, ProfileType/Fluegel, Dummy/-1"},
        // The Vantrix flag of profile 15.
        {"profile 15 with fitting flag 2", {27, 1, 15, L"V15-2"}, L"27, 1, ProfileType/Vantrix Fluegel,aufschlag, Dummy/-1"},
        {"profile 15 without it", {27, 1, 15, L"V15-4"}, L"27, 1, ProfileType/Fluegel, Dummy/-1"},

        // Vents by system.
        {"the systems of the first row", {27, 1, 1, L"470010", false, 3, 4, 3, 20.0},
         L"27, %ld, ProfileType/Fluegel, FalzType/design",
         {1, 2, 3, 4, 6, 7, 15, 16, 17, 18, 25, 26, 27, 28, 52, 79, 81, 83, 85, 101, 119, 120, 166, 168, 169, 170, 198,
          200, 201, 245}},
        {"systems 8, 9, 36 and 47: the text alone", {27, 8, 1, L"470010", false, 3, 4, 3, 20.0},
         L"27, %ld, ProfileType/Fluegel, Dummy/-1", {8, 9, 36, 47}},
        {"systems 148 and 199 with profile 15", {27, 148, 15, L"V15-2", false, 3, 4, 3, 20.0},
         L"27, %ld, ProfileType/Fluegel, Dummy/-1", {148, 199}},
        {"systems 148 and 199 with another profile", {27, 148, 1}, L"27, %ld, ProfileType/-1, Dummy/-1", {148, 199}},
        {"system 34 with profile 543: the vent text as told", {27, 34, 543, L"OO-40", true},
         L"27, 34, ProfileType/Fluegel, Dummy/-1"},
        {"system 34 with another profile", {27, 34, 1}, L"27, 34, ProfileType/-1, Dummy/-1"},
        {"system 34 with another profile, open out", {27, 34, 1, L"OO-40", true},
         L"27, 34, ProfileType/open out, Dummy/-1"},
        {"system 167, second welt 28.0", {27, 167, 1, L"470010", false, 3, 6, 0, 28.0},
         L"27, 167, ProfileType/-1, SecondWelt/28.0"},
        {"system 167, another second welt", {27, 167, 1, L"470010", false, 3, 6, 0, 27.8},
         L"27, 167, ProfileType/-1, Dummy/-1"},
        {"any other system", {27, 14, 1, L"470010", false, 3, 4, 3, 20.0}, L"27, %ld, ProfileType/-1, Dummy/-1",
         {14, 19, 24, 29, 30, 53, 171, 246}},
    };
    for (const SVentilationKeyCase& c : vctCases) {
        const std::vector<long> vctSystems = c.vctSystems.empty() ? std::vector<long>{c.bar.lSystem} : c.vctSystems;
        for (long lSystem : vctSystems) {
            // The system is part of the trace because one row can run over thirty of them and the
            // name alone would not tell which failed.
            SCOPED_TRACE(testing::Message() << c.pszName << ", system " << lSystem);
            CTestBarBuilder bar(c.bar.lUseCase, 1000.0, c.bar.pszArticle, lSystem);
            bar.Piece()->SetProfileType(c.bar.lProfileType);
            bar.Piece()->SetOpenOut(c.bar.bOpenOut);
            bar.Piece()->SetPositionCode(c.bar.lPositionCode);
            // Without a side the bar gets no rebate, and the row's type and welt have no effect.
            if (c.bar.lRebateSide != 0)
                bar.Rebate(c.bar.lRebateSide, c.bar.lRebateType, c.bar.dRebateWelt);
            // The field has to exist before GetField can return it, so it is added just for rows
            // with a door system.
            if (c.bar.lDoorSystem != 0) {
                bar.Field(1, 300);
                bar.GetField(1)->SetDoorSystem(c.bar.lDoorSystem, 0);
            }
            Join(bar);
            CPbzWorking working = General(102);
            CSideVentilationProbe probe(bar.Piece());
            // The side is the same for every row, so differences between the keys come from the
            // bar.
            probe.SetSide(PBZ::eSideRight);
            EXPECT_EQ(probe.Key(&working), VentilationKeyFor(c.pszExpected, lSystem));
        }
    }
}
