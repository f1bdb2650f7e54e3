#pragma once

// CTarmexFittingWorking: the base of the two fitting workings (the door fitting working and the window
// fitting working). It adds to the working template the opening data of the field (the sash or door
// leaf) that the working's fitting belongs to: the field's opening code, opening kind, opening type
// text and opening type number, which the subclasses take in SetWorkingConditions and read when they
// choose keys and side changes.
//
// Its own overrides of the template's hooks do nothing (SetWorkingConditions answers true), so a
// subclass decides what its fitting working needs.
//
// A value: a copy shares the bar and the host working (never owned).

#include "afx/String.h"
#include "working/TarmexWorking.h"

class CPbzField;
class CPbzWorkPiece;

class CTarmexFittingWorking : public CTarmexWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexFittingWorking)
public:
    // No bar; opening code, kind and direction -1, opening type empty and 0.
    CTarmexFittingWorking() = default;
    // The same on the bar pPiece (not owned).
    explicit CTarmexFittingWorking(CPbzWorkPiece* pPiece) : CTarmexWorking(pPiece) {}
    CTarmexFittingWorking(const CTarmexFittingWorking& other) = default;
    CTarmexFittingWorking& operator=(const CTarmexFittingWorking& other) = default;
    ~CTarmexFittingWorking() override = default;

    // The template's hooks: nothing to do here.
    void SetRefPointChangeParameter() override {}
    bool SetWorkingConditions() override { return true; }
    void SetFormulaMeasure() override {}
    void GetData() override {}

protected:
    // The opening type as a number: -1 for a sliding opening kind, else the field's opening type number.
    // Never the text read as a number: a project names its opening types by words ("Dreh-Kipp"), and a
    // word read as a number is 0, which would put every such field outside the rules of its number.
    long GetOpeningTypeAsLong() const;

    // Takes the opening data of the field: its opening code, opening type text and number, opening kind.
    void TakeOpeningData(const CPbzField& field);

    long GetOpeningCode() const { return m_lOpeningCode; }
    void SetOpeningCode(long l) { m_lOpeningCode = l; }
    long GetOpeningKind() const { return m_lOpeningKind; }
    void SetOpeningKind(long l) { m_lOpeningKind = l; }
    const CString& GetOpeningType() const { return m_strOpeningType; }
    long GetOpeningDirection() const { return m_lOpeningDirection; }
    void SetOpeningDirection(long l) { m_lOpeningDirection = l; }

    long m_lOpeningCode = -1;      // the field's opening code; -1 until set
    long m_lOpeningKind = -1;      // the field's opening kind; -1 until set
    CString m_strOpeningType;      // the field's opening type text, compared as words only; empty until set
    long m_lOpeningTypeNr = 0;     // the field's opening type number, what the rules classify; 0 until set
    long m_lOpeningDirection = -1; // kept for the host's layout; no fitting working changes it
};
