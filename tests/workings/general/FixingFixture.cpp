/*
 * Sets up and clears away the data the fixing tests run on, and gives them helpers to add rules
 * and workings and to read results. The constructor loads the host data and the macro row before
 * it initialises the creator; derived fixtures and test bodies add their rules after that. Bars
 * then receive workings through the static helpers, and the macros a layout returns are reduced to
 * plain numbers for comparison. Host data and rules handling are reached through static access,
 * not owned by the fixture, so the destructor has to clear them.
 */
#include "FixingFixture.h"

#include "dbi/DirectSQL.h"
#include "eav/AttrList.h"
#include "host/HostDataFile.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestHostData.h"


namespace {

// Expected positions depend on these numbers. With welt 23 for system 12, a joint at 1000 mm ends
// the stretch before it at 977; less the 150 mm edge, that gives 827 mm, or 8270 in tenths. Tests
// also use systems without an entry here, such as 203 and 223.
const char* const s_pszHostData = R"({
  "format": "tarmex-host-data",
  "systems": [
    { "id": 12, "name": "W 72", "kind": 2, "welt": 23.0 },
    { "id": 30, "name": "D 75", "kind": 3, "welt": 25.0 },
    { "id": 31, "name": "Ovin 31", "kind": 2, "families": ["Ovin"], "welt": 0.0 },
    { "id": 60, "name": "BS 60", "kind": 2, "families": ["BS"], "welt": 0.0 },
    { "id": 61, "name": "Ovin 61", "kind": 2, "families": ["Ovin"], "welt": 0.0 },
    { "id": 68, "name": "QV 68", "kind": 2, "welt": 0.0 },
    { "id": 105, "name": "QV120", "kind": 2, "welt": 0.0 },
    { "id": 111, "name": "QV70F", "kind": 2, "welt": 0.0 },
    { "id": 131, "name": "Variabel", "kind": 2, "welt": 0.0 },
    { "id": 237, "name": "QV160", "kind": 2, "welt": 0.0 }
  ],
  "useCases": [ { "id": 8, "name": "Blendrahmen", "families": ["OuterFrame"] },
                { "id": 9, "name": "Pfosten" }, { "id": 10, "name": "Riegel" },
                { "id": 27, "name": "Flügelrahmen", "families": ["Vent"] },
                { "id": 30, "name": "Türblendrahmen", "families": ["OuterFrame"] } ],
  "profiles": [ { "article": "470010", "profileType": 1, "width": 50.0, "depth": 72.0, "chamber": 24.0 },
                { "article": "OVIN-I", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [110] },
                { "article": "OVIN-L", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [109] },
                { "article": "OVIN-IL", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [109, 110] } ],
  "articles": [ { "article": "QV-SCHIENE", "measures": { "dOffsetX": 12.5 } } ],
  "kindFamilies": { "Window": [1], "HouseDoor": [7] },
  "profileTypeFamilies": { "Expansion": [58] },
  "textFamilies": { "ConnectedWithExpansionProfile": ["Pfosten Dehnstoss"] },
  "openingTypes": [ { "id": 40, "vents": 1, "families": ["OneVent"] },
                    { "id": 41, "vents": 2 },
                    { "id": 42, "vents": 1, "families": ["OneVent", "BottomOuterFrame"] },
                    { "id": 43, "vents": 2 } ],
  "lookups": { "pbzUseCase": [ { "openingType": 43, "result": 2 } ],
               "ventRailNo": [ { "system": 105, "leafNo": 1, "result": 1 }, { "system": 105, "leafNo": 3, "result": 3 },
                               { "system": 105, "leafNo": 5, "result": 2 }, { "system": 105, "leafNo": 6, "result": 3 },
                               { "system": 105, "leafNo": 8, "result": 2 }, { "system": 105, "leafNo": 9, "result": 1 },
                               { "system": 105, "leafNo": 10, "result": 3 }, { "system": 105, "leafNo": 11, "result": 2 },
                               { "system": 105, "leafNo": 21, "result": 0 } ] },
  "fabricationData": [
    { "number": 1, "fixing": { "minLengthTwoFixings": 300, "maxLengthTwoFixings": 1000, "maxFixingDistance": 700 } },
    { "number": 2, "fixing": { "minLengthTwoFixings": 300, "maxLengthTwoFixings": 1000, "maxFixingDistance": 700 },
      "fixingHoleHingeSideAdapt": true }
  ]
})";

} // namespace

FixingTest::FixingTest()
{
    LoadTestHostData(s_pszHostData);
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    // AddFixingRule writes macro 55 and table 1 into each rule, so this row has to keep the same
    // pair.
    sql.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                L"VALUES (?, ?, ?, ?)",
                CDbiParams{L"Befestigungsbohrung", 55L, 2L, 1L});
    // A scope of its own keeps this message out of m_ui, where the test of a fixing off the bar
    // expects exactly one message.
    CScriptedUserInterfaceScope ui; // the settings hold no row for the machine: told once
    m_creator.Init();
}

FixingTest::~FixingTest()
{
    // The destructor body runs before the members are destroyed, so m_db still exists while the
    // rules handling is cleared.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    CHostDataFile::Clear();
}

// The name and value pairs are the rule's conditions: "OpeningCode" with "1" serves a field of
// opening code 1 and leaves one of code 3 without fixings.
void FixingTest::AddFixingRule(long lType, long lUseCaseID, long lSystem, const CString& strName1,
                               const CString& strWert1, const CString& strName2, const CString& strWert2,
                               const CString& strRefPoint, const CString& strM2)
{
    // The counter runs on across the tests of a process although each has a fresh database, so
    // numbers are unique but a test's first rule need not be number 1.
    static long s_lCurrentNr = 0;
    CDirectSQL sql;
    sql.Connect(L"GeneralWorking");
    sql.Execute(L"INSERT INTO GeneralWorking (CurrentNr, WorkID, Type, UseCaseID, System, Name1, Wert1, Name2, Wert2, "
                L"MacroNr, TableNr, RefPoint, M1, M2) VALUES (?, 104, ?, ?, ?, ?, ?, ?, ?, 55, 1, ?, '0', ?)",
                CDbiParams{++s_lCurrentNr, lType, lUseCaseID, lSystem, strName1, strWert1, strName2, strWert2,
                           strRefPoint, strM2});
}

// Only a negative type leaves the info out; 0 is stored as a type. The reference points into the
// bar's collection, so the bar has to outlive its use.
CPbzWorking& FixingTest::AddFixingWorking(CTestBarBuilder& bar, long lFixingType)
{
    bar.Working(1, 104, 4);
    CPbzWorking& working = *bar.Piece()->GetWorkingCollection().back();
    if (lFixingType >= 0) {
        CEavAttrList info;
        info.AddLong(L"FixingType", lFixingType);
        working.SetWorkingInfo(info);
    }
    return working;
}

// The distance is in millimetres, the macros' measures in tenths: a hinge at 1000.0 covers 920 to
// 1080, and a fixing moved behind it stands at 10950. Repeated calls add further hinges.
void FixingTest::AddHinge(CTestBarBuilder& bar, double dInstallDistance)
{
    bar.Working(4, 1, 4);
    CEavAttrList hinge;
    hinge.AddDouble(L"InstallDistance", dInstallDistance);
    bar.Piece()->GetWorkingCollection().back()->SetWorkingInfo(hinge);
}

// Keeps the macros' order and gives one entry for each, so a macro without measure 1 shows up as
// -1 and does not shorten the list.
std::vector<long> FixingTest::Positions(const CTVector<CTarmexMacro>& vctMacros)
{
    std::vector<long> vct;
    for (const CTarmexMacro& macro : vctMacros) {
        // One local map serves both the search and the end check, as iterators of different maps
        // must not be compared.
        const std::map<long, long> mapMasses = macro.GetMasses();
        const auto it = mapMasses.find(1);
        vct.push_back(it == mapMasses.end() ? -1 : it->second);
    }
    return vct;
}
