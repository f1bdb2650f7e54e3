/*
 * Inserts one row per given number over a single connection to PBZ, binding the values in the
 * order of the column list.
 */
#include "TestMacroNumbers.h"

#include "dbi/DirectSQL.h"

void AddTestMacroNumbers(std::initializer_list<STestMacroNumber> lstNumbers)
{
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    for (const STestMacroNumber& number : lstNumbers) {
        sql.Execute(L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                    L"VALUES (?, ?, ?, ?)",
                    CDbiParams{L"fixture", number.lNumber, number.lMeasures, number.lTable});
    }
}
