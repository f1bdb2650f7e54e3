#pragma once

// The fixture of the door fitting helpers' tests: empty rules databases (the macro numbers 105 and 112
// with four measures), a started job creator, a door bar in memory (use case 8, 2000 mm, article 480010,
// system 40) with its leaf (field 1) and the master data the helpers ask: use cases 8 (frame), 31 and
// 204 (vents), 58 (double vent) and the sliding use cases; systems with handle, work and lock-cylinder
// distances and depths; the sliding opening types "2A", "2B", "3E". Everything is forgotten afterwards.

#include "FittingFixtureSupport.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestBarBuilder.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <map>

class CDoorHelperTest : public ::testing::Test
{
protected:
    CDoorHelperTest();
    ~CDoorHelperTest() override;

    // Another fitting part of the leaf.
    CPbzFittingPart* AddPart(long lFittingType, long lCode = 0, const wchar_t* pszArticle = L"TEIL-1");
    // A door-fitting working of type lType on the bar's side 4 for the part (the bar's, or pPiece's).
    CPbzWorking* AddWorking(long lType, CPbzFittingPart* pPart, CPbzWorkPiece* pPiece = nullptr);
    // A row of table RebateProfileData.
    static void AddRebateRow(const wchar_t* pszArticle, long lDirection, long lWorking, const wchar_t* pszLengthOffset = L"0",
                             const wchar_t* pszPbzDepth = L"0", const wchar_t* pszWorkDistance = L"0");
    // A rule row of work type 15 (bolt) or 6 (lock, table WorkType6A) for the article, macro 105.
    static void AddBoltRow(const wchar_t* pszArticle, const wchar_t* pszMass1, double dPassiveOffset, long lSystem = 40);
    // The lock row's B part gives dXCylinderOffset.
    static void AddLockRow(const wchar_t* pszArticle, const wchar_t* pszMass1, double dXCylinderOffset = 0.0, long lSystem = 40);
    // A list of one double.
    static CEavAttrList One(const wchar_t* pszName, double dValue)
    {
        CEavAttrList list;
        list.AddDouble(pszName, dValue);
        return list;
    }
    // A macro with these measures (index from 1).
    static CTarmexMacro Macro(long lMakroNr, const std::map<long, long>& mapMasses);

    CTestRulesDatabase m_db{false};
    CScriptedUserInterfaceScope m_ui;
    CPbzAluCreator m_creator;
    CTestBarBuilder m_bar{8, 2000.0, L"480010", 40};
    CPbzField* m_pLeaf = nullptr;

private:
    long m_lNextPartID = 1;
};

// A list of one long.
CEavAttrList OneLong(const wchar_t* pszName, long lValue);

// A rule row of a top door closer whose distances are these texts (Distance, Mass4, Mass2, Mass6).
class CPbzWorkArticleData;
CPbzWorkArticleData CloserDistanceRow(const wchar_t* pszUseCase, const wchar_t* pszRow, const wchar_t* pszMain, const wchar_t* pszShift);
