#pragma once

// The key of a macro number and table number reported once per job (a pair that neither macro-number
// catalogue holds). Keys order by macro number, then table number. A value.

#include "eav/EavObject.h"

class CTarmexMacroTableKey : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexMacroTableKey)
public:
    CTarmexMacroTableKey() { Init(); }
    CTarmexMacroTableKey(long lMakro, long lTable) : m_lMakro(lMakro), m_lTable(lTable) {}
    CTarmexMacroTableKey(const CTarmexMacroTableKey& other) : CEavObject(other) { Copy(other); }
    CTarmexMacroTableKey& operator=(const CTarmexMacroTableKey& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    ~CTarmexMacroTableKey() override = default;

    const long& GetMakro() const { return m_lMakro; }
    void SetMakro(long lMakro) { m_lMakro = lMakro; }
    const long& GetTable() const { return m_lTable; }
    void SetTable(long lTable) { m_lTable = lTable; }

    friend bool operator<(const CTarmexMacroTableKey& a, const CTarmexMacroTableKey& b)
    {
        if (a.m_lMakro != b.m_lMakro)
            return a.m_lMakro < b.m_lMakro;
        return a.m_lTable < b.m_lTable;
    }

protected:
    void Init()
    {
        m_lMakro = 0;
        m_lTable = 0;
    }
    void Copy(const CTarmexMacroTableKey& other)
    {
        m_lMakro = other.m_lMakro;
        m_lTable = other.m_lTable;
    }

private:
    long m_lMakro = 0;
    long m_lTable = 0;
};
