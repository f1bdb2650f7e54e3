#pragma once

// CTarmexMachine: the profile machining centre a job is made for: its name and machine type (a number
// of the host's text table whose text is the name), its axes, whether it takes repeated parts, works
// from the profile or machines bars from below, the macro numbers it cannot execute and the greatest
// profile depth it machines with the bar standing. Two decisions live here as virtual operations: into
// which clamping position a bar is turned before machining (DetermineRotation) and which clamping
// position a macro forces on a bar (GetMustFixingPosition).
//
// CTarmexMachineFactory makes the model of the current settings' machine type; the job creator owns it
// for one job. The subclasses name the machine families; only the PBS machine answers differently
// (macro 55). A value: copying copies every field. Host thread only.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "pbz/PbzEnums.h"

class CPbzWorkPiece;
class CTarmexPartData;

class CTarmexMachine : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexMachine)
public:
    // No name, type 0, 5 axes, repetition on, work from profile and from below off, no invalid macros,
    // the largest finite double as maximum feel width, and a maximum depth standing of 0 (the factory
    // sets it from the settings).
    CTarmexMachine() = default;
    CTarmexMachine(const CTarmexMachine& other) = default;
    CTarmexMachine& operator=(const CTarmexMachine& other) = default;
    ~CTarmexMachine() override = default;

    // The greatest profile depth (mm) the machine machines with the bar standing.
    void SetMaxDepthStanding(double dMaxDepthStanding) { m_dMaxDepthStanding = dMaxDepthStanding; }
    double GetMaxDepthStanding() const { return m_dMaxDepthStanding; }
    // Stores the type and takes the host's text of that number as the name (whatever the number).
    void SetType(long lType);
    long GetType() const { return m_lType; }
    // The name; an empty name of a machine whose type is above 0 is first taken from the host's text
    // of the type, and kept.
    CString GetName() const;
    void SetWithRepetition(bool bWithRepetition) { m_bWithRepetition = bWithRepetition; }
    bool GetWithRepetition() const { return m_bWithRepetition; }
    void SetWorkFromProfile(bool bWorkFromProfile) { m_bWorkFromProfile = bWorkFromProfile; }
    bool GetWorkFromProfile() const { return m_bWorkFromProfile; }
    void SetAxisCount(long lAxisCount) { m_lAxisCount = lAxisCount; }
    long GetAxisCount() const { return m_lAxisCount; }
    void SetCanBottom(bool bCanBottom) { m_bCanBottom = bCanBottom; }
    bool GetCanBottom() const { return m_bCanBottom; }

    // The clamping position the bar is turned into before machining, 0 for none: a bar of a facade
    // system deeper than the maximum depth standing lies in its article's first flat position (1 when
    // the article has no flat-position row); any other bar stands. The part is not consulted. Errors
    // of the flat-position table pass on. REQUIRES: a bar.
    virtual PBZ::EPrRotation DetermineRotation(CPbzWorkPiece* pPiece, const CTarmexPartData& part);
    // The clamping position (a PBZ::EPrRotation value) that the macro forces on the bar, or -1 when it
    // forces none. Errors of the fixing-position table pass on. REQUIRES: a bar.
    virtual long GetMustFixingPosition(CPbzWorkPiece* pPiece, long lMacroNumber, long lTableNumber,
                                       const CString& strReferencePoint);
    // True when the machine can execute the macro number (not one of the invalid macros).
    virtual bool IsMacroValid(long lMacroNumber);
    // Adds the macro number to the invalid macros unless it is there already.
    virtual void AddInValidMacro(long lMacroNumber);
    // The widest bar the machine takes in one clamping; no operation narrows it.
    virtual double GetMaxFeelWidth();

protected:
    // The help fixing position of the bar's article (fixing-position table through the access hub).
    static long GetHelpFixingPosition(const CPbzWorkPiece* pPiece);

private:
    double m_dMaxDepthStanding = 0.0;                 // mm
    double m_dMaxFeelWidth = 1.7976931348623157e+308; // the largest finite double
    mutable CString m_strName;                        // the host's text of the type
    long m_lType = 0;                                 // machine type, a text number
    bool m_bWithRepetition = true;                    // takes repeated parts (offered to the host)
    bool m_bWorkFromProfile = false;                  // passed on to the job filter
    long m_lAxisCount = 5;                            // number of machine axes (offered to the host)
    CTVector<long> m_vctInvalidMacros;                // never twice the same number
    bool m_bCanBottom = false;                        // machines the bar from below
};
