#pragma once

// One working of a bar as the host hands it over: an abstract machining need (a drainage slot, a notch
// at a joint, a hinge) with its sort, working type and side, the joint or fitting part it belongs to,
// its named info values, and the marks that the system writes while it machines the bar.
// A value (copyable); the bar, the joint and the fitting part are pointed at, never owned.

#include "eav/AttrList.h"
#include "eav/EavObject.h"
#include "pbz/PbzEnums.h"
#include "pbz/PbzSeldomValues.h"

#include <memory>

class CPbzConnection;
class CPbzField;
class CPbzFittingPart;
class CPbzProfile;
class CPbzWorkPiece;

class CPbzWorking : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzWorking)
public:
    CPbzWorking() = default;
    CPbzWorking(PBZ::EWorkingSort eSort, PBZ::EWorkingType eType, PBZ::EProfileSide eSide) : m_eWorkingType(eType)
    {
        SetWorkingSort(eSort);
        SetProfileSide(eSide);
    }

    // Host values -----------------------------------------------------------------------------------
    // 1 general, 2 joint, 3 window fitting, 4 door fitting.
    PBZ::EWorkingSort GetWorkingSort() const
    {
        return m_chSort != s_chWide ? static_cast<PBZ::EWorkingSort>(m_chSort) : m_seldom.Get().m_eWideSort;
    }
    void SetWorkingSort(PBZ::EWorkingSort e) { m_chSort = Narrow(e, &SSeldom::m_eWideSort); }
    PBZ::EWorkingType GetWorkingType() const { return m_eWorkingType; }
    void SetWorkingType(PBZ::EWorkingType e) { m_eWorkingType = e; }
    PBZ::EProfileSide GetProfileSide() const
    {
        return m_chSide != s_chWide ? static_cast<PBZ::EProfileSide>(m_chSide) : m_seldom.Get().m_eWideSide;
    }
    void SetProfileSide(PBZ::EProfileSide e) { m_chSide = Narrow(e, &SSeldom::m_eWideSide); }
    // The joint of a joint working (a fitting working's first connection), or null.
    CPbzConnection* GetConnection() const { return m_pConnection; }
    void SetConnection(CPbzConnection* p) { m_pConnection = p; }
    // A fitting working's second connection, or null.
    CPbzConnection* GetConnection2() const { return m_seldom.Get().m_pConnection2; }
    void SetConnection2(CPbzConnection* p) { m_seldom.Set(&SSeldom::m_pConnection2, p); }
    // Makes the first (bSecond false) or second connection one that the working owns: a connection on
    // no side with only a type and a position, which the host hands over where no joint of a bar
    // stands (copies of the working share it). Returns it.
    CPbzConnection* SetOwnConnection(bool bSecond, std::shared_ptr<CPbzConnection> pConnection);
    // The use case the host keeps on the working (a fitting working's PBZ use case).
    long GetPbzUseCase() const { return m_seldom.Get().m_lPbzUseCase; }
    void SetPbzUseCase(long l) { m_seldom.Set(&SSeldom::m_lPbzUseCase, l); }
    // The opening code the working was made for; the fitting workings read it and write it back.
    long GetOpeningCode() const { return m_seldom.Get().m_lOpeningCode; }
    void SetOpeningCode(long l) { m_seldom.Set(&SSeldom::m_lOpeningCode, l); }
    // The leaf flag of a fitting working: set for the active leaf, clear for the passive leaf of a
    // two-leaf door (the flag the opening predicates and the opening-direction query take).
    bool GetLeafFlag() const { return m_bLeafFlag; }
    void SetLeafFlag(bool b) { m_bLeafFlag = b; }
    // The fitting part of a fitting working, or null.
    CPbzFittingPart* GetFittingPart() const { return m_pFittingPart; }
    void SetFittingPart(CPbzFittingPart* p) { m_pFittingPart = p; }
    // The field of its fitting part; null without fitting part or field.
    CPbzField* GetFittingField() const;
    // The bar the working belongs to, or null for a working made as a template.
    CPbzWorkPiece* GetWorkPiece() const { return m_pWorkPiece; }
    void SetWorkPiece(CPbzWorkPiece* p) { m_pWorkPiece = p; }

    // Named values of the working ("DrainageType", "InstallDistance", ...). The system replaces the list
    // where it passes data on to a later working of the same bar.
    const CEavAttrList& GetWorkingInfo() const { return m_WorkingInfo; }
    // The host's form of the same: copies the working info into info.
    void GetWorkingInfo(CEavAttrList& info) const { info = m_WorkingInfo; }
    void SetWorkingInfo(const CEavAttrList& info) { m_WorkingInfo = info; }
    // Further named values of the host.
    const CEavAttrList& GetExInfoAttr() const { return m_seldom.Get().m_ExInfoAttr; }
    void SetExInfoAttr(const CEavAttrList& info) { m_seldom.Set(&SSeldom::m_ExInfoAttr, info); }

    // Marks written by the system -------------------------------------------------------------------
    // Set when a working class starts on the working; a marked working is never machined again.
    bool IsExecuted() const { return m_bExecuted; }
    void SetExecuted(bool b) { m_bExecuted = b; }
    // Set when rule rows were found for the working.
    bool IsFound() const { return m_bFound; }
    void SetFound(bool b) { m_bFound = b; }
    // Set when the rules are looked up with the bar's second system.
    bool IsSecondSystem() const { return m_bSecondSystem; }
    void SetSecondSystem(bool b) { m_bSecondSystem = b; }
    // A request for the unrounded first measure, and the value handed back for it.
    bool HasFirstMeasureRequest() const { return m_bFirstMeasureRequest; }
    void SetFirstMeasureRequest(bool b) { m_bFirstMeasureRequest = b; }
    double GetFirstMeasure() const { return m_seldom.Get().m_dFirstMeasure; }
    void SetFirstMeasure(double d) { m_seldom.Set(&SSeldom::m_dFirstMeasure, d); }
    // Set when the working has been worked on by a fitting helper.
    bool IsWorked() const { return m_bWorked; }
    void SetWorked(bool b) { m_bWorked = b; }

    // Door-fitting data of the working --------------------------------------------------------------
    // The opening direction (a text number) a fitting helper decided for the working; 0 while unset.
    long GetOpeningDirection() const { return m_seldom.Get().m_lOpeningDirection; }
    void SetOpeningDirection(long l) { m_seldom.Set(&SSeldom::m_lOpeningDirection, l); }

    // Window fittings: the profile the working refers to (its own, else its bar), whose name and chamber
    // width the window fitting working reads. The working's position along the bar is its first-measure
    // value (GetFirstMeasure).
    CPbzProfile* GetProfile() const;
    void SetProfile(CPbzProfile* p) { m_seldom.Set(&SSeldom::m_pProfile, p); }

private:
    // Ordered so that the small members fill one word together: a large project holds hundreds of
    // thousands of workings. What only fitting workings and a few others carry is in m_seldom. The sort
    // and the side are small numbers (1 to 4, 0 to 6) held in a byte each; any other value the host
    // might give is kept whole in m_seldom, the byte saying so.
    static constexpr signed char s_chWide = -128; // the value is in m_seldom
    PBZ::EWorkingType m_eWorkingType = PBZ::eWorkingTypeNone;
    signed char m_chSort = PBZ::eSortNone;
    signed char m_chSide = PBZ::eSideNone;
    bool m_bLeafFlag : 1 = true;
    bool m_bExecuted : 1 = false;
    bool m_bFound : 1 = false;
    bool m_bSecondSystem : 1 = false;
    bool m_bFirstMeasureRequest : 1 = false;
    bool m_bWorked : 1 = false;
    CPbzConnection* m_pConnection = nullptr;
    CPbzFittingPart* m_pFittingPart = nullptr;
    CPbzWorkPiece* m_pWorkPiece = nullptr;
    CEavAttrList m_WorkingInfo;

    struct SSeldom
    {
        CPbzConnection* m_pConnection2 = nullptr;
        std::shared_ptr<CPbzConnection> m_pOwnConnection;  // the first connection, when the working owns it
        std::shared_ptr<CPbzConnection> m_pOwnConnection2; // the second one, likewise
        long m_lPbzUseCase = 0;
        long m_lOpeningCode = 0;
        CEavAttrList m_ExInfoAttr;
        double m_dFirstMeasure = 0.0;
        CPbzProfile* m_pProfile = nullptr;
        long m_lOpeningDirection = 0; // door-fitting data of the working
        PBZ::EWorkingSort m_eWideSort = PBZ::eSortNone;    // a sort beyond a byte
        PBZ::EProfileSide m_eWideSide = PBZ::eSideNone;    // a side beyond a byte
    };
    CPbzSeldomValues<SSeldom> m_seldom;

    // The byte for a sort or side: the value itself, or s_chWide with the value kept in m_seldom.
    template <class E>
    signed char Narrow(E e, E SSeldom::*pWide)
    {
        if (e > s_chWide && e <= 127)
            return static_cast<signed char>(e);
        m_seldom.Set(pWide, e);
        return s_chWide;
    }
};
