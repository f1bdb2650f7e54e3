#pragma once

// What the fixtures of the fitting-working and fitting-helper tests share: fitting parts and their
// workings made on a bar in memory, the master data they forget afterwards, and the door fitting
// working with its side-change marks opened to the tests.

#include "pbz/PbzEnums.h"
#include "workings/fitting/TarmexDoorFittingWorking.h"

class CPbzField;
class CPbzFittingPart;
class CPbzProject;
class CPbzWorking;
class CPbzWorkPiece;

// The door fitting working with its formula and side-change marks opened to the tests.
class CDoorWorkingPeer : public CTarmexDoorFittingWorking
{
public:
    using CTarmexDoorFittingWorking::CTarmexDoorFittingWorking;
    using CTarmexDoorFittingWorking::GetFormula;
    bool StartEnd() const { return m_bChangeStartEndSide; }
    bool LeftRight() const { return m_bChangeLeftRightSide; }
    bool FrontBack() const { return m_bChangeFrontBackSide; }
};

// A fitting part lID of the project in the field pField, of the fitting type, code and article.
CPbzFittingPart* AddFieldFittingPart(CPbzProject& project, CPbzField* pField, long lID, long lFittingType, long lCode,
                                     const wchar_t* pszArticle);

// A fitting working of eSort and type lType on the bar's side 4 for the part (none: null); the part
// knows the working.
CPbzWorking* AddFittingWorking(CPbzWorkPiece& bar, PBZ::EWorkingSort eSort, long lType, CPbzFittingPart* pPart);

// Forgets the rule tables, the fitting and work-article caches, the system data, use cases and systems
// a fitting fixture set up.
void ForgetFittingFixtureData();

// Leaves the rebate-profile table with one row (article, opening direction, working, length offset), or
// with none when lWorking is 0, and has the rule tables read again.
void ReplaceRebateProfileRow(const wchar_t* pszArticle, long lDirection, long lWorking, const wchar_t* pszLengthOffset = L"0");
