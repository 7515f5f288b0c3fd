#pragma once
// A Qt Test main for tests of windows: the forms runtime owns the
// application object, so it is made here and handed to the test object.

#include <forms/runtime.h>

#include <QTest>

#define NAVORETH_FORMS_TEST_MAIN(TestClass)                                   \
    int main(int argc, char** argv)                                            \
    {                                                                          \
        forms::Runtime runtime(argc, argv, QStringLiteral("Navoreth"));        \
        TestClass test(runtime);                                               \
        return QTest::qExec(&test, argc, argv);                                \
    }
