#pragma once

// Switches the whole process to a German locale (decimal comma) for the life of the object, so a test
// can show that no number the system writes or reads depends on the locale. Where the machine has no
// German locale, one is compiled from the system's locale sources into a temporary folder; where that
// fails too, IsActive() answers false and the test skips.
class CGermanLocaleScope
{
public:
    CGermanLocaleScope();
    ~CGermanLocaleScope();
    CGermanLocaleScope(const CGermanLocaleScope&) = delete;
    CGermanLocaleScope& operator=(const CGermanLocaleScope&) = delete;

    bool IsActive() const { return m_bActive; }

private:
    bool m_bActive = false;
};
