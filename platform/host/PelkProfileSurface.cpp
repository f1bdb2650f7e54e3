/*
 * Passes the surface number on to the application object's coating look-up.
 */
#include "host/PelkProfileSurface.h"

#include "host/Brantor2000App.h"

CString IPelkProfileSurface::GetNameOfCoating(long lSurface) const
{
    return EavGetComApp()->GetCoatingName(lSurface);
}
