// Runs a GoogleTest suite inside a QApplication, on the offscreen platform unless one is chosen, with
// a fresh HOME of its own, so that no run depends on what an earlier run or the developer's desktop
// left there.
#include "FreshHome.h"
#include "ScratchFolder.h"
#include "platform/WindowFont.h"

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include <stdlib.h>

namespace {

#ifndef _WIN32
// An empty HOME, with the XDG folders that would lead elsewhere unset; removed at the end.
class TFreshHome {
public:
    TFreshHome()
    {
        setenv("HOME", home_.Path().c_str(), 1);
        for (const char* name : brisvale::test::HomeFolderVariables) {
            unsetenv(name);
        }
    }

private:
    brisvale::test::TScratchFolder home_;
};
#endif

} // namespace

int main(int argc, char* argv[])
{
#ifndef _WIN32
    const TFreshHome home;
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    brisvale::ChooseFontRasteriser(); // where a test asks for the windows platform
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as the build does to find them) needs no application: under Wine, one
    // would bring up a desktop for nothing, outside the test run that holds one.
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        brisvale::UseWindowFont();
        result = RUN_ALL_TESTS();
    }
    return result;
}
