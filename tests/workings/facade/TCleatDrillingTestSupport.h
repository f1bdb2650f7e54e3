#pragma once

// Helpers of the T-cleat drilling tests: a facade post with one transom joint and one working of the
// drilling's type, the systems of the drillings with their families and groups, and the key names a
// drilling leaves when no rule row matches.

#include "FacadeTestSupport.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "support/TestBarBuilder.h"
#include "workings/facade/TarmexFacade.h"

#include <string>
#include <vector>

class CTCleatDrillingTest : public CFacadeTest
{
protected:
    // A post (use case 60, 3000 mm, article 322150, system 41, technical id 7001, depth 100) with a
    // transom (article 322160, depth 100) joined on side 4 at 1000 mm (connection type 8) and a working
    // of lWorkID there.
    explicit CTCleatDrillingTest(long lWorkID);
    ~CTCleatDrillingTest() override;

    // The families and group of a system, replacing what the fixture gave it.
    struct SSystem
    {
        long lID;
        std::vector<const wchar_t*> vctFamilies;
        long lGroup = 0;
    };
    static void SetSystems(const std::vector<SSystem>& vctSystems);
    static void ArticleFamily(const wchar_t* pszFamily, const wchar_t* pszArticle);
    static void TechValue(long lKind, long lValue);

    CPbzWorkPiece* Piece() const { return m_bar.Piece(); }
    CPbzConnection* Joint() const { return m_bar.GetJoint(0); }
    CPbzWorkPiece* Joined() const { return m_bar.GetJoined(0); }
    CPbzConnection* Partner() const { return Joint()->GetPartnerConnection(); }
    void SetSystem(long lSystem) { Piece()->SetSystemIDs(lSystem, 0, 0); }

    // Runs the working and answers its key names "N1|N2|...|N6" (what the object holds afterwards,
    // which is the key when no row matched) and its macros "M1,M2,M3 reference point".
    std::string Names(CTarmexFacade& facade);
    std::vector<std::string> Macros(CTarmexFacade& facade);

    CTestBarBuilder m_bar;
    CPbzWorking* m_pWorking = nullptr;
    CTVector<CTarmexMacro> m_vctMacros;
};
