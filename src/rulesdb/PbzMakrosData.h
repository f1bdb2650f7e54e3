#pragma once

// CPbzMakrosData: one entry of a macro-number catalogue, built from a row of either macro-number table
// (same four columns). It remembers whether it came from the user's table (IsCustomer); that mark
// travels with copies but is never stored, compared or dumped. Entries compare and sort by macro
// number, quantity of masses and table number. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

class CPbzMakroNumbersCustomerData;
class CPbzMakroNumbersVelmoraData;

// The columns of the record, in member order.
#define PBZ_MAKROS_COLUMNS(COLUMN)                          \
    COLUMN(Text, Description, )                             \
    COLUMN(Long, MakroNumber, .Key())                       \
    COLUMN(Long, QuantityMasses, .Key())                    \
    COLUMN(Long, TableNumber, .Key())

class CPbzMakrosData : public CEavObject
{
    DBI_RECORD(CPbzMakrosData)
public:
    // Empty description, numbers 0, not a customer entry.
    CPbzMakrosData() { Init(); }
    CPbzMakrosData(const long& lMakroNumber, const long& lTableNumber);
    CPbzMakrosData(const long& lMakroNumber, const long& lQuantityMasses, const long& lTableNumber);
    // The four columns of a maker's row; not a customer entry.
    explicit CPbzMakrosData(const CPbzMakroNumbersVelmoraData& rRow);
    // The four columns of a customer row; a customer entry.
    explicit CPbzMakrosData(const CPbzMakroNumbersCustomerData& rRow);
    CPbzMakrosData(const CPbzMakrosData& other) = default;
    CPbzMakrosData& operator=(const CPbzMakrosData& other) = default;
    ~CPbzMakrosData() override = default;

    // Writes the four columns into the given row (the customer mark is not written).
    void SetData(CPbzMakroNumbersVelmoraData& rRow) const;
    void SetData(CPbzMakroNumbersCustomerData& rRow) const;

    // True when the entry was built from a row of the user's table.
    bool IsCustomer() const { return m_bCustomer; }

    DBI_FIELDS(PBZ_MAKROS_COLUMNS)

private:
    bool m_bCustomer = false; // built from a customer row
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzMakrosData)
