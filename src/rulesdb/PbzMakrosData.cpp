#include "rulesdb/PbzMakrosData.h"

#include "dbi/RecordColumnsBody.h"
#include "rulesdb/PbzMakroNumbersCustomerData.h"
#include "rulesdb/PbzMakroNumbersVelmoraData.h"

namespace {

// Both tables' rows and the entry have the same four columns; one copy serves every direction.
template <class TTarget, class TSource>
void CopyMakroColumns(TTarget& rTarget, const TSource& rSource)
{
    rTarget.SetDescription(rSource.GetDescription());
    rTarget.SetMakroNumber(rSource.GetMakroNumber());
    rTarget.SetQuantityMasses(rSource.GetQuantityMasses());
    rTarget.SetTableNumber(rSource.GetTableNumber());
}

} // namespace

CPbzMakrosData::CPbzMakrosData(const long& lMakroNumber, const long& lTableNumber)
    : CPbzMakrosData(lMakroNumber, 0, lTableNumber)
{
}

CPbzMakrosData::CPbzMakrosData(const long& lMakroNumber, const long& lQuantityMasses, const long& lTableNumber)
{
    Init();
    m_lMakroNumber = lMakroNumber;
    m_lQuantityMasses = lQuantityMasses;
    m_lTableNumber = lTableNumber;
}

CPbzMakrosData::CPbzMakrosData(const CPbzMakroNumbersVelmoraData& rRow)
{
    CopyMakroColumns(*this, rRow);
}

CPbzMakrosData::CPbzMakrosData(const CPbzMakroNumbersCustomerData& rRow)
    : m_bCustomer(true)
{
    CopyMakroColumns(*this, rRow);
}

void CPbzMakrosData::SetData(CPbzMakroNumbersVelmoraData& rRow) const
{
    CopyMakroColumns(rRow, *this);
}

void CPbzMakrosData::SetData(CPbzMakroNumbersCustomerData& rRow) const
{
    CopyMakroColumns(rRow, *this);
}

// An entry belongs to no table of its own; it carries the columns of the two it is built from.
DBI_DEFINE_COLUMNS(CPbzMakrosData, nullptr, nullptr, PBZ_MAKROS_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzMakrosData)
