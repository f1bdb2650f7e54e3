#pragma once

// The lifetime rule of the reference-counted table services (the macro-number catalogues and the
// workgroups): every GetObjectW takes one reference and every DeleteObject gives one back; the last one
// destroys the object. Each class keeps its own s_pObject and s_lCount and calls these two helpers.
//
// The count changes only for references actually handed out: a creation that fails takes none, and
// giving back a reference nobody holds does nothing, so the count can neither leak upwards (keeping a
// stale object alive across every later clean-up) nor run below zero.

// Takes one reference. Creates the object with create() (which hands over a new T*, or throws) when
// there is none; when it throws, the exception passes on and nothing changes.
template <class T, class Create>
T* AcquireCountedSingleton(T*& rpObject, long& rlCount, Create&& create)
{
    if (!rpObject)
        rpObject = create();
    ++rlCount;
    return rpObject;
}

// Gives one reference back; destroys the object when it was the last. Nothing when no reference is held.
template <class T>
void ReleaseCountedSingleton(T*& rpObject, long& rlCount)
{
    if (rlCount <= 0)
        return;
    if (--rlCount == 0 && rpObject) {
        T* pObject = rpObject;
        rpObject = nullptr;
        delete pObject;
    }
}
