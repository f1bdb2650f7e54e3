#pragma once

// CTarmexGeneralWorking: the base of the general workings (drainage, ventilation, pressure compensation,
// fixings). It adds to CTarmexWorking the key of the rule table "GeneralWorking": the working-specific
// Type, the use case, the system and two condition pairs (Name1/Wert1, Name2/Wert2, in the base's
// condition maps), with the working type as WorkID. SetDataBankFilter turns the key into the rule
// filter, ReadData takes the matching rows from the rule rows that the access hub's shared recordset
// holds for the job (CTarmexWorkingRuleSet: no database access once a working type has been read).
//
// A value, like its base. Host thread only.

#include "working/TarmexGeneralWorkingData.h"
#include "working/TarmexWorking.h"

class CTarmexGeneralWorking : public CTarmexWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexGeneralWorking)
public:
    // The initial key (see Clear); no bar.
    CTarmexGeneralWorking();
    // The initial key on the bar pPiece (not owned).
    explicit CTarmexGeneralWorking(CPbzWorkPiece* pPiece);
    CTarmexGeneralWorking(const CTarmexGeneralWorking& other) = default;
    CTarmexGeneralWorking& operator=(const CTarmexGeneralWorking& other) = default;
    ~CTarmexGeneralWorking() override = default;

    // The rule column Type: a kind the concrete working chooses (a drainage kind, a fixing type, 0).
    void SetType(long lType) { m_lType = lType; }

protected:
    long GetType() const { return m_lType; }
    void SetUseCaseID(long lUseCaseID) { m_lUseCaseID = lUseCaseID; }
    long GetUseCaseID() const { return m_lUseCaseID; }
    // Stores the system id, or with bPseudoOpenOut the pseudo open-out system the host gives for it.
    void SetSystem(long& lSystem, bool bPseudoOpenOut) { m_lSystem = RuleSystem(lSystem, bPseudoOpenOut); }
    // The stored system; without bRaw a pseudo system (above 20000) less 20000.
    long GetSystem(bool bRaw) const { return PlainSystem(m_lSystem, bRaw); }
    // Back to the initial key: Name1 and Name2 "Dummy", Wert1 and Wert2 "-1", Type, UseCaseID and System
    // 0, no filter.
    void Clear();

    // The filter over the key (m_strFilter, the values in m_filterKey).
    void SetDataBankFilter() override;
    // The rows the filter selects, in "CurrentNr" order, as the rule rows; none: the filter is traced.
    void ReadData() override;

    CString m_strFilter;  // "WorkID=? AND Type=? AND ..." once SetDataBankFilter ran; empty before
    long m_lType = 0;      // rule column Type
    long m_lUseCaseID = 0; // rule column UseCaseID
    long m_lSystem = 0;    // rule column System (above 20000: a pseudo open-out system)
    CTarmexGeneralWorkingData m_filterKey; // the filter's values, as a row of the table would hold them
};
