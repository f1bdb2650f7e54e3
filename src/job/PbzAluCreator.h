#pragma once

// CPbzAluCreator: the system's job creator, which the host's machining framework drives through the
// operations of CPbzCreator. The job keeps a pointer to it (CTarmexJobData::GetCreator); the machine
// model, the creator's own operations and its start-up follow with the machine models.

#include "pbz/PbzCreator.h"

class CPbzAluCreator : public CPbzCreator
{
    DECLARE_RUNTIME_CLASS(CPbzAluCreator)
public:
    CPbzAluCreator() = default;
    ~CPbzAluCreator() override = default;
};
