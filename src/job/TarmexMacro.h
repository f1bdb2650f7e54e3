#pragma once

// CTarmexMacro: one machine macro of a bar: the call of a numbered machining program with its table
// number, reference point and measures in tenths of a millimetre. Each macro writes exactly one line of
// the job file (CreateMacroString). Macro number 0 with a description is a comment macro and writes a
// comment line. A value: copy it freely (the job pointer is copied, never owned).
//
// Indices of the measures: macros made by workings and from workgroup rows count from 1 (GetMass1),
// macros rebuilt from a job-file line from 0. Only the ascending order reaches the job file.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "job/TarmexLine.h"
#include "job/TarmexMeasures.h"
#include "pbz/PbzEnums.h"

#include <map>
#include <utility>

class CPbzJobLine;
class CPbzWorkPiece;
class CPbzWorkgroupsData;
class CTarmexJobData;

class CTarmexMacro : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexMacro)
public:
    // Everything cleared (ClearAllMember).
    CTarmexMacro();
    // A macro from a row of a user's workgroup: the macro number (its measure count from the
    // catalogues, not from the row), the table number and reference point, then the measures of the
    // row's text with the first field skipped (",100,250" gives 100 and 250 at indices 1 and 2).
    explicit CTarmexMacro(const CPbzWorkgroupsData& row);
    // A macro rebuilt from one line of a written job file. A comment line gives a comment macro whose
    // description is the text after the star without the one blank the writer puts there, so that the
    // macro writes the same line again. Any other line gives the macro number, table number and
    // quantity of items 1 to 3, the reference point of item 4 and the measures of items 5 on at indices
    // 0 on (a missing item reads as 0). No catalogue is asked.
    explicit CTarmexMacro(const CPbzJobLine& line);
    CTarmexMacro(const CTarmexMacro& other) = default;
    CTarmexMacro& operator=(const CTarmexMacro& other) = default;
    CTarmexMacro(CTarmexMacro&& other) noexcept = default;
    CTarmexMacro& operator=(CTarmexMacro&& other) noexcept = default;
    ~CTarmexMacro() override = default;

    // Job null, numbers 0, texts and measures empty, keep-unchanged false, must-fixed position -1.
    void ClearAllMember();

    void SetJob(CTarmexJobData* pJob) { m_pJob = pJob; }
    CTarmexJobData* GetJob() const { return m_pJob; }
    // Stores the number and takes the quantity of masses from the maker's catalogue, else the
    // customer's. A pair neither knows keeps quantity 0 and is reported once per job (text 30480 with
    // the macro and the table number it holds now, and the bar of the working being dispatched, if any)
    // and traced.
    void SetMakroNr(long lMakroNr);
    long GetMakroNr() const { return m_lMakroNr; }
    void SetTableNr(long lTableNr) { m_lTableNr = lTableNr; }
    long GetTableNr() const { return m_lTableNr; }
    long GetQuantityMass() const { return m_lQuantityMass; }
    void SetReferencePoint(const CString& strReferencePoint) { m_strReferencePoint = strReferencePoint; }
    const CString& GetReferencePoint() const { return m_strReferencePoint; }
    void SetMasses(CTarmexMeasures measures) { m_masses = std::move(measures); }
    const CTarmexMeasures& GetMasses() const { return m_masses; }
    // Index 1: the value rounded to a whole number (halves away from zero), or the long as it is.
    void SetMass1(double dValue);
    void SetMass1(long lValue);
    void SetMass1(int iValue) { SetMass1(static_cast<long>(iValue)); }
    // The value at index 1; inserts index 1 with 0 when it is missing.
    long GetMass1();
    // The comment's text: frame and outside texts (names, articles, a rule's description) as the line
    // builds them, every control character of an outside text "?".
    void SetDescription(const CTarmexLine& description) { m_description = description; }
    // The own description, else the customer catalogue's for the macro and table number, else the
    // maker's (texts of the rules, so every control character "?"), as the job file holds it.
    CString GetDescription() const { return GetDescriptionLine().GetWritten(); }
    CTarmexLine GetDescriptionLine() const;
    void SetMustFixedPosition(PBZ::EPrRotation ePosition) { m_eMustFixedPosition = ePosition; }
    PBZ::EPrRotation GetMustFixedPosition() const { return m_eMustFixedPosition; }
    void SetDontChangeDuringAdd(bool bDontChange) { m_bDontChangeDuringAdd = bDontChange; }
    bool GetDontChangeDuringAdd() const { return m_bDontChangeDuringAdd; }
    // The number (CurrentNr) of the rule row the macro was read from, the number the rules table and
    // `check` show; 0 for a macro of no numbered rule row. Only what the job tells the user names it:
    // the job-file line and the comparisons do not see it.
    void SetRuleRow(long lCurrentNr) { m_lRuleRow = lCurrentNr; }
    long GetRuleRow() const { return m_lRuleRow; }
    // The ID of the window-fittings catalogue's Workings rows the macro was read from (the rows of one
    // working share it), the name the writer finds the row by; 0 for a macro of another table.
    void SetWorkingsID(long lID) { m_lWorkingsID = lID; }
    long GetWorkingsID() const { return m_lWorkingsID; }

    // Macro number 0 and a description.
    bool IsComment() const { return m_lMakroNr == 0 && !m_description.IsEmpty(); }

    // The job-file line without line end: "* " and the description for a comment; else "BS", the macro
    // number ("%06.6ld"), table number and quantity ("%02.2ld"), the reference point and at most
    // quantity measures "M%05.5ld". A measure outside 0 to 99999 or a reference point that is none of
    // the 48 codes turns the line into a fault comment (texts 30482, 30483), which is traced. A pair
    // neither catalogue holds is reported as the job's invalid-tables option asks. Never throws for a
    // fault of the macro itself.
    CString CreateMacroString() const;
    // The same line; strFault receives why the line is not what the machine expects (a fault line, or
    // fewer measures than the quantity announces), empty when it is.
    CString CreateMacroString(CString& strFault) const;
    // The same for the bar pPiece (may be null), which the report of an unknown pair names.
    CString CreateMacroString(CString& strFault, const CPbzWorkPiece* pPiece) const;
    // The same line as the job file's writer takes it.
    CTarmexLine CreateMacroLine(CString& strFault, const CPbzWorkPiece* pPiece) const;

    // Exchanges the letters of one pair in the reference point: A by E, only when there was no A, E
    // by A; the same for O/U and R/L. The R/L exchange does nothing for a macro number whose left and
    // right must stay (CTarmexTools::HasRestrictedChangeLeftRightWorkingDirection).
    void ToggleReferencePointAE();
    void ToggleReferencePointOU();
    void ToggleReferencePointRL();
    // Turns the reference point from clamping position lFrom to lTo (0 to 3, 5 to 8). An invalid
    // position is traced (text 30498) and leaves the reference point. Always true.
    bool ChangeReferencePoint(long lFrom, long lTo);

    // Same macro number, table number, reference point (exact) and measures (indices and values).
    bool IsEqual(const CTarmexMacro& other) const;
    // IsEqual and the same description.
    bool operator==(const CTarmexMacro& other) const;

    // Three check characters: of the numbers, of the reference point and of all measure values. The
    // description plays no part.
    CString GetCrossSum() const;

    // Self-check: builds a sample macro and its lines; changes nothing outside itself.
    void Test();

    // The dump: "Comment" and, unless a comment, "Macro" with the spaced line.
    void TransferContent(CEavDataTransfer& transfer) override;

    // The number of measures the macro-number tables give lMakroNr: the maker's table first, then the
    // customer's; 0 when neither knows it. Reads the tables through the access hub.
    static long QuantityMassesOf(long lMakroNr);

private:
    void SetQuantityMass();
    // Reports a pair neither catalogue holds, naming the bar pPiece (may be null) and the rule row.
    bool IsValid(const CPbzWorkPiece* pPiece) const;
    // The macro line of FetchMakroString; eFault tells whether it is a fault line or short of measures.
    enum class ELineFault { eNone, eMass, eReferencePoint, eFewerMasses };
    CTarmexLine FetchMakroString(ELineFault& eFault) const;
    CString UnknownPairText() const;
    // Quarter turn 1 (bQuarter1) or 3 of the reference point's R, O, L and U.
    void TurnReferencePointQuarter(bool bQuarter1);

    CTarmexJobData* m_pJob = nullptr;      // not owned; its invalid-tables option is read
    long m_lMakroNr = 0;                   // 0 marks a comment macro
    long m_lTableNr = 0;
    long m_lQuantityMass = 0;              // how many measures the machine expects
    CString m_strReferencePoint;           // one of the 48 codes
    CTarmexMeasures m_masses;              // index -> measure in tenths of a millimetre
    CTarmexLine m_description;             // a comment's text, escaped
    PBZ::EPrRotation m_eMustFixedPosition = PBZ::eRotNone;
    bool m_bDontChangeDuringAdd = false;   // the dispatcher does not turn it into the bar's plane
    long m_lRuleRow = 0;                   // CurrentNr of its rule row, 0 when none
    long m_lWorkingsID = 0;                // its window-fittings Workings ID, 0 when none
};
