#pragma once

// Helpers of the T-cleat drilling tests: a facade post with one transom joint and one working of the
// drilling's type, the systems of the drillings with their families and groups, and the key names a
// drilling leaves when no rule row matches.

#include "FacadeTestSupport.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "support/TestBarBuilder.h"
#include "workings/facade/TarmexFacade.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class CTCleatDrillingTest : public CFacadeTest
{
protected:
    // A post (use case 60, 3000 mm, article 322150, system 41, technical id 7001, depth 100) with a
    // transom (article 322160, depth 100) joined on side 4 at 1000 mm (connection type 8) and a working
    // of lWorkID there.
    explicit CTCleatDrillingTest(long lWorkID);
    ~CTCleatDrillingTest() override;

    static void TechValue(long lKind, long lValue);
    // Several technical master values of the post at once (kind, value); the kinds not named are 0.
    static void TechValues(std::initializer_list<std::pair<long, long>> lstKindValues);

    CPbzWorkPiece* Piece() const { return m_bar.Piece(); }
    CPbzConnection* Joint() const { return m_bar.GetJoint(0); }
    CPbzWorkPiece* Joined() const { return m_bar.GetJoined(0); }
    CPbzConnection* Partner() const { return Joint()->GetPartnerConnection(); }
    void SetSystem(long lSystem) { Piece()->SetSystemIDs(lSystem, 0, 0); }
    // A profile standing on the side of the transom joint without being joined to it: a joint of its
    // own on the post's top side, linked at side 4. Made once; the caller sets its use case.
    CPbzWorkPiece* LinkedProfile();

    // Runs the working and answers its key names "N1|N2|...|N6" (what the object holds afterwards,
    // which is the key when no row matched) and its macros "M1,M2,M3 reference point".
    std::string Names(CTarmexFacade& facade);
    std::vector<std::string> Macros(CTarmexFacade& facade);

    CTestBarBuilder m_bar;
    CPbzWorking* m_pWorking = nullptr;
    CPbzWorkPiece* m_pLinked = nullptr;
    CTVector<CTarmexMacro> m_vctMacros;
};
