#pragma once

// CPbzAluCreator: the system's job creator, which the host's machining framework drives through the
// operations of CPbzCreator. The job keeps a pointer to it (CTarmexJobData::GetCreator); the machine
// model, the creator's own operations and its start-up follow with the machine models.

#include "pbz/PbzCreator.h"

#include <memory>

class CTarmexMachine;

class CPbzAluCreator : public CPbzCreator
{
    DECLARE_RUNTIME_CLASS(CPbzAluCreator)
public:
    CPbzAluCreator();
    ~CPbzAluCreator() override;

    // Start of a job: the previous machine model is deleted and the factory makes a new one for the
    // settings' current machine type (when the settings hold no row for it, the user is told once and
    // the model runs on the row's initial values); the once-only messages are forgotten; the host's
    // working members start afresh with the "MissingTVOption" of the creator's machine type.
    void Init() override;

    // The machine model of the current job; null before the first Init.
    CTarmexMachine* GetTarmexMachine() const { return m_pTarmexMachine.get(); }

private:
    std::unique_ptr<CTarmexMachine> m_pTarmexMachine; // owned; renewed at every Init
};
