#pragma once

// The fixture of the whole-bar drainage tests: the general-working fixture with host data of its own
// that knows the sliding systems (105, 111, 223, 228, 237), the rails of the vents (opening type
// "Hebe-Schiebe": leaf n runs on rail n), an article with a rebate offset, a sliding frame that
// measures its notch from its chamber ("470905"), the bottom transom of a
// unitised facade ("470BTF") and three fabrication data:
// 1 drains by minimum length 300, middle-slot length 800, maximum spacing 600, and for sliding frames
// (use case 196) by 300, 800, 300; 2 gives no parameters at all; 3 a negative maximum spacing.

#include "GeneralWorkingsFixture.h"
#include "DrainageTestPeer.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "support/TestHostData.h"

class SlidingDrainageTest : public GeneralWorkingsTest
{
protected:
    SlidingDrainageTest()
        : m_working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft)
    {
        LoadTestHostData(R"({
  "format": "tarmex-host-data",
  "systems": [
    { "id": 12, "name": "W 72", "kind": 2, "families": ["WF"], "welt": 23.0 },
    { "id": 105, "name": "QV120", "kind": 2, "welt": 0.0 },
    { "id": 111, "name": "Faltschiebe", "kind": 2, "welt": 0.0 },
    { "id": 223, "name": "Schiebe 223", "kind": 2, "welt": 0.0 },
    { "id": 228, "name": "Schiebe 228", "kind": 2, "welt": 0.0 },
    { "id": 237, "name": "Schiebe 237", "kind": 2, "welt": 0.0 }
  ],
  "useCases": [ { "id": 8, "name": "Blendrahmen", "families": ["OuterFrame"] } ],
  "profiles": [
    { "article": "470010", "profileType": 1, "width": 50.0, "depth": 72.0, "chamber": 24.0 },
    { "article": "475010", "profileType": 200, "width": 50.0, "depth": 72.0, "measures": { "dOffsetX": 5.0 } },
    { "article": "475020", "profileType": 200, "width": 50.0, "depth": 72.0 },
    { "article": "470905", "profileType": 905, "width": 50.0, "depth": 72.0,
      "measures": { "dOffsetX_6": 4.0, "dChamberMe": 6.0 } },
    { "article": "470BTF", "profileType": 1, "width": 50.0, "depth": 72.0,
      "families": ["BottomTransomInUnitisedFacade"] }
  ],
  "lookups": { "ventRailNo": [ { "openingType": "Hebe-Schiebe", "leafNo": 1, "result": 1 },
                               { "openingType": "Hebe-Schiebe", "leafNo": 2, "result": 2 } ] },
  "fabricationData": [
    { "number": 1, "drainage": { "minLength": 300, "middleSlotLength": 800, "maxSpacing": 600 },
      "drainageByUseCase": [ { "useCase": 196, "minLength": 300, "middleSlotLength": 800, "maxSpacing": 300 } ] },
    { "number": 2, "drainage": { "minLength": 0, "middleSlotLength": 0, "maxSpacing": 0 } },
    { "number": 3, "drainage": { "minLength": 300, "middleSlotLength": 800, "maxSpacing": -5 } }
  ]
})");
    }

    // A bar of the fixture's job with fabrication data 1 and chamber 30 (mm).
    void Prepare(CTestBarBuilder& bar, long lProfileType = 0)
    {
        Join(bar);
        bar.Piece()->SetFabricationDataNo(1);
        bar.Piece()->SetChamber(30.0);
        bar.Piece()->SetProfileType(lProfileType);
    }
    // The working info's "DrainageType".
    void SetDrainageType(long lType)
    {
        CEavAttrList info;
        info.AddLong(L"DrainageType", lType);
        m_working.SetWorkingInfo(info);
    }
    // A joint that the walk would make for itself, or a bare end joint of a type.
    static CPbzConnection Bare(long lType, double dPosition)
    {
        CPbzConnection connection;
        connection.SetConnectionType(static_cast<CElmJointingType::EJointingType>(lType));
        connection.SetPosition(dPosition);
        return connection;
    }
    // One macro 310 whose first measure is lMass1.
    static CTVector<CTarmexMacro> Macro(long lMass1 = 0, const wchar_t* pszRefPoint = L"AUL")
    {
        CTarmexMacro macro;
        macro.SetMakroNr(310);
        macro.SetReferencePoint(pszRefPoint);
        macro.SetMasses({{1, lMass1}, {2, 10}, {3, 20}, {4, 30}});
        CTVector<CTarmexMacro> vct;
        vct.Add(macro);
        return vct;
    }

    CPbzWorking m_working;
};

using P = GeneralWorkingsTest::SPlaced;
