#pragma once

// CPbzCatalogueDataState: the data state that nine of the catalogue's caches carry beside their rows,
// with its accessors and the Save every one of them offers. The catalogue is read only, so the state
// never leaves its initial value inside the system and Save writes nothing; both exist for the host,
// which drives every editable table service through the same three calls.

// The state of a cache's rows. Only the host may set it; nothing in the system reads it.
enum EDataState
{
    eDataUnchanged = 0, // the rows as read
};

class CPbzCatalogueDataState
{
public:
    EDataState GetState() const { return m_eDataState; }
    void SetState(EDataState eState) { m_eDataState = eState; }
    // Writes nothing: no catalogue row is ever added, changed or deleted by this system.
    void Save();

protected:
    EDataState m_eDataState = eDataUnchanged;
};
