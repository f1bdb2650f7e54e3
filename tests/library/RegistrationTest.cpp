#include "TarmexLibrary.h"

#include "eav/SerialClasses.h"

#include <gtest/gtest.h>

// A backup reader re-creates objects by the class name written into the file: every registered name
// must give an object that answers to exactly that name, or an export could not be read back.
TEST(LibraryRegistration, EveryRegisteredClassCreatesItselfUnderItsOwnName)
{
    TarmexRegisterSerialClasses();
    const CEavSerialClasses& registry = CEavSerialClasses::GetObjectW();
    ASSERT_GT(registry.GetCount(), 0);
    for (const CString& strName : registry.GetClassNames()) {
        SCOPED_TRACE(strName.ToUtf8());
        auto pObject = registry.CreateObject(strName);
        ASSERT_NE(pObject, nullptr);
        EXPECT_EQ(CString(pObject->GetSerialClassName()), strName);
    }
}

TEST(LibraryRegistration, RegisteringTwiceKeepsOneEntryPerClass)
{
    TarmexRegisterSerialClasses();
    const long lCount = CEavSerialClasses::GetObjectW().GetCount();
    TarmexRegisterSerialClasses();
    EXPECT_EQ(CEavSerialClasses::GetObjectW().GetCount(), lCount);
}
