#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/Shell.h"

// Two real processes, each in a network namespace of its own on one bridge: they find each other by the
// broadcast, connect over UDP, and each notices within 8 s when the other is killed.
TEST(TwoDevices, FindEachOtherConnectAndNoticeWhenTheOtherIsKilled) {
    if (::geteuid() != 0) GTEST_SKIP() << "making network namespaces needs root";
    int status = 0;
    Shell("command -v unshare && command -v ip && command -v bc", status);
    if (status != 0) GTEST_SKIP() << "unshare, ip or bc is missing";
    const auto work = std::filesystem::temp_directory_path() / ("ez-two-devices-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    const std::string output =
        Shell("sh " EZ_TWO_DEVICES_SCRIPT " " EZ_PEER_PROGRAM " " + work.string() + " 2>&1", status);
    std::printf("%s", output.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "this system allows no private network";
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("client noticed after"), std::string::npos);
    EXPECT_NE(output.find("host noticed after"), std::string::npos);
    EXPECT_NE(output.find("done"), std::string::npos);
    std::filesystem::remove_all(work);
}
