#include "JointWorkingsIIIFixture.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"

namespace {

// Systems: 30, 46, 79, 86 and 202 plain, 55 Ovin, 56 WF, 90 BS; 1030 a Dorvik door system standing for
// 30, 1099 one standing for 1500 (not mapped). Profile types 254 and 637 are sash bars, 85, 427 and 604
// door bottom rails. Articles carry the inner widths and measures the hole distances and keys ask for.
const char* const s_pszHostData = R"({
  "format": "tarmex-host-data",
  "systems": [
    { "id": 12, "name": "W 72", "kind": 2 },
    { "id": 30, "name": "30", "kind": 2 },
    { "id": 46, "name": "46", "kind": 2 },
    { "id": 55, "name": "Ovin", "kind": 2, "families": ["Ovin"] },
    { "id": 56, "name": "WF", "kind": 2, "families": ["WF"] },
    { "id": 79, "name": "79", "kind": 2 },
    { "id": 86, "name": "86", "kind": 2 },
    { "id": 90, "name": "BS", "kind": 2, "families": ["BS"] },
    { "id": 202, "name": "202", "kind": 2 },
    { "id": 1030, "name": "Dorvik 30", "kind": 2, "qvSystem": 30 },
    { "id": 1099, "name": "Dorvik 1500", "kind": 2, "qvSystem": 1500 }
  ],
  "useCases": [ { "id": 8, "name": "Blendrahmen" } ],
  "profileTypeFamilies": { "SashBar": [254, 637], "BottomRailDoor": [85, 427, 604] },
  "profiles": [
    { "article": "470010", "profileType": 1, "width": 50.0, "depth": 72.0, "chamber": 24.0 },
    { "article": "IW26", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "dInnerWidth": 26.0 } },
    { "article": "IW260001", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "dInnerWidth": 26.0001 } },
    { "article": "W73", "profileType": 1, "width": 50.0, "depth": 72.0, "values": { "innerWidth": 72.95 } },
    { "article": "W206", "profileType": 1, "width": 50.0, "depth": 72.0, "values": { "innerWidth": 206.0 } },
    { "article": "SIDE149", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [149] },
    { "article": "SIDE78", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [78] },
    { "article": "W100", "profileType": 85, "width": 50.0, "depth": 72.0, "values": { "innerWidth": 99.95 } },
    { "article": "RAIL4", "profileType": 85, "width": 50.0, "depth": 72.0, "values": { "connectorCenterDeviation": 4.0 } },
    { "article": "CHANGE", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "lChangeFlag": 1 } },
    { "article": "VENT271", "profileType": 271, "width": 50.0, "depth": 72.0 },
    { "article": "GROOVE", "profileType": 271, "width": 50.0, "depth": 72.0, "measures": { "bLockingBarGrooveShift": false } }
  ],
  "articles": [],
  "surfaces": [],
  "kindFamilies": { "Window": [1] },
  "lookups": { "ventFrameType": [ { "article": "VENT271", "result": "Fluegel,aufschlag" },
                                  { "article": "GROOVE", "result": "Fluegel,aufschlag" } ] },
  "techMasterValues": [],
  "openingTypes": [ { "id": 0, "vents": 0 } ],
  "fabricationData": [],
  "users": [ { "id": 1, "login": "werkstatt" } ],
  "currentUser": 1
})";

} // namespace

CJointWorkingsIIITest::CJointWorkingsIIITest() : CJointHolesTest(s_pszHostData) {}

CTestBarBuilder& CJointWorkingsIIITest::JointBar(long lSystem, long lJointType, long lWorkingType, double dPosition,
                                                 double dAngle, const wchar_t* pszConnArticle, double dConnChamber)
{
    CTestBarBuilder& bar = NewBar(8, 1000.0, L"470010", lSystem);
    bar.Joint(6, lJointType, dPosition, 9, 0, 0, dAngle).Working(2, lWorkingType, 6, 0);
    bar.Piece()->SetChamber(24.0);
    bar.GetJoined(0)->SetArticleNo(pszConnArticle);
    bar.GetJoined(0)->SetChamber(dConnChamber);
    bar.GetJoined(0)->SetProfileName(L"Anschluss");
    return bar;
}
