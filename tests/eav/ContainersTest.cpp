/*
 * Checks the framework's basic building blocks: a vector with checked access, a shared pointer
 * that throws instead of following null, and objects that know their class name at run time.
 */
#include "eav/EavObject.h"
#include "eav/TPtr.h"
#include "eav/TVector.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Containers, VectorAccessIsChecked)
{
    CTVector<long> vct{1, 2, 3};
    EXPECT_EQ(vct[2], 3);
    EXPECT_EQ(vct.GetSize(), 3);
    EXPECT_THROW((void)vct[3], std::out_of_range);
    EXPECT_THROW(vct.RemoveAt(3), std::out_of_range);
    // Removing the first element moves the others down, leaving 2 and 3.
    vct.RemoveAt(0);
    EXPECT_EQ(vct, (CTVector<long>{2, 3}));
    EXPECT_TRUE(vct.Contains(3));
    const CTVector<long> empty;
    EXPECT_THROW((void)empty[0], std::out_of_range);
}

TEST(Containers, PointerSharesAndRefusesEmptyAccess)
{
    CTPtr<CString> p(new CString(L"x"));
    CTPtr<CString> q = p;
    // Both pointers own the same string, so the change made through q shows through p.
    EXPECT_EQ(p.UseCount(), 2);
    *q += L"y";
    EXPECT_EQ(*p, L"xy");
    CTPtr<CString> empty;
    try {
        (void)empty->GetLength();
        FAIL() << "empty access went through";
    } catch (const CEavException& e) {
        EXPECT_EQ(e.GetText(), L"CTPtr::operator->()");
    }
    EXPECT_THROW((void)*empty, CEavException);
}

TEST(Containers, ObjectsKnowTheirRuntimeClass)
{
    const CEavObject object;
    EXPECT_STREQ(object.GetRuntimeClassName(), L"CEavObject");
    const CObject& base = object;
    EXPECT_TRUE(base.IsKindOfName(L"CEavObject")); // the most derived class answers through the base
}
