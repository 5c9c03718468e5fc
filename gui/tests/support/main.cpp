// GUI test program entry: GoogleTest with the kernel started as the main program starts it.
#include "gui/tests/support/VemoraGuiTestEnvironment.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new VemoraGuiTestEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
