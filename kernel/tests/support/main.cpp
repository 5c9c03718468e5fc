// Test program entry: GoogleTest with the headless kernel environment.
#include "kernel/tests/support/VemoraTestEnvironment.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new VemoraTestEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
