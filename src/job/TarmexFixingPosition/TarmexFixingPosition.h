#pragma once

// CTarmexFixingPosition: the flat clamping positions of table "TarmexFlatPos" in memory, by article
// number (exact, case-sensitive). A bar that cannot be machined standing is laid into its article's
// Flat1 (CTarmexMachine::DetermineRotation) and clamped in its Flat2 (the part's fixing-position
// adaption); an article without a row lies in 1 and is clamped in 3.
//
// A service object, not a table singleton of the access hub: one function-local instance, read on first
// use and kept until the library unloads; the hub's clean-up does not touch it, so table changes are
// seen only after Reinitialize. Host thread only.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "job/TarmexFixingPosition/TarmexFlatPos.h"

#include <map>

class CTarmexFixingPosition : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexFixingPosition)
public:
    // The instance, read from the table on the first call. When that read fails the exception passes
    // on, no instance counts as made, and the next call reads again.
    static CTarmexFixingPosition& GetObjectW();

    // A copy is an ordinary object with the same entries.
    CTarmexFixingPosition(const CTarmexFixingPosition& other) = default;
    CTarmexFixingPosition& operator=(const CTarmexFixingPosition& other) = default;
    ~CTarmexFixingPosition() override;

    // Reads the whole table again; a later row of an article replaces an earlier one. When the read
    // fails the exception passes on and the entries read before stay as they were.
    void Reinitialize();

    // Fills rFlatPos with the article's entry, or with Flat1 = 1 and Flat2 = 3 when the article has no
    // row. Always true.
    bool GetFlatPos(const CString& strArticleNr, CTarmexFlatPos& rFlatPos) const;

private:
    // Reads the table (only GetObjectW makes the instance).
    CTarmexFixingPosition();

    std::map<CString, CTarmexFlatPos> m_mapFlatPos; // article number -> its flat positions
};
