/*
 * Builds the master data text and the bar that tests derived from this fixture start from. The
 * constructor hands the text to the joint holes' fixture before the test body runs. JointBar then
 * makes a bar with joint 0 and one working tied to it, and SetConnectors adds connectors to that
 * same joint. The key, measure and mark helpers of the header read the bar's last working, so a
 * test builds its bar first, changes it next and asks for a result last.
 */
#include "JointWorkingsIIIFixture.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"

#include <string>

namespace {

// Systems: 30, 46, 79, 86 and 202 plain, 55 Ovin, 56 WF, 58 Ovin and WF, 59 Ovin and SL, 60 Ovin and
// AK, 245 Ovin, 77 AK, 90 BS; 1030 a Dorvik door system standing for 30, 1099 one standing for 1500 (not
// mapped). Profile types 254 and 637 are sash bars, 85, 427, 604 and 664 door bottom rails. Opening
// kind 1 is a window, 2 a fold-sliding opening, 3 a house door; opening code 5 opens outwards; opening
// type 40 is a pivot window. Articles carry the inner widths, sides, families and measures the hole
// distances and keys ask for; "IW<n>" has the inner width n (a little below, as the master data holds
// it: the tables read it raised by a tenth).
std::string HostData()
{
    // This literal stops inside the open "profiles" array, after the PIVOTVENT entry and without a
    // comma. The loop and the second literal continue the same array, so the three parts form
    // valid JSON only together and in this order.
    std::string str = R"({
  "format": "tarmex-host-data",
  "systems": [
    { "id": 12, "name": "W 72", "kind": 2 },
    { "id": 30, "name": "30", "kind": 2 },
    { "id": 46, "name": "46", "kind": 2 },
    { "id": 55, "name": "Ovin", "kind": 2, "families": ["Ovin"] },
    { "id": 56, "name": "WF", "kind": 2, "families": ["WF"] },
    { "id": 58, "name": "Ovin WF", "kind": 2, "families": ["Ovin", "WF"] },
    { "id": 59, "name": "Ovin SL", "kind": 2, "families": ["Ovin", "SL"] },
    { "id": 60, "name": "Ovin AK", "kind": 2, "families": ["Ovin", "AK"] },
    { "id": 245, "name": "Ovin 245", "kind": 2, "families": ["Ovin"] },
    { "id": 77, "name": "AK", "kind": 2, "families": ["AK"] },
    { "id": 79, "name": "79", "kind": 2 },
    { "id": 86, "name": "86", "kind": 2 },
    { "id": 90, "name": "BS", "kind": 2, "families": ["BS"] },
    { "id": 202, "name": "202", "kind": 2 },
    { "id": 1030, "name": "Dorvik 30", "kind": 2, "qvSystem": 30 },
    { "id": 1099, "name": "Dorvik 1500", "kind": 2, "qvSystem": 1500 }
  ],
  "useCases": [ { "id": 8, "name": "Blendrahmen" } ],
  "profileTypeFamilies": { "SashBar": [254, 637], "BottomRailDoor": [85, 427, 604, 664] },
  "profiles": [
    { "article": "470010", "profileType": 1, "width": 50.0, "depth": 72.0, "chamber": 24.0 },
    { "article": "IW26", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "dInnerWidth": 26.0 } },
    { "article": "IW260001", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "dInnerWidth": 26.0001 } },
    { "article": "W73", "profileType": 1, "width": 50.0, "depth": 72.0, "values": { "innerWidth": 72.95 } },
    { "article": "W206", "profileType": 1, "width": 50.0, "depth": 72.0, "values": { "innerWidth": 206.0 } },
    { "article": "SIDE149", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [149] },
    { "article": "SIDE78", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [78] },
    { "article": "SIDE1318", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [1318] },
    { "article": "W100", "profileType": 85, "width": 50.0, "depth": 72.0, "values": { "innerWidth": 99.95 } },
    { "article": "RAIL4", "profileType": 85, "width": 50.0, "depth": 72.0, "values": { "connectorCenterDeviation": 4.0 } },
    { "article": "813271", "profileType": 85, "width": 50.0, "depth": 72.0, "values": { "connectorCenterDeviation": 4.0 } },
    { "article": "895312", "profileType": 85, "width": 50.0, "depth": 72.0, "values": { "connectorCenterDeviation": 4.0 } },
    { "article": "861415", "profileType": 85, "width": 50.0, "depth": 72.0, "values": { "connectorCenterDeviation": 4.0 } },
    { "article": "813208", "profileType": 85, "width": 50.0, "depth": 72.0, "values": { "connectorCenterDeviation": 4.0 } },
    { "article": "895327", "profileType": 85, "width": 50.0, "depth": 72.0, "values": { "connectorCenterDeviation": 4.0 } },
    { "article": "CHANGE", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "lChangeFlag": 1 } },
    { "article": "AKPROF", "profileType": 1, "width": 50.0, "depth": 72.0, "families": ["AK"] },
    { "article": "SLPROF", "profileType": 1, "width": 50.0, "depth": 72.0, "families": ["SL"] },
    { "article": "GLIDON", "profileType": 1, "width": 50.0, "depth": 72.0, "families": ["Ovin_BS_GlidonWindow"] },
    { "article": "VENT271", "profileType": 271, "width": 50.0, "depth": 72.0 },
    { "article": "GROOVE", "profileType": 271, "width": 50.0, "depth": 72.0, "measures": { "bLockingBarGrooveShift": false } },
    { "article": "GROOVESHIFT", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "bLockingBarGrooveShift": true } },
    { "article": "VANTRIX", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "tInfo": "Vantrix normal" } },
    { "article": "VANTRIXRWA", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "tInfo": "Vantrix RWA" } },
    { "article": "FLAGS2", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 2 } },
    { "article": "FLAGS1", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 1 } },
    { "article": "PIVOTVENT", "profileType": 1, "width": 50.0, "depth": 72.0 })";
    // Each width is written as the whole number below it with ".95" joined on as text: 76 gives
    // "75" + ".95", so article IW76 has the inner width 75.95. Joining text keeps exactly two
    // decimals, where std::to_string on a double would print six. IW26 and IW260001 are not made
    // here because they carry the width as the measure dInnerWidth and not as the value
    // innerWidth.
    for (int nWidth : {76, 81, 84, 87, 90, 98, 100, 102, 106, 108, 117, 120, 121, 125, 128, 129, 134, 150, 156, 167, 170, 175,
                       200}) {
        // The comma stands before each entry, since the literal before the loop ends without one.
        // No comma is left over after the last width, which JSON would not allow.
        str += ",\n    { \"article\": \"IW" + std::to_string(nWidth) +
               "\", \"profileType\": 1, \"width\": 50.0, \"depth\": 72.0, \"values\": { \"innerWidth\": " +
               std::to_string(nWidth - 1) + ".95 } }";
    }
    // The first bracket closes the "profiles" array. The vent frame type rows name articles of
    // that array by their text, so an article renamed there has to be renamed here too. The
    // PIVOTVENT row is the one that also names a system, 12.
    str += R"(
  ],
  "articles": [],
  "surfaces": [],
  "kindFamilies": { "Window": [1], "FoldSlidingOpening": [2], "HouseDoor": [3] },
  "openingCodes": { "Outward": [5] },
  "lookups": { "ventFrameType": [ { "article": "VENT271", "result": "Fluegel,aufschlag" },
                                  { "article": "GROOVE", "result": "Fluegel,aufschlag" },
                                  { "article": "FLAGS2", "result": "Fluegel,aufschlag" },
                                  { "article": "FLAGS1", "result": "Fluegel,aufschlag" },
                                  { "article": "VANTRIX", "result": "Fluegel,nach aussen" },
                                  { "article": "VANTRIXRWA", "result": "Fluegel,nach aussen" },
                                  { "article": "PIVOTVENT", "system": 12, "result": "Fluegel,aufschlag" } ] },
  "techMasterValues": [],
  "openingTypes": [ { "id": 0, "vents": 0 }, { "id": 40, "vents": 1, "families": ["VerticalPivotWindow"] } ],
  "fabricationData": [],
  "users": [ { "id": 1, "login": "werkstatt" } ],
  "currentUser": 1
})";
    return str;
}

// Gives the text as a plain pointer. The string is a static local, built on the first call and
// kept until the program ends, so the pointer stays valid for each test that is constructed. A
// pointer into an ordinary local string would dangle on return.
const char* HostDataText()
{
    static const std::string s_str = HostData();
    return s_str.c_str();
}

} // namespace

// HostDataText runs while the base is being constructed, when no member of this class exists yet.
// That works because it is a free function that uses nothing of the object.
CJointWorkingsIIITest::CJointWorkingsIIITest() : CJointHolesTest(HostDataText()) {}

// Joint and working both lie on side 6, and the closing 0 of the Working call ties the working to
// joint 0. The builder is returned so that a test can add rebates, fields or more workings to the
// same bar.
CTestBarBuilder& CJointWorkingsIIITest::JointBar(long lSystem, long lJointType, long lWorkingType, double dPosition,
                                                 double dAngle, const wchar_t* pszConnArticle, double dConnChamber)
{
    CTestBarBuilder& bar = NewBar(8, 1000.0, L"470010", lSystem);
    bar.Joint(6, lJointType, dPosition, 9, 0, 0, dAngle).Working(2, lWorkingType, 6, 0);
    bar.Piece()->SetChamber(24.0);
    // The connected profile comes into being with the Joint call, so its article, chamber and name
    // can be set only after it.
    bar.GetJoined(0)->SetArticleNo(pszConnArticle);
    bar.GetJoined(0)->SetChamber(dConnChamber);
    bar.GetJoined(0)->SetProfileName(L"Anschluss");
    return bar;
}

// Needs a bar that already has joint 0, so it is called after JointBar. The connectors are
// gathered in the order given and handed over as one list; each gets 0 as its second value.
void CJointWorkingsIIITest::SetConnectors(std::initializer_list<const wchar_t*> lstArticles)
{
    CTVector<CPbzConnector> vct;
    for (const wchar_t* psz : lstArticles)
        vct.emplace_back(psz, 0);
    Bar().GetJoint(0)->SetConnectors(vct);
}
