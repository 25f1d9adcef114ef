#include "engine/Core/WakeUpSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using JPH::WakeUpSignal;

namespace {

// Far longer than any wake-up takes; a round that lasts this long lost its wake-up.
constexpr auto cHangLimit = std::chrono::seconds(20);

} // namespace

// Work handed over right between the sleeper's last look and its sleep must still wake it;
// a lost wake-up leaves the sleeper, which sleeps without a timeout, asleep for good.
TEST(CoreWakeUpSignal, EveryHandedOverPieceOfWorkEndsTheSleep)
{
    WakeUpSignal signal;
    std::atomic<int> pending = 0;
    std::atomic<bool> stop = false;
    std::thread sleeper([&] {
        while (!stop)
        {
            signal.Sleep([&] { return pending.load() > 0 || stop.load(); });
            if (pending.load() > 0)
                pending.fetch_sub(1);
        }
    });
    bool eachRoundEnded = true;
    for (int round = 0; round < 20000 && eachRoundEnded; ++round)
    {
        pending.fetch_add(1);
        signal.WakeOne();
        const auto giveUp = std::chrono::steady_clock::now() + cHangLimit;
        while (pending.load() > 0 && eachRoundEnded)
        {
            std::this_thread::yield();
            eachRoundEnded = std::chrono::steady_clock::now() < giveUp;
        }
    }
    stop = true;
    signal.WakeAll();
    sleeper.join();
    EXPECT_TRUE(eachRoundEnded);
}

TEST(CoreWakeUpSignal, WakeAllEndsEverySleepWithoutATimeout)
{
    WakeUpSignal signal;
    for (int round = 0; round < 200; ++round)
    {
        std::atomic<bool> go = false;
        std::atomic<int> awake = 0;
        std::vector<std::thread> sleepers;
        for (int i = 0; i < 4; ++i)
            sleepers.emplace_back([&] {
                signal.Sleep([&] { return go.load(); });
                ++awake;
            });
        go = true;
        signal.WakeAll();
        for (std::thread& sleeper : sleepers)
            sleeper.join();
        EXPECT_EQ(awake.load(), 4);
    }
}

TEST(CoreWakeUpSignal, WakingWithoutSleepersLeavesNoWakeUpBehind)
{
    WakeUpSignal signal;
    signal.WakeOne();
    signal.WakeAll();
    // A wake-up left over would end this sleep before its timeout without the work being there.
    const auto start = std::chrono::steady_clock::now();
    signal.Sleep([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}
