#pragma once

// The machining base library's working-members service: settings that the workings of a job share.
// The job creator initialises it at the start of every job and hands it the settings row's option for
// missing work types.

class CPbzWorkingMembers
{
public:
    static CPbzWorkingMembers& GetObjectW();

    // Back to the start of a job: every value at its default.
    void Init();
    // What to do when a fitting working's work type has no rules (the settings row's "MissingTVOption").
    void SetMissingTVOption(long lOption) { m_lMissingTVOption = lOption; }
    long GetMissingTVOption() const { return m_lMissingTVOption; }
    // How many times Init ran (diagnostics and tests).
    long GetInitCount() const { return m_lInitCount; }

    CPbzWorkingMembers(const CPbzWorkingMembers&) = delete;
    CPbzWorkingMembers& operator=(const CPbzWorkingMembers&) = delete;

private:
    CPbzWorkingMembers() = default;
    long m_lMissingTVOption = 0;
    long m_lInitCount = 0;
};
