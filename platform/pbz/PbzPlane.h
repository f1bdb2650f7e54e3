#pragma once

// A plane of the project: a number and the bars that belong to it. The creator works on the bars plane
// by plane, in the project's order of planes.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

class CPbzWorkPiece;

class CPbzPlane : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzPlane)
public:
    CPbzPlane() = default;
    explicit CPbzPlane(long lPlaneNr, CString strName = CString()) : m_lPlaneNr(lPlaneNr), m_strName(std::move(strName)) {}

    long GetPlaneNr() const { return m_lPlaneNr; }
    const CString& GetName() const { return m_strName; }

    // The bars of the plane, in project order (not owned).
    const CTVector<CPbzWorkPiece*>& GetWorkPieces() const { return m_vctWorkPieces; }
    long GetWorkPieceCount() const { return m_vctWorkPieces.GetSize(); }
    void AddWorkPiece(CPbzWorkPiece* pPiece) { m_vctWorkPieces.push_back(pPiece); }

    // The plane's analysis of its parts before they are worked on: every bar of the plane is told that
    // this is its current plane. Safe to call again.
    void PartsAnalyse();
    bool IsAnalysed() const { return m_bAnalysed; }

private:
    long m_lPlaneNr = 0;
    CString m_strName;
    CTVector<CPbzWorkPiece*> m_vctWorkPieces;
    bool m_bAnalysed = false;
};
